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

void FirstUseHint(plat::Form* form, QLabel* lblHelp, bool demo, bool keyExisted, const QString& key) {
    if (demo || keyExisted) return;
    ShowPickerHelp(form, lblHelp, true, true);
    IniWriteString(GetIniPath(), "First", key, "1");
}

PickerControls BuildPicker(plat::Form* form, const QString& addCaption, const QString& helpText) {
    PickerControls c;
    c.lblInput = new QLabel("请输入：", form);
    c.lblInput->setObjectName("lblInput");
    c.edtInput = new QLineEdit(form);
    c.edtInput->setObjectName("edtInput");
    c.lblHint = new QLabel("←在此输入拼音码、或五笔码、或代码、或名称之一部分；回车确认，ESC 取消", form);
    c.lblHint->setObjectName("lblHint");
    c.sgList = new plat::StringGrid(form);
    c.sgList->setObjectName("sgList");
    c.sgList->SetEditable(false);
    c.sgList->setSelectionBehavior(QAbstractItemView::SelectRows);
    c.sgList->setMinimumHeight(360);
    c.sgList->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    auto button = [form](const QString& text, const char* name) {
        auto* b = new QPushButton(text, form);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    c.btnOK = button("确认", "btnOK");
    c.btnCancel = button("取消", "btnCancel");
    c.btnAdd = button(addCaption, "btnAdd");
    c.btnHelp = button("操作说明", "btnHelp");
    c.lblHelp = new QLabel(helpText, form);
    c.lblHelp->setObjectName("lblHelp");
    c.lblHelp->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(c.lblInput);
    top->addWidget(c.edtInput);
    top->addWidget(c.lblHint, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {c.btnOK, c.btnCancel, c.btnAdd, c.btnHelp}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* all = new QVBoxLayout(form);
    all->setSizeConstraint(QLayout::SetFixedSize);
    all->addLayout(top);
    all->addWidget(c.sgList, 1);
    all->addLayout(buttons);
    all->addWidget(c.lblHelp);

    // Search letters need the keyboard layout, not a Chinese input method.
    QObject::connect(qApp, &QApplication::focusChanged, form, [edt = c.edtInput](QWidget*, QWidget* now) {
        if (now == edt) ActivateFirstLayout();
    });
    // The header row is never the current row.
    QObject::connect(c.sgList, &QTableWidget::currentCellChanged, form, [g = c.sgList](int row, int col, int, int) {
        if (row == 0 && g->RowCount() > 1) g->setCurrentCell(1, col);
    });
    return c;
}

bool PickerPreviewKey(QKeyEvent* event, const PickerControls& c, const PickerKeys& keys) {
    QWidget* f = c.edtInput->window()->focusWidget();
    const int key = event->key();
    const bool press = event->type() == QEvent::KeyPress;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (f == c.edtInput) {
        if (!press) return false;
        if (enter) {
            keys.confirm();
            return true;
        }
        if (key == Qt::Key_Escape) {
            keys.cancel();
            return true;
        }
        if (key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down) {
            c.sgList->setFocus();
            const int row = c.sgList->currentRow() < 1 ? 1 : c.sgList->currentRow();
            c.sgList->setCurrentCell(row, keys.gridCol);
            return true;
        }
        return false;
    }
    if (f != c.sgList) return false;
    if (enter || key == Qt::Key_Escape) {
        if (!press) (enter ? keys.confirm : keys.cancel)();
        return true;
    }
    const bool upOut = (key == Qt::Key_Up || key == Qt::Key_PageUp) && c.sgList->currentRow() <= 1;
    const bool leftOut = key == Qt::Key_Left && c.sgList->currentColumn() <= keys.firstTextCol;
    if (upOut || leftOut) {
        if (press) {
            if (keys.backToInput) keys.backToInput();
            c.edtInput->setFocus();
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

QString Quoted(const QString& s) { return "'" + QString(s).replace("'", "''") + "'"; }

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

TfrmSelectKm2::TfrmSelectKm2(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmSelectKm2");
    SetCaption("科目选择");
    KeyPreview = true;
    const PickerControls c = BuildPicker(this, "增加、设置", kKmHelp);
    lblInput = c.lblInput;
    edtInput = c.edtInput;
    lblHint = c.lblHint;
    sgList = c.sgList;
    btnOK = c.btnOK;
    btnCancel = c.btnCancel;
    btnAdd = c.btnAdd;
    btnHelp = c.btnHelp;
    lblHelp = c.lblHelp;
    connect(btnOK, &QPushButton::clicked, this, &TfrmSelectKm2::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSelectKm2::btnCancelClick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmSelectKm2::btnAddClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmSelectKm2::btnHelpClick);

    const QStringList titles = {"行号", "代码", "拼音", "五笔", "名称", "属性"};
    const int widths[] = {30, 60, 60, 60, 360, 80};
    sgList->SetColCount(6);
    sgList->SetRowCount(2);
    for (int i = 0; i < 6; ++i) {
        sgList->SetCells(i, 0, titles[i]);
        sgList->item(0, i)->setTextAlignment(Qt::AlignCenter);
        sgList->SetColWidths(i, widths[i]);
    }
    m_hintKeyExisted = IniValueExists(GetIniPath(), "First", "First_select_kj");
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
    for (int r = 1; r < sgList->RowCount(); ++r)
        for (int c = 0; c < sgList->ColCount(); ++c)
            if (auto* it = sgList->item(r, c))
                it->setTextAlignment(c == 0 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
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
    FirstUseHint(this, lblHelp, SelKmDemoMode, m_hintKeyExisted, "First_select_kj");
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
    const PickerControls c{lblInput, edtInput, lblHint, sgList, btnOK, btnCancel, btnAdd, btnHelp, lblHelp};
    const PickerKeys keys{1, 1, [this] { btnOKClick(); }, [this] { btnCancelClick(); },
                          [] { SelKmKeyUpArmed = false; }};
    if (PickerPreviewKey(event, c, keys)) return true;
    if (event->type() == QEvent::KeyRelease && focusWidget() == edtInput) edtInputKeyUp();
    return false;
}

}  // namespace lg
