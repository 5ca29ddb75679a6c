// Auxiliary subjects from another account set, and reservations: what is copied, how the copies'
// references are mapped or cleared, the one transaction, and the writes of a reservation save.
#include <gtest/gtest.h>

#include "core/MyPubFuns.h"
#include "setup/MyJcFz2FrmQtZT.h"
#include "setup/MyJcKjFzFilt.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

using lgtest::JcSet;

// The receiving set lg1.mdb (JcSet) and a source set lg2.mdb made beside it.
class FzFromOtherZt : public ::testing::Test {
protected:
    JcSet set;
    static constexpr const char* kSrc = "lg2.mdb";
    qint64 dstDept = 0;
    void SetUp() override {
        ASSERT_EQ(JcSet::NewSet("来源账套"), kSrc);
        // Source chart and subjects; its ids overlap the receiving set's on purpose.
        for (const char* sql : {
                 "INSERT INTO kjkmGL (dm, mc, sx, mj) VALUES ('1122', '应收账款', 7, 1), ('2241', '其他应付款', 7, 1), "
                 "('5602', '管理费用', 6, 1), ('5603', '制造费用', 6, 1), ('5604', '研发费用', 6, 1)",
                 "INSERT INTO fzkmGL (id, bh, mc) VALUES (1, 6, '财务部'), (2, 6, '车间')",
                 "INSERT INTO fzkmGL (id, bh, mc, f_kjdm, f_fzdm1, f_per_per, f_y1, f_m1) VALUES "
                 "(3, 13, '电脑', '5602', 1, 10, 2024, 1), (4, 13, '车床', '5603', 2, 20, 2024, 1), "
                 "(5, 13, '汽车', '5604', 2, 30, 2024, 1)",
                 "INSERT INTO fzkmGL (id, bh, mc, flMC) VALUES (6, 7, ' 甲公司 ', '1122'), (7, 7, '乙公司', '2241')",
             })
            JcSet::ExecOn(kSrc, sql);
        // The receiving set: its own 财务部 under another id, a project named 甲公司, 5603 of another
        // name and 研发费用 under another code.
        set.Km("1122", "应收账款", 0, 0, 7);
        set.Km("5602", "管理费用", 5, 0, 6);
        set.Km("5603", "财务费用", 5, 0, 6);
        set.Km("5609", "研发费用", 5, 0, 6);
        set.Leaves();
        set.Fz(5, "甲公司");
        set.Fz(1, "基本户");
        dstDept = set.Fz(6, "财务部 ");
    }
    qint64 IdOf(int bh, const QString& mc) const {
        return set.Int("select id from fzkmGL where bh = ? and trim(mc) = ?", {bh, mc});
    }
};

TEST_F(FzFromOtherZt, CopiesWhatIsMissingAndMapsOrClearsReferences) {
    const lg::FzCopyResult r = lg::CopyFzFromOtherZt(kSrc, JcSet::kDb, false, "0", "0");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.count, 6);  // 财务部 is there already (names compared trimmed)
    EXPECT_EQ(set.Int("select count(*) from fzkmGL where trim(mc) = '财务部'"), 1);
    const qint64 workshop = IdOf(6, "车间");
    ASSERT_GT(workshop, 0);
    EXPECT_EQ(set.Rows("select f_kjdm, f_fzdm1, f_per_per from fzkmGL where id = ?", {IdOf(13, "电脑")}),
              (QStringList{"5602|" + QString::number(dstDept) + "|10"}));
    // 5603 is another account here: nothing is charged to it.
    EXPECT_EQ(set.Rows("select f_kjdm, f_fzdm1 from fzkmGL where id = ?", {IdOf(13, "车床")}), (QStringList{"|0"}));
    // 研发费用 lives under 5609 here; the workshop was copied in the same run.
    EXPECT_EQ(set.Rows("select f_kjdm, f_fzdm1 from fzkmGL where id = ?", {IdOf(13, "汽车")}),
              (QStringList{"5609|" + QString::number(workshop)}));
    EXPECT_EQ(set.Str("select flMC from fzkmGL where bh = 7 and trim(mc) = '甲公司'"), "1122");
    EXPECT_EQ(set.Str("select flMC from fzkmGL where id = ?", {IdOf(7, "乙公司")}), "");
    ASSERT_EQ(r.report.size(), 3);
    EXPECT_TRUE(r.report[0].contains("[车床] 的折旧费计入科目 5603"));
    EXPECT_TRUE(r.report[1].contains("[车床] 的折旧费计入辅助科目"));
    EXPECT_TRUE(r.report[2].contains("[乙公司] 专用的会计科目 2241"));
    EXPECT_TRUE(lg::FzCopyMessage(r).startsWith("导入完毕！ 共导入 [ 6 ] 个辅助科目\n\n"));
    // A second run finds everything there.
    EXPECT_EQ(lg::CopyFzFromOtherZt(kSrc, JcSet::kDb, false, "0", "0").count, 0);
}

TEST_F(FzFromOtherZt, OnlySubjectsWithABalanceAtTheMonthEnd) {
    // 乙公司: a quantity balance but no amount; 车间: a balance that is spent by January's end.
    JcSet::ExecOn(kSrc,
                  "INSERT INTO yeGL (year, month, kjdm, kjsx, fzdm1, ncSL, SL) VALUES (2024, 1, '2241', 7, 7, 3, 3)");
    JcSet::ExecOn(kSrc,
                  "INSERT INTO yeGL (year, month, kjdm, kjsx, fzdm1, ncJE, JE) VALUES (2024, 1, '5603', 6, 2, 50, 50)");
    JcSet::ExecOn(kSrc,
                  "INSERT INTO pzGL (year, month, day, pzh, XhInPzh, kjdm, kjsx, fzdm1, dfje) "
                  "VALUES (2024, 1, 9, 1, 1, '5603', 6, 2, 50)");
    const lg::FzCopyResult r = lg::CopyFzFromOtherZt(kSrc, JcSet::kDb, true, "2024", "1");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.count, 1);
    EXPECT_GT(IdOf(7, "乙公司"), 0);
    EXPECT_EQ(IdOf(6, "车间"), -1);
}

TEST_F(FzFromOtherZt, AFailureHalfWayCopiesNothing) {
    const QStringList before = set.Rows("select * from fzkmGL order by id");
    set.FailOnWrite("INSERT ON fzkmGL", 3);
    const lg::FzCopyResult r = lg::CopyFzFromOtherZt(kSrc, JcSet::kDb, false, "0", "0");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.count, 0);
    EXPECT_TRUE(r.error.contains("injected failure"));
    EXPECT_EQ(set.Rows("select * from fzkmGL order by id"), before);
}

TEST(JcKjFzFilt, AccountItemsCarryCodeAndAttribute) {
    struct Case {
        const char* code;
        const char* name;
        int sx;
    } cases[] = {{"1122", "应收账款", 7},
                 {"160201", "累计折旧", 13},
                 {"1601", "固定资产", 14},
                 {"12345678901234567890", "长", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString item = lg::FiltAccountItem(c.code, QString::fromUtf8(c.name), c.sx);
        EXPECT_EQ(item.left(20).trimmed(), c.code);
        QString code;
        int sx = 0;
        lg::ParseFiltAccountItem(item, code, sx);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(sx, c.sx);
    }
    EXPECT_EQ(lg::FzKindIndexOfKjsx(2), 0);
    EXPECT_EQ(lg::FzKindIndexOfKjsx(4), 1);
    EXPECT_EQ(lg::FzKindIndexOfKjsx(7), 4);
    EXPECT_EQ(lg::FzKindIndexOfKjsx(13), 5);
    EXPECT_EQ(lg::FzKindIndexOfKjsx(0), -1);
}

TEST(JcKjFzFilt, SavingReservesMovesAndFrees) {
    JcSet set;
    for (const char* sql :
         {"INSERT INTO fzkmGL (bh, mc, flMC) VALUES (7, '甲', ''), (7, '乙', '1122'), (7, '丙', '1123'), "
          "(7, '丁', '1122'), (7, '戊', '1123'), (7, '己', '')"})
        set.Exec(sql);
    lg::Query q;
    ASSERT_TRUE(lg::OpenQuery(q, JcSet::kDb, "select * from fzkmGL where " + lg::FzKindFilter(7) + " order by mc"));
    const QHash<QString, bool> ticks = {{"甲", true},  {"乙", true},  {"丙", true},
                                        {"丁", false}, {"戊", false}, {"己", false}};
    const lg::SqlSteps steps = lg::FiltSaveSteps(q.get(), "1122", ticks);
    EXPECT_EQ(steps.size(), 3);
    ASSERT_TRUE(lg::RunSteps(JcSet::kDb, steps).ok);
    EXPECT_EQ(set.Rows("select mc, flMC from fzkmGL order by id"),
              (QStringList{"甲|1122", "乙|1122", "丙|1122", "丁|", "戊|1123", "己|"}));
    ASSERT_TRUE(lg::OpenQuery(q, JcSet::kDb, "select * from fzkmGL where " + lg::FzKindFilter(7) + " order by mc"));
    EXPECT_TRUE(lg::FiltSaveSteps(q.get(), "1122", ticks).isEmpty());  // saved again: nothing changes
}

}  // namespace
