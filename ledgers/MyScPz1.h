#pragma once
// The voucher list TfrmScPz1 ("凭证一览表"): the voucher lines of one account set for a year and a
// range of months, narrowed by voucher numbers, "contains" texts and amount bounds; sorted by any
// column, coloured by voucher, totalled, exported, printed as vouchers, and drilled into with the
// voucher viewer. It only reads.
//
// The conditions become SQL beside the window (BuildVoucherListCondition): bounds as bound
// numbers, texts as bound LIKE patterns with their wildcards escaped.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "core/Check.h"
#include "core/MyDBUtils.h"
#include "ledgers/MyDBGrid.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace lg {

class TfrmScPz1;
inline TfrmScPz1* frmScPz1 = nullptr;
// Every set that is not hidden, paused ones included.
inline Query dsZtScPz1;

// The conditions page as typed.
struct VoucherListInput {
    QString month1, month2;
    QString pzh1, pzh2;
    QString zy, km, fz;  // what the summary, the account name and the subject name contain
    QString jf1, jf2, df1, df2;
};
// The condition of the list query over A4: the text with its `?` placeholders and the values
// they take; refused, with the message to show, when a bound is not a number (a voucher number
// not a whole one). Empty boxes add nothing; the months always take part.
struct VoucherListCondition : Check {
    QString where;
    QVariantList binds;
};
VoucherListCondition BuildVoucherListCondition(const VoucherListInput& in);
// The LIKE pattern (escape character "\") of the texts that contain `text` as it stands: its
// "%", "_" and "\" match only themselves.
QString ContainsPattern(const QString& text);
// The list query: the condition over A4 (parameters "0", "z", the year), ordered by year, month
// and number, then by the line order PZOrder asks for.
QString VoucherListSql(const QString& where);

// The 30 columns of the result grid, in order.
std::vector<DBGrid::Column> VoucherListColumns();
// The first column of the quantity columns (13 to 16).
inline constexpr int kScPz1QtyCol = 13;

// Record count and the two sums of the result, as double-precision numbers.
struct VoucherListTotals {
    int count = 0;
    double debit = 0, credit = 0;
};
VoucherListTotals SumVoucherList(plat::Dataset& list);
// The bottom panel's caption.
QString VoucherListCaption(const VoucherListTotals& t);
// The background of a line: neighbouring vouchers alternate by the parity of their number,
// automatic vouchers in a pair of colours of their own.
QColor VoucherRowColor(bool isAuto, qint64 pzh);
// The client-side sort after a click on a column title: ascending, or descending when it is
// ascending by that field already.
QString NextColumnSort(const QString& current, const QString& field);
// The titles of the quantity columns for the current line: foreign amounts and rates for a line
// of a foreign-currency subject that carries any of them.
QStringList QuantityTitles(const plat::Dataset& line);
// The journal details of the current line ("" for a line that is no journal line).
QString JournalDetails(const plat::Dataset& line);

class TfrmScPz1 : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmScPz1(QWidget* parent = nullptr);
    ~TfrmScPz1() override;

    QTabWidget* PageControl1;
    QComboBox* cmbZT;
    QLabel* lblJzYM;
    QLineEdit* edtY1;
    QSpinBox* UpDownY1;
    QLineEdit* edtM1;
    QSpinBox* UpDownM1;
    QLineEdit* edtM2;
    QSpinBox* UpDownM2;
    QLineEdit* edtPzh1;
    QLineEdit* edtPzh2;
    QLineEdit* edtZY;
    QPushButton* btnKM;
    QLineEdit* edtKM;
    QPushButton* btnFZ;
    QLineEdit* edtFZ;
    QLineEdit* edtJF1;
    QLineEdit* edtJF2;
    QLineEdit* edtDF1;
    QLineEdit* edtDF2;
    QPushButton* btnQuery;
    QPushButton* btnPrint;
    QPushButton* btnClose;
    QCheckBox* chkDspALL;
    DBGrid* DBGrid1;
    QLabel* lblQT1;
    QLabel* pnlBottom;
    QPushButton* btnToXls;

    void cmbZTSelect();
    void btnQueryClick();
    void btnPrintClick();
    void btnToXlsClick();
    void btnKMClick();
    void btnFZClick();
    void chkDspALLClick();
    void DBGrid1TitleClick(int col);
    // A mouse button released over the grid's current cell: the line's details; the right
    // button also adds the cell's number to the calculator, or copies its text.
    void DBGrid1MouseUp(Qt::MouseButton button);
    void DBGrid1DblClick();
    // The checks when a box is left; false after the message (the focus then goes back).
    bool edtY1Exit();
    bool edtM1Exit();
    bool edtM2Exit();

    // The chosen set's database file, empty while none (or its file is missing).
    QString DbName() const { return m_dbName; }
    plat::Dataset* List() const { return m_list.get(); }

protected:
    bool PreviewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormClose() override;

private:
    bool SetChosen() const;
    VoucherListInput Input() const;
    void ShowTotals();

    QString m_dbName, m_dwmc;
    int m_beginYear = 0, m_beginMonth = 0, m_jzYear = 0, m_jzMonth = 0;
    Query m_list;
    QString m_condition;
};

}  // namespace lg
