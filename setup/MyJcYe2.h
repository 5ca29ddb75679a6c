#pragma once
// Opening balances of an account set (table yeGL) and the window TfrmJcYe2 in which they are
// entered: one entry per leaf account, or per account and auxiliary subject when the account is
// kept per subject, each with its year-start balance, the debit and credit totals of the year up
// to the start month and the month-start balance, as amounts and as quantities (or foreign
// amounts).
//
// The plain functions beside the window decide what an entry is (its zero and relation classes),
// why it no longer fits the chart (the explanations 非法(01)..(09)), store or remove it in one
// transaction, and check the whole table with a trial balance.
#include <QList>
#include <QString>
#include <QStringList>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lg {

class TfrmJcYe2;
class TfrmScNcYe2;

inline TfrmJcYe2* frmJcYe2 = nullptr;

// ---- Window state -----------------------------------------------------------------------------

// The usable sets (neither hidden nor paused), item n of the combo box being row n.
inline Query dsZtJcYe2;
// The chosen set: database file (empty while none is usable), start and booking periods.
inline QString JcYe2DbName;
inline int JcYe2BeginYear = 0, JcYe2BeginMonth = 0;
inline int JcYe2JzYear = 0, JcYe2JzMonth = 0;
// The balance rows of the start year, the leaf accounts (dm, mc, fx, sx) and the auxiliary
// subjects (id, bh, mc, sx) of the chosen set.
inline Query JcYe2YeList;
inline Query JcYe2KjkmList;
inline Query JcYe2FzkmList;

// ---- Entries ----------------------------------------------------------------------------------

// One row of values: year start, debit total, credit total, month start.
struct YeValues {
    double nc = 0, jf = 0, df = 0, yc = 0;
};
// An entry: the amounts (2 decimals) and the quantities or foreign amounts (4 decimals).
struct YeEntry {
    YeValues je, sl;
};

// The eight input texts in the order edtNC1, edtJF1, edtDF1, edtYC1, edtNC2, edtJF2, edtDF2, edtYC2:
// trimmed, an empty or non-numeric text counting 0, amounts rounded to 2 and quantities to 4.
YeEntry ReadYeEntry(const QStringList& texts);
// The typed texts checked before a save: each non-empty one a number with at most 2 decimals
// (amounts) or 4 (quantities) and within its bound (core/MyBounds.h); the first failure shows its
// message. With the start month 1 only the two year-start texts count (the others are hidden).
bool CheckYeTexts(const QStringList& texts, int beginMonth);

// 0 all eight are 0; 1 only quantities are not; 2 only amounts are not; 3 both rows have values.
int YeZeroClass(const YeEntry& e);
// 3 when amounts and quantities both satisfy year start ± totals = month start (side 0 debit:
// + debit − credit; any other side the reverse), 2 only the amounts, 1 only the quantities, 0
// neither. Always 3 when the set starts in January.
int YeRelationClass(const YeEntry& e, int side, int beginMonth);

// ---- The two trees ----------------------------------------------------------------------------

// Data of an account node: code, illegal flag, normal side (0 debit, 1 credit, 3 illegal), attribute.
struct TMyKjkmData {
    QString code;
    bool illegal = false;
    int side = 0;
    int sx = 0;
};
// Data of an auxiliary node: subject id, illegal flag, its foreign-currency flag, and the fzsx of
// its balance row (its own flag when it has none).
struct TMyFzkmData {
    qint64 id = 0;
    bool illegal = false;
    int flag = 0;
    int rowFzsx = 0;
};
struct YeKmNode {
    QString text;
    TMyKjkmData data;
};
struct YeFzNode {
    QString text;
    int image = 0;
    TMyFzkmData data;
};

// One node per leaf account (dm, mc, fx, sx) and one "( 非法：非末级科目 )" node per balance row
// whose account is not a leaf; sorted by text.
QList<YeKmNode> BuildYeKmNodes(plat::Dataset* leafAccounts, plat::Dataset* balances);
// The subjects of the account's kind (legal nodes, none for attribute 0) and one "(非法)" node per
// balance row of the account whose subject is of another kind; sorted by text.
QList<YeFzNode> BuildYeFzNodes(int sx, const QString& code, plat::Dataset* subjects, plat::Dataset* balances);
// The image of a kind or attribute: 1 and 2 → 1, 3 and 4 → 2, 5 → 3, 6 → 4, 7 → 5, 13 and 14 → 7.
int YeFzImage(int kindOrSx);

// ---- Explanations -----------------------------------------------------------------------------

// What the window knows of the chosen entry.
struct YeChoice {
    TMyKjkmData km;
    int fzNodeCount = 0;  // nodes of the auxiliary tree
    bool fzChosen = false;
    TMyFzkmData fz;  // when fzChosen
};
// The first of the cases 1..9 that applies to the entry, 0 when it is valid.
int YeIllegalCase(const YeChoice& c, int zeroClass, int relationClass);
// The memo lines of a case, in its long form (on a node choice) or its short form (on saving).
QStringList YeExplanation(int caseNo, bool longForm, bool fzChosen);
// The caption of the quantity row: "外币" for a foreign-currency subject, "数量" for attribute 4
// or 14, else "(本列不必填写)".
QString YeQuantityCaption(int kmSx, bool fzChosen, int fzFlag);

// ---- Storing ----------------------------------------------------------------------------------

// The entry of an account (fzdm1 0) or of an account and subject, as it is stored.
struct YeKey {
    QString kjdm;
    int kjsx = 0;
    qint64 fzdm1 = 0;
    int fzsx = 0;
};
// The entry as the start month keeps it: with the start month 1 only the year-start values, the
// month start equal to them and no totals.
YeEntry YeEntryOfStartMonth(const YeEntry& e, int beginMonth);
// Appends the entry of the start period unless the start year holds one of the key already.
SqlStep InsertYeEntryStep(int beginYear, int beginMonth, const YeKey& key, const YeEntry& e);
// Writes the entry of the start period in one transaction: the first row of the key in that year
// is changed (or one appended), or removed when all eight values are 0. With the start month 1
// the row holds only the year-start values. True when written.
bool StoreYeEntry(const QString& db, int beginYear, int beginMonth, const YeKey& key, const YeEntry& e,
                  QString* error = nullptr);

// ---- The full check ---------------------------------------------------------------------------

// The six sums of the trial balance, per normal side.
struct YeSums {
    double dn = 0, dj = 0, dd = 0, dy = 0;  // debit-normal accounts
    double cn = 0, cj = 0, cd = 0, cy = 0;  // credit-normal accounts
};
struct YeCheckVerdict {
    enum Kind { Empty, Illegal, Done, Failed } kind = Failed;
    QString message;  // the message to show (empty for Failed: the layer has said why)
    YeSums sums;
    int migrated = 0;  // rows whose kjsx moved to the account's compatible attribute
};
// Walks the balance rows of the year in order (kjdm, fzdm1): the first illegal row stops it with
// its message 非法(a)..(f); rows whose stored attribute and the account's form a compatible pair
// (1/2, 3/4, 13/14) take the account's attribute. Otherwise the trial balance's message.
YeCheckVerdict YeFullCheck(const QString& db, int year);
// The message of a trial balance that found no illegal row.
QString YeSummaryText(const YeSums& s);
// A number in the general format: no thousands separators, the point ".", whatever the locale.
QString YeNumberText(double v);

// Opens the window for the main window's item: shown only when there is a usable set.
void RunJcYe2();

// ---- The window -------------------------------------------------------------------------------

class TfrmJcYe2 : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcYe2(QWidget* parent = nullptr);
    ~TfrmJcYe2() override;

    QComboBox* cmbZT;
    QLabel* lblBeginYM;
    QTreeWidget* TreeView1;
    QTreeWidget* TreeView2;
    QLabel* lblKmLine;
    QLabel* lblFzLine;
    QLabel* lblNC;
    QLabel* lblJF;
    QLabel* lblDF;
    QLabel* lblYC;
    QLabel* lblRow1;
    QLabel* lblRow2;
    QLineEdit* edtNC1;
    QLineEdit* edtJF1;
    QLineEdit* edtDF1;
    QLineEdit* edtYC1;
    QLineEdit* edtNC2;
    QLineEdit* edtJF2;
    QLineEdit* edtDF2;
    QLineEdit* edtYC2;
    QPushButton* btnSave;
    QPlainTextEdit* memExplain;
    QPushButton* btnTable;
    QPushButton* btnCheck;
    QPushButton* btnClose;
    QPushButton* btnHelp;
    QPushButton* btnToXls;
    QPushButton* btnFromXls;
    QPushButton* btnBalanceSheet;
    QPushButton* btnFormat;
    QLabel* lblLoading;
    QLabel* lblHint;

    void cmbZTSelect();
    void TreeView1Change();
    void TreeView2Change();
    void btnSaveClick();
    void btnCheckClick();
    void btnTableClick();
    void btnFromXlsClick();
    void btnHelpClick();
    void btnToXlsClick();
    void btnBalanceSheetClick();
    void btnFormatClick();

    // The eight input texts in the order ReadYeEntry takes them.
    QStringList InputTexts() const;
    // The chosen account's node data (empty code while none is chosen).
    TMyKjkmData CurrentKm() const;

protected:
    void FormShow() override;
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;

private:
    QList<QLineEdit*> Inputs() const;
    void ShowColumns();
    void ClearInputs();
    void BuildKmTree();
    void BuildFzTree();
    void LoadInputs();
    // Runs the explanation of the chosen entry; true when the entry is valid.
    bool Explain(bool longForm);
    YeChoice Choice() const;
    bool FindYeRow(const QString& kjdm, qint64 fzdm1) const;

    QList<YeKmNode> m_kmNodes;
    QList<YeFzNode> m_fzNodes;
    bool m_building = false;
};

}  // namespace lg
