#pragma once
// The set of the universal summary's tests: a quarter of vouchers over several days, accounts
// (a level-2 one among them), auxiliary subjects and quantities, amounts at and around the
// default interval bounds, and lines of another month and another year that never count.
#include <QString>

#include "tests/ledgers/VoucherSet.h"

namespace lgtest {

class SummaryBook : public VoucherSet {
protected:
    void SetUp() override {
        VoucherSet::SetUp();
        Put(1, 3, 1, "购货", "1405", 6000, 0, kGoods, 10, 0);
        Put(1, 3, 1, "购货", "1001", 0, 6000);
        Put(1, 3, 2, "办公", "660201", 5000, 0, kEast);
        Put(1, 3, 2, "办公", "1001", 0, 5000);
        Put(1, 20, 3, "销售", "1122", 50000, 0, kEast);
        Put(1, 20, 3, "销售", "6001", 0, 50000);
        Put(2, 8, 1, "办公", "660201", 49999.99, 0, kWest);
        Put(2, 8, 1, "办公", "1002", 0, 49999.99);
        Put(2, 8, 2, "", "1001", 50000.01, 0);
        Put(2, 8, 2, "", "6001", 0, 50000.01);
        Put(3, 1, 1, "售货", "1001", 2400, 0);
        Put(3, 1, 1, "售货", "1405", 0, 2400, kGoods, 0, 4);
        Put(3, 1, 2, "付款", "1001", 4999.99, 0);
        Put(3, 1, 2, "付款", "1002", 0, 4999.99);
        // Outside the first quarter of 2024.
        Put(4, 2, 1, "四月", "1001", 7, 0);
        Put(4, 2, 1, "四月", "6001", 0, 7);
        Exec(
            "insert into pzGL(year, month, day, pzh, XhInPzh, zy, kjdm, jfje) values(2023, 2, 1, 1, 1, 'x', '1001', 9)",
            {});
    }

    // One line of 2024; the price is the amount over the quantity.
    void Put(int month, int day, int pzh, const char* zy, const char* kjdm, double jf, double df, int fzdm1 = 0,
             double jfsl = 0, double dfsl = 0) {
        Exec(
            "insert into pzGL(year, month, day, pzh, XhInPzh, zy, kjdm, fzdm1, jfje, dfje, jfsl, jfdj, dfsl, dfdj) "
            "values(2024, ?, ?, ?, (select count(*) + 1 from pzGL where year = 2024 and month = ? and pzh = ?), ?, ?, "
            "?, ?, ?, ?, ?, ?, ?)",
            {month, day, pzh, month, pzh, QString::fromUtf8(zy), kjdm, fzdm1, jf, df, jfsl, jfsl ? jf / jfsl : 0.0,
             dfsl, dfsl ? df / dfsl : 0.0});
    }
};

}  // namespace lgtest
