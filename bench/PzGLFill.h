#pragma once
// What the benchmarks share: an account-set file filled through the bare SQLite API with
// a given number of pzGL rows, a few lines per voucher spread over the twelve months of 2024, and
// the best of alternating runs.
#include <sqlite3.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/db/SqlFunctions.h"

namespace lgbench {

const char* const kSummaries[] = {"收到货款", "支付办公费", "提取备用金", "计提工资", "结转成本", "销售商品收入"};
const char* const kAccounts[] = {"1001", "1002", "112201", "220201", "6001", "660201", "222101", "1405"};

// The rows go in in one transaction; false when the file cannot be written.
inline bool FillPzGL(const QString& path, int rows, int linesPerVoucher) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) return false;
    plat::db::RegisterSqlFunctions(db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO pzGL(year, month, day, pzh, XhInPzh, fjs, zy, kjdm, kjsx, fzdm1, fzsx, fzdm2, "
                       "qtxx1, qtxx2, jfje, dfje, jfsl, jfdj, dfsl, dfdj, bz, zdRen, shRen, jzRen, zgRen, IsAuto) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    bool ok = true;
    for (int i = 0; i < rows && ok; ++i) {
        const int voucher = i / linesPerVoucher;
        const int month = voucher % 12 + 1;
        const double amount = (i * 37 % 1000000) / 100.0;
        sqlite3_bind_int(st, 1, 2024);
        sqlite3_bind_int(st, 2, month);
        sqlite3_bind_int(st, 3, voucher % 28 + 1);
        sqlite3_bind_int(st, 4, voucher / 12 + 1);
        sqlite3_bind_int(st, 5, i % linesPerVoucher + 1);
        sqlite3_bind_int(st, 6, 1);
        sqlite3_bind_text(st, 7, kSummaries[i % 6], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 8, kAccounts[i % 8], -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 9, 0);
        sqlite3_bind_int(st, 10, i % 50);
        sqlite3_bind_int(st, 11, 0);
        sqlite3_bind_int(st, 12, 0);
        sqlite3_bind_text(st, 13, "", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 14, "", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 15, i % 2 ? amount : 0);
        sqlite3_bind_double(st, 16, i % 2 ? 0 : amount);
        for (int k = 17; k <= 20; ++k) sqlite3_bind_double(st, k, 0);
        sqlite3_bind_text(st, 21, "", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 22, "张三", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 23, "李四", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 24, "", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 25, "", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 26, 0);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Steps the statement to its end reading every column of every row, as a caller that uses the
// whole result would; the number of rows. `checksum` adds up what was read, for the caller to
// keep (benchmark::DoNotOptimize), so that the reads are not left out.
inline int StepReadingEveryColumn(sqlite3_stmt* st, double& checksum) {
    int rows = 0;
    double& sum = checksum;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_TEXT) sum += sqlite3_column_bytes(st, c);
            else sum += sqlite3_column_double(st, c);
        }
    }
    return rows;
}

// The fastest of `runs` alternating runs of each side, each timed by `seconds` (the machine's
// other work only ever adds time).
inline std::pair<double, double> BestOf(int runs, const std::function<double(const std::function<void()>&)>& seconds,
                                        const std::function<void()>& a, const std::function<void()>& b) {
    double ta = 1e30, tb = 1e30;
    for (int i = 0; i < runs; ++i) {
        ta = std::min(ta, seconds(a));
        tb = std::min(tb, seconds(b));
    }
    return {ta, tb};
}

}  // namespace lgbench
