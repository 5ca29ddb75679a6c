#pragma once
// The automatic-voucher definition editor TfrmJcAutoPz_set and the logic beside it: the checks of
// each kind, the lookups over the set's accounts and auxiliary subjects, and the writes of a
// definition (header row in pzAutoMcGL2, its lines or sources in pzAutoDyGL2), each write in one
// transaction.
//
// Kinds (pzAutoMcGL2.LB): 0 custom voucher lines with amounts as numbers, "?" formulas or
// "平衡数"; 1 transfer of the cost of goods sold; 2 general transfer; 3 depreciation (one per set).
// The formulas are stored as typed (trimmed); period-end processing evaluates them.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/Check.h"
#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace plat {
class RadioGroup;
class StringGrid;
}  // namespace plat

namespace lg {

class TfrmJcAutoPz_set;

// A copy of every column of the header row being modified.
struct AutoPzRecordData {
    int xh = 0, bh = 0, fjs = 0, iWhere = 0, iWhen = 0, beginY = 0, beginM = 0, endY = 0, endM = 0;
    int km_cb_Fzdm1 = 0, km_dj = 0, toKjfx = 0, toFzdm1 = 0, toUseYe = 0;
    QString LB, zy0, km_sp, km_sr, km_cb, toKjdm, bz = QStringLiteral("0");
};

// ---- Module state, set by the definitions list before it shows the editor ------------------

inline QString AutoPzDbName;      // the set's database file
inline QString AutoPzZtName;      // the set's name
inline int AutoPzEditMode = 0;    // 0 add, 2 modify
inline int AutoPzBh = -1;         // the definition's bh; in add mode the new one's after saving
inline int AutoPzKindIndex = -1;  // the kind chosen, -1 while none
inline int AutoPzCodeWidth = 1;   // account codes are padded to this width in the kind-0 list
inline bool AutoPzSaved = false;  // the save button ran; the list reloads
inline AutoPzRecordData AutoPzRecord;

// Column widths of the definition tables, in GBK bytes.
inline constexpr int kAutoPzSummaryBytes = 40;
inline constexpr int kAutoPzAmountBytes = 200;

// ---- The set's accounts and auxiliary subjects ----------------------------------------------

struct AutoPzAccount {
    QString dm, mc;
    int lb = 0, fx = 0, sx = 0;
    bool leaf = true;
};
struct AutoPzAux {
    qint64 id = 0;
    int bh = 0;  // kind
    QString mc;
};
// Every account of the set in code order (leaf flag from kjkmGL.mj), and the auxiliary
// subjects in the order kind, search code. Empty lists when the file cannot be read.
QList<AutoPzAccount> ReadAutoPzAccounts(const QString& db);
QList<AutoPzAux> ReadAutoPzAux(const QString& db);

// The account with that code (trimmed, compared exactly), or null.
const AutoPzAccount* FindAutoPzAccount(const QList<AutoPzAccount>& accounts, const QString& code);
// Whether an auxiliary subject of kind bh belongs to an account of attribute sx.
bool AuxKindFits(int sx, int bh);
// The first subject of that name whose kind fits the attribute, or null: a name is resolved
// within its kind only.
const AutoPzAux* FindAuxForAttr(const QList<AutoPzAux>& aux, const QString& name, int sx);
const AutoPzAux* FindAuxById(const QList<AutoPzAux>& aux, qint64 id);

// An item of an account list: the code padded with blanks to width, then the name; and the
// code taken back from such an item.
QString AutoPzAccountItem(const AutoPzAccount& a, int width);
QString AutoPzItemCode(const QString& item, int width);

// ---- Checks ---------------------------------------------------------------------------------

// The summary: not empty, within its column, and not the summary of one of the set's other
// definitions (otherSummaries; in add mode all of them).
Check CheckDefinitionSummary(const QString& summary, const QStringList& otherSummaries);

// Whether an amount text is of a form period-end processing evaluates: empty, a number,
// "平衡数", or "?" (or "？") followed by an expression whose brackets and quotes are balanced.
// Only the shape is checked here; the formula itself is evaluated at period end.
bool IsAutoPzAmountText(const QString& text);

// One line of the kind-0 grid: columns 1 to 5.
struct AutoPzLine {
    QString zy, account, aux, jf, df;
};
// The check of the kind-0 lines (lines[0] is line 1; up to 50). Trims every cell in place. On
// success *lastValid is the number of lines to save.
Check ValidateFormulaLines(QList<AutoPzLine>& lines, int codeWidth, const QList<AutoPzAccount>& accounts,
                           const QList<AutoPzAux>& aux, int* lastValid);

// The check of kind 1 on the codes of the three accounts (empty when none chosen).
Check ValidateCostAccounts(const QString& sp, const QString& sr, const QString& cb,
                           const QList<AutoPzAccount>& accounts);

// The check of kind 2. fx, useYe: the chosen indexes (-1 none); target: the code; targetItem:
// the target's list item; sources: the checked source codes.
Check ValidateTransfer(int fx, const QString& target, const QString& targetItem, int useYe, const QStringList& sources,
                       const QList<AutoPzAccount>& accounts);

// ---- Writes ---------------------------------------------------------------------------------

// A kind-0 line as it is stored.
struct AutoPzLineRow {
    QString zy1, kjdm;
    qint64 fzdm1 = 0;
    QString jfje, dfje;
};
// What a save writes.
struct AutoPzDefinition {
    int bh = 0;  // the definition's number (the new one in add mode)
    int kind = 0;
    QString zy0;
    int fjs = 0;
    int iWhen = 0;
    QList<AutoPzLineRow> lines;  // kind 0
    QString sp, sr, cb;          // kind 1
    int dj = 0;
    QString toKjdm;  // kind 2
    int toKjfx = 0, toUseYe = 0;
    QStringList sources;
    QString bz;  // kind 3
};
// The kind-0 rows of checked lines: line summary or else the definition's, code, auxiliary id
// (resolved within the account's kind), amounts.
QList<AutoPzLineRow> AutoPzLineRows(const QList<AutoPzLine>& lines, int count, const QString& summary, int codeWidth,
                                    const QList<AutoPzAccount>& accounts, const QList<AutoPzAux>& aux);

// The highest bh of the set's definitions (0 when none); -1 when it cannot be read.
int NextDefinitionNo(const QString& db);
// Whether the set already has a depreciation definition.
bool HasDepreciationDefinition(const QString& db);
// The steps of a save: a new header row with its rows, or (modify) the header's columns and the
// rows replaced (kind 0: every line deleted first; kind 2: the sources no longer checked deleted,
// the new ones added, the others kept).
SqlSteps AddDefinitionSteps(const AutoPzDefinition& d);
SqlSteps ModifyDefinitionSteps(const AutoPzDefinition& d);
// Deleting a definition: its header row and its rows.
SqlSteps DeleteDefinitionSteps(int bh);
// The order of generation: xh 1, 2, 3 ... for the numbers in the order given.
SqlSteps SortDefinitionSteps(const QList<int>& bhs);

// ---- Grids whose rows are dragged --------------------------------------------------------------

// Moves a data row of a grid to another place, the rows between moving by one; the columns
// before firstCol (the line numbers) stay where they are.
void MoveGridRow(plat::StringGrid* g, int from, int to, int firstCol = 0);
// Lets the rows of a grid be dragged by their first cell: a press on column 0 of a data row and
// a release on another data row call moved(from, to).
void InstallRowDrag(plat::StringGrid* g, std::function<void(int from, int to)> moved);

// ---- The editor -----------------------------------------------------------------------------

inline TfrmJcAutoPz_set* frmJcAutoPz_set = nullptr;

class TfrmJcAutoPz_set : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcAutoPz_set(QWidget* parent = nullptr);
    ~TfrmJcAutoPz_set() override;

    QLabel* lblTitle;
    QLabel* lblZT;
    plat::RadioGroup* rdoGrpLB;
    QLabel* pnl_LB;
    QPlainTextEdit* memLB;
    QPushButton* btnStudyGS;
    QWidget* pnl_mc;
    QLineEdit* edtZY0;
    QLineEdit* edtFjs;
    plat::RadioGroup* rdoGrpWhen;
    QWidget* pnl_0;
    plat::StringGrid* StrGrd_dy;
    QComboBox* cmbKjkm;
    QComboBox* cmbFzkm;
    QWidget* pnl_1;
    QComboBox* cmbKm_sp;
    QComboBox* cmbKm_sr;
    QComboBox* cmbKm_cb;
    QLabel* lblSx_sp;
    QLabel* lblSx_sr;
    QLabel* lblSx_cb;
    plat::RadioGroup* rdoGrpKm_dj;
    QPlainTextEdit* mem_1_sm;
    QWidget* pnl_2;
    QListWidget* chkLstOUT;
    QComboBox* cmbIN;
    QLabel* lblSx_IN;
    plat::RadioGroup* rdoGrpToUseYe;
    plat::RadioGroup* rdoGrpFX2;
    QPlainTextEdit* mem_2_DspPZ;
    QWidget* pnl_3;
    QPlainTextEdit* mem_3_sm;
    QCheckBox* chkZjMode;
    QPushButton* btnSave;
    QPushButton* btnCancel;

    void rdoGrpLBClick(int index);
    void StrGrd_dySelectCell(int col, int row);
    void cmbKjkmExit();
    void cmbFzkmExit();
    void cmbKm_spSelect();
    void cmbKm_srSelect();
    void cmbKm_cbSelect();
    void cmbINSelect();
    void rdoGrpFX2Click();
    void edtFjsExit();
    void btnStudyGSClick();
    void btnSaveClick();
    void btnCancelClick();
    void PreviewTransferEntry();

    // The kind-0 lines as the grid holds them (lines 1 to 50).
    QList<AutoPzLine> GridLines() const;
    // The source codes checked in chkLstOUT, in list order.
    QStringList CheckedSources() const;
    const QList<AutoPzAccount>& Accounts() const { return m_accounts; }

protected:
    void FormShow() override;
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillKindLists(int kind);
    QString ChosenCode(QComboBox* cmb, int width) const;
    void ShowAttr(QComboBox* cmb, QLabel* label, int width);
    bool Write();

    QList<AutoPzAccount> m_accounts;
    QList<AutoPzAux> m_aux;
    bool m_filled[3] = {false, false, false};
    void StrGrd_dyRowMoved(int from, int to);

    bool m_loading = false;
    int m_cellRow = -1;
    int m_cellCol = -1;
};

}  // namespace lg
