/*
 * Exercises plat::Dataset on the rows of small SQLite tables: moving the cursor, reading typed
 * fields, locating, filtering, sorting and editing. The fixture opens one connection per test, and
 * a dataset opened on it works on fetched rows, so filters and sorts change the view without
 * touching the file. Edits collect in a buffer until Post or a cursor move writes them, and
 * dbtest::Peek then checks the file by its path. Tests that expect refused operations install a
 * process-wide error reporter and have to remove it again at the end.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "platform/db/Dataset.h"
#include "tests/platform/db/DbTestFiles.h"

namespace {

using dbtest::kPwd;

// The rows are chosen for their ties and gaps: n is 2 in rows 2 and 4, je is 10 in rows 5 and 6,
// mc is NULL in row 4, and 1002 is also the start of 100201. The table codes has a text primary
// key and no id column.
const char* const kSchema =
    "CREATE TABLE kj(id INTEGER PRIMARY KEY, kjdm TEXT COLLATE lg DEFAULT '', mc TEXT COLLATE lg, "
    "je REAL DEFAULT 0, n INTEGER DEFAULT 7);"
    "INSERT INTO kj(id, kjdm, mc, je, n) VALUES"
    " (1, '1001', '现金', 100.5, 1),"
    " (2, '1002', '银行存款 Bank', 2000, 2),"
    " (3, '100201', 'bank of china', 0, 3),"
    " (4, '2001', NULL, -50.25, 2),"
    " (5, 'a01', 'alpha', 10, 5),"
    " (6, 'B01', 'Beta', 10, 6);"
    "CREATE TABLE codes(code TEXT PRIMARY KEY COLLATE lg, mc TEXT);"
    "INSERT INTO codes VALUES ('x', 'one'), ('y', 'two');";

// The connection is the last member and so is destroyed first, which closes the file before its
// temporary directory is removed.
class DatasetTest : public ::testing::Test {
protected:
    dbtest::TempDir tmp;
    QString path = tmp.File("lg5.mdb");
    plat::Connection c;

    void SetUp() override {
        ASSERT_TRUE(dbtest::MakeDb(path, kSchema));
        ASSERT_TRUE(c.Open(path, kPwd));
    }

    // Collects the ids in the order the cursor visits them, so it shows the filter and the sort
    // together. It needs a field called id and leaves the cursor at the end.
    static QList<int> Ids(plat::Dataset& d) {
        QList<int> out;
        for (d.First(); !d.Eof(); d.Next()) out << d.AsInteger("id");
        return out;
    }
};

// Bof and Eof do not simply mean the first and last row. They also depend on how the cursor got
// there, as the steps below show.
TEST_F(DatasetTest, WalksLikeTheClientCursor) {
    plat::Dataset d;
    ASSERT_TRUE(d.Open(c, "select * from kj order by id"));
    EXPECT_EQ(d.RecordCount(), 6);
    EXPECT_TRUE(d.Bof());
    EXPECT_FALSE(d.Eof());
    EXPECT_EQ(d.RecNo(), 1);
    d.Prior();
    EXPECT_TRUE(d.Bof());
    EXPECT_EQ(d.RecNo(), 1);
    // Last sets Eof while the cursor still stands on row 6 and its fields can be read. A loop that
    // walks with Next sees Eof only after trying to go past that row.
    d.Last();
    EXPECT_TRUE(d.Eof());
    EXPECT_EQ(d.AsInteger("id"), 6);
    d.Next();
    EXPECT_TRUE(d.Eof());
    EXPECT_EQ(d.RecNo(), 6);
    // Going to a row by number clears both flags.
    d.SetRecNo(3);
    EXPECT_EQ(d.AsString("KJDM"), "100201");
    EXPECT_FALSE(d.Bof() || d.Eof());
    EXPECT_EQ(d.MoveBy(2), 2);
    EXPECT_EQ(d.RecNo(), 5);
    // MoveBy returns the steps really taken. From row 5 of 6 only one is possible, and going back
    // from row 6 gives -5.
    EXPECT_EQ(d.MoveBy(10), 1);
    EXPECT_TRUE(d.Eof());
    EXPECT_EQ(d.MoveBy(-10), -5);
    EXPECT_TRUE(d.Bof());

    plat::Dataset empty;
    ASSERT_TRUE(empty.Open(c, "select * from kj where 0"));
    EXPECT_TRUE(empty.Bof() && empty.Eof() && empty.IsEmpty());
    // Row numbers start at 1, so 0 is left to mean that there is no current row. Reading a field
    // then gives an empty value.
    EXPECT_EQ(empty.RecNo(), 0);
    EXPECT_EQ(empty.AsString("kjdm"), "");
}

// However the rows are fetched, the order and the columns of the statement must be kept, also for
// unions, WITH, VALUES, LIMIT and a closing semicolon.
TEST_F(DatasetTest, KeepsTheStatementsOrderAndShape) {
    struct Case {
        const char* sql;
        QList<int> ids;
    } cases[] = {
        {"select id from kj order by je desc", {2, 1, 5, 6, 3, 4}},
        {"select id from kj order by kjdm collate lg desc limit 3 offset 1", {5, 4, 3}},
        {"select id from kj where n = 2 union all select id from kj where n = 1 order by 1 desc", {4, 2, 1}},
        {"with k as (select id, n from kj) select id from k where n > 4 order by n desc", {6, 5}},
        {"values (3), (1), (2)", {3, 1, 2}},
        {"select id, id as ID, count(*) over () as id from kj where id < 3 order by id desc;", {2, 1}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sql);
        plat::Dataset d;
        const plat::Result r = d.Open(c, k.sql);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        QList<int> ids;
        // Read by position because the last case has three columns named id in varying case. The
        // third is a window count, which would give 2 in both rows.
        for (d.First(); !d.Eof(); d.Next()) ids << d.AsInteger(0);
        EXPECT_EQ(ids, k.ids);
    }
    plat::Dataset d;
    ASSERT_TRUE(d.Open(c, "pragma table_info(kj)"));
    EXPECT_EQ(d.RecordCount(), 5);
    EXPECT_EQ(d.AsString("name"), "id");
}

// A large result that had to be sorted before its first row (a window, an ORDER BY without an
// index: the books' queries) is computed once; reading it again through the faster fetch would
// do all of its work twice.
TEST_F(DatasetTest, ALargeSortedResultIsComputedOnce) {
    // bump adds 0 to the numbers and counts its own calls, which reveals how often the query was
    // computed.
    int calls = 0;
    ASSERT_EQ(sqlite3_create_function(
                  c.Handle(), "bump", 0, SQLITE_UTF8, &calls,
                  [](sqlite3_context* ctx, int, sqlite3_value**) {
                      ++*static_cast<int*>(sqlite3_user_data(ctx));
                      sqlite3_result_int(ctx, 0);
                  },
                  nullptr, nullptr),
              SQLITE_OK);
    plat::Dataset d;
    ASSERT_TRUE(
        d.Open(c,
               "WITH RECURSIVE n(i) AS (SELECT 1 + bump() UNION ALL SELECT i + 1 + bump() FROM n WHERE i < 3000) "
               "SELECT i FROM n ORDER BY i DESC"));
    // One call makes the first row, and the rows 1 to 2999 make one more each: 3000 in all. A
    // second run of the statement would double that.
    EXPECT_EQ(calls, 3000);
    ASSERT_EQ(d.RecordCount(), 3000);
    // The order is descending, so the first row holds 3000 and the last holds 1.
    EXPECT_EQ(d.AsInteger(0), 3000);
    d.Last();
    EXPECT_EQ(d.AsInteger(0), 1);
}

// Values keep their type and value through the fetched rows, for a small result and for a large
// one (which is read another way).
TEST_F(DatasetTest, ValuesSurviveTheFetchedRowsExactly) {
    // Values that are easily changed on the way: 9007199254740993 is 2^53 + 1, which a double
    // can't hold, -0.0 has only its sign to lose, and the byte array has a NUL in front, so its
    // length is passed explicitly.
    const QVariantList values{QVariant(),
                              0,
                              239,
                              240,
                              -1,
                              Q_INT64_C(9007199254740993),
                              std::numeric_limits<qint64>::min(),
                              0.0,
                              -0.0,
                              1.5,
                              -123456.78,
                              QString(),
                              QStringLiteral("凭证 text"),
                              QString(300, 'x'),
                              QByteArray("\0\1\2", 3)};
    // v is declared without a type, so SQLite applies no conversion and stores each value in the
    // type it was bound with.
    ASSERT_TRUE(c.Exec("create table vals(id INTEGER PRIMARY KEY, v)"));
    for (int rep = 0; rep < 40; ++rep)
        for (const QVariant& v : values) ASSERT_TRUE(c.Exec("insert into vals(v) values (?)", {v}));
    // The first query returns the 15 rows of the first round, the second all 15 * 40 = 600.
    for (const char* sql : {"select v from vals where id <= 15 order by id", "select v from vals order by id"}) {
        SCOPED_TRACE(sql);
        plat::Dataset d;
        ASSERT_TRUE(d.Open(c, sql));
        int k = 0;
        for (d.First(); !d.Eof(); d.Next(), ++k) {
            // Ids grow in the order of insertion, so row k holds the value at k % 15; row 16, for
            // example, holds values[1].
            const QVariant& want = values[k % values.size()];
            SCOPED_TRACE(k);
            const QVariant got = d.Value(0);
            if (!want.isValid()) {
                EXPECT_TRUE(d.IsNull(0));
            } else if (want.typeId() == QMetaType::Double) {
                EXPECT_EQ(got.typeId(), QMetaType::Double);
                EXPECT_EQ(got.toDouble(), want.toDouble());
                // 0.0 and -0.0 compare equal, so the sign has to be compared on its own.
                EXPECT_EQ(std::signbit(got.toDouble()), std::signbit(want.toDouble()));
            } else if (want.typeId() == QMetaType::QByteArray) {
                EXPECT_EQ(got.toByteArray(), want.toByteArray());
            } else if (want.typeId() == QMetaType::QString) {
                // Qt treats a null and an empty QString as equal, so this does not tell them apart
                // for the QString() entry.
                EXPECT_EQ(got.toString(), want.toString());
            } else {
                EXPECT_EQ(got.toLongLong(), want.toLongLong());
            }
        }
        // Catches a walk that stops early, which the comparisons inside the loop could not notice.
        EXPECT_EQ(k, d.RecordCount());
    }
    plat::Dataset desc;
    ASSERT_TRUE(desc.Open(c, "select id from vals order by id desc"));
    ASSERT_EQ(desc.RecordCount(), 600);
    bool ordered = true;
    // Starts without First, as a dataset stands on its first row after Open. One flag replaces 600
    // separate checks.
    for (int expected = 600; !desc.Eof(); desc.Next(), --expected) ordered = ordered && desc.AsInteger(0) == expected;
    EXPECT_TRUE(ordered);
}

TEST_F(DatasetTest, ReadsFieldsByNameWithoutRegardToCase) {
    plat::Dataset d;
    // Row 4 has a negative amount and a NULL mc, and the last column is computed and has a Chinese
    // name.
    ASSERT_TRUE(d.Open(c, "select id, kjdm, mc, je, n, je * 2 as [双倍金额] from kj where id = 4"));
    EXPECT_EQ(d.FieldCount(), 6);
    EXPECT_EQ(d.FieldName(1), "kjdm");
    EXPECT_TRUE(d.HasField("KjDm"));
    EXPECT_TRUE(d.HasField(QStringLiteral("双倍金额")));
    EXPECT_FALSE(d.HasField("kjdm2"));
    EXPECT_EQ(d.AsString(QStringLiteral("JE")), "-50.25");
    EXPECT_DOUBLE_EQ(d.AsFloat(u"je"), -50.25);
    EXPECT_EQ(d.AsInteger("je"), -50);
    // The column is text; '2001' is converted when it is read as an integer.
    EXPECT_EQ(d.AsInteger("kjdm"), 2001);
    EXPECT_TRUE(d.AsBoolean("n"));
    EXPECT_TRUE(d.IsNull("MC"));
    // AsString can't tell NULL from empty text. IsNull and an invalid Value can.
    EXPECT_EQ(d.AsString("mc"), "");
    EXPECT_FALSE(d.Value("mc").isValid());
    EXPECT_DOUBLE_EQ(d.AsFloat(QStringLiteral("双倍金额")), -100.5);
    EXPECT_EQ(d.Value("n").toInt(), 2);
    // An unknown name reads as null and raises nothing, so a misspelt field goes unnoticed unless
    // HasField is asked.
    EXPECT_TRUE(d.IsNull("nosuchfield"));
}

// Several fields are separated by semicolons and matched with the values in the same order. All of
// them must match: je 10 alone fits rows 5 and 6, and n = 6 decides for row 6.
TEST_F(DatasetTest, LocateFindsByOneOrSeveralFields) {
    plat::Dataset d;
    ASSERT_TRUE(d.Open(c, "select * from kj order by id"));
    struct Case {
        const char* name;
        QString fields;
        QVariantList values;
        plat::LocateOptions options;
        int id;  // 0: not found
    } cases[] = {
        {"one text field", "kjdm", {"1002"}, {}, 2},
        {"two fields", "je;N", {10, 6}, {}, 6},
        {"number as text", "n", {"3"}, {}, 3},
        {"case matters by default", "mc", {"BETA"}, {}, 0},
        {"case-insensitive", "mc", {"BETA"}, plat::LocateOption::CaseInsensitive, 6},
        {"partial key", "kjdm", {"1002"}, plat::LocateOption::PartialKey, 2},
        {"partial key, later row", "mc", {"bank"}, plat::LocateOption::PartialKey, 3},
        {"null", "mc", {QVariant()}, {}, 4},
        {"not found", "kjdm", {"9999"}, {}, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Starting at row 5 shows two things: rows before the cursor are found, and a failed
        // search leaves the cursor where it was. For the partial key 1002 both rows 2 and 3 fit,
        // and the first is taken.
        d.SetRecNo(5);
        EXPECT_EQ(d.Locate(k.fields, k.values, k.options), k.id != 0);
        EXPECT_EQ(d.AsInteger("id"), k.id != 0 ? k.id : 5);
    }
}

// The filter has its own syntax, which differs from SQL: * is a wildcard like %, and = null finds
// the rows that are NULL.
TEST_F(DatasetTest, FiltersInAdoSyntaxOnTheFetchedRows) {
    plat::Dataset d;
    ASSERT_TRUE(d.Open(c, "select * from kj order by id"));
    // Comparisons of text ignore case, so 'B01' lies between 'a' and 'c', and '*BANK*' finds both
    // Bank and bank. AND binds tighter than OR unless parentheses say otherwise, and '' inside a
    // text is one quote. An empty filter shows all rows.
    struct Case {
        const char* filter;
        QList<int> ids;
    } cases[] = {
        {"kjdm = '1001'", {1}},
        {"KJDM <> '1001'", {2, 3, 4, 5, 6}},
        {"je > 100 and n < 3", {1, 2}},
        {"n = 1 or n = 3 OR n=5", {1, 3, 5}},
        {"(kjdm like '1002*' or mc like '*现金*') and je >= 0", {1, 2, 3}},
        {"mc like '*BANK*'", {2, 3}},
        {"mc like 'b%'", {3, 6}},
        {"kjdm >= 'a' and kjdm < 'c'", {5, 6}},
        {"mc = null", {4}},
        {"mc is not null and je <= 0", {3}},
        {"je = '10'", {5, 6}},
        {"kjdm > 2000", {3, 4}},  // a number against text fields compares their numbers
        {"[mc] = 'O''Brien'", {}},
        {"", {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.filter);
        ASSERT_TRUE(d.SetFilter(k.filter));
        EXPECT_EQ(Ids(d), k.ids);
        // RecordCount counts the rows that pass the filter, not the rows fetched.
        EXPECT_EQ(d.RecordCount(), k.ids.size());
    }
    ASSERT_TRUE(d.SetFilter("n = 2"));
    // An unknown field, a missing value, an open quote, an open parenthesis and an unknown
    // operator. Each is refused, and the filter n = 2 set before stays in force.
    for (const char* bad : {"nosuch = 1", "kjdm = ", "kjdm = 'x", "(n = 1", "n = 1 xor n = 2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(d.SetFilter(bad));
        EXPECT_EQ(d.Filter(), "n = 2");
        EXPECT_EQ(Ids(d), (QList<int>{2, 4}));
    }
}

// Filters nested or chained 100,000 deep overflowed the stack, in the parser, the matcher and
// the tree's release. Chains are lists now; nesting stops at a limit with its own message.
TEST_F(DatasetTest, DeepFiltersAreRefusedWithAMessageAndLongChainsWork) {
    plat::Dataset d;
    ASSERT_TRUE(d.Open(c, "select * from kj order by id"));
    // Builds the long texts; 50,000 pairs of conditions would be unreadable as literals.
    auto repeat = [](const QString& s, int n) { return s.repeated(n); };
    const QString deep = QStringLiteral("筛选条件中的括号和 NOT 嵌套超过 100 层，无法筛选。");
    // The limit is on nesting, not on length. 100 levels pass and 101 do not, and 51 times "not ("
    // makes 102 levels. A chain of 100,000 conditions at one level is allowed.
    struct Case {
        const char* name;
        QString filter;
        QList<int> ids;  // empty with a message: refused
        QString message;
    } cases[] = {
        {"100 parentheses", repeat("(", 100) + "n = 2" + repeat(")", 100), {2, 4}, {}},
        {"101 parentheses", repeat("(", 101) + "n = 2" + repeat(")", 101), {}, deep},
        {"100,000 parentheses", repeat("(", 100000) + "n = 2" + repeat(")", 100000), {}, deep},
        {"100,000 parentheses never closed", repeat("(", 100000), {}, deep},
        {"100 NOTs", repeat("not ", 100) + "n = 2", {2, 4}, {}},
        {"100,000 NOTs", repeat("not ", 100000) + "n = 2", {}, deep},
        {"NOT and parentheses count together", repeat("not (", 51) + "n = 2" + repeat(")", 51), {}, deep},
        {"100,000 ORs", repeat("n = 9 or ", 100000) + "n = 3", {3}, {}},
        {"100,000 ANDs", repeat("je >= 0 and ", 100000) + "n < 3", {1, 2}, {}},
        {"ORs of ANDs", repeat("n = 9 and je = 0 or ", 50000) + "n = 1 and je > 0 or n = 6", {1, 6}, {}},
    };
    // Static, so that the lambda given to the reporter can use it without capturing anything.
    static QStringList reported;
    plat::SetDatasetErrorReporter([](const QString& t) { reported << t; });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reported.clear();
        // Removes the filter of the previous case, so that 6 rows after a refusal mean the empty
        // filter was kept.
        ASSERT_TRUE(d.SetFilter(QString()));
        EXPECT_EQ(d.SetFilter(k.filter), k.message.isEmpty());
        if (k.message.isEmpty()) {
            EXPECT_EQ(Ids(d), k.ids);
        } else {
            EXPECT_EQ(reported, QStringList{k.message});
            EXPECT_EQ(d.RecordCount(), 6);  // the filter before stays
        }
    }
    // The reporter outlives this test unless it is taken out here.
    plat::SetDatasetErrorReporter(nullptr);
}

// Sorting follows the lg collation: NULL comes first in mc, then alpha, bank of china and Beta
// regardless of case, then the Chinese names. An empty sort brings back the order of the
// statement.
TEST_F(DatasetTest, SortsOnTheFetchedRowsWithTheCollation) {
    plat::Dataset d;
    ASSERT_TRUE(d.Open(c, "select * from kj order by id"));
    struct Case {
        const char* sort;
        QList<int> ids;
    } cases[] = {
        {"kjdm", {1, 2, 3, 4, 5, 6}}, {"kjdm DESC", {6, 5, 4, 3, 2, 1}},  {"je DESC, n ASC", {2, 1, 5, 6, 3, 4}},
        {"mc", {4, 5, 3, 6, 1, 2}},   {"n, id desc", {1, 4, 2, 3, 5, 6}}, {"", {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sort);
        ASSERT_TRUE(d.SetSort(k.sort));
        EXPECT_EQ(Ids(d), k.ids);
    }
    // Filter and sort work together: of the rows 2 and 4, row 4 has the smaller je and comes
    // first.
    ASSERT_TRUE(d.SetFilter("n = 2"));
    ASSERT_TRUE(d.SetSort("je"));
    EXPECT_EQ(Ids(d), (QList<int>{4, 2}));
    // A sort on an unknown field is refused and the earlier one stays, as with filters.
    EXPECT_FALSE(d.SetSort("nosuch desc"));
    EXPECT_EQ(d.Sort(), "je");
}

TEST_F(DatasetTest, AppendWritesAtOnceAndReadsTheNewIdAndDefaultsBack) {
    plat::Dataset d;
    // Fetches no rows. The statement still tells which table and columns an appended row belongs
    // to.
    ASSERT_TRUE(d.Open(c, "select id, kjdm, mc, je, n from kj where 0"));
    d.Append();
    ASSERT_TRUE(d.SetValue("KJDM", "5101"));
    ASSERT_TRUE(d.SetValue("mc", "O'Brien'); DROP TABLE kj; --"));
    EXPECT_EQ(d.AsString("kjdm"), "5101");  // the edit buffer shows while editing
    ASSERT_TRUE(d.Post());
    EXPECT_EQ(d.GetState(), plat::Dataset::State::Browse);
    // The highest id was 6, so SQLite gives the new row 7. That n is 7 too is a coincidence of the
    // default, so the two checks cover different things.
    EXPECT_EQ(d.AsInteger("id"), 7);
    EXPECT_EQ(d.AsInteger("n"), 7);  // the column's default
    // The new row stays in the dataset although the condition of the statement would exclude it.
    EXPECT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(dbtest::Peek(path, "select mc from kj where id = 7"), "O'Brien'); DROP TABLE kj; --");
}

// Writes find their row through id, so the computed column twice does not stop the dataset from
// being edited.
TEST_F(DatasetTest, EditPostCancelAndDeleteGoThroughTheId) {
    plat::Dataset d;
    ASSERT_TRUE(d.Open(c, "select id, kjdm, je, je * 2 as twice from kj order by id"));
    d.SetRecNo(2);
    d.Edit();
    d.SetValue("je", 1.5);
    // Cancel drops the buffer; the old value is back in the dataset, and the file was not touched.
    d.Cancel();
    EXPECT_DOUBLE_EQ(d.AsFloat("je"), 2000);
    EXPECT_EQ(dbtest::Peek(path, "select je from kj where id = 2"), "2000.0");

    ASSERT_TRUE(d.SetValue("je", "12.5"));  // starts an edit; text goes in through the column's affinity
    ASSERT_TRUE(d.Post());
    EXPECT_EQ(dbtest::Peek(path, "select je from kj where id = 2"), "12.5");
    // Text was assigned, but after Post the field holds a number, as the REAL column stored it.
    EXPECT_EQ(d.Value("je").typeId(), QMetaType::Double);

    // Moving on posts a pending edit, as the cursor did.
    d.SetValue("kjdm", "1002x");
    d.Next();
    EXPECT_EQ(dbtest::Peek(path, "select kjdm from kj where id = 2"), "1002x");
    // The cursor must still advance after the automatic post, from row 2 to row 3.
    EXPECT_EQ(d.AsInteger("id"), 3);

    ASSERT_TRUE(d.Delete());
    EXPECT_EQ(dbtest::Peek(path, "select count(*) from kj where id = 3"), "0");
    EXPECT_EQ(d.RecordCount(), 5);
    // After a delete the cursor stands on the row that followed. When the last row is deleted, as
    // below, it falls back to the one before.
    EXPECT_EQ(d.AsInteger("id"), 4);
    d.Last();
    ASSERT_TRUE(d.Delete());
    EXPECT_EQ(d.AsInteger("id"), 5);
}

// Without an id column the row is found by its primary key, which must then be among the selected
// fields.
TEST_F(DatasetTest, EditsATableKeyedByItsPrimaryKey) {
    plat::Dataset d;
    ASSERT_TRUE(d.Open(c, "select code, mc from codes order by code"));
    ASSERT_TRUE(d.SetValue("mc", "uno"));
    ASSERT_TRUE(d.Post());
    EXPECT_EQ(dbtest::Peek(path, "select mc from codes where code = 'x'"), "uno");
    d.Last();
    ASSERT_TRUE(d.Delete());
    EXPECT_EQ(dbtest::Peek(path, "select count(*) from codes"), "1");
}

TEST_F(DatasetTest, APostThatFindsNoRowFailsAndReports) {
    static QStringList reported;
    // The list is static and would still hold entries if the test were repeated in the same
    // process.
    reported.clear();
    plat::SetDatasetErrorReporter([](const QString& t) { reported << t; });
    plat::Dataset d, fields;
    ASSERT_TRUE(d.Open(c, "select id, je from kj where id = 1"));
    // Deletes the row behind the back of d, which still shows it and will try to update it.
    ASSERT_TRUE(c.Exec("delete from kj where id = 1"));
    d.SetValue("je", 1);
    EXPECT_FALSE(d.Post());
    // The edit stays open after a failed Post, so what was entered is not lost and the caller can
    // try again or cancel.
    EXPECT_EQ(d.GetState(), plat::Dataset::State::Edit);
    EXPECT_EQ(reported, QStringList{QStringLiteral("无法为更新定位行。一些值可能已在最后一次读取后已更改。")});
    ASSERT_TRUE(fields.Open(c, "select kjdm from kj"));
    ASSERT_TRUE(fields.SetValue("kjdm", "x"));
    EXPECT_FALSE(fields.Post());  // no id, no primary key among the fields
    // Ends the edit that could not be posted, so that Delete is tested from the browsing state.
    fields.Cancel();
    EXPECT_FALSE(fields.Delete());
    // One report for each failure: the Post of d, the Post of fields and the Delete of fields.
    EXPECT_EQ(reported.size(), 3);
    plat::SetDatasetErrorReporter(nullptr);
}

// A dataset must not keep a read lock on the file while it is open, or forms showing data would
// hold up other writers.
TEST_F(DatasetTest, AnOpenDatasetBlocksNoWriter) {
    plat::Dataset d;
    ASSERT_TRUE(d.Open(c, "select * from kj"));
    const int saved = plat::BusyTimeout();
    // With no waiting time a lock conflict fails at once and can't be hidden by a retry.
    plat::SetBusyTimeout(0);
    plat::Connection writer;
    ASSERT_TRUE(writer.Open(path, kPwd));
    {
        plat::Transaction tx(writer);
        ASSERT_TRUE(tx.Active());
        ASSERT_TRUE(writer.Exec("delete from kj"));
        EXPECT_TRUE(tx.Commit());
    }
    plat::SetBusyTimeout(saved);
    // The rows were fetched on opening, so the dataset still has all 6 after another connection
    // has deleted them.
    EXPECT_EQ(d.RecordCount(), 6);
}

}  // namespace
