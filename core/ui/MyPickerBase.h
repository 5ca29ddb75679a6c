#pragma once
// What both pickers (the account picker TfrmSelectKm2 and the auxiliary picker TfrmSelect2) share:
// their window PickerForm with its controls and keys, the help text and its one-time hint, and
// the button that opens the accounts window.
#include <QList>
#include <QString>
#include <functional>

#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class StringGrid;
}

namespace lg {

// The accounts and auxiliary subjects window for the pickers' buttons "增加、设置" and "增加":
// shows it for the named set and returns whether it was shown. Set by the accounts window's
// module (setup), which core cannot name.
inline std::function<bool(const QString& ztName)> SelOpenJcKjFz;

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
    // The keys both pickers share (Escape cancels through the form's common keys). In the input
    // box: Enter confirms; Page Down, Up, Right and Down go into the grid on gridCol. In the grid:
    // Enter confirms, on release; Page Up or Up on the first data row and Left on firstTextCol go
    // back to the input box (backToInput runs first). True when the key was used.
    bool PickerPreviewKey(QKeyEvent* event, int gridCol, int firstTextCol,
                          const std::function<void()>& backToInput = {});
    // The data rows' cells: the row number centred, the texts on the left.
    void AlignListCells();
    // Each shown column as wide as its widest cell, never narrower than its stated width
    // (statedWidths[col]); the grid, and so the window, wide enough to show every column.
    void FitListColumns(const QList<int>& statedWidths);
    // Unless the demo runs or the hint key existed when the picker was created, the help text
    // opens in red and the key is written.
    void FirstUseHint(bool demo);

private:
    QString m_hintKey;
    bool m_hintKeyExisted = false;
};

}  // namespace lg
