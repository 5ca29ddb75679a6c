/*
 * Shows the debit and credit sums per subject and month for one account set, a year and a range of
 * months, and prints or exports them as a sheet. A click on a set opens m_summary, adds it up,
 * counts the vouchers and fills the grid; m_subjects runs parallel to the grid rows so that a
 * double-click can open the ledger of a row. The sheet is built from the grid's text, not from the
 * dataset. Kind() decides the query and the visible columns, and it must be the same for opening,
 * filling and output.
 */
#include "ledgers/MyScJd2.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include "core/MyCheckInput.h"
#include "core/MyNumbers.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"
#include "platform/sheet/Workbook.h"

namespace lg {

using plat::sheet::HAlign;
using plat::sheet::LineStyle;
using plat::sheet::Range;
using plat::sheet::Sheet;
using plat::sheet::Style;
using plat::sheet::VAlign;

// The result is put into the SQL text as a name, which cannot be a bound parameter, so it comes
// from this fixed list.
QString Jd2QueryName(int kind) {
    switch (kind) {
    case kScJdZz: return QStringLiteral("JD_YM_kmzz");
    case kScJdMx: return QStringLiteral("JD_YM_kmmx1");
    default: return QStringLiteral("JD_YM_kmfz1");
    }
}

// Rows of one subject stand together, month after month; with auxiliary subjects the auxiliary
// name comes in between, sorted by the collation lg, which the connection must know. Both months
// are included, and a first month after the last gives no rows.
bool OpenJd2Summary(Query& q, const QString& dbName, int kind, const QString& year, int month1, int month2) {
    CloseQuery(q);
    const QString order =
        kind == kScJdFz ? QStringLiteral("kjdm, fzkmmc COLLATE lg, year, month") : QStringLiteral("kjdm, year, month");
    return OpenQueryArgs(
        q, dbName,
        QStringLiteral("SELECT * FROM %1 WHERE month >= ? AND month <= ? ORDER BY %2").arg(Jd2QueryName(kind), order),
        {month1, month2}, QStringLiteral("0"), QStringLiteral("z"), year.trimmed());
}

// The inner DISTINCT folds the lines of a voucher into one row before counting: three lines of
// voucher 5 with 2 attachments count as 1 voucher and 2 attachments, not 3 and 6. This holds as
// long as fjs is equal on all its lines. The month is part of the key because a number can recur
// in another month.
Jd2Counts ReadJd2Counts(const QString& dbName, const QString& year, int month1, int month2) {
    Jd2Counts c;
    bool ok = false;
    const int y = year.trimmed().toInt(&ok);
    // A year that is not a whole number returns with found still false, and the caller then leaves
    // its description without counts.
    if (!ok) return c;
    Query q;
    if (OpenQueryArgs(q, dbName,
                      QStringLiteral("SELECT year, count(*) AS pzhSum, sum(fjs) AS fjsSum FROM"
                                     " (SELECT DISTINCT year, month, pzh, fjs FROM pzGL"
                                     "  WHERE year = ? AND month >= ? AND month <= ?) GROUP BY year"),
                      {y, month1, month2}) &&
        !q->IsEmpty()) {
        // Grouping by year makes an empty period return no row instead of a row with a count of 0,
        // hence the IsEmpty test before this.
        c.found = true;
        c.vouchers = q->AsString("pzhSum");
        c.attachments = QString::number(q->AsLargeInt("fjsSum"));
    }
    CloseQuery(q);
    return c;
}

// Needs an open dataset and leaves it on the first row. Rounding is done once, on the finished
// sums.
Jd2Sums ComputeJd2Sums(plat::Dataset& q) {
    Jd2Sums s;
    for (q.First(); !q.Eof(); q.Next()) {
        s.debit += q.AsFloat("jfjeHJ");
        s.credit += q.AsFloat("dfjeHJ");
    }
    q.First();
    s.debit = RoundTo(s.debit, kAmountPlaces);
    s.credit = RoundTo(s.credit, kAmountPlaces);
    return s;
}

// Columns 6 and 7 are the debit and credit columns of the grid, kJdJf and kJdDf below. Debits of
// 1200 give 本列合计=1200 for column 6; other columns give an empty text.
QString Jd2SumLine(const Jd2Sums& s, int col) {
    if (col == 6) return QStringLiteral("本列合计=") + FloatToStr(s.debit);
    if (col == 7) return QStringLiteral("本列合计=") + FloatToStr(s.credit);
    return {};
}

namespace {

// The order of the titles, the widths and the cells in FillJd2Grid. BuildJd2Sheet puts grid column
// c into sheet column c + 2, so a change here also shifts its fixed column numbers.
enum Jd2Col { kJdRow, kJdYear, kJdMonth, kJdKjdm, kJdKjmc, kJdFzmc, kJdJf, kJdDf, kJdJfsl, kJdDfsl, kJdCols };

}  // namespace

// Columns that a kind does not use are hidden with -1 rather than left out, so the column numbers
// stay the same for every kind.
void SetUpJd2Grid(plat::StringGrid* g, int kind, bool showAll) {
    const bool fz = kind == kScJdFz;
    const int qty = fz && showAll ? 100 : -1;
    SetScGridColumns(g,
                     {QStringLiteral("行号"), QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("科目代码"),
                      QStringLiteral("科目名称"), QStringLiteral("辅助科目"), QStringLiteral("借方合计"),
                      QStringLiteral("贷方合计"), QStringLiteral("☆ 借方合计"), QStringLiteral("☆ 贷方合计")},
                     {28, 40, 30, 80, 180, fz ? 120 : -1, 100, 100, qty, qty});
}

// The same grouping goes to InstallScGridLook and FitScGridColumns, so drawing and fitting agree
// on the columns.
ScGridLook Jd2Look() { return {{kJdJf, kJdDf}, {kJdJfsl, kJdDfsl}, {kJdKjdm, kJdKjmc, kJdFzmc}}; }

void FillJd2Grid(plat::StringGrid* g, plat::Dataset& q, int kind, std::vector<qint64>& subjects) {
    const bool fz = kind == kScJdFz;
    // Entry 0 stands for the title row, so that subjects[r] belongs to grid row r. Kinds without
    // auxiliary subjects push 0 for each row to keep the two in step.
    subjects.assign(1, 0);
    g->hide();
    for (q.First(); !q.Eof(); q.Next()) {
        // The record number starts at 1, which is just the first row under the titles; it serves
        // as grid row and as the number shown.
        const int r = q.RecNo();
        const QString cells[kJdCols] = {QString::number(r),
                                        q.AsString("year"),
                                        q.AsString("month"),
                                        q.AsString("kjdm"),
                                        q.AsString(fz ? "kjkmmc" : "mc"),
                                        fz ? q.AsString("fzkmmc") : QString(),
                                        ScAmountCell(q.AsFloat("jfjeHJ")),
                                        ScAmountCell(q.AsFloat("dfjeHJ")),
                                        fz ? ScQuantityCell(q.AsFloat("jfslHJ")) : QString(),
                                        fz ? ScQuantityCell(q.AsFloat("dfslHJ")) : QString()};
        for (int c = 0; c < kJdCols; ++c) g->SetCells(c, r, cells[c]);
        subjects.push_back(fz ? q.AsLargeInt("fzdm1") : 0);
    }
    q.First();
    FitScGridColumns(g, Jd2Look());
    g->show();
}

bool BuildJd2Sheet(Sheet& s, const plat::StringGrid& grid, const Jd2SheetInfo& info) {
    // Grid row r goes to sheet row r + 4. With two data rows RowCount is 3: titles in row 4, data
    // in 5 and 6, totals in n = 7.
    const int n = grid.RowCount() + 4;  // the totals row
    const bool fz = info.kind == kScJdFz;
    bool ok = true;
    // Collects failures without stopping: the call in the argument has run before ok is looked at,
    // so later steps are still tried and one failure makes the result false.
    auto keep = [&ok](const plat::Result& r) { ok = ok && r.ok; };
    const double widths[] = {1, 3, 3.5, 2.75, 8, 22, 20, 11.5, 11.5, 11.5, 11.5};
    for (int c = 1; c <= 11; ++c) keep(s.SetColumnWidth(c, widths[c - 1]));
    // All rows get the common height first; rows 1 and 3 are then changed, so the order matters.
    for (int r = 1; r <= n; ++r) keep(s.SetRowHeight(r, 23.25));
    keep(s.SetRowHeight(1, 25));
    keep(s.SetRowHeight(3, 15));
    // The base style for the whole area. The calls after it change single properties of parts of
    // it and would be undone if this came later.
    keep(s.ModifyStyle({1, 2, n, 11}, [](Style& st) {
        st.font.name = QStringLiteral("宋体");
        st.font.size = 9;
        st.halign = HAlign::Left;
        st.valign = VAlign::Center;
    }));
    keep(s.ModifyStyle({4, 2, 4, 11}, [](Style& st) { st.halign = HAlign::Center; }));
    keep(s.SetBorders({4, 2, n, 11}, LineStyle::Thin));
    keep(s.ModifyStyle({5, 8, n, 11}, [](Style& st) {
        st.halign = HAlign::Right;
        st.numberFormat = plat::sheet::kAmountFormat;
    }));
    keep(s.SetText(3, 2, QStringLiteral("单位名称：") + info.dwmc));
    keep(s.SetText(2, 6,
                   info.year + QStringLiteral("年") + info.month1 + QStringLiteral("月－－") + info.month2 +
                       QStringLiteral("月；凭证数：") + info.vouchers + QStringLiteral("；附件数：") +
                       info.attachments));
    keep(s.ModifyStyle(Range::Cell(2, 6), [](Style& st) { st.halign = HAlign::Center; }));
    keep(s.ModifyStyle({5, 2, n, 4}, [](Style& st) { st.halign = HAlign::Center; }));
    keep(s.ModifyStyle({5, 6, n, 7}, [](Style& st) { st.wrap = true; }));
    // The row number, year, month and the sums go in as numbers, the codes and names as text.
    const QSet<int> numeric = {kJdRow, kJdYear, kJdMonth, kJdJf, kJdDf, kJdJfsl, kJdDfsl};
    for (int r = 0; r < grid.RowCount(); ++r) {
        for (int c = 0; c < grid.ColCount(); ++c) {
            const QString t = grid.Cells(c, r).trimmed();
            double v = 0;
            if (t.isEmpty()) continue;
            // The title row is kept as text even in numeric columns, and a cell that does not
            // parse as a number is also written as text.
            if (r > 0 && numeric.contains(c) && TryStrToFloat(t, v)) keep(s.SetNumber(r + 4, c + 2, v));
            else keep(s.SetText(r + 4, c + 2, t));
        }
    }
    keep(s.SetText(n, 6, QStringLiteral("　　合　　计")));
    // The totals are formulas, so they follow later edits in the sheet. With n = 7, column 8 gets
    // =sum(H5:H6), which leaves out the titles and the totals row itself.
    for (int c = 8; c <= 11; ++c) {
        const QString col = plat::sheet::ColumnName(c);
        keep(s.SetFormula(n, c,
                          QStringLiteral("=sum(") + col + QStringLiteral("5:") + col + QString::number(n - 1) + ')'));
    }
    // With the quantity columns on view the sheet is wider, so the title moves one column to the
    // right and keeps the left alignment of the base style.
    const int titleCol = fz && info.showAll ? 7 : 6;
    keep(s.SetText(1, titleCol, QStringLiteral("科目汇总表")));
    keep(s.ModifyStyle(Range::Cell(1, titleCol), [titleCol](Style& st) {
        st.font.size = 16;
        st.font.bold = true;
        if (titleCol == 6) st.halign = HAlign::Center;
    }));
    // Unused columns get width 0 and keep their place, so the fixed column numbers and formulas
    // above hold for every kind. Column 7 is the auxiliary subject, 10 and 11 the quantities.
    if (!fz) keep(s.SetColumnWidth(7, 0));
    if (!fz || !info.showAll) keep(s.SetColumnWidths(10, 11, 0));
    plat::sheet::PageSetup page = s.GetPageSetup();
    page.titleRowFirst = 1;
    page.titleRowLast = 4;
    page.centerHorizontally = true;
    page.zoom = 100;
    s.SetPageSetup(page);  // the page set-up is a convenience: the sheet stands without it
    return ok;
}

// ---- The window ------------------------------------------------------------------------------

TfrmScJd2::TfrmScJd2(QWidget* parent)
    : TScJdForm("frmScJd2", QStringLiteral("科目汇总表"), QStringLiteral("正在导入数据，请稍候......"),
                QStringLiteral("起始月"), false, dsZtScJd2, parent) {
    edtM2 = new QLineEdit(QStringLiteral("12"), this);
    edtM2->setObjectName("edtM2");
    edtM2->setFixedWidth(28);
    UpDownM2 = plat::UpDownFor(this, "UpDownM2", edtM2, 1, 12);
    UpDownM2->setValue(12);
    // Each widget is inserted at the same index and pushes the earlier ones to the right, so they
    // are added in reverse: on screen stand the dash, the edit, the up-down and 月.
    const int at = m_periodRow->count() - 1;  // before the stretch
    m_periodRow->insertWidget(at, new QLabel(QStringLiteral("月"), this));
    m_periodRow->insertWidget(at, UpDownM2);
    m_periodRow->insertWidget(at, edtM2);
    m_periodRow->insertWidget(at, new QLabel(QStringLiteral("－－"), this));
    m_numberEdits << edtM2;
    edtM2->installEventFilter(this);
    AddEnterOrder({edtY1, edtM1, edtM2}, true);
    connect(UpDownM2, &QSpinBox::valueChanged, this, [this] { ClearGrid(); });

    InstallScGridLook(StringGrid1, Jd2Look());
    SetUpGrid();
    // Other kinds have no quantities to show, and hiding the box also keeps chkDspALLClick from
    // widening their empty columns.
    chkDspALL->setVisible(Kind() == kScJdFz);
    // The layout follows a resize, never below the size the window was made with.
    setMinimumSize(size());
}

TfrmScJd2::~TfrmScJd2() {
    CloseQuery(m_summary);
    CloseQuery(dsZtScJd2);
}

void TfrmScJd2::SetUpGrid() { SetUpJd2Grid(StringGrid1, Kind(), chkDspALL->isChecked()); }

// The subjects go with the rows, so that no row number can lead to a subject of the former
// contents.
void TfrmScJd2::ClearGrid() {
    ClearScGrid(StringGrid1);
    m_subjects.clear();
}

// Sums, counts and label are reset before the query is opened, so a failed open leaves no figures
// of the previous set. A month that is not a number becomes 0 through toInt. The grid is emptied
// and laid out again before it is filled.
void TfrmScJd2::lstZTClick() {
    ChooseSet();
    CloseQuery(m_summary);
    m_sums = {};
    m_counts = {};
    lblSum->clear();
    if (!m_zt.dbName.isEmpty() &&
        OpenJd2Summary(m_summary, m_zt.dbName, Kind(), edtY1->text(), edtM1->text().toInt(), edtM2->text().toInt())) {
        m_sums = ComputeJd2Sums(*m_summary);
        m_counts = ReadJd2Counts(m_zt.dbName, edtY1->text(), edtM1->text().toInt(), edtM2->text().toInt());
        if (m_counts.found)
            Panel3->setText(m_zt.Description(QStringLiteral("；凭证数：") + m_counts.vouchers +
                                             QStringLiteral("；附件数：") + m_counts.attachments));
    }
    ClearGrid();
    SetUpGrid();
    // m_summary may be null or closed after a failed open, so both are tested before IsEmpty; all
    // of these cases end in the no-data label.
    const bool rows = m_summary && m_summary->Active() && !m_summary->IsEmpty();
    if (rows) FillJd2Grid(StringGrid1, *m_summary, Kind(), m_subjects);
    else lblNOData->show();
}

// The lower limit is the first month as typed: with 4 in edtM1 a last month of 3 is refused. The
// up-down is blocked while it takes over the value, since its signal would clear the grid a second
// time.
bool TfrmScJd2::edtM2Exit() {
    const bool ok = CheckFloatRange(QStringLiteral("终止月"), edtM2->text(), edtM1->text().toInt(), 12);
    if (ok) {
        const QSignalBlocker block(UpDownM2);
        UpDownM2->setValue(edtM2->text().toInt());
    }
    ClearGrid();
    return ok;
}

// Returns true for edtM2 even when the check fails, because the focus has then been moved here
// already. Other fields are left to the base class.
bool TfrmScJd2::FieldExit(QObject* field) {
    if (field != edtM2) return TScJdForm::FieldExit(field);
    // A last month before the first is mended at the first month.
    if (!edtM2Exit()) edtM1->setFocus();
    return true;
}

// FillJd2Grid writes the quantities whether or not they are visible, so changing the widths is
// enough and nothing is reloaded.
void TfrmScJd2::chkDspALLClick() {
    const int w = chkDspALL->isChecked() ? 100 : -1;
    StringGrid1->SetColWidths(kJdJfsl, w);
    StringGrid1->SetColWidths(kJdDfsl, w);
}

void TfrmScJd2::StringGrid1Click(int col, int row) {
    (void)row;
    if (!m_chosen) return;
    lblSum->clear();
    // Uses the sums taken when the set was loaded, so a click does not walk the dataset. Outside
    // the two amount columns the label ends up empty.
    lblSum->setText(Jd2SumLine(m_sums, col));
}

void TfrmScJd2::StringGrid1DblClick() {
    const int row = StringGrid1->Row();
    if (row < 1) return;
    // Year and month come from the clicked row and not from the edits, since a range of months
    // gives a subject one row per month.
    OpenRowLedger(StringGrid1->Cells(kJdYear, row), StringGrid1->Cells(kJdMonth, row), {kJdKjdm, kJdKjmc, kJdFzmc},
                  Kind(), m_subjects);
}

// Voucher and attachment counts date from the last load, while the period and the check box are
// read at the moment of output.
Jd2SheetInfo TfrmScJd2::SheetInfo() const {
    Jd2SheetInfo i;
    i.dwmc = m_zt.dwmc;
    i.year = edtY1->text().trimmed();
    i.month1 = edtM1->text().trimmed();
    i.month2 = edtM2->text().trimmed();
    i.vouchers = m_counts.vouchers;
    i.attachments = m_counts.attachments;
    i.kind = Kind();
    i.showAll = chkDspALL->isChecked();
    return i;
}

void TfrmScJd2::Output(bool print) {
    if (!EnoughToOutput()) return;
    const Jd2SheetInfo info = SheetInfo();
    // The lambda holds references to local variables, so WriteSheet has to run it before it
    // returns.
    WriteSheet(print, QStringLiteral("科目汇总表"), [&](Sheet& s) { return BuildJd2Sheet(s, *StringGrid1, info); });
}

void TfrmScJd2::btnPrintClick() { Output(true); }

void TfrmScJd2::btnToXLSClick() { Output(false); }

void TfrmScJd2::FormClose() {
    CloseQuery(m_summary);
    TScJdForm::FormClose();
}

}  // namespace lg
