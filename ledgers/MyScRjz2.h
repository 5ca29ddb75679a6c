#pragma once
// "日记账": the cash and bank journals. For an account of attribute 1 ("户头") or 2 ("日记账") and
// one holder (an auxiliary subject of kind 1 or 2: a bank account or a cash box), the holder's
// book, with the counterparty and bill columns for attribute 2 and the foreign-amount and rate
// columns for a foreign-currency holder. Ticked holders of the shown account go to the book print
// settings as one print run.
#include <QString>
#include <QStringList>

#include "core/MyDBUtils.h"
#include "ledgers/MyLedgerFrame.h"

namespace lg {

class TfrmScRjz2;
inline TfrmScRjz2* frmScRjz2 = nullptr;
// Every set that is not hidden, paused ones included.
inline Query dsZtScRjz2;

// Cells 7 to 9 and 13 to 18 of a journal row: counterparty, bill type and bill number; the foreign
// amounts (2 decimals) and rates (4 decimals) of the debit and the credit where there is one, and
// of the balance but on totals.
void JournalCells(QStringList& cells, const LedgerRow& row);

class TfrmScRjz2 : public TLedgerFrame {
    Q_OBJECT
public:
    explicit TfrmScRjz2(QWidget* parent = nullptr);

    QCheckBox* chkDspALL;
    QLabel* Panel6;
    QListWidget* chkLstFzdm;

    void lstKjdmClick();
    void chkLstFzdmClick();
    void chkDspALLClick();
    void btnPrintClick() override;

protected:
    void BuildGridHeader() override;
    bool OpenAccounts() override;
    int CodeWidth() const override { return m_codeWidth; }
    void AccountClicked() override { lstKjdmClick(); }
    void ResetWindow() override;
    void SetChosen() override;
    QStringList ExportItems() const override;

private:
    void ApplyColumnLayout();
    void FillHolders();

    int m_codeWidth = 3;
    QString m_fzId;
    int m_fzSx = 0;
};

}  // namespace lg
