// The universal summary's ranking, checks and statements.
#include <algorithm>

#include "analysis/MyScTotal.h"
#include "core/MyNumbers.h"

namespace lg {

// A number out of range is clamped, so 0 gives item 1 and 9 gives item 7. The interval caption
// here fits only the value index 2; for the chosen figure the statement and the result fields ask
// SummaryValueFieldAt.
const SummaryItem& SummaryItemAt(int item) {
    static const SummaryItem items[kSummaryItems] = {
        {QStringLiteral("月"), QStringLiteral("月"), QStringLiteral("月")},
        {QStringLiteral("日"), QStringLiteral("日"), QStringLiteral("日")},
        {QStringLiteral("凭证号"), QStringLiteral("凭证号"), QStringLiteral("号")},
        {QStringLiteral("摘要"), QStringLiteral("摘要"), {}},
        {QStringLiteral("会计科目"), QStringLiteral("会计科目"), {}},
        {QStringLiteral("辅助科目"), QStringLiteral("辅助科目"), {}},
        {QStringLiteral("借方金额区间"), QStringLiteral("借方金额区间"), {}},
    };
    return items[qBound(1, item, kSummaryItems) - 1];
}

// The column and the interval caption go into the statement as text, not as binds, so they must
// come from this fixed table. An index out of range is clamped to 0 or 5.
const SummaryValueField& SummaryValueFieldAt(int index) {
    static const SummaryValueField fields[6] = {
        {QStringLiteral("jfsl"), QStringLiteral("借方数量"), QStringLiteral("借方数量区间")},
        {QStringLiteral("jfdj"), QStringLiteral("借方单价"), QStringLiteral("借方单价区间")},
        {QStringLiteral("jfje"), QStringLiteral("借方金额"), QStringLiteral("借方金额区间")},
        {QStringLiteral("dfsl"), QStringLiteral("贷方数量"), QStringLiteral("贷方数量区间")},
        {QStringLiteral("dfdj"), QStringLiteral("贷方单价"), QStringLiteral("贷方单价区间")},
        {QStringLiteral("dfje"), QStringLiteral("贷方金额"), QStringLiteral("贷方金额区间")},
    };
    return fields[qBound(0, index, 5)];
}

// With items 1, 3 and 5 ranked 1, 2 and 3, unticking item 3 leaves item 1 at 1 and moves item 5 to
// 2. Ticking item 3 again then ranks it 3, behind item 5.
void RenumberSummaryItems(SummaryRanks& ranks, int item, bool ticked) {
    if (item < 1 || item > kSummaryItems) return;
    int& rank = ranks[item - 1];
    if (ticked) {
        if (rank > 0) return;
        int highest = 0;
        for (int r : ranks) highest = std::max(highest, r);
        rank = highest + 1;
        return;
    }
    // The rank is copied first because rank refers into the array and is cleared before the others
    // are compared with it.
    const int gone = rank;
    if (gone == 0) return;
    rank = 0;
    for (int& r : ranks)
        if (r > gone) --r;
}

// Ranks of 2 for item 1 and 1 for item 3 give the list 3, 1. The statement, the result fields and
// the layout all take their key order from here.
QList<int> ItemsInRankOrder(const SummaryRanks& ranks) {
    QList<int> out;
    for (int rank = 1; rank <= kSummaryItems; ++rank)
        for (int i = 0; i < kSummaryItems; ++i)
            if (ranks[i] == rank) out << i + 1;
    return out;
}

SummaryCheck CheckSummaryItems(const SummaryRequest& req) {
    SummaryCheck c;
    for (int r : req.ranks)
        if (r > 0) ++c.n;
    if (c.n == 0 && req.crossMode) {
        c.message = QStringLiteral("如果都没有勾选任何项目，就不能勾选[最后一个勾选项目作为列名]！");
        return c;
    }
    // Nothing ticked is a valid request in flat mode; n stays 0 and PrepareSummarySql then chooses
    // the one-row statement.
    if (c.n == 0) {
        c.ok = true;
        return c;
    }
    if (c.n > kMaxSummaryItems) {
        c.message = QStringLiteral("勾选项目不能超过 %1 个！").arg(kMaxSummaryItems);
        return c;
    }
    // One item is turned into columns, so at least one more has to remain for the rows.
    if (req.crossMode && c.n < 2) {
        c.message = QStringLiteral("勾选了[最后一个勾选项目作为列名]，那么上述的勾选个数就不能少于2个！");
        return c;
    }
    // The bounds matter only for the interval item. When it is not ticked they are not even
    // parsed, so leftover text in their boxes cannot fail the check.
    if (req.ranks[kItemInterval - 1] == 0) {
        c.ok = true;
        return c;
    }
    double* b = c.bounds;
    for (int i = 0; i < 4; ++i) {
        const QString t = req.bounds[i].trimmed();
        b[i] = 0;
        if (!t.isEmpty() && !TryStrToFloat(t, b[i])) {
            c.message = QStringLiteral("数值区间") + QStringLiteral("为非法数值,请检查!");
            return c;
        }
    }
    if (b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0) {
        c.message = QStringLiteral("勾选了数值项目，就必须输入数值区段！");
        return c;
    }
    // Each bound that is not 0 demands that all before it rise strictly. 100, 500, blank, blank
    // passes; 100, blank, 500, blank fails, because the third bound requires 100 < 0 < 500.
    const bool rising = (b[3] == 0 || (b[0] < b[1] && b[1] < b[2] && b[2] < b[3])) &&
                        (b[2] == 0 || (b[0] < b[1] && b[1] < b[2])) && (b[1] == 0 || b[0] < b[1]);
    if (!rising) {
        c.message = QStringLiteral("数值区间有误：应从小到大、中间不能为空！");
        return c;
    }
    c.ok = true;
    return c;
}

// Bounds of 100 and 500 give "1) 小于等于 100", "2) 100 至 500" and "3) 大于 500". A figure of exactly
// 100 falls in the first and 500 in the second, so neighbours share no value. The leading numbers
// also make the labels sort in interval order. The bounds must have passed CheckSummaryItems.
std::vector<SummaryInterval> SummaryIntervals(const double bounds[4], const QString texts[4]) {
    std::vector<SummaryInterval> out;
    auto t = [&](int i) { return texts[i].trimmed(); };
    // The first interval takes its bound in, and says so.
    out.push_back({QStringLiteral("1) 小于等于 ") + t(0), false, true, 0, bounds[0]});
    for (int i = 1; i < 4; ++i) {
        const QString no = QString::number(i + 1) + QStringLiteral(") ");
        // The first blank bound closes the list with an open interval above the bound before it.
        if (bounds[i] == 0) {
            out.push_back({no + QStringLiteral("大于 ") + t(i - 1), true, false, bounds[i - 1], 0});
            return out;
        }
        out.push_back({no + t(i - 1) + QStringLiteral(" 至 ") + t(i), true, true, bounds[i - 1], bounds[i]});
    }
    // Reached only when the last three bounds are all given, which makes five intervals.
    out.push_back({QStringLiteral("5) 大于 ") + t(3), true, false, bounds[3], 0});
    return out;
}

namespace {

// The figures of a group, added up over the lines or over groups of lines.
QString Figures(const QString& n, const QString& from) {
    // The inner step names its sums after the line's columns, so the same text serves for lines
    // with the prefix "p." and for groups with "g.".
    auto sum = [&](const char* f) { return QStringLiteral("sum(%1%2)").arg(from, QLatin1String(f)); };
    // The price is the amount sum over the quantity sum, so merging groups weighs it properly. The
    // test avoids a division by zero and gives 0 for a missing or zero quantity.
    auto price = [&](const char* je, const char* sl) {
        return QStringLiteral("round(iif(coalesce(%1, 0) <> 0, %2 / %1, 0), 2)").arg(sum(sl), sum(je));
    };
    return QStringLiteral(
               "%1 as \"记录条数\", round(%2, 4) as \"借方数量\", round(%3, 2) as \"借方金额\", %4 as "
               "\"借方平均单价\", "
               "round(%5, 4) as \"贷方数量\", round(%6, 2) as \"贷方金额\", %7 as \"贷方平均单价\"")
        .arg(n, sum("jfsl"), sum("jfje"), price("jfje", "jfsl"), sum("dfsl"), sum("dfje"), price("dfje", "dfsl"));
}

const char* kPeriod = "p.year = ? and p.month >= ? and p.month <= ?";

// A key item over the lines (the inner grouping) and over the groups (the names looked up once
// per group, and groups of one name or one level-1 account merged).
struct KeyParts {
    QString inner;          // the line's column, grouped in the inner step
    QStringList outer;      // the expressions of the result's fields
    QStringList aliases;    // the result's fields
    QStringList orderTail;  // order by, after the alias
};

KeyParts KeyOf(int item, bool level1) {
    // The coalesce turns an account without a name entry into an empty text instead of a null.
    const QString accountName = QStringLiteral("coalesce((select mc from kjkmGL where dm = g.kjdm), '')");
    switch (item) {
    case kItemMonth: return {QStringLiteral("month"), {QStringLiteral("g.month")}, {QStringLiteral("月")}, {}};
    case kItemDay: return {QStringLiteral("day"), {QStringLiteral("g.day")}, {QStringLiteral("日")}, {}};
    case kItemPzh: return {QStringLiteral("pzh"), {QStringLiteral("g.pzh")}, {QStringLiteral("凭证号")}, {}};
    case kItemZy: return {QStringLiteral("zy"), {QStringLiteral("coalesce(g.zy, '')")}, {QStringLiteral("摘要")}, {}};
    case kItemAccount:
        if (level1)
            return {
                // The lines are still grouped by their full account code; the outer step then maps
                // each code to its level-1 account and merges those that share one. A code that
                // finds no level-1 row keeps its own code and name.
                QStringLiteral("kjdm"),
                {QStringLiteral("coalesce(k.dm_1j, g.kjdm)"), QStringLiteral("coalesce(k.mc_1j, ") + accountName + ')'},
                {QStringLiteral("kjdm_1j"), QStringLiteral("会计科目")},
                {QStringLiteral("kjdm_1j")}};
        // The code is a key beside the name, so two accounts of the same name stay separate rows,
        // and it settles their order.
        return {QStringLiteral("kjdm"),
                {QStringLiteral("g.kjdm"), accountName},
                {QStringLiteral("kjdm"), QStringLiteral("会计科目")},
                {QStringLiteral("kjdm")}};
    case kItemSubject:
        return {QStringLiteral("fzdm1"),
                {QStringLiteral("coalesce((select mc from fzkmGL where id = g.fzdm1), '')")},
                {QStringLiteral("辅助科目")},
                {}};
    }
    // The interval item ends here with no parts. Its column is a label bound per interval, so
    // callers handle that item before they call KeyOf.
    return {};
}

QString Quoted(const QString& name) { return QStringLiteral("\"%1\"").arg(name); }

// These items sort by a name or text and need the lg collation, in line with the LgCompare that
// sorts the cross columns; the others sort by their plain value.
bool IsTextItem(int item) { return item == kItemZy || item == kItemAccount || item == kItemSubject; }

}  // namespace

// The order must stay that of the columns BuildGroupedSummarySql selects, with the account giving
// two fields, code before name.
QStringList SummaryResultFields(const SummaryRequest& req) {
    QStringList out;
    const QList<int> items = ItemsInRankOrder(req.ranks);
    if (items.isEmpty()) out << QStringLiteral("统计项目");
    for (int item : items) {
        if (item == kItemInterval) out << SummaryValueFieldAt(req.valueIndex).interval;
        else out << KeyOf(item, req.level1).aliases;
    }
    return out + kSummaryFigures;
}

SummarySql BuildAllVouchersSql(const SummaryRequest& req) {
    SummarySql s;
    s.sql = QStringLiteral("select ? as \"统计项目\", ") + Figures(QStringLiteral("count(*)"), QStringLiteral("p.")) +
            QStringLiteral(" from pzGL p where ") + QLatin1String(kPeriod);
    // The binds are positional: the label's mark stands in the select list, ahead of the three of
    // the period. Without a group by, the statement returns one row even for a period with no
    // lines.
    s.binds = {QStringLiteral("%1年%2月～%3月全部凭证").arg(req.year).arg(req.month1).arg(req.month2), req.year,
               req.month1, req.month2};
    return s;
}

// Works in two steps: an inner query groups the lines by their raw columns, and an outer one looks
// up the names per group and merges groups that come out alike. With the interval item there is
// one such part per interval, joined by union all and sorted as a whole. At least one item must be
// ticked, or the order by would be empty.
SummarySql BuildGroupedSummarySql(const SummaryRequest& req, const SummaryCheck& check) {
    const QList<int> items = ItemsInRankOrder(req.ranks);
    QStringList inner, outer, groupOuter, order;
    bool withLevel1 = false;
    for (int item : items) {
        if (item == kItemInterval) {
            // The interval joins neither grouping because it is constant within a part; it only
            // takes its place in the sort order.
            order << Quoted(SummaryValueFieldAt(req.valueIndex).interval);
            continue;
        }
        const KeyParts k = KeyOf(item, req.level1);
        withLevel1 = withLevel1 || (item == kItemAccount && req.level1);
        inner << QStringLiteral("p.") + k.inner + QStringLiteral(" as ") + k.inner;
        for (int i = 0; i < k.outer.size(); ++i) {
            outer << k.outer[i] + QStringLiteral(" as ") + Quoted(k.aliases[i]);
            groupOuter << k.outer[i];
        }
        // For the account the last alias is the name, so rows sort by name and then by the code in
        // orderTail.
        order << Quoted(k.aliases.last()) + (IsTextItem(item) ? QStringLiteral(" collate lg") : QString());
        order << k.orderTail;
    }
    std::vector<SummaryInterval> segments;
    const SummaryValueField& vf = SummaryValueFieldAt(req.valueIndex);
    const bool withInterval = req.ranks[kItemInterval - 1] > 0;
    if (withInterval) {
        QString texts[4];
        for (int i = 0; i < 4; ++i) texts[i] = req.bounds[i];
        segments = SummaryIntervals(check.bounds, texts);
    } else {
        // One interval without limits lets the loop below build the plain statement as a single
        // part.
        segments.push_back({});
    }
    QStringList innerKeys;
    // Cuts "p.kjdm as kjdm" back to "p.kjdm", since the group by takes the column without its
    // alias.
    for (const QString& e : inner) innerKeys << e.section(QStringLiteral(" as "), 0, 0);
    SummarySql s;
    QStringList parts;
    for (const SummaryInterval& seg : segments) {
        QString select = outer.join(QStringLiteral(", "));
        if (withInterval) {
            // The interval's column stands where its rank puts it among the keys.
            QStringList cols;
            // The index runs over outer, which has no entry for the interval and two for the
            // account. For account, interval, month it goes from 0 to 2, stays there for the
            // label, and ends at 3.
            int at = 0;
            for (int item : items) {
                if (item == kItemInterval) {
                    // Its label's bind comes before the period's, as the text has them.
                    cols << QStringLiteral("? as ") + Quoted(vf.interval);
                    s.binds << seg.label;
                    continue;
                }
                const int width = int(KeyOf(item, req.level1).outer.size());
                for (int i = 0; i < width; ++i) cols << outer[at + i];
                at += width;
            }
            select = cols.join(QStringLiteral(", "));
        }
        QString where = QLatin1String(kPeriod);
        // Each part adds its binds in the order of its question marks: label, period, lower limit,
        // upper limit. Moving a condition in the text means moving its bind too.
        s.binds << req.year << req.month1 << req.month2;
        // A null figure counts as 0 and falls in the interval that holds 0; compared as null it
        // would match no interval and the line would be lost from the summary.
        const QString f = QStringLiteral("coalesce(p.%1, 0)").arg(vf.field);
        if (seg.hasLow) {
            where += QStringLiteral(" and ") + f + QStringLiteral(" > ?");
            s.binds << seg.low;
        }
        if (seg.hasHigh) {
            where += QStringLiteral(" and ") + f + QStringLiteral(" <= ?");
            s.binds << seg.high;
        }
        QString innerSql = QStringLiteral("select ") + inner.join(QStringLiteral(", ")) +
                           (inner.isEmpty() ? QString() : QStringLiteral(", ")) +
                           QStringLiteral(
                               "count(*) as n, sum(p.jfsl) as jfsl, sum(p.jfje) as jfje, sum(p.dfsl) as "
                               "dfsl, sum(p.dfje) as dfje from pzGL p where ") +
                           where;
        // With only the interval ticked there is no grouping, so every interval yields a row, even
        // one without lines. With other keys an interval without lines yields none.
        if (!innerKeys.isEmpty()) innerSql += QStringLiteral(" group by ") + innerKeys.join(QStringLiteral(", "));
        QString part = QStringLiteral(" select ") + select + (select.isEmpty() ? QString() : QStringLiteral(", ")) +
                       Figures(QStringLiteral("sum(g.n)"), QStringLiteral("g.")) + QStringLiteral("\n from (") +
                       innerSql + QStringLiteral(") g");
        // A left join, so that lines whose account has no level-1 row stay in the sums.
        if (withLevel1) part += QStringLiteral(" left join kjkm_1j k on k.dm = g.kjdm");
        if (!groupOuter.isEmpty()) part += QStringLiteral("\n group by ") + groupOuter.join(QStringLiteral(", "));
        parts << part;
    }
    s.sql = QStringLiteral("select * from (\n") + parts.join(QStringLiteral("\n union all\n")) +
            QStringLiteral("\n) as d order by ") + order.join(QStringLiteral(", "));
    return s;
}

// The count of ticked items comes from the check, so CheckSummaryItems has to run on the same
// request first.
SummarySql PrepareSummarySql(const SummaryRequest& req, const SummaryCheck& check) {
    return check.n == 0 ? BuildAllVouchersSql(req) : BuildGroupedSummarySql(req, check);
}

// For month, account and interval, n is 3. The flat layout has F = 5: column 0, month, code, name
// and interval. In cross mode with the interval last F is 4, and with the account last it is 3,
// because both account fields leave the keys.
SummaryLayout SummaryLayoutOf(const SummaryRequest& req, int n, int values) {
    SummaryLayout l;
    l.n = n;
    const QList<int> items = ItemsInRankOrder(req.ranks);
    const bool account = req.ranks[kItemAccount - 1] > 0;
    // Cross mode without any value to make columns of is laid out flat.
    l.cross = req.crossMode && values > 0;
    if (l.cross) {
        l.lastItem = items.isEmpty() ? 0 : items.last();
        l.valueCols = 6 * values;
        l.fixedCols = (account && l.lastItem != kItemAccount) ? n + 1 : n;
    } else {
        l.valueCols = 6;
        l.fixedCols = account ? n + 2 : n + 1;
    }
    return l;
}

}  // namespace lg
