#include "period/formula/MyFuns_Lg.h"

#include <algorithm>

#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "period/formula/MyFmlContext.h"
#include "period/formula/MyFmlKinds.h"
#include "period/formula/MyFormula.h"
#include "period/formula/MyFuns_Fz1.h"

namespace lg {

namespace {

double AmountBound(const QString& text, double dflt) {
    double v = dflt;
    FmlReadNumber(text.trimmed(), v);
    return v;
}

}  // namespace

int FmlInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

void FmlArgMonth(int reportYear, int reportMonth, int m, int& year, int& month) {
    year = reportYear;
    month = m;
    if (m >= 0) return;
    month = reportMonth + m;
    if (month < 1) {
        month += 12;
        --year;
    }
}

bool FmlMonthArg(const QString& text, int reportMonth, int& m) {
    m = FmlInt(text);
    if (m < -11) m = -11;
    return m <= 12 && m <= reportMonth;
}

int FmlQuarterStart(int month) { return month < 1 ? 1 : ((month - 1) / 3) * 3 + 1; }

double FmlSignClass(double value, int signClass) {
    switch (signClass) {
    case 100: return value > 0 ? value : 0;
    case 200: return value < 0 ? value : 0;
    case 300: return value < 0 ? -value : 0;
    default: return value;
    }
}

int FmlSignClassOfKind(int kind) {
    if (kind >= 101 && kind <= 199) return 100;
    if (kind >= 201 && kind <= 299) return 200;
    if (kind >= 301) return 300;
    return 0;
}

CodeMatcher::CodeMatcher(const QString& code, bool allowList) {
    const QString c = code.trimmed();
    if (c.isEmpty() || c == QStringLiteral("*")) return;
    const QString kOr = QStringLiteral("或");
    if (allowList && c.contains(kOr)) {
        QStringList items(kFmlMaxListCodes + 1);
        SplitList(c, kOr, items);
        if (!items.last().isEmpty()) throw FmlFailure{QStringLiteral("科目列表超过%1个科目").arg(kFmlMaxListCodes)};
        for (const QString& item : items) {
            if (item.isEmpty()) break;  // an empty code ends the list
            // "1001*" stands for 1001 and the accounts below it, in a list as alone.
            const QString prefix = item.endsWith('*') ? item.chopped(1) : item;
            if (!prefix.isEmpty()) m_prefixes.append(prefix);
        }
        return;
    }
    m_prefixes.append(c.endsWith('*') ? c.chopped(1) : c);
}

bool CodeMatcher::Matches(const QString& kjdm) const {
    for (const QString& p : m_prefixes)
        if (kjdm.startsWith(p)) return true;
    return false;
}

bool InFmlPeriod(const FigureRow& row, int periodMode, int year, int month1, int month2) {
    switch (periodMode) {
    case 1: return row.year == year;
    case 2: return row.year == year && row.month == month1;
    case 3: return row.year == year && row.month >= month1 && row.month <= month2;
    default: return true;
    }
}

namespace {

// The field over the selected rows, each passed through keep(). A missing field fails once a
// row is selected.
template <typename Keep>
double SumSelected(const FigureSet& set, const QString& field, const QString& code, int periodMode, int year,
                   int month1, int month2, Keep keep) {
    if (!set.HasRows()) return 0;
    const CodeMatcher match(code, true);
    if (match.Empty()) return 0;
    const int f = set.FieldIndex(field);
    double sum = 0;
    auto add = [&](const FigureRow& row) {
        if (!InFmlPeriod(row, periodMode, year, month1, month2)) return;
        if (f < 0) throw FmlFailure{QStringLiteral("没有字段“%1”").arg(field.trimmed())};
        sum += keep(row.values[f]);
    };
    const QString prefix = match.OnlyPrefix();
    if (!prefix.isEmpty() && set.byCode.size() == set.rows.size()) {
        // One prefix: the rows from the first code not below it, as long as they begin with it.
        auto it = std::lower_bound(set.byCode.begin(), set.byCode.end(), prefix,
                                   [&set](int i, const QString& p) { return set.rows[i].kjdm < p; });
        for (; it != set.byCode.end() && set.rows[*it].kjdm.startsWith(prefix); ++it) add(set.rows[*it]);
    } else {
        for (const FigureRow& row : set.rows)
            if (match.Matches(row.kjdm)) add(row);
    }
    return RoundTo(sum, kAmountPlaces);
}

}  // namespace

double SumByCodePrefix(const FigureSet& set, const QString& field, const QString& code, int periodMode, int year,
                       int month1, int month2, bool noBounds, const QString& amount1, const QString& amount2) {
    double sum = SumSelected(set, field, code, periodMode, year, month1, month2, [](double v) { return v; });
    if (noBounds || (amount1 == kFmlNoBound && amount2 == kFmlNoBound)) return sum;
    const double a1 = AmountBound(amount1, 1.11);
    const double a2 = amount2 == kFmlNoBound ? 999999999999.99 : AmountBound(amount2, 1.11);
    if (a1 > a2 || amount1 == amount2) sum = sum > a1 ? sum - a1 : 0;
    else if (a1 < a2) sum = a1 <= sum && sum < a2 ? sum : 0;
    return RoundTo(sum, kAmountPlaces);
}

double SumByCodePrefixFz(const FigureSet& set, const QString& field, const QString& code, int periodMode, int year,
                         int month1, int month2, int signClass) {
    return SumSelected(set, field, code, periodMode, year, month1, month2,
                       [signClass](double v) { return FmlSignClass(v, signClass); });
}

plat::Result OpenLgCache() {
    CloseLgCache();
    const QString db = FmlDbName;
    const int year = FmlYear, month = FmlMonth;
    LgBalanceData.Defer([=](FigureSet& set) { return ReadAccountMonthFigures(set, db, "0", "z", year, month); });
    LgVoucherSums.Defer([=](FigureSet& set) { return ReadVoucherSums(set, db, year, false); });
    return plat::Result::Ok();
}

void CloseLgCache() {
    LgBalanceData.Close();
    LgVoucherSums.Close();
    ClearOtherMonthFigures();
}

double LgValue(const QString& code, const QString& kind, const QString& month, const QString& amount1,
               const QString& amount2) {
    return FmlInt(kind) >= 100 ? LgFzValue(code, kind, month, amount1, amount2)
                               : LgAccountValue(code, kind, month, amount1, amount2);
}

namespace {

FmlPeriod LgPeriod() { return {FmlYear, FmlMonth, FmlMonth1, FmlMonth2, FmlBeginYear, FmlBeginMonth}; }

// The set of a pick: the run's set of the report month, its voucher sums, or another month (per
// account, or per account and auxiliary subject).
const FigureSet& LgSetOf(const FmlKindPick& pick, FigureSet& reportMonth, bool perFz) {
    if (pick.source == FmlSource::ReportMonth) return Ready(reportMonth);
    if (pick.source == FmlSource::VoucherSums) return Ready(LgVoucherSums);
    return OtherMonthFigures(FmlDbName, pick.year, pick.month1, perFz);
}

}  // namespace

double LgAccountValue(const QString& code, const QString& kind, const QString& month, const QString& amount1,
                      const QString& amount2) {
    int m = 0;
    if (!FmlMonthArg(month, FmlMonth, m)) return 0;
    const FmlKindPick pick = PickOfKind(FmlInt(kind), m, LgPeriod());
    // A kind that fetches nothing has no field: it fails once an account is selected.
    return SumByCodePrefix(LgSetOf(pick, LgBalanceData, false), AccountFigureField(pick.figure), code, pick.periodMode,
                           pick.year, pick.month1, pick.month2, false, amount1, amount2);
}

double LgFzValue(const QString& code, const QString& kind, const QString& month, const QString&, const QString&) {
    int m = 0;
    if (!FmlMonthArg(month, FmlMonth, m)) return 0;
    const int k = FmlInt(kind);
    const FmlKindPick pick = PickOfKind(k, 0, LgPeriod());
    return SumByCodePrefixFz(LgSetOf(pick, Fz1BalanceData, true), FzFigureField(pick.figure, false), code,
                             pick.periodMode, pick.year, pick.month1, pick.month2, FmlSignClassOfKind(k));
}

namespace {

// The year and month of the month functions; month 0 selects no row.
void MonthOfMode(int mode, const QString& month, int& year, int& mon) {
    const int m = FmlInt(month);
    year = FmlYear;
    if (mode == 3) {
        mon = m == 0 ? FmlMonth : m;
        if (mon < 0 || mon > 12 || mon > FmlMonth) mon = 0;
        return;
    }
    mon = FmlMonth + m;
    if (mon <= 0) {
        mon += 12;
        --year;
    }
}

}  // namespace

double MonthMovement(int mode, int side, const QString& code, const QString& month) {
    int year, mon;
    MonthOfMode(mode, month, year, mon);
    return SumByCodePrefix(Ready(LgVoucherSums), side == 0 ? "jfjeHJ" : "dfjeHJ", code, 2, year, mon, mon, true, {},
                           {});
}

double MonthBalance(int mode, const QString& code, const QString& month) {
    int year, mon;
    MonthOfMode(mode, month, year, mon);
    if (mon < 1 || mon > 12) return 0;
    if (year < FmlBeginYear || (year == FmlBeginYear && mon < FmlBeginMonth)) return 0;
    const QString c = code.trimmed();
    if (c.isEmpty() || c == QStringLiteral("*")) return 0;
    return SumByCodePrefix(OtherMonthFigures(FmlDbName, year, mon, false), "YE", code, 2, year, mon, mon, true, {}, {});
}

}  // namespace lg
