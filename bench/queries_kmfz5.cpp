// The saved query JDY_YM_Kmfz5 (balances per account and auxiliary subject) for December over
// 1,000,000 voucher lines of one year and 2,000 opening rows, against one hand-written GROUP BY
// of the same lines, both opened through OpenQuery and walked to the end in the same run. The
// saved query must stay within 1.5 times the scan. Each side runs several times, alternating;
// the fastest run of each counts. Prints the ratio, and also the time for one account (the
// balance pop-up's case).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>

#include "core/MyDBUtils.h"
#include "platform/db/SqlFunctions.h"
#include "tests/core/TempInstall.h"

namespace {

constexpr int kLines = 1000000;
constexpr int kAccounts = 500;
constexpr int kSubjects = 4;  // per account: 2,000 pairs, each with an opening row

QString Code(int account) { return QString::number(1001 + account / 10) + QString::number(account % 10 + 100); }

bool Fill(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) return false;
    plat::db::RegisterSqlFunctions(db);
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *km = nullptr, *ye = nullptr, *pz = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO kjkmGL(dm, mc, lb, fx, jc, mj) VALUES (?1, ?1, ?2, ?2, 2, 1)", -1, &km,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO yeGL(year, month, kjdm, fzdm1, ncJE, JE, ncSL, SL) "
                       "VALUES (2024, 1, ?1, ?2, ?3, ?3, ?4, ?4)",
                       -1, &ye, nullptr);
    sqlite3_prepare_v2(
        db,
        "INSERT INTO pzGL(year, month, day, pzh, XhInPzh, zy, kjdm, fzdm1, jfje, dfje, jfsl, dfsl, zdRen) "
        "VALUES (2024, ?1, ?2, ?3, ?4, '收到货款', ?5, ?6, ?7, ?8, ?9, ?10, '张三')",
        -1, &pz, nullptr);
    for (int a = 0; a < kAccounts && ok; ++a) {
        const QByteArray code = Code(a).toUtf8();
        sqlite3_bind_text(km, 1, code.constData(), code.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(km, 2, a % 3 == 0 ? 1 : 0);
        ok = sqlite3_step(km) == SQLITE_DONE;
        sqlite3_reset(km);
        for (int s = 0; s < kSubjects && ok; ++s) {
            sqlite3_bind_text(ye, 1, code.constData(), code.size(), SQLITE_TRANSIENT);
            sqlite3_bind_int(ye, 2, s);
            sqlite3_bind_double(ye, 3, 1000 + a);
            sqlite3_bind_double(ye, 4, s);
            ok = sqlite3_step(ye) == SQLITE_DONE;
            sqlite3_reset(ye);
        }
    }
    for (int i = 0; i < kLines && ok; ++i) {
        const int pair = static_cast<int>((i * 7919LL) % (kAccounts * kSubjects));
        const QByteArray code = Code(pair / kSubjects).toUtf8();
        const double amount = (i * 37 % 100000) / 100.0;
        sqlite3_bind_int(pz, 1, i / (kLines / 12) % 12 + 1);
        sqlite3_bind_int(pz, 2, i % 28 + 1);
        sqlite3_bind_int(pz, 3, i / 4 + 1);
        sqlite3_bind_int(pz, 4, i % 4 + 1);
        sqlite3_bind_text(pz, 5, code.constData(), code.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(pz, 6, pair % kSubjects);
        sqlite3_bind_double(pz, 7, i % 2 ? amount : 0);
        sqlite3_bind_double(pz, 8, i % 2 ? 0 : amount);
        sqlite3_bind_double(pz, 9, i % 2 ? 1 : 0);
        sqlite3_bind_double(pz, 10, i % 2 ? 0 : 1);
        ok = sqlite3_step(pz) == SQLITE_DONE;
        sqlite3_reset(pz);
    }
    sqlite3_finalize(km);
    sqlite3_finalize(ye);
    sqlite3_finalize(pz);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Opens the statement, walks every row reading two fields; the number of rows.
int Walk(const QString& sql, const QString& p1 = {}, const QString& p2 = {}, const QString& p3 = {},
         const QString& p4 = {}) {
    lg::Query q;
    if (!lg::OpenQuery(q, "lg5.mdb", sql, p1, p2, p3, p4)) std::abort();
    double sum = 0;
    int rows = 0;
    for (q->First(); !q->Eof(); q->Next(), ++rows) sum += q->AsFloat(2) + q->AsString(0).size();
    benchmark::DoNotOptimize(sum);
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    lgtest::TempInstall inst;  // the account set is lg5.mdb
    if (!inst.NewAccountSet("lg5.mdb") || !Fill(inst.SysData() + "lg5.mdb"))
        return std::fprintf(stderr, "queries_kmfz5: cannot make the account set\n"), 1;
    const QString saved = "select kjdm, fzdm1, jeYE, slYE, jfjeLJ, dfjeLJ from JDY_YM_Kmfz5";
    const QString scan =
        "SELECT kjdm, fzdm1, sum(jfje) - sum(dfje), sum(jfsl) - sum(dfsl), sum(jfje), sum(dfje) FROM pzGL "
        "WHERE year = 2024 AND month <= 12 GROUP BY kjdm, fzdm1";

    double best[2] = {1e30, 1e30};
    int rows[2] = {0, 0};
    QElapsedTimer t;
    for (int run = 0; run < 5; ++run) {
        t.start();
        rows[0] = Walk(saved, "0", "z", "2024", "12");
        best[0] = std::min(best[0], t.nsecsElapsed() / 1e9);
        t.start();
        rows[1] = Walk(scan);
        best[1] = std::min(best[1], t.nsecsElapsed() / 1e9);
    }
    if (rows[0] != kAccounts * kSubjects || rows[1] != kAccounts * kSubjects) {
        std::fprintf(stderr, "queries_kmfz5: %d and %d rows, expected %d\n", rows[0], rows[1], kAccounts * kSubjects);
        return 1;
    }
    t.start();
    const int one = Walk(saved, Code(7), Code(7), "2024", "12");
    const double tOne = t.nsecsElapsed() / 1e9;

    const double ratio = best[0] / best[1];
    std::printf(
        "JDY_YM_Kmfz5, December over %d lines and %d opening rows: %.3f s; GROUP BY scan %.3f s; "
        "ratio %.2f (limit 1.50) %s\n",
        kLines, kAccounts * kSubjects, best[0], best[1], ratio, ratio <= 1.5 ? "ok" : "TOO SLOW");
    std::printf("JDY_YM_Kmfz5 for one account (%d rows): %.4f s\n", one, tOne);
    return ratio <= 1.5 ? 0 : 2;
}
