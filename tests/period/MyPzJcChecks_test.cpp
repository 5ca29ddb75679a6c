// The data check of one set: a clean set, a set with one fault of each kind, the repairs it
// makes and lists, the merge of duplicate subjects, and a repair that fails half-way.
#include <gtest/gtest.h>

#include "core/MyDBUtils.h"
#include "core/RunParams.h"
#include "period/MyPzJcChecks.h"
#include "platform/forms/Seam.h"
#include "tests/core/MonthTotalsCheck.h"
#include "tests/period/PzJcFixture.h"
#include "tests/setup/MyJcKjFz_fixture.h"
#include "tests/support/QStringPrint.h"

namespace {

using lgtest::PzJcSet;

TEST(PzJcClean, ACleanSetGivesNoFindingAndChangesNothing) {
    PzJcSet set;
    set.CleanBooks();
    const QStringList before = set.Snapshot();
    const QStringList lines = PzJcSet::Check(true, true);
    EXPECT_EQ(PzJcSet::Marked(lines), QStringList()) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.first(3), (QStringList{"", "●账套之：测试账套", ""}));
    EXPECT_TRUE(lines.contains("　本账套中年、月、凭证号最大的凭证是: 2024.1 #2"));
    EXPECT_EQ(set.Snapshot(), before);
}

// One fault of each kind the checks name, in a set that is otherwise clean. Subjects 1 and 2
// are the duplicate 甲公司, 3 is 螺丝; balance row 4 names an account the chart lacks.
struct FaultySet : PzJcSet {
    FaultySet() {
        CleanBooks();
        Km("123", "错长", 0, 0);
        Km("990112345678", "太长", 0, 0);
        Km("2241", "其他应付款", 1, 0);
        Km("660101", "利息", 5, 0);
        Leaves();
        const qint64 a = Subject(7, "甲公司"), b = Subject(7, "甲公司"), c = Subject(3, "螺丝");
        Ye("1122", 7, b, 10);
        Ye("9999", 0, 0, 77);
        Ye("1122", 7, a, 5);
        Carry(3, "结转管理费用", "4103", 0, {"5602"});
        Custom(4, "计提", {"5602", "1001"});
        // #3 on the duplicate; #4 unbalanced; #5 a price that disagrees; #6 a stray quantity,
        // a repeated line number and two attachment counts; no #7: a gap; a voucher of month 13.
        Line({.pzh = 3, .xh = 1, .kjdm = "1122", .kjsx = 7, .fzdm1 = b, .jf = 30});
        Line({.pzh = 3, .xh = 2, .kjdm = "1001", .df = 30});
        Line({.pzh = 4, .xh = 1, .kjdm = "1001", .jf = 10});
        Line({.pzh = 4, .xh = 2, .kjdm = "2202", .df = 9.99});
        Line({.pzh = 5, .xh = 1, .kjdm = "1405", .kjsx = 4, .fzdm1 = c, .jf = 100, .jfsl = 3, .jfdj = 33.35});
        Line({.pzh = 5, .xh = 2, .kjdm = "1001", .df = 100});
        Line({.pzh = 6, .xh = 1, .kjdm = "1001", .jf = 10, .jfsl = 2, .jfdj = 5, .fjs = 2});
        Line({.pzh = 6, .xh = 1, .kjdm = "2202", .df = 10, .fjs = 3});
        Line({.pzh = 8, .xh = 1, .kjdm = "1001", .jf = 1});
        Line({.pzh = 8, .xh = 2, .kjdm = "2202", .df = 1});
        Line({.month = 13, .pzh = 1, .xh = 1, .kjdm = "1001", .jf = 7, .day = 31});
        Line({.month = 13, .pzh = 1, .xh = 2, .kjdm = "2202", .df = 7, .day = 31});
    }
    // Everything the check may change.
    QStringList State() const {
        return Snapshot() + Rows("select id, bh, zdy_Kjdm, fromKjdm from pzAutoDyGL2 order by id") +
               Rows("select id, bh, zy0 from pzAutoMcGL2 order by id") +
               Rows("select id, year, month, day, pzh, XhInPzh, fjs, fzdm1 from pzGL order by id");
    }
};

const QString kKjkmRemedy = "　　处理方法：请在 [基础设置－－会计科目与辅助科目设置] 中修改。";

TEST(PzJcFaults, EachFaultIsNamedWhereTheCheckFindsIt) {
    FaultySet set;
    const QStringList lines = PzJcSet::Check();
    const struct {
        const char* fault;
        QStringList run;
    } cases[] = {
        {"a code of no level", {"　▲错误　　：会计科目表中代码[123]不符合编码规则！", kKjkmRemedy}},
        {"a code too long",
         {"　▲错误　　：会计科目表中代码[990112345678]太长！", kKjkmRemedy,
          "　▲错误　　：会计科目表中代码[990112345678]不符合编码规则！", kKjkmRemedy}},
        {"a category and side that disagree",
         {"　△提示：", "", "　　错误　　：会计科目表中代码[2241]的类别与方向不相配！",
          "　　正常规则：负债、权益、收入类科目正常余额方向应为贷方，"}},
        {"a missing parent", {"　▲错误　　：会计科目表中代码 [660101] 没有上一级！", kKjkmRemedy}},
        {"duplicate subjects with voucher lines",
         {"　☆自动修复：辅助科目[甲公司]（单位）重复：编号 2 并入编号 1，凭证行 1 行、余额 1 条改用编号 1"
          "（其中 1 条与编号 1 的同期余额相加）"}},
        {"an orphan balance",
         {"　☆自动修复：余额记录[编号 4] 2024年1月 科目 9999 辅助科目编号 0：年初 77.00，月初 77.00，"
          "其会计科目不存在，已删除"}},
        {"a custom line on an account with details",
         {"　　[计提]的会计科目：", "[5602 管理费用]不是末级科目(必须是)！", "", "　　处理方法：",
          "　　系统将自动处理[删除该项]，如需要自动生成该凭证，"}},
        {"the leaves under a carried account are carried",
         {"　　以下科目可能是需要结转的科目：", "", "　　660101 利息", ""}},
        {"a bad period", {"　☆自动修复：期间错误的凭证 2024.13 #1（2 行）整笔移到记账月份，成为 2024.1 #9"}},
        {"a gap in numbers", {"　△提示：中间断号的凭证号: 2024.1 凭证号: 6 跳到 8"}},
        {"a repeated line number", {"　☆自动修复：凭证 2024.1 #6 的行号有重复（1、1），重排为 1 至 2"}},
        {"attachment counts that differ", {"　☆自动修复：凭证 2024.1 #6 有 1 行的附件数与第一行不同，改为 2"}},
        {"an unbalanced voucher", {"　▲错误：借贷不平的凭证号: 2024.1 #4"}},
        {"a stray quantity",
         {"　☆自动修复：凭证 2024.1 #6 第 1 行（科目 1001）不核算数量与外币，清除了借方数量 2、借方单价 5"}},
        {"a price that disagrees",
         {"　▲错误：( 金额 ÷数量 ≠单价 ) 或 ( 金额 ÷外币 ≠ 汇率 )!", "　　借方 3 33.35 100", "　　凭证号: 2024.1 #5"}},
        {"the count of repairs", {"", "　☆本账套共自动修复了 7 处（见以上☆标记的各行）。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_TRUE(PzJcSet::HasRun(lines, c.run)) << lines.join("\n").toStdString();
    }
    // 5602 has details: its leaves are carried, so only 660101 is named.
    EXPECT_FALSE(lines.contains("　　560201 工资"));
}

// What the repairs changed is listed, in the order they were made, and is what the file holds.
TEST(PzJcFaults, TheRepairsAreListedAndAreWhatTheFileHolds) {
    FaultySet set;
    const qint64 linesBefore = set.Int("select count(*) from pzGL");
    const QStringList lines = PzJcSet::Check();
    EXPECT_EQ(
        PzJcSet::Repairs(lines),
        (QStringList{
            "辅助科目[甲公司]（单位）重复：编号 2 并入编号 1，凭证行 1 行、余额 1 条改用编号 1"
            "（其中 1 条与编号 1 的同期余额相加）",
            "余额记录[编号 4] 2024年1月 科目 9999 辅助科目编号 0：年初 77.00，月初 77.00，其会计科目不存在，已删除",
            "期末凭证定义（编号 4）的第 1 行[计提]（科目 5602）已删除",
            "期间错误的凭证 2024.13 #1（2 行）整笔移到记账月份，成为 2024.1 #9",
            "凭证 2024.1 #6 的行号有重复（1、1），重排为 1 至 2", "凭证 2024.1 #6 有 1 行的附件数与第一行不同，改为 2",
            "凭证 2024.1 #6 第 1 行（科目 1001）不核算数量与外币，清除了借方数量 2、借方单价 5"}));
    EXPECT_EQ(set.Rows("select id, bh, mc from fzkmGL order by id"), (QStringList{"1|7|甲公司", "3|3|螺丝"}));
    EXPECT_EQ(set.Rows("select kjdm, fzdm1, ncJE, JE from yeGL where kjdm in ('1122', '9999') order by id"),
              QStringList{"1122|1|15|15"});
    EXPECT_EQ(set.Int("select count(*) from pzGL"), linesBefore);
    EXPECT_EQ(set.Rows("select fzdm1 from pzGL where pzh = 3 and kjdm = '1122'"), QStringList{"1"});
    EXPECT_EQ(set.Rows("select year, month, day, pzh, XhInPzh from pzGL where jfje = 7 or dfje = 7 order by id"),
              (QStringList{"2024|1|31|9|1", "2024|1|31|9|2"}));
    EXPECT_EQ(set.Rows("select XhInPzh, fjs, jfsl, jfdj from pzGL where pzh = 6 order by id"),
              (QStringList{"1|2|0|0", "2|2|0|0"}));
    EXPECT_EQ(set.Rows("select bh, zdy_Kjdm, fromKjdm from pzAutoDyGL2 where bh in (3, 4) order by id"),
              (QStringList{"3||5602", "4|1001|"}));

    // A second check finds what needs a decision and repairs nothing more.
    const QStringList again = PzJcSet::Check();
    EXPECT_EQ(PzJcSet::Repairs(again), QStringList()) << again.join("\n").toStdString();
    EXPECT_TRUE(again.contains("　▲错误：借贷不平的凭证号: 2024.1 #4"));
}

// A repair that fails after others were made: the set is left as it was, the report says so and
// the set's check ends there. Wherever it fails, from the merge of the subjects to the last
// voucher repair and the renumbering.
TEST(PzJcFaults, ARepairThatFailsHalfWayLeavesTheSetAsItWas) {
    const struct {
        const char* where;
        const char* event;
        int n;
        bool renumber;
        int listed;  // repairs listed before the failure
    } cases[] = {
        {"the merge of the subjects", "DELETE ON fzkmGL", 1, false, 1},
        {"a definition line, after the merge and a balance", "DELETE ON pzAutoDyGL2", 1, false, 3},
        {"the stray quantity, the last repair", "UPDATE ON pzGL", 6, false, 7},
        {"the renumbering after every repair", "UPDATE ON pzGL", 7, true, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        FaultySet set;
        set.FailOnWrite(c.event, c.n);
        const QStringList before = set.State();
        const QStringList lines = PzJcSet::Check(true, c.renumber);
        EXPECT_EQ(set.State(), before);
        EXPECT_TRUE(PzJcSet::HasRun(
            lines, {"", "　▲错误：自动修复没有完成，本账套以上☆标记的修复已全部撤销，数据保持检查前的样子！",
                    "　　原因：injected failure"}))
            << lines.join("\n").toStdString();
        EXPECT_EQ(PzJcSet::Repairs(lines).size(), c.listed);
        EXPECT_TRUE(lines.filter("月份的凭证号已经重排").isEmpty());
    }
}

// Duplicate subjects (one of them of the old kind 2) are merged into the one with the lowest id:
// every line, balance and definition that named a removed one names the survivor, balances of
// one month and account are added up, and no voucher loses a line or its balance.
TEST(PzJcMerge, DuplicateSubjectsAreMergedAndEveryVoucherKeepsItsLinesAndBalance) {
    PzJcSet set;
    set.CleanBooks();
    set.Km("1221", "其他应收款", 0, 0, 1);
    set.Leaves();
    const qint64 a = set.Subject(7, "乙公司"), b = set.Subject(7, "乙公司"), c = set.Subject(7, "乙公司");
    set.Subject(1, "张三");
    const qint64 e = set.Subject(2, "张三");
    set.Line({.pzh = 3, .xh = 1, .kjdm = "1122", .kjsx = 7, .fzdm1 = b, .jf = 30});
    set.Line({.pzh = 3, .xh = 2, .kjdm = "1122", .kjsx = 7, .fzdm1 = c, .df = 30});
    set.Line({.pzh = 4, .xh = 1, .kjdm = "1122", .kjsx = 7, .fzdm1 = c, .jf = 20});
    set.Line({.pzh = 4, .xh = 2, .kjdm = "1001", .df = 20});
    set.Line({.pzh = 5, .xh = 1, .kjdm = "1221", .kjsx = 1, .fzdm1 = e, .jf = 15});
    set.Line({.pzh = 5, .xh = 2, .kjdm = "1001", .df = 15});
    set.Exec("UPDATE pzGL SET fzdm2 = ? WHERE pzh = 5 AND XhInPzh = 2", {c});
    set.Ye("1122", 7, a, 5);
    set.Ye("1122", 7, b, 10);
    set.Exec("INSERT INTO yeGL (year, month, kjdm, kjsx, fzdm1, ncJE, JE) VALUES (2025, 1, '1122', 7, ?, 2, 2)", {c});
    set.Ye("1221", 1, e, 8);
    set.Exec("INSERT INTO pzAutoMcGL2 (xh, bh, LB, zy0) VALUES (9, 9, '0', '计提')");
    set.Exec(
        "INSERT INTO pzAutoDyGL2 (bh, zdy_XhInBH, zdy_zy1, zdy_Kjdm, zdy_Fzdm1, zdy_jfje) VALUES (9, 1, '计提', "
        "'1122', ?, '1')",
        {c});
    set.Exec(
        "INSERT INTO pzAutoDyGL2 (bh, zdy_XhInBH, zdy_zy1, zdy_Kjdm, zdy_dfje) VALUES (9, 2, '计提', '1001', "
        "'平衡数')");
    const QString vouchers =
        "select year, month, pzh, count(*), round(sum(jfje), 2), round(sum(dfje), 2) from pzGL "
        "group by year, month, pzh order by year, month, pzh";
    const QString perAccount =
        "select year, kjdm, round(sum(ncJE), 2), round(sum(JE), 2) from yeGL group by year, kjdm "
        "order by year, kjdm";
    const QStringList vouchersBefore = set.Rows(vouchers), balancesBefore = set.Rows(perAccount);

    const QStringList lines = PzJcSet::Check();
    EXPECT_EQ(PzJcSet::Repairs(lines),
              (QStringList{"辅助科目[编号 5 张三]：类别 2 改为 1",
                           "辅助科目[乙公司]（单位）重复：编号 2 并入编号 1，凭证行 1 行、余额 1 条改用编号 1"
                           "（其中 1 条与编号 1 的同期余额相加）",
                           "辅助科目[乙公司]（单位）重复：编号 3 并入编号 1，凭证行 3 行、余额 1 条改用编号 1",
                           "辅助科目[张三]（户头）重复：编号 5 并入编号 4，凭证行 1 行、余额 1 条改用编号 4"}))
        << lines.join("\n").toStdString();
    EXPECT_EQ(set.Rows(vouchers), vouchersBefore);
    for (const QString& v : set.Rows(vouchers)) {
        const QStringList f = v.split('|');
        EXPECT_EQ(f[4], f[5]) << v.toStdString();
    }
    EXPECT_EQ(set.Rows(perAccount), balancesBefore);
    EXPECT_EQ(set.Rows("select id, bh from fzkmGL order by id"), (QStringList{"1|7", "4|1"}));
    EXPECT_EQ(set.Rows("select distinct fzdm1 from pzGL order by fzdm1"), (QStringList{"0", "1", "4"}));
    EXPECT_EQ(set.Rows("select fzdm2 from pzGL where fzdm2 <> 0"), QStringList{"1"});
    EXPECT_EQ(set.Rows("select year, kjdm, fzdm1, ncJE from yeGL where kjdm in ('1122', '1221') order by year, kjdm"),
              (QStringList{"2024|1122|1|15", "2024|1221|4|8", "2025|1122|1|2"}));
    EXPECT_EQ(set.Rows("select zdy_Fzdm1 from pzAutoDyGL2 where bh = 9 order by id"), (QStringList{"1", "0"}));
    EXPECT_EQ(lgtest::TotalsRows(lg::SysDataDir + "lg1.mdb"), lgtest::LineSumRows(lg::SysDataDir + "lg1.mdb"));
    EXPECT_FALSE(lines.join("\n").contains("辅助科目非法"));
}

// Each of the eight run parameters keeps its one finding back when it reads anything but "0".
TEST(PzJcSwitches, EachSwitchKeepsItsFindingBack) {
    const struct {
        const char* key;
        QString finding;
    } cases[] = {
        {"CheckKjkm_LbFx", "　　错误　　：会计科目表中代码[2241]的类别与方向不相配！"},
        {"CheckQmjz_kjkm", "　　以下科目可能是需要结转的科目："},
        {"CheckQmjz_order", "　　该项结转的顺序可能有误：【结转成本】"},
        {"CheckSzkm_fx", "　△提示：凭证中收支科目记入的方向不对"},
        {"CheckSzkm_jdph", "　△提示：已经结账过的月份收支科目借贷不等"},
        {"CheckSzkm_ye0", "　△提示：当前已结账至：2024.1，但收支科目结账后仍有余额"},
        {"CheckQmjz_zy", "　△提示：摘要为空的凭证号: 2024.1 #2"},
        {"CheckMultiJD", "　△提示：多借多贷的凭证号（只显示前10个！）："},
    };
    PzJcSet set;
    set.CleanChart();
    set.Km("2241", "其他应付款", 1, 0);
    set.Km("5401", "主营业务成本", 4, 0);
    set.Leaves();
    set.Carry(1, "结转费用", "4103", 0, {"560201", "560202"});
    set.Carry(2, "结转成本", "5401", 0, {"1405"});
    PzJcSet::Sys("UPDATE ztGL SET jzMonth = 2 WHERE id = 1");
    set.Line({.pzh = 1, .xh = 1, .kjdm = "5001", .jf = 12.5, .zy = "退货"});
    set.Line({.pzh = 1, .xh = 2, .kjdm = "1001", .df = 12.5, .zy = "退货"});
    set.Line({.pzh = 2, .xh = 1, .kjdm = "1001", .jf = 5, .zy = ""});
    set.Line({.pzh = 2, .xh = 2, .kjdm = "1002", .jf = 5});
    set.Line({.pzh = 2, .xh = 3, .kjdm = "2202", .df = 6});
    set.Line({.pzh = 2, .xh = 4, .kjdm = "4001", .df = 4});
    const QStringList all = PzJcSet::Check();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(all.contains(c.finding)) << all.join("\n").toStdString();
        lg::WriteRunParam(c.key, "1");
        EXPECT_FALSE(PzJcSet::Check().contains(c.finding));
        lg::WriteRunParam(c.key, "0");
    }
}

// The shipped charts gave 143 detail accounts their parent's search code, so the first check of
// every new set "repaired" 1012001 银行汇票 and 1012002 银行本票. A new set of any system needs none.
TEST(PzJcNewSet, TheFirstCheckOfANewSetOfEachSystemRepairsNothing) {
    for (int zdbh : {1, 5, 51, 3}) {
        SCOPED_TRACE(zdbh);
        lgtest::TempInstall inst;
        const int id = lgtest::NewSetOfSystem(inst, QStringLiteral("新账套"), zdbh);
        ASSERT_GT(id, 0);
        plat::seam::Script s;
        lg::Query q;
        ASSERT_TRUE(lg::OpenQueryArgs(q, "lgSys.mdb", "select * from ztGL where id = ?", {id}));
        lg::LoadPzJcZt(*q);
        lg::SetPzJcPeriod(2024, 1, 1);
        const QStringList lines = lg::CheckPzJcSet(true, false);
        EXPECT_EQ(PzJcSet::Repairs(lines), QStringList()) << lines.join("\n").toStdString();
        EXPECT_EQ(PzJcSet::Marked(lines).filter(QStringLiteral("▲")), QStringList()) << lines.join("\n").toStdString();
    }
}

}  // namespace
