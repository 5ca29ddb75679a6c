#pragma once
// What every test program shares, over the platform layer: waiting, clicking, grids, the source
// tree and the record of the outside world (see TestMain.cpp).
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>

namespace plat {
class StringGrid;
}

namespace lgtest {

// Processes events until the predicate holds or the time runs out; true when it held.
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = 5000);

// Clicks a button after checking that it is visible and enabled (a failure otherwise).
void Click(QAbstractButton* button);

// The texts of one column of a grid's rows below its fixed rows.
QStringList ColumnTexts(const plat::StringGrid& g, int col);

// Path of a file in the source tree.
QString SourcePath(const QString& relative);

// Compares what a test drew (a recorded page, a dumped workbook) with its reference in the
// source tree; a missing reference fails. With LG_REGENERATE_GOLDEN=1 in the environment the
// reference is written anew first: review its diff.
void ExpectGolden(const QString& relative, const QString& drawn);

// What the code under test asked of the outside world in this test and was answered "none" or
// refused by the test main ("FindProgram localc", "InternetConnected", "StartDetached …"); calls
// that a test's own hooks answered are not in it.
QStringList OutsideCalls();

// The day on the clock of every test that does not install its own plat::shell::ScopedToday.
inline const QDate kTestToday(2025, 7, 15);

}  // namespace lgtest
