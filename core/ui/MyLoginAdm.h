#pragma once
// Operator management: adding, changing and deleting operators, and the way to their rights.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/Check.h"
#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

namespace lg {

// 0 viewing, 1 adding, 3 modifying.
inline int LoginAdmMode = 0;

struct OperatorRow {
    qint64 id = 0;
    QString code;  // trimmed, A to Z lower-cased
    QString name;  // trimmed, A to Z lower-cased
    bool isAdmin = false;
};
QList<OperatorRow> ReadOperatorRows(plat::Dataset& operators);

// Whether "保  存" may save the entry, or why it refuses. Code, name and passwords are taken
// trimmed with A to Z lower-cased; selfId is the operator being modified.
Check CheckOperatorEntry(const QList<OperatorRow>& rows, int mode, qint64 selfId, const QString& code,
                         const QString& name, const QString& password, const QString& password2);
// Whether the administrator flag is set whatever the box says: for the first operator, and for
// the only administrator being modified.
bool OperatorAdminForced(const QList<OperatorRow>& rows, int mode, qint64 selfId);
// Whether the operator may be deleted, or why not: the last administrator stays.
Check CheckOperatorDelete(const QList<OperatorRow>& rows, qint64 id);
inline const QString kLastAdminStays = QStringLiteral("不能删除唯一的管理员(必须始终保持至少一个管理员)。");

class TfrmLoginAdm : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmLoginAdm(QWidget* parent = nullptr);
    ~TfrmLoginAdm() override;

    void lstOperatorsClick();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnSaveClick();
    void btnCancelClick();
    void btnQXClick();

    QLabel* lblHeading;
    QListWidget* lstOperators;  // 所有操作员
    QGroupBox* grpInfo;         // 操作员信息
    QLineEdit* edtBH;
    QLineEdit* edtMC;
    QLineEdit* edtMM;
    QLineEdit* edtMM2;
    QCheckBox* chkAdmin;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QPushButton* btnAdd;
    QPushButton* btnDel;
    QPushButton* btnModi;
    QPushButton* btnExit;
    QPushButton* btnQX;

    Query qryOperators;  // "select id,bh,mc,xh,mm,IsAdmin from urGL order by bh"

protected:
    void FormClose() override;

private:
    void Refill();
    void SetMode(int mode);
    // The operator chosen in the list; without one, "请选择一个操作员。" and false.
    bool SelectedOperator(OperatorRow& out) const;
    qint64 m_selectedId = 0;
};

}  // namespace lg
