#include "core/ui/MyLoginPwd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/ui/MyRights.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"

namespace lg {

TfrmLoginPwd::TfrmLoginPwd(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmLoginPwd"));
    SetCaption(QStringLiteral("修改密码"));

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    edtNew = plat::PasswordEdit(this, QStringLiteral("edtNew"), kOperatorPasswordLength);
    edtNew2 = plat::PasswordEdit(this, QStringLiteral("edtNew2"), kOperatorPasswordLength);
    btnSave = plat::NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存"));
    btnCancel = plat::NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("放弃"));
    AddEnterOrder({edtNew, edtNew2, btnSave});
    EnterClicksButtons = true;

    auto* fields = new QGridLayout;
    plat::LabeledRow(fields, 0, QStringLiteral("新 密 码"), edtNew);
    plat::LabeledRow(fields, 1, QStringLiteral("再输一次"), edtNew2);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblTitle);
    main->addLayout(fields);
    main->addLayout(plat::ButtonRow({btnSave, btnCancel}));

    connect(btnSave, &QPushButton::clicked, this, &TfrmLoginPwd::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmLoginPwd::btnCancelClick);
}

void TfrmLoginPwd::btnSaveClick() {
    const QString a = NormalizeOperatorText(edtNew->text());
    const QString b = NormalizeOperatorText(edtNew2->text());
    if (a != b) {
        plat::ShowMessage(QStringLiteral("两次密码不符！"));
        return;
    }
    LoginPwdNew = a;
    LoginPwdConfirmed = true;
    edtNew->clear();
    edtNew2->clear();
    SetModalResult(plat::mrOk);
}

void TfrmLoginPwd::btnCancelClick() {
    LoginPwdConfirmed = false;
    SetModalResult(plat::mrCancel);
}

}  // namespace lg
