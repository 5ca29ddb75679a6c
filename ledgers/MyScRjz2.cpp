/*
 * Shows one holder's journal under one chosen account and sends ticked holders to print. The work
 * runs in two clicks: the account click stores code, name and attribute and refills the holder
 * list, then the holder click adds the subject id and opens the book through ShowBook. The two
 * attributes, m_sx of the account and m_fzSx of the holder, are kept between clicks, and
 * ApplyColumnLayout turns them into visible columns. Code that changes either attribute or the
 * foreign-currency box has to call ApplyColumnLayout afterwards, since nothing else here refreshes
 * the widths.
 */
#include "ledgers/MyScRjz2.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/MyPubFuns.h"
#include "ledgers/print/MyPrintZB2.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"

namespace lg {

namespace {

// Columns 7 to 9; the widths, the headings and JournalCells all count from this index, so a column
// inserted before it moves all three.
constexpr int kPartyCol = 7;     // counterparty, bill type, bill number
constexpr int kForeignCol = 13;  // 13 to 18
const LedgerGridColumns kJournalAmounts{10, 11, 12};

}  // namespace

// Fills only the cells this journal adds to a ledger row. The size guard asks for 19 cells (13 +
// 6), the length of the heading list, so a shorter row is left untouched instead of being indexed
// past its end.
void JournalCells(QStringList& cells, const LedgerRow& r) {
    if (cells.size() < kForeignCol + 6) return;
    cells[kPartyCol] = r.fzkmmc2;
    cells[kPartyCol + 1] = r.qtxx1;
    cells[kPartyCol + 2] = r.qtxx2;
    SubjectNumberCells(cells, r, kForeignCol, 2);
}

// The layout is built in a lambda because the base class needs it before this constructor's body
// runs.
TfrmScRjz2::TfrmScRjz2(QWidget* parent)
    : TLedgerFrame(
          [] {
              LedgerFrameLayout l;
              l.name = "frmScRjz2";
              l.title = QStringLiteral("日记账");
              l.note = QStringLiteral(
                  "更改时间后，须点击科目才生效；打勾的科目用于打印，不会更新显示；不打勾而高亮的科目才显示");
              l.checkList = false;
              l.accountFilters = false;
              l.totalsOnly = false;
              l.direction = false;
              l.keepMonths = true;
              return l;
          }(),
          dsZtScRjz2, parent) {
    chkDspALL = new QCheckBox(QStringLiteral("显示外币信息"), this);
    chkDspALL->setObjectName("chkDspALL");
    // Inserting at count - 1 puts the box in front of the row's last item, which stays at the end.
    TopRow()->insertWidget(TopRow()->count() - 1, chkDspALL);
    Panel2->setText(QStringLiteral("会计科目"));
    Panel6 = new QLabel(QStringLiteral("户头"), this);
    Panel6->setObjectName("Panel6");
    chkLstFzdm = new QListWidget(this);
    chkLstFzdm->setObjectName("chkLstFzdm");
    chkLstFzdm->setToolTip(QStringLiteral("点击[不能打勾]，才会显示账簿内容。"));
    LeftColumn()->addWidget(Panel6);
    LeftColumn()->addWidget(chkLstFzdm, 1);
    // The foreign test comes first because columns 13 to 18 would also pass the test for 10 and
    // up: 14 is a quantity, 12 an amount, 9 text.
    InstallLedgerGridLook(StringGrid1, [](int col) {
        return col >= kForeignCol ? LedgerCellKind::Quantity
               : col >= 10        ? LedgerCellKind::Amount
                                  : LedgerCellKind::Text;
    });
    connect(chkLstFzdm, &QListWidget::itemClicked, this, [this] { chkLstFzdmClick(); });
    connect(chkDspALL, &QCheckBox::clicked, this, [this] { chkDspALLClick(); });
    // Called last, once the widgets made above exist; a virtual call from the base constructor
    // would not reach this class's overrides.
    ResetFrame();
}

// The two lists run in parallel, 19 headings and 19 widths. The widths of columns 7 to 9 and 13 to
// 18 are only starting values, as ApplyColumnLayout replaces them at once.
void TfrmScRjz2::BuildGridHeader() {
    SetLedgerGridColumns(
        StringGrid1,
        {QStringLiteral("行号"), QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日"),
         QStringLiteral("凭证号"), QStringLiteral("附件数"), QStringLiteral("摘要"), QStringLiteral("对方单位"),
         QStringLiteral("票据类型"), QStringLiteral("票据号码"), QStringLiteral("借方"), QStringLiteral("贷方"),
         QStringLiteral("余额"), QStringLiteral("借方外币"), QStringLiteral("借方汇率"), QStringLiteral("贷方外币"),
         QStringLiteral("贷方汇率"), QStringLiteral("余额外币"), QStringLiteral("余额汇率")},
        {28, 40, 30, 30, 40, 40, 200, 150, 60, 60, 110, 110, 110, 100, 100, 100, 100, 100, 100});
    ApplyColumnLayout();
}

// Forgets the holder as well as emptying the list, so that no id or attribute from earlier
// contents stays behind.
void TfrmScRjz2::ResetWindow() {
    chkDspALL->setChecked(false);
    chkDspALL->hide();
    chkLstFzdm->clear();
    m_fzId.clear();
    m_fzSx = 0;
    ApplyColumnLayout();
}

bool TfrmScRjz2::OpenAccounts() {
    // The list's code width is the longest code plus two: a longest code of 8 gives 10. It is set
    // before the accounts are read because CodeWidth hands it out for the list items.
    m_codeWidth = GetMaxKjdmLength(m_set.dbName, 1) + 2;
    return OpenQuery(m_accounts, m_set.dbName,
                     QStringLiteral("SELECT * FROM kjkmEndALL WHERE sx = 1 OR sx = 2 ORDER BY dm"));
}

void TfrmScRjz2::SetChosen() {
    // Speaks up only when the account query is open and gave no items; a query that did not open
    // gets no message here.
    if (!m_accounts || !m_accounts->Active() || lstKjdm->count() > 0) return;
    plat::ShowMessage(
        QStringLiteral("本账套没有日记账！\r\r注意：日记账需要设置才会有！设置步骤：\r\r"
                       "1)在[会计科目设置]中对[现金或银行存款]设置[户头]、或[日记账]属性；\r"
                       "2)在[辅助科目设置]中增加具体的[户头]名称，如：某某银行某支行、、、"));
}

void TfrmScRjz2::lstKjdmClick() {
    QListWidgetItem* it = Highlighted(lstKjdm);
    if (!it) return;
    Panel3->setText(it->text());
    m_kjdm = ItemCode(it);
    m_kjmc = ItemName(it);
    m_sx = ItemAttribute(it);
    ClearLedgerGrid(StringGrid1);
    // The old book is closed and the holder forgotten before the new holders are listed, so the
    // grid never shows one account's rows under another account's name.
    CloseQuery(m_book);
    m_fzId.clear();
    m_fzSx = 0;
    // setChecked does not emit clicked, so chkDspALLClick does not run and the layout is applied
    // explicitly at the end.
    chkDspALL->setChecked(false);
    chkDspALL->hide();
    FillHolders();
    ApplyColumnLayout();
}

void TfrmScRjz2::FillHolders() {
    // Cleared before the query, so a missing database name or a failed query leaves an empty list
    // and not the previous holders. The sx stored with each item comes back later as m_fzSx.
    chkLstFzdm->clear();
    Query q;
    if (m_set.dbName.isEmpty() ||
        !OpenQuery(q, m_set.dbName,
                   QStringLiteral("SELECT py, wb, mc, id, sx FROM fzkmGL WHERE bh = 1 OR bh = 2 ORDER BY py")))
        return;
    for (q->First(); !q->Eof(); q->Next())
        AddSubjectItem(chkLstFzdm, q->AsString("mc"), q->AsString("id"), q->AsInteger("sx"));
}

void TfrmScRjz2::chkLstFzdmClick() {
    lblNOData->hide();
    QListWidgetItem* it = HighlightedUnticked(chkLstFzdm);
    const QListWidgetItem* account = Highlighted(lstKjdm);
    // Without an unticked highlighted holder and a chosen account nothing changes, and the grid
    // keeps what it shows.
    if (!it || m_kjdm.isEmpty()) return;
    Panel3->setText((account ? account->text() : m_kjdm) + QStringLiteral("--") + ItemName(it));
    lblLoading->show();
    // Painted at once, because the label would otherwise wait for the event loop, which does not
    // run while the book is being read.
    lblLoading->repaint();
    m_fzId = ItemCode(it);
    m_fzSx = ItemAttribute(it);
    chkDspALL->setChecked(false);
    // The foreign-currency box is offered only for a holder of attribute 1, and it starts unticked
    // for each holder shown.
    chkDspALL->setVisible(m_fzSx == 1);
    if (!PeriodAccepted()) {
        lblLoading->hide();
        return;
    }
    LedgerBookRange range = Range(m_kjdm, false);
    // The journal is a subject book: BookSql builds no statement for it without a subject id, so
    // this must be set before ShowBook. The id was kept as text in the list item and becomes a
    // number again here.
    range.subjectId = m_fzId.toLongLong();
    ShowBook(kBookJournal, range, false, kJournalAmounts, JournalCells);
    ApplyColumnLayout();
}

// A width of -1 takes a column out of view. Counterparty and bill columns depend on the account
// alone (m_sx 2); the six foreign columns need both a holder of attribute 1 and the ticked box.
void TfrmScRjz2::ApplyColumnLayout() {
    const bool party = m_sx == 2;
    StringGrid1->SetColWidths(kPartyCol, party ? 150 : -1);
    StringGrid1->SetColWidths(kPartyCol + 1, party ? 60 : -1);
    StringGrid1->SetColWidths(kPartyCol + 2, party ? 60 : -1);
    const bool foreign = m_fzSx == 1 && chkDspALL->isChecked();
    for (int c = kForeignCol; c < kForeignCol + 6; ++c) StringGrid1->SetColWidths(c, foreign ? 100 : -1);
}

void TfrmScRjz2::chkDspALLClick() { ApplyColumnLayout(); }

void TfrmScRjz2::btnPrintClick() {
    if (!PrintSetChosen()) return;
    // The printed account is the one stored by the last account click, so both a highlighted item
    // and a stored code are required.
    if (!Highlighted(lstKjdm) || m_kjdm.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请先选择一个会计科目!"));
        return;
    }
    QList<ZbSubjectItem> holders;
    for (const QListWidgetItem* it : Ticked(chkLstFzdm))
        holders.append({ItemCode(it), ItemName(it), ItemAttribute(it), {}});
    if (holders.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请勾选要打印的科目，勾选多个科目则一次性打印。"));
        return;
    }
    SetZbSubjectItems(m_kjdm, m_kjmc, m_sx, holders);
    // Kind 4 is the journal, the number BookQueryOfKind maps to zbmf15. The subject items are set
    // first, as the hand-off passes only the kind.
    HandOffToPrint(4);
}

// Gives both texts or nothing: an account without a holder does not name a journal.
QStringList TfrmScRjz2::ExportItems() const {
    const QListWidgetItem* account = Highlighted(lstKjdm);
    const QListWidgetItem* holder = Highlighted(chkLstFzdm);
    if (!account || !holder) return {};
    return {account->text(), holder->text()};
}

}  // namespace lg
