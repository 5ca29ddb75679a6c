// The bounds every writer holds amounts, quantities and years to, and the year arithmetic that
// must not overflow on a year no field can hold.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/MyBounds.h"
#include "core/MyPubFuns.h"

namespace {

TEST(Bounds, AmountsAndQuantitiesBeyondTheirBoundAreRefusedNamingTheField) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double value;
        bool amountOk, quantityOk;
    } cases[] = {
        {"zero", 0, true, true},
        {"the amount bound", 99999999999.99, true, false},
        {"the amount bound, negative", -99999999999.99, true, false},
        {"a cent beyond", 100000000000.00, false, false},
        {"the quantity bound", 999999999.9999, true, true},
        {"beyond the quantity bound", 1000000000, true, false},
        {"1e17, which overflowed the month totals' cents", 1e17, false, false},
        {"1e308", 1e308, false, false},
        {"infinity", -inf, false, false},
        {"not a number", std::nan(""), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lg::AmountInBound(c.value), c.amountOk);
        EXPECT_EQ(lg::QuantityInBound(c.value), c.quantityOk);
        const lg::Check a = lg::CheckAmountBound(QStringLiteral("借方金额"), c.value);
        EXPECT_EQ(a.ok, c.amountOk);
        if (!a.ok) {
            EXPECT_TRUE(a.message.startsWith(QStringLiteral("【借方金额】的数值 "))) << a.message.toStdString();
            EXPECT_TRUE(a.message.endsWith(QStringLiteral("金额的绝对值不能超过 99,999,999,999.99！")))
                << a.message.toStdString();
        }
        const lg::Check q = lg::CheckQuantityBound(QStringLiteral("借方数量"), c.value);
        EXPECT_EQ(q.ok, c.quantityOk);
        if (!q.ok) {
            EXPECT_TRUE(q.message.endsWith(QStringLiteral("数量的绝对值不能超过 999,999,999.9999！")))
                << q.message.toStdString();
        }
    }
    EXPECT_EQ(lg::CheckAmountBound(QStringLiteral("贷方金额"), 1e17).message,
              QStringLiteral("【贷方金额】的数值 1e+17 超出范围，金额的绝对值不能超过 99,999,999,999.99！"));
}

TEST(Bounds, TheBoundsLeaveRoomForAYearOfLinesInTheTotalsIntegers) {
    // Cents and ten-thousandths are kept as 64-bit integers: at least 900,000 lines at the bound
    // fit in one total.
    const double most = double(std::numeric_limits<qint64>::max());
    EXPECT_GE(most / (lg::kMaxAmount * 100), 900000);
    EXPECT_GE(most / (lg::kMaxQuantity * 10000), 900000);
    // The quantity bound is the amount bound 100 times smaller: the same integer at the bound.
    EXPECT_NEAR(lg::kMaxAmount * 100, lg::kMaxQuantity * 10000, 0.5);
}

TEST(Bounds, YearsOutsideTheProgramsRangeAndYearArithmeticIn64Bits) {
    const struct {
        qint64 year;
        bool ok;
    } years[] = {{999, false},   {1000, true},           {2024, true}, {9999, true},
                 {10000, false}, {10000000000LL, false}, {0, false}};
    for (const auto& c : years) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(lg::YearInRange(c.year), c.ok);
    }
    // A year of 1e10 overflowed 32-bit months; the comparison and the count are right or held.
    EXPECT_EQ(lg::CompareYM(10000000000LL, 1, 2024, 1, false), -1);
    EXPECT_EQ(lg::CompareYM(2024, 1, 10000000000LL, 1, false), 1);
    EXPECT_EQ(lg::CompareYM(2024, 1, 10000000000LL, 1, true), std::numeric_limits<int>::max());
    EXPECT_EQ(lg::CompareYM(std::numeric_limits<int>::max(), 12, std::numeric_limits<int>::min(), 1, true),
              std::numeric_limits<int>::min());
    EXPECT_EQ(lg::CompareYM(2023, 11, 2024, 2, true), 3);
}

}  // namespace
