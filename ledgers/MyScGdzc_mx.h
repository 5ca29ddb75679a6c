#pragma once
// The fixed-asset ledger TfrmScGdzc_mx ("固定资产明细账"): the book of one fixed asset for a year and
// a range of months, one row per voucher line that touches it on a cost account (attribute 14)
// or an accumulated-depreciation account (attribute 13) plus the opening and total rows, with
// quantity and unit price, the cost and depreciation columns and the net value. It reads the
// saved query gdzc_mx1 and writes nothing.
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/MyDBUtils.h"
#include "ledgers/books/MyLedgerRows.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace plat {
class StringGrid;
}

namespace lg {

class TfrmScGdzc_mx;
inline TfrmScGdzc_mx* frmScGdzc_mx = nullptr;
// The account sets that are not hidden, paused ones included (the window only reads).
inline Query dsZtScGdzc_mx;

// The grid's columns; rows 0 and 1 are the titles, the data start at row 2.
enum FixedAssetLedgerCol {
    kGmxNo = 0,
    kGmxYear,
    kGmxMonth,
    kGmxDay,
    kGmxPzh,
    kGmxFjs,
    kGmxZy,
    kGmxQuantity,
    kGmxPrice,
    kGmxCostDebit,
    kGmxCostCredit,
    kGmxCostBalance,
    kGmxDeprDebit,
    kGmxDeprCredit,
    kGmxDeprBalance,
    kGmxNet,
    kGmxFlag,
    kGmxXh,
    kGmxColCount
};

// One row of gdzc_mx1: a book row, the line's number within its voucher and the attribute of the
// row's account (14 cost, 13 depreciation).
struct FixedAssetBookRow {
    LedgerRow row;
    int xhInPzh = 0;
    int kjsx = 0;
};
std::vector<FixedAssetBookRow> ReadFixedAssetBook(plat::Dataset& book);

// The accounts of attributes 13 and 14 bound the book: from the first code to the last code
// followed by "z". False when the set has none (or they cannot be read).
bool FixedAssetAccountRange(const QString& dbFile, QString& lowCode, QString& highCode);
// The book of the year's months month1 to month2 (bound as numbers).
bool OpenFixedAssetBook(Query& book, const QString& dbFile, const QString& lowCode, const QString& highCode,
                        const QString& yearText, int month1, int month2);

// The data rows of one asset's ledger (18 cells each, from grid row 2): one row per distinct
// (year, month, flag, voucher, line) of its book rows in book order, the cost and depreciation
// sides put in their columns, each balance carried down to the rows that did not touch it, the
// total rows given the latest balances, and the net value on every row. Rows of months before
// firstMonth are not shown but carry their balances into the first shown row, so a range that
// starts later in the year still shows both balances on every row.
QList<QStringList> FixedAssetLedgerRows(const std::vector<FixedAssetBookRow>& book, qint64 assetId, int firstMonth = 1);

class TfrmScGdzc_mx : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmScGdzc_mx(QWidget* parent = nullptr);
    ~TfrmScGdzc_mx() override;

    QLabel* lblTitle;
    QWidget* pnl_zt;
    QComboBox* cmbZT;
    QLabel* lblBeginYM;
    QLineEdit* edtY;
    QSpinBox* UpDownY1;
    QLineEdit* edtM1;
    QSpinBox* UpDownM1;
    QLineEdit* edtM2;
    QSpinBox* UpDownM2;
    QListWidget* chkLstGdzc;
    QWidget* pnl_gdzcInfo;
    QCheckBox* chkLockToZY;
    QWidget* pnl_grid;
    QPlainTextEdit* mem_no_gdzc;
    plat::StringGrid* StringGrid1;
    QLabel* lblLoading;
    QPushButton* btnToXls;
    QPushButton* btnClose;

    void cmbZTSelect();
    void chkLstGdzcClick();
    bool edtYExit();
    bool edtM1Exit();
    bool edtM2Exit();
    void chkLockToZYClick();
    // The voucher of the current row in the voucher viewer.
    void StringGrid1DblClick();
    void btnToXlsClick();

    // The chosen set's database file (empty when none is chosen or its file is missing).
    QString DbName() const { return m_dbName; }

protected:
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;

private:
    void BuildFixedAssetLedgerHeader();
    void ClearGrid();
    void FillFixedAssetList();
    bool LoadFixedAssetLedgerData();
    void FillFixedAssetLedgerGrid();
    void DrawCell(QPainter& p, int col, int row, const QRect& rect);

    QString m_dbName, m_ztName;
    QString m_lowCode, m_highCode;
    Query m_assets;
    std::vector<FixedAssetBookRow> m_book;
    bool m_bookOpen = false;
    bool m_reload = true;
};

}  // namespace lg
