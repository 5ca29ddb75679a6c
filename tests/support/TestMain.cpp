// One main for every test program: a QApplication without a screen, the dialog seam's failures
// routed to the test framework, and the outside world denied to every test (see DenyOutside).
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Seam.h"
#include "platform/print/Printer.h"
#include "platform/shell/Outside.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Printers.h"

namespace {

using namespace plat::shell;

QStringList& Calls() {
    static QStringList calls;
    return calls;
}

void Record(const QString& call) { Calls() << call; }

// A call that would reach a program: no test lets it through without saying so.
void Refuse(const QString& call) {
    Record(call);
    ADD_FAILURE() << "the code under test reached outside: " << call.toStdString()
                  << " (a test that means it installs its own scoped hook)";
}

// The outside world as each test starts with it: no program on the path, no network, no
// configuration of the desktop, no printer, a fixed day (noon) on the clock, an empty process
// list; starting a program, running a tool or handing a file to the desktop fails the test. A test
// that needs more installs its own hook (a printer: lgtest::FakePrinter).
class DeniedOutside {
    ScopedFindProgram m_find{[](const QString& name) {
        Record(QStringLiteral("FindProgram ") + name);
        return QString();
    }};
    ScopedRunTool m_run{[](const QString& program, const QStringList& args) {
        Refuse(QStringLiteral("RunTool ") + (QStringList(program) << args).join(' '));
        return ToolOutput{};
    }};
    ScopedStartDetached m_start{[](const QString& program, const QStringList& args) {
        Refuse(QStringLiteral("StartDetached ") + (QStringList(program) << args).join(' '));
        return false;
    }};
    ScopedReadConfigFile m_config{[](const QString& path) {
        Record(QStringLiteral("ReadConfigFile ") + path);
        return std::optional<QByteArray>();
    }};
    ScopedInternetConnected m_internet{[] {
        Record(QStringLiteral("InternetConnected"));
        return false;
    }};
    ScopedOpenWithDesktop m_open{[](const QString& fileOrUrl) {
        Refuse(QStringLiteral("OpenWithDesktop ") + fileOrUrl);
        return false;
    }};
    ScopedToday m_today{[] { return lgtest::kTestToday; }};
    ScopedNow m_now{[] { return QDateTime(lgtest::kTestToday, QTime(12, 0)); }};
    ScopedRunningExecutables m_processes{[] {
        Record(QStringLiteral("RunningExecutables"));
        return QStringList();
    }};
    plat::ScopedPrinterBackend m_printers{lgtest::NoPrinterBackend()};
    // A message, question, file dialog or modal window that no script of the test expects fails
    // the test at once, where the real dialog would wait for a click that never comes.
    plat::seam::Script m_dialogs;
};

// Fresh denials and a fresh record for each test; a test's own hooks end before it does.
class DenyOutside : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        Calls().clear();
        m_denied = std::make_unique<DeniedOutside>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { m_denied.reset(); }

    std::unique_ptr<DeniedOutside> m_denied;
};

}  // namespace

QStringList lgtest::OutsideCalls() { return Calls(); }

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    QApplication app(argc, argv);
    plat::SetAppTitle(QStringLiteral("Tarnel财务系统 V3.87"));
    plat::seam::SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    ::testing::InitGoogleTest(&argc, argv);
    DeniedOutside outsideTests;  // what runs before and between the tests (suite set-ups)
    ::testing::UnitTest::GetInstance()->listeners().Append(new DenyOutside);
    return RUN_ALL_TESTS();
}
