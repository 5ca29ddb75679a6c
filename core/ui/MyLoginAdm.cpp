#include "core/ui/MyLoginAdm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/ui/MyRights.h"
#include "core/ui/MyUserQX.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"

namespace lg {

QList<OperatorRow> ReadOperatorRows(plat::Dataset& operators) {
    QList<OperatorRow> rows;
    if (!operators.Active()) return rows;
    for (operators.First(); !operators.Eof(); operators.Next())
        rows.append({operators.AsLargeInt("id"), NormalizeOperatorText(operators.AsString("bh")),
                     NormalizeOperatorText(operators.AsString("mc")), operators.AsBoolean("IsAdmin")});
    return rows;
}

Check CheckOperatorEntry(const QList<OperatorRow>& rows, int mode, qint64 selfId, const QString& code,
                         const QString& name, const QString& password, const QString& password2) {
    const QString c = NormalizeOperatorText(code);
    const QString n = NormalizeOperatorText(name);
    if (c.isEmpty() || n.isEmpty()) return Check::Refuse(QStringLiteral("代号与名称必须输入"));
    if (mode == 1 && NormalizeOperatorText(password) != NormalizeOperatorText(password2))
        return Check::Refuse(QStringLiteral("两次密码不符"));
    for (const OperatorRow& r : rows) {
        if (mode == 3 && r.id == selfId) continue;
        if (r.code == c || r.name == n) return Check::Refuse(QStringLiteral("代号和名称不能与现有操作员重复！"));
    }
    return Check::Ok();
}

bool OperatorAdminForced(const QList<OperatorRow>& rows, int mode, qint64 selfId) {
    if (mode == 1) return rows.isEmpty();
    int admins = 0;
    bool selfIsAdmin = false;
    for (const OperatorRow& r : rows) {
        if (!r.isAdmin) continue;
        ++admins;
        if (r.id == selfId) selfIsAdmin = true;
    }
    return admins <= 1 && selfIsAdmin;
}

Check CheckOperatorDelete(const QList<OperatorRow>& rows, qint64 id) {
    // Always keep at least one administrator.
    return OperatorAdminForced(rows, 3, id) ? Check::Refuse(kLastAdminStays) : Check::Ok();
}

TfrmLoginAdm::TfrmLoginAdm(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmLoginAdm"));
    SetCaption(QStringLiteral("操作员管理"));

    lblHeading = plat::TitleLabelPx(this, QStringLiteral("lblHeading"), QStringLiteral("操作员管理"), 18);
    lstOperators = new QListWidget(this);
    lstOperators->setObjectName(QStringLiteral("lstOperators"));

    grpInfo = new QGroupBox(QStringLiteral("操作员信息"), this);
    grpInfo->setObjectName(QStringLiteral("grpInfo"));
    edtBH = new QLineEdit(grpInfo);
    edtBH->setObjectName(QStringLiteral("edtBH"));
    edtBH->setMaxLength(4);
    // At most 8 bytes (4 Chinese characters).
    edtMC = plat::ByteEdit(grpInfo, QStringLiteral("edtMC"), 8);
    edtMC->setMaxLength(8);
    edtMM = plat::PasswordEdit(grpInfo, QStringLiteral("edtMM"), kOperatorPasswordLength);
    edtMM2 = plat::PasswordEdit(grpInfo, QStringLiteral("edtMM2"), kOperatorPasswordLength);
    chkAdmin = new QCheckBox(QStringLiteral("设为管理员"), grpInfo);
    chkAdmin->setObjectName(QStringLiteral("chkAdmin"));
    btnSave = plat::NamedButton(grpInfo, QStringLiteral("btnSave"), QStringLiteral("保  存"));
    btnCancel = plat::NamedButton(grpInfo, QStringLiteral("btnCancel"), QStringLiteral("放  弃"));
    btnAdd = plat::NamedButton(this, QStringLiteral("btnAdd"), QStringLiteral("增加"));
    btnDel = plat::NamedButton(this, QStringLiteral("btnDel"), QStringLiteral("删除"));
    btnModi = plat::NamedButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"));
    btnExit = plat::NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"));
    btnQX = plat::NamedButton(this, QStringLiteral("btnQX"), QStringLiteral("设置操作员权限"));

    auto* info = new QGridLayout(grpInfo);
    plat::LabeledRow(info, 0, QStringLiteral("代    号"), edtBH);
    plat::LabeledRow(info, 1, QStringLiteral("名    称"), edtMC);
    info->addWidget(new QLabel(QStringLiteral("←以某操作员登陆并填制凭证，则该操作员即为凭证制单人"), grpInfo), 1, 2);
    plat::LabeledRow(info, 2, QStringLiteral("密    码"), edtMM);
    plat::LabeledRow(info, 3, QStringLiteral("二次输入"), edtMM2);
    info->addWidget(chkAdmin, 4, 1);
    info->addWidget(new QLabel(QStringLiteral("←设为管理员的操作员，才具有删除账套、设置他人操作权限等功能"), grpInfo),
                    4, 2);
    info->addLayout(plat::ButtonRow({btnSave, btnCancel}, false), 5, 1, 1, 2);
    // The labels of the two password fields follow their fields' visibility.
    for (int row : {2, 3})
        if (auto* item = info->itemAtPosition(row, 0)) item->widget()->setProperty("passwordLabel", true);

    auto* list = new QVBoxLayout;
    list->addWidget(new QLabel(QStringLiteral("所有操作员"), this));
    list->addWidget(lstOperators);
    auto* right = new QVBoxLayout;
    right->addWidget(grpInfo);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnAdd, btnDel, btnModi, btnExit, btnQX}) buttons->addWidget(b);
    right->addLayout(buttons);
    right->addWidget(new QLabel(QStringLiteral("第一个操作员将自动为管理员(必须始终保持至少一个管理员)"), this));
    auto* body = new QHBoxLayout;
    body->addLayout(list, 1);
    body->addLayout(right, 3);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblHeading);
    main->addLayout(body);
    resize(760, 360);

    // A name chosen with the arrow keys is chosen as much as a clicked one: "删除" and "修改" act on
    // the highlighted operator, never on one clicked earlier.
    connect(lstOperators, &QListWidget::itemClicked, this, &TfrmLoginAdm::lstOperatorsClick);
    connect(lstOperators, &QListWidget::itemSelectionChanged, this, &TfrmLoginAdm::lstOperatorsClick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmLoginAdm::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TfrmLoginAdm::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmLoginAdm::btnDelClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmLoginAdm::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmLoginAdm::btnCancelClick);
    connect(btnQX, &QPushButton::clicked, this, &TfrmLoginAdm::btnQXClick);
    connect(btnExit, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });

    Refill();
    SetMode(0);
}

void TfrmLoginAdm::Refill() {
    OpenQuery(qryOperators, QStringLiteral("lgSys.mdb"),
              QStringLiteral("select id,bh,mc,xh,mm,IsAdmin from urGL order by bh"));
    lstOperators->clear();
    m_selectedId = 0;
    if (!qryOperators || !qryOperators->Active()) return;
    for (qryOperators->First(); !qryOperators->Eof(); qryOperators->Next())
        lstOperators->addItem(qryOperators->AsString("mc").trimmed());
}

void TfrmLoginAdm::SetMode(int mode) {
    LoginAdmMode = mode;
    const bool editing = mode != 0;
    grpInfo->setTitle(mode == 1   ? QStringLiteral("增加操作员")
                      : mode == 3 ? QStringLiteral("修改操作员信息")
                                  : QStringLiteral("操作员信息"));
    lstOperators->setEnabled(!editing);
    for (QWidget* w : {static_cast<QWidget*>(edtBH), static_cast<QWidget*>(edtMC), static_cast<QWidget*>(chkAdmin)})
        w->setEnabled(editing);
    const bool passwords = mode == 1;
    for (QWidget* w : grpInfo->findChildren<QWidget*>())
        if (w->property("passwordLabel").toBool()) w->setVisible(passwords);
    edtMM->setVisible(passwords);
    edtMM2->setVisible(passwords);
    edtMM->clear();
    edtMM2->clear();
    btnSave->setVisible(editing);
    btnCancel->setVisible(editing);
    for (QPushButton* b : {btnAdd, btnDel, btnModi}) b->setEnabled(!editing);
}

bool TfrmLoginAdm::SelectedOperator(OperatorRow& out) const {
    if (qryOperators && m_selectedId != 0)
        for (const OperatorRow& r : ReadOperatorRows(*qryOperators))
            if (r.id == m_selectedId) {
                out = r;
                return true;
            }
    plat::ShowMessage(QStringLiteral("请选择一个操作员。"));
    return false;
}

TfrmLoginAdm::~TfrmLoginAdm() {
    // The list empties while the window goes; its members are gone by then.
    lstOperators->blockSignals(true);
}

void TfrmLoginAdm::lstOperatorsClick() {
    const QList<QListWidgetItem*> chosen = lstOperators->selectedItems();
    if (chosen.isEmpty()) m_selectedId = 0;
    if (chosen.isEmpty() || !qryOperators) return;
    QListWidgetItem* item = chosen.first();
    // The operator is found by its name.
    const QString name = NormalizeOperatorText(item->text());
    for (qryOperators->First(); !qryOperators->Eof(); qryOperators->Next()) {
        if (NormalizeOperatorText(qryOperators->AsString("mc")) != name) continue;
        m_selectedId = qryOperators->AsLargeInt("id");
        edtBH->setText(qryOperators->AsString("bh").trimmed());
        edtMC->setText(qryOperators->AsString("mc").trimmed());
        chkAdmin->setChecked(qryOperators->AsBoolean("IsAdmin"));
        return;
    }
}

void TfrmLoginAdm::btnAddClick() {
    SetMode(1);
    edtBH->clear();
    edtMC->clear();
    chkAdmin->setChecked(false);
    edtBH->setFocus();
}

void TfrmLoginAdm::btnModiClick() {
    OperatorRow r;
    if (!SelectedOperator(r)) return;
    SetMode(3);
    edtBH->setFocus();
}

void TfrmLoginAdm::btnDelClick() {
    OperatorRow r;
    if (!SelectedOperator(r)) return;
    if (const Check check = CheckOperatorDelete(ReadOperatorRows(*qryOperators), r.id); !check) {
        plat::ShowMessage(check.message);
        return;
    }
    ExecSqlArgs(QStringLiteral("lgSys.mdb"), QStringLiteral("delete from urGL where id = ?"), {r.id});
    Refill();
    edtBH->clear();
    edtMC->clear();
    chkAdmin->setChecked(false);
}

void TfrmLoginAdm::btnSaveClick() {
    const QList<OperatorRow> rows = qryOperators ? ReadOperatorRows(*qryOperators) : QList<OperatorRow>{};
    const qint64 self = LoginAdmMode == 3 ? m_selectedId : 0;
    const Check check =
        CheckOperatorEntry(rows, LoginAdmMode, self, edtBH->text(), edtMC->text(), edtMM->text(), edtMM2->text());
    if (!check) {
        plat::ShowMessage(check.message);
        return;
    }
    const QString code = NormalizeOperatorText(edtBH->text());
    const QString name = NormalizeOperatorText(edtMC->text());
    const bool admin = chkAdmin->isChecked() || OperatorAdminForced(rows, LoginAdmMode, self);
    bool ok = false;
    if (LoginAdmMode == 1) {
        const QString record = MakePasswordRecord(NormalizeOperatorText(edtMM->text()));
        edtMM->clear();
        edtMM2->clear();
        if (record.isEmpty()) return;
        ok = ExecSqlArgs(QStringLiteral("lgSys.mdb"),
                         QStringLiteral("insert into urGL (bh, mc, mm, IsAdmin, qx) values (?, ?, ?, ?, '')"),
                         {code, name, record, admin ? 1 : 0});
    } else if (LoginAdmMode == 3) {
        ok = ExecSqlArgs(QStringLiteral("lgSys.mdb"),
                         QStringLiteral("update urGL set bh = ?, mc = ?, IsAdmin = ? where id = ?"),
                         {code, name, admin ? 1 : 0, self});
    }
    if (!ok) return;
    Refill();
    SetMode(0);
}

void TfrmLoginAdm::btnCancelClick() { SetMode(0); }

void TfrmLoginAdm::btnQXClick() {
    auto* qx = new TfrmUserQX(this);
    qx->ShowModal();
    delete qx;
}

void TfrmLoginAdm::FormClose() { CloseQuery(qryOperators); }

}  // namespace lg
