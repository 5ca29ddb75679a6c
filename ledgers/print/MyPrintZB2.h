#pragma once
// The book print engine: the general ledger, detail ledger, auxiliary ledger and journal drawn as
// ruled pages, one page of one item at a time into the preview, or page after page and item after
// item on the printer (or a PDF file in its place). An item is one account (general and detail
// ledger) or one auxiliary subject of one account (auxiliary ledger and journal).
//
// A ledger window hands its books over through the module variables below and the settings
// window (MyPrintZBSet.h, ShowBookPrintSettings does it in one call); the settings window copies
// its values into ZbPrintSettings and opens the preview (MyPreviewZB.h), whose buttons ask the
// engine for pages and print jobs. The rows come from the book queries (MyLedgerRows.h).
//
// The page is measured in cells of the character "汉" of the book font: W its width, H its
// height. Every column is a number of cells followed by a gap of one cell; rule line n lies at
// Y0 + (n - 1) H, text line n has its top half a line above it.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "ledgers/books/MyLedgerRows.h"

namespace plat {
class Canvas;
}

namespace lg {

// ---- The hand-off from the ledger windows -------------------------------------------------------

inline QString PrintZbDbName;  // database file of the account set
inline QString PrintZbDwmc;    // the organisation, printed after "单位："
// 1 general ledger (zbzz13), 2 detail ledger (zbmxA13), 3 auxiliary ledger (zbmf14), 4 journal
// (zbmf15).
inline int PrintZbKind = 1;

// The items, index 0 = item 1. Kinds 1 and 2: one account per element of ZbKjdm and ZbKjmc.
// Kinds 3 and 4: element 0 of ZbKjdm, ZbKjmc and ZbKjsx is the account, and one auxiliary subject
// per element of ZbFzdm1 (fzkmGL.id as text), ZbFzmc, ZbFzWb (its sx, 1 foreign currency) and
// ZbFzDw (its unit of measure, kind 3 only). A list the kind does not use has one empty element.
inline QStringList ZbKjdm;
inline QStringList ZbKjmc;
inline QList<int> ZbKjsx;
inline QStringList ZbFzdm1;
inline QStringList ZbFzmc;
inline QList<int> ZbFzWb;
inline QStringList ZbFzDw;

// One auxiliary subject of an auxiliary ledger or journal.
struct ZbSubjectItem {
    QString id;  // fzkmGL.id
    QString name;
    int sx = 0;    // 1 foreign currency
    QString unit;  // unit of measure (auxiliary ledger)
};
// Fills the item lists with accounts (kinds 1 and 2), the unused lists with one empty element.
void SetZbAccountItems(const QStringList& codes, const QStringList& names);
// Fills the item lists with the subjects of one account (kinds 3 and 4).
void SetZbSubjectItems(const QString& kjdm, const QString& kjmc, int kjsx, const QList<ZbSubjectItem>& subjects);
// Empties every item list.
void ClearZbItems();
// The number of items: the subjects for kinds 3 and 4, else the accounts.
int ZbItemCountOf(int kind);

// ---- The engine's settings, written by the settings window before each preview -----------------

struct TZbPrintSettings {
    QString dbName;
    QString dwmc;
    int kind = 1;
    int year = 0, month1 = 1, month2 = 12;
    QString fontName = QStringLiteral("宋体");
    int fontSize = 9;         // points; titles and messages are drawn larger
    int previewDpi = 96;      // the preview page's pixels per inch
    int left = 15, top = 15;  // margins in millimetres
    bool centerW = true, centerH = false;
    bool pause = true;               // "页间暂停！" between printed pages
    int linesPerPage = 25;           // rows per page
    int zyWidth = 20;                // summary, Chinese characters
    int slWidth = 16, djWidth = 16;  // quantity and price, digits (one setting gives both)
    int jeWidth = 16;                // amounts, digits
    int dotSL = 2, dotDJ = 4;        // decimals of quantities and of prices
    bool zzHz = true;                // general ledger: only the opening and total rows
    bool addTo12LJ = true;           // "累    计" rows up to December
    // Without a printer: the PDF file written in its place, its paper and orientation (0 landscape).
    QString pdfFile;
    QString pdfPaper = QStringLiteral("A4");
    int pdfOrient = 1;
    int pdfLength = 2960, pdfWidth = 2090;  // "自定义": tenths of a millimetre
};
inline TZbPrintSettings ZbPrintSettings;

// ---- The engine ---------------------------------------------------------------------------------

enum ZbDevice : int { kZbReset = 0, kZbPreview = 1, kZbPrinter = 2 };

// One page (from 1) of one item (from 1). On the printer one print job of its own; in the preview
// onto the surface the preview set (SetZbPreviewSurface). An item without rows draws only
// "【…】没有数据！" in the preview and nothing on the printer.
void DrawZbPage(int device, int item, int page);
// Every page of the item in order; on the printer one print job, "页间暂停！" between pages when
// the pause is on.
void PrintZbItem(int device, int item);
// Every page of every item; on the printer one print job for the whole book, "页间暂停！"
// between pages when the pause is on.
void PrintZbAll(int device);
// Closes the book query. The next page asked for loads its item afresh.
void CloseZbQueries();
// The next page counts the items, loads its item and measures its device afresh.
void ResetZbDevice();
// What the preview reads after a call: the items, and the pages of the current item.
int ZbItemCount();
int ZbPageCount();
// The preview's surface for the next DrawZbPage(1, ...): its canvas and its size in pixels.
void SetZbPreviewSurface(plat::Canvas* canvas, int width, int height);
// Where printing goes: true with a printer installed (the PDF file forgotten). Without one,
// "电脑未安装打印机，无法打印！" and the offer to write a PDF file instead; true when the operator
// named one.
bool ChooseZbPrintTarget();

// ---- The page model, without a surface ----------------------------------------------------------

// The layout 1-8 of an item: by kind, and for the auxiliary ledger and the journal by the
// account's attribute and the subject's foreign flag. An attribute the table does not name gets
// the plain amount layout of the kind (4, or 3 for the journal); 0 for an unknown kind.
int ZbLayoutOf(int kind, int kjsx, bool foreign);
// "   总分类账   ", "  明细分类账  ", ...
QString ZbLayoutTitle(int layout);
// 9, 15 or 12.
int ZbColumnCount(int layout);
// True for the three layouts with quantity (or foreign amount) and price columns.
inline bool ZbHasQuantities(int layout) { return layout >= 5 && layout <= 7; }
// The width of each column in cells: summary, quantity and amount columns take half of their
// capacity in digits (Chinese characters for the summary), fraction cut off.
QList<int> ZbColumnCells(int layout, int zyWidth, int slWidth, int jeWidth);

// Where the columns lie on a page.
struct ZbTableGeometry {
    int W = 0, H = 0;      // the cell
    int x0 = 0, y0 = 0;    // the origin, after centring
    QList<int> widths;     // pixels of each column
    QList<int> rules;      // left rule of each column, from the page's left edge
    int tableWidth = 0;    // T
    int heightNeeded = 0;  // (2 rows per page + 11) H
    int RuleY(int line) const { return y0 + (line - 1) * H; }
    int TextY(int line) const { return y0 + (line - 1) * H - H / 2; }
    int Right() const { return x0 + tableWidth; }
};
// Lays the columns out from the margins' origin; centring replaces it on its axis.
ZbTableGeometry LayOutZbColumns(const QList<int>& cells, int W, int H, int pageWidth, int pageHeight, int x0, int y0,
                                bool centerW, bool centerH, int linesPerPage);
// The margin's origin on an axis of the preview: millimetres at the preview's pixels per inch,
// fraction cut off.
int ZbPreviewMargin(double mm, int dpi);

// The rows of an item: data rows of the book as printed, fill rows ("累    计" up to December),
// their sum and the pages.
struct ZbRowCounts {
    int data = 0, fill = 0, total = 0, pages = 0;
    int lastMonth = 0;  // month of the book's last row
};
ZbRowCounts CountZbRows(int dataRows, int lastMonth, int linesPerPage, bool fillTo12);
// The rows (from 1) of a page: first and last (last 0 when the item has none), and how many
// ruled rows the page has (the last page only its own).
struct ZbPageRows {
    int first = 0, last = 0, ruled = 0;
};
ZbPageRows ZbRowsOfPage(const ZbRowCounts& counts, int page, int linesPerPage);

// The formats of the figures of one run.
struct ZbFormats {
    int slWidth = 16, dotSL = 2, djWidth = 16, dotDJ = 4;
    QString Quantity(double v) const;  // "%<slWidth>.<dotSL>n"
    QString Price(double v) const;     // "%<djWidth>.<dotDJ>n"
};

// The figures of a whole book: the year's totals from its last row, the final balance, the
// direction and the month-end balances. Texts keep the full width of their format.
struct ZbBookTotals {
    QString jf = QStringLiteral("0.00"), df = QStringLiteral("0.00"), ye = QStringLiteral("0.00");
    QString fx = QStringLiteral("借");
    QString jfsl = QStringLiteral("0.00"), dfsl = QStringLiteral("0.00"), yesl = QStringLiteral("0.00");
    QString jfdj = QStringLiteral("0.00"), dfdj = QStringLiteral("0.00"), yedj = QStringLiteral("0.00");
    std::array<QString, 13> monthEnd;  // index = month 1-12
};
// From every row of the book, before the summary filter. The final balance is that of the last
// row that carries one (an opening row, a voucher line, or a month total that ends its month,
// LedgerRow::CarriesBalance), never of another total; so a general ledger read totals-only gives
// the same totals as read whole.
ZbBookTotals TakeZbBookTotals(const std::vector<LedgerRow>& rows, bool quantities, const ZbFormats& f);

// The texts of one printed row, one per column, and the alignment of each (0 left, 1 right, 2
// centred).
struct ZbRowCells {
    QStringList texts;
    QList<int> aligns;
};
// Data row at position k (from 1) on its page.
ZbRowCells ZbDataRowCells(const LedgerRow& row, int k, int layout, bool zzHz, const ZbBookTotals& totals,
                          const ZbFormats& f);
// The fill row of a month after the book's last: "累    计" with the year's totals and the final
// balance.
ZbRowCells ZbFillRowCells(int month, int k, int layout, const ZbBookTotals& totals);

// The cell text routine: a text that does not fit its box is drawn a size smaller, and a
// left-aligned one that does not fit even then is split into two lines. alignment 0 left,
// 1 right, 2 centred.
void DrawCellText(plat::Canvas& canvas, int boxWidth, int x, int y, int fontSize, const QString& text, int alignment);

}  // namespace lg
