// The checks of the automatic-voucher definitions and their writes.
#include "vouchers/MyJcAutoPz_set.h"

#include <gtest/gtest.h>

#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

using lg::AutoPzAccount;
using lg::AutoPzAux;
using lg::AutoPzLine;

const int kWidth = 9;  // longest code 8, plus 1

QString Item(const QString& code, const QString& name) { return code.leftJustified(kWidth, ' ') + name; }

QList<AutoPzAccount> Accounts() {
    return {
        {"1001", "库存现金", 0, 0, 2, true},     {"1002", "银行存款", 0, 0, 0, false},
        {"100201", "工商银行", 0, 0, 1, true},   {"1405", "库存商品", 0, 0, 4, true},
        {"1601", "固定资产", 0, 0, 14, true},    {"2221", "应交税费", 1, 1, 0, true},
        {"4103", "本年利润", 2, 1, 0, true},     {"4104", "利润分配", 2, 1, 1, true},
        {"5001", "主营业务收入", 3, 1, 4, true}, {"5051", "其他业务收入", 3, 1, 0, true},
        {"5401", "主营业务成本", 4, 0, 0, true}, {"5601", "销售费用", 5, 0, 5, true},
        {"5602", "管理费用", 5, 0, 2, true},     {"5603", "财务费用", 5, 0, 3, true},
        {"5711", "营业外支出", 5, 0, 6, true},   {"6001", "收入汇总", 3, 1, 0, false},
    };
}

QList<AutoPzAux> Aux() {
    return {{11, 1, "张三"},   {31, 3, "甲商品"}, {51, 5, "工程甲"},
            {61, 6, "销售部"}, {62, 6, "工程甲"}, {131, 13, "车床"}};
}

QList<AutoPzLine> Lines(const QList<AutoPzLine>& filled) {
    QList<AutoPzLine> all = filled;
    while (all.size() < 50) all << AutoPzLine{};
    return all;
}

const AutoPzLine kTax{"", Item("5602", "管理费用"), "张三", "?lg(\"2221\",\"本期借方\")", ""};
const AutoPzLine kDue{"", Item("2221", "应交税费"), "", "", "平衡数"};

TEST(AutoPzFormulaLines, TheTableOfCases) {
    const QString hint =
        "\r\n注：如果无法在辅助科目列选择相应的内容，\r\n　　须先再选择会计科目，才能选择对应的辅助科目！";
    const struct {
        const char* name;
        QList<AutoPzLine> lines;
        QString message;  // empty: accepted
        int last;
    } cases[] = {
        {"EmptyGrid", {}, "符合要求的行数只有：0行！至少应该有两行有合法数据！", 0},
        {"OnlyLineOne", {kTax}, "符合要求的行数只有：1行！至少应该有两行有合法数据！", 0},
        {"TwoLines", {kTax, kDue}, "", 2},
        {"GapAtLineThree", {kTax, kDue, {}, kDue}, "中间不能有空行！\r\n第 3 行是空行！", 0},
        {"AccountWithoutAmountIsEmpty",
         {kTax, {"", Item("2221", "应交税费"), "", "", ""}, kDue},
         "中间不能有空行！\r\n第 2 行是空行！",
         0},
        {"LinesAfterTheLastValidAreIgnored",
         {kTax, kDue, {"", "", "", "100", ""}, {"", Item("1001", "库存现金"), "", "", ""}},
         "",
         2},
        {"NoAttributeWithAux",
         {kTax, {"", Item("2221", "应交税费"), "张三", "", "平衡数"}},
         "会计科目与辅助科目不匹配！\r\n第 2 行的会计科目：" + Item("2221", "应交税费") +
             "\r\n没有属性，但辅助科目列却有内容！不对！请更改。" + hint,
         0},
        {"AttributeWithoutAux",
         {{"", Item("5602", "管理费用"), "", "1", ""}, kDue},
         "会计科目与辅助科目不匹配！\r\n第 1 行的会计科目：" + Item("5602", "管理费用") +
             "\r\n属性为户头或日记账，但辅助科目列的内容却不是户头！请更改。" + hint,
         0},
        {"StockWithOtherKind",
         {{"", Item("5603", "财务费用"), "张三", "1", ""}, kDue},
         "会计科目与辅助科目不匹配！\r\n第 1 行的会计科目：" + Item("5603", "财务费用") +
             "\r\n属性为实物或实物数量，但辅助科目列的内容却不是实物！请更改。" + hint,
         0},
        {"FixedAssetWithOtherKind",
         {{"", Item("1601", "固定资产"), "甲商品", "1", ""}, kDue},
         "会计科目与辅助科目不匹配！\r\n第 1 行的会计科目：" + Item("1601", "固定资产") +
             "\r\n属性为固定资产，但辅助科目列的内容却不是固定资产！请更改。" + hint,
         0},
        {"ProjectWithDepartment",
         {{"", Item("5601", "销售费用"), "销售部", "1", ""}, kDue},
         "会计科目与辅助科目不匹配！\r\n第 1 行的会计科目：" + Item("5601", "销售费用") +
             "\r\n属性为部门、项目或单位，但辅助科目列的内容却不是！请更改。" + hint,
         0},
        {"ProjectNameSharedWithADepartment", {{"", Item("5601", "销售费用"), "工程甲", "1", ""}, kDue}, "", 2},
        {"BalancingOnBothSidesOfOneLine", {kTax, {"", Item("2221", "应交税费"), "", "平衡数", "平衡数"}}, "", 2},
        {"BalancingOnTwoLines",
         {{"", Item("5602", "管理费用"), "张三", "平衡数", ""}, kDue},
         "一份凭证里面最多只能有一个[平衡数]！",
         0},
        {"AccountWithDetails",
         {kTax, {"", Item("1002", "银行存款"), "", "", "平衡数"}},
         "第 2 行的会计科目：1002 已有下级明细科目，不是末级科目！请重新选择。",
         0},
        {"AccountMissing",
         {kTax, {"", Item("9999", "不存在"), "", "", "平衡数"}},
         "第 2 行的会计科目：9999 已不存在！请重新选择。",
         0},
        {"NotAFormula",
         {{"", Item("5602", "管理费用"), "张三", "lg(2221)", ""}, kDue},
         "第 1 行的借方公式：lg(2221)\r\n既不是数字、也不是[平衡数]，也不是以 ? 开头的公式（或括号、引号不成对）！",
         0},
        {"SummaryOverItsColumn",
         {{QString(21, u'摘'), Item("5602", "管理费用"), "张三", "1", ""}, kDue},
         "第 1 行的摘要太长！最多只能是40个字节（一个汉字占2个字节）。",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<AutoPzLine> lines = Lines(c.lines);
        int last = 0;
        const lg::Check r = lg::ValidateFormulaLines(lines, kWidth, Accounts(), Aux(), &last);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.ok, c.message.isEmpty());
        if (r.ok) {
            EXPECT_EQ(last, c.last);
        }
    }
}

TEST(AutoPzFormulaLines, CellsAreTrimmedInPlace) {
    QList<AutoPzLine> lines = Lines({{" 计提 ", " " + Item("5602", "管理费用"), " 张三 ", " 100 ", ""}, kDue});
    int last = 0;
    ASSERT_TRUE(lg::ValidateFormulaLines(lines, kWidth, Accounts(), Aux(), &last).ok);
    EXPECT_EQ(lines[0].zy, "计提");
    EXPECT_EQ(lines[0].aux, "张三");
    EXPECT_EQ(lines[0].jf, "100");
}

TEST(AutoPzAmountText, Forms) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"", true},           {"平衡数", true},        {"123.45", true},
                 {"-8", true},         {"?lg(\"2221\")", true}, {"？lg(\"5001\")*0.05", true},
                 {"?", false},         {"? ", false},           {"?lg(\"2221\"", false},
                 {"?lg(\")\")", true}, {"?a)(b", false},        {"平衡", false},
                 {"lg(2221)", false},  {"?（1+2）*3", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lg::IsAutoPzAmountText(QString::fromUtf8(c.text)), c.ok);
    }
}

TEST(AutoPzLineRows, AuxNamesResolveWithinTheAccountsKind) {
    // "工程甲" is a project (kind 5) and a department (kind 6): the project account takes the project.
    const QList<AutoPzLine> lines = {{"", Item("5601", "销售费用"), "工程甲", "1", ""},
                                     {"", Item("5711", "营业外支出"), "工程甲", "", "平衡数"},
                                     {"自己的", Item("2221", "应交税费"), "", "", "2"}};
    const QList<lg::AutoPzLineRow> rows = lg::AutoPzLineRows(lines, 3, " 计提税费 ", kWidth, Accounts(), Aux());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].fzdm1, 51);
    EXPECT_EQ(rows[1].fzdm1, 62);
    EXPECT_EQ(rows[2].fzdm1, 0);
    EXPECT_EQ(rows[0].zy1, "计提税费");
    EXPECT_EQ(rows[2].zy1, "自己的");
    EXPECT_EQ(rows[0].kjdm, "5601");
}

TEST(AutoPzCostAccounts, TheTableOfCases) {
    const struct {
        const char* name;
        const char *sp, *sr, *cb;
        QString message;
    } cases[] = {
        {"Accepted", "1405", "5001", "5401", ""},
        {"OneMissing", "1405", "", "5401", "三类科目都必须选择！"},
        {"StockWithoutQuantity", "1001", "5001", "5401", "记录商品库存的科目必须是设置了[实物加数量]属性！"},
        {"RevenueWithoutQuantity", "1405", "5051", "5401", "记录销售收入的科目必须是设置了[实物加数量]属性！"},
        {"CostOfOtherAttribute", "1405", "5001", "5601",
         "记录销售成本的科目，其属性必须是以下之一：\r\n没有属性、实物、实物加数量！"},
        {"CostWithStock", "1405", "5001", "5603", ""},
        {"RevenueWithDetails", "1405", "6001", "5401",
         "记录销售收入的科目：6001 已有下级明细科目，不是末级科目！请重新选择。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const lg::Check r = lg::ValidateCostAccounts(c.sp, c.sr, c.cb, Accounts());
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.ok, c.message.isEmpty());
    }
}

TEST(AutoPzTransfer, TheTableOfCases) {
    const QString attrRule = QStringLiteral(
        "设置了属性，所以必须满足以下条件：\r\n\r\n"
        "1)转出方所有科目的属性与转入方的属性完全一致；或者：\r\n\r\n"
        "2)转入方的属性是[实物]，转出方所有科目的属性是[实物加数量]。");
    const struct {
        const char* name;
        int fx;
        const char* target;
        int useYe;
        QStringList sources;
        QString message;
    } cases[] = {
        {"Accepted", 1, "4103", 0, {"5001", "5051"}, ""},
        {"NoSide", -1, "4103", 0, {"5001"}, "转入方向没有选择！"},
        {"NoTarget", 1, "", 0, {"5001"}, "转入方没有选择！"},
        {"NoAmountKind", 1, "4103", -1, {"5001"}, "转出数额没有选择！"},
        {"NoSource", 1, "4103", 0, {}, "转出方科目必须要勾选至少一个！"},
        {"RevenueWithExpense",
         1,
         "4103",
         0,
         {"5001", "5601"},
         "错误！\r\n\r\n结转收入的　　　，只能勾选收入科目，\r结转费用或成本的，只能勾选费用或成本科目！"
         "\r不能同时勾选收支科目，否则结转凭证会不正确！"},
        {"TargetWithDetails",
         0,
         "1002",
         0,
         {"5602"},
         "转入方的会计科目：1002 已有下级明细科目，不是末级科目！请重新选择。"},
        {"SourceWithDetailsStandsForItsLeaves", 1, "4103", 0, {"6001"}, ""},
        {"JournalFromAccountHolder", 0, "4104", 0, {"5602"}, ""},
        {"AttributeMismatch", 0, "4104", 0, {"5401", "5602"}, "转入方的会计科目：4104 利润分配\r" + attrRule},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const lg::Check r =
            lg::ValidateTransfer(c.fx, c.target, QString(c.target) + " 利润分配 ", c.useYe, c.sources, Accounts());
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.ok, c.message.isEmpty());
    }
}

TEST(AutoPzSummary, EmptyTooLongOrTaken) {
    EXPECT_EQ(lg::CheckDefinitionSummary("  ", {}).message, "凭证摘要不能为空！");
    EXPECT_EQ(lg::CheckDefinitionSummary(" 结转损益 ", {"结转损益"}).message, "凭证摘要不能与别的自动凭证的摘要重复！");
    EXPECT_EQ(lg::CheckDefinitionSummary(QString(21, u'转'), {}).message,
              "凭证摘要太长！最多只能是40个字节（一个汉字占2个字节）。");
    EXPECT_TRUE(lg::CheckDefinitionSummary(QString(20, u'转'), {"别的"}).ok);
}

// ---- Writes on a set ---------------------------------------------------------------------------

class AutoPzWrites : public ::testing::Test {
protected:
    lgtest::JcSet set;
    void SetUp() override {
        set.StandardChart();
        lg::AutoPzDbName = lgtest::JcSet::kDb;
    }
    QStringList Snapshot() const {
        return set.Rows(
                   "select xh, bh, LB, zy0, fjs, iWhen, km_sp, toKjdm, toKjfx, toUseYe, bz from pzAutoMcGL2 "
                   "order by id") +
               set.Rows(
                   "select id, bh, zdy_XhInBH, zdy_zy1, zdy_Kjdm, zdy_Fzdm1, zdy_jfje, zdy_dfje, fromKjdm "
                   "from pzAutoDyGL2 order by id");
    }
    lg::AutoPzDefinition Custom(int bh) const {
        lg::AutoPzDefinition d;
        d.bh = bh;
        d.kind = 0;
        d.zy0 = "计提城建税";
        d.lines = {{"计提城建税", "560201", 0, "?lg(\"222101\")*0.07", ""}, {"计提城建税", "222101", 0, "", "平衡数"}};
        return d;
    }
};

TEST_F(AutoPzWrites, ACustomDefinitionIsAddedAndModifiedWhole) {
    ASSERT_EQ(lg::NextDefinitionNo(lg::AutoPzDbName), 0);
    ASSERT_TRUE(lg::RunSteps(lg::AutoPzDbName, lg::AddDefinitionSteps(Custom(1))).ok);
    EXPECT_EQ(set.Rows("select xh, bh, LB, zy0, iWhere from pzAutoMcGL2"), QStringList{"0|1|0|计提城建税|0"});
    lg::AutoPzDefinition d = Custom(1);
    d.zy0 = "计提城建税及附加";
    d.lines = {{"a", "560201", 0, "1", ""}, {"b", "560202", 0, "2", ""}, {"c", "222101", 0, "", "平衡数"}};
    ASSERT_TRUE(lg::RunSteps(lg::AutoPzDbName, lg::ModifyDefinitionSteps(d)).ok);
    EXPECT_EQ(set.Rows("select zdy_XhInBH, zdy_zy1, zdy_Kjdm from pzAutoDyGL2 where bh = 1 order by zdy_XhInBH"),
              (QStringList{"1|a|560201", "2|b|560202", "3|c|222101"}));
    EXPECT_EQ(set.Str("select zy0 from pzAutoMcGL2 where bh = 1"), "计提城建税及附加");
    EXPECT_EQ(lg::NextDefinitionNo(lg::AutoPzDbName), 1);
}

// A modify that deleted the old lines and then failed on a new one used to leave the
// definition without lines; now the whole save is one transaction.
TEST_F(AutoPzWrites, AFailedModifyLeavesTheDefinitionAsItWas) {
    ASSERT_TRUE(lg::RunSteps(lg::AutoPzDbName, lg::AddDefinitionSteps(Custom(1))).ok);
    const QStringList before = Snapshot();
    set.FailOnWrite("INSERT ON pzAutoDyGL2", 2);
    lg::AutoPzDefinition d = Custom(1);
    d.zy0 = "改过的";
    EXPECT_FALSE(lg::RunSteps(lg::AutoPzDbName, lg::ModifyDefinitionSteps(d)).ok);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(AutoPzWrites, AFailedDeleteLeavesBothTables) {
    ASSERT_TRUE(lg::RunSteps(lg::AutoPzDbName, lg::AddDefinitionSteps(Custom(1))).ok);
    const QStringList before = Snapshot();
    set.FailOnWrite("DELETE ON pzAutoDyGL2", 1);
    EXPECT_FALSE(lg::RunSteps(lg::AutoPzDbName, lg::DeleteDefinitionSteps(1)).ok);
    EXPECT_EQ(Snapshot(), before);
    set.Exec("DROP TRIGGER t_fail_w");
    ASSERT_TRUE(lg::RunSteps(lg::AutoPzDbName, lg::DeleteDefinitionSteps(1)).ok);
    EXPECT_EQ(Snapshot(), QStringList{});
}

TEST_F(AutoPzWrites, ATransferKeepsTheRowsOfSourcesThatStayChecked) {
    lg::AutoPzDefinition d;
    d.bh = 4;
    d.kind = 2;
    d.zy0 = "结转费用";
    d.toKjdm = "4103";
    d.sources = {"560201", "560202"};
    ASSERT_TRUE(lg::RunSteps(lg::AutoPzDbName, lg::AddDefinitionSteps(d)).ok);
    const qint64 kept = set.Int("select id from pzAutoDyGL2 where fromKjdm = '560202'");
    d.sources = {"560202", "1122"};
    d.toKjfx = 1;
    d.toUseYe = 2;
    ASSERT_TRUE(lg::RunSteps(lg::AutoPzDbName, lg::ModifyDefinitionSteps(d)).ok);
    EXPECT_EQ(set.Rows("select fromKjdm from pzAutoDyGL2 where bh = 4 order by id"), (QStringList{"560202", "1122"}));
    EXPECT_EQ(set.Int("select id from pzAutoDyGL2 where fromKjdm = '560202'"), kept);
    EXPECT_EQ(set.Rows("select toKjdm, toKjfx, toUseYe, km_sp, bz from pzAutoMcGL2"), QStringList{"4103|1|2||"});
}

TEST_F(AutoPzWrites, SortingNumbersTheDefinitionsInTheOrderGiven) {
    for (int bh : {1, 2, 3}) {
        lg::AutoPzDefinition d;
        d.bh = bh;
        d.kind = 3;
        d.zy0 = QString::number(bh);
        d.bz = "0";
        ASSERT_TRUE(lg::RunSteps(lg::AutoPzDbName, lg::AddDefinitionSteps(d)).ok);
    }
    ASSERT_TRUE(lg::RunSteps(lg::AutoPzDbName, lg::SortDefinitionSteps({3, 1, 2})).ok);
    EXPECT_EQ(set.Rows("select bh from pzAutoMcGL2 order by xh"), (QStringList{"3", "1", "2"}));
    EXPECT_TRUE(lg::HasDepreciationDefinition(lg::AutoPzDbName));
}

}  // namespace
