// The full-set export over an account set of 1,000,000 voucher lines of one year (1,000 leaf
// accounts below 100 level-1 accounts, 20 of them journal accounts with a bank holder), each
// workbook against a baseline that reads the same rows through the bare SQL (the statement
// prepared and stepped with the SQLite API) and writes the same cells straight through the
// workbook layer:
//  1. the vouchers of June (about 83,000 lines) as voucher blocks;
//  2. the general ledger of the year, totals only;
//  3. the detail ledgers of the year in mode 4 (box 1: every leaf account's book);
//  4. the journal of the year.
// Within 2 times each; the activity list that the ledger workbooks of a set share is read once
// and timed on its own. The book rows are read a book at a time; the sheets are held until the
// workbook is saved, so the peak memory of the process is printed after the baselines and after
// the export (the baselines run first).
#include <sqlite3.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>

#include "analysis/MyQtExp2Books.h"
#include "bench/CpuTime.h"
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
constexpr int kJournalEvery = 50;  // every 50th leaf is a journal account (20 of them)
constexpr int kHolder = 1;
constexpr const char* kDb = "lg5.mdb";

QString Level1(int a) { return QString::number(1001 + a); }
QString Leaf(int leaf) {
    return Level1(leaf / kLeavesEach) + QStringLiteral("%1").arg(leaf % kLeavesEach + 1, 2, 10, QLatin1Char('0'));
}
bool IsJournal(int leaf) { return leaf % kJournalEvery == 0; }

bool Fill(const QString& path) {
    {
        lgbench::BookWriter w(path);
        for (int a = 0; a < kLeaves && w.Ok(); ++a) {
            const QByteArray code = Leaf(a).toUtf8();
            w.Account(code, a % 3 == 0 ? 1 : 0);
            w.Opening(code, IsJournal(a) ? kHolder : 0, 1000 + a, 0);
        }
        for (int i = 0; i < kLines && w.Ok(); ++i) {
            const int leaf = static_cast<int>((i * 7919LL) % kLeaves);
            const double amount = (i * 37 % 100000) / 100.0;
            w.Line(i / (kLines / 12) % 12 + 1, i % 28 + 1, i / 4 + 1, i % 4 + 1, Leaf(leaf).toUtf8(),
                   IsJournal(leaf) ? kHolder : 0, i % 2 ? amount : 0, i % 2 ? 0 : amount, 0, 0);
        }
        if (!w.Commit()) return false;
    }
    for (int a = 0; a < kLevel1; ++a)
        if (!lg::ExecSqlArgs(kDb, "INSERT INTO kjkmGL(dm, mc, fx, jc, mj) VALUES (?, ?, 0, 1, 0)",
                             {Level1(a), Level1(a)}))
            return false;
    QStringList journal;
    for (int a = 0; a < kLeaves; a += kJournalEvery) journal << QLatin1Char('\'') + Leaf(a) + QLatin1Char('\'');
    const QString in = journal.join(QLatin1Char(','));
    return lg::ExecSql(kDb, QStringLiteral("UPDATE kjkmGL SET sx = 2 WHERE dm IN (%1)").arg(in)) &&
           lg::ExecSql(kDb, QStringLiteral("UPDATE pzGL SET kjsx = 2 WHERE kjdm IN (%1)").arg(in)) &&
           lg::ExecSql(kDb, QStringLiteral("UPDATE yeGL SET kjsx = 2 WHERE kjdm IN (%1)").arg(in)) &&
           lg::ExecSqlArgs(kDb, "INSERT INTO fzkmGL(id, bh, mc, sx, py) VALUES (?, 2, '基本户', 0, 'jbh')", {kHolder});
}

long PeakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// ---- the baselines: the same statements stepped, the same cells written

struct Bare {
    plat::Connection& c;
    QString folder;
    plat::sheet::StyleId style = 0;

    sqlite3_stmt* Prepare(const QString& sql, const QVariantList& binds, const QStringList& params) {
        sqlite3_stmt* st = nullptr;
        if (!c.Prepare(sql, binds, params, &st)) std::abort();
        return st;
    }
    static QString Text(sqlite3_stmt* st, int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                 sqlite3_column_bytes(st, i));
    }
    // The book's rows from row 5 of a new front sheet: every column of a row read, `cells` of
    // them written (numbers, the summary as text); only the totals when totalsOnly.
    int Book(plat::sheet::Workbook& book, const QString& query, const QStringList& params, const QVariantList& more,
             int cells, bool totalsOnly) {
        QString sql = QStringLiteral("SELECT * FROM %1 WHERE month >= 1 AND month <= 12").arg(query);
        if (!more.isEmpty()) sql += QStringLiteral(" AND fzdm1 = ?");
        sqlite3_stmt* st = Prepare(sql, more, params);
        plat::sheet::Sheet& s = book.AddSheet({}, 1);
        const int n = sqlite3_column_count(st);
        int zy = -1, flag = -1;
        for (int i = 0; i < n; ++i) {
            if (QLatin1String(sqlite3_column_name(st, i)) == QLatin1String("zy")) zy = i;
            if (QLatin1String(sqlite3_column_name(st, i)) == QLatin1String("flag")) flag = i;
        }
        int row = 5, rows = 0;
        s.SetText(3, 2, QStringLiteral("会计科目：") + params.value(0), style);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            if (totalsOnly && sqlite3_column_int(st, flag) == 3) continue;
            for (int k = 0; k < cells; ++k) {
                const int i = k % n;
                if (i == zy) s.SetText(row, 2 + k, Text(st, i), style);
                else s.SetNumber(row, 2 + k, sqlite3_column_double(st, i), style);
            }
            ++row;
        }
        sqlite3_finalize(st);
        return rows;
    }
    void Save(plat::sheet::Workbook& book, const char* name) {
        if (!book.SaveAs(folder + QString::fromUtf8(name)).ok) std::abort();
    }

    void Vouchers() {
        plat::sheet::Workbook book;
        sqlite3_stmt* st = Prepare(
            "SELECT year, month, day, pzh, fjs, zgRen, jzRen, shRen, zdRen, zy, kjdm, kjkmmc, fzkmmc1, jfsl, dfsl, "
            "jfje, dfje FROM A4 WHERE month >= 6 AND month <= 6 ORDER BY year, month, pzh, XhInPzh, id",
            {}, {"0", "z", "2024"});
        plat::sheet::Sheet& s = book.SheetAt(1);
        int block = -1, pzh = -1, line = 0;
        // A block as the voucher form has it: head, titles, five line rows, totals, signatures.
        auto open = [&](sqlite3_stmt* st) {
            const int r0 = 14 * ++block + 1;
            s.SetText(r0 + 1, 4, QStringLiteral("记  账  凭  证"), style);
            s.SetText(r0 + 2, 8, QStringLiteral("凭证号：%1(1/1)").arg(pzh), style);
            s.SetText(r0 + 3, 2, QStringLiteral("单位名称：某某"), style);
            s.SetText(r0 + 3, 4, Text(st, 0) + Text(st, 1) + Text(st, 2), style);
            s.SetText(r0 + 3, 8, QStringLiteral("附件数：") + Text(st, 4), style);
            for (int c = 2; c <= 8; ++c) s.SetText(r0 + 4, c, QStringLiteral("摘要"), style);
            for (int r = r0 + 5; r <= r0 + 10; ++r)
                for (int c = 2; c <= 8; ++c) s.SetCellStyle(r, c, style);
            s.SetText(r0 + 10, 2, QStringLiteral("  合        计"), style);
            s.SetText(r0 + 11, 2, QStringLiteral("主管：") + Text(st, 5), style);
            s.SetText(r0 + 11, 4, QStringLiteral("记账：") + Text(st, 6), style);
            s.SetText(r0 + 11, 8, QStringLiteral("制单：") + Text(st, 8), style);
            for (int r = r0; r <= r0 + 12; ++r) s.SetRowHeight(r, 24);
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (sqlite3_column_int(st, 3) != pzh || line == 5) {
                pzh = sqlite3_column_int(st, 3);
                line = 0;
                open(st);
            }
            const int r = 14 * block + 6 + line++;
            s.SetText(r, 2, Text(st, 9), style);
            s.SetText(r, 3, Text(st, 10), style);
            s.SetText(r, 4, Text(st, 11), style);
            s.SetText(r, 5, Text(st, 12), style);
            s.SetNumber(r, 7, sqlite3_column_double(st, 15), style);
            s.SetNumber(r, 8, sqlite3_column_double(st, 16), style);
        }
        sqlite3_finalize(st);
        Save(book, "bare_pz.xlsx");
    }
    void General() {
        plat::sheet::Workbook book;
        for (int a = kLevel1 - 1; a >= 0; --a)
            Book(book, lg::kBookGeneral, {Level1(a), Level1(a) + 'z', "2024"}, {}, 6, true);
        Save(book, "bare_zz.xlsx");
    }
    void Detail() {
        plat::sheet::Workbook book;
        for (int a = kLeaves - 1; a >= 0; --a) {
            if (IsJournal(a)) Book(book, lg::kBookAux, {Leaf(a), Leaf(a), "2024"}, {kHolder}, 9, false);
            else Book(book, lg::kBookDetail, {Leaf(a), Leaf(a), "2024"}, {}, 9, false);
        }
        Save(book, "bare_mx.xlsx");
    }
    void Journal() {
        plat::sheet::Workbook book;
        for (int a = kLeaves - 1; a >= 0; --a)
            if (IsJournal(a)) Book(book, lg::kBookJournal, {Leaf(a), Leaf(a), "2024"}, {kHolder}, 18, false);
        Save(book, "bare_rjz.xlsx");
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    lgtest::TempInstall inst;
    if (!inst.NewAccountSet(kDb) || !Fill(inst.SysData() + kDb))
        return std::fprintf(stderr, "full_set_export: cannot make the account set\n"), 1;
    lg::Connection c;
    if (!lg::OpenConnection(c, kDb)) return 1;
    const QString out = inst.Root() + QStringLiteral("export/");
    QDir().mkpath(out);

    Bare bare{*c, out};
    lg::ExpJob job;
    job.zt = {QString::fromUtf8(kDb), 5, QStringLiteral("基准"), QStringLiteral("某某")};
    job.yearText = QStringLiteral("2024");
    job.folder = out;
    job.settings = lg::ExpAllDefaults();
    const char* names[4] = {"vouchers of June", "general ledger, totals only", "detail ledgers, mode 4 box 1",
                            "journal"};
    double bareTime[4], exportTime[4];
    bareTime[0] = lgbench::Seconds([&] { bare.Vouchers(); });
    bareTime[1] = lgbench::Seconds([&] { bare.General(); });
    bareTime[2] = lgbench::Seconds([&] { bare.Detail(); });
    bareTime[3] = lgbench::Seconds([&] { bare.Journal(); });
    const long peakBare = PeakKiB();

    bool written = true;
    auto take = [&](const lg::ExpBookResult& res) { written = written && res.status == lg::ExpBookResult::Written; };
    {
        job.month1 = job.month2 = 6;
        lg::ExpZtRun june(job);
        QString error;
        if (!june.Open(error)) std::abort();
        exportTime[0] = lgbench::Seconds([&] { take(june.ExpPzBook()); });
    }
    // The year's ledgers share one set's run, as the export runs them: the activity list once.
    job.month1 = 1;
    job.month2 = 12;
    lg::ExpZtRun year(job);
    QString error;
    if (!year.Open(error)) std::abort();
    const double activity = lgbench::Seconds([&] {
        if (!year.LoadActivity(error)) std::abort();
    });
    exportTime[1] = lgbench::Seconds([&] { take(year.ExpZzBook()); });
    exportTime[2] = lgbench::Seconds([&] { take(year.ExpMxBook(4, 1)); });
    exportTime[3] = lgbench::Seconds([&] { take(year.ExpRjzBook()); });
    const long peakExport = PeakKiB();
    if (!written) return std::fprintf(stderr, "full_set_export: a workbook was not written\n"), 1;

    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        const double ratio = exportTime[i] / bareTime[i];
        ok = ok && ratio <= 2;
        std::printf("%s over %d lines: export %.2f s; bare SQL and workbook layer %.2f s; ratio %.2f (limit 2.00) %s\n",
                    names[i], kLines, exportTime[i], bareTime[i], ratio, ratio <= 2 ? "ok" : "TOO SLOW");
    }
    std::printf("the activity list of the year (once a set, for every ledger workbook): %.2f s\n", activity);
    std::printf("peak memory: %.1f MiB after the baselines, %.1f MiB after the export\n", peakBare / 1024.0,
                peakExport / 1024.0);
    return ok ? 0 : 2;
}
