#pragma once
// The login window: finds the operator by code, checks the password (replacing an old plain
// password by its hash record), and sets the logged-in operator of MyPubStatus.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "core/Check.h"
#include "core/MyDBUtils.h"
#include "core/ui/MyRights.h"
#include "platform/forms/Form.h"

namespace lg {

// ---- Operators ----------------------------------------------------------------------------

// One operator as the login window found it.
struct OperatorRecord {
    bool found = false;
    qint64 id = 0;
    QString code;      // bh, trimmed and lower-cased
    QString name;      // mc, trimmed
    QString password;  // mm: hash record or plain value
    bool isAdmin = false;
    QString rights;  // qx
};

// Walks the operators of the query in its order and returns the first whose trimmed, lower-cased
// code equals the typed one; nothing is looked up for an empty code.
OperatorRecord FindOperatorByCode(plat::Dataset& operators, const QString& typedCode);

// Outcome of a login check: refused with what the window shows, or ok.
struct LoginCheck : Check {
    bool replaced = false;  // a plain password was replaced by its hash record
};
// The rules of the login check on an operator query: it was read, operators exist, a code is
// typed, it is found, the password fits. A matching plain password is replaced by its hash record in
// "lgSys.mdb" before the check succeeds.
LoginCheck CheckOperatorLogin(plat::Dataset& operators, const QString& typedCode, const QString& typedPassword,
                              OperatorRecord* found = nullptr);

// Writes a fresh hash record of the normalised password into the operator's `mm`.
bool StoreOperatorPassword(qint64 operatorId, const QString& normalizedPassword);

// ---- Login window -------------------------------------------------------------------------

class TfrmLogin : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget* parent = nullptr);
    ~TfrmLogin() override;

    // Reads the operator whose code is typed into m_found (and shows its name).
    void LookUpOperator();
    // The login rules with their messages.
    bool CheckLogin();

    void btnLoginClick();
    void btnPwdClick();
    void btnAdmClick();
    void btnExitClick();

    QLabel* pnlTop;
    QLineEdit* edtBH;  // 代号
    QLineEdit* edtMC;  // 名称 (read-only)
    QLineEdit* edtMM;  // 密码
    QLabel* pnlHint;
    QPushButton* btnLogin;
    QPushButton* btnPwd;
    QPushButton* btnAdm;
    QPushButton* btnExit;

    // The operator query "select * from urGL", open while the window lives.
    Query qryOperators;

protected:
    void FormClose() override;

private:
    void OpenOperators();
    // With exactly one operator, the hint naming its code and, while it is empty, its password.
    void ShowOnlyOperatorHint();
    // The number of operators read; -1 when the table could not be read.
    int OperatorCount() const;
    // Reads the operators again when they could not be read before; false when they still
    // cannot be (the database error message has named the cause).
    bool OperatorsRead();
    OperatorRecord m_found;
};

inline TfrmLogin* frmLogin = nullptr;

}  // namespace lg
