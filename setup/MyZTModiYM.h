#pragma once
// Change of an account set's start period (TfrmZTModiYM, "修改账套启用年月"): the opening
// balances move with the start month, balance rows of the years in between are cleared, and the
// booking month becomes the new start month.
#include <QString>
#include <QStringList>

#include "core/Check.h"
#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lg {

// A set's start period and where it moves.
struct ZtPeriodChange {
    qint64 id = 0;
    QString dbFile;
    int oldY = 0, oldM = 0, oldJzY = 0, oldJzM = 0;
    int newY = 0, newM = 0;
    bool Later() const { return newY > oldY || (newY == oldY && newM > oldM); }
    bool Unchanged() const { return newY == oldY && newM == oldM; }
    // The years whose balance rows are cleared: from the old year + 1 to the new year when the
    // year moves later, the new year itself when it moves earlier, none within one year.
    QList<int> ClearedYears() const;
};

// The explanation of what the change does, for the memo ("●影响：" ...); empty when unchanged.
QStringList ZtPeriodEffects(const ZtPeriodChange& c);
// Whether the set's file holds a voucher line dated before (year, month).
bool HasVouchersBefore(const QString& dbFile, int year, int month);
// The change itself: the registry row (start and booking month) first, then in one transaction
// of the set's file the clearing of the years between and the move of the opening rows; when
// that fails, the registry row gets its old months back. Refused with the message to show.
Check ChangeZtStartPeriod(const ZtPeriodChange& c);

class TfrmZTModiYM : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmZTModiYM(QWidget* parent = nullptr);
    ~TfrmZTModiYM() override;

    QComboBox* cmbZT;
    QLineEdit *edtOldY, *edtOldM, *edtNewY, *edtNewM;
    QPushButton *btnYES, *btnNO;
    QPlainTextEdit* Memo1;

    void cmbZTSelect();
    bool edtNewYExit();
    bool edtNewMExit();
    void btnYESClick();

private:
    void ShowGeneral();
    void ShowEffects();
    ZtPeriodChange m_change;  // dbFile empty: no set chosen, or its file is missing
};

inline TfrmZTModiYM* frmZTModiYM = nullptr;
inline Query dsZtZTModiYM;

void RunZTModiYM();

}  // namespace lg
