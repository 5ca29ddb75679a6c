// The month totals agree with the voucher lines to the cent after every writer of lines, when it
// succeeds and when it fails half-way: a voucher saved line by line, renumbering, the chart
// editor's account moves and attribute changes. The writers know nothing of the totals; the
// triggers on pzGL keep them inside each writer's transaction.
#include <gtest/gtest.h>

#include "core/MyMonthTotals.h"
#include "core/MyPubFuns.h"
#include "tests/core/MonthTotalsCheck.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

class MonthTotalsWriters : public ::testing::Test {
protected:
    void SetUp() override {
        m_set.StandardChart();
        m_cust = m_set.Fz(7, "甲公司");
        m_other = m_set.Fz(7, "乙公司");
        m_set.Exec(
            "INSERT INTO pzGL (year, month, day, pzh, XhInPzh, kjdm, kjsx, fzdm1, jfje, dfje, jfsl, dfsl) VALUES "
            "(2024, 1, 5, 3, 1, '1001', 2, 0, 100.1, 0, 0, 0), (2024, 1, 5, 3, 2, '1122', 7, ?, 0, 100.1, 0, 0), "
            "(2024, 1, 9, 7, 1, '1403', 3, 0, 0.3, 0, 1.5, 0), (2024, 1, 9, 7, 2, '1001', 2, 0, 0, 0.3, 0, 0), "
            "(2024, 2, 1, 1, 1, '1122', 7, ?, 0.7, 0, 0, 0), (2024, 2, 1, 1, 2, '5001', 0, 0, 0, 0.7, 0, 0)",
            {m_cust, m_cust});
        ASSERT_TRUE(Agree());
    }
    QString Path() const { return m_set.Root() + "sysdata/" + lgtest::JcSet::kDb; }
    ::testing::AssertionResult Agree() const {
        const QStringList totals = lgtest::TotalsRows(Path()), lines = lgtest::LineSumRows(Path());
        if (totals == lines) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "totals:\n"
                                             << totals.join("\n").toStdString() << "\nlines:\n"
                                             << lines.join("\n").toStdString();
    }
    // Runs a writer once with its n-th write of the event failing, then without the failure: the
    // totals must agree with the lines after both, and the failed run must change nothing. A
    // writer of columns the totals do not count leaves them as they were.
    template <typename Writer>
    void FailThenSucceed(const QString& event, int n, Writer write, bool changesTotals = true) {
        const QStringList before = lgtest::TotalsRows(Path());
        m_set.FailOnWrite(event, n);
        {
            plat::seam::Script s;
            s.AllowAny(plat::seam::Kind::Message);
            EXPECT_FALSE(write());
        }
        EXPECT_EQ(lgtest::TotalsRows(Path()), before);
        EXPECT_TRUE(Agree());
        m_set.Exec("DROP TRIGGER t_fail_w");
        plat::seam::Script s;
        s.AllowAny(plat::seam::Kind::Message);
        EXPECT_TRUE(write());
        if (changesTotals) EXPECT_NE(lgtest::TotalsRows(Path()), before);
        else EXPECT_EQ(lgtest::TotalsRows(Path()), before);
        EXPECT_TRUE(Agree());
    }

    lgtest::JcSet m_set;
    qint64 m_cust = 0, m_other = 0;
};

TEST_F(MonthTotalsWriters, ANewSetHasEmptyTotalsKeptByTheirTriggers) {
    lgtest::JcSet fresh;
    const QString path = fresh.Root() + "sysdata/" + lgtest::JcSet::kDb;
    EXPECT_EQ(lgtest::TotalsRows(path), QStringList());
    EXPECT_EQ(fresh.Int("select count(*) from sqlite_schema where type = 'trigger' and tbl_name = 'pzGL'"), 3);
}

TEST_F(MonthTotalsWriters, AVoucherSavedLineByLine) {
    const auto save = [] {
        lg::SqlSteps steps;
        for (int i = 1; i <= 4; ++i)
            steps << lg::SqlStep{
                "INSERT INTO pzGL (year, month, pzh, XhInPzh, kjdm, fzdm1, jfje, dfje) "
                "VALUES (2024, 3, 1, ?, ?, 0, ?, ?)",
                {i, i % 2 ? "1001" : "5001", i % 2 ? 0.1 * i : 0.0, i % 2 ? 0.0 : 0.1 * (i - 1)}};
        return lg::RunSteps(lgtest::JcSet::kDb, steps).ok;
    };
    FailThenSucceed("INSERT ON pzGL", 3, save);
    // And the voucher deleted again, with its last line failing.
    const auto remove = [] {
        return lg::RunSteps(lgtest::JcSet::kDb,
                            {{"DELETE FROM pzGL WHERE year = 2024 AND month = 3 AND XhInPzh <= 2", {}},
                             {"DELETE FROM pzGL WHERE year = 2024 AND month = 3", {}}})
            .ok;
    };
    FailThenSucceed("DELETE ON pzGL", 4, remove);
    EXPECT_EQ(m_set.Int("select count(*) from pzYmGL where month = 3"), 0);
}

TEST_F(MonthTotalsWriters, RenumberingTheVouchersOfAMonth) {
    m_set.Exec("UPDATE pzGL SET pzh = pzh + 1 WHERE month = 2");
    FailThenSucceed(
        "UPDATE ON pzGL", 2, [] { return lg::RenumberPzh(lgtest::JcSet::kDb, 2024, 1, false); }, false);
    EXPECT_EQ(m_set.Rows("select distinct pzh from pzGL where month = 1 order by pzh"), QStringList({"1", "2"}));
}

TEST_F(MonthTotalsWriters, TheChartEditorMovingAnAccountsLines) {
    const auto move = [] { return lg::RunSteps(lgtest::JcSet::kDb, lg::MoveKjdmRowsSteps("1001", "100201")).ok; };
    FailThenSucceed("UPDATE ON pzGL", 2, move);
    EXPECT_EQ(m_set.Int("select count(*) from pzYmGL where kjdm = '1001'"), 0);
}

TEST_F(MonthTotalsWriters, TheChartEditorChangingAnAttributeAndTheSubjectOfItsLines) {
    // Attribute 0 to 3 (stock with quantities): the lines without a subject get one, and typed
    // amounts get a quantity of 1.
    const auto change = [this] {
        lg::JcKm2SOldDm = "1001";
        lg::JcKm2SOldSx = 0;
        lg::JcKm2SNewSx = 3;
        return lg::RunAttrChangeBatch(true, true, false, {}, QString::number(m_other));
    };
    FailThenSucceed("UPDATE ON pzGL", 2, change);
    EXPECT_EQ(m_set.Int("select count(*) from pzYmGL where kjdm = '1001' and fzdm1 = 0"), 0);
    EXPECT_GT(m_set.Int("select sum(jfsl + dfsl) from pzYmGL where kjdm = '1001'"), 0);
}

}  // namespace
