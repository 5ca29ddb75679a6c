#include "platform/forms/Form.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Seam.h"
#include "platform/forms/Trace.h"

namespace plat {
namespace {

// A key acts once, in the window that received its press. For each key whose release has not
// come yet, the window its last press went to (a message box it closed may be gone by now).
QHash<int, QPointer<QWidget>>& KeyPresses() {
    static QHash<int, QPointer<QWidget>> presses;
    return presses;
}

// Only the widgets' sights of a key count: the window system's window sees it first, and its
// release must not end the key before the form has seen it.
void NoteKey(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (event->type() == QEvent::KeyPress) KeyPresses().insert(key, w->window());
    else KeyPresses().remove(key);
}

// Sees every key of the application after the forms' own filters have: it records the presses
// of the windows that are no forms (message boxes, file dialogs) and ends the keys released
// there. Installed with the first form, so it runs after every form's filter.
class KeyRecorder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) NoteKey(watched, event);
        return false;
    }
};

void InstallKeyRecorder() {
    static QPointer<KeyRecorder> recorder;
    if (recorder || !qApp) return;
    recorder = new KeyRecorder(qApp);
    qApp->installEventFilter(recorder);
}

// For a release in `window`: false when its press went to another window (it acted there, or
// closed it), so the release does nothing here; true when it was pressed here, or when no press
// was seen at all (the self-demo posts releases alone). Ends the key either way.
bool ReleaseActsIn(QWidget* window, int key) {
    const auto it = KeyPresses().constFind(key);
    if (it == KeyPresses().constEnd()) return true;
    const bool here = it.value() == window;
    KeyPresses().erase(it);
    return here;
}

}  // namespace

Form::Form(QWidget* parent) : QDialog(parent) {
    setWindowTitle(AppTitle());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    InstallKeyRecorder();
}

Form::~Form() {
    if (m_filtering) qApp->removeEventFilter(this);
}

int Form::ShowModal() {
    m_modalResult = mrNone;
    m_closed = false;
    if (auto* script = seam::Script::Current()) {
        const QString cls = QString::fromLatin1(metaObject()->className());
        seam::Script::Entry e;
        if (!script->Take(seam::Kind::Modal, cls, e)) return mrCancel;
        m_scripted = true;
        show();
        QApplication::processEvents();
        int r = e.modal ? e.modal(*this) : mrCancel;
        if (r == mrNone) r = m_modalResult;
        if (r == mrNone) r = mrCancel;
        m_modalResult = r;
        if (isVisible()) hide();
        if (!m_closed) {
            m_closed = true;
            FormClose();
        }
        m_scripted = false;
        script->Record(seam::Kind::Modal, cls, QString::number(r));
        return r;
    }
    trace::WhenShown(this, "modal", objectName());
    m_inExec = true;
    int r = exec();
    m_inExec = false;
    if (m_modalResult == mrNone) m_modalResult = r == QDialog::Accepted ? mrOk : (r == 0 ? mrCancel : r);
    trace::Closed(this, "modal", QString::number(m_modalResult));
    return m_modalResult;
}

void Form::SetModalResult(int result) {
    m_modalResult = result;
    if (result == mrNone) return;
    if (m_inExec) {
        done(result);
    } else if (isVisible()) {
        hide();
    }
}

void Form::done(int r) {
    if (m_modalResult == mrNone) m_modalResult = r == QDialog::Rejected ? mrCancel : r;
    QDialog::done(r);
}

bool Form::PreviewKey(QKeyEvent*) { return false; }

void Form::AddEnterOrder(const QList<QWidget*>& chain, bool upDown) { m_enterOrder.append({chain, upDown}); }

void Form::SetEscapeCancels(std::function<void()> cancel) {
    m_escapeCancels = true;
    m_cancel = std::move(cancel);
}

QWidget* Form::ChainStep(QWidget* from, int step, bool arrows) const {
    for (const Chain& c : m_enterOrder) {
        const qsizetype i = c.widgets.indexOf(from);
        // The last control of a chain is no step of it: its keys are its own.
        if (i < 0 || i + 1 >= c.widgets.size()) continue;
        if (arrows && !c.upDown) return nullptr;
        const qsizetype to = i + step;
        return to >= 0 ? c.widgets[to] : from;
    }
    return nullptr;
}

bool Form::CommonKey(QKeyEvent* event) {
    const int key = event->key();
    const bool press = event->type() == QEvent::KeyPress;
    QWidget* focus = focusWidget();
    if (key == Qt::Key_Escape && m_escapeCancels) {
        if (!press) return false;
        if (m_cancel) m_cancel();
        else SetModalResult(mrCancel);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (QWidget* next = ChainStep(focus, 1, false)) {
            if (!press) next->setFocus();
            return true;
        }
        if (auto* button = qobject_cast<QPushButton*>(focus); button && EnterClicksButtons) {
            if (!press && button->isEnabled()) button->click();
            return true;
        }
        return false;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && press) {
        if (QWidget* to = ChainStep(focus, key == Qt::Key_Down ? 1 : -1, true)) {
            to->setFocus();
            return true;
        }
    }
    return false;
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        // A button's mnemonic clicks at once. Qt's animated click acts a tenth of a second later,
        // and the keys typed meanwhile went to the button, not to where its click goes on.
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && button->window() == this && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            button->setFocus(Qt::ShortcutFocusReason);
            button->click();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // A press is recorded before any form may swallow it, whichever window it goes to.
        if (event->type() == QEvent::KeyPress) NoteKey(watched, event);
        if (w && w->window() == this) {
            if (event->type() == QEvent::KeyRelease && !ReleaseActsIn(this, key->key())) return true;
            if (KeyPreview && PreviewKey(key)) return true;
            if (CommonKey(key)) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    m_closed = false;
    FormShow();
}

void Form::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    if (!m_closed && !m_scripted) {
        m_closed = true;
        FormClose();
    }
}

}  // namespace plat
