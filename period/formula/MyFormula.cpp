#include "period/formula/MyFormula.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "period/formula/MyFmlFunctions.h"
#include "platform/text/Gbk.h"

namespace lg {

namespace {

bool IsDigit(QChar c) { return c >= '0' && c <= '9'; }
bool IsSign(QChar c) { return c == '+' || c == '-'; }
bool IsExpMark(QChar c) { return c == 'E' || c == 'e'; }

// Length of the number that starts at i (optional sign when withSign, digits with at most one
// point, optional exponent); 0 when none starts there.
qsizetype NumberLengthAt(const QString& s, qsizetype i, bool withSign) {
    const qsizetype n = s.size();
    qsizetype j = i;
    if (withSign && j < n && IsSign(s[j])) ++j;
    int digits = 0;
    while (j < n && IsDigit(s[j])) ++j, ++digits;
    if (j < n && s[j] == '.') {
        ++j;
        while (j < n && IsDigit(s[j])) ++j, ++digits;
    }
    if (digits == 0) return 0;
    if (j < n && IsExpMark(s[j])) {
        qsizetype k = j + 1;
        if (k < n && IsSign(s[k])) ++k;
        if (k < n && IsDigit(s[k])) {
            while (k < n && IsDigit(s[k])) ++k;
            j = k;
        }
    }
    return j - i;
}

// Whether the sign at i belongs to an exponent ("1.5E-7"), never an operator.
bool IsExponentSign(const QString& s, qsizetype i) {
    if (i < 2 || !IsSign(s[i]) || !IsExpMark(s[i - 1])) return false;
    if (i + 1 >= s.size() || !IsDigit(s[i + 1])) return false;
    // The mantissa before the mark: digits and at most one point, at least one digit.
    qsizetype j = i - 2;
    int digits = 0;
    while (j >= 0 && (IsDigit(s[j]) || s[j] == '.')) {
        if (IsDigit(s[j])) ++digits;
        --j;
    }
    return digits > 0;
}

// Start of the unsigned number that ends just before `end`, or -1 when none does.
qsizetype NumberEndingAt(const QString& s, qsizetype end) {
    qsizetype b = end;
    while (b > 0 && (IsDigit(s[b - 1]) || s[b - 1] == '.')) --b;
    if (b < end && b > 0 && IsDigit(s[b]) && !s.mid(b, end - b).contains('.')) {
        // Digits of an exponent: the mark, maybe a sign, then the mantissa.
        qsizetype m = b - 1;
        if (m > 0 && IsSign(s[m]) && IsExpMark(s[m - 1])) --m;
        if (IsExpMark(s[m])) {
            qsizetype mb = m;
            while (mb > 0 && (IsDigit(s[mb - 1]) || s[mb - 1] == '.')) --mb;
            if (mb < m && NumberLengthAt(s, mb, false) == end - mb) return mb;
        }
    }
    if (b == end || NumberLengthAt(s, b, false) != end - b) return -1;
    return b;
}

// The arithmetic of a text without brackets: multiplication and division, then, when that
// succeeded, addition and subtraction.
bool ComputeArithmetic(QString& s) { return EvalMulDiv(s) && EvalAddSub(s); }

// Start of the operand that ends before the operator at i: after the previous "+" or "-" that
// is an operator, or 0.
qsizetype OperandStart(const QString& s, qsizetype i) {
    for (qsizetype j = i - 1; j >= 0; --j)
        if (IsSign(s[j]) && !IsExponentSign(s, j)) return j + 1;
    return 0;
}

// End of the operand that starts at b (a sign there belongs to it): the next "+" or "-" that is
// an operator, or the end.
qsizetype OperandEnd(const QString& s, qsizetype b) {
    qsizetype j = b;
    if (j < s.size() && IsSign(s[j])) ++j;
    for (; j < s.size(); ++j)
        if (IsSign(s[j]) && !IsExponentSign(s, j)) return j;
    return s.size();
}

}  // namespace

QString FmlNumberText(double value) {
    if (value == 0 || !std::isfinite(value)) return value == 0 ? QStringLiteral("0") : QString::number(value);
    // %.15g switches to the exponent form exactly below 1E-4 and from 1E15 on.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    QString t = QString::fromLatin1(buf);
    const qsizetype e = t.indexOf('e');
    if (e < 0) return t;
    QString mant = t.left(e);
    QString exp = t.mid(e + 1);
    const bool negExp = exp.startsWith('-');
    if (IsSign(exp[0])) exp.remove(0, 1);
    while (exp.size() > 1 && exp.startsWith('0')) exp.remove(0, 1);
    return mant + 'E' + (negExp ? "-" : "") + exp;
}

bool FmlReadNumber(const QString& text, double& value) {
    if (text.isEmpty() || NumberLengthAt(text, 0, true) != text.size()) return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool FormulaOfText(const QString& text, QString& formula) {
    QString t = text.trimmed();
    t.replace(QChar(0xFF1F), QChar('?'));
    if (!t.startsWith('?')) return false;
    formula = plat::GbkLeft(t.mid(1), kFmlMaxBytes);
    return true;
}

QString NormalizeFormula(const QString& text) {
    QString s = text;
    s.remove(' ').remove(QChar(0x3000));
    s.replace('[', '(').replace('{', '(').replace(']', ')').replace('}', ')');
    s.replace(QChar(0xFF0C), ',');
    s.replace(QChar(0x201C), '"').replace(QChar(0x201D), '"');
    s.replace(QChar(0x2018), '\'').replace(QChar(0x2019), '\'');
    s.replace(QChar(0xFF08), '(').replace(QChar(0xFF09), ')');
    s.replace(QChar(0xFF0B), '+').replace(QChar(0xFF0D), '-').replace(QChar(0x00D7), '*');
    for (int d = 0; d < 10; ++d) s.replace(QChar(0xFF10 + d), QChar('0' + d));
    static const char* const kPairs[][2] = {{"++", "+"}, {"--", "-"}, {"+-", "-"},
                                            {"-+", "-"}, {"**", "*"}, {"//", "/"}};
    for (const auto& p : kPairs)
        while (s.contains(QLatin1String(p[0]))) s.replace(QLatin1String(p[0]), QLatin1String(p[1]));
    return s;
}

Check CheckFormulaSyntax(const QString& text) {
    int depth = 0;
    for (QChar c : text) depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    if (depth != 0) return Check::Refuse(QStringLiteral("括号不匹配"));
    static const QStringList kPairs = {"(*", "(/", "*)", "/)", "+)", "-)", "+*", "+/",
                                       "-*", "-/", "*+", "*-", "*/", "/+", "/-", "/*"};
    for (const QString& p : kPairs)
        if (text.contains(p)) return Check::Refuse(QStringLiteral("非法字串：\r") + kPairs.join("  "));
    static const QString kAfterClose = QStringLiteral(")*+-/");
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i] == ')' && !kAfterClose.contains(text[i + 1]))
            return Check::Refuse(QStringLiteral("非法字串：\r)") + text[i + 1]);
    return Check::Ok();
}

bool EvalMulDiv(QString& s) {
    for (;;) {
        qsizetype op = -1;
        for (qsizetype i = 1; i < s.size(); ++i)
            if (s[i] == '*' || s[i] == '/') {
                op = i;
                break;
            }
        if (op < 0) return true;
        const qsizetype lb = NumberEndingAt(s, op);
        const qsizetype rlen = NumberLengthAt(s, op + 1, true);
        if (lb < 0 || rlen == 0) return true;
        double a = 0, b = 0;
        if (!FmlReadNumber(s.mid(lb, op - lb), a) || !FmlReadNumber(s.mid(op + 1, rlen), b)) return true;
        double r = 0;
        if (s[op] == '*') r = a * b;
        else if (b != 0) r = a / b;
        if (!std::isfinite(r)) return false;
        s.replace(lb, op + 1 + rlen - lb, FmlNumberText(r));
    }
}

bool EvalAddSub(QString& s) {
    for (;;) {
        bool replaced = false;
        for (qsizetype i = 1; i < s.size() && !replaced; ++i) {
            if (!IsSign(s[i]) || IsExponentSign(s, i)) continue;
            const qsizetype lb = OperandStart(s, i);
            const qsizetype re = OperandEnd(s, i + 1);
            double a = 0, b = 0;
            if (!FmlReadNumber(s.mid(lb, i - lb), a) || !FmlReadNumber(s.mid(i + 1, re - i - 1), b)) continue;
            // A signed operand of "*" or "/" ("x*-5") is not a term of its own.
            if (lb >= 2 && (s[lb - 2] == '*' || s[lb - 2] == '/')) continue;
            const bool leftNeg = lb > 0 && s[lb - 1] == '-';
            if (leftNeg) a = -a;
            const double r = s[i] == '+' ? a + b : a - b;
            if (!std::isfinite(r)) return false;
            // What stands before the left operand, without its sign; a text that is not a number
            // keeps a sign in front of the result so that the whole keeps its value.
            qsizetype keep = lb > 0 ? lb - 1 : 0;
            QString result = FmlNumberText(r);
            if (keep > 0) {
                if (r == 0) result.clear();
                else if (r > 0) result.prepend('+');
            }
            s.replace(keep, re - keep, result);
            replaced = true;
        }
        if (!replaced) return true;
    }
}

bool EvalParentheses(QString& s) {
    bool ok = true;
    for (;;) {
        const qsizetype open = s.lastIndexOf('(');
        if (open < 0) {
            if (!s.contains(')')) ok = ComputeArithmetic(s);
            break;
        }
        const qsizetype close = s.indexOf(')', open + 1);
        if (close < 0 || close == open + 1) break;
        QString content = s.mid(open + 1, close - open - 1);
        if (!ComputeArithmetic(content)) {
            ok = false;
            break;
        }
        double v = 0;
        static const QString kBeforeNumber = QStringLiteral("(*+-/");
        if (FmlReadNumber(content, v) && (open == 0 || kBeforeNumber.contains(s[open - 1])))
            s.replace(open, close - open + 1, content);
        else s.replace(open, close - open + 1, QChar('\n') + content + QChar('\r'));
    }
    s.replace('\n', '(').replace('\r', ')');
    return ok;
}

QStringList FormulaCallArgs(const QString& call, QString* name) {
    const qsizetype open = call.indexOf('(');
    if (name) *name = (open < 0 ? call : call.left(open)).toUpper();
    QStringList args{QString()};
    if (open < 0) return args;
    for (qsizetype i = open + 1; i < call.size() && call[i] != ')'; ++i) {
        const QChar c = call[i];
        if (c == '"' || c == '\'') continue;
        if (c == ',') args.append(QString());
        else args.last().append(c);
    }
    return args;
}

bool CallFormulaFunction(const QString& call, QString& value, QString* error) {
    value.clear();
    QString name;
    const QStringList args = FormulaCallArgs(call, &name);
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (args.size() > kFmlMaxArgs) return fail(QStringLiteral("参数超过%1个：%2").arg(kFmlMaxArgs).arg(call));
    const FmlFunction* f = FindFormulaFunction(name);
    if (!f) return fail(QStringLiteral("未知的函数：%1").arg(call.section('(', 0, 0)));
    try {
        value = (*f)(name, args).ToText();
    } catch (const FmlFailure& e) {
        value.clear();
        return fail(e.why.isEmpty() ? call : call + QStringLiteral("：") + e.why);
    } catch (const std::exception&) {
        value.clear();
        return fail(call);
    }
    if (error) error->clear();
    return true;
}

QList<FmlCallAt> CollectFormulaCalls(const QString& s) {
    static const QString kNotCall = QStringLiteral("()*+-./");
    QList<FmlCallAt> calls;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (IsDigit(c) || c == '.') {
            // A number, with its exponent ("1E15" is a number, never a call named "E15").
            const qsizetype len = NumberLengthAt(s, i, false);
            i += len > 0 ? len : 1;
            continue;
        }
        if (kNotCall.contains(c)) {
            ++i;
            continue;
        }
        qsizetype end = s.indexOf(')', i);
        end = end < 0 ? s.size() : end + 1;
        calls.append({i, s.mid(i, end - i)});
        i = end;
    }
    return calls;
}

bool ExpandFormulaCalls(QString& s, QString& error) {
    const QList<FmlCallAt> calls = CollectFormulaCalls(s);
    if (calls.size() > kFmlMaxCalls) {
        error = QStringLiteral("函数调用超过%1个").arg(kFmlMaxCalls);
        return false;
    }
    // Each value goes where its call stands; the text around the calls is kept as it is.
    QString out;
    qsizetype from = 0;
    for (const FmlCallAt& f : calls) {
        QString value, why;
        if (!CallFormulaFunction(f.text, value, &why)) {
            error = why;
            return false;
        }
        out += s.mid(from, f.at - from) + value;
        from = f.at + f.text.size();
    }
    out += s.mid(from);
    s = out;
    return true;
}

FormulaResult EvaluateFormula(const QString& formula) {
    FormulaResult r;
    QString s = NormalizeFormula(formula);
    if (s.isEmpty()) {
        r.ok = true;
        return r;
    }
    const Check syntax = CheckFormulaSyntax(s);
    if (!syntax) {
        r.value = s;
        r.error = syntax.message;
        return r;
    }
    static const QString kArith = QStringLiteral("四则运算出现错误");
    if (!EvalParentheses(s)) {
        r.value = s;
        r.error = kArith;
        return r;
    }
    QString why;
    if (!ExpandFormulaCalls(s, why)) {
        r.value = s;
        r.error = QStringLiteral("函数计算出现错误：") + why;
        return r;
    }
    if (!EvalParentheses(s)) {
        r.value = s;
        r.error = kArith;
        return r;
    }
    r.ok = true;
    r.value = s;
    return r;
}

QString FormulaCellText(const FormulaResult& r) {
    if (!r.error.isEmpty()) return kFmlCellError;
    if (r.value == QStringLiteral("0")) return {};
    return r.value;
}

}  // namespace lg
