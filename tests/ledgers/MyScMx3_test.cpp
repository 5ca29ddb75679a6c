// The multi-column ledger: an account whose children lie on both sides, against hand-computed
// figures (the opening balance signed per child, a child whose two leaves lie on both sides, the
// running balance, the cumulative totals and the totals before a mid-year start), the order of
// the children and the workbook read back with openpyxl.
#include "ledgers/MyScMx3.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include "core/MyPubStatus.h"
#include "ledgers/MyDspPz.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "platform/sheet/Workbook.h"
#include "platform/shell/Outside.h"
#include "tests/ledgers/MultiColumnBooks.h"
#include "tests/platform/sheet/OpenpyxlReader.h"
#include "tests/support/Printers.h"
#include "tests/support/QStringPrint.h"

namespace {

using lgtest::MultiColumnBooks;

// The account is filled in by hand rather than looked up, so the figures depend on nothing but the
// rows in kDb; a MultiColumnBooks must therefore be alive when this is called. The beginning month
// decides whether the book carries earlier totals. The check on the result does not stop the test,
// so after a failed load the caller goes on with whatever the book holds.
lg::Mx3Book Load(int beginMonth, const QString& year = "2024") {
    lg::Mx3Account a;
    a.code = "1122";
    a.kjgs = "4222";
    a.fx = 0;
    a.beginYear = 2024;
    a.beginMonth = beginMonth;
    a.names = {{"112201", "甲公司"}, {"112202", "乙公司"}, {"112203", "丙集团"}};
    lg::Mx3Book book;
    EXPECT_TRUE(lg::LoadMx3Book(MultiColumnBooks::kDb, a, year, book));
    return book;
}

// Each row becomes one string, so a whole grid compares in a single check. An empty cell leaves
// nothing between two bars and stays distinct from a "0", a difference the child columns rely on.
QStringList Joined(const QList<QStringList>& grid) {
    QStringList out;
    for (const QStringList& r : grid) out << r.join('|');
    return out;
}

const QString kMt = lg::kMonthTotalText, kCt = lg::kCumTotalText;

// The opening 500 runs 500 + 1000 = 1500, 1500 - 150 = 1350, 1350 + 100 = 1450 and in February
// 1450 - 300 = 1150. A voucher line fills both cells of the child it belongs to, the unused side
// with 0, and leaves the other children blank; the total rows fill every child column. February's
// cumulative credit is 150 + 300 = 450, of which 甲 has 300.
TEST(MultiColumnLedger, ChildrenOfBothSidesAgainstHandComputedFigures) {
    MultiColumnBooks set;
    const lg::Mx3Book book = Load(1);
    // The size stops the test when it is wrong, because the next checks index the third child
    // directly.
    ASSERT_EQ(book.children.size(), 3u);
    EXPECT_EQ(book.children[2].code, "112203");
    EXPECT_EQ(book.children[2].name, "丙集团");
    // Columns: the ledger's ten, then 甲 乙 丙 debit, then 甲 乙 丙 credit.
    EXPECT_EQ(
        Joined(lg::Mx3GridRows(book, book.children, 1, 12)),
        QStringList({"1|2024|1||||上年结转|0|0|500|0|0|0|0|0|0", "2|2024|1|5|1|1|摘要1-1|1000|0|1500|1000|||0||",
                     "3|2024|1|5|2|1|摘要1-2|0|150|1350||0|||150|", "4|2024|1|5|3|1|摘要1-3|100|0|1450|||100|||0",
                     "5|2024|1||||" + kMt + "|1100|150||1000|0|100|0|150|0",
                     "6|2024|1||||" + kCt + "|1100|150||1000|0|100|0|150|0",
                     "7|2024|2|5|1|1|摘要2-1|0|300|1150|0|||300||", "8|2024|2||||" + kMt + "|0|300||0|0|0|300|0|0",
                     "9|2024|2||||" + kCt + "|1100|450||1000|0|100|300|150|0"}));
}

// The first row holds what moved before April: debit 850 = 800 + 50 + 0 and credit 500 = 400 + 100
// + 0, beside the balance of 500. It is labelled as brought forward from last month, not from last
// year.
TEST(MultiColumnLedger, AMidYearStartCarriesTheTotalsBeforeItsFirstMonth) {
    MultiColumnBooks set(4);
    const lg::Mx3Book book = Load(4);
    EXPECT_TRUE(book.midYear);
    const QStringList rows = Joined(lg::Mx3GridRows(book, book.children, 1, 12));
    // Nine rows: the opening, April's three lines and two totals, then May's one line and two
    // totals. The indexes below count on this.
    ASSERT_EQ(rows.size(), 9);
    EXPECT_EQ(rows[0], "1|2024|4||||上月结转|850|500|500|800|50|0|400|100|0");
    EXPECT_EQ(rows[3], "4|2024|4|5|3|1|摘要4-3|100|0|1450|||100|||0");
    // April's cumulative row adds the month to the earlier totals: 850 + 1100 = 1950 and 500 + 150
    // = 650. The same holds per child, so 甲's debit is 800 + 1000 = 1800 and 乙's credit 100 + 150
    // = 250.
    EXPECT_EQ(rows[5], "6|2024|4||||" + kCt + "|1950|650||1800|50|100|400|250|0");
    EXPECT_EQ(rows[8], "9|2024|5||||" + kCt + "|1950|950||1800|50|100|700|250|0");
    // Without a mid-year start the first row carries what the book gives and the totals start from 0.
    const lg::Mx3Book later = Load(1);
    // The database is the same as above and only the beginning month handed in differs, so the
    // flag follows the account and not the months in which vouchers are found.
    EXPECT_FALSE(later.midYear);
    // value(5) gives an empty string when the grid is too short, so a missing row shows up as a
    // failed comparison and not as an access outside the list.
    EXPECT_EQ(Joined(lg::Mx3GridRows(later, later.children, 1, 12)).value(5),
              "6|2024|4||||" + kCt + "|1100|150||1000|0|100|0|150|0");
}

TEST(MultiColumnLedger, ChildrenByNameOwnTheColumnsInTheirNewOrder) {
    MultiColumnBooks set;
    const lg::Mx3Book book = Load(1);
    // A copy is sorted and the book keeps the order it was loaded in. The grid has to follow the
    // list it is given, not the one inside the book.
    std::vector<lg::Mx3Child> order = book.children;
    lg::SortMx3ChildrenByName(order);
    QStringList names;
    for (const lg::Mx3Child& c : order) names << c.name;
    // GBK order: 丙 (B1FB) < 甲 (BCD7) < 乙 (D2D2).
    EXPECT_EQ(names, QStringList({"丙集团", "甲公司", "乙公司"}));
    // This is the line of 摘要1-3, which belongs to 丙. Now that 丙 comes first, its debit 100 moves
    // from column 12 to column 10 and its credit 0 from column 15 to column 13.
    EXPECT_EQ(lg::Mx3GridRows(book, order, 1, 12)[3].mid(10).join('|'), "100|||0||");

    // With both sides shown, the suffixes _j and _d tell a child's debit column from its credit
    // column. When one side is chosen, that side drops its suffix; the other side keeps its title
    // but gets width 0, so the number of columns is the same for every direction.
    const struct {
        const char* name;
        int direction;
        QString debitTitle, creditTitle;
        int debitWidth, creditWidth;
    } cases[] = {
        {"both sides", lg::kMx3Both, "丙集团_j", "丙集团_d", 100, 100},
        {"debit side", lg::kMx3Debit, "丙集团", "丙集团_d", 100, 0},
        {"credit side", lg::kMx3Credit, "丙集团_j", "丙集团", 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList t = lg::Mx3Titles(order, c.direction);
        // Ten fixed columns and two for each of the three children make 16. Debits take columns 10
        // to 12 and credits 13 to 15, so the first child is found at both 10 and 13.
        ASSERT_EQ(t.size(), 16);
        EXPECT_EQ(t[10], c.debitTitle);
        EXPECT_EQ(t[13], c.creditTitle);
        EXPECT_EQ(lg::Mx3ColumnWidth(10, 3, c.direction), c.debitWidth);
        EXPECT_EQ(lg::Mx3ColumnWidth(15, 3, c.direction), c.creditWidth);
        // The summary column belongs to no child and keeps its width whatever the direction.
        EXPECT_EQ(lg::Mx3ColumnWidth(6, 3, c.direction), 200);
    }
    EXPECT_EQ(lg::Mx3ListItem("1122", 1, "应收账款"), "1122            应收账款");
    EXPECT_EQ(lg::Mx3ItemCode("112203          丙集团"), "112203");
}

// The file is read back by openpyxl, a reader independent of the Workbook class, so the checks
// concern what was stored. Grid column c lands in sheet column c + 2, as column A stays free: the
// summary, 6, is H and the first child, 10, is L. Titles end in row 5, so data row n is sheet row
// n + 5.
TEST(MultiColumnLedger, TheSheetHoldsEveryChildAndItsAmountsAsNumbers) {
    MultiColumnBooks set;
    const lg::Mx3Book book = Load(1);
    lg::Mx3SheetInput in;
    // The titles must go in first: the sheet takes the first row of the grid as its headings and
    // the rest as data.
    in.grid << lg::Mx3Titles(book.children, lg::kMx3Debit);
    in.grid << lg::Mx3GridRows(book, book.children, 1, 12);
    in.children = 3;
    in.direction = lg::kMx3Debit;
    in.dwmc = "某某商贸有限公司";
    in.accountItem = lg::Mx3ListItem("1122", 1, "应收账款");
    QTemporaryDir dir;
    const QString path = dir.filePath("mx3.xlsx");
    {
        plat::sheet::Workbook wb;
        ASSERT_TRUE(lg::FillMx3Sheet(wb.SheetAt(1), in).ok);
        ASSERT_TRUE(wb.SaveAs(path).ok);
    }
    QString error;
    const QJsonObject seen = lgtest::ReadWithOpenpyxl(path, &error);
    // An empty object is taken as a failed read, and the reader's own error text is printed with
    // the failure.
    ASSERT_FALSE(seen.isEmpty()) << error.toStdString();
    const QJsonObject sheet = seen["sheets"].toArray()[0].toObject();
    const QJsonObject cells = sheet["cells"].toObject();
    // A cell absent from the file gives an empty object, whose value reads as "" or 0, so a
    // missing cell fails its comparison without stopping the test.
    auto cell = [&](const char* name) { return cells[name].toObject(); };
    EXPECT_EQ(cell("K1")["value"].toString(), "多栏明细账");
    EXPECT_TRUE(cell("K1")["bold"].toBool());
    EXPECT_EQ(cell("B3")["value"].toString(), "单位名称：某某商贸有限公司");
    // The list item pads the code with a long run of spaces; on the sheet only three are left
    // between code and name.
    EXPECT_EQ(cell("I3")["value"].toString(), "会计科目：1122   应收账款");
    EXPECT_EQ(cell("L4")["value"].toString(), "借方分析");
    EXPECT_EQ(cell("O4")["value"].toString(), "贷方分析");
    EXPECT_EQ(cell("L5")["value"].toString(), "甲公司");
    // Even the side that was not chosen appears without its suffix: the grid title here is 丙集团_d,
    // but the heading above the credit columns already names the side.
    EXPECT_EQ(cell("Q5")["value"].toString(), "丙集团");
    // Row 9 of the sheet is the fourth data row: 摘要1-3 with 丙集团's 100 on the debit side.
    EXPECT_EQ(cell("H9")["value"].toString(), "摘要1-3");
    // The row number, the debit, the balance and both cells of 丙 must be numbers, not text that
    // looks like them. Q9 is the credit of 0, so a zero counts as an amount as well.
    for (const char* name : {"I9", "K9", "N9", "Q9", "B9"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(cell(name)["type"].toString(), "n");
    }
    EXPECT_EQ(cell("I9")["value"].toDouble(), 100);
    EXPECT_EQ(cell("K9")["value"].toDouble(), 1450);
    EXPECT_EQ(cell("K9")["format"].toString(), "#,##0.00");
    EXPECT_EQ(cell("N9")["value"].toDouble(), 100);
    // Row 10 is January's month total, whose label is centred, while the summary of a voucher line
    // stays on the left.
    EXPECT_EQ(cell("H10")["halign"].toString(), "center");
    EXPECT_EQ(cell("H9")["halign"].toString(), "left");
    EXPECT_EQ(cell("B14")["value"].toDouble(), 9);
    const QJsonArray merges = sheet["merges"].toArray();
    // The ten fixed columns have one heading over both title rows. Each analysis heading spans as
    // many columns as there are children, here three.
    for (const char* m : {"B4:B5", "K4:K5", "L4:N4", "O4:Q4"}) {
        SCOPED_TRACE(m);
        EXPECT_TRUE(merges.contains(QString::fromLatin1(m)));
    }
    // The debit analysis: the credit columns have no width.
    const QJsonObject widths = sheet["widths"].toObject();
    // A column of no width may come back as hidden or as width 0; either one keeps the credit side
    // out of sight.
    EXPECT_TRUE(widths["O"].toObject()["hidden"].toBool() || widths["O"].toObject()["width"].toDouble() == 0);
    // The file holds a width with the cell padding added, as the spreadsheet programs store it.
    EXPECT_NEAR(widths["L"].toObject()["width"].toDouble(), 11.25 + 0.71, 0.01);
    EXPECT_EQ(sheet["titleRows"].toString(), "$1:$5");
    EXPECT_EQ(sheet["orientation"].toString(), "landscape");
}

TEST(MultiColumnLedger, ASheetOfMoreChildrenThanTheOldColumnLimit) {
    // 200 children need 411 columns: every one of them is written.
    lg::Mx3SheetInput in;
    std::vector<lg::Mx3Child> children;
    // The names run from 子0 to 子199. Ten fixed columns and 400 child columns make 410, and the
    // free column A makes the last one 411, the credit of 子199.
    for (int i = 0; i < 200; ++i) children.push_back({QString::number(1000 + i), QStringLiteral("子%1").arg(i)});
    in.grid << lg::Mx3Titles(children, lg::kMx3Both);
    QStringList row = in.grid[0];
    for (QString& c : row) c = "1";
    row[6] = "摘要";
    // Two data rows occupy sheet rows 6 and 7, so reading row 7 in the last column shows that a
    // row after the first is written to its full width too.
    in.grid << row << row;
    in.children = 200;
    plat::sheet::Workbook wb;
    plat::sheet::Sheet& sh = wb.SheetAt(1);
    ASSERT_TRUE(lg::FillMx3Sheet(sh, in).ok);
    EXPECT_EQ(sh.Text(5, 411), "子199");
    EXPECT_EQ(sh.Number(7, 411), 1);
    EXPECT_EQ(sh.Used().lastCol, 411);
}

}  // namespace

// ---- The window --------------------------------------------------------------------------------

namespace {

// The books are declared before the window, so they exist when the window is built and are still
// there when it is destroyed.
class Mx3Window : public ::testing::Test {
protected:
    MultiColumnBooks set;
    lg::TfrmScMx3 frm;

    void ChooseSet() {
        frm.cmbZT->setCurrentIndex(0);
        frm.cmbZTSelect();
    }
    // Returns null after recording a failure, so callers that use the item at once must ask for a
    // code that the list holds.
    QListWidgetItem* Item(const QString& code) {
        for (int i = 0; i < frm.chkLstKjdm->count(); ++i)
            if (lg::ItemCode(frm.chkLstKjdm->item(i)) == code) return frm.chkLstKjdm->item(i);
        ADD_FAILURE() << "no item " << code.toStdString();
        return nullptr;
    }
    // The handler works on the highlighted item, so that must be set before the handler is called.
    // The tick box plays a separate part and is not touched.
    void Click(const QString& code) {
        frm.chkLstKjdm->setCurrentItem(Item(code));
        frm.chkLstKjdmClick();
    }
    QStringList Row(int r) const {
        QStringList out;
        for (int c = 0; c < frm.StringGrid1->ColCount(); ++c) out << frm.StringGrid1->Cells(c, r);
        return out;
    }
};

TEST_F(Mx3Window, TheHighlightedParentShowsItsChildrenInTheirOrderAndDirection) {
    ChooseSet();
    QStringList items;
    for (int i = 0; i < frm.chkLstKjdm->count(); ++i) items << frm.chkLstKjdm->item(i)->text();
    // 112203 is in the list although it is a child of 1122, because it has leaves of its own and
    // can be opened as a ledger too.
    EXPECT_EQ(items, QStringList({"1122            应收账款", "112203            丙集团"}));

    Click("1122");
    EXPECT_EQ(frm.lblYeFx->text(), "余额方向：借方");
    EXPECT_EQ(frm.StringGrid1->ColCount(), 16);
    // One title row and the nine rows of the book. Row n of the grid is therefore row n - 1 of
    // Mx3GridRows, and row 4 is the line of 摘要1-3.
    EXPECT_EQ(frm.StringGrid1->RowCount(), 10);
    EXPECT_EQ(Row(4).join('|'), "4|2024|1|5|3|1|摘要1-3|100|0|1450|||100|||0");
    EXPECT_EQ(frm.StringGrid1->Cells(10, 0), "甲公司_j");
    EXPECT_EQ(frm.StringGrid1->Cells(15, 0), "丙集团_d");

    frm.rdoFX->Click(lg::kMx3Debit);
    EXPECT_EQ(frm.StringGrid1->Cells(10, 0), "甲公司");
    EXPECT_EQ(frm.StringGrid1->ColWidths(10), 100);
    EXPECT_EQ(frm.StringGrid1->ColWidths(13), 0);

    frm.rdoSort->Click(lg::kMx3ByName);
    EXPECT_EQ(frm.StringGrid1->Cells(10, 0), "丙集团");
    EXPECT_EQ(Row(4).mid(10).join('|'), "100|||0||");
    // Reordering the children must not undo the direction chosen before it: the credit columns
    // remain without width.
    EXPECT_EQ(frm.StringGrid1->ColWidths(13), 0);

    // A double click on a line shows its voucher; a total row has none.
    {
        plat::seam::Script s;
        s.Modal("lg::TfrmDspPz", [](plat::Form& f) {
            EXPECT_EQ(static_cast<lg::TfrmDspPz&>(f).lblPzh->text(), "凭证号：3");
            return plat::mrCancel;
        });
        frm.StringGrid1->SetCurrent(6, 4);
        frm.StringGrid1DblClick();
        // Row 5 is January's month total. The script holds one dialog only, and that was used by
        // the voucher line above.
        frm.StringGrid1->SetCurrent(6, 5);
        frm.StringGrid1DblClick();
        EXPECT_TRUE(s.Done());
    }

    // A ticked account is not loaded.
    Item("112203")->setCheckState(Qt::Checked);
    Click("112203");
    // 112203 has two leaves and would give 10 + 2 × 2 = 14 columns. Sixteen shows that the grid of
    // 1122 is still there.
    EXPECT_EQ(frm.StringGrid1->ColCount(), 16);

    // The export writes the workbook of the grid.
    QTemporaryDir out;
    plat::seam::Script s;
    s.Folder(out.path()).Message("导出完毕！");
    frm.chkLstKjdm->setCurrentItem(Item("1122"));
    frm.WriteMx3Workbook(1);
    EXPECT_TRUE(s.Done());
    const QString path = QDir(out.path()).filePath("多栏账套_多栏明细账_1122应收账款.xlsx");
    plat::sheet::Workbook wb;
    ASSERT_TRUE(wb.Load(path).ok);
    // Sheet column 12 is the first child column. It holds 丙 and column 15 has no width, so the
    // file follows the order and the direction chosen in the window.
    EXPECT_EQ(wb.SheetAt(1).Text(5, 12), "丙集团");
    EXPECT_EQ(wb.SheetAt(1).Number(9, 12), 100);
    EXPECT_EQ(wb.SheetAt(1).ColumnWidth(15), 0);
}

TEST_F(Mx3Window, TheFirstMonthIsJanuaryAndPrintingWithoutAPrinterOffersTheWorkbook) {
    ChooseSet();
    frm.edtM1->setText("3");
    plat::seam::Script s;
    s.Message("[起始月] 必须是 1，否则多栏账数据可能会不正确！");
    // The exit succeeds although the value was wrong: after the message the box is put back to 1,
    // and the user is not held in it.
    EXPECT_TRUE(frm.edtM1ExitMx3());
    EXPECT_EQ(frm.edtM1->text(), "1");

    s.Message("请点击选择[不是勾选]一个科目！");
    frm.btnPrintClick();
    Click("1122");
    // The answer is no, so without a printer this press leaves no workbook to look for.
    s.Question("需要安装打印机才能预览及打印！", false);
    frm.btnPrintClick();
    EXPECT_TRUE(s.Done());

    // With a printer the workbook is written beside the reports and shown by the spreadsheet program.
    QTemporaryDir jobs;
    lgtest::FakePrinter printer(jobs.path());
    // Only localc is found here, so the program chosen does not depend on what the machine running
    // the test has installed.
    plat::shell::ScopedFindProgram programs(
        [](const QString& n) { return n == QStringLiteral("localc") ? QStringLiteral("/usr/bin/localc") : QString(); });
    QStringList started;
    // The start is recorded, not carried out, and reported as successful. The list is declared
    // first because the function writes into it by reference.
    plat::shell::ScopedStartDetached start([&](const QString& program, const QStringList& args) {
        started << program << args;
        return true;
    });
    frm.btnPrintClick();
    const QString shown = lg::ReportDir + "多栏账套_多栏明细账_1122应收账款.xlsx";
    EXPECT_EQ(started, QStringList({"/usr/bin/localc", shown}));
    plat::sheet::Workbook wb;
    ASSERT_TRUE(wb.Load(shown).ok);
    EXPECT_EQ(wb.SheetAt(1).Text(1, 11), "多栏明细账");
}

TEST(Mx3WindowEmpty, ASetWithoutParentsSaysSo) {
    lgtest::LedgerBooks books;
    lgtest::LedgerBooks::Register("平账套", 1, 1, "4222");
    // Removing the accounts with mj = 0 leaves the leaves alone, so no account is left whose
    // children could form columns.
    lgtest::LedgerBooks::Exec("delete from kjkmGL where mj = 0", {});
    lg::TfrmScMx3 frm;
    plat::seam::Script s;
    s.Message("本账套没有多栏账！");
    frm.cmbZT->setCurrentIndex(0);
    frm.cmbZTSelect();
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(frm.chkLstKjdm->count(), 0);
}

}  // namespace

namespace {

// The two month boxes without up-downs stretched across the top row; they are as narrow as the
// year's box, and the row keeps its free room at its end.
TEST_F(Mx3Window, TheMonthBoxesTakeAMonthsRoomInTheTopRow) {
    frm.resize(1200, 700);
    frm.show();
    // The layout gives the boxes their final widths only once the window is shown and its events
    // are handled; measuring earlier would read provisional sizes.
    QCoreApplication::processEvents();
    for (QLineEdit* e : {frm.edtM1, frm.edtM2}) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_LE(e->width(), frm.edtY1->width());
        // The lower bound keeps a box from shrinking so far that a two-digit month would not fit.
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(QStringLiteral("12")));
    }
    // If the boxes took up the spare room, the last label would be pushed into the right half of
    // the 1200 pixels.
    EXPECT_LT(frm.lblM2->geometry().right(), frm.width() / 2);
}

}  // namespace
