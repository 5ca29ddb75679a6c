#pragma once
// Characters and search codes. A character is one Unicode character (one GBK character of one
// or two bytes); only the characters that begin within the first 500 GBK bytes of a text exist
// for these functions. Names that users search by carry the pinyin initials (`py`) and the
// first Wubi keys (`wb`) of a range of their characters.
#include <QString>

namespace lg {

inline constexpr int kCharWindowBytes = 500;

// The index-th character (1-based); empty when the index lies outside 1 .. number of characters.
QString CharAt(const QString& text, int index);
// Characters start .. start+count-1; a start below 1 counts as 1, a count of 0 or less (or past
// the end) means up to the last character.
QString CharSub(const QString& text, int start, int count);

// Pinyin initial of the first character: a lower-case letter for a Chinese character ("z" when
// it has none, as for full-width punctuation); an ASCII character gives itself, A-Z lower-cased.
QString GetPyInitial(const QString& ch);
QString GetPyInitials(const QString& text);
// GetPyInitials of CharSub(text, start, count).
QString GetPyCode(const QString& text, int start, int count);

// First Wubi key (86 layout) of the first character, the same way; "z" when it has none.
QString GetWbKey(const QString& ch);
QString GetWbKeys(const QString& text);
QString GetWbCode(const QString& text, int start, int count);

// The pinyin search code of an account name: "yh" and the initials of characters 3 to 6 when the
// name begins with 银行 (whose 行 would otherwise read xing), else the initials of characters 1 to 6.
// The account editor, the data check and the shipped charts all give an account these codes of its
// own name.
QString KmPyCode(const QString& name);
QString KmWbCode(const QString& name);

}  // namespace lg
