#include "core/MyStringGrid.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScrollBar>
#include <random>
#include <type_traits>
#include <vector>

#include "core/MyNumbers.h"
#include "platform/db/Dataset.h"
#include "platform/forms/StringGrid.h"
#include "platform/text/Gbk.h"

namespace lg {

namespace {

// The keys read as numbers of type T (0 where a key is not one), compared; negative, 0 or positive.
template <class T>
int CompareNumbers(const QString& a, const QString& b) {
    auto read = [](const QString& s) {
        bool ok = false;
        T v;
        // Numbers in the usual notation only: "nan" or "inf" is no number and counts as 0.
        if constexpr (std::is_same_v<T, double>) ok = TryStrToFloat(s, v);
        else v = s.trimmed().toLongLong(&ok);
        return ok ? v : T(0);
    };
    const T x = read(a), y = read(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// Compares two keys of the sort column by kind; negative, 0 or positive.
int CompareKeys(const QString& a, const QString& b, int kind) {
    switch (kind) {
    case 0: return plat::LgCompare(a, b);
    case 1: return CompareNumbers<qlonglong>(a, b);
    case 2: return CompareNumbers<double>(a, b);
    default: return 0;
    }
}

// Quicksort of row numbers with a pivot drawn at random from the range, partitioned by moving a
// hole: the pivot leaves its place, which the first entry fills; from the right, entries not
// below the pivot are passed and the first smaller one moves into the hole; from the left,
// entries below it are passed and the first other one moves into the hole; until the ends meet.
void Sort(std::vector<int>& idx, int lo, int hi, const std::vector<QString>& keys, int kind, std::mt19937& rng) {
    while (lo < hi) {
        std::uniform_int_distribution<int> pick(lo, hi);
        const int p = pick(rng);
        const int pivot = idx[size_t(p)];
        idx[size_t(p)] = idx[size_t(lo)];
        int i = lo, j = hi;
        auto below = [&](int row) { return CompareKeys(keys[size_t(row)], keys[size_t(pivot)], kind) < 0; };
        while (i < j) {
            while (i < j && !below(idx[size_t(j)])) --j;
            if (i < j) idx[size_t(i++)] = idx[size_t(j)];
            while (i < j && below(idx[size_t(i)])) ++i;
            if (i < j) idx[size_t(j--)] = idx[size_t(i)];
        }
        idx[size_t(i)] = pivot;
        // The smaller side by recursion, the larger by the loop, so the depth stays small.
        if (i - lo < hi - i) {
            Sort(idx, lo, i - 1, keys, kind, rng);
            lo = i + 1;
        } else {
            Sort(idx, i + 1, hi, keys, kind, rng);
            hi = i - 1;
        }
    }
}

}  // namespace

void SortGridByColumn(plat::StringGrid* grid, int col, int kind) {
    if (!grid || col < 0 || col >= grid->ColCount()) return;
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const int first = grid->FixedRows(), rows = grid->RowCount(), cols = grid->ColCount();
    const int n = rows - first;
    if (n > 1) {
        // The scratch copy of the data rows, and their keys.
        std::vector<QStringList> scratch(static_cast<size_t>(n));
        std::vector<QString> keys(static_cast<size_t>(n));
        std::vector<int> idx(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r) {
            QStringList& line = scratch[size_t(r)];
            line.reserve(cols);
            for (int c = 0; c < cols; ++c) line << grid->Cells(c, first + r);
            keys[size_t(r)] = line[col];
            idx[size_t(r)] = r;
        }
        std::mt19937 rng(std::random_device{}());
        Sort(idx, 0, n - 1, keys, kind, rng);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < cols; ++c) grid->SetCells(c, first + r, scratch[size_t(idx[size_t(r)])][c]);
    }
    if (rows > first) grid->SetCurrent(grid->Col() >= 0 ? grid->Col() : grid->FixedCols(), first);
    if (gui) QGuiApplication::restoreOverrideCursor();
}

// ---- Filling from a dataset -------------------------------------------------------------------

void SetGridHeader(plat::StringGrid* g, const QStringList& titles) {
    g->SetColCount(titles.size());
    if (g->RowCount() < 2) g->SetRowCount(2);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    for (int c = 0; c < titles.size(); ++c) {
        g->SetCells(c, 0, titles[c]);
        g->item(0, c)->setTextAlignment(Qt::AlignCenter);
    }
}

void FillGridFromDataset(plat::StringGrid* g, plat::Dataset* ds,
                         const std::function<QStringList(const plat::Dataset&)>& rowTexts) {
    // Hidden while it fills; a grid hidden before stays hidden, one shown before comes back.
    const bool hidden = g->isHidden();
    g->hide();
    g->SetRowCount(2);
    for (int c = 0; c < g->ColCount(); ++c) g->SetCells(c, 1, QString());
    int row = 1;
    if (ds && ds->Active()) {
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const QStringList texts = rowTexts(*ds);
            if (row >= g->RowCount()) g->SetRowCount(row + 1);
            for (int c = 0; c < texts.size() && c < g->ColCount(); ++c) g->SetCells(c, row, texts[c]);
            ++row;
        }
    }
    if (!hidden) g->show();
}

int GridTopRow(const plat::StringGrid* g) { return qMax(1, g->verticalScrollBar()->value()); }

void SetGridTopRow(plat::StringGrid* g, int top) { g->verticalScrollBar()->setValue(top <= 1 ? 0 : top); }

void RestoreGridPosition(plat::StringGrid* g, int col, int top, int row) {
    const int last = g->RowCount() - 1;
    g->setCurrentCell(1, col);
    SetGridTopRow(g, 1);
    if (top <= last) SetGridTopRow(g, top);
    if (row <= last && row >= 1) g->setCurrentCell(row, col);
}

}  // namespace lg
