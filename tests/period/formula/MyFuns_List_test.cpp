// The formula catalogue: its lines against the formula language, and the window's gestures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "period/formula/MyFmlFunctions.h"
#include "period/formula/MyFormula.h"
#include "period/formula/MyFuns_List.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "platform/sheet/Workbook.h"
#include "platform/shell/Desktop.h"
#include "tests/core/TempInstall.h"
#include "tests/support/Fixtures.h"

namespace {

TEST(FunsCatalogue, HasItsLinesInCatalogueOrder) {
    const QList<lg::FunsListRow>& rows = lg::FunsCatalogue();
    ASSERT_EQ(rows.size(), 118);
    const struct {
        int row;
        const char* name;
    } cases[] = {{1, "? lg(会计科目代码,  1)"},
                 {17, "? lg(会计科目代码, 17)"},
                 {21, "? lg(会计科目代码, 63)"},
                 {24, "? lg(会计科目代码,306)"},
                 {30, "? lg(会计科目代码,  2～6, 取数月份, 金额1)"},
                 {40, "? 本年本月现金流入(      科目1,科目2,...)"},
                 {47, "? 上年全年现金流入(      科目1,科目2,...)"},
                 {55, "? 上年全年现金流出(      科目1,科目2,...)"},
                 {62, "? 上年全年科目流动(      贷：科目1,借：科目2)"},
                 {66, "? km(代码,3)"},
                 {78, "? 季度()"},
                 {96, "? 辅助科目名称序列(固定资产,行数,会计代码串)"},
                 {104, "? 辅助科目单价序列(会计科目代码,取数代号,行数,会计代码串)"},
                 {112, "? 会计科目金额序列( 过滤科目=具体代码,取数级别=1~5,取数代号=?,取数月份=-1~-11/1~12)"},
                 {118,
                  "? 辅助科目单价序列2(过滤科目=代码1 或 代码2，过滤行数＝?, 过滤年份＝1/2, 取数科目=代码1, "
                  "取数代号=?,取数月份=-1~-11/1~12)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(rows[c.row - 1].name, QString::fromUtf8(c.name));
    }
    // The common forms: lg 1 to 6, last year's whole-year inflow, the unit, year and year-month.
    QList<int> common;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].common) common << i + 1;
    EXPECT_EQ(common, QList<int>({1, 2, 3, 4, 5, 6, 47, 67, 68, 71, 74}));
    EXPECT_EQ(rows[21].remark, QStringLiteral("上述所有取余额的代号：1/6/7/12/13，加上100均具有该特性"));
    EXPECT_EQ(rows[46].time, QStringLiteral("上年、全年"));
}

// Every function a catalogued form names is one the formula language knows, so that a form
// copied from the catalogue into a cell never fails for its name.
TEST(FunsCatalogue, EveryNamedFunctionIsKnownToTheLanguage) {
    int calls = 0;
    for (const lg::FunsListRow& r : lg::FunsCatalogue()) {
        SCOPED_TRACE(r.name.toStdString());
        QString formula;
        ASSERT_TRUE(lg::FormulaOfText(r.name, formula));
        const QList<lg::FmlCallAt> found = lg::CollectFormulaCalls(lg::NormalizeFormula(formula));
        ASSERT_FALSE(found.isEmpty());
        for (const lg::FmlCallAt& call : found) {
            QString name;
            lg::FormulaCallArgs(call.text, &name);
            EXPECT_NE(lg::FindFormulaFunction(name), nullptr) << name.toStdString();
            ++calls;
        }
    }
    EXPECT_GE(calls, 118);
}

TEST(FunsListWindow, SortsByAColumnAndBackByTheRowNumbers) {
    lg::TfrmFuns_List frm;
    plat::StringGrid* g = frm.StringGrid1;
    ASSERT_EQ(g->RowCount(), 119);
    ASSERT_EQ(g->ColCount(), 6);
    EXPECT_EQ(g->Cells(0, 1), QStringLiteral("001"));
    EXPECT_EQ(g->Cells(0, 118), QStringLiteral("118"));
    EXPECT_EQ(g->Cells(3, 0), QStringLiteral("提取内容"));
    EXPECT_EQ(g->ColWidths(5), 800);
    const QStringList original = lgtest::ColumnTexts(*g, 1);
    frm.StringGrid1MouseUp(Qt::LeftButton, 3, 0);
    QStringList contents = lgtest::ColumnTexts(*g, 3);
    QStringList sorted = contents;
    std::stable_sort(sorted.begin(), sorted.end());
    EXPECT_NE(lgtest::ColumnTexts(*g, 1), original);
    EXPECT_EQ(contents.size(), 118);
    frm.StringGrid1MouseUp(Qt::LeftButton, 0, 0);
    EXPECT_EQ(lgtest::ColumnTexts(*g, 1), original);
    EXPECT_EQ(g->Cells(0, 1), QStringLiteral("001"));
}

TEST(FunsListWindow, ARightClickCopiesTheCurrentCellButNotAnEmptyOne) {
    lg::TfrmFuns_List frm;
    plat::StringGrid* g = frm.StringGrid1;
    {
        plat::seam::Script s;  // row 1's 备注 is empty: nothing is copied, nothing shown
        g->SetCurrent(5, 1);
        frm.StringGrid1MouseUp(Qt::RightButton, 5, 1);
        EXPECT_TRUE(s.Log().isEmpty());
    }
    plat::seam::Script s;
    s.Message(QStringLiteral("已将当前格子的内容：? lg(会计科目代码,  1)"));
    g->SetCurrent(1, 1);
    frm.StringGrid1MouseUp(Qt::RightButton, 1, 1);
    EXPECT_EQ(plat::ClipboardText(), QStringLiteral("? lg(会计科目代码,  1)"));
    EXPECT_TRUE(s.Done());
}

TEST(FunsListWindow, ExportsTheCatalogueWithItsTitle) {
    lgtest::TempInstall inst;
    QTemporaryDir out;
    const QString folder = out.path() + "/";
    lg::TfrmFuns_List frm;
    plat::seam::Script s;
    s.Folder(folder).Message(QStringLiteral("导出完毕！"));
    frm.toXLSClick();
    plat::sheet::Workbook book;
    ASSERT_TRUE(book.Load(folder + QStringLiteral("财务公式一览表.xlsx")).ok);
    const plat::sheet::Sheet& sh = book.SheetAt(1);
    EXPECT_EQ(sh.Used().lastRow, 3 + 118);
    bool titled = false, named = false;
    for (int c = 1; c <= 6; ++c) {
        titled = titled || sh.Text(1, c) == QStringLiteral("财务公式一览表");
        named = named || sh.Text(4, c) == QStringLiteral("? lg(会计科目代码,  1)");
    }
    EXPECT_TRUE(titled);
    EXPECT_TRUE(named);
}

}  // namespace
