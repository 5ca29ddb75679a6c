#pragma once
// Printers for tests: none at all (what the test main puts in force for every test), or a fake
// one whose print jobs become PDF files in a folder of the test's.
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/print/Printer.h"

namespace lgtest {

// A machine with no printer installed.
plat::PrinterBackend NoPrinterBackend();

// A printer named "FakeLaser", installed and the default while the object lives: A4 portrait
// with 5 mm it cannot print on each side, 600 pixels per inch unless told otherwise. Job n (from
// 1) is written to folder + "job<n>.pdf".
class FakePrinter {
public:
    explicit FakePrinter(const QString& folder, int dpi = 600, const QPageLayout& layout = DefaultLayout());
    static QPageLayout DefaultLayout();

    int Jobs() const { return m_state->jobs; }
    QString JobFile(int n) const;
    QStringList JobTitles() const { return m_state->titles; }
    // Answers the printer set-up dialog; without it the dialog is cancelled. Calls are counted.
    void OnSetupDialog(std::function<bool(QPageLayout&)> answer) { m_state->setup = std::move(answer); }
    int SetupDialogs() const { return m_state->setupCalls; }

private:
    struct State {
        QString folder;
        int jobs = 0;
        int setupCalls = 0;
        QStringList titles;
        std::function<bool(QPageLayout&)> setup;
    };
    std::shared_ptr<State> m_state;
    std::unique_ptr<plat::ScopedPrinterBackend> m_scope;
};

}  // namespace lgtest
