/*
 * Lets the operator choose an account set, a period and ranked summary items on one tab, and shows
 * the summed result in a grid on the other. Choosing a set fills m_dbName and the start period,
 * which confirming needs; confirming then collects the inputs into a SummaryRequest, has it
 * checked and turned into SQL, opens m_result and builds a flat or a cross grid from it. m_layout
 * is the shared description of the grid last built: painting, column hiding and the double click
 * on a voucher row all read it, so it must be set before the grid is filled. The column boxes
 * change only the view and never run the query again.
 */
#include "analysis/MyScTotal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "analysis/MyScGridColHide.h"
#include "core/MyCheckInput.h"
#include "core/MyIme.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyToXls.h"
#include "core/ui/MyCalc.h"
#include "core/ui/MyHelp.h"
#include "ledgers/MyDspPz.h"
#include "ledgers/MyOutputWindow.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Outside.h"

namespace lg {

namespace {

const int kHelpTopic = 505;
// Backgrounds that alternate between neighbouring value blocks in the cross grid's second heading
// row.
const QColor kBlockColors[2] = {QColor(144, 238, 144), QColor(135, 206, 250)};
// Appended to a box's caption, so the message names the input that failed.
const QString kNotANumber = QStringLiteral("为非法数值,请检查!");

}  // namespace

// Builds both tabs, then connects the signals, and only at the end sets the starting values,
// because ResetSummaryItems writes to check boxes, labels and edits that must exist by then.
TfrmScTotal::TfrmScTotal(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmScTotal"));
    SetCaption(QStringLiteral("万能汇总统计"));
    PageControl1 = plat::Named(new QTabWidget(this), "PageControl1");
    TabSheet1 = plat::Named(new QWidget, "TabSheet1");
    TabSheet2 = plat::Named(new QWidget, "TabSheet2");
    PageControl1->addTab(TabSheet1, QStringLiteral("设置汇总的条件"));
    PageControl1->addTab(TabSheet2, QStringLiteral("输出汇总结果"));

    // ---- The condition tab.
    QWidget* t1 = TabSheet1;
    cmbZT = plat::Named(new QComboBox(t1), "cmbZT");
    cmbZT->setMinimumWidth(220);
    lblJzYM = plat::Named(new QLabel(t1), "lblJzYM");
    const PeriodEdit y = MakePeriodEdit(t1, "edtY", "UpDownY", 1972, 3000, plat::shell::Today().year());
    const PeriodEdit m1 = MakePeriodEdit(t1, "edtM1", "UpDownM1", 1, 12, 1);
    const PeriodEdit m2 = MakePeriodEdit(t1, "edtM2", "UpDownM2", 1, 12, plat::shell::Today().month());
    edtY = y.edit;
    UpDownY = y.upDown;
    edtM1 = m1.edit;
    UpDownM1 = m1.upDown;
    edtM2 = m2.edit;
    UpDownM2 = m2.upDown;
    auto* items = new QGroupBox(t1);
    auto* ig = new QGridLayout(items);
    ig->addWidget(new QLabel(QStringLiteral("汇总项目"), items), 0, 0);
    ig->addWidget(new QLabel(QStringLiteral("汇总顺序"), items), 0, 1);
    // Items are numbered from 1 and the arrays from 0. Grid row 0 holds the two headings, so item
    // i + 1 also lands in row i + 1. The signal is clicked, not toggled, so unticking the boxes by
    // code in ResetSummaryItems does not come back through ItemClicked.
    for (int i = 0; i < kSummaryItems; ++i) {
        chkItem[i] = plat::NamedCheck(items, QStringLiteral("chkItem%1").arg(i + 1), SummaryItemAt(i + 1).caption);
        lblOrder[i] = new QLabel(items);
        lblOrder[i]->setObjectName(QStringLiteral("lblOrder%1").arg(i + 1));
        ig->addWidget(chkItem[i], i + 1, 0);
        ig->addWidget(lblOrder[i], i + 1, 1);
        connect(chkItem[i], &QCheckBox::clicked, this, [this, i] { ItemClicked(i + 1); });
    }
    ig->setRowStretch(kSummaryItems + 1, 1);
    rdoGrpNum = plat::Named(new plat::RadioGroup(QString(), t1), "rdoGrpNum");
    QStringList fields;
    for (int i = 0; i < 6; ++i) fields << SummaryValueFieldAt(i).name;
    rdoGrpNum->SetItems(fields, 6);
    // The interval item's caption names the value field it cuts into ranges, so it has to follow
    // the radio choice.
    connect(rdoGrpNum, &plat::RadioGroup::Clicked, this,
            [this](int index) { chkItem[kItemInterval - 1]->setText(SummaryValueFieldAt(index).interval); });
    auto* bounds = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        edtDJ[i] = plat::ShortEdit(t1, QStringLiteral("edtDJ%1").arg(i + 1), 100);
        bounds->addWidget(edtDJ[i]);
    }
    bounds->addStretch(1);
    chkItem5_1j = plat::NamedCheck(t1, QStringLiteral("chkItem5_1j"), QStringLiteral("仅一级科目"));
    chkItem5_1j->setChecked(true);
    chkLastAsCol = plat::NamedCheck(t1, QStringLiteral("chkLastAsCol"),
                                    QStringLiteral("最后一个勾选项目作为列名  ← 具体含义请点击下方的 [操作说明] 查看"));
    prgBar1 = plat::Named(new QProgressBar(t1), "prgBar1");
    btnHelp = plat::NamedButton(t1, QStringLiteral("btnHelp"), QStringLiteral("操作说明"));
    btnClear = plat::NamedButton(t1, QStringLiteral("btnClear"), QStringLiteral("条件清空"));
    btnConfirm = plat::NamedButton(t1, QStringLiteral("btnConfirm"), QStringLiteral("确定"));
    btnClose = plat::NamedButton(t1, QStringLiteral("btnClose"), QStringLiteral("退出"));

    auto* v1 = new QVBoxLayout(t1);
    auto* setRow = new QHBoxLayout;
    setRow->addWidget(new QLabel(QStringLiteral("选择账套："), t1));
    setRow->addWidget(cmbZT);
    setRow->addWidget(lblJzYM, 1);
    v1->addLayout(setRow);
    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(new QLabel(QStringLiteral("统计年份："), t1));
    periodRow->addLayout(
        PeriodRow(t1, {{y, QStringLiteral("年")}, {m1, QStringLiteral("月至")}, {m2, QStringLiteral("月")}}));
    periodRow->addStretch(1);
    v1->addLayout(periodRow);
    auto* middle = new QHBoxLayout;
    middle->addWidget(items);
    auto* right = new QVBoxLayout;
    right->addWidget(rdoGrpNum);
    right->addWidget(new QLabel(QStringLiteral("数值区间："), t1));
    right->addLayout(bounds);
    right->addWidget(chkItem5_1j);
    right->addWidget(chkLastAsCol);
    right->addStretch(1);
    middle->addLayout(right, 1);
    v1->addLayout(middle, 1);
    v1->addWidget(prgBar1);
    v1->addLayout(plat::ButtonRow({btnHelp, btnClear, btnConfirm, btnClose}));

    // ---- The result tab.
    QWidget* t2 = TabSheet2;
    chkLockLeft = plat::NamedCheck(t2, QStringLiteral("chkLockLeft"), QStringLiteral("锁定左侧列"));
    chkJfSL = plat::NamedCheck(t2, QStringLiteral("chkJfSL"), QStringLiteral("借方数量"));
    chkJfDJ = plat::NamedCheck(t2, QStringLiteral("chkJfDJ"), QStringLiteral("借方单价"));
    chkJfJE = plat::NamedCheck(t2, QStringLiteral("chkJfJE"), QStringLiteral("借方金额"));
    chkDfSL = plat::NamedCheck(t2, QStringLiteral("chkDfSL"), QStringLiteral("贷方数量"));
    chkDfDJ = plat::NamedCheck(t2, QStringLiteral("chkDfDJ"), QStringLiteral("贷方单价"));
    chkDfJE = plat::NamedCheck(t2, QStringLiteral("chkDfJE"), QStringLiteral("贷方金额"));
    StringGrid1 = plat::Named(new plat::StringGrid(t2), "StringGrid1");
    btnGridColHide = plat::NamedButton(t2, QStringLiteral("btnGridColHide"), QStringLiteral("不导出某些列"));
    btnToXls = plat::NamedButton(t2, QStringLiteral("btnToXls"), QStringLiteral("导出到 Excel"));
    auto* v2 = new QVBoxLayout(t2);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(chkLockLeft);
    // The six figure boxes start ticked, while chkLockLeft is left out here and starts unticked.
    for (QCheckBox* b : {chkJfSL, chkJfDJ, chkJfJE, chkDfSL, chkDfDJ, chkDfJE}) {
        b->setChecked(true);
        boxes->addWidget(b);
    }
    boxes->addStretch(1);
    for (QCheckBox* b : {chkLockLeft, chkJfSL, chkJfDJ, chkJfJE, chkDfSL, chkDfDJ, chkDfJE})
        connect(b, &QCheckBox::clicked, this, [this] { ApplyColumnChoice(); });
    v2->addLayout(boxes);
    v2->addWidget(StringGrid1, 1);
    v2->addLayout(plat::ButtonRow({btnGridColHide, btnToXls}));

    auto* all = new QVBoxLayout(this);
    all->addWidget(PageControl1);
    resize(800, 560);
    setToolTip(kOutputWindowHint);

    StringGrid1->SetDefaultRowHeight(30);
    // Runs at each repaint and reads the current m_layout, so a new run changes the drawing
    // without setting this handler again. Column 0 is not counted as a key column.
    StringGrid1->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& rect) {
        const QString text = SummaryCellText(StringGrid1, m_layout, col, row);
        const bool keyCol = col >= 1 && col < m_layout.fixedCols;
        if (m_layout.cross && row == 1 && col >= m_layout.fixedCols) {
            // Each value of the cross item covers six columns, and the colour changes per block.
            // With fixedCols = 3, columns 3 to 8 give 0 (green), 9 to 14 give 1 (blue) and 15 to
            // 20 give 2 % 2 = 0 (green again).
            p.fillRect(rect, kBlockColors[((col - m_layout.fixedCols) / 6) % 2]);
            p.setPen(StringGrid1->palette().color(QPalette::WindowText));
            p.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
            return;
        }
        // Only the key texts of a flat table are left-aligned; its heading row and its figures are
        // centred, as is the cross grid.
        const bool left = !m_layout.cross && keyCol && row >= 1;
        DrawOutputCell(p, StringGrid1, col, row, rect, text, left ? Qt::AlignLeft : Qt::AlignHCenter);
    };
    SendRightClickedCells(StringGrid1);
    // The clicked column is ignored: the whole row stands for one voucher.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { OpenVoucherOfRow(row); });

    connect(cmbZT, &QComboBox::activated, this, [this] { cmbZTSelect(); });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(btnClear, &QPushButton::clicked, this, [this] { ResetSummaryItems(); });
    connect(btnConfirm, &QPushButton::clicked, this, [this] { btnConfirmClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    connect(btnToXls, &QPushButton::clicked, this, [this] { btnToXlsClick(); });
    connect(btnGridColHide, &QPushButton::clicked, this, [this] { btnGridColHideClick(); });
    CheckWhenLeft(this, edtY, [this] { return edtYExit(); });
    CheckWhenLeft(this, edtM1, [this] { return edtMExit(true); });
    // A failed end month sends the operator back to the start month.
    CheckWhenLeft(this, edtM2, [this] {
        if (!edtMExit(false)) edtM1->setFocus();
        return true;
    });

    ActivateFirstLayout();
    KeyPreview = true;
    PageControl1->setCurrentIndex(0);
    ResetSummaryItems();
    FillZtComboBox(dsZtScTotal, cmbZT, true);
    // No set is preselected, so btnConfirmClick refuses to run until the operator picks one. The
    // activated signal comes only from a user's choice, so this line does not call cmbZTSelect.
    cmbZT->setCurrentIndex(-1);
}

// Calls FormClose itself, so the queries and helper windows are also released when the window is
// destroyed without being closed. The global pointer is cleared only if it still points to this
// instance.
TfrmScTotal::~TfrmScTotal() {
    FormClose();
    if (frmScTotal == this) frmScTotal = nullptr;
}

void TfrmScTotal::FormClose() {
    CloseQuery(m_result);
    CloseQuery(dsZtScTotal);
    FreeHelpWindow();
    // The calculator is deleted only when this window is its parent; one opened from another
    // window is left alone.
    if (frmCalc && frmCalc->parentWidget() == this) delete frmCalc;
    FreeColHideDialog();
}

// Serves both the clear button and the first showing. It resets the value field, the item ticks
// with their ranks and the interval bounds, but leaves the set, the period, chkItem5_1j and
// chkLastAsCol as they are.
void TfrmScTotal::ResetSummaryItems() {
    rdoGrpNum->SetItemIndex(2);
    chkItem[kItemInterval - 1]->setText(SummaryValueFieldAt(2).interval);
    for (int i = 0; i < kSummaryItems; ++i) chkItem[i]->setChecked(false);
    // Ticks and ranks must be cleared together, since the request is built from m_ranks and not
    // from the boxes.
    m_ranks.fill(0);
    ShowRanks();
    edtDJ[0]->setText(QStringLiteral("5000"));
    edtDJ[1]->setText(QStringLiteral("50000"));
    edtDJ[2]->clear();
    edtDJ[3]->clear();
}

// By the time clicked arrives the box already has its new state, so isChecked tells whether the
// item joins or leaves the ranking. The other items' labels may change too, hence the full
// refresh.
void TfrmScTotal::ItemClicked(int item) {
    RenumberSummaryItems(m_ranks, item, chkItem[item - 1]->isChecked());
    ShowRanks();
}

// Rank 0 means the item is not chosen and shows as blank.
void TfrmScTotal::ShowRanks() {
    for (int i = 0; i < kSummaryItems; ++i) lblOrder[i]->setText(m_ranks[i] ? QString::number(m_ranks[i]) : QString());
}

// Takes over the chosen set's database name and start period for the later checks. If the name is
// not found in the list, the previous set's values stay in force.
void TfrmScTotal::cmbZTSelect() {
    if (cmbZT->currentIndex() < 0 || !FindZtRow(dsZtScTotal, cmbZT->currentText())) return;
    const plat::Dataset& zt = *dsZtScTotal;
    m_dbName = zt.AsString("dbname").trimmed();
    m_beginYear = zt.AsInteger("beginYear");
    m_beginMonth = zt.AsInteger("beginMonth");
    const int jzYear = zt.AsInteger("jzYear"), jzMonth = zt.AsInteger("jzMonth");
    edtY->setText(QString::number(jzYear));
    if (ZtDbFileExists(m_dbName, false)) {
        lblJzYM->setText(QStringLiteral("[启用年月:%1.%2;记账年月:%3.%4]")
                             .arg(m_beginYear)
                             .arg(m_beginMonth)
                             .arg(jzYear)
                             .arg(jzMonth));
    } else {
        // An empty name marks the set as unusable: btnConfirmClick and OpenVoucherOfRow both
        // return at once on it.
        m_dbName.clear();
        plat::ShowMessage(QStringLiteral("账套所对应的数据库不存在!"));
    }
}

// Copies the inputs into req and stops at the first period box that is not a whole number, with a
// message naming it. Ranges are not tested here, and the bounds go over as plain text for the
// later steps.
bool TfrmScTotal::ReadRequest(SummaryRequest& req) {
    qint64 y = 0, m1 = 0, m2 = 0;
    const struct {
        QLineEdit* edit;
        qint64* value;
        const char* caption;
    } period[] = {{edtY, &y, "统计年份"}, {edtM1, &m1, "起始月"}, {edtM2, &m2, "终止月"}};
    for (const auto& p : period)
        if (!TryStrToInt(p.edit->text(), *p.value)) {
            plat::ShowMessage(QString::fromUtf8(p.caption) + kNotANumber);
            return false;
        }
    req.year = int(y);
    req.month1 = int(m1);
    req.month2 = int(m2);
    req.ranks = m_ranks;
    req.crossMode = chkLastAsCol->isChecked();
    req.level1 = chkItem5_1j->isChecked();
    // With no radio button selected the index is negative, and the first value field is used
    // instead.
    req.valueIndex = std::max(0, rdoGrpNum->ItemIndex());
    for (int i = 0; i < 4; ++i) req.bounds[i] = edtDJ[i]->text();
    return true;
}

// Each check returns before anything is changed in the grid, so a refused or failed run leaves the
// previous result standing. Once the query is open the order is fixed: layout, clearing, row
// count, filling, column choice.
void TfrmScTotal::btnConfirmClick() {
    if (cmbZT->currentIndex() < 0) {
        plat::ShowMessage(QStringLiteral("请选择一个账套！"));
        return;
    }
    if (m_dbName.isEmpty()) return;
    prgBar1->setRange(0, 10);
    prgBar1->setValue(0);
    SummaryRequest req;
    if (!ReadRequest(req)) return;
    // Lines cannot lie before the set's start; such a period is a slip of the operator's.
    if (req.year * 12 + req.month1 < m_beginYear * 12 + m_beginMonth) {
        plat::ShowMessage(QStringLiteral("时间不要早于启用年月！"));
        return;
    }
    const SummaryCheck check = CheckSummaryItems(req);
    if (!check.ok) {
        // A check can fail without a message; the run then ends silently.
        if (!check.message.isEmpty()) plat::ShowMessage(check.message);
        return;
    }
    const SummarySql sql = PrepareSummarySql(req, check);
    if (!OpenQueryArgs(m_result, m_dbName, sql.sql, sql.binds)) return;
    // Kept apart from edtY, which the operator may change after the run; a double click must open
    // the voucher of the year that was summed. It is set only after the query succeeded, so it
    // matches the rows shown.
    m_runYear = req.year;

    // The run: in cross mode the values of the last item first.
    QStringList values;
    const QList<int> items = ItemsInRankOrder(req.ranks);
    const QStringList fields = SummaryResultFields(req);
    // The result fields end with the figures, and the last key stands just before them. With two
    // keys and six figures there are 8 fields, and 8 - 6 - 1 = 1 is the second key.
    const QString lastField = items.isEmpty() ? QString() : fields[fields.size() - kSummaryFigures.size() - 1];
    if (req.crossMode) {
        values = CollectLastItemValues(*m_result, items.last(), lastField);
        // Without any value there is nothing to make columns from, so the box is unticked and the
        // layout below gets a value count of 0.
        if (values.isEmpty()) chkLastAsCol->setChecked(false);
    }
    // Must come before the grid is changed, because the draw handler and the row count below
    // depend on it.
    m_layout = SummaryLayoutOf(req, check.n, int(values.size()));
    // Row 0 and column 0 are skipped. Clearing happens before the test for an empty result, so a
    // period without data does not leave the last run's figures on the result tab.
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        for (int c = 1; c < StringGrid1->ColCount(); ++c) StringGrid1->SetCells(c, r, QString());
    StringGrid1->SetRowCount(m_layout.cross ? 4 : 2);

    if (m_result->IsEmpty()) {
        plat::ShowMessage(edtY->text() + QStringLiteral("年") + edtM1->text() + QStringLiteral("月～") + edtM2->text() +
                          QStringLiteral("月没有数据"));
        return;
    }
    if (m_layout.cross) BuildPivotSummaryGrid(StringGrid1, *m_result, m_layout, values, lastField, prgBar1);
    else BuildFlatSummaryGrid(StringGrid1, *m_result);
    // Building sets up new columns, so the choices still ticked from before must be applied again
    // before the tab is shown.
    ApplyColumnChoice();
    PageControl1->setCurrentIndex(1);
}

// Called after each build and each click on a column box. The flags go debit first, then credit,
// each as quantity, price, amount; the list is positional, so swapping two would hide the wrong
// column.
void TfrmScTotal::ApplyColumnChoice() {
    ApplySummaryColumnChoice(StringGrid1, m_layout, chkLockLeft->isChecked(),
                             {chkJfSL->isChecked(), chkJfDJ->isChecked(), chkJfJE->isChecked(), chkDfSL->isChecked(),
                              chkDfDJ->isChecked(), chkDfJE->isChecked()});
}

void TfrmScTotal::OpenVoucherOfRow(int row) {
    // A flat row names a voucher when both its month and its number are keys.
    if (m_layout.cross || row < 1 || row >= StringGrid1->RowCount() - 1 || m_dbName.isEmpty()) return;
    int monthCol = -1, pzhCol = -1;
    // The key columns depend on the chosen items and their ranks, so month and voucher number are
    // found by their heading text and not by a fixed position.
    for (int c = 1; c < m_layout.fixedCols; ++c) {
        if (StringGrid1->Cells(c, 0) == QStringLiteral("月")) monthCol = c;
        if (StringGrid1->Cells(c, 0) == QStringLiteral("凭证号")) pzhCol = c;
    }
    if (monthCol < 0 || pzhCol < 0) return;
    const QString month = StringGrid1->Cells(monthCol, row).trimmed(), pzh = StringGrid1->Cells(pzhCol, row).trimmed();
    // A row with either key blank does not identify a voucher, so the double click does nothing.
    if (month.isEmpty() || pzh.isEmpty()) return;
    ShowVoucher(this, cmbZT->currentText(), m_dbName, QString::number(m_runYear), month, pzh);
}

void TfrmScTotal::btnToXlsClick() {
    ExportStringGridToXls(StringGrid1, cmbZT->currentText().trimmed() + QStringLiteral("_凭证万能汇总统计表.xlsx"),
                          QString());
}

void TfrmScTotal::btnGridColHideClick() {
    // Created on first use and reused afterwards; it has no parent, so FormClose releases it
    // through FreeColHideDialog.
    if (!frmScGridColHide) frmScGridColHide = new TfrmScGridColHide(nullptr);
    // Must be set before the dialog is shown, as this global names the grid it works on.
    ColHideGrid = StringGrid1;
    frmScGridColHide->ShowModal();
}

bool TfrmScTotal::edtYExit() { return CheckYearText(edtY->text()); }

// The start month is checked alone against 1 to 12, the end month together with the start month's
// text.
bool TfrmScTotal::edtMExit(bool start) {
    if (start) return CheckFloatRange(QStringLiteral("起始月"), edtM1->text().trimmed(), 1, 12);
    return CheckEndMonth(edtM1->text(), edtM2->text().trimmed());
}

// Returning true swallows the key. The shared window keys come first; after that only printable
// characters typed into one of the four bound boxes are filtered, so Backspace, Enter and the
// arrows pass through.
bool TfrmScTotal::PreviewKey(QKeyEvent* event) {
    if (OutputWindowKey(this, event, {edtY, edtM1, edtM2})) return true;
    auto* ed = qobject_cast<QLineEdit*>(focusWidget());
    if (event->type() == QEvent::KeyPress && ed &&
        std::find(std::begin(edtDJ), std::end(edtDJ), ed) != std::end(edtDJ) && !event->text().isEmpty() &&
        event->text().at(0).isPrint()) {
        QChar k = event->text().at(0);
        // A null character from the filter means the key was rejected, which makes this return
        // true and keeps it out of the box.
        return FilterNumberKey(ed, k, kNumDecimal, 2).isNull();
    }
    return false;
}

}  // namespace lg
