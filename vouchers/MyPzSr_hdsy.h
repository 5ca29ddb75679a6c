#pragma once
// The exchange gain and loss voucher's computation: foreign-currency balances revalued at the
// month-end rate, one line per revalued account and subject with the difference, and a balancing
// line on the gain and loss account. A currency without a rate for the month stops it.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "vouchers/MyPzSrLines.h"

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

}  // namespace lg
