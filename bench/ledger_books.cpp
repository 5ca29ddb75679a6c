// The ledgers' books over account sets of 100,000, 1,000,000 and 3,000,000 voucher lines of one
// year, spread over 1,000 leaf accounts below 100 level-1 accounts, of which one level-1 account
// (1004, ten leaves) holds a quarter of the lines. In each set, as the ledger windows open them
// (OpenLedgerBook, every row read as the grids read them):
//  1. the general ledger of 1004 (zbzz13) against a plain SELECT of the same lines of the year in
//     the book's order (ORDER BY month, pzh, XhInPzh, id), opened and read the same way: within
//     2 times;
//  2. the detail ledger (zbmxA13), the auxiliary ledger (zbmf14) and the journal (zbmf15) of one
//     leaf of 1004 against the plain SELECT of that leaf's lines: within 2 times;
//  3. the general ledger's totals-only view ("只显示月计累计", the window's load with the box
//     ticked): its time at 3,000,000 lines against its time at 100,000 (limit 1.5, which only a
//     read of the month totals alone meets);
// and in the set of 1,000,000 lines the detail ledger of a leaf of another level-1 account (under 0.1 %
// of the lines) against a full scan of pzGL: at most 1/20, which it only is when the account's
// lines are found through an index. Each side runs several times, alternating, and the fastest
// run counts. Prints the ratios.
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

constexpr int kLevel1 = 100;
constexpr int kLeavesEach = 10;
constexpr int kLeaves = kLevel1 * kLeavesEach;
constexpr int kBig = 3;  // the level-1 account with a quarter of the lines

QString Level1(int a) { return QString::number(1001 + a); }
QString Leaf(int leaf) {
    return Level1(leaf / kLeavesEach) + QStringLiteral("%1").arg(leaf % kLeavesEach + 1, 2, 10, QLatin1Char('0'));
}

bool Fill(const QString& file, const QString& path, int lines) {
    lgbench::BookWriter w(path);
    for (int a = 0; a < kLeaves && w.Ok(); ++a) {
        const QByteArray code = Leaf(a).toUtf8();
        w.Account(code, a % 3 == 0 ? 1 : 0);
        w.Opening(code, 0, 1000 + a, 0);
    }
    // Lines of one account lie all over the file, as vouchers of many accounts follow each other;
    // every fourth line is one of the big account's leaves.
    for (int i = 0; i < lines && w.Ok(); ++i) {
        const int spread = static_cast<int>((i * 7919LL) % kLeaves);
        const int leaf = i % 4 == 0 ? kBig * kLeavesEach + (i / 4) % kLeavesEach : spread;
        const double amount = (i * 37 % 100000) / 100.0;
        w.Line(i / (lines / 12) % 12 + 1, i % 28 + 1, i / 4 + 1, i % 4 + 1, Leaf(leaf).toUtf8(), 0, i % 2 ? amount : 0,
               i % 2 ? 0 : amount, 0, 0);
    }
    if (!w.Commit()) return false;
    // The level-1 accounts above the leaves.
    for (int a = 0; a < kLevel1; ++a)
        if (!lg::ExecSqlArgs(file, "INSERT INTO kjkmGL(dm, mc, fx, jc, mj) VALUES (?, ?, 0, 1, 0)",
                             {Level1(a), Level1(a)}))
            return false;
    return true;
}

int ReadAll(lg::Query& book) {
    const std::vector<lg::LedgerRow> rows = lg::ReadLedgerRows(*book);
    double sum = 0;
    for (const lg::LedgerRow& r : rows) sum += r.yeje + r.jfje + r.zy.size();
    benchmark::DoNotOptimize(sum);
    return static_cast<int>(rows.size());
}

// The window's side: the book opened as the window opens it and every row read as its grid does;
// the totals-only view is read as the window reads it with the box ticked, with its month-end
// balances.
int WindowBook(const QString& file, const QString& query, lg::LedgerBookRange range, bool totalsOnly = false) {
    range.totalsOnly = totalsOnly;
    lg::Query book;
    if (!lg::OpenLedgerBook(book, file, query, range)) std::abort();
    if (totalsOnly) {
        benchmark::DoNotOptimize(lg::TakeMonthEndBalances(*book));
        lg::SetTotalsOnlyView(*book, true);
    }
    return ReadAll(book);
}

// The baseline: the range's lines of the year in the book's order, through the same dataset.
int PlainLines(const QString& file, const lg::LedgerBookRange& range) {
    lg::Query q;
    if (!lg::OpenQueryArgs(q, file,
                           "SELECT * FROM pzGL WHERE kjdm >= ? AND kjdm <= ? AND year = ? "
                           "ORDER BY month, pzh, XhInPzh, id",
                           {range.lowCode, range.highCode, range.yearText.toInt()}))
        std::abort();
    return ReadAll(q);
}

// A full scan of pzGL stepped with the SQLite API: every line read, with the fields a ledger shows.
int ScanAllLines(plat::Connection& c) {
    sqlite3_stmt* st = nullptr;
    if (!c.Prepare("SELECT year, month, day, pzh, XhInPzh, id, fjs, zy, kjdm, fzdm1, jfje, dfje, jfsl, jfdj, dfsl, "
                   "dfdj, fzdm2, qtxx1, qtxx2 FROM pzGL NOT INDEXED",
                   {}, {}, &st))
        std::abort();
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

bool Report(const char* what, double a, double b, double limit, const char* against) {
    const double ratio = a / b;
    std::printf("  %-44s %.4f s; %s %.4f s; ratio %.2f (limit %.2f) %s\n", what, a, against, b, ratio, limit,
                ratio <= limit ? "ok" : "TOO SLOW");
    std::fflush(stdout);
    return ratio <= limit;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    lgtest::TempInstall inst;
    bool ok = true;
    double totalsOnlyAt[2] = {0, 0};
    const lg::LedgerBookRange general = lg::AccountAndBelow(Level1(kBig), "2024", 1, 12);
    const lg::LedgerBookRange leaf = lg::OneAccount(Leaf(kBig * kLeavesEach + 4), "2024", 1, 12);
    lg::LedgerBookRange subject = leaf;
    subject.subjectId = 0;
    const int sizes[] = {100000, 1000000, 3000000};
    for (int n : sizes) {
        const QString file = QStringLiteral("lg%1.mdb").arg(n);
        if (!inst.NewAccountSet(file) || !Fill(file, inst.SysData() + file, n))
            return std::fprintf(stderr, "ledger_books: cannot make the account set\n"), 1;
        const int runs = n > 1000000 ? 3 : 5;
        auto best = [&](const std::function<void()>& a, const std::function<void()>& b) {
            return lgbench::BestOf(runs, lgbench::Seconds, a, b);
        };
        std::printf("%d voucher lines:\n", n);
        int rows[2] = {0, 0};
        const auto [g, gPlain] = best([&] { rows[0] = WindowBook(file, lg::kBookGeneral, general); },
                                      [&] { rows[1] = PlainLines(file, general); });
        // The book holds every line of the range and its opening and total rows.
        if (rows[0] != rows[1] + 1 + 24) {
            std::fprintf(stderr, "ledger_books: general ledger %d rows, %d lines\n", rows[0], rows[1]);
            return 1;
        }
        ok = Report(qPrintable(QStringLiteral("general ledger of %1 (%2 rows):").arg(Level1(kBig)).arg(rows[0])), g,
                    gPlain, 2, "plain SELECT") &&
             ok;
        for (const QString& q : {lg::kBookDetail, lg::kBookAux, lg::kBookJournal}) {
            const lg::LedgerBookRange& r = lg::IsSubjectBook(q) ? subject : leaf;
            const auto [d, dPlain] =
                best([&] { rows[0] = WindowBook(file, q, r); }, [&] { rows[1] = PlainLines(file, leaf); });
            if (rows[0] != rows[1] + 1 + 24) {
                std::fprintf(stderr, "ledger_books: %s %d rows, %d lines\n", qPrintable(q), rows[0], rows[1]);
                return 1;
            }
            ok = Report(qPrintable(QStringLiteral("%1 of %2 (%3 rows):").arg(q, leaf.lowCode).arg(rows[0])), d, dPlain,
                        2, "plain SELECT") &&
                 ok;
        }
        if (n == sizes[0] || n == sizes[2]) {
            double t = 1e30;
            for (int i = 0; i < runs; ++i)
                t = std::min(t, lgbench::Seconds([&] { rows[0] = WindowBook(file, lg::kBookGeneral, general, true); }));
            totalsOnlyAt[n == sizes[0] ? 0 : 1] = t;
            std::printf("  general ledger, totals only (%d rows): %.4f s\n", rows[0], t);
        }
        if (n == 1000000) {
            lg::Connection c;
            if (!lg::OpenConnection(c, file)) return 1;
            const lg::LedgerBookRange small = lg::OneAccount(Leaf(57), "2024", 1, 12);
            int lines = 0;
            const auto [d, scan] =
                best([&] { rows[0] = WindowBook(file, lg::kBookDetail, small); }, [&] { lines = ScanAllLines(*c); });
            if (lines != n) return std::fprintf(stderr, "ledger_books: %d lines scanned\n", lines), 1;
            ok = Report(qPrintable(QStringLiteral("detail ledger of %1 (%2 rows):").arg(small.lowCode).arg(rows[0])), d,
                        scan, 1.0 / 20, "full scan of pzGL") &&
                 ok;
        }
        QFile::remove(inst.SysData() + file);
    }
    ok = Report("totals only, 3,000,000 against 100,000 lines:", totalsOnlyAt[1], totalsOnlyAt[0], 1.5,
                "100,000 lines") &&
         ok;
    return ok ? 0 : 2;
}
