#include "setup/MyJcFz2FrmQtZT.h"

#include <QHash>
#include <QSet>

#include "core/MyPubFuns.h"
#include "platform/db/Dataset.h"

namespace lg {

namespace {

struct Km {
    QString dm, mc;
    int sx = 0;
    bool mj = false;
};

QList<Km> ReadAccounts(plat::Dataset* q) {
    QList<Km> out;
    for (q->First(); !q->Eof(); q->Next())
        out.append({q->AsString("dm").trimmed(), q->AsString("mc").trimmed(), q->AsInteger("sx"), q->AsBoolean("mj")});
    return out;
}

// The receiving set's account for a source account code: the same code with the same name, else
// the one account of that name; either must pass the test. Empty when there is none.
QString MapAccount(const QString& code, const QHash<QString, QString>& sourceNames, const QList<Km>& target,
                   const std::function<bool(const Km&)>& fits) {
    const auto s = sourceNames.constFind(code);
    if (code.isEmpty() || s == sourceNames.constEnd()) return {};
    const Km* byName = nullptr;
    int named = 0;
    for (const Km& k : target) {
        if (k.mc != *s || !fits(k)) continue;
        if (k.dm == code) return k.dm;
        byName = &k;
        ++named;
    }
    return named == 1 ? byName->dm : QString();
}

QString Key(int bh, const QString& mc) { return QString::number(bh) + "\x1f" + mc.trimmed(); }

}  // namespace

FzCopyResult CopyFzFromOtherZt(const QString& fromDb, const QString& toDb, bool onlyWithBalance, const QString& year,
                               const QString& month, const std::function<void(int, int)>& progress) {
    FzCopyResult r;
    Query src, srcKm, balances;
    if (!OpenQuery(src, fromDb, "select * from fzkmGL") || !OpenQuery(srcKm, fromDb, "select dm, mc, sx, mj from kjkmGL"))
        return r;
    QSet<qint64> withBalance;
    if (onlyWithBalance) {
        if (!OpenQuery(balances, fromDb, "select year,month,kjdm,fzdm1,slYE,jeYE from jdy_ym_kmfz5", "0", "z", year, month))
            return r;
        for (balances->First(); !balances->Eof(); balances->Next())
            if (balances->AsFloat("slYE") != 0 || balances->AsFloat("jeYE") != 0)
                withBalance.insert(balances->AsLargeInt("fzdm1"));
    }
    QHash<QString, QString> sourceNames;
    for (const Km& k : ReadAccounts(srcKm.get())) sourceNames.insert(k.dm, k.mc);
    QHash<qint64, QString> sourceKeys;  // source id -> kind and name
    for (src->First(); !src->Eof(); src->Next())
        sourceKeys.insert(src->AsLargeInt("id"), Key(src->AsInteger("bh"), src->AsString("mc")));

    Connection c;
    if (!OpenConnection(c, toDb)) return r;
    plat::Transaction t(*c);
    Query dst, dstKm;
    if (!OpenQueryOn(dst, *c, "select id,bh,mc from fzkmGL") || !OpenQueryOn(dstKm, *c, "select dm, mc, sx, mj from kjkmGL"))
        return r;
    QHash<QString, qint64> targetIds;  // kind and name -> id, the copies included
    for (dst->First(); !dst->Eof(); dst->Next()) targetIds.insert(Key(dst->AsInteger("bh"), dst->AsString("mc")), dst->AsLargeInt("id"));
    const QList<Km> target = ReadAccounts(dstKm.get());
    QSet<QString> columns;
    for (const QString& f : c->FieldNames("fzkmGL")) columns.insert(f.toLower());
    // The references are set once every subject is there, so that one copied later can be charged.
    static const QSet<QString> kLater = {"id", "f_kjdm", "f_fzdm1", "flmc"};

    struct Copied {
        qint64 id;
        int bh;
        QString mc, kjdm, flMC;
        qint64 fzdm1;
    };
    QList<Copied> copied;
    const int end = qMax(100, src->RecordCount() + 1);
    int pos = 0;
    for (src->First(); !src->Eof(); src->Next()) {
        if (progress) progress(++pos, end);
        const int bh = src->AsInteger("bh");
        const QString mc = src->AsString("mc");
        const QString key = Key(bh, mc);
        if (targetIds.contains(key)) continue;
        if (onlyWithBalance && !withBalance.contains(src->AsLargeInt("id"))) continue;
        QStringList names, marks;
        QVariantList values;
        for (int i = 0; i < src->FieldCount(); ++i) {
            const QString f = src->FieldName(i);
            if (kLater.contains(f.toLower()) || !columns.contains(f.toLower())) continue;
            names << f;
            marks << "?";
            values << src->Value(i);
        }
        if (!c->Exec("INSERT INTO fzkmGL (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")", values)) {
            r.error = c->LastError();
            r.count = 0;  // the guard rolls back
            return r;
        }
        const qint64 id = c->LastInsertId();
        targetIds.insert(key, id);
        copied.append({id, bh, mc.trimmed(), src->AsString("f_kjdm").trimmed(), src->AsString("flMC").trimmed(),
                       src->AsLargeInt("f_fzdm1")});
        ++r.count;
    }

    for (const Copied& s : copied) {
        QString kjdm;
        qint64 fzdm1 = 0;
        if (!s.kjdm.isEmpty()) {
            kjdm = MapAccount(s.kjdm, sourceNames, target, [](const Km& k) { return k.mj && k.sx != 4 && k.sx != 14; });
            if (kjdm.isEmpty()) r.report << "[" + s.mc + "] 的折旧费计入科目 " + s.kjdm + " 在本账套中没有对应的末级科目，已清除。";
        }
        if (s.fzdm1 > 0 && !kjdm.isEmpty()) {
            int sx = 0;
            for (const Km& k : target)
                if (k.dm == kjdm) sx = k.sx;
            const QString key = sourceKeys.value(s.fzdm1);
            fzdm1 = targetIds.value(key, 0);
            const int bh = key.section('\x1f', 0, 0).toInt();
            if (fzdm1 == 0 || sx == 0 || FzKindOfKjsx(bh) != FzKindOfKjsx(sx)) {
                fzdm1 = 0;
                r.report << "[" + s.mc + "] 的折旧费计入辅助科目 " + key.section('\x1f', 1) + " 在本账套中没有对应，已清除。";
            }
        } else if (s.fzdm1 > 0) {
            r.report << "[" + s.mc + "] 的折旧费计入辅助科目因没有对应的计入科目，已清除。";
        }
        QString flMC;
        if (!s.flMC.isEmpty()) {
            flMC = MapAccount(s.flMC, sourceNames, target,
                              [&s](const Km& k) { return FzKindOfKjsx(k.sx) == FzKindOfKjsx(s.bh); });
            if (flMC.isEmpty()) r.report << "[" + s.mc + "] 专用的会计科目 " + s.flMC + " 在本账套中没有对应，已解除专用。";
        }
        if (!c->Exec("UPDATE fzkmGL SET f_kjdm = ?, f_fzdm1 = ?, flMC = ? WHERE id = ?", {kjdm, fzdm1, flMC, s.id})) {
            r.error = c->LastError();
            r.count = 0;  // the guard rolls back
            return r;
        }
    }
    if (!t.Commit()) {
        r.error = c->LastError();
        r.count = 0;
        return r;
    }
    if (progress) progress(end, end);
    r.ok = true;
    return r;
}

QString FzCopyMessage(const FzCopyResult& r) {
    QString m = "导入完毕！ 共导入 [ " + QString::number(r.count) + " ] 个辅助科目";
    if (!r.report.isEmpty())
        m += "\n\n以下引用在本账套中找不到对应，已清除：\n" + r.report.join("\n");
    return m;
}

}  // namespace lg
