#pragma once
// The fixture of the tests above the platform layer.
#include <QString>
#include <QTemporaryDir>

namespace lgtest {

// Writes the settings file "lgset.ini" with the database passwords into the folder (ending in "/").
void WriteSettingsFile(const QString& folder);

// A fresh installation in a temporary folder: "lg.ini", "lgset.ini", the data sub-folders and the built
// system databases, with MyPubStatus's folders and the database settings pointing at it.
class TempInstall {
public:
    explicit TempInstall(bool withDatabases = true);
    ~TempInstall();
    QString Root() const;     // ends with "/"
    QString SysData() const;  // Root() + "sysdata/"
    bool Ok() const { return m_dir.isValid(); }
    // An account-set file made the way new sets are: SysData() + name, a copy of the empty
    // account-set database "lgWrk.mdb". True when it was made.
    bool NewAccountSet(const QString& name) const;
    // MyPubStatus's folders and the database settings pointed at the installation in root (ending
    // with "/"), as the constructor does for its own; for a child process working in a parent's.
    static void Use(const QString& root);

private:
    QTemporaryDir m_dir;
};

}  // namespace lgtest
