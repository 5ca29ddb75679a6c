/*
 * Checks, completes and stores the lines of an accounting voucher, each line being a row of text
 * cells that are turned into numbers on demand. While a line is edited, the helpers fill it from
 * an account, balance it and tell which cells still lack data. Before a save, ValidateVoucherLines
 * tidies the cells in place and CheckVoucherHeader looks at date and number; both may put
 * questions to the user. SaveVoucher then turns the lines into SQL steps, looks at the number
 * before they run and at the stored balance after them. The star in kPzMark links the two halves,
 * since a stored line without it is not written again.
 */
#include "vouchers/MyPzSrLines.h"

#include <QDate>
#include <QLabel>
#include <QSet>
#include <cmath>

#include "core/MyBounds.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/MyStrings.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Dialogs.h"

namespace lg {

namespace {

// Cells where a blank is replaced by "0". Codes are among them as well as amounts, because later
// tests compare their text with "0".
const int kNumberCells[] = {kPzJfje, kPzDfje, kPzKjsx, kPzFzdm1, kPzFzsx, kPzFzdm2, kPzJfsl, kPzJfdj, kPzDfsl, kPzDfdj};

// Compares text, not value: "0.00" and an empty cell both give false, so blanks have to be filled
// before this is asked.
bool IsZeroText(const QString& s) { return s.trimmed() == QStringLiteral("0"); }
// Text that is not a number becomes 0, and a fraction is rounded to the nearest whole number.
qint64 CellInt(const QString& s) { return static_cast<qint64>(std::llround(CellNumber(s))); }
void Mark(PzLine& line) { line[kPzMark] = QStringLiteral("*"); }

QString RowWord(int r) { return QStringLiteral("第") + QString::number(r) + QStringLiteral("行非法！") + "\n" + "\n"; }
QString RemindWord(int r) {
    return QStringLiteral("对[第 ") + QString::number(r) + QStringLiteral(" 行]的提醒：") + "\n" + "\n";
}

// How often the account changes along the lines of one side (the first counts once).
int SideChanges(const PzLines& lines, int col) {
    int n = 0;
    QString prev;
    bool first = true;
    for (const PzLine& l : lines) {
        // A line with nothing on this side is passed over without touching prev, so A on this
        // side, B on the other, then A again still counts 1.
        if (CellNumber(l[col]) == 0) continue;
        const QString code = l[kPzKjdm].trimmed();
        // Just neighbouring codes are compared: A, A, B, A gives 3, not 2.
        if (first || code != prev) ++n;
        first = false;
        prev = code;
    }
    return n;
}

}  // namespace

// Divides the amount by the quantity and compares the result with the price, allowing 0.01 either
// way. 100 over 4 gives 25, so a price of 25.01 passes and 26 is refused. A quantity of 0 has no
// price to compare and passes before the division.
bool QuantityFits(double a, double q, double p) {
    if (q == 0) return true;
    const double r = RoundTo(a / q, kQuantityPlaces);
    // The tiny extra keeps binary rounding noise from refusing a difference of exactly 0.01.
    return std::fabs(RoundTo(r - p, kQuantityPlaces)) <= 0.01 + 1e-9;
}

// Unreadable text counts as 0. A caller that must tell a typing error from a real zero has to use
// TryStrToFloat itself, as ValidateVoucherLines does.
double CellNumber(const QString& text) {
    double v = 0;
    return TryStrToFloat(text, v) ? v : 0;
}

// Changes the line without setting its mark, so filling blanks alone does not cause a stored row
// to be rewritten.
void FillEmptyNumberCells(PzLine& line) {
    for (int c : kNumberCells)
        if (line[c].trimmed().isEmpty()) line[c] = QStringLiteral("0");
}

// Takes the line by non-const reference because blanks are filled first; asking the question can
// therefore change cells.
bool LineNeedsAuxData(PzLine& line) {
    FillEmptyNumberCells(line);
    const QString sx = line[kPzKjsx].trimmed();
    return sx == QStringLiteral("14") || sx == QStringLiteral("4") || sx == QStringLiteral("2") ||
           line[kPzFzsx].trimmed() == QStringLiteral("1");
}

// The caller chooses which two columns the attributes are read from; the other values come from
// fixed columns.
PzLineFacts LineFacts(const PzLine& line, int kjsxCol, int fzsxCol) {
    PzLineFacts f;
    const QString sx = line[kjsxCol].trimmed();
    f.kjdm = QStringLiteral("会计代码：") + line[kPzKjdm];
    f.kjsx = QStringLiteral("科目属性：") + GetKjsxName(sx.toInt(), false);
    const bool foreign = line[fzsxCol].trimmed() == QStringLiteral("1");
    if (foreign || sx == QStringLiteral("4") || sx == QStringLiteral("14")) {
        // The foreign currency wording wins: with "1" in the fzsxCol cell and an attribute of "4",
        // the labels speak of currency and rate, not of quantity and price.
        const QStringList words = foreign ? QStringList{"借方外币：", "借方汇率：", "贷方外币：", "贷方汇率："}
                                          : QStringList{"借方数量：", "借方单价：", "贷方数量：", "贷方单价："};
        // Relies on four adjacent columns starting at kPzJfsl, in the order of the words above:
        // debit quantity, debit price, credit quantity, credit price. Renumbering those columns
        // would put values under the wrong label.
        for (int i = 0; i < 4; ++i) f.quantities << words[i] + line[kPzJfsl + i];
    }
    // For other attributes the list stays empty, which ShowPzLineFacts takes as having no journal
    // part.
    if (sx == QStringLiteral("2"))
        f.journal = {QStringLiteral("对方单位：") + line[kPzFzmc2], QStringLiteral("票据类型：") + line[kPzQtxx1],
                     QStringLiteral("票据号码：") + line[kPzQtxx2]};
    return f;
}

// ShowPzLineFacts shows labels but hides none, so this has to run first when the next line has
// fewer facts, or the old ones stay visible.
void HidePzLineFacts(const PzFactLabels& labels) {
    for (QLabel* l : {labels.title, labels.kjdm, labels.kjsx, labels.journalTitle}) l->hide();
    for (QLabel* l : labels.quantities) l->hide();
    for (QLabel* l : labels.journal) l->hide();
}

void ShowPzLineFacts(const PzLineFacts& facts, const PzFactLabels& labels) {
    labels.kjdm->setText(facts.kjdm);
    labels.kjsx->setText(facts.kjsx);
    for (QLabel* l : {labels.title, labels.kjdm, labels.kjsx}) l->show();
    for (int i = 0; i < int(facts.quantities.size()) && i < 4; ++i) {
        labels.quantities[size_t(i)]->setText(facts.quantities[i]);
        labels.quantities[size_t(i)]->show();
    }
    if (facts.journal.isEmpty()) return;
    labels.journalTitle->show();
    for (int i = 0; i < int(facts.journal.size()) && i < 3; ++i) {
        labels.journal[size_t(i)]->setText(facts.journal[i]);
        labels.journal[size_t(i)]->show();
    }
}

bool IsLineCellComplete(PzLine& line, int col) {
    FillEmptyNumberCells(line);
    const double d = CellNumber(line[kPzJfje]), c = CellNumber(line[kPzDfje]);
    // A journal line without currency whose second auxiliary code is set counts as complete in
    // both amount cells, with no quantity asked for.
    const bool journalWithCounterparty =
        line[kPzKjsx] == QStringLiteral("2") && IsZeroText(line[kPzFzsx]) && !IsZeroText(line[kPzFzdm2]);
    switch (col) {
    case kPzZy: return true;
    case kPzKjmc: return !line[kPzKjmc].trimmed().isEmpty() && !line[kPzKjdm].trimmed().isEmpty();
    // Attribute "0" needs no auxiliary account. A higher one needs both a code other than "0" and
    // a name; the comparison is by text.
    case kPzFzmc:
        return line[kPzKjsx] == QStringLiteral("0") ||
               (line[kPzKjsx] > QStringLiteral("0") && !IsZeroText(line[kPzFzdm1]) &&
                !line[kPzFzmc].trimmed().isEmpty());
    // When auxiliary data is needed, amount and quantity must be both zero or both filled, unless
    // kPzBz is "1". A debit of 500 with quantity "0" is thus incomplete without that flag.
    case kPzJfje:
        return !LineNeedsAuxData(line) || journalWithCounterparty || (d == 0 && IsZeroText(line[kPzJfsl])) ||
               (d != 0 && !IsZeroText(line[kPzJfsl])) || (d != 0 && line[kPzBz] == QStringLiteral("1"));
    // A non-zero debit settles the credit cell at once. Otherwise a credit amount is required,
    // together with its quantity or the kPzBz flag.
    case kPzDfje:
        return !LineNeedsAuxData(line) || journalWithCounterparty || d != 0 || (c != 0 && !IsZeroText(line[kPzDfsl])) ||
               (c != 0 && line[kPzBz] == QStringLiteral("1"));
    default: return false;
    }
}

PzTotals VoucherTotals(const PzLines& lines) {
    PzTotals t;
    for (const PzLine& l : lines) {
        // Rounding after each addition stops binary errors from piling up over many lines; 0.1 +
        // 0.2 alone is already slightly more than 0.3.
        t.debit = RoundTo(t.debit + CellNumber(l[kPzJfje]), kAmountPlaces);
        t.credit = RoundTo(t.credit + CellNumber(l[kPzDfje]), kAmountPlaces);
    }
    return t;
}

// Returns the column that now holds the amount, or -1 when the line was left alone, as when both
// sides are filled or the amount is not in the given column.
int AutoBalance(PzLine& line, int col, const PzTotals& totals) {
    const double d = CellNumber(line[kPzJfje]), c = CellNumber(line[kPzDfje]);
    // Amount, quantity and price travel together, since QuantityFits later checks them as a set.
    // The emptied side gets "0", the text that IsZeroText recognises.
    auto move = [&line](int fromJe, int fromSl, int fromDj, int toJe, int toSl, int toDj) {
        line[toJe] = line[fromJe];
        line[fromJe] = QStringLiteral("0");
        line[toSl] = line[fromSl];
        line[fromSl] = QStringLiteral("0");
        line[toDj] = line[fromDj];
        line[fromDj] = QStringLiteral("0");
        Mark(line);
    };
    if (col == kPzJfje && d != 0 && c == 0) {
        move(kPzJfje, kPzJfsl, kPzJfdj, kPzDfje, kPzDfsl, kPzDfdj);
        return kPzDfje;
    }
    if (col == kPzDfje && d == 0 && c != 0) {
        move(kPzDfje, kPzDfsl, kPzDfdj, kPzJfje, kPzJfsl, kPzJfdj);
        return kPzJfje;
    }
    if ((col == kPzJfje || col == kPzDfje) && d == 0 && c == 0) {
        // The line itself adds nothing to the totals here, both its sides being zero. With debits
        // of 100 and credits of 70, the credit cell gets 30, while the debit cell would get -30.
        const double diff = col == kPzJfje ? totals.credit - totals.debit : totals.debit - totals.credit;
        line[col] = FloatToStr(RoundTo(diff, kAmountPlaces));
        Mark(line);
        return col;
    }
    return -1;
}

// Reads the record the list stands on; after a successful FindLeafAccount that is the match.
KmEntry KmEntryOf(const plat::Dataset& list) {
    return {list.AsString("dm"), list.AsString("mc"), list.AsString("sx"), list.AsString("lb"), list.AsString("fx")};
}

// Clearing has to come before the assignments, because the name and kPzFx lie inside the cleared
// ranges. Both attribute columns get the same value, which is how choosing the account again
// satisfies the changed-attribute check in ValidateVoucherLines.
void FillLineFromAccount(PzLine& line, const KmEntry& km) {
    for (int c = kPzKjmc; c <= kPzBz; ++c) line[c].clear();
    for (int c = kPzFzmc2; c <= kPzFx; ++c) line[c].clear();
    line[kPzKjdm] = km.dm;
    line[kPzKjsx] = km.sx;
    line[kPzKjsxOld] = km.sx;
    line[kPzLb] = km.lb;
    line[kPzFx] = km.fx;
    line[kPzKjmc] = km.mc;
    Mark(line);
}

// Gives a lower-case search key, or an empty string when the cell is blank or starts with a
// non-ASCII character. " 1001 " becomes "1001", while a cell starting with a Chinese character
// gives no key. Just the first character is tested.
QString QuickAccountKey(const QString& cell) {
    const QString key = LeftText(cell, 20).trimmed().toLower();
    if (key.isEmpty() || key.at(0).unicode() > 0x7f) return {};
    return key;
}

// Expects a key already trimmed and in lower case. The first record whose code, py or wb equals it
// wins, and the list stays there for the caller to read; on failure it has run to its end.
bool FindLeafAccount(plat::Dataset& list, const QString& key) {
    // Without this test an empty key would match the first record that has a blank py or wb.
    if (key.isEmpty()) return false;
    for (list.First(); !list.Eof(); list.Next()) {
        if (list.AsString("dm").trimmed().toLower() == key || list.AsString("py").trimmed().toLower() == key ||
            list.AsString("wb").trimmed().toLower() == key)
            return true;
    }
    return false;
}

namespace {

// The line's amounts and quantities as they are stored, each within its bound. Quantities are
// reached through the amount cell (F5), so a refusal points there.
LineCheck LineBounds(const PzLine& l, int r) {
    struct Field {
        int col, at;
        bool quantity;
        const char16_t* name;
    };
    static const Field fields[] = {{kPzJfje, kPzJfje, false, u"借方金额"},
                                   {kPzDfje, kPzDfje, false, u"贷方金额"},
                                   {kPzJfsl, kPzJfje, true, u"借方数量(或外币)"},
                                   {kPzDfsl, kPzDfje, true, u"贷方数量(或外币)"}};
    for (const Field& f : fields) {
        const QString name = QString::fromUtf16(f.name);
        // Rounded to the same places as in WriteVoucherRow, so the value tested is the value that
        // gets stored.
        const Check c = f.quantity ? CheckQuantityBound(name, RoundTo(CellNumber(l[f.col]), kQuantityPlaces))
                                   : CheckAmountBound(name, RoundTo(CellNumber(l[f.col]), kAmountPlaces));
        if (!c.ok) return LineCheck::Refuse(RowWord(r) + c.message, r, f.at);
    }
    LineCheck ok;
    ok.ok = true;
    return ok;
}

}  // namespace

// Reports the first line that breaks a bound, with rows counted from 1; an empty list passes.
// SaveVoucher runs this again, so the bounds hold even for a caller that skipped the full
// validation.
LineCheck CheckLineBounds(const PzLines& lines) {
    for (int i = 0; i < lines.size(); ++i)
        if (LineCheck c = LineBounds(lines[i], i + 1); !c.ok) return c;
    LineCheck ok;
    ok.ok = true;
    return ok;
}

// Works in passes: tidy and check each line, compare the totals, look for missing cells, then
// compare amounts with quantities. The first refusal ends it, but cells already tidied stay
// changed. A refusal with an empty message has no text to show, as after the user answered no.
LineCheck ValidateVoucherLines(PzLines& lines, bool modifying, bool showMultiJD) {
    double debit = 0, credit = 0;
    for (int i = 0; i < lines.size(); ++i) {
        PzLine& l = lines[i];
        const int r = i + 1;
        FillEmptyNumberCells(l);
        double d = 0, c = 0;
        // Parsed directly, because CellNumber would turn a mistyped amount into 0 and hide the
        // mistake.
        if (!TryStrToFloat(l[kPzJfje], d))
            return LineCheck::Refuse(RowWord(r) + QStringLiteral("借方金额「") + l[kPzJfje].trimmed() +
                                         QStringLiteral("」不是一个数字，请修改！"),
                                     r, kPzJfje);
        if (!TryStrToFloat(l[kPzDfje], c))
            return LineCheck::Refuse(RowWord(r) + QStringLiteral("贷方金额「") + l[kPzDfje].trimmed() +
                                         QStringLiteral("」不是一个数字，请修改！"),
                                     r, kPzDfje);
        d = RoundTo(d, kAmountPlaces);
        c = RoundTo(c, kAmountPlaces);
        l[kPzJfje] = FloatToStr(d);
        l[kPzDfje] = FloatToStr(c);
        // Tested after rounding, so an amount that rounds to zero also loses its quantity and
        // price, and no quantity is left without an amount.
        if (d == 0 && (!IsZeroText(l[kPzJfsl]) || !IsZeroText(l[kPzJfdj])))
            l[kPzJfsl] = l[kPzJfdj] = QStringLiteral("0");
        if (c == 0 && (!IsZeroText(l[kPzDfsl]) || !IsZeroText(l[kPzDfdj])))
            l[kPzDfsl] = l[kPzDfdj] = QStringLiteral("0");
        if (LineCheck bound = LineBounds(l, r); !bound.ok) return bound;
        debit += d;
        credit += c;
        if (d == 0 && c == 0)
            return LineCheck::Refuse(RemindWord(r) + QStringLiteral("不允许借贷方都为 0 ！"), r, kPzJfje);
        const QString head = LeftText(l[kPzKjmc], 8);
        // From class "3" upwards, compared as text, kPzFx "1" with a debit or "0" with a credit
        // leads to a question. With kPzFx "1", a debit of 50 asks and a credit of 50 does not. The
        // two production cost names are exempt.
        if (head != QStringLiteral("生产成本") && head != QStringLiteral("制造费用") &&
            l[kPzLb] >= QStringLiteral("3") &&
            ((l[kPzFx] == QStringLiteral("1") && d != 0) || (l[kPzFx] == QStringLiteral("0") && c != 0))) {
            if (!plat::Ask(RemindWord(r) + QStringLiteral("对于收支类科目，要求： ") + "\n" + "\n" +
                           QStringLiteral("除了期末结转凭证外，   ") + "\n" +
                           QStringLiteral("其他的凭证所记入的方向必须与正常余额方向一致，") + "\n" +
                           QStringLiteral("方能保证损益表/利润表的正确性！") + "\n" +
                           QStringLiteral("(不一致时可以以负数记入另一方向以使一致)") + "\n" + "\n" +
                           QStringLiteral("仍然要保存吗？")))
                return LineCheck::Refuse({}, r, d != 0 ? kPzJfje : kPzDfje);
        }
        // Applies when changing a stored voucher: the attribute the line was stored with must
        // still be the current one.
        if (modifying && l[kPzKjsx] != l[kPzKjsxOld])
            return LineCheck::Refuse(
                QStringLiteral("[第 ") + QString::number(r) + QStringLiteral(" 行]") + "\n" + "\n" +
                    QStringLiteral("原来对该会计科目设置了某种属性，并且已经使用，后来又改成另一种属性，") + "\n" +
                    QStringLiteral("导致非法！") + "\n" + "\n" +
                    QStringLiteral("请在会计科目栏按 F5 重新选择，系统将自动纠正该错误！"),
                r, kPzKjmc);
        // Catches a currency setting that has gone. The opposite change, from "0" to "1", is left
        // to the later pass, where the line then needs auxiliary data.
        if (modifying && IsZeroText(l[kPzFzsx]) && !l[kPzFzsxOld].trimmed().isEmpty() && !IsZeroText(l[kPzFzsxOld]))
            return LineCheck::Refuse(
                QStringLiteral("[第 ") + QString::number(r) + QStringLiteral(" 行]") + "\n" + "\n" +
                    QStringLiteral("原来对该辅助科目设置了币种属性，并且已经使用，后来又改变了设置，") + "\n" +
                    QStringLiteral("导致非法！") + "\n" + "\n" +
                    QStringLiteral("请在辅助科目栏按 F5 重新选择，系统将自动纠正该错误！"),
                r, kPzFzmc);
    }
    // The sums are rounded once more, since adding rounded doubles can still leave a tiny
    // remainder that would make equal sides differ. No row is given because the fault belongs to
    // the whole voucher.
    if (RoundTo(debit, kAmountPlaces) != RoundTo(credit, kAmountPlaces))
        return LineCheck::Refuse(QStringLiteral("借贷方不平衡 ！"));
    // A notice that does not stop the save. Both sides need more than one account: debits A, B
    // against credits C, D bring it up; debits A, A against C, D do not.
    if (showMultiJD && SideChanges(lines, kPzJfje) > 1 && SideChanges(lines, kPzDfje) > 1)
        plat::ShowMessage(
            QStringLiteral("提示：该凭证为多借多贷！\n\n为了计算现金流量表的需要，应尽量少用多借多贷。\n没有多借多贷的"
                           "凭证，会使得计算结果更加准确。\n\n注："
                           "同一明细会计科目在同一方向的只算一个，\n    "
                           "同一会计科目下有多个辅助科目的也只算一个。\n\n★★★ "
                           "若不需要该提示的，可在[其他功能]-[运行参数设置]中去掉 ★★★"));
    const QString auxData = QStringLiteral("该行的会计科目需要额外的辅助账数据，") + "\n" +
                            QStringLiteral("所以，请在该行的借方或贷方金额栏处按 F5 回车，") + "\n" +
                            QStringLiteral("以便输入相应的辅助账数据！");
    for (int i = 0; i < lines.size(); ++i) {
        PzLine& l = lines[i];
        const int r = i + 1;
        // The order decides which gap is reported first: account, auxiliary account, then the
        // amounts.
        for (int col : {kPzKjmc, kPzFzmc, kPzJfje, kPzDfje}) {
            if (IsLineCellComplete(l, col)) continue;
            QString text;
            if (col == kPzKjmc) {
                const bool noCode = l[kPzKjdm].trimmed().isEmpty(), noName = l[kPzKjmc].trimmed().isEmpty();
                if (noCode && !noName)
                    text = QStringLiteral("输入会计科目代码(或拼音码/五笔码)后请回车，") + "\n" +
                           QStringLiteral("这样会计科目名称才能出现！");
                else if (noCode && noName)
                    text = QStringLiteral("[会计科目]栏不能为空，") + "\n" +
                           QStringLiteral("请在该行的[会计科目]栏处按 F5 或回车，") + "\n" +
                           QStringLiteral("以便选择一个会计科目！");
                // A cell with a code but no name gets no text; the refusal just points to it.
                if (text.isEmpty()) return LineCheck::Refuse({}, r, col);
            } else if (col == kPzFzmc) {
                text = QStringLiteral("该行的会计科目已设置了辅助核算，") + "\n" +
                       QStringLiteral("所以，请在该行的[辅助科目]栏处按 F5 或回车，") + "\n" +
                       QStringLiteral("以便选择一个具体的辅助科目！");
            } else {
                text = auxData;
            }
            return LineCheck::Refuse(RowWord(r) + text, r, col);
        }
    }
    for (int i = 0; i < lines.size(); ++i) {
        const PzLine& l = lines[i];
        const int r = i + 1;
        struct Side {
            int je, sl, dj;
            const char16_t* text;
        };
        const Side sides[] = {{kPzJfje, kPzJfsl, kPzJfdj, u"借方金额 ≠借方数量(或外币) ×借方单价(或汇率)\n"},
                              {kPzDfje, kPzDfsl, kPzDfdj, u"贷方金额 ≠贷方数量(或外币) ×贷方单价(或汇率)\n"}};
        for (const Side& s : sides) {
            const double a = RoundTo(CellNumber(l[s.je]), kAmountPlaces);
            const double q = RoundTo(CellNumber(l[s.sl]), kQuantityPlaces);
            const double p = RoundTo(CellNumber(l[s.dj]), kQuantityPlaces);
            // Lines allowed to have no quantity, through kPzBz or a journal counterparty, pass
            // here because a quantity of 0 fits any amount.
            if (!QuantityFits(a, q, p))
                return LineCheck::Refuse(QString::fromUtf16(s.text) + FloatToStr(a) + QStringLiteral("≠") +
                                             FloatToStr(q) + QStringLiteral("×") + FloatToStr(p) + "\n" +
                                             QStringLiteral("请按 F5 重新输入辅助账数据！"),
                                         r, s.je);
        }
    }
    LineCheck ok;
    ok.ok = true;
    return ok;
}

// Asked when the voucher lies after the booking month; a yes lets the save go on.
const QString kPzLaterMonthQuestion = QStringLiteral(
    "你所输入的日期不是记账年月[即：默认输入凭证的年月]"
    "，保存吗？\n\n注：软件允许增、删、改任何月份的凭证，这里仅作为提醒。  "
    "\n\n\n　　记账年月的变化规律是：\n\n　　在【期末处理】处处理了 4月份后，这里就会默认处在 "
    "5月份，\n\n　　　　　　　　　　处理了 5月份后，这里就会默认处在 6月份，\n\n　　　　　　　　　　...... "
    "以此类推。\n\n　　　　　　　　　　再去处理了 4月份后，这里又会处在 5月份。");
// Asked when the voucher lies before the booking month, again as a reminder that a yes overrides.
const QString kPzClosedMonthQuestion = QStringLiteral(
    "该凭证是已经结账(即【期末处理】)过的月份，保存吗？\n\n注：软件允许增、删、改任何月份的凭证，这里仅作为提醒。"
    "\n\n    但是，对已结账(即[期末处理])过的月份的凭证再变动，\n    在全部完成后，还应再去运行[期末处理]，以确保正确。"
    "\n   (从变动的月份开始，一直运行到最近的月份)。");

// A no to either month question gives a refusal with an empty message, so the caller has nothing
// more to show.
Check CheckVoucherHeader(const PzHeader& h, const PzSetPeriods& p) {
    // An impossible month such as 13 makes an invalid QDate with 0 days, which the next line
    // refuses. February 2023 has 28 days, so day 29 is refused there.
    const int days = QDate(h.year, h.month, 1).daysInMonth();
    if (h.day > days || days <= 0) return Check::Refuse(QStringLiteral("日 大于该月份的最大日期，非法！请修改！"));
    if (h.day < 1) return Check::Refuse(QStringLiteral("日 不能小于 1，非法！请修改！"));
    if (CompareYM(h.year, h.month, p.beginYear, p.beginMonth, false) > 0)
        return Check::Refuse(QStringLiteral("年月小于账套的启用年月，非法！请修改！"));
    // CompareYM gives 1 when the voucher's month lies before the booking month.
    const int vsBooking = -CompareYM(h.year, h.month, p.jzYear, p.jzMonth, false);
    if (vsBooking > 0 && !plat::Ask(kPzLaterMonthQuestion)) return Check::Refuse({});
    if (vsBooking < 0 && !plat::Ask(kPzClosedMonthQuestion)) return Check::Refuse({});
    // Far below the integer's end, so that the next number and an insertion's shift stay numbers.
    if (h.pzh <= 0 || h.pzh > kMaxVoucherNumber) return Check::Refuse(QStringLiteral("非法凭证号，请更换！"));
    return Check::Ok();
}

bool VoucherNumberTaken(const QString& db, int year, int month, int pzh, int insertFrom, plat::Connection* on) {
    // After the pending insertion the number itself is free, and a later number is held by the
    // voucher one below it today.
    int held = pzh;
    // With an insertion at 5, number 5 is free, 8 is looked up as today's 7, and 3 is looked up as
    // itself.
    if (insertFrom > 0 && pzh == insertFrom) return false;
    if (insertFrom > 0 && pzh > insertFrom) held = pzh - 1;
    const QString sql = QStringLiteral("select count(*) from pzGL where year = ? and month = ? and pzh = ?");
    if (on) {
        // Inside a caller's write transaction: no message may be shown there; a failed read
        // counts as taken, so nothing is written on it.
        plat::Dataset q;
        return !q.Open(*on, sql, {year, month, held}) || q.AsInteger(0) > 0;
    }
    Query q;
    // Here a failed read gives false, so the answer is a first look; SaveVoucher asks again on its
    // own connection before writing.
    return OpenQueryArgs(q, db, sql, {year, month, held}) && q->AsInteger(0) > 0;
}

// Gives -1 both for a failed read and for a month without a row. Pzh_YMPzhSum must exist by then;
// EnsurePzSrQueries registers it where it is missing.
int VoucherPzhMax(const QString& db, int year, int month) {
    Query q;
    if (!OpenQueryArgs(q, db, QStringLiteral("select pzhMax from Pzh_YMPzhSum where year = ? and month = ?"),
                       {year, month}) ||
        q->IsEmpty())
        return -1;
    return q->AsInteger("pzhMax");
}

// A blank maker counts as somebody else, even if the operator's name is blank too.
int ModifyRightItem(const QString& maker) {
    const QString m = maker.trimmed();
    return !m.isEmpty() && m == OperatorName.trimmed() ? 55 : 56;
}

int DeleteRightItem(const QString& maker) {
    const QString m = maker.trimmed();
    return !m.isEmpty() && m == OperatorName.trimmed() ? 53 : 54;
}

// Columns and values are two parallel lists, so a new column has to go to the same position in
// both. Without signers their four columns are left out, and an update then keeps what is stored
// in them.
SqlStep WriteVoucherRow(const PzHeader& h, const PzLine& l, int r, const PzSigners* signers) {
    QStringList cols = {"year",  "month", "day",   "pzh",  "XhInPzh", "fjs",  "zy",   "kjdm", "kjsx", "fzdm1", "fzsx",
                        "fzdm2", "qtxx1", "qtxx2", "jfje", "dfje",    "jfsl", "jfdj", "dfsl", "dfdj", "bz"};
    QVariantList v = {h.year,
                      h.month,
                      h.day,
                      h.pzh,
                      r,
                      h.fjs,
                      LeftText(l[kPzZy].trimmed(), 60),
                      l[kPzKjdm].trimmed(),
                      CellInt(l[kPzKjsx]),
                      CellInt(l[kPzFzdm1]),
                      CellInt(l[kPzFzsx]),
                      CellInt(l[kPzFzdm2]),
                      l[kPzQtxx1].trimmed(),
                      l[kPzQtxx2].trimmed(),
                      RoundTo(CellNumber(l[kPzJfje]), kAmountPlaces),
                      RoundTo(CellNumber(l[kPzDfje]), kAmountPlaces),
                      RoundTo(CellNumber(l[kPzJfsl]), kQuantityPlaces),
                      RoundTo(CellNumber(l[kPzJfdj]), kQuantityPlaces),
                      RoundTo(CellNumber(l[kPzDfsl]), kQuantityPlaces),
                      RoundTo(CellNumber(l[kPzDfdj]), kQuantityPlaces),
                      l[kPzBz].trimmed()};
    if (signers) {
        cols << "zdRen"
             << "shRen"
             << "jzRen"
             << "zgRen";
        v << signers->zd << signers->sh << signers->jz << signers->zg;
    }
    const QString id = l[kPzId].trimmed();
    // A line without an id is new and becomes an INSERT. SaveVoucher appends further value groups
    // to this text, so it has to end with the closing bracket of VALUES.
    if (id.isEmpty()) {
        QStringList marks(cols.size(), QStringLiteral("?"));
        return {QStringLiteral("INSERT INTO pzGL (") + cols.join(", ") + QStringLiteral(") VALUES (") +
                    marks.join(", ") + ")",
                v};
    }
    // Bound last because the WHERE placeholder comes after those of the columns.
    v << id.toLongLong();
    return {QStringLiteral("UPDATE pzGL SET ") + cols.join(" = ?, ") + QStringLiteral(" = ? WHERE id = ?"), v};
}

// Moves every later voucher of the month in one statement. Going up from 5 frees number 5; going
// down from 6 turns 6 into 5, so voucher 5 must be gone first.
SqlStep ShiftVoucherNumbersStep(int year, int month, int from, bool up) {
    return {up ? QStringLiteral("UPDATE pzGL SET pzh = pzh + 1 WHERE year = ? AND month = ? AND pzh >= ?")
               : QStringLiteral("UPDATE pzGL SET pzh = pzh - 1 WHERE year = ? AND month = ? AND pzh >= ?"),
            {year, month, from}};
}

// Collects all steps before anything runs. With a connection given they run on it, otherwise on
// the database named in s.
PzSaveResult SaveVoucher(const PzSave& s, plat::Connection* on) {
    PzSaveResult result;
    auto refuse = [&result](PzSaveRefusal why, const QString& message) {
        result.ok = false;
        result.refusal = why;
        result.message = message;
        return result;
    };
    if (const LineCheck bound = CheckLineBounds(s.lines); !bound.ok) {
        result.row = bound.row;
        result.col = bound.col;
        return refuse(PzSaveRefusal::OutOfBound, bound.message);
    }
    SqlSteps steps;
    // Has to be the first step: run after the inserts, it would push the new voucher's own rows up
    // with the others.
    if (s.adding && s.insertFrom > 0) steps << ShiftVoucherNumbersStep(s.insertYear, s.insertMonth, s.insertFrom, true);
    // When editing, a row whose id is no longer among the lines was removed by the user and is
    // deleted.
    if (!s.adding) {
        QSet<qint64> kept;
        for (const PzLine& l : s.lines)
            if (!l[kPzId].trimmed().isEmpty()) kept.insert(l[kPzId].trimmed().toLongLong());
        for (qint64 id : s.storedIds)
            if (!kept.contains(id)) steps << SqlStep{QStringLiteral("DELETE FROM pzGL WHERE id = ?"), {id}};
    }
    // Null only when an existing voucher keeps its signers. The choice is the same for all rows,
    // so they share one column list and can be merged into one INSERT.
    const PzSigners* signers = s.keepSigners && !s.adding ? nullptr : &s.signers;
    // The new rows go in as one statement of many rows (a few hundred at most per statement):
    // one statement to run, not one per line.
    SqlStep inserts;
    int inserted = 0;
    for (int i = 0; i < s.lines.size(); ++i) {
        const PzLine& l = s.lines[i];
        const bool stored = !l[kPzId].trimmed().isEmpty();
        // A stored line without the star is skipped whole, including its date, number and
        // position. A change to the header or the order reaches it only if the caller marks it.
        if (stored && l[kPzMark] != QStringLiteral("*")) continue;
        SqlStep row = WriteVoucherRow(s.h, l, i + 1, signers);
        if (stored) {
            steps << row;
            continue;
        }
        if (inserted == 0) {
            inserts = row;
        } else {
            // Adds one more bracketed group of placeholders, with the binds following in the same
            // order.
            inserts.sql += QStringLiteral(", (") + QStringList(row.binds.size(), QStringLiteral("?")).join(", ") + ")";
            inserts.binds += row.binds;
        }
        // 450 new lines become statements of 200, 200 and 50. Setting the count to 0 makes the
        // next row start a fresh statement.
        if (++inserted == 200) {
            steps << inserts;
            inserted = 0;
        }
    }
    if (inserted > 0) steps << inserts;
    // Nothing to write, so no transaction is started and opened is set by hand.
    if (steps.isEmpty()) {
        result.opened = true;
        return result;
    }

    // The write lock is taken before the number is looked at: a second running copy waits for it
    // and then finds the number taken.
    const bool keyChanged = s.h.year != s.oldYear || s.h.month != s.oldMonth || s.h.pzh != s.oldPzh;
    // Set inside the two lambdas, because a Check hands back just text. It stays None when the
    // balance could not be read.
    PzSaveRefusal why = PzSaveRefusal::None;
    auto build = [&](plat::Connection& c, SqlSteps& run) {
        if ((s.adding || keyChanged) &&
            VoucherNumberTaken(s.db, s.h.year, s.h.month, s.h.pzh, s.adding ? s.insertFrom : 0, &c)) {
            why = PzSaveRefusal::NumberTaken;
            return Check::Refuse(kPzNumberTaken);
        }
        run = steps;
        return Check::Ok();
    };
    // The voucher as stored, whatever the grid said: debits less credits in whole cents.
    auto verify = [&](plat::Connection& c) {
        plat::Dataset sums;
        const plat::Result read =
            sums.Open(c,
                      QStringLiteral("SELECT ifnull(sum(CAST(round(ifnull(jfje, 0) * 100) AS INTEGER) - "
                                     "CAST(round(ifnull(dfje, 0) * 100) AS INTEGER)), 0) FROM pzGL WHERE year = ? AND "
                                     "month = ? AND pzh = ?"),
                      {s.h.year, s.h.month, s.h.pzh});
        if (!read) return Check::Refuse(DbErrorText(read.error));
        if (sums.AsLargeInt(0) == 0) return Check::Ok();
        why = PzSaveRefusal::Unbalanced;
        return Check::Refuse(kPzUnbalanced);
    };
    const CheckedTxResult r = on ? RunCheckedStepsOn(*on, build, verify) : RunCheckedSteps(s.db, build, verify);
    // Copies just the base part, leaving the other fields of result alone. It must precede the
    // refuse calls, or it would overwrite the ok they clear.
    static_cast<TxResult&>(result) = r;
    if (r.busy) return refuse(PzSaveRefusal::Busy, kSetBusyText);
    if (!r.refusal.isEmpty()) return refuse(why, r.refusal);
    return result;
}

bool ShowVoucherSaveResult(const PzSaveResult& r) {
    if (r.ok) return true;
    // A refusal brings its own text; a failure without one is left to ShowTxError.
    if (!r.message.isEmpty()) plat::ShowMessage(r.message);
    else ShowTxError(r);
    return false;
}

// Later numbers stay as they are, so a gap remains until ShiftVoucherNumbers closes it. A number
// that does not exist deletes nothing.
TxResult DeleteVoucher(const QString& db, int year, int month, int pzh) {
    return RunSteps(
        db, {{QStringLiteral("DELETE FROM pzGL WHERE year = ? AND month = ? AND pzh = ?"), {year, month, pzh}}});
}

// Returns the rows moved, 0 when there are none and -1 on failure. Rows are lines, so one voucher
// of three lines counts 3.
int ShiftVoucherNumbers(const QString& db, int year, int month, int from, bool up) {
    Query q;
    if (!OpenQueryArgs(q, db, QStringLiteral("select count(*) from pzGL where year = ? and month = ? and pzh >= ?"),
                       {year, month, from}))
        return -1;
    const int rows = q->AsInteger(0);
    // The read is closed before the update, as an open one can hold up a write to the same SQLite
    // database.
    CloseQuery(q);
    if (rows == 0) return 0;
    if (!ShowTxError(RunSteps(db, {ShiftVoucherNumbersStep(year, month, from, up)}))) return -1;
    return rows;
}

// Adds just the definitions whose names do not exist yet; with nothing missing it returns true
// without writing.
bool EnsurePzSrQueries(const QString& db) {
    SqlSteps steps;
    const QString insert = QStringLiteral("INSERT OR IGNORE INTO lgQueries (name, params, sql) VALUES (?, '', ?)");
    if (!TableExists(db, QStringLiteral("kjkmEndALL")))
        steps << SqlStep{insert, {QStringLiteral("kjkmEndALL"), kKjkmEndAllSql}};
    if (!TableExists(db, QStringLiteral("Pzh_YMPzhSum")))
        steps << SqlStep{insert, {QStringLiteral("Pzh_YMPzhSum"), kPzhYMPzhSumSql}};
    return steps.isEmpty() || ShowTxError(RunSteps(db, steps));
}

}  // namespace lg
