#include "setup/MyJcFz2S_set_zj.h"

#include "core/MyCheckInput.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "platform/db/Dataset.h"
#include "setup/MyJcYe2.h"

namespace lg {

// ---- The plan ---------------------------------------------------------------------------------

int GdzcPlanMonths(const GdzcPlan& p) { return (p.y2 - p.y1) * 12 + (p.m2 - p.m1) + 1; }

bool GdzcInPlan(const GdzcPlan& p, int year, int month) {
    const int at = year * 12 + month;
    return at >= p.y1 * 12 + p.m1 && at <= p.y2 * 12 + p.m2;
}

double GdzcMonthDepreciation(const GdzcPlan& p, int year, int month, double quantity, double netValue) {
    if (p.perPer == 0 || quantity <= 0 || !GdzcInPlan(p, year, month)) return 0;
    const double net = RoundTo(netValue, kAmountPlaces);
    if (net <= 0) return 0;
    return qMin(RoundTo(quantity * p.perPer, kAmountPlaces), net);
}

// ---- The grid ---------------------------------------------------------------------------------

QStringList GdzcTitles() {
    return {"行号",     "ID",       "修改标记", "new_kjdm",           "new_fdzm1",          "kjsx",
            "fzsx",     "资产名称", "计量单位", "备注",               "开始折旧年",         "月",
            "最后折旧年", "月",     "每计量单位每月折旧额", "折旧费计入的会计科目", "折旧费计入的辅助科目",
            "资产编号", "资产类别", "生产厂家", "购买年",             "月",                 "预计使用年限",
            "预计残值", "使用部门", "使用状态"};
}

int GdzcWidth(int col) {
    static const int w[kGdzcColCount] = {35, 0,  0,  0,   0,   0,   0,   180, 60, 80, 70, 35, 70,
                                         35, 140, 220, 160, 80, 80, 80, 80,  80, 80, 80, 80, 80};
    return col >= 0 && col < kGdzcColCount ? w[col] : 0;
}

bool GdzcDigitCol(int col) { return (col >= kGzY1 && col <= kGzM2) || (col >= kGzBuyY && col <= kGzUseY); }
bool GdzcDecimalCol(int col) { return col == kGzPerPer || col == kGzResiV; }

bool LoadGdzcLookups(const QString& db, const QString& jzYear, const QString& jzMonth, GdzcLookups& out) {
    out = {};
    Query q;
    if (!OpenQuery(q, db, "select * from kjkmEndALL order by dm")) return false;
    for (q->First(); !q->Eof(); q->Next()) out.leaves.insert(q->AsString("dm").trimmed(), {q->AsString("mc").trimmed(), q->AsInteger("sx")});
    if (!OpenQuery(q, db, "select id,bh,mc,sx,py from fzkmGL order by py")) return false;
    for (q->First(); !q->Eof(); q->Next())
        out.subjects.insert(q->AsLargeInt("id"), {q->AsInteger("bh"), q->AsString("mc").trimmed(), q->AsInteger("sx")});
    if (!OpenQuery(q, db, "select id, gdzcDJ from gdzc_pcb", jzYear, jzMonth, "0")) return false;
    for (q->First(); !q->Eof(); q->Next())
        if (q->AsFloat("gdzcDJ") > 0) out.unitCost.insert(q->AsLargeInt("id"), q->AsFloat("gdzcDJ"));
    return true;
}

QStringList GdzcRowCells(const plat::Dataset& d, const GdzcLookups& l) {
    QStringList c;
    for (int i = 0; i < kGdzcColCount; ++i) c << QString();
    const QString kjdm = d.AsString("f_kjdm").left(20).trimmed();
    const qint64 fzdm1 = d.AsLargeInt("f_fzdm1");
    c[kGzId] = d.AsString("id");
    c[kGzKjdm] = kjdm;
    c[kGzFzdm1] = QString::number(fzdm1);
    c[kGzKjsx] = "0";
    c[kGzKjText] = kjdm;
    if (const auto k = l.leaves.constFind(kjdm); !kjdm.isEmpty() && k != l.leaves.constEnd()) {
        c[kGzKjText] = kjdm + "  " + k->mc;
        c[kGzKjsx] = QString::number(k->sx);
    }
    if (fzdm1 > 0) {
        if (const auto f = l.subjects.constFind(fzdm1); f != l.subjects.constEnd()) {
            c[kGzFzText] = f->mc;
            c[kGzFzsx] = QString::number(f->sx);
        }
    }
    c[kGzName] = d.AsString("mc");
    c[kGzDwmc] = d.AsString("dwmc");
    c[kGzBz] = d.AsString("bz");
    c[kGzY1] = d.AsString("f_y1");
    c[kGzM1] = d.AsString("f_m1");
    c[kGzY2] = d.AsString("f_y2");
    c[kGzM2] = d.AsString("f_m2");
    c[kGzPerPer] = YeNumberText(d.AsFloat("f_per_per"));
    c[kGzNo] = d.AsString("f_no");
    c[kGzLb] = d.AsString("f_lb");
    c[kGzFirm] = d.AsString("f_firm");
    c[kGzBuyY] = d.AsString("f_buy_y");
    c[kGzBuyM] = d.AsString("f_buy_m");
    c[kGzUseY] = d.AsString("f_use_y");
    c[kGzResiV] = YeNumberText(d.AsFloat("f_resi_v"));
    c[kGzDepart] = d.AsString("f_depart");
    c[kGzStatus] = d.AsString("f_status");
    return c;
}

namespace {

// The leading whole number of a text (blanks skipped, an optional sign), 0 without one.
int WholeNumber(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    int end = i;
    while (end < t.size() && t[end] >= '0' && t[end] <= '9') ++end;
    return end > i ? t.left(end).toInt() : 0;
}

double Decimal(const QString& text) {
    double v = 0;
    return TryStrToFloat(text.trimmed(), v) ? RoundTo(v, kAmountPlaces) : 0;
}

QString Cell(const QStringList& cells, int col) { return col < cells.size() ? cells[col].trimmed() : QString(); }

QString KindMismatchText(int sx) {
    switch (sx) {
    case 1:
    case 2: return "属性为户头或日记账，但辅助科目列的内容却不是户头！请更改。";
    case 3: return "属性为实物，但辅助科目列的内容却不是实物！请更改。";
    case 13: return "属性为固定资产，但辅助科目列的内容却不是固定资产！请更改。";
    case 5:
    case 6:
    case 7: return "属性为部门、项目或单位，但辅助科目列的内容却不是！请更改。";
    default: return {};
    }
}

}  // namespace

QString CheckGdzcRow(const QStringList& cells, int row, const GdzcLookups& l) {
    const QString r = QString::number(row);
    const QString kjText = Cell(cells, kGzKjText);
    for (int col : {kGzPerPer, kGzResiV}) {
        const QString t = Cell(cells, col);
        if (!t.isEmpty() && !CheckNumber("-1", t, kNumDecimal, kAmountPlaces, -1, -1))
            return "第 " + r + " 行的[" + GdzcTitles()[col] + "]应为最多两位小数的数字！";
    }

    // The charged account and its subject.
    const QString kjsx = kjText.isEmpty() || Cell(cells, kGzKjsx).isEmpty() ? "0" : Cell(cells, kGzKjsx);
    const qint64 fzdm1 = Cell(cells, kGzFzdm1).toLongLong();
    const bool fzGiven = fzdm1 > 0 || !Cell(cells, kGzFzText).isEmpty();
    const QString note = "\r\n注：如果无法在辅助科目列选择相应的内容，\r\n　　须先再选择会计科目，才能选择对应的辅助科目！";
    const QString head = "会计科目与辅助科目不匹配！\r\n第 " + r + " 行的会计科目：" + kjText + "\r\n";
    if (kjsx == "0" && fzGiven) return head + "没有属性，但辅助科目列却有内容！不对！请更改。\n\n" + note;
    if (kjsx != "0" && !fzGiven) return head + "有属性，但辅助科目列却没有内容！不对！请选择。\n\n" + note;
    if (kjsx == "4" || kjsx == "14")
        return "[折旧计入的会计科目]，\r\n第 " + r + " 行的会计科目：" + kjText + "\r\n" +
               "其属性不能是：[实物加数量]或[固定资产(原值)]！请更改。";
    const int sx = kjsx.toInt();
    const QString mismatch = KindMismatchText(sx);
    if (!mismatch.isEmpty()) {
        const auto f = l.subjects.constFind(fzdm1);
        if (f == l.subjects.constEnd() || FzKindOfKjsx(f->bh) != FzKindOfKjsx(sx) || f->mc != Cell(cells, kGzFzText))
            return head + mismatch + "\n\n" + note;
    }

    // The plan of a card that is depreciated.
    GdzcPlan p{WholeNumber(Cell(cells, kGzY1)), WholeNumber(Cell(cells, kGzM1)), WholeNumber(Cell(cells, kGzY2)),
               WholeNumber(Cell(cells, kGzM2)), Decimal(Cell(cells, kGzPerPer))};
    if (p.perPer == 0) return {};
    const QString name = "第 " + r + " 行[" + Cell(cells, kGzName) + "]";
    if (p.m1 < 1 || p.m1 > 12 || p.m2 < 1 || p.m2 > 12) return name + "的开始、最后折旧月份必须在 1 到 12 之间！";
    if (p.y1 < 1972 || p.y1 > 3000 || p.y2 < 1972 || p.y2 > 3000)
        return name + "的开始、最后折旧年份必须在 1972 到 3000 之间！";
    if (GdzcPlanMonths(p) < 1) return name + "的最后折旧年月早于开始折旧年月！";
    const QString kjdm = Cell(cells, kGzKjdm);
    const auto k = l.leaves.constFind(kjdm);
    if (kjdm.isEmpty() || k == l.leaves.constEnd())
        return name + "要计提折旧，但[折旧费计入的会计科目]为空、不存在或不是末级科目！\r\n请按 F5 选择。";
    if (k->sx == 4 || k->sx == 14)
        return name + "的[折旧费计入的会计科目] " + kjdm + " 的属性不能是：[实物加数量]或[固定资产(原值)]！请更改。";
    const qint64 id = Cell(cells, kGzId).toLongLong();
    if (const auto u = l.unitCost.constFind(id); u != l.unitCost.constEnd() && p.perPer > RoundTo(*u, kAmountPlaces))
        return name + "的[每计量单位每月折旧额] " + YeNumberText(p.perPer) + " 超过了该资产的单价 " +
               YeNumberText(RoundTo(*u, kAmountPlaces)) + "！";
    return {};
}

SqlStep GdzcSaveStep(const QStringList& c) {
    const QString fz = Cell(c, kGzFzdm1);
    return {"UPDATE fzkmGL SET f_kjdm = ?, f_fzdm1 = ?, dwmc = ?, bz = ?, f_no = ?, f_lb = ?, f_firm = ?, f_depart = ?, "
            "f_status = ?, f_y1 = ?, f_m1 = ?, f_y2 = ?, f_m2 = ?, f_buy_y = ?, f_buy_m = ?, f_use_y = ?, f_per_per = ?, "
            "f_resi_v = ? WHERE id = ?",
            {c.value(kGzKjdm), fz.isEmpty() ? 0 : fz.toLongLong(), c.value(kGzDwmc), c.value(kGzBz), c.value(kGzNo),
             c.value(kGzLb), c.value(kGzFirm), c.value(kGzDepart), c.value(kGzStatus), WholeNumber(Cell(c, kGzY1)),
             WholeNumber(Cell(c, kGzM1)), WholeNumber(Cell(c, kGzY2)), WholeNumber(Cell(c, kGzM2)),
             WholeNumber(Cell(c, kGzBuyY)), WholeNumber(Cell(c, kGzBuyM)), WholeNumber(Cell(c, kGzUseY)),
             Decimal(Cell(c, kGzPerPer)), Decimal(Cell(c, kGzResiV)), Cell(c, kGzId).toLongLong()}};
}

}  // namespace lg
