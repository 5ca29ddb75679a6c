#include "vouchers/MyPzSr_FrmOther.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QVariantList>
#include <algorithm>

#include "core/MyPubFuns.h"
#include "core/MyPyWb.h"
#include "core/ui/MyRights.h"

namespace lg {

namespace {

const QString kRangeWhere = QStringLiteral(" where year=? and month=? and pzh>=? and pzh<=?");

QVariantList RangeBinds(const PzCopyRequest& r) { return {r.srcYear, r.srcMonth, r.first, r.last}; }

struct AuxKey {
    int bh = 0;
    QString mc;
    bool found = false;
};

// The source's auxiliary subjects by id (kind and name), for the ids the range uses.
QHash<qint64, AuxKey> SourceAux(const PzCopyRequest& req) {
    QHash<qint64, AuxKey> out;
    Query q;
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

QSet<QString> TargetAuxKeys(const QString& dstDb) {
    QSet<QString> out;
    Query q;
    if (!OpenQueryArgs(q, dstDb, QStringLiteral("select bh, mc from fzkmGL"), {})) return out;
    for (q->First(); !q->Eof(); q->Next()) out.insert(QString::number(q->AsInteger("bh")) + '|' + q->AsString("mc"));
    return out;
}

QString KeyText(int bh, const QString& mc) { return QString::number(bh) + '|' + mc; }

const QString kMapSql =
    QStringLiteral("coalesce((select id from fzkmGL where bh=? and mc=? collate binary order by id limit 1), 0)");

}  // namespace

int ClipPzDay(int year, int month, int day) {
    const int days = QDate(year, month, 1).daysInMonth();
    return days > 0 ? std::min(day, days) : day;
}

QList<QPair<int, int>> PlanCopyNumbers(const QList<int>& source, const QList<int>& target, int equ, int* clash) {
    QList<QPair<int, int>> plan;
    if (clash) *clash = 0;
    QSet<int> taken(target.begin(), target.end());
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
            n = ++last;
        }
        taken.insert(n);
        last = std::max(last, n);
        plan.append({p, n});
    }
    return plan;
}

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

SqlSteps AddMissingAuxSubjectsSteps(const PzCopyRequest& req, int* added) {
    SqlSteps steps;
    if (added) *added = 0;
    Query used;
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
        have.insert(key);
        // Added subjects are found by their search codes and keep their currency, as if entered here.
        steps.append(
            {QStringLiteral("insert into fzkmGL (bh, sx, mc, wbMC, py, wb) values (?, ?, ?, ?, ?, ?)"),
             {bh, used->AsInteger("sx"), mc, used->AsString("wbMC"), GetPyCode(mc, 1, 8), GetWbCode(mc, 1, 8)}});
        if (added) ++*added;
    }
    return steps;
}

Check CopyVoucherRange(const PzCopyRequest& req, int* count, QString* note) {
    if (count) *count = 0;
    if (note) note->clear();
    QList<int> source, target;
    {
        Query q;
        if (!OpenQueryArgs(
                q, req.srcDb,
                QStringLiteral("select distinct pzh from pzGL") + kRangeWhere + QStringLiteral(" order by pzh"),
                RangeBinds(req)))
            return Check::Refuse({});
        for (q->First(); !q->Eof(); q->Next()) source << q->AsInteger(0);
        if (!OpenQueryArgs(q, req.dstDb,
                           QStringLiteral("select distinct pzh from pzGL where year=? and month=? order by pzh"),
                           {req.dstYear, req.dstMonth}))
            return Check::Refuse({});
        for (q->First(); !q->Eof(); q->Next()) target << q->AsInteger(0);
    }
    int clash = 0;
    const QList<QPair<int, int>> plan = PlanCopyNumbers(source, target, req.equ, &clash);
    if (clash) {
        if (note)
            *note =
                QStringLiteral("存在重号的凭证：") + QString::number(clash) + QStringLiteral("，全部凭证都没有被复制");
        return Check::Ok();
    }
    if (plan.isEmpty()) return Check::Ok();
    QHash<int, int> newNumber;
    for (const auto& pn : plan) newNumber.insert(pn.first, pn.second);

    const bool other = req.mode != 3;
    int added = 0;
    SqlSteps steps = other ? AddMissingAuxSubjectsSteps(req, &added) : SqlSteps{};
    QSet<QString> have;
    QHash<qint64, AuxKey> aux;
    if (other) {
        have = TargetAuxKeys(req.dstDb);
        for (const SqlStep& s : steps) have.insert(KeyText(s.binds.at(0).toInt(), s.binds.at(2).toString()));
        aux = SourceAux(req);
    }
    QStringList dstCols;
    {
        Connection c;
        if (!OpenConnection(c, req.dstDb)) return Check::Refuse({});
        for (const QString& f : c->FieldNames(QStringLiteral("pzGL"))) dstCols << f.toLower();
    }
    static const QStringList kOwn = {QStringLiteral("id"),  QStringLiteral("year"),  QStringLiteral("month"),
                                     QStringLiteral("pzh"), QStringLiteral("fzdm1"), QStringLiteral("fzdm2"),
                                     QStringLiteral("day"), QStringLiteral("isauto")};
    Query rows;
    if (!OpenQueryArgs(
            rows, req.srcDb,
            QStringLiteral("select * from pzGL") + kRangeWhere + QStringLiteral(" order by pzh, XhInPzh, id"),
            RangeBinds(req)))
        return Check::Refuse({});
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int p = rows->AsInteger("pzh");
        if (!newNumber.contains(p)) continue;
        const int n = newNumber.value(p);
        const int day = ClipPzDay(req.dstYear, req.dstMonth, rows->AsInteger("day"));
        if (req.mode == 3 && req.move) {
            // Rows are chosen by id as they were before the run, so no voucher moves twice.
            steps.append({QStringLiteral("update pzGL set year=?, month=?, pzh=?, day=?, IsAuto=0 where id=?"),
                          {req.dstYear, req.dstMonth, n, day, rows->AsLargeInt("id")}});
            continue;
        }
        QStringList cols, marks;
        QVariantList binds;
        for (int i = 0; i < rows->FieldCount(); ++i) {
            const QString name = rows->FieldName(i);
            if (kOwn.contains(name.toLower()) || !dstCols.contains(name.toLower())) continue;
            cols << name;
            marks << QStringLiteral("?");
            binds << rows->Value(name);
        }
        cols << QStringLiteral("year") << QStringLiteral("month") << QStringLiteral("pzh") << QStringLiteral("day")
             << QStringLiteral("IsAuto");
        marks << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?")
              << QStringLiteral("0");
        binds << req.dstYear << req.dstMonth << n << day;
        for (const char* f : {"fzdm1", "fzdm2"}) {
            const qint64 id = rows->AsLargeInt(f);
            cols << QString::fromLatin1(f);
            if (!other || id < 1) {
                marks << QStringLiteral("?");
                binds << id;
                continue;
            }
            const AuxKey k = aux.value(id);
            if (QLatin1String(f) == QLatin1String("fzdm2") && (!k.found || !have.contains(KeyText(k.bh, k.mc))))
                return Check::Refuse(QStringLiteral("要复制的凭证") + QString::number(p) +
                                     QStringLiteral("号里面的往来单位：") + (k.found ? k.mc : QString::number(id)) +
                                     '\n' + QStringLiteral("在【") + req.dstName +
                                     QStringLiteral("】里面不存在，无法复制！"));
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
    const TxResult r = RunSteps(req.dstDb, steps);
    if (!r.ok) return Check::Refuse(r.opened ? QStringLiteral("复制失败！原因如下：\n") + r.error : QString());
    if (count) *count = plan.size();
    return Check::Ok();
}

Check RunPzCopy(PzCopyRequest req, const PzCopyFields& f, int* count, QString* done, QString* note) {
    if (count) *count = 0;
    if (done) done->clear();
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
    if (req.dstYear * 12 + req.dstMonth < PzCopyBeginYear * 12 + PzCopyBeginMonth)
        return Check::Refuse(QStringLiteral("目标年月：") + f.dstYear + '.' + f.dstMonth + QStringLiteral("\n\n") +
                             QStringLiteral("不能早于【") + req.dstName + QStringLiteral("】启用年月：") +
                             QString::number(PzCopyBeginYear) + '.' + QString::number(PzCopyBeginMonth));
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

}  // namespace lg
