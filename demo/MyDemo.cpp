#include "demo/MyDemo.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "core/MyDBUtils.h"
#include "core/MyToXls.h"
#include "core/RunParams.h"
#include "core/ui/MyRights.h"
#include "core/ui/MySelect2.h"
#include "core/ui/MySelectKm2.h"
#include "demo/MyDemoInput.h"
#include "demo/MyDemoMemo.h"
#include "demo/MyDemoState.h"
#include "period/MyPzJcChecks.h"
#include "period/MyPzQm.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Trace.h"
#include "platform/shell/Outside.h"
#include "vouchers/MyPzSr.h"

namespace lg {
namespace {

const QString kMarkTable = QStringLiteral("lgDemoMark");
QDateTime g_stepStarted;

int LoopLevel() { return QThread::currentThread()->loopLevel(); }

const QColor kSkyBlue(166, 202, 240);
const QColor kTeal(0, 128, 128);

}  // namespace

const QList<DemoStepInfo>& DemoSteps() {
    static const QList<DemoStepInfo> steps = {
        {"sTxtTotal1", QStringLiteral("演示总体操作流程（仅介绍总体步骤）"), 1, "lblTotal1", 4},
        {"sTxtTotal2", QStringLiteral("演示总体操作流程（真正操作全过程）"), 2, "lblTotal2", 148},
        {"sTxtZTAdd", QStringLiteral("    1) 演示账套的创建"), 11, "lblZTAdd", 5},
        {"sTxtJc2Kms", QStringLiteral("    2) 演示如何设置科目"), 12, "lblJc2Kms", 35},
        {"sTxtJcYE", QStringLiteral("    3) 演示初始余额录入"), 13, "lblJcYe", 6},
        {"sTxtPzSr", QStringLiteral("    4) 演示凭证的输入"), 14, "lblPzSr", 66},
        {"sTxtPzJc", QStringLiteral("    5) 演示凭证的检查"), 15, "lblPzJc", 5},
        {"sTxtPzQM", QStringLiteral("    6) 演示期末处理(结账)"), 16, "lblPzQm", 7},
        {"sTxtScTotal", QStringLiteral("    7) 演示凭证、账簿、报表的查询、打印"), 17, "lblScTotal", 32},
        {"sTxtPzModi", QStringLiteral("演示凭证的修改与再结账"), 31, "lblPzModi", 17},
        {"sTxtQtExp", QStringLiteral("演示导出全套证、账、表"), 32, "lblQtExp", 8},
        {"sTxtBB", QStringLiteral("演示报表的设计"), 33, "lblBB", 53},
        {"sTxtJdy2", QStringLiteral("演示借贷余一览表的使用"), 34, "lblJdy2", 8},
        {"sTxtOther", QStringLiteral("演示一些容易忽略的地方"), 39, "lblOther", 8},
    };
    return steps;
}

bool IsDispatchingKind(int kind) { return kind == 2 || kind == 12 || kind == 17 || kind == 31; }
bool DemoKindNeedsSet(int kind) { return kind != 1 && kind != 2 && kind != 11; }
bool DemoKindNeedsVouchers(int kind) { return kind >= 17 && kind != 39; }

QString DemoStartRefusal(int kind, bool setFound, bool setMarked, bool hasVouchers) {
    // A set of the demo's name that the demo did not make is someone's books: the demo neither
    // uses nor makes one beside it.
    if (setFound && !setMarked && kind != 1)
        return QStringLiteral("系统中已有一个名为[") + DemoZtName +
               QStringLiteral(
                   "]的账套，但它不是由本演示创建的，演示不会改动它。\r\r"
                   "请先到[账套管理]中给它改名，再观看演示。");
    if (DemoKindNeedsSet(kind) && !setFound) {
        if (kind == 12 || kind == 39)
            return QStringLiteral(
                "系统中没有演示账套，请先演示：\r\r1) 演示账套的创建 \r\r这样才会有演示账套，也才能演示本步！");
        if (kind == 13 || kind == 14)
            return QStringLiteral(
                "系统中没有演示账套，请先按顺序演示以下：\r\r1) 演示账套的创建 \r2) "
                "演示如何设置科目\r\r这样才会有演示账套、和完整的科目，也才能演示本步！");
        return QStringLiteral(
            "系统中没有演示账套，请先按顺序演示以下：\r\r1) 演示账套的创建\r2) 演示如何设置科目\r4) "
            "演示凭证的输入\r\r这样才会有演示账套、和凭证等数据，也才能演示本步！");
    }
    if (DemoKindNeedsVouchers(kind) && !hasVouchers)
        return QStringLiteral(
            "演示账套中没有凭证，请先去演示：\r\r4) 演示凭证的输入\r\r这样才会有凭证数据，也才能演示本步！");
    return {};
}

QString DemoAbortText() {
    return QStringLiteral(
        "演示过程中出现意外！\r\r提示：在演示过程中：\r\r1)请不要随意移动鼠标、敲打键盘；\r2)"
        "任何时候均可重复、多次观看演示；\r3)"
        "如果仍经常出现意外，可在[账套管理－暂停或删除账套]中，\r　删除演示账套后，再看演示。");
}

QString FormatDemoDuration(int baseSeconds, int position) {
    const int n = baseSeconds * position;
    const auto two = [](int v) { return QString::number(v).rightJustified(2, ' '); };
    if (n < 60) return two(n) + QStringLiteral(" 秒");
    return two(n / 60) + QStringLiteral(" 分 ") + two(n % 60) + QStringLiteral(" 秒");
}

void FindDemoZt(const QString& name) {
    if (RunParam(QStringLiteral("ShowMultiJD")) == "0") WriteRunParam(QStringLiteral("ShowMultiJD"), "1");
    DemoZtFound = false;
    DemoZtMarked = false;
    DemoDbName.clear();
    Query q;
    if (!OpenQueryArgs(q, QStringLiteral("lgSys.mdb"), QStringLiteral("select * from ztGL where mc = ?"), {name}))
        return;
    if (!q->IsEmpty()) {
        q->First();
        DemoZtFound = true;
        DemoDbName = q->AsString("dbname").trimmed();
        DemoZtId = q->AsInteger("id");
        DemoCompanyName = q->AsString("dwmc");
        DemoBeginYear = q->AsInteger("beginYear");
        DemoBeginMonth = q->AsInteger("beginMonth");
        DemoJzMonth = q->AsInteger("JzMonth");
    }
    CloseQuery(q);
    if (DemoZtFound) DemoZtMarked = DemoSetMarked(DemoDbName);
}

void CheckDemoPz() {
    DemoHasVouchers = false;
    if (!DemoZtFound) return;
    Query q;
    if (OpenQueryArgs(q, DemoDbName, QStringLiteral("select id from pzGL where year = ? and month = ? limit 1"),
                      {DemoBeginYear, DemoBeginMonth}))
        DemoHasVouchers = !q->IsEmpty();
    CloseQuery(q);
}

bool MarkDemoSet(const QString& dbName) {
    const TxResult r =
        RunSteps(dbName, {{QStringLiteral("create table if not exists ") + kMarkTable + " (mc TEXT)", {}},
                          {QStringLiteral("delete from ") + kMarkTable, {}},
                          {QStringLiteral("insert into ") + kMarkTable + " (mc) values (?)", {DemoZtName}}});
    return ShowTxError(r);
}

bool DemoSetMarked(const QString& dbName) {
    if (dbName.isEmpty() || !TableExists(dbName, kMarkTable)) return false;
    Query q;
    bool marked = false;
    if (OpenQueryArgs(q, dbName, QStringLiteral("select mc from ") + kMarkTable + " where mc = ?", {DemoZtName}))
        marked = !q->IsEmpty();
    CloseQuery(q);
    return marked;
}

void DemoLater(std::function<void()> fn) {
    if (!frmDemo) return;
    QPointer<TfrmDemo> demo = frmDemo;
    QTimer::singleShot(0, frmDemo, [demo, fn = std::move(fn)] {
        if (!demo || !demo->TimerOn()) return;
        bool failed = false;
        {
            DemoActingScope acting;
            try {
                fn();
            } catch (...) {
                failed = true;
            }
        }
        if (failed && demo) demo->AbortDemo();
    });
}

qint64 DemoElapsedMs() { return g_stepStarted.isValid() ? g_stepStarted.msecsTo(plat::shell::Now()) : 0; }

void SetDemoSwitches(bool on) {
    SelKmDemoMode = on;
    Sel2DemoMode = on;
    PzSrDemoMode = on;
    PzJcDemoMode = on;
    PzQmDemoMode = on;
    QtExp2DemoMode = on;
}

TfrmDemo::TfrmDemo(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmDemo");
    frmDemo = this;
    setFixedSize(913, 529);
    QFont f(QStringLiteral("宋体"));
    setFont(f);
    plat::SetPanelColor(this, kSkyBlue);

    // The left column: the stop button, the headers and the fourteen steps.
    auto* left = new QWidget(this);
    left->setGeometry(0, 0, 289, 529);
    auto* col = new QVBoxLayout(left);
    col->setContentsMargins(4, 4, 0, 4);
    col->setSpacing(2);
    const auto header = [&](const QString& text) {
        auto* l = new QLabel(text, left);
        plat::SetPanelColor(l, kTeal);
        l->setStyleSheet("color: white;");
        l->setFixedHeight(22);
        col->addWidget(l);
    };
    sTxtStop = plat::Named(new HoverLabel(QStringLiteral("停止演示"), left), "sTxtStop");
    sTxtStop->setFixedSize(284, 50);
    sTxtStop->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    sTxtStop->setCursor(Qt::PointingHandCursor);
    col->addWidget(sTxtStop);
    connect(sTxtStop, &HoverLabel::Clicked, this, &TfrmDemo::sTxtStopClick);

    auto* durations = new QWidget(this);
    durations->setGeometry(289, 0, 70, 529);
    for (const DemoStepInfo& s : DemoSteps()) {
        if (s.kind == 1) header(QStringLiteral("以下两步是总体流程："));
        if (s.kind == 11) header(QStringLiteral("以下几步是总流程中的各分步："));
        if (s.kind == 31) header(QStringLiteral("以下是专题演示："));
        auto* b = new HoverLabel(s.caption, left);
        b->setObjectName(QString::fromLatin1(s.button));
        b->setFixedHeight(26);
        b->setCursor(Qt::PointingHandCursor);
        col->addWidget(b);
        const int kind = s.kind;
        connect(b, &HoverLabel::Clicked, this, [this, kind] { StartDemoStep(kind); });
        StepButtons << b;
        auto* d = new QLabel(durations);
        d->setObjectName(QString::fromLatin1(s.label));
        d->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DurationLabels << d;
    }
    col->addStretch();

    // The speed and the options, top right.
    auto* top = new QWidget(this);
    top->setGeometry(365, 4, 544, 200);
    lblSpeed = plat::Named(new QLabel(QStringLiteral("演示速度"), top), "lblSpeed");
    lblSpeed->setGeometry(8, 8, 80, 22);
    TrackBar1 = plat::Named(new QSlider(Qt::Horizontal, top), "TrackBar1");
    TrackBar1->setGeometry(90, 4, 440, 30);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(1);
    TrackBar1->setSingleStep(1);
    auto* fast = new QLabel(QStringLiteral("快"), top);
    fast->setGeometry(90, 34, 20, 20);
    auto* mid = new QLabel(QStringLiteral("中"), top);
    mid->setGeometry(300, 34, 20, 20);
    auto* slow = new QLabel(QStringLiteral("慢"), top);
    slow->setGeometry(510, 34, 20, 20);
    lblSpeedTooFast =
        plat::Named(new QLabel(QStringLiteral("注意：速度调得太快时，若电脑的配置无法支持，则演示容易出错。"), top),
                    "lblSpeedTooFast");
    lblSpeedTooFast->setStyleSheet("color: white;");
    lblSpeedTooFast->setGeometry(8, 58, 530, 22);
    chkDspWords = plat::NamedCheck(top, "chkDspWords", QStringLiteral("演示时显示字幕"));
    chkDspWords->setGeometry(8, 86, 530, 24);
    chkDspWords->setChecked(true);
    connect(chkDspWords, &QCheckBox::clicked, this, &TfrmDemo::chkDspWordsClick);
    chkDelPZ = plat::NamedCheck(top, "chkDelPZ",
                                QStringLiteral("在[演示凭证输入]前，若发现有以前演示遗留的凭证，则先删除它；"));
    chkDelPZ->setGeometry(8, 114, 530, 24);
    chkDelPZ->setChecked(true);
    lblDelPZ = plat::Named(new QLabel(QStringLiteral("以免多次重复演示，凭证太多。"), top), "lblDelPZ");
    lblDelPZ->setGeometry(28, 140, 500, 22);

    // The notes, bottom right.
    static const char* const notes[] = {
        "●注意：演示过程中，眼观手不动！乱动将中断！",
        "●演示过程中将真正产生一个名为[Tarnel财务自演示账套]的账套。",
        "●该演示账套既可以保留，也可到[账套管理]中删除它。",
        "●后面依赖前面，例：没演示凭证输入，则无法演示凭证的修改。",
        "●每一步都可以多次重复演示。",
        "●若演示经常有错，可以先去删除演示账套后再演示。",
        "●演示后，可以到[数据输出]那里，看生成的各种凭证、账簿等。",
        "●这些演示只是一些基本的功能，还有一些需要你去探索！",
        "●本软件不限制账套数量，故可以自己随意创建账套进行练习。",
    };
    auto* bottom = new QWidget(this);
    bottom->setGeometry(365, 210, 544, 315);
    for (int i = 0; i < 9; ++i) {
        auto* l = new QLabel(QString::fromUtf8(notes[i]), bottom);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        l->setGeometry(8, 8 + i * 33, 530, 28);
        NoteLabels << l;
    }

    // FormCreate.
    frmDemoMemo = new TfrmDemoMemo(nullptr);
    if (frmMain && frmMain->Shape1) {
        m_bannerHint = frmMain->Shape1->toolTip();
        frmMain->Shape1->setToolTip(QString());
    }
    lblSpeedTooFast->hide();
    TrackBar1->setRange(1, 25);
    TrackBar1->setPageStep(1);
    connect(TrackBar1, &QSlider::valueChanged, this, &TfrmDemo::TrackBar1Change);
    TrackBar1->setValue(20);
    // Closed, it is gone: the main window makes a new one for every opening.
    setAttribute(Qt::WA_DeleteOnClose);
    sTxtStop->setText(QStringLiteral("\n停止演示"));

    // A box the program shows during a tick's own work was not in the script.
    plat::SetMessageWatcher([this](const QString& text) {
        if (m_inTick && LoopLevel() == m_tickLevel && m_unexpectedBox.isEmpty()) m_unexpectedBox = text;
    });

    // Lay the duration labels level with their buttons once the column is laid out.
    left->layout()->activate();
    for (int i = 0; i < StepButtons.size(); ++i) DurationLabels[i]->setGeometry(0, StepButtons[i]->y(), 66, 26);
}

TfrmDemo::~TfrmDemo() {
    plat::SetMessageWatcher({});
    delete frmDemoMemo;
    frmDemoMemo = nullptr;
    if (frmDemo == this) frmDemo = nullptr;
}

HoverLabel* TfrmDemo::StepButton(int kind) const {
    for (int i = 0; i < DemoSteps().size(); ++i)
        if (DemoSteps()[i].kind == kind) return StepButtons[i];
    return nullptr;
}

QLabel* TfrmDemo::DurationLabel(int kind) const {
    for (int i = 0; i < DemoSteps().size(); ++i)
        if (DemoSteps()[i].kind == kind) return DurationLabels[i];
    return nullptr;
}

void TfrmDemo::FormShow() {
    // The home place is where the main window put the window before showing it.
    if (m_home.isNull()) m_home = QRect(pos(), size());
    SetDemoSwitches(true);
}

void TfrmDemo::FormClose() {
    SetDemoSwitches(false);
    if (frmMain && frmMain->Shape1) frmMain->Shape1->setToolTip(m_bannerHint);
    DemoRunning = false;
    StopTimer();
    ResetCursors();
    HideDemoSubtitle();
}

void TfrmDemo::StopTimer() {
    if (DemoStepCleanup) {
        const std::function<void()> cleanup = std::move(DemoStepCleanup);
        DemoStepCleanup = {};
        cleanup();
    }
    m_timerOn = false;
    ++m_generation;  // a tick already queued does nothing
}

void TfrmDemo::ResetCursors() {
    if (frmMain) frmMain->unsetCursor();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void TfrmDemo::RestoreHome() {
    setFixedSize(m_home.size());
    move(m_home.topLeft());
    activateWindow();
    setFocus();
}

void TfrmDemo::TrackBar1Change() {
    lblSpeedTooFast->setVisible(TrackBar1->value() <= 2);
    for (int i = 0; i < DemoSteps().size(); ++i)
        DurationLabels[i]->setText(FormatDemoDuration(DemoSteps()[i].baseSeconds, TrackBar1->value()));
}

void TfrmDemo::chkDspWordsClick() {
    ShowSubtitles = chkDspWords->isChecked();
    TrackBar1->setValue(ShowSubtitles ? 20 : 7);
}

void TfrmDemo::StartDemoStep(int kind) {
    DemoKind = kind;
    DemoPhase = 1;
    DemoTick = 0;
    DemoCounterA = DemoIndex = DemoCounterC = DemoPzNo = DemoLineNo = 0;
    DemoFound = false;
    FindDemoZt(DemoZtName);
    if (DemoKindNeedsVouchers(kind)) CheckDemoPz();
    const QString refusal = DemoStartRefusal(kind, DemoZtFound, DemoZtMarked, DemoHasVouchers);
    if (!refusal.isEmpty()) {
        plat::ShowMessage(refusal);
        return;
    }
    if (DemoZtFound && (kind == 2 || kind == 14) && chkDelPZ->isChecked())
        ExecSql(DemoDbName, QStringLiteral("DELETE FROM pzGL"));
    if (kind == 1 && frmMain) frmMain->setCursor(Qt::PointingHandCursor);
    if (kind == 2 || kind == 16 || kind == 17 || kind == 31 || kind == 32 || kind == 33)
        DemoHasSpreadsheet = CheckSpreadsheetApp(false, false);

    // The running layout: only the stop button, just above the main window.
    const int h = sTxtStop->height() + 30;
    const int w = sTxtStop->width() + 5;
    setFixedSize(w, h);
    if (frmMain) {
        move(frmMain->x(), frmMain->y() - h);
        frmMain->activateWindow();
    }

    m_interval = DemoTickMsOverride > 0 ? DemoTickMsOverride : TrackBar1->value() * 200;
    g_stepStarted = plat::shell::Now();
    m_timerOn = true;
    plat::trace::Note(QStringLiteral("demo"), QStringLiteral("started %1").arg(kind));
    ScheduleTick();
    ShowDemoSubtitle(7, 15,
                     {QString(), QString(), QString(), QStringLiteral("　　　即将开始自动演示！"), QString(),
                      QStringLiteral("　　　请不要动键盘、鼠标")});
    if (frmMain) PointAtControl(frmMain->lblHeader2);
}

void TfrmDemo::ScheduleTick() {
    const quint64 generation = m_generation;
    QTimer::singleShot(m_interval, this, [this, generation] {
        if (generation == m_generation) Timer1Timer();
    });
}

void TfrmDemo::Timer1Timer() {
    if (!m_timerOn) return;
    bool failed = false;
    m_inTick = true;
    m_tickLevel = LoopLevel();
    m_unexpectedBox.clear();
    {
        DemoActingScope acting;
        try {
            ++DemoTick;
            if (DemoTick == 1) HideDemoSubtitle();
            RunScript();
        } catch (...) {
            failed = true;
        }
    }
    m_inTick = false;
    if (failed || !m_unexpectedBox.isEmpty()) {
        AbortDemo();
        return;
    }
    if (m_timerOn) ScheduleTick();
}

void TfrmDemo::RunScript() {
    using namespace demoscript;
    switch (DemoKind) {
    case 1: RunOne(Overview); break;
    case 11: RunOne(ZtAdd); break;
    case 13: RunOne(OpeningBalances); break;
    case 14: RunOne(VoucherEntry); break;
    case 15: RunOne(VoucherCheck); break;
    case 16: RunOne(PeriodEnd); break;
    case 32: RunOne(FullSetExport); break;
    case 33: RunOne(QuickReportDesign); break;
    case 34: RunOne(BalanceTableInDepth); break;
    case 39: RunOne(Overlooked); break;
    case 2:
    case 12:
    case 17:
    case 31: RunPhase(); break;
    default: break;
    }
}

void TfrmDemo::RunOne(void (*script)()) {
    if (DemoScriptForTests) DemoScriptForTests();
    else script();
}

void TfrmDemo::RunPhase() {
    using namespace demoscript;
    using Script = void (*)();
    static const QList<Script> outputs = {VoucherList,   VoucherStatistics, AccountSummary, BalanceTable,
                                          GeneralLedger, DetailLedger,      Journal,        ReportBrowser};
    const int p = DemoPhase;
    switch (DemoKind) {
    case 2:
        if (p == 1) RunOne(ZtAdd);
        else if (p == 2) {
            FindDemoZt(DemoZtName);  // the set exists now
            RunOne(KmAttributes);
        } else if (p == 3) RunOne(AuxSubjects);
        else if (p == 4) RunOne(OpeningBalances);
        else if (p == 5) RunOne(VoucherEntry);
        else if (p == 6) RunOne(VoucherCheck);
        else if (p == 7) RunOne(PeriodEnd);
        else if (p >= 8 && p <= 15) RunOne(outputs[p - 8]);
        else EndDemoStep();
        break;
    case 12:
        if (p == 1) RunOne(KmAttributes);
        else if (p == 2) RunOne(AuxSubjects);
        else if (p == 3) RunOne(LinkExplanation);
        else EndDemoStep();
        break;
    case 17:
        if (p >= 1 && p <= 8) RunOne(outputs[p - 1]);
        else EndDemoStep();
        break;
    case 31:
        if (p == 1) RunOne(VoucherModify);
        else if (p == 2) RunOne(VoucherCheck);
        else if (p == 3) RunOne(PeriodEnd);
        else EndDemoStep();
        break;
    default: break;
    }
}

void TfrmDemo::ScriptDone(int lastTick) {
    if (DemoTick <= lastTick) return;
    if (!IsDispatchingKind(DemoKind)) {
        EndDemoStep();
        return;
    }
    DemoTick = 0;
    ++DemoPhase;
    DemoCounterA = DemoIndex = DemoCounterC = 0;
    DemoFound = false;
}

void TfrmDemo::EndDemoStep() {
    if (m_timerOn) plat::trace::Note(QStringLiteral("demo"), QStringLiteral("ended %1").arg(DemoKind));
    StopTimer();
    ResetCursors();
    RestoreHome();
}

void TfrmDemo::AbortDemo() {
    plat::trace::Note(QStringLiteral("demo"), QStringLiteral("aborted %1").arg(DemoKind));
    StopTimer();
    ResetCursors();
    HideDemoSubtitle();
    plat::ShowMessage(DemoAbortText());
}

void TfrmDemo::sTxtStopClick() {
    if (m_timerOn) plat::trace::Note(QStringLiteral("demo"), QStringLiteral("stopped %1").arg(DemoKind));
    StopTimer();
    if (InRunningLayout()) {
        RestoreHome();
        return;
    }
    DemoRunning = false;
    close();
}

}  // namespace lg
