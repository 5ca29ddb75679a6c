// The universal summary's logic: the ranks as items are ticked and unticked, the checks of the
// items and bounds, the intervals at and around each bound, the statement against the same
// grouping written over the saved queries A3 and A3_1j, and the totals of a result.
#include "analysis/MyScTotal.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <vector>

#include "core/MyDBUtils.h"
#include "platform/db/Dataset.h"
#include "tests/analysis/SummaryBook.h"

namespace {

using lg::SummaryRanks;

// Replays the clicks one at a time on ranks that start at zero, so each call of
// RenumberSummaryItems works on what the earlier clicks left. For {2, 3, 4, -3} the three ticks
// give items 2, 3 and 4 the ranks 1, 2 and 3; unticking 3 then moves item 4 up to rank 2. The sign
// carries the direction, so item numbers must start at 1.
SummaryRanks Tick(const std::vector<int>& clicks) {
    // A positive number ticks that item, a negative one unticks it.
    SummaryRanks r{};
    for (int c : clicks) lg::RenumberSummaryItems(r, std::abs(c), c > 0);
    return r;
}

TEST(SummaryRanks, FollowTheOrderOfTickingWithoutGaps) {
    // In `ranks` the place is the item number less one and the value is its rank, 0 meaning not
    // ticked. So {2, 0, 0, 0, 1, 0, 3} reads as item 5 first, item 1 second, item 7 third.
    const struct {
        const char* what;
        std::vector<int> clicks;
        SummaryRanks ranks;
    } cases[] = {
        {"one item", {6}, {0, 0, 0, 0, 0, 1, 0}},
        {"in the order ticked", {5, 1, 7}, {2, 0, 0, 0, 1, 0, 3}},
        {"the reverse order", {7, 6, 5, 4, 3, 2, 1}, {7, 6, 5, 4, 3, 2, 1}},
        {"month, subject, month unticked", {1, 6, -1}, {0, 0, 0, 0, 0, 1, 0}},
        {"the middle one unticked", {2, 3, 4, -3}, {0, 1, 0, 2, 0, 0, 0}},
        {"unticked and ticked again goes last", {2, 3, 4, -2, 2}, {0, 3, 1, 2, 0, 0, 0}},
        {"unticking what is not ticked", {1, -5}, {1, 0, 0, 0, 0, 0, 0}},
        {"ticking twice keeps the rank", {1, 2, 1}, {1, 2, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Tick(c.clicks), c.ranks);
    }
    // The way back from ranks to items: {2, 0, 0, 0, 1, 0, 3} must give 5, 1, 7. OverA3 below
    // builds its key columns from this same order.
    EXPECT_EQ(lg::ItemsInRankOrder(Tick({5, 1, 7})), QList<int>({5, 1, 7}));
}

// Where two complaints could apply, the case fixes which one is given: cross mode with nothing
// ticked gets its own message, not the one about fewer than two items. Bounds count only when item
// 7 is ticked, so five other items pass with four empty bounds. An empty first bound with "0" in
// the second is reported as no bounds at all, while an empty one between two filled ones is a gap.
TEST(SummaryChecks, RefuseWithTheirMessagesInOrder) {
    const QString tooMany = QStringLiteral("勾选项目不能超过 5 个！");
    const QString crossNone = QStringLiteral("如果都没有勾选任何项目，就不能勾选[最后一个勾选项目作为列名]！");
    const QString crossOne = QStringLiteral("勾选了[最后一个勾选项目作为列名]，那么上述的勾选个数就不能少于2个！");
    const QString noBounds = QStringLiteral("勾选了数值项目，就必须输入数值区段！");
    const QString badBounds = QStringLiteral("数值区间有误：应从小到大、中间不能为空！");
    // `bounds` needs four texts in each case because the loop below reads indexes 0 to 3; an empty
    // text is a bound not given.
    const struct {
        const char* what;
        std::vector<int> clicks;
        bool cross;
        QStringList bounds;
        bool ok;
        QString message;
    } cases[] = {
        {"nothing ticked", {}, false, {"5000", "50000", "", ""}, true, {}},
        {"nothing ticked, cross mode", {}, true, {"5000", "50000", "", ""}, false, crossNone},
        {"six items", {1, 2, 3, 4, 5, 6}, false, {"5000", "50000", "", ""}, false, tooMany},
        {"five items", {1, 2, 3, 4, 5}, false, {"", "", "", ""}, true, {}},
        {"cross mode with one item", {1}, true, {"5000", "50000", "", ""}, false, crossOne},
        {"cross mode with two", {6, 1}, true, {"", "", "", ""}, true, {}},
        {"interval without bounds", {7}, false, {"", "0", "", ""}, false, noBounds},
        {"b1 alone", {7}, false, {"100", "", "", ""}, true, {}},
        {"a gap in the middle", {7}, false, {"5000", "", "60000", ""}, false, badBounds},
        {"falling", {7}, false, {"5000", "4000", "", ""}, false, badBounds},
        {"equal bounds", {7}, false, {"5000", "5000", "", ""}, false, badBounds},
        {"four rising", {7, 1}, false, {"-10", "0.5", "3", "1e3"}, true, {}},
        {"four, the last falling", {7}, false, {"1", "2", "3", "2.5"}, false, badBounds},
        {"a bound that is no number",
         {7},
         false,
         {"5千", "", "", ""},
         false,
         QStringLiteral("数值区间为非法数值,请检查!")},
        {"bounds not read without the interval", {1}, false, {"x", "", "", ""}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new request per case, so that no bound or mode carries over from the case before.
        lg::SummaryRequest req;
        req.ranks = Tick(c.clicks);
        req.crossMode = c.cross;
        for (int i = 0; i < 4; ++i) req.bounds[i] = c.bounds[i];
        const lg::SummaryCheck r = lg::CheckSummaryItems(req);
        EXPECT_EQ(r.ok, c.ok);
        // Compared for the passing cases too, where the message must be empty.
        EXPECT_EQ(r.message, c.message);
    }
}

// An interval leaves out its lower bound and takes in its upper one, so neighbours share a bound
// without sharing a value: with 5000 and 50000, the value 5000 belongs to the first interval and
// 5000.01 to the second. n bounds make n + 1 intervals, the outer two open-ended.
TEST(SummaryIntervals, CoverEveryValueOnceAndSayTheFirstTakesItsBound) {
    const struct {
        const char* what;
        // The numbers and the texts are parallel: the number decides where a value falls, the text
        // is what the label shows. A 0 beside an empty text is only filler and makes no interval,
        // as the defaults show with three intervals for four numbers.
        double bounds[4];
        QStringList texts, labels;
    } cases[] = {
        {"the defaults",
         {5000, 50000, 0, 0},
         {"5000", "50000", "", ""},
         {"1) 小于等于 5000", "2) 5000 至 50000", "3) 大于 50000"}},
        {"one bound", {100, 0, 0, 0}, {"100", "", "", ""}, {"1) 小于等于 100", "2) 大于 100"}},
        {"four bounds, as typed",
         {-1, 0.5, 2, 3},
         {" -1", "0.50", "2", "3"},
         {"1) 小于等于 -1", "2) -1 至 0.50", "3) 0.50 至 2", "4) 2 至 3", "5) 大于 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString texts[4];
        for (int i = 0; i < 4; ++i) texts[i] = c.texts[i];
        const auto segs = lg::SummaryIntervals(c.bounds, texts);
        QStringList labels;
        for (const auto& s : segs) labels << s.label;
        // The labels keep the typed form apart from outer blanks: " -1" shows as -1, but "0.50"
        // keeps its last zero. The number in front follows the order of the bounds.
        EXPECT_EQ(labels, c.labels);
        // Each value at, just below and just above every bound lies in exactly one interval.
        for (double b : c.bounds)
            for (double v : {b - 0.01, b, b + 0.01}) {
                // Counts the intervals that claim the value: 0 would be a gap, 2 an overlap. A
                // missing low or high side puts no limit there. The filler zeros are probed as
                // well, which does no harm since any number must have exactly one interval.
                int in = 0;
                for (const auto& s : segs) in += (!s.hasLow || v > s.low) && (!s.hasHigh || v <= s.high);
                EXPECT_EQ(in, 1) << v;
            }
    }
}

// Runs requests against the lines that SummaryBook stores anew for each test. Ours goes through
// the real check and statement, OverA3 through a plain grouping, and both pass their results to
// Rows, so that the two lists can be compared as text.
class SummarySqlTest : public lgtest::SummaryBook {
protected:
    // Asks for January to March 2024, which leaves out the April and 2023 lines of the set. The
    // two bounds have an effect only when item 7 is among the clicks.
    static lg::SummaryRequest Request(const std::vector<int>& clicks, bool level1 = true) {
        lg::SummaryRequest req;
        req.ranks = Tick(clicks);
        req.level1 = level1;
        req.year = 2024;
        req.month1 = 1;
        req.month2 = 3;
        req.bounds[0] = QStringLiteral("5000");
        req.bounds[1] = QStringLiteral("50000");
        return req;
    }
    // Four fixed decimals hide the small noise of summed doubles, so 168399.99 compares as
    // "168399.9900" on both sides.
    static QString Figure(const plat::Dataset& d, int i) { return QString::number(d.AsFloat(i), 'f', 4); }
    // The rows of an open result as "key|key|count|jfsl|jfje|dfsl|dfje".
    static QStringList Rows(plat::Dataset& d, int keys, const int figures[5]) {
        // The first `keys` columns are the grouping. `figures` gives the columns of the count and
        // the four sums, because they lie at different places in the two statements that share
        // this method.
        QStringList out;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList cells;
            for (int k = 0; k < keys; ++k) cells << d.AsString(k);
            cells << QString::number(d.AsInteger(figures[0]));
            for (int f = 1; f < 5; ++f) cells << Figure(d, figures[f]);
            out << cells.join('|');
        }
        return out;
    }
    // Takes a request the whole way from check to rows. The checks inside are EXPECT and not
    // ASSERT, since a googletest ASSERT can't be used in a function that returns a value; a query
    // that fails to open is therefore caught by hand below and gives an empty list.
    QStringList Ours(const lg::SummaryRequest& req, QStringList* fields = nullptr) {
        const lg::SummaryCheck check = lg::CheckSummaryItems(req);
        EXPECT_TRUE(check.ok) << check.message.toStdString();
        const lg::SummarySql sql = lg::PrepareSummarySql(req, check);
        lg::Query q;
        EXPECT_TRUE(lg::OpenQueryArgs(q, QString::fromUtf8(kDb), sql.sql, sql.binds)) << sql.sql.toStdString();
        if (!q || !q->Active()) return {};
        QStringList names;
        for (int i = 0; i < q->FieldCount(); ++i) names << q->FieldName(i);
        // The names promised by SummaryResultFields must match the open result in number and
        // order, whatever was ticked.
        EXPECT_EQ(names, lg::SummaryResultFields(req));
        if (fields) *fields = names;
        // Seven figures follow the keys, and the two average prices at keys + 3 and keys + 6 are
        // skipped. For subject and month there are 9 fields, so keys is 2 and the columns read are
        // 2, 3, 4, 6 and 7.
        const int keys = q->FieldCount() - 7;
        const int figures[5] = {keys, keys + 1, keys + 2, keys + 4, keys + 5};
        return Rows(*q, keys, figures);
    }
    // The same grouping as the plain statement over A3 (A3_1j) would make it.
    QStringList OverA3(const lg::SummaryRequest& req) {
        // Indexed by item number less one. It covers items 1 to 6, so a request with the interval,
        // item 7, must not come here. The account brings two columns, code and name.
        static const char* exprs[] = {"month", "day", "pzh", "zy", "kjdm, kjkmmc", "fzkmmc1"};
        QStringList keys;
        for (int item : lg::ItemsInRankOrder(req.ranks)) {
            QString e = QString::fromLatin1(exprs[item - 1]);
            if (item == lg::kItemAccount && req.level1) e = QStringLiteral("kjdm_1j, kjkmmc");
            keys << e;
        }
        const QString k = keys.join(", ");
        // The period is written out and not taken from the request, so this matches only requests
        // that keep the year and months set by Request.
        const QString sql = "select " + k + ", count(*), sum(jfSL), sum(jfJE), sum(dfSL), sum(dfJE) from " +
                            (req.level1 ? "A3_1j" : "A3") +
                            " where year = 2024 and month >= 1 and month <= 3 group by " + k;
        lg::Query q;
        EXPECT_TRUE(lg::OpenQuery(q, QString::fromUtf8(kDb), sql, "0", "z", "2024")) << sql.toStdString();
        if (!q || !q->Active()) return {};
        // This statement ends in five figures without prices, so the columns run on without a
        // skip.
        const int n = q->FieldCount() - 5;
        const int figures[5] = {n, n + 1, n + 2, n + 3, n + 4};
        return Rows(*q, n, figures);
    }
};

// Compares contents only: both lists are sorted first because the plain grouping promises no row
// order. The order of the rows is tested separately below.
TEST_F(SummarySqlTest, GroupsAsThePlainStatementOverTheLinesWouldInEveryOrder) {
    const struct {
        const char* what;
        std::vector<int> clicks;
        bool level1;
    } cases[] = {
        {"month", {1}, true},
        {"day", {2}, true},
        {"voucher number", {3}, true},
        {"summary", {4}, true},
        {"level-1 account", {5}, true},
        {"leaf account", {5}, false},
        {"auxiliary subject", {6}, true},
        {"subject, then month", {6, 1}, true},
        {"month, account, subject", {1, 5, 6}, false},
        {"five in reverse", {5, 4, 3, 2, 1}, true},
        {"number, then month", {3, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const lg::SummaryRequest req = Request(c.clicks, c.level1);
        QStringList ours = Ours(req), reference = OverA3(req);
        // Two failed queries would give two empty lists and compare as equal, so an empty result
        // has to fail by itself.
        EXPECT_FALSE(ours.isEmpty());
        std::sort(ours.begin(), ours.end());
        std::sort(reference.begin(), reference.end());
        EXPECT_EQ(ours, reference);
    }
}

TEST_F(SummarySqlTest, FieldsAndRowsFollowTheRanks) {
    QStringList fields;
    const QStringList rows = Ours(Request({6, 1}), &fields);
    // The subject was ticked before the month, so its column comes first although its item number
    // is higher.
    EXPECT_EQ(fields.mid(0, 2), QStringList({"辅助科目", "月"}));
    // The subject's names in the `lg` order (empty first), then the months in their order.
    EXPECT_EQ(rows,
              QStringList({"|1|3|0.0000|0.0000|0.0000|61000.0000", "|2|3|0.0000|50000.0100|0.0000|100000.0000",
                           "|3|3|0.0000|7399.9900|0.0000|4999.9900", "东方公司|1|2|0.0000|55000.0000|0.0000|0.0000",
                           "甲商品|1|1|10.0000|6000.0000|0.0000|0.0000", "甲商品|3|1|0.0000|0.0000|4.0000|2400.0000",
                           "西方公司|2|1|0.0000|49999.9900|0.0000|0.0000"}));
    // Accounts in the order of their names.
    QStringList accounts;
    // An account fills two columns, so the first two sections are kept, code and name, and the
    // figures are dropped.
    for (const QString& r : Ours(Request({5}, true))) accounts << r.section('|', 0, 1);
    EXPECT_EQ(accounts, QStringList({"6602|管理费用", "1405|库存商品", "1001|库存现金", "1002|银行存款",
                                     "1122|应收账款", "6001|主营业务收入"}));
    // The level-1 account gathers its level-2 accounts under its own code and name.
    EXPECT_TRUE(Ours(Request({5}, true)).contains("6602|管理费用|2|0.0000|54999.9900|0.0000|0.0000"));
    // The two lines, 5000 and 49999.99, are both booked on 660201, so the same 54999.99 appears
    // under the leaf account here and under 6602 above.
    EXPECT_TRUE(Ours(Request({5}, false)).contains("660201|办公费|2|0.0000|54999.9900|0.0000|0.0000"));
}

TEST_F(SummarySqlTest, EveryLineFallsIntoOneIntervalAtAndAroundEachBound) {
    // Debit amounts: 6000, 5000, 50000, 49999.99, 50000.01, 2400, 4999.99 and 0 on credit lines.
    lg::SummaryRequest req = Request({7});
    QStringList fields;
    // Of the 14 lines, the first interval takes 5000, 2400 and 4999.99, which make 12399.99, and
    // the seven credit lines whose debit amount is 0: ten in all. The line of exactly 50000 stays
    // in the second.
    EXPECT_EQ(Ours(req, &fields), QStringList({"1) 小于等于 5000|10|0.0000|12399.9900|4.0000|168399.9900",
                                               "2) 5000 至 50000|3|10.0000|105999.9900|0.0000|0.0000",
                                               "3) 大于 50000|1|0.0000|50000.0100|0.0000|0.0000"}));
    EXPECT_EQ(fields.first(), "借方金额区间");
    // Bounds just beside the amounts: each amount lands on the side its condition says.
    req.bounds[0] = QStringLiteral("4999.99");
    req.bounds[1] = QStringLiteral("5000");
    req.bounds[2] = QStringLiteral("50000");
    req.bounds[3] = QStringLiteral("50000.01");
    // The last interval holds no line and still gets its row of zeros, as the interval is the only
    // item ticked.
    EXPECT_EQ(Ours(req), QStringList({"1) 小于等于 4999.99|9|0.0000|7399.9900|4.0000|168399.9900",
                                      "2) 4999.99 至 5000|1|0.0000|5000.0000|0.0000|0.0000",
                                      "3) 5000 至 50000|3|10.0000|105999.9900|0.0000|0.0000",
                                      "4) 50000 至 50000.01|1|0.0000|50000.0100|0.0000|0.0000",
                                      "5) 大于 50000.01|0|0.0000|0.0000|0.0000|0.0000"}));
    // By month, then interval of the credit quantity: the intervals sort within each month.
    req = Request({1, 7});
    // Switches the measured value from the debit amount to the credit quantity, which the field
    // name checked below confirms.
    req.valueIndex = 3;
    req.bounds[0] = QStringLiteral("1");
    // Request had filled this bound with 50000; clearing it leaves one bound and so two intervals.
    req.bounds[1] = QString();
    // With a month in front, only the pairs that have lines appear: January and February have no
    // credit quantity above 1, so they get one row each. The single sale of 4 makes the second row
    // of March.
    EXPECT_EQ(Ours(req, &fields), QStringList({"1|1) 小于等于 1|6|10.0000|61000.0000|0.0000|61000.0000",
                                               "2|1) 小于等于 1|4|0.0000|100000.0000|0.0000|100000.0000",
                                               "3|1) 小于等于 1|3|0.0000|7399.9900|0.0000|4999.9900",
                                               "3|2) 大于 1|1|0.0000|0.0000|4.0000|2400.0000"}));
    EXPECT_EQ(fields.mid(0, 2), QStringList({"月", "贷方数量区间"}));
}

// Numbers, labels and the year must travel as bound values. The typed "1e3" reaches the database
// twice, as the number 1000 for comparing and inside the label as it was typed, and neither may
// show up in the statement.
TEST_F(SummarySqlTest, TextFromTheOperatorNeverBecomesStatementText) {
    lg::SummaryRequest req = Request({7, 4});
    req.bounds[0] = QStringLiteral("1e3");
    const lg::SummaryCheck check = lg::CheckSummaryItems(req);
    ASSERT_TRUE(check.ok);
    const lg::SummarySql sql = lg::PrepareSummarySql(req, check);
    EXPECT_FALSE(sql.sql.contains("1e3")) << sql.sql.toStdString();
    EXPECT_FALSE(sql.sql.contains("50000")) << sql.sql.toStdString();
    EXPECT_FALSE(sql.sql.contains("2024")) << sql.sql.toStdString();
    EXPECT_TRUE(sql.binds.contains(QVariant(1000.0)));
    EXPECT_TRUE(sql.binds.contains(QVariant(QStringLiteral("1) 小于等于 1e3"))));
    // A quote in a summary is a value like any other.
    Put(1, 9, 9, "O'Neil", "1001", 1, 0);
    EXPECT_TRUE(Ours(Request({4})).contains("O'Neil|1|0.0000|1.0000|0.0000|0.0000"));
}

// Without keys the result still has one text column, which names the period, so Ours finds one
// key. A grouping over a period without lines would give no row, but this summary must still give
// one, with zeros.
TEST_F(SummarySqlTest, NothingTickedGivesOneRowOverThePeriodEvenWhenEmpty) {
    QStringList fields;
    EXPECT_EQ(Ours(Request({}), &fields),
              QStringList({"2024年1月～3月全部凭证|14|10.0000|168399.9900|4.0000|168399.9900"}));
    lg::SummaryRequest req = Request({});
    req.month1 = 5;
    req.month2 = 6;
    EXPECT_EQ(Ours(req), QStringList({"2024年5月～6月全部凭证|0|0.0000|0.0000|0.0000|0.0000"}));
}

// May has no lines in the set, so only these three count. Debit: 300 over 3.5 is 85.714, rounded
// to 85.71; adding the row prices would give 433.33. Credit: 77.77 over 7 is 11.11.
TEST_F(SummarySqlTest, TheTotalsPriceIsTheAmountTotalOverTheQuantityTotal) {
    Put(5, 1, 1, "甲", "1405", 100, 0, kGoods, 3, 0);    // 33.33 a unit
    Put(5, 1, 1, "乙", "1405", 200, 0, kGoods, 0.5, 0);  // 400 a unit
    Put(5, 1, 1, "丙", "1405", 0, 77.77, kGoods, 0, 7);
    lg::SummaryRequest req = Request({4});
    req.month1 = req.month2 = 5;
    const lg::SummaryCheck check = lg::CheckSummaryItems(req);
    const lg::SummarySql sql = lg::PrepareSummarySql(req, check);
    lg::Query q;
    ASSERT_TRUE(lg::OpenQueryArgs(q, QString::fromUtf8(kDb), sql.sql, sql.binds));
    const lg::SummaryTotals t = lg::ComputeSummaryTotals(*q);
    EXPECT_DOUBLE_EQ(t.jfsl, 3.5);
    EXPECT_DOUBLE_EQ(t.jfje, 300);
    EXPECT_DOUBLE_EQ(t.jfdj, 85.71);  // not 33.33 + 400
    EXPECT_DOUBLE_EQ(t.dfsl, 7);
    EXPECT_DOUBLE_EQ(t.dfje, 77.77);
    EXPECT_DOUBLE_EQ(t.dfdj, 11.11);
    // Each row's own price.
    ASSERT_TRUE(q->Locate("摘要", QStringLiteral("乙")));
    // 200 over a quantity of 0.5, taken from this row alone and unaffected by the totals worked
    // out before.
    EXPECT_DOUBLE_EQ(q->AsFloat("借方平均单价"), 400);
}

}  // namespace
