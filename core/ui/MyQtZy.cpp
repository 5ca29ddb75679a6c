#include "core/ui/MyQtZy.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyPyWb.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"

namespace lg {

namespace {

enum ZyCol { kMc = 0, kPy = 1, kWb = 2, kId = 3 };

}  // namespace

bool FillZyCodes() {
    Query q;
    if (!OpenQuery(q, QStringLiteral("lgSys.mdb"), QStringLiteral("select id, mc, py, wb from zyGL order by mc")))
        return false;
    SqlSteps steps;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString mc = q->AsString("mc");
        const QString py = q->AsString("py").isEmpty() ? GetPyCode(mc, 1, 6) : q->AsString("py");
        const QString wb = q->AsString("wb").isEmpty() ? GetWbCode(mc, 1, 6) : q->AsString("wb");
        if (py != q->AsString("py") || wb != q->AsString("wb"))
            steps << SqlStep{QStringLiteral("UPDATE zyGL SET py=?, wb=? WHERE id=?"), {py, wb, q->AsLargeInt("id")}};
    }
    return steps.isEmpty() || ShowTxError(RunSteps(QStringLiteral("lgSys.mdb"), steps));
}

TfrmQtZy::TfrmQtZy(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmQtZy"));
    SetCaption(QStringLiteral("摘要维护"));
    grdZy = new plat::StringGrid(this);
    grdZy->setObjectName(QStringLiteral("grdZy"));
    grdZy->SetColCount(4);
    grdZy->SetFixedCols(0);
    grdZy->SetFixedRows(1);
    grdZy->SetDefaultRowHeight(30);
    grdZy->SetColWidths(kMc, 200);
    grdZy->SetColWidths(kPy, 55);
    grdZy->SetColWidths(kWb, 55);
    grdZy->SetColWidths(kId, 0);
    grdZy->SetEditable(true);
    btnAdd = plat::NamedButton(this, QStringLiteral("btnAdd"), QStringLiteral("增加"));
    btnDel = plat::NamedButton(this, QStringLiteral("btnDel"), QStringLiteral("删除"));
    btnCodes = plat::NamedButton(this, QStringLiteral("btnCodes"), QStringLiteral("更新拼音码/五笔码"));
    btnCodes->setToolTip(QStringLiteral("只有拼音码或五笔码为空的行才会被更新"));
    btnSave = plat::NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存"));
    btnCancel = plat::NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("放弃"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(plat::TitleLabel(this, QStringLiteral("lblTitle"), QStringLiteral("摘要维护")));
    v->addWidget(grdZy, 1);
    v->addLayout(plat::ButtonRow({btnAdd, btnDel, btnCodes, btnSave, btnCancel}));
    resize(420, 520);
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(btnCodes, &QPushButton::clicked, this, [this] { btnCodesClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(grdZy, &plat::StringGrid::CellEdited, this, [this](int col, int row) { RowEdited(col, row); });
    Reload();
}

void TfrmQtZy::Reload() {
    m_loading = true;
    grdZy->SetRowCount(1);
    grdZy->SetCells(kMc, 0, QStringLiteral("摘要短语"));
    grdZy->SetCells(kPy, 0, QStringLiteral("拼音码"));
    grdZy->SetCells(kWb, 0, QStringLiteral("五笔码"));
    Query q;
    if (OpenQuery(q, QStringLiteral("lgSys.mdb"), QStringLiteral("select * from zyGL order by mc"))) {
        grdZy->SetRowCount(q->RecordCount() + 1);
        int row = 1;
        for (q->First(); !q->Eof(); q->Next(), ++row) {
            grdZy->SetCells(kMc, row, q->AsString("mc"));
            grdZy->SetCells(kPy, row, q->AsString("py"));
            grdZy->SetCells(kWb, row, q->AsString("wb"));
            grdZy->SetCells(kId, row, q->AsString("id"));
        }
    }
    m_loading = false;
    SetEditing(false);
}

void TfrmQtZy::SetEditing(bool on) {
    if (!on) m_newRow = 0;
    for (QPushButton* b : {btnAdd, btnDel, btnCodes}) b->setEnabled(!on);
    for (QPushButton* b : {btnSave, btnCancel}) b->setEnabled(on);
}

// A change typed into a stored phrase is written at once, as the grid leaves the cell.
void TfrmQtZy::RowEdited(int col, int row) {
    if (m_loading || row == m_newRow || row < 1) return;
    const QString id = grdZy->Cells(kId, row);
    if (id.isEmpty()) return;
    static const char* const columns[] = {"mc", "py", "wb"};
    if (col < kMc || col > kWb) return;
    ShowTxError(
        RunSteps(QStringLiteral("lgSys.mdb"), {{QStringLiteral("UPDATE zyGL SET %1=? WHERE id=?").arg(columns[col]),
                                                {grdZy->Cells(col, row), id.toLongLong()}}}));
}

void TfrmQtZy::btnAddClick() {
    const int at = qMax(1, grdZy->Row());
    m_loading = true;
    grdZy->insertRow(at);
    m_loading = false;
    m_newRow = at;
    grdZy->SetCurrent(kMc, at);
    SetEditing(true);
}

void TfrmQtZy::btnDelClick() {
    const int row = grdZy->Row();
    if (row < 1) return;
    const QString id = grdZy->Cells(kId, row);
    if (!id.isEmpty() && !ShowTxError(RunSteps(QStringLiteral("lgSys.mdb"),
                                               {{QStringLiteral("DELETE FROM zyGL WHERE id=?"), {id.toLongLong()}}})))
        return;
    Reload();
}

void TfrmQtZy::btnSaveClick() {
    if (m_newRow > 0) {
        // The codes stay empty until "更新拼音码/五笔码" fills them.
        if (!ShowTxError(RunSteps(
                QStringLiteral("lgSys.mdb"),
                {{QStringLiteral("INSERT INTO zyGL(mc, py, wb) VALUES(?, '', '')"), {grdZy->Cells(kMc, m_newRow)}}})))
            return;
    }
    Reload();
}

void TfrmQtZy::btnCancelClick() { Reload(); }

void TfrmQtZy::btnCodesClick() {
    FillZyCodes();
    Reload();
}

}  // namespace lg
