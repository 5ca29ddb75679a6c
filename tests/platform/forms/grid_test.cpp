#include <gtest/gtest.h>

#include "platform/forms/StringGrid.h"

namespace {

TEST(StringGrid, CellsGrowTheGridAndWidthsHide) {
    plat::StringGrid g;
    g.SetColCount(3);
    g.SetRowCount(2);
    g.SetCells(4, 5, "x");
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.RowCount(), 6);
    EXPECT_EQ(g.Cells(4, 5), "x");
    EXPECT_EQ(g.Cells(0, 0), "");
    g.SetColWidths(1, 0);
    EXPECT_EQ(g.ColWidths(1), 0);
    g.SetColWidths(2, -1);
    EXPECT_EQ(g.ColWidths(2), 0);
    g.SetColWidths(1, 80);
    EXPECT_EQ(g.ColWidths(1), 80);
    g.Clear();
    EXPECT_EQ(g.Cells(4, 5), "");
    EXPECT_EQ(g.RowCount(), 6);
}

TEST(StringGrid, FixedCellsNeverEdit) {
    plat::StringGrid g;
    g.SetEditable(true);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetCells(0, 0, "h");
    g.SetCells(1, 1, "v");
    EXPECT_FALSE(g.item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(g.item(1, 1)->flags() & Qt::ItemIsEditable);
}

}  // namespace
