#pragma once
// The single auxiliary-subject functions: the amount, quantity or average unit price of one named
// auxiliary subject (customer, supplier, item, project, ...) under an account, for the kinds of
// lg(). They read two sets opened once per run (Open1FzCache); lg()'s per-subject kinds read the
// first one as well.
#include <QString>

#include "period/formula/MyMonthFigures.h"

namespace lg {

inline FigureSet Fz1BalanceData;  // per leaf account and subject, the report month, with fzkmmc
inline FigureSet Fz1VoucherSums;  // voucher sums per year, month, account and subject

plat::Result Open1FzCache();
void Close1FzCache();

// what: 0 amount, 1 quantity, 2 unit price. A name-prefix flag other than empty adds every
// subject whose name begins with the name. Throws FmlFailure for a kind without a field once a
// row matches, and when a database read fails.
double FzValue(const QString& code, const QString& name, const QString& kind, const QString& month,
               const QString& namePrefix, int what);

// The field summed over the rows of the account prefix, the subject's name and the period, rounded
// to the decimals; with a second field the second total divided by the first (unit price, 0 for
// a quantity of 0); then the sign class (100, 200, 300, or 0 for none).
double SumFzByName(const FigureSet& set, const QString& field, const QString& code, const QString& name, int periodMode,
                   int year, int month1, int month2, int decimals, int signClass, const QString& secondField,
                   const QString& namePrefix);

// The core of the sums per auxiliary subject: the field (and a second one) over the rows of the
// account prefix (every account for the code "z" with anyAccount) and the period that keep(row)
// accepts; with firstOnly the first such row alone. Rounded to the decimals; with a second field
// the second total divided by the first; then the sign class.
double SumFzRows(const FigureSet& set, const QString& field, const QString& secondField, const QString& code,
                 int periodMode, int year, int month1, int month2, int decimals, int signClass,
                 const std::function<bool(const FigureRow&)>& keep, bool anyAccount = false, bool firstOnly = false);

}  // namespace lg
