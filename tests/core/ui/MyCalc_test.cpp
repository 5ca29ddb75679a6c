#include "core/ui/MyCalc.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Desktop.h"

namespace {

struct EvalCase {
    const char* name;
    QString input;
    QString result;
    QString error;
};

TEST(MyCalc, EvaluatesExpressionsAsTheOperatorTypesThem) {
    const QString pairs = QStringLiteral("非法字串：\r(*  (/  *)  /)  +)  -)  +*  +/  -*  -/  *+  *-  */  /+  /-  /*");
    const EvalCase cases[] = {
        {"number", "5", "5", ""},
        {"negative", "-2", "-2", ""},
        {"leading sign", "-2+1", "-1", ""},
        {"parentheses first", "(600-10*2)*0.01", "5.8", ""},
        {"division", "7/2", "3.5", ""},
        {"precedence", "2*3+4*5", "26", ""},
        {"left to right", "1-2+3", "2", ""},
        {"doubled sign", "2--3", "-1", ""},
        {"negative factor in parentheses", "2*(-3)", "-6", ""},
        {"nested", "((1+2)*(3+4))/7", "3", ""},
        {"blanks and ideographic spaces", " 1 +\u30002 ", "3", ""},
        {"full-width", "（１＋２）×３", "9", ""},
        {"brackets", "[1+2]*{2}", "6", ""},
        {"trailing operator stays", "3+", "3+", ""},
        {"empty", "  ", "", ""},
        {"forbidden pair", "2*-3", "2*-3", pairs},
        {"unbalanced", "(1+2", "(1+2", "括号不匹配"},
        {"after a closing parenthesis", "(1)2", "(1)2", "非法字串：\r)2"},
        // Division by zero ends the evaluation with the arithmetic error, never a 0.
        {"division by zero", "1/0", "1/0", "四则运算出现错误"},
        {"division by zero in parentheses", "5+(1/0)", "5+(1/0)", "四则运算出现错误"},
        {"division by an expression of zero", "4/(2-2)", "4/0", "四则运算出现错误"},
        {"overflow", "1e308*10", "1e+308*10", "四则运算出现错误"},
        // Implicit multiplication is not supported: the result is no number.
        {"implicit multiplication", "2(3)", "2(3)", ""},
    };
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const lg::CalcResult r = lg::CalcEvaluate(c.input);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(MyCalc, LinesGiveTheirResultsAndTheirSum) {
    QStringList lines;
    const lg::CalcResult total = lg::CalcEvaluateLines({"5", "-2", "-2+1", "(600-10*2)*0.01", "", "3+"}, &lines);
    EXPECT_EQ(lines, QStringList({"5", "-2", "-1", "5.8", "", "3"}));
    EXPECT_EQ(total.result, "10.8");
    EXPECT_EQ(total.error, "");

    const lg::CalcResult zero = lg::CalcEvaluateLines({"5", "1/0"}, &lines);
    EXPECT_EQ(zero.error, lg::kCalcArithmeticError);
}

// The window: what "送数" sends, and what it refuses.
struct CalcWindow : ::testing::Test {
    lg::TfrmCalc w;
    QList<QPair<int, double>> sent;
    void SetUp() override {
        lg::CalcSend = [this](int mode, double v) { sent.append({mode, v}); };
        w.show();
    }
    void TearDown() override { lg::CalcSend = nullptr; }
    void Type(const QStringList& lines) {
        w.StringGrid1->SetRowCount(lines.size() + 1);
        for (int i = 0; i < lines.size(); ++i) w.StringGrid1->SetCells(1, i + 1, lines[i]);
        w.Recalculate();
    }
};

TEST_F(CalcWindow, SendsTheFinalResultRoundedForItsMode) {
    const struct {
        const char* name;
        int mode;
        QStringList lines;
        double expected;
    } cases[] = {
        {"amount: 2 decimals", 0, {"10/3"}, 3.33},
        {"amount: halves to even", 0, {"1.005", "0.02"}, 1.02},
        {"quantity: 4 decimals", 1, {"2/3"}, 0.6667},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        lg::CalcSendMode = c.mode;
        Type(c.lines);
        w.btnSendClick();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].first, c.mode);
        EXPECT_DOUBLE_EQ(sent[0].second, c.expected);
    }
    lg::CalcSendMode = 0;
}

TEST_F(CalcWindow, RefusesToSendAnErrorOrAResultThatIsNoNumber) {
    for (const QStringList& lines : {QStringList{"1/0"}, QStringList{"(1+2"}, QStringList{"2(3)"}}) {
        SCOPED_TRACE(lines.join(',').toStdString());
        lg::CalcSendMode = 0;
        Type(lines);
        plat::seam::Script s;
        s.Message(lg::kCalcSendRefused);
        w.btnSendClick();
        EXPECT_TRUE(s.Done());
        EXPECT_TRUE(sent.isEmpty());
    }
}

TEST_F(CalcWindow, ShowsTheSendButtonOnlyForAModeThatSends) {
    lg::CalcSendMode = 3;
    w.hide();
    w.show();
    EXPECT_FALSE(w.btnSend->isVisible());
    EXPECT_FALSE(w.Memo1->toPlainText().contains("送回来处"));
    lg::CalcSendMode = 0;
    w.hide();
    w.show();
    EXPECT_TRUE(w.btnSend->isVisible());
    EXPECT_TRUE(w.Memo1->toPlainText().contains("送回来处"));
}

// A right click over an output grid: numbers go to the open calculator as new lines, which it adds
// up; a text that is no number, or any text while the calculator is closed, goes to the clipboard.
TEST(CalcFromGrids, NumbersJoinTheOpenCalculatorAndOtherTextsTheClipboard) {
    QWidget owner;
    owner.show();
    plat::seam::Script s;
    s.Message(QStringLiteral("1,234.50"));
    lg::AddToCalculatorOrCopy(QStringLiteral(" 1,234.50 "));  // closed: copied
    EXPECT_EQ(plat::ClipboardText(), QStringLiteral("1,234.50"));
    lg::OpenCalculatorBeside(&owner);
    ASSERT_NE(lg::frmCalc, nullptr);
    lg::AddToCalculatorOrCopy(QStringLiteral(" 1,234.50 "));
    lg::AddToCalculatorOrCopy(QStringLiteral("-0.5"));
    lg::AddToCalculatorOrCopy(QStringLiteral("   "));  // nothing
    s.Message(QStringLiteral("收到货款"));
    lg::AddToCalculatorOrCopy(QStringLiteral("收到货款"));
    EXPECT_TRUE(s.Done());
    plat::StringGrid* g = lg::frmCalc->StringGrid1;
    EXPECT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->Cells(1, 1), QStringLiteral("1234.50"));
    EXPECT_EQ(g->Cells(1, 2), QStringLiteral("-0.5"));
    EXPECT_EQ(g->Cells(1, 3), QString());
    EXPECT_EQ(g->Cells(0, 3), QStringLiteral("3"));
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(lg::frmCalc->edtResult->text(), QStringLiteral("1234"));
    EXPECT_EQ(plat::ClipboardText(), QStringLiteral("收到货款"));
    // Hidden with Escape, the calculator still takes the number and shows itself with it.
    lg::frmCalc->hide();
    lg::AddToCalculatorOrCopy(QStringLiteral("7"));
    EXPECT_EQ(g->RowCount(), 5);
    EXPECT_EQ(g->Cells(1, 3), QStringLiteral("7"));
    EXPECT_TRUE(lg::frmCalc->isVisible());
    delete lg::frmCalc;
}

}  // namespace
