#pragma once
// Every database access of the system: queries, statements, transactions, tests for tables and
// fields, record counts and compaction. Each query and connection carries its own connection to
// the file and belongs to the caller, who closes it (CloseQuery, CloseConnection).
//
// A file name is normalised first: a path starting with "/" is full, anything else is a file in
// SysDataDir ("lgSys.mdb", "lg5.mdb"). The password is chosen by the file's name.
//
// Failures that carry the engine's text show the database error message (ShowDbError); the
// operations then return false. Values from outside always go in as binds (the *Args forms).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

#include "core/Check.h"
#include "platform/db/Dataset.h"
#include "platform/text/Result.h"

namespace lg {

using Query = std::unique_ptr<plat::Dataset>;
using Connection = std::unique_ptr<plat::Connection>;

// The database error message: "●错误信息：" with the engine's text and the help-pages address.
QString DbErrorText(const QString& engineText);
void ShowDbError(const QString& engineText);

// Full path of a database file: "/..." stays as it is, anything else is SysDataDir + name.
QString NormalizeDbPath(const QString& file);
// The password of a file, by its file name: "lgSys.mdb" the system password, "lgFrm.mdb" the
// template password (names compared without regard to case), every other file the account-set
// password.
QString DbPasswordFor(const QString& path);
// Makes the password of that file the current one.
void SelectDbPassword(const QString& path);
QString CurrentDbPassword();

// Closes what q holds, then opens the statement on a connection of its own and fetches the whole
// result. p1..p4 are the parameters of the saved queries the statement names. On an engine error
// the database error message; the closed dataset then stays in q.
bool OpenQuery(Query& q, const QString& file, const QString& sql, const QString& p1 = {}, const QString& p2 = {},
               const QString& p3 = {}, const QString& p4 = {});
// As OpenQuery, with the statement's `?` placeholders bound from binds in order.
bool OpenQueryArgs(Query& q, const QString& file, const QString& sql, const QVariantList& binds, const QString& p1 = {},
                   const QString& p2 = {}, const QString& p3 = {}, const QString& p4 = {});
// As OpenQueryArgs, on the caller's open connection (reads inside the caller's transaction); the
// connection must outlive the query.
bool OpenQueryOn(Query& q, plat::Connection& c, const QString& sql, const QVariantList& binds = {},
                 const QString& p1 = {}, const QString& p2 = {}, const QString& p3 = {}, const QString& p4 = {});
void CloseQuery(Query& q);

// Closes what c holds and opens a new connection on the file; on failure the database error
// message, and the unopened connection stays in c.
bool OpenConnection(Connection& c, const QString& file);
// The same without a message: the engine's text in error (a batch run writes it in its report).
bool OpenConnectionQuiet(Connection& c, const QString& file, QString& error);
void CloseConnection(Connection& c);

// One statement on a connection of its own. A failing statement shows the database error
// message and gives false (it never throws across the system).
bool ExecSql(const QString& file, const QString& sql);
bool ExecSqlArgs(const QString& file, const QString& sql, const QVariantList& binds);
// Opens c anew on the file and runs the statement on it; c stays open for the caller.
bool ExecSqlOn(Connection& c, const QString& file, const QString& sql);
// The statements in one transaction: all or nothing. Blank statements are skipped. The success
// or failure message (when not empty) is shown; an empty list gives false at once.
bool ExecSqlBatch(const QString& file, const QStringList& sqls, const QString& successMsg, const QString& failMsg);
// One statement; any failure gives false without a message.
bool ExecCommand(const QString& file, const QString& sql);

// ---- Writes that stand or fall together

// One statement of a write and the values bound to its `?` placeholders.
struct SqlStep {
    QString sql;
    QVariantList binds;
};
using SqlSteps = QList<SqlStep>;

// What a write did: ok, or the engine's text of the statement (or commit) that failed, the file
// left as it was. opened is false when the file could not be opened; the database error message
// has been shown then.
struct TxResult : plat::Result {
    bool opened = false;
    qsizetype failedStep = -1;  // index of the step that failed; -1 for the commit or none
    bool busy = false;          // another writer held the file for longer than the busy timeout
};
// What a writer says when another running copy of the program kept the set's file for longer
// than the busy timeout: nothing was written.
inline const QString kSetBusyText =
    QStringLiteral("该账套正在被另一个运行中的本软件写入，请稍后再试！\n\n本次没有写入任何内容。");
// Runs the steps in order in one transaction on a connection of their own: all or nothing.
TxResult RunSteps(const QString& file, const SqlSteps& steps);
// The same on a connection the caller holds open (a window's open query writing through its own
// connection); opened is true. Inside the caller's own transaction the steps are a savepoint of
// it: all or nothing among themselves, kept only when the caller commits.
TxResult RunStepsOn(plat::Connection& c, const SqlSteps& steps);
// A write whose checks must read what it writes against (a voucher number still free): the write
// transaction is taken first, so that a second running copy waits for it, then `build` reads on
// the connection and makes the steps (or refuses with its message), and the steps run and commit.
// Nothing may be shown while the transaction is held: the caller shows the refusal, the busy text
// (busy: another copy kept the file for longer than the busy timeout) or the failure afterwards.
// `verify`, when given, reads what the steps wrote before the commit and may refuse it too (an
// invariant checked where it is written).
struct CheckedTxResult : TxResult {
    QString refusal;  // build's or verify's message when one refused; the file is as it was
};
using TxBuild = std::function<Check(plat::Connection& c, SqlSteps& steps)>;
using TxVerify = std::function<Check(plat::Connection& c)>;
CheckedTxResult RunCheckedSteps(const QString& file, const TxBuild& build, const TxVerify& verify = {});
// The same on a connection the caller holds open (a window's open query writing through it).
CheckedTxResult RunCheckedStepsOn(plat::Connection& c, const TxBuild& build, const TxVerify& verify = {});
// The messages of a write that did not happen ("因某种原因没有更新成功！" when the file did not open,
// "更新失败！原因如下：" with the engine's text when a step failed; what names the write); true when
// it did.
bool ReportTx(const TxResult& r, const QString& what = "更新");
// The database error message of a write whose step failed (a file that did not open has shown
// its own); true when the write was done.
bool ShowTxError(const TxResult& r);

// Tables, views and saved queries, names compared without regard to case.
bool TableExists(const QString& file, const QString& table);
bool TableExistsOn(Connection& c, const QString& file, const QString& table);
bool FieldExists(Connection& c, const QString& file, const QString& table, const QString& field);

// Rows the statement returns; 0 when it cannot be opened (after the database error message).
int GetRecordCount(const QString& file, const QString& sql);

// Compacts and checks the file into "<file>.bak", then puts the copy in its place at once, so
// the original is never damaged or missing. Refused while the file is in use. With messages
// off nothing is shown, whatever the outcome.
bool CompactDatabase(const QString& file, bool showMessages);

}  // namespace lg
