// The ledgers' books over an account set of 1,000,000 voucher lines of one year, spread over
// 1,000 leaf accounts below 100 level-1 accounts, in one run:
//  1. the detail ledger of the year of one leaf account (0.1 % of the lines) as the detail ledger
//     window opens it (OpenLedgerBook on zbmxA13, its rows read as the grid reads them), against
//     the same statement stepped with the bare SQLite API: within 2 times;
//  2. the same book against a full scan of pzGL (every line read with the fields a ledger shows):
//     at most 1/20 of it, which it only is when the account's lines are found through an index
//     rather than by reading every page;
//  3. the general ledger of the year of one level-1 account (10 leaves, 1 % of the lines) as the
//     general ledger window opens it (zbzz13), against the bare SQL of zbzz13: within 2 times.
// Each side runs several times, alternating, and the fastest run counts. Prints the ratios.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <functional>

#include "bench/CpuTime.h"
#include "bench/PzGLFill.h"
#include "bench/bench_books.h"
#include "core/MyDBUtils.h"
#include "ledgers/books/MyLedgerRows.h"
#include "platform/db/Dataset.h"
#include "tests/core/TempInstall.h"

namespace {

constexpr int kLines = 1000000;
constexpr int kLevel1 = 100;
constexpr int kLeavesEach = 10;
constexpr int kLeaves = kLevel1 * kLeavesEach;
constexpr const char* kDb = "lg5.mdb";

QString Level1(int a) { return QString::number(1001 + a); }
QString Leaf(int leaf) {
    return Level1(leaf / kLeavesEach) + QStringLiteral("%1").arg(leaf % kLeavesEach + 1, 2, 10, QLatin1Char('0'));
}

bool Fill(const QString& path) {
    lgbench::BookWriter w(path);
    for (int a = 0; a < kLeaves && w.Ok(); ++a) {
        const QByteArray code = Leaf(a).toUtf8();
        w.Account(code, a % 3 == 0 ? 1 : 0);
        w.Opening(code, 0, 1000 + a, 0);
    }
    // Lines of one account lie all over the file, as vouchers of many accounts follow each other.
    for (int i = 0; i < kLines && w.Ok(); ++i) {
        const int leaf = static_cast<int>((i * 7919LL) % kLeaves);
        const double amount = (i * 37 % 100000) / 100.0;
        w.Line(i / (kLines / 12) % 12 + 1, i % 28 + 1, i / 4 + 1, i % 4 + 1, Leaf(leaf).toUtf8(), 0, i % 2 ? amount : 0,
               i % 2 ? 0 : amount, 0, 0);
    }
    if (!w.Commit()) return false;
    // The level-1 accounts above the leaves.
    for (int a = 0; a < kLevel1; ++a)
        if (!lg::ExecSqlArgs(kDb, "INSERT INTO kjkmGL(dm, mc, fx, jc, mj) VALUES (?, ?, 0, 1, 0)",
                             {Level1(a), Level1(a)}))
            return false;
    return true;
}

// The window's side: the book opened as the window opens it and every row read as its grid does.
int WindowBook(const QString& query, const lg::LedgerBookRange& range) {
    lg::Query book;
    if (!lg::OpenLedgerBook(book, kDb, query, range)) std::abort();
    const std::vector<lg::LedgerRow> rows = lg::ReadLedgerRows(*book);
    double sum = 0;
    for (const lg::LedgerRow& r : rows) sum += r.yeje + r.zy.size();
    benchmark::DoNotOptimize(sum);
    return static_cast<int>(rows.size());
}

// Prepares the statement (the saved queries put in front as the layer puts them) and steps it
// with the SQLite API, every column of every row read; the number of rows.
int StepAll(plat::Connection& c, const QString& sql, const QVariantList& binds, const QStringList& params) {
    sqlite3_stmt* st = nullptr;
    if (!c.Prepare(sql, binds, params, &st)) std::abort();
    int rows = 0;
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            sum +=
                sqlite3_column_type(st, i) == SQLITE_TEXT ? sqlite3_column_bytes(st, i) : sqlite3_column_double(st, i);
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    return rows;
}

// The bare side: the window's statement stepped with the SQLite API.
int BareBook(plat::Connection& c, const QString& query, const lg::LedgerBookRange& range) {
    return StepAll(c, QStringLiteral("SELECT * FROM %1 WHERE month >= ? AND month <= ?").arg(query),
                   {range.month1, range.month2}, {range.lowCode, range.highCode, range.yearText});
}

// A full scan of pzGL: every line read, with the fields a ledger shows of it.
int ScanAllLines(plat::Connection& c) {
    return StepAll(c,
                   "SELECT year, month, day, pzh, XhInPzh, id, fjs, zy, kjdm, fzdm1, jfje, dfje, jfsl, jfdj, dfsl, "
                   "dfdj, fzdm2, qtxx1, qtxx2 FROM pzGL NOT INDEXED",
                   {}, {});
}

std::pair<double, double> Best(const std::function<void()>& a, const std::function<void()>& b) {
    return lgbench::BestOf(5, lgbench::Seconds, a, b);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    lgtest::TempInstall inst;
    if (!inst.NewAccountSet(kDb) || !Fill(inst.SysData() + kDb))
        return std::fprintf(stderr, "ledger_books: cannot make the account set\n"), 1;
    lg::Connection c;
    if (!lg::OpenConnection(c, kDb)) return 1;

    const QString leaf = Leaf(37);
    const lg::LedgerBookRange detail = lg::OneAccount(leaf, "2024", 1, 12);
    int rows[3] = {0, 0, 0};
    const auto [window, bare] = Best([&] { rows[0] = WindowBook(lg::kBookDetail, detail); },
                                     [&] { rows[1] = BareBook(*c, lg::kBookDetail, detail); });
    const auto [window2, scan] =
        Best([&] { rows[0] = WindowBook(lg::kBookDetail, detail); }, [&] { rows[2] = ScanAllLines(*c); });
    if (rows[0] != rows[1] || rows[2] != kLines || rows[0] < kLines / kLeaves) {
        std::fprintf(stderr, "ledger_books: %d and %d book rows, %d lines\n", rows[0], rows[1], rows[2]);
        return 1;
    }
    const double toBare = window / bare, toScan = window2 / scan;

    const lg::LedgerBookRange general = lg::AccountAndBelow(Level1(3), "2024", 1, 12);
    int grows[2] = {0, 0};
    const auto [gWindow, gBare] = Best([&] { grows[0] = WindowBook(lg::kBookGeneral, general); },
                                       [&] { grows[1] = BareBook(*c, lg::kBookGeneral, general); });
    if (grows[0] != grows[1] || grows[0] < kLines / kLevel1) {
        std::fprintf(stderr, "ledger_books: general ledger %d and %d rows\n", grows[0], grows[1]);
        return 1;
    }
    const double gToBare = gWindow / gBare;

    const bool ok = toBare <= 2 && toScan <= 1.0 / 20 && gToBare <= 2;
    std::printf("detail ledger of %s (%d lines of %d, %d rows): %.4f s; bare SQL %.4f s; ratio %.2f (limit 2.00) %s\n",
                qPrintable(leaf), kLines / kLeaves, kLines, rows[0], window, bare, toBare,
                toBare <= 2 ? "ok" : "TOO SLOW");
    std::printf("detail ledger against a full scan of pzGL: %.4f s / %.4f s; ratio %.3f (limit 0.050) %s\n", window2,
                scan, toScan, toScan <= 1.0 / 20 ? "ok" : "TOO SLOW");
    std::printf("general ledger of %s (%d rows): %.4f s; bare SQL of zbzz13 %.4f s; ratio %.2f (limit 2.00) %s\n",
                qPrintable(Level1(3)), grows[0], gWindow, gBare, gToBare, gToBare <= 2 ? "ok" : "TOO SLOW");
    return ok ? 0 : 2;
}
