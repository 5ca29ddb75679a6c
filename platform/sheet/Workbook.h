#pragma once
// Workbooks in the Office Open XML format (.xlsx), read and written by the program itself, and
// legacy .xls workbooks read (values only). Every import, export, report and quick report goes
// through this layer.
//
// Rows, columns and sheets count from 1, as the spreadsheet numbers them ("A1" is row 1,
// column 1; sheet 1 is the first tab). A loaded workbook is saved back with every part that was
// not changed copied as it was; a changed sheet keeps what the layer does not model (conditional
// formats, validations, drawings and so on) because its XML is edited, not rebuilt.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "platform/sheet/Style.h"
#include "platform/text/Result.h"

namespace plat::sheet {

// The platform's result: ok, or the reason in words a user can read.
using Result = plat::Result;

// The largest sheet the format allows.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxCols = 16384;
// The longest text of a cell (UTF-16 units); a longer one is cut to it when it is set.
inline constexpr int kMaxTextLength = 32767;

// "A" for 1, "Z" for 26, "AA" for 27 ... "XFD" for 16384; empty outside 1..16384.
QString ColumnName(int col);
// Column number of "A".."XFD" (no row part); 0 when it is not one.
int ColumnNumber(QStringView letters);
// "B3" for row 3, column 2.
QString CellName(int row, int col);
// Whether a spreadsheet program has the file open: it keeps a lock file beside it
// (".~lock.<name>#" or "~$<name>"). Writing over such a file would lose what the user changes there.
bool HeldOpenElsewhere(const QString& path);
// Reads "B3" or "$B$3"; false when the text is not a cell name inside the sheet's limits.
bool ParseCellName(QStringView name, int& row, int& col);

// A block of cells, corners included; rows and columns from 1.
struct Range {
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    static Range Cell(int row, int col) { return {row, col, row, col}; }
    // "A1:C3", "B2" or "$A$1:$C$3"; nullopt when the text is none of these.
    static std::optional<Range> Parse(QStringView text);
    QString Name() const;  // "A1:C3", or "B2" for a single cell
    int Rows() const { return row2 - row1 + 1; }
    int Cols() const { return col2 - col1 + 1; }
    bool Contains(int row, int col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
    bool Intersects(const Range& o) const {
        return row1 <= o.row2 && o.row1 <= row2 && col1 <= o.col2 && o.col1 <= col2;
    }
    bool operator==(const Range&) const = default;
};

enum class ValueType { Empty, Number, Text, Bool, Error };

// What a cell holds. A formula cell has its formula ("=SUM(A1:A3)") and the result the
// spreadsheet program computed when it last saved the file (Empty when none was stored).
struct Value {
    ValueType type = ValueType::Empty;
    double number = 0;  // Number; Bool as 0 or 1
    QString text;       // Text, or the error code ("#N/A") of an Error
    QString formula;    // empty when the cell holds no formula

    static Value Number(double v) { return {ValueType::Number, v, {}, {}}; }
    static Value Text(const QString& t) { return {ValueType::Text, 0, t, {}}; }
    static Value Bool(bool b) { return {ValueType::Bool, b ? 1.0 : 0.0, {}, {}}; }
    bool IsEmpty() const { return type == ValueType::Empty && formula.isEmpty(); }
    // The value as the spreadsheet's automation gave it as text: numbers in their shortest
    // form ("12", "1234.5", "-0.25"), booleans "TRUE"/"FALSE", the error code, the text itself.
    QString ToText() const;
    bool operator==(const Value&) const = default;
};

// The cells that hold a value or a formula (cells that only carry a style do not count).
struct UsedRange {
    bool empty = true;
    int firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
    // Counts from the first used row and column, as the spreadsheet's UsedRange counts.
    int RowCount() const { return empty ? 0 : lastRow - firstRow + 1; }
    int ColCount() const { return empty ? 0 : lastCol - firstCol + 1; }
};

enum class Orientation { Default, Portrait, Landscape };

// Page setup of a sheet. Unset optionals leave the spreadsheet program's defaults.
struct PageSetup {
    int paperSize = 0;  // the spreadsheet's paper codes: 8 A3, 9 A4, 11 A5, 12 B4, 13 B5; 0 unset
    Orientation orientation = Orientation::Default;
    // Margins in points (1/72 inch), as the automation interface took them.
    std::optional<double> leftMargin, rightMargin, topMargin, bottomMargin, headerMargin, footerMargin;
    bool centerHorizontally = false;
    bool centerVertically = false;
    int zoom = 0;  // percent, 10..400; 0 unset
    // Fit to so many pages wide and tall (0: as many as needed); used when fitToPage is set.
    bool fitToPage = false;
    int fitWidth = 1, fitHeight = 1;
    // Rows and columns repeated on every printed page; 0 none.
    int titleRowFirst = 0, titleRowLast = 0;
    int titleColFirst = 0, titleColLast = 0;
    bool operator==(const PageSetup&) const = default;
};

class Workbook;
struct SheetData;
struct WorkbookData;

class Sheet {
public:
    ~Sheet();
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    Workbook& Book() const;
    QString Name() const;
    // Fails for an empty name, one longer than 31 characters, one holding []:*?/\ or the name
    // of another sheet of the workbook.
    Result SetName(const QString& name);

    // Ok when the sheet takes writes. A chart sheet, a sheet whose part is of a kind the layer
    // does not know, and each of two sheets that name one part do not: every write to them (the
    // setters below) changes nothing and fails with the reason, and so does the workbook's next
    // save, so that nothing written is lost without a word.
    Result Writable() const;

    // --- values
    Value CellValue(int row, int col) const;
    Value CellValue(QStringView cellName) const;
    // CellValue(...).ToText().
    QString Text(int row, int col) const;
    // The number of a Number cell, 0 otherwise.
    double Number(int row, int col) const;
    QString Formula(int row, int col) const;  // "=..." or empty

    // Setting a value keeps the cell's style; a row or column outside the sheet changes nothing and
    // fails with the reason. An empty
    // text empties the cell. A text longer than kMaxTextLength is cut to it; in the file, control
    // characters are written in the spreadsheet's escape ("_x0001_") and U+FFFE/U+FFFF left out.
    Result SetText(int row, int col, const QString& text);
    Result SetNumber(int row, int col, double v);
    Result SetBool(int row, int col, bool v);
    // "=SUM(B2:B9)": written as a formula that the spreadsheet program computes when it opens
    // the file. A text that does not begin with "=" is written as text.
    Result SetFormula(int row, int col, const QString& formula);
    Result SetValue(int row, int col, const Value& v);
    // Also by name: SetText("B3", ...).
    Result SetValue(QStringView cellName, const Value& v);
    // Empties the value, keeps the style.
    Result ClearValue(int row, int col);
    // Empties the values of a block (styles stay).
    Result ClearValues(const Range& r);

    // Fast paths for writers of many cells: value and style in one step.
    Result SetText(int row, int col, const QString& text, StyleId style);
    Result SetNumber(int row, int col, double v, StyleId style);

    // --- styles
    Style CellStyle(int row, int col) const;
    StyleId CellStyleId(int row, int col) const;
    Result SetCellStyle(int row, int col, const Style& s);
    Result SetCellStyle(int row, int col, StyleId id);
    // Gives every cell of the block its own style changed by `change` (cells that exist or not),
    // as setting one property of a range did in the spreadsheet: the other properties stay.
    Result ModifyStyle(const Range& r, const std::function<void(Style&)>& change);
    Result SetStyle(const Range& r, const Style& s);
    // Shortcuts of ModifyStyle.
    Result SetNumberFormat(const Range& r, const QString& format);
    Result SetFontColor(const Range& r, Color c);
    Result SetBorders(const Range& r, LineStyle s);  // every edge of every cell

    // A whole row's format (cells added to the row later take it too) applied to the cells it
    // already has: as setting a row's font colour in the spreadsheet did.
    Result ModifyRowStyle(int row, const std::function<void(Style&)>& change);
    // The row's font colour: the colour of its row format, otherwise the colour all its cells
    // with a value share; nullopt when they differ or none is set.
    std::optional<Color> RowFontColor(int row) const;
    // The same for whole columns (their format, and the cells they already have).
    Result ModifyColumnStyle(int firstCol, int lastCol, const std::function<void(Style&)>& change);
    std::optional<Color> CellFontColor(int row, int col) const;

    // --- merges
    // Fails when the block overlaps a merged block already there (a single cell is no merge).
    Result Merge(const Range& r);
    Result Unmerge(const Range& r);  // removes the merged blocks that intersect r
    QVector<Range> Merges() const;

    // --- sizes
    // Width in characters of the default font (the spreadsheet's ColumnWidth); 0 hides.
    Result SetColumnWidth(int col, double width);
    Result SetColumnWidths(int firstCol, int lastCol, double width);
    // The set width, or nullopt for the default width; 0 for a hidden column.
    std::optional<double> ColumnWidth(int col) const;
    // Height in points; 0 hides.
    Result SetRowHeight(int row, double points);
    std::optional<double> RowHeight(int row) const;

    // --- printing
    PageSetup GetPageSetup() const;
    Result SetPageSetup(const PageSetup& p);
    // The block that is printed (the spreadsheet's print area); nullopt prints every used cell.
    // Fails for a block that is not inside the sheet's limits, corners in order.
    Result SetPrintArea(const std::optional<Range>& area);
    std::optional<Range> PrintArea() const;
    // A manual page break above the row (the row starts a new page).
    Result AddPageBreakBefore(int row);
    // The same for many rows in one pass (rows that have a break already are passed over).
    Result AddPageBreaksBefore(const QVector<int>& rows);
    Result RemovePageBreaks();
    QVector<int> PageBreaks() const;  // rows that start a page, ascending

    UsedRange Used() const;

private:
    friend class Workbook;
    friend struct WorkbookData;
    friend struct SheetData;
    explicit Sheet(std::unique_ptr<SheetData> d);
    std::unique_ptr<SheetData> d;
};

class Workbook {
public:
    // A new workbook with one sheet "Sheet1".
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;

    // Loads a .xlsx, or a legacy .xls (values only; such a workbook is saved as .xlsx). The
    // kind is told by the file's content, not its name. On failure the workbook is left empty
    // of sheets and the result says why.
    Result Load(const QString& path);
    // The file it was loaded from or last saved to; empty for a new workbook.
    QString Path() const;

    // Saves to Path(). Writes a temporary file beside the target and renames it over the target,
    // so a failure leaves the target as it was and no half-written file behind.
    Result Save();
    // Saves under another name, which becomes Path().
    Result SaveAs(const QString& path);
    // False after any change since the last load or save (the spreadsheet's Saved flag).
    bool Saved() const;

    int SheetCount() const;
    Sheet& SheetAt(int index);  // from 1
    const Sheet& SheetAt(int index) const;
    Sheet* FindSheet(const QString& name);
    // Adds a sheet in front of sheet `before` (from 1), or at the end when before is 0 or past
    // the last; the name defaults to the first free "SheetN".
    Sheet& AddSheet(const QString& name = {}, int before = 0);
    // Fails for the last sheet of the workbook.
    Result RemoveSheet(int index);
    QStringList SheetNames() const;

    // The sheet shown first when the file is opened (from 1).
    int ActiveSheetIndex() const;
    void SetActiveSheet(int index);
    Sheet& ActiveSheet();

    // The workbook's style entry for a look; the same look gives the same id.
    StyleId Intern(const Style& s);
    Style StyleOf(StyleId id) const;

private:
    friend class Sheet;
    friend struct SheetData;
    std::unique_ptr<WorkbookData> d;
};

}  // namespace plat::sheet
