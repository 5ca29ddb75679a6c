#include "setup/MyJcKm2S_sel1FzID.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyPubFuns.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "setup/MyJcKm2S.h"

namespace lg {

TfrmJcKm2S_sel1FzID::TfrmJcKm2S_sel1FzID(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmJcKm2S_sel1FzID");
    lblTitle = new QLabel(this);
    lblTitle->setObjectName("lblTitle");
    memInfo = plat::ReadOnlyMemo(this, "memInfo", 620, 220);
    memInfo->setPlainText(
        "\n　因该会计科目原来未启用辅助核算，并且该科目已经使用过了(如：输入了初始余额、或输入了凭证)；\n"
        "\n　所以，为了保持数据勾稽关系的一致性，系统将作一些处理，即：\n"
        "\n　请在以下的下拉框中选择一个辅助科目(如果没有，可以先在[辅助科目]里增加一个)，\n"
        "\n　系统将把该会计科目以往的数据都放入到：该会计科目下的这个辅助科目里。\n"
        "\n　注：可先选一个通用的辅助科目，如【其他】，以后通过调整分录来修正数据在各个辅助科目的真实数据");
    cmbFz = new QComboBox(this);
    cmbFz->setObjectName("cmbFz");
    btnOK = plat::NamedButton(this, "btnOK", "确认");
    btnCancel = plat::NamedButton(this, "btnCancel", "放弃");
    connect(btnOK, &QPushButton::clicked, this, &TfrmJcKm2S_sel1FzID::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmJcKm2S_sel1FzID::btnCancelClick);

    auto* all = new QVBoxLayout(this);
    all->addWidget(lblTitle);
    all->addWidget(memInfo, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("请选择一个辅助科目：", this));
    row->addWidget(cmbFz, 1);
    all->addLayout(row);
    all->addLayout(plat::ButtonRow({btnOK, btnCancel}));
}

void TfrmJcKm2S_sel1FzID::FormShow() {
    lblTitle->setText("要对已使用的科目( " + JcKm2SOldDm + " " + JcKm2SOldMc + " )设置属性");
    setWindowTitle(lblTitle->text());
    Sel1FzIdResult = "0";
    cmbFz->clear();
    if (OpenQuery(m_list, JcKm2SDbName,
                  "select id,bh,mc,sx from fzkmGL where " + FzKindFilter(JcKm2SNewSx) + " order by mc"))
        for (m_list->First(); !m_list->Eof(); m_list->Next()) cmbFz->addItem(m_list->AsString("mc"));
    cmbFz->setCurrentIndex(-1);
}

void TfrmJcKm2S_sel1FzID::FormClose() { CloseQuery(m_list); }

void TfrmJcKm2S_sel1FzID::btnOKClick() {
    const QString chosen = cmbFz->currentIndex() < 0 ? QString() : cmbFz->currentText();
    if (chosen.isEmpty() || !m_list) {
        plat::ShowMessage("请先选择一个辅助科目！\n\n如果没有，可先去【辅助科目】里增加。");
        return;
    }
    for (m_list->First(); !m_list->Eof(); m_list->Next()) {
        if (m_list->AsString("mc") == chosen) {
            Sel1FzIdResult = m_list->AsString("id");
            break;
        }
    }
    SetModalResult(plat::mrOk);
}

void TfrmJcKm2S_sel1FzID::btnCancelClick() { SetModalResult(plat::mrCancel); }

}  // namespace lg
