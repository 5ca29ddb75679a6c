// The voucher list of one month against the bare SQL of its saved query, on an account set of
// 1,000,000 voucher lines (about 83,000 of them in the month): "查询" in the window (the condition,
// the list query over A4 through the dataset, the totals, the grid bound and its first screen
// drawn as text) against stepping A4's own text with the month added through sqlite3, reading
// every column of every row. Within 2 times. Each side runs several times, alternating, and the
// fastest run counts (CPU time of this thread). Prints the ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <cstdio>

#include "bench/BenchSet.h"
#include "bench/CpuTime.h"
#include "core/MyDBUtils.h"
#include "ledgers/MyScPz1.h"
#include "platform/db/Dataset.h"
#include "platform/db/SqlFunctions.h"
#include "platform/forms/Seam.h"
#include "tests/core/TempInstall.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kLinesPerVoucher = 4;
constexpr int kMonth = 6;

// A4's text as the file keeps it, with the month added to its condition.
QByteArray BareMonthSql(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM lgQueries WHERE name = 'A4'", -1, &st, nullptr);
    QByteArray sql;
    if (sqlite3_step(st) == SQLITE_ROW) sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    const qsizetype order = sql.lastIndexOf("ORDER BY");
    if (order < 0) return {};
    return sql.left(order) + "  AND p.month = " + QByteArray::number(kMonth) + "\n" + sql.mid(order);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    lgtest::TempInstall inst;
    const QString file = lgbench::MakeBenchSet(inst, kRows, kLinesPerVoucher);
    if (file.isEmpty()) {
        std::fprintf(stderr, "voucher_list: cannot make the test file\n");
        return 1;
    }
    plat::seam::Script answers;
    answers.AllowAny(plat::seam::Kind::Message);

    lg::TfrmScPz1 w;
    w.show();
    w.cmbZT->setCurrentIndex(0);
    w.cmbZTSelect();
    w.edtY1->setText("2024");
    w.edtM1->setText(QString::number(kMonth));
    w.edtM2->setText(QString::number(kMonth));
    int listed = 0;
    auto window = [&] {
        w.btnQueryClick();
        listed = w.DBGrid1->RecordCount();
        // The first screen of the grid, as it is drawn.
        qsizetype chars = 0;
        for (int r = 0; r < 30 && r < listed; ++r)
            for (int c = 0; c < 17; ++c) chars += w.DBGrid1->DisplayText(c, r).size();
        benchmark::DoNotOptimize(chars);
    };

    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    plat::db::RegisterSqlFunctions(db);
    const QByteArray bareSql = BareMonthSql(db);
    int bareRows = 0;
    auto bare = [&] {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, bareSql.constData(), -1, &st, nullptr) != SQLITE_OK) std::abort();
        sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, ":p1"), "0", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, ":p2"), "z", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, ":p3"), "2024", -1, SQLITE_STATIC);
        double sum = 0;
        bareRows = lgbench::StepReadingEveryColumn(st, sum);
        benchmark::DoNotOptimize(sum);
        sqlite3_finalize(st);
    };
    const auto [tWindow, tBare] = lgbench::BestOf(5, lgbench::Seconds, window, bare);
    sqlite3_close(db);
    if (listed == 0 || listed != bareRows) {
        std::fprintf(stderr, "voucher_list: the window listed %d lines, the bare SQL %d\n", listed, bareRows);
        return 1;
    }
    const double ratio = tWindow / tBare;
    std::printf(
        "voucher list of one month (%d of %d lines): window %.1f ms, bare A4 %.1f ms, ratio %.2f (limit 2.00) %s\n",
        listed, kRows, tWindow * 1e3, tBare * 1e3, ratio, ratio <= 2.0 ? "ok" : "TOO SLOW");
    return ratio <= 2.0 ? 0 : 2;
}
