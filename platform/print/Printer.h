#pragma once
// The printers of the machine and the current printer, as the system's printer utilities see
// them: whether one is installed, its paper and orientation (the Windows paper codes of the
// device mode mapped to page sizes), its resolution and physical page size, the system's printer
// set-up dialog, and print jobs on it.
//
// The machine is reached only through a PrinterBackend (CUPS through Qt PrintSupport by
// default). A test installs its own with ScopedPrinterBackend: no printer, or a fake one that
// writes each job to a PDF file, so that no test needs CUPS or a real printer.
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace plat {

// ---- Paper codes ------------------------------------------------------------------------------
// The Windows paper-size codes (dmPaperSize) the system names.
inline constexpr int kPaperA3 = 8;
inline constexpr int kPaperA4 = 9;
inline constexpr int kPaperA5 = 11;
inline constexpr int kPaperB4 = 12;  // JIS B4, 257 x 364 mm, as Windows means it
inline constexpr int kPaperB5 = 13;  // JIS B5, 182 x 257 mm
inline constexpr int kPaperCustom = 256;

// The code of a page size: one of the codes above, 256 for a size of no standard, or the
// standard's own Windows code (1 Letter, ...) for the others.
int PaperCode(const QPageSize& size);
// "A3", "A4", "A5", "B4", "B5", "自定义" (256) or "其他" (any other code).
QString PaperName(int code);
// The code of a name of PaperName; 0 for "其他" or an unknown name.
int PaperCodeOfName(const QString& name);
// The page size of a code; for 256 the custom size in tenths of a millimetre (length is the
// height, width the width, portrait). Invalid for 0 or an unknown code.
QPageSize PageSizeOfCode(int code, int length = 0, int width = 0);

// ---- The machine's printers -------------------------------------------------------------------
// What the layer asks of the machine. Every member must be set.
struct PrinterBackend {
    std::function<QStringList()> printers;                     // the installed printers' names
    std::function<QString()> defaultPrinter;                   // the default one, empty for none
    std::function<QPageLayout(const QString&)> defaultLayout;  // a printer's paper and orientation
    std::function<int(const QString&)> resolution;             // its pixels per inch
    // The device of a print job on the printer with that layout and resolution, begun by the
    // first painter on it; null when the job cannot start.
    std::function<std::unique_ptr<QPagedPaintDevice>(const QString& printer, const QPageLayout&, int dpi,
                                                     const QString& title)>
        beginJob;
    // The system's printer set-up dialog on the printer; the layout is changed when accepted.
    std::function<bool(const QString& printer, QPageLayout& layout, QWidget* parent)> setupDialog;
};

// CUPS through Qt PrintSupport.
PrinterBackend SystemPrinterBackend();

// Puts a backend in force while it lives (the current printer is chosen anew from it) and the
// one before back when it ends.
class ScopedPrinterBackend {
public:
    explicit ScopedPrinterBackend(PrinterBackend backend);
    ~ScopedPrinterBackend();
    ScopedPrinterBackend(const ScopedPrinterBackend&) = delete;
    ScopedPrinterBackend& operator=(const ScopedPrinterBackend&) = delete;

private:
    std::unique_ptr<PrinterBackend> m_previous;
};

// ---- The current printer ----------------------------------------------------------------------
// The printer the functions below work on: the default printer when the layer first needs one
// (the first installed one when there is no default). Empty when none is installed.
QString CurrentPrinterName();
// Its paper and orientation; they stay changed for the rest of the run.
QPageLayout CurrentPageLayout();
void SetCurrentPageLayout(const QPageLayout& layout);

// True when at least one printer is installed; otherwise false, after the message
// "您的系统未安装打印机！" when showMessage is set.
bool HasPrinter(bool showMessage);
// The paper name of the current printer (PaperName of its code); empty without a printer.
QString GetPrinterPaperName();
// 1 portrait, 0 landscape, -1 without a printer.
int GetPrinterOrientation();
// Sets the current printer's paper by name (an unknown name leaves it; "自定义" takes the custom
// length and width in tenths of a millimetre) and its orientation (0 landscape, 1 portrait, any
// other value leaves it). 0 without a printer, else 1.
int SetPrinterPaper(const QString& paperName, int orientation, qint16 customLength, qint16 customWidth);
// Pixels per inch of the current printer on an axis (0 horizontal, 1 vertical); 0 without one.
int PrinterDpi(int axis);
// Millimetres in the printer's pixels on an axis, rounded to the nearest, halves to even.
int MmToPrinterPixels(int axis, double mm);
// The printer's pixels in millimetres on an axis.
double PrinterPixelsToMm(int axis, int pixels);
// The whole sheet on an axis (0 width, 1 height), margins the printer cannot print included: in
// device pixels for unit 0, tenths of a millimetre for unit 1, millimetres for any other unit.
// 0 without a printer.
double GetPhysicalPageSize(int unit, int axis);
// The printable part of the sheet in the printer's pixels (what a print job paints on).
QSize PrinterPageSizePixels();
// Runs the system's printer set-up dialog on the current printer; true when it was accepted.
bool RunPrinterSetupDialog(QWidget* parent);

// ---- Print jobs and PDF files -----------------------------------------------------------------
// Where the output of print jobs goes: the current printer, or a PDF file.
class PrintJob {
public:
    // A job on the current printer. Ok() false without a printer or when it cannot start.
    static std::unique_ptr<PrintJob> OnPrinter(const QString& title);
    // A PDF file of the given paper at the given resolution.
    static std::unique_ptr<PrintJob> ToPdf(const QString& file, const QPageLayout& layout, int dpi,
                                           const QString& title);
    ~PrintJob();

    bool Ok() const { return m_device != nullptr; }
    QPagedPaintDevice* Device() const { return m_device.get(); }

private:
    PrintJob() = default;
    std::unique_ptr<QPagedPaintDevice> m_device;
};

// The paper of a PDF file written in a printer's place: a paper name of PaperName ("自定义" with
// its length and width in tenths of a millimetre; A4 for a name of no known size), 0 landscape
// and anything else portrait, without margins.
QPageLayout PdfPageLayout(const QString& paperName, int orientation, int customLength, int customWidth);
// Without a printer: asks the question (Yes/No) and then for the PDF file to write, offering the
// name in the folder. The file chosen, ending in ".pdf"; empty when the operator declined or
// cancelled.
QString AskPdfInPrintersPlace(const QString& question, const QString& folder, const QString& fileName);

// The size of a preview page for the current printer: the printer's page counted in characters
// "汉" of the font, plus one, in the characters of the screen; 768 by 1092 without a printer.
QSize PreviewPageSize(const QString& family, int pointSize);

// The resolution of the PDF files the system writes.
inline constexpr int kPdfDpi = 600;

}  // namespace plat
