#include "setup/MyScNcYe2.h"

#include "core/MyNumbers.h"
#include "core/MyStringGrid.h"
#include "platform/db/Dataset.h"
#include "platform/forms/StringGrid.h"
#include "setup/MyJcYe2.h"

namespace lg {

QString NcYeQueryName(int view) {
    switch (view) {
    case kNcYeLevel1: return "YE_NC_kmzz1";
    case kNcYeLeaf: return "YE_NC_kmmx1";
    default: return "YE_NC_kmfz1";
    }
}

bool OpenNcYe(Query& q, const QString& db, int view, const QString& year) {
    return OpenQuery(q, db, "select * from " + NcYeQueryName(view), "0", "z", year);
}

NcYeSums ComputeNcYeSums(plat::Dataset* q, int view) {
    NcYeSums s;
    if (!q) return s;
    const bool fz = view == kNcYeFz;
    const char* nc = fz ? "ncJE" : "ncJE1";
    const char* jf = fz ? "jfjeLJ" : "jfjeLJ1";
    const char* df = fz ? "dfjeLJ" : "dfjeLJ1";
    const char* je = fz ? "JE" : "JE1";
    for (q->First(); !q->Eof(); q->Next()) {
        const bool debit = q->AsInteger("kjfx") == 0;
        (debit ? s.ncDebit : s.ncCredit) += q->AsFloat(nc);
        (debit ? s.ycDebit : s.ycCredit) += q->AsFloat(je);
        s.jf += q->AsFloat(jf);
        s.df += q->AsFloat(df);
    }
    for (double* x : {&s.ncDebit, &s.ncCredit, &s.jf, &s.df, &s.ycDebit, &s.ycCredit}) *x = RoundTo(*x, kAmountPlaces);
    return s;
}

QString NcYeSumLine(const NcYeSums& s, int col) {
    switch (col) {
    case 6: return "本列借方合计=" + YeNumberText(s.ncDebit) + "\n本列贷方合计=" + YeNumberText(s.ncCredit);
    case 8: return "本列合计=" + YeNumberText(s.jf);
    case 9: return "本列合计=" + YeNumberText(s.df);
    case 10: return "本列借方合计=" + YeNumberText(s.ycDebit) + "\n本列贷方合计=" + YeNumberText(s.ycCredit);
    default: return {};
    }
}

namespace {

const QStringList kTitles = {"行号",     "年",           "会计科目代码", "会计科目名称",     "辅助科目名称",
                             "方向",     "年初余额",     "年初数量余额", "月初借方累计",     "月初贷方累计",
                             "月初余额", "月初借方数量累计", "月初贷方数量累计", "月初数量余额"};
const int kWidths[] = {28, 40, 80, 160, 120, 40, 100, 100, 100, 100, 100, 100, 100, 100};

QString Amount(double v) { return v == 0 ? QString() : FormatN(RoundTo(v, kAmountPlaces), 12, kAmountPlaces).trimmed(); }
QString Quantity(double v) {
    return v == 0 ? QString() : FormatN(RoundTo(v, kQuantityPlaces), 14, kQuantityPlaces).trimmed();
}

}  // namespace

void SetNcYeGridLayout(plat::StringGrid* g, int view, bool showMonth) {
    SetGridHeader(g, kTitles);
    for (int c = 0; c < kTitles.size(); ++c) {
        int w = kWidths[c];
        const bool quantity = c == 7 || c >= 11;
        if (c == 4 && view != kNcYeFz) w = 0;
        if (quantity && view != kNcYeFz) w = 0;
        if (c >= 8 && !showMonth) w = 0;
        g->SetColWidths(c, w);
    }
    g->SetDefaultRowHeight(30);
}

void FillNcYeGrid(plat::StringGrid* g, plat::Dataset* q, int view) {
    const bool fz = view == kNcYeFz;
    FillGridFromDataset(g, q, [fz](const plat::Dataset& d) {
        const QString side = d.AsInteger("kjfx") == 0 ? "借方" : "贷方";
        if (fz)
            return QStringList{QString::number(d.RecNo()), d.AsString("year"),        d.AsString("kjdm"),
                               d.AsString("kjkmmc"),       d.AsString("fzkmmc"),      side,
                               Amount(d.AsFloat("ncJE")),  Quantity(d.AsFloat("ncSL")), Amount(d.AsFloat("jfjeLJ")),
                               Amount(d.AsFloat("dfjeLJ")), Amount(d.AsFloat("JE")),  Quantity(d.AsFloat("jfslLJ")),
                               Quantity(d.AsFloat("dfslLJ")), Quantity(d.AsFloat("SL"))};
        return QStringList{QString::number(d.RecNo()),  d.AsString("year"),          d.AsString("dm"),
                           d.AsString("mc"),            QString(),                   side,
                           Amount(d.AsFloat("ncJE1")),  QString(),                   Amount(d.AsFloat("jfjeLJ1")),
                           Amount(d.AsFloat("dfjeLJ1")), Amount(d.AsFloat("JE1"))};
    });
    for (int r = 1; r < g->RowCount(); ++r)
        for (int c = 0; c < g->ColCount(); ++c)
            if (auto* it = g->item(r, c))
                it->setTextAlignment(c >= 1 && c <= 4 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
}

}  // namespace lg
