#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "core/MySettings.h"
#include "platform/forms/Seam.h"
#include "tests/core/TempInstall.h"

namespace {

using plat::seam::Kind;
using plat::seam::Script;

class DBUtilsTest : public ::testing::Test {
protected:
    lgtest::TempInstall inst;
    Script script;

    void SetUp() override {
        ASSERT_TRUE(inst.Ok());
        script.AllowAny(Kind::Message);
    }
    QString Err(const QString& engine) { return lg::DbErrorText(engine); }
    // An account-set file made the way new sets are; its full path.
    QString NewSet(const QString& name = "lg5.mdb") {
        inst.NewAccountSet(name);
        return inst.SysData() + name;
    }
    // A file of 8192 bytes that is no database; its full path.
    QString DamagedFile(const QString& name) {
        QFile f(inst.SysData() + name);
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(8192, '\x5a'));
        return f.fileName();
    }
    int Count(const QString& file, const QString& sql) {
        lg::Query q;
        if (!lg::OpenQuery(q, file, sql)) return -1;
        return q->AsInteger(0);
    }
};

TEST_F(DBUtilsTest, NormalizesPathsWithoutLowerCasing) {
    struct Case {
        const char* name;
        QString file;
        QString expected;
    } cases[] = {
        {"bare name is in SysDataDir", "lgSys.mdb", inst.SysData() + "lgSys.mdb"},
        {"full path stays", "/Data/Backup/LG5.mdb", "/Data/Backup/LG5.mdb"},
        {"a path in SysDataDir stays", inst.SysData() + "lg7.mdb", inst.SysData() + "lg7.mdb"},
        {"relative path goes under SysDataDir", "Old/lg5.mdb", inst.SysData() + "Old/lg5.mdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lg::NormalizeDbPath(c.file), c.expected);
    }
}

TEST_F(DBUtilsTest, ChoosesThePasswordByTheFileName) {
    const QString sys = lg::Setting(lg::kSettingDbPwdSys), frm = lg::Setting(lg::kSettingDbPwdFrm),
                  zt = lg::Setting(lg::kSettingDbPwdZt);
    struct Case {
        const char* name;
        QString path;
        QString expected;
    } cases[] = {
        {"system database", inst.SysData() + "lgSys.mdb", sys},
        {"any case", "/Data/LGSYS.MDB", sys},
        {"template database", inst.SysData() + "lgfrm.mdb", frm},
        {"empty account set", inst.SysData() + "lgWrk.mdb", zt},
        {"account set", "/backup/lg5.mdb", zt},
        {"temporary upgrade file", inst.SysData() + "lgTmp.mdb", zt},
        {"a folder named like the system file", "/x/lgsys.mdb/lg5.mdb", zt},
        {"a longer name", "/x/old_lgsys.mdb", zt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lg::SelectDbPassword(c.path);
        EXPECT_EQ(lg::CurrentDbPassword(), c.expected);
    }
}

TEST_F(DBUtilsTest, OpenQueryOnSystemAndFullPathFiles) {
    lg::Query q;
    ASSERT_TRUE(lg::OpenQuery(q, "lgSys.mdb", "select * from ztGL"));
    EXPECT_TRUE(q->HasField("DBNAME"));
    QDir(inst.Root()).mkdir("Backup");
    const QString full = inst.Root() + "Backup/lg5.mdb";
    ASSERT_TRUE(QFile::copy(inst.SysData() + "lgWrk.mdb", full));
    ASSERT_TRUE(lg::OpenQuery(q, full, "select count(*) from pzGL"));
    EXPECT_EQ(q->AsInteger(0), 0);
    lg::CloseQuery(q);
    EXPECT_EQ(q, nullptr);
    EXPECT_TRUE(script.Messages().isEmpty());
}

TEST_F(DBUtilsTest, EngineErrorsShowTheDatabaseErrorMessage) {
    const QString set = NewSet();
    lg::Query q;
    EXPECT_FALSE(lg::OpenQuery(q, "lg9.mdb", "select 1"));
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->Active());  // the closed query stays in the variable
    lg::SetSetting(lg::kSettingDbPwdZt, "0000000000");
    EXPECT_FALSE(lg::OpenQuery(q, "lg5.mdb", "select 1"));
    lg::SetSetting(lg::kSettingDbPwdZt, LG_DB_PWD_ZT);
    EXPECT_FALSE(lg::OpenQuery(q, "lg5.mdb", "selec * from pzGL"));
    EXPECT_EQ(script.Messages(),
              (QStringList{Err(QStringLiteral("找不到文件 '%1'。").arg(inst.SysData() + "lg9.mdb")),
                           Err(QStringLiteral("不是有效的密码。")), Err("near \"selec\": syntax error")}));
    EXPECT_TRUE(script.Messages()[0].endsWith(QStringLiteral(
        "\n\n●错误原因与处理方法请见：\n\n　https://tarnel.example/help/\n　常见问题－－错误原因、处理方法")));
    EXPECT_FALSE(QFileInfo::exists(inst.SysData() + "lg9.mdb"));
}

TEST_F(DBUtilsTest, SavedQueriesTakeP1ToP4AndFiveParametersFail) {
    NewSet();
    ASSERT_TRUE(lg::ExecSqlArgs("lg5.mdb", "insert into lgQueries(name, sql) values (?, ?), (?, ?)",
                                {"MyLines", "select * from pzGL where year = :p1 and month = :p2", "five",
                                 "select * from pzGL where year = :p1 and month = :p2 and :p3 = :p4 and :p5"}));
    ASSERT_TRUE(lg::ExecSqlArgs("lg5.mdb",
                                "insert into pzGL(year, month, pzh, kjdm, jfje) values (?,?,?,?,?), (?,?,?,?,?)",
                                {2024, 3, 1, "1001", 10.0, 2024, 4, 1, "1002", 20.0}));
    lg::Query q;
    ASSERT_TRUE(lg::OpenQuery(q, "lg5.mdb", "select kjdm from mylines", "2024", "4"));
    EXPECT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->AsString("kjdm"), "1002");
    ASSERT_TRUE(lg::OpenQueryArgs(q, "lg5.mdb", "select count(*) from MyLines where kjdm = ?", {"1002"}, "2024", "3"));
    EXPECT_EQ(q->AsInteger(0), 0);
    EXPECT_TRUE(script.Messages().isEmpty());
    EXPECT_FALSE(lg::OpenQuery(q, "lg5.mdb", "select * from five", "2024", "3", "a", "a"));
    EXPECT_EQ(script.Messages(), QStringList{Err(QStringLiteral("参数不足，期待是 5。"))});
}

TEST_F(DBUtilsTest, ExecSqlReportsAFailingStatementAndReturnsFalse) {
    NewSet();
    EXPECT_TRUE(lg::ExecSql("lg5.mdb", "insert into pzGL(kjdm) values ('1001')"));
    EXPECT_FALSE(lg::ExecSql("lg5.mdb", "insert into nosuch values (1)"));
    lg::Connection c;
    EXPECT_FALSE(lg::ExecSqlOn(c, "lg5.mdb", "update pzGL set nosuch = 1"));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsOpen());  // stays open for the caller
    EXPECT_EQ(script.Messages(), (QStringList{Err("no such table: nosuch"), Err("no such column: nosuch")}));
    EXPECT_FALSE(lg::ExecCommand("lg5.mdb", "delete from nosuch"));
    EXPECT_FALSE(lg::ExecCommand("lg9.mdb", "delete from pzGL"));
    EXPECT_TRUE(lg::ExecCommand("lg5.mdb", "delete from pzGL where kjdm = '9'"));
    EXPECT_EQ(script.Messages().size(), 2);  // ExecCommand is silent
    EXPECT_EQ(Count("lg5.mdb", "select count(*) from pzGL"), 1);
}

TEST_F(DBUtilsTest, ExecSqlBatchIsAllOrNothing) {
    NewSet();
    const QStringList failing{"insert into pzGL(kjdm) values ('1')", "insert into pzGL(kjdm) values ('2')",
                              "insert into nosuch values (1)", "insert into pzGL(kjdm) values ('3')"};
    EXPECT_FALSE(lg::ExecSqlBatch("lg5.mdb", failing, "修改成功！", "修改失败！"));
    EXPECT_EQ(script.Messages(), QStringList{"修改失败！"});
    EXPECT_EQ(Count("lg5.mdb", "select count(*) from pzGL"), 0);

    EXPECT_TRUE(lg::ExecSqlBatch("lg5.mdb", {"insert into pzGL(kjdm) values ('1')", "  ", "update pzGL set pzh = 7"},
                                 "修改成功！", "修改失败！"));
    EXPECT_EQ(Count("lg5.mdb", "select sum(pzh) from pzGL"), 7);
    EXPECT_TRUE(lg::ExecSqlBatch("lg5.mdb", {"", " "}, "修改成功！", "修改失败！"));
    EXPECT_FALSE(lg::ExecSqlBatch("lg5.mdb", {}, "修改成功！", "修改失败！"));
    EXPECT_FALSE(lg::ExecSqlBatch("lg9.mdb", {"delete from pzGL"}, "", "修改失败！"));
    EXPECT_EQ(script.Messages(),
              (QStringList{"修改失败！", "修改成功！", "修改成功！",
                           Err(QStringLiteral("找不到文件 '%1'。").arg(inst.SysData() + "lg9.mdb")), "修改失败！"}));
}

// The runner of writes: all steps or none, and the messages of each way a write can fail.
TEST_F(DBUtilsTest, StepsRunAllOrNothingAndReportWhyNot) {
    NewSet();
    ASSERT_TRUE(lg::ExecSql("lg5.mdb",
                            "create trigger no_nine before insert on pzGL when new.pzh = 9 "
                            "begin select raise(abort, 'injected failure'); end"));
    const lg::SqlStep one{"insert into pzGL(pzh, zy) values (?, ?)", {1, "一"}};
    const lg::SqlStep nine{"insert into pzGL(pzh, zy) values (?, ?)", {9, "九"}};
    const QString missing = inst.SysData() + "lg9.mdb";
    struct Case {
        const char* name;
        QString file;
        lg::SqlSteps steps;
        bool ok, opened;
        QString error;
        int rows;              // in pzGL of lg5.mdb afterwards
        QStringList messages;  // of the run, then of ReportTx(r, "删除")
    } cases[] = {
        {"every step", "lg5.mdb", {one, {"update pzGL set pzh = pzh + ?", {1}}}, true, true, {}, 1, {}},
        {"no step", "lg5.mdb", {}, true, true, {}, 1, {}},
        {"a failing step undoes the ones before",
         "lg5.mdb",
         {one, one, nine, one},
         false,
         true,
         "injected failure",
         1,
         {"删除失败！原因如下：\n\ninjected failure"}},
        {"a value the statement has no place for",
         "lg5.mdb",
         {{"delete from pzGL", {1}}},
         false,
         true,
         QStringLiteral("提供的参数多于语句中的参数。"),
         1,
         {QStringLiteral("删除失败！原因如下：\n\n提供的参数多于语句中的参数。")}},
        {"a file that does not open",
         "lg9.mdb",
         {one},
         false,
         false,
         {},
         1,
         {Err(QStringLiteral("找不到文件 '%1'。").arg(missing)), "因某种原因没有删除成功！"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        s.AllowAny(Kind::Message);
        const lg::TxResult r = lg::RunSteps(c.file, c.steps);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.opened, c.opened);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(lg::ReportTx(r, "删除"), c.ok);
        EXPECT_EQ(s.Messages(), c.messages);
        EXPECT_EQ(Count("lg5.mdb", "select count(*) from pzGL"), c.rows);
    }
    EXPECT_EQ(Count("lg5.mdb", "select max(pzh) from pzGL"), 2);
}

// A writer that shows the database error message: the engine's text of the failed step once, and
// nothing more for a file that did not open (its message came when it was opened).
TEST_F(DBUtilsTest, AFailedWriteShowsTheDatabaseErrorMessageOnce) {
    NewSet();
    const QString missing = inst.SysData() + "lg9.mdb";
    struct Case {
        const char* name;
        QString file;
        QStringList messages;
    } cases[] = {
        {"a failing step", "lg5.mdb", {Err("no such table: nosuch")}},
        {"a file that does not open", "lg9.mdb", {Err(QStringLiteral("找不到文件 '%1'。").arg(missing))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        s.AllowAny(Kind::Message);
        EXPECT_FALSE(lg::ShowTxError(lg::RunSteps(c.file, {{"delete from nosuch", {}}})));
        EXPECT_EQ(s.Messages(), c.messages);
    }
    Script s;
    EXPECT_TRUE(lg::ShowTxError(lg::RunSteps("lg5.mdb", {{"delete from pzGL", {}}})));
    EXPECT_EQ(s.Messages(), QStringList{});
}

TEST_F(DBUtilsTest, TablesFieldsAndRecordCounts) {
    EXPECT_TRUE(lg::TableExists("lgSys.mdb", "ZTGL"));
    EXPECT_FALSE(lg::TableExists("lgSys.mdb", "pzGL"));
    NewSet();
    ASSERT_TRUE(lg::ExecSql(
        "lg5.mdb", "insert into lgQueries(name, sql) values ('qLines', 'select kjdm, jfje as amount from pzGL')"));
    lg::Connection c;
    EXPECT_TRUE(lg::TableExistsOn(c, "lg5.mdb", "QLINES"));
    EXPECT_TRUE(c->IsOpen());
    EXPECT_TRUE(lg::FieldExists(c, "lg5.mdb", "pzgl", "XHINPZH"));
    EXPECT_FALSE(lg::FieldExists(c, "lg5.mdb", "pzgl", "nosuch"));
    EXPECT_TRUE(lg::FieldExists(c, "lg5.mdb", "qlines", "Amount"));
    EXPECT_EQ(lg::GetRecordCount("lgSys.mdb", "select * from urGL"), Count("lgSys.mdb", "select count(*) from urGL"));
    EXPECT_TRUE(script.Messages().isEmpty());
    EXPECT_EQ(lg::GetRecordCount("lgSys.mdb", "select * from nosuch"), 0);
    EXPECT_EQ(script.Messages(), QStringList{Err("no such table: nosuch")});
}

TEST_F(DBUtilsTest, CompactionOfAMissingFileShowsTwoMessages) {
    EXPECT_FALSE(lg::CompactDatabase("lg9.mdb", true));
    const QString p = inst.SysData() + "lg9.mdb";
    EXPECT_EQ(script.Messages(), (QStringList{"要压缩的文件<" + p + ">不存在！", "数据库<" + p + ">压缩修复失败！"}));
    EXPECT_FALSE(lg::CompactDatabase("lg9.mdb", false));
    EXPECT_EQ(script.Messages().size(), 2);
}

TEST_F(DBUtilsTest, CompactionReplacesTheFileWithAGoodCopy) {
    const QString p = NewSet();
    QStringList rows;
    for (int i = 0; i < 300; ++i)
        rows << QStringLiteral("insert into pzGL(pzh, zy) values (%1, '%2')").arg(i).arg(QString(200, 'z'));
    ASSERT_TRUE(lg::ExecSqlBatch("lg5.mdb", rows, "", ""));
    ASSERT_TRUE(lg::ExecSql("lg5.mdb", "delete from pzGL where pzh >= 10"));
    const qint64 before = QFileInfo(p).size();
    EXPECT_TRUE(lg::CompactDatabase("lg5.mdb", true));
    EXPECT_EQ(script.Messages(), QStringList{"数据库<" + p + ">压缩修复成功！"});
    EXPECT_LT(QFileInfo(p).size(), before);
    EXPECT_FALSE(QFileInfo::exists(p + ".bak"));
    EXPECT_FALSE(QFileInfo::exists(inst.SysData() + "lg5.ldb"));
    EXPECT_EQ(Count("lg5.mdb", "select count(*) from pzGL"), 10);  // opens with its password
}

TEST_F(DBUtilsTest, CompactionOfAFileInUseIsRefusedAndChangesNothing) {
    const QString p = NewSet();
    ASSERT_TRUE(lg::ExecSql("lg5.mdb", "insert into pzGL(kjdm) values ('1001')"));
    lg::Query q;
    ASSERT_TRUE(lg::OpenQuery(q, "lg5.mdb", "select * from pzGL"));  // its connection keeps the file open
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    EXPECT_FALSE(lg::CompactDatabase("lg5.mdb", true));
    EXPECT_EQ(script.Messages(), (QStringList{"数据库<" + p + ">压缩修复失败！",
                                              Err(QStringLiteral("不能使用 '%1'；文件已在使用中。").arg(p))}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(QFileInfo::exists(p + ".bak"));
    lg::CloseQuery(q);
    EXPECT_TRUE(lg::CompactDatabase("lg5.mdb", false));
}

TEST_F(DBUtilsTest, CompactionOfADamagedFileLeavesTheOriginal) {
    const QString p = DamagedFile("lg6.mdb");
    EXPECT_FALSE(lg::CompactDatabase("lg6.mdb", true));
    EXPECT_EQ(script.Messages(), (QStringList{"数据库<" + p + ">压缩修复失败！",
                                              Err(QStringLiteral("无法识别的数据库格式 '%1'。").arg(p))}));
    EXPECT_EQ(QFileInfo(p).size(), 8192);
    EXPECT_FALSE(QFileInfo::exists(p + ".bak"));
}

// Data clean-up compacts without messages and reports nothing per file; a failed compaction used
// to show the database error message all the same.
TEST_F(DBUtilsTest, CompactionWithoutMessagesShowsNothingWhenItFails) {
    const QString damaged = DamagedFile("lg6.mdb");
    NewSet();
    lg::Query q;
    ASSERT_TRUE(lg::OpenQuery(q, "lg5.mdb", "select * from pzGL"));  // keeps lg5.mdb in use
    for (const char* file : {"lg6.mdb", "lg5.mdb"}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(lg::CompactDatabase(file, false));
        EXPECT_EQ(script.Messages(), QStringList{});
    }
    EXPECT_EQ(QFileInfo(damaged).size(), 8192);
}

TEST_F(DBUtilsTest, DatasetEditsThatFailShowTheDatabaseErrorMessage) {
    NewSet();
    ASSERT_TRUE(lg::ExecSql("lg5.mdb", "insert into pzGL(kjdm) values ('1001')"));
    lg::Query q;
    ASSERT_TRUE(lg::OpenQuery(q, "lg5.mdb", "select id, kjdm from pzGL"));
    ASSERT_TRUE(lg::ExecSql("lg5.mdb", "delete from pzGL"));
    q->SetValue("kjdm", "1002");
    EXPECT_FALSE(q->Post());
    EXPECT_EQ(script.Messages(),
              QStringList{Err(QStringLiteral("无法为更新定位行。一些值可能已在最后一次读取后已更改。"))});
}

}  // namespace
