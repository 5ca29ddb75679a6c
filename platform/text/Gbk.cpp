#include "platform/text/Gbk.h"

#include <iconv.h>

#include <cstring>

namespace plat {

QByteArray ToGbk(const QString& text) {
    const uint16_t* t = GbkCodeTable();
    QByteArray out;
    out.reserve(text.size() * 2);
    for (int i = 0; i < text.size(); ++i) {
        char16_t u = text.at(i).unicode();
        if (u < 0x80) {
            out.append(static_cast<char>(u));
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            out.append('?');
            continue;
        }
        uint16_t g = t[u];
        if (g >= 0x100) {
            out.append(static_cast<char>(g >> 8));
            out.append(static_cast<char>(g & 0xFF));
        } else {
            out.append('?');
        }
    }
    return out;
}

QString FromGbk(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(bytes);
    std::string out(bytes.size() * 3 + 4, '\0');
    char* ip = const_cast<char*>(bytes.constData());
    size_t il = bytes.size();
    char* op = out.data();
    size_t ol = out.size();
    while (il > 0) {
        if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) {
            if (errno == EILSEQ || errno == EINVAL) {
                // An undecodable byte shows as U+FFFD and decoding goes on after it.
                if (ol < 3) break;
                std::memcpy(op, "\xEF\xBF\xBD", 3);
                op += 3;
                ol -= 3;
                ++ip;
                --il;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            } else {
                break;
            }
        }
    }
    iconv_close(cd);
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(op - out.data()));
}

int GbkCharWidth(QChar c) { return c.unicode() < 0x80 ? 1 : (c.isLowSurrogate() ? 0 : 2); }

int GbkLength(const QString& text) {
    int n = 0;
    for (QChar c : text) n += GbkCharWidth(c);
    return n;
}

QString GbkLeft(const QString& text, int bytes) {
    qsizetype i = 0;
    int used = 0;
    while (i < text.size()) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const int width = pair ? 2 : GbkCharWidth(text.at(i));
        if (used >= bytes || used + width > bytes) break;
        used += width;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

bool IsUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        unsigned char c = *p++;
        if (c < 0x80) continue;
        int extra = (c >= 0xF0 && c <= 0xF4) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC2 && c < 0xE0) ? 1 : -1;
        if (extra < 0 || c > 0xF4 || end - p < extra) return false;
        for (int i = 0; i < extra; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
        p += extra;
    }
    return true;
}

QString DecodeText(const QByteArray& bytes) {
    if (IsUtf8(bytes)) {
        QByteArray b = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        return QString::fromUtf8(b);
    }
    return FromGbk(bytes);
}

int LgCompare(const QString& a, const QString& b) {
    QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return LgCompareUtf8(ua.size(), ua.constData(), ub.size(), ub.constData());
}

}  // namespace plat
