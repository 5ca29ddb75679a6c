#pragma once
// An installation with one registered account set for the voucher outputs: a small chart with a
// quantity account, a journal account and a unit account, a few auxiliary subjects (one kept in a
// foreign currency) and voucher lines written as the test needs them.
#include <gtest/gtest.h>

#include <QString>
#include <QVariantList>

#include "core/MyDBUtils.h"
#include "tests/core/TempInstall.h"
#include "tests/support/QStringPrint.h"

namespace lgtest {

class VoucherSet : public ::testing::Test {
protected:
    static constexpr const char* kDb = "lg1.mdb";
    enum Subject { kGoods = 1, kUsdBank = 2, kEast = 3, kWest = 4, kUnused = 5 };

    void SetUp() override {
        ASSERT_TRUE(inst.NewAccountSet(kDb));
        Exec(
            "insert into ztGL (id, xh, mc, dbname, beginYear, beginMonth, jzYear, jzMonth, dwmc, kjgs, eMail, "
            "bbMode, IsSelect, Pause) values (1, '01', '甲公司账套', 'lg1.mdb', 2024, 1, 2024, 3, '甲公司', '4222', "
            "'ZD=小企业会计准则', 86, 0, 0)",
            {}, "lgSys.mdb");
        const struct {
            const char* dm;
            const char* mc;
            int lb, fx, sx, jc, mj;
        } accounts[] = {{"1001", "库存现金", 0, 0, 0, 1, 1},     {"1002", "银行存款", 0, 0, 2, 1, 1},
                        {"1122", "应收账款", 0, 0, 7, 1, 1},     {"1405", "库存商品", 0, 0, 4, 1, 1},
                        {"6001", "主营业务收入", 3, 1, 0, 1, 1}, {"6602", "管理费用", 5, 0, 0, 1, 0},
                        {"660201", "办公费", 5, 0, 6, 2, 1}};
        for (const auto& a : accounts)
            Exec("insert into kjkmGL(dm, mc, lb, fx, sx, jc, mj, py) values(?, ?, ?, ?, ?, ?, ?, 'x')",
                 {a.dm, QString::fromUtf8(a.mc), a.lb, a.fx, a.sx, a.jc, a.mj});
        const struct {
            int id, bh, sx;
            const char* mc;
        } subjects[] = {{kGoods, 3, 0, "甲商品"},
                        {kUsdBank, 1, 1, "美元户"},
                        {kEast, 7, 0, "东方公司"},
                        {kWest, 7, 0, "西方公司"},
                        {kUnused, 7, 0, "未用公司"}};
        for (const auto& s : subjects)
            Exec("insert into fzkmGL(id, bh, sx, mc, py) values(?, ?, ?, ?, 'x')",
                 {s.id, s.bh, s.sx, QString::fromUtf8(s.mc)});
    }

    static void Exec(const QString& sql, const QVariantList& binds, const QString& db = QString::fromUtf8(kDb)) {
        EXPECT_TRUE(lg::ExecSqlArgs(db, sql, binds)) << sql.toStdString();
    }

    struct Line {
        int month, pzh;
        const char* zy;
        const char* kjdm;
        double jf, df;
        int fzdm1 = 0;
        double jfsl = 0, jfdj = 0, dfsl = 0, dfdj = 0;
        int fzdm2 = 0;
        const char* qtxx1 = "";
        const char* qtxx2 = "";
        int isAuto = 0;
    };
    // Lines of 2024 dated the 5th, numbered within their voucher in the order given; the
    // attribute and currency flag as the chart and subjects hold them now.
    void Lines(std::initializer_list<Line> lines) {
        for (const Line& l : lines)
            Exec(
                "insert into pzGL(year, month, day, pzh, XhInPzh, fjs, zy, kjdm, kjsx, fzdm1, fzsx, fzdm2, qtxx1, "
                "qtxx2, jfje, dfje, jfsl, jfdj, dfsl, dfdj, zdRen, shRen, IsAuto) values(2024, ?, 5, ?, "
                "(select count(*) + 1 from pzGL where year = 2024 and month = ? and pzh = ?), 2, ?, ?, "
                "(select sx from kjkmGL where dm = ?), ?, coalesce((select sx from fzkmGL where id = ?), 0), ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, '王制', '李审', ?)",
                {l.month, l.pzh, l.month, l.pzh, QString::fromUtf8(l.zy), l.kjdm, l.kjdm, l.fzdm1, l.fzdm1, l.fzdm2,
                 QString::fromUtf8(l.qtxx1), QString::fromUtf8(l.qtxx2), l.jf, l.df, l.jfsl, l.jfdj, l.dfsl, l.dfdj,
                 l.isAuto});
    }

    TempInstall inst;
};

}  // namespace lgtest
