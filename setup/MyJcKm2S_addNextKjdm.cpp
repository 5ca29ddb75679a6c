#include "setup/MyJcKm2S_addNextKjdm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "setup/MyJcKjFz.h"
#include "setup/MyJcKm2S.h"

namespace lg {

namespace {

// The auxiliary subjects that name the account as a leaf: fixed assets whose depreciation is
// charged to it, and subjects reserved for it.
SqlSteps MoveSubjectRefsSteps(const QString& from, const QString& to) {
    return {{"UPDATE fzkmGL SET f_kjdm = ? WHERE trim(f_kjdm) = ?", {to, from}},
            {"UPDATE fzkmGL SET flMC = ? WHERE trim(flMC) = ?", {to, from}}};
}

}  // namespace

void MoveRowsToFirstChild() {
    AddNextKjdmResult = 1;
    const QString code = JcKm2SInput.dm.trimmed();
    const QString parent = KjdmParent(JcKm2SLevels, code);
    const QList<KmRow> rows = ReadKmRows(JcKjFzKjkmList.get());
    const KmRow* p = FindKm(rows, parent);
    if (!p || p->sx != JcKm2SInput.Sx()) {
        plat::ShowMessage("要增加的那个代码的核算属性一定要与其上级保持一致！");
        return;
    }
    SqlSteps steps = MoveKjdmRowsSteps(parent, code);
    steps << MoveSubjectRefsSteps(parent, code) << JcKm2SAddSteps(JcKm2SInput);
    if (ReportTx(RunSteps(JcKm2SDbName, steps))) AddNextKjdmResult = 2;
}

TfrmJcKm2S_addNextKjdm::TfrmJcKm2S_addNextKjdm(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmJcKm2S_addNextKjdm");
    lblTitle = new QLabel(this);
    lblTitle->setObjectName("lblTitle");
    lblWait = new QLabel("正在处理，请稍候......", this);
    lblWait->setObjectName("lblWait");
    lblWait->hide();
    memInfo = plat::ReadOnlyMemo(this, "memInfo", 560, 200);
    memInfo->setPlainText(
        "\n　现在要对一个原来没有下级科目、又已使用的会计科目下增加一个下级科目，\n"
        "\n　为了保持数据的正确性，系统将作一些处理，即：\n"
        "\n　系统将把该会计科目的上级科目的数据转移到本科目里！\n"
        "\n　注：以后可以再增加其他下级科目，然后通过调整分录来修正数据在各个科目中的真实数据");
    btnOK = plat::NamedButton(this, "btnOK", "确认");
    btnCancel = plat::NamedButton(this, "btnCancel", "放弃");
    connect(btnOK, &QPushButton::clicked, this, &TfrmJcKm2S_addNextKjdm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmJcKm2S_addNextKjdm::btnCancelClick);

    auto* all = new QVBoxLayout(this);
    all->addWidget(lblTitle);
    all->addWidget(memInfo, 1);
    all->addWidget(lblWait);
    all->addLayout(plat::ButtonRow({btnOK, btnCancel}));
}

void TfrmJcKm2S_addNextKjdm::FormShow() {
    lblTitle->setText("要在已使用的科目下增加下级科目：" + JcKm2SInput.dm + " " + JcKm2SInput.mc);
    setWindowTitle(lblTitle->text());
    AddNextKjdmResult = 0;
}

void TfrmJcKm2S_addNextKjdm::btnOKClick() {
    lblWait->show();
    lblWait->repaint();
    QApplication::processEvents();
    MoveRowsToFirstChild();
    lblWait->hide();
    SetModalResult(AddNextKjdmResult == 2 ? plat::mrOk : plat::mrAbort);
}

void TfrmJcKm2S_addNextKjdm::btnCancelClick() {
    AddNextKjdmResult = 0;
    SetModalResult(plat::mrCancel);
}

}  // namespace lg
