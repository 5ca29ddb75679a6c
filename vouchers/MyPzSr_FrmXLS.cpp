/*
 * Reads vouchers from the first sheet of an Excel file and writes those of one year and month
 * range into an account set. The dialog puts the range and the account set's months into shared
 * Xls variables, which the import then reads, so they must be set before it starts. Rows are
 * checked in passes over the sheet, each stopping at the first bad row with a message. Rows inside
 * the range are then copied, rounded, checked voucher by voucher and inserted together with new
 * auxiliary subjects in one transaction. A refusal before that transaction leaves the set
 * unchanged.
 */
#include "vouchers/MyPzSr_FrmXLS.h"

#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/MyBounds.h"
#include "core/MyCheckInput.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyRights.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Dialogs.h"
#include "platform/text/Gbk.h"
#include "vouchers/MyPzSrLines.h"

namespace lg {

// ---- The rules of voucher entry ---------------------------------------------------------------

namespace {

QString AtRow(int row) { return QStringLiteral("\r\r请检查：第 ") + QString::number(row) + QStringLiteral(" 行"); }

// Fifteen significant digits hide binary noise: 0.1 + 0.2 is shown as 0.3. Zero has its own
// branch, so a negative zero is shown as "0" too.
QString Num(double v) { return v == 0 ? QStringLiteral("0") : QString::number(v, 'g', 15); }

QString YM(int y, int m) { return QString::number(y) + "." + QString::number(m); }

}  // namespace

// Rounds the lines in place, so the caller has to write this same list for the stored figures to
// be the ones checked here. Each line is tested by itself first, then each voucher's balance, and
// last come the two questions about months. False means that a message was shown or a question
// declined.
bool CheckImportedVoucherLines(QList<XlsPzLine>& lines, int beginYear, int beginMonth, int jzYear, int jzMonth) {
    struct Totals {
        double jf = 0, df = 0;
        int firstRow = 0;
    };
    // The key is year, month and number, so lines of one voucher add up even when they are
    // scattered over the sheet. The map is sorted, so the first unbalanced voucher reported is the
    // earliest by month and number, not by row.
    QMap<std::tuple<int, int, int>, Totals> vouchers;
    QMap<std::pair<int, int>, bool> later, closed;
    for (XlsPzLine& l : lines) {
        // Rounding comes before every test below. With amounts taken to two decimals, 0.004
        // becomes 0 here and the line is then refused if its other side is 0 as well.
        l.jfje = RoundTo(l.jfje, kAmountPlaces);
        l.dfje = RoundTo(l.dfje, kAmountPlaces);
        for (double* q : {&l.jfsl, &l.jfdj, &l.dfsl, &l.dfdj}) *q = RoundTo(*q, kQuantityPlaces);
        // A side without an amount loses its quantity and price, so 5 × 0 with amount 0 is stored
        // as zeros and the product check sees only zeros for that side.
        if (l.jfje == 0) l.jfsl = l.jfdj = 0;
        if (l.dfje == 0) l.dfsl = l.dfdj = 0;
        // The limit counts GBK bytes, not characters: 30 Chinese characters fill it, as do 60
        // ASCII letters.
        if (plat::GbkLength(l.zy) > 60) {
            plat::ShowMessage(QStringLiteral("【摘要】列的内容太长，不能超过 60 个字节(一个汉字占 2 个字节)：") + l.zy +
                              AtRow(l.row));
            return false;
        }
        if (l.jfje == 0 && l.dfje == 0) {
            plat::ShowMessage(QStringLiteral("对[第 ") + QString::number(l.row) +
                              QStringLiteral(" 行]的提醒：\n\n不允许借贷方都为 0 ！\n\n(金额按两位小数计)"));
            return false;
        }
        // CompareYM gives a positive result when its first month is the earlier one; the tests
        // against the jz month below read the sign the same way.
        if (CompareYM(l.year, l.month, beginYear, beginMonth, false) > 0) {
            plat::ShowMessage(QStringLiteral("要导入的年月不能早于账套的启用年月！") + AtRow(l.row));
            return false;
        }
        // The import takes any day from 1 to 31 from the cell, so this is where day 30 of a
        // February is refused. An invalid month would have 0 days, and every day in it would fail.
        const int days = QDate(l.year, l.month, 1).daysInMonth();
        if (l.day < 1 || l.day > days) {
            plat::ShowMessage(QStringLiteral("日[") + QString::number(l.day) + QStringLiteral("] 不是 ") +
                              YM(l.year, l.month) + QStringLiteral(" 月份的日期(该月份的最大日期为 ") +
                              QString::number(days) + QStringLiteral(")，非法！") + AtRow(l.row));
            return false;
        }
        if (!QuantityFits(l.jfje, l.jfsl, l.jfdj)) {
            plat::ShowMessage(QStringLiteral("借方金额 ≠借方数量(或外币) ×借方单价(或汇率)\n") + Num(l.jfje) + "≠" +
                              Num(l.jfsl) + "×" + Num(l.jfdj) + AtRow(l.row));
            return false;
        }
        if (!QuantityFits(l.dfje, l.dfsl, l.dfdj)) {
            plat::ShowMessage(QStringLiteral("贷方金额 ≠贷方数量(或外币) ×贷方单价(或汇率)\n") + Num(l.dfje) + "≠" +
                              Num(l.dfsl) + "×" + Num(l.dfdj) + AtRow(l.row));
            return false;
        }
        // The lookup creates zero totals for a voucher seen for the first time. A firstRow of 0
        // can mean "not set yet" because sheet lines start at row 2.
        Totals& t = vouchers[{l.year, l.month, l.pzh}];
        if (t.firstRow == 0) t.firstRow = l.row;
        t.jf += l.jfje;
        t.df += l.dfje;
        // A negative result means the line lies after the jz month, a positive one that it lies
        // before; the jz month itself enters neither map. The maps serve as sorted sets, so a
        // month is named once in the question however many lines it has.
        const int toJz = CompareYM(l.year, l.month, jzYear, jzMonth, false);
        if (toJz < 0) later.insert({l.year, l.month}, true);
        if (toJz > 0) closed.insert({l.year, l.month}, true);
    }
    for (auto it = vouchers.constBegin(); it != vouchers.constEnd(); ++it) {
        // Sums of doubles drift, for example 0.1 + 0.2 against 0.3, so both totals are rounded
        // again before they are compared exactly. Without this, balanced vouchers could be
        // refused.
        const double jf = RoundTo(it->jf, kAmountPlaces), df = RoundTo(it->df, kAmountPlaces);
        if (jf != df) {
            const auto& [y, m, n] = it.key();
            plat::ShowMessage(QStringLiteral("借贷方不平衡 ！\r\r凭证：") + YM(y, m) + "#" + QString::number(n) +
                              QStringLiteral("\r借方合计＝") + Num(jf) + QStringLiteral("，贷方合计＝") + Num(df) +
                              AtRow(it->firstRow) + QStringLiteral(" 起的各行"));
            return false;
        }
    }
    auto months = [](const QMap<std::pair<int, int>, bool>& m) {
        QStringList l;
        for (auto it = m.constBegin(); it != m.constEnd(); ++it) l << YM(it.key().first, it.key().second);
        return QStringLiteral("要导入的凭证所在的月份：") + l.join(QStringLiteral("、")) + QStringLiteral("\n\n");
    };
    // The questions come after all refusals, so the user is not asked about lines that would be
    // turned down anyway. Declining either one ends the import without a further message.
    if (!later.isEmpty() && !plat::Ask(months(later) + kPzLaterMonthQuestion)) return false;
    if (!closed.isEmpty() && !plat::Ask(months(closed) + kPzClosedMonthQuestion)) return false;
    return true;
}

// ---- The import -------------------------------------------------------------------------------

namespace {

const QStringList kPzColumns = {"年",       "月",           "日",           "凭证号",   "附件数",
                                "摘要",     "会计科目代码", "辅助科目名称", "借方数量", "借方单价",
                                "借方金额", "贷方数量",     "贷方单价",     "贷方金额", "制单人"};

// Both end months belong to the range. Rows outside it still go through the cell, account and
// subject checks of the import, but are not inserted.
bool InRange(int year, int month) {
    return year == XlsImportYear && month >= XlsImportMonthFrom && month <= XlsImportMonthTo;
}

// The first line to be written whose voucher number the set holds already, as a refusal naming
// its row. Read on the caller's connection, inside its write transaction when it holds one, so
// nothing is shown here.
Check ImportNumbersFree(plat::Connection& c, const QList<XlsPzLine>& written) {
    plat::Dataset q;
    // The table holds one row per voucher line, so distinct brings each number once. The year is
    // fixed by the query, which is why the keys below need only month and number, such as "3#12".
    const plat::Result read = q.Open(
        c, QStringLiteral("select distinct year, month, pzh from pzGL where year = ? and month >= ? and month <= ?"),
        {XlsImportYear, XlsImportMonthFrom, XlsImportMonthTo});
    // A failed read is turned into a refusal, so the caller can't mistake it for a set without
    // clashing numbers.
    if (!read) return Check::Refuse(DbErrorText(read.error));
    QSet<QString> present;
    for (q.First(); !q.Eof(); q.Next())
        present.insert(QString::number(q.AsInteger("month")) + "#" + QString::number(q.AsInteger("pzh")));
    for (const XlsPzLine& l : written)
        if (present.contains(QString::number(l.month) + "#" + QString::number(l.pzh)))
            return Check::Refuse(QStringLiteral("要导入的凭证号已经存在：") + QString::number(l.year) + "." +
                                 QString::number(l.month) + "#" + QString::number(l.pzh) +
                                 QStringLiteral("\r\r请检查：第 ") + QString::number(l.row) +
                                 QStringLiteral(" 行\r\r请改号后再导入！"));
    return Check::Ok();
}

}  // namespace

// Returns true only after the transaction has succeeded; every earlier exit leaves XlsImportDone
// false. The order of the passes decides which message the user gets when a sheet has several
// errors.
bool ImportPzFromXls(const QString& path, const QString& db) {
    XlsImportDone = false;
    if (!HasRight(50, 52)) return false;
    XlsImportSheet x;
    // Three rows are the column titles and at least two lines below them.
    if (!x.Open(path, 3, QStringLiteral("要导入的 Excel 文件的第一张 sheet 的行数[少于3行]太少，不予导入！")))
        return false;
    if (!x.Require(kPzColumns,
                   QStringLiteral(
                       "要导入的 Excel "
                       "文件的第一行必须存在以下列名：\r\r年、月、日、凭证号、附件数、摘要、\r会计科目代码、辅助科目"
                       "名称、      \r借方数量、借方单价、借方金额、    \r贷方数量、贷方单价、贷方金额、    "
                       "\r制单人\r\r列名要完全"
                       "一致，如：【科目代码】与【会计科目代码】是不同的列名！\r\r此外，1)"
                       "即使每行都没有内容，这些列名也必须存在；\r"
                       "　　　2)允许有其他名称的多余的列名。")))
        return false;
    const int last = x.RowCount();
    const QString cY = "年", cM = "月", cD = "日", cN = "凭证号", cCode = "会计科目代码", cName = "辅助科目名称";

    // Empty cells: the four columns in their order in the sheet, each from row 2 down.
    QList<int> required = {x.Col(cY), x.Col(cM), x.Col(cN), x.Col(cCode)};
    // Sorting by position makes the leftmost column with a gap the one reported, whatever order
    // the titles have in the sheet.
    std::sort(required.begin(), required.end());
    XlsPass(2, last);
    for (int col : required)
        for (int r = 2; r <= last; ++r)
            if (x.Text(r, col).isEmpty()) {
                plat::ShowMessage(
                    QStringLiteral("以下几列的内容不能为空：年、月、凭证号、会计科目代码\r\r请检查：第 ") +
                    QString::number(r) + QStringLiteral(" 行") + XlsEmptyRowsNote(last));
                return false;
            }

    QHash<QString, XlsLeaf> leaves;
    XlsFzkmList fz;
    // Both lists are read once, before the rows, and the later passes look codes and names up in
    // them.
    if (!LoadXlsLeafAccounts(db, leaves) || !fz.Load(db)) return false;
    const QStringList numbers = {"借方数量", "借方单价", "借方金额", "贷方数量", "贷方单价", "贷方金额"};
    QList<XlsPzLine> lines;
    XlsPass(3, last);
    for (int r = 2; r <= last; ++r) {
        XlsPzLine l;
        l.row = r;
        // Every whole number is taken only when its field can hold it as written; a 0 has its own
        // message below, as has a whole month outside 1..12.
        qint64 y = 0, m = 0, n = 0, d = 1, fjs = 0;
        // A cell holding 0 skips WholeCell, whose lower bounds of 1 or kMinYear would refuse it
        // with another message than the one meant for zeros. Other values, text included, are left
        // to WholeCell.
        auto whole = [&](const QString& name, qint64 lo, qint64 hi, qint64 empty, qint64& v) {
            bool number = false;
            const double value = x.Number(r, x.Col(name), &number);
            if (number && value == 0) {
                v = 0;
                return Check::Ok();
            }
            return x.WholeCell(r, name, lo, hi, empty, v);
        };
        Check month = whole(cM, 1, 12, 0, m);
        bool monthNumber = false;
        const double monthValue = x.Number(r, x.Col(cM), &monthNumber);
        // A whole month outside the range, such as 14 or -2, is accepted for the moment and
        // replaced by 13, so the month message below reports it. A month like 3.5, or text, keeps
        // the refusal from WholeCell.
        if (!month.ok && monthNumber && monthValue == std::floor(monthValue)) {
            month = Check::Ok();
            m = 13;
        }
        // All three results are computed before the loop looks at the first, so y and n are filled
        // by then. Failures are reported in the order year, month, number.
        for (const Check& c : {whole(cY, kMinYear, kMaxYear, 0, y), month, whole(cN, 1, kMaxVoucherNumber, 0, n)})
            if (!c.ok) {
                plat::ShowMessage(c.message);
                return false;
            }
        l.year = int(y);
        l.month = int(m);
        l.pzh = int(n);
        // This has to stand before the month range test, since 0 is outside 1..12 as well and
        // would get that message instead.
        if (l.year == 0 || l.month == 0 || l.pzh == 0) {
            plat::ShowMessage(QStringLiteral("以下几列的内容不能为 0：年、月、凭证号！\r\r请检查：第 ") +
                              QString::number(r) + QStringLiteral(" 行"));
            return false;
        }
        if (l.month < 1 || l.month > 12) {
            plat::ShowMessage(QStringLiteral("月份非法[不在 1--12 之间]！\r\r请检查：第 ") + QString::number(r) +
                              QStringLiteral(" 行"));
            return false;
        }
        // CheckImportedVoucherLines makes the same test, but only on the lines to be written; here
        // rows outside the chosen range are covered too.
        if (CompareYM(l.year, l.month, XlsBeginYear, XlsBeginMonth, false) > 0) {
            plat::ShowMessage(QStringLiteral("要导入的年月不能早于账套的启用年月！\r\r请检查：第 ") +
                              QString::number(r) + QStringLiteral(" 行"));
            return false;
        }
        // The reads below don't ask whether a cell held a number, so the six cells are checked
        // first.
        const Check numeric = x.CheckNumbers(r, numbers);
        if (!numeric.ok) {
            plat::ShowMessage(numeric.message);
            return false;
        }
        l.jfsl = x.Number(r, x.Col("借方数量"));
        l.jfdj = x.Number(r, x.Col("借方单价"));
        l.jfje = x.Number(r, x.Col("借方金额"));
        l.dfsl = x.Number(r, x.Col("贷方数量"));
        l.dfdj = x.Number(r, x.Col("贷方单价"));
        l.dfje = x.Number(r, x.Col("贷方金额"));
        // Only the values under test are rounded here; the line keeps the figures as read until
        // CheckImportedVoucherLines rounds them.
        for (const Check& c : {x.QuantityCell(r, "借方数量", RoundTo(l.jfsl, kQuantityPlaces)),
                               x.AmountCell(r, "借方金额", RoundTo(l.jfje, kAmountPlaces)),
                               x.QuantityCell(r, "贷方数量", RoundTo(l.dfsl, kQuantityPlaces)),
                               x.AmountCell(r, "贷方金额", RoundTo(l.dfje, kAmountPlaces))})
            if (!c.ok) {
                plat::ShowMessage(c.message);
                return false;
            }
        // This sees unrounded amounts, so a lone 0.004 passes here and is caught after rounding if
        // its row is in the range.
        if (l.jfje == 0 && l.dfje == 0) {
            plat::ShowMessage(QStringLiteral("借贷方金额不能都是0或空！\r\r请检查：第 ") + QString::number(r) +
                              QStringLiteral(" 行"));
            return false;
        }
        // An empty day is the 1st; one that the month lacks is refused with the other line checks.
        for (const Check& c : {x.WholeCell(r, cD, 1, 31, 1, d), x.WholeCell(r, "附件数", 0, kMaxVoucherNumber, 0, fjs)})
            if (!c.ok) {
                plat::ShowMessage(c.message);
                return false;
            }
        l.day = int(d);
        l.fjs = int(fjs);
        l.zy = x.Text(r, "摘要");
        l.kjdm = x.Text(r, cCode);
        lines << l;
        XlsTick(r);
    }
    // Lengths are checked for all rows before any account is looked up, so a bad length in row 50
    // is reported ahead of an unknown account in row 3.
    XlsPass(4, last);
    for (const XlsPzLine& l : lines)
        if (!KjdmLengthValid(l.kjdm)) {
            plat::ShowMessage(XlsLengthText(l.row, l.kjdm));
            return false;
        }
    // Pass 6 depends on this one: it takes the attribute with value(), which would quietly give a
    // default for a code that is not in the list.
    XlsPass(5, last);
    for (const XlsPzLine& l : lines)
        if (!leaves.contains(l.kjdm)) {
            plat::ShowMessage(XlsLeafMissingText(l.row, l.kjdm));
            return false;
        }
    XlsPass(6, last);
    for (XlsPzLine& l : lines) {
        const QString name = x.Text(l.row, cName);
        l.kjsx = leaves.value(l.kjdm).sx;
        // The attribute check comes first, then the characters, then the width of the name; the
        // first failure is the one shown.
        for (const Check& c : {CheckXlsAttribute(l.row, l.kjdm, l.kjsx, name), CheckNameCharacters(l.row, cName, name),
                               CheckFieldWidth(l.row, cName, name, 50)})
            if (!c.ok) {
                plat::ShowMessage(c.message);
                return false;
            }
        // An account with attribute 0 has no auxiliary subject, so fzdm1 and fzsx keep their
        // initial values. For the others, Resolve must have run on every row before AddSteps
        // collects the new subjects.
        if (l.kjsx != 0) {
            const XlsFzkmList::Found f = fz.Resolve(FzKindOfKjsx(l.kjsx), name, l.row);
            l.fzdm1 = f.id;
            l.fzsx = f.sx;
        }
        XlsTick(l.row);
    }

    // Voucher numbers of the range that the set holds already: checked here, in the order of the
    // checks, and again inside the write transaction, where another running copy may have
    // written one of them meanwhile.
    XlsPass(7, last);
    // These are copies, so they may be taken only now that pass 6 has filled in the attribute and
    // the subject id. They keep the order of the sheet.
    QList<XlsPzLine> written;
    for (const XlsPzLine& l : lines)
        if (InRange(l.year, l.month)) written << l;
    {
        // The connection lives only in this block, so it is gone before the questions wait for the
        // user and before the write begins.
        Connection c;
        if (!OpenConnection(c, db)) return false;
        const Check free = ImportNumbersFree(*c, written);
        if (!free.ok) {
            plat::ShowMessage(free.message);
            return false;
        }
    }
    // Rounds the copies in written, not the entries of lines, which is why the inserts below take
    // their values from written.
    if (!CheckImportedVoucherLines(written, XlsBeginYear, XlsBeginMonth, XlsJzYear, XlsJzMonth)) return false;

    // Writing: the new subjects, then the lines, in one transaction.
    SqlSteps steps;
    // Runs parallel to steps: one sheet row for each write, so that a failed step can be traced to
    // its row. Whoever adds a step must add its row as well.
    QList<int> stepRows;
    fz.AddSteps(steps, stepRows);
    int count = 0;
    // No accepted line has a zero in its key, so the first one always counts as a new voucher.
    std::tuple<int, int, int> previous{0, 0, 0};
    int at = 0;
    for (const XlsPzLine& l : lines) {
        if (InRange(l.year, l.month)) {
            // The index moves through written in step with lines, because the same InRange test
            // built it in the same order. The range variables must not change between the two
            // loops.
            const XlsPzLine& w = written[at++];
            // Counts changes of voucher between neighbouring rows, so numbers 1, 1, 2, 1 in one
            // month give 3. Rows outside the range also update previous, so one lying between two
            // lines of a voucher makes it count twice.
            if (std::tuple{w.year, w.month, w.pzh} != previous) ++count;
            // XhInPzh receives the sheet row, so a voucher's lines keep the sheet's order with
            // gaps allowed, as in 5, 6, 9. The preparer stored is OperatorName; the sheet's 制单人
            // column must exist but is not read.
            steps << SqlStep{
                "INSERT INTO pzGL (year, month, day, pzh, XhInPzh, fjs, zy, kjdm, kjsx, fzdm1, fzsx, jfsl, jfdj, jfje, "
                "dfsl, dfdj, dfje, zdRen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {w.year, w.month, w.day, w.pzh, w.row, w.fjs, w.zy, w.kjdm, w.kjsx, w.fzdm1, w.fzsx, w.jfsl, w.jfdj,
                 w.jfje, w.dfsl, w.dfdj, w.dfje, OperatorName}};
            stepRows << w.row;
        }
        previous = {l.year, l.month, l.pzh};
    }
    // The number check uses the connection it is given, so it reads within the transaction that
    // does the writing. What it refuses comes back in r.refusal.
    const CheckedTxResult r = RunCheckedSteps(db, [&](plat::Connection& c, SqlSteps& run) {
        run = steps;
        return ImportNumbersFree(c, written);
    });
    // A refusal has its own text and a busy set a fixed one; anything else is a failed write, for
    // which stepRows supplies the sheet row.
    if (!r.ok) {
        if (!r.refusal.isEmpty()) plat::ShowMessage(r.refusal);
        else if (r.busy) plat::ShowMessage(kSetBusyText);
        else ShowImportWriteFailure(r, stepRows);
        return false;
    }
    if (XlsProgressTarget) XlsProgressTarget->Done();
    XlsImportDone = true;
    plat::ShowMessage(
        QStringLiteral("导入完毕！共导入【") + QString::number(count) +
        QStringLiteral("】份凭证\r　　注：如果一张凭证分散在多个地方，则该统计数不准确。\r\r请马上去运行【日常业务－－"
                       "凭证检查】，以保证数据的正确性。"));
    return true;
}

// ---- The dialog -------------------------------------------------------------------------------

namespace {

// The three points about accounts, subjects and numbers describe how ImportPzFromXls behaves, so a
// change there has to be carried over to this text.
QStringList PzMemo() {
    return XlsFormatMemo() + QStringList{"　在【数据输出－－凭证一览表】中导出凭证，",
                                         "　其导出后的 Excel文件符合这里导入的格式。",
                                         "",
                                         "●要导入的【会计科目代码】在接收方不存在时",
                                         "　将进行提示，而不会自动增加。",
                                         "",
                                         "●要导入的【辅助科目名称】在接收方不存在时",
                                         "　将自动增加。",
                                         "",
                                         "●要导入的【凭证号】在接收方已经存在时",
                                         "　将进行提示，而不会导入。",
                                         "",
                                         "　这样做的好处是：",
                                         "　允许多次、重复进行导入的操作，",
                                         "　而不会导入同号的凭证，避免误操作。"};
}

QLineEdit* Edit(QWidget* parent, const char* name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setFixedWidth(width);
    return e;
}

}  // namespace

TfrmPzSr_FrmXLS::TfrmPzSr_FrmXLS(QWidget* parent) : TXlsImportForm("从 Excel 文件导入凭证", PzMemo(), parent) {
    setObjectName("frmPzSr_FrmXLS");
    KeyPreview = true;
    edtY = Edit(this, "edtY", 60);
    edtM1 = Edit(this, "edtM1", 40);
    edtM2 = Edit(this, "edtM2", 40);
    Extra()->addWidget(new QLabel("●从 Excel 表中导入以下时间范围的凭证：", this));
    auto* range = new QHBoxLayout;
    range->addWidget(edtY);
    range->addWidget(new QLabel("年", this));
    range->addWidget(edtM1);
    range->addWidget(new QLabel("月 至", this));
    range->addWidget(edtM2);
    range->addWidget(new QLabel("月", this));
    range->addStretch(1);
    Extra()->addLayout(range);
    // Without the filter on these three fields, eventFilter would not see them lose the focus and
    // their values would be checked only by the button.
    for (QLineEdit* e : {edtY, edtM1, edtM2}) e->installEventFilter(this);
    connect(btnYES, &QPushButton::clicked, this, &TfrmPzSr_FrmXLS::btnYESClick);
    connect(btnFrmGS, &QPushButton::clicked, this, &TfrmPzSr_FrmXLS::btnFrmGSClick);
}

TfrmPzSr_FrmXLS::~TfrmPzSr_FrmXLS() {
    // The shared pointer is cleared only if it points to this window, so destroying another
    // instance leaves it intact.
    if (frmPzSr_FrmXLS == this) frmPzSr_FrmXLS = nullptr;
}

// Hands the values set for this window over to the variables the import reads. It happens on every
// show, so a window used again takes the current ones.
void TfrmPzSr_FrmXLS::FormShow() {
    PrepareImport(PzXlsKjgs, PzXlsBeginYear, PzXlsBeginMonth);
    XlsJzYear = PzXlsJzYear;
    XlsJzMonth = PzXlsJzMonth;
}

// Returning true swallows the key. Keys without text, such as the arrows, and keys pressed outside
// the three fields go on untouched.
bool TfrmPzSr_FrmXLS::PreviewKey(QKeyEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(focusWidget());
    if (event->type() != QEvent::KeyPress || !(edit == edtY || edit == edtM1 || edit == edtM2) ||
        event->text().isEmpty())
        return false;
    QChar key = event->text().at(0);
    // Control characters such as Tab (9) and Enter (13) pass by the filters; Backspace (8) and
    // Escape (27) are left for them to decide.
    if (key.unicode() < 32 && key.unicode() != 8 && key.unicode() != 27) return false;
    // Only digits can be typed into the year and the months.
    return (edit == edtY ? FilterCharKey(edit, key, kCharDigit) : FilterNumberKey(edit, key, kNumPositiveInt, 0))
        .isNull();
}

// An empty field passes here and in the two month checks, so the user can leave it and fill it
// later; btnYESClick is where empty fields are refused.
bool TfrmPzSr_FrmXLS::edtYExit() {
    return edtY->text().isEmpty() || CheckTextRange("[ 年 ]", edtY->text(), 4, 4, "-1", "-1");
}

bool TfrmPzSr_FrmXLS::edtM1Exit() {
    return edtM1->text().isEmpty() || CheckFloatRange("[ 起始月 ]", edtM1->text(), 1, 12);
}

bool TfrmPzSr_FrmXLS::edtM2Exit() {
    return edtM2->text().isEmpty() || CheckFloatRange("[ 终止月 ]", edtM2->text(), 1, 12);
}

bool TfrmPzSr_FrmXLS::eventFilter(QObject* watched, QEvent* event) {
    // The check is left out while an import runs, so a change of focus then raises no field
    // message.
    if (event->type() == QEvent::FocusOut && !Importing()) {
        const bool ok = watched == edtY    ? edtYExit()
                        : watched == edtM1 ? edtM1Exit()
                        : watched == edtM2 ? edtM2Exit()
                                           : true;
        // Reached only for the three edit fields, since ok is true for every other object; that is
        // what makes the cast valid. The event still goes on to the base class.
        if (!ok) static_cast<QWidget*>(watched)->setFocus();
    }
    return TXlsImportForm::eventFilter(watched, event);
}

void TfrmPzSr_FrmXLS::btnYESClick() {
    if (Importing() || !FileChosen()) return;
    if (edtY->text().trimmed().isEmpty() || edtM1->text().trimmed().isEmpty() || edtM2->text().trimmed().isEmpty()) {
        plat::ShowMessage("请输入合适的年、起止月份。");
        return;
    }
    // The fields are checked again because the focus check only moves the focus back and does not
    // stop this click from running.
    if (!edtYExit() || !edtM1Exit() || !edtM2Exit()) return;
    // InRange reads these three variables, so they have to be set before RunImport starts.
    XlsImportYear = edtY->text().trimmed().toInt();
    XlsImportMonthFrom = edtM1->text().trimmed().toInt();
    XlsImportMonthTo = edtM2->text().trimmed().toInt();
    const QString file = lblXlsFile->text();
    // The lambda refers to the local file name, and the result is taken on the next line, so
    // RunImport must not return before the import has ended. The early exits above leave PzXlsDone
    // as it was.
    RunImport([&] { return ImportPzFromXls(file, PzXlsDbName); });
    PzXlsDone = XlsImportDone;
}

void TfrmPzSr_FrmXLS::btnFrmGSClick() { ShowImportTemplate(31); }

}  // namespace lg
