// The universal summary by account and month for a year, on an account set of 1,000,000 voucher
// lines: "确定" in the window (the checks, the grouped statement through the dataset, the flat
// grid with its totals row and the column choice) against one GROUP BY kjdm, month over pzGL
// stepped through sqlite3, reading every column of every row. Within 3 times. Each side runs
// several times, alternating, and the fastest run counts (CPU time of this thread). Prints the
// ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <cstdio>

#include "analysis/MyScTotal.h"
#include "bench/BenchSet.h"
#include "bench/CpuTime.h"
#include "core/MyDBUtils.h"
#include "platform/db/SqlFunctions.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/core/TempInstall.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kLinesPerVoucher = 4;

const char* kBare =
    "SELECT kjdm, month, count(*), sum(jfsl), sum(jfje), sum(dfsl), sum(dfje) FROM pzGL WHERE year = 2024 "
    "GROUP BY kjdm, month";

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    lgtest::TempInstall inst;
    const QString file = lgbench::MakeBenchSet(inst, kRows, kLinesPerVoucher);
    if (file.isEmpty()) {
        std::fprintf(stderr, "summary_total: cannot make the test file\n");
        return 1;
    }
    plat::seam::Script answers;
    answers.AllowAny(plat::seam::Kind::Message);

    lg::TfrmScTotal w;
    w.show();
    w.cmbZT->setCurrentIndex(0);
    w.cmbZTSelect();
    w.edtY->setText("2024");
    w.edtM1->setText("1");
    w.edtM2->setText("12");
    w.chkItem5_1j->setChecked(false);
    w.chkItem[lg::kItemAccount - 1]->click();
    w.chkItem[lg::kItemMonth - 1]->click();
    int shown = 0;
    auto window = [&] {
        w.btnConfirmClick();
        shown = w.StringGrid1->RowCount() - 2;  // less the header and the totals row
        benchmark::DoNotOptimize(shown);
    };

    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    plat::db::RegisterSqlFunctions(db);
    int bareRows = 0;
    auto bare = [&] {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, kBare, -1, &st, nullptr) != SQLITE_OK) std::abort();
        double sum = 0;
        bareRows = lgbench::StepReadingEveryColumn(st, sum);
        benchmark::DoNotOptimize(sum);
        sqlite3_finalize(st);
    };
    const auto [tWindow, tBare] = lgbench::BestOf(5, lgbench::Seconds, window, bare);
    sqlite3_close(db);
    if (shown == 0 || shown != bareRows) {
        std::fprintf(stderr, "summary_total: the window showed %d groups, the bare SQL %d\n", shown, bareRows);
        return 1;
    }
    const double ratio = tWindow / tBare;
    std::printf(
        "universal summary by account and month (%d groups of %d lines): window %.1f ms, bare GROUP BY %.1f ms, "
        "ratio %.2f (limit 3.00) %s\n",
        shown, kRows, tWindow * 1e3, tBare * 1e3, ratio, ratio <= 3.0 ? "ok" : "TOO SLOW");
    return ratio <= 3.0 ? 0 : 2;
}
