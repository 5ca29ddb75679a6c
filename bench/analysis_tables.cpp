// Two analysis tables over books of one year, 120 leaf accounts (every fourth with three
// auxiliary subjects) and their opening rows:
//   - the twelve-month table of every account (its months read in one statement over the month
//     totals and the opening rows, then laid out), at 1,000,000 voucher lines, against one GROUP BY
//     of the year's month totals (pzYmGL), both through OpenQuery: within 3 times; and the same
//     table with the same chart and subjects at 3,000,000 lines within 1.5 times its time at
//     100,000 lines;
//   - the T-accounts of June at 1,000,000 lines, the data step only (June's level-1 balances and
//     its lines sorted into one T-account per level-1 account with their rows' texts; filling the
//     grids is widgets), against stepping the bare SQL that selects June's lines with the SQLite API: within
//     2 times (the reading alone, without making the rows' texts, is printed too); and that
//     statement's plan reads only June's lines through an index.
// Each side runs five times, alternating, timed by this thread's CPU time; the fastest counts.
// Prints the times and ratios; exits 2 when a limit is missed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "analysis/MySc12M.h"
#include "analysis/MyScT_show.h"
#include "bench/CpuTime.h"
#include "bench/PzGLFill.h"
#include "bench/bench_books.h"
#include "core/MyDBUtils.h"
#include "platform/db/Dataset.h"
#include "tests/core/TempInstall.h"

namespace {

constexpr int kAccounts = 120;
constexpr int kParents = kAccounts / 10;

QByteArray Code(int account) { return QByteArray::number(1001 + account / 10) + QByteArray::number(10 + account % 10); }
int Subjects(int account) { return account % 4 == 0 ? 3 : 1; }

bool Fill(const QString& path, int lines) {
    lgbench::BookWriter w(path);
    for (int a = 0; a < kAccounts && w.Ok(); ++a) {
        w.Account(Code(a), a % 3 == 0 ? 1 : 0);
        for (int s = 0; s < Subjects(a); ++s) w.Opening(Code(a), Subjects(a) > 1 ? s + 1 : 0, 1000.25 + a, s);
    }
    for (int i = 0; i < lines && w.Ok(); ++i) {
        const int a = static_cast<int>((i * 7919LL) % kAccounts);
        const double amount = (i * 37 % 100000) / 100.0;
        w.Line(static_cast<int>(i * 12LL / lines) + 1, i % 28 + 1, i / 4 + 1, i % 4 + 1, Code(a),
               Subjects(a) > 1 ? i % 3 + 1 : 0, i % 2 ? amount : 0, i % 2 ? 0 : amount, i % 2 ? 1.5 : 0,
               i % 2 ? 0 : 0.25);
    }
    if (!w.Commit()) return false;
    // The level-1 accounts over the leaves, which the T-accounts show.
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) return false;
    bool ok = true;
    for (int p = 0; p < kParents && ok; ++p) {
        const QByteArray sql =
            "INSERT INTO kjkmGL(dm, mc, fx, jc, mj) VALUES ('" + QByteArray::number(1001 + p) + "', 'p', 0, 1, 0)";
        ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(db);
    return ok;
}

// The chart as the window reads it.
QList<lg::Sc12MAccount> Accounts(const QString& file) {
    lg::Query q;
    if (!lg::OpenQuery(q, file, "select dm,mc,jc,mj,lb,fx,sx from kjkmGL order by dm")) std::abort();
    QList<lg::Sc12MAccount> out;
    for (q->First(); !q->Eof(); q->Next())
        out << lg::Sc12MAccount{q->AsString("dm"), q->AsString("mc"), q->AsInteger("jc"), q->AsBoolean("mj")};
    return out;
}

// The twelve-month table of December 2024, every account at every level, as the window builds it
// on its confirm button (the chart was read when the set was chosen); its rows.
int TwelveMonths(const QString& file, const QList<lg::Sc12MAccount>& chart) {
    lg::Sc12MBalances data;
    if (!data.Load(file, 2023, 2024)) std::abort();
    lg::Sc12MChoice c;
    c.kind = lg::kSc12Accounts, c.level = 0, c.year = 2024, c.month = 12, c.beginYear = 2024, c.beginMonth = 1;
    const lg::Sc12MTable t = lg::BuildSc12MTable(data, c, chart, {});
    benchmark::DoNotOptimize(t.totals.size());
    return int(t.rows.size());
}

// The year's month totals, one GROUP BY, walked; the number of rows.
int MonthTotals(const QString& file) {
    lg::Query q;
    if (!lg::OpenQuery(q, file,
                       "SELECT kjdm, fzdm1, month, sum(jfje) / 100.0, sum(dfje) / 100.0, sum(jfsl) / 10000.0,"
                       " sum(dfsl) / 10000.0 FROM pzYmGL WHERE year = 2024 GROUP BY kjdm, fzdm1, month"))
        std::abort();
    double sum = 0;
    for (q->First(); !q->Eof(); q->Next()) sum += q->AsFloat(3) - q->AsFloat(4);
    benchmark::DoNotOptimize(sum);
    return q->RecordCount();
}

// The T-accounts' data step for June; the number of voucher rows placed.
int TAccounts(const QString& file) {
    lg::TAccountData d;
    if (!lg::LoadTAccountData(d, file, 2024, 6)) std::abort();
    const QList<lg::TAccount> t = lg::BuildTAccounts(d, 2024, 6, 2024, 1, lg::TAccountContent{});
    int rows = 0;
    for (const lg::TAccount& a : t) rows += int(a.rows.size());
    return rows;
}

// The reading alone: June's balances and June's lines under their accounts.
int TAccountsRead(const QString& file) {
    lg::TAccountData d;
    if (!lg::LoadTAccountData(d, file, 2024, 6)) std::abort();
    size_t n = 0;
    for (const auto& l : d.lines) n += l.size();
    return int(n);
}

// June's lines through the bare SQLite API; the number of lines.
int BareLines(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, lg::TAccountLinesSql().toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_bind_int(st, 1, 2024);
    sqlite3_bind_int(st, 2, 6);
    int n = 0;
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        sum += sqlite3_column_int(st, 0) + sqlite3_column_double(st, 2) - sqlite3_column_double(st, 3);
        benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
        ++n;
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// The plan of the lines statement, its details joined by "; ".
QString Plan(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql = "EXPLAIN QUERY PLAN " + lg::TAccountLinesSql().toUtf8();
    QStringList out;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(st, 1, 2024);
        sqlite3_bind_int(st, 2, 6);
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out.join(QStringLiteral("; "));
}

bool g_ok = true;

void Ratio(const char* what, double a, double b, double limit) {
    const double r = a / b;
    const bool ok = r <= limit;
    g_ok = g_ok && ok;
    std::printf("  %-66s %8.4f s / %8.4f s = %6.2f  (at most %.2f) %s\n", what, a, b, r, limit, ok ? "ok" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    lgtest::TempInstall inst;
    const struct {
        const char* file;
        int lines;
    } sets[] = {{"lg5.mdb", 1000000}, {"lg6.mdb", 100000}, {"lg7.mdb", 3000000}};
    for (const auto& s : sets)
        if (!inst.NewAccountSet(s.file) || !Fill(inst.SysData() + s.file, s.lines))
            return std::fprintf(stderr, "analysis_tables: cannot make %s\n", s.file), 1;

    std::printf("Analysis tables over one year, %d leaf accounts:\n", kAccounts);
    int rows[2] = {0, 0};
    const QList<lg::Sc12MAccount> chart = Accounts("lg5.mdb");
    const auto [table, totals] = lgbench::BestOf(
        5, lgbench::Seconds, [&] { rows[0] = TwelveMonths("lg5.mdb", chart); },
        [&] { rows[1] = MonthTotals("lg5.mdb"); });
    if (rows[0] != kAccounts + kParents) return std::fprintf(stderr, "analysis_tables: %d table rows\n", rows[0]), 1;
    Ratio("twelve-month table at 1,000,000 lines / GROUP BY of pzYmGL", table, totals, 3.0);
    const auto [small, large] = lgbench::BestOf(
        5, lgbench::Seconds, [&] { TwelveMonths("lg6.mdb", chart); }, [&] { TwelveMonths("lg7.mdb", chart); });
    Ratio("twelve-month table at 3,000,000 lines / at 100,000 lines", large, small, 1.5);

    int lines[2] = {0, 0};
    const QString path = inst.SysData() + "lg5.mdb";
    const auto [step, bare] = lgbench::BestOf(
        5, lgbench::Seconds, [&] { lines[0] = TAccounts("lg5.mdb"); }, [&] { lines[1] = BareLines(path); });
    if (lines[0] < lines[1] / 2) return std::fprintf(stderr, "analysis_tables: %d T-account rows\n", lines[0]), 1;
    std::printf("  June: %d lines in %d T-account rows\n", lines[1], lines[0]);
    Ratio("T-accounts of June, data step / bare SQL of June's lines", step, bare, 2.0);
    const auto [read, bare2] = lgbench::BestOf(
        5, lgbench::Seconds, [&] { TAccountsRead("lg5.mdb"); }, [&] { BareLines(path); });
    Ratio("T-accounts of June, reading only / bare SQL of June's lines", read, bare2, 2.0);
    const QString plan = Plan(path);
    const bool indexed = plan.contains(QStringLiteral("USING INDEX")) &&
                         plan.contains(QStringLiteral("year=? AND month=?")) && !plan.contains(QStringLiteral("SCAN"));
    g_ok = g_ok && indexed;
    std::printf("  plan of June's lines: %s  %s\n", qPrintable(plan), indexed ? "ok" : "NOT INDEXED");
    return g_ok ? 0 : 2;
}
