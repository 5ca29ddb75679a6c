#include "platform/db/Dataset.h"

#include <sqlite3.h>

#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/db/Values.h"
#include "platform/text/Gbk.h"

namespace plat {
namespace {

void (*g_reporter)(const QString&) = nullptr;

constexpr size_t kChunk = 256 * 1024;

using Folded = QVarLengthArray<char16_t, 48>;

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

uint32_t Hash(const char16_t* p, qsizetype n) {
    uint32_t h = 2166136261u;
    for (qsizetype i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

QString NumberText(double d) { return QString::number(d, 'g', 15); }

QString TextOf(const char* s) {
    uint32_t len;
    std::memcpy(&len, s, 4);
    return QString::fromUtf8(s + 4, len);
}

QString Quote(QString name) { return '"' + name.replace('"', QStringLiteral("\"\"")) + '"'; }

bool TruthText(const QString& s) {
    const QString t = s.trimmed();
    if (t.isEmpty()) return false;
    const QChar c = t[0].toUpper();
    if (c == 'T' || c == 'Y') return true;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d != 0;
}

QString VariantString(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return NumberText(v.toDouble());
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

double VariantFloat(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    return ok ? d : 0;
}

}  // namespace

void SetDatasetErrorReporter(void (*reporter)(const QString&)) { g_reporter = reporter; }

Dataset::Dataset() = default;
Dataset::~Dataset() = default;

bool Dataset::Open(std::unique_ptr<Connection> conn, const QString& sql, const QVariantList& binds,
                   const QStringList& params) {
    Close();
    m_owned = std::move(conn);
    m_conn = m_owned.get();
    if (!m_conn) return false;
    if (Run(sql, binds, params)) return true;
    m_owned.reset();  // a closed query keeps no connection (nor the file's lock) open
    m_conn = nullptr;
    return false;
}

bool Dataset::Open(Connection& conn, const QString& sql, const QVariantList& binds, const QStringList& params) {
    Close();
    m_conn = &conn;
    return Run(sql, binds, params);
}

bool Dataset::Run(const QString& sql, const QVariantList& binds, const QStringList& params) {
    m_sql = sql;
    m_error.clear();
    sqlite3_stmt* st = nullptr;
    if (!m_conn->Prepare(sql, binds, params, &st)) {
        m_error = m_conn->LastError();
        return false;
    }
    const bool ok = Fetch(st);
    // The statement ends here: the whole result is in memory and the read lock is gone.
    sqlite3_finalize(st);
    if (!ok) {
        const QString e = m_error;
        Close();
        m_error = e;
        return false;
    }
    m_state = State::Browse;
    Rebuild();
    return true;
}

bool Dataset::Fetch(sqlite3_stmt* st) {
    const int n = sqlite3_column_count(st);
    m_names.resize(n);
    m_folded.resize(n);
    m_origins.resize(n);
    size_t size = 1;
    while (size < static_cast<size_t>(n) * 2) size <<= 1;
    m_hash.assign(size, 0);
    Folded f;
    for (int i = 0; i < n; ++i) {
        m_names[i] = QString::fromUtf8(sqlite3_column_name(st, i));
        Fold(m_names[i], f);
        m_folded[i] = std::u16string(f.constData(), f.size());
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
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const size_t base = m_cells.size();
        m_cells.resize(base + n);
        m_types.resize(base + n);
        Cell* cells = m_cells.data() + base;
        uint8_t* types = m_types.data() + base;
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    types[i] = kInt;
                    cells[i].i = sqlite3_column_int64(st, i);
                    break;
                case SQLITE_FLOAT:
                    types[i] = kFloat;
                    cells[i].d = sqlite3_column_double(st, i);
                    break;
                case SQLITE_TEXT: {
                    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                    types[i] = kText;
                    cells[i].s = Store(p, sqlite3_column_bytes(st, i));
                    break;
                }
                case SQLITE_BLOB: {
                    const char* p = static_cast<const char*>(sqlite3_column_blob(st, i));
                    types[i] = kBlob;
                    cells[i].s = Store(p, sqlite3_column_bytes(st, i));
                    break;
                }
                default:
                    types[i] = kNull;
                    cells[i].i = 0;
                    break;
            }
        }
        ++m_rows;
    }
    m_deleted.assign(m_rows, 0);
    if (rc != SQLITE_DONE) {
        m_error = m_conn->EngineError();
        const int code = sqlite3_errcode(m_conn->Handle()) & 0xff;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            m_error = QStringLiteral("无法识别的数据库格式 '%1'。").arg(m_conn->Path());
        else if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            m_error = QStringLiteral("不能读取记录；当前被锁定。");
        return false;
    }
    return true;
}

const char* Dataset::Store(const char* bytes, int len) {
    const size_t need = 4 + static_cast<size_t>(len);
    if (m_chunks.empty() || m_chunkUsed + need > m_chunkSize) {
        m_chunkSize = std::max(kChunk, need);
        m_chunks.push_back(std::make_unique<char[]>(m_chunkSize));
        m_chunkUsed = 0;
    }
    char* p = m_chunks.back().get() + m_chunkUsed;
    const uint32_t l = static_cast<uint32_t>(len);
    std::memcpy(p, &l, 4);
    if (len > 0) std::memcpy(p + 4, bytes, static_cast<size_t>(len));
    m_chunkUsed += need;
    return p;
}

void Dataset::Close() {
    m_state = State::Inactive;
    m_names.clear();
    m_folded.clear();
    m_origins.clear();
    m_hash.clear();
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_types.clear();
    m_types.shrink_to_fit();
    m_chunks.clear();
    m_chunkUsed = m_chunkSize = 0;
    m_rows = 0;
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
    m_view.reserve(m_rows);
    for (size_t r = 0; r < m_rows; ++r)
        if (!m_deleted[r] && (!m_filterTree || Matches(*m_filterTree, static_cast<uint32_t>(r))))
            m_view.push_back(static_cast<uint32_t>(r));
    if (!m_sortKeys.empty())
        std::stable_sort(m_view.begin(), m_view.end(), [this](uint32_t a, uint32_t b) { return CompareRows(a, b) < 0; });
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

void Dataset::SetRecNo(int recNo) {
    if (m_view.empty() || !CheckBrowse()) return;
    m_pos = static_cast<size_t>(std::clamp(recNo, 1, RecordCount()) - 1);
    m_bof = m_eof = false;
}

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

int Dataset::FieldIndex(QAnyStringView name) const {
    if (m_hash.empty()) return -1;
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

bool Dataset::Current(int index, uint8_t& type, Cell& cell, const QVariant*& edited) const {
    edited = nullptr;
    if (index < 0 || index >= FieldCount()) return false;
    if (Editing()) {
        edited = &m_buffer[static_cast<size_t>(index)];
        return true;
    }
    if (!HasRow()) return false;
    const size_t at = static_cast<size_t>(m_view[m_pos]) * m_names.size() + static_cast<size_t>(index);
    type = m_types[at];
    cell = m_cells[at];
    return true;
}

QVariant Dataset::CellValue(uint8_t type, const Cell& c) const {
    switch (type) {
        case kInt: return QVariant(static_cast<qlonglong>(c.i));
        case kFloat: return QVariant(c.d);
        case kText: return QVariant(TextOf(c.s));
        case kBlob: {
            uint32_t len;
            std::memcpy(&len, c.s, 4);
            return QVariant(QByteArray(c.s + 4, len));
        }
        default: return QVariant();
    }
}

QVariant Dataset::RowValue(uint32_t row, int index) const {
    const size_t at = static_cast<size_t>(row) * m_names.size() + static_cast<size_t>(index);
    return CellValue(m_types[at], m_cells[at]);
}

void Dataset::SetRowValue(uint32_t row, int index, const QVariant& v) {
    const size_t at = static_cast<size_t>(row) * m_names.size() + static_cast<size_t>(index);
    Cell& c = m_cells[at];
    uint8_t& t = m_types[at];
    switch (db::StorageOf(v)) {
        case db::StoreAs::Null:
            t = kNull;
            c.i = 0;
            return;
        case db::StoreAs::Integer:
            t = kInt;
            c.i = v.toLongLong();
            return;
        case db::StoreAs::Real:
            t = kFloat;
            c.d = v.toDouble();
            return;
        case db::StoreAs::Blob: {
            const QByteArray b = v.toByteArray();
            t = kBlob;
            c.s = Store(b.constData(), static_cast<int>(b.size()));
            return;
        }
        case db::StoreAs::Text: {
            const QByteArray u = db::StoredText(v).toUtf8();
            t = kText;
            c.s = Store(u.constData(), static_cast<int>(u.size()));
            return;
        }
    }
}

QString Dataset::AsString(int index) const {
    uint8_t t;
    Cell c;
    const QVariant* e;
    if (!Current(index, t, c, e)) return {};
    if (e) return VariantString(*e);
    switch (t) {
        case kInt: return QString::number(c.i);
        case kFloat: return NumberText(c.d);
        case kText:
        case kBlob: return TextOf(c.s);
        default: return {};
    }
}

double Dataset::AsFloat(int index) const {
    uint8_t t;
    Cell c;
    const QVariant* e;
    if (!Current(index, t, c, e)) return 0;
    if (e) return VariantFloat(*e);
    switch (t) {
        case kInt: return static_cast<double>(c.i);
        case kFloat: return c.d;
        case kText: {
            bool ok = false;
            const double d = TextOf(c.s).trimmed().toDouble(&ok);
            return ok ? d : 0;
        }
        default: return 0;
    }
}

qint64 Dataset::AsLargeInt(int index) const {
    uint8_t t;
    Cell c;
    const QVariant* e;
    if (!Current(index, t, c, e)) return 0;
    if (!e && t == kInt) return c.i;
    // A fractional value rounds to the nearest integer, halves to even.
    return static_cast<qint64>(std::nearbyint(e ? VariantFloat(*e) : AsFloat(index)));
}

int Dataset::AsInteger(int index) const { return static_cast<int>(AsLargeInt(index)); }

bool Dataset::AsBoolean(int index) const {
    uint8_t t;
    Cell c;
    const QVariant* e;
    if (!Current(index, t, c, e)) return false;
    if (e) {
        if (!e->isValid() || e->isNull()) return false;
        if (e->typeId() == QMetaType::QString) return TruthText(e->toString());
        return e->toDouble() != 0;
    }
    switch (t) {
        case kInt: return c.i != 0;
        case kFloat: return c.d != 0;
        case kText: return TruthText(TextOf(c.s));
        default: return false;
    }
}

QVariant Dataset::Value(int index) const {
    uint8_t t;
    Cell c;
    const QVariant* e;
    if (!Current(index, t, c, e)) return {};
    return e ? *e : CellValue(t, c);
}

bool Dataset::IsNull(int index) const {
    uint8_t t;
    Cell c;
    const QVariant* e;
    if (!Current(index, t, c, e)) return true;
    return e ? (!e->isValid() || e->isNull()) : t == kNull;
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

bool Dataset::Locate(const QString& fields, const QVariantList& values, LocateOptions options) {
    if (!Active() || !CheckBrowse()) return false;
    std::vector<int> idx;
    for (const QString& f : fields.split(';', Qt::SkipEmptyParts)) {
        const int i = FieldIndex(f.trimmed());
        if (i < 0) return Fail(QStringLiteral("在对应所需名称或序数的集合中，未找到项目 '%1'。").arg(f.trimmed()));
        idx.push_back(i);
    }
    if (idx.empty() || static_cast<qsizetype>(idx.size()) != values.size()) return false;
    const Qt::CaseSensitivity cs =
        options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options.testFlag(LocateOption::PartialKey);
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
            if (dir.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0) desc = true, words.removeLast();
            else if (dir.compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0) words.removeLast();
        }
        QString name = words.join(' ');
        if (name.startsWith('[') && name.endsWith(']')) name = name.mid(1, name.size() - 2);
        const int i = FieldIndex(name);
        if (i < 0) return Fail(QStringLiteral("在对应所需名称或序数的集合中，未找到项目 '%1'。").arg(name));
        keys.push_back({i, desc});
    }
    if (!CheckBrowse()) return false;
    m_sort = sort;
    m_sortKeys = std::move(keys);
    Rebuild();
    return true;
}

int Dataset::CompareRows(uint32_t a, uint32_t b) const {
    const size_t n = m_names.size();
    for (const SortKey& k : m_sortKeys) {
        const size_t ia = a * n + static_cast<size_t>(k.field), ib = b * n + static_cast<size_t>(k.field);
        const uint8_t ta = m_types[ia], tb = m_types[ib];
        int c = 0;
        if (ta == kNull || tb == kNull) {
            c = (ta == kNull ? 0 : 1) - (tb == kNull ? 0 : 1);
        } else if ((ta == kInt || ta == kFloat) && (tb == kInt || tb == kFloat)) {
            if (ta == kInt && tb == kInt) {
                c = m_cells[ia].i < m_cells[ib].i ? -1 : m_cells[ia].i > m_cells[ib].i ? 1 : 0;
            } else {
                const double x = ta == kInt ? double(m_cells[ia].i) : m_cells[ia].d;
                const double y = tb == kInt ? double(m_cells[ib].i) : m_cells[ib].d;
                c = x < y ? -1 : x > y ? 1 : 0;
            }
        } else if (ta >= kText && tb >= kText) {
            uint32_t la, lb;
            std::memcpy(&la, m_cells[ia].s, 4);
            std::memcpy(&lb, m_cells[ib].s, 4);
            c = LgCompareUtf8(static_cast<int>(la), m_cells[ia].s + 4, static_cast<int>(lb), m_cells[ib].s + 4);
        } else {
            c = ta < tb ? -1 : 1;  // numbers before text, as SQLite orders them
        }
        if (c != 0) return k.desc ? -c : c;
    }
    return 0;
}

// ---- editing

bool Dataset::Fail(const QString& text) {
    m_error = text;
    if (g_reporter) g_reporter(text);
    return false;
}

bool Dataset::CheckBrowse() {
    if (!Editing()) return true;
    if (std::find(m_changed.begin(), m_changed.end(), 1) != m_changed.end()) return Post();
    Cancel();
    return true;
}

void Dataset::Append() {
    if (!Active() || !CheckBrowse()) return;
    m_buffer.assign(m_names.size(), QVariant());
    m_changed.assign(m_names.size(), 0);
    m_state = State::Insert;
}

void Dataset::Edit() {
    if (!Active() || Editing() || m_view.empty()) return;
    m_buffer.resize(m_names.size());
    for (size_t i = 0; i < m_names.size(); ++i) m_buffer[i] = RowValue(m_view[m_pos], static_cast<int>(i));
    m_changed.assign(m_names.size(), 0);
    m_state = State::Edit;
}

bool Dataset::SetValue(QAnyStringView name, const QVariant& value) {
    const int i = FieldIndex(name);
    if (i < 0) return Fail(QStringLiteral("在对应所需名称或序数的集合中，未找到项目 '%1'。").arg(name.toString()));
    if (!Editing()) Edit();
    if (!Editing()) return Fail(QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前的记录已被删除，所需的操作要求一个当前的记录。"));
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

bool Dataset::ResolveUpdateTable(QString& table, QString& keyColumn, int& keyField, bool needKey) {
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
        return true;
    }
    // Otherwise the table's primary key, when it is one column that the dataset holds.
    sqlite3_stmt* st = nullptr;
    QStringList pk;
    if (m_conn->Prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0"), {table}, {}, &st)) {
        while (sqlite3_step(st) == SQLITE_ROW)
            pk << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    if (pk.size() == 1) keyField = fieldOf(pk[0]);
    if (keyField >= 0) {
        keyColumn = m_origins[static_cast<size_t>(keyField)].column;
        return true;
    }
    return needKey ? Fail(QStringLiteral("键列信息不足或不正确，无法定位要更新的行。")) : true;
}

bool Dataset::ReadBack(const QString& table, const QString& where, const QVariant& key, uint32_t row) {
    QStringList cols;
    std::vector<int> fields;
    for (size_t i = 0; i < m_origins.size(); ++i)
        if (m_origins[i].table.compare(table, Qt::CaseInsensitive) == 0 && !m_origins[i].column.isEmpty()) {
            cols << Quote(m_origins[i].column);
            fields.push_back(static_cast<int>(i));
        }
    if (cols.isEmpty()) return true;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(cols.join(','), Quote(table), where);
    sqlite3_stmt* st = nullptr;
    if (!m_conn->Prepare(sql, {key}, {}, &st)) return Fail(m_conn->LastError());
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
                    v = QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                            sqlite3_column_bytes(st, c)));
                    break;
                default: break;
            }
            SetRowValue(row, fields[k], v);
        }
    }
    sqlite3_finalize(st);
    return true;
}

bool Dataset::Post() {
    if (!Editing()) return true;
    QString table, keyColumn;
    int keyField = -1;
    const bool inserting = m_state == State::Insert;
    if (!ResolveUpdateTable(table, keyColumn, keyField, !inserting)) return false;
    QStringList cols;
    QVariantList binds;
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_changed[i] && m_origins[i].table.compare(table, Qt::CaseInsensitive) == 0 &&
            !m_origins[i].column.isEmpty()) {
            cols << Quote(m_origins[i].column);
            binds << m_buffer[i];
        }
    if (inserting) {
        QString sql;
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quote(table));
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Quote(table), cols.join(','), marks.join(','));
        }
        if (!m_conn->Exec(sql, binds)) return Fail(m_conn->LastError());
        const qint64 rowid = m_conn->LastInsertId();
        const uint32_t row = static_cast<uint32_t>(m_rows++);
        m_cells.resize(m_rows * m_names.size());
        m_types.resize(m_rows * m_names.size());
        m_deleted.push_back(0);
        for (size_t i = 0; i < m_names.size(); ++i) SetRowValue(row, static_cast<int>(i), m_buffer[i]);
        // The stored row, with its defaults and the new id.
        ReadBack(table, QStringLiteral("rowid"), QVariant(rowid), row);
        m_view.push_back(row);
        m_pos = m_view.size() - 1;
        m_bof = m_eof = false;
    } else {
        const uint32_t row = m_view[m_pos];
        const QVariant oldKey = RowValue(row, keyField);
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
            binds << oldKey;
            const QString sql =
                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(Quote(table), sets.join(','), Quote(keyColumn));
            if (!m_conn->Exec(sql, binds)) return Fail(m_conn->LastError());
            if (m_conn->Changes() == 0)
                return Fail(QStringLiteral("无法为更新定位行。一些值可能已在最后一次读取后已更改。"));
        }
        for (size_t i = 0; i < m_names.size(); ++i)
            if (m_changed[i]) SetRowValue(row, static_cast<int>(i), m_buffer[i]);
        if (!cols.isEmpty()) ReadBack(table, Quote(keyColumn), RowValue(row, keyField), row);
    }
    m_buffer.clear();
    m_changed.clear();
    m_state = State::Browse;
    return true;
}

bool Dataset::Delete() {
    if (!Active()) return false;
    if (m_state == State::Insert) {
        Cancel();
        return true;
    }
    Cancel();
    if (m_view.empty()) return Fail(QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前的记录已被删除，所需的操作要求一个当前的记录。"));
    QString table, keyColumn;
    int keyField = -1;
    if (!ResolveUpdateTable(table, keyColumn, keyField, true)) return false;
    const uint32_t row = m_view[m_pos];
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Quote(table), Quote(keyColumn));
    if (!m_conn->Exec(sql, {RowValue(row, keyField)})) return Fail(m_conn->LastError());
    if (m_conn->Changes() == 0) return Fail(QStringLiteral("无法为更新定位行。一些值可能已在最后一次读取后已更改。"));
    m_deleted[row] = 1;
    m_view.erase(m_view.begin() + static_cast<std::ptrdiff_t>(m_pos));
    if (m_pos >= m_view.size() && m_pos > 0) --m_pos;
    m_bof = m_eof = m_view.empty();
    return true;
}

}  // namespace plat
