#pragma once
// The twelve-month table TfrmSc12M ("12个月科目数据表"): for one account set, twelve consecutive
// months side by side (January to December of a year, or the twelve months ending with a chosen
// month), each with the opening balance, the debit and credit movements (the month's own or
// those of the year to date) and the closing balance of every listed account, auxiliary subject
// or account with its subjects, as quantity, unit price and amount.
//
// The months' balances are read in one statement over the month totals and the opening rows
// (Sc12MBalances), which gives for every month the figures JDY_YM_Kmfz5 gives for it; the table
// is then worked out in memory (BuildSc12MTable), so that the window only shows it.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/MyDBUtils.h"
#include "core/MyToXls.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace plat {
class RadioGroup;
class StringGrid;
}  // namespace plat

namespace lg {

class TfrmSc12M;
inline TfrmSc12M* frmSc12M = nullptr;
// The account sets that are not hidden, paused ones included (the window only reads).
inline Query dsZtSc12M;

// ---- The months' balances -------------------------------------------------------------------

// The figures of one account and subject in one month, as JDY_YM_Kmfz5 names them.
struct Sc12MFigures {
    double ncJE = 0, ncSL = 0;                              // at the start of the year
    double JE = 0, SL = 0;                                  // at the start of the month
    double jfjeYJ = 0, jfslYJ = 0, dfjeYJ = 0, dfslYJ = 0;  // the month
    double jfjeLJ = 0, jfslLJ = 0, dfjeLJ = 0, dfslLJ = 0;  // January to the month
    double jeYE = 0, slYE = 0;                              // at the end of the month
};
struct Sc12MRow {
    QString kjdm;
    qint64 fzdm1 = 0;
    Sc12MFigures f;
};

// The opening rows and month sums of a range of years, read once; any month of those years then
// gives the rows of the period balances.
class Sc12MBalances {
public:
    // One statement over the month totals (or over the lines, for a file without them) and the
    // opening rows of the years; the accounts' normal sides from the chart. False (the database
    // error shown) when it fails.
    bool Load(const QString& dbFile, int firstYear, int lastYear);
    // The rows of (year, month) ordered by account code and subject: every account and subject
    // with an opening row in the year or month sums up to the month (from its opening month on).
    std::vector<Sc12MRow> Month(int year, int month) const;

private:
    struct Opening {
        int month;
        double ncJE, ncSL, jfjeLJ, jfslLJ, dfjeLJ, dfslLJ, JE, SL;
    };
    struct Subject {
        QString kjdm;
        qint64 fzdm1 = 0;
        QList<Opening> openings;
        qint64 sums[13][4] = {};  // per month: debit and credit amounts in cents, quantities in 1/10000
        bool has[13] = {};
    };
    QHash<int, std::vector<Subject>> m_years;  // sorted by code and subject
    QHash<QString, int> m_fx;
};

// ---- The table ------------------------------------------------------------------------------

enum Sc12MKind { kSc12Accounts = 0, kSc12Subjects = 1, kSc12Both = 2 };
enum {
    kSc12Cols = 151,
    kSc12FirstBlock = 4,
    kSc12LastBlock = 147,
    kSc12CodeCol = 148,
    kSc12IdCol = 149,
    kSc12NameCol = 150,
    kSc12HeadRows = 4
};

// One slot of the month list: its month and its block's first column (0: not shown).
struct Sc12MSlot {
    int year = 0, month = 0, col = 0;
};
// Slots 0 to 12: "本年1月至本月" (calendarYear) January to December of Y with slot 0 December of
// Y − 1; otherwise slot 12 is (Y, M) and the others the months before it. A slot gets the block
// 12j − 8 when its month lies neither before the set's start month nor after (Y, M).
QList<Sc12MSlot> Build12MonthList(bool calendarYear, int year, int month, int beginYear, int beginMonth);

// What a column of the grid holds (columns 4 to 147).
bool Sc12IsQuantityCol(int col);
bool Sc12IsPriceCol(int col);
bool Sc12IsAmountCol(int col);
// The group (0 opening, 1 debit, 2 credit, 3 closing) and the block (1 to 12) of a column.
int Sc12GroupOf(int col);
int Sc12BlockOf(int col);

struct Sc12MAccount {
    QString dm, mc;
    int jc = 1;
    bool mj = false;
};
struct Sc12MChoice {
    int kind = kSc12Accounts;
    int level = 0;             // levels 1 to level; 0 every level
    QStringList tickedCodes;   // "仅辅助科目": the ticked accounts
    bool yearly = true;        // "年度表": movements of the year to date
    bool calendarYear = true;  // "本年1月至本月"
    int year = 0, month = 0, beginYear = 0, beginMonth = 0;
};
// The listed rows, each 151 cells (header rows not included), and the totals row.
struct Sc12MTable {
    QList<Sc12MSlot> months;
    QList<QStringList> rows;
    QStringList totals;
};
// The rows keyed, named and filled; subjects are named by their id (names[id]). The totals add
// the rows that have no listed row below them (an account without listed sub-accounts or
// subjects, and every subject), so that no figure counts twice.
Sc12MTable BuildSc12MTable(const Sc12MBalances& data, const Sc12MChoice& choice, const QList<Sc12MAccount>& accounts,
                           const QHash<qint64, QString>& names);

// The window's checks before a run, first failure wins: the message, or empty when it may run.
QString Check12MonthInputs(int year, int month, int beginYear, int beginMonth, int kind, int levelIndex,
                           int tickedCount);

class TfrmSc12M : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmSc12M(QWidget* parent = nullptr);
    ~TfrmSc12M() override;

    QLabel* lblTitle;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QComboBox* cmbZT;
    QLabel* lblBegin_JzYM;
    QLineEdit* edtY;
    QSpinBox* UpDownY;
    QLineEdit* edtM;
    QSpinBox* UpDownM;
    plat::RadioGroup* rdoGrp12LX;
    plat::RadioGroup* rdoGrpY_M;
    plat::RadioGroup* rdoGrpKj_Fz;
    plat::RadioGroup* rdoGrpKj_Fz0;
    QListWidget* chkLstKjkm1;
    plat::RadioGroup* rdoGrpKj_Fz2;
    QPlainTextEdit* memKj_Fz;
    QProgressBar* prgBar1;
    QProgressBar* prgBar2;
    QPushButton* btnYes;
    QPushButton* btnNO;
    plat::StringGrid* StringGrid1;
    QCheckBox* chkM[12];
    QCheckBox* chkQcYe;
    QCheckBox* chkJF;
    QCheckBox* chkDF;
    QCheckBox* chkQmYe;
    QWidget* Panel6;
    QCheckBox* chkSL;
    QCheckBox* chkDJ;
    QCheckBox* chkJE;
    QCheckBox* chkLockLeft;
    QPushButton* btnToXls;

    void cmbZTSelect();
    void rdoGrpKj_FzClick();
    void btnYesClick();
    // Also after every click of a filter box; false when a group or sub-column box had to be
    // ticked again.
    bool Apply12MonthColumnFilters(QCheckBox* clicked = nullptr);
    void chkLockLeftClick();
    void btnToXlsClick();

    QString DbName() const { return m_dbName; }

protected:
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;

private:
    void ClearGrid();
    void Build12MonthHeader();
    void DrawCell(QPainter& p, int col, int row, const QRect& rect);

    QString m_dbName, m_ztName;
    int m_beginY = 0, m_beginM = 0;
    Query m_accounts, m_subjects;
    int m_kind = kSc12Accounts;
    QList<Sc12MSlot> m_slots;
    SpreadsheetApp m_app;
};

}  // namespace lg
