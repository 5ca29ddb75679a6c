// Spreadsheet automation and grid export: the application and its install hint, the exports'
// folder rules, column mapping and title, their messages, and that a failed export leaves no file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>

#include "core/MyDBUtils.h"
#include "core/MyIniFile.h"
#include "core/MyPubStatus.h"
#include "core/MyToXls.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "platform/sheet/WriteSeam.h"
#include "platform/shell/Outside.h"
#include "tests/core/TempInstall.h"
#include "tests/platform/sheet/OpenpyxlReader.h"

using namespace lg;
using plat::seam::Script;

namespace {

const QString kDone =
    QStringLiteral("导出完毕！\n\n按格式导出“凭证帐簿报表”请见【输出：基本】-【导出全套证账表到 Excel】");

plat::shell::ScopedFindProgram Programs(const QStringList& names) {
    QSet<QString> have(names.begin(), names.end());
    return plat::shell::ScopedFindProgram(
        [have](const QString& n) { return have.contains(n) ? "/usr/bin/" + n : QString(); });
}

QJsonObject Cells(const QString& file, int sheet = 0) {
    QString err;
    QJsonObject book = lgtest::ReadWithOpenpyxl(file, &err);
    EXPECT_FALSE(book.isEmpty()) << err.toStdString();
    return book["sheets"].toArray()[sheet].toObject()["cells"].toObject();
}

QJsonValue ValueAt(const QJsonObject& cells, const char* ref) { return cells[ref].toObject()["value"]; }

// A grid as the output windows fill them: a narrow first column (the row marker), a hidden
// column, texts and amounts.
void FillGrid(plat::StringGrid& g, int dataRows) {
    g.SetColCount(5);
    g.SetRowCount(dataRows + 1);
    g.SetColWidths(0, 8);
    g.SetColWidths(1, 80);
    g.SetColWidths(2, -1);
    g.SetColWidths(3, 120);
    g.SetColWidths(4, 100);
    const char* head[] = {"", "科目代码", "隐藏", "科目名称", "金额"};
    for (int c = 0; c < 5; ++c) g.SetCells(c, 0, QString::fromUtf8(head[c]));
    for (int r = 1; r <= dataRows; ++r) {
        g.SetCells(0, r, QString::number(r));
        g.SetCells(1, r, QStringLiteral("100%1").arg(r));
        g.SetCells(2, r, "x");
        g.SetCells(3, r, QStringLiteral("科目%1").arg(r));
        g.SetCells(4, r, QStringLiteral("   1,23%1.50").arg(r));
    }
}

class ToXlsTest : public ::testing::Test {
protected:
    lgtest::TempInstall inst;
    QString out;  // the folder the operator chooses
    void SetUp() override { out = inst.Root() + QStringLiteral("报表/"); }
};

TEST(ColumnLetters, NamesColumnsAsTheSpreadsheetDoes) {
    struct Case {
        int n;
        const char* letters;
    } cases[] = {{1, "A"},    {26, "Z"},    {27, "AA"},  {52, "AZ"},  {53, "BA"},     {104, "CZ"}, {105, "DA"},
                 {129, "DY"}, {130, "DZ"},  {131, "EA"}, {156, "EZ"}, {182, "FZ"},    {199, "GQ"}, {200, "GR"},
                 {256, "IV"}, {703, "AAA"}, {0, "A"},    {-5, "A"},   {16384, "XFD"}, {16385, "A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(ColumnLetters(c.n), c.letters);
    }
}

TEST(WithXlsxSuffix, TurnsTheXlsRuleIntoXlsx) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"凭证一览表", "凭证一览表.xlsx"}, {"a.xlsx", "a.xlsx"},      {"a.xls", "a.xlsx"},
                 {"a.XLS", "a.XLS.xlsx"},           {"a.XLSX", "a.XLSX.xlsx"}, {"a.xls.bak", "a.xls.bak.xlsx"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(WithXlsxSuffix(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

TEST_F(ToXlsTest, CheckWarnsOnlyAsAskedAndAlwaysGoesOn) {
    auto none = Programs({});
    struct Case {
        const char* name;
        bool hint, details;
        int messages;
    } cases[] = {
        {"silent", false, false, 0}, {"hint", true, false, 1}, {"details", false, true, 1}, {"both", true, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        s.AllowAny(plat::seam::Kind::Message);
        EXPECT_TRUE(CheckSpreadsheetApp(c.hint, c.details));
        ASSERT_EQ(s.Messages().size(), c.messages);
        if (c.messages) {
            EXPECT_TRUE(s.Messages()[0].startsWith(SpreadsheetInstallHint()));
            EXPECT_EQ(s.Messages()[0].contains(QStringLiteral("详细信息：\n")), c.details);
        }
    }
    {
        auto calc = Programs({"localc"});
        Script s;  // nothing to say when a program is there
        EXPECT_TRUE(CheckSpreadsheetApp(true, true));
    }
}

// The hint once ended with steps to uninstall both programs, reinstall one and restart the
// computer: they fix nothing here. It says what to install and how, and nothing more.
TEST(SpreadsheetInstallHint, NamesTheTwoInstallsOnly) {
    const QStringList lines = SpreadsheetInstallHint().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].contains("sudo apt install libreoffice-calc"))
        << lines[lines.size() - 2].toStdString();
    EXPECT_TRUE(lines.last().contains("https://www.wps.cn/product/wpslinux")) << lines.last().toStdString();
    for (const char* step : {"卸载", "重启", "彻底解决"})
        EXPECT_FALSE(SpreadsheetInstallHint().contains(QString::fromUtf8(step))) << step;
}

TEST_F(ToXlsTest, TheOtherProgramIsTakenWhenThePreferredOneIsMissing) {
    IniWriteString(GetIniPath(), "RunParams", "XLS_WPS", "1");
    auto calcOnly = Programs({"localc"});
    SpreadsheetApp app;
    ASSERT_TRUE(CreateSpreadsheetApp(app, false, true));
    EXPECT_FALSE(app.Empty());
    EXPECT_EQ(app.Program().kind, plat::SpreadsheetKind::Calc);
    app.Add();
    EXPECT_EQ(app.Count(), 1);
    QuitSpreadsheetApp(app);
    EXPECT_TRUE(app.Empty());
    EXPECT_EQ(app.Count(), 0);
    QuitSpreadsheetApp(app);  // an empty application: nothing happens
    int* range = reinterpret_cast<int*>(&app);
    plat::sheet::Sheet* sheet = &app.Add().SheetAt(1);
    ReleaseSpreadsheetObjects(range, sheet, app);
    EXPECT_EQ(range, nullptr);
    EXPECT_EQ(sheet, nullptr);
}

// The programs that the test states answer every look-up, from making the application on: what
// the machine has installed (an outer hook here) changes nothing. Making the application under
// the machine's PATH once kept its LibreOffice and started it for real.
TEST_F(ToXlsTest, ShowingAFileNeedsADesktopProgram) {
    struct Machine {
        const char* name;
        QStringList programs;
    } machines[] = {{"bare", {}}, {"with LibreOffice", {"localc", "libreoffice", "soffice"}}};
    for (const Machine& m : machines) {
        SCOPED_TRACE(m.name);
        auto machine = Programs(m.programs);
        QStringList started;
        plat::shell::ScopedStartDetached start([&](const QString& p, const QStringList& a) {
            started << p << a;
            return true;
        });
        SpreadsheetApp app;
        {
            auto none = Programs({});
            CreateSpreadsheetApp(app, false, false);
            Script s;
            s.Question(QStringLiteral("你的机器里未安装"), false);
            EXPECT_FALSE(app.ShowFile("/data/报表/a.xlsx"));
        }
        EXPECT_TRUE(started.isEmpty());
        auto wps = Programs({"et"});
        EXPECT_TRUE(app.ShowFile("/data/报表/a.xlsx"));
        EXPECT_EQ(started, QStringList({"/usr/bin/et", "/data/报表/a.xlsx"}));
    }
}

// A report written for the operator to see was a dead end without a spreadsheet program: the
// install hint said nothing of the file. Now it says where the file is and opens its folder.
TEST_F(ToXlsTest, WithoutAProgramTheWorkbooksFolderIsOffered) {
    auto none = Programs({});
    QStringList opened;
    plat::shell::ScopedOpenWithDesktop desktop([&](const QString& what) {
        opened << what;
        return true;
    });
    SpreadsheetApp app;
    CreateSpreadsheetApp(app, false, false);
    const QString path = out + QStringLiteral("账套_资产负债表.xlsx");
    {
        Script s;
        s.Question(QString(), false);
        EXPECT_FALSE(app.ShowFile(path));
        ASSERT_EQ(s.Log().size(), 1);
        EXPECT_EQ(s.Log()[0].text, WorkbookFolderQuestion(path));
        EXPECT_TRUE(
            s.Log()[0].text.startsWith(SpreadsheetInstallHint() + QStringLiteral("\n\n该工作簿已保存在：\n") + path));
        EXPECT_TRUE(opened.isEmpty());
    }
    {
        Script s;
        s.Question(path, true);
        EXPECT_FALSE(app.ShowFile(path));
        EXPECT_EQ(opened, QStringList{QFileInfo(path).absolutePath()});
    }
    {
        Script s;  // asked not to show the hint: nothing at all
        EXPECT_FALSE(app.ShowFile(path, false));
    }
    EXPECT_TRUE(WorkbookFolderQuestion(path, QStringLiteral("前言"))
                    .startsWith(QStringLiteral("前言\n\n") + SpreadsheetInstallHint()));
}

TEST_F(ToXlsTest, StringGridGoesBesideColumnAWithItsTitle) {
    plat::StringGrid g;
    FillGrid(g, 3);
    Script s;
    s.Folder(out).Message(kDone);
    ASSERT_TRUE(ExportStringGridToXls(&g, QStringLiteral("账套_会计科目.xls"), QStringLiteral("会计科目表")));
    const QString file = out + QStringLiteral("账套_会计科目.xlsx");
    ASSERT_TRUE(QFile::exists(file));
    QJsonObject cells = Cells(file);
    // Three columns wider than 0 (1, 3, 4): the title column is max(3 / 2, 2) = 2 (B).
    EXPECT_EQ(ValueAt(cells, "B1").toString(), QStringLiteral("会计科目表"));
    EXPECT_TRUE(cells["B1"].toObject()["bold"].toBool());
    EXPECT_EQ(cells["B1"].toObject()["size"].toDouble(), 16);
    // The 8-pixel column 0 and the hidden column 2 stay out: 1 -> B, 3 -> C, 4 -> D.
    EXPECT_EQ(ValueAt(cells, "B3").toString(), QStringLiteral("科目代码"));
    EXPECT_EQ(ValueAt(cells, "C3").toString(), QStringLiteral("科目名称"));
    EXPECT_EQ(ValueAt(cells, "D3").toString(), QStringLiteral("金额"));
    EXPECT_EQ(ValueAt(cells, "B4").toString(), "1001");
    EXPECT_EQ(ValueAt(cells, "C6").toString(), QStringLiteral("科目3"));
    EXPECT_FALSE(cells.contains("A4"));
    // Amounts as the grids show them become numbers in the amount format.
    EXPECT_EQ(ValueAt(cells, "D4").toDouble(), 1231.5);
    EXPECT_EQ(cells["D4"].toObject()["format"].toString(), "#,##0.00");
    EXPECT_FALSE(cells.contains("E4"));
}

TEST_F(ToXlsTest, NumbersInGridTextsShowAsTheGridShowedThem) {
    struct Case {
        const char* text;
        double value;
        const char* format;
    } cases[] = {{"1,231.50", 1231.5, "#,##0.00"},
                 {"12.50", 12.5, "#,##0.00"},
                 {"-0.2500", -0.25, "#,##0.0000"},
                 {"2008.05", 2008.05, "0.00"},
                 {"1234.5678", 1234.5678, "0.0000"}};
    plat::StringGrid g;
    FillGrid(g, int(std::size(cases)));
    for (int r = 0; r < int(std::size(cases)); ++r) g.SetCells(4, r + 1, QString::fromUtf8(cases[r].text));
    Script s;
    s.Folder(out).Message(kDone);
    ASSERT_TRUE(ExportStringGridToXls(&g, "numbers", ""));
    QJsonObject cells = Cells(out + "numbers.xlsx");
    for (int r = 0; r < int(std::size(cases)); ++r) {
        SCOPED_TRACE(cases[r].text);
        const QString ref = QStringLiteral("D%1").arg(r + 2);
        EXPECT_DOUBLE_EQ(cells[ref].toObject()["value"].toDouble(), cases[r].value);
        EXPECT_EQ(cells[ref].toObject()["format"].toString(), cases[r].format);
    }
}

TEST_F(ToXlsTest, TitleMovesPastHiddenColumns) {
    // Five columns wider than 0 give title column 2; grid column 0 (column 2 - 2) is hidden, so
    // the title moves right to 3.
    plat::StringGrid g;
    g.SetColCount(6);
    g.SetRowCount(3);
    g.SetColWidths(0, 0);
    for (int c = 1; c < 6; ++c) g.SetColWidths(c, 50);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) g.SetCells(c, r, QStringLiteral("%1-%2").arg(c).arg(r));
    Script s;
    s.Folder(out).Message(kDone);
    ASSERT_TRUE(ExportStringGridToXls(&g, "t", QStringLiteral("标题")));
    QJsonObject cells = Cells(out + "t.xlsx");
    EXPECT_EQ(ValueAt(cells, "C1").toString(), QStringLiteral("标题"));
    EXPECT_EQ(ValueAt(cells, "B3").toString(), "1-0");  // grid column 0 is left out
}

TEST_F(ToXlsTest, WithoutATitleTheGridStartsInRowOne) {
    plat::StringGrid g;
    FillGrid(g, 2);
    Script s;
    s.Folder(out).Message(kDone);
    ASSERT_TRUE(ExportStringGridToXls(&g, "plain.xlsx", "   "));
    QJsonObject cells = Cells(out + "plain.xlsx");
    EXPECT_EQ(ValueAt(cells, "B1").toString(), QStringLiteral("科目代码"));
    EXPECT_EQ(ValueAt(cells, "B3").toString(), "1002");
}

TEST_F(ToXlsTest, AnExistingWorkbookKeepsWhatLiesOutsideTheGrid) {
    {
        plat::sheet::Workbook wb;
        wb.SheetAt(1).SetText(1, 1, QStringLiteral("原有"));
        wb.SheetAt(1).SetText(20, 8, QStringLiteral("远处"));
        wb.AddSheet(QStringLiteral("另一张")).SetText(1, 1, "keep");
        ASSERT_TRUE(wb.SaveAs(out + "have.xlsx").ok);
    }
    plat::StringGrid g;
    FillGrid(g, 2);
    {
        // Declining leaves the workbook as it was.
        Script s;
        s.Folder(out).Question(ExportOverQuestion("have.xlsx"), false);
        EXPECT_FALSE(ExportStringGridToXls(&g, "have", ""));
        EXPECT_EQ(ValueAt(Cells(out + "have.xlsx"), "B2"), QJsonValue());
    }
    Script s;
    s.Folder(out).Question(ExportOverQuestion("have.xlsx"), true).Message(kDone);
    ASSERT_TRUE(ExportStringGridToXls(&g, "have", ""));
    QJsonObject cells = Cells(out + "have.xlsx");
    EXPECT_EQ(ValueAt(cells, "A1").toString(), QStringLiteral("原有"));
    EXPECT_EQ(ValueAt(cells, "H20").toString(), QStringLiteral("远处"));
    EXPECT_EQ(ValueAt(cells, "B2").toString(), "1001");
    EXPECT_EQ(ValueAt(Cells(out + "have.xlsx", 1), "A1").toString(), "keep");
}

TEST(CleanExportFileName, DropsTheSeparatorsANameMayHold) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"公司A_凭证一览表.xlsx", "公司A_凭证一览表.xlsx"},
        {"甲/乙_总分类账_1001现金", "甲乙_总分类账_1001现金"},
        {"..\\..\\x:y.xls", "....xy.xls"},
        {"/etc/passwd", "etcpasswd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanExportFileName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(ToXlsTest, AnExportNameCannotLeaveTheChosenFolder) {
    plat::StringGrid g;
    FillGrid(g, 2);
    Script s;
    s.Folder(out).Message(kDone);
    ASSERT_TRUE(ExportStringGridToXls(&g, QStringLiteral("../甲/乙:丙"), "t"));
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("..甲乙丙.xlsx")));
    EXPECT_FALSE(QFile::exists(inst.Root() + QStringLiteral("甲")));
}

TEST_F(ToXlsTest, RefusalsAndCancelling) {
    plat::StringGrid tooSmall;
    tooSmall.SetColCount(3);
    tooSmall.SetRowCount(2);
    {
        Script s;
        s.Message(QStringLiteral("没有数据或数据太少，不予导出（请先查询出数据再导出！"));
        EXPECT_FALSE(ExportStringGridToXls(&tooSmall, "a", "t"));
    }
    plat::StringGrid g;
    FillGrid(g, 3);
    {
        Script s;
        s.Folder("");  // cancelled
        EXPECT_FALSE(ExportStringGridToXls(&g, "a", "t"));
    }
    // The system-data folder, however it is written.
    for (const QString& folder : {inst.SysData(), inst.Root() + "sysdata", inst.Root() + "报表/../sysdata/"}) {
        SCOPED_TRACE(folder.toStdString());
        Script s;
        s.Folder(folder).Message(QStringLiteral("请不要将数据导到系统所在文件夹！"));
        EXPECT_FALSE(ExportStringGridToXls(&g, "a", "t"));
    }
    EXPECT_FALSE(QFile::exists(inst.SysData() + "a.xlsx"));
}

TEST_F(ToXlsTest, AFailedExportLeavesNoFileBehind) {
    plat::StringGrid g;
    FillGrid(g, 400);
    {
        plat::sheet::seam::ScopedWriteFailure fail(100);
        Script s;
        s.Folder(out).Message(QStringLiteral("导出失败！"));
        EXPECT_FALSE(ExportStringGridToXls(&g, "fail", "t"));
    }
    EXPECT_FALSE(QFile::exists(out + "fail.xlsx"));
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList());
    // A file of that name that is no workbook is not overwritten, even when the operator agrees.
    QFile junk(out + "junk.xlsx");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    junk.close();
    Script s;
    s.Folder(out).Question(ExportOverQuestion("junk.xlsx"), true).Message(QStringLiteral("导出失败！"));
    EXPECT_FALSE(ExportStringGridToXls(&g, "junk", "t"));
    QFile back(out + "junk.xlsx");
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("not a workbook"));
}

TEST_F(ToXlsTest, DataGridExportsVisibleColumnsAndAllRecords) {
    ASSERT_TRUE(inst.NewAccountSet("lg9.mdb"));
    ASSERT_TRUE(ExecSql("lg9.mdb",
                        "create table tExp (id integer primary key, dm text, mc text, je real, n integer, sl real)"));
    const double quantities[] = {1.2345, 2.5, 1.0 / 3};
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(ExecSqlArgs(
            "lg9.mdb", "insert into tExp (dm, mc, je, n, sl) values (?, ?, ?, ?, ?)",
            {QStringLiteral("10%1").arg(i), QStringLiteral("名称%1").arg(i), i * 1000.5, i, quantities[i - 1]}));
    Query q;
    ASSERT_TRUE(OpenQuery(q, "lg9.mdb", "select dm, mc, je, n, sl from tExp order by id"));
    q->Last();  // the export starts from the first record
    DbGridView view{q.get(),
                    {{QStringLiteral("代码"), "dm", true},
                     {QStringLiteral("名称"), "mc", false},
                     {QStringLiteral("金额"), "je", true},
                     {QStringLiteral("次数"), "n", true},
                     {QStringLiteral("无字段"), "", true},
                     {QStringLiteral("数量"), "sl", true}}};
    Script s;
    s.Folder(out).Message(kDone);
    ASSERT_TRUE(ExportDBGridToXls(view, QStringLiteral("数据")));
    QString err;
    QJsonObject book = lgtest::ReadWithOpenpyxl(out + QStringLiteral("数据.xlsx"), &err);
    QJsonObject sheet = book["sheets"].toArray()[0].toObject();
    QJsonObject cells = sheet["cells"].toObject();
    EXPECT_EQ(ValueAt(cells, "A1").toString(), QStringLiteral("代码"));
    EXPECT_FALSE(cells.contains("B1"));
    EXPECT_TRUE(sheet["widths"].toObject()["B"].toObject()["hidden"].toBool());
    EXPECT_EQ(ValueAt(cells, "E1").toString(), QStringLiteral("无字段"));
    EXPECT_EQ(ValueAt(cells, "A2").toString(), "101");
    EXPECT_EQ(ValueAt(cells, "A4").toString(), "103");
    EXPECT_FALSE(cells.contains("B3"));
    EXPECT_EQ(ValueAt(cells, "C3").toDouble(), 2001);
    EXPECT_EQ(cells["C3"].toObject()["format"].toString(), "#,##0.00");
    EXPECT_EQ(ValueAt(cells, "D4").toInt(), 3);
    // A real column shows every decimal its values have: four places, two, or all of them.
    struct Real {
        const char* cell;
        double value;
        const char* format;
    } reals[] = {{"F2", 1.2345, "#,##0.0000"}, {"F3", 2.5, "#,##0.00"}, {"F4", 1.0 / 3, "General"}};
    for (const Real& r : reals) {
        SCOPED_TRACE(r.cell);
        EXPECT_EQ(ValueAt(cells, r.cell).toDouble(), r.value);
        EXPECT_EQ(cells[r.cell].toObject()["format"].toString(), r.format);
    }
    EXPECT_FALSE(cells.contains("A5"));

    // No records: nothing happens, nothing is asked.
    Query empty;
    ASSERT_TRUE(OpenQuery(empty, "lg9.mdb", "select dm from tExp where id < 0"));
    Script quiet;
    EXPECT_FALSE(ExportDBGridToXls({empty.get(), {{"a", "dm", true}}}, "none"));
    EXPECT_FALSE(ExportDBGridToXls({nullptr, {}}, "none"));
}

}  // namespace
