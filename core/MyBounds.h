#pragma once
// The largest values the books hold, and their checks. Every writer of amounts, quantities, years
// and voucher numbers (voucher entry, the imports, opening balances, fixed-asset cards, period
// end) refuses what lies beyond them, so that no total can overflow: the month totals keep
// amounts in cents and quantities in ten-thousandths as 64-bit integers (at most about 9.2e18),
// and a year's totals of an account add up many lines. At the bound an amount is 1e13 cents and
// a quantity 1e13 ten-thousandths, which leaves room for about 900,000 such lines in one total.
#include <QString>

#include "core/Check.h"

namespace lg {

// Amounts (debit, credit, balances, cost, depreciation): at most this in absolute value.
inline constexpr double kMaxAmount = 99999999999.99;
// Quantities and foreign amounts: 100 times smaller, as they carry two more decimals.
inline constexpr double kMaxQuantity = 999999999.9999;
// The years the program keeps (four digits, as every year box takes).
inline constexpr int kMinYear = 1000;
inline constexpr int kMaxYear = 9999;
// Voucher numbers and counts such as attachments: far below the integer's end, so that a number
// shifted or counted on by one stays a number.
inline constexpr int kMaxVoucherNumber = 99999999;

// Within the bound (NaN and infinities are not).
bool AmountInBound(double value);
bool QuantityInBound(double value);
bool YearInRange(qint64 year);

// Refusals that name the field: "【借方金额】的数值 1e+17 超出范围，金额的绝对值不能超过 99,999,999,999.99！".
Check CheckAmountBound(const QString& field, double value);
Check CheckQuantityBound(const QString& field, double value);

}  // namespace lg
