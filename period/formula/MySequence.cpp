#include "period/formula/MySequence.h"

#include <QHash>
#include <functional>

#include "core/MyPubFuns.h"
#include "period/formula/MyFmlContext.h"
#include "period/formula/MyFormula.h"
#include "period/formula/MyFuns_Fz.h"
#include "period/formula/MyFuns_Kj.h"
#include "period/formula/MyFuns_Lg.h"
#include "platform/text/Gbk.h"

namespace lg {

namespace {

bool IsSequenceCall(const QString& call) { return call.contains(QStringLiteral("序列")); }
QString CallName(const QString& call) { return call.section('(', 0, 0); }
bool IsTextSequence(const QString& name) {
    return name.contains(QStringLiteral("名称")) || name.contains(QStringLiteral("备注")) ||
           name.contains(QStringLiteral("计量单位"));
}

// The "name=value" arguments of a call; the first of a name counts.
QHash<QString, QString> NamedArgs(const QString& call) {
    QHash<QString, QString> out;
    for (const QString& a : FormulaCallArgs(call)) {
        const qsizetype eq = a.indexOf('=');
        if (eq > 0 && !out.contains(a.left(eq))) out.insert(a.left(eq), a.mid(eq + 1));
    }
    return out;
}

// One filter of a formula: its value and whether a call named it. Calls that name it must agree;
// a call that names none takes the others'.
struct SeqFilter {
    QString value;
    bool named = false;
};

class SeqFilters {
public:
    explicit SeqFilters(const QString& formula) : m_formula(formula) {}
    // false (and the error) when a call names another value than an earlier one.
    bool Take(const QString& key, const QString& value, bool named) {
        SeqFilter& f = m_filters[key];
        if (!named) {
            if (!f.named) f.value = value;
            return true;
        }
        if (f.named && f.value != value) {
            m_error = QStringLiteral("序列公式中的【%1】前后不一致（%2与%3）：%4").arg(key, f.value, value, m_formula);
            return false;
        }
        f = {value, true};
        return true;
    }
    QString Value(const QString& key) const { return m_filters.value(key).value; }
    QString Error() const { return m_error; }

private:
    QString m_formula;
    QHash<QString, SeqFilter> m_filters;
    QString m_error;
};

// The formula cut into literal text and sequence calls: each non-sequence call computed once.
struct SeqTemplate {
    QStringList literals;  // literals[i] stands before calls[i]; one more at the end
    QStringList calls;     // the rewritten sequence calls with the row key placeholder
};

// Steps 1 to 6 of every family: the formula normalised, checked and computed as far as it is
// numbers, and its calls.
bool PrepareSequence(const QString& formula, int highestIndex, QString& text, QList<FmlCallAt>& calls, QString& error) {
    if (highestIndex < 0) {
        error = QStringLiteral("（传入错误！）");
        return false;
    }
    // Names match in any letter case already; the arguments keep theirs (a subject "a材料").
    text = NormalizeFormula(formula.trimmed());
    text.replace(QChar(0xFF1D), '=');
    if (text.isEmpty()) return true;
    const Check syntax = CheckFormulaSyntax(text);
    if (!syntax) {
        error = syntax.message;
        return false;
    }
    if (!EvalParentheses(text)) {
        error = QStringLiteral("（四则运算出现错误）");
        return false;
    }
    calls = CollectFormulaCalls(text);
    if (calls.size() > kSeqMaxCalls) {
        error = QStringLiteral("序列公式的函数调用超过%1个").arg(kSeqMaxCalls);
        return false;
    }
    return true;
}

// Steps 8 and 9: the template, with the non-sequence calls computed once and the rewritten
// sequence calls in the others' places.
bool BuildTemplate(const QString& text, const QList<FmlCallAt>& calls, const QStringList& rewritten, SeqTemplate& t,
                   QString& error) {
    t.literals = QStringList{QString()};
    qsizetype from = 0;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        t.literals.last() += text.mid(from, calls[i].at - from);
        from = calls[i].at + calls[i].text.size();
        if (IsSequenceCall(calls[i].text)) {
            t.calls.append(InsertRowKeyArg(rewritten[i]));
            t.literals.append(QString());
            continue;
        }
        const FormulaResult r = EvaluateFormula(calls[i].text);
        if (!r.ok) {
            error = r.error;
            return false;
        }
        t.literals.last() += r.value;
    }
    t.literals.last() += text.mid(from);
    return true;
}

// Steps 12 and 13: one value per key, at most limit values.
void FillRows(const SeqTemplate& t, const QStringList& keys, int limit, QStringList& values,
              const FmlProgress& progress) {
    for (const QString& key : keys) {
        if (values.size() >= limit) break;
        QString row = t.literals[0];
        bool ok = true;
        for (qsizetype i = 0; i < t.calls.size() && ok; ++i) {
            QString call = t.calls[i], value;
            call.replace(kSeqRowKey, key);
            ok = CallFormulaFunction(call, value);
            row += value + t.literals[i + 1];
        }
        if (ok) ok = EvalParentheses(row);
        values.append(ok ? row : kFmlCellError);
        progress.Step();
    }
}

int Limit(int highestIndex, int rowLimit) {
    if (rowLimit <= 0) rowLimit = kSeqMaxRows;
    return qMin(qMin(highestIndex + 1, kSeqMaxRows), rowLimit);
}

}  // namespace

QString InsertRowKeyArg(const QString& call) {
    QString c = call;
    const qsizetype open = c.indexOf('(');
    if (open >= 0) c.insert(open + 1, kSeqRowKey + ',');
    return c.replace(QStringLiteral(",)"), QStringLiteral(")"));
}

bool FzSeqKindOf(const QStringList& calls) {
    if (FzLeafAccounts.empty()) return false;
    static const QHash<QString, int> kKinds = {{"户头", 1}, {"实物", 3}, {"项目", 5},
                                               {"部门", 6}, {"单位", 7}, {"固定资产", 13}};
    int kind = 0;
    for (const QString& call : calls) {
        if (!IsSequenceCall(call)) continue;
        const QString first = FormulaCallArgs(call).value(0);
        if (IsTextSequence(CallName(call))) {
            kind = kKinds.value(first, kind);
            break;
        }
        kind = 0;
        for (const auto& [dm, sx] : FzLeafAccounts)
            if (!first.isEmpty() && dm.startsWith(first)) {
                kind = FzKindOfKjsx(sx);
                break;
            }
    }
    FzSeqKind = kind;
    return kind != 0;
}

namespace {

// What a family adds to the frame: the rewrite of one sequence call (with its filters) and the
// keys of its list.
struct SeqFamily {
    std::function<bool(const QString& call, SeqFilters& filters, QString& rewritten, QString& error)> rewrite;
    std::function<bool(const SeqFilters& filters, const QStringList& rewritten, QStringList& keys, QString& error)>
        list;
    bool emptyGivesOneRow = true;  // an empty list clears the cell (one empty value)
};

bool RunSequence(const SeqFamily& family, const QString& formula, QStringList& values, int highestIndex, int& rowCount,
                 QString& error, const FmlProgress* shown) {
    values.clear();
    rowCount = 0;
    error.clear();
    const FmlProgress progress = shown ? *shown : FmlProgress();
    progress.Status(formula.trimmed().toUpper());
    QString text;
    QList<FmlCallAt> calls;
    if (!PrepareSequence(formula, highestIndex, text, calls, error)) return false;
    if (text.isEmpty()) return true;
    SeqFilters filters(formula.trimmed());
    QStringList rewritten;
    for (const FmlCallAt& c : calls) {
        rewritten.append(c.text);
        if (IsSequenceCall(c.text) && !family.rewrite(c.text, filters, rewritten.last(), error)) return false;
    }
    SeqTemplate t;
    if (!BuildTemplate(text, calls, rewritten, t, error)) return false;
    QStringList keys;
    if (!family.list(filters, rewritten, keys, error)) return false;
    if (keys.isEmpty()) {
        if (family.emptyGivesOneRow) values = QStringList{QString()};
    } else {
        const int limit = Limit(highestIndex, filters.Value("过滤行数").toInt());
        progress.Start(qMin(limit, static_cast<int>(keys.size())));
        progress.Status(QStringLiteral("↑　正在提取：") + formula.trimmed());
        FillRows(t, keys, limit, values, progress);
    }
    rowCount = static_cast<int>(values.size());
    return true;
}

bool FailWith(const plat::Result& r, QString& error) {
    if (!r) error = r.error;
    return r.ok;
}

bool RewriteAccountCall(const QString& call, SeqFilters& filters, QString& rewritten, QString& error) {
    const QString name = CallName(call);
    QHash<QString, QString> args = NamedArgs(call);
    // 科目代码= reads as 过滤科目= where a call names only that.
    if (!args.contains("过滤科目") && args.contains("科目代码")) args.insert("过滤科目", args.value("科目代码"));
    const QString code = args.value("过滤科目", "0"), level = args.value("取数级别", "0");
    if (!filters.Take("过滤科目", code, args.contains("过滤科目")) ||
        !filters.Take("取数级别", level, args.contains("取数级别"))) {
        error = filters.Error();
        return false;
    }
    if (name.contains(QStringLiteral("金额")))
        rewritten = QStringLiteral("%1(%2,%3,%4,%5)")
                        .arg(name, code, args.value("取数代号", "6"), level, args.value("取数月份", "0"));
    else rewritten = QStringLiteral("%1(%2,%3)").arg(name, code, level);
    return true;
}

bool AccountKeys(const SeqFilters& filters, const QStringList&, QStringList& keys, QString& error) {
    if (!FailWith(OpenKjAccounts(), error)) return false;
    // The sub-accounts of 过滤科目 (not the account itself) and the levels down to 取数级别.
    const QString under = filters.Value("过滤科目"), level = filters.Value("取数级别");
    const int deepest = FmlInt(level);
    for (const KjAccount& a : KjAccounts) {
        if (!under.isEmpty() && under != QStringLiteral("0") &&
            !(plat::LgCompare(a.dm, under) > 0 && plat::LgCompare(a.dm, under + "z") <= 0))
            continue;
        if (!level.isEmpty() && level != QStringLiteral("0") && a.jc > deepest) continue;
        keys.append(a.dm);
    }
    return true;
}

bool RewriteFzCall(const QString& call, SeqFilters& filters, QString& rewritten, QString& error) {
    const QString name = CallName(call);
    const QStringList args = FormulaCallArgs(call).mid(0, kSeqMaxArgs);
    const bool isText = IsTextSequence(name);
    if (args.size() == 1 && !isText) {
        error = QStringLiteral("参数太少");
        return false;
    }
    // The row limit, then the account codes.
    const int limitAt = isText ? 1 : 2;
    int limit = kSeqMaxRows;
    if (args.size() > limitAt) {
        bool ok = false;
        limit = args[limitAt].toInt(&ok);
        if (!ok) limit = 2000;
        if (limit <= 0 || limit > kSeqMaxRows) limit = kSeqMaxRows;
    }
    QStringList codes;
    for (qsizetype i = limitAt + 1; i < args.size(); ++i)
        if (!args[i].trimmed().isEmpty()) codes.append(args[i].trimmed());
    if (!filters.Take("过滤行数", QString::number(limit), args.size() > limitAt) ||
        !filters.Take("过滤科目", codes.join(','), !codes.isEmpty())) {
        error = filters.Error();
        return false;
    }
    QStringList parts = args.mid(0, limitAt);
    parts << QString::number(limit) << codes;
    rewritten = name + '(' + parts.join(',') + ')';
    return true;
}

bool FzKeys(const SeqFilters& filters, const QStringList& rewritten, QStringList& keys, QString& error) {
    FzLists.subjectsFresh = false;
    if (!FailWith(OpenFzListDatasets(true, false, false, {}, false), error)) return false;
    if (!FzSeqKindOf(rewritten)) return true;
    const QStringList codes = filters.Value("过滤科目").split(',', Qt::SkipEmptyParts);
    if (!FailWith(OpenFzListDatasets(false, true, true, codes, true), error)) return false;
    for (const FzSubject& s : FzLists.subjects)
        if (s.bh == FzSeqKind) keys.append(QString::number(s.id));
    return true;
}

bool RewriteFz2Call(const QString& original, SeqFilters& filters, QString& rewritten, QString& error) {
    QString call = original;
    call.replace(QStringLiteral("取数科目代码="), QStringLiteral("科目代码="));
    call.replace(QStringLiteral("取数科目="), QStringLiteral("科目代码="));
    const QString name = CallName(call);
    const QHash<QString, QString> args = NamedArgs(call);
    int limit = FmlInt(args.value("过滤行数", "3000"));
    if (limit < 1 || limit > kSeqMaxRows) limit = kSeqMaxRows;
    int years = FmlInt(args.value("过滤年份", "2"));
    years = years < 1 ? 0 : years > 1 ? 2 : 1;
    // "Z" reads as "z" (every account), as the code "z" of the value does.
    QString under = args.value("过滤科目", "z");
    if (under == QStringLiteral("Z")) under = "z";
    under.replace(QStringLiteral("或"), QStringLiteral(","));
    if (under != QStringLiteral("z") && under.split(',', Qt::SkipEmptyParts).size() > kSeqMaxCodes) {
        error = QStringLiteral("过滤科目超过%1个科目：%2").arg(kSeqMaxCodes).arg(original);
        return false;
    }
    if (!filters.Take("过滤行数", QString::number(limit), args.contains("过滤行数")) ||
        !filters.Take("过滤年份", QString::number(years), args.contains("过滤年份")) ||
        !filters.Take("过滤科目", under, args.contains("过滤科目"))) {
        error = filters.Error();
        return false;
    }
    if (IsTextSequence(name)) rewritten = name + "()";
    else
        rewritten =
            QStringLiteral("%1(%2,%3,%4)")
                .arg(name, args.value("科目代码", "z"), args.value("取数代号", "6"), args.value("取数月份", "0"));
    return true;
}

bool Fz2Keys(const SeqFilters& filters, const QStringList&, QStringList& keys, QString& error) {
    Fz2Lists.subjectsFresh = false;
    const QString under = filters.Value("过滤科目");
    const QStringList codes =
        under.isEmpty() || under == QStringLiteral("z") ? QStringList() : under.split(',', Qt::SkipEmptyParts);
    const QString years = filters.Value("过滤年份");
    if (!FailWith(OpenFz2ListDatasets(true, true, true, years.isEmpty() ? 2 : years.toInt(), codes), error))
        return false;
    for (const FzSubject& s : Fz2Lists.subjects) keys.append(QString::number(s.id));
    return true;
}

}  // namespace

bool ExpandAccountSequence(const QString& formula, QStringList& values, int highestIndex, int& rowCount, QString& error,
                           const FmlProgress* progress) {
    // An empty account list writes nothing: the cell keeps its formula.
    return RunSequence({RewriteAccountCall, AccountKeys, false}, formula, values, highestIndex, rowCount, error,
                       progress);
}

bool ExpandFzSequence(const QString& formula, QStringList& values, int highestIndex, int& rowCount, QString& error,
                      const FmlProgress* progress) {
    return RunSequence({RewriteFzCall, FzKeys, true}, formula, values, highestIndex, rowCount, error, progress);
}

bool ExpandFz2Sequence(const QString& formula, QStringList& values, int highestIndex, int& rowCount, QString& error,
                       const FmlProgress* progress) {
    return RunSequence({RewriteFz2Call, Fz2Keys, true}, formula, values, highestIndex, rowCount, error, progress);
}

}  // namespace lg
