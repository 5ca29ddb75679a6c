#pragma once
// The help window: one of the system's fixed help texts, chosen by a topic number, in a read-only
// text pane that fills the window.
#include <QString>
#include <QStringList>

#include "platform/forms/Form.h"

class QPlainTextEdit;

namespace lg {

class TfrmHelp;

// The topic to show; callers set it right before showing the window.
inline int HelpTopic = 0;
// The window, created on first use; the windows that free it set this back to nullptr.
inline TfrmHelp* frmHelp = nullptr;

// A topic's text: its window caption (may be empty) and its lines.
struct HelpText {
    QString caption;
    QStringList lines;
};
// The text of a topic; empty caption and no lines for a number without text.
HelpText HelpTextOf(int topic);
// The topic numbers that have a text.
QList<int> HelpTopics();

class TfrmHelp : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmHelp(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;

    void FormCreate();
    void FormResize();

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent* e) override;
};

// Sets HelpTopic, creates frmHelp when there is none, and shows it modally.
void ShowHelpTopic(int topic);
// Frees frmHelp (the windows that own their help do this when they close).
void FreeHelpWindow();

}  // namespace lg
