#include "tests/core/MonthTotalsCheck.h"

#include <sqlite3.h>

#include <QFile>
#include <QRegularExpression>

#include "core/MyMonthTotals.h"
#include "platform/db/SavedQueryText.h"
#include "platform/db/SqlFunctions.h"

namespace lgtest {
namespace {

// A plain connection with the program's collation and functions, no saved queries.
struct Raw {
    explicit Raw(const QString& path) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            plat::db::RegisterSqlFunctions(db);
    }
    ~Raw() { sqlite3_close(db); }
    bool Exec(const QString& sql) {
        return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    QStringList Rows(const char* sql) {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return {QString::fromUtf8(sqlite3_errmsg(db))};
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList f;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                f << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            out << f.join(' ');
        }
        sqlite3_finalize(st);
        return out;
    }
    sqlite3* db = nullptr;
};

}  // namespace

bool MakeOldFormatSet(const QString& path) {
    {
        Raw r(path);
        const int version = r.Rows("PRAGMA schema_version").value(0).toInt();
        if (!r.Exec(
                "DROP TRIGGER pzYmGL_ins; DROP TRIGGER pzYmGL_del; DROP TRIGGER pzYmGL_upd; DROP VIEW pzYmGL_lines; "
                "DROP TABLE pzYmGL;") ||
            !r.Exec(QStringLiteral("PRAGMA writable_schema = ON; "
                                   "UPDATE sqlite_schema SET sql = replace(sql, 'COLLATE BINARY', 'COLLATE lg') "
                                   "WHERE type = 'table' AND name IN ('kjkmGL', 'yeGL', 'pzGL'); "
                                   "PRAGMA schema_version = %1; PRAGMA writable_schema = OFF;")
                        .arg(version + 2)))
            return false;
    }
    Raw r(path);
    if (!r.Exec("REINDEX")) return false;
    for (const QString& name : lg::MonthTotalsQueryNames()) {
        const plat::db::SavedQueryText q = plat::db::ParseSavedQueryText(lg::MonthTotalsQueryText(name, true));
        if (q.sql.isEmpty()) return false;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(r.db, "UPDATE lgQueries SET params = ?2, sql = ?3 WHERE name = ?1", -1, &st, nullptr);
        const QByteArray n = name.toUtf8(), p = q.params.toUtf8(), s = q.sql.toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), n.size(), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, p.constData(), p.size(), SQLITE_STATIC);
        sqlite3_bind_text(st, 3, s.constData(), s.size(), SQLITE_STATIC);
        const bool ok = sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(r.db) == 1;
        sqlite3_finalize(st);
        if (!ok) return false;
    }
    return true;
}

QStringList TotalsRows(const QString& path) {
    return Raw(path).Rows(
        "SELECT printf('%d-%02d %s/%d %.2f %.2f %.4f %.4f %d', year, month, kjdm, fzdm1, jfje / 100.0, dfje / 100.0, "
        "jfsl / 10000.0, dfsl / 10000.0, n) FROM pzYmGL ORDER BY year, month, kjdm, fzdm1");
}

QStringList LineSumRows(const QString& path) {
    return Raw(path).Rows(
        "SELECT printf('%d-%02d %s/%d %.2f %.2f %.4f %.4f %d', year, month, kjdm, fzdm1, sum(jfje), sum(dfje), "
        "sum(jfsl), sum(dfsl), count(*)) FROM pzGL GROUP BY year, month, kjdm, fzdm1 "
        "ORDER BY year, month, kjdm, fzdm1");
}

bool ExecRaw(const QString& path, const QString& sql) { return Raw(path).Exec(sql); }

QString DeclaredCollation(const QString& path, const QString& table, const QString& column) {
    const QString sql = Raw(path)
                            .Rows(QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = '%1'")
                                      .arg(table)
                                      .toUtf8()
                                      .constData())
                            .value(0);
    const QRegularExpression re(QString(R"(\b%1\s+TEXT\s+(?:NOT NULL\s+)?COLLATE\s+(\w+))").arg(column));
    return re.match(sql).captured(1);
}

}  // namespace lgtest
