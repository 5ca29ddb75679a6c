#include "core/ui/MyLoginPwd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/ui/MyLogin.h"
#include "core/ui/MyRights.h"
#include "platform/forms/Dialogs.h"

namespace lg {

using namespace Qt::StringLiterals;

TfrmLoginPwd::TfrmLoginPwd(QWidget* parent) : plat::Form(parent) {
    setObjectName(u"frmLoginPwd"_s);
    SetCaption(u"修改密码"_s);
    KeyPreview = true;

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(u"lblTitle"_s);
    edtNew = PasswordEdit(u"edtNew"_s, this);
    edtNew2 = PasswordEdit(u"edtNew2"_s, this);
    btnSave = NamedButton(u"保存"_s, u"btnSave"_s, this);
    btnCancel = NamedButton(u"放弃"_s, u"btnCancel"_s, this);

    auto* fields = new QGridLayout;
    AddLabeled(fields, 0, u"新 密 码"_s, edtNew);
    AddLabeled(fields, 1, u"再输一次"_s, edtNew2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblTitle);
    main->addLayout(fields);
    main->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &TfrmLoginPwd::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmLoginPwd::btnCancelClick);
}

void TfrmLoginPwd::btnSaveClick() {
    const QString a = NormalizeOperatorText(edtNew->text());
    const QString b = NormalizeOperatorText(edtNew2->text());
    if (a != b) {
        plat::ShowMessage(u"两次密码不符！"_s);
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

bool TfrmLoginPwd::PreviewKey(QKeyEvent* event) { return EnterMovesOn(event, {{edtNew, edtNew2}, {edtNew2, btnSave}}); }

}  // namespace lg
