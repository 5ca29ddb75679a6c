#include <gtest/gtest.h>

#include "app/Dispatch.h"
#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyMain.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MySelect2.h"
#include "core/ui/MySelectKm2.h"
#include "platform/forms/Seam.h"
#include "tests/support/Fixtures.h"

namespace {

using namespace Qt::StringLiterals;

// Every item of the main window, as start-up wires it: a registered window opens, any other
// item says it is not there yet.
TEST(Dispatch, EveryItemOpensItsWindowOrSaysItIsNotThereYet) {
    lgtest::TempInstall inst;
    ASSERT_TRUE(lg::ExecSql(u"lgSys.mdb"_s,
                            u"insert into ztGL (xh, mc, dbname, IsSelect, Pause) values ('01', '测试', 'lg1.mdb', 0, 0)"_s));
    lg::ClearMainRegistry();
    lg::RegisterMainItems();
    lg::OperatorName = u"管理员"_s;
    int registered = 0;
    {
        lg::TfrmMain frm;
        for (const lg::MainItem& it : lg::MainItems()) {
            SCOPED_TRACE(it.caption);
            plat::seam::Script s;
            if (lg::FindMainItemRunner(it.group, it.slot)) {
                ++registered;
                s.Modal(u"lg::"_s + QString::fromLatin1(it.windowClass), [](plat::Form&) { return int(plat::mrCancel); });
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

}  // namespace
