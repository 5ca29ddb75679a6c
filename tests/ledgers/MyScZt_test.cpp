// Account-set status: the lines of a set whose files are there, and of a paused set without an
// accounting system whose database is missing.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include "core/MyPubStatus.h"
#include "ledgers/MyScZt.h"
#include "platform/forms/Seam.h"
#include "tests/ledgers/VoucherSet.h"

namespace {

using plat::seam::Script;

// Adds to the base set a second, paused one, so that row 0 of the list has its files and row 1 has
// none.
class ScZtTest : public lgtest::VoucherSet {
protected:
    void SetUp() override {
        VoucherSet::SetUp();
        // Each field gets a value of its own, so two lines swapped in the memo would show up in
        // the comparison.
        Exec(
            "update ztGL set dwzg = '赵主管', dwkj = '钱会计', dwsh = '孙审核', dwjz = '李记账', address = "
            "'北京路1号', "
            "post = '100000', tel = '010-1', fax = '010-2', bankDetail = '工行', bankNumber = '6222', bz = '备注' "
            "where id = 1",
            {}, QStringLiteral("lgSys.mdb"));
        // No accounting system is given, and lg7.mdb is named but not created here.
        Exec(
            "insert into ztGL (id, xh, mc, dbname, beginYear, beginMonth, jzYear, jzMonth, kjgs, eMail, bbMode, "
            "IsSelect, Pause) values (7, '02', '乙账套', 'lg7.mdb', 2023, 7, 2024, 2, '422', '', 82, 0, 1)",
            {}, QStringLiteral("lgSys.mdb"));
        // Opening for writing creates an empty file, which is enough because only its presence is
        // reported. The name ends in the set's id, 1.
        QFile def(lg::SysDataDir + QStringLiteral("报表定义_帐套1.xlsx"));
        ASSERT_TRUE(def.open(QIODevice::WriteOnly));
    }
    // Selecting the row from code does not emit a click, so the handler is called by hand. Blank
    // lines are kept by the split, so an index into the result is a line of the memo.
    static QStringList Shown(lg::TfrmScZt& w, int row) {
        w.ListBox1->setCurrentRow(row);
        w.ListBox1Click();
        return w.Memo1->toPlainText().split('\n');
    }
};

TEST_F(ScZtTest, ASetWhoseFilesAreThereShowsEverythingTheRegistryHolds) {
    lg::TfrmScZt w;
    EXPECT_EQ(w.pnlZT->text(), QStringLiteral("现有账套( 共 2 个)"));
    EXPECT_EQ(w.Memo1->toPlainText(), QString());
    // The blank strings are the separators between the groups and count as lines: the report
    // definition stands at index 24 and its presence at 25.
    const QStringList expected = {
        "账套名称：甲公司账套",
        "编码规则：4222",
        "启用年月：2024年1月",
        "记账年月：2024年3月",
        "所用制度：【小企业会计准则】",
        "数据库名：" + lg::SysDataDir + "lg1.mdb",
        "         ( 该文件存在 )",
        "         ( ver：bbMode=86 )",
        "账套状态：有效",
        "",
        "单位主管：赵主管",
        "会计主管：钱会计",
        "审核  人：孙审核",
        "记账  人：李记账",
        "",
        "单位名称：甲公司",
        "地    址：北京路1号",
        "邮    编：100000",
        "电    话：010-1",
        "传    真：010-2",
        "开户  行：工行",
        "账    号：6222",
        "备    注：备注",
        "",
        "报表定义：" + lg::SysDataDir + "报表定义_帐套1.xlsx",
        "          ( 该文件存在 )",
    };
    Script s;  // no message
    EXPECT_EQ(Shown(w, 0), expected);
}

TEST_F(ScZtTest, APausedSetWithoutItsFilesSaysSoAndNamesNoSystem) {
    lg::TfrmScZt w;
    Script s;
    s.Message(QStringLiteral("账套所对应的数据库不存在!"));
    const QStringList lines = Shown(w, 1);
    EXPECT_TRUE(s.Done());
    ASSERT_EQ(lines.size(), 26);
    EXPECT_EQ(lines[2], QStringLiteral("启用年月：2023年7月"));
    EXPECT_EQ(lines[4], QStringLiteral("所用制度：【未知】"));
    EXPECT_EQ(lines[5], QStringLiteral("数据库名：") + lg::SysDataDir + QStringLiteral("lg7.mdb"));
    EXPECT_EQ(lines[6], QStringLiteral("         ( 该文件不存在 )"));
    EXPECT_EQ(lines[7], QStringLiteral("         ( ver：bbMode=82 )"));
    EXPECT_EQ(lines[8], QStringLiteral("账套状态：暂停"));
    EXPECT_EQ(lines[24], QStringLiteral("报表定义：") + lg::SysDataDir + QStringLiteral("报表定义_帐套7.xlsx"));
    EXPECT_EQ(lines[25], QStringLiteral("          ( 该文件不存在 )"));
}

TEST_F(ScZtTest, AClickWithoutASelectedSetDoesNothing) {
    lg::TfrmScZt w;
    Script s;
    w.ListBox1Click();
    EXPECT_EQ(w.Memo1->toPlainText(), QString());
    Shown(w, 0);
    // In Qt this clears the selection but leaves the current row in place. The click afterwards
    // must not empty the memo, which still begins with the first set.
    w.ListBox1->clearSelection();
    w.ListBox1Click();
    EXPECT_TRUE(w.Memo1->toPlainText().startsWith(QStringLiteral("账套名称：甲公司账套")));
}

}  // namespace
