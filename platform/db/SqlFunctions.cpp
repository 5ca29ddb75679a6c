#include "platform/db/SqlFunctions.h"

#include <sqlite3.h>

#include <QList>

#include <algorithm>
#include <cmath>

#include "platform/db/Round.h"
#include "platform/text/Gbk.h"

namespace plat::db {
namespace {

int Collate(void*, int n1, const void* a, int n2, const void* b) { return LgCompareUtf8(n1, a, n2, b); }

QString ArgText(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void ResultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

// The value as a number the way Jet converts it for CDbl and friends: text through Val.
double ArgNumber(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_NULL: return 0;
    default: return JetVal(ArgText(v));
    }
}

// Character positions counted in code points, so a character outside the BMP is one.
QString Chars(const QString& s, qsizetype from, qsizetype count) {
    const QList<uint> cps = s.toUcs4();
    if (from < 0) from = 0;
    if (from >= cps.size() || count <= 0) return {};
    count = std::min(count, cps.size() - from);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData() + from), count);
}

qsizetype CharCount(const QString& s) { return s.toUcs4().size(); }

void FnLeft(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    ResultText(ctx, Chars(ArgText(a[0]), 0, sqlite3_value_int64(a[1])));
}

void FnRight(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QString s = ArgText(a[0]);
    const qsizetype n = CharCount(s), k = std::min<qsizetype>(sqlite3_value_int64(a[1]), n);
    ResultText(ctx, k <= 0 ? QString() : Chars(s, n - k, k));
}

void FnMid(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QString s = ArgText(a[0]);
    const qint64 start = sqlite3_value_int64(a[1]);
    if (start < 1) return sqlite3_result_error(ctx, "Mid: 无效的过程调用或参数。", -1);
    const qint64 len = argc > 2 ? sqlite3_value_int64(a[2]) : CharCount(s);
    ResultText(ctx, Chars(s, start - 1, len));
}

void FnLen(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, CharCount(ArgText(a[0])));
}

void FnRound(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const int places = argc > 1 ? sqlite3_value_int(a[1]) : 0;
    sqlite3_result_double(ctx, RoundHalfEven(ArgNumber(a[0]), places));
}

void FnIsNull(sqlite3_context* ctx, int, sqlite3_value** a) {
    sqlite3_result_int(ctx, sqlite3_value_type(a[0]) == SQLITE_NULL ? 1 : 0);
}

// Nz(x) is 0 for a null (amounts are what the statements guard); Nz(x, d) is d.
void FnNz(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, a[0]);
    if (argc > 1) return sqlite3_result_value(ctx, a[1]);
    sqlite3_result_int(ctx, 0);
}

void FnVal(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, ArgNumber(a[0]));
}

QString NumberText(double d) {
    if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', 15);
}

void FnCStr(sqlite3_context* ctx, int, sqlite3_value** a) {
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: return ResultText(ctx, QString::number(sqlite3_value_int64(a[0])));
    case SQLITE_FLOAT: return ResultText(ctx, NumberText(sqlite3_value_double(a[0])));
    default: return ResultText(ctx, ArgText(a[0]));
    }
}

void FnCInt(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<qint64>(RoundHalfEven(ArgNumber(a[0]), 0)));
}

void FnCDbl(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, ArgNumber(a[0]));
}

void FnFormat(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QString pattern = argc > 1 ? ArgText(a[1]) : QString();
    const int t = sqlite3_value_type(a[0]);
    if (t == SQLITE_TEXT || t == SQLITE_BLOB) {
        bool ok = false;
        const double d = ArgText(a[0]).trimmed().toDouble(&ok);
        if (!ok) return ResultText(ctx, ArgText(a[0]));
        return ResultText(ctx, JetFormat(d, pattern));
    }
    ResultText(ctx, JetFormat(ArgNumber(a[0]), pattern));
}

struct Fn {
    const char* name;
    int argc;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

const Fn kFunctions[] = {
    {"lg_left", 2, FnLeft},  {"lg_right", 2, FnRight}, {"mid", 2, FnMid},     {"mid", 3, FnMid},
    {"len", 1, FnLen},       {"round", 1, FnRound},    {"round", 2, FnRound}, {"lg_isnull", 1, FnIsNull},
    {"nz", 1, FnNz},         {"nz", 2, FnNz},          {"val", 1, FnVal},     {"cstr", 1, FnCStr},
    {"cint", 1, FnCInt},     {"clng", 1, FnCInt},      {"cdbl", 1, FnCDbl},   {"format", 1, FnFormat},
    {"format", 2, FnFormat},
};

}  // namespace

double JetVal(const QString& text) {
    QString s;
    for (QChar c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
    // The longest prefix that reads as a number.
    qsizetype i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    qsizetype digits = 0;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) ++i, ++digits;
    }
    if (digits == 0) return 0;
    qsizetype end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        qsizetype expDigits = 0;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) ++j, ++expDigits;
        if (expDigits > 0) end = j;
    }
    QString num = s.left(end);
    num.replace('d', 'e').replace('D', 'e');
    return num.toDouble();
}

QString JetFormat(double value, const QString& pattern) {
    // Number patterns: digits placeholders 0 and #, an optional "," for thousands, "." decimals.
    static const QString kAllowed = QStringLiteral("0#,.");
    bool numeric = !pattern.isEmpty();
    for (QChar c : pattern)
        if (!kAllowed.contains(c)) numeric = false;
    if (!numeric) return NumberText(value);
    const qsizetype dot = pattern.indexOf('.');
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString decPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int places = static_cast<int>(decPart.count('0') + decPart.count('#'));
    const int minPlaces = static_cast<int>(decPart.count('0'));
    const int minInt = static_cast<int>(intPart.count('0'));
    const bool thousands = intPart.contains(',');
    const double r = RoundHalfEven(value, places);
    QString text = QString::number(std::fabs(r), 'f', places);
    QString ip = text, dp;
    if (places > 0) {
        ip = text.section('.', 0, 0);
        dp = text.section('.', 1);
        while (dp.size() > minPlaces && dp.endsWith('0')) dp.chop(1);
    }
    if (ip == "0" && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend('0');
    if (thousands)
        for (qsizetype i = ip.size() - 3; i > 0; i -= 3) ip.insert(i, ',');
    QString out = ip;
    if (!dp.isEmpty()) out += '.' + dp;
    const bool nonZero = std::any_of(out.begin(), out.end(), [](QChar c) { return c >= '1' && c <= '9'; });
    if (r < 0 && nonZero) out.prepend('-');
    return out;
}

bool RegisterSqlFunctions(sqlite3* db) {
    if (sqlite3_create_collation(db, "lg", SQLITE_UTF8, nullptr, Collate) != SQLITE_OK) return false;
    for (const Fn& f : kFunctions) {
        const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
        if (sqlite3_create_function(db, f.name, f.argc, flags, nullptr, f.fn, nullptr, nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}

}  // namespace plat::db
