// Workbooks changed after the layer wrote them, as a damaged or hostile file would be: each gives
// a workbook or a message, never a crash, and what is saved from it opens again.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <functional>

#include "platform/sheet/Workbook.h"
#include "platform/sheet/WriteSeam.h"
#include "tests/platform/sheet/OpenpyxlReader.h"
#include "tests/platform/sheet/ZipParts.h"

using namespace plat::sheet;

namespace {

class HostileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.path() + "/" + name; }

    // A workbook the layer wrote, saved as `name` after `edit` changed the text of `part`.
    QString Edited(const QString& name, const std::string& part, const std::function<void(QByteArray&)>& edit,
                   const std::function<void(Workbook&)>& fill = {}) {
        Workbook wb;
        wb.SheetAt(1).SetText(1, 1, QStringLiteral("甲"));
        if (fill) fill(wb);
        const QString src = Path(name + ".src.xlsx");
        EXPECT_TRUE(wb.SaveAs(src).ok);
        lgtest::ZipParts parts = lgtest::ReadZipParts(src);
        QByteArray* data = lgtest::FindPart(parts, part);
        EXPECT_NE(data, nullptr) << part;
        if (data) edit(*data);
        EXPECT_TRUE(lgtest::WriteZipParts(Path(name), parts));
        return Path(name);
    }
};

// Large page-break and sheet ids used to overflow when one was added to them: the break read as
// a row far above the sheet, and a new sheet got a negative id that no reader accepts.
TEST_F(HostileTest, LargestIdsDoNotOverflow) {
    const QString file = Edited(
        "ids.xlsx", "xl/workbook.xml", [](QByteArray& x) { x.replace("sheetId=\"1\"", "sheetId=\"2147483647\""); },
        [](Workbook& wb) { wb.SheetAt(1).AddPageBreakBefore(5); });
    lgtest::ZipParts parts = lgtest::ReadZipParts(file);
    lgtest::FindPart(parts, "xl/worksheets/sheet1.xml")->replace("id=\"4\"", "id=\"2147483647\"");
    ASSERT_TRUE(lgtest::WriteZipParts(file, parts));

    Workbook wb;
    Result r = wb.Load(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(wb.SheetAt(1).PageBreaks(), QVector<int>());
    wb.AddSheet(QStringLiteral("新"));
    wb.AddSheet(QStringLiteral("再新"));
    ASSERT_TRUE(wb.SaveAs(Path("ids-out.xlsx")).ok);
    lgtest::ZipParts out = lgtest::ReadZipParts(Path("ids-out.xlsx"));
    const QByteArray xml = *lgtest::FindPart(out, "xl/workbook.xml");
    QStringList ids;
    static const QRegularExpression id(R"re(sheetId="([^"]*)")re");
    for (auto m = id.globalMatch(QString::fromUtf8(xml)); m.hasNext();) ids << m.next().captured(1);
    ASSERT_EQ(ids.size(), 3);
    for (const QString& s : ids) EXPECT_GT(s.toLongLong(), 0) << s.toStdString();
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 3);
    EXPECT_FALSE(lgtest::ReadWithOpenpyxl(Path("ids-out.xlsx")).isEmpty());
}

// The print titles of a sheet whose name holds "%2" used to point at another sheet: the name went
// through one .arg() and the row numbers through the next, which replaced the "%2" of the name.
TEST_F(HostileTest, PrintTitlesOfASheetNamedWithAPercentSign) {
    Workbook wb;
    ASSERT_TRUE(wb.SheetAt(1).SetName(QStringLiteral("费用%2明细")).ok);
    wb.AddSheet(QStringLiteral("费用1明细"));
    PageSetup p;
    p.titleRowFirst = 1;
    p.titleRowLast = 3;
    wb.SheetAt(1).SetPageSetup(p);
    ASSERT_TRUE(wb.SaveAs(Path("titles.xlsx")).ok);
    lgtest::ZipParts parts = lgtest::ReadZipParts(Path("titles.xlsx"));
    EXPECT_TRUE(lgtest::FindPart(parts, "xl/workbook.xml")->contains("'费用%2明细'!$1:$3"));
    QJsonObject book = lgtest::ReadWithOpenpyxl(Path("titles.xlsx"));
    EXPECT_EQ(book["sheets"].toArray()[0].toObject()["titleRows"].toString(), "$1:$3");
    EXPECT_TRUE(book["sheets"].toArray()[1].toObject()["titleRows"].isNull());
    Workbook back;
    ASSERT_TRUE(back.Load(Path("titles.xlsx")).ok);
    EXPECT_EQ(back.SheetAt(1).GetPageSetup().titleRowLast, 3);
}

// Rows in descending order, cells in descending column order and rows given twice used to go
// through an insertion at the front of the storage each: quadratic, so large files never loaded.
TEST_F(HostileTest, RowsAndCellsInAnyOrderLoadInOrder) {
    const QString file = Edited("order.xlsx", "xl/worksheets/sheet1.xml", [](QByteArray& x) {
        const int a = x.indexOf("<sheetData>"), b = x.indexOf("</sheetData>");
        x.replace(a, b - a,
                  "<sheetData>"
                  "<row r=\"3\"><c r=\"C3\"><v>33</v></c><c r=\"A3\"><v>31</v></c></row>"
                  "<row r=\"1\" ht=\"20\" customHeight=\"1\"><c r=\"B1\"><v>12</v></c><c r=\"A2\"><v>21</v></c></row>"
                  "<row r=\"3\"><c r=\"B3\"><v>32</v></c><c r=\"A3\"><v>99</v></c></row>");
    });
    Workbook wb;
    Result r = wb.Load(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    Sheet& s = wb.SheetAt(1);
    struct Case {
        int row, col;
        double value;
    } cells[] = {{1, 2, 12}, {2, 1, 21}, {3, 1, 99}, {3, 2, 32}, {3, 3, 33}};
    for (const Case& c : cells) {
        SCOPED_TRACE(CellName(c.row, c.col).toStdString());
        EXPECT_EQ(s.Number(c.row, c.col), c.value);
    }
    EXPECT_EQ(s.RowHeight(1), 20.0);
    UsedRange u = s.Used();
    EXPECT_EQ(u.firstRow, 1);
    EXPECT_EQ(u.lastRow, 3);
    EXPECT_EQ(u.lastCol, 3);
    s.SetNumber(2, 3, 23);
    ASSERT_TRUE(wb.SaveAs(Path("order-out.xlsx")).ok);
    QJsonObject cellsRead =
        lgtest::ReadWithOpenpyxl(Path("order-out.xlsx"))["sheets"].toArray()[0].toObject()["cells"].toObject();
    EXPECT_EQ(cellsRead["A3"].toObject()["value"].toDouble(), 99);
    EXPECT_EQ(cellsRead["C2"].toObject()["value"].toDouble(), 23);
}

// XML that is not well-formed used to be accepted and written back as it was, so that the saved
// copy opened nowhere, not even here.
TEST_F(HostileTest, XmlThatIsNotWellFormedIsRefused) {
    const std::string sheet = "xl/worksheets/sheet1.xml";
    auto replace = [](const char* from, const char* to) { return [=](QByteArray& x) { x.replace(from, to); }; };
    struct Case {
        const char* name;
        std::string part;
        std::function<void(QByteArray&)> edit;
    } cases[] = {
        {"a \"<\" in a value", sheet, replace("<row r=\"1\"", "<row r=\"1\" x=\"<>\"")},
        {"a value quoted twice", sheet, replace("<row r=\"1\"", "<row r=\"\"19\"")},
        {"an attribute twice", sheet, replace("<row r=\"1\"", "<row r=\"1\" r=\"1\"")},
        {"no space between attributes", sheet, replace("<row r=\"1\"", "<row r=\"1\"x=\"2\"")},
        {"end tag of another element", sheet, replace("</row>", "</rox>")},
        {"an undefined entity", sheet, replace("<v>0</v>", "<v>&nbsp;</v>")},
        {"a reference to NUL", sheet, replace("<v>0</v>", "<v>&#0;</v>")},
        {"a control character", sheet, replace("<v>0</v>", "<v>\x01</v>")},
        {"broken UTF-8", sheet, replace("<v>0</v>", "<v>\xC3\x28</v>")},
        {"an unclosed root", sheet, replace("</worksheet>", "")},
        {"two roots", sheet, replace("</worksheet>", "</worksheet><worksheet/>")},
        {"text after the root", sheet, replace("</worksheet>", "</worksheet>x")},
        {"an attribute twice in the workbook", "xl/workbook.xml", replace("<sheet ", "<sheet name=\"x\" ")},
        {"a \"<\" in the styles", "xl/styles.xml", replace("<styleSheet ", "<styleSheet x=\"<\" ")},
        {"a stray end tag in the relationships", "xl/_rels/workbook.xml.rels",
         replace("</Relationships>", "</Relationships></x>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Edited(QString::fromUtf8(c.name) + ".xlsx", c.part, c.edit);
        Workbook wb;
        Result r = wb.Load(file);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QStringLiteral("XML"))) << r.error.toStdString();
        EXPECT_EQ(wb.SheetCount(), 0);
    }
}

// Attributes kept as read went back into the file with the quotes they did not have, and the
// shared-string root kept its own counts beside the new one: an attribute twice.
TEST_F(HostileTest, WhatIsKeptAsReadIsWrittenWellFormed) {
    QString file = Edited("kept.xlsx", "xl/worksheets/sheet1.xml",
                          [](QByteArray& x) { x.replace("<row r=\"1\"", "<row r=\"1\" note='say \"hi\"'"); });
    lgtest::ZipParts parts = lgtest::ReadZipParts(file);
    QByteArray& sst = *lgtest::FindPart(parts, "xl/sharedStrings.xml");
    sst.replace("uniqueCount=\"1\"", "uniqueCount='1' count='1'");
    ASSERT_TRUE(lgtest::WriteZipParts(file, parts));
    Workbook wb;
    Result r = wb.Load(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    wb.SheetAt(1).SetText(1, 2, QStringLiteral("新"));
    ASSERT_TRUE(wb.SaveAs(Path("kept-out.xlsx")).ok);
    Workbook back;
    r = back.Load(Path("kept-out.xlsx"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(back.SheetAt(1).Text(1, 2), QStringLiteral("新"));
    QString err;
    EXPECT_FALSE(lgtest::ReadWithOpenpyxl(Path("kept-out.xlsx"), &err).isEmpty()) << err.toStdString();
}

// A value written into a chart sheet, a sheet whose part is of a foreign kind, or one of two sheets
// naming one part used to be accepted and then be missing from the saved file.
TEST_F(HostileTest, SheetsThatCannotBeWrittenRefuseWrites) {
    QString err;
    ASSERT_TRUE(
        lgtest::RunPython("import sys, openpyxl\nfrom openpyxl.chart import BarChart, Reference\n"
                          "wb = openpyxl.Workbook(); ws = wb.active; ws.title = '数据'\n"
                          "for r in range(1, 4): ws.cell(row=r, column=1, value=r)\n"
                          "cs = wb.create_chartsheet('图表'); ch = BarChart()\n"
                          "ch.add_data(Reference(ws, min_col=1, min_row=1, max_row=3)); cs.add_chart(ch)\n"
                          "wb.save(sys.argv[1])",
                          {Path("chart.xlsx")}, &err))
        << err.toStdString();
    const QString foreign = Edited("foreign.xlsx", "xl/_rels/workbook.xml.rels", [](QByteArray& x) {
        x.replace("/relationships/worksheet\"", "/relationships/worksheet-of-another-kind\"");
    });
    const QString shared = Edited("shared.xlsx", "xl/workbook.xml", [](QByteArray& x) {
        static const QRegularExpression sheet(R"re(<sheet [^>]*/>)re");
        const QString one = sheet.match(QString::fromUtf8(x)).captured(0);
        const QString two = QString(one)
                                .replace(QStringLiteral("Sheet1"), QStringLiteral("Sheet2"))
                                .replace(QStringLiteral("sheetId=\"1\""), QStringLiteral("sheetId=\"2\""));
        x.replace(one.toUtf8(), (one + two).toUtf8());
    });
    struct Case {
        const char* name;
        QString file;
        int sheet;
        const char* says;
    } cases[] = {
        {"chart sheet", Path("chart.xlsx"), 2, "图表"},
        {"part of a foreign kind", foreign, 1, "不是普通的工作表"},
        {"first of two sheets naming one part", shared, 1, "共用"},
        {"second of two sheets naming one part", shared, 2, "共用"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook wb;
        Result r = wb.Load(c.file);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        Sheet& s = wb.SheetAt(c.sheet);
        EXPECT_FALSE(s.Writable().ok);
        const std::function<Result()> writes[] = {
            [&] { return s.SetText(5, 5, QStringLiteral("丢")); },
            [&] { return s.SetNumber(5, 5, 1, 0); },
            [&] { return s.SetColumnWidth(2, 10); },
            [&] {
                return s.Merge(Range{7, 1, 7, 3});
            },
            [&] { return s.AddPageBreakBefore(9); },
        };
        for (const auto& write : writes) {
            Result w = write();
            EXPECT_FALSE(w.ok);
            EXPECT_TRUE(w.error.contains(QString::fromUtf8(c.says))) << w.error.toStdString();
        }
        EXPECT_EQ(s.Text(5, 5), QString());
        const QString out = Path(QString::fromUtf8(c.name) + "-out.xlsx");
        r = wb.SaveAs(out);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.says))) << r.error.toStdString();
        EXPECT_FALSE(QFile::exists(out));
        // Once reported, what the other sheets took is saved.
        ASSERT_TRUE(wb.SaveAs(out).ok);
        EXPECT_FALSE(lgtest::ReadWithOpenpyxl(out, &err).isEmpty()) << err.toStdString();
    }
    // Removing one of two sheets that name one part leaves the part to the other.
    Workbook wb;
    ASSERT_TRUE(wb.Load(shared).ok);
    ASSERT_TRUE(wb.RemoveSheet(2).ok);
    ASSERT_TRUE(wb.SaveAs(Path("shared-removed.xlsx")).ok);
    Workbook back;
    ASSERT_TRUE(back.Load(Path("shared-removed.xlsx")).ok);
    EXPECT_EQ(back.SheetAt(1).Text(1, 1), QStringLiteral("甲"));
}

// Limits were per part: 1,000 MB of empty shared strings in a 1.5 MB file filled 8.9 GB, and
// twenty sheets naming one large part read it twenty times. The whole workbook is limited now;
// here with small limits, so small files pass them.
TEST_F(HostileTest, AWorkbookBeyondItsLimitsIsRefused) {
    constexpr uint64_t kMiB = 1 << 20;
    auto between = [](QByteArray& x, const char* open, const char* close, const QByteArray& with) {
        const int a = x.indexOf(open) + int(strlen(open)), b = x.indexOf(close);
        x.replace(a, b - a, with);
    };
    const QByteArray emptyStrings = QByteArray("<si/>").repeated(300000);
    QByteArray longRow = "<row r=\"2\">";
    for (int c = 1; c <= 5000; ++c)
        longRow += "<c r=\"" + CellName(2, c).toUtf8() + "\"><v>" + QByteArray::number(c) + "</v></c>";
    longRow += "</row>";
    struct Case {
        const char* name;
        std::string part;
        std::function<void(QByteArray&)> edit;
        const char* says;
        uint64_t partLimit = kMiB, total = 4 * kMiB, memory = 64 * kMiB, token = 128 * 1024;
    } cases[] = {
        {"empty shared strings", "xl/sharedStrings.xml",
         [&](QByteArray& x) { x.replace("</sst>", emptyStrings + "</sst>"); }, "内存", 4 * kMiB, 8 * kMiB, 4 * kMiB},
        {"one part named by many sheets", "xl/workbook.xml",
         [&](QByteArray& x) {
             static const QRegularExpression sheet(R"re(<sheet [^>]*/>)re");
             const QString one = sheet.match(QString::fromUtf8(x)).captured(0);
             QString many;
             for (int i = 1; i <= 20; ++i)
                 many += QString(one)
                             .replace(QStringLiteral("name=\"Sheet1\""), QStringLiteral("name=\"S%1\"").arg(i))
                             .replace(QStringLiteral("sheetId=\"1\""), QStringLiteral("sheetId=\"%1\"").arg(i));
             between(x, "<sheets>", "</sheets>", many.toUtf8());
         },
         "解压后超过"},
        {"a part above the part limit", "xl/worksheets/sheet1.xml",
         [&](QByteArray& x) {
             x.replace("</sheetData>", longRow + longRow.replace("r=\"2", "r=\"3") + "</sheetData>");
         },
         "超过 256 KiB 的部分", 256 * 1024},
        {"a text above the token limit", "xl/worksheets/sheet1.xml",
         [&](QByteArray& x) {
             x.replace("</sheetData>", "<row r=\"9\"><c r=\"A9\" t=\"inlineStr\"><is><t>" + QByteArray(200000, 'x') +
                                           "</t></is></c></row></sheetData>");
         },
         "文字或标记"},
    };
    // The twenty sheets need the worksheet big enough that twenty readings pass the total.
    auto padded = [&](Workbook& wb) {
        for (int r = 1; r <= 10000; ++r) wb.SheetAt(1).SetNumber(r + 1, 1, r);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Edited(QString::fromUtf8(c.name) + ".xlsx", c.part, c.edit, padded);
        seam::ScopedLimits small(c.partLimit, c.total, 0, c.memory, c.token);
        Workbook wb;
        Result r = wb.Load(file);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.says))) << r.error.toStdString();
        EXPECT_EQ(wb.SheetCount(), 0);
    }
    // More parts than the package may have.
    lgtest::ZipParts parts = lgtest::ReadZipParts(Edited("parts.xlsx", "xl/styles.xml", [](QByteArray&) {}));
    for (int i = 0; i < 30; ++i) parts.emplace_back("docProps/extra" + std::to_string(i) + ".xml", QByteArray("<x/>"));
    ASSERT_TRUE(lgtest::WriteZipParts(Path("parts.xlsx"), parts));
    seam::ScopedLimits few(0, 0, 20, 0);
    Workbook wb;
    Result r = wb.Load(Path("parts.xlsx"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("部分超过 20 个"))) << r.error.toStdString();
}

// The writer keeps to the reader's limits: a sheet the reader would refuse is not written.
TEST_F(HostileTest, TheWriterKeepsToTheReadersLimits) {
    Workbook wb;
    for (int r = 1; r <= 20000; ++r) wb.SheetAt(1).SetNumber(r, 1, r);
    seam::ScopedLimits small(256 << 10, 0, 0, 0);
    Result r = wb.SaveAs(Path("big.xlsx"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("读取时会被拒绝"))) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(Path("big.xlsx")));
}

// The limits admit a sheet of every row the format has (here in descending order, which used to
// make loading quadratic) and the workbook of the sheet benchmark, 100,000 rows of 10 cells.
TEST_F(HostileTest, TheLimitsAdmitAFullSheetAndTheBenchmarkWorkbook) {
    const QString file = Edited("full.xlsx", "xl/worksheets/sheet1.xml", [](QByteArray& x) {
        QByteArray rows;
        rows.reserve(80 << 20);
        for (int r = kMaxRows; r >= 1; --r) {
            const QByteArray n = QByteArray::number(r);
            rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n +
                    "\" t=\"s\"><v>0</v></c></row>";
        }
        const int a = x.indexOf("<sheetData>") + 11, b = x.indexOf("</sheetData>");
        x.replace(a, b - a, rows);
    });
    {
        Workbook wb;
        Result r = wb.Load(file);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        Sheet& s = wb.SheetAt(1);
        EXPECT_EQ(s.Used().RowCount(), kMaxRows);
        EXPECT_EQ(s.Number(1, 1), 1);
        EXPECT_EQ(s.Number(kMaxRows, 1), kMaxRows);
        EXPECT_EQ(s.Text(kMaxRows, 2), QStringLiteral("甲"));
    }
    Workbook bench;
    Sheet& s = bench.SheetAt(1);
    Style amount;
    amount.numberFormat = kAmountFormat;
    const StyleId a = bench.Intern(amount);
    for (int r = 1; r <= 100000; ++r) {
        for (int c = 1; c <= 5; ++c) s.SetText(r, c, QStringLiteral("摘要：收到第%1笔货款").arg(r * 5 + c), 0);
        for (int c = 6; c <= 10; ++c) s.SetNumber(r, c, (r * 37 + c * 101) % 1000000 / 100.0, a);
    }
    ASSERT_TRUE(bench.SaveAs(Path("bench.xlsx")).ok);
    Workbook back;
    Result r = back.Load(Path("bench.xlsx"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(back.SheetAt(1).Used().RowCount(), 100000);
    EXPECT_EQ(back.SheetAt(1).Text(100000, 5), QStringLiteral("摘要：收到第500005笔货款"));
}

}  // namespace
