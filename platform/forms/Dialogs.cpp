/*
 * A request goes one of two ways: with a current Script the answer is taken from it and recorded
 * and no dialog is built, otherwise a Qt dialog runs modally and its result is translated for the
 * caller. Messages and questions tell the watcher first on both ways. RunBox keeps the boxes whose
 * loops are running in a stack, which CurrentMessageBox reads from code called inside such a loop.
 * Title, stack and watcher are shared without a lock, so calls belong on the GUI thread.
 */
#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "platform/forms/Seam.h"
#include "platform/forms/StarEcho.h"
#include "platform/forms/Trace.h"

namespace plat {
namespace {
QString g_title;

QWidget* ActiveParent() { return QApplication::activeWindow(); }

// The boxes being shown, innermost last (a box's loop may run another's).
QList<QPointer<QMessageBox>>& ShownBoxes() {
    // A QPointer turns null when its box is destroyed, so an entry left behind never dangles.
    static QList<QPointer<QMessageBox>> boxes;
    return boxes;
}
MessageWatcher g_watcher;

void Watch(const QString& text) {
    if (g_watcher) g_watcher(text);
}

// Runs a message box, with its trace, known as the box being shown while it runs.
int RunBox(QMessageBox& box, const char* kind) {
    trace::WhenShown(&box, kind, box.text());
    // Must come before exec: CurrentMessageBox is asked from inside this loop and would otherwise
    // miss the box.
    ShownBoxes().append(&box);
    const int r = box.exec();
    ShownBoxes().removeAll(&box);
    trace::Closed(&box, kind,
                  r == QMessageBox::Yes  ? QStringLiteral("Yes")
                  : r == QMessageBox::No ? QStringLiteral("No")
                  : r == QMessageBox::Ok ? QStringLiteral("OK")
                                         : QStringLiteral("Cancel"));
    return r;
}

// Runs a file or folder dialog, with its trace; the chosen path, empty when cancelled.
QString RunFileDialog(QFileDialog& dlg, const char* kind) {
    trace::WhenShown(&dlg, kind, dlg.windowTitle());
    QString r;
    // constFirst needs a non-empty list, so an accepted dialog without a selection counts as
    // cancelled.
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) r = dlg.selectedFiles().constFirst();
    trace::Closed(&dlg, kind, r.isEmpty() ? QStringLiteral("Cancel") : r);
    return r;
}
}  // namespace

ShownBox CurrentMessageBox() {
    // Null entries are trimmed only from the end, which is enough to reach the innermost living
    // box.
    auto& boxes = ShownBoxes();
    while (!boxes.isEmpty() && !boxes.last()) boxes.removeLast();
    if (boxes.isEmpty()) return {};
    QMessageBox* box = boxes.last();
    return {box, box->text(), box->defaultButton()};
}

void SetMessageWatcher(MessageWatcher watcher) { g_watcher = std::move(watcher); }

void SetAppTitle(const QString& title) {
    g_title = title;
    QApplication::setApplicationDisplayName(QString());
    // Qt derives the default places of QSettings and the application's QStandardPaths from this
    // name, so a changed title changes them too.
    QApplication::setApplicationName(title);
}

QString AppTitle() { return g_title; }

void ShowMessage(const QString& text) {
    Watch(text);
    if (auto* s = seam::Script::Current()) {
        seam::Script::Entry e;
        // A message has no answer, so the result is not looked at; Take itself reports a message
        // the script did not expect.
        s->Take(seam::Kind::Message, text, e);
        s->Record(seam::Kind::Message, text, "OK");
        return;
    }
    // Texts of the system break lines with "\r" as well as "\n"; a label only knows "\n".
    QString shown = text;
    // The pair goes first, or "a\r\nb" would end as "a\n\nb" with an empty line between. The
    // watcher and the script get the text unchanged.
    shown.replace("\r\n", "\n").replace('\r', '\n');
    QMessageBox box(QMessageBox::NoIcon, g_title, shown, QMessageBox::Ok, ActiveParent());
    box.setDefaultButton(QMessageBox::Ok);
    RunBox(box, "message");
}

int AskYesNoCancel(const QString& text) {
    Watch(text);
    if (auto* s = seam::Script::Current()) {
        seam::Script::Entry e;
        // A question the script does not answer counts as Cancel; one let through by AllowAny has
        // result 1, Yes.
        int r = s->Take(seam::Kind::Question, text, e) ? e.result : -1;
        s->Record(seam::Kind::Question, text, r == 1 ? "Yes" : (r == 0 ? "No" : "Cancel"));
        return r;
    }
    QMessageBox box(QMessageBox::Question, g_title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    ActiveParent());
    box.setDefaultButton(QMessageBox::Yes);
    const int r = RunBox(box, "question");
    // Closing the box or pressing Escape gives Cancel, hence -1.
    return r == QMessageBox::Yes ? 1 : (r == QMessageBox::No ? 0 : -1);
}

bool Ask(const QString& text) {
    Watch(text);
    if (auto* s = seam::Script::Current()) {
        seam::Script::Entry e;
        // A Cancel scripted with Question3 is -1 and so counts as No here.
        bool yes = s->Take(seam::Kind::Question, text, e) && e.result == 1;
        s->Record(seam::Kind::Question, text, yes ? "Yes" : "No");
        return yes;
    }
    QMessageBox box(QMessageBox::Question, g_title, text, QMessageBox::Yes | QMessageBox::No, ActiveParent());
    box.setDefaultButton(QMessageBox::Yes);
    // Qt takes No as the escape button here, so closing the box answers false.
    return RunBox(box, "question") == QMessageBox::Yes;
}

static bool Input(seam::Kind kind, const QString& caption, const QString& prompt, QString& value) {
    if (auto* s = seam::Script::Current()) {
        seam::Script::Entry e;
        bool ok = s->Take(kind, prompt, e) && e.result == 1;
        if (ok) value = e.answer;
        // A typed password never reaches the log.
        s->Record(kind, prompt,
                  ok ? (kind == seam::Kind::Password ? QStringLiteral("***") : e.answer) : QStringLiteral("<cancel>"));
        return ok;
    }
    QInputDialog dlg(ActiveParent());
    dlg.setWindowTitle(caption.isEmpty() ? g_title : caption);
    dlg.setLabelText(prompt);
    // A password field starts empty even when value holds text; a plain input starts from value.
    if (kind == seam::Kind::Password) {
        dlg.setTextEchoMode(QLineEdit::Password);
        SetStarEcho(dlg.findChild<QLineEdit*>());
    } else {
        dlg.setTextValue(value);
    }
    const char* traced = kind == seam::Kind::Password ? "password" : "input";
    trace::WhenShown(&dlg, traced, prompt);
    const bool ok = dlg.exec() == QDialog::Accepted;
    // What was typed stays out of the trace.
    trace::Closed(&dlg, traced, ok ? QStringLiteral("OK") : QStringLiteral("Cancel"));
    if (ok) value = dlg.textValue();
    return ok;
}

bool InputBox(const QString& caption, const QString& prompt, QString& value) {
    return Input(seam::Kind::Input, caption, prompt, value);
}

bool InputPassword(const QString& caption, const QString& prompt, QString& value) {
    return Input(seam::Kind::Password, caption, prompt, value);
}

// Callers check first that a script is current, as the pointer is used untested. An unexpected
// request gives an empty string, the same as a cancelled dialog.
static QString Scripted(seam::Kind kind, const QString& shown) {
    auto* s = seam::Script::Current();
    seam::Script::Entry e;
    QString r = s->Take(kind, shown, e) ? e.answer : QString();
    s->Record(kind, shown, r);
    return r;
}

QString SelectFolder(const QString& caption, const QString& startDir) {
    QString r;
    if (seam::Script::Current()) r = Scripted(seam::Kind::Folder, caption);
    else {
        QFileDialog dlg(ActiveParent(), caption.isEmpty() ? g_title : caption, startDir);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        r = RunFileDialog(dlg, "folder");
    }
    // The test for empty keeps a cancel recognisable: it would otherwise come back as "/", the
    // root folder. "/data/in" becomes "/data/in/", and "/" stays as it is.
    if (!r.isEmpty() && !r.endsWith('/')) r += '/';
    return r;
}

QString SelectOpenFile(const QString& caption, const QString& dir, const QString& filter) {
    if (seam::Script::Current()) return Scripted(seam::Kind::OpenFile, caption);
    QFileDialog dlg(ActiveParent(), caption.isEmpty() ? g_title : caption, dir, filter);
    dlg.setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dlg, "openfile");
}

QString SelectSaveFile(const QString& caption, const QString& dir, const QString& fileName, const QString& filter) {
    if (seam::Script::Current()) return Scripted(seam::Kind::SaveFile, caption);
    QFileDialog dlg(ActiveParent(), caption.isEmpty() ? g_title : caption, dir, filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    if (!fileName.isEmpty()) dlg.selectFile(fileName);
    return RunFileDialog(dlg, "savefile");
}

}  // namespace plat
