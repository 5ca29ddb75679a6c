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
    void ini(const QString& value) {
        lg::IniWriteString(exe.path() + "/lg.ini", "DATA", "DataRootDir", value);
    }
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
// did not start with "/" and got SysDataDir put in front of it a second time.
TEST_F(PubStatusTest, RelativeDataRootBecomesAFullPath) {
    ASSERT_TRUE(QDir(exe.path()).mkpath("Books/sysdata"));
    const QString base = QFileInfo(exe.path()).canonicalFilePath();
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(exe.path()));
    ini("Books");
    {
        plat::seam::Script s;  // no message expected
        lg::ReadDataRootDir();
    }
    QDir::setCurrent(cwd);
    lg::InitDataSubDirs();
    EXPECT_EQ(lg::DataRootDir, base + "/Books/");
    EXPECT_EQ(lg::SysDataDir, base + "/Books/sysdata/");
    EXPECT_EQ(lg::NormalizeDbPath(lg::SysDataDir + "lg5.mdb"), base + "/Books/sysdata/lg5.mdb");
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

TEST(CheckFolderName, ForbiddenCharacters) {
    struct Case {
        const char* name;
        QString path;
        QString found;  // empty: accepted
    };
    const Case cases[] = {
        {"plain Chinese path", QStringLiteral("/home/用户/财务/"), ""},
        {"opening parenthesis decides before closing", QStringLiteral("/home/财务(2016)/"), "("},
        {"hyphen", "/opt/my-books/", "-"},
        {"space is allowed", "/home/a b/", ""},
        {"tilde tested first", "/a~b#/", "~"},
        {"double quote", "/a\"b/", "\""},
        {"colon", "/a:b/", ":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::seam::Script s;
        if (!c.found.isEmpty()) s.Message(QStringLiteral("但你的文件夹名称中有一个奇怪字符是  ") + c.found + "\n");
        EXPECT_EQ(lg::CheckFolderName(c.path), c.found.isEmpty());
        if (!c.found.isEmpty()) {
            EXPECT_TRUE(s.Messages().value(0).startsWith(QStringLiteral("你把软件安装在以下的文件夹里：\n\n") + c.path));
        }
    }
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
