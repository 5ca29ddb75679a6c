/*
 * Checks how voucher lines are validated, completed and totalled in memory, then how whole
 * vouchers are saved, shifted, modified and deleted in a set that each PzSet test builds for
 * itself. Line and With make the grid lines, which the tables of cases vary by a cell or two.
 * Dialogs are answered by a plat::seam::Script that has to be filled before the call that asks. In
 * the set tests Save() or a hand-filled PzSave goes through SaveVoucher, and the outcome is read
 * back with SQL. The operator name is a global that the fixture sets and clears around a test.
 */
#include "vouchers/MyPzSrLines.h"

#include <gtest/gtest.h>

#include "core/MyPubStatus.h"
#include "core/ui/MyRights.h"
#include "platform/forms/Seam.h"
#include "tests/core/MonthTotalsCheck.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

using lg::PzLine;
using lg::PzLines;

// A line as the grid holds it after an account was picked.
PzLine Line(const QString& kjdm, const QString& mc, const QString& sx, const QString& jf, const QString& df,
            const QString& lb = "0", const QString& fx = "0") {
    PzLine l;
    l[lg::kPzZy] = "摘要";
    l[lg::kPzKjdm] = kjdm;
    l[lg::kPzKjmc] = mc;
    l[lg::kPzKjsx] = sx;
    // The old attribute equals the current one, so the check for a changed attribute stays silent
    // unless a case overrides this cell.
    l[lg::kPzKjsxOld] = sx;
    l[lg::kPzJfje] = jf;
    l[lg::kPzDfje] = df;
    l[lg::kPzLb] = lb;
    l[lg::kPzFx] = fx;
    // Runs last, over the cells set above: quantities and prices that were not given then read
    // "0", which the AutoBalance cases compare against.
    lg::FillEmptyNumberCells(l);
    return l;
}
// The line is taken by value, so varying a shared constant such as kCashIn leaves the constant
// itself as it was.
PzLine With(PzLine l, std::initializer_list<std::pair<int, QString>> cells) {
    for (const auto& [c, v] : cells) l[c] = v;
    return l;
}

// Together these two make a balanced voucher, debit 100 against credit 100. Most cases below
// change one cell of one of them, so a refusal can only come from that cell.
const PzLine kCashIn = Line("1001", "库存现金", "0", "100", "0");
const PzLine kBankOut = Line("100201", "工商银行", "0", "0", "100");

// The row counts from 1. The column is the grid's: 2 account, 3 auxiliary subject, 4 debit, 5
// credit. Both are 0 when the voucher is accepted or when no single cell is to blame, as with an
// unbalanced total.
struct ValidateCase {
    const char* name;
    PzLines lines;
    bool modifying;
    QList<bool> answers;  // the direction questions, in order
    bool ok;
    QString message;  // a part of the refusal; empty: the refusal has no message
    int row, col;
};

TEST(ValidateVoucherLines, ChecksTheLinesInOrder) {
    // Class 5 with direction 0 belongs on the debit side, so a credit of 100 raises the direction
    // question. Class 4 in the next line has the same direction and amount and must raise none.
    const PzLine expenseCredit = Line("560201", "工资", "0", "0", "100", "5", "0");
    const PzLine costCredit = Line("5101", "制造费用", "0", "0", "100", "4", "0");
    // Attribute 4 needs an auxiliary subject and a quantity. Code and name are given here, so the
    // auxiliary check passes and the missing quantity is what gets refused, unless kPzBz is "1".
    const PzLine goods =
        With(Line("1405", "库存商品", "4", "100", "0"), {{lg::kPzFzdm1, "3"}, {lg::kPzFzmc, "商品甲"}});
    // The near misses fix the limits. 100 against 99.99 is refused, while 100.005 is rounded to
    // 100 first and balances. 3 × 33.3333 = 99.9999 is accepted for an amount of 100, but 3 ×
    // 33.35 = 100.05 is not. An answer of no refuses without a message and still returns the cell,
    // here row 2, column 5.
    const ValidateCase cases[] = {
        {"balanced", {kCashIn, kBankOut}, false, {}, true, "", 0, 0},
        {"both amounts zero",
         {With(kCashIn, {{lg::kPzJfje, "0"}}), kBankOut},
         false,
         {},
         false,
         "不允许借贷方都为 0 ！",
         1,
         4},
        {"unbalanced", {kCashIn, With(kBankOut, {{lg::kPzDfje, "99.99"}})}, false, {}, false, "借贷方不平衡 ！", 0, 0},
        {"a third decimal is rounded before the balance",
         {With(kCashIn, {{lg::kPzJfje, "100.005"}}), kBankOut},
         false,
         {},
         true,
         "",
         0,
         0},
        {"an amount that is no number",
         {With(kCashIn, {{lg::kPzJfje, "1.2.3"}}), kBankOut},
         false,
         {},
         false,
         "借方金额「1.2.3」不是一个数字",
         1,
         4},
        {"expense on its credit side, answered yes", {kCashIn, expenseCredit}, false, {true}, true, "", 0, 0},
        {"expense on its credit side, answered no", {kCashIn, expenseCredit}, false, {false}, false, "", 2, 5},
        {"manufacturing overhead asks nothing", {kCashIn, costCredit}, false, {}, true, "", 0, 0},
        {"attribute changed since the line was stored",
         {With(kCashIn, {{lg::kPzKjsxOld, "7"}}), kBankOut},
         true,
         {},
         false,
         "原来对该会计科目设置了某种属性",
         1,
         2},
        {"the attribute check is for modifying only",
         {With(kCashIn, {{lg::kPzKjsxOld, "7"}}), kBankOut},
         false,
         {},
         true,
         "",
         0,
         0},
        {"currency attribute dropped",
         {With(kCashIn, {{lg::kPzFzsxOld, "1"}}), kBankOut},
         true,
         {},
         false,
         "原来对该辅助科目设置了币种属性",
         1,
         3},
        {"name typed without its code",
         {With(kCashIn, {{lg::kPzKjdm, ""}}), kBankOut},
         false,
         {},
         false,
         "输入会计科目代码(或拼音码/五笔码)后请回车",
         1,
         2},
        {"no account at all",
         {With(kCashIn, {{lg::kPzKjdm, ""}, {lg::kPzKjmc, ""}}), kBankOut},
         false,
         {},
         false,
         "[会计科目]栏不能为空",
         1,
         2},
        {"auxiliary subject missing",
         {With(kCashIn, {{lg::kPzKjsx, "7"}, {lg::kPzKjsxOld, "7"}}), kBankOut},
         false,
         {},
         false,
         "该行的会计科目已设置了辅助核算",
         1,
         3},
        {"goods without a quantity", {goods, kBankOut}, false, {}, false, "需要额外的辅助账数据", 1, 4},
        {"goods marked as an adjustment", {With(goods, {{lg::kPzBz, "1"}}), kBankOut}, false, {}, true, "", 0, 0},
        {"quantity times price within the tolerance",
         {With(goods, {{lg::kPzJfsl, "3"}, {lg::kPzJfdj, "33.3333"}}), kBankOut},
         false,
         {},
         true,
         "",
         0,
         0},
        {"quantity times price beyond it",
         {With(goods, {{lg::kPzJfsl, "3"}, {lg::kPzJfdj, "33.35"}}), kBankOut},
         false,
         {},
         false,
         "借方金额 ≠借方数量(或外币) ×借方单价(或汇率)\n100≠3×33.35",
         1,
         4},
    };
    for (const ValidateCase& c : cases) {
        SCOPED_TRACE(c.name);
        plat::seam::Script s;
        for (bool yes : c.answers) s.Question("对于收支类科目", yes);
        // Validation writes into the lines it is given, so it works on a copy of the const case.
        PzLines lines = c.lines;
        const lg::LineCheck r = lg::ValidateVoucherLines(lines, c.modifying, false);
        EXPECT_EQ(r.ok, c.ok) << r.message.toStdString();
        // An empty expectation is compared exactly, because contains("") is true for any text and
        // would let an unexpected message through.
        if (c.message.isEmpty()) EXPECT_EQ(r.message, "");
        else EXPECT_TRUE(r.message.contains(c.message)) << r.message.toStdString();
        EXPECT_EQ(r.row, c.row);
        EXPECT_EQ(r.col, c.col);
        EXPECT_TRUE(s.Done());
    }
}

// Validation also normalises its argument: 100.005 comes back as "100", and the credit quantity 5
// becomes "0" because the credit amount of that line is 0. A caller has to go on with the changed
// lines, not with an earlier copy.
TEST(ValidateVoucherLines, WritesAmountsBackRoundedAndClearsTheQuantityOfAnEmptySide) {
    PzLines lines = {With(kCashIn, {{lg::kPzJfje, "100.005"}, {lg::kPzDfsl, "5"}}), kBankOut};
    ASSERT_TRUE(lg::ValidateVoucherLines(lines, false, false).ok);
    EXPECT_EQ(lines[0][lg::kPzJfje], "100");
    EXPECT_EQ(lines[0][lg::kPzDfsl], "0");
}

// Two debits of 100 each stand against credits of 150 and 50, so the voucher balances at 200 and
// the third argument alone decides whether the message appears. The message is only a notice: the
// result is ok either way.
TEST(ValidateVoucherLines, NamesManyDebitsWithManyCreditsWhenAsked) {
    const PzLines lines = {kCashIn, With(kCashIn, {{lg::kPzKjdm, "1122"}}), With(kBankOut, {{lg::kPzDfje, "150"}}),
                           With(kBankOut, {{lg::kPzKjdm, "2221"}, {lg::kPzDfje, "50"}})};
    {
        plat::seam::Script s;
        s.Message("该凭证为多借多贷");
        PzLines l = lines;
        EXPECT_TRUE(lg::ValidateVoucherLines(l, false, true).ok);
        EXPECT_TRUE(s.Done());
    }
    plat::seam::Script quiet;
    PzLines l = lines;
    EXPECT_TRUE(lg::ValidateVoucherLines(l, false, false).ok);
}

// The answer depends on the column asked about. An account needs both code and name, and a code of
// one space counts as empty. A subject is needed only when the account has an attribute. A column
// outside the five known ones is never complete.
TEST(PzLine, CompletenessByColumn) {
    // Attribute 2 asks for a counterparty in kPzFzdm2, but only on the side that carries the
    // amount. With 100 in the debit, column 4 is incomplete without it while column 5 passes.
    const PzLine journal = Line("1001", "库存现金", "2", "100", "0");
    const struct {
        const char* name;
        PzLine line;
        int col;
        bool complete;
    } cases[] = {
        {"summary always", PzLine{}, 1, true},
        {"account with code and name", kCashIn, 2, true},
        {"account name alone", With(kCashIn, {{lg::kPzKjdm, " "}}), 2, false},
        {"no attribute needs no subject", kCashIn, 3, true},
        {"attribute with a subject", With(kCashIn, {{lg::kPzKjsx, "7"}, {lg::kPzFzdm1, "3"}, {lg::kPzFzmc, "甲"}}), 3,
         true},
        {"attribute without a subject", With(kCashIn, {{lg::kPzKjsx, "7"}}), 3, false},
        {"journal debit without counterparty", journal, 4, false},
        {"journal debit with a counterparty", With(journal, {{lg::kPzFzdm2, "9"}}), 4, true},
        {"journal credit side of a debit line", journal, 5, true},
        {"foreign subject with its foreign amount", With(kCashIn, {{lg::kPzFzsx, "1"}, {lg::kPzJfsl, "15"}}), 4, true},
        {"another column", kCashIn, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PzLine l = c.line;
        EXPECT_EQ(lg::IsLineCellComplete(l, c.col), c.complete);
    }
}

// An amount on the side asked about moves to the other side together with its quantity and price.
// A line with no amount takes what the voucher lacks: 120.5 - 300 = -179.5 in the debit, or 300 -
// 120.5 = 179.5 in the credit. The result is the column that received the amount, or -1 when
// nothing was changed.
TEST(PzLine, AutoBalance) {
    const lg::PzTotals totals{300, 120.5};
    const PzLine debitWithQty =
        With(Line("1405", "库存商品", "4", "100", "0"), {{lg::kPzJfsl, "4"}, {lg::kPzJfdj, "25"}});
    const struct {
        const char* name;
        PzLine line;
        int col;
        int goesTo;
        QString jf, df, jfsl, dfsl, dfdj;
    } cases[] = {
        {"debit moves to credit with quantity and price", debitWithQty, 4, 5, "0", "100", "0", "4", "25"},
        {"credit moves to debit", Line("1001", "库存现金", "0", "0", "7"), 5, 4, "7", "0", "0", "0", "0"},
        {"empty debit takes the difference", Line("1001", "库存现金", "0", "0", "0"), 4, 4, "-179.5", "0", "0", "0",
         "0"},
        {"empty credit takes the difference", Line("1001", "库存现金", "0", "0", "0"), 5, 5, "0", "179.5", "0", "0",
         "0"},
        {"a two-sided line stays", Line("1001", "库存现金", "0", "3", "4"), 4, -1, "3", "4", "0", "0", "0"},
        {"space in the debit of a credit line stays", Line("1001", "库存现金", "0", "0", "4"), 4, -1, "0", "4", "0",
         "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PzLine l = c.line;
        EXPECT_EQ(lg::AutoBalance(l, c.col, totals), c.goesTo);
        EXPECT_EQ(l[lg::kPzJfje], c.jf);
        EXPECT_EQ(l[lg::kPzDfje], c.df);
        EXPECT_EQ(l[lg::kPzJfsl], c.jfsl);
        EXPECT_EQ(l[lg::kPzDfsl], c.dfsl);
        EXPECT_EQ(l[lg::kPzDfdj], c.dfdj);
        // A changed line must carry the mark, since a modifying save leaves unmarked lines as
        // stored. A line that stays as it was must not gain one.
        EXPECT_EQ(l[lg::kPzMark], c.goesTo < 0 ? "" : "*");
    }
}

// Rounding happens after each addition: 0 + 0.005 gives 0.00, and the next 0.005 starts from there
// again. Rounding once at the end would give 0.01. Text that is no number, such as "x", and empty
// cells add nothing.
TEST(PzLine, TotalsRoundEachRunningSum) {
    const lg::PzTotals t = lg::VoucherTotals(
        {Line("1", "a", "0", "0.005", "x"), Line("1", "a", "0", "0.005", "2"), Line("1", "a", "0", "", "")});
    EXPECT_DOUBLE_EQ(t.debit, 0);  // each running sum 0.005 halves to 0.00
    EXPECT_DOUBLE_EQ(t.credit, 2);
}

// ---- Lookups and fill-from-account on a set ---------------------------------------------------

struct PzSet : ::testing::Test {
    lgtest::JcSet set;
    void SetUp() override {
        set.StandardChart();
        // Account 1405 is needed by the month totals test, which posts a moved voucher to it.
        set.Km("1405", "库存商品", 0, 0, 4);
        set.Leaves();
        lg::OperatorName = "张三";
    }
    void TearDown() override { lg::OperatorName.clear(); }
    static QString Db() { return lgtest::JcSet::kDb; }

    // A balanced voucher of n lines, debit cash and credit bank.
    PzLines Voucher(int n, double each = 10) const {
        // Debits and credits alternate, so n has to be even for the voucher to balance;
        // SaveVoucher refuses one that does not.
        PzLines out;
        for (int i = 0; i < n; ++i) {
            const bool debit = i % 2 == 0;
            PzLine l = Line(debit ? "1001" : "100201", debit ? "库存现金" : "工商银行", "0",
                            debit ? QString::number(each) : "0", debit ? "0" : QString::number(each));
            l[lg::kPzZy] = QStringLiteral("第%1行").arg(i + 1);
            out << l;
        }
        return out;
    }
    // With insertFrom 0 the voucher is simply added. Any other value makes the save first move the
    // January vouchers from that number on one up, so pzh should be the same number.
    lg::TxResult Save(int pzh, int n, int insertFrom = 0) const {
        lg::PzSave s;
        s.db = Db();
        s.h = {2024, 1, 5, pzh, 2};
        s.lines = Voucher(n);
        s.signers = {lg::OperatorName, "审核人", "记账人", "主管人"};
        s.insertYear = 2024;
        s.insertMonth = 1;
        s.insertFrom = insertFrom;
        return lg::SaveVoucher(s);
    }
    // Voucher number and line of every row, in number and line order.
    QStringList Numbers() const { return set.Rows("select pzh, XhInPzh, zy from pzGL order by pzh, XhInPzh, id"); }
};

TEST_F(PzSet, QuickEntryFindsLeafAccountsByCodePinyinAndWubi) {
    lg::Query list;
    ASSERT_TRUE(lg::OpenQuery(list, Db(), "select dm,py,wb,mc,lb,fx,sx,jc from kjkmEndALL"));
    // The wubi code is read from the chart, so the case holds whatever code the set gives the
    // account.
    const QString wb = set.Str("select wb from kjkmGL where dm = '1403'");
    const struct {
        const char* name;
        QString typed;
        QString found;  // empty: not found
    } cases[] = {
        {"code", "1001", "1001"},
        {"pinyin, typed in capitals", "KCXJ", "1001"},
        {"wubi", wb, "1403"},
        {"a parent account is no leaf", "1002", ""},
        {"a Chinese name goes to the picker", "库存现金", ""},
        {"unknown", "zzzz", ""},
        {"blank", "   ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A hit leaves the query standing on the account found, which is why dm can be read from
        // it straight away. FillLineFromAccount depends on the same position through KmEntryOf.
        const bool found = lg::FindLeafAccount(*list, lg::QuickAccountKey(c.typed));
        EXPECT_EQ(found ? list->AsString("dm") : QString(), c.found);
    }
}

TEST_F(PzSet, FillingALineFromAnAccountKeepsOnlyItsSummaryIdAndMark) {
    lg::Query list;
    ASSERT_TRUE(lg::OpenQuery(list, Db(), "select dm,py,wb,mc,lb,fx,sx,jc from kjkmEndALL"));
    ASSERT_TRUE(lg::FindLeafAccount(*list, "5001"));
    // The line starts with another account's subject, amount and quantity, and without a mark, so
    // leftovers and the newly set mark both show.
    PzLine l =
        With(Line("1405", "库存商品", "4", "100", "0"),
             {{lg::kPzFzdm1, "7"}, {lg::kPzFzmc, "甲"}, {lg::kPzJfsl, "4"}, {lg::kPzId, "12"}, {lg::kPzFzmc2, "乙"}});
    lg::FillLineFromAccount(l, lg::KmEntryOf(*list));
    EXPECT_EQ(l[lg::kPzZy], "摘要");
    // The id has to survive the change of account, since it ties the line to its stored row when
    // the voucher is saved.
    EXPECT_EQ(l[lg::kPzId], "12");
    EXPECT_EQ(l[lg::kPzMark], "*");
    EXPECT_EQ(l[lg::kPzKjdm], "5001");
    EXPECT_EQ(l[lg::kPzKjmc], "主营业务收入");
    EXPECT_EQ(l[lg::kPzLb], "3");
    EXPECT_EQ(l[lg::kPzFx], "1");
    // Cleared cells are empty, not "0": filling from an account does not put the zeros back into
    // the number cells.
    for (int c : {lg::kPzFzmc, lg::kPzJfje, lg::kPzDfje, lg::kPzFzdm1, lg::kPzJfsl, lg::kPzFzmc2})
        EXPECT_EQ(l[c], "") << c;
}

// ---- Numbering and the writes -----------------------------------------------------------------

TEST_F(PzSet, SavesEveryLineWithTheHeaderAndTheSigners) {
    ASSERT_TRUE(Save(1, 2).ok);
    EXPECT_EQ(set.Rows("select year, month, day, pzh, XhInPzh, fjs, zy, kjdm, jfje, dfje, zdRen, shRen, jzRen, zgRen, "
                       "IsAuto from pzGL order by id"),
              QStringList({"2024|1|5|1|1|2|第1行|1001|10|0|张三|审核人|记账人|主管人|0",
                           "2024|1|5|1|2|2|第2行|100201|0|10|张三|审核人|记账人|主管人|0"}));
    EXPECT_EQ(lg::VoucherPzhMax(Db(), 2024, 1), 1);
    // A month without vouchers gives -1, not 0. Adding 1 to that would give number 0, which the
    // header check refuses, so a caller has to raise the first number to 1.
    EXPECT_EQ(lg::VoucherPzhMax(Db(), 2024, 2), -1);
}

// A trigger makes the n-th insert fail. In the first case one line of voucher 3 is already
// written; in the second, vouchers 1 and 2 have already moved up to make room. Both must be rolled
// back as one transaction, leaving the four original rows.
TEST_F(PzSet, ASaveThatFailsHalfWayLeavesTheFileAsItWas) {
    ASSERT_TRUE(Save(1, 2).ok);
    ASSERT_TRUE(Save(2, 2).ok);
    const QStringList before = set.Snapshot();
    const struct {
        const char* name;
        const char* event;
        int n;
        int insertFrom;
    } cases[] = {
        {"the second line of a new voucher", "INSERT ON pzGL", 2, 0},
        {"the first line, after the insertion moved the later vouchers", "INSERT ON pzGL", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set.FailOnWrite(c.event, c.n);
        const lg::TxResult r = Save(c.insertFrom > 0 ? c.insertFrom : 3, 4, c.insertFrom);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains("injected failure")) << r.error.toStdString();
        // The trigger has to go before the next round, which installs its own with another count.
        set.Exec("DROP TRIGGER t_fail_w");
        EXPECT_EQ(set.Snapshot(), before);
        EXPECT_EQ(Numbers().size(), 4);
    }
}

TEST_F(PzSet, AnInsertionMovesEveryLaterVoucherWholeInsideTheSave) {
    ASSERT_TRUE(Save(1, 2).ok);
    ASSERT_TRUE(Save(2, 2).ok);
    ASSERT_TRUE(Save(3, 4).ok);
    // The flag makes the old voucher 3 recognisable after the move: its four lines must turn up
    // under number 4 with a flag sum of 4.
    set.Exec("UPDATE pzGL SET IsAuto = 1 WHERE pzh = 3");
    // The number being inserted is free once the later vouchers have moved; the one after it not.
    EXPECT_FALSE(lg::VoucherNumberTaken(Db(), 2024, 1, 2, 2));
    EXPECT_TRUE(lg::VoucherNumberTaken(Db(), 2024, 1, 3, 2));
    EXPECT_TRUE(lg::VoucherNumberTaken(Db(), 2024, 1, 2));
    // The highest number, 3, becomes 4 through the insertion, so 5 is still free.
    EXPECT_FALSE(lg::VoucherNumberTaken(Db(), 2024, 1, 5, 2));
    ASSERT_TRUE(Save(2, 1 + 1, 2).ok);
    EXPECT_EQ(set.Rows("select pzh, count(*), sum(IsAuto) from pzGL group by pzh order by pzh"),
              QStringList({"1|2|0", "2|2|0", "3|2|0", "4|4|4"}));
}

// The new lines are compared with storedIds: a stored id that no line carries any more is deleted,
// a marked line with an id is rewritten, and a line without an id is added. The amounts still
// balance, 25 + 10 in debit against 10 + 25 in credit; otherwise the save would be refused.
TEST_F(PzSet, ModifyingRewritesMarkedLinesDeletesRemovedOnesAndAddsNewOnes) {
    ASSERT_TRUE(Save(1, 4).ok);
    lg::Query rows;
    ASSERT_TRUE(lg::OpenQuery(rows, Db(), "select * from pzGL order by XhInPzh"));
    PzLines lines;
    QList<qint64> ids;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        PzLine l = Line(rows->AsString("kjdm"), "x", "0", rows->AsString("jfje"), rows->AsString("dfje"));
        l[lg::kPzZy] = rows->AsString("zy");
        l[lg::kPzId] = rows->AsString("id");
        lines << l;
        ids << rows->AsLargeInt("id");
    }
    // Another maker's name in all rows shows afterwards which ones the save has touched.
    set.Exec("UPDATE pzGL SET zdRen = '李四'");
    lines[0][lg::kPzJfje] = "25";  // changed and marked
    lines[0][lg::kPzMark] = "*";
    lines[1][lg::kPzZy] = "未标记的改动";  // not marked: left as stored
    lines.removeAt(3);                     // removed
    PzLine added = Line("100201", "工商银行", "0", "0", "25");
    added[lg::kPzZy] = "新行";
    lines << added;
    lg::PzSave s;
    s.db = Db();
    s.adding = false;
    s.oldYear = 2024;
    s.oldMonth = 1;
    s.oldPzh = 1;
    s.h = {2024, 1, 6, 1, 2};
    s.lines = lines;
    // These are the ids from before the edit, including that of the removed line. Without it the
    // save could not tell that a row has to be deleted.
    s.storedIds = ids;
    s.signers = {lg::OperatorName, "审核人", "记账人", "主管人"};
    ASSERT_TRUE(lg::SaveVoucher(s).ok);
    // The rewritten and the added row have day 6 and the new maker. The two unmarked ones keep day
    // 5 and 李四, although the header was changed for the whole voucher.
    EXPECT_EQ(set.Rows("select XhInPzh, day, zy, jfje, dfje, zdRen from pzGL order by id"),
              QStringList({"1|6|第1行|25|0|张三", "2|5|第2行|0|10|李四", "3|5|第3行|10|0|李四", "4|6|新行|0|25|张三"}));
    // After the batch change of signatories a save keeps the stored names.
    s.lines[0][lg::kPzJfje] = "26";
    s.lines[3][lg::kPzDfje] = "26";
    s.lines[3][lg::kPzMark] = "*";
    // The line added by the first save now has a row of its own. Its id goes into both storedIds
    // and the line, so that the second save rewrites it instead of adding it again.
    s.storedIds = {ids[0], ids[1], ids[2], set.Int("select max(id) from pzGL")};
    s.lines[3][lg::kPzId] = QString::number(s.storedIds[3]);
    s.keepSigners = true;
    set.Exec("UPDATE pzGL SET zdRen = '王五'");
    ASSERT_TRUE(lg::SaveVoucher(s).ok);
    // The amount is joined to the name inside the database, which writes it as 26.0, unlike the
    // plain 25 in the rows above.
    EXPECT_EQ(set.Str("select jfje || zdRen from pzGL where id = ?", {ids[0]}), "26.0王五");
}

TEST_F(PzSet, ShiftsAndDeletesMoveWholeVouchers) {
    for (int n = 1; n <= 4; ++n) ASSERT_TRUE(Save(n, 2).ok);
    // Deleting leaves the gap open, with 1, 3 and 4 remaining. The shift closes it by moving 3 to
    // 2 and 4 to 3, and returns the number of lines moved, 4, not the number of vouchers. With
    // nothing to move it returns 0.
    ASSERT_TRUE(lg::DeleteVoucher(Db(), 2024, 1, 2).ok);
    EXPECT_EQ(lg::ShiftVoucherNumbers(Db(), 2024, 1, 2, false), 4);
    EXPECT_EQ(set.Rows("select pzh, count(*) from pzGL group by pzh order by pzh"), QStringList({"1|2", "2|2", "3|2"}));
    EXPECT_EQ(lg::ShiftVoucherNumbers(Db(), 2024, 1, 9, true), 0);
    EXPECT_EQ(lg::ShiftVoucherNumbers(Db(), 2024, 2, 1, true), 0);
}

TEST_F(PzSet, TheHeaderChecksOfASave) {
    // The set starts in March 2024 and is booking June 2024. Year and month are compared together,
    // so January 2025 lies after the booking month although 1 is less than 6.
    const lg::PzSetPeriods p{2024, 3, 2024, 6};
    // A refusal through the answer no has ok false and an empty message, which sets it apart from
    // the refusals that name a reason. Valid numbers run from 1 to 99999999.
    const struct {
        const char* name;
        lg::PzHeader h;
        int question;  // 0 none, 1 after the booking month, -1 before it
        bool answer;
        QString message;  // empty: accepted (or refused by No)
        bool ok;
    } cases[] = {
        {"within the booking month", {2024, 6, 30, 1, 0}, 0, false, "", true},
        {"day beyond the month", {2024, 6, 31, 1, 0}, 0, false, "日 大于该月份的最大日期，非法！请修改！", false},
        {"before the start period", {2024, 2, 1, 1, 0}, 0, false, "年月小于账套的启用年月，非法！请修改！", false},
        {"after the booking month, yes", {2024, 7, 1, 1, 0}, 1, true, "", true},
        {"after the booking month, no", {2025, 1, 1, 1, 0}, 1, false, "", false},
        {"a closed month, yes", {2024, 4, 1, 1, 0}, -1, true, "", true},
        {"a closed month, no", {2024, 5, 1, 1, 0}, -1, false, "", false},
        {"number 0", {2024, 6, 1, 0, 0}, 0, false, "非法凭证号，请更换！", false},
        {"the highest number", {2024, 6, 1, 99999999, 0}, 0, false, "", true},
        {"a number beyond it", {2024, 6, 1, 100000000, 0}, 0, false, "非法凭证号，请更换！", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::seam::Script s;
        if (c.question > 0) s.Question("你所输入的日期不是记账年月", c.answer);
        if (c.question < 0) s.Question("该凭证是已经结账", c.answer);
        const lg::Check r = lg::CheckVoucherHeader(c.h, p);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(s.Done());
    }
}

// The maker is compared with the current operator, and a voucher without a maker counts as someone
// else's, so it needs the stronger right.
TEST_F(PzSet, RightsFollowTheMaker) {
    const struct {
        const char* name;
        QString maker;
        int modify, del;
    } cases[] = {{"own voucher", "张三", 55, 53}, {"another's", "李四", 56, 54}, {"an empty voucher", "", 56, 54}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lg::ModifyRightItem(c.maker), c.modify);
        EXPECT_EQ(lg::DeleteRightItem(c.maker), c.del);
    }
    lg::InitRightsTable();
    QString rights(lg::kRightsLength, '1');
    // RightsRowOf counts from 1 and the string from 0, hence the - 1. Only item 56 is taken away,
    // so modifying one's own voucher stays allowed while another's is refused.
    rights[lg::RightsRowOf(56) - 1] = '0';
    EXPECT_TRUE(lg::CheckRight(rights, 50, lg::ModifyRightItem("张三")).ok);
    EXPECT_FALSE(lg::CheckRight(rights, 50, lg::ModifyRightItem("李四")).ok);
}

TEST_F(PzSet, TheSavedQueriesAreWrittenWhenMissingAsShipped) {
    // The texts in code are those the shipped empty set carries.
    EXPECT_EQ(set.Str("select sql from lgQueries where name = 'kjkmEndALL'"), lg::kKjkmEndAllSql);
    EXPECT_EQ(set.Str("select sql from lgQueries where name = 'Pzh_YMPzhSum'"), lg::kPzhYMPzhSumSql);
    // With both texts gone, the later lookups can only work if EnsurePzSrQueries has put them
    // back: the highest number is found again, and the parent account 1002 is still left out of
    // the leaf list.
    set.Exec("DELETE FROM lgQueries WHERE name IN ('kjkmEndALL', 'Pzh_YMPzhSum')");
    ASSERT_TRUE(Save(1, 2).ok);
    ASSERT_TRUE(lg::EnsurePzSrQueries(Db()));
    EXPECT_EQ(lg::VoucherPzhMax(Db(), 2024, 1), 1);
    EXPECT_EQ(set.Int("select count(*) from kjkmEndALL where dm = '1002'"), 0);
    // A second call must find both in place and add no duplicates, so the count stays 2.
    ASSERT_TRUE(lg::EnsurePzSrQueries(Db()));
    EXPECT_EQ(set.Int("select count(*) from lgQueries where name in ('kjkmEndALL', 'Pzh_YMPzhSum')"), 2);
}

}  // namespace

namespace {

// The month totals agree with the lines after each of voucher entry's writes, and a write that
// fails half-way changes neither.
TEST_F(PzSet, TheMonthTotalsFollowEverySaveMoveAndDelete) {
    const QString path = set.Root() + "sysdata/" + Db();
    // Compares the stored month totals with sums taken afresh from the voucher lines.
    auto agree = [&] { return lgtest::TotalsRows(path) == lgtest::LineSumRows(path); };
    ASSERT_TRUE(Save(1, 4).ok);
    ASSERT_TRUE(Save(2, 2).ok);
    ASSERT_TRUE(agree());
    // Two empty lists would agree as well, so the totals must be shown to hold something.
    ASSERT_FALSE(lgtest::TotalsRows(path).isEmpty());

    // Voucher 2 moved to February with another account and amount, its second line failing.
    lg::PzSave move;
    move.db = Db();
    // The old year, month and number say which voucher is replaced, and the header says where it
    // goes: from January number 2 to February number 1.
    move.adding = false;
    move.oldYear = 2024;
    move.oldMonth = 1;
    move.oldPzh = 2;
    move.h = {2024, 2, 3, 1, 1};
    // These lines carry no ids, so the save inserts them as new rows and deletes the old ones
    // listed in storedIds. That is why a failing insert can hit a modification here.
    move.lines = Voucher(2, 25);
    move.lines[0][lg::kPzKjdm] = "1405";
    move.signers = {lg::OperatorName, "", "", ""};
    for (const QString& id : set.Rows("select id from pzGL where pzh = 2 order by XhInPzh")) {
        move.storedIds << id.toLongLong();
    }
    const QStringList before = lgtest::TotalsRows(path);
    set.FailOnWrite("INSERT ON pzGL", 2);
    {
        plat::seam::Script s;
        s.AllowAny(plat::seam::Kind::Message);
        EXPECT_FALSE(lg::SaveVoucher(move).ok);
    }
    EXPECT_EQ(lgtest::TotalsRows(path), before);
    set.Exec("DROP TRIGGER t_fail_w");
    // The same PzSave is used again once the trigger is gone; the failed attempt left the stored
    // ids valid.
    ASSERT_TRUE(lg::SaveVoucher(move).ok);
    EXPECT_TRUE(agree());
    // Agreement alone would also hold if nothing had been moved, so the totals must differ from
    // those before.
    EXPECT_NE(lgtest::TotalsRows(path), before);

    ASSERT_TRUE(lg::DeleteVoucher(Db(), 2024, 1, 1).ok);
    EXPECT_TRUE(agree());
    // Voucher 1 was the last one in January, since 2 has moved to February. Its totals rows must
    // disappear, not stay behind with zeros.
    EXPECT_EQ(set.Int("select count(*) from pzYmGL where month = 1"), 0);
}

}  // namespace
