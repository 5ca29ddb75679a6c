/*
 * Sizes, places and shows the demo's subtitle window without letting it keep the keyboard.
 * ShowDemoSubtitle leaves the wanted size in MemoLines and MemoChars, and showing the window
 * triggers FormShow, which uses and clears them. The position is set separately, by moving the
 * window to the point SubtitlePlace returns.
 */
#include "demo/MyDemoMemo.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include "core/ui/MyMain.h"
#include "demo/MyDemoState.h"
#include "platform/text/Gbk.h"

namespace lg {

// Lines of 24 and 3 GBK bytes count as 12 and 2 characters; at 12 a row, (14 + 11) / 12 gives 2
// rows.
int SubtitleRows(const QStringList& lines, int charsPerLine) {
    int total = 0;
    for (const QString& line : lines) total += (plat::GbkLength(line) + 1) / 2;
    // Guards the division below; a width of zero or less gives the plain character total.
    if (charsPerLine <= 0) return total;
    return (total + charsPerLine - 1) / charsPerLine;
}

QPoint SubtitlePlace(QPoint at, QSize subtitle, QSize screen) {
    const int w = subtitle.width();
    const int h = subtitle.height();
    // On a 1024-pixel-wide screen a 300-pixel subtitle flips once x passes 724: x = 800 gives 490,
    // while x = 700 gives 730.
    const int left = screen.width() - w < at.x() ? at.x() - w - 10 : at.x() + 30;
    // The vertical test keeps a further 50 pixels free at the bottom of the screen.
    const int top = screen.height() - h - 50 < at.y() ? at.y() - h - 10 : at.y() + 30;
    return {left, top};
}

TfrmDemoMemo::TfrmDemoMemo(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName("frmDemoMemo");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    if (frmMain && frmMain->lblHeader3) move(frmMain->lblHeader3->mapToGlobal(QPoint(0, 0)));
    QFont f = font();
    f.setPointSize(14);
    setFont(f);

    // Created before Memo1, so the text stacks above the frame.
    Shape1 = new QFrame(this);
    Shape1->setObjectName("Shape1");
    Shape1->setStyleSheet("QFrame#Shape1 { border: 2px solid rgb(0,128,0); }");
    Shape1->move(0, 0);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->viewport()->setCursor(Qt::ArrowCursor);
    QFont mf(QStringLiteral("楷体_GB2312"));
    mf.setPointSize(14);
    mf.setBold(true);
    Memo1->setFont(mf);
    Memo1->setStyleSheet("QPlainTextEdit { background: white; color: red; }");
    Memo1->document()->setDocumentMargin(0);
    Memo1->move(6, 6);

    const QFontMetrics fm(font());
    m_charWidth = fm.horizontalAdvance(QStringLiteral("汉")) + 2;
    m_lineHeight = fm.height() + 3;
    // Read before FormShow first resizes the memo, so later subtitles cannot change the default.
    m_defaultWidth = Memo1->viewport()->width();
    m_memoClient = QSize(m_defaultWidth, m_lineHeight);
}

// The active window is noted before show(), which may change it. The subtitle never records
// itself, or it would hand the keyboard back to itself. An activation that comes after this
// returns is caught in event().
void TfrmDemoMemo::ShowBesideFocus() {
    m_handBack = QApplication::activeWindow();
    if (m_handBack == this) m_handBack = nullptr;
    show();
    if (QApplication::activeWindow() == this && m_handBack) m_handBack->activateWindow();
}

bool TfrmDemoMemo::event(QEvent* event) {
    // Where the window system activates it all the same, the window that had the keyboard gets
    // it back at once.
    if (event->type() == QEvent::WindowActivate && m_handBack) m_handBack->activateWindow();
    return QWidget::event(event);
}

void TfrmDemoMemo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfrmDemoMemo::FormShow() {
    int width = m_defaultWidth;
    if (MemoChars != 0) {
        width = m_charWidth * MemoChars;
        MemoChars = 0;
    }
    int height;
    if (MemoLines != 0) {
        height = m_lineHeight * MemoLines;
        MemoLines = 0;
    } else {
        // The integer division gives whole characters per row, and the check avoids dividing by a
        // zero character width.
        height =
            SubtitleRows(Memo1->toPlainText().split('\n'), m_charWidth > 0 ? width / m_charWidth : 0) * m_lineHeight;
    }
    m_memoClient = QSize(width, height);
    // The memo has no frame: its client area is its whole size.
    Memo1->resize(m_memoClient);
    // The frame exceeds the text by 10 pixels and the window exceeds the frame by 2: a 240 by 130
    // text gives 250 by 140, then 252 by 142.
    Shape1->resize(width + 10, height + 10);
    resize(Shape1->width() + 2, Shape1->height() + 2);
    raise();
}

void ShowDemoSubtitle(int lines, int chars, const QStringList& text) {
    if (!ShowSubtitles || !frmDemoMemo) return;
    // A visible window gets no new show event from show(), so without hiding it first FormShow
    // would not apply the new size.
    frmDemoMemo->hide();
    MemoLines = lines;
    MemoChars = chars;
    // The text must be set before showing, because FormShow measures it when lines is 0.
    frmDemoMemo->Memo1->setPlainText(text.join('\n'));
    frmDemoMemo->ShowBesideFocus();
    // Paints at once instead of waiting for the event loop.
    frmDemoMemo->repaint();
}

void HideDemoSubtitle() {
    if (frmDemoMemo) frmDemoMemo->hide();
}

}  // namespace lg
