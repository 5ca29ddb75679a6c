/*
 * Shows, prints and exports a cross table of accounts against subjects for one account set and one
 * month. A click on a set queries its rows into m_data; CrossItems reduces them to distinct
 * accounts and subjects, BuildCrossGrid lays these out as rows and as groups of three columns, and
 * FillGroup writes quantity, price and amount for each pair. These steps must run in that order,
 * as each uses what the one before left. m_state records how far the load got, and most handlers
 * return early unless it is kCrossLoaded. Output reads the grid as displayed, not the dataset.
 */
#include "analysis/MySCCrossTab.h"

#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "core/MyCheckInput.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/ui/MyHelp.h"
#include "ledgers/MyOutputWindow.h"
#include "ledgers/MyScJdFrame.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "platform/sheet/Workbook.h"
#include "platform/shell/Outside.h"
#include "platform/text/Gbk.h"

namespace lg {

// The position in this list is the figure number used throughout: the items of rdoGrpNR are made
// from it, and the heading menu in eventFilter passes its own item number as the figure. A change
// of order here must be matched in that menu.
const QList<CrossFigure>& CrossFigures() {
    static const QList<CrossFigure> figures{
        {QStringLiteral("年初余额"), "ncJE", "ncSL"},     {QStringLiteral("月末余额"), "jeYE", "slYE"},
        {QStringLiteral("借方月计"), "jfjeYJ", "jfslYJ"}, {QStringLiteral("贷方月计"), "dfjeYJ", "dfslYJ"},
        {QStringLiteral("借方累计"), "jfjeLJ", "jfslLJ"}, {QStringLiteral("贷方累计"), "dfjeLJ", "dfslLJ"}};
    return figures;
}

// The kind is the item index of rdoGrpSX. The last item, index 4, is served by the default branch,
// and so is an index outside the list, such as -1 for no selection.
QString CrossKindFilter(int kind) {
    switch (kind) {
    case 0: return QStringLiteral("((fzkmbh = 1) or (fzkmbh = 2))");
    case 1: return QStringLiteral("((fzkmbh = 3) or (fzkmbh = 4))");
    case 2: return QStringLiteral("( fzkmbh = 5 )");
    case 3: return QStringLiteral("( fzkmbh = 6 )");
    default: return QStringLiteral("( fzkmbh = 7 )");
    }
}

// Walks the whole dataset under its current filter, so only records of the chosen kind give items,
// and puts the cursor back on the first record. Both output lists are emptied first.
void CrossItems(plat::Dataset& data, QList<CrossItem>& accounts, QList<CrossItem>& subjects) {
    accounts.clear();
    subjects.clear();
    // The records in the order of the subjects' names (the lg collation) and the account codes.
    struct Record {
        QString account, accountName, subject, subjectName;
    };
    std::vector<Record> records;
    for (data.First(); !data.Eof(); data.Next())
        records.push_back(
            {data.AsString("kjdm"), data.AsString("kjkmmc"), data.AsString("fzdm1"), data.AsString("fzkmmc")});
    data.First();
    // The query's own order is not relied on; the names are compared again here with LgCompare.
    // Records whose names compare equal are ordered by account code.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        const int byName = plat::LgCompare(a.subjectName, b.subjectName);
        return byName != 0 ? byName < 0 : a.account < b.account;
    });
    QSet<QString> seenAccounts, seenSubjects;
    QHash<QString, int> names;
    for (const Record& r : records) {
        // Accounts are listed in the order they first turn up in the sorted records, not by code.
        // If the first subject has only account 2001 and the second only 1001, the list is 2001,
        // 1001.
        if (!seenAccounts.contains(r.account)) {
            seenAccounts.insert(r.account);
            accounts << CrossItem{r.account, r.account + ' ' + r.accountName};
        }
        if (!seenSubjects.contains(r.subject)) {
            seenSubjects.insert(r.subject);
            subjects << CrossItem{r.subject, r.subjectName};
            // Counts a name once per distinct subject id, not per record, so a subject with many
            // accounts still counts as 1 and keeps its plain label.
            ++names[r.subjectName];
        }
    }
    // Two subjects of one name are told apart by their ids.
    for (CrossItem& s : subjects)
        if (names.value(s.label) > 1) s.label += QStringLiteral("（") + s.code + QStringLiteral("）");
}

// Gives the three texts of one group in the column order of the grid: quantity, price, amount. A
// zero becomes an empty text, so the cell stays blank.
QStringList CrossCellTexts(const plat::Dataset& record, int figure) {
    const CrossFigure& f = CrossFigures().value(figure);
    const double amount = RoundTo(record.AsFloat(f.amountField), kAmountPlaces);
    const double quantity = RoundTo(record.AsFloat(f.quantityField), kAmountPlaces);
    // The price is derived from the rounded figures: amount 100 and quantity 4 give 25. Testing
    // after rounding also covers a quantity so small that it rounds to 0, which would otherwise be
    // a divisor of zero.
    const double price = amount != 0 && quantity != 0 ? RoundTo(amount / quantity, kAmountPlaces) : 0;
    auto text = [](double v) { return v == 0 ? QString() : FloatToStr(v); };
    return {text(quantity), text(price), text(amount)};
}

// Copies the visible grid into the sheet, leaving out grid row 0 and column 0 with their running
// numbers. Returns false if the frame or a later step failed.
bool WriteCrossSheet(plat::sheet::Sheet& sh, const CrossSheetInput& in) {
    const plat::StringGrid* g = in.grid;
    // Grid column c goes to sheet column c + 1, grid row r to sheet row r + 3.
    ScTableSheet frame;
    // Follows from the offsets: the last grid column, ColCount() - 1, lands on sheet column
    // ColCount(), and the last grid row, RowCount() - 1, on sheet row RowCount() + 2.
    frame.lastCol = g->ColCount();
    frame.lastRow = g->RowCount() + 2;
    frame.title = QStringLiteral("科目交叉查询表");
    frame.left = QStringLiteral("账套名称：") + in.ztName;
    frame.right = in.year + QStringLiteral("年") + in.month + QStringLiteral("月.");
    bool ok = FrameScTableSheet(sh, frame);
    // The step has already run when its result arrives here, so a failure is remembered but
    // doesn't stop the steps after it.
    auto keep = [&ok](const plat::Result& step) { ok = ok && step.ok; };
    // The remainder of (c - 2) by 3 is 0 for quantity, 1 for price and 2 for amount. In the
    // amounts-only form the first two get width 0; their values are still written.
    for (int c = 2; c < g->ColCount(); ++c)
        if (in.amountsOnly && (c - 2) % 3 != 2) keep(sh.SetColumnWidth(c + 1, 0));
    for (int row = 2; row < g->RowCount(); ++row)
        for (int c = 1; c < g->ColCount(); ++c) {
            const QString t = g->Cells(c, row).trimmed();
            double v = 0;
            if (t.isEmpty()) continue;
            // Only data cells are tried as numbers. Labels in column 1 and captions in row 2 stay
            // text even when they look numeric.
            if (row >= 3 && c >= 2 && TryStrToFloat(t, v)) keep(sh.SetNumber(row + 3, c + 1, v));
            else keep(sh.SetText(row + 3, c + 1, t));
        }
    // The names in grid row 1 were skipped above because each spans its group: the group at grid
    // column 2 is written to sheet cell (4, 3) and merged over columns 3 to 5. The text goes into
    // the first cell, the one a merged range shows.
    for (int c = 2; c + 2 < g->ColCount(); c += 3) {
        // The name is normally in the price column; ApplyJeSlWidths puts a copy in the amount
        // column for the amounts-only form, so either may serve.
        const QString name = g->Cells(c + 1, 1).trimmed().isEmpty() ? g->Cells(c + 2, 1) : g->Cells(c + 1, 1);
        keep(sh.SetText(4, c + 1, name.trimmed()));
        keep(sh.Merge({4, c + 1, 4, c + 3}));
    }
    return ok;
}

// ---- The window -----------------------------------------------------------------------------

namespace {

// The widest grid a workbook takes: the last sheet column is the grid's column count.
constexpr int kSheetColumns = 16384;

}  // namespace

// Creates the controls first, then the layouts, then the connections. The initial radio choices
// are set before anything is connected, so they start no handler.
TfrmScCrossTab::TfrmScCrossTab(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmScCrossTab");
    SetCaption(QStringLiteral("会计科目与辅助科目交叉查询表"));
    setToolTip(kOutputWindowHint);
    KeyPreview = true;
    const QDate today = plat::shell::Today();

    lblTitle = plat::TitleLabel(this, "lblTitle", QStringLiteral("会计科目与辅助科目交叉查询表"), 8);
    auto* pnlZT = new QLabel(QStringLiteral("选择账套"), this);
    pnlZT->setAlignment(Qt::AlignCenter);
    lstZT = plat::Named(new QListWidget(this), "lstZT");
    lstZT->setMaximumWidth(200);
    Panel3 = plat::Named(new QLabel(QStringLiteral("当前帐套"), this), "Panel3");
    const PeriodEdit y = MakePeriodEdit(this, "edtY1", "UpDownY1", 1972, 3000, today.year());
    const PeriodEdit m = MakePeriodEdit(this, "edtM1", "UpDownM1", 1, 12, today.month());
    edtY1 = y.edit, UpDownY1 = y.upDown, edtM1 = m.edit, UpDownM1 = m.upDown;
    rdoGrpSX = plat::Named(new plat::RadioGroup(QString(), this), "rdoGrpSX");
    // The order must agree with the cases of CrossKindFilter, which receives the item index.
    rdoGrpSX->SetItems({QStringLiteral("户头"), QStringLiteral("实物"), QStringLiteral("项目"), QStringLiteral("部门"),
                        QStringLiteral("单位")},
                       5);
    rdoGrpSX->SetItemIndex(1);
    rdoGrpNR = plat::Named(new plat::RadioGroup(QString(), this), "rdoGrpNR");
    QStringList figures;
    for (const CrossFigure& f : CrossFigures()) figures << f.caption;
    rdoGrpNR->SetItems(figures, 6);
    rdoGrpNR->SetItemIndex(1);
    rdoGrpJE_SL = plat::Named(new plat::RadioGroup(QString(), this), "rdoGrpJE_SL");
    rdoGrpJE_SL->SetItems({QStringLiteral("金额式"), QStringLiteral("数量金额式")}, 2);
    rdoGrpJE_SL->SetItemIndex(1);
    rdoGrpKJ_FZ = plat::Named(new plat::RadioGroup(QString(), this), "rdoGrpKJ_FZ");
    rdoGrpKJ_FZ->SetItems({QStringLiteral("辅助科目作为列名"), QStringLiteral("会计科目作为列名")}, 2);
    rdoGrpKJ_FZ->SetItemIndex(0);
    StringGrid1 = plat::Named(new plat::StringGrid(this), "StringGrid1");
    Panel4 = plat::Named(new QLabel(this), "Panel4");
    lblMemo = plat::Named(new QLabel(QStringLiteral("如果未显示数据，请见本界面的【操作说明】"), this), "lblMemo");
    lblLoading = plat::Named(new QLabel(QStringLiteral("正在导出数据，请稍候......"), this), "lblLoading");
    for (QLabel* l : {lblMemo, lblLoading}) {
        l->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        l->hide();
    }
    Panel5 = plat::Named(new QLabel(QStringLiteral("  注：更改年月后，须点击账套才生效"), this), "Panel5");
    btnPrint = plat::NamedButton(this, "btnPrint", QStringLiteral("预览及打印"));
    btnToXLS = plat::NamedButton(this, "btnToXLS", QStringLiteral("导出到Excel"));
    btnHelp = plat::NamedButton(this, "btnHelp", QStringLiteral("操作说明"));
    btnClose = plat::NamedButton(this, "btnClose", QStringLiteral("退出"));

    auto* sets = new QVBoxLayout;
    sets->addWidget(pnlZT);
    sets->addWidget(lstZT, 1);
    QHBoxLayout* period = PeriodRow(this, {{y, QStringLiteral("年")}, {m, QStringLiteral("月")}});
    period->insertWidget(0, new QLabel(QStringLiteral("时间："), this));
    period->addWidget(rdoGrpSX);
    period->addStretch(1);
    auto* options = new QHBoxLayout;
    options->addWidget(rdoGrpNR);
    options->addWidget(rdoGrpJE_SL);
    options->addWidget(rdoGrpKJ_FZ);
    options->addStretch(1);
    auto* status = new QHBoxLayout;
    status->addWidget(Panel4, 1);
    status->addWidget(lblMemo);
    status->addWidget(lblLoading);
    auto* right = new QVBoxLayout;
    right->addWidget(Panel3);
    right->addLayout(period);
    right->addLayout(options);
    right->addWidget(StringGrid1, 1);
    right->addLayout(status);
    auto* body = new QHBoxLayout;
    body->addLayout(sets);
    body->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Panel5, 1);
    bottom->addLayout(plat::ButtonRow({btnPrint, btnToXLS, btnHelp, btnClose}));
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblTitle, 0, Qt::AlignHCenter);
    all->addLayout(body, 1);
    all->addLayout(bottom);
    resize(1100, 660);

    // Row 0 holds column numbers, row 1 the names and row 2 the captions, so data starts at row 3.
    // That 3 recurs as an offset wherever cells are filled, clicked, drawn or exported.
    StringGrid1->SetFixedRows(3);
    StringGrid1->SetEditable(false);
    StringGrid1->SetDefaultRowHeight(30);
    StringGrid1->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& rect) { DrawCell(p, col, row, rect); };
    // Mouse presses in a Qt scroll area are delivered to its viewport, so the filter for the
    // heading menu has to sit there and not on the grid.
    StringGrid1->viewport()->installEventFilter(this);
    SendRightClickedCells(StringGrid1);

    connect(lstZT, &QListWidget::itemClicked, this, [this] { lstZTClick(); });
    connect(rdoGrpSX, &plat::RadioGroup::Clicked, this, [this] { rdoGrpSXClick(); });
    connect(rdoGrpNR, &plat::RadioGroup::Clicked, this, [this] { rdoGrpNRClick(); });
    connect(rdoGrpJE_SL, &plat::RadioGroup::Clicked, this, [this] { ApplyJeSlWidths(); });
    connect(rdoGrpKJ_FZ, &plat::RadioGroup::Clicked, this, [this] { rdoGrpKJ_FZClick(); });
    connect(StringGrid1, &plat::StringGrid::CellSelected, this, [this] { StringGrid1Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnToXLS, &QPushButton::clicked, this, [this] { btnToXLSClick(); });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(47); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    connect(UpDownY1, &QSpinBox::valueChanged, this, [this] { PeriodChanged(); });
    connect(UpDownM1, &QSpinBox::valueChanged, this, [this] { PeriodChanged(); });
    // Typed text is checked when the edit is left; bad input returns false before PeriodChanged,
    // so the table already shown is kept.
    CheckWhenLeft(this, edtY1, [this] {
        if (!CheckYearText(edtY1->text())) return false;
        PeriodChanged();
        return true;
    });
    CheckWhenLeft(this, edtM1, [this] {
        if (!CheckFloatRange(QStringLiteral("月"), edtM1->text().trimmed(), 1, 12)) return false;
        PeriodChanged();
        return true;
    });

    // Must come after the radio groups exist, because laying out the grid reads them, even for an
    // empty table.
    BuildCrossGrid();
    FillZtListBox(dsZtScCrossTab, lstZT, true);
}

// The global pointer is cleared only if it still refers to this window, so another window stored
// there meanwhile is left alone.
TfrmScCrossTab::~TfrmScCrossTab() {
    FormClose();
    if (frmScCrossTab == this) frmScCrossTab = nullptr;
}

void TfrmScCrossTab::FormClose() {
    CloseQuery(dsZtScCrossTab);
    CloseQuery(m_data);
}

bool TfrmScCrossTab::PreviewKey(QKeyEvent* event) { return OutputWindowKey(this, event, {edtY1, edtM1}); }

// The set is looked up again by the text of the list item, so that text has to stay in the form
// FindScJdZt expects.
void TfrmScCrossTab::lstZTClick() {
    const QListWidgetItem* it = lstZT->currentItem();
    if (!it) return;
    const ScJdZt z = FindScJdZt(dsZtScCrossTab.get(), it->text());
    m_ztName = z.name;
    m_dbName = z.dbName;
    m_beginY = z.beginYear.toInt();
    m_beginM = z.beginMonth.toInt();
    Panel3->setText(m_ztName + '(' + ScPeriodsText(z) + ')');
    LoadCrossData(true);
    BuildCrossGrid();
    FillCrossGrid();
    // The hint appears for every outcome without a table: a refused period, a failed query, no
    // rows at all, or none of the chosen kind.
    lblMemo->setVisible(m_state != kCrossLoaded && !m_dbName.isEmpty());
}

// Nothing is queried here. Dropping the state to kCrossNothing makes the other handlers ignore the
// old rows, which may still be open in m_data, until a set is clicked again.
void TfrmScCrossTab::PeriodChanged() {
    m_state = kCrossNothing;
    BuildCrossGrid();
    Panel4->setText(QStringLiteral("已更改年月，请点击账套。"));
}

// With fresh set, the query is run for the selected set and period; without it, the rows already
// open are only filtered again, which is enough when the kind changes. The outcome is left in
// m_state.
void TfrmScCrossTab::LoadCrossData(bool fresh) {
    // Reset first, so each early return below leaves the window in the state without data.
    m_state = kCrossNothing;
    if (m_ztName.isEmpty() || m_dbName.isEmpty()) return;
    const int y = edtY1->text().trimmed().toInt(), mo = edtM1->text().trimmed().toInt();
    if (fresh && CompareYM(m_beginY, m_beginM, y, mo, false) == -1) {
        // The previous result is closed as well, so rows of an earlier set or period don't remain
        // behind a refused one.
        CloseQuery(m_data);
        plat::ShowMessage(QStringLiteral("时间不要早于启用年月！"));
        return;
    }
    Panel4->setText(QString());
    lblMemo->hide();
    lblLoading->show();
    if (fresh && !OpenQuery(m_data, m_dbName, QStringLiteral("select * from JDY_YM_Kmfz6 order by fzkmmc,kjdm"), "0",
                            "z", QString::number(y), QString::number(mo))) {
        lblLoading->hide();
        return;
    }
    lblLoading->hide();
    if (!m_data || !m_data->Active()) return;
    // The filter of the last kind has to go before the first test. Otherwise a period that has
    // rows, but none of that kind, would be reported as kCrossNoData instead of kCrossNoKind.
    m_data->SetFilter(QString());
    if (m_data->IsEmpty()) {
        m_state = kCrossNoData;
        return;
    }
    m_data->SetFilter(CrossKindFilter(rdoGrpSX->ItemIndex()));
    if (m_data->IsEmpty()) {
        m_state = kCrossNoKind;
        return;
    }
    m_state = kCrossLoaded;
    // A provisional assignment: BuildCrossGrid fills both lists anew for the chosen orientation,
    // and both callers run it next.
    CrossItems(*m_data, m_grid.rows, m_grid.cols);  // accounts, subjects
}

// Lays out headings and labels but no figures; FillCrossGrid must follow when rows are loaded. In
// any other state it leaves one blank data row and empties the item lists.
void TfrmScCrossTab::BuildCrossGrid() {
    plat::StringGrid* g = StringGrid1;
    g->SetRowCount(4);
    for (int r = 1; r < g->RowCount(); ++r)
        for (int c = 1; c < g->ColCount(); ++c) g->SetCells(c, r, QString());
    if (m_state == kCrossLoaded) {
        QList<CrossItem> accounts, subjects;
        CrossItems(*m_data, accounts, subjects);
        m_grid.subjectsAsColumns = rdoGrpKJ_FZ->ItemIndex() != 1;
        m_grid.rows = m_grid.subjectsAsColumns ? accounts : subjects;
        m_grid.cols = m_grid.subjectsAsColumns ? subjects : accounts;
        // Two leading columns, for the row number and the label, plus three per item: 4 items give
        // 14 columns, numbered 0 to 13.
        g->SetColCount(3 * int(m_grid.cols.size()) + 2);
        g->SetRowCount(int(m_grid.rows.size()) + 3);
        for (int c = 1; c < g->ColCount(); ++c)
            for (int r = 1; r < g->RowCount(); ++r) g->SetCells(c, r, QString());
        const QString caption = CrossFigures().value(rdoGrpNR->ItemIndex()).caption;
        for (int i = 0; i < m_grid.cols.size(); ++i) {
            // The name goes into the middle column of the group. For i = 0 that is column 3,
            // between quantity in 2 and amount in 4.
            g->SetCells(3 * i + 3, 1, m_grid.cols[i].label);
            g->SetCells(3 * i + 2, 2, QStringLiteral("数量"));
            g->SetCells(3 * i + 3, 2, QStringLiteral("单价"));
            g->SetCells(3 * i + 4, 2, caption + QStringLiteral("金额"));
        }
        for (int i = 0; i < m_grid.rows.size(); ++i) g->SetCells(1, i + 3, m_grid.rows[i].label);
        for (int c = 1; c < g->ColCount(); ++c) g->SetCells(c, 0, QString::number(c));
        for (int r = 1; r < g->RowCount(); ++r) g->SetCells(0, r, QString::number(r));
        g->SetColWidths(0, 35);
        g->SetColWidths(1, 180);
        for (int c = 2; c < g->ColCount(); ++c) g->SetColWidths(c, 120);
    } else {
        m_grid.rows.clear();
        m_grid.cols.clear();
        // Keeps at least one full group of columns; a wider grid from an earlier load is not
        // narrowed.
        if (g->ColCount() < 5) g->SetColCount(5);
    }
    // Has to come last, since it overrides the widths of 120 set above and copies names that must
    // already be in place.
    ApplyJeSlWidths();
}

// Switches between the two forms by column widths alone; the quantities and prices stay in their
// cells, so no refill is needed.
void TfrmScCrossTab::ApplyJeSlWidths() {
    plat::StringGrid* g = StringGrid1;
    const bool amountsOnly = rdoGrpJE_SL->ItemIndex() == 0;
    for (int c = 2; c + 2 < g->ColCount(); c += 3) {
        g->SetColWidths(c, amountsOnly ? -1 : 120);
        g->SetColWidths(c + 1, amountsOnly ? -1 : 120);
        g->SetColWidths(c + 2, 120);
        // The price column that carries the name is collapsed in the amounts-only form, so the
        // amount column gets a copy; the other form removes it.
        g->SetCells(c + 2, 1, amountsOnly ? g->Cells(c + 1, 1) : QString());
    }
}

// Writes one group, or all of them when group is negative. Only pairs that have a record are
// written, so the caller must blank the cells first. If a pair occurs twice, the later record
// overwrites the earlier.
void TfrmScCrossTab::FillGroup(int group, int figure) {
    if (m_state != kCrossLoaded) return;
    QHash<QString, int> rowAt, colAt;
    // Positions are found by code, not by label, as labels carry added names and, for subjects
    // sharing a name, ids.
    for (int i = 0; i < m_grid.rows.size(); ++i) rowAt.insert(m_grid.rows[i].code, i);
    for (int i = 0; i < m_grid.cols.size(); ++i) colAt.insert(m_grid.cols[i].code, i);
    plat::StringGrid* g = StringGrid1;
    for (m_data->First(); !m_data->Eof(); m_data->Next()) {
        const QString account = m_data->AsString("kjdm"), subject = m_data->AsString("fzdm1");
        const QString rowKey = m_grid.subjectsAsColumns ? account : subject;
        const QString colKey = m_grid.subjectsAsColumns ? subject : account;
        const int c = colAt.value(colKey, -1), r = rowAt.value(rowKey, -1);
        if (c < 0 || r < 0 || (group >= 0 && c != group)) continue;
        const QStringList t = CrossCellTexts(*m_data, figure);
        // Item column 1 and item row 0, for example, fill grid columns 5, 6 and 7 of row 3.
        for (int k = 0; k < 3; ++k) g->SetCells(3 * c + 2 + k, r + 3, t[k]);
    }
    m_data->First();
}

void TfrmScCrossTab::FillCrossGrid() {
    if (m_state != kCrossLoaded) return;
    plat::StringGrid* g = StringGrid1;
    for (int r = 3; r < g->RowCount(); ++r)
        for (int c = 2; c < g->ColCount(); ++c) g->SetCells(c, r, QString());
    FillGroup(-1, rdoGrpNR->ItemIndex());
}

void TfrmScCrossTab::rdoGrpSXClick() {
    // Rests on the numeric order of the states. kCrossNoKind itself must pass, or the user
    // couldn't move from a kind without rows to another one.
    if (m_state < kCrossNoKind) return;
    LoadCrossData(false);
    BuildCrossGrid();
    FillCrossGrid();
    lblMemo->setVisible(m_state != kCrossLoaded);
}

void TfrmScCrossTab::rdoGrpNRClick() {
    if (m_state != kCrossLoaded) return;
    const QString caption = CrossFigures().value(rdoGrpNR->ItemIndex()).caption + QStringLiteral("金额");
    // Amount columns are 4, 7, 10 and so on. All captions are rewritten, which also ends any
    // different figure chosen for a single group.
    for (int c = 4; c < StringGrid1->ColCount(); c += 3) StringGrid1->SetCells(c, 2, caption);
    FillCrossGrid();
}

// Swapping rows and columns needs no query: the rows in m_data are split into items again and
// refilled with the figure chosen in rdoGrpNR.
void TfrmScCrossTab::rdoGrpKJ_FZClick() {
    if (m_state != kCrossLoaded) return;
    BuildCrossGrid();
    FillCrossGrid();
}

// Shows another figure in the group containing col and leaves the rest of the table and rdoGrpNR
// as they are. Column 6 gives group 1, that is columns 5 to 7, with the caption in column 7.
void TfrmScCrossTab::SwitchCrossGroup(int col, int figure) {
    if (m_state != kCrossLoaded || col < 2 || col >= StringGrid1->ColCount()) return;
    const int group = (col - 2) / 3;
    StringGrid1->SetCells(3 * group + 4, 2, CrossFigures().value(figure).caption + QStringLiteral("金额"));
    for (int r = 3; r < StringGrid1->RowCount(); ++r)
        for (int k = 0; k < 3; ++k) StringGrid1->SetCells(3 * group + 2 + k, r, QString());
    FillGroup(group, figure);
}

bool TfrmScCrossTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1->viewport() && event->type() == QEvent::MouseButtonPress && m_state == kCrossLoaded) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPoint at = me->position().toPoint();
        const int row = StringGrid1->rowAt(at.y()), col = StringGrid1->columnAt(at.x());
        // Only the three heading rows over the data columns open the menu; other presses go on to
        // the normal handling.
        if (row >= 0 && row <= 2 && col >= 2) {
            static const char* items[] = {"将本组切换为：年初余额数据",     "将本组切换为：月末余额数据",
                                          "将本组切换为：本月借方月计数据", "将本组切换为：本月贷方月计数据",
                                          "将本组切换为：本月借方累计数据", "将本组切换为：本月贷方累计数据"};
            QMenu menu(this);
            for (int k = 0; k < 6; ++k)
                menu.addAction(QString::fromUtf8(items[k]), this, [this, col, k] { SwitchCrossGroup(col, k); });
            // exec() blocks until the menu closes, so the chosen switch is done on return. The
            // press is then reported as handled and doesn't reach the grid.
            menu.exec(me->globalPosition().toPoint());
            return true;
        }
    }
    return plat::Form::eventFilter(watched, event);
}

void TfrmScCrossTab::StringGrid1Click() {
    if (m_state != kCrossLoaded) return;
    const plat::StringGrid* g = StringGrid1;
    const int col = g->Col(), row = g->Row();
    if (col < 2 || row < 3) return;
    const int group = (col - 2) / 3;
    // Looks in the amount column first and then in the price column, so the name is found in both
    // forms.
    const QString colName =
        g->Cells(3 * group + 4, 1).trimmed().isEmpty() ? g->Cells(3 * group + 3, 1) : g->Cells(3 * group + 4, 1);
    const QString rowName = g->Cells(1, row);
    // The status line names the account first and then the subject, whichever of them forms the
    // columns.
    const QString account = m_grid.subjectsAsColumns ? rowName : colName;
    const QString subject = m_grid.subjectsAsColumns ? colName : rowName;
    Panel4->setText(account + QStringLiteral("－－") + subject + QStringLiteral("－－") + g->Cells(3 * group + 4, 2) +
                    QStringLiteral("－－") + g->Cells(col, row));
}

// Groups switched to another figure are output as they appear on screen. The builder captures its
// own copy of the input, but that holds a pointer to the grid, so the grid must stay unchanged
// while the sheet is built.
void TfrmScCrossTab::OutputCrossTab(bool print) {
    if (m_ztName.isEmpty() || StringGrid1->RowCount() <= 3 || m_state != kCrossLoaded) {
        plat::ShowMessage(QStringLiteral("没有内容！"));
        return;
    }
    Panel4->setText(QString());
    lblLoading->show();
    const CrossSheetInput in{StringGrid1, m_ztName, edtY1->text().trimmed(), edtM1->text().trimmed(),
                             rdoGrpJE_SL->ItemIndex() == 0};
    const QString name =
        m_ztName + '_' + in.year + QStringLiteral("年") + in.month + QStringLiteral("月_科目交叉查询表");
    const ScSheetBuilder build = [in](plat::sheet::Sheet& sh) { return WriteCrossSheet(sh, in); };
    if (print) PrintScSheet(m_app, name + QStringLiteral("_打印"), build);
    else ExportScSheet(m_app, name + QStringLiteral(".xls"), build);
    lblLoading->hide();
}

void TfrmScCrossTab::btnPrintClick() { OutputCrossTab(true); }

void TfrmScCrossTab::btnToXLSClick() {
    // The grid's column count equals the last sheet column. 5460 items need 3 * 5460 + 2 = 16382
    // columns and fit; 5461 need 16385 and are refused.
    if (StringGrid1->ColCount() > kSheetColumns) {
        plat::ShowMessage(QStringLiteral("列数太大，无法导出！\n\n点击“会计科目作为列名”切换，可减少列数。"));
        return;
    }
    OutputCrossTab(false);
}

void TfrmScCrossTab::DrawCell(QPainter& p, int col, int row, const QRect& rect) {
    QString text = StringGrid1->Cells(col, row).trimmed();
    if (row >= 3 && col >= 2) text = AmountCellText(text);
    // A column's name spans its group.
    if (row == 1 && col >= 2) {
        // Finds the first column of the group: for column 7 the remainder is 2, so b is 5 and the
        // name is drawn across columns 5 to 7. Each cell of the group does this for its own
        // rectangle.
        const int b = col - (col - 2) % 3;
        QString name = StringGrid1->Cells(b + 1, 1).trimmed();
        if (name.isEmpty()) name = StringGrid1->Cells(b + 2, 1).trimmed();
        DrawAcrossColumns(p, StringGrid1, row, b, b + 2, rect, name, StringGrid1->palette().button().color());
        return;
    }
    DrawOutputCell(p, StringGrid1, col, row, rect, text, Qt::AlignHCenter);
}

}  // namespace lg
