#pragma once
// The string-grid protocol of the windows: cells addressed (column, row), fixed rows and columns
// that look like headers, column widths where 0 or -1 hides the column, and a cell-drawing hook.
#include <QTableWidget>
#include <functional>

class QPainter;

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

    // Called after the default drawing of a cell; draw over it with the painter.
    std::function<void(QPainter&, int col, int row, const QRect& rect)> OnDrawCell;

signals:
    void CellSelected(int col, int row);
    void CellEdited(int col, int row);

private:
    void RefreshFixedLook();
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    bool m_editable = false;
};

}  // namespace plat
