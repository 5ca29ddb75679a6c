// The formula language: the number form, normalisation, the syntax check and whole formulas,
// with the cases that once gave a silent wrong figure.
#include <gtest/gtest.h>

#include <QString>

#include "period/formula/MyFmlContext.h"
#include "period/formula/MyFormula.h"
#include "tests/period/formula/FmlTestCases.h"

namespace {

struct Case {
    const char* name;
    QString in;
    QString out;
};

// The text and date functions read the period; May 2007 for every case here.
class FormulaTest : public ::testing::Test {
protected:
    void SetUp() override {
        lg::FmlYear = 2007;
        lg::FmlMonth = 5;
        lg::FmlMonth1 = 1;
        lg::FmlMonth2 = 5;
        lg::FmlDwmc = "某某公司";
    }
};

TEST(FmlNumberText, WritesTheShortestFormWithin15Digits) {
    const struct {
        double v;
        const char* text;
    } cases[] = {{1234.5, "1234.5"},
                 {-0.25, "-0.25"},
                 {0, "0"},
                 {-0.0, "0"},
                 {1e15, "1E15"},
                 {1.5e-7, "1.5E-7"},
                 {0.0001, "0.0001"},
                 {999999999999999, "999999999999999"},
                 {1.0 / 3, "0.333333333333333"},
                 {0.1 + 0.2, "0.3"},
                 {-2.5e20, "-2.5E20"},
                 {100, "100"}};
    for (const auto& c : cases) EXPECT_EQ(lg::FmlNumberText(c.v), QString(c.text)) << c.v;
}

TEST(FmlReadNumber, TakesOnlyTheNumberSyntax) {
    double v = 0;
    for (const char* ok : {"1", "-1.5", "+2", ".5", "5.", "1E15", "1.5E-7", "2e+3"})
        EXPECT_TRUE(lg::FmlReadNumber(ok, v)) << ok;
    for (const char* bad : {"", "-", "1.2.3", "1E", "E5", "1,000", " 1", "2007年", "inf", "0x10"})
        EXPECT_FALSE(lg::FmlReadNumber(bad, v)) << bad;
    ASSERT_TRUE(lg::FmlReadNumber("1.5E-7", v));
    EXPECT_DOUBLE_EQ(v, 1.5e-7);
}

TEST(NormalizeFormula, ReadsFullWidthFormsAndCollapsesDoubledOperators) {
    const Case cases[] = {
        {"blanks", "1 + 2　* 3", "1+2*3"},
        {"brackets", "[1+2]*{3}", "(1+2)*(3)"},
        {"full-width", "（１＋２）×３－４", "(1+2)*3-4"},
        {"comma and quotes", "lg(“1001”，‘1’)", "lg(\"1001\",'1')"},
        {"doubled minus is one minus", "5--3", "5-3"},
        {"plus minus", "5+-3", "5-3"},
        {"minus plus", "5-+3", "5-3"},
        {"later pair stays", "5-+-3", "5--3"},
        {"stars", "2**3", "2*3"},
        {"slashes", "8//2", "8/2"},
        {"triple plus", "1+++2", "1+2"},
    };
    for (const Case& c : cases) EXPECT_EQ(lg::NormalizeFormula(c.in), c.out) << c.name;
}

TEST(CheckFormulaSyntax, RefusesUnbalancedBracketsAndForbiddenPairs) {
    const QString pairs = "非法字串：\r(*  (/  *)  /)  +)  -)  +*  +/  -*  -/  *+  *-  */  /+  /-  /*";
    const Case cases[] = {
        {"fine", "(1+2)*3", ""},
        {"open", "(1+2", "括号不匹配"},
        {"close", "1+2)", "括号不匹配"},
        {"pair", "(*2)", pairs},
        {"operator pair", "2*-3", pairs},
        {"after close", "(1)2", "非法字串：\r)2"},
        {"comma after close", "lg(1,2),3", "非法字串：\r),"},
        {"close at the end", "lg(1001,1)", ""},
    };
    for (const Case& c : cases) {
        const lg::Check r = lg::CheckFormulaSyntax(c.in);
        EXPECT_EQ(r.ok, c.out.isEmpty()) << c.name;
        EXPECT_EQ(r.message, c.out) << c.name;
    }
}

TEST_F(FormulaTest, ComputesArithmeticAsTheLanguageDefinesIt) {
    const lgtest::FmlCase cases[] = {
        {"number", "100", "100"},
        {"precedence", "1+2*3", "7"},
        {"group", "(1+2)*3", "9"},
        {"left to right", "8/2*4", "16"},
        {"quotient", "7/2", "3.5"},
        {"doubled minus", "5--3", "2"},
        {"minus plus", "5-+3", "2"},
        {"plus minus", "5+-3", "2"},
        {"doubled star", "2**3", "6"},
        {"divide by zero", "1/0", "0"},
        {"divide by a zero group", "5/(1-1)", "0"},
        {"15 digits", "1/3", "0.333333333333333"},
        {"written back before multiplied", "1/3*3", "0.999999999999999"},
        {"negative group", "5-(-3)", "8"},
        {"nested groups", "((1+2))*(4-(1+1))", "6"},
        {"empty", "", ""},
        {"year", "年()", "2007年"},
        {"text survives", "年()+1", "2007年+1"},
        {"numbers beside a text", "年()+5-8", "2007年-3"},
        {"numbers beside a text cancel", "年()+5-5", "2007年"},
        {"signed operand of a product", "年(1)*(0-5)+8", "-10027"},
        {"full-width", "（１＋２）×３", "9"},
    };
    lgtest::ExpectFormulas(cases);
}

TEST_F(FormulaTest, ReportsSyntaxErrorsWithTheNormalisedFormula) {
    lg::FormulaResult r = lg::EvaluateFormula("(1 + 2");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("括号不匹配"));
    EXPECT_EQ(r.value, QStringLiteral("(1+2"));
    r = lg::EvaluateFormula("(1)2");
    EXPECT_EQ(r.error, QStringLiteral("非法字串：\r)2"));
    EXPECT_EQ(lg::FormulaCellText(r), QStringLiteral("(公式错误)"));
}

// An unknown name once gave an empty value, so that ?abc(1)+5 showed 5.
TEST_F(FormulaTest, UnknownFunctionIsAnErrorNamingIt) {
    const lg::FormulaResult r = lg::EvaluateFormula("abc(1)+5");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("abc")) << r.error.toStdString();
    EXPECT_EQ(lg::FormulaCellText(r), QStringLiteral("(公式错误)"));
}

// A call's value once replaced every occurrence of its text, "lg" inside "mylg" too.
TEST_F(FormulaTest, CallValueReplacesOnlyItsOwnPlace) {
    const lg::FormulaResult r = lg::EvaluateFormula("月(1)+年(1)+单位()+年(1)");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.value, QStringLiteral("2012+某某公司+2007"));
    const lg::FormulaResult names = lg::EvaluateFormula("单位2()");
    EXPECT_EQ(names.value, QStringLiteral("编制单位：某某公司"));
}

// A number that the first arithmetic step wrote in exponent form was taken for a call named "E".
TEST_F(FormulaTest, ExponentFormIsReadBackAsANumber) {
    const lgtest::FmlCase cases[] = {
        {"small product then a call", "0.00001*2+年(1)", "2007.00002"},
        {"large product then a call", "100000000*10000000+月(1)", "1E15"},
        {"small product", "0.00001*2", "2E-5"},
        {"exponent in a sum", "0.00001*2+1", "1.00002"},
    };
    lgtest::ExpectFormulas(cases);
}

// An overflow of a product once left the rest of the formula as text, shown as if it were a value.
TEST_F(FormulaTest, OverflowIsAnArithmeticError) {
    for (const char* f : {"1E300*1E300", "1E308+1E308", "(1E300*1E300)+1", "-1E308-1E308"}) {
        const lg::FormulaResult r = lg::EvaluateFormula(f);
        EXPECT_FALSE(r.ok) << f;
        EXPECT_EQ(r.error, QStringLiteral("四则运算出现错误")) << f;
    }
}

TEST_F(FormulaTest, CellTextOfResults) {
    EXPECT_EQ(lg::FormulaCellText(lg::EvaluateFormula("1-1")), QString());
    EXPECT_EQ(lg::FormulaCellText(lg::EvaluateFormula("")), QString());
    EXPECT_EQ(lg::FormulaCellText(lg::EvaluateFormula("-0.5+0.5")), QString());
    EXPECT_EQ(lg::FormulaCellText(lg::EvaluateFormula("2*3")), QStringLiteral("6"));
}

TEST(FormulaOfText, FindsTheMarkAndCutsWithinWholeCharacters) {
    QString f;
    EXPECT_FALSE(lg::FormulaOfText("lg(1001,1)", f));
    ASSERT_TRUE(lg::FormulaOfText("  ？lg(1001,1) ", f));
    EXPECT_EQ(f, QStringLiteral("lg(1001,1)"));
    ASSERT_TRUE(lg::FormulaOfText("?", f));
    EXPECT_EQ(f, QString());
    // 999 bytes and a two-byte character: the character would end at byte 1001 and is left out.
    ASSERT_TRUE(lg::FormulaOfText("?" + QString(999, 'a') + "中", f));
    EXPECT_EQ(f, QString(999, 'a'));
    ASSERT_TRUE(lg::FormulaOfText("?" + QString(998, 'a') + "中b", f));
    EXPECT_EQ(f, QString(998, 'a') + "中");
}

TEST_F(FormulaTest, LimitsOfCallsAndArguments) {
    QString many;
    for (int i = 0; i < 501; ++i) many += "+年(1)";
    lg::FormulaResult r = lg::EvaluateFormula("0" + many);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("500")) << r.error.toStdString();
    r = lg::EvaluateFormula("年(" + QStringLiteral(",").repeated(200) + ")");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("200")) << r.error.toStdString();
    r = lg::EvaluateFormula("年(" + QStringLiteral(",").repeated(199) + ")");
    EXPECT_TRUE(r.ok) << r.error.toStdString();
}

TEST(CallFormulaFunction, SplitsArgumentsAndDropsQuotes) {
    QString name;
    const QStringList args = lg::FormulaCallArgs("km(\"1002\",'3', x)", &name);
    EXPECT_EQ(name, QStringLiteral("KM"));
    EXPECT_EQ(args, QStringList({"1002", "3", " x"}));
    EXPECT_EQ(lg::FormulaCallArgs("单位"), QStringList({""}));
    // The call ends at the first ")", inside an argument too.
    EXPECT_EQ(lg::FormulaCallArgs("lg(1001,(1))"), QStringList({"1001", "(1"}));
}

}  // namespace
