#pragma once
// The formula context: the account set and the period that every formula function reads, one
// group of variables per family of functions. The caller of a run of formulas (period end, the
// quick reports) fills them and opens the families' caches before the first formula.
#include <QString>

namespace lg {

// The account functions lg() and the text and date functions.
inline QString FmlDbName;  // account-set database file
inline QString FmlDwmc;    // the organisation's name
inline QString FmlDwzg;    // the unit head
inline QString FmlDwkj;    // the chief accountant
inline int FmlYear = 0;    // the report year and month
inline int FmlMonth = 0;
inline int FmlMonth1 = 0;  // first and last month of the report's month range
inline int FmlMonth2 = 0;
inline int FmlBeginYear = 0;  // the account set's start month
inline int FmlBeginMonth = 0;

// The single auxiliary-subject functions: the same values as the Fml group.
inline QString Fz1DbName;
inline int Fz1Year = 0;
inline int Fz1Month = 0;
inline int Fz1Month1 = 0;
inline int Fz1Month2 = 0;
inline int Fz1BeginYear = 0;
inline int Fz1BeginMonth = 0;

// The account lists.
inline QString KjDbName;
inline int KjYear = 0;
inline int KjMonth = 0;
inline int KjMonth1 = 0;
inline int KjMonth2 = 0;
inline int KjBeginYear = 0;
inline int KjBeginMonth = 0;

// The auxiliary lists (序列) and the auxiliary lists 2 (序列2).
inline QString FzDbName;
inline int FzYear = 0;
inline int FzMonth = 0;
inline int FzMonth1 = 0;
inline int FzMonth2 = 0;
inline int FzBeginYear = 0;
inline int FzBeginMonth = 0;
inline QString Fz2DbName;
inline int Fz2Year = 0;
inline int Fz2Month = 0;
inline int Fz2Month1 = 0;
inline int Fz2Month2 = 0;
inline int Fz2BeginYear = 0;
inline int Fz2BeginMonth = 0;

}  // namespace lg
