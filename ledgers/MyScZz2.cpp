/*
 * Shows the general ledger of a clicked level-1 account and prints the ticked ones. Most of the
 * flow is in TLedgerFrame; this class supplies headings, the account query and the clicks. A
 * highlighted unticked account is displayed, while ticks only choose what is printed.
 */
#include "ledgers/MyScZz2.h"

#include <QLabel>
#include <QListWidget>

#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"

namespace lg {

TfrmScZz2::TfrmScZz2(QWidget* parent)
    : TLedgerFrame({"frmScZz2", QStringLiteral("总分类账"),
                    QStringLiteral("打勾的科目用于打印，不会更新显示；不打勾而高亮的科目才显示")},
                   dsZtScZz2, parent) {
    // Columns 7 to 9 are debit, credit and balance; adding a text column before them means moving
    // this limit.
    InstallLedgerGridLook(StringGrid1,
                          [](int col) { return col >= 7 ? LedgerCellKind::Amount : LedgerCellKind::Text; });
    ResetFrame();
}

void TfrmScZz2::BuildGridHeader() {
    SetLedgerGridColumns(StringGrid1,
                         {QStringLiteral("行号"), QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日"),
                          QStringLiteral("凭证号"), QStringLiteral("附件数"), QStringLiteral("摘要"),
                          QStringLiteral("借方"), QStringLiteral("贷方"), QStringLiteral("余额")},
                         {28, 40, 30, 30, 40, 40, 180, 100, 100, 100});
}

// Any other table name returns false before a query is made, so the account list gets no dataset
// from here.
bool TfrmScZz2::OpenAccounts() {
    // The level-1 accounts of the account table (kjkmGL, the only one the main window names).
    if (ZzAccountTable.compare(QStringLiteral("kjkmGL"), Qt::CaseInsensitive) != 0) return false;
    return OpenQuery(m_accounts, m_set.dbName, QStringLiteral("SELECT * FROM kjkmGL WHERE jc = 1 ORDER BY dm"));
}

void TfrmScZz2::chkLstKjdmClick() {
    lblNOData->hide();
    QListWidgetItem* it = HighlightedUnticked(chkLstKjdm);
    if (!it) return;
    TakeClickedAccount(it);
    // The account is taken before the period is checked, so a refused period has to hide the
    // loading label again.
    if (!PeriodAccepted()) {
        lblLoading->hide();
        return;
    }
    ShowBook(ZzBookQuery, Range(m_kjdm, true), true, {}, {});
}

void TfrmScZz2::btnPrintClick() {
    if (!PrintSetChosen()) return;
    if (Ticked(chkLstKjdm).isEmpty()) {
        plat::ShowMessage(QStringLiteral("请勾选要打印的科目，勾选多个科目则一次性打印。"));
        return;
    }
    // Kind 1 is the general ledger, which BookQueryOfKind maps to zbzz13.
    PrintTickedAccounts(1);
}

}  // namespace lg
