#pragma once
// The auxiliary list functions: one line per auxiliary subject for the sequence formulas, in two
// families: 序列 (?辅助科目名称序列(户头,50,1122), ?辅助科目金额序列(1122,6)) and 序列2, with named
// filters (?辅助科目金额序列2(过滤科目=1121或1231,取数科目=1121,取数代号=2)). Each family keeps the
// subjects used in its years, their balances of the report month, the voucher sums and the other
// months a formula needs.
#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "period/formula/MyMonthFigures.h"

namespace lg {

struct FzSubject {
    qint64 id = 0;
    int bh = 0;
    QString mc, dwmc, bz, py;
};

// What one family holds for a run.
struct FzListData {
    std::vector<FzSubject> subjects;  // in kind and pinyin order
    QHash<qint64, int> byId;
    bool subjectsFresh = false;  // cleared for each formula: the subjects are read again
    FigureSet balances;          // per account and subject, the report month
    FigureSet voucherSums;       // per year, month, account and subject
    int voucherSumsYears = -1;   // the years the sums were read for
};

inline FzListData FzLists;   // the 序列 family
inline FzListData Fz2Lists;  // the 序列2 family
// The leaf accounts with an attribute, (code, attribute) in attribute and code order.
inline std::vector<std::pair<QString, int>> FzLeafAccounts;
inline bool FzLeafAccountsOpen = false;
// The auxiliary kind (bh) of the 序列 formula being expanded.
inline int FzSeqKind = 0;

// Reads what is asked and not yet read (the subjects again when they are not fresh), for the
// subjects used in the years (1 this year, 2 this one and the one before, 0 none) under the
// accounts whose codes begin with one of accountCodes (every account when it is empty).
plat::Result OpenFzListDatasets(bool leafAccounts, bool subjects, bool balances, const QStringList& accountCodes,
                                bool voucherSums);
plat::Result OpenFz2ListDatasets(bool subjects, bool balances, bool voucherSums, int years,
                                 const QStringList& accountCodes);
void CloseFzListCache();
void CloseFz2ListCache();

// what: 1 the name, 2 the remark, 3 the unit of measure of the subject with that id; empty
// when there is none.
QString FzListText(const QString& id, int what);
QString Fz2ListText(const QString& id, int what);
// The amount (what 0), quantity (1) or unit price (2) of a subject under the account prefix for
// a kind code; the sign filter of the kind applied. Throws FmlFailure as lg does.
double FzListValue(const QString& id, const QString& code, const QString& kind, int what);
// As FzListValue, with the fetch month of the kinds 2 to 6; the code "z" takes the first row of
// the subject in the period, whatever its account.
double Fz2ListValue(const QString& id, const QString& code, const QString& kind, int what, const QString& month);

}  // namespace lg
