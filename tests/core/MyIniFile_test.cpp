#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/MyIniFile.h"
#include "core/MyPubStatus.h"
#include "platform/forms/Seam.h"
#include "platform/text/Gbk.h"

namespace {

class IniTest : public ::testing::Test {
protected:
    QTemporaryDir dir{QDir::tempPath() + "/lgtestXXXXXX"};
    QString file() const { return dir.path() + "/lg.ini"; }
    void write(const QByteArray& bytes) {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(IniTest, WriteReadDeleteAndCaseInsensitiveNames) {
    EXPECT_EQ(lg::IniReadString(file(), "DATA", "DataRootDir", "dflt"), "dflt");  // no file yet
    lg::IniWriteString(file(), "RunParams", "XLS_WPS", "1");
    EXPECT_TRUE(lg::IniValueExists(file(), "runparams", "xls_wps"));
    EXPECT_EQ(lg::IniReadString(file(), "RUNPARAMS", "Xls_Wps", ""), "1");
    lg::IniWriteString(file(), "runparams", "xls_wps", "0");
    EXPECT_EQ(lg::IniReadString(file(), "RunParams", "XLS_WPS", ""), "0");
    lg::IniDeleteKey(file(), "RunParams", "XLS_WPS");
    EXPECT_FALSE(lg::IniValueExists(file(), "RunParams", "XLS_WPS"));
    lg::IniDeleteKey(file(), "RunParams", "absent");  // no error
}

TEST_F(IniTest, EmptyValueStillExists) {
    write("[First]\nFirst_select_kj=\n");
    EXPECT_TRUE(lg::IniValueExists(file(), "First", "First_select_kj"));
    EXPECT_FALSE(lg::IniValueExists(file(), "First", "First_select_fz"));
}

TEST_F(IniTest, GbkFileOfAnOlderInstallationReads) {
    write(plat::ToGbk(QStringLiteral("; 老版本\r\n[DATA]\r\nDataRootDir=/财务/账套\r\n")));
    EXPECT_EQ(lg::IniReadString(file(), "DATA", "DataRootDir", ""), QStringLiteral("/财务/账套"));
    // Writing keeps the other keys and the comment.
    lg::IniWriteString(file(), "First", "First_pz_1", "1");
    EXPECT_EQ(lg::IniReadString(file(), "DATA", "DataRootDir", ""), QStringLiteral("/财务/账套"));
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("; 老版本")));
}

TEST_F(IniTest, IniFileExistsShowsItsMessage) {
    lg::ExeDir = dir.path() + "/";
    plat::seam::Script s;
    s.Message(QStringLiteral(" 文件不存在！"));
    EXPECT_FALSE(lg::IniFileExists(true));
    EXPECT_EQ(s.Messages().value(0), QStringLiteral("配置文件") + dir.path() + QStringLiteral("/lg.ini 文件不存在！"));
    write("[DATA]\n");
    EXPECT_TRUE(lg::IniFileExists(true));
    lg::ExeDir.clear();
}

// A write to an existing file that could not be read made it anew with the one key, losing all
// the others.
TEST_F(IniTest, AWriteLeavesAFileItCannotReadAsItWas) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
    write("[DATA]\nDataRootDir=/books\n");
    ASSERT_TRUE(QFile::setPermissions(file(), QFileDevice::WriteOwner));
    lg::IniWriteString(file(), "First", "First_pz_1", "1");
    ASSERT_TRUE(QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(lg::IniReadString(file(), "DATA", "DataRootDir", ""), "/books");
    EXPECT_FALSE(lg::IniValueExists(file(), "First", "First_pz_1"));
}

}  // namespace
