// Period end of June over 1,000,000 voucher lines of 2024 in a set of the first accounting system
// with its shipped automatic-voucher definitions and report definition: the month's automatic
// vouchers made again in one transaction, the booking month moved and the month's report filled.
// Against the floor: one hand-written GROUP BY over pzGL and yeGL that gives the June balance of
// every leaf account, walked to the end. Period end must stay within 5 times the floor. Each side
// runs several times, alternating; the fastest run of each counts. Prints the ratio.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>

#include "bench/FirstSystemBooks.h"
#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "period/MyPzQm.h"
#include "tests/core/TempInstall.h"

namespace {

constexpr int kLines = 1000000;
constexpr int kMonth = 6;
constexpr const char* kDb = "lg5.mdb";

int WalkFloor() {
    lg::Query q;
    const QString sql =
        "SELECT kjdm, sum(je) FROM (SELECT kjdm, JE AS je FROM yeGL WHERE year = 2024"
        " UNION ALL SELECT kjdm, jfje - dfje FROM pzGL WHERE year = 2024 AND month <= 6) GROUP BY kjdm";
    if (!lg::OpenQuery(q, kDb, sql)) std::abort();
    double sum = 0;
    int rows = 0;
    for (q->First(); !q->Eof(); q->Next(), ++rows) sum += q->AsFloat(1);
    benchmark::DoNotOptimize(sum);
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    lgtest::TempInstall inst;
    QStringList leaves;
    if (!inst.NewAccountSet(kDb) || !lgbench::FillFirstSystem(inst.SysData() + kDb, kLines, true, leaves))
        return std::fprintf(stderr, "period_end: cannot make the account set\n"), 1;
    if (!QFile::copy(QString(LG_GEN_DIR) + "/bbdy_zd1.xlsx", inst.SysData() + "报表定义_帐套5.xlsx"))
        return std::fprintf(stderr, "period_end: no shipped template\n"), 1;
    if (!lg::ExecSql("lgSys.mdb",
                     "INSERT INTO ztGL (id, xh, mc, dbname, beginYear, beginMonth, jzYear, jzMonth, dwmc)"
                     " VALUES (5, '05', '测试', 'lg5.mdb', 2024, 1, 2024, 6, '某某公司')"))
        return 1;
    lg::OperatorName = "张三";
    lg::Query zt;
    if (!lg::OpenQuery(zt, "lgSys.mdb", "select * from ztGL where id = 5")) return 1;
    lg::LoadPzQmRunState(*zt, lg::PzQmPeriodText("2024", QString::number(kMonth)));
    lg::PzQmYear = 2024;
    lg::PzQmMonth = kMonth;

    double best[2] = {1e30, 1e30};
    int rows = 0;
    QStringList memo;
    lg::PzQmSetRun done;
    QElapsedTimer t;
    for (int run = 0; run < 3; ++run) {
        memo.clear();
        t.start();
        done = lg::RunPeriodEndSet({}, memo);
        best[0] = std::min(best[0], t.nsecsElapsed() / 1e9);
        t.start();
        rows = WalkFloor();
        best[1] = std::min(best[1], t.nsecsElapsed() / 1e9);
    }
    if (!done.booksDone || !done.reported) {
        std::fprintf(stderr, "period_end: the run failed\n%s\n", memo.join("\n").toUtf8().constData());
        return 1;
    }
    lg::Query autos;
    lg::OpenQuery(autos, kDb, "select count(*) from pzGL where IsAuto <> 0");
    const double ratio = best[0] / best[1];
    std::printf(
        "Period end of June over %d lines (%d automatic lines, the report included): %.3f s; "
        "GROUP BY of %d leaf balances %.3f s; ratio %.2f (limit 5.00) %s\n",
        kLines, autos->AsInteger(0), best[0], rows, best[1], ratio, ratio <= 5 ? "ok" : "TOO SLOW");
    return ratio <= 5 ? 0 : 2;
}
