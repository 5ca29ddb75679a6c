#pragma once
// The voucher statistics TfrmScPz4 ("凭证相关信息"): for one account set, a year and a range of
// months, one of seven statistics of the vouchers per month: how many there are and the highest
// number, each number with its count of lines, the illegal numbers, the debit and credit totals
// per month or per voucher, and those totals only where debit and credit differ. It only reads,
// and exports the table shown.
#include <QString>
#include <QStringList>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace plat {
class StringGrid;
}

namespace lg {

class TfrmScPz4;
inline TfrmScPz4* frmScPz4 = nullptr;
// Every set that is not hidden, paused ones included.
inline Query dsZtScPz4;

inline constexpr int kVoucherStatistics = 7;
// One statistic: its caption and the titles, fields and widths of the grid's columns 3 to 5
// (an empty field leaves the column hidden).
struct VoucherStatistic {
    QString caption;
    QString titles[3];
    QString fields[3];
    int widths[3];
    int firstAmountCol;  // the first of the two amount columns, 0 for none
};
// Statistic 0 to 6, as the radio buttons list them.
const VoucherStatistic& VoucherStatisticAt(int index);

// Opens statistic `index` of the year and the months (both inclusive) into q. The period is
// given as the boxes hold it and goes in as whole numbers; false when it is not one (nothing is
// opened) or the source cannot be opened (after the database error message).
bool OpenVoucherStatistic(Query& q, const QString& db, int index, const QString& year, const QString& month1,
                          const QString& month2);
// The text a cell of statistic `index` shows: the two amount columns of the totals as "%12.2n",
// every other cell as it stands (trimmed).
QString StatisticCellText(int index, int col, int row, const QString& text);

class TfrmScPz4 : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmScPz4(QWidget* parent = nullptr);
    ~TfrmScPz4() override;

    QLabel* pnlZT;
    QListWidget* lstZT;
    QLabel* Panel3;
    QLineEdit* edtY1;
    QSpinBox* UpDownY1;
    QLineEdit* edtM1;
    QSpinBox* UpDownM1;
    QLineEdit* edtM2;
    QSpinBox* UpDownM2;
    QRadioButton* rdoXM[kVoucherStatistics];  // rdoXM1 .. rdoXM7
    plat::StringGrid* StringGrid1;
    QLabel* Panel4;
    QPushButton* btnToXLS;
    QPushButton* btnClose;

    void lstZTClick();
    // A click on a set or a statistic: the chosen statistic computed anew.
    void Recompute();
    void btnToXLSClick();
    void StringGrid1RightClick(int col, int row);
    // The checks when a period box is left; false after the message. Passed or not, the grid is
    // emptied until the next click on a set or a statistic.
    bool edtY1Exit();
    bool edtM1Exit();
    bool edtM2Exit();

    int Statistic() const;
    QString DbName() const { return m_dbName; }

protected:
    bool PreviewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormClose() override;

private:
    void EmptyGrid();
    void LayOutColumns(int index);

    QString m_dbName;
    Query m_stat;
};

}  // namespace lg
