#include "vouchers/MyPzSr_modiZD.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "platform/forms/Controls.h"

namespace lg {

namespace {

const QString kRange = QStringLiteral("year = ? AND month = ? AND pzh >= ? AND pzh <= ? AND NOT IsAuto");

}  // namespace

bool RangeHasOthersVouchers(const QString& db, int year, int month, int first, int last) {
    Query q;
    return OpenQueryArgs(
               q, db,
               QStringLiteral("select count(*) from pzGL where ") + kRange + QStringLiteral(" and trim(zdRen) <> ?"),
               {year, month, first, last, OperatorName.trimmed()}) &&
           q->AsInteger(0) > 0;
}

ModiZdBatch ApplyBatchSignatories(const QString& db, int year, int month, int first, int last) {
    ModiZdBatch b;
    Query q;
    if (!OpenQueryArgs(q, db, QStringLiteral("select count(distinct pzh) from pzGL where ") + kRange,
                       {year, month, first, last}))
        return b;
    const int vouchers = q->AsInteger(0);
    CloseQuery(q);
    const TxResult r =
        RunSteps(db, {{QStringLiteral("UPDATE pzGL SET zgRen = ?, jzRen = ?, shRen = ?, zdRen = ? WHERE ") + kRange,
                       {ModiZdZg, ModiZdJz, ModiZdSh, ModiZdOperator, year, month, first, last}}});
    b.changed = r.ok ? vouchers : -1;
    return b;
}

TfrmPzSr_modiZD::TfrmPzSr_modiZD(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmPzSr_modiZD");
    SetCaption(QStringLiteral("修改凭证制单人等信息"));
    rdoGrpMode = new plat::RadioGroup(QString(), this);
    rdoGrpMode->setObjectName("rdoGrpMode");
    rdoGrpMode->SetItems({QStringLiteral("仅修改当前凭证"), QStringLiteral("批量修改凭证")}, 2);
    rdoGrpMode->SetItemIndex(0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(Panel1);
        e->setObjectName(name);
        e->setFixedWidth(60);
        return e;
    };
    edtY = edit("edtY");
    edtM = edit("edtM");
    edtPzh1 = edit("edtPzh1");
    edtPzh2 = edit("edtPzh2");
    auto* range = new QHBoxLayout(Panel1);
    range->addWidget(new QLabel(QStringLiteral("批量修改的范围："), Panel1));
    range->addWidget(edtY);
    range->addWidget(new QLabel(QStringLiteral("年"), Panel1));
    range->addWidget(edtM);
    range->addWidget(new QLabel(QStringLiteral("月　凭证起止号："), Panel1));
    range->addWidget(edtPzh1);
    range->addWidget(new QLabel(QStringLiteral("至"), Panel1));
    range->addWidget(edtPzh2);
    Panel1->hide();
    lblNewZG = new QLabel(this);
    lblNewZG->setObjectName("lblNewZG");
    lblNewZD = new QLabel(this);
    lblNewZD->setObjectName("lblNewZD");
    Memo1 = plat::ReadOnlyMemo(this, "Memo1", 480, 200);
    btnYES = plat::NamedButton(this, "btnYES", QStringLiteral("确定"));
    btnNO = plat::NamedButton(this, "btnNO", QStringLiteral("取消"));
    auto* all = new QVBoxLayout(this);
    all->addWidget(rdoGrpMode);
    all->addWidget(Panel1);
    all->addWidget(lblNewZG);
    all->addWidget(lblNewZD);
    all->addWidget(Memo1);
    all->addLayout(plat::ButtonRow({btnYES, btnNO}));
    connect(rdoGrpMode, &plat::RadioGroup::Clicked, this, &TfrmPzSr_modiZD::rdoGrpModeClick);
    connect(btnYES, &QPushButton::clicked, this, &TfrmPzSr_modiZD::btnYESClick);
    connect(btnNO, &QPushButton::clicked, this, &TfrmPzSr_modiZD::btnNOClick);
    for (QLineEdit* e : {edtY, edtM, edtPzh1, edtPzh2}) e->installEventFilter(this);
    KeyPreview = true;
    Memo1->setPlainText(QStringList{
        QStringLiteral("说明："), QString(), QStringLiteral("●当新增一笔凭证并保存时，"),
        QStringLiteral("　会自动从〖账套管理－－修改账套信息〗处取得主管、记账、审核人填入凭证；"),
        QStringLiteral("　同时，将当前操作员作为制单人填入凭证。"), QString(),
        QStringLiteral("●修改主管、记账、审核人的办法："),
        QStringLiteral("　先去〖账套管理－－修改账套信息〗中修改，再在本处修改。"), QString(),
        QStringLiteral("●修改制单人的办法："), QStringLiteral("　若凭证原制单人为〖张三〗，要改为〖李四〗，"),
        QStringLiteral("　则须以〖李四〗登录本软件，再在本处修改。")}
                            .join('\n'));
}

void TfrmPzSr_modiZD::FormShow() {
    auto orNone = [](const QString& s) { return s.trimmed().isEmpty() ? QStringLiteral("（无）") : s; };
    lblNewZG->setText(QStringLiteral("〖账套管理－修改账套信息〗中的主管、记账、审核人分别为："));
    lblNewZD->setText(orNone(ModiZdZg) + QStringLiteral("、") + orNone(ModiZdJz) + QStringLiteral("、") +
                      orNone(ModiZdSh) + QStringLiteral("；　　当前操作员为：〖") + ModiZdOperator +
                      QStringLiteral("〗"));
}

void TfrmPzSr_modiZD::rdoGrpModeClick() { Panel1->setVisible(rdoGrpMode->ItemIndex() == 1); }

void TfrmPzSr_modiZD::btnYESClick() {
    ModiZdApply = 1;
    SetModalResult(plat::mrOk);
}

void TfrmPzSr_modiZD::btnNOClick() {
    ModiZdApply = 0;
    SetModalResult(plat::mrCancel);
}

bool TfrmPzSr_modiZD::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && isVisible() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        bool ok = true;
        if (watched == edtY) ok = CheckTextRange(QStringLiteral("[ 年 ]"), edtY->text(), 4, 4, "-1", "-1");
        else if (watched == edtM) ok = CheckFloatRange(QStringLiteral("[ 月 ]"), edtM->text(), 0, 12);
        else if (watched == edtPzh1) ok = CheckFloatRange(QStringLiteral("[ 起始凭证号 ]"), edtPzh1->text(), 0, -1);
        else if (watched == edtPzh2) ok = CheckFloatRange(QStringLiteral("[ 结束凭证号 ]"), edtPzh2->text(), 0, -1);
        if (!ok) static_cast<QWidget*>(watched)->setFocus();
    }
    return plat::Form::eventFilter(watched, event);
}

bool TfrmPzSr_modiZD::PreviewKey(QKeyEvent* e) {
    auto* ed = qobject_cast<QLineEdit*>(focusWidget());
    if (e->type() != QEvent::KeyPress || !ed || e->text().isEmpty() || !e->text().at(0).isPrint()) return false;
    if (ed != edtY && ed != edtM && ed != edtPzh1 && ed != edtPzh2) return false;
    QChar k = e->text().at(0);
    FilterCharKey(ed, k, kCharDigit);
    return k.isNull();
}

}  // namespace lg
