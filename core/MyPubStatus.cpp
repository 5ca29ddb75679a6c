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
    QFileInfo fi(value);
    if (fi.isDir()) {
        // A relative name is the folder the test above found, taken whole: every path built on
        // the data root must stay full, or a database path made from SysDataDir would get
        // SysDataDir put in front of it a second time.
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

bool CheckFolderName(const QString& path) {
    // A POSIX path has no drive part: everything after the leading "/" is tested.
    const QString tail = path.startsWith('/') ? path.mid(1) : path;
    for (QChar c : kForbiddenFolderChars) {
        if (c == '/') continue;  // the separator of POSIX paths, never a fault here
        if (!tail.contains(c)) continue;
        plat::ShowMessage(QStringLiteral("你把软件安装在以下的文件夹里：\n\n") + path + "\n\n\n" +
                          QStringLiteral("文件夹名称只允许包含：汉字、英文字母、数字，") + "\n" +
                          QStringLiteral("而不能包含以下奇怪的字符：") + "\n\n" + kForbiddenFolderChars + "\n\n\n" +
                          QStringLiteral("但你的文件夹名称中有一个奇怪字符是  ") + c + "\n\n\n" +
                          QStringLiteral("请先将你的文件夹名称中奇怪的字符删除后，再运行软件。") + "\n" +
                          QStringLiteral("　　不删除的话，以后将产生错误！"));
        return false;
    }
    return true;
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
