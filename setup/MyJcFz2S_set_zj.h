#pragma once
// Fixed-asset cards (the f_ columns of fzkmGL on subjects of kind 13, and of the older kind 14)
// and their depreciation plan, with the grid window TfrmJcFz2S_set_zj ("录入固定资产信息") in
// which the cards of one account set are edited in batch.
//
// The plan: an asset is depreciated in every month from (f_y1, f_m1) to (f_y2, f_m2), both
// included; a month's depreciation is the quantity held times f_per_per, never more than the net
// value that remains; f_per_per 0 means none. It is charged to the leaf account f_kjdm with the
// auxiliary subject f_fzdm1.
#include <QHash>
#include <QString>
#include <QStringList>

#include "core/Check.h"
#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"
#include "setup/MyJcKm2S.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace plat {
class StringGrid;
}

namespace lg {

// ---- The plan ---------------------------------------------------------------------------------

struct GdzcPlan {
    int y1 = 0, m1 = 0, y2 = 0, m2 = 0;
    double perPer = 0;
};
// The months the plan covers: (y2 − y1) × 12 + (m2 − m1) + 1.
int GdzcPlanMonths(const GdzcPlan& p);
bool GdzcInPlan(const GdzcPlan& p, int year, int month);
// The depreciation of the month for the quantity held and the net value that remains: quantity ×
// f_per_per rounded to 2 decimals, at most the net value; 0 outside the plan, for f_per_per 0 and
// when nothing remains.
double GdzcMonthDepreciation(const GdzcPlan& p, int year, int month, double quantity, double netValue);

// What the number fields of a card take, the grid and the workbook import alike: a value beyond
// is refused, never cut. Years (f_y1, f_y2, f_buy_y) 0 (not given) or kMinYear..kMaxYear, months
// (f_m1, f_m2, f_buy_m) 0..12, the years of use (f_use_y) 0..kMaxGdzcUseYears; the monthly
// depreciation (f_per_per) from 0 up to the amount bound, the residual value (f_resi_v) within it.
inline constexpr int kMaxGdzcUseYears = 100;
// Whether the field is one of the whole-number fields above.
bool GdzcWholeField(const QString& field);
// The refusal names the field by its caption.
Check CheckGdzcWhole(const QString& field, const QString& caption, qint64 value);
Check CheckGdzcDecimal(const QString& field, const QString& caption, double value);
// The last month depreciated never lies before the first (when both years are given).
Check CheckGdzcPlanOrder(const GdzcPlan& p);

// ---- The grid ---------------------------------------------------------------------------------

// Columns of the grid (0 the row number; 1 to 6 hidden).
enum GdzcCol {
    kGzId = 1,
    kGzMark,
    kGzKjdm,
    kGzFzdm1,
    kGzKjsx,
    kGzFzsx,
    kGzName,
    kGzDwmc,
    kGzBz,
    kGzY1,
    kGzM1,
    kGzY2,
    kGzM2,
    kGzPerPer,
    kGzKjText,
    kGzFzText,
    kGzNo,
    kGzLb,
    kGzFirm,
    kGzBuyY,
    kGzBuyM,
    kGzUseY,
    kGzResiV,
    kGzDepart,
    kGzStatus,
    kGdzcColCount
};
QStringList GdzcTitles();
int GdzcWidth(int col);
// Columns that take digits only, and the decimal ones (at most 2 places).
bool GdzcDigitCol(int col);
bool GdzcDecimalCol(int col);

// What the check and the filling look up on the set.
struct GdzcKm {
    QString mc;
    int sx = 0;
};
struct GdzcFz {
    int bh = 0;
    QString mc;
    int sx = 0;
};
struct GdzcLookups {
    QHash<QString, GdzcKm> leaves;   // leaf accounts by trimmed code
    QHash<qint64, GdzcFz> subjects;  // auxiliary subjects by id
    QHash<qint64, double> unitCost;  // the assets' unit price at the booking month, where they have one
};
// Reads the three lists (leaf accounts, subjects, the unit prices of gdzc_pcb at the booking month).
bool LoadGdzcLookups(const QString& db, const QString& jzYear, const QString& jzMonth, GdzcLookups& out);

// The cells of one card's row (row number left empty).
QStringList GdzcRowCells(const plat::Dataset& card, const GdzcLookups& l);
// The check of one data row (cells as the grid holds them, row its number): empty when it passes,
// else the message. Column 5 reads "0" when column 15 is empty.
QString CheckGdzcRow(const QStringList& cells, int row, const GdzcLookups& l);
// The write of one row's card.
SqlStep GdzcSaveStep(const QStringList& cells);

// ---- The window -------------------------------------------------------------------------------

class TfrmJcFz2S_set_zj;

inline TfrmJcFz2S_set_zj* frmJcFz2S_set_zj = nullptr;
// The usable account sets (paused ones left out: the window writes), and the chosen set.
inline Query dsZtSetZj;
inline QString SetZjDbName, SetZjZtName, SetZjJzYear, SetZjJzMonth;

// Opens the window for the accounts window; false when no set could be offered.
bool RunJcFz2S_set_zj();

class TfrmJcFz2S_set_zj : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmJcFz2S_set_zj(QWidget* parent = nullptr);
    ~TfrmJcFz2S_set_zj() override;

    QComboBox* cmbZT;
    QLabel* lblF5;
    QLabel* lblNote;
    QCheckBox* chkLockToMC;
    plat::StringGrid* StringGrid1;
    QPlainTextEdit* Memo1;
    QPushButton* btnToXLS;
    QPushButton* btnSave;
    QPushButton* btnCancel;

    void cmbZTSelect();
    void chkLockToMCClick();
    void btnSaveClick();
    void btnToXLSClick();
    // The check before a save; false after its message (or silently when there is no data).
    bool CheckGrid();
    // The row's cells as the check and the save read them.
    QStringList RowCells(int row) const;

protected:
    void FormShow() override;
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;

private:
    void SetUpGrid();
    void ClearGrid();
    void FillGrid();
    void LockColumns();
    void Mark(int row);
    void PickAccount(int row);
    void PickSubject(int row);
    void ShowGdzc(int row);
    bool RowUsable(int row) const;

    GdzcLookups m_lookups;
    Query m_cards;
    bool m_filling = false;
};

}  // namespace lg
