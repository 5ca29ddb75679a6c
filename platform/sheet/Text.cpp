// Text helpers of the workbook layer: cell names, XML escapes, numbers and the shared strings.
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/sheet/SheetData.h"

namespace plat::sheet {

// ---------------------------------------------------------------- cell names

QString ColumnName(int col) {
    if (col < 1 || col > kMaxCols) return {};
    QString s;
    while (col > 0) {
        int m = (col - 1) % 26;
        s.prepend(QChar('A' + m));
        col = (col - 1) / 26;
    }
    return s;
}

int ColumnNumber(QStringView letters) {
    if (letters.isEmpty() || letters.size() > 3) return 0;
    int n = 0;
    for (QChar ch : letters) {
        char16_t c = ch.unicode();
        if (c >= 'a' && c <= 'z') c = char16_t(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return 0;
        n = n * 26 + (c - 'A' + 1);
    }
    return n <= kMaxCols ? n : 0;
}

QString CellName(int row, int col) { return ColumnName(col) + QString::number(row); }

bool ParseCellName(QStringView name, int& row, int& col) {
    int i = 0;
    const int n = int(name.size());
    if (i < n && name[i] == '$') ++i;
    int letters = i;
    while (i < n && name[i].isLetter() && name[i].unicode() < 128) ++i;
    int c = ColumnNumber(name.mid(letters, i - letters));
    if (c == 0) return false;
    if (i < n && name[i] == '$') ++i;
    if (i >= n) return false;
    int64_t r = 0;
    for (; i < n; ++i) {
        if (!name[i].isDigit() || name[i].unicode() >= 128) return false;
        r = r * 10 + (name[i].unicode() - '0');
        if (r > kMaxRows) return false;
    }
    if (r < 1) return false;
    row = int(r);
    col = c;
    return true;
}

std::optional<Range> Range::Parse(QStringView text) {
    qsizetype colon = text.indexOf(':');
    Range r;
    if (colon < 0) {
        if (!ParseCellName(text, r.row1, r.col1)) return std::nullopt;
        r.row2 = r.row1;
        r.col2 = r.col1;
        return r;
    }
    if (!ParseCellName(text.left(colon), r.row1, r.col1)) return std::nullopt;
    if (!ParseCellName(text.mid(colon + 1), r.row2, r.col2)) return std::nullopt;
    if (r.row2 < r.row1) std::swap(r.row1, r.row2);
    if (r.col2 < r.col1) std::swap(r.col1, r.col2);
    return r;
}

QString Range::Name() const {
    QString a = CellName(row1, col1);
    if (row1 == row2 && col1 == col2) return a;
    return a + ':' + CellName(row2, col2);
}

QString Value::ToText() const {
    switch (type) {
    case ValueType::Empty: return {};
    case ValueType::Text:
    case ValueType::Error: return text;
    case ValueType::Bool: return number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ValueType::Number: {
        // Fifteen significant digits, as the spreadsheet shows a value in general format.
        if (number == 0) return QStringLiteral("0");
        QString s = QString::number(number, 'g', 15);
        return s;
    }
    }
    return {};
}

// ---------------------------------------------------------------- text

std::string Utf8(const QString& s) {
    QByteArray b = s.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

QString FromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        const char* rep = nullptr;
        char buf[8];
        switch (c) {
        case '&': rep = "&amp;"; break;
        case '<': rep = "&lt;"; break;
        case '>': rep = "&gt;"; break;
        case '"': rep = attribute ? "&quot;" : nullptr; break;
        case '\n': rep = attribute ? "&#10;" : nullptr; break;
        case '\r': rep = "&#13;"; break;
        case '\t': rep = attribute ? "&#9;" : nullptr; break;
        case '_':
            // A literal "_xHHHH_" would read back as the escaped character; escape its "_".
            if (text.size() - i >= 7 && text[i + 1] == 'x' && text[i + 6] == '_' && HexDigit(text[i + 2]) >= 0 &&
                HexDigit(text[i + 3]) >= 0 && HexDigit(text[i + 4]) >= 0 && HexDigit(text[i + 5]) >= 0)
                rep = "_x005F_";
            break;
        case 0xEF:
            // U+FFFE and U+FFFF are no characters to XML, and no escape carries them: left out.
            if (text.size() - i >= 3 && (unsigned char)text[i + 1] == 0xBF &&
                ((unsigned char)text[i + 2] & 0xFE) == 0xBE) {
                out.append(text.data() + start, i - start);
                i += 2;
                start = i + 1;
            }
            break;
        default:
            if (c < 0x20) {
                // Control characters other than tab and line breaks cannot stand in XML 1.0;
                // the spreadsheet's own escape keeps them.
                std::snprintf(buf, sizeof buf, "_x%04X_", c);
                rep = buf;
            }
        }
        if (rep) {
            out.append(text.data() + start, i - start);
            out.append(rep);
            start = i + 1;
        }
    }
    out.append(text.data() + start, text.size() - start);
}

static void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// The spreadsheet writes characters that XML cannot hold as "_xHHHH_"; read them back.
static void AppendUnescapedX(std::string& out, std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '_' && s.size() - i >= 7 && s[i + 1] == 'x' && s[i + 6] == '_') {
            int v = 0;
            bool ok = true;
            for (int k = 2; k < 6; ++k) {
                int h = HexDigit(s[i + size_t(k)]);
                if (h < 0) {
                    ok = false;
                    break;
                }
                v = v * 16 + h;
            }
            // A surrogate half is no character on its own; such an escape stays as written.
            if (ok && (v < 0xD800 || v > 0xDFFF)) {
                AppendUtf8(out, uint32_t(v));
                i += 7;
                continue;
            }
        }
        out.push_back(s[i]);
        ++i;
    }
}

bool DecodeEntities(std::string_view raw, std::string& out) {
    out.clear();
    const bool hasX = raw.find("_x") != std::string_view::npos;
    std::string tmp;
    std::string& dst = hasX ? tmp : out;
    size_t start = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') continue;
        dst.append(raw.data() + start, i - start);
        size_t semi = raw.find(';', i);
        if (semi == std::string_view::npos || semi - i > 12) return false;
        std::string_view ent = raw.substr(i + 1, semi - i - 1);
        if (ent == "lt") dst.push_back('<');
        else if (ent == "gt") dst.push_back('>');
        else if (ent == "amp") dst.push_back('&');
        else if (ent == "quot") dst.push_back('"');
        else if (ent == "apos") dst.push_back('\'');
        else if (!ent.empty() && ent[0] == '#') {
            uint32_t cp = 0;
            bool hex = ent.size() > 1 && (ent[1] == 'x' || ent[1] == 'X');
            std::string_view digits = ent.substr(hex ? 2 : 1);
            if (digits.empty()) return false;
            for (char c : digits) {
                int d = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
                if (d < 0) return false;
                cp = cp * (hex ? 16 : 10) + uint32_t(d);
                if (cp > 0x10FFFF) return false;
            }
            AppendUtf8(dst, cp);
        } else {
            return false;
        }
        start = semi + 1;
        i = semi;
    }
    dst.append(raw.data() + start, raw.size() - start);
    if (hasX) AppendUnescapedX(out, tmp);
    return true;
}

void AppendNumber(std::string& out, double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, size_t(r.ptr - buf));
}

bool ParseDouble(std::string_view s, double& v) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

bool ParseInt(std::string_view s, int64_t& v) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

const char* const kErrorCodes[] = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A", "#GETTING_DATA"};
const int kErrorCodeCount = 8;

uint32_t ErrorIndex(std::string_view code) {
    for (int i = 0; i < kErrorCodeCount; ++i)
        if (code == kErrorCodes[i]) return uint32_t(i);
    return 2;  // #VALUE! for anything unknown
}

// ---------------------------------------------------------------- shared strings

namespace {
constexpr size_t kBlockSize = 1 << 20;

uint32_t HashOf(std::string_view s) {
    // FNV-1a
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}
}  // namespace

std::string_view StringTable::View(uint64_t off, uint32_t len) const {
    return std::string_view(m_blocks[size_t(off >> 32)].get() + (off & 0xffffffffu), len);
}

uint64_t StringTable::Store(std::string_view s) {
    size_t need = s.size();
    if (m_blocks.empty() || m_blockUsed.back() + need > m_blockCap.back()) {
        size_t size = std::max(kBlockSize, need);
        m_blocks.emplace_back(new char[size]);
        m_blockUsed.push_back(0);
        m_blockCap.push_back(size);
    }
    size_t b = m_blocks.size() - 1;
    uint64_t off = (uint64_t(b) << 32) | m_blockUsed[b];
    if (need) std::memcpy(m_blocks[b].get() + m_blockUsed[b], s.data(), need);
    m_blockUsed[b] += need;
    return off;
}

std::string_view StringTable::Text(uint32_t i) const {
    if (i >= m_entries.size()) return {};
    return View(m_entries[i].off, m_entries[i].len);
}

std::string_view StringTable::Raw(uint32_t i) const {
    if (i >= m_entries.size() || m_entries[i].rawLen == 0) return {};
    const Entry& e = m_entries[i];
    return View(e.off + e.len, e.rawLen);
}

uint32_t StringTable::AddLoaded(std::string_view text, std::string_view raw) {
    // Text and raw XML in one run of the arena, so Raw() can find it behind the text.
    std::string both;
    both.reserve(text.size() + raw.size());
    both.append(text);
    both.append(raw);
    uint64_t off = Store(both);
    m_entries.push_back({off, uint32_t(text.size()), uint32_t(raw.size()), HashOf(text)});
    return uint32_t(m_entries.size() - 1);
}

void StringTable::Index(uint32_t i) {
    const size_t mask = m_slots.size() - 1;
    size_t p = m_entries[i].hash & mask;
    while (m_slots[p] != 0) {
        uint32_t j = m_slots[p] - 1;
        // Keep the first of equal plain texts: that is the one Add() returns.
        if (m_entries[j].hash == m_entries[i].hash && m_entries[j].rawLen == 0 && Text(j) == Text(i) &&
            m_entries[i].rawLen == 0)
            return;
        p = (p + 1) & mask;
    }
    m_slots[p] = i + 1;
}

void StringTable::Rehash(size_t capacity) {
    m_slots.assign(capacity, 0);
    for (size_t i = 0; i < m_indexed; ++i) Index(uint32_t(i));
}

uint32_t StringTable::Add(std::string_view text) {
    // Strings loaded from a file are indexed only when the first new string comes.
    if (m_slots.empty() || (m_entries.size() + 1) * 2 > m_slots.size()) {
        size_t cap = 1024;
        while (cap < (m_entries.size() + 1) * 2) cap <<= 1;
        m_indexed = m_entries.size();
        Rehash(cap);
    }
    while (m_indexed < m_entries.size()) Index(uint32_t(m_indexed++));
    const uint32_t h = HashOf(text);
    const size_t mask = m_slots.size() - 1;
    size_t p = h & mask;
    while (m_slots[p] != 0) {
        uint32_t j = m_slots[p] - 1;
        const Entry& e = m_entries[j];
        if (e.hash == h && e.rawLen == 0 && View(e.off, e.len) == text) return j;
        p = (p + 1) & mask;
    }
    uint64_t off = Store(text);
    m_entries.push_back({off, uint32_t(text.size()), 0, h});
    uint32_t i = uint32_t(m_entries.size() - 1);
    m_slots[p] = i + 1;
    m_indexed = m_entries.size();
    return i;
}

}  // namespace plat::sheet
