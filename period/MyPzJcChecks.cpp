/*
 * Keeps the data of the set under check in shared module variables, opens and closes the
 * transaction its repairs belong to, and calls the checks one after another. LoadPzJcZt and
 * SetPzJcPeriod must run before CheckPzJcSet, because the checks take the set, the code levels and
 * the period condition from those variables, not from arguments. A check adds its findings to the
 * lines of the run, and Step passes on the new ones after each check. A failed repair stops the
 * sequence, and Finish then decides whether the repairs stand.
 */
#include "period/MyPzJcChecks.h"

#include "core/MyNumbers.h"
#include "period/MyPzJcBasic.h"
#include "period/MyPzJcDefs.h"
#include "period/MyPzJcVouchers.h"
#include "platform/db/Dataset.h"
#include "platform/text/Gbk.h"

namespace lg {

// Turns the digits of kjgs into lengths per level and running sums. "4222" gives the lengths 4, 2,
// 2, 2, the sums 4, 6, 8, 10 and the width 10. Element 0 stays unused, so at most eight digits fit
// the nine elements; a character that is no digit counts as 0.
void SetPzJcLevels(const QString& kjgs) {
    PzJcLevelLen.fill(0);
    PzJcLevelSum.fill(0);
    PzJcCodeWidth = 0;
    const QString digits = kjgs.trimmed();
    for (int i = 0; i < digits.size() && i < 8; ++i) {
        const int w = qMax(digits[i].digitValue(), 0);
        PzJcCodeWidth += w;
        PzJcLevelLen[i + 1] = w;
        PzJcLevelSum[i + 1] = PzJcCodeWidth;
    }
}

void LoadPzJcZt(const plat::Dataset& row) {
    PzJcZt = PzJcZtInfo();
    PzJcZt.id = row.AsLargeInt("id");
    PzJcZt.mc = row.AsString("mc");
    PzJcZt.dbName = row.AsString("dbname").trimmed();
    PzJcZt.kjgs = row.AsString("kjgs").trimmed();
    PzJcZt.dwmc = row.AsString("dwmc");
    PzJcZt.dwzg = row.AsString("dwzg");
    PzJcZt.dwkj = row.AsString("dwkj");
    PzJcZt.dwjz = row.AsString("dwjz");
    PzJcZt.dwsh = row.AsString("dwsh");
    PzJcZt.beginYear = row.AsInteger("beginYear");
    PzJcZt.beginMonth = row.AsInteger("beginMonth");
    PzJcZt.jzYear = row.AsInteger("jzYear");
    PzJcZt.jzMonth = row.AsInteger("jzMonth");
    SetPzJcLevels(PzJcZt.kjgs);
}

QString PzJcPeriodCondition(int year, int month1, int month2) {
    return QStringLiteral("(( year = %1) and (( month >= %2) and ( month <= %3)))").arg(year).arg(month1).arg(month2);
}

void SetPzJcPeriod(int year, int month1, int month2) {
    PzJcYear = year;
    PzJcMonth1 = month1;
    PzJcMonth2 = month2;
    PzJcPeriodWhere = PzJcPeriodCondition(year, month1, month2);
}

QString PzJcVoucherText(int year, int month, int pzh) {
    return QStringLiteral("%1.%2 #%3").arg(year).arg(month).arg(pzh);
}

QString PzJcNumber(double v) { return FloatToStr(v); }

// With 3 bytes, a text of one letter, one digit and one Chinese character loses the character,
// which needs two bytes, and gets one blank instead, so the columns stay aligned.
QString PzJcColumn(const QString& text, int bytes) {
    QString cut = plat::GbkLeft(text, bytes);
    return cut + QString(qMax(bytes - plat::GbkLength(cut), 0), QLatin1Char(' '));
}

// The width is a minimum: a longer amount is written in full and pushes the rest of its line to
// the right.
QString PzJcAmount(double v, int width) { return QString::number(RoundTo(v, 2), 'f', 2).rightJustified(width); }

// ---- The run ------------------------------------------------------------------------------------

PzJcRun::PzJcRun() = default;
PzJcRun::~PzJcRun() = default;

bool PzJcRun::Begin(const QString& dbFile) {
    Connection c;
    if (QString error; !OpenConnectionQuiet(c, dbFile, error)) {
        Write({QStringLiteral("　▲严重错误：账套对应的数据库无法打开！"), QStringLiteral("　　原因：") + error,
               QStringLiteral("　　处理方法：数据库可能已损坏、或正被其他程序独占使用，"),
               QStringLiteral("　　可退出其他程序后再检查；若已损坏，请从备份中恢复。")});
        return false;
    }
    auto tx = std::make_unique<plat::Transaction>(*c);
    if (!tx->Active()) {
        Write({QStringLiteral("　▲严重错误：账套对应的数据库正被其他程序修改，本次无法检查！"),
               QStringLiteral("　　原因：") + tx->Commit().error,
               QStringLiteral("　　处理方法：请等其他程序（或其他电脑）的操作完成后再检查。")});
        return false;
    }
    // The members are set only after both steps succeeded. After a failed Begin m_c stays empty,
    // which makes Read, Repair and Finish return false early.
    m_c = std::move(c);
    m_tx = std::move(tx);
    return true;
}

bool PzJcRun::Read(Query& q, const QString& sql, const QVariantList& binds, const QStringList& params) {
    // The caller gets a new dataset even when the read fails. A failed read writes a line but does
    // not set the failure, so the other checks still run and earlier repairs can be committed.
    q = std::make_unique<plat::Dataset>();
    if (!m_c) return false;
    if (const plat::Result r = q->Open(*m_c, sql, binds, params); !r) {
        Write(QStringLiteral("　▲错误：读取数据失败：") + r.error);
        return false;
    }
    return true;
}

QVariant PzJcRun::Value(const QString& sql, const QVariantList& binds, const QVariant& dflt) {
    Query q;
    if (!Read(q, sql, binds) || q->IsEmpty() || q->IsNull(0)) return dflt;
    return q->Value(0);
}

bool PzJcRun::Repair(const SqlSteps& steps, const QStringList& listed) {
    if (Failed() || !m_c) return false;
    // Without steps the call succeeds and writes nothing, not even the listed lines, so a check
    // can call it without testing first.
    if (steps.isEmpty()) return true;
    for (const QString& l : listed) {
        lines << kPzJcRepaired + l;
        repairs << l;
    }
    const TxResult r = RunStepsOn(*m_c, steps);
    if (!r.ok) Fail(r.error);
    return r.ok;
}

void PzJcRun::Fail(const QString& why) {
    // The first reason is kept, since later ones may only follow from it. An empty reason needs
    // the substitute text because Failed tests for a text that is not empty.
    if (!Failed()) m_failure = why.isEmpty() ? QStringLiteral("写入失败。") : why;
}

bool PzJcRun::Finish() {
    if (!m_c) return false;
    bool stands = false;
    if (!Failed()) {
        if (const plat::Result r = m_tx->Commit(); r) stands = true;
        else m_failure = r.error;
    }
    // The transaction works on the connection, so it has to go before m_c does.
    m_tx.reset();  // rolls back what was not committed
    m_c.reset();
    if (!stands) {
        Write({QString(),
               QStringLiteral("　▲错误：自动修复没有完成，本账套以上☆标记的修复已全部撤销，数据保持检查前的样子！"),
               QStringLiteral("　　原因：") + m_failure,
               QStringLiteral("　　处理方法：请确认该账套的数据库可以写入（磁盘未满、文件不是只读、"),
               QStringLiteral("　　没有被其他程序修改），然后再检查一次。")});
    } else if (!repairs.isEmpty()) {
        Write({QString(), QStringLiteral("　☆本账套共自动修复了 %1 处（见以上☆标记的各行）。").arg(repairs.size())});
    }
    return stands;
}

// m_shown marks how many lines were already handed over, so each call passes only the lines added
// since the last one.
void PzJcRun::Step() {
    if (stepped) stepped(lines.mid(m_shown));
    m_shown = lines.size();
}

// ---- The order of the checks -------------------------------------------------------------------

QStringList CheckPzJcSet(bool basic, bool renumber, const std::function<void(const QStringList&)>& stepped) {
    PzJcRun run;
    run.stepped = stepped;
    if (!CheckZtDatabase(run)) {
        run.Step();
        return run.lines;
    }
    using CheckFn = void (*)(PzJcRun&);
    QList<CheckFn> checks;
    if (basic)
        checks << CheckUnitInfo << CheckKjkmTable << CheckFzkmTable << CheckFixedAssetSetup << CheckYeTable
               << CheckPzAutoDefs << CheckReportDefFile;
    checks << CheckIncomeExpenseSides << CheckIncomeExpenseClosed << CheckVouchers;
    if (renumber) checks << RenumberCheckedMonths;
    for (CheckFn check : checks) {
        check(run);
        run.Step();
        if (run.Failed()) break;
    }
    run.Finish();
    run.Step();
    return run.lines;
}

}  // namespace lg
