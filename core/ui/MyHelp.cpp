#include "core/ui/MyHelp.h"

#include <QFont>
#include <QPlainTextEdit>

#include "platform/forms/Controls.h"

namespace lg {

TfrmHelp::TfrmHelp(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(760, 560);
    Memo1 = plat::ReadOnlyMemo(this, QStringLiteral("Memo1"));
    FormCreate();
}

void TfrmHelp::FormCreate() {
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f(QStringLiteral("新宋体"));
    f.setPixelSize(15);
    f.setBold(false);
    f.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(f);
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(p);
    plat::CenterOnScreen(this);
    FormResize();
}

void TfrmHelp::FormResize() { Memo1->setGeometry(0, 0, width(), height()); }

void TfrmHelp::resizeEvent(QResizeEvent* e) {
    plat::Form::resizeEvent(e);
    FormResize();
}

void TfrmHelp::FormShow() {
    // The caption is emptied before every topic, so a topic without one shows none.
    SetCaption(QString());
    Memo1->clear();
    const HelpText t = HelpTextOf(HelpTopic);
    if (!t.caption.isEmpty()) SetCaption(t.caption);
    Memo1->setPlainText(t.lines.join('\n'));
    Memo1->moveCursor(QTextCursor::Start);
    FormResize();
}

void ShowHelpTopic(int topic) {
    HelpTopic = topic;
    if (!frmHelp) frmHelp = new TfrmHelp(nullptr);
    frmHelp->ShowModal();
}

void FreeHelpWindow() {
    delete frmHelp;
    frmHelp = nullptr;
}

}  // namespace lg
