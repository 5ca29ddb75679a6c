/*
 * Pins down how lg rounds, formats and parses numbers, mostly through tables of cases that a loop
 * runs under SCOPED_TRACE, so a failure names its row. Rounding comes first because the unit price
 * and the formatted amounts are expected to follow the same rule, ties to the even digit. The
 * parsing tests check the returned flag together with the output variable, since callers depend on
 * both.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <limits>

#include "core/MyNumbers.h"

namespace {

// A tie is judged on the shortest decimal text of the double, not on its binary value. 2.675 is
// stored slightly below the half, yet it counts as a tie and goes to 2.68 because 7 is odd.
TEST(RoundTo, TiesGoToEvenOnTheShortestDecimalForm) {
    struct {
        const char* name;
        double value;
        // Negative places round to the left of the point: 1250 at -2 lies halfway between 12 and
        // 13 hundreds and goes to the even 1200.
        int places;
        double expected;
    } cases[] = {
        {"1.015 is a half, 1 odd", 1.015, 2, 1.02},
        {"1.025 is a half, 2 even", 1.025, 2, 1.02},
        {"0.125", 0.125, 2, 0.12},
        {"0.135", 0.135, 2, 0.14},
        {"1.005 down to even", 1.005, 2, 1.00},
        {"2.675 although binary lies below", 2.675, 2, 2.68},
        {"-2.5 to -2", -2.5, 0, -2},
        {"-3.5 to -4", -3.5, 0, -4},
        {"0.5 to 0", 0.5, 0, 0},
        {"1.5 to 2", 1.5, 0, 2},
        {"negative tie", -1.015, 2, -1.02},
        {"near tie below", 1.01499999999999, 2, 1.01},
        {"near tie above", 1.01500000000001, 2, 1.02},
        {"next double above 1.025", 1.0250000000000001, 2, 1.03},
        {"just above a half of an even", 1.02500000001, 2, 1.03},
        {"carry through nines", 9.995, 2, 10.0},
        {"tie with an even last digit", 0.9985, 3, 0.998},
        {"four places", 3.14155, 4, 3.1416},
        {"four places even", 3.14165, 4, 3.1416},
        {"already short", 12.3, 2, 12.3},
        {"1e15 stays", 1e15, 2, 1e15},
        {"large amount", 123456789012.345, 2, 123456789012.34},
        {"below half of the last place", 0.004, 2, 0},
        {"tiny", 1e-300, 2, 0},
        {"tens", 1250, -2, 1200},
        {"0.1 + 0.2", 0.1 + 0.2, 2, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is exact, so the result must be the very double the literal gives: 0.1 +
        // 0.2 has to come back as 0.3, not as 0.30000000000000004.
        EXPECT_EQ(lg::RoundTo(c.value, c.places), c.expected);
    }
}

TEST(RoundTo, ZeroIsNeverNegativeAndNonFiniteStays) {
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit has to be checked directly.
    EXPECT_FALSE(std::signbit(lg::RoundTo(-0.004, 2)));
    EXPECT_FALSE(std::signbit(lg::RoundTo(-0.0, 2)));
    EXPECT_FALSE(std::signbit(lg::RoundTo(-0.5, 0)));
    EXPECT_TRUE(std::isinf(lg::RoundTo(std::numeric_limits<double>::infinity(), 2)));
    EXPECT_TRUE(std::isnan(lg::RoundTo(std::nan(""), 2)));
}

TEST(UnitPrice, OnlyWhenTheQuantityIsNotZero) {
    // The quotient is cut to four places by rounding, 33.3333; a quantity of 0 gives the price 0
    // instead of an infinity.
    EXPECT_EQ(lg::UnitPrice(100, 3), 33.3333);
    EXPECT_EQ(lg::UnitPrice(100, 0), 0);
    EXPECT_EQ(lg::UnitPrice(-10, 4), -2.5);
}

TEST(FormatN, AmountsWithSeparatorsWhateverTheLocale) {
    // German swaps the roles of point and comma. This must run before the table, because the
    // formatting calls happen while its rows are initialised.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct {
        const char* name;
        // Padding counts towards the width: 1,234,567.89 has 12 characters, so two blanks fill 14.
        // 1234.56785 is a tie at four places and keeps the even 8.
        QString got, expected;
    } cases[] = {
        {"thousands", lg::Format14_2n(1234567.891), "  1,234,567.89"},
        {"zero", lg::Format14_2n(0), "          0.00"},
        {"negative", lg::Format14_2n(-1234.5), "     -1,234.50"},
        {"negative rounding to zero", lg::Format14_2n(-0.004), "          0.00"},
        {"tie to even", lg::Format14_2n(2.675), "          2.68"},
        {"carry to a new group", lg::Format14_2n(999.995), "      1,000.00"},
        {"twelve wide", lg::Format12_2n(12.5), "       12.50"},
        {"wider than the field is not cut", lg::Format14_2n(1e15), "1,000,000,000,000,000.00"},
        {"four places", lg::FormatN(1234.56785, 14, 4), "    1,234.5678"},
        {"no places", lg::FormatN(1234.5, 0, 0), "1,234"},
    };
    // The default locale is shared by the whole process, so it is set back before the checks and
    // later tests don't inherit German.
    QLocale::setDefault(QLocale::c());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(TryStrToFloat, UsualNotationOnly) {
    struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"12.5", true, 12.5}, {" -3 ", true, -3},  {"+5", true, 5},     {"1e3", true, 1000}, {"1.5E-2", true, 0.015},
        {"1.", true, 1},      {".5", true, 0.5},   {"-.5", true, -0.5}, {"", false, 0},      {"  ", false, 0},
        {".", false, 0},      {"-", false, 0},     {"1,5", false, 0},   {"1 000", false, 0}, {"abc", false, 0},
        {"1e", false, 0},     {"inf", false, 0},   {"nan", false, 0},   {"0x10", false, 0},  {"1e400", false, 0},
        {"++1", false, 0},    {"1.2.3", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A refused text must leave the variable as it was; -99 occurs in no row, so an unwanted
        // write shows up.
        double v = -99;
        EXPECT_EQ(lg::TryStrToFloat(QString::fromLatin1(c.text), v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : -99);
    }
    double v = -99;
    EXPECT_FALSE(lg::TryStrToFloat(QStringLiteral("１２"), v));  // full-width digits
}

TEST(TryStrToInt, DigitsWithAnOptionalSignOnly) {
    struct {
        const char* text;
        bool ok;
        // For refused rows this column is not used. The largest qint64 is still accepted, while
        // the long run of nines overflows and is refused.
        qint64 value;
    } cases[] = {
        {"12", true, 12},    {" -3 ", true, -3},
        {"+5", true, 5},     {"007", true, 7},
        {"", false, 0},      {" ", false, 0},
        {"-", false, 0},     {"1.0", false, 0},
        {"1e3", false, 0},   {"1 or 1=1", false, 0},
        {"12abc", false, 0}, {"99999999999999999999", false, 0},
        {"++1", false, 0},   {"9223372036854775807", true, 9223372036854775807LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        qint64 v = -99;
        EXPECT_EQ(lg::TryStrToInt(QString::fromLatin1(c.text), v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : -99);
    }
    qint64 v = -99;
    EXPECT_FALSE(lg::TryStrToInt(QStringLiteral("１２"), v));  // full-width digits
}

}  // namespace
