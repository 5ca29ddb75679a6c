/*
 * Exercises plat::Connection against real SQLite files: opening with a password, running and
 * binding SQL, saved queries, Jet-style functions, transactions, locking and damage. The fixture
 * builds a small database with saved queries in a temporary directory, and tests open it by path,
 * change it through Exec and read it back either through a Dataset or with dbtest::Peek, which is
 * given the path rather than the connection. The last two tests fork a child process to check the
 * lock file that sits beside the database. Error texts are compared exactly in most places, so a
 * changed wording fails here too.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "platform/db/Dataset.h"
#include "tests/platform/db/DbTestFiles.h"

namespace {

using dbtest::kPwd;

// Expected values below are worked out from these four rows, which get ids 1 to 4. The je values
// add up to 65, year 2024 with month 2 selects the rows with ids 2 and 3, and 2023 selects just id
// 4. Changing a row means recalculating those tests.
const char* const kSchema =
    "CREATE TABLE t(id INTEGER PRIMARY KEY, year INTEGER, month INTEGER, kjdm TEXT COLLATE lg, je REAL);"
    "INSERT INTO t(year, month, kjdm, je) VALUES (2024, 1, '1001', 10), (2024, 2, '1002', 20),"
    " (2024, 2, '1001', 30), (2023, 12, '1001', 5);";

// Gives a test its own database file. The file is built but not opened, so a test decides how many
// connections there are and when they close.
class ConnectionTest : public ::testing::Test {
protected:
    // Has to be declared before path, whose initialiser calls it; members are initialised in
    // declaration order.
    dbtest::TempDir tmp;
    QString path = tmp.File("lg5.mdb");

    // The saved queries cover different ways of resolving a name. ymSum reads ym under another
    // letter case, joined nests both of them, byName mentions :p2 before :p1, five takes five
    // parameters, and t has the same name as a real table. The ASSERT stops the test body from
    // running on a file that was not built.
    void SetUp() override {
        ASSERT_TRUE(dbtest::MakeDb(path, kSchema,
                                   {{"ym", "select * from t where year = :p1 and month = :p2;"},
                                    {"ymSum", "select kjdm, sum(je) as s from YM group by kjdm"},
                                    {"joined", "select a.kjdm, a.je, b.s from ym a join ymsum b on a.kjdm = b.kjdm"},
                                    {"byName", "select * from t where kjdm = :p2 and year = :p1"},
                                    {"five",
                                     "select * from t where year = :p1 and month = :p2 and :p3 = :p4 "
                                     "and :p5 = ''"},
                                    {"t", "select 'the saved query' as x"}}));
    }

    // The fields of each row as text, joined with ":".
    QStringList Column(plat::Connection& c, const QString& sql, const QStringList& params = {},
                       const QVariantList& binds = {}) {
        // Fetches through a Dataset, so a Connection test that reads rows depends on Dataset::Open
        // and its cursor as well.
        plat::Dataset d;
        QStringList out;
        // The argument order differs: Column takes params before binds, since saved-query
        // parameters are the commoner need here, while Open takes the binds first.
        const plat::Result r = d.Open(c, sql, binds, params);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        for (d.First(); !d.Eof(); d.Next()) {
            // A NULL field adds an empty string, so a row of 'a' and NULL comes out as "a:".
            QStringList row;
            for (int i = 0; i < d.FieldCount(); ++i) row << d.AsString(i);
            out << row.join(':');
        }
        return out;
    }
};

// Three ways to fail an open, with the exact text for each. A failed open must also leave the
// connection closed and no lock file behind.
TEST_F(ConnectionTest, OpeningFailsWithTheEngineLikeTextAndCreatesNothing) {
    QFile junk(tmp.File("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The file exists and is not empty, so it can't be taken for a missing file or for a new,
    // still empty SQLite database.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    struct Case {
        const char* name;
        QString file;
        QString password;
        QString error;
    } cases[] = {
        {"missing file", tmp.File("none.mdb"), kPwd, QStringLiteral("找不到文件 '%1'。").arg(tmp.File("none.mdb"))},
        {"not a database", tmp.File("junk.mdb"), kPwd,
         QStringLiteral("无法识别的数据库格式 '%1'。").arg(tmp.File("junk.mdb"))},
        {"wrong password", path, "0000000000", QStringLiteral("不是有效的密码。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Connection conn;
        const plat::Result r = conn.Open(c.file, c.password);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_FALSE(conn.IsOpen());
        EXPECT_FALSE(QFileInfo::exists(plat::LockFilePath(c.file)));
    }
    // SQLite's plain open creates a file that is missing, so the absence of one afterwards has to
    // be checked separately.
    EXPECT_FALSE(QFileInfo::exists(tmp.File("none.mdb")));
}

// A received file whose key row has a salt longer than the hash takes as its key crashed the
// program on opening: the hash was run over a state its start had refused. Every key row of
// another form is a wrong password.
TEST_F(ConnectionTest, AKeyRowOfAnotherFormIsAWrongPasswordNeverACrash) {
    // One change to the stored key row for each case. The password given stays the right one
    // throughout, so the refusal comes from the form of the row alone.
    struct Case {
        const char* name;
        const char* update;
    } cases[] = {
        {"salt of 65 bytes", "UPDATE lgDbKey SET salt = zeroblob(65)"},
        {"salt of 4,000 bytes", "UPDATE lgDbKey SET salt = randomblob(4000)"},
        {"salt of 16 bytes", "UPDATE lgDbKey SET salt = substr(salt, 1, 16)"},
        {"empty salt", "UPDATE lgDbKey SET salt = x''"},
        {"salt is NULL", "UPDATE lgDbKey SET salt = NULL"},
        {"salt is text", "UPDATE lgDbKey SET salt = 'abc'"},
        {"hash one byte short", "UPDATE lgDbKey SET hash = substr(hash, 1, 31)"},
        {"hash is NULL", "UPDATE lgDbKey SET hash = NULL"},
        {"no key row", "DELETE FROM lgDbKey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = tmp.File(QStringLiteral("key.mdb"));
        // The same name is used for all the cases, so the file damaged by the case before has to
        // go first.
        QFile::remove(file);
        ASSERT_TRUE(dbtest::MakeDb(file, QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY)")));
        {
            // Shows that the file opens with kPwd before its key row is changed; otherwise a badly
            // built file would pass as a refusal. The inner scope ends this connection before the
            // raw handle below alters the file.
            plat::Connection good;
            const plat::Result opened = good.Open(file, kPwd);
            ASSERT_TRUE(opened) << opened.error.toStdString();
        }
        // Plain SQLite is used for the change, which keeps the code under test out of preparing
        // its own bad input.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        // The good row in a table without the NOT NULL of ours: a foreign file need not have it.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TEMP TABLE k AS SELECT salt, hash FROM lgDbKey; DROP TABLE lgDbKey;"
                               "CREATE TABLE lgDbKey(salt BLOB, hash BLOB); INSERT INTO lgDbKey SELECT * FROM k;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Some of the updates store NULL. They succeed only because the table was rebuilt above
        // without constraints.
        ASSERT_EQ(sqlite3_exec(db, c.update, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        plat::Connection conn;
        const plat::Result opened = conn.Open(file, kPwd);
        EXPECT_FALSE(opened);
        EXPECT_EQ(opened.error, QStringLiteral("不是有效的密码。"));
        EXPECT_FALSE(conn.IsOpen());
    }
}

// SQL text holding a NUL made Exec loop for ever: the engine stopped at the NUL and the rest of
// the text began with it again. Such a text is refused whole, with or without saved queries.
TEST_F(ConnectionTest, SqlTextHoldingANulIsRefusedWhole) {
    // The second file has no saved queries, while path has six. Running the same texts on both
    // covers both situations.
    const QString plain = tmp.File(QStringLiteral("plain.mdb"));
    ASSERT_TRUE(dbtest::MakeDb(plain, kSchema));
    const QString refused = QStringLiteral("无效的 SQL 语句：其中含有空字符（NUL）。");
    for (const QString& file : {path, plain}) {
        SCOPED_TRACE(file.toStdString());
        plat::Connection conn;
        ASSERT_TRUE(conn.Open(file, kPwd));
        // The NUL stands between two statements, inside what looks like one, alone, and at the
        // very end. The pieces are joined with QChar(0) so that the QString really contains the
        // character.
        const QString texts[] = {
            QStringLiteral("insert into t(year) values (1);") + QChar(0) +
                QStringLiteral("insert into t(year) values (2)"),
            QStringLiteral("delete from t") + QChar(0) + QStringLiteral(" where id = 1"),
            QString(QChar(0)),
            QStringLiteral("select 1") + QChar(0),
        };
        for (const QString& sql : texts) {
            const plat::Result ran = conn.Exec(sql);
            EXPECT_FALSE(ran);
            EXPECT_EQ(ran.error, refused);
            plat::Dataset d;
            // Opening a dataset must refuse the text with the same message as Exec.
            const plat::Result opened = d.Open(conn, sql);
            EXPECT_FALSE(opened);
            EXPECT_EQ(opened.error, refused);
        }
        // Four rows show that not even the part before the NUL ran: the first text would have made
        // it 5, and the bare delete would have made it 0.
        EXPECT_EQ(Column(conn, "select count(*) from t"), QStringList{"4"});
    }
}

// Evaluates expressions through a SELECT on the opened connection, which covers functions and the
// lg collation that plain SQLite does not have in this form.
TEST_F(ConnectionTest, JetFunctionsAndTheCollation) {
    plat::Connection c;
    ASSERT_TRUE(c.Open(path, kPwd));
    // Results are compared as text. The rounding rows show halves going to the even digit of the
    // decimal value: 2.675 gives 2.68, 1.025 gives 1.02, and CInt turns 2.5 into 2 but 3.5 into 4.
    // Rounding the binary double would give 2.67 for the first, as it lies slightly below 2.675.
    // The isnull rows keep the function call, even with a space before the parenthesis, apart from
    // SQLite's postfix operator of the same name.
    struct Case {
        const char* expr;
        const char* expected;
    } cases[] = {
        {"Left('凭证abc', 2)", "凭证"},
        {"Right('凭证abc', 4)", "证abc"},
        {"Mid('凭证abc', 2, 2)", "证a"},
        {"Mid('凭证abc', 3)", "abc"},
        {"Len('凭证ab')", "4"},
        {"Round(2.675, 2)", "2.68"},
        {"Round(1.025, 2)", "1.02"},
        {"Round(2.5)", "2"},
        {"iif(1 > 0, 'yes', 'no')", "yes"},
        {"Trim('  a b  ')", "a b"},
        {"IsNull(NULL)", "1"},
        {"IsNull('')", "0"},
        {"isnull (1)", "0"},
        {"(select count(*) from t a left join t b on a.id = b.id where b.kjdm isnull)", "0"},
        {"Nz(NULL)", "0"},
        {"Nz(NULL, 'x')", "x"},
        {"Val(' 12 3.5abc')", "123.5"},
        {"Val('abc')", "0"},
        {"CStr(1.5)", "1.5"},
        {"CInt(2.5)", "2"},
        {"CInt('3.5')", "4"},
        {"CDbl('1.25') * 2", "2.5"},
        {"Format(1234.5, '#,##0.00')", "1,234.50"},
        {"Format(-0.004, '0.00')", "0.00"},
        {"Format(7, '000')", "007"},
        {"'abc' = 'ABC' COLLATE lg", "1"},
        {"'a' < 'B' COLLATE lg", "1"},
        {"'啊' < '做' COLLATE lg", "1"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.expr);
        // fromUtf8 is needed on both sides because the table holds UTF-8 literals with Chinese
        // characters, and Left, Mid and Len must count characters, not bytes: Len('凭证ab') is 4.
        EXPECT_EQ(Column(c, QStringLiteral("SELECT ") + QString::fromUtf8(k.expr)),
                  QStringList{QString::fromUtf8(k.expected)});
    }
}

// A saved query can be used like a table, in any letter case, and its :p1 and :p2 are filled from
// the params list even when it is reached through another saved query.
TEST_F(ConnectionTest, SavedQueriesNestedJoinedAndWithParameters) {
    plat::Connection c;
    ASSERT_TRUE(c.Open(path, kPwd));
    EXPECT_EQ(Column(c, "select kjdm, je from YM order by je", {"2024", "2"}), (QStringList{"1002:20", "1001:30"}));
    EXPECT_EQ(Column(c, "select kjdm, s from ymsum order by kjdm", {"2024", "2"}), (QStringList{"1001:30", "1002:20"}));
    // Two levels deep: joined reads ym and ymsum, and ymsum reads ym again. All of them share one
    // pair of parameters.
    EXPECT_EQ(Column(c, "select kjdm, je, s from joined order by je", {"2024", "2"}),
              (QStringList{"1002:20:20", "1001:30:30"}));
    // In a sub-select and a comma join, next to a real table.
    EXPECT_EQ(Column(c, "select count(*) from t, ym where t.id in (select id from ym)", {"2024", "2"}),
              QStringList{"4"});
    // :p1 and :p2 take P1 and P2 whatever order the text names them in.
    EXPECT_EQ(Column(c, "select je from byName", {"2023", "1001"}), QStringList{"5"});
    // Caller values for `?` next to the saved query's parameters.
    EXPECT_EQ(Column(c, "select je from ym where kjdm = ?", {"2024", "2"}, {"1001"}), QStringList{"30"});
}

TEST_F(ConnectionTest, ARealTableWinsOverASavedQueryOfTheSameName) {
    plat::Connection c;
    ASSERT_TRUE(c.Open(path, kPwd));
    // The saved query t returns a single row, so a count of 1 would mean that it had replaced the
    // table.
    EXPECT_EQ(Column(c, "select count(*) from T"), QStringList{"4"});
}

// A parameter left without a value must be an error. SQLite alone would read it as NULL and
// quietly return no rows.
TEST_F(ConnectionTest, UnboundParametersFailLikeJetsTooFewParameters) {
    plat::Connection c;
    ASSERT_TRUE(c.Open(path, kPwd));
    // In the first case four values are given for a query of five parameters. In the second a
    // value is given, but :year is not one of the :pN names it could go to.
    struct Case {
        const char* name;
        const char* sql;
        QStringList params;
    } cases[] = {
        {"five declared: nothing is bound", "select * from five", {"2024", "2", "a", "a"}},
        {"a parameter of another name", "select * from t where year = :year", {"2024"}},
        {"a ? without a value", "select * from t where year = ?", {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        plat::Dataset d;
        const plat::Result r = d.Open(c, k.sql, {}, k.params);
        EXPECT_FALSE(r.ok);
        // Only the start of the message is compared here.
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("参数不足"))) << r.error.toStdString();
        EXPECT_FALSE(d.Active());
    }
}

TEST_F(ConnectionTest, ExecBindsValuesAndNeverPastesThem) {
    plat::Connection c;
    ASSERT_TRUE(c.Open(path, kPwd));
    // Pasted into the statement, this text would close the string and drop the table. Bound, it is
    // stored and read back unchanged.
    const QString evil = "x'); DROP TABLE t; --";
    ASSERT_TRUE(c.Exec("insert into t(kjdm, je) values (?, ?)", {evil, 1.5}));
    EXPECT_EQ(Column(c, "select kjdm from t where je = 1.5"), QStringList{evil});
    // One placeholder and two values: a surplus value is an error and is not dropped silently.
    EXPECT_FALSE(c.Exec("insert into t(kjdm) values (?)", {"a", "b"}));
}

// One statement for many lists of values is prepared once and runs as Exec would for each list;
// the list that fails is named, and the lists before it have run (a list of too many values runs
// before it fails, as with Exec).
TEST_F(ConnectionTest, ExecEachRunsOneStatementForEveryListAndNamesTheOneThatFails) {
    plat::Connection c;
    ASSERT_TRUE(c.Open(path, kPwd));
    ASSERT_TRUE(c.Exec("create table u (k text unique, n real)"));
    // Starts at a number that no case here expects, so the -1 checked below must have been written
    // by the successful ExecEach.
    qsizetype failed = 7;
    ASSERT_TRUE(c.ExecEach("insert into u values (?, ?)", {{"a", 1}, {"b", 2.5}, {"x'); drop table u; --", QVariant()}},
                           &failed));
    EXPECT_EQ(failed, -1);
    // The third list binds NULL for n, which reads as empty text, hence the colon at the end of
    // that row.
    EXPECT_EQ(Column(c, "select k, n from u order by rowid"), QStringList({"a:1", "b:2.5", "x'); drop table u; --:"}));
    // The cases run on the same table and their rows add up. failed is the zero-based index of the
    // list: "a" is already in u, so the duplicate case fails at index 2 after c and d went in.
    // With two statements a list supplies values to both in turn: {h, i} inserts two rows, then
    // {a, j} fails on its first statement.
    struct Case {
        const char* name;
        const char* sql;
        QList<QVariantList> binds;
        qsizetype failed;
    } cases[] = {
        {"a duplicate", "insert into u values (?, ?)", {{"c", 1}, {"d", 1}, {"a", 1}}, 2},
        {"too few values", "insert into u values (?, ?)", {{"e", 1}, {"f"}}, 1},
        {"too many values", "insert into u values (?, ?)", {{"g", 1, 2}}, 0},
        {"two statements", "insert into u values (?, 0); insert into u values (?, 0)", {{"h", "i"}, {"a", "j"}}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_FALSE(c.ExecEach(k.sql, k.binds, &failed));
        EXPECT_EQ(failed, k.failed);
    }
    // What stays shows how far each case got. e is there and f is not, g is there although its
    // list failed, and j is missing because the statement before it failed.
    EXPECT_EQ(Column(c, "select k from u order by rowid"),
              QStringList({"a", "b", "x'); drop table u; --", "c", "d", "e", "g", "h", "i"}));
}

// Leaving the scope without Commit undoes the work.
TEST_F(ConnectionTest, TransactionRollsBackUnlessCommitted) {
    plat::Connection c;
    ASSERT_TRUE(c.Open(path, kPwd));
    {
        plat::Transaction tx(c);
        ASSERT_TRUE(tx.Active());
        ASSERT_TRUE(c.Exec("delete from t"));
    }
    // Read through the path after the scope has ended, so it shows what is in the file.
    EXPECT_EQ(dbtest::Peek(path, "select count(*) from t"), "4");
    {
        plat::Transaction tx(c);
        ASSERT_TRUE(c.Exec("delete from t where year = 2023"));
        // One row has the year 2023, so three of the four remain.
        EXPECT_TRUE(tx.Commit());
    }
    EXPECT_EQ(dbtest::Peek(path, "select count(*) from t"), "3");
}

// A write of several steps inside a caller's transaction: the inner steps stand or fall
// together, and the outer transaction still decides what stays.
TEST_F(ConnectionTest, ATransactionInsideAnotherIsASavepointOfIt) {
    plat::Connection c;
    ASSERT_TRUE(c.Open(path, kPwd));
    {
        plat::Transaction outer(c);
        ASSERT_TRUE(c.Exec("delete from t where year = 2023"));
        {
            plat::Transaction inner(c);
            ASSERT_TRUE(inner.Active());
            ASSERT_TRUE(c.Exec("delete from t"));
        }  // not committed: only its own statement is undone
        // The end of the inner transaction must not end the outer one, whether it was rolled back
        // or, as further down, committed.
        EXPECT_TRUE(c.InTransaction());
        // The outer delete took one row of four and still holds; only the inner delete of
        // everything was undone.
        EXPECT_EQ(Column(c, "select count(*) from t"), QStringList{"3"});
        {
            plat::Transaction inner(c);
            ASSERT_TRUE(c.Exec("insert into t(kjdm) values ('x')"));
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(c.InTransaction());
        EXPECT_EQ(Column(c, "select count(*) from t"), QStringList{"4"});
    }  // the outer one is not committed: nothing of either stays
    // The count alone would prove little: the outer delete and the inner insert cancel out, so
    // there would be 4 rows had both been kept. The second number counts the rows with 'x' and
    // must be 0.
    EXPECT_EQ(dbtest::Peek(path, "select count(*) || '/' || sum(kjdm = 'x') from t"), "4/0");
    {
        plat::Transaction outer(c);
        {
            plat::Transaction inner(c);
            ASSERT_TRUE(c.Exec("insert into t(kjdm) values ('y')"));
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(outer.Commit());
    }
    // The opposite case: with both levels committed, the new row brings the table to 5.
    EXPECT_EQ(dbtest::Peek(path, "select count(*) || '/' || sum(kjdm = 'y') from t"), "5/1");
}

TEST_F(ConnectionTest, ABusyFileFailsAfterTheTimeoutAndNothingIsWritten) {
    // The timeout is set without reference to a connection, so the old value is kept and put back
    // for the tests that follow.
    const int saved = plat::BusyTimeout();
    plat::SetBusyTimeout(100);
    plat::Connection writer, other;
    ASSERT_TRUE(writer.Open(path, kPwd));
    ASSERT_TRUE(other.Open(path, kPwd));
    plat::Transaction tx(writer);
    // The uncommitted update makes writer hold SQLite's write lock, which other then runs into.
    ASSERT_TRUE(writer.Exec("update t set je = 0"));
    const plat::Result r = other.Exec("insert into t(kjdm) values ('x')");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("不能更新；当前被锁定。"));
    {
        // A transaction that cannot begin says why when it is committed.
        plat::Transaction blocked(other);
        EXPECT_FALSE(blocked.Active());
        EXPECT_EQ(blocked.Commit().error, QStringLiteral("不能更新；当前被锁定。"));
    }
    // Has to come before the Peek below: tx lives until the test ends and would otherwise still
    // hold its uncommitted update.
    tx.Rollback();
    plat::SetBusyTimeout(saved);
    // Four rows and the original sum of 65 mean that neither the rolled-back update nor the
    // refused insert reached the file.
    EXPECT_EQ(dbtest::Peek(path, "select count(*) || '/' || sum(je) from t"), "4/65.0");
}

// Opening and reading must work without write permission; the write is what fails, with a message
// of its own.
TEST_F(ConnectionTest, AReadOnlyFileIsReadButNeverWritten) {
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    plat::Connection c;
    ASSERT_TRUE(c.Open(path, kPwd));
    EXPECT_EQ(Column(c, "select count(*) from t"), QStringList{"4"});
    const plat::Result r = c.Exec("delete from t");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("不能更新。数据库或对象为只读。"));
    // Gives the owner write permission again before the file is examined and the temporary
    // directory is cleaned up.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(dbtest::Peek(path, "select count(*) from t"), "4");
}

// Damage in the middle of a table is not noticed on opening. It must show as an error when the
// damaged part is read, for a query and for an update alike.
TEST_F(ConnectionTest, ADamagedFileGivesTheEngineTextAndIsLeftAsItWas) {
    plat::Connection c;
    ASSERT_TRUE(c.Open(path, kPwd));
    ASSERT_TRUE(c.Exec("create table big(x TEXT)"));
    // 200 rows of 100 characters are over 20,000 bytes, more than four blocks of 4096, so the
    // blocks near the end of the file hold rows of this table.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(c.Exec("insert into big values (?)", {QString(100, QChar(u'a' + i % 26))}));
    c.Close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    // Overwrites one block, the third from the end, and leaves the file size and the start of the
    // file as they were.
    f.seek(size - 3 * 4096);
    f.write(QByteArray(4096, '\xff'));
    f.close();
    // Taken after the damage and before the file is opened again, so any later difference comes
    // from the connection.
    const QByteArray before = [&] {
        QFile g(path);
        g.open(QIODevice::ReadOnly);
        return g.readAll();
    }();
    ASSERT_TRUE(c.Open(path, kPwd));
    plat::Dataset d;
    // max(length(x)) needs the text of all the rows, so the scan can't avoid the damaged block.
    const plat::Result read = d.Open(c, "select count(*), max(length(x)) from big");
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, QStringLiteral("无法识别的数据库格式 '%1'。").arg(path));
    const plat::Result write = c.Exec("update big set x = 'b'");
    EXPECT_FALSE(write.ok);
    EXPECT_EQ(write.error, QStringLiteral("无法识别的数据库格式 '%1'。").arg(path));
    // Closed before the comparison so that anything written on closing would be noticed too.
    c.Close();
    QFile g(path);
    g.open(QIODevice::ReadOnly);
    EXPECT_EQ(g.readAll(), before);
}

// The lock file across two processes: a child holds the file open until told to close.
class LockFileTest : public ConnectionTest {
protected:
    // Forks a child that opens the file, reports on `ready`, then waits on `go`; it closes the
    // file properly when `clean`, or dies holding it.
    pid_t Child(int ready[2], int go[2], bool clean) {
        // Called before the parent has any connection of its own, because an SQLite connection
        // must not be carried across a fork.
        const pid_t pid = ::fork();
        if (pid == 0) {
            plat::Connection c;
            // Reports the outcome as one byte. The parent checks it, since a gtest assertion
            // failing in the child would not reach the parent's results.
            const char ok = c.Open(path, kPwd) ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            char b;
            (void)!::read(go[0], &b, 1);
            // _exit runs no destructors, so when clean is false nothing closes the connection. It
            // also keeps the child from going on with the parent's tests.
            if (clean) c.Close();
            ::_exit(0);
        }
        return pid;
    }
};

TEST_F(LockFileTest, HeldWhileAnyProcessHasTheFileOpenAndRemovedByTheLast) {
    // ready carries the child's report to the parent, and go carries the word to finish back to
    // it.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    EXPECT_FALSE(plat::IsDbFileInUse(path));
    const pid_t pid = Child(ready, go, true);
    char b = 0;
    // Blocks until the child has opened the file, so no sleep is needed.
    ASSERT_EQ(::read(ready[0], &b, 1), 1);
    ASSERT_EQ(b, 'y');
    const QString ldb = tmp.File("lg5.ldb");
    EXPECT_EQ(plat::LockFilePath(path), ldb);
    EXPECT_TRUE(QFileInfo::exists(ldb));
    EXPECT_TRUE(plat::IsDbFileInUse(path));
    {
        // Two connections of this process share one reference; closing them leaves the
        // child's lock in place.
        plat::Connection a, c;
        ASSERT_TRUE(a.Open(path, kPwd));
        ASSERT_TRUE(c.Open(path, kPwd));
    }
    EXPECT_TRUE(QFileInfo::exists(ldb));
    // Checked after both connections of this process are gone, so it is the child alone that keeps
    // the file in use.
    EXPECT_TRUE(plat::IsDbFileInUse(path));
    (void)!::write(go[1], "x", 1);
    // Waiting for the child to exit guarantees that its Close is over before the checks below.
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_FALSE(plat::IsDbFileInUse(path));
    EXPECT_FALSE(QFileInfo::exists(ldb));
}

// The presence of the lock file is not enough to call the database in use; some living process
// must hold it.
TEST_F(LockFileTest, ALockFileThatNobodyHoldsIsStale) {
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t pid = Child(ready, go, false);
    char b = 0;
    // The child now waits on go, to which nothing is written here, so the kill strikes while it
    // has the file open.
    ASSERT_EQ(::read(ready[0], &b, 1), 1);
    ::kill(pid, SIGKILL);
    // The operating system drops a process's file locks when it ends, so the parent waits for that
    // before asking.
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(QFileInfo::exists(tmp.File("lg5.ldb")));
    EXPECT_FALSE(plat::IsDbFileInUse(path));
    plat::Connection c;
    // A lock file left behind must not prevent opening. The new connection takes it over, and
    // closing that connection removes it.
    ASSERT_TRUE(c.Open(path, kPwd));
    EXPECT_TRUE(plat::IsDbFileInUse(path));
    c.Close();
    EXPECT_FALSE(QFileInfo::exists(tmp.File("lg5.ldb")));
}

}  // namespace
