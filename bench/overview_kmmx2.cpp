// The debit/credit/balance overview of December by detail account (JDY_YM_kmmx2, opened and
// totalled as the window does) over 1,000,000 voucher lines of one year and 2,000 opening rows,
// against reading the month totals (pzYmGL) of the year directly, one GROUP BY per account, both
// opened through OpenQuery and walked to the end in the same run. The overview must stay within 3
// times the direct read. Each side runs five times, alternating, timed by this thread's CPU time;
// the fastest run of each counts. Prints both times and the ratio.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

#include "bench/CpuTime.h"
#include "bench/PzGLFill.h"
#include "bench/bench_books.h"
#include "core/MyDBUtils.h"
#include "ledgers/MyScJdy2.h"
#include "platform/db/Dataset.h"
#include "tests/core/TempInstall.h"

namespace {

constexpr int kLines = 1000000;
constexpr int kAccounts = 500;
constexpr int kSubjects = 4;  // per account: 2,000 pairs, each with an opening row

QByteArray Code(int account) {
    return QByteArray::number(1001 + account / 10) + QByteArray::number(account % 10 + 100);
}

bool Fill(const QString& path) {
    lgbench::BookWriter w(path);
    for (int a = 0; a < kAccounts && w.Ok(); ++a) {
        w.Account(Code(a), a % 3 == 0 ? 1 : 0);
        for (int s = 0; s < kSubjects; ++s) w.Opening(Code(a), s, 1000 + a, s);
    }
    for (int i = 0; i < kLines && w.Ok(); ++i) {
        const int pair = static_cast<int>((i * 7919LL) % (kAccounts * kSubjects));
        const double amount = (i * 37 % 100000) / 100.0;
        w.Line(i / (kLines / 12) % 12 + 1, i % 28 + 1, i / 4 + 1, i % 4 + 1, Code(pair / kSubjects), pair % kSubjects,
               i % 2 ? amount : 0, i % 2 ? 0 : amount, i % 2 ? 1 : 0, i % 2 ? 0 : 1);
    }
    return w.Commit();
}

// The overview's query and its eight totals; the number of rows.
int Overview() {
    lg::Query q;
    if (!lg::OpenJdy2Overview(q, "lg5.mdb", lg::kScJdMx, "2024", "12", false)) std::abort();
    const lg::Jdy2Totals t = lg::ComputeJdy2Totals(*q, lg::kScJdMx);
    benchmark::DoNotOptimize(t.yeDebit + t.yeCredit);
    return q->RecordCount();
}

// The year's month totals per account, read straight from pzYmGL and walked; the number of rows.
int MonthTotals() {
    lg::Query q;
    if (!lg::OpenQuery(q, "lg5.mdb",
                       "SELECT kjdm, sum(jfje) / 100.0 AS jf, sum(dfje) / 100.0 AS df FROM pzYmGL"
                       " WHERE year = 2024 AND month <= 12 GROUP BY kjdm"))
        std::abort();
    double sum = 0;
    for (q->First(); !q->Eof(); q->Next()) sum += q->AsFloat("jf") - q->AsFloat("df");
    benchmark::DoNotOptimize(sum);
    return q->RecordCount();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    lgtest::TempInstall inst;  // the account set is lg5.mdb
    if (!inst.NewAccountSet("lg5.mdb") || !Fill(inst.SysData() + "lg5.mdb"))
        return std::fprintf(stderr, "overview_kmmx2: cannot make the account set\n"), 1;

    int rows[2] = {0, 0};
    const auto [overview, direct] = lgbench::BestOf(
        5, lgbench::Seconds, [&] { rows[0] = Overview(); }, [&] { rows[1] = MonthTotals(); });
    if (rows[0] != kAccounts || rows[1] != kAccounts) {
        std::fprintf(stderr, "overview_kmmx2: %d and %d rows, expected %d\n", rows[0], rows[1], kAccounts);
        return 1;
    }
    const double ratio = overview / direct;
    std::printf(
        "JDY_YM_kmmx2 overview of December over %d lines and %d opening rows: %.3f s; month totals read directly "
        "%.3f s; ratio %.2f (limit 3.00) %s\n",
        kLines, kAccounts * kSubjects, overview, direct, ratio, ratio <= 3.0 ? "ok" : "TOO SLOW");
    return ratio <= 3.0 ? 0 : 2;
}
