// The dataset's cost against the bare SQLite API, in one run:
//  1. fetching 1,000,000 voucher lines (every column of pzGL) through OpenQuery and walking them,
//     reading a few fields by name, against stepping the same statement with sqlite3_step and
//     reading the same fields by column number; the dataset must stay within 2 times;
//  2. opening a statement over a saved query (the lines of one voucher) against the same SQL
//     written out, both through OpenQuery: within 1.2 times.
// Each side runs several times, alternating, and the fastest run counts (the machine's other
// work only ever adds time). Prints both ratios.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

#include "bench/PzGLFill.h"
#include "core/MyDBUtils.h"
#include "platform/db/SqlFunctions.h"
#include "tests/core/TempInstall.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kLinesPerVoucher = 4;

bool Fill(const QString& path) {
    if (!lgbench::FillPzGL(path, kRows, kLinesPerVoucher)) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) return false;
    const bool ok =
        sqlite3_exec(db,
                     "INSERT INTO lgQueries(name, params, sql) VALUES ('bench_PzLines', 'year, month, pzh', "
                     "'SELECT * FROM pzGL WHERE year = :p1 AND month = :p2 AND pzh = :p3')",
                     nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// CPU time of this thread (user and system), which other work on the machine disturbs less than
// the wall clock.
double Seconds(const std::function<void()>& f) {
    auto now = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    const double t0 = now();
    f();
    return now() - t0;
}

std::pair<double, double> Best(int runs, const std::function<void()>& a, const std::function<void()>& b) {
    return lgbench::BestOf(runs, Seconds, a, b);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    lgtest::TempInstall inst;
    const QString file = inst.SysData() + "lg5.mdb";
    if (!inst.NewAccountSet("lg5.mdb") || !Fill(file)) {
        std::fprintf(stderr, "db_fetch: cannot make the test file\n");
        return 1;
    }
    const char* const sql = "select * from pzGL";

    long long checkA = 0, checkB = 0;
    auto dataset = [&] {
        lg::Query q;
        if (!lg::OpenQuery(q, "lg5.mdb", sql)) std::abort();
        double sum = 0;
        long long n = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            sum += q->AsFloat("jfje") - q->AsFloat("dfje");
            n += q->AsInteger("pzh") + q->AsString("kjdm").size();
        }
        benchmark::DoNotOptimize(sum);
        checkA = n;
    };
    auto bare = [&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        plat::db::RegisterSqlFunctions(db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        double sum = 0;
        long long n = 0;
        // Columns 15, 16: jfje, dfje; 4: pzh; 8: kjdm.
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += sqlite3_column_double(st, 15) - sqlite3_column_double(st, 16);
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 8));
            n += sqlite3_column_int(st, 4) + QString::fromUtf8(k, sqlite3_column_bytes(st, 8)).size();
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        benchmark::DoNotOptimize(sum);
        checkB = n;
    };
    const auto [tData, tBare] = Best(5, dataset, bare);
    if (checkA != checkB) {
        std::fprintf(stderr, "db_fetch: the two loops read different values\n");
        return 1;
    }

    const char* const saved = "select * from bench_PzLines order by XhInPzh";
    const char* const written = "SELECT * FROM pzGL WHERE year = :p1 AND month = :p2 AND pzh = :p3 order by XhInPzh";
    constexpr int kOpens = 200;
    auto opens = [](const char* statement) {
        return [statement] {
            lg::Query q;
            for (int i = 0; i < kOpens; ++i) {
                if (!lg::OpenQuery(q, "lg5.mdb", statement, "2024", QString::number(i % 12 + 1),
                                   QString::number(i % 1000 + 1)) ||
                    q->RecordCount() != kLinesPerVoucher)
                    std::abort();
            }
        };
    };
    const auto [tSaved, tWritten] = Best(25, opens(saved), opens(written));

    const double r1 = tData / tBare, r2 = tSaved / tWritten;
    std::printf("fetch %d rows: dataset %.3f s, bare SQLite %.3f s, ratio %.2f (limit 2.00) %s\n", kRows, tData, tBare,
                r1, r1 <= 2.0 ? "ok" : "TOO SLOW");
    std::printf("open over a saved query: %.1f us, written out %.1f us, ratio %.2f (limit 1.20) %s\n",
                tSaved / kOpens * 1e6, tWritten / kOpens * 1e6, r2, r2 <= 1.2 ? "ok" : "TOO SLOW");
    return r1 <= 2.0 && r2 <= 1.2 ? 0 : 2;
}
