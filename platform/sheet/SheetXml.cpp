// Worksheet and shared-string XML, read as a stream so that a large sheet never sits in memory as
// text or as a document tree, and written row by row from the cell storage.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/sheet/SheetData.h"

namespace plat::sheet {

namespace {

constexpr size_t kReadChunk = 256 * 1024;
// Elements nest a few levels in every part the format has; a deeper document is refused before
// its open names fill the memory.
constexpr size_t kMaxDepth = 1000;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsXmlNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}
bool IsXmlNameChar(unsigned char c) { return IsXmlNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

bool IsXmlChar(uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Well-formed UTF-8 holding only characters that XML allows.
bool ValidChars(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = (unsigned char)s[i];
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++i;
            continue;
        }
        int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (len == 0 || c > 0xF4 || n - i < size_t(len)) return false;
        uint32_t cp = c & (0x3F >> (len - 1));
        for (int k = 1; k < len; ++k) {
            unsigned char d = (unsigned char)s[i + size_t(k)];
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || !IsXmlChar(cp)) return false;
        i += size_t(len);
    }
    return true;
}

// Every "&" starts one of the five named entities or a reference to a character XML allows.
bool ValidReferences(std::string_view s) {
    for (size_t i = s.find('&'); i != std::string_view::npos; i = s.find('&', i + 1)) {
        size_t semi = s.find(';', i);
        if (semi == std::string_view::npos || semi - i > 12) return false;
        std::string_view ent = s.substr(i + 1, semi - i - 1);
        if (ent == "lt" || ent == "gt" || ent == "amp" || ent == "quot" || ent == "apos") continue;
        if (ent.size() < 2 || ent[0] != '#') return false;
        const bool hex = ent[1] == 'x';
        std::string_view digits = ent.substr(hex ? 2 : 1);
        if (digits.empty()) return false;
        uint32_t cp = 0;
        for (char c : digits) {
            int d = (c >= '0' && c <= '9')          ? c - '0'
                    : hex && (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : hex && (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                    : -1;
            if (d < 0) return false;
            cp = cp * (hex ? 16 : 10) + uint32_t(d);
            if (cp > 0x10FFFF) return false;
        }
        if (!IsXmlChar(cp)) return false;
    }
    return true;
}

// A pull tokenizer over a byte stream: tags, text, comments. It refuses what is not well-formed
// XML (names, attributes, references, characters, the nesting of elements and the one root), and
// documents with a DTD (no entity definitions are expanded, so nothing in a file can make it
// grow). Each byte is looked at a bounded number of times, however long a text or a tag is.
class XmlPull {
public:
    enum Kind { kStart, kEnd, kText, kCData, kOther, kEof, kError };

    explicit XmlPull(const std::function<int64_t(char*, size_t)>& read)
        : m_read(read), m_maxToken(CurrentLimits().token) {}

    Kind Next() {
        if (m_failed) return kError;
        Kind k = Scan();
        if (k == kError) m_failed = true;
        return k;
    }

    std::string_view Raw() const { return m_raw; }
    std::string_view QName() const { return m_name; }
    std::string_view Local() const { return LocalName(m_name); }
    bool SelfClosing() const { return m_self; }
    // CDATA content.
    std::string_view CData() const { return m_raw.substr(9, m_raw.size() - 12); }

    struct Attr {
        std::string_view name, value;  // value raw (entities not decoded)
        char quote = '"';
    };
    const std::vector<Attr>& Attrs() const { return m_attrs; }
    // The raw value of the attribute whose local name is `local`; empty view when absent.
    bool Get(std::string_view local, std::string_view& value) const {
        for (const Attr& a : m_attrs)
            if (LocalName(a.name) == local && a.name.find("xmlns") != 0) {
                value = a.value;
                return true;
            }
        return false;
    }
    bool Failed() const { return m_failed; }
    // The error was a text, tag or comment beyond the limit.
    bool TooLong() const { return m_tooLong; }

private:
    Kind Scan() {
        for (;;) {
            // One text, tag or comment longer than the limit would hold the buffer: refused.
            if (m_scan > m_maxToken) {
                m_tooLong = true;
                return kError;
            }
            if (m_pos >= m_buf.size() && !Fill()) return m_readFailed ? kError : Finish();
            if (m_atStart) {
                // A byte-order mark may open the document.
                if (m_buf.size() - m_pos < 3 && !m_eof) {
                    Fill();
                    continue;
                }
                m_atStart = false;
                if (m_buf.compare(m_pos, 3, "\xEF\xBB\xBF") == 0) m_pos += 3;
                continue;
            }
            if (m_buf[m_pos] != '<') {
                size_t lt = m_buf.find('<', m_pos + m_scan);
                if (lt == std::string::npos) {
                    if (!m_eof) {
                        m_scan = m_buf.size() - m_pos;
                        Fill();
                        continue;
                    }
                    lt = m_buf.size();
                }
                if (!Take(lt)) return kError;
                return Text();
            }
            size_t end = TagEnd();
            if (end == std::string::npos) {
                if (m_bad) return kError;
                if (m_eof) return kError;
                m_scan = m_buf.size() - m_pos;
                Fill();
                continue;
            }
            if (!Take(end)) return kError;
            return Classify();
        }
    }

    bool Take(size_t end) {
        m_raw = std::string_view(m_buf).substr(m_pos, end - m_pos);
        m_pos = end;
        m_scan = 0;
        m_quote = 0;
        if (m_raw.size() > m_maxToken) m_tooLong = true;
        return !m_tooLong;
    }

    Kind Finish() {
        if (!m_open.empty() || !m_rootSeen) return kError;
        return kEof;
    }

    Kind Text() {
        if (!ValidChars(m_raw)) return kError;
        if (m_open.empty()) {
            // Outside the root element only white space may stand.
            for (char c : m_raw)
                if (!IsSpace(c)) return kError;
            return kText;
        }
        if (!ValidReferences(m_raw) || m_raw.find("]]>") != std::string_view::npos) return kError;
        return kText;
    }

    bool Fill() {
        if (m_eof) return false;
        if (m_pos > 0 && m_pos >= m_buf.size() / 2) {
            m_buf.erase(0, m_pos);
            m_pos = 0;
        }
        size_t old = m_buf.size();
        m_buf.resize(old + kReadChunk);
        int64_t n = m_read(m_buf.data() + old, kReadChunk);
        if (n < 0) {
            m_readFailed = true;
            m_eof = true;
            m_buf.resize(old);
            return false;
        }
        m_buf.resize(old + size_t(n));
        if (n == 0) m_eof = true;
        return n > 0;
    }

    // One past the end of the markup that starts at m_pos, or npos when the buffer ends first;
    // the part of the buffer already looked at (m_scan) is not looked at again.
    size_t TagEnd() {
        std::string_view b(m_buf);
        const size_t p = m_pos;
        auto closing = [&](size_t open, std::string_view close) {
            size_t from = p + std::max(open, m_scan >= close.size() ? m_scan - (close.size() - 1) : 0);
            size_t e = b.find(close, from);
            return e == std::string_view::npos ? e : e + close.size();
        };
        if (b.size() - p < 9 && !m_eof && (b.compare(p, 2, "<!") == 0 || b.size() - p < 2))
            return std::string_view::npos;  // may be a comment or CDATA, not known yet
        if (b.compare(p, 4, "<!--") == 0) return closing(4, "-->");
        if (b.compare(p, 9, "<![CDATA[") == 0) return closing(9, "]]>");
        if (b.compare(p, 2, "<!") == 0) {
            m_bad = true;  // DOCTYPE and its entity definitions are not accepted
            return std::string_view::npos;
        }
        if (b.compare(p, 2, "<?") == 0) return closing(2, "?>");
        for (size_t i = p + std::max<size_t>(1, m_scan); i < b.size(); ++i) {
            char c = b[i];
            if (m_quote) {
                if (c == m_quote) m_quote = 0;
            } else if (c == '"' || c == '\'') {
                m_quote = c;
            } else if (c == '>') {
                return i + 1;
            } else if (c == '<') {
                m_bad = true;
                return std::string_view::npos;
            }
        }
        return std::string_view::npos;
    }

    Kind Classify() {
        std::string_view r = m_raw;
        m_attrs.clear();
        m_name = {};
        m_self = false;
        if (!ValidChars(r)) return kError;
        if (r.substr(0, 4) == "<!--") {
            // "--" may not stand inside a comment.
            return r.size() >= 7 && r.substr(4, r.size() - 7).find("--") == std::string_view::npos &&
                           r[r.size() - 4] != '-'
                       ? kOther
                       : kError;
        }
        if (r.substr(0, 2) == "<?") {
            size_t i = 2;
            if (i >= r.size() || !IsXmlNameStart((unsigned char)r[i])) return kError;
            return kOther;
        }
        if (r.substr(0, 9) == "<![CDATA[") return m_open.empty() ? kError : kCData;
        const bool end = r.size() > 1 && r[1] == '/';
        size_t i = end ? 2 : 1;
        const size_t s = i;
        if (i >= r.size() || !IsXmlNameStart((unsigned char)r[i])) return kError;
        while (i < r.size() && IsXmlNameChar((unsigned char)r[i])) ++i;
        m_name = r.substr(s, i - s);
        if (end) {
            while (i < r.size() && IsSpace(r[i])) ++i;
            if (i != r.size() - 1 || m_open.empty() || m_open.back() != m_name) return kError;
            m_open.pop_back();
            return kEnd;
        }
        if (!ParseAttrs(i)) return kError;
        if (m_open.empty() && m_rootSeen) return kError;  // a second root
        m_rootSeen = true;
        if (!m_self) {
            if (m_open.size() >= kMaxDepth) return kError;
            m_open.emplace_back(m_name);
        }
        return kStart;
    }

    bool ParseAttrs(size_t i) {
        std::string_view r = m_raw;
        const size_t last = r.size() - 1;  // the closing '>'
        for (;;) {
            const size_t before = i;
            while (i < last && IsSpace(r[i])) ++i;
            if (i == last) break;
            if (r[i] == '/' && i + 1 == last) {
                m_self = true;
                break;
            }
            if (i == before || !IsXmlNameStart((unsigned char)r[i])) return false;
            size_t ns = i;
            while (i < last && IsXmlNameChar((unsigned char)r[i])) ++i;
            std::string_view name = r.substr(ns, i - ns);
            while (i < last && IsSpace(r[i])) ++i;
            if (i >= last || r[i] != '=') return false;
            ++i;
            while (i < last && IsSpace(r[i])) ++i;
            if (i >= last || (r[i] != '"' && r[i] != '\'')) return false;
            const char q = r[i++];
            const size_t vs = i;
            while (i < last && r[i] != q) ++i;
            if (i >= last) return false;
            std::string_view value = r.substr(vs, i - vs);
            if (value.find('<') != std::string_view::npos || !ValidReferences(value)) return false;
            m_attrs.push_back({name, value, q});
            ++i;
        }
        // No attribute twice.
        if (m_attrs.size() <= 8) {
            for (size_t a = 0; a < m_attrs.size(); ++a)
                for (size_t b = a + 1; b < m_attrs.size(); ++b)
                    if (m_attrs[a].name == m_attrs[b].name) return false;
        } else {
            std::vector<std::string_view> names;
            for (const Attr& a : m_attrs) names.push_back(a.name);
            std::sort(names.begin(), names.end());
            if (std::adjacent_find(names.begin(), names.end()) != names.end()) return false;
        }
        return true;
    }

    const std::function<int64_t(char*, size_t)>& m_read;
    const uint64_t m_maxToken;
    std::string m_buf;
    size_t m_pos = 0;
    size_t m_scan = 0;  // bytes after m_pos already looked at for the token being read
    char m_quote = 0;   // the quote open at m_pos + m_scan inside a tag
    bool m_eof = false;
    bool m_readFailed = false;
    bool m_failed = false;
    bool m_bad = false;
    bool m_tooLong = false;
    bool m_atStart = true;
    bool m_rootSeen = false;
    std::vector<std::string> m_open;  // names of the elements open, outermost first
    std::string_view m_raw, m_name;
    bool m_self = false;
    std::vector<Attr> m_attrs;
};

QString TooLongText() {
    return QStringLiteral("XML 中有超过 %1 的文字或标记，无法读取").arg(SizeText(CurrentLimits().token));
}

// An attribute as read, put back into a tag (its value keeps its references).
void AppendAttr(std::string& out, const XmlPull::Attr& a) {
    out.append(" ").append(a.name).append("=\"");
    if (a.quote == '"') {
        out.append(a.value);
    } else {
        for (char c : a.value) c == '"' ? out.append("&quot;") : out.append(1, c);
    }
    out.append("\"");
}

bool Decoded(std::string_view raw, std::string& out) {
    if (raw.find('&') == std::string_view::npos && raw.find("_x") == std::string_view::npos) {
        out.assign(raw);
        return true;
    }
    return DecodeEntities(raw, out);
}

bool AttrInt(XmlPull& x, std::string_view name, int64_t& v) {
    std::string_view s;
    return x.Get(name, s) && ParseInt(s, v);
}

// The column of a cell name's letters ("AB12" -> 28), and its row in `row`; 0 when malformed.
int SplitRef(std::string_view ref, int64_t& row) {
    size_t i = 0;
    int col = 0;
    while (i < ref.size() && ref[i] == '$') ++i;
    while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
        col = col * 26 + ((ref[i] & 0x1F));
        if (col > kMaxCols) return 0;
        ++i;
    }
    if (i < ref.size() && ref[i] == '$') ++i;
    row = 0;
    if (i >= ref.size()) return col;  // a column without row: the row comes from <row>
    if (!ParseInt(ref.substr(i), row)) return 0;
    return col;
}

// The attribute's value in a raw attribute text (' t="shared" ref="B2:B9" si="0"').
std::string RawAttr(const std::string& attrs, const char* name) {
    const std::string key = std::string(" ") + name + "=\"";
    size_t a = attrs.find(key);
    if (a == std::string::npos) return {};
    a += key.size();
    size_t e = attrs.find('"', a);
    return e == std::string::npos ? std::string() : attrs.substr(a, e - a);
}

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           (unsigned char)c >= 0x80;
}

}  // namespace

// The formula of a cell `dr` rows and `dc` columns away from the one it was written for: relative
// references move, those anchored with "$" stay; texts in quotes and function names are left.
std::string TranslateFormula(const std::string& f, int dr, int dc) {
    std::string out;
    out.reserve(f.size() + 8);
    size_t i = 0;
    const size_t n = f.size();
    while (i < n) {
        char c = f[i];
        if (c == '"' || c == '\'') {
            // A text or a quoted sheet name, with its doubled quotes.
            size_t j = i + 1;
            while (j < n) {
                if (f[j] == c) {
                    if (j + 1 < n && f[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.append(f, i, std::min(n, j + 1) - i);
            i = j + 1;
            continue;
        }
        if (i > 0 && IsNameChar(f[i - 1])) {
            out.push_back(c);
            ++i;
            continue;
        }
        // Try a reference: [$]letters[$]digits, or a whole column [$]letters when a ':' joins two.
        size_t j = i;
        bool colAbs = false, rowAbs = false;
        if (j < n && f[j] == '$') colAbs = true, ++j;
        size_t ls = j;
        while (j < n && ((f[j] >= 'A' && f[j] <= 'Z') || (f[j] >= 'a' && f[j] <= 'z'))) ++j;
        size_t letters = j - ls;
        if (j < n && f[j] == '$') rowAbs = true, ++j;
        size_t ds = j;
        while (j < n && f[j] >= '0' && f[j] <= '9') ++j;
        size_t digits = j - ds;
        bool ends = j >= n || !(IsNameChar(f[j]) || f[j] == '(');
        if (letters >= 1 && letters <= 3 && digits >= 1 && ends) {
            int col = 0;
            for (size_t k = ls; k < ls + letters; ++k) col = col * 26 + ((f[k] & 0x1F));
            long row = std::strtol(f.c_str() + ds, nullptr, 10);
            if (col <= kMaxCols && row >= 1 && row <= kMaxRows) {
                if (!colAbs) col += dc;
                if (!rowAbs) row += dr;
                if (col < 1 || row < 1 || col > kMaxCols || row > kMaxRows) {
                    out += "#REF!";
                } else {
                    if (colAbs) out.push_back('$');
                    out += Utf8(ColumnName(col));
                    if (rowAbs) out.push_back('$');
                    out += std::to_string(row);
                }
                i = j;
                continue;
            }
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

namespace {

// Shared formulas (one written out, the others pointing at it) become formulas of their own
// cells, so that changing or emptying any cell of the group cannot leave the others without
// their formula.
void ExpandSharedFormulas(SheetData& s) {
    struct Master {
        int row, col;
        std::string text;
    };
    std::map<std::string, Master> masters;
    for (const RowData& r : s.rows)
        for (const CellData& c : r.cells)
            if (c.type == kFormula) {
                const FormulaData& f = s.formulas[c.v.idx];
                if (RawAttr(f.attrs, "t") == "shared" && !f.text.empty())
                    masters.emplace(RawAttr(f.attrs, "si"), Master{r.r, int(c.col), f.text});
            }
    for (const RowData& r : s.rows)
        for (const CellData& c : r.cells) {
            if (c.type != kFormula) continue;
            FormulaData& f = s.formulas[c.v.idx];
            if (RawAttr(f.attrs, "t") != "shared") continue;
            auto m = masters.find(RawAttr(f.attrs, "si"));
            if (f.text.empty() && m != masters.end())
                f.text = TranslateFormula(m->second.text, r.r - m->second.row, int(c.col) - m->second.col);
            f.attrs.clear();
        }
}

// Rows ascending, each row once, its cells ascending and each cell once, as the storage keeps
// them. Of a row or cell the file gave twice, the later one holds.
void SortLoadedRows(SheetData& s) {
    auto byRow = [](const RowData& a, const RowData& b) { return a.r < b.r; };
    auto byCol = [](const CellData& a, const CellData& b) { return a.col < b.col; };
    bool rowsInOrder = true;
    for (size_t i = 1; i < s.rows.size() && rowsInOrder; ++i) rowsInOrder = s.rows[i - 1].r < s.rows[i].r;
    if (!rowsInOrder) {
        std::stable_sort(s.rows.begin(), s.rows.end(), byRow);
        size_t to = 0;
        for (size_t i = 1; i < s.rows.size(); ++i) {
            RowData& a = s.rows[to];
            RowData& b = s.rows[i];
            if (b.r != a.r) {
                if (++to != i) s.rows[to] = std::move(b);
                continue;
            }
            if (b.ht != 0) a.ht = b.ht;
            if (b.flags & kRowCustomFormat) a.style = b.style;
            a.flags |= b.flags;
            if (b.extra) a.extra = b.extra;
            a.cells.insert(a.cells.end(), b.cells.begin(), b.cells.end());
        }
        if (!s.rows.empty()) s.rows.resize(to + 1);
    }
    for (RowData& r : s.rows) {
        bool inOrder = true;
        for (size_t i = 1; i < r.cells.size() && inOrder; ++i) inOrder = r.cells[i - 1].col < r.cells[i].col;
        if (inOrder) continue;
        std::stable_sort(r.cells.begin(), r.cells.end(), byCol);
        size_t to = 0;
        for (size_t i = 1; i < r.cells.size(); ++i) {
            if (r.cells[i].col != r.cells[to].col) ++to;
            r.cells[to] = r.cells[i];
        }
        r.cells.resize(to + 1);
    }
    s.lastRow = 0;
}

}  // namespace

// ---------------------------------------------------------------- reading

bool WellFormed(std::string_view text) {
    size_t at = 0;
    std::function<int64_t(char*, size_t)> read = [&](char* buf, size_t len) -> int64_t {
        size_t n = std::min(len, text.size() - at);
        std::memcpy(buf, text.data() + at, n);
        at += n;
        return int64_t(n);
    };
    XmlPull x(read);
    for (;;) {
        XmlPull::Kind k = x.Next();
        if (k == XmlPull::kEof) return true;
        if (k == XmlPull::kError) return false;
    }
}

bool ReadSheetXml(SheetData& s, const std::function<int64_t(char*, size_t)>& read, QString& error) {
    XmlPull x(read);
    enum { kPrefix, kData, kSuffix } state = kPrefix;
    std::string prefixXml, suffixXml, dataName;
    s.rows.clear();
    s.formulas.clear();
    s.inlines.clear();
    s.rowExtras.clear();

    int64_t curRow = 0;
    RowData* row = nullptr;
    // cell being read
    bool inCell = false;
    int64_t cellCol = 0, lastCol = 0;
    uint32_t cellStyle = 0;
    std::string cellType, vText, fText, fAttrs, isText;
    bool hasV = false, hasF = false, inV = false, inF = false, inIs = false, inT = false;
    int inRph = 0;
    std::string text;

    auto fail = [&](const char* why) {
        error = QString::fromUtf8(why);
        return false;
    };

    // Rows and cells are taken in the file's order and put in order once at the end, so that a
    // file in any order loads in O(n log n).
    LoadBudget& budget = s.book->budget;
    bool overBudget = false;
    auto hold = [&](uint64_t bytes) {
        if (!budget.Hold(bytes)) overBudget = true;
        return !overBudget;
    };
    auto loadRow = [&](int64_t r) {
        if (s.rows.empty() || s.rows.back().r != r) {
            s.rows.emplace_back();
            s.rows.back().r = int32_t(r);
            hold(sizeof(RowData));
        }
        return &s.rows.back();
    };

    auto finishCell = [&]() -> bool {
        CellData c;
        c.col = uint16_t(cellCol);
        c.style = cellStyle;
        const std::string& t = cellType;
        uint8_t valueType = kEmpty;
        double num = 0;
        std::string str;
        if (t == "s") {
            if (hasV) {
                int64_t i;
                if (!ParseInt(vText, i) || i < 0 || i >= int64_t(s.book->strings.Size()))
                    return fail("单元格引用了不存在的共享字符串");
                valueType = kString;
                num = double(i);
            }
        } else if (t == "inlineStr") {
            valueType = kInline;
            str = isText;
        } else if (t == "str") {
            if (hasV) {
                valueType = kInline;
                str = vText;
            }
        } else if (t == "b") {
            if (hasV) {
                valueType = kBool;
                num = (vText == "1" || vText == "true") ? 1 : 0;
            }
        } else if (t == "e") {
            if (hasV) {
                valueType = kError;
                str = vText;
            }
        } else if (t == "d") {
            if (hasV) {
                valueType = kInline;
                str = vText;
            }
        } else if (hasV && !vText.empty()) {
            if (!ParseDouble(vText, num)) return fail("单元格中的数值无法读取");
            valueType = kNumber;
        }
        if (hasF) {
            FormulaData f;
            f.text = fText;
            f.attrs = fAttrs;
            f.cachedType = valueType == kInline ? uint8_t(kString) : valueType;
            f.num = num;
            f.str = valueType == kString ? std::string(s.book->strings.Text(uint32_t(num))) : str;
            if (valueType == kString) f.cachedType = kString;
            c.type = kFormula;
            c.v.idx = uint32_t(s.formulas.size());
            hold(sizeof(FormulaData) + f.text.size() + f.attrs.size() + f.str.size());
            s.formulas.push_back(std::move(f));
        } else {
            c.type = valueType;
            switch (valueType) {
            case kNumber: c.v.num = num; break;
            case kBool: c.v.num = num; break;
            case kString: c.v.idx = uint32_t(num); break;
            case kError: c.v.idx = ErrorIndex(str); break;
            case kInline:
                c.v.idx = uint32_t(s.inlines.size());
                hold(sizeof(std::string) + str.size());
                s.inlines.push_back(std::move(str));
                break;
            default: break;
            }
        }
        if (c.type == kEmpty && c.style == 0) return true;
        if (!row) row = loadRow(curRow);
        row->cells.push_back(c);
        if (!hold(sizeof(CellData))) {
            error = budget.Error();
            return false;
        }
        return true;
    };

    for (;;) {
        if (overBudget) {
            error = budget.Error();
            return false;
        }
        XmlPull::Kind k = x.Next();
        if (k == XmlPull::kEof) break;
        if (k == XmlPull::kError) {
            error = x.TooLong() ? TooLongText() : QStringLiteral("工作表的内容不是有效的 XML");
            return false;
        }
        if (state != kData) {
            if (state == kPrefix && k == XmlPull::kStart && x.Local() == "sheetData") {
                dataName = std::string(x.QName());
                state = x.SelfClosing() ? kSuffix : kData;
                continue;
            }
            (state == kPrefix ? prefixXml : suffixXml).append(x.Raw());
            // The rest of the worksheet is held as text, then as a parsed document.
            hold(5 * uint64_t(x.Raw().size()));
            continue;
        }
        // inside sheetData
        if (k == XmlPull::kText || k == XmlPull::kCData) {
            std::string_view raw = k == XmlPull::kCData ? x.CData() : x.Raw();
            if (inV || inF || (inT && inIs && inRph == 0)) {
                if (k == XmlPull::kCData) text.assign(raw);
                else if (!Decoded(raw, text)) return fail("工作表中有无法读取的字符");
                if (inV) vText += text;
                else if (inF) fText += text;
                else isText += text;
            }
            continue;
        }
        if (k == XmlPull::kOther) continue;
        std::string_view l = x.Local();
        if (k == XmlPull::kStart) {
            if (l == "row" && !inCell) {
                int64_t r = curRow + 1;
                AttrInt(x, "r", r);
                if (r < 1 || r > kMaxRows) return fail("工作表的行号超出范围");
                curRow = r;
                lastCol = 0;
                row = loadRow(r);
                std::string extra;
                for (const XmlPull::Attr& a : x.Attrs()) {
                    std::string_view n = a.name;
                    if (n == "r" || n == "spans") continue;
                    if (n == "ht") {
                        double h;
                        if (ParseDouble(a.value, h)) row->ht = h;
                    } else if (n == "customHeight") {
                        if (a.value == "1" || a.value == "true") row->flags |= kRowCustomHeight;
                    } else if (n == "hidden") {
                        if (a.value == "1" || a.value == "true") row->flags |= kRowHidden;
                    } else if (n == "customFormat") {
                        if (a.value == "1" || a.value == "true") row->flags |= kRowCustomFormat;
                    } else if (n == "s") {
                        int64_t st;
                        if (ParseInt(a.value, st) && st >= 0) row->style = uint32_t(st);
                    } else {
                        AppendAttr(extra, a);
                    }
                }
                if (!extra.empty()) {
                    if (!hold(sizeof(std::string) + extra.size())) {
                        error = budget.Error();
                        return false;
                    }
                    s.rowExtras.push_back(std::move(extra));
                    row->extra = uint32_t(s.rowExtras.size());
                }
                if (!(row->flags & kRowCustomFormat)) row->style = 0;
                if (x.SelfClosing()) row = nullptr;
                continue;
            }
            if (l == "c") {
                if (curRow == 0) return fail("工作表中的单元格不在任何行内");
                std::string_view ref;
                int64_t rr = curRow;
                int64_t col = lastCol + 1;
                if (x.Get("r", ref)) {
                    col = SplitRef(ref, rr);
                    if (col == 0) return fail("工作表中的单元格地址无法读取");
                    if (rr == 0) rr = curRow;
                }
                if (rr != curRow) {
                    // A cell that names another row than its row element: trust the name.
                    if (rr < 1 || rr > kMaxRows) return fail("工作表的行号超出范围");
                    curRow = rr;
                    row = nullptr;
                }
                if (col < 1 || col > kMaxCols) return fail("工作表的列号超出范围");
                cellCol = col;
                lastCol = col;
                std::string_view v;
                int64_t st = 0;
                cellStyle = (x.Get("s", v) && ParseInt(v, st) && st >= 0) ? uint32_t(st) : 0;
                cellType = x.Get("t", v) ? std::string(v) : std::string();
                vText.clear();
                fText.clear();
                fAttrs.clear();
                isText.clear();
                hasV = hasF = false;
                if (x.SelfClosing()) {
                    if (!finishCell()) return false;
                } else {
                    inCell = true;
                }
                continue;
            }
            if (!inCell) continue;
            if (l == "v") {
                hasV = true;
                inV = !x.SelfClosing();
            } else if (l == "f") {
                hasF = true;
                for (const XmlPull::Attr& a : x.Attrs()) AppendAttr(fAttrs, a);
                inF = !x.SelfClosing();
            } else if (l == "is") {
                inIs = !x.SelfClosing();
            } else if (l == "t" && inIs) {
                inT = !x.SelfClosing();
            } else if (l == "rPh" && inIs) {
                if (!x.SelfClosing()) ++inRph;
            }
            continue;
        }
        // end tags
        if (l == "sheetData") {
            state = kSuffix;
        } else if (l == "c" && inCell) {
            inCell = false;
            if (!finishCell()) return false;
        } else if (l == "row") {
            row = nullptr;
        } else if (l == "v") {
            inV = false;
        } else if (l == "f") {
            inF = false;
        } else if (l == "is") {
            inIs = false;
        } else if (l == "t") {
            inT = false;
        } else if (l == "rPh") {
            if (inRph > 0) --inRph;
        }
    }
    if (x.Failed()) return fail("工作表的内容无法解压");
    if (state == kData) return fail("工作表的内容不完整");
    if (dataName.empty()) {
        // A worksheet without sheetData: put one where it belongs.
        size_t end = prefixXml.rfind("</");
        if (end == std::string::npos) return fail("工作表的内容不完整");
        prefixXml.insert(end, "<sheetData/>");
    } else {
        prefixXml += "<" + dataName + "/>";
    }
    prefixXml += suffixXml;
    SortLoadedRows(s);
    pugi::xml_parse_result pr =
        s.doc.load_buffer(prefixXml.data(), prefixXml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!pr || LocalName(s.doc.document_element().name()) != "worksheet") return fail("工作表的内容不是有效的 XML");
    std::string_view root = s.doc.document_element().name();
    size_t colon = root.find(':');
    s.prefix = colon == std::string_view::npos ? std::string() : std::string(root.substr(0, colon + 1));
    ExpandSharedFormulas(s);
    return true;
}

bool ReadSharedStrings(StringTable& t, LoadBudget& budget, const std::function<int64_t(char*, size_t)>& read,
                       QString& error) {
    XmlPull x(read);
    bool inSi = false, plain = true;
    int children = 0, depth = 0, inRph = 0;
    bool inT = false;
    std::string text, raw, chunk;
    for (;;) {
        XmlPull::Kind k = x.Next();
        if (k == XmlPull::kEof) break;
        if (k == XmlPull::kError) {
            error = x.TooLong() ? TooLongText() : QStringLiteral("共享字符串部分不是有效的 XML");
            return false;
        }
        if (!inSi) {
            if (k == XmlPull::kStart && x.Local() == "sst") {
                // Entries kept as read may use the part's own prefix; keep its declarations.
                std::string q(x.QName());
                std::string tag = "<" + q;
                for (const XmlPull::Attr& a : x.Attrs())
                    if (a.name != "count" && a.name != "uniqueCount") AppendAttr(tag, a);
                tag += ">";
                size_t colon = q.find(':');
                t.SetRoot(tag, colon == std::string::npos ? std::string() : q.substr(0, colon + 1));
                continue;
            }
            if (k == XmlPull::kStart && x.Local() == "si") {
                if (x.SelfClosing()) {
                    if (!budget.Hold(StringTable::Cost(0, 0))) {
                        error = budget.Error();
                        return false;
                    }
                    t.AddLoaded({}, {});
                    continue;
                }
                inSi = true;
                plain = true;
                children = depth = inRph = 0;
                inT = false;
                text.clear();
                raw.clear();
            }
            continue;
        }
        if (k == XmlPull::kEnd && x.Local() == "si" && depth == 0) {
            inSi = false;
            std::string_view kept = (plain && children <= 1) ? std::string_view() : std::string_view(raw);
            if (!budget.Hold(StringTable::Cost(text.size(), kept.size()))) {
                error = budget.Error();
                return false;
            }
            t.AddLoaded(text, kept);
            continue;
        }
        raw.append(x.Raw());
        if (k == XmlPull::kStart) {
            if (depth == 0) {
                ++children;
                if (x.Local() != "t") plain = false;
            }
            if (x.Local() == "rPh" && !x.SelfClosing()) ++inRph;
            if (x.Local() == "t" && !x.SelfClosing()) inT = true;
            if (!x.SelfClosing()) ++depth;
        } else if (k == XmlPull::kEnd) {
            if (x.Local() == "rPh" && inRph > 0) --inRph;
            if (x.Local() == "t") inT = false;
            if (depth > 0) --depth;
        } else if ((k == XmlPull::kText || k == XmlPull::kCData) && inT && inRph == 0) {
            if (k == XmlPull::kCData) text.append(x.CData());
            else if (!Decoded(x.Raw(), chunk)) {
                error = QStringLiteral("共享字符串中有无法读取的字符");
                return false;
            } else {
                text.append(chunk);
            }
        }
    }
    if (inSi || x.Failed()) {
        error = QStringLiteral("共享字符串部分不完整");
        return false;
    }
    t.MarkLoaded();
    return true;
}

// ---------------------------------------------------------------- writing

std::string XmlText(const pugi::xml_node& root) {
    struct Writer : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
    } w;
    w.out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    root.print(w, "", pugi::format_raw);
    // pugixml writes a control character as a character reference ("&#1;"), which XML 1.0 does
    // not allow, and U+FFFE/U+FFFF as they are: such characters (in a sheet name, a font name, a
    // number format a caller gave) are left out, so that every reader opens the part.
    std::string& t = w.out;
    size_t to = 0;
    for (size_t i = 0; i < t.size();) {
        if (t[i] == '&' && i + 1 < t.size() && t[i + 1] == '#') {
            size_t j = i + 2;
            int v = 0;
            while (j < t.size() && j < i + 5 && t[j] >= '0' && t[j] <= '9') v = v * 10 + (t[j++] - '0');
            if (j < t.size() && t[j] == ';' && j > i + 2 && v < 0x20 && v != 0x9 && v != 0xA && v != 0xD) {
                i = j + 1;
                continue;
            }
        } else if ((unsigned char)t[i] == 0xEF && i + 2 < t.size() && (unsigned char)t[i + 1] == 0xBF &&
                   ((unsigned char)t[i + 2] & 0xFE) == 0xBE) {
            i += 3;
            continue;
        }
        t[to++] = t[i++];
    }
    t.resize(to);
    return w.out;
}

namespace {

void AppendColumn(std::string& out, int col) {
    char buf[4];
    int n = 0;
    while (col > 0) {
        buf[n++] = char('A' + (col - 1) % 26);
        col = (col - 1) / 26;
    }
    while (n > 0) out.push_back(buf[--n]);
}

void AppendUInt(std::string& out, uint64_t v) {
    char buf[24];
    int n = 0;
    do {
        buf[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    while (n > 0) out.push_back(buf[--n]);
}

}  // namespace

void WriteSheetXml(SheetData& s, const std::function<bool(const std::string&)>& sink) {
    // The extent of all stored cells goes into <dimension>.
    int r1 = 0, r2 = 0, c1 = 0, c2 = 0;
    for (const RowData& r : s.rows) {
        if (r.cells.empty()) continue;
        if (!r1) r1 = r.r;
        r2 = r.r;
        int a = r.cells.front().col, b = r.cells.back().col;
        if (!c1 || a < c1) c1 = a;
        if (b > c2) c2 = b;
    }
    pugi::xml_node dim = s.Child("dimension", true);
    std::string ref = r1 ? Utf8(Range{r1, c1, r2, c2}.Name()) : std::string("A1");
    if (dim.attribute("ref")) dim.attribute("ref") = ref.c_str();
    else dim.append_attribute("ref") = ref.c_str();

    static const char kMark[] = "@@lg-rows-9d41@@";
    pugi::xml_node data = s.Child("sheetData", true);
    while (data.first_child()) data.remove_child(data.first_child());
    data.append_child(pugi::node_pcdata).set_value(kMark);
    std::string head = XmlText(s.Root());
    data.remove_child(data.first_child());
    size_t at = head.find(kMark);
    std::string tail = head.substr(at + sizeof(kMark) - 1);
    head.resize(at);
    if (!sink(head)) return;

    const std::string& p = s.prefix;
    const std::string rowOpen = "<" + p + "row r=\"", rowClose = "</" + p + "row>";
    const std::string cOpen = "<" + p + "c r=\"", cClose = "</" + p + "c>";
    const std::string vOpen = "<" + p + "v>", vClose = "</" + p + "v>";
    const std::string fOpen = "<" + p + "f", fClose = "</" + p + "f>";
    const std::string isOpen = "<" + p + "is><" + p + "t xml:space=\"preserve\">",
                      isClose = "</" + p + "t></" + p + "is>";
    std::string out;
    out.reserve(1 << 17);
    std::string rowNum;
    for (const RowData& r : s.rows) {
        if (r.cells.empty() && !r.HasAttributes()) continue;
        rowNum.clear();
        AppendUInt(rowNum, uint64_t(r.r));
        out += rowOpen;
        out += rowNum;
        out += '"';
        if (r.flags & kRowCustomFormat) {
            out += " s=\"";
            AppendUInt(out, r.style);
            out += "\" customFormat=\"1\"";
        }
        if (r.flags & kRowCustomHeight) {
            out += " ht=\"";
            AppendNumber(out, r.ht);
            out += "\" customHeight=\"1\"";
        }
        if (r.flags & kRowHidden) out += " hidden=\"1\"";
        if (r.extra) out += s.rowExtras[r.extra - 1];
        if (r.cells.empty()) {
            out += "/>";
        } else {
            out += '>';
            for (const CellData& c : r.cells) {
                if (c.type == kEmpty && c.style == 0) continue;
                out += cOpen;
                AppendColumn(out, c.col);
                out += rowNum;
                out += '"';
                if (c.style) {
                    out += " s=\"";
                    AppendUInt(out, c.style);
                    out += '"';
                }
                switch (c.type) {
                case kEmpty: out += "/>"; continue;
                case kNumber:
                    out += '>';
                    out += vOpen;
                    AppendNumber(out, c.v.num);
                    out += vClose;
                    break;
                case kString:
                    out += " t=\"s\">";
                    out += vOpen;
                    AppendUInt(out, c.v.idx);
                    out += vClose;
                    break;
                case kInline:
                    out += " t=\"inlineStr\">";
                    out += isOpen;
                    AppendEscaped(out, s.inlines[c.v.idx]);
                    out += isClose;
                    break;
                case kBool:
                    out += " t=\"b\">";
                    out += vOpen;
                    out += c.v.num != 0 ? '1' : '0';
                    out += vClose;
                    break;
                case kError:
                    out += " t=\"e\">";
                    out += vOpen;
                    AppendEscaped(out, kErrorCodes[c.v.idx < uint32_t(kErrorCodeCount) ? c.v.idx : 2]);
                    out += vClose;
                    break;
                case kFormula: {
                    const FormulaData& f = s.formulas[c.v.idx];
                    if (f.cachedType == kString) out += " t=\"str\"";
                    else if (f.cachedType == kBool) out += " t=\"b\"";
                    else if (f.cachedType == kError) out += " t=\"e\"";
                    out += '>';
                    out += fOpen;
                    out += f.attrs;
                    if (f.text.empty()) {
                        out += "/>";
                    } else {
                        out += '>';
                        AppendEscaped(out, f.text);
                        out += fClose;
                    }
                    if (f.cachedType == kNumber || f.cachedType == kBool) {
                        out += vOpen;
                        AppendNumber(out, f.num);
                        out += vClose;
                    } else if (f.cachedType == kString || f.cachedType == kError) {
                        out += vOpen;
                        AppendEscaped(out, f.str);
                        out += vClose;
                    }
                    break;
                }
                }
                out += cClose;
            }
            out += rowClose;
        }
        if (out.size() >= (1 << 16)) {
            if (!sink(out)) return;
            out.clear();
        }
    }
    out += tail;
    sink(out);
}

std::string SharedStringsXml(const StringTable& t) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const std::string& p = t.Prefix();
    if (t.RootTag().empty()) {
        out += "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    } else {
        out += t.RootTag();
    }
    // uniqueCount goes in front of the first entry's closing bracket of the root tag.
    out.insert(out.size() - 1, " uniqueCount=\"" + std::to_string(t.Size()) + "\"");
    const std::string siOpen = "<" + p + "si>", siClose = "</" + p + "si>";
    const std::string tOpen = "<" + p + "t>", tOpenSp = "<" + p + "t xml:space=\"preserve\">", tClose = "</" + p + "t>";
    for (uint32_t i = 0; i < t.Size(); ++i) {
        std::string_view raw = t.Raw(i);
        out += siOpen;
        if (!raw.empty()) {
            out += raw;
        } else {
            std::string_view text = t.Text(i);
            bool keepSpace = !text.empty() &&
                             (text.front() == ' ' || text.back() == ' ' || text.find('\n') != std::string_view::npos ||
                              text.front() == '\t' || text.back() == '\t');
            out += keepSpace ? tOpenSp : tOpen;
            AppendEscaped(out, text);
            out += tClose;
        }
        out += siClose;
    }
    out += "</" + p + "sst>";
    return out;
}

}  // namespace plat::sheet
