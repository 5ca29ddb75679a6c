#include "core/MyStrings.h"

#include "platform/text/Gbk.h"

namespace lg {
namespace {

// The characters whose bytes all lie within byte positions first .. last (1-based, inclusive).
QString ByteWindow(const QString& text, qint64 first, qint64 last) {
    QString out;
    qint64 pos = 1;  // byte position of the character at i
    for (qsizetype i = 0; i < text.size() && pos <= last;) {
        const qsizetype units = CharUnits(text, i);
        const int width = units == 2 ? 2 : plat::GbkCharWidth(text.at(i));
        if (pos >= first && pos + width - 1 <= last) out.append(text.mid(i, units));
        pos += width;
        i += units;
    }
    return out;
}

}  // namespace

QString MidText(const QString& text, int start, int count) {
    if (count < 0) return {};
    if (start < 1) start = 1;
    return ByteWindow(text, start, static_cast<qint64>(start) + count - 1);
}

QString LeftText(const QString& text, int count) { return plat::GbkLeft(text, count); }

QString RightText(const QString& text, int count) {
    if (count <= 0) return {};
    const qint64 length = plat::GbkLength(text);
    return ByteWindow(text, length - count + 1, length);
}

}  // namespace lg
