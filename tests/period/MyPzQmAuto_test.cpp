// The automatic vouchers of period end: each kind of definition on a small set, the numbers they
// take, the line rules they keep, and a run that stops leaving the set as it was.
#include <gtest/gtest.h>

#include <functional>

#include "period/MyPzQm.h"
#include "period/MyPzQmAuto.h"
#include "tests/period/PzQmSet.h"
#include "tests/support/QStringPrint.h"

namespace {

using lgtest::QmSet;
using Line = QmSet::Line;

// Cash 5000 and capital 5000 at the start; in January voucher 1 brings 1000 in, voucher 2 pays
// 200 of office costs: cash ends January at 5800.
void CashBooks(QmSet& s) {
    s.Opening("1001", 0, 5000);
    s.Opening("3001", 0, 5000);
    s.Voucher(1, 1, {{"1001", 0, 1000, 0}, {"3001", 0, 0, 1000}});
    s.Voucher(1, 2, {{"560201", 0, 200, 0}, {"1001", 0, 0, 200}});
}

TEST(AutoVouchers, ACustomVoucherTakesNumbersFormulasAndTheBalancingEntry) {
    QmSet s;
    CashBooks(s);
    const int bh = s.Def({{"LB", "0"}, {"zy0", "计提费用"}, {"fjs", 2}});
    // A plain number in the quantity of a formula line counts 0; an empty line is skipped.
    s.DefLine(bh, {{"zdy_XhInBH", 1},
                   {"zdy_zy1", "按现金计提"},
                   {"zdy_Kjdm", "560201"},
                   {"zdy_jfje", "？lg(1001,6)*0.1"},
                   {"zdy_jfsl", "5"}});
    s.DefLine(bh, {{"zdy_XhInBH", 2}, {"zdy_Kjdm", "1001"}, {"zdy_dfje", " 120.5 "}});
    s.DefLine(bh, {{"zdy_XhInBH", 3}, {"zdy_Kjdm", "2202"}, {"zdy_dfje", "平衡数"}});
    s.DefLine(bh, {{"zdy_XhInBH", 4}, {"zdy_Kjdm", "560202"}});
    const lg::PzQmSetRun r = s.Run(1);
    ASSERT_TRUE(r.booksDone) << s.Shown();
    // Numbered after the manual vouchers, dated the month's last day, signed by the operator.
    EXPECT_EQ(s.AutoLines(1), QStringList({"3|1|560201|0|0|0|580|0|0|0|", "3|2|1001|0|0|0|0|0|0|120.5|",
                                           "3|3|2202|0|0|0|0|0|0|459.5|"}));
    EXPECT_EQ(s.set.Rows("select zy, fjs, day, zdRen from pzGL where IsAuto <> 0 order by XhInPzh"),
              QStringList({"按现金计提|2|31|测试员", "计提费用|2|31|测试员", "计提费用|2|31|测试员"}));
    EXPECT_EQ(s.BookingMonth(), "2024.2");
}

// The formulas and the saved queries of a definition read through the run's own connection: they
// see the vouchers that the definitions before them wrote in the same transaction.
TEST(AutoVouchers, LaterDefinitionsSeeTheVouchersWrittenBeforeThem) {
    QmSet s;
    CashBooks(s);
    const int first = s.Def({{"LB", "0"}, {"zy0", "补记办公费"}});
    s.DefLine(first, {{"zdy_XhInBH", 1}, {"zdy_Kjdm", "560201"}, {"zdy_jfje", "100"}});
    s.DefLine(first, {{"zdy_XhInBH", 2}, {"zdy_Kjdm", "1001"}, {"zdy_dfje", "100"}});
    const int second = s.Def({{"LB", "0"}, {"zy0", "按办公费计提"}});
    s.DefLine(second, {{"zdy_XhInBH", 1}, {"zdy_Kjdm", "560202"}, {"zdy_jfje", "?lg(560201,2)"}});
    s.DefLine(second, {{"zdy_XhInBH", 2}, {"zdy_Kjdm", "2202"}, {"zdy_dfje", "平衡数"}});
    s.Carry("结转费用", {"5602"}, "3103", 0);
    ASSERT_TRUE(s.Run(1).booksDone) << s.Shown();
    EXPECT_EQ(s.AutoLines(1),
              QStringList({"3|1|560201|0|0|0|100|0|0|0|", "3|2|1001|0|0|0|0|0|0|100|", "4|1|560202|0|0|0|300|0|0|0|",
                           "4|2|2202|0|0|0|0|0|0|300|", "5|1|560201|0|0|0|0|0|0|300|", "5|2|560202|0|0|0|0|0|0|300|",
                           "5|3|3103|0|0|0|600|0|0|0|"}));
    EXPECT_EQ(s.Balance("5602", 1), 0.0);
}

// A voucher left without any amount is not written, and the next one takes its number.
TEST(AutoVouchers, AVoucherWithoutAmountsGivesItsNumberBack) {
    QmSet s;
    CashBooks(s);
    const int zero = s.Def({{"LB", "0"}, {"zy0", "零凭证"}});
    s.DefLine(zero, {{"zdy_XhInBH", 1}, {"zdy_Kjdm", "560201"}, {"zdy_jfje", "?lg(560202,2)"}});
    s.DefLine(zero, {{"zdy_XhInBH", 2}, {"zdy_Kjdm", "1001"}, {"zdy_dfje", "平衡数"}});
    s.Carry("结转费用", {"5602"}, "3103", 0);
    ASSERT_TRUE(s.Run(1).booksDone) << s.Shown();
    EXPECT_EQ(s.AutoLines(1), QStringList({"3|1|560201|0|0|0|0|0|0|200|", "3|2|3103|0|0|0|200|0|0|0|"}));
    EXPECT_TRUE(s.Memo().contains("[零凭证] 生成后没有数据，故没有生成凭证。")) << s.Shown();
}

// The stock of 甲商品 opens at 10 for 1000; in February 10 more come in for 1300, so that the
// moving average is 115 and last month's price 100.
class SalesCost : public ::testing::Test {
protected:
    void SetUp() override {
        s.Opening("1405", s.itemA, 1000, 10);
        s.Opening("2202", 0, 1000);
        s.Voucher(2, 1, {{"1405", s.itemA, 1300, 0, 10}, {"2202", 0, 0, 1300}});
    }
    void Sell(double qty, qint64 item) {
        s.Voucher(2, 2, {{"1001", 0, qty * 200, 0}, {"5001", item, 0, qty * 200, 0, qty}});
    }
    void Define(int kmDj) {
        s.Def({{"LB", "1"},
               {"zy0", "结转销售成本"},
               {"km_sp", "1405"},
               {"km_sr", "5001"},
               {"km_cb", "5401"},
               {"km_dj", kmDj}});
    }
    QmSet s{2};
};

TEST_F(SalesCost, ByMovingAverageOrLastMonthsPriceAndBeyondTheStock) {
    const QString a = QString::number(s.itemA);
    struct Case {
        const char* name;
        int kmDj;
        double sold;
        QStringList lines;
        bool negative;
    } cases[] = {
        {"moving average", 0, 5, {"3|0|5401|0|0|0|575|0|0|0|", "3|1|1405|" + a + "|0|0|0|5|115|575|"}, false},
        {"last month's price", 1, 5, {"3|0|5401|0|0|0|500|0|0|0|", "3|1|1405|" + a + "|0|0|0|5|100|500|"}, false},
        {"the whole stock leaves with its value",
         0,
         20,
         {"3|0|5401|0|0|0|2300|0|0|0|", "3|1|1405|" + a + "|0|0|0|20|115|2300|"},
         false},
        {"beyond the stock", 0, 25, {"3|0|5401|0|0|0|2875|0|0|0|", "3|1|1405|" + a + "|0|0|0|25|115|2875|"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Exec("delete from pzAutoMcGL2");
        s.Exec("delete from pzGL where pzh = 2");
        Sell(c.sold, s.itemA);
        Define(c.kmDj);
        ASSERT_TRUE(s.Run(2).booksDone) << s.Shown();
        EXPECT_EQ(s.AutoLines(2), c.lines);
        EXPECT_EQ(s.Memo().contains("[甲商品] 的销售数量大于库存"), c.negative) << s.Shown();
    }
    // Sold beyond the stock, the stock is left below zero.
    EXPECT_EQ(s.Balance("1405", 2), -575.0);
}

// An item whose stock has no value leaves with amount 0: its line of quantities is written all
// the same and keeps its number.
TEST_F(SalesCost, StockWithoutValueLeavesWithItsQuantity) {
    s.Opening("1405", s.itemB, 0, 3);
    Sell(3, s.itemB);
    Define(0);
    const int next = s.Def({{"LB", "0"}, {"zy0", "其后"}});
    s.DefLine(next, {{"zdy_XhInBH", 1}, {"zdy_Kjdm", "560201"}, {"zdy_jfje", "10"}});
    s.DefLine(next, {{"zdy_XhInBH", 2}, {"zdy_Kjdm", "1001"}, {"zdy_dfje", "10"}});
    ASSERT_TRUE(s.Run(2).booksDone) << s.Shown();
    EXPECT_EQ(s.AutoLines(2), QStringList({"3|1|1405|" + QString::number(s.itemB) + "|0|0|0|3|0|0|",
                                           "4|1|560201|0|0|0|10|0|0|0|", "4|2|1001|0|0|0|0|0|0|10|"}));
}

// January: opening cash 5000 and capital 5000; a sale of 1000, office costs of 200 and 50, and a
// cost of 300 taken from 甲商品.
class Carries : public ::testing::Test {
protected:
    void SetUp() override {
        s.Opening("1001", 0, 5000);
        s.Opening("3001", 0, 5000);
        s.Opening("1405", s.itemA, 1000, 10);
        s.Opening("2202", 0, 1000);
        s.Voucher(1, 1, {{"1001", 0, 1000, 0}, {"5001", 0, 0, 1000}});
        s.Voucher(1, 2, {{"560201", 0, 200, 0}, {"560202", 0, 50, 0}, {"1001", 0, 0, 250}});
        s.Voucher(1, 3, {{"5401", 0, 300, 0}, {"1405", s.itemA, 0, 300, 0, 3}});
    }
    QmSet s;
};

TEST_F(Carries, ByBalanceBySumsAndLastMonthsBalance) {
    struct Case {
        const char* name;
        QStringList from;
        int toKjfx, toUseYe;
        QStringList lines;
    } cases[] = {
        // Lines of 5001, an account with quantities, carry an amount without its quantity: flagged.
        {"income to the credit side", {"5001"}, 1, 0, {"4|1|5001|0|0|0|1000|0|0|0|1", "4|2|3103|0|0|0|0|0|0|1000|"}},
        {"expenses, the details of a parent among them",
         {"5401", "5602"},
         0,
         0,
         {"4|1|5401|0|0|0|0|0|0|300|", "4|2|560201|0|0|0|0|0|0|200|", "4|3|560202|0|0|0|0|0|0|50|",
          "4|4|3103|0|0|0|550|0|0|0|"}},
        {"a credit balance to the debit side changes sign",
         {"5001"},
         0,
         0,
         {"4|1|5001|0|0|0|0|0|0|-1000|1", "4|2|3103|0|0|0|-1000|0|0|0|"}},
        {"the year's amounts", {"5001"}, 1, 1, {"4|1|5001|0|0|0|1000|0|0|0|1", "4|2|3103|0|0|0|0|0|0|1000|"}},
        {"last month's balance at the start month is the opening one",
         {"3001"},
         1,
         2,
         {"4|1|3001|0|0|0|5000|0|0|0|", "4|2|3103|0|0|0|0|0|0|5000|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Exec("delete from pzAutoMcGL2");
        s.Exec("delete from pzAutoDyGL2");
        s.Carry(c.name, c.from, "3103", c.toKjfx, c.toUseYe);
        ASSERT_TRUE(s.Run(1).booksDone) << s.Shown();
        EXPECT_EQ(s.AutoLines(1), c.lines);
    }
}

// A shipped definition names the income account; the first detail added under it must not stop
// its transfer, or the income stays in the balance sheet.
TEST_F(Carries, ACarryFollowsTheDetailsAddedUnderItsAccount) {
    s.set.Km("500101", "商品销售", 3, 1);
    s.set.Km("500102", "劳务收入", 3, 1);
    s.set.Leaves();
    s.Exec("update pzGL set kjdm = '500101' where kjdm = '5001'");
    s.Voucher(1, 4, {{"1001", 0, 400, 0}, {"500102", 0, 0, 400}});
    s.Carry("结转收入", {"5001"}, "3103", 1);
    ASSERT_TRUE(s.Run(1).booksDone) << s.Shown();
    EXPECT_EQ(s.AutoLines(1), QStringList({"5|1|500101|0|0|0|1000|0|0|0|", "5|2|500102|0|0|0|400|0|0|0|",
                                           "5|3|3103|0|0|0|0|0|0|1400|"}));
    EXPECT_EQ(s.Balance("5001", 1), 0.0);
    EXPECT_EQ(s.Balance("3103", 1), 1400.0);
}

// Three assets of 33.335 a month: each credit rounds to 33.34, so the last of the two charges takes
// 33.35 rather than 33.34 and the voucher balances. A definition of this kind has no lines of its
// own and is generated all the same.
TEST(AutoVouchers, DepreciationPutsTheRemainderOnTheLastCharge) {
    QmSet s;
    const qint64 a1 = s.Asset("电脑", 1000, 33.335, "560201");
    const qint64 a2 = s.Asset("打印机", 1000, 33.335, "560201");
    const qint64 a3 = s.Asset("汽车", 1000, 33.335, "560202");
    s.Def({{"LB", "3"}, {"zy0", "计提折旧"}, {"bz", "0"}});
    ASSERT_TRUE(s.Run(1).booksDone) << s.Shown();
    const auto credit = [](int xh, qint64 id) {
        return QStringLiteral("1|%1|1602|%2|0|0|0|0|0|33.34|").arg(xh).arg(id);
    };
    EXPECT_EQ(s.AutoLines(1), QStringList({"1|1|560201|0|0|0|66.67|0|0|0|", "1|2|560202|0|0|0|33.35|0|0|0|",
                                           credit(3, a1), credit(4, a2), credit(5, a3)}));
    EXPECT_TRUE(s.Memo().contains("本期没有数据")) << s.Shown();
    EXPECT_FALSE(s.Memo().contains("没有定义")) << s.Shown();
    // Without any definition the month keeps no automatic voucher, and the notice says why.
    s.Exec("delete from pzAutoMcGL2");
    ASSERT_TRUE(s.Run(1).booksDone) << s.Shown();
    EXPECT_TRUE(s.AutoLines(1).isEmpty());
    EXPECT_TRUE(s.Memo().contains("[基础设置－期末自动生成凭证设置]没有定义。")) << s.Shown();
}

TEST(AutoVouchers, DefinitionsThatAreNotDueSayWhy) {
    QmSet s(5);
    const int quarterly = s.Def({{"LB", "2"}, {"zy0", "季末结转"}, {"iWhen", 1}});
    s.DefLine(quarterly, {{"fromKjdm", "5001"}});
    s.Def({{"LB", "2"}, {"zy0", "年末结转"}, {"iWhen", 2}});
    s.Def({{"LB", "2"}, {"zy0", "暂停的"}, {"iWhen", 3}});
    ASSERT_TRUE(s.Run(5).booksDone) << s.Shown();
    EXPECT_TRUE(s.Memo().contains("自动凭证 [季末结转] 本月没做(季末才做)")) << s.Shown();
    EXPECT_TRUE(s.Memo().contains("自动凭证 [年末结转]本月没做(年末才做)")) << s.Shown();
    EXPECT_TRUE(s.Memo().contains("自动凭证 [暂停的]本月没做(因设了暂停)")) << s.Shown();
    // Four of a kind: one notice for all of them.
    for (int i = 0; i < 3; ++i) s.Def({{"LB", "2"}, {"zy0", QString("季末%1").arg(i)}, {"iWhen", 1}});
    ASSERT_TRUE(s.Run(5).booksDone) << s.Shown();
    EXPECT_EQ(s.Memo().count("季末才做"), 1) << s.Shown();
    EXPECT_TRUE(s.Memo().contains("一些自动生成的凭证被设置了季末才做，故本月没做。")) << s.Shown();
}

TEST(AutoVouchers, RenumberingClosesTheGapsOfTheMonth) {
    for (bool renumber : {false, true}) {
        SCOPED_TRACE(renumber ? "renumbered" : "as numbered");
        QmSet s;
        CashBooks(s);
        s.Exec("update pzGL set pzh = 4 where pzh = 2");
        s.Carry("结转费用", {"5602"}, "3103", 0);
        ASSERT_TRUE(s.Run(1, {false, renumber}).booksDone) << s.Shown();
        EXPECT_EQ(s.set.Rows("select distinct pzh from pzGL where year = 2024 and month = 1 order by pzh"),
                  renumber ? QStringList({"1", "2", "3"}) : QStringList({"1", "4", "5"}));
        EXPECT_EQ(s.Memo().contains("☆1月份的凭证号已经重排。"), renumber) << s.Shown();
    }
}

// Processing a month again throws its automatic vouchers away and makes the same ones.
TEST(AutoVouchers, TheSameMonthTwiceGivesTheSameBooks) {
    QmSet s;
    CashBooks(s);
    s.Voucher(1, 3, {{"1001", 0, 700, 0}, {"5001", 0, 0, 700}});
    s.Carry("结转收入", {"5001"}, "3103", 1);
    s.Carry("结转费用", {"5602"}, "3103", 0);
    ASSERT_TRUE(s.Run(1).booksDone) << s.Shown();
    const QStringList once = s.Books();
    ASSERT_TRUE(s.Run(1).booksDone) << s.Shown();
    EXPECT_EQ(s.Books(), once);
    EXPECT_EQ(s.AutoLines(1).size(), 4);
}

// A run that stops anywhere leaves the set as it was before Start: last run's automatic vouchers,
// the vouchers written earlier in this run and the booking month. The report names the step and
// the reason.
TEST(AutoVouchers, AStoppedRunLeavesTheSetAsItWas) {
    struct Case {
        const char* name;
        std::function<void(QmSet&)> add;
        const char* why;
    } cases[] = {
        {"a voucher that does not balance",
         [](QmSet& s) {
             const int bh = s.Def({{"LB", "0"}, {"zy0", "不平"}});
             s.DefLine(bh, {{"zdy_XhInBH", 1}, {"zdy_Kjdm", "560201"}, {"zdy_jfje", "100"}});
             s.DefLine(bh, {{"zdy_XhInBH", 2}, {"zdy_Kjdm", "1001"}, {"zdy_dfje", "90"}});
         },
         "生成后借贷不平"},
        {"a formula with an error",
         [](QmSet& s) {
             const int bh = s.Def({{"LB", "0"}, {"zy0", "错公式"}});
             s.DefLine(bh, {{"zdy_XhInBH", 1}, {"zdy_Kjdm", "560201"}, {"zdy_jfje", "?nosuch(1)"}});
             s.DefLine(bh, {{"zdy_XhInBH", 2}, {"zdy_Kjdm", "1001"}, {"zdy_dfje", "平衡数"}});
         },
         "?nosuch(1)"},
        {"a sequence formula",
         [](QmSet& s) {
             const int bh = s.Def({{"LB", "0"}, {"zy0", "含序列公式"}});
             s.DefLine(bh, {{"zdy_XhInBH", 1}, {"zdy_Kjdm", "560201"}, {"zdy_jfje", "?会计序列(1001)"}});
             s.DefLine(bh, {{"zdy_XhInBH", 2}, {"zdy_Kjdm", "1001"}, {"zdy_dfje", "平衡数"}});
         },
         "不能使用序列公式"},
        {"a missing account",
         [](QmSet& s) {
             const int bh = s.Def({{"LB", "0"}, {"zy0", "无此科目"}});
             s.DefLine(bh, {{"zdy_XhInBH", 1}, {"zdy_Kjdm", "9999"}, {"zdy_jfje", "100"}});
             s.DefLine(bh, {{"zdy_XhInBH", 2}, {"zdy_Kjdm", "1001"}, {"zdy_dfje", "100"}});
         },
         "科目[9999]不存在"},
        {"an account that has details",
         [](QmSet& s) {
             const int bh = s.Def({{"LB", "0"}, {"zy0", "非末级"}});
             s.DefLine(bh, {{"zdy_XhInBH", 1}, {"zdy_Kjdm", "5602"}, {"zdy_jfje", "100"}});
             s.DefLine(bh, {{"zdy_XhInBH", 2}, {"zdy_Kjdm", "1001"}, {"zdy_dfje", "100"}});
         },
         "科目[5602]不是末级科目"},
        {"an amount beyond the bound, which the month totals' cents could not hold",
         [](QmSet& s) {
             const int bh = s.Def({{"LB", "0"}, {"zy0", "天文数字"}});
             s.DefLine(bh, {{"zdy_XhInBH", 1}, {"zdy_Kjdm", "560201"}, {"zdy_jfje", "100000000000000000"}});
             s.DefLine(bh, {{"zdy_XhInBH", 2}, {"zdy_Kjdm", "1001"}, {"zdy_dfje", "平衡数"}});
         },
         "第 1 行（科目 560201）【借方金额】的数值 1e+17 超出范围"},
        {"a carry to a missing account", [](QmSet& s) { s.Carry("结转到无", {"5001"}, "3999", 1); },
         "科目[3999]不存在"},
        {"depreciation without an account of accumulated depreciation",
         [](QmSet& s) {
             s.Exec("update kjkmGL set sx = 0 where dm = '1602'");
             s.Def({{"LB", "3"}, {"zy0", "计提折旧"}});
         },
         "固定资产折旧"},
        {"a write that fails in the third definition",
         [](QmSet& s) {
             s.Carry("结转收入", {"5001"}, "3103", 1);
             s.Exec(
                 "CREATE TRIGGER t_fail BEFORE INSERT ON pzGL WHEN NEW.zy = '结转收入'"
                 " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
         },
         "injected failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QmSet s;
        CashBooks(s);
        s.Voucher(1, 3, {{"1001", 0, 700, 0}, {"5001", 0, 0, 700}});
        const int first = s.Def({{"LB", "0"}, {"zy0", "先生成"}});
        s.DefLine(first, {{"zdy_XhInBH", 1}, {"zdy_Kjdm", "560202"}, {"zdy_jfje", "10"}});
        s.DefLine(first, {{"zdy_XhInBH", 2}, {"zdy_Kjdm", "1001"}, {"zdy_dfje", "10"}});
        s.Carry("结转费用", {"5602"}, "3103", 0);
        ASSERT_TRUE(s.Run(1).booksDone) << s.Shown();
        s.SetBookingMonth(2024, 1);
        c.add(s);
        const QStringList before = s.Snapshot();
        const lg::PzQmSetRun r = s.Run(1);
        EXPECT_FALSE(r.booksDone);
        EXPECT_FALSE(r.moved);
        EXPECT_EQ(s.Snapshot(), before);
        EXPECT_TRUE(s.Memo().contains("账套的数据保持处理前的样子，没有任何改动")) << s.Shown();
        EXPECT_TRUE(s.Memo().contains(QString::fromUtf8(c.why))) << s.Shown();
    }
}

// December writes next year's opening rows: the year-end balances of every leaf account and
// subject, and nothing for those that end at zero.
TEST(AutoVouchers, DecemberOpensNextYearWithTheYearEndBalances) {
    QmSet s(12);
    CashBooks(s);
    s.Opening("1405", s.itemA, 1000, 10);
    s.Opening("2202", 0, 1000);
    s.Voucher(12, 1, {{"1001", 0, 700, 0}, {"5001", 0, 0, 700}});
    s.Voucher(12, 2, {{"5401", 0, 300, 0}, {"1405", s.itemA, 0, 300, 0, 3}});
    s.Carry("结转收入", {"5001"}, "3103", 1);
    s.Carry("结转费用", {"5401", "5602"}, "3103", 0);
    s.Exec("insert into yeGL (year, month, kjdm, JE, ncJE) values (2025, 1, '1001', 1, 1)");  // an old row
    const lg::PzQmSetRun r = s.Run(12);
    ASSERT_TRUE(r.booksDone) << s.Shown();
    EXPECT_EQ(s.BookingMonth(), "2025.1");
    EXPECT_EQ(s.set.Rows("select kjdm, fzdm1, ncJE, JE, ncSL, SL from yeGL where year = 2025 and month = 1"
                         " order by kjdm, fzdm1"),
              QStringList({"1001|0|6500|6500|0|0", "1405|" + QString::number(s.itemA) + "|700|700|7|7",
                           "2202|0|1000|1000|0|0", "3001|0|6000|6000|0|0", "3103|0|200|200|0|0"}));
    for (const char* kjdm : {"1001", "1405", "2202", "3001", "3103"})
        EXPECT_EQ(s.Balance(kjdm, 1, 2025), s.Balance(kjdm, 12)) << kjdm;
}

}  // namespace
