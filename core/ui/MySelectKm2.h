#pragma once
// The account picker TfrmSelectKm2 ("科目选择"): picks a leaf account of an account set by a few
// typed letters of its code, pinyin code, Wubi code or name. The caller sets the module's inputs,
// clears SelKmOK, shows it modally, and when SelKmOK is set reads dm, mc, sx (and lb) of
// SelKmDataSet, which is left on the chosen row.
//
// Also here: what both pickers share (their window PickerForm with its controls and keys, the grid
// filling, the remembered grid position, the help text and its one-time hint, the button that
// opens the accounts window).
#include <QString>
#include <QStringList>
#include <functional>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class StringGrid;
}

namespace lg {

class TfrmSelectKm2;

inline TfrmSelectKm2* frmSelectKm2 = nullptr;

inline QString SelKmZtName;
inline QString SelKmDbName;
inline bool SelKmOK = false;
inline bool SelKmReload = true;
inline bool SelKmHelpFlag = true;
inline bool SelKmKjkmChanged = false;
inline bool SelKmReloadPz = false;
inline bool SelKmKeyUpArmed = true;
inline int SelKmTopRow = 1;
inline int SelKmRow = 1;
inline int SelKmDrawMode = 4;
inline bool SelKmDemoMode = false;
inline Query SelKmDataSet;

// The accounts and auxiliary subjects window for the pickers' buttons "增加、设置" and "增加":
// shows it for the named set and returns whether it was shown. Set by the accounts window's
// module (setup), which core cannot name.
inline std::function<bool(const QString& ztName)> SelOpenJcKjFz;

// The filter of the account list for the typed text (quoted; "做" closes the prefix range).
QString SelKmFilterText(const QString& typed);

// Frees the picker (the main window does it after every function window).
void FreeSelectKm2();
// Lets the main window free both pickers after each of its items.
void InstallPickers();

// ---- Shared by the pickers and the grids of the setup windows -------------------------------

// Fills the data rows of a grid from the dataset's rows (from its first), one row per record;
// the grid keeps at least one (empty) data row. The grid is hidden while it fills.
void FillGridFromDataset(plat::StringGrid* g, plat::Dataset* ds,
                         const std::function<QStringList(const plat::Dataset&)>& rowTexts);
// The first data row shown at the top (1 while the header is in view), and its restoring.
int GridTopRow(const plat::StringGrid* g);
void SetGridTopRow(plat::StringGrid* g, int top);
// Column col, top row and current row restored where they do not exceed the last row.
void RestoreGridPosition(plat::StringGrid* g, int col, int top, int row);

// The help text below the buttons: shown (red for the one-time hint) or hidden, the window
// resized to end below it or below the buttons.
void ShowPickerHelp(plat::Form* form, QLabel* lblHelp, bool show, bool red);
// The 操作说明 button: the help text shown or hidden as the flag says, and the flag flipped.
void TogglePickerHelp(plat::Form* form, QLabel* lblHelp, bool& flag);
// The add button: the accounts window for the set (SelOpenJcKjFz); true when it was shown.
bool PickerOpenJcKjFz(const QString& ztName);

// The window both pickers are: the controls created and laid out on the form (the input row
// with its hint, the list grid, the buttons 确认, 取消, the add button and 操作说明, and the help
// text below), the buttons wired to the picker's handlers, the keys and the one-time hint.
class PickerForm : public plat::Form {
    Q_OBJECT
public:
    // hintKey: the key of section First that marks the one-time hint as shown.
    PickerForm(QWidget* parent, const QString& addCaption, const QString& helpText, const QString& hintKey);

    QLabel* lblInput;
    QLineEdit* edtInput;
    QLabel* lblHint;
    plat::StringGrid* sgList;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnAdd;
    QPushButton* btnHelp;
    QLabel* lblHelp;

    virtual void btnOKClick() = 0;
    virtual void btnCancelClick() = 0;
    virtual void btnAddClick() = 0;
    virtual void btnHelpClick() = 0;

protected:
    // The keys both pickers share. In the input box: Enter confirms, Escape cancels, Page Down,
    // Up, Right and Down go into the grid on gridCol. In the grid, on release: Enter confirms,
    // Escape cancels; Page Up or Up on the first data row and Left on firstTextCol go back to the
    // input box (backToInput runs first). True when the key was used.
    bool PickerPreviewKey(QKeyEvent* event, int gridCol, int firstTextCol,
                          const std::function<void()>& backToInput = {});
    // The data rows' cells: the row number centred, the texts on the left.
    void AlignListCells();
    // Unless the demo runs or the hint key existed when the picker was created, the help text
    // opens in red and the key is written.
    void FirstUseHint(bool demo);

private:
    QString m_hintKey;
    bool m_hintKeyExisted = false;
};

class TfrmSelectKm2 : public PickerForm {
    Q_OBJECT
public:
    explicit TfrmSelectKm2(QWidget* parent = nullptr);
    ~TfrmSelectKm2() override;

    void btnOKClick() override;
    void btnCancelClick() override;
    void btnAddClick() override;
    void btnHelpClick() override;
    // The filtering of a key release in the input box.
    void edtInputKeyUp();

protected:
    void FormShow() override;
    bool PreviewKey(QKeyEvent* event) override;

private:
    void ShowSteps();
    void FillList();
};

}  // namespace lg
