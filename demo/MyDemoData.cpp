/*
 * Holds the demo's fixed input as three constant tables and maps a dialog kind to fzkmGL.bh values
 * in two forms, an SQL condition and a single number. Each table is built on the first call of its
 * function and handed out by const reference, so callers share one copy that stays valid
 * afterwards. The tables depend on each other: each subject named in a voucher line also stands in
 * the subject table, spelled alike.
 */
#include "demo/MyDemoData.h"

namespace lg {

const QList<DemoKm>& DemoKmTable() {
    static const QList<DemoKm> t = {{"1001", 1}, {"1002", 1}, {"1122", 7}, {"1221", 7},
                                    {"2202", 7}, {"2241", 7}, {"1405", 4}, {"5001", 4}};
    return t;
}

const QList<DemoFz>& DemoFzTable() {
    static const QList<DemoFz> t = {
        {QStringLiteral("现金库"), 0},       {QStringLiteral("张三"), 4},   {QStringLiteral("茅台酒"), 1},
        {QStringLiteral("建行城西支行"), 0}, {QStringLiteral("中华烟"), 1}, {QStringLiteral("甲公司"), 4},
        {QStringLiteral("五粮液"), 1},       {QStringLiteral("乙公司"), 4}, {QStringLiteral("中行城东分理处"), 0},
        {QStringLiteral("丙公司"), 4},
    };
    return t;
}

// Debits equal credits within each voucher, so an amount can't be changed alone: voucher 3 has
// 1000000 + 1008500 = 2008500 against 1000000 + 950000 + 58500.
const QList<DemoLine>& DemoLineTable() {
    // The search codes are what the picker finds each account by in the chart the demo's set
    // is made with: the initials of the account's own name, or its code.
    static const QList<DemoLine> t = {
        {1, 1, QStringLiteral("提现"), "1001", "kcxj", QStringLiteral("现金库"), true, "0", "30000", {}},
        {1, 2, QStringLiteral("提现"), "1002", "1002", QStringLiteral("中行城东分理处"), false, "0", "30000", {}},
        {2, 1, QStringLiteral("购入"), "1405", "kcsp", QStringLiteral("茅台酒"), true, "1000", "550000", {}},
        {2, 2, QStringLiteral("购入"), "1405", "kcsp", QStringLiteral("五粮液"), true, "2000", "700000", {}},
        {2, 3, QStringLiteral("购入"), "2202", "yfzk", QStringLiteral("甲公司"), false, "0", "250000", {}},
        {2, 4, QStringLiteral("购入"), "1002", "1002", QStringLiteral("中行城东分理处"), false, "0", "1000000", {}},
        {3, 1, QStringLiteral("销售"), "1122", "yszk", QStringLiteral("乙公司"), true, "0", "1000000", {}},
        {3, 2, QStringLiteral("销售"), "1122", "yszk", QStringLiteral("丙公司"), true, "0", "1008500", {}},
        {3, 3, QStringLiteral("销售"), "5001", "zyyws", QStringLiteral("茅台酒"), false, "800", "1000000", {}},
        {3, 4, QStringLiteral("销售"), "5001", "zyyws", QStringLiteral("五粮液"), false, "1000", "950000", {}},
        {3, 5, QStringLiteral("销售"), "2221001", "yjzzs", {}, false, "0", "58500", {}},
        {4, 1, QStringLiteral("办公费用"), "5602006", "bgf", {}, true, "0", "5600", {}},
        {4, 2, QStringLiteral("办公费用"), "1001", "kcxj", QStringLiteral("现金库"), false, "0", "5600", {}},
    };
    return t;
}

// The spaces around each condition let it be joined into a longer statement, and the parentheses
// keep an "or" pair together beside an "and".
QString DemoFzKindCondition(int kind) {
    switch (kind) {
    case 0: return QStringLiteral(" ((bh = 1) or (bh = 2)) ");
    case 1: return QStringLiteral(" ((bh = 3) or (bh = 4)) ");
    case 2: return QStringLiteral("  (bh = 5) ");
    case 3: return QStringLiteral("  (bh = 6) ");
    case 4: return QStringLiteral("  (bh = 7) ");
    case 5: return QStringLiteral(" ((bh =13) or (bh =14)) ");
    // An unknown kind still yields a complete condition, not an empty string.
    default: return QStringLiteral(" (bh = -1) ");
    }
}

// Gives the first bh where the condition above accepts two, as 3 for kind 1, so both mappings must
// change together.
int DemoFzBh(int kind) {
    static const int bh[] = {1, 3, 5, 6, 7, 13};
    // The range test comes before the indexing; kinds such as -1 or 6 give 0.
    return kind >= 0 && kind < 6 ? bh[kind] : 0;
}

}  // namespace lg
