// The voucher entry window driven as a bookkeeper uses it: keys into the grid, the buttons, and
// what the window shows and leaves in the file.
#include "vouchers/MyPzSr.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "core/MyPubStatus.h"
#include "core/ui/MyCalc.h"
#include "core/ui/MyRights.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/support/QStringPrint.h"
#include "tests/vouchers/PzSrFixture.h"
#include "vouchers/MyDspYE.h"
#include "vouchers/MyPrintSet2.h"
#include "vouchers/MyPzModel.h"
#include "vouchers/MyPzSr2.h"
#include "vouchers/MyPzSr3.h"
#include "vouchers/MyPzSr_FrmOther.h"
#include "vouchers/MyPzSr_FrmXLS.h"
#include "vouchers/MyPzSr_hdsy.h"
#include "vouchers/MyPzSr_modiZD.h"
#include "vouchers/MyPzSr_zj.h"

namespace {

using lgtest::PzSrWindow;
using plat::seam::Script;

TEST_F(PzSrWindow, AVoucherTypedSavedFoundChangedAndDeleted) {
    Open();
    EXPECT_EQ(w->cmbZT->currentText(), lgtest::JcSet::kZtName);
    EXPECT_EQ(w->edtY->text(), "2024");
    EXPECT_EQ(w->edtM->text(), "1");
    EXPECT_EQ(w->edtPzh->text(), "1");
    EXPECT_EQ(w->lblJzYM->text(), "[启用年月:2024.1;记账年月:2024.1]");
    EXPECT_TRUE(w->btnAdd1->isEnabled());
    EXPECT_FALSE(w->btnSave->isEnabled());

    Script s;
    s.AllowAny(plat::seam::Kind::Message);  // the one-time hints
    lgtest::Click(w->btnAdd1);
    EXPECT_EQ(lg::PzSrState, lg::kPzAdding);
    EXPECT_FALSE(w->cmbZT->isEnabled());
    // Line 1: a summary, the account by its pinyin code, a debit amount.
    Cell(1, 1);
    Type("发工资");
    Key(Qt::Key_Return);
    EXPECT_EQ(G().Col(), 2);
    Type("gz");
    Key(Qt::Key_Return);
    EXPECT_EQ(G().Cells(lg::kPzKjdm, 1), "560201");
    EXPECT_EQ(G().Cells(lg::kPzKjmc, 1), "工资");
    EXPECT_EQ(G().Col(), 3);
    Key(Qt::Key_Return);
    EXPECT_EQ(G().Col(), 4);
    Type("100");
    Key(Qt::Key_Return);
    EXPECT_EQ(G().Col(), 5);
    EXPECT_EQ(w->Panel3->text().trimmed(), "100.00");
    // Enter in the last credit cell of an unbalanced voucher adds a line with the summary.
    Key(Qt::Key_Return);
    ASSERT_EQ(w->DataRows(), 2);
    EXPECT_EQ(G().Row(), 2);
    EXPECT_EQ(G().Cells(lg::kPzZy, 2), "发工资");
    Key(Qt::Key_Return);
    Type("22210101");
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    EXPECT_EQ(G().Col(), 5);
    // Space balances the voucher.
    Key(Qt::Key_Space);
    EXPECT_EQ(G().Cells(lg::kPzDfje, 2), "100");
    EXPECT_EQ(w->Panel9->text(), "");

    Script save;
    save.Message("保存成功！");
    lgtest::Click(w->btnSave);
    EXPECT_TRUE(save.Done()) << lgtest::Shown(save);
    EXPECT_EQ(Lines(), QStringList({"1|1|发工资|560201|100|0|张三|李审", "1|2|发工资|22210101|0|100|张三|李审"}));
    EXPECT_EQ(lg::PzSrState, lg::kPzViewing);
    EXPECT_EQ(w->lblZD->text(), "制单：张三");

    // Away and back.
    {
        Script nav;
        nav.Message("1# 已经是2024年1月的最大凭证号！");
        lgtest::Click(w->btnNext);
        EXPECT_TRUE(nav.Done());
    }
    w->edtPzh->setText("7");
    lgtest::Click(w->btnPre);
    EXPECT_EQ(w->edtPzh->text(), "6");
    EXPECT_EQ(G().Cells(lg::kPzKjdm, 1), "");
    lgtest::Click(w->btnLast);
    EXPECT_EQ(w->edtPzh->text(), "1");
    EXPECT_EQ(G().Cells(lg::kPzKjmc, 2), "进项税额");

    // Change a line's amounts.
    lgtest::Click(w->btnModi);
    EXPECT_EQ(lg::PzSrState, lg::kPzModifying);
    Cell(4, 1);
    Type("80");
    Key(Qt::Key_Return);
    Cell(5, 2);
    Type("80");
    Key(Qt::Key_Return);
    {
        Script again;
        again.Message("保存成功！");
        lgtest::Click(w->btnSave);
        EXPECT_TRUE(again.Done()) << lgtest::Shown(again);
    }
    EXPECT_EQ(set.Rows("select jfje, dfje from pzGL order by XhInPzh"), QStringList({"80|0", "0|80"}));

    // And delete it.
    Script del;
    del.Question("确实要删除本笔凭证吗？", true).Message("删除完毕！");
    lgtest::Click(w->btnDel1);
    EXPECT_TRUE(del.Done());
    EXPECT_EQ(set.Int("select count(*) from pzGL"), 0);
    EXPECT_EQ(G().Cells(lg::kPzKjdm, 1), "");
}

TEST_F(PzSrWindow, AnInsertionHappensOnlyWithTheSaveAndCancelLeavesTheNumbers) {
    for (int n = 1; n <= 3; ++n) Stored(n, 10 * n);
    Open();
    EXPECT_EQ(w->edtPzh->text(), "3");  // the booking month's last voucher
    w->edtPzh->setText("2");
    lgtest::Click(w->btnPre);
    lgtest::Click(w->btnNext);
    ASSERT_EQ(w->edtPzh->text(), "2");
    const QStringList before = Lines();
    {
        Script s;
        s.AllowAny(plat::seam::Kind::Message);
        s.Question("号前插入新凭证", true).Question("确实要放弃吗？", true);
        lgtest::Click(w->btnAdd1);
        EXPECT_EQ(set.Rows("select distinct pzh from pzGL order by pzh"), QStringList({"1", "2", "3"}));
        lgtest::Click(w->btnCancel);
    }
    EXPECT_EQ(Lines(), before);
    EXPECT_EQ(lg::PzSrState, lg::kPzViewing);

    // Chosen again and saved: the later vouchers move inside the save, without a message of their own.
    Script s;
    s.Question("号前插入新凭证", true).Message("保存成功！");
    lgtest::Click(w->btnAdd1);
    w->edtD->setText("9");
    PutTwoLines("插入");
    lg::PzSrModified = true;
    lgtest::Click(w->btnSave);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(set.Rows("select pzh, min(zy), min(day) from pzGL group by pzh order by pzh"),
              QStringList({"1|凭证1|3", "2|插入|9", "3|凭证2|3", "4|凭证3|3"}));
}

// A save while another running copy holds the set beyond the busy timeout says so, writes
// nothing and leaves the voucher on screen to be saved again.
TEST_F(PzSrWindow, ASaveWhileAnotherCopyHoldsTheSetSaysSoAndKeepsTheVoucher) {
    Open();
    {
        Script s;
        s.AllowAny(plat::seam::Kind::Message);  // the one-time hints
        lgtest::Click(w->btnAdd1);
    }
    PutTwoLines("忙时");
    lg::PzSrModified = true;
    const int timeout = plat::BusyTimeout();
    plat::SetBusyTimeout(100);
    {
        lg::Connection other;
        ASSERT_TRUE(lg::OpenConnection(other, lgtest::JcSet::kDb));
        plat::Transaction held(*other);
        ASSERT_TRUE(held.Active());
        Script s;
        s.Message(lg::kSetBusyText);
        lgtest::Click(w->btnSave);
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    }
    plat::SetBusyTimeout(timeout);
    EXPECT_EQ(Lines(), QStringList());
    EXPECT_EQ(lg::PzSrState, lg::kPzAdding);
    Script s;
    s.Message("保存成功！");
    lgtest::Click(w->btnSave);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(Lines().size(), 2);
}

TEST_F(PzSrWindow, RightsByMakerOnEveryPath) {
    Stored(1, 10, "李四");
    lg::InitRightsTable();
    auto deny = [](std::initializer_list<int> items) {
        QString r(lg::kRightsLength, '1');
        for (int i : items) r[lg::RightsRowOf(i) - 1] = '0';
        lg::OperatorRights = r;
    };
    Open();
    ASSERT_EQ(w->edtPzh->text(), "1");
    // Another operator's voucher: modifying needs 56, deleting 54.
    deny({56, 54});
    {
        Script s;
        s.Message("的权限！").Message("的权限！");
        lgtest::Click(w->btnModi);
        lgtest::Click(w->btnDel1);
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
        EXPECT_EQ(lg::PzSrState, lg::kPzViewing);
    }
    // An empty number reached through modifying is a new voucher: its save needs 52.
    deny({52});
    w->edtPzh->setText("2");
    w->LoadVoucher("2024", "1", false, "2");
    w->ShowVoucher();
    ASSERT_EQ(w->edtPzh->text(), "2");
    {
        Script s;
        s.AllowAny(plat::seam::Kind::Message);
        lgtest::Click(w->btnModi);
    }
    ASSERT_EQ(lg::PzSrState, lg::kPzModifying);
    PutTwoLines({});
    w->edtD->setText("3");
    {
        Script s;
        s.Message("【日常业务--输入凭证】的权限！");
        lgtest::Click(w->btnSave);
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    }
    EXPECT_EQ(set.Int("select count(*) from pzGL where pzh = 2"), 0);
}

TEST_F(PzSrWindow, SavingALoneEmptyLineWhileModifyingDeletesOnlyAfterTheQuestionAndTheRight) {
    Stored(1, 10);
    Open();
    lgtest::Click(w->btnModi);
    w->btnDel2->click();
    w->btnDel2->click();
    ASSERT_EQ(w->DataRows(), 1);
    {
        Script s;
        s.Question("确实要删除本笔凭证吗？", false);
        lgtest::Click(w->btnSave);
        EXPECT_TRUE(s.Done());
    }
    EXPECT_EQ(set.Int("select count(*) from pzGL"), 2);
    {
        Script s;
        s.Question("确实要删除本笔凭证吗？", true);
        lgtest::Click(w->btnSave);
        EXPECT_TRUE(s.Done());
    }
    EXPECT_EQ(set.Int("select count(*) from pzGL"), 0);
    EXPECT_EQ(lg::PzSrState, lg::kPzViewing);
}

TEST_F(PzSrWindow, AFailingSaveSaysSoAndChangesNothing) {
    Stored(1, 10);
    Open();
    lgtest::Click(w->btnModi);
    G().SetCells(lg::kPzJfje, 1, "20");
    G().SetCells(lg::kPzDfje, 2, "20");
    for (int r = 1; r <= 2; ++r) G().SetCells(lg::kPzMark, r, "*");
    const QStringList before = set.Snapshot();
    set.FailOnWrite("UPDATE ON pzGL", 2);
    Script s;
    s.Message("injected failure");
    lgtest::Click(w->btnSave);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(set.Snapshot(), before);
    EXPECT_EQ(lg::PzSrState, lg::kPzModifying);  // the operator may try again
}

TEST_F(PzSrWindow, SignatoriesForTheVoucherAndForARange) {
    Stored(1, 10, "李四");
    Stored(2, 20, "李四");
    Stored(3, 30, "张三");
    set.Exec("UPDATE pzGL SET IsAuto = 1 WHERE pzh = 3");
    Open();
    {
        Script s;
        s.Message("先点击『修改本笔』");
        w->lblModiZDClick();
        EXPECT_TRUE(s.Done());
    }
    w->edtPzh->setText("1");
    lgtest::Click(w->btnFirst);
    lgtest::Click(w->btnModi);
    // The batch over 1..3: two vouchers change, the automatic one stays.
    Script s;
    s.Modal("lg::TfrmPzSr_modiZD", [](plat::Form& f) {
         auto& d = static_cast<lg::TfrmPzSr_modiZD&>(f);
         d.rdoGrpMode->Click(1);
         d.edtPzh1->setText("1");
         d.edtPzh2->setText("3");
         d.btnYESClick();
         return int(plat::mrOk);
     }).Message("共修改了 2 笔凭证");
    w->lblModiZDClick();
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(set.Rows("select distinct pzh, zdRen, shRen, zgRen from pzGL order by pzh"),
              QStringList({"1|张三|李审|赵管", "2|张三|李审|赵管", "3|张三||"}));
}

// "打印凭证" hands the voucher on screen to the print settings: its set, month and number.
TEST_F(PzSrWindow, PrintingOpensTheSettingsForTheVoucherOnScreen) {
    Stored(1, 10, "张三");
    Open();
    const QString shown = w->edtPzh->text();
    ASSERT_FALSE(shown.isEmpty());
    Script s;
    s.Modal("lg::TfrmPrintSet2", [&](plat::Form& f) {
        auto& d = static_cast<lg::TfrmPrintSet2&>(f);
        EXPECT_EQ(d.edtPzh1->text(), shown);
        EXPECT_EQ(d.edtPzh2->text(), shown);
        EXPECT_EQ(d.edtM->text(), w->edtM->text());
        EXPECT_EQ(lg::PrintPzDbName, lg::PzSrDbName);
        return int(plat::mrCancel);
    });
    lgtest::Click(w->btnPrint);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
}

TEST_F(PzSrWindow, ABatchOfSignatoriesAsksBeforeDroppingEditsAndNeedsTheRightForOthersVouchers) {
    Stored(1, 10, "李四");
    Open();
    lgtest::Click(w->btnModi);
    lg::PzSrModified = true;  // an unsaved edit on screen
    auto batch = [](plat::Form& f) {
        auto& d = static_cast<lg::TfrmPzSr_modiZD&>(f);
        d.rdoGrpMode->Click(1);
        d.edtPzh1->setText("1");
        d.edtPzh2->setText("1");
        d.btnYESClick();
        return int(plat::mrOk);
    };
    const QStringList before = set.Snapshot();
    {
        Script s;
        s.Modal("lg::TfrmPzSr_modiZD", batch).Question("修改尚未保存", false);
        w->lblModiZDClick();
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    }
    lg::InitRightsTable();
    QString rights(lg::kRightsLength, '1');
    rights[lg::RightsRowOf(56) - 1] = '0';
    lg::OperatorRights = rights;
    {
        Script s;
        s.Modal("lg::TfrmPzSr_modiZD", batch).Question("修改尚未保存", true).Message("的权限！");
        w->lblModiZDClick();
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    }
    EXPECT_EQ(set.Snapshot(), before);
}

TEST(PzSr2, RecalcAmountFields) {
    const struct {
        const char* name;
        int type;
        lg::Pz2Fields in;
        bool adjust, quantityMode;
        lg::Pz2Fields out;
    } cases[] = {
        {"quantity times price gives the amount", 2, {"0", "3", "2.5"}, false, true, {"7.5", "3", "2.5"}},
        {"the price from amount and quantity", 2, {"100", "3", ""}, false, true, {"100", "3", "33.3333"}},
        {"a price within the tolerance keeps the quantity",
         3,
         {"100", "3", "33.34"},
         false,
         true,
         {"100", "3", "33.34"}},
        {"another price gives the quantity", 3, {"100", "3", "40"}, false, true, {"100", "2.5", "40"}},
        {"a foreign amount has 2 decimals", 3, {"100", "0", "3"}, false, false, {"100", "33.33", "3"}},
        {"a quantity has 4", 3, {"100", "0", "3"}, false, true, {"100", "33.3333", "3"}},
        {"an adjustment derives nothing", 2, {"", "3", "2.5"}, true, true, {"0", "3", "2.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lg::Pz2Fields f = c.in;
        lg::RecalcAmountFields(c.type, f, c.adjust, c.quantityMode);
        EXPECT_EQ(f.je, c.out.je);
        EXPECT_EQ(f.sl, c.out.sl);
        EXPECT_EQ(f.dj, c.out.dj);
    }
}

TEST_F(PzSrWindow, TheAuxiliaryDataDialogCancelsAndResolvesACounterpartyTypedByHand) {
    const qint64 unit = set.Fz(7, "甲公司");
    lg::Pz2DbName = lgtest::JcSet::kDb;
    lg::Pz2Kjsx = "2";
    lg::Pz2Fzsx = "0";
    lg::Pz2Fzdm2 = 0;
    lg::Pz2Fzmc2.clear();
    lg::TfrmPzSr2 d;
    d.show();
    d.edtFzmc2->setText("乙公司");
    {
        Script s;
        s.Message("不是一个已有的单位");
        d.btnSaveClick();
        EXPECT_TRUE(s.Done());
        EXPECT_FALSE(lg::Pz2Saved);
    }
    d.edtFzmc2->setText("甲公司");
    d.btnSaveClick();
    EXPECT_TRUE(lg::Pz2Saved);
    EXPECT_EQ(lg::Pz2Fzdm2, unit);
    EXPECT_EQ(lg::Pz2Fzmc2, "甲公司");
    d.show();
    d.edtFzmc2->setText("乙公司");
    d.btnCancelClick();
    EXPECT_FALSE(lg::Pz2Saved);
    EXPECT_EQ(lg::Pz2Fzmc2, "甲公司");
}

}  // namespace

namespace {

TEST_F(PzSrWindow, TheBalancePopUpSumsTheAccountOrItsOneSubject) {
    const qint64 a = set.Fz(3, "商品甲"), b = set.Fz(3, "商品乙");
    set.Ye("1403", 3, a, 100, 10);
    set.Ye("1403", 3, b, 40, 4);
    set.Pz("1403", 3, a, 50, 0);
    lg::DspYeDbName = lgtest::JcSet::kDb;
    lg::DspYeYear = "2024";
    lg::DspYeMonth = "1";
    lg::DspYeKjdm = "1403";
    lg::DspYeKjmc = "原材料";
    lg::DspYeKjsx = "4";
    lg::DspYeFzsx = "0";
    const struct {
        const char* name;
        QString fzdm1;
        QString nc, jfyj, ye, ncsl;
        bool subjectShown;
    } cases[] = {
        {"one subject", QString::number(a), "100.00", "50.00", "150.00", "10.00", true},
        {"every subject of the account", "0", "140.00", "50.00", "190.00", "14.00", false},
    };
    lg::TfrmDspYE d;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lg::DspYeFzdm1 = c.fzdm1;
        d.show();
        EXPECT_EQ(d.lblNCJE->text().trimmed(), c.nc);
        EXPECT_EQ(d.lblJFJEYJ->text().trimmed(), c.jfyj);
        EXPECT_EQ(d.lblBYJEYE->text().trimmed(), c.ye);
        EXPECT_EQ(d.lblNCSL->text().trimmed(), c.ncsl);
        EXPECT_EQ(d.lblSLTitle->text(), "数量");
        EXPECT_EQ(d.lblFZ->isVisible(), c.subjectShown);
        d.hide();
    }
    // Without quantities the quantity column goes.
    lg::DspYeKjsx = "3";
    d.show();
    EXPECT_FALSE(d.lblNCSL->isVisible());
    EXPECT_EQ(d.lblNCJE->text().trimmed(), "140.00");
}

TEST_F(PzSrWindow, TheCalculatorSendsIntoTheAmountCellAndClosingAsksAboutUnsavedChanges) {
    Open();
    Script s;
    s.AllowAny(plat::seam::Kind::Message);
    lgtest::Click(w->btnAdd1);
    Cell(4, 1);
    s.Modal("lg::TfrmCalc", [](plat::Form& f) {
        auto& c = static_cast<lg::TfrmCalc&>(f);
        c.StringGrid1->SetCells(1, 1, "(600-10*2)*0.01");
        c.StringGrid1->SetRowCount(3);
        c.StringGrid1->SetCells(1, 2, "1/3");
        c.Recalculate();
        c.btnSendClick();
        return int(plat::mrOk);
    });
    Type("=");
    EXPECT_EQ(G().Cells(lg::kPzJfje, 1), "6.13");
    EXPECT_EQ(G().Cells(lg::kPzMark, 1), "*");
    EXPECT_EQ(w->Panel3->text().trimmed(), "6.13");
    EXPECT_TRUE(lg::PzSrModified);
    // Unsaved: Yes keeps the window open for saving, No closes it.
    s.Question("你可能修改了数据,要保存吗?", true);
    lgtest::Click(w->btnClose);
    EXPECT_TRUE(w->isVisible());
    s.Question("你可能修改了数据,要保存吗?", false);
    lgtest::Click(w->btnClose);
    EXPECT_FALSE(w->isVisible());
}

}  // namespace

namespace {

TEST_F(PzSrWindow, DraggingALineNumberReordersTheLinesForTheNextSave) {
    Stored(1, 10);
    Open();
    auto drag = [&](int from, int to) {
        QWidget* vp = G().viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, G().visualItemRect(G().item(from, 0)).center());
        QTest::mouseRelease(vp, Qt::LeftButton, {}, G().visualItemRect(G().item(to, 0)).center());
    };
    {
        Script s;
        s.Message("●全部拖动排序后，须再点击【修改本笔】及【保存】按钮才能生效！");
        drag(2, 1);
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    }
    EXPECT_EQ(G().Cells(lg::kPzKjdm, 1), "22210101");
    EXPECT_EQ(G().Cells(lg::kPzMark, 2), "*");
    EXPECT_EQ(set.Str("select kjdm from pzGL where XhInPzh = 1"), "560201");  // nothing stored yet
    Script s;
    s.AllowAny(plat::seam::Kind::Message);
    lgtest::Click(w->btnModi);
    drag(2, 1);
    drag(2, 1);
    lgtest::Click(w->btnSave);
    EXPECT_EQ(set.Rows("select XhInPzh, kjdm from pzGL order by XhInPzh"), QStringList({"1|22210101", "2|560201"}));
}

// ---- "其他快捷&K" ---------------------------------------------------------------------------------

TEST(PzSrOther, LinesOfACopiedOrReversedVoucher) {
    lg::PzLine debit, credit;
    debit[lg::kPzJfje] = "100";
    debit[lg::kPzJfsl] = "2";
    debit[lg::kPzJfdj] = "50";
    debit[lg::kPzDfje] = "0";
    debit[lg::kPzId] = "17";
    debit[lg::kPzBz] = "1";
    credit[lg::kPzDfje] = "100.004";
    credit[lg::kPzDfsl] = "1.23456";
    credit[lg::kPzDfdj] = "81";
    credit[lg::kPzJfje] = "0";
    credit[lg::kPzId] = "18";
    const struct {
        const char* name;
        bool reverse;
        QStringList debit, credit;  // jfje, jfsl, jfdj, dfje, dfsl, dfdj
    } cases[] = {
        {"copy", false, {"100", "2", "50", "0", "", ""}, {"0", "", "", "100.004", "1.23456", "81"}},
        {"reverse", true, {"-100", "-2", "50", "0", "", ""}, {"0", "", "", "-100", "-1.2346", "81"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lg::PzLines lines{debit, credit};
        lg::LinesForNewVoucher(lines, c.reverse);
        for (int i = 0; i < 2; ++i) {
            const lg::PzLine& l = lines[i];
            EXPECT_EQ(QStringList({l[lg::kPzJfje], l[lg::kPzJfsl], l[lg::kPzJfdj], l[lg::kPzDfje], l[lg::kPzDfsl],
                                   l[lg::kPzDfdj]}),
                      i == 0 ? c.debit : c.credit);
            EXPECT_EQ(l[lg::kPzMark], "*");
            EXPECT_EQ(l[lg::kPzBz], "");
            EXPECT_EQ(l[lg::kPzId], "");
        }
    }
}

class PzSrOtherWindow : public PzSrWindow {
protected:
    QStringList Items() {
        QStringList out;
        for (QAction* a : w->PzSrOtherItems)
            out << (a->isSeparator() ? QStringLiteral("-") : a->text()) + (a->isEnabled() ? "" : " (off)");
        return out;
    }
    // A new voucher with one line typed, not yet counted as a change.
    void TypedLineOfANewVoucher() {
        lgtest::Click(w->btnAdd1);
        lg::PzLine typed = w->GridLines().value(0);
        typed[lg::kPzZy] = "报销";
        typed[lg::kPzKjdm] = "560202";
        typed[lg::kPzJfje] = "12.50";
        w->SetRowLine(1, typed);
        lg::PzSrModified = false;
    }
    void Pick(int index) {
        lgtest::Click(w->btnOther);
        ASSERT_TRUE(w->PzSrOtherItems.value(index));
        ASSERT_TRUE(w->PzSrOtherItems[index]->isEnabled()) << index;
        w->PzSrOtherItems[index]->trigger();
    }
    void Show(int pzh) {
        w->edtPzh->setText(QString::number(pzh));
        lgtest::Click(w->btnFirst);
        w->edtPzh->setText(QString::number(pzh));
        w->LoadVoucher(w->edtY->text(), w->edtM->text(), true, QString::number(pzh));
        w->ShowVoucher();
    }
    std::function<int(plat::Form&)> DeleteRange(int first, int last) {
        return [first, last](plat::Form& f) {
            auto& d = static_cast<lg::TfrmPzSr_DelSome&>(f);
            d.edtPzh1->setText(QString::number(first));
            d.edtPzh2->setText(QString::number(last));
            d.btnYESClick();
            return int(d.ModalResult());
        };
    }
};

TEST_F(PzSrOtherWindow, TheMenuHasItsNineteenItemsEnabledByState) {
    Stored(1, 10);
    Open();
    {
        Script s;
        s.Message("请先选择一个账套！");
        const int chosen = w->cmbZT->currentIndex();
        w->cmbZT->setCurrentIndex(-1);
        lg::PzSrDbName.clear();
        lgtest::Click(w->btnOther);
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
        EXPECT_TRUE(w->PzSrOtherItems.isEmpty());
        w->cmbZT->setCurrentIndex(chosen);
        w->cmbZTSelect();
    }
    Show(1);
    lgtest::Click(w->btnOther);
    EXPECT_EQ(Items(),
              QStringList({"保存当前行摘要", "-", "将当前凭证存为模板", "调出模板凭证 (off)", "-", "导出凭证到 Excel",
                           "从外部 Excel 文件导入凭证", "-", "从另一处的Tarnel财务中批量复制凭证",
                           "从本处的另一账套中批量复制凭证", "从本账套中批量复制、移动凭证", "-",
                           "按凭证日期重排凭证号", "批量删除凭证", "复制当前凭证、并生成一笔新凭证",
                           "冲销当前凭证、并生成一笔新凭证", "-", "自动生成折旧凭证", "输入期末汇率、生成调汇凭证"}));
    // A voucher of one line cannot become a template; while adding, only templates can be loaded.
    Script s;
    s.AllowAny(plat::seam::Kind::Message);
    lgtest::Click(w->btnAdd1);
    lgtest::Click(w->btnOther);
    const QStringList adding = Items();
    EXPECT_EQ(adding[2], "将当前凭证存为模板 (off)");
    EXPECT_EQ(adding[3], "调出模板凭证");
    for (int i : {5, 6, 8, 9, 10, 12, 13, 14, 15}) EXPECT_TRUE(adding[i].endsWith(" (off)")) << i;
    EXPECT_EQ(adding[17], "自动生成折旧凭证");
}

TEST_F(PzSrOtherWindow, TheGeneratorsNeedTheAddingStateAndTheCopiesOpenTheCopyWindow) {
    Stored(1, 10);
    Open();
    Show(1);
    Script s;
    s.Message("再生成折旧凭证。").Message("再生成调汇凭证。");
    s.Modal("lg::TfrmPzSr_FrmOther", [this](plat::Form& f) {
        auto& d = static_cast<lg::TfrmPzSr_FrmOther&>(f);
        EXPECT_EQ(lg::PzCopyMode, 2);
        EXPECT_EQ(lg::PzCopyDstDb, lg::PzSrDbName);
        EXPECT_EQ(d.lblZtmc_to->text(), w->cmbZT->currentText().trimmed());
        EXPECT_EQ(d.lblTitle->text(), "从本处的另一账套中复制凭证");
        EXPECT_FALSE(lg::PzCopyDone);
        d.btnNOClick();
        return int(d.ModalResult());
    });
    Pick(17);
    Pick(18);
    Pick(9);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(lg::frmPzSr_FrmOther, nullptr);
}

TEST_F(PzSrOtherWindow, TheDepreciationLinesGoBelowTheTypedLine) {
    set.Exec("UPDATE kjkmGL SET sx = 13 WHERE dm = '1602'");
    // Two assets, the second worth less than its month's depreciation, charged to one account.
    set.Exec(
        "UPDATE lgQueries SET params = '', sql = 'SELECT 7 AS id, ''办公楼'' AS mc, 300.0 AS zj1m, 5000.0 AS "
        "netValue UNION ALL SELECT 8, ''车床'', 80.0, 50.0' WHERE name = 'gdzc_zjb1'");
    set.Exec(
        "UPDATE lgQueries SET params = '', sql = 'SELECT ''560201'' AS f_kjdm, 0 AS f_fzdm1, 350.0 AS zj1m_km' "
        "WHERE name = 'gdzc_zjb2'");
    Stored(1, 10);
    Open();
    Script s;
    s.AllowAny(plat::seam::Kind::Message);
    TypedLineOfANewVoucher();
    s.Modal("lg::TfrmPzSr_zj", [](plat::Form& f) {
        auto& d = static_cast<lg::TfrmPzSr_zj&>(f);
        EXPECT_EQ(d.lblYM->text(), "生成期间：" + lg::PzZjYear + "年" + lg::PzZjMonth + "月");
        d.btnYESClick();
        return int(d.ModalResult());
    });
    Pick(17);
    const lg::PzLines lines = w->GridLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0][lg::kPzZy], "报销");
    EXPECT_EQ(lines[0][lg::kPzJfje], "12.50");
    EXPECT_EQ(QStringList({lines[1][lg::kPzKjdm], lines[1][lg::kPzJfje], lines[1][lg::kPzDfje]}),
              QStringList({"560201", "350.00", "0.00"}));
    EXPECT_EQ(QStringList({lines[2][lg::kPzKjdm], lines[2][lg::kPzFzmc], lines[2][lg::kPzDfje]}),
              QStringList({"1602", "办公楼", "300.00"}));
    EXPECT_EQ(QStringList({lines[3][lg::kPzKjdm], lines[3][lg::kPzFzmc], lines[3][lg::kPzDfje]}),
              QStringList({"1602", "车床", "50.00"}));
    EXPECT_EQ(w->StringGrid1->Cells(0, 4), "4");
    EXPECT_TRUE(lg::PzSrModified);
}

TEST_F(PzSrOtherWindow, TheExchangeLinesGoBelowTheTypedLine) {
    set.Exec("UPDATE kjkmGL SET dj = 2 WHERE dm = '100201'");
    set.Exec("UPDATE kjkmGL SET dj = 1 WHERE dm = '560202'");
    ASSERT_TRUE(lg::ExecSql("lgSys.mdb", "DELETE FROM wbGL2"));
    ASSERT_TRUE(lg::ExecSql("lgSys.mdb", "INSERT INTO wbGL2 (mc, m1) VALUES ('美元', 6.7)"));
    set.Exec(
        "UPDATE lgQueries SET params = '', sql = 'SELECT ''100201'' AS kjdm, 0 AS fzdm1, 0 AS kjlb, 0 AS kjfx, "
        "1 AS kjsx, 1000.0 AS slYE, 6800.0 AS jeYE, ''美元'' AS wbMC' WHERE name = 'wb_ye_mc'");
    Stored(1, 10);
    Open();
    Script s;
    s.AllowAny(plat::seam::Kind::Message);
    TypedLineOfANewVoucher();
    s.Modal("lg::TfrmPzSr_hdsy", [](plat::Form& f) {
        auto& d = static_cast<lg::TfrmPzSr_hdsy&>(f);
        EXPECT_EQ(d.lblYM->text(), "生成月份：" + lg::PzHdYear + "年" + lg::PzHdMonth + "月");
        d.rdoGrp_step->Click(3);
        d.btnSaveClick();
        return int(d.ModalResult());
    });
    Pick(18);
    const lg::PzLines lines = w->GridLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0][lg::kPzZy], "报销");
    EXPECT_EQ(QStringList({lines[1][lg::kPzZy], lines[1][lg::kPzKjdm], lines[1][lg::kPzDfje]}),
              QStringList({"期末自动调汇", "100201", "100"}));
    EXPECT_EQ(QStringList({lines[2][lg::kPzKjdm], lines[2][lg::kPzJfje]}), QStringList({"560202", "100"}));
    EXPECT_EQ(w->StringGrid1->Cells(0, 3), "3");
    EXPECT_TRUE(lg::PzSrModified);
}

TEST_F(PzSrOtherWindow, ALineSummaryIsKeptOnce) {
    ASSERT_TRUE(lg::ExecSql("lgSys.mdb", "DELETE FROM zyGL"));
    Stored(1, 10);
    Open();
    Show(1);
    G().SetCurrent(lg::kPzZy, 1);
    Script s;
    s.Message("摘要保存完毕！").Message("摘要库中已经有此摘要：[凭证1]");
    Pick(0);
    Pick(0);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    lg::Query q;
    ASSERT_TRUE(lg::OpenQuery(q, "lgSys.mdb", "select mc, py from zyGL"));
    EXPECT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->AsString("mc"), "凭证1");
    EXPECT_FALSE(q->AsString("py").isEmpty());
}

TEST_F(PzSrOtherWindow, RenumberingByDateGivesTheEarlierVoucherNumberOne) {
    Stored(1, 10);
    Stored(2, 20);
    set.Exec("UPDATE pzGL SET day = 20 WHERE pzh = 1");
    Open();
    Show(1);
    Script s;
    s.Modal("lg::TfrmPzSr_SortPzh", [](plat::Form& f) {
         auto& d = static_cast<lg::TfrmPzSr_SortPzh&>(f);
         EXPECT_EQ(d.lblYM->text(), "[启用年月:2024.1 记账年月:2024.1]");
         EXPECT_EQ(d.edtY->text(), "2024");
         d.btnYesClick();
         return int(d.ModalResult());
     }).Message("2024年1月份的凭证号已经重排。");
    Pick(12);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(set.Rows("select distinct pzh, day, jfje from pzGL where jfje <> 0 order by pzh"),
              QStringList({"1|3|20", "2|20|10"}));
    EXPECT_EQ(G().Cells(lg::kPzJfje, 1), "20");
    EXPECT_EQ(lg::frmPzSr_SortPzh, nullptr);
}

TEST_F(PzSrOtherWindow, BatchDeleteNeedsTheDeleteRightOfEveryMakerItTouches) {
    Stored(1, 10, "张三");  // the operator's own
    Stored(2, 20, "李四");
    Open();
    Show(1);
    const QStringList before = set.Snapshot();
    lg::InitRightsTable();
    QString rights(lg::kRightsLength, '1');
    rights[lg::RightsRowOf(54) - 1] = '0';
    lg::OperatorRights = rights;
    {
        Script s;
        s.Modal("lg::TfrmPzSr_DelSome", DeleteRange(1, 2))
            .Question("删除后不可恢复！\n\n确实要删除吗？", true)
            .Message("的权限！");
        Pick(13);
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    }
    EXPECT_EQ(set.Snapshot(), before);
    // The operator's own voucher alone needs only 53.
    Script s;
    s.Modal("lg::TfrmPzSr_DelSome", DeleteRange(1, 1))
        .Question("确实要删除吗？", true)
        .Message("删除完成！共删除 1 笔凭证。");
    Pick(13);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(set.Rows("select distinct pzh from pzGL"), QStringList({"2"}));
}

TEST_F(PzSrOtherWindow, AFailedBatchDeleteRemovesNothing) {
    Stored(1, 10);
    Stored(2, 20);
    Stored(3, 30);
    Open();
    Show(1);
    const QStringList before = set.Snapshot();
    set.FailOnWrite("DELETE ON pzGL", 3);
    {
        Script s;
        s.Modal("lg::TfrmPzSr_DelSome", DeleteRange(1, 3)).Question("确实要删除吗？", true).Message("删除失败！");
        Pick(13);
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    }
    EXPECT_EQ(set.Snapshot(), before);
    EXPECT_NE(lg::frmPzSr_DelSome, nullptr);  // kept after a failure
    set.Exec("DROP TRIGGER t_fail_w");
    Script s;
    s.Modal("lg::TfrmPzSr_DelSome", DeleteRange(2, 3))
        .Question("确实要删除吗？", true)
        .Message("删除完成！共删除 2 笔凭证。");
    Pick(13);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(set.Rows("select distinct pzh from pzGL"), QStringList({"1"}));
    EXPECT_EQ(lg::frmPzSr_DelSome, nullptr);
}

TEST_F(PzSrOtherWindow, BatchDeleteOfAnEmptyRangeSaysSoAndAnInvertedRangeIsRefused) {
    Stored(1, 10);
    Open();
    Show(1);
    Script s;
    s.Modal("lg::TfrmPzSr_DelSome",
            [](plat::Form& f) {
                auto& d = static_cast<lg::TfrmPzSr_DelSome&>(f);
                d.edtPzh1->setText("3");
                d.edtPzh2->setText("1");
                d.btnYESClick();  // refused: the dialog stays open
                EXPECT_FALSE(lg::DelSomeConfirmed);
                d.edtPzh1->setText("0");
                d.edtPzh2->setText("0");
                d.btnYESClick();
                return int(d.ModalResult());
            })
        .Message("结束凭证号不能小于起始凭证号！")
        .Question("确实要删除吗？", true)
        .Message("未删除任何凭证");
    Pick(13);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(set.Rows("select distinct pzh from pzGL"), QStringList({"1"}));
}

TEST_F(PzSrOtherWindow, ACopiedAutomaticVoucherIsSavedAsAnOrdinaryNewOne) {
    Stored(1, 10);
    Stored(2, 20);
    set.Exec("UPDATE pzGL SET IsAuto = 1 WHERE pzh = 1");
    Open();
    Show(1);
    ASSERT_EQ(G().Cells(lg::kPzJfje, 1), "10");
    {
        Script s;
        s.Question("是否复制当前凭证（2024.1#1）？", true);
        Pick(14);
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    }
    EXPECT_EQ(lg::PzSrState, lg::kPzAdding);
    EXPECT_TRUE(lg::PzSrModified);
    EXPECT_EQ(w->edtPzh->text(), "3");
    EXPECT_EQ(w->edtFjs->text(), "0");
    EXPECT_FALSE(w->lblIsAuto->isVisible());
    Script save;
    save.AllowAny(plat::seam::Kind::Message);
    lgtest::Click(w->btnSave);
    EXPECT_EQ(set.Rows("select pzh, XhInPzh, jfje, dfje, IsAuto from pzGL where pzh in (1, 3) order by pzh, XhInPzh"),
              QStringList({"1|1|10|0|1", "1|2|0|10|1", "3|1|10|0|0", "3|2|0|10|0"}));
}

TEST_F(PzSrOtherWindow, AReversedVoucherCarriesNegatedAmountsAndQuantities) {
    Stored(1, 100);
    set.Exec("UPDATE pzGL SET jfsl = 2, jfdj = 50 WHERE pzh = 1 AND jfje = 100");
    Open();
    Show(1);
    {
        Script s;
        s.Question("是否冲销当前凭证（2024.1#1）？", true);
        Pick(15);
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    }
    EXPECT_EQ(w->edtPzh->text(), "2");
    Script save;
    save.AllowAny(plat::seam::Kind::Message);
    lgtest::Click(w->btnSave);
    EXPECT_EQ(set.Rows("select pzh, jfje, jfsl, jfdj, dfje from pzGL where pzh = 2 order by XhInPzh"),
              QStringList({"2|-100|-2|50|0", "2|0|0|0|-100"}));
}

TEST_F(PzSrOtherWindow, CopyAndReverseRefuseWhileEditingAndForAnEmptyVoucher) {
    Open();
    Script s;
    s.Message("当前凭证为空，无法复制！").Message("当前凭证为空，无法冲销！");
    Pick(14);
    Pick(15);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    Script editing;
    editing.AllowAny(plat::seam::Kind::Message);
    lgtest::Click(w->btnAdd1);
    w->CopyCurrentVoucher();
    w->ReverseCurrentVoucher();
    EXPECT_TRUE(editing.Messages().join("\n").contains("增加、或修改凭证时，不能复制凭证！"));
    EXPECT_TRUE(editing.Messages().join("\n").contains("增加、或修改凭证时，不能冲销凭证！"));
}

TEST_F(PzSrOtherWindow, TheImportAndTemplateItemsHandTheSetToTheirDialogs) {
    Stored(1, 10);
    Open();
    Show(1);
    Script s;
    s.Modal("lg::TfrmPzSr_FrmXLS", [](plat::Form& f) {
         auto& d = static_cast<lg::TfrmPzSr_FrmXLS&>(f);
         EXPECT_EQ(d.lblYM->text(), "[启用年月:2024.1 记账年月:2024.1]");
         EXPECT_EQ(d.lblToZtMC->text(), lgtest::JcSet::kZtName);
         EXPECT_EQ(lg::PzXlsDbName, lg::PzSrDbName);
         EXPECT_EQ(lg::PzXlsKjgs, "4222");
         EXPECT_EQ(lg::PzXlsBeginYear, 2024);
         EXPECT_EQ(lg::PzXlsJzYear, 2024);
         EXPECT_EQ(lg::PzXlsJzMonth, 1);
         return int(plat::mrCancel);
     }).Modal("lg::TfrmPzModel", [](plat::Form&) {
        EXPECT_EQ(lg::PzModelMode, 0);
        EXPECT_EQ(lg::PzModelDbName, lg::PzSrDbName);
        EXPECT_EQ(lg::frmPzModel->edtMC->text(), "凭证1");
        return int(plat::mrCancel);
    });
    Pick(6);
    EXPECT_NE(lg::frmPzSr_FrmXLS, nullptr);  // kept until an import is done
    Pick(2);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
}

TEST_F(PzSrOtherWindow, RenumberingAndCopyingNeedTheRightToAddVouchers) {
    Stored(1, 10);
    Stored(2, 20);
    set.Exec("UPDATE pzGL SET day = 20 WHERE pzh = 1");
    Open();
    Show(1);
    const QStringList before = set.Snapshot();
    lg::InitRightsTable();
    QString rights(lg::kRightsLength, '1');
    rights[lg::RightsRowOf(52) - 1] = '0';
    lg::OperatorRights = rights;
    Script s;
    s.Message("的权限！").Question("是否复制当前凭证", true).Message("的权限！");
    Pick(12);
    Pick(14);
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(lg::PzSrState, lg::kPzViewing);
    EXPECT_EQ(w->edtPzh->text(), "1");
    EXPECT_EQ(set.Snapshot(), before);
    EXPECT_EQ(set.Rows("select distinct pzh, day from pzGL order by pzh"), QStringList({"1|20", "2|3"}));
}

}  // namespace

// Two wrong fields: the first one's check gives it the focus back, and the second one, losing the
// focus meanwhile, is not checked in turn (they once handed it to each other until the stack ran
// out).
TEST(PzRangeFields, TwoWrongFieldsDoNotHandTheFocusToEachOther) {
    lg::TfrmPzSr_SortPzh d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.edtY->setText("12");
    d.edtM->setText("13");
    d.edtY->setFocus();
    plat::seam::Script s;
    s.AllowAny(plat::seam::Kind::Message);
    d.edtM->setFocus();
    EXPECT_EQ(s.Messages(), QStringList{QStringLiteral("[ 年 ]太短,请检查!")});
    EXPECT_EQ(d.focusWidget(), d.edtY);
}
