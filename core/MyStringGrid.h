#pragma once
// Sorting the data rows of a string grid by one column.
namespace plat {
class StringGrid;
}

namespace lg {

// Sorts the rows below the fixed rows in ascending order of the cells of `col`, moving whole
// rows, and makes the first data row current. Kinds: 0 text without regard to case (the `lg`
// collation: ASCII letters without case, Chinese in GBK order, which is pinyin order for the
// common characters); 1 whole numbers; 2 plain decimal numbers (a text that is not one counts as
// 0, also one with thousands separators); any other kind keeps every key equal. Rows with equal
// keys keep their order.
void SortGridByColumn(plat::StringGrid* grid, int col, int kind);

}  // namespace lg
