#pragma once
// Sorting the data rows of a string grid by one column; filling a grid from a dataset and keeping
// its scroll position.
#include <QStringList>
#include <functional>

namespace plat {
class Dataset;
class StringGrid;
}  // namespace plat

namespace lg {

// Sorts the rows below the fixed rows in ascending order of the cells of `col`, moving whole
// rows, and makes the first data row current. Kinds: 0 text without regard to case (the `lg`
// collation: ASCII letters without case, Chinese in GBK order, which is pinyin order for the
// common characters); 1 whole numbers; 2 plain decimal numbers (a text that is not one counts as
// 0, also one with thousands separators); any other kind keeps every key equal. Rows with equal
// keys keep their order.
void SortGridByColumn(plat::StringGrid* grid, int col, int kind);

// The header row of a grid: as many columns as titles, one fixed row and one fixed column, the
// titles centred, and at least one data row.
void SetGridHeader(plat::StringGrid* g, const QStringList& titles);

// Fills the data rows of a grid from the dataset's rows (from its first), one row per record;
// the grid keeps at least one (empty) data row. The grid is hidden while it fills.
void FillGridFromDataset(plat::StringGrid* g, plat::Dataset* ds,
                         const std::function<QStringList(const plat::Dataset&)>& rowTexts);
// The first data row shown at the top (1 while the header is in view), and its restoring.
int GridTopRow(const plat::StringGrid* g);
void SetGridTopRow(plat::StringGrid* g, int top);
// Column col, top row and current row restored where they do not exceed the last row.
void RestoreGridPosition(plat::StringGrid* g, int col, int top, int row);

}  // namespace lg
