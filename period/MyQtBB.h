#pragma once
// Quick reports: free workbooks whose cells hold formulas of the report formula language, kept in
// QuickReportDir. The window creates, adds, renames, deletes and designs them, and generates one
// for a chosen account set and month: the first sheet of the definition filled through the
// formula engine and saved as the copy of the same name in ReportDir, which the desktop's
// spreadsheet program then shows. Generating changes nothing in the account set.
#include <QString>
#include <QStringList>

#include "core/Check.h"
#include "core/MyDBUtils.h"
#include "core/MyToXls.h"
#include "period/formula/MyFmlReport.h"
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QComboBox;

namespace lg {

class TfrmQtBB;
inline TfrmQtBB* frmQtBB = nullptr;
// Every set that is not hidden, paused ones included.
inline Query dsZtQtBB;
inline SpreadsheetApp QtBBXlsApp;

// The quick reports of the folder: workbooks whose name contains "快捷表_".
QStringList ListQuickReports(const QString& folder);
// A typed name as the file it names: trimmed, ".xlsx" appended unless it ends with ".xls" or
// ".xlsx". Empty when nothing but the prefix was typed.
QString QuickReportFileName(const QString& typed);
// The name of a new or renamed table: it begins with "快捷表_" and is neither listed nor a file of
// the folder.
Check CheckQuickReportName(const QString& name, const QStringList& listed, const QString& folder);
// A table added from elsewhere: not from the folder, not there already, named "快捷表_…".
Check CheckAddedQuickReport(const QString& chosen, const QStringList& listed, const QString& folder);
// The generated copy of a definition in ReportDir: the same name, as a .xlsx workbook.
QString QuickReportCopyName(const QString& name);
// The year and month boxes read as whole numbers: four digits, and 1 to 12 (with the boxes'
// messages). false when either is refused.
bool ReadQuickReportPeriod(const QString& yearText, const QString& monthText, int& year, int& month);

// What a generation did.
struct QuickReportRun {
    bool saved = false;   // the copy was written
    bool noCash = false;  // the set has no cash account (cash-flow formulas give 0)
    QString message;      // why nothing was written
    ReportRun cells;
};
// Fills the first sheet of the definition for the set and month and saves it as the copy in one
// step, replacing an older copy; a copy that a spreadsheet program holds open is refused and left
// as it is. The formula caches are closed on every path.
QuickReportRun GenerateQuickReport(const QString& defPath, const QString& copyPath, const FmlRunInput& in,
                                   const FmlProgress* cells = nullptr, const FmlProgress* sequences = nullptr);

class TfrmQtBB : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmQtBB(QWidget* parent = nullptr);
    ~TfrmQtBB() override;

    QLabel* pnlBB;
    QListWidget* ListBox1;
    QComboBox* cmbZT;
    QLabel* lblBeginYM;
    QLabel* lblJzYM;
    QLineEdit* edtY;
    QSpinBox* UpDownY;
    QLineEdit* edtM;
    QSpinBox* UpDownM;
    QPushButton* btnDesign;
    QPushButton* btnRun;
    QPushButton* btnClose;
    QPushButton* btnCreate;
    QPushButton* btnDel;
    QPushButton* btnRename;
    QPushButton* btnAdd;
    QProgressBar* prgBar1;
    QProgressBar* prgBar2;
    QLabel* lblPrgBar2;
    QPlainTextEdit* memDesign;
    QPlainTextEdit* Memo1;

    void cmbZTSelect();
    void btnCreateClick();
    void btnAddClick();
    void btnDelClick();
    void btnRenameClick();
    void btnDesignClick();
    void btnRunClick();
    bool edtYExit();
    bool edtMExit();

    // The chosen set's database file (empty when none is chosen or its file is missing).
    QString DbName() const { return m_in.dbName; }
    // The chosen set as a generation reads it; the self-demo generates its steps through it.
    const FmlRunInput& RunInput() const { return m_in; }

protected:
    void FormShow() override;
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList Listed() const;
    QString SelectedTable() const;
    void CountTables(bool added);
    FmlRunInput m_in;
    QString m_ztName;
};

}  // namespace lg
