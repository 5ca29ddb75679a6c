#pragma once
// The password change dialog of the login window.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/Form.h"

namespace lg {

// Results of the dialog: set by "保存" when both entries agree, cleared by "放弃". The caller
// clears LoginPwdConfirmed before showing it and LoginPwdNew as soon as it has stored its hash.
inline bool LoginPwdConfirmed = false;
inline QString LoginPwdNew;  // the normalised new password

class TfrmLoginPwd : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmLoginPwd(QWidget* parent = nullptr);

    void btnSaveClick();
    void btnCancelClick();

    QLabel* lblTitle;    // "将…的密码修改为："
    QLineEdit* edtNew;   // 新 密 码
    QLineEdit* edtNew2;  // 再输一次
    QPushButton* btnSave;
    QPushButton* btnCancel;
};

}  // namespace lg
