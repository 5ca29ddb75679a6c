/*
 * Checks the rows, month-end balances and amount texts of the ledger books against figures worked
 * out by hand. Each book test first builds a fresh LedgerBooks set, then opens a Query on it
 * through OpenLedgerBook with a range of codes and months, and reads the result with
 * ReadLedgerRows or TakeMonthEndBalances. The expected numbers follow from the vouchers and
 * openings in LedgerBooks.h, so a change there shifts them. The amount text test needs no
 * database.
 */
#include "ledgers/books/MyLedgerRows.h"

#include <gtest/gtest.h>

#include "tests/ledgers/books/LedgerBooks.h"
#include "tests/support/QStringPrint.h"

using namespace lg;
using lgtest::LedgerBooks;

namespace {

// The flag is 0 for the opening row, 3 for a voucher line, 8 for a month total and 9 for the
// running total of the year. Rows without a voucher carry pzh 0.
struct Want {
    int flag, month, pzh;
    double jf, df, ye;
};

// The size is asserted first, which keeps got[i++] in range. A failed assertion leaves only this
// function, and the calling test goes on.
void ExpectRows(const std::vector<LedgerRow>& got, std::initializer_list<Want> want) {
    ASSERT_EQ(got.size(), want.size());
    size_t i = 0;
    for (const Want& w : want) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        const LedgerRow& r = got[i++];
        EXPECT_EQ(r.flag, w.flag);
        EXPECT_EQ(r.month, w.month);
        EXPECT_EQ(r.pzh, w.pzh);
        EXPECT_DOUBLE_EQ(r.jfje, w.jf);
        EXPECT_DOUBLE_EQ(r.dfje, w.df);
        EXPECT_DOUBLE_EQ(r.yeje, w.ye);
        if (r.flag == kLedgerMonthTotal) {
            EXPECT_EQ(r.zy, kMonthTotalText);
        } else if (r.flag == kLedgerCumTotal) {
            EXPECT_EQ(r.zy, kCumTotalText);
        }
    }
}

TEST(LedgerRows, DetailBookRunsTheBalanceAndTotalsEveryMonth) {
    LedgerBooks books;
    Query book;
    ASSERT_TRUE(OpenLedgerBook(book, LedgerBooks::kDb, kBookDetail, OneAccount("1001", "2024", 1, 12)));
    const std::vector<LedgerRow> rows = ReadLedgerRows(*book);
    // January runs 1000 + 200 - 50 = 1150. March has no voucher but still gets both totals, since
    // April follows; after April the book stops. The last running totals are 200 + 30 = 230 and 50
    // + 10 + 100 = 160, and 1000 + 230 - 160 = 1070.
    ExpectRows(rows, {{0, 1, 0, 0, 0, 1000},
                      {3, 1, 1, 200, 0, 1200},
                      {3, 1, 2, 0, 50, 1150},
                      {8, 1, 0, 200, 50, 1150},
                      {9, 1, 0, 200, 50, 1150},
                      {3, 2, 1, 30, 0, 1180},
                      {3, 2, 2, 0, 10, 1170},
                      {8, 2, 0, 30, 10, 1170},
                      {9, 2, 0, 230, 60, 1170},
                      {8, 3, 0, 0, 0, 1170},
                      {9, 3, 0, 230, 60, 1170},
                      {3, 4, 1, 0, 100, 1070},
                      {8, 4, 0, 0, 100, 1070},
                      {9, 4, 0, 230, 160, 1070}});
    EXPECT_EQ(rows[0].zy, QStringLiteral("上年结转"));
    EXPECT_EQ(rows[1].kjdm, "1001");
    EXPECT_EQ(rows[1].day, 5);
    EXPECT_EQ(rows[1].fjs, 1);

    // The month range is the caller's condition on the rows.
    ASSERT_TRUE(OpenLedgerBook(book, LedgerBooks::kDb, kBookDetail, OneAccount("1001", "2024", 2, 2)));
    // February's two lines and two totals. The opening row belongs to January and drops out.
    EXPECT_EQ(book->RecordCount(), 4);
}

TEST(LedgerRows, MonthEndBalancesComeFromTheRowBeforeEachMonthTotal) {
    LedgerBooks books;
    Query book;
    ASSERT_TRUE(OpenLedgerBook(book, LedgerBooks::kDb, kBookDetail, OneAccount("1001", "2024", 1, 12)));
    // The result is indexed by month number, so element 0 is no month.
    const MonthEndBalances ends = TakeMonthEndBalances(*book);
    EXPECT_EQ(ends[1], "1150");
    EXPECT_EQ(ends[2], "1170");
    EXPECT_EQ(ends[3], "");  // March has no row of its own before its total
    EXPECT_EQ(ends[4], "1070");
    for (int m = 5; m <= 12; ++m) EXPECT_EQ(ends[size_t(m)], "") << m;
    // The walk over the book ends back on the first row, ready for the next reader.
    EXPECT_EQ(book->RecNo(), 1);

    // The totals-only view keeps the opening row and the totals.
    SetTotalsOnlyView(*book, true);
    // The opening row and two totals for each of four months. Lifting the view brings the five
    // voucher lines back without opening the book again.
    EXPECT_EQ(book->RecordCount(), 9);
    SetTotalsOnlyView(*book, false);
    EXPECT_EQ(book->RecordCount(), 14);
}

TEST(LedgerRows, GeneralLedgerTakesTheAccountAndEverythingBelowItOnly) {
    LedgerBooks books;
    Query book;
    ASSERT_TRUE(OpenLedgerBook(book, LedgerBooks::kDb, kBookGeneral, AccountAndBelow("1002", "2024", 1, 2)));
    // The opening 500 and the 50 belong to 100201, the 30 to 100202: 500 + 50 - 30 = 520. Had 1003
    // slipped in, its opening 7 would show in every balance.
    ExpectRows(ReadLedgerRows(*book), {{0, 1, 0, 0, 0, 500},
                                       {3, 1, 2, 50, 0, 550},
                                       {8, 1, 0, 50, 0, 550},
                                       {9, 1, 0, 50, 0, 550},
                                       {3, 2, 1, 0, 30, 520},
                                       {8, 2, 0, 0, 30, 520},
                                       {9, 2, 0, 50, 30, 520}});
}

TEST(LedgerRows, SubjectBooksKeepOneSubjectOnTheAccountsSide) {
    LedgerBooks books;
    Query book;
    LedgerBookRange r = OneAccount("2202", "2024", 1, 12);
    r.subjectId = LedgerBooks::kYi;
    ASSERT_TRUE(OpenLedgerBook(book, LedgerBooks::kDb, kBookAux, r));
    // A credit-side account: a debit puts the balance on the other side, negative.
    const std::vector<LedgerRow> rows = ReadLedgerRows(*book);
    ASSERT_FALSE(rows.empty());
    // This subject has no opening balance, yet its book still begins with an opening row.
    EXPECT_EQ(rows.front().flag, kLedgerOpening);
    EXPECT_DOUBLE_EQ(rows.back().yeje, -10);
    for (const LedgerRow& row : rows) EXPECT_EQ(row.fzdm1, LedgerBooks::kYi);

    r.subjectId = LedgerBooks::kJia;
    ASSERT_TRUE(OpenLedgerBook(book, LedgerBooks::kDb, kBookJournal, r));
    // Opening 300 plus January's credit of 200. Only the subject changed in the range; the account
    // and months are those of the book before.
    EXPECT_DOUBLE_EQ(ReadLedgerRows(*book).back().yeje, 500);
}

TEST(LedgerRows, ABookThatCannotBeAskedForOpensNothing) {
    LedgerBooks books;
    // OneAccount sets no subject, and the auxiliary book needs one.
    LedgerBookRange noSubject = OneAccount("2202", "2024", 1, 12);
    LedgerBookRange badYear = OneAccount("1001", "20x4", 1, 12);
    const struct {
        const char* what;
        QString query;
        LedgerBookRange range;
    } cases[] = {
        {"subject book without a subject", kBookAux, noSubject},
        {"year that is not a number", kBookDetail, badYear},
        {"a name that is no book", QStringLiteral("pzGL; DROP TABLE pzGL"), OneAccount("1001", "2024", 1, 12)}};
    for (const auto& c : cases) {
        // A new Query for each case, so no book opened earlier can affect the check. Both a null
        // query and an inactive one count as not opened.
        Query book;
        EXPECT_FALSE(OpenLedgerBook(book, LedgerBooks::kDb, c.query, c.range)) << c.what;
        EXPECT_TRUE(!book || !book->Active()) << c.what;
    }
}

TEST(LedgerAmountText, RoundsAndLeavesZeroEmpty) {
    EXPECT_EQ(LedgerAmountText(0), "");
    // Rounds to zero at two decimals, so neither a sign nor a digit may remain.
    EXPECT_EQ(LedgerAmountText(-0.001), "");
    EXPECT_EQ(LedgerAmountText(0, false), "0");
    EXPECT_EQ(LedgerAmountText(1234.5), "1234.5");
    EXPECT_EQ(LedgerAmountText(1.005), "1");  // halves go to the even neighbour
    // 7.125 is exact in binary and so a true half: it goes to 7.12, whose last digit is even, not
    // to 7.13.
    EXPECT_EQ(LedgerAmountText(-7.125), "-7.12");
}

}  // namespace
