#include "period/formula/MyFuns_CashFlow.h"

#include "core/MyNumbers.h"
#include "period/formula/MyFormula.h"
#include "period/formula/MyFuns_Lg.h"
#include "period/formula/MyMonthFigures.h"
#include "platform/db/Dataset.h"

namespace lg {

namespace {

// A whole number typed by the operator; false for anything else.
bool WholeNumber(const QString& text, int& n) {
    bool ok = false;
    n = text.trimmed().toInt(&ok);
    return ok;
}

plat::Result ReadSums(CfSums& sums, int year, int month, bool toMonth) {
    sums = CfSums();
    plat::Dataset ds;
    const QString sql =
        QStringLiteral("select year,month,pzh,kjdm,sum(jfje) as jfje1,sum(dfje) as dfje1 from pzGL where year = ?") +
        (toMonth ? " and month <= ?" : "") + " group by year,month,pzh,kjdm order by year,month,pzh";
    QVariantList binds{year};
    if (toMonth) binds << month;
    const plat::Result r = OpenFormulaDataset(ds, CfDbName, sql, binds);
    if (!r) return r;
    sums.rows.reserve(ds.RecordCount());
    for (ds.First(); !ds.Eof(); ds.Next())
        sums.rows.push_back({ds.AsInteger("year"), ds.AsInteger("month"), ds.AsInteger("pzh"), ds.AsString("kjdm"),
                             ds.AsFloat("jfje1"), ds.AsFloat("dfje1")});
    sums.open = true;
    return plat::Result::Ok();
}

double Flow(const QString& list, bool inflow) {
    if (CfEmptyRange(CfPeriodCode, CfMonth1, CfMonth2)) return 0;
    TrimCashKjdms();
    SplitCfKjdmList(list);
    bool lastYear = false;
    int m1 = 0, m2 = 0;
    if (!CfPeriodOf(CfPeriodCode, CfMonth, CfMonth1, CfMonth2, lastYear, m1, m2)) return 0;
    const CfSums& sums = CfReady(lastYear ? CfLastYearSums : CfThisYearSums);
    if (!sums.open) throw FmlFailure{QStringLiteral("现金流量数据没有打开")};
    double total = 0;
    // One voucher: its debit and credit totals, those of its cash rows and of its listed rows.
    double D = 0, C = 0, CD = 0, CC = 0, LD = 0, LC = 0;
    bool hasCash = false, hasList = false;
    auto endVoucher = [&] {
        if (hasCash && hasList) {
            if (inflow && C != 0) total += CD * LC / C;
            if (!inflow && D != 0) total += CC * LD / D;
        }
        D = C = CD = CC = LD = LC = 0;
        hasCash = hasList = false;
    };
    const CfRow* prev = nullptr;
    for (const CfRow& row : sums.rows) {
        if (row.month < m1 || row.month > m2) continue;
        if (prev && (prev->year != row.year || prev->month != row.month || prev->pzh != row.pzh)) endVoucher();
        prev = &row;
        // A negative amount counts on the other side, added to what stands there.
        double d = row.jfje1, c = row.dfje1;
        if (d < 0) {
            c += -d;
            d = 0;
        }
        if (c < 0) {
            d += -c;
            c = 0;
        }
        D += d;
        C += c;
        if (CfKjdmMatches(2, row.kjdm)) {
            hasCash = true;
            CD += d;
            CC += c;
        }
        if (CfKjdmMatches(3, row.kjdm)) {
            hasList = true;
            LD += d;
            LC += c;
        }
    }
    endVoucher();
    return RoundTo(total, kAmountPlaces);
}

}  // namespace

plat::Result OpenCashFlowCache() {
    CloseCashFlowCache();
    int year = 0, month = 0;
    if (!WholeNumber(CfYear, year) || !WholeNumber(CfMonth, month))
        return plat::Result::Fail(QStringLiteral("现金流量的年月不是数字：%1年%2月").arg(CfYear, CfMonth));
    CfThisYearSums.reader = [=](CfSums& s) { return ReadSums(s, year, month, true); };
    CfLastYearSums.reader = [=](CfSums& s) { return ReadSums(s, year - 1, 12, false); };
    return plat::Result::Ok();
}

CfSums& CfReady(CfSums& sums) {
    if (sums.open || !sums.reader) return sums;
    const auto read = sums.reader;
    const plat::Result r = read(sums);
    if (!r) {
        sums = CfSums();
        throw FmlFailure{r.error};
    }
    return sums;
}

void CloseCashFlowCache() {
    CfThisYearSums = CfSums();
    CfLastYearSums = CfSums();
}

double CashInflow(const QString& list) { return Flow(list, true); }
double CashOutflow(const QString& list) { return Flow(list, false); }

void TrimCashKjdms() {
    QStringList out;
    for (const QString& c : CfCashKjdms) {
        if (c.trimmed().isEmpty()) break;
        out.append(c.trimmed());
    }
    CfCashKjdms = out;
}

void SplitCfKjdmList(const QString& list) {
    CfKjdmList = list.split(',');
    if (CfKjdmList.size() > kCfMaxListCodes)
        throw FmlFailure{QStringLiteral("科目列表超过%1个科目").arg(kCfMaxListCodes)};
}

bool CfKjdmMatches(int test, const QString& code) {
    const QString c = code.trimmed();
    if (c.isEmpty()) return false;
    if (test == 2) {
        for (const QString& cash : CfCashKjdms)
            if (c.compare(cash, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    if (test == 3) {
        // An entry that is empty (or only "*") names no account.
        for (QString entry : CfKjdmList) {
            entry = entry.trimmed();
            if (entry.endsWith('*')) entry.chop(1);
            if (!entry.isEmpty() && c.startsWith(entry)) return true;
        }
    }
    return false;
}

QString QuarterStartMonth(const QString& month) {
    int m = 0;
    WholeNumber(month, m);
    return QString::number(FmlQuarterStart(m < 1 || m > 12 ? 1 : m));
}

bool CfEmptyRange(int code, const QString& month1, const QString& month2) {
    auto zero = [](const QString& m) {
        return m.trimmed() == QStringLiteral("0") || m.trimmed() == QStringLiteral("00");
    };
    return (code == 12 || code == 22) && zero(month1) && zero(month2);
}

bool CfPeriodOf(int code, const QString& month, const QString& month1, const QString& month2, bool& lastYear,
                int& firstMonth, int& lastMonth) {
    int m = 0, m1 = 0, m2 = 0;
    WholeNumber(month, m);
    WholeNumber(month1, m1);
    WholeNumber(month2, m2);
    const int q = QuarterStartMonth(month).toInt();
    lastYear = code >= 20;
    switch (code % 10) {
    case 1: firstMonth = lastMonth = m; break;
    case 2: firstMonth = m1, lastMonth = m2; break;
    case 3: firstMonth = 1, lastMonth = m; break;
    case 4: firstMonth = q, lastMonth = m; break;
    case 5:
        if (code != 25) return false;
        firstMonth = 1, lastMonth = 12;
        break;
    case 6:
        if (code != 16) return false;
        lastYear = m <= 1;
        firstMonth = lastMonth = m <= 1 ? 12 : m - 1;
        break;
    default: return false;
    }
    return (code >= 11 && code <= 16) || (code >= 21 && code <= 25);
}

}  // namespace lg
