#include "period/formula/MyFuns_Text.h"

#include <QDate>
#include <QStringList>

#include "period/formula/MyFmlContext.h"
#include "period/formula/MyFormula.h"
#include "period/formula/MyMonthFigures.h"
#include "platform/db/Dataset.h"

namespace lg {

namespace {

QString Num(int n) { return QString::number(n); }

int DaysOfReportMonth() {
    const QDate d(FmlYear, FmlMonth, 1);
    return d.isValid() ? d.daysInMonth() : 0;
}

// The number alone with the flag "1", else the number and its unit.
QString WithUnit(int n, const QString& unit, const QString& flag) {
    return flag.trimmed() == QStringLiteral("1") ? Num(n) : Num(n) + unit;
}

}  // namespace

QString UnitNameText() { return FmlDwmc; }
QString UnitNameLabelText() { return QStringLiteral("编制单位：") + FmlDwmc; }
QString UnitHeadText() { return FmlDwzg; }
QString ChiefAccountantText() { return FmlDwkj; }

QString YearText(const QString& flag) { return WithUnit(FmlYear, QStringLiteral("年"), flag); }
QString MonthText(const QString& flag) { return WithUnit(FmlMonth, QStringLiteral("月"), flag); }
QString DayText(const QString& flag) { return WithUnit(DaysOfReportMonth(), QStringLiteral("日"), flag); }

QString YearMonthText(const QString& monthsBack, const QString& flag) {
    QString back = monthsBack.trimmed(), f = flag.trimmed();
    if (back.isEmpty()) back = "0";
    if (f.isEmpty()) f = "0";
    bool ok = false;
    int n = back.toInt(&ok);
    if (!ok || n > 0) n = 0;
    if (n < -11) n = -11;
    const int target = FmlMonth + n;
    if (target < 1) return Num(FmlYear - 1) + "年" + Num(target + 12) + "月.";
    if (f == QStringLiteral("0")) return Num(FmlYear) + "年" + Num(target) + "月.";
    return Num(target) + "月.";
}

QString YearMonthDayText() { return Num(FmlYear) + "年" + Num(FmlMonth) + "月" + Num(DaysOfReportMonth()) + "日."; }

QString MonthRangeText() { return Num(FmlYear) + "年" + Num(FmlMonth1) + "月至" + Num(FmlMonth2) + "月"; }

QString QuarterText() {
    const QString q = FmlMonth >= 1 && FmlMonth <= 12 ? Num((FmlMonth + 2) / 3) : QString();
    return Num(FmlYear) + "年" + "第" + q + "季度";
}

QString AccountNameText(const QString& code, const QString& mode) {
    const QString dm = code.trimmed();
    if (dm.isEmpty()) return {};
    plat::Dataset q;
    const plat::Result r = OpenFormulaDataset(q, FmlDbName, "select dm, mc, jc from kjkmGL order by dm", {});
    if (!r) throw FmlFailure{r.error};
    struct Row {
        QString dm, mc;
        int jc;
    };
    QList<Row> rows;
    int at = -1;
    for (q.First(); !q.Eof(); q.Next()) {
        rows.append({q.AsString("dm"), q.AsString("mc"), q.AsInteger("jc")});
        if (at < 0 && rows.last().dm == dm) at = static_cast<int>(rows.size()) - 1;
    }
    if (at < 0) return {};
    const Row& self = rows[at];
    if (self.jc == 1) return self.mc;
    const QString m = mode.trimmed();
    if (m.isEmpty() || m == QStringLiteral("0")) return self.mc;
    // The names of the levels above, by level, found among the rows before the account's own; a
    // level whose account is missing keeps an empty name.
    QStringList names(self.jc > 1 ? self.jc : 1);
    names.last() = self.mc;
    for (qsizetype len = dm.size() - 1; len >= 1; --len) {
        const QString prefix = dm.left(len);
        bool top = false;
        for (int i = at - 1; i >= 0; --i)
            if (rows[i].dm == prefix) {
                if (rows[i].jc >= 1 && rows[i].jc < names.size()) names[rows[i].jc - 1] = rows[i].mc;
                top = rows[i].jc == 1;
                break;
            }
        if (top) break;
    }
    if (m == QStringLiteral("1")) return names.first();
    if (m == QStringLiteral("2")) return names.size() >= 2 ? names[names.size() - 2] : QString();
    if (m == QStringLiteral("3")) return names.join(QStringLiteral("－"));
    return {};
}

}  // namespace lg
