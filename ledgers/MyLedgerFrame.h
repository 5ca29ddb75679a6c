#pragma once
// The frame the ledger windows share (general ledger, detail and auxiliary ledger, journal,
// multi-column ledger): the account-set choice, the period edits that remember their last
// accepted text, the account list with its use and text filters, the book grid with its drawing,
// the drill-down into a voucher, the calculator, the export and the print button's checks.
//
// The grid and list fills are plain functions, so that the pop-up ledger and the multi-column
// ledger fill their grids the same way and tests call them without a window. A ledger window
// derives from TLedgerFrame, adds its own controls and states what differs in the hooks.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/Check.h"
#include "core/MyDBUtils.h"
#include "ledgers/books/MyLedgerRows.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace plat {
class RadioGroup;
class StringGrid;
}  // namespace plat

namespace lg {

// ---- The book grid -------------------------------------------------------------------------

// Where a window's grid holds the amounts of a book row.
struct LedgerGridColumns {
    int debit = 7;
    int credit = 8;
    int balance = 9;
};
// A window's further cells of a book row (quantities, counterparty, bill), written into the row's
// texts, one per grid column.
using LedgerRowCells = std::function<void(QStringList& cells, const LedgerRow& row)>;

// Fills the grid from the book's rows as shown (with its filter): one grid row per book row below
// the title row (two rows in all when the book is empty), numbered in column 0 by its position;
// year and month on every row; day, voucher number and attachments on voucher lines only; the
// summary in column 6; debit and credit when not 0; the balance on every row but the totals.
// With monthEnds (the totals-only view of the books that keep them) each "月    计" row shows the
// month-end balance of its month, empty where the table has none. The grid is hidden while it
// fills; the book is left on its first row.
void FillLedgerGrid(plat::Dataset& book, plat::StringGrid* grid, const LedgerGridColumns& cols = {},
                    const MonthEndBalances* monthEnds = nullptr, const LedgerRowCells& further = {});
// Empties every data cell and leaves the title row and one empty row.
void ClearLedgerGrid(plat::StringGrid* grid);

// How the ledger grids draw a column's numbers.
enum class LedgerCellKind { Text, Amount, Quantity };
// The drawing of a ledger grid, as the output windows draw theirs (MyOutputWindow.h): in data rows
// the numbers of amount columns as "%12.2n" and of quantity, price, foreign-amount and rate
// columns as "%14.4n"; the summary (column 6) left, every other cell centred; the current cell in
// light green. Rows 35 pixels high.
void InstallLedgerGridLook(plat::StringGrid* grid, std::function<LedgerCellKind(int col)> kindOf);

// The voucher of a grid row: year, month and voucher number (columns 1, 2 and 4) trimmed; nothing
// for rows without a voucher number (opening and total rows) or outside the data rows.
struct LedgerVoucherKey {
    QString year, month, pzh;
};
std::optional<LedgerVoucherKey> LedgerRowVoucher(const plat::StringGrid* grid, int row);

// ---- The account list ------------------------------------------------------------------------

// Use filters of the account list ("全部", "曾经用过", "本年用过").
enum LedgerUseFilter { kLedgerUseAll = 0, kLedgerUseEver = 1, kLedgerUseThisYear = 2 };

// The distinct account codes of the set's voucher lines and balance rows, of one year or of all
// years; sorted.
QStringList UsedAccountCodes(const QString& dbFile, std::optional<int> year);

struct LedgerAccountFilter {
    int use = kLedgerUseAll;
    QString yearText;  // "本年用过": the year edit's text (a text that is no year keeps no account)
    QString text;      // kept when dm, mc, py or wb contains it, without regard to case
    // How used codes count: for the account of the same code only, or (for accounts above the
    // leaves) for every account whose code they begin with.
    bool usedBelow = false;
};

// One item of the account list: the text shown and the account it stands for (the code and name
// are kept with the item, so nothing is read back from the padded text).
struct LedgerAccountItem {
    QString text, dm, mc;
    int sx = 0;
};
using LedgerItemText = std::function<QString(const plat::Dataset& accounts)>;
// The item text of most lists: the code padded with blanks, or cut, to the width, then the name.
QString PaddedCodeItem(const QString& dm, const QString& mc, int width);

// The items of the accounts (in the dataset's order) that pass the filters. The used codes are
// read from the set's file for the use filters 1 and 2 only.
QList<LedgerAccountItem> LedgerAccountItems(plat::Dataset& accounts, const QString& dbFile,
                                            const LedgerAccountFilter& filter, const LedgerItemText& itemText);
// FillLedgerAccountList: clears the list and adds the items, unticked when checkable.
void FillLedgerAccountList(QListWidget* list, plat::Dataset& accounts, const QString& dbFile,
                           const LedgerAccountFilter& filter, const LedgerItemText& itemText, bool checkable);
// The account (or subject) an item of such a list stands for: its code or id, name, attribute
// and unit of measure.
QString ItemCode(const QListWidgetItem* item);
QString ItemName(const QListWidgetItem* item);
int ItemAttribute(const QListWidgetItem* item);
QString ItemUnit(const QListWidgetItem* item);
// Keeps what an item stands for with it.
void SetItemData(QListWidgetItem* item, const QString& code, const QString& name, int attribute,
                 const QString& unit = {});

// ---- Auxiliary subjects in the lists -------------------------------------------------------

// Cells first to first + 5 of a row of a subject's book: the debit quantity (or foreign amount)
// and unit price (or rate) where the row has a debit, the credit's where it has a credit, the
// balance's on every row but the totals; quantities to quantityPlaces, prices and rates to 4.
void SubjectNumberCells(QStringList& cells, const LedgerRow& row, int first, int quantityPlaces);

// Subject names are shown and taken cut at 50 GBK bytes, in every list.
inline constexpr int kSubjectNameBytes = 50;
// The text of a subject item: its name cut to 50 bytes and padded to them, then its id.
QString SubjectItemText(const QString& mc, const QString& id);
// The cut name of a subject.
QString SubjectItemName(const QString& mc);
// Adds an unticked subject item to a list: its text, and its id, cut name, sx and unit with it.
QListWidgetItem* AddSubjectItem(QListWidget* list, const QString& mc, const QString& id, int sx,
                                const QString& unit = {});

// ---- Periods, exports ------------------------------------------------------------------------

// The period of a book as the edits hold it: a year of four digits, a first month from 1 to 12
// and a last month from the first month to 12, with the edits' own messages ("[终止月]越界，…" for
// a last month before the first). true when it may be loaded.
bool CheckLedgerPeriod(const QString& yearText, const QString& month1Text, const QString& month2Text);

// The export file name of a ledger: set name, title and the items, joined by "_", with ".xls",
// every blank removed.
QString LedgerExportName(const QString& setName, const QString& title, const QStringList& items);

// The title row of a ledger grid: the titles with their widths (-1 hides), the rows numbered.
void SetLedgerGridColumns(plat::StringGrid* grid, const QStringList& titles, const QList<int>& widths);

// A quantity, price, foreign amount or rate of a book row: rounded to the places, the shortest
// decimal text (also for 0).
QString LedgerNumberText(double value, int places);

// The direction label of a book's account ("余额方向：借方", "余额方向：贷方").
QString LedgerDirectionText(int fx);

// ---- The window frame ------------------------------------------------------------------------

// The filters above a list: the use filter "全部", "曾经用过", "本年用过" in three columns, then the
// text box with its "过滤" button, added to the column. Named rdoGrp<what>Use, edtFilter_<what>,
// btnFilter_<what>.
struct LedgerFilterControls {
    plat::RadioGroup* use;
    QLineEdit* text;
    QPushButton* button;
};
LedgerFilterControls AddLedgerFilters(QWidget* parent, QVBoxLayout* column, const QString& what);

// The chosen account set of a ledger window.
struct LedgerSet {
    QString dbName;  // trimmed; empty when none is chosen or its file is missing
    QString mc, dwmc, kjgs;
    int beginYear = 0, beginMonth = 0, jzYear = 0, jzMonth = 0;
};

// What a window takes of the frame's controls.
struct LedgerFrameLayout {
    const char* name = "";       // object name of the window ("frmScZz2")
    QString title;               // lblTitle
    QString note;                // Panel5
    bool checkList = true;       // the account list ticks items for printing (chkLstKjdm), else lstKjdm
    bool accountFilters = true;  // rdoGrpKjkmUse, edtFilter_Kjkm, btnFilter_Kjkm
    bool totalsOnly = true;      // chkDspYJLJ
    bool direction = true;       // lblYeFx
    bool monthUpDowns = true;    // UpDownM1, UpDownM2
    bool keepMonths = false;     // choosing a set keeps the month texts
};

class TLedgerFrame : public plat::Form {
    Q_OBJECT
public:
    // ztList: the window's account-set list (a module variable that the main window tests).
    TLedgerFrame(const LedgerFrameLayout& layout, Query& ztList, QWidget* parent);
    ~TLedgerFrame() override;

    QFrame* Panel1;
    QLabel* lblTitle;
    QLabel* Label1;
    QComboBox* cmbZT;
    QLabel* lblBeginYM;
    QLabel* Label2;
    QLineEdit* edtY1;
    QSpinBox* UpDownY1;
    QLabel* lblY1;
    QLineEdit* edtM1;
    QSpinBox* UpDownM1 = nullptr;
    QLabel* lblM1;
    QLineEdit* edtM2;
    QSpinBox* UpDownM2 = nullptr;
    QLabel* lblM2;
    QCheckBox* chkDspYJLJ = nullptr;
    QLabel* Panel2;
    plat::RadioGroup* rdoGrpKjkmUse = nullptr;
    QLineEdit* edtFilter_Kjkm = nullptr;
    QPushButton* btnFilter_Kjkm = nullptr;
    // The account list: chkLstKjdm for the windows that tick accounts, lstKjdm for the journal.
    QListWidget* chkLstKjdm = nullptr;
    QListWidget* lstKjdm = nullptr;
    QLabel* Panel3;
    QLabel* lblYeFx = nullptr;
    plat::StringGrid* StringGrid1;
    QFrame* Panel4;
    QLabel* lblLoading;
    QLabel* lblNOData;
    QLabel* Panel5;
    QPushButton* btnPrint;
    QPushButton* btnToXLS;
    QPushButton* btnClose;

    // The shared handlers.
    void cmbZTSelect();
    bool edtY1Exit();
    bool edtM1Exit();
    bool edtM2Exit();
    void UpDownY1Changing(int year);
    void rdoGrpKjkmUseClick();
    void btnFilter_KjkmClick();
    void chkDspYJLJClick();
    void StringGrid1DblClick();
    void StringGrid1MouseUp(Qt::MouseButton button);
    void btnToXLSClick();
    virtual void btnPrintClick() = 0;
    void btnCloseClick();

    const LedgerSet& ChosenSet() const { return m_set; }
    // The open book (nullptr before the first load) and its month-end balances.
    plat::Dataset* Book() const { return m_book.get(); }
    const MonthEndBalances& MonthEnds() const { return m_monthEnds; }
    QListWidget* AccountList() const { return chkLstKjdm ? chkLstKjdm : lstKjdm; }

protected:
    // ---- What each window states
    // The title row of its columns and their widths.
    virtual void BuildGridHeader() = 0;
    // Opens m_accounts for the chosen set; false when it did not open.
    virtual bool OpenAccounts() = 0;
    // The item text of an account of m_accounts.
    virtual QString AccountItemText(const plat::Dataset& accounts) const;
    // Code width of the list items.
    virtual int CodeWidth() const = 0;
    // Used codes count for the accounts they begin with (accounts above the leaves).
    virtual bool UsedCodesBelow() const { return false; }
    // A click on the account list (the list's item is highlighted).
    virtual void AccountClicked() = 0;
    // What a reset does beyond the frame's (F2).
    virtual void ResetWindow() {}
    // After the set is taken and its accounts are open (or not).
    virtual void SetChosen() {}
    // After the account list is filled.
    virtual void AccountsFilled() {}
    // The export's items after set name and title; empty: nothing is exported.
    virtual QStringList ExportItems() const;

    // ---- Shared steps
    // The frame's reset: period back to the current year, January to December, lists and grid
    // emptied, the current account forgotten.
    void ResetFrame();
    // Refills the account list with the use filter and text, remembering both.
    void FillAccounts(int use, const QString& text);
    // The highlighted, unticked item of a list, or nullptr.
    static QListWidgetItem* HighlightedUnticked(QListWidget* list);
    static QListWidgetItem* Highlighted(QListWidget* list);
    // Ticked items in list order.
    static QList<QListWidgetItem*> Ticked(QListWidget* list);
    // The start of a click on an account item: the caption takes its text, the loading label
    // shows, and its code, name and balance direction (with the direction's label) become the
    // current account.
    void TakeClickedAccount(const QListWidgetItem* it);
    // The period as the edits hold it, checked (with the edits' messages).
    bool PeriodAccepted() const;
    // The book of one account, or of the account and every account below it, for the period.
    LedgerBookRange Range(const QString& code, bool below) const;
    // The print button's first check: "请先选择一个账套!" without a set whose file is there.
    bool PrintSetChosen() const;
    // Hands the item lists (filled by the caller) to the book print settings with the set and
    // the period, once the period is accepted.
    void HandOffToPrint(int kind);
    // The ticked accounts of the account list, in list order, as a print run of the kind.
    void PrintTickedAccounts(int kind);
    // Opens and shows a book: the month-end balances when the book keeps them, the totals-only
    // view when it is ticked, the grid filled by the window's columns; lblNOData when it has no
    // rows. The fill is kept for the totals-only toggle. A general ledger opened with the view
    // ticked reads its totals alone; unticking the view reads it again with its lines.
    void ShowBook(const QString& query, const LedgerBookRange& range, bool monthEnds, const LedgerGridColumns& cols,
                  const LedgerRowCells& further);
    // Fills the grid again from the open book with the fill of the last ShowBook.
    void RefillBook();
    // The last accepted texts of the period edits.
    QString LastYear() const { return m_lastY; }
    void AcceptYear(const QString& year);
    bool SetSelected() const;

    bool PreviewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormClose() override;

    // Places for a window's own controls.
    QHBoxLayout* TopRow() const { return m_topRow; }
    QVBoxLayout* LeftColumn() const { return m_left; }
    QHBoxLayout* CaptionRow() const { return m_caption; }
    QHBoxLayout* NoticeRow() const { return m_notice; }
    QHBoxLayout* ButtonRow() const { return m_buttons; }

    Query& m_zt;
    LedgerSet m_set;
    Query m_accounts;
    Query m_book;
    MonthEndBalances m_monthEnds;
    // The current account.
    QString m_kjdm, m_kjmc;
    int m_fx = 0, m_sx = 0;

private:
    void BuildFrame(const LedgerFrameLayout& layout);
    void MonthEdited(QLineEdit* edit, QString& last);

    bool m_keepMonths = false;
    QString m_lastY, m_lastM1, m_lastM2, m_lastFilter;
    int m_lastUse = kLedgerUseAll;
    struct Fill {
        bool monthEnds = false;
        LedgerGridColumns cols;
        LedgerRowCells further;
        QString query;
        LedgerBookRange range;  // as the window asked for it; totalsOnly when the book was read so
    } m_fill;
    QHBoxLayout* m_topRow = nullptr;
    QVBoxLayout* m_left = nullptr;
    QHBoxLayout* m_caption = nullptr;
    QHBoxLayout* m_notice = nullptr;
    QHBoxLayout* m_buttons = nullptr;
};

}  // namespace lg
