#pragma once
// A data grid: a read-only table view over the rows of an open dataset, one column per field,
// that reads only the rows it draws, so that a result of a hundred thousand voucher lines shows
// at once. Columns have a title, a width (0 hides), an alignment and a display form; rows take
// the background their callback gives; a click on a title is a signal of its own.
#include <QColor>
#include <QString>
#include <QTableView>
#include <functional>
#include <vector>

#include "core/MyToXls.h"

namespace plat {
class Dataset;
}

namespace lg {

class DBGridModel;

class DBGrid : public QTableView {
    Q_OBJECT
public:
    // How a field's value is shown: as the database gives it, as an amount ("%12.2n") or as a
    // quantity, price or rate ("%14.4n").
    enum class Form { Text, Amount, Quantity };
    struct Column {
        QString field;
        QString title;
        int width = 0;  // 0 hides the column
        Form form = Form::Text;
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        bool fit = false;  // widened to the widest text of the bound rows, never below width
    };

    explicit DBGrid(QWidget* parent = nullptr);

    // Replaces the columns (the dataset stays bound).
    void SetColumns(const std::vector<Column>& columns);
    const std::vector<Column>& Columns() const { return m_columns; }
    void SetColumnTitle(int col, const QString& title);
    void SetColumnShown(int col, bool shown);
    bool ColumnShown(int col) const;

    // Binds the dataset (nullptr unbinds); the grid shows its rows in the dataset's order and
    // filter, and follows a new sort after Refresh.
    void SetDataset(plat::Dataset* ds);
    plat::Dataset* Dataset() const { return m_ds; }
    // Shows the dataset's rows anew (after its sort or filter changed).
    void Refresh();
    int RecordCount() const;

    // The text a cell shows; row counts from 0 over the records.
    QString DisplayText(int col, int row) const;
    // Moves the dataset to the grid's current row; false when there is none.
    bool ToCurrentRecord() const;

    // The background of a row, asked with the dataset on that row; an invalid colour keeps the
    // grid's own.
    std::function<QColor(const plat::Dataset&)> RowColor;

    // The columns as an export sees them: titles, fields and which are shown.
    DbGridView View() const;

signals:
    void TitleClicked(int col);

private:
    friend class DBGridModel;
    void ApplyWidths();
    // For each column that fits its content: the width that shows its widest text whole over
    // every row of the dataset (0 for the others). Amounts and quantities are measured at their
    // extremes, texts only when long enough to matter, so that a large result costs one pass.
    std::vector<int> ContentWidths() const;

    std::vector<Column> m_columns;
    std::vector<bool> m_shown;  // what SetColumnShown left
    plat::Dataset* m_ds = nullptr;
    DBGridModel* m_model;
};

}  // namespace lg
