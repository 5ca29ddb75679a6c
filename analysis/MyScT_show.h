#pragma once
// The dynamic T-accounts TfrmScT_show ("动态丁字账"): for one account set and one month, one small
// grid per level-1 account with the opening balance, every voucher line of the month (debits on
// the left, credits on the right, each with its voucher number), the month's and the year's
// totals and the closing balance, laid out in columns across the window and scaled by a zoom.
// Voucher numbers and amounts in a range are highlighted; a double click on "#n" opens the
// voucher; the layout can be exported as it stands on the screen.
//
// The data step (LoadTAccountData, BuildTAccounts) and the placement (ComputeTAccountMetrics,
// ArrangeTAccounts) are plain functions; the window only makes the grids and places them.
#include <QList>
#include <QPoint>
#include <QString>
#include <array>
#include <vector>

#include "core/MyDBUtils.h"
#include "core/MyToXls.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QWidget;

namespace plat {
class StringGrid;
namespace sheet {
class Sheet;
}
}  // namespace plat

namespace lg {

class TfrmScT_show;
inline TfrmScT_show* frmScT_show = nullptr;
// The account sets that are not hidden, paused ones included (the window only reads).
inline Query dsZtScT_show;

// ---- The data step --------------------------------------------------------------------------

struct TAccountLine {
    int pzh = 0;
    double jfje = 0, dfje = 0;
};
struct TAccountData {
    Connection connection;  // the queries below read through it
    Query month;            // JDY_YM_Kmzz1 of the month
    // The month's voucher lines in voucher-number order, under the month's row of their level-1
    // account (by row number from 1).
    std::vector<std::vector<TAccountLine>> lines;
};
// The month's level-1 balances and its voucher lines (only that month's, through the period
// index). False when a query failed (its message shown).
bool LoadTAccountData(TAccountData& d, const QString& dbFile, int year, int month);

// The statement that reads the month's voucher lines (year and month bound).
QString TAccountLinesSql();

struct TAccountContent {
    bool nc = false, yc = true, pz = true, yj = true, lj = false, ym = true;
};
struct TAccount {
    QString kjdm, mc;
    bool creditNormal = false;
    std::vector<std::array<QString, 4>> rows;  // rows[0] the title
};
// The opening balance of the month: the balance at the start of the year in a January that is
// not the set's start month, otherwise the balance at the start of the month, which is the
// closing balance of the month before (0 for an account without figures then).
QString TAccountOpening(const TAccountData& d, int year, int month, int beginYear, int beginMonth);
// One T-account per balance row of the month, in query order.
QList<TAccount> BuildTAccounts(const TAccountData& d, int year, int month, int beginYear, int beginMonth,
                               const TAccountContent& content);

// ---- Placement ------------------------------------------------------------------------------

struct TAccountMetrics {
    int leftMargin = 10, topMargin = 10;
    int hGap = 20, vGap = 20, fontSize = 9, rowHeight = 20;
    int widths[4] = {40, 100, 100, 40};
    int columns = 1;  // layout columns
    int GridWidth() const { return widths[0] + widths[1] + widths[2] + widths[3] + 3; }
};
// The metrics at zoom z (each the smallest whole number not below base × z / 100; the margins
// unscaled) and the layout columns: `fixedColumns`, or with autoFit as many as the width takes;
// at least 1 and at most n.
TAccountMetrics ComputeTAccountMetrics(int zoom, int clientWidth, int n, int fixedColumns, bool autoFit);
// The top-left corner of each T-account of the given heights. Column layout: each goes into the
// column whose bottom is highest (the leftmost on a tie); aligned rows (sameRowHeight): account i
// into column i mod k, each run of k sharing one top below the tallest of the run before.
QList<QPoint> ArrangeTAccounts(const QList<int>& heights, const TAccountMetrics& m, bool sameRowHeight);

// The sheet of the export: every T-account at the place it has on the screen.
struct TAccountSheetInput {
    QList<const plat::StringGrid*> grids;
    QList<QPoint> places;
    TAccountMetrics metrics;
    int zoom = 100;
};
bool LayoutTAccountWorkbook(plat::sheet::Sheet& sh, const TAccountSheetInput& in);

class TfrmScT_show : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmScT_show(QWidget* parent = nullptr);
    ~TfrmScT_show() override;

    QWidget* pnl_set;
    QComboBox* cmbZT;
    QLabel* lblYM;
    QLineEdit* edtY;
    QSpinBox* UpDownY;
    QLineEdit* edtM;
    QSpinBox* UpDownM;
    QPushButton* btnOK;
    QLineEdit* edtPzh;
    QSpinBox* UpDownPzh;
    QLineEdit* edtJE1;
    QSpinBox* UpDownJe1;
    QLineEdit* edtJE2;
    QSpinBox* UpDownJe2;
    QLineEdit* edtZoom;
    QSpinBox* UpDownZoom;
    QLineEdit* edtKMs;
    QSpinBox* UpDownKMs;
    QCheckBox* chkKms2Scr;
    QCheckBox* chkKmHSame;
    QCheckBox* chkNC;
    QCheckBox* chkYC;
    QCheckBox* chkYM;
    QCheckBox* chkYJ;
    QCheckBox* chkLJ;
    QCheckBox* chkPZ;
    QPushButton* btnToXLS;
    QLabel* lblLoading;
    QScrollArea* scrollBox;

    void cmbZTSelect();
    void btnOKClick();
    void RebuildTAccounts();
    void RelayoutTAccounts();
    void RepaintTAccounts();
    // The double click on the current cell of a T-account.
    void ShowTAccountVoucher(plat::StringGrid* grid);
    void btnToXLSClick();

    const QList<plat::StringGrid*>& Grids() const { return m_grids; }
    const TAccountMetrics& Metrics() const { return m_metrics; }
    QString DbName() const { return m_dbName; }

protected:
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FreeTAccounts();
    void MakeTAccounts();
    void ArrangeGrids();
    void DrawTAccountCell(plat::StringGrid* g, QPainter& p, int col, int row, const QRect& rect);
    TAccountContent Content() const;

    QString m_ztName, m_dbName;
    int m_beginY = 0, m_beginM = 0, m_year = 0, m_month = 0;
    TAccountData m_data;
    bool m_loaded = false;
    QList<plat::StringGrid*> m_grids;
    QList<QPoint> m_places;
    TAccountMetrics m_metrics;
    QWidget* m_board = nullptr;
    bool m_building = false, m_closing = false;
    SpreadsheetApp m_app;
};

}  // namespace lg
