#include "platform/db/Dataset.h"

#include <sqlite3.h>

namespace plat {

struct Dataset::FilterNode {};

namespace {
int g_busyMs = 5000;
void (*g_reporter)(const QString&) = nullptr;
}  // namespace

void SetBusyTimeout(int ms) { g_busyMs = ms; }
int BusyTimeout() { return g_busyMs; }
void SetDatasetErrorReporter(void (*reporter)(const QString&)) { g_reporter = reporter; }
bool IsDbFileInUse(const QString&) { return false; }
QString LockFilePath(const QString& dbPath) { return dbPath + ".ldb"; }

Connection::Connection() = default;
Connection::~Connection() { Close(); }
bool Connection::Open(const QString& path, const QString&) {
    m_path = path;
    m_error = QStringLiteral("not built yet");
    return false;
}
void Connection::Close() {
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}
bool Connection::Exec(const QString&, const QVariantList&, const QStringList&) { return false; }
int Connection::Changes() const { return 0; }
qint64 Connection::LastInsertId() const { return 0; }
bool Connection::InTransaction() const { return false; }
QStringList Connection::TableNames() { return {}; }
QStringList Connection::FieldNames(const QString&) { return {}; }
bool Connection::HasRealTable(const QString&) { return false; }
bool Connection::ExpandSavedQueries(const QString& sql, QString& expanded) {
    expanded = sql;
    return true;
}
bool Connection::Prepare(const QString&, const QVariantList&, const QStringList&, sqlite3_stmt**) { return false; }
QString Connection::EngineError() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString(); }

Transaction::Transaction(Connection& c) : m_c(c) {}
Transaction::~Transaction() {}
bool Transaction::Commit() { return false; }
void Transaction::Rollback() {}

Dataset::Dataset() = default;
Dataset::~Dataset() = default;
bool Dataset::Open(std::unique_ptr<Connection> conn, const QString& sql, const QVariantList& binds,
                   const QStringList& params) {
    m_owned = std::move(conn);
    return Open(*m_owned, sql, binds, params);
}
bool Dataset::Open(Connection& conn, const QString& sql, const QVariantList&, const QStringList&) {
    m_conn = &conn;
    m_sql = sql;
    return false;
}
void Dataset::Close() { m_state = State::Inactive; }
void Dataset::First() {}
void Dataset::Next() {}
void Dataset::Prior() {}
void Dataset::Last() {}
int Dataset::RecNo() const { return 0; }
void Dataset::SetRecNo(int) {}
int Dataset::MoveBy(int) { return 0; }
bool Dataset::Locate(const QString&, const QVariantList&, LocateOptions) { return false; }
bool Dataset::Locate(const QString&, const QVariant&, LocateOptions) { return false; }
QString Dataset::FieldName(int) const { return {}; }
int Dataset::FieldIndex(QAnyStringView) const { return -1; }
QString Dataset::AsString(QAnyStringView) const { return {}; }
double Dataset::AsFloat(QAnyStringView) const { return 0; }
int Dataset::AsInteger(QAnyStringView) const { return 0; }
qint64 Dataset::AsLargeInt(QAnyStringView) const { return 0; }
bool Dataset::AsBoolean(QAnyStringView) const { return false; }
QVariant Dataset::Value(QAnyStringView) const { return {}; }
bool Dataset::IsNull(QAnyStringView) const { return true; }
QString Dataset::AsString(int) const { return {}; }
double Dataset::AsFloat(int) const { return 0; }
int Dataset::AsInteger(int) const { return 0; }
qint64 Dataset::AsLargeInt(int) const { return 0; }
bool Dataset::AsBoolean(int) const { return false; }
QVariant Dataset::Value(int) const { return {}; }
bool Dataset::IsNull(int) const { return true; }
bool Dataset::SetFilter(const QString& f) {
    m_filter = f;
    return true;
}
bool Dataset::SetSort(const QString& s) {
    m_sort = s;
    return true;
}
void Dataset::Append() {}
void Dataset::Edit() {}
bool Dataset::SetValue(QAnyStringView, const QVariant&) { return false; }
bool Dataset::Post() { return false; }
void Dataset::Cancel() {}
bool Dataset::Delete() { return false; }

}  // namespace plat
