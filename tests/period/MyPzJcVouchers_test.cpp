// The voucher checks of the data check and the renumbering of the checked months.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "period/MyPzJcVouchers.h"
#include "tests/period/PzJcFixture.h"
#include "tests/support/QStringPrint.h"

namespace {

using lgtest::PzJcSet;

// A balanced voucher of two lines, numbered pzh, in January 2024.
void Voucher(const PzJcSet& set, int pzh, double amount = 10) {
    set.Line({.pzh = pzh, .xh = 1, .kjdm = "1001", .jf = amount});
    set.Line({.pzh = pzh, .xh = 2, .kjdm = "2202", .df = amount});
}

TEST(PzJcVouchers, AGapIsNamedFromTheNumberBeforeIt) {
    const struct {
        const char* name;
        QList<int> numbers;
        QStringList gaps;
    } cases[] = {
        {"1, 2, 4", {1, 2, 4}, {"　△提示：中间断号的凭证号: 2024.1 凭证号: 2 跳到 4"}},
        {"2, 3", {2, 3}, {"　△提示：中间断号的凭证号: 2024.1 凭证号: 0 跳到 2"}},
        {"1, 2, 3", {1, 2, 3}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PzJcSet set;
        set.CleanChart();
        for (int n : c.numbers) Voucher(set, n);
        EXPECT_EQ(PzJcSet::CheckOne(lg::CheckVouchers).filter("断号"), c.gaps);
    }
}

// Lines of one voucher that share a number are numbered afresh, ties in the order they were
// stored; a voucher whose numbers only skip one keeps them.
TEST(PzJcVouchers, RepeatedLineNumbersAreNumberedAfresh) {
    PzJcSet set;
    set.CleanChart();
    for (int xh : {1, 2, 2, 3}) set.Line({.pzh = 1, .xh = xh, .kjdm = "1001", .jf = double(xh)});
    for (int xh : {1, 3}) set.Line({.pzh = 2, .xh = xh, .kjdm = "1001", .jf = double(xh)});
    const QStringList lines = PzJcSet::CheckOne(lg::CheckVouchers);
    EXPECT_EQ(set.Rows("select XhInPzh from pzGL where pzh = 1 order by id"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(set.Rows("select XhInPzh from pzGL where pzh = 2 order by id"), (QStringList{"1", "3"}));
    EXPECT_EQ(PzJcSet::Repairs(lines), QStringList{"凭证 2024.1 #1 的行号有重复（1、2、2、3），重排为 1 至 4"});
}

TEST(PzJcVouchers, APriceAgreesWithinOneCent) {
    const struct {
        double amount, quantity, price;
        bool agrees;
    } cases[] = {{100, 3, 33.33, true},    {100, 3, 33.35, false}, {100, 3, 33.3233, true},
                 {100, 3, 33.3232, false}, {-50, 2, -25, true},    {10, 0, 99, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(lg::PzJcPriceAgrees(c.amount, c.quantity, c.price), c.agrees);
    }
}

// Quantity and foreign-currency lines without their figures are errors (adjustment lines
// excepted); a line that keeps neither loses a stray quantity and price but keeps its amounts.
TEST(PzJcVouchers, QuantitiesThatMustBeThereAndThoseThatMustNot) {
    PzJcSet set;
    set.CleanChart();
    const qint64 goods = set.Subject(3, "螺丝"), usd = set.Subject(1, "美元户");
    set.Exec("UPDATE fzkmGL SET sx = 1, wbMC = '美元' WHERE id = ?", {usd});
    set.Line({.pzh = 1, .xh = 1, .kjdm = "1405", .kjsx = 4, .fzdm1 = goods, .jf = 100});
    set.Line({.pzh = 1, .xh = 2, .kjdm = "1001", .df = 100, .jfsl = 2, .jfdj = 5});
    set.Line({.pzh = 2, .xh = 1, .kjdm = "1002", .fzdm1 = usd, .jf = 70});
    set.Line({.pzh = 2, .xh = 2, .kjdm = "1405", .kjsx = 4, .fzdm1 = goods, .df = 70});
    set.Exec("UPDATE pzGL SET fzsx = 1 WHERE fzdm1 = ?", {usd});
    set.Exec("UPDATE pzGL SET bz = '1' WHERE pzh = 2 AND XhInPzh = 2");
    const QStringList lines = PzJcSet::CheckOne(lg::CheckVouchers);
    EXPECT_EQ(lines.filter("没有"), (QStringList{"　▲错误：你设置了数量核算, 但却没有数量数据！  凭证号: 2024.1 #1",
                                                 "　▲错误：你设置了外币核算, 但却没有外币数据!  凭证号: 2024.1 #2"}));
    EXPECT_EQ(set.Rows("select jfje, dfje, jfsl, jfdj from pzGL where pzh = 1 and XhInPzh = 2"),
              QStringList{"0|100|0|0"});
    EXPECT_EQ(PzJcSet::Repairs(lines),
              QStringList{"凭证 2024.1 #1 第 2 行（科目 1001）不核算数量与外币，清除了借方数量 2、借方单价 5"});
}

// The impossible period is mended before anything else reads the vouchers: the voucher that
// came from month 13 is checked under its new number.
TEST(PzJcVouchers, AVoucherOfAnImpossibleMonthIsMovedWholeAndCheckedThere) {
    PzJcSet set;
    set.CleanChart();
    Voucher(set, 1);
    Voucher(set, 2);
    set.Line({.month = 13, .pzh = 5, .xh = 1, .kjdm = "1001", .jf = 3});
    set.Line({.month = 13, .pzh = 5, .xh = 2, .kjdm = "2202", .df = 2});
    set.Line({.month = 0, .pzh = 5, .xh = 1, .kjdm = "1001", .jf = 4});
    set.Line({.month = 0, .pzh = 5, .xh = 2, .kjdm = "2202", .df = 4});
    set.Line({.year = 0, .month = 2, .pzh = 1, .xh = 1, .kjdm = "1001", .jf = 6, .day = 30});
    const QStringList lines = PzJcSet::CheckOne(lg::CheckVouchers);
    EXPECT_EQ(PzJcSet::Repairs(lines),
              (QStringList{"期间错误的凭证 0.2 #1（1 行）整笔移到记账月份，成为 2024.1 #3",
                           "期间错误的凭证 2024.0 #5（2 行）整笔移到记账月份，成为 2024.1 #4",
                           "期间错误的凭证 2024.13 #5（2 行）整笔移到记账月份，成为 2024.1 #5"}));
    EXPECT_EQ(set.Rows("select pzh, count(*), sum(jfje), sum(dfje) from pzGL where year = 2024 and month = 1 "
                       "group by pzh order by pzh"),
              (QStringList{"1|2|10|10", "2|2|10|10", "3|1|6|0", "4|2|4|4", "5|2|3|2"}));
    EXPECT_EQ(set.Int("select day from pzGL where jfje = 6"), 30);
    EXPECT_TRUE(lines.contains("　▲错误：借贷不平的凭证号: 2024.1 #5"));
    EXPECT_TRUE(lines.contains("　▲错误：借贷不平的凭证号: 2024.1 #3"));
}

// What the lines name and the chart or the subjects lack is named line by line and never
// deleted.
TEST(PzJcVouchers, MissingAccountsAndSubjectsAreNamedAndTheLinesStay) {
    PzJcSet set;
    set.CleanChart();
    set.Line({.pzh = 1, .xh = 1, .kjdm = "9999", .jf = 5});
    set.Line({.pzh = 1, .xh = 2, .kjdm = "1122", .kjsx = 7, .fzdm1 = 42, .df = 5});
    set.Exec("UPDATE pzGL SET fzdm2 = 43 WHERE XhInPzh = 1");
    const QStringList lines = PzJcSet::CheckOne(lg::CheckVouchers);
    EXPECT_TRUE(lines.contains("　▲错误：代码非法的凭证号: 2024.1 #1  代码: 9999"));
    EXPECT_TRUE(lines.contains("　▲错误：辅助科目非法的凭证号: 2024.1 #1"));
    EXPECT_TRUE(lines.contains("　▲错误：日记账对方单位非法的凭证号: 2024.1 #1"));
    EXPECT_EQ(set.Int("select count(*) from pzGL"), 2);
}

TEST(PzJcVouchers, TablesOfMismatchesSayWhenTheyStopAtTwenty) {
    const struct {
        int rows;
        QString heading;
    } cases[] = {{20, "　▲错误：余额中的会计科目属性与会计科目表中的属性不符的前20个记录："},
                 {19, "　▲错误：余额中的会计科目属性与会计科目表中的属性不符的记录："}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        PzJcSet set;
        set.CleanChart();
        for (int i = 0; i < c.rows; ++i) set.Ye("1001", 3, 0, i);
        set.Ye("1122", 7, 0, 1);  // the same attribute: not listed
        const QStringList lines = PzJcSet::CheckOne(lg::CheckVouchers);
        EXPECT_TRUE(PzJcSet::HasRun(lines, {c.heading, "", "　会计科目　科目表中属性　余额中的属性"}))
            << lines.join("\n").toStdString();
        EXPECT_EQ(lines.filter("　1001_库存现金__(无)________实物(2024年初)").size(), c.rows);
        EXPECT_TRUE(lines.contains("　请在 [基础设置－－初始余额录入] 中做[全面检测]检查。"));
    }
}

TEST(PzJcVouchers, AtMostTenVouchersOfSeveralDebitsAndCreditsAreNamed) {
    PzJcSet set;
    set.CleanChart();
    for (int pzh = 1; pzh <= 12; ++pzh) {
        set.Line({.pzh = pzh, .xh = 1, .kjdm = "1001", .jf = 5});
        set.Line({.pzh = pzh, .xh = 2, .kjdm = "1002", .jf = 5});
        set.Line({.pzh = pzh, .xh = 3, .kjdm = "2202", .df = 6});
        set.Line({.pzh = pzh, .xh = 4, .kjdm = "4001", .df = 4});
    }
    const QStringList lines = PzJcSet::CheckOne(lg::CheckVouchers);
    EXPECT_TRUE(PzJcSet::HasRun(lines, {"　△提示：多借多贷的凭证号（只显示前10个！）：", "", "　　2024.1 #1"}));
    EXPECT_EQ(lines.filter(QRegularExpression("^　　2024\\.1 #\\d+$")).size(), 10);
    EXPECT_FALSE(lines.contains("　　2024.1 #11"));
}

// Renumbering follows the checks when it is asked for: a month with a gap is renumbered and
// named, a month numbered 1 to n is not named.
TEST(PzJcRenumber, OnlyAMonthWithAGapIsRenumberedAndNamed) {
    PzJcSet set;
    set.CleanChart();
    Voucher(set, 1);
    Voucher(set, 3);
    set.Line({.month = 2, .pzh = 1, .xh = 1, .kjdm = "1001", .jf = 1});
    set.Line({.month = 2, .pzh = 1, .xh = 2, .kjdm = "2202", .df = 1});
    PzJcSet::Load();
    lg::SetPzJcPeriod(2024, 1, 2);
    plat::seam::Script s;
    const QStringList lines = lg::CheckPzJcSet(false, true);
    EXPECT_EQ(lines.filter("☆"), QStringList{"　☆1月份的凭证号已经重排。"});
    EXPECT_EQ(set.Rows("select distinct month, pzh from pzGL order by month, pzh"), (QStringList{"1|1", "1|2", "2|1"}));
    EXPECT_EQ(lg::CheckPzJcSet(false, true).filter("☆"), QStringList());
}

}  // namespace
