#pragma once
// Message boxes, questions, input and file dialogs. Every call goes through the test seam
// (Seam.h) when a test script is installed, so no test ever waits on a real dialog.
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QDialog;

namespace plat {

// The application title that every dialog shows ("Tarnel财务系统 V3.87").
void SetAppTitle(const QString& title);
QString AppTitle();

// A modal message with an OK button.
void ShowMessage(const QString& text);
// The message box the dialog layer is showing now (the last one opened, while its loop runs);
// null when none. The self-demo reads its text and answers it through its default button, as
// the operator would: every window bears the application's title, so a title says nothing.
struct ShownBox {
    QDialog* box = nullptr;  // null when no box is shown
    QString text;
    QAbstractButton* defaultButton = nullptr;
};
ShownBox CurrentMessageBox();
// Called with the text of every message and question before it is shown (under a test script
// too); empty: none. The self-demo learns this way that a box came up while it acted.
using MessageWatcher = std::function<void(const QString& text)>;
void SetMessageWatcher(MessageWatcher watcher);
// A Yes/No question; true for Yes.
bool Ask(const QString& text);
// Yes, No or Cancel: 1 for Yes, 0 for No, -1 for Cancel.
int AskYesNoCancel(const QString& text);
// A line of text; false when cancelled (value unchanged then).
bool InputBox(const QString& caption, const QString& prompt, QString& value);
// Like InputBox, but the typed text is always masked.
bool InputPassword(const QString& caption, const QString& prompt, QString& value);
// A folder; empty when cancelled. The result ends with "/".
QString SelectFolder(const QString& caption, const QString& startDir);
// A file to open or to save; empty when cancelled. filter as Qt's "说明 (*.xlsx *.xls)".
QString SelectOpenFile(const QString& caption, const QString& dir, const QString& filter);
QString SelectSaveFile(const QString& caption, const QString& dir, const QString& fileName, const QString& filter);

}  // namespace plat
