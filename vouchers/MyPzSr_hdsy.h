#pragma once
// The exchange gain and loss voucher's computation: foreign-currency balances revalued at the
// month-end rate, one line per revalued account and subject with the difference, and a balancing
// line on the gain and loss account. A currency without a rate for the month stops it.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"
#include "vouchers/MyPzSrLines.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace plat {
class RadioGroup;
class StringGrid;
}  // namespace plat

namespace lg {

// A row of wb_ye_mc: one account and subject with a foreign-currency balance.
struct HdBalance {
    QString kjdm, fzdm1, kjlb, kjfx, kjsx, wbMC;
    double slYE = 0, jeYE = 0;
};

struct HdLines {
    PzLines lines;        // empty when nothing differs or a rate is missing
    QString missingRate;  // the first currency met without a rate for the month
};

// The lines for the balances of the revalued accounts (codes in revalued), in their order:
// rates maps a currency name to the month's rate (absent or 0: not entered); accounts gives the
// name of an account code, auxNames the name of a subject id; gain is the gain and loss account.
HdLines ExchangeDiffLines(const QList<HdBalance>& balances, const QSet<QString>& revalued,
                          const QHash<QString, double>& rates, const QHash<QString, KmEntry>& accounts,
                          const QHash<QString, QString>& auxNames, const KmEntry& gain);
// The month-end rates of a year and month from wbGL2 of the system database: a currency's row of
// that year, else its row of year 0 (which stands for every year without a row of its own). ok
// false when the month is not 1 to 12 or the table cannot be read.
struct HdRates {
    bool ok = false;
    QHash<QString, double> rates;
};
HdRates ReadMonthRates(int year, int month);
// Step 3 over the set's file: the balances of wb_ye_mc for the month, the accounts of kjkmGL,
// the foreign-currency subjects and the stored rates; gainCode names the gain and loss account.
// message is the refusal (no difference, a missing rate), empty when lines were made or a read
// failed (the database layer has told).
struct HdRead {
    PzLines lines;
    QString message;
};
HdRead ReadExchangeDiffLines(const QString& db, const QString& year, const QString& month,
                             const QSet<QString>& revalued, const QString& gainCode);
// The refusal for a currency without a rate.
QString MissingRateMessage(const QString& currency);
inline const QString kHdNoDifference = QStringLiteral("没有汇兑差，故本次没有生成汇兑损益凭证。");

// The wizard TfrmPzSr_hdsy ("输入期末汇率、生成调汇凭证"): step 1 marks the gain and loss account
// and the accounts to revalue (kjkmGL.dj), step 2 keeps the month-end rates of the voucher's year
// in wbGL2, step 3 writes the lines below those already in voucher entry's grid.
class TfrmPzSr_hdsy;

// Set by voucher entry before it shows the wizard.
inline QString PzHdDbName;
inline QString PzHdZtName;
inline QString PzHdYear;
inline QString PzHdMonth;
// Created on first use and kept until voucher entry closes; FreePzSrHdsy frees it.
inline TfrmPzSr_hdsy* frmPzSr_hdsy = nullptr;

// An account's list entry: the code padded to 20, the attribute's name in 【】 when it has one,
// the name; HdEntryCode reads the code back.
QString HdAccountEntry(const QString& dm, int sx, const QString& mc);
QString HdEntryCode(const QString& entry);

class TfrmPzSr_hdsy : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmPzSr_hdsy(QWidget* parent = nullptr);

    QLabel* lblZT;
    QLabel* lblYM;
    plat::RadioGroup* rdoGrp_step;
    QWidget* pnl_0;
    QWidget* pnl_1;
    QWidget* pnl_2;
    QWidget* pnl_3;
    QPlainTextEdit* mem_0;
    QPlainTextEdit* mem_1;
    QPlainTextEdit* mem_2;
    QPlainTextEdit* mem_3;
    QComboBox* cmb_1_hdsy;
    QListWidget* chkLst_1_wbkm;
    plat::StringGrid* StringGrid1;
    QPushButton* btnSave;
    QPushButton* btnCancel;

    void FormShow() override;
    void FormClose() override;
    bool PreviewKey(QKeyEvent* event) override;
    void rdoGrp_stepClick(int index);
    void btnSaveClick();
    void btnCancelClick();

    void FillAccountLists();
    void SelectSavedAccounts();
    void LoadMonthRates();
    bool CheckStep(int step);
    bool SaveExchangeAccounts();
    bool SaveMonthRates();
    void GenerateExchangeDiffLines();
    // Ctrl+Delete: the current row's currency leaves wbGL2 after a question.
    void DeleteCurrentCurrency();
};

void FreePzSrHdsy();

}  // namespace lg
