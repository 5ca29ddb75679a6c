// The chart window's further actions: batch entry of fixed-asset cards with its pop-up, the
// subjects of another set, and reservations; each with its right and its messages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/MyPubStatus.h"
#include "core/ui/MyRights.h"
#include "core/ui/MySelectKm2.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"
#include "setup/MyJcFz2FrmQtZT.h"
#include "setup/MyJcFz2S_dsp_gdzc.h"
#include "setup/MyJcFz2S_set_zj.h"
#include "setup/MyJcKjFz.h"
#include "setup/MyJcKjFzFilt.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

using lgtest::JcSet;
using plat::seam::Script;

class JcKjFzOther : public ::testing::Test {
protected:
    JcSet set;
    qint64 pc = 0, car = 0, dept = 0;
    void SetUp() override {
        lg::OperatorRights.clear();
        set.Km("1122", "应收账款", 0, 0, 7);
        set.Km("1601", "固定资产", 0, 0, 14);
        set.Km("1602", "累计折旧", 0, 1, 13);
        set.Km("5602", "管理费用", 5, 0, 6);
        set.Km("5603", "财务费用", 5, 0);
        set.Leaves();
        dept = set.Fz(6, "办公室");
        pc = set.Fz(13, "电脑");
        car = set.Fz(13, "汽车");
        set.Exec("UPDATE fzkmGL SET py = 'dn' WHERE id = ?", {pc});
        set.Exec("UPDATE fzkmGL SET py = 'qc' WHERE id = ?", {car});
        set.Exec(
            "UPDATE fzkmGL SET f_kjdm = '5602', f_fzdm1 = ?, f_y1 = 2024, f_m1 = 1, f_y2 = 2026, f_m2 = 12, "
            "f_per_per = 12.5 WHERE id = ?",
            {dept, pc});
        set.Ye("1601", 14, pc, 1000, 2);
        set.Ye("1602", 13, pc, 100);
    }
    // The chart window on the set, with the handler driving it.
    void Chart(const std::function<void(lg::TfrmJcKjFz&)>& drive) {
        Script s;
        s.Modal("lg::TfrmJcKjFz", [&](plat::Form& f) {
            auto& w = static_cast<lg::TfrmJcKjFz&>(f);
            w.cmbZT->setCurrentIndex(w.cmbZT->findText(JcSet::kZtName));
            w.cmbZTChange();
            drive(w);
            return plat::mrCancel;
        });
        lg::RunJcKjFz();
    }
    static int RowOf(plat::StringGrid* g, const QString& name) {
        for (int r = 1; r < g->RowCount(); ++r)
            if (g->Cells(lg::kGzName, r) == name) return r;
        return -1;
    }
};

TEST_F(JcKjFzOther, FixedAssetCardsAreEditedCheckedAndSavedInBatch) {
    const QString out = set.Root() + "out/";
    QDir().mkpath(out);
    Chart([&](lg::TfrmJcKjFz& chart) {
        Script s;
        s.Modal("lg::TfrmJcFz2S_set_zj", [&](plat::Form& f) {
            auto& w = static_cast<lg::TfrmJcFz2S_set_zj&>(f);
            plat::StringGrid* g = w.StringGrid1;
            EXPECT_EQ(w.windowTitle(), "录入固定资产信息");
            EXPECT_EQ(g->FixedCols(), 8);
            w.cmbZT->setCurrentIndex(w.cmbZT->findText(JcSet::kZtName));
            w.cmbZTSelect();
            EXPECT_EQ(g->RowCount(), 3);
            if (g->RowCount() != 3) return int(plat::mrCancel);
            const int rPc = RowOf(g, "电脑"), rCar = RowOf(g, "汽车");
            EXPECT_EQ(g->Cells(lg::kGzKjText, rPc), "5602  管理费用");
            EXPECT_EQ(g->Cells(lg::kGzFzText, rPc), "办公室");
            EXPECT_EQ(g->ColWidths(lg::kGzId), 0);

            // The name is not changed here, with a message; the row stays unmarked.
            g->setFocus();
            g->setCurrentCell(rCar, lg::kGzName);
            {
                Script k;
                k.Message("资产名称不能在这里修改！");
                QTest::keyClick(g, Qt::Key_A);
            }
            EXPECT_EQ(g->Cells(lg::kGzName, rCar), "汽车");
            EXPECT_EQ(g->Cells(lg::kGzMark, rCar), "");

            // A plan without a charged account is refused, nothing is written.
            g->SetCells(lg::kGzPerPer, rCar, "20");
            EXPECT_EQ(g->Cells(lg::kGzMark, rCar), "*");
            g->SetCells(lg::kGzY1, rCar, "2024");
            g->SetCells(lg::kGzM1, rCar, "3");
            g->SetCells(lg::kGzY2, rCar, "2024");
            g->SetCells(lg::kGzM2, rCar, "3");
            {
                Script k;
                k.Message("要计提折旧，但[折旧费计入的会计科目]为空");
                lgtest::Click(w.btnSave);
            }
            EXPECT_EQ(set.Int("select f_per_per from fzkmGL where id = ?", {car}), 0);

            // F5 chooses the account; its attribute asks for no subject.
            g->setCurrentCell(rCar, lg::kGzKjText);
            {
                Script k;
                k.Modal("lg::TfrmSelectKm2", [&](plat::Form&) {
                    EXPECT_TRUE(
                        lg::OpenQuery(lg::SelKmDataSet, JcSet::kDb, "select * from kjkmEndALL where dm = '5603'"));
                    lg::SelKmOK = true;
                    return int(plat::mrOk);
                });
                QTest::keyClick(g, Qt::Key_F5);
            }
            EXPECT_EQ(g->Cells(lg::kGzKjText, rCar), "5603  财务费用");
            {
                Script k;
                k.Message("对应的会计科目没有属性，所以无法选择辅助科目。");
                g->setCurrentCell(rCar, lg::kGzFzText);
                QTest::keyClick(g, Qt::Key_F5);
            }
            // Enter on a chosen account moves down its column.
            g->setCurrentCell(1, lg::kGzKjText);
            QTest::keyClick(g, Qt::Key_Return);
            EXPECT_EQ(g->Row(), 2);
            EXPECT_EQ(g->Col(), int(lg::kGzKjText));
            // Elsewhere to the next column, and from the last one to the unit of the next row.
            g->setCurrentCell(1, lg::kGzY1);
            QTest::keyClick(g, Qt::Key_Return);
            EXPECT_EQ(g->Col(), int(lg::kGzM1));
            g->setCurrentCell(1, lg::kGzStatus);
            QTest::keyClick(g, Qt::Key_Return);
            EXPECT_EQ(g->Row(), 2);
            EXPECT_EQ(g->Col(), int(lg::kGzDwmc));

            // Delete on the computer's account clears its subject as well.
            g->setCurrentCell(rPc, lg::kGzKjText);
            QTest::keyClick(g, Qt::Key_Delete);
            EXPECT_EQ(g->Cells(lg::kGzKjdm, rPc), "");
            EXPECT_EQ(g->Cells(lg::kGzFzdm1, rPc), "0");
            EXPECT_EQ(g->Cells(lg::kGzMark, rPc), "*");
            {
                // Still depreciated, it needs an account again; without depreciation it saves.
                Script k;
                k.Message("第 " + QString::number(rPc) + " 行[电脑]要计提折旧，但[折旧费计入的会计科目]为空")
                    .Message("保存完毕！");
                lgtest::Click(w.btnSave);
                g->SetCells(lg::kGzPerPer, rPc, "0");
                lgtest::Click(w.btnSave);
            }
            EXPECT_EQ(
                set.Rows("select f_kjdm, f_fzdm1, f_per_per, f_y1, f_m1, f_y2, f_m2 from fzkmGL where id = ?", {car}),
                (QStringList{"5603|0|20|2024|3|2024|3"}));
            EXPECT_EQ(set.Rows("select f_kjdm, f_fzdm1, f_per_per from fzkmGL where id = ?", {pc}),
                      (QStringList{"|0|0"}));

            // F6 shows the asset's figures at the booking month.
            g->setCurrentCell(rPc, lg::kGzNo);
            {
                Script k;
                k.Modal("lg::TfrmJcFz2S_dsp_gdzc", [](plat::Form& p) {
                    auto& d = static_cast<lg::TfrmJcFz2S_dsp_gdzc&>(p);
                    EXPECT_EQ(d.lblCaption->text(), "截至2024年1月，[ 电脑 ]的信息如下：");
                    EXPECT_TRUE(d.Memo1->toPlainText().contains("● 单　　价 ＝      500.00"));
                    EXPECT_TRUE(d.Memo1->toPlainText().contains("● 净　　值 ＝      900.00"));
                    return int(plat::mrCancel);
                });
                QTest::keyClick(g, Qt::Key_F6);
            }
            {
                Script k;
                k.Folder(out).Message("导出完毕！");
                lgtest::Click(w.btnToXLS);
            }
            return int(plat::mrCancel);
        });
        chart.OtherMenuAction(9);
    });
    EXPECT_TRUE(QFileInfo::exists(out + QString(JcSet::kZtName) + "_固定资产信息表.xlsx"));
    EXPECT_EQ(lg::frmJcFz2S_dsp_gdzc, nullptr);
}

TEST_F(JcKjFzOther, BatchEntryAndReservationsNeedTheRightToChangeSubjects) {
    lg::OperatorRights = QString(128, '1');
    lg::OperatorRights[lg::RightsRowOf(37) - 1] = '0';
    Chart([&](lg::TfrmJcKjFz& chart) {
        Script s;
        s.Message("对不起！你没有").Message("对不起！你没有");
        chart.OtherMenuAction(9);
        chart.OtherMenuAction(11);
    });
    lg::OperatorRights.clear();
}

TEST_F(JcKjFzOther, SubjectsOfAnotherSet) {
    ASSERT_EQ(JcSet::NewSet("来源账套"), "lg2.mdb");
    JcSet::ExecOn("lg2.mdb", "INSERT INTO fzkmGL (bh, mc) VALUES (6, '办公室'), (7, '甲公司'), (7, '乙公司')");
    Chart([&](lg::TfrmJcKjFz& chart) {
        chart.rgFzKind->Click(4);
        EXPECT_EQ(chart.sgFz->RowCount(), 2);
        Script s;
        s.Modal("lg::TfrmJcFz2FrmQtZT", [](plat::Form& f) {
            auto& d = static_cast<lg::TfrmJcFz2FrmQtZT&>(f);
            EXPECT_EQ(d.lblToZt->text(), JcSet::kZtName);
            EXPECT_TRUE(d.chkOnlyYe->isChecked());
            Script k;
            k.Message("请先选择一个有效的账套！").Message("不能选择自身账套！").Message("请输入年、月");
            k.Message("导入完毕！ 共导入 [ 2 ] 个辅助科目");
            lgtest::Click(d.btnOK);
            d.cmbZT->setCurrentIndex(d.cmbZT->findText(JcSet::kZtName));
            d.cmbZTSelect();
            lgtest::Click(d.btnOK);
            d.cmbZT->setCurrentIndex(d.cmbZT->findText("来源账套"));
            d.cmbZTSelect();
            lgtest::Click(d.btnOK);
            d.chkOnlyYe->setChecked(false);
            lgtest::Click(d.btnOK);
            EXPECT_FALSE(d.btnOK->isEnabled());
            return int(plat::mrCancel);
        });
        chart.OtherMenuAction(3);
        EXPECT_EQ(chart.sgFz->RowCount(), 3);  // the unit list shows the copies
    });
    EXPECT_EQ(set.Int("select count(*) from fzkmGL where bh = 6"), 1);
}

TEST_F(JcKjFzOther, ReservationsThroughTheDialog) {
    const qint64 jia = set.Fz(7, "甲公司");
    set.Fz(7, "乙公司");
    Chart([&](lg::TfrmJcKjFz& chart) {
        Script s;
        s.Modal("lg::TfrmJcKjFzFilt", [](plat::Form& f) {
            auto& d = static_cast<lg::TfrmJcKjFzFilt&>(f);
            // Accounts with an attribute only, in code order.
            EXPECT_EQ(d.cmbKm->count(), 4);
            // A fixed-asset account lists the fixed assets.
            d.cmbKm->setCurrentIndex(1);
            d.cmbKmSelect();
            EXPECT_EQ(d.lblSx->text(), "固定资产原值");
            EXPECT_EQ(d.chkFz->count(), 2);
            d.cmbKm->setCurrentIndex(0);
            d.cmbKmSelect();
            EXPECT_EQ(d.lblSx->text(), "单位");
            EXPECT_EQ(d.chkFz->count(), 2);
            d.chkFz->item(d.chkFz->item(0)->text() == "甲公司" ? 0 : 1)->setCheckState(Qt::Checked);
            lgtest::Click(d.btnSave);
            return d.ModalResult();
        });
        chart.OtherMenuAction(11);
        EXPECT_EQ(chart.rgFzKind->ItemIndex(), 4);
        EXPECT_TRUE(lg::JcKjFzFiltSaved);
    });
    EXPECT_EQ(set.Rows("select mc, flMC from fzkmGL where bh = 7 order by id"),
              (QStringList{"甲公司|1122", "乙公司|"}));
    EXPECT_EQ(set.Str("select flMC from fzkmGL where id = ?", {jia}), "1122");
}

}  // namespace

namespace {

TEST_F(JcKjFzOther, BatchEntryListsNoPausedSet) {
    ASSERT_TRUE(lg::ExecSql("lgSys.mdb",
                            "insert into ztGL (xh, mc, dbname, IsSelect, Pause) values ('09', '暂停账套', "
                            "'lg9.mdb', 0, 1)"));
    lg::TfrmJcFz2S_set_zj w;
    EXPECT_GE(w.cmbZT->findText(JcSet::kZtName), 0);
    EXPECT_EQ(w.cmbZT->findText("暂停账套"), -1);
}

}  // namespace
