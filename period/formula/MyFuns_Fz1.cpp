#include "period/formula/MyFuns_Fz1.h"

#include "core/MyNumbers.h"
#include "period/formula/MyFmlContext.h"
#include "period/formula/MyFmlKinds.h"
#include "period/formula/MyFormula.h"
#include "period/formula/MyFuns_Lg.h"

namespace lg {

plat::Result Open1FzCache() {
    Close1FzCache();
    const QString db = Fz1DbName;
    const int year = Fz1Year, month = Fz1Month;
    Fz1BalanceData.Defer([=](FigureSet& set) { return ReadFzMonthFigures(set, db, "0", "z", year, month); });
    Fz1VoucherSums.Defer([=](FigureSet& set) { return ReadVoucherSums(set, db, year, true); });
    return plat::Result::Ok();
}

void Close1FzCache() {
    Fz1BalanceData.Close();
    Fz1VoucherSums.Close();
    ClearOtherMonthFigures();
}

double SumFzRows(const FigureSet& set, const QString& field, const QString& secondField, const QString& code,
                 int periodMode, int year, int month1, int month2, int decimals, int signClass,
                 const std::function<bool(const FigureRow&)>& keep, bool anyAccount, bool firstOnly) {
    if (!set.HasRows()) return 0;
    const bool allAccounts = anyAccount && code.trimmed().compare(QStringLiteral("z"), Qt::CaseInsensitive) == 0;
    const CodeMatcher match(code, false);
    if (match.Empty()) return 0;
    const bool two = !secondField.trimmed().isEmpty();
    const int f1 = set.FieldIndex(field), f2 = two ? set.FieldIndex(secondField) : -1;
    double sum1 = 0, sum2 = 0;
    for (const FigureRow& row : set.rows) {
        if (!InFmlPeriod(row, periodMode, year, month1, month2)) continue;
        if ((!allAccounts && !match.Matches(row.kjdm)) || !keep(row)) continue;
        if (f1 < 0 || (two && f2 < 0))
            throw FmlFailure{QStringLiteral("没有字段“%1”").arg((f1 < 0 ? field : secondField).trimmed())};
        sum1 += row.values[f1];
        if (two) sum2 += row.values[f2];
        if (firstOnly) break;
    }
    double result = RoundTo(sum1, decimals);
    if (two) result = result == 0 ? 0 : RoundTo(sum2 / result, decimals);
    return FmlSignClass(result, signClass);
}

double SumFzByName(const FigureSet& set, const QString& field, const QString& code, const QString& name, int periodMode,
                   int year, int month1, int month2, int decimals, int signClass, const QString& secondField,
                   const QString& namePrefix) {
    const QString n = name.trimmed();
    const bool byPrefix = !namePrefix.trimmed().isEmpty();
    return SumFzRows(set, field, secondField, code, periodMode, year, month1, month2, decimals, signClass,
                     [&](const FigureRow& row) { return byPrefix ? row.fzkmmc.startsWith(n) : row.fzkmmc == n; });
}

double FzValue(const QString& code, const QString& name, const QString& kind, const QString& month,
               const QString& namePrefix, int what) {
    int m = 0;
    if (!FmlMonthArg(month, Fz1Month, m)) return 0;
    const int k = FmlInt(kind);
    const FmlKindPick pick = PickOfKind(k, m, {Fz1Year, Fz1Month, Fz1Month1, Fz1Month2, Fz1BeginYear, Fz1BeginMonth});
    const FigureSet* set = nullptr;
    if (pick.source == FmlSource::ReportMonth) {
        set = &Ready(Fz1BalanceData);
    } else if (pick.source == FmlSource::VoucherSums) {
        set = &Ready(Fz1VoucherSums);
    } else if (pick.source == FmlSource::OtherMonth) {
        set = &OtherMonthFigures(Fz1DbName, pick.year, pick.month1, true);
    }
    // The quantity for a quantity and a unit price, the amount beside it for the unit price.
    const QString field = FzFigureField(pick.figure, what != 0);
    const QString second = what == 2 ? FzFigureField(pick.figure, false) : QString();
    const int decimals = what == 0 ? kAmountPlaces : kQuantityPlaces;
    return SumFzByName(*set, field, code, name, pick.periodMode, pick.year, pick.month1, pick.month2, decimals,
                       FmlSignClassOfKind(k), second, namePrefix);
}

}  // namespace lg
