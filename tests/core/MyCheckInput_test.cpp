#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>

#include "core/MyCheckInput.h"
#include "platform/forms/Seam.h"

namespace {

struct CheckCase {
    const char* name;
    std::function<bool()> check;
    bool ok;
    QString message;  // the one message shown; empty for none
};

void RunChecks(const std::vector<CheckCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::seam::Script script;
        if (!c.message.isEmpty()) script.Message(c.message);
        EXPECT_EQ(c.check(), c.ok);
        EXPECT_EQ(script.Messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

const QString kAmount = QStringLiteral("金额");

TEST(CheckFloatRange, BoundsAndMessages) {
    RunChecks({
        {"open upper bound", [] { return lg::CheckFloatRange(kAmount, "12.5", 0, -1); }, true, ""},
        {"below the lower bound", [] { return lg::CheckFloatRange(kAmount, "-3", 0, -1); }, false,
         QStringLiteral("[金额]越界，应大于：[0]！")},
        {"outside both bounds", [] { return lg::CheckFloatRange(kAmount, "13", 1, 12); }, false,
         QStringLiteral("[金额]越界，应在：[1]与[12]之间！")},
        {"below both bounds", [] { return lg::CheckFloatRange(kAmount, "0.5", 1, 12); }, false,
         QStringLiteral("[金额]越界，应在：[1]与[12]之间！")},
        {"above the upper bound", [] { return lg::CheckFloatRange(kAmount, "100", -1, 99.5); }, false,
         QStringLiteral("[金额]越界，应小于：[99.5]！")},
        {"equal to the lower bound", [] { return lg::CheckFloatRange(kAmount, "1", 1, 12); }, true, ""},
        {"equal to the upper bound", [] { return lg::CheckFloatRange(kAmount, "12", 1, 12); }, true, ""},
        {"no bounds", [] { return lg::CheckFloatRange(kAmount, "-1e9", -1, -1); }, true, ""},
        {"invalid text", [] { return lg::CheckFloatRange(kAmount, "12a", 0, -1); }, false,
         QStringLiteral("金额为非法数值,请检查!")},
        {"blanks around", [] { return lg::CheckFloatRange(kAmount, " 7 ", 1, 12); }, true, ""},
        {"comma is not a point", [] { return lg::CheckFloatRange(kAmount, "1,5", -1, -1); }, false,
         QStringLiteral("金额为非法数值,请检查!")},
        {"silent caption", [] { return lg::CheckFloatRange("-1", "abc", 0, -1); }, false, ""},
        {"silent caption out of range", [] { return lg::CheckFloatRange("-1", "13", 1, 12); }, false, ""},
    });
}

TEST(CheckNumber, KindsPlacesAndOrder) {
    RunChecks({
        {"positive integer refuses a sign", [] { return lg::CheckNumber(kAmount, "+5", 1, 0, -1, -1); }, false,
         QStringLiteral("金额只能是正整数!")},
        {"positive integer takes 0", [] { return lg::CheckNumber(kAmount, "0", 1, 0, -1, -1); }, true, ""},
        {"positive integer refuses a point", [] { return lg::CheckNumber(kAmount, "5.0", 1, 0, -1, -1); }, false,
         QStringLiteral("金额只能是正整数!")},
        {"integer takes a sign", [] { return lg::CheckNumber(kAmount, "-5", 2, 0, -1, -1); }, true, ""},
        {"integer refuses an exponent", [] { return lg::CheckNumber(kAmount, "1e3", 2, 0, -1, -1); }, false,
         QStringLiteral("金额只能是整数!")},
        {"too many decimals", [] { return lg::CheckNumber(kAmount, "1.234", 3, 2, -1, -1); }, false,
         QStringLiteral("金额小数个数不能超过[2]位！")},
        {"decimals within the places", [] { return lg::CheckNumber(kAmount, "1.23", 3, 2, -1, -1); }, true, ""},
        {"0 places tests nothing", [] { return lg::CheckNumber(kAmount, "1.234", 3, 0, -1, -1); }, true, ""},
        {"empty text is invalid", [] { return lg::CheckNumber(kAmount, "", 3, 2, -1, -1); }, false,
         QStringLiteral("金额为非法数值,请检查!")},
        {"invalid before the kind", [] { return lg::CheckNumber(kAmount, "x", 1, 0, -1, -1); }, false,
         QStringLiteral("金额为非法数值,请检查!")},
        {"range last", [] { return lg::CheckNumber(QStringLiteral("[ 月 ]"), "13", 1, 0, 1, 12); }, false,
         QStringLiteral("[[ 月 ]]越界，应在：[1]与[12]之间！")},
    });
}

TEST(CheckTextRange, LengthsInGbkBytesAndByteOrderBounds) {
    RunChecks({
        {"one Chinese character is 2 bytes",
         [] { return lg::CheckTextRange(kAmount, QStringLiteral("银"), 2, 20, "-1", "-1"); }, true, ""},
        {"one Chinese character is over 1 byte",
         [] { return lg::CheckTextRange(QStringLiteral("编码"), QStringLiteral("银"), -1, 1, "-1", "-1"); }, false,
         QStringLiteral("编码太长,请检查!")},
        {"empty text too short", [] { return lg::CheckTextRange(QStringLiteral("名称"), "", 1, -1, "-1", "-1"); },
         false, QStringLiteral("名称太短,请检查!")},
        {"year of four", [] { return lg::CheckTextRange(QStringLiteral("[ 年 ]"), "202", 4, 4, "-1", "-1"); }, false,
         QStringLiteral("[ 年 ]太短,请检查!")},
        {"10 lies below 9", [] { return lg::CheckTextRange(kAmount, "10", -1, -1, "9", "-1"); }, false,
         QStringLiteral("[金额]越界，应大于：[9]！")},
        {"above the upper text", [] { return lg::CheckTextRange(kAmount, "b", -1, -1, "-1", "a"); }, false,
         QStringLiteral("[金额]越界，应小于：[a]！")},
        {"case matters", [] { return lg::CheckTextRange(kAmount, "a", -1, -1, "A", "Z"); }, false,
         QStringLiteral("[金额]越界，应在：[A]与[Z]之间！")},
        {"bounds inclusive", [] { return lg::CheckTextRange(kAmount, "Z", -1, -1, "A", "Z"); }, true, ""},
        {"GBK order of Chinese",
         [] {
             return lg::CheckTextRange(kAmount, QStringLiteral("银"), -1, -1, QStringLiteral("啊"),
                                       QStringLiteral("做"));
         },
         true, ""},
        {"empty lower bound text is a bound", [] { return lg::CheckTextRange(kAmount, "", -1, -1, "", "-1"); }, true,
         ""},
    });
}

TEST(CheckChars, ClassesThenLengths) {
    RunChecks({
        {"digits refuse a letter", [] { return lg::CheckChars(kAmount, "12a3", 3, -1, -1, "-1", "-1"); }, false,
         QStringLiteral("金额只能输入数字!")},
        {"letters refuse a digit", [] { return lg::CheckChars(kAmount, "ab1", 2, -1, -1, "-1", "-1"); }, false,
         QStringLiteral("金额只能输入字母!")},
        {"letters or digits refuse Chinese",
         [] { return lg::CheckChars(kAmount, QStringLiteral("a银"), 1, -1, -1, "-1", "-1"); }, false,
         QStringLiteral("金额只能输入字母或数字!")},
        {"letters or digits refuse a blank", [] { return lg::CheckChars(kAmount, "a b", 1, -1, -1, "-1", "-1"); },
         false, QStringLiteral("金额只能输入字母或数字!")},
        {"kind 0 goes to the lengths", [] { return lg::CheckChars(kAmount, "", 0, 1, -1, "-1", "-1"); }, false,
         QStringLiteral("金额太短,请检查!")},
        {"empty text passes the class", [] { return lg::CheckChars(kAmount, "", 3, -1, -1, "-1", "-1"); }, true, ""},
        {"passes on to the bounds", [] { return lg::CheckChars(kAmount, "0", 3, -1, -1, "1", "9"); }, false,
         QStringLiteral("[金额]越界，应在：[1]与[9]之间！")},
        {"silent", [] { return lg::CheckChars("-1", "x", 3, -1, -1, "-1", "-1"); }, false, ""},
    });
}

struct KeyCase {
    const char* name;
    QString text;
    int caret, sel;
    QChar key;
    int kind, places;
    bool passes;
};

TEST(FilterNumberKey, TableOfKeys) {
    const KeyCase cases[] = {
        {"digit after two decimals refused", "12.34", 5, 0, '5', 3, 2, false},
        {"digit before the point accepted", "12.34", 2, 0, '5', 3, 2, true},
        {"digit after one decimal accepted", "12.3", 4, 0, '5', 3, 2, true},
        {"digit after the decimals with a selection", "12.34", 4, 1, '5', 3, 2, true},
        {"0 places leave decimals free", "12.34", 5, 0, '5', 3, 0, true},
        {"minus over the whole selection", "12.34", 0, 5, '-', 3, 2, true},
        {"minus at 0 with a sign already there", "-12", 0, 0, '-', 3, 2, false},
        {"minus at 0 into plain digits", "12", 0, 0, '-', 3, 2, true},
        {"plus not at the start", "12", 1, 0, '+', 2, 0, false},
        {"plus after a selected sign elsewhere", "-12", 1, 1, '+', 2, 0, false},
        {"point first refused", "", 0, 0, '.', 3, 2, false},
        {"point before digits refused", "12", 0, 0, '.', 3, 2, false},
        {"second point refused", "1.2", 3, 0, '.', 3, 2, false},
        {"second point over a selection", "1.2", 1, 2, '.', 3, 2, true},
        {"point accepted", "12", 2, 0, '.', 3, 2, true},
        {"kind 1 refuses a sign", "", 0, 0, '-', 1, 0, false},
        {"kind 1 refuses a point", "1", 1, 0, '.', 1, 0, false},
        {"kind 2 refuses a point", "1", 1, 0, '.', 2, 0, false},
        {"kind 3 refuses a letter", "1", 1, 0, 'e', 3, 2, false},
        {"other kinds take a letter", "1", 1, 0, 'x', 0, 0, true},
        {"digit accepted", "", 0, 0, '7', 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QChar key = c.key;
        const QChar result = lg::FilterNumberKey(c.text, c.caret, c.sel, key, c.kind, c.places);
        EXPECT_EQ(result, key);
        EXPECT_EQ(key, c.passes ? c.key : QChar(0));
    }
}

TEST(FilterCharKey, TableOfKeys) {
    struct {
        const char* name;
        QChar key;
        int kind;
        bool passes;
    } cases[] = {
        {"digit for digits", '5', 3, true},
        {"letter for digits", 'a', 3, false},
        {"letter for letters", 'Q', 2, true},
        {"digit for letters", '1', 2, false},
        {"digit for both", '1', 1, true},
        {"point for both", '.', 1, false},
        {"kind 0 takes anything", '.', 0, true},
        {"kind above 3 takes anything", QChar(0x94F6), 4, true},
        {"Chinese for letters", QChar(0x94F6), 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QChar key = c.key;
        EXPECT_EQ(lg::FilterCharKey("", 0, 0, key, c.kind), key);
        EXPECT_EQ(key, c.passes ? c.key : QChar(0));
    }
}

// Tab was refused as a character that is no digit, so Tab stayed in a code or number box.
TEST(KeyFilters, BackspaceTabAndEscapePassEveryKind) {
    for (QChar k : {QChar(8), QChar(9), QChar(27)})
        for (int kind = 0; kind <= 4; ++kind) {
            SCOPED_TRACE(kind);
            QChar key = k;
            lg::FilterCharKey("abc", 3, 0, key, kind);
            EXPECT_EQ(key, k);
            lg::FilterNumberKey("12.34", 5, 0, key, kind, 2);  // would refuse any other key here
            EXPECT_EQ(key, k);
        }
}

TEST(KeyFilters, ReadTheLineEditsTextCaretAndSelection) {
    QLineEdit edit;
    edit.setText("12.34");
    edit.setCursorPosition(5);
    QChar key = '5';
    EXPECT_EQ(lg::FilterNumberKey(&edit, key, 3, 2), QChar(0));
    edit.setCursorPosition(1);
    key = '5';
    EXPECT_EQ(lg::FilterNumberKey(&edit, key, 3, 2), QChar('5'));
    // Selected from the end backwards: the caret stands at 0, the selection starts there too.
    edit.setSelection(5, -5);
    key = '-';
    EXPECT_EQ(lg::FilterNumberKey(&edit, key, 3, 2), QChar('-'));
    edit.setSelection(0, 5);  // caret at the end, selection from 0
    key = '-';
    EXPECT_EQ(lg::FilterNumberKey(&edit, key, 3, 2), QChar('-'));
    key = 'x';
    EXPECT_EQ(lg::FilterCharKey(&edit, key, 3), QChar(0));
}

}  // namespace
