// The demo's scripts on the program's real windows, in-process.
#include <gtest/gtest.h>

#include <QCursor>
#include <QTest>
#include <QTimer>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyMain.h"
#include "core/ui/MyRights.h"
#include "demo/MyDemoData.h"
#include "demo/MyDemoInput.h"
#include "demo/MyDemoState.h"
#include "platform/forms/Dialogs.h"
#include "tests/app/DemoFlow.h"
#include "tests/support/QStringPrint.h"
#include "vouchers/MyPzSr.h"

namespace {

using lgtest::DemoFlow;

TEST_F(DemoFlow, TheOverviewToursTheMainWindowWithoutAnySetAndWritesNothing) {
    for (const bool subtitles : {true, false}) {
        SCOPED_TRACE(subtitles);
        lg::ShowSubtitles = subtitles;
        const lgtest::DemoStepRun run = RunStep(1);
        EXPECT_TRUE(run.ended) << run.stuck.toStdString();
        EXPECT_TRUE(run.boxes.isEmpty()) << run.boxes.join(" | ").toStdString();
        // Its last point is the product name; the group shown is the last one pointed at.
        QWidget* name = lg::frmMain->lblHeader1;
        EXPECT_EQ(lg::DemoPointer, name->parentWidget()->mapToGlobal(lg::DemoCentre(name)));
        EXPECT_EQ(lg::GetRecordCount("lgSys.mdb", "select id from ztGL"), 0);
        EXPECT_NE(lg::frmMain->cursor().shape(), Qt::PointingHandCursor) << "the hand cursor stays after the tour";
    }
}

// The set is made from the system that holds every code the demo types, each a leaf; the
// opening balances need 1002 and 3001 too.
TEST_F(DemoFlow, TheDemoSetsChartHoldsEveryDemoCodeAsALeaf) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    QStringList codes = {"1002", "3001"};
    for (const lg::DemoKm& k : lg::DemoKmTable()) codes << k.code;
    for (const lg::DemoLine& l : lg::DemoLineTable()) codes << l.account;
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(Count("select id from kjkmGL where mj <> 0 and dm = '" + code + "'"), 1);
    }
    // Each demo voucher balances as stored.
    EXPECT_EQ(Count("select pzh from pzGL group by pzh having abs(sum(jfje) - sum(dfje)) < 0.005"), 4);
}

// The demo window being open grants the person at the keyboard nothing: an operator without the
// right to voucher entry is refused it from the main window meanwhile.
TEST_F(DemoFlow, AnOperatorWithoutTheRightIsRefusedWhileTheDemoWindowIsOpen) {
    ASSERT_TRUE(MakeDemoSet(kSetUp));
    lg::OperatorRights = QString(lg::kRightsLength, '1');
    lg::OperatorRights[26] = '0';  // 凭证输入
    QStringList boxes;
    bool entryOpened = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (lg::frmPzSr && lg::frmPzSr->isVisible()) {
            entryOpened = true;
            lg::frmPzSr->close();
        }
        const plat::ShownBox box = plat::CurrentMessageBox();
        if (!box.box) return;
        boxes << box.text;
        box.box->reject();
    });
    answer.start(5);
    lg::PointAtControl(lg::frmMain->GroupLabels[2]);
    emit lg::frmMain->Images[0]->Clicked();
    QTest::qWait(50);
    EXPECT_FALSE(entryOpened);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("对不起！你没有"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("凭证输入"))) << boxes[0].toStdString();
}

}  // namespace
