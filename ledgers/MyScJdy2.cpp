/*
 * Shows one month's balances of a chosen account set in a string grid. A click on a set opens the
 * kind's saved query, sums its rows into eight totals and copies them to grid cells. Column clicks
 * then answer from the stored totals, and printing and export read the grid, while the account
 * filter goes back to the open query and rebuilds both. m_kind, m_totals, m_subjects and the grid
 * describe the rows of m_query, so they have to be renewed together.
 */
#include "ledgers/MyScJdy2.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "core/MyNumbers.h"
#include "core/ui/MyHelp.h"
#include "ledgers/MyKjkmFilt.h"
#include "ledgers/MyScJdy2Set.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "platform/sheet/Workbook.h"
#include "platform/shell/Outside.h"

namespace lg {

QString Jdy2QueryName(int kind) {
    switch (kind) {
    case kScJdZz: return QStringLiteral("JDY_YM_kmzz2");
    case kScJdMx: return QStringLiteral("JDY_YM_kmmx2");
    default: return QStringLiteral("JDY_YM_Kmfz6");
    }
}

// The sort names fields that this code reads only from auxiliary rows; the account kinds call
// their code 科目代码. For them sortByFz is therefore ignored, whatever the caller passes.
bool OpenJdy2Overview(Query& q, const QString& dbName, int kind, const QString& year, const QString& month,
                      bool sortByFz) {
    CloseQuery(q);
    QString sql = QStringLiteral("SELECT * FROM ") + Jdy2QueryName(kind);
    if (kind == kScJdFz && sortByFz) sql += QStringLiteral(" ORDER BY fzkmmc COLLATE lg, kjdm");
    return OpenQuery(q, dbName, sql, QStringLiteral("0"), QStringLiteral("z"), year.trimmed(), month.trimmed());
}

QString Jdy2CodeField(int kind) { return kind == kScJdFz ? QStringLiteral("kjdm") : QStringLiteral("科目代码"); }

QString Jdy2NameField(int kind) { return kind == kScJdFz ? QStringLiteral("kjkmmc") : QStringLiteral("科目名称"); }

namespace {

// The fields of a kind in the order of the grid's columns 4 to 16 (direction, six amounts, six
// quantities); the level-1 and detail kinds have no quantities.
struct Jdy2Fields {
    // Balance direction: 0 is debit, any other value credit.
    const char* fx;
    const char* amounts[6];
    // Null pointers for the account kinds, so test the kind before using one as a field name.
    const char* quantities[6];
};
const Jdy2Fields kAccountFields = {
    "余额方向", {"年初余额", "借方月计", "贷方月计", "借方累计", "贷方累计", "余额"}, {}};
const Jdy2Fields kFzFields = {"kjfx",
                              {"ncJE", "jfjeYJ", "dfjeYJ", "jfjeLJ", "dfjeLJ", "jeYE"},
                              {"ncSL", "jfslYJ", "dfslYJ", "jfslLJ", "dfslLJ", "slYE"}};
const Jdy2Fields& FieldsOf(int kind) { return kind == kScJdFz ? kFzFields : kAccountFields; }

// Columns 11 to 16 have no names here: they hold the quantities, each 6 to the right of its amount
// column, as kJyNc 5 and 11.
enum Jdy2Col {
    kJyRow,
    kJyKjdm,
    kJyKjmc,
    kJyFzmc,
    kJyFx,
    kJyNc,
    kJyJfYJ,
    kJyDfYJ,
    kJyJfLJ,
    kJyDfLJ,
    kJyYe,
    kJyCols = 17
};

QString SideLines(double debit, double credit) {
    return QStringLiteral("本列借方合计=") + FloatToStr(debit) + QStringLiteral("\n本列贷方合计=") + FloatToStr(credit);
}

}  // namespace

// Walks the whole dataset and leaves the cursor on the first row. The direction field decides
// where both balances of a row go: a debit row of 100 and a credit row of 30 give yeDebit 100 and
// yeCredit 30, not a net 70.
Jdy2Totals ComputeJdy2Totals(plat::Dataset& q, int kind) {
    Jdy2Totals t;
    const Jdy2Fields& f = FieldsOf(kind);
    for (q.First(); !q.Eof(); q.Next()) {
        const bool debit = q.AsInteger(f.fx) == 0;
        (debit ? t.ncDebit : t.ncCredit) += q.AsFloat(f.amounts[0]);
        t.jfYJ += q.AsFloat(f.amounts[1]);
        t.dfYJ += q.AsFloat(f.amounts[2]);
        t.jfLJ += q.AsFloat(f.amounts[3]);
        t.dfLJ += q.AsFloat(f.amounts[4]);
        (debit ? t.yeDebit : t.yeCredit) += q.AsFloat(f.amounts[5]);
    }
    q.First();
    // Rounded once after summing, not row by row, to drop the binary residue of adding doubles:
    // 0.1 + 0.2 is stored as slightly more than 0.3 and comes out as 0.3.
    for (double* v : {&t.ncDebit, &t.ncCredit, &t.jfYJ, &t.dfYJ, &t.jfLJ, &t.dfLJ, &t.yeDebit, &t.yeCredit})
        *v = RoundTo(*v, kAmountPlaces);
    return t;
}

// Balance columns give two lines, one per side, and movement columns a single sum. Text and
// quantity columns give an empty string, since no totals are kept for them.
QString Jdy2SumLine(const Jdy2Totals& t, int col) {
    switch (col) {
    case kJyNc: return SideLines(t.ncDebit, t.ncCredit);
    case kJyJfYJ: return QStringLiteral("本列合计=") + FloatToStr(t.jfYJ);
    case kJyDfYJ: return QStringLiteral("本列合计=") + FloatToStr(t.dfYJ);
    case kJyJfLJ: return QStringLiteral("本列合计=") + FloatToStr(t.jfLJ);
    case kJyDfLJ: return QStringLiteral("本列合计=") + FloatToStr(t.dfLJ);
    case kJyYe: return SideLines(t.yeDebit, t.yeCredit);
    default: return {};
    }
}

void SetUpJdy2Grid(plat::StringGrid* g, int kind, bool dspAll) {
    const bool fz = kind == kScJdFz;
    // A column that a kind does not show keeps its place with width -1, so the column numbers are
    // the same for all kinds.
    const int qty = fz && dspAll ? 100 : -1;
    SetScGridColumns(
        g,
        {QStringLiteral("行号"), QStringLiteral("科目代码"), QStringLiteral("科目名称"), QStringLiteral("辅助科目"),
         QStringLiteral("方向"), QStringLiteral("年初余额"), QStringLiteral("借方月计"), QStringLiteral("贷方月计"),
         QStringLiteral("借方累计"), QStringLiteral("贷方累计"), QStringLiteral("月末余额"),
         QStringLiteral("☆ 年初余额"), QStringLiteral("☆ 借方月计"), QStringLiteral("☆ 贷方月计"),
         QStringLiteral("☆ 借方累计"), QStringLiteral("☆ 贷方累计"), QStringLiteral("☆ 月末余额")},
        {28, 80, 160, fz ? 120 : -1, 40, 100, 100, 100, 100, 100, 100, qty, qty, qty, qty, qty, qty});
}

// The amount columns, the quantity columns and the text columns. The literal numbers must stay in
// step with kJyYe + 1 + i in FillJdy2Grid.
ScGridLook Jdy2Look() {
    return {{kJyNc, kJyJfYJ, kJyDfYJ, kJyJfLJ, kJyDfLJ, kJyYe}, {11, 12, 13, 14, 15, 16}, {kJyKjdm, kJyKjmc, kJyFzmc}};
}

void FillJdy2Grid(plat::StringGrid* g, plat::Dataset& q, int kind, std::vector<qint64>& subjects) {
    const bool fz = kind == kScJdFz;
    const Jdy2Fields& f = FieldsOf(kind);
    // Element 0 stands for the title row, so that the element pushed for the first record gets
    // index 1, its grid row.
    subjects.assign(1, 0);
    // Hidden while the cells are written, so that the grid is not painted in a half-filled state;
    // it is shown again after the columns are fitted.
    g->hide();
    for (q.First(); !q.Eof(); q.Next()) {
        const int r = q.RecNo();
        g->SetCells(kJyRow, r, QString::number(r));
        g->SetCells(kJyKjdm, r, q.AsString(Jdy2CodeField(kind)));
        g->SetCells(kJyKjmc, r, q.AsString(Jdy2NameField(kind)));
        g->SetCells(kJyFzmc, r, fz ? q.AsString("fzkmmc") : QString());
        g->SetCells(kJyFx, r, q.AsInteger(f.fx) != 0 ? QStringLiteral("贷") : QStringLiteral("借"));
        for (int i = 0; i < 6; ++i) {
            g->SetCells(kJyNc + i, r, ScAmountCell(q.AsFloat(f.amounts[i])));
            // The quantities are filled whether or not their columns are shown, which lets
            // chkDspALLClick work by widths alone. For the account kinds the field names are null
            // and must not be read.
            g->SetCells(kJyYe + 1 + i, r, fz ? ScQuantityCell(q.AsFloat(f.quantities[i])) : QString());
        }
        subjects.push_back(fz ? q.AsLargeInt("fzdm1") : 0);
    }
    q.First();
    FitScGridColumns(g, Jdy2Look());
    g->show();
}

// The result is a count from column 0: 4 covers row number, code, name and subject, 3 stops before
// the subject column.
int Jdy2FixedCols(bool locked, int kind) { return !locked ? 1 : kind == kScJdFz ? 4 : 3; }

// ---- The window ------------------------------------------------------------------------------

TfrmScJdy2::TfrmScJdy2(QWidget* parent)
    : TScJdForm("frmScJdy2", QStringLiteral("科目借贷余一览表"), QStringLiteral("正在导出数据，请稍候......"),
                QStringLiteral("月"), true, dsZtScJdy2, parent) {
    chkSort = new QCheckBox(QStringLiteral("按辅助科目－会计科目排序"), this);
    chkSort->setObjectName("chkSort");
    chkLockKM = new QCheckBox(QStringLiteral("锁定科目列"), this);
    chkLockKM->setObjectName("chkLockKM");
    btnFilt = plat::NamedButton(this, "btnFilt", QStringLiteral("科目过滤"));
    btnHelp = plat::NamedButton(this, "btnHelp", QStringLiteral("操作说明"));
    m_kindRow->insertWidget(m_kindRow->count() - 1, chkSort);
    m_panel3Row->addWidget(chkLockKM);
    m_buttonRow->insertWidget(m_buttonRow->indexOf(btnPrint), btnFilt);
    m_buttonRow->insertWidget(m_buttonRow->indexOf(btnClose), btnHelp);
    {
        // The spin box is set without its signals reaching any slot, so the edit is written here
        // directly.
        const QSignalBlocker block(UpDownM1);
        const int month = plat::shell::Today().month();
        UpDownM1->setValue(month);
        edtM1->setText(QString::number(month));
    }
    AddEnterOrder({edtY1, edtM1}, true);
    connect(chkLockKM, &QCheckBox::clicked, this, &TfrmScJdy2::chkLockKMClick);
    connect(btnFilt, &QPushButton::clicked, this, &TfrmScJdy2::btnFiltClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmScJdy2::btnHelpClick);

    InstallScGridLook(StringGrid1, Jdy2Look());
    SetUpJdy2Grid(StringGrid1, Kind(), chkDspALL->isChecked());
    // Quantities and the sort by subject exist only for the auxiliary kind.
    chkDspALL->setVisible(Kind() == kScJdFz);
    chkSort->setVisible(Kind() == kScJdFz);
    // The layout follows a resize, never below the size the window was made with.
    setMinimumSize(size());
}

TfrmScJdy2::~TfrmScJdy2() {
    FreeDialogs();
    CloseQuery(m_query);
    CloseQuery(dsZtScJdy2);
}

QString TfrmScJdy2::RowFilter() const { return m_query ? m_query->Filter() : QString(); }

void TfrmScJdy2::ClearGrid() {
    // The rows of the open query no longer match the edits: the filter and the outputs wait for
    // the next set click.
    CloseQuery(m_query);
    m_totals = {};
    m_subjects.clear();
    ClearScGrid(StringGrid1);
}

// m_kind is left alone: it changes only in lstZTClick, together with the query it describes.
void TfrmScJdy2::KindChanged() { chkSort->setVisible(Kind() == kScJdFz); }

// Loads the chosen set. The kind is stored before the query opens, because the totals, the grid
// and later the filter all pick their field names by it.
void TfrmScJdy2::lstZTClick() {
    ChooseSet();
    ClearGrid();
    lblSum->clear();
    m_kind = Kind();
    if (!m_zt.dbName.isEmpty() && OpenJdy2Overview(m_query, m_zt.dbName, m_kind, edtY1->text(), edtM1->text(),
                                                   m_kind == kScJdFz && chkSort->isChecked()))
        m_totals = ComputeJdy2Totals(*m_query, m_kind);
    // Runs even when nothing was opened, so that the columns still follow the chosen kind.
    ShowRows();
    if (!m_query || !m_query->Active() || m_query->IsEmpty()) {
        lblNOData->show();
        lblLoading->hide();
    }
}

// Rebuilds the grid from m_query as it stands; used after a load and after a new filter.
void TfrmScJdy2::ShowRows() {
    ClearScGrid(StringGrid1);
    SetUpJdy2Grid(StringGrid1, m_kind, chkDspALL->isChecked());
    if (m_query && m_query->Active()) FillJdy2Grid(StringGrid1, *m_query, m_kind, m_subjects);
    ApplyLock();
}

void TfrmScJdy2::ApplyLock() { StringGrid1->SetFixedCols(Jdy2FixedCols(chkLockKM->isChecked(), m_kind)); }

void TfrmScJdy2::chkLockKMClick() { ApplyLock(); }

void TfrmScJdy2::chkDspALLClick() {
    for (int c = 11; c < kJyCols; ++c) StringGrid1->SetColWidths(c, chkDspALL->isChecked() ? 100 : -1);
}

void TfrmScJdy2::StringGrid1Click(int col, int row) {
    (void)row;
    if (!m_chosen) return;
    lblSum->clear();
    lblSum->setText(Jdy2SumLine(m_totals, col));
}

void TfrmScJdy2::StringGrid1DblClick() {
    OpenRowLedger(edtY1->text(), edtM1->text(), {kJyKjdm, kJyKjmc, kJyFzmc}, m_kind, m_subjects);
}

// Filters the open query by the ticked accounts and rebuilds totals and rows.
void TfrmScJdy2::btnFiltClick() {
    if (!m_chosen || !m_query || !m_query->Active() || m_query->RecordCount() < 3) {
        plat::ShowMessage(QStringLiteral("没有数据或数据太少！"));
        return;
    }
    // Created once and reused. The destroyed handler resets the global pointer, so that it never
    // dangles if the window goes with its parent.
    if (!frmKjkmFilt) {
        frmKjkmFilt = new TfrmKjkmFilt(this);
        connect(frmKjkmFilt, &QObject::destroyed, [] { frmKjkmFilt = nullptr; });
    }
    frmKjkmFilt->SetEntries(KjkmFiltEntries(*m_query, Jdy2CodeField(m_kind), Jdy2NameField(m_kind)));
    // Cleared before the window opens, so that closing it without confirming counts as a cancel.
    KjkmFiltConfirmed = false;
    frmKjkmFilt->ShowModal();
    if (!KjkmFiltConfirmed) return;
    const QStringList ticked = frmKjkmFilt->Ticked();
    const QString filter = KjkmFilterText(ticked, Jdy2CodeField(m_kind));
    // The refusal comes before SetFilter, so the former filter, totals and rows stay in place.
    if (!ticked.isEmpty() && !KjkmFilterFits(filter)) {
        plat::ShowMessage(QStringLiteral("勾选了太多的科目，无法过滤！"));
        return;
    }
    m_query->SetFilter(filter);
    m_totals = ComputeJdy2Totals(*m_query, m_kind);
    ShowRows();
}

// The settings travel through globals that the format window reads in its FormShow, so they must
// be set before ShowModal. The window is kept between calls, and with it the title and decimals
// typed earlier.
bool TfrmScJdy2::AskFormat() {
    if (!frmScJdy2Set) frmScJdy2Set = new TfrmScJdy2Set();
    ScJdy2SetIsFz = m_kind == kScJdFz;
    ScJdy2SetDspAll = chkDspALL->isChecked();
    ScJdy2SetSort = chkSort->isChecked();
    ScJdy2SetOK = false;
    frmScJdy2Set->ShowModal();
    repaint();
    return ScJdy2SetOK;
}

// The sheet is built from the grid, not the query, and so holds the rows as filtered. The format
// window supplies the layout options; the unit name, year and month are added here.
void TfrmScJdy2::Output(bool print) {
    if (!EnoughToOutput() || !AskFormat()) return;
    Jdy2SheetOptions o = frmScJdy2Set->Options();
    o.dwmc = m_zt.dwmc;
    o.year = edtY1->text().trimmed();
    o.month = edtM1->text().trimmed();
    lblSum->clear();
    WriteSheet(print, QStringLiteral("借贷余一览表"),
               [&](plat::sheet::Sheet& s) { return BuildJdy2Sheet(s, *StringGrid1, o); });
}

void TfrmScJdy2::btnPrintClick() { Output(true); }

void TfrmScJdy2::btnToXLSClick() { Output(false); }

void TfrmScJdy2::btnHelpClick() { ShowHelpTopic(8); }

// Called from both FormClose and the destructor; resetting the pointers makes the second call
// harmless. The format window has no parent, so nothing else here would delete it.
void TfrmScJdy2::FreeDialogs() {
    delete frmKjkmFilt;
    frmKjkmFilt = nullptr;
    delete frmScJdy2Set;
    frmScJdy2Set = nullptr;
    FreeHelpWindow();
}

void TfrmScJdy2::FormClose() {
    CloseQuery(m_query);
    FreeDialogs();
    TScJdForm::FormClose();
}

}  // namespace lg
