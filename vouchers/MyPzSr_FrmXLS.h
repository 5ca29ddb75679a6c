#pragma once
// Voucher lines imported from a workbook (TfrmPzSr_FrmXLS, "从 Excel 文件导入凭证"): the lines of a
// year and month range of the first sheet become pzGL rows of one account set. Every row takes
// part in the checks, also rows outside the range; only rows inside it are written, all of them
// in one transaction, after the rules of voucher entry have passed for them. Whole numbers that
// their field cannot take, and amounts and quantities beyond their bounds, are refused naming the
// row and the column; the voucher numbers are checked again inside the write transaction.
#include <QList>
#include <QString>

#include "setup/MyJcYE_FrmXLS.h"

class QLineEdit;

namespace lg {

class TfrmPzSr_FrmXLS;
inline TfrmPzSr_FrmXLS* frmPzSr_FrmXLS = nullptr;
// Set by voucher entry before it shows the dialog: the set's file, its structure, start period
// and booking period; the result after an import.
inline QString PzXlsDbName;
inline QString PzXlsKjgs;
inline int PzXlsBeginYear = 0, PzXlsBeginMonth = 0;
inline int PzXlsJzYear = 0, PzXlsJzMonth = 0;
inline bool PzXlsDone = false;

// One voucher line as read from its sheet row.
struct XlsPzLine {
    int row = 0;
    int year = 0, month = 0, day = 1, pzh = 0, fjs = 0;
    QString zy, kjdm;
    int kjsx = 0;
    qint64 fzdm1 = 0;
    int fzsx = 0;
    double jfsl = 0, jfdj = 0, jfje = 0, dfsl = 0, dfdj = 0, dfje = 0;
};

// The rules of voucher entry that imported lines obey, in this order, the first failure ending
// the check with its message (naming the sheet row): amounts rounded to 2 decimals and quantities
// and prices to 4, the quantity and price of a side without amount cleared; a summary of at most
// 60 bytes; no line whose rounded amounts are both 0; a day that exists in its month; quantity ×
// price agreeing with the amount within 0.01 of the price; each voucher (year, month, number)
// balanced on its rounded totals; months before the start period refused; then voucher entry's
// two questions, once for all lines after the booking month and once for those before it (closed
// months), naming the months: No refuses. True when the lines may be written.
bool CheckImportedVoucherLines(QList<XlsPzLine>& lines, int beginYear, int beginMonth, int jzYear, int jzMonth);

// Imports the lines of XlsImportYear, months XlsImportMonthFrom..XlsImportMonthTo, into the set.
// The maker of every line is the logged-in operator. True when everything was written.
bool ImportPzFromXls(const QString& path, const QString& db);

class TfrmPzSr_FrmXLS : public TXlsImportForm {
    Q_OBJECT
public:
    explicit TfrmPzSr_FrmXLS(QWidget* parent = nullptr);
    ~TfrmPzSr_FrmXLS() override;

    QLineEdit* edtY;
    QLineEdit* edtM1;
    QLineEdit* edtM2;

    void btnYESClick();
    void btnFrmGSClick();
    bool edtYExit();
    bool edtM1Exit();
    bool edtM2Exit();

protected:
    void FormShow() override;
    bool PreviewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace lg
