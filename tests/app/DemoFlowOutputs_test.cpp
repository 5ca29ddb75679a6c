// The output scripts on the program's real windows: the tour of step 7 and the balance table in
// depth. They only read, and every window they open is closed again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QSet>
#include <functional>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "demo/MyDemoState.h"
#include "ledgers/MyKjkmFilt.h"
#include "ledgers/MyScJd2.h"
#include "ledgers/MyScJdy2.h"
#include "ledgers/MyScJdy2Set.h"
#include "ledgers/MyScPz1.h"
#include "ledgers/MyScPz4.h"
#include "period/MyScBb.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Outside.h"
#include "tests/app/DemoFlow.h"
#include "tests/support/QStringPrint.h"

namespace {

using lgtest::DemoFlow;

// Calls back when a widget is shown or hidden, while it lives: what a window holds can be read
// at the moment the script leaves it.
class WindowWatch : public QObject {
public:
    std::function<void(QWidget*)> shown, hidden;
    WindowWatch() { qApp->installEventFilter(this); }
    ~WindowWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) {
            if (e->type() == QEvent::Show && shown) shown(w);
            if (e->type() == QEvent::Hide && hidden) hidden(w);
        }
        return false;
    }
};

// The account codes of the balance table's data rows.
QStringList GridCodes(const plat::StringGrid* g) {
    QStringList codes;
    for (int r = 1; r < g->RowCount(); ++r)
        if (!g->Cells(1, r).trimmed().isEmpty()) codes << g->Cells(1, r).trimmed();
    return codes;
}

// What the books hold, to see that a step changed none of it.
QString BooksFingerprint(const std::function<int(const QString&)>& count) {
    return QStringLiteral("%1/%2/%3")
        .arg(count("select id from pzGL"))
        .arg(count("select id from kjkmGL"))
        .arg(count("select id from fzkmGL"));
}

// What each window of the tour held when the script closed it.
struct TourSeen {
    QSet<QString> windows;
    int voucherLines = -1;  // lines the voucher list showed
    int statistic = -1;     // the statistic last chosen
    int summaryKind = -1, summaryRows = -1;
    int balanceKind = -1, balanceRows = -1;
    bool balanceMaximized = false;
    int reportsListed = -1;
};

void WatchTour(WindowWatch& watch, TourSeen& seen) {
    watch.shown = [&seen](QWidget* w) { seen.windows << w->metaObject()->className(); };
    watch.hidden = [&seen](QWidget* w) {
        if (auto* p = qobject_cast<lg::TfrmScPz1*>(w)) seen.voucherLines = p->List() ? p->List()->RecordCount() : 0;
        if (auto* p = qobject_cast<lg::TfrmScPz4*>(w)) seen.statistic = p->Statistic();
        if (auto* p = qobject_cast<lg::TfrmScJd2*>(w)) {
            seen.summaryKind = p->Kind();
            seen.summaryRows = p->StringGrid1->RowCount();
        }
        if (auto* p = qobject_cast<lg::TfrmScJdy2*>(w)) {
            seen.balanceKind = p->Kind();
            seen.balanceRows = p->StringGrid1->RowCount();
            seen.balanceMaximized = p->isMaximized();
        }
        if (auto* p = qobject_cast<lg::TfrmScBb*>(w)) seen.reportsListed = p->ListBox1->count();
    };
}

TEST_F(DemoFlow, TheOutputsTourShowsEachWindowOnTheDemoSetAndClosesItWritingNothing) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    const auto count = [this](const QString& sql) { return Count(sql); };
    const QString before = BooksFingerprint(count);
    WindowWatch watch;
    TourSeen seen;
    WatchTour(watch, seen);

    const lgtest::DemoStepRun run = RunStep(17);

    EXPECT_TRUE(run.ended) << run.stuck.toStdString();
    EXPECT_FALSE(run.aborted);
    EXPECT_TRUE(run.boxes.isEmpty()) << run.boxes.join(" | ").toStdString();
    for (const char* w : {"lg::TfrmScPz1", "lg::TfrmScPz4", "lg::TfrmScJd2", "lg::TfrmScJdy2", "lg::TfrmScBb"})
        EXPECT_TRUE(seen.windows.contains(w)) << w << " was not shown";
    // The year typed is the set's start year: the list holds the thirteen demo lines.
    EXPECT_EQ(seen.voucherLines, 13);
    EXPECT_EQ(seen.statistic, 5) << "the last statistic checked is 各月每张凭证借贷方总计";
    EXPECT_EQ(seen.summaryKind, lg::kScJdZz);
    EXPECT_GT(seen.summaryRows, 2) << "the summary of level-1 accounts was computed";
    EXPECT_EQ(seen.balanceKind, lg::kScJdZz);
    EXPECT_GT(seen.balanceRows, 2) << "the balance table of level-1 accounts was computed";
    EXPECT_TRUE(seen.balanceMaximized);
    // No period end has run: the set has no report, and the browser shows nothing.
    EXPECT_EQ(seen.reportsListed, 0);
    EXPECT_TRUE(run.opened.isEmpty());
    for (QWidget* w :
         {static_cast<QWidget*>(lg::frmScPz1), static_cast<QWidget*>(lg::frmScPz4), static_cast<QWidget*>(lg::frmScJd2),
          static_cast<QWidget*>(lg::frmScJdy2), static_cast<QWidget*>(lg::frmScBb)})
        EXPECT_EQ(w, nullptr) << "a window of the tour is still there";
    EXPECT_EQ(BooksFingerprint(count), before);
}

// A report that period end left: the browser lists it and opens it, in the desktop's spreadsheet
// program when there is one, otherwise by offering its folder; either way it closes again.
TEST_F(DemoFlow, TheReportBrowserOpensTheSetsReportAndClosesWithOrWithoutASpreadsheetProgram) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    const QString report = QStringLiteral("报表_帐套%1_%2%3.xlsx")
                               .arg(lg::DemoZtId)
                               .arg(lg::DemoBeginYear)
                               .arg(lg::DemoBeginMonth, 2, 10, QChar('0'));
    {
        QFile f(lg::ReportDir + report);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (const bool program : {false, true}) {
        SCOPED_TRACE(program ? "with a spreadsheet program" : "without one");
        QStringList started;
        std::unique_ptr<plat::shell::ScopedFindProgram> find;
        std::unique_ptr<plat::shell::ScopedStartDetached> start;
        if (program) {
            find = std::make_unique<plat::shell::ScopedFindProgram>(
                [](const QString& name) { return name == "localc" ? QStringLiteral("/usr/bin/localc") : QString(); });
            start = std::make_unique<plat::shell::ScopedStartDetached>(
                [&started](const QString& p, const QStringList& args) {
                    started << (QStringList(p) << args).join(' ');
                    return true;
                });
        }
        WindowWatch watch;
        TourSeen seen;
        WatchTour(watch, seen);

        const lgtest::DemoStepRun run = RunStep(17);

        EXPECT_TRUE(run.ended) << run.stuck.toStdString();
        EXPECT_EQ(seen.reportsListed, 1);
        EXPECT_EQ(lg::frmScBb, nullptr);
        if (program) {
            EXPECT_EQ(started, QStringList{"/usr/bin/localc " + lg::ReportDir + report});
            EXPECT_TRUE(run.boxes.isEmpty()) << run.boxes.join(" | ").toStdString();
            EXPECT_TRUE(run.opened.isEmpty());
        } else {
            ASSERT_EQ(run.boxes.size(), 1) << run.boxes.join(" | ").toStdString();
            EXPECT_TRUE(run.boxes[0].contains(lg::ReportDir + report)) << run.boxes[0].toStdString();
            // Its default answer opens the report's folder.
            EXPECT_EQ(run.opened, QStringList{QDir(lg::ReportDir).absolutePath()});
        }
    }
}

// Where no spreadsheet application could be made, the browser says so, and stays open for the
// user once the message is answered: the demo itself has ended.
TEST_F(DemoFlow, WithoutASpreadsheetApplicationTheReportBrowserSaysSoAndStaysOpen) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    bool browserLeft = false;
    WindowWatch watch;
    watch.shown = [](QWidget* w) {
        if (qobject_cast<lg::TfrmScBb*>(w)) lg::DemoHasSpreadsheet = false;
    };
    watch.hidden = [&](QWidget* w) {
        // Closed by the harness, after the step had come back to the home layout.
        if (qobject_cast<lg::TfrmScBb*>(w)) browserLeft = demo && !demo->TimerOn() && !demo->InRunningLayout();
    };

    // The harness closes what is left open once the time is up (and the demo window with it).
    const lgtest::DemoStepRun run = RunStep(17, 4000);

    EXPECT_FALSE(run.aborted);
    EXPECT_EQ(run.boxes, QStringList{QStringLiteral("电脑中没有Excel或Wps，无法演示！")});
    EXPECT_TRUE(run.stuck.contains("TfrmScBb")) << run.stuck.toStdString();
    EXPECT_TRUE(browserLeft) << "the browser was closed while the demo ran, or the step did not end";
}

// The balance table in depth: the account filter keeps 1122 when the table has it, and is left
// with 放弃 when not; then every format after the preselected one is shown and the format window
// is cancelled, so nothing is printed. A table of three rows or fewer is neither filtered nor
// printed.
class DemoFlowBalanceInDepth : public DemoFlow {
protected:
    struct Case {
        QString change;  // to the demo vouchers, before the step
        bool filterShown, filtered, formatsShown;
    };
    void Check(const Case& c) {
        ASSERT_TRUE(MakeDemoSet(kVouchers));
        if (!c.change.isEmpty()) {
            ASSERT_TRUE(lg::ExecSql(Db(), c.change));
        }
        const auto count = [this](const QString& sql) { return Count(sql); };
        const QString before = BooksFingerprint(count);

        bool filterShown = false;
        QStringList codesAtFormats;
        QString filterAtFormats;
        int formats = -1;
        QList<int> clicked;
        WindowWatch watch;
        watch.shown = [&](QWidget* w) {
            if (qobject_cast<lg::TfrmKjkmFilt*>(w)) filterShown = true;
            if (auto* s = qobject_cast<lg::TfrmScJdy2Set*>(w)) {
                codesAtFormats = GridCodes(lg::frmScJdy2->StringGrid1);
                filterAtFormats = lg::frmScJdy2->RowFilter();
                QObject::connect(s->rdoGrpGS, &plat::RadioGroup::Clicked, s, [&clicked](int i) { clicked << i; });
            }
        };
        watch.hidden = [&](QWidget* w) {
            if (auto* s = qobject_cast<lg::TfrmScJdy2Set*>(w)) formats = s->rdoGrpGS->Count();
        };
        lg::KjkmFiltConfirmed = false;
        lg::ScJdy2SetOK = false;
        const QDir printed(inst.Root() + "printed/");
        const qsizetype printedBefore = printed.entryList(QDir::Files).size();

        const lgtest::DemoStepRun run = RunStep(34);

        EXPECT_TRUE(run.ended) << run.stuck.toStdString();
        EXPECT_FALSE(run.aborted);
        EXPECT_TRUE(run.boxes.isEmpty()) << run.boxes.join(" | ").toStdString();
        EXPECT_EQ(filterShown, c.filterShown);
        EXPECT_EQ(lg::KjkmFiltConfirmed, c.filtered);
        EXPECT_EQ(formats > 0, c.formatsShown);
        if (c.filtered) {
            // Both debtors' lines of 1122, and nothing else.
            EXPECT_EQ(codesAtFormats, (QStringList{"1122", "1122"}));
            EXPECT_FALSE(filterAtFormats.isEmpty());
        } else if (c.formatsShown) {
            EXPECT_TRUE(filterAtFormats.isEmpty());
            EXPECT_FALSE(codesAtFormats.contains("1122"));
            EXPECT_GT(codesAtFormats.size(), 3);
        }
        if (c.formatsShown) {
            // The auxiliary kind with its quantities offers all nine formats; the script shows the
            // second to the last.
            EXPECT_EQ(formats, 9);
            QList<int> expected;
            for (int i = 1; i < formats; ++i) expected << i;
            EXPECT_EQ(clicked, expected);
        }
        EXPECT_FALSE(lg::ScJdy2SetOK) << "the format window was confirmed";
        EXPECT_EQ(printed.entryList(QDir::Files).size(), printedBefore);
        EXPECT_EQ(lg::frmScJdy2, nullptr);
        EXPECT_EQ(BooksFingerprint(count), before);
    }
};

TEST_F(DemoFlowBalanceInDepth, TheFilterKeepsOnly1122AndTheFormatsAreShownWithoutPrinting) {
    Check({QString(), true, true, true});
}

TEST_F(DemoFlowBalanceInDepth, WithoutAnyLineOf1122TheFilterIsLeftWithItsNoButton) {
    Check({QStringLiteral("update pzGL set kjdm = '1221' where kjdm = '1122'"), true, false, true});
}

TEST_F(DemoFlowBalanceInDepth, ATableOfThreeRowsOrFewerIsNeitherFilteredNorPrinted) {
    Check({QStringLiteral("delete from pzGL where pzh <> 1"), false, false, false});
}

}  // namespace
