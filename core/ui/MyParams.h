#pragma once
// The run-parameters window: which spreadsheet program is tried first, the order of voucher
// lines, the findings of voucher entry and voucher check, and the input method of the summary
// column. It edits section "RunParams" of the "lg.ini" beside the executable.
#include <QMap>
#include <QString>

#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace lg {

// What the window shows and writes, read from and written to "lg.ini".
struct RunParamsChoice {
    bool wpsFirst = false;
    QMap<QString, bool> on;  // the on/off keys: ticked when on
    int ime = 0;             // index in the input-method list; -1 none
};
RunParamsChoice ReadRunParamsChoice();
void WriteRunParamsChoice(const RunParamsChoice& c);

class TfrmParams : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmParams(QWidget* parent = nullptr);

    QRadioButton* rbExcel;
    QRadioButton* rbWps;
    QCheckBox* chkPZOrder;
    QCheckBox* chkShowMultiJD;
    QCheckBox* chkCheckMultiJD;
    QCheckBox* chkCheckKjkm_LbFx;
    QCheckBox* chkCheckQmjz_kjkm;
    QCheckBox* chkCheckQmjz_order;
    QCheckBox* chkCheckQmjz_zy;
    QCheckBox* chkCheckSzkm_fx;
    QCheckBox* chkCheckSzkm_jdph;
    QCheckBox* chkCheckSzkm_ye0;
    QComboBox* cmbIME;
    QPushButton* btnConfirm;
    QPushButton* btnCancel;

    // The check box of an on/off key.
    QCheckBox* SwitchBox(const QString& key) const;

    void FormCreate();
    void btnConfirmClick();
    void btnCancelClick();

private:
    QMap<QString, QCheckBox*> m_switches;
};

// The window while it exists; the main window creates and frees it.
inline TfrmParams* frmParams = nullptr;

}  // namespace lg
