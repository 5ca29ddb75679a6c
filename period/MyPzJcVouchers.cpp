/*
 * Examines the voucher lines in pzGL for a period-end check, writing findings to the run and
 * handing over updates for what it can mend itself. CheckVouchers drives a fixed chain of steps
 * that share nothing but the run and the globals for the set, year and months. A step reads rows
 * ordered by voucher, and the four that mend data collect SQL steps with a matching list of texts
 * and give both to Repair after reading. The chain stops at the first step that leaves the run
 * failed. RenumberCheckedMonths is a separate pass over the same months, not part of that chain.
 */
#include "period/MyPzJcVouchers.h"

#include <QDate>
#include <cmath>
#include <functional>

#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/RunParams.h"
#include "platform/db/Dataset.h"

namespace lg {

namespace {

// The row must carry year, month and pzh, so queries whose rows are reported by voucher have to
// select these three.
QString VoucherOf(const plat::Dataset& q) {
    return PzJcVoucherText(q.AsInteger("year"), q.AsInteger("month"), q.AsInteger("pzh"));
}
// year.month#number, the form of the attribute tables.
QString ShortVoucherOf(const plat::Dataset& q) {
    // Year 2024, month 3, number 15 gives "2024.3#15".
    return QStringLiteral("%1.%2#%3").arg(q.AsInteger("year")).arg(q.AsInteger("month")).arg(q.AsInteger("pzh"));
}
// Tells when ordered rows pass to another voucher. The separators keep 2024.1#11 apart from
// 2024.11#1, and no key is empty, so the empty start value of the loops makes the first row open a
// voucher.
QString VoucherKey(const plat::Dataset& q) { return ShortVoucherOf(q); }

QString CurrencyWord(int sx) { return sx == 0 ? QStringLiteral("人民币") : QStringLiteral("外币"); }

// The closing lines of the balance-attribute tables: where the problem is mended.
QStringList BalanceRemedy(const QString& inStartYear) {
    // In the set's first year the opening balances were entered, so the caller's text about that
    // entry applies. In a later year they come out of the previous December's period end, and
    // inStartYear is ignored.
    if (PzJcYear == PzJcZt.beginYear) return {QString(), inStartYear, QString()};
    return {QString(), QStringLiteral("　问题出在上个年度，应对上年凭证做此项检查，并根据提示修改，"),
            QStringLiteral("　然后重做上年12月份的期末处理。"), QString()};
}

// The newest voucher of the set, whatever its period.
void LatestVoucher(PzJcRun& run) {
    Query q;
    // There is no period filter here, so the voucher named may lie outside the checked months. An
    // empty pzGL writes nothing.
    if (run.Read(q, QStringLiteral("select [year],[month],[pzh] from pzGL ORDER BY [year] DESC,[month] DESC,[pzh] DESC "
                                   "limit 1")) &&
        !q->IsEmpty()) {
        q->First();
        run.Write(QStringLiteral("　本账套中年、月、凭证号最大的凭证是: ") + VoucherOf(*q));
    }
}

// Lines of an impossible year or month go, voucher by voucher (lines of one year, month
// and number stay together), to the booking month, each voucher with a number after that
// month's last.
void MoveImpossiblePeriods(PzJcRun& run) {
    Query q;
    // Nulls are read as 0, so lines with a null and a zero year, month or number fall into one
    // voucher. The sort puts the lines of a voucher next to each other, which the loop below
    // relies on.
    if (!run.Read(
            q, QStringLiteral("select id, ifnull(year, 0) AS year, ifnull(month, 0) AS month, ifnull(pzh, 0) AS pzh, "
                              "day from pzGL where (ifnull(year, 0) <= 0) or (ifnull(month, 0) <= 0) or "
                              "(month > 12) order by year, month, pzh, id")) ||
        q->IsEmpty())
        return;
    const int y = PzJcZt.jzYear, m = PzJcZt.jzMonth;
    if (y <= 0 || m < 1 || m > 12) return;  // no booking month to take them
    // A booking month without vouchers has no maximum and counts as 0, so the first voucher moved
    // there gets number 1.
    int next =
        run.Value(QStringLiteral("select max(pzh) from pzGL where (year = ?) and (month = ?)"), {y, m}, 0).toInt();
    const int lastDay = QDate(y, m, 1).daysInMonth();
    SqlSteps steps;
    QStringList listed;
    QString key;
    int lines = 0, oldY = 0, oldM = 0, oldPzh = 0;
    bool dayCut = false;
    // Lists the voucher gathered so far. It reads next, oldY, oldM, oldPzh, lines and dayCut as
    // they stand, so it must run before these are set for the following voucher. The call before
    // the first voucher finds lines at 0 and lists nothing.
    auto flush = [&] {
        if (lines == 0) return;
        listed << QStringLiteral("期间错误的凭证 %1（%2 行）整笔移到记账月份，成为 %3%4")
                      .arg(PzJcVoucherText(oldY, oldM, oldPzh))
                      .arg(lines)
                      .arg(PzJcVoucherText(y, m, next),
                           dayCut ? QStringLiteral("，超出该月的日期改为 %1 日").arg(lastDay) : QString());
    };
    for (q->First(); !q->Eof(); q->Next()) {
        const QString k = VoucherKey(*q);
        if (k != key) {
            flush();
            key = k;
            // One number per voucher, not per line: if the month's last is 37, the first moved
            // voucher becomes 38 and the second 39, whatever their line counts.
            ++next;
            lines = 0;
            dayCut = false;
            oldY = q->AsInteger("year");
            oldM = q->AsInteger("month");
            oldPzh = q->AsInteger("pzh");
        }
        ++lines;
        const int day = q->AsInteger("day");
        // Once one line is cut, the flag stays set for the whole voucher, so the listing mentions
        // the changed date even if later lines fit.
        dayCut = dayCut || day > lastDay;
        // Only a day past the month's end is replaced: 31 becomes 28 in a February of 28 days.
        // Otherwise the stored value is written back unchanged.
        steps << SqlStep{QStringLiteral("UPDATE pzGL SET year = ?, month = ?, pzh = ?, day = ? WHERE id = ?"),
                         {y, m, next, day > lastDay ? lastDay : q->Value("day"), q->AsLargeInt("id")}};
    }
    // The loop flushes on a change of key only, so the last voucher needs this call to be listed.
    flush();
    run.Repair(steps, listed);
}

// Numbers that cannot be a voucher's.
void IllegalNumbers(PzJcRun& run) {
    Query q;
    // Pzh_YMPzhIllegal decides which numbers are illegal; only the period filter is added here.
    // The step runs after the move above, so it reads the numbers given there.
    if (!run.Read(q, QStringLiteral("select * from Pzh_YMPzhIllegal where ") + PzJcPeriodWhere)) return;
    for (q->First(); !q->Eof(); q->Next()) run.Write(QStringLiteral("　▲错误：非法凭证号: ") + VoucherOf(*q));
}

// A table of rows whose stored attribute differs from the one of the chart or the subjects: at
// most 20 rows, under the heading for 20 or for fewer, each row as `row` writes it, then the tail.
struct AttributeTable {
    // Has to end in LIMIT 20, because the heading takes a row count of 20 as the sign that the
    // limit was reached.
    QString sql;
    // Holds the year for the balance queries and stays empty for the voucher queries, whose period
    // is already part of the SQL text.
    QVariantList binds;
    QString heading;  // "…的%1记录：" takes "前20个" for 20 rows
    QString columns;
    // Called with the dataset on the row to write; it may use only fields that sql selects.
    std::function<QString(const plat::Dataset&)> row;
    QStringList tail;
    bool spaced;  // an empty line before the heading
};

// Without differing rows nothing is written, neither heading nor tail, so the remedy text appears
// only next to a finding.
void WriteAttributeTable(PzJcRun& run, const AttributeTable& t) {
    Query q;
    if (!run.Read(q, t.sql, t.binds) || q->IsEmpty()) return;
    if (t.spaced) run.Write(QString());
    // With 20 rows the marker becomes "前20个"; with 7 rows it is replaced by an empty string and
    // the heading reads as a plain list.
    run.Write({t.heading.arg(q->RecordCount() == 20 ? QStringLiteral("前20个") : QString()), QString(), t.columns});
    for (q->First(); !q->Eof(); q->Next()) run.Write(QStringLiteral("　") + t.row(*q));
    run.Write(t.tail);
}

QString Trimmed(const plat::Dataset& q, const char* field) { return q.AsString(field).trimmed(); }

// Account attributes, then foreign-currency flags, in the balances of the year and
// in the vouchers of the period.
void Attributes(PzJcRun& run) {
    const QStringList voucherTail = {QString(),
                                     QStringLiteral("　如果你想以%1中的设置为准，那么："),
                                     QStringLiteral("　应逐笔修改以上各笔凭证，即对%2重新输入再保存。"),
                                     QStringLiteral("　如果你想以凭证表中的属性为准，那么："),
                                     QStringLiteral("　应在[%3]中将核算属性调整为与凭证中的一致。"),
                                     QString()};
    // Fills a copy of voucherTail by position: entries 1, 2 and 4 hold the markers, so inserting
    // or moving a line there means changing these indexes. QString::arg replaces the lowest marker
    // present, which is why a lone %2 or %3 is filled by a single call.
    auto tail = [&](const QString& table, const QString& item, const QString& window) {
        QStringList t = voucherTail;
        t[1] = t[1].arg(table);
        t[2] = t[2].arg(item);
        t[4] = t[4].arg(window);
        return t;
    };
    // The order is accounts in balances, accounts in vouchers, then the currency flag in balances
    // and in vouchers. The second query lets attribute 1 against 2 pass, in either direction,
    // while the balance query reports that pair too. A chart value of 1 with 4 in the voucher is
    // reported by both.
    const AttributeTable tables[] = {
        {QStringLiteral("SELECT a.dm, a.mc, a.sx, b.kjdm, b.kjsx, b.fzdm1, b.year, b.ncJE, b.JE FROM kjkmGL AS a, "
                        "yeGL AS b WHERE (a.dm=b.kjdm) And (a.sx<>b.kjsx) and (b.year = ?) "
                        "ORDER BY b.year, b.kjdm LIMIT 20"),
         {PzJcYear},
         QStringLiteral("　▲错误：余额中的会计科目属性与会计科目表中的属性不符的%1记录："),
         QStringLiteral("　会计科目　科目表中属性　余额中的属性"),
         [](const plat::Dataset& q) {
             // A balance row has no voucher to point to, so it is located by its year, marked as
             // the start of that year.
             return Trimmed(q, "dm") + QStringLiteral("_") + Trimmed(q, "mc") + QStringLiteral("__") +
                    GetKjsxName(q.AsInteger("sx"), false) + QStringLiteral("________") +
                    GetKjsxName(q.AsInteger("kjsx"), false) + QStringLiteral("(") + q.AsString("year") +
                    QStringLiteral("年初)");
         },
         BalanceRemedy(QStringLiteral("　请在 [基础设置－－初始余额录入] 中做[全面检测]检查。")),
         true},
        {QStringLiteral("SELECT a.dm, a.mc, a.sx, b.kjdm, b.kjsx, b.fzdm1, b.year, b.month, b.pzh FROM kjkmGL AS a, "
                        "pzGL AS b WHERE (a.dm = b.kjdm) And (a.sx <> b.kjsx) and not (((a.sx=1) and (b.kjsx=2)) or "
                        "((a.sx=2) and (b.kjsx=1))) and ") +
             PzJcPeriodWhere + QStringLiteral(" ORDER BY b.year, b.month, b.pzh LIMIT 20"),
         {},
         QStringLiteral("　▲错误：凭证中的会计科目属性与会计科目表中的属性不符的%1记录："),
         QStringLiteral("　凭证号　　　会计科目　科目表中属性　凭证中的属性"),
         [](const plat::Dataset& q) {
             return ShortVoucherOf(q) + QStringLiteral("__") + Trimmed(q, "dm") + QStringLiteral("_") +
                    Trimmed(q, "mc") + QStringLiteral("__") + GetKjsxName(q.AsInteger("sx"), false) +
                    QStringLiteral("________") + GetKjsxName(q.AsInteger("kjsx"), false);
         },
         tail(QStringLiteral("会计科目表"), QStringLiteral("会计科目"), QStringLiteral("会计科目与辅助科目设置")),
         false},
        {QStringLiteral("SELECT a.id, a.mc, a.sx, b.kjdm, b.fzdm1, b.fzsx, b.year, b.ncJE, b.JE FROM fzkmGL AS a, "
                        "yeGL AS b WHERE (a.id = b.fzdm1) And (a.sx <> b.fzsx) and (b.year = ?) "
                        "ORDER BY b.year, b.kjdm, a.mc LIMIT 20"),
         {PzJcYear},
         QStringLiteral("　▲错误：余额中的外币属性与辅助科目表中的外币属性不符的%1记录："),
         QStringLiteral("　会计代码　辅助科目　辅助表属性　余额中的属性"),
         [](const plat::Dataset& q) {
             return Trimmed(q, "kjdm") + QStringLiteral("_") + Trimmed(q, "mc") + QStringLiteral("__") +
                    CurrencyWord(q.AsInteger("sx")) + QStringLiteral("________") + CurrencyWord(q.AsInteger("fzsx")) +
                    QStringLiteral("(") + q.AsString("year") + QStringLiteral("年初)");
         },
         BalanceRemedy(QStringLiteral("　请在 [基础设置－－初始余额录入] 中做 [全面检测] 检查。")),
         true},
        {QStringLiteral("SELECT a.id, a.mc, a.sx, b.kjdm, b.fzdm1, b.fzsx, b.year, b.month, b.pzh FROM fzkmGL AS a, "
                        "pzGL AS b WHERE (a.id = b.fzdm1) And (a.sx <> b.fzsx) and ") +
             PzJcPeriodWhere + QStringLiteral(" ORDER BY b.year, b.month, b.pzh LIMIT 20"),
         {},
         QStringLiteral("　▲错误：凭证中的外币属性与辅助科目表中的外币属性不符的%1记录："),
         QStringLiteral("　凭证号　　　会计代码　辅助科目　辅助表中属性　凭证中的属性"),
         [](const plat::Dataset& q) {
             return ShortVoucherOf(q) + QStringLiteral("__") + Trimmed(q, "kjdm") + QStringLiteral("_") +
                    Trimmed(q, "mc") + QStringLiteral("__") + CurrencyWord(q.AsInteger("sx")) +
                    QStringLiteral("________") + CurrencyWord(q.AsInteger("fzsx"));
         },
         tail(QStringLiteral("辅助科目表"), QStringLiteral("辅助科目"), QStringLiteral("辅助科目设置")),
         false},
    };
    bool first = true;
    for (const AttributeTable& t : tables) {
        // Advances between tables only: four tables make three steps here, and the fourth comes
        // from CheckVouchers after this function returns.
        if (!first) run.Step();
        first = false;
        WriteAttributeTable(run, t);
    }
}

// Numbers of a month that do not follow the one before.
void Gaps(PzJcRun& run) {
    // Each month is read by itself and counted from 1, so numbers are never compared across a
    // month boundary. A month whose read fails is skipped.
    for (int m = PzJcMonth1; m <= PzJcMonth2; ++m) {
        Query q;
        if (!run.Read(q, QStringLiteral("select * from Pzh_YMPzhALL where (year = ?) and (month = ?) order by pzh"),
                      {PzJcYear, m}))
            continue;
        // Starting at 0 makes a month that begins with number 3 count as a gap, reported as a jump
        // from 0 to 3.
        int prev = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            const int pzh = q->AsInteger("pzh");
            if (pzh != prev + 1)
                run.Write(QStringLiteral("　△提示：中间断号的凭证号: %1.%2 凭证号: %3 跳到 %4")
                              .arg(PzJcYear)
                              .arg(m)
                              .arg(prev)
                              .arg(pzh));
            // Taking over the number found, not the one expected, gives one hint per gap: 1, 2, 5,
            // 6 reports only the jump from 2 to 5.
            prev = pzh;
        }
    }
}

// A voucher two of whose lines carry one line number gets its lines numbered afresh.
void LineNumbers(PzJcRun& run) {
    Query q;
    // Sorting by XhInPzh within the voucher brings equal numbers side by side, and id settles
    // their order, so the lower id keeps the earlier place when they are renumbered.
    if (!run.Read(q, QStringLiteral("select id,year,month,pzh,XhInPzh from pzGL where ") + PzJcPeriodWhere +
                         QStringLiteral(" order by year,month,pzh,XhInPzh,id")))
        return;
    SqlSteps steps;
    QStringList listed;
    struct L {
        qint64 id;
        int xh;
    };
    QList<L> voucher;
    QString key, text;
    // Checks and renumbers the voucher gathered so far; an empty list, as on the first call, does
    // nothing.
    auto flush = [&] {
        bool repeated = false;
        // Comparing neighbours is enough because the lines arrive sorted by number. Gaps alone do
        // not count: 1, 2, 4 stays as it is.
        for (qsizetype i = 1; i < voucher.size(); ++i) repeated = repeated || voucher[i].xh == voucher[i - 1].xh;
        if (!repeated) return;
        QStringList was;
        for (qsizetype i = 0; i < voucher.size(); ++i) {
            was << QString::number(voucher[i].xh);
            // Lines already in place get no update. With 1, 2, 2, 3 the third line becomes 3 and
            // the fourth 4, two updates, while the listing still shows the four old numbers.
            if (voucher[i].xh != i + 1)
                steps << SqlStep{QStringLiteral("UPDATE pzGL SET XhInPzh = ? WHERE id = ?"),
                                 {int(i + 1), voucher[i].id}};
        }
        listed << QStringLiteral("凭证 %1 的行号有重复（%2），重排为 1 至 %3")
                      .arg(text, was.join(QStringLiteral("、")))
                      .arg(voucher.size());
    };
    for (q->First(); !q->Eof(); q->Next()) {
        if (VoucherKey(*q) != key) {
            flush();
            voucher.clear();
            key = VoucherKey(*q);
            // Kept as text now, because the dataset already stands on the next voucher, or past
            // the end, when flush needs it.
            text = VoucherOf(*q);
        }
        voucher.append({q->AsLargeInt("id"), q->AsInteger("XhInPzh")});
    }
    flush();
    run.Repair(steps, listed);
}

// Every line of a voucher takes the attachment count of its first line.
void Attachments(PzJcRun& run) {
    Query q;
    // The first line is the one with the lowest id, not the lowest line number.
    if (!run.Read(q, QStringLiteral("select id,year,month,pzh,fjs from pzGL where ") + PzJcPeriodWhere +
                         QStringLiteral(" order by year,month,pzh,id,fjs")))
        return;
    SqlSteps steps;
    QStringList listed;
    QString key, text;
    int first = 0, changed = 0;
    // Uses text, first and changed of the voucher just finished, so it has to be called before the
    // loop overwrites them.
    auto flush = [&] {
        if (changed > 0)
            listed << QStringLiteral("凭证 %1 有 %2 行的附件数与第一行不同，改为 %3").arg(text).arg(changed).arg(first);
    };
    for (q->First(); !q->Eof(); q->Next()) {
        if (VoucherKey(*q) != key) {
            flush();
            key = VoucherKey(*q);
            text = VoucherOf(*q);
            first = q->AsInteger("fjs");
            changed = 0;
            // The first line sets the count to compare with, so it needs no comparison itself.
            // With counts 3, 3, 0 only the third line is updated and the listing says one line.
            continue;
        }
        if (q->AsInteger("fjs") == first) continue;
        ++changed;
        steps << SqlStep{QStringLiteral("UPDATE pzGL SET fjs = ? WHERE id = ?"), {first, q->AsLargeInt("id")}};
    }
    flush();
    run.Repair(steps, listed);
}

// Lines without a summary, the first ten.
void EmptySummaries(PzJcRun& run) {
    if (!RunParamOn(QStringLiteral("CheckQmjz_zy"))) return;
    Query q;
    // Rows are lines, not vouchers: a voucher with two empty summaries appears twice and uses two
    // of the ten places. Null and blank-only summaries both count as empty.
    if (!run.Read(q, QStringLiteral("select year,month,pzh from pzGL where ") + PzJcPeriodWhere +
                         QStringLiteral(" and ((trim(zy) = '') or (zy is NULL)) order by year,month,pzh limit 10")) ||
        q->IsEmpty())
        return;
    for (q->First(); !q->Eof(); q->Next()) run.Write(QStringLiteral("　△提示：摘要为空的凭证号: ") + VoucherOf(*q));
    run.Write({QString(), QStringLiteral("　　↑【上述最多显示前10条】")});
}

// Vouchers whose debits and credits differ at two decimals.
void Unbalanced(PzJcRun& run) {
    Query q;
    if (!run.Read(q, QStringLiteral("select * from JD_YM_Pzh_Not where (( month >= ?) and ( month <= ?))"),
                  {PzJcMonth1, PzJcMonth2}, {QStringLiteral("0"), QStringLiteral("z"), QString::number(PzJcYear)}))
        return;
    // Sums held as doubles can differ in their last bits, as 0.1 + 0.2 does from 0.3. Rounding
    // both sides first leaves only differences that show at two decimals: 100.004 against 100
    // passes, 100.01 does not.
    for (q->First(); !q->Eof(); q->Next())
        if (RoundTo(q->AsFloat("jfjeHJ"), 2) != RoundTo(q->AsFloat("dfjeHJ"), 2))
            run.Write(QStringLiteral("　▲错误：借贷不平的凭证号: ") + VoucherOf(*q));
}

// Vouchers with several debit and several credit accounts, the first ten.
void MultiDebitCredit(PzJcRun& run) {
    if (!RunParamOn(QStringLiteral("CheckMultiJD"))) return;
    // The marker takes the amount column, so one text serves both sides. Counting distinct
    // accounts means two debit lines on the same account count as one, and the test for nonzero
    // lets negative amounts count as well.
    const QString counted = QStringLiteral("(SELECT year, month, pzh, count(DISTINCT kjdm) AS n FROM pzGL WHERE ") +
                            PzJcPeriodWhere + QStringLiteral(" AND (%1 <> 0) GROUP BY year, month, pzh)");
    Query q;
    // Joining the two counts keeps vouchers with amounts on both sides, and both counts must
    // exceed 1. Two debit accounts against one credit account is not listed; two against two is.
    if (!run.Read(q, QStringLiteral("SELECT d.year, d.month, d.pzh FROM ") + counted.arg(QStringLiteral("jfje")) +
                         QStringLiteral(" AS d, ") + counted.arg(QStringLiteral("dfje")) +
                         QStringLiteral(" AS c WHERE d.year = c.year AND d.month = c.month AND d.pzh = c.pzh AND "
                                        "d.n > 1 AND c.n > 1 ORDER BY d.year, d.month, d.pzh LIMIT 10")) ||
        q->IsEmpty())
        return;
    run.Write({QString(), QStringLiteral("　△提示：多借多贷的凭证号（只显示前10个！）："), QString()});
    for (q->First(); !q->Eof(); q->Next()) run.Write(QStringLiteral("　　") + VoucherOf(*q));
    run.Write({QString(), QStringLiteral("　　注：如果需要由软件自动产生现金流量表,"),
               QStringLiteral("　　　　应尽量少用多借多贷，以使得报表更加准确。"), QString()});
}

// What the lines name and the chart or the subjects lack. Such lines are never
// deleted: a voucher must not lose a line.
void MissingReferences(PzJcRun& run) {
    Query q;
    // A line with a null code is reported too, since no account equals null. Each offending line
    // gives its own entry, so a voucher can appear more than once.
    if (run.Read(q, QStringLiteral("SELECT year, month, pzh, kjdm FROM pzGL WHERE ") + PzJcPeriodWhere +
                        QStringLiteral(" and not exists (select dm from kjkmGL where kjkmGL.dm=pzGL.kjdm) "
                                       "ORDER BY year, month, pzh, id")))
        for (q->First(); !q->Eof(); q->Next())
            run.Write(QStringLiteral("　▲错误：代码非法的凭证号: ") + VoucherOf(*q) + QStringLiteral("  代码: ") +
                      q->AsString("kjdm").trimmed());
    // Both fields refer to fzkmGL by id. Zero or null means that nothing is named, and such lines
    // are not reported.
    const struct {
        const char* field;
        QString text;
    } refs[] = {{"fzdm1", QStringLiteral("　▲错误：辅助科目非法的凭证号: ")},
                {"fzdm2", QStringLiteral("　▲错误：日记账对方单位非法的凭证号: ")}};
    for (const auto& r : refs) {
        run.Step();
        // A column name cannot be bound as a parameter, so it is put into the SQL text; it comes
        // only from the fixed table above.
        const QString f = QString::fromLatin1(r.field);
        if (run.Read(q, QStringLiteral("SELECT year, month, pzh FROM pzGL WHERE ") + PzJcPeriodWhere +
                            QStringLiteral(" and (ifnull(%1, 0) <> 0) and not exists (select 1 from fzkmGL where "
                                           "fzkmGL.id = pzGL.%1) ORDER BY year, month, pzh, id")
                                .arg(f)))
            for (q->First(); !q->Eof(); q->Next()) run.Write(r.text + VoucherOf(*q));
    }
}

// Quantities and foreign amounts that a line's attribute needs or forbids, then prices and
// rates that disagree with amount and quantity.
void Quantities(PzJcRun& run) {
    const QString sql = QStringLiteral(
                            "SELECT id, year, month, pzh, XhInPzh, kjdm, kjsx, fzsx, jfsl, jfdj, jfje, dfsl, "
                            "dfdj, dfje, bz FROM pzGL WHERE ") +
                        PzJcPeriodWhere + QStringLiteral(" ORDER BY year, month, pzh, id");
    // Decides which lines may hold quantities: attribute 4 or 14, or a foreign-currency flag of 1.
    // The first pass clears lines that fail this test, the second checks prices on those that pass
    // it, so both must use the same rule.
    auto keepsQuantity = [](const plat::Dataset& q) {
        const int sx = q.AsInteger("kjsx");
        return sx == 4 || sx == 14 || q.AsInteger("fzsx") == 1;
    };
    Query q;
    if (!run.Read(q, sql)) return;
    SqlSteps steps;
    QStringList listed;
    for (q->First(); !q->Eof(); q->Next()) {
        const int sx = q->AsInteger("kjsx");
        // A bz of "1" exempts the line from the two missing-quantity errors only; the clearing and
        // the price check ignore it.
        const bool adjusting = q->AsString("bz").trimmed() == QStringLiteral("1");
        const double jfsl = q->AsFloat("jfsl"), dfsl = q->AsFloat("dfsl");
        // One side with a quantity is enough. A line with attribute 4 and a currency flag of 1 but
        // no quantity gets both this error and the next.
        if ((sx == 4 || sx == 14) && !adjusting && jfsl == 0 && dfsl == 0)
            run.Write(QStringLiteral("　▲错误：你设置了数量核算, 但却没有数量数据！  凭证号: ") + VoucherOf(*q));
        if (q->AsInteger("fzsx") == 1 && !adjusting && jfsl == 0 && dfsl == 0)
            run.Write(QStringLiteral("　▲错误：你设置了外币核算, 但却没有外币数据!  凭证号: ") + VoucherOf(*q));
        // Only a nonzero quantity triggers the clearing, which then resets the prices too. A price
        // standing alone with both quantities at zero is left untouched.
        if (keepsQuantity(*q) || (jfsl == 0 && dfsl == 0)) continue;
        steps << SqlStep{QStringLiteral("UPDATE pzGL SET jfsl = 0, jfdj = 0, dfsl = 0, dfdj = 0 WHERE id = ?"),
                         {q->AsLargeInt("id")}};
        QStringList cleared;
        // Names the old values in the listing, leaving out the zeros, because the update
        // overwrites them.
        for (const auto& [field, caption] : {std::pair{"jfsl", "借方数量"}, std::pair{"jfdj", "借方单价"},
                                             std::pair{"dfsl", "贷方数量"}, std::pair{"dfdj", "贷方单价"}})
            if (q->AsFloat(field) != 0)
                cleared << QString::fromUtf8(caption) + QLatin1Char(' ') + PzJcNumber(q->AsFloat(field));
        listed << QStringLiteral("凭证 %1 第 %2 行（科目 %3）不核算数量与外币，清除了%4")
                      .arg(VoucherOf(*q), q->AsString("XhInPzh"), q->AsString("kjdm").trimmed(),
                           cleared.join(QStringLiteral("、")));
    }
    // A false result ends the step here, so prices are not checked.
    if (!run.Repair(steps, listed)) return;
    run.Step();

    // Reads the lines again for the opposite group, those that keep quantities, so price errors
    // follow the quantity errors in the report.
    if (!run.Read(q, sql)) return;
    for (q->First(); !q->Eof(); q->Next()) {
        if (!keepsQuantity(*q)) continue;
        const struct {
            const char *sl, *dj, *je;
            QString side;
        } sides[] = {{"jfsl", "jfdj", "jfje", QStringLiteral("　　借方 ")},
                     {"dfsl", "dfdj", "dfje", QStringLiteral("　　贷方 ")}};
        // Debit and credit are judged separately, so one line can give two errors. A side without
        // a quantity has no unit price to compare and is passed over.
        for (const auto& s : sides) {
            const double sl = q->AsFloat(s.sl), dj = q->AsFloat(s.dj), je = q->AsFloat(s.je);
            if (sl == 0 || PzJcPriceAgrees(je, sl, dj)) continue;
            run.Write(
                {QStringLiteral("　▲错误：( 金额 ÷数量 ≠单价 ) 或 ( 金额 ÷外币 ≠ 汇率 )!"),
                 s.side + PzJcNumber(sl) + QStringLiteral(" ") + PzJcNumber(dj) + QStringLiteral(" ") + PzJcNumber(je),
                 QStringLiteral("　　凭证号: ") + VoucherOf(*q)});
        }
    }
}

}  // namespace

// Compares the unit price worked out from the amount with the stored one, both at four decimals.
// 100 over 3 gives 33.3333: a stored 33.33 is 0.0033 off and agrees, 33.35 is 0.0167 off and does
// not.
bool PzJcPriceAgrees(double amount, double quantity, double price) {
    // Guards the division; without a quantity there is nothing the price could contradict.
    if (quantity == 0) return true;
    const double p = RoundTo(price, 4);
    // The bounds are inclusive; the margin absorbs the binary form of the decimals.
    return std::fabs(RoundTo(amount / quantity, 4) - p) <= 0.01 + 1e-9;
}

// The move of impossible periods comes early so that later checks, which look only at the checked
// period, can see the moved lines if the booking month belongs to it.
void CheckVouchers(PzJcRun& run) {
    using Fn = void (*)(PzJcRun&);
    // The steps in their order; those that read twice advance the run between their halves.
    for (Fn step : {Fn(LatestVoucher), Fn(MoveImpossiblePeriods), Fn(IllegalNumbers), Fn(Attributes), Fn(Gaps),
                    Fn(LineNumbers), Fn(Attachments), Fn(EmptySummaries), Fn(Unbalanced), Fn(MultiDebitCredit),
                    Fn(MissingReferences), Fn(Quantities)}) {
        step(run);
        // A failed step is not counted as done. If none fails and no step returns early inside,
        // the run advances 18 times: 12 here, 3 in Attributes, 2 in MissingReferences and 1 in
        // Quantities. A check switched off by its parameter still counts.
        if (run.Failed()) return;
        run.Step();
    }
}

void RenumberCheckedMonths(PzJcRun& run) {
    // A failure ends the loop through this condition, so months after the failed one are not
    // renumbered, while those before it have already been handled.
    for (int m = PzJcMonth1; m <= PzJcMonth2 && !run.Failed(); ++m) {
        QString error;
        // There are three outcomes: true is reported for the month, false with a text fails the
        // run, and false with an empty text passes on to the next month without a message.
        if (RenumberPzhOn(run.C(), PzJcYear, m, false, error))
            run.Write(QStringLiteral("　☆%1月份的凭证号已经重排。").arg(m));
        else if (!error.isEmpty()) run.Fail(error);
    }
}

}  // namespace lg
