#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QStyle>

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

TEST(StringGrid, ContentAndFullWidthsShowEveryCellWhole) {
    plat::StringGrid g;
    g.SetColCount(3);
    g.SetRowCount(3);
    g.SetCells(0, 1, "1");
    g.SetCells(1, 1, "22");
    g.SetCells(1, 2, "2221001001001");
    g.SetCells(2, 1, "固定资产原值");
    const QFontMetrics fm(g.font());
    const int margins = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1) + 1;
    // The text, its margins and the grid line; the layout may round the text up by a pixel.
    for (const auto& [col, text] : {std::pair{1, "2221001001001"}, {2, "固定资产原值"}}) {
        SCOPED_TRACE(text);
        EXPECT_GE(g.ColContentWidth(col), fm.horizontalAdvance(QString::fromUtf8(text)) + margins);
        EXPECT_LE(g.ColContentWidth(col), fm.horizontalAdvance(QString::fromUtf8(text)) + margins + 2);
    }
    for (int c = 0; c < 3; ++c) g.SetColWidths(c, g.ColContentWidth(c));
    g.SetColWidths(0, 0);  // a hidden column takes no room
    g.SetRowCount(100);    // enough rows to scroll
    g.setFixedWidth(g.FullWidth());
    g.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(g.verticalScrollBar()->isVisible());
    EXPECT_EQ(g.horizontalScrollBar()->maximum(), 0);
    g.setFixedWidth(g.FullWidth() - 1);
    QCoreApplication::processEvents();
    EXPECT_GT(g.horizontalScrollBar()->maximum(), 0);
}

}  // namespace
