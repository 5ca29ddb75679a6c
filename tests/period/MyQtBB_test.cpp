// Quick reports: the name rules of the table library, and a generation over the set of
// FmlBooks.h from a definition whose used range starts below A1.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include "core/MyPubStatus.h"
#include "period/MyQtBB.h"
#include "period/formula/MyFmlContext.h"
#include "period/formula/MyFuns_CashFlow.h"
#include "period/formula/MyFuns_Lg.h"
#include "platform/forms/Seam.h"
#include "platform/sheet/Workbook.h"
#include "platform/shell/Outside.h"
#include "tests/period/formula/FmlBooks.h"

namespace {

using plat::seam::Script;

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

TEST(QuickReportNames, TypedNamesBecomeWorkbookFiles) {
    const struct {
        const char* typed;
        const char* file;
    } cases[] = {{"  快捷表_利润  ", "快捷表_利润.xlsx"},
                 {"快捷表_A.XLS", "快捷表_A.XLS"},
                 {"快捷表_b.xlsx", "快捷表_b.xlsx"},
                 {"快捷表_", ""},
                 {"", ""},
                 {"快捷表_c.txt", "快捷表_c.txt.xlsx"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(lg::QuickReportFileName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.file));
    }
}

TEST(QuickReportNames, ANewNameBeginsWithThePrefixAndIsFree) {
    lgtest::TempInstall inst;
    Touch(lg::QuickReportDir + "快捷表_Cash.xlsx");
    const QString badPrefix = QStringLiteral("你所起的文件名字不符合要求！\n\n文件名必须以    快捷表_    几个字开头！");
    const QString taken = QStringLiteral("文件夹中已经存在同名文件，不能重名！\n请另起文件名！");
    const QStringList listed = {QStringLiteral("快捷表_listed.xlsx ")};
    const struct {
        const char* name;
        QString message;
    } cases[] = {
        {"快捷表_新表.xlsx", {}},       {"报表_新表.xlsx", badPrefix},
        {"新快捷表_x.xlsx", badPrefix}, {"快捷表_cash.xlsx", taken},  // the folder's file, by letters without case
        {"快捷表_LISTED.xlsx", taken},  {"快捷表_/../../x.xlsx", QStringLiteral("文件名中不能含有“/”！")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const lg::Check check = lg::CheckQuickReportName(QString::fromUtf8(c.name), listed, lg::QuickReportDir);
        EXPECT_EQ(check.ok, c.message.isEmpty());
        EXPECT_EQ(check.message, c.message);
    }
}

TEST(QuickReportNames, AnAddedTableComesFromElsewhereAndIsNamedAsAQuickReport) {
    lgtest::TempInstall inst;
    Touch(lg::QuickReportDir + "快捷表_有.xlsx");
    QTemporaryDir elsewhere;
    const QString dir = elsewhere.path() + "/";
    for (const char* n : {"快捷表_新.xlsx", "快捷表_有.XLSX", "利润.xlsx", "a快捷表_x.xls"})
        Touch(dir + QString::fromUtf8(n));
    const struct {
        QString chosen;
        QString message;
    } cases[] = {
        {dir + "快捷表_新.xlsx", {}},
        {lg::QuickReportDir + "快捷表_有.xlsx", QStringLiteral("不能从本系统所在的文件夹中选择！")},
        {dir + "快捷表_有.XLSX", QStringLiteral("本系统中已存在同名文件，无法加入！")},
        {dir + "利润.xlsx", QStringLiteral("要加入的文件名字必须以  快捷表_  几个字开头！\n\n请改名字后再加入。")},
        {dir + "a快捷表_x.xls", QStringLiteral("要加入的文件名字必须以  快捷表_  几个字开头！\n\n请改名字后再加入。")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        const lg::Check check = lg::CheckAddedQuickReport(c.chosen, {}, lg::QuickReportDir);
        EXPECT_EQ(check.message, c.message);
    }
}

TEST(QuickReportNames, TheListingTakesBothWorkbookKindsWithThePrefixAnywhere) {
    lgtest::TempInstall inst;
    for (const char* n : {"快捷表_a.xls", "快捷表_B.XLSX", "旧快捷表_c.xlsx", "快捷表_d.txt", "e.xlsx"})
        Touch(lg::QuickReportDir + QString::fromUtf8(n));
    EXPECT_EQ(lg::ListQuickReports(lg::QuickReportDir),
              QStringList({"快捷表_B.XLSX", "快捷表_a.xls", "旧快捷表_c.xlsx"}));
}

// Pasted text never reaches the generation: the year is four digits and the month a whole number
// from 1 to 12, with the boxes' messages.
TEST(QuickReportPeriod, BoxesAreReadAsWholeNumbers) {
    const struct {
        const char* year;
        const char* month;
        bool ok;
        int y, m;
    } cases[] = {{"2024", "4", true, 2024, 4},    {" 2024 ", "12", true, 2024, 12}, {"2024'", "4", false, 0, 0},
                 {"20 4", "4", false, 0, 0},      {"2024", "13", false, 0, 0},      {"2024", "4.5", false, 0, 0},
                 {"2024", "4;drop", false, 0, 0}, {"202", "4", false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.year) + "/" + c.month);
        Script s;
        s.AllowAny(plat::seam::Kind::Message);
        int y = 0, m = 0;
        EXPECT_EQ(lg::ReadQuickReportPeriod(c.year, c.month, y, m), c.ok);
        EXPECT_EQ(s.Messages().isEmpty(), c.ok);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
    }
}

class QuickReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        lgtest::FmlBooks::Exec("update kjkmGL set hb = 1 where dm in ('1001', '100201', '100202')", {});
        def = lg::QuickReportDir + "快捷表_月报.xlsx";
        copy = lg::ReportDir + "快捷表_月报.xlsx";
        plat::sheet::Workbook book;
        plat::sheet::Sheet& sh = book.SheetAt(1);
        // The used range starts at C4: walking from A1 by its counts would miss the last row
        // and column.
        sh.SetText(4, 3, "?单位()");
        sh.SetText(4, 5, "合计");
        sh.SetText(5, 3, "?lg(1002,6)");
        sh.SetText(6, 3, "？lg(6001,3)");
        sh.SetText(7, 3, "?lg(1001,1)-lg(1001,1)");
        sh.SetText(8, 6, "?lg(1001,6)");
        sh.SetText(9, 4, "?会计科目名称序列(过滤科目=1002)");
        sh.SetText(10, 7, "?nosuch(1)");
        plat::sheet::Sheet& second = book.AddSheet("第二张");
        second.SetText(1, 1, "?lg(1001,6)");
        ASSERT_TRUE(book.SaveAs(def).ok);
    }
    static lg::FmlRunInput Input() {
        lg::FmlRunInput in;
        in.dbName = lgtest::FmlBooks::kDb;
        in.dwmc = "某某公司";
        in.year = 2024;
        in.month = 4;
        in.month2 = 4;
        in.beginYear = 2023;
        in.beginMonth = 11;
        return in;
    }
    static bool CachesClosed() { return !lg::LgBalanceData.open && lg::CfCashKjdms.isEmpty(); }

    lgtest::FmlBooks books;
    QString def, copy;
};

TEST_F(QuickReportTest, FillsTheFirstSheetOfTheRealUsedRangeIntoTheCopy) {
    int maximum = 0, steps = 0;
    const lg::FmlProgress progress{{}, [&](int m) { maximum = m; }, [&] { ++steps; }};
    const lg::QuickReportRun run = lg::GenerateQuickReport(def, copy, Input(), &progress);
    ASSERT_TRUE(run.saved) << run.message.toStdString();
    EXPECT_FALSE(run.noCash);
    EXPECT_EQ(maximum, 7 * 5);  // C4:G10
    EXPECT_EQ(steps, 7 * 5);
    EXPECT_EQ(run.cells.errorCells, 1);
    EXPECT_TRUE(CachesClosed());
    plat::sheet::Workbook out;
    ASSERT_TRUE(out.Load(copy).ok);
    const plat::sheet::Sheet& sh = out.SheetAt(1);
    EXPECT_EQ(sh.Text(4, 3), QStringLiteral("某某公司"));
    EXPECT_EQ(sh.Text(4, 5), QStringLiteral("合计"));
    EXPECT_EQ(sh.Number(5, 3), 8630.0);
    EXPECT_EQ(sh.Number(6, 3), 650.0);
    EXPECT_EQ(sh.CellValue(7, 3).type, plat::sheet::ValueType::Empty);  // a result of 0
    EXPECT_EQ(sh.Number(8, 6), 1370.0);                                 // the used range's last column
    // The sequence writes the accounts under 1002 down the column, beyond the used range.
    EXPECT_EQ(sh.Text(9, 4), QStringLiteral("  工行"));
    EXPECT_EQ(sh.Text(10, 4), QStringLiteral("  建行"));
    EXPECT_EQ(sh.Text(10, 7), QStringLiteral("(公式错误)"));  // the last row
    // Only the first sheet is a quick report; the definition keeps its formulas.
    EXPECT_EQ(out.SheetAt(2).Text(1, 1), QStringLiteral("?lg(1001,6)"));
    plat::sheet::Workbook kept;
    ASSERT_TRUE(kept.Load(def).ok);
    EXPECT_EQ(kept.SheetAt(1).Text(5, 3), QStringLiteral("?lg(1002,6)"));
}

TEST_F(QuickReportTest, ASetWithoutCashAccountsStillGenerates) {
    lgtest::FmlBooks::Exec("update kjkmGL set hb = 0", {});
    const lg::QuickReportRun run = lg::GenerateQuickReport(def, copy, Input());
    EXPECT_TRUE(run.saved);
    EXPECT_TRUE(run.noCash);
}

// A copy that the spreadsheet program holds open, a definition that is no workbook and a copy
// that cannot be saved: each says why, leaves the copy as it was and closes the caches.
TEST_F(QuickReportTest, RefusalsLeaveTheCopyAndCloseTheCaches) {
    Touch(copy);
    {
        Touch(lg::ReportDir + ".~lock.快捷表_月报.xlsx#");
        const lg::QuickReportRun run = lg::GenerateQuickReport(def, copy, Input());
        EXPECT_FALSE(run.saved);
        EXPECT_EQ(run.message, QStringLiteral("▲产生错误！\n\n  请先手工关闭所有的 Excel 文件再运行这里。"));
        QFile::remove(lg::ReportDir + ".~lock.快捷表_月报.xlsx#");
    }
    {
        const QString notABook = lg::QuickReportDir + "快捷表_坏.xlsx";
        Touch(notABook);
        const lg::QuickReportRun run = lg::GenerateQuickReport(notABook, copy, Input());
        EXPECT_FALSE(run.saved);
        EXPECT_FALSE(run.message.isEmpty());
    }
    {
        const lg::QuickReportRun run =
            lg::GenerateQuickReport(def, lg::ReportDir + "无此文件夹/快捷表_月报.xlsx", Input());
        EXPECT_FALSE(run.saved);
        EXPECT_TRUE(run.message.startsWith(QStringLiteral("▲产生错误！")));
        EXPECT_TRUE(CachesClosed());
    }
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("x"));
}

// The window from the choice of a set to the filled copy shown by the desktop's program.
TEST_F(QuickReportTest, TheWindowGeneratesForTheChosenSetAndShowsTheCopy) {
    ASSERT_TRUE(
        lg::ExecSqlArgs("lgSys.mdb",
                        "insert into ztGL (id, xh, mc, dbname, dwmc, beginYear, beginMonth, jzYear, jzMonth,"
                        " IsSelect, Pause) values (1, '01', '测试', 'lg1.mdb', '某某公司', 2023, 11, 2024, 5, 0, 1)",
                        {}));
    plat::shell::ScopedFindProgram programs(
        [](const QString& n) { return n == QStringLiteral("localc") ? QStringLiteral("/usr/bin/localc") : QString(); });
    QStringList started;
    plat::shell::ScopedStartDetached start([&](const QString& p, const QStringList& a) {
        started << p << a;
        return true;
    });
    lg::TfrmQtBB frm;
    EXPECT_EQ(frm.pnlBB->text(), QStringLiteral("现有表( 共 1 张 )"));
    ASSERT_EQ(frm.cmbZT->count(), 1);  // a paused set is offered
    frm.cmbZT->setCurrentIndex(0);
    frm.cmbZTSelect();
    EXPECT_EQ(frm.lblBeginYM->text(), QStringLiteral("启用年月：2023.11；"));
    EXPECT_EQ(frm.lblJzYM->text(), QStringLiteral("记账年月：2024.5"));
    {
        Script s;
        s.Message(QStringLiteral("请先选择一张表以便生成它。"));
        frm.btnRunClick();
    }
    frm.ListBox1->setCurrentRow(0);
    frm.edtY->setText("2024");
    frm.edtM->setText("4");
    {
        // A formula where the sequence of D9 puts its second value: the value was dropped without a
        // word; the cell is named before the copy is shown.
        plat::sheet::Workbook book;
        ASSERT_TRUE(book.Load(def).ok);
        book.SheetAt(1).SetText(10, 4, "?lg(1001,6)");
        ASSERT_TRUE(book.SaveAs(def).ok);
    }
    Script s;
    s.Message(QStringLiteral("故没有填入：Sheet1!D10"));
    frm.btnRunClick();
    EXPECT_TRUE(s.Done());
    EXPECT_TRUE(frm.Memo1->toPlainText().contains(QStringLiteral("Sheet1!D10")));
    EXPECT_EQ(started, QStringList({"/usr/bin/localc", copy}));
    plat::sheet::Workbook out;
    ASSERT_TRUE(out.Load(copy).ok);
    EXPECT_EQ(out.SheetAt(1).Number(5, 3), 8630.0);
}

// Creating, renaming and deleting through the window: the definition and its generated copy move
// together, and the names keep their case.
TEST_F(QuickReportTest, CreatingRenamingAndDeletingKeepDefinitionAndCopyTogether) {
    ASSERT_TRUE(lg::ExecSql("lgSys.mdb",
                            "insert into ztGL (id, xh, mc, dbname, IsSelect, Pause) values (1, '01', '测试', "
                            "'lg1.mdb', 0, 0)"));
    lg::TfrmQtBB frm;
    {
        Script s;
        s.Input(QString(), QStringLiteral(" 快捷表_Cash "));
        frm.btnCreateClick();
        EXPECT_TRUE(s.Done());
    }
    EXPECT_TRUE(QFile::exists(lg::QuickReportDir + "快捷表_Cash.xlsx"));
    EXPECT_EQ(frm.pnlBB->text(), QStringLiteral("现有表( 共 2 张)"));
    {
        Script s;  // the name is taken, whatever its letter case
        s.Input(QString(), QStringLiteral("快捷表_CASH.xlsx"))
            .Message(QStringLiteral("文件夹中已经存在同名文件，不能重名！"));
        frm.btnCreateClick();
        EXPECT_TRUE(s.Done());
    }
    {
        Script s;  // cancelled, or only the prefix: nothing happens
        s.Input(QString(), QStringLiteral("快捷表_"));
        frm.btnCreateClick();
        EXPECT_TRUE(s.Done());
    }
    Touch(copy);
    frm.ListBox1->setCurrentItem(
        frm.ListBox1->findItems(QStringLiteral("快捷表_月报.xlsx"), Qt::MatchExactly).value(0));
    {
        Script s;
        s.Input(QStringLiteral("请输入新文件名"), QStringLiteral("快捷表_季报")).Message(QStringLiteral("更名成功！"));
        frm.btnRenameClick();
        EXPECT_TRUE(s.Done());
    }
    EXPECT_FALSE(QFile::exists(def));
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(QFile::exists(lg::QuickReportDir + "快捷表_季报.xlsx"));
    EXPECT_TRUE(QFile::exists(lg::ReportDir + "快捷表_季报.xlsx"));
    frm.ListBox1->setCurrentItem(
        frm.ListBox1->findItems(QStringLiteral("快捷表_季报.xlsx"), Qt::MatchExactly).value(0));
    {
        Script s;
        s.Question(QStringLiteral("确实要删除当前所选中的表吗？"), true).Message(QStringLiteral("删除成功！"));
        frm.btnDelClick();
        EXPECT_TRUE(s.Done());
    }
    EXPECT_FALSE(QFile::exists(lg::QuickReportDir + "快捷表_季报.xlsx"));
    EXPECT_FALSE(QFile::exists(lg::ReportDir + "快捷表_季报.xlsx"));
    EXPECT_EQ(frm.ListBox1->count(), 1);
    EXPECT_EQ(frm.pnlBB->text(), QStringLiteral("现有表( 共 1 张)"));
}

}  // namespace

// The year and month boxes are checked once when left, and two wrong boxes do not hand the focus
// to each other.
TEST_F(QuickReportTest, AWrongBoxIsCheckedOnceAndKeepsTheFocus) {
    ASSERT_TRUE(lg::ExecSql("lgSys.mdb",
                            "insert into ztGL (id, xh, mc, dbname, IsSelect, Pause) values (1, '01', '测试', "
                            "'lg1.mdb', 0, 0)"));
    lg::TfrmQtBB frm;
    frm.show();
    frm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    frm.edtY->setText("24");
    frm.edtM->setText("13");
    frm.edtY->setFocus();
    Script s;
    s.AllowAny(plat::seam::Kind::Message);
    frm.edtM->setFocus();
    EXPECT_EQ(s.Messages().size(), 1) << s.Messages().join('|').toStdString();
    EXPECT_EQ(frm.focusWidget(), frm.edtY);
}
