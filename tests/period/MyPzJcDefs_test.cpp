// The checks of the automatic-voucher definitions, of the report definition and of the income
// and expense accounts, each on the clean chart with the definitions or vouchers of its case.
#include <gtest/gtest.h>

#include <functional>

#include "period/MyPzJcDefs.h"
#include "tests/period/PzJcFixture.h"
#include "tests/support/QStringPrint.h"

namespace {

using lgtest::PzJcSet;

// Adds definition 9 of LB '3' and gives it no lines. Cases that need some definition to exist
// start from it, because a set with none gets the finding of the first case instead; it must
// survive the check, so such cases end with the row "9|3|".
void Depreciation(const PzJcSet& set) {
    set.Exec("INSERT INTO pzAutoMcGL2 (xh, bh, LB, zy0) VALUES (9, 9, '3', '计提折旧')");
}
// Income leaves 5101, 5102, ... that no carry takes.
void IncomeLeaves(const PzJcSet& set, int n) {
    // The codes run from 5101 to 5100 + n, next to the 5001 of the clean chart, so the total of
    // uncarried accounts is n plus the three the chart already has.
    for (int i = 1; i <= n; ++i) set.Km(QString::number(5100 + i), QStringLiteral("其他收入%1").arg(i), 3, 1);
    set.Leaves();
}

// Each case builds its own set, runs the one check on it and compares three things: lines that
// must follow each other in the report, a line that must be missing, and the definitions left in
// the tables. The last comparison shows whether a faulty item was deleted or only reported.
TEST(PzJcDefs, EachCaseIsNamedAndOnlyWhatCannotBeGeneratedFromIsDeleted) {
    const struct {
        const char* name;
        std::function<void(const PzJcSet&)> setup;
        // Empty where the case only asks that something is not said.
        QStringList run;  // consecutive lines of the report
        // Left empty, it is not tested.
        QString absent;   // a line the report must not hold
        // Each definition is written as bh|LB| and each of its lines as an account and a
        // semicolon: "5|0|1001;" is definition 5 of LB 0 with one line left, on 1001.
        QString rows;     // what is left: definitions, then lines
    } cases[] = {
        {"no definition at all", [](const PzJcSet&) {}, {"　△提示：", "　　期末自动生成凭证未定义！"}, {}, ""},
        {"depreciation alone, without lines, is checked and kept",
         Depreciation,
         {"　　以下科目可能是需要结转的科目：", "", "　　5001 主营业务收入", "　　560201 工资", "　　560202 办公费",
          ""},
         "　　期末自动生成凭证未定义！",
         "9|3|"},
        {"a custom definition without lines is deleted",
         [](const PzJcSet& s) {
             Depreciation(s);
             s.Exec("INSERT INTO pzAutoMcGL2 (xh, bh, LB, zy0) VALUES (1, 1, '0', '空的')");
         },
         {"　　[空的]内容为空，", "　　系统已自动删除了它！"},
         {},
         "9|3|"},
        {"a line of no definition is deleted",
         [](const PzJcSet& s) {
             // No definition has bh 7, so this line belongs to nothing. The walk over the
             // definitions below cannot see it; only the count of all lines shows that it went.
             Depreciation(s);
             s.Exec("INSERT INTO pzAutoDyGL2 (bh, fromKjdm) VALUES (7, '5001')");
         },
         {"　　[基础设置－－期末自动生成凭证设置]中的存在不正常的项目，", "　　系统已自动删除了它！"},
         {},
         "9|3|"},
        {"a custom line whose account left the chart is deleted, the definition stays",
         [](const PzJcSet& s) {
             // The chart has 1001 but not 9999, so one of the two lines must go while the
             // definition and its other line stay.
             s.Custom(5, "计提", {"1001", "9999"});
         },
         {"　　[计提]的会计代码：", "[9999]为空或不存在！", "", "　　处理方法：",
          "　　系统将自动处理[删除该项]，如需要自动生成该凭证，"},
         {},
         "5|0|1001;"},
        {"a cost of sales whose goods account has attribute 3 is deleted",
         [](const PzJcSet& s) {
             s.Km("1403", "原材料", 0, 0, 3);
             s.Km("5401", "主营业务成本", 4, 0);
             s.Leaves();
             s.Exec(
                 "INSERT INTO pzAutoMcGL2 (xh, bh, LB, zy0, km_sp, km_sr, km_cb) "
                 "VALUES (1, 1, '1', '销售成本', '1403', '5001', '5401')");
         },
         {"　　[销售成本]的会计科目：", "[1403 原材料]不是[实物加数量]属性(必须是)！"},
         {},
         ""},
        {"a carry into an account with details is deleted",
         [](const PzJcSet& s) { s.Carry(1, "结转", "5602", 0, {"5001"}); },
         {"　　[结转]的会计科目：", "[5602 管理费用]不是末级科目(必须是)！"},
         {},
         ""},
        // The shipped carries name whole accounts, so that details added later are carried too.
        {"a carry from an account with details is kept without a word",
         [](const PzJcSet& s) { s.Carry(1, "结转费用", "4103", 0, {"5602"}); },
         {},
         "　　[结转费用]的转出方科目：",
         "1|2|5602;"},
        {"the leaves under a carried account count as carried",
         [](const PzJcSet& s) { s.Carry(1, "结转费用", "4103", 0, {"5602"}); },
         {"　　以下科目可能是需要结转的科目：", "", "　　5001 主营业务收入", ""},
         "　　560201 工资",
         "1|2|5602;"},
        {"income carried into profit on the debit side",
         [](const PzJcSet& s) { s.Carry(1, "结转收入", "4103", 0, {"5001"}); },
         {"　▲错误：", "　　[基础设置－－期末自动生成凭证设置(结转类)] 中结转方向可能有误：",
          "　　[结转收入]设置成了： ", "　　借：4103 本年利润", "　　　贷：5001 主营业务收入"},
         {},
         "1|2|5001;"},
        {"expense carried out of profit on the credit side",
         [](const PzJcSet& s) { s.Carry(1, "结转费用", "4103", 1, {"560201"}); },
         {"　　[基础设置－－期末自动生成凭证设置] 中结转方向可能有误：", "　　[结转费用]设置成了： ",
          "　　借：560201 工资", "　　　贷：4103 本年利润"},
         {},
         "1|2|560201;"},
        {"a custom line on an account with an attribute and no subject",
         [](const PzJcSet& s) {
             // 1122 carries an attribute and Custom is given no subject for it. This finding is
             // left to the user: both lines must still be there afterwards.
             s.Custom(5, "计提", {"1122", "1001"});
         },
         {"　　[计提]的会计科目：", "[1122]有属性，所以应选择一个[辅助科目]！", "", "　　处理方法：",
          "　　请到 [基础设置－－期末自动生成凭证设置] 中检查该项。"},
         {},
         "5|0|1122;1001;"},
        {"two balancing entries",
         [](const PzJcSet& s) {
             s.Custom(5, "计提", {"1001", "1002"});
             // There is no WHERE, so both lines get the entry on both sides, four in all where one
             // is the limit. Nothing is deleted for it.
             s.Exec("UPDATE pzAutoDyGL2 SET zdy_jfje = '平衡数 ', zdy_dfje = '平衡数'");
         },
         {"　　[计提]里面有不止一个[平衡数]！", "　　一份凭证里面最多只能有一个[平衡数]！"},
         {},
         "5|0|1001;1002;"},
        {"eleven accounts no carry takes are all listed",
         [](const PzJcSet& s) {
             Depreciation(s);
             // Eight new accounts with 5001, 560201 and 560202 make eleven, which still fit: the
             // list ends with 560202 and has no line of dots.
             IncomeLeaves(s, 8);
         },
         {"　　560202 办公费", "", "　　但在 [基础设置－－期末自动生成凭证设置] 中没有打勾，故无法结转。"},
         "　　......",
         "9|3|"},
        {"twelve: eleven are listed and the rest is left out",
         [](const PzJcSet& s) {
             Depreciation(s);
             // One more makes twelve. 5001, 5101 to 5109 and 560201 fill the eleven places, and
             // the dots stand in for 560202.
             IncomeLeaves(s, 9);
         },
         {"　　5109 其他收入9", "　　560201 工资", "　　......", ""},
         "　　560202 办公费",
         "9|3|"},
        {"the cost carried after profit",
         [](const PzJcSet& s) {
             s.Km("5401", "主营业务成本", 4, 0);
             s.Leaves();
             // The 1 puts 4103 on the credit side, the right way round for income, so the
             // direction is not at fault here. What counts is the order: definition 1 empties
             // income into profit before definition 2 brings the cost into 5401.
             s.Carry(1, "结转收入", "4103", 1, {"5001"});
             s.Carry(2, "结转成本", "5401", 0, {"1405"});
         },
         {"　　该项结转的顺序可能有误：【结转成本】", ""},
         {},
         "1|2|5001;2|2|1405;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new set for each pass, so that deletions and added accounts of one case cannot reach
        // the next.
        PzJcSet set;
        set.CleanChart();
        c.setup(set);
        const QStringList lines = PzJcSet::CheckOne(lg::CheckPzAutoDefs);
        EXPECT_TRUE(PzJcSet::HasRun(lines, c.run)) << lines.join("\n").toStdString();
        EXPECT_TRUE(c.absent.isEmpty() || !lines.contains(c.absent)) << lines.join("\n").toStdString();
        QString rows;
        for (const QString& d : set.Rows("select bh, LB from pzAutoMcGL2 order by xh, bh")) {
            rows += d + "|";
            // A custom line fills zdy_Kjdm and a carry line fromKjdm, so joining the two gives the
            // one account that is set, whichever kind the line is.
            for (const QString& l : set.Rows("select zdy_Kjdm || fromKjdm from pzAutoDyGL2 where bh = ? order by id",
                                             {d.section('|', 0, 0)}))
                rows += l + ";";
        }
        EXPECT_EQ(rows, c.rows);
        // Each line found through a definition added one semicolon. A higher count in the table
        // means a line is left whose bh has no definition.
        EXPECT_EQ(set.Int("select count(*) from pzAutoDyGL2"), rows.count(';'));
    }
}

TEST(PzJcDefs, AMissingReportDefinitionIsAnError) {
    PzJcSet set;
    set.CleanChart();
    const QStringList missing = PzJcSet::CheckOne(lg::CheckReportDefFile);
    EXPECT_TRUE(PzJcSet::HasRun(missing, {"　▲错误：", "　　报表未定义！这样每个月的报表就无法生成了！"}));
    // The same set gains its report definition here, so the missing definition is the cause of the
    // finding above and the check is silent once it exists.
    set.CleanBooks();
    EXPECT_EQ(PzJcSet::CheckOne(lg::CheckReportDefFile), QStringList());
}

// Income on the debit side and expense on the credit side of manual vouchers; the automatic
// vouchers of period end carry them so, and are left out.
TEST(PzJcIncomeExpense, ManualLinesOnTheWrongSideAreListedAtMostTen) {
    PzJcSet set;
    set.CleanBooks();
    set.Line({.pzh = 3, .xh = 1, .kjdm = "5001", .jf = 12.5, .zy = "退货"});
    set.Line({.pzh = 3, .xh = 2, .kjdm = "1001", .df = 12.5, .zy = "退货"});
    set.Line({.pzh = 4, .xh = 1, .kjdm = "5001", .jf = 200, .zy = "结转"});
    set.Line({.pzh = 4, .xh = 2, .kjdm = "4103", .df = 200, .zy = "结转"});
    // Voucher 4 debits income just as voucher 3 does; marking it automatic is the only thing that
    // keeps it out of the list.
    set.Exec("UPDATE pzGL SET IsAuto = 1 WHERE pzh = 4");
    // Eleven expense lines on the credit side, enough to pass the limit of ten. They have no debit
    // side, which does not matter as only the check of sides runs.
    for (int i = 0; i < 11; ++i) set.Line({.pzh = 5, .xh = i + 1, .kjdm = "560201", .df = 1, .zy = "冲销"});
    const QStringList lines = PzJcSet::CheckOne(lg::CheckIncomeExpenseSides);
    EXPECT_TRUE(PzJcSet::HasRun(
        lines, {"　　凭证中收支科目记入的方向不对的如下：", "", "　　2024.1#3 退货  5001 主营业务收入(借=12.5)(贷=0)",
                "　　2024.1#5 冲销  560201 工资(借=0)(贷=1)"}))
        << lines.join("\n").toStdString();
    // The line of voucher 3 takes the first of the ten places, which leaves nine for the eleven
    // lines of voucher 5.
    EXPECT_EQ(lines.filter("#5 冲销").size(), 9);
    EXPECT_TRUE(lines.filter("#4").isEmpty());
}

// A closed month (before the booking month) whose income or expense debits and credits differ at
// two decimals; and balances left on them after the last closed month.
TEST(PzJcIncomeExpense, ClosedMonthsThatDoNotBalanceAreListed) {
    PzJcSet set;
    set.CleanChart();
    // With March as the booking month, February is the last closed month, and the vouchers below
    // fall in it.
    PzJcSet::Sys("UPDATE ztGL SET jzMonth = 3 WHERE id = 1");
    set.Line({.month = 2, .pzh = 1, .xh = 1, .kjdm = "1002", .jf = 100.01, .zy = "销售"});
    set.Line({.month = 2, .pzh = 1, .xh = 2, .kjdm = "5001", .df = 100.01, .zy = "销售"});
    // Carries 100 of the 100.01 earned, so 5001 ends February with debits of 100.00, credits of
    // 100.01 and a balance of 0.01.
    set.Line({.month = 2, .pzh = 2, .xh = 1, .kjdm = "5001", .jf = 100, .zy = "结转"});
    set.Line({.month = 2, .pzh = 2, .xh = 2, .kjdm = "4103", .df = 100, .zy = "结转"});
    // 560201 is debited 100.004 here and credited 100 below. The difference of 0.004 vanishes at
    // two decimals, so the account must not be listed for the month.
    set.Line({.month = 2, .pzh = 3, .xh = 1, .kjdm = "560201", .jf = 100.004, .zy = "工资"});
    set.Line({.month = 2, .pzh = 3, .xh = 2, .kjdm = "4103", .jf = -100, .zy = "结转"});
    set.Line({.month = 2, .pzh = 3, .xh = 3, .kjdm = "560201", .df = 100, .zy = "结转"});
    set.Line({.month = 2, .pzh = 3, .xh = 4, .kjdm = "1001", .df = 0.004, .zy = "工资"});
    plat::seam::Script s;
    PzJcSet::Load();
    lg::SetPzJcPeriod(2024, 1, 3);
    lg::PzJcRun run;
    // The check writes into the run, so it is called between Begin and Finish; if Begin fails, the
    // test stops here.
    ASSERT_TRUE(run.Begin(lg::PzJcZt.dbName));
    lg::CheckIncomeExpenseClosed(run);
    run.Finish();
    const QStringList& lines = run.lines;
    EXPECT_TRUE(PzJcSet::HasRun(lines, {"　　------- ----------------------- ------------ ------------",
                                        "　　2024.02 5001 主营业务收入          100.00       100.01"}))
        << lines.join("\n").toStdString();
    // Both filters are needed to pick out a row of the monthly table, since the rows of the
    // balance table carry no month.
    EXPECT_TRUE(lines.filter("560201").filter("2024.02").isEmpty());
    EXPECT_TRUE(PzJcSet::HasRun(lines, {"　△提示：当前已结账至：2024.2，但收支科目结账后仍有余额"}));
    // The second table shows what is left after the last closed month: 100.01 less 100 stands in
    // the credit column.
    EXPECT_TRUE(PzJcSet::HasRun(lines, {"　　----------------------- ------------ --------------",
                                        "　　5001 主营业务收入            0.00         0.01"}))
        << lines.join("\n").toStdString();
}

}  // namespace
