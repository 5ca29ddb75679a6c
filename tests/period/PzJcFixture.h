#pragma once
// Account sets for the tests of the data check: the set of the chart tests (structure 4222,
// starting and booked in January 2024), with a chart, balances, definitions and vouchers that
// check clean, and the helpers that put one fault of a kind into it. Check() runs the checks of
// January 2024 on it as the window runs them for one ticked set.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include "core/MyPubStatus.h"
#include "core/MyPyWb.h"
#include "period/MyPzJcChecks.h"
#include "period/MyReportFiles.h"
#include "platform/forms/Seam.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace lgtest {

// One voucher line of January 2024.
struct PzLine {
    int year = 2024, month = 1, pzh = 1, xh = 1;
    QString kjdm;
    int kjsx = 0;
    qint64 fzdm1 = 0;
    double jf = 0, df = 0, jfsl = 0, jfdj = 0;
    QString zy = QStringLiteral("摘要");
    int fjs = 0, day = 5;
};

class PzJcSet : public JcSet {
public:
    PzJcSet() { Sys("UPDATE ztGL SET dwzg = '张一', dwkj = '李二', dwjz = '王三', dwsh = '赵四' WHERE id = 1"); }

    // The registry's statements.
    static void Sys(const QString& sql, const QVariantList& binds = {}) { ExecOn("lgSys.mdb", sql, binds); }

    // A chart, opening balances, carry definitions, the report definition and two vouchers that
    // the check finds nothing in.
    void CleanBooks() const {
        CleanChart();
        Ye("1001", 0, 0, 100);
        Ye("4001", 0, 0, 100);
        Carry(1, "结转收入", "4103", 1, {"5001"});
        Carry(2, "结转费用", "4103", 0, {"560201", "560202"});
        Line({.pzh = 1, .xh = 1, .kjdm = "560202", .jf = 50, .zy = "买办公用品"});
        Line({.pzh = 1, .xh = 2, .kjdm = "1001", .df = 50, .zy = "买办公用品"});
        Line({.pzh = 2, .xh = 1, .kjdm = "1002", .jf = 200, .zy = "销售"});
        Line({.pzh = 2, .xh = 2, .kjdm = "5001", .df = 200, .zy = "销售"});
        QFile def(lg::SysDataDir + lg::ReportDefinitionName("1"));
        EXPECT_TRUE(def.open(QIODevice::WriteOnly));
    }
    void CleanChart() const {
        Km("1001", "库存现金", 0, 0, 0, true);
        Km("1002", "银行存款", 0, 0, 0, true);
        Km("1122", "应收账款", 0, 0, 7);
        Km("1405", "库存商品", 0, 0, 4);
        Km("2202", "应付账款", 1, 1);
        Km("4001", "实收资本", 2, 1);
        Km("4103", "本年利润", 2, 1);
        Km("5001", "主营业务收入", 3, 1);
        Km("5602", "管理费用", 5, 0);
        Km("560201", "工资", 5, 0);
        Km("560202", "办公费", 5, 0);
        Leaves();
    }

    // An auxiliary subject as the subjects window stores it (search codes filled).
    qint64 Subject(int bh, const QString& mc) const {
        Exec("INSERT INTO fzkmGL (bh, mc, py, wb) VALUES (?, ?, ?, ?)",
             {bh, mc, lg::GetPyCode(mc, 1, 8), lg::GetWbCode(mc, 1, 8)});
        return Int("select max(id) from fzkmGL");
    }
    void Line(const PzLine& l) const {
        Exec(
            "INSERT INTO pzGL (year, month, day, pzh, XhInPzh, fjs, zy, kjdm, kjsx, fzdm1, jfje, dfje, jfsl, jfdj) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {l.year, l.month, l.day, l.pzh, l.xh, l.fjs, l.zy, l.kjdm, l.kjsx, l.fzdm1, l.jf, l.df, l.jfsl, l.jfdj});
    }
    // A general transfer of the sources into the target.
    void Carry(int bh, const QString& zy0, const QString& to, int toKjfx, const QStringList& from) const {
        Exec("INSERT INTO pzAutoMcGL2 (xh, bh, LB, zy0, toKjdm, toKjfx) VALUES (?, ?, '2', ?, ?, ?)",
             {bh, bh, zy0, to, toKjfx});
        for (const QString& f : from) Exec("INSERT INTO pzAutoDyGL2 (bh, fromKjdm) VALUES (?, ?)", {bh, f});
    }
    // A custom definition with one line per account.
    void Custom(int bh, const QString& zy0, const QStringList& accounts) const {
        Exec("INSERT INTO pzAutoMcGL2 (xh, bh, LB, zy0) VALUES (?, ?, '0', ?)", {bh, bh, zy0});
        int n = 0;
        for (const QString& a : accounts)
            Exec("INSERT INTO pzAutoDyGL2 (bh, zdy_XhInBH, zdy_zy1, zdy_Kjdm, zdy_jfje) VALUES (?, ?, ?, ?, '1')",
                 {bh, ++n, zy0, a});
    }

    // PzJcZt on set 1 and the period January 2024, as the window sets them for the set.
    static void Load() {
        lg::Query q;
        EXPECT_TRUE(lg::OpenQuery(q, "lgSys.mdb", "select * from ztGL where id = 1"));
        if (!q || q->IsEmpty()) return;
        lg::LoadPzJcZt(*q);
        lg::SetPzJcPeriod(2024, 1, 1);
    }
    // The checks of set 1, as the window runs them for it; no message may show.
    static QStringList Check(bool basic = true, bool renumber = false) {
        plat::seam::Script s;
        Load();
        return lg::CheckPzJcSet(basic, renumber);
    }
    // One check alone, its repairs committed.
    static QStringList CheckOne(void (*check)(lg::PzJcRun&)) {
        plat::seam::Script s;
        Load();
        lg::PzJcRun run;
        EXPECT_TRUE(run.Begin(lg::PzJcZt.dbName));
        check(run);
        EXPECT_TRUE(run.Finish());
        return run.lines;
    }

    // The lines that mark findings and repairs.
    static QStringList Marked(const QStringList& lines) {
        QStringList out;
        for (const QString& l : lines)
            if (l.contains(QStringLiteral("▲")) || l.contains(QStringLiteral("△")) || l.contains(QStringLiteral("☆")))
                out << l;
        return out;
    }
    static QStringList Repairs(const QStringList& lines) {
        QStringList out;
        for (const QString& l : lines)
            if (l.startsWith(lg::kPzJcRepaired)) out << l.mid(lg::kPzJcRepaired.size());
        return out;
    }
    // Whether the lines hold the run as consecutive lines.
    static bool HasRun(const QStringList& lines, const QStringList& run) {
        for (qsizetype i = 0; i + run.size() <= lines.size(); ++i)
            if (lines.mid(i, run.size()) == run) return true;
        return false;
    }
};

}  // namespace lgtest
