#include "platform/forms/StringGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace plat {
namespace {

class DrawDelegate : public QStyledItemDelegate {
public:
    explicit DrawDelegate(StringGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        QStyledItemDelegate::paint(p, opt, idx);
        if (m_grid->OnDrawCell) {
            p->save();
            m_grid->OnDrawCell(*p, idx.column(), idx.row(), opt.rect);
            p->restore();
        }
    }

private:
    StringGrid* m_grid;
};

}  // namespace

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    // Narrow columns (a few pixels, as the windows set them) keep their width.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->hide();
    setItemDelegate(new DrawDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { emit CellSelected(col, row); });
    connect(this, &QTableWidget::cellChanged, this, [this](int row, int col) { emit CellEdited(col, row); });
}

QString StringGrid::Cells(int col, int row) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void StringGrid::SetCells(int col, int row, const QString& text) {
    if (row < 0 || col < 0) return;
    if (row >= rowCount()) SetRowCount(row + 1);
    if (col >= columnCount()) SetColCount(col + 1);
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem(text);
        bool fixed = row < m_fixedRows || col < m_fixedCols;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!fixed && m_editable) f |= Qt::ItemIsEditable;
        it->setFlags(f);
        if (fixed) it->setBackground(palette().button());
        setItem(row, col, it);
    } else {
        it->setText(text);
    }
}

void StringGrid::SetColCount(int n) {
    setColumnCount(n);
    RefreshFixedLook();
}

void StringGrid::SetRowCount(int n) {
    setRowCount(n);
    RefreshFixedLook();
}

void StringGrid::SetFixedRows(int n) {
    m_fixedRows = n;
    RefreshFixedLook();
}

void StringGrid::SetFixedCols(int n) {
    m_fixedCols = n;
    RefreshFixedLook();
}

void StringGrid::SetColWidths(int col, int width) {
    if (width <= 0) {
        setColumnHidden(col, true);
    } else {
        setColumnHidden(col, false);
        setColumnWidth(col, width);
    }
}

int StringGrid::ColWidths(int col) const { return isColumnHidden(col) ? 0 : columnWidth(col); }

int StringGrid::ColContentWidth(int col) const {
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    int width = 0;
    for (int r = 0; r < rowCount(); ++r) {
        const QModelIndex idx = model()->index(r, col);
        width = qMax(width, itemDelegateForIndex(idx)->sizeHint(opt, idx).width());
    }
    return width + (showGrid() ? 1 : 0);
}

int StringGrid::FullWidth() const {
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (!verticalHeader()->isHidden()) width += verticalHeader()->sizeHint().width();
    for (int c = 0; c < columnCount(); ++c) width += ColWidths(c);
    return width;
}

void StringGrid::SetDefaultRowHeight(int h) { verticalHeader()->setDefaultSectionSize(h); }

void StringGrid::SetEditable(bool on) {
    m_editable = on;
    setEditTriggers(
        on ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed)
           : QAbstractItemView::NoEditTriggers);
    RefreshFixedLook();
}

void StringGrid::Clear() {
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (auto* it = item(r, c)) it->setText(QString());
}

void StringGrid::RefreshFixedLook() {
    const QSignalBlocker block(this);
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* it = item(r, c);
            if (!it) continue;
            bool fixed = r < m_fixedRows || c < m_fixedCols;
            Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (!fixed && m_editable) f |= Qt::ItemIsEditable;
            it->setFlags(f);
            it->setBackground(fixed ? palette().button() : palette().base());
        }
    }
}

}  // namespace plat
