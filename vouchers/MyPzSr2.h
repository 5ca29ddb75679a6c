#pragma once
// The auxiliary data of one voucher line, TfrmPzSr2 ("输入凭证的辅助信息"): quantity and unit price
// (or foreign amount and rate) that give the amount, and for a journal account the counterparty
// unit, bill type and bill number. Voucher entry sets the inputs, shows it modally and, when
// Pz2Saved is set, copies the results back into the line.
#include <QString>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lg {

class TfrmPzSr2;
inline TfrmPzSr2* frmPzSr2 = nullptr;

inline QString Pz2DbName, Pz2Kjdm, Pz2Fzdm1, Pz2Kjsx, Pz2Fzsx;
inline int Pz2Kjfx = 0;
inline int Pz2Side = 0;  // 0 debit, 1 credit
inline QString Pz2Year, Pz2Month, Pz2Pzh;
inline int Pz2BeginYear = 0, Pz2BeginMonth = 0;
inline double Pz2SL = 0, Pz2DJ = 0, Pz2JE = 0;
inline int Pz2Fzdm2 = 0;
inline QString Pz2Fzmc2, Pz2Qtxx1, Pz2Qtxx2;
inline bool Pz2Bz = false;
// "保  存" closed the dialog: the results are to be copied back. "放  弃" leaves the line as it was.
inline bool Pz2Saved = false;
inline double Pz2LastPrice = 0, Pz2LastRate = 0;

// The three fields as texts.
struct Pz2Fields {
    QString je, sl, dj;
};
// The third of amount, quantity and price from the other two: type 1 after the amount, 2 after
// the quantity, 3 after the price. With adjust (the adjustment tick) nothing is derived. A
// quantity derived from the price has 4 decimals in the quantity mode, 2 otherwise.
void RecalcAmountFields(int type, Pz2Fields& f, bool adjust, bool quantityMode);

// Price figures of the line's account and subject: month-start quantity, amount and price, and
// (with the balance part) the quantity and amount before this voucher and the moving average.
struct Pz2Figures {
    double startSL = 0, startJE = 0, startDJ = 0;
    double beforeSL = 0, beforeJE = 0, averageDJ = 0;
};
Pz2Figures LoadPriceFigures(bool withBalance);

// A new generic picker for voucher entry's lists (summaries, subjects, counterparties): the old
// one freed, the context, file, statement and key field set, the py/wb/mc fields, nothing picked.
void PrepareSelect2(QWidget* owner, const QString& context, const QString& db, const QString& sql,
                    const QString& keyField);

// The counterparty of a typed name: its id among the units (kind 7), 0 for an empty name, -1
// when there is no such unit.
int ResolveCounterparty(const QString& db, const QString& name);

class TfrmPzSr2 : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmPzSr2(QWidget* parent = nullptr);

    QWidget* Panel1;
    QLineEdit *edtSL, *edtDJ, *edtJE;
    QLabel *lblSL, *lblDJ, *lblJE, *lblBYSLYE, *lblDJSM;
    QCheckBox* chkQmth;
    QWidget* Panel2;
    QLineEdit* edtFzmc2;
    QComboBox* cmbQtxx1;
    QLineEdit* edtQtxx2;
    QPushButton *btnSave, *btnCancel;

    void edtJEExit();
    void edtSLExit();
    void edtDJExit();
    void btnSaveClick();
    void btnCancelClick();
    void CounterpartyPicker();

protected:
    void FormShow() override;
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;

private:
    void Recalc(int type);
    bool QuantityMode() const;
    bool ForeignMode() const;
};

}  // namespace lg
