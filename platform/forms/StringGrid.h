#pragma once
// The string-grid protocol of the windows: cells addressed (column, row), fixed rows and columns
// that look like headers, column widths where 0 or -1 hides the column, and a cell-drawing hook.
// The fixed columns stay in view while the others scroll sideways (a second view over the same
// model and selection, laid over the first), and the operator widens or narrows a column by
// dragging its right border in a fixed row.
#include <QTableWidget>
#include <functional>

class QPainter;
class QTableView;

namespace plat {

class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);

    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);

    int ColCount() const { return columnCount(); }
    int RowCount() const { return rowCount(); }
    void SetColCount(int n);
    void SetRowCount(int n);

    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    void SetFixedRows(int n);
    void SetFixedCols(int n);

    // 0 or -1 hides the column; another value shows it that wide.
    void SetColWidths(int col, int width);
    int ColWidths(int col) const;
    // The width that shows every cell of the column whole as the grid draws it: the widest text
    // with the style's margins, and the grid line.
    int ColContentWidth(int col) const;
    // Widens each shown column of the list to its content, never below the width stated there.
    void FitColWidths(const QList<int>& statedWidths);
    // The width that shows every shown column whole: the columns, the frame and room for the
    // vertical scroll bar.
    int FullWidth() const;
    void SetDefaultRowHeight(int h);

    // Current cell.
    int Row() const { return currentRow(); }
    int Col() const { return currentColumn(); }
    void SetCurrent(int col, int row) { setCurrentCell(row, col); }

    // Editing on or off for the whole grid (the fixed cells never edit).
    void SetEditable(bool on);

    // Empties every cell, keeping the sizes.
    void Clear();

    // On (the default), dragging a column's right border in a fixed row (in any row when the grid
    // has none) sets the column's width.
    void SetColSizing(bool on) { m_colSizing = on; }
    // The view that shows the fixed columns over the scrolling ones; hidden without fixed columns.
    QTableView* FrozenView() const { return m_frozen; }
    // A cell under the fixed columns is the fixed cell drawn there, not the scrolled one beneath.
    QModelIndex indexAt(const QPoint& pos) const override;
    // The column at x in the viewport, as drawn: under the fixed columns, the fixed one.
    int columnAt(int x) const;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // Called after the default drawing of a cell; draw over it with the painter.
    std::function<void(QPainter&, int col, int row, const QRect& rect)> OnDrawCell;

signals:
    void CellSelected(int col, int row);
    void CellEdited(int col, int row);

protected:
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void updateGeometries() override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void RefreshFixedLook();
    // Widths, hidden columns, placement and look of the frozen view, from this grid.
    void SyncFrozen();
    void SyncFrozenRow(int row, int size);
    int FrozenWidth() const;
    // The column whose right border lies under x (viewport coordinates) in a row where borders
    // drag, or -1.
    int SizingColumnAt(const QPoint& pos) const;
    QTableView* m_frozen = nullptr;
    bool m_colSizing = true;
    int m_sizingCol = -1;
    int m_sizingFrom = 0;
    int m_sizingWidth = 0;
    bool m_sizingCursor = false;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    bool m_editable = false;
};

}  // namespace plat
