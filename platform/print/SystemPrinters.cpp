// The machine's printers: CUPS through Qt PrintSupport. Only the running program comes here;
// every test puts a backend of its own in force (the test main one with no printer).
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/print/Printer.h"

namespace plat {
namespace {

std::unique_ptr<QPrinter> MakePrinter(const QString& name) {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setPrinterName(name);
    return p;
}

}  // namespace

PrinterBackend SystemPrinterBackend() {
    PrinterBackend b;
    b.printers = [] { return QPrinterInfo::availablePrinterNames(); };
    b.defaultPrinter = [] { return QPrinterInfo::defaultPrinterName(); };
    b.defaultLayout = [](const QString& name) { return MakePrinter(name)->pageLayout(); };
    b.resolution = [](const QString& name) { return MakePrinter(name)->resolution(); };
    b.beginJob = [](const QString& name, const QPageLayout& layout, int dpi,
                    const QString& title) -> std::unique_ptr<QPagedPaintDevice> {
        auto p = MakePrinter(name);
        p->setResolution(dpi);
        p->setPageLayout(layout);
        p->setDocName(title);
        return p;
    };
    b.setupDialog = [](const QString& name, QPageLayout& layout, QWidget* parent) {
        auto p = MakePrinter(name);
        p->setPageLayout(layout);
        QPageSetupDialog dlg(p.get(), parent);
        if (dlg.exec() != QDialog::Accepted) return false;
        layout = p->pageLayout();
        return true;
    };
    return b;
}

}  // namespace plat
