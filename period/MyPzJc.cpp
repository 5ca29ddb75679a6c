/*
 * Lets the user tick account sets, choose a year and a range of months, and runs the data check
 * over them with the findings shown in a text panel. The constructor builds the window and fills
 * three parallel lists from dsZtPzJc, one row for each record. Ticking a set copies its booking
 * period into the edits. btnStartClick validates the edits, publishes the period, then loads each
 * ticked set and passes it to CheckPzJcSet, whose reports come back through a callback that feeds
 * the panel and the progress bars. The row numbers of the lists and the records of dsZtPzJc must
 * therefore stay in step.
 */
#include "period/MyPzJc.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyIme.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/ui/MyCalc.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Outside.h"
#include "vouchers/MyPzSr3.h"

namespace lg {

// A blank line goes before each text line, so the five strings give ten entries and the panel
// starts with an empty line.
QStringList PzJcIntroLines() {
    QStringList lines;
    for (const char* l : {"●本功能将检查并自动修复很多错误。", "●任何时候均可执行；建议经常运行检查。",
                          "●每次检查后，如果没有▲、△标记，则表示未检查出错误；", "　否则请按照提示修改。",
                          "●每月在做期末处理之前，应该运行此处直至修改无误为止。"})
        lines << QString() << QString::fromUtf8(l);
    return lines;
}

// These lines explain the two marks used by the findings: ▲ for errors that must be corrected and
// △ for hints. A new check has to choose its mark by that rule.
QStringList PzJcRunHeadLines() {
    return {QString(),
            QStringLiteral("△提示：在 [其他功能－－运行参数设置] 中可以选择检查、或不检查某些项目"),
            QStringLiteral("　　　　但建议检查全部项目，以便检查出可能的错误。"),
            QString(),
            QStringLiteral("　　　　下面有▲标记的表示错误，必须更正！"),
            QStringLiteral("　　　　下面有△标记的只是提示，可以根据实际情况更改。")};
}

QString PzJcTimingLine(qint64 seconds) {
    return QStringLiteral("---------- 本次检查共耗时：%1 秒 ----------").arg(seconds);
}

namespace {

// Bare declarations without a selector: Panel applies them to a label directly, while List wraps
// them in a QListWidget selector so that the scroll bars of the list keep their own look.
const char* const kGrey = "background: rgb(211,211,211);";

QLabel* Panel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(QString::fromLatin1(kGrey));
    return l;
}

QListWidget* List(QWidget* parent, const char* name, bool grey) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    if (grey) l->setStyleSheet(QStringLiteral("QListWidget { %1 }").arg(QString::fromLatin1(kGrey)));
    return l;
}

QLineEdit* Edit(QWidget* parent, const char* name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(width);
    return e;
}

}  // namespace

// The order matters towards the end: the signals are connected before the lists are filled, so the
// filling is done with m_ticking set.
TfrmPzJc::TfrmPzJc(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmPzJc"));
    SetCaption(QStringLiteral("数据检查"));
    setToolTip(QStringLiteral("[无汉字输入法时]按等号调出计算器"));
    KeyPreview = true;

    pnlZT = Panel(this, "pnlZT", QString());
    chkLst = List(this, "chkLst", false);
    lstYM0 = List(this, "lstYM0", true);
    lstYM1 = List(this, "lstYM1", true);
    auto* Panel4 = Panel(this, "Panel4", QStringLiteral("　　启用年月　　　　记账年月"));
    btnALLYes = plat::NamedButton(this, QStringLiteral("btnALLYes"), QStringLiteral("全选"));
    btnALLNot = plat::NamedButton(this, QStringLiteral("btnALLNot"), QStringLiteral("全不选"));

    auto* Panel1 = Panel(this, "Panel1", QStringLiteral("请输入要检查的年、月"));
    edtY = Edit(this, "edtY", 56);
    edtM1 = Edit(this, "edtM1", 32);
    edtM2 = Edit(this, "edtM2", 32);
    UpDownY = plat::UpDownFor(this, QStringLiteral("UpDownY"), edtY, 1972, 3000);
    UpDownM1 = plat::UpDownFor(this, QStringLiteral("UpDownM1"), edtM1, 1, 12);
    UpDownM2 = plat::UpDownFor(this, QStringLiteral("UpDownM2"), edtM2, 1, 12);
    chkJC = new QCheckBox(QStringLiteral("同时检查基础数据(如会计科目、辅助科目、年初余额,等等)"), this);
    chkJC->setObjectName(QStringLiteral("chkJC"));
    chkSortPzh = new QCheckBox(QStringLiteral("若有空号凭证，则后续的凭证自动前移"), this);
    chkSortPzh->setObjectName(QStringLiteral("chkSortPzh"));
    auto* Panel2 = Panel(this, "Panel2", QStringLiteral("说明："));
    Memo1 = plat::ReadOnlyMemo(this, QStringLiteral("Memo1"), 520, 300);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lblPrgBar1 = new QLabel(QStringLiteral("总进程"), this);
    lblPrgBar1->setObjectName(QStringLiteral("lblPrgBar1"));
    lblPrgBar2 = new QLabel(QStringLiteral("分进程"), this);
    lblPrgBar2->setObjectName(QStringLiteral("lblPrgBar2"));
    prgBar1 = new QProgressBar(this);
    prgBar1->setObjectName(QStringLiteral("prgBar1"));
    prgBar2 = new QProgressBar(this);
    prgBar2->setObjectName(QStringLiteral("prgBar2"));
    btnStart = plat::NamedButton(this, QStringLiteral("btnStart"), QStringLiteral("开始"));
    btnClose = plat::NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));

    auto* lists = ZtListsGrid(pnlZT, Panel4, chkLst, lstYM0, lstYM1, 2, 1);
    auto* ym = new QHBoxLayout;
    ym->addWidget(edtY);
    ym->addWidget(UpDownY);
    ym->addWidget(new QLabel(QStringLiteral("年"), this));
    ym->addWidget(edtM1);
    ym->addWidget(UpDownM1);
    ym->addWidget(new QLabel(QStringLiteral("月  至"), this));
    ym->addWidget(edtM2);
    ym->addWidget(UpDownM2);
    ym->addWidget(new QLabel(QStringLiteral("月"), this));
    ym->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(lists, 1);
    left->addLayout(plat::ButtonRow({btnALLYes, btnALLNot}, false));
    left->addWidget(Panel1);
    left->addLayout(ym);
    left->addWidget(chkJC);
    left->addWidget(chkSortPzh);
    auto* bars = new QGridLayout;
    bars->addWidget(lblPrgBar1, 0, 0);
    bars->addWidget(prgBar1, 0, 1);
    bars->addWidget(lblPrgBar2, 1, 0);
    bars->addWidget(prgBar2, 1, 1);
    left->addLayout(bars);
    left->addLayout(plat::ButtonRow({btnStart, btnClose}));
    auto* right = new QVBoxLayout;
    right->addWidget(Panel2);
    right->addWidget(Memo1, 1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(right, 1);
    resize(980, 560);

    AddEnterOrder({edtY, edtM1, edtM2, btnStart}, true);
    connect(btnALLYes, &QPushButton::clicked, this, [this] { btnALLYesClick(); });
    connect(btnALLNot, &QPushButton::clicked, this, [this] { btnALLNotClick(); });
    connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    // Whichever list the user moves in, its row goes to SelectRow for all three, so a set stays
    // side by side with its two periods.
    for (QListWidget* l : {chkLst, lstYM0, lstYM1})
        connect(l, &QListWidget::currentRowChanged, this, [this](int row) { SelectRow(row); });
    // itemChanged is emitted for changes made by code too. Without the flag, filling the list or
    // ticking all sets would run the handler once per item and overwrite the period.
    connect(chkLst, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        if (!m_ticking) chkLstClickCheck(chkLst->row(it));
    });

    chkJC->setChecked(true);
    // The bars and their labels stay hidden until btnStartClick shows them for the first run.
    for (QWidget* w : {static_cast<QWidget*>(prgBar1), static_cast<QWidget*>(prgBar2),
                       static_cast<QWidget*>(lblPrgBar1), static_cast<QWidget*>(lblPrgBar2)})
        w->hide();
    // The current month is the default for both ends of the range; ticking a single set replaces
    // it with that set's booking period.
    const QDate today = plat::shell::Today();
    UpDownY->setValue(today.year());
    UpDownM1->setValue(today.month());
    UpDownM2->setValue(today.month());
    edtY->setText(QString::number(today.year()));
    edtM1->setText(QString::number(today.month()));
    edtM2->setText(QString::number(today.month()));

    m_ticking = true;
    FillZtCheckListBox(dsZtPzJc, chkLst, false);
    // Rows are added in record order, which btnStartClick relies on when it turns a row back into
    // a record number. Without a dataset the period lists stay empty.
    if (dsZtPzJc)
        for (dsZtPzJc->First(); !dsZtPzJc->Eof(); dsZtPzJc->Next()) {
            lstYM0->addItem(dsZtPzJc->AsString("beginYear") + QLatin1Char('.') + dsZtPzJc->AsString("beginMonth"));
            // The dot between year and month is what chkLstClickCheck splits at, so the two places
            // must keep the same format.
            lstYM1->addItem(dsZtPzJc->AsString("jzYear") + QLatin1Char('.') + dsZtPzJc->AsString("jzMonth"));
        }
    m_ticking = false;
    pnlZT->setText(QStringLiteral("选择账套( 共 %1 个)").arg(chkLst->count()));
    Memo1->setPlainText(PzJcIntroLines().join(QLatin1Char('\n')));
}

// Covers a window destroyed without having been closed; m_closed makes the second call do nothing.
TfrmPzJc::~TfrmPzJc() { FormClose(); }

// With exactly one set there is nothing to choose, so it is selected and ticked at once. Demo mode
// leaves the list untouched.
void TfrmPzJc::FormShow() {
    if (PzJcDemoMode || chkLst->count() != 1) return;
    SelectRow(0);
    chkLst->item(0)->setCheckState(Qt::Checked);  // runs the tick handler
}

void TfrmPzJc::FormClose() {
    if (m_closed) return;
    m_closed = true;
    CloseQuery(dsZtPzJc);
    // The calculator is shared through a global pointer, so it is deleted only if this window is
    // its parent.
    if (frmCalc && frmCalc->parent() == this) delete frmCalc;
}

void TfrmPzJc::SelectRow(int row) { SelectSameRow({chkLst, lstYM0, lstYM1}, row); }

// Ticking in bulk leaves the year and months as they are, since no single set could supply them.
void TfrmPzJc::TickAll(bool on) {
    m_ticking = true;
    TickAllItems(chkLst, on);
    m_ticking = false;
}

void TfrmPzJc::btnALLYesClick() { TickAll(true); }
void TfrmPzJc::btnALLNotClick() { TickAll(false); }

// Unticking changes nothing. For a booking period "2024.7" the dot is at 4, so the year becomes
// 2024 and the months run from 1 to 7.
void TfrmPzJc::chkLstClickCheck(int row) {
    if (row < 0 || row >= lstYM1->count() || chkLst->item(row)->checkState() != Qt::Checked) return;
    const QString booking = lstYM1->item(row)->text();
    const qsizetype dot = booking.indexOf(QLatin1Char('.'));
    edtY->setText(booking.left(dot));
    edtM1->setText(QStringLiteral("1"));
    edtM2->setText(booking.mid(dot + 1));
}

// The result of this and the next two checks is used twice: eventFilter puts the focus back on
// false, and btnStartClick gives up the run.
bool TfrmPzJc::edtYExit() {
    return CheckTextRange(QStringLiteral("年"), edtY->text(), 4, 4, QStringLiteral("-1"), QStringLiteral("-1"));
}

bool TfrmPzJc::edtM1Exit() { return CheckFloatRange(QStringLiteral("起始月"), edtM1->text(), 1, 12); }

// The start month is passed along because the end month is judged against it.
bool TfrmPzJc::edtM2Exit() { return CheckEndMonth(edtM1->text(), edtM2->text()); }

// Returns true when the key has been dealt with here and must not reach the field. The equals key
// is held back on release as well as on press, but opens the calculator only on press.
bool TfrmPzJc::PreviewKey(QKeyEvent* e) {
    if (e->key() == Qt::Key_Equal) {
        if (e->type() == QEvent::KeyPress) OpenCalculatorBeside(this);
        return true;
    }
    // Keys without printable text, such as arrows, Backspace and Enter, are left to the normal
    // handling, so the filters below see characters only.
    if (e->type() != QEvent::KeyPress || e->text().isEmpty() || !e->text().at(0).isPrint()) return false;
    QWidget* f = focusWidget();
    QChar k = e->text().at(0);
    // A null character from the filter means that the key was refused.
    if (f == edtY) return FilterCharKey(edtY, k, kCharDigit).isNull();
    if (f == edtM1 || f == edtM2) return FilterNumberKey(static_cast<QLineEdit*>(f), k, kNumPositiveInt, 0).isNull();
    return false;
}

bool TfrmPzJc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == edtY || watched == edtM1 || watched == edtM2))
        ActivateFirstLayout();
    // For any other widget ok stays true, so leaving it has no effect here.
    if (IsFieldLeave(this, event)) {
        bool ok = true;
        if (watched == edtY) ok = edtYExit();
        else if (watched == edtM1) ok = edtM1Exit();
        else if (watched == edtM2) ok = edtM2Exit();
        if (!ok) RefocusField(static_cast<QWidget*>(watched));
    }
    // The arrows can change the end month while the edit itself is not being left, so the pair of
    // months is also checked when the mouse button is released on them.
    if (watched == UpDownM2 && event->type() == QEvent::MouseButtonRelease && !edtM2Exit()) edtM2->setFocus();
    return plat::Form::eventFilter(watched, event);
}

void TfrmPzJc::btnStartClick() {
    const QDateTime started = plat::shell::Now();
    QList<int> ticked;
    for (int i = 0; i < chkLst->count(); ++i)
        if (chkLst->item(i)->checkState() == Qt::Checked) ticked << i;
    if (ticked.isEmpty()) {
        plat::ShowMessage(kPzJcNoSetTicked);
        return;
    }
    // Whole numbers only go into the statements: a box that does not hold one stops the run here.
    auto whole = [](const QString& caption, const QLineEdit* e) {
        return CheckNumber(caption, e->text().trimmed(), kNumPositiveInt, 0, -1, -1);
    };
    // The conditions run from left to right and stop at the first failure, so the user gets one
    // complaint at a time. Both month ends are checked again because the button can be reached
    // without correcting them.
    if (!edtYExit() || !whole(QStringLiteral("年"), edtY) || !edtM1Exit() || !whole(QStringLiteral("起始月"), edtM1) ||
        !edtM2Exit() || !whole(QStringLiteral("终止月"), edtM2))
        return;
    // The period is shared by all sets of the run and has to be set before the first check, since
    // the checks read it from module state.
    SetPzJcPeriod(edtY->text().trimmed().toInt(), edtM1->text().trimmed().toInt(), edtM2->text().trimmed().toInt());

    Memo1->setPlainText(PzJcRunHeadLines().join(QLatin1Char('\n')));
    prgBar1->setRange(0, int(ticked.size()));
    prgBar1->setValue(0);
    // The bar moves one step per report. A set with 70 reports stays at 66 for the last four, and
    // one with 40 jumps from 40 to full when it is done.
    prgBar2->setRange(0, 66);
    prgBar2->setValue(0);
    for (QWidget* w : {static_cast<QWidget*>(prgBar1), static_cast<QWidget*>(prgBar2),
                       static_cast<QWidget*>(lblPrgBar1), static_cast<QWidget*>(lblPrgBar2)})
        w->show();
    // Only painting runs while the books are being checked: the window's buttons wait.
    auto letPaint = [] {
        // Demo mode processes no events here at all.
        if (!PzJcDemoMode) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    for (int row : ticked) {
        letPaint();
        if (!dsZtPzJc || row >= dsZtPzJc->RecordCount()) continue;
        // Record numbers start at 1 and list rows at 0, so row 0 is record 1.
        dsZtPzJc->SetRecNo(row + 1);
        LoadPzJcZt(*dsZtPzJc);
        prgBar2->setValue(0);
        // An empty report adds no text but still moves the bar.
        CheckPzJcSet(chkJC->isChecked(), chkSortPzh->isChecked(), [&](const QStringList& lines) {
            if (!lines.isEmpty()) Memo1->appendPlainText(lines.join(QLatin1Char('\n')));
            prgBar2->setValue(qMin(prgBar2->value() + 1, prgBar2->maximum()));
            letPaint();
        });
        prgBar2->setValue(prgBar2->maximum());
        prgBar1->setValue(prgBar1->value() + 1);
        // Draws at once without the event loop, so progress also shows where letPaint does
        // nothing.
        repaint();
    }
    const qint64 seconds = started.secsTo(plat::shell::Now());
    // If the clock was set back during the run the difference is negative, and 0 is shown instead.
    Memo1->appendPlainText(QStringList{QString(), QString(), PzJcTimingLine(qMax<qint64>(seconds, 0))}.join('\n'));
    plat::ShowMessage(kPzJcDone);
}

}  // namespace lg
