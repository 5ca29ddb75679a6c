#pragma once
// The depreciation voucher TfrmPzSr_zj ("自动生成折旧凭证"): fills a new voucher in voucher entry
// with the month's fixed-asset depreciation, one debit line per expense account and subject
// charged and one credit line per asset on the accumulated-depreciation account. It writes only
// into the grid, below the lines already typed there; the voucher is stored when it is saved.
#include <QList>
#include <QString>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"
#include "vouchers/MyPzSrLines.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lg {

class TfrmPzSr_zj;

// Set by voucher entry before it shows the dialog.
inline QString PzZjDbName;
inline QString PzZjZtName;
inline QString PzZjYear;
inline QString PzZjMonth;
// The dialog, created on first use and kept until voucher entry closes; FreePzSrZj frees it.
inline TfrmPzSr_zj* frmPzSr_zj = nullptr;

// A row of gdzc_zjb1: one asset and its depreciation of the month.
struct ZjAsset {
    QString id, mc;
    double zj1m = 0, netValue = 0;
};
// A row of gdzc_zjb2: what one expense account and subject is charged.
struct ZjCharge {
    QString kjdm, fzdm1;
    double zj1m = 0;
};
// An auxiliary subject: id, name, attribute.
struct ZjAux {
    QString id, mc, sx;
};

// The generated lines: the debit lines (one per charge, the last taking what balances the
// credits) and then the credit lines (one per asset, none above its net value) on zjKm; each
// numbered from 1, marked as new.
PzLines DepreciationLines(const KmEntry& zjKm, const QList<ZjAsset>& assets, const QList<ZjCharge>& charges,
                          const QList<KmEntry>& accounts, const QList<ZjAux>& aux);
// A line that holds nothing typed: no summary, no account, no amounts.
bool IsBlankPzLine(const PzLine& line);
// The grid after generated lines: the typed lines kept, the blank lines at their end dropped,
// the generated lines below them; column 0 numbered from 1.
PzLines AppendGeneratedLines(const PzLines& grid, const PzLines& generated);
// Voucher entry's grid (when open) gets the generated lines below its typed ones; PzSrModified.
void AppendToVoucherEntry(const PzLines& generated);

// What the set's file gives for a month.
struct ZjRead {
    int state = 0;  // 0 lines made, 1 no accumulated-depreciation account, 2 no depreciation, -1 unreadable
    PzLines lines;
};
ZjRead ReadDepreciationLines(const QString& db, const QString& year, const QString& month);

class TfrmPzSr_zj : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmPzSr_zj(QWidget* parent = nullptr);

    QLabel* lblZtmc;
    QLabel* lblYM;
    QPlainTextEdit* Memo1;
    QPushButton* btnYES;
    QPushButton* btnNO;

    void FormShow() override;
    void btnYESClick();
    void btnNOClick();
};

void FreePzSrZj();

}  // namespace lg
