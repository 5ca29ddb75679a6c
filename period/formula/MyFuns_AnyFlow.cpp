#include "period/formula/MyFuns_AnyFlow.h"

#include "core/MyNumbers.h"
#include "period/formula/MyFormula.h"

namespace lg {

bool KjdmPrefixMatch(const QString& formulaCode, const QString& kjdm) {
    QString a = formulaCode.trimmed();
    const QString b = kjdm.trimmed();
    if (a.endsWith('*')) a.chop(1);
    return !a.isEmpty() && !b.isEmpty() && b.startsWith(a);
}

double AccountFlow(const QString& creditCode, const QString& debitCode) {
    if (CfEmptyRange(AfPeriodCode, AfMonth1, AfMonth2)) return 0;
    if (creditCode.trimmed().isEmpty() || debitCode.trimmed().isEmpty()) return 0;
    AfCreditKjdm = creditCode;
    AfDebitKjdm = debitCode;
    bool lastYear = false;
    int m1 = 0, m2 = 0;
    if (AfPeriodCode == 16 || !CfPeriodOf(AfPeriodCode, AfMonth, AfMonth1, AfMonth2, lastYear, m1, m2)) return 0;
    CfSums* shared = lastYear ? AfLastYearSums : AfThisYearSums;
    if (!shared) throw FmlFailure{QStringLiteral("科目流动数据没有打开")};
    const CfSums* sums = &CfReady(*shared);
    if (!sums->open) throw FmlFailure{QStringLiteral("科目流动数据没有打开")};
    double total = 0, D = 0, AC = 0, BD = 0;
    bool hasA = false, hasB = false;
    auto endVoucher = [&] {
        if (hasA && hasB && D != 0) total += AC * BD / D;
        D = AC = BD = 0;
        hasA = hasB = false;
    };
    const CfRow* prev = nullptr;
    for (const CfRow& row : sums->rows) {
        if (row.month < m1 || row.month > m2) continue;
        if (prev && (prev->year != row.year || prev->month != row.month || prev->pzh != row.pzh)) endVoucher();
        prev = &row;
        D += row.jfje1;
        if (KjdmPrefixMatch(creditCode, row.kjdm)) {
            hasA = true;
            AC += row.dfje1;
        }
        if (KjdmPrefixMatch(debitCode, row.kjdm)) {
            hasB = true;
            BD += row.jfje1;
        }
    }
    endVoucher();
    return RoundTo(total, kAmountPlaces);
}

}  // namespace lg
