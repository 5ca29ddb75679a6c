// The account picker's filter text, which needs no account set.
#include <gtest/gtest.h>

#include "core/ui/MySelectKm2.h"

namespace {

TEST(SelKmFilter, TextOfTheFilter) {
    EXPECT_EQ(
        lg::SelKmFilterText("yh"),
        "(( dm >= 'yh' and dm <= 'yh做') or ( dm like '%yh%') or ( py >= 'yh' and py <= 'yh做') or ( py like '%yh%') "
        "or ( wb >= 'yh' and wb <= 'yh做') or ( wb like '%yh%') or ( mc >= 'yh' and mc <= 'yh做') or ( mc like "
        "'%yh%'))");
    EXPECT_EQ(lg::SelKmFilterText(""),
              "(( dm >= '' and dm <= '做') or ( py >= '' and py <= '做') or ( wb >= '' and wb <= '做') or ( mc >= '' "
              "and mc <= '做'))");
    EXPECT_TRUE(lg::SelKmFilterText("a'b").contains("( mc like '%a''b%')"));
}

}  // namespace
