#pragma once
// The data check (TfrmPzJc, "数据检查"): the ticked account sets checked, one after the other by
// their row of the list, for one year and a range of months. It repairs what it can repair
// without a decision, lists every repair, and reports the rest into its text panel; the run ends
// with one message. The checks themselves are plain functions (MyPzJcChecks and the modules it
// names), and so is the module state the self-demo reaches by name.
#include <QString>
#include <QStringList>

#include "core/MyDBUtils.h"
#include "period/MyPzJcChecks.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace lg {

class TfrmPzJc;
inline TfrmPzJc* frmPzJc = nullptr;
// The usable sets (not hidden, not paused), open while the window lives; item i of the check
// list is row i.
inline Query dsZtPzJc;

// The lines the text panel opens with, and those a run begins with.
QStringList PzJcIntroLines();
QStringList PzJcRunHeadLines();
// The closing line of a run that took the given whole seconds.
QString PzJcTimingLine(qint64 seconds);
inline const QString kPzJcNoSetTicked = QStringLiteral("请勾选账套，可以多选。");
inline const QString kPzJcDone = QStringLiteral("数据已检查完毕，请看界面上的说明。");

class TfrmPzJc : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmPzJc(QWidget* parent = nullptr);
    ~TfrmPzJc() override;

    QLabel* pnlZT;
    QListWidget *chkLst, *lstYM0, *lstYM1;
    QPushButton *btnALLYes, *btnALLNot;
    QLineEdit *edtY, *edtM1, *edtM2;
    QSpinBox *UpDownY, *UpDownM1, *UpDownM2;
    QCheckBox *chkJC, *chkSortPzh;
    QPlainTextEdit* Memo1;
    QLabel *lblPrgBar1, *lblPrgBar2;
    QProgressBar *prgBar1, *prgBar2;
    QPushButton *btnStart, *btnClose;

    void btnStartClick();
    void btnALLYesClick();
    void btnALLNotClick();
    // The ticked set's booking period becomes the range of the check.
    void chkLstClickCheck(int row);
    bool edtYExit();
    bool edtM1Exit();
    bool edtM2Exit();

protected:
    void FormShow() override;
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectRow(int row);
    void TickAll(bool on);
    bool m_ticking = false;  // the window ticks: no click handler
    bool m_closed = false;
};

}  // namespace lg
