#pragma once
// Period-end processing (TfrmPzQm, "期末处理"): closes a month for the ticked account sets. For
// each set the month is checked against the set's start and booking months; then, as one
// transaction on one connection to the set's file, the month's automatic vouchers are made
// again, the month is optionally renumbered and, in December, next year's opening balances are
// written. Only when all of that is committed does the booking month move (in "lgSys.mdb"), and
// then the month's report workbook is filled from the set's report definition. A failure in the
// books leaves the set exactly as it was, with the step and the reason in the report panel.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/MyDBUtils.h"
#include "period/formula/MyFmlReport.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace lg {

class TfrmPzQm;
inline TfrmPzQm* frmPzQm = nullptr;
// The sets that may be processed (neither hidden nor paused); item n of chkLst is row n + 1.
inline Query dsZtPzQm;
// Set by the self-demo: no set is ticked by itself and no pending window messages run.
inline bool PzQmDemoMode = false;

// The run state: the set being processed and the month, kept until the next Start.
inline QString PzQmDbName;
inline qint64 PzQmZtId = 0;
inline QString PzQmZtName;
inline QString PzQmDwmc, PzQmDwzg, PzQmDwkj, PzQmDwjz, PzQmDwsh;
inline int PzQmBeginYear = 0, PzQmBeginMonth = 0;
inline int PzQmJzYear = 0, PzQmJzMonth = 0;  // the booking month before the run
inline int PzQmYear = 0, PzQmMonth = 0;
inline QString PzQmDefName;     // the set's report definition, in SysDataDir
inline QString PzQmReportName;  // the month's report workbook, in ReportDir
inline QDateTime PzQmStartTime;

// The year followed by the month in two digits ("2024" and "5": "202405").
QString PzQmPeriodText(const QString& yearText, const QString& monthText);
// The set's registry row (of dsZtPzQm) into the run state, with its report files for the period.
void LoadPzQmRunState(const plat::Dataset& zt, const QString& periodText);

// Whether processing the month asks for the login password again: any month of a year before
// the booking year, except July to December of the year just before while the booking month is
// January to May (the year end being closed early in the new year).
bool NeedsPasswordAgain(int year, int month, int jzYear, int jzMonth);
// The checks of the month for the set in the run state, with their lines in the memo: not
// before the start month, the password where it is asked again (masked, checked against the
// operator's stored record), not after the booking month, the set's file there. true when the
// set may be processed (a missing report definition is only written down).
bool CheckPeriodEndMonth(QStringList& memo);

// The booking month after processing the month: the month after it, or the month itself.
void NextBookingMonth(int year, int month, bool keepProcessed, int& jzYear, int& jzMonth);

struct PzQmOptions {
    bool keepProcessedMonth = false;  // chkChangeZtYM
    bool renumber = false;            // chkSortPzh
};
// What the run of one set did.
struct PzQmSetRun {
    bool booksDone = false;  // automatic vouchers, renumbering and next year's balances committed
    bool moved = false;      // the booking month moved
    bool reported = false;   // the month's report workbook written
    QStringList uncarried;   // income and expense leaves left with a balance that no carry covers
};
// The run of the set in the run state, after CheckPeriodEndMonth. progress shows the steps
// inside each operation.
PzQmSetRun RunPeriodEndSet(const PzQmOptions& options, QStringList& memo, const FmlProgress& progress = {});

// The explanation the report panel shows when the window opens, and the lines after a run.
QStringList PzQmExplanation();
QStringList PzQmClosingText(bool december);

class TfrmPzQm : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmPzQm(QWidget* parent = nullptr);
    ~TfrmPzQm() override;

    QLabel* pnlZT;
    QListWidget* chkLst;
    QLabel* Panel1;
    QListWidget* lstYM0;
    QListWidget* lstYM1;
    QPushButton* btnALLYes;
    QPushButton* btnALLNot;
    QLabel* Panel2;
    QLineEdit* edtY;
    QSpinBox* UpDownY;
    QLineEdit* edtM;
    QSpinBox* UpDownM;
    QLineEdit* edtM1;
    QLineEdit* edtM2;
    QCheckBox* chkChangeZtYM;
    QLabel* lblYM1;
    QLabel* Label7;
    QLabel* lblYM0;
    QCheckBox* chkSortPzh;
    QPlainTextEdit* Memo1;
    QWidget* Panel4;
    QLabel* lblPrg1;
    QProgressBar* PrgBar1;
    QLabel* lblPrg2;
    QProgressBar* PrgBar2;
    QPushButton* btnStart;
    QPushButton* btnClose;

    void LoadZtLists();
    void UpdateTargetMonthLabels();
    void chkLstClick(int row);
    void chkLstClickCheck(int row);
    void btnALLYesClick();
    void btnALLNotClick();
    bool edtYExit();
    bool edtMExit();
    void btnStartClick();
    void btnCloseClick();
    bool Running() const { return m_running; }

protected:
    void FormShow() override;
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A close asked for while a run goes on waits for its end.
    void done(int r) override;

private:
    void AppendMemo(QStringList& lines);
    void SetRunning(bool on);
    void ShowProgress(bool on);
    bool m_running = false;
    bool m_closeAsked = false;
    int m_closeResult = 0;
};

}  // namespace lg
