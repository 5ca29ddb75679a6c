#pragma once
// "总分类账": the general ledger of one level-1 account for a year and a range of months, one row
// per voucher line of the account and of every account below it, with the month and cumulative
// totals; the ticked level-1 accounts go to the book print settings as one print run.
#include <QString>

#include "core/MyDBUtils.h"
#include "ledgers/MyLedgerFrame.h"

namespace lg {

class TfrmScZz2;
inline TfrmScZz2* frmScZz2 = nullptr;
// Every set that is not hidden, paused ones included.
inline Query dsZtScZz2;
// Set by the main window before showing the window: the book query and the account table.
// These are the only values they take.
inline QString ZzBookQuery = QStringLiteral("zbzz13");
inline QString ZzAccountTable = QStringLiteral("kjkmGL");

// Code width of the general ledger's list items.
inline constexpr int kZzCodeWidth = 10;

class TfrmScZz2 : public TLedgerFrame {
    Q_OBJECT
public:
    explicit TfrmScZz2(QWidget* parent = nullptr);

    void chkLstKjdmClick();
    void btnPrintClick() override;

protected:
    void BuildGridHeader() override;
    bool OpenAccounts() override;
    int CodeWidth() const override { return kZzCodeWidth; }
    // A level-1 account counts as used by the codes of every account below it.
    bool UsedCodesBelow() const override { return true; }
    void AccountClicked() override { chkLstKjdmClick(); }
};

}  // namespace lg
