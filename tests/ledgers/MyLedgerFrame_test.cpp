// The pieces every ledger window shares: the book in the grid, the account list's filters, the
// subject items, the period check and the export name.
#include "ledgers/MyLedgerFrame.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/ledgers/LedgerSets.h"
#include "tests/support/QStringPrint.h"

using namespace lg;
using lgtest::LedgerBooks;
using lgtest::LedgerSets;

namespace {

// A grid of the general ledger's ten columns.
void TenColumns(plat::StringGrid& g) {
    // Column positions matter to the tests below, which address cells by index: 0 the row number,
    // 1 year, 2 month, 4 voucher number, 6 summary and 9 balance. A column inserted or moved here
    // shifts those indexes.
    SetLedgerGridColumns(&g, {"行号", "年", "月", "日", "凭证号", "附件数", "摘要", "借方", "贷方", "余额"}, {});
}

// Takes the whole row, empty cells included, so text that strays into a column expected to be
// blank fails the comparison too.
QStringList RowOf(const plat::StringGrid& g, int row) {
    QStringList out;
    for (int c = 0; c < g.ColCount(); ++c) out << g.Cells(c, row);
    return out;
}

TEST(LedgerGrid, OneRowPerBookRowWithEmptyZerosAndNoBalanceOnTotals) {
    LedgerBooks books;
    Query book;
    ASSERT_TRUE(OpenLedgerBook(book, LedgerBooks::kDb, kBookDetail, OneAccount("1001", "2024", 1, 12)));
    plat::StringGrid g;
    TenColumns(g);
    FillLedgerGrid(*book, &g);
    ASSERT_EQ(g.RowCount(), 15);  // the title row and the 14 rows of the book
    // Opening 1000 plus debit 200 gives 1200, less credit 50 gives 1150. Across the four months
    // 230 debit and 160 credit leave 1070, though row 14, being a total, shows no such balance.
    // March has no entries, so its month total is there with blank amounts.
    const struct {
        int row;
        QStringList cells;
    } rows[] = {
        {1, {"1", "2024", "1", "", "", "", "上年结转", "", "", "1000"}},
        {2, {"2", "2024", "1", "5", "1", "1", "摘要1-1", "200", "", "1200"}},
        {3, {"3", "2024", "1", "5", "2", "1", "摘要1-2", "", "50", "1150"}},
        {4, {"4", "2024", "1", "", "", "", kMonthTotalText, "200", "50", ""}},
        {5, {"5", "2024", "1", "", "", "", kCumTotalText, "200", "50", ""}},
        {10, {"10", "2024", "3", "", "", "", kMonthTotalText, "", "", ""}},
        {14, {"14", "2024", "4", "", "", "", kCumTotalText, "230", "160", ""}},
    };
    for (const auto& r : rows) EXPECT_EQ(RowOf(g, r.row), r.cells) << "row " << r.row;

    // A balance of 0 is shown; only totals go without one.
    Query empty;
    // Account 1001 has no rows in 2023, yet the book still opens. The grid is reused with 14
    // filled rows, so this also checks that a fill drops the old rows and leaves one blank row
    // under the titles.
    ASSERT_TRUE(OpenLedgerBook(empty, LedgerBooks::kDb, kBookDetail, OneAccount("1001", "2023", 1, 12)));
    FillLedgerGrid(*empty, &g);
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(RowOf(g, 1), QStringList(10, QString()));
}

TEST(LedgerGrid, TotalsOnlyViewCountsTheRowsItShowsAndGivesMonthTotalsTheirBalance) {
    LedgerBooks books;
    Query book;
    ASSERT_TRUE(OpenLedgerBook(book, LedgerBooks::kDb, kBookDetail, OneAccount("1001", "2024", 1, 12)));
    // Must come before the totals-only view is switched on. January's 1150 is the balance of its
    // last voucher line, and the view hides voucher lines.
    const MonthEndBalances ends = TakeMonthEndBalances(*book);
    SetTotalsOnlyView(*book, true);
    plat::StringGrid g;
    TenColumns(g);
    FillLedgerGrid(*book, &g, {}, &ends);
    // The title row, the opening row and two totals for each of the four months: 1 + 1 + 4 × 2 =
    // 10.
    ASSERT_EQ(g.RowCount(), 10);
    QStringList numbers, summaries, balances;
    for (int r = 1; r < g.RowCount(); ++r) {
        numbers << g.Cells(0, r);
        summaries << g.Cells(6, r);
        balances << g.Cells(9, r);
    }
    // Numbers follow the rows on show, not positions in the full book: January's month total is
    // number 4 there and 2 here.
    EXPECT_EQ(numbers, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    const QString m = kMonthTotalText, c = kCumTotalText;
    EXPECT_EQ(summaries, QStringList({"上年结转", m, c, m, c, m, c, m, c}));
    // March has no row of its own before its total: its month total stays without a balance.
    EXPECT_EQ(balances, QStringList({"1000", "1150", "", "1170", "", "", "", "1070", ""}));

    // Without the table, the view shows no balance on the totals.
    FillLedgerGrid(*book, &g);
    // Row 2 is January's month total, which held 1150 after the previous fill, so the second fill
    // has to blank the cell and not just skip it.
    EXPECT_EQ(g.Cells(9, 2), "");

    // Clearing ends in the same shape as filling from an empty book: the titles and one blank row.
    ClearLedgerGrid(&g);
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(RowOf(g, 1), QStringList(10, QString()));
}

// No reader of a book meets a row without a balance, totals included.
TEST(LedgerGrid, EveryRowOfEveryBookCarriesABalance) {
    LedgerSets sets;
    // The goods and bank subjects used by the last two ranges exist only after this call.
    sets.AddSubjectBooks();
    const struct {
        QString query;
        LedgerBookRange range;
    } books[] = {{kBookGeneral, AccountAndBelow("1002", "2024", 1, 12)},
                 {kBookDetail, OneAccount("1001", "2024", 1, 12)},
                 {kBookAux,
                  [] {
                      // OneAccount fixes the account and the period; the subject id is set
                      // afterwards to narrow the book to one subject, hence the lambda.
                      LedgerBookRange r = OneAccount("1405", "2024", 1, 12);
                      r.subjectId = LedgerSets::kGoods;
                      return r;
                  }()},
                 {kBookJournal, [] {
                      LedgerBookRange r = OneAccount("1004", "2024", 1, 12);
                      r.subjectId = LedgerSets::kBank;
                      return r;
                  }()}};
    for (const auto& b : books) {
        SCOPED_TRACE(b.query.toStdString());
        Query q;
        ASSERT_TRUE(OpenLedgerBook(q, LedgerBooks::kDb, b.query, b.range));
        int totals = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            // The balance is present in the data even for totals. The blank cells seen in the grid
            // tests therefore come from the fill, not from a null field.
            EXPECT_FALSE(q->IsNull("yeje")) << "row " << q->RecNo();
            totals += q->AsInteger("flag") >= kLedgerMonthTotal;
        }
        // Keeps the loop from passing on nothing: a book with no rows, or with no totals among
        // them, would meet no failing check above.
        EXPECT_GT(totals, 0);
    }
}

TEST(LedgerGrid, ARowOpensAVoucherOnlyWithItsNumber) {
    plat::StringGrid g;
    TenColumns(g);
    g.SetRowCount(3);
    // The blanks around the year are deliberate: the key returned below must hold the trimmed
    // text.
    g.SetCells(1, 1, " 2024 ");
    g.SetCells(2, 1, "3");
    g.SetCells(4, 1, "12");
    g.SetCells(1, 2, "2024");
    g.SetCells(2, 2, "3");  // a total: no voucher number
    const std::optional<LedgerVoucherKey> k = LedgerRowVoucher(&g, 1);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->year, "2024");
    EXPECT_EQ(k->month, "3");
    EXPECT_EQ(k->pzh, "12");
    // Year and month are filled in on this row, so the empty voucher number alone decides that
    // there is no key.
    EXPECT_FALSE(LedgerRowVoucher(&g, 2));
    EXPECT_FALSE(LedgerRowVoucher(&g, 0));  // the title row
}

// ---- The account list ----------------------------------------------------------------------

QStringList Codes(const QList<LedgerAccountItem>& items) {
    QStringList out;
    for (const LedgerAccountItem& it : items) out << it.dm;
    return out;
}

TEST(LedgerAccountList, UseAndTextFiltersKeepWhatTheySay) {
    LedgerBooks books;
    // An account never used, and one with a balance row of 2023 only.
    LedgerBooks::Exec("insert into kjkmGL(dm, mc, fx, jc, mj) values('1101', '交易性金融资产', 0, 1, 1)", {});
    LedgerBooks::Exec("insert into kjkmGL(dm, mc, fx, jc, mj) values('1231', '坏账准备', 1, 1, 1)", {});
    // Makes 1231 count as ever used and as used in 2023, but not in 2024, which separates the two
    // kinds of use filter.
    LedgerBooks::Exec("insert into yeGL(year, month, kjdm, JE) values(2023, 1, '1231', 5)", {});
    // Stored in capitals while the cases type small letters, so a match shows that case is
    // ignored.
    LedgerBooks::Exec("update kjkmGL set py = 'KCXJ', wb = 'YLGQ' where dm = '1001'", {});
    Query level1, leaves;
    ASSERT_TRUE(OpenQuery(level1, LedgerBooks::kDb, "SELECT * FROM kjkmGL WHERE jc = 1 ORDER BY dm"));
    ASSERT_TRUE(OpenQuery(leaves, LedgerBooks::kDb, "SELECT * FROM kjkmEndALL"));
    const struct {
        const char* name;
        Query* accounts;
        // The last member is true for the level-1 list, where use is also counted in the codes
        // below an account, and false for the leaves, which are judged by their own code.
        LedgerAccountFilter filter;
        QStringList codes;
    } cases[] = {
        {"all level-1 accounts",
         &level1,
         {kLedgerUseAll, "2024", "", true},
         {"1001", "1002", "1003", "1101", "1221", "1231", "2202", "2241", "6001"}},
        // 1002 has no line of its own: its children's count.
        {"ever used, through the accounts below",
         &level1,
         {kLedgerUseEver, "2024", "", true},
         {"1001", "1002", "1003", "1221", "1231", "2202", "2241", "6001"}},
        {"used this year",
         &level1,
         {kLedgerUseThisYear, "2024", "", true},
         {"1001", "1002", "1003", "1221", "2202", "2241", "6001"}},
        {"used in the year typed", &level1, {kLedgerUseThisYear, " 2023 ", "", true}, {"1231"}},
        {"a year that is none", &level1, {kLedgerUseThisYear, "20x4", "", true}, {}},
        {"leaves used, by their own code",
         &leaves,
         {kLedgerUseEver, "2024", "", false},
         {"1001", "100201", "100202", "1003", "1221", "1231", "2202", "2241", "6001"}},
        // Two digits anywhere in the code, not only at its start.
        {"digits in the code", &level1, {kLedgerUseAll, "", "00", true}, {"1001", "1002", "1003", "6001"}},
        {"the name", &level1, {kLedgerUseAll, "", " 现金 ", true}, {"1001"}},
        {"pinyin without regard to case", &level1, {kLedgerUseAll, "", "kcx", true}, {"1001"}},
        {"wubi", &level1, {kLedgerUseAll, "", "ylg", true}, {"1001"}},
        {"both filters", &leaves, {kLedgerUseThisYear, "2024", "02", false}, {"100201", "100202", "2202"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first star reaches the query and the second its dataset. Both datasets serve several
        // cases, so the function has to read from the first row whatever position the previous
        // case left.
        const QList<LedgerAccountItem> items = LedgerAccountItems(
            **c.accounts, LedgerBooks::kDb, c.filter,
            [](const plat::Dataset& a) { return PaddedCodeItem(a.AsString("dm"), a.AsString("mc"), 10); });
        // Compares order as well as content. In the last case "02" sits at different places in
        // 100201, 100202 and 2202; 1002 contains it too but is no leaf.
        EXPECT_EQ(Codes(items), c.codes);
    }
}

TEST(LedgerAccountList, ItemsCarryTheirAccountAndTickWhenTheListPrints) {
    LedgerBooks books;
    Query level1;
    ASSERT_TRUE(OpenQuery(level1, LedgerBooks::kDb, "SELECT * FROM kjkmGL WHERE jc = 1 ORDER BY dm"));
    QListWidget list;
    auto text = [](const plat::Dataset& a) { return PaddedCodeItem(a.AsString("dm"), a.AsString("mc"), 10); };
    FillLedgerAccountList(&list, *level1, LedgerBooks::kDb, {}, text, true);
    ASSERT_EQ(list.count(), 7);
    // The four-digit code is padded with six blanks to the width of 10. The item still yields the
    // bare code and name, so callers need not take the text apart.
    EXPECT_EQ(list.item(0)->text(), "1001      库存现金");
    EXPECT_EQ(ItemCode(list.item(0)), "1001");
    EXPECT_EQ(ItemName(list.item(0)), "库存现金");
    EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
    // Fills the same list again: a count of 1 shows that the seven earlier items were replaced,
    // not added to, and the last argument now leaves out the tick box.
    FillLedgerAccountList(&list, *level1, LedgerBooks::kDb, {kLedgerUseAll, "", "2202", true}, text, false);
    ASSERT_EQ(list.count(), 1);
    EXPECT_FALSE(list.item(0)->flags() & Qt::ItemIsUserCheckable);
    // A code longer than the width is cut in the text only.
    EXPECT_EQ(PaddedCodeItem("12345678901", "X", 10), "1234567890X");
}

TEST(SubjectItems, NamesAreCutAtFiftyBytesWithoutSplittingACharacter) {
    // The long name is 32 characters of two bytes each, 64 in all, so 25 characters make exactly
    // 50 bytes and still fit.
    const struct {
        const char* name;
        QString mc;
        QString shown;
    } cases[] = {
        {"short", QStringLiteral("行政部"), QStringLiteral("行政部")},
        {"64 bytes", LedgerSets::LongHolderName(), LedgerSets::LongHolderName().left(25)},
        // 3 + 23 × 2 = 49 bytes: the next character would need 51.
        {"ASCII first", QStringLiteral("ABC") + LedgerSets::LongHolderName(),
         QStringLiteral("ABC") + LedgerSets::LongHolderName().left(23)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = SubjectItemText(c.mc, QStringLiteral("13"));
        EXPECT_EQ(text.left(c.shown.size()), c.shown);
        // What follows the cut name must be the id alone, so a character too many would show up
        // here.
        EXPECT_EQ(text.mid(c.shown.size()).trimmed(), "13");
    }
}

// ---- Periods and exports ----------------------------------------------------------------------

TEST(LedgerPeriod, AnEndMonthBeforeTheStartMonthIsRefusedWithAMessage) {
    // The start month is the lower limit for the end month: 10 to 3 is told 10 to 12, while 1 to
    // 13 is told 1 to 12. A start month of 0 is reported against 1 to 12.
    const struct {
        const char *year, *m1, *m2;
        QString message;  // empty: accepted
    } cases[] = {
        {"2024", "1", "12", {}},
        {"2024", "5", "5", {}},
        {"2024", "10", "3", QStringLiteral("[终止月]越界，应在：[10]与[12]之间！")},
        {"2024", "0", "12", QStringLiteral("[起始月]越界，应在：[1]与[12]之间！")},
        {"2024", "1", "13", QStringLiteral("[终止月]越界，应在：[1]与[12]之间！")},
        {"202", "1", "12", QStringLiteral("年太短,请检查!")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << " " << c.m1 << "-" << c.m2);
        plat::seam::Script s;
        if (!c.message.isEmpty()) s.Message(c.message);
        EXPECT_EQ(CheckLedgerPeriod(c.year, c.m1, c.m2), c.message.isEmpty());
        // Done confirms that the scripted message really appeared; the return value alone would
        // not show that the user was told why.
        EXPECT_TRUE(s.Done());
    }
}

TEST(LedgerExport, TheNameJoinsSetTitleAndItemsWithoutBlanks) {
    // Blanks go from inside the set name as well as from the padding between code and name. Each
    // further item, as in the next case, adds another part after an underscore.
    EXPECT_EQ(LedgerExportName("测试 账套", "总分类账", {"1001      库存现金"}), "测试账套_总分类账_1001库存现金.xls");
    EXPECT_EQ(LedgerExportName("甲", "明细分类账", {"2202  应付账款", "甲公司    1"}),
              "甲_明细分类账_2202应付账款_甲公司1.xls");
    // The argument takes the values of the fx column of kjkmGL: 0 for a debit account, 1 for a
    // credit account.
    EXPECT_EQ(LedgerDirectionText(0), "余额方向：借方");
    EXPECT_EQ(LedgerDirectionText(1), "余额方向：贷方");
}

}  // namespace
