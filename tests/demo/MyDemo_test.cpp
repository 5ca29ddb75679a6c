// The demo window and its step engine, in-process on the program's own clock and a short tick.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "core/RunParams.h"
#include "core/ui/MyRights.h"
#include "core/ui/MySelect2.h"
#include "core/ui/MySelectKm2.h"
#include "demo/MyDemo.h"
#include "demo/MyDemoInput.h"
#include "demo/MyDemoMemo.h"
#include "demo/MyDemoState.h"
#include "period/MyPzJcChecks.h"
#include "period/MyPzQm.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Seam.h"
#include "platform/shell/Outside.h"
#include "tests/core/TempInstall.h"
#include "tests/support/QStringPrint.h"
#include "vouchers/MyPzSr.h"

namespace {

const QString kNoSet = QStringLiteral("系统中没有演示账套");
const QString kNoVoucher = QStringLiteral("演示账套中没有凭证");
const QString kNotOurs = QStringLiteral("但它不是由本演示创建的");

bool AllSwitches(bool on) {
    return lg::SelKmDemoMode == on && lg::Sel2DemoMode == on && lg::PzSrDemoMode == on && lg::PzJcDemoMode == on &&
           lg::PzQmDemoMode == on && lg::QtExp2DemoMode == on;
}

TEST(DemoDuration, MinutesAppearFromSixtySeconds) {
    const struct {
        int base, position;
        QString text;
    } cases[] = {
        {4, 1, QStringLiteral(" 4 秒")},         {148, 20, QStringLiteral("49 分 20 秒")},
        {5, 11, QStringLiteral("55 秒")},        {6, 10, QStringLiteral(" 1 分  0 秒")},
        {66, 25, QStringLiteral("27 分 30 秒")}, {8, 7, QStringLiteral("56 秒")},
    };
    for (const auto& c : cases) EXPECT_EQ(lg::FormatDemoDuration(c.base, c.position), c.text);
}

TEST(DemoStart, PreconditionsAndTheirMessages) {
    const QString first = QStringLiteral("1) 演示账套的创建 \r\r这样才会有演示账套，也才能演示本步！");
    const QString withKms = QStringLiteral("2) 演示如何设置科目\r\r这样才会有演示账套、和完整的科目");
    const QString withPz = QStringLiteral("4) 演示凭证的输入\r\r这样才会有演示账套、和凭证等数据");
    const struct {
        int kind;
        bool found, marked, vouchers;
        QString refusal;  // a part of the message; empty: the step starts
    } cases[] = {
        {1, false, false, false, {}},
        {2, false, false, false, {}},
        {11, false, false, false, {}},
        {12, false, false, false, first},
        {39, false, false, false, first},
        {13, false, false, false, withKms},
        {14, false, false, false, withKms},
        {15, false, false, false, withPz},
        {16, false, false, false, withPz},
        {17, false, false, false, withPz},
        {31, false, false, false, withPz},
        {34, false, false, false, withPz},
        {12, true, true, false, {}},
        {16, true, true, false, {}},
        {39, true, true, false, {}},
        {17, true, true, false, kNoVoucher},
        {31, true, true, false, kNoVoucher},
        {32, true, true, false, kNoVoucher},
        {33, true, true, false, kNoVoucher},
        {34, true, true, false, kNoVoucher},
        {17, true, true, true, {}},
        {34, true, true, true, {}},
        // A set of the demo's name that the demo did not make is never used, nor made anew.
        {2, true, false, true, kNotOurs},
        {11, true, false, true, kNotOurs},
        {14, true, false, true, kNotOurs},
        {1, true, false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " found " << c.found << " marked " << c.marked
                                        << " vouchers " << c.vouchers);
        const QString r = lg::DemoStartRefusal(c.kind, c.found, c.marked, c.vouchers);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(r.isEmpty()) << r.toStdString();
        } else {
            EXPECT_TRUE(r.contains(c.refusal)) << r.toStdString();
        }
    }
    EXPECT_EQ(lg::DemoStartRefusal(15, false, false, false),
              QStringLiteral("系统中没有演示账套，请先按顺序演示以下：\r\r1) 演示账套的创建\r2) 演示如何设置科目\r4) "
                             "演示凭证的输入\r\r这样才会有演示账套、和凭证等数据，也才能演示本步！"));
}

class DemoEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(inst.Ok());
        lg::InitRightsTable();
        lg::DemoTickMsOverride = 1;
        lg::ShowSubtitles = true;
        lg::OperatorRights = QString(35, '1') + "0";  // no voucher list (group 70, item 71)
        demo = new lg::TfrmDemo;
        demo->move(40, 300);
        demo->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        lg::DemoScriptForTests = {};
        lg::DemoTickMsOverride = 0;
        if (demo) {
            demo->close();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        lg::OperatorRights.clear();
    }

    // The demo set in the registry and its file; marked as the demo's own when asked.
    void MakeDemoSet(bool marked, const QString& name = lg::DemoZtName) {
        ASSERT_TRUE(inst.NewAccountSet("lg7.mdb"));
        ASSERT_TRUE(
            lg::ExecSqlArgs("lgSys.mdb",
                            "insert into ztGL (id, xh, mc, dbname, beginYear, beginMonth, jzYear, jzMonth, dwmc) "
                            "values (7, '07', ?, ' lg7.mdb ', 2026, 3, 2026, 4, '东方公司')",
                            {name}));
        if (marked) {
            ASSERT_TRUE(lg::MarkDemoSet("lg7.mdb"));
        }
    }
    void AddVoucher(int year, int month) {
        ASSERT_TRUE(lg::ExecSqlArgs("lg7.mdb",
                                    "insert into pzGL (year, month, day, pzh, XhInPzh) values (?, ?, 1, ?, 1)",
                                    {year, month, ++pzh}));
    }
    int Vouchers() { return lg::GetRecordCount("lg7.mdb", "select id from pzGL"); }
    bool WaitIdle() {
        return QTest::qWaitFor([&] { return !demo || !demo->TimerOn(); }, 5000);
    }

    lgtest::TempInstall inst;
    QPointer<lg::TfrmDemo> demo;
    int pzh = 0;
};

TEST_F(DemoEngine, WindowShowsTheSwitchesAndDurationsAndClosingPutsThemBack) {
    EXPECT_TRUE(AllSwitches(true));
    EXPECT_EQ(demo->TrackBar1->value(), 20);
    EXPECT_EQ(demo->DurationLabel(2)->text(), QStringLiteral("49 分 20 秒"));
    EXPECT_FALSE(demo->lblSpeedTooFast->isVisible());
    demo->TrackBar1->setValue(1);
    EXPECT_EQ(demo->DurationLabel(1)->text(), QStringLiteral(" 4 秒"));
    EXPECT_TRUE(demo->lblSpeedTooFast->isVisible());
    demo->TrackBar1->setValue(3);
    EXPECT_FALSE(demo->lblSpeedTooFast->isVisible());
    demo->chkDspWords->click();
    EXPECT_FALSE(lg::ShowSubtitles);
    EXPECT_EQ(demo->TrackBar1->value(), 7);
    demo->chkDspWords->click();
    EXPECT_EQ(demo->TrackBar1->value(), 20);
    EXPECT_EQ(demo->NoteLabels.size(), 9);
    EXPECT_EQ(demo->sTxtStop->text(), QStringLiteral("\n停止演示"));

    // The operator's rights are never emptied for the demo.
    EXPECT_EQ(lg::OperatorRights, QString(35, '1') + "0");
    lg::DemoRunning = true;
    demo->sTxtStopClick();  // in the home layout: closes the window
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(demo.isNull());
    EXPECT_TRUE(AllSwitches(false));
    EXPECT_FALSE(lg::DemoRunning);
    EXPECT_EQ(lg::frmDemoMemo, nullptr);
}

TEST_F(DemoEngine, FindsTheSetByNameAndItsVouchersInTheStartMonthOnly) {
    lg::WriteRunParam("ShowMultiJD", "0");
    lg::FindDemoZt(lg::DemoZtName);
    EXPECT_FALSE(lg::DemoZtFound);
    EXPECT_EQ(lg::RunParam("ShowMultiJD"), "1");
    MakeDemoSet(true);
    lg::FindDemoZt(lg::DemoZtName);
    EXPECT_TRUE(lg::DemoZtFound);
    EXPECT_TRUE(lg::DemoZtMarked);
    EXPECT_EQ(lg::DemoDbName, "lg7.mdb");
    EXPECT_EQ(lg::DemoZtId, 7);
    EXPECT_EQ(lg::DemoCompanyName, QStringLiteral("东方公司"));
    EXPECT_EQ(lg::DemoBeginYear, 2026);
    EXPECT_EQ(lg::DemoBeginMonth, 3);
    EXPECT_EQ(lg::DemoJzMonth, 4);
    lg::CheckDemoPz();
    EXPECT_FALSE(lg::DemoHasVouchers);
    AddVoucher(2026, 4);
    lg::CheckDemoPz();
    EXPECT_FALSE(lg::DemoHasVouchers);
    AddVoucher(2026, 3);
    lg::CheckDemoPz();
    EXPECT_TRUE(lg::DemoHasVouchers);
    // A name is a value, never part of the statement.
    lg::FindDemoZt(lg::DemoZtName + "' or '1'='1");
    EXPECT_FALSE(lg::DemoZtFound);
}

TEST_F(DemoEngine, AnUnmarkedSetOfTheDemosNameIsRefusedAndLeftAlone) {
    MakeDemoSet(false);
    AddVoucher(2026, 3);
    for (const lg::DemoStepInfo& step : lg::DemoSteps()) {
        const int kind = step.kind;
        if (kind == 1) continue;  // the overview touches no set
        SCOPED_TRACE(kind);
        plat::seam::Script s;
        s.Message(kNotOurs);
        demo->StartDemoStep(kind);
        EXPECT_FALSE(demo->TimerOn());
    }
    EXPECT_EQ(Vouchers(), 1);
    EXPECT_FALSE(demo->InRunningLayout());
}

TEST_F(DemoEngine, MissingSetOrVouchersStopTheStepBeforeAnythingChanges) {
    {
        plat::seam::Script s;
        s.Message(kNoSet);
        demo->StartDemoStep(13);
    }
    EXPECT_FALSE(demo->TimerOn());
    MakeDemoSet(true);
    AddVoucher(2026, 5);
    {
        plat::seam::Script s;
        s.Message(kNoVoucher);
        demo->StartDemoStep(17);
    }
    EXPECT_FALSE(demo->TimerOn());
    EXPECT_FALSE(demo->InRunningLayout());
    EXPECT_EQ(Vouchers(), 1);
}

TEST_F(DemoEngine, VoucherEntryClearsTheDemoSetsVouchersOnlyWhenAsked) {
    MakeDemoSet(true);
    AddVoucher(2026, 3);
    lg::DemoScriptForTests = [&] { demo->ScriptDone(0); };
    demo->chkDelPZ->setChecked(false);
    demo->StartDemoStep(14);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Vouchers(), 1);
    demo->chkDelPZ->setChecked(true);
    demo->StartDemoStep(14);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Vouchers(), 0);
}

TEST_F(DemoEngine, AStepRunsItsTicksAndEndsInTheHomeLayout) {
    const QRect home = demo->HomeGeometry();
    QList<int> ticks;
    lg::DemoScriptForTests = [&] {
        ticks << lg::DemoTick;
        EXPECT_TRUE(demo->InRunningLayout());
        demo->ScriptDone(3);
    };
    demo->StartDemoStep(1);
    EXPECT_TRUE(demo->TimerOn());
    EXPECT_EQ(demo->size(), QSize(demo->sTxtStop->width() + 5, demo->sTxtStop->height() + 30));
    EXPECT_TRUE(lg::frmDemoMemo->isVisible());  // the start notice
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(ticks, (QList<int>{1, 2, 3, 4}));
    EXPECT_FALSE(lg::frmDemoMemo->isVisible());  // gone with the first tick
    EXPECT_EQ(QRect(demo->pos(), demo->size()), home);
    EXPECT_TRUE(AllSwitches(true));
}

TEST_F(DemoEngine, TheIntervalFollowsTheSpeedAndStaysFixedDuringTheStep) {
    lg::DemoTickMsOverride = 0;
    const struct { int position, ms; } cases[] = {{1, 200}, {25, 5000}, {20, 4000}};
    for (const auto& c : cases) {
        demo->TrackBar1->setValue(c.position);
        demo->StartDemoStep(1);
        demo->TrackBar1->setValue(5);
        EXPECT_EQ(demo->TickInterval(), c.ms);
        demo->sTxtStopClick();
        EXPECT_FALSE(demo->TimerOn());
    }
}

TEST_F(DemoEngine, DispatchingKindsRunTheirPhasesInTurn) {
    MakeDemoSet(true);
    AddVoucher(2026, 3);
    const struct {
        int kind;
        int phases;                                    // the last is the step's end
    } cases[] = {{12, 4}, {17, 9}, {31, 4}, {2, 16}};  // the whole flow last: it clears the vouchers
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QList<int> phases;
        lg::DemoScriptForTests = [&] {
            phases << lg::DemoPhase;
            demo->ScriptDone(0);  // each phase's script ends at its first tick
        };
        demo->StartDemoStep(c.kind);
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(lg::DemoPhase, c.phases);
        QList<int> each;
        for (int p = 1; p < c.phases; ++p) each << p;
        EXPECT_EQ(phases, each);
        EXPECT_FALSE(demo->InRunningLayout());
    }
}

TEST_F(DemoEngine, TheStopButtonRestoresTheWindowAndThenClosesIt) {
    lg::DemoScriptForTests = [] {};  // never ends by itself
    demo->StartDemoStep(1);
    ASSERT_TRUE(QTest::qWaitFor([] { return lg::DemoTick >= 2; }, 5000));
    demo->sTxtStopClick();
    EXPECT_FALSE(demo->TimerOn());
    EXPECT_FALSE(demo->InRunningLayout());
    const int tick = lg::DemoTick;
    QTest::qWait(20);
    EXPECT_EQ(lg::DemoTick, tick);
    demo->sTxtStopClick();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(demo.isNull());
    EXPECT_TRUE(AllSwitches(false));
}

TEST_F(DemoEngine, AFailingStepOrAnUnexpectedBoxEndsInAbortDemo) {
    const struct {
        const char* name;
        std::function<void()> script;
        QStringList shown;
    } cases[] = {
        {"a box during the tick",
         [] { plat::ShowMessage(QStringLiteral("保存失败！")); },
         {QStringLiteral("保存失败！"), lg::DemoAbortText()}},
        {"a step that fails", [] { throw lg::DemoStepFailed("no window"); }, {lg::DemoAbortText()}},
        {"a queued action that fails",
         [] { lg::DemoLater([] { throw lg::DemoStepFailed("gone"); }); },
         {lg::DemoAbortText()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::seam::Script s;
        for (const QString& m : c.shown) s.Message(m);
        lg::DemoScriptForTests = c.script;
        demo->StartDemoStep(1);
        ASSERT_TRUE(WaitIdle());
        QApplication::processEvents();
        EXPECT_EQ(s.Messages(), c.shown);
        // The window stays in its running layout; the stop button restores it.
        EXPECT_TRUE(demo->InRunningLayout());
        EXPECT_EQ(lg::OperatorRights, QString(35, '1') + "0");
        EXPECT_FALSE(lg::DemoActsNow());
        demo->sTxtStopClick();
        EXPECT_FALSE(demo->InRunningLayout());
    }
}

// A setting that a script changes only to show it is put back however the step stops.
TEST_F(DemoEngine, AScriptsCleanupRunsOnceWhenTheStepEndsAbortsOrIsStopped) {
    const struct {
        const char* name;
        std::function<void()> script;
        int messages;
    } cases[] = {
        {"ends", [this] { demo->ScriptDone(1); }, 0},
        {"aborts", [] { throw lg::DemoStepFailed("no window"); }, 1},
        {"is stopped", [] {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::seam::Script s;
        if (c.messages) s.Message(lg::DemoAbortText());
        int cleanups = 0;
        lg::DemoScriptForTests = [&] {
            if (lg::DemoTick == 1) lg::DemoStepCleanup = [&] { ++cleanups; };
            c.script();
        };
        demo->StartDemoStep(1);
        if (!c.messages && std::string(c.name) == "is stopped") {
            ASSERT_TRUE(QTest::qWaitFor([] { return lg::DemoTick >= 2; }, 5000));
            demo->sTxtStopClick();
        }
        ASSERT_TRUE(WaitIdle());
        QApplication::processEvents();
        EXPECT_EQ(cleanups, 1);
        EXPECT_FALSE(lg::DemoStepCleanup);
        if (demo->InRunningLayout()) demo->sTxtStopClick();
        EXPECT_EQ(cleanups, 1);
    }
}

// A real box that a tick's own work shows holds that tick until it is answered; then the step
// ends in AbortDemo, whose message is a box of its own.
TEST_F(DemoEngine, ARealBoxDuringATickIsAnsweredThenTheDemoAborts) {
    plat::seam::ScopedRealDialogs real;
    QStringList answered;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        const plat::ShownBox shown = plat::CurrentMessageBox();
        if (!shown.defaultButton) return;
        answered << shown.text;
        shown.defaultButton->click();
    });
    answerer.start(5);
    lg::DemoScriptForTests = [] {
        if (lg::DemoTick == 1) plat::ShowMessage(QStringLiteral("保存失败！"));
    };
    demo->StartDemoStep(1);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.size() == 2; }, 5000));
    EXPECT_EQ(answered, (QStringList{QStringLiteral("保存失败！"), lg::DemoAbortText().replace('\r', '\n')}));
    EXPECT_EQ(lg::DemoTick, 1);
}

// A window opened by a queued click runs its own loop; the ticks go on inside it, with the
// demo's rights for their own work and the operator's for anything else.
TEST_F(DemoEngine, TicksDriveAModalWindowFromInsideItsLoop) {
    plat::seam::ScopedRealDialogs real;
    plat::Form window;
    int outerLevel = -1;
    int levelWhileOpen = -1;
    bool opened = false;
    bool closed = false;
    bool rightInTick = false;
    bool rightOfOperator = true;
    lg::DemoScriptForTests = [&] {
        switch (lg::DemoTick) {
        case 1:
            outerLevel = QThread::currentThread()->loopLevel();
            lg::DemoLater([&] {
                opened = true;
                window.ShowModal();  // returns only when a later tick closes it
                closed = true;
            });
            break;
        case 2:
            levelWhileOpen = QThread::currentThread()->loopLevel();
            rightInTick = lg::HasRight(70, 71);
            QTimer::singleShot(0, [&] {
                plat::seam::Script s;
                s.Message();
                rightOfOperator = lg::HasRight(70, 71);  // the operator clicking in the window
            });
            break;
        case 4: window.SetModalResult(plat::mrOk); break;
        default: demo->ScriptDone(5);
        }
    };
    demo->StartDemoStep(1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(opened);
    EXPECT_TRUE(closed);
    EXPECT_GT(levelWhileOpen, outerLevel);
    EXPECT_TRUE(rightInTick);
    EXPECT_FALSE(rightOfOperator);
    EXPECT_EQ(window.ModalResult(), plat::mrOk);
}

TEST_F(DemoEngine, TheStepsClockIsTheProgramsClock) {
    QDateTime now(QDate(2026, 5, 1), QTime(9, 0));
    plat::shell::ScopedNow clock([&] { return now; });
    lg::DemoScriptForTests = [] {};
    demo->StartDemoStep(1);
    now = now.addSecs(3);
    EXPECT_EQ(lg::DemoElapsedMs(), 3000);
    demo->sTxtStopClick();
}

}  // namespace
