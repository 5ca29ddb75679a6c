// The checks of the set's database, its chart of accounts, auxiliary subjects, fixed-asset set-up
// and balance table.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "period/MyPzJcBasic.h"
#include "tests/period/PzJcFixture.h"
#include "tests/support/QStringPrint.h"

namespace {

using lgtest::PzJcSet;

const QString kRemedy = "　　处理方法：请在 [基础设置－－会计科目与辅助科目设置] 中修改。";

// A set whose database cannot be checked gets its heading and one error block, nothing else;
// no message box is shown.
TEST(PzJcDatabase, ASetThatCannotBeCheckedSaysWhy) {
    const struct {
        const char* name;
        std::function<void(const PzJcSet&)> spoil;
        QStringList after;  // the lines after the heading
    } cases[] = {
        {"no database named",
         [](const PzJcSet&) { PzJcSet::Sys("UPDATE ztGL SET dbname = '' WHERE id = 1"); },
         {"　▲严重错误：账套没有对应的数据库！", "　　处理方法：（严重！无法处理）！"}},
        {"the file is missing",
         [](const PzJcSet&) { QFile::remove(lg::SysDataDir + "lg1.mdb"); },
         {"　▲严重错误：账套对应的数据库不存在！", "　　产生原因：可能是手工移动软件时没有完整移动导致丢失。",
          "　　处理方法：", "　　退出此处，回到软件主界面那里，",
          "　　点击最下方的 [显示文件清单] ，可查看如何恢复。"}},
        {"the file is damaged",
         [](const PzJcSet&) {
             QFile f(lg::SysDataDir + "lg1.mdb");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(4096, 'x'));
         },
         {"　▲严重错误：账套对应的数据库无法打开！"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PzJcSet set;
        set.CleanBooks();
        c.spoil(set);
        const QStringList lines = PzJcSet::Check();
        ASSERT_GE(lines.size(), 3 + c.after.size());
        EXPECT_EQ(lines.first(3), (QStringList{"", "●账套之：测试账套", ""}));
        EXPECT_EQ(lines.mid(3, c.after.size()), c.after);
        EXPECT_TRUE(lines.filter("本账套中").isEmpty());
    }
}

// Another program writing the set: the check waits no longer than the layer does, says so, and
// changes nothing.
TEST(PzJcDatabase, ASetBeingWrittenElsewhereIsNotChecked) {
    PzJcSet set;
    set.CleanBooks();
    set.Km("990", "错", 0, 0);
    const int saved = plat::BusyTimeout();
    plat::SetBusyTimeout(50);
    lg::Connection other;
    ASSERT_TRUE(lg::OpenConnection(other, "lg1.mdb"));
    plat::Transaction writing(*other);
    ASSERT_TRUE(other->Exec("UPDATE pzGL SET zy = zy"));
    const QStringList lines = PzJcSet::Check();
    plat::SetBusyTimeout(saved);
    EXPECT_EQ(lines.value(3), "　▲严重错误：账套对应的数据库正被其他程序修改，本次无法检查！");
    EXPECT_TRUE(lines.filter("不符合编码规则").isEmpty());
}

TEST(PzJcChart, RepairsWhatHasOneRightValueAndNamesTheRest) {
    PzJcSet set;
    set.CleanBooks();
    set.Km("1003", "", 0, 0);
    set.Km("1004", "其他货币", 0, 0, 0, true);
    set.Km("100401", "外埠存款", 0, 0);  // under a monetary account, not monetary itself
    set.Km("1012345", "七位", 0, 0);
    set.Leaves();
    set.Exec("UPDATE kjkmGL SET lb = NULL, fx = NULL, sx = NULL, py = '', wb = '' WHERE dm = '2202'");
    set.Exec("UPDATE kjkmGL SET py = 'ck' WHERE dm = '1002'");
    set.Exec("UPDATE kjkmGL SET mj = 1, jc = 3 WHERE dm = '1004'");
    const QStringList lines = PzJcSet::CheckOne(lg::CheckKjkmTable);
    EXPECT_EQ(PzJcSet::Repairs(lines), (QStringList{"会计科目[1002 银行存款]：拼音码设为 yhck",
                                                    "会计科目[1004 其他货币]：级次 3 改为 1，末级标志 是 改为 否",
                                                    "会计科目[2202 应付账款]：类别为空，设为 0，余额方向为空，设为 "
                                                    "0，属性为空，设为 0，拼音码设为 yfzk，五笔码设为 ywmf"}))
        << PzJcSet::Repairs(lines).join("\n").toStdString();
    EXPECT_EQ(set.Rows("select lb, fx, sx, jc, mj from kjkmGL where dm in ('2202', '1012345', '1004') order by dm"),
              (QStringList{"0|0|0|1|0", "0|0|0|1|1", "0|0|0|1|1"}));
    // The name, not the code, of 1003 is empty; 1012345 (seven characters) has no level.
    EXPECT_TRUE(PzJcSet::HasRun(lines, {"　▲错误　　：会计科目表中代码[1012345]不符合编码规则！", kRemedy}));
    EXPECT_TRUE(lines.contains("　▲错误　　：会计科目表中有名称为空的。"));
    EXPECT_FALSE(lines.contains("　▲错误　　：会计科目表中有代码为空的。"));
    EXPECT_TRUE(lines.contains("　　可去检查：[100401 外埠存款]所在的上下级科目。"));
}

TEST(PzJcChart, NoMonetaryAccountAndOneDirectionOnlyAreErrors) {
    PzJcSet set;
    set.Km("1001", "库存现金", 0, 0);
    set.Km("1002", "银行存款", 0, 0);
    set.Leaves();
    const QStringList lines = PzJcSet::CheckOne(lg::CheckKjkmTable);
    EXPECT_TRUE(lines.contains("　▲错误　　：会计科目表中正常余额方向设置错误。"));
    EXPECT_TRUE(PzJcSet::HasRun(lines, {"　▲错误　　：", "　　你没有选择货币性科目，这样你无法制作现金流量表。"}));
    PzJcSet empty;
    EXPECT_EQ(PzJcSet::CheckOne(lg::CheckKjkmTable),
              (QStringList{"　▲错误　　：会计科目表为空！",
                           "　　处理方法：请在 [基础设置－－会计科目与辅助科目设置] 中设置。"}));
}

TEST(PzJcSubjects, OldKindsFoldAndCurrencyNamesFollowTheFlag) {
    PzJcSet set;
    set.CleanBooks();
    const qint64 unit = set.Subject(4, "螺母"), account = set.Subject(2, "张三"), usd = set.Subject(1, "美元户");
    set.Exec("UPDATE fzkmGL SET wbMC = '美元' WHERE id = ?", {account});
    set.Exec("UPDATE fzkmGL SET sx = 1 WHERE id = ?", {usd});
    set.Exec("INSERT INTO fzkmGL (bh, mc) VALUES (3, '')");
    const QStringList lines = PzJcSet::CheckOne(lg::CheckFzkmTable);
    EXPECT_EQ(set.Rows("select bh, sx, wbMC from fzkmGL where id in (?, ?) order by id", {unit, account}),
              (QStringList{"3|0|", "1|0|"}));
    EXPECT_TRUE(PzJcSet::Repairs(lines).contains(
        QStringLiteral("辅助科目[编号 %1 张三]：类别 2 改为 1，不核算外币，清除外币名称 美元").arg(account)));
    EXPECT_TRUE(lines.contains("　　辅助科目表中 美元户 设置了外币，却没有输入外币名称！"));
    EXPECT_TRUE(lines.contains("　▲错误　　：辅助科目表中有名称为空的记录！"));
}

// Lines whose subject does not exist are named, never deleted: those of the period by the
// voucher check, those of other months here.
TEST(PzJcSubjects, LinesOfAMissingSubjectOutsideThePeriodAreNamedAndKept) {
    PzJcSet set;
    set.CleanBooks();
    set.Subject(7, "甲公司");
    set.Line({.month = 3, .pzh = 4, .xh = 1, .kjdm = "1122", .kjsx = 7, .fzdm1 = 77, .jf = 8});
    set.Line({.month = 3, .pzh = 4, .xh = 2, .kjdm = "1001", .df = 8});
    const QStringList lines = PzJcSet::CheckOne(lg::CheckFzkmTable);
    EXPECT_TRUE(PzJcSet::HasRun(lines, {"　▲错误：以下凭证（不在本次检查的月份中）所用的辅助科目不存在：",
                                        "　　2024.3 #4  辅助科目编号: 77", "　　系统没有删除这些凭证行。"}))
        << lines.join("\n").toStdString();
    EXPECT_EQ(set.Int("select count(*) from pzGL where month = 3"), 2);
}

TEST(PzJcFixedAssets, EachStepNeedsThePreviousOne) {
    {
        PzJcSet set;
        set.CleanChart();
        set.Exec("INSERT INTO fzkmGL (bh, mc) VALUES (13, '1号厂房')");
        EXPECT_EQ(PzJcSet::CheckOne(lg::CheckFixedAssetSetup), QStringList());
    }
    PzJcSet set;
    set.CleanChart();
    set.Km("1601", "固定资产", 0, 0, 14);
    set.Km("160101", "房屋", 0, 0, 14);
    set.Km("160102", "设备", 0, 0, 14);
    set.Leaves();
    const qint64 plant = set.Subject(13, "1号厂房");
    set.Exec("UPDATE fzkmGL SET f_per_per = 10, f_kjdm = '160101' WHERE id = ?", {plant});
    set.Ye("160101", 14, plant, 1000);
    set.Line({.pzh = 1, .xh = 1, .kjdm = "160102", .kjsx = 14, .fzdm1 = plant, .jf = 5});
    const QStringList lines = PzJcSet::CheckOne(lg::CheckFixedAssetSetup);
    EXPECT_TRUE(PzJcSet::HasRun(lines, {"　▲错误：", "　　在会计科目设置中，只设置了[固定资产原值]属性，"}));
    EXPECT_TRUE(
        PzJcSet::HasRun(lines, {"　　本处检查出：会计代码：160101 和 160102", "　　　　　　　　共用了资产：1号厂房"}));
    EXPECT_TRUE(lines.contains("　本处检查出：会计科目：160101 房屋"));
    EXPECT_TRUE(lines.filter("计提折旧的数字为 0").isEmpty());
}

TEST(PzJcBalances, RowsThatCannotStandAreDeletedWithTheirFiguresListed) {
    PzJcSet set;
    set.CleanBooks();
    PzJcSet::Sys("UPDATE ztGL SET beginYear = 2015, jzYear = 2015 WHERE id = 1");
    set.Exec("UPDATE yeGL SET year = 2015");
    auto row = [&](int year, const QString& kjdm, qint64 fz, double je) {
        set.Exec("INSERT INTO yeGL (year, month, kjdm, fzdm1, ncJE, JE) VALUES (?, 1, ?, ?, ?, ?)",
                 {year, kjdm, fz, je, je});
        return set.Int("select max(id) from yeGL");
    };
    const qint64 kept = row(2015, "1002", 0, 30), twin = row(2015, "1002", 0, 30.004);
    const qint64 old1 = row(2011, "1002", 0, 1), old2 = row(2011, "1002", 0, 1);
    const qint64 orphanSubject = row(2015, "1122", 99, 4), yearZero = row(0, "1001", 0, 2);
    set.Exec("UPDATE yeGL SET jfjeLJ = 3, JE = 12 WHERE id = ?", {kept});
    PzJcSet::Load();
    lg::SetPzJcPeriod(2015, 1, 1);
    plat::seam::Script s;
    lg::PzJcRun run;
    ASSERT_TRUE(run.Begin(lg::PzJcZt.dbName));
    lg::CheckYeTable(run);
    ASSERT_TRUE(run.Finish());
    const QStringList repairs = PzJcSet::Repairs(run.lines);
    EXPECT_EQ(
        repairs,
        (QStringList{
            QStringLiteral("余额记录[编号 %1] 2015年1月 科目 1122 辅助科目编号 99：年初 4.00，月初 4.00，"
                           "其辅助科目不存在，已删除")
                .arg(orphanSubject),
            QStringLiteral("余额记录[编号 %1] 2015年1月 科目 1002 辅助科目编号 0：年初 30.00，借方累计 3.00，"
                           "贷方累计 0.00，月初 12.00：月初余额 12.00 改为年初余额 30.00，1月份之前的借贷方累计清零")
                .arg(kept),
            QStringLiteral("余额记录[编号 %1] 2015年1月 科目 1002 辅助科目编号 0：年初 30.00，月初 30.00，"
                           "与同年同科目的另一条余额重复，已删除")
                .arg(twin),
            QStringLiteral("余额记录[编号 %1] 0年1月 科目 1001 辅助科目编号 0：年初 2.00，月初 2.00，年度为 0，已删除")
                .arg(yearZero)}))
        << run.lines.join("\n").toStdString();
    EXPECT_EQ(set.Int("select count(*) from yeGL where id in (?, ?)", {old1, old2}), 2);
    EXPECT_EQ(set.Rows("select ncJE, JE, jfjeLJ from yeGL where id = ?", {kept}), QStringList{"30|30|0"});
}

TEST(PzJcBalances, OpeningTotalsThatDoNotBalanceAreNamed) {
    const struct {
        double credit;
        bool named;
    } cases[] = {{100.004, false}, {100.01, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.credit);
        PzJcSet set;
        set.CleanChart();
        set.Ye("1001", 0, 0, 100);
        set.Ye("4001", 0, 0, c.credit);
        const QStringList lines = PzJcSet::CheckOne(lg::CheckYeTable);
        EXPECT_EQ(PzJcSet::HasRun(
                      lines, {"　▲错误：年初余额借贷方不相等！", "　　　　　请在 [基础设置－－初始余额录入] 中检查。"}),
                  c.named);
    }
}

}  // namespace
