#include "core/ui/MySelectKm2.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/MyIme.h"
#include "core/MyIniFile.h"
#include "core/MyPubFuns.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MySelect2.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"

namespace lg {

// ---- Shared -----------------------------------------------------------------------------------

void FillGridFromDataset(plat::StringGrid* g, plat::Dataset* ds,
                         const std::function<QStringList(const plat::Dataset&)>& rowTexts) {
    // Hidden while it fills; a grid hidden before stays hidden, one shown before comes back.
    const bool hidden = g->isHidden();
    g->hide();
    g->SetRowCount(2);
    for (int c = 0; c < g->ColCount(); ++c) g->SetCells(c, 1, QString());
    int row = 1;
    if (ds && ds->Active()) {
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const QStringList texts = rowTexts(*ds);
            if (row >= g->RowCount()) g->SetRowCount(row + 1);
            for (int c = 0; c < texts.size() && c < g->ColCount(); ++c) g->SetCells(c, row, texts[c]);
            ++row;
        }
    }
    if (!hidden) g->show();
}

int GridTopRow(const plat::StringGrid* g) { return qMax(1, g->verticalScrollBar()->value()); }

void SetGridTopRow(plat::StringGrid* g, int top) { g->verticalScrollBar()->setValue(top <= 1 ? 0 : top); }

void RestoreGridPosition(plat::StringGrid* g, int col, int top, int row) {
    const int last = g->RowCount() - 1;
    g->setCurrentCell(1, col);
    SetGridTopRow(g, 1);
    if (top <= last) SetGridTopRow(g, top);
    if (row <= last && row >= 1) g->setCurrentCell(row, col);
}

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
    auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    btnOK = button("确认", "btnOK");
    btnCancel = button("取消", "btnCancel");
    btnAdd = button(addCaption, "btnAdd");
    btnHelp = button("操作说明", "btnHelp");
    lblHelp = new QLabel(helpText, this);
    lblHelp->setObjectName("lblHelp");
    lblHelp->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(lblInput);
    top->addWidget(edtInput);
    top->addWidget(lblHint, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnOK, btnCancel, btnAdd, btnHelp}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* all = new QVBoxLayout(this);
    all->setSizeConstraint(QLayout::SetFixedSize);
    all->addLayout(top);
    all->addWidget(sgList, 1);
    all->addLayout(buttons);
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
        if (key == Qt::Key_Escape) {
            btnCancelClick();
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
    if (enter || key == Qt::Key_Escape) {
        if (!press) enter ? btnOKClick() : btnCancelClick();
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

// ---- The account picker -----------------------------------------------------------------------

namespace {

const char* const kKmHelp =
    " ● 你可以在输入框中输入与[名称]栏对应的拼音码、五笔码、代码。\n"
    "    系统将自动过滤，以便快速选择。    \n"
    " ● 拼音码由[名称]中每个汉字的拼音的第一个字符组成，\n"
    "    如：北京的拼音码为 BJ。五笔码亦类似。\n"
    " ● 可以使用 ↑、↓、PgUp、PgDn键来移动。\n"
    " ● 回车即确认，Esc即取消。";

}  // namespace

QString SelKmFilterText(const QString& typed) {
    const QString a = Quoted(typed), b = Quoted(typed + "做"), c = Quoted("%" + typed + "%");
    const bool withLike = !typed.trimmed().isEmpty();
    QStringList clauses;
    for (const char* f : {"dm", "py", "wb", "mc"}) {
        QString clause = QString("( %1 >= %2 and %1 <= %3)").arg(f, a, b);
        if (withLike) clause += QString(" or ( %1 like %2)").arg(f, c);
        clauses << clause;
    }
    return "(" + clauses.join(" or ") + ")";
}

void FreeSelectKm2() {
    delete frmSelectKm2;
    frmSelectKm2 = nullptr;
}

void InstallPickers() {
    AddAfterItemHook([] {
        FreeSelectKm2();
        FreeSelect2();
    });
}

TfrmSelectKm2::TfrmSelectKm2(QWidget* parent) : PickerForm(parent, "增加、设置", kKmHelp, "First_select_kj") {
    setObjectName("frmSelectKm2");
    SetCaption("科目选择");

    const QStringList titles = {"行号", "代码", "拼音", "五笔", "名称", "属性"};
    const int widths[] = {30, 60, 60, 60, 360, 80};
    sgList->SetColCount(6);
    sgList->SetRowCount(2);
    for (int i = 0; i < 6; ++i) {
        sgList->SetCells(i, 0, titles[i]);
        sgList->item(0, i)->setTextAlignment(Qt::AlignCenter);
        sgList->SetColWidths(i, widths[i]);
    }
    ShowPickerHelp(this, lblHelp, false, false);
}

TfrmSelectKm2::~TfrmSelectKm2() {
    if (frmSelectKm2 == this) frmSelectKm2 = nullptr;
    // The list lives with the picker; the next one loads it again.
    CloseQuery(SelKmDataSet);
    SelKmReload = true;
}

void TfrmSelectKm2::FillList() {
    const bool tall = SelKmDrawMode > 4;
    sgList->setWordWrap(tall);
    sgList->SetDefaultRowHeight(tall ? 30 : 20);
    FillGridFromDataset(sgList, SelKmDataSet.get(), [](const plat::Dataset& d) {
        return QStringList{QString::number(d.RecNo()), d.AsString("dm"), d.AsString("py"), d.AsString("wb"),
                           d.AsString("mc"), d.AsString("sx1")};
    });
    sgList->setRowHeight(0, 20);
    AlignListCells();
}

void TfrmSelectKm2::ShowSteps() {
    if (SelKmReload) {
        if (!OpenQuery(SelKmDataSet, SelKmDbName, "SELECT * FROM kjkmEndALL_sx")) return;
        FillList();
        SelKmReload = false;
        edtInput->clear();
    }
    edtInput->setFocus();
    edtInput->selectAll();
    RestoreGridPosition(sgList, 1, SelKmTopRow, SelKmRow);
    SelKmKeyUpArmed = false;
    FirstUseHint(SelKmDemoMode);
}

void TfrmSelectKm2::FormShow() { ShowSteps(); }

void TfrmSelectKm2::edtInputKeyUp() {
    if (!SelKmKeyUpArmed) {
        SelKmKeyUpArmed = true;
        return;
    }
    if (!SelKmDataSet || !SelKmDataSet->Active()) return;
    SelKmDataSet->SetFilter(SelKmFilterText(edtInput->text()));
    FillList();
}

void TfrmSelectKm2::btnOKClick() {
    const int row = sgList->currentRow();
    const QString code = row >= 1 ? sgList->Cells(1, row) : QString();
    SelKmTopRow = GridTopRow(sgList);
    SelKmRow = qMax(1, row);
    if (SelKmDataSet && SelKmDataSet->Active()) {
        SelKmDataSet->First();
        while (!SelKmDataSet->Eof() && SelKmDataSet->AsString("dm") != code) SelKmDataSet->Next();
    }
    SelKmOK = true;
    SetModalResult(plat::mrOk);
}

void TfrmSelectKm2::btnCancelClick() {
    SelKmOK = false;
    SetModalResult(plat::mrCancel);
}

void TfrmSelectKm2::btnHelpClick() { TogglePickerHelp(this, lblHelp, SelKmHelpFlag); }

void TfrmSelectKm2::btnAddClick() {
    if (!PickerOpenJcKjFz(SelKmZtName)) return;
    SelKmKjkmChanged = true;
    SelKmReloadPz = true;
    SelKmReload = true;
    ShowSteps();
    edtInput->setFocus();
}

bool TfrmSelectKm2::PreviewKey(QKeyEvent* event) {
    if (PickerPreviewKey(event, 1, 1, [] { SelKmKeyUpArmed = false; })) return true;
    if (event->type() == QEvent::KeyRelease && focusWidget() == edtInput) edtInputKeyUp();
    return false;
}

}  // namespace lg
