// The journal window: the accounts of attribute 1 and 2, every holder of the set, the
// counterparty and bill columns of attribute 2 and the foreign columns of a foreign holder.
#include "ledgers/MyScRjz2.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "ledgers/print/MyPrintZBSet.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/ledgers/LedgerSets.h"
#include "tests/ledgers/ListItems.h"
#include "tests/support/QStringPrint.h"

using namespace lg;
using lgtest::FindItem;
using lgtest::LedgerSets;
using plat::seam::Script;

namespace {

class ScRjz2Test : public ::testing::Test {
protected:
    // Setting the index from code does not emit the combo box's activated signal, so the handler
    // is called directly. The other click helpers work the same way.
    void ChooseSet() {
        frm.cmbZT->setCurrentIndex(0);
        frm.cmbZTSelect();
    }
    void ClickAccount(const QString& code) {
        frm.lstKjdm->setCurrentItem(FindItem(frm.lstKjdm, code));
        frm.lstKjdmClick();
    }
    // Holders are looked up by their id written as text, as accounts are by their code.
    void ClickHolder(int id) {
        frm.chkLstFzdm->setCurrentItem(FindItem(frm.chkLstFzdm, QString::number(id)));
        frm.chkLstFzdmClick();
    }
    // Both ends are included. A hidden column gives -1, which no shown column can have as its
    // width.
    QList<int> Widths(int from, int to) const {
        QList<int> out;
        for (int c = from; c <= to; ++c)
            out << (frm.StringGrid1->isColumnHidden(c) ? -1 : frm.StringGrid1->ColWidths(c));
        return out;
    }
    // The grid rows of the voucher lines, columns 4 and 7 to 18.
    QList<QStringList> Lines() const {
        // Rows with an empty column 4, such as the opening row, are passed over. Entry 0 of a
        // result is column 4 and entry k after it is column k + 6, so mid(4) starts at column 10
        // and a full line has 13 entries.
        QList<QStringList> out;
        for (int r = 1; r < frm.StringGrid1->RowCount(); ++r) {
            if (frm.StringGrid1->Cells(4, r).isEmpty()) continue;
            QStringList cells{frm.StringGrid1->Cells(4, r)};
            for (int c = 7; c < 19; ++c) cells << frm.StringGrid1->Cells(c, r);
            out << cells;
        }
        return out;
    }

    // The sets are declared before the form, so they are built first and destroyed last; swapping
    // the two would build the form before its data exists.
    LedgerSets sets;
    TfrmScRjz2 frm;
};

// AddSubjectBooks is not called here, so no account qualifies and the list stays empty after the
// message.
TEST_F(ScRjz2Test, ASetWithoutJournalAccountsSaysHowToMakeThem) {
    Script s;
    s.Message(QStringLiteral("本账套没有日记账！"));
    ChooseSet();
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(frm.lstKjdm->count(), 0);
}

TEST_F(ScRjz2Test, AJournalAccountShowsTheCounterpartyAndBillOfEachLine) {
    sets.AddSubjectBooks();
    frm.edtM1->setText("3");
    ASSERT_TRUE(frm.edtM1Exit());
    ChooseSet();
    EXPECT_EQ(frm.edtM1->text(), "3");  // the months keep their texts
    ASSERT_EQ(frm.lstKjdm->count(), 2);
    EXPECT_EQ(ItemCode(frm.lstKjdm->item(0)), "1004");
    EXPECT_EQ(ItemCode(frm.lstKjdm->item(1)), "1005");
    ClickAccount("1004");
    // Every holder of the set, whether used with the account or not, its name cut at 50 bytes.
    ASSERT_EQ(frm.chkLstFzdm->count(), 3);
    EXPECT_EQ(ItemName(frm.chkLstFzdm->item(0)), "工行基本户");
    // The limit of 50 bytes comes to 25 characters at two bytes each.
    EXPECT_EQ(ItemName(frm.chkLstFzdm->item(2)), LedgerSets::LongHolderName().left(25));
    EXPECT_EQ(Widths(7, 9), QList<int>({150, 60, 60}));
    ClickHolder(LedgerSets::kBank);
    EXPECT_EQ(frm.Panel3->text(), "1004    银行日记账--工行基本户");
    EXPECT_TRUE(frm.chkDspALL->isHidden());
    EXPECT_EQ(Widths(13, 18), QList<int>({-1, -1, -1, -1, -1, -1}));
    const QList<QStringList> lines = Lines();
    ASSERT_EQ(lines.size(), 3);
    // Column 12 is the running balance: 500, then 500 - 300 = 200, then 200 - 8080 = -7880. The
    // foreign columns are hidden for this holder, yet their cells are filled, hence the zeros and
    // blanks at the end.
    EXPECT_EQ(lines[0], QStringList({"1", "甲公司", "支票", "No.8", "500", "", "500", "0", "0", "", "", "0", "0"}));
    EXPECT_EQ(lines[1].mid(0, 7), QStringList({"3", "乙公司", "电汇", "D-1", "", "300", "200"}));
    EXPECT_EQ(lines[2].mid(0, 7), QStringList({"4", "", "", "", "", "8080", "-7880"}));

    // An account of attribute 1 has no such columns; another account forgets the holder and book.
    ClickAccount("1005");
    // Only the headings and one blank row remain until a holder is clicked again.
    EXPECT_EQ(frm.StringGrid1->RowCount(), 2);
    EXPECT_EQ(frm.chkLstFzdm->count(), 3);
    EXPECT_EQ(Widths(7, 9), QList<int>({-1, -1, -1}));
}

TEST_F(ScRjz2Test, AForeignHolderShowsItsForeignAmountsToTwoPlacesAndRatesToFour) {
    sets.AddSubjectBooks();
    ChooseSet();
    ClickAccount("1005");
    ClickHolder(LedgerSets::kUsd);
    EXPECT_FALSE(frm.chkDspALL->isHidden());
    // A foreign holder only makes the box available; the six columns stay hidden until it is
    // ticked and its handler has run.
    EXPECT_FALSE(frm.chkDspALL->isChecked());
    EXPECT_EQ(Widths(13, 18), QList<int>({-1, -1, -1, -1, -1, -1}));
    frm.chkDspALL->setChecked(true);
    frm.chkDspALLClick();
    EXPECT_EQ(Widths(13, 18), QList<int>({100, 100, 100, 100, 100, 100}));
    EXPECT_EQ(frm.StringGrid1->Cells(13, 0), "借方外币");
    EXPECT_EQ(frm.StringGrid1->Cells(18, 0), "余额汇率");
    const QList<QStringList> lines = Lines();
    // The figures agree with each other: 100.125 at 6.9 is 690.8625, shown as 690.86, and with the
    // opening 6900 the balance is 7590.86. The foreign balance 1100.125 is also a half and becomes
    // 1100.12.
    ASSERT_EQ(lines.size(), 1);
    // 100.125 is a half: to the even neighbour.
    EXPECT_EQ(lines[0].mid(4), QStringList({"690.86", "", "7590.86", "100.12", "6.9", "", "", "1100.12", "6.9"}));
    EXPECT_EQ(frm.StringGrid1->Cells(17, 1), "1000");  // the opening row
    EXPECT_EQ(frm.StringGrid1->Cells(18, 1), "6.9");
}

TEST_F(ScRjz2Test, TickedHoldersOfTheShownAccountArePrintedAsOneRun) {
    sets.AddSubjectBooks();
    ChooseSet();
    {
        // Printing checks for an account first and for ticked holders second. Each refusal has its
        // own Script in its own block, ended before the next one starts.
        Script s;
        s.Message(QStringLiteral("请先选择一个会计科目!"));
        frm.btnPrintClick();
    }
    ClickAccount("1004");
    {
        Script s;
        s.Message(QStringLiteral("请勾选要打印的科目，勾选多个科目则一次性打印。"));
        frm.btnPrintClick();
    }
    // The ticks are set in the order 12, 11, but the run below expects 11, 12: the order of the
    // list decides, not that of ticking. No holder is clicked, as the ticks alone choose what is
    // printed.
    FindItem(frm.chkLstFzdm, "12")->setCheckState(Qt::Checked);
    FindItem(frm.chkLstFzdm, "11")->setCheckState(Qt::Checked);
    Script s;
    // The globals are checked while the print window is open, since they are how the run is handed
    // to it. The Fz lists run in parallel: index 1 is holder 12, its name, its foreign flag 1 and
    // its empty unit.
    s.Modal("lg::TfrmPrintZBSet", [](plat::Form&) {
        EXPECT_EQ(PrintZbKind, 4);
        EXPECT_EQ(ZbKjdm, QStringList({"1004"}));
        EXPECT_EQ(ZbKjmc, QStringList({"银行日记账"}));
        EXPECT_EQ(ZbKjsx, QList<int>({2}));
        EXPECT_EQ(ZbFzdm1, QStringList({"11", "12"}));
        EXPECT_EQ(ZbFzmc, QStringList({"工行基本户", "美元户"}));
        EXPECT_EQ(ZbFzWb, QList<int>({0, 1}));
        EXPECT_EQ(ZbFzDw, QStringList({"", ""}));
        return int(plat::mrCancel);
    });
    frm.btnPrintClick();
    EXPECT_TRUE(s.Done());
}

}  // namespace
