#include "core/MyDBUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "core/MyMonthTotals.h"
#include "core/MyPubStatus.h"
#include "core/MySettings.h"
#include "platform/db/LockFile.h"
#include "platform/forms/Dialogs.h"

namespace lg {
namespace {

QString g_password;  // the password of the file named last

void ReportDatasetError(const QString& text) { ShowDbError(text); }

// Edits posted through a dataset report their engine errors as the database error message.
void InstallReporter() { plat::SetDatasetErrorReporter(&ReportDatasetError); }

QStringList Params(const QString& p1, const QString& p2, const QString& p3, const QString& p4) {
    return {p1, p2, p3, p4};
}

// A connection on the normalised file with its password; nullptr (error set) when it fails.
std::unique_ptr<plat::Connection> Connect(const QString& file, QString& error) {
    const QString path = NormalizeDbPath(file);
    EnsureMonthTotals(path);
    SelectDbPassword(path);
    auto c = std::make_unique<plat::Connection>();
    if (!c->Open(path, g_password)) {
        error = c->LastError();
        return nullptr;
    }
    return c;
}

bool FsyncPath(const QString& path, bool directory) {
    const int fd = ::open(QFile::encodeName(path).constData(), (directory ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

QString DbErrorText(const QString& engineText) {
    return QStringLiteral("●错误信息：\n\n") + engineText + QStringLiteral("\n\n●错误原因与处理方法请见：\n\n　") +
           Setting(kSettingHelpUrl) + QStringLiteral("\n　常见问题－－错误原因、处理方法");
}

void ShowDbError(const QString& engineText) { plat::ShowMessage(DbErrorText(engineText)); }

QString NormalizeDbPath(const QString& file) { return file.startsWith('/') ? file : SysDataDir + file; }

QString DbPasswordFor(const QString& path) {
    const QString p = path.trimmed();
    const QString name = p.mid(p.lastIndexOf('/') + 1);
    if (name.compare(QLatin1String("lgfrm.mdb"), Qt::CaseInsensitive) == 0) return Setting(kSettingDbPwdFrm);
    if (name.compare(QLatin1String("lgsys.mdb"), Qt::CaseInsensitive) == 0) return Setting(kSettingDbPwdSys);
    return Setting(kSettingDbPwdZt);
}

void SelectDbPassword(const QString& path) { g_password = DbPasswordFor(path); }

QString CurrentDbPassword() { return g_password; }

// ---- queries

bool OpenQueryArgs(Query& q, const QString& file, const QString& sql, const QVariantList& binds, const QString& p1,
                   const QString& p2, const QString& p3, const QString& p4) {
    InstallReporter();
    CloseQuery(q);
    q = std::make_unique<plat::Dataset>();
    QString error;
    auto c = Connect(file, error);
    if (!c) {
        ShowDbError(error);
        return false;
    }
    if (!q->Open(std::move(c), sql, binds, Params(p1, p2, p3, p4))) {
        ShowDbError(q->LastError());
        return false;
    }
    return true;
}

bool OpenQuery(Query& q, const QString& file, const QString& sql, const QString& p1, const QString& p2,
               const QString& p3, const QString& p4) {
    return OpenQueryArgs(q, file, sql, {}, p1, p2, p3, p4);
}

bool OpenQueryOn(Query& q, plat::Connection& c, const QString& sql, const QVariantList& binds, const QString& p1,
                 const QString& p2, const QString& p3, const QString& p4) {
    InstallReporter();
    CloseQuery(q);
    q = std::make_unique<plat::Dataset>();
    if (!q->Open(c, sql, binds, Params(p1, p2, p3, p4))) {
        ShowDbError(q->LastError());
        return false;
    }
    return true;
}

void CloseQuery(Query& q) {
    if (!q) return;
    q->Close();
    q.reset();
}

// ---- connections and statements

bool OpenConnection(Connection& c, const QString& file) {
    CloseConnection(c);
    const QString path = NormalizeDbPath(file);
    EnsureMonthTotals(path);
    SelectDbPassword(path);
    c = std::make_unique<plat::Connection>();
    if (!c->Open(path, g_password)) {
        ShowDbError(c->LastError());
        return false;
    }
    return true;
}

void CloseConnection(Connection& c) {
    if (!c) return;
    c->Close();
    c.reset();
}

bool ExecSqlArgs(const QString& file, const QString& sql, const QVariantList& binds) {
    Connection c;
    if (!OpenConnection(c, file)) return false;
    // A failing statement is reported here and ends as false, rather than unwinding the caller.
    if (!c->Exec(sql, binds)) {
        ShowDbError(c->LastError());
        return false;
    }
    return true;
}

bool ExecSql(const QString& file, const QString& sql) { return ExecSqlArgs(file, sql, {}); }

bool ExecSqlOn(Connection& c, const QString& file, const QString& sql) {
    if (!OpenConnection(c, file)) return false;
    if (!c->Exec(sql)) {
        ShowDbError(c->LastError());
        return false;
    }
    return true;
}

bool ExecSqlBatch(const QString& file, const QStringList& sqls, const QString& successMsg, const QString& failMsg) {
    if (sqls.isEmpty()) return false;
    auto fail = [&failMsg]() {
        if (!failMsg.isEmpty()) plat::ShowMessage(failMsg);
        return false;
    };
    Connection c;
    if (!OpenConnection(c, file)) return fail();
    plat::Transaction tx(*c);
    if (!tx.Active()) return fail();
    for (const QString& sql : sqls) {
        if (sql.trimmed().isEmpty()) continue;
        if (!c->Exec(sql)) {
            tx.Rollback();
            return fail();
        }
    }
    if (!tx.Commit()) return fail();
    if (!successMsg.isEmpty()) plat::ShowMessage(successMsg);
    return true;
}

bool ExecCommand(const QString& file, const QString& sql) {
    QString error;
    auto c = Connect(file, error);
    return c && c->Exec(sql);
}

// ---- tables and fields

namespace {
bool HasName(const QStringList& names, const QString& wanted) {
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0) return true;
    return false;
}
}  // namespace

bool TableExistsOn(Connection& c, const QString& file, const QString& table) {
    if (!OpenConnection(c, file)) return false;
    return HasName(c->TableNames(), table);
}

bool TableExists(const QString& file, const QString& table) {
    Connection c;
    return TableExistsOn(c, file, table);
}

bool FieldExists(Connection& c, const QString& file, const QString& table, const QString& field) {
    if (!OpenConnection(c, file)) return false;
    return HasName(c->FieldNames(table), field);
}

int GetRecordCount(const QString& file, const QString& sql) {
    Query q;
    if (!OpenQuery(q, file, sql)) return 0;
    const int n = q->RecordCount();
    CloseQuery(q);
    return n;
}

// ---- compaction

bool CompactDatabase(const QString& file, bool showMessages) {
    const QString path = NormalizeDbPath(file);
    SelectDbPassword(path);
    const QString password = g_password;
    const QString work = path + QStringLiteral(".bak");
    const QString failed = QStringLiteral("数据库<") + path + QStringLiteral(">压缩修复失败！");
    if (!QFileInfo::exists(path)) {
        if (showMessages) {
            plat::ShowMessage(QStringLiteral("要压缩的文件<") + path + QStringLiteral(">不存在！"));
            plat::ShowMessage(failed);
        }
        return false;
    }
    QFile::remove(work);
    QString engine;
    // Nobody may have the file open while it is replaced; the exclusive lock keeps others out
    // until the compacted copy is in place.
    const int lock = plat::db::AcquireExclusiveDbLock(path);
    bool ok = false;
    if (lock == -1) {
        engine = QStringLiteral("不能使用 '%1'；文件已在使用中。").arg(path);
    } else if (plat::IsDbFileReadOnly(path)) {
        engine = QStringLiteral("不能更新。数据库或对象为只读。");
    } else {
        plat::Connection src;
        if (!src.Open(path, password, false)) {
            engine = src.LastError();
        } else if (!src.Exec(QStringLiteral("VACUUM INTO ?"), {work})) {
            engine = src.LastError();
        } else {
            src.Close();
            // The copy must open with the same password and pass the engine's own check.
            plat::Connection copy;
            plat::Dataset check;
            if (!copy.Open(work, password, false)) {
                engine = copy.LastError();
            } else if (!check.Open(copy, QStringLiteral("PRAGMA integrity_check"))) {
                engine = check.LastError();
            } else if (check.AsString(0) != QLatin1String("ok")) {
                engine = QStringLiteral("无法识别的数据库格式 '%1'。").arg(work);
            } else {
                check.Close();
                copy.Close();
                const QString dir = QFileInfo(path).absolutePath();
                ok = FsyncPath(work, false) && ::rename(QFile::encodeName(work).constData(),
                                                        QFile::encodeName(path).constData()) == 0;
                if (ok) FsyncPath(dir, true);
                else engine = QStringLiteral("不能把压缩后的文件替换原文件 '%1'。").arg(path);
            }
        }
    }
    plat::db::ReleaseExclusiveDbLock(path, lock);
    if (!ok) QFile::remove(work);
    // Without messages a failure is only the result: data clean-up reports nothing per file.
    if (showMessages) {
        plat::ShowMessage(ok ? QStringLiteral("数据库<") + path + QStringLiteral(">压缩修复成功！") : failed);
        if (!engine.isEmpty()) ShowDbError(engine);
    }
    return ok;
}

}  // namespace lg
