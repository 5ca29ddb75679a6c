#pragma once
// What the formula tests share: QStrings shown as text in failures, and a table of formulas with
// the values they give.
#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "period/formula/MyFormula.h"
#include "tests/support/QStringPrint.h"

namespace lgtest {

struct FmlCase {
    const char* name;
    const char* formula;  // after the mark
    const char* value;    // the result text
};

// Each formula succeeds with its value.
template <size_t N>
void ExpectFormulas(const FmlCase (&cases)[N]) {
    for (const FmlCase& c : cases) {
        const lg::FormulaResult r = lg::EvaluateFormula(QString::fromUtf8(c.formula));
        EXPECT_TRUE(r.ok) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(r.value, QString::fromUtf8(c.value)) << c.name << ": " << c.formula;
    }
}

}  // namespace lgtest
