#include "core/MyDBUtils.h"

#include <QFile>
#include <QFileInfo>

#include "core/MyMonthTotals.h"
#include "core/MyPubStatus.h"
#include "core/MySettings.h"
#include "platform/db/DbFile.h"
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
    if (plat::Result r = c->Open(path, g_password); !r) {
        error = r.error;
        return nullptr;
    }
    return c;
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
    if (name.compare(QStringLiteral("lgfrm.mdb"), Qt::CaseInsensitive) == 0) return Setting(kSettingDbPwdFrm);
    if (name.compare(QStringLiteral("lgsys.mdb"), Qt::CaseInsensitive) == 0) return Setting(kSettingDbPwdSys);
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
    if (plat::Result r = q->Open(std::move(c), sql, binds, Params(p1, p2, p3, p4)); !r) {
        ShowDbError(r.error);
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
    if (plat::Result r = q->Open(c, sql, binds, Params(p1, p2, p3, p4)); !r) {
        ShowDbError(r.error);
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
    if (plat::Result r = c->Open(path, g_password); !r) {
        ShowDbError(r.error);
        return false;
    }
    return true;
}

bool OpenConnectionQuiet(Connection& c, const QString& file, QString& error) {
    CloseConnection(c);
    c = Connect(file, error);
    return c != nullptr;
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
    if (plat::Result r = c->Exec(sql, binds); !r) {
        ShowDbError(r.error);
        return false;
    }
    return true;
}

bool ExecSql(const QString& file, const QString& sql) { return ExecSqlArgs(file, sql, {}); }

bool ExecSqlOn(Connection& c, const QString& file, const QString& sql) {
    if (!OpenConnection(c, file)) return false;
    if (plat::Result r = c->Exec(sql); !r) {
        ShowDbError(r.error);
        return false;
    }
    return true;
}

bool ExecSqlBatch(const QString& file, const QStringList& sqls, const QString& successMsg, const QString& failMsg) {
    if (sqls.isEmpty()) return false;
    SqlSteps steps;
    for (const QString& sql : sqls)
        if (!sql.trimmed().isEmpty()) steps << SqlStep{sql, {}};
    const bool ok = RunSteps(file, steps).ok;
    const QString& msg = ok ? successMsg : failMsg;
    if (!msg.isEmpty()) plat::ShowMessage(msg);
    return ok;
}

bool ExecCommand(const QString& file, const QString& sql) {
    QString error;
    auto c = Connect(file, error);
    return c && c->Exec(sql).ok;
}

// ---- writes that stand or fall together

TxResult RunSteps(const QString& file, const SqlSteps& steps) {
    TxResult r;
    Connection c;
    r.opened = OpenConnection(c, file);
    r.ok = r.opened;
    if (!r.opened) return r;
    return RunStepsOn(*c, steps);
}

TxResult RunStepsOn(plat::Connection& c, const SqlSteps& steps) {
    TxResult r;
    r.opened = true;
    plat::Transaction t(c);
    r.busy = t.Busy();
    plat::Result done = t.Active() ? plat::Result::Ok() : t.Commit();  // why it did not begin
    // A run of steps of one statement is prepared once.
    for (qsizetype i = 0; done && i < steps.size();) {
        qsizetype end = i + 1;
        while (end < steps.size() && steps[end].sql == steps[i].sql) ++end;
        QList<QVariantList> binds;
        binds.reserve(end - i);
        for (qsizetype k = i; k < end; ++k) binds << steps[k].binds;
        qsizetype failed = -1;
        done = c.ExecEach(steps[i].sql, binds, &failed);
        if (!done) r.failedStep = failed >= 0 ? i + failed : i;
        i = end;
    }
    if (done) done = t.Commit();
    static_cast<plat::Result&>(r) = done;  // on a failure the guard rolls back
    return r;
}

CheckedTxResult RunCheckedSteps(const QString& file, const TxBuild& build, const TxVerify& verify) {
    Connection c;
    if (!OpenConnection(c, file)) {
        CheckedTxResult r;
        r.ok = false;
        return r;
    }
    return RunCheckedStepsOn(*c, build, verify);
}

CheckedTxResult RunCheckedStepsOn(plat::Connection& c, const TxBuild& build, const TxVerify& verify) {
    CheckedTxResult r;
    r.opened = true;
    plat::Transaction t(c);
    auto refuse = [&r](const Check& checked) {
        r.ok = false;
        r.refusal = checked.message;
        return r;
    };
    if (!t.Active()) {
        r.busy = t.Busy();
        static_cast<plat::Result&>(r) = t.Commit();  // why it did not begin
        return r;
    }
    SqlSteps steps;
    if (const Check checked = build(c, steps); !checked.ok) return refuse(checked);
    static_cast<TxResult&>(r) = RunStepsOn(c, steps);
    if (!r.ok) return r;
    if (verify)
        if (const Check checked = verify(c); !checked.ok) return refuse(checked);
    static_cast<plat::Result&>(r) = t.Commit();
    r.busy = t.Busy();
    return r;
}

bool ReportTx(const TxResult& r, const QString& what) {
    if (r.ok) return true;
    if (!r.opened) plat::ShowMessage(QStringLiteral("因某种原因没有") + what + QStringLiteral("成功！"));
    else plat::ShowMessage(what + QStringLiteral("失败！原因如下：\n\n") + r.error);
    return false;
}

bool ShowTxError(const TxResult& r) {
    if (!r.ok && r.opened) ShowDbError(r.error);
    return r.ok;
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
    const plat::Result r = plat::db::CompactDbFile(path, password, work);
    // Without messages a failure is only the result: data clean-up reports nothing per file.
    if (showMessages) {
        plat::ShowMessage(r ? QStringLiteral("数据库<") + path + QStringLiteral(">压缩修复成功！") : failed);
        if (!r) ShowDbError(r.error);
    }
    return r.ok;
}

}  // namespace lg
