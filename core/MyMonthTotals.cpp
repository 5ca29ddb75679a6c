#include "core/MyMonthTotals.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "core/MyDBUtils.h"
#include "platform/db/Dataset.h"
#include "platform/db/SavedQueryText.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"

namespace lg {
namespace {

// The texts the template is made of, compiled in: the totals' table, triggers and view, the saved
// queries that read them (queries/), and the forms of their month sums over the lines (lines/).
const QString kResources = QStringLiteral(":/sql/lgWrk/");

// Lines from which building the totals takes long enough to show that something is happening.
constexpr qint64 kProgressLines = 100000;

// The account-code columns that balances group and join on; they compare with BINARY.
struct CodeColumn {
    const char* table;
    const char* column;
};
constexpr CodeColumn kCodeColumns[] = {{"kjkmGL", "dm"}, {"yeGL", "kjdm"}, {"pzGL", "kjdm"}};

// The pzGL columns the totals count.
constexpr const char* kCountedColumns[] = {"year", "month", "kjdm", "fzdm1", "jfje", "dfje", "jfsl", "dfsl"};

// What 40_totals.sql makes, besides the table.
constexpr const char* kTriggers[] = {"pzYmGL_ins", "pzYmGL_del", "pzYmGL_upd"};
constexpr const char* kLinesView = "pzYmGL_lines";

QSet<QString> g_seen;  // files looked at this session

QString ReadResource(const QString& relative) {
    QFile f(kResources + relative);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

class Db {
public:
    explicit Db(plat::Connection& c) : m_c(c), m_db(c.Handle()) {}

    bool Exec(const QString& sql) {
        char* err = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            m_error = QString::fromUtf8(err ? err : sqlite3_errmsg(m_db));
            sqlite3_free(err);
            return false;
        }
        return true;
    }
    // The first column of every row, as text.
    QStringList Column(const char* sql, const QStringList& binds = {}) {
        QStringList out;
        Run(sql, binds, &out);
        return out;
    }
    bool Has(const char* type, const QString& name) {
        return !Column("SELECT name FROM sqlite_schema WHERE type = ?1 AND name = ?2", {type, name}).isEmpty();
    }
    bool Step(const char* sql, const QStringList& binds) { return Run(sql, binds, nullptr); }
    QString Error() const { return m_error; }
    plat::Connection& Conn() { return m_c; }

private:
    // One statement with text binds; the first column of its rows into rows when given.
    bool Run(const char* sql, const QStringList& binds, QStringList* rows) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
        for (int i = 0; i < binds.size(); ++i) {
            const QByteArray u = binds[i].toUtf8();
            sqlite3_bind_text(st, i + 1, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (rows)
                *rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                           sqlite3_column_bytes(st, 0));
        if (rc != SQLITE_DONE) m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }

    plat::Connection& m_c;
    sqlite3* m_db;
    QString m_error;
};

// A file is an account set's when its pzGL has every column the totals count.
bool IsSetFile(Db& db) {
    const QStringList cols = db.Column("SELECT lower(name) FROM pragma_table_info('pzGL')");
    for (const char* c : kCountedColumns)
        if (!cols.contains(QString::fromLatin1(c))) return false;
    return true;
}

bool TotalsPresent(Db& db) {
    if (!db.Has("table", "pzYmGL") || !db.Has("view", kLinesView)) return false;
    for (const char* t : kTriggers)
        if (!db.Has("trigger", t)) return false;
    return true;
}

// Gives the code columns the BINARY collation: each table whose column still compares with `lg`
// is made anew under its own name with its rows, indexes and triggers (SQLite cannot change a
// column's collation in place).
bool RecollateCodeColumns(Db& db) {
    if (!db.Exec("PRAGMA legacy_alter_table = ON")) return false;
    for (const CodeColumn& cc : kCodeColumns) {
        const QString table = QString::fromLatin1(cc.table);
        const QStringList create =
            db.Column("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1", {table});
        if (create.isEmpty()) continue;
        const QRegularExpression lgColumn(QStringLiteral(R"((\b%1\s+TEXT\s+COLLATE\s+)lg\b)").arg(cc.column),
                                          QRegularExpression::CaseInsensitiveOption);
        QString sql = create.first();
        if (!sql.contains(lgColumn)) continue;
        sql.replace(lgColumn, QStringLiteral("\\1BINARY"));
        const QString fresh = table + QStringLiteral("_recollated");
        const QRegularExpression head(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+["`\[]?%1["`\]]?)").arg(table),
                                      QRegularExpression::CaseInsensitiveOption);
        sql.replace(head, QStringLiteral("CREATE TABLE ") + fresh);
        const QStringList dependents = db.Column(
            "SELECT sql FROM sqlite_schema WHERE tbl_name = ?1 AND type IN ('index', 'trigger') AND sql IS NOT NULL "
            "ORDER BY type",
            {table});
        if (!db.Exec(sql) || !db.Exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(fresh, table)) ||
            !db.Exec(QStringLiteral("DROP TABLE %1").arg(table)) ||
            !db.Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(fresh, table)))
            return false;
        for (const QString& d : dependents)
            if (!db.Exec(d)) return false;
    }
    return db.Exec("PRAGMA legacy_alter_table = OFF");
}

// The table, its triggers and its view anew (from the template's own text), filled from the
// lines, and the template's saved queries: those that read the totals in place of those that sum
// the lines, and those an older file lacks.
bool MakeTotals(Db& db) {
    const QString schema = ReadResource(QStringLiteral("40_totals.sql"));
    for (const char* t : kTriggers)
        if (!db.Exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(t))) return false;
    if (!db.Exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(kLinesView)) || !db.Exec("DROP TABLE IF EXISTS pzYmGL"))
        return false;
    if (!RecollateCodeColumns(db) || !db.Exec(schema) ||
        !db.Exec(
            QStringLiteral("INSERT INTO pzYmGL (year, kjdm, fzdm1, month, jfje, dfje, jfsl, dfsl, n) SELECT * FROM %1")
                .arg(kLinesView)))
        return false;
    if (!db.Has("table", "lgQueries")) return true;
    const QDir queries(kResources + QStringLiteral("queries"));
    for (const QString& file : queries.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
        const QString name = file.chopped(4);
        const plat::db::SavedQueryText q = plat::db::ParseSavedQueryText(ReadResource("queries/" + file));
        if (!db.Step("INSERT OR REPLACE INTO lgQueries (name, params, sql) VALUES (?1, ?2, ?3)",
                     {name, q.params, q.sql}))
            return false;
    }
    return true;
}

QString WithoutTotalsText(const QString& path, const QString& why) {
    return QStringLiteral("账套文件：%1\n\n%2\n\n月度合计没有建立，余额和试算平衡将直接由凭证计算，速度较慢。")
        .arg(path, why);
}

// A plain window that says the totals are being built, while they are.
class TfrmMonthTotalsBuild : public plat::Form {
public:
    explicit TfrmMonthTotalsBuild(qint64 lines) {
        SetCaption(QStringLiteral("建立月度合计"));
        auto* lay = new QVBoxLayout(this);
        lblInfo = new QLabel(QStringLiteral("正在由 %1 条凭证分录建立月度合计，请稍候……").arg(lines), this);
        lblInfo->setObjectName("lblInfo");
        lay->addWidget(lblInfo);
        setModal(false);
    }
    QLabel* lblInfo = nullptr;
};

// Keeps the progress window painted while the statements run.
int PaintWhileBuilding(void*) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return 0;
}

// Each key where the kept totals and the lines' own differ, with both sides' figures.
QStringList Differences(Db& db) {
    static const char* const kCompare =
        "WITH k AS (SELECT year, kjdm, fzdm1, month FROM pzYmGL UNION SELECT year, kjdm, fzdm1, month FROM "
        "pzYmGL_lines) "
        "SELECT k.year, k.month, k.kjdm, k.fzdm1, t.jfje, l.jfje, t.dfje, l.dfje, t.jfsl, l.jfsl, t.dfsl, l.dfsl, t.n, "
        "l.n "
        "FROM k LEFT JOIN pzYmGL t USING (year, kjdm, fzdm1, month) "
        "LEFT JOIN pzYmGL_lines l USING (year, kjdm, fzdm1, month) "
        "WHERE t.n IS NOT l.n OR t.jfje IS NOT l.jfje OR t.dfje IS NOT l.dfje OR t.jfsl IS NOT l.jfsl "
        "OR t.dfsl IS NOT l.dfsl "
        "ORDER BY k.year, k.month, k.kjdm, k.fzdm1";
    struct Figure {
        const char* caption;
        double scale;
        int places;
    };
    static const Figure kFigures[] = {
        {"借方金额", 100, 2}, {"贷方金额", 100, 2}, {"借方数量", 10000, 4}, {"贷方数量", 10000, 4}, {"分录数", 1, 0}};
    QStringList out;
    sqlite3* h = db.Conn().Handle();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, kCompare, -1, &st, nullptr) != SQLITE_OK) {
        db.Exec(kCompare);  // keeps the engine's text
        return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList what;
        for (int f = 0; f < 5; ++f) {
            const qint64 kept = sqlite3_column_int64(st, 4 + 2 * f), lines = sqlite3_column_int64(st, 5 + 2 * f);
            if (kept == lines) continue;
            const Figure& fg = kFigures[f];
            what << QStringLiteral("%1 %2 → %3")
                        .arg(QString::fromUtf8(fg.caption), QString::number(kept / fg.scale, 'f', fg.places),
                             QString::number(lines / fg.scale, 'f', fg.places));
        }
        out << QStringLiteral("%1-%2 %3/%4: %5")
                   .arg(sqlite3_column_int(st, 0), 4, 10, QChar('0'))
                   .arg(sqlite3_column_int(st, 1), 2, 10, QChar('0'))
                   .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))))
                   .arg(sqlite3_column_int64(st, 3))
                   .arg(what.join(QStringLiteral("; ")));
    }
    sqlite3_finalize(st);
    return out;
}

}  // namespace

QStringList MonthTotalsQueryNames() {
    QStringList names;
    for (const QString& f : QDir(kResources + QStringLiteral("lines")).entryList({"*.sql"}, QDir::Files, QDir::Name))
        names << f.chopped(4);
    return names;
}

QString MonthTotalsQueryText(const QString& name, bool overLines) {
    if (!MonthTotalsQueryNames().contains(name)) return {};
    return ReadResource((overLines ? QStringLiteral("lines/") : QStringLiteral("queries/")) + name + ".sql");
}

namespace {

// beforeBuild, when given, is told the number of lines just before a build starts; it returns
// true when the statements should keep a window painted while they run.
MonthTotalsResult Build(const QString& dbPath, const std::function<bool(qint64)>& beforeBuild) {
    MonthTotalsResult r;
    plat::Connection c;
    if (!c.Open(dbPath, DbPasswordFor(dbPath))) {
        r.state = MonthTotalsState::Unopened;
        return r;
    }
    Db db(c);
    if (!IsSetFile(db)) return r;
    if (TotalsPresent(db)) {
        r.state = MonthTotalsState::Present;
        return r;
    }
    if (plat::IsDbFileReadOnly(dbPath)) {
        r.state = MonthTotalsState::ReadOnly;
        r.message = WithoutTotalsText(dbPath, QStringLiteral("文件是只读的，不能写入。"));
        return r;
    }
    if (beforeBuild) {
        const QStringList lines = db.Column("SELECT max(rowid) FROM pzGL");
        if (beforeBuild(lines.isEmpty() ? 0 : lines.first().toLongLong()))
            sqlite3_progress_handler(c.Handle(), 1000000, PaintWhileBuilding, nullptr);
    }
    plat::Transaction tx(c);
    // A transaction that did not begin gives its reason on Commit.
    plat::Result done = tx.Active() ? plat::Result::Ok() : tx.Commit();
    if (done && !MakeTotals(db)) done = plat::Result::Fail(db.Error());
    if (done) done = tx.Commit();
    if (!done) {
        tx.Rollback();
        r.state = MonthTotalsState::Failed;
        r.message = WithoutTotalsText(dbPath, done.error);
        return r;
    }
    r.state = MonthTotalsState::Built;
    return r;
}

}  // namespace

MonthTotalsResult BuildMonthTotals(const QString& dbPath) { return Build(dbPath, {}); }

void EnsureMonthTotals(const QString& dbPath) {
    if (g_seen.contains(dbPath)) return;
    g_seen.insert(dbPath);
    std::unique_ptr<TfrmMonthTotalsBuild> progress;
    const MonthTotalsResult r = Build(dbPath, [&progress](qint64 lines) {
        if (lines <= kProgressLines || !qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
        progress = std::make_unique<TfrmMonthTotalsBuild>(lines);
        progress->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    });
    progress.reset();
    if (r.state == MonthTotalsState::Unopened) g_seen.remove(dbPath);
    if (r.state == MonthTotalsState::ReadOnly || r.state == MonthTotalsState::Failed) plat::ShowMessage(r.message);
}

void ForgetMonthTotalsChecks() { g_seen.clear(); }

bool RepairMonthTotals(const QString& dbPath, QStringList* differences, QString* error) {
    if (differences) differences->clear();
    plat::Connection c;
    if (const plat::Result opened = c.Open(dbPath, DbPasswordFor(dbPath)); !opened) {
        if (error) *error = opened.error;
        return false;
    }
    Db db(c);
    if (!IsSetFile(db)) {
        if (error) *error = QStringLiteral("不是账套文件：") + dbPath;
        return false;
    }
    plat::Transaction tx(c);
    plat::Result begun = tx.Active() ? plat::Result::Ok() : tx.Commit();
    bool ok = begun.ok;
    if (ok && !TotalsPresent(db)) {
        ok = MakeTotals(db);
        if (ok && differences) *differences << QStringLiteral("月度合计不存在，已由凭证重新建立");
    } else if (ok) {
        const QStringList found = Differences(db);
        ok = db.Error().isEmpty();
        if (ok && !found.isEmpty()) {
            if (differences) *differences = found;
            ok =
                db.Exec("DELETE FROM pzYmGL") &&
                db.Exec(QStringLiteral(
                            "INSERT INTO pzYmGL (year, kjdm, fzdm1, month, jfje, dfje, jfsl, dfsl, n) SELECT * FROM %1")
                            .arg(kLinesView));
        }
    }
    plat::Result done = ok ? tx.Commit() : plat::Result::Fail(begun ? db.Error() : begun.error);
    if (!done) {
        if (error) *error = done.error;
        return false;
    }
    return true;
}

}  // namespace lg
