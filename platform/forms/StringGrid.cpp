#include "platform/forms/StringGrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace plat {
namespace {

class DrawDelegate : public QStyledItemDelegate {
public:
    DrawDelegate(StringGrid* grid, QObject* parent) : QStyledItemDelegate(parent), m_grid(grid) {}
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

// The fixed columns drawn over the grid. It never takes the mouse or the focus: the grid beneath
// handles every event and maps a position over these columns to the cell drawn here.
class FrozenColumnsView : public QTableView {
public:
    explicit FrozenColumnsView(StringGrid* grid) : QTableView(grid), m_grid(grid) {}

protected:
    void updateGeometries() override {
        QTableView::updateGeometries();
        verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
    }
    // Selected cells look as in the grid, which has the focus, not this view.
    void initViewItemOption(QStyleOptionViewItem* option) const override {
        QTableView::initViewItemOption(option);
        if (m_grid->hasFocus()) option->state |= QStyle::State_Active;
    }

private:
    StringGrid* m_grid;
};

// How near a column border (in pixels, either side) the pointer takes it.
constexpr int kBorderGrip = 3;

}  // namespace

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    // Narrow columns (a few pixels, as the windows set them) keep their width.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->hide();
    setItemDelegate(new DrawDelegate(this, this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Pixel steps sideways, so that no column hides whole under the fixed ones.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->setMouseTracking(true);

    m_frozen = new FrozenColumnsView(this);
    m_frozen->setObjectName("frozenColumns");
    m_frozen->setModel(model());
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->setItemDelegate(new DrawDelegate(this, m_frozen));
    m_frozen->horizontalHeader()->hide();
    m_frozen->horizontalHeader()->setMinimumSectionSize(0);
    m_frozen->verticalHeader()->hide();
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setAutoScroll(false);
    viewport()->stackUnder(m_frozen);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int) {
        if (col < m_fixedCols) SyncFrozen();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { SyncFrozenRow(row, size); });
    connect(model(), &QAbstractItemModel::columnsInserted, this, [this] { SyncFrozen(); });
    connect(model(), &QAbstractItemModel::columnsRemoved, this, [this] { SyncFrozen(); });
    SyncFrozen();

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
    SyncFrozen();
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

void StringGrid::FitColWidths(const QList<int>& statedWidths) {
    for (int c = 0; c < columnCount() && c < statedWidths.size(); ++c)
        if (ColWidths(c) > 0) SetColWidths(c, qMax(statedWidths[c], ColContentWidth(c)));
}

int StringGrid::FullWidth() const {
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (!verticalHeader()->isHidden()) width += verticalHeader()->sizeHint().width();
    for (int c = 0; c < columnCount(); ++c) width += ColWidths(c);
    return width;
}

void StringGrid::SetDefaultRowHeight(int h) {
    verticalHeader()->setDefaultSectionSize(h);
    m_frozen->verticalHeader()->setDefaultSectionSize(h);
}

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

int StringGrid::FrozenWidth() const {
    int width = 0;
    for (int c = 0; c < m_fixedCols && c < columnCount(); ++c) width += ColWidths(c);
    return width;
}

void StringGrid::SyncFrozen() {
    if (!m_frozen) return;
    for (int c = 0; c < columnCount(); ++c) {
        const bool shown = c < m_fixedCols && !isColumnHidden(c);
        m_frozen->setColumnHidden(c, !shown);
        if (shown) m_frozen->setColumnWidth(c, columnWidth(c));
    }
    m_frozen->setShowGrid(showGrid());
    m_frozen->setGridStyle(gridStyle());
    m_frozen->setWordWrap(wordWrap());
    m_frozen->setTextElideMode(textElideMode());
    m_frozen->setSelectionBehavior(selectionBehavior());
    m_frozen->setAlternatingRowColors(alternatingRowColors());
    m_frozen->setIconSize(iconSize());
    m_frozen->setVerticalScrollMode(verticalScrollMode());
    m_frozen->verticalHeader()->setMinimumSectionSize(verticalHeader()->minimumSectionSize());
    // Setting the default size again would reset every row the grid sized otherwise.
    if (m_frozen->verticalHeader()->defaultSectionSize() != verticalHeader()->defaultSectionSize())
        m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    // The titles' joined cells among the fixed columns (a span is copied from its top-left cell).
    for (int r = 0; r < m_fixedRows && r < rowCount(); ++r)
        for (int c = 0; c < m_fixedCols && c < columnCount(); ++c) {
            const QRect cell = visualRect(model()->index(r, c));
            if (cell.top() != rowViewportPosition(r) || cell.left() != columnViewportPosition(c)) continue;
            const int rows = rowSpan(r, c), cols = qMin(columnSpan(r, c), m_fixedCols - c);
            if (m_frozen->rowSpan(r, c) != rows || m_frozen->columnSpan(r, c) != cols)
                m_frozen->setSpan(r, c, rows, cols);
        }
    const int width = FrozenWidth();
    m_frozen->setVisible(width > 0);
    const QRect vp = viewport()->geometry();
    m_frozen->setGeometry(vp.x(), vp.y(), qMin(width, vp.width()), vp.height());
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void StringGrid::SyncFrozenRow(int row, int size) {
    if (!m_frozen) return;
    // A row being hidden is sized 0 before the grid counts it hidden.
    const bool hidden = isRowHidden(row) || size == 0;
    m_frozen->setRowHidden(row, hidden);
    if (!hidden) m_frozen->setRowHeight(row, rowHeight(row));
}

QModelIndex StringGrid::indexAt(const QPoint& pos) const {
    if (m_frozen && !m_frozen->isHidden() && pos.x() >= 0 && pos.x() < m_frozen->width()) return m_frozen->indexAt(pos);
    return QTableWidget::indexAt(pos);
}

int StringGrid::columnAt(int x) const {
    if (m_frozen && !m_frozen->isHidden() && x >= 0 && x < m_frozen->width()) return m_frozen->columnAt(x);
    return QTableWidget::columnAt(x);
}

void StringGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const int frozen = FrozenWidth();
    if (!index.isValid() || frozen <= 0) {
        QTableWidget::scrollTo(index, hint);
        return;
    }
    QScrollBar* bar = horizontalScrollBar();
    const int before = bar->value();
    QTableWidget::scrollTo(index, hint);
    if (index.column() < m_fixedCols) {
        // A fixed cell is always in view sideways; only the rows scroll.
        bar->setValue(before);
        return;
    }
    const int left = columnViewportPosition(index.column());
    if (left < frozen) bar->setValue(bar->value() - (frozen - left));
}

int StringGrid::SizingColumnAt(const QPoint& pos) const {
    if (!m_colSizing) return -1;
    const int row = rowAt(pos.y());
    if (row < 0 || (m_fixedRows > 0 && row >= m_fixedRows)) return -1;
    const bool frozenShown = m_frozen && !m_frozen->isHidden();
    const int frozenWidth = frozenShown ? m_frozen->width() : 0;
    int best = -1;
    int bestDistance = kBorderGrip + 1;
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c)) continue;
        const bool fixed = frozenShown && c < m_fixedCols;
        const int right = (fixed ? m_frozen->columnViewportPosition(c) : columnViewportPosition(c)) + columnWidth(c);
        if (!fixed && right < frozenWidth) continue;  // scrolled away beneath the fixed columns
        const int distance = qAbs(pos.x() - right);
        if (distance <= bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

bool StringGrid::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) break;
        const QPoint pos = e->position().toPoint();
        const int col = SizingColumnAt(pos);
        if (col < 0) break;
        m_sizingCol = col;
        m_sizingFrom = pos.x();
        m_sizingWidth = columnWidth(col);
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint pos = e->position().toPoint();
        if (m_sizingCol >= 0) {
            setColumnWidth(m_sizingCol, qMax(1, m_sizingWidth + pos.x() - m_sizingFrom));
            return true;
        }
        if (e->buttons() == Qt::NoButton) {
            const bool onBorder = SizingColumnAt(pos) >= 0;
            if (onBorder && !m_sizingCursor) viewport()->setCursor(Qt::SplitHCursor);
            if (!onBorder && m_sizingCursor) viewport()->unsetCursor();
            m_sizingCursor = onBorder;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_sizingCol >= 0) {
            m_sizingCol = -1;
            return true;
        }
        break;
    case QEvent::Leave:
        if (m_sizingCursor && m_sizingCol < 0) {
            viewport()->unsetCursor();
            m_sizingCursor = false;
        }
        break;
    default: break;
    }
    return QTableWidget::viewportEvent(event);
}

void StringGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    SyncFrozen();
}

void StringGrid::showEvent(QShowEvent* event) {
    QTableWidget::showEvent(event);
    SyncFrozen();
}

void StringGrid::updateGeometries() {
    QTableWidget::updateGeometries();
    SyncFrozen();
}

void StringGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    m_frozen->viewport()->update();
}

void StringGrid::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    m_frozen->viewport()->update();
}

}  // namespace plat
