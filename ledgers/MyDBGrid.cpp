/*
 * Shows the records of a bound dataset in a read-only table view whose cells are formatted on
 * demand instead of being copied. The view asks the model, the model asks the grid for the text,
 * and the grid has the model move the dataset to the wanted row before it reads a field. The
 * dataset's current record is therefore shared state: painting moves it, and code that needs the
 * selected record calls ToCurrentRecord first. Changes of columns or dataset reset the model first
 * and then set the widths, which are measured from the records themselves.
 */
#include "ledgers/MyDBGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QSet>
#include <QStyle>

#include "core/MyNumbers.h"
#include "platform/db/Dataset.h"

namespace lg {
namespace {

// Used both for drawing a cell and for measuring its column, so the measured text is the drawn
// one.
QString NumberText(DBGrid::Form form, double v) {
    return form == DBGrid::Form::Amount ? Format12_2n(v).trimmed() : FormatN(v, 14, 4).trimmed();
}

}  // namespace

// The rows of the bound dataset as the view asks for them, each read by moving the dataset to it.
class DBGridModel : public QAbstractTableModel {
public:
    explicit DBGridModel(DBGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_grid->RecordCount(); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_grid->m_columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const DBGrid::Column& c = m_grid->m_columns[size_t(index.column())];
        switch (role) {
        case Qt::DisplayRole: return m_grid->DisplayText(index.column(), index.row());
        case Qt::TextAlignmentRole: return QVariant::fromValue(c.align);
        // RowColor gets the dataset and no row number, so At must move to the row before the call.
        // An invalid colour leaves the view's own background.
        case Qt::BackgroundRole: {
            if (!m_grid->RowColor || !At(index.row())) return {};
            const QColor colour = m_grid->RowColor(*m_grid->m_ds);
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        // With RowColor set, the text is black in every row, including those it gives no colour.
        case Qt::ForegroundRole: return m_grid->RowColor ? QVariant(QColor(Qt::black)) : QVariant();
        default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || section < 0 || section >= int(m_grid->m_columns.size())) return {};
        if (role == Qt::DisplayRole) return m_grid->m_columns[size_t(section)].title;
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    // View rows count from 0 and records from 1, so row 0 is RecNo 1. On false the dataset has not
    // been moved; on true it stays on the row, and a row already current costs no move.
    bool At(int row) const {
        plat::Dataset* ds = m_grid->m_ds;
        if (!ds || !ds->Active() || row < 0 || row >= ds->RecordCount()) return false;
        if (ds->RecNo() != row + 1) ds->SetRecNo(row + 1);
        return true;
    }
    // No rows are cached here, so the bare reset is enough to make the view ask for everything
    // again. It also drops the current cell, so ToCurrentRecord returns false until a cell is
    // chosen again.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    void TitlesChanged(int first, int last) { emit headerDataChanged(Qt::Horizontal, first, last); }

private:
    DBGrid* m_grid;
};

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), m_model(new DBGridModel(this)) {
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    verticalHeader()->hide();
    // Without this the header would widen narrow columns to the style's minimum section size.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) { emit TitleClicked(col); });
}

void DBGrid::SetColumns(const std::vector<Column>& columns) {
    m_columns = columns;
    // Sized before ApplyWidths, which indexes it by column; columns hidden earlier by
    // SetColumnShown come back.
    m_shown.assign(columns.size(), true);
    m_model->Reset();
    ApplyWidths();
}

void DBGrid::SetColumnTitle(int col, const QString& title) {
    if (col < 0 || col >= int(m_columns.size()) || m_columns[size_t(col)].title == title) return;
    m_columns[size_t(col)].title = title;
    // Only the header is told, so selection and scroll position survive, which a reset would lose.
    m_model->TitlesChanged(col, col);
}

void DBGrid::SetColumnShown(int col, bool shown) {
    if (col < 0 || col >= int(m_columns.size())) return;
    m_shown[size_t(col)] = shown;
    ApplyWidths();
}

// Asks the view and not m_shown, so a column whose width is 0 or less counts as not shown too.
bool DBGrid::ColumnShown(int col) const { return col >= 0 && col < int(m_columns.size()) && !isColumnHidden(col); }

// Null is allowed: RecordCount then gives 0 and the grid is empty.
void DBGrid::SetDataset(plat::Dataset* ds) {
    m_ds = ds;
    Refresh();
}

void DBGrid::Refresh() {
    m_model->Reset();
    ApplyWidths();
}

int DBGrid::RecordCount() const { return m_ds && m_ds->Active() ? m_ds->RecordCount() : 0; }

QString DBGrid::DisplayText(int col, int row) const {
    if (col < 0 || col >= int(m_columns.size()) || !m_model->At(row)) return {};
    const Column& c = m_columns[size_t(col)];
    if (c.field.isEmpty() || !m_ds->HasField(c.field)) return {};
    if (c.form == Form::Text) return m_ds->AsString(c.field);
    // A null number shows as a blank cell, not as a zero.
    return m_ds->IsNull(c.field) ? QString() : NumberText(c.form, m_ds->AsFloat(c.field));
}

// Without a current cell the row passed is -1, which At refuses.
bool DBGrid::ToCurrentRecord() const { return m_model->At(currentIndex().isValid() ? currentIndex().row() : -1); }

// Hidden columns are handed over as well, flagged as not visible.
DbGridView DBGrid::View() const {
    DbGridView v;
    v.dataset = m_ds;
    for (size_t i = 0; i < m_columns.size(); ++i)
        v.columns.push_back({m_columns[i].title, m_columns[i].field, !isColumnHidden(int(i))});
    return v;
}

void DBGrid::ApplyWidths() {
    const std::vector<int> content = ContentWidths();
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const int w = m_columns[i].width;
        const bool hidden = w <= 0 || !m_shown[i];
        setColumnHidden(int(i), hidden);
        // The set width is a minimum: with 80 set, content of 95 gives 95 and content of 60 leaves
        // 80.
        if (!hidden) setColumnWidth(int(i), qMax(w, content[i]));
    }
}

// One pass over all records serves all fitted columns. Columns that are not fitted keep 0, so
// ApplyWidths falls back on their set width.
std::vector<int> DBGrid::ContentWidths() const {
    std::vector<int> widths(m_columns.size(), 0);
    if (!m_ds || !m_ds->Active() || m_ds->RecordCount() == 0) return widths;
    struct Fit {
        size_t col = 0;
        int field = -1;
        Form form = Form::Text;
        bool any = false;
        double low = 0, high = 0;
        qsizetype longest = 0;
        QSet<QString> measured;
        int width = 0;
    };
    std::vector<Fit> fits;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        // Hidden columns and unknown fields are left out, and with no column left the records are
        // not read at all.
        const int field = c.fit && c.width > 0 && m_shown[i] ? m_ds->FieldIndex(c.field) : -1;
        if (field < 0) continue;
        Fit f;
        f.col = i;
        f.field = field;
        f.form = c.form;
        fits.push_back(std::move(f));
    }
    if (fits.empty()) return widths;
    const QFontMetrics fm(font());
    // The scan moves the dataset, so its position is remembered here and restored after the loop.
    const int keep = m_ds->RecNo();
    for (m_ds->First(); !m_ds->Eof(); m_ds->Next()) {
        for (Fit& f : fits) {
            if (f.form != Form::Text) {
                if (m_ds->IsNull(f.field)) continue;
                const double v = m_ds->AsFloat(f.field);
                // Numbers are not measured one by one: -1500, 20 and 300 leave low -1500 and high
                // 300, and just these two are formatted after the loop.
                f.low = f.any ? qMin(f.low, v) : v;
                f.high = f.any ? qMax(f.high, v) : v;
                f.any = true;
                continue;
            }
            // A text of half the longest length's characters may still be as wide (Chinese
            // against digits); a shorter one cannot be.
            const QString t = m_ds->AsString(f.field);
            // With a longest text of 10 characters, one of 4 is skipped (8 < 10) and one of 5 is
            // measured.
            if (2 * t.size() < f.longest) continue;
            f.longest = qMax(f.longest, t.size());
            // Repeated texts are measured once, as measuring costs more than the lookup.
            if (f.measured.contains(t)) continue;
            f.measured.insert(t);
            f.width = qMax(f.width, fm.horizontalAdvance(t));
        }
    }
    if (keep > 0) m_ds->SetRecNo(keep);
    // The item's margins on both sides and the grid line, as the cells are drawn.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    for (const Fit& f : fits) {
        int w = f.width;
        // Stays false for text columns, which keep the width found in the loop, and for number
        // columns holding only nulls, which get the margins alone.
        if (f.any)
            w = qMax(fm.horizontalAdvance(NumberText(f.form, f.low)), fm.horizontalAdvance(NumberText(f.form, f.high)));
        widths[f.col] = w + margins;
    }
    return widths;
}

}  // namespace lg
