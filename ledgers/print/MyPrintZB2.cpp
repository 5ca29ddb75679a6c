/*
 * Turns the print settings and the item lists into drawn ledger pages, for the preview or for a
 * job on a printer or PDF file. Free functions choose the layout, geometry, row counts and cell
 * texts; one engine state keeps the loaded item with its rows and totals, and the measures of the
 * current surface. For each page MakeCurrent loads the item if needed and UseSurface sets the
 * canvas, then Measure runs if the measures are stale and PaintPage draws. Print requests nest,
 * and a job lasts until the outermost one ends. The item lists have to be filled before anything
 * is drawn.
 */
#include "ledgers/print/MyPrintZB2.h"

#include <QColor>
#include <QRect>
#include <cmath>
#include <memory>

#include "core/MyNumbers.h"
#include "core/MyPubStatus.h"
#include "core/MyToXls.h"
#include "platform/forms/Dialogs.h"
#include "platform/print/Canvas.h"
#include "platform/print/Printer.h"
#include "platform/text/Gbk.h"

namespace lg {

// ---- The hand-off -------------------------------------------------------------------------------

void SetZbAccountItems(const QStringList& codes, const QStringList& names) {
    ZbKjdm = codes;
    ZbKjmc = names;
    // For these books each account is an item; the subject lists get a single empty entry, and
    // LoadItem's value() lookups give 0 or an empty text beyond it.
    ZbKjsx = {0};
    ZbFzdm1 = {QString()};
    ZbFzmc = {QString()};
    ZbFzWb = {0};
    ZbFzDw = {QString()};
}

// Here the single account is shared and each subject is an item. The four subject lists run in
// parallel, so item n is entry n - 1 in each; they are cleared first because the loop appends.
void SetZbSubjectItems(const QString& kjdm, const QString& kjmc, int kjsx, const QList<ZbSubjectItem>& subjects) {
    ClearZbItems();
    ZbKjdm = {kjdm};
    ZbKjmc = {kjmc};
    ZbKjsx = {kjsx};
    for (const ZbSubjectItem& s : subjects) {
        ZbFzdm1 << s.id;
        ZbFzmc << s.name;
        ZbFzWb << s.sx;
        ZbFzDw << s.unit;
    }
}

void ClearZbItems() {
    ZbKjdm.clear();
    ZbKjmc.clear();
    ZbKjsx.clear();
    ZbFzdm1.clear();
    ZbFzmc.clear();
    ZbFzWb.clear();
    ZbFzDw.clear();
}

// Kinds 3 and 4 have one item per subject, the others one per account. LoadItem makes the same
// distinction, and the two have to agree.
int ZbItemCountOf(int kind) { return static_cast<int>(kind == 3 || kind == 4 ? ZbFzdm1.size() : ZbKjdm.size()); }

// ---- The page model -----------------------------------------------------------------------------

int ZbLayoutOf(int kind, int kjsx, bool foreign) {
    // The foreign flag matters only to kinds 3 and 4. For example, kind 4 with kjsx 2 gives layout
    // 8, or 5 when foreign, while kind 3 with kjsx 2 gives 3, or 5 when foreign. An unknown kind
    // gives 0, which has no title.
    switch (kind) {
    case 1: return 1;
    case 2: return 2;
    case 3:
        if (kjsx == 1 || kjsx == 2) return foreign ? 5 : 3;
        if (kjsx == 4 || kjsx == 14) return 6;
        if (kjsx == 3 || kjsx == 5 || kjsx == 6 || kjsx == 7 || kjsx == 13) return foreign ? 7 : 4;
        return 4;
    case 4:
        if (kjsx == 2) return foreign ? 5 : 8;
        if (kjsx == 1) return foreign ? 5 : 3;
        return 3;
    default: return 0;
    }
}

QString ZbLayoutTitle(int layout) {
    switch (layout) {
    case 1: return QStringLiteral("   总分类账   ");
    case 2:
    case 4: return QStringLiteral("  明细分类账  ");
    case 3: return QStringLiteral("日记账「Ⅰ式」");
    case 5: return QStringLiteral("日记账「外币」");
    case 6: return QStringLiteral("  数量明细账  ");
    case 7: return QStringLiteral("  外币明细账  ");
    case 8: return QStringLiteral("日记账「Ⅱ式」");
    default: return {};
    }
}

// Has to equal the length of the list ZbColumnCells makes for the same layout, because DrawRow
// looks up a width and a rule for each cell text.
int ZbColumnCount(int layout) {
    if (ZbHasQuantities(layout)) return 15;
    return layout == 8 ? 12 : 9;
}

QList<int> ZbColumnCells(int layout, int zyWidth, int slWidth, int jeWidth) {
    // Two units of a width setting make one Chinese character cell; an odd unit is dropped, so 15
    // gives 7 cells.
    const int zy = zyWidth / 2, sl = slWidth / 2, je = jeWidth / 2;
    QList<int> cells = {1, 1, 1, 2, zy};
    // After the five common columns, the order here fixes the column numbers used by FiguresOf,
    // HeadingsOf and DrawFrame. A change has to be made in all of them.
    if (ZbHasQuantities(layout)) cells << sl << sl << je << sl << sl << je << 1 << sl << sl << je;
    else if (layout == 8) cells << 10 << 5 << 5 << je << je << 1 << je;
    else cells << je << je << 1 << je;
    return cells;
}

ZbTableGeometry LayOutZbColumns(const QList<int>& cells, int W, int H, int pageWidth, int pageHeight, int x0, int y0,
                                bool centerW, bool centerH, int linesPerPage) {
    ZbTableGeometry g;
    g.W = W;
    g.H = H;
    // Each column takes its cells plus one more W as the gap around its text. With W = 20, cells
    // 1, 1, 1, 2 give widths 20, 20, 20, 40 and rules at 0, 40, 80, 120, and the next column
    // starts at 180.
    int rule = 0;
    for (int c : cells) {
        g.widths << c * W;
        g.rules << rule;
        rule += c * W + W;
    }
    g.tableWidth = rule;
    // Each printed line takes two text heights, and 11 more are for the title, headings and edges:
    // 20 lines need 51 * H. It is based on a full page, so a short last page keeps the same top.
    g.heightNeeded = (2 * linesPerPage + 11) * H;
    g.x0 = centerW ? (pageWidth - g.tableWidth) / 2 : x0;
    g.y0 = centerH ? (pageHeight - g.heightNeeded) / 2 : y0;
    // The rules are counted from 0 until now, because a centred origin depends on the finished
    // table width.
    for (int& r : g.rules) r += g.x0;
    return g;
}

// Cuts off rather than rounds: 10 mm at 96 dots per inch is 37.8 and gives 37.
int ZbPreviewMargin(double mm, int dpi) { return static_cast<int>(mm * dpi / 25.4); }

ZbRowCounts CountZbRows(int dataRows, int lastMonth, int linesPerPage, bool fillTo12) {
    ZbRowCounts c;
    // A book without rows gets no fill rows either, so it has no pages at all.
    if (dataRows <= 0) return c;
    c.data = dataRows;
    c.lastMonth = lastMonth;
    // One fill row for each month after the last one with data. For example, 30 data rows ending
    // in month 9 get 3 fill rows, 33 in total, and with 20 lines per page (33 + 19) / 20 gives 2
    // pages.
    c.fill = fillTo12 ? qMax(0, 12 - lastMonth) : 0;
    c.total = c.data + c.fill;
    c.pages = linesPerPage > 0 ? (c.total + linesPerPage - 1) / linesPerPage : 0;
    return c;
}

// Rows and pages count from 1. With 33 rows and 20 per page, page 2 is rows 21 to 33 with 13 ruled
// lines; page 3 would start at 41, past the end, and gets last = 0. Callers test last == 0 for "no
// such page".
ZbPageRows ZbRowsOfPage(const ZbRowCounts& counts, int page, int linesPerPage) {
    ZbPageRows r;
    if (page < 1 || linesPerPage < 1) return r;
    r.first = (page - 1) * linesPerPage + 1;
    r.last = qMin(counts.total, page * linesPerPage);
    if (r.last < r.first) {
        r.last = 0;
        return r;
    }
    r.ruled = r.last - r.first + 1;
    return r;
}

namespace {

// An amount as the totals keep it, "%14.2n"; a value that rounds to nothing is never "-0.00".
QString Amount(double v) { return Format14_2n(RoundTo(v, 2) == 0 ? 0.0 : v); }
// Zero means zero at the printed number of decimals: -0.004 counts as zero at 2 places but not at
// 3.
bool IsZero(double v, int places) { return RoundTo(v, places) == 0; }
QString Direction(int kjfx) { return kjfx != 0 ? QStringLiteral("贷") : QStringLiteral("借"); }
QString Padded(int v, int width) { return QStringLiteral("%1").arg(v, width); }

enum Align { kLeft = 0, kRight = 1, kCentre = 2 };

// The columns of the figures of a layout.
struct FigureColumns {
    int jf, df, fx, ye;
    // -1 marks a column the layout does not have; such a number must not be used as an index, so
    // its users test the layout or the sign first.
    int jfsl = -1, jfdj = -1, dfsl = -1, dfdj = -1, yesl = -1, yedj = -1;
    int fzkmmc2 = -1, qtxx1 = -1, qtxx2 = -1;
};

FigureColumns FiguresOf(int layout) {
    if (ZbHasQuantities(layout)) {
        FigureColumns f{7, 10, 11, 14};
        f.jfsl = 5, f.jfdj = 6, f.dfsl = 8, f.dfdj = 9, f.yesl = 12, f.yedj = 13;
        return f;
    }
    if (layout == 8) {
        FigureColumns f{8, 9, 10, 11};
        f.fzkmmc2 = 5, f.qtxx1 = 6, f.qtxx2 = 7;
        return f;
    }
    return FigureColumns{5, 6, 7, 8};
}

// Empty cells with the alignments of the layout's columns.
ZbRowCells EmptyCells(int layout) {
    ZbRowCells cells;
    const int n = ZbColumnCount(layout);
    for (int i = 0; i < n; ++i) {
        // The first four columns are left aligned and the rest right aligned; summary, direction
        // and the text columns of layout 8 are then changed.
        cells.texts << QString();
        cells.aligns << (i < 4 ? kLeft : kRight);
    }
    const FigureColumns f = FiguresOf(layout);
    cells.aligns[4] = kCentre;
    cells.aligns[f.fx] = kCentre;
    for (int c : {f.fzkmmc2, f.qtxx1, f.qtxx2})
        if (c >= 0) cells.aligns[c] = kLeft;
    return cells;
}

}  // namespace

// A value that rounds to nothing is replaced by plain 0, so no minus sign is left in front of
// zeros. The result keeps its padding to the set width.
QString ZbFormats::Quantity(double v) const { return FormatN(IsZero(v, dotSL) ? 0.0 : v, slWidth, dotSL); }
QString ZbFormats::Price(double v) const { return FormatN(IsZero(v, dotDJ) ? 0.0 : v, djWidth, dotDJ); }

ZbBookTotals TakeZbBookTotals(const std::vector<LedgerRow>& rows, bool quantities, const ZbFormats& f) {
    ZbBookTotals t;
    // back() on an empty vector is undefined, so an empty book leaves with empty texts.
    if (rows.empty()) return t;
    const LedgerRow& last = rows.back();
    t.jf = Amount(last.jfje);
    t.df = Amount(last.dfje);
    t.fx = Direction(last.kjfx);
    if (quantities) {
        t.jfsl = f.Quantity(last.jfsl);
        t.dfsl = f.Quantity(last.dfsl);
        t.jfdj = f.Price(last.jfdj);
        t.dfdj = f.Price(last.dfdj);
    }
    // The balance of the last row that carries one: totals carry none (but the month total that
    // ends its month, whose balance is its last row's), so a last month of totals only takes it
    // from the months before.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (!it->CarriesBalance()) continue;
        t.ye = Amount(it->yeje);
        if (quantities) {
            t.yesl = f.Quantity(it->yesl);
            t.yedj = f.Price(it->yedj);
        }
        break;
    }
    // Later rows overwrite earlier ones of the same month, which leaves the month's last balance.
    // The range test keeps other month values from being used as an index.
    for (const LedgerRow& r : rows)
        if (r.CarriesBalance() && r.month >= 1 && r.month <= 12) t.monthEnd[size_t(r.month)] = Amount(r.yeje);
    // A month without a balance takes the one before it, in ascending order so that gaps of
    // several months fill up. With balances only in months 3 and 6, months 4 and 5 take that of 3,
    // 7 to 12 that of 6, and 1 and 2 stay empty.
    for (size_t m = 2; m <= 12; ++m)
        if (t.monthEnd[m].isEmpty()) t.monthEnd[m] = t.monthEnd[m - 1];
    return t;
}

ZbRowCells ZbDataRowCells(const LedgerRow& row, int k, int layout, bool zzHz, const ZbBookTotals& totals,
                          const ZbFormats& f) {
    ZbRowCells cells = EmptyCells(layout);
    QStringList& t = cells.texts;
    const FigureColumns c = FiguresOf(layout);
    // Both kinds of total row are treated apart below, because their own balance fields are not
    // printed.
    const bool total = row.flag == kLedgerMonthTotal || row.flag == kLedgerCumTotal;
    t[0] = Padded(k, 2);
    t[1] = Padded(row.month, 2);
    // Only voucher lines have a day and number and a left-aligned summary; the texts of other rows
    // stay centred.
    if (row.IsLine()) {
        t[2] = Padded(row.day, 2);
        t[3] = Padded(row.pzh, 4);
        cells.aligns[4] = kLeft;
    }
    t[4] = row.zy;
    // A settled balance reads "平" instead of a side. A total row skips that test, as a zero in its
    // balance field says nothing about the account.
    t[c.fx] = !total && IsZero(row.yeje, 2) ? QStringLiteral("平") : Direction(row.kjfx);
    // Zero amounts leave the cell blank. Trimming removes the padding, which would otherwise count
    // in the width that DrawCellText fits and aligns.
    if (!IsZero(row.jfje, 2)) t[c.jf] = Amount(row.jfje).trimmed();
    if (!IsZero(row.dfje, 2)) t[c.df] = Amount(row.dfje).trimmed();
    if (row.flag == kLedgerMonthTotal) {
        // The general ledger summary has no voucher lines to show the balance, so its month total
        // shows the month-end balance instead. In other books this cell stays empty.
        if (layout == 1 && zzHz && row.month >= 1 && row.month <= 12) t[c.ye] = totals.monthEnd[size_t(row.month)];
    } else if (row.flag != kLedgerCumTotal) {
        t[c.ye] = Amount(row.yeje).trimmed();
    }
    if (ZbHasQuantities(layout)) {
        // The zero test uses the column's own decimals, so a quantity of 0.004 is blank at 2
        // places and printed at 3.
        const auto put = [&](int col, double v, bool price) {
            if (!IsZero(v, price ? f.dotDJ : f.dotSL)) t[col] = (price ? f.Price(v) : f.Quantity(v)).trimmed();
        };
        put(c.jfsl, row.jfsl, false);
        put(c.jfdj, row.jfdj, true);
        put(c.dfsl, row.dfsl, false);
        put(c.dfdj, row.dfdj, true);
        // Where the balance is not printed, neither is its quantity.
        if (!total) {
            put(c.yesl, row.yesl, false);
            put(c.yedj, row.yedj, true);
        }
    }
    // Only this layout has these three columns; in the others their numbers are -1.
    if (layout == 8) {
        t[c.fzkmmc2] = row.fzkmmc2;
        t[c.qtxx1] = row.qtxx1;
        t[c.qtxx2] = row.qtxx2;
    }
    return cells;
}

// Stands for a month after the last one with data. Nothing was booked in it, so each such row
// repeats the same closing totals and balance and differs only in line number and month.
ZbRowCells ZbFillRowCells(int month, int k, int layout, const ZbBookTotals& totals) {
    ZbRowCells cells = EmptyCells(layout);
    QStringList& t = cells.texts;
    const FigureColumns c = FiguresOf(layout);
    t[0] = Padded(k, 2);
    t[1] = Padded(month, 2);
    t[4] = kCumTotalText;
    t[c.jf] = totals.jf;
    t[c.df] = totals.df;
    t[c.fx] = totals.fx;
    t[c.ye] = totals.ye;
    if (ZbHasQuantities(layout)) {
        t[c.jfsl] = totals.jfsl;
        t[c.jfdj] = totals.jfdj;
        t[c.dfsl] = totals.dfsl;
        t[c.dfdj] = totals.dfdj;
        t[c.yesl] = totals.yesl;
        t[c.yedj] = totals.yedj;
    }
    return cells;
}

// Fits a text into its box: at full size if it goes in, else at a reduced size, and left-aligned
// text that is still too wide goes on two lines. The canvas is left at whichever size was used, so
// a caller that draws directly afterwards sets its size again.
void DrawCellText(plat::Canvas& canvas, int boxWidth, int x, int y, int fontSize, const QString& text, int alignment) {
    if (text.isEmpty()) return;
    // Size 11 is reduced to 9, and 12 also to 9.
    const int reduced = fontSize <= 11 ? fontSize - 2 : fontSize - 3;
    const QString han = QStringLiteral("汉");
    canvas.SetFontSize(fontSize);
    const int width = canvas.TextWidth(text);
    const int wn = canvas.TextWidth(han);
    canvas.SetFontSize(reduced);
    const int widthReduced = canvas.TextWidth(text);
    const int wr = canvas.TextWidth(han);

    // The reduced size is the starting choice. Right-aligned or centred text too wide even for
    // that stays on one line and runs over the box: 120 wide in a box of 100, right aligned, it
    // starts 20 left of x.
    int size = reduced, w = widthReduced;
    if (width <= boxWidth) {
        size = fontSize;
        w = width;
    } else if (widthReduced > boxWidth && alignment == kLeft) {
        // Two lines at the smaller size: as many leading characters as the box holds (of the
        // first 500 bytes), then the rest.
        int cut = 0, bytes = 0;
        // The split is measured at the reduced size, which is still set on the canvas. If not even
        // one character fits, cut stays 0 and the whole text goes on the second line.
        for (int i = 0; i < text.size(); ++i) {
            bytes += plat::GbkCharWidth(text.at(i));
            if (bytes > 500 || canvas.TextWidth(text.left(i + 1)) > boxWidth) break;
            cut = i + 1;
        }
        // The width of "汉" serves as the text height. With 20 at full size and 16 reduced, the
        // lines start at y - 8 and y + 12, leaving 4 pixels between them around the middle of a
        // full-size character.
        canvas.TextOut(x, y + wn / 2 - 2 - wr, text.left(cut));
        canvas.TextOut(x, y + wn / 2 + 2, text.mid(cut));
        return;
    }
    canvas.SetFontSize(size);
    if (alignment == kRight) canvas.TextOut(x + boxWidth - w, y, text);
    else if (alignment == kCentre) canvas.TextOut(x + static_cast<int>(boxWidth / 2.0 - w / 2.0), y, text);
    else canvas.TextOut(x, y, text);
}

// ---- The engine ---------------------------------------------------------------------------------

namespace {

TZbPrintSettings& S() { return ZbPrintSettings; }

// The print job of one request: begun at its first page, ended when the request ends.
struct ZbJob {
    std::unique_ptr<plat::PrintJob> job;
    std::unique_ptr<plat::Canvas> canvas;
    // Tells PrintPage whether a page change is due: the first page needs none.
    int pages = 0;
    bool pdf = false;
    // Set when the job cannot begin; it stops the remaining pages of the request, so the message
    // appears once.
    bool failed = false;
};

// The state kept between calls, so that turning pages of one item neither queries nor measures
// again. The rows, counts, totals and layout belong to the loaded item; W, H, the origin and the
// geometry belong to the measured surface.
struct Engine {
    int device = kZbReset;
    int item = 0;
    int itemCount = 0;
    Query book;
    std::vector<LedgerRow> rows;  // as printed: without the voucher lines under the summary flag
    int layout = 0;
    bool fill = false;
    ZbRowCounts counts;
    ZbBookTotals totals;
    ZbFormats formats;
    QString itemLabel, unit;
    // The surface drawn on and its measures.
    plat::Canvas* canvas = nullptr;
    int pageW = 0, pageH = 0;
    bool measured = false;
    int measuredDpi = 0;
    int W = 0, H = 0, x0 = 0, y0 = 0;
    ZbTableGeometry geo;
    // The preview's surface.
    plat::Canvas* previewCanvas = nullptr;
    int previewW = 0, previewH = 0;
    // The open request on the printer.
    int requests = 0;
    ZbJob job;
};

Engine& E() {
    static Engine e;
    return e;
}

QString KindName(int kind) {
    switch (kind) {
    case 1: return QStringLiteral("总分类账");
    case 2: return QStringLiteral("明细分类账");
    case 3: return QStringLiteral("辅助明细账");
    case 4: return QStringLiteral("日记账");
    default: return QStringLiteral("账簿");
    }
}

QString JobTitle() { return S().dwmc + QLatin1Char(' ') + KindName(S().kind); }

// The geometry depends on both the item's layout and the surface's measures, so LoadItem and
// Measure each call this after changing their part.
void LayOut() {
    Engine& e = E();
    e.geo = LayOutZbColumns(ZbColumnCells(e.layout, S().zyWidth, S().slWidth, S().jeWidth), e.W, e.H, e.pageW, e.pageH,
                            e.x0, e.y0, S().centerW, S().centerH, S().linesPerPage);
}

void LoadItem(int item) {
    Engine& e = E();
    const int kind = S().kind;
    // The item number counts from 1, the lists from 0. For kinds 3 and 4 it selects the subject,
    // and the account is entry 0 throughout.
    const int i = item - 1;
    const bool subjects = kind == 3 || kind == 4;
    // Fill rows are added only when the chosen range runs to month 12; a book ending earlier is
    // not extended.
    e.fill = S().addTo12LJ && S().month2 == 12;
    e.layout = ZbLayoutOf(kind, ZbKjsx.value(0), ZbFzWb.value(i) == 1);
    e.formats = {S().slWidth, S().dotSL, S().djWidth, S().dotDJ};
    const QString code = ZbKjdm.value(subjects ? 0 : i);
    const QString yearText = QString::number(S().year);
    // Kind 1 gathers the account with those below it, the other kinds the account alone.
    LedgerBookRange range = kind == 1 ? AccountAndBelow(code, yearText, S().month1, S().month2)
                                      : OneAccount(code, yearText, S().month1, S().month2);
    e.itemLabel = QStringLiteral("科目：") + code + QStringLiteral("   ") + ZbKjmc.value(subjects ? 0 : i);
    if (subjects) {
        range.subjectId = ZbFzdm1.value(i).trimmed().toLongLong();
        e.itemLabel += QStringLiteral("   ") + ZbFzmc.value(i);
    }
    e.unit = ZbHasQuantities(e.layout) ? ZbFzDw.value(i) : QString();
    e.rows.clear();
    const QString query = BookQueryOfKind(kind);
    // The general ledger's summary reads its opening and total rows alone, with the same totals.
    range.totalsOnly = kind == 1 && S().zzHz;
    // If there is no query or code, or the book does not open, the rows stay empty and the page is
    // treated as one without data.
    if (!query.isEmpty() && !code.isEmpty() && OpenLedgerBook(e.book, S().dbName, query, range)) {
        e.rows = ReadLedgerRows(*e.book);
        // Taken before the view is narrowed: the month-end balances need the rows that the second
        // read leaves out.
        e.totals = TakeZbBookTotals(e.rows, ZbHasQuantities(e.layout), e.formats);
        if (range.totalsOnly) {
            SetTotalsOnlyView(*e.book, true);
            e.rows = ReadLedgerRows(*e.book);
        }
    } else {
        // Without this the totals of the item loaded before would remain.
        e.totals = ZbBookTotals();
    }
    e.counts = CountZbRows(static_cast<int>(e.rows.size()), e.rows.empty() ? 0 : e.rows.back().month, S().linesPerPage,
                           e.fill);
    LayOut();
}

// The origin from the margins, on the surface drawn on.
void Measure(int device) {
    Engine& e = E();
    plat::Canvas& c = *e.canvas;
    // The font comes first, since one "汉" in it is the unit for all widths and heights.
    c.SetFont(S().fontName, S().fontSize);
    e.W = c.TextWidth(QStringLiteral("汉"));
    e.H = c.TextHeight(QStringLiteral("汉"));
    // The margins are in millimetres and each surface converts them its own way: the preview with
    // its set resolution, the printer through the platform, a PDF file with its canvas resolution.
    // At 300 dots per inch, 10 mm in a file is 118.1 and rounds to 118.
    if (device == kZbPreview) {
        e.x0 = ZbPreviewMargin(S().left, S().previewDpi);
        e.y0 = ZbPreviewMargin(S().top, S().previewDpi);
    } else if (!e.job.pdf) {
        e.x0 = plat::MmToPrinterPixels(0, S().left);
        e.y0 = plat::MmToPrinterPixels(1, S().top);
    } else {
        e.x0 = static_cast<int>(std::lround(S().left * c.DpiX() / 25.4));
        e.y0 = static_cast<int>(std::lround(S().top * c.DpiY() / 25.4));
    }
    // Kept for UseSurface, which compares it with the next canvas.
    e.measuredDpi = c.DpiX();
    e.measured = true;
    LayOut();
}

// Makes the item current on the device: a reset counts the items and loads, another device
// measures again, another item loads.
void MakeCurrent(int device, int item) {
    Engine& e = E();
    // After a reset the item is loaded even if its number is unchanged, and only here is the item
    // count taken.
    if (e.device == kZbReset) {
        e.itemCount = ZbItemCountOf(S().kind);
        LoadItem(item);
        e.measured = false;
    } else {
        // Changing between preview and printer keeps the loaded rows and renews only the measures.
        if (device != e.device) e.measured = false;
        if (item != e.item) LoadItem(item);
    }
    e.device = device;
    e.item = item;
}

void UseSurface(plat::Canvas* canvas, int width, int height) {
    Engine& e = E();
    // A surface of another resolution or size (the preview after the printer) is measured anew.
    if (!canvas || canvas->DpiX() != e.measuredDpi || width != e.pageW || height != e.pageH) e.measured = false;
    // The canvas pointer itself is not compared: each preview page brings a new canvas, and one of
    // the same resolution and size can use the measures it finds.
    e.canvas = canvas;
    e.pageW = width;
    e.pageH = height;
}

struct Heading {
    int col;
    QString text;
    // The text line counted from the top of the table area, as TextY takes it; the headings use 7
    // to 9.
    int line;
    int align;
    bool indented;  // in the box W - 4 right of the rule (the first columns and the direction)
};

QList<Heading> HeadingsOf(int layout) {
    const QString jie = QStringLiteral("借"), huo = QStringLiteral("或"), dai = QStringLiteral("贷");
    QList<Heading> h = {{0, QStringLiteral("行"), 7, kLeft, true},        {0, QStringLiteral("号"), 9, kLeft, true},
                        {1, QStringLiteral("月"), 9, kLeft, true},        {2, QStringLiteral("日"), 9, kLeft, true},
                        {3, QStringLiteral("凭证"), 7, kRight, true},     {3, QStringLiteral("号"), 9, kCentre, true},
                        {4, QStringLiteral("摘    要"), 8, kCentre, true}};
    const auto direction = [&](int col) {
        h << Heading{col, jie, 7, kRight, true} << Heading{col, huo, 8, kRight, true}
          << Heading{col, dai, 9, kRight, true};
    };
    const auto centred = [&](int col, const QString& text, int line) { h << Heading{col, text, line, kCentre, false}; };
    if (ZbHasQuantities(layout)) {
        const bool money = layout != 6;
        const QString q = money ? QStringLiteral("外币") : QStringLiteral("数量");
        const QString p = money ? QStringLiteral("汇率") : QStringLiteral("单价");
        const QString a = money ? QStringLiteral("人民币") : QStringLiteral("金额");
        for (int first : {5, 8, 12}) {
            centred(first, q, 9);
            centred(first + 1, p, 9);
            centred(first + 2, a, 9);
        }
        centred(6, QStringLiteral("借    方"), 7);
        centred(9, QStringLiteral("贷    方"), 7);
        centred(13, QStringLiteral("余    额"), 7);
        direction(11);
    } else if (layout == 8) {
        centred(5, QStringLiteral("对方单位"), 8);
        centred(6, QStringLiteral("票据类型"), 8);
        centred(7, QStringLiteral("票据号码"), 8);
        centred(8, QStringLiteral("借  方"), 8);
        centred(9, QStringLiteral("贷  方"), 8);
        direction(10);
        centred(11, QStringLiteral("余  额"), 8);
    } else {
        centred(5, QStringLiteral("借  方"), 8);
        centred(6, QStringLiteral("贷  方"), 8);
        direction(7);
        centred(8, QStringLiteral("余  额"), 8);
    }
    return h;
}

void DrawFrame(int ruled) {
    Engine& e = E();
    plat::Canvas& c = *e.canvas;
    const ZbTableGeometry& g = e.geo;
    const int size = S().fontSize;
    const int W = g.W;
    for (const Heading& h : HeadingsOf(e.layout)) {
        const int x = g.rules.at(h.col) + (h.indented ? W - 4 : 0);
        DrawCellText(c, g.widths.at(h.col), x, g.TextY(h.line), size, h.text, h.align);
    }
    // The year ends where three characters from the month's column would end; its box reaches
    // further left when the face's digits are wider than half a Chinese character, so that the
    // year keeps the book's size rather than shrinking.
    const QString year = QString::number(S().year) + QStringLiteral("年");
    c.SetFontSize(size);
    const int yearBox = qMax(3 * W, c.TextWidth(year));
    DrawCellText(c, yearBox, g.rules.at(1) + 4 * W - 4 - yearBox, g.TextY(7), size, year, kRight);

    const int bottom = 10 + 2 * ruled;
    // Separates the year from the month and day headings, which share the box beneath it.
    c.Line(g.rules.at(1), g.RuleY(8), g.rules.at(3), g.RuleY(8));
    if (ZbHasQuantities(e.layout)) {
        c.Line(g.rules.at(5), g.RuleY(8), g.rules.at(11), g.RuleY(8));
        c.Line(g.rules.at(12), g.RuleY(8), g.Right(), g.RuleY(8));
    }
    c.Line(g.x0, g.RuleY(6), g.Right(), g.RuleY(6));
    for (int line = 10; line <= bottom; line += 2) c.Line(g.x0, g.RuleY(line), g.Right(), g.RuleY(line));
    // These verticals lie inside a shared heading and start below it, at 8; from 6 they would cut
    // through the year or the group names.
    QList<int> fromLine8 = {2};
    if (ZbHasQuantities(e.layout)) fromLine8 << 6 << 7 << 9 << 10 << 13 << 14;
    for (int i = 0; i < g.rules.size(); ++i) {
        const int top = fromLine8.contains(i) ? 8 : 6;
        c.Line(g.rules.at(i), g.RuleY(top), g.rules.at(i), g.RuleY(bottom));
    }
    c.Line(g.Right(), g.RuleY(6), g.Right(), g.RuleY(bottom));
}

void DrawRow(int r) {
    Engine& e = E();
    const int lines = S().linesPerPage;
    const int k = (r - 1) % lines + 1;
    ZbRowCells cells;
    if (r <= e.counts.data) {
        cells = ZbDataRowCells(e.rows.at(size_t(r - 1)), k, e.layout, S().zzHz, e.totals, e.formats);
    } else {
        if (!e.fill) return;
        // Counts back from the last row, which is month 12: with 33 rows in total, rows 31, 32 and
        // 33 are months 10, 11 and 12.
        cells = ZbFillRowCells(r - e.counts.total + 12, k, e.layout, e.totals);
    }
    const ZbTableGeometry& g = e.geo;
    const int y = g.TextY(2 * k + 9);
    for (int i = 0; i < cells.texts.size(); ++i)
        DrawCellText(*e.canvas, g.widths.at(i), g.rules.at(i) + g.W - 3, y, S().fontSize, cells.texts.at(i),
                     cells.aligns.at(i));
}

// Draws the page of the current item on the current surface, which is measured.
void PaintPage(int device, int page) {
    Engine& e = E();
    plat::Canvas& c = *e.canvas;
    const ZbTableGeometry& g = e.geo;
    const int size = S().fontSize;
    c.SetFont(S().fontName, size);
    // The printer gets a thicker line than the preview.
    c.SetPen(device == kZbPreview ? 1 : 2);
    const ZbPageRows rows = ZbRowsOfPage(e.counts, page, S().linesPerPage);
    // The preview says that the item has no data; on the printer nothing is drawn.
    if (rows.last == 0) {
        if (device != kZbPreview) return;
        c.SetFontSize(size + 5);
        c.TextOut(g.x0, g.y0, QStringLiteral("【") + e.itemLabel + QStringLiteral("】没有数据！"));
        return;
    }
    for (int r = rows.first; r <= rows.last; ++r) DrawRow(r);
    DrawCellText(c, g.tableWidth, g.x0, g.TextY(1), size + 8, ZbLayoutTitle(e.layout), kCentre);
    // The page number and the unit of measure both start eight characters before the right edge.
    const int right = g.Right() - 8 * g.W;
    DrawCellText(c, 5 * g.W, right, g.TextY(3), size, QStringLiteral("第%1/%2页").arg(page).arg(e.counts.pages), kLeft);
    // DrawCellText may have left a smaller or larger size, and TextOut uses the one set.
    c.SetFontSize(size);
    c.TextOut(g.x0, g.TextY(4), QStringLiteral("单位：") + S().dwmc);
    c.TextOut(g.x0, g.TextY(5), e.itemLabel);
    if (!e.unit.isEmpty())
        DrawCellText(c, 8 * g.W, right, g.TextY(5), size, QStringLiteral("计量单位：") + e.unit, kLeft);
    c.SetFontSize(size);
    DrawFrame(rows.ruled);
}

// ---- Print requests: one job each -----------------------------------------------------------------

bool StartJob() {
    Engine& e = E();
    ZbJob& j = e.job;
    // The file name decides the target; ChooseZbPrintTarget leaves it empty when there is a
    // printer.
    j.pdf = !S().pdfFile.isEmpty();
    j.job = j.pdf ? plat::PrintJob::ToPdf(S().pdfFile,
                                          plat::PdfPageLayout(S().pdfPaper, S().pdfOrient, S().pdfLength, S().pdfWidth),
                                          plat::kPdfDpi, JobTitle())
                  : plat::PrintJob::OnPrinter(JobTitle());
    j.canvas =
        std::make_unique<plat::Canvas>(j.job->Device(), j.pdf ? QStringLiteral("pdf") : QStringLiteral("printer"));
    if (j.canvas->Active()) return true;
    // The canvas draws on the job's device, so it is released before the job.
    j.canvas.reset();
    j.job.reset();
    j.failed = true;
    plat::ShowMessage(j.pdf ? QStringLiteral("无法写入 PDF 文件：") + S().pdfFile
                            : QStringLiteral("打印机无法开始打印！"));
    return false;
}

void FinishJob() {
    Engine& e = E();
    ZbJob& j = e.job;
    // No canvas means that no page was printed, so nothing is ended or reported.
    if (j.canvas) {
        const bool ok = j.canvas->End();
        if (j.pdf)
            plat::ShowMessage(ok ? QStringLiteral("账簿已输出到 PDF 文件：") + S().pdfFile
                                 : QStringLiteral("无法写入 PDF 文件：") + S().pdfFile);
    }
    // The engine must not keep a pointer to a canvas that is about to be destroyed; this also
    // marks the measures stale.
    if (e.canvas == j.canvas.get()) UseSurface(nullptr, 0, 0);
    // Clears the page count and the failure mark too, so the next request starts afresh.
    j = ZbJob();
}

// Everything printed while one lives is one print job.
class PrintRequest {
public:
    PrintRequest() { ++E().requests; }
    ~PrintRequest() {
        // PrintZbAll holds one request while each PrintZbItem adds its own, so the count goes 1,
        // 2, 1 between items and the job goes on.
        if (--E().requests == 0) FinishJob();
    }
    // A copy would be counted down without having been counted up, and the job would end too
    // early.
    PrintRequest(const PrintRequest&) = delete;
    PrintRequest& operator=(const PrintRequest&) = delete;
};

void PrintPage(int item, int page) {
    Engine& e = E();
    ZbJob& j = e.job;
    if (j.failed) return;
    // The item is loaded before any job begins, so a request that finds no rows opens no job and
    // leaves no empty page.
    MakeCurrent(kZbPrinter, item);
    if (ZbRowsOfPage(e.counts, page, S().linesPerPage).last == 0) return;  // nothing to print
    if (!j.canvas && !StartJob()) return;
    // A new job already stands on its first page; only later pages need a change.
    if (j.pages > 0) {
        // A file has no paper to change between its pages.
        if (S().pause && !j.pdf) plat::ShowMessage(QStringLiteral("页间暂停！"));
        j.canvas->NewPage();
    }
    ++j.pages;
    UseSurface(j.canvas.get(), j.canvas->Width(), j.canvas->Height());
    // Tested last, because both MakeCurrent and UseSurface can mark the measures stale.
    if (!e.measured) Measure(kZbPrinter);
    PaintPage(kZbPrinter, page);
}

void PreviewPage(int item, int page) {
    Engine& e = E();
    // A surface is set only while the preview window draws, so without one there is nothing to do.
    if (!e.previewCanvas) return;
    // Read before MakeCurrent, which overwrites the device.
    const bool again = e.device == kZbPreview;
    UseSurface(e.previewCanvas, e.previewW, e.previewH);
    if (again) e.canvas->FillRect(QRect(0, 0, e.pageW, e.pageH), Qt::white);
    MakeCurrent(kZbPreview, item);
    if (!e.measured) Measure(kZbPreview);
    PaintPage(kZbPreview, page);
}

}  // namespace

void DrawZbPage(int device, int item, int page) {
    if (item < 1 || page < 1) return;
    if (device == kZbPreview) {
        PreviewPage(item, page);
        return;
    }
    // A single page is a job of its own, unless the call comes within another request.
    PrintRequest request;
    PrintPage(item, page);
}

void PrintZbItem(int device, int item) {
    if (item < 1) return;
    if (device == kZbPreview) {
        MakeCurrent(kZbPreview, item);
        for (int p = 1; p <= E().counts.pages; ++p) PreviewPage(item, p);
        return;
    }
    PrintRequest request;
    // Loads the item first, as the page count read next belongs to whichever item is loaded.
    MakeCurrent(kZbPrinter, item);
    const int pages = E().counts.pages;
    for (int p = 1; p <= pages && !E().job.failed; ++p) PrintPage(item, p);
}

void PrintZbAll(int device) {
    // Held over the whole loop, so all items go into one job.
    PrintRequest request;
    // Counted from the lists rather than the engine, whose count is taken only when something is
    // loaded after a reset.
    const int items = ZbItemCountOf(S().kind);
    for (int i = 1; i <= items && !E().job.failed; ++i) PrintZbItem(device, i);
}

void CloseZbQueries() {
    Engine& e = E();
    CloseQuery(e.book);
    e.book.reset();
    e.rows.clear();
    // Cleared together with the rows, because DrawRow indexes the rows by these counts.
    e.counts = ZbRowCounts();
    e.device = kZbReset;
    e.item = 0;
}

// Forces the next drawing to load and measure again, for instance after changed settings, while
// the book query stays open.
void ResetZbDevice() {
    Engine& e = E();
    e.device = kZbReset;
    // No item has number 0, so this matches none.
    e.item = 0;
    e.measured = false;
}

// Holds the count from the last load after a reset, so it is read after a first drawing.
int ZbItemCount() { return E().itemCount; }
int ZbPageCount() { return E().counts.pages; }

void SetZbPreviewSurface(plat::Canvas* canvas, int width, int height) {
    Engine& e = E();
    // Borrowed: the caller owns the canvas and sets null before destroying it.
    e.previewCanvas = canvas;
    e.previewW = width;
    e.previewH = height;
}

bool ChooseZbPrintTarget() {
    // An earlier choice of file must not redirect this request, so the name is cleared before the
    // printer is looked for.
    S().pdfFile.clear();
    if (plat::HasPrinter(false)) return true;
    const QString name =
        CleanExportFileName(QStringLiteral("%1_%2_%3.pdf").arg(S().dwmc, KindName(S().kind)).arg(S().year));
    S().pdfFile = plat::AskPdfInPrintersPlace(
        QStringLiteral("电脑未安装打印机，无法打印！\n是否将账簿输出到 PDF 文件？"), ReportDir, name);
    // An empty name means that no file was chosen, and the callers then print nothing.
    return !S().pdfFile.isEmpty();
}

}  // namespace lg
