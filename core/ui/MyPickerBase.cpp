#include "core/ui/MyPickerBase.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyIme.h"
#include "core/MyIniFile.h"
#include "core/ui/MyMainItems.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"

namespace lg {

void ShowPickerHelp(plat::Form* form, QLabel* lblHelp, bool show, bool red) {
    QPalette p = lblHelp->palette();
    p.setColor(QPalette::WindowText, red ? QColor(255, 0, 0) : form->palette().color(QPalette::WindowText));
    lblHelp->setPalette(p);
    lblHelp->setVisible(show);
    form->adjustSize();
}

void TogglePickerHelp(plat::Form* form, QLabel* lblHelp, bool& flag) {
    ShowPickerHelp(form, lblHelp, flag, false);
    flag = !flag;
}

bool PickerOpenJcKjFz(const QString& ztName) {
    if (!SelOpenJcKjFz) {
        plat::ShowMessage(kNotYetBuilt);
        return false;
    }
    return SelOpenJcKjFz(ztName);
}

PickerForm::PickerForm(QWidget* parent, const QString& addCaption, const QString& helpText, const QString& hintKey)
    : plat::Form(parent), m_hintKey(hintKey) {
    KeyPreview = true;
    SetEscapeCancels([this] { btnCancelClick(); });
    lblInput = new QLabel("请输入：", this);
    lblInput->setObjectName("lblInput");
    edtInput = new QLineEdit(this);
    edtInput->setObjectName("edtInput");
    lblHint = new QLabel("←在此输入拼音码、或五笔码、或代码、或名称之一部分；回车确认，ESC 取消", this);
    lblHint->setObjectName("lblHint");
    sgList = new plat::StringGrid(this);
    sgList->setObjectName("sgList");
    sgList->SetEditable(false);
    sgList->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgList->setMinimumHeight(360);
    sgList->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    btnOK = plat::NamedButton(this, "btnOK", "确认");
    btnCancel = plat::NamedButton(this, "btnCancel", "取消");
    btnAdd = plat::NamedButton(this, "btnAdd", addCaption);
    btnHelp = plat::NamedButton(this, "btnHelp", "操作说明");
    lblHelp = new QLabel(helpText, this);
    lblHelp->setObjectName("lblHelp");
    lblHelp->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(lblInput);
    top->addWidget(edtInput);
    top->addWidget(lblHint, 1);
    auto* all = new QVBoxLayout(this);
    all->setSizeConstraint(QLayout::SetFixedSize);
    all->addLayout(top);
    all->addWidget(sgList, 1);
    all->addLayout(plat::ButtonRow({btnOK, btnCancel, btnAdd, btnHelp}, false));
    all->addWidget(lblHelp);

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    // Search letters need the keyboard layout, not a Chinese input method.
    connect(qApp, &QApplication::focusChanged, this, [edt = edtInput](QWidget*, QWidget* now) {
        if (now == edt) ActivateFirstLayout();
    });
    // The header row is never the current row.
    connect(sgList, &QTableWidget::currentCellChanged, this, [g = sgList](int row, int col, int, int) {
        if (row == 0 && g->RowCount() > 1) g->setCurrentCell(1, col);
    });
    m_hintKeyExisted = IniValueExists(GetIniPath(), "First", hintKey);
}

void PickerForm::FirstUseHint(bool demo) {
    if (demo || m_hintKeyExisted) return;
    ShowPickerHelp(this, lblHelp, true, true);
    IniWriteString(GetIniPath(), "First", m_hintKey, "1");
}

void PickerForm::AlignListCells() {
    for (int r = 1; r < sgList->RowCount(); ++r)
        for (int c = 0; c < sgList->ColCount(); ++c)
            if (auto* it = sgList->item(r, c))
                it->setTextAlignment(c == 0 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
}

void PickerForm::FitListColumns(const QList<int>& statedWidths) {
    sgList->FitColWidths(statedWidths);
    sgList->setMinimumWidth(sgList->FullWidth());
}

bool PickerForm::PickerPreviewKey(QKeyEvent* event, int gridCol, int firstTextCol,
                                  const std::function<void()>& backToInput) {
    QWidget* f = focusWidget();
    const int key = event->key();
    const bool press = event->type() == QEvent::KeyPress;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (f == edtInput) {
        if (!press) return false;
        if (enter) {
            btnOKClick();
            return true;
        }
        if (key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down) {
            sgList->setFocus();
            const int row = sgList->currentRow() < 1 ? 1 : sgList->currentRow();
            sgList->setCurrentCell(row, gridCol);
            return true;
        }
        return false;
    }
    if (f != sgList) return false;
    if (enter) {
        if (!press) btnOKClick();
        return true;
    }
    const bool upOut = (key == Qt::Key_Up || key == Qt::Key_PageUp) && sgList->currentRow() <= 1;
    const bool leftOut = key == Qt::Key_Left && sgList->currentColumn() <= firstTextCol;
    if (upOut || leftOut) {
        if (press) {
            if (backToInput) backToInput();
            edtInput->setFocus();
        }
        return true;
    }
    return false;
}

}  // namespace lg
