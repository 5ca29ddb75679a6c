#pragma once
// The change of signatories TfrmPzSr_modiZD ("修改凭证制单人等信息"): the set's supervisor,
// poster and checker and the logged-in operator put onto the voucher being modified, or onto a
// range of vouchers of one month at once.
#include <QString>

#include "core/Check.h"
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace plat {
class RadioGroup;
}

namespace lg {

class TfrmPzSr_modiZD;
inline TfrmPzSr_modiZD* frmPzSr_modiZD = nullptr;
inline QString ModiZdZg, ModiZdJz, ModiZdSh, ModiZdOperator;
// 1 after "确定", 0 after "取消"; voucher entry clears it before the dialog and after a save.
inline int ModiZdApply = 0;

// The batch change over the vouchers first..last of a month, automatic vouchers left alone.
struct ModiZdBatch {
    int changed = -1;      // vouchers changed, -1 when the update failed
    bool refused = false;  // right 56 was missing for another operator's voucher
};
// Whether another operator made a voucher of the range (then right 56 is needed).
bool RangeHasOthersVouchers(const QString& db, int year, int month, int first, int last);
ModiZdBatch ApplyBatchSignatories(const QString& db, int year, int month, int first, int last);

class TfrmPzSr_modiZD : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmPzSr_modiZD(QWidget* parent = nullptr);

    plat::RadioGroup* rdoGrpMode;
    QWidget* Panel1;
    QLineEdit *edtY, *edtM, *edtPzh1, *edtPzh2;
    QLabel *lblNewZG, *lblNewZD;
    QPlainTextEdit* Memo1;
    QPushButton *btnYES, *btnNO;

    void rdoGrpModeClick();
    void btnYESClick();
    void btnNOClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool PreviewKey(QKeyEvent* event) override;
};

}  // namespace lg
