#pragma once
// The auxiliary-subject editor TfrmJcFz2S: one subject of table fzkmGL (bank or cash account,
// goods, project, department, unit or person, fixed asset) is added or changed. In add mode one
// showing may save several subjects (保存, then 继续增加).
#include <QString>

#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace plat {
class RadioGroup;
}

namespace lg {

class TfrmJcFz2DspKj;

inline QString JcFz2SDbName;
inline int JcFz2SMode = 0;  // 0 add, 2 modify
inline qint64 JcFz2SOldId = 0;
inline QString JcFz2SOldMc;
inline bool JcFz2SSaved = false;
inline bool JcFz2SEditing = false;

// The kind of the kind choice's index (0 户头 .. 5 固定资产) as stored in bh.
int FzBhOfKind(int kind);
// Which fields a kind shows besides name and remark.
struct FzFields {
    bool dwmc = false, address = false, bank = false, bankNo = false, contact = false, foreign = false;
};
FzFields FzFieldsOfKind(int kind);

// What the editor's controls hold.
struct FzInput {
    int kind = -1;                                                                  // index of the kind choice
    QString mc, dwmc, wbMC, address, bankDetail, bankNO, ren, tel, fax, eMail, bz;  // trimmed
    bool foreign = false;
};
// The save of the editor: the checks in order with their messages and question, then the row
// (added to the set in add mode, the subject JcFz2SOldId changed in modify mode). True when
// saved; "保存成功！" has been shown then.
bool JcFz2SSave(FzInput in);

class TfrmJcFz2S : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcFz2S(QWidget* parent = nullptr);
    ~TfrmJcFz2S() override;

    QLabel* lblTitle;
    QLabel* lblZtName;
    QLabel* lblKind;
    plat::RadioGroup* rgKind;
    QLineEdit* edtMc;
    QLineEdit* edtDwmc;
    QLineEdit* edtAddress;
    QLineEdit* edtBankDetail;
    QLineEdit* edtBankNO;
    QLineEdit* edtRen;
    QLineEdit* edtTel;
    QLineEdit* edtFax;
    QLineEdit* edtEMail;
    QLineEdit* edtBz;
    plat::RadioGroup* rgWb;
    QLabel* lblWbMC;
    QLineEdit* edtWbMC;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QPushButton* btnContinue;
    QPushButton* btnExit;
    QPlainTextEdit* memHelp;
    QLabel* lblGdzcNote;

    void btnSaveClick();
    void btnCancelClick();
    void btnContinueClick();
    void btnExitClick();
    void rgKindClick(int kind);
    FzInput ReadInput() const;

protected:
    void FormShow() override;
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;

private:
    void LayOutFields(int kind);
    void EnableByState();
    void ShowDspKj();

    QList<QWidget*> m_rows[10];  // caption and edit of each optional field
    int m_imeIndex = 0;
    TfrmJcFz2DspKj* m_dspKj = nullptr;
};

}  // namespace lg
