#include "vouchers/MyPzSr3.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/MyCheckInput.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"

namespace lg {

namespace {

const QString kRangeWhere = QStringLiteral("year = ? AND month = ? AND pzh >= ? AND pzh <= ?");

// A number cell with its sign changed; 0 and an empty cell stay as they are.
QString Negated(const QString& cell, int places) {
    const double v = CellNumber(cell);
    if (v == 0) return cell;
    const double p = std::pow(10.0, places);
    return QString::number(-std::round(v * p) / p, 'g', 15);
}

}  // namespace

QString PzSetPeriodsLabel(int beginYear, int beginMonth, int jzYear, int jzMonth) {
    return QStringLiteral("[启用年月:%1.%2 记账年月:%3.%4]").arg(beginYear).arg(beginMonth).arg(jzYear).arg(jzMonth);
}

void LinesForNewVoucher(PzLines& lines, bool reverse) {
    for (PzLine& l : lines) {
        l[kPzMark] = QStringLiteral("*");
        l[kPzBz].clear();
        l[kPzId].clear();  // the lines belong to no stored voucher yet
        if (!reverse) continue;
        l[kPzJfje] = Negated(l[kPzJfje], 2);
        l[kPzDfje] = Negated(l[kPzDfje], 2);
        l[kPzJfsl] = Negated(l[kPzJfsl], 4);
        l[kPzDfsl] = Negated(l[kPzDfsl], 4);
    }
}

QStringList VoucherRangeMakers(const QString& db, int year, int month, int first, int last) {
    QStringList makers;
    Query q;
    if (!OpenQueryArgs(q, db, QStringLiteral("select distinct trim(ifnull(zdRen, '')) from pzGL where ") + kRangeWhere,
                       {year, month, first, last}))
        return makers;
    for (q->First(); !q->Eof(); q->Next()) makers << q->AsString(0);
    return makers;
}

TxResult DeleteVoucherRange(const QString& db, int year, int month, int first, int last, int* removed) {
    *removed = 0;
    Query q;
    if (OpenQueryArgs(q, db, QStringLiteral("select count(distinct pzh) from pzGL where ") + kRangeWhere,
                      {year, month, first, last}))
        *removed = q->AsInteger(0);
    CloseQuery(q);
    const TxResult r =
        RunSteps(db, {{QStringLiteral("DELETE FROM pzGL WHERE ") + kRangeWhere, {year, month, first, last}}});
    if (!r.ok) *removed = 0;
    return r;
}

// ---- The range dialogs ---------------------------------------------------------------------------

TPzRangeForm::TPzRangeForm(const char* name, const QString& caption, bool withNumbers, QWidget* parent)
    : plat::Form(parent) {
    setObjectName(name);
    SetCaption(caption);
    lblZtmc = new QLabel(this);
    lblZtmc->setObjectName("lblZtmc");
    lblYM = new QLabel(this);
    lblYM->setObjectName("lblYM");
    auto edit = [this](const char* n) {
        auto* e = new QLineEdit(this);
        e->setObjectName(n);
        e->setFixedWidth(60);
        return e;
    };
    edtY = edit("edtY");
    edtM = edit("edtM");
    auto* set = new QHBoxLayout;
    set->addWidget(new QLabel(QStringLiteral("当前账套："), this));
    set->addWidget(lblZtmc);
    set->addStretch();
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(withNumbers ? QStringLiteral("删除范围：") : QStringLiteral("排序月份："), this));
    range->addWidget(edtY);
    range->addWidget(new QLabel(QStringLiteral("年"), this));
    range->addWidget(edtM);
    range->addWidget(new QLabel(QStringLiteral("月"), this));
    if (withNumbers) {
        edtPzh1 = edit("edtPzh1");
        edtPzh2 = edit("edtPzh2");
        range->addWidget(edtPzh1);
        range->addWidget(new QLabel(QStringLiteral("至"), this));
        range->addWidget(edtPzh2);
        range->addWidget(new QLabel(QStringLiteral("号凭证"), this));
    }
    range->addStretch();
    btnYES = plat::NamedButton(this, "btnYES", QStringLiteral("确认"));
    btnNO = plat::NamedButton(this, "btnNO", QStringLiteral("取消"));
    auto* all = new QVBoxLayout(this);
    all->addLayout(set);
    all->addWidget(lblYM);
    all->addLayout(range);
    all->addLayout(plat::ButtonRow({btnYES, btnNO}));
    KeyPreview = true;
}

QList<QLineEdit*> TPzRangeForm::Edits() const {
    QList<QLineEdit*> edits{edtY, edtM};
    if (edtPzh1) edits << edtPzh1 << edtPzh2;
    return edits;
}

bool TPzRangeForm::edtYExit() { return CheckTextRange(QStringLiteral("[ 年 ]"), edtY->text(), 4, 4, "-1", "-1"); }
bool TPzRangeForm::edtMExit() { return CheckFloatRange(QStringLiteral("[ 月 ]"), edtM->text(), 0, 12); }
bool TPzRangeForm::edtPzh1Exit() { return CheckFloatRange(QStringLiteral("[ 起始凭证号 ]"), edtPzh1->text(), 0, -1); }
bool TPzRangeForm::edtPzh2Exit() { return CheckFloatRange(QStringLiteral("[ 结束凭证号 ]"), edtPzh2->text(), 0, -1); }

namespace {
bool g_refocusing = false;
}

bool IsFieldLeave(const QWidget* form, const QEvent* event) {
    if (g_refocusing || event->type() != QEvent::FocusOut || !form->isVisible()) return false;
    const Qt::FocusReason why = static_cast<const QFocusEvent*>(event)->reason();
    return why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason;
}

void RefocusField(QWidget* field) {
    if (g_refocusing) return;
    g_refocusing = true;
    field->setFocus();
    g_refocusing = false;
}

bool RefusesNonDigitKey(QWidget* focus, const QList<QLineEdit*>& edits, const QKeyEvent* e) {
    auto* ed = qobject_cast<QLineEdit*>(focus);
    if (e->type() != QEvent::KeyPress || !ed || !edits.contains(ed) || e->text().isEmpty() ||
        !e->text().at(0).isPrint())
        return false;
    QChar k = e->text().at(0);
    FilterCharKey(ed, k, kCharDigit);
    return k.isNull();
}

bool TPzRangeForm::eventFilter(QObject* watched, QEvent* event) {
    if (IsFieldLeave(this, event)) {
        bool ok = true;
        if (watched == edtY) ok = edtYExit();
        else if (watched == edtM) ok = edtMExit();
        else if (edtPzh1 && watched == edtPzh1) ok = edtPzh1Exit();
        else if (edtPzh2 && watched == edtPzh2) ok = edtPzh2Exit();
        if (!ok) RefocusField(static_cast<QWidget*>(watched));
    }
    return plat::Form::eventFilter(watched, event);
}

bool TPzRangeForm::PreviewKey(QKeyEvent* e) { return RefusesNonDigitKey(focusWidget(), Edits(), e); }

TfrmPzSr_SortPzh::TfrmPzSr_SortPzh(QWidget* parent)
    : TPzRangeForm("frmPzSr_SortPzh", QStringLiteral("按凭证日期重排凭证号"), false, parent) {
    connect(btnYES, &QPushButton::clicked, this, &TfrmPzSr_SortPzh::btnYesClick);
    connect(btnNO, &QPushButton::clicked, this, &TfrmPzSr_SortPzh::btnNOClick);
}

TfrmPzSr_SortPzh::~TfrmPzSr_SortPzh() {
    if (frmPzSr_SortPzh == this) frmPzSr_SortPzh = nullptr;
}

void TfrmPzSr_SortPzh::btnYesClick() {
    if (!edtYExit() || !edtMExit()) return;
    const int y = edtY->text().toInt(), m = edtM->text().toInt();
    if (RenumberPzh(SortPzhDbName, y, m, true))
        plat::ShowMessage(QStringLiteral("%1年%2月份的凭证号已经重排。").arg(y).arg(m));
    SortPzhDone = true;
    SetModalResult(plat::mrOk);
}

void TfrmPzSr_SortPzh::btnNOClick() {
    SortPzhDone = false;
    SetModalResult(plat::mrCancel);
}

TfrmPzSr_DelSome::TfrmPzSr_DelSome(QWidget* parent)
    : TPzRangeForm("frmPzSr_DelSome", QStringLiteral("批量删除凭证"), true, parent) {
    connect(btnYES, &QPushButton::clicked, this, &TfrmPzSr_DelSome::btnYESClick);
    connect(btnNO, &QPushButton::clicked, this, &TfrmPzSr_DelSome::btnNOClick);
}

TfrmPzSr_DelSome::~TfrmPzSr_DelSome() {
    if (frmPzSr_DelSome == this) frmPzSr_DelSome = nullptr;
}

void TfrmPzSr_DelSome::btnYESClick() {
    DelSomeConfirmed = false;
    if (!edtYExit() || !edtMExit() || !edtPzh1Exit() || !edtPzh2Exit()) return;
    if (edtPzh2->text().toInt() < edtPzh1->text().toInt()) {
        plat::ShowMessage(QStringLiteral("结束凭证号不能小于起始凭证号！"));
        return;
    }
    if (!plat::Ask(QStringLiteral("删除后不可恢复！\n\n确实要删除吗？"))) return;
    DelSomeConfirmed = true;
    SetModalResult(plat::mrOk);
}

void TfrmPzSr_DelSome::btnNOClick() {
    DelSomeConfirmed = false;
    SetModalResult(plat::mrCancel);
}

}  // namespace lg
