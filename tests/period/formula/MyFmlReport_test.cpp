// Report generation from a definition workbook, and next year's opening balances, over the set of
// FmlBooks.h.
#include <gtest/gtest.h>

#include <QFile>

#include "core/MyPubStatus.h"
#include "period/formula/MyFmlReport.h"
#include "platform/db/Dataset.h"
#include "platform/sheet/Workbook.h"
#include "tests/period/formula/FmlBooks.h"
#include "tests/period/formula/FmlTestCases.h"

namespace {

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        lgtest::FmlBooks::Exec("update kjkmGL set hb = 1 where dm in ('1001', '100201', '100202')", {});
        QStringList memo;
        const plat::Result r = lg::PrepareFormulaContext(Input(), true, memo);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_TRUE(memo.isEmpty()) << memo.join("\n").toStdString();
    }
    static lg::FmlRunInput Input() {
        lg::FmlRunInput in;
        in.dbName = lgtest::FmlBooks::kDb;
        in.dwmc = "某某公司";
        in.year = 2024;
        in.month = 4;
        in.month1 = 1;
        in.beginYear = 2023;
        in.beginMonth = 11;
        return in;
    }
    QString Def() const { return lg::SysDataDir + "报表定义_帐套1.xlsx"; }
    QString Report() const { return lg::ReportDir + "报表_帐套1_202404.xlsx"; }

    // A definition whose used range starts at B2, with formulas in its last row and column.
    void WriteDefinition() const {
        plat::sheet::Workbook book;
        plat::sheet::Sheet& sh = book.SheetAt(1);
        sh.SetText(2, 2, "?单位2()");
        sh.SetText(2, 3, "?年月日()");
        sh.SetText(2, 6, "?辅助科目名称横向序列(单位)");
        sh.SetText(3, 2, "?lg(1002,6)");
        sh.SetText(3, 3, "?lg(1001,1)-lg(1001,1)");
        sh.SetText(3, 4, "?abc(1)");
        sh.SetText(4, 2, "  ？lg(1001,6)");
        sh.SetText(4, 3, "合计");
        sh.SetText(5, 5, "?会计科目名称序列(过滤科目=1002)");
        sh.SetText(6, 5, "?lg(6001,3)");
        sh.SetText(7, 10, "?lg(1001,1)");
        ASSERT_TRUE(book.SaveAs(Def()).ok);
    }

    lgtest::FmlBooks books;
};

TEST_F(ReportTest, FillsEveryFormulaCellOfTheRealUsedRange) {
    // An account whose name reads like a formula: written by the sequence, never evaluated.
    lgtest::FmlBooks::Exec("insert into kjkmGL(dm, mc, jc, mj) values('100203', '?lg(1001,1)', 2, 1)", {});
    WriteDefinition();
    QStringList memo, statuses;
    int maximum = 0, steps = 0;
    const lg::FmlProgress progress{[&](const QString& s) { statuses << s; }, [&](int m) { maximum = m; },
                                   [&] { ++steps; }};
    const lg::ReportRun run = lg::GenerateReports(Def(), Report(), memo, &progress);
    ASSERT_TRUE(run.saved) << memo.join("\n").toStdString();
    // One step per cell of B2:J7.
    EXPECT_EQ(maximum, 54);
    EXPECT_EQ(steps, 54);
    EXPECT_EQ(statuses, QStringList({"报表1："}));
    plat::sheet::Workbook out;
    ASSERT_TRUE(out.Load(Report()).ok);
    const plat::sheet::Sheet& sh = out.SheetAt(1);
    EXPECT_EQ(sh.Text(2, 2), QStringLiteral("编制单位：某某公司"));
    EXPECT_EQ(sh.Text(2, 3), QStringLiteral("2024年4月30日."));
    EXPECT_EQ(sh.Number(3, 2), 8630.0);
    EXPECT_EQ(sh.CellValue(3, 2).type, plat::sheet::ValueType::Number);
    EXPECT_TRUE(sh.CellValue(3, 3).IsEmpty());  // a value of 0 leaves the cell empty
    EXPECT_EQ(sh.Text(3, 4), QStringLiteral("(公式错误)"));
    EXPECT_EQ(sh.Number(4, 2), 1370.0);
    EXPECT_EQ(sh.Text(4, 3), QStringLiteral("合计"));
    // Along the row from F2, down the column from E5 without overwriting the formula of E6.
    EXPECT_EQ(QStringList({sh.Text(2, 6), sh.Text(2, 7), sh.Text(2, 8), sh.Text(2, 9)}),
              QStringList({"丙公司", "甲公司", "甲乙商行", "乙公司"}));
    EXPECT_EQ(sh.Text(5, 5), QStringLiteral("  工行"));
    EXPECT_EQ(sh.Number(6, 5), 650.0);
    EXPECT_EQ(sh.Text(7, 5), QStringLiteral("  ?lg(1001,1)"));
    // The last row and column of a used range that starts at B2.
    EXPECT_EQ(sh.Number(7, 10), 1300.0);
    EXPECT_EQ(run.errorCells, 1);
    EXPECT_EQ(run.errorPlaces, QStringList({"Sheet1!D3"}));
    EXPECT_TRUE(memo.join("\n").contains("Sheet1!D3")) << memo.join("\n").toStdString();
    // The sequence's value for E6 was dropped without a word, so the row showed 6001's figure
    // beside the sequence's name: the cell is named.
    EXPECT_EQ(run.overlapCells, 1);
    EXPECT_EQ(run.overlapPlaces, QStringList({"Sheet1!E6"}));
    EXPECT_TRUE(memo.join("\n").contains(
        QStringLiteral("　▲错误：报表中有1个格子本应填入序列公式的数值，但格子里有自己的公式，故没有填入：Sheet1!E6")))
        << memo.join("\n").toStdString();
    // The caches are closed after the run.
    EXPECT_FALSE(lg::LgBalanceData.open);
}

TEST_F(ReportTest, AReportHeldOpenIsLeftAsItWas) {
    WriteDefinition();
    QFile old(Report());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old report");
    old.close();
    QFile lock(lg::ReportDir + ".~lock.报表_帐套1_202404.xlsx#");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    QStringList memo;
    const lg::ReportRun run = lg::GenerateReports(Def(), Report(), memo);
    EXPECT_FALSE(run.saved);
    EXPECT_TRUE(memo.join("\n").contains("请先手工关闭所有的 Excel 文件再运行这里。")) << memo.join("\n").toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old report"));
}

TEST_F(ReportTest, MissingOrEmptyDefinition) {
    QStringList memo;
    EXPECT_FALSE(lg::GenerateReports(Def(), Report(), memo).saved);
    EXPECT_TRUE(memo.join("\n").contains("不存在！所以本月报表没有生成。"));
    EXPECT_FALSE(QFile::exists(Report()));
    plat::sheet::Workbook book;
    book.SheetAt(1).SetText(1, 1, "?lg(1001,6)");
    ASSERT_TRUE(book.SaveAs(Def()).ok);
    memo.clear();
    ASSERT_TRUE(lg::PrepareFormulaContext(Input(), true, memo).ok);
    EXPECT_TRUE(lg::GenerateReports(Def(), Report(), memo).saved);
    EXPECT_TRUE(memo.join("\n").contains("内容空白！")) << memo.join("\n").toStdString();
}

TEST_F(ReportTest, NoCashAccountsAreNamed) {
    lgtest::FmlBooks::Exec("update kjkmGL set hb = 0", {});
    QStringList memo;
    ASSERT_TRUE(lg::PrepareFormulaContext(Input(), true, memo).ok);
    EXPECT_TRUE(memo.join("\n").contains("你没有选择货币性代码")) << memo.join("\n").toStdString();
    EXPECT_EQ(lg::EvaluateFormula("本年本月现金流入(6001)").value, QStringLiteral("0"));
}

QStringList NextYearRows(int year) {
    QStringList rows;
    plat::Dataset ds;
    EXPECT_TRUE(lg::OpenFormulaDataset(
                    ds, lgtest::FmlBooks::kDb,
                    "select kjdm, fzdm1, month, ncJE, JE from yeGL where year = ? order by kjdm, fzdm1", {year})
                    .ok);
    for (ds.First(); !ds.Eof(); ds.Next())
        rows << QStringLiteral("%1/%2 %3: %4 %5")
                    .arg(ds.AsString("kjdm"))
                    .arg(ds.AsInteger("fzdm1"))
                    .arg(ds.AsInteger("month"))
                    .arg(ds.AsFloat("ncJE"))
                    .arg(ds.AsFloat("JE"));
    return rows;
}

TEST_F(ReportTest, NextYearBalancesStandOrFallTogether) {
    const QStringList before = NextYearRows(2024);
    // A write that fails half-way leaves next year's rows as they were.
    lgtest::FmlBooks::Exec(
        "create trigger fail_ye before insert on yeGL when new.kjdm = '4001'"
        " begin select raise(abort, 'injected'); end",
        {});
    QStringList memo;
    EXPECT_FALSE(lg::CreateNextYearBalances(lgtest::FmlBooks::kDb, 2023, memo));
    EXPECT_TRUE(memo.join("\n").contains("新一年度的数据没有生成。"));
    EXPECT_EQ(NextYearRows(2024), before);
    lgtest::FmlBooks::Exec("drop trigger fail_ye", {});
    memo.clear();
    ASSERT_TRUE(lg::CreateNextYearBalances(lgtest::FmlBooks::kDb, 2023, memo)) << memo.join("\n").toStdString();
    // December 2023's closing balances; the subject 丙公司 with 0 is not written.
    EXPECT_EQ(NextYearRows(2024),
              QStringList({"1001/0 1: 1300 1300", "100201/0 1: 5000 5000", "100202/0 1: 3000 3000",
                           "1122/1 1: 1300 1300", "1122/2 1: -200 -200", "4001/0 1: 9800 9800", "6001/0 1: 600 600"}));
    EXPECT_TRUE(memo.isEmpty());
    // A later year built on the old figures is named.
    lgtest::FmlBooks::Exec("insert into yeGL(year, month, kjdm, ncJE, JE) values(2025, 1, '1001', 1, 1)", {});
    ASSERT_TRUE(lg::CreateNextYearBalances(lgtest::FmlBooks::kDb, 2023, memo));
    EXPECT_TRUE(memo.join("\n").contains("2024年12月")) << memo.join("\n").toStdString();
}

}  // namespace
