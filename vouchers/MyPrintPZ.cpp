#include "vouchers/MyPrintPZ.h"

#include <QPageLayout>
#include <QVariantList>
#include <memory>

#include "core/MyDBUtils.h"
#include "core/MyNumbers.h"
#include "core/MyPubStatus.h"
#include "core/MyStrings.h"
#include "core/RunParams.h"
#include "platform/forms/Dialogs.h"
#include "platform/print/Canvas.h"
#include "platform/print/Printer.h"

namespace lg {

// ---- The plan of the pages --------------------------------------------------------------------

VoucherPagePlan PlanVoucherPages(const QList<int>& lineCounts, int linesPerPage, int pagesPerSheet) {
    VoucherPagePlan plan;
    if (linesPerPage < 1 || pagesPerSheet < 1) return plan;
    for (int rows : lineCounts) {
        const int pages = (qMax(rows, 0) + linesPerPage - 1) / linesPerPage;
        plan.pages << pages;
        plan.totalPages += pages;
    }
    plan.sheets = (plan.totalPages + pagesPerSheet - 1) / pagesPerSheet;
    return plan;
}

VoucherPageRef LocateVoucherPage(const VoucherPagePlan& plan, int sheet, int slot, int pagesPerSheet) {
    VoucherPageRef ref;
    const int g = (sheet - 1) * pagesPerSheet + slot;
    if (sheet < 1 || slot < 1 || slot > pagesPerSheet || g > plan.totalPages) return ref;
    int sum = 0;
    for (int i = 0; i < plan.pages.size(); ++i) {
        sum += plan.pages.at(i);
        if (sum < g) continue;
        ref.voucher = i;
        ref.pageCount = plan.pages.at(i);
        ref.page = ref.pageCount - (sum - g);
        return ref;
    }
    return ref;
}

namespace {

const QString kTitle = QStringLiteral("记  账  凭  证");

struct Head {
    int pzh = 0;
    int rows = 0;
    double jfHJ = 0, dfHJ = 0;
};

struct Line {
    int year = 0, month = 0, day = 0, pzh = 0, fjs = 0;
    QString zgRen, jzRen, shRen, zdRen, zy, kjdm, kjmc, fzmc;
    double jfsl = 0, dfsl = 0, jfje = 0, dfje = 0;
};

enum Align { kLeft, kRight, kCenter };
enum ColumnKind { kColZY, kColKjdm, kColKjmc, kColFzmc, kColSLWB, kColJF, kColDF };

struct Column {
    ColumnKind kind;
    QString title;
    int units = 0;  // in widths of "汉"
    int x = 0;      // left edge on the surface
    int width = 0;  // pixels
};

struct Engine {
    Query heads, lines;
    QList<Head> headRows;
    QList<Line> lineRows;
    QList<int> firstLine;  // per voucher: its first row in lineRows, -1 when it has none
    VoucherPagePlan plan;
    QList<Column> columns;

    // The surface of the drawing under way.
    plat::Canvas* canvas = nullptr;
    bool preview = false;
    bool printer = false;  // the current printer, not a PDF file
    int pageW = 0, pageH = 0;

    // The preview's surface, as its window hands it over.
    plat::Canvas* previewCanvas = nullptr;
    int previewW = 0, previewH = 0;

    // The PDF file of a whole run, every sheet a page.
    std::unique_ptr<plat::PrintJob> pdfJob;
    std::unique_ptr<plat::Canvas> pdfCanvas;
    int pdfPages = 0;

    // The layout on the surface.
    int uw = 0, uh = 0;
    int tableW = 0, left = 0, top = 0, slotH = 0;
    int signX[4] = {0, 0, 0, 0};
    int dateX = 0, numX = 0;
};

Engine& E() {
    static Engine engine;
    return engine;
}

TVoucherPrintSettings& S() { return VoucherPrintSettings; }

// ---- The queries ------------------------------------------------------------------------------

QVariantList RangeBinds(bool withYear) {
    QVariantList b;
    if (withYear) b << S().year;
    b << S().month << S().pzh1 << S().pzh2;
    return b;
}

bool OpenHeads() {
    const QString where = QStringLiteral("WHERE year = ? AND month = ? AND pzh >= ? AND pzh <= ?");
    QString sql;
    if (!S().merge) {
        sql = QStringLiteral(
                  "SELECT year, month, pzh, count(*) AS pzRows, sum(jfje) AS jfHJ, sum(dfje) AS dfHJ FROM pzGL %1 "
                  "GROUP BY year, month, pzh ORDER BY year, month, pzh")
                  .arg(where);
    } else {
        // The merged lines are grouped by the heading values too, so a voucher's head counts
        // exactly the lines that the lines query gives it.
        sql = QStringLiteral(
                  "SELECT year, month, pzh, count(*) AS pzRows, sum(jf) AS jfHJ, sum(df) AS dfHJ FROM "
                  "(SELECT year, month, pzh, sum(jfje) AS jf, sum(dfje) AS df FROM pzGL %1 "
                  "GROUP BY year, month, day, pzh, fjs, zgRen, jzRen, shRen, zdRen, zy, kjdm) "
                  "GROUP BY year, month, pzh ORDER BY year, month, pzh")
                  .arg(where);
    }
    return OpenQueryArgs(E().heads, S().dbName, sql, RangeBinds(true));
}

bool OpenLines() {
    const QString where = QStringLiteral("WHERE month = ? AND pzh >= ? AND pzh <= ?");
    QString sql;
    if (!S().merge) {
        const QString order = RunParam(QStringLiteral("PZOrder")) == QStringLiteral("0")
                                  ? QStringLiteral("pzh, XhInPzh, id")
                                  : QStringLiteral("pzh, dfje, jfje, XhInPzh, id");
        sql = QStringLiteral(
                  "SELECT year AS year1, month AS month1, day AS day1, pzh AS pzh1, fjs AS fjs1, zgRen AS zgRen1, "
                  "jzRen AS jzRen1, shRen AS shRen1, zdRen AS zdRen1, zy AS zy1, kjdm AS kjdm1, kjkmmc AS kjkmmc1, "
                  "fzkmmc1 AS fzkmmc11, jfsl AS jfsl1, dfsl AS dfsl1, jfje AS jfje1, dfje AS dfje1 FROM A4 %1 "
                  "ORDER BY %2")
                  .arg(where, order);
    } else {
        sql = QStringLiteral(
                  "SELECT year AS year1, month AS month1, day AS day1, pzh AS pzh1, fjs AS fjs1, zgRen AS zgRen1, "
                  "jzRen AS jzRen1, shRen AS shRen1, zdRen AS zdRen1, zy AS zy1, kjdm AS kjdm1, kjkmmc AS kjkmmc1, "
                  "'' AS fzkmmc11, 0 AS jfsl1, 0 AS dfsl1, sum(jfje) AS jfje1, sum(dfje) AS dfje1 FROM A4 %1 "
                  "GROUP BY year, month, day, pzh, fjs, zgRen, jzRen, shRen, zdRen, zy, kjdm, kjkmmc "
                  "ORDER BY pzh, sum(dfje), sum(jfje), min(XhInPzh)")
                  .arg(where);
    }
    return OpenQueryArgs(E().lines, S().dbName, sql, RangeBinds(false), QStringLiteral("0"), QStringLiteral("z"),
                         QString::number(S().year));
}

// Opens both queries and plans the pages; false when there is nothing to print.
bool OpenAndPlan() {
    Engine& e = E();
    e.headRows.clear();
    e.lineRows.clear();
    e.firstLine.clear();
    e.plan = VoucherPagePlan();
    if (!OpenHeads() || !OpenLines() || e.heads->IsEmpty() || e.lines->IsEmpty()) return false;
    for (e.heads->First(); !e.heads->Eof(); e.heads->Next())
        e.headRows.append({e.heads->AsInteger("pzh"), e.heads->AsInteger("pzRows"), e.heads->AsFloat("jfHJ"),
                           e.heads->AsFloat("dfHJ")});
    for (e.lines->First(); !e.lines->Eof(); e.lines->Next()) {
        const plat::Dataset& q = *e.lines;
        e.lineRows.append({q.AsInteger("year1"), q.AsInteger("month1"), q.AsInteger("day1"), q.AsInteger("pzh1"),
                           q.AsInteger("fjs1"), q.AsString("zgRen1"), q.AsString("jzRen1"), q.AsString("shRen1"),
                           q.AsString("zdRen1"), q.AsString("zy1"), q.AsString("kjdm1"), q.AsString("kjkmmc1"),
                           q.AsString("fzkmmc11"), q.AsFloat("jfsl1"), q.AsFloat("dfsl1"), q.AsFloat("jfje1"),
                           q.AsFloat("dfje1")});
    }
    QList<int> counts;
    for (const Head& h : e.headRows) {
        counts << h.rows;
        int first = -1;
        for (int i = 0; i < e.lineRows.size(); ++i)
            if (e.lineRows.at(i).pzh == h.pzh) {
                first = i;
                break;
            }
        e.firstLine << first;
    }
    e.plan = PlanVoucherPages(counts, S().lnsPerSht, S().shtsPerPg);

    // The columns, from left to right; each is its capacity over 2 wide, in units.
    e.columns.clear();
    e.columns.append({kColZY, QStringLiteral("摘    要"), S().colZY / 2});
    if (S().kjdm) e.columns.append({kColKjdm, QStringLiteral("科目代码"), S().colKjdm / 2});
    e.columns.append({kColKjmc, QStringLiteral("会计科目"), S().colKjmc / 2});
    if (S().fzkm) e.columns.append({kColFzmc, QStringLiteral("辅助科目"), S().colFzmc / 2});
    if (S().slwb) e.columns.append({kColSLWB, QStringLiteral("数量或外币"), S().colSLWB / 2});
    e.columns.append({kColJF, QStringLiteral("借  方"), S().colJE / 2});
    e.columns.append({kColDF, QStringLiteral("贷  方"), S().colJE / 2});
    return e.plan.sheets > 0;
}

// Opens the queries when the run is not prepared; false when there is nothing to print.
bool Prepared() {
    if (S().preparedFor != 0) return E().plan.sheets > 0;
    return OpenAndPlan();
}

// ---- The layout -------------------------------------------------------------------------------

int MarginPixels(int mm, int axis) {
    Engine& e = E();
    if (e.printer) return plat::MmToPrinterPixels(axis, mm);
    const int dpi = axis == 0 ? e.canvas->DpiX() : e.canvas->DpiY();
    return mm * dpi * 10 / 254;  // the fraction cut off
}

void ComputeLayout() {
    Engine& e = E();
    plat::Canvas& c = *e.canvas;
    // The chosen font on every surface, the printer's included.
    c.SetFont(S().fontName, S().fontSize);
    c.SetPen(e.preview ? 1 : 2);
    e.uw = c.TextWidth(QStringLiteral("汉"));
    e.uh = c.TextHeight(QStringLiteral("汉"));
    const int n = qMax(S().shtsPerPg, 1);
    const int l = S().lnsPerSht;
    e.slotH = e.pageH / n;
    const int voucherH = (2 * l + 13) * e.uh;

    e.tableW = 0;
    int x = 0;
    for (Column& col : e.columns) {
        col.width = col.units * e.uw;
        col.x = x;
        x += col.width + e.uw;
        e.tableW += col.width + e.uw;
    }
    e.left = S().centerW ? (e.pageW - e.tableW) / 2 : MarginPixels(S().left, 0);
    e.top = S().centerH ? (e.slotH - voucherH) / 2 : MarginPixels(S().top, 1);
    for (Column& col : e.columns) col.x += e.left;
    for (int k = 0; k < 4; ++k) e.signX[k] = e.left + k * (e.tableW / 4);
    e.dateX = e.left + (e.tableW - 7 * e.uw) / 2;
    e.numX = e.left + e.tableW - 8 * e.uw;
}

// The text top of a row of slot k (rows from 1), or without the half-row shift the y of a table line.
int RowY(int slot, int row, bool shifted = true) {
    const Engine& e = E();
    return (slot - 1) * e.slotH + e.top + (row - 1) * e.uh - (shifted ? e.uh / 2 : 0);
}
int LineRowY(int slot, int j) { return RowY(slot, 2 * j + 8); }

// ---- Drawing ----------------------------------------------------------------------------------

// The longest leading part of the text (whole characters) that fits in the width.
int FittingUnits(const QString& text, int width) {
    const plat::Canvas& c = *E().canvas;
    int fit = 0;
    for (int i = 0; i < text.size();) {
        const int next = i + static_cast<int>(CharUnits(text, i));
        if (c.TextWidth(text.left(next)) > width) break;
        fit = i = next;
    }
    return fit;
}

void DrawCellText(const Column& col, int y, const QString& text, Align align) {
    Engine& e = E();
    plat::Canvas& c = *e.canvas;
    if (text.isEmpty()) return;
    const int x = col.x + e.uw - 3;
    const int w = col.width;
    auto place = [&](int top, const QString& s) {
        const int tw = c.TextWidth(s);
        const int at = align == kLeft ? x : (align == kRight ? x + w - tw : x + (w - tw) / 2);
        c.TextOut(at, top, s);
    };
    if (c.TextWidth(text) <= w) return place(y, text);
    const int size = c.FontSize();
    c.SetFontSize(size > 11 ? size - 3 : size - 2);
    if (c.TextWidth(text) <= w || align != kLeft) {
        place(y, text);
    } else {
        const int reducedUw = c.TextWidth(QStringLiteral("汉"));
        const int cut = FittingUnits(text, w);
        place(y + e.uw / 2 - 2 - reducedUw, text.left(cut));
        place(y + e.uw / 2 + 2, text.mid(cut));
    }
    c.SetFontSize(size);
}

const Column* ColumnOf(ColumnKind kind) {
    for (const Column& col : E().columns)
        if (col.kind == kind) return &col;
    return nullptr;
}

QString Amount(double v) { return RoundTo(v, kAmountPlaces) == 0 ? QString() : Format14_2n(v).trimmed(); }

QString Quantity(const Line& l) {
    const double q = l.jfsl != 0 ? l.jfsl : l.dfsl;
    return q == 0 ? QString() : FormatN(q, 14, S().dotSL).trimmed();
}

void DrawVoucherGrid(int slot) {
    const Engine& e = E();
    plat::Canvas& c = *e.canvas;
    const int l = S().lnsPerSht;
    const int y0 = RowY(slot, 7, false);
    const int y1 = y0 + (l + 2) * 2 * e.uh;
    for (int i = 0; i < l + 3; ++i) c.Line(e.left, y0 + i * 2 * e.uh, e.left + e.tableW, y0 + i * 2 * e.uh);
    for (const Column& col : e.columns) c.Line(col.x, y0, col.x, y1);
    c.Line(e.left + e.tableW, y0, e.left + e.tableW, y1);
}

void DrawVoucherPage(int sheet, int slot) {
    Engine& e = E();
    plat::Canvas& c = *e.canvas;
    if (e.preview) c.FillRect(QRect(0, (slot - 1) * e.slotH, e.pageW, e.pageH - (slot - 1) * e.slotH), Qt::white);
    const VoucherPageRef ref = LocateVoucherPage(e.plan, sheet, slot, S().shtsPerPg);
    if (ref.voucher < 0) return;
    const Head& head = e.headRows.at(ref.voucher);
    const int l = S().lnsPerSht;

    // The voucher's lines: from its first, never past its count nor into another voucher.
    const int first = e.firstLine.at(ref.voucher);
    int end = first;
    if (first >= 0) {
        while (end < e.lineRows.size() && end - first < head.rows && e.lineRows.at(end).pzh == head.pzh) ++end;
    }
    const int from = first < 0 ? 0 : first + l * (ref.page - 1);
    const int to = first < 0 ? 0 : qMin(from + l, end);

    for (int i = from; i < to; ++i) {
        const Line& line = e.lineRows.at(i);
        const int y = LineRowY(slot, i - from + 1);
        for (const Column& col : e.columns) {
            switch (col.kind) {
            case kColZY: DrawCellText(col, y, line.zy, kLeft); break;
            case kColKjdm: DrawCellText(col, y, line.kjdm, kLeft); break;
            case kColKjmc: DrawCellText(col, y, line.kjmc, kLeft); break;
            case kColFzmc: DrawCellText(col, y, line.fzmc, kLeft); break;
            case kColSLWB: DrawCellText(col, y, Quantity(line), kRight); break;
            case kColJF: DrawCellText(col, y, Amount(line.jfje), kRight); break;
            case kColDF: DrawCellText(col, y, Amount(line.dfje), kRight); break;
            }
        }
    }
    if (to >= end) {
        const int y = RowY(slot, 2 * l + 10);
        DrawCellText(e.columns.first(), y, QStringLiteral("合    计"), kCenter);
        DrawCellText(*ColumnOf(kColJF), y, Amount(head.jfHJ), kRight);
        DrawCellText(*ColumnOf(kColDF), y, Amount(head.dfHJ), kRight);
    }
    for (const Column& col : e.columns) DrawCellText(col, RowY(slot, 8), col.title, kCenter);

    c.SetFontSize(S().fontSize + 8);
    c.TextOut(e.left + (e.tableW - c.TextWidth(kTitle)) / 2, RowY(slot, 1), kTitle);
    c.SetFontSize(S().fontSize);

    Line hd;
    if (from < to) hd = e.lineRows.at(from);
    else hd.year = S().year, hd.month = S().month, hd.pzh = head.pzh;
    c.TextOut(e.numX, RowY(slot, 5),
              QStringLiteral("凭证号：%1(%2/%3)").arg(head.pzh).arg(ref.page).arg(ref.pageCount));
    c.TextOut(e.numX, RowY(slot, 6), QStringLiteral("附件数：%1").arg(hd.fjs));
    c.TextOut(e.dateX, RowY(slot, 6), QStringLiteral("%1年%2月%3日").arg(hd.year).arg(hd.month).arg(hd.day));
    c.TextOut(e.left, RowY(slot, 6), QStringLiteral("单位名称："));
    const int boxX = e.left + 5 * e.uw;
    c.TextRect(QRect(boxX, RowY(slot, 6), 10 * e.uw, e.uh), boxX, RowY(slot, 6), S().dwmc);

    const int ys = RowY(slot, 2 * l + 12);
    c.TextOut(e.signX[0], ys, QStringLiteral("主管：") + hd.zgRen);
    c.TextOut(e.signX[1], ys, QStringLiteral("记账：") + hd.jzRen);
    c.TextOut(e.signX[2], ys, QStringLiteral("审核：") + hd.shRen);
    c.TextOut(e.signX[3], ys, QStringLiteral("制单：") + hd.zdRen);

    DrawVoucherGrid(slot);
}

void DrawSheet(int mode, int sheet) {
    Engine& e = E();
    plat::Canvas& c = *e.canvas;
    ComputeLayout();
    const int n = qMax(S().shtsPerPg, 1);
    const int rest = e.plan.totalPages % n;
    const int filled = sheet == e.plan.sheets && rest != 0 ? rest : n;
    for (int k = 1; k <= filled; ++k) DrawVoucherPage(sheet, k);
    if (mode == 2) {
        for (int k = 1; k < n; ++k) {
            const int y = k * e.slotH;
            for (int x : {e.left, e.left + e.tableW / 2, e.left + e.tableW - 3}) c.TextOut(x, y, QStringLiteral("..."));
        }
    } else {
        c.SetPen(1, Qt::green, Qt::DashDotLine);
        for (int k = 1; k < n; ++k) c.Line(0, k * e.slotH, e.pageW, k * e.slotH);
        c.SetPen(1);
    }
}

void UseSurface(plat::Canvas* canvas, bool preview, bool printer, int width, int height) {
    Engine& e = E();
    e.canvas = canvas;
    e.preview = preview;
    e.printer = printer;
    e.pageW = width;
    e.pageH = height;
}

QPageLayout PdfLayout() { return plat::PdfPageLayout(S().pdfPaper, S().pdfOrient, S().pdfLength, S().pdfWidth); }

QString JobTitle() { return S().ztName + QStringLiteral(" 记账凭证"); }

bool StartPdf() {
    Engine& e = E();
    e.pdfJob = plat::PrintJob::ToPdf(S().pdfFile, PdfLayout(), plat::kPdfDpi, JobTitle());
    e.pdfCanvas = std::make_unique<plat::Canvas>(e.pdfJob->Device(), QStringLiteral("pdf"));
    e.pdfPages = 0;
    if (e.pdfCanvas->Active()) return true;
    e.pdfCanvas.reset();
    e.pdfJob.reset();
    plat::ShowMessage(QStringLiteral("无法写入 PDF 文件：") + S().pdfFile);
    return false;
}

void FinishPdf() {
    Engine& e = E();
    const bool ok = e.pdfCanvas->End();
    e.pdfCanvas.reset();
    e.pdfJob.reset();
    plat::ShowMessage(ok ? QStringLiteral("凭证已输出到 PDF 文件：") + S().pdfFile
                         : QStringLiteral("无法写入 PDF 文件：") + S().pdfFile);
}

// One sheet on the printer (its own job) or as the next page of the open PDF file.
void PrintSheet(int sheet) {
    Engine& e = E();
    if (e.pdfCanvas) {
        if (e.pdfPages++ > 0) e.pdfCanvas->NewPage();
        UseSurface(e.pdfCanvas.get(), false, false, e.pdfCanvas->Width(), e.pdfCanvas->Height());
        DrawSheet(2, sheet);
        return;
    }
    auto job = plat::PrintJob::OnPrinter(JobTitle());
    plat::Canvas canvas(job->Device(), QStringLiteral("printer"));
    if (!canvas.Active()) {
        plat::ShowMessage(QStringLiteral("打印机无法开始打印！"));
        return;
    }
    UseSurface(&canvas, false, true, canvas.Width(), canvas.Height());
    DrawSheet(2, sheet);
    canvas.End();
    UseSurface(nullptr, false, false, 0, 0);
}

}  // namespace

void PrintVoucherSheet(int mode, int sheet) {
    if (!Prepared() || sheet < 1 || sheet > E().plan.sheets) return;
    S().preparedFor = mode;
    Engine& e = E();
    if (mode == 2) {
        const bool ownPdf = !S().pdfFile.isEmpty() && !e.pdfCanvas;
        if (ownPdf && !StartPdf()) return;
        PrintSheet(sheet);
        if (ownPdf) FinishPdf();
        return;
    }
    if (!e.previewCanvas) return;
    UseSurface(e.previewCanvas, true, false, e.previewW, e.previewH);
    DrawSheet(1, sheet);
}

void PrintVouchers(int mode) {
    if (!Prepared()) return;
    S().preparedFor = mode;
    const int sheets = E().plan.sheets;
    const bool pdf = mode == 2 && !S().pdfFile.isEmpty();
    if (pdf && !StartPdf()) return;
    for (int s = 1; s <= sheets; ++s) {
        PrintVoucherSheet(mode, s);
        // A PDF file has no paper to change between sheets.
        if (mode == 2 && !pdf && S().pause && s < sheets) plat::ShowMessage(QStringLiteral("页间暂停！"));
    }
    if (pdf) FinishPdf();
}

void CloseVoucherPrintQueries() {
    Engine& e = E();
    CloseQuery(e.heads);
    CloseQuery(e.lines);
    e.heads.reset();
    e.lines.reset();
    e.headRows.clear();
    e.lineRows.clear();
    e.firstLine.clear();
    e.plan = VoucherPagePlan();
    S().preparedFor = 0;
}

bool ChoosePrintTarget() {
    S().pdfFile.clear();
    if (plat::HasPrinter(false)) return true;
    const QString name = QStringLiteral("%1_记账凭证_%2%3.pdf")
                             .arg(S().ztName)
                             .arg(S().year, 4, 10, QChar('0'))
                             .arg(S().month, 2, 10, QChar('0'));
    S().pdfFile = plat::AskPdfInPrintersPlace(
        QStringLiteral("电脑未安装打印机，无法打印！\n是否将凭证输出到 PDF 文件？"), ReportDir, name);
    return !S().pdfFile.isEmpty();
}

int VoucherSheetCount() { return Prepared() ? E().plan.sheets : 0; }

void SetPreviewSurface(plat::Canvas* canvas, int width, int height) {
    Engine& e = E();
    e.previewCanvas = canvas;
    e.previewW = width;
    e.previewH = height;
}

}  // namespace lg
