#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/MyDBUtils.h"
#include "core/MyIniFile.h"
#include "core/MyPubStatus.h"
#include "platform/forms/Seam.h"

namespace {

class PubStatusTest : public ::testing::Test {
protected:
    QTemporaryDir exe{QDir::tempPath() + "/lgtestXXXXXX"};
    void SetUp() override { lg::InitExeDir(exe.path()); }
    void TearDown() override {
        lg::ExeDir.clear();
        lg::DataRootDir.clear();
    }
    void ini(const QString& value) { lg::IniWriteString(exe.path() + "/lg.ini", "DATA", "DataRootDir", value); }
};

TEST_F(PubStatusTest, ExeDirEndsWithSlash) { EXPECT_EQ(lg::ExeDir, exe.path() + "/"); }

TEST_F(PubStatusTest, DataRootFromIni) {
    QTemporaryDir other{QDir::tempPath() + "/lgtestXXXXXX"};
    struct Case {
        const char* name;
        QString value;
        QString expected;
    };
    const Case cases[] = {
        {"empty means the executable folder", "", lg::ExeDir},
        {"blanks only mean the executable folder", "   ", lg::ExeDir},
        {"existing folder gets its slash", other.path(), other.path() + "/"},
        {"trailing slash kept once", other.path() + "/", other.path() + "/"},
        {"blanks around are trimmed", "  " + other.path() + " ", other.path() + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ini(c.value);
        plat::seam::Script s;  // no message expected
        lg::ReadDataRootDir();
        EXPECT_EQ(lg::DataRootDir, c.expected);
    }
}

TEST_F(PubStatusTest, NothingIsLowerCased) {
    QDir(exe.path()).mkdir("Books");
    ini(exe.path() + "/Books");
    lg::ReadDataRootDir();
    EXPECT_EQ(lg::DataRootDir, exe.path() + "/Books/");
}

// A relative DataRootDir gave relative folder paths; a database path built from SysDataDir then
// did not start with "/" and got SysDataDir put in front of it a second time. It also followed
// the working folder: it is relative to the folder of "lg.ini".
TEST_F(PubStatusTest, RelativeDataRootIsAFullPathBesideTheIni) {
    ASSERT_TRUE(QDir(exe.path()).mkpath("Books/sysdata"));
    QTemporaryDir elsewhere{QDir::tempPath() + "/lgtestXXXXXX"};
    ASSERT_TRUE(QDir(elsewhere.path()).mkpath("Books/sysdata"));
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    for (const char* value : {"Books", "./Books", "Books/", "Books/sysdata/.."}) {
        SCOPED_TRACE(value);
        ini(value);
        plat::seam::Script s;  // no message expected
        lg::ReadDataRootDir();
        EXPECT_EQ(lg::DataRootDir, lg::ExeDir + "Books/");
    }
    QDir::setCurrent(cwd);
    lg::InitDataSubDirs();
    EXPECT_EQ(lg::SysDataDir, lg::ExeDir + "Books/sysdata/");
    EXPECT_EQ(lg::NormalizeDbPath(lg::SysDataDir + "lg5.mdb"), lg::ExeDir + "Books/sysdata/lg5.mdb");
    lg::SysDataDir.clear();
}

TEST_F(PubStatusTest, MissingDataRootFallsBackWithMessage) {
    ini(exe.path() + "/nothere");
    plat::seam::Script s;
    s.Message(QStringLiteral("DataRootDir= 右边所代表的文件夹却不存在！"));
    lg::ReadDataRootDir();
    EXPECT_EQ(lg::DataRootDir, lg::ExeDir);
    EXPECT_TRUE(s.Messages().value(0).startsWith(QStringLiteral("配置文件:") + lg::ExeDir + "lg.ini  内容有误！"));
}

TEST_F(PubStatusTest, SubDirsFallBackToDataRoot) {
    lg::DataRootDir = lg::ExeDir;
    QDir(exe.path()).mkdir("sysdata");
    QDir(exe.path()).mkdir(QStringLiteral("报表"));
    lg::InitDataSubDirs();
    EXPECT_EQ(lg::SysDataDir, lg::ExeDir + "sysdata/");
    EXPECT_EQ(lg::ReportDir, lg::ExeDir + QStringLiteral("报表/"));
    EXPECT_EQ(lg::QuickReportDir, lg::ExeDir);
    EXPECT_EQ(lg::OtherDir, lg::ExeDir);
}

}  // namespace
