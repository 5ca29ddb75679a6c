// The saved queries of the account-set database, opened on a small account set with the
// parameters their callers pass. The account set (tests/resources/data/small_set.sql) starts in
// March 2024 with structure 4222; the figures below are worked out by hand from its rows.
//
// Opening balances of 2024-03 (year start, debit and credit totals of January and February,
// March start):
//   1001/0      debit   1000   500   300   1200
//   100201/1    debit 200000 10000 20000 190000
//   10020201/2  debit   6800 (1000 dollars)            6800 (1000)
//   1122/3      debit   3000  2000  1000   4000
//   1601/5      debit  10000 (2 computers)            10000 (2)
//   1601/9      debit    500 (1 old machine)            500 (1)
//   1602/5      credit  1000     0   200   1200
//   1602/9      credit   450                            450
//   2202/4      credit  5000  1000     0   4000
//   4001/0      credit 214850 8000     0 206850
// and a 2025-01 row of 1001 (1700).
// Vouchers of March: 1 cash 500 from 100201/1; 2 1122/3 3000 to 6001; 3 dollars 100 (690) on
// 10020201/2 from 1122/3; 5 (automatic) depreciation 200 on 660201/6 from 1602/5.
// Vouchers of April: 1 a car 120000 (1 unit) on 1601/7 from 100201/1; 2 2202/4 1000 from 100201/1.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <memory>

#include "platform/db/SavedQueryText.h"
#include "platform/forms/Seam.h"
#include "tests/core/TempInstall.h"
#include "tests/resources/SqlTestDb.h"
#include "tests/support/Fixtures.h"

using lgtest::SqlRows;

namespace {

class SavedQueries : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_install.Ok());
        m_path = m_install.SysData() + "lg1.mdb";
        ASSERT_TRUE(m_install.NewAccountSet("lg1.mdb"));
        m_db = std::make_unique<lgtest::SqlTestDb>(m_path);
        ASSERT_TRUE(m_db->Ok());
        QFile script(lgtest::SourcePath("tests/resources/data/small_set.sql"));
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        ASSERT_EQ(m_db->Exec(QString::fromUtf8(script.readAll())).toStdString(), "");
    }

    SqlRows Q(const QString& sql, const QString& p1 = {}, const QString& p2 = {}, const QString& p3 = {},
              const QString& p4 = {}) {
        SqlRows r = m_db->Open(sql, p1, p2, p3, p4);
        EXPECT_EQ(r.error.toStdString(), "") << sql.toStdString();
        return r;
    }
    // The keys "kjdm/fzdm1" of the rows, in their order.
    static QStringList Keys(const SqlRows& r, const QString& a = "kjdm", const QString& b = "fzdm1") {
        QStringList keys;
        for (int i = 0; i < r.Count(); ++i) keys.append(r.Text(i, a) + "/" + r.Text(i, b));
        return keys;
    }
    static QStringList Column(const SqlRows& r, const QString& field) {
        QStringList values;
        for (int i = 0; i < r.Count(); ++i) values.append(r.Text(i, field));
        return values;
    }

    lgtest::TempInstall m_install;
    plat::seam::Script m_script;  // no message is expected
    QString m_path;
    std::unique_ptr<lgtest::SqlTestDb> m_db;
};

// ---------------------------------------------------------------------------------------------
// JDY_YM_Kmfz5: per account and auxiliary subject, year start, month, year to month, month start
// and month end.

struct BalanceRow {
    const char* key;  // kjdm/fzdm1
    int kjsx, kjfx;
    double ncJE, JE, jfjeYJ, dfjeYJ, jfjeLJ, dfjeLJ, jeYE;
    double ncSL, SL, jfslYJ, jfslLJ, slYE;
};

void ExpectBalances(const SqlRows& r, const std::vector<BalanceRow>& expected) {
    for (const BalanceRow& e : expected) {
        SCOPED_TRACE(e.key);
        const QStringList k = QString(e.key).split('/');
        const int i = r.Find({"kjdm", "fzdm1"}, k);
        ASSERT_GE(i, 0);
        EXPECT_EQ(r.Value(i, "kjsx").toInt(), e.kjsx);
        EXPECT_EQ(r.Value(i, "kjfx").toInt(), e.kjfx);
        EXPECT_DOUBLE_EQ(r.Num(i, "ncJE"), e.ncJE);
        EXPECT_DOUBLE_EQ(r.Num(i, "JE"), e.JE);
        EXPECT_DOUBLE_EQ(r.Num(i, "jfjeYJ"), e.jfjeYJ);
        EXPECT_DOUBLE_EQ(r.Num(i, "dfjeYJ"), e.dfjeYJ);
        EXPECT_DOUBLE_EQ(r.Num(i, "jfjeLJ"), e.jfjeLJ);
        EXPECT_DOUBLE_EQ(r.Num(i, "dfjeLJ"), e.dfjeLJ);
        EXPECT_DOUBLE_EQ(r.Num(i, "jeYE"), e.jeYE);
        EXPECT_DOUBLE_EQ(r.Num(i, "ncSL"), e.ncSL);
        EXPECT_DOUBLE_EQ(r.Num(i, "SL"), e.SL);
        EXPECT_DOUBLE_EQ(r.Num(i, "jfslYJ"), e.jfslYJ);
        EXPECT_DOUBLE_EQ(r.Num(i, "jfslLJ"), e.jfslLJ);
        EXPECT_DOUBLE_EQ(r.Num(i, "slYE"), e.slYE);
        EXPECT_DOUBLE_EQ(r.Num(i, "dfslYJ"), 0);
        EXPECT_DOUBLE_EQ(r.Num(i, "dfslLJ"), 0);
    }
}

TEST_F(SavedQueries, Kmfz5_SecondMonthCarriesOpeningsAndMarchIntoApril) {
    const SqlRows r = Q("select * from JDY_YM_Kmfz5", "0", "z", "2024", "4");
    // Every pair with an opening row or a line up to April, ordered by account and subject.
    EXPECT_EQ(Keys(r), QStringList({"1001/0", "100201/1", "10020201/2", "1122/3", "1601/5", "1601/7", "1601/9",
                                    "1602/5", "1602/9", "2202/4", "4001/0", "6001/0", "660201/6"}));
    EXPECT_EQ(Column(r, "year"), QStringList(r.Count(), "2024"));
    EXPECT_EQ(Column(r, "month"), QStringList(r.Count(), "4"));
    ExpectBalances(
        r, {
               // key           sx fx   ncJE     JE    jfYJ    dfYJ    jfLJ    dfLJ    jeYE  ncSL  SL jfslYJ jfslLJ slYE
               {"1001/0", 0, 0, 1000, 1700, 0, 0, 1000, 300, 1700, 0, 0, 0, 0, 0},
               {"100201/1", 1, 0, 200000, 189500, 0, 121000, 10000, 141500, 68500, 0, 0, 0, 0, 0},
               {"10020201/2", 1, 0, 6800, 7490, 0, 0, 690, 0, 7490, 1000, 1100, 0, 100, 1100},
               {"1122/3", 7, 0, 3000, 6310, 0, 0, 5000, 1690, 6310, 0, 0, 0, 0, 0},
               {"1601/5", 14, 0, 10000, 10000, 0, 0, 0, 0, 10000, 2, 2, 0, 0, 2},
               {"1601/7", 14, 0, 0, 0, 120000, 0, 120000, 0, 120000, 0, 0, 1, 1, 1},
               {"1601/9", 14, 0, 500, 500, 0, 0, 0, 0, 500, 1, 1, 0, 0, 1},
               {"1602/5", 13, 1, 1000, 1400, 0, 0, 0, 400, 1400, 0, 0, 0, 0, 0},
               {"1602/9", 13, 1, 450, 450, 0, 0, 0, 0, 450, 0, 0, 0, 0, 0},
               {"2202/4", 7, 1, 5000, 4000, 1000, 0, 2000, 0, 3000, 0, 0, 0, 0, 0},
               {"4001/0", 0, 1, 214850, 206850, 0, 0, 8000, 0, 206850, 0, 0, 0, 0, 0},
               {"6001/0", 0, 1, 0, 3000, 0, 0, 0, 3000, 3000, 0, 0, 0, 0, 0},
               {"660201/6", 6, 0, 0, 200, 0, 0, 200, 0, 200, 0, 0, 0, 0, 0},
           });
    EXPECT_EQ(r.Text(r.Find({"kjdm"}, {"6001"}), "kjlb"), "3");
    EXPECT_EQ(r.Text(r.Find({"kjdm"}, {"2202"}), "kjlb"), "1");
}

TEST_F(SavedQueries, Kmfz5_StartMonthStartsFromTheOpeningRows) {
    // In the start month the month-start balance is the stored opening balance, and the totals
    // of the year to the month add March to the totals before it.
    const SqlRows r = Q("select * from JDY_YM_Kmfz5", "0", "z", "2024", "3");
    EXPECT_EQ(r.Count(), 12);
    EXPECT_EQ(r.Find({"kjdm", "fzdm1"}, {"1601", "7"}), -1);  // the car comes in April
    ExpectBalances(r, {
                          {"1001/0", 0, 0, 1000, 1200, 500, 0, 1000, 300, 1700, 0, 0, 0, 0, 0},
                          {"100201/1", 1, 0, 200000, 190000, 0, 500, 10000, 20500, 189500, 0, 0, 0, 0, 0},
                          {"10020201/2", 1, 0, 6800, 6800, 690, 0, 690, 0, 7490, 1000, 1000, 100, 100, 1100},
                          {"1122/3", 7, 0, 3000, 4000, 3000, 690, 5000, 1690, 6310, 0, 0, 0, 0, 0},
                          {"1602/5", 13, 1, 1000, 1200, 0, 200, 0, 400, 1400, 0, 0, 0, 0, 0},
                          {"6001/0", 0, 1, 0, 0, 0, 3000, 0, 3000, 3000, 0, 0, 0, 0, 0},
                          {"660201/6", 6, 0, 0, 0, 200, 0, 200, 0, 200, 0, 0, 0, 0, 0},
                      });
}

TEST_F(SavedQueries, Kmfz5_BalancesWithoutVouchersAppearBeforeTheFirstVoucher) {
    // February lies before every voucher (and before the start month): the opening rows still
    // appear, at their year-start balances, with nothing moved.
    const SqlRows r = Q("select * from JDY_YM_Kmfz5", "0", "z", "2024", "2");
    EXPECT_EQ(Keys(r), QStringList({"1001/0", "100201/1", "10020201/2", "1122/3", "1601/5", "1601/9", "1602/5",
                                    "1602/9", "2202/4", "4001/0"}));
    for (int i = 0; i < r.Count(); ++i) {
        SCOPED_TRACE(Keys(r)[i].toStdString());
        EXPECT_DOUBLE_EQ(r.Num(i, "JE"), r.Num(i, "ncJE"));
        EXPECT_DOUBLE_EQ(r.Num(i, "jeYE"), r.Num(i, "ncJE"));
        EXPECT_DOUBLE_EQ(r.Num(i, "slYE"), r.Num(i, "ncSL"));
        EXPECT_DOUBLE_EQ(r.Num(i, "jfjeLJ") + r.Num(i, "dfjeLJ") + r.Num(i, "jfjeYJ") + r.Num(i, "dfjeYJ"), 0);
    }
    // The 2024 rows of the year and the 2025 row of the next year stay apart; month 0 gives the
    // balance at the start of the year.
    for (const char* month : {"0", "1"}) {
        SCOPED_TRACE(month);
        const SqlRows next = Q("select kjdm, JE, jeYE from JDY_YM_Kmfz5", "0", "z", "2025", month);
        ASSERT_EQ(next.Count(), 1);
        EXPECT_EQ(next.Text(0, "kjdm"), "1001");
        EXPECT_DOUBLE_EQ(next.Num(0, "jeYE"), 1700);
    }
}

TEST_F(SavedQueries, Kmfz5_LinesBeforeASubjectsOpeningMonthAreLeftOut) {
    // February lines: cash has its opening row in March, whose balance already holds February,
    // so its line is left out; the office expense subject has no opening row and counts its
    // line from the start of the year.
    ASSERT_EQ(m_db->Exec("INSERT INTO pzGL (year, month, day, pzh, XhInPzh, zy, kjdm, fzdm1, jfje, dfje) VALUES "
                         "(2024, 2, 20, 1, 1, '补记', '1001', 0, 40, 0), "
                         "(2024, 2, 20, 1, 2, '补记', '660201', 6, 70, 0)")
                  .toStdString(),
              "");
    struct Case {
        const char* month;
        const char* key;
        double JE, jfjeYJ, jfjeLJ, jeYE;
    };
    const Case cases[] = {
        {"2", "1001/0", 1000, 0, 0, 1000},
        {"2", "660201/6", 0, 70, 70, 70},
        {"3", "1001/0", 1200, 500, 1000, 1700},
        {"3", "660201/6", 70, 200, 270, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.month) + " " + c.key);
        const SqlRows r = Q("select * from JDY_YM_Kmfz5", "0", "z", "2024", c.month);
        const int i = r.Find({"kjdm", "fzdm1"}, QString(c.key).split('/'));
        ASSERT_GE(i, 0);
        EXPECT_DOUBLE_EQ(r.Num(i, "JE"), c.JE);
        EXPECT_DOUBLE_EQ(r.Num(i, "jfjeYJ"), c.jfjeYJ);
        EXPECT_DOUBLE_EQ(r.Num(i, "jfjeLJ"), c.jfjeLJ);
        EXPECT_DOUBLE_EQ(r.Num(i, "jeYE"), c.jeYE);
    }
}

TEST_F(SavedQueries, Kmfz5_MonthEndBalancesFollowFromTheYearStartAndTheTotals) {
    // A new account set starting in the next month takes jeYE and the totals (partial copy): the
    // relation of the opening balances must hold for every row, and the books balance.
    for (const char* month : {"2", "3", "4", "12"}) {
        SCOPED_TRACE(month);
        const SqlRows r = Q("select * from JDY_YM_Kmfz5", "0", "z", "2024", month);
        double debit = 0, credit = 0;
        for (int i = 0; i < r.Count(); ++i) {
            SCOPED_TRACE(Keys(r)[i].toStdString());
            const double s = r.Value(i, "kjfx").toInt() == 0 ? 1 : -1;
            EXPECT_NEAR(r.Num(i, "ncJE") + s * (r.Num(i, "jfjeLJ") - r.Num(i, "dfjeLJ")), r.Num(i, "jeYE"), 1e-6);
            EXPECT_NEAR(r.Num(i, "JE") + s * (r.Num(i, "jfjeYJ") - r.Num(i, "dfjeYJ")), r.Num(i, "jeYE"), 1e-6);
            EXPECT_NEAR(r.Num(i, "ncSL") + s * (r.Num(i, "jfslLJ") - r.Num(i, "dfslLJ")), r.Num(i, "slYE"), 1e-6);
            (s > 0 ? debit : credit) += r.Num(i, "jeYE");
        }
        EXPECT_NEAR(debit, credit, 1e-6);
    }
}

TEST_F(SavedQueries, Kmfz5_CodeRangeTakesTheCodeAndEveryCodeBelowIt) {
    struct Case {
        const char *low, *high;
        QStringList keys;
    };
    const Case cases[] = {
        {"1001", "1001", {"1001/0"}},
        {"1002", "1002z", {"100201/1", "10020201/2"}},
        {"1601", "1601z", {"1601/5", "1601/7", "1601/9"}},
        {"16", "16z", {"1601/5", "1601/7", "1601/9", "1602/5", "1602/9"}},
        {"660201", "660201", {"660201/6"}},
        {"1001z", "1001", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.low) + ".." + c.high);
        EXPECT_EQ(Keys(Q("select * from JDY_YM_Kmfz5", c.low, c.high, "2024", "4")), c.keys);
    }
}

TEST_F(SavedQueries, Kmfz5_AsItsCallersOpenIt) {
    // Balance pop-up: one account and subject, or every subject of the account.
    SqlRows r = Q("select * from JDY_YM_kmfz5 where (fzdm1 = 2)", "10020201", "10020201", "2024", "4");
    ASSERT_EQ(r.Count(), 1);
    EXPECT_DOUBLE_EQ(r.Num(0, "jfjelj"), 690);
    EXPECT_DOUBLE_EQ(r.Num(0, "jfsllj"), 100);
    EXPECT_DOUBLE_EQ(r.Num(0, "slYE"), 1100);
    r = Q("select * from JDY_YM_kmfz5 ", "1601", "1601", "2024", "4");
    EXPECT_EQ(Keys(r), QStringList({"1601/5", "1601/7", "1601/9"}));
    // Price look-up of a line: the start month reads SL/JE, later months slYE/jeYE of the month before.
    r = Q("SELECT fzdm1,SL,JE,slYE,jeYE FROM jdy_ym_kmfz5 where fzdm1 = 2", "10020201", "10020201", "2024", "3");
    ASSERT_EQ(r.Count(), 1);
    EXPECT_DOUBLE_EQ(r.Num(0, "SL"), 1000);
    EXPECT_DOUBLE_EQ(r.Num(0, "JE"), 6800);
    EXPECT_DOUBLE_EQ(r.Num(0, "slYE"), 1100);
    EXPECT_DOUBLE_EQ(r.Num(0, "jeYE"), 7490);
    // Partial copy: the subject's currency flag joined in under its own name.
    r = Q(" SELECT c.*, d.sx AS fzsx FROM (select * FROM JDY_YM_Kmfz5 ) AS c  LEFT JOIN fzkmGL AS d ON c.fzdm1=d.id",
          "0", "z", "2024", "3");
    EXPECT_EQ(r.Count(), 12);
    EXPECT_EQ(r.fields.filter("fzsx", Qt::CaseInsensitive).size(), 1);
    EXPECT_EQ(r.Text(r.Find({"kjdm"}, {"10020201"}), "fzsx"), "1");
    // Import of auxiliary subjects with a balance at a month's end.
    r = Q("select year,month,kjdm,fzdm1,slYE,jeYE from jdy_ym_kmfz5", "0", "z", "2024", "4");
    EXPECT_EQ(r.Count(), 13);
    EXPECT_EQ(r.fields, QStringList({"year", "month", "kjdm", "fzdm1", "slYE", "jeYE"}));
}

TEST_F(SavedQueries, Kmfz5_TheAmountsOnlyFormGivesTheSameAmounts) {
    // The account summaries read the amounts-only form; it must follow every rule of the full
    // one: before, in and after the start month, lines before a subject's opening month, a later
    // year, part of the code range and text that is not a number.
    ASSERT_EQ(m_db->Exec("INSERT INTO pzGL (year, month, day, pzh, XhInPzh, zy, kjdm, fzdm1, jfje, dfje) VALUES "
                         "(2024, 2, 20, 1, 1, '补记', '1001', 0, 40, 0), "
                         "(2024, 2, 20, 1, 2, '补记', '660201', 6, 70, 0)")
                  .toStdString(),
              "");
    const QString columns = "year, month, kjdm, fzdm1, ncJE, JE, jfjeYJ, dfjeYJ, jfjeLJ, dfjeLJ, jeYE";
    const QStringList asks[] = {
        {"0", "z", "2024", "1"},       {"0", "z", "2024", "2"}, {"0", "z", "2024", "3"}, {"0", "z", "2024", "4"},
        {"0", "z", "2024", "12"},      {"0", "z", "2025", "1"}, {"0", "z", "2025", "6"}, {"16", "16z", "2024", "4"},
        {"1001", "1001", "2024", "3"}, {"0", "z", "abc", "4"},  {"0", "z", "2024", ""},
    };
    for (const QStringList& a : asks) {
        SCOPED_TRACE(a.join(",").toStdString());
        const SqlRows full = Q(QString("SELECT %1 FROM JDY_YM_Kmfz5").arg(columns), a[0], a[1], a[2], a[3]);
        const SqlRows amounts = Q(QString("SELECT %1 FROM JDY_YM_Kmfz5_je").arg(columns), a[0], a[1], a[2], a[3]);
        EXPECT_EQ(amounts.rows, full.rows);
    }
}

// ---------------------------------------------------------------------------------------------
// Accounts and auxiliary subjects.

TEST_F(SavedQueries, LeafAccountsWithTheirAttributeCaptions) {
    SqlRows r = Q("select * from kjkmEndALL");
    EXPECT_EQ(Column(r, "dm"),
              QStringList({"1001", "100201", "10020201", "1122", "1601", "1602", "2202", "4001", "6001", "660201"}));
    for (const char* f : {"dm", "mc", "py", "wb", "lb", "fx", "sx", "jc", "hb", "mj"}) EXPECT_TRUE(r.Has(f)) << f;
    r = Q("select * from kjkmEndALL where ((sx=13) or (lb=4) or (lb=5))");
    EXPECT_EQ(Column(r, "dm"), QStringList({"1602", "660201"}));
    r = Q("select * from kjkmEndALL  order by dm DESC");
    EXPECT_EQ(r.Text(0, "dm"), "660201");

    r = Q("SELECT * FROM kjkmEndALL_sx");
    ASSERT_EQ(r.Count(), 10);
    const QStringList captions = Column(r, "sx1");
    EXPECT_EQ(captions, QStringList({"(无)", "户头", "户头", "单位", "固定资产原值", "固定资产折旧", "单位", "(无)",
                                     "(无)", "部门"}));
    EXPECT_EQ(r.Text(1, "mc"), "工行");
}

TEST_F(SavedQueries, AuxiliarySubjectsUsableByAnAccount) {
    struct Case {
        const char *kind, *account;
        QStringList ids;
    };
    const Case cases[] = {
        {"1", "100201", {"1", "2"}},
        {"2", "100201", {"1", "2"}},  // a journal attribute reads as its kind group
        {"7", "1122", {"3"}},         // 乙公司 is reserved for 2202
        {"7", "2202", {"3", "4"}},
        {"13", "1602", {"5", "8", "9", "7"}},  // by pinyin code: dn, dyj, jsb, qc
        {"14", "1601", {"5", "8", "9", "7"}},
        {"6", "660201", {"6"}},
        {"5", "1001", {}},
        {"x", "1601", {}},
        {"", "1601", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.account);
        const SqlRows r = Q("SELECT * FROM fzkmGL_sx_1bh1kj", c.kind, c.account);
        EXPECT_EQ(Column(r, "id"), c.ids);
    }
    SqlRows r = Q("SELECT * FROM fzkmGL_sx_1bh1kj", "1", "10020201");
    ASSERT_EQ(r.Count(), 2);
    for (const char* f : {"id", "mc", "py", "wb", "bh1", "sx"}) EXPECT_TRUE(r.Has(f)) << f;
    EXPECT_EQ(r.Text(1, "mc"), "中行美元户");
    EXPECT_EQ(r.Text(1, "sx"), "1");
    EXPECT_EQ(r.Text(1, "bh1"), "户头");

    r = Q("SELECT * FROM fzkmGL_sx_all");
    EXPECT_EQ(Column(r, "id"), QStringList({"1", "2", "6", "3", "4", "5", "8", "9", "7"}));
    EXPECT_EQ(Column(r, "bh1"),
              QStringList({"户头", "户头", "部门", "单位", "单位", "固定资产", "固定资产", "固定资产", "固定资产"}));
}

// ---------------------------------------------------------------------------------------------
// Voucher numbers.

TEST_F(SavedQueries, VoucherNumbersOfAMonth) {
    SqlRows r = Q("select * from Pzh_YMPzhSum where year = 2024 and month = 3");
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(r.Text(0, "pzhMax"), "5");
    r = Q("select * from Pzh_YMPzhSum where year = 2024 and month = 4");
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(r.Text(0, "pzhMax"), "2");
    EXPECT_EQ(Q("select * from Pzh_YMPzhSum where year = 2024 and month = 5").Count(), 0);

    r = Q("select * from Pzh_YMPzhALL where (year = 2024) and (month = 3)");
    EXPECT_EQ(Column(r, "pzh"), QStringList({"1", "2", "3", "5"}));  // one row per number, ascending
    EXPECT_EQ(Q("select * from Pzh_YMPzhALL where (year = 2023) and (month = 3)").Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Opening balances by level-1 account, leaf account and auxiliary subject.

TEST_F(SavedQueries, OpeningBalancesInThreeViews) {
    SqlRows r = Q("select * from YE_NC_kmfz1", "0", "z", "2024");
    EXPECT_EQ(Keys(r), QStringList({"1001/0", "100201/1", "10020201/2", "1122/3", "1601/5", "1601/9", "1602/5",
                                    "1602/9", "2202/4", "4001/0"}));
    int i = r.Find({"kjdm", "fzdm1"}, {"1601", "5"});
    EXPECT_EQ(r.Text(i, "kjkmmc"), "固定资产");
    EXPECT_EQ(r.Text(i, "fzkmmc"), "电脑");
    EXPECT_DOUBLE_EQ(r.Num(i, "ncSL"), 2);
    EXPECT_DOUBLE_EQ(r.Num(i, "SL"), 2);
    i = r.Find({"kjdm", "fzdm1"}, {"1602", "5"});
    EXPECT_EQ(r.Text(i, "kjfx"), "1");
    EXPECT_DOUBLE_EQ(r.Num(i, "dfjeLJ"), 200);
    EXPECT_DOUBLE_EQ(r.Num(i, "JE"), 1200);
    EXPECT_EQ(r.Text(r.Find({"kjdm"}, {"1001"}), "fzkmmc"), "");
    for (const char* f : {"year", "kjdm", "kjkmmc", "fzkmmc", "kjfx", "ncJE", "ncSL", "jfjeLJ", "dfjeLJ", "JE",
                          "jfslLJ", "dfslLJ", "SL"})
        EXPECT_TRUE(r.Has(f)) << f;

    r = Q("select * from YE_NC_kmmx1", "0", "z", "2024");
    EXPECT_EQ(Column(r, "dm"), QStringList({"1001", "100201", "10020201", "1122", "1601", "1602", "2202", "4001"}));
    i = r.Find({"dm"}, {"1602"});
    EXPECT_EQ(r.Text(i, "mc"), "累计折旧");
    EXPECT_DOUBLE_EQ(r.Num(i, "ncJE1"), 1450);
    EXPECT_DOUBLE_EQ(r.Num(i, "dfjeLJ1"), 200);
    EXPECT_DOUBLE_EQ(r.Num(i, "JE1"), 1650);

    r = Q("select * from YE_NC_kmzz1", "0", "z", "2024");
    EXPECT_EQ(Column(r, "dm"), QStringList({"1001", "1002", "1122", "1601", "1602", "2202", "4001"}));
    i = r.Find({"dm"}, {"1002"});
    EXPECT_EQ(r.Text(i, "mc"), "银行存款");
    EXPECT_EQ(r.Text(i, "year"), "2024");
    EXPECT_DOUBLE_EQ(r.Num(i, "ncJE1"), 206800);
    EXPECT_DOUBLE_EQ(r.Num(i, "jfjeLJ1"), 10000);
    EXPECT_DOUBLE_EQ(r.Num(i, "dfjeLJ1"), 20000);
    EXPECT_DOUBLE_EQ(r.Num(i, "JE1"), 196800);
    // Column sums of the window split by normal side: both sides agree.
    double nc[2] = {0, 0}, je[2] = {0, 0};
    for (int k = 0; k < r.Count(); ++k) {
        const int side = r.Value(k, "kjfx").toInt() == 0 ? 0 : 1;
        nc[side] += r.Num(k, "ncJE1");
        je[side] += r.Num(k, "JE1");
    }
    EXPECT_DOUBLE_EQ(nc[0], 221300);
    EXPECT_DOUBLE_EQ(nc[1], 221300);
    EXPECT_DOUBLE_EQ(je[0], 212500);
    EXPECT_DOUBLE_EQ(je[1], 212500);

    EXPECT_EQ(Q("select * from YE_NC_kmzz1", "0", "z", "2025").Count(), 1);
    EXPECT_EQ(Column(Q("select * from YE_NC_kmmx1", "1601", "1602z", "2024"), "dm"), QStringList({"1601", "1602"}));
}

// ---------------------------------------------------------------------------------------------
// Fixed assets: the computer (2 units, 10000, 1200 depreciated before March, 100 per unit and
// month), the car (bought in April, 1000 a month), the old machine (500 with 450 depreciated, 100
// a month), the printer (no balance). March's automatic voucher depreciated the computer by 200.

TEST_F(SavedQueries, FixedAssetInventoryAtTheMonthEnd) {
    const SqlRows r = Q("select * from gdzc_pcb", "2024", "4", "0");
    EXPECT_EQ(Column(r, "mc"), QStringList({"电脑", "打印机", "旧设备", "汽车"}));
    struct Expect {
        const char* mc;
        double sl, dj, je, zj, net;
    };
    const Expect rows[] = {
        {"电脑", 2, 5000, 10000, 1400, 8600},
        {"打印机", 0, 0, 0, 0, 0},
        {"旧设备", 1, 500, 500, 450, 50},
        {"汽车", 1, 120000, 120000, 0, 120000},
    };
    for (const Expect& e : rows) {
        SCOPED_TRACE(e.mc);
        const int i = r.Find({"mc"}, {QString::fromUtf8(e.mc)});
        ASSERT_GE(i, 0);
        EXPECT_DOUBLE_EQ(r.Num(i, "gdzcSL"), e.sl);
        EXPECT_DOUBLE_EQ(r.Num(i, "gdzcDJ"), e.dj);
        EXPECT_DOUBLE_EQ(r.Num(i, "gdzcJE"), e.je);
        EXPECT_DOUBLE_EQ(r.Num(i, "ljzjJE"), e.zj);
        EXPECT_DOUBLE_EQ(r.Num(i, "netValue"), e.net);
    }
    // The pop-up's own statement, filtered to one asset.
    const SqlRows one = Q("select * from gdzc_pcb where (gdzcJE>0) and (netValue>0) and (id=5)", "2024", "4", "0");
    ASSERT_EQ(one.Count(), 1);
    EXPECT_DOUBLE_EQ(one.Num(0, "netValue"), 8600);
    EXPECT_EQ(Q("select * from gdzc_pcb where (gdzcJE>0) and (netValue>0)", "2024", "4", "0").Count(), 3);
}

TEST_F(SavedQueries, DepreciationOfTheMonthByAssetAndByExpenseAccount) {
    struct Case {
        const char *month, *mode;
        QStringList assets;       // names, in the query's order
        QList<double> zj1m, net;  // per asset
        double charged;           // zj1m_km of 660201/6
    };
    const Case cases[] = {
        // Mode "0": what is held at the start of the month; the car bought in April waits.
        {"4", "0", {"电脑", "旧设备"}, {200, 100}, {8600, 50}, 250},
        // Mode "1": assets added in the month count too.
        {"4", "1", {"电脑", "旧设备", "汽车"}, {200, 100, 1000}, {8600, 50, 120000}, 1250},
        // The start month depreciates from the opening balances.
        {"3", "0", {"电脑", "旧设备"}, {200, 100}, {8800, 50}, 250},
        // The computer's plan starts in March; the old machine's runs from 2023-01 to 2024-12.
        {"2", "0", {"旧设备"}, {100}, {50}, 50},
        {"12", "0", {"电脑", "旧设备", "汽车"}, {200, 100, 1000}, {8600, 50, 120000}, 1250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.month) + " mode " + c.mode);
        const SqlRows r = Q("select * from gdzc_zjb1", "2024", c.month, c.mode);
        EXPECT_EQ(Column(r, "mc"), c.assets);
        for (int i = 0; i < r.Count() && i < c.zj1m.size(); ++i) {
            EXPECT_DOUBLE_EQ(r.Num(i, "zj1m"), c.zj1m[i]);
            EXPECT_DOUBLE_EQ(r.Num(i, "netValue"), c.net[i]);
            EXPECT_TRUE(r.Has("id"));
        }
        // The expense side carries what the asset lines credit: the old machine only its net
        // value of 50.
        const SqlRows k = Q("select * from gdzc_zjb2", "2024", c.month, c.mode);
        ASSERT_EQ(k.Count(), 1);
        EXPECT_EQ(k.Text(0, "f_kjdm"), "660201");
        EXPECT_EQ(k.Text(0, "f_fzdm1"), "6");
        EXPECT_DOUBLE_EQ(k.Num(0, "zj1m_km"), c.charged);
    }
}

// ---------------------------------------------------------------------------------------------
// Foreign-currency balances and the voucher lines of a year.

TEST_F(SavedQueries, ForeignCurrencyBalancesAtTheMonthEnd) {
    SqlRows r = Q("select * from wb_ye_mc", "0", "z", "2024", "4");
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(r.Text(0, "kjdm"), "10020201");
    EXPECT_EQ(r.Text(0, "fzdm1"), "2");
    EXPECT_EQ(r.Text(0, "kjlb"), "0");
    EXPECT_EQ(r.Text(0, "kjfx"), "0");
    EXPECT_EQ(r.Text(0, "kjsx"), "1");
    EXPECT_DOUBLE_EQ(r.Num(0, "slYE"), 1100);
    EXPECT_DOUBLE_EQ(r.Num(0, "jeYE"), 7490);
    EXPECT_EQ(r.Text(0, "wbMC"), "美元");
    r = Q("select * from wb_ye_mc", "0", "z", "2024", "2");
    ASSERT_EQ(r.Count(), 1);
    EXPECT_DOUBLE_EQ(r.Num(0, "slYE"), 1000);
    EXPECT_DOUBLE_EQ(r.Num(0, "jeYE"), 6800);
}

TEST_F(SavedQueries, VoucherLinesOfTheYearWithNames) {
    SqlRows r = Q("select * from A4", "0", "z", "2024");
    ASSERT_EQ(r.Count(), 12);
    for (const char* f :
         {"year",  "month", "day",   "pzh",   "fjs",     "zy",       "kjdm",  "kjkmmc", "fzkmmc1", "jfje",  "dfje",
          "jfsl",  "jfdj",  "dfsl",  "dfdj",  "kjsx",    "fzsx",     "fzdm1", "fzdm2",  "fzkmmc2", "qtxx1", "qtxx2",
          "zdRen", "shRen", "jzRen", "zgRen", "IsAuto1", "IsCheck1", "IsJz1", "bz",     "XhInPzh", "id"})
        EXPECT_TRUE(r.Has(f)) << f;
    EXPECT_EQ(Column(r, "pzh"), QStringList({"1", "1", "2", "2", "3", "3", "5", "5", "1", "1", "2", "2"}));
    EXPECT_EQ(Column(r, "kjkmmc").mid(4, 2), QStringList({"中行美元", "应收账款"}));
    EXPECT_EQ(Column(r, "fzkmmc1").mid(4, 4), QStringList({"中行美元户", "甲公司", "办公室", "电脑"}));
    EXPECT_EQ(Column(r, "IsAuto1"), QStringList({"", "", "", "", "", "", "是", "是", "", "", "", ""}));
    EXPECT_EQ(r.Text(11, "fzkmmc2"), "乙公司");
    EXPECT_EQ(r.Text(11, "qtxx1"), "转账支票");

    // As the voucher list and the print engine restrict it.
    r = Q("select * from A4 where (month = 4) and (pzh >= 1) and (pzh <= 1) order by pzh, XhInPzh, id", "0", "z",
          "2024");
    EXPECT_EQ(Column(r, "kjdm"), QStringList({"1601", "100201"}));
    EXPECT_EQ(Column(Q("select * from A4", "1601", "1601z", "2024"), "fzkmmc1"), QStringList({"汽车"}));
    EXPECT_EQ(Q("select * from A4", "0", "z", "2023").Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Voucher statistics: per month, per voucher, and what is wrong with them.

TEST_F(SavedQueries, VoucherTotalsPerMonthAndPerVoucher) {
    SqlRows r = Q("select * from JD_YM", "0", "z", "2024");
    EXPECT_EQ(Column(r, "month"), QStringList({"3", "4"}));
    EXPECT_EQ(Column(r, "year"), QStringList({"2024", "2024"}));
    // March: cash 500, the sale 3000, dollars 690, depreciation 200.
    EXPECT_EQ(Column(r, "jfjeHJ"), QStringList({"4390", "121000"}));
    EXPECT_EQ(Column(r, "dfjeHJ"), QStringList({"4390", "121000"}));
    r = Q("select * from JD_YM_Pzh", "0", "z", "2024");
    EXPECT_EQ(Keys(r, "month", "pzh"), QStringList({"3/1", "3/2", "3/3", "3/5", "4/1", "4/2"}));
    EXPECT_EQ(Column(r, "jfjeHJ"), QStringList({"500", "3000", "690", "200", "120000", "1000"}));
    EXPECT_EQ(Column(r, "dfjeHJ"), Column(r, "jfjeHJ"));
    EXPECT_EQ(Q("select * from JD_YM_Not", "0", "z", "2024").Count(), 0);
    EXPECT_EQ(Q("select * from JD_YM_Pzh_Not", "0", "z", "2024").Count(), 0);
    // As the statistics window restricts them.
    EXPECT_EQ(Column(Q("select * from JD_YM where (month >= 4) and (month <= 12)", "0", "z", "2024"), "month"),
              QStringList({"4"}));
    EXPECT_EQ(Q("select * from JD_YM", "0", "z", "2023").Count(), 0);

    r = Q("select * from Pzh_YMPzhSum");
    EXPECT_EQ(Keys(r, "month", "pzhMax"), QStringList({"3/5", "4/2"}));
    EXPECT_EQ(Column(r, "pzhSum"), QStringList({"4", "2"}));  // March has no voucher 4
    EXPECT_EQ(Q("select * from Pzh_YMPzhIllegal").Count(), 0);
}

TEST_F(SavedQueries, UnbalancedVouchersAndIllegalNumbersAreFound) {
    // April gets a third voucher of one debit line; May a voucher numbered 0 that balances.
    ASSERT_EQ(m_db->Exec("INSERT INTO pzGL (year, month, day, pzh, XhInPzh, kjdm, jfje, dfje) VALUES "
                         "(2024, 4, 20, 3, 1, '1001', 10.5, 0), (2024, 5, 1, 0, 1, '1001', 7, 0), "
                         "(2024, 5, 1, 0, 2, '4001', 0, 7)")
                  .toStdString(),
              "");
    SqlRows r = Q("select * from JD_YM_Not", "0", "z", "2024");
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(r.Text(0, "month"), "4");
    EXPECT_DOUBLE_EQ(r.Num(0, "jfjeHJ"), 121010.5);
    EXPECT_DOUBLE_EQ(r.Num(0, "dfjeHJ"), 121000);
    r = Q("select * from JD_YM_Pzh_Not where (( month >= 1) and ( month <= 12))", "0", "z", "2024");
    EXPECT_EQ(Keys(r, "month", "pzh"), QStringList({"4/3"}));
    EXPECT_DOUBLE_EQ(r.Num(0, "jfjeHJ"), 10.5);
    EXPECT_DOUBLE_EQ(r.Num(0, "dfjeHJ"), 0);
    r = Q("select * from Pzh_YMPzhIllegal where (year = 2024) and (month >= 1) and (month <= 12)");
    EXPECT_EQ(Keys(r, "month", "pzh"), QStringList({"5/0"}));  // one row for the voucher's two lines
    r = Q("select * from Pzh_YMPzhSum where year = 2024 and month = 4");
    EXPECT_EQ(r.Text(0, "pzhMax"), "3");
    EXPECT_EQ(r.Text(0, "pzhSum"), "3");
}

// ---------------------------------------------------------------------------------------------
// Account summary: debit and credit per month at three levels.

TEST_F(SavedQueries, MonthSummariesAtThreeLevels) {
    SqlRows r = Q("select * from JD_YM_kmzz", "0", "z", "2024");
    EXPECT_EQ(Keys(r, "kjdm", "month"),
              QStringList({"1001/3", "1002/3", "1002/4", "1122/3", "1601/4", "1602/3", "2202/4", "6001/3", "6602/3"}));
    struct Sum {
        const char *key, *mc;
        double jf, df;
    };
    const Sum level1[] = {
        {"1002/3", "银行存款", 690, 500},  // dollars in, cash drawn
        {"1002/4", "银行存款", 0, 121000},
        {"6602/3", "管理费用", 200, 0},
        {"1122/3", "应收账款", 3000, 690},
    };
    for (const Sum& e : level1) {
        SCOPED_TRACE(e.key);
        const QStringList k = QString(e.key).split('/');
        const int i = r.Find({"kjdm", "month"}, k);
        ASSERT_GE(i, 0);
        EXPECT_EQ(r.Text(i, "mc"), QString::fromUtf8(e.mc));
        EXPECT_EQ(r.Text(i, "year"), "2024");
        EXPECT_DOUBLE_EQ(r.Num(i, "jfjeHJ"), e.jf);
        EXPECT_DOUBLE_EQ(r.Num(i, "dfjeHJ"), e.df);
    }

    // The detail level has leaf accounts only, so that adding its rows by code prefix gives the
    // level-1 figures once.
    r = Q("select * from JD_YM_kmmx1", "0", "z", "2024");
    EXPECT_EQ(Keys(r, "kjdm", "month"), QStringList({"1001/3", "100201/3", "100201/4", "10020201/3", "1122/3", "1601/4",
                                                     "1602/3", "2202/4", "6001/3", "660201/3"}));
    EXPECT_EQ(r.Text(r.Find({"kjdm"}, {"660201"}), "mc"), "折旧费");
    double jf = 0, df = 0;
    for (int i = 0; i < r.Count(); ++i)
        if (r.Text(i, "kjdm").startsWith("1002")) {
            jf += r.Num(i, "jfjeHJ");
            df += r.Num(i, "dfjeHJ");
        }
    EXPECT_DOUBLE_EQ(jf, 690);
    EXPECT_DOUBLE_EQ(df, 121500);

    r = Q("select * from JD_YM_kmfz1", "0", "z", "2024");
    EXPECT_EQ(r.Count(), 10);
    int i = r.Find({"kjdm", "fzdm1"}, {"10020201", "2"});
    EXPECT_EQ(r.Text(i, "kjkmmc"), "中行美元");
    EXPECT_EQ(r.Text(i, "fzkmmc"), "中行美元户");
    EXPECT_DOUBLE_EQ(r.Num(i, "jfjeHJ"), 690);
    EXPECT_DOUBLE_EQ(r.Num(i, "jfslHJ"), 100);
    i = r.Find({"kjdm", "fzdm1"}, {"1601", "7"});
    EXPECT_EQ(r.Text(i, "month"), "4");
    EXPECT_EQ(r.Text(i, "fzkmmc"), "汽车");
    EXPECT_DOUBLE_EQ(r.Num(i, "jfslHJ"), 1);
    EXPECT_DOUBLE_EQ(r.Num(i, "dfslHJ"), 0);
    EXPECT_EQ(r.Text(r.Find({"kjdm"}, {"6001"}), "fzkmmc"), "");
    // As the window asks for a month range.
    r = Q("select * from JD_YM_kmfz1 where (month >= 4) and (month <= 4) order by kjdm, fzkmmc, year, month", "0", "z",
          "2024");
    EXPECT_EQ(Keys(r), QStringList({"100201/1", "1601/7", "2202/4"}));
}

// ---------------------------------------------------------------------------------------------
// Opening balances of a year, as the data check compares them.

TEST_F(SavedQueries, OpeningBalanceTotalsOfTheYear) {
    SqlRows r = Q("SELECT * FROM YE_NC_YM ", "0", "z", "2024");
    ASSERT_EQ(r.Count(), 1);
    // Year start: debit side 1000 + 200000 + 6800 + 3000 + 10000 + 500, credit side 1000 + 450 +
    // 5000 + 214850; the totals before March and the March start balances likewise.
    EXPECT_DOUBLE_EQ(r.Num(0, "ncjfYE"), 221300);
    EXPECT_DOUBLE_EQ(r.Num(0, "ncdfYE"), 221300);
    EXPECT_DOUBLE_EQ(r.Num(0, "jfLJ"), 21500);
    EXPECT_DOUBLE_EQ(r.Num(0, "dfLJ"), 21500);
    EXPECT_DOUBLE_EQ(r.Num(0, "jfYE"), 212500);
    EXPECT_DOUBLE_EQ(r.Num(0, "dfYE"), 212500);
    // The next year holds only the cash row: its sides differ, which the check reports.
    r = Q("SELECT * FROM YE_NC_YM ", "0", "z", "2025");
    ASSERT_EQ(r.Count(), 1);
    EXPECT_DOUBLE_EQ(r.Num(0, "ncjfYE"), 1700);
    EXPECT_DOUBLE_EQ(r.Num(0, "ncdfYE"), 0);
    r = Q("SELECT * FROM YE_NC_YM ", "0", "z", "2023");
    ASSERT_EQ(r.Count(), 1);
    EXPECT_DOUBLE_EQ(r.Num(0, "ncjfYE"), 0);
}

// ---------------------------------------------------------------------------------------------
// Debit/credit/balance overview: level-1, detail and auxiliary rows of a month.

struct OverviewRow {
    const char *code, *name;
    int fx;
    double nc, jfYJ, dfYJ, jfLJ, dfLJ, ye;
};

void ExpectOverview(const SqlRows& r, const std::vector<OverviewRow>& expected) {
    for (const OverviewRow& e : expected) {
        SCOPED_TRACE(e.code);
        const int i = r.Find({"科目代码"}, {e.code});
        ASSERT_GE(i, 0);
        EXPECT_EQ(r.Text(i, "科目名称"), QString::fromUtf8(e.name));
        EXPECT_EQ(r.Value(i, "余额方向").toInt(), e.fx);
        EXPECT_DOUBLE_EQ(r.Num(i, "年初余额"), e.nc);
        EXPECT_DOUBLE_EQ(r.Num(i, "借方月计"), e.jfYJ);
        EXPECT_DOUBLE_EQ(r.Num(i, "贷方月计"), e.dfYJ);
        EXPECT_DOUBLE_EQ(r.Num(i, "借方累计"), e.jfLJ);
        EXPECT_DOUBLE_EQ(r.Num(i, "贷方累计"), e.dfLJ);
        EXPECT_DOUBLE_EQ(r.Num(i, "余额"), e.ye);
    }
}

TEST_F(SavedQueries, OverviewOfLevelOneAccounts) {
    const SqlRows r = Q("select * from JDY_YM_kmzz2", "0", "z", "2024", "4");
    EXPECT_EQ(Column(r, "科目代码"),
              QStringList({"1001", "1002", "1122", "1601", "1602", "2202", "4001", "6001", "6602"}));
    ExpectOverview(r, {
                          // code  name      fx    年初    借月    贷月   借累   贷累     余额
                          {"1002", "银行存款", 0, 206800, 0, 121000, 10690, 141500, 75990},
                          {"1601", "固定资产", 0, 10500, 120000, 0, 120000, 0, 130500},
                          {"1602", "累计折旧", 1, 1450, 0, 0, 0, 400, 1850},
                          {"2202", "应付账款", 1, 5000, 1000, 0, 2000, 0, 3000},
                          {"6602", "管理费用", 0, 0, 0, 0, 200, 0, 200},
                      });
    // The month-end balances of both sides agree.
    double side[2] = {0, 0};
    for (int i = 0; i < r.Count(); ++i) side[r.Value(i, "余额方向").toInt() == 0 ? 0 : 1] += r.Num(i, "余额");
    EXPECT_DOUBLE_EQ(side[0], 214700);
    EXPECT_DOUBLE_EQ(side[1], 214700);

    // The T-accounts' figures of the same rows, with the month-start balance.
    SqlRows t = Q("select * from JDY_YM_Kmzz1", "0", "z", "2024", "4");
    EXPECT_EQ(Column(t, "kjdm"), Column(r, "科目代码"));
    int i = t.Find({"kjdm"}, {"1002"});
    EXPECT_EQ(t.Text(i, "mc"), "银行存款");
    EXPECT_EQ(t.Text(i, "kjfx"), "0");
    EXPECT_DOUBLE_EQ(t.Num(i, "ncYE0"), 206800);
    EXPECT_DOUBLE_EQ(t.Num(i, "ncYE1"), 196990);  // 190000 - 500 + 6800 + 690
    EXPECT_DOUBLE_EQ(t.Num(i, "jfYJ"), 0);
    EXPECT_DOUBLE_EQ(t.Num(i, "dfYJ"), 121000);
    EXPECT_DOUBLE_EQ(t.Num(i, "jfLJ"), 10690);
    EXPECT_DOUBLE_EQ(t.Num(i, "dfLJ"), 141500);
    EXPECT_DOUBLE_EQ(t.Num(i, "YE"), 75990);
    t = Q("select * from JDY_YM_Kmzz1", "0", "z", "2024", "3");  // the start month
    EXPECT_DOUBLE_EQ(t.Num(t.Find({"kjdm"}, {"1002"}), "ncYE1"), 196800);
    EXPECT_DOUBLE_EQ(t.Num(t.Find({"kjdm"}, {"1602"}), "ncYE1"), 1650);
}

TEST_F(SavedQueries, OverviewOfLeafAccountsAndAuxiliarySubjects) {
    SqlRows r = Q("select * from JDY_YM_kmmx2", "0", "z", "2024", "4");
    // Leaf accounts only: 1002 and 6602 are parents.
    EXPECT_EQ(Column(r, "科目代码"),
              QStringList({"1001", "100201", "10020201", "1122", "1601", "1602", "2202", "4001", "6001", "660201"}));
    ExpectOverview(r, {
                          {"100201", "工行", 0, 200000, 0, 121000, 10000, 141500, 68500},
                          {"10020201", "中行美元", 0, 6800, 0, 0, 690, 0, 7490},
                          {"1601", "固定资产", 0, 10500, 120000, 0, 120000, 0, 130500},
                          {"6001", "主营业务收入", 1, 0, 0, 0, 0, 3000, 3000},
                      });

    r = Q("select * from JDY_YM_Kmfz6", "0", "z", "2024", "4");
    EXPECT_EQ(r.Count(), 13);
    struct Sub {
        const char *key, *kjkmmc, *fzkmmc;
        int bh;
        double jeYE, slYE;
    };
    const Sub subs[] = {
        {"1001/0", "库存现金", "", 0, 1700, 0},       {"10020201/2", "中行美元", "中行美元户", 1, 7490, 1100},
        {"1122/3", "应收账款", "甲公司", 7, 6310, 0}, {"1601/7", "固定资产", "汽车", 13, 120000, 1},
        {"660201/6", "折旧费", "办公室", 6, 200, 0},
    };
    for (const Sub& e : subs) {
        SCOPED_TRACE(e.key);
        const int i = r.Find({"kjdm", "fzdm1"}, QString(e.key).split('/'));
        ASSERT_GE(i, 0);
        EXPECT_EQ(r.Text(i, "kjkmmc"), QString::fromUtf8(e.kjkmmc));
        EXPECT_EQ(r.Text(i, "fzkmmc"), QString::fromUtf8(e.fzkmmc));
        EXPECT_EQ(r.Value(i, "fzkmbh").toInt(), e.bh);
        EXPECT_DOUBLE_EQ(r.Num(i, "jeYE"), e.jeYE);
        EXPECT_DOUBLE_EQ(r.Num(i, "slYE"), e.slYE);
    }
    for (const char* f :
         {"kjfx", "ncJE", "jfjeYJ", "dfjeYJ", "jfjeLJ", "dfjeLJ", "ncSL", "jfslYJ", "dfslYJ", "jfslLJ", "dfslLJ"})
        EXPECT_TRUE(r.Has(f)) << f;
    // The cross table's kind filter and order.
    r = Q("select * from JDY_YM_Kmfz6 order by fzkmmc,kjdm", "0", "z", "2024", "4");
    EXPECT_EQ(r.Count(), 13);
}

// ---------------------------------------------------------------------------------------------
// Next year's opening balances and the universal summary's lines.

TEST_F(SavedQueries, YearEndBalancesOpenTheNextYear) {
    const SqlRows r = Q("select * from Nc6", "2024");
    EXPECT_EQ(Keys(r), QStringList({"1001/0", "100201/1", "10020201/2", "1122/3", "1601/5", "1601/7", "1601/9",
                                    "1602/5", "1602/9", "2202/4", "4001/0", "6001/0", "660201/6"}));
    struct End {
        const char* key;
        int kjsx, fzsx;
        double je, sl;
    };
    const End ends[] = {
        {"1001/0", 0, 0, 1700, 0},    {"100201/1", 1, 0, 68500, 0}, {"10020201/2", 1, 1, 7490, 1100},
        {"1601/7", 14, 0, 120000, 1}, {"1602/5", 13, 0, 1400, 0},   {"2202/4", 7, 0, 3000, 0},
        {"4001/0", 0, 0, 206850, 0},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.key);
        const int i = r.Find({"kjdm", "fzdm1"}, QString(e.key).split('/'));
        ASSERT_GE(i, 0);
        EXPECT_EQ(r.Value(i, "kjsx").toInt(), e.kjsx);
        EXPECT_EQ(r.Value(i, "fzsx").toInt(), e.fzsx);
        EXPECT_DOUBLE_EQ(r.Num(i, "ncJE"), e.je);
        EXPECT_DOUBLE_EQ(r.Num(i, "JE"), e.je);
        EXPECT_DOUBLE_EQ(r.Num(i, "ncSL"), e.sl);
        EXPECT_DOUBLE_EQ(r.Num(i, "SL"), e.sl);
    }
    // They are December's month-end balances.
    const SqlRows dec = Q("select * from JDY_YM_Kmfz5", "0", "z", "2024", "12");
    EXPECT_EQ(Keys(dec), Keys(r));
    EXPECT_EQ(Column(dec, "jeYE"), Column(r, "ncJE"));
    EXPECT_EQ(Column(Q("select * from Nc6", "2025"), "ncJE"), QStringList({"1700"}));
    EXPECT_EQ(Q("select * from Nc6", "2023").Count(), 0);
}

TEST_F(SavedQueries, VoucherLinesForTheUniversalSummary) {
    SqlRows r = Q("select * from A3", "0", "z", "2024");
    ASSERT_EQ(r.Count(), 12);
    for (const char* f : {"year", "month", "day", "pzh", "zy", "kjdm", "kjkmmc", "fzkmmc1", "jfSL", "jfDJ", "jfJE",
                          "dfSL", "dfDJ", "dfJE"})
        EXPECT_TRUE(r.Has(f)) << f;
    EXPECT_EQ(r.Text(4, "kjkmmc"), "中行美元");
    EXPECT_DOUBLE_EQ(r.Num(4, "jfDJ"), 6.9);

    r = Q("select * from A3_1j", "0", "z", "2024");
    ASSERT_EQ(r.Count(), 12);
    EXPECT_EQ(Column(r, "kjdm_1j"), QStringList({"1001", "1002", "1122", "6001", "1002", "1122", "6602", "1602", "1601",
                                                 "1002", "2202", "1002"}));
    EXPECT_EQ(r.Text(4, "kjkmmc"), "银行存款");
    EXPECT_EQ(r.Text(6, "kjkmmc"), "管理费用");
    EXPECT_EQ(r.Text(6, "fzkmmc1"), "办公室");
    // The summary's own statement, grouped by level-1 account.
    r =
        Q("select kjdm_1j, kjkmmc, count(*) as n, sum(jfJE) as jf, sum(dfJE) as df from A3_1j "
          "where month >= 3 and month <= 4 group by kjdm_1j, kjkmmc order by kjdm_1j",
          "0", "z", "2024");
    const int i = r.Find({"kjdm_1j"}, {"1002"});
    EXPECT_EQ(r.Text(i, "n"), "4");
    EXPECT_DOUBLE_EQ(r.Num(i, "jf"), 690);
    EXPECT_DOUBLE_EQ(r.Num(i, "df"), 121500);
}

// ---------------------------------------------------------------------------------------------
// Fixed-asset inventory by asset and by account.

TEST_F(SavedQueries, FixedAssetInventoryByAssetAndByCategory) {
    SqlRows r = Q("select * from gdzc_JDY_YM_51", "0", "z", "2024", "4");
    // The same figures as the inventory pop-up's, each asset under the account of its cost.
    const SqlRows pcb = Q("select * from gdzc_pcb", "2024", "4", "0");
    EXPECT_EQ(r.Count(), 4);
    ASSERT_EQ(pcb.Count(), 4);
    for (int k = 0; k < pcb.Count(); ++k) {
        SCOPED_TRACE(pcb.Text(k, "mc").toStdString());
        const int i = r.Find({"fzdm1"}, {pcb.Text(k, "id")});
        ASSERT_GE(i, 0);
        EXPECT_EQ(r.Text(i, "mc"), pcb.Text(k, "mc"));
        EXPECT_EQ(r.Text(i, "kjdm"), pcb.Num(k, "gdzcJE") > 0 ? "1601" : "");
        EXPECT_DOUBLE_EQ(r.Num(i, "slYE"), pcb.Num(k, "gdzcSL"));
        EXPECT_DOUBLE_EQ(r.Num(i, "jeYE"), pcb.Num(k, "gdzcJE"));
        EXPECT_DOUBLE_EQ(r.Num(i, "jeYE13"), pcb.Num(k, "ljzjJE"));
        EXPECT_DOUBLE_EQ(r.Num(i, "jeYE_netV"), pcb.Num(k, "netValue"));
    }
    const int pc = r.Find({"mc"}, {"电脑"});
    EXPECT_EQ(r.Text(pc, "kjkmmc"), "固定资产");
    EXPECT_EQ(r.Text(pc, "dwmc"), "台");
    EXPECT_EQ(r.Text(pc, "f_y2"), "2026");
    EXPECT_DOUBLE_EQ(r.Num(pc, "f_per_per"), 100);
    EXPECT_DOUBLE_EQ(r.Num(pc, "jeYE_netV"), 8600);  // 10000 less 1200 and March's 200
    for (const char* f : {"bz", "f_y1", "f_m1", "f_m2", "f_no", "f_lb", "f_firm", "f_buy_y", "f_buy_m", "f_use_y",
                          "f_resi_v", "f_depart", "f_status"})
        EXPECT_TRUE(r.Has(f)) << f;
    // The window's own restriction; March has no car yet.
    EXPECT_EQ(Q("select * from gdzc_JDY_YM_51 where (jeYE > 0) and (jeYE_netV > 0)", "0", "z", "2024", "4").Count(), 3);
    EXPECT_EQ(Q("select * from gdzc_JDY_YM_51 where (jeYE > 0) and (jeYE_netV > 0)", "0", "z", "2024", "3").Count(), 2);

    r = Q("select * from gdzc_JDY_YM_52", "0", "z", "2024", "4");
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(r.Text(0, "kjdm"), "1601");
    EXPECT_EQ(r.Text(0, "kjkmmc"), "固定资产");
    EXPECT_DOUBLE_EQ(r.Num(0, "jeYE_yz"), 130500);
    EXPECT_DOUBLE_EQ(r.Num(0, "jeYE_zj"), 1850);
    EXPECT_DOUBLE_EQ(r.Num(0, "jeYE_jz"), 128650);
}

// ---------------------------------------------------------------------------------------------
// The books: opening row, voucher lines, month and cumulative totals, each with the balance after
// it. Keys of a row: flag/month/pzh.

QStringList BookKeys(const SqlRows& r) {
    QStringList keys;
    for (int i = 0; i < r.Count(); ++i)
        keys.append(r.Text(i, "flag") + "/" + r.Text(i, "month") + "/" + r.Text(i, "pzh"));
    return keys;
}

TEST_F(SavedQueries, GeneralLedgerOfALevelOneAccount) {
    const SqlRows r = Q("select * from zbzz13 where (month >= 1) and (month <= 12)", "1002", "1002z", "2024");
    EXPECT_EQ(BookKeys(r),
              QStringList({"0/3/0", "3/3/1", "3/3/3", "8/3/0", "9/3/0", "3/4/1", "3/4/2", "8/4/0", "9/4/0"}));
    // Opening 190000 + 6800 in the start month; the totals from January take in the 10000 debit
    // and 20000 credit of January and February.
    EXPECT_EQ(Column(r, "zy"), QStringList({"上月结转", "提取现金", "收到外币货款", "月    计", "累    计", "购买汽车",
                                            "支付货款", "月    计", "累    计"}));
    EXPECT_EQ(Column(r, "jfje"), QStringList({"0", "0", "690", "690", "10690", "0", "0", "0", "10690"}));
    EXPECT_EQ(Column(r, "dfje"), QStringList({"0", "500", "0", "500", "20500", "120000", "1000", "121000", "141500"}));
    EXPECT_EQ(Column(r, "yeje").mid(0, 3), QStringList({"196800", "196300", "196990"}));
    EXPECT_EQ(Column(r, "yeje").mid(5, 2), QStringList({"76990", "75990"}));
    EXPECT_EQ(Column(r, "kjfx"), QStringList(r.Count(), "0"));
    EXPECT_EQ(r.Text(1, "day"), "5");
    EXPECT_EQ(r.Text(5, "fjs"), "3");

    // A credit-side account: the balance grows with credits.
    const SqlRows d = Q("select * from zbzz13", "1602", "1602z", "2024");
    EXPECT_EQ(BookKeys(d), QStringList({"0/3/0", "3/3/5", "8/3/0", "9/3/0"}));
    EXPECT_EQ(Column(d, "yeje").mid(0, 2), QStringList({"1650", "1850"}));
    EXPECT_EQ(d.Text(3, "dfje"), "400");
    EXPECT_EQ(d.Text(0, "kjfx"), "1");
    // A later year opens with the year before.
    const SqlRows n = Q("select * from zbzz13", "1001", "1001z", "2025");
    ASSERT_GE(n.Count(), 1);
    EXPECT_EQ(n.Text(0, "zy"), "上年结转");
    EXPECT_EQ(n.Text(0, "month"), "1");
    EXPECT_DOUBLE_EQ(n.Num(0, "yeje"), 1700);
    // The range stops at the next level-1 code.
    EXPECT_EQ(Q("select * from zbzz13 where flag = 3", "1001", "1001z", "2024").Count(), 1);
}

TEST_F(SavedQueries, EveryMonthTotalFollowsTheLastRowOfItsMonth) {
    // The readers take the row before a month total as the month's last row, and the balance
    // of the month's end from it; a cumulative total follows each month total.
    struct Book {
        const char *query, *low, *high;
    };
    const Book books[] = {
        {"zbzz13", "1002", "1002z"},    {"zbzz13", "16", "16z"},        {"zbmxA13", "1002", "1002z"},
        {"zbmxA13", "1601", "1601"},    {"zbmf14", "100201", "100201"}, {"zbmf14", "1601", "1601"},
        {"zbmf15", "100201", "100201"}, {"gdzc_mx1", "1601", "1602z"},
    };
    for (const Book& b : books) {
        SCOPED_TRACE(std::string(b.query) + " " + b.low);
        const SqlRows r = Q(QString("select * from %1").arg(b.query), b.low, b.high, "2024");
        ASSERT_GT(r.Count(), 2);
        for (int i = 0; i < r.Count(); ++i) {
            if (r.Text(i, "flag") != "8") continue;
            ASSERT_GT(i, 0);
            ASSERT_LT(i + 1, r.Count());
            EXPECT_EQ(r.Text(i + 1, "flag"), "9");
            EXPECT_EQ(r.Text(i + 1, "month"), r.Text(i, "month"));
            EXPECT_DOUBLE_EQ(r.Num(i - 1, "yeje"), r.Num(i, "yeje"));
            EXPECT_EQ(r.Text(i, "zy"), "月    计");
            EXPECT_EQ(r.Text(i + 1, "zy"), "累    计");
            EXPECT_EQ(r.Text(i, "pzh"), "0");
        }
    }
}

TEST_F(SavedQueries, DetailLedgersOnePerLeafAccount) {
    SqlRows r = Q("select * from zbmxA13 where (month >= 1) and (month <= 12)", "1002", "1002z", "2024");
    QStringList accounts = Column(r, "kjdm");
    accounts.removeDuplicates();
    EXPECT_EQ(accounts, QStringList({"100201", "10020201"}));
    QStringList bank, dollars;
    for (int i = 0; i < r.Count(); ++i)
        (r.Text(i, "kjdm") == "100201" ? bank : dollars) << r.Text(i, "flag") + "/" + r.Text(i, "yeje");
    EXPECT_EQ(bank, QStringList(
                        {"0/190000", "3/189500", "8/189500", "9/189500", "3/69500", "3/68500", "8/68500", "9/68500"}));
    // The dollar account has no April lines; the range's April totals still carry its balance.
    EXPECT_EQ(dollars, QStringList({"0/6800", "3/7490", "8/7490", "9/7490", "8/7490", "9/7490"}));

    // One leaf account with several subjects is one book: one opening row of them all.
    r = Q("select * from zbmxA13", "1601", "1601", "2024");
    EXPECT_EQ(BookKeys(r), QStringList({"0/3/0", "8/3/0", "9/3/0", "3/4/1", "8/4/0", "9/4/0"}));
    EXPECT_EQ(Column(r, "yeje"), QStringList({"10500", "10500", "10500", "130500", "130500", "130500"}));
    EXPECT_EQ(r.Text(3, "jfje"), "120000");
    EXPECT_EQ(r.Text(5, "jfje"), "120000");
}

TEST_F(SavedQueries, AuxiliaryLedgersWithQuantitiesAndTheJournal) {
    SqlRows r =
        Q("select * from zbmf14 where (month >= 1) and (month <= 12) and (fzdm1 = 2)", "10020201", "10020201", "2024");
    EXPECT_EQ(BookKeys(r), QStringList({"0/3/0", "3/3/3", "8/3/0", "9/3/0"}));
    // 1000 dollars for 6800, then 100 more at 6.9: 1100 dollars for 7490.
    EXPECT_DOUBLE_EQ(r.Num(0, "yesl"), 1000);
    EXPECT_DOUBLE_EQ(r.Num(0, "yedj"), 6.8);
    EXPECT_DOUBLE_EQ(r.Num(1, "jfsl"), 100);
    EXPECT_DOUBLE_EQ(r.Num(1, "jfdj"), 6.9);
    EXPECT_DOUBLE_EQ(r.Num(1, "yeje"), 7490);
    EXPECT_DOUBLE_EQ(r.Num(1, "yesl"), 1100);
    EXPECT_DOUBLE_EQ(r.Num(1, "yedj"), 6.8091);
    EXPECT_DOUBLE_EQ(r.Num(2, "jfsl"), 100);
    for (const char* f : {"fzdm1", "jfsl", "dfsl", "jfdj", "dfdj", "yesl", "yedj", "kjfx"}) EXPECT_TRUE(r.Has(f)) << f;

    // The journal of the bank account: counterparty and bill of each line.
    r = Q("select * from zbmf15 where (month >= 4) and (month <= 4) and (fzdm1 = 1)", "100201", "100201", "2024");
    EXPECT_EQ(BookKeys(r), QStringList({"3/4/1", "3/4/2", "8/4/0", "9/4/0"}));
    EXPECT_EQ(Column(r, "qtxx1").mid(0, 2), QStringList({"转账支票", "转账支票"}));
    EXPECT_EQ(Column(r, "qtxx2").mid(0, 2), QStringList({"0002", "0003"}));
    EXPECT_EQ(Column(r, "fzkmmc2").mid(0, 2), QStringList({"", "乙公司"}));
    EXPECT_EQ(Column(r, "yeje"), QStringList({"69500", "68500", "68500", "68500"}));
    EXPECT_EQ(r.Text(3, "dfje"), "141500");
}

TEST_F(SavedQueries, FixedAssetLedgerOfCostAndDepreciation) {
    const SqlRows r = Q("select * from gdzc_mx1 where (month >= 1) and (month <= 12)", "1601", "1602z", "2024");
    QStringList computer;
    for (int i = 0; i < r.Count(); ++i)
        if (r.Text(i, "fzdm1") == "5")
            computer << r.Text(i, "kjsx") + ":" + r.Text(i, "flag") + "/" + r.Text(i, "month") + "/" +
                            r.Text(i, "xhInPzh") + " " + r.Text(i, "yeje");
    EXPECT_EQ(computer, QStringList({"14:0/3/0 10000", "14:8/3/0 10000", "14:9/3/0 10000", "14:8/4/0 10000",
                                     "14:9/4/0 10000", "13:0/3/0 1200", "13:3/3/2 1400", "13:8/3/0 1400",
                                     "13:9/3/0 1400", "13:8/4/0 1400", "13:9/4/0 1400"}));
    const int car = r.Find({"fzdm1", "flag"}, {"7", "3"});
    ASSERT_GE(car, 0);
    EXPECT_EQ(r.Text(car, "kjsx"), "14");
    EXPECT_DOUBLE_EQ(r.Num(car, "jfsl"), 1);
    EXPECT_DOUBLE_EQ(r.Num(car, "jfdj"), 120000);
    EXPECT_DOUBLE_EQ(r.Num(car, "yesl"), 1);
    EXPECT_EQ(r.Text(car, "day"), "2");
    EXPECT_EQ(r.Text(car, "fjs"), "3");
    // Only the fixed-asset accounts' books.
    for (int i = 0; i < r.Count(); ++i) EXPECT_TRUE(r.Text(i, "kjdm") == "1601" || r.Text(i, "kjdm") == "1602");
}

// ---------------------------------------------------------------------------------------------
// The forms over the voucher lines, which a file without month totals reads, answer as the
// forms over the totals do.

TEST_F(SavedQueries, TheFormsOverTheLinesAnswerAsTheTotals) {
    struct Ask {
        const char* sql;
        QStringList params;
    };
    const Ask asks[] = {
        {"select * from JD_YM", {"0", "z", "2024"}},
        {"select * from JD_YM_kmzz", {"0", "z", "2024"}},
        {"select * from JD_YM_kmmx1", {"0", "z", "2024"}},
        {"select * from JD_YM_kmfz1", {"0", "z", "2024"}},
        {"select * from JD_YM_kmfz1", {"1601", "1601z", "2024"}},
        {"select * from Nc6", {"2024"}},
        {"select * from Nc6", {"2025"}},
        {"select * from JDY_YM_kmzz2", {"0", "z", "2024", "4"}},
        {"select * from gdzc_JDY_YM_51", {"0", "z", "2024", "4"}},
    };
    auto answers = [&](lgtest::SqlTestDb& db) {
        QStringList out;
        for (const Ask& a : asks) {
            const SqlRows r =
                db.Open(a.sql, a.params.value(0), a.params.value(1), a.params.value(2), a.params.value(3));
            out << QString("== %1 %2 %3").arg(a.sql, a.params.join(","), r.error);
            for (const QVariantList& row : r.rows) {
                QStringList f;
                for (const QVariant& v : row) f << v.toString();
                out << f.join("|");
            }
        }
        return out;
    };
    const QStringList totals = answers(*m_db);
    const QDir lines(lgtest::SourcePath("resources/sql/lgWrk/lines"));
    const QStringList files = lines.entryList({"*.sql"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        QFile f(lines.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const plat::db::SavedQueryText q = plat::db::ParseSavedQueryText(QString::fromUtf8(f.readAll()));
        ASSERT_EQ(m_db->Exec(QString("UPDATE lgQueries SET sql = '%1' WHERE name = '%2'")
                                 .arg(QString(q.sql).replace("'", "''"), file.chopped(4)))
                      .toStdString(),
                  "");
    }
    ASSERT_EQ(m_db->Exec("DROP TABLE pzYmGL").toStdString(), "");
    m_db.reset();
    lgtest::SqlTestDb overLines(m_path);
    ASSERT_TRUE(overLines.Ok());
    EXPECT_EQ(answers(overLines), totals);
    EXPECT_GT(totals.size(), 60);
}

// ---------------------------------------------------------------------------------------------
// Every query that the books, the reports and the analysis open by name is in a new set, and
// opens with the parameters they pass.

TEST_F(SavedQueries, EveryQueryTheWindowsNameIsInANewSet) {
    struct Use {
        const char* name;
        QStringList params;
    };
    const QStringList range = {"0", "z", "2024"}, month = {"0", "z", "2024", "4"};
    const Use uses[] = {
        {"A3", range},
        {"A3_1j", range},
        {"A4", range},
        {"JD_YM", range},
        {"JD_YM_Not", range},
        {"JD_YM_Pzh", range},
        {"JD_YM_Pzh_Not", range},
        {"JD_YM_kmzz", range},
        {"JD_YM_kmmx1", range},
        {"JD_YM_kmfz1", range},
        {"JDY_YM_kmzz2", month},
        {"JDY_YM_kmmx2", month},
        {"JDY_YM_Kmfz6", month},
        {"JDY_YM_Kmzz1", month},
        {"JDY_YM_Kmmx1", month},
        {"JDY_YM_Kmfz5", month},
        {"YE_NC_YM", range},
        {"Pzh_YMPzhSum", {}},
        {"Pzh_YMPzhALL", {}},
        {"Pzh_YMPzhIllegal", {}},
        {"zbzz13", {"1002", "1002z", "2024"}},
        {"zbmxA13", {"100201", "100201", "2024"}},
        {"zbmf14", {"100201", "100201", "2024"}},
        {"zbmf15", {"100201", "100201", "2024"}},
        {"gdzc_JDY_YM_51", month},
        {"gdzc_JDY_YM_52", month},
        {"gdzc_mx1", {"1601", "1602z", "2024"}},
        {"gdzc_zjb1", {"2024", "4", "0"}},
        {"gdzc_zjb2", {"2024", "4", "0"}},
        {"Nc6", {"2024"}},
        {"kjkmEndALL", {}},
        {"fzkmGL_sx_all", {}},
    };
    const SqlRows names = Q("select name from lgQueries");
    for (const Use& u : uses) {
        SCOPED_TRACE(u.name);
        EXPECT_GE(names.Find({"name"}, {u.name}), 0);
        const SqlRows r = Q(QString("select * from %1").arg(QString(u.name).toLower()), u.params.value(0),
                            u.params.value(1), u.params.value(2), u.params.value(3));
        // The three that list faults find none in these books.
        const bool faultsOnly = QString(u.name).endsWith("_Not") || QString(u.name).endsWith("Illegal");
        EXPECT_EQ(r.Count() > 0, !faultsOnly);
    }
}

// ---------------------------------------------------------------------------------------------
// What no caller may get from a saved query: an error in place of "no rows".

TEST_F(SavedQueries, TextThatIsNotANumberGivesNoRows) {
    struct Case {
        const char* sql;
        QStringList params;
    };
    const Case cases[] = {
        {"select * from JDY_YM_Kmfz5", {"0", "z", "abc", "4"}},
        {"select * from JDY_YM_Kmfz5", {"0", "z", "2024", "x"}},
        {"select * from JDY_YM_Kmfz5", {"0", "z", "", "4"}},
        {"select * from JDY_YM_Kmfz5", {"0", "z", "2024", ""}},
        {"select * from JDY_YM_Kmfz5", {"0", "z", "20.4", "4"}},
        {"select * from JDY_YM_Kmfz5", {"0", "z", "-1", "4"}},
        {"select * from JDY_YM_Kmfz5", {"1001", "1001", "2024", "四"}},
        {"select * from wb_ye_mc", {"0", "z", "2024", "x"}},
        {"select * from YE_NC_kmfz1", {"0", "z", "abc"}},
        {"select * from YE_NC_kmmx1", {"0", "z", "abc"}},
        {"select * from YE_NC_kmzz1", {"0", "z", "abc"}},
        {"select * from A4", {"0", "z", "abc"}},
        {"select * from gdzc_pcb", {"abc", "4", "0"}},
        {"select * from gdzc_zjb1", {"2024", "x", "0"}},
        {"select * from gdzc_zjb2", {"x", "4", "0"}},
        {"SELECT * FROM fzkmGL_sx_1bh1kj", {"x", "1601"}},
        {"select * from JD_YM", {"0", "z", "abc"}},
        {"select * from JD_YM_Pzh", {"0", "z", "20x4"}},
        {"select * from JD_YM_kmzz", {"0", "z", ""}},
        {"select * from JD_YM_kmmx1", {"0", "z", "abc"}},
        {"select * from JD_YM_kmfz1", {"0", "z", "abc"}},
        {"select * from YE_NC_YM", {"0", "z", "abc"}},
        {"select * from JDY_YM_kmzz2", {"0", "z", "2024", "x"}},
        {"select * from JDY_YM_kmmx2", {"0", "z", "abc", "4"}},
        {"select * from JDY_YM_Kmfz6", {"0", "z", "2024", ""}},
        {"select * from JDY_YM_Kmzz1", {"0", "z", "abc", "4"}},
        {"select * from Nc6", {"abc"}},
        {"select * from Nc6", {""}},
        {"select * from A3", {"0", "z", "abc"}},
        {"select * from A3_1j", {"0", "z", "abc"}},
        {"select * from gdzc_JDY_YM_51", {"0", "z", "2024", "x"}},
        {"select * from gdzc_JDY_YM_52", {"0", "z", "abc", "4"}},
        {"select * from zbzz13", {"1002", "1002z", "abc"}},
        {"select * from zbmxA13", {"1002", "1002z", "abc"}},
        {"select * from zbmf14", {"100201", "100201", "abc"}},
        {"select * from zbmf15", {"100201", "100201", ""}},
        {"select * from gdzc_mx1", {"1601", "1602z", "abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " " + c.params.join(",").toStdString());
        const SqlRows r = Q(c.sql, c.params.value(0), c.params.value(1), c.params.value(2), c.params.value(3));
        EXPECT_EQ(r.Count(), 0);
    }
}

}  // namespace
