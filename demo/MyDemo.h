#pragma once
// The self-demo's control window and its step engine. A step is a script that a timer calls once
// per tick; on each tick the script does one visible thing on the program's real windows.
//
// Ticks go on inside modal windows: a function window, box, picker or menu that a script opens
// runs its own event loop, and the next ticks drive it from inside that loop. A tick therefore
// never runs a blocking call itself: it queues it (DemoLater) and returns, and each tick starts a
// fresh single-shot timer for the next. A box that comes up during a tick's own work, or a step
// that fails (DemoStepFailed), ends the step in AbortDemo; nothing is rolled back.
//
// The demo grants no right to the operator: its own work passes the rights checks only while a
// tick's or a queued action's synchronous work runs (DemoActingScope); the operator's clicks in a
// window the demo opened are checked with the operator's own rights.
#include <QCheckBox>
#include <QLabel>
#include <QList>
#include <QSlider>
#include <QString>
#include <functional>
#include <stdexcept>

#include "core/ui/MyMain.h"
#include "platform/forms/Form.h"

namespace lg {

// A script step that cannot go on (a window or control it needs is not there).
struct DemoStepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One of the fourteen steps: its button, caption, kind, duration label and base seconds.
struct DemoStepInfo {
    const char* button;
    QString caption;
    int kind;
    const char* label;
    int baseSeconds;
};
const QList<DemoStepInfo>& DemoSteps();

// The kinds that run several scripts one after another, by phase.
bool IsDispatchingKind(int kind);
// Whether a step of the kind needs the demo set, and vouchers in its start month.
bool DemoKindNeedsSet(int kind);
bool DemoKindNeedsVouchers(int kind);
// The message that refuses a step of the kind, empty when it may start.
QString DemoStartRefusal(int kind, bool setFound, bool setMarked, bool hasVouchers);
// "演示过程中出现意外！…"
QString DemoAbortText();
// The estimated duration of a step: base × position seconds, as " 4 秒" or "49 分 20 秒".
QString FormatDemoDuration(int baseSeconds, int position);

// Looks the demo set up by name in the registry (a bound value) and notes whether its file bears
// the demo's mark. Also turns voucher entry's several-debit notice off for good.
void FindDemoZt(const QString& name);
// DemoHasVouchers := the demo set has a voucher in its start month.
void CheckDemoPz();
// The demo's own mark in a set's file, written when the demo creates the set; only a set that
// bears it is ever changed by the demo.
bool MarkDemoSet(const QString& dbName);
bool DemoSetMarked(const QString& dbName);

// Runs fn once the tick that queues it has returned, as the demo's own work (rights pass, a
// failure aborts the step). For every click or ShowModal that opens a window.
void DemoLater(std::function<void()> fn);
// Set by a script that changes a setting of the operator's only to show it: run once when the
// step ends, aborts or is stopped, or the window closes, then cleared.
inline std::function<void()> DemoStepCleanup;

// The milliseconds since the running step started, by the program's clock.
qint64 DemoElapsedMs();
// A tick interval in milliseconds that replaces the speed's, for tests; 0: the speed's.
inline int DemoTickMsOverride = 0;
// For tests of the engine: when set, every tick runs this in place of the script the step (or
// its phase) would run.
inline std::function<void()> DemoScriptForTests;

class TfrmDemo : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmDemo(QWidget* parent = nullptr);
    ~TfrmDemo() override;

    HoverLabel* sTxtStop;
    QList<HoverLabel*> StepButtons;  // in the order of DemoSteps()
    QList<QLabel*> DurationLabels;   // beside them
    QLabel* lblSpeed;
    QSlider* TrackBar1;
    QLabel* lblSpeedTooFast;
    QCheckBox* chkDspWords;
    QCheckBox* chkDelPZ;
    QLabel* lblDelPZ;
    QList<QLabel*> NoteLabels;

    HoverLabel* StepButton(int kind) const;
    QLabel* DurationLabel(int kind) const;

    // The engine.
    void StartDemoStep(int kind);
    void Timer1Timer();
    void EndDemoStep();
    void AbortDemo();
    void sTxtStopClick();
    void TrackBar1Change();
    void chkDspWordsClick();
    // The timer is on: a step is running.
    bool TimerOn() const { return m_timerOn; }
    int TickInterval() const { return m_interval; }
    bool InRunningLayout() const { return width() < m_home.width(); }
    QRect HomeGeometry() const { return m_home; }
    // Ends the running script after its last tick: the step's end, or the hand-over to the next
    // phase when a dispatching kind runs it.
    void ScriptDone(int lastTick);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void RunScript();
    void RunPhase();
    void RunOne(void (*script)());
    void ScheduleTick();
    void StopTimer();
    void ResetCursors();
    void RestoreHome();

    QRect m_home;
    bool m_timerOn = false;
    int m_interval = 0;
    quint64 m_generation = 0;
    bool m_inTick = false;
    int m_tickLevel = -1;
    QString m_unexpectedBox;
    QString m_bannerHint;
};

inline TfrmDemo* frmDemo = nullptr;

// Sets or clears the six switches with which the windows the scripts drive leave out what would
// stop or disturb a script.
void SetDemoSwitches(bool on);

// The scripts of the steps. Each is called once per tick and ends with ScriptDone(its last tick).
// Those not written yet end at their first tick.
namespace demoscript {
void Overview();
void ZtAdd();
void KmAttributes();
void AuxSubjects();
void LinkExplanation();
void OpeningBalances();
void VoucherEntry();
void VoucherCheck();
void PeriodEnd();
void VoucherList();
void VoucherStatistics();
void AccountSummary();
void BalanceTable();
void GeneralLedger();
void DetailLedger();
void Journal();
void ReportBrowser();
void VoucherModify();
void FullSetExport();
void QuickReportDesign();
void BalanceTableInDepth();
void Overlooked();
}  // namespace demoscript

}  // namespace lg
