#pragma once
// The universal summary TfrmScTotal ("万能汇总统计"): the voucher lines of one account set for a
// year and a range of months, grouped by up to five of seven items (month, day, voucher number,
// summary, account, auxiliary subject, and an interval of one of six debit or credit figures) in
// the order the operator ticked them, with the count of lines, the quantities and amounts and the
// average prices per group and a totals row. In cross mode the last ticked item becomes groups of
// six columns per value. The window only reads; the grid goes to a workbook.
//
// The statement, the ranking, the checks, the totals and both grid layouts are plain functions
// beside the window, so that they are tested without it.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <vector>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace plat {
class Dataset;
class RadioGroup;
class StringGrid;
}  // namespace plat

namespace lg {

class TfrmScTotal;
inline TfrmScTotal* frmScTotal = nullptr;
// Every set that is not hidden, paused ones included.
inline Query dsZtScTotal;

inline constexpr int kSummaryItems = 7;
inline constexpr int kMinSummaryItems = 1;
inline constexpr int kMaxSummaryItems = 5;
// Item numbers, as the check boxes chkItem1 .. chkItem7 carry them.
enum SummaryItemNo { kItemMonth = 1, kItemDay, kItemPzh, kItemZy, kItemAccount, kItemSubject, kItemInterval };

struct SummaryItem {
    QString caption;  // the check box's caption (item 7 takes its interval caption)
    QString alias;    // the result field; item 7's is its interval caption
    QString suffix;   // after a value in the cross header
};
// Item 1 to 7.
const SummaryItem& SummaryItemAt(int item);

// The figure that item 7 cuts into intervals, by the index of rdoGrpNum (0 to 5).
struct SummaryValueField {
    QString field;     // the line's column
    QString name;      // the radio item: "借方数量", ...
    QString interval;  // the interval caption: "借方数量区间", ...
};
const SummaryValueField& SummaryValueFieldAt(int index);

// Ranks of the seven items, index 0 for item 1: 0 untick, else the position in the order of
// ticking; the ticked items hold 1 to n without gaps.
using SummaryRanks = std::array<int, kSummaryItems>;
// Item `item` (1 to 7) ticked or unticked: a newly ticked item ranks after every other, an
// unticked one gives up its rank and the items above it move down one.
void RenumberSummaryItems(SummaryRanks& ranks, int item, bool ticked);
// The ticked item numbers in rank order.
QList<int> ItemsInRankOrder(const SummaryRanks& ranks);

// What a summary is asked for, as the condition tab holds it.
struct SummaryRequest {
    SummaryRanks ranks{};
    bool crossMode = false;
    bool level1 = true;  // "仅一级科目"
    int valueIndex = 2;  // rdoGrpNum
    QString bounds[4];   // edtDJ1 .. edtDJ4 as typed
    int year = 0, month1 = 1, month2 = 12;
};

// The outcome of CheckSummaryItems: on success the bounds as parsed numbers (empty counts 0).
struct SummaryCheck {
    bool ok = false;
    QString message;  // shown on failure; empty when a message is not wanted
    int n = 0;        // ticked items
    double bounds[4] = {0, 0, 0, 0};
};
SummaryCheck CheckSummaryItems(const SummaryRequest& req);

// One interval of item 7: its label and its condition on the figure.
struct SummaryInterval {
    QString label;
    bool hasLow = false, hasHigh = false;
    double low = 0, high = 0;  // low < f <= high
};
// The intervals of the bounds, 2 to 5 of them, covering every value once. A bound counts as
// blank when it is 0; the labels show the bounds as typed.
std::vector<SummaryInterval> SummaryIntervals(const double bounds[4], const QString texts[4]);

// A statement with its binds in order.
struct SummarySql {
    QString sql;
    QVariantList binds;
};
// The statement of a checked request: one row over every line of the period when nothing is
// ticked, else the grouped statement. Every value (period, bounds, labels) is bound.
SummarySql PrepareSummarySql(const SummaryRequest& req, const SummaryCheck& check);
SummarySql BuildAllVouchersSql(const SummaryRequest& req);
SummarySql BuildGroupedSummarySql(const SummaryRequest& req, const SummaryCheck& check);

// The result fields of a request, in order: the keys in rank order (the account gives its code,
// "kjdm" or "kjdm_1j", and "会计科目"; item 7 its interval caption), or "统计项目" when nothing
// is ticked, then the seven figures.
QStringList SummaryResultFields(const SummaryRequest& req);
inline const QStringList kSummaryFigures = {QStringLiteral("记录条数"),    QStringLiteral("借方数量"),
                                            QStringLiteral("借方金额"),    QStringLiteral("借方平均单价"),
                                            QStringLiteral("贷方数量"),    QStringLiteral("贷方金额"),
                                            QStringLiteral("贷方平均单价")};

// The totals of a flat result: the four sums over every record, amounts rounded to 2 decimals and
// quantities to 4, and the average prices as amount total / quantity total rounded to 2 (0
// without quantity).
struct SummaryTotals {
    double jfsl = 0, jfje = 0, jfdj = 0, dfsl = 0, dfje = 0, dfdj = 0;
};
SummaryTotals ComputeSummaryTotals(plat::Dataset& ds);

// The layout numbers of the result grid: F leading columns (column 0 and the key columns) and W
// value columns before the totals block.
struct SummaryLayout {
    bool cross = false;
    int n = 0;
    int fixedCols = 1;  // F
    int valueCols = 6;  // W
    int lastItem = 0;   // the item that becomes columns in cross mode
};
SummaryLayout SummaryLayoutOf(const SummaryRequest& req, int n, int values);

// Flat grid: the header of the fields, one row per record with "0" and "0.00" left empty, and the
// totals row.
void BuildFlatSummaryGrid(plat::StringGrid* grid, plat::Dataset& ds);

// Cross mode: the distinct values of the last item's field, trimmed, an empty one as "（空）",
// sorted by the item's own kind: months, days and voucher numbers as numbers, the intervals in
// their order, text in the `lg` order.
inline const QString kEmptyValue = QStringLiteral("（空）");
QStringList CollectLastItemValues(plat::Dataset& ds, int lastItem, const QString& field);
// The cross grid: three header rows, one row per combination of the key fields, six columns per
// value and a totals block, the totals row last. The progress bar may be null.
void BuildPivotSummaryGrid(plat::StringGrid* grid, plat::Dataset& ds, const SummaryLayout& layout,
                           const QStringList& values, const QString& lastField, QProgressBar* progress);

// The column choice of the result: fixed columns F when locked, and each value column shown at
// 120 or hidden as its box says. shown[] follows chkJfSL, chkJfDJ, chkJfJE, chkDfSL, chkDfDJ,
// chkDfJE.
void ApplySummaryColumnChoice(plat::StringGrid* grid, const SummaryLayout& layout, bool lockLeft,
                              const std::array<bool, 6>& shown);
// What a cell of the result grid shows.
QString SummaryCellText(const plat::StringGrid* grid, const SummaryLayout& layout, int col, int row);

class TfrmScTotal : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmScTotal(QWidget* parent = nullptr);
    ~TfrmScTotal() override;

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QComboBox* cmbZT;
    QLabel* lblJzYM;
    QLineEdit* edtY;
    QSpinBox* UpDownY;
    QLineEdit* edtM1;
    QSpinBox* UpDownM1;
    QLineEdit* edtM2;
    QSpinBox* UpDownM2;
    QCheckBox* chkItem[kSummaryItems];  // chkItem1 .. chkItem7
    QLabel* lblOrder[kSummaryItems];    // lblOrder1 .. lblOrder7
    plat::RadioGroup* rdoGrpNum;
    QLineEdit* edtDJ[4];  // edtDJ1 .. edtDJ4
    QCheckBox* chkItem5_1j;
    QCheckBox* chkLastAsCol;
    QProgressBar* prgBar1;
    QPushButton* btnHelp;
    QPushButton* btnClear;
    QPushButton* btnConfirm;
    QPushButton* btnClose;
    plat::StringGrid* StringGrid1;
    QCheckBox* chkLockLeft;
    QCheckBox* chkJfSL;
    QCheckBox* chkJfDJ;
    QCheckBox* chkJfJE;
    QCheckBox* chkDfSL;
    QCheckBox* chkDfDJ;
    QCheckBox* chkDfJE;
    QPushButton* btnGridColHide;
    QPushButton* btnToXls;

    void cmbZTSelect();
    void btnConfirmClick();
    void btnToXlsClick();
    void btnGridColHideClick();
    void ResetSummaryItems();
    void ApplyColumnChoice();
    bool edtYExit();
    bool edtMExit(bool start);

    const SummaryRanks& Ranks() const { return m_ranks; }
    QString DbName() const { return m_dbName; }
    const SummaryLayout& Layout() const { return m_layout; }
    plat::Dataset* Result() const { return m_result.get(); }

protected:
    bool PreviewKey(QKeyEvent* event) override;
    void FormClose() override;

private:
    void ItemClicked(int item);
    void ShowRanks();
    void OpenVoucherOfRow(int row);
    bool ReadRequest(SummaryRequest& req);

    QString m_dbName;
    int m_beginYear = 0, m_beginMonth = 0;
    int m_runYear = 0;
    SummaryRanks m_ranks{};
    SummaryLayout m_layout;
    Query m_result;
};

}  // namespace lg
