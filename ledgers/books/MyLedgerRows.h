#pragma once
// The rows of the four book queries of an account set (zbzz13 general ledger, zbmxA13 detail
// ledger, zbmf14 auxiliary ledger, zbmf15 journal), as every ledger, the book print engine and
// the exports read them: one order, one set of flags, one running balance.
//
// A book's rows come in the queries' order and no reader sorts them: the opening row(s) of the
// year, then per month its voucher lines, its month total ("月    计") and directly after it the
// cumulative total ("累    计"). Nothing here writes to a database.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "core/MyDBUtils.h"

namespace lg {

// LedgerRow.flag.
enum LedgerRowFlag : int {
    kLedgerOpening = 0,  // 0 and 1 are both opening rows
    kLedgerOpening1 = 1,
    kLedgerLine = 3,
    kLedgerMonthTotal = 8,
    kLedgerCumTotal = 9,
};

inline const QString kMonthTotalText = QStringLiteral("月    计");
inline const QString kCumTotalText = QStringLiteral("累    计");

// The book queries and the kinds the print engine numbers them by (PrintZbKind).
inline const QString kBookGeneral = QStringLiteral("zbzz13");  // 1
inline const QString kBookDetail = QStringLiteral("zbmxA13");  // 2
inline const QString kBookAux = QStringLiteral("zbmf14");      // 3
inline const QString kBookJournal = QStringLiteral("zbmf15");  // 4
// The query of a book kind 1-4; empty for any other.
QString BookQueryOfKind(int kind);
// True for the two books of one auxiliary subject (their rows carry fzdm1 and quantities).
bool IsSubjectBook(const QString& query);

// One row of a book query. Fields a query does not give stay 0 or empty.
struct LedgerRow {
    int flag = 0;
    int year = 0;
    int month = 0;
    int day = 0;  // voucher lines only
    int pzh = 0;  // voucher lines; on opening and total rows a value shared by every book
    int fjs = 0;  // voucher lines only
    QString zy;
    int kjfx = 0;  // 0 debit, 1 credit
    double jfje = 0, dfje = 0;
    double yeje = 0;   // balance after the row on the kjfx side; defined on every row
    QString kjdm;      // zbmxA13
    qint64 fzdm1 = 0;  // zbmf14, zbmf15
    double jfsl = 0, dfsl = 0, jfdj = 0, dfdj = 0, yesl = 0, yedj = 0;
    QString fzkmmc2, qtxx1, qtxx2;  // zbmf15
    // A month total whose yeje is its month's end balance, as the month's own last row gives it
    // (the field "ends" of the books that carry it; a totals-only read has no lines to give it).
    bool endsMonth = false;

    bool IsOpening() const { return flag == kLedgerOpening || flag == kLedgerOpening1; }
    bool IsLine() const { return flag == kLedgerLine; }
    bool IsTotal() const { return flag == kLedgerMonthTotal || flag == kLedgerCumTotal; }
    // An opening row, a voucher line, or a month total that ends its month: a row whose yeje is
    // a balance the book reached.
    bool CarriesBalance() const { return flag < kLedgerMonthTotal || (flag == kLedgerMonthTotal && endsMonth); }
};

// The current row of an open book.
LedgerRow ReadLedgerRow(const plat::Dataset& book);
// Reads the rows of one open book with its fields looked up once, for walks over many rows.
class LedgerRowReader {
public:
    explicit LedgerRowReader(const plat::Dataset& book);
    LedgerRow Read() const;

private:
    const plat::Dataset& m_book;
    int m_flag, m_year, m_month, m_day, m_pzh, m_fjs, m_zy, m_kjfx, m_jfje, m_dfje, m_yeje, m_kjdm, m_fzdm1, m_jfsl,
        m_dfsl, m_jfdj, m_dfdj, m_yesl, m_yedj, m_fzkmmc2, m_qtxx1, m_qtxx2, m_ends;
};
// Every row that passes the book's filter, in order.
std::vector<LedgerRow> ReadLedgerRows(plat::Dataset& book);

// The book's parameters as the callers pass them: (code, code) for one account, (code, code +
// "z") for every account whose code begins with it.
struct LedgerBookRange {
    QString lowCode, highCode;
    QString yearText;  // the year edit's text; digits only
    int month1 = 1, month2 = 12;
    std::optional<qint64> subjectId;  // zbmf14, zbmf15: the auxiliary subject (fzkmGL.id)
    // The totals-only view only: the general ledger then reads its opening and total rows from the
    // balances and the month totals alone, without a line; the other books are read whole (the
    // view's filter hides their lines). TakeMonthEndBalances gives the same table from either.
    bool totalsOnly = false;
};
// The range of every account below `code` and of the account itself.
LedgerBookRange AccountAndBelow(const QString& code, const QString& yearText, int month1, int month2);
LedgerBookRange OneAccount(const QString& code, const QString& yearText, int month1, int month2);

// OpenLedgerBook: closes what `book` holds and opens the rows of the query whose month lies in
// the range (and, for the subject books, whose fzdm1 is the subject). The months and the id are
// bound; an unknown query name, a subject book without a subject or a year that is not a number
// opens nothing. False (with the database error shown) when it did not open.
bool OpenLedgerBook(Query& book, const QString& dbFile, const QString& query, const LedgerBookRange& range);
// As OpenLedgerBook, on the caller's connection.
bool OpenLedgerBookOn(Query& book, plat::Connection& c, const QString& query, const LedgerBookRange& range);

// The month-end balance table: index = month 1-12 (0 unused), the balance as text, empty where
// the book has none.
using MonthEndBalances = std::array<QString, 13>;
// TakeMonthEndBalances, on the whole book before any row filter: walking back from the last row,
// the yeje of the row directly before a month total is filed under that row's month (a month's
// last line gives its closing balance, an opening row the opening balance; a row taken is not
// examined again as a month total). A month without such a row stays empty. In a book whose month
// totals say which months end with rows of their own (the field "ends"), such a total stands for
// its month's last row, whose balance it carries, so the book needs no lines for the table. The
// book is left on its first row.
MonthEndBalances TakeMonthEndBalances(plat::Dataset& book);

// The totals-only view ("只显示月计累计，不显示明细数据"): the filter "flag <> 3" on or off.
void SetTotalsOnlyView(plat::Dataset& book, bool on);

// A book amount as the grids and sheets show it: rounded to 2 places, the shortest decimal text,
// empty for 0 when zeroEmpty is set.
QString LedgerAmountText(double value, bool zeroEmpty = true);

}  // namespace lg
