#pragma once
// A small account set with hand-computed figures for the formula functions: opening balances in
// November 2023 (its start month), vouchers in 2023 and 2024, next year's opening rows, customers
// and a stocked item with quantities. Made as new sets are made (a copy of the empty account-set
// database), filled with its rows, with the formula context pointed at it.
//
// Figures at the end of April 2024 (balances on each account's normal side):
//   1001 库存现金        year start 1300, Jan +50, Mar +20                      -> 1370
//   1002 银行存款        year start 8000 (100201 5000, 100202 3000)
//        100201 工行     Feb +300, Mar -20                                      -> 5280
//        100202 建行     Jan -50, Apr +400                                      -> 3350
//        month ends of 1002: Jan 7950, Feb 8250, Mar 8230, Apr 8630
//   1122 应收账款        甲公司 1300 + Mar 1000 -> 2300; 乙公司 -200, Feb -300 -> -500;
//                        甲乙商行 Apr +250 -> 250; in all 2050
//   1405 库存商品        A材料 Feb +1000 (10), Mar -400 (4)                      -> 600 (6)
//   2202 应付账款        甲公司 Feb 1000
//   6001 主营业务收入    2023: Nov 100, Dec 500; 2024: Mar 1000, Apr 650
//   6401 主营业务成本    Mar 400
//   丙公司 is used only in December 2023, by a voucher that debits and credits it 100 under 1122.
// 2023: 1001 year start 1000, January to October debit 500, credit 300, opening (Nov) 1200.
#include <gtest/gtest.h>

#include <QString>
#include <QVariantList>

#include "core/MyDBUtils.h"
#include "period/formula/MyFmlContext.h"
#include "period/formula/MyFuns_Fz.h"
#include "period/formula/MyFuns_Fz1.h"
#include "period/formula/MyFuns_Kj.h"
#include "period/formula/MyFuns_Lg.h"
#include "tests/core/TempInstall.h"

namespace lgtest {

class FmlBooks {
public:
    static constexpr const char* kDb = "lg1.mdb";
    enum { kJia = 1, kYi = 2, kJiaYi = 3, kItemA = 4, kBing = 5 };

    FmlBooks() {
        EXPECT_TRUE(m_inst.NewAccountSet(kDb));
        struct Account {
            const char* dm;
            const char* mc;
            int fx, sx, jc, mj;
        };
        const Account accounts[] = {{"1001", "库存现金", 0, 0, 1, 1},     {"1002", "银行存款", 0, 0, 1, 0},
                                    {"100201", "工行", 0, 0, 2, 1},       {"100202", "建行", 0, 0, 2, 1},
                                    {"1122", "应收账款", 0, 7, 1, 1},     {"1405", "库存商品", 0, 4, 1, 1},
                                    {"2202", "应付账款", 1, 7, 1, 1},     {"4001", "实收资本", 1, 0, 1, 1},
                                    {"6001", "主营业务收入", 1, 0, 1, 1}, {"6401", "主营业务成本", 0, 0, 1, 1}};
        for (const Account& a : accounts)
            Exec("insert into kjkmGL(dm, mc, fx, sx, jc, mj) values(?, ?, ?, ?, ?, ?)",
                 {a.dm, QString::fromUtf8(a.mc), a.fx, a.sx, a.jc, a.mj});
        const struct {
            int id, bh;
            const char* mc;
            const char* py;
        } subjects[] = {{kJia, 7, "甲公司", "jgs"},
                        {kYi, 7, "乙公司", "ygs"},
                        {kJiaYi, 7, "甲乙商行", "jysh"},
                        {kItemA, 3, "A材料", "acl"},
                        {kBing, 7, "丙公司", "bgs"}};
        for (const auto& s : subjects)
            Exec("insert into fzkmGL(id, bh, mc, py, bz, dwmc) values(?, ?, ?, ?, ?, ?)",
                 {s.id, s.bh, QString::fromUtf8(s.mc), s.py, QStringLiteral("备注") + s.py, s.bh == 3 ? "吨" : ""});
        // Opening balances of the start month, and the next year's opening rows.
        Balance(2023, 11, "1001", 0, 1000, 500, 300, 1200);
        Balance(2023, 11, "100201", 0, 5000, 0, 0, 5000);
        Balance(2023, 11, "100202", 0, 3000, 0, 0, 3000);
        Balance(2023, 11, "1122", kJia, 800, 0, 0, 800);
        Balance(2023, 11, "1122", kYi, -200, 0, 0, -200);
        Balance(2023, 11, "4001", 0, 9800, 0, 0, 9800);
        Balance(2024, 1, "1001", 0, 1300, 0, 0, 1300);
        Balance(2024, 1, "100201", 0, 5000, 0, 0, 5000);
        Balance(2024, 1, "100202", 0, 3000, 0, 0, 3000);
        Balance(2024, 1, "1122", kJia, 1300, 0, 0, 1300);
        Balance(2024, 1, "1122", kYi, -200, 0, 0, -200);
        Balance(2024, 1, "4001", 0, 9800, 0, 0, 9800);
        Voucher(2023, 11, 1, {{"1001", 0, 100, 0}, {"6001", 0, 0, 100}});
        Voucher(2023, 12, 1, {{"1122", kJia, 500, 0}, {"6001", 0, 0, 500}});
        Voucher(2023, 12, 2, {{"1122", kBing, 100, 0}, {"1122", kBing, 0, 100}});
        Voucher(2024, 1, 1, {{"1001", 0, 50, 0}, {"100202", 0, 0, 50}});
        Voucher(2024, 2, 1, {{"100201", 0, 300, 0}, {"1122", kYi, 0, 300}});
        Voucher(2024, 2, 2, {{"1405", kItemA, 1000, 0, 10}, {"2202", kJia, 0, 1000}});
        Voucher(2024, 3, 1, {{"1122", kJia, 1000, 0}, {"6001", 0, 0, 1000}});
        Voucher(2024, 3, 2, {{"1001", 0, 20, 0}, {"100201", 0, 0, 20}});
        Voucher(2024, 3, 3, {{"6401", 0, 400, 0}, {"1405", kItemA, 0, 400, 0, 4}});
        Voucher(2024, 4, 1, {{"100202", 0, 400, 0}, {"6001", 0, 0, 400}});
        Voucher(2024, 4, 2, {{"1122", kJiaYi, 250, 0}, {"6001", 0, 0, 250}});
    }
    ~FmlBooks() { CloseAll(); }

    static void CloseAll() {
        lg::CloseLgCache();
        lg::CloseKjListCache();
        lg::Close1FzCache();
        lg::CloseFzListCache();
        lg::CloseFz2ListCache();
    }

    // The report period (and the set's start month) in the formula context, the caches opened.
    void Period(int year, int month, int month1, int month2, int beginYear = 2023, int beginMonth = 11) const {
        lg::FmlDbName = lg::Fz1DbName = kDb;
        lg::FmlYear = lg::Fz1Year = year;
        lg::FmlMonth = lg::Fz1Month = month;
        lg::FmlMonth1 = lg::Fz1Month1 = month1;
        lg::FmlMonth2 = lg::Fz1Month2 = month2;
        lg::FmlBeginYear = lg::Fz1BeginYear = beginYear;
        lg::FmlBeginMonth = lg::Fz1BeginMonth = beginMonth;
        lg::FmlDwmc = "某某公司";
        CloseAll();
        lg::KjDbName = lg::FzDbName = lg::Fz2DbName = kDb;
        lg::KjYear = lg::FzYear = lg::Fz2Year = year;
        lg::KjMonth = lg::FzMonth = lg::Fz2Month = month;
        lg::KjMonth1 = lg::FzMonth1 = lg::Fz2Month1 = month1;
        lg::KjMonth2 = lg::FzMonth2 = lg::Fz2Month2 = month2;
        lg::KjBeginYear = lg::FzBeginYear = lg::Fz2BeginYear = beginYear;
        lg::KjBeginMonth = lg::FzBeginMonth = lg::Fz2BeginMonth = beginMonth;
        lg::KjBalanceData = &lg::LgBalanceData;
        lg::KjVoucherSums = &lg::LgVoucherSums;
        const plat::Result lgOpen = lg::OpenLgCache();
        EXPECT_TRUE(lgOpen.ok) << lgOpen.error.toStdString();
        const plat::Result fzOpen = lg::Open1FzCache();
        EXPECT_TRUE(fzOpen.ok) << fzOpen.error.toStdString();
    }

    static void Exec(const QString& sql, const QVariantList& binds) {
        EXPECT_TRUE(lg::ExecSqlArgs(kDb, sql, binds)) << sql.toStdString();
    }

private:
    struct Line {
        const char* kjdm;
        int fzdm1;
        double jf, df;
        double jfsl = 0, dfsl = 0;
    };
    static void Balance(int year, int month, const char* kjdm, int fzdm1, double nc, double jfLJ, double dfLJ,
                        double je) {
        Exec(
            "insert into yeGL(year, month, kjdm, fzdm1, kjsx, ncJE, jfjeLJ, dfjeLJ, JE)"
            " values(?, ?, ?, ?, (select sx from kjkmGL where dm = ?), ?, ?, ?, ?)",
            {year, month, kjdm, fzdm1, kjdm, nc, jfLJ, dfLJ, je});
    }
    static void Voucher(int year, int month, int pzh, std::initializer_list<Line> lines) {
        int xh = 0;
        for (const Line& l : lines)
            Exec(
                "insert into pzGL(year, month, day, pzh, XhInPzh, zy, kjdm, kjsx, fzdm1, jfje, dfje, jfsl, dfsl)"
                " values(?, ?, 1, ?, ?, '摘要', ?, (select sx from kjkmGL where dm = ?), ?, ?, ?, ?, ?)",
                {year, month, pzh, ++xh, l.kjdm, l.kjdm, l.fzdm1, l.jf, l.df, l.jfsl, l.dfsl});
    }

    TempInstall m_inst;
};

}  // namespace lgtest
