#include "tests/support/Printers.h"

#include <QPdfWriter>

namespace lgtest {

plat::PrinterBackend NoPrinterBackend() {
    plat::PrinterBackend b;
    b.printers = [] { return QStringList(); };
    b.defaultPrinter = [] { return QString(); };
    b.defaultLayout = [](const QString&) { return QPageLayout(); };
    b.resolution = [](const QString&) { return 0; };
    b.beginJob = [](const QString&, const QPageLayout&, int, const QString&) {
        return std::unique_ptr<QPagedPaintDevice>();
    };
    b.setupDialog = [](const QString&, QPageLayout&, QWidget*) { return false; };
    return b;
}

QPageLayout FakePrinter::DefaultLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
}

FakePrinter::FakePrinter(const QString& folder, int dpi, const QPageLayout& layout)
    : m_state(std::make_shared<State>()) {
    m_state->folder = folder;
    plat::PrinterBackend b;
    b.printers = [] { return QStringList{QStringLiteral("FakeLaser")}; };
    b.defaultPrinter = [] { return QStringLiteral("FakeLaser"); };
    b.defaultLayout = [layout](const QString&) { return layout; };
    b.resolution = [dpi](const QString&) { return dpi; };
    std::shared_ptr<State> state = m_state;
    b.beginJob = [state](const QString&, const QPageLayout& l, int d,
                         const QString& title) -> std::unique_ptr<QPagedPaintDevice> {
        ++state->jobs;
        state->titles << title;
        auto w = std::make_unique<QPdfWriter>(state->folder + QStringLiteral("job%1.pdf").arg(state->jobs));
        w->setResolution(d);
        w->setPageLayout(l);
        return w;
    };
    b.setupDialog = [state](const QString&, QPageLayout& l, QWidget*) {
        ++state->setupCalls;
        return state->setup ? state->setup(l) : false;
    };
    m_scope = std::make_unique<plat::ScopedPrinterBackend>(std::move(b));
}

QString FakePrinter::JobFile(int n) const { return m_state->folder + QStringLiteral("job%1.pdf").arg(n); }

}  // namespace lgtest
