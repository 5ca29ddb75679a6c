// The voucher statistics: the seven statistics of a set with a gap, an illegal number and an
// unbalanced voucher, over a range of months; the empty statistic, the amount columns and export.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>

#include "ledgers/MyScPz4.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/ledgers/VoucherSet.h"

namespace {

using plat::seam::Script;

// Holds one set with vouchers in January, March and June 2024, spread so that a range such as 3 to
// 5 can leave out January's faults and June's voucher.
class ScPz4Test : public lgtest::VoucherSet {
protected:
    void SetUp() override {
        VoucherSet::SetUp();
        // Each row gives month, voucher number, text, account, debit and credit. January adds up
        // to 160 against 150 because voucher 2 lacks 10 on the credit side; March gives 8 on both
        // sides and June 5, so January is the only month out of balance.
        Lines({{1, 1, "一", "1001", 100, 0},
               {1, 1, "一", "6001", 0, 100},
               // Unbalanced: 50 against 40.
               {1, 2, "二", "1001", 50, 0},
               {1, 2, "二", "6001", 0, 30},
               {1, 2, "二", "6001", 0, 10},
               // Number 3 is missing.
               {1, 4, "四", "1001", 10, 0},
               {1, 4, "四", "6001", 0, 10},
               {3, 1, "三月", "1001", 7, 0},
               {3, 1, "三月", "6001", 0, 7},
               // A number that cannot be one.
               {3, 0, "零号", "1001", 1, 0},
               {3, 0, "零号", "6001", 0, 1},
               {6, 1, "六月", "1001", 5, 0},
               {6, 1, "六月", "6001", 0, 5}});
        // Another year's voucher is never counted.
        Exec(
            "insert into pzGL(year, month, day, pzh, XhInPzh, zy, kjdm, jfje) values(2023, 3, 1, 1, 1, 'x', '1001', 9)",
            {});
    }
    // Row n of the grid as "year|month|col3|col4|col5", the hidden columns left out.
    static QStringList Rows(const lg::TfrmScPz4& w) {
        // Row 0 holds the headings, so reading starts at 1. A column of width 0 is skipped, which
        // is why some statistics give three parts and others up to five. The blank row of an empty
        // grid would still yield an entry, so the tests of an empty result read the cells
        // directly.
        QStringList out;
        for (int r = 1; r < w.StringGrid1->RowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c < 6; ++c)
                if (w.StringGrid1->ColWidths(c) > 0) cells << w.StringGrid1->Cells(c, r);
            out << cells.join('|');
        }
        return out;
    }
    // The months and the radio button must be set before Recompute, which fills the grid from
    // them. The statistic is the index into rdoXM, 0 to 6.
    static void Show(lg::TfrmScPz4& w, int statistic, const char* m1, const char* m2) {
        w.edtM1->setText(QString::fromUtf8(m1));
        w.edtM2->setText(QString::fromUtf8(m2));
        w.rdoXM[statistic]->setChecked(true);
        w.Recompute();
    }
};

TEST_F(ScPz4Test, EachStatisticCountsTheMonthsOfTheRangeOnly) {
    lg::TfrmScPz4 w;
    EXPECT_EQ(w.pnlZT->text(), QStringLiteral("选择账套( 共 1 个)"));
    w.edtY1->setText(QStringLiteral("2024"));
    w.lstZT->setCurrentRow(0);
    w.lstZTClick();
    EXPECT_EQ(w.Panel3->text(), QStringLiteral("甲公司账套(启用年月：2024.1；记账年月：2024.3)"));
    // Statistic 0 shows the highest number beside the count of vouchers: January has 4 and 3
    // because number 3 is missing, March 1 and 2 because number 0 counts as a voucher too.
    // Statistic 1 counts the lines of each voucher, so January's voucher 2 gives 3.
    const struct {
        int statistic;
        const char *m1, *m2;
        QStringList rows;
    } cases[] = {
        {0, "1", "12", {"2024|1|4|3", "2024|3|1|2", "2024|6|1|1"}},
        {1, "1", "12", {"2024|1|1|2", "2024|1|2|3", "2024|1|4|2", "2024|3|0|2", "2024|3|1|2", "2024|6|1|2"}},
        {2, "1", "12", {"2024|3|0"}},
        {3, "1", "12", {"2024|1|160|150", "2024|3|8|8", "2024|6|5|5"}},
        {4, "1", "12", {"2024|1|160|150"}},
        {5,
         "1",
         "12",
         {"2024|1|1|100|100", "2024|1|2|50|40", "2024|1|4|10|10", "2024|3|0|1|1", "2024|3|1|7|7", "2024|6|1|5|5"}},
        {6, "1", "12", {"2024|1|2|50|40"}},
        {0, "3", "5", {"2024|3|1|2"}},
        {1, "3", "5", {"2024|3|0|2", "2024|3|1|2"}},
        {2, "3", "5", {"2024|3|0"}},
        {3, "3", "5", {"2024|3|8|8"}},
        {5, "3", "5", {"2024|3|0|1|1", "2024|3|1|7|7"}},
    };
    // One form serves all cases in turn, so rows left over from the case before would fail the
    // comparison.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.statistic) + " " + c.m1 + "-" + c.m2);
        Show(w, c.statistic, c.m1, c.m2);
        EXPECT_EQ(Rows(w), c.rows);
        EXPECT_EQ(w.Panel4->text(), QString());
        // Column 0 numbers the rows from 1, so its last cell equals the number of rows found.
        EXPECT_EQ(w.StringGrid1->Cells(0, w.StringGrid1->RowCount() - 1), QString::number(c.rows.size()));
    }
}

TEST_F(ScPz4Test, AStatisticWithoutRowsSaysSoAndChangingThePeriodEmptiesTheGrid) {
    lg::TfrmScPz4 w;
    w.edtY1->setText(QStringLiteral("2024"));
    w.lstZT->setCurrentRow(0);
    w.lstZTClick();
    Show(w, 4, "3", "12");  // every month balances from March
    EXPECT_EQ(w.Panel4->text(), QStringLiteral("没有满足条件的记录！"));
    // An empty result keeps two rows: the headings and one blank row that still carries the number
    // 1.
    EXPECT_EQ(w.StringGrid1->RowCount(), 2);
    EXPECT_EQ(w.StringGrid1->Cells(0, 1), QStringLiteral("1"));
    EXPECT_EQ(w.StringGrid1->Cells(1, 1), QString());
    Show(w, 0, "1", "12");
    // The headings plus the three months with vouchers.
    ASSERT_EQ(w.StringGrid1->RowCount(), 4);
    w.edtY1->setText(QStringLiteral("2023"));
    // setText does not move the focus, so the exit handler is called by hand. It accepts the year
    // and drops the old rows, which belonged to 2024.
    EXPECT_TRUE(w.edtY1Exit());
    EXPECT_EQ(w.StringGrid1->RowCount(), 2);
    EXPECT_EQ(w.StringGrid1->Cells(1, 1), QString());
    // An end month below the start month is refused, and the grid stays empty all the same.
    w.edtM1->setText(QStringLiteral("5"));
    w.edtM2->setText(QStringLiteral("4"));
    Script s;
    // The lower bound in the message is the start month just entered, 5, and the upper one is 12.
    // The answer is queued before the handler that raises the message runs.
    s.Message(QStringLiteral("[终止月]越界，应在：[5]与[12]之间！"));
    EXPECT_FALSE(w.edtM2Exit());
    EXPECT_TRUE(s.Done());
}

// Months' totals (3 and 4) have their amounts in columns 3 and 4; vouchers' totals (5 and 6) have
// them in 4 and 5, as column 3 there holds the voucher number. An amount is padded to 12
// characters, while other cells are only trimmed.
TEST(VoucherStatistics, OnlyTheTwoAmountColumnsOfTheTotalsAreFormatted) {
    const struct {
        int statistic, col;
        const char* shown;
    } cases[] = {{3, 3, "    1,234.50"}, {3, 4, "    1,234.50"}, {3, 5, "1234.5"},       {4, 3, "    1,234.50"},
                 {5, 3, "1234.5"},       {5, 4, "    1,234.50"}, {6, 5, "    1,234.50"}, {0, 3, "1234.5"},
                 {1, 4, "1234.5"},       {2, 3, "1234.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.statistic) + "/" + std::to_string(c.col));
        EXPECT_EQ(lg::StatisticCellText(c.statistic, c.col, 1, QStringLiteral(" 1234.5 ")), QString::fromUtf8(c.shown));
    }
    // Row 0 is the heading and passes through unchanged, even in an amount column.
    EXPECT_EQ(lg::StatisticCellText(3, 3, 0, QStringLiteral("借方总计")), QStringLiteral("借方总计"));
    // An empty amount stays empty and does not turn into 0.00.
    EXPECT_EQ(lg::StatisticCellText(3, 3, 1, QString()), QString());
}

TEST_F(ScPz4Test, ExportsTheShownColumnsUnderTheSetsName) {
    lg::TfrmScPz4 w;
    w.edtY1->setText(QStringLiteral("2024"));
    w.btnToXLSClick();  // no set selected: nothing
    w.lstZT->setCurrentRow(0);
    w.lstZTClick();
    Show(w, 1, "1", "12");
    QTemporaryDir out;
    Script s;
    // The folder is asked for first and the closing message comes after it, so the script lists
    // them in that order.
    s.Folder(out.path() + '/').Message(QStringLiteral("导出完毕！"));
    w.btnToXLSClick();
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList({QStringLiteral("甲公司账套_凭证相关信息.xlsx")}));
}

}  // namespace
