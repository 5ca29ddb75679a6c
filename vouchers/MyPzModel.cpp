#include "vouchers/MyPzModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyNumbers.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "platform/text/Gbk.h"
#include "vouchers/MyJcAutoPz_set.h"
#include "vouchers/MyPzSr.h"

namespace lg {

// ---- Plain functions ------------------------------------------------------------------------

QList<PzModelLine> ReadPzModelLines(plat::Dataset* rows) {
    QList<PzModelLine> out;
    if (!rows || !rows->Active()) return out;
    const int keep = rows->RecNo();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        PzModelLine l;
        l.zy = rows->AsString("zy");
        l.kjdm = rows->AsString("kjdm").trimmed();
        l.fzdm1 = rows->AsLargeInt("fzdm1");
        l.qtxx1 = rows->AsString("qtxx1");
        l.jfsl = rows->AsFloat("jfsl");
        l.jfdj = rows->AsFloat("jfdj");
        l.jfje = rows->AsFloat("jfje");
        l.dfsl = rows->AsFloat("dfsl");
        l.dfdj = rows->AsFloat("dfdj");
        l.dfje = rows->AsFloat("dfje");
        out << l;
    }
    if (keep > 0) rows->SetRecNo(keep);
    return out;
}

Check CheckTemplateName(const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty()) return Check::Refuse(QStringLiteral("模板名称不能为空！"));
    if (plat::GbkLength(n) > kPzModelNameBytes)
        return Check::Refuse(
            QStringLiteral("模板名称太长！最多只能是%1个字节（一个汉字占2个字节）。").arg(kPzModelNameBytes));
    return Check::Ok();
}

int SmallestFreeTemplateNo(const QList<int>& used) {
    for (int n = 1; n <= kPzModelMax; ++n)
        if (!used.contains(n)) return n;
    return 0;
}

QString TemplateListEntry(const QString& name, int bh) { return name + QString::number(bh).rightJustified(100, ' '); }

int TemplateNoOfEntry(const QString& entry) { return entry.right(5).trimmed().toInt(); }

SqlSteps SaveTemplateSteps(int bh, const QString& name, const QList<PzModelLine>& lines) {
    SqlSteps steps{{"INSERT INTO pzModelMcGL (bh, mc) VALUES (?, ?)", {bh, name.trimmed()}}};
    for (const PzModelLine& l : lines)
        steps << SqlStep{
            "INSERT INTO pzModelDyGL (bh, zy, kjdm, fzdm1, qtxx1, jfsl, jfdj, jfje, dfsl, dfdj, dfje) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {bh, l.zy, l.kjdm, l.fzdm1, l.qtxx1, l.jfsl, l.jfdj, l.jfje, l.dfsl, l.dfdj, l.dfje}};
    return steps;
}

SqlSteps DeleteTemplateSteps(int bh) {
    return {{"DELETE FROM pzModelDyGL WHERE bh = ?", {bh}}, {"DELETE FROM pzModelMcGL WHERE bh = ?", {bh}}};
}

namespace {

QString Num(double v) { return QString::number(v, 'g', 15); }

}  // namespace

PzLine TemplatePreviewLine(const PzModelLine& line, int k, plat::Dataset* accounts, plat::Dataset* aux) {
    PzLine p;
    p[kPzXh] = QString::number(k);
    p[kPzZy] = line.zy;
    if (accounts && accounts->Active()) {
        for (accounts->First(); !accounts->Eof(); accounts->Next()) {
            if (accounts->AsString("dm").trimmed() != line.kjdm) continue;
            p[kPzKjmc] = accounts->AsString("mc");
            p[kPzKjsx] = p[kPzKjsxOld] = accounts->AsString("sx");
            p[kPzLb] = accounts->AsString("lb");
            p[kPzFx] = accounts->AsString("fx");
            break;
        }
    }
    if (aux && aux->Active()) {
        for (aux->First(); !aux->Eof(); aux->Next()) {
            if (aux->AsLargeInt("id") != line.fzdm1) continue;
            p[kPzFzmc] = aux->AsString("mc");
            p[kPzFzsx] = p[kPzFzsxOld] = aux->AsString("sx");
            break;
        }
    }
    p[kPzJfje] = Num(line.jfje);
    p[kPzDfje] = Num(line.dfje);
    p[kPzKjdm] = line.kjdm;
    p[kPzFzdm1] = QString::number(line.fzdm1);
    p[kPzQtxx1] = line.qtxx1;
    p[kPzJfsl] = Num(line.jfsl);
    p[kPzJfdj] = Num(line.jfdj);
    p[kPzDfsl] = Num(line.dfsl);
    p[kPzDfdj] = Num(line.dfdj);
    p[kPzMark] = QStringLiteral("*");
    return p;
}

PzLines LinesWithTemplate(const PzLines& voucher, const PzLines& preview) {
    PzLines out = voucher.size() == 1 ? PzLines{} : voucher;
    out << preview;
    for (int i = 0; i < out.size(); ++i) out[i][kPzXh] = QString::number(i + 1);
    return out;
}

// ---- The dialog -----------------------------------------------------------------------------

namespace {

const QStringList kTitles{"行号", "摘要", "会计科目", "辅助科目", "借方金额", "贷方金额"};
const int kWidths[] = {28, 167, 170, 120, 90, 90};

}  // namespace

TfrmPzModel::TfrmPzModel(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmPzModel");
    SetCaption(QStringLiteral("凭证模板"));
    resize(760, 520);
    Panel0 = new QWidget(this);
    Panel0->setObjectName("Panel0");
    edtMC = plat::ByteEdit(Panel0, "edtMC", kPzModelNameBytes);
    btnAdd = plat::NamedButton(Panel0, "btnAdd", QStringLiteral("保存"));
    btnCancel0 = plat::NamedButton(Panel0, "btnCancel0", QStringLiteral("放弃"));
    auto* l0 = new QHBoxLayout(Panel0);
    l0->addWidget(new QLabel(QStringLiteral("新模板的名称："), Panel0));
    l0->addWidget(edtMC, 1);
    l0->addWidget(btnAdd);
    l0->addWidget(btnCancel0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    lstMC = new QListWidget(Panel1);
    lstMC->setObjectName("lstMC");
    StringGrid1 = new plat::StringGrid(Panel1);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->SetEditable(false);
    StringGrid1->setWordWrap(false);
    btnGet = plat::NamedButton(Panel1, "btnGet", QStringLiteral("调出"));
    btnDel = plat::NamedButton(Panel1, "btnDel", QStringLiteral("删除"));
    btnCancel1 = plat::NamedButton(Panel1, "btnCancel1", QStringLiteral("放弃"));
    auto* l1 = new QVBoxLayout(Panel1);
    l1->addWidget(new QLabel(QStringLiteral("目前已有模板："), Panel1));
    auto* body = new QHBoxLayout;
    body->addWidget(lstMC, 1);
    body->addWidget(StringGrid1, 3);
    l1->addLayout(body, 1);
    l1->addLayout(plat::ButtonRow({btnGet, btnDel, btnCancel1}));

    auto* all = new QVBoxLayout(this);
    all->addWidget(Panel0);
    all->addWidget(Panel1, 1);

    connect(lstMC, &QListWidget::currentRowChanged, this, [this] { lstMCClick(); });
    connect(btnAdd, &QPushButton::clicked, this, &TfrmPzModel::btnAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmPzModel::btnDelClick);
    connect(btnGet, &QPushButton::clicked, this, &TfrmPzModel::btnGetClick);
    connect(btnCancel0, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    connect(btnCancel1, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    InstallRowDrag(StringGrid1, [this](int from, int to) { StringGrid1RowMoved(from, to); });
}

void TfrmPzModel::FormShow() {
    OpenQuery(m_list, PzModelDbName, "select * from pzModelMcGL order by mc");
    InitPreviewGrid();
    FillTemplateList();
    const bool saving = PzModelMode == 0;
    Panel0->setVisible(saving);
    btnGet->setVisible(!saving);
    btnCancel1->setVisible(!saving);
}

void TfrmPzModel::FormClose() {
    CloseQuery(m_list);
    CloseQuery(m_lines);
}

void TfrmPzModel::InitPreviewGrid() {
    StringGrid1->SetColCount(kPzCols);
    StringGrid1->SetRowCount(2);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetDefaultRowHeight(30);
    for (int c = 0; c < kPzCols; ++c) {
        StringGrid1->SetCells(c, 0, c < kTitles.size() ? kTitles[c] : QString());
        StringGrid1->SetCells(c, 1, c == 0 ? QStringLiteral("1") : QString());
        StringGrid1->SetColWidths(c, c < kTitles.size() ? kWidths[c] : 0);
    }
}

void TfrmPzModel::FillTemplateList() {
    lstMC->clear();
    if (!m_list || !m_list->Active()) return;
    for (m_list->First(); !m_list->Eof(); m_list->Next())
        lstMC->addItem(TemplateListEntry(m_list->AsString("mc"), m_list->AsInteger("bh")));
}

void TfrmPzModel::lstMCClick() { ShowTemplateLines(); }

void TfrmPzModel::ShowTemplateLines() {
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        for (int c = 1; c < kPzCols; ++c) StringGrid1->SetCells(c, r, QString());
    StringGrid1->SetRowCount(2);
    if (!lstMC->currentItem()) return;
    const int bh = TemplateNoOfEntry(lstMC->currentItem()->text());
    if (!OpenQueryArgs(m_lines, PzModelDbName, "select * from pzModelDyGL where bh = ? order by id", {bh})) return;
    const QList<PzModelLine> lines = ReadPzModelLines(m_lines.get());
    for (int k = 1; k <= lines.size(); ++k) {
        const PzLine p = TemplatePreviewLine(lines[k - 1], k, PzSrKjkmList.get(), PzSrFzkmList.get());
        for (int c = 0; c < kPzCols; ++c) StringGrid1->SetCells(c, k, p[c]);
        for (int c = 4; c <= 5; ++c) {
            auto* it = StringGrid1->item(k, c);
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (!p[c].isEmpty()) it->setText(Format12_2n(CellNumber(p[c])));
        }
    }
}

PzLines TfrmPzModel::PreviewLines() const {
    PzLines out;
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (StringGrid1->Cells(kPzKjdm, r).isEmpty() && StringGrid1->Cells(kPzZy, r).isEmpty()) continue;
        PzLine l;
        for (int c = 0; c < kPzCols; ++c) l[c] = StringGrid1->Cells(c, r);
        // The amounts are shown formatted; the lines carry them as numbers.
        l[kPzJfje] = QString::number(CellNumber(QString(l[kPzJfje]).remove(u',')), 'g', 15);
        l[kPzDfje] = QString::number(CellNumber(QString(l[kPzDfje]).remove(u',')), 'g', 15);
        out << l;
    }
    return out;
}

void TfrmPzModel::StringGrid1RowMoved(int from, int to) {
    MoveGridRow(StringGrid1, from, to, 1);
    for (int r = 1; r < StringGrid1->RowCount(); ++r) StringGrid1->SetCells(0, r, QString::number(r));
}

void TfrmPzModel::btnAddClick() {
    const QList<PzModelLine> lines = ReadPzModelLines(PzSrPzRows.get());
    if (lines.isEmpty()) return;
    const Check name = CheckTemplateName(edtMC->text());
    if (!name) {
        plat::ShowMessage(name.message);
        edtMC->setFocus();
        return;
    }
    QList<int> used;
    if (m_list && m_list->Active())
        for (m_list->First(); !m_list->Eof(); m_list->Next()) used << m_list->AsInteger("bh");
    const int bh = used.size() >= kPzModelMax ? 0 : SmallestFreeTemplateNo(used);
    if (bh == 0) {
        plat::ShowMessage(QStringLiteral("现有模板已经达到 255 个了！无法再增加了！"));
        return;
    }
    if (!ReportTx(RunSteps(PzModelDbName, SaveTemplateSteps(bh, edtMC->text(), lines)), QStringLiteral("增加"))) return;
    plat::ShowMessage(QStringLiteral("增加成功！"));
    SetModalResult(plat::mrOk);
}

void TfrmPzModel::btnDelClick() {
    if (!lstMC->currentItem()) {
        plat::ShowMessage(QStringLiteral("请在列表中选择一个模板"));
        return;
    }
    if (!plat::Ask(QStringLiteral("确实要删除所选模板吗？"))) return;
    const int bh = TemplateNoOfEntry(lstMC->currentItem()->text());
    ReportTx(RunSteps(PzModelDbName, DeleteTemplateSteps(bh)), QStringLiteral("删除"));
    OpenQuery(m_list, PzModelDbName, "select * from pzModelMcGL order by mc");
    FillTemplateList();
    InitPreviewGrid();
}

void TfrmPzModel::btnGetClick() {
    if (!lstMC->currentItem()) {
        plat::ShowMessage(QStringLiteral("请在列表中选择一个模板"));
        return;
    }
    if (frmPzSr) {
        const PzLines lines = LinesWithTemplate(frmPzSr->GridLines(), PreviewLines());
        frmPzSr->StringGrid1->SetRowCount(static_cast<int>(lines.size()) + 1);
        for (int r = 1; r <= lines.size(); ++r) {
            frmPzSr->SetRowLine(r, lines[r - 1]);
            frmPzSr->StringGrid1->SetCells(0, r, lines[r - 1][kPzXh]);
        }
        PzSrModified = true;
    }
    plat::ShowMessage(QStringLiteral("调出成功！"));
    SetModalResult(plat::mrOk);
}

void ShowPzModel(const QString& name) {
    if (!frmPzModel) frmPzModel = new TfrmPzModel();
    if (PzModelMode == 0) frmPzModel->edtMC->setText(name);
    frmPzModel->ShowModal();
}

void FreePzModel() {
    delete frmPzModel;
    frmPzModel = nullptr;
}

}  // namespace lg
