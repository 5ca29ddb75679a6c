#pragma once
// The balance pop-up TfrmDspYE: for a voucher line's account and auxiliary subject, the
// year-start balance, the month's and the year's debit and credit totals and the month-end
// balance, in amounts and, for quantities or foreign currency, in those too. It only reads.
#include <QString>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QLabel;

namespace lg {

class TfrmDspYE;
inline TfrmDspYE* frmDspYE = nullptr;
inline QString DspYeDbName, DspYeYear, DspYeMonth, DspYeKjdm, DspYeKjmc, DspYeKjsx, DspYeFzdm1, DspYeFzmc, DspYeFzsx;

// The six sums of a balance row set, each row's value rounded to 2 decimals before it is added:
// year start, month debit, month credit, year debit, year credit, month end.
struct DspYeSums {
    bool any = false;
    double v[6] = {};
};
DspYeSums SumBalanceRows(plat::Dataset& rows, const char* const fields[6]);

class TfrmDspYE : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmDspYE(QWidget* parent = nullptr);

    QLabel *lblYM, *lblKM, *lblFZ, *lblJETitle, *lblSLTitle;
    QLabel *lblNCJE, *lblJFJEYJ, *lblDFJEYJ, *lblJFJELJ, *lblDFJELJ, *lblBYJEYE;
    QLabel *lblNCSL, *lblJFSLYJ, *lblDFSLYJ, *lblJFSLLJ, *lblDFSLLJ, *lblBYSLYE;

    void ShowQuantityColumn(bool visible);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    Query m_rows;
};

}  // namespace lg
