// Sequence formulas of the three families over the hand-computed set of FmlBooks.h.
#include <gtest/gtest.h>

#include "period/formula/MySequence.h"
#include "tests/period/formula/FmlBooks.h"
#include "tests/period/formula/FmlTestCases.h"

namespace {

enum class Family { Account, Fz, Fz2 };

struct SeqCase {
    const char* name;
    Family family;
    const char* formula;
    QStringList values;
};

bool Expand(Family f, const QString& formula, QStringList& values, QString& error, int highest = 3000) {
    int rows = 0;
    bool ok = false;
    switch (f) {
    case Family::Account: ok = lg::ExpandAccountSequence(formula, values, highest, rows, error); break;
    case Family::Fz: ok = lg::ExpandFzSequence(formula, values, highest, rows, error); break;
    case Family::Fz2: ok = lg::ExpandFz2Sequence(formula, values, highest, rows, error); break;
    }
    EXPECT_EQ(rows, ok ? values.size() : 0) << formula.toStdString();
    return ok;
}

void ExpectSequences(const std::vector<SeqCase>& cases) {
    for (const SeqCase& c : cases) {
        QStringList values;
        QString error;
        EXPECT_TRUE(Expand(c.family, QString::fromUtf8(c.formula), values, error))
            << c.name << ": " << error.toStdString();
        EXPECT_EQ(values, c.values) << c.name << ": " << c.formula;
    }
}

void ExpectError(Family f, const char* formula, const QString& part) {
    QStringList values;
    QString error;
    EXPECT_FALSE(Expand(f, QString::fromUtf8(formula), values, error)) << formula;
    EXPECT_TRUE(error.contains(part)) << formula << ": " << error.toStdString();
    EXPECT_TRUE(values.isEmpty()) << formula;
}

class SequenceTest : public ::testing::Test {
protected:
    lgtest::FmlBooks books;
};

TEST_F(SequenceTest, AccountLists) {
    books.Period(2024, 4, 2, 3);
    ExpectSequences({
        {"every account, indented by level",
         Family::Account,
         "会计科目名称序列()",
         {"库存现金", "银行存款", "  工行", "  建行", "应收账款", "库存商品", "应付账款", "实收资本", "主营业务收入",
          "主营业务成本"}},
        {"sub-accounts without the account", Family::Account, "会计科目代码序列(过滤科目=1002)", {"100201", "100202"}},
        {"level-1 closing balances",
         Family::Account,
         "会计科目金额序列(取数级别=1)",
         {"1370", "8630", "2050", "600", "1000", "9800", "1650", "400"}},
        {"directions", Family::Account, "会计科目方向序列(过滤科目=2)", {"贷方"}},
        {"a moved month", Family::Account, "会计科目金额序列(过滤科目=1002,取数代号=3,取数月份=-1)", {"20", "0"}},
        {"full-width equals", Family::Account, "会计科目金额序列(过滤科目＝1002，取数代号＝2)", {"0", "400"}},
        {"each row with a call computed once",
         Family::Account,
         "会计科目金额序列(过滤科目=1002)-lg(100201,6)",
         {"0", "-1930"}},
        {"a filter named once counts for both calls",
         Family::Account,
         "会计科目代码序列(过滤科目=1002)+会计科目名称序列()",
         {"100201+  工行", "100202+  建行"}},
        {"a month after the report month",
         Family::Account,
         "会计科目金额序列(过滤科目=1002,取数代号=2,取数月份=5)",
         {"0", "0"}},
        {"no account", Family::Account, "会计科目名称序列(过滤科目=9)", {}},
    });
    books.Period(2024, 1, 1, 1);
    ExpectSequences({{"back across the year",
                      Family::Account,
                      "会计科目金额序列(过滤科目=6,取数代号=3,取数月份=-1)",
                      {"500", "0"}}});
}

TEST_F(SequenceTest, AuxiliaryLists) {
    books.Period(2024, 4, 2, 3);
    ExpectSequences({
        {"a kind by name, in pinyin order",
         Family::Fz,
         "辅助科目名称序列(单位)",
         {"丙公司", "甲公司", "甲乙商行", "乙公司"}},
        {"a row limit", Family::Fz, "辅助科目名称序列(单位,2)", {"丙公司", "甲公司"}},
        {"a limit above 3000", Family::Fz, "辅助科目名称序列(单位,5000)", {"丙公司", "甲公司", "甲乙商行", "乙公司"}},
        {"under an account", Family::Fz, "辅助科目名称序列(单位,3000,2202)", {"甲公司"}},
        {"the kind of an account", Family::Fz, "辅助科目金额序列(1122,6)", {"0", "2300", "250", "-500"}},
        {"credit balances turned", Family::Fz, "辅助科目金额序列(1122,306)", {"0", "0", "0", "500"}},
        {"debit balances", Family::Fz, "辅助科目金额序列(1122,106)", {"0", "2300", "250", "0"}},
        {"a call computed once per formula",
         Family::Fz,
         "辅助科目金额序列(1122,6)*2-lg(1001,1)",
         {"-1300", "3300", "-800", "-2300"}},
        {"goods", Family::Fz, "辅助科目名称序列(实物)", {"A材料"}},
        {"unit price", Family::Fz, "辅助科目单价序列(1405,6)", {"100"}},
        {"quantity", Family::Fz, "辅助科目数量横向序列(1405,6)", {"6"}},
        {"unit of measure", Family::Fz, "辅助科目计量单位序列(实物)", {"吨"}},
        {"remark", Family::Fz, "辅助科目备注序列(实物)", {"备注acl"}},
        {"an unknown kind name", Family::Fz, "辅助科目名称序列(客户)", {""}},
    });
    ExpectError(Family::Fz, "辅助科目金额序列(1122)", "参数太少");
    // The arguments keep their letter case: a subject's name is matched as it is written.
    lgtest::FmlBooks::Exec("update fzkmGL set mc = 'a材料' where id = ?", {lgtest::FmlBooks::kItemA});
    books.Period(2024, 4, 2, 3);
    ExpectSequences({{"a name in lower case", Family::Fz, "辅助科目名称序列(实物)+辅助数量(1405,a材料,6)", {"a材料+6"}},
                     {"a typed Z",
                      Family::Fz2,
                      "辅助科目数量序列2(过滤科目=Z,科目代码=Z,取数代号=6)+0",
                      {"6", "0", "0", "0", "0"}}});
    books.Period(2023, 11, 1, 11);
    ExpectSequences({
        {"start of the start month is the stored opening",
         Family::Fz,
         "辅助科目金额序列(1122,13)",
         {"0", "800", "-200"}},
        {"account balances by sign",
         Family::Account,
         "会计科目金额序列(取数级别=1,过滤科目=1,取数代号=106)",
         {"1300", "8000", "600", "0"}},
        {"account balances, negative only",
         Family::Account,
         "会计科目金额序列(取数级别=1,过滤科目=1,取数代号=206)",
         {"0", "0", "0", "0"}},
    });
}

TEST_F(SequenceTest, AuxiliaryLists2) {
    books.Period(2024, 4, 2, 3);
    ExpectSequences({
        {"under an account",
         Family::Fz2,
         "辅助科目名称序列2(过滤科目=1122)",
         {"丙公司", "甲公司", "甲乙商行", "乙公司"}},
        {"this year only",
         Family::Fz2,
         "辅助科目名称序列2(过滤科目=1122,过滤年份=1)",
         {"甲公司", "甲乙商行", "乙公司"}},
        {"closing balances",
         Family::Fz2,
         "辅助科目金额序列2(过滤科目=1122,过滤年份=1,取数科目=1122,取数代号=6)",
         {"2300", "250", "-500"}},
        {"a moved month",
         Family::Fz2,
         "辅助科目金额序列2(过滤科目=1122,过滤年份=1,取数科目=1122,取数代号=2,取数月份=-1)",
         {"1000", "0", "0"}},
        {"a row limit", Family::Fz2, "辅助科目名称序列2(过滤科目=1122或1405,过滤行数=2)", {"A材料", "丙公司"}},
        {"any account", Family::Fz2, "辅助科目数量序列2(过滤科目=1405,取数代号=6)", {"6"}},
        {"a typed z for every account",
         Family::Fz2,
         "辅助科目金额序列2(过滤科目=z,过滤年份=1,科目代码=z,取数代号=6)",
         {"600", "2300", "250", "-500"}},  // the first row of each subject: 1122 before 2202
        {"a month after the report month",
         Family::Fz2,
         "辅助科目金额序列2(过滤科目=1405,取数科目=1405,取数代号=2,取数月份=5)",
         {"0"}},
    });
}

// The voucher sums of the lists 2 were once read for the years of the run's first formula.
TEST_F(SequenceTest, EachFormulaOfTheLists2ReadsItsOwnYears) {
    books.Period(2024, 12, 11, 12);
    ExpectSequences({
        {"this year",
         Family::Fz2,
         "辅助科目金额序列2(过滤科目=1122,过滤年份=1,取数科目=1122,取数代号=34)",
         {"0", "0", "0"}},
        {"and the year before",
         Family::Fz2,
         "辅助科目金额序列2(过滤科目=1122,过滤年份=2,取数科目=1122,取数代号=38)",
         {"100", "500", "0", "0"}},
    });
}

// Two calls that named different values for one filter once let the last one count.
TEST_F(SequenceTest, CallsThatDisagreeOnAFilterFail) {
    books.Period(2024, 4, 2, 3);
    ExpectError(Family::Account, "会计科目名称序列(过滤科目=1002)+会计科目代码序列(过滤科目=1122)", "过滤科目");
    ExpectError(Family::Account, "会计科目名称序列(取数级别=1)+会计科目代码序列(取数级别=2)", "取数级别");
    ExpectError(Family::Fz, "辅助科目名称序列(单位,2)+辅助科目备注序列(单位,3)", "过滤行数");
    ExpectError(Family::Fz2, "辅助科目名称序列2(过滤年份=1)+辅助科目备注序列2(过滤年份=2)", "过滤年份");
    ExpectSequences({{"one names it, the other takes it",
                      Family::Fz2,
                      "辅助科目名称序列2(过滤科目=1122,过滤年份=1)+辅助科目备注序列2()",
                      {"甲公司+备注jgs", "甲乙商行+备注jysh", "乙公司+备注ygs"}}});
}

TEST_F(SequenceTest, BadFormulas) {
    books.Period(2024, 4, 2, 3);
    ExpectError(Family::Account, "会计科目名称序列(", "括号不匹配");
    ExpectError(Family::Account, "会计科目名称序列()+abc(1)", "abc");
    QString many = "会计科目名称序列()";
    for (int i = 0; i < 100; ++i) many += "+年(1)";
    ExpectError(Family::Account, many.toUtf8().constData(), "100");
    ExpectError(Family::Fz2, "辅助科目名称序列2(过滤科目=1或2或3或4或5或6或7或8或9或10或11或12或13或14或15或16)", "15");
    QStringList values;
    QString error;
    int rows = 0;
    EXPECT_FALSE(lg::ExpandAccountSequence("会计科目名称序列()", values, -1, rows, error));
    EXPECT_EQ(error, QStringLiteral("（传入错误！）"));
    // A row whose call fails shows the formula error in its place, the other rows their values.
    ASSERT_TRUE(lg::ExpandAccountSequence("会计科目金额序列(过滤科目=1002,取数代号=20)", values, 3000, rows, error));
    EXPECT_EQ(values, QStringList({"(公式错误)", "(公式错误)"}));
    // What a window is shown: the formula, then the rows as they are computed.
    QStringList statuses;
    int maximum = 0, steps = 0;
    const lg::FmlProgress progress{[&](const QString& s) { statuses << s; }, [&](int m) { maximum = m; },
                                   [&] { ++steps; }};
    ASSERT_TRUE(lg::ExpandAccountSequence("会计科目代码序列(过滤科目=1002)", values, 3000, rows, error, &progress));
    EXPECT_EQ(maximum, 2);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(statuses,
              QStringList({"会计科目代码序列(过滤科目=1002)", "↑　正在提取：会计科目代码序列(过滤科目=1002)"}));
    // The values never pass the highest index.
    ASSERT_TRUE(lg::ExpandAccountSequence("会计科目名称序列()", values, 2, rows, error));
    EXPECT_EQ(rows, 3);
}

}  // namespace
