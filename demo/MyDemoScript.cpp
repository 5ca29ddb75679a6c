/*
 * Carries out the demo scripts' actions on the program's windows. Windows and controls are looked
 * up through Need, so one that is not there stops the step with DemoStepFailed. Point, PickSet and
 * SetText act within the tick, while Click hands its work to Later, so the script returns before a
 * window opens.
 */
#include "demo/MyDemoScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "platform/forms/Dialogs.h"

namespace lg::demoscript {

TfrmMain& Main() { return *Need(frmMain, "main window"); }
TfrmDemo& Demo() { return *Need(frmDemo, "demo window"); }

// Numbers start at 1 and the array at 0, so 6 reads index 5; a number outside 1 to 6 becomes null
// and Need throws.
QWidget* GroupLabel(int n) { return Need(n >= 1 && n <= 6 ? Main().GroupLabels[n - 1] : nullptr, "group label"); }
QWidget* Image(int n) { return Need(n >= 1 && n <= 12 ? Main().Images[n - 1] : nullptr, "item image"); }
QWidget* Caption(int n) { return Need(n >= 1 && n <= 12 ? Main().Captions[n - 1] : nullptr, "item caption"); }

void Point(QWidget* control) { PointAtControl(Need(control, "control to point at")); }

void Click(QWidget* control) {
    // The control may be destroyed before the queued click runs; the QPointer is then null and the
    // click throws.
    QPointer<QWidget> c = Need(control, "control to click");
    Later([c] {
        if (!c) throw DemoStepFailed("demo: the control to click is gone");
        if (auto* b = qobject_cast<QAbstractButton*>(c.data())) b->click();
        else if (auto* l = qobject_cast<HoverLabel*>(c.data())) emit l->Clicked();
        else throw DemoStepFailed("demo: the control cannot be clicked");
    });
}

void SetText(QLineEdit* edit, const QString& text) { Need(edit, "edit box")->setText(text); }

void PickSet(QWidget* control) { PickListItem(Need(control, "list of account sets"), QString(), false); }

void EnterKey() {
    // The first target found wins, from the message box down to the active window; with none of
    // them no key is sent.
    QWidget* target = plat::CurrentMessageBox().box;
    if (!target) target = QApplication::focusWidget();
    if (!target) target = QApplication::activeModalWidget();
    if (!target) target = QApplication::activeWindow();
    if (!target) return;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(target, &down);
    // Its release goes where the press went, if that is still there: the windows act on it.
    QPointer<QWidget> still = target;
    if (!still) return;
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(still, &up);
}

void AnswerBoxIfShown() {
    if (plat::CurrentMessageBox().box) EnterKey();
}

void Done(int lastTick) { Demo().ScriptDone(lastTick); }

}  // namespace lg::demoscript
