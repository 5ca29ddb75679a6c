#pragma once
// A registered account set "固定资产账套" (lg1.mdb, from January 2024, booked to March) whose
// fixed assets are computed by hand. Two assets share the name 电脑.
//
//   160101 机器设备 (cost, 14)   电脑 #1: 2 units 10000; Mar v1 one unit out, credit 5000
//                                电脑 #2: 1 unit 5000;   Feb v1 one unit in, debit 5000
//   160102 办公设备 (cost, 14)   打印机 #3: 1 unit 3000
//   1602 累计折旧 (depr., 13)     电脑 #1: 2000; Jan v1 credit 200; Mar v1 debit 1100
//                                打印机 #3: 2900; Jan v1 credit 100 (fully depreciated)
//
// At the end of March: 电脑 #1 1 unit, 5000 - 1100 = 3900; 电脑 #2 2 units, 10000 - 0 = 10000;
// 打印机 #3 1 unit, 3000 - 3000 = 0. Totals 4 units, 18000, 4100, 13900.
#include <QString>

#include "tests/core/TempInstall.h"
#include "tests/ledgers/books/LedgerBooks.h"

namespace lgtest {

class FixedAssetBooks {
public:
    static constexpr const char* kDb = LedgerBooks::kDb;
    static constexpr const char* kZtName = "固定资产账套";
    enum { kPc1 = 1, kPc2 = 2, kPrinter = 3 };

    // withDepreciation false leaves out the account of attribute 13.
    explicit FixedAssetBooks(bool withDepreciation = true) {
        EXPECT_TRUE(m_inst.NewAccountSet(kDb));
        LedgerBooks::Register(QString::fromUtf8(kZtName), 1, 3, "42");
        const struct {
            const char* dm;
            const char* mc;
            int fx, sx, jc, mj;
        } accounts[] = {{"1002", "银行存款", 0, 0, 1, 1},    {"1601", "固定资产", 0, 0, 1, 0},
                        {"160101", "机器设备", 0, 14, 2, 1}, {"160102", "办公设备", 0, 14, 2, 1},
                        {"1602", "累计折旧", 1, 13, 1, 1},   {"6602", "管理费用", 0, 0, 1, 1}};
        for (const auto& a : accounts) {
            if (!withDepreciation && a.sx == 13) continue;
            LedgerBooks::Exec("insert into kjkmGL(dm, mc, fx, sx, jc, mj) values(?, ?, ?, ?, ?, ?)",
                              {a.dm, QString::fromUtf8(a.mc), a.fx, a.sx, a.jc, a.mj});
        }
        const struct {
            int id;
            const char* mc;
            const char* py;
            const char* no;
        } assets[] = {{kPc1, "电脑", "dn", "A-01"}, {kPc2, "电脑", "dn", "A-02"}, {kPrinter, "打印机", "dyj", "B-01"}};
        for (const auto& a : assets)
            LedgerBooks::Exec(
                "insert into fzkmGL(id, bh, mc, py, dwmc, f_no, f_y1, f_m1, f_y2, f_m2, f_per_per)"
                " values(?, 13, ?, ?, '台', ?, 2024, 1, 2026, 12, 100)",
                {a.id, QString::fromUtf8(a.mc), a.py, a.no});
        LedgerBooks::Opening("160101", kPc1, 10000, 2);
        LedgerBooks::Opening("160101", kPc2, 5000, 1);
        LedgerBooks::Opening("160102", kPrinter, 3000, 1);
        if (withDepreciation) {
            LedgerBooks::Opening("1602", kPc1, 2000);
            LedgerBooks::Opening("1602", kPrinter, 2900);
            LedgerBooks::Voucher(1, 1, {{"6602", 0, 300, 0}, {"1602", kPc1, 0, 200}, {"1602", kPrinter, 0, 100}});
        }
        LedgerBooks::Voucher(2, 1, {{"160101", kPc2, 5000, 0, 1, 5000}, {"1002", 0, 0, 5000}});
        if (withDepreciation)
            LedgerBooks::Voucher(3, 1,
                                 {{"160101", kPc1, 0, 5000, 1, 5000}, {"1602", kPc1, 1100, 0}, {"1002", 0, 3900, 0}});
    }

private:
    TempInstall m_inst;
};

}  // namespace lgtest
