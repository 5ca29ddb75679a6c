// Voucher entry against the bare SQLite API, in an account set that already holds 1,000,000
// voucher lines, in one run:
//  1. saving a voucher of 50 lines through the window's save path (its checks, the one
//     transaction of the save, the reload of the saved voucher) against inserting the same rows
//     with sqlite3 in one transaction into the same file, the file's triggers firing for both;
//     within 3 times;
//  2. showing a voucher (LoadVoucher) against the bare indexed select of its rows: within 2 times.
// Both baselines open the file themselves, as OpenQuery does, and commit with synchronous=FULL.
// The file lies in the build folder, not on a memory file system; the path is printed. Each side
// runs several times, alternating, and the fastest run counts (wall clock: a commit waits for the
// disk). Prints both ratios.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "bench/PzGLFill.h"
#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "platform/db/SqlFunctions.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/core/TempInstall.h"
#include "vouchers/MyPzSr.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kLinesPerVoucher = 4;
constexpr int kSavedLines = 50;

double Seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::pair<double, double> Best(int runs, const std::function<void()>& a, const std::function<void()>& b) {
    return lgbench::BestOf(runs, Seconds, a, b);
}

sqlite3* OpenBare(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    plat::db::RegisterSqlFunctions(db);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return db;
}

// Line i of the saved voucher: debits on the first half, credits on the second.
lg::PzLine SavedLine(int i) {
    lg::PzLine l;
    const bool debit = i < kSavedLines / 2;
    l[lg::kPzZy] = QString::fromUtf8(lgbench::kSummaries[i % 6]);
    l[lg::kPzKjdm] = debit ? "6602" : "1002";
    l[lg::kPzKjmc] = debit ? QStringLiteral("管理费用") : QStringLiteral("银行存款");
    l[lg::kPzLb] = debit ? "5" : "0";
    l[lg::kPzFx] = "0";
    l[lg::kPzJfje] = debit ? QString::number(10 + i) : "0";
    l[lg::kPzDfje] = debit ? "0" : QString::number(10 + i - kSavedLines / 2);
    lg::FillEmptyNumberCells(l);
    l[lg::kPzKjsxOld] = l[lg::kPzKjsx];
    return l;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The installation in the build folder: a commit there reaches a real disk.
    const QString where = QDir(QCoreApplication::applicationDirPath()).absolutePath();
    qputenv("TMPDIR", QFile::encodeName(where));
    lgtest::TempInstall inst;
    const QString file = inst.SysData() + "lg5.mdb";
    if (!inst.NewAccountSet("lg5.mdb") || !lgbench::FillPzGL(file, kRows, kLinesPerVoucher) ||
        !lg::ExecSql("lg5.mdb",
                     "INSERT INTO kjkmGL (dm, mc, lb, fx, sx, jc, mj) VALUES ('1002', '银行存款', 0, 0, 0, 1, 1), "
                     "('6602', '管理费用', 5, 0, 0, 1, 1)") ||
        !lg::ExecSql("lgSys.mdb",
                     "INSERT INTO ztGL (xh, mc, dbname, beginYear, beginMonth, jzYear, jzMonth, IsSelect, Pause) "
                     "VALUES ('01', '基准账套', 'lg5.mdb', 2024, 1, 2024, 1, 0, 0)")) {
        std::fprintf(stderr, "voucher_entry: cannot make the test file\n");
        return 1;
    }
    std::printf("account set with %d voucher lines: %s\n", kRows, qPrintable(file));
    lg::OperatorName = "张三";
    plat::seam::Script answers;  // "保存成功！" and the like are answered at once
    answers.AllowAny(plat::seam::Kind::Message).AllowAny(plat::seam::Kind::Question);

    lg::TfrmPzSr w;
    lg::frmPzSr = &w;
    w.show();
    if (lg::PzSrDbName != "lg5.mdb") {
        std::fprintf(stderr, "voucher_entry: the window did not choose the set\n");
        return 1;
    }

    // 1. Saving.
    int next = lg::VoucherPzhMax("lg5.mdb", 2024, 1) + 1;
    auto windowSave = [&] {
        w.btnAdd1Click();  // the next number of the month
        w.StringGrid1->SetRowCount(kSavedLines + 1);
        for (int i = 0; i < kSavedLines; ++i) w.SetRowLine(i + 1, SavedLine(i));
        lg::PzSrModified = true;
        const double t = Seconds([&] { w.btnSaveClick(); });
        if (lg::PzSrState != lg::kPzViewing || w.DataRows() != kSavedLines) std::abort();
        ++next;
        return t;
    };
    auto bareSave = [&] {
        const int pzh = next++;
        sqlite3* db = OpenBare(file);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO pzGL (year, month, day, pzh, XhInPzh, fjs, zy, kjdm, kjsx, fzdm1, fzsx, fzdm2, "
                           "qtxx1, qtxx2, jfje, dfje, jfsl, jfdj, dfsl, dfdj, bz, zdRen, shRen, jzRen, zgRen) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                           -1, &st, nullptr);
        for (int i = 0; i < kSavedLines; ++i) {
            const lg::PzLine l = SavedLine(i);
            const QByteArray zy = l[lg::kPzZy].toUtf8(), kjdm = l[lg::kPzKjdm].toUtf8();
            int k = 1;
            for (int v : {2024, 1, 1, pzh, i + 1, 0}) sqlite3_bind_int(st, k++, v);
            sqlite3_bind_text(st, k++, zy.constData(), zy.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, k++, kjdm.constData(), kjdm.size(), SQLITE_TRANSIENT);
            for (int n = 0; n < 4; ++n) sqlite3_bind_int(st, k++, 0);
            sqlite3_bind_text(st, k++, "", 0, SQLITE_STATIC);
            sqlite3_bind_text(st, k++, "", 0, SQLITE_STATIC);
            sqlite3_bind_double(st, k++, l[lg::kPzJfje].toDouble());
            sqlite3_bind_double(st, k++, l[lg::kPzDfje].toDouble());
            for (int n = 0; n < 4; ++n) sqlite3_bind_double(st, k++, 0);
            sqlite3_bind_text(st, k++, "", 0, SQLITE_STATIC);
            sqlite3_bind_text(st, k++, "张三", -1, SQLITE_STATIC);
            for (int n = 0; n < 3; ++n) sqlite3_bind_text(st, k++, "", 0, SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE) std::abort();
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        sqlite3_close(db);
    };
    double tWindow = 1e30, tBareSave = 1e30;
    for (int i = 0; i < 25; ++i) {
        tWindow = std::min(tWindow, windowSave());
        tBareSave = std::min(tBareSave, Seconds(bareSave));
    }

    // 2. Showing a voucher of the filled months.
    constexpr int kLoads = 200;
    auto loads = [&] {
        for (int i = 0; i < kLoads; ++i) {
            w.LoadVoucher("2024", QString::number(i % 12 + 1), true, QString::number(i % 1000 + 1));
            if (lg::PzSrPzRows->RecordCount() != kLinesPerVoucher) std::abort();
        }
    };
    auto bareLoads = [&] {
        for (int i = 0; i < kLoads; ++i) {
            sqlite3* db = OpenBare(file);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "select * from pzGL where year = ? and month = ? and pzh = ? order by XhInPzh,id",
                               -1, &st, nullptr);
            sqlite3_bind_int(st, 1, 2024);
            sqlite3_bind_int(st, 2, i % 12 + 1);
            sqlite3_bind_int(st, 3, i % 1000 + 1);
            double sum = 0;
            const int rows = lgbench::StepReadingEveryColumn(st, sum);
            benchmark::DoNotOptimize(sum);
            sqlite3_finalize(st);
            sqlite3_close(db);
            if (rows != kLinesPerVoucher) std::abort();
        }
    };
    const auto [tLoad, tBareLoad] = Best(9, loads, bareLoads);

    const double r1 = tWindow / tBareSave, r2 = tLoad / tBareLoad;
    std::printf("save %d lines: window %.2f ms, bare SQLite %.2f ms, ratio %.2f (limit 3.00) %s\n", kSavedLines,
                tWindow * 1e3, tBareSave * 1e3, r1, r1 <= 3.0 ? "ok" : "TOO SLOW");
    std::printf("show a voucher: LoadVoucher %.1f us, bare select %.1f us, ratio %.2f (limit 2.00) %s\n",
                tLoad / kLoads * 1e6, tBareLoad / kLoads * 1e6, r2, r2 <= 2.0 ? "ok" : "TOO SLOW");
    lg::frmPzSr = nullptr;
    return r1 <= 3.0 && r2 <= 2.0 ? 0 : 2;
}
