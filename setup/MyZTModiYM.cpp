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

using namespace Qt::Literals::StringLiterals;

namespace lg {

namespace {

QString PeriodText(const QString& which, int y, int m) { return which + u"启用年月 [%1.%2]"_s.arg(y).arg(m); }

}  // namespace

QList<int> ZtPeriodChange::ClearedYears() const {
    QList<int> years;
    if (newY > oldY)
        for (int y = oldY + 1; y <= newY; ++y) years.append(y);
    else if (newY < oldY)
        years.append(newY);
    return years;
}

QStringList ZtPeriodEffects(const ZtPeriodChange& c) {
    QStringList lines;
    if (c.Unchanged()) return lines;
    if (c.newM == 1)
        lines << QString() << u"●影响："_s << QString()
              << u"　原来输入的"_s + PeriodText(u"旧"_s, c.oldY, c.oldM) + u"的月初余额将被清零！"_s;
    // The years named are exactly those whose rows go, whichever way the start moves.
    const QList<int> years = c.ClearedYears();
    if (!years.isEmpty()) {
        const QString span = years.size() == 1 ? u"%1 年"_s.arg(years.first())
                                               : u"%1 年至 %2 年"_s.arg(years.first()).arg(years.last());
        lines << QString() << u" "_s + span + u"的初始余额数据将被清除！"_s;
    }
    return lines;
}

bool HasVouchersBefore(const QString& dbFile, int year, int month) {
    Query q;
    return OpenQueryArgs(q, dbFile, u"select id from pzGL where year < ? or (year = ? and month < ?) limit 1"_s,
                         {year, year, month}) &&
           !q->IsEmpty();
}

Check ChangeZtStartPeriod(const ZtPeriodChange& c) {
    const auto setMonths = [&](int by, int bm, int jy, int jm) {
        return RunSteps(u"lgSys.mdb"_s,
                        {{u"UPDATE ztGL SET beginYear=?, beginMonth=?, jzYear=?, jzMonth=? WHERE id=?"_s, {by, bm, jy, jm, c.id}}});
    };
    if (!setMonths(c.newY, c.newM, c.newY, c.newM).ok) return Check::Refuse(u"修改失败！"_s);
    // The clearing belongs to the transaction that moves the opening rows: a failure keeps both.
    SqlSteps steps;
    const QList<int> years = c.ClearedYears();
    if (!years.isEmpty())
        steps << SqlStep{u"DELETE FROM yeGL WHERE year >= ? AND year <= ?"_s, {years.first(), years.last()}};
    const QVariantList old{c.oldY, c.oldM};
    if (c.newM == 1)
        steps << SqlStep{u"UPDATE yeGL SET JE=ncJE, SL=ncSL, jfjeLJ=0, dfjeLJ=0, jfslLJ=0, dfslLJ=0 "
                         "WHERE year=? AND month=?"_s,
                         old};
    steps << SqlStep{u"UPDATE yeGL SET year=?, month=? WHERE year=? AND month=?"_s, {c.newY, c.newM, c.oldY, c.oldM}};
    if (!RunSteps(c.dbFile, steps).ok) {
        setMonths(c.oldY, c.oldM, c.oldJzY, c.oldJzM);
        return Check::Refuse(u"修改失败！"_s);
    }
    return Check::Ok();
}

// ---- The window ---------------------------------------------------------------------------

TfrmZTModiYM::TfrmZTModiYM(QWidget* parent) : plat::Form(parent) {
    setObjectName(u"frmZTModiYM"_s);
    SetCaption(u"修改账套启用年月"_s);
    cmbZT = new QComboBox(this);
    cmbZT->setObjectName(u"cmbZT"_s);
    auto edit = [this](const char* name, int max) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(max);
        e->setEnabled(false);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
        return e;
    };
    edtOldY = edit("edtOldY", 4);
    edtOldM = edit("edtOldM", 2);
    edtNewY = edit("edtNewY", 4);
    edtNewM = edit("edtNewM", 2);
    btnYES = plat::NamedButton(this, u"btnYES"_s, u"确定"_s);
    btnNO = plat::NamedButton(this, u"btnNO"_s, u"退出"_s);
    Memo1 = plat::ReadOnlyMemo(this, u"Memo1"_s, 380, 300);
    auto* grid = new QGridLayout;
    plat::LabeledRow(grid, 0, u"账套："_s, cmbZT);
    auto ym = [](QLineEdit* y, QLineEdit* m) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(y);
        h->addWidget(new QLabel(u"年"_s));
        h->addWidget(m);
        h->addWidget(new QLabel(u"月"_s));
        return w;
    };
    plat::LabeledRow(grid, 1, u"旧启用年月："_s, ym(edtOldY, edtOldM));
    plat::LabeledRow(grid, 2, u"新启用年月："_s, ym(edtNewY, edtNewM));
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
    Memo1->setPlainText(QStringList{QString(), u"●影响："_s, QString(),
                                    u"　如果新启用年月改成了 1月份，那么将有以下影响："_s, QString(), u"　比如："_s,
                                    u"　将 2012年03月 改为 2012年01月，"_s, u"　如果原来在[基础设置]-[初始余额输入]中输入了："_s,
                                    u"　　　2012年初余额、和 2012.03月初余额，"_s,
                                    u"　那么2012.03月初余额将被清除，只保留2012年初余额。"_s, QString(), QString(),
                                    u"　此外，不影响其他数据。"_s}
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
    const bool ok = CheckTextRange(u"[ 新启用年 ]"_s, edtNewY->text(), 4, 4, u"-1"_s, u"-1"_s);
    if (!ok) edtNewY->setFocus();
    ShowEffects();
    return ok;
}

bool TfrmZTModiYM::edtNewMExit() {
    const bool ok = CheckFloatRange(u"[ 新启用月 ]"_s, edtNewM->text(), 1, 12);
    if (!ok) edtNewM->setFocus();
    ShowEffects();
    return ok;
}

void TfrmZTModiYM::btnYESClick() {
    if (cmbZT->currentIndex() < 0 || m_change.dbFile.isEmpty()) {
        plat::ShowMessage(u"请选择一个账套"_s);
        return;
    }
    // A click can get past the checks of leaving the boxes; the change needs a sound period.
    if (!edtNewYExit() || !edtNewMExit()) return;
    if (m_change.Unchanged()) {
        plat::ShowMessage(u"新启用年月和原来一样，没有改变。"_s);
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{cmbZT, edtNewY, edtNewM, btnYES}) w->setEnabled(false);
    const ZtPeriodChange& c = m_change;
    const QString newText = PeriodText(u"新"_s, c.newY, c.newM), oldText = PeriodText(u"旧"_s, c.oldY, c.oldM);
    if (c.Later() && HasVouchersBefore(c.dbFile, c.newY, c.newM)) {
        plat::ShowMessage(newText + u"以前的月份不能有凭证，"_s + "\n\n" + u"需要先删除那些凭证才能改启用年月"_s);
        return;
    }
    if (!plat::Ask(u"确实要修改吗？"_s)) return;
    QString typed;
    if (!plat::InputPassword(u"密码确认"_s, u"请输入你进入本软件时在【操作员登录】界面的密码（是密码，不是代号！）："_s, typed))
        return;
    if (!MatchesOperatorPassword(typed)) {
        plat::ShowMessage(u"密码不符，不能修改！"_s);
        return;
    }
    const Check done = ChangeZtStartPeriod(c);
    if (!done) {
        plat::ShowMessage(done.message);
        return;
    }
    plat::ShowMessage(u"修改成功！"_s);
    QStringList after{QString(), u"●修改成功后还需要做哪些事？"_s, QString(), u"　1)在[基础设置]－[初始余额输入]中，"_s,
                      u"　　输入"_s + newText + u" 的初始余额，"_s, u"　　并[全面检测]通过。"_s, QString()};
    if (!c.Later())
        after << u"　2)补充输入："_s << u"　　"_s + newText + u" 到 "_s << u"　　"_s + oldText + u" 之间的凭证。"_s << QString();
    Memo1->setPlainText(after.join('\n'));
}

void RunZTModiYM() {
    RunItemWindow<TfrmZTModiYM>(frmZTModiYM, [](TfrmZTModiYM&) { return HasRecords(dsZtZTModiYM); });
}

}  // namespace lg
