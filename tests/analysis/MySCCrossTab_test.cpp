// The cross table: accounts against subjects keyed by code and id (two accounts of one name and
// two subjects of one name keep their own figures), the swapped axes, a column group switched to
// another figure, the data states, the refusal of a month before the start, and the sheet read
// back by openpyxl.
#include "analysis/MySCCrossTab.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include "platform/forms/Controls.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/ledgers/books/LedgerBooks.h"
#include "tests/platform/sheet/OpenpyxlReader.h"
#include "tests/support/QStringPrint.h"

using namespace lg;
using lgtest::LedgerBooks;

namespace {

constexpr int kJia2 = 3;  // a second 甲公司

// The hand-computed books with a second account named 应付账款 (1122) and a second 甲公司.
struct CrossBooks {
    CrossBooks() {
        LedgerBooks::Exec("insert into kjkmGL(dm, mc, fx, sx, jc, mj) values('1122', ?, 0, 7, 1, 1)",
                          {QStringLiteral("应付账款")});
        LedgerBooks::Exec("insert into fzkmGL(id, bh, mc, py) values(?, 7, ?, 'jgs')",
                          {kJia2, QStringLiteral("甲公司")});
        LedgerBooks::Voucher(2, 7, {{"1122", LedgerBooks::kJia, 60, 0}, {"2202", kJia2, 0, 25}, {"1001", 0, 0, 35}});
        LedgerBooks::Register(QStringLiteral("样板账套"), 1, 2, "422");
    }
    LedgerBooks books;
};

QString Row(const plat::StringGrid* g, int row) {
    QStringList out;
    for (int c = 1; c < g->ColCount(); ++c) out << g->Cells(c, row);
    return out.join('|');
}

void Open(TfrmScCrossTab& frm, const QString& year, const QString& month) {
    frm.edtY1->setText(year);
    frm.edtM1->setText(month);
    frm.rdoGrpSX->SetItemIndex(4);  // 单位
    ASSERT_EQ(frm.lstZT->count(), 1);
    frm.lstZT->setCurrentRow(0);
    frm.lstZTClick();
}

TEST(ScCrossTab, AccountsAndSubjectsOfOneNameKeepTheirOwnFigures) {
    CrossBooks set;
    TfrmScCrossTab frm;
    Open(frm, "2024", "2");
    ASSERT_EQ(frm.DataState(), kCrossLoaded);
    const plat::StringGrid* g = frm.StringGrid1;
    // Columns: 甲公司 (1), 甲公司 (3), 乙公司; rows: the two accounts named 应付账款.
    ASSERT_EQ(g->ColCount(), 11);
    EXPECT_EQ(g->Cells(3, 1), QStringLiteral("甲公司（1）"));
    EXPECT_EQ(g->Cells(6, 1), QStringLiteral("甲公司（3）"));
    EXPECT_EQ(g->Cells(9, 1), QStringLiteral("乙公司"));
    EXPECT_EQ(g->Cells(4, 2), QStringLiteral("月末余额金额"));
    ASSERT_EQ(g->RowCount(), 5);
    EXPECT_EQ(Row(g, 3), QStringLiteral("1122 应付账款|||60||||||"));
    EXPECT_EQ(Row(g, 4), QStringLiteral("2202 应付账款|||500|||25|||-10"));
    EXPECT_TRUE(frm.lblMemo->isHidden());

    // One group switched to the month's credit: 25 for the second 甲公司; its debit is empty.
    frm.SwitchCrossGroup(7, 3);
    EXPECT_EQ(g->Cells(7, 2), QStringLiteral("贷方月计金额"));
    EXPECT_EQ(g->Cells(7, 4), "25");
    EXPECT_EQ(g->Cells(4, 4), "500");  // the other groups stay
    frm.SwitchCrossGroup(6, 2);
    EXPECT_EQ(g->Cells(7, 4), "");

    // The axes swapped: subjects down, accounts across.
    frm.rdoGrpKJ_FZ->Click(1);
    ASSERT_EQ(g->RowCount(), 6);
    EXPECT_EQ(g->Cells(3, 1), QStringLiteral("1122 应付账款"));
    EXPECT_EQ(Row(g, 3), QStringLiteral("甲公司（1）|||60|||500"));
    EXPECT_EQ(Row(g, 4), QStringLiteral("甲公司（3）||||||25"));
    EXPECT_EQ(Row(g, 5), QStringLiteral("乙公司||||||-10"));

    // The status line names the cell's account, subject and figure.
    frm.StringGrid1->SetCurrent(7, 3);
    frm.StringGrid1Click();
    EXPECT_EQ(frm.Panel4->text(), QStringLiteral("2202 应付账款－－甲公司（1）－－月末余额金额－－500"));
}

TEST(ScCrossTab, AmountsOnlyHideQuantityAndPriceAndNameTheAmountColumn) {
    CrossBooks set;
    TfrmScCrossTab frm;
    Open(frm, "2024", "2");
    frm.rdoGrpJE_SL->Click(0);
    EXPECT_EQ(frm.StringGrid1->ColWidths(2), 0);
    EXPECT_EQ(frm.StringGrid1->ColWidths(3), 0);
    EXPECT_EQ(frm.StringGrid1->Cells(4, 1), QStringLiteral("甲公司（1）"));
    frm.rdoGrpJE_SL->Click(1);
    EXPECT_EQ(frm.StringGrid1->ColWidths(2), 120);
    EXPECT_EQ(frm.StringGrid1->Cells(4, 1), "");
}

TEST(ScCrossTab, DataStatesAndTheMonthBeforeTheStart) {
    CrossBooks set;
    TfrmScCrossTab frm;
    frm.rdoGrpSX->SetItemIndex(0);  // 户头: no data of that kind
    frm.edtY1->setText("2024");
    frm.edtM1->setText("2");
    frm.lstZT->setCurrentRow(0);
    frm.lstZTClick();
    EXPECT_EQ(frm.DataState(), kCrossNoKind);
    EXPECT_FALSE(frm.lblMemo->isHidden());
    EXPECT_EQ(frm.StringGrid1->RowCount(), 4);
    // Another kind fills the grid from the loaded data.
    frm.rdoGrpSX->Click(4);
    EXPECT_EQ(frm.DataState(), kCrossLoaded);
    EXPECT_EQ(frm.StringGrid1->RowCount(), 5);
    // A changed month empties the grid until the set is clicked again.
    frm.PeriodChanged();
    EXPECT_EQ(frm.DataState(), kCrossNothing);
    EXPECT_EQ(frm.StringGrid1->RowCount(), 4);

    frm.edtY1->setText("2023");
    frm.edtM1->setText("12");
    plat::seam::Script s;
    s.Message(QStringLiteral("时间不要早于启用年月！"));
    frm.lstZTClick();
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(frm.DataState(), kCrossNothing);
}

TEST(ScCrossTab, ExportedSheetReadsBack) {
    CrossBooks set;
    TfrmScCrossTab frm;
    Open(frm, "2024", "2");
    QTemporaryDir out;
    {
        plat::seam::Script s;
        s.Folder(out.path());
        s.Message(QStringLiteral("导出完毕！"));
        frm.btnToXLSClick();
        EXPECT_TRUE(s.Done());
    }
    QString err;
    const QJsonObject book =
        lgtest::ReadWithOpenpyxl(out.path() + QStringLiteral("/样板账套_2024年2月_科目交叉查询表.xlsx"), &err);
    ASSERT_FALSE(book.isEmpty()) << err.toStdString();
    const QJsonObject sheet = book["sheets"].toArray()[0].toObject();
    const QJsonObject cells = sheet["cells"].toObject();
    auto at = [&](const char* name) { return cells[name].toObject(); };
    EXPECT_EQ(at("E1")["value"].toString(), QStringLiteral("科目交叉查询表"));
    EXPECT_TRUE(at("E1")["bold"].toBool());
    EXPECT_EQ(at("B3")["value"].toString(), QStringLiteral("账套名称：样板账套"));
    EXPECT_EQ(at("E3")["value"].toString(), QStringLiteral("2024年2月."));
    EXPECT_EQ(at("C4")["value"].toString(), QStringLiteral("甲公司（1）"));
    EXPECT_EQ(at("E5")["value"].toString(), QStringLiteral("月末余额金额"));
    EXPECT_EQ(at("B6")["value"].toString(), QStringLiteral("1122 应付账款"));
    EXPECT_EQ(at("E6")["value"].toDouble(), 60);
    EXPECT_EQ(at("E6")["format"].toString(), "#,##0.00");
    EXPECT_EQ(at("H7")["value"].toDouble(), 25);
    EXPECT_EQ(at("K7")["value"].toDouble(), -10);
    EXPECT_EQ(at("K7")["left"].toString(), "thin");
    QStringList merges;
    for (const QJsonValue& m : sheet["merges"].toArray()) merges << m.toString();
    EXPECT_TRUE(merges.contains("C4:E4")) << merges.join(',').toStdString();
    EXPECT_TRUE(merges.contains("I4:K4"));
    EXPECT_EQ(sheet["titleRows"].toString(), "$1:$5");
}

// More than 250 grid columns: the workbook takes them (it has 16,384).
TEST(ScCrossTab, AWideTableIsExported) {
    CrossBooks set;
    for (int i = 0; i < 90; ++i) {
        LedgerBooks::Exec("insert into fzkmGL(id, bh, mc, py) values(?, 7, ?, 'x')",
                          {100 + i, QStringLiteral("单位%1").arg(i, 3, 10, QLatin1Char('0'))});
        LedgerBooks::Voucher(2, 100 + i, {{"2202", 100 + i, 0, 1.0 + i}, {"1001", 0, 1.0 + i, 0}});
    }
    TfrmScCrossTab frm;
    Open(frm, "2024", "2");
    ASSERT_GT(frm.StringGrid1->ColCount(), 250);
    QTemporaryDir out;
    plat::seam::Script s;
    s.Folder(out.path());
    s.Message(QStringLiteral("导出完毕！"));
    frm.btnToXLSClick();
    EXPECT_TRUE(s.Done());
    QString err;
    const QJsonObject book =
        lgtest::ReadWithOpenpyxl(out.path() + QStringLiteral("/样板账套_2024年2月_科目交叉查询表.xlsx"), &err);
    ASSERT_FALSE(book.isEmpty()) << err.toStdString();
    const QJsonObject cells = book["sheets"].toArray()[0].toObject()["cells"].toObject();
    // 2202 comes first now (its subjects 单位… sort first). 单位089 is the 90th group: its amount is
    // grid column 271, sheet column 272; 乙公司 is the last.
    EXPECT_EQ(cells[lg::ColumnLetters(272) + "6"].toObject()["value"].toDouble(), 90);
    EXPECT_EQ(cells[lg::ColumnLetters(frm.StringGrid1->ColCount()) + "6"].toObject()["value"].toDouble(), -10);
}

}  // namespace
