#include "setup/MyZTModiYM.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MyRights.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"

namespace lg {

namespace {

QString PeriodText(const QString& which, int y, int m) {
    return which + QStringLiteral("启用年月 [%1.%2]").arg(y).arg(m);
}

}  // namespace

QList<int> ZtPeriodChange::ClearedYears() const {
    QList<int> years;
    if (newY > oldY)
        for (int y = oldY + 1; y <= newY; ++y) years.append(y);
    else if (newY < oldY) years.append(newY);
    return years;
}

QStringList ZtPeriodEffects(const ZtPeriodChange& c) {
    QStringList lines;
    if (c.Unchanged()) return lines;
    if (c.newM == 1)
        lines << QString() << QStringLiteral("●影响：") << QString()
              << QStringLiteral("　原来输入的") + PeriodText(QStringLiteral("旧"), c.oldY, c.oldM) +
                     QStringLiteral("的月初余额将被清零！");
    // The years named are exactly those whose rows go, whichever way the start moves.
    const QList<int> years = c.ClearedYears();
    if (!years.isEmpty()) {
        const QString span = years.size() == 1 ? QStringLiteral("%1 年").arg(years.first())
                                               : QStringLiteral("%1 年至 %2 年").arg(years.first()).arg(years.last());
        lines << QString() << QStringLiteral(" ") + span + QStringLiteral("的初始余额数据将被清除！");
    }
    return lines;
}

bool HasVouchersBefore(const QString& dbFile, int year, int month) {
    Query q;
    return OpenQueryArgs(q, dbFile,
                         QStringLiteral("select id from pzGL where year < ? or (year = ? and month < ?) limit 1"),
                         {year, year, month}) &&
           !q->IsEmpty();
}

Check ChangeZtStartPeriod(const ZtPeriodChange& c) {
    const auto setMonths = [&](int by, int bm, int jy, int jm) {
        return RunSteps(QStringLiteral("lgSys.mdb"),
                        {{QStringLiteral("UPDATE ztGL SET beginYear=?, beginMonth=?, jzYear=?, jzMonth=? WHERE id=?"),
                          {by, bm, jy, jm, c.id}}});
    };
    if (!setMonths(c.newY, c.newM, c.newY, c.newM).ok) return Check::Refuse(QStringLiteral("修改失败！"));
    // The clearing belongs to the transaction that moves the opening rows: a failure keeps both.
    SqlSteps steps;
    const QList<int> years = c.ClearedYears();
    if (!years.isEmpty())
        steps << SqlStep{QStringLiteral("DELETE FROM yeGL WHERE year >= ? AND year <= ?"),
                         {years.first(), years.last()}};
    const QVariantList old{c.oldY, c.oldM};
    if (c.newM == 1)
        steps << SqlStep{QStringLiteral("UPDATE yeGL SET JE=ncJE, SL=ncSL, jfjeLJ=0, dfjeLJ=0, jfslLJ=0, dfslLJ=0 "
                                        "WHERE year=? AND month=?"),
                         old};
    steps << SqlStep{QStringLiteral("UPDATE yeGL SET year=?, month=? WHERE year=? AND month=?"),
                     {c.newY, c.newM, c.oldY, c.oldM}};
    if (!RunSteps(c.dbFile, steps).ok) {
        setMonths(c.oldY, c.oldM, c.oldJzY, c.oldJzM);
        return Check::Refuse(QStringLiteral("修改失败！"));
    }
    return Check::Ok();
}

// ---- The window ---------------------------------------------------------------------------

TfrmZTModiYM::TfrmZTModiYM(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmZTModiYM"));
    SetCaption(QStringLiteral("修改账套启用年月"));
    cmbZT = new QComboBox(this);
    cmbZT->setObjectName(QStringLiteral("cmbZT"));
    auto edit = [this](const char* name, int max) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(max);
        e->setEnabled(false);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        return e;
    };
    edtOldY = edit("edtOldY", 4);
    edtOldM = edit("edtOldM", 2);
    edtNewY = edit("edtNewY", 4);
    edtNewM = edit("edtNewM", 2);
    btnYES = plat::NamedButton(this, QStringLiteral("btnYES"), QStringLiteral("确定"));
    btnNO = plat::NamedButton(this, QStringLiteral("btnNO"), QStringLiteral("退出"));
    Memo1 = plat::ReadOnlyMemo(this, QStringLiteral("Memo1"), 380, 300);
    auto* grid = new QGridLayout;
    plat::LabeledRow(grid, 0, QStringLiteral("账套："), cmbZT);
    auto ym = [](QLineEdit* y, QLineEdit* m) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(y);
        h->addWidget(new QLabel(QStringLiteral("年")));
        h->addWidget(m);
        h->addWidget(new QLabel(QStringLiteral("月")));
        return w;
    };
    plat::LabeledRow(grid, 1, QStringLiteral("旧启用年月："), ym(edtOldY, edtOldM));
    plat::LabeledRow(grid, 2, QStringLiteral("新启用年月："), ym(edtNewY, edtNewM));
    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    left->addStretch(1);
    left->addLayout(plat::ButtonRow({btnYES, btnNO}));
    auto* h = new QHBoxLayout(this);
    h->addLayout(left);
    h->addWidget(Memo1, 1);
    connect(cmbZT, &QComboBox::activated, this, [this] { cmbZTSelect(); });
    connect(edtNewY, &QLineEdit::editingFinished, this, [this] {
        if (edtNewY->isEnabled()) edtNewYExit();
    });
    connect(edtNewM, &QLineEdit::editingFinished, this, [this] {
        if (edtNewM->isEnabled()) edtNewMExit();
    });
    connect(btnYES, &QPushButton::clicked, this, [this] { btnYESClick(); });
    connect(btnNO, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    ShowGeneral();
    FillZtComboBox(dsZtZTModiYM, cmbZT, false);
    cmbZT->setCurrentIndex(-1);
}

TfrmZTModiYM::~TfrmZTModiYM() { CloseQuery(dsZtZTModiYM); }

void TfrmZTModiYM::ShowGeneral() {
    Memo1->setPlainText(QStringList{QString(), QStringLiteral("●影响："), QString(),
                                    QStringLiteral("　如果新启用年月改成了 1月份，那么将有以下影响："), QString(),
                                    QStringLiteral("　比如："), QStringLiteral("　将 2012年03月 改为 2012年01月，"),
                                    QStringLiteral("　如果原来在[基础设置]-[初始余额输入]中输入了："),
                                    QStringLiteral("　　　2012年初余额、和 2012.03月初余额，"),
                                    QStringLiteral("　那么2012.03月初余额将被清除，只保留2012年初余额。"), QString(),
                                    QString(), QStringLiteral("　此外，不影响其他数据。")}
                            .join('\n'));
}

void TfrmZTModiYM::ShowEffects() {
    bool y = false, m = false;
    m_change.newY = edtNewY->text().toInt(&y);
    m_change.newM = edtNewM->text().toInt(&m);
    if (y && m && !m_change.dbFile.isEmpty()) Memo1->setPlainText(ZtPeriodEffects(m_change).join('\n'));
}

void TfrmZTModiYM::cmbZTSelect() {
    ShowGeneral();
    m_change = {};
    const int row = cmbZT->currentIndex();
    if (row < 0 || !dsZtZTModiYM || row >= dsZtZTModiYM->RecordCount()) return;
    dsZtZTModiYM->SetRecNo(row + 1);
    const plat::Dataset& zt = *dsZtZTModiYM;
    const QString db = zt.AsString("dbname").trimmed();
    for (QLineEdit* e : {edtNewY, edtNewM}) e->setEnabled(false);
    if (!ZtDbFileExists(db, true)) return;
    m_change.id = zt.AsLargeInt("id");
    m_change.dbFile = db;
    m_change.oldY = zt.AsInteger("beginYear");
    m_change.oldM = zt.AsInteger("beginMonth");
    m_change.oldJzY = zt.AsInteger("jzYear");
    m_change.oldJzM = zt.AsInteger("jzMonth");
    edtOldY->setText(QString::number(m_change.oldY));
    edtOldM->setText(QString::number(m_change.oldM));
    edtNewY->setText(edtOldY->text());
    edtNewM->setText(edtOldM->text());
    for (QLineEdit* e : {edtNewY, edtNewM}) e->setEnabled(true);
}

bool TfrmZTModiYM::edtNewYExit() {
    const bool ok = CheckTextRange(QStringLiteral("[ 新启用年 ]"), edtNewY->text(), 4, 4, QStringLiteral("-1"),
                                   QStringLiteral("-1"));
    if (!ok) edtNewY->setFocus();
    ShowEffects();
    return ok;
}

bool TfrmZTModiYM::edtNewMExit() {
    const bool ok = CheckFloatRange(QStringLiteral("[ 新启用月 ]"), edtNewM->text(), 1, 12);
    if (!ok) edtNewM->setFocus();
    ShowEffects();
    return ok;
}

void TfrmZTModiYM::btnYESClick() {
    if (cmbZT->currentIndex() < 0 || m_change.dbFile.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请选择一个账套"));
        return;
    }
    // A click can get past the checks of leaving the boxes; the change needs a sound period.
    if (!edtNewYExit() || !edtNewMExit()) return;
    if (m_change.Unchanged()) {
        plat::ShowMessage(QStringLiteral("新启用年月和原来一样，没有改变。"));
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{cmbZT, edtNewY, edtNewM, btnYES}) w->setEnabled(false);
    const ZtPeriodChange& c = m_change;
    const QString newText = PeriodText(QStringLiteral("新"), c.newY, c.newM),
                  oldText = PeriodText(QStringLiteral("旧"), c.oldY, c.oldM);
    if (c.Later() && HasVouchersBefore(c.dbFile, c.newY, c.newM)) {
        plat::ShowMessage(newText + QStringLiteral("以前的月份不能有凭证，") + "\n\n" +
                          QStringLiteral("需要先删除那些凭证才能改启用年月"));
        return;
    }
    if (!plat::Ask(QStringLiteral("确实要修改吗？"))) return;
    QString typed;
    if (!plat::InputPassword(QStringLiteral("密码确认"),
                             QStringLiteral("请输入你进入本软件时在【操作员登录】界面的密码（是密码，不是代号！）："),
                             typed))
        return;
    if (!ConfirmOperatorPassword(typed)) {
        plat::ShowMessage(QStringLiteral("密码不符，不能修改！"));
        return;
    }
    const Check done = ChangeZtStartPeriod(c);
    if (!done) {
        plat::ShowMessage(done.message);
        return;
    }
    plat::ShowMessage(QStringLiteral("修改成功！"));
    QStringList after{QString(),
                      QStringLiteral("●修改成功后还需要做哪些事？"),
                      QString(),
                      QStringLiteral("　1)在[基础设置]－[初始余额输入]中，"),
                      QStringLiteral("　　输入") + newText + QStringLiteral(" 的初始余额，"),
                      QStringLiteral("　　并[全面检测]通过。"),
                      QString()};
    if (!c.Later())
        after << QStringLiteral("　2)补充输入：") << QStringLiteral("　　") + newText + QStringLiteral(" 到 ")
              << QStringLiteral("　　") + oldText + QStringLiteral(" 之间的凭证。") << QString();
    Memo1->setPlainText(after.join('\n'));
}

void RunZTModiYM() {
    RunItemWindow<TfrmZTModiYM>(frmZTModiYM, [](TfrmZTModiYM&) { return HasRecords(dsZtZTModiYM); });
}

}  // namespace lg
