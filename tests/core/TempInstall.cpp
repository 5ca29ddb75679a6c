#include "tests/core/TempInstall.h"

#include <QDir>
#include <QFile>

#include "core/MyPubStatus.h"
#include "core/MySettings.h"

namespace lgtest {

void WriteSettingsFile(const QString& folder) {
    QFile f(folder + "lgset.ini");
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write("[Settings]\nDbPwdSys=" LG_DB_PWD_SYS "\nDbPwdFrm=" LG_DB_PWD_FRM "\nDbPwdZt=" LG_DB_PWD_ZT "\n");
}

TempInstall::TempInstall(bool withDatabases) : m_dir(QDir::tempPath() + "/lgtest" + "XXXXXX") {
    QDir root(m_dir.path());
    for (const char* sub : {"sysdata", "报表", "快捷报表", "其他"}) root.mkpath(QString::fromUtf8(sub));
    QFile ini(root.filePath("lg.ini"));
    if (ini.open(QIODevice::WriteOnly)) ini.write("[DATA]\nDataRootDir=\n");
    ini.close();
    WriteSettingsFile(Root());
    if (withDatabases) {
        for (const char* db : {"lgSys.mdb", "lgFrm.mdb", "lgWrk.mdb"})
            QFile::copy(QString(LG_GEN_DIR) + "/" + db, root.filePath(QStringLiteral("sysdata/") + db));
    }
    Use(Root());
}

void TempInstall::Use(const QString& root) {
    lg::ExeDir = root;
    lg::DataRootDir = root;
    lg::InitDataSubDirs();
    lg::SetSetting(lg::kSettingDbPwdSys, LG_DB_PWD_SYS);
    lg::SetSetting(lg::kSettingDbPwdFrm, LG_DB_PWD_FRM);
    lg::SetSetting(lg::kSettingDbPwdZt, LG_DB_PWD_ZT);
    lg::SetSetting(lg::kSettingHelpUrl, "https://tarnel.example/help/");
}

TempInstall::~TempInstall() {
    lg::ExeDir.clear();
    lg::DataRootDir.clear();
    lg::SysDataDir.clear();
    lg::ReportDir.clear();
    lg::QuickReportDir.clear();
    lg::OtherDir.clear();
}

QString TempInstall::Root() const { return m_dir.path() + "/"; }
QString TempInstall::SysData() const { return Root() + "sysdata/"; }

bool TempInstall::NewAccountSet(const QString& name) const {
    return QFile::copy(SysData() + "lgWrk.mdb", SysData() + name);
}

}  // namespace lgtest
