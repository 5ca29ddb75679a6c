// The general ledger window: the level-1 accounts of a set, the book of one of them with
// everything below it, the totals-only view, the period edits, printing and export.
#include "ledgers/MyScZz2.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "core/ui/MyCalc.h"
#include "ledgers/MyDspPz.h"
#include "ledgers/print/MyPrintZBSet.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Desktop.h"
#include "tests/ledgers/LedgerSets.h"
#include "tests/ledgers/ListItems.h"
#include "tests/support/QStringPrint.h"

using namespace lg;
using lgtest::LedgerSets;
using plat::seam::Script;

namespace {

// The book set is declared before the form, so it is built first and destroyed last, and the form
// never outlives the data it reads. Tests call the form's handlers directly after setting the
// controls, which takes the place of the operator's clicks.
class ScZz2Test : public ::testing::Test {
protected:
    void ChooseSet() {
        frm.cmbZT->setCurrentIndex(0);
        frm.cmbZTSelect();
    }
    QListWidgetItem* Item(const QString& code) { return lgtest::FindItem(frm.chkLstKjdm, code); }
    void Click(const QString& code) {
        frm.chkLstKjdm->setCurrentItem(Item(code));
        frm.chkLstKjdmClick();
    }
    QStringList Codes() { return lgtest::ItemCodes(frm.chkLstKjdm); }
    // Data rows start at 1. An emptied grid still counts two rows, so for it this returns one
    // cell, not an empty list.
    QStringList Column(int col) {
        QStringList out;
        for (int r = 1; r < frm.StringGrid1->RowCount(); ++r) out << frm.StringGrid1->Cells(col, r);
        return out;
    }

    LedgerSets sets;
    TfrmScZz2 frm;
};

TEST_F(ScZz2Test, ShowsALevelOneAccountWithEverythingBelowIt) {
    EXPECT_EQ(frm.lblTitle->text(), "总分类账");
    ChooseSet();
    EXPECT_EQ(frm.edtY1->text(), "2024");  // the booking year
    EXPECT_EQ(frm.lblBeginYM->text(), "[启用年月:2024.1;记账年月:2024.4]");
    EXPECT_EQ(Codes(), QStringList({"1001", "1002", "1003", "1221", "2202", "2241", "6001"}));
    EXPECT_EQ(Item("1002")->text(), "1002      银行存款");

    Click("1002");
    EXPECT_EQ(frm.Panel3->text(), "1002      银行存款");
    EXPECT_EQ(frm.lblYeFx->text(), "余额方向：借方");
    // isHidden reads the label's own flag. The form is not shown here, so isVisible would be false
    // for every label, whatever its state.
    EXPECT_TRUE(frm.lblNOData->isHidden());
    // Both children in one book, never 1003.
    EXPECT_EQ(Column(0), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    // The rows are the opening, January's line with its month and running totals, then the same
    // three for February. February has no debit, so its line and month total are blank while the
    // running total keeps January's 50.
    EXPECT_EQ(Column(7), QStringList({"", "50", "50", "50", "", "", "50"}));
    EXPECT_EQ(Column(8), QStringList({"", "", "", "", "30", "30", "30"}));
    // 500 + 50 = 550 and 550 - 30 = 520. With the lines in view the balance stands on the line,
    // and both totals leave it blank.
    EXPECT_EQ(Column(9), QStringList({"500", "550", "", "", "520", "", ""}));

    frm.chkDspYJLJ->setChecked(true);
    frm.chkDspYJLJClick();
    EXPECT_EQ(Column(6), QStringList({"上年结转", kMonthTotalText, kCumTotalText, kMonthTotalText, kCumTotalText}));
    // With the lines gone, each month's closing balance moves to its month total, 550 and 520, and
    // the running totals stay blank.
    EXPECT_EQ(Column(9), QStringList({"500", "550", "", "520", ""}));
    // The view stays for the next account.
    Click("2202");
    EXPECT_EQ(frm.lblYeFx->text(), "余额方向：贷方");
    EXPECT_EQ(Column(6).first(), "上年结转");
    EXPECT_FALSE(Column(6).contains("摘要1-1"));
    // On the credit side a credit raises the balance: 300 + 200 = 500, then February's debit of 10
    // leaves 490.
    EXPECT_EQ(Column(9), QStringList({"300", "500", "", "490", ""}));
    // Opened with the view ticked, the book is read without its lines: none even unfiltered.
    SetTotalsOnlyView(*frm.Book(), false);
    // One opening row and two totals for each of two months.
    EXPECT_EQ(frm.Book()->RecordCount(), 5);
    SetTotalsOnlyView(*frm.Book(), true);
    // The open book holds no lines, so unticking has to read them again; lifting the filter alone
    // would not bring them back.
    frm.chkDspYJLJ->setChecked(false);
    frm.chkDspYJLJClick();
    EXPECT_TRUE(Column(6).contains("摘要1-1"));
}

TEST_F(ScZz2Test, AChangedPeriodEmptiesTheGridUntilTheAccountIsClickedAgain) {
    ChooseSet();
    Click("1001");
    // Two rows is the empty state, so more than two proves a book was loaded before the year
    // changes.
    ASSERT_GT(frm.StringGrid1->RowCount(), 2);
    frm.edtY1->setText("2023");
    EXPECT_TRUE(frm.edtY1Exit());
    EXPECT_EQ(frm.StringGrid1->RowCount(), 2);
    EXPECT_FALSE(frm.lblNOData->isHidden());
    Click("1001");  // 2023 has no rows
    EXPECT_EQ(frm.StringGrid1->RowCount(), 2);
    EXPECT_FALSE(frm.lblNOData->isHidden());

    frm.edtY1->setText("2024");
    frm.edtM1->setText("2");
    EXPECT_TRUE(frm.edtM1Exit());
    Click("1001");
    // Column 2 holds the month. From February on, the opening row of January falls outside the
    // range, so the first row is already a February one.
    EXPECT_EQ(Column(2).first(), "2");
    {
        // A last month before the first is refused, not shown as an empty book.
        Script s;
        s.Message(QStringLiteral("[终止月]越界，应在：[2]与[12]之间！"));
        frm.edtM2->setText("1");
        EXPECT_FALSE(frm.edtM2Exit());
        // Both months are typed without leaving their fields, so here the click itself has to
        // check the period: 3 lies before 10, and nothing is read.
        frm.edtM1->setText("10");
        frm.edtM2->setText("3");
        s.Message(QStringLiteral("[终止月]越界，应在：[10]与[12]之间！"));
        Click("1001");
        EXPECT_TRUE(s.Done());
    }
    EXPECT_EQ(Column(2).first(), "2");  // the shown book stays as it was

    // Turning the year's up-down is a changed year too.
    frm.lblNOData->hide();
    // No handler is called here: setValue raises the spin box's own change signal, which has to
    // carry the year into the edit and empty the grid.
    frm.UpDownY1->setValue(2025);
    EXPECT_EQ(frm.edtY1->text(), "2025");
    EXPECT_EQ(frm.StringGrid1->RowCount(), 2);
    EXPECT_FALSE(frm.lblNOData->isHidden());
}

TEST_F(ScZz2Test, UseFiltersTakeTheYearTypedAndTheTextFilterAnyPartOfTheCode) {
    // An account with neither balance nor voucher, which the ever-used filter must leave out.
    LedgerSets::Exec("insert into kjkmGL(dm, mc, fx, jc, mj) values('1101', '交易性金融资产', 0, 1, 1)", {});
    ChooseSet();
    frm.rdoGrpKjkmUse->Click(kLedgerUseEver);
    EXPECT_EQ(Codes(), QStringList({"1001", "1002", "1003", "1221", "2202", "2241", "6001"}));
    frm.edtY1->setText("2023");
    // The year is read from the edit as typed, with no exit handler run before it. Nothing is
    // booked in 2023, so the list is empty.
    frm.rdoGrpKjkmUse->Click(kLedgerUseThisYear);
    EXPECT_TRUE(Codes().isEmpty());
    frm.edtY1->setText("2024");
    frm.edtFilter_Kjkm->setText(" 00 ");
    frm.rdoGrpKjkmUse->Click(kLedgerUseAll);
    EXPECT_EQ(frm.edtFilter_Kjkm->text(), "");  // a new use filter starts without text
    frm.edtFilter_Kjkm->setText(" 00 ");
    frm.btnFilter_KjkmClick();
    // The spaces around the text are dropped and 00 may stand anywhere: 6001 matches in the
    // middle, while 1101 and 2202 do not.
    EXPECT_EQ(Codes(), QStringList({"1001", "1002", "1003", "6001"}));
}

TEST_F(ScZz2Test, TickedAccountsArePrintedInListOrderAndNeverLoaded) {
    {
        Script s;
        s.Message(QStringLiteral("请先选择一个账套!"));
        frm.btnPrintClick();
    }
    ChooseSet();
    // The box changes before the click handler runs, so the handler meets an item that is already
    // ticked.
    Item("1003")->setCheckState(Qt::Checked);
    Click("1003");  // a tick through the box: not loaded
    EXPECT_EQ(frm.StringGrid1->RowCount(), 2);
    Item("1003")->setCheckState(Qt::Unchecked);
    {
        // 1003 is still the current item, but only ticks count for printing.
        Script s;
        s.Message(QStringLiteral("请勾选要打印的科目，勾选多个科目则一次性打印。"));
        frm.btnPrintClick();
    }
    // 1002 is shown but not ticked, so it must be missing from the printed codes below. The ticks
    // are set out of order to prove that the list decides the sequence.
    Click("1002");
    for (const char* code : {"6001", "1001", "2202"}) Item(code)->setCheckState(Qt::Checked);
    Script s;
    // The callback runs while the dialog is open, the moment at which the Print and Zb globals
    // must already be filled from the ledger.
    s.Modal("lg::TfrmPrintZBSet", [](plat::Form& f) {
        auto& set = static_cast<TfrmPrintZBSet&>(f);
        EXPECT_EQ(PrintZbKind, 1);
        EXPECT_EQ(PrintZbDbName, "lg1.mdb");
        EXPECT_EQ(PrintZbDwmc, "测试单位");
        EXPECT_EQ(ZbKjdm, QStringList({"1001", "2202", "6001"}));
        EXPECT_EQ(ZbKjmc, QStringList({"库存现金", "应付账款", "主营业务收入"}));
        EXPECT_EQ(ZbFzdm1, QStringList({""}));
        EXPECT_EQ(set.edtY->text(), "2024");
        EXPECT_EQ(set.edtM1->text(), "1");
        EXPECT_EQ(set.edtM2->text(), "12");
        return int(plat::mrCancel);
    });
    frm.btnPrintClick();
    EXPECT_TRUE(s.Done());
    // The settings window stays with the ledger for its next print.
    ASSERT_NE(frmPrintZBSet, nullptr);
    // As a child of the form, the window is deleted along with it.
    EXPECT_EQ(frmPrintZBSet->parentWidget(), &frm);
}

TEST_F(ScZz2Test, ExportsTheShownBookUnderTheSetTitleAndItem) {
    ChooseSet();
    Click("1002");
    QTemporaryDir out;
    Script s;
    s.Folder(out.path() + "/");
    s.Message(QStringLiteral("导出完毕"));
    frm.btnToXLSClick();
    EXPECT_TRUE(s.Done());
    // The name joins the set, the window title and the account's code and name.
    const QString file = out.path() + QStringLiteral("/测试账套_总分类账_1002银行存款.xlsx");
    EXPECT_TRUE(QFileInfo::exists(file));
    // A second export into the same folder asks first; No leaves the file as it was.
    const QDateTime written = QFileInfo(file).lastModified();
    Script again;
    again.Folder(out.path() + "/");
    again.Question(QStringLiteral("已存在"), false);
    frm.btnToXLSClick();
    EXPECT_TRUE(again.Done());
    // A new QFileInfo is built because an existing one may answer from its cache.
    EXPECT_EQ(QFileInfo(file).lastModified(), written);
}

TEST_F(ScZz2Test, ADoubleClickOnAVoucherLineOpensItsVoucher) {
    ChooseSet();
    Click("1002");
    // Row 1 is the opening row, so row 2 is the first voucher line. The month and voucher number
    // checked below must come from this row.
    frm.StringGrid1->SetCurrent(6, 2);  // January's line of voucher 2
    Script s;
    s.Modal("lg::TfrmDspPz", [](plat::Form& f) {
        EXPECT_EQ(static_cast<TfrmDspPz&>(f).lblZtmc->text(), "账套名称：测试账套");
        EXPECT_EQ(DspPzDbName, "lg1.mdb");
        EXPECT_EQ(DspPzYear, "2024");
        EXPECT_EQ(DspPzMonth, "1");
        EXPECT_EQ(DspPzPzh, "2");
        return int(plat::mrCancel);
    });
    frm.StringGrid1DblClick();
    EXPECT_TRUE(s.Done());
    // Unlike the print settings, the voucher window is gone once it closes.
    EXPECT_EQ(frmDspPz, nullptr);
    // The opening row and the totals have no voucher behind them.
    for (int row : {1, 3, 4}) {
        frm.StringGrid1->SetCurrent(6, row);
        frm.StringGrid1DblClick();
    }
}

TEST_F(ScZz2Test, EqualsOpensTheCalculatorAndARightClickAddsANumberOrCopiesAText) {
    ChooseSet();
    Click("1002");
    frm.StringGrid1->SetCurrent(6, 1);
    {
        Script s;
        s.Message(QStringLiteral("已将当前格子的内容：上年结转"));
        frm.StringGrid1MouseUp(Qt::RightButton);
        EXPECT_TRUE(s.Done());
    }
    EXPECT_EQ(plat::ClipboardText(), "上年结转");
    frm.show();
    // A real key event, so the grid's key handling is tested as well.
    QTest::keyClick(frm.StringGrid1, Qt::Key_Equal);
    ASSERT_NE(frmCalc, nullptr);
    EXPECT_EQ(frmCalc->parent(), &frm);
    frm.StringGrid1->SetCurrent(9, 2);
    frm.StringGrid1MouseUp(Qt::RightButton);
    frm.StringGrid1->SetCurrent(9, 1);
    frm.StringGrid1MouseUp(Qt::RightButton);
    // Amounts are listed in the order they were clicked, not in grid order: 550 from row 2, then
    // 500 from row 1. The next free row is already numbered 3, and the sum is 1050.
    EXPECT_EQ(frmCalc->StringGrid1->Cells(1, 1), "550");
    EXPECT_EQ(frmCalc->StringGrid1->Cells(1, 2), "500");
    EXPECT_EQ(frmCalc->StringGrid1->Cells(0, 3), "3");
    EXPECT_EQ(frmCalc->edtResult->text().trimmed(), "1050");
    frm.close();
    // The form itself still lives in the fixture, so the null pointer comes from closing it, not
    // from Qt deleting a child with its parent.
    EXPECT_EQ(frmCalc, nullptr);  // closing the ledger frees its calculator
}

}  // namespace
