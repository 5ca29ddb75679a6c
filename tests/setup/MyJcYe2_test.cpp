// Opening balances: the zero and relation classes, the explanation chosen for an entry, the two
// trees, storing and removing an entry, and the full check's verdicts.
#include <gtest/gtest.h>

#include "core/MyPubStatus.h"
#include "setup/MyJcYe2.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

using lgtest::JcSet;
using plat::seam::Script;

lg::YeEntry Entry(double nc, double jf, double df, double yc, double nc2 = 0, double jf2 = 0, double df2 = 0,
                  double yc2 = 0) {
    return {{nc, jf, df, yc}, {nc2, jf2, df2, yc2}};
}

TEST(JcYe2Classes, ZeroAndRelationClassesOverTheCases) {
    struct Case {
        const char* name;
        lg::YeEntry e;
        int side, beginMonth, zero, relation;
    } cases[] = {
        {"nothing", Entry(0, 0, 0, 0), 0, 3, 0, 3},
        {"debit side holds", Entry(1000, 300, 200, 1100), 0, 3, 2, 3},
        {"debit side broken", Entry(1000, 300, 200, 1000), 0, 3, 2, 1},
        {"credit side holds", Entry(1000, 300, 200, 900), 1, 3, 2, 3},
        {"credit side read as debit", Entry(1000, 300, 200, 900), 0, 3, 2, 1},
        {"quantities only, holding", Entry(0, 0, 0, 0, 5, 1, 2, 4), 0, 3, 1, 3},
        {"quantities broken", Entry(10, 0, 0, 10, 5, 1, 2, 5), 0, 3, 3, 2},
        {"both broken", Entry(10, 0, 0, 11, 5, 0, 0, 4), 0, 3, 3, 0},
        {"January always holds", Entry(1000, 0, 0, 5), 0, 1, 2, 3},
        {"cents add up exactly", Entry(0.1, 0.2, 0, 0.3), 0, 3, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lg::YeZeroClass(c.e), c.zero);
        EXPECT_EQ(lg::YeRelationClass(c.e, c.side, c.beginMonth), c.relation);
    }
}

TEST(JcYe2Classes, ReadingRoundsAndCountsNonNumbersAsZero) {
    const lg::YeEntry e = lg::ReadYeEntry({" 1.005 ", "abc", "", "1,000", "0.12345", "-2", "", "1e2"});
    EXPECT_EQ(e.je.nc, 1.0);  // half to even
    EXPECT_EQ(e.je.jf, 0.0);
    EXPECT_EQ(e.je.yc, 0.0);  // thousands separators are no number here
    EXPECT_EQ(e.sl.nc, 0.1234);
    EXPECT_EQ(e.sl.jf, -2.0);
    EXPECT_EQ(e.sl.yc, 100.0);
}

TEST(JcYe2Classes, TypedTextsAreCheckedBeforeASave) {
    struct Case {
        const char* name;
        QStringList texts;
        int beginMonth;
        const char* message;  // empty: accepted
    } cases[] = {
        {"amounts and quantities in range", {"1.25", "", "-3", "", "1.2345", "", "", ""}, 3, ""},
        {"three decimals in an amount",
         {"1.255", "", "", "", "", "", "", ""},
         3,
         "年初余额(金额)小数个数不能超过[2]位！"},
        {"five decimals in a quantity",
         {"", "", "", "", "", "", "", "0.12345"},
         3,
         "月初余额(数量或外币)小数个数不能超过[4]位！"},
        {"not a number", {"", "12a", "", "", "", "", "", ""}, 3, "月初借方累计(金额)为非法数值,请检查!"},
        {"hidden inputs of a January set", {"5", "12a", "x", "", "", "", "", ""}, 1, ""},
        {"an amount of 1e17",
         {"", "", "", "100000000000000000", "", "", "", ""},
         3,
         "【月初余额(金额)】的数值 1e+17 超出范围，金额的绝对值不能超过 99,999,999,999.99！"},
        {"a quantity at its bound", {"", "", "", "", "999999999.9999", "", "", ""}, 3, ""},
        {"a quantity beyond its bound",
         {"", "", "", "", "1000000000", "", "", ""},
         3,
         "【年初余额(数量或外币)】的数值"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        const QString message = QString::fromUtf8(c.message);
        if (!message.isEmpty()) s.Message(message);
        EXPECT_EQ(lg::CheckYeTexts(c.texts, c.beginMonth), message.isEmpty());
        EXPECT_TRUE(s.Done());
    }
}

TEST(JcYe2Explain, TheFirstCaseThatAppliesIsChosen) {
    const lg::TMyKjkmData leaf0{"1001", false, 0, 0}, leaf7{"1122", false, 0, 7}, leaf4{"1403", false, 0, 4};
    const lg::TMyKjkmData nonLeaf{"1002", true, 3, 0};
    const lg::TMyFzkmData unit{5, false, 0, 0}, usd{6, false, 1, 1}, flipped{6, false, 1, 0}, other{9, true, 0, 0};
    struct Case {
        const char* name;
        lg::YeChoice c;
        int zero, relation, expected;
    } cases[] = {
        {"non-leaf account", {nonLeaf, 0, false, {}}, 0, 3, 1},
        {"no attribute but subjects", {leaf0, 2, false, {}}, 2, 3, 2},
        {"attribute without subjects", {leaf7, 0, false, {}}, 2, 3, 3},
        {"subject of another kind", {leaf7, 2, true, other}, 2, 3, 4},
        {"currency flag changed since stored", {leaf7, 2, true, flipped}, 2, 3, 5},
        {"amounts on an account kept per subject", {leaf7, 2, false, {}}, 2, 3, 6},
        {"no data on an account kept per subject", {leaf7, 2, false, {}}, 0, 3, 0},
        {"foreign subject without foreign amounts", {leaf7, 2, true, usd}, 2, 3, 7},
        {"quantity account without quantities", {leaf4, 1, true, unit}, 2, 3, 7},
        {"quantities on a plain account", {leaf0, 0, false, {}}, 3, 3, 8},
        {"quantities on a plain subject", {leaf7, 2, true, unit}, 1, 3, 8},
        {"relation broken", {leaf0, 0, false, {}}, 2, 1, 9},
        {"valid subject entry", {leaf7, 2, true, unit}, 2, 3, 0},
        {"valid foreign entry", {leaf7, 2, true, usd}, 3, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lg::YeIllegalCase(c.c, c.zero, c.relation), c.expected);
    }
}

TEST(JcYe2Explain, LongAndShortFormsDiffer) {
    const QStringList shortSix = lg::YeExplanation(6, false, false);
    EXPECT_EQ(shortSix, (QStringList{"", "●非法(06)", "  该会计科目要求辅助核算，所以在会计科目处不能有数据。", "",
                                     "●处理方法", "  选择会计科目，还要选择辅助科目，然后再输入数据；", ""}));
    EXPECT_TRUE(lg::YeExplanation(6, true, false).contains("  ( 可能需要重新选择账套才不会再提示错误。)"));
    EXPECT_TRUE(lg::YeExplanation(8, true, false).contains("  该会计科目不能有数量或外币数据。"));
    EXPECT_FALSE(lg::YeExplanation(8, true, false).contains("  或者是你原来对该辅助科目设置了外币属性"));
    EXPECT_TRUE(lg::YeExplanation(8, true, true).contains("  或者是你原来对该辅助科目设置了外币属性"));
    EXPECT_FALSE(lg::YeExplanation(7, false, true).contains("●产生原因"));
    EXPECT_EQ(lg::YeExplanation(9, true, false), lg::YeExplanation(9, false, false));
    EXPECT_TRUE(lg::YeExplanation(0, true, false).isEmpty());
    EXPECT_EQ(lg::YeQuantityCaption(4, false, 0), "数量");
    EXPECT_EQ(lg::YeQuantityCaption(14, true, 1), "外币");
    EXPECT_EQ(lg::YeQuantityCaption(7, true, 0), "(本列不必填写)");
}

// A set that starts in March 2024, with a small chart.
class JcYe2 : public ::testing::Test {
protected:
    JcSet set{"4222", "3"};
    void SetUp() override {
        lg::OperatorRights.clear();
        set.Km("1001", "库存现金", 0, 0);
        set.Km("1002", "银行存款", 0, 0);
        set.Km("100201", "工商银行", 0, 0, 1);
        set.Km("1122", "应收账款", 0, 0, 7);
        set.Km("1403", "原材料", 0, 0, 4);
        set.Km("2202", "应付账款", 1, 1);
        set.Km("4001", "实收资本", 2, 1);
        set.Leaves();
    }
    void Row(const QString& kjdm, int kjsx, qint64 fzdm1, int fzsx, double nc, double jf, double df, double je,
             double sl = 0) const {
        set.Exec(
            "INSERT INTO yeGL (year, month, kjdm, kjsx, fzdm1, fzsx, ncJE, jfjeLJ, dfjeLJ, JE, SL) "
            "VALUES (2024, 3, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {kjdm, kjsx, fzdm1, fzsx, nc, jf, df, je, sl});
    }
    QStringList YeRows() const {
        return set.Rows(
            "select year, month, kjdm, kjsx, fzdm1, fzsx, ncJE, ncSL, jfjeLJ, jfslLJ, dfjeLJ, dfslLJ, JE, SL "
            "from yeGL order by id");
    }
};

TEST_F(JcYe2, TreesShowLeavesSubjectsAndIllegalRows) {
    const qint64 jia = set.Fz(7, "甲公司"), yi = set.Fz(7, "乙公司"), dept = set.Fz(6, "财务部");
    Row("1002", 0, 0, 0, 5, 0, 0, 5);  // stored before 1002 got its sub-account
    Row("1122", 7, jia, 0, 10, 0, 0, 10);
    Row("1122", 7, dept, 0, 3, 0, 0, 3);  // a department under a unit account
    lg::Query leaves, subjects, rows;
    ASSERT_TRUE(lg::OpenQuery(leaves, JcSet::kDb, "select dm,mc,fx,sx from kjkmEndALL"));
    ASSERT_TRUE(lg::OpenQuery(subjects, JcSet::kDb, "select id,bh,mc,sx from fzkmGL "));
    ASSERT_TRUE(lg::OpenQuery(rows, JcSet::kDb, "select * from yeGL where year=2024 order by kjdm,fzdm1"));

    QStringList texts;
    for (const lg::YeKmNode& n : lg::BuildYeKmNodes(leaves.get(), rows.get())) texts << n.text;
    EXPECT_EQ(texts, (QStringList{"1001_库存现金", "100201_工商银行", "1002_( 非法：非末级科目 )", "1122_应收账款",
                                  "1403_原材料", "2202_应付账款", "4001_实收资本"}));
    const QList<lg::YeKmNode> km = lg::BuildYeKmNodes(leaves.get(), rows.get());
    EXPECT_TRUE(km[2].data.illegal);
    EXPECT_EQ(km[2].data.side, 3);
    EXPECT_FALSE(km[1].data.illegal);
    EXPECT_EQ(km[5].data.side, 1);

    const QList<lg::YeFzNode> fz = lg::BuildYeFzNodes(7, "1122", subjects.get(), rows.get());
    ASSERT_EQ(fz.size(), 3);
    EXPECT_EQ(fz[0].text, "(非法)财务部");
    EXPECT_TRUE(fz[0].data.illegal);
    EXPECT_EQ(fz[0].data.id, dept);
    EXPECT_EQ(fz[0].image, 4);
    EXPECT_EQ(fz[1].text, "甲公司");  // GBK order
    EXPECT_EQ(fz[1].image, 5);
    EXPECT_EQ(fz[2].text, "乙公司");
    EXPECT_EQ(fz[2].data.id, yi);
    EXPECT_FALSE(fz[2].data.illegal);
    // An account without an attribute lists only the subjects its rows carry, as illegal.
    EXPECT_TRUE(lg::BuildYeFzNodes(0, "1001", subjects.get(), rows.get()).isEmpty());
    Row("1001", 0, yi, 0, 1, 0, 0, 1);
    ASSERT_TRUE(lg::OpenQuery(rows, JcSet::kDb, "select * from yeGL where year=2024 order by kjdm,fzdm1"));
    const QList<lg::YeFzNode> plain = lg::BuildYeFzNodes(0, "1001", subjects.get(), rows.get());
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain[0].text, "(非法)乙公司");
}

TEST_F(JcYe2, StoringChangesTheEntryAndZerosRemoveIt) {
    const qint64 usd = set.Fz(7, "美国公司");
    const lg::YeKey key{"1122", 7, usd, 1};
    ASSERT_TRUE(lg::StoreYeEntry(JcSet::kDb, 2024, 3, key, Entry(1000, 300, 200, 1100, 10, 3, 2, 11)));
    EXPECT_EQ(YeRows(), (QStringList{"2024|3|1122|7|" + QString::number(usd) + "|1|1000|10|300|3|200|2|1100|11"}));
    const qint64 id = set.Int("select id from yeGL");
    ASSERT_TRUE(lg::StoreYeEntry(JcSet::kDb, 2024, 3, key, Entry(500, 0, 0, 500, 5, 0, 0, 5)));
    EXPECT_EQ(YeRows(), (QStringList{"2024|3|1122|7|" + QString::number(usd) + "|1|500|5|0|0|0|0|500|5"}));
    EXPECT_EQ(set.Int("select id from yeGL"), id);  // the row is changed, not replaced
    ASSERT_TRUE(lg::StoreYeEntry(JcSet::kDb, 2024, 1, {"1001", 0, 0, 0}, Entry(100, 0, 0, 0)));
    EXPECT_EQ(set.Rows("select month, ncJE, jfjeLJ, dfjeLJ, JE from yeGL where kjdm = '1001'"),
              (QStringList{"1|100|0|0|100"}));
    ASSERT_TRUE(lg::StoreYeEntry(JcSet::kDb, 2024, 3, key, Entry(0, 0, 0, 0)));
    EXPECT_EQ(set.Int("select count(*) from yeGL where kjdm = '1122'"), 0);
    // Another year's row of the same account stays.
    set.Exec("INSERT INTO yeGL (year, month, kjdm, ncJE, JE) VALUES (2025, 1, '1001', 7, 7)");
    ASSERT_TRUE(lg::StoreYeEntry(JcSet::kDb, 2024, 3, {"1001", 0, 0, 0}, Entry(0, 0, 0, 0)));
    EXPECT_EQ(set.Rows("select year, JE from yeGL"), (QStringList{"2025|7"}));
}

TEST_F(JcYe2, AFailingStoreLeavesTheTableAsItWas) {
    Row("1001", 0, 0, 0, 5, 0, 0, 5);
    const QStringList before = YeRows();
    set.FailOnWrite("UPDATE ON yeGL");
    QString err;
    EXPECT_FALSE(lg::StoreYeEntry(JcSet::kDb, 2024, 3, {"1001", 0, 0, 0}, Entry(9, 1, 0, 10), &err));
    EXPECT_TRUE(err.contains("injected failure"));
    EXPECT_EQ(YeRows(), before);
}

TEST_F(JcYe2, FullCheckOfAnEmptyTable) {
    const lg::YeCheckVerdict v = lg::YeFullCheck(JcSet::kDb, 2024);
    EXPECT_EQ(v.kind, lg::YeCheckVerdict::Empty);
    EXPECT_TRUE(v.message.startsWith("余额表为空！\n\n注：\n"));
}

TEST_F(JcYe2, FullCheckOfABalancedSet) {
    Row("1001", 0, 0, 0, 1000, 300, 200, 1100);
    Row("4001", 0, 0, 0, 1000, 200, 300, 1100);
    const lg::YeCheckVerdict v = lg::YeFullCheck(JcSet::kDb, 2024);
    ASSERT_EQ(v.kind, lg::YeCheckVerdict::Done) << v.message.toStdString();
    EXPECT_TRUE(
        v.message.startsWith("一、正常余额方向为借方的科目：\n　　年初余    额 =1000\n　　月初借方累计 =300\n"
                             "　　月初贷方累计 =200\n　　月初余    额 =1100\n\n　　满足[ 年初余额 + 月初借方累计 - "
                             "月初贷方累计 = 月初余额 ]"));
    EXPECT_TRUE(v.message.contains("　　满足[ 年初余额 - 月初借方累计 + 月初贷方累计 = 月初余额 ]"));
    EXPECT_TRUE(v.message.contains("三、两类科目的金额关系【★★★ 正确 ★★★】！\n\n注："));
}

TEST_F(JcYe2, FullCheckOfAnUnbalancedSetNamesTheDifference) {
    Row("1001", 0, 0, 0, 5000, 0, 0, 5000);
    Row("2202", 0, 0, 0, 4000, 0, 0, 4000);
    Row("4001", 0, 0, 0, 999.99, 0, 0, 999.99);
    const lg::YeCheckVerdict v = lg::YeFullCheck(JcSet::kDb, 2024);
    ASSERT_EQ(v.kind, lg::YeCheckVerdict::Done);
    EXPECT_EQ(v.sums.cn, 4999.99);
    EXPECT_TRUE(
        v.message.contains("三、两类科目的金额关系【★★★ 错误 ★★★】！信息如下：\n\n"
                           "    借方科目年初余额 － 贷方科目年初余额 ＝ 0.01\n"
                           "    借方科目月初余额 － 贷方科目月初余额 ＝ 0.01\n\n注："));
}

TEST_F(JcYe2, FullCheckStopsAtTheFirstIllegalRow) {
    const qint64 usd = set.Fz(7, "美国公司");
    set.Exec("UPDATE fzkmGL SET sx = 1 WHERE id = ?", {usd});
    const qint64 jia = set.Fz(7, "甲公司");
    struct Case {
        const char* name;
        std::function<void()> rows;
        const char* head;
        const char* body;
    } cases[] = {
        {"(a) not a leaf", [&] { Row("1002", 0, 0, 0, 5, 0, 0, 5); }, "非法(a)：", "会计代码为[1002]的科目非法"},
        {"(b) attribute changed", [&] { Row("1122", 6, jia, 0, 5, 0, 0, 5); }, "非法(b)：", "1122_应收账款"},
        {"(c) currency flag changed", [&] { Row("1122", 7, usd, 0, 5, 0, 0, 5); }, "非法(c)：", "辅助科目  美国公司"},
        {"(d) quantity without a quantity attribute", [&] { Row("1122", 7, jia, 0, 5, 0, 0, 5, 2); }, "非法(d)：",
         "1122_应收账款\n\n甲公司\n\n没有要求数量或外币核算"},
        {"(e) debit relation", [&] { Row("1001", 0, 0, 0, 5, 1, 0, 5); }, "非法(e)：", "金额数据不满足借贷余关系！"},
        {"(f) credit relation", [&] { Row("4001", 0, 0, 0, 5, 1, 0, 6); }, "非法(f)：", "4001_实收资本"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set.Exec("DELETE FROM yeGL");
        Row("1001", 0, 0, 0, 1, 0, 0, 1);  // a legal row before it
        c.rows();
        const lg::YeCheckVerdict v = lg::YeFullCheck(JcSet::kDb, 2024);
        EXPECT_EQ(v.kind, lg::YeCheckVerdict::Illegal);
        EXPECT_TRUE(v.message.startsWith(QString::fromUtf8(c.head) + "\n\n")) << v.message.toStdString();
        EXPECT_TRUE(v.message.contains(QString::fromUtf8(c.body))) << v.message.toStdString();
    }
}

TEST_F(JcYe2, FullCheckMovesCompatibleAttributesOnly) {
    set.Exec("UPDATE kjkmGL SET sx = 2 WHERE dm = '100201'");
    const qint64 bank = set.Fz(1, "基本户");
    Row("100201", 1, bank, 0, 50, 0, 0, 50);
    Row("4001", 0, 0, 0, 50, 0, 0, 50);
    const lg::YeCheckVerdict v = lg::YeFullCheck(JcSet::kDb, 2024);
    EXPECT_EQ(v.kind, lg::YeCheckVerdict::Done);
    EXPECT_EQ(v.migrated, 1);
    EXPECT_EQ(set.Int("select kjsx from yeGL where kjdm = '100201'"), 2);
    EXPECT_TRUE(v.message.contains("【★★★ 正确 ★★★】"));
}

TEST(JcYe2Numbers, GeneralFormatIgnoresTheLocale) {
    EXPECT_EQ(lg::YeNumberText(1000), "1000");
    EXPECT_EQ(lg::YeNumberText(-0.01), "-0.01");
    EXPECT_EQ(lg::YeNumberText(1234567.5), "1234567.5");
    EXPECT_EQ(lg::YeNumberText(-0.0), "0");
}

}  // namespace
