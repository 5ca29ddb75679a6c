#include "vouchers/MyPzSr2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/ui/MyCalc.h"
#include "core/ui/MySelect2.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"

namespace lg {

namespace {

double FieldNumber(const QString& text) {
    double v = 0;
    return TryStrToFloat(text, v) ? v : 0;
}

}  // namespace

void RecalcAmountFields(int type, Pz2Fields& f, bool adjust, bool quantityMode) {
    for (QString* t : {&f.je, &f.sl, &f.dj})
        if (t->trimmed().isEmpty()) *t = QStringLiteral("0");
    double je = RoundTo(FieldNumber(f.je), kAmountPlaces);
    double sl = RoundTo(FieldNumber(f.sl), kQuantityPlaces);
    const double dj0 = RoundTo(FieldNumber(f.dj), kQuantityPlaces);
    double dj = dj0;
    if (adjust) return;
    if (sl != 0 && dj != 0 && je == 0) je = RoundTo(sl * dj, kAmountPlaces);
    const int slPlaces = quantityMode ? kQuantityPlaces : kAmountPlaces;
    if ((type == 1 || type == 2) && sl != 0) dj = RoundTo(je / sl, kQuantityPlaces);
    if (type == 3 && dj != 0) {
        if (sl == 0) {
            sl = RoundTo(je / dj, slPlaces);
        } else {
            const double r = RoundTo(je / sl, kQuantityPlaces);
            if (std::abs(RoundTo(r - dj0, kQuantityPlaces)) > 0.01 + 1e-9) sl = RoundTo(je / dj, slPlaces);
        }
    }
    f.je = FloatToStr(je);
    f.sl = FloatToStr(sl);
    f.dj = FloatToStr(dj);
}

Pz2Figures LoadPriceFigures(bool withBalance) {
    Pz2Figures g;
    int py = 0, pm = 0;
    const int y = Pz2Year.toInt(), m = Pz2Month.toInt();
    PrevYM(Pz2BeginYear, Pz2BeginMonth, y, m, py, pm, true);
    Query q;
    if (OpenQueryArgs(q, Pz2DbName, QStringLiteral("SELECT fzdm1,SL,JE,slYE,jeYE FROM jdy_ym_kmfz5 where fzdm1 = ?"),
                      {Pz2Fzdm1.toLongLong()}, Pz2Kjdm, Pz2Kjdm, QString::number(py), QString::number(pm)) &&
        !q->IsEmpty()) {
        const bool start = y == Pz2BeginYear && m == Pz2BeginMonth;
        g.startSL = q->AsFloat(start ? "SL" : "slYE");
        g.startJE = q->AsFloat(start ? "JE" : "jeYE");
    }
    if (g.startSL != 0) g.startDJ = g.startJE / g.startSL;
    g.startSL = RoundTo(g.startSL, kQuantityPlaces);
    g.startDJ = RoundTo(g.startDJ, kQuantityPlaces);
    g.startJE = RoundTo(g.startJE, kAmountPlaces);
    if (!withBalance) return g;
    Query s;
    double jfSL = 0, jfJE = 0, dfSL = 0, dfJE = 0;
    if (OpenQueryArgs(
            s, Pz2DbName,
            QStringLiteral("select sum(jfSL) as jfSL1, sum(jfJE) as jfJE1, sum(dfSL) as dfSL1, sum(dfJE) as dfJE1 "
                           "from pzGL where kjdm = ? and fzdm1 = ? and year = ? and month = ? and pzh < ?"),
            {Pz2Kjdm, Pz2Fzdm1.toLongLong(), y, m, Pz2Pzh.toInt()}) &&
        !s->IsEmpty()) {
        jfSL = s->AsFloat("jfSL1");
        jfJE = s->AsFloat("jfJE1");
        dfSL = s->AsFloat("dfSL1");
        dfJE = s->AsFloat("dfJE1");
    }
    const double sign = Pz2Kjfx == 0 ? 1 : -1;
    g.beforeSL = g.startSL + sign * (jfSL - dfSL);
    g.beforeJE = g.startJE + sign * (jfJE - dfJE);
    if (g.beforeSL != 0) g.averageDJ = RoundTo(g.beforeJE / g.beforeSL, kQuantityPlaces);
    g.beforeSL = RoundTo(g.beforeSL, kQuantityPlaces);
    g.beforeJE = RoundTo(g.beforeJE, kAmountPlaces);
    return g;
}

void PrepareSelect2(QWidget* owner, const QString& context, const QString& db, const QString& sql,
                    const QString& keyField) {
    FreeSelect2();
    frmSelect2 = new TfrmSelect2(owner);
    Sel2Context = context;
    Sel2DbName = db;
    Sel2Sql = sql;
    Sel2CodeField.clear();
    Sel2PyField = QStringLiteral("py");
    Sel2WbField = QStringLiteral("wb");
    Sel2NameField = QStringLiteral("mc");
    Sel2AttrField.clear();
    Sel2KeyField = keyField;
    Sel2OK = false;
}

int ResolveCounterparty(const QString& db, const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty()) return 0;
    Query q;
    if (!OpenQueryArgs(q, db, QStringLiteral("select id from fzkmGL where bh = 7 and trim(mc) = ? order by id"), {n}) ||
        q->IsEmpty())
        return -1;
    return q->AsInteger("id");
}

TfrmPzSr2::TfrmPzSr2(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmPzSr2");
    SetCaption(QStringLiteral("输入凭证的辅助信息"));
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    edtSL = new QLineEdit(Panel1);
    edtSL->setObjectName("edtSL");
    edtDJ = new QLineEdit(Panel1);
    edtDJ->setObjectName("edtDJ");
    edtJE = new QLineEdit(Panel1);
    edtJE->setObjectName("edtJE");
    lblSL = new QLabel(Panel1);
    lblDJ = new QLabel(Panel1);
    lblJE = new QLabel(Panel1);
    lblBYSLYE = new QLabel(Panel1);
    lblBYSLYE->setObjectName("lblBYSLYE");
    lblBYSLYE->setAlignment(Qt::AlignRight);
    lblDJSM = new QLabel(Panel1);
    chkQmth = new QCheckBox(Panel1);
    chkQmth->setObjectName("chkQmth");
    auto* g1 = new QGridLayout(Panel1);
    g1->addWidget(new QLabel(QStringLiteral("辅助信息："), Panel1), 0, 0);
    g1->addWidget(lblBYSLYE, 0, 1, 1, 2);
    g1->addWidget(lblSL, 1, 0);
    g1->addWidget(edtSL, 1, 1);
    g1->addWidget(lblDJ, 2, 0);
    g1->addWidget(edtDJ, 2, 1);
    g1->addWidget(lblJE, 3, 0);
    g1->addWidget(edtJE, 3, 1);
    g1->addWidget(lblDJSM, 1, 2, 3, 1);
    g1->addWidget(chkQmth, 4, 0, 1, 3);

    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    edtFzmc2 = new QLineEdit(Panel2);
    edtFzmc2->setObjectName("edtFzmc2");
    cmbQtxx1 = new QComboBox(Panel2);
    cmbQtxx1->setObjectName("cmbQtxx1");
    cmbQtxx1->setEditable(true);
    edtQtxx2 = new QLineEdit(Panel2);
    edtQtxx2->setObjectName("edtQtxx2");
    edtQtxx2->setMaxLength(8);
    auto* g2 = new QGridLayout(Panel2);
    g2->addWidget(new QLabel(QStringLiteral("日记账信息："), Panel2), 0, 0);
    auto* note = new QLabel(QStringLiteral("注：若不需以下信息，可在会计科目设置里将属性从[日记账]改为[户头]"), Panel2);
    note->setStyleSheet(QStringLiteral("color: grey;"));
    g2->addWidget(note, 0, 1, 1, 2);
    plat::LabeledRow(g2, 1, QStringLiteral("对方单位："), edtFzmc2);
    g2->addWidget(new QLabel(QStringLiteral("( F5选择 )"), Panel2), 1, 2);
    plat::LabeledRow(g2, 2, QStringLiteral("票据类型："), cmbQtxx1);
    g2->addWidget(new QLabel(QStringLiteral("( 直接输入或上下箭头选择 )"), Panel2), 2, 2);
    plat::LabeledRow(g2, 3, QStringLiteral("票据号码："), edtQtxx2);

    btnSave = plat::NamedButton(this, "btnSave", QStringLiteral("保  存"));
    btnCancel = plat::NamedButton(this, "btnCancel", QStringLiteral("放  弃"));
    auto* all = new QVBoxLayout(this);
    all->addWidget(Panel1);
    all->addWidget(Panel2);
    all->addLayout(plat::ButtonRow({btnSave, btnCancel}));
    all->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnSave, &QPushButton::clicked, this, &TfrmPzSr2::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmPzSr2::btnCancelClick);
    connect(edtJE, &QLineEdit::editingFinished, this, &TfrmPzSr2::edtJEExit);
    connect(edtSL, &QLineEdit::editingFinished, this, &TfrmPzSr2::edtSLExit);
    connect(edtDJ, &QLineEdit::editingFinished, this, &TfrmPzSr2::edtDJExit);
    KeyPreview = true;

    // FormCreate
    lblDJSM->setText(QStringLiteral(
        "在数量栏按等号调出计算器\n光标处于单价栏时：\nF5 自动提取上  月末单价\nF6 自动提取移动平均单价\nF7 "
        "提取本次操作最后单价"));
    Query bills;
    if (OpenQuery(bills, QStringLiteral("lgSys.mdb"), QStringLiteral("select mc from billGL")))
        for (bills->First(); !bills->Eof(); bills->Next()) cmbQtxx1->addItem(bills->AsString("mc"));
}

bool TfrmPzSr2::QuantityMode() const { return Pz2Kjsx == QStringLiteral("4") || Pz2Kjsx == QStringLiteral("14"); }
bool TfrmPzSr2::ForeignMode() const { return Pz2Fzsx == QStringLiteral("1"); }

void TfrmPzSr2::FormShow() {
    lblBYSLYE->clear();
    lblBYSLYE->setStyleSheet(QStringLiteral("color: black;"));
    const bool qty = QuantityMode(), foreign = ForeignMode();
    chkQmth->setVisible(qty || foreign);
    chkQmth->setChecked((qty || foreign) && Pz2Bz);
    chkQmth->setText(qty ? QStringLiteral("这是调账处理，允许数量或单价为0")
                         : QStringLiteral("这是调汇处理，允许外币或汇率为0"));
    edtJE->setText(FloatToStr(Pz2JE));
    edtSL->setText(FloatToStr(Pz2SL));
    edtDJ->setText(FloatToStr(Pz2DJ));
    edtFzmc2->setText(Pz2Fzmc2);
    cmbQtxx1->setCurrentText(Pz2Qtxx1);
    edtQtxx2->setText(Pz2Qtxx2);
    const QString side = Pz2Side == 0 ? QStringLiteral("借方") : QStringLiteral("贷方");
    lblJE->setText(side + QStringLiteral("金额"));
    if (foreign) {
        lblSL->setText(side + QStringLiteral("外币"));
        lblDJ->setText(side + QStringLiteral("汇率"));
    }
    if (qty) {
        lblSL->setText(side + QStringLiteral("数量"));
        lblDJ->setText(side + QStringLiteral("单价"));
    }
    const bool journal = Pz2Kjsx == QStringLiteral("2");
    Panel1->setVisible(qty || foreign);
    Panel2->setVisible(journal);
    (Panel1->isVisibleTo(this) ? edtSL : edtFzmc2)->setFocus();
}

void TfrmPzSr2::Recalc(int type) {
    Pz2Fields f{edtJE->text(), edtSL->text(), edtDJ->text()};
    RecalcAmountFields(type, f, chkQmth->isChecked(), QuantityMode());
    edtJE->setText(f.je);
    edtSL->setText(f.sl);
    edtDJ->setText(f.dj);
}

void TfrmPzSr2::edtJEExit() { Recalc(1); }
void TfrmPzSr2::edtDJExit() { Recalc(3); }

void TfrmPzSr2::edtSLExit() {
    Recalc(2);
    lblBYSLYE->clear();
    if (Pz2Kjsx == QStringLiteral("2") && Pz2Fzsx == QStringLiteral("0")) return;
    const Pz2Figures g = LoadPriceFigures(true);
    double sl = 0;
    if (TryStrToFloat(edtSL->text(), sl)) Pz2SL = RoundTo(sl, kQuantityPlaces);
    lblBYSLYE->setText((QuantityMode() ? QStringLiteral("【本笔凭证之前的数量余额为：")
                                       : QStringLiteral("【本笔凭证之前的外币余额为：")) +
                       Format12_2n(g.beforeSL).trimmed() + QStringLiteral("】"));
    const double after = g.beforeSL + ((Pz2Kjfx == 0) == (Pz2Side == 0) ? Pz2SL : -Pz2SL);
    lblBYSLYE->setStyleSheet(after < 0 ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
}

void TfrmPzSr2::btnSaveClick() {
    // A counterparty typed by hand must name a unit; the id follows the name.
    if (Panel2->isVisibleTo(this) && edtFzmc2->text().trimmed() != Pz2Fzmc2.trimmed()) {
        const int id = ResolveCounterparty(Pz2DbName, edtFzmc2->text());
        if (id < 0) {
            plat::ShowMessage(QStringLiteral("对方单位「") + edtFzmc2->text().trimmed() +
                              QStringLiteral("」不是一个已有的单位，请按 F5 选择！"));
            edtFzmc2->setFocus();
            return;
        }
        Pz2Fzdm2 = id;
    }
    Pz2Bz = chkQmth->isChecked();
    Pz2Fzmc2 = edtFzmc2->text().trimmed();
    Pz2Qtxx1 = cmbQtxx1->currentText();
    Pz2Qtxx2 = edtQtxx2->text();
    double v = 0;
    if (TryStrToFloat(edtSL->text(), v)) Pz2SL = RoundTo(v, kQuantityPlaces);
    if (TryStrToFloat(edtDJ->text(), v)) Pz2DJ = RoundTo(v, kQuantityPlaces);
    if (TryStrToFloat(edtJE->text(), v)) Pz2JE = RoundTo(v, kAmountPlaces);
    (ForeignMode() ? Pz2LastRate : Pz2LastPrice) = Pz2DJ;
    Pz2Saved = true;
    SetModalResult(plat::mrOk);
}

void TfrmPzSr2::btnCancelClick() {
    Pz2Saved = false;
    SetModalResult(plat::mrCancel);
}

void TfrmPzSr2::CounterpartyPicker() {
    PrepareSelect2(this, QStringLiteral("pzsr_rjz"), Pz2DbName,
                   QStringLiteral(" select py,wb,mc,id,sx from fzkmGL where bh = 7 "), QString());
    frmSelect2->ShowModal();
    if (!Sel2OK || !Sel2DataSet) return;
    Pz2Fzdm2 = Sel2DataSet->AsInteger("id");
    Pz2Fzmc2 = Sel2DataSet->AsString("mc").trimmed();
    edtFzmc2->setText(Pz2Fzmc2);
}

void TfrmPzSr2::FormClose() {
    FreeSelect2();
    if (frmCalc && frmCalc->parent() == this) {
        delete frmCalc;
        frmCalc = nullptr;
    }
}

bool TfrmPzSr2::PreviewKey(QKeyEvent* e) {
    QWidget* f = focusWidget();
    const int key = e->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (e->type() == QEvent::KeyRelease) {
        if (f == edtFzmc2 && key == Qt::Key_F5) CounterpartyPicker();
        return false;
    }
    if (f == edtDJ && (key == Qt::Key_F5 || key == Qt::Key_F6 || key == Qt::Key_F7)) {
        double dj = ForeignMode() ? Pz2LastRate : Pz2LastPrice;
        if (key == Qt::Key_F5) dj = LoadPriceFigures(false).startDJ;
        if (key == Qt::Key_F6) dj = LoadPriceFigures(true).averageDJ;
        edtDJ->setText(FloatToStr(dj));
        return true;
    }
    if (enter || key == Qt::Key_Down || key == Qt::Key_Up) {
        QWidget* to = nullptr;
        if (f == edtSL && key != Qt::Key_Up) to = edtDJ;
        else if (f == edtDJ) to = key == Qt::Key_Up ? edtSL : edtJE;
        else if (f == edtJE)
            to = key == Qt::Key_Up           ? static_cast<QWidget*>(edtDJ)
                 : Panel2->isVisibleTo(this) ? static_cast<QWidget*>(edtFzmc2)
                                             : btnSave;
        else if (f == edtFzmc2 && enter) to = cmbQtxx1;
        else if (f == cmbQtxx1 && enter) to = edtQtxx2;
        else if (f == edtQtxx2 && enter) to = btnSave;
        else if (f == btnSave && enter) {
            btnSaveClick();
            return true;
        }
        if (to) {
            to->setFocus();
            return true;
        }
        return false;
    }
    auto* ed = qobject_cast<QLineEdit*>(f);
    if (ed && (ed == edtSL || ed == edtDJ || ed == edtJE) && !e->text().isEmpty() && e->text().at(0).isPrint()) {
        if (ed == edtSL && e->text() == QStringLiteral("=")) {
            const int pzh = Pz2Pzh.toInt();
            if (pzh != CalcLastPzh) {
                delete frmCalc;
                frmCalc = nullptr;
            }
            if (!frmCalc) frmCalc = new TfrmCalc(this);
            if (!(CalcSendMode == 1 && pzh == CalcLastPzh)) frmCalc->ResetCalculation();
            CalcLastPzh = pzh;
            CalcSendMode = 1;
            CalcSend = [this](int mode, double v) {
                if (mode == 1) edtSL->setText(FloatToStr(v));
            };
            frmCalc->ShowModal();
            return true;
        }
        QChar k = e->text().at(0);
        const int places = ed == edtJE ? 2 : ed == edtDJ ? 4 : QuantityMode() ? 4 : 2;
        FilterNumberKey(ed, k, kNumDecimal, places);
        return k.isNull();
    }
    return false;
}

}  // namespace lg
