#include "period/formula/MyFuns_Fz.h"

#include "core/MyNumbers.h"
#include "period/formula/MyFmlContext.h"
#include "period/formula/MyFmlKinds.h"
#include "period/formula/MyFormula.h"
#include "period/formula/MyFuns_Fz1.h"
#include "period/formula/MyFuns_Lg.h"
#include "period/formula/MyMonthFigures.h"
#include "platform/db/Dataset.h"

namespace lg {

namespace {

// The condition of the account codes, each bound: " AND (substr(kjdm, 1, n) = code OR ...)".
QString AccountCondition(const QStringList& codes, QVariantList& binds) {
    QStringList parts;
    for (const QString& c : codes) {
        parts << "substr(kjdm, 1, ?) = ?";
        binds << QVariant(static_cast<int>(c.size())) << QVariant(c);
    }
    return parts.isEmpty() ? QString() : " AND (" + parts.join(" OR ") + ")";
}

plat::Result ReadSubjects(FzListData& d, const QString& db, int year, int years, const QStringList& codes) {
    QVariantList binds{QVariant(year - years), QVariant(year)};
    const QString cond = AccountCondition(codes, binds);
    const QVariantList first = binds;
    binds << first;
    const QString sql =
        "SELECT a.bh, a.id, a.mc, a.sx, a.dwmc, a.bz, a.py"
        " FROM fzkmGL a WHERE a.id IN ("
        " SELECT fzdm1 FROM yeGL WHERE year > ? AND year <= ? AND fzdm1 > 0" +
        cond + " UNION SELECT fzdm1 FROM pzGL WHERE year > ? AND year <= ? AND fzdm1 > 0" + cond +
        ") ORDER BY a.bh, a.py";
    d.subjects.clear();
    d.byId.clear();
    plat::Dataset q;
    const plat::Result r = OpenFormulaDataset(q, db, sql, binds);
    if (!r) return r;
    for (q.First(); !q.Eof(); q.Next()) {
        FzSubject s{q.AsLargeInt("id"), q.AsInteger("bh"), q.AsString("mc"),
                    q.AsString("dwmc"), q.AsString("bz"),  q.AsString("py")};
        d.byId.insert(s.id, static_cast<int>(d.subjects.size()));
        d.subjects.push_back(std::move(s));
    }
    d.subjectsFresh = true;
    return plat::Result::Ok();
}

plat::Result OpenFamily(FzListData& d, const QString& db, int year, int month, bool subjects, bool balances,
                        bool voucherSums, int years, const QStringList& codes) {
    plat::Result r;
    if (subjects && !d.subjectsFresh) r = ReadSubjects(d, db, year, years, codes);
    if (r && balances && !d.balances.open) r = ReadFzMonthFigures(d.balances, db, "0", "z", year, month);
    if (r && voucherSums && (!d.voucherSums.open || d.voucherSumsYears != years)) {
        r = ReadVoucherSums(d.voucherSums, db, year, true, years);
        d.voucherSumsYears = r ? years : -1;
    }
    return r;
}

void CloseFamily(FzListData& d) { d = FzListData(); }

QString ListText(const FzListData& d, const QString& id, int what) {
    bool ok = false;
    const auto it = d.byId.constFind(id.trimmed().toLongLong(&ok));
    if (!ok || it == d.byId.constEnd()) return {};
    const FzSubject& s = d.subjects[it.value()];
    switch (what) {
    case 1: return s.mc;
    case 2: return s.bz;
    case 3: return s.dwmc;
    default: return {};
    }
}

double ListValue(FzListData& d, const QString& db, const FmlPeriod& p, const QString& id, const QString& code, int kind,
                 int monthArg, int what, bool anyAccount) {
    const FmlKindPick pick = PickOfKind(kind, monthArg, p);
    const FigureSet& set = pick.source == FmlSource::ReportMonth ? d.balances
                           : pick.source == FmlSource::VoucherSums
                               ? d.voucherSums
                               : OtherMonthFigures(db, pick.year, pick.month1, true);
    bool ok = false;
    const qint64 subject = id.trimmed().toLongLong(&ok);
    if (!ok) return 0;
    const QString field = FzFigureField(pick.figure, what != 0);
    const QString second = what == 2 ? FzFigureField(pick.figure, false) : QString();
    const bool firstOnly = anyAccount && code.trimmed().compare(QStringLiteral("z"), Qt::CaseInsensitive) == 0;
    return SumFzRows(
        set, field, second, code, pick.periodMode, pick.year, pick.month1, pick.month2,
        what == 0 ? kAmountPlaces : kQuantityPlaces, FmlSignClassOfKind(kind),
        [subject](const FigureRow& row) { return row.fzdm1 == subject; }, anyAccount, firstOnly);
}

}  // namespace

plat::Result OpenFzListDatasets(bool leafAccounts, bool subjects, bool balances, const QStringList& accountCodes,
                                bool voucherSums) {
    if (leafAccounts && !FzLeafAccountsOpen) {
        plat::Dataset q;
        const plat::Result r =
            OpenFormulaDataset(q, FzDbName, "select dm,sx from kjkmGL where (mj<>0) and (sx>0) order by sx,dm", {});
        if (!r) return r;
        FzLeafAccounts.clear();
        for (q.First(); !q.Eof(); q.Next()) FzLeafAccounts.emplace_back(q.AsString("dm"), q.AsInteger("sx"));
        FzLeafAccountsOpen = true;
    }
    return OpenFamily(FzLists, FzDbName, FzYear, FzMonth, subjects, balances, voucherSums, 2, accountCodes);
}

plat::Result OpenFz2ListDatasets(bool subjects, bool balances, bool voucherSums, int years,
                                 const QStringList& accountCodes) {
    return OpenFamily(Fz2Lists, Fz2DbName, Fz2Year, Fz2Month, subjects, balances, voucherSums, years, accountCodes);
}

void CloseFzListCache() {
    CloseFamily(FzLists);
    FzLeafAccounts.clear();
    FzLeafAccountsOpen = false;
    FzSeqKind = 0;
}

void CloseFz2ListCache() { CloseFamily(Fz2Lists); }

QString FzListText(const QString& id, int what) { return ListText(FzLists, id, what); }
QString Fz2ListText(const QString& id, int what) { return ListText(Fz2Lists, id, what); }

double FzListValue(const QString& id, const QString& code, const QString& kind, int what) {
    return ListValue(FzLists, FzDbName, {FzYear, FzMonth, FzMonth1, FzMonth2, FzBeginYear, FzBeginMonth}, id, code,
                     FmlInt(kind), 0, what, false);
}

double Fz2ListValue(const QString& id, const QString& code, const QString& kind, int what, const QString& month) {
    int m = 0;
    if (!FmlMonthArg(month, Fz2Month, m)) return 0;
    return ListValue(Fz2Lists, Fz2DbName, {Fz2Year, Fz2Month, Fz2Month1, Fz2Month2, Fz2BeginYear, Fz2BeginMonth}, id,
                     code, FmlInt(kind), m, what, true);
}

}  // namespace lg
