#include <gtest/gtest.h>

#include <QHash>

#include "platform/db/SqlText.h"

namespace {

using plat::db::ExpandSavedQueries;
using plat::db::SplitStatements;
using plat::db::TableReferences;

TEST(TableReferences, FindsNamesWhereATableMayStand) {
    struct Case {
        const char* name;
        const char* sql;
        QStringList expected;
    } cases[] = {
        {"from", "select * from Pzh_YMPzhSum where year = 1", {"Pzh_YMPzhSum"}},
        {"join and alias", "select a.x from A4 a left join kjkmGL k on k.dm = a.kjdm", {"A4", "kjkmGL"}},
        {"comma joins", "select * from t1, t2 x, t3 where t1.a = x.a", {"t1", "t2", "t3"}},
        {"sub-select", "select * from (select * from inner1) s join (inner2) on 1", {"inner1", "inner2"}},
        {"in a where", "select 1 from a where b in (select c from d)", {"a", "d"}},
        {"brackets and quotes", "select * from [my q] join \"q2\" on 1", {"my q", "q2"}},
        {"columns are not tables", "select from1, fromx, t.from_ from t", {"t"}},
        {"strings and comments hide names", "select 'from x' -- from y\n from z /* from w */", {"z"}},
        {"schema-qualified is real", "select * from main.t join u on 1", {"u"}},
        {"table-valued function", "select * from pragma_table_info('x')", {}},
        {"own cte excluded", "with k as (select * from pzGL) select * from k, sq", {"pzGL", "sq"}},
        {"recursive cte", "with recursive r(n) as (select 1 union all select n+1 from r) select * from r", {}},
        {"duplicates once, case-insensitively", "select * from sq join SQ on 1", {"sq"}},
        {"delete and update from", "delete from a where x in (select y from b)", {"a", "b"}},
        {"on with a comma after", "select * from a join b on a.x = b.x, c", {"a", "b", "c"}},
        {"order by ends the list", "select * from a order by x, y", {"a"}},
        {"chinese name", "select * from 凭证查询 where 1", {"凭证查询"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TableReferences(QString::fromUtf8(c.sql)), c.expected);
    }
}

TEST(SplitStatements, SplitsAtSemicolonsOutsideStringsAndTriggers) {
    EXPECT_EQ(SplitStatements("a; b ;; 'x;y'; -- c;\n d"), (QStringList{"a", "b", "'x;y'", "-- c;\n d"}));
    EXPECT_EQ(SplitStatements("create trigger t after insert on x begin update y set a = 1; "
                              "select case when 1 then 2 end; end; select 1")
                  .size(),
              2);
}

class Expansion : public ::testing::Test {
protected:
    QHash<QString, QString> saved;
    QStringList realTables{"pzgl", "kjkmgl", "sq_real"};

    bool Expand(const QString& sql, QString& out, QString& error) {
        return ExpandSavedQueries(
            sql,
            [this](const QString& n, QString& body) {
                auto it = saved.constFind(n.toLower());
                if (it == saved.constEnd()) return false;
                body = *it;
                return true;
            },
            [this](const QString& n) { return realTables.contains(n.toLower()); }, out, error);
    }
    QString Expand(const QString& sql) {
        QString out, error;
        EXPECT_TRUE(Expand(sql, out, error)) << error.toStdString();
        return out;
    }
};

TEST_F(Expansion, PutsNestedQueriesInFrontInDependencyOrderEachOnce) {
    saved["base"] = "SELECT kjdm, jfje FROM pzGL WHERE year = :p1;";
    saved["mid"] = "select kjdm, sum(jfje) s from base group by kjdm";
    saved["top"] = "select * from mid join base on mid.kjdm = base.kjdm";
    EXPECT_EQ(Expand("select * from TOP where s > 0"),
              "WITH \"base\" AS (\nSELECT kjdm, jfje FROM pzGL WHERE year = :p1\n),\n"
              "\"mid\" AS (\nselect kjdm, sum(jfje) s from base group by kjdm\n),\n"
              "\"TOP\" AS (\nselect * from mid join base on mid.kjdm = base.kjdm\n)\n"
              "select * from TOP where s > 0");
}

TEST_F(Expansion, LeavesStatementsWithoutSavedQueriesAlone) {
    saved["sq"] = "select 1";
    EXPECT_EQ(Expand("select * from pzGL where zy = 'from sq'"), "select * from pzGL where zy = 'from sq'");
}

TEST_F(Expansion, ARealTableOfTheSameNameWins) {
    saved["sq_real"] = "select 1";
    EXPECT_EQ(Expand("select * from sq_real"), "select * from sq_real");
}

TEST_F(Expansion, MergesIntoTheStatementsOwnWith) {
    saved["sq"] = "select 1 as a";
    EXPECT_EQ(Expand("WITH RECURSIVE k AS (select a from sq) select * from k"),
              "WITH RECURSIVE \"sq\" AS (\nselect 1 as a\n),\nk AS (select a from sq) select * from k");
}

TEST_F(Expansion, CreateAsSelectTakesItBeforeItsSelect) {
    saved["sq"] = "select 1 as a";
    EXPECT_EQ(Expand("create table t as select * from sq"),
              "create table t as WITH \"sq\" AS (\nselect 1 as a\n)\nselect * from sq");
}

TEST_F(Expansion, ACycleFails) {
    saved["a"] = "select * from b";
    saved["b"] = "select * from a";
    QString out, error;
    EXPECT_FALSE(Expand("select * from a", out, error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
