#include "core/ui/MyQtZy.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyPyWb.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"

using namespace Qt::Literals::StringLiterals;

namespace lg {

namespace {

enum ZyCol { kMc = 0, kPy = 1, kWb = 2, kId = 3 };

}  // namespace

bool FillZyCodes() {
    Query q;
    if (!OpenQuery(q, u"lgSys.mdb"_s, u"select id, mc, py, wb from zyGL order by mc"_s)) return false;
    SqlSteps steps;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString mc = q->AsString("mc");
        const QString py = q->AsString("py").isEmpty() ? GetPyCode(mc, 1, 6) : q->AsString("py");
        const QString wb = q->AsString("wb").isEmpty() ? GetWbCode(mc, 1, 6) : q->AsString("wb");
        if (py != q->AsString("py") || wb != q->AsString("wb"))
            steps << SqlStep{u"UPDATE zyGL SET py=?, wb=? WHERE id=?"_s, {py, wb, q->AsLargeInt("id")}};
    }
    return steps.isEmpty() || ShowTxError(RunSteps(u"lgSys.mdb"_s, steps));
}

TfrmQtZy::TfrmQtZy(QWidget* parent) : plat::Form(parent) {
    setObjectName(u"frmQtZy"_s);
    SetCaption(u"摘要维护"_s);
    grdZy = new plat::StringGrid(this);
    grdZy->setObjectName(u"grdZy"_s);
    grdZy->SetColCount(4);
    grdZy->SetFixedCols(0);
    grdZy->SetFixedRows(1);
    grdZy->SetDefaultRowHeight(30);
    grdZy->SetColWidths(kMc, 200);
    grdZy->SetColWidths(kPy, 55);
    grdZy->SetColWidths(kWb, 55);
    grdZy->SetColWidths(kId, 0);
    grdZy->SetEditable(true);
    btnAdd = plat::NamedButton(this, u"btnAdd"_s, u"增加"_s);
    btnDel = plat::NamedButton(this, u"btnDel"_s, u"删除"_s);
    btnCodes = plat::NamedButton(this, u"btnCodes"_s, u"更新拼音码/五笔码"_s);
    btnCodes->setToolTip(u"只有拼音码或五笔码为空的行才会被更新"_s);
    btnSave = plat::NamedButton(this, u"btnSave"_s, u"保存"_s);
    btnCancel = plat::NamedButton(this, u"btnCancel"_s, u"放弃"_s);
    auto* v = new QVBoxLayout(this);
    v->addWidget(plat::TitleLabel(this, u"lblTitle"_s, u"摘要维护"_s));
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
    grdZy->SetCells(kMc, 0, u"摘要短语"_s);
    grdZy->SetCells(kPy, 0, u"拼音码"_s);
    grdZy->SetCells(kWb, 0, u"五笔码"_s);
    Query q;
    if (OpenQuery(q, u"lgSys.mdb"_s, u"select * from zyGL order by mc"_s)) {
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
    ShowTxError(RunSteps(u"lgSys.mdb"_s, {{u"UPDATE zyGL SET %1=? WHERE id=?"_s.arg(columns[col]),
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
    if (!id.isEmpty() && !ShowTxError(RunSteps(u"lgSys.mdb"_s, {{u"DELETE FROM zyGL WHERE id=?"_s, {id.toLongLong()}}})))
        return;
    Reload();
}

void TfrmQtZy::btnSaveClick() {
    if (m_newRow > 0) {
        // The codes stay empty until "更新拼音码/五笔码" fills them.
        if (!ShowTxError(RunSteps(u"lgSys.mdb"_s, {{u"INSERT INTO zyGL(mc, py, wb) VALUES(?, '', '')"_s,
                                                    {grdZy->Cells(kMc, m_newRow)}}})))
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
