// The month totals against the voucher lines, in one run. Books of one year, 120 leaf accounts
// (every fourth with three auxiliary subjects), opening rows for each, and 100,000, 1,000,000 and
// 3,000,000 voucher lines spread over the twelve months.
//   - The month trial balance through OpenQuery("select * from JDY_YM_Kmfz5", "0", "z", year,
//     month) for December and for June, on sets with totals, against the same query on a set of
//     the format before them (saved queries over the lines, codes compared with `lg`, opened
//     read-only so that it stays so) holding the same 1,000,000 lines: at least 100 times as fast,
//     with the same figures; and the 3,000,000-line time within 1.5 times the 100,000-line time.
//   - The balance pop-up (F6) of one account at 3,000,000 lines within 1.5 times its time at
//     100,000 lines.
//   - Inserting 1,000,000 lines into a fresh set with the totals' triggers against without them
//     (three rounds each, alternating): within 2 times.
//   - What the `lg` collation costs on the code column of the older format: grouping the lines
//     by account, subject and month and joining them to the chart, with `lg` and with BINARY.
// Each figure is the median of several runs, the sides alternating. Prints every figure and ratio;
// exits 2 when a ratio is missed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/bench_books.h"
#include "core/MyDBUtils.h"
#include "platform/forms/Seam.h"
#include "tests/core/MonthTotalsCheck.h"
#include "tests/core/TempInstall.h"
#include "tests/support/Fixtures.h"

namespace {

constexpr int kAccounts = 120;

QByteArray Code(int account) { return QByteArray::number(1001 + account / 10) + QByteArray::number(10 + account % 10); }
int Subjects(int account) { return account % 4 == 0 ? 3 : 1; }

// Fills the set with its chart and opening rows and `lines` voucher lines; the seconds the lines
// took to insert (negative when something failed).
double Fill(const QString& path, int lines) {
    lgbench::BookWriter w(path);
    for (int a = 0; a < kAccounts && w.Ok(); ++a) {
        w.Account(Code(a), a % 3 == 0 ? 1 : 0);
        for (int s = 0; s < Subjects(a); ++s) w.Opening(Code(a), Subjects(a) > 1 ? s + 1 : 0, 1000.25 + a, s);
    }
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < lines && w.Ok(); ++i) {
        const int a = static_cast<int>((i * 7919LL) % kAccounts);
        const double amount = (i * 37 % 100000) / 100.0;
        w.Line(static_cast<int>(i * 12LL / lines) + 1, i % 28 + 1, i / 4 + 1, i % 4 + 1, Code(a),
               Subjects(a) > 1 ? i % 3 + 1 : 0, i % 2 ? amount : 0, i % 2 ? 0 : amount, i % 2 ? 1.5 : 0,
               i % 2 ? 0 : 0.25);
    }
    const bool ok = w.Commit();
    const double seconds = t.nsecsElapsed() / 1e9;
    return ok ? seconds : -1;
}

// Opens the statement, walks every row reading every field; the rows as text when asked.
int Walk(const QString& file, const QString& sql, const QStringList& p, QStringList* rows = nullptr) {
    lg::Query q;
    if (!lg::OpenQuery(q, file, sql, p.value(0), p.value(1), p.value(2), p.value(3))) std::abort();
    int n = 0;
    double sum = 0;
    for (q->First(); !q->Eof(); q->Next(), ++n) {
        QStringList f;
        for (int i = 0; i < q->FieldCount(); ++i) {
            sum += q->AsFloat(i);
            if (rows) f << QString::number(q->AsFloat(i), 'f', 2);
        }
        if (rows) *rows << f.join('|');
    }
    benchmark::DoNotOptimize(sum);
    return n;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Medians of the sides, each run `runs` times, alternating.
std::vector<double> Measure(const std::vector<std::function<void()>>& sides, int runs) {
    std::vector<std::vector<double>> times(sides.size());
    QElapsedTimer t;
    for (int r = 0; r < runs; ++r)
        for (size_t s = 0; s < sides.size(); ++s) {
            t.start();
            sides[s]();
            times[s].push_back(t.nsecsElapsed() / 1e9);
        }
    std::vector<double> out;
    for (const auto& v : times) out.push_back(Median(v));
    return out;
}

bool g_ok = true;

void Ratio(const char* what, double ratio, double limit, bool atLeast) {
    const bool ok = atLeast ? ratio >= limit : ratio <= limit;
    g_ok = g_ok && ok;
    std::printf("  %-58s %10.2f  (%s %.2f) %s\n", what, ratio, atLeast ? "at least" : "at most", limit,
                ok ? "ok" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    lgtest::TempInstall inst;
    plat::seam::Script script;  // the read-only older set says so once
    script.AllowAny(plat::seam::Kind::Message);
    const QString dir = inst.SysData();
    struct Set {
        const char* file;
        int lines;
    };
    Set sets[] = {{"lg1.mdb", 100000}, {"lg2.mdb", 1000000}, {"lg3.mdb", 3000000}};
    for (const Set& s : sets) {
        if (!inst.NewAccountSet(s.file) || Fill(dir + s.file, s.lines) < 0)
            return std::fprintf(stderr, "month_totals: cannot make %s\n", s.file), 1;
    }
    // The same million lines in a file of the older format.
    if (!inst.NewAccountSet("lg5.mdb") || !lgtest::MakeOldFormatSet(dir + "lg5.mdb") ||
        Fill(dir + "lg5.mdb", 1000000) < 0 ||
        !QFile::setPermissions(dir + "lg5.mdb", QFile::ReadOwner | QFile::ReadGroup))
        return std::fprintf(stderr, "month_totals: cannot make the set of the older format\n"), 1;
    // Inserting a million lines into fresh sets with and without the triggers, alternating.
    std::vector<double> with, without;
    for (int r = 0; r < 3; ++r)
        for (bool triggers : {true, false}) {
            const QString f = QStringLiteral("lg%1.mdb").arg(10 + 2 * r + triggers);
            if (!inst.NewAccountSet(f) ||
                (!triggers && !lgtest::ExecRaw(dir + f,
                                               "DROP TRIGGER pzYmGL_ins; DROP TRIGGER pzYmGL_del; "
                                               "DROP TRIGGER pzYmGL_upd;")))
                return std::fprintf(stderr, "month_totals: cannot make %s\n", qPrintable(f)), 1;
            const double t = Fill(dir + f, 1000000);
            if (t < 0) return std::fprintf(stderr, "month_totals: cannot fill %s\n", qPrintable(f)), 1;
            (triggers ? with : without).push_back(t);
            QFile::remove(dir + f);
        }
    const double insertWith = Median(with), insertWithout = Median(without);

    const QString tb = "select * from JDY_YM_Kmfz5";
    const QString f6 = "select * from JDY_YM_Kmfz5 where fzdm1 = 2";
    const QString one = QString::fromLatin1(Code(8));
    std::printf("month_totals: %d accounts, one year; medians of alternating runs\n", kAccounts);

    // The trial balance: the older set's scan against the totals, same lines, same figures.
    std::printf("trial balance through OpenQuery(\"JDY_YM_Kmfz5\", 0, z, 2024, month):\n");
    double tbOld[2], tbNew[3][2];
    for (int m = 0; m < 2; ++m) {
        const QString month = m == 0 ? "12" : "6";
        QStringList oldRows, newRows;
        Walk("lg5.mdb", tb, {"0", "z", "2024", month}, &oldRows);
        Walk("lg2.mdb", tb, {"0", "z", "2024", month}, &newRows);
        if (oldRows != newRows || oldRows.isEmpty()) {
            std::printf("  %s: the figures of the totals and of the lines DIFFER\n", qPrintable(month));
            g_ok = false;
        }
        const auto t = Measure({[&] {
                                    Walk("lg5.mdb", tb, {"0", "z", "2024", month});
                                },
                                [&] {
                                    Walk("lg1.mdb", tb, {"0", "z", "2024", month});
                                },
                                [&] {
                                    Walk("lg2.mdb", tb, {"0", "z", "2024", month});
                                },
                                [&] {
                                    Walk("lg3.mdb", tb, {"0", "z", "2024", month});
                                }},
                               5);
        tbOld[m] = t[0];
        for (int s = 0; s < 3; ++s) tbNew[s][m] = t[s + 1];
        std::printf("  month %-2s (%d rows, figures %s): lines 1M %.4f s; totals 100k %.4f s, 1M %.4f s, 3M %.4f s\n",
                    qPrintable(month), static_cast<int>(newRows.size()), oldRows == newRows ? "equal" : "DIFFERENT",
                    t[0], t[1], t[2], t[3]);
    }
    const auto floor = Measure({[&] { Walk("lg2.mdb", "select 1", {}); }}, 9);
    std::printf("  (opening a query on the set at all, \"select 1\": %.4f s)\n", floor[0]);
    Ratio("December, 1M: lines / totals", tbOld[0] / tbNew[1][0], 100, true);
    Ratio("June, 1M: lines / totals", tbOld[1] / tbNew[1][1], 100, true);
    Ratio("December, totals: 3M / 100k", tbNew[2][0] / tbNew[0][0], 1.5, false);
    Ratio("June, totals: 3M / 100k", tbNew[2][1] / tbNew[0][1], 1.5, false);

    // The balance pop-up of one account and subject.
    const auto f6t = Measure({[&] {
                                  Walk("lg1.mdb", f6, {one, one, "2024", "12"});
                              },
                              [&] {
                                  Walk("lg3.mdb", f6, {one, one, "2024", "12"});
                              },
                              [&] {
                                  Walk("lg5.mdb", f6, {one, one, "2024", "12"});
                              }},
                             9);
    std::printf("F6 balance of %s/2, December: totals 100k %.5f s, 3M %.5f s; lines 1M %.5f s\n", qPrintable(one),
                f6t[0], f6t[1], f6t[2]);
    Ratio("F6, totals: 3M / 100k", f6t[1] / f6t[0], 1.5, false);

    std::printf("inserting 1,000,000 lines: with the triggers %.3f s, without %.3f s\n", insertWith, insertWithout);
    Ratio("insert: with triggers / without", insertWith / insertWithout, 2, false);

    // What `lg` costs on the code column, in the older file over its million lines.
    const QString groupLg = "SELECT kjdm, fzdm1, month, sum(jfje) FROM pzGL GROUP BY kjdm, fzdm1, month";
    const QString groupBin =
        "SELECT kjdm, fzdm1, month, sum(jfje) FROM pzGL GROUP BY kjdm COLLATE BINARY, fzdm1, month";
    const QString joinLg = "SELECT count(*), sum(p.jfje) FROM pzGL p JOIN kjkmGL k ON k.dm = p.kjdm";
    const QString joinBin = "SELECT count(*), sum(p.jfje) FROM pzGL p JOIN kjkmGL k ON k.dm = p.kjdm COLLATE BINARY";
    const auto ct = Measure({[&] { Walk("lg5.mdb", groupLg, {}); }, [&] { Walk("lg5.mdb", groupBin, {}); },
                             [&] { Walk("lg5.mdb", joinLg, {}); }, [&] { Walk("lg5.mdb", joinBin, {}); }},
                            3);
    std::printf(
        "code column of the older format, 1M lines: GROUP BY account, subject, month: lg %.3f s, BINARY %.3f s "
        "(%.2f); JOIN to the chart: lg %.3f s, BINARY %.3f s (%.2f)\n",
        ct[0], ct[1], ct[0] / ct[1], ct[2], ct[3], ct[2] / ct[3]);
    std::printf("month_totals: %s\n", g_ok ? "every ratio met" : "a ratio was MISSED");
    return g_ok ? 0 : 2;
}
