// Practical spreadsheet tables: the shipped forms, what is listed, what may be added, deleting an
// open table.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/MyPubStatus.h"
#include "period/MyQtXls.h"
#include "platform/forms/Seam.h"
#include "platform/sheet/Workbook.h"
#include "tests/core/TempInstall.h"
#include "tests/platform/sheet/OpenpyxlReader.h"

namespace {

using plat::seam::Script;

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// The forms the build makes for the library: each sheet with its width (its last column) and its
// page. A form of one sheet is named as its sheet.
struct ShippedSheet {
    const char* file;
    const char* sheet;
    const char* lastCol;
    const char* orientation;
};
const ShippedSheet kShipped[] = {
    {"借款单", "借款单", "H", "portrait"},
    {"凭证封面", "凭证封面", "H", "portrait"},
    {"工资表", "工资表", "R", "landscape"},
    {"差旅费报销单", "差旅费报销单", "Q", "landscape"},
    {"收据", "收据", "H", "portrait"},
    {"财务实用小表格", "现金盘点表", "D", "portrait"},
    {"财务实用小表格", "支票领用登记簿", "J", "landscape"},
    {"财务实用小表格", "会计档案移交清单", "G", "portrait"},
    {"账簿启用及经管人员一览表", "账簿启用及经管人员一览表", "J", "portrait"},
    {"账簿封面", "账簿封面", "H", "portrait"},
    {"费用报销单", "费用报销单", "H", "portrait"},
    {"银行存款余额调节表", "银行存款余额调节表", "D", "portrait"},
};

QString ShippedDir() { return QStringLiteral(LG_GEN_DIR "/其他/"); }

QStringList ShippedFiles() {
    QStringList names;
    for (const ShippedSheet& f : kShipped)
        if (!names.contains(QString::fromUtf8(f.file) + ".xlsx")) names << QString::fromUtf8(f.file) + ".xlsx";
    std::sort(names.begin(), names.end());
    return names;
}

QJsonObject ReadShipped(const QString& file) {
    QString error;
    const QJsonObject book = lgtest::ReadWithOpenpyxl(ShippedDir() + file, &error);
    EXPECT_FALSE(book.isEmpty()) << file.toStdString() << ": " << error.toStdString();
    return book;
}

QJsonObject CellsOf(const QJsonObject& book, int sheet) {
    return book["sheets"].toArray()[sheet].toObject()["cells"].toObject();
}

TEST(PracticalTables, TheBuildShipsEachFormAsAPrintablePage) {
    EXPECT_EQ(QDir(ShippedDir()).entryList({"*.xlsx"}, QDir::Files, QDir::Name), ShippedFiles());
    QMap<QString, QStringList> sheetsOf;
    for (const ShippedSheet& f : kShipped) sheetsOf[QString::fromUtf8(f.file)] << QString::fromUtf8(f.sheet);
    for (const ShippedSheet& f : kShipped) {
        const QString sheet = QString::fromUtf8(f.sheet);
        SCOPED_TRACE(f.sheet);
        const QJsonObject book = ReadShipped(QString::fromUtf8(f.file) + ".xlsx");
        const QJsonArray sheets = book["sheets"].toArray();
        const QStringList names = sheetsOf[QString::fromUtf8(f.file)];
        ASSERT_EQ(sheets.size(), names.size());
        EXPECT_EQ(book["active"].toInt(), 0);
        const QJsonObject s = sheets[names.indexOf(sheet)].toObject();
        EXPECT_EQ(s["name"].toString(), sheet);
        // The title: the sheet's name (with blanks between its characters), across the whole width.
        const QJsonObject title = s["cells"].toObject()["A1"].toObject();
        EXPECT_EQ(title["value"].toString().remove(QChar(0x3000)), sheet);
        EXPECT_TRUE(title["bold"].toBool());
        EXPECT_GE(title["size"].toDouble(), 18);
        EXPECT_TRUE(s["merges"].toArray().contains(QStringLiteral("A1:") + f.lastCol + "1"));
        EXPECT_EQ(s["widths"].toObject().size(), QString(f.lastCol)[0].unicode() - 'A' + 1);
        int ruled = 0;
        for (const QJsonValue c : s["cells"].toObject())
            ruled += c["left"] == "thin" && c["right"] == "thin" && c["top"] == "thin" && c["bottom"] == "thin";
        EXPECT_GE(ruled, 8);
        // A4, one page, centred; the print area is the whole form.
        EXPECT_EQ(s["paper"].toInt(), 9);
        EXPECT_EQ(s["orientation"].toString(), f.orientation);
        EXPECT_TRUE(s["fitToPage"].toBool());
        EXPECT_EQ(s["fitToWidth"].toInt(), 1);
        EXPECT_EQ(s["fitToHeight"].toInt(), 1);
        EXPECT_TRUE(s["centerH"].toBool());
        const QString corner = s["dimension"].toString().section(':', 1);  // "H20" of "A1:H20"
        EXPECT_EQ(QString(corner).remove(QRegularExpression("[0-9]")), f.lastCol);
        const QString area = s["printArea"].toString();
        EXPECT_TRUE(
            area.endsWith("$A$1:$" + QString(f.lastCol) + "$" + QString(corner).remove(QRegularExpression("[A-Z]"))))
            << area.toStdString();
    }
}

TEST(PracticalTables, TheShippedSumsAddTheirOwnRowsAndColumns) {
    const QJsonObject pay = CellsOf(ReadShipped("工资表.xlsx"), 0);
    const QJsonObject travel = CellsOf(ReadShipped("差旅费报销单.xlsx"), 0);
    const QJsonObject cash = CellsOf(ReadShipped("财务实用小表格.xlsx"), 0);
    const struct {
        const char* what;
        const QJsonObject& cells;
        const char* cell;
        const char* value;  // a formula, or a number
    } cases[] = {
        // The payroll: 20 numbered lines from row 5, the totals in row 25.
        {"first serial", pay, "A5", "1"},
        {"last serial", pay, "A24", "20"},
        {"gross pay", pay, "I5", "=SUM(D5:H5)"},
        {"deductions", pay, "P24", "=SUM(J24:O24)"},
        {"net pay", pay, "Q7", "=I7-P7"},
        {"first column total", pay, "D25", "=SUM(D5:D24)"},
        {"net pay total", pay, "Q25", "=SUM(Q5:Q24)"},
        // The travel claim: six lines from row 5; the claimed total adds the three totals above it.
        {"fares", travel, "K11", "=SUM(K5:K10)"},
        {"claimed", travel, "O12", "=K11+N11+Q11"},
        // The cash count: eight face values from row 4 as numbers, each line's amount, the total.
        {"face value", cash, "A10", "0.5"},
        {"line amount", cash, "C10", "=A10*B10"},
        {"counted", cash, "C12", "=SUM(C4:C11)"},
        {"difference", cash, "C14", "=C12-C13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonValue v = c.cells[c.cell]["value"];
        EXPECT_EQ(v.toVariant().toString(), QString::fromUtf8(c.value));
        EXPECT_EQ(v.isDouble(), c.value[0] != '=');
    }
    EXPECT_EQ(pay["Q7"]["format"].toString(), "#,##0.00;-#,##0.00;");
    EXPECT_EQ(pay["Q7"]["halign"].toString(), "right");
    // The seal box beside the book's particulars spans five rows.
    const QJsonObject start = ReadShipped("账簿启用及经管人员一览表.xlsx");
    EXPECT_TRUE(start["sheets"][0]["merges"].toArray().contains(QStringLiteral("H4:J8")));
}

TEST(PracticalTables, AFreshInstallationListsTheShippedForms) {
    lgtest::TempInstall inst;
    // What staging does into an empty folder: every shipped form goes in.
    const QStringList names = ShippedFiles();
    for (const QString& n : names) ASSERT_TRUE(QFile::copy(ShippedDir() + n, lg::OtherDir + n));
    lg::TfrmQtXls frm;
    QStringList listed;
    for (int i = 0; i < frm.lstXls->count(); ++i) listed << frm.lstXls->item(i)->text();
    EXPECT_EQ(listed, names);
    EXPECT_EQ(frm.Panel1->text(), QStringLiteral("现有表( 共 %1 张 )").arg(names.size()));
    frm.chkDspSht->setChecked(true);
    frm.lstXls->setCurrentRow(int(names.indexOf(QStringLiteral("财务实用小表格.xlsx"))));
    frm.lstXlsClick();
    EXPECT_EQ(frm.Panel2->text(), QStringLiteral("财务实用小表格.xlsx"));
    EXPECT_EQ(frm.Memo1->toPlainText(),
              QStringLiteral("\n该表格中共有如下几个工作表：\n\n●现金盘点表\n\n●支票领用登记簿\n\n●会计档案移交清单"));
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
