#pragma once
// The function table of the formula language: every name and alias, upper-cased, and what a call
// of it passes to its family.
#include <QString>
#include <QStringList>
#include <functional>

#include "period/formula/MyFormula.h"

namespace lg {

// A function of the table: (upper-cased name, the call's arguments, at least one) gives its value
// or throws FmlFailure.
using FmlFunction = std::function<FmlValue(const QString& name, const QStringList& args)>;

// The function of a name (upper-cased), or nullptr for a name the language does not know.
const FmlFunction* FindFormulaFunction(const QString& upperName);

// Argument n (from 1) of a call, empty when the call has fewer.
inline QString FmlArg(const QStringList& args, int n) { return n >= 1 && n <= args.size() ? args[n - 1] : QString(); }

}  // namespace lg
