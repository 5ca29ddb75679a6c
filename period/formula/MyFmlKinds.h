#pragma once
// The kind codes (取数代号) that the account, auxiliary and list functions share: which figure a
// kind fetches and from which period. Each family maps the figure to its own field names and
// the source to its own sets.
#include <QString>

namespace lg {

enum class FmlFigure {
    None,         // a kind that fetches nothing: the call fails once a row is selected
    YearStart,    // balance at the start of the year
    MonthStart,   // balance at the start of the month (the opening balance in the start month)
    DebitMonth,   // debit of the month
    CreditMonth,  // credit of the month
    DebitYear,    // debit from January to the month
    CreditYear,   // credit from January to the month
    Closing,      // balance at the end of the month
    DebitSum,     // debit of the voucher sums of a month range
    CreditSum,    // credit of the voucher sums of a month range
};

enum class FmlSource {
    ReportMonth,  // the run's figures of the report month
    OtherMonth,   // the figures of another year and month (year, month1)
    VoucherSums,  // the voucher sums of the report year and the year before
};

// The report period and the account set's start month.
struct FmlPeriod {
    int year = 0, month = 0, month1 = 0, month2 = 0, beginYear = 0, beginMonth = 0;
};

struct FmlKindPick {
    FmlSource source = FmlSource::ReportMonth;
    int year = 0;
    int month1 = 0;  // the month, or the first month of a range
    int month2 = 0;
    int periodMode = 0;  // 0 every row, 1 the year, 2 the year and month1, 3 month1 to month2
    FmlFigure figure = FmlFigure::None;
};

// What a kind below 100 fetches; a month argument other than 0 moves the kinds 2 to 6 to that
// month (a positive one of the report year, a negative one back from the report month). The
// kinds of 100 and more are the balances 1, 6, 7, 12 and 13 per row split by their sign class
// (FmlSignClassOfKind); others fetch nothing.
FmlKindPick PickOfKind(int kind, int monthArg, const FmlPeriod& p);

// The field of a figure: per account (ncYE0, ncYE1, jfYJ, ... YE), or per account and auxiliary
// subject as amount or quantity (ncJE/ncSL, JE/SL, jfjeYJ/jfslYJ, ... jeYE/slYE); the voucher
// sums are jfjeHJ, dfjeHJ (jfslHJ, dfslHJ). Empty for FmlFigure::None.
QString AccountFigureField(FmlFigure f);
QString FzFigureField(FmlFigure f, bool quantity);

}  // namespace lg
