#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "app/Dispatch.h"
#include "core/MyIme.h"
#include "core/MyIniFile.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyLogin.h"
#include "core/ui/MyMain.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/QtTexts.h"
#include "platform/forms/Trace.h"
#include "setup/MyUpgrade.h"
#include "setup/MyZtFiles.h"

namespace lg {
namespace {

const char* const kSystemDatabases[] = {"lgFrm.mdb", "lgSys.mdb", "lgWrk.mdb"};

// False, after the message naming it, when a file the program needs beside it is missing.
bool FileBesideExeExists(const QString& name) {
    if (QFileInfo::exists(ExeDir + name)) return true;
    plat::ShowMessage(QStringLiteral("系统运行所必须的文件丢失，请确保：\n\n与  myLg  同在一个文件夹中有个  ") + name +
                      QStringLiteral(" 文件！\n\n注：用新版的安装升级程序进行升级即可自动恢复该文件。"));
    return false;
}

// False, after a message naming the file and its fault, when a file beside the program cannot be
// read as an ini file: taken as empty, it would silently give the default data root or empty
// database passwords.
bool IniFileSound(const QString& name) {
    const QString fault = IniFileFault(ExeDir + name);
    if (fault.isEmpty()) return true;
    plat::ShowMessage(QStringLiteral("配置文件：") + ExeDir + name + QStringLiteral(" 内容有误！\n\n") + fault +
                      QStringLiteral("\n\n注：用新版的安装升级程序进行升级即可自动恢复该文件。"));
    return false;
}

// The database passwords must all be there, or every database would refuse to open with only
// "不是有效的密码。".
bool SettingsComplete() {
    const QString file = ExeDir + QStringLiteral("lgset.ini");
    QStringList missing;
    for (const char* key : {"DbPwdSys", "DbPwdFrm", "DbPwdZt"})
        if (IniReadString(file, QStringLiteral("Settings"), QString::fromLatin1(key), QString()).isEmpty())
            missing << QString::fromLatin1(key);
    if (missing.isEmpty()) return true;
    plat::ShowMessage(QStringLiteral("配置文件：") + file + QStringLiteral(" 内容有误！\n\n[Settings] 中缺少 ") +
                      missing.join(QStringLiteral("、")) +
                      QStringLiteral(" 的值。\n\n注：用新版的安装升级程序进行升级即可自动恢复该文件。"));
    return false;
}

}  // namespace

bool PrepareStartup(const QString& exeFolder) {
    plat::SetAppTitle(kAppTitle);
    InitExeDir(exeFolder);
    // "lgset.ini" holds the database passwords: without it no database opens, and the login
    // would only say that the password is not valid.
    if (!FileBesideExeExists(QStringLiteral("lg.ini")) || !FileBesideExeExists(QStringLiteral("lgset.ini")))
        return false;
    if (!IniFileSound(QStringLiteral("lg.ini")) || !IniFileSound(QStringLiteral("lgset.ini")) || !SettingsComplete())
        return false;
    ReadDataRootDir();
    // No character of the data root is refused: every path reaches SQLite and Qt as a value, and
    // a program the system starts as an argument of its own.
    MoveOldDataFilesIntoFolders();
    InitDataSubDirs();
    for (const char* f : kSystemDatabases) {
        if (QFileInfo::exists(SysDataDir + f)) continue;
        plat::ShowMessage(QStringLiteral("系统运行所必须的文件丢失，请确保\n\n文件夹 ") + SysDataDir +
                          QStringLiteral(" 下存在以下全部文件：") + "\n" + "\n" +
                          QStringLiteral("lgFrm.mdb、lgSys.mdb、lgWrk.mdb") + "\n" + "\n" +
                          QStringLiteral("注：该问题很可能是由于不正确的移动软件位置所引起，") + "\n" + "\n" +
                          QStringLiteral("　　移动软件位置时应文件夹整体移动！不能随意删减里面的文件！"));
        return false;
    }
    // The upgrade sees the registry as finished creations, copies, receives and deletions left it.
    FinishInterruptedZtWrites();
    if (!UpgradeDataFormatIfNeeded())
        plat::ShowMessage(
            QStringLiteral("系统有误(可能是由不正确的升级导致的)，请完整升级到最新版本！\n\n"
                           "以下仍将进入系统，但某些地方可能无法正确运行！"));
    return true;
}

int CountAccountSetFiles() {
    // Linux names are case-sensitive: "lg*.mdb" means exactly that, and so do the three names.
    const QStringList names =
        QDir(SysDataDir)
            .entryList({QStringLiteral("lg*.mdb")},
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::CaseSensitive);
    int n = 0;
    for (const QString& name : names)
        if (name != QStringLiteral("lgFrm.mdb") && name != QStringLiteral("lgSys.mdb") &&
            name != QStringLiteral("lgWrk.mdb"))
            ++n;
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
    plat::trace::WhenShown(frmMain, "window", frmMain->objectName());
    frmMain->show();
    if (CountAccountSetFiles() == 0)
        plat::ShowMessage(
            QStringLiteral("系统中没有账套，你可以：\r\r１、在【账套管理－－创建新账套】处创建一个账套；或\r\r"
                           "２、点击左下【看演示、学操作】，先学习如何操作本软件。"));
    delete frmLogin;
    return true;
}

int RunProgram() {
    // Before the first message box: its buttons are Qt's own texts.
    plat::InstallChineseQtTexts(plat::QtTextFolders(QCoreApplication::applicationDirPath()));
    if (!PrepareStartup()) return 0;
    LoadImeList();
    RegisterMainItems();
    if (!LoginAndShowMain()) return 0;
    const int rc = QApplication::exec();
    delete frmMain;
    return rc;
}

}  // namespace lg
