#pragma once
// The pop-up detail ledger TfrmDspMxAndFz ("明细账"): the year's book of one account, or of one
// auxiliary subject of an account, opened from a row of the account summary or of the
// debit/credit/balance overview. It opens with the row's month in view, can show only the month
// and cumulative totals, and opens the voucher behind a line.
//
// A leaf account shows its detail ledger (zbmxA13); an account with accounts below it, a level-1
// row of the summaries, shows its general ledger (zbzz13 over the account and every account
// below it); a subject shows its auxiliary ledger (zbmf14), found by the subject's id.
#include <QString>
#include <array>

#include "core/MyDBUtils.h"
#include "ledgers/books/MyLedgerRows.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;

namespace plat {
class StringGrid;
}

namespace lg {

class TfrmDspMxAndFz;
inline TfrmDspMxAndFz* frmDspMxAndFz = nullptr;

// The inputs, set by the caller before showing the pop-up.
inline QString DspMxDbName;  // the set's database file
inline QString DspMxZtName;  // the set's name, for the voucher viewer
inline QString DspMxYear;    // the ledger's year
inline QString DspMxMonth;   // the month brought into view
// Element 0: the account code (the caller's); 1-12: the month-end balances of an account's book,
// filled by the pop-up at every showing.
inline std::array<QString, 13> DspMxKm;
inline int DspMxIsFz = 0;      // 1: the subject DspMxFzdm1 of the account; 0: the account
inline qint64 DspMxFzdm1 = 0;  // the subject's id (fzkmGL.id)

// Whether the chart has an account below the code (a longer code that begins with it).
bool HasAccountsBelow(const QString& dbName, const QString& code);

// The book the pop-up opens: its query and parameters for the whole year.
struct DspMxBook {
    QString query;
    LedgerBookRange range;
};
DspMxBook DspMxBookOf(const QString& dbName, const QString& code, const QString& year, bool isFz, qint64 fzdm1);

// The grid's columns (行号, 年, 月, 日, 凭证号, 附件数, 摘要, 借方, 贷方, 余额), two rows: the
// columns of the ledger windows' book grid, filled by FillLedgerGrid.
void SetUpDspMxGrid(plat::StringGrid* g);
// The first grid row of the month (its month cell read as a number); 0 when there is none.
int DspMxRowOfMonth(const plat::StringGrid* g, const QString& month);

// A row of a summary that the operator double-clicked.
struct DspMxRow {
    QString year, month, code, accountName, auxName;
    bool isFz = false;  // an auxiliary row: the double click was on its subject
    qint64 fzdm1 = 0;   // the row's own subject
};
// The caller's part: the inputs and the two labels set, a new pop-up owned by `owner` shown
// modally and freed.
void ShowDspMxAndFz(QWidget* owner, const QString& dbName, const QString& ztName, const DspMxRow& row);
// The label above the grid: "科目：" + account, with "－－" + subject for an auxiliary row.
QString DspMxAccountLabel(const DspMxRow& row);

class TfrmDspMxAndFz : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmDspMxAndFz(QWidget* owner = nullptr);
    ~TfrmDspMxAndFz() override;

    QLabel* lblTitle;
    QLabel* lblZtmc;
    QLabel* lblKjFzmc;
    plat::StringGrid* StringGrid1;
    QCheckBox* chkDspYJLJ;

    // The book shown (the one DspMxBookOf chose).
    const DspMxBook& Book() const { return m_bookOf; }

    void chkDspYJLJClick();
    void StringGrid1DblClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void Fill();

    Query m_book;
    DspMxBook m_bookOf;
    MonthEndBalances m_ends;
    bool m_account = false;
};

}  // namespace lg
