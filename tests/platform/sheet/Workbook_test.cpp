// The workbook layer: what it writes is what an independent reader sees, and what it reads back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include "platform/sheet/Workbook.h"
#include "tests/platform/sheet/OpenpyxlReader.h"
#include "tests/platform/sheet/Showcase.h"

using namespace plat::sheet;

namespace {

QJsonObject SheetOf(const QJsonObject& book, int index) { return book["sheets"].toArray()[index].toObject(); }
QJsonObject CellOf(const QJsonObject& sheet, const char* ref) { return sheet["cells"].toObject()[ref].toObject(); }

class WorkbookTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.path() + "/" + name; }
};

TEST_F(WorkbookTest, WhatItWritesAnIndependentReaderSees) {
    Workbook wb;
    lgtest::FillShowcase(wb);
    const QString file = Path("showcase.xlsx");
    Result r = wb.SaveAs(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    QString err;
    QJsonObject book = lgtest::ReadWithOpenpyxl(file, &err);
    ASSERT_FALSE(book.isEmpty()) << err.toStdString();
    EXPECT_EQ(book["active"].toInt(), 1);
    QJsonObject s = SheetOf(book, 0);
    EXPECT_EQ(s["name"].toString(), QStringLiteral("凭证一览表"));

    struct Case {
        const char* ref;
        QJsonValue value;
    } values[] = {
        {"A1", QStringLiteral("凭证一览表")},
        {"A2", QStringLiteral("摘要 <&> \"引号\"")},
        {"B2", QStringLiteral("  前后空格  ")},
        {"C2", QStringLiteral("两行\n文字")},
        {"B3", 1234.5},
        {"B4", -0.25},
        {"B5", 1e-10},
        {"B6", true},
        {"B7", QStringLiteral("=SUM(B3:B5)")},
        {"B8", QStringLiteral("=IF(B3>1000,\"大\",\"小\")")},
        {"D9", QStringLiteral("按名字")},
    };
    for (const Case& c : values) {
        SCOPED_TRACE(c.ref);
        EXPECT_EQ(CellOf(s, c.ref)["value"], c.value);
    }
    QJsonObject a1 = CellOf(s, "A1");
    EXPECT_EQ(a1["font"].toString(), QStringLiteral("黑体"));
    EXPECT_EQ(a1["size"].toDouble(), 16);
    EXPECT_TRUE(a1["bold"].toBool());
    EXPECT_EQ(a1["color"].toString(), "FF0000");
    EXPECT_EQ(a1["halign"].toString(), "center");
    EXPECT_EQ(a1["valign"].toString(), "center");
    EXPECT_EQ(CellOf(s, "B3")["format"].toString(), "#,##0.00");
    EXPECT_EQ(CellOf(s, "B7")["format"].toString(), "0.0000");
    EXPECT_EQ(CellOf(s, "C4")["left"].toString(), "thin");
    EXPECT_EQ(CellOf(s, "C4")["bottom"].toString(), "thin");
    QJsonObject c2 = CellOf(s, "C2");
    EXPECT_TRUE(c2["wrap"].toBool());
    EXPECT_TRUE(c2["italic"].toBool());
    EXPECT_EQ(c2["fill"].toString(), "C0DCC0");
    EXPECT_EQ(CellOf(s, "B6")["color"].toString(), "008000");
    EXPECT_EQ(s["merges"].toArray(), QJsonArray({"A1:D1"}));

    QJsonObject widths = s["widths"].toObject();
    EXPECT_NEAR(widths["A"].toObject()["width"].toDouble(), 15.71, 0.01);
    EXPECT_TRUE(widths["E"].toObject()["hidden"].toBool());
    QJsonObject heights = s["heights"].toObject();
    EXPECT_EQ(heights["2"].toObject()["height"].toDouble(), 30);
    EXPECT_TRUE(heights["10"].toObject()["hidden"].toBool());

    EXPECT_EQ(s["paper"].toInt(), 9);
    EXPECT_EQ(s["orientation"].toString(), "landscape");
    EXPECT_EQ(s["scale"].toInt(), 80);
    EXPECT_TRUE(s["centerH"].toBool());
    EXPECT_FALSE(s["centerV"].toBool());
    QJsonArray margins = s["margins"].toArray();
    EXPECT_DOUBLE_EQ(margins[0].toDouble(), 0.5);
    EXPECT_NEAR(margins[1].toDouble(), 15.0 / 72, 1e-9);
    EXPECT_DOUBLE_EQ(margins[2].toDouble(), 0.75);
    EXPECT_EQ(s["titleRows"].toString(), "$1:$4");
    EXPECT_EQ(s["breaks"].toArray(), QJsonArray({19, 39}));

    QJsonObject s2 = SheetOf(book, 1);
    EXPECT_EQ(s2["name"].toString(), QStringLiteral("数量"));
    EXPECT_TRUE(s2["fitToPage"].toBool());
    EXPECT_EQ(s2["fitToWidth"].toInt(), 1);
    EXPECT_EQ(s2["fitToHeight"].toInt(), 0);
    EXPECT_TRUE(s2["centerV"].toBool());
    EXPECT_EQ(s2["titleRows"].toString(), "$1:$5");
}

TEST_F(WorkbookTest, WhatItWritesItReadsBack) {
    Workbook wb;
    lgtest::FillShowcase(wb);
    const QString file = Path("showcase.xlsx");
    ASSERT_TRUE(wb.SaveAs(file).ok);

    Workbook back;
    Result r = back.Load(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(back.Saved());
    ASSERT_EQ(back.SheetCount(), 2);
    EXPECT_EQ(back.SheetNames(), QStringList({QStringLiteral("凭证一览表"), QStringLiteral("数量")}));
    EXPECT_EQ(back.ActiveSheetIndex(), 2);
    Sheet& s = back.SheetAt(1);
    EXPECT_EQ(s.Text(2, 1), QStringLiteral("摘要 <&> \"引号\""));
    EXPECT_EQ(s.Text(2, 2), QStringLiteral("  前后空格  "));
    EXPECT_EQ(s.Text(2, 3), QStringLiteral("两行\n文字"));
    EXPECT_EQ(s.Number(3, 2), 1234.5);
    EXPECT_EQ(s.Text(3, 2), "1234.5");
    EXPECT_EQ(s.Text(4, 2), "-0.25");
    EXPECT_EQ(s.CellValue(5, 2).number, 1e-10);
    EXPECT_EQ(s.Text(6, 2), "TRUE");
    EXPECT_EQ(s.Formula(7, 2), "=SUM(B3:B5)");
    EXPECT_EQ(s.CellValue(8, 2).formula, QStringLiteral("=IF(B3>1000,\"大\",\"小\")"));

    Style a1 = s.CellStyle(1, 1);
    EXPECT_EQ(a1.font.name, QStringLiteral("黑体"));
    EXPECT_TRUE(a1.font.bold);
    EXPECT_EQ(a1.font.color, Color::Rgb(255, 0, 0));
    EXPECT_EQ(a1.halign, HAlign::Center);
    EXPECT_EQ(s.CellStyle(3, 2).numberFormat, kAmountFormat);
    EXPECT_EQ(s.CellStyle(4, 3).borders, Borders::All(LineStyle::Thin));
    EXPECT_EQ(s.CellFontColor(6, 2), Color::FromBgr(32768));
    EXPECT_EQ(s.Merges(), QVector<Range>({Range{1, 1, 1, 4}}));
    EXPECT_EQ(s.ColumnWidth(1), 15.0);
    EXPECT_EQ(s.ColumnWidth(5), 0.0);
    EXPECT_EQ(s.ColumnWidth(2), std::nullopt);
    EXPECT_EQ(s.RowHeight(2), 30.0);
    EXPECT_EQ(s.RowHeight(10), 0.0);
    PageSetup p = s.GetPageSetup();
    EXPECT_EQ(p.paperSize, 9);
    EXPECT_EQ(p.orientation, Orientation::Landscape);
    EXPECT_EQ(p.zoom, 80);
    EXPECT_DOUBLE_EQ(*p.leftMargin, 36);
    EXPECT_TRUE(p.centerHorizontally);
    EXPECT_EQ(p.titleRowFirst, 1);
    EXPECT_EQ(p.titleRowLast, 4);
    EXPECT_EQ(s.PageBreaks(), QVector<int>({20, 40}));

    UsedRange u = s.Used();
    EXPECT_EQ(u.firstRow, 1);
    EXPECT_EQ(u.firstCol, 1);
    EXPECT_EQ(u.lastRow, 9);
    EXPECT_EQ(u.lastCol, 4);
}

TEST_F(WorkbookTest, ReadsAWorkbookMadeByAnotherProgram) {
    // openpyxl writes its own styles, theme and shared strings; the data start at C3.
    const QString file = Path("other.xlsx");
    QString err;
    ASSERT_TRUE(lgtest::RunPython(R"PY(
import sys, openpyxl
from openpyxl.styles import Font
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "导入"
ws["C3"] = "年"; ws["D3"] = "月"; ws["E3"] = "摘要"
ws.append([])
for r in range(4, 8):
    ws.cell(row=r, column=3, value=2024)
    ws.cell(row=r, column=4, value=r - 3)
    ws.cell(row=r, column=5, value="第%d行" % r)
ws["E6"].font = Font(color="FF0000FF")
for c in range(3, 6):
    ws.cell(row=7, column=c).font = Font(color="FFFF0000")
ws.merge_cells("C9:E9")
ws["C9"] = "合计"
ws.column_dimensions["C"].width = 20.7109375
ws2 = wb.create_sheet("空")
wb.save(sys.argv[1])
)PY",
                                  {file}, &err))
        << err.toStdString();
    Workbook wb;
    Result r = wb.Load(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(wb.SheetNames(), QStringList({QStringLiteral("导入"), QStringLiteral("空")}));
    Sheet& s = wb.SheetAt(1);
    UsedRange u = s.Used();
    EXPECT_EQ(u.firstRow, 3);
    EXPECT_EQ(u.firstCol, 3);
    EXPECT_EQ(u.RowCount(), 7);  // rows 3 to 9
    EXPECT_EQ(u.ColCount(), 3);
    EXPECT_EQ(s.Text(3, 5), QStringLiteral("摘要"));
    EXPECT_EQ(s.Text(5, 4), "2");
    EXPECT_EQ(s.Text(6, 5), QStringLiteral("第6行"));
    EXPECT_EQ(s.CellFontColor(6, 5), Color::Rgb(0, 0, 255));
    EXPECT_EQ(s.RowFontColor(7), Color::Rgb(255, 0, 0));
    EXPECT_EQ(s.RowFontColor(6), std::nullopt);  // its cells differ
    EXPECT_EQ(s.Merges(), QVector<Range>({Range{9, 3, 9, 5}}));
    EXPECT_EQ(s.ColumnWidth(3), 20.0);
    EXPECT_TRUE(wb.SheetAt(2).Used().empty);
}

// Texts holding characters that XML cannot carry made a file that openpyxl refused and other
// programs read without those texts; texts beyond the spreadsheet's limit made a file it cuts.
TEST_F(WorkbookTest, EveryTextGivesAFileThatOpens) {
    const QString longText = QString(kMaxTextLength - 1, QChar(u'账')) + QStringLiteral("😀尾");
    struct Case {
        const char* name;
        QString text, readBack;
    } cases[] = {
        {"control characters", QStringLiteral("a\x01b\x08c\x0Bd\x0C\x1F"), QStringLiteral("a\x01b\x08c\x0Bd\x0C\x1F")},
        {"noncharacters",
         QStringLiteral("前") + QChar(0xFFFE) + QStringLiteral("中") + QChar(0xFFFF) + QStringLiteral("后"),
         QStringLiteral("前中后")},
        {"carriage return and tab", QStringLiteral("一\r\n二\t三"), QStringLiteral("一\r\n二\t三")},
        {"an escape lookalike", QStringLiteral("_x0041_ _xD800_"), QStringLiteral("_x0041_ _xD800_")},
        {"too long", longText, longText.left(kMaxTextLength - 1)},  // the cut keeps the emoji whole
    };
    Workbook wb;
    Sheet& s = wb.SheetAt(1);
    int row = 0;
    for (const Case& c : cases) s.SetText(++row, 1, c.text);
    // Caller texts that go into the workbook and style parts.
    Style odd;
    odd.font.name = QStringLiteral("宋体\x02");
    odd.numberFormat = QStringLiteral("0.00\x03");
    s.SetNumber(1, 2, 1, wb.Intern(odd));
    ASSERT_TRUE(wb.AddSheet(QStringLiteral("第二\x04")).Name().size() > 0);
    const QString file = Path("odd.xlsx");
    ASSERT_TRUE(wb.SaveAs(file).ok);

    QString err;
    QJsonObject book = lgtest::ReadWithOpenpyxl(file, &err);
    ASSERT_FALSE(book.isEmpty()) << err.toStdString();
    EXPECT_EQ(CellOf(SheetOf(book, 0), "A2")["value"].toString(), QStringLiteral("前中后"));
    EXPECT_EQ(CellOf(SheetOf(book, 0), "A5")["value"].toString().size(), kMaxTextLength - 1);
    Workbook back;
    Result r = back.Load(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(back.SheetAt(1).Text(++row, 1), c.readBack);
    }
}

TEST_F(WorkbookTest, CellNamesAndColumnLetters) {
    struct Case {
        int col;
        const char* name;
    } cols[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const Case& c : cols) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColumnName(c.col), c.name);
        EXPECT_EQ(ColumnNumber(QString::fromLatin1(c.name)), c.col);
    }
    EXPECT_EQ(ColumnName(0), "");
    EXPECT_EQ(ColumnName(16385), "");
    int r = 0, c = 0;
    EXPECT_TRUE(ParseCellName(u"$B$12", r, c));
    EXPECT_EQ(r, 12);
    EXPECT_EQ(c, 2);
    for (const char* bad : {"", "12", "B", "B0", "XFE1", "A1048577", "B-1", "中1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseCellName(QString::fromUtf8(bad), r, c));
    }
    EXPECT_EQ(Range::Parse(u"C3:A1"), (Range{1, 1, 3, 3}));
    EXPECT_EQ(Range::Parse(u"B2"), Range::Cell(2, 2));
    EXPECT_EQ(Range::Parse(u"A1:"), std::nullopt);
}

TEST_F(WorkbookTest, SheetNamesFollowTheSpreadsheetRules) {
    Workbook wb;
    wb.AddSheet(QStringLiteral("报表"));
    Sheet& s = wb.SheetAt(1);
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"", false},
                 {"a[b", false},
                 {"a:b", false},
                 {"a/b", false},
                 {"'ab", false},
                 {"报表", false},
                 {"报表 ", true},
                 {"1234567890123456789012345678901", true},
                 {"12345678901234567890123456789012", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.SetName(QString::fromUtf8(c.name)).ok, c.ok);
    }
    EXPECT_FALSE(wb.SheetAt(2).SetName(QStringLiteral("1234567890123456789012345678901")).ok);
}

TEST_F(WorkbookTest, AddingASheetInFrontKeepsPrintTitlesWithTheirSheet) {
    Workbook wb;
    PageSetup p;
    p.titleRowFirst = 1;
    p.titleRowLast = 3;
    wb.SheetAt(1).SetPageSetup(p);
    wb.AddSheet(QStringLiteral("前面"), 1);
    EXPECT_EQ(wb.SheetNames(), QStringList({QStringLiteral("前面"), "Sheet1"}));
    EXPECT_EQ(wb.ActiveSheetIndex(), 2);  // the sheet that was active stays active
    const QString file = Path("front.xlsx");
    ASSERT_TRUE(wb.SaveAs(file).ok);
    QJsonObject book = lgtest::ReadWithOpenpyxl(file);
    EXPECT_TRUE(SheetOf(book, 0)["titleRows"].isNull());
    EXPECT_EQ(SheetOf(book, 1)["titleRows"].toString(), "$1:$3");
    ASSERT_TRUE(wb.RemoveSheet(1).ok);
    EXPECT_EQ(wb.SheetAt(1).GetPageSetup().titleRowLast, 3);
    EXPECT_FALSE(wb.RemoveSheet(1).ok);  // the last sheet stays
}

TEST_F(WorkbookTest, ThePrintAreaStaysWithItsSheetThroughRenamesAndMoves) {
    Workbook wb;
    Sheet& s = wb.SheetAt(1);
    EXPECT_EQ(s.PrintArea(), std::nullopt);
    const Range area{1, 1, 20, 8};
    ASSERT_TRUE(s.SetPrintArea(area).ok);
    ASSERT_TRUE(s.SetName(QStringLiteral("凭证 封面")).ok);  // a name that must be quoted
    wb.AddSheet(QStringLiteral("前面"), 1);
    EXPECT_EQ(wb.SheetAt(2).PrintArea(), area);
    EXPECT_EQ(wb.SheetAt(1).PrintArea(), std::nullopt);
    for (const Range bad : {Range{0, 1, 3, 3}, Range{5, 1, 3, 3}, Range{1, 4, 3, 3}, Range{1, 1, kMaxRows + 1, 2}}) {
        SCOPED_TRACE(bad.Name().toStdString());
        EXPECT_FALSE(wb.SheetAt(2).SetPrintArea(bad).ok);
        EXPECT_EQ(wb.SheetAt(2).PrintArea(), area);
    }
    const QString file = Path("area.xlsx");
    ASSERT_TRUE(wb.SaveAs(file).ok);
    QJsonObject book = lgtest::ReadWithOpenpyxl(file);
    EXPECT_TRUE(SheetOf(book, 0)["printArea"].isNull());
    // Some versions of the reader give the block without the sheet's name.
    EXPECT_TRUE(SheetOf(book, 1)["printArea"].toString().endsWith("$A$1:$H$20"))
        << SheetOf(book, 1)["printArea"].toString().toStdString();
    Workbook back;
    ASSERT_TRUE(back.Load(file).ok);
    EXPECT_EQ(back.SheetAt(2).PrintArea(), area);
    ASSERT_TRUE(back.SheetAt(2).SetPrintArea(std::nullopt).ok);
    EXPECT_EQ(back.SheetAt(2).PrintArea(), std::nullopt);
    ASSERT_TRUE(back.Save().ok);
    EXPECT_TRUE(SheetOf(lgtest::ReadWithOpenpyxl(file), 1)["printArea"].isNull());
}

}  // namespace

// Many breaks in one pass: rows that have one already, or lie outside the sheet, are passed over;
// the breaks stand in the file as one at a time would have put them.
TEST(PageBreaks, ManyInOnePassKeepOneOfEach) {
    Workbook wb;
    Sheet& s = wb.SheetAt(1);
    ASSERT_TRUE(s.AddPageBreakBefore(28).ok);
    ASSERT_TRUE(s.AddPageBreaksBefore({14, 28, 42, 1, kMaxRows + 1}).ok);
    EXPECT_EQ(s.PageBreaks(), QVector<int>({14, 28, 42}));
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/b.xlsx");
    ASSERT_TRUE(wb.SaveAs(path).ok);
    Workbook back;
    ASSERT_TRUE(back.Load(path).ok);
    EXPECT_EQ(back.SheetAt(1).PageBreaks(), QVector<int>({14, 28, 42}));
}
