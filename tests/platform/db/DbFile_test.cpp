#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <functional>

#include "platform/db/Dataset.h"
#include "platform/db/DbFile.h"
#include "tests/platform/db/DbTestFiles.h"

namespace {

using dbtest::kPwd;

class DbFileTest : public ::testing::Test {
protected:
    dbtest::TempDir tmp;
    QString path = tmp.File("lg5.mdb");
    QString work = path + ".bak";

    void SetUp() override { ASSERT_TRUE(dbtest::MakeDb(path, "CREATE TABLE t(id INTEGER PRIMARY KEY, x TEXT);")); }
    static void Touch(const QString& file) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

TEST_F(DbFileTest, RemovingAFileTakesItsJournalAndAStaleLockFile) {
    Touch(path + "-journal");
    Touch(plat::LockFilePath(path));  // left by a process that ended: nobody holds it
    plat::db::RemoveDbFile(path);
    for (const QString& f : {path, path + "-journal", plat::LockFilePath(path)}) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_FALSE(QFileInfo::exists(f));
    }
}

TEST_F(DbFileTest, RemovingAFileInUseLeavesTheLockFileOfItsUsers) {
    plat::Connection c;
    ASSERT_TRUE(c.Open(path, kPwd));
    plat::db::RemoveDbFile(path);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(plat::LockFilePath(path)));
}

// The compacted copy is a new file; put in place as it was made, it would carry the process's
// default permissions instead of the ones the file had (a file kept from other users would
// become readable by them).
TEST_F(DbFileTest, CompactionKeepsTheFilesPermissionsAndItsRows) {
    {
        plat::Connection c;
        ASSERT_TRUE(c.Open(path, kPwd));
        for (int i = 0; i < 200; ++i) ASSERT_TRUE(c.Exec("insert into t(x) values (?)", {QString(300, 'a')}));
        ASSERT_TRUE(c.Exec("delete from t where id > 3"));
    }
    const qint64 before = QFileInfo(path).size();
    const auto kept = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(path, kept));
    const plat::Result r = plat::db::CompactDbFile(path, kPwd, work);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.error, QString());
    EXPECT_LT(QFileInfo(path).size(), before);
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), kept);
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_EQ(dbtest::Peek(path, "select count(*) from t"), "3");
}

TEST_F(DbFileTest, CompactionIsRefusedAndChangesNothing) {
    QFile junk(tmp.File("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(8192, 'x'));
    junk.close();
    plat::Connection user;
    struct Case {
        const char* name;
        QString file, password;
        std::function<void()> before, after;
        QString error;
    } cases[] = {
        {"in use", path, kPwd, [&] { ASSERT_TRUE(user.Open(path, kPwd)); }, [&] { user.Close(); },
         QStringLiteral("不能使用 '%1'；文件已在使用中。").arg(path)},
        {"read-only", path, kPwd, [&] { QFile::setPermissions(path, QFileDevice::ReadOwner); },
         [&] { QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner); },
         QStringLiteral("不能更新。数据库或对象为只读。")},
        {"wrong password", path, "0000000000", [] {}, [] {}, QStringLiteral("不是有效的密码。")},
        {"no database", junk.fileName(), kPwd, [] {}, [] {},
         QStringLiteral("无法识别的数据库格式 '%1'。").arg(junk.fileName())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(c.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        Touch(work);  // a work file left over is never taken for the copy
        c.before();
        const plat::Result r = plat::db::CompactDbFile(c.file, c.password, work);
        c.after();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
        f.close();
        EXPECT_FALSE(QFileInfo::exists(work));
    }
}

}  // namespace
