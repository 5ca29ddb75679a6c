#include "period/formula/MyFmlFunctions.h"

#include <QHash>

#include "period/formula/MyFuns_AnyFlow.h"
#include "period/formula/MyFuns_CashFlow.h"
#include "period/formula/MyFuns_Fz.h"
#include "period/formula/MyFuns_Fz1.h"
#include "period/formula/MyFuns_Kj.h"
#include "period/formula/MyFuns_Lg.h"
#include "period/formula/MyFuns_Text.h"

namespace lg {

namespace {

using Args = QStringList;

FmlValue Text(const QString& t) { return FmlValue::Text(t); }
FmlValue Number(double v) { return FmlValue::Number(v); }

// lg(code, kind[, month[, amount 1[, amount 2]]]): a missing month is the report month, a
// missing bound no bound.
FmlValue CallLg(const QString&, const Args& a) {
    const qsizetype n = a.size();
    const QString month = n >= 3 ? a[2] : QStringLiteral("0");
    const QString amount1 = n >= 4 ? a[3] : kFmlNoBound;
    const QString amount2 = n >= 5 ? a[4] : kFmlNoBound;
    return Number(LgValue(FmlArg(a, 1), FmlArg(a, 2), month, amount1, amount2));
}

FmlFunction FzValueOf(int what) {
    return [what](const QString&, const Args& a) {
        return Number(FzValue(FmlArg(a, 1), FmlArg(a, 2), FmlArg(a, 3), FmlArg(a, 4), FmlArg(a, 5), what));
    };
}

FmlFunction MovementOf(int mode, int side) {
    return [mode, side](const QString&, const Args& a) {
        return Number(MonthMovement(mode, side, FmlArg(a, 1), FmlArg(a, 2)));
    };
}

FmlFunction BalanceOf(int mode) {
    return [mode](const QString&, const Args& a) { return Number(MonthBalance(mode, FmlArg(a, 1), FmlArg(a, 2))); };
}

QHash<QString, FmlFunction> BuildTable() {
    QHash<QString, FmlFunction> t;
    auto add = [&t](const QStringList& names, const FmlFunction& f) {
        for (const QString& n : names) t.insert(n.toUpper(), f);
    };
    add({"DWMC", "单位", "单位名称"}, [](const QString&, const Args&) { return Text(UnitNameText()); });
    add({"DWMC2", "单位2", "单位名称2"}, [](const QString&, const Args&) { return Text(UnitNameLabelText()); });
    add({"DWZG", "主管", "单位主管"}, [](const QString&, const Args&) { return Text(UnitHeadText()); });
    add({"DWKJ", "会计主管", "会计", "单位会计"},
        [](const QString&, const Args&) { return Text(ChiefAccountantText()); });
    add({"YEAR", "年"}, [](const QString&, const Args& a) { return Text(YearText(FmlArg(a, 1))); });
    add({"Month", "月"}, [](const QString&, const Args& a) { return Text(MonthText(FmlArg(a, 1))); });
    add({"Day", "日"}, [](const QString&, const Args& a) { return Text(DayText(FmlArg(a, 1))); });
    add({"YM", "年月"}, [](const QString&, const Args& a) { return Text(YearMonthText(FmlArg(a, 1), FmlArg(a, 2))); });
    add({"YMD", "年月日"}, [](const QString&, const Args&) { return Text(YearMonthDayText()); });
    add({"YM1M2", "起止月"}, [](const QString&, const Args&) { return Text(MonthRangeText()); });
    add({"YQ", "季度"}, [](const QString&, const Args&) { return Text(QuarterText()); });
    add({"KM", "KJKM", "科目", "会计科目"},
        [](const QString&, const Args& a) { return Text(AccountNameText(FmlArg(a, 1), FmlArg(a, 2))); });
    add({"LG", "MYLG", "计算", "财务"}, CallLg);
    add({"辅助金额"}, FzValueOf(0));
    add({"辅助数量"}, FzValueOf(1));
    add({"辅助单价"}, FzValueOf(2));
    add({"JF1", "指定月借方"}, MovementOf(3, 0));
    add({"JF2", "移动月借方"}, MovementOf(4, 0));
    add({"DF1", "指定月贷方"}, MovementOf(3, 1));
    add({"DF2", "移动月贷方"}, MovementOf(4, 1));
    add({"YE1", "指定月余额"}, BalanceOf(3));
    add({"YE2", "移动月余额"}, BalanceOf(4));
    // The list functions: one row of a sequence, its key in argument 1.
    const char* const kColumns[] = {"名称", "备注", "计量单位"};
    const char* const kValues[] = {"金额", "数量", "单价"};
    for (int i = 0; i < 3; ++i) {
        const QString col = QString::fromUtf8(kColumns[i]), val = QString::fromUtf8(kValues[i]);
        add({"会计科目" + QStringList{"代码", "名称", "方向"}[i] + "序列"},
            [i](const QString&, const Args& a) { return Text(KjListText(FmlArg(a, 1), i + 1)); });
        add({"辅助科目" + col + "序列", "辅助科目" + col + "横向序列"},
            [i](const QString&, const Args& a) { return Text(FzListText(FmlArg(a, 1), i + 1)); });
        add({"辅助科目" + col + "序列2", "辅助科目" + col + "横向序列2"},
            [i](const QString&, const Args& a) { return Text(Fz2ListText(FmlArg(a, 1), i + 1)); });
        add({"辅助科目" + val + "序列", "辅助科目" + val + "横向序列"}, [i](const QString&, const Args& a) {
            return Number(FzListValue(FmlArg(a, 1), FmlArg(a, 2), FmlArg(a, 3), i));
        });
        add({"辅助科目" + val + "序列2", "辅助科目" + val + "横向序列2"}, [i](const QString&, const Args& a) {
            return Number(Fz2ListValue(FmlArg(a, 1), FmlArg(a, 2), FmlArg(a, 3), i, FmlArg(a, 4)));
        });
    }
    add({"会计科目金额序列"},
        [](const QString&, const Args& a) { return Number(KjListValue(FmlArg(a, 1), FmlArg(a, 3), FmlArg(a, 5))); });
    // The cash-flow names by period code, the inflow's; the outflow's have "OUT" for "IN" and
    // "流出" for "流入". "上年累计" reads as last year, January to the report month.
    const QList<QPair<int, QStringList>> kCash = {
        {11, {"CASHIN_THIS_YM", "本年本月流入", "本年本月现金流入"}},
        {12, {"IN", "CASHIN", "CASHIN_THIS_YM1M2", "流入", "现金流入", "本年起止月流入", "本年起止月现金流入"}},
        {13, {"CASHIN_THIS_Y1M", "本年累计流入", "本年累计现金流入", "本年一月至本月流入", "本年一月至本月现金流入"}},
        {14, {"本年本季度流入", "本年本季度现金流入"}},
        {16, {"CASHIN_THIS_YM0", "本年上月流入", "本年上月现金流入"}},
        {21, {"CASHIN_LAST_YM", "上年本月流入", "上年本月现金流入"}},
        {22, {"CASHIN_LAST_YM1M2", "上年同期流入", "上年同期现金流入", "上年起止月流入", "上年起止月现金流入"}},
        {23, {"上年一月至本月流入", "上年一月至本月现金流入", "上年累计流入", "上年累计现金流入"}},
        {24, {"上年本季度流入", "上年本季度现金流入"}},
        {25, {"CASHIN_LAST_Y", "上年全年流入", "上年全年现金流入"}},
    };
    for (const auto& [code, names] : kCash) {
        QStringList outNames;
        for (QString n : names)
            outNames << n.replace("IN", "OUT").replace(QStringLiteral("流入"), QStringLiteral("流出"));
        // The arguments that are not empty, joined, are the whole account list.
        auto flow = [code](bool in) {
            return [code, in](const QString&, const Args& a) {
                QStringList list;
                for (const QString& arg : a)
                    if (!arg.isEmpty()) list << arg;
                CfPeriodCode = code;
                return Number(in ? CashInflow(list.join(',')) : CashOutflow(list.join(',')));
            };
        };
        add(names, flow(true));
        add(outNames, flow(false));
    }
    const QList<QPair<int, QStringList>> kFlow = {
        {11, {"FLOW_THIS_YM", "本月科目流动", "本年本月科目流动"}},
        {12, {"FLOW_THIS_YM1M2", "科目流动", "本年起止月科目流动"}},
        {13, {"FLOW_THIS_Y1M", "本年累计科目流动", "本年一月至本月科目流动"}},
        {14, {"本年本季度科目流动"}},
        {21, {"FLOW_LAST_YM", "上年本月科目流动"}},
        {22, {"FLOW_LAST_YM1M2", "上年同期科目流动", "上年起止月科目流动"}},
        {23, {"上年一月至本月科目流动"}},
        {24, {"上年本季度科目流动"}},
        {25, {"FLOW_LAST_Y", "上年全年科目流动"}},
    };
    for (const auto& [code, names] : kFlow)
        add(names, [code](const QString&, const Args& a) {
            AfPeriodCode = code;
            return Number(AccountFlow(FmlArg(a, 1), FmlArg(a, 2)));
        });
    return t;
}

}  // namespace

const FmlFunction* FindFormulaFunction(const QString& upperName) {
    static const QHash<QString, FmlFunction> kTable = BuildTable();
    auto it = kTable.constFind(upperName);
    return it == kTable.constEnd() ? nullptr : &it.value();
}

}  // namespace lg
