#pragma once
// Copying and receiving account sets (TfrmZTCopy, "复制与接收账套"): a new set made from one of
// this installation, completely or from a new start month, or sets taken from another
// installation's data root. Every database file is copied through the engine's online backup, and
// a copy or receive that fails leaves neither a registry row nor a file of the new set behind.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/Check.h"
#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace lg {

// What a copy takes. A full copy takes everything but the name; a partial one starts at the
// typed month with the chosen contents.
struct ZtCopyInput {
    QString name;
    bool full = false;
    QString year, month;      // start of a partial copy, as typed
    bool base = false;        // organisation name and signatories
    bool fzkm = false;        // auxiliary subjects
    bool csye = false;        // opening balances (implies fzkm)
    bool qmpz = true;         // automatic-voucher definitions
    bool bbsj = true;         // report definition and generated reports
    bool noYeNoCopy = false;  // auxiliary subjects without balance rows are dropped
};

// The checks of "开始复制", in order; the first failure shows its message.
Check ValidateZtCopy(ZtCopyInput& in, qint64 sourceId);
// The copy of set sourceId for a validated input. progress gets 0..100. true with the new id in
// *newId after "复制完毕！"; false after the failure's message, with nothing of the new set left.
bool CopyZt(const ZtCopyInput& in, qint64 sourceId, const std::function<void(int)>& progress = {},
            qint64* newId = nullptr);

// The opening balances of a partial copy that starts at (year, month), from the source's own
// opening rows and vouchers: as steps that insert them into the new set's yeGL.
bool PartialCopyBalanceSteps(const QString& sourceDb, int beginYear, int beginMonth, int year, int month,
                             SqlSteps& steps);

// The other installation's data root, ending in "/": empty (after its message) when it is this
// installation or holds no "sysdata/lgSys.mdb".
QString CheckOtherInstallation(const QString& folder);
// Receives the sets of the other installation's registry with these ids: each gets a new row here
// and copies of its database, report definition and reports; then every quick report missing here.
// A name that clashes with a set here refuses before anything is received. A set without its
// database there, or whose files cannot be copied, leaves nothing here and ends the receive with
// its message; the sets received before it stay. The received sets are upgraded, and "接收完毕！"
// is shown when every one came.
bool ReceiveZts(const QString& otherRoot, const QList<qint64>& otherIds);

class TfrmZTCopy : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmZTCopy(QWidget* parent = nullptr);
    ~TfrmZTCopy() override;

    QTabWidget* PageControl1;
    // "复制账套"
    QRadioButton *rdoCopy1, *rdoCopy2;
    QLineEdit *edtZtmc0, *edtBeginY0, *edtBeginM0;
    QComboBox* cmbZT;
    QLabel *lblBegin, *lblJz;
    QCheckBox *chkBase, *chkKjkm, *chkFzkm, *chkCsye, *chkQmpz, *chkBbsj, *chkFzkm_NoYeNoCopy;
    QProgressBar *ProgressBar1, *ProgressBar2;
    QPushButton *btnCopy, *btnClose1, *btnHelp;
    // "接收账套"
    QListWidget *lstThis, *chkOther;
    QLabel* lblOther;
    QPushButton *btnFolder, *btnReceive, *btnClose2;

    void cmbZTSelect();
    void btnCopyClick();
    void btnFolderClick();
    void btnReceiveClick();

private:
    void ShowKind();
    Query m_other;  // the other installation's registry
    QString m_otherRoot;
    qint64 m_sourceId = 0;
};

inline TfrmZTCopy* frmZTCopy = nullptr;
inline Query dsZtZTCopy;

void RunZTCopy();

}  // namespace lg
