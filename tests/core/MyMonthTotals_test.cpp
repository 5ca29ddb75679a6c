// The month totals of an account set: exact through every kind of change of the lines, built
// for an older file when it is first opened (with the same answers from the saved queries as the
// lines gave), left alone with a message for a file that cannot be written or whose build fails,
// and repaired from the lines.
#include <gtest/gtest.h>

#include <QFile>

#include "core/MyDBUtils.h"
#include "core/MyMonthTotals.h"
#include "platform/forms/Seam.h"
#include "tests/core/MonthTotalsCheck.h"
#include "tests/core/TempInstall.h"
#include "tests/support/Fixtures.h"

namespace {

QString SmallSet() {
    QFile f(lgtest::SourcePath("tests/resources/data/small_set.sql"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every row of a statement, its fields joined by "|".
QStringList Rows(const QString& db, const QString& sql, const QStringList& p = {}) {
    lg::Query q;
    QStringList out;
    if (!lg::OpenQuery(q, db, sql, p.value(0), p.value(1), p.value(2), p.value(3))) return {"failed: " + sql};
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList f;
        for (int i = 0; i < q->FieldCount(); ++i) f << q->AsString(i);
        out << f.join("|");
    }
    return out;
}

// What the balance windows ask of the saved queries that read month figures.
QStringList Answers(const QString& db) {
    struct Ask {
        const char* sql;
        QStringList params;
    };
    const Ask asks[] = {
        {"select * from JDY_YM_Kmfz5", {"0", "z", "2024", "3"}},
        {"select * from JDY_YM_Kmfz5", {"0", "z", "2024", "4"}},
        {"select * from JDY_YM_Kmfz5", {"0", "z", "2024", "12"}},
        {"select * from JDY_YM_Kmfz5", {"1601", "1601z", "2024", "4"}},
        {"select * from JDY_YM_Kmfz5 where fzdm1 = 2", {"10020201", "10020201", "2024", "4"}},
        {"select * from JDY_YM_Kmfz5", {"0", "z", "2025", "1"}},
        {"select * from gdzc_ye_ym", {"2024", "3"}},
        {"select * from gdzc_ye_ym", {"2024", "4"}},
        {"select * from gdzc_zjb2", {"2024", "4", "1"}},
        {"select * from wb_ye_mc", {"0", "z", "2024", "4"}},
    };
    QStringList out;
    for (const Ask& a : asks) {
        out << QStringLiteral("== %1 %2").arg(a.sql, a.params.join(","));
        out << Rows(db, a.sql, a.params);
    }
    return out;
}

class MonthTotals : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_inst.Ok());
        lg::ForgetMonthTotalsChecks();
        m_path = m_inst.SysData() + kDb;
        ASSERT_TRUE(m_inst.NewAccountSet(kDb));
    }
    // An older file holding the small set's books.
    void MakeOldSet() {
        ASSERT_TRUE(lgtest::MakeOldFormatSet(m_path));
        ASSERT_TRUE(lgtest::ExecRaw(m_path, SmallSet()));
    }
    bool HasTotalsTable() const { return lgtest::ExecRaw(m_path, "SELECT 1 FROM pzYmGL LIMIT 1"); }
    static constexpr const char* kDb = "lg1.mdb";
    lgtest::TempInstall m_inst;
    QString m_path;
};

TEST_F(MonthTotals, AnOlderFileGetsThemWhenFirstOpenedAndItsQueriesAnswerAsBefore) {
    MakeOldSet();
    ASSERT_FALSE(HasTotalsTable());
    // An older file also lacks the saved queries that came later, such as the general ledger's.
    ASSERT_TRUE(lgtest::ExecRaw(m_path, "DELETE FROM lgQueries WHERE name = 'zbzz13'"));
    // Read-only first: the file is left as it is, the queries over the lines answer, and the
    // user is told why, once.
    const auto writable = QFile::permissions(m_path);
    ASSERT_TRUE(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadGroup));
    QStringList before;
    {
        plat::seam::Script s;
        s.Message("只读");
        before = Answers(kDb);
        EXPECT_TRUE(s.Done());
        EXPECT_EQ(s.Messages().size(), 1);
    }
    EXPECT_FALSE(HasTotalsTable());
    EXPECT_EQ(lgtest::DeclaredCollation(m_path, "pzGL", "kjdm"), "lg");
    for (const QString& r : before) EXPECT_FALSE(r.startsWith("failed")) << r.toStdString();

    // Writable in a later session: built at the first open, without a word.
    ASSERT_TRUE(QFile::setPermissions(m_path, writable));
    lg::ForgetMonthTotalsChecks();
    plat::seam::Script quiet;
    EXPECT_EQ(Answers(kDb), before);
    EXPECT_EQ(lgtest::TotalsRows(m_path), lgtest::LineSumRows(m_path));
    EXPECT_GT(lgtest::TotalsRows(m_path).size(), 5);
    for (const auto& [table, column] : {std::pair{"kjkmGL", "dm"}, {"yeGL", "kjdm"}, {"pzGL", "kjdm"}}) {
        SCOPED_TRACE(std::string(table) + "." + column);
        EXPECT_EQ(lgtest::DeclaredCollation(m_path, table, column), "BINARY");
    }
    // The tables made anew keep their rows' ids and their indexes.
    EXPECT_EQ(Rows(kDb,
                   "select name from sqlite_schema where type = 'index' and tbl_name in ('pzGL', 'yeGL', 'kjkmGL') "
                   "and sql is not null order by name"),
              QStringList({"kjkmGL_dm", "pzGL_kym", "pzGL_ymp", "yeGL_ym"}));
    EXPECT_EQ(Rows(kDb, "select min(id) || '-' || max(id) from pzGL"), Rows(kDb, "select '1-' || count(*) from pzGL"));
    for (const QString& name : lg::MonthTotalsQueryNames()) {
        SCOPED_TRACE(name.toStdString());
        lg::Query q;
        ASSERT_TRUE(lg::OpenQueryArgs(q, kDb, "select sql from lgQueries where name = ?", {name}));
        EXPECT_TRUE(q->AsString(0).contains("pzYmGL"));
    }
    EXPECT_EQ(Rows(kDb, "select count(*) from lgQueries where name = 'zbzz13'"), QStringList{"1"});
}

TEST_F(MonthTotals, ABuildThatFailsLeavesTheFileAsItWasAndSaysWhy) {
    MakeOldSet();
    ASSERT_TRUE(lgtest::ExecRaw(m_path,
                                "CREATE TRIGGER t_fail BEFORE INSERT ON lgQueries "
                                "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;"));
    const QStringList lines = lgtest::LineSumRows(m_path);
    plat::seam::Script s;
    s.Message("injected failure");
    const QStringList answers = Answers(kDb);
    EXPECT_TRUE(s.Done());
    EXPECT_FALSE(HasTotalsTable());
    EXPECT_EQ(lgtest::DeclaredCollation(m_path, "pzGL", "kjdm"), "lg");
    EXPECT_EQ(lgtest::LineSumRows(m_path), lines);
    for (const QString& r : answers) EXPECT_FALSE(r.startsWith("failed")) << r.toStdString();
    EXPECT_GT(answers.size(), 20);
}

TEST_F(MonthTotals, ANewSetStartsWithEmptyTotalsThatFollowEveryChangeOfTheLines) {
    lgtest::ExecRaw(m_path, "INSERT INTO kjkmGL (dm, mc, mj) VALUES ('1001', '现金', 1), ('1122', '应收', 1)");
    EXPECT_EQ(lgtest::TotalsRows(m_path), QStringList());
    struct Step {
        const char* name;
        const char* sql;
    };
    // Amounts whose binary sums leave residues (0.1 + 0.2), negatives, empty values, quantities
    // of four places; moves of every key column; changes of columns that do not count.
    const Step steps[] = {
        {"insert lines",
         "INSERT INTO pzGL (year, month, pzh, kjdm, fzdm1, jfje, dfje, jfsl, dfsl) VALUES "
         "(2024, 3, 1, '1001', 0, 0.1, 0, 0.0001, 0), (2024, 3, 1, '1001', 0, 0.2, 0, 1.2345, 0), "
         "(2024, 3, 2, '1122', 3, 0, 0.7, 0, 2), (2024, 3, 2, '1122', 3, -0.3, 0, 0, 0)"},
        {"empty amounts",
         "INSERT INTO pzGL (year, month, pzh, kjdm, fzdm1, jfje, dfje) VALUES "
         "(2024, 3, 3, '1001', 0, NULL, 12.34)"},
        {"default amounts", "INSERT INTO pzGL (year, month, pzh, kjdm) VALUES (2024, 4, 1, '1001')"},
        {"amount changed", "UPDATE pzGL SET jfje = 1234567.89 WHERE pzh = 1 AND jfje = 0.1"},
        {"quantity changed", "UPDATE pzGL SET dfsl = 0.3333 WHERE kjdm = '1122' AND dfje = 0.7"},
        {"month changed", "UPDATE pzGL SET month = 5 WHERE pzh = 2"},
        {"year changed", "UPDATE pzGL SET year = 2025 WHERE pzh = 3"},
        {"account changed", "UPDATE pzGL SET kjdm = '1122' WHERE kjdm = '1001' AND year = 2024"},
        {"subject changed", "UPDATE pzGL SET fzdm1 = 9 WHERE fzdm1 = 3"},
        {"uncounted columns", "UPDATE pzGL SET pzh = pzh + 10, zy = '摘要', day = 3"},
        {"everything at once",
         "UPDATE pzGL SET year = 2026, month = 1, kjdm = '1001', fzdm1 = 1, jfje = jfje + 0.01, "
         "dfje = dfje * 2, jfsl = 0.5, dfsl = -0.25 WHERE id % 2 = 0"},
        {"some deleted", "DELETE FROM pzGL WHERE id % 3 = 0"},
        {"same lines again",
         "INSERT INTO pzGL (year, month, kjdm, fzdm1, jfje, dfje, jfsl, dfsl) "
         "SELECT year, month, kjdm, fzdm1, jfje, dfje, jfsl, dfsl FROM pzGL"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        ASSERT_TRUE(lgtest::ExecRaw(m_path, st.sql));
        EXPECT_EQ(lgtest::TotalsRows(m_path), lgtest::LineSumRows(m_path));
    }
    // Lines added and taken away again leave nothing behind, not even a row of zeros.
    ASSERT_TRUE(lgtest::ExecRaw(m_path,
                                "INSERT INTO pzGL (year, month, kjdm, jfje) VALUES (2030, 1, '1001', 0.1), "
                                "(2030, 1, '1001', 0.2), (2030, 1, '1001', 0.7); "
                                "UPDATE pzGL SET jfje = jfje + 0.1 WHERE year = 2030; "
                                "DELETE FROM pzGL WHERE year = 2030;"));
    EXPECT_EQ(lgtest::TotalsRows(m_path), lgtest::LineSumRows(m_path));
    ASSERT_TRUE(lgtest::ExecRaw(m_path, "DELETE FROM pzGL"));
    EXPECT_EQ(lgtest::TotalsRows(m_path), QStringList());
}

TEST_F(MonthTotals, RepairFindsAndMendsEveryRowThatDisagreesWithTheLines) {
    ASSERT_TRUE(lgtest::ExecRaw(m_path, SmallSet()));
    QStringList found;
    QString error;
    ASSERT_TRUE(lg::RepairMonthTotals(m_path, &found, &error)) << error.toStdString();
    EXPECT_EQ(found, QStringList());

    ASSERT_TRUE(lgtest::ExecRaw(
        m_path,
        "UPDATE pzYmGL SET jfje = jfje + 1, n = n + 1 WHERE year = 2024 AND month = 3 AND kjdm = '1001'; "
        "DELETE FROM pzYmGL WHERE year = 2024 AND month = 4 AND kjdm = '2202'; "
        "INSERT INTO pzYmGL (year, kjdm, fzdm1, month, jfje, dfje, jfsl, dfsl, n) "
        "VALUES (2023, '9999', 0, 12, 0, 250, 0, 5, 1);"));
    ASSERT_TRUE(lg::RepairMonthTotals(m_path, &found, &error)) << error.toStdString();
    EXPECT_EQ(found, QStringList({"2023-12 9999/0: 贷方金额 2.50 → 0.00; 贷方数量 0.0005 → 0.0000; 分录数 1 → 0",
                                  "2024-03 1001/0: 借方金额 500.01 → 500.00; 分录数 2 → 1",
                                  "2024-04 2202/4: 借方金额 0.00 → 1000.00; 分录数 0 → 1"}));
    EXPECT_EQ(lgtest::TotalsRows(m_path), lgtest::LineSumRows(m_path));
    ASSERT_TRUE(lg::RepairMonthTotals(m_path, &found, &error));
    EXPECT_EQ(found, QStringList());
}

TEST_F(MonthTotals, RepairBuildsTheTotalsOfAFileThatHasNone) {
    MakeOldSet();
    QStringList found;
    QString error;
    ASSERT_TRUE(lg::RepairMonthTotals(m_path, &found, &error)) << error.toStdString();
    EXPECT_EQ(found.size(), 1);
    EXPECT_EQ(lgtest::TotalsRows(m_path), lgtest::LineSumRows(m_path));
    EXPECT_EQ(lgtest::DeclaredCollation(m_path, "pzGL", "kjdm"), "BINARY");
}

}  // namespace
