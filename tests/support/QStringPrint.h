#pragma once
// Shows QStrings as text, not as bytes, in the failures of the tests.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
