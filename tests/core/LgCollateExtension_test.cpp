// The `lg` collation loaded as an SQLite extension into a plain connection, as the sqlite3 shell
// loads it: without it an account set cannot be sorted or compared on its text columns; with it
// the order is the program's, and lines written there keep the month totals as the program would.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QStringList>
#include <algorithm>

#include "platform/text/Gbk.h"
#include "tests/core/TempInstall.h"
#include "tests/support/Fixtures.h"

namespace {

constexpr const char* kExtension = LG_STAGE_DIR "/lgcollate.so";

class LgCollateExtension : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_inst.NewAccountSet("lg1.mdb"));
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(m_inst.SysData() + "lg1.mdb").constData(), &m_db,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(m_db); }

    // The engine's text, empty on success.
    std::string Exec(const char* sql) {
        char* err = nullptr;
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &err);
        std::string text = rc == SQLITE_OK ? "" : (err ? err : "?");
        sqlite3_free(err);
        return text;
    }
    QStringList Column(const char* sql) {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) return {sqlite3_errmsg(m_db)};
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    }
    std::string Load() {
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
        char* err = nullptr;
        const int rc = sqlite3_load_extension(m_db, kExtension, nullptr, &err);
        std::string text = rc == SQLITE_OK ? "" : (err ? err : "?");
        sqlite3_free(err);
        return text;
    }

    lgtest::TempInstall m_inst;
    sqlite3* m_db = nullptr;
};

TEST_F(LgCollateExtension, WithoutItTextColumnsCannotBeSorted) {
    EXPECT_EQ(Column("SELECT mc FROM fzkmGL ORDER BY mc"), QStringList({"no such collation sequence: lg"}));
}

TEST_F(LgCollateExtension, ItSortsComparesAndInsertsAsTheProgramDoes) {
    ASSERT_EQ(Load(), "");
    const QStringList names = {"做账", "abc公司", "ABD", "啊", "b", "Abc公司", "€", "10", "9", "阿"};
    for (const QString& n : names) {
        const std::string sql = "INSERT INTO fzkmGL (bh, mc) VALUES (7, '" + n.toStdString() + "')";
        ASSERT_EQ(Exec(sql.c_str()), "") << sql;
    }
    QStringList expected = names;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return plat::LgCompare(a, b) < 0; });
    EXPECT_EQ(Column("SELECT mc FROM fzkmGL ORDER BY mc, id"), expected);
    EXPECT_EQ(Column("SELECT count(*) FROM fzkmGL WHERE mc = 'ABC公司'"), QStringList({"2"}));
    // The range searches of the pickers: everything that starts with "a", letters without case.
    EXPECT_EQ(Column("SELECT count(*) FROM fzkmGL WHERE mc >= 'A' AND mc <= 'a' || '做'"), QStringList({"3"}));

    // Lines written here keep the month totals exactly as the program's own writes do.
    ASSERT_EQ(Exec("INSERT INTO kjkmGL (dm, mc, mj) VALUES ('1001', '库存现金', 1);"
                   "INSERT INTO pzGL (year, month, pzh, kjdm, zy, jfje, dfje) VALUES "
                   "(2024, 5, 1, '1001', '提现', 0.1, 0), (2024, 5, 1, '1001', '提现', 0.2, 0);"
                   "UPDATE pzGL SET zy = '备用金' WHERE zy = '提现';"),
              "");
    EXPECT_EQ(Column("SELECT printf('%s %d %d', kjdm, jfje, n) FROM pzYmGL"), QStringList({"1001 30 2"}));
    EXPECT_EQ(Column("SELECT year, kjdm, fzdm1, month, jfje, dfje, jfsl, dfsl, n FROM pzYmGL "
                     "EXCEPT SELECT * FROM pzYmGL_lines"),
              QStringList());
}

}  // namespace
