#pragma once
// A registered account set "多栏账套" (lg1.mdb, code structure "4222") with a debit-side parent
// whose children lie on both sides, computed by hand. It starts in January 2024, or in April
// (then the months below move by three and the balances carry the year's totals before April).
//
//   1122 应收账款 (debit)
//     112201 甲公司 (debit)   opening 500       v1-1 debit 1000     v2-1 credit 300
//     112202 乙公司 (credit)  opening 200 credit v1-2 credit 150
//     112203 丙集团 (debit, not a leaf)
//       11220301 丙一 (debit)  opening 300       v1-3 debit 40
//       11220302 丙二 (credit) opening 100 credit v1-3 debit 60 (one voucher, one summary)
//   1001 库存现金, 6001 主营业务收入: the other sides
//
// The parent's opening balance is 500 - 200 + 300 - 100 = 500 (debit); after the first month
// 1450, after the second 1150. From April, the totals before it: 甲 800 debit and 400 credit,
// 乙 50 and 100.
#include <QString>

#include "tests/core/TempInstall.h"
#include "tests/ledgers/books/LedgerBooks.h"

namespace lgtest {

class MultiColumnBooks {
public:
    static constexpr const char* kDb = LedgerBooks::kDb;
    static constexpr const char* kZtName = "多栏账套";

    explicit MultiColumnBooks(int startMonth = 1) : m_first(startMonth) {
        EXPECT_TRUE(m_inst.NewAccountSet(kDb));
        LedgerBooks::Register(QString::fromUtf8(kZtName), startMonth, startMonth + 1, "4222");
        const struct {
            const char* dm;
            const char* mc;
            int fx, jc, mj;
        } accounts[] = {{"1001", "库存现金", 0, 1, 1}, {"1122", "应收账款", 0, 1, 0},    {"112201", "甲公司", 0, 2, 1},
                        {"112202", "乙公司", 1, 2, 1}, {"112203", "丙集团", 0, 2, 0},    {"11220301", "丙一", 0, 3, 1},
                        {"11220302", "丙二", 1, 3, 1}, {"6001", "主营业务收入", 1, 1, 1}};
        for (const auto& a : accounts)
            LedgerBooks::Exec("insert into kjkmGL(dm, mc, fx, sx, jc, mj) values(?, ?, ?, 0, ?, ?)",
                              {a.dm, QString::fromUtf8(a.mc), a.fx, a.jc, a.mj});
        const bool later = startMonth > 1;
        LedgerBooks::Opening("112201", 0, 500, 0, startMonth, later ? 800 : 0, later ? 400 : 0);
        LedgerBooks::Opening("112202", 0, 200, 0, startMonth, later ? 50 : 0, later ? 100 : 0);
        LedgerBooks::Opening("11220301", 0, 300, 0, startMonth);
        LedgerBooks::Opening("11220302", 0, 100, 0, startMonth);
        LedgerBooks::Voucher(startMonth, 1, {{"112201", 0, 1000, 0}, {"6001", 0, 0, 1000}});
        LedgerBooks::Voucher(startMonth, 2, {{"1001", 0, 150, 0}, {"112202", 0, 0, 150}});
        LedgerBooks::Voucher(startMonth, 3, {{"11220301", 0, 40, 0}, {"11220302", 0, 60, 0}, {"1001", 0, 0, 100}});
        LedgerBooks::Voucher(startMonth + 1, 1, {{"1001", 0, 300, 0}, {"112201", 0, 0, 300}});
    }

    int FirstMonth() const { return m_first; }

private:
    TempInstall m_inst;
    int m_first;
};

}  // namespace lgtest
