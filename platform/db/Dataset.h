#pragma once
// The database layer under MyDBUtils: a connection on one SQLite file, the client-side static
// cursor that the system's windows walk and edit, and a scoped transaction.
//
// A Connection opens an existing file only (a missing file is an error), runs it with a
// rollback journal and synchronous=FULL, waits a while for a busy file, registers the `lg`
// collation and the Jet-compatible functions (iif, Trim, Left, Mid, Round, Nz, Val, ...), checks
// the file's password key and keeps "name.ldb" beside the file locked while it is open.
//
// Statements may name the file's saved queries (table lgQueries) wherever a table may stand; the
// connection puts them in front as common table expressions. Saved queries take the named
// parameters :p1 .. :p4, bound from P1 .. P4 as text when a statement declares 1 to 4 of them;
// `?` placeholders are bound, in order, from the caller's values. Nothing is ever pasted into SQL.
//
// What can fail (opening, statements, a commit, a dataset's open and edits) returns plat::Result
// with the engine's text in words Jet used.
#include <QAnyStringView>
#include <QFlags>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/Result.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace plat {

// How long a statement waits for a file another connection is writing (milliseconds).
void SetBusyTimeout(int ms);
int BusyTimeout();

// Receives the engine's text when a dataset's edit (Post, Delete, SetValue, ...) fails; MyDBUtils
// routes it to the database error message. Without a reporter the text is only in the result.
void SetDatasetErrorReporter(void (*reporter)(const QString& engineText));

// True while any process has the file open through this layer (its "name.ldb" lock is held).
// A lock file that nobody holds is stale and means "not in use".
bool IsDbFileInUse(const QString& dbPath);
// True when the file may not be written: no write permission bit at all (the read-only mark,
// honoured even for the superuser, as the read-only attribute was) or none for this process.
bool IsDbFileReadOnly(const QString& dbPath);
// "name.ldb" for "name.mdb" (any extension is replaced; a name without one gets ".ldb").
QString LockFilePath(const QString& dbPath);

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file with the given password. A failure carries the engine's text ("找不到文件 ...",
    // "不是有效的密码。", ...); the object can then be opened again.
    // withLockFile false: no "name.ldb" reference (the caller holds the file exclusively).
    Result Open(const QString& path, const QString& password, bool withLockFile = true);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    QString Path() const { return m_path; }

    // Runs the statement(s) of the text. The `?` placeholders of all its statements take the
    // binds in order; params are P1..P4 of the saved queries it names.
    Result Exec(const QString& sql, const QVariantList& binds = {}, const QStringList& params = {});
    // Runs one statement of `?` placeholders once per list of binds, prepared once, as Exec would
    // run it for each list in turn. On a failure `failed` is the index of the list that failed.
    // A text of several statements, or one that names P1..P4, runs through Exec for each list.
    Result ExecEach(const QString& sql, const QList<QVariantList>& bindsEach, qsizetype* failed = nullptr);
    // Rows changed by the last statement, and the rowid of the last insert.
    int Changes() const;
    qint64 LastInsertId() const;
    bool InTransaction() const;

    // Tables, views and saved queries of the file (and SQLite's own schema table).
    QStringList TableNames();
    // Field names of a table, view or saved query; empty when there is none.
    QStringList FieldNames(const QString& table);
    // True when a real table or view of that name exists (without regard to case).
    bool HasRealTable(const QString& name);

    // The statement with the saved queries it names put in front as common table expressions.
    // Fails for a saved query that names itself in a cycle.
    Result ExpandSavedQueries(const QString& sql, QString& expanded);
    // The saved queries of the file, read once when it opened: lower-cased name -> sql.
    const QHash<QString, QString>& SavedQueries() const { return m_saved; }

    // Prepares one statement (saved queries expanded) and binds caller values and P1..P4. On
    // success the caller owns *stmt and must finalize it.
    Result Prepare(const QString& sql, const QVariantList& binds, const QStringList& params, sqlite3_stmt** stmt);

    // Prepares the text as it stands (saved queries already in it), binding as Prepare does.
    Result PrepareText(const QByteArray& utf8, const QVariantList& binds, const QStringList& params,
                       sqlite3_stmt** stmt);
    // Where the connection's row function lg_fetch(...) hands each row's values while a dataset
    // fetches through it. A sink returns false when it cannot keep the row (no memory); the
    // statement then fails.
    using RowSink = bool (*)(void* context, int count, sqlite3_value** values);
    void SetRowSink(RowSink sink, void* context) {
        m_sink = sink;
        m_sinkContext = context;
    }
    bool DeliverRow(int count, sqlite3_value** values) { return !m_sink || m_sink(m_sinkContext, count, values); }

    sqlite3* Handle() const { return m_db; }
    // The engine's current text for this connection.
    QString EngineError() const;

private:
    Result PrepareUtf8(const QByteArray& sql, const QVariantList& binds, int& bindPos, const QStringList& params,
                       sqlite3_stmt** stmt, const char** tail);

    sqlite3* m_db = nullptr;
    QString m_path;
    QHash<QString, QString> m_saved;    // lower-cased name -> sql text
    QHash<QString, bool> m_realTables;  // lower-cased name -> exists, filled on demand
    QSet<QString> m_views;              // lower-cased names of the file's views
    bool m_locked = false;              // holds a reference on the file's lock file
    RowSink m_sink = nullptr;
    void* m_sinkContext = nullptr;
};

// BEGIN IMMEDIATE in the constructor; Commit() ends it; the destructor rolls back whatever was
// not committed. Committing a transaction that did not begin fails with the reason it did not.
// On a connection that is already inside a transaction it is a savepoint of that one: its
// statements stand or fall together, and the outer transaction still decides whether they stay.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Active() const { return m_active; }  // the transaction began
    // It did not begin (or commit) because another connection kept the file for longer than the
    // busy timeout.
    bool Busy() const { return m_busy; }
    Result Commit();
    void Rollback();

private:
    Connection& m_c;
    Result m_began;
    bool m_active = false;
    bool m_nested = false;  // a savepoint inside the connection's open transaction
    bool m_busy = false;
};

enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

// A client-side static cursor: the whole result is fetched when it opens and the statement is
// finished at once, so no reader blocks a writer. Walking, Locate, Filter and Sort work on the
// fetched rows; an edit is written to the file when it is posted, through the row's id (or the
// table's primary key).
class Dataset {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    Dataset();
    ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    // Opens on a connection of its own (each query carries its own connection) ...
    Result Open(std::unique_ptr<Connection> conn, const QString& sql, const QVariantList& binds = {},
                const QStringList& params = {});
    // ... or on the caller's connection, which must outlive the dataset (reads inside a
    // transaction).
    Result Open(Connection& conn, const QString& sql, const QVariantList& binds = {}, const QStringList& params = {});
    void Close();
    bool Active() const { return m_state != State::Inactive; }
    State GetState() const { return m_state; }
    QString Sql() const { return m_sql; }
    Connection* GetConnection() const { return m_conn; }

    // Walking. Bof after First (or on an empty result), Eof after moving past the last row.
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const { return m_view.empty(); }
    int RecordCount() const { return static_cast<int>(m_view.size()); }
    // 1-based position in the rows that pass the filter; 0 when there is none.
    int RecNo() const;
    void SetRecNo(int recNo);
    // Moves by n rows (negative: back); returns how far it moved.
    int MoveBy(int n);

    // Finds the first row whose fields ("a;b") equal the values and makes it current; false
    // (position unchanged) when none does. PartialKey: text values match the field's start.
    bool Locate(const QString& fields, const QVariantList& values, LocateOptions options = {});
    bool Locate(const QString& field, const QVariant& value, LocateOptions options = {});

    // Fields, by name without regard to case or by index.
    int FieldCount() const { return static_cast<int>(m_names.size()); }
    QString FieldName(int index) const;
    bool HasField(QAnyStringView name) const { return FieldIndex(name) >= 0; }
    int FieldIndex(QAnyStringView name) const;
    QString AsString(QAnyStringView name) const;
    double AsFloat(QAnyStringView name) const;
    int AsInteger(QAnyStringView name) const;
    qint64 AsLargeInt(QAnyStringView name) const;
    bool AsBoolean(QAnyStringView name) const;
    QVariant Value(QAnyStringView name) const;
    bool IsNull(QAnyStringView name) const;
    QString AsString(int index) const;
    double AsFloat(int index) const;
    int AsInteger(int index) const;
    qint64 AsLargeInt(int index) const;
    bool AsBoolean(int index) const;
    QVariant Value(int index) const;
    bool IsNull(int index) const;

    // ADO filter strings: field op value joined by and/or, parentheses, like '*x*'; "" shows
    // every row. false (filter unchanged) for text that does not parse.
    bool SetFilter(const QString& filter);
    QString Filter() const { return m_filter; }
    // "kjdm ASC, fzdm1 DESC"; "" keeps the fetched order.
    bool SetSort(const QString& sort);
    QString Sort() const { return m_sort; }

    // Editing. Append/Edit start an edit buffer, SetValue fills it (starting Edit when browsing),
    // Post writes it to the file at once, Cancel drops it. Moving to another row posts first.
    void Append();
    void Edit();
    bool SetValue(QAnyStringView name, const QVariant& value);
    Result Post();
    void Cancel();
    Result Delete();
    // The table that edits are written to; by default the table of the first field read from one.
    void SetUpdateTable(const QString& table) { m_updateTable = table; }

private:
    // A fetched value: its type and where it lies in the row's record.
    enum : uint8_t { kNull = 0, kInt = 1, kFloat = 2, kText = 3, kBlob = 4 };
    struct Val {
        uint8_t type = kNull;
        qint64 i = 0;
        double d = 0;
        const char* s = nullptr;  // text or blob bytes
        uint32_t len = 0;
    };
    struct Origin {
        QString table;   // table the field was read from, empty for an expression
        QString column;  // column of that table
    };
    struct FilterNode;
    struct SortKey {
        int field;
        bool desc;
    };
    struct FreeDeleter {
        void operator()(char* p) const;
    };
    using Memory = std::unique_ptr<char, FreeDeleter>;

    Result Run(const QString& sql, const QVariantList& binds, const QStringList& params);
    void ReadColumns(sqlite3_stmt* st);
    // The statement wrapped so that each row reaches AddRow in one call of lg_fetch, which
    // spares a column call per value (a large result is read this way); nullptr for a statement
    // that cannot be wrapped.
    sqlite3_stmt* Wrapped(sqlite3_stmt* st, const QVariantList& binds, const QStringList& params);
    // Steps the statement, keeping its rows, until it ends or `limit` rows are kept (0: no
    // limit); returns the last step's code.
    int Step(sqlite3_stmt* st, bool wrapped, size_t limit);
    Result Finish(int rc);
    void ClearRows();
    void AddRow(int count, sqlite3_value** values);
    // Rows are records of tagged values (small integers in one byte, zero amounts and empty
    // texts in the tag alone), kept one after the other in large pieces of memory: a big result
    // takes about a third of what fixed cells would.
    struct Writer;
    void NewChunk(size_t atLeast);
    int LookUp(QAnyStringView name) const;
    void StoreRow(uint32_t row, const std::vector<QVariant>& values);
    // The record of the field on a row; the current row's fields are found through m_fieldAt.
    const uint8_t* FieldRecord(uint32_t row, int index) const;
    static const uint8_t* Skip(const uint8_t* p);
    static Val Decode(const uint8_t* p);
    Val FieldVal(uint32_t row, int index) const { return Decode(FieldRecord(row, index)); }
    bool Editing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool HasRow() const { return m_state != State::Inactive && !m_view.empty(); }
    // The field's value on the current row, or the edit buffer's while editing; false when there
    // is no such field or row.
    bool Current(int index, Val& val, const QVariant*& edited) const;
    static QVariant ValValue(const Val& v);
    QVariant RowValue(uint32_t row, int index) const { return ValValue(FieldVal(row, index)); }
    std::vector<QVariant> RowValues(uint32_t row) const;
    void Rebuild();
    bool CheckBrowse();
    Result ResolveUpdateTable(QString& table, QString& keyColumn, int& keyField, bool needKey);
    Result ReadBack(const QString& table, const QString& where, const QVariant& key, std::vector<QVariant>& values);
    // Reports the text (SetDatasetErrorReporter) and gives it as the failure.
    Result Fail(const QString& text);
    // tooDeep: set when the text nests deeper than the parser goes.
    bool ParseFilter(const QString& text, std::shared_ptr<FilterNode>& out, bool* tooDeep = nullptr) const;
    bool Matches(const FilterNode& node, uint32_t row) const;
    static int CompareVals(const Val& a, const Val& b);

    std::unique_ptr<Connection> m_owned;
    Connection* m_conn = nullptr;
    QString m_sql;
    State m_state = State::Inactive;

    std::vector<QString> m_names;
    std::vector<std::u16string> m_folded;  // names with ASCII letters lower-cased
    std::vector<Origin> m_origins;
    std::vector<uint32_t> m_hash;  // open-addressing table: field index + 1, 0 empty
    // The names looked up last, by where their text lies (a literal's is fixed), checked against
    // a copy of the text: a loop that reads a few fields by name finds them at once.
    struct NameHit {
        const void* data = nullptr;
        qsizetype bytes = -1;
        int encoding = 0;
        int index = -1;
        char copy[32];
    };
    mutable NameHit m_nameHits[8];
    mutable unsigned m_nextHit = 0;

    std::vector<const uint8_t*> m_rows;  // each row's record
    std::vector<uint8_t> m_deleted;
    std::vector<Memory> m_chunks;  // the records
    size_t m_chunkSize = 0;
    uint8_t* m_out = nullptr;  // the free space of the last chunk
    uint8_t* m_outEnd = nullptr;
    mutable int64_t m_fieldRow = -1;  // the row whose fields m_fieldAt points at
    mutable std::vector<const uint8_t*> m_fieldAt;
    mutable size_t m_fieldKnown = 0;  // how many of m_fieldAt are found

    std::vector<uint32_t> m_view;  // rows that pass the filter, in sort order
    size_t m_pos = 0;
    bool m_bof = true;
    bool m_eof = true;

    QString m_filter;
    std::shared_ptr<FilterNode> m_filterTree;
    QString m_sort;
    std::vector<SortKey> m_sortKeys;

    std::vector<QVariant> m_buffer;  // the edit buffer
    std::vector<uint8_t> m_changed;
    QString m_updateTable;
};

}  // namespace plat
