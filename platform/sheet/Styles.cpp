// The style part of a workbook: fonts, fills, borders, number formats and the cell formats that
// combine them. Entries already in a loaded file keep their index, so sheets that are copied
// unchanged still point at the same looks; new looks are appended.
#include <sstream>

#include "platform/sheet/SheetData.h"

namespace plat::sheet {

namespace {

struct BuiltinFormat {
    uint32_t id;
    const char* code;
};
const BuiltinFormat kBuiltinFormats[] = {
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?\?/?\?"},
    {14, "mm-dd-yy"},
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "m/d/yy h:mm"},
    {37, "#,##0 ;(#,##0)"},
    {38, "#,##0 ;[Red](#,##0)"},
    {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mmss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
};

const uint32_t kPalette[64] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000, 0xFFFFFF, 0xFF0000,
    0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080,
    0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080,
    0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99,
    0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699,
    0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

const char* const kLineNames[] = {nullptr, "thin", "medium", "thick", "dashed", "dotted", "double", "hair"};
const char* const kHNames[] = {nullptr, "left",    "center",           "right",
                               "fill",  "justify", "centerContinuous", "distributed"};
const char* const kVNames[] = {nullptr, "top", "center", "justify", "distributed"};

const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

LineStyle LineOf(std::string_view s) {
    for (int i = 1; i < 8; ++i)
        if (s == kLineNames[i]) return LineStyle(i);
    if (s.empty() || s == "none") return LineStyle::None;
    // mediumDashed, dashDot and the others read as the nearest plain line.
    if (s.find("medium") != std::string_view::npos) return LineStyle::Medium;
    if (s.find("ash") != std::string_view::npos) return LineStyle::Dashed;
    return LineStyle::Thin;
}

std::string Hex(Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "FF%06X", unsigned(c.rgb & 0xFFFFFF));
    return buf;
}

std::string ColorKey(const std::optional<Color>& c) {
    if (!c) return "-";
    return std::to_string(c->rgb);
}

pugi::xml_node ChildByLocal(pugi::xml_node n, std::string_view local) {
    for (pugi::xml_node c : n.children())
        if (LocalName(c.name()) == local) return c;
    return {};
}

}  // namespace

std::optional<Color> StyleTable::ReadColor(pugi::xml_node c) const {
    if (!c) return std::nullopt;
    if (pugi::xml_attribute rgb = c.attribute("rgb")) {
        std::string_view v = rgb.value();
        if (v.size() == 8) v.remove_prefix(2);
        uint32_t x = 0;
        for (char ch : v) {
            int d = (ch >= '0' && ch <= '9')   ? ch - '0'
                    : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                    : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                               : -1;
            if (d < 0) return std::nullopt;
            x = x * 16 + uint32_t(d);
        }
        return Color{x & 0xFFFFFF};
    }
    if (pugi::xml_attribute ix = c.attribute("indexed")) {
        int i = ix.as_int(-1);
        if (i >= 0 && i < 64) return Color{kPalette[i]};
        return std::nullopt;  // system colours: automatic
    }
    if (pugi::xml_attribute th = c.attribute("theme")) {
        int i = th.as_int(-1);
        // The first four theme slots are stored dark 1, light 1, dark 2, light 2 but numbered
        // light 1, dark 1, light 2, dark 2.
        static const int kSwap[4] = {1, 0, 3, 2};
        if (i >= 0 && i < 4) i = kSwap[i];
        if (i >= 0 && size_t(i) < m_theme.size()) return m_theme[size_t(i)];
        return std::nullopt;
    }
    return std::nullopt;
}

void StyleTable::InitNew() {
    static const char* kNew =
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"宋体\"/><family val=\"3\"/><charset "
        "val=\"134\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
        "patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "<dxfs count=\"0\"/><tableStyles count=\"0\"/>"
        "</styleSheet>";
    m_doc.load_string(kNew);
    m_prefix.clear();
    m_changed = true;
    m_keyed = false;
    m_byKey.clear();
    Reindex();
}

bool StyleTable::Load(std::string_view xml, QString& error) {
    if (!WellFormed(xml)) {
        error = QStringLiteral("样式部分不是有效的 XML");
        return false;
    }
    pugi::xml_parse_result r = m_doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r || LocalName(m_doc.document_element().name()) != "styleSheet") {
        error = QStringLiteral("样式部分无法读取");
        return false;
    }
    std::string_view root = m_doc.document_element().name();
    size_t colon = root.find(':');
    m_prefix = colon == std::string_view::npos ? std::string() : std::string(root.substr(0, colon + 1));
    m_changed = false;
    m_keyed = false;
    m_byKey.clear();
    Reindex();
    // A style part without the pieces every cell format needs is completed, so new looks can be
    // added; the file is rewritten only when one is.
    if (m_fonts.empty() || m_fills.size() < 2 || m_borders.empty() || m_xfs.empty()) {
        error = QStringLiteral("样式部分不完整");
        return false;
    }
    return true;
}

pugi::xml_node StyleTable::Child(const char* local, bool create) {
    pugi::xml_node root = m_doc.document_element();
    pugi::xml_node n = ChildByLocal(root, local);
    if (n || !create) return n;
    static const char* kOrder[] = {"numFmts",    "fonts", "fills",       "borders", "cellStyleXfs", "cellXfs",
                                   "cellStyles", "dxfs",  "tableStyles", "colors",  "extLst"};
    int want = 0;
    for (int i = 0; i < 11; ++i)
        if (std::string_view(kOrder[i]) == local) want = i;
    for (pugi::xml_node c : root.children()) {
        int at = 11;
        for (int i = 0; i < 11; ++i)
            if (LocalName(c.name()) == kOrder[i]) at = i;
        if (at > want) return root.insert_child_before(Name(local).c_str(), c);
    }
    return root.append_child(Name(local).c_str());
}

void StyleTable::Reindex() {
    m_xfs.clear();
    m_fonts.clear();
    m_fills.clear();
    m_borders.clear();
    m_numFmts.clear();
    auto collect = [&](const char* coll, const char* item, std::vector<pugi::xml_node>& out) {
        pugi::xml_node c = Child(coll, false);
        for (pugi::xml_node n : c.children())
            if (LocalName(n.name()) == item) out.push_back(n);
    };
    collect("cellXfs", "xf", m_xfs);
    collect("fonts", "font", m_fonts);
    collect("fills", "fill", m_fills);
    collect("borders", "border", m_borders);
    for (pugi::xml_node n : Child("numFmts", false).children())
        if (LocalName(n.name()) == "numFmt")
            m_numFmts[n.attribute("numFmtId").as_uint()] = QString::fromUtf8(n.attribute("formatCode").value());
}

QString StyleTable::NumFmtCode(uint32_t id) const {
    auto it = m_numFmts.find(id);
    if (it != m_numFmts.end()) return it->second;
    for (const BuiltinFormat& b : kBuiltinFormats)
        if (b.id == id) return QString::fromLatin1(b.code);
    return QStringLiteral("General");
}

Font StyleTable::DecodeFont(uint32_t id) const {
    Font f;
    if (id >= m_fonts.size()) return f;
    pugi::xml_node n = m_fonts[id];
    f.bold = f.italic = f.underline = f.strike = false;
    for (pugi::xml_node c : n.children()) {
        std::string_view l = LocalName(c.name());
        auto on = [&] {
            pugi::xml_attribute v = c.attribute("val");
            return !v || v.as_bool(true);
        };
        if (l == "b") f.bold = on();
        else if (l == "i") f.italic = on();
        else if (l == "strike") f.strike = on();
        else if (l == "u") f.underline = std::string_view(c.attribute("val").value()) != "none";
        else if (l == "sz") f.size = c.attribute("val").as_double(11);
        else if (l == "name") f.name = QString::fromUtf8(c.attribute("val").value());
        else if (l == "color") f.color = ReadColor(c);
    }
    return f;
}

Borders StyleTable::DecodeBorder(uint32_t id) const {
    Borders b;
    if (id >= m_borders.size()) return b;
    auto edge = [&](std::string_view name, std::string_view alt, Edge& e) {
        pugi::xml_node n = ChildByLocal(m_borders[id], name);
        if (!n && !alt.empty()) n = ChildByLocal(m_borders[id], alt);
        e.style = LineOf(n.attribute("style").value());
        e.color = e.style == LineStyle::None ? std::nullopt : ReadColor(ChildByLocal(n, "color"));
    };
    edge("left", "start", b.left);
    edge("right", "end", b.right);
    edge("top", "", b.top);
    edge("bottom", "", b.bottom);
    return b;
}

Style StyleTable::Decode(StyleId id) const {
    Style s;
    if (id >= m_xfs.size()) id = 0;
    if (m_xfs.empty()) return s;
    pugi::xml_node xf = m_xfs[id];
    s.font = DecodeFont(xf.attribute("fontId").as_uint());
    s.numberFormat = NumFmtCode(xf.attribute("numFmtId").as_uint());
    uint32_t fill = xf.attribute("fillId").as_uint();
    if (fill < m_fills.size()) {
        pugi::xml_node pf = ChildByLocal(m_fills[fill], "patternFill");
        if (pf && std::string_view(pf.attribute("patternType").value()) == "solid") {
            s.fill = ReadColor(ChildByLocal(pf, "fgColor"));
            if (!s.fill) s.fill = ReadColor(ChildByLocal(pf, "bgColor"));
            if (!s.fill) s.fill = Color{0xFFFFFF};
        }
    }
    s.borders = DecodeBorder(xf.attribute("borderId").as_uint());
    if (pugi::xml_node al = ChildByLocal(xf, "alignment")) {
        std::string_view h = al.attribute("horizontal").value();
        for (int i = 1; i < 8; ++i)
            if (h == kHNames[i]) s.halign = HAlign(i);
        std::string_view v = al.attribute("vertical").value();
        for (int i = 1; i < 5; ++i)
            if (v == kVNames[i]) s.valign = VAlign(i);
        s.wrap = al.attribute("wrapText").as_bool(false);
    }
    return s;
}

std::string StyleTable::Key(const Style& s) {
    std::ostringstream k;
    k << Utf8(s.font.name) << '\x1f' << s.font.size << '\x1f' << s.font.bold << s.font.italic << s.font.underline
      << s.font.strike << '\x1f' << ColorKey(s.font.color) << '\x1f' << ColorKey(s.fill) << '\x1f';
    for (const Edge* e : {&s.borders.left, &s.borders.right, &s.borders.top, &s.borders.bottom})
        k << int(e->style) << ':' << ColorKey(e->color) << ',';
    k << '\x1f' << int(s.halign) << int(s.valign) << s.wrap << '\x1f' << Utf8(s.numberFormat);
    return k.str();
}

uint32_t StyleTable::FindOrAddFont(const Font& f) {
    for (uint32_t i = 0; i < m_fonts.size(); ++i)
        if (DecodeFont(i) == f) return i;
    pugi::xml_node fonts = Child("fonts", true);
    pugi::xml_node n = fonts.append_child(Name("font").c_str());
    if (f.bold) n.append_child(Name("b").c_str());
    if (f.italic) n.append_child(Name("i").c_str());
    if (f.strike) n.append_child(Name("strike").c_str());
    if (f.underline) n.append_child(Name("u").c_str());
    n.append_child(Name("sz").c_str()).append_attribute("val") = f.size;
    if (f.color) n.append_child(Name("color").c_str()).append_attribute("rgb") = Hex(*f.color).c_str();
    n.append_child(Name("name").c_str()).append_attribute("val") = Utf8(f.name).c_str();
    m_fonts.push_back(n);
    fonts.remove_attribute("count");
    fonts.prepend_attribute("count") = unsigned(m_fonts.size());
    return uint32_t(m_fonts.size() - 1);
}

uint32_t StyleTable::FindOrAddFill(const std::optional<Color>& fill) {
    if (!fill) return 0;
    for (uint32_t i = 2; i < m_fills.size(); ++i) {
        pugi::xml_node pf = ChildByLocal(m_fills[i], "patternFill");
        if (pf && std::string_view(pf.attribute("patternType").value()) == "solid" &&
            ReadColor(ChildByLocal(pf, "fgColor")) == fill)
            return i;
    }
    pugi::xml_node fills = Child("fills", true);
    pugi::xml_node pf = fills.append_child(Name("fill").c_str()).append_child(Name("patternFill").c_str());
    pf.append_attribute("patternType") = "solid";
    pf.append_child(Name("fgColor").c_str()).append_attribute("rgb") = Hex(*fill).c_str();
    pf.append_child(Name("bgColor").c_str()).append_attribute("indexed") = 64;
    m_fills.push_back(pf.parent());
    fills.remove_attribute("count");
    fills.prepend_attribute("count") = unsigned(m_fills.size());
    return uint32_t(m_fills.size() - 1);
}

uint32_t StyleTable::FindOrAddBorder(const Borders& b) {
    for (uint32_t i = 0; i < m_borders.size(); ++i) {
        pugi::xml_node d = ChildByLocal(m_borders[i], "diagonal");
        bool diagonal = d && d.attribute("style");
        if (!diagonal && DecodeBorder(i) == b) return i;
    }
    pugi::xml_node borders = Child("borders", true);
    pugi::xml_node n = borders.append_child(Name("border").c_str());
    for (auto [name, e] : {std::pair{"left", &b.left}, {"right", &b.right}, {"top", &b.top}, {"bottom", &b.bottom}}) {
        pugi::xml_node en = n.append_child(Name(name).c_str());
        if (e->style != LineStyle::None) {
            en.append_attribute("style") = kLineNames[int(e->style)];
            pugi::xml_node c = en.append_child(Name("color").c_str());
            if (e->color) c.append_attribute("rgb") = Hex(*e->color).c_str();
            else c.append_attribute("indexed") = 64;
        }
    }
    n.append_child(Name("diagonal").c_str());
    m_borders.push_back(n);
    borders.remove_attribute("count");
    borders.prepend_attribute("count") = unsigned(m_borders.size());
    return uint32_t(m_borders.size() - 1);
}

uint32_t StyleTable::FindOrAddNumFmt(const QString& code) {
    for (auto& [id, c] : m_numFmts)
        if (c == code) return id;
    for (const BuiltinFormat& b : kBuiltinFormats)
        if (code == QLatin1String(b.code)) return b.id;
    uint32_t id = 164;
    while (m_numFmts.count(id)) ++id;
    pugi::xml_node fmts = Child("numFmts", true);
    pugi::xml_node n = fmts.append_child(Name("numFmt").c_str());
    n.append_attribute("numFmtId") = id;
    n.append_attribute("formatCode") = Utf8(code).c_str();
    m_numFmts[id] = code;
    fmts.remove_attribute("count");
    fmts.prepend_attribute("count") = unsigned(m_numFmts.size());
    return id;
}

StyleId StyleTable::Intern(const Style& s) {
    if (!m_keyed) {
        for (uint32_t i = 0; i < m_xfs.size(); ++i) m_byKey.emplace(Key(Decode(i)), i);
        m_keyed = true;
    }
    std::string key = Key(s);
    auto it = m_byKey.find(key);
    if (it != m_byKey.end()) return it->second;
    const Style base;
    uint32_t font = FindOrAddFont(s.font);
    uint32_t fill = FindOrAddFill(s.fill);
    uint32_t border = FindOrAddBorder(s.borders);
    uint32_t fmt = FindOrAddNumFmt(s.numberFormat.isEmpty() ? QStringLiteral("General") : s.numberFormat);
    pugi::xml_node xfs = Child("cellXfs", true);
    pugi::xml_node xf = xfs.append_child(Name("xf").c_str());
    xf.append_attribute("numFmtId") = fmt;
    xf.append_attribute("fontId") = font;
    xf.append_attribute("fillId") = fill;
    xf.append_attribute("borderId") = border;
    xf.append_attribute("xfId") = 0;
    if (fmt != 0) xf.append_attribute("applyNumberFormat") = 1;
    if (font != 0) xf.append_attribute("applyFont") = 1;
    if (fill != 0) xf.append_attribute("applyFill") = 1;
    if (border != 0) xf.append_attribute("applyBorder") = 1;
    if (s.halign != base.halign || s.valign != base.valign || s.wrap) {
        xf.append_attribute("applyAlignment") = 1;
        pugi::xml_node al = xf.append_child(Name("alignment").c_str());
        if (s.halign != HAlign::General) al.append_attribute("horizontal") = kHNames[int(s.halign)];
        if (s.valign != VAlign::Bottom) al.append_attribute("vertical") = kVNames[int(s.valign)];
        if (s.wrap) al.append_attribute("wrapText") = 1;
    }
    m_xfs.push_back(xf);
    xfs.remove_attribute("count");
    xfs.prepend_attribute("count") = unsigned(m_xfs.size());
    StyleId id = StyleId(m_xfs.size() - 1);
    m_byKey.emplace(std::move(key), id);
    m_changed = true;
    return id;
}

std::string StyleTable::Serialize() const {
    (void)kMainNs;
    return XmlText(m_doc.document_element());
}

}  // namespace plat::sheet
