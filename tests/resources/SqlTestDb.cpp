#include "tests/resources/SqlTestDb.h"

namespace lgtest {

QVariant SqlRows::Value(int row, const QString& field) const {
    int col = -1;
    for (int i = 0; i < fields.size() && col < 0; ++i)
        if (fields[i].compare(field, Qt::CaseInsensitive) == 0) col = i;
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

SqlTestDb::SqlTestDb(const QString& path) : m_path(path) { lg::OpenConnection(m_conn, m_path); }

QString SqlTestDb::Exec(const QString& sql) {
    if (!Ok()) return QStringLiteral("not open");
    return m_conn->Exec(sql).error;
}

SqlRows SqlTestDb::Open(const QString& sql, const QString& p1, const QString& p2, const QString& p3,
                        const QString& p4) {
    SqlRows out;
    // As OpenQuery does it, keeping the engine's text.
    lg::Connection c;
    if (!lg::OpenConnection(c, m_path)) {
        out.error = QStringLiteral("not opened");
        return out;
    }
    lg::Query q = std::make_unique<plat::Dataset>();
    if (plat::Result r = q->Open(std::move(c), sql, {}, {p1, p2, p3, p4}); !r) {
        lg::ShowDbError(r.error);
        out.error = r.error;
        return out;
    }
    for (int i = 0; i < q->FieldCount(); ++i) out.fields.append(q->FieldName(i));
    for (q->First(); !q->Eof(); q->Next()) {
        QVariantList row;
        for (int i = 0; i < q->FieldCount(); ++i) row.append(q->Value(i));
        out.rows.append(row);
    }
    lg::CloseQuery(q);
    return out;
}

}  // namespace lgtest
