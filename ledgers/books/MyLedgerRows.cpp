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

LedgerRow ReadLedgerRow(const plat::Dataset& b) {
    LedgerRow r;
    auto integer = [&](const char* f) { return b.HasField(f) ? b.AsInteger(f) : 0; };
    auto number = [&](const char* f) { return b.HasField(f) ? b.AsFloat(f) : 0.0; };
    auto text = [&](const char* f) { return b.HasField(f) ? b.AsString(f) : QString(); };
    r.flag = integer("flag");
    r.year = integer("year");
    r.month = integer("month");
    r.day = integer("day");
    r.pzh = integer("pzh");
    r.fjs = integer("fjs");
    r.zy = text("zy");
    r.kjfx = integer("kjfx");
    r.jfje = number("jfje");
    r.dfje = number("dfje");
    r.yeje = number("yeje");
    r.kjdm = text("kjdm");
    r.fzdm1 = b.HasField("fzdm1") ? b.AsLargeInt("fzdm1") : 0;
    r.jfsl = number("jfsl");
    r.dfsl = number("dfsl");
    r.jfdj = number("jfdj");
    r.dfdj = number("dfdj");
    r.yesl = number("yesl");
    r.yedj = number("yedj");
    r.fzkmmc2 = text("fzkmmc2");
    r.qtxx1 = text("qtxx1");
    r.qtxx2 = text("qtxx2");
    return r;
}

std::vector<LedgerRow> ReadLedgerRows(plat::Dataset& book) {
    std::vector<LedgerRow> rows;
    if (!book.Active()) return rows;
    rows.reserve(size_t(book.RecordCount()));
    for (book.First(); !book.Eof(); book.Next()) rows.push_back(ReadLedgerRow(book));
    book.First();
    return rows;
}

LedgerBookRange AccountAndBelow(const QString& code, const QString& yearText, int month1, int month2) {
    return {code, code + QLatin1Char('z'), yearText, month1, month2, std::nullopt};
}

LedgerBookRange OneAccount(const QString& code, const QString& yearText, int month1, int month2) {
    return {code, code, yearText, month1, month2, std::nullopt};
}

namespace {

// The statement over the saved query, or empty when the book cannot be asked for.
QString BookSql(const QString& query, const LedgerBookRange& r, QVariantList& binds) {
    const QStringList known{kBookGeneral, kBookDetail, kBookAux, kBookJournal};
    if (!known.contains(query)) return {};
    const QString year = r.yearText.trimmed();
    bool ok = false;
    year.toInt(&ok);
    if (!ok) return {};
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE month >= ? AND month <= ?").arg(query);
    binds = {r.month1, r.month2};
    if (IsSubjectBook(query)) {
        if (!r.subjectId) return {};
        sql += QStringLiteral(" AND fzdm1 = ?");
        binds << *r.subjectId;
    }
    return sql;
}

}  // namespace

bool OpenLedgerBook(Query& book, const QString& dbFile, const QString& query, const LedgerBookRange& r) {
    CloseQuery(book);
    QVariantList binds;
    const QString sql = BookSql(query, r, binds);
    if (sql.isEmpty()) return false;
    return OpenQueryArgs(book, dbFile, sql, binds, r.lowCode, r.highCode, r.yearText.trimmed());
}

bool OpenLedgerBookOn(Query& book, plat::Connection& c, const QString& query, const LedgerBookRange& r) {
    CloseQuery(book);
    QVariantList binds;
    const QString sql = BookSql(query, r, binds);
    if (sql.isEmpty()) return false;
    return OpenQueryOn(book, c, sql, binds, r.lowCode, r.highCode, r.yearText.trimmed());
}

MonthEndBalances TakeMonthEndBalances(plat::Dataset& book) {
    MonthEndBalances table;
    if (!book.Active() || book.IsEmpty()) return table;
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

void SetTotalsOnlyView(plat::Dataset& book, bool on) {
    book.SetFilter(QString());
    if (on) book.SetFilter(QStringLiteral("flag <> 3"));
    book.First();
}

QString LedgerAmountText(double value, bool zeroEmpty) {
    const double v = RoundTo(value, 2);
    if (v == 0 && zeroEmpty) return {};
    return FloatToStr(v == 0 ? 0.0 : v);
}

}  // namespace lg
