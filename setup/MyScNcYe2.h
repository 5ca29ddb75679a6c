#pragma once
// The opening-balance table TfrmScNcYe2 ("初始余额表"): the opening balances of one account set by
// level-1 account, by leaf account or by account and auxiliary subject, read through the saved
// queries YE_NC_kmzz1, YE_NC_kmmx1 and YE_NC_kmfz1 of the set's database, with column sums on a
// click and the export to a workbook. It changes nothing.
#include <QDate>
#include <QString>
#include <functional>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace plat {
class RadioGroup;
class StringGrid;
}  // namespace plat

namespace lg {

// The views, as the radio buttons order them.
enum NcYeView { kNcYeLevel1 = 0, kNcYeLeaf = 1, kNcYeFz = 2 };

// The saved query of a view.
QString NcYeQueryName(int view);
// Opens the view's query on the set's database for the year (parameters "0", "z", year).
bool OpenNcYe(Query& q, const QString& db, int view, const QString& year);

// The six column sums, each rounded to 2 decimals.
struct NcYeSums {
    double ncDebit = 0, ncCredit = 0;  // year start of debit-normal and of credit-normal accounts
    double jf = 0, df = 0;             // debit and credit totals
    double ycDebit = 0, ycCredit = 0;  // month start, split as the year start
};
NcYeSums ComputeNcYeSums(plat::Dataset* q, int view);
// The sum line of a click on a column: for 6 and 10 the debit and credit sums, for 8 and 9 their
// total, empty for the other columns.
QString NcYeSumLine(const NcYeSums& s, int col);

// The table: header, widths by the view and whether the start month's columns are shown.
void SetNcYeGridLayout(plat::StringGrid* g, int view, bool showMonth);
// One row per record of the query; numbers only when not 0, amounts as "%12.2n" and quantities
// as "%14.4n" (trimmed), so that an export writes them as numbers.
void FillNcYeGrid(plat::StringGrid* g, plat::Dataset* q, int view);

// ---- The window -------------------------------------------------------------------------------

// Every account set, paused ones included, item n of the list being row n.
inline Query dsZtScNcYe2;

class TfrmScNcYe2 : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmScNcYe2(QWidget* parent = nullptr);
    ~TfrmScNcYe2() override;

    QLabel* lblTitle;
    QLineEdit* edtYear;
    plat::RadioGroup* rgView;
    QCheckBox* chkMonth;
    QLabel* lblQtyNote;
    QListWidget* lstZT;
    QLabel* lblZt;
    plat::StringGrid* sgTable;
    QLabel* lblSum;
    QLabel* lblNote;
    QPushButton* btnToXls;
    QPushButton* btnExit;

    // The opening-balance window's preset: the set's start year, fixed, and only that set listed.
    void PresetForZt(const QString& ztName, int beginYear);

    void edtYearExit();
    void rgViewClick();
    void chkMonthClick();
    void lstZTClick();
    void sgTableClick(int col, int row);
    void sgTableRightClick(int col, int row);
    void btnToXlsClick();

protected:
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EmptyTable();
    void SetUpTable();

    QString m_ztName, m_dbName;
    int m_beginYear = 0;
    int m_view = kNcYeFz;
    Query m_data;
    NcYeSums m_sums;
};

}  // namespace lg
