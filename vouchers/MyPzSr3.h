#pragma once
// Voucher entry's further functions ("其他快捷&K"): renumbering a month by date
// (TfrmPzSr_SortPzh), deleting a range of vouchers (TfrmPzSr_DelSome), and the lines of a copied
// or reversed voucher. The window's menu that calls them is in MyPzSr.cpp.
#include <QList>
#include <QString>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"
#include "vouchers/MyPzSrLines.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QEvent;
class QKeyEvent;
class QWidget;

namespace lg {

class TfrmPzSr_SortPzh;
class TfrmPzSr_DelSome;
inline TfrmPzSr_SortPzh* frmPzSr_SortPzh = nullptr;
inline TfrmPzSr_DelSome* frmPzSr_DelSome = nullptr;
inline QString SortPzhDbName;
inline bool SortPzhDone = false;
inline bool DelSomeConfirmed = false;

// The label of the set's periods the range dialogs show.
QString PzSetPeriodsLabel(int beginYear, int beginMonth, int jzYear, int jzMonth);

// The lines of the shown voucher as the lines of a new one: every line marked for the save,
// without its stored id and its adjustment flag; reversed, the amounts (2 decimals) and
// quantities (4 decimals) change sign, prices and rates stay.
void LinesForNewVoucher(PzLines& lines, bool reverse);

// The makers of the vouchers in a range (trimmed, each once).
QStringList VoucherRangeMakers(const QString& db, int year, int month, int first, int last);
// Deletes the vouchers of a month whose numbers lie in the range, in one transaction; `removed`
// gets the number of vouchers deleted.
TxResult DeleteVoucherRange(const QString& db, int year, int month, int first, int last, int* removed);

// Whether the event is the operator leaving a field of the shown window (not the window losing
// the focus, nor a popup opening, nor the focus given back by RefocusField): the moment its check
// runs.
bool IsFieldLeave(const QWidget* form, const QEvent* event);
// Gives the focus back to a field whose check failed. The field that loses it meanwhile is not
// "left": two wrong fields would otherwise hand the focus to each other for ever.
void RefocusField(QWidget* field);
// The digit filter of range fields: true when the key, typed into one of the edits, is refused.
bool RefusesNonDigitKey(QWidget* focus, const QList<QLineEdit*>& edits, const QKeyEvent* e);

// The year and month edits (and the number range) of the two dialogs, with their checks when
// left and their digit filter.
class TPzRangeForm : public plat::Form {
    Q_OBJECT
public:
    TPzRangeForm(const char* name, const QString& caption, bool withNumbers, QWidget* parent);

    QLabel *lblZtmc, *lblYM;
    QLineEdit *edtY, *edtM, *edtPzh1 = nullptr, *edtPzh2 = nullptr;
    QPushButton *btnYES, *btnNO;

    bool edtYExit();
    bool edtMExit();
    bool edtPzh1Exit();
    bool edtPzh2Exit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool PreviewKey(QKeyEvent* event) override;
    QList<QLineEdit*> Edits() const;
};

class TfrmPzSr_SortPzh : public TPzRangeForm {
    Q_OBJECT
public:
    explicit TfrmPzSr_SortPzh(QWidget* parent = nullptr);
    ~TfrmPzSr_SortPzh() override;
    void btnYesClick();
    void btnNOClick();
};

class TfrmPzSr_DelSome : public TPzRangeForm {
    Q_OBJECT
public:
    explicit TfrmPzSr_DelSome(QWidget* parent = nullptr);
    ~TfrmPzSr_DelSome() override;
    void btnYESClick();
    void btnNOClick();
};

}  // namespace lg
