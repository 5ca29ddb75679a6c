#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>

#include "platform/db/Dataset.h"
#include "platform/db/DbKey.h"
#include "platform/db/LockFile.h"
#include "platform/db/SqlFunctions.h"
#include "platform/db/SqlText.h"
#include "platform/db/Values.h"

namespace plat {
namespace {

int g_busyMs = 5000;

const QString kNulInSql = QStringLiteral("无效的 SQL 语句：其中含有空字符（NUL）。");

// The engine's text, in the words Jet used where the cause is the file rather than the SQL.
QString EngineText(sqlite3* db, int rc, const QString& path) {
    switch (rc & 0xff) {
    case SQLITE_READONLY: return QStringLiteral("不能更新。数据库或对象为只读。");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("不能更新；当前被锁定。");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return QStringLiteral("无法识别的数据库格式 '%1'。").arg(path);
    case SQLITE_CANTOPEN: return QStringLiteral("找不到文件 '%1'。").arg(path);
    default: break;
    }
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
}

bool BindValue(sqlite3_stmt* st, int i, const QVariant& v) {
    switch (db::StorageOf(v)) {
    case db::StoreAs::Null: return sqlite3_bind_null(st, i) == SQLITE_OK;
    case db::StoreAs::Integer: return sqlite3_bind_int64(st, i, v.toLongLong()) == SQLITE_OK;
    case db::StoreAs::Real: return sqlite3_bind_double(st, i, v.toDouble()) == SQLITE_OK;
    case db::StoreAs::Blob: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case db::StoreAs::Text: break;
    }
    const QByteArray u = db::StoredText(v).toUtf8();
    return sqlite3_bind_text(st, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// ":p1" .. ":p4" (any case) -> 1..4; 0 for any other name.
int SavedParamNumber(const char* name) {
    if (!name || name[0] != ':' || (name[1] != 'p' && name[1] != 'P')) return 0;
    if (name[2] < '1' || name[2] > '4' || name[3] != '\0') return 0;
    return name[2] - '0';
}

void FnFetch(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (static_cast<Connection*>(sqlite3_user_data(ctx))->DeliverRow(argc, argv)) sqlite3_result_null(ctx);
    else sqlite3_result_error_nomem(ctx);
}

}  // namespace

bool IsDbFileReadOnly(const QString& dbPath) {
    struct stat st {};
    const QByteArray p = QFile::encodeName(dbPath);
    if (::stat(p.constData(), &st) != 0) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(p.constData(), W_OK) != 0;
}

void SetBusyTimeout(int ms) { g_busyMs = ms; }
int BusyTimeout() { return g_busyMs; }

Connection::Connection() = default;

Connection::~Connection() { Close(); }

Result Connection::Open(const QString& path, const QString& password, bool withLockFile) {
    Close();
    m_path = path;
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isDir()) {
        return Result::Fail(fi.isDir() ? QStringLiteral("无法识别的数据库格式 '%1'。").arg(path)
                                       : QStringLiteral("找不到文件 '%1'。").arg(path));
    }
    const db::LockResult lock = withLockFile ? db::AcquireDbLock(path) : db::LockResult::NoLockFile;
    if (lock == db::LockResult::InUse) {
        return Result::Fail(QStringLiteral("不能使用 '%1'；文件已在使用中。").arg(path));
    }
    m_locked = lock == db::LockResult::Held;
    sqlite3* h = nullptr;
    const int mode = IsDbFileReadOnly(path) ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const Result r = Result::Fail(EngineText(h, rc, path));
        sqlite3_close_v2(h);
        Close();
        return r;
    }
    m_db = h;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, g_busyMs);
    // A rollback journal (the default mode) and a full sync at every commit: a crash or a power
    // loss neither corrupts the file nor loses a committed change.
    sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (!db::RegisterSqlFunctions(m_db) ||
        sqlite3_create_function(m_db, "lg_fetch", -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, this, FnFetch, nullptr,
                                nullptr) != SQLITE_OK) {
        const Result r = Result::Fail(EngineError());
        Close();
        return r;
    }
    // Reading the schema tells a database from any other file (or a damaged one); its views are
    // kept, as tables that saved queries give way to.
    sqlite3_stmt* views = nullptr;
    rc = sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_schema WHERE type = 'view'", -1, &views, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(views)) == SQLITE_ROW)
            m_views.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(views, 0))).toLower());
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(views);
    if (rc != SQLITE_OK) {
        const Result r =
            Result::Fail((rc & 0xff) == SQLITE_BUSY ? QStringLiteral("不能使用 '%1'；文件已在使用中。").arg(path)
                                                    : EngineText(m_db, rc, path));
        Close();
        return r;
    }
    QString keyError;
    if (!db::CheckDbKey(m_db, password, &keyError)) {
        Close();
        return Result::Fail(keyError);
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT name, sql FROM lgQueries", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                                   sqlite3_column_bytes(st, 0));
            const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                                  sqlite3_column_bytes(st, 1));
            m_saved.insert(name.toLower(), sql);
        }
    }
    sqlite3_finalize(st);
    return Result::Ok();
}

void Connection::Close() {
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_saved.clear();
    m_realTables.clear();
    m_views.clear();
    if (m_locked) db::ReleaseDbLock(m_path);
    m_locked = false;
}

QString Connection::EngineError() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString(); }

int Connection::Changes() const { return m_db ? sqlite3_changes(m_db) : 0; }
qint64 Connection::LastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }
bool Connection::InTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

bool Connection::HasRealTable(const QString& name) {
    if (!m_db) return false;
    const QString key = name.toLower();
    auto it = m_realTables.constFind(key);
    if (it != m_realTables.constEnd()) return *it;
    // The schema is in memory once the file is open: a table is found without a statement.
    const QByteArray u = name.toUtf8();
    bool found = sqlite3_table_column_metadata(m_db, "main", u.constData(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr) == SQLITE_OK;
    found = found || m_views.contains(key);
    m_realTables.insert(key, found);
    return found;
}

Result Connection::ExpandSavedQueries(const QString& sql, QString& expanded) {
    if (m_saved.isEmpty()) {
        if (!db::RewriteJetCalls(sql, expanded)) expanded = sql;
        return Result::Ok();
    }
    QString error;
    const bool ok = db::ExpandSavedQueries(
        sql,
        [this](const QString& name, QString& body) {
            auto it = m_saved.constFind(name.toLower());
            if (it == m_saved.constEnd()) return false;
            body = *it;
            return true;
        },
        [this](const QString& name) { return HasRealTable(name); }, expanded, error);
    if (!ok) return Result::Fail(error);
    QString rewritten;
    if (db::RewriteJetCalls(expanded, rewritten)) expanded = rewritten;
    return Result::Ok();
}

Result Connection::PrepareUtf8(const QByteArray& sql, const QVariantList& binds, int& bindPos,
                               const QStringList& params, sqlite3_stmt** stmt, const char** tail) {
    *stmt = nullptr;
    // The engine reads a statement only up to a NUL, and a caller that goes on after it would
    // never get past it: such a text is refused whole rather than run in part.
    if (sql.contains('\0')) {
        return Result::Fail(kNulInSql);
    }
    const int rc = sqlite3_prepare_v2(m_db, sql.constData(), static_cast<int>(sql.size()), stmt, tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
        return Result::Fail(EngineText(m_db, rc, m_path));
    }
    if (!*stmt) return Result::Ok();  // only blanks or a comment
    const int n = sqlite3_bind_parameter_count(*stmt);
    // The declared parameters are the named ones; P1..P4 are bound to :p1..:p4 when there are
    // 1 to 4 of them, and none is bound otherwise.
    int declared = 0;
    for (int i = 1; i <= n; ++i) {
        const char* name = sqlite3_bind_parameter_name(*stmt, i);
        if (name && name[0] != '?') ++declared;
    }
    int unbound = 0;
    for (int i = 1; i <= n; ++i) {
        const char* name = sqlite3_bind_parameter_name(*stmt, i);
        if (!name || name[0] == '?') {
            if (bindPos >= binds.size()) {
                ++unbound;
                continue;
            }
            BindValue(*stmt, i, binds[bindPos++]);
            continue;
        }
        const int p = SavedParamNumber(name);
        if (p == 0 || declared > 4) {
            ++unbound;
            continue;
        }
        const QByteArray u = p <= params.size() ? params[p - 1].toUtf8() : QByteArray();
        sqlite3_bind_text(*stmt, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
    }
    if (unbound > 0) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
        return Result::Fail(QStringLiteral("参数不足，期待是 %1。").arg(unbound));
    }
    return Result::Ok();
}

Result Connection::PrepareText(const QByteArray& utf8, const QVariantList& binds, const QStringList& params,
                               sqlite3_stmt** stmt) {
    int bindPos = 0;
    if (Result r = PrepareUtf8(utf8, binds, bindPos, params, stmt, nullptr); !r) return r;
    if (*stmt && bindPos == binds.size()) return Result::Ok();
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
    return Result::Fail(QStringLiteral("提供的参数多于语句中的参数。"));
}

Result Connection::Prepare(const QString& sql, const QVariantList& binds, const QStringList& params,
                           sqlite3_stmt** stmt) {
    *stmt = nullptr;
    if (!m_db) return Result::Fail(QStringLiteral("连接未打开。"));
    QString expanded;
    if (Result r = ExpandSavedQueries(sql, expanded); !r) return r;
    const QByteArray u = expanded.toUtf8();
    int bindPos = 0;
    const char* tail = nullptr;
    if (Result r = PrepareUtf8(u, binds, bindPos, params, stmt, &tail); !r) return r;
    if (!*stmt) return Result::Fail(QStringLiteral("无效的 SQL 语句。"));
    if (bindPos < binds.size()) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
        return Result::Fail(QStringLiteral("提供的参数多于语句中的参数。"));
    }
    return Result::Ok();
}

Result Connection::Exec(const QString& sql, const QVariantList& binds, const QStringList& params) {
    if (!m_db) return Result::Fail(QStringLiteral("连接未打开。"));
    // Checked before the text is split, so that no statement in front of the NUL runs.
    if (sql.contains(QChar(0))) return Result::Fail(kNulInSql);
    int bindPos = 0;
    const QStringList statements = m_saved.isEmpty() ? QStringList{sql} : db::SplitStatements(sql);
    for (const QString& one : statements) {
        QString expanded;
        if (Result r = ExpandSavedQueries(one, expanded); !r) return r;
        const QByteArray u = expanded.toUtf8();
        const char* p = u.constData();
        const char* end = p + u.size();
        while (p < end) {
            sqlite3_stmt* st = nullptr;
            const char* tail = nullptr;
            const QByteArray rest(p, end - p);
            if (Result r = PrepareUtf8(rest, binds, bindPos, params, &st, &tail); !r) return r;
            p += tail ? tail - rest.constData() : rest.size();
            if (!st) continue;
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) {
                const Result r = Result::Fail(EngineText(m_db, rc, m_path));
                sqlite3_finalize(st);
                return r;
            }
            sqlite3_finalize(st);
        }
    }
    if (bindPos < binds.size()) return Result::Fail(QStringLiteral("提供的参数多于语句中的参数。"));
    return Result::Ok();
}

Result Connection::ExecEach(const QString& sql, const QList<QVariantList>& bindsEach, qsizetype* failed) {
    if (failed) *failed = -1;
    if (bindsEach.isEmpty()) return Result::Ok();
    sqlite3_stmt* st = nullptr;
    Result r = Prepare(sql, bindsEach.first(), {}, &st);
    bool simple = r.ok && st && !sqlite3_stmt_readonly(st);
    if (simple) {
        const char* tail = nullptr;
        const QByteArray u = sql.toUtf8();
        sqlite3_stmt* probe = nullptr;
        // Only a single statement of positional placeholders is run prepared once.
        simple = sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &probe, &tail) == SQLITE_OK &&
                 QByteArray(tail).trimmed().isEmpty();
        for (int i = 1; simple && probe && i <= sqlite3_bind_parameter_count(probe); ++i) {
            const char* name = sqlite3_bind_parameter_name(probe, i);
            simple = !name || name[0] == '?';
        }
        sqlite3_finalize(probe);
    }
    if (!simple) {
        sqlite3_finalize(st);
        for (qsizetype i = 0; i < bindsEach.size(); ++i)
            if (Result e = Exec(sql, bindsEach[i]); !e) {
                if (failed) *failed = i;
                return e;
            }
        return Result::Ok();
    }
    const int n = sqlite3_bind_parameter_count(st);
    for (qsizetype i = 0; i < bindsEach.size(); ++i) {
        if (bindsEach[i].size() != n) {
            sqlite3_finalize(st);
            if (failed) *failed = i;
            return Result::Fail(bindsEach[i].size() < n
                                    ? QStringLiteral("参数不足，期待是 %1。").arg(n - bindsEach[i].size())
                                    : QStringLiteral("提供的参数多于语句中的参数。"));
        }
        if (i > 0) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            for (int k = 1; k <= n; ++k) BindValue(st, k, bindsEach[i][k - 1]);
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            const Result e = Result::Fail(EngineText(m_db, rc, m_path));
            sqlite3_finalize(st);
            if (failed) *failed = i;
            return e;
        }
    }
    sqlite3_finalize(st);
    return Result::Ok();
}

QStringList Connection::TableNames() {
    QStringList out;
    if (!m_db) return out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_schema WHERE type IN ('table','view')", -1, &st, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                     sqlite3_column_bytes(st, 0));
    }
    sqlite3_finalize(st);
    out << QStringLiteral("sqlite_schema");
    for (auto it = m_saved.constBegin(); it != m_saved.constEnd(); ++it) out << it.key();
    return out;
}

QStringList Connection::FieldNames(const QString& table) {
    QStringList out;
    if (!m_db) return out;
    sqlite3_stmt* st = nullptr;
    if (HasRealTable(table)) {
        if (sqlite3_prepare_v2(m_db, "SELECT name FROM pragma_table_info(?1)", -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray u = table.toUtf8();
            sqlite3_bind_text(st, 1, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW)
                out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                         sqlite3_column_bytes(st, 0));
        }
        sqlite3_finalize(st);
        return out;
    }
    if (!m_saved.contains(table.toLower())) return out;
    // A saved query: the columns its statement reports, read without running it.
    QString quoted = table;
    quoted.replace('"', QStringLiteral("\"\""));
    QString expanded;
    if (!ExpandSavedQueries(QStringLiteral("SELECT * FROM \"%1\"").arg(quoted), expanded)) return out;
    const QByteArray u = expanded.toUtf8();
    if (sqlite3_prepare_v2(m_db, u.constData(), static_cast<int>(u.size()), &st, nullptr) == SQLITE_OK && st) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) out << QString::fromUtf8(sqlite3_column_name(st, i));
    }
    sqlite3_finalize(st);
    return out;
}

Transaction::Transaction(Connection& c) : m_c(c), m_nested(c.InTransaction()) {
    m_began = c.Exec(m_nested ? QStringLiteral("SAVEPOINT lg_nested") : QStringLiteral("BEGIN IMMEDIATE"));
    m_active = m_began.ok;
    m_busy = !m_began.ok && c.Handle() && (sqlite3_extended_errcode(c.Handle()) & 0xff) == SQLITE_BUSY;
}

Transaction::~Transaction() { Rollback(); }

Result Transaction::Commit() {
    if (!m_active) return m_began.ok ? Result::Fail(QStringLiteral("没有活动的事务。")) : m_began;
    const Result r = m_c.Exec(m_nested ? QStringLiteral("RELEASE lg_nested") : QStringLiteral("COMMIT"));
    if (r) m_active = false;  // otherwise still open: the destructor rolls back
    else m_busy = (sqlite3_extended_errcode(m_c.Handle()) & 0xff) == SQLITE_BUSY;
    return r;
}

void Transaction::Rollback() {
    if (!m_active) return;
    m_active = false;
    if (!m_c.InTransaction()) return;
    // The savepoint's own statements are undone and it is let go; the outer transaction goes on.
    if (m_nested) sqlite3_exec(m_c.Handle(), "ROLLBACK TO lg_nested; RELEASE lg_nested", nullptr, nullptr, nullptr);
    else sqlite3_exec(m_c.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace plat
