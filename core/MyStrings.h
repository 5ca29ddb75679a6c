#pragma once
// Byte-based cuts of a text, measured in its GBK bytes (a Chinese character counts 2), for
// stored texts cut to a field width or tested for a prefix or suffix. Text is Unicode, so a
// character is never split: one that the cut would split is left out.
#include <QString>

namespace lg {

// Code units of the character that starts at i: 2 for a surrogate pair, else 1.
inline qsizetype CharUnits(const QString& text, qsizetype i) {
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

// The characters within the `count` bytes from byte position `start` (1-based; below 1 counts
// as 1). Empty for a start past the end or a negative count; the count is cut at the end.
QString MidText(const QString& text, int start, int count);
// The characters within the first `count` bytes (empty for a count of 0 or less).
QString LeftText(const QString& text, int count);
// The characters within the last `count` bytes (empty for a count of 0 or less).
QString RightText(const QString& text, int count);

}  // namespace lg
