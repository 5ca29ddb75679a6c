#pragma once
// The account list functions: one line per account of the chart for the sequence formulas
// (?会计科目名称序列(), ?会计科目金额序列(取数代号=2)): the list of accounts, the text of one account
// and the value of one account. The report month's figures are those of the lg cache.
#include <QHash>
#include <QString>
#include <vector>

#include "period/formula/MyMonthFigures.h"

namespace lg {

struct KjAccount {
    qint64 id = 0;
    QString dm, mc;
    int jc = 0, mj = 0, lb = 0, fx = 0, sx = 0;
};

// The chart in code order, read once per run.
inline std::vector<KjAccount> KjAccounts;
inline bool KjAccountsOpen = false;
// The figures of the report month and the voucher sums: the lg cache's, shared.
inline FigureSet* KjBalanceData = nullptr;
inline FigureSet* KjVoucherSums = nullptr;

// Reads the chart unless it is read; a failure leaves the list empty and says why.
plat::Result OpenKjAccounts();
void CloseKjListCache();

// what 1 the code, 2 the name indented by two blanks per level below the first, 3 "借方" or
// "贷方"; empty for a code no account has.
QString KjListText(const QString& code, int what);
// The figure of one account (the kind codes of lg, with the fetch month for the kinds 2 to 6),
// rounded to 2 decimals, the sign filter of the kind applied. Throws FmlFailure as lg does.
double KjListValue(const QString& code, const QString& kind, const QString& month);

}  // namespace lg
