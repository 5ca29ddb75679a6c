/*
 * Copies a numbered range of vouchers into a month of the same or another account set, or moves
 * them within one set, and runs the window that asks for the range. btnYESClick gathers the fields
 * and the PzCopy globals into a request, RunPzCopy checks it, and CopyVoucherRange plans the
 * numbers and writes all rows in one transaction. Mode 1 takes the source from another
 * installation, mode 2 from another set here, mode 3 from the set itself. PzCopyMode, PzCopyDstDb,
 * PzCopyDstKjgs, the start period and the text of lblZtmc_to must be in place before they are used
 * here. Ids differ between files, so auxiliary subjects are matched across sets by bh and mc.
 */
#include "vouchers/MyPzSr_FrmOther.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <QVariantList>
#include <algorithm>

#include "core/MyCheckInput.h"
#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/MyPyWb.h"
#include "core/ui/MyRights.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "vouchers/MyPzSr3.h"

namespace lg {

namespace {

// Four placeholders, in the order RangeBinds fills them; both ends of the number range are
// included. A statement that contains this clause twice needs the binds twice.
const QString kRangeWhere = QStringLiteral(" where year=? and month=? and pzh>=? and pzh<=?");

QVariantList RangeBinds(const PzCopyRequest& r) { return {r.srcYear, r.srcMonth, r.first, r.last}; }

// What identifies an auxiliary subject in both files, since its id holds in one file only.
struct AuxKey {
    int bh = 0;
    QString mc;
    // Stays false in the default value that QHash::value returns for an unknown id, which tells a
    // missing subject from a stored one.
    bool found = false;
};

// The source's auxiliary subjects by id (kind and name), for the ids the range uses.
QHash<qint64, AuxKey> SourceAux(const PzCopyRequest& req) {
    QHash<qint64, AuxKey> out;
    Query q;
    // The clause stands in both subselects, one for fzdm1 and one for fzdm2, hence the doubled
    // binds.
    if (!OpenQueryArgs(q, req.srcDb,
                       QStringLiteral("select id, bh, mc from fzkmGL where id in (select fzdm1 from pzGL") +
                           kRangeWhere + QStringLiteral(") or id in (select fzdm2 from pzGL") + kRangeWhere +
                           QStringLiteral(")"),
                       RangeBinds(req) + RangeBinds(req)))
        return out;
    for (q->First(); !q->Eof(); q->Next())
        out.insert(q->AsLargeInt("id"), AuxKey{q->AsInteger("bh"), q->AsString("mc"), true});
    return out;
}

// Set of "bh|mc" texts for the subjects the target already has. The format must stay the same as
// that of KeyText, because the two are compared as plain strings.
QSet<QString> TargetAuxKeys(const QString& dstDb) {
    QSet<QString> out;
    Query q;
    if (!OpenQueryArgs(q, dstDb, QStringLiteral("select bh, mc from fzkmGL"), {})) return out;
    for (q->First(); !q->Eof(); q->Next()) out.insert(QString::number(q->AsInteger("bh")) + '|' + q->AsString("mc"));
    return out;
}

// Joins both parts into one key: bh 3 and mc "ABC" give "3|ABC".
QString KeyText(int bh, const QString& mc) { return QString::number(bh) + '|' + mc; }

// Looks the target id up while the insert runs, so it also finds subjects inserted by earlier
// steps of the same transaction, whose ids are unknown when the steps are built. It takes two
// binds, bh then mc; the name must match exactly, the lowest id wins among duplicates, and no
// match gives 0.
const QString kMapSql =
    QStringLiteral("coalesce((select id from fzkmGL where bh=? and mc=? collate binary order by id limit 1), 0)");

}  // namespace

// Fits a day into the target month: day 31 copied into April becomes 30. An invalid year or month
// has 0 days in Qt, and the day is then returned unchanged.
int ClipPzDay(int year, int month, int day) {
    const int days = QDate(year, month, 1).daysInMonth();
    return days > 0 ? std::min(day, days) : day;
}

// Pairs each source number with its number in the target, for the three ways of treating a taken
// number. Example with source 1, 2, 3 and target 1, 2: copy-none returns an empty plan and clash
// 1; skip-taken returns only 3 to 3; otherwise the result is 1 to 3, 2 to 4, 3 to 5.
QList<QPair<int, int>> PlanCopyNumbers(const QList<int>& source, const QList<int>& target, int equ, int* clash) {
    QList<QPair<int, int>> plan;
    if (clash) *clash = 0;
    QSet<int> taken(target.begin(), target.end());
    // The whole source is checked before anything is planned, so one taken number stops all
    // vouchers. clash reports the first one found and stays 0 when there is none.
    if (equ == kPzEquCopyNone) {
        for (int p : source)
            if (taken.contains(p)) {
                if (clash) *clash = p;
                return plan;
            }
    }
    int last = target.isEmpty() ? 1 : *std::max_element(target.begin(), target.end());
    for (int p : source) {
        int n = p;
        if (taken.contains(p)) {
            if (equ == kPzEquSkipTaken) continue;
            // Goes after the highest number in use, counting those given out earlier in this loop.
            n = ++last;
        }
        // Planned numbers count as taken too. In the example above, 1 has moved to 3, so source 3
        // finds its own number gone and gets 5.
        taken.insert(n);
        last = std::max(last, n);
        plan.append({p, n});
    }
    return plan;
}

// Every account code used in the range must be a leaf account of the target with the same sx. The
// pairs are distinct by code and attribute, so a code stored with two attributes is compared once
// for each. A refusal with an empty text follows a failed read, and the window then shows no
// message of its own.
Check CheckSourceAccounts(const PzCopyRequest& req) {
    Query leaves, pairs;
    if (!OpenQueryArgs(leaves, req.dstDb, QStringLiteral("select id, dm, mj, sx from kjkmGL where mj<>0 order by id"),
                       {}))
        return Check::Refuse({});
    if (!OpenQueryArgs(pairs, req.srcDb,
                       QStringLiteral("select distinct kjdm, kjsx from pzGL") + kRangeWhere +
                           QStringLiteral(" order by kjdm, kjsx"),
                       RangeBinds(req)))
        return Check::Refuse({});
    for (pairs->First(); !pairs->Eof(); pairs->Next()) {
        const QString code = pairs->AsString("kjdm");
        const int sx = pairs->AsInteger("kjsx");
        // Locate also moves the cursor to the account found, and the read of sx below depends on
        // that.
        if (!leaves->Locate(QStringLiteral("dm"), code))
            return Check::Refuse(QStringLiteral("要复制的凭证里面会计科目代码：") + code + '\n' +
                                 QStringLiteral("在目标账套里面不存在该科目！") + '\n' + QStringLiteral("请先在【") +
                                 req.dstName + QStringLiteral("】里面补充该科目后再复制。"));
        const int dstSx = leaves->AsInteger("sx");
        if (dstSx != sx)
            return Check::Refuse(QStringLiteral("要复制的凭证里面会计科目代码：") + code +
                                 QStringLiteral(" 的属性为：") + GetKjsxName(sx, false) + '\n' +
                                 QStringLiteral("但在【") + req.dstName + QStringLiteral("】里属性为：") +
                                 GetKjsxName(dstSx, false) + '\n' + QStringLiteral("两者不一样，无法复制！"));
    }
    return Check::Ok();
}

// Finds the target's id for one source subject by bh and exact mc, the same rule as kMapSql, with
// the lowest id first. Returns 0 for an id below 1, for a subject that is not in either file and
// after a failed read.
qint64 MapAuxSubjectId(const QString& srcDb, const QString& dstDb, qint64 srcId) {
    if (srcId < 1) return 0;
    Query s;
    if (!OpenQueryArgs(s, srcDb, QStringLiteral("select id, bh, mc from fzkmGL where id=?"), {srcId}) || s->IsEmpty())
        return 0;
    Query t;
    if (!OpenQueryArgs(t, dstDb, QStringLiteral("select id from fzkmGL where bh=? and mc=? collate binary order by id"),
                       {s->AsInteger("bh"), s->AsString("mc")}) ||
        t->IsEmpty())
        return 0;
    return t->AsLargeInt("id");
}

// Builds the inserts for subjects that the range uses in fzdm1 and the target lacks; nothing is
// written here. Subjects used only in fzdm2 are not added, and CopyVoucherRange refuses when one
// of those is missing.
SqlSteps AddMissingAuxSubjectsSteps(const PzCopyRequest& req, int* added) {
    SqlSteps steps;
    if (added) *added = 0;
    Query used;
    // The extra condition on fzdm1 continues the where clause inside the subselect, so it must
    // follow kRangeWhere directly.
    if (!OpenQueryArgs(used, req.srcDb,
                       QStringLiteral("select id, bh, mc, sx, wbMC from fzkmGL where id in (select fzdm1 from pzGL") +
                           kRangeWhere + QStringLiteral(" and fzdm1<>0) order by id"),
                       RangeBinds(req)))
        return steps;
    QSet<QString> have = TargetAuxKeys(req.dstDb);
    for (used->First(); !used->Eof(); used->Next()) {
        const int bh = used->AsInteger("bh");
        const QString mc = used->AsString("mc");
        const QString key = KeyText(bh, mc);
        if (have.contains(key)) continue;
        // Remembered at once, so two source subjects with equal bh and mc but different ids lead
        // to one insert.
        have.insert(key);
        // Added subjects are found by their search codes and keep their currency, as if entered here.
        steps.append(
            {QStringLiteral("insert into fzkmGL (bh, sx, mc, wbMC, py, wb) values (?, ?, ?, ?, ?, ?)"),
             {bh, used->AsInteger("sx"), mc, used->AsString("wbMC"), GetPyCode(mc, 1, 8), GetWbCode(mc, 1, 8)}});
        if (added) ++*added;
    }
    return steps;
}

// Reads everything it needs from the source first, then plans and writes in one transaction on the
// target. count is the number of vouchers, not rows. A number clash under copy-none is no refusal:
// the result is Ok with count 0 and the reason in note.
Check CopyVoucherRange(const PzCopyRequest& req, int* count, QString* note) {
    if (count) *count = 0;
    if (note) note->clear();
    QList<int> source;
    {
        Query q;
        if (!OpenQueryArgs(
                q, req.srcDb,
                QStringLiteral("select distinct pzh from pzGL") + kRangeWhere + QStringLiteral(" order by pzh"),
                RangeBinds(req)))
            return Check::Refuse({});
        for (q->First(); !q->Eof(); q->Next()) source << q->AsInteger(0);
    }
    if (source.isEmpty()) return Check::Ok();

    // Within one set the subject ids stay valid, so the adding and mapping of subjects is needed
    // only between two sets.
    const bool other = req.mode != 3;
    int added = 0;
    const SqlSteps auxSteps = other ? AddMissingAuxSubjectsSteps(req, &added) : SqlSteps{};
    QSet<QString> have;
    QHash<qint64, AuxKey> aux;
    if (other) {
        have = TargetAuxKeys(req.dstDb);
        // Subjects about to be added count as present, so a counterparty that the range also uses
        // in fzdm1 passes the check on fzdm2 below.
        for (const SqlStep& s : auxSteps) have.insert(KeyText(s.binds.at(0).toInt(), s.binds.at(2).toString()));
        aux = SourceAux(req);
    }
    // The two files need not have the same columns: a source column unknown to the target is left
    // out, as it would make the insert fail. Names are lower-cased on both sides for the
    // comparison.
    QStringList dstCols;
    {
        Connection c;
        if (!OpenConnection(c, req.dstDb)) return Check::Refuse({});
        for (const QString& f : c->FieldNames(QStringLiteral("pzGL"))) dstCols << f.toLower();
    }
    // Columns not copied as they are: id is left for the new row to get, and the others are given
    // their own values further down. A name missing here would appear twice in the insert. The
    // entries must be lower case.
    static const QStringList kOwn = {QStringLiteral("id"),  QStringLiteral("year"),  QStringLiteral("month"),
                                     QStringLiteral("pzh"), QStringLiteral("fzdm1"), QStringLiteral("fzdm2"),
                                     QStringLiteral("day"), QStringLiteral("isauto")};
    Query rows;
    if (!OpenQueryArgs(
            rows, req.srcDb,
            QStringLiteral("select * from pzGL") + kRangeWhere + QStringLiteral(" order by pzh, XhInPzh, id"),
            RangeBinds(req)))
        return Check::Refuse({});

    // The target's numbers are read, and the new numbers planned, inside the write transaction:
    // a second running copy writing into the month waits, then plans after what this one wrote.
    int planned = 0;
    // Carries the clash out of the lambda, which returns Ok with no steps in that case and so
    // looks like a successful run.
    QString clashNote;
    // The lambda runs inside the write transaction and only fills steps. A refusal from it ends
    // the run with nothing written.
    const CheckedTxResult r = RunCheckedSteps(req.dstDb, [&](plat::Connection& c, SqlSteps& steps) -> Check {
        QList<int> target;
        plat::Dataset q;
        // Read through c, the connection that holds the transaction; on another connection the
        // numbers could change before the write.
        const plat::Result read =
            q.Open(c, QStringLiteral("select distinct pzh from pzGL where year=? and month=? order by pzh"),
                   {req.dstYear, req.dstMonth});
        if (!read) return Check::Refuse(QStringLiteral("复制失败！原因如下：\n") + read.error);
        for (q.First(); !q.Eof(); q.Next()) target << q.AsInteger(0);
        int clash = 0;
        const QList<QPair<int, int>> plan = PlanCopyNumbers(source, target, req.equ, &clash);
        if (clash) {
            clashNote =
                QStringLiteral("存在重号的凭证：") + QString::number(clash) + QStringLiteral("，全部凭证都没有被复制");
            return Check::Ok();  // nothing to write
        }
        if (plan.isEmpty()) return Check::Ok();
        QHash<int, int> newNumber;
        for (const auto& pn : plan) newNumber.insert(pn.first, pn.second);
        // The new subjects must come before the voucher rows, because kMapSql looks them up when
        // each row is inserted.
        steps = auxSteps;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const int p = rows->AsInteger("pzh");
            // A voucher skipped for its taken number has no entry in the plan. All lines of one
            // voucher share pzh and so get the same new number.
            if (!newNumber.contains(p)) continue;
            const int n = newNumber.value(p);
            const int day = ClipPzDay(req.dstYear, req.dstMonth, rows->AsInteger("day"));
            // Moving rewrites the key of the stored rows and keeps their ids and remaining
            // columns. In a move within one month the old numbers count as taken: with vouchers 1
            // to 5, moving 2 and 3 to the end gives 6 and 7.
            if (req.mode == 3 && req.move) {
                // Rows are chosen by id as they were before the run, so no voucher moves twice.
                steps.append({QStringLiteral("update pzGL set year=?, month=?, pzh=?, day=?, IsAuto=0 where id=?"),
                              {req.dstYear, req.dstMonth, n, day, rows->AsLargeInt("id")}});
                continue;
            }
            // cols, marks and binds grow side by side. Each "?" needs its bind in the same order,
            // while a literal "0" takes none and kMapSql takes two.
            QStringList cols, marks;
            QVariantList binds;
            for (int i = 0; i < rows->FieldCount(); ++i) {
                const QString name = rows->FieldName(i);
                if (kOwn.contains(name.toLower()) || !dstCols.contains(name.toLower())) continue;
                cols << name;
                marks << QStringLiteral("?");
                binds << rows->Value(name);
            }
            // The copy gets the target's key and the clipped day, and IsAuto is written as the
            // literal 0, so four marks here have binds and the fifth has not.
            cols << QStringLiteral("year") << QStringLiteral("month") << QStringLiteral("pzh") << QStringLiteral("day")
                 << QStringLiteral("IsAuto");
            marks << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?")
                  << QStringLiteral("0");
            binds << req.dstYear << req.dstMonth << n << day;
            for (const char* f : {"fzdm1", "fzdm2"}) {
                const qint64 id = rows->AsLargeInt(f);
                cols << QString::fromLatin1(f);
                // An id of the same set is kept, and an id below 1 stands for no subject; both are
                // written unchanged.
                if (!other || id < 1) {
                    marks << QStringLiteral("?");
                    binds << id;
                    continue;
                }
                const AuxKey k = aux.value(id);
                // A counterparty is not created in the target, so one missing there refuses the
                // whole copy and names the voucher. The id stands in for the name when the source
                // has no such subject either.
                if (QLatin1String(f) == QLatin1String("fzdm2") && (!k.found || !have.contains(KeyText(k.bh, k.mc))))
                    return Check::Refuse(QStringLiteral("要复制的凭证") + QString::number(p) +
                                         QStringLiteral("号里面的往来单位：") + (k.found ? k.mc : QString::number(id)) +
                                         '\n' + QStringLiteral("在【") + req.dstName +
                                         QStringLiteral("】里面不存在，无法复制！"));
                // Only fzdm1 gets this far without a source subject; the line is then copied with
                // no subject, and no bind is added.
                if (!k.found) {
                    marks << QStringLiteral("0");
                    continue;
                }
                marks << kMapSql;
                binds << k.bh << k.mc;
            }
            steps.append({QStringLiteral("insert into pzGL (") + cols.join(',') + QStringLiteral(") values (") +
                              marks.join(',') + ')',
                          binds});
        }
        planned = int(plan.size());
        return Check::Ok();
    });
    // The refusal text from the lambda comes first, then the busy file, then the database error.
    // When the file could not be opened the message is empty.
    if (!r.ok) {
        if (!r.refusal.isEmpty()) return Check::Refuse(r.refusal);
        if (r.busy) return Check::Refuse(kSetBusyText);
        return Check::Refuse(r.opened ? QStringLiteral("复制失败！原因如下：\n") + r.error : QString());
    }
    if (!clashNote.isEmpty()) {
        if (note) *note = clashNote;
        return Check::Ok();
    }
    if (count) *count = planned;
    return Check::Ok();
}

// Turns the field texts into numbers, makes the checks in order from cheap to costly, and then
// copies. It takes req by value because it fills in the periods and the range. done is set only on
// success, also when a clash copied nothing and n is 0.
Check RunPzCopy(PzCopyRequest req, const PzCopyFields& f, int* count, QString* done, QString* note) {
    if (count) *count = 0;
    if (done) done->clear();
    // Without the right the refusal carries no text, so btnYESClick shows nothing of its own.
    if (!HasRight(50, 52)) return Check::Refuse({});
    if (req.srcDb.isEmpty()) return Check::Refuse(QStringLiteral("请选择一个正确的源账套！"));
    for (const QString* t : {&f.srcYear, &f.srcMonth, &f.first, &f.last, &f.dstYear, &f.dstMonth})
        if (t->trimmed().isEmpty()) return Check::Refuse(QStringLiteral("请输入正确的年、月、凭证号！"));
    req.srcYear = f.srcYear.toInt();
    req.srcMonth = f.srcMonth.toInt();
    req.first = f.first.toInt();
    req.last = f.last.toInt();
    req.dstYear = f.dstYear.toInt();
    req.dstMonth = f.dstMonth.toInt();
    // Year times 12 plus month puts the periods in one sequence: 2023.12 is 24288 and 2024.1 is
    // 24289. The start month itself is allowed.
    if (req.dstYear * 12 + req.dstMonth < PzCopyBeginYear * 12 + PzCopyBeginMonth)
        return Check::Refuse(QStringLiteral("目标年月：") + f.dstYear + '.' + f.dstMonth + QStringLiteral("\n\n") +
                             QStringLiteral("不能早于【") + req.dstName + QStringLiteral("】启用年月：") +
                             QString::number(PzCopyBeginYear) + '.' + QString::number(PzCopyBeginMonth));
    // Between two sets, account codes can be compared only when both are built by the same rule.
    // Mode 3 has one set and skips this.
    if (req.mode != 3 && f.srcKjgs.trimmed() != PzCopyDstKjgs.trimmed())
        return Check::Refuse(QStringLiteral("双方的会计科目编码规则不相同，无法复制！\n\n") +
                             QStringLiteral("源　账套的会计科目编码规则：") + f.srcKjgs.trimmed() + '\n' +
                             QStringLiteral("目标账套的会计科目编码规则：") + PzCopyDstKjgs.trimmed());
    {
        Query q;
        if (!OpenQueryArgs(q, req.srcDb, QStringLiteral("select count(*) from pzGL") + kRangeWhere, RangeBinds(req)))
            return Check::Refuse({});
        if (q->AsLargeInt(0) == 0) return Check::Refuse(QStringLiteral("没有可复制的凭证！"));
    }
    if (req.mode != 3) {
        const Check c = CheckSourceAccounts(req);
        if (!c.ok) return c;
    }
    int n = 0;
    const Check c = CopyVoucherRange(req, &n, note);
    if (!c.ok) return c;
    if (count) *count = n;
    if (done) *done = QStringLiteral("复制完毕！共复制【") + QString::number(n) + QStringLiteral("】份凭证。");
    return Check::Ok();
}

// ---- The window ---------------------------------------------------------------------------------

namespace {

QString Title(int mode) {
    switch (mode) {
    case 1: return QStringLiteral("从另一处的Tarnel财务中复制凭证");
    case 2: return QStringLiteral("从本处的另一账套中复制凭证");
    default: return QStringLiteral("从本账套中复制、移动凭证");
    }
}

// The empty entries become blank lines when FormShow joins the list for the memo.
QStringList MemoLines(int mode) {
    if (mode != 3)
        return {{},
                {},
                QStringLiteral("●要复制的凭证的【会计科目】"),
                QStringLiteral("　在接收方必须存在，并且属性相同，"),
                {},
                QStringLiteral("　否则无法复制。"),
                {},
                QStringLiteral("●要复制的凭证的【辅助科目】"),
                QStringLiteral("　在接收方不存在时，"),
                {},
                QStringLiteral("　将自动被增加。"),
                {}};
    return {{},
            {},
            QStringLiteral("●本功能既可用于复制凭证，"),
            QStringLiteral("　也可以用于成批移动凭证；"),
            {},
            QStringLiteral("●要成批移动凭证到另一个月份，"),
            QStringLiteral("　可勾选："),
            QStringLiteral("　删除源账套中已经复制成功的凭证"),
            {},
            QStringLiteral("●要成批移动凭证到同月份的最后，"),
            QStringLiteral("　可选中：复制到月份的最后"),
            QStringLiteral("　并勾选："),
            QStringLiteral("　删除源账套中已经复制成功的凭证"),
            {}};
}

// Returns a normalised path for comparing, not a yes or no: absolute, without a trailing slash or
// "..", and lower-cased, so "D:/Data/" and "d:/data" give the same text.
QString SameFolder(const QString& dir) { return QDir::cleanPath(QFileInfo(dir).absoluteFilePath()).toLower(); }

}  // namespace

// Builds the controls and connects them; what depends on the mode is left to FormShow. Source
// controls sit in panels so that FormShow can hide a whole group at once.
TfrmPzSr_FrmOther::TfrmPzSr_FrmOther(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmPzSr_FrmOther");
    lblTitle = plat::TitleLabel(this, QStringLiteral("lblTitle"));
    auto edit = [this](const char* n) {
        auto* e = new QLineEdit(this);
        e->setObjectName(n);
        e->setFixedWidth(60);
        return e;
    };
    auto panel = [this](const char* n) {
        auto* w = new QWidget(this);
        w->setObjectName(n);
        return w;
    };
    pnlDir_frm = panel("pnlDir_frm");
    lblDir_frm = new QLabel(pnlDir_frm);
    lblDir_frm->setObjectName("lblDir_frm");
    btnDir_frm = plat::NamedButton(pnlDir_frm, QStringLiteral("btnDir_frm"), QStringLiteral("..."));
    {
        auto* l = new QVBoxLayout(pnlDir_frm);
        l->addWidget(new QLabel(QStringLiteral("请选择另一位置的Tarnel财务所在的文件夹："), pnlDir_frm));
        auto* row = new QHBoxLayout;
        row->addWidget(lblDir_frm, 1);
        row->addWidget(btnDir_frm);
        l->addLayout(row);
    }
    pnlZT_frm = panel("pnlZT_frm");
    cmbZT_frm = new QComboBox(pnlZT_frm);
    cmbZT_frm->setObjectName("cmbZT_frm");
    {
        auto* l = new QHBoxLayout(pnlZT_frm);
        l->addWidget(new QLabel(QStringLiteral("请选择一个账套："), pnlZT_frm));
        l->addWidget(cmbZT_frm, 1);
    }
    pnlYMPzh_frm = panel("pnlYMPzh_frm");
    edtY_frm = edit("edtY_frm");
    edtM_frm = edit("edtM_frm");
    edtPzh1_frm = edit("edtPzh1_frm");
    edtPzh2_frm = edit("edtPzh2_frm");
    {
        auto* l = new QHBoxLayout(pnlYMPzh_frm);
        l->addWidget(new QLabel(QStringLiteral("输入要复制的范围："), pnlYMPzh_frm));
        // The edits were made as children of the window; adding them to this layout makes them
        // children of the panel, so they show and hide with it.
        l->addWidget(edtY_frm);
        l->addWidget(new QLabel(QStringLiteral("年"), pnlYMPzh_frm));
        l->addWidget(edtM_frm);
        l->addWidget(new QLabel(QStringLiteral("月　凭证号："), pnlYMPzh_frm));
        l->addWidget(edtPzh1_frm);
        l->addWidget(new QLabel(QStringLiteral("至"), pnlYMPzh_frm));
        l->addWidget(edtPzh2_frm);
        l->addStretch();
    }
    lblZtmc_to = new QLabel(this);
    lblZtmc_to->setObjectName("lblZtmc_to");
    lblZtmc_to->setStyleSheet(QStringLiteral("color: blue"));
    edtY_to = edit("edtY_to");
    edtM_to = edit("edtM_to");
    auto* to = new QHBoxLayout;
    to->addWidget(new QLabel(QStringLiteral("●复制到哪里？→"), this));
    to->addWidget(lblZtmc_to);
    to->addWidget(edtY_to);
    to->addWidget(new QLabel(QStringLiteral("年"), this));
    to->addWidget(edtM_to);
    to->addWidget(new QLabel(QStringLiteral("月"), this));
    to->addStretch();
    rdoGrpEqu = new plat::RadioGroup(QStringLiteral("凭证号有重复时："), this);
    rdoGrpEqu->setObjectName("rdoGrpEqu");
    pnlDel_Old = panel("pnlDel_Old");
    chkDelOld = new QCheckBox(QStringLiteral("删除源账套中已经复制成功的凭证"), pnlDel_Old);
    chkDelOld->setObjectName("chkDelOld");
    {
        auto* l = new QHBoxLayout(pnlDel_Old);
        l->addWidget(new QLabel(QStringLiteral("复制成功后："), pnlDel_Old));
        l->addWidget(chkDelOld);
        l->addStretch();
    }
    Memo1 = plat::ReadOnlyMemo(this, QStringLiteral("Memo1"), 260, 200);
    prgBar1 = new QProgressBar(this);
    prgBar1->setObjectName("prgBar1");
    // btnYESClick sets the bars only to 0 or to their maximum, so the range has no bearing on the
    // number of vouchers.
    prgBar1->setRange(0, 10);
    prgBar2 = new QProgressBar(this);
    prgBar2->setObjectName("prgBar2");
    btnYES = plat::NamedButton(this, QStringLiteral("btnYES"), QStringLiteral("确定"));
    btnNO = plat::NamedButton(this, QStringLiteral("btnNO"), QStringLiteral("退出"));

    auto* left = new QVBoxLayout;
    left->addWidget(lblTitle);
    left->addWidget(new QLabel(QStringLiteral("●从哪里复制？"), this));
    left->addWidget(pnlDir_frm);
    left->addWidget(pnlZT_frm);
    left->addWidget(pnlYMPzh_frm);
    left->addLayout(to);
    left->addWidget(new QLabel(QStringLiteral("●复制方法："), this));
    left->addWidget(rdoGrpEqu);
    left->addWidget(pnlDel_Old);
    left->addStretch();
    left->addWidget(prgBar1);
    left->addWidget(prgBar2);
    left->addLayout(plat::ButtonRow({btnYES, btnNO}));
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("说明："), this));
    right->addWidget(Memo1, 1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(right);
    KeyPreview = true;

    connect(btnDir_frm, &QPushButton::clicked, this, &TfrmPzSr_FrmOther::btnDir_frmClick);
    // activated fires on a choice by the user, not on changes made in code, so filling or clearing
    // the list does not run cmbZT_frmSelect.
    connect(cmbZT_frm, QOverload<int>::of(&QComboBox::activated), this, [this] { cmbZT_frmSelect(); });
    connect(btnYES, &QPushButton::clicked, this, &TfrmPzSr_FrmOther::btnYESClick);
    connect(btnNO, &QPushButton::clicked, this, &TfrmPzSr_FrmOther::btnNOClick);
}

TfrmPzSr_FrmOther::~TfrmPzSr_FrmOther() {
    CloseQuery(m_zt);
    // Clears the global pointer only when it points to this window, so a newer instance is not
    // lost.
    if (frmPzSr_FrmOther == this) frmPzSr_FrmOther = nullptr;
}

void TfrmPzSr_FrmOther::FormShow() {
    // The item index is passed on as req.equ, so the order of the items must match the kPzEqu
    // constants; the last one appends after the month's highest number.
    rdoGrpEqu->SetItems(
        {QStringLiteral("全部凭证都不复制"), QStringLiteral("重号的凭证不复制"), QStringLiteral("复制到月份的最后")});
    rdoGrpEqu->SetItemIndex(0);
    lblTitle->setText(Title(PzCopyMode));
    SetCaption(Title(PzCopyMode));
    pnlDir_frm->setVisible(PzCopyMode == 1);
    pnlZT_frm->setVisible(PzCopyMode != 3);
    pnlDel_Old->setVisible(PzCopyMode == 3);
    if (PzCopyMode != 3) {
        // In modes 1 and 2 a source left from an earlier showing must not be used, so RunPzCopy
        // refuses until a set is chosen. Mode 3 has its own set as the source from the start.
        PzCopySrcDb.clear();
        PzCopySrcKjgs.clear();
        if (PzCopyMode == 2) FillZtComboBox(m_zt, cmbZT_frm, false);
    } else {
        PzCopySrcDb = PzCopyDstDb;
    }
    Memo1->setPlainText(MemoLines(PzCopyMode).join('\n'));
}

void TfrmPzSr_FrmOther::FormClose() { CloseQuery(m_zt); }

// Takes either the program folder, which holds sysdata, or the data folder itself, and lists the
// sets found there. The old choice is cleared before the dialog opens, so cancelling or a wrong
// folder leaves no source.
void TfrmPzSr_FrmOther::btnDir_frmClick() {
    lblDir_frm->clear();
    PzCopySrcDb.clear();
    cmbZT_frm->clear();
    CloseQuery(m_zt);
    QString dir = plat::SelectFolder(QStringLiteral("请选择："), QString());
    if (dir.isEmpty()) return;
    if (!dir.endsWith('/')) dir += '/';
    lblDir_frm->setText(dir);
    const QString own = SameFolder(SysDataDir);
    QString sys;
    if (QFileInfo::exists(dir + QStringLiteral("sysdata/lgSys.mdb"))) sys = dir + QStringLiteral("sysdata/");
    else if (QFileInfo::exists(dir + QStringLiteral("lgSys.mdb"))) sys = dir;
    // Both the chosen folder and the data folder found in it are compared, so the running system
    // is recognised whichever of the two was picked.
    if (SameFolder(dir) == own || (!sys.isEmpty() && SameFolder(sys) == own)) {
        plat::ShowMessage(QStringLiteral("不能从当前的Tarnel系统中复制！"));
        lblDir_frm->clear();
        return;
    }
    if (sys.isEmpty()) {
        plat::ShowMessage(QStringLiteral("所选的文件夹中没有Tarnel系统，无法复制！"));
        lblDir_frm->clear();
        return;
    }
    // Kept for cmbZT_frmSelect, which puts it before the file name of the chosen set.
    PzCopySrcSysDir = sys;
    if (!OpenQueryArgs(m_zt, sys + QStringLiteral("lgSys.mdb"), QStringLiteral("select * from ztGL"), {})) {
        plat::ShowMessage(QStringLiteral("所选的Tarnel系统数据不正确，无法复制！"));
        lblDir_frm->clear();
        SetModalResult(plat::mrCancel);
        return;
    }
    for (m_zt->First(); !m_zt->Eof(); m_zt->Next()) cmbZT_frm->addItem(m_zt->AsString("mc"));
    // Qt selects the first item added to an empty box by itself. Without this a set would appear
    // chosen while PzCopySrcDb is still empty.
    cmbZT_frm->setCurrentIndex(-1);
}

// Finds the chosen set by its trimmed name, the first match winning, and takes over its file and
// account code rule. With no match the source stays empty.
void TfrmPzSr_FrmOther::cmbZT_frmSelect() {
    PzCopySrcDb.clear();
    PzCopySrcKjgs.clear();
    if (!m_zt) return;
    const QString name = cmbZT_frm->currentText().trimmed();
    for (m_zt->First(); !m_zt->Eof(); m_zt->Next())
        if (m_zt->AsString("mc").trimmed() == name) {
            PzCopySrcDb = m_zt->AsString("dbname").trimmed();
            PzCopySrcKjgs = m_zt->AsString("kjgs");
            break;
        }
    // The sets of another installation are relative to its data folder. A file that does not exist
    // clears the source again, and RunPzCopy then asks for a set.
    if (PzCopyMode == 1 && !PzCopySrcDb.isEmpty()) {
        PzCopySrcDb = PzCopySrcSysDir + PzCopySrcDb;
        if (!QFileInfo::exists(PzCopySrcDb)) PzCopySrcDb.clear();
    }
}

void TfrmPzSr_FrmOther::btnYESClick() {
    prgBar1->setValue(0);
    prgBar2->setValue(0);
    PzCopyRequest req;
    req.mode = PzCopyMode;
    req.srcDb = PzCopySrcDb;
    req.dstDb = PzCopyDstDb;
    req.dstName = lblZtmc_to->text();
    // With no item selected the index is negative and counts as 0, the first item.
    req.equ = std::max(0, rdoGrpEqu->ItemIndex());
    req.move = PzCopyMode == 3 && chkDelOld->isChecked();
    PzCopyFields f{edtY_frm->text(),
                   edtM_frm->text(),
                   edtPzh1_frm->text(),
                   edtPzh2_frm->text(),
                   edtY_to->text(),
                   edtM_to->text(),
                   PzCopyMode == 3 ? PzCopyDstKjgs : PzCopySrcKjgs};
    int count = 0;
    QString done, note;
    const Check c = RunPzCopy(req, f, &count, &done, &note);
    // Written after a failure too, as 0, so the count of an earlier run does not remain.
    PzCopyCount = count;
    if (!c.ok) {
        prgBar1->setValue(0);
        if (!c.message.isEmpty()) plat::ShowMessage(c.message);
        return;
    }
    // Set after any run without a refusal, even one that copied nothing because of a clash. The
    // window stays open for another run, and a later refusal does not reset it.
    PzCopyDone = true;
    prgBar1->setValue(prgBar1->maximum());
    prgBar2->setValue(prgBar2->maximum());
    if (!note.isEmpty()) plat::ShowMessage(note);
    plat::ShowMessage(done);
}

void TfrmPzSr_FrmOther::btnNOClick() { SetModalResult(plat::mrCancel); }

// The six number fields, shared by the check on leaving a field and by the key filter. A new
// number field belongs here and in CheckEdit.
QList<QLineEdit*> TfrmPzSr_FrmOther::Edits() const {
    return {edtY_frm, edtM_frm, edtPzh1_frm, edtPzh2_frm, edtY_to, edtM_to};
}

// Tests one field by its kind; a widget that is none of the six passes.
bool TfrmPzSr_FrmOther::CheckEdit(QLineEdit* e) {
    if (e == edtY_frm || e == edtY_to) return CheckTextRange(QStringLiteral("[ 年 ]"), e->text(), 4, 4, "-1", "-1");
    if (e == edtM_frm || e == edtM_to) return CheckFloatRange(QStringLiteral("[ 月 ]"), e->text(), 1, 12);
    if (e == edtPzh1_frm || e == edtPzh2_frm)
        return CheckFloatRange(QStringLiteral("[ 起止凭证号 ]"), e->text(), 1, -1);
    return true;
}

// Checks a field as it loses the focus and returns the focus to it when the check fails. The event
// still goes on to the base class, so normal focus handling is not cut off.
bool TfrmPzSr_FrmOther::eventFilter(QObject* watched, QEvent* event) {
    if (IsFieldLeave(this, event)) {
        auto* e = qobject_cast<QLineEdit*>(watched);
        if (e && Edits().contains(e) && !CheckEdit(e)) RefocusField(e);
    }
    return plat::Form::eventFilter(watched, event);
}

bool TfrmPzSr_FrmOther::PreviewKey(QKeyEvent* e) { return RefusesNonDigitKey(focusWidget(), Edits(), e); }

}  // namespace lg
