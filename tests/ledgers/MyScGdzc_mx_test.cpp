// The fixed-asset ledger: each asset's rows from the book of its cost and depreciation accounts,
// the balances carried down, the total rows and the net value; two assets of one name keep their
// own books; the window refuses an end month before the start month.
#include "ledgers/MyScGdzc_mx.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "ledgers/MyDspPz.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/ledgers/FixedAssetBooks.h"
#include "tests/support/QStringPrint.h"

namespace {

using lgtest::FixedAssetBooks;

// Columns 1 to 15 of a row joined by "|": year, month, day, voucher, attachments, summary,
// quantity, price, cost debit, credit, balance, depreciation debit, credit, balance, net value.
QString Joined(const QStringList& row) { return row.mid(1, 15).join('|'); }

std::vector<lg::FixedAssetBookRow> Book(int month1 = 1, int month2 = 12) {
    QString low, high;
    EXPECT_TRUE(lg::FixedAssetAccountRange(FixedAssetBooks::kDb, low, high));
    EXPECT_EQ(low, "160101");
    EXPECT_EQ(high, "1602z");
    lg::Query book;
    EXPECT_TRUE(lg::OpenFixedAssetBook(book, FixedAssetBooks::kDb, low, high, "2024", month1, month2));
    return lg::ReadFixedAssetBook(*book);
}

QStringList Ledger(const std::vector<lg::FixedAssetBookRow>& book, qint64 id, int firstMonth = 1) {
    QStringList out;
    for (const QStringList& r : lg::FixedAssetLedgerRows(book, id, firstMonth)) out << Joined(r);
    return out;
}

TEST(FixedAssetLedger, EachAssetOfOneNameHasItsOwnBookWithBalancesCarriedDown) {
    FixedAssetBooks set;
    const auto book = Book();
    const QString mt = lg::kMonthTotalText, ct = lg::kCumTotalText;
    const struct {
        const char* name;
        qint64 id;
        QStringList rows;
    } cases[] = {
        {"电脑 #1: depreciated in January, one unit out in March",
         FixedAssetBooks::kPc1,
         {"2024|1||||上年结转|2|5000|||10000|||2000|8000", "2024|1|5|1|1|摘要1-1|||||10000||200|2200|7800",
          "2024|1||||" + mt + "|||||10000||200|2200|7800", "2024|1||||" + ct + "|||||10000||200|2200|7800",
          "2024|2||||" + mt + "|||||10000|||2200|7800", "2024|2||||" + ct + "|||||10000||200|2200|7800",
          "2024|3|5|1|1|摘要3-1|1|5000||5000|5000|||2200|2800", "2024|3|5|1|1|摘要3-1|||||5000|1100||1100|3900",
          "2024|3||||" + mt + "|1|||5000|5000|1100||1100|3900",
          "2024|3||||" + ct + "|1|||5000|5000|1100|200|1100|3900"}},
        {"电脑 #2: one unit in in February, never depreciated",
         FixedAssetBooks::kPc2,
         {"2024|1||||上年结转|1|5000|||5000||||5000", "2024|1||||" + mt + "|||||5000||||5000",
          "2024|1||||" + ct + "|||||5000||||5000", "2024|2|5|1|1|摘要2-1|1|5000|5000||10000||||10000",
          "2024|2||||" + mt + "|1||5000||10000||||10000", "2024|2||||" + ct + "|1||5000||10000||||10000",
          "2024|3||||" + mt + "|||||10000||||10000", "2024|3||||" + ct + "|1||5000||10000||||10000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ledger(book, c.id), c.rows);
    }
    // Row numbers and the hidden flag and line columns.
    const QList<QStringList> rows = lg::FixedAssetLedgerRows(book, FixedAssetBooks::kPc1);
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[7][lg::kGmxNo], "8");
    EXPECT_EQ(rows[7][lg::kGmxFlag], "3");
    EXPECT_EQ(rows[7][lg::kGmxXh], "2");
    EXPECT_EQ(rows[8][lg::kGmxFlag], "8");
}

// A range that starts after January used to start its carry-down from the first shown row, so a
// row that touched only the cost side showed no depreciation balance and the cost as net value.
TEST(FixedAssetLedger, AMonthRangeKeepsItsMonthsAndTheBalancesBeforeThem) {
    FixedAssetBooks set;
    const auto book = Book(1, 3);
    const QStringList rows = Ledger(book, FixedAssetBooks::kPc1, 3);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], "2024|3|5|1|1|摘要3-1|1|5000||5000|5000|||2200|2800");
    EXPECT_EQ(rows[1], "2024|3|5|1|1|摘要3-1|||||5000|1100||1100|3900");
    EXPECT_EQ(lg::FixedAssetLedgerRows(book, FixedAssetBooks::kPc1, 3)[0][lg::kGmxNo], "1");
    // 电脑 #2 is untouched in March: its total rows keep February's balances.
    EXPECT_EQ(Ledger(book, FixedAssetBooks::kPc2, 3),
              QStringList({"2024|3||||" + lg::kMonthTotalText + "|||||10000||||10000",
                           "2024|3||||" + lg::kCumTotalText + "|1||5000||10000||||10000"}));
}

class LedgerWindow : public ::testing::Test {
protected:
    FixedAssetBooks set;
    lg::TfrmScGdzc_mx w;

    void ChooseSet() {
        w.cmbZT->setCurrentIndex(0);
        w.cmbZTSelect();
    }
    // Clicks the list's item of the asset.
    void ClickAsset(qint64 id) {
        for (int i = 0; i < w.chkLstGdzc->count(); ++i)
            if (w.chkLstGdzc->item(i)->data(Qt::UserRole).toLongLong() == id) w.chkLstGdzc->setCurrentRow(i);
        w.chkLstGdzcClick();
    }
    QStringList Column(int col) const {
        QStringList out;
        for (int r = 2; r < w.StringGrid1->RowCount(); ++r) out << w.StringGrid1->Cells(col, r);
        return out;
    }
};

TEST_F(LedgerWindow, TwoAssetsOfOneNameEachShowTheirOwnLedger) {
    ChooseSet();
    EXPECT_EQ(w.edtY->text(), "2024");
    ASSERT_EQ(w.chkLstGdzc->count(), 3);
    EXPECT_EQ(w.chkLstGdzc->item(0)->text(), "打印机");
    EXPECT_EQ(w.chkLstGdzc->item(1)->text(), "电脑");
    EXPECT_EQ(w.chkLstGdzc->item(2)->text(), "电脑");
    ClickAsset(FixedAssetBooks::kPc1);
    const QStringList first = Column(lg::kGmxNet);
    ClickAsset(FixedAssetBooks::kPc2);
    const QStringList second = Column(lg::kGmxNet);
    EXPECT_EQ(first.value(0), "8000");
    EXPECT_EQ(second.value(0), "5000");
    EXPECT_EQ(Column(lg::kGmxNo).size(), 8);
    EXPECT_EQ(Column(lg::kGmxNo).value(7), "8");
    EXPECT_EQ(w.StringGrid1->Cells(lg::kGmxCostDebit, 0), "原值");
    EXPECT_EQ(w.StringGrid1->Cells(lg::kGmxCostDebit, 1), "借方");

    // The months narrowed: the next click loads the book again.
    w.edtM1->setText("3");
    w.edtM2->setText("3");
    ClickAsset(FixedAssetBooks::kPc1);
    EXPECT_EQ(Column(lg::kGmxNet), QStringList({"2800", "3900", "3900", "3900"}));

    w.chkLockToZY->click();
    EXPECT_EQ(w.StringGrid1->FixedCols(), 7);
    EXPECT_EQ(w.StringGrid1->ColWidths(lg::kGmxDay), 0);

    // A double click on a line shows its voucher; a total row has none.
    plat::seam::Script s;
    s.Modal("lg::TfrmDspPz", [](plat::Form& f) {
        auto& v = static_cast<lg::TfrmDspPz&>(f);
        EXPECT_EQ(v.lblZtmc->text(), "账套名称：固定资产账套");
        EXPECT_EQ(v.lblPzh->text(), "凭证号：1");
        EXPECT_EQ(v.lblM->text(), "3月");
        return plat::mrCancel;
    });
    w.StringGrid1->SetCurrent(lg::kGmxZy, 3);
    w.StringGrid1DblClick();
    w.StringGrid1->SetCurrent(lg::kGmxZy, 4);
    w.StringGrid1DblClick();
    EXPECT_TRUE(s.Done());
}

TEST_F(LedgerWindow, AnEndMonthBeforeTheStartMonthIsRefused) {
    ChooseSet();
    w.edtM1->setText("5");
    w.edtM2->setText("3");
    plat::seam::Script s;
    s.Message("[终止月]越界，应在：[5]与[12]之间！");
    EXPECT_FALSE(w.edtM2Exit());
    // The book is not loaded for such a range, whatever way the click comes.
    s.Message("[终止月]越界");
    ClickAsset(FixedAssetBooks::kPc1);
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(Column(lg::kGmxZy), QStringList({""}));
}

TEST(LedgerWindowMemo, ASetWithoutADepreciationAccountShowsTheNote) {
    FixedAssetBooks set(false);
    lg::TfrmScGdzc_mx w;
    w.show();
    w.cmbZT->setCurrentIndex(0);
    w.cmbZTSelect();
    EXPECT_FALSE(w.StringGrid1->isVisible());
    EXPECT_TRUE(w.mem_no_gdzc->isVisible());
    EXPECT_EQ(w.chkLstGdzc->count(), 0);
}

}  // namespace
