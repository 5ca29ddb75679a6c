#pragma once
// "明细分类账": the detail ledger of one leaf account (the account book) or, for an account that
// carries auxiliary subjects, the ledger of one of its subjects (the auxiliary book), with the
// quantity and unit-price columns of goods and fixed assets and the foreign-amount and rate
// columns of a foreign-currency subject. Ticked accounts, or ticked subjects of the shown account,
// go to the book print settings as one print run.
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "core/MyDBUtils.h"
#include "ledgers/MyLedgerFrame.h"

class QWidget;

namespace lg {

class TfrmScMxAndFz;
inline TfrmScMxAndFz* frmScMxAndFz = nullptr;
// Every set that is not hidden, paused ones included.
inline Query dsZtScMxAndFz;

// The account attributes whose subjects carry quantities: goods with quantities and fixed assets
// at cost, as the printed book has them.
bool TakesQuantities(int kjsx);
// Titles of grid columns 10 to 15 of an auxiliary book: quantities and unit prices for an account
// that takes quantities (these win), foreign amounts and rates for a foreign-currency subject.
QStringList SubjectBookTitles(int kjsx, int fzsx);
// Whether an auxiliary book has columns 10 to 15 to show.
bool SubjectBookHasQuantities(int kjsx, int fzsx);
// Cells 10 to 15 of a row of an auxiliary book: debit quantity and price where there is a debit,
// credit quantity and price where there is a credit, balance quantity and price but on totals;
// each to 4 decimals.
void SubjectQuantityCells(QStringList& cells, const LedgerRow& row);

// The pictures of the account attributes 0 to 14 drawn before the accounts of the list.
QList<QPixmap> AttributePictures();

class TfrmScMxAndFz : public TLedgerFrame {
    Q_OBJECT
public:
    explicit TfrmScMxAndFz(QWidget* parent = nullptr);
    ~TfrmScMxAndFz() override;

    enum class BookKind { Account, Subject };

    QCheckBox* chkDspSLWB;
    QCheckBox* chkLockToZY;
    QWidget* Panel6;
    plat::RadioGroup* rdoGrpFzkmUse;
    QLineEdit* edtFilter_Fzkm;
    QPushButton* btnFilter_Fzkm;
    QListWidget* chkLstFzdm;
    QLabel* lblFzkmNum;
    QPushButton* btnHelp;
    QList<QPixmap> ImageList1;

    void chkLstKjdmClick();
    void chkLstKjdmClickCheck(QListWidgetItem* item);
    void chkLstFzdmClick();
    void chkLstFzdmClickCheck(QListWidgetItem* item);
    void rdoGrpFzkmUseClick();
    void btnFilter_FzkmClick();
    void chkDspSLWBClick();
    void chkLockToZYClick();
    void btnHelpClick();
    void btnPrintClick() override;

    BookKind CurrentBookKind() const { return m_kind; }
    // Whether the auxiliary panel is shown below the account list.
    bool SubjectsShown() const;

protected:
    void BuildGridHeader() override;
    bool OpenAccounts() override;
    int CodeWidth() const override { return m_codeWidth; }
    void AccountClicked() override { chkLstKjdmClick(); }
    void ResetWindow() override;
    void AccountsFilled() override;
    QStringList ExportItems() const override;
    void FormClose() override;

private:
    void FillSubjects(int use, const QString& text);
    void ShowSubjects(bool on);
    void SetQuantityColumns();

    int m_codeWidth = 3;
    BookKind m_kind = BookKind::Account;
    QString m_fzId;
    int m_fzSx = 0;
    int m_lastFzUse = kLedgerUseEver;
    bool m_helpOpened = false;
};

}  // namespace lg
