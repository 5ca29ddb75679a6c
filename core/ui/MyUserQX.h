#pragma once
// The rights of each operator: one tick per row of the rights table.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

namespace lg {

// The line of an operator in the list: the code followed by blanks to 6 characters (cut at 6),
// then the name.
QString OperatorLine(const QString& code, const QString& name);
// Which rows of the rights table a stored rights string ticks ("1" ticks, anything else not).
QList<bool> RightsTicks(const QString& rights, int rows);
// The rights string saved for the ticks: "1" ticked, "0" not, padded with "1" to 120.
QString RightsFromTicks(const QList<bool>& ticks);

class TfrmUserQX : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmUserQX(QWidget* parent = nullptr);
    ~TfrmUserQX() override;

    void lstOperatorsClick();
    void chkRightsClickCheck();
    void btnSaveClick();

    QListWidget* lstOperators;  // 现有操作员如下：
    QLabel* lblSet;             // 请设置：
    QListWidget* chkRights;     // the check list of rights
    QPushButton* btnSave;
    QPushButton* btnExit;

    Query qryOperators;  // "select * from urGL order by mc"

protected:
    void FormClose() override;

private:
    qint64 m_selectedId = 0;
};

}  // namespace lg
