// The detail and auxiliary ledger window: the account book, the auxiliary list of an account with
// an attribute, the columns each attribute and currency shows, printing and export.
#include "ledgers/MyScMxAndFz.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include "core/ui/MyHelp.h"
#include "ledgers/print/MyPrintZBSet.h"
#include "platform/forms/Controls.h"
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

class ScMxAndFzTest : public ::testing::Test {
protected:
    // The books with subjects are added before the window is built and the set is chosen straight
    // away, so each test starts with a filled account list and no account clicked.
    void SetUp() override {
        sets.AddSubjectBooks();
        frm = std::make_unique<TfrmScMxAndFz>();
        frm->cmbZT->setCurrentIndex(0);
        frm->cmbZTSelect();
    }
    void ClickAccount(const QString& code) {
        frm->chkLstKjdm->setCurrentItem(FindItem(frm->chkLstKjdm, code));
        frm->chkLstKjdmClick();
    }
    // The list is searched by code, and a subject's code is its id written as text.
    void ClickSubject(int id) {
        frm->chkLstFzdm->setCurrentItem(FindItem(frm->chkLstFzdm, QString::number(id)));
        frm->chkLstFzdmClick();
    }
    QStringList SubjectNames() const {
        QStringList out;
        for (int i = 0; i < frm->chkLstFzdm->count(); ++i) out << ItemName(frm->chkLstFzdm->item(i));
        return out;
    }
    // The widths and titles of columns 10 to 15.
    QList<int> QuantityWidths() const {
        // A hidden column is reported as -1, which keeps it apart from one that is shown with a
        // width of 0.
        QList<int> out;
        for (int c = 10; c < 16; ++c)
            out << (frm->StringGrid1->isColumnHidden(c) ? -1 : frm->StringGrid1->ColWidths(c));
        return out;
    }
    QStringList Titles() const {
        QStringList out;
        for (int c = 10; c < 16; ++c) out << frm->StringGrid1->Cells(c, 0);
        return out;
    }
    // The first voucher line of the grid.
    int LineRow() const {
        // Column 4 holds the voucher number, which the opening and the total rows leave blank. The
        // search starts at 1 to pass over the titles.
        for (int r = 1; r < frm->StringGrid1->RowCount(); ++r)
            if (!frm->StringGrid1->Cells(4, r).isEmpty()) return r;
        ADD_FAILURE() << "no voucher line";
        // After the recorded failure a valid row is returned, so the caller's next reads stay
        // inside the grid.
        return 1;
    }
    QStringList Row(int row) const {
        QStringList out;
        for (int c = 0; c < frm->StringGrid1->ColCount(); ++c) out << frm->StringGrid1->Cells(c, row);
        return out;
    }

    // The window is declared after the books and so is destroyed first. It sits behind a pointer
    // so that a test can also destroy it early and look at what is left.
    LedgerSets sets;
    std::unique_ptr<TfrmScMxAndFz> frm;
};

const QList<int> kHidden{-1, -1, -1, -1, -1, -1};
const QList<int> kShown{100, 100, 100, 100, 100, 100};
// Columns 10 to 15 serve two purposes: the same six cells are titled as quantities and prices or
// as foreign amounts and rates, depending on the account.
const QStringList kQuantityTitles{"借方数量", "借方单价", "贷方数量", "贷方单价", "余额数量", "余额单价"};
const QStringList kForeignTitles{"借方外币", "借方汇率", "贷方外币", "贷方汇率", "余额外币", "余额汇率"};

TEST_F(ScMxAndFzTest, AnAccountWithoutAttributeShowsItsBookAlone) {
    EXPECT_FALSE(frm->SubjectsShown());
    EXPECT_EQ(frm->chkLstKjdm->count(), 13);  // the leaves
    // The code width is the longest code (100201) and two.
    EXPECT_EQ(FindItem(frm->chkLstKjdm, "1001")->text(), "1001    库存现金");
    ClickAccount("1001");
    EXPECT_FALSE(frm->SubjectsShown());
    EXPECT_TRUE(frm->chkDspSLWB->isHidden());
    EXPECT_EQ(QuantityWidths(), kHidden);
    EXPECT_EQ(frm->StringGrid1->RowCount(), 15);
    // Row 1 is the opening, so the first voucher line is row 2; 1000 + 200 = 1200. The side
    // without an amount is blank here, not 0.
    EXPECT_EQ(Row(2).mid(0, 10), QStringList({"2", "2024", "1", "5", "1", "1", "摘要1-1", "200", "", "1200"}));
    frm->chkDspYJLJ->setChecked(true);
    frm->chkDspYJLJClick();
    // With the voucher lines left out, row 2 changes from the first line of January to that
    // month's total, and its balance from 1200 to 1150.
    EXPECT_EQ(frm->StringGrid1->Cells(9, 2), "1150");  // January's month total
}

TEST_F(ScMxAndFzTest, ADepartmentAccountListsItsDepartmentsAndAnIdWithoutSubjectIsAMessage) {
    ClickAccount("6602");
    EXPECT_TRUE(frm->SubjectsShown());
    EXPECT_EQ(frm->rdoGrpFzkmUse->ItemIndex(), kLedgerUseEver);
    // The line without a subject and the one of a subject fzkmGL lacks come with an empty name.
    EXPECT_EQ(SubjectNames(), QStringList({"", "", "行政部"}));
    // The count is of the entries listed, those without a name included.
    EXPECT_EQ(frm->lblFzkmNum->text(), "共 3 个满足条件的辅助科目");
    ClickSubject(LedgerSets::kAdmin);
    EXPECT_EQ(frm->CurrentBookKind(), TfrmScMxAndFz::BookKind::Subject);
    EXPECT_TRUE(frm->chkDspSLWB->isHidden());
    EXPECT_EQ(QuantityWidths(), kHidden);
    EXPECT_EQ(frm->Panel3->text(), "6602    管理费用--行政部");
    EXPECT_EQ(frm->StringGrid1->Cells(7, LineRow()), "80");

    const int rows = frm->StringGrid1->RowCount();
    // The first entry has no name, so there is no subject to open. The grid of 行政部 must survive
    // the message.
    frm->chkLstFzdm->setCurrentRow(0);
    {
        Script s;
        s.Message(QStringLiteral("已不存在"));
        frm->chkLstFzdmClick();
        EXPECT_TRUE(s.Done());
    }
    EXPECT_EQ(frm->StringGrid1->RowCount(), rows);  // nothing asked of the database

    // The list of subjects ever used takes its ids from the vouchers, even ids without a subject
    // behind them. The list of all subjects leaves those two out, so only 行政部 remains.
    frm->rdoGrpFzkmUse->Click(kLedgerUseAll);
    EXPECT_EQ(SubjectNames(), QStringList({"行政部"}));
    EXPECT_EQ(frm->lblFzkmNum->text(), "共 1 个满足条件的辅助科目");
}

TEST_F(ScMxAndFzTest, GoodsAndFixedAssetsShowTheirQuantitiesAndForeignSubjectsTheirCurrency) {
    // The balance follows from the opening: 20 + 10 = 30 pieces, 0 + 2 = 2 lathes and 1000 +
    // 100.125 = 1100.125 in foreign currency. The opening row fills only the two balance cells. A
    // unit is added to the caption for quantities but not for a currency.
    const struct {
        const char* account;
        int subject;
        QStringList titles;
        QString caption;
        QStringList line;  // columns 10 to 15 of the voucher line
        QStringList opening;
    } cases[] = {
        {"1405",
         LedgerSets::kGoods,
         kQuantityTitles,
         "1405    库存商品--甲商品(计量单位：件)",
         {"10", "30", "", "", "30", "30"},
         {"", "", "", "", "20", "30"}},
        {"1601",
         LedgerSets::kLathe,
         kQuantityTitles,
         "1601    固定资产--车床(计量单位：台)",
         {"2", "4000", "", "", "2", "4000"},
         {"", "", "", "", "0", "0"}},
        {"1005",
         LedgerSets::kUsd,
         kForeignTitles,
         "1005    外币存款--美元户",
         {"100.125", "6.9", "", "", "1100.125", "6.9"},
         {"", "", "", "", "1000", "6.9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        ClickAccount(c.account);
        ClickSubject(c.subject);
        EXPECT_FALSE(frm->chkDspSLWB->isHidden());
        EXPECT_TRUE(frm->chkDspSLWB->isChecked());
        EXPECT_EQ(QuantityWidths(), kShown);
        EXPECT_EQ(Titles(), c.titles);
        EXPECT_EQ(frm->Panel3->text(), c.caption);
        EXPECT_EQ(Row(1).mid(10), c.opening);
        const int line = LineRow();
        EXPECT_EQ(Row(line).mid(10), c.line);
        // Totals show the quantity moved (the book gives them no price), never a balance.
        EXPECT_EQ(frm->StringGrid1->Cells(6, line + 1), kMonthTotalText);
        // Each of these accounts has a single line in the month, so the row right after it is the
        // month total and repeats the quantity of that line.
        EXPECT_EQ(Row(line + 1).mid(10), QStringList({c.line[0], "0", "", "", "", ""}));
        // The box is left unticked at the end of each round, yet the next round expects it ticked,
        // so opening the next book has to turn the columns on again.
        frm->chkDspSLWB->setChecked(false);
        frm->chkDspSLWBClick();
        EXPECT_EQ(QuantityWidths(), kHidden);
    }
}

TEST_F(ScMxAndFzTest, TheTotalsOnlyViewStaysForTheNextSubject) {
    ClickAccount("2202");
    // Only the box is set; its handler is not called. The view has to take effect when the next
    // subject is opened.
    frm->chkDspYJLJ->setChecked(true);
    ClickSubject(LedgerSets::kJia);
    // Without enough rows the loop below would have nothing to check and would pass for an empty
    // book.
    ASSERT_GT(frm->StringGrid1->RowCount(), 2);
    for (int r = 1; r < frm->StringGrid1->RowCount(); ++r) EXPECT_EQ(frm->StringGrid1->Cells(4, r), "") << r;
    ClickSubject(LedgerSets::kYi);
    for (int r = 1; r < frm->StringGrid1->RowCount(); ++r) EXPECT_EQ(frm->StringGrid1->Cells(4, r), "") << r;
    frm->chkDspYJLJ->setChecked(false);
    frm->chkDspYJLJClick();
    EXPECT_EQ(frm->StringGrid1->Cells(4, LineRow()), "2");  // 乙公司's voucher of February
    EXPECT_EQ(frm->StringGrid1->Cells(2, LineRow()), "2");
}

TEST_F(ScMxAndFzTest, PrintsTickedAccountsOrTickedSubjectsButNeverBoth) {
    const QString how = QStringLiteral("打印明细账、辅助账的具体勾选方法，请见本处的操作说明。");
    {
        Script s;
        s.Message(QStringLiteral("请勾选要打印的科目，勾选多个科目则一次性打印。"));
        frm->btnPrintClick();
    }
    ClickAccount("1405");
    // Ticking an item needs no click, but the account must have been clicked first, since that is
    // what fills the list of subjects.
    FindItem(frm->chkLstFzdm, QString::number(LedgerSets::kGoods))->setCheckState(Qt::Checked);
    FindItem(frm->chkLstKjdm, "1001")->setCheckState(Qt::Checked);
    FindItem(frm->chkLstKjdm, "6001")->setCheckState(Qt::Checked);
    {
        Script s;
        s.Message(QStringLiteral("勾选方法不对！\r\r") + how);
        frm->btnPrintClick();
    }
    FindItem(frm->chkLstKjdm, "1001")->setCheckState(Qt::Unchecked);
    FindItem(frm->chkLstKjdm, "6001")->setCheckState(Qt::Unchecked);
    {
        Script s;
        s.Modal("lg::TfrmPrintZBSet", [](plat::Form&) {
            // The dialog takes its input from globals, so they are read while it is open. The
            // lists run in parallel: entry i of each one describes the same book, here account
            // 1405 with subject 21, counted in 件.
            EXPECT_EQ(PrintZbKind, 3);
            EXPECT_EQ(ZbKjdm, QStringList({"1405"}));
            EXPECT_EQ(ZbKjmc, QStringList({"库存商品"}));
            EXPECT_EQ(ZbKjsx, QList<int>({4}));
            EXPECT_EQ(ZbFzdm1, QStringList({"21"}));
            EXPECT_EQ(ZbFzmc, QStringList({"甲商品"}));
            EXPECT_EQ(ZbFzDw, QStringList({"件"}));
            return int(plat::mrCancel);
        });
        frm->btnPrintClick();
        EXPECT_TRUE(s.Done());
    }
    EXPECT_EQ(frm->CurrentBookKind(), TfrmScMxAndFz::BookKind::Subject);
    // 6001 is ticked before 1001, but the codes are handed over as 1001, 6001: the order comes
    // from the list, not from the ticking.
    FindItem(frm->chkLstFzdm, QString::number(LedgerSets::kGoods))->setCheckState(Qt::Unchecked);
    FindItem(frm->chkLstKjdm, "6001")->setCheckState(Qt::Checked);
    FindItem(frm->chkLstKjdm, "1001")->setCheckState(Qt::Checked);
    {
        Script s;
        s.Modal("lg::TfrmPrintZBSet", [](plat::Form&) {
            EXPECT_EQ(PrintZbKind, 2);
            EXPECT_EQ(ZbKjdm, QStringList({"1001", "6001"}));
            return int(plat::mrCancel);
        });
        frm->btnPrintClick();
        EXPECT_TRUE(s.Done());
    }
    // Which lists were ticked decides the kind of book, so printing accounts switches the window
    // away from the subject's book that it held before.
    EXPECT_EQ(frm->CurrentBookKind(), TfrmScMxAndFz::BookKind::Account);
}

TEST_F(ScMxAndFzTest, ExportsTheAuxiliaryBookUnderAccountAndSubjectButNoBookOfOneRow) {
    ClickAccount("1405");
    ClickSubject(LedgerSets::kGoods);
    QTemporaryDir out;
    {
        Script s;
        s.Folder(out.path() + "/");
        s.Message(QStringLiteral("导出完毕"));
        frm->btnToXLSClick();
        EXPECT_TRUE(s.Done());
    }
    // The name joins the set, the kind of book, the account's code and name, and the subject's
    // name with its id 21, so two subjects of the same name would not share a file.
    EXPECT_TRUE(QFileInfo::exists(out.path() + QStringLiteral("/测试账套_明细分类账_1405库存商品_甲商品21.xlsx")));
    frm->edtY1->setText("2023");
    ASSERT_TRUE(frm->edtY1Exit());
    ClickSubject(LedgerSets::kGoods);
    // Nothing is recorded for 2023, so the grid holds its titles and a single row. That row is not
    // worth a workbook, and the export ends before it asks for a folder.
    ASSERT_EQ(frm->StringGrid1->RowCount(), 2);
    Script quiet;  // nothing is asked or said
    frm->btnToXLSClick();
}

TEST_F(ScMxAndFzTest, SubjectNamesAreCutAtFiftyBytesAndTheHelpIsTopicNine) {
    ClickAccount("1005");
    frm->rdoGrpFzkmUse->Click(kLedgerUseAll);
    // The limit counts bytes, and a Chinese character takes two of them in GBK, so 50 bytes leave
    // 25 characters.
    EXPECT_EQ(SubjectNames(), QStringList({"工行基本户", "美元户", LedgerSets::LongHolderName().left(25)}));
    Script s;
    s.Modal("lg::TfrmHelp", [](plat::Form&) {
        EXPECT_EQ(HelpTopic, 9);
        return int(plat::mrCancel);
    });
    frm->btnHelpClick();
    EXPECT_TRUE(s.Done());
    EXPECT_NE(frmHelp, nullptr);
    // The help form outlives its cancelled dialog and goes only with the ledger window, which must
    // also reset the pointer so that nobody uses a form that is gone.
    frm.reset();
    EXPECT_EQ(frmHelp, nullptr);
}

}  // namespace
