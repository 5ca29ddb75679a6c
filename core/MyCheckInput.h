#pragma once
// Checks of typed values and key filters of edit boxes. A check shows its own message for the
// first fault it finds and returns false; the caption "-1" keeps every message back. For lengths
// and numeric bounds -1 means "no limit on that side", for text bounds the text "-1".
// Lengths are GBK byte lengths (a Chinese character counts 2).
#include <QChar>
#include <QString>

class QLineEdit;

namespace lg {

// Character kinds of CheckChars and FilterCharKey.
enum CharKind { kCharAny = 0, kCharLetterOrDigit = 1, kCharLetter = 2, kCharDigit = 3 };
// Number kinds of CheckNumber (1, 2, other: decimal) and FilterNumberKey (1, 2, 3).
enum NumberKind { kNumPositiveInt = 1, kNumInt = 2, kNumDecimal = 3 };

// Whether every character of the text is of the kind: 1 letters or digits, 2 letters, 3 digits
// (ASCII only); any other kind admits everything. The check behind CheckChars, without a message.
bool IsOfCharKind(const QString& text, int kind);
// kind 1 letters or digits, 2 letters, 3 digits (ASCII only), any other value no character
// test; then CheckTextRange.
bool CheckChars(const QString& caption, const QString& text, int kind, int minLength, int maxLength,
                const QString& lower, const QString& upper);
// Length limits, then inclusive bounds compared as GBK bytes (so "10" lies below "9").
bool CheckTextRange(const QString& caption, const QString& text, int minLength, int maxLength, const QString& lower,
                    const QString& upper);
// A real number (TryStrToFloat); kind 1 digits only, 2 digits and signs; at most `places`
// decimals when places >= 1; then CheckFloatRange.
bool CheckNumber(const QString& caption, const QString& text, int kind, int places, double lower, double upper);
// A real number within the inclusive bounds.
bool CheckFloatRange(const QString& caption, const QString& text, double lower, double upper);
// The end month of a range (caption "终止月"): from the start month to 12; a start that is no
// number counts as lowestStart.
bool CheckEndMonth(const QString& startText, const QString& endText, double lowestStart = 1);

// Key filters, given the edit box's text, caret (0-based) and selection length as they are
// before the key takes effect. A refused key becomes the null character; the result is the key.
// Backspace (8), Tab (9) and Escape (27) always pass.
QChar FilterCharKey(const QString& text, int caret, int selLength, QChar& key, int kind);
// kind 1 digits, 2 signed integer, 3 signed decimal with at most `places` decimals.
QChar FilterNumberKey(const QString& text, int caret, int selLength, QChar& key, int kind, int places);
// The same on a line edit's text, caret and selection.
QChar FilterCharKey(const QLineEdit* edit, QChar& key, int kind);
QChar FilterNumberKey(const QLineEdit* edit, QChar& key, int kind, int places);

}  // namespace lg
