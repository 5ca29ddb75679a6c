// The universal summary window: its refusals, the flat grid with its totals row, the cross layout
// (value order by the value's own kind, the totals block and row, empty values gathered), the
// column boxes, the column-hide dialog, drill-down into a voucher, and every export read back with
// openpyxl.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "analysis/MyScGridColHide.h"
#include "analysis/MyScTotal.h"
#include "ledgers/MyDspPz.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/analysis/SummaryBook.h"
#include "tests/platform/sheet/OpenpyxlReader.h"

namespace {

using lg::TfrmScTotal;
using plat::seam::Script;

QJsonObject Sheet(const QString& file) {
    QString err;
    const QJsonObject book = lgtest::ReadWithOpenpyxl(file, &err);
    EXPECT_FALSE(book.isEmpty()) << err.toStdString();
    return book["sheets"].toArray()[0].toObject();
}

QJsonValue Value(const QJsonObject& sheet, const QString& cell) {
    return sheet["cells"].toObject()[cell].toObject()["value"];
}

// The base class brings the account set along with Put and Exec for adding to it. The helpers are
// static and take the window, so one test can open several windows on the same data.
class ScTotalTest : public lgtest::SummaryBook {
protected:
    // The window on the set, for 2024 and the months given, with the items ticked in order.
    static void Prepare(TfrmScTotal& w, std::initializer_list<int> items, int m1 = 1, int m2 = 3, bool cross = false) {
        // The set is chosen first, and the year box is left alone: the first test finds 2024 in it
        // afterwards.
        w.cmbZT->setCurrentIndex(0);
        w.cmbZTSelect();
        w.edtM1->setText(QString::number(m1));
        w.edtM2->setText(QString::number(m2));
        // Items count from 1 and the boxes from 0. click() toggles, and the order of the clicks
        // gives the items their ranks, so a window that is used again needs btnClear first or an
        // item already ticked would be unticked.
        for (int i : items) w.chkItem[i - 1]->click();
        // In cross mode the item ticked last supplies the columns and the ones before it supply
        // the rows.
        w.chkLastAsCol->setChecked(cross);
    }
    // Row r of the grid, columns 1 to the last shown, joined by "|".
    static QString Row(const TfrmScTotal& w, int r) {
        // Hidden columns are dropped and not left as empty cells, so a cell's position in the
        // string matches its grid column only while everything is shown. The row number in column
        // 0 is left out as well.
        QStringList cells;
        for (int c = 1; c < w.StringGrid1->ColCount(); ++c)
            if (w.StringGrid1->ColWidths(c) > 0) cells << w.StringGrid1->Cells(c, r);
        return cells.join('|');
    }
    // In the cross layout each value takes six columns, quantity, price and amount for debit and
    // again for credit, with its title over the first. from must therefore be the first column
    // after the fixed ones.
    static QStringList Titles(const TfrmScTotal& w, int row, int from) {
        QStringList out;
        for (int c = from; c < w.StringGrid1->ColCount(); c += 6) out << w.StringGrid1->Cells(c, row);
        return out;
    }
};

TEST_F(ScTotalTest, RefusesWithoutASetAndBeforeTheSetsStart) {
    TfrmScTotal w;
    EXPECT_EQ(w.Caption(), QStringLiteral("万能汇总统计"));
    EXPECT_EQ(w.cmbZT->count(), 1);
    for (const QCheckBox* c : w.chkItem) EXPECT_FALSE(c->isChecked());
    {
        Script s;
        s.Message(QStringLiteral("请选择一个账套！"));
        w.btnConfirmClick();
        EXPECT_TRUE(s.Done());
    }
    Prepare(w, {});
    EXPECT_EQ(w.lblJzYM->text(), QStringLiteral("[启用年月:2024.1;记账年月:2024.3]"));
    EXPECT_EQ(w.edtY->text(), "2024");
    w.edtY->setText(QStringLiteral("2023"));
    // December 2023 is the last month before the start, so this is the tightest range that must
    // still be refused.
    w.edtM1->setText(QStringLiteral("12"));
    w.edtM2->setText(QStringLiteral("12"));
    {
        Script s;
        s.Message(QStringLiteral("时间不要早于启用年月！"));
        w.btnConfirmClick();
        EXPECT_TRUE(s.Done());
    }
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    // A sixth item is refused when the summary starts; the ranks stay as ticked.
    w.edtY->setText(QStringLiteral("2024"));
    w.edtM1->setText(QStringLiteral("1"));
    // Six ticks are accepted and ranked; the limit of five is applied only when the summary
    // starts.
    for (int i = 1; i <= 6; ++i) w.chkItem[i - 1]->click();
    EXPECT_EQ(w.lblOrder[5]->text(), "6");
    Script s;
    s.Message(QStringLiteral("勾选项目不能超过 5 个！"));
    w.btnConfirmClick();
    EXPECT_TRUE(s.Done());
    // "条件清空" unticks everything and puts the bounds back.
    w.edtDJ[2]->setText("7");
    w.btnClear->click();
    for (int i = 0; i < lg::kSummaryItems; ++i) {
        EXPECT_FALSE(w.chkItem[i]->isChecked());
        EXPECT_EQ(w.lblOrder[i]->text(), QString());
    }
    // Clearing does not simply empty the boxes: the first bound returns to 5000, while the third,
    // set to 7 above, goes back to empty.
    EXPECT_EQ(w.edtDJ[0]->text(), "5000");
    EXPECT_EQ(w.edtDJ[2]->text(), QString());
}

TEST_F(ScTotalTest, FlatGridWithTheTotalsRow) {
    TfrmScTotal w;
    Prepare(w, {});
    w.btnConfirmClick();
    EXPECT_EQ(w.PageControl1->currentIndex(), 1);
    // With no item ticked the whole period forms one group, so the grid is a heading, one row and
    // the total. A price is amount over quantity: 168,399.99 / 10 gives 16,840.00 and 168,399.99 /
    // 4 gives 42,100.00 after rounding.
    ASSERT_EQ(w.StringGrid1->RowCount(), 3);
    EXPECT_EQ(w.StringGrid1->Cells(1, 0), QStringLiteral("统计项目"));
    EXPECT_EQ(Row(w, 1),
              QStringLiteral("2024年1月～3月全部凭证|14|10.0000|168,399.99|16,840.00|4.0000|168,399.99|42,100.00"));
    EXPECT_EQ(Row(w, 2), QStringLiteral("合计||10.0000|168,399.99|16,840.00|4.0000|168,399.99|42,100.00"));

    // By account, level-1: the code column, the zero cells left empty, the totals' prices.
    w.btnClear->click();
    w.chkItem[lg::kItemAccount - 1]->click();
    w.btnConfirmClick();
    EXPECT_EQ(w.StringGrid1->Cells(1, 0), QStringLiteral("科目代码"));
    EXPECT_EQ(w.StringGrid1->Cells(2, 0), QStringLiteral("会计科目"));
    EXPECT_EQ(w.StringGrid1->ColWidths(1), 90);
    EXPECT_EQ(Row(w, 2), QStringLiteral("1405|库存商品|2|10.0000|6,000.00|600.00|4.0000|2,400.00|600.00"));
    const int last = w.StringGrid1->RowCount() - 1;
    // Six accounts follow the heading, so the total is row 7, and it carries a row number like the
    // others.
    EXPECT_EQ(last, 7);
    EXPECT_EQ(Row(w, last), QStringLiteral("合计|||10.0000|168,399.99|16,840.00|4.0000|168,399.99|42,100.00"));
    EXPECT_EQ(w.StringGrid1->Cells(0, last), "7");
    // The cells as drawn.
    EXPECT_EQ(lg::SummaryCellText(w.StringGrid1, w.Layout(), 5, 2), "6,000.00");
    // The cell stores the quantity with four decimals, "10.0000", but it is drawn with two. The
    // arguments are column, then row.
    EXPECT_EQ(lg::SummaryCellText(w.StringGrid1, w.Layout(), 4, 2), "10.00");
}

TEST_F(ScTotalTest, CrossLayoutBySubjectWithTheMonthsAsColumns) {
    TfrmScTotal w;
    Prepare(w, {lg::kItemSubject, lg::kItemMonth}, 1, 3, true);
    w.btnConfirmClick();
    const lg::SummaryLayout& l = w.Layout();
    ASSERT_TRUE(l.cross);
    // The fixed columns are the row number and the one row item. Code and name would make it
    // three, as in the account tests below.
    EXPECT_EQ(l.fixedCols, 2);
    EXPECT_EQ(Titles(w, 1, 2), QStringList({"1月", "2月", "3月", "合计"}));
    EXPECT_EQ(w.StringGrid1->Cells(1, 1), QStringLiteral("辅助科目"));
    EXPECT_EQ(w.StringGrid1->Cells(3, 2), QStringLiteral("借方单价"));
    // Rows: no subject, 东方公司, 甲商品, 西方公司, then the totals.
    ASSERT_EQ(w.StringGrid1->RowCount(), 3 + 4 + 1);
    // The leading empty cell is the group without a subject. A month without a figure stays blank,
    // but the totals block writes 0.0000 for a zero quantity and leaves the price blank, as there
    // is nothing to divide by.
    EXPECT_EQ(
        Row(w, 3),
        QStringLiteral(
            "||||||61,000.00|||50,000.01|||100,000.00|||7,399.99|||4,999.99|0.0000||57,400.00|0.0000||165,999.99"));
    // 甲商品: a debit in January with its price, a credit in March; nothing in February.
    EXPECT_EQ(Row(w, 5), QStringLiteral("甲商品|10.0000|600.00|6,000.00|||||||||||||4.0000|600.00|2,400.00|10.0000|600."
                                        "00|6,000.00|4.0000|600.00|2,400.00"));
    // 西方公司 has February only; its totals block shows the zeros.
    EXPECT_EQ(Row(w, 6), QStringLiteral("西方公司|||||||||49,999.99||||||||||0.0000||49,999.99|0.0000||0.00"));
    // Each block's prices in the totals row are its amount total over its quantity total.
    EXPECT_EQ(Row(w, 7),
              QStringLiteral("合计|10.0000|6,100.00|61,000.00|0.0000||61,000.00|0.0000||100,000.00|0.0000||"
                             "100,000.00|0.0000||7,399.99|4.0000|1,850.00|7,399.99|10.0000|16,840.00|168,399.99|"
                             "4.0000|42,100.00|168,399.99"));
    // Column 0 numbers the grid rows with the headings included, so the total in row 7 is "7"
    // although only four subjects come before it.
    EXPECT_EQ(w.StringGrid1->Cells(0, 7), "7");
    EXPECT_EQ(w.StringGrid1->Cells(0, 1), "1");
    // January's block starts at column 2, which makes 4 its debit amount and 7 its credit amount;
    // the group without a subject has only the credit.
    EXPECT_EQ(lg::SummaryCellText(w.StringGrid1, l, 4, 3), QString());
    EXPECT_EQ(lg::SummaryCellText(w.StringGrid1, l, 7, 3), "61,000.00");
    // The debit price of January in the totals row is 61,000 / 10 = 6,100.
    EXPECT_EQ(lg::SummaryCellText(w.StringGrid1, l, 3, 7), "6,100.00");
}

TEST_F(ScTotalTest, CrossValuesSortByTheirOwnKindAndEmptyOnesGather) {
    // The numbers are stored out of order and chosen so that sorting them as text would give 1000,
    // 12, 7, 999. Each voucher debits 1001 with a summary and credits 6001 without one, and the
    // credits add up to 1000 + 7 + 999 + 12 = 2,018.
    for (int pzh : {1000, 7, 999, 12}) {
        Put(5, 1, pzh, "甲", "1001", pzh, 0);
        Put(5, 1, pzh, "", "6001", 0, pzh);
    }
    // A summary that is null gathers with the empty ones.
    Exec("update pzGL set zy = null where year = 2024 and month = 5 and pzh = 7 and kjdm = '6001'", {});
    {
        TfrmScTotal w;
        Prepare(w, {lg::kItemAccount, lg::kItemPzh}, 5, 5, true);
        w.btnConfirmClick();
        EXPECT_EQ(w.Layout().fixedCols, 3);
        EXPECT_EQ(Titles(w, 1, 3), QStringList({"7号", "12号", "999号", "1000号", "合计"}));
        EXPECT_EQ(Row(w, 3).section('|', 0, 1), QStringLiteral("1001|库存现金"));
    }
    TfrmScTotal w;
    Prepare(w, {lg::kItemAccount, lg::kItemZy}, 5, 5, true);
    w.btnConfirmClick();
    // The empty values form one block, placed before the named ones. Null and empty text must not
    // become two columns.
    EXPECT_EQ(Titles(w, 1, 3), QStringList({"（空）", "甲", "合计"}));
    // 6001's four credit lines, one of them null, all in the empty block.
    EXPECT_EQ(Row(w, 4), QStringLiteral("6001|主营业务收入||||||2,018.00|||||||0.0000||0.00|0.0000||2,018.00"));
}

// June to August hold no vouchers, so there are no values to build columns from. The window drops
// cross mode by itself and stays on the first page.
TEST_F(ScTotalTest, CrossModeWithoutRecordsSaysSoAndUnticksItself) {
    TfrmScTotal w;
    Prepare(w, {lg::kItemMonth, lg::kItemDay}, 6, 8, true);
    Script s;
    s.Message(QStringLiteral("2024年6月～8月没有数据"));
    w.btnConfirmClick();
    EXPECT_TRUE(s.Done());
    EXPECT_FALSE(w.chkLastAsCol->isChecked());
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
}

TEST_F(ScTotalTest, ValueBoxesHideAndShowTheirColumnsInBothLayouts) {
    TfrmScTotal w;
    Prepare(w, {lg::kItemMonth});
    w.btnConfirmClick();
    // In the flat layout by month column 1 is the month, 2 the count, 3 the debit quantity, 4 its
    // amount and 5 its price.
    const int price = 5;  // 借方平均单价
    ASSERT_EQ(w.StringGrid1->Cells(price, 0), QStringLiteral("借方平均单价"));
    w.chkJfDJ->click();
    EXPECT_EQ(w.StringGrid1->ColWidths(price), 0);
    w.chkJfDJ->click();
    // Showing a column again sets it to the standard width of 120.
    EXPECT_EQ(w.StringGrid1->ColWidths(price), 120);
    w.chkLockLeft->click();
    // Locking fixes the row number and the single item column, two in all.
    EXPECT_EQ(w.StringGrid1->FixedCols(), 2);

    // Without this, the click on the month item in Prepare would untick it.
    w.btnClear->click();
    Prepare(w, {lg::kItemSubject, lg::kItemMonth}, 1, 3, true);
    w.btnConfirmClick();
    EXPECT_EQ(w.StringGrid1->FixedCols(), 2);
    w.chkJfDJ->click();
    // One box governs the price column of every block, the totals block included. Row 2 holds the
    // headings that tell the columns apart; the subject column is 100 wide and the rest are 120.
    for (int c = 1; c < w.StringGrid1->ColCount(); ++c) {
        const bool price = w.StringGrid1->Cells(c, 2) == QStringLiteral("借方单价");
        EXPECT_EQ(w.StringGrid1->ColWidths(c), price ? 0 : (c == 1 ? 100 : 120)) << c;
    }
}

TEST_F(ScTotalTest, TheColumnHideDialogHidesForGoodAndLeavesHiddenColumnsHidden) {
    TfrmScTotal w;
    Prepare(w, {lg::kItemMonth});
    w.btnConfirmClick();
    w.chkJfSL->click();  // 借方数量, column 3, hidden by the window's own box
    // A width of 55 is shown but not standard, so the reset to 120 on confirming can be seen.
    w.StringGrid1->SetColWidths(2, 55);
    // The handlers that drive calls set the modal result, and returning it lets the window see a
    // confirm or a cancel as it would from a user.
    const auto run = [&](const std::function<void(lg::TfrmScGridColHide&)>& drive) {
        Script s;
        s.Modal("lg::TfrmScGridColHide", [&](plat::Form& f) {
            auto& d = static_cast<lg::TfrmScGridColHide&>(f);
            drive(d);
            return d.ModalResult();
        });
        w.btnGridColHideClick();
        EXPECT_TRUE(s.Done());
    };
    run([&](lg::TfrmScGridColHide& d) {
        ASSERT_EQ(d.chkLstColNO->count(), 8);
        EXPECT_EQ(d.chkLstColNO->item(0)->text(), QStringLiteral("第1列"));
        EXPECT_EQ(d.chkLstColNO->item(2)->text(), QStringLiteral("第3列 (已隐藏，不会导出)"));
        // Reversing twice must restore the first state, in which nothing is ticked.
        d.btnALLReverseClick();
        d.btnALLReverseClick();
        d.chkLstColNO->item(4)->setCheckState(Qt::Checked);  // 借方平均单价
        d.btnConfirmClick();
    });
    EXPECT_EQ(w.StringGrid1->ColWidths(2), 120);  // an unticked shown column gets 120
    // Column 3 was not ticked, yet it stays at 0: confirming widens only the columns that were
    // showing. The window's own box had hidden it.
    EXPECT_EQ(w.StringGrid1->ColWidths(3), 0);
    EXPECT_EQ(w.StringGrid1->ColWidths(5), 0);
    // The next showing starts from the widths: both hidden columns marked, nothing ticked.
    run([&](lg::TfrmScGridColHide& d) {
        EXPECT_TRUE(d.chkLstColNO->item(4)->text().endsWith(lg::kColHiddenMark));
        for (int i = 0; i < d.chkLstColNO->count(); ++i) EXPECT_EQ(d.chkLstColNO->item(i)->checkState(), Qt::Unchecked);
        // Unticking everything and confirming does not bring a hidden column back, so the dialog
        // cannot undo its own hiding.
        d.btnALLNotClick();
        d.btnConfirmClick();
    });
    EXPECT_EQ(w.StringGrid1->ColWidths(3), 0);
    EXPECT_EQ(w.StringGrid1->ColWidths(5), 0);
    // Cancelling changes nothing.
    run([&](lg::TfrmScGridColHide& d) {
        // Every column is ticked before the cancel, so a change that slipped through would take
        // column 1 to 0.
        d.btnALLYesClick();
        d.btnCancel->click();
    });
    EXPECT_EQ(w.StringGrid1->ColWidths(1), 120);
    EXPECT_EQ(w.StringGrid1->ColWidths(3), 0);
    EXPECT_EQ(lg::ColHideGrid, w.StringGrid1);
}

TEST_F(ScTotalTest, ExportsTheShownColumnsAndAsksBeforeWritingOverAFile) {
    TfrmScTotal w;
    Prepare(w, {lg::kItemMonth});
    w.btnConfirmClick();
    // Both price columns are switched off, which leaves seven columns including the row number to
    // export.
    w.chkJfDJ->click();
    w.chkDfDJ->click();
    QTemporaryDir tmp;
    const QString folder = tmp.path() + QStringLiteral("/Out/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("甲公司账套_凭证万能汇总统计表.xlsx");
    {
        Script s;
        s.Folder(folder).Message(QStringLiteral("导出完毕！"));
        w.btnToXlsClick();
        EXPECT_TRUE(s.Done());
    }
    // The folder may hold this one file and nothing else, so a leftover working file would fail
    // here.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({QStringLiteral("甲公司账套_凭证万能汇总统计表.xlsx")}));
    QJsonObject sheet = Sheet(file);
    const QStringList header = {"行号", "月", "记录条数", "借方数量", "借方金额", "贷方数量", "贷方金额"};
    for (int i = 0; i < header.size(); ++i)
        EXPECT_EQ(Value(sheet, QString(QChar('B' + i)) + "1").toString(), header[i]) << i;
    // The seven headings run from B to H. An empty I1 shows that the hidden columns are left out
    // and the rest close up.
    EXPECT_TRUE(Value(sheet, "I1").toVariant().isNull());
    // Months and counts go as the grid holds them; the figures as numbers in the grid's format.
    EXPECT_EQ(Value(sheet, "C2").toString(), "1");
    EXPECT_EQ(Value(sheet, "D2").toString(), "6");
    EXPECT_EQ(Value(sheet, "E2").toDouble(), 10);
    EXPECT_EQ(sheet["cells"].toObject()["E2"].toObject()["format"].toString(), "#,##0.0000");
    EXPECT_EQ(sheet["cells"].toObject()["F2"].toObject()["format"].toString(), "#,##0.00");
    EXPECT_EQ(Value(sheet, "F2").toDouble(), 61000);
    // The heading is sheet row 1 and the months 1 to 3 are rows 2 to 4, so the total stands in row
    // 5.
    EXPECT_EQ(Value(sheet, "C5").toString(), QStringLiteral("合计"));
    EXPECT_EQ(Value(sheet, "F5").toDouble(), 168399.99);
    EXPECT_EQ(Value(sheet, "H5").toDouble(), 168399.99);

    // Answered No, the file stays as it is; answered Yes, it is written anew.
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    w.btnClear->click();
    // The price boxes were switched off above. Clicking them again brings the prices back, and the
    // cross sheet needs them for 借方单价 in E3.
    w.chkJfDJ->click();
    w.chkDfDJ->click();
    Prepare(w, {lg::kItemSubject, lg::kItemMonth}, 1, 3, true);
    w.btnConfirmClick();
    {
        Script s;
        // After the answer No no closing message is queued, as the export must end there.
        s.Folder(folder).Question(QStringLiteral("甲公司账套_凭证万能汇总统计表.xlsx"), false);
        w.btnToXlsClick();
        EXPECT_TRUE(s.Done());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
    {
        Script s;
        s.Folder(folder).Question(QString(), true).Message(QStringLiteral("导出完毕！"));
        w.btnToXlsClick();
        EXPECT_TRUE(s.Done());
    }
    sheet = Sheet(file);
    // The sheet lies one row below and one column to the right of the grid: grid cell (column 1,
    // row 1) is C2, 甲商品 in grid row 5 is C6, and its debit amount in column 4 is F6.
    EXPECT_EQ(Value(sheet, "C2").toString(), QStringLiteral("辅助科目"));
    EXPECT_EQ(Value(sheet, "D2").toString(), QStringLiteral("1月"));
    EXPECT_EQ(Value(sheet, "D3").toString(), QStringLiteral("借方数量"));
    EXPECT_EQ(Value(sheet, "E3").toString(), QStringLiteral("借方单价"));
    EXPECT_EQ(Value(sheet, "C6").toString(), QStringLiteral("甲商品"));
    EXPECT_EQ(Value(sheet, "F6").toDouble(), 6000);
    EXPECT_EQ(Value(sheet, "C8").toString(), QStringLiteral("合计"));
}

TEST_F(ScTotalTest, ARowWithMonthAndNumberOpensItsVoucher) {
    TfrmScTotal w;
    Prepare(w, {lg::kItemMonth, lg::kItemPzh});
    w.btnConfirmClick();
    // This confirms that row 4 is voucher 1 of February before it is clicked, so the values
    // checked in the dialog have a known source.
    ASSERT_EQ(Row(w, 4).section('|', 0, 1), "2|1");
    Script s;
    // The year, month and number travel to the voucher window in globals, which must be set before
    // it opens.
    s.Modal("lg::TfrmDspPz", [](plat::Form&) {
        EXPECT_EQ(lg::DspPzYear, "2024");
        EXPECT_EQ(lg::DspPzMonth, "2");
        EXPECT_EQ(lg::DspPzPzh, "1");
        return plat::mrCancel;
    });
    // The signal takes the row first, then the column, the reverse of Cells. Column 3 is neither
    // month nor number, so a click elsewhere in the row opens the voucher too.
    emit w.StringGrid1->cellDoubleClicked(4, 3);
    EXPECT_TRUE(s.Done());
    // The totals row opens nothing.
    emit w.StringGrid1->cellDoubleClicked(w.StringGrid1->RowCount() - 1, 1);
}

}  // namespace
