#pragma once
// The voucher entry window TfrmPzSr ("记  账  凭  证"): one voucher of a chosen account set at a
// time, its header, its lines in the grid, moving between the vouchers of a month, and adding,
// modifying, saving and deleting. The line logic and the writes are in MyPzSrLines.h; this
// module reads the controls, calls them and shows what they say. Its members are defined in
// MyPzSr.cpp (window, header, navigation, states), MyPzSrGrid.cpp (the grid and its keys) and
// MyPzSrActions.cpp (the buttons and the menu "其他快捷&K").
#include <QHash>
#include <QString>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"
#include "vouchers/MyPzSrLines.h"

class QComboBox;
class QMenu;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace plat {
class Connection;
class StringGrid;
}  // namespace plat

namespace lg {

class TfrmPzSr;

inline TfrmPzSr* frmPzSr = nullptr;
// 0 viewing, 1 adding, 3 modifying.
inline int PzSrState = 0;
inline constexpr int kPzViewing = 0, kPzAdding = 1, kPzModifying = 3;
inline bool PzSrModified = false;
inline bool PzSrDemoMode = false;
inline QString PzSrDbName;
inline QString PzSrDwmc, PzSrDwzg, PzSrDwjz, PzSrDwsh;
inline int PzSrBeginYear = 0, PzSrBeginMonth = 0, PzSrJzYear = 0, PzSrJzMonth = 0;
inline QString PzSrLastYear, PzSrLastMonth, PzSrLastPzh;
inline QString PzSrOrigDay, PzSrOrigFjs;
inline double PzSrDebitTotal = 0, PzSrCreditTotal = 0;
inline QString PzSrIniPath;
inline int PzSrImeIndex = 0;
// The insertion chosen with "新增一笔&A": carried out by the save, forgotten by cancel or delete.
inline int PzSrInsertYear = 0, PzSrInsertMonth = 0, PzSrInsertFrom = 0;

inline Query dsZtPzSr;
inline Query PzSrPzRows;
inline Query PzSrKjkmList;
inline Query PzSrFzkmList;
inline Query PzSrPzhSum;

class TfrmPzSr : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmPzSr(QWidget* parent = nullptr);
    ~TfrmPzSr() override;

    QLabel* lblTitle;
    QComboBox* cmbZT;
    QLabel* lblJzYM;
    QLineEdit *edtY, *edtM, *edtD, *edtPzh, *edtFjs;
    QSpinBox *UpDownY, *UpDownM;
    QPushButton *btnFirst, *btnPre, *btnNext, *btnLast;
    QLabel* lblIsAuto;
    plat::StringGrid* StringGrid1;
    QLabel *Panel3, *Panel4, *Panel9;
    QLabel *lblZG, *lblJZ, *lblSH, *lblZD, *lblModiZD;
    QWidget* Panel5;
    QLabel *lblCurLn, *lblKjdm, *lblKjsx, *lblJfsl, *lblJfdj, *lblDfsl, *lblDfdj, *lblRjz0, *lblRjz1, *lblRjz2,
        *lblRjz3;
    QLabel* Panel6;
    QPushButton *btnOther, *btnPrint;
    QPushButton *btnAdd1, *btnDel1, *btnModi, *btnAdd2, *btnDel2, *btnSave, *btnCancel, *btnHelp, *btnClose;

    void cmbZTSelect();
    void LoadVoucher(const QString& year, const QString& month, bool force, const QString& pzh);
    void ShowVoucher();
    void ClearVoucherGrid();
    void UpdateVoucherButtons();
    void ShowLineInfo();
    void RecalcVoucherTotals();
    void ShowCellHint();

    void btnFirstClick();
    void btnPreClick();
    void btnNextClick();
    void btnLastClick();
    void btnAdd1Click();
    void btnDel1Click();
    void btnModiClick();
    void btnAdd2Click();
    void btnDel2Click();
    void btnSaveClick();
    void btnCancelClick();
    void btnPrintClick();
    void btnHelpClick();
    void btnCloseClick();
    void lblModiZDClick();

    // "其他快捷&K": the menu made anew on each press, its items PzSrOtherItems (0 to 18).
    void btnOtherClick();
    void OnOtherMenuClick(int index);
    QMenu* PzSrOtherMenu = nullptr;
    QList<QAction*> PzSrOtherItems;
    void SaveLineSummary();
    void SaveVoucherAsModel();
    void LoadVoucherModel();
    void OpenExcelImportDialog();
    void OpenCopyVouchersDialog(int mode);
    void OpenRenumberDialog();
    void BatchDeleteVouchers();
    void CopyCurrentVoucher();
    void ReverseCurrentVoucher();
    void OpenDepreciationGenerator();
    void OpenExchangeDiffGenerator();

    // The grid's keys, as the key preview hands them over (also for tests and the self-demo).
    void StringGrid1KeyDown(int key);
    // false: the character is dropped.
    bool StringGrid1KeyPress(QChar key);
    void StringGrid1KeyUp(int key);
    void StringGrid1SetEditText(int col, int row);
    void StringGrid1RowMoved();

    // The grid's data rows as lines, and one line put back.
    PzLine RowLine(int row) const;
    void SetRowLine(int row, const PzLine& line);
    PzLines GridLines() const;
    int DataRows() const;
    bool SetChosen() const;
    // The connection of the open voucher rows, or nullptr.
    plat::Connection* RowsConnection() const;

    // ---- For the self-demo, which writes the cells it types: the row marked as changed, as the
    // operator's edit of one of its cells marks it.
    void MarkRowChanged(int row) { CellTextEdited(row); }

protected:
    void FormShow() override;
    bool PreviewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void InitVoucherGrid();
    // The header's attachments, the totals, the hint, the signatories and the line information.
    void ClearVoucherPanels();
    void CommitGridEditor();
    bool HeaderExit(QLineEdit* e);
    void HeaderKeyUp(QLineEdit* e, int key);
    void LoadHeaderVoucher();
    void AfterNavigation(QPushButton* pressed);
    // The month's highest number, or -1 after the message that there is none or that it is shown.
    int PzhMaxBeyond() const;
    void SetState(int state);
    void Renumber();
    void GoToCell(int col, int row);
    void ShowFirstUseHint();
    // Which one-time hints "lg.ini" says were shown already.
    void ReadFirstUseMarks();
    static bool IsEnter(int key);
    // The operator changed the text of a cell of this row in its editor.
    void CellTextEdited(int row);
    // The name cell shows the name of the account the line carries.
    bool ShowsItsAccount(const PzLine& l) const;
    void AccountPicker();
    void AuxPicker();
    void SummaryPicker();
    void AuxDataDialog(int col);
    void BalancePopUp();
    void Calculator();
    bool CanClose();
    PzHeader Header() const;
    QString CurrentMaker() const;
    void ReopenLists();
    void NewVoucherFromShown(bool reverse);
    QString SetPeriodsLabel() const;

    bool m_hintsShown[8] = {};
    bool m_refocusing = false;
    bool m_closing = false;
    int m_dragRow = 0;
    bool m_pzOrderByLine = true;  // PZOrder "0": lines in their order, else debits first
    bool m_showMultiJD = true;    // the line whose number the mouse went down on
};

}  // namespace lg
