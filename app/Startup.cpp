#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "app/Dispatch.h"
#include "core/MyIme.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyLogin.h"
#include "core/ui/MyMain.h"
#include "platform/forms/Dialogs.h"
#include "setup/MyZtAdd.h"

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

int CountAccountSetFiles() {
    // Linux names are case-sensitive: "lg*.mdb" means exactly that, and so do the three names.
    const QStringList names = QDir(SysDataDir).entryList(
        {QStringLiteral("lg*.mdb")}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::CaseSensitive);
    int n = 0;
    for (const QString& name : names)
        if (name != QLatin1String("lgFrm.mdb") && name != QLatin1String("lgSys.mdb") && name != QLatin1String("lgWrk.mdb")) ++n;
    return n;
}

bool LoginAndShowMain() {
    // The main window first: its creation runs before login. The login window fills the rights
    // table when it is created.
    frmMain = new TfrmMain();
    frmLogin = new TfrmLogin();
    frmLogin->ShowModal();
    if (OperatorName.isEmpty()) {
        delete frmMain;
        delete frmLogin;
        return false;
    }
    frmLogin->hide();
    frmMain->show();
    if (CountAccountSetFiles() == 0)
        plat::ShowMessage(QStringLiteral("系统中没有账套，你可以：\r\r１、在【账套管理－－创建新账套】处创建一个账套；或\r\r"
                                         "２、点击左下【看演示、学操作】，先学习如何操作本软件。"));
    delete frmLogin;
    return true;
}

int RunProgram() {
    if (!PrepareStartup()) return 0;
    FinishInterruptedZtAdds();
    LoadImeList();
    RegisterMainItems();
    if (!LoginAndShowMain()) return 0;
    const int rc = QApplication::exec();
    delete frmMain;
    return rc;
}

}  // namespace lg
