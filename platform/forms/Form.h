#pragma once
// The form class every window of the system derives from: a dialog shown modally with a modal
// result, a caption and a key preview that sees keys before the focused control does.
#include <QDialog>
#include <QString>

class QKeyEvent;

namespace plat {

enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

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
    int m_modalResult = mrNone;
    bool m_inExec = false;
    bool m_scripted = false;
    bool m_filtering = false;
    bool m_closed = false;
};

}  // namespace plat
