#include "period/formula/MyFuns_Fz1.h"

#include "core/MyNumbers.h"
#include "period/formula/MyFmlContext.h"
#include "period/formula/MyFormula.h"
#include "period/formula/MyFuns_Lg.h"

namespace lg {

plat::Result Open1FzCache() {
    Close1FzCache();
    return ReadBothOrNone(ReadFzMonthFigures(Fz1BalanceData, Fz1DbName, "0", "z", Fz1Year, Fz1Month),
                          [] { return ReadVoucherSums(Fz1VoucherSums, Fz1DbName, Fz1Year, true); }, Close1FzCache);
}

void Close1FzCache() {
    Fz1BalanceData.Close();
    Fz1VoucherSums.Close();
    Fz1Query.Close();
}

double SumFzByName(const FigureSet& set, const QString& field, const QString& code, const QString& name,
                   int periodMode, int year, int month1, int month2, int decimals, int signClass,
                   const QString& secondField, const QString& namePrefix) {
    if (!set.HasRows()) return 0;
    const CodeMatcher match(code, false);
    if (match.Empty()) return 0;
    const QString n = name.trimmed();
    const bool byPrefix = !namePrefix.trimmed().isEmpty();
    const bool two = !secondField.trimmed().isEmpty();
    const int f1 = set.FieldIndex(field), f2 = two ? set.FieldIndex(secondField) : -1;
    double sum1 = 0, sum2 = 0;
    for (const FigureRow& row : set.rows) {
        if (!InFmlPeriod(row, periodMode, year, month1, month2) || !match.Matches(row.kjdm)) continue;
        if (byPrefix ? !row.fzkmmc.startsWith(n) : row.fzkmmc != n) continue;
        if (f1 < 0 || (two && f2 < 0))
            throw FmlFailure{QStringLiteral("没有字段“%1”").arg((f1 < 0 ? field : secondField).trimmed())};
        sum1 += row.values[f1];
        if (two) sum2 += row.values[f2];
    }
    double result = RoundTo(sum1, decimals);
    if (two) result = result == 0 ? 0 : RoundTo(sum2 / result, decimals);
    return FmlSignClass(result, signClass);
}

namespace {

// The amount and quantity fields of the kinds 2 to 6 (a month's and the year's movements, the
// closing balance).
void MovementFields(int i, QString& amount, QString& quantity) {
    static const char* const kAmount[] = {"jfjeYJ", "dfjeYJ", "jfjeLJ", "dfjeLJ", "jeYE"};
    static const char* const kQuantity[] = {"jfslYJ", "dfslYJ", "jfslLJ", "dfslLJ", "slYE"};
    if (i < 0 || i > 4) return;
    amount = QString::fromLatin1(kAmount[i]);
    quantity = QString::fromLatin1(kQuantity[i]);
}

struct FzSource {
    const FigureSet* set = &Fz1BalanceData;
    int mode = 0;
    int year = 0;
    int month1 = 0;
    int month2 = 0;
    QString amount, quantity;
};

FzSource Fz1Other(int year, int month, int mode) {
    const plat::Result r = ReadFzMonthFigures(Fz1Query, Fz1DbName, "0", "z", year, month);
    if (!r) throw FmlFailure{r.error};
    FzSource s;
    s.set = &Fz1Query;
    s.mode = mode;
    s.year = year;
    s.month1 = s.month2 = month;
    return s;
}

FzSource Fz1Sums(int year, int month1, int month2, bool debit) {
    FzSource s;
    s.set = &Fz1VoucherSums;
    s.mode = 3;
    s.year = year;
    s.month1 = month1;
    s.month2 = month2;
    s.amount = debit ? "jfjeHJ" : "dfjeHJ";
    s.quantity = debit ? "jfslHJ" : "dfslHJ";
    return s;
}

// The balance at the start of a month of the report year.
FzSource Fz1StartOfMonth(int month) {
    FzSource s = Fz1Other(Fz1Year, month == 1 ? 1 : month - 1, 2);
    if (month == 1) {
        s.amount = "ncJE";
        s.quantity = "ncSL";
    } else {
        MovementFields(4, s.amount, s.quantity);
    }
    return s;
}

}  // namespace

double FzValue(const QString& code, const QString& name, const QString& kind, const QString& month,
               const QString& namePrefix, int what) {
    const int k = FmlInt(kind);
    int m = 0;
    if (!FmlMonthArg(month, Fz1Month, m)) return 0;
    const int cls = FmlSignClassOfKind(k);
    const int Y = Fz1Year, M = Fz1Month, M1 = Fz1Month1, M2 = Fz1Month2;
    // The kinds of 100 and more are the balances 1, 6, 7, 12 and 13 split by sign; others have no field.
    const int base = k >= 100 ? k % 100 : k;
    const bool knownKind = k < 100 || base == 1 || base == 6 || base == 7 || base == 12 || base == 13;
    FzSource s;
    s.year = Y;
    s.month1 = s.month2 = M;
    if (!knownKind) {
        // no field
    } else if (k >= 2 && k <= 6 && m != 0) {
        int y, mon;
        FmlArgMonth(Y, M, m, y, mon);
        s = Fz1Other(y, mon, 2);
        MovementFields(k - 2, s.amount, s.quantity);
    } else if (base == 1) {
        s.amount = "ncJE";
        s.quantity = "ncSL";
    } else if (base >= 2 && base <= 6) {
        MovementFields(base - 2, s.amount, s.quantity);
    } else if (base == 7) {
        s = Fz1Other(Y - 1, M, 1);
        s.amount = "ncJE";
        s.quantity = "ncSL";
    } else if (base >= 8 && base <= 12) {
        s = Fz1Other(Y - 1, M, 2);
        MovementFields(base - 8, s.amount, s.quantity);
    } else if (base == 13) {
        if (Y == Fz1BeginYear && M == Fz1BeginMonth) {
            s = Fz1Other(Y, M, 2);
            s.amount = "JE";
            s.quantity = "SL";
        } else {
            s = Fz1StartOfMonth(M);
        }
    } else if (base == 14 || base == 15) {
        s = M == 1 ? Fz1Other(Y - 1, 12, 2) : Fz1Other(Y, M - 1, 2);
        MovementFields(base - 14, s.amount, s.quantity);
    } else if (base == 16 || base == 17) {
        s = Fz1Other(Y - 1, 12, 2);
        MovementFields(base - 14, s.amount, s.quantity);
    } else if (base == 32 || base == 33) {
        s = Fz1Sums(Y, FmlQuarterStart(M), M, base == 32);
    } else if (base == 34 || base == 35) {
        s = Fz1Sums(Y, M1, M2, base == 34);
    } else if (base == 38 || base == 39) {
        s = Fz1Sums(Y - 1, M1, M2, base == 38);
    } else if (base == 41 || base == 51) {
        s = Fz1StartOfMonth(base == 41 ? M1 : M2);
    } else if ((base >= 42 && base <= 46) || (base >= 52 && base <= 56)) {
        s = Fz1Other(Y, base < 50 ? M1 : M2, 2);
        MovementFields(base % 10 - 2, s.amount, s.quantity);
    } else if (base == 62 || base == 63) {
        s = Fz1Sums(Y - 1, FmlQuarterStart(M), M, base == 62);
    }
    const QString field = what == 0 ? s.amount : s.quantity;
    const QString second = what == 2 ? s.amount : QString();
    const int decimals = what == 0 ? kAmountPlaces : kQuantityPlaces;
    return SumFzByName(*s.set, field, code, name, s.mode, s.year, s.month1, s.month2, decimals, cls, second,
                       namePrefix);
}

}  // namespace lg
