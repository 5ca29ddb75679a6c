// Each shipped report template filled for a small set of its accounting system: the balance
// sheet balances, and the profit of the income statement is the movement of the profit account.
//
// Opening balances in January 2024 (the start month): cash 10,000 against the capital. January:
// the bank receives 5,000 of income, cash pays 1,200 of expenses, and both are carried to the
// profit account. So at the end of January the assets are 13,800 (cash 8,800, bank 5,000), the
// liabilities and equity 13,800 (capital 10,000, profit 3,800), at the start of the year 10,000.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <map>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "period/formula/MyFmlReport.h"
#include "period/formula/MyFormula.h"
#include "period/formula/MyMonthFigures.h"
#include "platform/db/Dataset.h"
#include "platform/sheet/Workbook.h"
#include "tests/core/TempInstall.h"
#include "tests/period/formula/FmlTestCases.h"

namespace {

struct System {
    int zdbh;
    // The balance-sheet lines with figures, each with its non-zero figures in ascending order;
    // every other figure cell of the sheet stays empty.
    std::map<QString, QList<double>> balanceLines;
    std::map<QString, QList<double>> incomeLines;  // the same for the income statement
    const char* capital;
    const char* profit;  // the account the income and expenses are carried to
    const char* income;  // a prefix; its first leaf is used
    const char* expense;
    const char* assetsTotal;
    const char* otherTotal;
    const char* profitLine;
};

const QList<double> kAssets{10000, 13800};
const System kSystems[] = {
    {1,
     {{"货币资金", kAssets},
      {"流动资产合计", kAssets},
      {"资产总计", kAssets},
      {"实收资本（或股本）", {10000, 10000}},
      {"未分配利润", {3800}},
      {"所有者权益（或股东权益）合计", kAssets},
      {"负债和所有者权益（或股东权益）总计", kAssets}},
     // The year to date and the month: the same in January. The expense account is 开办费.
     {{"一、营业收入", {5000, 5000}},
      {"管理费用", {1200, 1200}},
      {"其中：开办费", {1200, 1200}},
      {"二、营业利润（亏损以“-”号填列）", {3800, 3800}},
      {"三、利润总额（亏损总额以“-”号填列）", {3800, 3800}},
      {"四、净利润（净亏损以“-”号填列）", {3800, 3800}}},
     "3001",
     "3103",
     "5001",
     "5602",
     "资产总计",
     "负债和所有者权益（或股东权益）总计",
     "四、净利润（净亏损以“-”号填列）"},
    {3,
     {{"货币资金", kAssets},
      {"流动资产合计", kAssets},
      {"资产总计", kAssets},
      {"实收资本（或股本）", {10000, 10000}},
      {"未分配利润", {3800}},
      {"所有者权益（或股东权益）合计", kAssets},
      {"负债和所有者权益（或股东权益）总计", kAssets}},
     // This period only: the year before has no vouchers.
     {{"一、营业收入", {5000}},
      {"管理费用", {1200}},
      {"二、营业利润（亏损以“-”号填列）", {3800}},
      {"三、利润总额（亏损总额以“-”号填列）", {3800}},
      {"四、净利润（净亏损以“-”号填列）", {3800}},
      {"（一）持续经营净利润（净亏损以“-”号填列）", {3800}},
      {"六、综合收益总额", {3800}}},
     "4001",
     "4103",
     "6001",
     "6602",
     "资产总计",
     "负债和所有者权益（或股东权益）总计",
     "四、净利润（净亏损以“-”号填列）"},
    {51,
     {{"货币资金", kAssets},
      {"流动资产合计", kAssets},
      {"资产总计", kAssets},
      {"非限定性净资产", kAssets},
      {"净资产合计", kAssets},
      {"负债和净资产总计", kAssets}},
     // The unrestricted column and the total, of the month and of the year.
     {{"其中：捐赠收入", {5000, 5000, 5000, 5000}},
      {"收入合计", {5000, 5000, 5000, 5000}},
      {"（二）管理费用", {1200, 1200, 1200, 1200}},
      {"费用合计", {1200, 1200, 1200, 1200}},
      {"四、净资产变动额（若为净资产减少额，以“-”号填列）", {3800, 3800, 3800, 3800}}},
     "3101",
     "3101",
     "4101",
     "5201",
     "资产总计",
     "负债和净资产总计",
     "四、净资产变动额（若为净资产减少额，以“-”号填列）"},
};

constexpr const char* kDb = "lg1.mdb";

QString FirstLeaf(const QString& prefix) {
    plat::Dataset ds;
    EXPECT_TRUE(
        lg::OpenFormulaDataset(ds, kDb, "select dm from kjkmGL where mj <> 0 and dm like ? order by dm", {prefix + "%"})
            .ok);
    ds.First();
    return ds.Eof() ? QString() : ds.AsString("dm");
}

void Exec(const QString& sql, const QVariantList& binds) {
    ASSERT_TRUE(lg::ExecSqlArgs(kDb, sql, binds)) << sql.toStdString();
}

void Line(int pzh, int xh, const QString& kjdm, double jf, double df) {
    Exec(
        "insert into pzGL(year, month, day, pzh, XhInPzh, zy, kjdm, jfje, dfje) values(2024, 1, 31, ?, ?, '摘要', ?, "
        "?, ?)",
        {pzh, xh, kjdm, jf, df});
}

// The figures of a line of a sheet: the report's values at the places where the definition holds
// formulas, in the row whose label is the text.
QList<double> LineFigures(const plat::sheet::Sheet& def, const plat::sheet::Sheet& report, const QString& label) {
    const plat::sheet::UsedRange u = def.Used();
    for (int r = u.firstRow; r <= u.lastRow; ++r)
        for (int c = u.firstCol; c <= u.lastCol; ++c) {
            if (def.Text(r, c).trimmed() != label) continue;
            QList<double> out;
            for (int c2 = c + 1; c2 <= u.lastCol; ++c2) {
                QString f;
                if (!lg::FormulaOfText(def.Text(r, c2), f)) {
                    if (!out.isEmpty() && !def.Text(r, c2).trimmed().isEmpty()) break;  // the next table
                    continue;
                }
                out << report.Number(r, c2);
            }
            return out;
        }
    ADD_FAILURE() << "no line " << label.toStdString();
    return {};
}

// The label of a figure cell: the nearest text to its left that is neither a formula nor a line
// number.
QString LabelOf(const plat::sheet::Sheet& def, int row, int col) {
    for (int c = col - 1; c >= 1; --c) {
        const QString t = def.Text(row, c).trimmed();
        QString f;
        bool number = false;
        t.toInt(&number);
        if (!t.isEmpty() && !number && !lg::FormulaOfText(t, f)) return t;
    }
    return {};
}

// Every figure cell of the sheet, by its line's label: the non-zero figures in ascending order.
std::map<QString, QList<double>> FiguresByLine(const plat::sheet::Sheet& def, const plat::sheet::Sheet& report) {
    std::map<QString, QList<double>> out;
    const plat::sheet::UsedRange u = def.Used();
    for (int r = u.firstRow; r <= u.lastRow; ++r)
        for (int c = u.firstCol; c <= u.lastCol; ++c) {
            QString f;
            if (!lg::FormulaOfText(def.Text(r, c), f) || f.contains("年") || f.contains("单位")) continue;
            const QString label = LabelOf(def, r, c);
            EXPECT_FALSE(report.CellValue(r, c).type == plat::sheet::ValueType::Text)
                << label.toStdString() << ": " << report.Text(r, c).toStdString();
            if (report.CellValue(r, c).IsEmpty()) continue;
            out[label].append(report.Number(r, c));
            std::sort(out[label].begin(), out[label].end());
        }
    return out;
}

TEST(ShippedTemplates, BalanceSheetBalancesAndProfitIsTheProfitAccountsMovement) {
    for (const System& s : kSystems) {
        SCOPED_TRACE(s.zdbh);
        lgtest::TempInstall inst;
        ASSERT_TRUE(inst.NewAccountSet(kDb));
        {
            lg::Connection c;
            ASSERT_TRUE(lg::OpenConnection(c, kDb));
            ASSERT_TRUE(c->Exec("ATTACH ? AS f", {QString(LG_GEN_DIR) + "/lgFrm.mdb"}).ok);
            ASSERT_TRUE(c->Exec("insert into kjkmGL(dm, mc, py, wb, jc, mj, lb, fx, sx, hb, bz)"
                                " select dm, mc, py, wb, jc, mj, lb, fx, sx, hb, bz from f.kjkmGL0 where zdbh = ?",
                                {s.zdbh})
                            .ok);
        }
        const QString cash = FirstLeaf("1001"), bank = FirstLeaf("1002"), capital = FirstLeaf(s.capital),
                      profit = FirstLeaf(s.profit), income = FirstLeaf(s.income), expense = FirstLeaf(s.expense);
        for (const QString& a : {cash, bank, capital, profit, income, expense}) ASSERT_FALSE(a.isEmpty());
        Exec("insert into yeGL(year, month, kjdm, ncJE, JE) values(2024, 1, ?, 10000, 10000)", {cash});
        Exec("insert into yeGL(year, month, kjdm, ncJE, JE) values(2024, 1, ?, 10000, 10000)", {capital});
        Line(1, 1, bank, 5000, 0);
        Line(1, 2, income, 0, 5000);
        Line(2, 1, expense, 1200, 0);
        Line(2, 2, cash, 0, 1200);
        Line(3, 1, income, 5000, 0);
        Line(3, 2, profit, 0, 5000);
        Line(4, 1, profit, 1200, 0);
        Line(4, 2, expense, 0, 1200);

        const QString def = lg::SysDataDir + "报表定义_帐套1.xlsx";
        const QString report = lg::ReportDir + "报表_帐套1_202401.xlsx";
        ASSERT_TRUE(QFile::copy(QString(LG_GEN_DIR) + QStringLiteral("/bbdy_zd%1.xlsx").arg(s.zdbh), def));
        lg::FmlRunInput in;
        in.dbName = kDb;
        in.dwmc = "某某单位";
        in.year = 2024;
        in.month = 1;
        in.beginYear = 2024;
        in.beginMonth = 1;
        QStringList memo;
        ASSERT_TRUE(lg::PrepareFormulaContext(in, true, memo).ok);
        const double profitMovement =
            lg::EvaluateFormula(QStringLiteral("lg(%1,5)-lg(%1,4)").arg(profit)).value.toDouble();
        const lg::ReportRun run = lg::GenerateReports(def, report, memo);
        ASSERT_TRUE(run.saved) << memo.join("\n").toStdString();
        EXPECT_EQ(run.errorCells, 0) << run.errorPlaces.join(" ").toStdString();
        EXPECT_GT(run.formulaCells, 20);

        plat::sheet::Workbook d, r;
        ASSERT_TRUE(d.Load(def).ok);
        ASSERT_TRUE(r.Load(report).ok);
        const QList<double> assets = LineFigures(d.SheetAt(1), r.SheetAt(1), QString::fromUtf8(s.assetsTotal));
        const QList<double> other = LineFigures(d.SheetAt(1), r.SheetAt(1), QString::fromUtf8(s.otherTotal));
        ASSERT_EQ(assets.size(), 2);
        // Cell by cell: the hand-computed lines, and nothing anywhere else.
        const std::map<QString, QList<double>> lines = FiguresByLine(d.SheetAt(1), r.SheetAt(1));
        EXPECT_EQ(lines, s.balanceLines);
        EXPECT_EQ(assets, other);
        QList<double> sorted = assets;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, QList<double>({10000, 13800}));
        EXPECT_EQ(profitMovement, 3800.0);
        EXPECT_EQ(FiguresByLine(d.SheetAt(2), r.SheetAt(2)), s.incomeLines);
        const QList<double> profitLine = LineFigures(d.SheetAt(2), r.SheetAt(2), QString::fromUtf8(s.profitLine));
        ASSERT_FALSE(profitLine.isEmpty());
        EXPECT_EQ(profitLine.first(), profitMovement);
    }
}

}  // namespace
