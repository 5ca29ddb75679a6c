#pragma once
// Auxiliary subjects taken from another account set (TfrmJcFz2FrmQtZT, "从其他账套导入辅助科目"):
// all of the source set's subjects, or those with a balance at the end of a month, leaving out
// those the receiving set already has. The copy is one transaction, and a copied subject never
// keeps a reference into the source set: its charged account (f_kjdm), charged subject (f_fzdm1)
// and reservation (flMC) are mapped to the receiving set's codes and ids, or cleared and reported.
#include <QString>
#include <QStringList>
#include <functional>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace lg {

class TfrmJcFz2FrmQtZT;

// The receiving set's database file (set by the accounts window), the chosen source set's, and
// whether an import ran in this showing.
inline QString JcFz2FrmQtZTToDb;
inline QString JcFz2FrmQtZTFromDb;
inline bool JcFz2FrmQtZTDone = false;

struct FzCopyResult {
    bool ok = false;
    int count = 0;       // subjects copied
    QStringList report;  // references that were cleared, one line each
    QString error;       // the engine's text when the copy failed (nothing was written)
};
// Copies the subjects of fromDb into toDb as the dialog's 确定 does. With onlyWithBalance only the
// subjects with a quantity or amount balance at the end of (year, month) in the source. progress
// gets the position and the end of the bar.
FzCopyResult CopyFzFromOtherZt(const QString& fromDb, const QString& toDb, bool onlyWithBalance, const QString& year,
                               const QString& month, const std::function<void(int, int)>& progress = {});
// The closing message of a copy.
QString FzCopyMessage(const FzCopyResult& r);

// The account sets the dialog offers as sources (paused ones left out).
inline Query dsZtJcFz2FrmQtZT;

class TfrmJcFz2FrmQtZT : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcFz2FrmQtZT(QWidget* parent = nullptr);
    ~TfrmJcFz2FrmQtZT() override;

    QComboBox* cmbZT;
    QLabel* lblToZt;
    QCheckBox* chkOnlyYe;
    QLineEdit* edtYear;
    QLineEdit* edtMonth;
    QProgressBar* prgBar;
    QLabel* lblNote;
    QPushButton* btnOK;
    QPushButton* btnExit;

    void cmbZTSelect();
    void btnOKClick();
    // The checks on leaving the two edits; false when the focus went back.
    bool edtYearExit();
    bool edtMonthExit();

protected:
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace lg
