#pragma once
// What every script of the self-demo does with the program's windows, tick by tick: point at a
// control, click it, type into it, pick the demo set in a list, show a subtitle, answer a box.
//
// A script reaches another window through that window's form variable (frmPzSr, frmJcKjFz …)
// while its opener shows it modally. Need() turns a window or control that is not there into a
// DemoStepFailed, which ends the step in AbortDemo. A click that may open a window (a button, a
// main-window image, a list's click handler) is queued with DemoLater: the window's loop then
// runs the next ticks.
#include <QString>
#include <QStringList>
#include <functional>

#include "demo/MyDemo.h"
#include "demo/MyDemoInput.h"
#include "demo/MyDemoMemo.h"
#include "demo/MyDemoState.h"

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace lg::demoscript {

// The window or control, shown; DemoStepFailed naming it otherwise.
template <class T>
T* Need(T* w, const char* what) {
    if (!w) throw DemoStepFailed(std::string("demo: missing ") + what);
    return w;
}
// The main window and the demo window; DemoStepFailed when they are gone.
TfrmMain& Main();
TfrmDemo& Demo();
// The main window's group label (1 LabelA … 6 LabelF), item image (1 Image1 … 12 Image12) and
// item caption (1 Label1 …).
QWidget* GroupLabel(int n);
QWidget* Image(int n);
QWidget* Caption(int n);

// PointAtControl, refusing a control that is not there.
void Point(QWidget* control);
// The control's click, queued (DemoLater): a button's click(), a main-window label's Clicked, a
// check box toggled through its click.
void Click(QWidget* control);
// Any other action that may open a window, queued the same way.
inline void Later(std::function<void()> fn) { DemoLater(std::move(fn)); }
// Writes the text into the edit as the program's own write (no key is typed).
void SetText(QLineEdit* edit, const QString& text);
// Selects the demo set's entry in a combo box or list (PickListItem with an empty text).
void PickSet(QWidget* control);
// A subtitle of L lines by C characters (only with subtitles on), and its hiding.
inline void Subtitle(int lines, int chars, const QStringList& text) { ShowDemoSubtitle(lines, chars, text); }
inline void HideSubtitle() { HideDemoSubtitle(); }
// One Enter key press where the keyboard is: the box being shown, else the window that has the
// focus (the default button answers a box; a window acts by its own keys).
void EnterKey();
// EnterKey when a message box is up; nothing otherwise.
void AnswerBoxIfShown();
// The script ends after its last tick (the step's end, or the next phase).
void Done(int lastTick);
// Whether the running step is the script's own (not a dispatching kind running it).
inline bool OwnStep(int kind) { return DemoKind == kind; }

}  // namespace lg::demoscript
