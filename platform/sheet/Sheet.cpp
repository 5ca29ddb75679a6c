// A sheet: cells in compact rows, and the worksheet XML (without its rows) that holds merges,
// column widths, page setup and whatever else the file carried.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/sheet/SheetData.h"

namespace plat::sheet {

namespace {

// Column widths: the spreadsheet shows a width in characters of the default font's digit, and
// stores it with the cell padding added (5 pixels on a 7-pixel digit).
double StoredWidth(double chars) { return std::trunc((chars * 7 + 5) / 7 * 256) / 256; }
double ShownWidth(double stored) {
    double c = std::trunc(((stored * 7 - 5) / 7) * 100 + 0.5) / 100;
    return c < 0 ? 0 : c;
}

const char* const kSheetOrder[] = {"sheetPr",
                                   "dimension",
                                   "sheetViews",
                                   "sheetFormatPr",
                                   "cols",
                                   "sheetData",
                                   "sheetCalcPr",
                                   "sheetProtection",
                                   "protectedRanges",
                                   "scenarios",
                                   "autoFilter",
                                   "sortState",
                                   "dataConsolidate",
                                   "customSheetViews",
                                   "mergeCells",
                                   "phoneticPr",
                                   "conditionalFormatting",
                                   "dataValidations",
                                   "hyperlinks",
                                   "printOptions",
                                   "pageMargins",
                                   "pageSetup",
                                   "headerFooter",
                                   "rowBreaks",
                                   "colBreaks",
                                   "customProperties",
                                   "cellWatches",
                                   "ignoredErrors",
                                   "smartTags",
                                   "drawing",
                                   "legacyDrawing",
                                   "legacyDrawingHF",
                                   "drawingHF",
                                   "picture",
                                   "oleObjects",
                                   "controls",
                                   "webPublishItems",
                                   "tableParts",
                                   "extLst"};
constexpr int kSheetOrderCount = int(sizeof(kSheetOrder) / sizeof(kSheetOrder[0]));

int OrderOf(std::string_view local) {
    for (int i = 0; i < kSheetOrderCount; ++i)
        if (local == kSheetOrder[i]) return i;
    return kSheetOrderCount;
}

pugi::xml_node ChildByLocal(pugi::xml_node n, std::string_view local) {
    for (pugi::xml_node c : n.children())
        if (LocalName(c.name()) == local) return c;
    return {};
}

void SetAttr(pugi::xml_node n, const char* name, const char* value) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) a = n.append_attribute(name);
    a.set_value(value);
}
void SetAttr(pugi::xml_node n, const char* name, double value) {
    std::string s;
    AppendNumber(s, value);
    SetAttr(n, name, s.c_str());
}

// Changes looks one style entry at a time: every cell that had the same entry gets the same new one.
class StyleMapper {
public:
    StyleMapper(StyleTable& styles, const std::function<void(Style&)>& change) : m_styles(styles), m_change(change) {}
    uint32_t operator()(uint32_t old) {
        auto it = m_done.find(old);
        if (it != m_done.end()) return it->second;
        Style s = m_styles.Decode(old);
        m_change(s);
        uint32_t id = m_styles.Intern(s);
        m_done.emplace(old, id);
        return id;
    }

private:
    StyleTable& m_styles;
    const std::function<void(Style&)>& m_change;
    std::map<uint32_t, uint32_t> m_done;
};

bool Clamp(int& row, int& col) { return row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxCols; }

// Every write of one cell: its value, its style, or both in one look-up; the sheet and its
// workbook are marked changed. A cell outside the sheet is refused, so that a writer that runs
// past the last row or column learns it instead of losing what it wrote there.
Result WriteCell(SheetData& s, int row, int col, const Value* v, const StyleId* style) {
    if (Result w = s.Writable(); !w) return w;
    if (!Clamp(row, col))
        return Result::Fail(QStringLiteral("单元格（第 %1 行，第 %2 列）超出了工作表的范围（最多 %3 行、%4 列）")
                                .arg(row)
                                .arg(col)
                                .arg(kMaxRows)
                                .arg(kMaxCols));
    CellData& c = s.GetCell(row, col);
    if (v) s.Assign(c, *v);
    if (style) c.style = *style;
    s.Touch();
    s.book->saved = false;
    return Result::Ok();
}

}  // namespace

// ---------------------------------------------------------------- SheetData

Result SheetData::Writable() const {
    if (readOnly.isEmpty()) return Result::Ok();
    // Kept for the next save too, so that a caller that wrote many cells learns of it there.
    if (book->refusedWrite.isEmpty()) book->refusedWrite = readOnly;
    return Result::Fail(readOnly);
}

void SheetData::InitNew() {
    doc.load_string(
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<dimension ref=\"A1\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
        "<sheetFormatPr defaultRowHeight=\"14.25\"/><sheetData/>"
        "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
        "</worksheet>");
    prefix.clear();
    dirty = true;
}

pugi::xml_node SheetData::Child(const char* local, bool create) {
    pugi::xml_node root = Root();
    pugi::xml_node n = ChildByLocal(root, local);
    if (n || !create) return n;
    const int want = OrderOf(local);
    for (pugi::xml_node c : root.children()) {
        if (c.type() != pugi::node_element) continue;
        if (OrderOf(LocalName(c.name())) > want) return root.insert_child_before(Name(local).c_str(), c);
    }
    return root.append_child(Name(local).c_str());
}

RowData* SheetData::FindRow(int r) {
    if (lastRow < rows.size() && rows[lastRow].r == r) return &rows[lastRow];
    auto it = std::lower_bound(rows.begin(), rows.end(), r, [](const RowData& a, int v) { return a.r < v; });
    if (it == rows.end() || it->r != r) return nullptr;
    lastRow = size_t(it - rows.begin());
    return &*it;
}

const RowData* SheetData::FindRow(int r) const { return const_cast<SheetData*>(this)->FindRow(r); }

RowData& SheetData::GetRow(int r) {
    if (lastRow < rows.size() && rows[lastRow].r == r) return rows[lastRow];
    if (rows.empty() || rows.back().r < r) {
        // Rows written one after another tend to have as many cells as the one before.
        const size_t width = rows.empty() ? 0 : rows.back().cells.size();
        rows.emplace_back();
        rows.back().r = r;
        rows.back().cells.reserve(width);
        lastRow = rows.size() - 1;
        return rows.back();
    }
    auto it = std::lower_bound(rows.begin(), rows.end(), r, [](const RowData& a, int v) { return a.r < v; });
    if (it == rows.end() || it->r != r) {
        it = rows.insert(it, RowData{});
        it->r = r;
    }
    lastRow = size_t(it - rows.begin());
    return *it;
}

CellData* SheetData::FindCell(int r, int c) {
    RowData* row = FindRow(r);
    if (!row) return nullptr;
    auto it =
        std::lower_bound(row->cells.begin(), row->cells.end(), c, [](const CellData& a, int v) { return a.col < v; });
    if (it == row->cells.end() || it->col != c) return nullptr;
    return &*it;
}

const CellData* SheetData::FindCell(int r, int c) const { return const_cast<SheetData*>(this)->FindCell(r, c); }

uint32_t SheetData::ColumnStyle(int c) const {
    if (!colStylesValid) {
        colStyles.clear();
        for (const ColSpan& s : ReadCols()) {
            if (!s.style) continue;
            if (colStyles.size() < size_t(s.max) + 1) colStyles.resize(size_t(s.max) + 1, 0);
            for (int k = s.min; k <= s.max; ++k) colStyles[size_t(k)] = s.style;
        }
        colStylesValid = true;
    }
    return size_t(c) < colStyles.size() ? colStyles[size_t(c)] : 0;
}

uint32_t SheetData::DefaultStyle(const RowData& row, int c) const {
    if (row.flags & kRowCustomFormat) return row.style;
    return ColumnStyle(c);
}

CellData& SheetData::GetCell(int r, int c) {
    RowData& row = GetRow(r);
    if (row.cells.empty() || row.cells.back().col < c) {
        CellData cell;
        cell.col = uint16_t(c);
        cell.style = DefaultStyle(row, c);
        row.cells.push_back(cell);
        return row.cells.back();
    }
    auto it =
        std::lower_bound(row.cells.begin(), row.cells.end(), c, [](const CellData& a, int v) { return a.col < v; });
    if (it == row.cells.end() || it->col != c) {
        CellData cell;
        cell.col = uint16_t(c);
        cell.style = DefaultStyle(row, c);
        it = row.cells.insert(it, cell);
    }
    return *it;
}

Value SheetData::ValueOf(const CellData& c) const {
    Value v;
    switch (c.type) {
    case kNumber: return Value::Number(c.v.num);
    case kString: return Value::Text(FromUtf8(book->strings.Text(c.v.idx)));
    case kInline: return Value::Text(FromUtf8(inlines[c.v.idx]));
    case kBool: return Value::Bool(c.v.num != 0);
    case kError:
        v.type = ValueType::Error;
        v.text = QString::fromLatin1(kErrorCodes[c.v.idx < uint32_t(kErrorCodeCount) ? c.v.idx : 2]);
        return v;
    case kFormula: {
        const FormulaData& f = formulas[c.v.idx];
        switch (f.cachedType) {
        case kNumber: v = Value::Number(f.num); break;
        case kBool: v = Value::Bool(f.num != 0); break;
        case kString: v = Value::Text(FromUtf8(f.str)); break;
        case kError:
            v.type = ValueType::Error;
            v.text = FromUtf8(f.str);
            break;
        default: break;
        }
        v.formula = QStringLiteral("=") + FromUtf8(f.text);
        return v;
    }
    default: return v;
    }
}

void SheetData::Assign(CellData& cell, const Value& v) {
    if (!v.formula.isEmpty() && v.formula.startsWith('=')) {
        FormulaData f;
        f.text = Utf8(v.formula.mid(1));
        cell.type = kFormula;
        cell.v.idx = uint32_t(formulas.size());
        formulas.push_back(std::move(f));
        return;
    }
    switch (v.type) {
    case ValueType::Empty:
        cell.type = kEmpty;
        cell.v.num = 0;
        break;
    case ValueType::Number:
        if (std::isfinite(v.number)) {
            cell.type = kNumber;
            cell.v.num = v.number;
        } else {
            cell.type = kError;
            cell.v.idx = ErrorIndex("#NUM!");
        }
        break;
    case ValueType::Text:
        // An empty text empties the cell, as it did in the spreadsheet.
        if (v.text.isEmpty()) {
            cell.type = kEmpty;
            cell.v.num = 0;
            break;
        }
        cell.type = kString;
        if (v.text.size() > kMaxTextLength) {
            // The spreadsheet holds no longer text in a cell; the cut keeps a character whole.
            QString cut = v.text.left(kMaxTextLength);
            if (cut.back().isHighSurrogate()) cut.chop(1);
            cell.v.idx = book->strings.Add(Utf8(cut));
            break;
        }
        cell.v.idx = book->strings.Add(Utf8(v.text));
        break;
    case ValueType::Bool:
        cell.type = kBool;
        cell.v.num = v.number != 0 ? 1 : 0;
        break;
    case ValueType::Error:
        cell.type = kError;
        cell.v.idx = ErrorIndex(Utf8(v.text));
        break;
    }
}

UsedRange SheetData::Used() const {
    UsedRange u;
    for (const RowData& r : rows) {
        for (const CellData& c : r.cells) {
            if (c.type == kEmpty) continue;
            if (u.empty) {
                u.empty = false;
                u.firstRow = u.lastRow = r.r;
                u.firstCol = u.lastCol = c.col;
                continue;
            }
            u.lastRow = r.r;
            u.firstCol = std::min(u.firstCol, int(c.col));
            u.lastCol = std::max(u.lastCol, int(c.col));
        }
    }
    return u;
}

std::vector<SheetData::ColSpan> SheetData::ReadCols() const {
    std::vector<ColSpan> out;
    pugi::xml_node cols = const_cast<SheetData*>(this)->Child("cols", false);
    for (pugi::xml_node c : cols.children()) {
        if (LocalName(c.name()) != "col") continue;
        ColSpan s{};
        s.min = c.attribute("min").as_int(0);
        s.max = c.attribute("max").as_int(0);
        if (s.min < 1 || s.max < s.min || s.max > kMaxCols) continue;
        s.hasWidth = bool(c.attribute("width"));
        s.width = c.attribute("width").as_double(0);
        s.hidden = c.attribute("hidden").as_bool(false);
        s.style = c.attribute("style").as_uint(0);
        for (pugi::xml_attribute a : c.attributes()) {
            std::string_view n = a.name();
            if (n == "min" || n == "max" || n == "width" || n == "hidden" || n == "style" || n == "customWidth")
                continue;
            s.extra.append(" ").append(n).append("=\"");
            AppendEscaped(s.extra, a.value(), true);
            s.extra.append("\"");
        }
        out.push_back(std::move(s));
    }
    std::sort(out.begin(), out.end(), [](const ColSpan& a, const ColSpan& b) { return a.min < b.min; });
    return out;
}

void SheetData::WriteCols(const std::vector<ColSpan>& spans) {
    colStylesValid = false;
    pugi::xml_node cols = Child("cols", false);
    if (spans.empty()) {
        if (cols) Root().remove_child(cols);
        return;
    }
    if (!cols) cols = Child("cols", true);
    while (cols.first_child()) cols.remove_child(cols.first_child());
    for (const ColSpan& s : spans) {
        // The attributes kept as read are put back through a parse of their text.
        std::string xml = "<col min=\"" + std::to_string(s.min) + "\" max=\"" + std::to_string(s.max) + "\"";
        if (s.hasWidth) {
            xml += " width=\"";
            AppendNumber(xml, s.width);
            xml += "\" customWidth=\"1\"";
        }
        if (s.style) xml += " style=\"" + std::to_string(s.style) + "\"";
        if (s.hidden) xml += " hidden=\"1\"";
        xml += s.extra + "/>";
        pugi::xml_document one;
        one.load_string(xml.c_str());
        pugi::xml_node n = cols.append_copy(one.first_child());
        n.set_name(Name("col").c_str());
    }
}

void SheetData::EditCols(int firstCol, int lastCol, const std::function<void(ColSpan&)>& edit) {
    // Spans that cross an edge of the block are cut there; columns of the block without a span
    // get one of their own; every piece inside the block is edited.
    std::vector<ColSpan> out;
    int next = firstCol;
    auto gap = [&](int upTo) {
        if (upTo < next) return;
        ColSpan g{next, upTo, 0, false, false, 0, {}};
        edit(g);
        out.push_back(std::move(g));
    };
    for (const ColSpan& s : ReadCols()) {
        if (s.max < firstCol || s.min > lastCol) {
            out.push_back(s);
            continue;
        }
        if (s.min < firstCol) {
            ColSpan a = s;
            a.max = firstCol - 1;
            out.push_back(std::move(a));
        }
        ColSpan m = s;
        m.min = std::max(s.min, firstCol);
        m.max = std::min(s.max, lastCol);
        gap(m.min - 1);
        edit(m);
        next = m.max + 1;
        out.push_back(std::move(m));
        if (s.max > lastCol) {
            ColSpan b = s;
            b.min = lastCol + 1;
            out.push_back(std::move(b));
        }
    }
    gap(lastCol);
    std::sort(out.begin(), out.end(), [](const ColSpan& a, const ColSpan& b) { return a.min < b.min; });
    WriteCols(out);
}

// ---------------------------------------------------------------- Sheet

Sheet::Sheet(std::unique_ptr<SheetData> data) : d(std::move(data)) { d->self = this; }
Sheet::~Sheet() = default;

Workbook& Sheet::Book() const { return *d->book->self; }
Result Sheet::Writable() const {
    if (d->readOnly.isEmpty()) return Result::Ok();
    return Result::Fail(d->readOnly);
}
QString Sheet::Name() const { return d->name; }

Result Sheet::SetName(const QString& name) {
    if (name.isEmpty()) return Result::Fail(QStringLiteral("工作表名称不能为空"));
    if (name.size() > 31) return Result::Fail(QStringLiteral("工作表名称不能超过 31 个字符"));
    for (QChar c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            return Result::Fail(QStringLiteral("工作表名称不能含有以下字符：[]:*?/\\"));
    if (name.startsWith('\'') || name.endsWith('\''))
        return Result::Fail(QStringLiteral("工作表名称不能以单引号开始或结束"));
    for (const auto& other : d->book->sheets)
        if (other.get() != this && other->d->name.compare(name, Qt::CaseInsensitive) == 0)
            return Result::Fail(QStringLiteral("已有同名的工作表：") + name);
    if (name == d->name) return Result::Ok();
    int index = d->book->IndexOf(d.get());
    int r1, r2, c1, c2;
    d->book->GetPrintTitles(index, r1, r2, c1, c2);
    const std::optional<Range> area = d->book->GetPrintArea(index);
    d->name = name;
    // The names that point at the sheet say its name.
    if (r1 || c1) d->book->SetPrintTitles(index, name, r1, r2, c1, c2);
    if (area) d->book->SetPrintArea(index, name, area);
    d->book->workbookChanged = true;
    d->book->saved = false;
    return Result::Ok();
}

Value Sheet::CellValue(int row, int col) const {
    const CellData* c = d->FindCell(row, col);
    return c ? d->ValueOf(*c) : Value{};
}

Value Sheet::CellValue(QStringView cellName) const {
    int r, c;
    if (!ParseCellName(cellName, r, c)) return {};
    return CellValue(r, c);
}

QString Sheet::Text(int row, int col) const { return CellValue(row, col).ToText(); }

double Sheet::Number(int row, int col) const {
    const CellData* c = d->FindCell(row, col);
    if (!c) return 0;
    if (c->type == kNumber) return c->v.num;
    if (c->type == kFormula && d->formulas[c->v.idx].cachedType == kNumber) return d->formulas[c->v.idx].num;
    return 0;
}

QString Sheet::Formula(int row, int col) const {
    const CellData* c = d->FindCell(row, col);
    if (!c || c->type != kFormula) return {};
    return QStringLiteral("=") + FromUtf8(d->formulas[c->v.idx].text);
}

Result Sheet::SetValue(int row, int col, const Value& v) { return WriteCell(*d, row, col, &v, nullptr); }

Result Sheet::SetValue(QStringView cellName, const Value& v) {
    int r, c;
    if (ParseCellName(cellName, r, c)) return SetValue(r, c, v);
    return d->Writable();
}

Result Sheet::SetText(int row, int col, const QString& text) { return SetValue(row, col, Value::Text(text)); }
Result Sheet::SetNumber(int row, int col, double v) { return SetValue(row, col, Value::Number(v)); }
Result Sheet::SetBool(int row, int col, bool v) { return SetValue(row, col, Value::Bool(v)); }

Result Sheet::SetFormula(int row, int col, const QString& formula) {
    if (!formula.startsWith('=') || formula.size() < 2) return SetText(row, col, formula);
    Value v;
    v.formula = formula;
    return SetValue(row, col, v);
}

Result Sheet::ClearValue(int row, int col) {
    if (Result w = d->Writable(); !w) return w;
    CellData* c = d->FindCell(row, col);
    if (!c || c->type == kEmpty) return Result::Ok();
    c->type = kEmpty;
    c->v.num = 0;
    d->Touch();
    d->book->saved = false;
    return Result::Ok();
}

Result Sheet::ClearValues(const Range& r) {
    if (Result w = d->Writable(); !w) return w;
    for (RowData& row : d->rows) {
        if (row.r < r.row1 || row.r > r.row2) continue;
        for (CellData& c : row.cells)
            if (c.col >= r.col1 && c.col <= r.col2 && c.type != kEmpty) {
                c.type = kEmpty;
                c.v.num = 0;
            }
    }
    d->Touch();
    d->book->saved = false;
    return Result::Ok();
}

Result Sheet::SetText(int row, int col, const QString& text, StyleId style) {
    if (Result w = d->Writable(); !w) return w;
    const Value v = Value::Text(text);
    WriteCell(*d, row, col, &v, &style);
    return Result::Ok();
}

Result Sheet::SetNumber(int row, int col, double v, StyleId style) {
    if (Result w = d->Writable(); !w) return w;
    const Value value = Value::Number(v);
    WriteCell(*d, row, col, &value, &style);
    return Result::Ok();
}

StyleId Sheet::CellStyleId(int row, int col) const {
    if (const CellData* c = d->FindCell(row, col)) return c->style;
    if (const RowData* r = d->FindRow(row)) return d->DefaultStyle(*r, col);
    return d->ColumnStyle(col);
}

Style Sheet::CellStyle(int row, int col) const { return d->book->styles.Decode(CellStyleId(row, col)); }

Result Sheet::SetCellStyle(int row, int col, const Style& s) {
    if (Result w = d->Writable(); !w) return w;
    return SetCellStyle(row, col, d->book->styles.Intern(s));
}

Result Sheet::SetCellStyle(int row, int col, StyleId id) { return WriteCell(*d, row, col, nullptr, &id); }

Result Sheet::ModifyStyle(const Range& r, const std::function<void(Style&)>& change) {
    if (Result w = d->Writable(); !w) return w;
    if (r.row1 < 1 || r.col1 < 1 || r.row2 > kMaxRows || r.col2 > kMaxCols || r.row1 > r.row2 || r.col1 > r.col2)
        return Result::Ok();
    StyleMapper mapped(d->book->styles, change);
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col) {
            CellData& c = d->GetCell(row, col);
            c.style = mapped(c.style);
        }
    d->Touch();
    d->book->saved = false;
    return Result::Ok();
}

Result Sheet::SetStyle(const Range& r, const Style& s) {
    return ModifyStyle(r, [&](Style& x) { x = s; });
}

Result Sheet::SetNumberFormat(const Range& r, const QString& format) {
    return ModifyStyle(r, [&](Style& s) { s.numberFormat = format; });
}

Result Sheet::SetFontColor(const Range& r, Color c) {
    return ModifyStyle(r, [&](Style& s) { s.font.color = c; });
}

Result Sheet::SetBorders(const Range& r, LineStyle line) {
    return ModifyStyle(r, [&](Style& s) { s.borders = Borders::All(line); });
}

Result Sheet::ModifyRowStyle(int row, const std::function<void(Style&)>& change) {
    if (Result w = d->Writable(); !w) return w;
    if (row < 1 || row > kMaxRows) return Result::Ok();
    StyleMapper mapped(d->book->styles, change);
    RowData& r = d->GetRow(row);
    r.style = mapped((r.flags & kRowCustomFormat) ? r.style : 0);
    r.flags |= kRowCustomFormat;
    for (CellData& c : r.cells) c.style = mapped(c.style);
    d->Touch();
    d->book->saved = false;
    return Result::Ok();
}

Result Sheet::ModifyColumnStyle(int firstCol, int lastCol, const std::function<void(Style&)>& change) {
    if (Result w = d->Writable(); !w) return w;
    if (firstCol < 1 || lastCol > kMaxCols || firstCol > lastCol) return Result::Ok();
    StyleMapper mapped(d->book->styles, change);
    d->EditCols(firstCol, lastCol, [&](SheetData::ColSpan& s) { s.style = mapped(s.style); });
    for (RowData& r : d->rows)
        for (CellData& c : r.cells)
            if (c.col >= firstCol && c.col <= lastCol) c.style = mapped(c.style);
    d->Touch();
    d->book->saved = false;
    return Result::Ok();
}

std::optional<Color> Sheet::CellFontColor(int row, int col) const { return CellStyle(row, col).font.color; }

std::optional<Color> Sheet::RowFontColor(int row) const {
    const RowData* r = d->FindRow(row);
    if (!r) return d->book->styles.Decode(0).font.color;
    if (r->flags & kRowCustomFormat) return d->book->styles.Decode(r->style).font.color;
    std::optional<std::optional<Color>> shared;
    for (const CellData& c : r->cells) {
        if (c.type == kEmpty) continue;
        std::optional<Color> fc = d->book->styles.Decode(c.style).font.color;
        if (!shared) shared = fc;
        else if (*shared != fc) return std::nullopt;
    }
    return shared ? *shared : std::nullopt;
}

Result Sheet::Merge(const Range& r) {
    if (Result w = d->Writable(); !w) return w;
    if (r.row1 < 1 || r.col1 < 1 || r.row2 > kMaxRows || r.col2 > kMaxCols || r.row1 > r.row2 || r.col1 > r.col2)
        return Result::Fail(QStringLiteral("合并的区域超出工作表的范围"));
    if (r.row1 == r.row2 && r.col1 == r.col2) return Result::Ok();
    for (const Range& m : Merges())
        if (m.Intersects(r)) {
            if (m == r) return Result::Ok();
            return Result::Fail(QStringLiteral("合并的区域与已合并的区域重叠：") + m.Name());
        }
    pugi::xml_node mc = d->Child("mergeCells", true);
    mc.append_child(d->Name("mergeCell").c_str()).append_attribute("ref") = Utf8(r.Name()).c_str();
    SetAttr(mc, "count", double(std::distance(mc.children().begin(), mc.children().end())));
    d->Touch();
    d->book->saved = false;
    return Result::Ok();
}

Result Sheet::Unmerge(const Range& r) {
    if (Result w = d->Writable(); !w) return w;
    pugi::xml_node mc = d->Child("mergeCells", false);
    if (!mc) return Result::Ok();
    std::vector<pugi::xml_node> gone;
    for (pugi::xml_node m : mc.children()) {
        auto range = Range::Parse(QString::fromUtf8(m.attribute("ref").value()));
        if (range && range->Intersects(r)) gone.push_back(m);
    }
    for (pugi::xml_node m : gone) mc.remove_child(m);
    if (!mc.first_child()) d->Root().remove_child(mc);
    else SetAttr(mc, "count", double(std::distance(mc.children().begin(), mc.children().end())));
    d->Touch();
    d->book->saved = false;
    return Result::Ok();
}

QVector<Range> Sheet::Merges() const {
    QVector<Range> out;
    for (pugi::xml_node m : d->Child("mergeCells", false).children()) {
        auto range = Range::Parse(QString::fromUtf8(m.attribute("ref").value()));
        if (range) out.push_back(*range);
    }
    return out;
}

Result Sheet::SetColumnWidths(int firstCol, int lastCol, double width) {
    if (Result w = d->Writable(); !w) return w;
    if (firstCol < 1 || lastCol > kMaxCols || firstCol > lastCol) return Result::Ok();
    d->EditCols(firstCol, lastCol, [&](SheetData::ColSpan& s) {
        s.hasWidth = true;
        s.hidden = width <= 0;
        s.width = width <= 0 ? 0 : StoredWidth(width);
    });
    d->Touch();
    d->book->saved = false;
    return Result::Ok();
}

Result Sheet::SetColumnWidth(int col, double width) { return SetColumnWidths(col, col, width); }

std::optional<double> Sheet::ColumnWidth(int col) const {
    for (const SheetData::ColSpan& s : d->ReadCols())
        if (col >= s.min && col <= s.max) {
            if (s.hidden) return 0.0;
            if (s.hasWidth) return ShownWidth(s.width);
            return std::nullopt;
        }
    return std::nullopt;
}

Result Sheet::SetRowHeight(int row, double points) {
    if (Result w = d->Writable(); !w) return w;
    if (row < 1 || row > kMaxRows) return Result::Ok();
    RowData& r = d->GetRow(row);
    if (points <= 0) {
        r.flags |= kRowHidden;
    } else {
        r.flags &= uint8_t(~kRowHidden);
        r.flags |= kRowCustomHeight;
        r.ht = std::min(points, 409.0);
    }
    d->Touch();
    d->book->saved = false;
    return Result::Ok();
}

std::optional<double> Sheet::RowHeight(int row) const {
    const RowData* r = d->FindRow(row);
    if (!r) return std::nullopt;
    if (r->flags & kRowHidden) return 0.0;
    if ((r->flags & kRowCustomHeight) && r->ht > 0) return r->ht;
    return std::nullopt;
}

PageSetup Sheet::GetPageSetup() const {
    PageSetup p;
    SheetData& s = *d;
    if (pugi::xml_node ps = s.Child("pageSetup", false)) {
        p.paperSize = ps.attribute("paperSize").as_int(0);
        std::string_view o = ps.attribute("orientation").value();
        p.orientation = o == "portrait"    ? Orientation::Portrait
                        : o == "landscape" ? Orientation::Landscape
                                           : Orientation::Default;
        p.zoom = ps.attribute("scale").as_int(0);
        p.fitWidth = ps.attribute("fitToWidth").as_int(1);
        p.fitHeight = ps.attribute("fitToHeight").as_int(1);
    }
    if (pugi::xml_node pr = s.Child("sheetPr", false))
        p.fitToPage = ChildByLocal(pr, "pageSetUpPr").attribute("fitToPage").as_bool(false);
    if (pugi::xml_node po = s.Child("printOptions", false)) {
        p.centerHorizontally = po.attribute("horizontalCentered").as_bool(false);
        p.centerVertically = po.attribute("verticalCentered").as_bool(false);
    }
    if (pugi::xml_node pm = s.Child("pageMargins", false)) {
        auto read = [&](const char* n, std::optional<double>& v) {
            if (pugi::xml_attribute a = pm.attribute(n)) v = a.as_double() * 72;
        };
        read("left", p.leftMargin);
        read("right", p.rightMargin);
        read("top", p.topMargin);
        read("bottom", p.bottomMargin);
        read("header", p.headerMargin);
        read("footer", p.footerMargin);
    }
    s.book->GetPrintTitles(s.book->IndexOf(&s), p.titleRowFirst, p.titleRowLast, p.titleColFirst, p.titleColLast);
    return p;
}

Result Sheet::SetPageSetup(const PageSetup& p) {
    if (Result w = d->Writable(); !w) return w;
    SheetData& s = *d;
    {
        pugi::xml_node ps = s.Child("pageSetup", true);
        auto setOrRemove = [&](const char* name, int v, bool keep) {
            if (keep) SetAttr(ps, name, double(v));
            else ps.remove_attribute(name);
        };
        setOrRemove("paperSize", p.paperSize, p.paperSize > 0);
        int zoom = p.zoom ? std::clamp(p.zoom, 10, 400) : 0;
        setOrRemove("scale", zoom, zoom > 0);
        setOrRemove("fitToWidth", p.fitWidth, p.fitToPage);
        setOrRemove("fitToHeight", p.fitHeight, p.fitToPage);
        if (p.orientation == Orientation::Default) ps.remove_attribute("orientation");
        else SetAttr(ps, "orientation", p.orientation == Orientation::Portrait ? "portrait" : "landscape");
        if (!ps.first_attribute()) s.Root().remove_child(ps);
    }
    {
        pugi::xml_node pr = s.Child("sheetPr", p.fitToPage);
        if (pr) {
            pugi::xml_node pu = ChildByLocal(pr, "pageSetUpPr");
            if (p.fitToPage) {
                if (!pu) {
                    // pageSetUpPr follows tabColor and outlinePr.
                    pu = pr.append_child(s.Name("pageSetUpPr").c_str());
                }
                SetAttr(pu, "fitToPage", "1");
            } else if (pu) {
                pu.remove_attribute("fitToPage");
            }
        }
    }
    {
        pugi::xml_node po = s.Child("printOptions", p.centerHorizontally || p.centerVertically);
        if (po) {
            if (p.centerHorizontally) SetAttr(po, "horizontalCentered", "1");
            else po.remove_attribute("horizontalCentered");
            if (p.centerVertically) SetAttr(po, "verticalCentered", "1");
            else po.remove_attribute("verticalCentered");
            if (!po.first_attribute()) s.Root().remove_child(po);
        }
    }
    {
        // Every margin must be there once the element is; unset ones take the usual values.
        pugi::xml_node pm = s.Child("pageMargins", true);
        auto put = [&](const char* n, const std::optional<double>& v, double inches) {
            if (v) SetAttr(pm, n, *v / 72);
            else if (!pm.attribute(n)) SetAttr(pm, n, inches);
        };
        put("left", p.leftMargin, 0.7);
        put("right", p.rightMargin, 0.7);
        put("top", p.topMargin, 0.75);
        put("bottom", p.bottomMargin, 0.75);
        put("header", p.headerMargin, 0.3);
        put("footer", p.footerMargin, 0.3);
    }
    s.book->SetPrintTitles(s.book->IndexOf(&s), s.name, p.titleRowFirst, p.titleRowLast, p.titleColFirst,
                           p.titleColLast);
    s.Touch();
    s.book->saved = false;
    return Result::Ok();
}

Result Sheet::SetPrintArea(const std::optional<Range>& area) {
    if (Result w = d->Writable(); !w) return w;
    if (area && (area->row1 < 1 || area->col1 < 1 || area->row1 > area->row2 || area->col1 > area->col2 ||
                 area->row2 > kMaxRows || area->col2 > kMaxCols))
        return Result::Fail(QStringLiteral("打印区域无效：") + area->Name());
    d->book->SetPrintArea(d->book->IndexOf(d.get()), d->name, area);
    d->book->saved = false;
    return Result::Ok();
}

std::optional<Range> Sheet::PrintArea() const { return d->book->GetPrintArea(d->book->IndexOf(d.get())); }

Result Sheet::AddPageBreakBefore(int row) { return AddPageBreaksBefore({row}); }

Result Sheet::AddPageBreaksBefore(const QVector<int>& rows) {
    if (Result w = d->Writable(); !w) return w;
    // The breaks there are read once, so that a writer of many pages adds its breaks in one pass.
    QVector<int> have = PageBreaks();
    std::set<int> known(have.begin(), have.end());
    pugi::xml_node rb;
    for (int row : rows) {
        if (row < 2 || row > kMaxRows || !known.insert(row).second) continue;
        if (!rb) rb = d->Child("rowBreaks", true);
        pugi::xml_node b = rb.append_child(d->Name("brk").c_str());
        SetAttr(b, "id", double(row - 1));
        SetAttr(b, "max", 16383.0);
        SetAttr(b, "man", "1");
    }
    if (!rb) return Result::Ok();
    const double n = double(known.size());
    SetAttr(rb, "count", n);
    SetAttr(rb, "manualBreakCount", n);
    d->Touch();
    d->book->saved = false;
    return Result::Ok();
}

Result Sheet::RemovePageBreaks() {
    if (Result w = d->Writable(); !w) return w;
    if (pugi::xml_node rb = d->Child("rowBreaks", false)) d->Root().remove_child(rb);
    d->Touch();
    d->book->saved = false;
    return Result::Ok();
}

QVector<int> Sheet::PageBreaks() const {
    QVector<int> out;
    for (pugi::xml_node b : d->Child("rowBreaks", false).children())
        if (LocalName(b.name()) == "brk") {
            // The id is the row above the break; one that names no row of a sheet is no break.
            long long above = b.attribute("id").as_llong(0);
            if (above >= 1 && above < kMaxRows) out.push_back(int(above) + 1);
        }
    std::sort(out.begin(), out.end());
    return out;
}

UsedRange Sheet::Used() const { return d->Used(); }

}  // namespace plat::sheet
