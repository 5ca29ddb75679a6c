// The cash-flow and account-flow functions over vouchers with several cash and counter accounts.
#include <gtest/gtest.h>

#include "core/MyDBUtils.h"
#include "period/formula/MyFuns_AnyFlow.h"
#include "period/formula/MyFuns_CashFlow.h"
#include "tests/core/TempInstall.h"
#include "tests/period/formula/FmlTestCases.h"

namespace {

using lgtest::ExpectFormulas;
using Case = lgtest::FmlCase;

// Cash accounts 1001 and 1002. The vouchers:
//   2023-03 #1  Dr 1001 70            / Cr 6001 70
//   2023-12 #1  Dr 1002 600           / Cr 6001 600
//   2024-01 #1  1002 debit -50 and credit 30 (a credit of 80) / Dr 6602 80
//   2024-02 #1  Dr 1002 -50 (a credit of 50) / Dr 6601 50
//   2024-03 #1  Dr 1002 1000          / Cr 6001 800, Cr 2221 200
//   2024-03 #2  Dr 1001 300           / Cr 1122 100, Cr 1123 200
//   2024-03 #3  Dr 6601 100, 6602 300 / Cr 1002 400
//   2024-03 #4  Dr 1405 500           / Cr 2202 500 (no cash)
//   2024-03 #5  Dr 6601 100, 6602 300 / Cr 2211 400 (no cash)
class CashFlowTest : public ::testing::Test {
protected:
    static constexpr const char* kDb = "lg1.mdb";
    void SetUp() override {
        ASSERT_TRUE(m_inst.NewAccountSet(kDb));
        Voucher(2023, 3, 1, {{"1001", 70, 0}, {"6001", 0, 70}});
        Voucher(2023, 12, 1, {{"1002", 600, 0}, {"6001", 0, 600}});
        Voucher(2024, 1, 1, {{"1002", -50, 0}, {"1002", 0, 30}, {"6602", 80, 0}});
        Voucher(2024, 2, 1, {{"1002", -50, 0}, {"6601", 50, 0}});
        Voucher(2024, 3, 1, {{"1002", 1000, 0}, {"6001", 0, 800}, {"2221", 0, 200}});
        Voucher(2024, 3, 2, {{"1001", 300, 0}, {"1122", 0, 100}, {"1123", 0, 200}});
        Voucher(2024, 3, 3, {{"6601", 100, 0}, {"6602", 300, 0}, {"1002", 0, 400}});
        Voucher(2024, 3, 4, {{"1405", 500, 0}, {"2202", 0, 500}});
        Voucher(2024, 3, 5, {{"6601", 100, 0}, {"6602", 300, 0}, {"2211", 0, 400}});
    }
    void TearDown() override { lg::CloseCashFlowCache(); }

    void Period(const QString& year, const QString& month, const QString& m1, const QString& m2) {
        lg::CfDbName = kDb;
        lg::CfYear = year;
        lg::CfMonth = lg::AfMonth = month;
        lg::CfMonth1 = lg::AfMonth1 = m1;
        lg::CfMonth2 = lg::AfMonth2 = m2;
        lg::CfCashKjdms = QStringList{" 1001", "1002", "", "1122"};  // the list ends at its first empty entry
        const plat::Result r = lg::OpenCashFlowCache();
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        lg::AfThisYearSums = &lg::CfThisYearSums;
        lg::AfLastYearSums = &lg::CfLastYearSums;
    }

private:
    struct Line {
        const char* kjdm;
        double jf, df;
    };
    static void Voucher(int year, int month, int pzh, std::initializer_list<Line> lines) {
        for (const Line& l : lines)
            ASSERT_TRUE(lg::ExecSqlArgs(kDb,
                                        "insert into pzGL(year, month, pzh, kjdm, jfje, dfje) values(?, ?, ?, ?, ?, ?)",
                                        {year, month, pzh, l.kjdm, l.jf, l.df}));
    }
    lgtest::TempInstall m_inst;
};

TEST_F(CashFlowTest, EveryPeriodCodeAndTheSharing) {
    Period("2024", "03", "1", "2");
    const Case cases[] = {
        {"shared by credits", "本年本月现金流入(6001)", "800"},
        {"the other share", "CASHIN_THIS_YM(2221)", "200"},
        {"one account", "本年本月现金流入(1122)", "100"},
        {"a prefix", "本年本月现金流入(112)", "300"},
        {"a list", "本年本月现金流入(1122,1123)", "300"},
        {"a star", "本年本月现金流入(1122*,9)", "100"},
        {"no cash in the voucher", "本年本月现金流入(2202)+本年本月现金流出(1405)", "0"},
        {"shared by debits", "本年本月现金流出(6601)", "100"},
        {"outflow to a prefix", "CASHOUT_THIS_YM(66)", "400"},
        {"range", "现金流出(6601)", "50"},
        {"range, negative debit and credit added", "OUT(6602)", "80"},
        {"range inflow", "IN(6001)", "0"},
        {"January to the month", "本年累计现金流出(66)", "530"},
        {"the quarter", "本年本季度现金流出(6601)", "150"},
        {"the month before", "本年上月现金流出(6601)", "50"},
        {"last year, the month", "上年本月现金流入(6001)", "70"},
        {"last year, the range", "上年同期现金流入(6001)", "0"},
        {"last year, January to the month", "上年一月至本月现金流入(6001)", "70"},
        {"last year to date", "上年累计流入(6001)", "70"},
        {"last year, the quarter", "上年本季度流入(6001)", "70"},
        {"last year, all", "CASHIN_LAST_Y(6001)", "670"},
    };
    ExpectFormulas(cases);
}

TEST_F(CashFlowTest, TheMonthBeforeJanuaryIsLastDecember) {
    Period("2024", "1", "1", "1");
    const Case cases[] = {{"code 16 in January", "本年上月现金流入(6001)", "600"},
                          {"this month", "本年本月现金流出(6602)", "80"}};
    ExpectFormulas(cases);
}

// A line of debit -50 and credit 30 once counted as a credit of 50, the credit replaced.
TEST_F(CashFlowTest, NegativeAmountsAddToTheOtherSide) {
    Period("2024", "1", "1", "1");
    lg::CfPeriodCode = 11;
    EXPECT_EQ(lg::CashOutflow("6602"), 80.0);
}

TEST_F(CashFlowTest, EmptyRangeAndLongLists) {
    Period("2024", "3", "00", "0");
    lg::CloseCashFlowCache();
    lg::CfPeriodCode = 12;
    EXPECT_EQ(lg::CashInflow("6001"), 0.0);  // without reading the closed cache
    lg::AfPeriodCode = 22;
    EXPECT_EQ(lg::AccountFlow("1002", "6601"), 0.0);
    Period("2024", "3", "1", "2");
    QStringList codes;
    for (int i = 0; i < 101; ++i) codes << QString::number(5000 + i);
    const lg::FormulaResult r = lg::EvaluateFormula("本年本月现金流入(" + codes.join(",") + ")");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(lg::FormulaCellText(r), QStringLiteral("(公式错误)"));
}

TEST_F(CashFlowTest, YearAndMonthMustBeWholeNumbers) {
    lg::CfDbName = kDb;
    lg::CfYear = "2024 or 1=1";
    lg::CfMonth = "3";
    EXPECT_FALSE(lg::OpenCashFlowCache().ok);
    EXPECT_FALSE(lg::CfThisYearSums.open);
}

TEST_F(CashFlowTest, AccountFlow) {
    Period("2024", "3", "1", "2");
    const Case cases[] = {
        {"one debited account's share", "本年本月科目流动(2211,6601)", "100"},
        {"a prefix", "本年本月科目流动(2211,66)", "400"},
        {"only debited", "本月科目流动(6601,2211)", "0"},
        {"last year, all", "上年全年科目流动(6001,1002)", "600"},
        {"January to the month, amounts as stored", "FLOW_THIS_Y1M(1002,6602)", "380"},
    };
    ExpectFormulas(cases);
    lg::AfPeriodCode = 11;
    EXPECT_EQ(lg::AccountFlow(" 2211* ", "6601 "), 100.0);
    // A longer code of the formula once matched the shorter account 2211.
    EXPECT_EQ(lg::AccountFlow("22111", "6601"), 0.0);
    EXPECT_EQ(lg::AccountFlow("*", "6601"), 0.0);
    EXPECT_EQ(lg::AccountFlow("", "6601"), 0.0);
}

}  // namespace
