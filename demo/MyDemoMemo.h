#pragma once
// The subtitle window of the self-demo: a borderless frame over a read-only text that explains
// the action being shown. It never takes the keyboard focus, so the keys the demo sends reach the
// box, window or control the script has just opened or focused.
#include <QFrame>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

namespace lg {

// Size of the next subtitle, each reset to 0 once used: lines (0: measured from the text) and
// width in characters (0: the default width).
inline int MemoLines = 0;
inline int MemoChars = 0;

// Rows that lines take at charsPerLine characters a row: each line counts its GBK bytes divided
// by two and rounded up (a Chinese character is one), the sum divided by charsPerLine and rounded up.
int SubtitleRows(const QStringList& lines, int charsPerLine);
// Top-left of a subtitle of the given size beside the point: to its right and below by 30 pixels,
// or to its left and above by 10 when it would leave the screen.
QPoint SubtitlePlace(QPoint at, QSize subtitle, QSize screen);

class TfrmDemoMemo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDemoMemo(QWidget* parent = nullptr);

    QFrame* Shape1;
    QPlainTextEdit* Memo1;

    // The measures taken at creation from "汉" in the window's font.
    int CharWidth() const { return m_charWidth; }
    int LineHeight() const { return m_lineHeight; }
    int DefaultWidth() const { return m_defaultWidth; }
    // The memo's client size the next showing gives it.
    QSize MemoClientSize() const { return m_memoClient; }

    // Shows the window, leaving the keyboard with the window that has it.
    void ShowBesideFocus();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    int m_charWidth = 0;
    int m_lineHeight = 0;
    int m_defaultWidth = 0;
    QSize m_memoClient;
    QPointer<QWidget> m_handBack;
};

inline TfrmDemoMemo* frmDemoMemo = nullptr;

// A subtitle of L lines by C characters (0: measured, default width), when subtitles are shown;
// an empty text is a blank line.
void ShowDemoSubtitle(int lines, int chars, const QStringList& text);
void HideDemoSubtitle();

}  // namespace lg
