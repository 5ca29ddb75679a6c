#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

#include "core/MyPubStatus.h"
#include "platform/forms/Dialogs.h"

namespace lg {
namespace {

// Creates each missing data sub-folder; a folder that cannot be made is left to the fallback of
// InitDataSubDirs.
void CreateDataSubFolders() {
    for (const char* name : {"sysdata", "报表", "快捷报表", "其他"}) QDir(DataRootDir).mkpath(QString::fromUtf8(name));
}

}  // namespace

bool PrepareStartup(const QString& exeFolder) {
    plat::SetAppTitle(kAppTitle);
    InitExeDir(exeFolder);
    if (!QFileInfo::exists(ExeDir + "lg.ini")) {
        plat::ShowMessage(QStringLiteral("系统运行所必须的文件丢失，请确保：\n\n与  myLg  同在一个文件夹中有个  lg.ini "
                                         "文件！\n\n注：用新版的安装升级程序进行升级即可自动恢复该文件。"));
        return false;
    }
    ReadDataRootDir();
    if (!CheckFolderName(DataRootDir)) return false;
    CreateDataSubFolders();
    InitDataSubDirs();
    for (const char* f : {"lgFrm.mdb", "lgSys.mdb", "lgWrk.mdb"}) {
        if (QFileInfo::exists(SysDataDir + f)) continue;
        plat::ShowMessage(QStringLiteral("系统运行所必须的文件丢失，请确保\n\n文件夹 ") + SysDataDir +
                          QStringLiteral(" 下存在以下全部文件：") + "\n" + "\n" +
                          QStringLiteral("lgFrm.mdb、lgSys.mdb、lgWrk.mdb") + "\n" + "\n" +
                          QStringLiteral("注：该问题很可能是由于不正确的移动软件位置所引起，") + "\n" + "\n" +
                          QStringLiteral("　　移动软件位置时应文件夹整体移动！不能随意删减里面的文件！"));
        return false;
    }
    return true;
}

int RunProgram() {
    if (!PrepareStartup()) return 0;
    QMainWindow frame;
    frame.setWindowTitle(kAppTitle);
    frame.resize(800, 600);
    frame.show();
    return QApplication::exec();
}

}  // namespace lg
