#pragma once
// Code page 936 (GBK) where the system still measures or orders by it: byte lengths, cuts that
// never split a character, decoding of files written by older installations, and the `lg`
// collation (ASCII letters without regard to case, everything else in GBK byte order).
#include <QByteArray>
#include <QString>
#include <string>

#include "platform/text/LgCollation.h"

namespace plat {

// GBK bytes of the text; a character outside GBK becomes "?" as the code page would show it.
QByteArray ToGbk(const QString& text);
QString FromGbk(const QByteArray& bytes);

// GBK byte width of one UTF-16 code unit sequence element: 1 for ASCII, 2 for anything else
// (a surrogate pair counts 2 in all).
int GbkCharWidth(QChar c);
int GbkLength(const QString& text);
// The characters within the first `bytes` GBK bytes of the text; a character that the cut would
// split is left out (empty for 0 bytes or less).
QString GbkLeft(const QString& text, int bytes);

// True when the bytes are valid UTF-8.
bool IsUtf8(const QByteArray& bytes);
// UTF-8 when the bytes are valid UTF-8, otherwise GBK (files of older installations).
QString DecodeText(const QByteArray& bytes);

// The `lg` collation of two texts (LgCollation.h has its UTF-8 forms).
int LgCompare(const QString& a, const QString& b);

}  // namespace plat
