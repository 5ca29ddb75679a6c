// Voucher templates: numbering, the list entries, the round trip of a template and its writes.
#include "vouchers/MyPzModel.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/forms/StringGrid.h"
#include "tests/setup/MyJcKjFz_fixture.h"
#include "vouchers/MyPzSr.h"

namespace {

using lgtest::JcSet;

TEST(PzModelNumbers, TheSmallestFreeNumber) {
    EXPECT_EQ(lg::SmallestFreeTemplateNo({}), 1);
    EXPECT_EQ(lg::SmallestFreeTemplateNo({1, 2, 4}), 3);
    QList<int> all;
    for (int n = 1; n <= 255; ++n) all << n;
    EXPECT_EQ(lg::SmallestFreeTemplateNo(all), 0);
    all.removeOne(17);
    EXPECT_EQ(lg::SmallestFreeTemplateNo(all), 17);
}

TEST(PzModelNumbers, ListEntriesCarryTheirNumberFarRight) {
    const QString e = lg::TemplateListEntry("报销差旅费", 12);
    EXPECT_TRUE(e.startsWith("报销差旅费"));
    EXPECT_EQ(e.size(), 5 + 100);
    EXPECT_EQ(lg::TemplateNoOfEntry(e), 12);
    EXPECT_EQ(lg::TemplateNoOfEntry(lg::TemplateListEntry("A", 255)), 255);
}

TEST(PzModelName, EmptyOrOverTwentyBytes) {
    EXPECT_EQ(lg::CheckTemplateName("  ").message, "模板名称不能为空！");
    EXPECT_EQ(lg::CheckTemplateName(QString(11, u'模')).message,
              "模板名称太长！最多只能是20个字节（一个汉字占2个字节）。");
    EXPECT_TRUE(lg::CheckTemplateName(QString(10, u'模')).ok);
    EXPECT_TRUE(lg::CheckTemplateName(QString(20, u'a')).ok);
}

lg::PzLine Line(const QString& zy) {
    lg::PzLine l;
    l[lg::kPzZy] = zy;
    return l;
}

TEST(PzModelLoad, ANewVouchersSingleLineIsReplacedOtherwiseAppended) {
    const lg::PzLines preview{Line("甲"), Line("乙")};
    lg::PzLines fresh = lg::LinesWithTemplate({Line("")}, preview);
    ASSERT_EQ(fresh.size(), 2);
    EXPECT_EQ(fresh[0][lg::kPzZy], "甲");
    EXPECT_EQ(fresh[1][lg::kPzXh], "2");
    lg::PzLines two = lg::LinesWithTemplate({Line("一"), Line("二")}, preview);
    ASSERT_EQ(two.size(), 4);
    EXPECT_EQ(two[2][lg::kPzZy], "甲");
    EXPECT_EQ(two[2][lg::kPzXh], "3");
    EXPECT_EQ(two[3][lg::kPzXh], "4");
}

class PzModelSet : public ::testing::Test {
protected:
    JcSet set;
    void SetUp() override {
        set.StandardChart();
        lg::PzModelDbName = JcSet::kDb;
        set.Pz("560201", 0, 0, 100, 0, "");
        set.Exec(
            "INSERT INTO pzGL (year, month, day, pzh, XhInPzh, zy, kjdm, kjsx, fzdm1, jfje, dfje, qtxx1) "
            "VALUES (2024, 1, 5, 1, 2, '付工资', '1001', 2, 0, 0, 100, '支票')");
        set.Exec("UPDATE pzGL SET zy = '计提工资' WHERE XhInPzh = 1");
        ASSERT_TRUE(lg::OpenQuery(lg::PzSrPzRows, JcSet::kDb, "select * from pzGL order by XhInPzh"));
        ASSERT_TRUE(lg::OpenQuery(lg::PzSrKjkmList, JcSet::kDb, "select * from kjkmEndALL order by dm"));
        ASSERT_TRUE(lg::OpenQuery(lg::PzSrFzkmList, JcSet::kDb, "select id, mc, sx from fzkmGL"));
    }
    void TearDown() override {
        lg::CloseQuery(lg::PzSrPzRows);
        lg::CloseQuery(lg::PzSrKjkmList);
        lg::CloseQuery(lg::PzSrFzkmList);
        lg::FreePzModel();
    }
    QStringList Snapshot() const {
        return set.Rows("select bh, mc from pzModelMcGL order by id") +
               set.Rows("select bh, zy, kjdm, fzdm1, qtxx1, jfje, dfje from pzModelDyGL order by id");
    }
};

TEST_F(PzModelSet, SavedLoadedAndDeleted) {
    plat::seam::Script s;
    set.Exec("INSERT INTO pzModelMcGL (bh, mc) VALUES (1, '甲'), (2, '乙'), (4, '丁')");
    lg::PzModelMode = 0;
    s.Modal("lg::TfrmPzModel", [](plat::Form& f) {
        auto& w = static_cast<lg::TfrmPzModel&>(f);
        EXPECT_EQ(w.lstMC->count(), 3);
        lgtest::Click(w.btnAdd);
        return w.ModalResult();
    });
    s.Message("增加成功！");
    lg::ShowPzModel("工资");
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(set.Rows("select bh, mc from pzModelMcGL where mc = '工资'"), QStringList{"3|工资"});
    EXPECT_EQ(set.Rows("select bh, zy, kjdm, qtxx1, jfje, dfje from pzModelDyGL order by id"),
              (QStringList{"3|计提工资|560201||100|0", "3|付工资|1001|支票|0|100"}));

    // Loaded, with the preview rows dragged into another order first.
    lg::PzModelMode = 1;
    s.Modal("lg::TfrmPzModel", [](plat::Form& f) {
        auto& w = static_cast<lg::TfrmPzModel&>(f);
        for (int i = 0; i < w.lstMC->count(); ++i)
            if (w.lstMC->item(i)->text().startsWith("工资")) w.lstMC->setCurrentRow(i);
        EXPECT_EQ(w.StringGrid1->Cells(2, 1), "工资");
        EXPECT_EQ(w.StringGrid1->Cells(4, 1).trimmed(), "100.00");
        w.StringGrid1RowMoved(2, 1);
        EXPECT_EQ(w.StringGrid1->Cells(0, 1), "1");
        const lg::PzLines lines = w.PreviewLines();
        EXPECT_EQ(lines.size(), 2);
        if (lines.size() == 2) {
            EXPECT_EQ(lines[0][lg::kPzKjdm], "1001");
            EXPECT_EQ(lines[0][lg::kPzDfje], "100");
            EXPECT_EQ(lines[1][lg::kPzKjsx], "0");
            EXPECT_EQ(lines[1][lg::kPzMark], "*");
        }
        return plat::mrCancel;
    });
    lg::ShowPzModel();

    // Deleted with its lines.
    s.Modal("lg::TfrmPzModel", [](plat::Form& f) {
        auto& w = static_cast<lg::TfrmPzModel&>(f);
        lgtest::Click(w.btnDel);
        for (int i = 0; i < w.lstMC->count(); ++i)
            if (w.lstMC->item(i)->text().startsWith("工资")) w.lstMC->setCurrentRow(i);
        lgtest::Click(w.btnDel);
        EXPECT_EQ(w.lstMC->count(), 3);
        return plat::mrCancel;
    });
    s.Message("请在列表中选择一个模板").Question("确实要删除所选模板吗？", true);
    lg::ShowPzModel();
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(set.Int("select count(*) from pzModelDyGL"), 0);
    EXPECT_EQ(set.Int("select count(*) from pzModelMcGL where bh = 3"), 0);
}

TEST_F(PzModelSet, TheLimitAndTheEmptyName) {
    plat::seam::Script s;
    set.Exec(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 255) "
        "INSERT INTO pzModelMcGL (bh, mc) SELECT x, 'x' FROM n");
    lg::PzModelMode = 0;
    s.Modal("lg::TfrmPzModel", [](plat::Form& f) {
        auto& w = static_cast<lg::TfrmPzModel&>(f);
        lgtest::Click(w.btnAdd);
        w.edtMC->clear();
        lgtest::Click(w.btnAdd);
        return plat::mrCancel;
    });
    s.Message("现有模板已经达到 255 个了！无法再增加了！").Message("模板名称不能为空！");
    lg::ShowPzModel("工资");
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(set.Int("select count(*) from pzModelMcGL"), 255);
}

TEST_F(PzModelSet, LoadedIntoVoucherEntrysGrid) {
    plat::seam::Script s;
    set.Exec("INSERT INTO pzModelMcGL (bh, mc) VALUES (7, '工资')");
    set.Exec("INSERT INTO pzModelDyGL (bh, zy, kjdm, jfje) VALUES (7, '计提', '560201', 5), (7, '发放', '1001', 0)");
    auto entry = std::make_unique<lg::TfrmPzSr>();
    lg::frmPzSr = entry.get();
    ASSERT_TRUE(lg::OpenQuery(lg::PzSrKjkmList, JcSet::kDb, "select * from kjkmEndALL order by dm"));
    plat::StringGrid& g = *entry->StringGrid1;
    auto load = [&] {
        lg::PzModelMode = 1;
        s.Modal("lg::TfrmPzModel", [](plat::Form& f) {
            auto& w = static_cast<lg::TfrmPzModel&>(f);
            w.lstMC->setCurrentRow(0);
            lgtest::Click(w.btnGet);
            return w.ModalResult();
        });
        s.Message("调出成功！");
        lg::ShowPzModel();
    };
    // A new voucher's single empty line is replaced.
    g.SetRowCount(2);
    for (int c = 0; c < lg::kPzCols; ++c) g.SetCells(c, 1, c == 0 ? "1" : "");
    lg::PzSrModified = false;
    load();
    EXPECT_EQ(lgtest::ColumnTexts(g, lg::kPzZy), (QStringList{"计提", "发放"}));
    EXPECT_EQ(g.Cells(lg::kPzKjmc, 1), "工资");
    EXPECT_EQ(g.Cells(lg::kPzJfje, 1), "5");
    EXPECT_TRUE(lg::PzSrModified);
    // Two lines: the template follows them, numbered on.
    load();
    EXPECT_EQ(lgtest::ColumnTexts(g, lg::kPzZy), (QStringList{"计提", "发放", "计提", "发放"}));
    EXPECT_EQ(lgtest::ColumnTexts(g, lg::kPzXh), (QStringList{"1", "2", "3", "4"}));
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    lg::FreePzModel();
    lg::frmPzSr = nullptr;
    entry.reset();
}

// A template whose lines failed half-way used to stay behind as a name without all its lines.
TEST_F(PzModelSet, AFailedSaveLeavesNoTemplate) {
    plat::seam::Script s;
    const QStringList before = Snapshot();
    set.FailOnWrite("INSERT ON pzModelDyGL", 2);
    lg::PzModelMode = 0;
    s.Modal("lg::TfrmPzModel", [](plat::Form& f) {
        auto& w = static_cast<lg::TfrmPzModel&>(f);
        lgtest::Click(w.btnAdd);
        return plat::mrCancel;
    });
    s.Message("增加失败！原因如下：");
    lg::ShowPzModel("工资");
    EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
