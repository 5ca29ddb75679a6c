#pragma once
// Copying a range of vouchers of one month into a month of the open account set, from another
// installation's set, another set here or the same set (where the copy may also be a move).
#include <QList>
#include <QPair>
#include <QString>

#include "core/Check.h"
#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QCheckBox;

namespace plat {
class RadioGroup;
}

namespace lg {

// Inputs and results of the copy window, set by voucher entry.
inline int PzCopyMode = 0;  // 1 another installation, 2 another set here, 3 this set
inline QString PzCopyDstDb;
inline QString PzCopyDstKjgs;
inline int PzCopyBeginYear = 0;
inline int PzCopyBeginMonth = 0;
inline QString PzCopySrcDb;
inline QString PzCopySrcKjgs;
inline QString PzCopySrcSysDir;
inline int PzCopyCount = 0;
inline bool PzCopyDone = false;

// The duplicate-number rules, in the order of the window's radio group.
enum PzCopyEqu { kPzEquCopyNone = 0, kPzEquSkipTaken = 1, kPzEquToEnd = 2 };

struct PzCopyRequest {
    int mode = 3;
    QString srcDb, dstDb, dstName;
    int srcYear = 0, srcMonth = 0, first = 1, last = 1;
    int dstYear = 0, dstMonth = 0;
    int equ = kPzEquCopyNone;
    bool move = false;  // mode 3 only
};

// The day a voucher keeps in the target month: its own, or the month's last when it is longer.
int ClipPzDay(int year, int month, int day);

// The new number of each source number (ascending), by the rule, over the target month's numbers
// before the run; a skipped voucher is left out. Rule "全部凭证都不复制" with a clash gives no pair
// and sets *clash to the first clashing number (0 otherwise).
QList<QPair<int, int>> PlanCopyNumbers(const QList<int>& source, const QList<int>& target, int equ, int* clash);

// Every account code of the source range exists in the target as a leaf with the same attribute.
Check CheckSourceAccounts(const PzCopyRequest& req);

// The target's id of the source's auxiliary subject (same kind and name), 0 when none.
qint64 MapAuxSubjectId(const QString& srcDb, const QString& dstDb, qint64 srcId);

// The writes that add to the target the auxiliary subjects the source range uses and the target
// lacks (kind, name, attribute, currency and search codes); *added counts them.
SqlSteps AddMissingAuxSubjectsSteps(const PzCopyRequest& req, int* added = nullptr);

// Copies or moves the range by the rule, the added subjects included, in one transaction, inside
// which the target month's numbers are read and the new numbers planned (another running copy
// writing into the month waits, or the busy text kSetBusyText after the busy timeout); the
// refusal's message, or ok with *count the vouchers copied (0 when the rule copied nothing, with
// the rule's message in *note).
Check CopyVoucherRange(const PzCopyRequest& req, int* count, QString* note = nullptr);

// What the window's fields hold when "确定" is pressed (the source's structure for modes 1 and 2).
struct PzCopyFields {
    QString srcYear, srcMonth, first, last, dstYear, dstMonth;
    QString srcKjgs;
};

// A run of "确定": needs the right to add vouchers (its own message), then the checks in order,
// each refusing with its message, then the copy. Ok with *done the closing message, and *note
// the duplicate rule's message when it copied nothing.
Check RunPzCopy(PzCopyRequest req, const PzCopyFields& f, int* count, QString* done, QString* note = nullptr);

// The copy window: gathers the source, the range, the target month and the rule, and runs the copy.
class TfrmPzSr_FrmOther;
inline TfrmPzSr_FrmOther* frmPzSr_FrmOther = nullptr;

class TfrmPzSr_FrmOther : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmPzSr_FrmOther(QWidget* parent = nullptr);
    ~TfrmPzSr_FrmOther() override;

    QLabel *lblTitle, *lblDir_frm, *lblZtmc_to;
    QWidget *pnlDir_frm, *pnlZT_frm, *pnlYMPzh_frm, *pnlDel_Old;
    QPushButton *btnDir_frm, *btnYES, *btnNO;
    QComboBox* cmbZT_frm;
    QLineEdit *edtY_frm, *edtM_frm, *edtPzh1_frm, *edtPzh2_frm, *edtY_to, *edtM_to;
    plat::RadioGroup* rdoGrpEqu;
    QCheckBox* chkDelOld;
    QPlainTextEdit* Memo1;
    QProgressBar *prgBar1, *prgBar2;

    void btnDir_frmClick();
    void cmbZT_frmSelect();
    void btnYESClick();
    void btnNOClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool PreviewKey(QKeyEvent* event) override;

private:
    bool CheckEdit(QLineEdit* e);
    QList<QLineEdit*> Edits() const;
    Query m_zt;  // the source's list of account sets
};

}  // namespace lg
