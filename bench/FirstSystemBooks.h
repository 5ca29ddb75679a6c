#pragma once
// Books of the first shipped accounting system written straight into an account set's file for
// the benchmarks: its chart (and, when asked, its automatic-voucher definitions) taken from the
// built template database, an opening balance for every leaf account, and voucher lines of 2024
// spread over the leaves, debit and credit in turn, two lines to a voucher.
#include <sqlite3.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include "platform/db/SqlFunctions.h"

namespace lgbench {

// The leaves' codes in `leaves`; false when the file cannot be written.
inline bool FillFirstSystem(const QString& path, int lines, bool withDefinitions, QStringList& leaves) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) return false;
    plat::db::RegisterSqlFunctions(db);
    const QByteArray attach = "ATTACH '" + QFile::encodeName(QString(LG_GEN_DIR) + "/lgFrm.mdb") + "' AS f";
    bool ok = sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db,
                           "INSERT INTO kjkmGL(dm, mc, py, wb, jc, mj, lb, fx, sx, hb)"
                           " SELECT dm, mc, py, wb, jc, mj, lb, fx, sx, hb FROM f.kjkmGL0 WHERE zdbh = 1",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok && withDefinitions)
        ok = sqlite3_exec(
                 db,
                 "INSERT INTO pzAutoMcGL2(xh, bh, LB, zy0, fjs, iWhere, iWhen, toKjdm, toKjfx, toFzdm1, toUseYe)"
                 " SELECT xh, bh, LB, zy0, fjs, iWhere, iWhen, toKjdm, toKjfx, toFzdm1, toUseYe"
                 " FROM f.pzAutoMcGL2_0 WHERE zdbh = 1;"
                 "INSERT INTO pzAutoDyGL2(bh, fromKjdm, fromFzdm1)"
                 " SELECT bh, fromKjdm, fromFzdm1 FROM f.pzAutoDyGL2_0 WHERE zdbh = 1",
                 nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT dm FROM kjkmGL WHERE mj <> 0 ORDER BY dm", -1, &st, nullptr);
    while (ok && sqlite3_step(st) == SQLITE_ROW)
        leaves << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    ok = ok && !leaves.isEmpty() && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *ye = nullptr, *pz = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO yeGL(year, month, kjdm, ncJE, JE) VALUES (2024, 1, ?1, ?2, ?2)", -1, &ye,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO pzGL(year, month, day, pzh, XhInPzh, zy, kjdm, jfje, dfje) "
                       "VALUES (2024, ?1, 1, ?2, ?3, '摘要', ?4, ?5, ?6)",
                       -1, &pz, nullptr);
    for (int i = 0; i < leaves.size() && ok; ++i) {
        const QByteArray code = leaves[i].toUtf8();
        sqlite3_bind_text(ye, 1, code.constData(), code.size(), SQLITE_TRANSIENT);
        sqlite3_bind_double(ye, 2, 1000 + i);
        ok = sqlite3_step(ye) == SQLITE_DONE;
        sqlite3_reset(ye);
    }
    for (int i = 0; i < lines && ok; ++i) {
        const QByteArray code = leaves[static_cast<int>((i * 7919LL) % leaves.size())].toUtf8();
        const double amount = (i * 37 % 100000) / 100.0;
        sqlite3_bind_int(pz, 1, i / (lines / 12) % 12 + 1);
        sqlite3_bind_int(pz, 2, i / 2 + 1);
        sqlite3_bind_int(pz, 3, i % 2 + 1);
        sqlite3_bind_text(pz, 4, code.constData(), code.size(), SQLITE_TRANSIENT);
        sqlite3_bind_double(pz, 5, i % 2 ? amount : 0);
        sqlite3_bind_double(pz, 6, i % 2 ? 0 : amount);
        ok = sqlite3_step(pz) == SQLITE_DONE;
        sqlite3_reset(pz);
    }
    sqlite3_finalize(ye);
    sqlite3_finalize(pz);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace lgbench
