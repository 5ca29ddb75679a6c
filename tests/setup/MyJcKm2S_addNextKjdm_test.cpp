// A first child for an account that already has vouchers and balances: the move dialog.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "setup/MyJcKm2S_addNextKjdm.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

using lgtest::JcSet;
using plat::seam::Script;

class FirstChild : public ::testing::Test {
protected:
    JcSet set;
    void SetUp() override {
        set.StandardChart();
        set.Ye("560201", 0, 0, 300);
        set.Pz("560201", 0, 0, 120, 0);
        set.Pz("560201", 0, 0, 0, 20);
        set.Pz("1001", 2, 0, 0, 100);
        set.OpenList();
    }
    lg::KmInput Child(int sxIndex = 0) const {
        lg::KmInput in;
        in.dm = "56020101";
        in.mc = "基本工资";
        in.lb = 5;
        in.fx = 0;
        in.hb = 0;
        in.sxIndex = sxIndex;
        return in;
    }
    // The move dialog, confirmed or cancelled through its buttons.
    static auto Press(bool confirm) {
        return [confirm](plat::Form& f) {
            auto& d = static_cast<lg::TfrmJcKm2S_addNextKjdm&>(f);
            EXPECT_EQ(d.lblTitle->text(), "要在已使用的科目下增加下级科目：56020101 基本工资");
            lgtest::Click(confirm ? d.btnOK : d.btnCancel);
            return d.ModalResult();
        };
    }
};

TEST_F(FirstChild, MovesEveryRowOfTheParentToTheChild) {
    Script s;
    s.Modal("lg::TfrmJcKm2S_addNextKjdm", Press(true)).Message("增加成功！");
    EXPECT_TRUE(lg::JcKm2SSaveAdd(Child())) << lgtest::Shown(s);
    EXPECT_EQ(lg::AddNextKjdmResult, 2);
    EXPECT_EQ(set.Int("select count(*) from pzGL where kjdm = '56020101'"), 2);
    EXPECT_EQ(set.Int("select count(*) from yeGL where kjdm = '56020101'"), 1);
    EXPECT_EQ(set.Int("select count(*) from pzGL where kjdm = '560201'"), 0);
    EXPECT_EQ(set.Int("select count(*) from pzGL where kjdm = '1001'"), 1);
    EXPECT_EQ(set.Rows("select dm, mj from kjkmGL where dm like '560201%' order by dm"),
              (QStringList{"560201|0", "56020101|1"}));
}

// The parent stops being a leaf, so what names it as a leaf moves with its rows: the account a
// fixed asset's depreciation is charged to, and the subjects reserved for it.
TEST_F(FirstChild, TheChargedAccountOfAssetsAndTheReservationsMoveToo) {
    const qint64 charged = set.Fz(13, "1号厂房");
    const qint64 other = set.Fz(13, "2号仓库");
    const qint64 reserved = set.Fz(6, "办公室");
    const qint64 reservedElsewhere = set.Fz(6, "销售部");
    const qint64 free = set.Fz(6, "仓储部");
    set.Exec("UPDATE fzkmGL SET f_kjdm = ? WHERE id = ?", {"560201", charged});
    set.Exec("UPDATE fzkmGL SET f_kjdm = ? WHERE id = ?", {"560202", other});
    set.Exec("UPDATE fzkmGL SET flMC = ? WHERE id = ?", {"560201", reserved});
    set.Exec("UPDATE fzkmGL SET flMC = ? WHERE id = ?", {"5602", reservedElsewhere});
    Script s;
    s.Modal("lg::TfrmJcKm2S_addNextKjdm", Press(true)).Message("增加成功！");
    EXPECT_TRUE(lg::JcKm2SSaveAdd(Child())) << lgtest::Shown(s);
    const QString row = "select f_kjdm || '|' || flMC from fzkmGL where id = ?";
    struct Case {
        const char* name;
        qint64 id;
        const char* expected;
    } cases[] = {
        {"charged to the parent", charged, "56020101|"},
        {"charged to a sibling", other, "560202|"},
        {"reserved for the parent", reserved, "|56020101"},
        {"reserved for the level above", reservedElsewhere, "|5602"},
        {"not reserved", free, "|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(set.Str(row, {c.id}), QString(c.expected));
    }
}

TEST_F(FirstChild, AFailureInTheSubjectsChangesNothing) {
    const qint64 charged = set.Fz(13, "1号厂房");
    set.Exec("UPDATE fzkmGL SET f_kjdm = '560201', flMC = '560201' WHERE id = ?", {charged});
    set.FailOnWrite("UPDATE ON fzkmGL", 2);  // the charged account moved, the reservation fails
    const QStringList before = set.Snapshot();
    Script s;
    s.Modal("lg::TfrmJcKm2S_addNextKjdm", Press(true)).Message("injected failure").Message("没有修改！");
    EXPECT_FALSE(lg::JcKm2SSaveAdd(Child()));
    EXPECT_EQ(set.Snapshot(), before);
}

TEST_F(FirstChild, AChildOfAnotherAttributeIsRefusedAndNothingMoves) {
    const QStringList before = set.Snapshot();
    Script s;
    s.Modal("lg::TfrmJcKm2S_addNextKjdm", Press(true))
        .Message("要增加的那个代码的核算属性一定要与其上级保持一致！")
        .Message("没有修改！");
    EXPECT_FALSE(lg::JcKm2SSaveAdd(Child(6)));
    EXPECT_EQ(lg::AddNextKjdmResult, 1);
    EXPECT_EQ(set.Snapshot(), before);
}

TEST_F(FirstChild, CancelledMoveAddsNothing) {
    const QStringList before = set.Snapshot();
    Script s;
    s.Modal("lg::TfrmJcKm2S_addNextKjdm", Press(false)).Message("没有修改！");
    EXPECT_FALSE(lg::JcKm2SSaveAdd(Child()));
    EXPECT_EQ(lg::AddNextKjdmResult, 0);
    EXPECT_EQ(set.Snapshot(), before);
}

TEST_F(FirstChild, AMoveThatFailsHalfWayChangesNothing) {
    // The balances and the voucher lines have moved when the new account's row fails.
    set.FailOnWrite("INSERT ON kjkmGL");
    const QStringList before = set.Snapshot();
    Script s;
    s.Modal("lg::TfrmJcKm2S_addNextKjdm", Press(true)).Message("更新失败！原因如下：").Message("没有修改！");
    EXPECT_FALSE(lg::JcKm2SSaveAdd(Child()));
    EXPECT_EQ(set.Snapshot(), before);
}

TEST_F(FirstChild, AFailureBetweenTheTwoTablesChangesNothing) {
    set.FailOnWrite("UPDATE ON pzGL", 2);  // yeGL moved, the first voucher line moved, the second fails
    const QStringList before = set.Snapshot();
    Script s;
    s.Modal("lg::TfrmJcKm2S_addNextKjdm", Press(true)).Message("injected failure").Message("没有修改！");
    EXPECT_FALSE(lg::JcKm2SSaveAdd(Child()));
    EXPECT_EQ(set.Snapshot(), before);
}

}  // namespace
