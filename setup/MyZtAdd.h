#pragma once
// Creation of an account set: the wizard TfrmZtAdd ("创建新账套") and, beside it, the checks of
// its inputs and the creation steps. A new set is one registry row of ztGL in "lgSys.mdb", a
// database "lg" + id + ".mdb" copied from "lgWrk.mdb" and filled from the template tables of
// the chosen accounting system in "lgFrm.mdb", and a copy of the system's report template.
// Creation is all or nothing: when a step fails, what the steps before it made is removed
// again, so that the same name can be tried once more; when the program dies half-way, the next
// start-up removes what it left or, once the registry row was committed, puts its files in place.
#include <QString>
#include <functional>

#include "core/Check.h"
#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"
#include "setup/MyZtFiles.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace plat {
class StringGrid;
}

namespace lg {

// The code structure of a new set until an accounting system gives its own.
inline const QString kZtAddDefaultKjgs = QStringLiteral("4333");
// The first entry of the system list: creation without a chart of accounts.
inline const QString kZtAddNoSystem = QStringLiteral("     ( 不选择 )");

// Failures of the code-structure rules, as flags.
enum KjgsFault { kKjgsHasZero = 1, kKjgsBadLength = 2, kKjgsSumTooBig = 4 };
// The rules of a code structure: no digit 0, 2 to 8 digits, digits adding up to at most 20.
// Every rule that fails shows its message, in that order; the result holds their flags (0 when
// the structure is sound).
int CheckKjgsRules(const QString& kjgs);

// The accounting-system number of a list entry: its first 5 characters, trimmed ("" for the
// first entry).
QString ZtAddEntryNumber(const QString& entry);
// The system whose report template the preview opens: 2, 4 and 52 use the files of 1, 3 and 51.
QString ZtAddTemplateNumber(const QString& entry);

// What the wizard collected for a new set.
struct NewZtInput {
    QString name;         // 账套名称
    QString year, month;  // 启用年, 启用月, as typed
    QString dwmc, dwzg, dwkj, dwsh, dwjz;
    QString kjgs;         // code structure
    QString entry;        // the chosen entry of the system list; empty: none chosen
    QString templateXls;  // report template workbook of the chosen system, or empty
    bool NoSystem() const { return entry.trimmed() == kZtAddNoSystem.trimmed(); }
};

// The input that a failed validation points at, and the page it lies on.
// Registry: "lgSys.mdb" could not be read (the database error message said so).
enum class ZtAddField { None, Name, Year, Month, Dwmc, System, Kjgs, Registry };
int ZtAddPageOf(ZtAddField field);

// The outcome of the checks of "确定": ok, or refused with the input to go back to (the checks have
// shown their messages).
struct ZtAddCheck : Check {
    ZtAddField field = ZtAddField::None;
};
// The checks of "确定", in order: the name (trimmed and written back; 2 to 20 bytes; not the
// name of another set, compared exactly), the start year (this year ± 100) and month (1 to 12),
// the organisation name (8 to 50 bytes), a chosen system, and for "( 不选择 )" the typed code
// structure. The first failure shows its message and refuses with its input.
ZtAddCheck ValidateNewZt(NewZtInput& in);

// The creation steps for a validated input. progress gets the percentage done (10, 20, ... as the
// steps advance, and 100 before the closing message of a created set). true when the set was
// created (its id in *newId), after the message that says so; false after the message of the
// failure, with nothing of the new set left behind (a file that could not be put in place after
// the registration was committed is put there by the next start-up).
bool CreateNewZt(const NewZtInput& in, const std::function<void(int)>& progress = {}, int* newId = nullptr);

// The write steps of CreateNewZt, in their order: the books copied from "lgWrk.mdb" under a name
// of their own, filled from the system's templates, the report definition copied; the registry
// row inserted, the books and the report definition staged under their final names (with
// kZtAddCreating behind); the registry committed; the books and the report definition in place.
enum ZtAddStep {
    kZtAddCopied = 1,
    kZtAddFilled,
    kZtAddTemplateCopied,
    kZtAddRegistered,
    kZtAddBooksStaged,
    kZtAddTemplateStaged,
    kZtAddCommitted,
    kZtAddBooksInPlace,
    kZtAddTemplateInPlace,
};
// Test hook: called after each write step. (A file copy calls ZtAddAfterBlock of setup/MyZtFiles.h
// after each block; start-up finishes an interrupted creation with FinishInterruptedZtWrites.)
inline std::function<void(ZtAddStep step)> ZtAddAfterWrite;

// The double click of the preview: after its warning, the report template of the entry's system
// (bbdy_zd<n>.xlsx in sysdata) opened in the desktop's spreadsheet program as a read-only copy,
// so that nothing done there reaches the template. Nothing happens without such a program.
void ShowZtAddTemplate(const QString& entry);

// The four-step window. The main window creates it, shows it modally and frees it.
class TfrmZtAdd : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmZtAdd(QWidget* parent = nullptr);
    ~TfrmZtAdd() override;

    QTabWidget* PageControl1;
    QLabel *lblHintA, *lblHintB, *lblHintC, *lblHintD;
    // Page 1
    QLineEdit *EditA1, *EditA2, *EditA3;
    QPushButton* ButtonA1;
    // Page 2
    QLineEdit *EditB1, *EditB2, *EditB3, *EditB4, *EditB5;
    QPushButton *ButtonB1, *ButtonB2;
    // Page 3
    QListWidget* lstZD;
    QCheckBox* chkPause_zd;
    QLineEdit* EditC1;
    plat::StringGrid* StrGrdKm;  // 科目预览
    QGroupBox* grpMemo;          // 说明
    QPlainTextEdit* MemoZD;
    QPushButton *ButtonC1, *ButtonC2;
    // Page 4
    QPlainTextEdit* MemoD;
    QProgressBar* ProgressBar1;
    QPushButton *ButtonD1, *ButtonD2, *ButtonD3;

    void FillSystemList();
    void lstZDClick();
    void chkPause_zdClick();
    void StrGrdKmDblClick();
    void EditC1Enter();
    void EditC1Exit();
    void EditA2Exit();
    void EditA3Exit();
    void ButtonD2Click();
    void ButtonD3Click();

    // The report template of the chosen system ("" for none), from zdGL0.bbXls.
    QString TemplateXls() const { return m_templateXls; }

protected:
    bool PreviewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormClose() override;

private:
    void FormCreate();
    void ShowHint(QObject* input);
    void ShowMemo(const QStringList& lines);
    void ShowIntroMemo();
    void FillPreview(const QString& number);

    QWidget* m_previewPanel = nullptr;  // the preview grid with its caption
    Query m_systems;                    // zdGL0, ordered by xh, zdbh
    Query m_preview;                    // kjkmGL0 of the chosen system
    QString m_templateXls;
    bool m_checking = false;  // a leave check is showing its message
};

inline TfrmZtAdd* frmZtAdd = nullptr;

}  // namespace lg
