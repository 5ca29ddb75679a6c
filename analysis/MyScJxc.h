#pragma once
// The stock and purchase-sale-stock tables TfrmScJxc ("库存表、进销存表"): for one account set and
// one month, the goods kept as auxiliary subjects of accounts with the attribute 4 "实物加数量":
// per item its opening stock, purchases, goods issued, sales, gross margin and closing stock
// (quantity, unit price, amount), a balance check, optional subtotals by account and a total row;
// yearly (year to date) or monthly. With sales accounts ticked it is a purchase-sale-stock table.
// The table is worked out by FillStockTable over the month's period balances; the window shows it,
// previews it and exports it.
#include <QList>
#include <QString>
#include <QStringList>

#include "core/MyDBUtils.h"
#include "core/MyToXls.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace plat {
class RadioGroup;
class StringGrid;
namespace sheet {
class Sheet;
}
}  // namespace plat

namespace lg {

class TfrmScJxc;
inline TfrmScJxc* frmScJxc = nullptr;
// The account sets that are not hidden, paused ones included (the window only reads).
inline Query dsZtScJxc;

enum {
    kJxcCols = 25,
    kJxcFirstRow = 3,
    kJxcCheckCol = 21,
    kJxcIdCol = 22,
    kJxcCodeCol = 23,
    kJxcKindCol = 24,
};

// The month's period balances of the goods (attribute 4, assets or income), with the subject's
// name and unit, for (year, month); an empty result of the same shape when `empty`.
bool LoadStockTableData(Query& q, const QString& dbFile, int year, int month, bool empty);

struct JxcGoods {
    qint64 id = 0;
    QString mc, dwmc;
};
struct JxcChoice {
    QStringList stockCodes, stockNames, salesCodes, salesNames;
    bool byStock = false, bySales = false;  // classified by the stock or the sales accounts
    bool yearly = true;
    bool startMonth = false;  // the chosen month is the set's start month
};
// The rows from grid row 3 on, the total row last, 25 cells each (column 0 left empty).
QList<QStringList> FillStockTable(plat::Dataset& current, plat::Dataset& previous, const QList<JxcGoods>& goods,
                                  const JxcChoice& c);

// The checks before a run: the message and whether the run goes on; the classification boxes
// that must be unticked are said through the two flags.
struct JxcCheck {
    QString message;
    bool run = true;
    bool untickStock = false, untickSales = false;
};
JxcCheck CheckStockTableInputs(int year, int month, int beginYear, int beginMonth, int stockTicked, int salesTicked,
                               bool byStock, bool bySales);

// The sheet of a preview or export: the grid's shown columns up to the balance check.
struct JxcSheetInput {
    const plat::StringGrid* grid = nullptr;
    QString dwmc, year, month;
};
bool LayoutStockTableWorkbook(plat::sheet::Sheet& sh, const JxcSheetInput& in);

class TfrmScJxc : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmScJxc(QWidget* parent = nullptr);
    ~TfrmScJxc() override;

    QLabel* lblTitle;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QComboBox* cmbZT;
    QLabel* lblBegin_JzYM;
    QLineEdit* edtY;
    QSpinBox* UpDownY;
    QLineEdit* edtM;
    QSpinBox* UpDownM;
    QListWidget* chkLstKm_sp;
    QCheckBox* chkFL_sp;
    QLabel* lblKm_sp_sm;
    QListWidget* chkLstKm_sr;
    QCheckBox* chkFL_sr;
    QPlainTextEdit* memKm_sr;
    plat::RadioGroup* rdoGrpY_M;
    QProgressBar* prgBar1;
    QPushButton* btnYes;
    QPushButton* btnNO;
    QPushButton* btnHelp;
    QCheckBox* chkLockSP;
    QCheckBox* chkSale;
    QCheckBox* chkDspSumOnly;
    plat::RadioGroup* rdoGrpDot;
    plat::StringGrid* StringGrid1;
    QPushButton* btnPrint;
    QPushButton* btnToXls;

    void cmbZTSelect();
    void btnYesClick();
    void ShowSaleColumns();
    void chkDspSumOnlyClick();
    void chkLockSPClick();
    void ExportStockTableWorkbook(int mode);  // 0 preview and print, 1 export

    QString DbName() const { return m_dbName; }

protected:
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;

private:
    void ClearStockTable();
    void BuildStockTableHeader();
    void DrawCell(QPainter& p, int col, int row, const QRect& rect);

    QString m_dbName, m_ztName, m_dwmc;
    int m_beginY = 0, m_beginM = 0;
    Query m_goods, m_current, m_previous;
    SpreadsheetApp m_app;
};

}  // namespace lg
