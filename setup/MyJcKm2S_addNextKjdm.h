#pragma once
// The move dialog of the account editor: an account that already carries vouchers or balances
// gets its first child. Its rows, and the auxiliary subjects that name it, move to the new child,
// which becomes the leaf; the move and the new account's row are written in one transaction.
#include "platform/forms/Form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lg {

// 0 cancelled, 1 refused or failed, 2 rows moved and the account added.
inline int AddNextKjdmResult = 0;

// On the editor's input (JcKm2SInput, JcKm2SDbName, JcKm2SLevels) and the accounts list: the
// new code's attribute must equal its parent's; then, in one transaction, the parent's balance
// rows and voucher lines go to the new code, so do the fixed assets charged to the parent
// (fzkmGL.f_kjdm) and the subjects reserved for it (flMC), and the new account is added with its
// leaf flags.
// Sets AddNextKjdmResult and shows the messages of a refusal or a failure.
void MoveRowsToFirstChild();

class TfrmJcKm2S_addNextKjdm : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcKm2S_addNextKjdm(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLabel* lblWait;
    QPlainTextEdit* memInfo;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();
    void btnCancelClick();

protected:
    void FormShow() override;
};

inline TfrmJcKm2S_addNextKjdm* frmJcKm2S_addNextKjdm = nullptr;

}  // namespace lg
