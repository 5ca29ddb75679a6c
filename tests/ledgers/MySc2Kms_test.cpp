// The linked lookup of accounts and auxiliary subjects: the account filters, the subjects of a
// kind, used or unused (lines without a subject included), and linked to a clicked account.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>

#include "ledgers/MySc2Kms.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/ledgers/VoucherSet.h"
#include "tests/support/Fixtures.h"

namespace {

using plat::seam::Script;

class Sc2KmsTest : public lgtest::VoucherSet {
protected:
    enum { kDept = 6, kAsset = 7, kProject = 8 };
    void SetUp() override {
        VoucherSet::SetUp();
        Exec(
            "insert into kjkmGL(dm, mc, lb, fx, sx, jc, mj) values('1601', '固定资产', 0, 0, 14, 1, 1), "
            "('9''9', '引号科目', 0, 0, 7, 1, 1)",
            {});
        Exec("insert into fzkmGL(id, bh, mc) values(?, 6, '财务部'), (?, 13, '车床'), (?, 5, '一号工程')",
             {kDept, kAsset, kProject});
        Lines({{1, 1, "赊销", "1122", 100, 0, kEast},
               {1, 1, "赊销", "6001", 0, 100},
               {1, 2, "美元收款", "1002", 50, 0, kUsdBank, 0, 0, 0, 0, kWest},
               {1, 2, "美元收款", "6001", 0, 50},
               // An odd line: a unit on the journal account.
               {1, 3, "错挂", "1002", 1, 0, kEast},
               {1, 3, "错挂", "6001", 0, 1},
               {1, 4, "购车床", "1601", 9, 0, kAsset},
               {1, 4, "购车床", "1001", 0, 9}});
        // A line without any subject, its fzdm1 NULL, and a subject used only in an opening
        // balance.
        Exec(
            "insert into pzGL(year, month, day, pzh, XhInPzh, zy, kjdm, fzdm1, jfje) values(2024, 1, 9, 5, 1, 'x', "
            "'1001', NULL, 1)",
            {});
        Exec("insert into yeGL(year, month, kjdm, fzdm1, ncJE, JE) values(2024, 1, '1122', ?, 5, 5)", {kWest});
    }
    static QStringList Subjects(const lg::TfrmSc2Kms& w) { return lgtest::ColumnTexts(*w.StringGrid2, 1); }
    static void Choose(lg::TfrmSc2Kms& w) {
        w.lstZT->setCurrentRow(0);
        w.lstZTClick();
    }
    static void ClickAccount(lg::TfrmSc2Kms& w, const QString& code) {
        for (int r = 1; r < w.StringGrid1->RowCount(); ++r)
            if (w.StringGrid1->Cells(1, r) == code) return w.StringGrid1Click(r);
        ADD_FAILURE() << "no account " << code.toStdString();
    }
};

TEST_F(Sc2KmsTest, TheSubjectsOfAKindAllUsedOrUnused) {
    lg::TfrmSc2Kms w;
    Choose(w);
    EXPECT_EQ(w.Panel3->text(), QStringLiteral("甲公司账套( 启用年月：2024年1月)"));
    EXPECT_EQ(w.lblFzkm->text(), QStringLiteral("当前账套下的辅助科目："));
    const struct {
        int category, use;
        QStringList names;
    } cases[] = {
        {4, 0, {"东方公司", "未用公司", "西方公司"}},
        // West appears only in an opening balance: used all the same.
        {4, 1, {"东方公司", "西方公司"}},
        // The line without a subject (NULL) leaves the unused ones found.
        {4, 2, {"未用公司"}},
        {0, 0, {"美元户"}},
        {0, 2, {}},
        {1, 2, {"甲商品"}},
        {2, 0, {"一号工程"}},
        {3, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.use));
        w.rdoGrpFzLB->Click(c.category);
        w.rdoGrpFzUseOrNot->Click(c.use);
        const QStringList expected = c.names.isEmpty() ? QStringList{QString()} : c.names;
        EXPECT_EQ(Subjects(w), expected);
    }
}

TEST_F(Sc2KmsTest, AClickedAccountListsTheSubjectsOfItsAttribute) {
    lg::TfrmSc2Kms w;
    Choose(w);
    const struct {
        const char* name;
        const char* kjdm;
        int use;
        QStringList names;
    } cases[] = {
        {"a unit account", "1122", 0, {"东方公司", "未用公司", "西方公司"}},
        {"its subjects used, lines or balances", "1122", 1, {"东方公司", "西方公司"}},
        {"and the others", "1122", 2, {"未用公司"}},
        // Used with a journal account: every kind that appears with it.
        {"a journal account, used", "1002", 1, {"东方公司", "美元户"}},
        {"a journal account, all", "1002", 0, {"美元户"}},
        // A kind the category choice cannot name.
        {"an asset account", "1601", 0, {"车床"}},
        {"a department account", "660201", 2, {"财务部"}},
        {"a code with a quote", "9'9", 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.rdoGrpFzUseOrNot->Click(c.use);
        Script s;  // no database error
        ClickAccount(w, QString::fromUtf8(c.kjdm));
        EXPECT_TRUE(w.Linked());
        EXPECT_EQ(w.lblFzkm->text(), QStringLiteral("当前会计科目下的辅助科目："));
        EXPECT_FALSE(w.rdoGrpFzLB->isVisibleTo(&w));
        const QStringList expected = c.names.isEmpty() ? QStringList{QString()} : c.names;
        EXPECT_EQ(Subjects(w), expected);
    }
    // A click on an account without an attribute hides the subjects.
    ClickAccount(w, QStringLiteral("1001"));
    EXPECT_FALSE(w.StringGrid2->isVisibleTo(&w));
}

TEST_F(Sc2KmsTest, TheAccountFiltersAndTheTwoViewsOfTheChart) {
    lg::TfrmSc2Kms w;
    Choose(w);
    EXPECT_EQ(lgtest::ColumnTexts(*w.StringGrid1, 1),
              QStringList({"1001", "1002", "1122", "1405", "1601", "6001", "6602", "660201", "9'9"}));
    EXPECT_EQ(w.StringGrid1->Cells(4, 8), QStringLiteral("    办公费"));
    EXPECT_EQ(w.StringGrid1->Cells(5, 8), QStringLiteral("费用"));
    EXPECT_EQ(w.StringGrid1->Cells(6, 6), QStringLiteral("贷方"));
    EXPECT_EQ(w.StringGrid1->Cells(7, 2), QStringLiteral("日记账"));
    EXPECT_EQ(w.StringGrid1->Cells(7, 1), QString());
    w.rdoGrpKmMode->Click(1);  // leaf accounts, names as they are
    EXPECT_FALSE(w.Linked());
    EXPECT_FALSE(w.StringGrid2->isVisibleTo(&w));
    EXPECT_EQ(lgtest::ColumnTexts(*w.StringGrid1, 4), QStringList({"库存现金", "银行存款", "应收账款", "库存商品",
                                                                   "固定资产", "主营业务收入", "办公费", "引号科目"}));
    w.rdoGrpKmUseFz->Click(1);
    EXPECT_EQ(lgtest::ColumnTexts(*w.StringGrid1, 1), QStringList({"1002", "1122", "1405", "1601", "660201", "9'9"}));
    w.rdoGrpKmUseFz->Click(2);
    EXPECT_EQ(lgtest::ColumnTexts(*w.StringGrid1, 1), QStringList({"1001", "6001"}));
    // Without subjects to show, a click shows none.
    ClickAccount(w, QStringLiteral("1001"));
    EXPECT_FALSE(w.StringGrid2->isVisibleTo(&w));
}

TEST(LinkedLookup, EachCategoryShowsItsColumns) {
    // 0 行号, 1 名称, 2 核算属性, 3 拼音, 4 五笔, 5 单位名称, 6 地址, 7 开户行, 8 账号, 9 联系人, 10 电话,
    // 11 传真, 12 eMAIL, 13 备注
    const QList<QList<int>> expected = {
        {28, 200, 60, 60, 60, 0, 0, 120, 100, 0, 0, 0, 0, 100},
        {28, 200, 0, 60, 60, 0, 0, 0, 0, 0, 0, 0, 0, 100},
        {28, 200, 0, 60, 60, 0, 0, 0, 0, 100, 100, 100, 100, 100},
        {28, 200, 0, 60, 60, 0, 0, 0, 0, 0, 0, 0, 0, 100},
        {28, 200, 0, 60, 60, 0, 150, 120, 100, 100, 100, 100, 100, 100},
    };
    for (int c = 0; c < 5; ++c) EXPECT_EQ(lg::SubjectColumnWidths(c), expected[c]) << c;
}

}  // namespace
