// The voucher import's cost against the least it could cost, in one run: importing a workbook of
// 100,000 voucher lines (every check, the rules of voucher entry, one transaction) against
// loading the same workbook with the workbook layer, reading the same cells and inserting the
// rows with the bare SQLite API in one transaction; the import must stay within 2 times. Each
// side runs several times, alternating, and the fastest run counts. Prints the ratio and the
// peak memory of the process after each side.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

#include "bench/CpuTime.h"
#include "core/MyDBUtils.h"
#include "platform/db/SqlFunctions.h"
#include "platform/forms/Seam.h"
#include "platform/sheet/Workbook.h"
#include "tests/core/TempInstall.h"
#include "vouchers/MyPzSr_FrmXLS.h"

namespace {

constexpr int kLines = 100000;
const char* const kHeader[] = {"年",           "月",           "日",           "凭证号",   "附件数",   "摘要",
                               "会计科目代码", "会计科目名称", "辅助科目名称", "借方数量", "借方单价", "借方金额",
                               "贷方数量",     "贷方单价",     "贷方金额",     "制单人"};

bool MakeSet(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) return false;
    plat::db::RegisterSqlFunctions(db);
    const bool ok =
        sqlite3_exec(db,
                     "INSERT INTO kjkmGL (dm, mc, lb, fx, sx, jc, mj) VALUES ('1001', '库存现金', 0, 0, 0, 1, 1), "
                     "('560201', '办公费', 5, 0, 0, 2, 1), ('5602', '管理费用', 5, 0, 0, 1, 0)",
                     nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

bool MakeBook(const QString& path) {
    plat::sheet::Workbook book;
    plat::sheet::Sheet& s = book.SheetAt(1);
    for (int c = 0; c < 16; ++c) s.SetText(1, c + 1, QString::fromUtf8(kHeader[c]));
    for (int i = 0; i < kLines; ++i) {
        const int r = i + 2, voucher = i / 2 + 1;
        const double amount = (i / 2 * 37 % 100000) / 100.0 + 1;
        s.SetNumber(r, 1, 2024);
        s.SetNumber(r, 2, 5);
        s.SetNumber(r, 3, voucher % 28 + 1);
        s.SetNumber(r, 4, voucher);
        s.SetNumber(r, 5, 1);
        s.SetText(r, 6, QStringLiteral("支付办公费"));
        s.SetText(r, 7, i % 2 ? QStringLiteral("1001") : QStringLiteral("560201"));
        s.SetText(r, 16, QStringLiteral("张会计"));
        s.SetNumber(r, i % 2 ? 15 : 12, amount);
    }
    return book.SaveAs(path).ok;
}

long PeakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void Empty(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    sqlite3_exec(db, "DELETE FROM pzGL", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    lgtest::TempInstall inst;
    const QString file = inst.SysData() + "lg5.mdb", book = inst.Root() + "pz.xlsx";
    if (!inst.NewAccountSet("lg5.mdb") || !MakeSet(file) || !MakeBook(book)) {
        std::fprintf(stderr, "import_pz: cannot make the set or the workbook\n");
        return 1;
    }
    plat::seam::Script script;
    script.AllowAny(plat::seam::Kind::Message).AllowAny(plat::seam::Kind::Question);
    lg::SetXlsLevels("4222");
    lg::XlsBeginYear = lg::XlsJzYear = lg::XlsImportYear = 2024;
    lg::XlsBeginMonth = 1;
    lg::XlsJzMonth = lg::XlsImportMonthFrom = lg::XlsImportMonthTo = 5;

    auto import = [&] {
        if (!lg::ImportPzFromXls(book, "lg5.mdb")) std::abort();
    };
    auto bare = [&] {
        plat::sheet::Workbook b;
        if (!b.Load(book).ok) std::abort();
        const plat::sheet::Sheet& s = b.SheetAt(1);
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        plat::db::RegisterSqlFunctions(db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            db,
            "INSERT INTO pzGL (year, month, day, pzh, XhInPzh, fjs, zy, kjdm, jfsl, jfdj, jfje, dfsl, dfdj, dfje, "
            "zdRen) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            -1, &st, nullptr);
        const int last = s.Used().lastRow;
        for (int r = 2; r <= last; ++r) {
            for (int c = 1; c <= 5; ++c) sqlite3_bind_int(st, c == 5 ? 6 : c, s.Text(r, c).toInt());
            sqlite3_bind_int(st, 5, r);
            const QByteArray zy = s.Text(r, 6).toUtf8(), dm = s.Text(r, 7).toUtf8(), ren = s.Text(r, 16).toUtf8();
            sqlite3_bind_text(st, 7, zy.constData(), int(zy.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 8, dm.constData(), int(dm.size()), SQLITE_TRANSIENT);
            for (int c = 10; c <= 15; ++c) sqlite3_bind_double(st, c - 1, s.Text(r, c).toDouble());
            sqlite3_bind_text(st, 15, ren.constData(), int(ren.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_DONE) std::abort();
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    double tImport = 1e30, tBare = 1e30;
    long peakBare = 0, peakImport = 0;
    for (int i = 0; i < 3; ++i) {
        Empty(file);
        tBare = std::min(tBare, lgbench::Seconds(bare));
        peakBare = std::max(peakBare, PeakKiB());
        Empty(file);
        tImport = std::min(tImport, lgbench::Seconds(import));
        peakImport = std::max(peakImport, PeakKiB());
    }
    const double ratio = tImport / tBare;
    std::printf("import %d voucher lines: import %.3f s, layer and bare SQLite %.3f s, ratio %.2f (limit 2.00) %s\n",
                kLines, tImport, tBare, ratio, ratio <= 2.0 ? "ok" : "TOO SLOW");
    std::printf("peak memory: %.1f MiB after the baseline, %.1f MiB after the import\n", peakBare / 1024.0,
                peakImport / 1024.0);
    return ratio <= 2.0 ? 0 : 2;
}
