#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <algorithm>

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

namespace {

// A grid of ten 80-pixel columns, two of them fixed, narrower than its columns so that it scrolls
// sideways, shown at a fixed size.
struct WideGrid {
    plat::StringGrid g;
    WideGrid(int fixedCols = 2, int fixedRows = 1) {
        g.SetColCount(10);
        g.SetRowCount(40);
        g.SetFixedCols(fixedCols);
        g.SetFixedRows(fixedRows);
        for (int c = 0; c < 10; ++c) {
            g.SetColWidths(c, 80);
            for (int r = 0; r < 40; ++r) g.SetCells(c, r, QString("%1:%2").arg(c).arg(r));
        }
        g.resize(400, 300);
        g.show();
        QCoreApplication::processEvents();
    }
    QTableView* frozen() const { return g.FrozenView(); }
    int y(int row) const { return g.rowViewportPosition(row) + g.rowHeight(row) / 2; }
    void ScrollSideways() {
        g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
    }
    // What the viewport shows over the fixed columns.
    QImage FixedArea() {
        const QRect vp = g.viewport()->geometry();
        return g.grab(QRect(vp.x(), vp.y(), 160, vp.height())).toImage();
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, g.viewport()->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(g.viewport(), &e);
    }
    void Drag(QPoint from, int dx) {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, from + QPoint(dx / 2, 0), Qt::LeftButton);
        Mouse(QEvent::MouseMove, from + QPoint(dx, 0), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::NoButton);
    }
    int RightBorder(int col) const {
        const bool fixed = col < g.FixedCols();
        return (fixed ? frozen()->columnViewportPosition(col) : g.columnViewportPosition(col)) + g.ColWidths(col);
    }
};

TEST(StringGridFrozen, FixedColumnsStayInViewAndAlignedWhenScrolledSideways) {
    WideGrid w;
    std::vector<int> drawnCols;
    w.g.OnDrawCell = [&](QPainter& p, int col, int, const QRect& rect) {
        drawnCols.push_back(col);
        if (col == 0) p.fillRect(rect.adjusted(2, 2, -2, -2), Qt::red);
    };
    w.g.viewport()->update();
    QCoreApplication::processEvents();
    const QImage before = w.FixedArea();
    w.ScrollSideways();
    ASSERT_GT(w.g.horizontalScrollBar()->value(), 160);
    EXPECT_EQ(w.FixedArea(), before);
    // Over the fixed columns, positions name the fixed cells; to their right, the scrolled ones.
    ASSERT_TRUE(w.frozen()->isVisible());
    EXPECT_EQ(w.frozen()->geometry(),
              QRect(w.g.viewport()->geometry().topLeft(), QSize(160, w.g.viewport()->height())));
    EXPECT_EQ(w.g.indexAt(QPoint(10, w.y(3))), w.g.model()->index(3, 0));
    EXPECT_EQ(w.g.indexAt(QPoint(90, w.y(3))), w.g.model()->index(3, 1));
    EXPECT_EQ(w.g.columnAt(90), 1);
    EXPECT_GT(w.g.columnAt(170), 2);
    EXPECT_EQ(w.g.itemAt(QPoint(10, w.y(3)))->text(), "0:3");
    // The cell-drawing hook draws the fixed cells in the view over them too.
    drawnCols.clear();
    w.frozen()->viewport()->repaint();
    EXPECT_NE(std::find(drawnCols.begin(), drawnCols.end(), 0), drawnCols.end());
    EXPECT_EQ(std::find_if(drawnCols.begin(), drawnCols.end(), [](int c) { return c >= 2; }), drawnCols.end());
}

TEST(StringGridFrozen, RowsScrollTogether) {
    WideGrid w;
    w.ScrollSideways();
    w.g.verticalScrollBar()->setValue(12);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.frozen()->rowAt(0), w.g.rowAt(0));
    EXPECT_EQ(w.frozen()->rowViewportPosition(20), w.g.rowViewportPosition(20));
    w.g.setRowHeight(15, 50);
    w.g.setRowHidden(16, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.frozen()->rowHeight(15), 50);
    EXPECT_TRUE(w.frozen()->isRowHidden(16));
    EXPECT_EQ(w.frozen()->rowViewportPosition(20), w.g.rowViewportPosition(20));
    // Rows added later scroll in step as well.
    w.g.SetRowCount(80);
    w.g.verticalScrollBar()->setValue(w.g.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(w.frozen()->rowAt(0), w.g.rowAt(0));
}

TEST(StringGridFrozen, SelectionAndCurrentCellAreShared) {
    WideGrid w;
    EXPECT_EQ(w.frozen()->selectionModel(), w.g.selectionModel());
    w.ScrollSideways();
    // A click over a fixed column makes the fixed cell current and keeps the scroll.
    const int scrolled = w.g.horizontalScrollBar()->value();
    QTest::mouseClick(w.g.viewport(), Qt::LeftButton, {}, QPoint(90, w.y(4)));
    EXPECT_EQ(w.g.Col(), 1);
    EXPECT_EQ(w.g.Row(), 4);
    EXPECT_EQ(w.frozen()->currentIndex(), w.g.currentIndex());
    EXPECT_TRUE(w.frozen()->selectionModel()->isSelected(w.g.model()->index(4, 1)));
    EXPECT_EQ(w.g.horizontalScrollBar()->value(), scrolled);
    // A scrolling cell made current comes out from under the fixed columns.
    w.g.SetCurrent(3, 5);
    QCoreApplication::processEvents();
    EXPECT_GE(w.g.columnViewportPosition(3), 160);
    w.g.SetCurrent(9, 5);
    QCoreApplication::processEvents();
    EXPECT_LE(w.g.columnViewportPosition(9) + 80, w.g.viewport()->width());
}

TEST(StringGridFrozen, WidthsAndHiddenColumnsInStep) {
    WideGrid w;
    w.g.SetColWidths(1, 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.frozen()->columnWidth(1), 40);
    EXPECT_EQ(w.frozen()->width(), 120);
    w.g.SetColWidths(0, -1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.frozen()->isColumnHidden(0));
    EXPECT_EQ(w.frozen()->width(), 40);
    EXPECT_EQ(w.g.indexAt(QPoint(10, w.y(2))).column(), 1);
    for (int c = 2; c < 10; ++c) EXPECT_TRUE(w.frozen()->isColumnHidden(c)) << c;
    w.g.SetColCount(12);  // new columns scroll
    EXPECT_TRUE(w.frozen()->isColumnHidden(11));
    w.g.SetFixedCols(3);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.frozen()->isColumnHidden(2));
    EXPECT_EQ(w.frozen()->width(), 120);
    w.g.SetFixedCols(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.frozen()->isVisible());
    EXPECT_EQ(w.g.indexAt(QPoint(10, w.y(2))), w.g.model()->index(2, 1));
}

// Titles joined over two rows (the fixed-asset ledger's) are joined over the fixed columns too.
TEST(StringGridFrozen, JoinedTitlesOfTheFixedColumns) {
    WideGrid w(3, 2);
    w.g.setSpan(0, 1, 2, 1);
    w.g.setSpan(0, 2, 1, 3);  // reaches into the scrolling columns
    w.g.SetFixedCols(3);
    EXPECT_EQ(w.frozen()->rowSpan(0, 1), 2);
    EXPECT_EQ(w.frozen()->columnSpan(0, 2), 1);
    EXPECT_EQ(w.frozen()->rowSpan(0, 0), 1);
    w.g.clearSpans();
    w.g.SetFixedCols(3);
    EXPECT_EQ(w.frozen()->rowSpan(0, 1), 1);
}

TEST(StringGridSizing, DraggingABorderInAFixedRowSetsTheWidth) {
    WideGrid w;
    w.g.SetCurrent(5, 6);
    // A scrolling column, then a fixed one, whose view over the grid widens with it.
    w.Drag(QPoint(w.RightBorder(3), w.y(0)), 25);
    EXPECT_EQ(w.g.ColWidths(3), 105);
    w.Drag(QPoint(w.RightBorder(1) - 1, w.y(0)), -30);
    EXPECT_EQ(w.g.ColWidths(1), 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.frozen()->columnWidth(1), 50);
    EXPECT_EQ(w.frozen()->width(), 130);
    // Grabbing a border is no click on a cell.
    EXPECT_EQ(w.g.currentIndex(), w.g.model()->index(6, 5));
    // Borders in the rows below the fixed ones do not drag.
    w.Drag(QPoint(w.RightBorder(4), w.y(3)), 25);
    EXPECT_EQ(w.g.ColWidths(4), 80);
    // After scrolling sideways, a border is where it is drawn.
    w.ScrollSideways();
    w.Drag(QPoint(w.RightBorder(8), w.y(0)), -20);
    EXPECT_EQ(w.g.ColWidths(8), 60);
    w.g.SetColSizing(false);
    w.Drag(QPoint(w.RightBorder(7), w.y(0)), 20);
    EXPECT_EQ(w.g.ColWidths(7), 80);
}

TEST(StringGridSizing, WithoutFixedRowsEveryRowDrags) {
    WideGrid w(0, 0);
    w.Drag(QPoint(w.RightBorder(2), w.y(6)), 15);
    EXPECT_EQ(w.g.ColWidths(2), 95);
    // A narrowed column keeps a pixel, so that its border can be found again.
    w.Drag(QPoint(w.RightBorder(2), w.y(6)), -200);
    EXPECT_EQ(w.g.ColWidths(2), 1);
}

}  // namespace
