// Loading and saving back: what the layer does not touch stays as it was, damaged or hostile files
// are refused with a message, a failed save leaves nothing half-written, legacy .xls is read.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include "platform/sheet/Workbook.h"
#include "platform/sheet/WriteSeam.h"
#include "tests/platform/sheet/OpenpyxlReader.h"
#include "tests/platform/sheet/XlsFixture.h"

using namespace plat::sheet;

namespace {

// name -> content hash of every part of a package, read by Python's zipfile.
QJsonObject PartHashes(const QString& file) {
    QProcess p;
    p.start("/usr/bin/python3", {"-c", R"PY(
import sys, json, zipfile, hashlib
z = zipfile.ZipFile(sys.argv[1])
print(json.dumps({n: hashlib.sha1(z.read(n)).hexdigest() for n in z.namelist()}))
)PY",
                                 file});
    p.waitForFinished(60000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PackageTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    seam::ScopedXlsReader reader{QStringLiteral(LG_STAGE_DIR "/lgxlsread")};
    QString Path(const QString& name) const { return dir.path() + "/" + name; }

    // A workbook that openpyxl makes with `make` (Python, on `wb` and its sheet `ws`), whose first
    // worksheet's XML then goes through `patch` (Python, changing the string `text`).
    QString Patched(const QString& name, const QString& make, const QString& patch) {
        QString code = QStringLiteral("import sys, openpyxl, zipfile\nwb = openpyxl.Workbook(); ws = wb.active\n") +
                       make +
                       QStringLiteral(
                           "\nwb.save(sys.argv[1] + '.src')\n"
                           "zin = zipfile.ZipFile(sys.argv[1] + '.src')\n"
                           "zout = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                           "for i in zin.infolist():\n"
                           "    data = zin.read(i.filename)\n"
                           "    if i.filename == 'xl/worksheets/sheet1.xml':\n"
                           "        text = data.decode()\n");
        for (const QString& line : patch.split('\n')) code += QStringLiteral("        ") + line + '\n';
        code += QStringLiteral("        data = text.encode()\n    zout.writestr(i, data)\nzout.close()\n");
        QString err;
        EXPECT_TRUE(lgtest::RunPython(code, {Path(name)}, &err)) << err.toStdString();
        return Path(name);
    }

    // A workbook from another program with parts this layer does not model: conditional formats,
    // a validation and a comment (its own part, drawing and sheet relationships) on sheet 1.
    QString RichFixture() {
        const QString file = Path("rich.xlsx");
        QString err;
        bool ok = lgtest::RunPython(R"PY(
import sys, openpyxl
from openpyxl.comments import Comment
from openpyxl.formatting.rule import CellIsRule
from openpyxl.styles import PatternFill
from openpyxl.worksheet.datavalidation import DataValidation
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "报表"
for r in range(1, 6):
    ws.cell(row=r, column=1, value="项目%d" % r)
    ws.cell(row=r, column=2, value=r * 100)
ws["C1"] = "=SUM(B1:B5)"
ws["A1"].comment = Comment("说明", "作者")
ws.conditional_formatting.add("B1:B5", CellIsRule(operator="greaterThan", formula=["250"], fill=PatternFill("solid", fgColor="FFFF00")))
dv = DataValidation(type="whole", operator="between", formula1="0", formula2="1000")
ws.add_data_validation(dv)
dv.add("B1:B5")
ws2 = wb.create_sheet("不动")
ws2["A1"] = "原样"
wb.save(sys.argv[1])
)PY",
                                    {file}, &err);
        EXPECT_TRUE(ok) << err.toStdString();
        return file;
    }
};

TEST_F(PackageTest, SavingBackKeepsWhatWasNotChanged) {
    const QString src = RichFixture();
    const QJsonObject before = PartHashes(src);
    Workbook wb;
    ASSERT_TRUE(wb.Load(src).ok);
    Sheet& s = wb.SheetAt(1);
    s.SetNumber(2, 2, 999);
    s.SetText(7, 1, QStringLiteral("新增"));
    const QString out = Path("rich-out.xlsx");
    Result r = wb.SaveAs(out);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    const QJsonObject after = PartHashes(out);
    QStringList changed;
    for (auto it = before.begin(); it != before.end(); ++it) {
        ASSERT_TRUE(after.contains(it.key())) << it.key().toStdString() << " was lost";
        if (after[it.key()] != it.value()) changed << it.key();
    }
    changed.sort();
    QStringList added;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key())) added << it.key();
    // Only the changed sheet is rewritten; the first text of the layer's own brings a shared-string
    // part (the other program kept its texts in the cells), named in the package's lists.
    EXPECT_EQ(changed, QStringList({"[Content_Types].xml", "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml"}));
    EXPECT_EQ(added, QStringList({"xl/sharedStrings.xml"}));

    QJsonObject book = lgtest::ReadWithOpenpyxl(out);
    QJsonObject s1 = book["sheets"].toArray()[0].toObject();
    EXPECT_EQ(s1["cells"].toObject()["B2"].toObject()["value"].toDouble(), 999);
    EXPECT_EQ(s1["cells"].toObject()["A7"].toObject()["value"].toString(), QStringLiteral("新增"));
    EXPECT_EQ(s1["cells"].toObject()["C1"].toObject()["value"].toString(), "=SUM(B1:B5)");
    // What the layer does not model is still in the rewritten sheet.
    QString err;
    EXPECT_TRUE(lgtest::RunPython(R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["报表"]
assert ws["A1"].comment is not None and ws["A1"].comment.text.startswith("说明"), "comment"
assert len(ws.conditional_formatting) == 1, "conditional formatting"
assert len(ws.data_validations.dataValidation) == 1, "validation"
)PY",
                                  {out}, &err))
        << err.toStdString();
}

TEST_F(PackageTest, SavingInPlaceTwiceKeepsTheFileWhole) {
    const QString file = RichFixture();
    Workbook wb;
    ASSERT_TRUE(wb.Load(file).ok);
    wb.SheetAt(1).SetText(1, 4, QStringLiteral("一"));
    ASSERT_TRUE(wb.Save().ok);
    EXPECT_TRUE(wb.Saved());
    wb.SheetAt(2).SetText(2, 1, QStringLiteral("二"));
    EXPECT_FALSE(wb.Saved());
    ASSERT_TRUE(wb.Save().ok);
    Workbook back;
    ASSERT_TRUE(back.Load(file).ok);
    EXPECT_EQ(back.SheetAt(1).Text(1, 4), QStringLiteral("一"));
    EXPECT_EQ(back.SheetAt(2).Text(2, 1), QStringLiteral("二"));
    EXPECT_EQ(back.SheetAt(2).Text(1, 1), QStringLiteral("原样"));
    EXPECT_FALSE(lgtest::ReadWithOpenpyxl(file).isEmpty());
}

TEST_F(PackageTest, DamagedFilesAreRefusedWithAMessage) {
    Workbook good;
    good.SheetAt(1).SetText(1, 1, "x");
    ASSERT_TRUE(good.SaveAs(Path("good.xlsx")).ok);
    const QByteArray whole = ReadAll(Path("good.xlsx"));
    auto write = [&](const QString& name, const QByteArray& data) {
        QFile f(Path(name));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return Path(name);
    };
    struct Case {
        const char* name;
        QString path;
        const char* says;
    } cases[] = {
        {"text", write("text.xlsx", "年,月,日\n2024,1,1\n"), "不是电子表格文件"},
        {"empty", write("empty.xlsx", ""), "不是电子表格文件"},
        {"truncated", write("cut.xlsx", whole.left(whole.size() / 2)), "损坏"},
        {"missing", Path("nothere.xlsx"), "文件不存在"},
        {"broken xls", write("bad.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, 'x')),
         ".xls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook wb;
        Result r = wb.Load(c.path);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.says))) << r.error.toStdString();
        EXPECT_EQ(wb.SheetCount(), 0);
        EXPECT_FALSE(wb.Save().ok);
    }
    // A zip that is no workbook.
    QString err;
    ASSERT_TRUE(lgtest::RunPython(
        "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('a.txt', 'hello')\nz.close()",
        {Path("plain.xlsx")}, &err))
        << err.toStdString();
    Workbook wb;
    EXPECT_FALSE(wb.Load(Path("plain.xlsx")).ok);
}

TEST_F(PackageTest, HostileXmlIsRefused) {
    // An entity-expansion bomb in a worksheet is refused, not expanded.
    const QString file =
        Patched("bomb.xlsx", "ws['A1'] = 'x'",
                "text = '<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                "spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&b;"
                "</t></is></c></row></sheetData></worksheet>'");
    Workbook wb;
    Result r = wb.Load(file);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("XML"))) << r.error.toStdString();
}

TEST_F(PackageTest, AMillionEmptyRowsDoNotWidenTheUsedRange) {
    // Formatted but empty rows down to the last row of the sheet, as a spreadsheet program leaves
    // them after a whole column was formatted; only the cells with values count.
    const QString file = Patched(
        "tall.xlsx", "ws['A1'] = '年'; ws['B1'] = '月'; ws['A2'] = 2024; ws['B2'] = 1\nws['A3'].number_format = '0.00'",
        "rows = ''.join('<row r=\"%d\"><c r=\"A%d\" s=\"1\"/></row>' % (r, r) for r in range(3, 1048577))\n"
        "text = text.replace('</sheetData>', rows + '</sheetData>')");
    Workbook wb;
    Result r = wb.Load(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    UsedRange u = wb.SheetAt(1).Used();
    EXPECT_EQ(u.RowCount(), 2);
    EXPECT_EQ(u.ColCount(), 2);
    EXPECT_EQ(wb.SheetAt(1).Text(2, 1), "2024");
}

TEST_F(PackageTest, SharedFormulasBecomeFormulasOfTheirOwnCells) {
    // A formula filled down in a spreadsheet program is stored once and shared by the cells below;
    // overwriting the first cell must not leave the others without it.
    const QString file =
        Patched("shared.xlsx", "for r in range(1, 5): ws.cell(row=r, column=1, value=r)",
                "f = 'A1*2+$A$1+SUM(A$1:A1)+LOG10(10)&amp;\"A1\"'\n"
                "cells = ['<c r=\"B1\"><f t=\"shared\" ref=\"B1:B4\" si=\"0\">%s</f><v>4</v></c>' % f] + "
                "['<c r=\"B%d\"><f t=\"shared\" si=\"0\"/><v>%d</v></c>' % (r, 2 * r + 2) for r in range(2, 5)]\n"
                "for r in range(1, 5):\n"
                "    text = text.replace('<v>%d</v></c></row>' % r, '<v>%d</v></c>%s</row>' % (r, cells[r - 1]), 1)");
    Workbook wb;
    ASSERT_TRUE(wb.Load(file).ok);
    Sheet& s = wb.SheetAt(1);
    EXPECT_EQ(s.Formula(1, 2), "=A1*2+$A$1+SUM(A$1:A1)+LOG10(10)&\"A1\"");
    EXPECT_EQ(s.Formula(3, 2), "=A3*2+$A$1+SUM(A$1:A3)+LOG10(10)&\"A1\"");
    EXPECT_EQ(s.Number(4, 2), 10);  // the value the program computed stays readable
    s.SetNumber(1, 2, 99);
    ASSERT_TRUE(wb.SaveAs(Path("shared-out.xlsx")).ok);
    QJsonObject cells =
        lgtest::ReadWithOpenpyxl(Path("shared-out.xlsx"))["sheets"].toArray()[0].toObject()["cells"].toObject();
    EXPECT_EQ(cells["B1"].toObject()["value"].toDouble(), 99);
    EXPECT_EQ(cells["B2"].toObject()["value"].toString(), "=A2*2+$A$1+SUM(A$1:A2)+LOG10(10)&\"A1\"");
    EXPECT_EQ(cells["B4"].toObject()["value"].toString(), "=A4*2+$A$1+SUM(A$1:A4)+LOG10(10)&\"A1\"");
}

TEST_F(PackageTest, AFileOpenInASpreadsheetProgramIsNotOverwritten) {
    const QString file = Path("open.xlsx");
    Workbook wb;
    wb.SheetAt(1).SetText(1, 1, "old");
    ASSERT_TRUE(wb.SaveAs(file).ok);
    const QByteArray before = ReadAll(file);
    for (const QString& lock : {Path(".~lock.open.xlsx#"), Path("~$open.xlsx")}) {
        SCOPED_TRACE(lock.toStdString());
        QFile l(lock);
        ASSERT_TRUE(l.open(QIODevice::WriteOnly));
        l.close();
        wb.SheetAt(1).SetText(1, 1, "new");
        Result r = wb.Save();
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QStringLiteral("正被其他程序"))) << r.error.toStdString();
        EXPECT_EQ(ReadAll(file), before);
        QFile::remove(lock);
    }
}

TEST_F(PackageTest, AFailedSaveLeavesNothingHalfWritten) {
    Workbook wb;
    for (int r = 1; r <= 2000; ++r) wb.SheetAt(1).SetText(r, 1, QStringLiteral("第%1行").arg(r));
    {
        seam::ScopedWriteFailure fail(1000);
        Result r = wb.SaveAs(Path("new.xlsx"));
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(QFile::exists(Path("new.xlsx")));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    ASSERT_TRUE(wb.SaveAs(Path("old.xlsx")).ok);
    const QByteArray before = ReadAll(Path("old.xlsx"));
    wb.SheetAt(1).SetText(1, 1, "changed");
    {
        seam::ScopedWriteFailure fail(1000);
        EXPECT_FALSE(wb.Save().ok);
    }
    EXPECT_EQ(ReadAll(Path("old.xlsx")), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"old.xlsx"}));
    if (geteuid() != 0) {
        // Without write permission on the folder (root ignores permissions, so only then).
        QDir(dir.path()).mkdir("ro");
        QFile::setPermissions(Path("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(wb.SaveAs(Path("ro/x.xlsx")).ok);
        EXPECT_FALSE(QFile::exists(Path("ro/x.xlsx")));
        QFile::setPermissions(Path("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST_F(PackageTest, LegacyXlsIsReadAndSavedAsXlsx) {
    const QString file = Path("old.xls");
    ASSERT_TRUE(lgtest::WriteXls(file, {{QStringLiteral("凭证"),
                                         {{0, 0, QStringLiteral("年")},
                                          {0, 1, QStringLiteral("摘要")},
                                          {1, 0, 2024.0},
                                          {1, 1, QStringLiteral("收到货款")},
                                          {2, 0, 2024.0},
                                          {2, 1, QStringLiteral("付房租")},
                                          {3, 2, 12.5}}},
                                        {QStringLiteral("第二"), {{4, 3, QStringLiteral("D5")}}}}));
    Workbook wb;
    Result r = wb.Load(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(wb.SheetNames(), QStringList({QStringLiteral("凭证"), QStringLiteral("第二")}));
    Sheet& s = wb.SheetAt(1);
    EXPECT_EQ(s.Text(1, 2), QStringLiteral("摘要"));
    EXPECT_EQ(s.Text(2, 1), "2024");
    EXPECT_EQ(s.Text(3, 2), QStringLiteral("付房租"));
    EXPECT_EQ(s.Number(4, 3), 12.5);
    UsedRange u = s.Used();
    EXPECT_EQ(u.RowCount(), 4);
    EXPECT_EQ(u.ColCount(), 3);
    EXPECT_EQ(wb.SheetAt(2).Text(5, 4), "D5");
    // Saved only under a name that says what is inside.
    EXPECT_FALSE(wb.Save().ok);
    ASSERT_TRUE(wb.SaveAs(Path("new.xlsx")).ok);
    QJsonObject book = lgtest::ReadWithOpenpyxl(Path("new.xlsx"));
    EXPECT_EQ(book["sheets"].toArray()[0].toObject()["cells"].toObject()["B3"].toObject()["value"].toString(),
              QStringLiteral("付房租"));
}

TEST_F(PackageTest, ManyRowsSurviveTheStreamedReadAndWrite) {
    // Enough rows that the XML crosses many read and write chunks.
    Workbook wb;
    Sheet& s = wb.SheetAt(1);
    StyleId amount = [&] {
        Style st;
        st.numberFormat = kAmountFormat;
        return wb.Intern(st);
    }();
    for (int r = 1; r <= 30000; ++r) {
        s.SetText(r, 1, QStringLiteral("摘要&<%1>").arg(r % 977));
        s.SetNumber(r, 2, r * 1.25, amount);
        s.SetText(r, 3, QStringLiteral("x"));
    }
    ASSERT_TRUE(wb.SaveAs(Path("many.xlsx")).ok);
    Workbook back;
    ASSERT_TRUE(back.Load(Path("many.xlsx")).ok);
    Sheet& b = back.SheetAt(1);
    EXPECT_EQ(b.Used().RowCount(), 30000);
    for (int r : {1, 977, 12345, 29999, 30000}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(b.Text(r, 1), QStringLiteral("摘要&<%1>").arg(r % 977));
        EXPECT_EQ(b.Number(r, 2), r * 1.25);
        EXPECT_EQ(b.CellStyle(r, 2).numberFormat, kAmountFormat);
    }
}

}  // namespace
