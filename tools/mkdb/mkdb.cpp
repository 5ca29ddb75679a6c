// Makes one system database from its texts: every *.sql file of the folder in name order
// (schema and seed rows), then each queries/NAME.sql as the saved query NAME in lgQueries, whose
// first line may declare its parameters as "-- params: a, b". Finally the file's password key.
// Each --define KEY=VALUE replaces @KEY@ in the texts (settings); each --define-password
// KEY=VALUE replaces it with the password record of VALUE as the login stores one (a salted
// hash of the password as the login normalises it), so no password is kept as plain text.
//   mkdb --out FILE --password PWD --dir FOLDER [--define KEY=VALUE]... [--define-password KEY=VALUE]...
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "core/ui/MyRights.h"
#include "platform/db/DbKey.h"
#include "platform/db/SqlFunctions.h"

namespace {

bool Exec(sqlite3* db, const QByteArray& sql, const QString& where) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "mkdb: %s: %s\n", where.toUtf8().constData(), err ? err : "?");
        sqlite3_free(err);
        return false;
    }
    return true;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString out, password, dir;
    QList<QPair<QByteArray, QByteArray>> defines;
    QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--out") out = args[i + 1];
        else if (args[i] == "--password") password = args[i + 1];
        else if (args[i] == "--dir") dir = args[i + 1];
        else if (args[i] == "--define" || args[i] == "--define-password") {
            QString d = args[i + 1];
            int eq = d.indexOf('=');
            if (eq <= 0) continue;
            QString value = d.mid(eq + 1);
            if (args[i] == "--define-password") {
                value = lg::MakePasswordRecord(lg::NormalizeOperatorText(value));
                if (value.isEmpty()) {
                    std::fprintf(stderr, "mkdb: cannot make the password record of %s\n",
                                 d.left(eq).toUtf8().constData());
                    return 1;
                }
            }
            defines.append({"@" + d.left(eq).toUtf8() + "@", value.toUtf8()});
        }
    }
    auto expand = [&defines](QByteArray text) {
        for (const auto& [k, v] : defines) {
            // Inside SQL string literals, a quote is doubled.
            QByteArray quoted = v;
            quoted.replace("'", "''");
            text.replace(k, quoted);
        }
        return text;
    };
    if (out.isEmpty() || dir.isEmpty()) {
        std::fprintf(stderr, "usage: mkdb --out FILE --password PWD --dir FOLDER\n");
        return 2;
    }
    const QString tmp = out + ".tmp";
    QFile::remove(tmp);
    sqlite3* db = nullptr;
    if (sqlite3_open(tmp.toUtf8().constData(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "mkdb: cannot create %s\n", tmp.toUtf8().constData());
        return 1;
    }
    // The same collation and functions as the program's connections, so schema texts may use them.
    plat::db::RegisterSqlFunctions(db);
    bool ok = Exec(db, "PRAGMA journal_mode=DELETE; BEGIN;", "begin");
    ok = ok && Exec(db,
                    "CREATE TABLE IF NOT EXISTS lgQueries(name TEXT PRIMARY KEY COLLATE NOCASE, "
                    "params TEXT NOT NULL DEFAULT '', sql TEXT NOT NULL);",
                    "lgQueries");
    QDir d(dir);
    const QStringList files = d.entryList({"*.sql"}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        if (!ok) break;
        ok = Exec(db, expand(ReadAll(d.filePath(f))), f);
    }
    QDir qd(d.filePath("queries"));
    if (ok && qd.exists()) {
        const QStringList qs = qd.entryList({"*.sql"}, QDir::Files, QDir::Name);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO lgQueries(name, params, sql) VALUES(?1, ?2, ?3)", -1, &st,
                           nullptr);
        for (const QString& f : qs) {
            QString text = QString::fromUtf8(expand(ReadAll(qd.filePath(f))));
            QString params;
            if (text.startsWith("-- params:")) {
                int nl = text.indexOf('\n');
                params = text.mid(10, nl < 0 ? -1 : nl - 10).trimmed();
                text = nl < 0 ? QString() : text.mid(nl + 1);
            }
            QByteArray name = QFileInfo(f).completeBaseName().toUtf8(), p = params.toUtf8(),
                       s = text.trimmed().toUtf8();
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, p.constData(), p.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, s.constData(), s.size(), SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_DONE) {
                std::fprintf(stderr, "mkdb: query %s: %s\n", name.constData(), sqlite3_errmsg(db));
                ok = false;
                break;
            }
        }
        sqlite3_finalize(st);
    }
    QString err;
    if (ok && !plat::db::WriteDbKey(db, password, &err)) {
        std::fprintf(stderr, "mkdb: key: %s\n", err.toUtf8().constData());
        ok = false;
    }
    ok = ok && Exec(db, "COMMIT;", "commit");
    sqlite3_close(db);
    if (!ok) {
        QFile::remove(tmp);
        return 1;
    }
    QFile::remove(out);
    return QFile::rename(tmp, out) ? 0 : 1;
}
