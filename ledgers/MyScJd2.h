#pragma once
// The account summary TfrmScJd2 ("科目汇总表"): for one account set, the debit and credit totals
// of every account per month over a month range of one year, by level-1 account, by detail
// account or by account and auxiliary subject (JD_YM_kmzz, JD_YM_kmmx1, JD_YM_kmfz1), with the
// vouchers and attachments of the range, column sums on a click, the pop-up ledger of a row, and
// its own sheet for printing and export. It changes nothing in the books.
#include <QString>
#include <vector>

#include "core/MyDBUtils.h"
#include "ledgers/MyScJdFrame.h"

namespace plat::sheet {
class Sheet;
}

namespace lg {

// The saved query of a kind.
QString Jd2QueryName(int kind);
// Opens the kind's rows whose month lies in the range (bound), ordered by account (and subject),
// year and month; parameters "0", "z", year.
bool OpenJd2Summary(Query& q, const QString& dbName, int kind, const QString& year, int month1, int month2);

// The vouchers and their attachments of the year's month range; "0" for both when it has none.
struct Jd2Counts {
    bool found = false;
    QString vouchers = QStringLiteral("0");
    QString attachments = QStringLiteral("0");
};
Jd2Counts ReadJd2Counts(const QString& dbName, const QString& year, int month1, int month2);

// The debit and credit sums of all rows of the summary.
struct Jd2Sums {
    double debit = 0, credit = 0;
};
Jd2Sums ComputeJd2Sums(plat::Dataset& q);
// What a click on a column shows: "本列合计=" + the sum for columns 6 and 7, else nothing.
QString Jd2SumLine(const Jd2Sums& s, int col);

// The grid's columns for the kind (the subject column only for the auxiliary kind, the quantity
// columns only with it and showAll).
void SetUpJd2Grid(plat::StringGrid* g, int kind, bool showAll);
// One grid row per summary row; the subject of each grid row (0 for none) in `subjects`, whose
// element r is the subject of grid row r.
void FillJd2Grid(plat::StringGrid* g, plat::Dataset& q, int kind, std::vector<qint64>& subjects);

// What the sheet says besides the grid.
struct Jd2SheetInfo {
    QString dwmc;
    QString year, month1, month2;
    QString vouchers = QStringLiteral("0"), attachments = QStringLiteral("0");
    int kind = kScJdFz;
    bool showAll = true;
};
// The print and export sheet: the grid from row 4 (its header) on, beside column A, the title
// rows above it, the "=sum()" totals below it, and the columns the kind does not show hidden.
bool BuildJd2Sheet(plat::sheet::Sheet& s, const plat::StringGrid& grid, const Jd2SheetInfo& info);

// ---- The window ------------------------------------------------------------------------------

class TfrmScJd2;
inline TfrmScJd2* frmScJd2 = nullptr;
// The usable account sets (hidden ones left out), item n of the list being row n.
inline Query dsZtScJd2;

class TfrmScJd2 : public TScJdForm {
    Q_OBJECT
public:
    explicit TfrmScJd2(QWidget* parent = nullptr);
    ~TfrmScJd2() override;

    QLineEdit* edtM2;
    QSpinBox* UpDownM2;

    void lstZTClick() override;
    bool edtM2Exit();
    void chkDspALLClick() override;
    void StringGrid1Click(int col, int row) override;
    void StringGrid1DblClick() override;
    void btnPrintClick() override;
    void btnToXLSClick() override;

    // The counts of the set last clicked.
    const Jd2Counts& Counts() const { return m_counts; }

protected:
    void ClearGrid() override;
    bool FieldExit(QObject* field) override;
    void FormClose() override;

private:
    void SetUpGrid();
    Jd2SheetInfo SheetInfo() const;
    void Output(bool print);

    Query m_summary;
    Jd2Counts m_counts;
    Jd2Sums m_sums;
    std::vector<qint64> m_subjects;
};

}  // namespace lg
