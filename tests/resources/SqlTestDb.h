#pragma once
// A database file of the built installation opened for the resource tests: statements run on it
// as the program runs them (saved queries named in the text are put in front, P1..P4 bound as
// text), and their rows come back as values by field name.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct sqlite3;

namespace lgtest {

struct SqlRows {
    QStringList fields;
    QVector<QVariantList> rows;
    QString error;  // the engine's text when the statement failed

    int Count() const { return static_cast<int>(rows.size()); }
    bool Has(const QString& field) const;
    QVariant Value(int row, const QString& field) const;
    double Num(int row, const QString& field) const { return Value(row, field).toDouble(); }
    QString Text(int row, const QString& field) const { return Value(row, field).toString(); }
    // The first row whose fields equal the values (compared as text), -1 when none does.
    int Find(const QStringList& fields, const QStringList& values) const;
};

class SqlTestDb {
public:
    explicit SqlTestDb(const QString& path);
    ~SqlTestDb();
    SqlTestDb(const SqlTestDb&) = delete;
    SqlTestDb& operator=(const SqlTestDb&) = delete;

    bool Ok() const { return m_db != nullptr; }
    // Runs a script of statements; the engine's text on failure, empty on success.
    QString Exec(const QString& sql);
    SqlRows Open(const QString& sql, const QString& p1 = {}, const QString& p2 = {}, const QString& p3 = {},
                 const QString& p4 = {});

private:
    sqlite3* m_db = nullptr;
};

}  // namespace lgtest
