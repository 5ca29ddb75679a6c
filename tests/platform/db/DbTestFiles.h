#pragma once
// Small database files for the layer's tests: a file made with a schema and a password key,
// in a temporary folder of its own.
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/db/DbKey.h"
#include "platform/db/SqlFunctions.h"

namespace dbtest {

inline const QString kPwd = QStringLiteral("1234567890");

// Makes path with the statements and the password; saved queries go in as (name, sql) pairs.
inline bool MakeDb(const QString& path, const QString& schema, const QList<QPair<QString, QString>>& queries = {},
                   const QString& password = kPwd) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) return false;
    plat::db::RegisterSqlFunctions(db);
    bool ok = sqlite3_exec(db, schema.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db,
                            "CREATE TABLE lgQueries(name TEXT PRIMARY KEY COLLATE NOCASE, params TEXT NOT NULL "
                            "DEFAULT '', sql TEXT NOT NULL)",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const auto& [name, sql] : queries) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO lgQueries(name, sql) VALUES(?1, ?2)", -1, &st, nullptr);
        const QByteArray n = name.toUtf8(), s = sql.toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, s.constData(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    ok = ok && plat::db::WriteDbKey(db, password);
    sqlite3_close(db);
    return ok;
}

// Runs one statement on the file directly, outside the layer; returns the first column of the
// first row as text.
inline QString Peek(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    QString out;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        plat::db::RegisterSqlFunctions(db);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// A temporary folder whose name holds letters and digits only.
struct TempDir {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/lgdbXXXXXX")};
    QString File(const QString& name) const { return dir.path() + '/' + name; }
};

}  // namespace dbtest
