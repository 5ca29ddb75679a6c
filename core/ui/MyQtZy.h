#pragma once
// Summary phrases (TfrmQtZy, "摘要维护"): the stored phrases of zyGL that voucher entry offers,
// with add, delete, save, cancel and the filling of missing search codes.
#include <QString>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QPushButton;

namespace plat {
class StringGrid;
}

namespace lg {

// Fills the empty pinyin and Wubi codes of every phrase from its first 6 characters; rows that
// have codes keep them. false after the database error message.
bool FillZyCodes();

class TfrmQtZy : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmQtZy(QWidget* parent = nullptr);

    plat::StringGrid* grdZy;  // 摘要短语, 拼音码, 五笔码 and the hidden id, a row per phrase
    QPushButton *btnAdd, *btnDel, *btnCodes, *btnSave, *btnCancel;

    void btnAddClick();
    void btnDelClick();
    void btnSaveClick();
    void btnCancelClick();
    void btnCodesClick();
    bool Editing() const { return m_newRow > 0; }

private:
    void Reload();
    void SetEditing(bool on);
    void RowEdited(int col, int row);
    int m_newRow = 0;  // the grid row of the phrase being added, 0 when none
    bool m_loading = false;
};

inline TfrmQtZy* frmQtZy = nullptr;

}  // namespace lg
