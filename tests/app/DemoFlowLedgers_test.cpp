// The month-end scripts and the ledger tours of the demo, on the program's real windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "demo/MyDemoState.h"
#include "ledgers/MyScMxAndFz.h"
#include "ledgers/MyScRjz2.h"
#include "ledgers/MyScZz2.h"
#include "ledgers/print/MyPreviewZB.h"
#include "ledgers/print/MyPrintZB2.h"
#include "ledgers/print/MyPrintZBSet.h"
#include "period/MyPzJc.h"
#include "period/MyPzQm.h"
#include "tests/app/DemoFlow.h"
#include "tests/support/QStringPrint.h"

namespace {

using lgtest::DemoFlow;

struct Booking {
    int year = 0, month = 0;
};

Booking DemoBooking() {
    Booking b;
    lg::Query q;
    if (lg::OpenQueryArgs(q, "lgSys.mdb", "select jzYear, jzMonth from ztGL where mc = ?", {lg::DemoZtName}) &&
        !q->IsEmpty())
        b = {q->AsInteger("jzYear"), q->AsInteger("jzMonth")};
    lg::CloseQuery(q);
    return b;
}

// The windows other than the main and demo windows that are still shown.
QStringList OpenWindows() {
    QStringList open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != lg::frmMain && w != lg::frmDemo && w->inherits("plat::Form"))
            open << w->metaObject()->className();
    return open;
}

TEST_F(DemoFlow, TheVoucherCheckRunsOverTheStartYearAndEndsWithItsOneBox) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    const int lines = Count("select id from pzGL");
    const lgtest::DemoStepRun run = RunStep(15);
    EXPECT_TRUE(run.ended) << run.stuck.toStdString();
    EXPECT_FALSE(run.aborted);
    EXPECT_EQ(run.boxes, QStringList{lg::kPzJcDone});
    // The check ran over January to the start month of the demo set.
    EXPECT_EQ(lg::PzJcYear, lg::DemoBeginYear);
    EXPECT_EQ(lg::PzJcMonth1, 1);
    EXPECT_EQ(lg::PzJcMonth2, lg::DemoBeginMonth);
    EXPECT_EQ(Count("select id from pzGL"), lines) << "the demo vouchers have nothing to repair";
    EXPECT_EQ(lg::frmPzJc, nullptr);
    EXPECT_TRUE(OpenWindows().isEmpty()) << OpenWindows().join(", ").toStdString();
}

TEST_F(DemoFlow, PeriodEndClosesTheStartMonthAndWritesItsReport) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    const Booking before = DemoBooking();
    ASSERT_EQ(before.month, lg::DemoBeginMonth);
    const lgtest::DemoStepRun run = RunStep(16);
    EXPECT_TRUE(run.ended) << run.stuck.toStdString();
    EXPECT_FALSE(run.aborted);
    ASSERT_EQ(run.boxes.size(), 1) << run.boxes.join(" | ").toStdString();
    EXPECT_TRUE(run.boxes[0].startsWith(QStringLiteral("期末处理已经完成"))) << run.boxes[0].toStdString();

    int year = 0, month = 0;
    lg::NextBookingMonth(lg::DemoBeginYear, lg::DemoBeginMonth, false, year, month);
    const Booking after = DemoBooking();
    EXPECT_EQ(after.year, year);
    EXPECT_EQ(after.month, month);
    const QString report = lg::ReportDir + QStringLiteral("报表_帐套%1_%2%3.xlsx")
                                               .arg(lg::DemoZtId)
                                               .arg(lg::DemoBeginYear)
                                               .arg(lg::DemoBeginMonth, 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(QFileInfo::exists(report)) << report.toStdString();
    EXPECT_EQ(lg::frmPzQm, nullptr);
    EXPECT_TRUE(OpenWindows().isEmpty()) << OpenWindows().join(", ").toStdString();
}

TEST_F(DemoFlow, PeriodEndWithoutASpreadsheetOnlySaysSoAndClosesItsWindow) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    const Booking before = DemoBooking();
    // The step finds the workbook layer when it starts; the script is told there is none before
    // its fourth tick, with ticks slow enough for the watch to come first.
    lg::DemoTickMsOverride = 20;
    QTimer none;
    none.setInterval(1);
    QObject::connect(&none, &QTimer::timeout, [] {
        if (lg::DemoTick >= 1 && lg::DemoTick <= 3) lg::DemoHasSpreadsheet = false;
    });
    none.start();
    const lgtest::DemoStepRun run = RunStep(16);
    none.stop();
    EXPECT_TRUE(run.ended) << run.stuck.toStdString();
    EXPECT_EQ(run.boxes, QStringList{QStringLiteral("电脑中没有Excel或Wps，无法演示！")});
    const Booking after = DemoBooking();
    EXPECT_EQ(after.year, before.year);
    EXPECT_EQ(after.month, before.month);
    EXPECT_EQ(lg::frmPzQm, nullptr);
    EXPECT_TRUE(OpenWindows().isEmpty()) << OpenWindows().join(", ").toStdString();
}

// What a preview showed: the book's kind and its items.
struct Preview {
    int kind = 0;
    QString account;
    QStringList subjects;
    int layout = 0;
    int items = 0;
};

// Notes each preview as its tool window comes up, with the hand-off the ledger made to it.
class PreviewRecorder : public QObject {
public:
    QList<Preview> previews;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == lg::frmPreviewZB_top) {
            Preview p;
            p.kind = lg::PrintZbKind;
            p.account = lg::ZbKjdm.value(lg::ZbKjdm.size() - 1);
            if (p.kind >= 3) p.subjects = lg::ZbFzmc;
            p.layout = lg::ZbLayoutOf(p.kind, lg::ZbKjsx.value(0), lg::ZbFzWb.value(0) == 1);
            p.items = lg::ZbItemCountOf(p.kind);
            previews << p;
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(DemoFlow, TheOutputsTourPreviewsEachLedgerAndClosesEveryWindow) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    // Each preview as it comes up.
    PreviewRecorder recorder;
    qApp->installEventFilter(&recorder);
    const lgtest::DemoStepRun run = RunStep(17);
    qApp->removeEventFilter(&recorder);
    const QList<Preview>& previews = recorder.previews;
    EXPECT_TRUE(run.ended) << run.stuck.toStdString();
    EXPECT_FALSE(run.aborted);
    for (const QString& box : run.boxes) {
        EXPECT_FALSE(box.contains(QStringLiteral("打印机"))) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("请勾选"))) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("请先选择"))) << box.toStdString();
    }

    ASSERT_EQ(previews.size(), 3);
    // The general ledger: the last level-1 account used this year, alone.
    EXPECT_EQ(previews[0].kind, 1);
    EXPECT_EQ(previews[0].account, QStringLiteral("5602"));
    EXPECT_EQ(previews[0].items, 1);
    // The detail ledger: the quantity ledger of the first goods subject of 1405.
    EXPECT_EQ(previews[1].kind, 3);
    EXPECT_EQ(previews[1].account, QStringLiteral("1405"));
    EXPECT_EQ(previews[1].subjects, QStringList{QStringLiteral("茅台酒")});
    EXPECT_TRUE(lg::ZbHasQuantities(previews[1].layout)) << previews[1].layout;
    // The journal: the cash account's only holder with lines.
    EXPECT_EQ(previews[2].kind, 4);
    EXPECT_EQ(previews[2].account, QStringLiteral("1001"));
    EXPECT_EQ(previews[2].subjects, QStringList{QStringLiteral("现金库")});

    for (const auto* w :
         {static_cast<const void*>(lg::frmScZz2), static_cast<const void*>(lg::frmScMxAndFz),
          static_cast<const void*>(lg::frmScRjz2), static_cast<const void*>(lg::frmPrintZBSet),
          static_cast<const void*>(lg::frmPreviewZB_top), static_cast<const void*>(lg::frmPreviewZB_body)})
        EXPECT_EQ(w, nullptr);
    EXPECT_TRUE(OpenWindows().isEmpty()) << OpenWindows().join(", ").toStdString();
}

// Without a goods account or a cash or bank line there is nothing for the detail ledger and the
// journal to preview: they show what there is and close again.
TEST_F(DemoFlow, TheLedgersWithNothingToPreviewOnlyCloseAgain) {
    ASSERT_TRUE(MakeDemoSet(kSetUp));
    // One office expense, owed.
    for (const auto& [code, debit] : {std::pair{QStringLiteral("5602006"), true}, {QStringLiteral("2221001"), false}})
        ASSERT_TRUE(lg::ExecSqlArgs(Db(),
                                    "insert into pzGL (year, month, day, pzh, XhInPzh, zy, kjdm, kjsx, jfje, dfje, "
                                    "zdRen) values (?, ?, 1, 1, ?, ?, ?, 0, ?, ?, ?)",
                                    {lg::DemoBeginYear, lg::DemoBeginMonth, debit ? 1 : 2, QStringLiteral("办公费用"),
                                     code, debit ? 5600.0 : 0.0, debit ? 0.0 : 5600.0, lg::OperatorName}));
    PreviewRecorder recorder;
    qApp->installEventFilter(&recorder);
    const lgtest::DemoStepRun run = RunStep(17);
    qApp->removeEventFilter(&recorder);
    EXPECT_TRUE(run.ended) << run.stuck.toStdString();
    EXPECT_FALSE(run.aborted);
    ASSERT_EQ(recorder.previews.size(), 1);
    EXPECT_EQ(recorder.previews[0].kind, 1);
    EXPECT_EQ(recorder.previews[0].account, QStringLiteral("5602"));
    EXPECT_TRUE(OpenWindows().isEmpty()) << OpenWindows().join(", ").toStdString();
}

// Modifying and closing again runs the check and period end once more over the month already
// closed: each ends with its one box, and the booking month stays after it.
TEST_F(DemoFlow, ClosingAgainRunsTheCheckAndPeriodEndOverTheClosedMonth) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    ASSERT_TRUE(RunStep(16).ended);
    const Booking closed = DemoBooking();
    const lgtest::DemoStepRun run = RunStep(31);
    EXPECT_TRUE(run.ended) << run.stuck.toStdString();
    // The modification's own boxes come first.
    ASSERT_GE(run.boxes.size(), 2) << run.boxes.join(" | ").toStdString();
    EXPECT_EQ(run.boxes.count(lg::kPzJcDone), 1);
    EXPECT_EQ(run.boxes[run.boxes.size() - 2], lg::kPzJcDone);
    EXPECT_TRUE(run.boxes.last().startsWith(QStringLiteral("期末处理已经完成"))) << run.boxes.last().toStdString();
    EXPECT_EQ(DemoBooking().year, closed.year);
    EXPECT_EQ(DemoBooking().month, closed.month);
    EXPECT_TRUE(OpenWindows().isEmpty()) << OpenWindows().join(", ").toStdString();
}

}  // namespace
