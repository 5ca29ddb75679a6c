// Filter strings of the dataset, in ADO's syntax: comparisons "field op value" joined by AND and
// OR, with parentheses; op is one of = <> != < > <= >= LIKE (wildcards * and %), and
// "field IS [NOT] NULL". Text compares as the `lg` collation does (ASCII letters without regard
// to case); a number literal against a text field compares the field's number.
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/db/Dataset.h"
#include "platform/text/Gbk.h"

namespace plat {

struct Dataset::FilterNode {
    enum Kind { And, Or, Not, Cmp } kind = Cmp;
    std::shared_ptr<FilterNode> a;                   // the operand of Not
    std::vector<std::shared_ptr<FilterNode>> items;  // the operands of And and Or, in order
    enum Op { Eq, Ne, Lt, Gt, Le, Ge, Like, NotLike, IsNull, NotNull } op = Eq;
    int field = -1;
    bool valueNull = false;
    bool valueIsNumber = false;  // a number literal
    double number = 0;
    bool textIsNumber = false;  // a text literal that reads as a number
    QString text;
};

namespace {

// Parentheses and NOT nest at most this deep: each level is a call of the parser and of the
// matcher, and a filter nested thousands deep would overflow the stack. Chains of AND and OR
// are lists and cost no depth.
constexpr int kMaxFilterNesting = 100;

struct Lexer {
    const QString& s;
    qsizetype i = 0;
    QString error;

    void Skip() {
        while (i < s.size() && s[i].isSpace()) ++i;
    }
    bool AtEnd() {
        Skip();
        return i >= s.size();
    }
    bool Peek(QChar c) {
        Skip();
        return i < s.size() && s[i] == c;
    }
    // A keyword (letters only) at the current position, not followed by a name character.
    bool Word(const char* w) {
        Skip();
        const qsizetype n = static_cast<qsizetype>(std::strlen(w));
        if (i + n > s.size()) return false;
        if (QStringView(s).mid(i, n).compare(QLatin1String(w), Qt::CaseInsensitive) != 0) return false;
        if (i + n < s.size() && (s[i + n].isLetterOrNumber() || s[i + n] == '_')) return false;
        i += n;
        return true;
    }
    bool Name(QString& out) {
        Skip();
        if (i >= s.size()) return false;
        if (s[i] == '[') {
            const qsizetype e = s.indexOf(']', i + 1);
            if (e < 0) return false;
            out = s.mid(i + 1, e - i - 1);
            i = e + 1;
            return true;
        }
        const qsizetype b = i;
        while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == '_' || s[i].unicode() >= 0x80)) ++i;
        out = s.mid(b, i - b);
        return !out.isEmpty();
    }
};

bool Glob(QStringView text, QStringView pattern) {
    // * and % match any run, _ is a literal in ADO's filters.
    qsizetype t = 0, p = 0, star = -1, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '%')) {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p, ++t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '%')) ++p;
    return p == pattern.size();
}

QString FoldAscii(QString s) {
    for (QChar& c : s)
        if (c >= 'A' && c <= 'Z') c = QChar(c.unicode() + 32);
    return s;
}

}  // namespace

bool Dataset::ParseFilter(const QString& text, std::shared_ptr<FilterNode>& out, bool* tooDeep) const {
    Lexer lx{text, 0, {}};
    std::function<std::shared_ptr<FilterNode>()> expr, term, factor;
    auto fail = [&](const QString& why) -> std::shared_ptr<FilterNode> {
        if (lx.error.isEmpty()) lx.error = why;
        return nullptr;
    };
    int nesting = 0;
    bool deep = false;
    // One level deeper for the parse inside; false (and nothing parsed) beyond the limit.
    auto deeper = [&](const std::function<std::shared_ptr<FilterNode>()>& inside) -> std::shared_ptr<FilterNode> {
        if (nesting >= kMaxFilterNesting) {
            deep = true;
            return fail(QStringLiteral("嵌套过深"));
        }
        ++nesting;
        auto n = inside();
        --nesting;
        return n;
    };
    factor = [&]() -> std::shared_ptr<FilterNode> {
        if (lx.Peek('(')) {
            ++lx.i;
            auto e = deeper(expr);
            if (!e) return nullptr;
            if (!lx.Peek(')')) return fail(QStringLiteral("缺少右括号"));
            ++lx.i;
            return e;
        }
        if (lx.Word("not")) {
            auto n = std::make_shared<FilterNode>();
            n->kind = FilterNode::Not;
            n->a = deeper(factor);
            return n->a ? n : nullptr;
        }
        auto n = std::make_shared<FilterNode>();
        QString name;
        if (!lx.Name(name)) return fail(QStringLiteral("缺少字段名"));
        n->field = FieldIndex(name);
        if (n->field < 0) return fail(QStringLiteral("未找到字段 '%1'").arg(name));
        lx.Skip();
        if (lx.Word("is")) {
            const bool neg = lx.Word("not");
            if (!lx.Word("null")) return fail(QStringLiteral("IS 后应为 NULL"));
            n->op = neg ? FilterNode::NotNull : FilterNode::IsNull;
            return n;
        }
        if (lx.Word("like")) {
            n->op = FilterNode::Like;
        } else if (lx.Word("not")) {
            if (!lx.Word("like")) return fail(QStringLiteral("NOT 后应为 LIKE"));
            n->op = FilterNode::NotLike;
        } else {
            static const struct {
                const char* text;
                FilterNode::Op op;
            } kOps[] = {{"<>", FilterNode::Ne}, {"!=", FilterNode::Ne}, {"<=", FilterNode::Le}, {">=", FilterNode::Ge},
                        {"=", FilterNode::Eq},  {"<", FilterNode::Lt},  {">", FilterNode::Gt}};
            bool found = false;
            for (const auto& o : kOps) {
                const qsizetype len = static_cast<qsizetype>(std::strlen(o.text));
                if (QStringView(text).mid(lx.i, len) == QLatin1String(o.text)) {
                    n->op = o.op;
                    lx.i += len;
                    found = true;
                    break;
                }
            }
            if (!found) return fail(QStringLiteral("缺少比较运算符"));
        }
        lx.Skip();
        if (lx.i >= text.size()) return fail(QStringLiteral("缺少值"));
        const QChar q = text[lx.i];
        if (q == '\'' || q == '"' || q == '#') {
            ++lx.i;
            QString v;
            for (;;) {
                if (lx.i >= text.size()) return fail(QStringLiteral("字符串未结束"));
                if (text[lx.i] == q) {
                    if (q != '#' && lx.i + 1 < text.size() && text[lx.i + 1] == q) {
                        v += q;
                        lx.i += 2;
                        continue;
                    }
                    ++lx.i;
                    break;
                }
                v += text[lx.i++];
            }
            n->text = v;
            n->number = v.trimmed().toDouble(&n->textIsNumber);
        } else if (lx.Word("null")) {
            n->valueNull = true;
        } else if (lx.Word("true")) {
            n->valueIsNumber = true, n->number = 1;
        } else if (lx.Word("false")) {
            n->valueIsNumber = true, n->number = 0;
        } else {
            const qsizetype b = lx.i;
            while (lx.i < text.size() && (text[lx.i].isDigit() || text[lx.i] == '.' || text[lx.i] == '-' ||
                                          text[lx.i] == '+' || text[lx.i] == 'e' || text[lx.i] == 'E'))
                ++lx.i;
            bool ok = false;
            n->number = text.mid(b, lx.i - b).toDouble(&ok);
            if (!ok) return fail(QStringLiteral("无效的值"));
            n->valueIsNumber = true;
            n->text = text.mid(b, lx.i - b);
        }
        if (n->op == FilterNode::Like || n->op == FilterNode::NotLike) n->text = FoldAscii(n->text);
        return n;
    };
    // Operands joined by the word, as one list ("a and b and c" is true when all three are).
    auto chain = [&](const std::function<std::shared_ptr<FilterNode>()>& operand, const char* word,
                     FilterNode::Kind kind) -> std::shared_ptr<FilterNode> {
        auto first = operand();
        if (!first || !lx.Word(word)) return first;
        auto n = std::make_shared<FilterNode>();
        n->kind = kind;
        n->items.push_back(first);
        do {
            auto next = operand();
            if (!next) return nullptr;
            n->items.push_back(next);
        } while (lx.Word(word));
        return n;
    };
    term = [&] { return chain(factor, "and", FilterNode::And); };
    expr = [&] { return chain(term, "or", FilterNode::Or); };
    auto tree = expr();
    if (tree && !lx.AtEnd()) tree = fail(QStringLiteral("多余的文字"));
    if (tooDeep) *tooDeep = deep;
    if (!tree) return false;
    out = tree;
    return true;
}

bool Dataset::Matches(const FilterNode& n, uint32_t row) const {
    switch (n.kind) {
    case FilterNode::And:
        return std::all_of(n.items.begin(), n.items.end(), [&](const auto& i) { return Matches(*i, row); });
    case FilterNode::Or:
        return std::any_of(n.items.begin(), n.items.end(), [&](const auto& i) { return Matches(*i, row); });
    case FilterNode::Not: return !Matches(*n.a, row);
    case FilterNode::Cmp: break;
    }
    const Val v = FieldVal(row, n.field);
    const uint8_t t = v.type;
    if (n.op == FilterNode::IsNull) return t == kNull;
    if (n.op == FilterNode::NotNull) return t != kNull;
    if (n.valueNull) return n.op == FilterNode::Eq ? t == kNull : n.op == FilterNode::Ne ? t != kNull : false;
    if (t == kNull) return false;
    QString fieldText;
    auto text = [&]() -> const QString& {
        if (fieldText.isNull()) {
            if (t == kInt) fieldText = QString::number(v.i);
            else if (t == kFloat) fieldText = QString::number(v.d, 'g', 15);
            else fieldText = QString::fromUtf8(v.s, v.len);
            if (fieldText.isNull()) fieldText = QStringLiteral("");
        }
        return fieldText;
    };
    if (n.op == FilterNode::Like || n.op == FilterNode::NotLike) {
        const bool m = Glob(FoldAscii(text()), n.text);
        return n.op == FilterNode::Like ? m : !m;
    }
    int cmp;
    const bool fieldNumber = t == kInt || t == kFloat;
    if (fieldNumber && (n.valueIsNumber || n.textIsNumber)) {
        const double x = t == kInt ? static_cast<double>(v.i) : v.d;
        cmp = x < n.number ? -1 : x > n.number ? 1 : 0;
    } else if (!fieldNumber && n.valueIsNumber) {
        bool ok = false;
        const double x = text().trimmed().toDouble(&ok);
        if (!ok) return false;
        cmp = x < n.number ? -1 : x > n.number ? 1 : 0;
    } else {
        cmp = LgCompare(text(), n.text);
    }
    switch (n.op) {
    case FilterNode::Eq: return cmp == 0;
    case FilterNode::Ne: return cmp != 0;
    case FilterNode::Lt: return cmp < 0;
    case FilterNode::Gt: return cmp > 0;
    case FilterNode::Le: return cmp <= 0;
    case FilterNode::Ge: return cmp >= 0;
    default: return false;
    }
}

bool Dataset::SetFilter(const QString& filter) {
    std::shared_ptr<FilterNode> tree;
    bool tooDeep = false;
    if (!filter.trimmed().isEmpty() && Active() && !ParseFilter(filter, tree, &tooDeep)) {
        if (tooDeep)
            return Fail(QStringLiteral("筛选条件中的括号和 NOT 嵌套超过 %1 层，无法筛选。").arg(kMaxFilterNesting)).ok;
        return Fail(QStringLiteral("参数类型不正确，或不在可以接受的范围之内，或与其他参数冲突。（筛选条件：%1）")
                        .arg(filter))
            .ok;
    }
    if (!CheckBrowse()) return false;
    m_filter = filter;
    m_filterTree = tree;
    if (Active()) Rebuild();
    return true;
}

}  // namespace plat
