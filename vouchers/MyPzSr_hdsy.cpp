#include "vouchers/MyPzSr_hdsy.h"

#include "core/MyDBUtils.h"
#include "core/MyNumbers.h"

namespace lg {

namespace {

const QString kHdSummary = QStringLiteral("期末自动调汇");

PzLine HdLine(const KmEntry& km, const QString& fzId, const QString& fzMc, const QString& fzSx) {
    PzLine l;
    l[kPzZy] = kHdSummary;
    l[kPzKjmc] = km.mc;
    l[kPzFzmc] = fzMc;
    l[kPzKjdm] = km.dm;
    l[kPzKjsx] = l[kPzKjsxOld] = km.sx;
    l[kPzFzdm1] = fzId;
    l[kPzFzsx] = l[kPzFzsxOld] = fzSx;
    for (int c = kPzFzdm2; c <= kPzQtxx2; ++c) l[c] = QStringLiteral("0");
    for (int c = kPzJfsl; c <= kPzDfdj; ++c) l[c] = QStringLiteral("0.0");
    l[kPzMark] = QStringLiteral("*");
    l[kPzLb] = km.lb;
    l[kPzFx] = km.fx;
    return l;
}

}  // namespace

HdRates ReadMonthRates(int year, int month) {
    HdRates out;
    if (month < 1 || month > 12) return out;
    // The column is chosen from the checked month; the values go in as binds.
    const QString col = QStringLiteral("m") + QString::number(month);
    Query q;
    if (!OpenQueryArgs(q, QStringLiteral("lgSys.mdb"),
                       QStringLiteral("select mc, year, ") + col +
                           QStringLiteral(" as rate from wbGL2 where (year = ?) or (year = 0) order by year"),
                       {year}))
        return out;
    // Year 0 comes first, so a row of the year itself replaces it.
    for (q->First(); !q->Eof(); q->Next()) out.rates.insert(q->AsString("mc"), q->AsFloat("rate"));
    out.ok = true;
    return out;
}

HdRead ReadExchangeDiffLines(const QString& db, const QString& year, const QString& month,
                             const QSet<QString>& revalued, const QString& gainCode) {
    HdRead out;
    Query ye, km, fz;
    if (!OpenQuery(ye, db, QStringLiteral("select * from wb_ye_mc"), QStringLiteral("0"), QStringLiteral("z"), year,
                   month))
        return out;
    QList<HdBalance> balances;
    for (ye->First(); !ye->Eof(); ye->Next())
        balances << HdBalance{ye->AsString("kjdm"), ye->AsString("fzdm1"), ye->AsString("kjlb"), ye->AsString("kjfx"),
                              ye->AsString("kjsx"), ye->AsString("wbMC"),  ye->AsFloat("slYE"),  ye->AsFloat("jeYE")};
    if (!OpenQuery(km, db, QStringLiteral("select * from kjkmGL order by dm"))) return out;
    QHash<QString, KmEntry> accounts;
    for (km->First(); !km->Eof(); km->Next()) {
        const KmEntry k = KmEntryOf(*km);
        accounts.insert(k.dm.trimmed(), k);
    }
    if (!OpenQuery(fz, db, QStringLiteral("select id,mc,sx from fzkmGL where sx>0"))) return out;
    QHash<QString, QString> aux;
    for (fz->First(); !fz->Eof(); fz->Next()) aux.insert(fz->AsString("id").trimmed(), fz->AsString("mc"));
    const HdRates rates = ReadMonthRates(year.toInt(), month.toInt());
    if (!rates.ok) return out;
    KmEntry gain = accounts.value(gainCode.trimmed());
    gain.dm = gainCode.trimmed();
    const HdLines lines = ExchangeDiffLines(balances, revalued, rates.rates, accounts, aux, gain);
    if (!lines.missingRate.isEmpty()) out.message = MissingRateMessage(lines.missingRate);
    else if (lines.lines.isEmpty()) out.message = kHdNoDifference;
    out.lines = lines.lines;
    return out;
}

QString MissingRateMessage(const QString& currency) {
    return QStringLiteral("外币 [") + currency +
           QStringLiteral("] 没有输入本月的期末汇率，\n\n请在第二步中输入并保存，故本次没有生成汇兑损益凭证。");
}

HdLines ExchangeDiffLines(const QList<HdBalance>& balances, const QSet<QString>& revalued,
                          const QHash<QString, double>& rates, const QHash<QString, KmEntry>& accounts,
                          const QHash<QString, QString>& auxNames, const KmEntry& gain) {
    HdLines out;
    double total = 0;
    for (const HdBalance& b : balances) {
        if (!revalued.contains(b.kjdm.trimmed())) continue;
        const double r = rates.value(b.wbMC, 0);
        // Rate 0 would reverse the whole balance: the voucher waits for the rate.
        if (r == 0) {
            out.lines.clear();
            out.missingRate = b.wbMC;
            return out;
        }
        const double x = b.slYE * r;
        if (RoundTo(x, 2) == RoundTo(b.jeYE, 2)) continue;
        const bool debitNormal = b.kjfx.trimmed() != QStringLiteral("1");
        double debit = 0, credit = 0;
        if (x >= b.jeYE) (debitNormal ? debit : credit) = x - b.jeYE;
        else (debitNormal ? credit : debit) = b.jeYE - x;
        debit = RoundTo(debit, 2);
        credit = RoundTo(credit, 2);
        total = RoundTo(total + credit - debit, 2);
        KmEntry km = accounts.value(b.kjdm.trimmed());
        km.dm = b.kjdm.trimmed();
        km.sx = b.kjsx;
        km.lb = b.kjlb;
        km.fx = b.kjfx;
        PzLine l = HdLine(km, b.fzdm1, auxNames.value(b.fzdm1.trimmed()), QStringLiteral("1"));
        l[kPzJfje] = FloatToStr(debit);
        l[kPzDfje] = FloatToStr(credit);
        l[kPzBz] = QStringLiteral("1");
        out.lines << l;
    }
    if (out.lines.isEmpty()) return out;
    PzLine g = HdLine(gain, QStringLiteral("0"), QString(), QStringLiteral("0"));
    g[kPzJfje] = FloatToStr(total);
    g[kPzDfje] = QStringLiteral("0.00");
    out.lines << g;
    for (int i = 0; i < out.lines.size(); ++i) out.lines[i][kPzXh] = QString::number(i + 1);
    return out;
}

}  // namespace lg
