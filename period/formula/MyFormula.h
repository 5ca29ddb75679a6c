#pragma once
// The report formula language and its evaluator. A formula is rewritten as text, step by step:
// the arithmetic of the groups that consist of numbers, then every function call replaced by its
// value, then the arithmetic again. Every value is a text; numbers are written in one number
// form (FmlNumberText) and read back from the text.
//
// The evaluator keeps no state between formulas; the functions read the formula context
// (MyFmlContext.h) and the datasets their families cache for a run.
#include <QString>
#include <QStringList>
#include <functional>

#include "core/Check.h"

namespace lg {

inline constexpr int kFmlMaxBytes = 1000;  // a formula after its mark, in GBK bytes
inline constexpr int kFmlMaxCalls = 500;   // function calls in one formula
inline constexpr int kFmlMaxArgs = 200;    // arguments of one call

// What a report cell shows for a formula that failed.
inline const QString kFmlCellError = QStringLiteral("(公式错误)");

// A number in the formula's number form: at most 15 significant digits, shortest form, plain
// decimals from 0.0001 up to below 10^15, otherwise mantissa, "E" and exponent ("1E15",
// "1.5E-7"); never "-0".
QString FmlNumberText(double value);
// The whole text read as one number: optional sign, digits with at most one point, optional
// exponent. false (value untouched) for anything else.
bool FmlReadNumber(const QString& text, double& value);

// What a window shows of a long run of formulas: a status text, a bar's maximum and its steps.
// Any of them may be empty.
struct FmlProgress {
    std::function<void(const QString& status)> status;
    std::function<void(int maximum)> start;
    std::function<void()> step;
    void Status(const QString& s) const {
        if (status) status(s);
    }
    void Start(int maximum) const {
        if (start) start(maximum);
    }
    void Step() const {
        if (step) step();
    }
};

// A function's value: a number, written in the number form, or a text taken as it is.
struct FmlValue {
    bool isNumber = false;
    double number = 0;
    QString text;
    static FmlValue Number(double v) { return {true, v, {}}; }
    static FmlValue Text(const QString& t) { return {false, 0, t}; }
    QString ToText() const { return isNumber ? FmlNumberText(number) : text; }
};

// A function that cannot give its value (a database error, a kind without a field, a list that
// is too long) throws this; the call then fails and so does the formula.
struct FmlFailure {
    QString why;
};

// The formula of a cell's or field's text: trimmed, "？" read as "?", and when it begins with "?"
// the text after the mark, cut within its first 1000 GBK bytes (a character is never split).
// false when the text holds no formula.
bool FormulaOfText(const QString& text, QString& formula);

// Full-width forms read as half-width ones, blanks removed, doubled operators collapsed.
QString NormalizeFormula(const QString& text);
// Balanced brackets, no forbidden operator pair, and every ")" followed by an operator or ")".
Check CheckFormulaSyntax(const QString& text);
// Multiplication and division from left to right, as far as the operands are numbers. false on
// an overflow (the text then holds what was done so far).
bool EvalMulDiv(QString& text);
// Addition and subtraction, as far as the operands are numbers; the numbers beside a text that
// is not a number are combined so that the whole keeps its value. false on an overflow.
bool EvalAddSub(QString& text);
// The arithmetic step: the innermost groups first, then the whole text, as far as they consist
// of numbers; the argument lists of the calls are kept as they are. false on an overflow.
bool EvalParentheses(QString& text);
// A call found in a formula: where it stands and its text.
struct FmlCallAt {
    qsizetype at = 0;
    QString text;
};
// The calls of a formula from left to right: a call starts at the first character that is not a
// bracket, an operator, a point or part of a number, and runs to the first ")" after it (or to
// the end); the search goes on after it.
QList<FmlCallAt> CollectFormulaCalls(const QString& text);

// Every function call replaced, at its place, by its value. false with the reason when a call
// fails, names an unknown function, or the formula holds too many calls or arguments.
bool ExpandFormulaCalls(QString& text, QString& error);
// One call: the name before "(" (any letter case), the arguments after it up to the first ")",
// quotes dropped. false with the reason when the name is unknown or the function fails.
bool CallFormulaFunction(const QString& call, QString& value, QString* error = nullptr);
// The arguments of a call as CallFormulaFunction reads them, and its upper-cased name.
QStringList FormulaCallArgs(const QString& call, QString* name = nullptr);

struct FormulaResult {
    bool ok = false;
    QString value;  // the value; on a failure, what the failed step left
    QString error;  // empty on success
};
// One formula, the text after its mark.
FormulaResult EvaluateFormula(const QString& formula);
// The text a report cell gets for a result: "(公式错误)" for a failure, empty for exactly "0",
// otherwise the value.
QString FormulaCellText(const FormulaResult& r);

}  // namespace lg
