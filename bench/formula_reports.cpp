// The shipped balance sheet and income statement of the first accounting system generated for
// December over 1,000,000 voucher lines, against the floor: one hand-written GROUP BY over pzGL and
// yeGL that gives every leaf account's month figures, walked to the end. The report must stay
// within 3 times the floor. Also 10,000 lg calls once the caches are open, against 10,000
// in-memory lookups of the same rows. Prints the ratios and the peak memory after each side.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <cstdio>

#include "bench/FirstSystemBooks.h"
#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "period/formula/MyFmlReport.h"
#include "period/formula/MyFuns_Lg.h"
#include "platform/db/SqlFunctions.h"
#include "tests/core/TempInstall.h"

namespace {

constexpr int kLines = 1000000;
constexpr const char* kDb = "lg5.mdb";

long PeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

int WalkFloor() {
    lg::Query q;
    const QString sql =
        "SELECT kjdm, sum(nc), sum(jf), sum(df), sum(jfLJ), sum(dfLJ) FROM ("
        " SELECT kjdm, ncJE AS nc, 0 AS jf, 0 AS df, 0 AS jfLJ, 0 AS dfLJ FROM yeGL WHERE year = 2024"
        " UNION ALL SELECT kjdm, 0, CASE WHEN month = 12 THEN jfje ELSE 0 END, CASE WHEN month = 12 THEN dfje ELSE 0 "
        "END,"
        " jfje, dfje FROM pzGL WHERE year = 2024 AND month <= 12) GROUP BY kjdm";
    if (!lg::OpenQuery(q, kDb, sql)) std::abort();
    double sum = 0;
    int rows = 0;
    for (q->First(); !q->Eof(); q->Next(), ++rows) sum += q->AsFloat(2);
    benchmark::DoNotOptimize(sum);
    return rows;
}

lg::FmlRunInput Input() {
    lg::FmlRunInput in;
    in.dbName = kDb;
    in.dwmc = "某某公司";
    in.year = 2024;
    in.month = 12;
    in.beginYear = 2024;
    in.beginMonth = 1;
    return in;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    lgtest::TempInstall inst;
    QStringList leaves;
    if (!inst.NewAccountSet(kDb) || !lgbench::FillFirstSystem(inst.SysData() + kDb, kLines, false, leaves))
        return std::fprintf(stderr, "formula_reports: cannot make the account set\n"), 1;
    const QString def = inst.SysData() + "报表定义_帐套5.xlsx";
    if (!QFile::copy(QString(LG_GEN_DIR) + "/bbdy_zd1.xlsx", def))
        return std::fprintf(stderr, "formula_reports: no shipped template\n"), 1;

    double best[2] = {1e30, 1e30};
    long peak[2] = {0, 0};
    QElapsedTimer t;
    int formulaCells = 0, errorCells = 0;
    for (int run = 0; run < 3; ++run) {
        t.start();
        WalkFloor();
        best[0] = std::min(best[0], t.nsecsElapsed() / 1e9);
        peak[0] = PeakKb();
        t.start();
        QStringList memo;
        if (!lg::PrepareFormulaContext(Input(), true, memo).ok) std::abort();
        const lg::ReportRun r = lg::GenerateReports(def, lg::ReportDir + "报表_帐套5_202412.xlsx", memo);
        best[1] = std::min(best[1], t.nsecsElapsed() / 1e9);
        peak[1] = PeakKb();
        if (!r.saved) return std::fprintf(stderr, "formula_reports: %s\n", qPrintable(memo.join("\n"))), 1;
        formulaCells = r.formulaCells;
        errorCells = r.errorCells;
    }
    const double ratio = best[1] / best[0];
    std::printf(
        "balance sheet and income statement, December over %d lines, %d formula cells (%d failed): %.3f s, "
        "peak %ld kB; floor GROUP BY %.3f s, peak %ld kB; ratio %.2f (limit 3.00) %s\n",
        kLines, formulaCells, errorCells, best[1], peak[1], best[0], peak[0], ratio, ratio <= 3.0 ? "ok" : "TOO SLOW");

    // 10,000 lg calls on the open caches against 10,000 lookups of the same rows.
    QStringList memo;
    if (!lg::PrepareFormulaContext(Input(), true, memo).ok) std::abort();
    QHash<QString, double> closing;
    lg::Ready(lg::LgBalanceData);
    const int ye = lg::LgBalanceData.FieldIndex("YE");
    for (const lg::FigureRow& row : lg::LgBalanceData.rows) closing.insert(row.kjdm, row.values[ye]);
    double sums[2] = {0, 0};
    t.start();
    for (int i = 0; i < 10000; ++i) sums[0] += lg::LgValue(leaves[i % leaves.size()], "6", "0", "1.11", "1.11");
    const double tLg = t.nsecsElapsed() / 1e9;
    t.start();
    for (int i = 0; i < 10000; ++i) sums[1] += closing.value(leaves[i % leaves.size()]);
    const double tLookup = t.nsecsElapsed() / 1e9;
    benchmark::DoNotOptimize(sums);
    lg::CloseFormulaCaches();
    std::printf("10000 lg calls %.4f s; 10000 in-memory lookups %.4f s; ratio %.1f\n", tLg, tLookup,
                tLookup > 0 ? tLg / tLookup : 0.0);
    return ratio <= 3.0 ? 0 : 2;
}
