#include "setup/MyJcKjFzFilt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyPubFuns.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "setup/MyJcKjFz.h"

namespace lg {

QString FiltAccountItem(const QString& code, const QString& name, int sx) {
    return code.trimmed().leftJustified(20, ' ') + name.trimmed() + QString(100, ' ') + QString::number(sx);
}

void ParseFiltAccountItem(const QString& item, QString& code, int& sx) {
    code = item.left(20).trimmed();
    int i = item.size();
    while (i > 0 && item[i - 1].isDigit()) --i;
    sx = item.mid(i).toInt();
}

int FzKindIndexOfKjsx(int sx) {
    switch (FzKindOfKjsx(sx)) {
    case 1: return 0;
    case 3: return 1;
    case 5: return 2;
    case 6: return 3;
    case 7: return 4;
    case 13: return 5;
    default: return -1;
    }
}

SqlSteps FiltSaveSteps(plat::Dataset* subjects, const QString& code, const QHash<QString, bool>& ticked) {
    SqlSteps steps;
    if (!subjects) return steps;
    for (subjects->First(); !subjects->Eof(); subjects->Next()) {
        const auto t = ticked.constFind(subjects->AsString("mc").trimmed());
        if (t == ticked.constEnd()) continue;
        const QString fl = subjects->AsString("flMC").trimmed();
        const qint64 id = subjects->AsLargeInt("id");
        if (*t && fl != code) steps << SqlStep{"UPDATE fzkmGL SET flMC = ? WHERE id = ?", {code, id}};
        else if (!*t && fl == code) steps << SqlStep{"UPDATE fzkmGL SET flMC = '' WHERE id = ?", {id}};
    }
    return steps;
}

// ---- The window -------------------------------------------------------------------------------

TfrmJcKjFzFilt::TfrmJcKjFzFilt(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmJcKjFzFilt");
    SetCaption("设置、或解除某些辅助科目只能被一个会计科目专用");
    resize(560, 520);
    cmbKm = new QComboBox(this);
    cmbKm->setObjectName("cmbKm");
    cmbKm->setMinimumWidth(300);
    lblSx = new QLabel(this);
    lblSx->setObjectName("lblSx");
    chkFz = new QListWidget(this);
    chkFz->setObjectName("chkFz");
    btnAll = plat::NamedButton(this, "btnAll", "全选");
    btnNone = plat::NamedButton(this, "btnNone", "全不选");
    btnInvert = plat::NamedButton(this, "btnInvert", "反选");
    btnSave = plat::NamedButton(this, "btnSave", "保存");
    btnCancel = plat::NamedButton(this, "btnCancel", "放弃");

    auto* km = new QHBoxLayout;
    km->addWidget(new QLabel("科目：", this));
    km->addWidget(cmbKm, 1);
    km->addWidget(lblSx);
    auto* all = new QVBoxLayout(this);
    all->addWidget(new QLabel("选择一个会计科目，然后勾选需要被其专用的辅助科目，", this));
    all->addWidget(new QLabel("保存后即可被其专用；不勾选，并保存，即解除专用。", this));
    all->addLayout(km);
    all->addWidget(chkFz, 1);
    all->addLayout(plat::ButtonRow({btnAll, btnNone, btnInvert}, false));
    all->addLayout(plat::ButtonRow({btnSave, btnCancel}));

    auto tickAll = [this](const std::function<Qt::CheckState(Qt::CheckState)>& to) {
        for (int i = 0; i < chkFz->count(); ++i) chkFz->item(i)->setCheckState(to(chkFz->item(i)->checkState()));
    };
    connect(btnAll, &QPushButton::clicked, this, [tickAll] { tickAll([](Qt::CheckState) { return Qt::Checked; }); });
    connect(btnNone, &QPushButton::clicked, this, [tickAll] { tickAll([](Qt::CheckState) { return Qt::Unchecked; }); });
    connect(btnInvert, &QPushButton::clicked, this,
            [tickAll] { tickAll([](Qt::CheckState s) { return s == Qt::Checked ? Qt::Unchecked : Qt::Checked; }); });
    connect(cmbKm, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbKmSelect(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    JcKjFzFiltKind = -1;
}

void TfrmJcKjFzFilt::FormClose() { CloseQuery(m_subjects); }

void TfrmJcKjFzFilt::cmbKmSelect() {
    ParseFiltAccountItem(cmbKm->currentText(), m_code, m_sx);
    lblSx->setText(GetKjsxName(m_sx, true));
    chkFz->clear();
    if (!OpenQuery(m_subjects, JcKjFzDbName, "select * from fzkmGL where " + FzKindFilter(m_sx) + " order by mc"))
        return;
    for (m_subjects->First(); !m_subjects->Eof(); m_subjects->Next()) {
        auto* it = new QListWidgetItem(m_subjects->AsString("mc"), chkFz);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(m_subjects->AsString("flMC").trimmed() == m_code ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmJcKjFzFilt::btnSaveClick() {
    if (m_code.isEmpty() || !m_subjects) return;
    QHash<QString, bool> ticked;
    for (int i = 0; i < chkFz->count(); ++i)
        ticked.insert(chkFz->item(i)->text().trimmed(), chkFz->item(i)->checkState() == Qt::Checked);
    const SqlSteps steps = FiltSaveSteps(m_subjects.get(), m_code, ticked);
    if (!steps.isEmpty()) {
        if (!ReportTx(RunSteps(JcKjFzDbName, steps), "保存")) return;
        JcKjFzFiltKind = FzKindIndexOfKjsx(m_sx);
    }
    JcKjFzFiltSaved = true;
    SetModalResult(plat::mrOk);
}

void TfrmJcKjFzFilt::btnCancelClick() {
    JcKjFzFiltSaved = false;
    SetModalResult(plat::mrCancel);
}

}  // namespace lg
