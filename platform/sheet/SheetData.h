#pragma once
// Inside the workbook layer: compact cell storage, the shared-string table, the style table and
// the package parts. Not for use outside platform/sheet.
#include <zip.h>
#include <pugixml.hpp>

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sheet/Workbook.h"

namespace plat::sheet {

// --- text helpers
std::string Utf8(const QString& s);
QString FromUtf8(std::string_view s);
// Appends text escaped for XML content or a double-quoted attribute.
void AppendEscaped(std::string& out, std::string_view text, bool attribute = false);
// Decodes the five named entities and numeric character references; false for a malformed one.
bool DecodeEntities(std::string_view raw, std::string& out);
// Shortest text that reads back as the same double.
void AppendNumber(std::string& out, double v);
bool ParseDouble(std::string_view s, double& v);
bool ParseInt(std::string_view s, int64_t& v);

// The local part of an element or attribute name ("x:row" -> "row").
inline std::string_view LocalName(std::string_view name) {
    size_t p = name.find(':');
    return p == std::string_view::npos ? name : name.substr(p + 1);
}

// --- limits
// What one workbook may take (the README states them). A file that needs more is refused with a
// message before it fills the memory; the writer keeps to the same part and total sizes, so that
// what it writes always reads. Tests set smaller ones through seam::ScopedLimits.
struct Limits {
    uint64_t partSize = uint64_t(1) << 30;   // one part, decompressed
    uint64_t totalSize = uint64_t(2) << 30;  // the parts read from one file together, decompressed
    int64_t parts = 10000;                   // entries of the package
    uint64_t memory = uint64_t(1) << 30;     // cells, texts, formulas and parsed XML held
    uint64_t token = uint64_t(64) << 20;     // one text run, tag or comment of an XML part
    int seconds = 60;                        // the .xls reader's run (its memory: `memory`)
};
const Limits& CurrentLimits();
// "1 GiB", "64 MiB".
QString SizeText(uint64_t bytes);

// What one load has read and holds so far, against the limits.
class LoadBudget {
public:
    LoadBudget() : m_limits(CurrentLimits()) {}
    // False once the decompressed parts read pass the limit.
    bool Read(uint64_t bytes);
    // False once what the loaded workbook holds passes the limit.
    bool Hold(uint64_t bytes) {
        m_held += bytes;
        return m_held <= m_limits.memory || Over();
    }
    const Limits& limits() const { return m_limits; }
    // Why the last Read or Hold failed.
    const QString& Error() const { return m_error; }

private:
    bool Over();
    Limits m_limits;
    uint64_t m_read = 0, m_held = 0;
    QString m_error;
};

// --- cells
// kInline: a text that a loaded sheet held in the cell itself (kept out of the shared strings so
// that an unchanged sheet and the shared-string part stay as they were).
enum CellType : uint8_t { kEmpty = 0, kNumber, kString, kBool, kError, kFormula, kInline };

struct CellData {
    uint16_t col = 0;  // 1..16384
    uint8_t type = kEmpty;
    uint8_t pad = 0;
    uint32_t style = 0;
    union {
        double num;
        uint32_t idx;  // kString: shared-string index; kFormula, kInline: index in the sheet; kError: code
    } v{0};
};
static_assert(sizeof(CellData) == 16, "cells are kept compact");

enum RowFlags : uint8_t { kRowHidden = 1, kRowCustomHeight = 2, kRowCustomFormat = 4 };

struct RowData {
    int32_t r = 0;
    double ht = 0;
    uint8_t flags = 0;
    uint32_t style = 0;
    uint32_t extra = 0;           // 1 + index of attributes the layer keeps as they were; 0 none
    std::vector<CellData> cells;  // ascending col
    bool HasAttributes() const { return flags != 0 || extra != 0; }
};

struct FormulaData {
    std::string text;             // without the leading "="
    std::string attrs;            // further attributes of <f> as read (t="shared" si="0" ...), raw
    uint8_t cachedType = kEmpty;  // kNumber, kString (text in str), kBool, kError (text in str)
    double num = 0;
    std::string str;
};

// A formula moved by rows and columns, as filling it into another cell moves it.
std::string TranslateFormula(const std::string& formula, int dr, int dc);

// Error codes of cells, by their index.
extern const char* const kErrorCodes[];
extern const int kErrorCodeCount;
uint32_t ErrorIndex(std::string_view code);

// --- shared strings
class StringTable {
public:
    uint32_t Size() const { return uint32_t(m_entries.size()); }
    // Memory an entry takes, with its share of the index.
    static uint64_t Cost(size_t textLen, size_t rawLen) { return 24 + 2 * sizeof(uint32_t) + textLen + rawLen; }
    std::string_view Text(uint32_t i) const;
    // Rich or phonetic entries keep their XML as read.
    std::string_view Raw(uint32_t i) const;
    uint32_t Add(std::string_view text);                              // finds or appends
    uint32_t AddLoaded(std::string_view text, std::string_view raw);  // appends as read
    bool Changed() const { return m_entries.size() != m_loaded; }
    // The root start tag of the part as read (without its counts) and its element prefix.
    void SetRoot(std::string tag, std::string prefix) {
        m_root = std::move(tag);
        m_prefix = std::move(prefix);
    }
    const std::string& RootTag() const { return m_root; }
    const std::string& Prefix() const { return m_prefix; }
    void MarkLoaded() { m_loaded = m_entries.size(); }

private:
    struct Entry {
        uint64_t off;
        uint32_t len;
        uint32_t rawLen;  // raw XML follows the text in the arena
        uint32_t hash;
    };
    std::string_view View(uint64_t off, uint32_t len) const;
    uint64_t Store(std::string_view s);
    void Rehash(size_t capacity);
    void Index(uint32_t i);
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<size_t> m_blockUsed;
    std::vector<size_t> m_blockCap;
    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_slots;  // open addressing, entry index + 1; 0 free
    size_t m_indexed = 0;           // entries [0, m_indexed) are in m_slots
    size_t m_loaded = 0;
    std::string m_root, m_prefix;
};

// --- styles
class StyleTable {
public:
    // A fresh table with the default font and the two fills every file must have.
    void InitNew();
    // Takes styles.xml as read; false when it is not a style sheet.
    bool Load(std::string_view xml, QString& error);
    void SetThemeColors(std::vector<Color> colors) { m_theme = std::move(colors); }

    uint32_t Count() const { return uint32_t(m_xfs.size()); }
    Style Decode(StyleId id) const;
    StyleId Intern(const Style& s);
    bool Changed() const { return m_changed; }
    void MarkSaved() { m_changed = false; }
    std::string Serialize() const;

private:
    pugi::xml_node Child(const char* local, bool create);
    std::string Name(const char* local) const { return m_prefix + local; }
    std::optional<Color> ReadColor(pugi::xml_node c) const;
    Font DecodeFont(uint32_t id) const;
    Borders DecodeBorder(uint32_t id) const;
    uint32_t FindOrAddFont(const Font& f);
    uint32_t FindOrAddFill(const std::optional<Color>& fill);
    uint32_t FindOrAddBorder(const Borders& b);
    uint32_t FindOrAddNumFmt(const QString& code);
    QString NumFmtCode(uint32_t id) const;
    void Reindex();
    static std::string Key(const Style& s);

    pugi::xml_document m_doc;
    std::string m_prefix;
    std::vector<pugi::xml_node> m_xfs, m_fonts, m_fills, m_borders;
    std::map<uint32_t, QString> m_numFmts;  // custom formats by id
    std::unordered_map<std::string, StyleId> m_byKey;
    bool m_keyed = false;
    std::vector<Color> m_theme;
    bool m_changed = false;
};

// --- a sheet
struct SheetData {
    WorkbookData* book = nullptr;
    Sheet* self = nullptr;
    QString name;
    std::string rId;   // relationship id in the workbook
    std::string part;  // "xl/worksheets/sheet1.xml"
    int sheetId = 0;
    std::string state;     // "hidden" / "veryHidden" as read, else empty
    bool dirty = true;     // a new sheet or a changed one is written; others are copied
    bool foreign = false;  // a chart or dialog sheet: always copied as it was
    // Why the sheet takes no writes (a chart sheet, a part of a foreign kind, a part that another
    // sheet names too: what was written would be lost or land in the other sheet); empty: it does.
    QString readOnly;
    Result Writable() const;
    pugi::xml_document doc;     // the worksheet without its rows
    std::string prefix;         // element prefix of the worksheet's XML ("x:" or "")
    std::vector<RowData> rows;  // ascending r
    std::vector<FormulaData> formulas;
    std::vector<std::string> inlines;
    std::vector<std::string> rowExtras;
    size_t lastRow = 0;  // index of the row touched last, for runs of cells in one row

    void InitNew();
    pugi::xml_node Root() const { return doc.document_element(); }
    // The worksheet's child of that local name, created in schema order when asked to.
    pugi::xml_node Child(const char* local, bool create);
    std::string Name(const char* local) const { return prefix + local; }

    RowData* FindRow(int r);
    const RowData* FindRow(int r) const;
    RowData& GetRow(int r);
    CellData* FindCell(int r, int c);
    const CellData* FindCell(int r, int c) const;
    CellData& GetCell(int r, int c);
    // Style a new cell of the row takes: the row's format, else the column's.
    uint32_t DefaultStyle(const RowData& row, int c) const;
    uint32_t ColumnStyle(int c) const;

    Value ValueOf(const CellData& c) const;
    void Assign(CellData& cell, const Value& v);

    void Touch() { dirty = true; }
    UsedRange Used() const;

    // Columns as spans of the <cols> element.
    struct ColSpan {
        int min, max;
        double width;  // 0 with hidden
        bool hasWidth, hidden;
        uint32_t style;
        std::string extra;  // other attributes as read
    };
    std::vector<ColSpan> ReadCols() const;
    void WriteCols(const std::vector<ColSpan>& spans);
    void EditCols(int firstCol, int lastCol, const std::function<void(ColSpan&)>& edit);
    mutable std::vector<uint32_t> colStyles;  // style of each column, from <cols>
    mutable bool colStylesValid = false;
};

// --- the workbook
struct PartEntry {
    std::string name;
    bool fromSource = false;  // copied from the loaded package unless rewritten
    zip_uint64_t index = 0;
    std::string data;  // content when written from memory
    bool drop = false;
};

struct WorkbookData {
    Workbook* self = nullptr;
    QString path;
    bool saved = false;
    std::vector<std::unique_ptr<Sheet>> sheets;
    StringTable strings;
    StyleTable styles;
    int activeTab = 0;     // from 0
    LoadBudget budget;     // of the load that made this workbook
    QString refusedWrite;  // a write refused since the last save, reported by the next one

    // The package as loaded (empty for a new workbook).
    std::shared_ptr<struct SourceZip> source;
    std::vector<PartEntry> parts;    // in package order
    pugi::xml_document workbookXml;  // the workbook part
    std::string wbPrefix;
    pugi::xml_document workbookRels;
    pugi::xml_document contentTypes;
    std::string workbookPart = "xl/workbook.xml";
    std::string sharedStringsPart;  // empty when the package has none
    std::string stylesPart;
    std::vector<std::string> removedParts;  // parts of sheets removed since loading
    bool workbookChanged = true;
    bool relsChanged = true;
    bool typesChanged = true;

    void InitNew();
    pugi::xml_node WbChild(const char* local, bool create);
    std::string WbName(const char* local) const { return wbPrefix + local; }
    SheetData& S(int index0) { return *sheets[size_t(index0)]->d; }
    int IndexOf(const SheetData* s) const;
    QString FreeSheetName() const;
    std::string NewRelId();
    std::string NewSheetPart();
    void AddOverride(const std::string& part, const char* contentType);
    void RemoveOverride(const std::string& part);
    void AddRel(const std::string& id, const char* type, const std::string& target);

    // Print titles and the print area live in the workbook as names local to their sheet.
    void SetPrintTitles(int sheetIndex0, const QString& sheetName, int r1, int r2, int c1, int c2);
    void GetPrintTitles(int sheetIndex0, int& r1, int& r2, int& c1, int& c2) const;
    void SetPrintArea(int sheetIndex0, const QString& sheetName, const std::optional<Range>& area);
    std::optional<Range> GetPrintArea(int sheetIndex0) const;
    // The text of the sheet's defined name ("_xlnm.Print_Titles"); empty when it has none.
    QString DefinedName(int sheetIndex0, const char* name) const;
    // Replaces it; an empty text removes it.
    void SetDefinedName(int sheetIndex0, const char* name, const QString& text);
    void ShiftLocalSheetIds(int from, int delta, int removed = -1);

    Result LoadPackage(const QString& path);
    Result LoadXls(const QString& path);
    Result Write(const QString& target);
};

// True when the text is well-formed XML without a DTD, as every part the layer reads must be.
bool WellFormed(std::string_view text);

// The text of an XML part: the declaration, then the element printed without added white space.
std::string XmlText(const pugi::xml_node& root);

// The worksheet XML of a sheet, written in pieces to `sink` (the rows in between come from the
// cell storage).
void WriteSheetXml(SheetData& s, const std::function<bool(const std::string&)>& sink);
std::string SharedStringsXml(const StringTable& t);
// Reads a worksheet part into the sheet; false with a reason when the XML is not a worksheet.
bool ReadSheetXml(SheetData& s, const std::function<int64_t(char*, size_t)>& read, QString& error);
bool ReadSharedStrings(StringTable& t, LoadBudget& budget, const std::function<int64_t(char*, size_t)>& read,
                       QString& error);

}  // namespace plat::sheet
