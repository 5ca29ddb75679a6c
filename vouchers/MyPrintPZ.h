#pragma once
// The voucher print engine: the vouchers of one month and a range of numbers of one account set
// drawn as "记账凭证" forms, on the printer (or a PDF file in its place) or into the preview. A
// sheet is one piece of paper holding N voucher pages stacked from top to bottom; a voucher with
// more lines than a voucher page holds goes on over further voucher pages.
//
// The settings come from the print settings dialog (MyPrintSet2.h) through VoucherPrintSettings.
#include <QList>
#include <QString>

namespace plat {
class Canvas;
}

namespace lg {

struct TVoucherPrintSettings {
    QString dbName;  // the account set's database
    QString ztName;  // the set's name as its caller lists it; not printed
    QString dwmc;    // the organisation, printed in each heading
    int year = 0, month = 0;
    int pzh1 = 0, pzh2 = 0;  // voucher numbers, both included
    QString fontName;
    int fontSize = 9;         // points
    int left = 15, top = 15;  // margins in millimetres
    bool centerW = false, centerH = false;
    bool pause = true;
    int shtsPerPg = 1;  // voucher pages per sheet N
    int lnsPerSht = 5;  // lines per voucher page L
    // Capacities: summary, account name, auxiliary name in Chinese characters; account code,
    // quantity and amount in digits.
    int colZY = 20, colKjmc = 22, colFzmc = 18, colKjdm = 16, colSLWB = 16, colJE = 16;
    int dotSL = 2;  // decimals of the quantity column
    bool kjdm = true, fzkm = false, slwb = false, merge = false;
    int preparedFor = 0;  // 0 not prepared (queries to be opened), 1 preview, 2 printer
    // When not empty, mode 2 writes this PDF file instead of printing, every sheet a page of it,
    // on this paper (the machine has no printer).
    QString pdfFile;
    QString pdfPaper = QStringLiteral("A4");
    int pdfOrient = 1;
    int pdfLength = 2970, pdfWidth = 2100;  // "自定义": tenths of a millimetre
};

inline TVoucherPrintSettings VoucherPrintSettings;

// mode 2 prints every sheet (each its own print job, pausing between them when set); mode 1
// draws every sheet into the preview surface. Nothing to print ends silently.
void PrintVouchers(int mode);
// One sheet (from 1); in mode 2 one print job of its own.
void PrintVoucherSheet(int mode, int sheet);
void CloseVoucherPrintQueries();

// Where mode 2 goes: the printer when one is installed (pdfFile cleared). Without one the
// operator is asked whether to write a PDF file instead and names it; false when nothing is to
// be printed.
bool ChoosePrintTarget();

// The number of sheets of the prepared run (after a first drawing); 0 when nothing to print.
int VoucherSheetCount();
// Points the engine at the preview's surface: its size and pixels per inch. The canvas is drawn
// on by the next PrintVoucherSheet(1, ...) and then handed back with null.
void SetPreviewSurface(plat::Canvas* canvas, int width, int height);

// ---- The plan of the pages, without a surface -------------------------------------------------

// The voucher pages of each voucher (its line count over L, rounded up), their sum and the sheets.
struct VoucherPagePlan {
    QList<int> pages;  // per voucher, in the heads' order
    int totalPages = 0;
    int sheets = 0;
};
VoucherPagePlan PlanVoucherPages(const QList<int>& lineCounts, int linesPerPage, int pagesPerSheet);

// The voucher page printed in slot k (from 1) of sheet s: voucher index (from 0, -1 for an empty
// slot), its page index (from 1) and its page count.
struct VoucherPageRef {
    int voucher = -1;
    int page = 0;
    int pageCount = 0;
};
VoucherPageRef LocateVoucherPage(const VoucherPagePlan& plan, int sheet, int slot, int pagesPerSheet);

}  // namespace lg
