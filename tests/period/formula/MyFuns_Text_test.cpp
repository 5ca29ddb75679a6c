// The text and date functions of report headings, over a table of periods.
#include <gtest/gtest.h>

#include "period/formula/MyFmlContext.h"
#include "period/formula/MyFormula.h"
#include "period/formula/MyFuns_Text.h"
#include "tests/period/formula/FmlBooks.h"
#include "tests/period/formula/FmlTestCases.h"

namespace {

struct Case {
    const char* name;
    int year, month;
    const char* formula;
    const char* value;
};

TEST(TextFunctions, TextsOfThePeriodAndTheOrganisation) {
    lg::FmlDwmc = "某某公司";
    lg::FmlDwzg = "张三";
    lg::FmlDwkj = "李四";
    lg::FmlMonth1 = 1;
    lg::FmlMonth2 = 5;
    const Case cases[] = {
        {"unit", 2007, 5, "单位()", "某某公司"},
        {"unit with label", 2007, 5, "DWMC2()", "编制单位：某某公司"},
        {"unit head", 2007, 5, "单位主管()", "张三"},
        {"chief accountant", 2007, 5, "会计主管()", "李四"},
        {"chief accountant, short", 2007, 5, "dwkj()", "李四"},
        {"year", 2007, 5, "年()", "2007年"},
        {"year, number only", 2007, 5, "年(1)", "2007"},
        {"year, other flag", 2007, 5, "年(2)", "2007年"},
        {"year, flag with blanks", 2007, 5, "year( 1 )", "2007"},
        {"month", 2007, 5, "月()", "5月"},
        {"month, number only", 2007, 5, "month(1)", "5"},
        {"days of a leap February", 2008, 2, "日()", "29日"},
        {"days of February", 2007, 2, "日()", "28日"},
        {"days, number only", 2007, 5, "Day(1)", "31"},
        {"year and month", 2007, 5, "年月()", "2007年5月."},
        {"months back into the year before", 2007, 5, "年月(-5)", "2006年12月."},
        {"months back into the year before, flag", 2007, 5, "年月(-5,1)", "2006年12月."},
        {"months back, month only", 2007, 5, "年月(-4,1)", "1月."},
        {"months back", 2007, 5, "YM(-1)", "2007年4月."},
        {"a positive count is 0", 2007, 5, "年月(3)", "2007年5月."},
        {"month only", 2007, 5, "年月(0,1)", "5月."},
        {"below -11", 2007, 3, "年月(-20)", "2006年4月."},
        {"in March, three back", 2007, 3, "年月(-3)", "2006年12月."},
        {"year, month and day", 2007, 5, "年月日()", "2007年5月31日."},
        {"month range", 2007, 5, "起止月()", "2007年1月至5月"},
        {"quarter", 2007, 5, "季度()", "2007年第2季度"},
        {"quarter in October", 2007, 10, "YQ()", "2007年第4季度"},
    };
    for (const Case& c : cases) {
        lg::FmlYear = c.year;
        lg::FmlMonth = c.month;
        const lg::FormulaResult r = lg::EvaluateFormula(QString::fromUtf8(c.formula));
        EXPECT_TRUE(r.ok) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(r.value, QString::fromUtf8(c.value)) << c.name;
    }
    lg::FmlMonth = 13;
    EXPECT_EQ(lg::QuarterText(), QStringLiteral("2007年第季度"));
}

TEST(TextFunctions, AccountNames) {
    lgtest::FmlBooks books;
    books.Period(2024, 4, 1, 4);
    // A level-3 account whose level-2 parent is missing from the chart.
    lgtest::FmlBooks::Exec("insert into kjkmGL(dm, mc, jc, mj) values('10020301', '某支行', 3, 1)", {});
    const struct {
        const char* code;
        const char* mode;
        const char* name;
    } cases[] = {{"100201", "", "工行"},
                 {"100201", "0", "工行"},
                 {"100201", "1", "银行存款"},
                 {"100201", "2", "银行存款"},
                 {"100201", "3", "银行存款－工行"},
                 {"1002", "2", "银行存款"},
                 {"1002", "3", "银行存款"},
                 {"100201", "4", ""},
                 {" 100201 ", "3", "银行存款－工行"},
                 {"9999", "3", ""},
                 {"", "3", ""},
                 {"10020301", "3", "银行存款－－某支行"},
                 {"10020301", "2", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(lg::AccountNameText(QString::fromUtf8(c.code), c.mode), QString::fromUtf8(c.name))
            << c.code << " mode " << c.mode;
    EXPECT_EQ(lg::EvaluateFormula("科目(100201,3)").value, QStringLiteral("银行存款－工行"));
}

}  // namespace
