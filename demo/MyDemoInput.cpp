/*
 * Builds Qt key, pointer and click events for the demo scripts and hands them to widgets. Keys
 * start as virtual-key codes, which one table turns into a toolkit key, modifiers and text before
 * the event goes to the control's focused child. Sent events are handled before the call returns,
 * while posted ones wait in the event queue. Pointing keeps the last control pointed at, so that
 * enter and leave stay paired, and stores the point in DemoPointer. Callers must be on the
 * user-interface thread.
 */
#include "demo/MyDemoInput.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "demo/MyDemoMemo.h"
#include "demo/MyDemoState.h"
#include "platform/forms/Dialogs.h"

namespace lg {
namespace {

// The control that last received an enter event. It is a QPointer, so it turns null when that
// widget is destroyed and no leave is sent to a dead object.
QPointer<QWidget>& Pointed() {
    static QPointer<QWidget> pointed;
    return pointed;
}

// A key of 0 means the code has no mapping; SendKey and PostKey then do nothing.
struct QtKey {
    int key = 0;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    QString text;
};

// The key of the toolkit for a virtual-key code.
QtKey KeyOfVKey(int vk) {
    switch (vk) {
    case 13: return {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")};
    case 27: return {Qt::Key_Escape, Qt::NoModifier, QString(QChar(27))};
    case 40: return {Qt::Key_Down, Qt::NoModifier, {}};
    case 110: return {Qt::Key_Period, Qt::KeypadModifier, QStringLiteral(".")};
    default: break;
    }
    // Ranges map by offset: 116 gives Key_F1 + 4, which is F5.
    if (vk >= 112 && vk <= 123) return {Qt::Key_F1 + (vk - 112), Qt::NoModifier, {}};
    // Keypad digits carry KeypadModifier, which tells them from the main row: 99 and 51 both give
    // Key_3 with the text "3", but only 99 has the modifier.
    if (vk >= 96 && vk <= 105) return {Qt::Key_0 + (vk - 96), Qt::KeypadModifier, QString(QChar('0' + vk - 96))};
    if (vk >= 48 && vk <= 57) return {Qt::Key_0 + (vk - 48), Qt::NoModifier, QString(QChar(vk))};
    if (vk >= 65 && vk <= 90) return {Qt::Key_A + (vk - 65), Qt::NoModifier, QString(QChar(vk))};
    return {};
}

// Key events sent straight to a widget bypass Qt's focus routing, so a form or message box has to
// be resolved to its focused child here. With no such child the control itself gets the key.
QWidget* KeyTarget(QWidget* control) {
    QWidget* focus = control->focusWidget();
    return focus ? focus : control;
}

// The target is looked up again for the release, because handling the press may have moved the
// focus.
void SendKey(QWidget* control, int vk, bool press, bool release) {
    const QtKey k = KeyOfVKey(vk);
    if (!k.key) return;
    if (press) {
        QKeyEvent down(QEvent::KeyPress, k.key, k.mods, k.text);
        QCoreApplication::sendEvent(KeyTarget(control), &down);
    }
    if (release) {
        QKeyEvent up(QEvent::KeyRelease, k.key, k.mods, k.text);
        QCoreApplication::sendEvent(KeyTarget(control), &up);
    }
}

// The target is fixed when the event is posted, not when it is delivered. The event must be on the
// heap, as the queue takes ownership and deletes it.
void PostKey(QWidget* control, int vk, QEvent::Type type) {
    const QtKey k = KeyOfVKey(vk);
    if (!k.key) return;
    QCoreApplication::postEvent(KeyTarget(control), new QKeyEvent(type, k.key, k.mods, k.text));
}

}  // namespace

// Under the default rounding mode lrint takes halves to the even number: a width of 5 gives 2 and
// a width of 7 gives 4.
QPoint DemoCentre(const QWidget* control) {
    const auto half = [](int n) { return static_cast<int>(std::lrint(n / 2.0)); };
    return control->pos() + QPoint(half(control->width()), half(control->height()));
}

void PointAtControl(QWidget* control) {
    if (!control) return;
    const QPoint local(static_cast<int>(std::lrint(control->width() / 2.0)),
                       static_cast<int>(std::lrint(control->height() / 2.0)));
    QWidget* parent = control->parentWidget();
    // DemoCentre is in the parent's coordinates, so the parent must map it. A window's position is
    // not relative to its parent's client area, so a window maps its own local centre instead.
    const QPoint global =
        parent && !control->isWindow() ? parent->mapToGlobal(DemoCentre(control)) : control->mapToGlobal(local);
    DemoPointer = global;
    QCursor::setPos(global);

    QPointer<QWidget>& pointed = Pointed();
    // Pointing at the same control again sends only a move, with no second enter.
    if (pointed != control) {
        if (pointed) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(pointed, &leave);
        }
        pointed = control;
        QEnterEvent enter(local, control->mapTo(control->window(), local), global);
        QCoreApplication::sendEvent(control, &enter);
    }
    // The enter handler may have destroyed the control; the QPointer is then null and the move is
    // skipped.
    if (pointed) {
        QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &move);
    }

    // The subtitle follows the pointer even while hidden, so its next showing is already in place.
    if (frmDemoMemo) {
        const QScreen* screen = QGuiApplication::screenAt(global);
        if (!screen) screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->size() : QSize(1024, 768);
        frmDemoMemo->move(SubtitlePlace(global, frmDemoMemo->size(), size));
    }
}

// For digits and upper-case Latin letters the character code equals the virtual-key code: 'b'
// becomes 'B', 66.
int CharToVKey(QChar c) {
    const QChar u = c.toUpper();
    if (u >= '0' && u <= '9') return u.unicode();
    if (u >= 'A' && u <= 'Z') return u.unicode();
    return 0;
}

void SendDemoKey(QWidget* control, const QString& name) {
    if (!control) return;
    const QString n = name.toUpper();
    // A windowed control is clicked into: it takes the focus.
    control->setFocus(Qt::MouseFocusReason);
    // Digits use keypad codes: "3" gives 97 + 2 = 99. A name not listed leaves 0, so the control
    // is focused but no key is sent.
    int vk = 0;
    if (n == "ESC") vk = 27;
    else if (n == "RETURN") vk = 13;
    else if (n == "DOWN") vk = 40;
    else if (n == "F5") vk = 116;
    else if (n == "F6") vk = 117;
    else if (n == "F8") vk = 119;
    else if (n.size() == 1 && n[0] >= '1' && n[0] <= '9') vk = 97 + (n[0].unicode() - '1');
    else if (n == "0") vk = 96;
    else if (n == ".") vk = 110;
    else if (n == "A") vk = 65;
    else if (n == "B") vk = 66;
    else if (n == "Z") vk = 90;
    if (vk) SendKey(control, vk, true, true);
}

void PostDemoKeyDown(QWidget* control, int vkey) {
    if (control) PostKey(control, vkey, QEvent::KeyPress);
}

void PostDemoKeyUp(QWidget* control, int vkey) {
    if (control) PostKey(control, vkey, QEvent::KeyRelease);
}

void PostDemoClick(QWidget* control) {
    if (!control) return;
    const QPoint local(control->width() / 2, control->height() / 2);
    const QPoint global = control->mapToGlobal(local);
    // The buttons argument is the state after the event: left held for the press, none for the
    // release.
    QCoreApplication::postEvent(control, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                         Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(control, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                         Qt::NoButton, Qt::NoModifier));
}

bool PickListItem(QWidget* control, const QString& text, bool check) {
    // Only the test for blank text trims; other text is compared with its spaces intact.
    const QString wanted = text.trimmed().isEmpty() ? DemoZtName : text;
    if (auto* cmb = qobject_cast<QComboBox*>(control)) {
        for (int i = 0; i < cmb->count(); ++i) {
            if (cmb->itemText(i) != wanted) continue;
            const QSignalBlocker quiet(cmb);
            cmb->setCurrentIndex(i);
            return true;
        }
        return false;
    }
    if (auto* lst = qobject_cast<QListWidget*>(control)) {
        for (int i = 0; i < lst->count(); ++i) {
            QListWidgetItem* item = lst->item(i);
            if (item->text() != wanted) continue;
            const QSignalBlocker quiet(lst);
            // An item that cannot be ticked is selected instead, even when check is set.
            if (check && (item->flags() & Qt::ItemIsUserCheckable)) item->setCheckState(Qt::Checked);
            else lst->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

// The key is sent rather than posted, so the box has already handled it when this returns true.
bool SkipDemoMessage() {
    QDialog* box = plat::CurrentMessageBox().box;
    if (!box) {
        --DemoTick;
        return false;
    }
    // The Enter key, pressed and released in the box: its default button answers it.
    SendKey(box, 13, true, true);
    return true;
}

}  // namespace lg
