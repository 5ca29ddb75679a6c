#pragma once
// The account functions: lg() gives one figure of the books for the report period (opening
// balance, movements of a month, of the year so far, of a quarter or a month range, closing
// balance, the same of the year before, balances per auxiliary subject split by sign), and the
// month functions give a debit, credit or balance of a chosen or a moved month.
//
// The figures of the report month come from two sets opened once per run (OpenLgCache); the
// other months a call needs are read once per run too (OtherMonthFigures).
#include <QString>

#include "period/formula/MyMonthFigures.h"

namespace lg {

// An amount bound of this text means "no bound".
inline const QString kFmlNoBound = QStringLiteral("1.11");
// At most this many codes in a "或" list.
inline constexpr int kFmlMaxListCodes = 100;

inline FigureSet LgBalanceData;  // per leaf account, the report month
inline FigureSet LgVoucherSums;  // voucher sums per year, month and account, the report year and the one before

// Reads both sets from the formula context (again when already read). A failure leaves them
// closed and says why.
plat::Result OpenLgCache();
void CloseLgCache();

// Kinds below 100 go to LgAccountValue, the others to LgFzValue. Throws FmlFailure for a kind
// without a field once an account is selected, and when a database read fails.
double LgValue(const QString& code, const QString& kind, const QString& month, const QString& amount1,
               const QString& amount2);
double LgAccountValue(const QString& code, const QString& kind, const QString& month, const QString& amount1,
                      const QString& amount2);
double LgFzValue(const QString& code, const QString& kind, const QString& month, const QString& amount1,
                 const QString& amount2);

// Mode 3 a given month ("指定月", 0 the report month), mode 4 a month moved from the report month
// ("移动月"); side 0 debit, 1 credit.
double MonthMovement(int mode, int side, const QString& code, const QString& month);
double MonthBalance(int mode, const QString& code, const QString& month);

// The sum of a field over the rows of a set whose account begins with the code (a trailing "*"
// is dropped; "1001或1002" is a list of up to 100 codes) and that lie in the period: mode 0 every
// row, 1 the year, 2 the year and first month, 3 the year and the months first to last. Rounded
// to 2 decimals; with noBounds false the amount bounds apply.
double SumByCodePrefix(const FigureSet& set, const QString& field, const QString& code, int periodMode, int year,
                       int month1, int month2, bool noBounds, const QString& amount1, const QString& amount2);
// As SumByCodePrefix, each row kept by its sign class first: 100 a positive value, 200 a negative
// one, 300 a negative one turned positive.
double SumByCodePrefixFz(const FigureSet& set, const QString& field, const QString& code, int periodMode, int year,
                         int month1, int month2, int signClass);

// Helpers of the formula functions.
int FmlInt(const QString& text);                   // the text read as an integer, 0 when it is not one
int FmlQuarterStart(int month);                    // 1, 4, 7 or 10
double FmlSignClass(double value, int signClass);  // 100, 200, 300; any other keeps the value
// The month that a month argument m of a kind 2 to 6 names: m itself when positive, else m months
// back from the report month, into the year before when it passes January.
void FmlArgMonth(int reportYear, int reportMonth, int m, int& year, int& month);
// The month argument of a kind read as an integer, -11 at the least; false when it lies after
// the report month (or after 12), where every kind gives 0.
bool FmlMonthArg(const QString& text, int reportMonth, int& m);
// The sign class of a kind: 101..199 100, 201..299 200, 301 and above 300, others 0.
int FmlSignClassOfKind(int kind);

// Selects rows by their account code as the formula functions do.
class CodeMatcher {
public:
    // allowList: "或" lists are read (more than 100 codes throw FmlFailure).
    CodeMatcher(const QString& code, bool allowList);
    bool Empty() const { return m_prefixes.isEmpty(); }
    bool Matches(const QString& kjdm) const;
    // The one prefix of a code that is not a list; empty for a list.
    QString OnlyPrefix() const { return m_prefixes.size() == 1 ? m_prefixes.first() : QString(); }

private:
    QStringList m_prefixes;
};

// Whether a row lies in the period of a period mode.
bool InFmlPeriod(const FigureRow& row, int periodMode, int year, int month1, int month2);

}  // namespace lg
