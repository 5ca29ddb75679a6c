#pragma once
// Reservations of auxiliary subjects for one account (TfrmJcKjFzFilt): a subject whose flMC holds
// an account code may be used only by that account; one with an empty flMC by every account whose
// attribute belongs to its kind group.
#include <QHash>
#include <QString>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"
#include "setup/MyJcKm2S.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace lg {

// True after 保存, false after 放弃.
inline bool JcKjFzFiltSaved = false;
// After a save that changed something: the kind choice the accounts window is to show (-1 none).
inline int JcKjFzFiltKind = -1;

// An item of the account list: the code padded with blanks to 20 characters, the name, 100
// blanks and the attribute number.
QString FiltAccountItem(const QString& code, const QString& name, int sx);
// The code (the first 20 characters, trimmed) and the attribute (every digit that ends the item).
void ParseFiltAccountItem(const QString& item, QString& code, int& sx);
// The kind choice of the accounts window for an attribute's kind group (0 户头 .. 5 固定资产), -1
// for none.
int FzKindIndexOfKjsx(int sx);
// The writes of a save: every subject row (id, mc, flMC) whose trimmed name is ticked and is not
// yet reserved for the code gets it; every one not ticked that is reserved for the code is freed.
// Subjects reserved for another account and not ticked stay as they are.
SqlSteps FiltSaveSteps(plat::Dataset* subjects, const QString& code, const QHash<QString, bool>& ticked);

class TfrmJcKjFzFilt : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcKjFzFilt(QWidget* parent = nullptr);

    QComboBox* cmbKm;
    QLabel* lblSx;
    QListWidget* chkFz;
    QPushButton* btnAll;
    QPushButton* btnNone;
    QPushButton* btnInvert;
    QPushButton* btnSave;
    QPushButton* btnCancel;

    void cmbKmSelect();
    void btnSaveClick();
    void btnCancelClick();

protected:
    void FormClose() override;

private:
    QString m_code;
    int m_sx = 0;
    Query m_subjects;
};

}  // namespace lg
