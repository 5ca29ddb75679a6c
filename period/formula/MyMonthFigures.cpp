#include "period/formula/MyMonthFigures.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "core/MyDBUtils.h"
#include "period/formula/MyFormula.h"
#include "platform/db/Dataset.h"

namespace lg {

namespace {
plat::Connection* g_formulaConnection = nullptr;
}

void SetFormulaConnection(plat::Connection* c) { g_formulaConnection = c; }
plat::Connection* FormulaConnection() { return g_formulaConnection; }

plat::Result OpenFormulaDataset(plat::Dataset& ds, const QString& dbFile, const QString& sql, const QVariantList& binds,
                                const QStringList& params) {
    const QString path = NormalizeDbPath(dbFile);
    if (g_formulaConnection && g_formulaConnection->IsOpen() && NormalizeDbPath(g_formulaConnection->Path()) == path)
        return ds.Open(*g_formulaConnection, sql, binds, params);
    auto conn = std::make_unique<plat::Connection>();
    const plat::Result r = conn->Open(path, DbPasswordFor(path));
    if (!r) return r;
    return ds.Open(std::move(conn), sql, binds, params);
}

FigureSet& Ready(FigureSet& set) {
    if (set.open || !set.reader) return set;
    const auto read = set.reader;
    const plat::Result r = read(set);
    if (!r) {
        set.Close();
        throw FmlFailure{r.error};
    }
    return set;
}

namespace {

struct MonthKey {
    QString db;
    int year, month;
    bool perFz;
    bool operator<(const MonthKey& o) const {
        return std::tie(db, year, month, perFz) < std::tie(o.db, o.year, o.month, o.perFz);
    }
};
std::map<MonthKey, FigureSet> g_otherMonths;

}  // namespace

const FigureSet& OtherMonthFigures(const QString& dbFile, int year, int month, bool perFz) {
    auto [it, added] = g_otherMonths.try_emplace(MonthKey{dbFile, year, month, perFz});
    if (added) {
        const plat::Result r = perFz ? ReadFzMonthFigures(it->second, dbFile, "0", "z", year, month)
                                     : ReadAccountMonthFigures(it->second, dbFile, "0", "z", year, month);
        if (!r) {
            g_otherMonths.erase(it);
            throw FmlFailure{r.error};
        }
    }
    return it->second;
}

void ClearOtherMonthFigures() { g_otherMonths.clear(); }

plat::Result ReadFigures(FigureSet& set, const QString& dbFile, const QString& sql, const QVariantList& binds,
                         const QStringList& params) {
    set.Close();
    plat::Dataset ds;
    const plat::Result r = OpenFormulaDataset(ds, dbFile, sql, binds, params);
    if (!r) return r;
    int year = -1, month = -1, kjdm = -1, fzdm1 = -1, fzkmmc = -1;
    std::vector<int> numeric;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const QString name = ds.FieldName(i).toLower();
        if (name == QStringLiteral("year")) year = i;
        else if (name == QStringLiteral("month")) month = i;
        else if (name == QStringLiteral("kjdm")) kjdm = i;
        else if (name == QStringLiteral("fzdm1")) fzdm1 = i;
        else if (name == QStringLiteral("fzkmmc")) fzkmmc = i;
        else if (!set.fields.contains(name)) {
            set.fields.append(name);
            numeric.push_back(i);
        }
    }
    set.rows.reserve(ds.RecordCount());
    for (ds.First(); !ds.Eof(); ds.Next()) {
        FigureRow row;
        if (year >= 0) row.year = ds.AsInteger(year);
        if (month >= 0) row.month = ds.AsInteger(month);
        if (kjdm >= 0) row.kjdm = ds.AsString(kjdm);
        if (fzdm1 >= 0) row.fzdm1 = ds.AsLargeInt(fzdm1);
        if (fzkmmc >= 0) row.fzkmmc = ds.AsString(fzkmmc);
        row.values.reserve(numeric.size());
        for (int i : numeric) row.values.push_back(ds.AsFloat(i));
        set.rows.push_back(std::move(row));
    }
    ds.Close();
    set.byCode.resize(set.rows.size());
    for (size_t i = 0; i < set.rows.size(); ++i) set.byCode[i] = static_cast<int>(i);
    std::stable_sort(set.byCode.begin(), set.byCode.end(),
                     [&set](int a, int b) { return set.rows[a].kjdm < set.rows[b].kjdm; });
    set.open = true;
    return plat::Result::Ok();
}

plat::Result ReadAccountMonthFigures(FigureSet& set, const QString& dbFile, const QString& low, const QString& high,
                                     int year, int month) {
    static const QString kSql = QStringLiteral("SELECT * FROM JDY_YM_Kmmx1");
    return ReadFigures(set, dbFile, kSql, {}, {low, high, QString::number(year), QString::number(month)});
}

plat::Result ReadFzMonthFigures(FigureSet& set, const QString& dbFile, const QString& low, const QString& high,
                                int year, int month) {
    static const QString kSql = QStringLiteral(
        "SELECT k.*, f.mc AS fzkmmc FROM JDY_YM_Kmfz5 k LEFT JOIN fzkmGL f ON f.id = k.fzdm1"
        " ORDER BY k.kjdm, k.fzdm1");
    return ReadFigures(set, dbFile, kSql, {}, {low, high, QString::number(year), QString::number(month)});
}

plat::Result ReadVoucherSums(FigureSet& set, const QString& dbFile, int year, bool perFz, int years) {
    static const QString kAccounts = QStringLiteral(
        "SELECT year, month, kjdm, round(sum(jfje), 2) AS jfjeHJ, round(sum(dfje), 2) AS dfjeHJ FROM pzGL"
        " WHERE year > ? AND year <= ? GROUP BY year, month, kjdm ORDER BY year, month, kjdm");
    static const QString kPerFz = QStringLiteral(
        "SELECT v.*, f.mc AS fzkmmc FROM (SELECT year, month, kjdm, fzdm1,"
        " round(sum(jfsl), 4) AS jfslHJ, round(sum(dfsl), 4) AS dfslHJ,"
        " round(sum(jfje), 2) AS jfjeHJ, round(sum(dfje), 2) AS dfjeHJ FROM pzGL"
        " WHERE year > ? AND year <= ? AND kjsx > 0 GROUP BY year, month, kjdm, fzdm1) v"
        " LEFT JOIN fzkmGL f ON f.id = v.fzdm1 ORDER BY v.year, v.month, v.kjdm, v.fzdm1");
    return ReadFigures(set, dbFile, perFz ? kPerFz : kAccounts, {year - years, year});
}

}  // namespace lg
