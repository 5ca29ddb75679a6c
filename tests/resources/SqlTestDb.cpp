#include "tests/resources/SqlTestDb.h"

#include <sqlite3.h>

#include <QHash>
#include <QRegularExpression>

#include "platform/text/Gbk.h"

namespace lgtest {

namespace {

int Collate(void*, int n1, const void* a, int n2, const void* b) { return plat::LgCompareUtf8(n1, a, n2, b); }

// Saved queries of the file, lower-cased name -> text.
QHash<QString, QString> SavedQueries(sqlite3* db) {
    QHash<QString, QString> q;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, sql FROM lgQueries", -1, &st, nullptr) != SQLITE_OK) return q;
    while (sqlite3_step(st) == SQLITE_ROW)
        q.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower(),
                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
    sqlite3_finalize(st);
    return q;
}

// The saved queries a text names, each after the ones it names in turn.
void Collect(const QHash<QString, QString>& saved, const QString& text, QStringList& order) {
    static const QRegularExpression word("[A-Za-z_][A-Za-z0-9_]*");
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured().toLower();
        if (!saved.contains(name) || order.contains(name)) continue;
        Collect(saved, saved.value(name), order);
        if (!order.contains(name)) order.append(name);
    }
}

}  // namespace

bool SqlRows::Has(const QString& field) const {
    return fields.contains(field, Qt::CaseInsensitive);
}

QVariant SqlRows::Value(int row, const QString& field) const {
    const int col = fields.indexOf(QRegularExpression(QRegularExpression::escape(field),
                                                      QRegularExpression::CaseInsensitiveOption));
    if (row < 0 || row >= rows.size() || col < 0) return {};
    return rows[row][col];
}

int SqlRows::Find(const QStringList& keys, const QStringList& values) const {
    for (int r = 0; r < rows.size(); ++r) {
        bool all = true;
        for (int i = 0; i < keys.size() && all; ++i) all = Value(r, keys[i]).toString() == values.value(i);
        if (all) return r;
    }
    return -1;
}

SqlTestDb::SqlTestDb(const QString& path) {
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_create_collation(m_db, "lg", SQLITE_UTF8, nullptr, Collate);
}

SqlTestDb::~SqlTestDb() { sqlite3_close(m_db); }

QString SqlTestDb::Exec(const QString& sql) {
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) == SQLITE_OK) return {};
    QString text = QString::fromUtf8(err ? err : "?");
    sqlite3_free(err);
    return text;
}

SqlRows SqlTestDb::Open(const QString& sql, const QString& p1, const QString& p2, const QString& p3,
                        const QString& p4) {
    SqlRows out;
    const auto saved = SavedQueries(m_db);
    QStringList order;
    Collect(saved, sql, order);
    QString full = sql;
    if (!order.isEmpty()) {
        QStringList ctes;
        for (const QString& name : order) ctes.append(name + " AS (" + saved.value(name) + "\n)");
        full = "WITH " + ctes.join(", ") + "\n" + sql;
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = full.toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), utf8.size(), &st, nullptr) != SQLITE_OK) {
        out.error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return out;
    }
    const QStringList params{p1, p2, p3, p4};
    for (int i = 0; i < params.size(); ++i) {
        const QByteArray name = ":p" + QByteArray::number(i + 1);
        const int index = sqlite3_bind_parameter_index(st, name.constData());
        const QByteArray value = params[i].toUtf8();
        if (index > 0) sqlite3_bind_text(st, index, value.constData(), value.size(), SQLITE_TRANSIENT);
    }
    for (int c = 0; c < sqlite3_column_count(st); ++c) out.fields.append(QString::fromUtf8(sqlite3_column_name(st, c)));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: row.append(QVariant::fromValue<qint64>(sqlite3_column_int64(st, c))); break;
                case SQLITE_FLOAT: row.append(sqlite3_column_double(st, c)); break;
                case SQLITE_NULL: row.append(QVariant()); break;
                default:
                    row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            }
        }
        out.rows.append(row);
    }
    if (rc != SQLITE_DONE) out.error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(st);
    return out;
}

}  // namespace lgtest
