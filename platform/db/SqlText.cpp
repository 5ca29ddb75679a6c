#include "platform/db/SqlText.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace plat::db {
namespace {

enum class Tok { Ident, String, Number, Param, Punct };

struct Token {
    Tok type;
    qsizetype begin;
    qsizetype end;
    bool quoted = false;  // a quoted identifier is never a keyword
    QString text;         // identifier without its quotes
};

bool IdentStart(QChar c) { return c.isLetter() || c == '_' || c.unicode() >= 0x80; }
bool IdentPart(QChar c) { return IdentStart(c) || c.isDigit() || c == '$'; }

std::vector<Token> Lex(const QString& s) {
    std::vector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto quotedUntil = [&](QChar close, Tok type) {
        const qsizetype b = i++;
        QString text;
        while (i < n) {
            if (s[i] == close) {
                if (close != ']' && i + 1 < n && s[i + 1] == close) {
                    text += close;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            text += s[i++];
        }
        out.push_back({type, b, i, type == Tok::Ident, text});
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
            i = e < 0 ? n : e + 2;
        } else if (c == '\'') {
            quotedUntil('\'', Tok::String);
        } else if (c == '"') {
            quotedUntil('"', Tok::Ident);
        } else if (c == '`') {
            quotedUntil('`', Tok::Ident);
        } else if (c == '[') {
            const qsizetype b = i;
            const qsizetype e = s.indexOf(']', i + 1);
            i = e < 0 ? n : e + 1;
            out.push_back({Tok::Ident, b, i, true, s.mid(b + 1, (e < 0 ? n : e) - b - 1)});
        } else if (c.isDigit() || (c == '.' && i + 1 < n && s[i + 1].isDigit())) {
            const qsizetype b = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == '.' || s[i] == '_' ||
                             ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E'))))
                ++i;
            out.push_back({Tok::Number, b, i, false, {}});
        } else if (c == '?' || ((c == ':' || c == '@' || c == '$') && i + 1 < n && IdentPart(s[i + 1]))) {
            const qsizetype b = i++;
            while (i < n && IdentPart(s[i])) ++i;
            out.push_back({Tok::Param, b, i, false, {}});
        } else if (IdentStart(c)) {
            const qsizetype b = i;
            while (i < n && IdentPart(s[i])) ++i;
            out.push_back({Tok::Ident, b, i, false, s.mid(b, i - b)});
        } else {
            out.push_back({Tok::Punct, i, i + 1, false, {}});
            ++i;
        }
    }
    return out;
}

bool Is(const Token& t, const char* keyword) {
    return t.type == Tok::Ident && !t.quoted && t.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool IsPunct(const QString& s, const Token& t, char c) { return t.type == Tok::Punct && s[t.begin] == c; }

bool EndsFromClause(const Token& t) {
    static const char* const kWords[] = {"where",     "group",  "order",  "having", "limit", "union",    "except",
                                         "intersect", "window", "select", "values", "set",   "returning"};
    for (const char* w : kWords)
        if (Is(t, w)) return true;
    return false;
}

bool StartsStatementBody(const Token& t) {
    return Is(t, "select") || Is(t, "insert") || Is(t, "update") || Is(t, "delete") || Is(t, "values") ||
           Is(t, "replace");
}

QString QuoteName(QString name) { return '"' + name.replace('"', QStringLiteral("\"\"")) + '"'; }

QString Body(QString sql) {
    sql = sql.trimmed();
    while (sql.endsWith(';')) sql = sql.chopped(1).trimmed();
    return sql;
}

}  // namespace

QStringList SplitStatements(const QString& sql) {
    QStringList out;
    const std::vector<Token> toks = Lex(sql);
    qsizetype start = 0;
    size_t first = 0;  // first token of the current statement
    bool trigger = false;
    int depth = 0;
    auto flush = [&](qsizetype end) {
        const QString st = sql.mid(start, end - start).trimmed();
        if (!st.isEmpty()) out << st;
    };
    for (size_t k = 0; k < toks.size(); ++k) {
        const Token& t = toks[k];
        if (k == first) trigger = false, depth = 0;
        if (k == first + 1 || k == first + 2) {
            if (Is(toks[first], "create") && Is(t, "trigger")) trigger = true;
        }
        if (trigger && (Is(t, "begin") || Is(t, "case"))) ++depth;
        if (trigger && Is(t, "end")) --depth;
        if (IsPunct(sql, t, ';') && depth <= 0) {
            flush(t.begin);
            start = t.end;
            first = k + 1;
        }
    }
    flush(sql.size());
    return out;
}

QStringList TableReferences(const QString& sql) {
    const std::vector<Token> toks = Lex(sql);
    struct Frame {
        bool inFrom = false;
        bool expect = false;
        int cte = 0;  // 1: a name of the WITH list comes next, 2: inside the list
    };
    std::vector<Frame> stack(1);
    QStringList refs, own;
    QSet<QString> seen;
    for (size_t k = 0; k < toks.size(); ++k) {
        const Token& t = toks[k];
        Frame& f = stack.back();
        if (t.type == Tok::Punct) {
            const QChar c = sql[t.begin];
            if (c == '(') {
                Frame inner;
                if (f.expect) inner.inFrom = inner.expect = true;  // a sub-select or a bracketed join
                f.expect = false;
                stack.push_back(inner);
            } else if (c == ')') {
                if (stack.size() > 1) stack.pop_back();
            } else if (c == ',') {
                if (f.cte == 2) f.cte = 1;
                else if (f.inFrom) f.expect = true;
            } else {
                f.expect = false;
            }
            continue;
        }
        if (t.type != Tok::Ident) {
            f.expect = false;
            continue;
        }
        if (!t.quoted) {
            if (Is(t, "with")) {
                f.cte = 1;
                continue;
            }
            if (Is(t, "recursive") && f.cte == 1) continue;
            if (Is(t, "from")) {
                f.inFrom = f.expect = true;
                continue;
            }
            if (Is(t, "join")) {
                f.expect = true;
                continue;
            }
            if (EndsFromClause(t)) {
                f.inFrom = f.expect = false;
                if (f.cte == 2 && StartsStatementBody(t)) f.cte = 0;
                continue;
            }
            if (f.cte == 2 && StartsStatementBody(t)) f.cte = 0;
        }
        if (f.cte == 1) {
            own << t.text.toLower();
            f.cte = 2;
            continue;
        }
        if (f.expect) {
            f.expect = false;
            const bool qualified = k + 1 < toks.size() && IsPunct(sql, toks[k + 1], '.');
            const bool call = k + 1 < toks.size() && IsPunct(sql, toks[k + 1], '(');
            if (qualified) {
                ++k;  // schema.table: a real table of an attached schema
                continue;
            }
            if (call) continue;  // a table-valued function
            const QString key = t.text.toLower();
            if (!seen.contains(key)) {
                seen.insert(key);
                refs << t.text;
            }
        }
    }
    QStringList out;
    for (const QString& r : refs)
        if (!own.contains(r.toLower())) out << r;
    return out;
}

bool RewriteJetCalls(const QString& sql, QString& out) {
    // Most statements name none of the three; a plain search spares them the lexer.
    if (!sql.contains(QStringLiteral("left"), Qt::CaseInsensitive) &&
        !sql.contains(QStringLiteral("right"), Qt::CaseInsensitive) &&
        !sql.contains(QStringLiteral("isnull"), Qt::CaseInsensitive))
        return false;
    const std::vector<Token> toks = Lex(sql);
    QString result;
    qsizetype copied = 0;
    for (size_t k = 0; k + 1 < toks.size(); ++k) {
        const Token& t = toks[k];
        if (!(Is(t, "left") || Is(t, "right") || Is(t, "isnull")) || !IsPunct(sql, toks[k + 1], '(')) continue;
        if (k > 0 && IsPunct(sql, toks[k - 1], '.')) continue;
        result += QStringView(sql).mid(copied, t.begin - copied);
        result += QStringLiteral("lg_") + t.text.toLower();
        copied = t.end;
    }
    if (copied == 0) return false;
    result += QStringView(sql).mid(copied);
    out = result;
    return true;
}

bool ExpandSavedQueries(const QString& sql, const SavedQueryLookup& lookup,
                        const std::function<bool(const QString&)>& isRealTable, QString& out, QString& error) {
    QList<QPair<QString, QString>> order;  // name, body
    QHash<QString, int> state;             // 1 being expanded, 2 done
    std::function<bool(const QString&)> visit = [&](const QString& name) -> bool {
        const QString key = name.toLower();
        const int st = state.value(key);
        if (st == 2) return true;
        if (st == 1) {
            error = QStringLiteral("查询 '%1' 引用了自身（循环引用）。").arg(name);
            return false;
        }
        QString body;
        if (!lookup(name, body) || isRealTable(name)) {
            state.insert(key, 2);
            return true;
        }
        state.insert(key, 1);
        body = Body(body);
        for (const QString& r : TableReferences(body))
            if (!visit(r)) return false;
        state.insert(key, 2);
        order.append({name, body});
        return true;
    };
    for (const QString& r : TableReferences(sql))
        if (!visit(r)) return false;
    if (order.isEmpty()) {
        out = sql;
        return true;
    }
    QString defs;
    for (const auto& [name, body] : order) {
        if (!defs.isEmpty()) defs += QStringLiteral(",\n");
        defs += QuoteName(name) + QStringLiteral(" AS (\n") + body + QStringLiteral("\n)");
    }
    const std::vector<Token> toks = Lex(sql);
    // Where the WITH goes: in front of the statement, or merged into its own WITH; a CREATE ...
    // AS SELECT takes it in front of its SELECT.
    size_t at = 0;
    if (!toks.empty() && Is(toks[0], "create")) {
        int depth = 0;
        bool afterAs = false;
        for (size_t k = 1; k < toks.size(); ++k) {
            if (IsPunct(sql, toks[k], '(')) ++depth;
            else if (IsPunct(sql, toks[k], ')')) --depth;
            else if (depth == 0 && Is(toks[k], "as")) afterAs = true;
            else if (depth == 0 && afterAs && (Is(toks[k], "select") || Is(toks[k], "with"))) {
                at = k;
                break;
            }
        }
    }
    if (at < toks.size() && Is(toks[at], "with")) {
        size_t rest = at + 1;
        QString head = QStringLiteral("WITH ");
        if (rest < toks.size() && Is(toks[rest], "recursive")) {
            head = QStringLiteral("WITH RECURSIVE ");
            ++rest;
        }
        const qsizetype restPos = rest < toks.size() ? toks[rest].begin : sql.size();
        out = sql.left(toks[at].begin) + head + defs + QStringLiteral(",\n") + sql.mid(restPos);
    } else {
        const qsizetype pos = at < toks.size() ? toks[at].begin : 0;
        out = sql.left(pos) + QStringLiteral("WITH ") + defs + QStringLiteral("\n") + sql.mid(pos);
    }
    return true;
}

}  // namespace plat::db
