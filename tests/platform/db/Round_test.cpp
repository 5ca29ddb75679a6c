#include <gtest/gtest.h>

#include "platform/db/Round.h"

namespace {

TEST(RoundHalfEven, DecidesHalvesOnTheShortestDecimalForm) {
    struct Case {
        const char* name;
        double value;
        int places;
        double expected;
    } cases[] = {
        {"odd before half rounds up", 1.015, 2, 1.02},
        {"even before half stays", 1.025, 2, 1.02},
        {"binary below half still a half", 2.675, 2, 2.68},
        {"even below", 0.125, 2, 0.12},
        {"whole half to even", 2.5, 0, 2},
        {"whole half to odd neighbour", 3.5, 0, 4},
        {"half of nothing", 0.5, 0, 0},
        {"more than half", 1.0151, 2, 1.02},
        {"less than half", 1.0149, 2, 1.01},
        {"negative mirrors", -1.015, 2, -1.02},
        {"negative even", -2.5, 0, -2},
        {"carry through nines", 9.995, 2, 10.0},
        {"already short", 12.3, 2, 12.3},
        {"four places", 0.00005, 4, 0.0},
        {"four places odd", 0.00015, 4, 0.0002},
        {"tens", 125.0, -1, 120.0},
        {"far below the place", 0.000001, 2, 0.0},
        {"large amount", 123456789.125, 2, 123456789.12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plat::RoundHalfEven(c.value, c.places), c.expected);
    }
}

}  // namespace
