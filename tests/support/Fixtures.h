#pragma once
// Fixtures shared by the test programs.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace plat {
class StringGrid;
}

namespace lgtest {

// Processes events until the predicate holds or the time runs out; true when it held.
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = 5000);

// Clicks a button after checking that it is visible and enabled (a failure otherwise).
void Click(QAbstractButton* button);

// A fresh installation in a temporary folder: "lg.ini", the data sub-folders and the built
// system databases, with MyPubStatus's folders and the database settings pointing at it.
// The folder name holds only letters and digits, so the data-root check accepts it.
class TempInstall {
public:
    explicit TempInstall(bool withDatabases = true);
    ~TempInstall();
    QString Root() const;      // ends with "/"
    QString SysData() const;   // Root() + "sysdata/"
    bool Ok() const { return m_dir.isValid(); }
    // An account-set file made the way new sets are: SysData() + name, a copy of the empty
    // account-set database "lgWrk.mdb". True when it was made.
    bool NewAccountSet(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

// The texts of one column of a grid's rows below its fixed rows.
QStringList ColumnTexts(const plat::StringGrid& g, int col);

// Path of a file in the source tree.
QString SourcePath(const QString& relative);

// What the code under test asked of the outside world in this test and was answered "none" or
// refused by the test main ("FindProgram localc", "InternetConnected", "StartDetached …"); calls
// that a test's own hooks answered are not in it.
QStringList OutsideCalls();

}  // namespace lgtest
