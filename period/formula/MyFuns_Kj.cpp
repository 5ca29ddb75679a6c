#include "period/formula/MyFuns_Kj.h"

#include "core/MyNumbers.h"
#include "period/formula/MyFmlContext.h"
#include "period/formula/MyFmlKinds.h"
#include "period/formula/MyFormula.h"
#include "period/formula/MyFuns_Lg.h"
#include "period/formula/MyMonthFigures.h"
#include "platform/db/Dataset.h"

namespace lg {

namespace {

QHash<QString, int> g_byCode;  // dm -> index in KjAccounts

}  // namespace

plat::Result OpenKjAccounts() {
    if (KjAccountsOpen) return plat::Result::Ok();
    plat::Dataset q;
    const plat::Result r =
        OpenFormulaDataset(q, KjDbName, "select id,dm,mc,jc,mj,lb,fx,sx from kjkmGL order by dm", {});
    if (!r) return r;
    KjAccounts.clear();
    g_byCode.clear();
    for (q.First(); !q.Eof(); q.Next()) {
        KjAccount a{q.AsLargeInt("id"), q.AsString("dm"),  q.AsString("mc"),  q.AsInteger("jc"),
                    q.AsInteger("mj"),  q.AsInteger("lb"), q.AsInteger("fx"), q.AsInteger("sx")};
        g_byCode.insert(a.dm, static_cast<int>(KjAccounts.size()));
        KjAccounts.push_back(std::move(a));
    }
    KjAccountsOpen = true;
    return plat::Result::Ok();
}

void CloseKjListCache() {
    KjAccounts.clear();
    g_byCode.clear();
    KjAccountsOpen = false;
}

QString KjListText(const QString& code, int what) {
    const auto it = g_byCode.constFind(code.trimmed());
    if (it == g_byCode.constEnd()) return {};
    const KjAccount& a = KjAccounts[it.value()];
    switch (what) {
    case 1: return a.dm;
    case 2: return QString(qMax(0, a.jc - 1) * 2, ' ') + a.mc;
    case 3: return a.fx == 0 ? QStringLiteral("借方") : QStringLiteral("贷方");
    default: return {};
    }
}

double KjListValue(const QString& code, const QString& kind, const QString& month) {
    int m = 0;
    if (!FmlMonthArg(month, KjMonth, m)) return 0;
    const int k = FmlInt(kind);
    const FmlKindPick pick = PickOfKind(k, m, {KjYear, KjMonth, KjMonth1, KjMonth2, KjBeginYear, KjBeginMonth});
    FigureSet* shared = pick.source == FmlSource::ReportMonth ? KjBalanceData : KjVoucherSums;
    if (pick.source != FmlSource::OtherMonth && !shared) return 0;
    const FigureSet& set = pick.source == FmlSource::OtherMonth
                               ? OtherMonthFigures(KjDbName, pick.year, pick.month1, false)
                               : Ready(*shared);
    const double sum = SumByCodePrefix(set, AccountFigureField(pick.figure), code, pick.periodMode, pick.year,
                                       pick.month1, pick.month2, true, {}, {});
    return RoundTo(FmlSignClass(sum, FmlSignClassOfKind(k)), kAmountPlaces);
}

}  // namespace lg
