// The data-format upgrade on account-set files of the old format, built here with the old tables,
// and the move of a flat data root into its folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/MyDBUtils.h"
#include "core/MyIniFile.h"
#include "core/MyMonthTotals.h"
#include "core/MyPubStatus.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Seam.h"
#include "setup/MyUpgrade.h"
#include "tests/core/QueryValue.h"
#include "tests/core/TempInstall.h"

namespace {

using plat::seam::Script;

QString One(const QString& file, const QString& sql, const QVariantList& binds = {}) {
    return lgtest::Value(file, sql, binds);
}

void Exec(const QString& file, const QString& sql) {
    lg::Connection c;
    ASSERT_TRUE(lg::OpenConnection(c, file));
    const plat::Result r = c->Exec(sql);
    ASSERT_TRUE(r.ok) << r.error.toStdString() << "\n" << sql.toStdString();
}

class Upgrade : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(inst.Ok()); }

    // An account set of the old format: the older automatic-voucher tables instead of the current
    // ones, old transfer definitions, an auxiliary-subject table without the later columns, and
    // a voucher and an account, registered below the current format.
    qint64 OldSet(const QString& name, const QString& kjgs = "4222") {
        const QString file = QStringLiteral("lg%1.mdb").arg(++m_files);
        EXPECT_TRUE(inst.NewAccountSet(file));
        Exec(file,
             "DROP TABLE pzAutoMcGL2; DROP TABLE pzAutoDyGL2; DROP TABLE fzkmGL;"
             "CREATE TABLE fzkmGL (id INTEGER PRIMARY KEY, bh INTEGER, mc TEXT, dwmc TEXT, sx INTEGER, py TEXT);"
             "INSERT INTO fzkmGL VALUES (7, 1, '甲公司', '', 0, 'jgs');"
             "CREATE TABLE pzjzMcGL (id INTEGER PRIMARY KEY, xh INTEGER, bh INTEGER, zy TEXT, bz TEXT, toDM TEXT, toFX "
             "TEXT);"
             "INSERT INTO pzjzMcGL VALUES (1, 3, 4, '结转损益', ' 2 ', '3131', '1');"
             "CREATE TABLE pzjzDyGL (id INTEGER PRIMARY KEY, bh INTEGER, fromDM TEXT, fromFX TEXT);"
             "INSERT INTO pzjzDyGL VALUES (1, 4, '5101', '1'), (2, 4, '5401', 'x');"
             "CREATE TABLE pzautoMcGL (id INTEGER PRIMARY KEY, zy TEXT);"
             "CREATE TABLE pzautoDyGL (id INTEGER PRIMARY KEY, bh INTEGER);"
             "INSERT INTO kjkmGL (id, dm, mc) VALUES (40, '1001', '库存现金');"
             "ALTER TABLE pzGL ADD COLUMN oldNote TEXT;"
             "INSERT INTO pzGL (id, year, month, pzh, kjdm, jfje, oldNote) VALUES (55, 2016, 5, 1, '1001', 12.5, "
             "'旧');");
        lg::Connection sys;
        EXPECT_TRUE(lg::OpenConnection(sys, "lgSys.mdb"));
        EXPECT_TRUE(sys->Exec("INSERT INTO ztGL(mc, dbname, bbMode, kjgs) VALUES(?, ?, 82, ?)", {name, file, kjgs}).ok);
        return sys->LastInsertId();
    }
    QString File(qint64 id) { return One("lgSys.mdb", "select dbname from ztGL where id=?", {id}); }
    QString BbMode(qint64 id) { return One("lgSys.mdb", "select bbMode from ztGL where id=?", {id}); }
    QString Ini(const QString& key) { return lg::IniReadString(lg::DataFormatIniPath(), "general", key, "<absent>"); }

    lgtest::TempInstall inst;
    Script quiet;  // a message that no test expects fails it
    int m_files = 0;
};

TEST_F(Upgrade, OldSetGetsEveryPassAndItsRowsAndTheCurrentTemplate) {
    const qint64 id = OldSet(QStringLiteral("旧账套"));
    // An old system database: the former currency table instead of the current one.
    Exec("lgSys.mdb", "DROP TABLE wbGL2; CREATE TABLE wbGL (id INTEGER PRIMARY KEY, mc TEXT)");
    Exec(File(id), "DELETE FROM lgQueries");  // an old file lacks the current saved queries
    Script s;
    EXPECT_TRUE(lg::UpgradeDataFormatIfNeeded());
    const QString f = File(id);
    EXPECT_EQ(BbMode(id), "86");
    EXPECT_EQ(One("lgSys.mdb", "select kjgs from ztGL where id=?", {id}), "42222222");
    EXPECT_EQ(Ini("ver"), "86");
    // Pass 1: the rows and columns of the old file in a copy of the current template.
    EXPECT_EQ(One(f, "select mc from kjkmGL where id=40"), QStringLiteral("库存现金"));
    EXPECT_EQ(One(f, "select jfje || '/' || oldNote from pzGL where id=55"), QStringLiteral("12.5/旧"));
    EXPECT_TRUE(lg::DbHasStoredProcedure(f, "kmj8"));
    EXPECT_EQ(One(f, "select count(*) from sqlite_master where type='index' and name='pzGL_ymp'"), "1");
    // The template's month totals were kept by its triggers as the old lines came in.
    QStringList differences;
    EXPECT_TRUE(lg::RepairMonthTotals(lg::NormalizeDbPath(f), &differences));
    EXPECT_EQ(differences, QStringList());
    EXPECT_EQ(One(f, "select count(*) from pzYmGL"), "1");
    // Pass 2: the transfer definition converted, the old tables gone.
    EXPECT_EQ(One(f,
                  "select LB || '|' || xh || '|' || bh || '|' || zy0 || '|' || iWhen || '|' || toKjdm || '|' || toKjfx "
                  "from pzAutoMcGL2"),
              QStringLiteral("2|3|4|结转损益|2|3131|1"));
    EXPECT_EQ(One(f, "select group_concat(bh || ':' || fromKjdm || ':' || fromKjfx, ' ') from pzAutoDyGL2"),
              "4:5101:1 4:5401:0");
    for (const char* t : {"pzjzMcGL", "pzjzDyGL", "pzautoMcGL", "pzautoDyGL"}) EXPECT_FALSE(lg::TableExists(f, t)) << t;
    EXPECT_FALSE(lg::TableExists("lgSys.mdb", "wbGL"));
    EXPECT_TRUE(lg::TableExists("lgSys.mdb", "wbGL2"));
    // Pass 3: the columns of the later format, the old rows kept.
    lg::Connection c;
    ASSERT_TRUE(lg::OpenConnection(c, f));
    for (const char* col : {"wbMC", "f_m1", "f_per_per", "f_status", "f_y1"})
        EXPECT_TRUE(lg::FieldExists(c, f, "fzkmGL", col)) << col;
    lg::CloseConnection(c);
    EXPECT_EQ(One(f, "select mc || f_y1 from fzkmGL where id=7"), QStringLiteral("甲公司0"));
    EXPECT_FALSE(QFileInfo::exists(inst.SysData() + "lgTmp.mdb"));
    EXPECT_TRUE(s.Messages().isEmpty());
}

TEST_F(Upgrade, TheKeysDecideWhetherAndWhatIsTreated) {
    const qint64 old = OldSet(QStringLiteral("旧账套"));
    const qint64 current = OldSet(QStringLiteral("新账套"));
    Exec("lgSys.mdb", QStringLiteral("UPDATE ztGL SET bbMode=86 WHERE id=%1").arg(current));
    // Current with no `upgrade`: nothing is opened, not even the template.
    lg::IniWriteString(lg::DataFormatIniPath(), "general", "ver", "86");
    ASSERT_TRUE(QFile::rename(inst.SysData() + "lgWrk.mdb", inst.SysData() + "lgWrk.bak"));
    {
        Script s;
        EXPECT_TRUE(lg::UpgradeDataFormatIfNeeded());
    }
    EXPECT_EQ(BbMode(old), "82");
    ASSERT_TRUE(QFile::rename(inst.SysData() + "lgWrk.bak", inst.SysData() + "lgWrk.mdb"));
    // "9" treats every set, the current one included, and is deleted afterwards.
    lg::IniWriteString(lg::DataFormatIniPath(), "general", "upgrade", " 9 ");
    EXPECT_TRUE(lg::UpgradeDataFormatIfNeeded());
    EXPECT_EQ(BbMode(old), "86");
    EXPECT_FALSE(lg::TableExists(File(current), "pzjzMcGL"));
    EXPECT_EQ(One(File(current), "select count(*) from pzAutoMcGL2"), "1");
    EXPECT_EQ(Ini("upgrade"), "<absent>");
    EXPECT_EQ(Ini("ver"), "86");
}

TEST_F(Upgrade, EmptyRegistryOnlyDeletesTheUpgradeKey) {
    lg::IniWriteString(lg::DataFormatIniPath(), "general", "upgrade", "1");
    Exec("lgSys.mdb", "DROP TABLE wbGL2");
    EXPECT_TRUE(lg::UpgradeDataFormatIfNeeded());
    EXPECT_EQ(Ini("upgrade"), "<absent>");
    EXPECT_EQ(Ini("ver"), "<absent>");
    EXPECT_FALSE(lg::TableExists("lgSys.mdb", "wbGL2"));
}

TEST_F(Upgrade, WrongTemplateIsRefusedAndChangesNothing) {
    const qint64 id = OldSet(QStringLiteral("旧账套"));
    Exec("lgWrk.mdb", "DELETE FROM lgQueries WHERE name='kmj8'");
    Script s;
    s.Message(QStringLiteral("您的系统数据[lgWrk.mdb]不正确"));
    EXPECT_FALSE(lg::UpgradeDataFormatIfNeeded());
    EXPECT_EQ(BbMode(id), "82");
    EXPECT_TRUE(lg::TableExists(File(id), "pzjzMcGL"));
}

TEST_F(Upgrade, NewTablesPresentMeansNothingConvertedAndTheOldOnesDropped) {
    const qint64 id = OldSet(QStringLiteral("旧账套"));
    Exec(File(id),
         "CREATE TABLE pzAutoMcGL2 (id INTEGER PRIMARY KEY, xh INTEGER, bh INTEGER, LB TEXT, zy0 TEXT);"
         "CREATE TABLE pzAutoDyGL2 (id INTEGER PRIMARY KEY, bh INTEGER, fromKjdm TEXT);");
    EXPECT_TRUE(lg::MigrateAutoVoucherTables(File(id)));
    EXPECT_EQ(One(File(id), "select count(*) from pzAutoMcGL2"), "0");
    EXPECT_FALSE(lg::TableExists(File(id), "pzjzMcGL"));
}

// A set whose old transfer table cannot be converted failed pass 2, yet pass 3 marked it current,
// and the next start never tried again. Now it keeps its bbMode, the upgrade is not marked done,
// its definitions stay unconverted and in place, and the next start converts them once.
TEST_F(Upgrade, FailedConversionIsRetriedAtTheNextStart) {
    const qint64 bad = OldSet(QStringLiteral("坏账套"));
    const qint64 good = OldSet(QStringLiteral("好账套"));
    Exec(File(bad), "ALTER TABLE pzjzMcGL RENAME COLUMN toDM TO toDMx");
    {
        Script s;
        s.Message(QStringLiteral("账套【坏账套】升级失败！"));
        EXPECT_FALSE(lg::UpgradeDataFormatIfNeeded());
    }
    EXPECT_EQ(BbMode(bad), "82");
    EXPECT_EQ(BbMode(good), "86");
    EXPECT_EQ(Ini("ver"), "<absent>");
    EXPECT_TRUE(lg::TableExists(File(bad), "pzjzMcGL"));
    EXPECT_FALSE(lg::TableExists(File(bad), "pzAutoMcGL2"));

    Exec(File(bad), "ALTER TABLE pzjzMcGL RENAME COLUMN toDMx TO toDM");
    EXPECT_TRUE(lg::UpgradeDataFormatIfNeeded());
    EXPECT_EQ(BbMode(bad), "86");
    EXPECT_EQ(One(File(bad), "select count(*) || ' ' || max(toKjdm) from pzAutoMcGL2"), "1 3131");
    EXPECT_EQ(Ini("ver"), "86");
}

// The rebuild swaps the set's file for another: with the file open elsewhere it must not.
TEST_F(Upgrade, RebuildIsRefusedWhileTheFileIsOpen) {
    const qint64 id = OldSet(QStringLiteral("旧账套"));
    plat::SetBusyTimeout(50);
    lg::Connection holder;
    ASSERT_TRUE(lg::OpenConnection(holder, File(id)));
    EXPECT_FALSE(lg::RebuildZtDb(File(id)));
    lg::CloseConnection(holder);
    plat::SetBusyTimeout(5000);
    EXPECT_TRUE(lg::TableExists(File(id), "pzjzMcGL"));
    EXPECT_TRUE(lg::RebuildZtDb(File(id)));
    EXPECT_TRUE(lg::DbHasStoredProcedure(File(id), "kmj8"));
}

TEST_F(Upgrade, MissingFileIsNoFailure) {
    lg::Connection sys;
    ASSERT_TRUE(lg::OpenConnection(sys, "lgSys.mdb"));
    ASSERT_TRUE(sys->Exec("INSERT INTO ztGL(mc, dbname, bbMode) VALUES('无文件', 'lg99.mdb', 82)").ok);
    lg::CloseConnection(sys);
    EXPECT_TRUE(lg::UpgradeDataFormatIfNeeded());
    EXPECT_EQ(One("lgSys.mdb", "select bbMode from ztGL where mc=?", {QStringLiteral("无文件")}), "86");
}

TEST(UpgradeKjgs, OnlyTheOldStructuresWiden) {
    const QList<QPair<QString, QString>> cases = {{"4222", "42222222"},    {"42222", "42222222"}, {"4333", "433333"},
                                                  {"32222", "32222222"},   {"33333", "333333"},   {"4322", "4322"},
                                                  {"42222222", "42222222"}};
    for (const auto& [from, to] : cases) EXPECT_EQ(lg::WidenedKjgs(from), to) << from.toStdString();
}

// ---- The folder move ----------------------------------------------------------------------

TEST(MoveOldDataFiles, AFolderTakesAllItsFilesOrWaitsWhileADatabaseIsInUse) {
    lgtest::TempInstall inst(false);
    Script quiet;
    for (const char* sub : {"sysdata", "其他"}) QDir(inst.Root() + QString::fromUtf8(sub)).removeRecursively();
    ASSERT_TRUE(QFile::copy(QString(LG_GEN_DIR) + "/lgWrk.mdb", inst.Root() + "lg5.mdb"));
    ASSERT_TRUE(QFile::copy(QString(LG_GEN_DIR) + "/lgWrk.mdb", inst.Root() + "lg6.mdb"));
    for (const QString& f : {QStringLiteral("报表_帐套5_1.xls"), QStringLiteral("tnlg_reg_ado.bat"),
                             QStringLiteral("lg7.ldb"), QStringLiteral("readme.txt")}) {
        QFile file(inst.Root() + f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    lg::DataRootDir = inst.Root();
    lg::SysDataDir = inst.Root();
    // lg6.mdb is open: "sysdata" is not made this time, so that no database is left behind in the
    // root of a folder that a later start would no longer fill.
    lg::Connection open;
    ASSERT_TRUE(lg::OpenConnection(open, inst.Root() + "lg6.mdb"));
    lg::MoveOldDataFilesIntoFolders();
    EXPECT_FALSE(QFileInfo::exists(inst.SysData()));
    EXPECT_TRUE(QFileInfo::exists(inst.Root() + "lg5.mdb"));
    EXPECT_TRUE(QFileInfo::exists(inst.Root() + "lg6.ldb"));
    EXPECT_TRUE(QFileInfo::exists(inst.Root() + QStringLiteral("其他/tnlg_reg_ado.bat")));
    // "报表" existed already and takes nothing; "其他", made last, takes the workbooks left.
    EXPECT_TRUE(QFileInfo::exists(inst.Root() + QStringLiteral("其他/报表_帐套5_1.xls")));
    lg::CloseConnection(open);
    lg::MoveOldDataFilesIntoFolders();
    for (const char* f : {"lg5.mdb", "lg6.mdb", "lg7.ldb"}) {
        EXPECT_TRUE(QFileInfo::exists(inst.SysData() + f)) << f;
        EXPECT_FALSE(QFileInfo::exists(inst.Root() + f)) << f;
    }
    EXPECT_EQ(lgtest::Value(inst.SysData() + "lg5.mdb", "PRAGMA integrity_check"), "ok");
    EXPECT_TRUE(QFileInfo::exists(inst.Root() + "readme.txt"));
    EXPECT_TRUE(QFileInfo::exists(inst.Root() + "lg.ini"));
    EXPECT_TRUE(QFileInfo::exists(inst.Root() + "lgset.ini"));
}

}  // namespace
