// Sorting a string grid by one column: 20,000 rows whose sort column holds one value for every
// row, against the same rows with a different value each, in one run. With a sort whose cost
// does not depend on the keys, equal keys cost no more than distinct ones; the ratio must stay
// within 2 (a sort that is quadratic on equal keys gives several hundred). Each side runs
// several times, alternating, and the fastest run counts. Prints the ratio.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "core/MyStringGrid.h"
#include "platform/forms/StringGrid.h"

namespace {

constexpr int kRows = 20000;

// Seconds for one sort of a grid filled with key(i) in column 1 of row i.
template <class Key>
double SortOnce(int kind, Key key) {
    plat::StringGrid g;
    g.SetColCount(3);
    g.SetRowCount(kRows + 1);
    g.SetFixedRows(1);
    for (int i = 0; i < kRows; ++i) {
        g.SetCells(0, i + 1, QString::number(i));
        g.SetCells(1, i + 1, key(i));
        g.SetCells(2, i + 1, QStringLiteral("摘要 %1").arg(i));
    }
    QElapsedTimer t;
    t.start();
    lg::SortGridByColumn(&g, 1, kind);
    return t.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    struct Side {
        const char* name;
        int kind;
        double best[2] = {1e30, 1e30};  // equal keys, distinct keys
    } sides[] = {{"text", 0}, {"whole numbers", 1}};
    for (Side& s : sides) {
        for (int run = 0; run < 3; ++run) {
            s.best[0] = std::min(s.best[0], SortOnce(s.kind, [](int) { return QStringLiteral("1002"); }));
            s.best[1] =
                std::min(s.best[1], SortOnce(s.kind, [](int i) { return QString::number((i * 7919) % kRows); }));
        }
    }
    bool ok = true;
    for (const Side& s : sides) {
        const double ratio = s.best[0] / s.best[1];
        ok = ok && ratio <= 2.0;
        std::printf("grid sort, %s, %d rows: equal keys %.4f s; distinct keys %.4f s; ratio %.2f (limit 2.00) %s\n",
                    s.name, kRows, s.best[0], s.best[1], ratio, ratio <= 2.0 ? "ok" : "TOO SLOW");
    }
    benchmark::DoNotOptimize(ok);
    return ok ? 0 : 2;
}
