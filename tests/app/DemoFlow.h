#pragma once
// The self-demo running its real scripts in-process: the main window with every item wired as
// the program wires them, the demo window beside it, real message boxes and windows (no dialog
// script), a fake printer, the desktop's "open" recorded, and a tick of a millisecond.
//
// MakeDemoSet puts the demo set in the state a step needs, as the earlier steps would have left
// it; RunStep clicks a step and waits for the demo to finish, noting every box that came up and
// whether the demo aborted or got stuck.
#include <gtest/gtest.h>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "demo/MyDemo.h"
#include "platform/forms/Seam.h"
#include "platform/shell/Outside.h"
#include "tests/core/TempInstall.h"
#include "tests/support/Printers.h"

namespace lgtest {

struct DemoStepRun {
    bool ended = false;    // the step came back to the home layout by its own end
    bool aborted = false;  // AbortDemo's message came up
    QString stuck;         // what was left waiting, when the demo stopped moving
    QStringList boxes;     // the text of every message box shown, in order
    QStringList opened;    // what the desktop was asked to open
};

class DemoFlow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    enum Stage {
        kCreated = 1,  // the set made from "小企业会计准则（2013）", marked as the demo's
        kSetUp,        // its accounts' attributes and its auxiliary subjects as the demo sets them
        kVouchers,     // the four demo vouchers in its start month
    };
    // The demo set in the given state; false when it could not be made.
    bool MakeDemoSet(Stage stage);
    // Clicks the step of the kind and waits (at most timeoutMs) until the demo has stopped and
    // every window it opened is closed again; windows and boxes still open then are closed.
    DemoStepRun RunStep(int kind, int timeoutMs = 120000);

    // The demo set's file, and a count in it.
    QString Db() const;
    int Count(const QString& sql) const;

    TempInstall inst;
    QPointer<lg::TfrmDemo> demo;
    std::unique_ptr<FakePrinter> printer;
    QStringList opened;

private:
    std::unique_ptr<plat::seam::ScopedRealDialogs> m_real;
    std::unique_ptr<plat::shell::ScopedOpenWithDesktop> m_open;
};

}  // namespace lgtest
