// The universal summary's result grids: the flat grid with its totals row, the cross layout with
// a group of columns per value of the last item, the column choice and the cells' texts.
#include <QHash>
#include <QHeaderView>
#include <QProgressBar>
#include <QSet>
#include <algorithm>

#include "analysis/MyScTotal.h"
#include "core/MyNumbers.h"
#include "platform/db/Dataset.h"
#include "platform/forms/StringGrid.h"
#include "platform/text/Gbk.h"

namespace lg {

namespace {

const QString kTotal = QStringLiteral("合计");
// The captions of a value block's six columns, by offset.
const QString kBlockCaptions[6] = {QStringLiteral("借方数量"), QStringLiteral("借方单价"), QStringLiteral("借方金额"),
                                   QStringLiteral("贷方数量"), QStringLiteral("贷方单价"), QStringLiteral("贷方金额")};

// A figure as the grid keeps it: with thousands separators and its places, so that the export
// writes it as a number in that format; quantities keep their four places.
QString Number(double v, int places) { return FormatN(RoundTo(v, places), 0, places).trimmed(); }

// The places of a result field; -1 for a field that is no figure.
int PlacesOf(const QString& field) {
    // Quantities match by their whole name; amounts and prices match by ending, so 借方平均单价 gets its
    // places too. 记录条数 gives -1 and is copied as text, and so does an interval field such as
    // 借方金额区间, because it ends in 区间.
    if (field == QStringLiteral("借方数量") || field == QStringLiteral("贷方数量")) return kQuantityPlaces;
    if (field.endsWith(QStringLiteral("金额")) || field.endsWith(QStringLiteral("单价"))) return kAmountPlaces;
    return -1;
}

bool IsCodeField(const QString& f) { return f == QLatin1String("kjdm") || f == QLatin1String("kjdm_1j"); }

QString HeaderOf(const QString& field) { return IsCodeField(field) ? QStringLiteral("科目代码") : field; }

// The grid is reused for both layouts, so spans left by a cross header must go before a flat one
// is built. The row count given here only holds the header and one row; the builders set the final
// count once they know it.
void SetGridShape(plat::StringGrid* grid, int cols, int rows, int fixedRows) {
    grid->Clear();
    grid->clearSpans();
    grid->SetColCount(cols);
    grid->SetRowCount(rows);
    grid->SetFixedRows(fixedRows);
    grid->SetFixedCols(1);
    grid->SetDefaultRowHeight(30);
    grid->SetEditable(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

// The maximum is kept at 1 or more because Qt shows a range of 0 to 0 as a busy bar, and the value
// is capped because QProgressBar ignores one beyond its maximum.
void Step(QProgressBar* bar, int value, int maximum) {
    if (!bar) return;
    bar->setMaximum(std::max(maximum, 1));
    bar->setValue(std::min(value, bar->maximum()));
}

// Which of the six boxes a value column answers to, by its caption; -1 for none.
int ValueBox(const QString& caption) {
    // The flat grid says 平均单价 where the cross grid says 单价, so both captions lead to the same box.
    // The numbers are the positions in the shown[] array of ApplySummaryColumnChoice.
    static const QHash<QString, int> boxes = {{QStringLiteral("借方数量"), 0},     {QStringLiteral("借方单价"), 1},
                                              {QStringLiteral("借方平均单价"), 1}, {QStringLiteral("借方金额"), 2},
                                              {QStringLiteral("贷方数量"), 3},     {QStringLiteral("贷方单价"), 4},
                                              {QStringLiteral("贷方平均单价"), 4}, {QStringLiteral("贷方金额"), 5}};
    return boxes.value(caption, -1);
}

}  // namespace

// Runs through the whole dataset and leaves it at the end, so a caller in the middle of its own
// loop would lose its place.
SummaryTotals ComputeSummaryTotals(plat::Dataset& ds) {
    SummaryTotals t;
    ds.First();
    while (!ds.Eof()) {
        t.jfsl += ds.AsFloat("借方数量");
        t.jfje += ds.AsFloat("借方金额");
        t.dfsl += ds.AsFloat("贷方数量");
        t.dfje += ds.AsFloat("贷方金额");
        ds.Next();
    }
    t.jfsl = RoundTo(t.jfsl, kQuantityPlaces);
    t.dfsl = RoundTo(t.dfsl, kQuantityPlaces);
    t.jfje = RoundTo(t.jfje, kAmountPlaces);
    t.dfje = RoundTo(t.dfje, kAmountPlaces);
    // The price is taken from the rounded totals, so it agrees with the figures shown beside it.
    // Amounts 10.00 and 50.00 on quantities 2 and 3 give 60 / 5 = 12, not the mean of the two
    // groups' prices.
    t.jfdj = t.jfsl != 0 ? RoundTo(t.jfje / t.jfsl, 2) : 0;
    t.dfdj = t.dfsl != 0 ? RoundTo(t.dfje / t.dfsl, 2) : 0;
    return t;
}

void BuildFlatSummaryGrid(plat::StringGrid* grid, plat::Dataset& ds) {
    // The figures are taken to be the last seven fields, as SummaryResultFields orders them;
    // whatever stands before them is a key. Ten fields mean three keys and a grid of eleven
    // columns, with the row number in column 0.
    const int fields = ds.FieldCount(), keys = fields - int(kSummaryFigures.size());
    grid->setVisible(false);
    SetGridShape(grid, fields + 1, 2, 1);
    grid->SetCells(0, 0, QStringLiteral("行号"));
    grid->SetColWidths(0, 35);
    for (int f = 0; f < fields; ++f) {
        const QString h = HeaderOf(ds.FieldName(f));
        grid->SetCells(f + 1, 0, h);
        int w = 180;
        if (h == QStringLiteral("月") || h == QStringLiteral("日")) w = 25;
        else if (h == QStringLiteral("凭证号")) w = 40;
        else if (h == QStringLiteral("科目代码")) w = 90;
        else if (h == QStringLiteral("记录条数")) w = 55;
        else if (ValueBox(h) >= 0) w = 120;
        grid->SetColWidths(f + 1, w);
    }
    // One row for the header and one for the totals are added to the records. The totals row is
    // placed by the loop's own counter, so RecordCount() must agree with the records the loop
    // visits.
    grid->SetRowCount(ds.RecordCount() + 2);
    int r = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ++r;
        grid->SetCells(0, r, QString::number(r));
        for (int f = 0; f < fields; ++f) {
            // The position is tested before the name, so a key is never formatted as a figure,
            // whatever its field is called.
            const int places = f >= keys ? PlacesOf(ds.FieldName(f)) : -1;
            if (places >= 0) {
                const double v = ds.AsFloat(f);
                if (v != 0) grid->SetCells(f + 1, r, Number(v, places));
                continue;
            }
            const QString t = ds.AsString(f);
            if (t != QLatin1String("0") && t != QLatin1String("0.00")) grid->SetCells(f + 1, r, t);
        }
    }
    // The record loop has to be finished here, as this call moves the dataset; r still holds the
    // number of the last record's row.
    const SummaryTotals t = ComputeSummaryTotals(ds);
    const int last = r + 1;
    grid->SetCells(0, last, QString::number(last));
    grid->SetCells(1, last, kTotal);
    const QPair<const char*, double> sums[] = {{"借方数量", t.jfsl}, {"借方金额", t.jfje}, {"借方平均单价", t.jfdj},
                                               {"贷方数量", t.dfsl}, {"贷方金额", t.dfje}, {"贷方平均单价", t.dfdj}};
    // The count of lines is not among the sums, so its cell in the totals row stays empty. Unlike
    // in the record rows, a zero is written here.
    for (const auto& [name, v] : sums) {
        const int f = ds.FieldIndex(QString::fromUtf8(name));
        if (f >= 0) grid->SetCells(f + 1, last, Number(v, PlacesOf(ds.FieldName(f))));
    }
    grid->setVisible(true);
}

// The trimming and the substitute for an empty value must stay the same as in
// BuildPivotSummaryGrid, which looks each record's value up in this list. An unknown field gives
// an empty list, and SummaryLayoutOf then falls back to the flat layout.
QStringList CollectLastItemValues(plat::Dataset& ds, int lastItem, const QString& field) {
    QStringList values;
    QSet<QString> seen;
    const int f = ds.FieldIndex(field);
    if (f < 0) return values;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QString v = ds.AsString(f).trimmed();
        if (v.isEmpty()) v = kEmptyValue;
        if (!seen.contains(v)) {
            seen.insert(v);
            values << v;
        }
    }
    // As text, month 10 would come before month 2. The interval labels need no such care: they
    // begin with "1) " to "5) ", so text order is already their order.
    const bool numeric = lastItem == kItemMonth || lastItem == kItemDay || lastItem == kItemPzh;
    std::stable_sort(values.begin(), values.end(), [&](const QString& a, const QString& b) {
        if (numeric) {
            double x = 0, y = 0;
            const bool nx = TryStrToFloat(a, x), ny = TryStrToFloat(b, y);
            if (nx != ny) return !nx;  // the empty value first
            if (nx) return x < y;
        }
        return plat::LgCompare(a, b) < 0;
    });
    return values;
}

void BuildPivotSummaryGrid(plat::StringGrid* grid, plat::Dataset& ds, const SummaryLayout& layout,
                           const QStringList& values, const QString& lastField, QProgressBar* progress) {
    // With F = 3 and two values there are two key columns, the value blocks start at columns 3 and
    // 9, the totals block at 15, and the grid has 21 columns. The keys are read as the first F - 1
    // fields of the dataset, so the last item's fields must come after them.
    const int F = layout.fixedCols, keys = F - 1, blocks = int(values.size());
    const int totalsAt = F + 6 * blocks, cols = totalsAt + 6;
    const int records = ds.RecordCount();
    grid->setVisible(false);
    SetGridShape(grid, cols, 4, 3);
    grid->SetColWidths(0, 35);
    for (int c = 1; c < cols; ++c) grid->SetCells(c, 0, QString::number(c));
    for (int k = 0; k < keys; ++k) {
        grid->SetCells(k + 1, 1, HeaderOf(ds.FieldName(k)));
        grid->SetColWidths(k + 1, 100);
        // The key's caption stands over both lower header rows.
        grid->setSpan(1, k + 1, 2, 1);
    }
    const QString suffix = SummaryItemAt(layout.lastItem).suffix;
    // The pass with d equal to blocks writes the header of the totals block, which has the same
    // six captions and therefore follows the same column boxes.
    for (int d = 0; d <= blocks; ++d) {
        const QString title = d < blocks ? values[d] + suffix : kTotal;
        for (int o = 0; o < 6; ++o) {
            const int c = F + 6 * d + o;
            grid->SetCells(c, 1, title);
            grid->SetCells(c, 2, kBlockCaptions[o]);
            grid->SetColWidths(c, 120);
        }
    }

    // One data row per combination of the keys, in the order the statement brings them.
    QHash<QString, int> rowOf;
    // The hash only finds a row again and has no order of its own; this list keeps the order of
    // first appearance and the key texts to print.
    QList<QStringList> rowKeys;
    QHash<QString, int> blockOf;
    for (int d = 0; d < blocks; ++d) blockOf.insert(values[d], d);
    const int lastIndex = ds.FieldIndex(lastField);
    struct Cell {
        double jfsl = 0, jfje = 0, dfsl = 0, dfje = 0;
    };
    std::vector<std::vector<Cell>> sums;  // [row][block], the totals block last
    int done = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        Step(progress, ++done, records + 1);
        QStringList key;
        for (int k = 0; k < keys; ++k) key << ds.AsString(k);
        // The separator keeps keys apart that would read the same when run together, such as
        // "1","23" and "12","3".
        const QString joined = key.join(QChar(0x1f));
        auto it = rowOf.find(joined);
        if (it == rowOf.end()) {
            // The row is created before the record's value is looked up, so a combination gets its
            // row even if none of its records finds a block.
            it = rowOf.insert(joined, int(rowKeys.size()));
            rowKeys << key;
            sums.emplace_back(blocks + 1);
        }
        QString v = lastIndex >= 0 ? ds.AsString(lastIndex).trimmed() : QString();
        if (v.isEmpty()) v = kEmptyValue;
        const int d = blockOf.value(v, -1);
        // A record without a block is left out of the totals block as well, so that block stays
        // the sum of the blocks to its left.
        if (d < 0) continue;
        for (int b : {d, blocks}) {
            Cell& c = sums[*it][b];
            c.jfsl += ds.AsFloat("借方数量");
            c.jfje += ds.AsFloat("借方金额");
            c.dfsl += ds.AsFloat("贷方数量");
            c.dfje += ds.AsFloat("贷方金额");
        }
    }
    Step(progress, records + 1, records + 1);
    const int rows = int(rowKeys.size());
    grid->SetRowCount(3 + rows + 1);
    std::vector<Cell> totals(blocks + 1);
    auto put = [&](int row, int block, const Cell& c, bool zeros) {
        const int at = F + 6 * block;
        // Slots 1 and 4 are the prices. They stay 0 here and are worked out below from the rounded
        // quantity and amount; without a quantity the price cell stays empty even when zeros are
        // asked for.
        const double q[6] = {RoundTo(c.jfsl, kQuantityPlaces), 0, RoundTo(c.jfje, kAmountPlaces),
                             RoundTo(c.dfsl, kQuantityPlaces), 0, RoundTo(c.dfje, kAmountPlaces)};
        // Offsets 0 and 3 are quantities and 2 and 5 are amounts, so a remainder of 0 by 3 picks
        // the quantity places.
        for (int o : {0, 2, 3, 5})
            if (zeros || q[o] != 0) grid->SetCells(at + o, row, Number(q[o], o % 3 ? kAmountPlaces : kQuantityPlaces));
        // Prices of the row's own totals, never sums of prices.
        if (q[0] != 0 && q[2] / q[0] != 0) grid->SetCells(at + 1, row, Number(q[2] / q[0], kAmountPlaces));
        if (q[3] != 0 && q[5] / q[3] != 0) grid->SetCells(at + 4, row, Number(q[5] / q[3], kAmountPlaces));
    };
    for (int r = 0; r < rows; ++r) {
        Step(progress, r + 1, rows);
        const int row = 3 + r;
        for (int k = 0; k < keys; ++k) grid->SetCells(k + 1, row, rowKeys[r][k]);
        for (int b = 0; b <= blocks; ++b) {
            // Zeros are printed only in the totals block; in a value block an empty cell keeps the
            // wide grid readable.
            put(row, b, sums[r][b], b == blocks);
            // The column totals add the unrounded sums and are rounded once in put, so rounding
            // differences of the rows do not pile up.
            totals[b].jfsl += sums[r][b].jfsl;
            totals[b].jfje += sums[r][b].jfje;
            totals[b].dfsl += sums[r][b].dfsl;
            totals[b].dfje += sums[r][b].dfje;
        }
    }
    const int last = 3 + rows;
    // Without a key column, column 1 already belongs to a value block and the label would
    // overwrite a figure.
    if (keys >= 1) grid->SetCells(1, last, kTotal);
    for (int b = 0; b <= blocks; ++b) put(last, b, totals[b], true);
    // The numbering counts the header rows, so the first data row shows 3, whereas the flat grid
    // numbers its first record 1.
    for (int r = 1; r < grid->RowCount(); ++r) grid->SetCells(0, r, QString::number(r));
    Step(progress, cols, cols);
    grid->setVisible(true);
}

void ApplySummaryColumnChoice(plat::StringGrid* grid, const SummaryLayout& layout, bool lockLeft,
                              const std::array<bool, 6>& shown) {
    // The column count caps the fixed columns, since the grid may still be narrower than the
    // layout says.
    grid->SetFixedCols(lockLeft ? std::min(layout.fixedCols, grid->ColCount()) : 1);
    const int captionRow = layout.cross ? 2 : 0;
    if (grid->RowCount() <= captionRow) return;
    for (int c = 1; c < grid->ColCount(); ++c) {
        const int box = ValueBox(grid->Cells(c, captionRow));
        // Key columns have no box and keep their width. Each call sets every value column anew, so
        // ticking a box again brings its column back at 120.
        if (box >= 0) grid->SetColWidths(c, shown[box] ? 120 : -1);
    }
}

// Only the display changes, the cell keeps its text: a quantity stored as "1,234.5678" is shown
// with two places but still exported with four. The commas are removed first because Number writes
// them and they would stop the parse.
QString SummaryCellText(const plat::StringGrid* grid, const SummaryLayout& layout, int col, int row) {
    const QString text = grid->Cells(col, row).trimmed();
    double v = 0;
    if (text.isEmpty() || !TryStrToFloat(QString(text).remove(QLatin1Char(',')), v)) return text;
    // Position decides here, not content: an account code such as 1001 also parses as a number but
    // stands left of fixedCols and must stay as it is.
    if (layout.cross) return (row >= 3 && col >= layout.fixedCols) ? FormatN(v, 12, 2).trimmed() : text;
    if (row < 1) return text;
    const QString h = grid->Cells(col, 0);
    if (h == QStringLiteral("借方数量") || h == QStringLiteral("贷方数量")) return FormatN(v, 8, 2).trimmed();
    if (h == QStringLiteral("借方金额") || h == QStringLiteral("贷方金额")) return FormatN(v, 15, 2).trimmed();
    if (h == QStringLiteral("借方平均单价") || h == QStringLiteral("贷方平均单价")) return FormatN(v, 14, 2).trimmed();
    return text;
}

}  // namespace lg
