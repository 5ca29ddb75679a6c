#pragma once
// A database file of the built installation opened for the resource tests through the database
// layer, as the program opens it: statements may name saved queries, P1..P4 are their
// parameters, and the rows come back as values by field name. The test installs a dialog script
// (plat::seam::Script) first, so that a database error message fails it.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "core/MyDBUtils.h"

namespace lgtest {

struct SqlRows {
    QStringList fields;
    QVector<QVariantList> rows;
    QString error;  // the engine's text when the statement failed

    int Count() const { return static_cast<int>(rows.size()); }
    bool Has(const QString& field) const { return fields.contains(field, Qt::CaseInsensitive); }
    QVariant Value(int row, const QString& field) const;
    double Num(int row, const QString& field) const { return Value(row, field).toDouble(); }
    QString Text(int row, const QString& field) const { return Value(row, field).toString(); }
    // The first row whose fields equal the values (compared as text), -1 when none does.
    int Find(const QStringList& fields, const QStringList& values) const;
};

class SqlTestDb {
public:
    // path: a full path, or a file of SysDataDir.
    explicit SqlTestDb(const QString& path);

    bool Ok() const { return m_conn != nullptr && m_conn->IsOpen(); }
    // Runs a script of statements; the engine's text on failure, empty on success.
    QString Exec(const QString& sql);
    SqlRows Open(const QString& sql, const QString& p1 = {}, const QString& p2 = {}, const QString& p3 = {},
                 const QString& p4 = {});

private:
    QString m_path;
    lg::Connection m_conn;
};

}  // namespace lgtest
