#pragma once
// The self-demo's simulated input. Every key and pointer action is made inside the program, as
// events sent to the widget it is meant for; nothing goes through the window system, so nothing
// reaches another program. Each runs on the user-interface thread within one tick.
#include <QPoint>
#include <QString>

class QWidget;

namespace lg {

// The point last pointed at, in screen coordinates; the subtitle is placed beside it.
inline QPoint DemoPointer;

// Moves the pointer to the centre of the control (where the platform lets a program move it),
// places the subtitle beside it, and delivers the leave of the control pointed at before and the
// enter and move of this one, as a real pointer would.
void PointAtControl(QWidget* control);
// The centre of the control in its parent's coordinates: half its width and height, halves
// rounded to the even neighbour, added to its left and top.
QPoint DemoCentre(const QWidget* control);

// The virtual-key code of a digit ("0" 48 … "9" 57) or a letter (upper-cased, 65 … 90); 0 for
// anything else.
int CharToVKey(QChar c);
// Focuses the control and presses the named key there ("ESC", "RETURN", "DOWN", "F5", "F6",
// "F8", "0"…"9" and "." of the keypad, "A", "B", "Z"; "LBUTTON" only focuses). A key press
// comes with its release, as the windows act on releases.
void SendDemoKey(QWidget* control, const QString& name);
// A press or a release alone of a virtual key, posted to the control (queued, as a window
// message is); a release alone acts in a form by the keyboard rules.
void PostDemoKeyDown(QWidget* control, int vkey);
void PostDemoKeyUp(QWidget* control, int vkey);
// A click of the left button at the control's centre, queued: a click that opens a window runs
// that window's loop, and the tick that made it must have returned first.
void PostDemoClick(QWidget* control);

// Selects (a combo box, a list) or, with check, ticks (a check list) the first entry whose
// text is exactly the text; an empty text means the demo account set. No handler is called; a
// text no entry has changes nothing. True when an entry was found.
bool PickListItem(QWidget* control, const QString& text, bool check);

// Answers the message box the program is showing through its default button (the Enter key);
// without one, lowers DemoTick so that the same step runs again on the next tick. True when a
// box was answered.
bool SkipDemoMessage();

}  // namespace lg
