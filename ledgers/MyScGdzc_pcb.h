#pragma once
// The fixed-asset inventory TfrmScGdzc_pcb ("固定资产盘存表"): for one account set and one
// year-month the fixed assets held at the month's end, by fixed-asset account ("类别"), asset by
// asset ("明细") or asset by asset with their accounts ("类别＋明细"), each with quantity, cost,
// accumulated depreciation and net value, headed by a totals row when there are two rows or more.
// It reads the saved queries gdzc_JDY_YM_52 (per account) and gdzc_JDY_YM_51 (per asset) and
// writes nothing.
#include <QList>
#include <QString>
#include <QStringList>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace plat {
class RadioGroup;
class StringGrid;
}  // namespace plat

namespace lg {

class TfrmScGdzc_pcb;
inline TfrmScGdzc_pcb* frmScGdzc_pcb = nullptr;
// The account sets that are not hidden, paused ones included (the window only reads).
inline Query dsZtScGdzc_pcb;

// The layouts of rdoGrpLX.
enum FixedAssetLayout : int { kGdzcByAccount = 0, kGdzcByAsset = 1, kGdzcByAccountAndAsset = 2 };
inline const QString kGdzcTotalsText = QStringLiteral("━━━【合计】━━━");

// The titles of a layout's columns, and their widths (-1 hidden).
QStringList FixedAssetInventoryTitles(int layout);
int FixedAssetInventoryWidth(int layout, int col);
// The columns that stay in place while the grid scrolls with the lock on: up to the name.
int FixedAssetInventoryLockedCols(int layout);

// LoadFixedAssetInventory: the accounts of the set ("类别") or its assets at the end of the
// month, through the saved query with ("0", "z", year, month); without withZero only the assets
// whose cost and net value are both above 0.
bool LoadFixedAssetInventory(Query& q, const QString& dbFile, int layout, const QString& yearText,
                             const QString& monthText, bool withZero);

struct FixedAssetTotals {
    double quantity = 0, unitPrice = 0, cost = 0, depreciation = 0, net = 0;
};
// The totals over every row; the unit price is the cost over the quantity, to 4 decimals (0 for
// a quantity of 0). "类别" has no quantity.
FixedAssetTotals FixedAssetInventoryTotals(plat::Dataset& q, int layout);
// The grid's data rows with their row numbers: the totals row first when the dataset has two
// rows or more, then one row per dataset row.
QList<QStringList> FixedAssetInventoryRows(plat::Dataset& q, int layout);

class TfrmScGdzc_pcb : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmScGdzc_pcb(QWidget* parent = nullptr);
    ~TfrmScGdzc_pcb() override;

    QLabel* lblTitle;
    QLabel* pnl_zt;
    QListWidget* lstZT;
    QLabel* pnl_ztInfo;
    QCheckBox* chkLockToMc;
    QLineEdit* edtY;
    QSpinBox* UpDownY;
    QLineEdit* edtM;
    QSpinBox* UpDownM;
    QCheckBox* chkDspZero;
    plat::RadioGroup* rdoGrpLX;
    QWidget* pnl_grid;
    QPlainTextEdit* mem_no_gdzc;
    plat::StringGrid* StringGrid1;
    QPushButton* btnToXls;
    QPushButton* btnClose;

    void lstZTClick();
    bool edtYExit();
    bool edtMExit();
    void chkDspZeroClick();
    void rdoGrpLXClick();
    void chkLockToMcClick();
    void btnToXlsClick();

    // The chosen set's database file (empty when none is chosen or its file is missing).
    QString DbName() const { return m_dbName; }

protected:
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;

private:
    void ClearGrid();
    void BuildFixedAssetInventoryHeader();
    void FillFixedAssetInventoryGrid();
    void LoadAndFill();
    void DrawCell(QPainter& p, int col, int row, const QRect& rect);
    bool SetHighlighted() const;

    QString m_dbName, m_ztName;
    Query m_inventory;
};

}  // namespace lg
