#pragma once
// The debit/credit/balance overview TfrmScJdy2 ("科目借贷余一览表"): for one account set and one
// month, every account's year-start balance, the month's and the year's debit and credit and the
// month-end balance, by level-1 account, by detail account or by account and auxiliary subject
// with quantities (JDY_YM_kmzz2, JDY_YM_kmmx2, JDY_YM_Kmfz6). Totals by balance direction, the
// account filter, the pop-up ledger of a row, and the sheet in one of the nine formats of
// TfrmScJdy2Set for printing and export. It changes nothing in the books.
#include <QString>
#include <vector>

#include "core/MyDBUtils.h"
#include "ledgers/MyScJdFrame.h"

namespace lg {

// The saved query of a kind.
QString Jdy2QueryName(int kind);
// Opens the kind's rows of the month (parameters "0", "z", year, month); the auxiliary kind
// sorted by subject name and then account code when sortByFz is set, otherwise in the query's
// order.
bool OpenJdy2Overview(Query& q, const QString& dbName, int kind, const QString& year, const QString& month,
                      bool sortByFz);
// The fields the filter lists and matches: the account code and name of a kind's rows.
QString Jdy2CodeField(int kind);
QString Jdy2NameField(int kind);

// The eight totals over the rows as filtered, each rounded to 2 places. The balances go to the
// side of each row's balance direction, so that a credit balance never lessens the debit total.
struct Jdy2Totals {
    double ncDebit = 0, ncCredit = 0;  // year-start balances
    double jfYJ = 0, dfYJ = 0;         // the month
    double jfLJ = 0, dfLJ = 0;         // January to the month
    double yeDebit = 0, yeCredit = 0;  // month-end balances
};
Jdy2Totals ComputeJdy2Totals(plat::Dataset& q, int kind);
// What a click on a column shows.
QString Jdy2SumLine(const Jdy2Totals& t, int col);

// The 17 columns for the kind; the subject column only for the auxiliary kind, the ☆ columns only
// with it and dspAll.
void SetUpJdy2Grid(plat::StringGrid* g, int kind, bool dspAll);
// One grid row per row of the query as filtered; `subjects` element r is the subject of grid row r.
void FillJdy2Grid(plat::StringGrid* g, plat::Dataset& q, int kind, std::vector<qint64>& subjects);
// The columns kept in view: with the lock, the row number and account columns (and the subject).
int Jdy2FixedCols(bool locked, int kind);

// ---- The window ------------------------------------------------------------------------------

class TfrmScJdy2;
inline TfrmScJdy2* frmScJdy2 = nullptr;
// The usable account sets (hidden ones left out), item n of the list being row n.
inline Query dsZtScJdy2;

class TfrmScJdy2 : public TScJdForm {
    Q_OBJECT
public:
    explicit TfrmScJdy2(QWidget* parent = nullptr);
    ~TfrmScJdy2() override;

    QCheckBox* chkSort;
    QCheckBox* chkLockKM;
    QPushButton* btnFilt;
    QPushButton* btnHelp;

    void lstZTClick() override;
    void chkDspALLClick() override;
    void chkLockKMClick();
    void StringGrid1Click(int col, int row) override;
    void StringGrid1DblClick() override;
    void btnFiltClick();
    void btnPrintClick() override;
    void btnToXLSClick() override;
    void btnHelpClick();

    const Jdy2Totals& Totals() const { return m_totals; }
    // The row filter on the overview's rows ("" for none).
    QString RowFilter() const;

protected:
    void ClearGrid() override;
    void KindChanged() override;
    void FormClose() override;

private:
    void ShowRows();
    void ApplyLock();
    // Shows the format window; true when it was confirmed.
    bool AskFormat();
    void Output(bool print);
    void FreeDialogs();

    Query m_query;
    int m_kind = kScJdFz;  // the kind the open query was opened for
    Jdy2Totals m_totals;
    std::vector<qint64> m_subjects;
};

}  // namespace lg
