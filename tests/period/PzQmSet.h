#pragma once
// An account set for the tests of period end: made as the operator makes one (starting in
// January 2024, structure 4222), with a small chart, two stock items, three fixed assets and the
// run state of period end pointed at it. Vouchers, opening balances and automatic-voucher
// definitions are written by SQL as each test needs them.
//
// The chart: 1001 库存现金, 1405 库存商品 (with quantities), 1601 固定资产 (original value), 1602 累计折旧
// (accumulated depreciation, credit side), 2202 应付账款 (credit), 3001 实收资本 (credit), 3103 本年利润
// (credit), 5001 主营业务收入 (credit, with quantities), 5401 主营业务成本, 5602 管理费用 with the details
// 560201 办公费 and 560202 折旧费.
#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "period/MyPzQm.h"
#include "platform/forms/Seam.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace lgtest {

class QmSet {
public:
    static constexpr const char* kDb = "lg1.mdb";
    static constexpr int kYear = 2024;

    // The booking month of the set, in 2024.
    explicit QmSet(int jzMonth = 1) {
        set.Km("1001", "库存现金", 0, 0, 0, true);
        set.Km("1405", "库存商品", 0, 0, 4);
        set.Km("1601", "固定资产", 0, 0, 14);
        set.Km("1602", "累计折旧", 0, 1, 13);
        set.Km("2202", "应付账款", 1, 1);
        set.Km("3001", "实收资本", 2, 1);
        set.Km("3103", "本年利润", 2, 1);
        set.Km("5001", "主营业务收入", 3, 1, 4);
        set.Km("5401", "主营业务成本", 5, 0);
        set.Km("5602", "管理费用", 5, 0);
        set.Km("560201", "办公费", 5, 0);
        set.Km("560202", "折旧费", 5, 0);
        set.Leaves();
        itemA = set.Fz(3, "甲商品");
        itemB = set.Fz(3, "乙商品");
        SetBookingMonth(kYear, jzMonth);
        lg::OperatorName = QStringLiteral("测试员");
    }
    ~QmSet() {
        lg::CloseFormulaCaches();
        lg::OperatorName.clear();
    }

    void Exec(const QString& sql, const QVariantList& binds = {}) const { set.Exec(sql, binds); }

    void SetBookingMonth(int year, int month) const {
        JcSet::ExecOn("lgSys.mdb", "update ztGL set jzYear = ?, jzMonth = ? where id = 1", {year, month});
    }
    QString BookingMonth() const {
        return JcSet::RowsOn("lgSys.mdb", "select jzYear || '.' || jzMonth from ztGL where id = 1").value(0);
    }

    // A fixed asset of one unit bought before the start: its cost opens the year on 1601, and it
    // is depreciated by perMonth a month onto the expense account.
    qint64 Asset(const QString& mc, double cost, double perMonth, const QString& expense) const {
        const qint64 id = set.Fz(13, mc);
        Exec("update fzkmGL set f_y1 = 2024, f_m1 = 1, f_y2 = 2030, f_m2 = 12, f_per_per = ?, f_kjdm = ? where id = ?",
             {perMonth, expense, id});
        Opening("1601", id, cost, 1);
        return id;
    }

    // An opening row of January 2024 (the start month).
    void Opening(const QString& kjdm, qint64 fzdm1, double je, double sl = 0) const {
        Exec(
            "insert into yeGL (year, month, kjdm, kjsx, fzdm1, JE, SL, ncJE, ncSL)"
            " values (2024, 1, ?, (select sx from kjkmGL where dm = ?), ?, ?, ?, ?, ?)",
            {kjdm, kjdm, fzdm1, je, sl, je, sl});
    }

    struct Line {
        QString kjdm;
        qint64 fzdm1 = 0;
        double jf = 0, df = 0;
        double jfsl = 0, dfsl = 0;
    };
    // A manual voucher of 2024.
    void Voucher(int month, int pzh, const QList<Line>& lines, int day = 5) const {
        int xh = 0;
        for (const Line& l : lines)
            Exec(
                "insert into pzGL (year, month, day, pzh, XhInPzh, zy, kjdm, kjsx, fzdm1, jfje, dfje, jfsl, dfsl,"
                " zdRen) values (2024, ?, ?, ?, ?, '手工', ?, (select sx from kjkmGL where dm = ?), ?, ?, ?, ?, ?,"
                " '会计')",
                {month, day, pzh, ++xh, l.kjdm, l.kjdm, l.fzdm1, l.jf, l.df, l.jfsl, l.dfsl});
    }

    // A definition with the given columns (LB and zy0 among them); its bh, in order of adding.
    int Def(const QMap<QString, QVariant>& cols) {
        const int bh = ++m_defs;
        QStringList names{"bh", "xh"};
        QVariantList values{bh, bh};
        for (auto it = cols.begin(); it != cols.end(); ++it) {
            names << it.key();
            values << it.value();
        }
        Exec("insert into pzAutoMcGL2 (" + names.join(", ") + ") values (" + QStringList(names.size(), "?").join(", ") +
                 ")",
             values);
        return bh;
    }
    void DefLine(int bh, const QMap<QString, QVariant>& cols) const {
        QStringList names{"bh"};
        QVariantList values{bh};
        for (auto it = cols.begin(); it != cols.end(); ++it) {
            names << it.key();
            values << it.value();
        }
        Exec("insert into pzAutoDyGL2 (" + names.join(", ") + ") values (" + QStringList(names.size(), "?").join(", ") +
                 ")",
             values);
    }
    // A carry definition of the source accounts to the target.
    int Carry(const QString& zy0, const QStringList& from, const QString& to, int toKjfx, int toUseYe = 0) {
        const int bh = Def({{"LB", "2"}, {"zy0", zy0}, {"toKjdm", to}, {"toKjfx", toKjfx}, {"toUseYe", toUseYe}});
        for (const QString& f : from) DefLine(bh, {{"fromKjdm", f}});
        return bh;
    }

    // The run state of the set for the month of 2024, as Start loads it.
    void Load(int month, int year = kYear) const {
        lg::Query q;
        ASSERT_TRUE(lg::OpenQuery(q, "lgSys.mdb", "select * from ztGL where id = 1"));
        lg::LoadPzQmRunState(*q, lg::PzQmPeriodText(QString::number(year), QString::number(month)));
        lg::PzQmYear = year;
        lg::PzQmMonth = month;
    }
    // The month processed, the report panel's lines kept.
    lg::PzQmSetRun Run(int month, lg::PzQmOptions options = {}, int year = kYear) {
        Load(month, year);
        memo.clear();
        return lg::RunPeriodEndSet(options, memo);
    }
    QString Memo() const { return memo.join("\n"); }
    std::string Shown() const { return Memo().toStdString(); }

    // The month's automatic lines: pzh|XhInPzh|kjdm|fzdm1|jfsl|jfdj|jfje|dfsl|dfdj|dfje|bz, in voucher order.
    QStringList AutoLines(int month, int year = kYear) const {
        return set.Rows(
            "select pzh, XhInPzh, kjdm, fzdm1, jfsl, jfdj, jfje, dfsl, dfdj, dfje, bz from pzGL"
            " where IsAuto <> 0 and year = ? and month = ? order by pzh, XhInPzh, id",
            {year, month});
    }
    // The balance at the end of the month of an account and everything under it, on its side.
    double Balance(const QString& kjdm, int month, int year = kYear) const {
        lg::Query q;
        EXPECT_TRUE(lg::OpenQuery(q, kDb, "select coalesce(sum(jeYE), 0) from JDY_YM_Kmfz5", kjdm, kjdm + "z",
                                  QString::number(year), QString::number(month)));
        return q ? q->AsFloat(0) : -1;
    }
    // The books as the operator sees them: every line and opening row, without their ids.
    QStringList Books() const {
        QStringList all = set.Rows(
            "select year, month, day, pzh, XhInPzh, zy, kjdm, fzdm1, jfsl, jfdj, jfje, dfsl, dfdj, dfje, bz, IsAuto,"
            " zdRen from pzGL order by year, month, pzh, XhInPzh, IsAuto, kjdm");
        all << set.Rows(
            "select year, month, kjdm, fzdm1, JE, SL, ncJE, ncSL from yeGL order by year, month, kjdm, fzdm1");
        return all;
    }
    // Everything period end may touch, row by row: the books, the chart and the booking month.
    QStringList Snapshot() const {
        QStringList all = set.Snapshot();
        all << set.Rows("select id, pzh, XhInPzh, zy, IsAuto, zdRen, day from pzGL order by id");
        all << set.Rows("select id, year, month, kjdm, fzdm1, JE, SL from yeGL order by id");
        all << BookingMonth();
        return all;
    }

    JcSet set;
    qint64 itemA = 0, itemB = 0;
    QStringList memo;

private:
    int m_defs = 0;
};

}  // namespace lgtest
