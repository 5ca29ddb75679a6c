#pragma once
// The report formula language as texts: the syntax check of the evaluator, the calls it finds in
// a formula, and the kind codes that lg() and the auxiliary-subject functions have figures for.
// Tests use it to check the formulas that the program ships (templates, help texts) without an
// evaluator and without books.
#include <QString>
#include <QStringList>
#include <QVector>

namespace lgtest {

// The message of the evaluator's syntax check for a formula after its "?" mark; empty when the
// formula passes. The message names the rule that failed.
QString FormulaSyntaxFault(const QString& formula);

// One function call of a formula: the name as written and the argument texts (quotes dropped).
struct FormulaCall {
    QString name;
    QStringList args;
};

// The calls of a formula, left to right, cut as the evaluator cuts them: a call starts at the
// first character that is no operator, parenthesis, point or digit and runs to the next ")".
QVector<FormulaCall> FormulaCalls(const QString& formula);

// True when lg() (and 辅助金额, 辅助数量, 辅助单价) has a field for the kind code.
bool IsBalanceFunctionKind(int kind);

}  // namespace lgtest
