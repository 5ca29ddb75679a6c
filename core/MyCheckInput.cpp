#include "core/MyCheckInput.h"

#include <QLineEdit>

#include "core/MyNumbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/text/Gbk.h"

namespace lg {
namespace {

const QString kSilent = QStringLiteral("-1");

bool Fail(const QString& caption, const QString& message) {
    if (caption != kSilent) plat::ShowMessage(message);
    return false;
}

bool IsDigit(QChar c) { return c >= '0' && c <= '9'; }
bool IsLetter(QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool InCharKind(QChar c, int kind) {
    switch (kind) {
    case kCharLetterOrDigit: return IsDigit(c) || IsLetter(c);
    case kCharLetter: return IsLetter(c);
    case kCharDigit: return IsDigit(c);
    default: return true;
    }
}

// Bounds in messages: the shortest general form (0, 12, 0.5).
QString Bound(double v) { return QString::number(v, 'g', 15); }

// The "[caption]越界" fault of the text and the numeric range checks: with both bounds given the
// message names both, otherwise the one that was crossed.
bool OutOfRange(const QString& caption, bool hasLower, bool hasUpper, bool below, bool above, const QString& lower,
                const QString& upper) {
    if (!below && !above) return true;
    if (hasLower && hasUpper)
        return Fail(caption, "[" + caption + QStringLiteral("]越界，应在：[") + lower + QStringLiteral("]与[") + upper +
                                 QStringLiteral("]之间！"));
    if (below) return Fail(caption, "[" + caption + QStringLiteral("]越界，应大于：[") + lower + QStringLiteral("]！"));
    return Fail(caption, "[" + caption + QStringLiteral("]越界，应小于：[") + upper + QStringLiteral("]！"));
}

// Tab moves to the next field: it is no character typed into the box, and a filter that refused it
// would keep the focus where it is.
bool IsBackspaceOrEscape(QChar key) { return key == QChar(8) || key == QChar(9) || key == QChar(27); }

QChar Refuse(QChar& key) {
    key = QChar(0);
    return key;
}

int Caret(const QLineEdit* edit) { return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition(); }

}  // namespace

bool IsOfCharKind(const QString& text, int kind) {
    for (QChar c : text)
        if (!InCharKind(c, kind)) return false;
    return true;
}

bool CheckChars(const QString& caption, const QString& text, int kind, int minLength, int maxLength,
                const QString& lower, const QString& upper) {
    if (!IsOfCharKind(text, kind)) {
        if (kind == kCharLetterOrDigit) return Fail(caption, caption + QStringLiteral("只能输入字母或数字!"));
        if (kind == kCharLetter) return Fail(caption, caption + QStringLiteral("只能输入字母!"));
        return Fail(caption, caption + QStringLiteral("只能输入数字!"));
    }
    return CheckTextRange(caption, text, minLength, maxLength, lower, upper);
}

bool CheckTextRange(const QString& caption, const QString& text, int minLength, int maxLength, const QString& lower,
                    const QString& upper) {
    const int length = plat::GbkLength(text);
    if (minLength != -1 && length < minLength) return Fail(caption, caption + QStringLiteral("太短,请检查!"));
    if (maxLength != -1 && length > maxLength) return Fail(caption, caption + QStringLiteral("太长,请检查!"));
    const QByteArray bytes = plat::ToGbk(text);
    const bool hasLower = lower != kSilent, hasUpper = upper != kSilent;
    const bool below = hasLower && bytes < plat::ToGbk(lower);
    const bool above = hasUpper && bytes > plat::ToGbk(upper);
    return OutOfRange(caption, hasLower, hasUpper, below, above, lower, upper);
}

bool CheckNumber(const QString& caption, const QString& text, int kind, int places, double lower, double upper) {
    double value = 0;
    if (!TryStrToFloat(text, value)) return Fail(caption, caption + QStringLiteral("为非法数值,请检查!"));
    if (kind == kNumPositiveInt) {
        for (QChar c : text)
            if (!IsDigit(c)) return Fail(caption, caption + QStringLiteral("只能是正整数!"));
    } else if (kind == kNumInt) {
        for (QChar c : text)
            if (!IsDigit(c) && c != '+' && c != '-') return Fail(caption, caption + QStringLiteral("只能是整数!"));
    }
    const qsizetype point = text.indexOf('.');
    if (places >= 1 && point >= 0 && plat::GbkLength(text.mid(point + 1)) > places)
        return Fail(caption,
                    caption + QStringLiteral("小数个数不能超过[") + QString::number(places) + QStringLiteral("]位！"));
    return CheckFloatRange(caption, text, lower, upper);
}

bool CheckFloatRange(const QString& caption, const QString& text, double lower, double upper) {
    double value = 0;
    if (!TryStrToFloat(text, value)) return Fail(caption, caption + QStringLiteral("为非法数值,请检查!"));
    const bool hasLower = lower != -1, hasUpper = upper != -1;
    const bool below = hasLower && value < lower;
    const bool above = hasUpper && value > upper;
    return OutOfRange(caption, hasLower, hasUpper, below, above, Bound(lower), Bound(upper));
}

bool CheckEndMonth(const QString& startText, const QString& endText, double lowestStart) {
    double low = lowestStart;
    if (!TryStrToFloat(startText, low)) low = lowestStart;
    return CheckFloatRange(QStringLiteral("终止月"), endText, low, 12);
}

QChar FilterCharKey(const QString&, int, int, QChar& key, int kind) {
    if (IsBackspaceOrEscape(key)) return key;
    if (kind < kCharLetterOrDigit || kind > kCharDigit) return key;
    if (!InCharKind(key, kind)) return Refuse(key);
    return key;
}

QChar FilterNumberKey(const QString& text, int caret, int selLength, QChar& key, int kind, int places) {
    if (IsBackspaceOrEscape(key)) return key;
    const bool sign = key == '+' || key == '-';
    const bool digit = IsDigit(key);
    if (kind == kNumPositiveInt && !digit) return Refuse(key);
    if (kind == kNumInt && !digit && !sign) return Refuse(key);
    if (kind == kNumDecimal && !digit && !sign && key != '.') return Refuse(key);
    const bool nothingSelected = selLength == 0;
    if (sign) {
        if (nothingSelected && (text.contains('+') || text.contains('-'))) return Refuse(key);
        if (caret != 0) return Refuse(key);  // a sign can only be typed first
    }
    const qsizetype point = text.indexOf('.');
    if (kind == kNumDecimal && key == '.') {
        if (nothingSelected && point >= 0) return Refuse(key);
        if (caret == 0) return Refuse(key);  // a number does not begin with the point
    }
    if (kind == kNumDecimal && places > 0 && nothingSelected && point >= 0 && point + 1 <= caret &&
        plat::GbkLength(text.mid(point + 1)) >= places)
        return Refuse(key);
    return key;
}

QChar FilterCharKey(const QLineEdit* edit, QChar& key, int kind) {
    return FilterCharKey(edit->text(), Caret(edit), static_cast<int>(edit->selectedText().size()), key, kind);
}

QChar FilterNumberKey(const QLineEdit* edit, QChar& key, int kind, int places) {
    return FilterNumberKey(edit->text(), Caret(edit), static_cast<int>(edit->selectedText().size()), key, kind, places);
}

}  // namespace lg
