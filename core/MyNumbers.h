#pragma once
// Rounding, display and parsing of amounts, quantities, unit prices and rates.
// Amounts carry 2 decimals; quantities, unit prices, foreign amounts and rates carry 4.
#include <QString>

namespace lg {

inline constexpr int kAmountPlaces = 2;
inline constexpr int kQuantityPlaces = 4;
// Number format of amounts in workbooks.
inline constexpr const char* kAmountNumFmt = "#,##0.00";

// value rounded to `places` decimals, halves to the even neighbour as the value prints
// (1.015 -> 1.02, 1.025 -> 1.02, -2.5 -> -2 at 0 places).
double RoundTo(double value, int places);

// Amount divided by quantity, rounded to 4 decimals; 0 when the quantity is 0.
double UnitPrice(double amount, double quantity);

// The "%<width>.<places>n" display: thousands separators "," and the point ".", whatever the
// locale, right-aligned in at least `width` characters (a wider number is not cut).
QString FormatN(double value, int width, int places);
inline QString Format14_2n(double value) { return FormatN(value, 14, 2); }
inline QString Format12_2n(double value) { return FormatN(value, 12, 2); }

// A real number in the usual notation: optional sign, digits with an optional point (at least
// one digit), optional exponent; blanks around it are allowed. The point is always ".", whatever
// the locale. false (value untouched) for anything else, an empty text included.
bool TryStrToFloat(const QString& text, double& value);

// A whole number in decimal digits with an optional sign; blanks around it are allowed. false
// (value untouched) for anything else: an empty text, a point, an exponent, a number beyond 64
// bits. What a box holds reaches SQL as a number only through it.
bool TryStrToInt(const QString& text, qint64& value);

// The shortest general form of a number: at most 15 significant digits, no trailing zeros and no
// trailing point ("7.5", "-2", "0"), an exponent only beyond that range.
QString FloatToStr(double value);

}  // namespace lg
