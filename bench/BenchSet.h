#pragma once
// The registered account set "基准账套" ("lg5.mdb") of the window benchmarks: its voucher lines
// filled through the bare SQLite API, the accounts they name and the subjects they carry, so that
// the saved queries find their names.
#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "bench/PzGLFill.h"
#include "core/MyDBUtils.h"
#include "platform/db/SqlFunctions.h"
#include "tests/core/TempInstall.h"

namespace lgbench {

inline bool FillNames(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) return false;
    plat::db::RegisterSqlFunctions(db);
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const char* dm : kAccounts) {
        const QByteArray sql =
            QByteArray("INSERT INTO kjkmGL(dm, mc, jc, mj) VALUES ('") + dm + "', '科目" + dm + "', 1, 1)";
        ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    for (int id = 1; id < 50; ++id) {
        const QByteArray sql = "INSERT INTO fzkmGL(id, bh, mc) VALUES (" + QByteArray::number(id) + ", 7, '单位" +
                               QByteArray::number(id) + "')";
        ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The set made and registered in the installation; its file's path, empty when it cannot be made.
inline QString MakeBenchSet(lgtest::TempInstall& inst, int rows, int linesPerVoucher) {
    const QString file = inst.SysData() + "lg5.mdb";
    if (!inst.NewAccountSet("lg5.mdb") || !FillPzGL(file, rows, linesPerVoucher) || !FillNames(file) ||
        !lg::ExecSql("lgSys.mdb",
                     "INSERT INTO ztGL (xh, mc, dbname, beginYear, beginMonth, jzYear, jzMonth, IsSelect, Pause) "
                     "VALUES ('01', '基准账套', 'lg5.mdb', 2024, 1, 2024, 1, 0, 0)"))
        return {};
    return file;
}

}  // namespace lgbench
