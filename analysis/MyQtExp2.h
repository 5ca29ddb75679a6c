#pragma once
// The full-set export (TfrmQtExp2, "导出全套证账表到 Excel"): for the ticked account sets, one
// year and a range of months, the voucher workbook, the general ledger, up to three detail-ledger
// workbooks of one of four modes, the journal and copies of the generated reports, written into a
// folder the operator chooses (analysis/MyQtExp2Books.h writes them).
//
// Before anything is written every file the run will make is checked: one that exists already,
// or two that would be one file (set names that differ only in "/", "\" or ":", or only in letter
// case on a folder that ignores case), stops the start. The closing message says what was written
// and names every workbook that failed.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "analysis/MyExpFormat2.h"
#include "analysis/MyQtExp2Books.h"
#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace plat {
class RadioGroup;
}

namespace lg {

class TfrmQtExp2;
inline TfrmQtExp2* frmQtExp2 = nullptr;
// Every set that is not hidden, paused ones included; item i of the check list is row i.
inline Query dsZtQtExp2;
// The export settings, read when the window is created and again at every start.
inline ExpAllSettingsRecord ExpAllSettings = ExpAllDefaults();
// The set being exported and the workbook being written.
inline QString ExpZtDbName, ExpZtName, ExpZtDwmc, ExpFileName;
inline qint64 ExpZtId = 0;
inline QString ExpMonthFilter = QStringLiteral(" (month >= 1) and (month <= 12) ");
inline int ExpCntRows = 0, ExpCntKm = 0, ExpCntFz = 0, ExpCntSl = 0, ExpCntRjz = 0;
// Set by the self-demo while it drives the window: no pending window messages run between sets.
inline bool QtExp2DemoMode = false;

// What the operator ticked.
struct ExpChoice {
    bool pz = false, zz = false, rjz = false, bb = false;
    bool mx[3] = {false, false, false};
    int mode = 4;
    bool Any() const { return pz || zz || rjz || bb || mx[0] || mx[1] || mx[2]; }
};

// One file the run will write: its set (index into the sets), its kind and its path.
struct ExpPlannedFile {
    int set = 0;
    QString kind;
    QString path;
};
// Every file of the run, set after set, in the order of the boxes (report copies last).
std::vector<ExpPlannedFile> PlanExpFiles(const std::vector<ExpZt>& sets, const ExpChoice& c, const QString& folder,
                                         const QString& yearText, int month1, int month2, const QString& reportDir);
// The old-file check: false, with its message, at the first file that exists already or that
// another file of the run would write too.
bool CheckExpFiles(const std::vector<ExpPlannedFile>& files, const std::vector<ExpZt>& sets, bool folderIgnoresCase);
// Whether the folder's file system takes "a" and "A" for one name.
bool FolderIgnoresCase(const QString& folder);
QString OldExpFileMessage(const QString& path);

// What a run wrote, for its closing message.
struct ExpRunSummary {
    int sets = 0;   // sets whose every workbook was written
    int files = 0;  // workbooks and copies written
    QStringList problems;
    QString ClosingText() const;
};
// A1 step 8 over the sets: each set's workbooks in the order of the boxes. A workbook that fails
// ends that set's work (nothing partial stays) and the run goes on with the next set. beforeSet
// runs before each set (pending window messages, the overall bar).
ExpRunSummary RunExpSets(const std::vector<ExpZt>& sets, const ExpChoice& c, const ExpJob& base,
                         const std::function<void(int set)>& beforeSet);

class TfrmQtExp2 : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmQtExp2(QWidget* parent = nullptr);
    ~TfrmQtExp2() override;

    QLabel *lblTitle, *pnlZT, *Panel1, *Panel5, *Panel3, *lblDir;
    QListWidget *chkLst, *lstYM0, *lstYM1;
    QPushButton *btnALLYes, *btnALLNot, *btnDir, *btnSetFormat, *btnMemo, *btnStart, *btnClose;
    QLineEdit *edtY, *edtM1, *edtM2;
    QSpinBox *UpDownY, *UpDownM1, *UpDownM2;
    QCheckBox *chkPZ, *chkZZ, *chkZZ_YN, *chkMX1, *chkMx2, *chkMx3, *chkRjz, *chkBB;
    plat::RadioGroup* rdoGrpMode;
    QLabel *lblPrg1, *lblPrg2, *lblPrg3;
    QProgressBar *prgBar1, *prgBar2, *prgBar3;

    void btnStartClick();
    void btnCloseClick();
    void btnALLYesClick();
    void btnALLNotClick();
    void btnSetFormatClick();
    void rdoGrpModeClick();
    bool edtYExit();
    bool edtM1Exit();
    bool edtM2Exit();
    void btnDirClick();
    void btnMemoClick();
    void chkLstClickCheck(int row);

    // The kind of a detail box under the mode: form 0 the kind, 1 with ".xlsx", 2 the full path.
    QString MakeMxFileKind(int mode, int box, int form) const;
    // Sets ExpFileName to the workbook of the kind and tells whether it exists (with the message
    // when show is set).
    bool CheckOldExpFile(const QString& kind, bool show);
    int Mode() const;
    bool Running() const { return m_running; }

protected:
    bool PreviewKey(QKeyEvent* event) override;
    void FormClose() override;
    void done(int r) override;

private:
    void SelectRow(int row);
    void TickAll(bool on);
    void ShowProgress(bool on);
    QString m_iniPath;
    bool m_ticking = false;
    bool m_running = false;
    bool m_closeWanted = false;
    bool m_closed = false;
};

}  // namespace lg
