#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/Startup.h"
#include "core/MyDBUtils.h"
#include "core/MyIniFile.h"
#include "core/MyPubStatus.h"
#include "core/MySettings.h"
#include "core/ui/MyBackUp.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Seam.h"
#include "tests/core/TempInstall.h"
#include "tests/support/QStringPrint.h"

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

// A directory or garbage "lg.ini" was taken silently as the default data root, and an empty
// "lgset.ini" only gave "不是有效的密码。" at the login: each now stops start-up naming the file.
TEST(Startup, AnUnreadableIniFileEndsWithItsNameAndFault) {
    const struct {
        const char* name;
        const char* file;      // the file made wrong
        QByteArray content;    // empty: a folder of that name
        const char* expected;  // part of the message after the file's name
    } cases[] = {
        {"lg.ini is a folder", "lg.ini", {}, "是一个文件夹，而不是配置文件。"},
        {"lg.ini is garbage", "lg.ini", QByteArray("[DATA]\nDataRootDir=\n\x01\x7f garbage here\n"),
         "第 3 行既不是“[节]”也不是“键=值”"},
        {"lg.ini is binary", "lg.ini", QByteArray("PK\x03\x04\0\0", 6), "不是文本文件。"},
        {"lgset.ini is empty", "lgset.ini", QByteArray(""), "[Settings] 中缺少 DbPwdSys、DbPwdFrm、DbPwdZt 的值。"},
        {"lgset.ini lacks one password", "lgset.ini", QByteArray("[Settings]\nDbPwdSys=1\nDbPwdFrm=2\n"),
         "[Settings] 中缺少 DbPwdZt 的值。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir exe{QDir::tempPath() + "/lgtestXXXXXX"};
        const QString dir = exe.path() + "/";
        lg::IniWriteString(dir + "lg.ini", "DATA", "DataRootDir", "");
        lgtest::WriteSettingsFile(dir);
        const QString wrong = dir + QString::fromUtf8(c.file);
        QFile::remove(wrong);
        if (c.content.isNull()) {
            ASSERT_TRUE(QDir().mkpath(wrong));
        } else {
            QFile f(wrong);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        plat::seam::Script s;
        s.Message(QStringLiteral("配置文件："));
        EXPECT_FALSE(lg::PrepareStartup(dir));
        ASSERT_TRUE(s.Done());
        ASSERT_EQ(s.Messages().size(), 1);
        EXPECT_TRUE(s.Messages()[0].startsWith(QStringLiteral("配置文件：") + wrong)) << s.Messages()[0].toStdString();
        EXPECT_TRUE(s.Messages()[0].contains(QString::fromUtf8(c.expected))) << s.Messages()[0].toStdString();
        EXPECT_FALSE(QDir(dir + "sysdata").exists());  // nothing made before the check
    }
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
// once got an empty "sysdata" made, which then hid them, and start-up stopped. Now its data files
// move into the sub-folders, and only they: the program's own files and unknown files stay.
TEST(Startup, FlatDataRootMovesItsDataFilesIntoFolders) {
    lgtest::TempInstall inst(false);
    for (const char* sub : {"sysdata", "报表", "快捷报表", "其他"})
        QDir(inst.Root() + QString::fromUtf8(sub)).removeRecursively();
    for (const char* db : {"lgSys.mdb", "lgFrm.mdb", "lgWrk.mdb"})
        ASSERT_TRUE(QFile::copy(QString(LG_GEN_DIR) + "/" + db, inst.Root() + db));
    const QStringList stay = {"myLg", "notes.txt", "lg.ini", "lgset.ini"};
    const QList<QPair<QString, QString>> moved = {{QStringLiteral("报表定义_帐套3.xls"), "sysdata"},
                                                  {QStringLiteral("报表_帐套3_2016_05.xls"), QStringLiteral("报表")},
                                                  {QStringLiteral("快捷表_资产.xls"), QStringLiteral("快捷报表")},
                                                  {"tarnelhelp.chm", QStringLiteral("其他")}};
    for (const QString& f : stay + QStringList{moved[0].first, moved[1].first, moved[2].first, moved[3].first}) {
        QFile file(inst.Root() + f);
        if (!file.exists()) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << f.toStdString();
        }
    }
    plat::seam::Script s;  // no message expected
    EXPECT_TRUE(lg::PrepareStartup(inst.Root()));
    EXPECT_EQ(lg::SysDataDir, inst.SysData());
    for (const char* db : {"lgSys.mdb", "lgFrm.mdb", "lgWrk.mdb"}) {
        EXPECT_TRUE(QFileInfo::exists(inst.SysData() + db)) << db;
        EXPECT_FALSE(QFileInfo::exists(inst.Root() + db)) << db;
    }
    for (const auto& [name, folder] : moved) {
        EXPECT_TRUE(QFileInfo::exists(inst.Root() + folder + "/" + name)) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(inst.Root() + name)) << name.toStdString();
    }
    for (const QString& f : stay) EXPECT_TRUE(QFileInfo::exists(inst.Root() + f)) << f.toStdString();
    // A second start finds the folders and moves nothing.
    QFile late(inst.Root() + QStringLiteral("报表定义_帐套4.xls"));
    ASSERT_TRUE(late.open(QIODevice::WriteOnly));
    late.close();
    EXPECT_TRUE(lg::PrepareStartup(inst.Root()));
    EXPECT_TRUE(QFileInfo::exists(late.fileName()));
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

namespace {

// A backup is an installation: started from its folder, it finds its databases and opens them
// with the passwords it carried along.
TEST(Startup, BackupRunsAsAnInstallation) {
    lgtest::TempInstall inst;
    ASSERT_TRUE(inst.NewAccountSet("lg5.mdb"));
    ASSERT_TRUE(lg::ExecSql("lg5.mdb", "INSERT INTO pzGL(year, month, pzh) VALUES(2016, 1, 1)"));
    QTemporaryDir backup(QDir::tempPath() + "/lgtestXXXXXX");
    const QString target = backup.path() + "/";
    ASSERT_TRUE(lg::BackUpInstallation(target).isEmpty());
    for (const char* key : {lg::kSettingDbPwdSys, lg::kSettingDbPwdFrm, lg::kSettingDbPwdZt}) lg::SetSetting(key, "");
    plat::seam::Script s;
    EXPECT_TRUE(lg::PrepareStartup(target));
    EXPECT_EQ(lg::SysDataDir, target + "sysdata/");
    EXPECT_EQ(lg::GetRecordCount("lg5.mdb", "select id from pzGL"), 1);
    EXPECT_GT(lg::GetRecordCount("lgSys.mdb", "select id from urGL"), 0);
    EXPECT_TRUE(s.Messages().isEmpty());
}

}  // namespace

namespace {

// The upgrade is step 8: a failure is said twice, its own message and start-up's, and the
// program goes on; a later start with the data current opens nothing.
TEST(Startup, FailedUpgradeIsSaidAndStartUpGoesOn) {
    lgtest::TempInstall inst;
    ASSERT_TRUE(inst.NewAccountSet("lg1.mdb"));
    ASSERT_TRUE(lg::ExecSql("lgSys.mdb", "INSERT INTO ztGL(mc, dbname, bbMode) VALUES('旧账套', 'lg1.mdb', 82)"));
    ASSERT_TRUE(lg::ExecSql("lgWrk.mdb", "DELETE FROM lgQueries WHERE name='kmj8'"));
    plat::seam::Script s;
    s.Message(QStringLiteral("您的系统数据[lgWrk.mdb]不正确"))
        .Message(QStringLiteral("系统有误(可能是由不正确的升级导致的)"));
    EXPECT_TRUE(lg::PrepareStartup(inst.Root()));
    EXPECT_TRUE(s.Done());
    lg::IniWriteString(inst.Root() + "lg.ini", "general", "ver", "86");
    EXPECT_TRUE(lg::PrepareStartup(inst.Root()));
    EXPECT_EQ(s.Messages().size(), 2);
}

}  // namespace
