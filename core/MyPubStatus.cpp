#include "core/MyPubStatus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "core/MyIniFile.h"
#include "platform/forms/Dialogs.h"

namespace lg {

QString WithSlash(const QString& path) { return path.endsWith('/') ? path : path + '/'; }

void InitExeDir(const QString& exeFolder) {
    QString dir = exeFolder.isEmpty() ? QCoreApplication::applicationDirPath() : exeFolder;
    ExeDir = WithSlash(dir);
}

void ReadDataRootDir() {
    DataRootDir = ExeDir;
    const QString ini = ExeDir + "lg.ini";
    if (!QFileInfo::exists(ini)) return;
    QString value = IniReadString(ini, "DATA", "DataRootDir", ExeDir).trimmed();
    if (value.isEmpty()) return;
    // A relative name is relative to the folder of "lg.ini", not to wherever the program was
    // started from (a desktop launcher starts it in the home folder). It is kept full: a
    // database path made from SysDataDir must start with "/", or it would get SysDataDir put in
    // front of it a second time.
    QFileInfo fi(QDir(ExeDir).filePath(value));
    if (fi.isDir()) {
        DataRootDir = WithSlash(QDir::cleanPath(fi.absoluteFilePath()));
        if (DataRootDir == "//") DataRootDir = "/";
        return;
    }
    plat::ShowMessage(QStringLiteral("配置文件:") + ExeDir + QStringLiteral("lg.ini  内容有误！其中的：") + "\n" +
                      QStringLiteral("[DATA] ") + "\n" + QStringLiteral("DataRootDir=   ") + "\n" + "\n" +
                      QStringLiteral("规定了Tarnel财务软件的主文件夹的位置，") + "\n" +
                      QStringLiteral("而这里的 DataRootDir= 右边所代表的文件夹却不存在！") + "\n" +
                      QStringLiteral("系统将用 ") + ExeDir + QStringLiteral(" 作为主文件夹") + "\n" + "\n" +
                      QStringLiteral("注：如果主文件夹和程序 myLg 是在同一个位置，则上述两行可以没有"));
}

void InitDataSubDirs() {
    auto sub = [](const QString& name) {
        QString p = DataRootDir + name + "/";
        return QFileInfo(p).isDir() ? p : DataRootDir;
    };
    SysDataDir = sub(QStringLiteral("sysdata"));
    ReportDir = sub(QStringLiteral("报表"));
    QuickReportDir = sub(QStringLiteral("快捷报表"));
    OtherDir = sub(QStringLiteral("其他"));
}

}  // namespace lg
