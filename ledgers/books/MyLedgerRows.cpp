/*
 * Opens the four book queries and turns their rows into LedgerRow values, month-end balances and
 * amount text. Both open functions share BookSql, which checks the request and builds the outer
 * statement, and then pass the code limits, year and totals-only mark on as query parameters.
 * Reading goes through LedgerRowReader, which tolerates fields a book lacks. The functions that
 * walk a book move its cursor and put it back on the first row, so callers must not expect their
 * position to survive.
 */
#include "ledgers/books/MyLedgerRows.h"

#include "core/MyNumbers.h"

namespace lg {

QString BookQueryOfKind(int kind) {
    switch (kind) {
    case 1: return kBookGeneral;
    case 2: return kBookDetail;
    case 3: return kBookAux;
    case 4: return kBookJournal;
    default: return {};
    }
}

bool IsSubjectBook(const QString& query) { return query == kBookAux || query == kBookJournal; }

// Looks up each index once, so reading a row needs no search by name. A negative index marks a
// field this query does not have. The reader keeps a reference, so the dataset must outlive it and
// keep its field order.
LedgerRowReader::LedgerRowReader(const plat::Dataset& b)
    : m_book(b),
      m_flag(b.FieldIndex("flag")),
      m_year(b.FieldIndex("year")),
      m_month(b.FieldIndex("month")),
      m_day(b.FieldIndex("day")),
      m_pzh(b.FieldIndex("pzh")),
      m_fjs(b.FieldIndex("fjs")),
      m_zy(b.FieldIndex("zy")),
      m_kjfx(b.FieldIndex("kjfx")),
      m_jfje(b.FieldIndex("jfje")),
      m_dfje(b.FieldIndex("dfje")),
      m_yeje(b.FieldIndex("yeje")),
      m_kjdm(b.FieldIndex("kjdm")),
      m_fzdm1(b.FieldIndex("fzdm1")),
      m_jfsl(b.FieldIndex("jfsl")),
      m_dfsl(b.FieldIndex("dfsl")),
      m_jfdj(b.FieldIndex("jfdj")),
      m_dfdj(b.FieldIndex("dfdj")),
      m_yesl(b.FieldIndex("yesl")),
      m_yedj(b.FieldIndex("yedj")),
      m_fzkmmc2(b.FieldIndex("fzkmmc2")),
      m_qtxx1(b.FieldIndex("qtxx1")),
      m_qtxx2(b.FieldIndex("qtxx2")),
      m_ends(b.FieldIndex("ends")) {}

// The three helpers turn a missing field into 0 or empty text, which lets one routine serve all
// four books.
LedgerRow LedgerRowReader::Read() const {
    const plat::Dataset& b = m_book;
    auto integer = [&](int i) { return i >= 0 ? b.AsInteger(i) : 0; };
    auto number = [&](int i) { return i >= 0 ? b.AsFloat(i) : 0.0; };
    auto text = [&](int i) { return i >= 0 ? b.AsString(i) : QString(); };
    LedgerRow r;
    r.flag = integer(m_flag);
    r.year = integer(m_year);
    r.month = integer(m_month);
    r.day = integer(m_day);
    r.pzh = integer(m_pzh);
    r.fjs = integer(m_fjs);
    r.zy = text(m_zy);
    r.kjfx = integer(m_kjfx);
    r.jfje = number(m_jfje);
    r.dfje = number(m_dfje);
    r.yeje = number(m_yeje);
    r.kjdm = text(m_kjdm);
    // Read as a 64-bit value, matching the qint64 subject id that the books are filtered by.
    r.fzdm1 = m_fzdm1 >= 0 ? b.AsLargeInt(m_fzdm1) : 0;
    r.jfsl = number(m_jfsl);
    r.dfsl = number(m_dfsl);
    r.jfdj = number(m_jfdj);
    r.dfdj = number(m_dfdj);
    r.yesl = number(m_yesl);
    r.yedj = number(m_yedj);
    r.fzkmmc2 = text(m_fzkmmc2);
    r.qtxx1 = text(m_qtxx1);
    r.qtxx2 = text(m_qtxx2);
    // Both conditions are needed: ends counts only on a month total, and a book without that field
    // gives 0, so its rows never claim to end a month.
    r.endsMonth = r.flag == kLedgerMonthTotal && integer(m_ends) == 1;
    return r;
}

LedgerRow ReadLedgerRow(const plat::Dataset& b) { return LedgerRowReader(b).Read(); }

std::vector<LedgerRow> ReadLedgerRows(plat::Dataset& book) {
    std::vector<LedgerRow> rows;
    if (!book.Active()) return rows;
    rows.reserve(size_t(book.RecordCount()));
    // One reader serves the whole walk; ReadLedgerRow would look up every field again for each
    // row.
    const LedgerRowReader reader(book);
    for (book.First(); !book.Eof(); book.Next()) rows.push_back(reader.Read());
    book.First();
    return rows;
}

// The added z makes an upper limit for text comparison: for code 1001 the range 1001 to 1001z
// takes in 100101, because a digit sorts before z, but not 1002.
LedgerBookRange AccountAndBelow(const QString& code, const QString& yearText, int month1, int month2) {
    return {code, code + QLatin1Char('z'), yearText, month1, month2, std::nullopt};
}

LedgerBookRange OneAccount(const QString& code, const QString& yearText, int month1, int month2) {
    return {code, code, yearText, month1, month2, std::nullopt};
}

namespace {

// The statement over the saved query, or empty when the book cannot be asked for.
QString BookSql(const QString& query, const LedgerBookRange& r, QVariantList& binds) {
    // The query name is put into the SQL text and cannot be bound, so only the four known names
    // are let through.
    const QStringList known{kBookGeneral, kBookDetail, kBookAux, kBookJournal};
    if (!known.contains(query)) return {};
    const QString year = r.yearText.trimmed();
    bool ok = false;
    // Only the success flag matters; the year itself is passed on as text by the callers.
    year.toInt(&ok);
    if (!ok) return {};
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE month >= ? AND month <= ?").arg(query);
    // The values must follow the order of the question marks: first month, last month, then the
    // subject id if there is one.
    binds = {r.month1, r.month2};
    if (IsSubjectBook(query)) {
        if (!r.subjectId) return {};
        sql += QStringLiteral(" AND fzdm1 = ?");
        binds << *r.subjectId;
    }
    return sql;
}

// The fourth parameter of the general ledger: "1" for its totals-only view.
QString TotalsOnlyParam(const QString& query, const LedgerBookRange& r) {
    return r.totalsOnly && query == kBookGeneral ? QStringLiteral("1") : QString();
}

}  // namespace

bool OpenLedgerBook(Query& book, const QString& dbFile, const QString& query, const LedgerBookRange& r) {
    // Closing comes before the checks, so a refused request also leaves the book closed and not on
    // its former rows.
    CloseQuery(book);
    QVariantList binds;
    const QString sql = BookSql(query, r, binds);
    if (sql.isEmpty()) return false;
    return OpenQueryArgs(book, dbFile, sql, binds, r.lowCode, r.highCode, r.yearText.trimmed(),
                         TotalsOnlyParam(query, r));
}

bool OpenLedgerBookOn(Query& book, plat::Connection& c, const QString& query, const LedgerBookRange& r) {
    CloseQuery(book);
    QVariantList binds;
    const QString sql = BookSql(query, r, binds);
    if (sql.isEmpty()) return false;
    return OpenQueryOn(book, c, sql, binds, r.lowCode, r.highCode, r.yearText.trimmed(), TotalsOnlyParam(query, r));
}

// Works backwards and files balances by month. With a March line of 500 followed by the March
// total and the cumulative total, the walk passes the cumulative row, meets the month total, steps
// back to the line and files 500 under 3.
MonthEndBalances TakeMonthEndBalances(plat::Dataset& book) {
    MonthEndBalances table;
    if (!book.Active() || book.IsEmpty()) return table;
    const int ends = book.FieldIndex("ends");
    if (ends >= 0) {
        // The same walk, where a month total that ends its month stands for its month's last row
        // (its balance is that row's): a book read without its lines gives the same table.
        const int flag = book.FieldIndex("flag"), month = book.FieldIndex("month"), yeje = book.FieldIndex("yeje");
        auto file = [&] {
            const int m = book.AsInteger(month);
            // The table has 13 slots and slot 0 stays unused, so a month outside 1 to 12 is
            // dropped and cannot index past the array.
            if (m >= 1 && m <= 12) table[size_t(m)] = LedgerAmountText(book.AsFloat(yeje), false);
        };
        for (book.Last(); !book.Bof(); book.Prior()) {
            if (book.AsInteger(flag) != kLedgerMonthTotal) continue;
            // A total that ends its month carries the balance itself, so it is filed directly and
            // the walk goes on with the row before it.
            if (book.AsInteger(ends) == 1) {
                file();
                continue;
            }
            // Otherwise the row before the total is filed under its own month. If that is
            // February's cumulative total, the loop next reaches February's month total, whose own
            // entry then replaces the value.
            book.Prior();
            if (book.Bof()) break;
            file();
        }
        book.First();
        return table;
    }
    // Books without the ends field take this path, where every month total relies on the row
    // before it. The second step back moves past the row just taken, and a total on the very first
    // row has nothing before it and ends the walk.
    book.Last();
    while (!book.Bof()) {
        if (book.AsInteger("flag") == kLedgerMonthTotal) {
            book.Prior();
            if (book.Bof()) break;
            const int m = book.AsInteger("month");
            if (m >= 1 && m <= 12) table[size_t(m)] = LedgerAmountText(book.AsFloat("yeje"), false);
        }
        book.Prior();
    }
    book.First();
    return table;
}

// The old filter is always removed first, so switching off shows every row again. Flag 3 marks
// voucher lines, leaving opening and total rows in the view.
void SetTotalsOnlyView(plat::Dataset& book, bool on) {
    book.SetFilter(QString());
    if (on) book.SetFilter(QStringLiteral("flag <> 3"));
    book.First();
}

QString LedgerAmountText(double value, bool zeroEmpty) {
    // Zero is tested after rounding, so 0.004 counts as zero and becomes empty text, or 0 when
    // zeroEmpty is false. The literal 0.0 replaces a negative zero, which -0.004 could round to,
    // so no minus sign appears.
    const double v = RoundTo(value, 2);
    if (v == 0 && zeroEmpty) return {};
    return FloatToStr(v == 0 ? 0.0 : v);
}

}  // namespace lg
