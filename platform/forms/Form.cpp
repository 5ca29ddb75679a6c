#include "platform/forms/Form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Seam.h"
#include "platform/forms/Trace.h"

namespace plat {

Form::Form(QWidget* parent) : QDialog(parent) {
    setWindowTitle(AppTitle());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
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
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this) {
            auto* key = static_cast<QKeyEvent*>(event);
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
