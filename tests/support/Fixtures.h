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

// Writes the settings file "lgset.ini" with the database passwords into the folder (ending in "/").
void WriteSettingsFile(const QString& folder);

// A fresh installation in a temporary folder: "lg.ini", "lgset.ini", the data sub-folders and the
// built system databases, with MyPubStatus's folders and the database settings pointing at it.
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

}  // namespace lgtest
