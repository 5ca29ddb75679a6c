#include "core/ui/MySelectKm2.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "core/MyPubFuns.h"
#include "core/MyStringGrid.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MySelect2.h"
#include "platform/db/Dataset.h"
#include "platform/forms/StringGrid.h"

namespace lg {

// ---- The account picker -----------------------------------------------------------------------

namespace {

const char* const kKmHelp =
    " ● 你可以在输入框中输入与[名称]栏对应的拼音码、五笔码、代码。\n"
    "    系统将自动过滤，以便快速选择。    \n"
    " ● 拼音码由[名称]中每个汉字的拼音的第一个字符组成，\n"
    "    如：北京的拼音码为 BJ。五笔码亦类似。\n"
    " ● 可以使用 ↑、↓、PgUp、PgDn键来移动。\n"
    " ● 回车即确认，Esc即取消。";

// 行号, 代码, 拼音, 五笔, 名称, 属性: the least width of each column.
const QList<int> kKmWidths = {30, 60, 60, 60, 360, 80};

}  // namespace

QString SelKmFilterText(const QString& typed) {
    const QString a = Quoted(typed), b = Quoted(typed + "做"), c = Quoted("%" + typed + "%");
    const bool withLike = !typed.trimmed().isEmpty();
    QStringList clauses;
    for (const char* f : {"dm", "py", "wb", "mc"}) {
        QString clause = QStringLiteral("( %1 >= %2 and %1 <= %3)").arg(f, a, b);
        if (withLike) clause += QStringLiteral(" or ( %1 like %2)").arg(f, c);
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
    sgList->SetColCount(6);
    sgList->SetRowCount(2);
    for (int i = 0; i < 6; ++i) {
        sgList->SetCells(i, 0, titles[i]);
        sgList->item(0, i)->setTextAlignment(Qt::AlignCenter);
        sgList->SetColWidths(i, kKmWidths[i]);
    }
    FitListColumns(kKmWidths);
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
        return QStringList{QString::number(d.RecNo()), d.AsString("dm"), d.AsString("py"),
                           d.AsString("wb"),           d.AsString("mc"), d.AsString("sx1")};
    });
    sgList->setRowHeight(0, 20);
    AlignListCells();
}

void TfrmSelectKm2::ShowSteps() {
    if (SelKmReload) {
        if (!OpenQuery(SelKmDataSet, SelKmDbName, "SELECT * FROM kjkmEndALL_sx")) return;
        FillList();
        // Fitted to the whole list, so that filtering never narrows the window.
        FitListColumns(kKmWidths);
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
