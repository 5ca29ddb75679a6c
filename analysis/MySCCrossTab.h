#pragma once
// The cross table TfrmScCrossTab ("会计科目与辅助科目交叉查询表"): for one account set and one
// month, the accounts against the auxiliary subjects of one kind, one group of quantity, unit
// price and amount per column, with one of six balance or movement figures; the axes can be
// swapped and each column group switched to another figure from its header. Read from the saved
// query JDY_YM_Kmfz6; rows and columns are told apart by account code and subject id, so two
// accounts or subjects of one name keep their own figures.
#include <QList>
#include <QString>
#include <QStringList>

#include "core/MyDBUtils.h"
#include "core/MyToXls.h"
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace plat {
class RadioGroup;
class StringGrid;
namespace sheet {
class Sheet;
}
}  // namespace plat

namespace lg {

class TfrmScCrossTab;
inline TfrmScCrossTab* frmScCrossTab = nullptr;
// The account sets that are not hidden, paused ones included (the window only reads).
inline Query dsZtScCrossTab;

// The six figures of rdoGrpNR and the popup, in their order.
struct CrossFigure {
    QString caption, amountField, quantityField;
};
const QList<CrossFigure>& CrossFigures();
// The dataset filter of a kind of rdoGrpSX (0 户头 … 4 单位).
QString CrossKindFilter(int kind);

// The data states.
enum { kCrossNothing = 0, kCrossNoData = 1, kCrossNoKind = 2, kCrossLoading = 3, kCrossLoaded = 4 };

// One row or column name: an account (code) or a subject (id), with its label.
struct CrossItem {
    QString code;   // the account code, or the subject id as text
    QString label;  // an account: code + " " + name; a subject: its name (with its id when two share it)
};
// The accounts and subjects of the filtered data, in the order in which they first occur.
void CrossItems(plat::Dataset& data, QList<CrossItem>& accounts, QList<CrossItem>& subjects);

// The items down the grid and across it.
struct CrossGrid {
    QList<CrossItem> rows, cols;
    bool subjectsAsColumns = true;
};
// The three texts (quantity, price, amount) of one record for a figure; empty when 0.
QStringList CrossCellTexts(const plat::Dataset& record, int figure);

// The sheet of a preview or export: the grid from sheet row 4, the titles above.
struct CrossSheetInput {
    const plat::StringGrid* grid = nullptr;
    QString ztName, year, month;
    bool amountsOnly = false;
};
bool WriteCrossSheet(plat::sheet::Sheet& sh, const CrossSheetInput& in);

class TfrmScCrossTab : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmScCrossTab(QWidget* parent = nullptr);
    ~TfrmScCrossTab() override;

    QLabel* lblTitle;
    QListWidget* lstZT;
    QLabel* Panel3;
    QLineEdit* edtY1;
    QSpinBox* UpDownY1;
    QLineEdit* edtM1;
    QSpinBox* UpDownM1;
    plat::RadioGroup* rdoGrpSX;
    plat::RadioGroup* rdoGrpNR;
    plat::RadioGroup* rdoGrpJE_SL;
    plat::RadioGroup* rdoGrpKJ_FZ;
    plat::StringGrid* StringGrid1;
    QLabel* Panel4;
    QLabel* lblMemo;
    QLabel* lblLoading;
    QLabel* Panel5;
    QPushButton* btnPrint;
    QPushButton* btnToXLS;
    QPushButton* btnHelp;
    QPushButton* btnClose;

    int DataState() const { return m_state; }
    QString DbName() const { return m_dbName; }

    void lstZTClick();
    void PeriodChanged();
    void rdoGrpSXClick();
    void rdoGrpNRClick();
    void ApplyJeSlWidths();
    void rdoGrpKJ_FZClick();
    // Switches the column group of grid column `col` to figure `figure` (the popup's choice).
    void SwitchCrossGroup(int col, int figure);
    void StringGrid1Click();
    void btnPrintClick();
    void btnToXLSClick();

protected:
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadCrossData(bool fresh);
    void BuildCrossGrid();
    void FillCrossGrid();
    void FillGroup(int group, int figure);
    void OutputCrossTab(bool print);
    void DrawCell(QPainter& p, int col, int row, const QRect& rect);

    QString m_ztName, m_dbName;
    int m_beginY = 0, m_beginM = 0;
    int m_state = kCrossNothing;
    Query m_data;
    CrossGrid m_grid;
    SpreadsheetApp m_app;
};

}  // namespace lg
