#include "core/MyStringGrid.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScrollBar>
#include <algorithm>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "core/MyNumbers.h"
#include "platform/db/Dataset.h"
#include "platform/forms/StringGrid.h"
#include "platform/text/Gbk.h"

namespace lg {

namespace {

// A key of the sort column read as a number of type T; 0 where the text is not one.
template <class T>
T NumberKey(const QString& s) {
    bool ok = false;
    T v;
    // Numbers in the usual notation only: "nan" or "inf" is no number and counts as 0.
    if constexpr (std::is_same_v<T, double>) ok = TryStrToFloat(s, v);
    else v = s.trimmed().toLongLong(&ok);
    return ok ? v : T(0);
}

// Orders the row numbers by their keys, rows of equal keys keeping their order. Each key is made
// once, before sorting, so a comparison is cheap.
template <class K>
void StableOrder(std::vector<int>& idx, const std::vector<QString>& texts, K (*key)(const QString&)) {
    std::vector<K> keys;
    keys.reserve(texts.size());
    for (const QString& t : texts) keys.push_back(key(t));
    std::stable_sort(idx.begin(), idx.end(), [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
}

std::string TextKey(const QString& s) {
    const QByteArray u = s.toUtf8();
    return plat::LgSortKey(u.constData(), static_cast<int>(u.size()));
}

// Sorts the row numbers by the kind of the column; any other kind keeps every key equal.
void Sort(std::vector<int>& idx, const std::vector<QString>& texts, int kind) {
    switch (kind) {
    case 0: StableOrder(idx, texts, &TextKey); break;
    case 1: StableOrder(idx, texts, &NumberKey<qlonglong>); break;
    case 2: StableOrder(idx, texts, &NumberKey<double>); break;
    default: break;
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
        Sort(idx, keys, kind);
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
