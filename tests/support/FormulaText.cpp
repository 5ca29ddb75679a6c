#include "tests/support/FormulaText.h"

namespace lgtest {

QString FormulaSyntaxFault(const QString& f) {
    int depth = 0;
    for (QChar c : f) depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    if (depth != 0) return "括号不匹配";
    for (const char* pair :
         {"(*", "(/", "*)", "/)", "+)", "-)", "+*", "+/", "-*", "-/", "*+", "*-", "*/", "/+", "/-", "/*"})
        if (f.contains(QLatin1String(pair))) return QStringLiteral("pair ") + pair;
    for (int i = 0; i + 1 < f.size(); ++i)
        if (f[i] == ')' && !QStringLiteral(")*+-/").contains(f[i + 1])) return "after ) " + QString(f[i + 1]);
    return {};
}

QVector<FormulaCall> FormulaCalls(const QString& f) {
    static const QString notCall = QStringLiteral("()*+-./0123456789");
    QVector<FormulaCall> calls;
    int i = 0;
    while (i < f.size()) {
        if (notCall.contains(f[i])) {
            ++i;
            continue;
        }
        int close = int(f.indexOf(')', i));
        if (close < 0) close = int(f.size()) - 1;
        const QString text = f.mid(i, close - i + 1);
        const int open = int(text.indexOf('('));
        FormulaCall call;
        call.name = open < 0 ? text : text.left(open);
        if (open >= 0) {
            QString args = text.mid(open + 1);
            if (args.endsWith(')')) args.chop(1);
            args.remove('"').remove('\'');
            call.args = args.split(',');
        }
        calls.append(call);
        i = close + 1;
    }
    return calls;
}

bool IsBalanceFunctionKind(int kind) {
    if (kind >= 100) {
        const int cls = kind / 100, field = kind % 100;
        return cls >= 1 && cls <= 3 && (field == 1 || field == 6 || field == 7 || field == 12 || field == 13);
    }
    return (kind >= 1 && kind <= 17) || (kind >= 32 && kind <= 35) || kind == 38 || kind == 39 ||
           (kind >= 41 && kind <= 46) || (kind >= 51 && kind <= 56) || kind == 62 || kind == 63;
}

}  // namespace lgtest
