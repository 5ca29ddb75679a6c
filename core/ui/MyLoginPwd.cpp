#include "core/ui/MyLoginPwd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/ui/MyRights.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"

namespace lg {

using namespace Qt::StringLiterals;

TfrmLoginPwd::TfrmLoginPwd(QWidget* parent) : plat::Form(parent) {
    setObjectName(u"frmLoginPwd"_s);
    SetCaption(u"修改密码"_s);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(u"lblTitle"_s);
    edtNew = plat::PasswordEdit(this, u"edtNew"_s, kOperatorPasswordLength);
    edtNew2 = plat::PasswordEdit(this, u"edtNew2"_s, kOperatorPasswordLength);
    btnSave = plat::NamedButton(this, u"btnSave"_s, u"保存"_s);
    btnCancel = plat::NamedButton(this, u"btnCancel"_s, u"放弃"_s);
    AddEnterOrder({edtNew, edtNew2, btnSave});
    EnterClicksButtons = true;

    auto* fields = new QGridLayout;
    plat::LabeledRow(fields, 0, u"新 密 码"_s, edtNew);
    plat::LabeledRow(fields, 1, u"再输一次"_s, edtNew2);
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

}  // namespace lg
