#include "period/formula/MyFmlReport.h"

#include <QFileInfo>
#include <QSet>

#include "core/MyDBUtils.h"
#include "core/MyNumbers.h"
#include "period/formula/MyFmlContext.h"
#include "period/formula/MyFormula.h"
#include "period/formula/MyFuns_AnyFlow.h"
#include "period/formula/MyFuns_CashFlow.h"
#include "period/formula/MyFuns_Fz.h"
#include "period/formula/MyFuns_Fz1.h"
#include "period/formula/MyFuns_Kj.h"
#include "period/formula/MyFuns_Lg.h"
#include "period/formula/MyMonthFigures.h"
#include "period/formula/MySequence.h"
#include "platform/db/Dataset.h"
#include "platform/sheet/Workbook.h"

namespace lg {

namespace {

constexpr int kMaxSequenceColumn = 200;  // a 横向 sequence writes no further
constexpr int kErrorPlacesNamed = 5;

plat::Result OpenThreeCaches() {
    plat::Result r = OpenLgCache();
    if (r) r = Open1FzCache();
    if (r) r = OpenCashFlowCache();
    AfThisYearSums = &CfThisYearSums;
    AfLastYearSums = &CfLastYearSums;
    return r;
}

bool NextYearBalancesFailed(const QString& why, QStringList& memo) {
    memo << "　▲错误：新一年度的数据没有生成。"
         << "　　" + why << ""
         << "　　处理方法："
         << "　　请检查是否有他人打开了数据或同时运行该功能，"
         << "　　请其退出，然后再运行此处功能。";
    return false;
}

plat::Result PrepareContext(const FmlRunInput& in, bool full, QStringList& memo) {
    if (!full) return OpenThreeCaches();
    const int m2 = in.month2 > 0 ? in.month2 : in.month;
    FmlDbName = Fz1DbName = KjDbName = FzDbName = Fz2DbName = CfDbName = in.dbName;
    FmlDwmc = in.dwmc;
    FmlDwzg = in.dwzg;
    FmlDwkj = in.dwkj;
    FmlYear = Fz1Year = KjYear = FzYear = Fz2Year = in.year;
    FmlMonth = Fz1Month = KjMonth = FzMonth = Fz2Month = in.month;
    FmlMonth1 = Fz1Month1 = KjMonth1 = FzMonth1 = Fz2Month1 = in.month1;
    FmlMonth2 = Fz1Month2 = KjMonth2 = FzMonth2 = Fz2Month2 = m2;
    FmlBeginYear = Fz1BeginYear = KjBeginYear = FzBeginYear = Fz2BeginYear = in.beginYear;
    FmlBeginMonth = Fz1BeginMonth = KjBeginMonth = FzBeginMonth = Fz2BeginMonth = in.beginMonth;
    // The list families open their sets on their first call of the run.
    CloseKjListCache();
    CloseFzListCache();
    CloseFz2ListCache();
    KjBalanceData = &LgBalanceData;
    KjVoucherSums = &LgVoucherSums;
    CfYear = QString::number(in.year);
    CfMonth = AfMonth = QString::number(in.month);
    CfMonth1 = AfMonth1 = QString::number(in.month1);
    CfMonth2 = AfMonth2 = QString::number(m2);
    CfCashKjdms = LoadMonetaryCodes(in.dbName);
    if (CfCashKjdms.isEmpty())
        memo << "　▲错误："
             << "　　你没有选择货币性代码(即现金/银行存款等科目)"
             << "　　这样无法生成现金流量报表。"
             << "　　若有类似[流入/流出]公式则以零替代。"
             << ""
             << "　　处理方法："
             << "　　在[基础设置]－[会计科目设置]中，"
             << "　　将现金、银行存款等科目的货币属性设为：是。";
    return OpenThreeCaches();
}

}  // namespace

QStringList LoadMonetaryCodes(const QString& dbName) {
    QStringList codes;
    plat::Dataset ds;
    if (!OpenFormulaDataset(ds, dbName, "select dm from kjkmGL where hb <> 0 order by id", {})) return codes;
    for (ds.First(); !ds.Eof(); ds.Next()) codes << ds.AsString("dm");
    return codes;
}

plat::Result PrepareFormulaContext(const FmlRunInput& in, bool full, QStringList& memo) {
    SetFormulaConnection(nullptr);
    return PrepareContext(in, full, memo);
}

plat::Result PrepareFormulaContextOn(plat::Connection& c, const FmlRunInput& in, bool full, QStringList& memo) {
    SetFormulaConnection(&c);
    // The list families hold figures of the books too, which the caller has just changed.
    if (!full) {
        CloseKjListCache();
        CloseFzListCache();
        CloseFz2ListCache();
    }
    return PrepareContext(in, full, memo);
}

void CloseFormulaCaches() {
    SetFormulaConnection(nullptr);
    CloseLgCache();
    CloseKjListCache();
    Close1FzCache();
    CloseFzListCache();
    CloseFz2ListCache();
    CloseCashFlowCache();
    CfCashKjdms.clear();
}

void ReportReportDefMissing(const QString& defPath, bool emptyOnly, QStringList& memo) {
    const QString name = QFileInfo(defPath).fileName();
    memo << "　▲错误："
         << "　　报表定义表：" + defPath
         << (emptyOnly ? "　　内容空白！所以本月生成的报表也将是空白的。" : "　　不存在！所以本月报表没有生成。") << ""
         << "　　说明："
         << "　　在创建账套时，系统都会为每个账套配上一个报表定义表，"
         << "　　每次期末处理时，都会根据报表定义表来生成实际的报表，"
         << "　　如果没有报表定义表，就无法生成实际的报表，"
         << "　　如果报表定义表空白，生成实际的报表也会是空白的。"
         << ""
         << "　　错误产生原因："
         << "　　手工拷贝软件到另一个位置时漏掉了：" + name << "　　或其他原因导致这个文件丢失。"
         << ""
         << "　　处理方法："
         << "　　进入[基础设置－报表设计]、点击[从别处导入]，"
         << "　　这样即可恢复它。"
         << "";
}

bool CreateNextYearBalances(const QString& dbName, int year, QStringList& memo) {
    Connection c;
    QString error;
    if (!OpenConnectionQuiet(c, dbName, error)) return NextYearBalancesFailed(error, memo);
    return CreateNextYearBalancesOn(*c, year, memo);
}

bool CreateNextYearBalancesOn(plat::Connection& c, int year, QStringList& memo) {
    // December's closing balances per leaf account and auxiliary subject.
    plat::Dataset ds;
    const plat::Result read =
        ds.Open(c,
                "select k.kjdm, k.fzdm1, k.kjsx, coalesce(f.sx, 0) as fzsx, k.jeYE, k.slYE"
                " from JDY_YM_Kmfz5 k left join fzkmGL f on f.id = k.fzdm1 order by k.kjdm, k.fzdm1",
                {}, {"0", "z", QString::number(year), "12"});
    if (!read) return NextYearBalancesFailed(read.error, memo);
    const int next = year + 1;
    SqlSteps steps{{"delete from yeGL where year = ?", {next}}};
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const double je = RoundTo(ds.AsFloat("jeYE"), kAmountPlaces);
        const double sl = RoundTo(ds.AsFloat("slYE"), kQuantityPlaces);
        if (je == 0 && sl == 0) continue;
        steps.append(
            {"insert into yeGL(year, month, kjdm, fzdm1, kjsx, fzsx, ncJE, ncSL, JE, SL)"
             " values(?, 1, ?, ?, ?, ?, ?, ?, ?, ?)",
             {next, ds.AsString("kjdm"), ds.AsLargeInt("fzdm1"), ds.AsInteger("kjsx"), ds.AsInteger("fzsx"), je, sl, je,
              sl}});
    }
    ds.Close();
    const TxResult done = RunStepsOn(c, steps);
    if (!done.ok) return NextYearBalancesFailed(done.error, memo);
    // The years after the next one started from the figures just replaced.
    plat::Dataset later;
    QStringList years;
    if (later.Open(c, "select distinct year from yeGL where year > ? order by year", {next}))
        for (later.First(); !later.Eof(); later.Next()) years << QString::number(later.AsInteger("year"));
    if (!years.isEmpty()) {
        QStringList decembers;
        for (const QString& y : years) decembers << QString::number(y.toInt() - 1) + "年12月";
        memo << "　△提示：" + QString::number(next) + "年的年初余额已重新生成，"
             << "　　以后年度的年初余额是据旧数据生成的，"
             << "　　请依次对" + decembers.join("、") + "重新进行期末处理。";
    }
    return true;
}

namespace {

// A value into a cell: a number as a number, any other text as text (never read as a formula).
void WriteValue(plat::sheet::Sheet& sh, int row, int col, const QString& value) {
    double v = 0;
    if (value.isEmpty()) sh.ClearValue(row, col);
    else if (FmlReadNumber(value, v)) sh.SetNumber(row, col, v);
    else sh.SetText(row, col, value);
}

bool IsFormulaText(const QString& text) {
    QString f;
    return FormulaOfText(text, f);
}

}  // namespace

void FillReportSheet(plat::sheet::Sheet& sh, int sheetNo, ReportRun& run, const FmlProgress& progress,
                     const FmlProgress* sequenceProgress) {
    const plat::sheet::UsedRange u = sh.Used();
    progress.Start(u.RowCount() * u.ColCount());
    progress.Status(QStringLiteral("报表%1：").arg(sheetNo));
    if (u.empty) return;
    // Cells that a sequence wrote: their values are never read as formulas.
    QSet<qint64> written;
    auto key = [](int row, int col) { return qint64(row) * plat::sheet::kMaxCols + col; };
    auto markError = [&](int row, int col) {
        ++run.errorCells;
        if (run.errorPlaces.size() < kErrorPlacesNamed)
            run.errorPlaces << sh.Name() + "!" + plat::sheet::CellName(row, col);
    };
    for (int col = u.firstCol; col <= u.lastCol; ++col) {
        for (int row = u.firstRow; row <= u.lastRow; ++row) {
            progress.Step();
            if (written.contains(key(row, col))) continue;
            QString formula;
            if (!FormulaOfText(sh.Text(row, col), formula)) continue;
            ++run.formulaCells;
            if (!formula.contains(QStringLiteral("序列"), Qt::CaseInsensitive)) {
                const FormulaResult fr = EvaluateFormula(formula);
                const QString text = FormulaCellText(fr);
                if (!fr.ok) markError(row, col);
                WriteValue(sh, row, col, text);
                continue;
            }
            const bool fz = formula.contains(QStringLiteral("辅助"));
            const bool fz2 = fz && formula.contains(QStringLiteral("序列2"));
            const bool kj = formula.contains(QStringLiteral("会计"));
            if (!fz && !kj) continue;  // a sequence of no family stays as it is
            QStringList values;
            QString error;
            int n = 0;
            const FmlProgress* sp = sequenceProgress;
            const bool ok = fz2  ? ExpandFz2Sequence(formula, values, kSeqMaxRows - 1, n, error, sp)
                            : fz ? ExpandFzSequence(formula, values, kSeqMaxRows - 1, n, error, sp)
                                 : ExpandAccountSequence(formula, values, kSeqMaxRows - 1, n, error, sp);
            if (!ok) {
                markError(row, col);
                WriteValue(sh, row, col, kFmlCellError);
                continue;
            }
            // Down the column, or along the row for the 横向 auxiliary lists; the first value
            // takes the formula's place.
            const bool across = fz && formula.contains(QStringLiteral("横向"));
            for (int k = 0; k < n; ++k) {
                const int r2 = across ? row : row + k, c2 = across ? col + k : col;
                if (across && c2 > kMaxSequenceColumn) break;
                if (!across && r2 > plat::sheet::kMaxRows) break;
                // A formula of its own below or beside the first cell is kept, and named.
                if (k > 0 && IsFormulaText(sh.Text(r2, c2))) {
                    ++run.overlapCells;
                    if (run.overlapPlaces.size() < kErrorPlacesNamed)
                        run.overlapPlaces << sh.Name() + "!" + plat::sheet::CellName(r2, c2);
                    continue;
                }
                if (values[k] == kFmlCellError) markError(r2, c2);
                WriteValue(sh, r2, c2, values[k]);
                written.insert(key(r2, c2));
            }
        }
    }
}

ReportRun GenerateReports(const QString& defPath, const QString& reportPath, QStringList& memo,
                          const FmlProgress* shown) {
    ReportRun run;
    const FmlProgress progress = shown ? *shown : FmlProgress();
    auto closeAll = [] { CloseFormulaCaches(); };
    if (!QFileInfo::exists(defPath)) {
        ReportReportDefMissing(defPath, false, memo);
        closeAll();
        return run;
    }
    plat::sheet::Workbook book;
    plat::sheet::Result r = book.Load(defPath);
    if (!r) {
        memo << "　▲错误：生成报表时产生错。"
             << "　　" + r.error << ""
             << "　　处理方法："
             << "　　请在[基础设置]－[报表设计]中检查报表定义是否正确。";
        closeAll();
        return run;
    }
    bool hasContent = false;
    for (int i = 1; i <= book.SheetCount(); ++i) {
        const plat::sheet::UsedRange u = book.SheetAt(i).Used();
        if (u.RowCount() > 2 && u.ColCount() > 2) hasContent = true;
    }
    if (!hasContent) ReportReportDefMissing(defPath, true, memo);
    for (int i = 1; i <= book.SheetCount(); ++i) FillReportSheet(book.SheetAt(i), i, run, progress);
    r = book.SaveAs(reportPath);
    closeAll();
    if (!r) {
        memo << "　▲错误：报表文件[" + reportPath + "]"
             << "　　" + r.error << "　　处理方法："
             << "　　请先手工关闭所有的 Excel 文件再运行这里。";
        return run;
    }
    run.saved = true;
    memo << ReportRunFaults(run);
    return run;
}

QStringList ReportRunFaults(const ReportRun& run) {
    // "…：Sheet1!D3、Sheet1!E6等", the first few cells named.
    auto named = [](const QString& head, int count, const QStringList& places) {
        return head.arg(count) + places.join("、") + (count > places.size() ? "等" : "");
    };
    QStringList out;
    if (run.errorCells > 0)
        out << named(QStringLiteral("　▲错误：报表中有%1个格子的公式出错，显示为(公式错误)："), run.errorCells,
                     run.errorPlaces)
            << "　　处理方法："
            << "　　请在[基础设置]－[报表设计]中检查这些公式。";
    if (run.overlapCells > 0)
        out << named(QStringLiteral(
                         "　▲错误：报表中有%1个格子本应填入序列公式的数值，但格子里有自己的公式，故没有填入："),
                     run.overlapCells, run.overlapPlaces)
            << "　　这些行显示的是格子自己公式的结果，与序列的代码、名称不相对应。"
            << "　　处理方法："
            << "　　请在[基础设置]－[报表设计]中把这些公式移到序列所占的行（列）之外。";
    return out;
}

}  // namespace lg
