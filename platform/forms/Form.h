#pragma once
// The form class every window of the system derives from: a dialog shown modally with a modal
// result, a caption and a key preview that sees keys before the focused control does.
//
// The common keys are off until the window states them, in its constructor:
//     AddEnterOrder({edtCode, edtName, btnSave});   // Enter moves on, on the key's release
//     EnterClicksButtons = true;                    // Enter on a push button clicks it
//     SetEscapeCancels();                           // only where the window closes on Escape
// PreviewKey stays for the keys that are the window's own; it sees a key before the common keys.
//
// A key acts once, in the window that received its press: a release whose press went to another
// window (a message box that the press closed, a window shown since) reaches neither PreviewKey
// nor the common keys. A release without any press seen still acts (the self-demo posts them).
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QKeyEvent;

namespace plat {

enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Shows the window modally and returns its modal result. Under a test script the window is
    // shown modeless, the script's handler drives it, and no event loop is entered.
    int ShowModal();

    int ModalResult() const { return m_modalResult; }
    // A result other than mrNone closes the window, as in VCL.
    void SetModalResult(int result);

    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    QString Caption() const { return windowTitle(); }

    // When on, PreviewKey sees every key press and release of the window's controls first.
    bool KeyPreview = false;

    // ---- The common keys ------------------------------------------------------------------
    // Enter in a control of the chain, but its last, moves the focus to the next one. It acts on
    // the release and swallows the press, so the key never reaches the control that gets the
    // focus. With upDown, Up and Down (on the press) move the focus back and forth along the
    // chain from each of those controls; Up on the first stays. A window states one chain per
    // page or group; a control belongs to one chain.
    void AddEnterOrder(const QList<QWidget*>& chain, bool upDown = false);
    // When on, Enter on an enabled push button of the window clicks it, on the release (the
    // press is swallowed). The kit's buttons are never default buttons, so without this Enter
    // does nothing on them.
    bool EnterClicksButtons = false;
    // Escape (on the press, anywhere in the window) cancels: runs cancel, or without one sets the
    // modal result mrCancel. Only for windows that close on Escape.
    void SetEscapeCancels(std::function<void()> cancel = {});

protected:
    // Return true to swallow the key.
    virtual bool PreviewKey(QKeyEvent* event);
    // Called each time the window is shown, and once when it closes (by result or by the user).
    virtual void FormShow() {}
    virtual void FormClose() {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void done(int r) override;

private:
    // The common keys stated by the window; true when the key was used.
    bool CommonKey(QKeyEvent* event);
    QWidget* ChainStep(QWidget* from, int step, bool arrows) const;

    struct Chain {
        QList<QWidget*> widgets;
        bool upDown = false;
    };
    QList<Chain> m_enterOrder;
    bool m_escapeCancels = false;
    std::function<void()> m_cancel;
    int m_modalResult = mrNone;
    bool m_inExec = false;
    bool m_scripted = false;
    bool m_filtering = false;
    bool m_closed = false;
};

}  // namespace plat
