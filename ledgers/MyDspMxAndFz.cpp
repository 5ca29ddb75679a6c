/*
 * Shows one year's book of an account, or of a subject under it, in a modal pop-up. ShowDspMxAndFz
 * copies the caller's row into the shared DspMx inputs, and FormShow reads them while the window
 * comes up, so they must be set before ShowModal. FormShow chooses the book with DspMxBookOf,
 * opens it in m_book, takes an account's month-end balances and fills the grid. The check box
 * switches the view of that same open query and refills the grid, and a double click passes the
 * line's voucher on to ShowVoucher.
 */
#include "ledgers/MyDspMxAndFz.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/MyStringGrid.h"
#include "ledgers/MyDspPz.h"
#include "ledgers/MyLedgerFrame.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"

namespace lg {

// The length test leaves out the account itself and the prefix test keeps what lies under it: for
// 1002, the code 100201 counts, while 1002 and 1003 do not. An empty name or code, or a query that
// does not open, gives false, and DspMxBookOf then takes the account for a leaf.
bool HasAccountsBelow(const QString& dbName, const QString& code) {
    if (dbName.isEmpty() || code.isEmpty()) return false;
    Query q;
    // The code is bound three times, once for each placeholder in the statement.
    const bool ok = OpenQueryArgs(q, dbName,
                                  QStringLiteral("SELECT count(*) AS n FROM kjkmGL"
                                                 " WHERE length(dm) > length(?) AND substr(dm, 1, length(?)) = ?"),
                                  {code, code, code});
    const bool below = ok && q->AsInteger("n") > 0;
    CloseQuery(q);
    return below;
}

// The subject case is settled first, so the chart is queried only for a plain account. Each of the
// three books covers months 1 to 12.
DspMxBook DspMxBookOf(const QString& dbName, const QString& code, const QString& year, bool isFz, qint64 fzdm1) {
    if (isFz) {
        LedgerBookRange r = OneAccount(code, year, 1, 12);
        r.subjectId = fzdm1;
        return {kBookAux, r};
    }
    // A parent's own code carries no voucher lines: its book is everything below it.
    if (HasAccountsBelow(dbName, code)) return {kBookGeneral, AccountAndBelow(code, year, 1, 12)};
    return {kBookDetail, OneAccount(code, year, 1, 12)};
}

namespace {

// Grid columns counted from 0, matching the order of the titles in SetUpDspMxGrid; moving a title
// there means changing these values too.
enum DspMxCol { kDmMonth = 2, kDmZy = 6, kDmJf = 7, kDmDf = 8, kDmYe = 9 };

}  // namespace

void SetUpDspMxGrid(plat::StringGrid* g) {
    // Titles and widths pair by position, ten of each.
    SetLedgerGridColumns(g,
                         {QStringLiteral("行号"), QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日"),
                          QStringLiteral("凭证号"), QStringLiteral("附件数"), QStringLiteral("摘要"),
                          QStringLiteral("借方"), QStringLiteral("贷方"), QStringLiteral("余额")},
                         {28, 40, 30, 30, 40, 40, 185, 100, 100, 100});
    ClearLedgerGrid(g);
}

// Month and cell are compared as numbers, so "03" finds a cell that holds "3". The search starts
// below the title row, which leaves 0 free to mean that no row was found.
int DspMxRowOfMonth(const plat::StringGrid* g, const QString& month) {
    bool ok = false;
    const int m = month.trimmed().toInt(&ok);
    if (!ok) return 0;
    for (int r = 1; r < g->RowCount(); ++r) {
        bool here = false;
        // Text that is not a number converts to 0, so without the flag a month of "0" would match
        // a blank cell.
        if (g->Cells(kDmMonth, r).trimmed().toInt(&here) == m && here) return r;
    }
    return 0;
}

QString DspMxAccountLabel(const DspMxRow& row) {
    QString label = QStringLiteral("科目：") + row.accountName;
    if (row.isFz) label += QStringLiteral("－－") + row.auxName;
    return label;
}

void ShowDspMxAndFz(QWidget* owner, const QString& dbName, const QString& ztName, const DspMxRow& row) {
    DspMxDbName = dbName;
    DspMxZtName = ztName;
    DspMxYear = row.year;
    DspMxMonth = row.month;
    // Emptying the array drops the balances of the previous showing. FormShow writes none for a
    // subject, so elements 1 to 12 then stay empty.
    DspMxKm = {};
    DspMxKm[0] = row.code;
    DspMxIsFz = row.isFz ? 1 : 0;
    DspMxFzdm1 = row.isFz ? row.fzdm1 : 0;
    auto* w = new TfrmDspMxAndFz(owner);
    frmDspMxAndFz = w;
    w->lblZtmc->setText(QStringLiteral("账套：") + ztName);
    w->lblKjFzmc->setText(DspMxAccountLabel(row));
    w->ShowModal();
    frmDspMxAndFz = nullptr;
    delete w;
    // The inputs go back to their defaults for the next caller; the balances stay as the result.
    DspMxDbName.clear();
    DspMxZtName.clear();
    DspMxYear.clear();
    DspMxMonth.clear();
    DspMxIsFz = 0;
    DspMxFzdm1 = 0;
}

// ---- The window ------------------------------------------------------------------------------

TfrmDspMxAndFz::TfrmDspMxAndFz(QWidget* owner) : plat::Form(owner) {
    setObjectName("frmDspMxAndFz");
    SetCaption(QStringLiteral("明细账"));
    lblTitle = plat::TitleLabel(this, "lblTitle", QStringLiteral("明细账"), 8);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblZtmc = new QLabel(this);
    lblZtmc->setObjectName("lblZtmc");
    lblKjFzmc = new QLabel(this);
    lblKjFzmc->setObjectName("lblKjFzmc");
    StringGrid1 = new plat::StringGrid(this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setToolTip(QStringLiteral("双击显示相关凭证"));
    chkDspYJLJ = new QCheckBox(QStringLiteral("只显示月计累计，不显示明细数据"), this);
    chkDspYJLJ->setObjectName("chkDspYJLJ");
    StringGrid1->SetEditable(false);
    InstallLedgerGridLook(StringGrid1, [](int col) {
        return col == kDmJf || col == kDmDf || col == kDmYe ? LedgerCellKind::Amount : LedgerCellKind::Text;
    });

    auto* labels = new QHBoxLayout;
    labels->addWidget(lblZtmc);
    labels->addStretch(1);
    labels->addWidget(lblKjFzmc);
    labels->addStretch(1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblTitle);
    all->addLayout(labels);
    all->addWidget(StringGrid1, 1);
    all->addWidget(chkDspYJLJ);

    connect(chkDspYJLJ, &QCheckBox::clicked, this, [this] { chkDspYJLJClick(); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { StringGrid1DblClick(); });
    setFixedSize(760, 560);
    plat::CenterOnScreen(this);
    SetUpDspMxGrid(StringGrid1);
}

TfrmDspMxAndFz::~TfrmDspMxAndFz() { CloseQuery(m_book); }

// With no database name, or when the book does not open, the grid is left with its titles and no
// lines, and the balances stay empty.
void TfrmDspMxAndFz::FormShow() {
    SetUpDspMxGrid(StringGrid1);
    CloseQuery(m_book);
    m_account = DspMxIsFz != 1;
    m_bookOf = DspMxBookOf(DspMxDbName, DspMxKm[0], DspMxYear, !m_account, DspMxFzdm1);
    m_ends = {};
    if (DspMxDbName.isEmpty() || !OpenLedgerBook(m_book, DspMxDbName, m_bookOf.query, m_bookOf.range)) return;
    if (m_account) {
        // This runs ahead of SetTotalsOnlyView, so the balances come from the book as it was
        // opened.
        m_ends = TakeMonthEndBalances(*m_book);
        // The loop starts at 1 because element 0 holds the account code.
        for (int m = 1; m <= 12; ++m) DspMxKm[size_t(m)] = m_ends[size_t(m)];
    }
    if (chkDspYJLJ->isChecked()) SetTotalsOnlyView(*m_book, true);
    Fill();
    if (const int row = DspMxRowOfMonth(StringGrid1, DspMxMonth)) {
        StringGrid1->SetCurrent(kDmZy, row);
        // Keeps one row of context above the month: a month found at row 14 puts row 13 on top,
        // while row 1 or 2 goes on top itself.
        SetGridTopRow(StringGrid1, row <= 2 ? row : row - 1);
    }
}

void TfrmDspMxAndFz::Fill() {
    // A subject's book has no month-end balances in m_ends, so its fill gets nullptr even with the
    // box ticked.
    const bool totals = m_account && chkDspYJLJ->isChecked();
    ClearLedgerGrid(StringGrid1);
    FillLedgerGrid(*m_book, StringGrid1, {kDmJf, kDmDf, kDmYe}, totals ? &m_ends : nullptr);
}

void TfrmDspMxAndFz::chkDspYJLJClick() {
    // FormShow may have left no open book, and then there is nothing to switch or refill.
    if (!m_book || !m_book->Active()) return;
    SetTotalsOnlyView(*m_book, chkDspYJLJ->isChecked());
    Fill();
}

void TfrmDspMxAndFz::StringGrid1DblClick() {
    if (DspMxDbName.isEmpty()) return;
    if (const auto v = LedgerRowVoucher(StringGrid1, StringGrid1->Row()))
        ShowVoucher(this, DspMxZtName, DspMxDbName, v->year, v->month, v->pzh);
}

void TfrmDspMxAndFz::FormClose() { CloseQuery(m_book); }

}  // namespace lg
