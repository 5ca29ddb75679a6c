#pragma once
// The hand-computed books of LedgerBooks as an account set of the registry ("测试账套", started
// January 2024, booking month April 2024), for the ledger windows. AddSubjectBooks adds, in May
// 2024, the accounts whose attributes change what the windows show, with their subjects:
//
//   1004 银行日记账 (journal, attribute 2)  holder 11 工行基本户: +500 from 甲公司 (支票 No.8),
//                                           -300 to 乙公司 (电汇 D-1), -8080
//   1005 外币存款 (attribute 1)             holder 12 美元户 (foreign): opening 6900 / 1000 USD,
//                                           +690.86 = 100.125 USD at 6.9
//   1405 库存商品 (attribute 4)             goods 21 甲商品 (件): opening 600 / 20, +300 = 10 at 30
//   1601 固定资产 (attribute 14)            asset 31 车床 (台): +8000 = 2 at 4000
//   6602 管理费用 (attribute 6)             department 41 行政部 +80; a line without a subject +20
//                                           and one of subject 99, which fzkmGL lacks, +5
//   holder 13: a name of 64 GBK bytes, never used
#include <QString>
#include <QVariantList>

#include "tests/ledgers/books/LedgerBooks.h"

namespace lgtest {

class LedgerSets : public LedgerBooks {
public:
    static constexpr const char* kSetName = "测试账套";
    enum { kBank = 11, kUsd = 12, kLongHolder = 13, kGoods = 21, kLathe = 31, kAdmin = 41, kMissing = 99 };

    LedgerSets() {
        EXPECT_TRUE(lg::ExecSqlArgs(
            "lgSys.mdb",
            "insert into ztGL(id, xh, mc, dbname, dwmc, beginYear, beginMonth, jzYear, jzMonth, kjgs, IsSelect, Pause)"
            " values(1, '01', ?, ?, '测试单位', 2024, 1, 2024, 4, '4222', 0, 0)",
            {QString::fromUtf8(kSetName), QString::fromLatin1(kDb)}));
    }

    static QString LongHolderName() {
        return QStringLiteral("中国工商银行股份有限公司北京市海淀区中关村支行营业部基本存款账户");
    }

    void AddSubjectBooks() {
        const struct {
            const char* dm;
            const char* mc;
            int sx;
        } accounts[] = {{"1004", "银行日记账", 2},
                        {"1005", "外币存款", 1},
                        {"1405", "库存商品", 4},
                        {"1601", "固定资产", 14},
                        {"6602", "管理费用", 6}};
        for (const auto& a : accounts)
            Exec("insert into kjkmGL(dm, mc, fx, sx, jc, mj) values(?, ?, 0, ?, 1, 1)",
                 {a.dm, QString::fromUtf8(a.mc), a.sx});
        const struct {
            int id, bh;
            const char* mc;
            const char* py;
            int sx;
            const char* dwmc;
        } subjects[] = {{kBank, 1, "工行基本户", "ghjbh", 0, ""},
                        {kUsd, 2, "美元户", "myh", 1, ""},
                        {kGoods, 3, "甲商品", "jsp", 0, "件"},
                        {kLathe, 13, "车床", "cc", 0, "台"},
                        {kAdmin, 6, "行政部", "xzb", 0, ""}};
        for (const auto& s : subjects)
            Exec("insert into fzkmGL(id, bh, mc, py, sx, dwmc) values(?, ?, ?, ?, ?, ?)",
                 {s.id, s.bh, QString::fromUtf8(s.mc), s.py, s.sx, QString::fromUtf8(s.dwmc)});
        Exec("insert into fzkmGL(id, bh, mc, py) values(?, 1, ?, 'zz')", {kLongHolder, LongHolderName()});
        Opening("1005", kUsd, 6900, 1000);
        Opening("1405", kGoods, 600, 20);
        // month, voucher, account, subject, debit, credit, quantity, price, counterparty, bill
        Line(5, 1, 1, "1004", kBank, 500, 0, 0, 0, kJia, "支票", "No.8");
        Line(5, 1, 2, "2202", kJia, 0, 500);
        Line(5, 2, 1, "1005", kUsd, 690.86, 0, 100.125, 6.9);
        Line(5, 2, 2, "6001", 0, 0, 690.86);
        Line(5, 3, 1, "1405", kGoods, 300, 0, 10, 30);
        Line(5, 3, 2, "1004", kBank, 0, 300, 0, 0, kYi, "电汇", "D-1");
        Line(5, 4, 1, "1601", kLathe, 8000, 0, 2, 4000);
        Line(5, 4, 2, "6602", kAdmin, 80, 0);
        Line(5, 4, 3, "1004", kBank, 0, 8080);
        Line(5, 5, 1, "6602", 0, 20, 0);
        Line(5, 5, 2, "6602", kMissing, 5, 0);
        Line(5, 5, 3, "1003", 0, 0, 25);
    }

    // A voucher line of 2024 on the 9th with its quantity (or foreign amount) and price on the
    // side of its amount, its counterparty and bill.
    static void Line(int month, int pzh, int xh, const char* kjdm, int fzdm1, double jf, double df, double sl = 0,
                     double dj = 0, int fzdm2 = 0, const char* bill = "", const char* billNo = "") {
        const bool debit = jf != 0;
        Exec(
            "insert into pzGL(year, month, day, pzh, XhInPzh, zy, kjdm, kjsx, fzdm1, jfje, dfje, jfsl, jfdj, dfsl, "
            "dfdj, fzdm2, qtxx1, qtxx2, fjs)"
            " values(2024, ?, 9, ?, ?, ?, ?, (select sx from kjkmGL where dm = ?), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2)",
            {month, pzh, xh, QStringLiteral("摘要%1-%2").arg(month).arg(pzh), kjdm, kjdm, fzdm1, jf, df,
             debit ? sl : 0.0, debit ? dj : 0.0, debit ? 0.0 : sl, debit ? 0.0 : dj, fzdm2, QString::fromUtf8(bill),
             QString::fromUtf8(billNo)});
    }

private:
    // An opening balance of January 2024 with its quantity.
    static void Opening(const char* kjdm, int fzdm1, double je, double sl) {
        Exec(
            "insert into yeGL(year, month, kjdm, fzdm1, kjsx, ncJE, ncSL, jfjeLJ, dfjeLJ, JE, SL)"
            " values(2024, 1, ?, ?, (select sx from kjkmGL where dm = ?), ?, ?, 0, 0, ?, ?)",
            {kjdm, fzdm1, kjdm, je, sl, je, sl});
    }
};

}  // namespace lgtest
