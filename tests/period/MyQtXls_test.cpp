// Practical spreadsheet tables: what is listed, what may be added, deleting an open table.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "core/MyPubStatus.h"
#include "period/MyQtXls.h"
#include "platform/forms/Seam.h"
#include "platform/sheet/Workbook.h"
#include "tests/core/TempInstall.h"

namespace {

using plat::seam::Script;

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(PracticalTables, TheSystemsOwnWorkbooksAreNeverListed) {
    lgtest::TempInstall inst;
    for (const char* n : {"账簿封面.xls", "凭证封面.XLSX", "报表_帐套1_202401.xlsx", "BBDY_zd1.xlsx",
                          "报表定义_帐套1.xls", "快捷表_a.xlsx", "说明.txt", "我的报表_x.xlsx"})
        Touch(lg::OtherDir + QString::fromUtf8(n));
    EXPECT_EQ(lg::ListPracticalTables(lg::OtherDir), QStringList({"凭证封面.XLSX", "我的报表_x.xlsx", "账簿封面.xls"}));
}

TEST(PracticalTables, AddingRefusesTheFolderItselfExistingNamesAndSystemNames) {
    lgtest::TempInstall inst;
    Touch(lg::OtherDir + "账簿封面.xlsx");
    QTemporaryDir elsewhere;
    const QString dir = elsewhere.path() + "/";
    for (const char* n : {"新表.xlsx", "账簿封面.XLSX", "报表_x.xlsx", "Bbdy_y.xls"}) Touch(dir + QString::fromUtf8(n));
    const QString conflict = QStringLiteral("要加入的文件名字与本系统的文件命名有冲突，无法加入！");
    const struct {
        QString chosen;
        QString message;
    } cases[] = {{dir + "新表.xlsx", {}},
                 {lg::OtherDir + "账簿封面.xlsx", QStringLiteral("不能从本系统所在的文件夹中选择！")},
                 {dir + "账簿封面.XLSX", QStringLiteral("本系统中已存在同名文件，无法加入！")},
                 {dir + "报表_x.xlsx", conflict},
                 {dir + "Bbdy_y.xls", conflict}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        EXPECT_EQ(lg::CheckAddedPracticalTable(c.chosen, {}, lg::OtherDir).message, c.message);
    }
}

TEST(PracticalTables, AnAddedTableIsCopiedInUnderItsOwnName) {
    lgtest::TempInstall inst;
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.path() + "/Kassenbuch_封面.xlsx";
    const QString notABook = elsewhere.path() + "/坏表.xlsx";
    Touch(notABook);
    ASSERT_TRUE(plat::sheet::Workbook().SaveAs(chosen).ok);
    lg::TfrmQtXls frm;
    {
        Script s;
        s.OpenFile(notABook).Message(QStringLiteral("所选文件不是可以读取的电子表格文件，无法加入！"));
        frm.btnAddClick();
        EXPECT_TRUE(s.Done());
        EXPECT_FALSE(QFile::exists(lg::OtherDir + "坏表.xlsx"));
    }
    {
        Script s;
        s.OpenFile(chosen).Message(QStringLiteral("加入完毕！"));
        frm.btnAddClick();
        EXPECT_TRUE(s.Done());
    }
    EXPECT_TRUE(QFile::exists(lg::OtherDir + "Kassenbuch_封面.xlsx"));
    ASSERT_EQ(frm.lstXls->count(), 1);
    EXPECT_EQ(frm.lstXls->item(0)->text(), QStringLiteral("Kassenbuch_封面.xlsx"));
    EXPECT_EQ(frm.Panel1->text(), QStringLiteral("表格列表(共有 1 张)"));
    Script s;
    s.OpenFile(chosen).Message(QStringLiteral("本系统中已存在同名文件，无法加入！"));
    frm.btnAddClick();
    EXPECT_EQ(frm.lstXls->count(), 1);
}

TEST(PracticalTables, ShowsTheSheetsAndDeletesTheTableTheApplicationHolds) {
    lgtest::TempInstall inst;
    plat::sheet::Workbook book;
    book.SheetAt(1).SetName(QStringLiteral("封面"));
    book.AddSheet(QStringLiteral("目录"));
    book.AddSheet(QStringLiteral("明细"));
    ASSERT_TRUE(book.SaveAs(lg::OtherDir + "账簿封面.xlsx").ok);
    lg::TfrmQtXls frm;
    EXPECT_EQ(frm.Panel1->text(), QStringLiteral("现有表( 共 1 张 )"));
    frm.chkDspSht->setChecked(true);
    frm.lstXls->setCurrentRow(0);
    frm.lstXlsClick();
    EXPECT_EQ(frm.Panel2->text(), QStringLiteral("账簿封面.xlsx"));
    EXPECT_EQ(frm.Memo1->toPlainText(), QStringLiteral("\n该表格中共有如下几个工作表：\n\n●封面\n\n●目录\n\n●明细"));
    EXPECT_FALSE(lg::QtXlsApp.Empty());
    Script s;
    s.Question(QStringLiteral("确实要删除当前所选中的表格吗？"), true).Message(QStringLiteral("删除成功！"));
    frm.btnDelClick();
    EXPECT_TRUE(s.Done());
    EXPECT_TRUE(lg::QtXlsApp.Empty());
    EXPECT_FALSE(QFile::exists(lg::OtherDir + "账簿封面.xlsx"));
    EXPECT_EQ(frm.Panel1->text(), QStringLiteral("表格列表(共有 0 张)"));
}

}  // namespace
