// Workbooks changed after the layer wrote them, as a damaged or hostile file would be: each gives
// a workbook or a message, never a crash, and what is saved from it opens again.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <functional>

#include "platform/sheet/Workbook.h"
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
    const QString file = Edited("ids.xlsx", "xl/workbook.xml", [](QByteArray& x) {
        x.replace("sheetId=\"1\"", "sheetId=\"2147483647\"");
    }, [](Workbook& wb) { wb.SheetAt(1).AddPageBreakBefore(5); });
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

}  // namespace
