// The fixed-asset inventory: its rows and totals row in the three layouts, the zero filter, and
// the window's wiring (set click, layouts, memo, cleared grid, export).
#include "ledgers/MyScGdzc_pcb.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/ledgers/FixedAssetBooks.h"
#include "tests/support/QStringPrint.h"

namespace {

using lgtest::FixedAssetBooks;

// The row's cells from column 1 up to `last`, joined by "|".
QString Joined(const QStringList& row, int last) { return row.mid(1, last).join('|'); }

// Loads the inventory and turns each row into one string, the row number before the colon and the
// cells after it, so a whole layout compares as a list of strings.
QStringList Inventory(int layout, bool withZero, const QString& month = "3") {
    lg::Query q;
    EXPECT_TRUE(lg::LoadFixedAssetInventory(q, FixedAssetBooks::kDb, layout, "2024", month, withZero));
    QStringList out;
    // The account layout has five columns after the number. The asset layouts have more than 13,
    // and those past column 13 are not compared.
    for (const QStringList& r : lg::FixedAssetInventoryRows(*q, layout))
        out << r[0] + ":" + Joined(r, layout == lg::kGdzcByAccount ? 5 : 13);
    return out;
}

TEST(FixedAssetInventory, RowsAndTheTotalsRowOfEachLayout) {
    FixedAssetBooks set;
    const QString total = lg::kGdzcTotalsText;
    // The totals row's price is cost over quantity, not a sum: 18000 / 4 = 4500. Its net value is
    // cost less depreciation: 18000 - 4100 = 13900. Filtering out the printer (3000 cost, 3000
    // depreciation) also takes it out of the totals, giving 15000 / 3 = 5000.
    const struct {
        const char* name;
        int layout;
        bool withZero;
        QStringList rows;
    } cases[] = {
        {"per asset, the fully depreciated one too",
         lg::kGdzcByAsset,
         true,
         {"1:||" + total + "||4|4500|18000|4100|13900||||",
          "2:160101|机器设备|电脑|台|1|5000|5000|1100|3900||2024.1～2026.12|100|A-01",
          "3:160101|机器设备|电脑|台|2|5000|10000|0|10000||2024.1～2026.12|100|A-02",
          "4:160102|办公设备|打印机|台|1|3000|3000|3000|0||2024.1～2026.12|100|B-01"}},
        {"per asset without the ones of net value 0",
         lg::kGdzcByAsset,
         false,
         {"1:||" + total + "||3|5000|15000|1100|13900||||",
          "2:160101|机器设备|电脑|台|1|5000|5000|1100|3900||2024.1～2026.12|100|A-01",
          "3:160101|机器设备|电脑|台|2|5000|10000|0|10000||2024.1～2026.12|100|A-02"}},
        {"per account",
         lg::kGdzcByAccount,
         true,
         {"1:|" + total + "|18000|4100|13900", "2:160101|机器设备|15000|1100|13900", "3:160102|办公设备|3000|3000|0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Inventory(c.layout, c.withZero), c.rows);
    }
    // In January the one unit bought in February is not there yet.
    EXPECT_EQ(Inventory(lg::kGdzcByAsset, true, "1").value(2),
              "3:160101|机器设备|电脑|台|1|5000|5000|0|5000||2024.1～2026.12|100|A-02");
}

TEST(FixedAssetInventory, ASingleRowHasNoTotalsRowAndNoQuantityGivesNoPrice) {
    FixedAssetBooks set;
    // Only the subjects are deleted; the voucher lines and balances of the other assets stay in
    // the books but give no rows.
    lgtest::LedgerBooks::Exec("delete from fzkmGL where id <> ?", {FixedAssetBooks::kPc2});
    EXPECT_EQ(Inventory(lg::kGdzcByAsset, true),
              QStringList{"1:160101|机器设备|电脑|台|2|5000|10000|0|10000||2024.1～2026.12|100|A-02"});
    // The units are gone but the cost stays: no unit price, here or in the totals.
    lgtest::LedgerBooks::Exec("update yeGL set SL = 0, ncSL = 0", {});
    // The asset's two units are one in the opening balance and one bought in February, so the
    // quantities of both tables must be cleared to reach 0.
    lgtest::LedgerBooks::Exec("update pzGL set jfsl = 0, dfsl = 0", {});
    lg::Query q;
    ASSERT_TRUE(lg::LoadFixedAssetInventory(q, FixedAssetBooks::kDb, lg::kGdzcByAsset, "2024", "3", true));
    const lg::FixedAssetTotals t = lg::FixedAssetInventoryTotals(*q, lg::kGdzcByAsset);
    EXPECT_EQ(t.quantity, 0);
    EXPECT_EQ(t.unitPrice, 0);
    EXPECT_EQ(t.cost, 10000);
    // Column 6 is the unit price. With no units it reads "0" rather than dividing the cost by
    // zero.
    EXPECT_EQ(lg::FixedAssetInventoryRows(*q, lg::kGdzcByAsset).value(0).value(6), "0");
}

class InventoryWindow : public ::testing::Test {
protected:
    // Declared before the window, so the books exist when the window is built and outlive it.
    FixedAssetBooks set;
    lg::TfrmScGdzc_pcb w;

    // Year and month go in first, because the click on the set loads the grid for them. Setting
    // the text does not run the edit's exit handler.
    void ChooseSet(const QString& year, const QString& month) {
        w.edtY->setText(year);
        w.edtM->setText(month);
        w.lstZT->setCurrentRow(0);
        w.lstZTClick();
    }
    // Skips the header row. An emptied grid keeps one blank row, so it gives a single empty
    // string, not an empty list.
    QStringList Column(int col) const {
        QStringList out;
        for (int r = 1; r < w.StringGrid1->RowCount(); ++r) out << w.StringGrid1->Cells(col, r);
        return out;
    }
};

TEST_F(InventoryWindow, LayoutsAndTheZeroFilterReloadTheChosenSet) {
    ASSERT_EQ(w.lstZT->count(), 1);
    EXPECT_EQ(w.rdoGrpLX->ItemIndex(), lg::kGdzcByAsset);
    ChooseSet("2024", "3");
    EXPECT_EQ(w.pnl_ztInfo->text(), "固定资产账套（启用年月：2024.1；记账年月：2024.3）");
    EXPECT_EQ(w.StringGrid1->ColCount(), 22);
    EXPECT_EQ(Column(3), QStringList({lg::kGdzcTotalsText, "电脑", "电脑", "打印机"}));
    EXPECT_EQ(Column(0), QStringList({"1", "2", "3", "4"}));
    // The account column is hidden by zero width, not removed, so column numbers are the same in
    // both asset layouts.
    EXPECT_EQ(w.StringGrid1->ColWidths(1), 0);

    w.rdoGrpLX->Click(lg::kGdzcByAccountAndAsset);
    EXPECT_EQ(w.StringGrid1->ColWidths(1), 80);
    EXPECT_EQ(w.StringGrid1->ColWidths(2), 100);
    EXPECT_EQ(Column(1), QStringList({"", "160101", "160101", "160102"}));

    w.chkDspZero->click();
    EXPECT_EQ(Column(3), QStringList({lg::kGdzcTotalsText, "电脑", "电脑"}));

    w.chkLockToMc->click();
    EXPECT_EQ(w.StringGrid1->FixedCols(), 3);

    w.rdoGrpLX->Click(lg::kGdzcByAccount);
    EXPECT_EQ(w.StringGrid1->ColCount(), 6);
    // The zero filter is still on from the click above, yet the account with net value 0 keeps its
    // row.
    EXPECT_EQ(Column(5), QStringList({"13900", "13900", "0"}));
    // Changing the layout alone takes the fixed columns from 3 back to 1.
    EXPECT_EQ(w.StringGrid1->FixedCols(), 1);

    // A changed month empties the grid until the set is clicked again.
    w.edtM->setText("1");
    w.edtMExit();
    EXPECT_EQ(Column(5), QStringList({""}));
    w.lstZTClick();
    // January's net value: 10000 - 2200 = 7800 for the first computer and 5000 for the single unit
    // of the second.
    EXPECT_EQ(Column(5), QStringList({"12800", "12800", "0"}));

    QTemporaryDir out;
    plat::seam::Script s;
    // The answers must be queued before the export asks for a folder and reports its end.
    s.Folder(out.path()).Message("导出完毕");
    w.btnToXlsClick();
    EXPECT_TRUE(s.Done());
    EXPECT_TRUE(QFileInfo::exists(QDir(out.path()).filePath("固定资产账套_固定资产盘存表（类别）.xlsx")));
}

TEST_F(InventoryWindow, AMonthOutOfRangeIsRefusedWhenLeft) {
    w.edtM->setText("13");
    plat::seam::Script s;
    s.Message("[月]越界");
    EXPECT_FALSE(w.edtMExit());
    EXPECT_TRUE(s.Done());
}

// Not built on the fixture, whose books always have the depreciation account.
TEST(InventoryWindowMemo, ASetWithoutADepreciationAccountShowsTheNote) {
    FixedAssetBooks set(false);
    lg::TfrmScGdzc_pcb w;
    // Without this, isVisible would be false for every child, so the grid check would prove
    // nothing and the note check would fail.
    w.show();
    w.lstZT->setCurrentRow(0);
    w.lstZTClick();
    EXPECT_FALSE(w.StringGrid1->isVisible());
    EXPECT_TRUE(w.mem_no_gdzc->isVisible());
    EXPECT_TRUE(w.mem_no_gdzc->toPlainText().startsWith("▲该账套未设置固定资产属性"));
}

}  // namespace
