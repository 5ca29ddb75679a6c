/*
 * Lists the fixed assets of one account set for a year and month in a grid, and exports that grid.
 * A click on a set stores its database name in m_dbName, opens the layout's query into
 * m_inventory, turns the dataset into rows of strings and writes them to the grid; drawing and
 * export then read the grid alone. The layout number picks query, field names, titles and widths,
 * so the open query and the built header must both match rdoGrpLX when rows are filled. Loading
 * and exporting stop on an empty m_dbName.
 */
#include "ledgers/MyScGdzc_pcb.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyToXls.h"
#include "ledgers/MyFixedAssets.h"
#include "ledgers/MyLedgerFrame.h"
#include "ledgers/MyOutputWindow.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Outside.h"

namespace lg {

namespace {

// These counts must equal the lengths of the title lists and width tables below. DrawCell and
// rdoGrpLXClick also compare the grid's ColCount with them to tell which kind of layout the grid
// was built for.
enum { kDetailCols = 22, kAccountCols = 6 };

// Used for computed figures, the totals and the unit price; fields stored in the dataset are
// copied to the rows with AsString and keep their own text.
QString Amount(double v) { return FloatToStr(RoundTo(v, kAmountPlaces)); }
QString Quantity(double v) { return FloatToStr(RoundTo(v, kQuantityPlaces)); }

}  // namespace

// A title's position is its column number, and the widths, the row builder, the locked columns and
// DrawCell all address columns by that number. A column inserted in the middle has to be moved in
// all of them.
QStringList FixedAssetInventoryTitles(int layout) {
    if (layout == kGdzcByAccount) return {"行号", "科目代码", "科目名称", "总原值", "累计折旧", "净值"};
    return {"行号",
            "科目代码",
            "科目名称",
            "资产名称",
            "计量单位",
            "数量",
            "单价",
            "总原值",
            "累计折旧",
            "净值",
            "备注",
            "起止折旧年月",
            "每计量单位的每月折旧额",
            "资产编号",
            "资产类别",
            "生产厂家",
            "购买年",
            "购买月",
            "预计使用年限",
            "预计残值",
            "使用部门",
            "使用状态"};
}

// The two asset layouts share one table in which the account columns 1 and 2 are hidden; the
// combined layout only overrides those two, so column 1 gives 80 there and -1 in the plain asset
// layout. A column outside the layout also gives -1.
int FixedAssetInventoryWidth(int layout, int col) {
    static const int byAccount[kAccountCols] = {35, 100, 120, 110, 110, 110};
    static const int byAsset[kDetailCols] = {35,  -1,  -1,  170, 60,  55,  90,  110, 110, 110, 100,
                                             120, 160, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    if (layout == kGdzcByAccount) return col >= 0 && col < kAccountCols ? byAccount[col] : -1;
    if (col < 0 || col >= kDetailCols) return -1;
    if (layout == kGdzcByAccountAndAsset && col == 1) return 80;
    if (layout == kGdzcByAccountAndAsset && col == 2) return 100;
    return byAsset[col];
}

// The count starts at the row number and includes hidden columns: 4 by asset means columns 0 to 3,
// of which 1 and 2 are hidden, so the asset name stays in place. By account the result equals the
// unlocked count of 1, so the check box changes nothing there.
int FixedAssetInventoryLockedCols(int layout) {
    switch (layout) {
    case kGdzcByAccount: return 1;
    case kGdzcByAsset: return 4;
    default: return 3;
    }
}

bool LoadFixedAssetInventory(Query& q, const QString& dbFile, int layout, const QString& yearText,
                             const QString& monthText, bool withZero) {
    CloseQuery(q);
    QString sql = layout == kGdzcByAccount ? QStringLiteral("select * from gdzc_JDY_YM_52")
                                           : QStringLiteral("select * from gdzc_JDY_YM_51");
    // An asset written down completely, say cost 5000 and net value 0, is dropped by this filter.
    // The per-account query is read whole, whatever withZero says.
    if (layout != kGdzcByAccount && !withZero) sql += QStringLiteral(" where jeYE > 0 and jeYE_netV > 0");
    return OpenQuery(q, dbFile, sql, QStringLiteral("0"), QStringLiteral("z"), yearText.trimmed(), monthText.trimmed());
}

// Walks the dataset to its end and puts it back on the first row, so a caller loses its position.
// The field names differ per layout: a dataset opened for one layout must not be passed with the
// number of the other query's layout. An inactive dataset gives all zeros.
FixedAssetTotals FixedAssetInventoryTotals(plat::Dataset& q, int layout) {
    FixedAssetTotals t;
    if (!q.Active()) return t;
    for (q.First(); !q.Eof(); q.Next()) {
        if (layout == kGdzcByAccount) {
            t.cost += q.AsFloat("jeYE_yz");
            t.depreciation += q.AsFloat("jeYE_zj");
            t.net += q.AsFloat("jeYE_jz");
        } else {
            t.quantity += q.AsFloat("slYE");
            t.cost += q.AsFloat("jeYE");
            t.depreciation += q.AsFloat("jeYE13");
            t.net += q.AsFloat("jeYE_netV");
        }
    }
    q.First();
    // Rounding waits until the sums are complete, so that rounding errors of single rows do not
    // add up.
    t.quantity = RoundTo(t.quantity, kQuantityPlaces);
    t.cost = RoundTo(t.cost, kAmountPlaces);
    t.depreciation = RoundTo(t.depreciation, kAmountPlaces);
    t.net = RoundTo(t.net, kAmountPlaces);
    // An average over all assets, not a sum of unit prices: cost 1000 over quantity 3 gives
    // 333.3333. With a quantity of 0, as by account, it keeps its initial 0 and nothing is
    // divided.
    if (t.quantity != 0) t.unitPrice = RoundTo(t.cost / t.quantity, kQuantityPlaces);
    return t;
}

// Builds full-width rows of text, column 0 being left empty until the end. The dataset is walked
// twice when there are totals, and is left on its first row; an inactive one gives an empty list.
QList<QStringList> FixedAssetInventoryRows(plat::Dataset& q, int layout) {
    QList<QStringList> rows;
    if (!q.Active()) return rows;
    const int cols = layout == kGdzcByAccount ? kAccountCols : kDetailCols;
    auto blank = [cols] {
        QStringList r;
        for (int c = 0; c < cols; ++c) r << QString();
        return r;
    };
    // A single row would only be repeated by its totals, so they start at two. This has to run
    // before the row loop, both to put the totals on top and because it moves the dataset's
    // cursor.
    if (q.RecordCount() >= 2) {
        const FixedAssetTotals t = FixedAssetInventoryTotals(q, layout);
        QStringList r = blank();
        if (layout == kGdzcByAccount) {
            r[2] = kGdzcTotalsText;
            r[3] = Amount(t.cost);
            r[4] = Amount(t.depreciation);
            r[5] = Amount(t.net);
        } else {
            r[3] = kGdzcTotalsText;
            r[5] = Quantity(t.quantity);
            r[6] = Quantity(t.unitPrice);
            r[7] = Amount(t.cost);
            r[8] = Amount(t.depreciation);
            r[9] = Amount(t.net);
        }
        rows << r;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList r = blank();
        r[1] = q.AsString("kjdm");
        r[2] = q.AsString("kjkmmc");
        if (layout == kGdzcByAccount) {
            r[3] = q.AsString("jeYE_yz");
            r[4] = q.AsString("jeYE_zj");
            r[5] = q.AsString("jeYE_jz");
        } else {
            // Read as a number besides the text in column 5, because the unit price is not a field
            // of its own here: cost 9000 for quantity 4 shows 2250, and a quantity of 0 shows 0
            // instead of dividing.
            const double sl = q.AsFloat("slYE");
            r[3] = SubjectItemName(q.AsString("mc"));
            r[4] = q.AsString("dwmc");
            r[5] = q.AsString("slYE");
            r[6] = Amount(sl != 0 ? q.AsFloat("jeYE") / sl : 0.0);
            r[7] = q.AsString("jeYE");
            r[8] = q.AsString("jeYE13");
            r[9] = q.AsString("jeYE_netV");
            r[10] = q.AsString("bz");
            // Start and end of the depreciation period in one cell: year 2020, month 3 to year
            // 2025, month 2 becomes 2020.3～2025.2.
            r[11] = q.AsString("f_y1") + "." + q.AsString("f_m1") + QStringLiteral("～") + q.AsString("f_y2") + "." +
                    q.AsString("f_m2");
            // The order is that of titles 12 to 21: entry i lands in column 12 + i, so f_resi_v at
            // index 7 fills column 19, which DrawCell formats as an amount.
            const char* card[] = {"f_per_per", "f_no",    "f_lb",     "f_firm",   "f_buy_y",
                                  "f_buy_m",   "f_use_y", "f_resi_v", "f_depart", "f_status"};
            for (int i = 0; i < 10; ++i) r[12 + i] = q.AsString(card[i]);
        }
        rows << r;
    }
    q.First();
    // Numbering comes last so that the totals row is counted too: with three assets the totals are
    // row 1 and the assets rows 2 to 4.
    for (int i = 0; i < rows.size(); ++i) rows[i][0] = QString::number(i + 1);
    return rows;
}

// ---- The window -------------------------------------------------------------------------------

TfrmScGdzc_pcb::TfrmScGdzc_pcb(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmScGdzc_pcb");
    SetCaption(QStringLiteral("固定资产盘存表"));
    setToolTip(kOutputWindowHint);
    KeyPreview = true;

    lblTitle = plat::TitleLabel(this, "lblTitle", QStringLiteral("固定资产盘存表"), 8);
    pnl_zt = new QLabel(QStringLiteral("选择账套"), this);
    pnl_zt->setObjectName("pnl_zt");
    pnl_zt->setAlignment(Qt::AlignCenter);
    lstZT = new QListWidget(this);
    lstZT->setObjectName("lstZT");
    lstZT->setMaximumWidth(220);
    pnl_ztInfo = new QLabel(this);
    pnl_ztInfo->setObjectName("pnl_ztInfo");
    chkLockToMc = new QCheckBox(QStringLiteral("锁定名称列"), this);
    chkLockToMc->setObjectName("chkLockToMc");
    const QDate today = plat::shell::Today();
    const PeriodEdit y = MakePeriodEdit(this, "edtY", "UpDownY", 1972, 3000, today.year());
    const PeriodEdit m = MakePeriodEdit(this, "edtM", "UpDownM", 1, 12, today.month());
    edtY = y.edit, UpDownY = y.upDown, edtM = m.edit, UpDownM = m.upDown;
    chkDspZero = new QCheckBox(QStringLiteral("净值为 0 仍显示"), this);
    chkDspZero->setObjectName("chkDspZero");
    chkDspZero->setChecked(true);
    rdoGrpLX = new plat::RadioGroup(QString(), this);
    rdoGrpLX->setObjectName("rdoGrpLX");
    rdoGrpLX->SetItems({QStringLiteral("类别"), QStringLiteral("明细"), QStringLiteral("类别＋明细")}, 3);
    // The layout must be set before BuildFixedAssetInventoryHeader runs at the end of the
    // constructor, since the header is built from this index.
    rdoGrpLX->SetItemIndex(kGdzcByAsset);
    pnl_grid = new QWidget(this);
    pnl_grid->setObjectName("pnl_grid");
    mem_no_gdzc = plat::ReadOnlyMemo(pnl_grid, "mem_no_gdzc");
    StringGrid1 = new plat::StringGrid(pnl_grid);
    StringGrid1->setObjectName("StringGrid1");
    btnToXls = plat::NamedButton(this, "btnToXls", QStringLiteral("导出到 Excel"));
    btnClose = plat::NamedButton(this, "btnClose", QStringLiteral("退出"));

    // The memo lies behind the grid: hiding the grid shows it.
    LayGridOverNote(pnl_grid, mem_no_gdzc, StringGrid1);
    auto* sets = new QVBoxLayout;
    sets->addWidget(pnl_zt);
    sets->addWidget(lstZT, 1);
    auto* info = new QHBoxLayout;
    info->addWidget(pnl_ztInfo, 1);
    info->addWidget(chkLockToMc);
    QHBoxLayout* period = PeriodRow(this, {{y, QStringLiteral("年")}, {m, QStringLiteral("月")}});
    period->addSpacing(20);
    period->addWidget(chkDspZero);
    period->addWidget(rdoGrpLX);
    period->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(info);
    right->addLayout(period);
    right->addWidget(pnl_grid, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(sets);
    body->addLayout(right, 1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblTitle, 0, Qt::AlignHCenter);
    all->addLayout(body, 1);
    all->addLayout(plat::ButtonRow({btnToXls, btnClose}));
    resize(1000, 600);

    // Handlers are connected after the widgets have their starting values, because they reach into
    // the grid and other widgets that must exist by then. The check boxes use clicked, which Qt
    // emits for the user's click and not for setChecked.
    connect(lstZT, &QListWidget::itemClicked, this, [this] { lstZTClick(); });
    connect(chkDspZero, &QCheckBox::clicked, this, [this] { chkDspZeroClick(); });
    connect(rdoGrpLX, &plat::RadioGroup::Clicked, this, [this] { rdoGrpLXClick(); });
    connect(chkLockToMc, &QCheckBox::clicked, this, [this] { chkLockToMcClick(); });
    connect(btnToXls, &QPushButton::clicked, this, [this] { btnToXlsClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    // Turning an up-down clears the grid and checks its edit as leaving it does.
    connect(UpDownY, &QSpinBox::valueChanged, this, [this] { edtYExit(); });
    connect(UpDownM, &QSpinBox::valueChanged, this, [this] { edtMExit(); });
    CheckWhenLeft(this, edtY, [this] { return edtYExit(); });
    CheckWhenLeft(this, edtM, [this] { return edtMExit(); });
    StringGrid1->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& rect) { DrawCell(p, col, row, rect); };
    SendRightClickedCells(StringGrid1);

    mem_no_gdzc->setPlainText(NoFixedAssetsNote().join('\n'));
    m_dbName.clear();
    FillZtListBox(dsZtScGdzc_pcb, lstZT, true);
    // Gives the grid its columns before a set is chosen; DrawCell judges the layout by the column
    // count even for a blank grid.
    BuildFixedAssetInventoryHeader();
    ClearGrid();
}

TfrmScGdzc_pcb::~TfrmScGdzc_pcb() {
    // A window freed unshown still gives its lists back.
    FormClose();
    // The global pointer is reset only if it still refers to this window, so that another
    // instance's pointer survives.
    if (frmScGdzc_pcb == this) frmScGdzc_pcb = nullptr;
}

// Also called from the destructor, so it has to cope with queries that are closed already.
// dsZtScGdzc_pcb is a namespace variable and not a member, which is why it is closed by hand.
void TfrmScGdzc_pcb::FormClose() {
    CloseQuery(dsZtScGdzc_pcb);
    CloseQuery(m_inventory);
}

// A list can have a current item that is not selected, so both are tested. A true result also
// guarantees that currentItem() is not null, which the callers rely on.
bool TfrmScGdzc_pcb::SetHighlighted() const {
    const QListWidgetItem* it = lstZT->currentItem();
    return it && it->isSelected();
}

// A blank grid is the title row plus one empty row numbered 1. That row is wiped cell by cell
// because it may hold the first row of the former contents.
void TfrmScGdzc_pcb::ClearGrid() {
    StringGrid1->SetRowCount(2);
    for (int c = 0; c < StringGrid1->ColCount(); ++c) StringGrid1->SetCells(c, 1, QString());
    StringGrid1->SetCells(0, 1, QStringLiteral("1"));
}

void TfrmScGdzc_pcb::BuildFixedAssetInventoryHeader() {
    const int layout = rdoGrpLX->ItemIndex();
    const QStringList titles = FixedAssetInventoryTitles(layout);
    // The column count is set first: the loop below and ClearGrid at the end must cover the
    // columns of the new layout, not of the old one.
    StringGrid1->SetColCount(int(titles.size()));
    StringGrid1->SetRowCount(2);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetEditable(false);
    StringGrid1->SetDefaultRowHeight(30);
    for (int c = 0; c < titles.size(); ++c) {
        StringGrid1->SetCells(c, 0, titles[c]);
        StringGrid1->SetColWidths(c, FixedAssetInventoryWidth(layout, c));
    }
    ClearGrid();
}

// The grid is hidden while it is filled, then shown unconditionally. A hidden grid otherwise means
// that the note behind it is on view, so callers must have ruled that case out. Rows go in from
// grid row 1, under the titles, and the grid is relied on to grow past the two rows ClearGrid
// leaves.
void TfrmScGdzc_pcb::FillFixedAssetInventoryGrid() {
    StringGrid1->hide();
    ClearGrid();
    const QList<QStringList> rows =
        m_inventory ? FixedAssetInventoryRows(*m_inventory, rdoGrpLX->ItemIndex()) : QList<QStringList>();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) StringGrid1->SetCells(c, r + 1, rows[r][c]);
    StringGrid1->show();
}

// The load's result is not tested: a null or inactive query yields no rows and the grid stays
// blank. The locked columns are set last, for the layout just filled.
void TfrmScGdzc_pcb::LoadAndFill() {
    LoadFixedAssetInventory(m_inventory, m_dbName, rdoGrpLX->ItemIndex(), edtY->text(), edtM->text(),
                            chkDspZero->isChecked());
    FillFixedAssetInventoryGrid();
    chkLockToMcClick();
}

void TfrmScGdzc_pcb::lstZTClick() {
    if (!SetHighlighted() || !dsZtScGdzc_pcb) return;
    const QString item = lstZT->currentItem()->text().trimmed();
    // Both names are emptied before the lookup, so a set that is not found leaves nothing of the
    // previous one behind.
    m_dbName.clear();
    m_ztName.clear();
    if (FindZtRow(dsZtScGdzc_pcb, item)) {
        const plat::Dataset& z = *dsZtScGdzc_pcb;
        m_dbName = z.AsString("dbname").trimmed();
        m_ztName = z.AsString("mc");
        pnl_ztInfo->setText(m_ztName + QStringLiteral("（启用年月：") + z.AsString("beginYear") + "." +
                            z.AsString("beginMonth") + QStringLiteral("；记账年月：") + z.AsString("jzYear") + "." +
                            z.AsString("jzMonth") + QStringLiteral("）"));
    }
    if (!m_dbName.isEmpty() && !ZtDbFileExists(m_dbName, true)) m_dbName.clear();
    ClearGrid();
    if (m_dbName.isEmpty()) return;
    // When this returns false m_dbName stays set, which is why the check box and layout handlers
    // test isHidden() as well as the name.
    if (!ShowGridIfFixedAssets(m_dbName, StringGrid1)) return;
    BuildFixedAssetInventoryHeader();
    LoadAndFill();
}

// The grid is cleared whether or not the year passes, because its rows belong to the period that
// was loaded before. Nothing is reloaded here; the new period is read at the next load.
bool TfrmScGdzc_pcb::edtYExit() {
    const bool ok = CheckYearText(edtY->text());
    ClearGrid();
    return ok;
}

bool TfrmScGdzc_pcb::edtMExit() {
    const bool ok = CheckFloatRange(QStringLiteral("月"), edtM->text().trimmed(), 1, 12);
    ClearGrid();
    return ok;
}

void TfrmScGdzc_pcb::chkDspZeroClick() {
    if (m_dbName.isEmpty() || !SetHighlighted() || StringGrid1->isHidden()) return;
    ClearGrid();
    LoadAndFill();
}

void TfrmScGdzc_pcb::rdoGrpLXClick() {
    // ColCount still describes the layout the grid was built for, while the index is already the
    // new one. Four rows are the titles, the totals and two assets. A single asset makes two rows,
    // the same as a blank grid, so that case goes on to the full rebuild.
    const int layout = rdoGrpLX->ItemIndex();
    // Between the two asset layouts a filled grid only shows or hides the account columns.
    if (layout != kGdzcByAccount && StringGrid1->ColCount() == kDetailCols && StringGrid1->RowCount() >= 4) {
        // Both asset layouts use the same query and the same cells, so changing two widths is
        // enough. The lock is renewed after it because the layouts lock 4 and 3 columns.
        for (int c : {1, 2}) StringGrid1->SetColWidths(c, FixedAssetInventoryWidth(layout, c));
        chkLockToMcClick();
        return;
    }
    // Reached when the columns or the query may change. Without a loaded set the new header alone
    // is shown.
    BuildFixedAssetInventoryHeader();
    if (!m_dbName.isEmpty() && SetHighlighted() && !StringGrid1->isHidden()) LoadAndFill();
}

void TfrmScGdzc_pcb::chkLockToMcClick() {
    StringGrid1->SetFixedCols(chkLockToMc->isChecked() ? FixedAssetInventoryLockedCols(rdoGrpLX->ItemIndex()) : 1);
}

void TfrmScGdzc_pcb::btnToXlsClick() {
    if (m_dbName.isEmpty() || !SetHighlighted()) return;
    static const char* kinds[] = {"（类别）.xls", "（明细）.xls", "（类别加明细）.xls"};
    // The index picks from an array of three whose order is that of FixedAssetLayout; the bound
    // turns an index of -1 into 0. A set named A in the asset layout is exported as
    // A_固定资产盘存表（明细）.xls.
    const int layout = qBound(0, rdoGrpLX->ItemIndex(), 2);
    ExportStringGridToXls(
        StringGrid1,
        lstZT->currentItem()->text().trimmed() + QStringLiteral("_固定资产盘存表") + QString::fromUtf8(kinds[layout]),
        QString());
}

// Formats at paint time only: the cell keeps its plain text, which the export reads. By asset,
// columns 6 to 9 and the residual value in 19 are amounts. Titles stay centred, and data is
// left-aligned from column 3 by account or column 6 by asset.
void TfrmScGdzc_pcb::DrawCell(QPainter& p, int col, int row, const QRect& rect) {
    const bool byAccount = StringGrid1->ColCount() == kAccountCols;
    QString text = StringGrid1->Cells(col, row).trimmed();
    Qt::Alignment align = Qt::AlignHCenter;
    if (row >= 1) {
        const bool amount = byAccount ? (col >= 3 && col <= 5) : ((col >= 6 && col <= 9) || col == 19);
        if (amount) text = AmountCellText(text);
        if (byAccount ? col > 2 : col >= 6) align = Qt::AlignLeft;
    }
    DrawOutputCell(p, StringGrid1, col, row, rect, text, align);
}

bool TfrmScGdzc_pcb::PreviewKey(QKeyEvent* event) { return OutputWindowKey(this, event, {edtY, edtM}); }

}  // namespace lg
