#pragma once
// What the account summary (TfrmScJd2) and the debit/credit/balance overview (TfrmScJdy2) share:
// the list of account sets and the set chosen from it, the year and month edits with their spin
// buttons and checks, the three kinds of account, the read-only result grid with its drawing and
// gestures, and where a sheet built from the grid goes for printing or export.
//
// Both compute only when a set is clicked: a changed year, month or kind empties the grid, and a
// red notice says that the set must be clicked again.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/MyDBUtils.h"
#include "core/MyToXls.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace plat {
class StringGrid;
namespace sheet {
class Sheet;
}
}  // namespace plat

namespace lg {

// The kinds, in the order of their radio buttons.
enum ScJdKind { kScJdZz = 0, kScJdMx = 1, kScJdFz = 2 };

// The set chosen from the list.
struct ScJdZt {
    QString name, dbName, dwmc;  // dbName is empty when the set's file is missing
    QString beginYear, beginMonth, jzYear, jzMonth;
    // name + "(启用年月：" + start + "；记账年月：" + booking + extra + ")"; extra begins with "；".
    QString Description(const QString& extra = {}) const;
};
// "启用年月:" + start year + "." + month + ";记账年月:" + booking year + "." + month.
QString ScPeriodsText(const ScJdZt& z);
// The registry row whose trimmed name is the item's trimmed text. The file is checked with
// ZtDbFileExists (its message when missing), and then left empty.
ScJdZt FindScJdZt(plat::Dataset* sets, const QString& itemText);

// The values the grids hold: plain numbers rounded to 2 places (amounts) or 4 (quantities),
// empty when 0. What they show is ScShownText.
QString ScAmountCell(double v);
QString ScQuantityCell(double v);

// How the data cells of a summary grid are drawn.
struct ScGridLook {
    QSet<int> amountCols;    // "%12.2n"
    QSet<int> quantityCols;  // "%14.4n"
    QSet<int> leftCols;      // left-aligned; every other cell is centred
};
// The text a data cell shows: a number of an amount or quantity column in its format, as the
// output windows show theirs (AmountCellText, QuantityCellText); any other text as it is.
QString ScShownText(const ScGridLook& look, int col, const QString& text);
// Read-only, rows and columns resizable by the user, rows 35 high, cells drawn by the look on one
// line and vertically centred, the current cell in RGB(192, 220, 192) with the window-text colour.
void InstallScGridLook(plat::StringGrid* g, const ScGridLook& look);
// The header row: the titles, each column at its width (-1 hides it), two rows.
void SetScGridColumns(plat::StringGrid* g, const QStringList& titles, const QList<int>& widths);
// Empties every cell but the header and the row numbers, and leaves two rows.
void ClearScGrid(plat::StringGrid* g);
// Widens the look's amount, quantity and left-aligned (code and name) columns that show to the
// widest text they draw below the header, never narrower than they are.
void FitScGridColumns(plat::StringGrid* g, const ScGridLook& look);

// The right mouse button on a cell: the trimmed text of the current cell goes to the open
// calculator when it is a number, otherwise to the clipboard; an empty cell does nothing.
void ScGridRightClick(const QString& text);

inline const QString kScTooLittle = QStringLiteral("没有内容、或者内容太少，都不予预览或导出。");
inline const QString kScNoPrinter = QStringLiteral("需要安装打印机才能预览及打印！");
inline const QString kScPrintFailed = QStringLiteral("打印预览失败！");
inline const QString kScExportFailed = QStringLiteral("导出失败！");
inline const QString kScExportDone = QStringLiteral("导出完毕！");

// The frame of a ruled table sheet whose grid starts in row 4 (the header in rows 4 and 5, the
// data from row 6) and ends in column lastCol and row lastRow: column A 1.5 wide, B 30, the
// others `width` (from firstWidthCol); rows 20.15 high with row 1 at 25 and row 2 at 8; "宋体" 9
// centred; thin rules from B4; the data from column firstNumberCol right-aligned as "#,##0.00";
// column B wrapping; the title in E1 (16, bold), `left` in B3 and `right` in E3; rows 1 to 5
// repeated on every page, centred, landscape, at 100 %.
struct ScTableSheet {
    int lastCol = 2, lastRow = 6;
    int firstWidthCol = 3, firstNumberCol = 3;
    double width = 11.5;
    QString title, left, right;
};
bool FrameScTableSheet(plat::sheet::Sheet& sh, const ScTableSheet& t);

// Builds the sheet; false when it failed.
using ScSheetBuilder = std::function<bool(plat::sheet::Sheet&)>;
// Printing: the sheet goes into a new workbook saved in ReportDir under the cleaned file name,
// which the desktop's spreadsheet program shows for preview and printing. "打印预览失败！" when it
// cannot be built or saved. Without a printer the program still shows it, after ScNoPrinterNotice
// (it previews and writes PDF files); without a program either, OfferWorkbookFolder with
// "需要安装打印机才能预览及打印！" in front. True when shown.
bool PrintScSheet(SpreadsheetApp& app, const QString& fileName, const ScSheetBuilder& build);
// "需要安装打印机才能预览及打印！", then that the workbook at path opens in the program, which
// previews it or writes it as a PDF file.
QString ScNoPrinterNotice(const QString& program, const QString& path);
// Export: the file chosen by ChooseExportPath (folder, the system-data folder refused, the name
// cleaned, the question before an existing file); a new workbook with the sheet replaces it.
// "导出完毕！" or "导出失败！". True when written.
bool ExportScSheet(SpreadsheetApp& app, const QString& fileName, const ScSheetBuilder& build);

// ---- The frame of the two windows ------------------------------------------------------------

class TScJdForm : public plat::Form {
    Q_OBJECT
public:
    QLabel* lblTitle;
    QLabel* pnlZT;
    QListWidget* lstZT;
    QLabel* Panel3;
    QLineEdit* edtY1;
    QSpinBox* UpDownY1;
    QLineEdit* edtM1;
    QSpinBox* UpDownM1;
    QRadioButton* rdoZZ;
    QRadioButton* rdoMX;
    QRadioButton* rdoFZ;
    QCheckBox* chkDspALL;
    plat::StringGrid* StringGrid1;
    QLabel* lblSum;
    QLabel* lblLoading;
    QLabel* lblNOData;
    QLabel* Panel5;
    QPushButton* btnPrint;
    QPushButton* btnToXLS;
    QPushButton* btnClose;

    // The kind chosen (ScJdKind).
    int Kind() const;
    const ScJdZt& Zt() const { return m_zt; }

    virtual void lstZTClick() = 0;
    // The checks of leaving the edits; false (focus back) when refused.
    bool edtY1Exit();
    virtual bool edtM1Exit();
    void rdoKindClick();
    virtual void chkDspALLClick() = 0;
    virtual void StringGrid1Click(int col, int row) = 0;
    virtual void StringGrid1DblClick() = 0;
    void StringGrid1RightClick();
    virtual void btnPrintClick() = 0;
    virtual void btnToXLSClick() = 0;

protected:
    // month1Caption: the caption of the first month's check; its failure and success clear the
    // grid, and with month1NoData the red notice shows as well.
    TScJdForm(const char* name, const QString& title, const QString& loadingText, const QString& month1Caption,
              bool month1NoData, Query& sets, QWidget* parent);

    // Empties the grid (and what was shown of its sums).
    virtual void ClearGrid() = 0;
    // After a kind was chosen and before the grid is emptied.
    virtual void KindChanged() {}
    // A field left: the check that belongs to it (true for a field without one).
    virtual bool FieldExit(QObject* field);
    // The set of the list's current item, with the red notice hidden and Panel3 describing it.
    void ChooseSet();
    // Whether a set is chosen and the grid holds at least two data rows; says so otherwise.
    bool EnoughToOutput() const;
    // Shows or hides lblLoading at once.
    void ShowLoading(bool on);
    // The sheet of the window's title printed (a copy in ReportDir) or exported, as
    // "<set>_<title>.xlsx", with lblLoading shown meanwhile.
    void WriteSheet(bool print, const QString& title, const ScSheetBuilder& build);
    // The grid columns a row's pop-up ledger reads.
    struct RowColumns {
        int code, name, aux;
    };
    // The pop-up ledger of the current row for the period: the row's subject (`subjects` element
    // r for grid row r) when the double click was on the subject column of the auxiliary kind,
    // else its account. Nothing without a set's file or a code.
    void OpenRowLedger(const QString& year, const QString& month, const RowColumns& cols, int kind,
                       const std::vector<qint64>& subjects);

    bool PreviewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormClose() override;

    QHBoxLayout* m_periodRow;  // ends in a stretch; the windows insert before it
    QHBoxLayout* m_kindRow;
    QHBoxLayout* m_panel3Row;
    QHBoxLayout* m_buttonRow;
    QList<QLineEdit*> m_digitEdits;   // digits only (FilterCharKey)
    QList<QLineEdit*> m_numberEdits;  // whole numbers (FilterNumberKey)
    Query& m_sets;
    ScJdZt m_zt;
    bool m_chosen = false;
    SpreadsheetApp m_app;

private:
    QString m_month1Caption;
    bool m_month1NoData;
};

}  // namespace lg
