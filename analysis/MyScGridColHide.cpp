/*
 * Shows a check list with one line per column of ColHideGrid, from column 1 on, and hides the
 * chosen columns in that grid when the operator confirms. FormShow rebuilds the lines each time,
 * so ColHideGrid and ColHideTailCount have to be set before the dialog is shown. The three bulk
 * buttons change just the ticks; the grid stays untouched until btnConfirmClick turns ticks into
 * column widths, where -1 means hidden. Cancelling leaves the grid as it was.
 */
#include "analysis/MyScGridColHide.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"

namespace lg {

TfrmScGridColHide::TfrmScGridColHide(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmScGridColHide"));
    setWindowFlag(Qt::Tool);
    Panel1 = plat::Named(new QLabel(QStringLiteral("勾选不需要导出的列："), this), "Panel1");
    chkLstColNO = plat::Named(new QListWidget(this), "chkLstColNO");
    btnALLYes = plat::NamedButton(this, QStringLiteral("btnALLYes"), QStringLiteral("全选"));
    btnALLNot = plat::NamedButton(this, QStringLiteral("btnALLNot"), QStringLiteral("全不选"));
    btnALLReverse = plat::NamedButton(this, QStringLiteral("btnALLReverse"), QStringLiteral("反选"));
    btnConfirm = plat::NamedButton(this, QStringLiteral("btnConfirm"), QStringLiteral("确定"));
    btnCancel = plat::NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(Panel1);
    v->addWidget(chkLstColNO, 1);
    v->addLayout(plat::ButtonRow({btnALLYes, btnALLNot, btnALLReverse}, false));
    v->addLayout(plat::ButtonRow({btnConfirm, btnCancel}));
    setFixedSize(210, 466);
    plat::CenterOnScreen(this);
    connect(btnALLYes, &QPushButton::clicked, this, [this] { btnALLYesClick(); });
    connect(btnALLNot, &QPushButton::clicked, this, [this] { btnALLNotClick(); });
    connect(btnALLReverse, &QPushButton::clicked, this, [this] { btnALLReverseClick(); });
    connect(btnConfirm, &QPushButton::clicked, this, [this] { btnConfirmClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
}

void TfrmScGridColHide::FormShow() {
    chkLstColNO->clear();
    if (!ColHideGrid) return;
    for (int n = 1; n < ColHideGrid->ColCount(); ++n) {
        QString text = QStringLiteral("第%1列").arg(n);
        // A width below 1 counts as hidden, which covers the -1 that confirming sets. The mark put
        // into the text is what btnConfirmClick later reads to keep the column hidden.
        if (ColHideGrid->ColWidths(n) < 1) text += kColHiddenMark;
        auto* it = new QListWidgetItem(text, chkLstColNO);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
}

namespace {

// The function passed in receives whether a line is ticked and returns whether it shall be, so one
// loop serves all three buttons.
template <class F>
void EachLine(QListWidget* list, F change) {
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* it = list->item(i);
        it->setCheckState(change(it->checkState() == Qt::Checked) ? Qt::Checked : Qt::Unchecked);
    }
}

}  // namespace

void TfrmScGridColHide::btnALLYesClick() {
    EachLine(chkLstColNO, [](bool) { return true; });
}
void TfrmScGridColHide::btnALLNotClick() {
    EachLine(chkLstColNO, [](bool) { return false; });
}
void TfrmScGridColHide::btnALLReverseClick() {
    EachLine(chkLstColNO, [](bool on) { return !on; });
}

void TfrmScGridColHide::btnConfirmClick() {
    if (ColHideGrid) {
        // Line i stands for column i + 1; the grid may have changed since the list was made.
        for (int i = 0; i < chkLstColNO->count() && i + 1 < ColHideGrid->ColCount(); ++i) {
            const QListWidgetItem* it = chkLstColNO->item(i);
            // An already hidden column starts unticked, so its marked text has to decide. The word
            // searched for is part of kColHiddenMark; rewording the mark means changing this test
            // too.
            const bool hide =
                it->checkState() == Qt::Checked || it->text().contains(QStringLiteral("隐藏"), Qt::CaseInsensitive);
            ColHideGrid->SetColWidths(i + 1, hide ? -1 : 120);
        }
        // Runs after the loop above and so overrides its widths: with 10 columns and a tail of 2,
        // columns 9 and 8 end up hidden.
        for (int k = 0; k < ColHideTailCount && k < ColHideGrid->ColCount(); ++k)
            ColHideGrid->SetColWidths(ColHideGrid->ColCount() - 1 - k, -1);
    }
    SetModalResult(plat::mrOk);
}

// The grid belongs to its own window; here just the pointer to it is cleared.
void FreeColHideDialog() {
    delete frmScGridColHide;
    frmScGridColHide = nullptr;
    ColHideGrid = nullptr;
}

}  // namespace lg
