// Backup: its refusals, a copy that runs as an installation, and database files copied as one
// consistent state while another process holds a write transaction on one of them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "core/MyDBUtils.h"
#include "core/MyIniFile.h"
#include "core/MyPubStatus.h"
#include "core/MySettings.h"
#include "core/ui/MyBackUp.h"
#include "platform/db/DbFile.h"
#include "platform/forms/Seam.h"
#include "platform/shell/Outside.h"
#include "tests/core/TempInstall.h"
#include "tests/support/Fixtures.h"

namespace {

using plat::seam::Script;

QString Count(const QString& file, const QString& table) {
    lg::Query q;
    if (!lg::OpenQuery(q, file, "select count(*) from " + table)) return "<none>";
    return q->AsString(0);
}

void MakeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

class BackUp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(inst.Ok());
        ASSERT_TRUE(target.isValid());
        ASSERT_TRUE(inst.NewAccountSet("lg5.mdb"));
        QFile::setPermissions(inst.Root() + "lgset.ini", QFile::ReadOwner | QFile::WriteOwner);
        MakeFile(inst.Root() + "myLg", "program");
        MakeFile(inst.SysData() + "lg5.ldb", "");
        MakeFile(lg::ReportDir + QStringLiteral("报表_帐套5_2016_01.xlsx"), "report");
    }
    QString Target() const { return target.path() + "/"; }

    lgtest::TempInstall inst;
    QTemporaryDir target{QDir::tempPath() + "/lgtestXXXXXX"};
};

TEST_F(BackUp, RefusesEachTargetThatCannotHoldACopy) {
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    {
        plat::shell::ScopedRunningExecutables two([&] { return QStringList{self, "/usr/bin/bash", self}; });
        EXPECT_TRUE(lg::CheckBackupTarget(Target()).message.startsWith(QStringLiteral("备份时，不能同时运行多个")));
    }
    plat::shell::ScopedRunningExecutables one([&] { return QStringList{self, "/usr/bin/other/myLg"}; });
    const QList<QPair<QString, QString>> cases = {
        {"", QStringLiteral("请选择一个要备份的目标文件夹！")},
        {Target() + "gone/", QStringLiteral("该文件夹不存在，请重新选择一个要备份的文件夹！")},
        {inst.Root(), QStringLiteral("请不要将数据备份到Tarnel财务系统目前所在的位置！")},
        {inst.Root() + QStringLiteral("其他/"), QStringLiteral("请不要将数据备份到Tarnel财务系统目前所在的位置！")},
        {"/", QStringLiteral("请不要直接备份在文件系统的根目录下")},
        {Target(), ""},
    };
    for (const auto& [folder, message] : cases) {
        SCOPED_TRACE(folder.toStdString());
        const lg::Check c = lg::CheckBackupTarget(folder);
        EXPECT_EQ(c.ok, message.isEmpty());
        EXPECT_TRUE(c.message.contains(message)) << c.message.toStdString();
    }
}

TEST_F(BackUp, CopyRunsAsAnInstallationAndASecondKeepsTheProgramFiles) {
    EXPECT_TRUE(lg::BackUpInstallation(Target()).isEmpty());
    for (const char* f : {"myLg", "lg.ini", "lgset.ini", "sysdata/lgSys.mdb", "sysdata/lgFrm.mdb", "sysdata/lgWrk.mdb",
                          "sysdata/lg5.mdb"})
        EXPECT_TRUE(QFileInfo::exists(Target() + f)) << f;
    EXPECT_TRUE(QFileInfo::exists(Target() + QStringLiteral("报表/报表_帐套5_2016_01.xlsx")));
    EXPECT_FALSE(QFileInfo::exists(Target() + "sysdata/lg5.ldb"));
    // The passwords go along, readable by their owner only, and the copied files open with them.
    EXPECT_EQ(QFileInfo(Target() + "lgset.ini").permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_NE(Count(Target() + "sysdata/lgSys.mdb", "ztGL"), "<none>");
    EXPECT_EQ(Count(Target() + "sysdata/lg5.mdb", "pzGL"), "0");

    MakeFile(inst.Root() + "myLg", "newer program");
    lg::ExecSql("lg5.mdb", "INSERT INTO pzGL(year, month, pzh) VALUES(2016, 1, 1)");
    // A file the earlier backup holds and the installation no longer has stays in the copy.
    ASSERT_TRUE(QFile::remove(lg::ReportDir + QStringLiteral("报表_帐套5_2016_01.xlsx")));
    EXPECT_TRUE(lg::BackUpInstallation(Target()).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Target() + QStringLiteral("报表/报表_帐套5_2016_01.xlsx")));
    // Nothing but the installation.
    QStringList top = QDir(Target()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    top.sort();
    EXPECT_EQ(top.join(' '), QStringLiteral("lg.ini lgset.ini myLg sysdata 其他 快捷报表 报表"));
    QFile program(Target() + "myLg");
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    EXPECT_EQ(program.readAll(), "program");
    EXPECT_EQ(Count(Target() + "sysdata/lg5.mdb", "pzGL"), "1");
}

// A file that could not be copied was skipped without a word and the backup said it had ended.
TEST_F(BackUp, WindowNamesTheFilesItCouldNotCopy) {
    QByteArray damaged("SQLite format 3", 16);
    damaged.append(QByteArray(200, '\x7f'));
    MakeFile(inst.SysData() + "lg9.mdb", damaged);
    Script s;
    s.Folder(Target());
    lg::TfrmBackUp w;
    w.btnFolderClick();
    EXPECT_EQ(w.lblTarget->text(), Target());
    s.Message(QStringLiteral("备份失败！"));
    w.btnStartClick();
    EXPECT_TRUE(s.Messages().last().contains(inst.SysData() + "lg9.mdb")) << s.Messages().last().toStdString();
    // An incomplete copy leaves nothing that could pass for a backup.
    EXPECT_EQ(QDir(Target()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(lg::IniReadString(lg::GetIniPath(), "Dir", "BackUpDir", "<absent>"), "<absent>");
    QFile::remove(inst.SysData() + "lg9.mdb");
    s.Message(QStringLiteral("备份结束！"));
    w.btnStartClick();
    EXPECT_EQ(lg::IniReadString(lg::GetIniPath(), "Dir", "BackUpDir", "<absent>"), Target());
    EXPECT_TRUE(s.Done());
}

TEST_F(BackUp, WindowPresetsTheLastTargetOnlyWhileItExists) {
    Script s;
    lg::IniWriteString(lg::GetIniPath(), "Dir", "BackUpDir", Target() + "Gone");
    lg::IniWriteString(lg::GetIniPath(), "Dir", "BackUpTime", "2025/7/1 9:00");
    {
        lg::TfrmBackUp w;
        EXPECT_EQ(w.lblTarget->text(), Target() + "Gone/");  // its case kept
        EXPECT_EQ(w.Target(), "");
        s.Message(QStringLiteral("该文件夹不存在，请重新选择一个要备份的文件夹！"));
        w.btnStartClick();
    }
    lg::IniWriteString(lg::GetIniPath(), "Dir", "BackUpDir", Target());
    lg::TfrmBackUp w;
    EXPECT_EQ(w.Target(), Target());
    EXPECT_EQ(w.lblLast->text(), "2025/7/1 9:00");
    EXPECT_TRUE(s.Done());
}

// The child of the next test: a writer whose transaction outgrew its cache, so that it holds the
// file exclusively with changed pages already written to it (and the originals in its journal).
// It commits a moment after it says it is there.
TEST(BackUpChild, HoldsAWriteTransaction) {
    const QString db = qEnvironmentVariable("LG_BACKUP_CHILD_DB");
    if (db.isEmpty()) GTEST_SKIP() << "run by BackUp.DatabaseBeingWrittenIsCopiedAsItsCommittedState";
    const QString marks = qEnvironmentVariable("LG_BACKUP_CHILD_MARKS");
    lg::SetSetting(lg::kSettingDbPwdZt, LG_DB_PWD_ZT);
    lg::Connection c;
    ASSERT_TRUE(lg::OpenConnection(c, db));
    ASSERT_TRUE(c->Exec("PRAGMA cache_size=1").ok);
    ASSERT_TRUE(c->Exec("BEGIN IMMEDIATE").ok);
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(c->Exec("INSERT INTO pzGL(year, month, pzh, zy) VALUES(2016, 2, ?, ?)", {i, QString(500, 'x')}).ok);
    EXPECT_TRUE(QFileInfo::exists(db + "-journal"));
    MakeFile(marks + "ready", "");
    QThread::msleep(300);
    ASSERT_TRUE(c->Exec("COMMIT").ok);
}

// A backup taken while another running copy was writing to a set copied its file byte by byte,
// half a transaction (and its journal) included. The copy now waits for the writer and holds the
// committed state, and is sound.
TEST_F(BackUp, DatabaseBeingWrittenIsCopiedAsItsCommittedState) {
    lg::ExecSql("lg5.mdb", "INSERT INTO pzGL(year, month, pzh) VALUES(2016, 1, 1)");
    QTemporaryDir marks(QDir::tempPath() + "/lgtestXXXXXX");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LG_BACKUP_CHILD_DB", inst.SysData() + "lg5.mdb");
    env.insert("LG_BACKUP_CHILD_MARKS", marks.path() + "/");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=BackUpChild.HoldsAWriteTransaction"});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(lgtest::WaitUntil([&] { return QFileInfo::exists(marks.path() + "/ready"); }, 20000));
    const QStringList failed = lg::BackUpInstallation(Target());
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    EXPECT_TRUE(failed.isEmpty()) << failed.join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(Target() + "sysdata/lg5.mdb-journal"));
    lg::Query check;
    ASSERT_TRUE(lg::OpenQuery(check, Target() + "sysdata/lg5.mdb", "PRAGMA integrity_check"));
    EXPECT_EQ(check->AsString(0), "ok");
    EXPECT_EQ(Count(Target() + "sysdata/lg5.mdb", "pzGL"), "301");
}

// ---- A backup that dies half-way ----------------------------------------------------------

// Every file under the folder by its path there, with its content; a database by its tables' rows.
QMap<QString, QString> Tree(const QString& folder) {
    QMap<QString, QString> tree;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next(), name = path.mid(folder.size());
        if (name.endsWith(".ldb")) continue;  // made by reading the copies here
        QString content;
        if (plat::db::IsDbFile(path)) {
            lg::Query tables;
            if (lg::OpenQuery(tables, path, "select name from sqlite_master where type='table' order by name"))
                for (tables->First(); !tables->Eof(); tables->Next())
                    content += tables->AsString(0) + ":" + Count(path, tables->AsString(0)) + " ";
        } else {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) content = QString::fromUtf8(f.readAll());
        }
        tree.insert(name, content);
    }
    return tree;
}

bool IsLeftover(const QString& name) {
    const QString top = name.section('/', 0, 0);
    return top.endsWith(lg::kBackUpUnfinished) || top.endsWith(QStringLiteral(".旧")) || top == lg::kBackUpReplacing ||
           top.contains(".copying");
}

// The installation in the target: what is there under the names a backup gives.
QMap<QString, QString> Installation(const QMap<QString, QString>& tree) {
    QMap<QString, QString> out;
    for (auto it = tree.begin(); it != tree.end(); ++it)
        if (!IsLeftover(it.key())) out.insert(it.key(), it.value());
    return out;
}

bool HasLeftovers(const QMap<QString, QString>& tree) {
    for (const QString& name : tree.keys())
        if (IsLeftover(name)) return true;
    return false;
}

// The program's own folder apart from the data root, with the helpers staged beside it.
void StageProgram(const QString& exe, const QString& root) {
    MakeFile(exe + "myLg", "program");
    MakeFile(exe + "lgxlsread", "reader");
    MakeFile(exe + "lgcollate.so", "collation");
    MakeFile(exe + "lg.ini", ("[DATA]\nDataRootDir=" + root + "\n[Dir]\nBackUpDir=\n").toUtf8());
    lgtest::WriteSettingsFile(exe);
    lg::ExeDir = exe;
}

TEST(BackUpKilledChild, BacksUpAndDiesWhereTold) {
    const QString at = qEnvironmentVariable("LG_TEST_BACKUP_KILL_AT");
    if (at.isEmpty()) return;  // only as the child of the crash test
    lgtest::TempInstall::Use(qEnvironmentVariable("LG_TEST_BACKUP_ROOT"));
    lg::ExeDir = qEnvironmentVariable("LG_TEST_BACKUP_EXE");
    lg::BackUpStepDone = [n = at.toInt(), done = 0]() mutable {
        if (++done == n) ::raise(SIGKILL);
    };
    EXPECT_TRUE(lg::BackUpInstallation(qEnvironmentVariable("LG_TEST_BACKUP_TARGET")).isEmpty());
}

// A backup killed half-way left a partial folder that nothing marked as incomplete, over the
// earlier backup it had half replaced; and it left out the helpers beside the program (lgxlsread,
// lgcollate.so), so that a restored installation read no legacy .xls. Killed after each of its
// steps now, the target shows an unfinished backup by its names, and once the next backup has
// tidied it, it holds the earlier backup or the new one, whole.
TEST(BackUpKilled, EachStepLeavesTheEarlierBackupOrTheNewOneAndMarksWhatIsUnfinished) {
    QMap<QString, QString> earlier, whole;
    QList<QPair<QMap<QString, QString>, QMap<QString, QString>>> outcomes;  // before and after tidying
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE("killed after step " + std::to_string(n));
        lgtest::TempInstall inst;
        QTemporaryDir exe(QDir::tempPath() + "/lgtestXXXXXX"), target(QDir::tempPath() + "/lgtestXXXXXX");
        ASSERT_TRUE(inst.NewAccountSet("lg5.mdb"));
        MakeFile(lg::ReportDir + QStringLiteral("报表_帐套5_2016_01.xlsx"), "report");
        StageProgram(exe.path() + "/", inst.Root());
        const QString to = target.path() + "/";
        ASSERT_TRUE(lg::BackUpInstallation(to).isEmpty());
        earlier = Tree(to);
        // What changed since: a voucher, a report rewritten and one more, a new helper, a newer
        // program (the copy keeps the one it has).
        lg::ExecSql("lg5.mdb", "INSERT INTO pzGL(year, month, pzh) VALUES(2016, 1, 1)");
        MakeFile(lg::ReportDir + QStringLiteral("报表_帐套5_2016_01.xlsx"), "report rewritten");
        MakeFile(lg::ReportDir + QStringLiteral("报表_帐套5_2016_02.xlsx"), "report of February");
        MakeFile(lg::ExeDir + "lgnew.so", "new helper");
        MakeFile(lg::ExeDir + "myLg", "newer program");

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LG_TEST_BACKUP_KILL_AT", QString::number(n));
        env.insert("LG_TEST_BACKUP_ROOT", inst.Root());
        env.insert("LG_TEST_BACKUP_EXE", lg::ExeDir);
        env.insert("LG_TEST_BACKUP_TARGET", to);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=BackUpKilledChild.*"});
        ASSERT_TRUE(child.waitForFinished(120000));
        const bool killed = child.exitStatus() == QProcess::CrashExit;
        if (!killed) {
            ASSERT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        }
        const QMap<QString, QString> before = Tree(to);
        lg::CompleteBackup(to);
        const QMap<QString, QString> after = Tree(to);
        EXPECT_FALSE(HasLeftovers(after)) << after.keys().join(' ').toStdString();
        outcomes.append({before, after});
        if (!killed) {
            whole = after;
            break;
        }
        ASSERT_LT(n, 100);
    }
    EXPECT_GT(n, 10);
    ASSERT_NE(earlier, whole);
    // The new backup: every file beside the program, the one it had kept, its own data root.
    EXPECT_EQ(whole.value("lgxlsread"), "reader");
    EXPECT_EQ(whole.value("lgcollate.so"), "collation");
    EXPECT_EQ(whole.value("lgnew.so"), "new helper");
    EXPECT_EQ(whole.value("myLg"), "program");
    EXPECT_TRUE(whole.value("lg.ini").contains(QRegularExpression("DataRootDir\\s*=[ \\t]*\\n")))
        << whole.value("lg.ini").toStdString();
    EXPECT_EQ(whole.value(QStringLiteral("报表/报表_帐套5_2016_01.xlsx")), "report rewritten");
    EXPECT_TRUE(whole.value("sysdata/lg5.mdb").contains("pzGL:1 "));
    for (int i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE("killed after step " + std::to_string(i + 1));
        const auto& [before, after] = outcomes[i];
        const QMap<QString, QString> seen = Installation(before);
        EXPECT_TRUE(seen == earlier || seen == whole || HasLeftovers(before)) << before.keys().join(' ').toStdString();
        EXPECT_TRUE(after == earlier || after == whole) << after.keys().join(' ').toStdString();
    }
}

}  // namespace
