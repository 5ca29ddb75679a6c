// Attribute changes of accounts that vouchers and balances already use: the statement batch, the
// choice of an auxiliary subject for a first attribute, and the check of shared subjects.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "setup/MyJcKm2S_sel1FzID.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

using lgtest::JcSet;
using plat::seam::Script;

class AttrChange : public ::testing::Test {
protected:
    JcSet set;
    qint64 wood = 0, office = 0, projA = 0, projB = 0;
    void SetUp() override {
        set.StandardChart();
        wood = set.Fz(3, "圆木");
        office = set.Fz(6, "办公室");
        projA = set.Fz(5, "报刊费");
        projB = set.Fz(5, "培训费");
        set.OpenList();
    }
    // Saves the account with another attribute, as the editor does.
    bool Change(const QString& dm, int sxIndex, int gdzc = -1) {
        set.EditAccount(dm);
        lg::KmInput in = set.InputOf(dm);
        in.sxIndex = sxIndex;
        in.gdzcIndex = gdzc;
        return lg::JcKm2SSaveModify(in);
    }
    static auto Choose(const QString& name) {
        return [name](plat::Form& f) {
            auto& d = static_cast<lg::TfrmJcKm2S_sel1FzID&>(f);
            d.cmbFz->setCurrentIndex(d.cmbFz->findText(name));
            lgtest::Click(d.btnOK);
            return d.ModalResult();
        };
    }
};

TEST_F(AttrChange, BatchPerFlagCombination) {
    for (int flags = 0; flags < 8; ++flags) {
        const bool attr = flags & 1, qty = flags & 2, kind = flags & 4;
        SCOPED_TRACE(QStringLiteral("attr %1 qty %2 kind %3").arg(attr).arg(qty).arg(kind).toStdString());
        set.Exec("DELETE FROM yeGL; DELETE FROM pzGL; UPDATE fzkmGL SET bh = 5 WHERE id IN (?, ?)", {projA, projB});
        set.Ye("1403", 3, wood, 500);
        set.Pz("1403", 3, wood, 200, 0);
        set.Pz("1403", 3, wood, 0, 50, "1");  // typed auxiliary data: keeps its quantities
        set.Pz("1403", 3, wood, 0, 0);
        lg::JcKm2SOldDm = "1403";
        lg::JcKm2SOldSx = 5;  // the kind group whose subjects move with the kind flag
        lg::JcKm2SNewSx = 4;
        Script s;
        ASSERT_TRUE(lg::RunAttrChangeBatch(attr, qty, kind));
        const QString sx = attr ? "4" : "3";
        const QString one = qty ? "1" : "0";
        EXPECT_EQ(set.Rows("select kjsx, cast(SL as int), cast(ncSL as int) from yeGL"),
                  QStringList{sx + "|" + one + "|" + one});
        EXPECT_EQ(set.Rows("select kjsx, cast(jfsl as int), cast(jfdj as int), cast(dfsl as int), cast(dfdj as int) "
                           "from pzGL order by id"),
                  (QStringList{sx + "|" + one + "|" + (qty ? "200" : "0") + "|0|0", sx + "|0|0|0|0", sx + "|0|0|0|0"}));
        EXPECT_EQ(set.Str("select group_concat(bh) from fzkmGL where id in (?, ?)", {projA, projB}),
                  kind ? "3,3" : "5,5");
    }
}

TEST_F(AttrChange, FirstAttributePutsEveryRowUnderTheChosenSubject) {
    set.Ye("1602", 0, 0, -80);
    set.Pz("1602", 0, 0, 0, 10);
    Script s;
    s.Modal("lg::TfrmJcKm2S_sel1FzID", Choose("办公室"))
        .Message(
            "修改成功！\n\n你设置了 [部门] 属性，\n现在可去右侧的 【辅助科目】 处点击 [增加]，\n\n"
            "然后在 [部门] 类别里增加实际的名称，以便今后使用。");
    EXPECT_TRUE(Change("1602", 6)) << lgtest::Shown(s);
    const QString row = "6|" + QString::number(office) + "|0";
    EXPECT_EQ(set.Rows("select kjsx, fzdm1, fzsx from yeGL union all select kjsx, fzdm1, fzsx from pzGL"),
              (QStringList{row, row}));
    EXPECT_EQ(set.Str("select sx from kjkmGL where dm = '1602'"), "6");
}

TEST_F(AttrChange, FirstAttributeWithoutAChoiceChangesNothing) {
    set.Ye("1602", 0, 0, -80);
    const QStringList before = set.Snapshot();
    Script s;
    s.Modal("lg::TfrmJcKm2S_sel1FzID",
            [](plat::Form& f) {
                auto& d = static_cast<lg::TfrmJcKm2S_sel1FzID&>(f);
                EXPECT_EQ(d.cmbFz->count(), 1);  // only the subjects of the new kind
                lgtest::Click(d.btnOK);          // nothing chosen: the dialog stays
                EXPECT_EQ(lg::Sel1FzIdResult, "0");
                lgtest::Click(d.btnCancel);
                return d.ModalResult();
            })
        .Message("请先选择一个辅助科目！\n\n如果没有，可先去【辅助科目】里增加。")
        .Message("没有修改！");
    EXPECT_FALSE(Change("1602", 6));
    EXPECT_EQ(set.Snapshot(), before);
}

TEST_F(AttrChange, UnusedAccountChangesOnlyItsRow) {
    Script s;
    s.Message("修改成功！");
    EXPECT_TRUE(Change("1403", 4));
    EXPECT_EQ(set.Str("select sx from kjkmGL where dm = '1403'"), "4");
}

TEST_F(AttrChange, GoodsToGoodsWithQuantity) {
    set.Ye("1403", 3, wood, 500);
    set.Pz("1403", 3, wood, 200, 0);
    set.Pz("1403", 3, wood, 30, 0, "1");
    Script s;
    s.Question("目前的属性是：    实物\n\n是否要将属性改为：实物加数量", true).Message("修改成功！");
    EXPECT_TRUE(Change("1403", 4)) << lgtest::Shown(s);
    EXPECT_EQ(set.Rows("select kjsx, cast(SL as int) from yeGL"), QStringList{"4|1"});
    EXPECT_EQ(set.Rows("select kjsx, cast(jfsl as int), cast(jfdj as int) from pzGL order by id"),
              (QStringList{"4|1|200", "4|0|0"}));
}

TEST_F(AttrChange, BankAccountToJournalNeedsNoQuestion) {
    const qint64 acct = set.Fz(1, "基本户");
    set.Pz("100201", 1, acct, 100, 0);
    Script s;
    s.Message("修改成功！");
    EXPECT_TRUE(Change("100201", 2));
    EXPECT_EQ(set.Rows("select kjsx, fzdm1 from pzGL"), QStringList{"2|" + QString::number(acct)});
}

TEST_F(AttrChange, ClearingAsksAndKeepsTheSubjects) {
    const qint64 unit = set.Fz(7, "甲公司");
    set.Ye("1122", 7, unit, 90);
    const QStringList before = set.Snapshot();
    {
        Script s;
        s.Question("本会计科目事实上已用了辅助核算，\n\n是否仍然将其核算属性变成【无】？", false);
        EXPECT_FALSE(Change("1122", 0));
        EXPECT_EQ(set.Snapshot(), before);
    }
    Script s;
    s.Question("是否仍然将其核算属性变成【无】？", true).Message("修改成功！");
    EXPECT_TRUE(Change("1122", 0));
    EXPECT_EQ(set.Rows("select kjsx, fzdm1 from yeGL"), QStringList{"0|" + QString::number(unit)});
}

TEST_F(AttrChange, ProjectToDepartmentMovesEveryProjectWhenNoOtherAccountHasProjects) {
    set.Pz("560202", 5, projA, 40, 0);
    Script s;
    s.Question("是否要将属性改为：部门", true).Message("修改成功！");
    EXPECT_TRUE(Change("560202", 6)) << lgtest::Shown(s);
    EXPECT_EQ(set.Str("select group_concat(bh) from fzkmGL where id in (?, ?)", {projA, projB}), "6,6");
    EXPECT_EQ(set.Str("select kjsx from pzGL"), "6");
}

TEST_F(AttrChange, ProjectToDepartmentMovesOnlyItsOwnSubjectsBesideAnotherProjectAccount) {
    set.Exec("UPDATE kjkmGL SET sx = 5 WHERE dm = '560201'");
    set.OpenList();
    set.Pz("560202", 5, projA, 40, 0);
    set.Pz("560201", 5, projB, 60, 0);
    Script s;
    s.Question("是否要将属性改为：部门", true).Message("修改成功！");
    EXPECT_TRUE(Change("560202", 6)) << lgtest::Shown(s);
    EXPECT_EQ(set.Int("select bh from fzkmGL where id = ?", {projA}), 6);
    EXPECT_EQ(set.Int("select bh from fzkmGL where id = ?", {projB}), 5);
}

TEST_F(AttrChange, ASubjectSharedWithAnotherAccountStopsTheChange) {
    set.Exec("UPDATE kjkmGL SET sx = 5 WHERE dm = '560201'");
    set.OpenList();
    set.Pz("560202", 5, projA, 40, 0);
    set.Ye("560201", 5, projA, 60);
    const QStringList before = set.Snapshot();
    Script s;
    s.Question("是否要将属性改为：部门", true).Message("●会计科目：560201 也占用了辅助科目──→　报刊费\n");
    EXPECT_FALSE(Change("560202", 6));
    EXPECT_TRUE(s.Messages().last().contains("　系统在改变 560202 的属性时"));
    EXPECT_EQ(set.Snapshot(), before);
}

TEST_F(AttrChange, AFailureAfterTheBatchChangesNothing) {
    // The rows' attribute is rewritten, then the account's own row fails.
    set.Ye("1403", 3, wood, 500);
    set.Pz("1403", 3, wood, 200, 0);
    set.FailOnWrite("UPDATE ON kjkmGL");
    const QStringList before = set.Snapshot();
    Script s;
    s.Question("是否要将属性改为：实物加数量", true).Message("更新失败！原因如下：");
    EXPECT_FALSE(Change("1403", 4));
    EXPECT_EQ(set.Snapshot(), before);
}

}  // namespace
