#include "platform/print/Printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPdfWriter>
#include <QPicture>
#include <cmath>

#include "platform/forms/Dialogs.h"

namespace plat {
namespace {

PrinterBackend& Backend() {
    static PrinterBackend backend = SystemPrinterBackend();
    return backend;
}

// The current printer, chosen from the backend when first needed.
struct Current {
    bool chosen = false;
    QString name;
    QPageLayout layout;
    int dpi = 0;
};

Current& State() {
    static Current state;
    return state;
}

const Current& Chosen() {
    Current& s = State();
    if (s.chosen) return s;
    s = Current();
    s.chosen = true;
    const QStringList names = Backend().printers();
    if (names.isEmpty()) return s;
    const QString def = Backend().defaultPrinter();
    s.name = names.contains(def) ? def : names.first();
    s.layout = Backend().defaultLayout(s.name);
    s.dpi = Backend().resolution(s.name);
    return s;
}

bool Installed() { return !Chosen().name.isEmpty(); }

}  // namespace

// ---- Paper codes ------------------------------------------------------------------------------

int PaperCode(const QPageSize& size) {
    if (!size.isValid()) return 0;
    if (size.id() == QPageSize::Custom) return kPaperCustom;
    return size.windowsId();
}

QString PaperName(int code) {
    switch (code) {
    case kPaperA3: return QStringLiteral("A3");
    case kPaperA4: return QStringLiteral("A4");
    case kPaperA5: return QStringLiteral("A5");
    case kPaperB4: return QStringLiteral("B4");
    case kPaperB5: return QStringLiteral("B5");
    case kPaperCustom: return QStringLiteral("自定义");
    default: return QStringLiteral("其他");
    }
}

int PaperCodeOfName(const QString& name) {
    for (int code : {kPaperA3, kPaperA4, kPaperA5, kPaperB4, kPaperB5, kPaperCustom})
        if (PaperName(code) == name) return code;
    return 0;
}

QPageSize PageSizeOfCode(int code, int length, int width) {
    switch (code) {
    case kPaperA3: return QPageSize(QPageSize::A3);
    case kPaperA4: return QPageSize(QPageSize::A4);
    case kPaperA5: return QPageSize(QPageSize::A5);
    case kPaperB4: return QPageSize(QPageSize::JisB4);
    case kPaperB5: return QPageSize(QPageSize::JisB5);
    case kPaperCustom:
        // Exactly as given: a fuzzy match would turn 209 x 296 mm into A4.
        if (length <= 0 || width <= 0) return QPageSize();
        return QPageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    default: return QPageSize();
    }
}

// ---- The backend ------------------------------------------------------------------------------

ScopedPrinterBackend::ScopedPrinterBackend(PrinterBackend backend)
    : m_previous(std::make_unique<PrinterBackend>(std::move(Backend()))) {
    Backend() = std::move(backend);
    State() = Current();
}

ScopedPrinterBackend::~ScopedPrinterBackend() {
    Backend() = std::move(*m_previous);
    State() = Current();
}

// ---- The current printer ----------------------------------------------------------------------

QString CurrentPrinterName() { return Chosen().name; }

QPageLayout CurrentPageLayout() { return Chosen().layout; }

void SetCurrentPageLayout(const QPageLayout& layout) {
    if (!Installed() || !layout.isValid()) return;
    State().layout = layout;
}

bool HasPrinter(bool showMessage) {
    if (Installed()) return true;
    if (showMessage) ShowMessage(QStringLiteral("您的系统未安装打印机！"));
    return false;
}

QString GetPrinterPaperName() {
    if (!Installed()) return {};
    return PaperName(PaperCode(Chosen().layout.pageSize()));
}

int GetPrinterOrientation() {
    if (!Installed()) return -1;
    return Chosen().layout.orientation() == QPageLayout::Landscape ? 0 : 1;
}

int SetPrinterPaper(const QString& paperName, int orientation, qint16 customLength, qint16 customWidth) {
    if (!Installed()) return 0;
    QPageLayout layout = Chosen().layout;
    const QPageSize size = PageSizeOfCode(PaperCodeOfName(paperName), customLength, customWidth);
    if (size.isValid()) layout.setPageSize(size);
    if (orientation == 0) layout.setOrientation(QPageLayout::Landscape);
    else if (orientation == 1) layout.setOrientation(QPageLayout::Portrait);
    State().layout = layout;
    return 1;
}

int PrinterDpi(int /*axis*/) { return Installed() ? Chosen().dpi : 0; }

int MmToPrinterPixels(int axis, double mm) {
    const double pixels = mm * PrinterDpi(axis) / 25.4;
    // Decided on the value as it prints: 25.4 has no exact binary form, so a true half may
    // arrive a hair below or above.
    return static_cast<int>(std::nearbyint(std::round(pixels * 1e6) / 1e6));
}

double PrinterPixelsToMm(int axis, int pixels) {
    const int dpi = PrinterDpi(axis);
    return dpi > 0 ? pixels * 25.4 / dpi : 0.0;
}

double GetPhysicalPageSize(int unit, int axis) {
    if (!Installed() || Chosen().dpi <= 0) return 0;
    const Current& s = Chosen();
    // From the sheet in millimetres: Qt's page sizes in points are rounded (A4 is 595 x 842).
    const QSizeF full = s.layout.fullRect(QPageLayout::Millimeter).size();
    const int pixels = static_cast<int>(std::lround((axis == 0 ? full.width() : full.height()) * s.dpi / 25.4));
    if (unit == 0) return pixels;
    const double mm = pixels * 25.4 / s.dpi;
    return unit == 1 ? mm * 10 : mm;
}

QSize PrinterPageSizePixels() {
    if (!Installed()) return {};
    const Current& s = Chosen();
    return s.layout.paintRectPixels(s.dpi).size();
}

bool RunPrinterSetupDialog(QWidget* parent) {
    if (!Installed()) return false;
    QPageLayout layout = Chosen().layout;
    if (!Backend().setupDialog(Chosen().name, layout, parent)) return false;
    State().layout = layout;
    return true;
}

// ---- Print jobs -------------------------------------------------------------------------------

std::unique_ptr<PrintJob> PrintJob::OnPrinter(const QString& title) {
    std::unique_ptr<PrintJob> job(new PrintJob);
    if (!Installed()) return job;
    const Current& s = Chosen();
    job->m_device = Backend().beginJob(s.name, s.layout, s.dpi, title);
    return job;
}

std::unique_ptr<PrintJob> PrintJob::ToPdf(const QString& file, const QPageLayout& layout, int dpi,
                                          const QString& title) {
    std::unique_ptr<PrintJob> job(new PrintJob);
    auto writer = std::make_unique<QPdfWriter>(file);
    writer->setResolution(dpi);
    writer->setPageLayout(layout);
    writer->setTitle(title);
    writer->setCreator(AppTitle());
    job->m_device = std::move(writer);
    return job;
}

PrintJob::~PrintJob() = default;

QPageLayout PdfPageLayout(const QString& paperName, int orientation, int customLength, int customWidth) {
    QPageSize size = PageSizeOfCode(PaperCodeOfName(paperName), customLength, customWidth);
    if (!size.isValid()) size = QPageSize(QPageSize::A4);
    return QPageLayout(size, orientation == 0 ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

QString AskPdfInPrintersPlace(const QString& question, const QString& folder, const QString& fileName) {
    if (!Ask(question)) return {};
    QString file =
        SelectSaveFile(QStringLiteral("输出到 PDF 文件"), folder, fileName, QStringLiteral("PDF 文件 (*.pdf)"));
    if (file.isEmpty()) return {};
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
    return file;
}

namespace {

// The size of "汉" in the font on a device of that resolution.
QSize CharSize(const QString& family, int pointSize, int dpi) {
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(dpi / 0.0254));
    probe.setDotsPerMeterY(qRound(dpi / 0.0254));
    QFont f(family);
    f.setPointSize(pointSize);
    const QFontMetrics fm(f, &probe);
    return {fm.horizontalAdvance(QStringLiteral("汉")), fm.height()};
}

}  // namespace

QSize PreviewPageSize(const QString& family, int pointSize) {
    if (!HasPrinter(false)) return {768, 1092};
    const QSize page = PrinterPageSizePixels();
    const QSize onPrinter = CharSize(family, pointSize, PrinterDpi(0));
    const QSize onScreen = CharSize(family, pointSize, QPicture().logicalDpiX());
    if (onPrinter.width() <= 0 || onPrinter.height() <= 0) return {768, 1092};
    return {(page.width() / onPrinter.width() + 1) * onScreen.width(),
            (page.height() / onPrinter.height() + 1) * onScreen.height()};
}

}  // namespace plat
