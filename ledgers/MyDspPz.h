#pragma once
// The voucher viewer TfrmDspPz: one voucher of an account set, read-only, as a voucher form with
// its heading, its lines, the debit and credit totals and the extra facts of the line clicked.
// Every window that drills into a voucher opens it the same way: create it with itself as owner,
// set lblZtmc and the four inputs, show it modally, free it. ShowVoucher does all of that.
#include <QString>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"
#include "vouchers/MyPzSrLines.h"

class QLabel;

namespace plat {
class StringGrid;
}

namespace lg {

class TfrmDspPz;
inline TfrmDspPz* frmDspPz = nullptr;
// The inputs, all text: the set's database file (a bare name is a file in SysDataDir) and the
// voucher's year, month and number in decimal digits.
inline QString DspPzDbName, DspPzYear, DspPzMonth, DspPzPzh;

// The whole opening protocol in one call: a fresh viewer owned by `owner`, "账套名称：" + ztName,
// the inputs set, shown modally, freed, and the inputs cleared again.
void ShowVoucher(QWidget* owner, const QString& ztName, const QString& dbName, const QString& year,
                 const QString& month, const QString& pzh);

// How the lines of a voucher follow each other, as an ORDER BY list after whatever orders the
// vouchers: PZOrder "0" (the default) keeps the entered order (XhInPzh, then id); any other value
// puts the debit lines (no credit amount) first by their amount, then the credit lines by theirs,
// so that a negative credit never sorts among the debits.
QString VoucherLineOrder(bool enteredOrder);
// The order PZOrder of the run parameters asks for.
QString VoucherLineOrder();

// The line grid holds the columns 0 to 22 of voucher entry's line model (vouchers/MyPzSrLines.h):
// 0 to 5 shown, the others carrying each line's data, 7 and 9 the attribute and currency flag the
// chart and the subjects hold now, 21 and 22 those stored on the line.
inline constexpr int kDspPzCols = 23;

class TfrmDspPz : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmDspPz(QWidget* owner = nullptr);
    ~TfrmDspPz() override;

    QLabel* lblTitle;
    QLabel* lblZtmc;
    QLabel* lblY;
    QLabel* lblM;
    QLabel* lblD;
    QLabel* lblPzh;
    QLabel* lblFjs;
    plat::StringGrid* StringGrid1;
    QLabel* lblHj;
    QLabel* pnlJfHj;
    QLabel* pnlDfHj;
    QLabel* lblFjxx;
    QLabel* lblKjdm;
    QLabel* lblKjsx;
    QLabel* lblJfsl;
    QLabel* lblJfdj;
    QLabel* lblDfsl;
    QLabel* lblDfdj;
    QLabel* lblRjz;
    QLabel* lblRjz1;
    QLabel* lblRjz2;
    QLabel* lblRjz3;

    // The line of a grid row, as voucher entry's line model holds it.
    PzLine RowLine(int row) const;
    PzLines GridLines() const;
    // The facts of a data row in the detail panel (after filling and on every click), from the
    // attribute and currency flag stored on the line.
    void ShowLineDetails(int row);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void SetUpGrid();
    void FillGrid();
    void ShowTotals();

    QString m_order;
    Query m_lines;
    Query m_accounts;
    Query m_subjects;
};

}  // namespace lg
