/*
 * Builds a table of twelve months side by side for one account set: opening balance, debit, credit
 * and closing balance per account, per auxiliary subject, or per account with its subjects.
 * Sc12MBalances loads the years from the set's database and works out a month's figures from
 * opening rows plus month sums. BuildSc12MTable turns these into rows of text cells and a totals
 * row, with the slots of Build12MonthList placing each month. The window collects and checks the
 * choice, copies the table into its grid, and afterwards filters by column width alone; the export
 * follows those widths.
 */
#include "analysis/MySc12M.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/MyCheckInput.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyStrings.h"
#include "core/MyToXls.h"
#include "ledgers/MyOutputWindow.h"
#include "ledgers/MyScJdFrame.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Outside.h"
#include "platform/text/Gbk.h"

namespace lg {

// ---- The months' balances -------------------------------------------------------------------

namespace {

// Indexes into a month's four sums. Load fills them from result columns 5 to 8 in this order, so
// the enum and the column order of both sum queries have to change together.
enum { kJf = 0, kDf = 1, kJfSl = 2, kDfSl = 3 };

// The month sums come in cents and ten-thousandths, as the totals keep them; a file without
// totals sums its lines into the same units.
const char* const kSumsFromTotals =
    "SELECT 1, year, kjdm, fzdm1, month, jfje, dfje, jfsl, dfsl, 0, 0, 0, 0 FROM pzYmGL WHERE year >= ? AND year <= ?";
// Sums first, then scales and rounds, so that binary noise in the stored amounts is gone before
// the value is read as a whole number: lines of 12.30 and 0.04 become 1234. The four zeros at the
// end only pad the row to the 13 columns of kOpenings, which the UNION needs.
const char* const kSumsFromLines =
    "SELECT 1, year, kjdm, fzdm1, month, round(sum(jfje) * 100), round(sum(dfje) * 100), round(sum(jfsl) * 10000),"
    " round(sum(dfsl) * 10000), 0, 0, 0, 0 FROM pzGL WHERE year >= ? AND year <= ? GROUP BY year, kjdm, fzdm1, month";
// Appended to either sum query. The leading 0 marks an opening row, where the sums carry 1. Each
// half has its own pair of year placeholders, so the joined statement takes four parameters. The
// values here are plain amounts and quantities, not cents and ten-thousandths.
const char* const kOpenings =
    " UNION ALL SELECT 0, year, kjdm, fzdm1, month, ncJE, ncSL, jfjeLJ, jfslLJ, dfjeLJ, dfslLJ, JE, SL"
    " FROM yeGL WHERE year >= ? AND year <= ?";

}  // namespace

// Reads the balance direction of each account, then the sums and openings of the years firstYear
// to lastYear in one pass. The old data is dropped first, so after a failed load no year is
// present and Month returns no rows.
bool Sc12MBalances::Load(const QString& dbFile, int firstYear, int lastYear) {
    m_years.clear();
    m_fx.clear();
    Connection c;
    Query q;
    if (!OpenConnection(c, dbFile) ||
        !OpenQueryOn(q, *c, QStringLiteral("select dm, min(fx) as fx from kjkmGL group by dm")))
        return false;
    // The query groups by code, so an account contributes one direction; if its records differ,
    // the smallest value counts. Month looks the direction up here to decide whether debits add to
    // or take from the balance.
    for (q->First(); !q->Eof(); q->Next()) m_fx.insert(q->AsString(0), q->AsInteger(1));
    const bool totals = c->HasRealTable(QStringLiteral("pzYmGL"));
    const QString sql = QString::fromLatin1(totals ? kSumsFromTotals : kSumsFromLines) + QString::fromLatin1(kOpenings);
    if (!OpenQueryOn(q, *c, sql, {firstYear, lastYear, firstYear, lastYear})) return false;
    // Finds a subject's place in the vector of its year while loading. It holds positions and not
    // pointers, because push_back may move the elements.
    QHash<int, QHash<QPair<QString, qint64>, int>> at;
    for (q->First(); !q->Eof(); q->Next()) {
        const int year = q->AsInteger(1);
        const QPair<QString, qint64> key(q->AsString(2), q->AsLargeInt(3));
        std::vector<Subject>& subjects = m_years[year];
        auto& index = at[year];
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.insert(key, int(subjects.size()));
            subjects.push_back(Subject{key.first, key.second, {}, {}, {}});
        }
        Subject& s = subjects[size_t(*it)];
        const int month = q->AsInteger(4);
        if (q->AsInteger(0) == 1) {
            // The month is used directly as an index into sums and has, so anything outside 1 to
            // 12 must stop here. The subject entry exists by then, but without openings or sums
            // Month leaves it out.
            if (month < 1 || month > 12) continue;
            // Adds instead of assigning, since the query on the totals table does not group and
            // may return several rows for one subject and month.
            for (int f = 0; f < 4; ++f) s.sums[month][f] += q->AsLargeInt(5 + f);
            s.has[month] = true;
        } else {
            // The values are passed by position in the column order of kOpenings, amount and
            // quantity alternating. This differs from the month sums, where both amounts come
            // before both quantities.
            s.openings << Opening{month,         q->AsFloat(5),  q->AsFloat(6),  q->AsFloat(7), q->AsFloat(8),
                                  q->AsFloat(9), q->AsFloat(10), q->AsFloat(11), q->AsFloat(12)};
        }
    }
    for (auto& subjects : m_years)
        std::sort(subjects.begin(), subjects.end(), [](const Subject& a, const Subject& b) {
            // Plain code order, then subject id. Month passes this order on, and both RowSums and
            // BuildSc12MTable rely on it: codes that share a prefix must stand together, and the
            // binary search compares with the same operator.
            return a.kjdm != b.kjdm ? a.kjdm < b.kjdm : a.fzdm1 < b.fzdm1;
        });
    return true;
}

// Rolls the opening forward: base plus the months before gives the start-of-month balance, and
// adding the month itself gives the closing one. Example for a debit account: opening in month 1
// with JE 1000, January debit 20000 cents, February debit 5000 and credit 3000. For February, JE
// is 1200, jeYE 1220 and jfjeLJ is the opening's own figure plus 250. A year that was not loaded
// or a month outside 1 to 12 gives an empty list.
std::vector<Sc12MRow> Sc12MBalances::Month(int year, int month) const {
    std::vector<Sc12MRow> out;
    const auto yit = m_years.constFind(year);
    if (yit == m_years.constEnd() || month < 1 || month > 12) return out;
    for (const Subject& s : *yit) {
        // Month sums count from the subject's opening month on (every month without one).
        int openMonth = 13;
        // 13 lies beyond every real month, so the earliest opening month replaces it.
        for (const Opening& o : s.openings) openMonth = std::min(openMonth, o.month);
        const int from = s.openings.isEmpty() ? 1 : openMonth;
        qint64 before[4] = {}, own[4] = {};
        // A subject with an opening row is reported even when all its figures are zero; one
        // without needs at least one month with sums up to the month asked for.
        bool any = !s.openings.isEmpty();
        // An opening month below 1 is raised to 1 to keep the index in range. If the opening month
        // is later than the month asked for, the loop does not run and no sums count.
        for (int m = std::max(from, 1); m <= month; ++m) {
            if (!s.has[m]) continue;
            any = true;
            for (int f = 0; f < 4; ++f) (m == month ? own : before)[f] += s.sums[m][f];
        }
        if (!any) continue;
        Opening base{0, 0, 0, 0, 0, 0, 0, 0, 0};
        // Several opening rows of one subject in a year are added together.
        for (const Opening& o : s.openings) {
            base.ncJE += o.ncJE, base.ncSL += o.ncSL, base.jfjeLJ += o.jfjeLJ, base.jfslLJ += o.jfslLJ;
            base.dfjeLJ += o.dfjeLJ, base.dfslLJ += o.dfslLJ, base.JE += o.JE, base.SL += o.SL;
        }
        // Before the opening row's month the subject stands at its year-start balance.
        if (s.openings.isEmpty() || openMonth > month) {
            // Example: the opening row is for month 5 and month 3 is asked for. The balance is
            // then ncJE, and the accumulated figures are zero because those of the opening row
            // belong to its own month. Without openings base is zero already and this changes
            // nothing.
            base.JE = base.ncJE, base.SL = base.ncSL;
            base.jfjeLJ = base.jfslLJ = base.dfjeLJ = base.dfslLJ = 0;
        }
        // Direction 0, also assumed for a code that is missing from the account table, lets debits
        // raise the balance; any other value lets credits raise it. Example: direction 1, base
        // 500, credit of 20000 cents: 500 - (0 - 200) = 700.
        const double sign = m_fx.value(s.kjdm, 0) == 0 ? 1 : -1;
        auto je = [](qint64 cents) { return cents / 100.0; };
        auto sl = [](qint64 units) { return units / 10000.0; };
        Sc12MRow r{s.kjdm, s.fzdm1, {}};
        Sc12MFigures& f = r.f;
        f.ncJE = RoundTo(base.ncJE, kAmountPlaces);
        f.ncSL = RoundTo(base.ncSL, kQuantityPlaces);
        // Only the months before count here, so JE and SL are balances at the start of the month,
        // while jeYE and slYE below include the month itself. The cents are added up as whole
        // numbers and divided once, which keeps rounding errors from piling up.
        f.JE = RoundTo(base.JE + sign * je(before[kJf] - before[kDf]), kAmountPlaces);
        f.SL = RoundTo(base.SL + sign * sl(before[kJfSl] - before[kDfSl]), kQuantityPlaces);
        f.jfjeYJ = je(own[kJf]), f.dfjeYJ = je(own[kDf]), f.jfslYJ = sl(own[kJfSl]), f.dfslYJ = sl(own[kDfSl]);
        f.jfjeLJ = RoundTo(base.jfjeLJ + je(before[kJf] + own[kJf]), kAmountPlaces);
        f.dfjeLJ = RoundTo(base.dfjeLJ + je(before[kDf] + own[kDf]), kAmountPlaces);
        f.jfslLJ = RoundTo(base.jfslLJ + sl(before[kJfSl] + own[kJfSl]), kQuantityPlaces);
        f.dfslLJ = RoundTo(base.dfslLJ + sl(before[kDfSl] + own[kDfSl]), kQuantityPlaces);
        f.jeYE = RoundTo(base.JE + sign * je(before[kJf] + own[kJf] - before[kDf] - own[kDf]), kAmountPlaces);
        f.slYE = RoundTo(base.SL + sign * sl(before[kJfSl] + own[kJfSl] - before[kDfSl] - own[kDfSl]), kQuantityPlaces);
        out.push_back(std::move(r));
    }
    return out;
}

// ---- The table ------------------------------------------------------------------------------

QList<Sc12MSlot> Build12MonthList(bool calendarYear, int year, int month, int beginYear, int beginMonth) {
    // Thirteen slots: 1 to 12 are the table's blocks, 0 is the month before slot 1 and gets no
    // column. The column depends on the slot number alone, so a block keeps its place whether or
    // not its month is filled.
    QList<Sc12MSlot> list(13);
    for (int j = 0; j <= 12; ++j) {
        int y = year, m = 0;
        if (calendarYear) {
            m = j;
        } else {
            // Example for May 2024: slot 12 gives month 5, slot 1 gives 5 - 11 = -6, which the
            // loop below turns into June 2023.
            m = month - (12 - j);
        }
        while (m < 1) m += 12, --y;
        list[j] = {y, m, 0};
        const int ym = y * 12 + m;
        // Year times 12 plus month makes months comparable across years. Months before the set's
        // first month or after the chosen one keep column 0, which BuildSc12MTable takes as
        // nothing to fill; the header still names them.
        if (j >= 1 && ym >= beginYear * 12 + beginMonth && ym <= year * 12 + month) list[j].col = 12 * j - 8;
    }
    return list;
}

// The three tests split each group of columns into quantity, price and amount by the remainder
// modulo 3, and are false outside the month blocks. With the first block at column 4 (12 * 1 - 8),
// column 16 is a quantity, 17 a price and 18 an amount.
bool Sc12IsQuantityCol(int col) { return col >= kSc12FirstBlock && col <= kSc12LastBlock && (col - 1) % 3 == 0; }
bool Sc12IsPriceCol(int col) { return col >= kSc12FirstBlock && col <= kSc12LastBlock && (col - 2) % 3 == 0; }
bool Sc12IsAmountCol(int col) { return col >= kSc12FirstBlock && col <= kSc12LastBlock && (col - 3) % 3 == 0; }
// The group within a month: 0 opening, 1 debit, 2 credit, 3 closing. Column 26 gives (22 % 12) / 3
// = 3. The column must lie in a month block, as there is no range check here; the callers see to
// that.
int Sc12GroupOf(int col) { return ((col - kSc12FirstBlock) % 12) / 3; }
// The slot number, counted from 1: column 26 gives 22 / 12 + 1 = 2. It needs a column inside the
// month blocks too.
int Sc12BlockOf(int col) { return (col - kSc12FirstBlock) / 12 + 1; }

namespace {

// Identifies a table row. The key both removes duplicates and sets the sort order; code and id say
// which balances the row covers. The code stays empty when only subjects are listed, and the id is
// 0 for an account's own row.
struct RowKey {
    QString key, code;
    qint64 id = 0;
    bool subject = false;  // a subject's row (in the combined kind: under its account)
};

// A value of a row in one month: the sum of one figure over the period-balance rows it covers.
using Field = double Sc12MFigures::*;

class RowSums {
public:
    // Picks the balances that one table row covers, so that Sum can be asked for several figures
    // without searching again. It keeps pointers into the rows passed in, which therefore have to
    // outlive this object unchanged.
    RowSums(const std::vector<Sc12MRow>& rows, const RowKey& k, int kind, const QSet<QString>& ticked) {
        // The rows come by code: an account's rows are the run of codes that begin with its own.
        auto from = rows.begin(), to = rows.end();
        if (kind != kSc12Subjects) {
            // Jumps to the first code not below the row's own and extends over the codes that
            // begin with it. For 1122 this takes in 1122, 112201 and 112202 and stops at 1123. An
            // account without balances gives an empty run, and its sums are 0.
            from = std::lower_bound(rows.begin(), rows.end(), k.code,
                                    [](const Sc12MRow& r, const QString& code) { return r.kjdm < code; });
            to = from;
            while (to != rows.end() && to->kjdm.startsWith(k.code)) ++to;
        }
        for (auto it = from; it != to; ++it) {
            const Sc12MRow& r = *it;
            bool match = false;
            // Without an account in the key, all rows are scanned. The code must itself be ticked;
            // a ticked parent does not bring in its sub-accounts.
            if (kind == kSc12Subjects) match = r.fzdm1 == k.id && ticked.contains(r.kjdm);
            else if (k.subject) match = r.fzdm1 == k.id && r.kjdm.startsWith(k.code);
            else match = r.kjdm.startsWith(k.code);
            if (match) m_rows.push_back(&r.f);
        }
    }
    double Sum(Field f, int places) const {
        double s = 0;
        for (const Sc12MFigures* r : m_rows) s += r->*f;
        return RoundTo(s, places);
    }

private:
    std::vector<const Sc12MFigures*> m_rows;
};

// A zero becomes an empty cell, so rows without movement stay blank. The totals row does not go
// through here and does show 0.
QString AmountText(double v) { return v == 0 ? QString() : FloatToStr(RoundTo(v, kAmountPlaces)); }
QString QuantityText(double v) { return v == 0 ? QString() : FloatToStr(RoundTo(v, kQuantityPlaces)); }

// Writes one group (quantity, price, amount at col, col + 1, col + 2); amounts only for withQuantity false.
void PutGroup(QStringList& cells, int col, double quantity, double amount, bool withQuantity) {
    // The price is derived from the two sums, not added up: quantity 6 and amount 1500 give 250. A
    // zero quantity leaves the price blank and avoids the division, while the amount is still
    // written.
    if (withQuantity) {
        cells[col] = QuantityText(quantity);
        if (quantity != 0) cells[col + 1] = QuantityText(amount / quantity);
    }
    cells[col + 2] = AmountText(amount);
}

}  // namespace

// Works in four steps: collect the row keys, sort them, fill the cells month by month, then add
// the totals. From the sort on, t.rows[i] belongs to listed[i], so neither list may be reordered
// or filtered alone.
Sc12MTable BuildSc12MTable(const Sc12MBalances& data, const Sc12MChoice& choice, const QList<Sc12MAccount>& accounts,
                           const QHash<qint64, QString>& names) {
    Sc12MTable t;
    t.months = Build12MonthList(choice.calendarYear, choice.year, choice.month, choice.beginYear, choice.beginMonth);
    const QSet<QString> ticked(choice.tickedCodes.begin(), choice.tickedCodes.end());

    // The keys: from the chosen month and, unless it is December, December of the year before.
    std::vector<std::vector<Sc12MRow>> keySources{data.Month(choice.year, choice.month)};
    // The second source brings in rows that occur only in last year's part of a window reaching
    // back. December serves because Month reports everything opened or moved up to it. A window
    // ending in December lies in a single year and needs no second source.
    if (choice.month != 12) keySources.push_back(data.Month(choice.year - 1, 12));
    QHash<QString, RowKey> keys;
    // The same row usually turns up in both sources and under several balances; the first one is
    // kept, as equal keys describe the same row.
    auto add = [&keys](RowKey k) {
        if (!keys.contains(k.key)) keys.insert(k.key, k);
    };
    auto inLevel = [&choice](const Sc12MAccount& a) { return choice.level == 0 || a.jc <= choice.level; };
    QHash<QString, QString> accountNames;
    for (const Sc12MAccount& a : accounts) accountNames.insert(a.dm, a.mc);
    for (const auto& rows : keySources) {
        if (choice.kind == kSc12Subjects) {
            // The key starts with the padded name, so subjects are sorted by name, and ends with
            // the id, so two subjects of one name remain separate rows. Id 0 means no subject and
            // is left out.
            for (const Sc12MRow& r : rows)
                if (ticked.contains(r.kjdm) && r.fzdm1 != 0)
                    add({QString(names.value(r.fzdm1)).leftJustified(30) + ' ' + QString::number(r.fzdm1), QString(),
                         r.fzdm1, true});
            continue;
        }
        for (const Sc12MAccount& a : accounts) {
            if (!inLevel(a)) continue;
            // An account is listed as soon as any balance sits on it or below it: 1122 appears
            // even if only 112201 has figures.
            auto first =
                std::find_if(rows.begin(), rows.end(), [&a](const Sc12MRow& r) { return r.kjdm.startsWith(a.dm); });
            if (first == rows.end()) continue;
            if (choice.kind == kSc12Accounts) {
                add({a.dm, a.dm, 0, false});
                continue;
            }
            // Laid out like a subject's key with a blank name and id 0. The totals further down
            // need an account's row to come ahead of the rows of its subjects.
            add({a.dm.leftJustified(20) + QString(30, ' ') + QStringLiteral(" 0"), a.dm, 0, false});
            // Subjects are listed only where the account tree ends in this table: under accounts
            // flagged mj, or under accounts at the chosen level, whose sub-accounts are not shown.
            // At level 1, the subjects of 112201 appear under 1122; at level 2 they move to
            // 112201.
            if (!a.mj && a.jc != choice.level) continue;
            // A line without a subject belongs to the account's own row.
            for (auto it = first; it != rows.end() && it->kjdm.startsWith(a.dm); ++it)
                if (it->fzdm1 != 0)
                    add({a.dm.leftJustified(20) + QString(names.value(it->fzdm1)).leftJustified(30) + ' ' +
                             QString::number(it->fzdm1),
                         a.dm, it->fzdm1, true});
        }
    }
    QList<RowKey> listed = keys.values();
    // The hash returns its values in arbitrary order, so this sort alone decides the order of the
    // rows. It also puts an account directly before the rows it holds, on which the totals depend.
    std::sort(listed.begin(), listed.end(),
              [](const RowKey& a, const RowKey& b) { return plat::LgCompare(a.key, b.key) < 0; });

    for (const RowKey& k : listed) {
        QStringList cells(kSc12Cols);
        if (choice.kind == kSc12Accounts) {
            cells[1] = k.code + QStringLiteral("  ") + accountNames.value(k.code);
            // The code, id and name columns repeat the row's identity as separate values. They are
            // part of the grid, but Apply12MonthColumnFilters keeps them hidden.
            cells[kSc12CodeCol] = k.code;
        } else if (choice.kind == kSc12Subjects) {
            cells[1] = names.value(k.id);
            cells[kSc12IdCol] = QString::number(k.id);
            cells[kSc12NameCol] = names.value(k.id);
        } else {
            cells[1] = k.code + QStringLiteral("  ") + accountNames.value(k.code);
            if (k.subject) cells[1] += QStringLiteral("  ") + names.value(k.id);
            cells[kSc12CodeCol] = k.code;
            cells[kSc12IdCol] = QString::number(k.id);
            cells[kSc12NameCol] = k.subject ? names.value(k.id) : QString();
        }
        t.rows << cells;
    }

    // The months' figures, each month read once for every row.
    const bool withQuantity = choice.kind == kSc12Subjects;
    for (int j = 1; j <= 12; ++j) {
        const Sc12MSlot& s = t.months[j];
        if (s.col == 0) continue;
        const std::vector<Sc12MRow> month = data.Month(s.year, s.month);
        for (int i = 0; i < listed.size(); ++i) {
            const RowKey& k = listed[i];
            // Quantities are shown for subjects only. An account's own row passes 0 and false,
            // which leaves its quantity and price cells empty.
            const bool quantities = withQuantity || (choice.kind == kSc12Both && k.subject);
            const RowSums sums(month, k, choice.kind, ticked);
            auto group = [&](int offset, Field q, Field a) {
                PutGroup(t.rows[i], s.col + offset, quantities ? sums.Sum(q, kQuantityPlaces) : 0,
                         sums.Sum(a, kAmountPlaces), quantities);
            };
            using F = Sc12MFigures;
            // The offsets 0, 3, 6 and 9 are the opening, debit, credit and closing groups, in the
            // order that Sc12GroupOf and the header captions assume. The closing balance is the
            // same in the yearly and the monthly table.
            group(9, &F::slYE, &F::jeYE);
            if (choice.yearly) {
                group(0, &F::ncSL, &F::ncJE);
                group(3, &F::jfslLJ, &F::jfjeLJ);
                group(6, &F::dfslLJ, &F::dfjeLJ);
            } else {
                // The month's opening is its own start-of-month balance, which is the closing
                // balance of the month before; January's is the balance at the start of the year.
                if (s.month == 1) group(0, &F::ncSL, &F::ncJE);
                else group(0, &F::SL, &F::JE);
                group(3, &F::jfslYJ, &F::jfjeYJ);
                group(6, &F::dfslYJ, &F::dfjeYJ);
            }
        }
    }

    // The totals count every figure once. A row with a listed row below it (an account followed
    // by its sub-accounts or its subjects) holds the figures of those rows: the quantities (which
    // only subject rows show) are those of the rows with nothing listed below them, the amounts
    // those of the rows with nothing listed above them, which also keeps the lines of an account
    // that carry no subject when its subjects are listed below it.
    auto holds = [&](int i, int j) {
        const RowKey &a = listed[i], &b = listed[j];
        // A subject's row holds nothing, and in the list of subjects alone no row holds another.
        // Otherwise 1122 holds 112201 and its own subjects, but not 1123.
        if (choice.kind == kSc12Subjects || a.subject || !b.code.startsWith(a.code)) return false;
        return b.code.size() > a.code.size() || b.subject;
    };
    std::vector<bool> below(size_t(listed.size()), false), above(size_t(listed.size()), false);
    std::vector<int> open;  // the rows that hold the current one, outermost first
    // Example with the rows 1122, 112201, a subject of 112201, and 1123: the middle two get above,
    // the first two get below, and 1123 empties the stack. The amounts are then taken from 1122
    // and 1123, the quantities from the subject and 1123. Marking the innermost holder is enough,
    // since those further out were marked when it was pushed.
    for (int j = 0; j < listed.size(); ++j) {
        while (!open.empty() && !holds(open.back(), j)) open.pop_back();
        if (!open.empty()) {
            above[size_t(j)] = true;
            below[size_t(open.back())] = true;
        }
        open.push_back(j);
    }
    t.totals = QStringList(kSc12Cols);
    t.totals[1] = QStringLiteral("合计");
    for (int c = kSc12FirstBlock; c <= kSc12LastBlock; c += 3) {
        double q = 0, a = 0;
        for (int i = 0; i < t.rows.size(); ++i) {
            double v = 0;
            // The totals are read back from the cell texts, so they add up the rounded figures
            // that the table shows.
            if (!below[size_t(i)] && TryStrToFloat(t.rows[i][c], v)) q += v;
            if (!above[size_t(i)] && TryStrToFloat(t.rows[i][c + 2], v)) a += v;
        }
        q = RoundTo(q, kQuantityPlaces), a = RoundTo(a, kAmountPlaces);
        t.totals[c] = FloatToStr(q);
        // The average price over the total: amounts of 300 over a quantity of 6 give 50. Adding
        // the price column would mean nothing. With no quantity the price is 0.
        t.totals[c + 1] = FloatToStr(q != 0 ? RoundTo(a / q, kQuantityPlaces) : 0.0);
        t.totals[c + 2] = FloatToStr(a);
    }
    return t;
}

// Returns the message for the first condition that fails, or an empty string when the input is
// accepted. A level matters for the two kinds that list accounts, ticked accounts for the list of
// subjects alone. The kind starts out unselected in the window, so its check is an ordinary case.
QString Check12MonthInputs(int year, int month, int beginYear, int beginMonth, int kind, int levelIndex,
                           int tickedCount) {
    if (CompareYM(beginYear, beginMonth, year, month, false) == -1) return QStringLiteral("时间不要早于启用年月！");
    if (kind < 0) return QStringLiteral("请选择科目组合类别！");
    if (kind != kSc12Subjects && levelIndex < 0) return QStringLiteral("请选择科目！");
    if (kind == kSc12Subjects && tickedCount == 0) return QStringLiteral("请勾择科目！");
    return {};
}

// ---- The window -----------------------------------------------------------------------------

namespace {

// The order is tied to LevelOf: the first four entries stand for levels 1 to 4, the last for all
// levels. The list below needs the same order.
const QStringList kLevelItems{QStringLiteral("一级会计科目"), QStringLiteral("二级及以下级会计科目"),
                              QStringLiteral("三级及以下级会计科目"), QStringLiteral("四级及以下级会计科目"),
                              QStringLiteral("全级会计科目")};
const QStringList kLevelBothItems{
    QStringLiteral("一级会计科目　　　　＋辅助科目"), QStringLiteral("二级及以下级会计科目＋辅助科目"),
    QStringLiteral("三级及以下级会计科目＋辅助科目"), QStringLiteral("四级及以下级会计科目＋辅助科目"),
    QStringLiteral("全级会计科目　　　　＋辅助科目")};

// Index 0 to 3 gives level 1 to 4. Everything else gives 0, which BuildSc12MTable reads as no
// limit; a missing choice would give 0 as well, so Check12MonthInputs has to refuse it first.
int LevelOf(int index) { return index >= 0 && index < 4 ? index + 1 : 0; }

}  // namespace

TfrmSc12M::TfrmSc12M(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmSc12M");
    SetCaption(QStringLiteral("12个月科目数据表"));
    setToolTip(kOutputWindowHint);
    KeyPreview = true;

    lblTitle = plat::TitleLabel(this, "lblTitle", QStringLiteral("12个月科目数据表"), 8);
    const ConditionTabs tabs = MakeConditionTabs(this);
    PageControl1 = tabs.pages, TabSheet1 = tabs.conditions, TabSheet2 = tabs.result;

    // The conditions.
    const SetAndMonth setAndMonth = MakeSetAndMonth(TabSheet1);
    cmbZT = setAndMonth.cmbZT, lblBegin_JzYM = setAndMonth.periods;
    const PeriodEdit y = setAndMonth.year, m = setAndMonth.month;
    edtY = y.edit, UpDownY = y.upDown, edtM = m.edit, UpDownM = m.upDown;
    rdoGrp12LX = plat::Named(new plat::RadioGroup(QStringLiteral("12个月的类型："), TabSheet1), "rdoGrp12LX");
    rdoGrp12LX->SetItems({QStringLiteral("本年1月至本月"), QStringLiteral("从本月起，往前12个月")}, 2);
    rdoGrp12LX->SetItemIndex(0);
    rdoGrpY_M = plat::Named(new plat::RadioGroup(QStringLiteral("报表类型："), TabSheet1), "rdoGrpY_M");
    rdoGrpY_M->SetItems({QStringLiteral("年度表"), QStringLiteral("月度表")}, 2);
    rdoGrpY_M->SetItemIndex(0);
    rdoGrpKj_Fz = plat::Named(new plat::RadioGroup(QStringLiteral("会计科目、辅助科目："), TabSheet1), "rdoGrpKj_Fz");
    rdoGrpKj_Fz->SetItems(
        {QStringLiteral("仅会计科目"), QStringLiteral("仅辅助科目"), QStringLiteral("会计科目＋辅助科目")}, 3);
    // No kind is preselected, so the user has to pick one; that click also brings up the matching
    // choice list.
    rdoGrpKj_Fz->SetItemIndex(-1);
    rdoGrpKj_Fz0 = plat::Named(new plat::RadioGroup(QString(), TabSheet1), "rdoGrpKj_Fz0");
    rdoGrpKj_Fz0->SetItems(kLevelItems, 1);
    rdoGrpKj_Fz0->SetItemIndex(4);
    chkLstKjkm1 = plat::Named(new QListWidget(TabSheet1), "chkLstKjkm1");
    rdoGrpKj_Fz2 = plat::Named(new plat::RadioGroup(QString(), TabSheet1), "rdoGrpKj_Fz2");
    rdoGrpKj_Fz2->SetItems(kLevelBothItems, 1);
    rdoGrpKj_Fz2->SetItemIndex(4);
    memKj_Fz = plat::ReadOnlyMemo(TabSheet1, "memKj_Fz");
    prgBar1 = plat::Named(new QProgressBar(TabSheet1), "prgBar1");
    prgBar2 = plat::Named(new QProgressBar(TabSheet1), "prgBar2");
    // btnYesClick moves the bar through fixed stages, 8 after loading, 18 after building and 22
    // when the grid is ready; the maximum here has to match the last.
    prgBar1->setRange(0, 22);
    btnYes = plat::NamedButton(TabSheet1, "btnYes", QStringLiteral("确定"));
    btnNO = plat::NamedButton(TabSheet1, "btnNO", QStringLiteral("退出"));

    auto* cond = new QGridLayout;
    plat::LabeledRow(cond, 0, QStringLiteral("选择账套："), cmbZT);
    cond->addWidget(lblBegin_JzYM, 0, 2);
    QHBoxLayout* period = PeriodRow(TabSheet1, {{y, QStringLiteral("年")}, {m, QStringLiteral("月")}});
    period->addStretch(1);
    auto* periodBox = new QWidget(TabSheet1);
    periodBox->setLayout(period);
    plat::LabeledRow(cond, 1, QStringLiteral("输入年月："), periodBox);
    cond->addWidget(rdoGrp12LX, 2, 0, 1, 3);
    cond->addWidget(rdoGrpY_M, 3, 0, 1, 2);
    cond->addWidget(new QLabel(QStringLiteral("←年度表显示的是累计数；月度表显示的是月计数"), TabSheet1), 3, 2);
    cond->addWidget(rdoGrpKj_Fz, 4, 0, 1, 3);
    auto* choices = new QHBoxLayout;
    choices->addWidget(rdoGrpKj_Fz0);
    choices->addWidget(chkLstKjkm1, 1);
    choices->addWidget(rdoGrpKj_Fz2);
    choices->addWidget(memKj_Fz, 1);
    auto* left = new QVBoxLayout(TabSheet1);
    left->addLayout(cond);
    left->addLayout(choices, 1);
    left->addWidget(prgBar1);
    left->addWidget(prgBar2);
    left->addLayout(plat::ButtonRow({btnYes, btnNO}));

    // The result.
    StringGrid1 = plat::Named(new plat::StringGrid(TabSheet2), "StringGrid1");
    auto* months = new QHBoxLayout;
    months->addWidget(new QLabel(QStringLiteral("月份筛选："), TabSheet2));
    for (int k = 0; k < 12; ++k) {
        chkM[k] = plat::NamedCheck(TabSheet2, QStringLiteral("chkM%1").arg(k + 1), QString::number(k + 1));
        months->addWidget(chkM[k]);
    }
    months->addStretch(1);
    chkQcYe = plat::NamedCheck(TabSheet2, "chkQcYe", QStringLiteral("期初余额列"));
    chkJF = plat::NamedCheck(TabSheet2, "chkJF", QStringLiteral("借方列"));
    chkDF = plat::NamedCheck(TabSheet2, "chkDF", QStringLiteral("贷方列"));
    chkQmYe = plat::NamedCheck(TabSheet2, "chkQmYe", QStringLiteral("期末余额列"));
    // Quantity, price and amount share one panel so that they can be hidden together for a table
    // of accounts, which has amounts only.
    Panel6 = plat::Named(new QWidget(TabSheet2), "Panel6");
    chkSL = plat::NamedCheck(Panel6, "chkSL", QStringLiteral("数量列"));
    chkDJ = plat::NamedCheck(Panel6, "chkDJ", QStringLiteral("单价列"));
    chkJE = plat::NamedCheck(Panel6, "chkJE", QStringLiteral("金额列"));
    chkLockLeft = plat::NamedCheck(TabSheet2, "chkLockLeft", QStringLiteral("锁定左侧列"));
    btnToXls = plat::NamedButton(TabSheet2, "btnToXls", QStringLiteral("导出到 Excel"));
    auto* sub = new QHBoxLayout(Panel6);
    sub->setContentsMargins(0, 0, 0, 0);
    sub->addWidget(new QLabel(QStringLiteral("对第三行的列进行筛选："), Panel6));
    for (QCheckBox* c : {chkSL, chkDJ, chkJE}) sub->addWidget(c);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("对第二行的列进行筛选："), TabSheet2));
    for (QCheckBox* c : {chkQcYe, chkJF, chkDF, chkQmYe}) filters->addWidget(c);
    filters->addSpacing(20);
    filters->addWidget(Panel6);
    filters->addStretch(1);
    filters->addWidget(chkLockLeft);
    filters->addWidget(btnToXls);
    auto* result = new QVBoxLayout(TabSheet2);
    result->addWidget(StringGrid1, 1);
    result->addLayout(months);
    result->addLayout(filters);
    for (QCheckBox* c : std::initializer_list<QCheckBox*>{chkQcYe, chkJF, chkDF, chkQmYe, chkSL, chkDJ, chkJE})
        c->setChecked(true);
    for (QCheckBox* c : chkM) c->setChecked(true);

    auto* all = new QVBoxLayout(this);
    all->addWidget(lblTitle, 0, Qt::AlignHCenter);
    all->addWidget(PageControl1, 1);
    resize(1100, 680);

    // Hidden until a kind is chosen; rdoGrpKj_FzClick then shows the one that belongs to it.
    rdoGrpKj_Fz0->hide();
    chkLstKjkm1->hide();
    rdoGrpKj_Fz2->hide();
    memKj_Fz->hide();
    PageControl1->setCurrentWidget(TabSheet1);
    StringGrid1->SetColCount(kSc12Cols);
    StringGrid1->SetFixedRows(kSc12HeadRows);
    StringGrid1->SetRowCount(5);
    StringGrid1->SetEditable(false);
    StringGrid1->SetDefaultRowHeight(30);
    StringGrid1->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& rect) { DrawCell(p, col, row, rect); };
    SendRightClickedCells(StringGrid1);

    // Qt emits activated for a choice by the user, not for changes made in code, so filling the
    // box at the end of this constructor does not select an account set by itself.
    connect(cmbZT, &QComboBox::activated, this, [this] { cmbZTSelect(); });
    connect(rdoGrpKj_Fz, &plat::RadioGroup::Clicked, this, [this] { rdoGrpKj_FzClick(); });
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNO, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    connect(chkLockLeft, &QCheckBox::clicked, this, [this] { chkLockLeftClick(); });
    connect(btnToXls, &QPushButton::clicked, this, [this] { btnToXlsClick(); });
    // Bound to clicked, which setChecked does not emit. Apply12MonthColumnFilters can therefore
    // correct the boxes itself without being called again from within.
    for (QCheckBox* c : std::initializer_list<QCheckBox*>{chkQcYe, chkJF, chkDF, chkQmYe, chkSL, chkDJ, chkJE})
        connect(c, &QCheckBox::clicked, this, [this, c] { Apply12MonthColumnFilters(c); });
    for (QCheckBox* c : chkM) connect(c, &QCheckBox::clicked, this, [this, c] { Apply12MonthColumnFilters(c); });
    CheckWhenLeft(this, edtY, [this] { return CheckYearText(edtY->text()); });
    CheckWhenLeft(this, edtM, [this] { return CheckFloatRange(QStringLiteral("月"), edtM->text().trimmed(), 1, 12); });

    m_dbName.clear();
    FillZtComboBox(dsZtSc12M, cmbZT, true);
    ClearGrid();
}

// Inside a destructor the virtual call stays with this class, so this FormClose runs. The global
// pointer is reset only if it still refers to this window, which leaves a newer one registered.
TfrmSc12M::~TfrmSc12M() {
    FormClose();
    if (frmSc12M == this) frmSc12M = nullptr;
}

void TfrmSc12M::FormClose() {
    CloseQuery(dsZtSc12M);
    CloseQuery(m_accounts);
    CloseQuery(m_subjects);
}

bool TfrmSc12M::PreviewKey(QKeyEvent* event) { return OutputWindowKey(this, event, {edtY, edtM}); }

// Empties everything except the number row and number column. btnYesClick calls it before loading,
// so a failed load leaves a blank grid and not the figures of the previous choice.
void TfrmSc12M::ClearGrid() {
    StringGrid1->SetRowCount(5);
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        for (int c = 1; c < StringGrid1->ColCount(); ++c) StringGrid1->SetCells(c, r, QString());
}

// Drops the previous set's name, list and queries before looking up the new one, so nothing of the
// old set remains if the lookup finds nothing. An empty m_dbName is what btnYesClick takes as no
// set selected. Both queries stay open, as btnYesClick reads the accounts and subject names from
// them.
void TfrmSc12M::cmbZTSelect() {
    m_dbName.clear();
    chkLstKjkm1->clear();
    CloseQuery(m_accounts);
    CloseQuery(m_subjects);
    const ScJdZt z = FindScJdZt(dsZtSc12M.get(), cmbZT->currentText());
    m_dbName = z.dbName;
    m_ztName = z.name;
    m_beginY = z.beginYear.toInt();
    m_beginM = z.beginMonth.toInt();
    edtY->setText(z.jzYear);
    edtM->setText(z.jzMonth);
    lblBegin_JzYM->setText('[' + ScPeriodsText(z) + ']');
    if (m_dbName.isEmpty()) return;
    if (OpenQuery(m_accounts, m_dbName, QStringLiteral("select dm,mc,jc,mj,lb,fx,sx from kjkmGL order by dm"))) {
        for (m_accounts->First(); !m_accounts->Eof(); m_accounts->Next()) {
            const int sx = m_accounts->AsInteger("sx");
            // Accounts with sx of 0 or less are missing from the tick list only; the table of
            // accounts still gets them, as it reads the query itself.
            if (sx <= 0) continue;
            auto* it =
                new QListWidgetItem(m_accounts->AsString("dm").leftJustified(20) + QStringLiteral("【") +
                                        GetKjsxName(sx, false) + QStringLiteral("】 ") + m_accounts->AsString("mc"),
                                    chkLstKjkm1);
            // The visible text is padded and decorated, so the bare code is kept here; it is what
            // the ticked codes are compared with.
            it->setData(Qt::UserRole, m_accounts->AsString("dm"));
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
    }
    OpenQuery(m_subjects, m_dbName, QStringLiteral("select id,bh,mc,py,dwmc from fzkmGL order by py"));
}

// Shows at most one of the three choice lists. The hidden ones keep their state, which does no
// harm because btnYesClick and BuildSc12MTable use only what belongs to the chosen kind.
void TfrmSc12M::rdoGrpKj_FzClick() {
    const int kind = rdoGrpKj_Fz->ItemIndex();
    rdoGrpKj_Fz0->setVisible(kind == kSc12Accounts);
    chkLstKjkm1->setVisible(kind == kSc12Subjects);
    rdoGrpKj_Fz2->setVisible(kind == kSc12Both);
    memKj_Fz->setVisible(true);
    if (kind == kSc12Subjects)
        memKj_Fz->setPlainText(
            QStringLiteral("△说明：\n\n　例子：应收账款、其他应收款　下均有[张三]，\n"
                           "　　　　则：[张三]将合并显示；\n\n　请自己选择、甄别。\n"));
    else memKj_Fz->setPlainText(QStringLiteral("\n"));
}

void TfrmSc12M::btnYesClick() {
    if (m_dbName.isEmpty() || cmbZT->currentIndex() < 0) {
        plat::ShowMessage(QStringLiteral("请先选择一个账套！"));
        return;
    }
    Sc12MChoice c;
    c.year = edtY->text().trimmed().toInt();
    c.month = edtM->text().trimmed().toInt();
    c.beginYear = m_beginY, c.beginMonth = m_beginM;
    c.kind = rdoGrpKj_Fz->ItemIndex();
    // The two kinds with accounts have separate level lists. For subjects alone the value read
    // here has no effect, as neither the check nor the table uses it.
    const int levelIndex = c.kind == kSc12Both ? rdoGrpKj_Fz2->ItemIndex() : rdoGrpKj_Fz0->ItemIndex();
    for (int i = 0; i < chkLstKjkm1->count(); ++i)
        if (chkLstKjkm1->item(i)->checkState() == Qt::Checked)
            c.tickedCodes << chkLstKjkm1->item(i)->data(Qt::UserRole).toString();
    const QString refusal =
        Check12MonthInputs(c.year, c.month, c.beginYear, c.beginMonth, c.kind, levelIndex, int(c.tickedCodes.size()));
    if (!refusal.isEmpty()) {
        plat::ShowMessage(refusal);
        return;
    }
    c.level = LevelOf(levelIndex);
    c.yearly = rdoGrpY_M->ItemIndex() != 1;
    c.calendarYear = rdoGrp12LX->ItemIndex() != 1;

    prgBar1->setValue(0);
    ClearGrid();
    Sc12MBalances data;
    // The year before is loaded too: twelve months ending in May 2024 begin in June 2023, and the
    // row keys also look at last December.
    if (!data.Load(m_dbName, c.year - 1, c.year)) return;
    prgBar1->setValue(8);
    QList<Sc12MAccount> accounts;
    if (m_accounts)
        for (m_accounts->First(); !m_accounts->Eof(); m_accounts->Next())
            accounts << Sc12MAccount{m_accounts->AsString("dm"), m_accounts->AsString("mc"),
                                     m_accounts->AsInteger("jc"), m_accounts->AsBoolean("mj")};
    QHash<qint64, QString> names;
    if (m_subjects)
        for (m_subjects->First(); !m_subjects->Eof(); m_subjects->Next())
            names.insert(m_subjects->AsLargeInt("id"), m_subjects->AsString("mc"));
    const Sc12MTable t = BuildSc12MTable(data, c, accounts, names);
    prgBar1->setValue(18);

    // Both have to be set before the header and the filters run, since the header takes the months
    // from m_slots and the filters take the kind from m_kind.
    m_kind = c.kind;
    m_slots = t.months;
    StringGrid1->hide();
    StringGrid1->SetColCount(kSc12Cols);
    // One extra row at the bottom takes the totals. Table columns and grid columns have the same
    // numbers, so the cells are copied without any shift; column 0 is left for the row numbers.
    StringGrid1->SetRowCount(kSc12HeadRows + int(t.rows.size()) + 1);
    Build12MonthHeader();
    for (int r = 0; r < t.rows.size(); ++r)
        for (int col = 1; col < kSc12Cols; ++col) StringGrid1->SetCells(col, kSc12HeadRows + r, t.rows[r][col]);
    const int last = StringGrid1->RowCount() - 1;
    for (int col = 1; col < kSc12Cols; ++col) StringGrid1->SetCells(col, last, t.totals[col]);
    for (int r = 1; r < StringGrid1->RowCount(); ++r) StringGrid1->SetCells(0, r, QString::number(r));
    StringGrid1->show();
    Apply12MonthColumnFilters();
    prgBar1->setValue(22);
    PageControl1->setCurrentWidget(TabSheet2);
}

// Rewrites all heading rows from m_slots and the filter boxes. It runs after a new table and again
// after each filter change, because the place of the group captions depends on the visible
// columns.
void TfrmSc12M::Build12MonthHeader() {
    plat::StringGrid* g = StringGrid1;
    for (int c = 1; c < kSc12Cols; ++c) g->SetCells(c, 0, QString::number(c));
    for (int r = 1; r < kSc12HeadRows; ++r)
        for (int c = 1; c < kSc12Cols; ++c) g->SetCells(c, r, QString());
    g->SetCells(1, 2, QStringLiteral("科目名称"));
    g->SetCells(3, 3, QStringLiteral("计量单位"));
    const bool yearly = rdoGrpY_M->ItemIndex() != 1;
    const QStringList groups = yearly ? QStringList{"年初余额", "借方累计", "贷方累计", "月末余额"}
                                      : QStringList{"月初余额", "借方月计", "贷方月计", "月末余额"};
    // Puts a group's caption into a column that is shown: price if visible, otherwise amount,
    // otherwise quantity. The export skips hidden columns and would lose a caption placed in one.
    const int at = chkDJ->isChecked() ? 1 : (chkJE->isChecked() ? 2 : 0);
    // m_slots is empty until a table has been built, so the month headings stay blank until then.
    for (int j = 1; j <= 12 && j < m_slots.size(); ++j) {
        const int b = 12 * j - 8;
        const QString month = QString::number(m_slots[j].year) + QStringLiteral("年") +
                              QString::number(m_slots[j].month) + QStringLiteral("月");
        for (int c = b; c < b + 12; ++c) g->SetCells(c, 1, month);
        for (int k = 0; k < 4; ++k) {
            // Example: slot 2 starts at column 16; its closing group with the price visible gets
            // the caption in 16 + 9 + 1 = 26.
            g->SetCells(b + 3 * k + at, 2, groups[k]);
            g->SetCells(b + 3 * k, 3, QStringLiteral("数量"));
            g->SetCells(b + 3 * k + 1, 3, QStringLiteral("单价"));
            g->SetCells(b + 3 * k + 2, 3, QStringLiteral("金额"));
        }
    }
}

// Sets the width of every month column from the boxes; the cell contents stay as they are. If all
// boxes of a set are off, one is ticked again and the result is false, but the filter is still
// applied with the corrected boxes.
bool TfrmSc12M::Apply12MonthColumnFilters(QCheckBox* clicked) {
    bool ok = true;
    if (!chkQcYe->isChecked() && !chkJF->isChecked() && !chkDF->isChecked() && !chkQmYe->isChecked()) {
        plat::ShowMessage(QStringLiteral("期初、借、贷、余额　四个至少要勾选一个！"));
        chkQmYe->setChecked(true);
        ok = false;
    }
    if (!chkSL->isChecked() && !chkDJ->isChecked() && !chkJE->isChecked()) {
        plat::ShowMessage(QStringLiteral("数量、单价、金额　三个至少要勾选一个！"));
        chkJE->setChecked(true);
        ok = false;
    }
    Q_UNUSED(clicked);
    // A table of accounts has no quantities or prices, so only the amount column is kept and the
    // choice is taken off the screen.
    if (m_kind == kSc12Accounts) {
        chkSL->setChecked(false);
        chkDJ->setChecked(false);
        chkJE->setChecked(true);
        Panel6->hide();
    } else {
        Panel6->show();
    }
    plat::StringGrid* g = StringGrid1;
    g->hide();
    const bool groups[4] = {chkQcYe->isChecked(), chkJF->isChecked(), chkDF->isChecked(), chkQmYe->isChecked()};
    for (int c = kSc12FirstBlock; c <= kSc12LastBlock; ++c) {
        // A column needs its month, its group and its kind of figure ticked. Column 26 asks for
        // month box 2, the closing balance and the price. A width of -1 hides it, and the export
        // goes by the same width.
        bool shown = chkM[Sc12BlockOf(c) - 1]->isChecked() && groups[Sc12GroupOf(c)];
        if (Sc12IsQuantityCol(c)) shown = shown && chkSL->isChecked();
        if (Sc12IsPriceCol(c)) shown = shown && chkDJ->isChecked();
        if (Sc12IsAmountCol(c)) shown = shown && chkJE->isChecked();
        g->SetColWidths(c, shown ? 120 : -1);
    }
    g->SetColWidths(0, 35);
    g->SetColWidths(1, 200);
    for (int c : {2, 3, int(kSc12CodeCol), int(kSc12IdCol), int(kSc12NameCol)}) g->SetColWidths(c, -1);
    // With amounts alone, the third heading row would repeat one word in every column, so it is
    // hidden.
    g->setRowHidden(3, !chkSL->isChecked() && !chkDJ->isChecked());
    // Has to come after the boxes are settled, since the captions move to a column that is still
    // visible.
    Build12MonthHeader();
    g->show();
    return ok;
}

// Four fixed columns are the row number, the name and the two hidden ones before the first month
// block; one is the row number alone.
void TfrmSc12M::chkLockLeftClick() { StringGrid1->SetFixedCols(chkLockLeft->isChecked() ? 4 : 1); }

void TfrmSc12M::btnToXlsClick() {
    // A table without any data rows still has its totals row, so one row below the headings counts
    // as empty.
    if (StringGrid1->RowCount() <= kSc12HeadRows + 1) {
        plat::ShowMessage(QStringLiteral("没有数据或数据太少，不予导出（请先查询出数据再导出！"));
        return;
    }
    // The columns the grid shows, side by side from column B; the figures as numbers.
    plat::StringGrid* g = StringGrid1;
    ExportScSheet(
        m_app, cmbZT->currentText().trimmed() + QStringLiteral("_科目12个月数据表.xls"), [g](plat::sheet::Sheet& sh) {
            int col = 1;
            for (int c = 0; c < g->ColCount(); ++c) {
                // The filters give hidden columns a width of -1 and visible ones at least 35, so
                // this limit tells them apart. Rows are not tested, so the third heading row is
                // exported even while the grid hides it.
                if (g->ColWidths(c) <= 10) continue;
                ++col;
                for (int r = 0; r < g->RowCount(); ++r) {
                    const QString t = g->Cells(c, r).trimmed();
                    double v = 0;
                    if (t.isEmpty()) continue;
                    // Only figures in the month blocks become numbers. Headings, row numbers and
                    // account names go out as text, which keeps a code from being turned into a
                    // number.
                    if (r >= kSc12HeadRows && c >= kSc12FirstBlock && TryStrToFloat(t, v)) {
                        if (!sh.SetNumber(r + 1, col, v) ||
                            !sh.SetNumberFormat(plat::sheet::Range::Cell(r + 1, col), plat::sheet::kAmountFormat))
                            return false;
                    } else if (!sh.SetText(r + 1, col, t)) {
                        return false;
                    }
                }
            }
            return true;
        });
}

// Paints a cell; the two heading rows of the month blocks are drawn as bands over several columns,
// each cell drawing with the range of its whole band.
void TfrmSc12M::DrawCell(QPainter& p, int col, int row, const QRect& rect) {
    QString text = StringGrid1->Cells(col, row).trimmed();
    if (row >= kSc12HeadRows && col >= kSc12FirstBlock && col <= kSc12LastBlock) text = AmountCellText(text);
    // The month names its block; a group's caption spans its three columns.
    if (row == 1 && col >= kSc12FirstBlock && col <= kSc12LastBlock) {
        // Column 30 belongs to block 3, which covers columns 28 to 39. Odd and even blocks
        // alternate in colour so that neighbouring months can be told apart.
        const int b = 12 * Sc12BlockOf(col) - 8;
        DrawAcrossColumns(p, StringGrid1, row, b, b + 11, rect, text,
                          Sc12BlockOf(col) % 2 == 1 ? QColor(144, 238, 144) : QColor(135, 206, 250));
        return;
    }
    if (row == 2 && col >= kSc12FirstBlock && col <= kSc12LastBlock) {
        const int g = col - (col - kSc12FirstBlock) % 3;
        QString caption;
        // The header puts the caption into just one of the three columns, depending on the
        // filters, so it is searched for across the group.
        for (int c = g; c < g + 3 && caption.isEmpty(); ++c) caption = StringGrid1->Cells(c, 2).trimmed();
        DrawAcrossColumns(p, StringGrid1, row, g, g + 2, rect, caption, StringGrid1->palette().button().color());
        return;
    }
    DrawOutputCell(p, StringGrid1, col, row, rect, text,
                   row >= kSc12HeadRows && col == 1 ? Qt::AlignLeft : Qt::AlignHCenter);
}

}  // namespace lg
