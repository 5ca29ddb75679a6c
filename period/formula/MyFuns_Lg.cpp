#include "period/formula/MyFuns_Lg.h"

#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "period/formula/MyFmlContext.h"
#include "period/formula/MyFormula.h"
#include "period/formula/MyFuns_Fz1.h"

namespace lg {

namespace {

// Where a kind reads: a set, its period and its field.
struct Source {
    const FigureSet* set = nullptr;
    int mode = 0;
    int year = 0;
    int month1 = 0;
    int month2 = 0;
    QString field;
};

// LgQuery read for another month; per account, or per account and auxiliary subject.
const FigureSet* OtherMonth(int year, int month, bool perFz) {
    const plat::Result r = perFz ? ReadFzMonthFigures(LgQuery, FmlDbName, "0", "z", year, month)
                                 : ReadAccountMonthFigures(LgQuery, FmlDbName, "0", "z", year, month);
    if (!r) throw FmlFailure{r.error};
    return &LgQuery;
}

Source AtMonth(int year, int month, int mode, const QString& field, bool perFz = false) {
    return {OtherMonth(year, month, perFz), mode, year, month, month, field};
}

// The month before the report month, December of the year before in January.
void MonthBefore(int& year, int& month) {
    year = FmlYear;
    month = FmlMonth - 1;
    if (month < 1) {
        month = 12;
        --year;
    }
}

bool IsStartMonth() { return FmlYear == FmlBeginYear && FmlMonth == FmlBeginMonth; }

// The balance at the start of a month of the report year: the year-start balance in January,
// else the closing balance of the month before.
Source StartOfMonth(int month) {
    if (month == 1) return AtMonth(FmlYear, 1, 2, "ncYE0");
    return AtMonth(FmlYear, month - 1, 2, "YE");
}

// The kinds of a month of the report year (42 to 46, 52 to 56).
QString MonthField(int i) {
    static const char* const kFields[] = {"jfYJ", "dfYJ", "jfLJ", "dfLJ", "YE"};
    return i >= 0 && i < 5 ? QString::fromLatin1(kFields[i]) : QString();
}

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
    if (c.isEmpty() || c == QLatin1String("*")) return;
    const QString kOr = QStringLiteral("或");
    if (allowList && c.contains(kOr)) {
        QStringList items(kFmlMaxListCodes + 1);
        SplitList(c, kOr, items);
        if (!items.last().isEmpty())
            throw FmlFailure{QStringLiteral("科目列表超过%1个科目").arg(kFmlMaxListCodes)};
        for (const QString& item : items) {
            if (item.isEmpty()) break;  // an empty code ends the list
            m_prefixes.append(item);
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
    for (const FigureRow& row : set.rows) {
        if (!InFmlPeriod(row, periodMode, year, month1, month2) || !match.Matches(row.kjdm)) continue;
        if (f < 0) throw FmlFailure{QStringLiteral("没有字段“%1”").arg(field.trimmed())};
        sum += keep(row.values[f]);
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
    if (a1 > a2 || amount1 == amount2)
        sum = sum > a1 ? sum - a1 : 0;
    else if (a1 < a2)
        sum = a1 <= sum && sum < a2 ? sum : 0;
    return RoundTo(sum, kAmountPlaces);
}

double SumByCodePrefixFz(const FigureSet& set, const QString& field, const QString& code, int periodMode, int year,
                         int month1, int month2, int signClass) {
    return SumSelected(set, field, code, periodMode, year, month1, month2,
                       [signClass](double v) { return FmlSignClass(v, signClass); });
}

plat::Result OpenLgCache() {
    CloseLgCache();
    return ReadBothOrNone(ReadAccountMonthFigures(LgBalanceData, FmlDbName, "0", "z", FmlYear, FmlMonth),
                          [] { return ReadVoucherSums(LgVoucherSums, FmlDbName, FmlYear, false); }, CloseLgCache);
}

void CloseLgCache() {
    LgBalanceData.Close();
    LgVoucherSums.Close();
    LgQuery.Close();
}

double LgValue(const QString& code, const QString& kind, const QString& month, const QString& amount1,
               const QString& amount2) {
    return FmlInt(kind) >= 100 ? LgFzValue(code, kind, month, amount1, amount2)
                               : LgAccountValue(code, kind, month, amount1, amount2);
}

double LgAccountValue(const QString& code, const QString& kind, const QString& month, const QString& amount1,
                      const QString& amount2) {
    const int k = FmlInt(kind);
    int m = 0;
    if (!FmlMonthArg(month, FmlMonth, m)) return 0;
    const int Y = FmlYear, M = FmlMonth, M1 = FmlMonth1, M2 = FmlMonth2;
    Source s{&LgBalanceData, 0, Y, M, M, {}};
    if (k >= 2 && k <= 6 && m != 0) {
        int y, mon;
        FmlArgMonth(Y, M, m, y, mon);
        s = AtMonth(y, mon, 2, MonthField(k - 2));
    } else if (k == 1) {
        s.field = "ncYE0";
    } else if (k >= 2 && k <= 6) {
        s.field = MonthField(k - 2);
    } else if (k == 7) {
        s = AtMonth(Y - 1, M, 1, "ncYE0");
    } else if (k >= 8 && k <= 12) {
        s = AtMonth(Y - 1, M, 2, MonthField(k - 8));
    } else if (k == 13) {
        s = IsStartMonth() ? AtMonth(Y, M, 2, "ncYE1") : StartOfMonth(M);
    } else if (k == 14 || k == 15) {
        int y, mon;
        MonthBefore(y, mon);
        s = AtMonth(y, mon, 2, MonthField(k - 14));
    } else if (k == 16 || k == 17) {
        s = AtMonth(Y - 1, 12, 2, k == 16 ? "jfLJ" : "dfLJ");
    } else if (k == 32 || k == 33) {
        s = {&LgVoucherSums, 3, Y, FmlQuarterStart(M), M, k == 32 ? "jfjeHJ" : "dfjeHJ"};
    } else if (k == 34 || k == 35) {
        s = {&LgVoucherSums, 3, Y, M1, M2, k == 34 ? "jfjeHJ" : "dfjeHJ"};
    } else if (k == 38 || k == 39) {
        s = {&LgVoucherSums, 3, Y - 1, M1, M2, k == 38 ? "jfjeHJ" : "dfjeHJ"};
    } else if (k == 41 || k == 51) {
        s = StartOfMonth(k == 41 ? M1 : M2);
    } else if ((k >= 42 && k <= 46) || (k >= 52 && k <= 56)) {
        s = AtMonth(Y, k < 50 ? M1 : M2, 2, MonthField(k % 10 - 2));
    } else if (k == 62 || k == 63) {
        s = {&LgVoucherSums, 3, Y - 1, FmlQuarterStart(M), M, k == 62 ? "jfjeHJ" : "dfjeHJ"};
    }
    // A kind not listed has no field: it fails once an account is selected.
    return SumByCodePrefix(*s.set, s.field, code, s.mode, s.year, s.month1, s.month2, false, amount1, amount2);
}

double LgFzValue(const QString& code, const QString& kind, const QString& month, const QString&, const QString&) {
    const int k = FmlInt(kind);
    int m = 0;
    if (!FmlMonthArg(month, FmlMonth, m)) return 0;
    const int Y = FmlYear, M = FmlMonth;
    const int cls = FmlSignClassOfKind(k);
    Source s{&Fz1BalanceData, 0, Y, M, M, {}};
    switch (k % 100) {
    case 1: s.field = "ncJE"; break;
    case 6: s.field = "jeYE"; break;
    case 7: s = AtMonth(Y - 1, M, 1, "ncJE", true); break;
    case 12: s = AtMonth(Y - 1, M, 2, "jeYE", true); break;
    case 13:
        if (IsStartMonth())
            s = AtMonth(Y, M, 2, "JE", true);
        else if (M == 1)
            s = AtMonth(Y, 1, 2, "ncJE", true);
        else
            s = AtMonth(Y, M - 1, 2, "jeYE", true);
        break;
    default: break;
    }
    return SumByCodePrefixFz(*s.set, s.field, code, s.mode, s.year, s.month1, s.month2, cls);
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
    return SumByCodePrefix(LgVoucherSums, side == 0 ? "jfjeHJ" : "dfjeHJ", code, 2, year, mon, mon, true, {}, {});
}

double MonthBalance(int mode, const QString& code, const QString& month) {
    int year, mon;
    MonthOfMode(mode, month, year, mon);
    if (mon < 1 || mon > 12) return 0;
    if (year < FmlBeginYear || (year == FmlBeginYear && mon < FmlBeginMonth)) return 0;
    // Only the accounts from the code on are read; a list or a "*" reads them all, so that no
    // account of it is left out.
    QString low = code.trimmed(), high;
    if (low.isEmpty() || low == QLatin1String("*")) return 0;
    if (low.contains(QStringLiteral("或")) || low.endsWith('*')) {
        low = "0";
        high = "z";
    } else {
        high = low + "z";
    }
    const plat::Result r = ReadAccountMonthFigures(LgQuery, FmlDbName, low, high, year, mon);
    if (!r) throw FmlFailure{r.error};
    return SumByCodePrefix(LgQuery, "YE", code, 2, year, mon, mon, true, {}, {});
}

}  // namespace lg
