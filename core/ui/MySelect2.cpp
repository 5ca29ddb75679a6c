#include "core/ui/MySelect2.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/MyPubFuns.h"
#include "core/MyStringGrid.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"

namespace lg {

namespace {

const char* const kFzHelp =
    " ● 你可以在输入框中输入与[名称]栏对应的拼音码、五笔码、\n"
    "    代码(如果有的话)。系统将自动过滤，以便快速选择。    \n"
    " ● 拼音码由[名称]中每个汉字的拼音的第一个字符组成，\n"
    "    如：北京的拼音码为 BJ。五笔码亦类似。\n"
    " ● 可以使用 ↑、↓、PgUp、PgDn键来移动。\n"
    " ● 回车即确认，Esc即取消。";

QString FieldText(const plat::Dataset& d, const QString& field) {
    return field.trimmed().isEmpty() ? QString() : d.AsString(field);
}

}  // namespace

void FreeSelect2() {
    delete frmSelect2;
    frmSelect2 = nullptr;
}

TfrmSelect2::TfrmSelect2(QWidget* parent) : PickerForm(parent, "增加", kFzHelp, "First_select_fz") {
    setObjectName("frmSelect2");
    connect(edtInput, &QLineEdit::textChanged, this, [this] { edtInputChange(); });
    SetUpGrid();
    ShowPickerHelp(this, lblHelp, false, false);
}

TfrmSelect2::~TfrmSelect2() {
    if (frmSelect2 == this) frmSelect2 = nullptr;
    CloseQuery(Sel2DataSet);
}

void TfrmSelect2::SetUpGrid() {
    const QStringList titles = {"行号", "代码", "拼音", "五笔", "名称", "属性", "类别"};
    sgList->SetColCount(7);
    if (sgList->RowCount() < 2) sgList->SetRowCount(2);
    for (int i = 0; i < 7; ++i) {
        sgList->SetCells(i, 0, titles[i]);
        sgList->item(0, i)->setTextAlignment(Qt::AlignCenter);
    }
    // A column whose field the caller left unnamed is hidden (and stays empty).
    const QString* fields[] = {nullptr,        &Sel2CodeField, &Sel2PyField, &Sel2WbField,
                               &Sel2NameField, &Sel2AttrField, &Sel2KeyField};
    const int widths[] = {30, 60, 60, 60, 280, 95, 95};
    for (int i = 0; i < 7; ++i) sgList->SetColWidths(i, fields[i] && fields[i]->trimmed().isEmpty() ? 0 : widths[i]);
    sgList->SetDefaultRowHeight(20);
}

void TfrmSelect2::FillList() {
    FillGridFromDataset(sgList, Sel2DataSet.get(), [](const plat::Dataset& d) {
        return QStringList{QString::number(d.RecNo()), FieldText(d, Sel2CodeField), FieldText(d, Sel2PyField),
                           FieldText(d, Sel2WbField),  FieldText(d, Sel2NameField), FieldText(d, Sel2AttrField),
                           FieldText(d, Sel2KeyField)};
    });
    AlignListCells();
}

void TfrmSelect2::ShowSteps() {
    btnAdd->setVisible(Sel2Sql.contains("fzkmGL", Qt::CaseInsensitive));
    if (!OpenQuery(Sel2DataSet, Sel2DbName, Sel2Sql, Sel2Param1, Sel2Param2)) return;
    sgList->Clear();
    SetUpGrid();
    FillList();
    const bool hasRows = Sel2DataSet->RecordCount() > 0;
    auto forget = [] {
        Sel2LastKey.clear();
        Sel2LastInput.clear();
        Sel2TopRow = 1;
        Sel2Row = 1;
    };
    if (Sel2DbName != Sel2LastDbName) forget();
    if (Sel2Context != Sel2LastContext) forget();
    if (Sel2Context == "pzsr_fz" && Sel2LastContext == "pzsr_fz" && hasRows && !Sel2KeyField.trimmed().isEmpty()) {
        Sel2DataSet->First();
        if (Sel2DataSet->AsString(Sel2KeyField) != Sel2LastKey) {
            Sel2LastInput.clear();
            Sel2TopRow = 1;
            Sel2Row = 1;
        }
    }
    {
        const QSignalBlocker block(edtInput);
        edtInput->clear();
    }
    edtInputChange();
    edtInput->setText(Sel2LastInput);
    edtInput->setFocus();
    edtInput->selectAll();
    RestoreGridPosition(sgList, 2, Sel2TopRow, Sel2Row);
    FirstUseHint(Sel2DemoMode);
}

void TfrmSelect2::FormShow() { ShowSteps(); }

void TfrmSelect2::edtInputChange() {
    if (!Sel2DataSet || !Sel2DataSet->Active()) return;
    Sel2DataSet->SetFilter(QString());
    const QString t = edtInput->text();
    if (!t.trimmed().isEmpty())
        Sel2DataSet->SetFilter(BuildSearchFilter(Sel2CodeField, Sel2PyField, Sel2WbField, Sel2NameField, t));
    Sel2DataSet->First();
    FillList();
}

void TfrmSelect2::btnOKClick() {
    Sel2OK = false;
    if (!Sel2DataSet || !Sel2DataSet->Active() || Sel2DbName.isEmpty() || Sel2DataSet->RecordCount() == 0) return;
    Sel2LastDbName = Sel2DbName;
    Sel2LastContext = Sel2Context;
    const bool byCode = !Sel2CodeField.trimmed().isEmpty();
    const QString field = byCode ? Sel2CodeField : Sel2NameField;
    const int row = sgList->currentRow();
    const QString text = row >= 1 ? sgList->Cells(byCode ? 1 : 4, row) : QString();
    if (!Sel2KeyField.trimmed().isEmpty()) {
        // The group value of the row the list was left on after filling: its last row.
        Sel2DataSet->Last();
        Sel2LastKey = Sel2DataSet->AsString(Sel2KeyField);
    }
    Sel2LastInput = edtInput->text();
    Sel2TopRow = GridTopRow(sgList);
    Sel2Row = qMax(1, row);
    Sel2DataSet->First();
    while (!Sel2DataSet->Eof() && Sel2DataSet->AsString(field) != text) Sel2DataSet->Next();
    Sel2OK = true;
    SetModalResult(plat::mrOk);
}

void TfrmSelect2::btnCancelClick() {
    Sel2OK = false;
    SetModalResult(plat::mrCancel);
}

void TfrmSelect2::btnHelpClick() { TogglePickerHelp(this, lblHelp, Sel2HelpFlag); }

void TfrmSelect2::btnAddClick() {
    if (!PickerOpenJcKjFz(Sel2ZtName)) return;
    Sel2FzAdded = true;
    ShowSteps();
    edtInput->setFocus();
}

bool TfrmSelect2::PreviewKey(QKeyEvent* event) {
    return PickerPreviewKey(event, 2, Sel2CodeField.trimmed().isEmpty() ? 2 : 1);
}

}  // namespace lg
