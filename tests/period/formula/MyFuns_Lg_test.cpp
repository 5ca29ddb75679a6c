// lg(), the month functions and the single auxiliary-subject functions over the hand-computed
// set of FmlBooks.h.
#include <gtest/gtest.h>

#include "period/formula/MyFormula.h"
#include "tests/period/formula/FmlBooks.h"
#include "tests/period/formula/FmlTestCases.h"

namespace {

using lgtest::ExpectFormulas;
using Case = lgtest::FmlCase;

class LgTest : public ::testing::Test {
protected:
    lgtest::FmlBooks books;
};

TEST_F(LgTest, EveryKindOfTheReportMonth) {
    books.Period(2024, 4, 2, 3);
    const Case cases[] = {
        {"closing balance of a parent", "lg(1002,6)", "8630"},
        {"a trailing star", "lg(1002*,6)", "8630"},
        {"a list", "lg(1001或1002,2)", "400"},
        {"a list with stars and overlapping codes", "lg(1001*或1002或100201,6)", "10000"},
        {"year start", "lg(1001,1)", "1300"},
        {"debit of the month", "lg(1002,2)", "400"},
        {"credit of the month", "lg(6001,3)", "650"},
        {"debit of the year", "lg(1002,4)", "700"},
        {"credit of the year", "lg(1002,5)", "70"},
        {"a moved month", "lg(1002,3,-1)", "20"},
        {"a given month", "lg(1002,6,2)", "8250"},
        {"a month after the report month", "lg(1002,2,5)", "0"},
        {"no bounds written out", "lg(1002,3,3,1.11,1.11)", "20"},
        {"year start of the year before", "lg(1001,7)", "1000"},
        {"start of the month", "lg(1002,13)", "8230"},
        {"debit of the month before", "lg(1002,14)", "0"},
        {"credit of the month before", "lg(1002,15)", "20"},
        {"debit of the whole year before", "lg(1001,16)", "600"},
        {"credit of the whole year before", "lg(6001,17)", "600"},
        {"debit of the quarter", "lg(1002,32)", "400"},
        {"credit of the quarter", "lg(6001,33)", "650"},
        {"debit of the range", "lg(1002,34)", "300"},
        {"credit of the range", "lg(6001,35)", "1000"},
        {"start of the range", "lg(1002,41)", "7950"},
        {"debit of the range's first month", "lg(1002,42)", "300"},
        {"end of the range's first month", "lg(1002,46)", "8250"},
        {"start of the range's last month", "lg(1002,51)", "8250"},
        {"credit of the range's last month", "lg(1002,53)", "20"},
        {"end of the range", "lg(1002,56)", "8230"},
        {"quarter of the year before", "lg(6001,62)", "0"},
        {"per subject, all", "lg(1122,6)", "2050"},
        {"per subject, debit balances", "lg(1122,106)", "2550"},
        {"per subject, credit balances", "lg(1122,206)", "-500"},
        {"per subject, credit balances turned", "lg(1122,306)", "500"},
        {"per subject, year start", "lg(1122,101)", "1300"},
        {"per subject, year start credit", "lg(1122,301)", "200"},
        {"both names", "mylg(1001,1)+lg(1001,1)", "2600"},
        {"aliases", "计算(1001,6)-财务(1001,1)", "70"},
        {"arithmetic over calls", "lg(1001或1002,6)-lg(1122,306)*2", "9000"},
        {"an account without rows", "lg(9999,20)", "0"},
    };
    ExpectFormulas(cases);
}

TEST_F(LgTest, AmountBounds) {
    books.Period(2024, 4, 2, 3);
    const Case cases[] = {
        {"at least", "lg(1002,6,0,5000)", "8630"},
        {"not reached", "lg(1002,6,0,9000)", "0"},
        {"what exceeds", "lg(1002,6,0,3000,1)", "5630"},
        {"within", "lg(1002,6,0,8000,9000)", "8630"},
        {"below the range", "lg(1002,6,0,8700,9000)", "0"},
        {"equal texts", "lg(1002,6,0,8000,8000)", "630"},
        {"same number, other texts", "lg(1002,6,0,8000,8000.0)", "8630"},
    };
    ExpectFormulas(cases);
}

TEST_F(LgTest, OtherReportMonths) {
    books.Period(2024, 1, 1, 1);
    const Case january[] = {
        {"a moved month into the year before", "lg(6001,3,-1)", "500"},
        {"the month before in January", "lg(6001,15)", "500"},
        {"start of January", "lg(1002,13)", "8000"},
    };
    ExpectFormulas(january);
    books.Period(2023, 11, 1, 11);
    const Case start[] = {
        {"start of the start month is the opening balance", "lg(1001,13)", "1200"},
        {"year start in the start month", "lg(1001,1)", "1000"},
        {"year's debit from the opening totals", "lg(1001,4)", "600"},
        {"closing", "lg(1001,6)", "1300"},
        {"per subject, opening debit balances", "lg(1122,113)", "800"},
        {"per subject, opening credit balances", "lg(1122,313)", "200"},
    };
    ExpectFormulas(start);
    books.Period(2024, 12, 11, 12);
    const Case december[] = {
        {"credit of the range of the year before", "lg(6001,39)", "600"},
        {"quarter of the year before", "lg(6001,63)", "600"},
        {"closing of the same month of the year before", "lg(1001,12)", "1300"},
        {"credit of the same month of the year before", "lg(6001,9)", "500"},
        {"per subject, same month of the year before", "lg(1122,112)", "1300"},
    };
    ExpectFormulas(december);
    // A set that starts in January: the start of its start month is its opening balance.
    books.Period(2024, 1, 1, 1, 2024, 1);
    const Case januaryStart[] = {{"January start month", "lg(1001,13)", "1300"},
                                 {"January start month per subject", "lg(1122,313)", "200"}};
    ExpectFormulas(januaryStart);
}

TEST_F(LgTest, MonthFunctions) {
    books.Period(2024, 4, 2, 3);
    const Case cases[] = {
        {"debit of a given month", "JF1(1002,2)", "300"},
        {"credit of the report month", "指定月贷方(6001,0)", "650"},
        {"a given month after the report month", "JF1(1002,5)", "0"},
        {"debit of a moved month", "JF2(1001,-3)", "50"},
        {"credit of a moved month into the year before", "移动月贷方(6001,-4)", "500"},
        {"balance of a given month", "YE1(1002,2)", "8250"},
        {"balance of a moved month", "YE2(1002,-1)", "8230"},
        {"balance of a list", "YE1(1001或1002,3)", "9600"},
        {"balance with a star", "指定月余额(1002*,2)", "8250"},
        {"before the start month", "YE2(1001,-6)", "0"},
        {"balance of a sub-account", "YE1(100201,3)", "5280"},
    };
    ExpectFormulas(cases);
}

TEST_F(LgTest, AuxiliarySubjectFunctions) {
    books.Period(2024, 4, 2, 3);
    const Case cases[] = {
        {"by name", "辅助金额(1122,甲公司,6)", "2300"},
        {"by name prefix", "辅助金额(1122,甲,6,0,1)", "2550"},
        {"exact name only", "辅助金额(1122,甲,6)", "0"},
        {"credit balance turned", "辅助金额(1122,乙公司,306)", "500"},
        {"debit balance gives nothing turned", "辅助金额(1122,甲公司,306)", "0"},
        {"year start", "辅助金额(1122,甲公司,1)", "1300"},
        {"start of the month", "辅助金额(1122,甲公司,13)", "2300"},
        {"unit price", "辅助单价(1405,A材料,6)", "100"},
        {"quantity", "辅助数量(1405,A材料,6)", "6"},
        {"quantity of the month before", "辅助数量(1405,A材料,3,-1)", "4"},
        {"debit of the range", "辅助金额(1405,A材料,34)", "1000"},
        {"credit quantity of the range", "辅助数量(1405,A材料,35)", "4"},
        {"a credit-side account", "辅助金额(2202,甲公司,6)", "1000"},
        {"an unknown subject", "辅助金额(1122,丙公司,6)", "0"},
        {"unit price without quantity", "辅助单价(1122,甲公司,6)", "0"},
    };
    ExpectFormulas(cases);
}

// The figures of a run stay as they were read until the caches are opened again (as period end
// does after writing its automatic vouchers); then they show the new vouchers.
TEST_F(LgTest, OpeningTheCachesAgainReadsNewVouchers) {
    books.Period(2024, 4, 2, 3);
    const QString f = "lg(1002,6,2)+lg(1002,6)*0.001";
    EXPECT_EQ(lg::EvaluateFormula(f).value, QStringLiteral("8258.63"));
    lgtest::FmlBooks::Exec("insert into pzGL(year, month, pzh, kjdm, jfje) values(2024, 2, 9, '100201', 10)", {});
    EXPECT_EQ(lg::EvaluateFormula(f).value, QStringLiteral("8258.63"));
    ASSERT_TRUE(lg::OpenLgCache().ok);
    EXPECT_EQ(lg::EvaluateFormula(f).value, QStringLiteral("8268.64"));
}

TEST_F(LgTest, EmptyCodeOrAStarAloneGivesZero) {
    books.Period(2024, 4, 2, 3);
    for (const char* code : {"*", "", " "}) EXPECT_EQ(lg::LgValue(code, "6", "0", "1.11", "1.11"), 0.0) << code;
    EXPECT_EQ(lg::LgValue(" 1002 ", "6", "0", "1.11", "1.11"), 8630.0);
}

// A kind without a field once showed "函数计算出错！" in the cell as if it were a figure.
TEST_F(LgTest, KindWithoutAFieldFailsTheFormula) {
    books.Period(2024, 4, 2, 3);
    for (const char* f : {"lg(1002,20)", "lg(1122,150)", "辅助金额(1122,甲公司,20)", "lg(1002,6)+lg(1002,99)"}) {
        const lg::FormulaResult r = lg::EvaluateFormula(QString::fromUtf8(f));
        EXPECT_FALSE(r.ok) << f;
        EXPECT_EQ(lg::FormulaCellText(r), QStringLiteral("(公式错误)")) << f;
    }
}

TEST_F(LgTest, ListOfMoreThanAHundredCodesFails) {
    books.Period(2024, 4, 2, 3);
    QStringList codes;
    for (int i = 0; i < 100; ++i) codes << QStringLiteral("1%1").arg(i, 3, 10, QChar('0'));
    lg::FormulaResult r = lg::EvaluateFormula("lg(" + codes.join("或") + ",6)");
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    codes << "1001";
    r = lg::EvaluateFormula("lg(" + codes.join("或") + ",6)");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("100")) << r.error.toStdString();
}

// Codes reach the database only as bound values: a quote in a code is just a code no account has.
TEST_F(LgTest, FormulaTextNeverBecomesSql) {
    books.Period(2024, 4, 2, 3);
    for (const char* f : {"YE1(1002' or '1'='1,2)", "lg(1002 or 1=1,6,-1)", "辅助金额(1122,x' or 1=1 --,6,-1)"}) {
        const lg::FormulaResult r = lg::EvaluateFormula(QString::fromUtf8(f));
        EXPECT_TRUE(r.ok) << f << ": " << r.error.toStdString();
        EXPECT_EQ(r.value, QStringLiteral("0")) << f;
    }
}

}  // namespace
