#pragma once
// The multi-column ledger ("多 栏 明 细 账"): the ledger of an account that has sub-accounts for one
// year, its rows (opening row, voucher lines, month and cumulative totals) with the account's own
// debit, credit and running balance, and each row's amounts split over the accounts of the next
// level down (its children), one debit and one credit analysis column per child with rows in the
// year. Its workbook has the analysis columns under two merged headings.
//
// The book is zbmxA13 over the account and every account below it; its rows are merged by year,
// month, flag, voucher and summary into the account's rows, and by the same key and the child's
// code into the children's cells.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/MyDBUtils.h"
#include "core/MyToXls.h"
#include "ledgers/MyLedgerFrame.h"
#include "ledgers/books/MyLedgerRows.h"
#include "platform/text/Result.h"

class QCheckBox;

namespace plat {
class RadioGroup;
}
namespace plat::sheet {
class Sheet;
}

namespace lg {

class TfrmScMx3;
inline TfrmScMx3* frmScMx3 = nullptr;
// Every set that is not hidden, paused ones included.
inline Query dsZtScMx3;

// The analysis direction (rdoFX) and the order of the children (rdoSort).
enum Mx3Direction : int { kMx3Debit = 0, kMx3Credit = 1, kMx3Both = 2 };
enum Mx3Order : int { kMx3ByCode = 0, kMx3ByName = 1 };

// Columns 0 to 9 are those of the general ledger; then n debit and n credit analysis columns.
inline constexpr int kMx3FixedCols = 10;
inline constexpr int kMx3Debit0 = 7, kMx3Credit0 = 8, kMx3Balance = 9;

struct Mx3Child {
    QString code, name;
};

// A child's amounts on one row.
struct Mx3Amounts {
    double jf = 0, df = 0;
};

// One row of the account: the sums of the book rows of one (year, month, flag, voucher, summary).
struct Mx3Row {
    int flag = 0, year = 0, month = 0, pzh = 0, day = 0, fjs = 0;
    QString zy;
    double jf = 0, df = 0;
    double ye = 0;  // on the account's side: each leaf's balance signed by its direction against it
    QHash<QString, Mx3Amounts> children;  // by child code, the children that have rows of this key
};

// The debit and credit totals of the year before the start month, from the opening balances of
// a set that started in the middle of the year: the account's (when its balances lie in one
// month) and each child's.
struct Mx3Opening {
    bool oneMonth = false;
    Mx3Amounts account;
    QHash<QString, Mx3Amounts> children;
};

struct Mx3Book {
    QString code;
    int fx = 0;                      // the account's direction: 0 debit, 1 credit
    bool midYear = false;            // the year is the set's start year and it started after January
    std::vector<Mx3Child> children;  // in code order
    std::vector<Mx3Row> rows;        // by year, month, flag, voucher, summary
    Mx3Opening opening;
};

// The account's rows and its children from the book rows of every leaf below it (zbmxA13 with
// AccountAndBelow): the child of a row is the first childLength characters of its code; a
// child's name comes from `names` (by code; empty when it has none).
Mx3Book BuildMx3Book(const std::vector<LedgerRow>& leafRows, const QString& code, int childLength, int fx,
                     const QHash<QString, QString>& names);

// What the window does on a click: the year's book and, in a mid-year start year, the opening
// totals from the balances of the start month. False (with the database's message) when the book
// does not open.
struct Mx3Account {
    QString code, kjgs;
    int fx = 0;
    int beginYear = 0, beginMonth = 1;
    QHash<QString, QString> names;  // account names by code
};
bool LoadMx3Book(const QString& dbFile, const Mx3Account& account, const QString& yearText, Mx3Book& out);

// The children in ascending order of their names as GBK byte strings (equal names keep the
// order in which they came).
void SortMx3ChildrenByName(std::vector<Mx3Child>& children);

// The grid's title row for the children in the given order: the ledger's ten titles, then each
// child's name + "_j" and each child's name + "_d", as the direction shows them ("借方" drops the
// "_j", "贷方" the "_d").
QStringList Mx3Titles(const std::vector<Mx3Child>& order, int direction);
// The width of a grid column under the direction: the analysis columns of the side not analysed
// are hidden (0).
int Mx3ColumnWidth(int col, int children, int direction);

// The grid's data rows (2n + 10 cells each, the row number in column 0) of the rows whose month
// lies in the range, the children in the given order: the account's amounts, each child's in its
// columns where it has rows of that key (amounts of one child on one key are added), the running
// balance from the first row's, the cumulative totals recomputed from the month totals (from the
// year's totals before the start month in a mid-year start year), and no day, voucher,
// attachments or balance on the total rows.
QList<QStringList> Mx3GridRows(const Mx3Book& book, const std::vector<Mx3Child>& order, int month1, int month2);

// The list item of an account: its code in 14 characters, 2 blanks per level, its name; and the
// code of an item.
QString Mx3ListItem(const QString& dm, int level, const QString& mc);
QString Mx3ItemCode(const QString& item);

// FillMx3Sheet: the workbook's sheet of the grid (title row and data rows as the grid holds
// them, n children): the title block with "借方分析" and "贷方分析" merged over the analysis
// columns, the organisation and the account above it, amounts as numbers formatted "#,##0.00",
// the columns of the side not analysed given width 0, rows 1 to 5 repeated on every page.
struct Mx3SheetInput {
    QList<QStringList> grid;  // row 0 the titles
    int children = 0;
    int direction = kMx3Both;
    QString dwmc;
    QString accountItem;  // the highlighted list item
};
plat::Result FillMx3Sheet(plat::sheet::Sheet& sheet, const Mx3SheetInput& in);

// The window: the accounts that have sub-accounts, the book of the highlighted one with its
// analysis columns, printed and exported through a workbook of its own. It has no totals-only
// view and no month up-downs; the first month is always January, as the analysis starts from
// the year's opening row.
class TfrmScMx3 : public TLedgerFrame {
    Q_OBJECT
public:
    explicit TfrmScMx3(QWidget* parent = nullptr);
    ~TfrmScMx3() override;

    plat::RadioGroup* rdoFX;    // "分析方向": 借方, 贷方, 双方
    plat::RadioGroup* rdoSort;  // 按科目代码排序, 按科目名称排序
    QCheckBox* chkLockToZY;

    void chkLstKjdmClick();
    void rdoFXClick();
    void rdoSortClick();
    void chkLockToZYClick();
    // Leaving the first month: its check, then any month but January is set back to 1.
    bool edtM1ExitMx3();
    void btnPrintClick() override;
    // WriteMx3Workbook: the sheet of the grid shown by the desktop's spreadsheet program (mode 0)
    // or written into a workbook in a folder the operator chooses (mode 1).
    void WriteMx3Workbook(int mode);

protected:
    void BuildGridHeader() override;
    bool OpenAccounts() override;
    QString AccountItemText(const plat::Dataset& accounts) const override;
    int CodeWidth() const override { return 14; }
    // An account counts as used by the codes of every account below it.
    bool UsedCodesBelow() const override { return true; }
    void AccountClicked() override { chkLstKjdmClick(); }
    void ResetWindow() override;
    void SetChosen() override;
    // The frame's export of the grid is not this window's: its workbook is (WriteMx3Workbook).
    QStringList ExportItems() const override { return {}; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormClose() override;

private:
    void OrderChildren();
    void ApplyDirection();
    void FillMx3Grid();
    Mx3SheetInput SheetInput() const;

    QHash<QString, QString> m_names;
    Mx3Book m_mx3;
    std::vector<Mx3Child> m_order;
    bool m_loaded = false;
    SpreadsheetApp m_xls;
};

}  // namespace lg
