#pragma once
// A small account set whose books are computed by hand, for the readers of the book queries:
// the set starts in January 2024; March has no vouchers.
//
//   1001 库存现金 (debit)   opening 1000; Jan +200 (v1), -50 (v2); Feb +30 (v1), -10 (v2); Apr -100
//                            month ends: Jan 1150, Feb 1170, Mar none, Apr 1070
//   1002 银行存款 (debit)   100201 工行 opening 500, Jan +50 (v2); 100202 建行 Feb -30 (v1)
//   1003 (debit)            a level-1 account after 1002, opening 7 (never in 1002's books)
//   2202 应付账款 (credit)  甲公司 opening 300, Jan +200 (v1, credit); 乙公司 Feb +10 debit (v2)
//   6001 主营业务收入 (credit) Apr 100 debit (v1, against 1001)
//   1221 其他应收款 (debit) and 2241 其他应付款 (credit), no opening balance: Jan 80 lent (v3),
//                            Feb 80 back (v3); both balances are 0 after February
#include <gtest/gtest.h>

#include <QString>
#include <QVariantList>
#include <initializer_list>

#include "core/MyDBUtils.h"
#include "tests/core/TempInstall.h"

namespace lgtest {

class LedgerBooks {
public:
    static constexpr const char* kDb = "lg1.mdb";
    enum { kJia = 1, kYi = 2 };

    LedgerBooks() {
        EXPECT_TRUE(m_inst.NewAccountSet(kDb));
        const struct {
            const char* dm;
            const char* mc;
            int fx, sx, jc, mj;
        } accounts[] = {{"1001", "库存现金", 0, 0, 1, 1},     {"1002", "银行存款", 0, 0, 1, 0},
                        {"100201", "工行", 0, 0, 2, 1},       {"100202", "建行", 0, 0, 2, 1},
                        {"1003", "其他货币资金", 0, 0, 1, 1}, {"2202", "应付账款", 1, 7, 1, 1},
                        {"6001", "主营业务收入", 1, 0, 1, 1}, {"1221", "其他应收款", 0, 0, 1, 1},
                        {"2241", "其他应付款", 1, 0, 1, 1}};
        for (const auto& a : accounts)
            Exec("insert into kjkmGL(dm, mc, fx, sx, jc, mj) values(?, ?, ?, ?, ?, ?)",
                 {a.dm, QString::fromUtf8(a.mc), a.fx, a.sx, a.jc, a.mj});
        Exec("insert into fzkmGL(id, bh, mc, py) values(?, 7, ?, 'jgs')", {kJia, QStringLiteral("甲公司")});
        Exec("insert into fzkmGL(id, bh, mc, py) values(?, 7, ?, 'ygs')", {kYi, QStringLiteral("乙公司")});
        Balance("1001", 0, 1000);
        Balance("100201", 0, 500);
        Balance("1003", 0, 7);
        Balance("2202", kJia, 300);
        Voucher(1, 1, {{"1001", 0, 200, 0}, {"2202", kJia, 0, 200}});
        Voucher(1, 2, {{"100201", 0, 50, 0}, {"1001", 0, 0, 50}});
        Voucher(2, 1, {{"1001", 0, 30, 0}, {"100202", 0, 0, 30}});
        Voucher(2, 2, {{"2202", kYi, 10, 0}, {"1001", 0, 0, 10}});
        Voucher(4, 1, {{"6001", 0, 100, 0}, {"1001", 0, 0, 100}});
        Voucher(1, 3, {{"1221", 0, 80, 0}, {"2241", 0, 0, 80}});
        Voucher(2, 3, {{"2241", 0, 80, 0}, {"1221", 0, 0, 80}});
    }

    static void Exec(const QString& sql, const QVariantList& binds) {
        EXPECT_TRUE(lg::ExecSqlArgs(kDb, sql, binds)) << sql.toStdString();
    }

    // Registers the set file as the account set `name` of 2024 in lgSys.mdb (id 1), so that the
    // windows list it: started in beginMonth, booked to jzMonth, on the code structure kjgs.
    static void Register(const QString& name, int beginMonth, int jzMonth, const QString& kjgs) {
        EXPECT_TRUE(lg::ExecSqlArgs(
            "lgSys.mdb",
            "insert into ztGL(id, xh, mc, dbname, beginYear, beginMonth, jzYear, jzMonth,"
            " kjgs, dwmc, IsSelect, Pause) values(1, '01', ?, ?, 2024, ?, 2024, ?, ?, ?, 0, 0)",
            {name, QString::fromUtf8(kDb), beginMonth, jzMonth, kjgs, QStringLiteral("某某商贸有限公司")}));
    }

    struct Line {
        const char* kjdm;
        int fzdm1;
        double jf, df;
        double sl = 0, dj = 0;  // quantity and unit price, on the side of the amount
    };
    // A voucher of 2024 dated the month's 5th, its lines numbered in order.
    static void Voucher(int month, int pzh, std::initializer_list<Line> lines) {
        int xh = 0;
        for (const Line& l : lines)
            Exec(
                "insert into pzGL(year, month, day, pzh, XhInPzh, zy, kjdm, kjsx, fzdm1, jfje, dfje, fjs,"
                " jfsl, jfdj, dfsl, dfdj)"
                " values(2024, ?, 5, ?, ?, ?, ?, (select sx from kjkmGL where dm = ?), ?, ?, ?, 1, ?, ?, ?, ?)",
                {month, pzh, ++xh, QStringLiteral("摘要%1-%2").arg(month).arg(pzh), l.kjdm, l.kjdm, l.fzdm1, l.jf, l.df,
                 l.jf != 0 ? l.sl : 0.0, l.jf != 0 ? l.dj : 0.0, l.df != 0 ? l.sl : 0.0, l.df != 0 ? l.dj : 0.0});
    }

    // An opening balance of 2024 on the account's own side: the balance at the start of `month`
    // (the set's start month) with its quantity, and the year's debit and credit totals before it.
    static void Opening(const char* kjdm, int fzdm1, double je, double sl = 0, int month = 1, double jfLJ = 0,
                        double dfLJ = 0) {
        Exec(
            "insert into yeGL(year, month, kjdm, fzdm1, kjsx, ncJE, ncSL, jfjeLJ, dfjeLJ, JE, SL)"
            " values(2024, ?, ?, ?, (select sx from kjkmGL where dm = ?),"
            " ? - (case when (select fx from kjkmGL where dm = ?) = 0 then 1 else -1 end) * (? - ?), ?, ?, ?, ?, ?)",
            {month, kjdm, fzdm1, kjdm, je, kjdm, jfLJ, dfLJ, sl, jfLJ, dfLJ, je, sl});
    }

private:
    // An opening balance of January 2024, on the account's own side.
    static void Balance(const char* kjdm, int fzdm1, double je) { Opening(kjdm, fzdm1, je); }

    TempInstall m_inst;
};

}  // namespace lgtest
