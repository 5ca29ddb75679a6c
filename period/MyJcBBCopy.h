#pragma once
// Importing a report definition: the definition workbook of one account set replaced by the
// template of an accounting system or by another set's definition, after a question, the
// operator's password and a check that both use the same account-code structure.
#include <QString>

#include "core/Check.h"
#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace lg {

class TfrmJcBBCopy;
inline TfrmJcBBCopy* frmJcBBCopy = nullptr;
// Set by the report design window before the window is shown: the target's definition file
// name (in SysDataDir) and its account-code structure.
inline QString JcBBCopyToXls;
inline QString JcBBCopyToKjgs;
inline Query JcBBCopyZdList;  // the accounting systems of "lgFrm.mdb"
inline Query dsZtJcBBCopy;    // the usable sets

// The structure test: a source of another structure would give wrong reports.
Check CheckDefinitionStructure(const QString& sourceKjgs, const QString& targetKjgs, const QString& targetName);
// The source copied over the target as a whole, or nothing changed: a target that a spreadsheet
// program holds open is refused (the operator's unsaved work lives there), and a failed write
// leaves the old target.
Check ReplaceDefinition(const QString& sourcePath, const QString& targetPath);

class TfrmJcBBCopy : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcBBCopy(QWidget* parent = nullptr);
    ~TfrmJcBBCopy() override;

    QLabel* lblToZTMC;
    QLabel* lblKjzd;
    QRadioButton* rdoFrmZD;
    QComboBox* cmbFrmZD;
    QRadioButton* rdoFrmZT;
    QComboBox* cmbFrmZT;
    QPlainTextEdit* Memo1;
    QPushButton* btnYES;
    QPushButton* btnNO;

    void rdoClick();
    void cmbFrmZDSelect();
    void cmbFrmZTSelect();
    void btnYESClick();

protected:
    void FormClose() override;

private:
    QString m_zdKjgs, m_zdXls, m_ztKjgs, m_ztXls;
};

}  // namespace lg
