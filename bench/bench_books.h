#pragma once
// Books written straight into an account set's file for the benchmarks: accounts of the chart,
// opening rows and voucher lines, all in one transaction, through statements prepared once.
#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "platform/db/SqlFunctions.h"

namespace lgbench {

class BookWriter {
public:
    explicit BookWriter(const QString& path) {
        if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) != SQLITE_OK) return;
        plat::db::RegisterSqlFunctions(m_db);
        m_ok = sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
               Prepare("INSERT INTO kjkmGL(dm, mc, lb, fx, jc, mj) VALUES (?1, ?1, ?2, ?2, 2, 1)", &m_km) &&
               Prepare(
                   "INSERT INTO yeGL(year, month, kjdm, fzdm1, ncJE, JE, ncSL, SL) "
                   "VALUES (2024, 1, ?1, ?2, ?3, ?3, ?4, ?4)",
                   &m_ye) &&
               Prepare(
                   "INSERT INTO pzGL(year, month, day, pzh, XhInPzh, zy, kjdm, fzdm1, jfje, dfje, jfsl, dfsl, zdRen) "
                   "VALUES (2024, ?1, ?2, ?3, ?4, '收到货款', ?5, ?6, ?7, ?8, ?9, ?10, '张三')",
                   &m_pz);
    }
    ~BookWriter() {
        sqlite3_finalize(m_km);
        sqlite3_finalize(m_ye);
        sqlite3_finalize(m_pz);
        sqlite3_close(m_db);
    }
    // A leaf account; fx 1 is a credit account.
    void Account(const QByteArray& code, int fx) {
        sqlite3_bind_text(m_km, 1, code.constData(), code.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(m_km, 2, fx);
        Step(m_km);
    }
    // The opening row of 2024-01 of an account and subject.
    void Opening(const QByteArray& code, int fzdm1, double je, double sl) {
        sqlite3_bind_text(m_ye, 1, code.constData(), code.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(m_ye, 2, fzdm1);
        sqlite3_bind_double(m_ye, 3, je);
        sqlite3_bind_double(m_ye, 4, sl);
        Step(m_ye);
    }
    // A voucher line of 2024.
    void Line(int month, int day, int pzh, int xh, const QByteArray& code, int fzdm1, double jfje, double dfje,
              double jfsl, double dfsl) {
        sqlite3_bind_int(m_pz, 1, month);
        sqlite3_bind_int(m_pz, 2, day);
        sqlite3_bind_int(m_pz, 3, pzh);
        sqlite3_bind_int(m_pz, 4, xh);
        sqlite3_bind_text(m_pz, 5, code.constData(), code.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(m_pz, 6, fzdm1);
        sqlite3_bind_double(m_pz, 7, jfje);
        sqlite3_bind_double(m_pz, 8, dfje);
        sqlite3_bind_double(m_pz, 9, jfsl);
        sqlite3_bind_double(m_pz, 10, dfsl);
        Step(m_pz);
    }
    bool Ok() const { return m_ok; }
    // Ends the transaction; true when everything was written.
    bool Commit() { return m_ok && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    bool Prepare(const char* sql, sqlite3_stmt** st) {
        return sqlite3_prepare_v2(m_db, sql, -1, st, nullptr) == SQLITE_OK;
    }
    void Step(sqlite3_stmt* st) {
        m_ok = m_ok && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt *m_km = nullptr, *m_ye = nullptr, *m_pz = nullptr;
    bool m_ok = false;
};

}  // namespace lgbench
