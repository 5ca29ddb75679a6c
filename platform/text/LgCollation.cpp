#include "platform/text/LgCollation.h"

#include <iconv.h>

#include <array>
#include <memory>
#include <mutex>

namespace plat {
namespace {

// GBK code of every BMP code point (0 when GBK has none), built once through iconv.
const std::array<uint16_t, 65536>& Table() {
    static std::unique_ptr<std::array<uint16_t, 65536>> table;
    static std::once_flag once;
    std::call_once(once, [] {
        table = std::make_unique<std::array<uint16_t, 65536>>();
        table->fill(0);
        iconv_t cd = iconv_open("GBK", "UTF-16LE");
        if (cd == reinterpret_cast<iconv_t>(-1)) return;
        for (uint32_t cp = 0; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF) continue;
            if (cp < 0x80) {
                (*table)[cp] = static_cast<uint16_t>(cp);
                continue;
            }
            char in[2] = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8)};
            char out[4];
            char* ip = in;
            char* op = out;
            size_t il = 2, ol = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && ol == 2) {
                (*table)[cp] = static_cast<uint16_t>((static_cast<unsigned char>(out[0]) << 8) |
                                                     static_cast<unsigned char>(out[1]));
            }
        }
        iconv_close(cd);
    });
    return *table;
}

// Appends the collation key bytes of one code point.
inline void AppendKey(std::string& key, uint32_t cp, const uint16_t* t) {
    if (cp < 0x80) {
        char c = static_cast<char>(cp);
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        key.push_back(c);
        return;
    }
    uint16_t g = cp < 0x10000 ? t[cp] : 0;
    if (g >= 0x100) {
        key.push_back(static_cast<char>(g >> 8));
        key.push_back(static_cast<char>(g & 0xFF));
    } else {
        // Outside GBK: after every GBK character, in code point order.
        key.push_back(static_cast<char>(0xFF));
        key.push_back(static_cast<char>((cp >> 16) & 0xFF));
        key.push_back(static_cast<char>((cp >> 8) & 0xFF));
        key.push_back(static_cast<char>(cp & 0xFF));
    }
}

// Decodes one UTF-8 sequence; invalid bytes decode as themselves (Latin-1) so nothing is lost.
inline uint32_t NextCodePoint(const unsigned char*& p, const unsigned char* end) {
    unsigned char c = *p++;
    if (c < 0x80) return c;
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : 0;
    if (extra == 0 || end - p < extra) return c;
    uint32_t cp = c & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) return c;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return cp;
}

}  // namespace

const uint16_t* GbkCodeTable() { return Table().data(); }

std::string LgSortKey(const char* utf8, int len) {
    const uint16_t* t = GbkCodeTable();
    std::string key;
    key.reserve(static_cast<size_t>(len) + 4);
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    const auto* end = p + len;
    while (p < end) AppendKey(key, NextCodePoint(p, end), t);
    return key;
}

int LgCompareUtf8(int len1, const void* s1, int len2, const void* s2) {
    const auto* p1 = static_cast<const unsigned char*>(s1);
    const auto* e1 = p1 + len1;
    const auto* p2 = static_cast<const unsigned char*>(s2);
    const auto* e2 = p2 + len2;
    // Fast path: plain ASCII compares in place.
    while (p1 < e1 && p2 < e2 && *p1 < 0x80 && *p2 < 0x80) {
        unsigned char a = *p1, b = *p2;
        if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
        if (a != b) return a < b ? -1 : 1;
        ++p1;
        ++p2;
    }
    if (p1 == e1 || p2 == e2) return (p1 == e1 ? 0 : 1) - (p2 == e2 ? 0 : 1);
    // Only text beyond ASCII needs the table.
    const uint16_t* t = GbkCodeTable();
    std::string k1, k2;
    while (p1 < e1) AppendKey(k1, NextCodePoint(p1, e1), t);
    while (p2 < e2) AppendKey(k2, NextCodePoint(p2, e2), t);
    int c = k1.compare(k2);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace plat
