/*
 * Shows one voucher read-only, with its lines, totals and the extra facts of one line. ShowVoucher
 * puts the voucher's key into the shared inputs, and FormShow converts it to numbers and opens the
 * lines, the chart and the subjects as three queries. FillGrid joins them in memory and writes
 * each line across all grid columns, hidden ones included. From then on the grid is the source:
 * ShowTotals and ShowLineDetails read its cells back through GridLines and RowLine, so they must
 * run after FillGrid.
 */
#include "ledgers/MyDspPz.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/MyNumbers.h"
#include "core/RunParams.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"

namespace lg {

namespace {

// Titles and widths pair by position for the six visible columns. The titles are UTF-8 bytes,
// which is why SetUpGrid converts them with fromUtf8. The totals bar is sized from the same
// widths, so a change here moves it along with the grid.
const char* const kTitles[] = {"行号", "摘要", "会计科目", "辅助科目", "借方金额", "贷方金额"};
const int kWidths[] = {28, 170, 200, 150, 100, 100};

const QColor kPanelColor(211, 211, 211);

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QFrame* ColouredPanel(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    plat::SetPanelColor(f, kPanelColor);
    return f;
}

}  // namespace

void ShowVoucher(QWidget* owner, const QString& ztName, const QString& dbName, const QString& year,
                 const QString& month, const QString& pzh) {
    if (!frmDspPz) frmDspPz = new TfrmDspPz(owner);
    // The label and the inputs have to be in place before ShowModal, which returns only when the
    // viewer is closed; FormShow reads the inputs during that call.
    frmDspPz->lblZtmc->setText(QStringLiteral("账套名称：") + ztName);
    DspPzDbName = dbName;
    DspPzYear = year;
    DspPzMonth = month;
    DspPzPzh = pzh;
    frmDspPz->ShowModal();
    delete frmDspPz;
    frmDspPz = nullptr;
    DspPzDbName.clear();
    DspPzYear.clear();
    DspPzMonth.clear();
    DspPzPzh.clear();
}

QString VoucherLineOrder(bool enteredOrder) {
    // In SQL the comparison yields 0 or 1, so lines with no credit sort first. They tie on dfje,
    // and jfje then orders them: debits of 500 and 100 with a credit of -600 come out as 100, 500,
    // -600. The id settles equal amounts, so the order is the same at every opening.
    return enteredOrder ? QStringLiteral("XhInPzh, id") : QStringLiteral("(dfje <> 0), dfje, jfje, id");
}

QString VoucherLineOrder() { return VoucherLineOrder(RunParamOn(QStringLiteral("PZOrder"))); }

PzLine TfrmDspPz::RowLine(int row) const {
    PzLine l;
    // Cell c becomes element c, so the list of texts in FillGrid must keep the numbering of the
    // line model.
    for (int c = 0; c < kDspPzCols; ++c) l[c] = StringGrid1->Cells(c, row);
    return l;
}

PzLines TfrmDspPz::GridLines() const {
    PzLines out;
    // Starts below the title row. A viewer with no voucher still yields one line, the blank row
    // that SetUpGrid leaves.
    for (int r = 1; r < StringGrid1->RowCount(); ++r) out << RowLine(r);
    return out;
}

TfrmDspPz::TfrmDspPz(QWidget* owner) : plat::Form(owner) {
    setObjectName(QStringLiteral("frmDspPz"));
    SetCaption(QStringLiteral("凭证"));
    lblTitle = plat::TitleLabelPx(this, QStringLiteral("lblTitle"), QStringLiteral("记  账  凭  证"), 24);
    QFont title = lblTitle->font();
    title.setFamily(QStringLiteral("楷体_GB2312"));
    lblTitle->setFont(title);
    lblTitle->setAlignment(Qt::AlignCenter);

    QFrame* pnlTop = ColouredPanel(this, "pnlTop");
    lblZtmc = NamedLabel(pnlTop, "lblZtmc");
    lblY = NamedLabel(pnlTop, "lblY");
    lblM = NamedLabel(pnlTop, "lblM");
    lblD = NamedLabel(pnlTop, "lblD");
    lblPzh = NamedLabel(pnlTop, "lblPzh");
    lblFjs = NamedLabel(pnlTop, "lblFjs");
    auto* top = new QHBoxLayout(pnlTop);
    top->addWidget(lblZtmc, 1);
    for (QLabel* l : {lblY, lblM, lblD}) top->addWidget(l);
    top->addSpacing(24);
    top->addWidget(lblPzh);
    top->addSpacing(24);
    top->addWidget(lblFjs);

    StringGrid1 = new plat::StringGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));

    // The totals bar: its caption under the first four columns, the totals under the amounts.
    lblHj = NamedLabel(this, "lblHj", QStringLiteral("合                计"));
    lblHj->setAlignment(Qt::AlignCenter);
    pnlJfHj = NamedLabel(this, "pnlJfHj");
    pnlDfHj = NamedLabel(this, "pnlDfHj");
    int captionWidth = 0;
    // The first four widths add up to 28 + 170 + 200 + 150 = 548, which places the debit total
    // under the debit column.
    for (int c = 0; c < 4; ++c) captionWidth += kWidths[c];
    lblHj->setFixedWidth(captionWidth);
    for (QLabel* l : {pnlJfHj, pnlDfHj}) {
        // Both totals take the debit column's width; the credit column has the same 100, and the
        // two have to stay equal for the credit total to line up.
        l->setFixedWidth(kWidths[kPzJfje]);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    auto* totals = new QHBoxLayout;
    totals->setSpacing(0);
    totals->addWidget(lblHj);
    totals->addWidget(pnlJfHj);
    totals->addWidget(pnlDfHj);
    totals->addStretch(1);

    QFrame* pnlDetail = ColouredPanel(this, "pnlDetail");
    lblFjxx = NamedLabel(pnlDetail, "lblFjxx", QStringLiteral("当前行附加信息："));
    lblKjdm = NamedLabel(pnlDetail, "lblKjdm");
    lblKjsx = NamedLabel(pnlDetail, "lblKjsx");
    lblJfsl = NamedLabel(pnlDetail, "lblJfsl");
    lblJfdj = NamedLabel(pnlDetail, "lblJfdj");
    lblDfsl = NamedLabel(pnlDetail, "lblDfsl");
    lblDfdj = NamedLabel(pnlDetail, "lblDfdj");
    lblRjz = NamedLabel(pnlDetail, "lblRjz", QStringLiteral("日记账信息："));
    lblRjz1 = NamedLabel(pnlDetail, "lblRjz1");
    lblRjz2 = NamedLabel(pnlDetail, "lblRjz2");
    lblRjz3 = NamedLabel(pnlDetail, "lblRjz3");
    auto* detail = new QGridLayout(pnlDetail);
    detail->addWidget(lblFjxx, 0, 0);
    detail->addWidget(lblKjdm, 0, 1);
    detail->addWidget(lblKjsx, 0, 2);
    detail->addWidget(lblJfsl, 1, 1);
    detail->addWidget(lblJfdj, 1, 2);
    detail->addWidget(lblDfsl, 1, 3);
    detail->addWidget(lblDfdj, 1, 4);
    detail->addWidget(lblRjz, 2, 0);
    detail->addWidget(lblRjz1, 2, 1);
    detail->addWidget(lblRjz2, 2, 2);
    detail->addWidget(lblRjz3, 2, 3);
    // The labels end at column 4, so this empty column takes the spare width and keeps them
    // together on the left.
    detail->setColumnStretch(5, 1);

    auto* all = new QVBoxLayout(this);
    all->addWidget(lblTitle);
    all->addWidget(pnlTop);
    all->addWidget(StringGrid1, 1);
    all->addLayout(totals);
    all->addWidget(pnlDetail);
    setFixedSize(786, 463);
    plat::CenterOnScreen(this);

    // Only the painting formats an amount. The cell keeps its raw text, which ShowTotals and
    // ShowLineDetails read back, so the separators must not be written into the cell.
    StringGrid1->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& rect) {
        // Amounts are stored as the database gives them and drawn with thousands separators.
        if (row < 1 || (col != kPzJfje && col != kPzDfje)) return;
        const QString text = StringGrid1->Cells(col, row).trimmed();
        double v = 0;
        // Blank cells and text that is not a number are left without any drawing of their own
        // here.
        if (text.isEmpty() || !TryStrToFloat(text, v)) return;
        const QTableWidgetItem* it = StringGrid1->item(row, col);
        // Painting the background first covers whatever is already in the cell, so the formatted
        // amount does not land on top of the raw one. A selected cell keeps the highlight colour.
        p.fillRect(rect, it && it->isSelected() ? StringGrid1->palette().highlight() : StringGrid1->palette().base());
        p.drawText(rect.adjusted(2, 2, -4, 0), Qt::AlignRight | Qt::AlignTop, Format12_2n(v).trimmed());
    };
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { ShowLineDetails(row); });

    // The run parameter is read once for each viewer, so a change of PZOrder shows from the next
    // viewer created.
    m_order = VoucherLineOrder();
}

TfrmDspPz::~TfrmDspPz() {
    // The comparison keeps the end of some other instance from clearing the pointer to the current
    // viewer.
    if (frmDspPz == this) frmDspPz = nullptr;
}

void TfrmDspPz::FormShow() {
    // The grid is reset before anything is opened, so an empty input or a failed query leaves a
    // clean form with one blank row, not the lines of an earlier showing.
    SetUpGrid();
    if (!DspPzDbName.isEmpty()) {
        // Only whole numbers reach the statement.
        qint64 year = 0, month = 0, pzh = 0;
        // If any of the three is not a whole number, m_lines is not opened and FillGrid stops
        // early. The key values are bound as parameters; the order is joined on as text, since an
        // ORDER BY list cannot be bound, and it is one of the two fixed strings of
        // VoucherLineOrder.
        if (TryStrToInt(DspPzYear, year) && TryStrToInt(DspPzMonth, month) && TryStrToInt(DspPzPzh, pzh))
            OpenQueryArgs(
                m_lines, DspPzDbName,
                QStringLiteral("select * from pzGL where year = ? and month = ? and pzh = ? order by ") + m_order,
                {year, month, pzh});
        OpenQuery(m_accounts, DspPzDbName, QStringLiteral("select dm,mc,fx,sx from kjkmEndALL"));
        OpenQuery(m_subjects, DspPzDbName, QStringLiteral("select id,mc,sx from fzkmGL "));
    }
    FillGrid();
    ShowTotals();
    // Row 1 exists even without a voucher; its account code is then empty, and ShowLineDetails
    // leaves the panel hidden.
    ShowLineDetails(1);
}

void TfrmDspPz::FormClose() {
    CloseQuery(m_lines);
    CloseQuery(m_accounts);
    CloseQuery(m_subjects);
}

void TfrmDspPz::SetUpGrid() {
    StringGrid1->SetColCount(kDspPzCols);
    StringGrid1->SetRowCount(2);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetDefaultRowHeight(30);
    StringGrid1->Clear();
    // Columns 6 to 22 get the width -1: they carry data for the detail panel and are not meant to
    // be seen.
    for (int c = 0; c < kDspPzCols; ++c) StringGrid1->SetColWidths(c, c < 6 ? kWidths[c] : -1);
    for (int c = 0; c < 6; ++c) {
        // The text is set before the alignment because the item of the cell is used directly on
        // the next line.
        StringGrid1->SetCells(c, 0, QString::fromUtf8(kTitles[c]));
        StringGrid1->item(0, c)->setTextAlignment(Qt::AlignCenter);
    }
    StringGrid1->SetCells(kPzXh, 1, QStringLiteral("1"));
    StringGrid1->item(1, kPzXh)->setTextAlignment(Qt::AlignCenter);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

// Each lookup table is read once into a hash, so a voucher of many lines costs no further queries.
// Without lines, the heading labels stay blank and the grid stays as SetUpGrid left it.
void TfrmDspPz::FillGrid() {
    for (QLabel* l : {lblY, lblM, lblD, lblPzh, lblFjs}) l->clear();
    if (!m_lines || !m_lines->Active() || m_lines->IsEmpty()) return;
    // The chart's leaf accounts and the subjects, the first of equal keys kept.
    QHash<QString, QPair<QString, QString>> accounts;
    if (m_accounts && m_accounts->Active())
        for (m_accounts->First(); !m_accounts->Eof(); m_accounts->Next()) {
            const QString dm = m_accounts->AsString("dm");
            if (!accounts.contains(dm)) accounts.insert(dm, {m_accounts->AsString("mc"), m_accounts->AsString("sx")});
        }
    QHash<qint64, QPair<QString, QString>> subjects;
    if (m_subjects && m_subjects->Active())
        for (m_subjects->First(); !m_subjects->Eof(); m_subjects->Next()) {
            const qint64 id = m_subjects->AsLargeInt("id");
            if (!subjects.contains(id)) subjects.insert(id, {m_subjects->AsString("mc"), m_subjects->AsString("sx")});
        }
    plat::Dataset& q = *m_lines;
    q.First();
    // The lines share year, month and number through the query's condition; the day and the
    // attachment count shown are those of the first line in the chosen order.
    lblY->setText(q.AsString("year") + QStringLiteral("年"));
    lblM->setText(q.AsString("month") + QStringLiteral("月"));
    lblD->setText(q.AsString("day") + QStringLiteral("日"));
    lblPzh->setText(QStringLiteral("凭证号：") + q.AsString("pzh"));
    lblFjs->setText(QStringLiteral("附件数：") + q.AsString("fjs"));
    int row = 1;
    for (; !q.Eof(); q.Next(), ++row) {
        // A code or id that is not in its table gives a pair of empty strings, so the line still
        // appears, with a blank name.
        const auto account = accounts.value(q.AsString("kjdm"));
        const auto subject = subjects.value(q.AsLargeInt("fzdm1"));
        // The position in this list is the grid column, 0 to 22, and the list must hold exactly
        // kDspPzCols texts. Column 19 is left empty, 20 is the name found for fzdm2, 7 and 9 come
        // from the lookups, and 21 and 22 come from the line itself.
        const QStringList texts = {
            QString::number(row), q.AsString("zy"),    account.first,
            subject.first,        q.AsString("jfje"),  q.AsString("dfje"),
            q.AsString("kjdm"),   account.second,      q.AsString("fzdm1"),
            subject.second,       q.AsString("fzdm2"), q.AsString("qtxx1"),
            q.AsString("qtxx2"),  q.AsString("jfsl"),  q.AsString("jfdj"),
            q.AsString("dfsl"),   q.AsString("dfdj"),  q.AsString("bz"),
            q.AsString("id"),     QString(),           subjects.value(q.AsLargeInt("fzdm2")).first,
            q.AsString("kjsx"),   q.AsString("fzsx")};
        for (int c = 0; c < kDspPzCols; ++c) StringGrid1->SetCells(c, row, texts[c]);
        StringGrid1->item(row, kPzXh)->setTextAlignment(Qt::AlignCenter);
    }
}

void TfrmDspPz::ShowTotals() {
    if (DspPzDbName.isEmpty()) {
        pnlJfHj->clear();
        pnlDfHj->clear();
        return;
    }
    const PzTotals t = VoucherTotals(GridLines());
    pnlJfHj->setText(Format12_2n(t.debit));
    pnlDfHj->setText(Format12_2n(t.credit));
}

void TfrmDspPz::ShowLineDetails(int row) {
    const PzFactLabels labels{
        lblFjxx, lblKjdm, lblKjsx, {lblJfsl, lblJfdj, lblDfsl, lblDfdj}, lblRjz, {lblRjz1, lblRjz2, lblRjz3}};
    // Hiding comes before the checks, so a click on a row without data does not leave the facts of
    // the previous line on show.
    HidePzLineFacts(labels);
    // Turns away the title row, rows outside the grid and a row with no account code, such as the
    // blank one of an empty viewer.
    if (DspPzDbName.isEmpty() || row < 1 || row >= StringGrid1->RowCount() ||
        StringGrid1->Cells(kPzKjdm, row).isEmpty())
        return;
    PzLine l = RowLine(row);
    FillEmptyNumberCells(l);
    // Writes the filled-in number cells back to the grid, touching only those that changed. Column
    // 0 is passed over, as it holds just the line number.
    for (int c = 1; c < kDspPzCols; ++c)
        if (StringGrid1->Cells(c, row) != l[c]) StringGrid1->SetCells(c, row, l[c]);
    // What the line was entered with: its quantities and bill were typed for that attribute and
    // currency, whatever the account or the subject has become since.
    ShowPzLineFacts(LineFacts(l, kPzKjsxOld, kPzFzsxOld), labels);
}

}  // namespace lg
