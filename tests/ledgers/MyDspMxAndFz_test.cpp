// The pop-up detail ledger on the hand-computed books: which book a row opens, the totals-only
// view with and without month-end balances, and the month brought into view.
#include "ledgers/MyDspMxAndFz.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include "ledgers/MyDspPz.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/ledgers/SummaryBooks.h"

using namespace lg;
using lgtest::LedgerBooks;

namespace {

// The pop-up as a caller leaves it before showing it.
void Ask(const QString& code, const QString& month, bool isFz = false, qint64 fzdm1 = 0) {
    DspMxDbName = LedgerBooks::kDb;
    DspMxZtName = QStringLiteral("样板账套");
    DspMxYear = QStringLiteral("2024");
    DspMxMonth = month;
    DspMxKm = {};
    DspMxKm[0] = code;
    DspMxIsFz = isFz ? 1 : 0;
    DspMxFzdm1 = fzdm1;
}

QStringList Column(const plat::StringGrid& g, int col) {
    QStringList out;
    for (int r = 1; r < g.RowCount(); ++r) out << g.Cells(col, r);
    return out;
}

TEST(DspMxAndFz, ARowOpensTheBookOfItsAccountOrSubject) {
    LedgerBooks books;
    const struct {
        const char* what;
        QString code;
        bool isFz;
        qint64 fzdm1;
        QString query, low, high;
    } cases[] = {
        {"a leaf account: its detail ledger", "1001", false, 0, kBookDetail, "1001", "1001"},
        {"a level-1 account with accounts below: its general ledger", "1002", false, 0, kBookGeneral, "1002", "1002z"},
        {"a subject: its auxiliary ledger by id", "2202", true, LedgerBooks::kYi, kBookAux, "2202", "2202"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DspMxBook b = DspMxBookOf(LedgerBooks::kDb, c.code, "2024", c.isFz, c.fzdm1);
        EXPECT_EQ(b.query, c.query);
        EXPECT_EQ(b.range.lowCode, c.low);
        EXPECT_EQ(b.range.highCode, c.high);
        EXPECT_EQ(b.range.subjectId.value_or(0), c.fzdm1);
        EXPECT_EQ(b.range.month1, 1);
        EXPECT_EQ(b.range.month2, 12);
    }
}

// A level-1 row of the summaries used to open the detail ledger of a code that has no lines of
// its own: an empty ledger. It shows the general ledger of the account and everything below it.
TEST(DspMxAndFz, LevelOneAccountShowsItsGeneralLedger) {
    LedgerBooks books;
    Ask("1002", "2");
    TfrmDspMxAndFz w;
    w.show();
    const plat::StringGrid& g = *w.StringGrid1;
    EXPECT_EQ(w.Book().query, kBookGeneral);
    EXPECT_EQ(Column(g, 9), QStringList({"500", "550", "", "", "520", "", ""}));
    EXPECT_EQ(Column(g, 7), QStringList({"", "50", "50", "50", "", "", "50"}));
    EXPECT_EQ(Column(g, 8), QStringList({"", "", "", "", "30", "30", "30"}));
    EXPECT_EQ(Column(g, 4), QStringList({"", "2", "", "", "1", "", ""}));  // voucher numbers on lines only
    EXPECT_EQ(DspMxKm[1], "550");
    EXPECT_EQ(DspMxKm[2], "520");
    // February comes into view: its first row is the current one, at the summary.
    EXPECT_EQ(g.Row(), 5);
    EXPECT_EQ(g.Col(), 6);
}

TEST(DspMxAndFz, TotalsOnlyShowMonthEndBalancesForAnAccountNotForASubject) {
    LedgerBooks books;
    const struct {
        const char* what;
        QString code;
        bool isFz;
        qint64 fzdm1;
        QStringList balances, summaries;
    } cases[] = {
        {"an account: each month total with its month's end",
         "1001",
         false,
         0,
         {"1000", "1150", "", "1170", "", "", "", "1070", ""},
         {"上年结转", kMonthTotalText, kCumTotalText, kMonthTotalText, kCumTotalText, kMonthTotalText, kCumTotalText,
          kMonthTotalText, kCumTotalText}},
        {"a subject: the month totals stay without",
         "2202",
         true,
         LedgerBooks::kJia,
         {"300", "", "", "", ""},
         {"上年结转", kMonthTotalText, kCumTotalText, kMonthTotalText, kCumTotalText}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ask(c.code, "1", c.isFz, c.fzdm1);
        TfrmDspMxAndFz w;
        w.show();
        const int all = w.StringGrid1->RowCount();
        w.chkDspYJLJ->setChecked(true);
        w.chkDspYJLJClick();
        EXPECT_EQ(Column(*w.StringGrid1, 6), c.summaries);
        EXPECT_EQ(Column(*w.StringGrid1, 9), c.balances);
        EXPECT_EQ(w.StringGrid1->Cells(0, w.StringGrid1->RowCount() - 1), QString::number(c.summaries.size()));
        w.chkDspYJLJ->setChecked(false);
        w.chkDspYJLJClick();
        EXPECT_EQ(w.StringGrid1->RowCount(), all);
    }
}

TEST(DspMxAndFz, AMonthWithoutRowsLeavesTheFirstRowAndNoFileShowsNothing) {
    LedgerBooks books;
    Ask("100201", "7");
    {
        TfrmDspMxAndFz w;
        w.show();
        EXPECT_EQ(w.StringGrid1->RowCount(), 5);  // the opening row and January
        EXPECT_EQ(DspMxRowOfMonth(w.StringGrid1, "7"), 0);
        EXPECT_LE(w.StringGrid1->Row(), 1);
    }
    Ask("1001", "1");
    DspMxDbName.clear();
    TfrmDspMxAndFz w;
    w.show();
    EXPECT_EQ(w.StringGrid1->RowCount(), 2);
    EXPECT_EQ(w.StringGrid1->Cells(6, 1), "");
}

TEST(DspMxAndFz, AVoucherLineOpensItsVoucherAndOtherRowsNothing) {
    LedgerBooks books;
    Ask("1001", "2");
    TfrmDspMxAndFz w;
    w.show();
    plat::StringGrid& g = *w.StringGrid1;
    {
        plat::seam::Script none;  // opening and total rows carry no voucher: no window opens
        for (int row : {1, 4, 5}) {
            g.SetCurrent(6, row);
            w.StringGrid1DblClick();
        }
    }
    QStringList shown;
    plat::seam::Script s;
    s.Modal("lg::TfrmDspPz", [&](plat::Form& f) {
        shown << DspPzDbName << DspPzYear << DspPzMonth << DspPzPzh;
        shown << static_cast<TfrmDspPz&>(f).lblZtmc->text();
        return int(plat::mrCancel);
    });
    g.SetCurrent(7, 7);  // February's second voucher, crediting 10
    ASSERT_EQ(g.Cells(8, 7), "10");
    w.StringGrid1DblClick();
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(shown, QStringList({"lg1.mdb", "2024", "2", "2", QStringLiteral("账套名称：样板账套")}));
}

}  // namespace
