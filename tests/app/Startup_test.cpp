#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/Startup.h"
#include "core/MyDBUtils.h"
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

TEST(Startup, MissingSettingsFileEndsWithItsMessage) {
    QTemporaryDir exe{QDir::tempPath() + "/lgtestXXXXXX"};
    lg::IniWriteString(exe.path() + "/lg.ini", "DATA", "DataRootDir", "");
    plat::seam::Script s;
    s.Message(QStringLiteral("系统运行所必须的文件丢失，请确保：\n\n与  myLg  同在一个文件夹中有个  lgset.ini 文件！"));
    EXPECT_FALSE(lg::PrepareStartup(exe.path()));
    EXPECT_FALSE(QDir(exe.path() + "/sysdata").exists());  // nothing made before the check
}

// The system databases copied as the build made them into folder + "sysdata/".
void PutSystemDatabases(const QString& folder) {
    ASSERT_TRUE(QDir().mkpath(folder + "sysdata"));
    for (const char* db : {"lgSys.mdb", "lgFrm.mdb", "lgWrk.mdb"})
        ASSERT_TRUE(QFile::copy(QString(LG_GEN_DIR) + "/" + db, folder + "sysdata/" + db));
}

// Characters that the Windows database engine could not take in a path literal (and "-", as in
// the folder a desktop mounts an unlabelled USB stick at) are no fault here: the data root opens,
// and its databases are read and written.
TEST(Startup, ADataRootWithAnyCharacterRuns) {
    lgtest::TempInstall inst;
    const QString root =
        inst.Root() + QStringLiteral("media/用户/1A2B-3C4D/财务(2016) ~#$%^&*+=,`\";!?[]<>{}|:'/tarnel/");
    PutSystemDatabases(root);
    lg::IniWriteString(inst.Root() + "lg.ini", "DATA", "DataRootDir", root);
    plat::seam::Script s;  // no message expected
    ASSERT_TRUE(lg::PrepareStartup(inst.Root()));
    EXPECT_EQ(lg::DataRootDir, root);
    EXPECT_EQ(lg::SysDataDir, root + "sysdata/");
    EXPECT_TRUE(QDir(root + QStringLiteral("报表")).exists());
    ASSERT_TRUE(lg::ExecSqlArgs(QStringLiteral("lgSys.mdb"), QStringLiteral("insert into billGL (mc) values (?)"),
                                {QStringLiteral("U盘单据")}));
    lg::Query q;
    ASSERT_TRUE(lg::OpenQueryArgs(q, QStringLiteral("lgSys.mdb"), QStringLiteral("select mc from billGL where mc = ?"),
                                  {QStringLiteral("U盘单据")}));
    EXPECT_EQ(q->RecordCount(), 1);
}

// A relative DataRootDir followed the working folder: a desktop launcher (started in the home
// folder) opened another folder's data, or none. It is relative to the folder of "lg.ini".
TEST(Startup, RelativeDataRootIsBesideTheIniWhereverTheProgramStarts) {
    QTemporaryDir exe{QDir::tempPath() + "/lgtestXXXXXX"};
    QTemporaryDir elsewhere{QDir::tempPath() + "/lgtestXXXXXX"};
    const QString exeDir = exe.path() + "/";
    PutSystemDatabases(exeDir + "data/");
    PutSystemDatabases(elsewhere.path() + "/data/");  // what the working folder would have given
    lgtest::WriteSettingsFile(exeDir);
    lg::IniWriteString(exeDir + "lg.ini", "DATA", "DataRootDir", "data");
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    bool ok = false;
    {
        plat::seam::Script s;  // no message expected
        ok = lg::PrepareStartup(exeDir);
    }
    QDir::setCurrent(cwd);
    EXPECT_TRUE(ok);
    EXPECT_EQ(lg::DataRootDir, exeDir + "data/");
    EXPECT_EQ(lg::SysDataDir, exeDir + "data/sysdata/");
}

// A data root holding the system databases directly (an older installation, all in one folder)
// got an empty "sysdata" made, which then hid them, and start-up stopped.
TEST(Startup, FlatDataRootIsUsedAsItIsAndGetsNoFolders) {
    lgtest::TempInstall inst(false);
    for (const char* sub : {"sysdata", "报表", "快捷报表", "其他"})
        QDir(inst.Root() + QString::fromUtf8(sub)).removeRecursively();
    for (const char* db : {"lgSys.mdb", "lgFrm.mdb", "lgWrk.mdb"})
        ASSERT_TRUE(QFile::copy(QString(LG_GEN_DIR) + "/" + db, inst.Root() + db));
    plat::seam::Script s;  // no message expected
    EXPECT_TRUE(lg::PrepareStartup(inst.Root()));
    EXPECT_EQ(lg::SysDataDir, inst.Root());
    EXPECT_EQ(lg::ReportDir, inst.Root());
    for (const char* sub : {"sysdata", "报表", "快捷报表", "其他"})
        EXPECT_FALSE(QFileInfo::exists(inst.Root() + QString::fromUtf8(sub))) << sub;
}

TEST(Startup, MissingSystemDatabasesNamedInOneMessage) {
    lgtest::TempInstall inst(false);
    plat::seam::Script s;
    s.Message(QStringLiteral("lgFrm.mdb、lgSys.mdb、lgWrk.mdb"));
    EXPECT_FALSE(lg::PrepareStartup(inst.Root()));
    EXPECT_TRUE(s.Messages().value(0).startsWith(QStringLiteral("系统运行所必须的文件丢失，请确保\n\n文件夹 ") +
                                                 inst.SysData() + QStringLiteral(" 下存在以下全部文件：")));
}

TEST(Startup, CreatesSubFoldersThenFindsThem) {
    lgtest::TempInstall inst(false);
    for (const char* sub : {"sysdata", "报表", "快捷报表", "其他"})
        QDir(inst.Root() + QString::fromUtf8(sub)).removeRecursively();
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
    lgtest::WriteSettingsFile(exe.path() + "/");
    lg::IniWriteString(exe.path() + "/lg.ini", "DATA", "DataRootDir", data.Root());
    plat::seam::Script s;
    EXPECT_TRUE(lg::PrepareStartup(exe.path()));
    EXPECT_EQ(lg::ExeDir, exe.path() + "/");
    EXPECT_EQ(lg::SysDataDir, data.SysData());
}

}  // namespace
