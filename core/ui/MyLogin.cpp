#include "core/ui/MyLogin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/MyPubStatus.h"
#include "core/ui/MyLoginAdm.h"
#include "core/ui/MyLoginPwd.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StarEcho.h"

namespace lg {

namespace {
const QString kNoOperator = QStringLiteral("系统中没有操作员，请点击[操作员管理]增加。");
const QString kOperatorsUnread = QStringLiteral("无法读取操作员表，不能登录，也不能管理操作员。");
}  // namespace

OperatorRecord FindOperatorByCode(plat::Dataset& operators, const QString& typedCode) {
    OperatorRecord r;
    const QString code = NormalizeOperatorText(typedCode);
    if (code.isEmpty() || !operators.Active()) return r;
    for (operators.First(); !operators.Eof(); operators.Next()) {
        if (NormalizeOperatorText(operators.AsString("bh")) != code) continue;
        r.found = true;
        r.id = operators.AsLargeInt("id");
        r.code = code;
        r.name = operators.AsString("mc").trimmed();
        r.password = operators.AsString("mm");
        r.isAdmin = operators.AsBoolean("IsAdmin");
        r.rights = operators.AsString("qx");
        break;
    }
    return r;
}

bool StoreOperatorPassword(qint64 operatorId, const QString& normalizedPassword) {
    const QString record = MakePasswordRecord(normalizedPassword);
    if (record.isEmpty()) return false;
    return ExecSqlArgs(QStringLiteral("lgSys.mdb"), QStringLiteral("update urGL set mm = ? where id = ?"),
                       {record, operatorId});
}

LoginCheck CheckOperatorLogin(plat::Dataset& operators, const QString& typedCode, const QString& typedPassword,
                              OperatorRecord* found) {
    OperatorRecord r;
    LoginCheck out;
    if (!operators.Active()) {
        // Not read is not empty: nothing may act as if there were no operator. The reading
        // itself has shown the database's reason.
        out.message = kOperatorsUnread;
    } else if (operators.RecordCount() == 0) {
        out.message = kNoOperator;
    } else if (NormalizeOperatorText(typedCode).isEmpty()) {
        out.message = QStringLiteral("请输入操作员代号。");
    } else if (r = FindOperatorByCode(operators, typedCode); !r.found) {
        out.message = QStringLiteral("没有该操作员！");
    } else {
        bool replace = false;
        if (!PasswordMatches(r.password, typedPassword, &replace)) {
            out.message = QStringLiteral("密码错误！");
        } else {
            // An old plain password is good for this one login: from now on only its hash is
            // kept. Should the write fail, the database message has been shown and the plain
            // value stays, so the operator is not locked out.
            if (replace) out.replaced = StoreOperatorPassword(r.id, NormalizeOperatorText(typedPassword));
            out.ok = true;
        }
    }
    if (found) *found = r;
    return out;
}

// ---- TfrmLogin ----------------------------------------------------------------------------

TfrmLogin::TfrmLogin(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    SetCaption(plat::AppTitle());
    // A tool window without a close button: the operator leaves through "退    出".
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    pnlTop = plat::TitleLabelPx(this, QStringLiteral("pnlTop"), QStringLiteral("操作员登录"), 20);
    pnlTop->setAlignment(Qt::AlignCenter);
    pnlTop->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlTop->setMinimumHeight(44);

    edtBH = new QLineEdit(this);
    edtBH->setObjectName(QStringLiteral("edtBH"));
    edtBH->setMaxLength(4);
    edtMC = new QLineEdit(this);
    edtMC->setObjectName(QStringLiteral("edtMC"));
    edtMC->setReadOnly(true);
    edtMM = plat::PasswordEdit(this, QStringLiteral("edtMM"), kOperatorPasswordLength);

    pnlHint = new QLabel(this);
    pnlHint->setObjectName(QStringLiteral("pnlHint"));
    pnlHint->setWordWrap(true);
    pnlHint->setMinimumHeight(40);
    pnlHint->setAutoFillBackground(true);
    {
        QPalette pal = pnlHint->palette();
        pal.setColor(QPalette::Window, QColor(173, 216, 230));
        pnlHint->setPalette(pal);
    }

    btnLogin = plat::NamedButton(this, QStringLiteral("btnLogin"), QStringLiteral("登    录"));
    btnPwd = plat::NamedButton(this, QStringLiteral("btnPwd"), QStringLiteral("修改密码"));
    btnAdm = plat::NamedButton(this, QStringLiteral("btnAdm"), QStringLiteral("操作员管理"));
    btnExit = plat::NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退    出"));
    AddEnterOrder({edtBH, edtMM, btnLogin});
    EnterClicksButtons = true;

    auto* fields = new QGridLayout;
    plat::LabeledRow(fields, 0, QStringLiteral("代    号"), edtBH);
    plat::LabeledRow(fields, 1, QStringLiteral("名    称"), edtMC);
    plat::LabeledRow(fields, 2, QStringLiteral("密    码"), edtMM);
    auto* buttons = new QGridLayout;
    buttons->addWidget(btnLogin, 0, 0);
    buttons->addWidget(btnPwd, 0, 1);
    buttons->addWidget(btnAdm, 1, 0);
    buttons->addWidget(btnExit, 1, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(fields, 3);
    body->addSpacing(12);
    body->addLayout(buttons, 2);
    auto* main = new QVBoxLayout(this);
    main->addWidget(pnlTop);
    main->addLayout(body);
    main->addWidget(pnlHint);
    resize(460, 220);

    connect(edtBH, &QLineEdit::editingFinished, this, &TfrmLogin::LookUpOperator);
    connect(btnLogin, &QPushButton::clicked, this, &TfrmLogin::btnLoginClick);
    connect(btnPwd, &QPushButton::clicked, this, &TfrmLogin::btnPwdClick);
    connect(btnAdm, &QPushButton::clicked, this, &TfrmLogin::btnAdmClick);
    connect(btnExit, &QPushButton::clicked, this, &TfrmLogin::btnExitClick);

    OpenOperators();
    const int n = OperatorCount();
    if (n < 0) {
        pnlHint->setText(kOperatorsUnread);
    } else if (n == 0) {
        pnlHint->setText(kNoOperator);
    } else if (n == 1) {
        qryOperators->First();
        edtBH->setText(qryOperators->AsString("bh").trimmed());
        edtMC->setText(qryOperators->AsString("mc").trimmed());
        ShowOnlyOperatorHint();
    }
    InitRightsTable();
    plat::CenterOnScreen(this);
}

TfrmLogin::~TfrmLogin() {
    // The code field loses the focus while the window goes; its members are gone by then.
    edtBH->blockSignals(true);
    if (frmLogin == this) frmLogin = nullptr;
}

void TfrmLogin::ShowOnlyOperatorHint() {
    if (OperatorCount() != 1) return;
    qryOperators->First();
    // The shipped operator's password is a build setting: the hint calls it empty only while it is.
    pnlHint->setText(PasswordMatches(qryOperators->AsString("mm"), QString())
                         ? QStringLiteral("系统中默认操作员代号为 1，密码为空；您也可点击[操作员管理]增加新操作员。")
                         : QStringLiteral("系统中默认操作员代号为 1；您也可点击[操作员管理]增加新操作员。"));
}

void TfrmLogin::OpenOperators() {
    OpenQuery(qryOperators, QStringLiteral("lgSys.mdb"), QStringLiteral("select * from urGL"));
}

int TfrmLogin::OperatorCount() const {
    return qryOperators && qryOperators->Active() ? qryOperators->RecordCount() : -1;
}

bool TfrmLogin::OperatorsRead() {
    if (OperatorCount() >= 0) return true;
    OpenOperators();
    return OperatorCount() >= 0;
}

void TfrmLogin::LookUpOperator() {
    if (!qryOperators) return;
    // An empty code finds nobody: the name of an operator looked up before must not stay.
    m_found = FindOperatorByCode(*qryOperators, edtBH->text());
    edtMC->setText(m_found.name);
}

bool TfrmLogin::CheckLogin() {
    if (!OperatorsRead()) return false;
    const LoginCheck check = CheckOperatorLogin(*qryOperators, edtBH->text(), edtMM->text(), &m_found);
    if (m_found.found) edtMC->setText(m_found.name);
    if (!check.ok) {
        plat::ShowMessage(check.message);
        return false;
    }
    // A replaced plain password is a hash record now: read the operators again.
    if (check.replaced) {
        OpenOperators();
        m_found = FindOperatorByCode(*qryOperators, edtBH->text());
    }
    return true;
}

void TfrmLogin::btnLoginClick() {
    if (!CheckLogin()) return;
    OperatorName = m_found.name;
    OperatorCode = m_found.code;
    OperatorIsAdmin = m_found.isAdmin;
    OperatorRights = m_found.rights;
    edtMM->clear();
    SetModalResult(plat::mrOk);
}

void TfrmLogin::btnPwdClick() {
    if (!CheckLogin()) return;
    auto* dlg = new TfrmLoginPwd(this);
    dlg->lblTitle->setText(QStringLiteral("将") + m_found.name + QStringLiteral("的密码修改为："));
    dlg->move(frameGeometry().right() + 1, frameGeometry().top());
    LoginPwdConfirmed = false;
    dlg->ShowModal();
    delete dlg;
    if (!LoginPwdConfirmed) return;
    const bool stored = StoreOperatorPassword(m_found.id, LoginPwdNew);
    // The new password is not kept beyond its hash.
    LoginPwdNew.fill(' ');
    LoginPwdNew.clear();
    LoginPwdConfirmed = false;
    if (!stored) return;
    plat::ShowMessage(m_found.name + QStringLiteral("的密码已修改！"));
    OpenOperators();
    m_found = FindOperatorByCode(*qryOperators, edtBH->text());
    // A hint that still called the password empty would lead the operator astray.
    if (!pnlHint->text().isEmpty()) ShowOnlyOperatorHint();
}

void TfrmLogin::btnAdmClick() {
    // Operator management opens without a login only when the operators were read and there
    // are none; a table that cannot be read (the file locked, damaged or gone) opens nothing.
    if (!OperatorsRead()) return;
    const int n = OperatorCount();
    if (n >= 1) {
        if (!CheckLogin()) return;
        if (n > 1 && !m_found.isAdmin) {
            plat::ShowMessage(QStringLiteral(
                "对不起，您不是管理员身份，无法进入。\n\n注：是否管理员身份，可由具有管理员身份的操作员\n\n"
                "　　进入登录界面的【操作员管理】处查看。"));
            return;
        }
    }
    auto* adm = new TfrmLoginAdm(this);
    adm->ShowModal();
    delete adm;
    OpenOperators();
    if (OperatorCount() >= 1) {
        pnlHint->clear();
        edtBH->setFocus();
    }
}

void TfrmLogin::btnExitClick() { SetModalResult(plat::mrCancel); }

void TfrmLogin::FormClose() { CloseQuery(qryOperators); }

}  // namespace lg
