/*
 * Makes the automatic vouchers of a month in pzGL from the stored definitions.
 * GenerateAutoVouchers deletes the month's earlier automatic rows, then takes the definitions in
 * order and hands each one that is due to the generator for its kind. A generator only collects
 * lines; WriteAutoVoucher checks them and inserts them. The AutoPzRun carries the connection, the
 * chart of accounts, the memo and the first failure from step to step. Since later definitions may
 * read what earlier ones wrote, the order matters, and undoing a half-done month is left to the
 * caller's transaction.
 */
#include "period/MyPzQmAuto.h"

#include <QDate>
#include <QMap>
#include <cmath>

#include "core/MyBounds.h"
#include "core/MyDBUtils.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "platform/db/Dataset.h"

namespace lg {

namespace {

// An amount cell holding exactly this text, once trimmed, makes its line take whatever the other
// lines of the voucher leave unbalanced.
const QString kBalancingEntry = QStringLiteral("平衡数");
const QString kCheckDefinitions = QStringLiteral("　　请到[基础设置－－期末自动生成凭证设置]去检查。");

QString Named(const AutoPzDef& def) { return QStringLiteral("[") + def.zy0 + QStringLiteral("]"); }

// Opens a read of the run's connection; a failure stops the run, naming what was read for.
bool Read(AutoPzRun& run, plat::Dataset& ds, const QString& what, const QString& sql, const QVariantList& binds = {},
          const QStringList& params = {}) {
    const plat::Result r = ds.Open(*run.conn, sql, binds, params);
    if (!r) run.Fail(what, r.error);
    return r.ok;
}

// Without a callback there is nothing to reread and the step counts as done. It runs after the old
// automatic rows are deleted and again after each voucher written, so that formulas of later
// definitions work on the books as they then stand.
bool Refresh(AutoPzRun& run) {
    if (!run.refresh) return true;
    const plat::Result r = run.refresh();
    if (!r) run.Fail(QStringLiteral("重新读取公式所需的数据"), r.error);
    return r.ok;
}

// Whole cents, so that a sum of many amounts is compared exactly.
qint64 Cents(double amount) { return std::llround(amount * 100); }

// The text of an amount or quantity cell of a custom line, as it is read.
QString CellText(const QString& text) { return text.trimmed().replace(QStringLiteral("？"), QStringLiteral("?")); }

// Whether the code is one of the sources or a detail under one of them.
bool UnderAny(const QString& kjdm, const QStringList& sources) {
    // A plain prefix test: source "5401" covers "5401" itself and "540102". An empty source would
    // match any code, which is why SourceCodes leaves blanks out; an empty list matches nothing.
    for (const QString& s : sources)
        if (kjdm.startsWith(s)) return true;
    return false;
}

// Blank source codes are dropped here because UnderAny would take an empty prefix as covering the
// whole chart.
QStringList SourceCodes(const QList<AutoPzDefLine>& lines) {
    QStringList out;
    for (const AutoPzDefLine& l : lines)
        if (!l.fromKjdm.trimmed().isEmpty()) out << l.fromKjdm.trimmed();
    return out;
}

// The record numbers of the rows whose account is one of the lines' sources or under one.
QList<int> RowsUnderSources(plat::Dataset& rows, const QList<AutoPzDefLine>& lines) {
    // Record numbers are returned instead of rows, so the carries know the number of source rows
    // before they start and go back to each with SetRecNo. The numbers hold only as long as the
    // same dataset stays open and unchanged.
    const QStringList sources = SourceCodes(lines);
    QList<int> kept;
    for (rows.First(); !rows.Eof(); rows.Next())
        if (UnderAny(rows.AsString("kjdm").trimmed(), sources)) kept << rows.RecNo();
    return kept;
}

// The figures of one side of a line.
void PutSide(AutoPzLine& l, bool debit, double qty, double price, double amount) {
    if (debit) {
        l.jfsl = qty;
        l.jfdj = price;
        l.jfje = amount;
    } else {
        l.dfsl = qty;
        l.dfdj = price;
        l.dfje = amount;
    }
}

// A line of the voucher being made, with the definition's summary and attachments.
AutoPzLine LineOf(const AutoPzDef& def, int pzh, int xh, const QString& kjdm, int kjsx, qint64 fzdm1, int fzsx) {
    // The figures, flag and keepWithoutAmount stay at their defaults for the caller to fill. The
    // code is trimmed because WriteAutoVoucher looks it up in the chart, whose keys are trimmed.
    AutoPzLine l;
    l.pzh = pzh;
    l.xh = xh;
    l.fjs = def.fjs;
    l.zy = def.zy0;
    l.kjdm = kjdm.trimmed();
    l.kjsx = kjsx;
    l.fzdm1 = fzdm1;
    l.fzsx = fzsx;
    return l;
}

// What a row of a carry moves, on the side opposite the target's.
struct Moved {
    // The figures are signed. A negative amount stays on the same side with its minus sign and is
    // not moved across to the other one.
    double qty, price, amount;
};

// The source line of row k of a carry and, when the target has an attribute, its own target line
// for the row's subject; a target without one gets a single line for all rows afterwards.
void AppendCarryLines(AutoPzLines& own, const AutoPzDef& def, int pzh, int k, const plat::Dataset& row, int target,
                      const Moved& m) {
    // A toKjfx of 0 puts the target on the debit side and so the source on the credit side: an
    // amount of 300 becomes credit 300 on the source and debit 300 on the target. Both carries use
    // this, so their queries must both supply kjdm, kjsx, fzdm1 and fzsx.
    const bool targetDebit = def.toKjfx == 0;
    const int kjsx = row.AsInteger("kjsx"), fzsx = row.AsInteger("fzsx");
    const qint64 fzdm1 = row.AsLargeInt("fzdm1");
    AutoPzLine source = LineOf(def, pzh, k, row.AsString("kjdm"), kjsx, fzdm1, fzsx);
    PutSide(source, !targetDebit, m.qty, m.price, m.amount);
    // WriteAutoVoucher stores this mark as "1" in the bz column.
    source.flag = (kjsx == 4 || fzsx == 1) && m.qty == 0;  // an amount without its quantity
    AppendAutoVoucherLine(own, source);
    if (target == 0) return;
    // The target line takes number k + 1, which the source line of the next row takes as well: two
    // rows give 1, 2, 2, 3. Within such a voucher xh is therefore not unique.
    AutoPzLine to = LineOf(def, pzh, k + 1, def.toKjdm, target, fzdm1, fzsx);
    // A target with attribute 4 must show a quantity. If the source has none, the amount is
    // written as one unit: 500 becomes 1 at 500, while 20 at 25 passes through unchanged. Targets
    // with other attributes get the amount alone.
    if (target == 4) PutSide(to, targetDebit, m.qty == 0 ? 1 : m.qty, m.qty == 0 ? m.amount : m.price, m.amount);
    else PutSide(to, targetDebit, 0, 0, m.amount);
    AppendAutoVoucherLine(own, to);
}

// 0 stands both for an account without an attribute and for one the chart lacks. Generators need
// not tell them apart, as WriteAutoVoucher refuses a line whose account is missing.
int AccountSx(const AutoPzRun& run, const QString& kjdm) {
    const auto it = run.chart.constFind(kjdm.trimmed());
    return it == run.chart.constEnd() ? 0 : it->sx;
}

// Must run before a generator is called, since the attribute lookups and the account checks depend
// on this map. Entries are built by position, so the order of the selected values has to follow
// the order of the fields in AutoPzAccount.
plat::Result ReadChart(plat::Connection& c, QHash<QString, AutoPzAccount>& chart) {
    chart.clear();
    plat::Dataset ds;
    const plat::Result r = ds.Open(c, QStringLiteral("select dm, sx, lb, mj from kjkmGL"));
    if (!r) return r;
    for (ds.First(); !ds.Eof(); ds.Next())
        chart.insert(ds.AsString("dm").trimmed(), {ds.AsInteger("sx"), ds.AsInteger("lb"), ds.AsInteger("mj") != 0});
    return r;
}

// The four figures of a stock item at the start and the end of a month.
struct Stock {
    double sl = 0, je = 0, slYE = 0, jeYE = 0;
};

// The first two parameters are the ends of an account range. Giving the stock account for both
// narrows the query to it, where GenerateCarryByBalance spans "0" to "z". The result is keyed by
// fzdm1, so a second row for the same item would replace the first.
bool ReadStock(AutoPzRun& run, const AutoPzDef& def, int year, int month, QMap<qint64, Stock>& out) {
    plat::Dataset ds;
    const QString sp = def.kmSp.trimmed();
    if (!Read(run, ds, Named(def), QStringLiteral("SELECT fzdm1, SL, JE, slYE, jeYE FROM JDY_YM_Kmfz5"), {},
              {sp, sp, QString::number(year), QString::number(month)}))
        return false;
    for (ds.First(); !ds.Eof(); ds.Next())
        out.insert(ds.AsLargeInt("fzdm1"),
                   {ds.AsFloat("SL"), ds.AsFloat("JE"), ds.AsFloat("slYE"), ds.AsFloat("jeYE")});
    return true;
}

// A definition that names an account the chart lacks, or one of the wrong kind.
void RefuseAccount(AutoPzRun& run, const AutoPzDef& def, const QString& kjdm, const QString& why) {
    // Writes the notice and records the failure, but does not leave the generator; the caller
    // still has to return by itself.
    run.memo << QStringLiteral("　▲错误：")
             << QStringLiteral("　　") + Named(def) + QStringLiteral(" 所用的科目[") + kjdm + QStringLiteral("]") +
                    why + QStringLiteral("，没有自动生成，")
             << kCheckDefinitions << QString();
    run.Fail(Named(def), QStringLiteral("科目[") + kjdm + QStringLiteral("]") + why);
}

}  // namespace

void AutoPzRun::Fail(const QString& what, const QString& why) {
    // Only the first failure is kept, so that errors following from it do not hide the cause. A
    // missing reason is replaced by a fixed text, so failure is not empty once a step has failed.
    if (Failed()) return;
    failedStep = what;
    failure = why.isEmpty() ? QStringLiteral("(未知原因)") : why;
}

// Only leaves with lb 3 or 5 count. Accounts whose name contains one of the two adjustment terms
// are left out whatever their code, and so is anything at or under a source that a due carry
// already clears.
bool MayNeedCarrying(const QString& dm, const QString& mc, int lb, bool leaf, const QStringList& sources) {
    if (!leaf || (lb != 3 && lb != 5)) return false;
    if (mc.contains(QStringLiteral("损益调整"), Qt::CaseInsensitive) ||
        mc.contains(QStringLiteral("利润调整"), Qt::CaseInsensitive))
        return false;
    return !UnderAny(dm, sources);
}

// Collects the sources of the carries due this month, then works out the balance of each remaining
// leaf with its own query. The result is only a list of texts; a balance found here is not an
// error.
plat::Result UncarriedBalances(plat::Connection& c, int year, int month, QStringList& out) {
    out.clear();
    QList<AutoPzDef> defs;
    QHash<int, QList<AutoPzDefLine>> lines;
    plat::Result r = ReadAutoPzDefs(c, defs, lines);
    if (!r) return r;
    QStringList sources;
    for (const AutoPzDef& d : defs) {
        // These are the same timing rules by which GenerateAutoVouchers skips definitions, and the
        // two have to be changed together. A quarterly carry is due in month 6 but not in month 5,
        // a yearly one only in month 12, and a paused one (3) never.
        const bool due =
            d.iWhen == 0 || (d.iWhen == 1 && QuarterEndMonth(month, 0) == month) || (d.iWhen == 2 && month == 12);
        // Only carries have source accounts to count as covered. An account emptied by a custom
        // voucher needs no entry here, because its balance is then 0 and it drops out below.
        if (due && d.Kind() == '2') sources << SourceCodes(lines.value(d.bh));
    }
    plat::Dataset chart;
    r = chart.Open(c, QStringLiteral("select dm, mc, lb, mj from kjkmGL order by dm"));
    if (!r) return r;
    for (chart.First(); !chart.Eof(); chart.Next()) {
        const QString dm = chart.AsString("dm").trimmed(), mc = chart.AsString("mc").trimmed();
        if (!MayNeedCarrying(dm, mc, chart.AsInteger("lb"), chart.AsInteger("mj") != 0, sources)) continue;
        plat::Dataset sum;
        // Debit minus credit over the year's rows up to the month: 1000 against 900 is listed as
        // 100, and an excess of credit comes out negative. coalesce turns the sum of no rows into
        // 0, and the rounding keeps tiny floating-point remainders from being listed.
        r = sum.Open(c,
                     QStringLiteral("select coalesce(sum(jfje), 0) - coalesce(sum(dfje), 0) as ye from pzGL "
                                    "where kjdm = ? and year = ? and month <= ?"),
                     {dm, year, month});
        if (!r) return r;
        const double balance = RoundTo(sum.AsFloat("ye"), 2);
        if (balance != 0) out << dm + QStringLiteral(" ") + mc + QStringLiteral("  余额 ") + FloatToStr(balance);
    }
    return r;
}

// The order xh, LB, bh is the order in which vouchers are made and numbered. Lines are grouped by
// the bh of their definition and keep the order of their query. Cell texts are stored as read,
// since CellText trims them on use, while account codes are trimmed here.
plat::Result ReadAutoPzDefs(plat::Connection& c, QList<AutoPzDef>& defs, QHash<int, QList<AutoPzDefLine>>& lines) {
    defs.clear();
    lines.clear();
    plat::Dataset h;
    plat::Result r =
        h.Open(c, QStringLiteral("select * from pzAutoMcGL2 where ((iWhere=0) or (iWhere=2)) order by xh,LB,bh"));
    if (!r) return r;
    for (h.First(); !h.Eof(); h.Next()) {
        AutoPzDef d;
        d.bh = h.AsInteger("bh");
        d.lb = h.AsString("LB");
        d.zy0 = h.AsString("zy0").trimmed();
        d.fjs = h.AsInteger("fjs");
        d.iWhen = h.AsInteger("iWhen");
        d.kmSp = h.AsString("km_sp").trimmed();
        d.kmSr = h.AsString("km_sr").trimmed();
        d.kmCb = h.AsString("km_cb").trimmed();
        d.kmDj = h.AsInteger("km_dj");
        d.toKjdm = h.AsString("toKjdm").trimmed();
        d.toKjfx = h.AsInteger("toKjfx");
        d.toUseYe = h.AsInteger("toUseYe");
        d.bz = h.AsString("bz");
        defs << d;
    }
    plat::Dataset l;
    r = l.Open(c, QStringLiteral("select * from pzAutoDyGL2 order by bh,zdy_XhInBH,fromKjdm"));
    if (!r) return r;
    for (l.First(); !l.Eof(); l.Next()) {
        AutoPzDefLine d;
        d.xh = l.AsInteger("zdy_XhInBH");
        d.zy1 = l.AsString("zdy_zy1");
        d.kjdm = l.AsString("zdy_Kjdm").trimmed();
        d.fzdm1 = l.AsLargeInt("zdy_Fzdm1");
        d.jfje = l.AsString("zdy_jfje");
        d.dfje = l.AsString("zdy_dfje");
        d.jfsl = l.AsString("zdy_jfsl");
        d.dfsl = l.AsString("zdy_dfsl");
        d.fromKjdm = l.AsString("fromKjdm").trimmed();
        lines[l.AsInteger("bh")] << d;
    }
    return r;
}

// Every generator adds its lines through here, so what is later summed and stored has already been
// rounded. Prices are rounded to the places of quantities, not to those of amounts. The line is
// taken by value, so the caller's copy keeps its unrounded figures.
void AppendAutoVoucherLine(AutoPzLines& into, AutoPzLine line) {
    line.jfsl = RoundTo(line.jfsl, kQuantityPlaces);
    line.jfdj = RoundTo(line.jfdj, kQuantityPlaces);
    line.jfje = RoundTo(line.jfje, kAmountPlaces);
    line.dfsl = RoundTo(line.dfsl, kQuantityPlaces);
    line.dfdj = RoundTo(line.dfdj, kQuantityPlaces);
    line.dfje = RoundTo(line.dfje, kAmountPlaces);
    into << line;
}

// Text without a leading "?" gives 0 and counts as success, so an empty quantity cell does not
// fail its line. On failure value stays 0 and the reason goes to why if the caller passed one. A
// result that does not read as a number is a failure too.
bool EvalVoucherFormula(const QString& text, double& value, QString* why) {
    value = 0;
    const QString t = CellText(text);
    if (!t.startsWith('?')) return true;
    QString formula;
    FormulaOfText(t, formula);
    if (formula.contains(QStringLiteral("序列"), Qt::CaseInsensitive)) {
        if (why) *why = QStringLiteral("自动凭证中不能使用序列公式");
        return false;
    }
    FormulaResult r;
    try {
        r = EvaluateFormula(formula);
    } catch (const FmlFailure& f) {
        r.error = f.why;
    }
    double v = 0;
    if (r.ok && FmlReadNumber(r.value, v)) {
        value = v;
        return true;
    }
    if (why) *why = r.error.isEmpty() ? QStringLiteral("结果不是数值：") + r.value : r.error;
    return false;
}

int GenerateCustomVoucher(AutoPzRun& run, AutoPzLines& into, const AutoPzDef& def, const QList<AutoPzDefLine>& lines,
                          int n) {
    // As in the other generators, returning n means that no voucher was made and n + 1 that one
    // was. Lines gather in own and reach into only at the end, so an early return leaves nothing
    // half done.
    const int pzh = n + 1;
    AutoPzLines own;
    double debitTotal = 0, creditTotal = 0;
    QString failedFormula, why;
    struct Balancing {
        bool set = false;
        AutoPzLine line;
        bool debit = false;
    } balancing;
    for (const AutoPzDefLine& l : lines) {
        run.progress.Step();
        const QString jfText = CellText(l.jfje), dfText = CellText(l.dfje);
        const int kjsx = AccountSx(run, l.kjdm);
        int fzsx = 0;
        // The attribute of the subject is looked up only when the account has an attribute itself
        // and the line names a subject. An id that is not found leaves fzsx at 0.
        if (kjsx > 0 && l.fzdm1 > 0) {
            plat::Dataset fz;
            if (!Read(run, fz, Named(def), QStringLiteral("select id,sx from fzkmGL where id=?"), {l.fzdm1})) return n;
            if (!fz.IsEmpty()) fzsx = fz.AsInteger("sx");
        }
        if (jfText.isEmpty() && dfText.isEmpty()) continue;
        AutoPzLine line = LineOf(def, pzh, l.xh, l.kjdm, kjsx, l.fzdm1, fzsx);
        // A summary on the line itself takes precedence over that of the definition.
        if (!l.zy1.trimmed().isEmpty()) line.zy = l.zy1.trimmed();
        if (jfText == kBalancingEntry || dfText == kBalancingEntry) {
            // The amount can be known only after the other lines are added up, so the line is set
            // aside wherever it stands, keeping its own number. A later balancing line replaces an
            // earlier one, and one with the text in both cells goes to the credit side.
            balancing = {true, line, jfText == kBalancingEntry && dfText != kBalancingEntry};
            continue;
        }
        // Two plain amounts are taken as they stand, without quantity or price. One formula in
        // either amount cell is enough to send the whole line through the formula branch.
        if (!jfText.startsWith('?') && !dfText.startsWith('?')) {
            TryStrToFloat(jfText, line.jfje);
            TryStrToFloat(dfText, line.dfje);
        } else {
            // All four in this order, as the definition reads them.
            const std::pair<const QString*, double*> cells[] = {
                {&l.jfsl, &line.jfsl}, {&l.jfje, &line.jfje}, {&l.dfsl, &line.dfsl}, {&l.dfje, &line.dfje}};
            for (const auto& [text, value] : cells)
                if (!EvalVoucherFormula(*text, *value, &why) && failedFormula.isEmpty())
                    failedFormula = text->trimmed();
            line.jfdj = UnitPrice(line.jfje, line.jfsl);
            line.dfdj = UnitPrice(line.dfje, line.dfsl);
            if (!failedFormula.isEmpty()) break;
        }
        // Amounts are rounded before they are added, so the totals are those of the figures that
        // will be stored.
        line.jfje = RoundTo(line.jfje, kAmountPlaces);
        line.dfje = RoundTo(line.dfje, kAmountPlaces);
        debitTotal = RoundTo(debitTotal + line.jfje, kAmountPlaces);
        creditTotal = RoundTo(creditTotal + line.dfje, kAmountPlaces);
        if (line.jfje != 0 || line.dfje != 0) AppendAutoVoucherLine(own, line);
    }
    if (!failedFormula.isEmpty()) {
        run.memo << QStringLiteral("　▲错误：")
                 << QStringLiteral("　　") + Named(def) + QStringLiteral(" 错误，没有自动生成，") << kCheckDefinitions
                 << QString();
        run.Fail(Named(def), QStringLiteral("公式 ") + failedFormula + QStringLiteral(" 出错：") + why);
        return n;
    }
    // With debits of 1200 and credits of 1000, a balancing line on the credit side gets 200 and
    // one on the debit side gets -200; either way both totals end equal. If they are equal
    // already, no balancing line is written.
    if (balancing.set && debitTotal != creditTotal) {
        AutoPzLine line = balancing.line;
        const double amount = RoundTo(balancing.debit ? creditTotal - debitTotal : debitTotal - creditTotal, 2);
        PutSide(line, balancing.debit, 0, 0, amount);
        (balancing.debit ? debitTotal : creditTotal) += amount;
        AppendAutoVoucherLine(own, line);
    }
    // Decided by the totals and not by the number of lines. This is a notice only: the run goes on
    // with the next definition, and the voucher number stays free for it.
    if (RoundTo(debitTotal, 2) == 0 && RoundTo(creditTotal, 2) == 0) {
        run.memo << QStringLiteral("　△提示：")
                 << QStringLiteral("　　") + Named(def) + QStringLiteral(" 生成后没有数据，故没有生成凭证。")
                 << QString();
        return n;
    }
    // Reached with a difference only when the definition has no balancing line, as one would have
    // closed the gap above.
    if (Cents(debitTotal) != Cents(creditTotal)) {
        run.memo << QStringLiteral("　▲错误：")
                 << QStringLiteral("　　") + Named(def) + QStringLiteral(" 生成后借贷不平；") << kCheckDefinitions
                 << QString();
        run.Fail(Named(def), QStringLiteral("生成后借贷不平（借方 %1，贷方 %2），又没有“平衡数”")
                                 .arg(FloatToStr(RoundTo(debitTotal, 2)), FloatToStr(RoundTo(creditTotal, 2))));
        return n;
    }
    into << own;
    return pzh;
}

// Takes the quantities sold from the month's rows on kmSr, prices them from the stock account
// kmSp, and makes a voucher that debits kmCb and credits kmSp. Nothing sold, or no stock at all,
// makes no voucher and is no failure.
int GenerateSalesCostVoucher(AutoPzRun& run, AutoPzLines& into, const AutoPzDef& def, int n) {
    struct Sold {
        qint64 fzdm1;
        double quantity;
    };
    QList<Sold> sold;
    {
        plat::Dataset ds;
        if (!Read(run, ds, Named(def),
                  QStringLiteral("SELECT fzdm1, sum(jfsl) AS jfslHJ, sum(dfsl) AS dfslHJ FROM pzGL"
                                 " WHERE kjdm = ? AND fzdm1 > 0 AND year = ? AND month = ? GROUP BY fzdm1"),
                  {def.kmSr, run.year, run.month}))
            return n;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const double jf = ds.AsFloat("jfslHJ"), df = ds.AsFloat("dfslHJ");
            // Credit minus debit, so quantities posted back on the debit side reduce the sale: 120
            // out and 20 back count as 100.
            if (jf != 0 || df != 0) sold << Sold{ds.AsLargeInt("fzdm1"), RoundTo(df - jf, kQuantityPlaces)};
        }
    }
    if (sold.isEmpty()) return n;
    int prevYear = 0, prevMonth = 0;
    PrevYM(run.beginYear, run.beginMonth, run.year, run.month, prevYear, prevMonth, true);
    // In the start month PrevYM gives the start month itself, so the earlier figures must come
    // from its opening columns sl and je. In later months they are the closing columns slYE and
    // jeYE of the month before.
    const bool atStart = run.year == run.beginYear && run.month == run.beginMonth;
    QMap<qint64, Stock> last, now;
    if (!ReadStock(run, def, prevYear, prevMonth, last) || !ReadStock(run, def, run.year, run.month, now)) return n;
    if (now.isEmpty()) {
        run.memo << QString() << QStringLiteral("　△提示：")
                 << QStringLiteral("　　") + Named(def) +
                        QStringLiteral("里所有商品的库存都为 0，故无法自动结转销售成本！")
                 << QStringLiteral("　　若确无销售，则可忽略该提示；")
                 << QStringLiteral("　　否则，请去检查、修改后再来运行此处。") << QString();
        return n;
    }
    const auto cost = run.chart.constFind(def.kmCb);
    if (cost == run.chart.constEnd()) {
        RefuseAccount(run, def, def.kmCb, QStringLiteral("不存在"));
        return n;
    }
    const int costSx = cost->sx;
    // The attribute decides the shape of the debit side: 0 gives one line for the total, 3 a line
    // per item with its amount, 4 a line per item with quantity and price. The loop below has no
    // form for other attributes, so they are refused first.
    if (costSx != 0 && costSx != 3 && costSx != 4) {
        RefuseAccount(run, def, def.kmCb, QStringLiteral("的属性不是“无”、“实物”或“实物加数量”"));
        return n;
    }
    QHash<qint64, QString> names;
    {
        plat::Dataset ds;
        if (!Read(run, ds, Named(def), QStringLiteral("SELECT id, mc FROM fzkmGL WHERE bh = 3"))) return n;
        for (ds.First(); !ds.Eof(); ds.Next()) names.insert(ds.AsLargeInt("id"), ds.AsString("mc").trimmed());
    }
    const int pzh = n + 1;
    AutoPzLines own;
    double total = 0;
    bool wrote = false;
    for (const Sold& s : sold) {
        const auto cur = now.constFind(s.fzdm1);
        const auto prev = last.constFind(s.fzdm1);
        const bool hasNow = cur != now.constEnd(), hasPrev = prev != last.constEnd();
        const double stock = hasNow ? RoundTo(cur->slYE, kQuantityPlaces) : 0;
        bool hasStock = stock != 0;
        // An item without closing stock is normally passed over. When prices come from the month
        // before (kmDj 1), having had stock then is enough to keep it.
        if (def.kmDj == 1 && !hasStock && hasPrev) hasStock = (atStart ? prev->sl : prev->slYE) != 0;
        if (!hasStock) continue;
        if (s.quantity > stock)
            run.memo << QString() << QStringLiteral("　△提示：")
                     << QStringLiteral("　　[") + names.value(s.fzdm1) +
                            QStringLiteral("] 的销售数量大于库存，本处仍予以自动结转销售成本；")
                     << QStringLiteral("　　但月末库存数量将为负数。")
                     << QStringLiteral("　　若不想存在负库存，请去修改凭证后再运行此处。") << QString();
        // Both figures were rounded to the same number of places, which is what makes an exact
        // comparison of doubles workable here. Taking the value whole avoids a remainder: 3 units
        // worth 100 leave as 100, not as three times a rounded 33.33.
        const bool allOfIt = s.quantity == stock;
        double price = 0, amount = 0;
        if (allOfIt) {
            // The whole stock leaves with its whole value.
            amount = RoundTo(hasNow ? cur->jeYE : 0, kAmountPlaces);
            price = UnitPrice(amount, s.quantity);
        } else {
            const double average = hasNow && cur->slYE != 0 ? RoundTo(cur->jeYE / cur->slYE, kQuantityPlaces) : 0;
            // With kmDj 1 the price is that of the month before, falling back to this month's
            // average when it is 0. If 100 units were worth 1000 then and 150 are worth 1650 now,
            // selling 40 costs 400 this way and 440 by the average.
            if (def.kmDj == 1) {
                const double q = hasPrev ? (atStart ? prev->sl : prev->slYE) : 0;
                const double v = hasPrev ? (atStart ? prev->je : prev->jeYE) : 0;
                price = q != 0 ? RoundTo(v / q, kQuantityPlaces) : 0;
                if (price == 0) price = average;
            } else {
                price = average;
            }
            amount = RoundTo(s.quantity * price, kAmountPlaces);
        }
        total = RoundTo(total + amount, kAmountPlaces);
        // An item without a price is dropped. It has already been added to the total, but with an
        // amount of 0, so the total still matches the lines.
        if (!allOfIt && price == 0) continue;
        // Stock worth nothing still has to leave by quantity. The mark keeps such lines through
        // WriteAutoVoucher, which otherwise drops lines without an amount.
        const bool withoutValue = allOfIt && amount == 0;
        if (costSx == 3) {
            AutoPzLine l = LineOf(def, pzh, 0, def.kmCb, 3, s.fzdm1, 0);
            l.jfje = amount;
            AppendAutoVoucherLine(own, l);
        } else if (costSx == 4) {
            AutoPzLine l = LineOf(def, pzh, 0, def.kmCb, 4, s.fzdm1, 0);
            PutSide(l, true, s.quantity, price, amount);
            l.keepWithoutAmount = withoutValue;
            AppendAutoVoucherLine(own, l);
        }
        AutoPzLine l = LineOf(def, pzh, 1, def.kmSp, 4, s.fzdm1, 0);
        PutSide(l, false, s.quantity, price, amount);
        l.keepWithoutAmount = withoutValue;
        AppendAutoVoucherLine(own, l);
        wrote = true;
    }
    // The single cost line can be written only now that the total is known. Its number 0 is lower
    // than the 1 of the stock lines, although it is added after them.
    if (wrote && costSx == 0) {
        AutoPzLine l = LineOf(def, pzh, 0, def.kmCb, 0, 0, 0);
        l.jfje = total;
        AppendAutoVoucherLine(own, l);
    }
    if (!wrote) {
        run.memo << QStringLiteral("　△提示：")
                 << QStringLiteral("　　") + Named(def) + QStringLiteral(" 生成后没有数据，故没有生成凭证。")
                 << QString();
        return n;
    }
    into << own;
    return pzh;
}

// Moves the balances of the source accounts to the target: the closing balance of this month or,
// with lastMonth, that of the month before. Each row gives a source line, and the target side
// depends on whether the target has an attribute.
int GenerateCarryByBalance(AutoPzRun& run, AutoPzLines& into, const AutoPzDef& def, const QList<AutoPzDefLine>& lines,
                           int n, bool lastMonth) {
    int year = run.year, month = run.month;
    if (lastMonth) PrevYM(run.beginYear, run.beginMonth, run.year, run.month, year, month, true);
    // At the start month the month before is the start month itself: its opening balance.
    const bool opening = lastMonth && run.year == run.beginYear && run.month == run.beginMonth;
    plat::Dataset rows;
    // The left join keeps balances without a subject, giving them fzsx 0; an inner join would
    // leave them out of the carry.
    if (!Read(run, rows, Named(def),
              QStringLiteral(
                  "SELECT c.kjdm, c.fzdm1, c.SL, c.JE, c.slYE, c.jeYE, c.kjfx, c.kjsx, coalesce(d.sx, 0) AS fzsx"
                  " FROM JDY_YM_Kmfz5 AS c LEFT JOIN fzkmGL AS d ON c.fzdm1 = d.id"),
              {}, {QStringLiteral("0"), QStringLiteral("z"), QString::number(year), QString::number(month)}))
        return n;
    const QList<int> kept = RowsUnderSources(rows, lines);
    if (kept.isEmpty()) return n;
    const int target = AccountSx(run, def.toKjdm);
    const bool targetDebit = def.toKjfx == 0;
    const int pzh = n + 1;
    AutoPzLines own;
    double total = 0;
    int k = 0;
    for (int recNo : kept) {
        rows.SetRecNo(recNo);
        ++k;
        double qty = RoundTo(opening ? rows.AsFloat("SL") : rows.AsFloat("slYE"), kQuantityPlaces);
        double amount = RoundTo(opening ? rows.AsFloat("JE") : rows.AsFloat("jeYE"), kAmountPlaces);
        if (amount == 0) qty = 0;
        const double price = UnitPrice(amount, qty);
        // A balance is given in the direction of its own account, so one that runs against the
        // target's turns negative. With a debit target, a debit balance of 800 and a credit
        // balance of 300 become credits of 800 and -300 on the sources, and the target receives
        // 500.
        if (rows.AsInteger("kjfx") != def.toKjfx) {
            qty = -qty;
            amount = -amount;
        }
        total = RoundTo(total + amount, kAmountPlaces);
        if (amount == 0) continue;
        AppendCarryLines(own, def, pzh, k, rows, target, {qty, price, amount});
    }
    // A target without an attribute gets one line, numbered after the source rows. If the amounts
    // cancel out, as 800 and -800 do, the source lines already balance each other and no target
    // line is needed.
    if (target == 0 && total != 0) {
        AutoPzLine to = LineOf(def, pzh, static_cast<int>(kept.size()) + 1, def.toKjdm, 0, 0, 0);
        PutSide(to, targetDebit, 0, 0, total);
        AppendAutoVoucherLine(own, to);
    }
    if (own.isEmpty()) return n;
    into << own;
    return pzh;
}

// Works like GenerateCarryByBalance, but on the voucher rows of the year up to the month. What
// earlier carries posted is among those rows, so only the rest moves: with debits of 900 and 600
// already carried out, 300 is left for a debit target.
int GenerateCarryBySums(AutoPzRun& run, AutoPzLines& into, const AutoPzDef& def, const QList<AutoPzDefLine>& lines,
                        int n) {
    plat::Dataset rows;
    if (!Read(run, rows, Named(def),
              QStringLiteral("SELECT year, kjdm, fzdm1, kjsx, fzsx, sum(jfsl) AS jfslHJ, sum(jfje) AS jfjeHJ,"
                             " sum(dfsl) AS dfslHJ, sum(dfje) AS dfjeHJ FROM pzGL WHERE year = ? AND month <= ?"
                             " GROUP BY year, kjdm, fzdm1, kjsx, fzsx ORDER BY year, kjdm, fzdm1"),
              {run.year, run.month}))
        return n;
    const QList<int> kept = RowsUnderSources(rows, lines);
    if (kept.isEmpty()) return n;
    const int target = AccountSx(run, def.toKjdm);
    const bool targetDebit = def.toKjfx == 0;
    const int pzh = n + 1;
    AutoPzLines own;
    double debitTotal = 0, creditTotal = 0;
    int k = 0;
    for (int recNo : kept) {
        rows.SetRecNo(recNo);
        ++k;
        const double jfsl = RoundTo(rows.AsFloat("jfslHJ"), kQuantityPlaces);
        const double dfsl = RoundTo(rows.AsFloat("dfslHJ"), kQuantityPlaces);
        const double jfje = RoundTo(rows.AsFloat("jfjeHJ"), kAmountPlaces);
        const double dfje = RoundTo(rows.AsFloat("dfjeHJ"), kAmountPlaces);
        // The net movement leaves on the side opposite the target's.
        double amount = RoundTo(targetDebit ? jfje - dfje : dfje - jfje, kAmountPlaces);
        double qty = RoundTo(targetDebit ? jfsl - dfsl : dfsl - jfsl, kQuantityPlaces);
        double price = UnitPrice(amount, qty);
        if (amount == 0) qty = price = 0;
        (targetDebit ? creditTotal : debitTotal) += amount;
        if (amount == 0) continue;
        AppendCarryLines(own, def, pzh, k, rows, target, {qty, price, amount});
    }
    debitTotal = RoundTo(debitTotal, kAmountPlaces);
    creditTotal = RoundTo(creditTotal, kAmountPlaces);
    if (target == 0 && (debitTotal != 0 || creditTotal != 0)) {
        AutoPzLine to = LineOf(def, pzh, static_cast<int>(kept.size()) + 1, def.toKjdm, 0, 0, 0);
        // Only one of the two totals can be other than 0, as the loop adds to the side opposite
        // the target's. The sides are crossed here: what left the sources as credit arrives as
        // debit, and the other way round.
        to.jfje = creditTotal;
        to.dfje = debitTotal;
        AppendAutoVoucherLine(own, to);
    }
    if (own.isEmpty()) return n;
    into << own;
    return pzh;
}

// Credits the depreciation account with a line per asset and debits the accounts that bear the
// charge. The account is the first leaf with attribute 13 by id. Lacking one is a failure that
// ends the run, whereas having no assets is only a notice.
int GenerateDepreciationVoucher(AutoPzRun& run, AutoPzLines& into, const AutoPzDef& def, int n) {
    QString zjKm;
    QHash<QString, int> sxOf;
    {
        plat::Dataset ds;
        if (!Read(run, ds, Named(def),
                  QStringLiteral(
                      "select dm, sx from kjkmGL where (mj<>0) and ((sx=13) or (lb=4) or (lb=5)) order by id")))
            return n;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            sxOf.insert(ds.AsString("dm").trimmed(), ds.AsInteger("sx"));
            if (zjKm.isEmpty() && ds.AsInteger("sx") == 13) zjKm = ds.AsString("dm").trimmed();
        }
    }
    if (zjKm.isEmpty()) {
        run.memo << QString()
                 << QStringLiteral("　▲") + Named(def) + QStringLiteral("无法生成，因为会计科目属性的设置不符合要求！")
                 << QString() << QStringLiteral("　　启用固定资产功能的完整流程请见：")
                 << QStringLiteral("　　[基础设置]－[会计科目设置]界面上的[如何启用固定资产功能？]") << QString();
        run.Fail(Named(def), QStringLiteral("没有属性为“固定资产折旧”的末级科目"));
        return n;
    }
    // The definition's own mode: "1" counts the assets added and removed in the month.
    const QStringList params{QString::number(run.year), QString::number(run.month),
                             def.bz.trimmed() == QStringLiteral("1") ? QStringLiteral("1") : QStringLiteral("0")};
    plat::Dataset assets, charges;
    if (!Read(run, assets, Named(def), QStringLiteral("SELECT id, zj1m, netValue FROM gdzc_zjb1"), {}, params))
        return n;
    if (assets.IsEmpty()) {
        run.memo << QString() << QStringLiteral("　△提示：生成的折旧为 0 ，原因请见：") << QString()
                 << QStringLiteral("　　[基础设置]－[会计科目设置]界面上的[如何启用固定资产功能？]") << QString();
        return n;
    }
    if (!Read(run, charges, Named(def), QStringLiteral("SELECT f_kjdm, f_fzdm1, zj1m_km FROM gdzc_zjb2"), {}, params))
        return n;
    // Asset lines are numbered after the k charge lines, though they are made first because their
    // total is needed: with 3 charges and 5 assets, charges get 1 to 3 and assets 4 to 8. Without
    // charge rows there is no debit side, and WriteAutoVoucher refuses a total other than 0.
    const int k = charges.RecordCount();
    const int pzh = n + 1;
    AutoPzLines own;
    double total = 0;
    int xh = k;
    for (assets.First(); !assets.Eof(); assets.Next()) {
        // An asset is not written down by more than it is still worth: a monthly charge of 120 on
        // a net value of 80 becomes 80.
        const double amount = RoundTo(std::min(assets.AsFloat("zj1m"), assets.AsFloat("netValue")), kAmountPlaces);
        total = RoundTo(total + amount, kAmountPlaces);
        AutoPzLine l = LineOf(def, pzh, ++xh, zjKm, 13, assets.AsLargeInt("id"), 0);
        l.dfje = amount;
        AppendAutoVoucherLine(own, l);
    }
    double charged = 0;
    xh = 0;
    for (charges.First(); !charges.Eof(); charges.Next()) {
        // The last allocation takes what is left, so that the voucher balances.
        const bool lastRow = charges.RecNo() == k;
        // For a total of 100 over three shares of 33.33, the last becomes 33.34. It also absorbs
        // the difference when an asset's charge was cut to its net value above.
        const double amount =
            lastRow ? RoundTo(total - charged, kAmountPlaces) : RoundTo(charges.AsFloat("zj1m_km"), kAmountPlaces);
        charged = RoundTo(charged + amount, kAmountPlaces);
        const QString kjdm = charges.AsString("f_kjdm").trimmed();
        AutoPzLine l = LineOf(def, pzh, ++xh, kjdm, sxOf.value(kjdm, 0), charges.AsLargeInt("f_fzdm1"), 0);
        l.jfje = amount;
        AppendAutoVoucherLine(own, l);
    }
    run.progress.Step();
    into << own;
    return pzh;
}

// Empty means that no line was left to write and is no failure; Refused means that the failure is
// already recorded in the run. The checks come before the first insert, so a voucher that breaks a
// rule adds no rows.
AutoPzWritten WriteAutoVoucher(AutoPzRun& run, const AutoPzDef& def, const AutoPzLines& lines) {
    AutoPzLines kept;
    for (const AutoPzLine& l : lines)
        if (l.jfje != 0 || l.dfje != 0 || l.keepWithoutAmount) kept << l;
    if (kept.isEmpty()) return AutoPzWritten::Empty;
    // What a definition works out is held to the bounds every writer keeps, before it is added up
    // in cents.
    for (const AutoPzLine& l : kept) {
        for (const Check& c : {CheckAmountBound(QStringLiteral("借方金额"), l.jfje),
                               CheckAmountBound(QStringLiteral("贷方金额"), l.dfje),
                               CheckQuantityBound(QStringLiteral("借方数量"), l.jfsl),
                               CheckQuantityBound(QStringLiteral("贷方数量"), l.dfsl)}) {
            if (c.ok) continue;
            const QString where = QStringLiteral("第 %1 行（科目 %2）").arg(l.xh).arg(l.kjdm);
            run.memo << QStringLiteral("　▲错误：") << QStringLiteral("　　") + Named(def) + where + c.message
                     << kCheckDefinitions << QString();
            run.Fail(Named(def), where + c.message);
            return AutoPzWritten::Refused;
        }
    }
    // Compared as whole cents, because doubles that should be equal may differ in the last digit:
    // 1.1 + 2.2 is not exactly 3.3, but 110 + 220 is 330. The same loop refuses accounts that are
    // missing from the chart or are not leaves, whichever generator named them.
    qint64 debit = 0, credit = 0;
    for (const AutoPzLine& l : kept) {
        const auto it = run.chart.constFind(l.kjdm);
        if (it == run.chart.constEnd()) {
            RefuseAccount(run, def, l.kjdm, QStringLiteral("不存在"));
            return AutoPzWritten::Refused;
        }
        if (!it->leaf) {
            RefuseAccount(run, def, l.kjdm, QStringLiteral("不是末级科目"));
            return AutoPzWritten::Refused;
        }
        debit += Cents(l.jfje);
        credit += Cents(l.dfje);
    }
    if (debit != credit) {
        run.memo << QStringLiteral("　▲错误：")
                 << QStringLiteral("　　") + Named(def) + QStringLiteral(" 生成后借贷不平；") << kCheckDefinitions
                 << QString();
        run.Fail(Named(def), QStringLiteral("生成后借贷不平（借方 %1，贷方 %2）")
                                 .arg(FloatToStr(debit / 100.0), FloatToStr(credit / 100.0)));
        return AutoPzWritten::Refused;
    }
    // Automatic vouchers are dated the last day of the month, so 29 for February 2024.
    const int day = QDate(run.year, run.month, 1).daysInMonth();
    // The values below are bound by position and must follow this column list. IsAuto is fixed at
    // 1, which is how a later run of the same month finds these rows and replaces them.
    const QString insert = QStringLiteral(
        "insert into pzGL (year, month, day, pzh, XhInPzh, fjs, zy, kjdm, kjsx, fzdm1, fzsx, jfsl, jfdj, jfje,"
        " dfsl, dfdj, dfje, bz, zdRen, shRen, jzRen, zgRen, IsAuto)"
        " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
    SqlSteps steps;
    for (const AutoPzLine& l : kept)
        steps << SqlStep{insert,
                         {run.year,  run.month, day,      l.pzh,   l.xh,   l.fjs,
                          l.zy,      l.kjdm,    l.kjsx,   l.fzdm1, l.fzsx, l.jfsl,
                          l.jfdj,    l.jfje,    l.dfsl,   l.dfdj,  l.dfje, l.flag ? QStringLiteral("1") : QString(),
                          run.maker, run.dwsh,  run.dwjz, run.dwzg}};
    const TxResult r = RunStepsOn(*run.conn, steps);
    if (!r.ok) {
        run.Fail(Named(def), r.error);
        return AutoPzWritten::Refused;
    }
    return AutoPzWritten::Written;
}

bool GenerateAutoVouchers(AutoPzRun& run) {
    run.progress.Start(6);
    const QVariantList ym{run.year, run.month};
    // Numbering continues after the highest number among the month's other vouchers: if that is
    // 37, the first automatic one gets 38. A null IsAuto counts as not automatic, both here and in
    // the delete below.
    int n = 0;
    {
        plat::Dataset head;
        if (!Read(run, head, QStringLiteral("读取本月的凭证"),
                  QStringLiteral("select max(pzh) as pzhMax, count(*) as Rec from pzGL"
                                 " where (coalesce(IsAuto, 0) = 0) and (year = ?) and (month = ?)"),
                  ym))
            return false;
        if (head.AsInteger("Rec") < 1) run.memo << QStringLiteral("　△提示：本期没有数据！（系统允许没有数据）");
        n = head.AsInteger("pzhMax");
    }
    run.progress.Step();
    // The old automatic rows must go before anything is worked out, or the balances and sums would
    // contain the previous run's results. This happens even when no definition exists any more.
    const TxResult removed = RunStepsOn(
        *run.conn,
        {{QStringLiteral("delete from pzGL where (coalesce(IsAuto, 0) <> 0) and (year = ?) and (month = ?)"), ym}});
    if (!removed.ok) {
        run.Fail(QStringLiteral("删除本月原有的自动凭证"), removed.error);
        return false;
    }
    run.progress.Step();
    if (!Refresh(run)) return false;
    QList<AutoPzDef> defs;
    QHash<int, QList<AutoPzDefLine>> lines;
    plat::Result r = ReadAutoPzDefs(*run.conn, defs, lines);
    if (r) r = ReadChart(*run.conn, run.chart);
    if (!r) {
        run.Fail(QStringLiteral("读取期末自动生成凭证设置"), r.error);
        return false;
    }
    if (defs.isEmpty()) {
        run.memo << QStringLiteral("　△提示：[基础设置－期末自动生成凭证设置]没有定义。")
                 << QStringLiteral("　　说明：可以不必定义，而在需要时手工输入。")
                 << QStringLiteral("　　　　　而如果定义了，则会在此处自动生成。");
        run.progress.Start(1);
        run.progress.Step();
        return true;
    }
    int lineCount = 0;
    for (const auto& l : lines) lineCount += static_cast<int>(l.size());
    run.progress.Start(static_cast<int>(defs.size()) + 10 + lineCount);
    int quarterly = 0, yearly = 0, paused = 0;
    for (const AutoPzDef& d : defs) {
        quarterly += d.iWhen == 1;
        yearly += d.iWhen == 2;
        paused += d.iWhen == 3;
    }
    // A notice per definition while they are few, else one for all of them.
    bool quarterSaid = false, yearSaid = false, pauseSaid = false;
    // Up to three definitions with the same timing are named one by one; from four on, a single
    // line speaks for them all. The count covers the definitions with that timing, and said keeps
    // the common line from being repeated.
    auto skipped = [&run](const AutoPzDef& d, int count, bool& said, const QString& one, const QString& all) {
        if (count <= 3) run.memo << QStringLiteral("　△提示：自动凭证 [") + d.zy0 + one;
        else if (!said) run.memo << all;
        said = true;
    };
    // The loop ends at the first failure, so nothing more is written once a voucher has gone
    // wrong.
    for (int i = 0; i < defs.size() && !run.Failed(); ++i) {
        const AutoPzDef& d = defs[i];
        run.progress.Status(QStringLiteral("自动凭证%1：").arg(i + 1));
        run.progress.Step();
        if (d.iWhen == 1 && QuarterEndMonth(run.month, 0) != run.month) {
            skipped(d, quarterly, quarterSaid, QStringLiteral("] 本月没做(季末才做)"),
                    QStringLiteral("　△提示：一些自动生成的凭证被设置了季末才做，故本月没做。"));
            continue;
        }
        if (d.iWhen == 2 && run.month != 12) {
            skipped(d, yearly, yearSaid, QStringLiteral("]本月没做(年末才做)"),
                    QStringLiteral("　△提示：一些自动生成的凭证被设置了年末才做，故本月没做。"));
            continue;
        }
        if (d.iWhen == 3) {
            skipped(d, paused, pauseSaid, QStringLiteral("]本月没做(因设了暂停)"),
                    QStringLiteral("　△提示：一些自动生成的凭证被设置了暂停，故本月没做。"));
            continue;
        }
        const QChar kind = d.Kind();
        const QList<AutoPzDefLine> own = lines.value(d.bh);
        // Kinds 1 and 3 work from the definition's own fields and the books, so they need no
        // lines. The other kinds have nothing to work on without them and are passed over with a
        // notice.
        if (kind != '1' && kind != '3' && own.isEmpty()) {
            run.memo << QStringLiteral("  △提示：自动生成的凭证 [") + d.zy0 + QStringLiteral("] 没有定义内容！");
            continue;
        }
        AutoPzLines made;
        // A kind or toUseYe that no branch below handles leaves next equal to n, and the
        // definition then counts as having made nothing.
        int next = n;
        if (kind == '0') next = GenerateCustomVoucher(run, made, d, own, n);
        else if (kind == '1') next = GenerateSalesCostVoucher(run, made, d, n);
        else if (kind == '2' && (d.toUseYe == 0 || d.toUseYe == 2))
            next = GenerateCarryByBalance(run, made, d, own, n, d.toUseYe == 2);
        else if (kind == '2' && d.toUseYe == 1) next = GenerateCarryBySums(run, made, d, own, n);
        else if (kind == '3') next = GenerateDepreciationVoucher(run, made, d, n);
        if (run.Failed() || next == n) continue;
        switch (WriteAutoVoucher(run, d, made)) {
        case AutoPzWritten::Written:
            // The number is taken only once the voucher is stored, so skipped or empty definitions
            // leave no gaps. The result of Refresh needs no test here, because its failure is
            // recorded in the run and ends the loop.
            n = next;
            Refresh(run);
            break;
        case AutoPzWritten::Empty:
            run.memo << QStringLiteral("　△提示：")
                     << QStringLiteral("　　") + Named(d) + QStringLiteral(" 生成后没有数据，故没有生成凭证。")
                     << QString();
            break;
        case AutoPzWritten::Refused: break;
        }
    }
    if (run.Failed()) {
        run.memo << QStringLiteral("　▲错误：期末结转数据没有正确生成。") << QString()
                 << QStringLiteral("　　处理方法：")
                 << QStringLiteral("　　先去[日常业务]－[凭证检查]处进行检查，再运行本处。");
        return false;
    }
    return true;
}

bool RenumberPeriodMonth(AutoPzRun& run) {
    QString error;
    if (RenumberPzhOn(*run.conn, run.year, run.month, false, error)) {
        run.memo << QStringLiteral("☆") + QString::number(run.month) + QStringLiteral("月份的凭证号已经重排。");
        return true;
    }
    // A false result without an error text does not count as a failure: the month passes, only
    // without the line in the memo saying it was renumbered.
    if (error.isEmpty()) return true;
    run.Fail(QStringLiteral("重排凭证号"), error);
    return false;
}

}  // namespace lg
