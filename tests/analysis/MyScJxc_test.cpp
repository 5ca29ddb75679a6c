// The stock and purchase-sale-stock tables on a hand-computed set of goods: the blocks of every
// item, the gross margin (its quantity to 4 places), the classified tables with their subtotals
// and the items of every ticked account of the other side, the monthly opening, the balance check
// within 0.1, the checks before a run, and the sheet of the shown columns read back by openpyxl.
//
//   Goods 甲 (1), 乙 (2), 丙 (3), each counted in 件; the set starts in January 2024.
//   1405 库存商品 (stock): 甲 opens with 10 at 1000, 乙 with 5 at 250.
//   February: 4 甲 bought at 440; 6 甲 issued at 630; 6 甲 sold through 6001 at 900;
//             2.125 丙 sold through 6051 at 106.25; 1 乙 moved from 1405 to 1406 发出商品 at 50.
#include "analysis/MyScJxc.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include "core/MyPubStatus.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Outside.h"
#include "tests/core/TempInstall.h"
#include "tests/ledgers/books/LedgerBooks.h"
#include "tests/platform/sheet/OpenpyxlReader.h"
#include "tests/support/Printers.h"
#include "tests/support/QStringPrint.h"

using namespace lg;
using lgtest::LedgerBooks;

namespace {

// Each test declares this first, so the set exists before a window or query opens it and is torn
// down after them.
class GoodsBooks {
public:
    GoodsBooks() {
        EXPECT_TRUE(m_inst.NewAccountSet(LedgerBooks::kDb));
        // The fields go into the insert in this order. sx is 4 on the four accounts whose voucher
        // lines carry a goods id and 0 on the other two; fx is 1 on the two sales accounts, which
        // are posted on the credit side.
        const struct {
            const char* dm;
            const char* mc;
            int lb, fx, sx;
        } accounts[] = {{"1002", "银行存款", 0, 0, 0},     {"1405", "库存商品", 0, 0, 4},
                        {"1406", "发出商品", 0, 0, 4},     {"6001", "主营业务收入", 3, 1, 4},
                        {"6051", "其他业务收入", 3, 1, 4}, {"6401", "主营业务成本", 4, 0, 0}};
        for (const auto& a : accounts)
            LedgerBooks::Exec("insert into kjkmGL(dm, mc, lb, fx, sx, jc, mj) values(?, ?, ?, ?, ?, 1, 1)",
                              {a.dm, QString::fromUtf8(a.mc), a.lb, a.fx, a.sx});
        const char* goods[] = {"甲", "乙", "丙"};
        // The ids run from 1 to 3, the goods numbers used in the openings and vouchers below; bh 3
        // is what Goods() selects by.
        for (int i = 0; i < 3; ++i)
            LedgerBooks::Exec("insert into fzkmGL(id, bh, mc, dwmc) values(?, 3, ?, ?)",
                              {i + 1, QString::fromUtf8(goods[i]) + QStringLiteral("商品"), QStringLiteral("件")});
        // The amount comes before the quantity here: 1000 for 10 pieces.
        LedgerBooks::Opening("1405", 1, 1000, 10);
        LedgerBooks::Opening("1405", 2, 250, 5);
        // A line is account, goods id, debit, credit, quantity, price, with goods id 0 where the
        // account has none. Quantity times price gives the amount, here 4 x 110 = 440, and the
        // debits of every voucher equal its credits.
        LedgerBooks::Voucher(2, 1, {{"1405", 1, 440, 0, 4, 110}, {"1002", 0, 0, 440}});
        LedgerBooks::Voucher(2, 2, {{"6401", 0, 630, 0}, {"1405", 1, 0, 630, 6, 105}});
        LedgerBooks::Voucher(2, 3, {{"1002", 0, 900, 0}, {"6001", 1, 0, 900, 6, 150}});
        // 丙 is sold with no opening, purchase or issue behind it, so it is known only from the
        // sales side. Its quantity of 2.125 would lose a digit if it were cut to two places.
        LedgerBooks::Voucher(2, 4, {{"1002", 0, 106.25, 0}, {"6051", 3, 0, 106.25, 2.125, 50}});
        // The move between two stock accounts counts as a purchase in 1406 and as an issue in
        // 1405, so 乙 gets 1 at 50 in both blocks of the unclassified table.
        LedgerBooks::Voucher(2, 5, {{"1406", 2, 50, 0, 1, 50}, {"1405", 2, 0, 50, 1, 50}});
        LedgerBooks::Register(QStringLiteral("商贸账套"), 1, 2, "4");
    }

private:
    // As a member it is constructed before the constructor body runs, which needs it at once to
    // create the account set.
    lgtest::TempInstall m_inst;
};

// The expected tables list the goods as 丙, 甲, 乙, which is neither the order of the ids nor that of
// the code points.
QList<JxcGoods> Goods() {
    lg::Query q;
    EXPECT_TRUE(OpenQuery(q, LedgerBooks::kDb, "select id, mc, dwmc from fzkmGL where bh = 3 order by mc"));
    QList<JxcGoods> out;
    for (q->First(); !q->Eof(); q->Next()) out << JxcGoods{q->AsLargeInt(0), q->AsString(1), q->AsString(2)};
    return out;
}

// FillStockTable takes the chosen month together with the one before. January has no month 0 to
// load, so the last argument is true for the earlier query in that case alone.
QList<QStringList> Table(const JxcChoice& c, int month = 2) {
    lg::Query cur, prev;
    EXPECT_TRUE(LoadStockTableData(cur, LedgerBooks::kDb, 2024, month, false));
    EXPECT_TRUE(LoadStockTableData(prev, LedgerBooks::kDb, 2024, month - 1, month == 1));
    return FillStockTable(*cur, *prev, Goods(), c);
}

// Columns 1 to 21 "|"-joined, the unit of column 2 left out.
QStringList Rows(const QList<QStringList>& rows) {
    QStringList out;
    for (const QStringList& r : rows) {
        // Leaving out column 0 moves every cell down by one, so the unit of column 2 sits at index
        // 1 when it is removed. The id, code and kind columns beyond 21 are cut off and checked on
        // their own.
        QStringList cells = r.mid(1, 21);
        cells.removeAt(1);
        out << cells.join('|');
    }
    return out;
}

// Codes and names are parallel lists and must stay in step, since a subtotal title joins the two,
// as in "1405 库存商品". The other fields keep their defaults, and tests change them on their own
// copy.
JxcChoice BothSides() {
    JxcChoice c;
    c.stockCodes = {"1405", "1406"}, c.stockNames = {"库存商品", "发出商品"};
    c.salesCodes = {"6001", "6051"}, c.salesNames = {"主营业务收入", "其他业务收入"};
    return c;
}

// 甲 closes at 10 + 4 - 6 = 8 pieces and 1000 + 440 - 630 = 810, a price of 101.25; its margin is
// 900 - 630 = 270. The total margin is the sum of the items, 270 + 106.25 = 376.25, and not
// 1006.25 - 680 = 326.25, because the 50 that 乙 moved to 1406 was issued without a sale.
TEST(ScJxc, EveryItemOfATickedAccountWithItsBlocksMarginAndTotal) {
    GoodsBooks set;
    const QList<QStringList> t = Table(BothSides());
    //                      opening      purchases   issued       sales            margin           closing check
    EXPECT_EQ(Rows(t), (QStringList{
                           "丙商品||||||||||2.125|50|106.25|2.125|50|106.25||||√",
                           "甲商品|10|100|1000|4|110|440|6|105|630|6|150|900|6|45|270|8|101.25|810|√",
                           "乙商品|5|50|250|1|50|50|1|50|50|||||||5|50|250|√",
                           "合计|15|83.3333|1250|5|98|490|7|97.1429|680|8.125|123.8462|1006.25|8.125|46.3077|376.25|13|"
                           "81.5385|1060|√",
                       }));
    // The hidden id belongs to 丙, the first row. Kind "0" marks an item row, "1" a subtotal, and
    // the grand total has an empty kind.
    EXPECT_EQ(t[0][kJxcIdCol], "3");
    EXPECT_EQ(t[0][kJxcKindCol], "0");
    EXPECT_EQ(t[3][kJxcKindCol], "");
    // Stock accounts only: 丙 is not listed and nothing is sold.
    JxcChoice stock = BothSides();
    stock.salesCodes.clear();
    // With 丙 gone 甲 moves up to row 0. value(0) yields an empty string on an empty list, so a
    // missing row fails the comparison instead of stopping the program.
    EXPECT_EQ(Rows(Table(stock)).value(0), "甲商品|10|100|1000|4|110|440|6|105|630|||||||8|101.25|810|√");
}

// An item gets a row under each stock account it moved in, so 乙 appears under 1405 and again under
// 1406. 丙 has sales but no stock account and falls into the group for goods outside the classes.
TEST(ScJxc, ClassifiedByStockAccountsWithTheOtherSidesItemsOfEveryTickedAccount) {
    GoodsBooks set;
    JxcChoice c = BothSides();
    c.byStock = true;
    const QList<QStringList> t = Table(c);
    QStringList names;
    // Each row is reduced to name/code/kind. Subtotals have a kind but no code, and the grand
    // total has neither.
    for (const QStringList& r : t) names << r[1] + "/" + r[kJxcCodeCol] + "/" + r[kJxcKindCol];
    EXPECT_EQ(names,
              (QStringList{"甲商品/1405/0", "乙商品/1405/0", "小计：1405 库存商品//1", "乙商品/1406/0",
                           "小计：1406 发出商品//1", "丙商品//0", "小计：（未在上述分类内的实物）//1", "合计//"}));
    const QStringList rows = Rows(t);
    EXPECT_EQ(rows[1], "乙商品|5|50|250||||1|50|50|||||||4|50|200|√");
    // The purchases here are 4 at 440, without the piece debited to 1406. The closing is 15 + 4 -
    // 7 = 12 pieces and 1250 + 440 - 680 = 1010, a price of 84.1667.
    EXPECT_EQ(rows[2],
              "小计：1405 库存商品|15|83.3333|1250|4|110|440|7|97.1429|680|6|150|900|6|45|270|12|84.1667|1010|√");
    EXPECT_EQ(rows[4], "小计：1406 发出商品||||1|50|50||||||||||1|50|50|√");
    EXPECT_EQ(rows[6], "小计：（未在上述分类内的实物）||||||||||2.125|50|106.25|2.125|50|106.25||||√");
    // The total adds the item rows only: no subtotal counts twice.
    EXPECT_EQ(rows[7],
              "合计|15|83.3333|1250|5|98|490|7|97.1429|680|8.125|123.8462|1006.25|8.125|46.3077|376.25|13|"
              "81.5385|1060|√");
}

// January has no vouchers, so its closing of 10 at 1000 equals the opening of the year and the
// February row of 甲 reads the same as in the yearly table.
TEST(ScJxc, MonthlyTableOpensAtTheMonthBeforesClosing) {
    GoodsBooks set;
    JxcChoice c = BothSides();
    c.yearly = false;
    EXPECT_EQ(Rows(Table(c)).value(1), "甲商品|10|100|1000|4|110|440|6|105|630|6|150|900|6|45|270|8|101.25|810|√");
    // In the start month the month's own opening.
    c.startMonth = true;
    // Nothing moves in January, so the closing repeats the opening and 丙, with neither a balance
    // nor a movement, is not listed.
    EXPECT_EQ(Rows(Table(c, 1)),
              (QStringList{"甲商品|10|100|1000|||||||||||||10|100|1000|√", "乙商品|5|50|250|||||||||||||5|50|250|√",
                           "合计|15|83.3333|1250|||||||||||||15|83.3333|1250|√"}));
}

// The limit is inclusive, which doubles make awkward: 1000.1 - 1000 and 1000 - 999.9 both come out
// slightly above 0.1. A bare comparison with 0.1 would wrongly mark the second and third cases as
// unbalanced.
TEST(ScJxc, TheBalanceCheckAllowsATenthExactly) {
    GoodsBooks set;
    const struct {
        const char* what;
        double closing;
        QString check;
    } cases[] = {
        {"equal", 1000, "√"}, {"0.1 over", 1000.1, "√"}, {"0.1 under", 999.9, "√"}, {"0.11 over", 1000.11, "×"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lg::Query cur, prev;
        // A single row of literals stands in for the books, with the column aliases FillStockTable
        // expects. The opening is 1000 and all movements are 0, so the computed closing is 1000
        // and only the stated closing jeYE varies by case.
        ASSERT_TRUE(
            OpenQueryArgs(cur, LedgerBooks::kDb,
                          "select '1405' as kjdm, 1 as fzdm1, 'x' as fzkmmc, '' as dwmc, 10 as ncSL, 1000 as ncJE,"
                          " 0 as jfslLJ, 0 as jfjeLJ, 0 as dfslLJ, 0 as dfjeLJ, 10 as slYE, ? as jeYE",
                          {c.closing}));
        ASSERT_TRUE(LoadStockTableData(prev, LedgerBooks::kDb, 0, 0, true));
        JxcChoice choice;
        choice.stockCodes = {"1405"};
        const QList<QStringList> t = FillStockTable(*cur, *prev, {JxcGoods{1, "x", ""}}, choice);
        EXPECT_EQ(t[0][kJxcCheckCol], c.check);
    }
}

TEST(ScJxc, ChecksBeforeARun) {
    // stock and sales are numbers of ticked accounts. A message and a refusal are separate
    // outcomes: classifying by a single stock account gives a message and unticks the option, yet
    // the run goes on, while classifying by both sides stops it.
    const struct {
        const char* what;
        int year, month, stock, sales;
        bool byStock, bySales;
        QString message;
        bool run, untickStock, untickSales;
    } cases[] = {
        {"before the start", 2024, 1, 1, 0, false, false, "时间不要早于启用年月！", false, false, false},
        {"no stock account", 2024, 3, 0, 0, false, false, "记录商品库存的科目 必须勾选！", false, false, false},
        {"one stock account classified", 2024, 3, 1, 0, true, false,
         "库存科目只勾选一个时，其对应的分类选项不能勾选！\r（只有一个当然就不必分类了！）", true, true, false},
        {"both classified", 2024, 3, 2, 2, true, true,
         "分类，只能选一种：\r\r　　　要么以记录库存的科目明细分类，\r　　　要么以记录收入的科目明细分类。", false,
         false, false},
        {"fine", 2024, 3, 2, 2, true, false, "", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The start passed here is February 2024, not the January of GoodsBooks, so January 2024
        // is refused and March passes.
        const JxcCheck r = CheckStockTableInputs(c.year, c.month, 2024, 2, c.stock, c.sales, c.byStock, c.bySales);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.run, c.run);
        EXPECT_EQ(r.untickStock, c.untickStock);
        EXPECT_EQ(r.untickSales, c.untickSales);
    }
}

TEST(ScJxc, WindowBuildsTheTableAndExportsOnlyTheShownColumns) {
    GoodsBooks set;
    TfrmScJxc frm;
    ASSERT_EQ(frm.cmbZT->count(), 1);
    frm.cmbZT->setCurrentIndex(0);
    // Choosing the set fills the two account lists, so it has to come before any ticking. Only
    // 1405 and 1406 land on the stock side and 6001 and 6051 on the sales side; 1002 and 6401 are
    // in neither.
    frm.cmbZTSelect();
    ASSERT_EQ(frm.chkLstKm_sp->count(), 2);
    ASSERT_EQ(frm.chkLstKm_sr->count(), 2);
    // isHidden() is asked because the form is never shown, and isVisible() would be false for
    // every control on it.
    EXPECT_FALSE(frm.chkFL_sp->isHidden());
    for (QListWidget* l : {frm.chkLstKm_sp, frm.chkLstKm_sr})
        for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(Qt::Checked);
    frm.btnYesClick();
    plat::StringGrid* g = frm.StringGrid1;
    // Three heading rows, three goods and the total, which makes row 6 the last. Cells takes the
    // column first, then the row.
    ASSERT_EQ(g->RowCount(), 3 + 4);
    EXPECT_EQ(g->Cells(1, 6), QStringLiteral("合计"));
    EXPECT_EQ(g->Cells(0, 6), "6");
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("年初库存"));
    // The blocks of three start at column 3, so 15 is the margin quantity; row 4 is 甲.
    EXPECT_EQ(g->Cells(15, 4), "6");

    // Sums only: every item row hidden, the total stays (5 rows or fewer would do nothing).
    frm.chkDspSumOnly->setChecked(true);
    frm.chkDspSumOnlyClick();
    EXPECT_TRUE(g->isRowHidden(3));
    EXPECT_FALSE(g->isRowHidden(6));
    frm.chkDspSumOnly->setChecked(false);
    frm.chkDspSumOnlyClick();
    EXPECT_FALSE(g->isRowHidden(3));

    // Column 12 is the first of the sales block. It is hidden by a width of 0, which the export
    // then leaves out.
    frm.chkSale->setChecked(false);
    frm.ShowSaleColumns();
    EXPECT_EQ(g->ColWidths(12), 0);
    QTemporaryDir out;
    {
        // The answers are queued in the order the export asks for them: the folder, then the
        // closing message. Done() fails the test if either never came up.
        plat::seam::Script s;
        s.Folder(out.path());
        s.Message(QStringLiteral("导出完毕！"));
        // The argument 1 writes to a chosen folder, while 0, used in the next test, goes by way of
        // the print copy.
        frm.ExportStockTableWorkbook(1);
        EXPECT_TRUE(s.Done());
    }
    QString err;
    const QJsonObject book =
        lgtest::ReadWithOpenpyxl(out.path() + QStringLiteral("/商贸账套_2024年2月_库存、进销存表.xlsx"), &err);
    ASSERT_FALSE(book.isEmpty()) << err.toStdString();
    const QJsonObject sheet = book["sheets"].toArray()[0].toObject();
    const QJsonObject cells = sheet["cells"].toObject();
    auto at = [&](const char* name) { return cells[name].toObject(); };
    EXPECT_EQ(at("E1")["value"].toString(), QStringLiteral("库存表、进销存表"));
    EXPECT_EQ(at("B3")["value"].toString(), QStringLiteral("单位名称：某某商贸有限公司"));
    EXPECT_EQ(at("B4")["value"].toString(), QStringLiteral("实物名称"));
    EXPECT_EQ(at("D4")["value"].toString(), QStringLiteral("年初库存"));
    // Without the sales and margin columns the closing stock follows the goods issued.
    EXPECT_EQ(at("M4")["value"].toString(), QStringLiteral("月末库存"));
    // Headings fill sheet rows 4 and 5 and the items start at 6, so row 7 is 甲. Name and unit take
    // B and C, then four blocks of three leave the closing stock in M to O and the check in P.
    EXPECT_EQ(at("O7")["value"].toDouble(), 810);
    EXPECT_EQ(at("O7")["format"].toString(), "#,##0.00");
    EXPECT_EQ(at("P5")["value"].toString(), QStringLiteral("是否平衡"));
    EXPECT_EQ(at("P7")["value"].toString(), QStringLiteral("√"));
    EXPECT_EQ(at("B9")["value"].toString(), QStringLiteral("合计"));
    // Nothing after the check: not the hidden id, code and kind columns.
    for (const char* c : {"Q5", "Q6", "R6", "V5", "W6", "X6"}) EXPECT_TRUE(at(c)["value"].isNull()) << c;
    QStringList merges;
    for (const QJsonValue& m : sheet["merges"].toArray()) merges << m.toString();
    // Name and unit span both heading rows, and each shown block spans its three columns. The
    // hidden sales and margin blocks must leave no merge behind.
    EXPECT_EQ(merges, (QStringList{"B4:B5", "C4:C5", "D4:F4", "G4:I4", "J4:L4", "M4:O4"}));
    EXPECT_EQ(sheet["orientation"].toString(), "landscape");
}

// The steps go from no table, to a table with no printer, to a table with both printer and
// program, so each call meets one condition more than the last.
TEST(ScJxc, PreviewShowsTheSheetInTheSpreadsheetProgram) {
    GoodsBooks set;
    TfrmScJxc frm;
    frm.cmbZT->setCurrentIndex(0);
    frm.cmbZTSelect();
    {
        plat::seam::Script s;
        s.Message(QStringLiteral("没有内容！"));
        frm.ExportStockTableWorkbook(0);
        EXPECT_TRUE(s.Done());
    }
    // Only 1405 is ticked, so 丙 is not listed and 甲 takes the first item row, B6 in the copy.
    frm.chkLstKm_sp->item(0)->setCheckState(Qt::Checked);
    frm.btnYesClick();
    {
        // Without a printer or a spreadsheet program the print copy is written all the same and
        // its folder offered.
        plat::seam::Script s;
        s.Question(QStringLiteral("需要安装打印机才能预览及打印！"), false);
        frm.ExportStockTableWorkbook(0);
        EXPECT_TRUE(s.Done());
    }
    QTemporaryDir jobs;
    lgtest::FakePrinter printer(jobs.path() + '/');
    // Both replacements last until the end of the test. Only "et" is found, and starting it merely
    // records the program and its arguments, so nothing is launched.
    plat::shell::ScopedFindProgram programs(
        [](const QString& n) { return n == QStringLiteral("et") ? QStringLiteral("/usr/bin/et") : QString(); });
    QStringList started;
    plat::shell::ScopedStartDetached start([&](const QString& p, const QStringList& a) {
        started << p << a;
        return true;
    });
    frm.ExportStockTableWorkbook(0);
    const QString copy = ReportDir + QStringLiteral("商贸账套_2024年2月_库存、进销存表_打印.xlsx");
    // The list must match exactly: one start, with the print copy as its only argument.
    EXPECT_EQ(started, QStringList({"/usr/bin/et", copy}));
    QString err;
    const QJsonObject book = lgtest::ReadWithOpenpyxl(copy, &err);
    ASSERT_FALSE(book.isEmpty()) << err.toStdString();
    const QJsonObject cells = book["sheets"].toArray()[0].toObject()["cells"].toObject();
    EXPECT_EQ(cells["B6"].toObject()["value"].toString(), QStringLiteral("甲商品"));
    EXPECT_EQ(printer.Jobs(), 0);  // the spreadsheet program prints
}

}  // namespace
