#pragma once
// The choice of one auxiliary subject for a used account that gets its first attribute: the
// account's earlier rows are put under the subject chosen here.
#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lg {

// The id of the chosen subject as text; "0" while none was confirmed in this showing.
inline QString Sel1FzIdResult = "0";

class TfrmJcKm2S_sel1FzID : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcKm2S_sel1FzID(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QPlainTextEdit* memInfo;
    QComboBox* cmbFz;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();
    void btnCancelClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    Query m_list;  // the subjects of the new attribute's kind group
};

inline TfrmJcKm2S_sel1FzID* frmJcKm2S_sel1FzID = nullptr;

}  // namespace lg
