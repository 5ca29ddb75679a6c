#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/Dispatch.h"
#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyMain.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MySelect2.h"
#include "core/ui/MySelectKm2.h"
#include "period/MyPzJc.h"
#include "platform/forms/Seam.h"
#include "setup/MyJcKjFz.h"
#include "tests/core/TempInstall.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

// Every item of the main window, as start-up wires it: a registered window opens, any other
// item says it is not there yet.
TEST(Dispatch, EveryItemOpensItsWindowOrSaysItIsNotThereYet) {
    lgtest::TempInstall inst;
    // The set's file exists: a window that opens the only set on showing finds it.
    ASSERT_TRUE(inst.NewAccountSet(QStringLiteral("lg1.mdb")));
    ASSERT_TRUE(lg::ExecSql(
        QStringLiteral("lgSys.mdb"),
        QStringLiteral("insert into ztGL (xh, mc, dbname, IsSelect, Pause) values ('01', '测试', 'lg1.mdb', 0, 0)")));
    lg::ClearMainRegistry();
    lg::RegisterMainItems();
    lg::OperatorName = QStringLiteral("管理员");
    int registered = 0;
    {
        lg::TfrmMain frm;
        for (const lg::MainItem& it : lg::MainItems()) {
            SCOPED_TRACE(it.caption);
            plat::seam::Script s;
            if (lg::FindMainItemRunner(it.group, it.slot)) {
                ++registered;
                s.Modal(QStringLiteral("lg::") + QString::fromLatin1(it.windowClass),
                        [](plat::Form&) { return int(plat::mrCancel); });
            } else {
                s.Message(lg::kNotYetBuilt);
            }
            // Pickers a function window left behind are gone after its item.
            lg::frmSelectKm2 = new lg::TfrmSelectKm2();
            lg::frmSelect2 = new lg::TfrmSelect2();
            frm.GroupEnter(it.group);
            frm.ItemIconClick(it.slot);
            EXPECT_EQ(lg::frmSelectKm2, nullptr);
            EXPECT_EQ(lg::frmSelect2, nullptr);
        }
    }
    EXPECT_GE(registered, 1);  // 创建新账套
    lg::ClearMainRegistry();
    lg::OperatorName.clear();
}

// The chart window's item, as start-up wires it: the window opens on the sets there are, and the
// pickers it left behind go after the item.
TEST(Dispatch, TheChartItemOpensItsWindowAndThePickersGoAfterwards) {
    lgtest::JcSet set;
    lg::OperatorRights.clear();  // every right
    set.StandardChart();
    set.OpenList();
    lg::ClearMainRegistry();
    lg::RegisterMainItems();
    const lg::MainItem* item = lg::FindMainItem(2, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->caption, "会计科目与辅助科目设置");
    lg::frmSelectKm2 = new lg::TfrmSelectKm2();
    lg::frmSelect2 = new lg::TfrmSelect2();
    plat::seam::Script s;
    s.Modal(QStringLiteral("lg::TfrmJcKjFz"), [](plat::Form& f) {
        EXPECT_EQ(static_cast<lg::TfrmJcKjFz&>(f).cmbZT->count(), 1);
        return plat::mrCancel;
    });
    lg::RunMainItem(*item);
    lg::RunAfterItemHooks();
    EXPECT_EQ(lg::frmSelectKm2, nullptr);
    EXPECT_EQ(lg::frmSelect2, nullptr);
    lg::ClearMainRegistry();
    lg::SelOpenJcKjFz = nullptr;
}

// "凭证检查" opens the data check on the usable sets, and a run from it checks the set.
TEST(Dispatch, TheVoucherCheckItemOpensTheDataCheck) {
    lgtest::JcSet set;
    lg::OperatorRights.clear();  // every right
    lg::ClearMainRegistry();
    lg::RegisterMainItems();
    const lg::MainItem* item = lg::FindMainItem(3, 2);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->caption, "凭证检查");
    plat::seam::Script s;
    s.Modal(QStringLiteral("lg::TfrmPzJc"), [](plat::Form& f) {
         auto& frm = static_cast<lg::TfrmPzJc&>(f);
         EXPECT_EQ(frm.chkLst->item(0)->checkState(), Qt::Checked);  // the only set
         lgtest::Click(frm.btnStart);
         EXPECT_TRUE(frm.Memo1->toPlainText().contains(QStringLiteral("●账套之：测试账套")));
         return int(plat::mrCancel);
     }).Message(lg::kPzJcDone);
    lg::RunMainItem(*item);
    EXPECT_EQ(lg::frmPzJc, nullptr);
    EXPECT_FALSE(lg::dsZtPzJc);
    lg::ClearMainRegistry();
}

}  // namespace
