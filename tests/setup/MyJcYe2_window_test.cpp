// The opening-balance window and the table view it opens: choosing a set and nodes, the inputs
// the start month shows, saving with its messages and the memo, the full check and the rights.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "core/MyPubStatus.h"
#include "core/ui/MyCalc.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MyRights.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Outside.h"
#include "setup/MyJcYe2.h"
#include "setup/MyScNcYe2.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

using lgtest::JcSet;
using plat::seam::Script;

class JcYe2Window : public ::testing::Test {
protected:
    std::unique_ptr<JcSet> set;
    // The table view proposes this year's figures; the tests fix "today".
    plat::shell::ScopedToday today{[] { return QDate(2025, 2, 1); }};
    void Make(const QString& month) {
        set = std::make_unique<JcSet>("4222", month);
        lg::OperatorRights.clear();
        set->Km("1001", "库存现金", 0, 0);
        set->Km("1122", "应收账款", 0, 0, 7);
        set->Km("4001", "实收资本", 2, 1);
        set->Leaves();
    }
    void Run(const std::function<void(lg::TfrmJcYe2&)>& drive) {
        Script s;
        s.Modal("lg::TfrmJcYe2", [&](plat::Form& f) {
            auto& w = static_cast<lg::TfrmJcYe2&>(f);
            w.cmbZT->setCurrentIndex(w.cmbZT->findText(JcSet::kZtName));
            w.cmbZTSelect();
            drive(w);
            return plat::mrCancel;
        });
        lg::RunJcYe2();
    }
    static void Pick(QTreeWidget* t, const QString& prefix) {
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            if (t->topLevelItem(i)->text(0).startsWith(prefix)) {
                t->setCurrentItem(t->topLevelItem(i));
                return;
            }
        ADD_FAILURE() << "no node " << prefix.toStdString();
    }
};

TEST_F(JcYe2Window, AMarchSetEntersAndChecksItsBalances) {
    Make("3");
    const qint64 jia = set->Fz(7, "甲公司");
    Run([&](lg::TfrmJcYe2& w) {
        EXPECT_EQ(w.lblBeginYM->text(), "账套启用年月：2024年3月");
        EXPECT_EQ(w.lblJF->text(), "2024年3月初借方累计");
        EXPECT_FALSE(w.edtYC1->isHidden());
        EXPECT_EQ(w.TreeView1->topLevelItemCount(), 3);

        Pick(w.TreeView1, "1001_");
        EXPECT_EQ(w.lblKmLine->text(), "当前会计科目：1001_库存现金\n    辅助核算：(无)  正常余额方向：借方");
        w.edtNC1->setText("1000");
        w.edtJF1->setText("300");
        w.edtDF1->setText("200");
        w.edtYC1->setText("1000");
        {
            Script s;
            s.Message("没有保存！\n\n原因请见界面上的说明。");
            lgtest::Click(w.btnSave);
        }
        EXPECT_TRUE(w.memExplain->toPlainText().contains("●非法(09)"));
        EXPECT_EQ(set->Int("select count(*) from yeGL"), 0);
        w.edtYC1->setText("1100");
        {
            Script s;
            s.Message("保存成功！\n\n注：\n\n全部完成后，应点击下方的 [全面检测] ，");
            lgtest::Click(w.btnSave);
        }
        EXPECT_EQ(set->Rows("select month, kjdm, ncJE, jfjeLJ, dfjeLJ, JE from yeGL"),
                  (QStringList{"3|1001|1000|300|200|1100"}));

        // A quantity on an account without attribute.
        w.edtNC2->setText("5");
        {
            Script s;
            s.Message("没有保存！");
            lgtest::Click(w.btnSave);
        }
        EXPECT_TRUE(w.memExplain->toPlainText().contains("  该会计科目不能有数量或外币数据。"));

        // An amount on an account kept per unit, then on its unit.
        Pick(w.TreeView1, "1122_");
        EXPECT_EQ(w.TreeView2->topLevelItemCount(), 1);
        w.edtNC1->setText("100");
        w.edtYC1->setText("100");
        {
            Script s;
            s.Message("没有保存！");
            lgtest::Click(w.btnSave);
        }
        EXPECT_TRUE(w.memExplain->toPlainText().contains("●非法(06)"));
        Pick(w.TreeView2, "甲公司");
        EXPECT_EQ(w.lblFzLine->text(), "当前辅助科目：甲公司");
        w.edtNC1->setText("100");
        w.edtYC1->setText("100");
        w.edtNC2->clear();
        {
            Script s;
            s.Message("保存成功！");
            lgtest::Click(w.btnSave);
        }
        EXPECT_EQ(set->Int("select count(*) from yeGL where fzdm1 = ?", {jia}), 1);

        // The debit side holds 1200 at the month start, the credit side nothing: an error.
        {
            Script s;
            s.Message("三、两类科目的金额关系【★★★ 错误 ★★★】！信息如下：");
            lgtest::Click(w.btnCheck);
        }
        // The table view opens on this set alone, its year fixed.
        {
            Script s;
            s.Modal("lg::TfrmScNcYe2", [](plat::Form& f) {
                auto& t = static_cast<lg::TfrmScNcYe2&>(f);
                EXPECT_EQ(t.edtYear->text(), "2024");
                EXPECT_FALSE(t.edtYear->isEnabled());
                EXPECT_EQ(t.lstZT->count(), 1);
                t.lstZT->setCurrentRow(0);
                t.lstZTClick();
                EXPECT_EQ(t.lblZt->text(), QString(JcSet::kZtName) + "(启用年月：2024.3；记账年月：2024.3)");
                EXPECT_FALSE(t.chkMonth->isHidden());
                EXPECT_EQ(t.sgTable->RowCount(), 3);
                t.sgTableClick(6, 1);
                EXPECT_EQ(t.lblSum->text(), "本列借方合计=1100\n本列贷方合计=0");
                t.rgView->Click(lg::kNcYeLevel1);
                EXPECT_EQ(t.sgTable->Cells(2, 1), "");  // emptied until a set is clicked again
                return int(plat::mrCancel);
            });
            lgtest::Click(w.btnTable);
        }

        // Clearing the entry removes it.
        Pick(w.TreeView1, "1001_");
        EXPECT_EQ(w.edtYC1->text(), "1100");
        for (QLineEdit* e : {w.edtNC1, w.edtJF1, w.edtDF1, w.edtYC1}) e->clear();
        {
            Script s;
            s.Message("保存成功！");
            lgtest::Click(w.btnSave);
        }
        EXPECT_EQ(set->Int("select count(*) from yeGL where kjdm = '1001'"), 0);
    });
}

TEST_F(JcYe2Window, AJanuarySetShowsOnlyTheYearStart) {
    Make("1");
    Run([&](lg::TfrmJcYe2& w) {
        EXPECT_TRUE(w.edtJF1->isHidden());
        EXPECT_TRUE(w.edtYC2->isHidden());
        EXPECT_FALSE(w.edtNC2->isHidden());
        Pick(w.TreeView1, "4001_");
        w.edtNC1->setText("100");
        Script s;
        s.Message("保存成功！");
        lgtest::Click(w.btnSave);
        EXPECT_EQ(set->Rows("select ncJE, jfjeLJ, dfjeLJ, JE from yeGL"), (QStringList{"100|0|0|100"}));
    });
}

TEST_F(JcYe2Window, SavingAndImportingNeedTheRightToWriteBalances) {
    Make("3");
    lg::OperatorRights = QString(128, '1');
    lg::OperatorRights[lg::RightsRowOf(39) - 1] = '0';
    Run([&](lg::TfrmJcYe2& w) {
        Pick(w.TreeView1, "1001_");
        w.edtNC1->setText("5");
        w.edtYC1->setText("5");
        Script s;
        s.Message("对不起！你没有").Message("对不起！你没有");
        lgtest::Click(w.btnSave);
        lgtest::Click(w.btnFromXls);
    });
    EXPECT_EQ(set->Int("select count(*) from yeGL"), 0);
    lg::OperatorRights.clear();
}

TEST_F(JcYe2Window, BadNumbersAndMissingChoicesAreRefused) {
    Make("3");
    Run([&](lg::TfrmJcYe2& w) {
        Script s;
        s.Message("请先选择会计科目！").Message("年初余额(金额)小数个数不能超过[2]位！").Message("没有保存！");
        lgtest::Click(w.btnSave);
        Pick(w.TreeView1, "1001_");
        w.edtNC1->setText("1.234");
        lgtest::Click(w.btnSave);
        // A balance row left on an account that is no leaf any more.
        w.edtNC1->setText("1");
        w.edtYC1->setText("1");
        set->Km("100101", "零用金", 0, 0);
        set->Leaves();
        set->Exec("INSERT INTO yeGL (year, month, kjdm, ncJE, JE) VALUES (2024, 3, '1001', 1, 1)");
        w.cmbZTSelect();
        Pick(w.TreeView1, "1001_( 非法：非末级科目 )");
        EXPECT_TRUE(w.memExplain->toPlainText().contains("●非法(01)"));
        EXPECT_EQ(w.edtNC1->text(), "1");
        lgtest::Click(w.btnSave);
    });
    EXPECT_EQ(set->Int("select count(*) from yeGL"), 1);
}

}  // namespace

// Rows of subjects under an account that gained a detail were neither listed nor clearable, so the
// full check said "非法(a)" for ever. The account is listed once, its subjects as "(非法)", and
// clearing each row lets the check pass.
TEST_F(JcYe2Window, SubjectRowsUnderAnAccountThatIsNoLeafAnyMoreCanBeCleared) {
    Make("1");
    const qint64 jia = set->Fz(7, "甲公司"), yi = set->Fz(7, "乙公司");
    set->Exec(
        "INSERT INTO yeGL (year, month, kjdm, kjsx, fzdm1, ncJE, JE) VALUES (2024, 1, '1122', 7, ?, 10, 10),"
        " (2024, 1, '1122', 7, ?, 20, 20)",
        {jia, yi});
    set->Km("112201", "货款", 0, 0, 7);
    set->Leaves();
    Run([&](lg::TfrmJcYe2& w) {
        int listed = 0;
        for (int i = 0; i < w.TreeView1->topLevelItemCount(); ++i)
            listed += w.TreeView1->topLevelItem(i)->text(0) == QStringLiteral("1122_( 非法：非末级科目 )");
        EXPECT_EQ(listed, 1);
        {
            Script s;
            s.Message(QStringLiteral("非法(a)"));
            lgtest::Click(w.btnCheck);
        }
        Pick(w.TreeView1, "1122_( 非法：非末级科目 )");
        ASSERT_EQ(w.TreeView2->topLevelItemCount(), 2);
        for (const char* name : {"(非法)甲公司", "(非法)乙公司"}) {
            SCOPED_TRACE(name);
            Pick(w.TreeView2, QString::fromUtf8(name));
            EXPECT_FALSE(w.edtNC1->text().isEmpty());
            w.edtNC1->clear();
            w.edtYC1->clear();
            Script s;
            s.Message("保存成功！");
            lgtest::Click(w.btnSave);
        }
        Script s;
        s.Message(QStringLiteral("余额表为空！"));
        lgtest::Click(w.btnCheck);
    });
    EXPECT_EQ(set->Int("select count(*) from yeGL"), 0);
}

// "=" opens the calculator beside the window, without its send button, and it goes with the window.
TEST_F(JcYe2Window, TheEqualsKeyOpensTheCalculatorBesideTheWindow) {
    Make("1");
    Run([&](lg::TfrmJcYe2& w) {
        w.edtNC1->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Equal, Qt::NoModifier, "=");
        QApplication::sendEvent(&w, &press);
        ASSERT_NE(lg::frmCalc, nullptr);
        EXPECT_EQ(lg::frmCalc->parent(), &w);
        EXPECT_TRUE(lg::frmCalc->isVisible());
        EXPECT_FALSE(lg::frmCalc->btnSend->isVisible());
        EXPECT_EQ(lg::CalcSendMode, 3);
        EXPECT_TRUE(w.edtNC1->text().isEmpty());  // the key is not typed into the field
    });
    EXPECT_EQ(lg::frmCalc, nullptr);
}

namespace {

// A long account name and a long subject name show whole: the trees cut them before.
TEST_F(JcYe2Window, TreesShowTheirLongestNamesWhole) {
    Make("1");
    set->Km("1002", "银行存款中国工商银行股份有限公司北京分行营业部", 0, 0, 7);
    set->Leaves();
    set->Fz(7, "北京市海淀区中关村科技园区某某电子信息技术有限责任公司");
    Run([&](lg::TfrmJcYe2& w) {
        Pick(w.TreeView1, "1002_");
        QCoreApplication::processEvents();
        for (QTreeWidget* t : {w.TreeView1, w.TreeView2}) {
            SCOPED_TRACE(t->objectName().toStdString());
            ASSERT_GT(t->topLevelItemCount(), 0);
            int longest = 0;
            for (int i = 0; i < t->topLevelItemCount(); ++i)
                longest = qMax(longest, t->fontMetrics().horizontalAdvance(t->topLevelItem(i)->text(0)));
            EXPECT_GT(t->columnWidth(0), longest);
        }
    });
}

}  // namespace
