// The definitions list and the editor, driven through their members as the operator would.
#include "vouchers/MyJcAutoPz.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/MyPubStatus.h"
#include "core/ui/MyRights.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

using lgtest::JcSet;

class AutoPzWindow : public ::testing::Test {
protected:
    JcSet set;
    void SetUp() override {
        set.StandardChart();
        set.Km("4103", "本年利润", 2, 1);
        set.Km("1405", "库存商品", 0, 0, 4);
        set.Km("5401", "主营业务成本", 4, 0);
        set.Km("5002", "商品销售收入", 3, 1, 4);
        set.Leaves();
        lg::OperatorRights.clear();
    }
    void TearDown() override {
        lg::OperatorRights.clear();
        lg::CloseQuery(lg::AutoPzList);
        lg::CloseQuery(lg::dsZtJcAutoPz);
    }

    // The list with the test's set chosen.
    static void Choose(lg::TfrmJcAutoPz& w) {
        w.cmbZT->setCurrentIndex(w.cmbZT->findText(JcSet::kZtName));
        w.cmbZTSelect();
    }
    static int ItemOf(QListWidget* l, const QString& code) {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().startsWith(code + " ")) return i;
        return -1;
    }
    static void Pick(QComboBox* c, const QString& code) {
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(code + " ")) c->setCurrentIndex(i);
        ASSERT_TRUE(c->currentText().startsWith(code + " ")) << code.toStdString();
    }
    // A transfer of 560201 and 560202 to the credit of 4103, added through the editor.
    static int AddTransfer(plat::seam::Script& s, lg::TfrmJcAutoPz& w) {
        s.Modal("lg::TfrmJcAutoPz_set", [](plat::Form& f) {
            auto& e = static_cast<lg::TfrmJcAutoPz_set&>(f);
            e.rdoGrpLB->Click(2);
            e.edtZY0->setText("结转管理费用");
            for (const char* code : {"560201", "560202"})
                e.chkLstOUT->item(ItemOf(e.chkLstOUT, code))->setCheckState(Qt::Checked);
            Pick(e.cmbIN, "4103");
            e.cmbINSelect();
            e.rdoGrpFX2->Click(0);
            lgtest::Click(e.btnSave);
            return e.ModalResult();
        });
        s.Message("保存成功！");
        lgtest::Click(w.btnAdd);
        return lg::AutoPzBh;
    }
};

TEST_F(AutoPzWindow, AnEmptySetShowsOneEmptyRowAndModifyAndDeleteDoNothing) {
    plat::seam::Script s;
    lg::TfrmJcAutoPz w;
    w.show();
    Choose(w);
    EXPECT_EQ(w.StrGrd_mc->RowCount(), 2);
    EXPECT_EQ(w.StrGrd_mc->Cells(0, 0), "生成顺序");
    w.StrGrd_mc->SetCurrent(1, 1);
    lgtest::Click(w.btnModi);
    lgtest::Click(w.btnDel);
    EXPECT_TRUE(s.Log().isEmpty()) << lgtest::Shown(s);
}

TEST_F(AutoPzWindow, WithoutASetAddAndSortAreRefused) {
    plat::seam::Script s;
    lg::TfrmJcAutoPz w;
    w.show();
    s.Message("请先选择一个账套！").Message("请先选择一个账套！");
    lgtest::Click(w.btnAdd);
    lgtest::Click(w.btnSort);
    EXPECT_TRUE(s.Done());
}

TEST_F(AutoPzWindow, ATransferIsAddedListedAndCurrent) {
    plat::seam::Script s;
    lg::TfrmJcAutoPz w;
    w.show();
    Choose(w);
    const int bh = AddTransfer(s, w);
    EXPECT_EQ(bh, 1);
    EXPECT_EQ(lgtest::ColumnTexts(*w.StrGrd_mc, 1), QStringList{"通用结转类"});
    EXPECT_EQ(w.StrGrd_mc->Cells(4, 1), "余额");
    EXPECT_EQ(w.StrGrd_mc->Cells(5, 1), "4103 的借方");
    EXPECT_EQ(w.StrGrd_mc->Row(), 1);
    EXPECT_EQ(set.Rows("select fromKjdm from pzAutoDyGL2 where bh = 1 order by id"), (QStringList{"560201", "560202"}));
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
}

// A source account that gained a detail after the definition was made dropped out of the
// editor's list, and saving the definition deleted its row: the transfer silently stopped.
TEST_F(AutoPzWindow, ASourceThatGainedDetailsStaysCheckedAndKeepsItsRow) {
    plat::seam::Script s;
    lg::TfrmJcAutoPz w;
    w.show();
    Choose(w);
    AddTransfer(s, w);
    set.Km("56020101", "差旅费", 5, 0);
    set.Leaves();
    s.Modal("lg::TfrmJcAutoPz_set", [](plat::Form& f) {
        auto& e = static_cast<lg::TfrmJcAutoPz_set&>(f);
        EXPECT_FALSE(e.rdoGrpLB->isEnabled());
        EXPECT_EQ(e.edtZY0->text(), "结转管理费用");
        const int at = ItemOf(e.chkLstOUT, "560201");
        EXPECT_GE(at, 0);
        if (at >= 0) {
            EXPECT_TRUE(e.chkLstOUT->item(at)->text().contains("含其下所有明细科目"));
            EXPECT_EQ(e.chkLstOUT->item(at)->checkState(), Qt::Checked);
        }
        EXPECT_EQ(e.CheckedSources(), (QStringList{"560201", "560202"}));
        EXPECT_TRUE(e.cmbIN->currentText().startsWith("4103 "));
        lgtest::Click(e.btnSave);
        return e.ModalResult();
    });
    s.Message("保存成功！");
    w.StrGrd_mc->SetCurrent(1, 1);
    lgtest::Click(w.btnModi);
    EXPECT_EQ(set.Rows("select fromKjdm from pzAutoDyGL2 where bh = 1 order by id"), (QStringList{"560201", "560202"}));
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
}

TEST_F(AutoPzWindow, ATargetThatGainedDetailsIsRefused) {
    plat::seam::Script s;
    lg::TfrmJcAutoPz w;
    w.show();
    Choose(w);
    AddTransfer(s, w);
    set.Km("410301", "本年", 2, 1);
    set.Leaves();
    s.Modal("lg::TfrmJcAutoPz_set", [](plat::Form& f) {
        auto& e = static_cast<lg::TfrmJcAutoPz_set&>(f);
        lgtest::Click(e.btnSave);
        lgtest::Click(e.btnCancel);
        return e.ModalResult();
    });
    s.Message("转入方的会计科目：4103 已有下级明细科目，不是末级科目！请重新选择。");
    w.StrGrd_mc->SetCurrent(1, 1);
    lgtest::Click(w.btnModi);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(set.Str("select toKjdm from pzAutoMcGL2"), "4103");
}

TEST_F(AutoPzWindow, OnlyOneDepreciationDefinition) {
    plat::seam::Script s;
    lg::TfrmJcAutoPz w;
    w.show();
    Choose(w);
    auto addDepreciation = [](plat::Form& f) {
        auto& e = static_cast<lg::TfrmJcAutoPz_set&>(f);
        e.rdoGrpLB->Click(3);
        EXPECT_EQ(e.edtZY0->text(), "期末自动计提固定资产折旧");
        lgtest::Click(e.btnSave);
        return e.ModalResult();
    };
    s.Modal("lg::TfrmJcAutoPz_set", addDepreciation).Message("保存成功！");
    s.Modal("lg::TfrmJcAutoPz_set", [](plat::Form& f) {
        auto& e = static_cast<lg::TfrmJcAutoPz_set&>(f);
        e.rdoGrpLB->Click(3);
        e.edtZY0->setText("再一个折旧");
        lgtest::Click(e.btnSave);
        return e.ModalResult();
    });
    s.Message("已经存在一个自动计提折旧的设置了！\n\n只允许有一个！所以不能再增加了！");
    lgtest::Click(w.btnAdd);
    lgtest::Click(w.btnAdd);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(set.Rows("select bh, LB, bz from pzAutoMcGL2"), QStringList{"1|3|0"});
    EXPECT_EQ(w.StrGrd_mc->Cells(1, 1), "计提折旧类");
}

TEST_F(AutoPzWindow, ACustomDefinitionThroughTheGridAndItsFailedSave) {
    plat::seam::Script s;
    lg::TfrmJcAutoPz w;
    w.show();
    Choose(w);
    auto fill = [](lg::TfrmJcAutoPz_set& e, const QString& summary) {
        e.edtZY0->setText(summary);
        const QString w1 = QString("560202").leftJustified(lg::AutoPzCodeWidth, ' ');
        const QString w2 = QString("22210101").leftJustified(lg::AutoPzCodeWidth, ' ');
        e.StrGrd_dy->SetCells(2, 1, w1 + "办公费");
        e.StrGrd_dy->SetCells(3, 1, " 项目甲 ");
        e.StrGrd_dy->SetCells(4, 1, "?lg(\"5602\",\"本期借方\")*0.07");
        e.StrGrd_dy->SetCells(2, 2, w2 + "进项税额");
        e.StrGrd_dy->SetCells(5, 2, "平衡数");
    };
    const qint64 project = set.Fz(5, "项目甲");
    set.Fz(6, "项目甲");
    s.Modal("lg::TfrmJcAutoPz_set", [&](plat::Form& f) {
        auto& e = static_cast<lg::TfrmJcAutoPz_set&>(f);
        e.rdoGrpLB->Click(0);
        fill(e, "计提城建税");
        lgtest::Click(e.btnSave);
        return e.ModalResult();
    });
    s.Message("保存成功！");
    lgtest::Click(w.btnAdd);
    EXPECT_EQ(set.Rows("select zdy_XhInBH, zdy_zy1, zdy_Kjdm, zdy_Fzdm1, zdy_jfje, zdy_dfje from pzAutoDyGL2"),
              (QStringList{"1|计提城建税|560202|" + QString::number(project) + "|?lg(\"5602\",\"本期借方\")*0.07|",
                           "2|计提城建税|22210101|0||平衡数"}));

    // A modify that fails on its second new line leaves the old lines and the header as they were.
    const QStringList before = set.Rows("select * from pzAutoMcGL2") + set.Rows("select * from pzAutoDyGL2");
    set.FailOnWrite("INSERT ON pzAutoDyGL2", 2);
    s.Modal("lg::TfrmJcAutoPz_set", [&](plat::Form& f) {
        auto& e = static_cast<lg::TfrmJcAutoPz_set&>(f);
        EXPECT_EQ(e.StrGrd_dy->Cells(3, 1), "项目甲");
        e.edtZY0->setText("改过的摘要");
        e.StrGrd_dy->SetCells(1, 2, "第二行");
        lgtest::Click(e.btnSave);
        return e.ModalResult();
    });
    s.Message("保存失败！");
    w.StrGrd_mc->SetCurrent(1, 1);
    lgtest::Click(w.btnModi);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(set.Rows("select * from pzAutoMcGL2") + set.Rows("select * from pzAutoDyGL2"), before);
}

TEST_F(AutoPzWindow, DeleteRemovesTheDefinitionAndItsRows) {
    plat::seam::Script s;
    lg::TfrmJcAutoPz w;
    w.show();
    Choose(w);
    AddTransfer(s, w);
    s.Question("确实要删除该项吗？\r\n\r\n【结转管理费用】", true).Message("删除成功！");
    w.StrGrd_mc->SetCurrent(1, 1);
    lgtest::Click(w.btnDel);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(set.Int("select count(*) from pzAutoMcGL2"), 0);
    EXPECT_EQ(set.Int("select count(*) from pzAutoDyGL2"), 0);
    EXPECT_EQ(w.StrGrd_mc->Cells(1, 1), "");
}

TEST_F(AutoPzWindow, DeletingNeedsItsRight) {
    plat::seam::Script s;
    lg::TfrmJcAutoPz w;
    w.show();
    Choose(w);
    AddTransfer(s, w);
    QString rights(lg::kRightsLength, '1');
    rights[lg::RightsRowOf(42) - 1] = '0';
    lg::OperatorRights = rights;
    s.Message("对不起！你没有");
    w.StrGrd_mc->SetCurrent(1, 1);
    lgtest::Click(w.btnDel);
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(set.Int("select count(*) from pzAutoDyGL2"), 2);
}

TEST_F(AutoPzWindow, DraggedOrderIsSavedOrCancelled) {
    plat::seam::Script s;
    lg::TfrmJcAutoPz w;
    w.show();
    Choose(w);
    set.Exec("INSERT INTO pzAutoMcGL2 (bh, LB, zy0) VALUES (1, '3', 'A'), (2, '0', 'B'), (3, '2', 'C')");
    w.cmbZTSelect();
    EXPECT_EQ(lgtest::ColumnTexts(*w.StrGrd_mc, 2), (QStringList{"B", "C", "A"}));
    w.StrGrd_mcRowMoved(3, 1);
    EXPECT_TRUE(w.InSortMode());
    EXPECT_TRUE(w.btnSort_save->isVisibleTo(&w));
    EXPECT_FALSE(w.btnAdd->isVisibleTo(&w));
    s.Message("排序已取消，恢复到了原来状态。");
    lgtest::Click(w.btnSort_cancel);
    EXPECT_EQ(lgtest::ColumnTexts(*w.StrGrd_mc, 2), (QStringList{"B", "C", "A"}));
    // Dragging the third row by its first cell onto the first row.
    QWidget* vp = w.StrGrd_mc->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, w.StrGrd_mc->visualItemRect(w.StrGrd_mc->item(3, 0)).center());
    QTest::mouseRelease(vp, Qt::LeftButton, {}, w.StrGrd_mc->visualItemRect(w.StrGrd_mc->item(1, 0)).center());
    EXPECT_TRUE(w.InSortMode());
    EXPECT_EQ(lgtest::ColumnTexts(*w.StrGrd_mc, 2), (QStringList{"A", "B", "C"}));
    s.Message("新的排序已生效。");
    lgtest::Click(w.btnSort_save);
    EXPECT_FALSE(w.InSortMode());
    EXPECT_EQ(lgtest::ColumnTexts(*w.StrGrd_mc, 2), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(set.Rows("select zy0, xh from pzAutoMcGL2 order by xh"), (QStringList{"A|1", "B|2", "C|3"}));
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
}

TEST_F(AutoPzWindow, DraggingALineOfTheCustomGridKeepsTheLineNumbers) {
    lg::AutoPzDbName = JcSet::kDb;
    lg::AutoPzKindIndex = -1;
    lg::TfrmJcAutoPz_set e;
    e.show();
    e.rdoGrpLBClick(0);
    e.StrGrd_dy->SetCells(1, 1, "一");
    e.StrGrd_dy->SetCells(1, 2, "二");
    e.StrGrd_dy->SetCells(1, 3, "三");
    QWidget* vp = e.StrGrd_dy->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, e.StrGrd_dy->visualItemRect(e.StrGrd_dy->item(1, 0)).center());
    QTest::mouseRelease(vp, Qt::LeftButton, {}, e.StrGrd_dy->visualItemRect(e.StrGrd_dy->item(3, 0)).center());
    EXPECT_EQ(e.StrGrd_dy->Cells(1, 1), "二");
    EXPECT_EQ(e.StrGrd_dy->Cells(1, 2), "三");
    EXPECT_EQ(e.StrGrd_dy->Cells(1, 3), "一");
    EXPECT_EQ(e.StrGrd_dy->Cells(0, 3), "3");
}

TEST_F(AutoPzWindow, CostOfSalesIsSavedWithItsThreeAccounts) {
    plat::seam::Script s;
    lg::TfrmJcAutoPz w;
    w.show();
    Choose(w);
    s.Modal("lg::TfrmJcAutoPz_set", [](plat::Form& f) {
        auto& e = static_cast<lg::TfrmJcAutoPz_set&>(f);
        e.rdoGrpLB->Click(1);
        lgtest::Click(e.btnSave);
        Pick(e.cmbKm_sp, "1405");
        Pick(e.cmbKm_sr, "5002");
        Pick(e.cmbKm_cb, "5401");
        e.cmbKm_spSelect();
        EXPECT_EQ(e.lblSx_sp->text(), "科目属性：实物加数量");
        e.rdoGrpKm_dj->Click(1);
        lgtest::Click(e.btnSave);
        return e.ModalResult();
    });
    s.Message("三类科目都必须选择！").Message("保存成功！");
    lgtest::Click(w.btnAdd);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(set.Rows("select LB, zy0, km_sp, km_sr, km_cb, km_dj from pzAutoMcGL2"),
              QStringList{"1|期末自动结转销售成本|1405|5002|5401|1"});
    EXPECT_EQ(w.StrGrd_mc->Cells(1, 1), "商品销售成本结转类");
}

TEST_F(AutoPzWindow, ACostAccountThatGainedDetailsIsNamedWhenSaving) {
    plat::seam::Script s;
    lg::TfrmJcAutoPz w;
    w.show();
    Choose(w);
    set.Exec(
        "INSERT INTO pzAutoMcGL2 (bh, LB, zy0, km_sp, km_sr, km_cb, km_dj) VALUES (1, '1', '结转成本', '1405', "
        "'5002', '5401', 1)");
    set.Km("140501", "甲商品", 0, 0, 4);
    set.Leaves();
    w.cmbZTSelect();
    s.Modal("lg::TfrmJcAutoPz_set", [](plat::Form& f) {
        auto& e = static_cast<lg::TfrmJcAutoPz_set&>(f);
        EXPECT_EQ(e.cmbKm_sp->currentIndex(), -1);
        EXPECT_TRUE(e.cmbKm_sr->currentText().startsWith("5002 "));
        EXPECT_EQ(e.rdoGrpKm_dj->ItemIndex(), 1);
        lgtest::Click(e.btnSave);
        Pick(e.cmbKm_sp, "140501");
        lgtest::Click(e.btnSave);
        return e.ModalResult();
    });
    s.Message("记录商品库存的科目：1405 已有下级明细科目，不是末级科目！请重新选择。").Message("保存成功！");
    w.StrGrd_mc->SetCurrent(1, 1);
    lgtest::Click(w.btnModi);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(set.Str("select km_sp from pzAutoMcGL2"), "140501");
}

}  // namespace
