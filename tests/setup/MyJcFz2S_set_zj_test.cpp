// Fixed-asset cards: the depreciation plan, the checks of a row before a save, filling a row from
// a card and saving many rows in one transaction.
#include <gtest/gtest.h>

#include "setup/MyJcFz2S_set_zj.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

using lgtest::JcSet;

TEST(GdzcPlan, BothEndMonthsAreDepreciatedAndTheNetValueCaps) {
    const lg::GdzcPlan one{2014, 5, 2014, 5, 10};
    const lg::GdzcPlan span{2014, 11, 2015, 2, 25};
    EXPECT_EQ(lg::GdzcPlanMonths(one), 1);
    EXPECT_EQ(lg::GdzcPlanMonths(span), 4);
    struct Case {
        const char* name;
        lg::GdzcPlan p;
        int y, m;
        double qty, net, expected;
    } cases[] = {
        {"the only month", one, 2014, 5, 3, 1000, 30},
        {"the month before", one, 2014, 4, 3, 1000, 0},
        {"the month after", one, 2014, 6, 3, 1000, 0},
        {"first month of a span", span, 2014, 11, 2, 1000, 50},
        {"last month over the year end", span, 2015, 2, 2, 1000, 50},
        {"capped at what remains", span, 2015, 1, 2, 30.5, 30.5},
        {"nothing remains", span, 2015, 1, 2, 0, 0},
        {"nothing held", span, 2015, 1, 0, 1000, 0},
        {"not depreciated", {2014, 1, 2030, 12, 0}, 2015, 1, 5, 1000, 0},
        {"cents of a unit round half to even", {2020, 1, 2020, 12, 0.125}, 2020, 6, 3, 1000, 0.38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lg::GdzcMonthDepreciation(c.p, c.y, c.m, c.qty, c.net), c.expected);
    }
}

// A row that passes: a card charged to a leaf without attribute.
QStringList GoodRow() {
    QStringList c;
    for (int i = 0; i < lg::kGdzcColCount; ++i) c << QString();
    c[lg::kGzId] = "10";
    c[lg::kGzName] = "电脑";
    c[lg::kGzKjdm] = "5601";
    c[lg::kGzKjText] = "5601  销售费用";
    c[lg::kGzKjsx] = "0";
    c[lg::kGzFzdm1] = "0";
    c[lg::kGzY1] = "2024";
    c[lg::kGzM1] = "1";
    c[lg::kGzY2] = "2026";
    c[lg::kGzM2] = "12";
    c[lg::kGzPerPer] = "50";
    return c;
}

TEST(GdzcCheck, RowsAreCheckedOverTheCases) {
    lg::GdzcLookups l;
    l.leaves = {{"5601", {"销售费用", 0}},
                {"560202", {"办公费", 6}},
                {"1001", {"库存现金", 2}},
                {"1403", {"原材料", 4}},
                {"5603", {"财务费用", 14}}};
    l.subjects = {{1, {6, "财务部", 0}}, {2, {1, "基本户", 0}}, {3, {7, "基本户", 0}}};
    l.unitCost = {{10, 100}};
    using Edit = std::function<void(QStringList&)>;
    auto account = [](const char* code, const char* text, const char* sx, const char* fz = "0",
                      const char* fzText = "") {
        return [=](QStringList& c) {
            c[lg::kGzKjdm] = code;
            c[lg::kGzKjText] = QString::fromUtf8(text);
            c[lg::kGzKjsx] = sx;
            c[lg::kGzFzdm1] = fz;
            c[lg::kGzFzText] = QString::fromUtf8(fzText);
        };
    };
    struct Case {
        const char* name;
        Edit edit;
        const char* message;  // a part of the message; empty: the row passes
    } cases[] = {
        {"a full plan", [](QStringList&) {}, ""},
        {"one month", [](QStringList& c) { c[lg::kGzY2] = "2024", c[lg::kGzM2] = "1"; }, ""},
        {"no depreciation, no plan",
         [account](QStringList& c) {
             c[lg::kGzPerPer] = "0", c[lg::kGzY1] = c[lg::kGzM1] = c[lg::kGzY2] = c[lg::kGzM2] = "";
             account("", "", "0")(c);
         },
         ""},
        {"three decimals", [](QStringList& c) { c[lg::kGzPerPer] = "1.234"; },
         "第 3 行的[每计量单位每月折旧额]应为最多两位小数的数字！"},
        {"residual value not a number", [](QStringList& c) { c[lg::kGzResiV] = "1-2"; },
         "[预计残值]应为最多两位小数的数字"},
        {"month 13", [](QStringList& c) { c[lg::kGzM1] = "13"; },
         "第 3 行[电脑]的开始、最后折旧月份必须在 1 到 12 之间！"},
        {"month 0", [](QStringList& c) { c[lg::kGzM2] = ""; }, "月份必须在 1 到 12 之间"},
        {"year 1971", [](QStringList& c) { c[lg::kGzY1] = "1971"; }, "年份必须在 1972 到 3000 之间"},
        {"year 3001", [](QStringList& c) { c[lg::kGzY2] = "3001"; }, "年份必须在 1972 到 3000 之间"},
        {"end before start", [](QStringList& c) { c[lg::kGzY2] = "2023"; }, "的最后折旧年月早于开始折旧年月！"},
        {"no charged account", account("", "", "0"), "[折旧费计入的会计科目]为空、不存在或不是末级科目"},
        {"charged account not a leaf", account("5602", "5602", "0"), "为空、不存在或不是末级科目"},
        {"charged account became 原值", account("5603", "5603  财务费用", "0"),
         "的属性不能是：[实物加数量]或[固定资产(原值)]"},
        {"above the unit cost", [](QStringList& c) { c[lg::kGzPerPer] = "100.01"; }, "超过了该资产的单价 100！"},
        {"at the unit cost", [](QStringList& c) { c[lg::kGzPerPer] = "100"; }, ""},
        {"no attribute but a subject", account("5601", "5601  销售费用", "0", "1", "财务部"),
         "没有属性，但辅助科目列却有内容！"},
        {"attribute without a subject", account("560202", "560202  办公费", "6"),
         "有属性，但辅助科目列却没有内容！不对！请选择。"},
        {"attribute 4", account("1403", "1403  原材料", "4", "2", "基本户"),
         "其属性不能是：[实物加数量]或[固定资产(原值)]！请更改。"},
        {"department subject", account("560202", "560202  办公费", "6", "1", "财务部"), ""},
        {"日记账 with a 户头", account("1001", "1001  库存现金", "2", "2", "基本户"), ""},
        {"日记账 with a unit of the same name", account("1001", "1001  库存现金", "2", "3", "基本户"),
         "属性为户头或日记账，但辅助科目列的内容却不是户头！请更改。"},
        // Values their fields cannot hold are refused, never cut.
        {"a start year of 1e12", [](QStringList& c) { c[lg::kGzPerPer] = "0", c[lg::kGzY1] = "1000000000000"; },
         "第 3 行：【开始折旧年】必须是 1000 到 9999 之间的年份(不填为 0)：1000000000000"},
        {"a purchase year beyond 64 bits", [](QStringList& c) { c[lg::kGzBuyY] = "99999999999999999999"; },
         "第 3 行：【购买年】必须是整数：99999999999999999999"},
        {"a life of 4294967296 years", [](QStringList& c) { c[lg::kGzUseY] = "4294967296"; },
         "第 3 行：【预计使用年限】必须是 0 到 100 之间的整数：4294967296"},
        {"a purchase month of 13", [](QStringList& c) { c[lg::kGzBuyM] = "13"; }, "【购买月】月份非法"},
        {"a negative monthly depreciation", [](QStringList& c) { c[lg::kGzPerPer] = "-5"; },
         "第 3 行：【每计量单位每月折旧额】不能为负数：-5"},
        {"a residual value of 1e17", [](QStringList& c) { c[lg::kGzResiV] = "100000000000000000"; },
         "第 3 行：【预计残值】的数值 1e+17 超出范围"},
        {"end before start without depreciation",
         [account](QStringList& c) {
             c[lg::kGzPerPer] = "0", c[lg::kGzY2] = "2023";
             account("", "", "0")(c);
         },
         "第 3 行[电脑]的最后折旧年月早于开始折旧年月！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList row = GoodRow();
        c.edit(row);
        const QString got = lg::CheckGdzcRow(row, 3, l);
        const QString want = QString::fromUtf8(c.message);
        if (want.isEmpty()) EXPECT_EQ(got, "");
        else EXPECT_TRUE(got.contains(want)) << got.toStdString();
    }
    // The head and the note of a mismatch.
    QStringList row = GoodRow();
    account("560202", "560202  办公费", "6")(row);
    EXPECT_EQ(lg::CheckGdzcRow(row, 2, l),
              "会计科目与辅助科目不匹配！\r\n第 2 行的会计科目：560202  "
              "办公费\r\n有属性，但辅助科目列却没有内容！不对！请选择。\n\n"
              "\r\n注：如果无法在辅助科目列选择相应的内容，\r\n　　须先再选择会计科目，才能选择对应的辅助科目！");
}

class GdzcCards : public ::testing::Test {
protected:
    JcSet set;
    qint64 pc = 0, car = 0, dept = 0;
    void SetUp() override {
        set.Km("1601", "固定资产", 0, 0, 14);
        set.Km("1602", "累计折旧", 0, 1, 13);
        set.Km("5602", "管理费用", 5, 0, 6);
        set.Km("4001", "实收资本", 2, 1);
        set.Leaves();
        dept = set.Fz(6, "办公室");
        pc = set.Fz(13, "电脑");
        car = set.Fz(13, "汽车");
        set.Exec(
            "UPDATE fzkmGL SET f_kjdm = '5602', f_fzdm1 = ?, f_y1 = 2024, f_m1 = 1, f_y2 = 2026, f_m2 = 12, "
            "f_per_per = 12.5 WHERE id = ?",
            {dept, pc});
        // Two computers at 500 each; 100 depreciated before the start.
        set.Ye("1601", 14, pc, 1000, 2);
        set.Ye("1602", 13, pc, 100);
    }
};

TEST_F(GdzcCards, ARowShowsTheCardItsAccountAndItsUnitCost) {
    lg::GdzcLookups l;
    ASSERT_TRUE(lg::LoadGdzcLookups(JcSet::kDb, "2024", "1", l));
    EXPECT_EQ(l.unitCost.value(pc), 500);
    EXPECT_FALSE(l.unitCost.contains(car));
    lg::Query q;
    ASSERT_TRUE(lg::OpenQuery(q, JcSet::kDb, "select * from fzkmGL where (bh=13) or (bh=14) order by bh,py"));
    ASSERT_TRUE(q->Locate("id", pc));
    const QStringList c = lg::GdzcRowCells(*q, l);
    EXPECT_EQ(c[lg::kGzKjText], "5602  管理费用");
    EXPECT_EQ(c[lg::kGzKjsx], "6");
    EXPECT_EQ(c[lg::kGzFzText], "办公室");
    EXPECT_EQ(c[lg::kGzFzsx], "0");
    EXPECT_EQ(c[lg::kGzPerPer], "12.5");
    EXPECT_EQ(c[lg::kGzY2], "2026");
    EXPECT_EQ(lg::CheckGdzcRow(c, 1, l), "");
    QStringList dear = c;
    dear[lg::kGzPerPer] = "600";
    EXPECT_TRUE(lg::CheckGdzcRow(dear, 1, l).contains("超过了该资产的单价 500！"));
}

TEST_F(GdzcCards, ManyRowsAreSavedTogetherOrNotAtAll) {
    lg::GdzcLookups l;
    ASSERT_TRUE(lg::LoadGdzcLookups(JcSet::kDb, "2024", "1", l));
    lg::Query q;
    ASSERT_TRUE(lg::OpenQuery(q, JcSet::kDb, "select * from fzkmGL where (bh=13) or (bh=14) order by id"));
    QList<QStringList> rows;
    for (q->First(); !q->Eof(); q->Next()) rows << lg::GdzcRowCells(*q, l);
    rows[0][lg::kGzPerPer] = "10";
    rows[0][lg::kGzNo] = "A-01";
    rows[1][lg::kGzDwmc] = "辆";
    rows[1][lg::kGzBuyY] = "";
    const lg::SqlSteps steps = {lg::GdzcSaveStep(rows[0]), lg::GdzcSaveStep(rows[1])};
    const QStringList before = set.Rows("select * from fzkmGL order by id");
    set.FailOnWrite("UPDATE ON fzkmGL", 2);
    EXPECT_FALSE(lg::RunSteps(JcSet::kDb, steps).ok);
    EXPECT_EQ(set.Rows("select * from fzkmGL order by id"), before);
    set.Exec("DROP TRIGGER t_fail_w");
    ASSERT_TRUE(lg::RunSteps(JcSet::kDb, steps).ok);
    EXPECT_EQ(set.Rows("select f_per_per, f_no, f_kjdm, f_fzdm1, f_y1, f_m2 from fzkmGL where id = ?", {pc}),
              (QStringList{"10|A-01|5602|" + QString::number(dept) + "|2024|12"}));
    EXPECT_EQ(set.Rows("select dwmc, f_buy_y, f_kjdm, f_fzdm1 from fzkmGL where id = ?", {car}),
              (QStringList{"辆|0||0"}));
}

}  // namespace
