#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/Startup.h"
#include "core/MyIniFile.h"
#include "core/MyPubStatus.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Seam.h"
#include "tests/core/TempInstall.h"

namespace {

TEST(Startup, MissingIniEndsWithItsMessage) {
    QTemporaryDir exe{QDir::tempPath() + "/lgtestXXXXXX"};
    plat::seam::Script s;
    s.Message(QStringLiteral("系统运行所必须的文件丢失，请确保：\n\n与  myLg  同在一个文件夹中有个  lg.ini 文件！"));
    EXPECT_FALSE(lg::PrepareStartup(exe.path()));
    EXPECT_EQ(plat::AppTitle(), QStringLiteral("Tarnel财务系统 V3.87"));
    EXPECT_FALSE(QDir(exe.path() + "/sysdata").exists());  // nothing made before the check
}

TEST(Startup, ForbiddenDataRootEndsBeforeFoldersAreMade) {
    QTemporaryDir exe{QDir::tempPath() + "/lgtestXXXXXX"};
    QDir(exe.path()).mkdir("my-books");
    lg::IniWriteString(exe.path() + "/lg.ini", "DATA", "DataRootDir", exe.path() + "/my-books");
    plat::seam::Script s;
    s.Message(QStringLiteral("奇怪字符是  -"));
    EXPECT_FALSE(lg::PrepareStartup(exe.path()));
    EXPECT_FALSE(QDir(exe.path() + "/my-books/sysdata").exists());
}

TEST(Startup, MissingSystemDatabasesNamedInOneMessage) {
    lgtest::TempInstall inst(false);
    plat::seam::Script s;
    s.Message(QStringLiteral("lgFrm.mdb、lgSys.mdb、lgWrk.mdb"));
    EXPECT_FALSE(lg::PrepareStartup(inst.Root()));
    EXPECT_TRUE(s.Messages().value(0).startsWith(QStringLiteral("系统运行所必须的文件丢失，请确保\n\n文件夹 ") + inst.SysData() +
                                                  QStringLiteral(" 下存在以下全部文件：")));
}

TEST(Startup, CreatesSubFoldersThenFindsThem) {
    lgtest::TempInstall inst(false);
    for (const char* sub : {"sysdata", "报表", "快捷报表", "其他"}) QDir(inst.Root() + QString::fromUtf8(sub)).removeRecursively();
    plat::seam::Script s;
    s.Message(QStringLiteral("lgFrm.mdb、lgSys.mdb、lgWrk.mdb"));  // still no databases
    EXPECT_FALSE(lg::PrepareStartup(inst.Root()));
    EXPECT_EQ(lg::SysDataDir, inst.Root() + "sysdata/");
    EXPECT_EQ(lg::OtherDir, inst.Root() + QStringLiteral("其他/"));
}

TEST(Startup, GoodInstallationPasses) {
    lgtest::TempInstall inst;
    plat::seam::Script s;
    EXPECT_TRUE(lg::PrepareStartup(inst.Root()));
    EXPECT_EQ(lg::DataRootDir, inst.Root());
    EXPECT_EQ(lg::SysDataDir, inst.SysData());
}

TEST(Startup, DataRootElsewhere) {
    lgtest::TempInstall data;
    QTemporaryDir exe{QDir::tempPath() + "/lgtestXXXXXX"};
    lg::IniWriteString(exe.path() + "/lg.ini", "DATA", "DataRootDir", data.Root());
    plat::seam::Script s;
    EXPECT_TRUE(lg::PrepareStartup(exe.path()));
    EXPECT_EQ(lg::ExeDir, exe.path() + "/");
    EXPECT_EQ(lg::SysDataDir, data.SysData());
}

}  // namespace
