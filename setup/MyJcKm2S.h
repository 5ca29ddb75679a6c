#pragma once
// The chart of accounts of an account set (table kjkmGL): the code structure and what follows
// from it (level, parent, level-1 account), the checks every account must pass, the leaf flags,
// the use checks against vouchers and balances, and the editor TfrmJcKm2S in which one account
// is added or changed. The moves of voucher and balance rows that some changes need live in
// MyJcKm2S_addNextKjdm (a first child for a used account) and in SaveAttrChange below (a used
// account's attribute).
//
// Every change of the chart is written in one transaction together with everything that must go
// with it (the subtree of a re-coded account, the leaf flags, the level-1 propagation, moved
// rows), so a failure half-way leaves the file as it was.
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

#include "core/Check.h"
#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace plat {
class RadioGroup;
}

namespace lg {

// ---- Code structure -------------------------------------------------------------------------

// The structure kjgs parsed: digit i is the number of code characters level i adds.
struct KjgsLevels {
    QString text;        // kjgs, trimmed
    int count = 0;       // number of levels (at most 8)
    int width[9] = {};   // width[i] of level i, 1..8
    int cumLen[9] = {};  // code length of level i, 1..8; 0 beyond the structure
    int total = 0;       // the longest code
};

KjgsLevels ParseKjgs(const QString& kjgs);
// 2..8 when the code's length is that level's length; any other length gives 1.
int KjdmLevel(const KjgsLevels& s, const QString& code);
// The parent's code of a code of level 2 or more; a level-1 code is its own parent prefix.
QString KjdmParent(const KjgsLevels& s, const QString& code);
QString KjdmLevel1(const KjgsLevels& s, const QString& code);
// Ok when the code's length is one of the structure's lengths, else the refusal.
Check CheckKjdmRule(const KjgsLevels& s, const QString& code);

// ---- Accounts -------------------------------------------------------------------------------

// One row of kjkmGL as the checks need it.
struct KmRow {
    int id = 0;
    QString dm, mc, bz;
    int lb = 0, fx = 0, sx = 0, jc = 0;
    bool hb = false, mj = false;
};
// Every row of the open list, in its order; the list's position is kept.
QList<KmRow> ReadKmRows(plat::Dataset* list);
// The row whose trimmed code equals the code, or null.
const KmRow* FindKm(const QList<KmRow>& rows, const QString& code);

// What the editor's controls hold; -1 where nothing is chosen.
struct KmInput {
    QString dm, mc, bz;  // trimmed
    int lb = -1;         // category index 0..5
    int fx = -1;         // 0 debit, 1 credit
    int hb = -1;         // 1 monetary, 0 not
    int sxIndex = -1;    // attribute choice 0..8, 8 being 固定资产
    int gdzcIndex = -1;  // with 固定资产: 0 折旧 (sx 13), 1 原值 (sx 14)
    // The attribute code: the choice, or 13/14 for 固定资产; -1 while undecided.
    int Sx() const;
};

// The input checks in their order; the first refusal, or ok. The code must be digits 0 to 9 only
// (whatever reached the edit). The level-1 account of a detail code is looked up in rows.
Check CheckKmInput(const KmInput& in, const KjgsLevels& s, const QList<KmRow>& rows);
// The help of the attribute choice: what an attribute decides, then for the chosen one (index 0
// (无) .. 8 固定资产) what it suits, its auxiliary subjects, what voucher entry asks, a sample entry
// and a sample book; with nothing chosen, every attribute in a line.
QString KmSxHelpText(int sxIndex);
QString LbCaption(int lb);  // 资产 .. 费用; 费用 for any other value
QString FxCaption(int fx);  // 借方 for 0, 贷方 otherwise

// ---- Statements (run with RunSteps) ---------------------------------------------------------

// Steps of the chart's writes.
SqlStep InsertKmStep(const KmInput& in, const KjgsLevels& s);
SqlStep UpdateKmStep(int id, const KmInput& in, const KjgsLevels& s);
// Gives every longer account under a level-1 code the level-1 account's lb, fx and hb.
SqlStep PropagateLevel1Step(const QString& level1Code, int lb, int fx, bool hb);
// Deletes the account and every account whose code begins with it.
SqlStep DeleteKmTreeStep(const QString& code);
// Leaf flags: scope 0 the account itself, 1 every account under the code's level-1 account,
// 2 every account. An account is a leaf exactly when no longer code begins with its code.
SqlStep LeafFlagsStep(const KjgsLevels& s, const QString& code, int scope);
// Moves the voucher lines and balance rows of one code to another (yeGL, then pzGL).
SqlSteps MoveKjdmRowsSteps(const QString& from, const QString& to);

// Runs LeafFlagsStep on its own; true when written.
bool UpdateLeafFlags(const QString& db, const KjgsLevels& s, const QString& code, int scope);
inline bool UpdateLeafFlag(const QString& db, const KjgsLevels& s, const QString& code) {
    return UpdateLeafFlags(db, s, code, 0);
}

// Whether vouchers (pzGL) or balances (yeGL) of the set use the code: mode 0 the code itself,
// 1 the code's parent, -1 longer codes beginning with it, -2 the code and every code beginning
// with it. When a count cannot be made, *ok turns false (the layer has shown its message) and the
// result is true: a use that cannot be ruled out counts as a use.
bool KjdmUsedIn(const QString& db, const KjgsLevels& s, const QString& code, int mode, bool* ok = nullptr);
// The same on the editor's set (JcKm2SDbName, its parsed structure).
bool KjdmUsed(const QString& code, int mode, bool* ok = nullptr);

// ---- The editor's dialog protocol -----------------------------------------------------------

inline QString JcKm2SDbName;
inline QString JcKm2SKjgs;
inline int JcKm2SMode = 0;  // 0 add, 2 modify
inline QString JcKm2SOldDm, JcKm2SOldMc, JcKm2SOldBz;
inline int JcKm2SOldLb = 0, JcKm2SOldFx = 0, JcKm2SOldSx = 0;
inline bool JcKm2SOldHb = false, JcKm2SOldMj = false;
inline bool JcKm2SSaved = false;
inline int JcKm2SNewSx = 0;
// The structure parsed when the editor is shown (and by the deletion of the accounts window).
inline KjgsLevels JcKm2SLevels;
// The input being saved; the dialogs of the moves read the typed code, name and attribute here.
inline KmInput JcKm2SInput;

// The saves of the editor, on the module's variables and the accounts window's open list
// JcKjFzKjkmList. Each shows its messages and questions; true when the editor is to close.
// onSaved runs after the write, before the success message.
bool JcKm2SSaveAdd(const KmInput& in, const std::function<void()>& onSaved = {});
bool JcKm2SSaveModify(const KmInput& in, const std::function<void()>& onSaved = {});
// The steps that add the account of the input: its row and the leaf flags of it and its parent.
SqlSteps JcKm2SAddSteps(const KmInput& in);

// ---- Attribute changes of used accounts -----------------------------------------------------

// Statements of the attribute change on JcKm2SOldDm, in slot order: the attribute (yeGL, pzGL;
// with fzId also the auxiliary subject of every row), quantity 1 where an amount has none, and
// the auxiliary subjects of the old kind group moved to the new one.
SqlSteps BuildAttrChangeBatch(const QString& code, int oldSx, int newSx, bool attrFlag, bool qtyFlag, bool kindFlag,
                              const QString& fzId = {});
// Runs the batch, followed by the extra steps, in one transaction; the messages of a failure.
bool RunAttrChangeBatch(bool attrFlag, bool qtyFlag, bool kindFlag, const SqlSteps& extra = {},
                        const QString& fzId = {});
// The attribute change of the editor's account (code unchanged, attribute changed): the data
// steps when vouchers or balances use it, and the account's row, in one transaction. True on
// success (the editor closes).
bool SaveAttrChange(const KmInput& in);
// True (after its message) when another account's rows use one of the auxiliary subjects that
// the code's rows use, or when that cannot be checked.
bool CheckSharedFzkm(const QString& code);

// Frees the dialogs of the moves (the editor's close does it).
void FreeJcKm2SDialogs();

// ---- The editor -----------------------------------------------------------------------------

class TfrmJcKm2S : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcKm2S(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLabel* lblZtName;
    QLabel* lblKjgs;
    QLineEdit* edtDm;
    QLineEdit* edtMc;
    QLineEdit* edtBz;
    plat::RadioGroup* rgLb;
    plat::RadioGroup* rgFx;
    plat::RadioGroup* rgHb;
    plat::RadioGroup* rgSx;
    plat::RadioGroup* rgGdzc;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QPlainTextEdit* memHelp;

    void btnSaveClick();
    void btnCancelClick();
    // The input as the controls hold it.
    KmInput ReadInput() const;

protected:
    void FormShow() override;
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;

private:
    void ShowHelpFor(QWidget* w);
    void ShowHelpText(const QString& text, bool reportHint = false);
    void rgSxClick(int index);
};

}  // namespace lg
