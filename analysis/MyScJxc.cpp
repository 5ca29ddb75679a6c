/*
 * Builds the stock table and, when sales accounts are ticked, the purchases, issues, sales and
 * margin table of one month for an account set. Choosing a set fills the two account lists and the
 * goods query; confirming checks the input, loads the month and the one before it, lets
 * FillStockTable work out the rows in memory and copies them into the grid. The columns form six
 * blocks of quantity, unit price and amount in columns 3 to 20, followed by the balance check and
 * hidden columns for id, account code and row kind. These column positions are shared by the
 * calculation, the header, the drawing and the export, so they have to change together.
 */
#include "analysis/MyScJxc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/MyCheckInput.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "ledgers/MyOutputWindow.h"
#include "ledgers/MyScJdFrame.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "platform/sheet/Workbook.h"
#include "platform/shell/Outside.h"

namespace lg {

// With empty set, the condition 0 = 1 gives an open dataset without records, so the caller can
// still pass it on to FillStockTable. The order by item name also fixes the order of items inside
// each class there.
bool LoadStockTableData(Query& q, const QString& dbFile, int year, int month, bool empty) {
    const QString sql = QStringLiteral(
                            "select b.*, f.mc as fzkmmc, f.dwmc as dwmc from JDY_YM_Kmfz5 b, fzkmGL f"
                            " where b.kjsx = 4 and (b.kjlb = 0 or b.kjlb = 3) and b.fzdm1 = f.id") +
                        (empty ? QStringLiteral(" and 0 = 1") : QString()) + QStringLiteral(" order by f.mc");
    if (empty) return OpenQuery(q, dbFile, sql, "0", "0", "0", "0");
    return OpenQuery(q, dbFile, sql, "0", "z", QString::number(year), QString::number(month));
}

namespace {

// Blank or non-numeric cells count as 0, and so does a column beyond the end of the row. The later
// passes rely on this because Written leaves zeros blank.
double Cell(const QStringList& row, int col) {
    double v = 0;
    return TryStrToFloat(row.value(col).trimmed(), v) ? v : 0;
}
// The test for zero comes after rounding, so a tiny remainder from adding doubles becomes a blank
// cell instead of a 0.
QString Written(double v, int places) {
    const double r = RoundTo(v, places);
    return r == 0 ? QString() : FloatToStr(r);
}
// Within columns 3 to 20 the quantities stand in 3, 6, ... 18, the prices in 4, 7, ... 19 and the
// amounts in 5, 8, ... 20.
bool IsPriceCol(int c) { return c >= 3 && c <= 20 && (c - 1) % 3 == 0; }
bool IsQuantityCol(int c) { return c >= 3 && c <= 20 && c % 3 == 0; }

// One block of a row: the sums of a quantity and an amount field over the records of the item in
// the given accounts.
void SumStockBlock(plat::Dataset& d, const char* quantityField, const char* amountField, const QString& itemId,
                   const QSet<QString>& codes, QStringList& row, int col) {
    // Without accounts the three cells stay blank; this is how the sales block is left empty when
    // no sales account is ticked. The scan below moves the dataset's cursor, so this function must
    // not be called from inside a loop over the same dataset.
    if (codes.isEmpty() || !d.Active()) return;
    double q = 0, a = 0;
    for (d.First(); !d.Eof(); d.Next())
        if (d.AsString("fzdm1") == itemId && codes.contains(d.AsString("kjdm"))) {
            q += d.AsFloat(quantityField);
            a += d.AsFloat(amountField);
        }
    // Both sums are rounded before the division, so the price agrees with the quantity and amount
    // shown beside it.
    q = RoundTo(q, kQuantityPlaces), a = RoundTo(a, kAmountPlaces);
    row[col] = Written(q, kQuantityPlaces);
    // A price needs both figures: a quantity of 8 and an amount of 100 give 12.5, while a quantity
    // without an amount leaves the price blank.
    if (q != 0 && a != 0) row[col + 1] = Written(a / q, kQuantityPlaces);
    row[col + 2] = Written(a, kAmountPlaces);
}

// The id and code stored here are what the block pass of FillStockTable later uses to find the
// row's records. Kind 0 marks an item row.
QStringList ItemRow(const QString& name, const QString& unit, const QString& id, const QString& code) {
    QStringList r(kJxcCols);
    r[1] = name, r[2] = unit, r[kJxcIdCol] = id, r[kJxcCodeCol] = code, r[kJxcKindCol] = QStringLiteral("0");
    return r;
}
// Kind 1 marks a row that closes a group; its figures are filled in later from the item rows above
// it.
QStringList SubtotalRow(const QString& caption) {
    QStringList r(kJxcCols);
    r[1] = caption, r[kJxcKindCol] = QStringLiteral("1");
    return r;
}

}  // namespace

// Works in passes whose order matters: list the rows, fill the item blocks, add up subtotals and
// the total, derive the prices of those sums, then check the balance. Each pass reads cells
// written by the one before. Listing is finished before any block is summed because both move the
// cursor of cur.
QList<QStringList> FillStockTable(plat::Dataset& cur, plat::Dataset& prev, const QList<JxcGoods>& goods,
                                  const JxcChoice& c) {
    QList<QStringList> rows;
    const QSet<QString> stock(c.stockCodes.begin(), c.stockCodes.end());
    const QSet<QString> sales(c.salesCodes.begin(), c.salesCodes.end());
    // Without classes each item gets one row, in the order of goods, if the current month has a
    // record for it in a ticked account of either side. Its code stays blank because the blocks
    // then add up all ticked accounts.
    if (!c.byStock && !c.bySales) {
        for (const JxcGoods& g : goods) {
            bool listed = false;
            for (cur.First(); !cur.Eof() && !listed; cur.Next())
                listed = cur.AsLargeInt("fzdm1") == g.id &&
                         (stock.contains(cur.AsString("kjdm")) || sales.contains(cur.AsString("kjdm")));
            if (listed) rows << ItemRow(g.mc, g.dwmc, QString::number(g.id), QString());
        }
    } else {
        // If both flags were set, the stock side would win here; CheckStockTableInputs stops such
        // a run beforehand.
        const QStringList& classes = c.byStock ? c.stockCodes : c.salesCodes;
        const QStringList& names = c.byStock ? c.stockNames : c.salesNames;
        QSet<QString> listedIds;
        for (int i = 0; i < classes.size(); ++i) {
            // An item held by two classes gets a row in each, told apart by the class code stored
            // in the row. A class without records still gets its subtotal row.
            for (cur.First(); !cur.Eof(); cur.Next()) {
                if (cur.AsString("kjdm") != classes[i]) continue;
                rows << ItemRow(cur.AsString("fzkmmc"), cur.AsString("dwmc"), cur.AsString("fzdm1"), classes[i]);
                listedIds.insert(cur.AsString("fzdm1"));
            }
            rows << SubtotalRow(QStringLiteral("小计：") + classes[i] + ' ' + names.value(i));
        }
        // The items of every ticked account of the other side that no class holds.
        const QSet<QString>& other = c.byStock ? sales : stock;
        bool added = false;
        // Adding the id to listedIds at once keeps an item found in several accounts of the other
        // side to a single row. The blank code matches no ticked class, so such a row is filled on
        // the other side.
        for (cur.First(); !cur.Eof(); cur.Next()) {
            if (!other.contains(cur.AsString("kjdm")) || listedIds.contains(cur.AsString("fzdm1"))) continue;
            rows << ItemRow(cur.AsString("fzkmmc"), cur.AsString("dwmc"), cur.AsString("fzdm1"), QString());
            listedIds.insert(cur.AsString("fzdm1"));
            added = true;
        }
        if (added) rows << SubtotalRow(QStringLiteral("小计：（未在上述分类内的实物）"));
    }

    // The blocks of every item row.
    for (QStringList& r : rows) {
        if (r[kJxcKindCol] != QStringLiteral("0")) continue;
        const QString id = r[kJxcIdCol];
        // On the side used for classing, a row sums just its own account; the other side takes all
        // ticked accounts. Without classes, own is not used.
        const QSet<QString> own{r[kJxcCodeCol]};
        const QSet<QString>& stockSide = c.byStock ? own : stock;
        const QSet<QString>& salesSide = c.bySales ? own : sales;
        // The opening figures depend on the kind of table: the start of the year for a yearly one,
        // otherwise the closing balance of the previous month. In the set's first month there is
        // no previous month to read, so the current records' own opening fields are taken.
        if (c.yearly) SumStockBlock(cur, "ncSL", "ncJE", id, stockSide, r, 3);
        else if (c.startMonth) SumStockBlock(cur, "SL", "JE", id, stockSide, r, 3);
        else SumStockBlock(prev, "slYE", "jeYE", id, stockSide, r, 3);
        // For the stock accounts, debits are goods received (columns 6 to 8) and credits are goods
        // issued (9 to 11); for the sales accounts, credits are the sales (12 to 14).
        SumStockBlock(cur, c.yearly ? "jfslLJ" : "jfslYJ", c.yearly ? "jfjeLJ" : "jfjeYJ", id, stockSide, r, 6);
        SumStockBlock(cur, c.yearly ? "dfslLJ" : "dfslYJ", c.yearly ? "dfjeLJ" : "dfjeYJ", id, stockSide, r, 9);
        SumStockBlock(cur, "slYE", "jeYE", id, stockSide, r, 18);
        SumStockBlock(cur, c.yearly ? "dfslLJ" : "dfslYJ", c.yearly ? "dfjeLJ" : "dfjeYJ", id, salesSide, r, 12);
        // The gross margin: the quantity sold at the sales price less the price of goods issued.
        const double sold = Cell(r, 12), margin = Cell(r, 13) - Cell(r, 10);
        // With 10 sold at 15 and an issue price of 12, the margin is 3 a unit and 30 in all.
        // Prices are read back from the cells, so a blank issue price counts as 0. This has to
        // follow the filling of blocks 9 and 12.
        if (sold != 0) {
            r[15] = Written(sold, kQuantityPlaces);
            r[16] = Written(margin, kQuantityPlaces);
            r[17] = Written(sold * margin, kAmountPlaces);
        }
    }

    // Subtotals of the item rows above each subtotal row, and the total of every item row.
    QStringList total(kJxcCols);
    total[1] = QStringLiteral("合计");
    for (int col = 3; col <= 20; ++col) {
        // Unit prices cannot be added up; the pass after this one derives them from the sums.
        if (IsPriceCol(col)) continue;
        const int places = IsQuantityCol(col) ? kQuantityPlaces : kAmountPlaces;
        double part = 0, all = 0;
        for (QStringList& r : rows) {
            // A subtotal takes what has gathered since the previous one and resets it: items 2 and
            // 3, subtotal, item 4, subtotal give 5 and 4, with a total of 9. Subtotal rows never
            // enter the sums themselves, so nothing counts twice.
            if (r[kJxcKindCol] == QStringLiteral("1")) {
                r[col] = Written(part, places);
                part = 0;
                continue;
            }
            part += Cell(r, col);
            all += Cell(r, col);
        }
        total[col] = Written(all, places);
    }
    // The total row has a blank kind. Appending it after the adding keeps it out of the sums, yet
    // lets the next two passes give it prices and a balance mark.
    rows << total;
    for (QStringList& r : rows) {
        if (r[kJxcKindCol] == QStringLiteral("0")) continue;
        // The average price of a sum is its amount divided by its quantity, for all six blocks
        // including the margin. A quantity of 0, or a price that rounds to 0, leaves the cell
        // blank.
        for (int col = 3; col <= 18; col += 3) {
            const double q = Cell(r, col);
            const double price = q != 0 ? RoundTo(Cell(r, col + 2) / q, kQuantityPlaces) : 0;
            r[col + 1] = q != 0 && price != 0 ? FloatToStr(price) : QString();
        }
    }
    // The balance check: opening + purchases − issued against the closing amount, within 0.1.
    for (QStringList& r : rows) {
        // Uses the amounts of opening, purchases, issues and closing: 1000 + 500 - 300 = 1200
        // matches a closing 1200, while 1250 gets a cross. The extra 1e-9 lets a difference of
        // exactly 0.1 pass despite binary rounding. Subtotals and the total are checked as well.
        const double expected = Cell(r, 5) + Cell(r, 8) - Cell(r, 11);
        r[kJxcCheckCol] = std::abs(RoundTo(expected - Cell(r, 20), kAmountPlaces)) <= 0.1 + 1e-9 ? QStringLiteral("√")
                                                                                                 : QStringLiteral("×");
    }
    return rows;
}

// The first two failures end the check at once. The later findings can occur together and are
// gathered into one message, with flags telling the caller which class boxes to untick.
JxcCheck CheckStockTableInputs(int year, int month, int beginYear, int beginMonth, int stockTicked, int salesTicked,
                               bool byStock, bool bySales) {
    JxcCheck c;
    // A result of -1 means that the second month lies before the first, here the chosen month
    // before the set's start.
    if (CompareYM(beginYear, beginMonth, year, month, false) == -1)
        return {QStringLiteral("时间不要早于启用年月！"), false, false, false};
    if (stockTicked == 0) return {QStringLiteral("记录商品库存的科目 必须勾选！"), false, false, false};
    QStringList notes;
    // Clearing the local flag along with the request to untick matters for the last test: one
    // stock account and three sales accounts with both boxes ticked drop the stock classing and
    // are not rejected for having two.
    if (stockTicked == 1 && byStock) {
        c.untickStock = true, byStock = false;
        notes << QStringLiteral("库存科目只勾选一个时，其对应的分类选项不能勾选！\r（只有一个当然就不必分类了！）");
    }
    if (salesTicked <= 1 && bySales) {
        c.untickSales = true, bySales = false;
        notes << QStringLiteral(
            "收入科目没有勾选或只勾选一个时，\r其对应的分类选项不能勾选！\r（只有一个当然就不必分类了！）");
    }
    if (byStock && bySales) {
        c.run = false;
        notes << QStringLiteral(
            "分类，只能选一种：\r\r　　　要么以记录库存的科目明细分类，\r　　　要么以记录收入的科目明细分类。");
    }
    // The caller splits the message at each \n and shows the parts one by one. Breaks inside a
    // note are therefore \r; a \n there would tear the note into two messages.
    c.message = notes.join(QStringLiteral("\n"));
    return c;
}

// Returns true if every step succeeded. A failed step does not stop the ones after it.
bool LayoutStockTableWorkbook(plat::sheet::Sheet& sh, const JxcSheetInput& in) {
    const plat::StringGrid* g = in.grid;
    // The grid's columns 1 to the balance check that the operator sees, side by side from column
    // B; the hidden id, code and kind columns never go out. Grid row r goes to sheet row r + 3.
    QList<int> cols;
    // Hidden columns have width -1, so the sales and margin blocks are left out when the operator
    // has switched them off.
    for (int c = 1; c <= kJxcCheckCol; ++c)
        if (g->ColWidths(c) > 0) cols << c;
    ScTableSheet frame;
    // The columns start at sheet column 2, so n of them end at n + 1. The last grid row is
    // RowCount - 1 and goes 3 lower: 10 grid rows end at sheet row 12.
    frame.lastCol = int(cols.size()) + 1;
    frame.lastRow = g->RowCount() + 2;
    frame.firstWidthCol = frame.firstNumberCol = 4;
    frame.title = QStringLiteral("库存表、进销存表");
    frame.left = QStringLiteral("单位名称：") + in.dwmc;
    frame.right = in.year + QStringLiteral("年") + in.month + QStringLiteral("月.");
    bool ok = FrameScTableSheet(sh, frame);
    // The sheet call is the argument and so runs before ok is looked at; ok just remembers whether
    // any call failed.
    auto keep = [&ok](const plat::Result& step) { ok = ok && step.ok; };
    keep(sh.SetColumnWidth(3, 3.5));
    for (int k = 0; k < cols.size(); ++k) {
        const int c = cols[k], sc = k + 2;
        // Starts at grid row 2, the second header row; the block titles in row 1 need merging and
        // are written separately below.
        for (int row = 2; row < g->RowCount(); ++row) {
            const QString t = g->Cells(c, row).trimmed();
            double v = 0;
            if (t.isEmpty()) continue;
            // Just the figures of the body become numbers. An item name or unit that looks like a
            // number stays text.
            if (row >= kJxcFirstRow && c >= 3 && c <= 20 && TryStrToFloat(t, v)) keep(sh.SetNumber(row + 3, sc, v));
            else keep(sh.SetText(row + 3, sc, t));
        }
        // A block's title over its shown columns.
        if (c >= 3 && c <= 20 && c % 3 == 0) {
            // Counts how many of the block's three columns stand side by side in the output, so
            // that the merge does not run into the next block. The title itself is stored in the
            // block's middle column.
            int width = 0;
            while (width < 3 && k + width < cols.size() && cols[k + width] == c + width) ++width;
            keep(sh.SetText(4, sc, g->Cells(c + 1, 1).trimmed()));
            if (width > 1) keep(sh.Merge({4, sc, 4, sc + width - 1}));
        }
    }
    // The grid splits these two captions over two header rows, and the loop above has put the
    // second halves into sheet row 5. The full caption goes into row 4 and row 5 is emptied before
    // the two are merged, so this has to follow the loop.
    keep(sh.SetText(4, 2, QStringLiteral("实物名称")));
    keep(sh.SetText(4, 3, QStringLiteral("计量单位")));
    keep(sh.ClearValue(5, 2));
    keep(sh.ClearValue(5, 3));
    keep(sh.Merge({4, 2, 5, 2}));
    keep(sh.Merge({4, 3, 5, 3}));
    // The unit column was set to a width of 3.5, too narrow for its caption on one line.
    keep(sh.ModifyStyle({4, 3, 5, 3}, [](plat::sheet::Style& s) { s.wrap = true; }));
    return ok;
}

// ---- The window -----------------------------------------------------------------------------

namespace {

// The entries follow the block order of the columns, so entry b heads columns 3 + 3b to 5 + 3b.
// Both arrays need six entries for the loop in BuildStockTableHeader.
const char* const kBlocksYearly[] = {"年初库存",     "本年累计进货", "本年累计出库、结转",
                                     "本年累计销售", "本年毛利",     "月末库存"};
const char* const kBlocksMonthly[] = {"月初库存", "本月进货", "本月出库、结转", "本月销售", "本月毛利", "月末库存"};

QListWidget* CheckList(QWidget* parent, const char* name) {
    auto* l = plat::Named(new QListWidget(parent), name);
    l->setMinimumWidth(260);
    return l;
}

// Cuts each line by position: 20 characters of code, then the name. cmbZTSelect pads the code to
// the same width, so the two have to agree. Codes and names are appended in pairs and share their
// indexes.
void TickedLines(const QListWidget* l, QStringList& codes, QStringList& names) {
    for (int i = 0; i < l->count(); ++i) {
        const QListWidgetItem* it = l->item(i);
        if (it->checkState() != Qt::Checked) continue;
        codes << it->text().left(20).trimmed();
        names << it->text().mid(20, 50).trimmed();
    }
}

}  // namespace

TfrmScJxc::TfrmScJxc(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmScJxc");
    SetCaption(QStringLiteral("库存表、进销存表"));
    setToolTip(kOutputWindowHint);
    KeyPreview = true;

    lblTitle = plat::TitleLabel(this, "lblTitle", QStringLiteral("库存表、进销存表"), 8);
    const ConditionTabs tabs = MakeConditionTabs(this);
    PageControl1 = tabs.pages, TabSheet1 = tabs.conditions, TabSheet2 = tabs.result;

    const SetAndMonth setAndMonth = MakeSetAndMonth(TabSheet1);
    cmbZT = setAndMonth.cmbZT, lblBegin_JzYM = setAndMonth.periods;
    const PeriodEdit y = setAndMonth.year, m = setAndMonth.month;
    edtY = y.edit, UpDownY = y.upDown, edtM = m.edit, UpDownM = m.upDown;
    chkLstKm_sp = CheckList(TabSheet1, "chkLstKm_sp");
    chkFL_sp =
        plat::NamedCheck(TabSheet1, "chkFL_sp", QStringLiteral("勾选本处，且左侧勾选多个时，将自动按左侧名称分类小计"));
    lblKm_sp_sm =
        plat::Named(new QLabel(QStringLiteral("←△如果资产类科目中均未设置[实物加数量]属性，则左侧为空！"), TabSheet1),
                    "lblKm_sp_sm");
    chkLstKm_sr = CheckList(TabSheet1, "chkLstKm_sr");
    chkFL_sr = plat::NamedCheck(TabSheet1, "chkFL_sr", chkFL_sp->text());
    memKm_sr = plat::ReadOnlyMemo(TabSheet1, "memKm_sr");
    memKm_sr->setPlainText(
        QStringLiteral("←△说明：\n\n　１、如果收入类科目中均未设置[实物加数量]属性，则左侧为空！\n\n"
                       "　２、该处可以不选择，那么出来的就只是库存表；\n"
                       "　　　而如果选择了，出来的就是进销存表。"));
    rdoGrpY_M = plat::Named(new plat::RadioGroup(QStringLiteral("报表类别："), TabSheet1), "rdoGrpY_M");
    rdoGrpY_M->SetItems({QStringLiteral("年度表"), QStringLiteral("月度表")}, 2);
    rdoGrpY_M->SetItemIndex(0);
    prgBar1 = plat::Named(new QProgressBar(TabSheet1), "prgBar1");
    btnYes = plat::NamedButton(TabSheet1, "btnYes", QStringLiteral("确定"));
    btnNO = plat::NamedButton(TabSheet1, "btnNO", QStringLiteral("退出"));
    btnHelp = plat::NamedButton(TabSheet1, "btnHelp", QStringLiteral("操作说明"));
    btnHelp->hide();

    auto* cond = new QGridLayout;
    plat::LabeledRow(cond, 0, QStringLiteral("选择账套："), cmbZT);
    cond->addWidget(lblBegin_JzYM, 0, 2);
    QHBoxLayout* period = PeriodRow(TabSheet1, {{y, QStringLiteral("年")}, {m, QStringLiteral("月")}});
    period->addStretch(1);
    auto* periodBox = new QWidget(TabSheet1);
    periodBox->setLayout(period);
    plat::LabeledRow(cond, 1, QStringLiteral("所属年月："), periodBox);
    cond->addWidget(new QLabel(QStringLiteral("记录商品库存的科目："), TabSheet1), 2, 0);
    cond->addWidget(chkLstKm_sp, 2, 1);
    auto* spNotes = new QVBoxLayout;
    spNotes->addWidget(chkFL_sp);
    spNotes->addWidget(lblKm_sp_sm);
    spNotes->addStretch(1);
    cond->addLayout(spNotes, 2, 2);
    cond->addWidget(new QLabel(QStringLiteral("记录商品销售收入的科目："), TabSheet1), 3, 0);
    cond->addWidget(chkLstKm_sr, 3, 1);
    auto* srNotes = new QVBoxLayout;
    srNotes->addWidget(chkFL_sr);
    srNotes->addWidget(memKm_sr);
    cond->addLayout(srNotes, 3, 2);
    cond->addWidget(rdoGrpY_M, 4, 0, 1, 3);
    auto* condAll = new QVBoxLayout(TabSheet1);
    condAll->addLayout(cond, 1);
    condAll->addWidget(prgBar1);
    condAll->addLayout(plat::ButtonRow({btnHelp, btnYes, btnNO}));

    chkLockSP = plat::NamedCheck(TabSheet2, "chkLockSP", QStringLiteral("锁定左侧列不滚动"));
    chkLockSP->setStyleSheet(QStringLiteral("color: grey"));
    chkSale = plat::NamedCheck(TabSheet2, "chkSale", QStringLiteral("显示销售及毛利列"));
    chkSale->setChecked(true);
    chkDspSumOnly = plat::NamedCheck(TabSheet2, "chkDspSumOnly", QStringLiteral("只显示小计、合计行"));
    rdoGrpDot = plat::Named(new plat::RadioGroup(QStringLiteral("数量、单价的小数位数："), TabSheet2), "rdoGrpDot");
    // The index of each choice equals its number of decimals, which lets DrawCell pass the index
    // straight on as the number of places.
    rdoGrpDot->SetItems({"0", "1", "2", "3", "4"}, 5);
    rdoGrpDot->SetItemIndex(4);
    StringGrid1 = plat::Named(new plat::StringGrid(TabSheet2), "StringGrid1");
    btnPrint = plat::NamedButton(TabSheet2, "btnPrint", QStringLiteral("预览及打印"));
    btnToXls = plat::NamedButton(TabSheet2, "btnToXls", QStringLiteral("导出到 Excel"));
    auto* options = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{chkLockSP, chkSale, chkDspSumOnly, rdoGrpDot})
        options->addWidget(w);
    options->addStretch(1);
    auto* result = new QVBoxLayout(TabSheet2);
    result->addLayout(options);
    result->addWidget(StringGrid1, 1);
    result->addLayout(plat::ButtonRow({btnPrint, btnToXls}));

    auto* all = new QVBoxLayout(this);
    all->addWidget(lblTitle, 0, Qt::AlignHCenter);
    all->addWidget(PageControl1, 1);
    resize(1100, 680);

    // The class boxes appear once a chosen set offers more than one account on their side.
    chkFL_sp->hide();
    chkFL_sr->hide();
    PageControl1->setCurrentWidget(TabSheet1);
    // The column count has to be set before BuildStockTableHeader writes its cells further down.
    StringGrid1->SetColCount(kJxcCols);
    StringGrid1->SetFixedRows(kJxcFirstRow);
    StringGrid1->SetEditable(false);
    StringGrid1->SetDefaultRowHeight(30);
    StringGrid1->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& rect) { DrawCell(p, col, row, rect); };
    SendRightClickedCells(StringGrid1);

    connect(cmbZT, &QComboBox::activated, this, [this] { cmbZTSelect(); });
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNO, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    connect(chkSale, &QCheckBox::clicked, this, [this] { ShowSaleColumns(); });
    connect(chkDspSumOnly, &QCheckBox::clicked, this, [this] { chkDspSumOnlyClick(); });
    connect(chkLockSP, &QCheckBox::clicked, this, [this] { chkLockSPClick(); });
    // The number of decimals affects drawing alone, so a repaint is enough; the stored cells keep
    // their full places.
    connect(rdoGrpDot, &plat::RadioGroup::Clicked, this, [this] { StringGrid1->viewport()->update(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { ExportStockTableWorkbook(0); });
    connect(btnToXls, &QPushButton::clicked, this, [this] { ExportStockTableWorkbook(1); });
    CheckWhenLeft(this, edtY, [this] { return CheckYearText(edtY->text()); });
    CheckWhenLeft(this, edtM, [this] { return CheckFloatRange(QStringLiteral("月"), edtM->text().trimmed(), 1, 12); });

    BuildStockTableHeader();
    ShowSaleColumns();
    ClearStockTable();
    m_dbName.clear();
    FillZtComboBox(dsZtScJxc, cmbZT, true);
}

// Closes the queries even if the window is destroyed without having been closed. The global
// pointer is cleared just when it refers to this window, so that another instance stays reachable.
TfrmScJxc::~TfrmScJxc() {
    FormClose();
    if (frmScJxc == this) frmScJxc = nullptr;
}

void TfrmScJxc::FormClose() {
    CloseQuery(dsZtScJxc);
    CloseQuery(m_goods);
    CloseQuery(m_current);
    CloseQuery(m_previous);
}

bool TfrmScJxc::PreviewKey(QKeyEvent* event) { return OutputWindowKey(this, event, {edtY, edtM}); }

void TfrmScJxc::cmbZTSelect() {
    // The old set's state is dropped first. If the new one is not found, m_dbName stays empty and
    // btnYesClick refuses to run.
    m_dbName.clear();
    chkLstKm_sp->clear();
    chkLstKm_sr->clear();
    CloseQuery(m_goods);
    const ScJdZt z = FindScJdZt(dsZtScJxc.get(), cmbZT->currentText());
    m_dbName = z.dbName;
    m_ztName = z.name;
    m_dwmc = z.dwmc;
    m_beginY = z.beginYear.toInt();
    m_beginM = z.beginMonth.toInt();
    edtY->setText(z.jzYear);
    edtM->setText(z.jzMonth);
    lblBegin_JzYM->setText('[' + ScPeriodsText(z) + ']');
    if (m_dbName.isEmpty()) return;
    Query accounts;
    if (OpenQuery(accounts, m_dbName, QStringLiteral("select * from kjkmGL where (mj<>0) order by dm"))) {
        for (accounts->First(); !accounts->Eof(); accounts->Next()) {
            // The same account property, 4, and the same kinds, 0 for stock and 3 for sales, are
            // the conditions of LoadStockTableData. An account listed here under other conditions
            // would find no records there.
            if (accounts->AsInteger("sx") != 4) continue;
            const int lb = accounts->AsInteger("lb");
            QListWidget* list = lb == 0 ? chkLstKm_sp : lb == 3 ? chkLstKm_sr : nullptr;
            if (!list) continue;
            // The padding to 20 characters is what TickedLines relies on to separate the code from
            // the name.
            auto* it = new QListWidgetItem(accounts->AsString("dm").leftJustified(20) + accounts->AsString("mc"), list);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
    }
    // These goods supply the rows when no class is chosen, so their order by name is the order of
    // that table.
    OpenQuery(m_goods, m_dbName,
              QStringLiteral("select id,bh,mc,dwmc from fzkmGL where ((bh=3) or (bh=4)) order by mc"));
    chkFL_sp->setChecked(false);
    chkFL_sr->setChecked(false);
    // Classing makes sense from two accounts on, so with fewer the box is hidden, having been
    // unticked just before.
    chkFL_sp->setVisible(chkLstKm_sp->count() > 1);
    chkFL_sr->setVisible(chkLstKm_sr->count() > 1);
}

void TfrmScJxc::ClearStockTable() {
    StringGrid1->SetRowCount(4);
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        for (int c = 1; c < kJxcCols; ++c)
            if (r >= kJxcFirstRow) StringGrid1->SetCells(c, r, QString());
    // Rows are hidden by their number. Without this, rows hidden for an earlier table would stay
    // hidden when the next one fills them.
    for (int r = 0; r < StringGrid1->RowCount(); ++r) StringGrid1->setRowHidden(r, false);
}

void TfrmScJxc::BuildStockTableHeader() {
    plat::StringGrid* g = StringGrid1;
    for (int c = 1; c < kJxcCols; ++c) g->SetCells(c, 0, QString::number(c));
    for (int c = 1; c < kJxcCols; ++c) g->SetCells(c, 1, QString()), g->SetCells(c, 2, QString());
    g->SetCells(1, 1, QStringLiteral("实物")), g->SetCells(1, 2, QStringLiteral("名称"));
    g->SetCells(2, 1, QStringLiteral("计量")), g->SetCells(2, 2, QStringLiteral("单位"));
    // Any choice but the second counts as yearly, the same test as in btnYesClick, so headings and
    // figures agree.
    const bool yearly = rdoGrpY_M->ItemIndex() != 1;
    for (int b = 0; b < 6; ++b) {
        const int c = 3 + 3 * b;
        // The title sits in the middle column of its block, where DrawCell and
        // LayoutStockTableWorkbook look for it.
        g->SetCells(c + 1, 1, QString::fromUtf8(yearly ? kBlocksYearly[b] : kBlocksMonthly[b]));
        g->SetCells(c, 2, QStringLiteral("数量"));
        g->SetCells(c + 1, 2, QStringLiteral("单价"));
        g->SetCells(c + 2, 2, QStringLiteral("金额"));
    }
    g->SetCells(kJxcCheckCol, 2, QStringLiteral("是否平衡"));
    g->SetCells(kJxcIdCol, 2, QStringLiteral("辅助 id "));
    g->SetCells(kJxcCodeCol, 2, QStringLiteral("会计代码"));
    g->SetCells(kJxcKindCol, 2, QStringLiteral("类型标记"));
    g->SetColWidths(0, 35);
    g->SetColWidths(1, 200);
    g->SetColWidths(2, 35);
    // This also brings back the sales and margin columns, so ShowSaleColumns has to be called
    // after the header is built.
    for (int c = 3; c <= 20; ++c) g->SetColWidths(c, 120);
    g->SetColWidths(kJxcCheckCol, 80);
    for (int c = kJxcIdCol; c < kJxcCols; ++c) g->SetColWidths(c, -1);
}

void TfrmScJxc::ShowSaleColumns() {
    // Covers the two blocks for sales and margin. The figures stay in the cells and reappear when
    // the box is ticked again.
    for (int c = 12; c <= 17; ++c) StringGrid1->SetColWidths(c, chkSale->isChecked() ? 120 : -1);
}

// Three fixed columns keep the row number, item name and unit in view; one keeps just the row
// number.
void TfrmScJxc::chkLockSPClick() { StringGrid1->SetFixedCols(chkLockSP->isChecked() ? 3 : 1); }

void TfrmScJxc::btnYesClick() {
    if (m_dbName.isEmpty() || cmbZT->currentIndex() < 0) {
        plat::ShowMessage(QStringLiteral("请先选择一个账套！"));
        return;
    }
    prgBar1->setRange(0, 10);
    prgBar1->setValue(0);
    const int y = edtY->text().trimmed().toInt(), mo = edtM->text().trimmed().toInt();
    JxcChoice c;
    TickedLines(chkLstKm_sp, c.stockCodes, c.stockNames);
    TickedLines(chkLstKm_sr, c.salesCodes, c.salesNames);
    const JxcCheck check =
        CheckStockTableInputs(y, mo, m_beginY, m_beginM, int(c.stockCodes.size()), int(c.salesCodes.size()),
                              chkFL_sp->isChecked(), chkFL_sr->isChecked());
    // The boxes are corrected before they are read again below, so the calculation gets the choice
    // as the check left it.
    if (check.untickStock) chkFL_sp->setChecked(false);
    if (check.untickSales) chkFL_sr->setChecked(false);
    if (!check.message.isEmpty())
        for (const QString& m : check.message.split('\n')) plat::ShowMessage(m);
    if (!check.run) return;
    c.byStock = chkFL_sp->isChecked();
    c.bySales = chkFL_sr->isChecked();
    c.yearly = rdoGrpY_M->ItemIndex() != 1;
    c.startMonth = y == m_beginY && mo == m_beginM;

    // The old table is cleared before loading, so a failed query leaves an empty grid and not
    // figures of another month.
    ClearStockTable();
    BuildStockTableHeader();
    ShowSaleColumns();
    // Setting the box from code does not send the clicked signal, so chkDspSumOnlyClick does not
    // run; ClearStockTable has already shown the rows again.
    chkDspSumOnly->setChecked(false);
    if (!LoadStockTableData(m_current, m_dbName, y, mo, false)) return;
    prgBar1->setValue(1);
    // January steps back to December of the year before: 2024/1 gives 2023/12.
    const int py = mo == 1 ? y - 1 : y, pm = mo == 1 ? 12 : mo - 1;
    // If the previous month lies before the set's start, an empty dataset is opened in its place,
    // so that FillStockTable still gets a valid one.
    const bool beforeStart = CompareYM(m_beginY, m_beginM, py, pm, false) == -1;
    if (!LoadStockTableData(m_previous, m_dbName, py, pm, beforeStart)) return;
    prgBar1->setValue(2);
    QList<JxcGoods> goods;
    if (m_goods)
        for (m_goods->First(); !m_goods->Eof(); m_goods->Next())
            goods << JxcGoods{m_goods->AsLargeInt("id"), m_goods->AsString("mc"), m_goods->AsString("dwmc")};
    const QList<QStringList> rows = FillStockTable(*m_current, *m_previous, goods, c);
    StringGrid1->SetRowCount(kJxcFirstRow + int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int col = 1; col < kJxcCols; ++col) StringGrid1->SetCells(col, kJxcFirstRow + r, rows[r][col]);
    for (int r = 1; r < StringGrid1->RowCount(); ++r) StringGrid1->SetCells(0, r, QString::number(r));
    prgBar1->setValue(10);
    PageControl1->setCurrentWidget(TabSheet2);
}

// Shows all rows first, then hides the item rows by their kind, so it works from any earlier
// state. Subtotals have kind 1 and stay; the last row, the total, is not visited. Rows are hidden
// and not removed, so their numbers do not shift.
void TfrmScJxc::chkDspSumOnlyClick() {
    plat::StringGrid* g = StringGrid1;
    if (g->RowCount() <= 5) return;
    for (int r = 0; r < g->RowCount(); ++r) g->setRowHidden(r, false);
    if (!chkDspSumOnly->isChecked()) return;
    for (int r = kJxcFirstRow; r < g->RowCount() - 1; ++r)
        if (g->Cells(kJxcKindCol, r) == QStringLiteral("0")) g->setRowHidden(r, true);
}

void TfrmScJxc::ExportStockTableWorkbook(int mode) {
    if (m_ztName.isEmpty() || StringGrid1->RowCount() <= 4) {
        plat::ShowMessage(QStringLiteral("没有内容！"));
        return;
    }
    const JxcSheetInput in{StringGrid1, m_dwmc, edtY->text().trimmed(), edtM->text().trimmed()};
    const QString name =
        m_ztName + '_' + in.year + QStringLiteral("年") + in.month + QStringLiteral("月_库存、进销存表");
    // The input is captured by value, so the builder keeps its own texts; the grid inside it is
    // still a pointer and must be alive when the sheet is built.
    const ScSheetBuilder build = [in](plat::sheet::Sheet& sh) { return LayoutStockTableWorkbook(sh, in); };
    if (mode == 0) PrintScSheet(m_app, name + QStringLiteral("_打印"), build);
    else ExportScSheet(m_app, name + QStringLiteral(".xls"), build);
}

void TfrmScJxc::DrawCell(QPainter& p, int col, int row, const QRect& rect) {
    plat::StringGrid* g = StringGrid1;
    QString text = g->Cells(col, row).trimmed();
    if (row >= kJxcFirstRow && col >= 3 && col <= 20 && !text.isEmpty()) {
        double v = 0;
        // Amount columns, 5, 8, ... 20, are drawn with two decimals, quantities and prices with
        // the chosen number. Just the drawn text changes, so the export still takes the stored
        // value.
        if (TryStrToFloat(text, v))
            text = (col - 2) % 3 == 0 ? FormatN(v, 12, 2).trimmed() : FormatN(v, 12, rdoGrpDot->ItemIndex()).trimmed();
    }
    // A block's title spans its three columns.
    if (row == 1 && col >= 3 && col <= 20) {
        // Finds the first column of the block: 12, 13 and 14 all give 12, and the title is then
        // read from column 13.
        const int b = col - col % 3;
        DrawAcrossColumns(p, g, row, b, b + 2, rect, g->Cells(b + 1, 1).trimmed(), g->palette().button().color());
        return;
    }
    // The selected cell is left to DrawOutputCell below, so the subtotal colour does not cover its
    // selection.
    if (row >= 4 && col == 1 && text.contains(QStringLiteral("小计：")) && !(row == g->Row() && col == g->Col())) {
        p.fillRect(rect, QColor(224, 255, 255));
        p.setPen(Qt::black);
        p.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
        return;
    }
    DrawOutputCell(p, g, col, row, rect, text, Qt::AlignHCenter);
}

}  // namespace lg
