#include "period/formula/MyFmlKinds.h"

#include "period/formula/MyFuns_Lg.h"

namespace lg {

namespace {

// The kinds 2 to 6 (and 8 to 12, 42 to 46, 52 to 56) in their order.
FmlFigure Movement(int i) {
    static const FmlFigure kOrder[] = {FmlFigure::DebitMonth, FmlFigure::CreditMonth, FmlFigure::DebitYear,
                                       FmlFigure::CreditYear, FmlFigure::Closing};
    return i >= 0 && i < 5 ? kOrder[i] : FmlFigure::None;
}

FmlKindPick Other(int year, int month, int mode, FmlFigure f) {
    return {FmlSource::OtherMonth, year, month, month, mode, f};
}
FmlKindPick Sums(int year, int m1, int m2, bool debit) {
    return {FmlSource::VoucherSums, year, m1, m2, 3, debit ? FmlFigure::DebitSum : FmlFigure::CreditSum};
}

// The balance at the start of a month of the report year.
FmlKindPick StartOf(int year, int month) {
    return month == 1 ? Other(year, 1, 2, FmlFigure::YearStart) : Other(year, month - 1, 2, FmlFigure::Closing);
}

}  // namespace

FmlKindPick PickOfKind(int k, int m, const FmlPeriod& p) {
    const int Y = p.year, M = p.month, Q = FmlQuarterStart(p.month);
    if (k >= 100) {
        const int base = k % 100;
        if (base == 1 || base == 6 || base == 7 || base == 12 || base == 13) return PickOfKind(base, 0, p);
        return {FmlSource::ReportMonth, Y, M, M, 0, FmlFigure::None};
    }
    if (k >= 2 && k <= 6 && m != 0) {
        int y, mon;
        FmlArgMonth(Y, M, m, y, mon);
        return Other(y, mon, 2, Movement(k - 2));
    }
    if (k == 1) return {FmlSource::ReportMonth, Y, M, M, 0, FmlFigure::YearStart};
    if (k >= 2 && k <= 6) return {FmlSource::ReportMonth, Y, M, M, 0, Movement(k - 2)};
    if (k == 7) return Other(Y - 1, M, 1, FmlFigure::YearStart);
    if (k >= 8 && k <= 12) return Other(Y - 1, M, 2, Movement(k - 8));
    if (k == 13) {
        if (Y == p.beginYear && M == p.beginMonth) return Other(Y, M, 2, FmlFigure::MonthStart);
        return StartOf(Y, M);
    }
    if (k == 14 || k == 15)
        return M == 1 ? Other(Y - 1, 12, 2, Movement(k - 14)) : Other(Y, M - 1, 2, Movement(k - 14));
    if (k == 16 || k == 17) return Other(Y - 1, 12, 2, Movement(k - 14));
    if (k == 32 || k == 33) return Sums(Y, Q, M, k == 32);
    if (k == 34 || k == 35) return Sums(Y, p.month1, p.month2, k == 34);
    if (k == 38 || k == 39) return Sums(Y - 1, p.month1, p.month2, k == 38);
    if (k == 41 || k == 51) return StartOf(Y, k == 41 ? p.month1 : p.month2);
    if ((k >= 42 && k <= 46) || (k >= 52 && k <= 56))
        return Other(Y, k < 50 ? p.month1 : p.month2, 2, Movement(k % 10 - 2));
    if (k == 62 || k == 63) return Sums(Y - 1, Q, M, k == 62);
    return {FmlSource::ReportMonth, Y, M, M, 0, FmlFigure::None};
}

QString AccountFigureField(FmlFigure f) {
    switch (f) {
    case FmlFigure::YearStart: return "ncYE0";
    case FmlFigure::MonthStart: return "ncYE1";
    case FmlFigure::DebitMonth: return "jfYJ";
    case FmlFigure::CreditMonth: return "dfYJ";
    case FmlFigure::DebitYear: return "jfLJ";
    case FmlFigure::CreditYear: return "dfLJ";
    case FmlFigure::Closing: return "YE";
    case FmlFigure::DebitSum: return "jfjeHJ";
    case FmlFigure::CreditSum: return "dfjeHJ";
    case FmlFigure::None: break;
    }
    return {};
}

QString FzFigureField(FmlFigure f, bool quantity) {
    const char* amount = nullptr;
    const char* qty = nullptr;
    switch (f) {
    case FmlFigure::YearStart: amount = "ncJE", qty = "ncSL"; break;
    case FmlFigure::MonthStart: amount = "JE", qty = "SL"; break;
    case FmlFigure::DebitMonth: amount = "jfjeYJ", qty = "jfslYJ"; break;
    case FmlFigure::CreditMonth: amount = "dfjeYJ", qty = "dfslYJ"; break;
    case FmlFigure::DebitYear: amount = "jfjeLJ", qty = "jfslLJ"; break;
    case FmlFigure::CreditYear: amount = "dfjeLJ", qty = "dfslLJ"; break;
    case FmlFigure::Closing: amount = "jeYE", qty = "slYE"; break;
    case FmlFigure::DebitSum: amount = "jfjeHJ", qty = "jfslHJ"; break;
    case FmlFigure::CreditSum: amount = "dfjeHJ", qty = "dfslHJ"; break;
    case FmlFigure::None: return {};
    }
    return QString::fromLatin1(quantity ? qty : amount);
}

}  // namespace lg
