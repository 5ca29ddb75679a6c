/*
 * Holds the result of an SQL query in memory as packed byte records and lets a caller walk,
 * search, sort and edit it, writing changes back through SQLite. Opening prepares the query, reads
 * the column names and their source tables, and packs the rows into chunks; m_rows points at the
 * records, while m_view lists the visible row numbers in display order, with m_pos as the cursor
 * into it. Field reads go through Current, which picks the edit buffer during an edit and the
 * packed record otherwise. A cursor move first settles a pending edit through CheckBrowse, so it
 * can run SQL and can be refused.
 */
#include "platform/db/Dataset.h"

#include <sqlite3.h>

#include <QVarLengthArray>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/db/Values.h"
#include "platform/text/Gbk.h"

namespace plat {
namespace {

// Shared by all datasets in the process and read without a lock. While it is null, Fail only
// returns its text and nothing is reported.
void (*g_reporter)(const QString&) = nullptr;

// Upper bound for the doubling in NewChunk. A single record that needs more than this still gets a
// chunk of its own size.
constexpr size_t kMaxChunk = 8 * 1024 * 1024;
// Rows read one column call at a time before a result counts as large.
constexpr size_t kProbeRows = 512;

// Record tags. A small integer is its own tag; the rest carry their payload after the tag.
enum : uint8_t {
    // Skip and Decode test for kTagSmall first, so the other tags must stay below 16. A new tag
    // with a payload needs a case in both, or Skip would step over the tag alone and misread the
    // fields after it.
    kTagNull = 0,
    kTagInt = 1,     // zigzag varint
    kTagFloat = 2,   // 8 bytes
    kTagZero = 3,    // the real 0.0
    kTagText = 4,    // varint length, bytes
    kTagBlob = 5,    // varint length, bytes
    kTagEmpty = 6,   // the empty text
    kTagSmall = 16,  // 16 + n for the integers 0 .. 239
};
// The largest n for which 16 + n still fits the tag byte: 16 + 239 = 255.
constexpr qint64 kSmallMax = 255 - kTagSmall;

// Writes seven bits at a time, lowest first, with the high bit set on each byte but the last. 300
// becomes 0xAC 0x02. A 64-bit value takes at most ten bytes, which the callers reserve beforehand
// because nothing is checked here.
inline uint8_t* PutVarint(uint8_t* p, uint64_t v) {
    while (v >= 0x80) {
        *p++ = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
    }
    *p++ = static_cast<uint8_t>(v);
    return p;
}

// Reads what PutVarint wrote and returns the position after it. There is no end check, so p must
// stand at the start of a varint.
inline const uint8_t* GetVarint(const uint8_t* p, uint64_t& v) {
    v = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t b = *p++;
        v |= static_cast<uint64_t>(b & 0x7f) << shift;
        if (b < 0x80) return p;
    }
}

// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. A plain cast would turn -1 into a ten-byte varint.
inline uint64_t ZigZag(qint64 v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
inline qint64 UnZigZag(uint64_t v) { return static_cast<qint64>(v >> 1) ^ -static_cast<qint64>(v & 1); }

using Folded = QVarLengthArray<char16_t, 48>;

// Lowers only A to Z and leaves other letters as they are, so a name folds the same way whatever
// encoding it arrives in. ReadColumns and LookUp must both use it, or stored and requested names
// would not meet.
void Fold(QAnyStringView name, Folded& out) {
    out.clear();
    auto put = [&out](char16_t u) { out.append(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u); };
    name.visit([&](auto v) {
        using V = decltype(v);
        if constexpr (std::is_same_v<V, QStringView>) {
            for (QChar c : v) put(c.unicode());
        } else if constexpr (std::is_same_v<V, QLatin1StringView>) {
            for (char c : v) put(static_cast<unsigned char>(c));
        } else {
            // Pure ASCII bytes are UTF-16 units already, so this path saves building a QString.
            // One byte of 0x80 or more sends the whole name through real UTF-8 decoding.
            bool ascii = true;
            for (char c : v) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
            if (ascii) {
                for (char c : v) put(static_cast<unsigned char>(c));
            } else {
                const QString s = v.toString();
                for (QChar c : s) put(c.unicode());
            }
        }
    });
}

// Takes UTF-16 units that are already folded; names that differ only in ASCII case then start
// their probe at the same slot.
uint32_t Hash(const char16_t* p, qsizetype n) {
    uint32_t h = 2166136261u;
    for (qsizetype i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 reads as 0.3.
QString NumberText(double d) { return QString::number(d, 'g', 15); }

// Makes an SQL identifier by doubling inner quotes, so a"b becomes "a""b". It is needed because
// table and column names cannot be bound as parameters.
QString Quote(QString name) { return '"' + name.replace('"', QStringLiteral("\"\"")) + '"'; }

// Text counts as true when it starts with T or Y in either case, or when it is a number other than
// zero. "yes" and "-1" are true; "no", "0.0" and blanks are false.
bool TruthText(const QString& s) {
    const QString t = s.trimmed();
    if (t.isEmpty()) return false;
    const QChar c = t[0].toUpper();
    if (c == 'T' || c == 'Y') return true;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d != 0;
}

// Gives an edited value the same text its packed form would give in AsString, with doubles at 15
// digits. Null becomes a null string.
QString VariantString(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return NumberText(v.toDouble());
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

// Strings are trimmed before conversion, so " 12.5 " gives 12.5. Null and text that is not a
// number give 0, with no error raised.
double VariantFloat(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    return ok ? d : 0;
}

}  // namespace

void SetDatasetErrorReporter(void (*reporter)(const QString&)) { g_reporter = reporter; }

// Writes one record straight into the dataset's memory; a record that outgrows the last chunk
// moves whole to a fresh one.
struct Dataset::Writer {
    Dataset& d;
    uint8_t* start;
    uint8_t* cur;

    explicit Writer(Dataset& ds) : d(ds), start(ds.m_out), cur(ds.m_out) {}
    // Makes sure n more bytes fit behind cur. When they don't, the part already written is copied
    // to the new chunk, because a record must be contiguous for Skip and Decode. The old chunk
    // stays in m_chunks, so start is still readable during the copy, and records finished earlier
    // keep their addresses.
    void Need(size_t n) {
        if (static_cast<size_t>(d.m_outEnd - cur) >= n) return;
        const size_t used = static_cast<size_t>(cur - start);
        d.NewChunk(used + n);
        if (used) std::memcpy(d.m_out, start, used);
        start = d.m_out;
        cur = start + used;
    }
    void Null() {
        Need(1);
        *cur++ = kTagNull;
    }
    // Reserves the tag plus the longest varint, 1 + 10 bytes. 5 is stored as the single byte 21,
    // while 300 takes three: the tag, then zigzag 600 as 0xD8 0x04.
    void Int(qint64 v) {
        Need(11);
        if (v >= 0 && v <= kSmallMax) {
            *cur++ = static_cast<uint8_t>(kTagSmall + v);
            return;
        }
        *cur++ = kTagInt;
        cur = PutVarint(cur, ZigZag(v));
    }
    void Float(double v) {
        Need(9);
        // Negative zero compares equal to 0, so the sign is tested as well; it takes the 8-byte
        // form and keeps its sign.
        if (v == 0 && !std::signbit(v)) {
            *cur++ = kTagZero;
            return;
        }
        *cur++ = kTagFloat;
        std::memcpy(cur, &v, 8);
        cur += 8;
    }
    // Reserves tag, length and payload in one go, so the bytes cannot be split across chunks. Only
    // empty text has the one-byte form; an empty blob keeps its own tag with length 0 and so still
    // reads back as a blob.
    void Bytes(uint8_t tag, const char* s, size_t len) {
        Need(11 + len);
        if (len == 0 && tag == kTagText) {
            *cur++ = kTagEmpty;
            return;
        }
        *cur++ = tag;
        cur = PutVarint(cur, len);
        if (len) std::memcpy(cur, s, len);
        cur += len;
    }
    // Packs an edited value. db::StorageOf picks the storage class, so the record has the same few
    // types as one read from SQLite.
    void Value(const QVariant& v) {
        switch (db::StorageOf(v)) {
        case db::StoreAs::Null: return Null();
        case db::StoreAs::Integer: return Int(v.toLongLong());
        case db::StoreAs::Real: return Float(v.toDouble());
        case db::StoreAs::Blob: {
            const QByteArray b = v.toByteArray();
            return Bytes(kTagBlob, b.constData(), static_cast<size_t>(b.size()));
        }
        case db::StoreAs::Text: {
            const QByteArray u = db::StoredText(v).toUtf8();
            return Bytes(kTagText, u.constData(), static_cast<size_t>(u.size()));
        }
        }
    }
    // Moves m_out past the record, which is what makes it permanent. If writing stops before this,
    // the next Writer starts at the same m_out and overwrites the partial bytes. Two Writers must
    // therefore not be active on one dataset.
    const uint8_t* Finish() {
        Need(1);  // a record of no fields still has an address of its own
        d.m_out = cur;
        return start;
    }
};

Dataset::Dataset() = default;
Dataset::~Dataset() = default;

// Takes ownership of the connection and keeps it for later Post and Delete calls, until Close
// releases it. A null connection is reported as a failed Result.
Result Dataset::Open(std::unique_ptr<Connection> conn, const QString& sql, const QVariantList& binds,
                     const QStringList& params) {
    Close();
    m_owned = std::move(conn);
    m_conn = m_owned.get();
    if (!m_conn) return Result::Fail(QStringLiteral("连接未打开。"));
    const Result r = Run(sql, binds, params);
    if (r) return r;
    m_owned.reset();  // a closed query keeps no connection (nor the file's lock) open
    m_conn = nullptr;
    return r;
}

// Borrows the connection: only its address is kept, so it has to live until the dataset is closed,
// since Post and Delete use it too.
Result Dataset::Open(Connection& conn, const QString& sql, const QVariantList& binds, const QStringList& params) {
    Close();
    m_conn = &conn;
    return Run(sql, binds, params);
}

// Reads the whole result before returning. The first rows are fetched one column call at a time;
// if more remain, the query is either restarted through lg_fetch or simply continued. The state
// becomes Browse only after the last step ended well, and a failure while reading closes the
// dataset again.
Result Dataset::Run(const QString& sql, const QVariantList& binds, const QStringList& params) {
    m_sql = sql;
    sqlite3_stmt* st = nullptr;
    if (Result r = m_conn->Prepare(sql, binds, params, &st); !r) return r;
    ReadColumns(st);
    int rc = Step(st, false, kProbeRows);
    // A large result is read again, from the start, through lg_fetch, which is faster per row
    // than one more statement to prepare is for a small result; but not one that sorted: its
    // first row came after most of its work (a sorted or windowed result, the books), which a
    // second run would do once more.
    const bool sorted = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_SORT, 0) > 0;
    if (rc == SQLITE_ROW) {
        if (sqlite3_stmt* w = sorted ? nullptr : Wrapped(st, binds, params)) {
            sqlite3_finalize(st);
            st = w;
            // The wrapped statement starts at the first row, so the rows already probed must go or
            // they would appear twice.
            ClearRows();
            rc = Step(st, true, 0);
        } else {
            // Continues the same statement, so the next row read is the one after the last probed.
            rc = Step(st, false, 0);
        }
    }
    sqlite3_finalize(st);
    // The statement has ended: the whole result is in memory and the read lock is gone.
    const Result r = Finish(rc);
    if (!r) {
        Close();
        return r;
    }
    m_state = State::Browse;
    // Both Opens closed the dataset first, which cleared filter and sort, so this first view lists
    // the rows in the order SQLite gave them.
    Rebuild();
    return r;
}

// Builds the name table that LookUp probes. A slot holds field index + 1, and 0 marks it free. The
// table is a power of two and at least twice the field count, so three fields get 8 slots; the
// free slots guarantee that a probe ends.
void Dataset::ReadColumns(sqlite3_stmt* st) {
    const int n = sqlite3_column_count(st);
    m_names.resize(n);
    m_folded.resize(n);
    m_origins.resize(n);
    size_t size = 1;
    while (size < static_cast<size_t>(n) * 2) size <<= 1;
    m_hash.assign(size, 0);
    // Remembered lookups refer to the previous columns and would give wrong indexes for the new
    // ones.
    for (NameHit& h : m_nameHits) h = NameHit();
    Folded f;
    for (int i = 0; i < n; ++i) {
        m_names[i] = QString::fromUtf8(sqlite3_column_name(st, i));
        Fold(m_names[i], f);
        m_folded[i] = std::u16string(f.constData(), f.size());
        // SQLite names the real table and column behind a result column, whatever its alias, and
        // returns null for an expression. Post relies on this to tell which fields can be written
        // back.
        const char* t = sqlite3_column_table_name(st, i);
        const char* c = sqlite3_column_origin_name(st, i);
        m_origins[i] = {t ? QString::fromUtf8(t) : QString(), c ? QString::fromUtf8(c) : QString()};
        // The first of several fields of one name is the one found by name.
        uint32_t h = Hash(f.constData(), f.size()) & (size - 1);
        bool dup = false;
        while (m_hash[h] != 0) {
            if (m_folded[m_hash[h] - 1] == m_folded[i]) dup = true;
            h = (h + 1) & (size - 1);
        }
        if (!dup) m_hash[h] = static_cast<uint32_t>(i + 1);
    }
}

// Wraps the query in a common table expression whose columns are handed to lg_fetch, so one SQL
// function call delivers a whole row. Returns null whenever this doesn't fit or doesn't prepare,
// and Run then carries on with the original statement.
sqlite3_stmt* Dataset::Wrapped(sqlite3_stmt* st, const QVariantList& binds, const QStringList& params) {
    const int n = sqlite3_column_count(st);
    if (n < 1 || n > 100 || !sqlite3_stmt_readonly(st)) return nullptr;
    QByteArray text(sqlite3_sql(st));
    // Only a query: SELECT, WITH or VALUES first (after blanks and comments).
    qsizetype i = 0;
    for (;;) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (text.mid(i, 2) == "--") {
            const qsizetype e = text.indexOf('\n', i);
            i = e < 0 ? text.size() : e + 1;
        } else if (text.mid(i, 2) == "/*") {
            const qsizetype e = text.indexOf("*/", i + 2);
            i = e < 0 ? text.size() : e + 2;
        } else {
            break;
        }
    }
    const QByteArray first = text.mid(i, 6).toLower();
    if (!first.startsWith("select") && !first.startsWith("with") && !first.startsWith("values")) return nullptr;
    // A semicolon inside the parentheses would be a syntax error, so trailing ones are removed.
    text = text.trimmed();
    while (text.endsWith(';')) text = text.chopped(1).trimmed();
    QByteArray cols;
    // Generated names c0, c1 and so on stand in for the query's own, which may repeat or be
    // missing.
    for (int k = 0; k < n; ++k) cols += (k ? ",c" : "c") + QByteArray::number(k);
    // The line break before the closing parenthesis matters: if the query ends in a "--" comment,
    // the parenthesis would otherwise become part of it.
    const QByteArray wrapped = "WITH lg_q(" + cols + ") AS (\n" + text + "\n) SELECT lg_fetch(" + cols + ") FROM lg_q";
    sqlite3_stmt* w = nullptr;
    if (!m_conn->PrepareText(wrapped, binds, params, &w)) return nullptr;
    return w;
}

// Packs one row, from either reading path. The SQLite values are valid only for a short time, so
// their bytes are copied here. The row joins m_rows after its last field is written, so a failed
// allocation leaves no half row in the list.
void Dataset::AddRow(int n, sqlite3_value** values) {
    Writer w(*this);
    for (int i = 0; i < n; ++i) {
        sqlite3_value* v = values[i];
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: w.Int(sqlite3_value_int64(v)); break;
        case SQLITE_FLOAT: w.Float(sqlite3_value_double(v)); break;
        case SQLITE_TEXT: {
            // The text is asked for before its length, because this call may convert the value to
            // UTF-8 and sqlite3_value_bytes then counts the converted bytes.
            const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            w.Bytes(kTagText, p, static_cast<size_t>(sqlite3_value_bytes(v)));
            break;
        }
        case SQLITE_BLOB: {
            const char* p = static_cast<const char*>(sqlite3_value_blob(v));
            w.Bytes(kTagBlob, p, static_cast<size_t>(sqlite3_value_bytes(v)));
            break;
        }
        default: w.Null(); break;
        }
    }
    m_rows.push_back(w.Finish());
}

// Drops the rows but keeps the column tables, since the wrapped statement returns the same fields.
// m_out has to be reset along with the chunks, or the next Writer would write into freed memory.
void Dataset::ClearRows() {
    m_rows.clear();
    m_chunks.clear();
    m_chunkSize = 0;
    m_out = m_outEnd = nullptr;
    m_fieldRow = -1;
}

// Adds rows until the statement ends or m_rows holds limit rows; a limit of 0 means no limit.
// SQLITE_ROW as the result means the limit stopped it and more rows may follow. SQLITE_DONE means
// the end, and other codes are failures.
int Dataset::Step(sqlite3_stmt* st, bool wrapped, size_t limit) {
    const int n = FieldCount();
    int rc;
    if (wrapped) {
        // No exception may cross SQLite's frames: a row that cannot be kept fails the statement.
        m_conn->SetRowSink(
            [](void* self, int count, sqlite3_value** values) {
                try {
                    static_cast<Dataset*>(self)->AddRow(count, values);
                    return true;
                } catch (const std::bad_alloc&) {
                    return false;
                }
            },
            this);
        // The body is empty because each step runs lg_fetch, which passes the row to the sink set
        // above.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        // The sink holds a pointer to this dataset, so it must not stay on the connection for
        // later statements.
        m_conn->SetRowSink(nullptr, nullptr);
        return rc;
    }
    std::vector<sqlite3_value*> values(static_cast<size_t>(n));
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = sqlite3_column_value(st, i);
        AddRow(n, values.data());
        if (limit && m_rows.size() >= limit) break;
    }
    return rc;
}

// Sizes the deletion flags to the rows read and turns the last step code into a Result with a
// message for the user.
Result Dataset::Finish(int rc) {
    m_deleted.assign(m_rows.size(), 0);
    if (rc == SQLITE_DONE) return Result::Ok();
    // The low byte is the primary code; an extended code such as SQLITE_BUSY_SNAPSHOT is thereby
    // treated as SQLITE_BUSY.
    const int code = sqlite3_errcode(m_conn->Handle()) & 0xff;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        return Result::Fail(QStringLiteral("无法识别的数据库格式 '%1'。").arg(m_conn->Path()));
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return Result::Fail(QStringLiteral("不能读取记录；当前被锁定。"));
    return Result::Fail(m_conn->EngineError());
}

// The chunks come from std::malloc, so they must go back through std::free and not delete.
void Dataset::FreeDeleter::operator()(char* p) const { std::free(p); }

// Chunks grow 4096, 8192, 16384 and so on up to kMaxChunk, so a small result costs little and a
// large one needs few allocations. Chunks are not resized or moved afterwards, because m_rows and
// decoded values point straight into them.
void Dataset::NewChunk(size_t atLeast) {
    m_chunkSize = std::max(atLeast, std::min(kMaxChunk, m_chunkSize == 0 ? size_t(4096) : m_chunkSize * 2));
    char* p = static_cast<char*>(std::malloc(m_chunkSize));
    if (!p) throw std::bad_alloc();
    m_chunks.emplace_back(p);
    m_out = reinterpret_cast<uint8_t*>(p);
    m_outEnd = m_out + m_chunkSize;
}

// A changed row gets a new record; the old one stays unused until the dataset closes.
void Dataset::StoreRow(uint32_t row, const std::vector<QVariant>& values) {
    Writer w(*this);
    for (const QVariant& v : values) w.Value(v);
    const uint8_t* rec = w.Finish();
    if (row == m_rows.size()) {
        m_rows.push_back(rec);
        m_deleted.push_back(0);
    } else {
        m_rows[row] = rec;
    }
    // The remembered field positions point into the old record and would keep returning the values
    // from before the change.
    if (m_fieldRow == static_cast<int64_t>(row)) m_fieldRow = -1;
}

// Returns the start of the next field without decoding this one. The record has no field count or
// end mark, so callers must stop after the last column themselves.
const uint8_t* Dataset::Skip(const uint8_t* p) {
    const uint8_t tag = *p++;
    if (tag >= kTagSmall) return p;
    switch (tag) {
    case kTagInt: {
        while (*p++ & 0x80) {
        }
        return p;
    }
    case kTagFloat: return p + 8;
    case kTagText:
    case kTagBlob: {
        uint64_t len;
        p = GetVarint(p, len);
        return p + len;
    }
    default: return p;
    }
}

// Unpacks one field. Text and blobs are not copied: v.s points into the chunk, so the result is
// good only while the dataset keeps its rows.
Dataset::Val Dataset::Decode(const uint8_t* p) {
    Val v;
    const uint8_t tag = *p++;
    if (tag >= kTagSmall) {
        v.type = kInt;
        v.i = tag - kTagSmall;
        return v;
    }
    switch (tag) {
    case kTagInt: {
        uint64_t z;
        GetVarint(p, z);
        v.type = kInt;
        v.i = UnZigZag(z);
        break;
    }
    case kTagFloat:
        v.type = kFloat;
        std::memcpy(&v.d, p, 8);
        break;
    case kTagZero: v.type = kFloat; break;
    case kTagEmpty:
        v.type = kText;
        v.s = "";
        break;
    case kTagText:
    case kTagBlob: {
        uint64_t len;
        p = GetVarint(p, len);
        v.type = tag == kTagText ? kText : kBlob;
        v.s = reinterpret_cast<const char*>(p);
        v.len = static_cast<uint32_t>(len);
        break;
    }
    default: break;
    }
    return v;
}

// Finds where a field starts. Fields vary in length, so reaching field 5 means skipping fields 0
// to 4. For the current row each start is kept in m_fieldAt, and reading its columns one after
// another walks the record just once.
const uint8_t* Dataset::FieldRecord(uint32_t row, int index) const {
    // The current row's fields are located as far as they are asked for and remembered; other
    // rows are walked to the field.
    if (m_fieldRow != static_cast<int64_t>(row)) {
        if (m_view.empty() || m_view[m_pos] != row) {
            const uint8_t* p = m_rows[row];
            for (int i = 0; i < index; ++i) p = Skip(p);
            return p;
        }
        // The extra element keeps m_fieldAt[0] valid even when there are no columns.
        m_fieldAt.resize(m_names.size() + 1);
        m_fieldAt[0] = m_rows[row];
        m_fieldKnown = 1;
        m_fieldRow = row;
    }
    while (m_fieldKnown <= static_cast<size_t>(index)) {
        m_fieldAt[m_fieldKnown] = Skip(m_fieldAt[m_fieldKnown - 1]);
        ++m_fieldKnown;
    }
    return m_fieldAt[static_cast<size_t>(index)];
}

// Copies a whole row out in one pass. Fetching by index would walk a row other than the current
// one from its start again for each field.
std::vector<QVariant> Dataset::RowValues(uint32_t row) const {
    std::vector<QVariant> out(m_names.size());
    const uint8_t* p = m_rows[row];
    for (size_t i = 0; i < m_names.size(); ++i) {
        out[i] = ValValue(Decode(p));
        p = Skip(p);
    }
    return out;
}

// Returns to the empty, inactive state. A pending edit is dropped, not posted, and filter and sort
// are forgotten. An owned connection is closed here, while a borrowed one is merely let go.
void Dataset::Close() {
    m_state = State::Inactive;
    m_names.clear();
    m_folded.clear();
    m_origins.clear();
    m_hash.clear();
    for (NameHit& h : m_nameHits) h = NameHit();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_chunks.clear();
    m_chunkSize = 0;
    m_out = m_outEnd = nullptr;
    m_fieldRow = -1;
    m_deleted.clear();
    m_view.clear();
    m_pos = 0;
    m_bof = m_eof = true;
    m_filter.clear();
    m_filterTree.reset();
    m_sort.clear();
    m_sortKeys.clear();
    m_buffer.clear();
    m_changed.clear();
    m_owned.reset();
    m_conn = nullptr;
}

// ---- walking

void Dataset::Rebuild() {
    m_view.clear();
    m_view.reserve(m_rows.size());
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (!m_deleted[r] && (!m_filterTree || Matches(*m_filterTree, static_cast<uint32_t>(r))))
            m_view.push_back(static_cast<uint32_t>(r));
    if (!m_sortKeys.empty()) {
        // The keys of every row are taken out once; the sort then compares them in place.
        const size_t k = m_sortKeys.size();
        // Indexed by row number, not by position in m_view, because the sort passes row numbers to
        // the comparison. With two keys, row 7 uses elements 14 and 15. Slots of hidden rows stay
        // unused.
        std::vector<Val> keys(m_rows.size() * k);
        for (uint32_t r : m_view)
            for (size_t j = 0; j < k; ++j) keys[r * k + j] = FieldVal(r, m_sortKeys[j].field);
        // A stable sort leaves rows with equal keys in the order of the query result.
        std::stable_sort(m_view.begin(), m_view.end(), [&](uint32_t a, uint32_t b) {
            for (size_t j = 0; j < k; ++j) {
                const int c = CompareVals(keys[a * k + j], keys[b * k + j]);
                if (c != 0) return m_sortKeys[j].desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    // The cursor goes to the first visible row, so a caller that wants to stay on a record must
    // find it again.
    m_fieldRow = -1;
    m_pos = 0;
    m_bof = true;
    m_eof = m_view.empty();
}

void Dataset::First() {
    if (!CheckBrowse()) return;
    m_pos = 0;
    m_bof = true;
    m_eof = m_view.empty();
}

// Past the end the cursor stays on the last row and only m_eof is set. A loop must therefore test
// for the end and not for a change of position.
void Dataset::Next() {
    if (!CheckBrowse()) return;
    if (m_pos + 1 < m_view.size()) {
        ++m_pos;
        m_bof = m_eof = false;
    } else {
        m_eof = true;
        m_bof = m_view.empty();
    }
}

void Dataset::Prior() {
    if (!CheckBrowse()) return;
    if (m_pos > 0 && !m_view.empty()) {
        --m_pos;
        m_bof = m_eof = false;
    } else {
        m_bof = true;
        m_eof = m_view.empty();
    }
}

void Dataset::Last() {
    if (!CheckBrowse()) return;
    m_pos = m_view.empty() ? 0 : m_view.size() - 1;
    m_eof = true;
    m_bof = m_view.empty();
}

int Dataset::RecNo() const { return m_view.empty() || !Active() ? 0 : static_cast<int>(m_pos) + 1; }

// Record numbers start at 1, and values out of range are clamped: in a view of 10 rows, 0 goes to
// the first and 99 to the tenth.
void Dataset::SetRecNo(int recNo) {
    if (m_view.empty() || !CheckBrowse()) return;
    m_pos = static_cast<size_t>(std::clamp(recNo, 1, RecordCount()) - 1);
    m_bof = m_eof = false;
}

// Returns the signed distance really moved. From the third of five rows, MoveBy(10) moves 2 and
// sets m_eof, because the target lay beyond the last row; landing exactly on the last row does not
// set it.
int Dataset::MoveBy(int n) {
    if (m_view.empty() || !CheckBrowse()) return 0;
    const long target = static_cast<long>(m_pos) + n;
    const long last = static_cast<long>(m_view.size()) - 1;
    const long to = std::clamp(target, 0L, last);
    const int moved = static_cast<int>(to - static_cast<long>(m_pos));
    m_pos = static_cast<size_t>(to);
    m_bof = target < 0;
    m_eof = target > last;
    return moved;
}

// ---- fields

QString Dataset::FieldName(int index) const {
    return index >= 0 && index < FieldCount() ? m_names[static_cast<size_t>(index)] : QString();
}

// A few recent lookups are remembered by address, length and encoding, since callers tend to pass
// the same literal for row after row. The content is compared as well, because an address can be
// reused for another string. Misses are remembered too, as -1.
int Dataset::FieldIndex(QAnyStringView name) const {
    if (m_hash.empty()) return -1;
    const qsizetype bytes = name.size_bytes();
    const int encoding = name.visit([](auto v) {
        using V = decltype(v);
        return std::is_same_v<V, QStringView> ? 2 : std::is_same_v<V, QLatin1StringView> ? 1 : 0;
    });
    for (const NameHit& hit : m_nameHits)
        if (hit.data == name.data() && hit.bytes == bytes && hit.encoding == encoding &&
            std::memcmp(hit.copy, name.data(), static_cast<size_t>(bytes)) == 0)
            return hit.index;
    const int index = LookUp(name);
    // Longer names would not fit the copy that a hit is checked against, so they go through LookUp
    // each time.
    if (bytes <= static_cast<qsizetype>(sizeof m_nameHits[0].copy)) {
        // Replaces the entries in turn, so the oldest one goes first.
        NameHit& hit = m_nameHits[m_nextHit++ % std::size(m_nameHits)];
        hit.data = name.data();
        hit.bytes = bytes;
        hit.encoding = encoding;
        hit.index = index;
        std::memcpy(hit.copy, name.data(), static_cast<size_t>(bytes));
    }
    return index;
}

// Probes slot after slot from the hash position until the name or a free slot turns up. The mask
// works because the table size is a power of two.
int Dataset::LookUp(QAnyStringView name) const {
    Folded f;
    Fold(name, f);
    const size_t mask = m_hash.size() - 1;
    for (uint32_t h = Hash(f.constData(), f.size()) & mask;; h = (h + 1) & mask) {
        const uint32_t slot = m_hash[h];
        if (slot == 0) return -1;
        const std::u16string& s = m_folded[slot - 1];
        if (static_cast<qsizetype>(s.size()) == f.size() &&
            std::memcmp(s.data(), f.constData(), s.size() * sizeof(char16_t)) == 0)
            return static_cast<int>(slot - 1);
    }
}

// Common entry for the field getters. During an edit it sets edited to the buffered value and
// leaves val alone; otherwise it decodes the field of the current row. False means a bad index or
// no row, and the getters answer that with their empty value.
bool Dataset::Current(int index, Val& val, const QVariant*& edited) const {
    edited = nullptr;
    if (index < 0 || index >= FieldCount()) return false;
    if (Editing()) {
        edited = &m_buffer[static_cast<size_t>(index)];
        return true;
    }
    if (!HasRow()) return false;
    val = FieldVal(m_view[m_pos], index);
    return true;
}

QVariant Dataset::ValValue(const Val& v) {
    switch (v.type) {
    case kInt: return QVariant(static_cast<qlonglong>(v.i));
    case kFloat: return QVariant(v.d);
    case kText: return QVariant(QString::fromUtf8(v.s, v.len));
    case kBlob: return QVariant(QByteArray(v.s, v.len));
    default: return QVariant();
    }
}

QString Dataset::AsString(int index) const {
    Val v;
    const QVariant* e;
    if (!Current(index, v, e)) return {};
    if (e) return VariantString(*e);
    switch (v.type) {
    case kInt: return QString::number(v.i);
    case kFloat: return NumberText(v.d);
    case kText:
    case kBlob: return QString::fromUtf8(v.s, v.len);
    default: return {};
    }
}

// Text is converted on the fly, so a column holding "12.5" reads as 12.5. Null, blobs and text
// that is not a number read as 0.
double Dataset::AsFloat(int index) const {
    Val v;
    const QVariant* e;
    if (!Current(index, v, e)) return 0;
    if (e) return VariantFloat(*e);
    switch (v.type) {
    case kInt: return static_cast<double>(v.i);
    case kFloat: return v.d;
    case kText: {
        bool ok = false;
        const double d = QString::fromUtf8(v.s, v.len).trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    default: return 0;
    }
}

qint64 Dataset::AsLargeInt(int index) const {
    Val v;
    const QVariant* e;
    if (!Current(index, v, e)) return 0;
    // Stored integers return directly, because a double cannot hold all of them exactly beyond
    // 2^53.
    if (!e && v.type == kInt) return v.i;
    // A fractional value rounds to the nearest integer, halves to even.
    return static_cast<qint64>(std::nearbyint(e ? VariantFloat(*e) : AsFloat(index)));
}

int Dataset::AsInteger(int index) const { return static_cast<int>(AsLargeInt(index)); }

bool Dataset::AsBoolean(int index) const {
    Val v;
    const QVariant* e;
    if (!Current(index, v, e)) return false;
    if (e) {
        if (!e->isValid() || e->isNull()) return false;
        if (e->typeId() == QMetaType::QString) return TruthText(e->toString());
        return e->toDouble() != 0;
    }
    switch (v.type) {
    case kInt: return v.i != 0;
    case kFloat: return v.d != 0;
    case kText: return TruthText(QString::fromUtf8(v.s, v.len));
    default: return false;
    }
}

QVariant Dataset::Value(int index) const {
    Val v;
    const QVariant* e;
    if (!Current(index, v, e)) return {};
    return e ? *e : ValValue(v);
}

// A missing field or a missing row also counts as null, as does a field left unset since Append.
bool Dataset::IsNull(int index) const {
    Val v;
    const QVariant* e;
    if (!Current(index, v, e)) return true;
    return e ? (!e->isValid() || e->isNull()) : v.type == kNull;
}

QString Dataset::AsString(QAnyStringView name) const { return AsString(FieldIndex(name)); }
double Dataset::AsFloat(QAnyStringView name) const { return AsFloat(FieldIndex(name)); }
int Dataset::AsInteger(QAnyStringView name) const { return AsInteger(FieldIndex(name)); }
qint64 Dataset::AsLargeInt(QAnyStringView name) const { return AsLargeInt(FieldIndex(name)); }
bool Dataset::AsBoolean(QAnyStringView name) const { return AsBoolean(FieldIndex(name)); }
QVariant Dataset::Value(QAnyStringView name) const { return Value(FieldIndex(name)); }
bool Dataset::IsNull(QAnyStringView name) const { return IsNull(FieldIndex(name)); }

// ---- Locate

bool Dataset::Locate(const QString& field, const QVariant& value, LocateOptions options) {
    return Locate(field, QVariantList{value}, options);
}

// Searches the view from its first row, not from the cursor, and stops at the first row where all
// the listed fields match. When nothing matches, the cursor stays where it is. Field names are
// separated by semicolons and need one value each.
bool Dataset::Locate(const QString& fields, const QVariantList& values, LocateOptions options) {
    if (!Active() || !CheckBrowse()) return false;
    std::vector<int> idx;
    for (const QString& f : fields.split(';', Qt::SkipEmptyParts)) {
        const int i = FieldIndex(f.trimmed());
        if (i < 0) return Fail(QStringLiteral("在对应所需名称或序数的集合中，未找到项目 '%1'。").arg(f.trimmed())).ok;
        idx.push_back(i);
    }
    if (idx.empty() || static_cast<qsizetype>(idx.size()) != values.size()) return false;
    const Qt::CaseSensitivity cs =
        options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options.testFlag(LocateOption::PartialKey);
    // Null matches only null. If either side is a number and both convert, they are compared as
    // numbers, so 7 finds "007" and a partial key has no effect. Two texts are compared as text,
    // so "1" does not find "1.0".
    auto matches = [&](uint32_t row, size_t k) {
        const QVariant have = RowValue(row, idx[k]);
        const QVariant& want = values[static_cast<qsizetype>(k)];
        const bool haveNull = !have.isValid() || have.isNull(), wantNull = !want.isValid() || want.isNull();
        if (haveNull || wantNull) return haveNull && wantNull;
        const bool haveNum = have.typeId() != QMetaType::QString && have.typeId() != QMetaType::QByteArray;
        const bool wantNum = want.typeId() != QMetaType::QString && want.typeId() != QMetaType::QByteArray;
        if (haveNum || wantNum) {
            bool a = false, b = false;
            const double x = have.toDouble(&a), y = want.toString().trimmed().toDouble(&b);
            if (a && b) return x == y;
        }
        const QString h = have.toString(), w = VariantString(want);
        return partial ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
    };
    for (size_t p = 0; p < m_view.size(); ++p) {
        bool all = true;
        for (size_t k = 0; k < idx.size() && all; ++k) all = matches(m_view[p], k);
        if (all) {
            m_pos = p;
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// ---- Sort

bool Dataset::SetSort(const QString& sort) {
    if (!Active()) {
        m_sort = sort;
        return true;
    }
    std::vector<SortKey> keys;
    for (QString part : sort.split(',', Qt::SkipEmptyParts)) {
        part = part.trimmed();
        bool desc = false;
        QStringList words = part.split(' ', Qt::SkipEmptyParts);
        if (words.size() > 1) {
            const QString dir = words.last();
            if (dir.compare(QStringLiteral("desc"), Qt::CaseInsensitive) == 0) desc = true, words.removeLast();
            else if (dir.compare(QStringLiteral("asc"), Qt::CaseInsensitive) == 0) words.removeLast();
        }
        QString name = words.join(' ');
        if (name.startsWith('[') && name.endsWith(']')) name = name.mid(1, name.size() - 2);
        const int i = FieldIndex(name);
        if (i < 0) return Fail(QStringLiteral("在对应所需名称或序数的集合中，未找到项目 '%1'。").arg(name)).ok;
        keys.push_back({i, desc});
    }
    // The names are resolved before this point, so an unknown field leaves the old sort, the
    // cursor and a pending edit untouched.
    if (!CheckBrowse()) return false;
    m_sort = sort;
    m_sortKeys = std::move(keys);
    Rebuild();
    return true;
}

// Orders null first, then numbers, then text and blobs. Two integers are compared as integers to
// stay exact; a mixed pair is compared as doubles. Descending order is applied by the caller,
// which puts nulls last.
int Dataset::CompareVals(const Val& a, const Val& b) {
    if (a.type == kNull || b.type == kNull) return (a.type == kNull ? 0 : 1) - (b.type == kNull ? 0 : 1);
    const bool an = a.type == kInt || a.type == kFloat, bn = b.type == kInt || b.type == kFloat;
    if (an && bn) {
        if (a.type == kInt && b.type == kInt) return a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
        const double x = a.type == kInt ? double(a.i) : a.d;
        const double y = b.type == kInt ? double(b.i) : b.d;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (an != bn) return an ? -1 : 1;  // numbers before text, as SQLite orders them
    return LgCompareUtf8(static_cast<int>(a.len), a.s, static_cast<int>(b.len), b.s);
}

// ---- editing

Result Dataset::Fail(const QString& text) {
    if (g_reporter) g_reporter(text);
    return Result::Fail(text);
}

// Leaves edit mode before the cursor moves. A changed row is posted and an untouched one is
// cancelled, so an Append without any SetValue inserts nothing. False means that Post failed; the
// edit is then still open and the caller must not move.
bool Dataset::CheckBrowse() {
    if (!Editing()) return true;
    if (std::find(m_changed.begin(), m_changed.end(), 1) != m_changed.end()) return Post().ok;
    Cancel();
    return true;
}

// Starts a new row in the buffer only. It gets no place in m_rows or m_view until Post succeeds,
// and so Cancel has nothing to take back.
void Dataset::Append() {
    if (!Active() || !CheckBrowse()) return;
    m_buffer.assign(m_names.size(), QVariant());
    m_changed.assign(m_names.size(), 0);
    m_state = State::Insert;
}

void Dataset::Edit() {
    if (!Active() || Editing() || m_view.empty()) return;
    m_buffer = RowValues(m_view[m_pos]);
    m_changed.assign(m_names.size(), 0);
    m_state = State::Edit;
}

// Starts an edit of the current row when none is open. The value stays in the buffer until Post,
// and the field is marked as changed even if the value equals the old one.
bool Dataset::SetValue(QAnyStringView name, const QVariant& value) {
    const int i = FieldIndex(name);
    if (i < 0) return Fail(QStringLiteral("在对应所需名称或序数的集合中，未找到项目 '%1'。").arg(name.toString())).ok;
    if (!Editing()) Edit();
    if (!Editing())
        return Fail(QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前的记录已被删除，所需的操作要求一个当前的记录。"))
            .ok;
    m_buffer[static_cast<size_t>(i)] = value;
    m_changed[static_cast<size_t>(i)] = 1;
    return true;
}

void Dataset::Cancel() {
    if (!Editing()) return;
    m_buffer.clear();
    m_changed.clear();
    m_state = State::Browse;
}

// Decides which table to write to and which field identifies the row. The table is m_updateTable
// if set, otherwise that of the first column that comes from a table. An "id" column is preferred
// as key, then a single-column primary key. With needKey false, as for an insert, finding no key
// is fine and keyField stays -1.
Result Dataset::ResolveUpdateTable(QString& table, QString& keyColumn, int& keyField, bool needKey) {
    table = m_updateTable;
    for (size_t i = 0; table.isEmpty() && i < m_origins.size(); ++i) table = m_origins[i].table;
    if (table.isEmpty()) return Fail(QStringLiteral("基本表信息不足，无法更新或刷新。"));
    keyField = -1;
    keyColumn.clear();
    auto fieldOf = [&](const QString& column) {
        for (size_t i = 0; i < m_origins.size(); ++i)
            if (m_origins[i].table.compare(table, Qt::CaseInsensitive) == 0 &&
                m_origins[i].column.compare(column, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        return -1;
    };
    keyField = fieldOf(QStringLiteral("id"));
    if (keyField >= 0) {
        keyColumn = m_origins[static_cast<size_t>(keyField)].column;
        return Result::Ok();
    }
    // Otherwise the table's primary key, when it is one column that the dataset holds.
    sqlite3_stmt* st = nullptr;
    QStringList pk;
    if (m_conn->Prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0"), {table}, {}, &st)) {
        while (sqlite3_step(st) == SQLITE_ROW)
            pk << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    // Also reached when Prepare failed; finalizing a null statement does nothing.
    sqlite3_finalize(st);
    // A key of several columns is not used, since the statements built here compare just one.
    if (pk.size() == 1) keyField = fieldOf(pk[0]);
    if (keyField >= 0) {
        keyColumn = m_origins[static_cast<size_t>(keyField)].column;
        return Result::Ok();
    }
    return needKey ? Fail(QStringLiteral("键列信息不足或不正确，无法定位要更新的行。")) : Result::Ok();
}

// Reads the stored row again, so that defaults, type conversions and trigger changes show up in
// values. Only fields from the given table are replaced; joined or computed ones keep what they
// had. The where text goes into the SQL as it is, so callers quote a column name themselves.
Result Dataset::ReadBack(const QString& table, const QString& where, const QVariant& key,
                         std::vector<QVariant>& values) {
    QStringList cols;
    std::vector<int> fields;
    for (size_t i = 0; i < m_origins.size(); ++i)
        if (m_origins[i].table.compare(table, Qt::CaseInsensitive) == 0 && !m_origins[i].column.isEmpty()) {
            cols << Quote(m_origins[i].column);
            fields.push_back(static_cast<int>(i));
        }
    if (cols.isEmpty()) return Result::Ok();
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(cols.join(','), Quote(table), where);
    sqlite3_stmt* st = nullptr;
    if (Result r = m_conn->Prepare(sql, {key}, {}, &st); !r) return Fail(r.error);
    if (sqlite3_step(st) == SQLITE_ROW) {
        for (size_t k = 0; k < fields.size(); ++k) {
            const int c = static_cast<int>(k);
            QVariant v;
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: v = QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, c))); break;
            case SQLITE_FLOAT: v = QVariant(sqlite3_column_double(st, c)); break;
            case SQLITE_TEXT:
                v = QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                               sqlite3_column_bytes(st, c)));
                break;
            case SQLITE_BLOB:
                v = QVariant(
                    QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)));
                break;
            default: break;
            }
            values[static_cast<size_t>(fields[k])] = v;
        }
    }
    sqlite3_finalize(st);
    return Result::Ok();
}

// Writes the buffer to the database and then to memory. On failure it returns with the buffer and
// state intact, so the user can correct the row and try again. Filter and sort are not applied
// again: an edited row keeps its place, and a new one goes to the end of the view.
Result Dataset::Post() {
    if (!Editing()) return Result::Ok();
    QString table, keyColumn;
    int keyField = -1;
    const bool inserting = m_state == State::Insert;
    if (Result r = ResolveUpdateTable(table, keyColumn, keyField, !inserting); !r) return r;
    QStringList cols;
    QVariantList binds;
    // Takes only fields that were set and belong to the update table. Changes to joined or
    // computed columns are not sent to the database.
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_changed[i] && m_origins[i].table.compare(table, Qt::CaseInsensitive) == 0 &&
            !m_origins[i].column.isEmpty()) {
            cols << Quote(m_origins[i].column);
            binds << m_buffer[i];
        }
    if (inserting) {
        QString sql;
        // INSERT does not accept an empty column list, so a row with nothing to write needs this
        // form.
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quote(table));
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Quote(table), cols.join(','), marks.join(','));
        }
        if (Result r = m_conn->Exec(sql, binds); !r) return Fail(r.error);
        const qint64 rowid = m_conn->LastInsertId();
        const uint32_t row = static_cast<uint32_t>(m_rows.size());
        // The stored row, with its defaults and the new id.
        ReadBack(table, QStringLiteral("rowid"), QVariant(rowid), m_buffer);
        StoreRow(row, m_buffer);
        m_view.push_back(row);
        m_pos = m_view.size() - 1;
        m_bof = m_eof = false;
    } else {
        const uint32_t row = m_view[m_pos];
        // The key comes from the stored record, not the buffer. If the edit changes id from 5 to
        // 8, the UPDATE must still look for 5.
        const QVariant oldKey = RowValue(row, keyField);
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
            // The old key is bound last, matching the question mark after WHERE, behind those of
            // the SET list.
            binds << oldKey;
            const QString sql =
                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(Quote(table), sets.join(','), Quote(keyColumn));
            if (Result r = m_conn->Exec(sql, binds); !r) return Fail(r.error);
            // No row matched the key, for example because another connection deleted it meanwhile.
            // The edit stays open.
            if (m_conn->Changes() == 0)
                return Fail(QStringLiteral("无法为更新定位行。一些值可能已在最后一次读取后已更改。"));
        }
        // This time the key comes from the buffer, since after the UPDATE the row is found under
        // its new key.
        if (!cols.isEmpty()) ReadBack(table, Quote(keyColumn), m_buffer[static_cast<size_t>(keyField)], m_buffer);
        StoreRow(row, m_buffer);
    }
    m_buffer.clear();
    m_changed.clear();
    m_state = State::Browse;
    return Result::Ok();
}

// Deletes the current row from the database first and hides it in memory only after that worked.
// For an unposted new row it just drops the buffer. A pending edit of an existing row is
// discarded, not posted.
Result Dataset::Delete() {
    if (!Active()) return Result::Fail(QStringLiteral("对象关闭时，不允许操作。"));
    if (m_state == State::Insert) {
        Cancel();
        return Result::Ok();
    }
    Cancel();
    if (m_view.empty())
        return Fail(
            QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前的记录已被删除，所需的操作要求一个当前的记录。"));
    QString table, keyColumn;
    int keyField = -1;
    if (Result r = ResolveUpdateTable(table, keyColumn, keyField, true); !r) return r;
    const uint32_t row = m_view[m_pos];
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Quote(table), Quote(keyColumn));
    if (Result r = m_conn->Exec(sql, {RowValue(row, keyField)}); !r) return Fail(r.error);
    if (m_conn->Changes() == 0) return Fail(QStringLiteral("无法为更新定位行。一些值可能已在最后一次读取后已更改。"));
    // The row keeps its number, so the other entries of m_view stay valid; the flag keeps Rebuild
    // from listing it again.
    m_deleted[row] = 1;
    m_view.erase(m_view.begin() + static_cast<std::ptrdiff_t>(m_pos));
    // The cursor now stands on the row that followed the deleted one. If the last row was deleted,
    // it steps back to the new last row.
    if (m_pos >= m_view.size() && m_pos > 0) --m_pos;
    m_bof = m_eof = m_view.empty();
    return Result::Ok();
}

}  // namespace plat
