// The depreciation voucher: its lines from the month's assets and charges, capped at what is left
// of each asset, balanced on the last charge, and placed below the lines already typed.
#include "vouchers/MyPzSr_zj.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "tests/setup/MyJcKjFz_fixture.h"
#include "vouchers/MyPzSr.h"

namespace {

const lg::KmEntry kZj{"1602", "累计折旧", "13", "1", "1"};
const QList<lg::KmEntry> kAccounts{kZj, {"5502", "管理费用", "0", "5", "0"}, {"4105", "制造费用", "0", "4", "0"}};
const QList<lg::ZjAux> kAux{{"7", "办公楼", "0"}, {"8", "车床", "0"}, {"21", "行政部", "2"}};

lg::PzLine Typed(const QString& zy, const QString& kjdm, const QString& jf) {
    lg::PzLine l;
    l[lg::kPzZy] = zy;
    l[lg::kPzKjdm] = kjdm;
    l[lg::kPzJfje] = jf;
    return l;
}

TEST(PzSrZjLines, DebitsFirstThenOneCreditPerAssetCappedAtItsNetValue) {
    const lg::PzLines l = lg::DepreciationLines(kZj, {{"7", "办公楼", 300, 1000}, {"8", "车床", 80, 50.004}},
                                                {{"5502", "21", 300}, {"4105", "0", 50}}, kAccounts, kAux);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0][lg::kPzKjdm], "5502");
    EXPECT_EQ(l[0][lg::kPzKjmc], "管理费用");
    EXPECT_EQ(l[0][lg::kPzFzmc], "行政部");
    EXPECT_EQ(l[0][lg::kPzFzsx], "2");
    EXPECT_EQ(l[0][lg::kPzJfje], "300.00");
    EXPECT_EQ(l[0][lg::kPzDfje], "0.00");
    EXPECT_EQ(l[0][lg::kPzLb], "5");
    EXPECT_EQ(l[1][lg::kPzKjdm], "4105");
    EXPECT_EQ(l[1][lg::kPzFzmc], "");
    EXPECT_EQ(l[1][lg::kPzFzsx], "0");
    EXPECT_EQ(l[1][lg::kPzJfje], "50.00");
    // The asset worth less than its month's depreciation is credited with what is left of it.
    EXPECT_EQ(l[2][lg::kPzKjdm], "1602");
    EXPECT_EQ(l[2][lg::kPzFzmc], "办公楼");
    EXPECT_EQ(l[2][lg::kPzFzdm1], "7");
    EXPECT_EQ(l[2][lg::kPzDfje], "300.00");
    EXPECT_EQ(l[3][lg::kPzFzdm1], "8");
    EXPECT_EQ(l[3][lg::kPzDfje], "50.00");
    EXPECT_EQ(l[3][lg::kPzJfje], "0.00");
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i][lg::kPzXh], QString::number(i + 1));
        EXPECT_EQ(l[i][lg::kPzZy], "自动计提折旧");
        EXPECT_EQ(l[i][lg::kPzMark], "*");
        EXPECT_EQ(l[i][lg::kPzId], "");
        EXPECT_EQ(l[i][lg::kPzFzdm2], "0");
        EXPECT_EQ(l[i][lg::kPzDfdj], "0");
    }
    EXPECT_EQ(l[2][lg::kPzKjsx], "13");
    EXPECT_EQ(l[2][lg::kPzKjsxOld], "13");
    EXPECT_EQ(l[2][lg::kPzFx], "1");
}

TEST(PzSrZjLines, TheLastChargeTakesWhatBalancesTheVoucher) {
    const lg::PzLines l =
        lg::DepreciationLines(kZj, {{"7", "办公楼", 60, 1000}, {"8", "车床", 40, 1000}},
                              {{"5502", "21", 33.333}, {"5502", "0", 33.333}, {"4105", "0", 33.333}}, kAccounts, kAux);
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0][lg::kPzJfje], "33.33");
    EXPECT_EQ(l[1][lg::kPzJfje], "33.33");
    EXPECT_EQ(l[2][lg::kPzJfje], "33.34");
    const lg::PzTotals t = lg::VoucherTotals(l);
    EXPECT_DOUBLE_EQ(t.debit, 100);
    EXPECT_DOUBLE_EQ(t.credit, 100);
}

TEST(PzSrZjLines, AnUnknownAccountOrSubjectLeavesItsNameEmpty) {
    const lg::PzLines l =
        lg::DepreciationLines(kZj, {{"7", "办公楼", 10, 1000}}, {{"6601", "99", 10}}, kAccounts, kAux);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0][lg::kPzKjdm], "6601");
    EXPECT_EQ(l[0][lg::kPzKjmc], "");
    EXPECT_EQ(l[0][lg::kPzKjsx], "0");
    EXPECT_EQ(l[0][lg::kPzFx], "0");
    EXPECT_EQ(l[0][lg::kPzFzdm1], "99");
    EXPECT_EQ(l[0][lg::kPzFzmc], "");
    EXPECT_EQ(l[0][lg::kPzFzsx], "0");
}

TEST(PzSrZjAppend, TypedLinesStayAndTheGeneratedLinesFollowThem) {
    const lg::PzLines gen =
        lg::DepreciationLines(kZj, {{"7", "办公楼", 10, 1000}}, {{"5502", "0", 10}}, kAccounts, kAux);
    // The single empty line of a new voucher gives way.
    const lg::PzLines fresh = lg::AppendGeneratedLines({lg::PzLine{}}, gen);
    ASSERT_EQ(fresh.size(), 2);
    EXPECT_EQ(fresh[0][lg::kPzKjdm], "5502");
    // A typed line is kept; the blank line after it goes; the new lines are numbered on.
    const lg::PzLines typed = lg::AppendGeneratedLines({Typed("报销", "5502", "12.50"), lg::PzLine{}}, gen);
    ASSERT_EQ(typed.size(), 3);
    EXPECT_EQ(typed[0][lg::kPzZy], "报销");
    EXPECT_EQ(typed[0][lg::kPzJfje], "12.50");
    EXPECT_EQ(typed[1][lg::kPzZy], "自动计提折旧");
    EXPECT_EQ(typed[1][lg::kPzXh], "2");
    EXPECT_EQ(typed[2][lg::kPzXh], "3");
    // A line with only an amount counts as typed.
    EXPECT_EQ(lg::AppendGeneratedLines({Typed("", "", "5")}, gen).size(), 3);
}

TEST(PzSrZjRead, WithoutAnAccumulatedDepreciationAccountOrWithoutAssetsNothingIsMade) {
    lgtest::JcSet set;
    set.StandardChart();
    const lg::ZjRead none = lg::ReadDepreciationLines(lgtest::JcSet::kDb, "2024", "1");
    EXPECT_EQ(none.state, 1);
    EXPECT_TRUE(none.lines.isEmpty());
    set.Exec("UPDATE kjkmGL SET sx = 13 WHERE dm = '1602'");
    const lg::ZjRead empty = lg::ReadDepreciationLines(lgtest::JcSet::kDb, "2024", "1");
    EXPECT_EQ(empty.state, 2);
    EXPECT_TRUE(empty.lines.isEmpty());
}

TEST(PzSrZjDialog, AChartWithoutTheAttributeIsReportedAndTheButtonDisabled) {
    lgtest::JcSet set;
    set.StandardChart();
    lg::PzZjDbName = lgtest::JcSet::kDb;
    lg::PzZjZtName = "测试账套";
    lg::PzZjYear = "2024";
    lg::PzZjMonth = "1";
    lg::PzSrModified = false;
    lg::TfrmPzSr_zj dlg;
    dlg.FormShow();
    EXPECT_TRUE(dlg.btnYES->isEnabled());
    EXPECT_TRUE(dlg.Memo1->toPlainText().contains("　[手动法]，即本处点击 [确定]，可以马上看到结果"));
    dlg.btnYESClick();
    EXPECT_FALSE(dlg.btnYES->isEnabled());
    EXPECT_TRUE(dlg.Memo1->toPlainText().contains("　故无法自动生成折旧凭证！"));
    EXPECT_FALSE(lg::PzSrModified);
    set.Exec("UPDATE kjkmGL SET sx = 13 WHERE dm = '1602'");
    dlg.FormShow();
    EXPECT_TRUE(dlg.btnYES->isEnabled());
    dlg.btnYESClick();
    EXPECT_FALSE(dlg.btnYES->isEnabled());
    EXPECT_TRUE(dlg.Memo1->toPlainText().contains("4)没有对每种固定资产设置折旧费应该计入的科目"));
    EXPECT_FALSE(lg::PzSrModified);
    lg::PzZjDbName.clear();
}

}  // namespace
