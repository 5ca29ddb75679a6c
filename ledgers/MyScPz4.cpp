/*
 * One window shows a chosen account set's voucher statistics as a grid. A table of descriptors and
 * a parallel list of SQL sources, both indexed by the checked radio button, decide what is queried
 * and how the columns look. Clicking a set resolves its database name, clicking a statistic keeps
 * it, and both lead into Recompute, which opens the query, resets the grid and fills it. Amounts
 * stay raw in the cells and are formatted when drawn. Leaving a period box only checks it and
 * empties the grid, so fresh figures need another click on a set or a statistic.
 */
#include "ledgers/MyScPz4.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyIme.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyStringGrid.h"
#include "core/MyToXls.h"
#include "core/ui/MyCalc.h"
#include "ledgers/MyOutputWindow.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Outside.h"

namespace lg {

namespace {

// The grid's columns: 0 the row, 1 the year, 2 the month, 3 to 5 the statistic's own.
const int kGridCols = 6;

}  // namespace

// The table is a function-local static, built on the first call, so the returned reference stays
// valid for the life of the program and callers may keep it.
const VoucherStatistic& VoucherStatisticAt(int index) {
    static const QString pzh = QStringLiteral("凭证号"), jf = QStringLiteral("借方总计"),
                         df = QStringLiteral("贷方总计");
    // Row order matters: entry i here, sources[i] in OpenVoucherStatistic and the button rdoXM[i]
    // must all mean the same statistic. A width of 0 goes with an empty title and field, and the
    // last number is the grid column of the debit total, with credit in the column after it.
    static const VoucherStatistic table[kVoucherStatistics] = {
        {QStringLiteral("各月凭证总张数"),
         {QStringLiteral("最大凭证号"), QStringLiteral("凭证总张数"), {}},
         {QStringLiteral("pzhMax"), QStringLiteral("pzhSum"), {}},
         {80, 80, 0},
         0},
        {QStringLiteral("各月凭证号序列"),
         {pzh, QStringLiteral("分录行数"), {}},
         {QStringLiteral("pzh"), QStringLiteral("lines"), {}},
         {80, 80, 0},
         0},
        {QStringLiteral("各月非法凭证号"), {pzh, {}, {}}, {QStringLiteral("pzh"), {}, {}}, {80, 0, 0}, 0},
        {QStringLiteral("各月借贷方总计"),
         {jf, df, {}},
         {QStringLiteral("jfjeHJ"), QStringLiteral("dfjeHJ"), {}},
         {120, 120, 0},
         3},
        {QStringLiteral("各月借贷方总计(只显示借贷不平衡者)"),
         {jf, df, {}},
         {QStringLiteral("jfjeHJ"), QStringLiteral("dfjeHJ"), {}},
         {120, 120, 0},
         3},
        {QStringLiteral("各月每张凭证借贷方总计"),
         {pzh, jf, df},
         {QStringLiteral("pzh"), QStringLiteral("jfjeHJ"), QStringLiteral("dfjeHJ")},
         {50, 120, 120},
         4},
        {QStringLiteral("各月每张凭证借贷方总计(只显示借贷不平衡者)"),
         {pzh, jf, df},
         {QStringLiteral("pzh"), QStringLiteral("jfjeHJ"), QStringLiteral("dfjeHJ")},
         {50, 120, 120},
         4},
    };
    // Out-of-range indexes are clamped rather than rejected: -1 gives entry 0 and 9 gives entry 6.
    // OpenVoucherStatistic clamps the same way, so the layout and the query cannot drift apart.
    return table[qBound(0, index, kVoucherStatistics - 1)];
}

bool OpenVoucherStatistic(Query& q, const QString& db, int index, const QString& year, const QString& month1,
                          const QString& month2) {
    qint64 y = 0, m1 = 0, m2 = 0;
    // Closing comes before parsing, so a period that is not a number leaves q closed instead of
    // still holding the previous result.
    CloseQuery(q);
    if (!TryStrToInt(year, y) || !TryStrToInt(month1, m1) || !TryStrToInt(month2, m2)) return false;
    // The first three sources are restricted to the year here; the totals take it as their third
    // parameter.
    static const char* const sources[kVoucherStatistics] = {
        "select * from Pzh_YMPzhSum where year = ? and month >= ? and month <= ? order by year, month",
        "select year, month, pzh, count(*) as lines from pzGL where year = ? and month >= ? and month <= ? "
        "group by year, month, pzh order by year, month, pzh",
        "select * from Pzh_YMPzhIllegal where year = ? and month >= ? and month <= ? order by year, month, pzh",
        "select * from JD_YM where month >= ? and month <= ? order by year, month",
        "select * from JD_YM_Not where month >= ? and month <= ? order by year, month",
        "select * from JD_YM_Pzh where month >= ? and month <= ? order by year, month, pzh",
        "select * from JD_YM_Pzh_Not where month >= ? and month <= ? order by year, month, pzh"};
    const int i = qBound(0, index, kVoucherStatistics - 1);
    const QString sql = QString::fromUtf8(sources[i]);
    // The split at 3 must follow the source list: entries 0 to 2 have three placeholders, the rest
    // only two for the months. For 2024, months 2 to 5, entry 1 binds 2024, 2, 5, while entry 3
    // binds 2, 5 and hands over "0", "z" and "2024" as separate parameters.
    if (i < 3) return OpenQueryArgs(q, db, sql, {y, m1, m2});
    return OpenQueryArgs(q, db, sql, {m1, m2}, QStringLiteral("0"), QStringLiteral("z"), QString::number(y));
}

QString StatisticCellText(int index, int col, int row, const QString& text) {
    const int first = VoucherStatisticAt(index).firstAmountCol;
    // Row 0 holds the titles and is left alone. The test first > 0 is needed because statistics
    // without amounts store 0, which would otherwise match columns 0 and 1, the row number and the
    // year. With first = 4, columns 4 and 5 are formatted and the voucher number in column 3 is
    // not.
    if (row >= 1 && first > 0 && (col == first || col == first + 1)) return AmountCellText(text);
    return text.trimmed();
}

TfrmScPz4::TfrmScPz4(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmScPz4"));
    SetCaption(QStringLiteral("凭证相关信息"));
    pnlZT = plat::Named(new QLabel(this), "pnlZT");
    lstZT = plat::Named(new QListWidget(this), "lstZT");
    Panel3 = plat::Named(new QLabel(QStringLiteral("当前帐套"), this), "Panel3");
    const lg::PeriodEdit y = MakePeriodEdit(this, "edtY1", "UpDownY1", 1972, 3000, plat::shell::Today().year());
    const lg::PeriodEdit m1 = MakePeriodEdit(this, "edtM1", "UpDownM1", 1, 12, 1);
    const lg::PeriodEdit m2 = MakePeriodEdit(this, "edtM2", "UpDownM2", 1, 12, 12);
    edtY1 = y.edit;
    UpDownY1 = y.upDown;
    edtM1 = m1.edit;
    UpDownM1 = m1.upDown;
    edtM2 = m2.edit;
    UpDownM2 = m2.upDown;
    auto* statistics = new QGroupBox(this);
    auto* sv = new QVBoxLayout(statistics);
    for (int i = 0; i < kVoucherStatistics; ++i) {
        rdoXM[i] = new QRadioButton(VoucherStatisticAt(i).caption, statistics);
        rdoXM[i]->setObjectName(QStringLiteral("rdoXM%1").arg(i + 1));
        sv->addWidget(rdoXM[i]);
        // The clicked signal fires for the operator's click but not for setChecked, so the
        // preselection below does not run Recompute while StringGrid1 and Panel4 are still
        // uncreated. Clicking the button that is already checked computes the statistic again.
        connect(rdoXM[i], &QRadioButton::clicked, this, [this] { Recompute(); });
    }
    rdoXM[0]->setChecked(true);
    StringGrid1 = plat::Named(new plat::StringGrid(this), "StringGrid1");
    Panel4 = plat::Named(new QLabel(this), "Panel4");
    btnToXLS = plat::NamedButton(this, QStringLiteral("btnToXLS"), QStringLiteral("导出到Excel"));
    btnClose = plat::NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));

    auto* period = new QWidget(this);
    period->setObjectName(QStringLiteral("pnlPeriod"));
    plat::SetPanelColor(period, QColor(211, 211, 211));
    plat::SetPanelColor(Panel4, QColor(211, 211, 211));
    auto* ph = new QHBoxLayout(period);
    ph->addWidget(new QLabel(QStringLiteral("时间区段："), period));
    ph->addLayout(
        PeriodRow(period, {{y, QStringLiteral("年")}, {m1, QStringLiteral("月至")}, {m2, QStringLiteral("月")}}));
    ph->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(pnlZT);
    left->addWidget(lstZT, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(Panel3);
    right->addWidget(period);
    right->addWidget(statistics);
    right->addWidget(StringGrid1, 1);
    right->addWidget(Panel4);
    right->addLayout(plat::ButtonRow({btnToXLS, btnClose}));
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(right, 3);
    setFixedSize(760, 620);
    setToolTip(kOutputWindowHint);

    StringGrid1->SetDefaultRowHeight(30);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The formatter runs at paint time with the statistic checked at that moment, and the stored
    // cell text is not changed by it.
    StringGrid1->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& rect) {
        DrawOutputCell(p, StringGrid1, col, row, rect,
                       StatisticCellText(Statistic(), col, row, StringGrid1->Cells(col, row)), Qt::AlignHCenter);
    };
    SendRightClickedCells(StringGrid1);

    connect(lstZT, &QListWidget::itemClicked, this, [this] { lstZTClick(); });
    connect(btnToXLS, &QPushButton::clicked, this, [this] { btnToXLSClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    CheckWhenLeft(this, edtY1, [this] { return edtY1Exit(); });
    CheckWhenLeft(this, edtM1, [this] { return edtM1Exit(); });
    // A failed end month sends the operator back to the start month.
    CheckWhenLeft(this, edtM2, [this] {
        if (!edtM2Exit()) edtM1->setFocus();
        return true;
    });
    // Clicking the year's arrows need not take the focus through edtY1, so eventFilter runs the
    // year check on mouse release.
    UpDownY1->installEventFilter(this);

    ActivateFirstLayout();
    KeyPreview = true;
    // Matches the button preselected above, so the empty grid already has the right titles before
    // a set is chosen.
    LayOutColumns(0);
    // The list is filled from dsZtScPz4, which must stay open while the window lives: lstZTClick
    // looks the clicked name up in it again.
    FillZtListBox(dsZtScPz4, lstZT, true);
    pnlZT->setText(QStringLiteral("选择账套( 共 %1 个)").arg(lstZT->count()));
}

TfrmScPz4::~TfrmScPz4() {
    // Within a destructor the virtual call resolves to this class's own FormClose, while m_stat
    // still exists. It may run after an ordinary close as well, so its steps have to tolerate
    // being repeated.
    FormClose();
    if (frmScPz4 == this) frmScPz4 = nullptr;
}

void TfrmScPz4::FormClose() {
    CloseQuery(m_stat);
    CloseQuery(dsZtScPz4);
    // The calculator is shared through a global pointer, so it is deleted only when this window is
    // its parent; one opened from another window stays.
    if (frmCalc && frmCalc->parentWidget() == this) delete frmCalc;
}

int TfrmScPz4::Statistic() const {
    for (int i = 0; i < kVoucherStatistics; ++i)
        if (rdoXM[i]->isChecked()) return i;
    return 0;
}

void TfrmScPz4::lstZTClick() {
    const QListWidgetItem* it = lstZT->currentItem();
    // The lookup uses the item's text untrimmed, as the list holds it, and the fields read below
    // come from the row it finds. When nothing is found, the previously chosen set stays in force.
    if (!it || !FindZtRow(dsZtScPz4, it->text())) return;
    const QString name = it->text().trimmed();
    const plat::Dataset& zt = *dsZtScPz4;
    m_dbName = zt.AsString("dbname").trimmed();
    // With the database file missing, the name is cleared but the caption still shows the set, and
    // Recompute then leaves the grid empty.
    if (!ZtDbFileExists(m_dbName, true)) m_dbName.clear();
    // The arg calls bind to the literal before the name is joined on, so a percent sign within a
    // set name is not taken for a placeholder. A set begun in 2023.1 and posted to 2024.5 reads
    // "(启用年月：2023.1；记账年月：2024.5)" after its name.
    Panel3->setText(name + QStringLiteral("(启用年月：%1.%2；记账年月：%3.%4)")
                               .arg(zt.AsInteger("beginYear"))
                               .arg(zt.AsInteger("beginMonth"))
                               .arg(zt.AsInteger("jzYear"))
                               .arg(zt.AsInteger("jzMonth")));
    Recompute();
}

// Shrinks the grid to the title row and one blank row numbered 1. The open query is not touched.
void TfrmScPz4::EmptyGrid() {
    StringGrid1->SetRowCount(2);
    for (int c = 0; c < StringGrid1->ColCount(); ++c) StringGrid1->SetCells(c, 1, QString());
    StringGrid1->SetCells(0, 1, QStringLiteral("1"));
}

void TfrmScPz4::LayOutColumns(int index) {
    const VoucherStatistic& s = VoucherStatisticAt(index);
    SetGridHeader(StringGrid1, {QStringLiteral("行号"), QStringLiteral("年"), QStringLiteral("月"), s.titles[0],
                                s.titles[1], s.titles[2]});
    // The first three widths are fixed; a 0 from the descriptor hides the column, so this has to
    // run again at each change of statistic to bring back columns hidden by the last one.
    const int widths[kGridCols] = {28, 60, 40, s.widths[0], s.widths[1], s.widths[2]};
    for (int c = 0; c < kGridCols; ++c) StringGrid1->SetColWidths(c, widths[c]);
}

void TfrmScPz4::Recompute() {
    Panel4->clear();
    const int index = Statistic();
    // The result is not tested here because a failure shows up below as a query that is null or
    // inactive. Without a set the old query is closed, so no earlier set's rows remain open.
    if (!m_dbName.isEmpty()) OpenVoucherStatistic(m_stat, m_dbName, index, edtY1->text(), edtM1->text(), edtM2->text());
    else CloseQuery(m_stat);
    // The grid is reset before the early return, so a failed or impossible query leaves an empty
    // table under the new titles rather than the old figures.
    EmptyGrid();
    LayOutColumns(index);
    if (m_dbName.isEmpty() || !m_stat || !m_stat->Active()) return;
    const VoucherStatistic& s = VoucherStatisticAt(index);
    int n = 0;
    FillGridFromDataset(StringGrid1, m_stat.get(), [&](const plat::Dataset& q) {
        // The counter gives both the row number and, afterwards, the test for an empty result. For
        // statistic 5, the third record might give 3, 2024, 2, 7 and the two totals; an unused
        // field still adds an empty text so that each row has six.
        QStringList texts = {QString::number(++n), q.AsString("year"), q.AsString("month")};
        for (const QString& f : s.fields) texts << (f.isEmpty() ? QString() : q.AsString(f));
        return texts;
    });
    // An empty result also arises when the start month lies after the end month, since no month
    // satisfies both bounds.
    if (n == 0) {
        StringGrid1->SetCells(0, 1, QStringLiteral("1"));
        Panel4->setText(QStringLiteral("没有满足条件的记录！"));
    }
    for (int r = 0; r < StringGrid1->RowCount(); ++r)
        for (int c = 0; c < kGridCols; ++c)
            if (auto* it = StringGrid1->item(r, c)) it->setTextAlignment(Qt::AlignCenter);
}

void TfrmScPz4::btnToXLSClick() {
    const QListWidgetItem* it = lstZT->currentItem();
    // A list can have a current item that is not selected, so both are required before the set's
    // name is used for the file.
    if (!it || !it->isSelected()) return;
    ExportStringGridToXls(StringGrid1, it->text().trimmed() + QStringLiteral("_凭证相关信息.xlsx"), QString());
}

bool TfrmScPz4::edtY1Exit() {
    const bool ok = CheckYearText(edtY1->text());
    EmptyGrid();
    return ok;
}

bool TfrmScPz4::edtM1Exit() {
    const bool ok = CheckFloatRange(QStringLiteral("起始月"), edtM1->text().trimmed(), 1, 12);
    EmptyGrid();
    return ok;
}

bool TfrmScPz4::edtM2Exit() {
    double low = 1;
    // An unreadable start month falls back to 1, set again in case the failed conversion changed
    // the variable. With start month 5, an end month of 3 fails the range 5 to 12.
    if (!TryStrToFloat(edtM1->text(), low)) low = 1;
    const bool ok = CheckFloatRange(QStringLiteral("终止月"), edtM2->text().trimmed(), low, 12);
    EmptyGrid();
    return ok;
}

bool TfrmScPz4::PreviewKey(QKeyEvent* event) { return OutputWindowKey(this, event, {edtY1, edtM1, edtM2}); }

bool TfrmScPz4::eventFilter(QObject* watched, QEvent* event) {
    // The check comes last in the condition because it shows messages and empties the grid, so it
    // must run only for this release. The event is still passed on, so the spin box handles it as
    // usual.
    if (watched == UpDownY1 && event->type() == QEvent::MouseButtonRelease && !edtY1Exit()) edtY1->setFocus();
    return plat::Form::eventFilter(watched, event);
}

}  // namespace lg
