// The three built system databases: every table and column the program reads or writes, the
// template tables matching the account-set tables they are copied into, the `lg` collation on
// every text column, the indexes of the hot paths, the defaults the lists rely on, and the seed
// rows of a new installation.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <memory>

#include "core/MyPyWb.h"
#include "core/ui/MyRights.h"
#include "platform/forms/Seam.h"
#include "platform/text/Gbk.h"
#include "tests/core/TempInstall.h"
#include "tests/resources/SqlTestDb.h"
#include "tests/support/Fixtures.h"

using lgtest::SqlRows;
using lgtest::SqlTestDb;

namespace {

class SystemDatabases : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_install.Ok()); }

    SqlTestDb& Db(const QString& name) {
        auto& db = m_open[name];
        if (!db) db = std::make_unique<SqlTestDb>(m_install.SysData() + name);
        EXPECT_TRUE(db->Ok()) << name.toStdString();
        return *db;
    }
    QStringList Columns(const QString& file, const QString& table) {
        QStringList names;
        const SqlRows r = Db(file).Open("SELECT name FROM pragma_table_info('" + table + "')");
        for (int i = 0; i < r.Count(); ++i) names.append(r.Text(i, "name"));
        return names;
    }

    lgtest::TempInstall m_install;
    plat::seam::Script m_script;  // no message is expected
    std::map<QString, std::unique_ptr<SqlTestDb>> m_open;
};

TEST_F(SystemDatabases, EveryTableHasTheColumnsItsReadersAndWritersUse) {
    struct Table {
        const char *file, *table, *columns;
    };
    const Table tables[] = {
        {"lgSys.mdb", "ztGL",
         "id xh mc py wb dbname bbXls beginYear beginMonth jzYear jzMonth dwmc dwzg dwkj dwsh dwjz kjgs eMail bbMode "
         "IsSelect Pause address post tel fax bankDetail bankNumber bz"},
        {"lgSys.mdb", "urGL", "id bh mc xh mm IsAdmin qx"},
        {"lgSys.mdb", "zyGL", "id mc py wb"},
        {"lgSys.mdb", "billGL", "id mc"},
        {"lgSys.mdb", "wbGL2", "id mc year m1 m2 m3 m4 m5 m6 m7 m8 m9 m10 m11 m12 bz"},
        {"lgFrm.mdb", "zdGL0", "id xh zdbh mc kjgs bbXls memo"},
        {"lgFrm.mdb", "kjkmGL0", "id zdbh dm mc py wb jc mj lb fx sx hb bz"},
        {"lgFrm.mdb", "fzkmGL0", "id zdbh bh mc py wb sx dwmc bz"},
        {"lgWrk.mdb", "kjkmGL", "id dm mc lb fx sx hb bz jc mj py wb dj"},
        {"lgWrk.mdb", "fzkmGL",
         "id bh mc dwmc sx wbMC address bankDetail bankNO ren tel fax eMail bz py wb flMC f_m1 f_y2 f_m2 f_per_per "
         "f_kjdm f_fzdm1 f_no f_lb f_firm f_buy_y f_buy_m f_use_y f_resi_v f_fzdm0 f_depart f_deprmode f_addmode "
         "f_status f_tmp f_y1"},
        {"lgWrk.mdb", "yeGL", "id year month kjdm kjsx fzdm1 fzsx ncJE ncSL jfjeLJ jfslLJ dfjeLJ dfslLJ JE SL"},
        {"lgWrk.mdb", "pzGL",
         "id year month day pzh XhInPzh fjs zy kjdm kjsx fzdm1 fzsx fzdm2 qtxx1 qtxx2 jfje dfje jfsl jfdj dfsl dfdj "
         "bz zdRen shRen jzRen zgRen IsAuto"},
        {"lgWrk.mdb", "pzModelMcGL", "id bh mc"},
        {"lgWrk.mdb", "pzModelDyGL", "id bh zy kjdm fzdm1 qtxx1 jfsl jfdj jfje dfsl dfdj dfje"},
        {"lgWrk.mdb", "pzAutoMcGL2",
         "id xh bh LB zy0 fjs iWhere iWhen beginY beginM endY endM km_sp km_sr km_cb km_cb_Fzdm1 km_dj toKjdm toKjfx "
         "toFzdm1 toUseYe bz"},
        {"lgWrk.mdb", "pzAutoDyGL2",
         "id bh zdy_XhInBH zdy_zy1 zdy_Kjdm zdy_Fzdm1 zdy_jfje zdy_dfje zdy_jfsl zdy_dfsl fromKjdm fromKjfx "
         "fromFzdm1 bz"},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(std::string(t.file) + " " + t.table);
        EXPECT_EQ(Columns(t.file, t.table), QString(t.columns).split(' '));
    }
}

TEST_F(SystemDatabases, TemplateTablesCarryTheColumnsOfTheAccountSetTables) {
    // Creation copies every template column but id and zdbh into the column of the same name.
    struct Pair {
        const char *templ, *target;
        bool whole;  // the template holds every column of the target
    };
    for (const Pair& p : {Pair{"kjkmGL0", "kjkmGL", false}, Pair{"fzkmGL0", "fzkmGL", false},
                          Pair{"pzAutoMcGL2_0", "pzAutoMcGL2", true}, Pair{"pzAutoDyGL2_0", "pzAutoDyGL2", true}}) {
        SCOPED_TRACE(p.templ);
        QStringList from = Columns("lgFrm.mdb", p.templ);
        EXPECT_EQ(from.takeFirst(), "id");
        EXPECT_EQ(from.takeFirst(), "zdbh");
        QStringList to = Columns("lgWrk.mdb", p.target);
        to.removeAll("id");
        for (const QString& c : from) EXPECT_TRUE(to.contains(c)) << c.toStdString();
        if (p.whole) {
            EXPECT_EQ(from, to);
        }
    }
}

TEST_F(SystemDatabases, TextColumnsCompareWithTheLgCollation) {
    static const QRegularExpression column(R"(^\s*(\w+)\s+TEXT\b(.*)$)", QRegularExpression::MultilineOption);
    int textColumns = 0;
    for (const char* file : {"lgSys.mdb", "lgFrm.mdb", "lgWrk.mdb"}) {
        const SqlRows tables = Db(file).Open(
            "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT IN ('lgQueries', 'lgDbKey')");
        for (int i = 0; i < tables.Count(); ++i) {
            for (auto it = column.globalMatch(tables.Text(i, "sql")); it.hasNext();) {
                const auto m = it.next();
                SCOPED_TRACE(std::string(file) + " " + tables.Text(i, "name").toStdString() + "." +
                             m.captured(1).toStdString());
                EXPECT_TRUE(m.captured(2).contains(QRegularExpression(R"(^\s*COLLATE\s+lg\b)")));
                ++textColumns;
            }
        }
    }
    EXPECT_GT(textColumns, 100);
    // As the pickers and look-ups rely on: ASCII letters without regard to case.
    SqlTestDb& wrk = Db("lgWrk.mdb");
    ASSERT_EQ(wrk.Exec("INSERT INTO fzkmGL (bh, mc) VALUES (7, 'ABC公司')").toStdString(), "");
    EXPECT_EQ(wrk.Open("SELECT id FROM fzkmGL WHERE mc = 'abc公司'").Count(), 1);
}

TEST_F(SystemDatabases, HotPathsHaveTheirIndexes) {
    struct Index {
        const char *table, *columns;
    };
    const Index wanted[] = {{"pzGL", "year,month,pzh"}, {"pzGL", "kjdm,year,month"}, {"yeGL", "year,month,kjdm,fzdm1"}};
    for (const Index& w : wanted) {
        SCOPED_TRACE(std::string(w.table) + "(" + w.columns + ")");
        QStringList found;
        const SqlRows list =
            Db("lgWrk.mdb").Open(QStringLiteral("SELECT name FROM pragma_index_list('%1')").arg(w.table));
        for (int i = 0; i < list.Count(); ++i) {
            const SqlRows cols = Db("lgWrk.mdb")
                                     .Open(QStringLiteral("SELECT name FROM pragma_index_info('%1') ORDER BY seqno")
                                               .arg(list.Text(i, "name")));
            QStringList names;
            for (int k = 0; k < cols.Count(); ++k) names.append(cols.Text(k, "name"));
            found.append(names.join(','));
        }
        EXPECT_TRUE(found.contains(w.columns)) << found.join(" ").toStdString();
    }
}

TEST_F(SystemDatabases, NewRowsTakeTheDefaultsTheListsRelyOn) {
    // A registry row written without its flags is neither hidden nor paused, so every list shows it.
    SqlTestDb& sys = Db("lgSys.mdb");
    ASSERT_EQ(sys.Exec("INSERT INTO ztGL (mc, dbname) VALUES ('测试', 'tmp.mdb')").toStdString(), "");
    EXPECT_EQ(sys.Open("select * from ztGL where (not IsSelect) and (not pause) order by xh,id").Count(), 1);
    // A voucher line written by voucher entry leaves IsAuto and the ids at 0.
    SqlTestDb& wrk = Db("lgWrk.mdb");
    ASSERT_EQ(wrk.Exec("INSERT INTO pzGL (year, month, pzh, kjdm, jfje) VALUES (2024, 1, 1, '1001', 5)").toStdString(),
              "");
    const SqlRows line = wrk.Open("SELECT IsAuto, fzdm1, fzdm2, dfje, zy FROM pzGL");
    ASSERT_EQ(line.Count(), 1);
    for (const char* f : {"IsAuto", "fzdm1", "fzdm2", "dfje"}) EXPECT_DOUBLE_EQ(line.Num(0, f), 0) << f;
    EXPECT_EQ(line.Value(0, "zy"), QVariant(QStringLiteral("")));
}

TEST_F(SystemDatabases, AnEmptyAccountSetDatabaseWithItsMarker) {
    for (const char* table :
         {"kjkmGL", "fzkmGL", "yeGL", "pzGL", "pzModelMcGL", "pzModelDyGL", "pzAutoMcGL2", "pzAutoDyGL2"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(Db("lgWrk.mdb").Open(QStringLiteral("SELECT * FROM %1").arg(table)).Count(), 0);
    }
    EXPECT_EQ(Db("lgSys.mdb").Open("SELECT * FROM ztGL").Count(), 0);
    QSet<QString> names;
    const SqlRows q = Db("lgWrk.mdb").Open("SELECT name FROM lgQueries");
    for (int i = 0; i < q.Count(); ++i) names.insert(q.Text(i, "name").toLower());
    for (const char* n : {"kmj8", "kjkmEndALL", "kjkmEndALL_sx", "fzkmGL_sx_1bh1kj", "fzkmGL_sx_all", "Pzh_YMPzhSum",
                          "Pzh_YMPzhALL", "JDY_YM_Kmfz5", "YE_NC_kmzz1", "YE_NC_kmmx1", "YE_NC_kmfz1", "gdzc_pcb",
                          "gdzc_zjb1", "gdzc_zjb2", "wb_ye_mc", "A4"})
        EXPECT_TRUE(names.contains(QString(n).toLower())) << n;
}

// The build's initial password went into the database as plain text, and one longer than 10
// characters then read as a hash record and locked the shipped operator out. mkdb writes the
// record the login makes, of the password as the login normalises it.
TEST_F(SystemDatabases, TheInitialPasswordIsWrittenAsTheRecordTheLoginChecks) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QString value;
        QString typed;  // what the operator types at the login
    } cases[] = {
        {"empty", "", ""},
        {"letters without case, blanks trimmed", "  AbC12  ", "abc12"},
        {"ten characters", "1234567890", "1234567890"},
        {"ten Chinese characters", QStringLiteral("密码密码密码密码密码"), QStringLiteral("密码密码密码密码密码")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath("lgSys.mdb");
        QProcess mkdb;
        mkdb.start(LG_MKDB,
                   {"--out", out, "--password", LG_DB_PWD_SYS, "--dir", lgtest::SourcePath("resources/sql/lgSys"),
                    "--define-password", "ADMIN_INITIAL_PWD=" + c.value});
        ASSERT_TRUE(mkdb.waitForFinished(60000));
        ASSERT_EQ(mkdb.exitCode(), 0) << mkdb.readAllStandardError().toStdString();
        SqlTestDb db(out);
        ASSERT_TRUE(db.Ok());
        const QString mm = db.Open("SELECT mm FROM urGL WHERE bh = '1'").Text(0, "mm");
        EXPECT_TRUE(lg::IsPasswordHashRecord(mm)) << mm.toStdString();
        EXPECT_TRUE(lg::PasswordMatches(mm, c.typed));
        EXPECT_FALSE(lg::PasswordMatches(mm, c.typed + "x"));
        if (!c.typed.isEmpty()) {
            EXPECT_FALSE(mm.contains(c.typed, Qt::CaseInsensitive));
        }
    }
}

TEST_F(SystemDatabases, ANewInstallationStartsWithItsOperatorPhrasesBillsAndCurrencies) {
    SqlTestDb& sys = Db("lgSys.mdb");
    const SqlRows op = sys.Open("SELECT bh, mc, mm, IsAdmin, qx FROM urGL");
    ASSERT_EQ(op.Count(), 1);
    EXPECT_EQ(op.Text(0, "bh"), "1");
    EXPECT_EQ(op.Text(0, "IsAdmin"), "1");
    EXPECT_EQ(op.Text(0, "qx"), "");  // every right
    EXPECT_LE(plat::GbkLength(op.Text(0, "mc")), 8);
    // The build's initial password, only as the record the login checks.
    EXPECT_TRUE(lg::IsPasswordHashRecord(op.Text(0, "mm"))) << op.Text(0, "mm").toStdString();
    EXPECT_TRUE(lg::PasswordMatches(op.Text(0, "mm"), QStringLiteral(LG_ADMIN_INITIAL_PWD)));

    const SqlRows zy = sys.Open("select py,wb,mc from zyGL order by py");
    EXPECT_GE(zy.Count(), 20);
    for (int i = 0; i < zy.Count(); ++i) {
        const QString mc = zy.Text(i, "mc");
        SCOPED_TRACE(mc.toStdString());
        EXPECT_LE(plat::GbkLength(mc), 60);
        EXPECT_EQ(zy.Text(i, "py"), lg::GetPyCode(mc, 1, 6));
        EXPECT_EQ(zy.Text(i, "wb"), lg::GetWbCode(mc, 1, 6));
    }
    const SqlRows bills = sys.Open("SELECT mc FROM billGL");
    QStringList billNames;
    for (int i = 0; i < bills.Count(); ++i) billNames.append(bills.Text(i, "mc"));
    for (const char* b : {"现金支票", "转账支票", "电汇"}) EXPECT_TRUE(billNames.contains(QString::fromUtf8(b))) << b;

    const SqlRows rates = sys.Open("select * from wbGL2 order by mc");
    EXPECT_GE(rates.Count(), 3);
    const int usd = rates.Find({"mc"}, {"美元"});
    ASSERT_GE(usd, 0);
    EXPECT_DOUBLE_EQ(rates.Num(usd, "m3"), 0);  // rates are entered by the operator
}

}  // namespace
