// The account summary on the hand-computed books: sums and counts over month ranges at the three
// kinds, the print and export sheet read back by openpyxl, the refusals, and the pop-up ledger a
// row opens (by the row's own subject, and the general ledger of a level-1 account).
#include "ledgers/MyScJd2.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "core/MyPubStatus.h"
#include "platform/shell/Outside.h"
#include "tests/ledgers/SummaryBooks.h"
#include "tests/platform/sheet/OpenpyxlReader.h"
#include "tests/support/Printers.h"

using namespace lg;
using lgtest::DoubleClick;
using lgtest::FindRow;
using lgtest::SummaryBooks;
using plat::seam::Script;

namespace {

// The end month is typed in before the shared Load runs, so the whole range is in place when the
// set is loaded; Load itself takes just the start month.
void LoadJd2(TfrmScJd2& frm, int kind, int month1, int month2, const QString& year = QStringLiteral("2024")) {
    frm.edtM2->setText(QString::number(month2));
    lgtest::Load(frm, kind, year, QString::number(month1));
}

// Returns the first sheet of the file as openpyxl reads it. The emptiness check doesn't stop the
// test; it puts the reader's error text into the failure, which tells an unreadable file from a
// wrong cell.
QJsonObject Sheet(const QString& file) {
    QString err;
    const QJsonObject book = lgtest::ReadWithOpenpyxl(file, &err);
    EXPECT_FALSE(book.isEmpty()) << err.toStdString();
    return book["sheets"].toArray()[0].toObject();
}

// A cell that the reader doesn't list comes back as an empty object, so its text reads as "", its
// number as 0 and its flags as false. An expectation of 0 or false therefore can't tell a missing
// cell from a present one.
QJsonObject Cell(const QJsonObject& sheet, const QString& name) { return sheet["cells"].toObject()[name].toObject(); }

TEST(ScJd2, SumsAndCountsOverMonthRangesAtEachKind) {
    SummaryBooks books;
    // The cases add up across each other: January's 330 and the 220 of February to April make the
    // year's 550, and the 3 and 4 vouchers make its 7. March contributes nothing, and its caption
    // has no counts at all rather than zeros.
    const struct {
        const char* what;
        int kind, month1, month2;
        int rows;
        QString sums, counts;
    } cases[] = {
        {"the year by level-1 account", kScJdZz, 1, 12, 12, "550", "；凭证数：7；附件数：7"},
        {"February to April by detail account", kScJdMx, 2, 4, 7, "220", "；凭证数：4；附件数：4"},
        {"January by subject", kScJdFz, 1, 1, 5, "330", "；凭证数：3；附件数：3"},
        {"March, which has no vouchers", kScJdZz, 3, 3, 0, "0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new form for each case keeps the grid, label and period of one case from leaking into
        // the next.
        TfrmScJd2 frm;
        EXPECT_EQ(frm.pnlZT->text(), QStringLiteral("选择账套( 共 1 个)"));
        LoadJd2(frm, c.kind, c.month1, c.month2);
        // The grid keeps one blank line under its header even without data, so no rows and one row
        // both give a count of 2; the no-data label checked next tells them apart.
        EXPECT_EQ(frm.StringGrid1->RowCount(), std::max(c.rows, 1) + 1);
        EXPECT_EQ(frm.lblNOData->isHidden(), c.rows > 0);
        EXPECT_EQ(frm.Panel3->text(), QStringLiteral("样板账套(启用年月：2024.1；记账年月：2024.5") + c.counts + ')');
        // Columns 6 and 7 are debit and credit. One expected sum serves both because the books
        // balance over each range tested.
        for (int col : {6, 7}) {
            frm.StringGrid1Click(col, 1);
            EXPECT_EQ(frm.lblSum->text(), QStringLiteral("本列合计=") + c.sums);
        }
        // Column 8 isn't summed, so clicking it has to clear the sum left by column 7.
        frm.StringGrid1Click(8, 1);
        EXPECT_EQ(frm.lblSum->text(), "");
    }
}

TEST(ScJd2, RowsComeByAccountYearAndMonthWithTheirSubjects) {
    SummaryBooks books;
    TfrmScJd2 frm;
    LoadJd2(frm, kScJdFz, 1, 12);
    const plat::StringGrid& g = *frm.StringGrid1;
    ASSERT_EQ(g.RowCount(), 13);
    // The order is account code, then year and month. An account gets a line just for months with
    // postings, so 1001 goes from February straight to April. A side without an amount is an empty
    // cell, not "0", and the subject column is filled only for 2202. The debits and the credits
    // both add up to 550.
    const QStringList want[] = {
        {"1", "2024", "1", "1001", "库存现金", "", "200", "50", "", ""},
        {"2", "2024", "2", "1001", "库存现金", "", "30", "10", "", ""},
        {"3", "2024", "4", "1001", "库存现金", "", "", "100", "", ""},
        {"4", "2024", "1", "100201", "工行", "", "50", "", "", ""},
        {"5", "2024", "2", "100202", "建行", "", "", "30", "", ""},
        {"6", "2024", "1", "1221", "其他应收款", "", "80", "", "", ""},
        {"7", "2024", "2", "1221", "其他应收款", "", "", "80", "", ""},
        {"8", "2024", "1", "2202", "应付账款", "甲公司", "", "200", "", ""},
        {"9", "2024", "2", "2202", "应付账款", "乙公司", "10", "", "", ""},
        {"10", "2024", "1", "2241", "其他应付款", "", "", "80", "", ""},
        {"11", "2024", "2", "2241", "其他应付款", "", "80", "", "", ""},
        {"12", "2024", "4", "6001", "主营业务收入", "", "100", "", "", ""},
    };
    for (int r = 1; r <= 12; ++r)
        for (int c = 0; c < 10; ++c) EXPECT_EQ(g.Cells(c, r), want[r - 1][c]) << "row " << r << " col " << c;
    // Amounts show as the system shows them; the cells keep the plain numbers.
    EXPECT_EQ(ScShownText({{6}, {8}, {}}, 6, QStringLiteral("1234.5")), QStringLiteral("1,234.50"));
    // The first list holds the amount columns with two places and the second the columns with
    // four, so -2.25 in column 8 becomes -2.2500.
    EXPECT_EQ(ScShownText({{6}, {8}, {}}, 8, QStringLiteral("-2.25")), QStringLiteral("-2.2500"));
    // Column 3 is in none of the lists and passes through unchanged; an account code must not turn
    // into 1,001.00.
    EXPECT_EQ(ScShownText({{6}, {8}, {}}, 3, QStringLiteral("1001")), QStringLiteral("1001"));
}

TEST(ScJd2, ChangingThePeriodOrTheKindEmptiesTheGrid) {
    SummaryBooks books;
    TfrmScJd2 frm;
    LoadJd2(frm, kScJdMx, 1, 12);
    ASSERT_EQ(frm.StringGrid1->RowCount(), 13);
    // setChecked changes the button without emitting clicked, so the handler is called by hand on
    // the next line.
    frm.rdoZZ->setChecked(true);
    frm.rdoKindClick();
    // The count of 2 is the header and one blank line; the cell check after it shows that the old
    // first row was cleared and not merely cut short.
    EXPECT_EQ(frm.StringGrid1->RowCount(), 2);
    EXPECT_EQ(frm.StringGrid1->Cells(3, 1), "");
    EXPECT_TRUE(frm.lblNOData->isHidden());  // until the next click of the set
    // The box that shows quantities is hidden at the level-1 kind, where those columns don't
    // apply.
    EXPECT_TRUE(frm.chkDspALL->isHidden());

    frm.lstZTClick();
    frm.edtY1->setText(QStringLiteral("202"));
    {
        // The queued text is just a part of the expected message. The inner scope ends this script
        // before the one for the month check begins.
        Script s;
        s.Message(QStringLiteral("年"));
        EXPECT_FALSE(frm.edtY1Exit());
    }
    // After the refused year the grid is down to its blank line and the no-data label shows,
    // unlike after the change of kind above, which left the label hidden.
    EXPECT_EQ(frm.StringGrid1->RowCount(), 2);
    EXPECT_FALSE(frm.lblNOData->isHidden());
    // Month 5 to month 4 is a reversed range; it is refused on leaving the end month, with a
    // message that names that field.
    frm.edtM1->setText(QStringLiteral("5"));
    frm.edtM2->setText(QStringLiteral("4"));
    Script s;
    s.Message(QStringLiteral("终止月"));
    EXPECT_FALSE(frm.edtM2Exit());
}

// The sheet goes through the workbook layer: the grid from row 4, its header included, the
// title rows above and the totals below, as openpyxl reads the file.
TEST(ScJd2, ExportedSheetReadsBackWithItsTitleTotalsAndHiddenColumns) {
    // The slash and the colon can't stand in a file name everywhere, and the expected path below
    // has the set's name without them: 样板账套一.
    SummaryBooks books(QStringLiteral("样板/账套:一"));
    QTemporaryDir out;
    // The title moves from G to F when the quantity columns are hidden. The last case ticks the
    // quantities box at level 1 and still expects J and K hidden, because the kind overrides the
    // box.
    const struct {
        const char* what;
        int kind;
        bool showAll;
        QString titleCell;
        QStringList hidden, shown;
    } cases[] = {
        {"by subject with quantities", kScJdFz, true, "G1", {}, {"G", "J", "K"}},
        {"by subject without quantities", kScJdFz, false, "F1", {"J", "K"}, {"G"}},
        {"by level-1 account", kScJdZz, true, "F1", {"G", "J", "K"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmScJd2 frm;
        frm.chkDspALL->setChecked(c.showAll);
        LoadJd2(frm, c.kind, 1, 12);
        const QString file = out.path() + QStringLiteral("/样板账套一_科目汇总表.xlsx");
        {
            Script s;
            s.Folder(out.path());
            // The three cases export to the same path, so from the second one on the overwrite
            // question appears and is answered yes. Replies are queued in the order of the
            // dialogs: folder, question, completion message.
            if (QFile::exists(file)) s.Question(QStringLiteral("已存在"), true);
            s.Message(kScExportDone);
            frm.btnToXLSClick();
            EXPECT_TRUE(s.Done());
        }
        ASSERT_TRUE(QFile::exists(file));
        const QJsonObject sheet = Sheet(file);
        // RowCount includes the header, which lands on sheet row 4. With 13 grid rows the data
        // fills rows 5 to 16 and the total stands in row 17, which is 13 + 4.
        const int n = frm.StringGrid1->RowCount() + 4;
        const QString last = QString::number(n);
        EXPECT_EQ(Cell(sheet, c.titleCell)["value"].toString(), QStringLiteral("科目汇总表"));
        EXPECT_EQ(Cell(sheet, c.titleCell)["size"].toDouble(), 16);
        EXPECT_TRUE(Cell(sheet, c.titleCell)["bold"].toBool());
        EXPECT_EQ(Cell(sheet, "B3")["value"].toString(), QStringLiteral("单位名称：样板单位"));
        EXPECT_EQ(Cell(sheet, "F2")["value"].toString(), QStringLiteral("2024年1月－－12月；凭证数：7；附件数：7"));
        EXPECT_EQ(Cell(sheet, "F2")["halign"].toString(), "center");
        // Grid column 0 goes to sheet column B, so the account code in grid column 3 is E and the
        // debit in column 6 is H.
        EXPECT_EQ(Cell(sheet, "B4")["value"].toString(), QStringLiteral("行号"));
        EXPECT_EQ(Cell(sheet, "H4")["value"].toString(), QStringLiteral("借方合计"));
        EXPECT_EQ(Cell(sheet, "H4")["halign"].toString(), "center");
        EXPECT_EQ(Cell(sheet, "B5")["value"].toDouble(), 1);
        EXPECT_EQ(Cell(sheet, "E5")["value"].toString(), "1001");
        // The code must be stored as text; as a number it would be aligned and formatted like an
        // amount.
        EXPECT_EQ(Cell(sheet, "E5")["type"].toString(), "s");
        EXPECT_EQ(Cell(sheet, "H5")["value"].toDouble(), 200);
        EXPECT_EQ(Cell(sheet, "H5")["format"].toString(), "#,##0.00");
        EXPECT_EQ(Cell(sheet, "H5")["halign"].toString(), "right");
        EXPECT_EQ(Cell(sheet, "F5")["font"].toString(), QStringLiteral("宋体"));
        EXPECT_EQ(Cell(sheet, "F5")["size"].toDouble(), 9);
        EXPECT_TRUE(Cell(sheet, "F5")["wrap"].toBool());
        EXPECT_EQ(Cell(sheet, "K" + last)["left"].toString(), "thin");
        EXPECT_EQ(Cell(sheet, "F" + last)["value"].toString(), QStringLiteral("　　合　　计"));
        // The totals are live formulas, compared as text and not calculated, for example
        // =sum(H5:H16) in row 17. J and K have theirs even in the cases that hide them.
        for (const char* col : {"H", "I", "J", "K"})
            EXPECT_EQ(Cell(sheet, col + last)["value"].toString(),
                      "=sum(" + QString::fromLatin1(col) + "5:" + col + QString::number(n - 1) + ")");
        const QJsonObject widths = sheet["widths"].toObject();
        for (const QString& col : c.hidden) EXPECT_TRUE(widths[col].toObject()["hidden"].toBool()) << col.toStdString();
        for (const QString& col : c.shown) EXPECT_FALSE(widths[col].toObject()["hidden"].toBool()) << col.toStdString();
        EXPECT_NEAR(widths["F"].toObject()["width"].toDouble(), 22, 1);  // the file's width holds the padding
        EXPECT_EQ(sheet["heights"].toObject()["1"].toObject()["height"].toDouble(), 25);
        // Rows 1 to 4, the titles and the column header, repeat on every printed page.
        EXPECT_EQ(sheet["titleRows"].toString(), "$1:$4");
        EXPECT_TRUE(sheet["centerH"].toBool());
        EXPECT_EQ(sheet["scale"].toInt(), 100);
    }
}

TEST(ScJd2, PrintingShowsTheSheetInTheSpreadsheetProgram) {
    SummaryBooks books;
    TfrmScJd2 frm;
    LoadJd2(frm, kScJdMx, 1, 12);
    // The three stages below print to this one path, and the first two remove the file afterwards,
    // so each stage has to prove that it writes the file itself.
    const QString copy = ReportDir + QStringLiteral("样板账套_科目汇总表_打印.xlsx");
    // Without a printer the sheet was refused: it is written all the same, and without a
    // spreadsheet program the operator learns where it is and may open its folder.
    {
        QStringList opened;
        // Stands in for the desktop's opener while the block runs, recording what would be opened
        // and reporting success.
        plat::shell::ScopedOpenWithDesktop desktop([&](const QString& what) {
            opened << what;
            return true;
        });
        Script s;
        s.Question(kScNoPrinter, true);
        frm.btnPrintClick();
        EXPECT_TRUE(s.Done());
        // The script matched just part of the question; the log holds its whole text, which must
        // also name the file that was written.
        EXPECT_EQ(s.Log().value(0).text, WorkbookFolderQuestion(copy, kScNoPrinter));
        // What opens is the containing folder, not the workbook.
        EXPECT_EQ(opened, QStringList{QFileInfo(copy).absolutePath()});
        EXPECT_EQ(Cell(Sheet(copy), "E5")["value"].toString(), "1001");
        QFile::remove(copy);
    }
    // Without a printer but with a program, the program shows the sheet: it previews it and
    // writes it as a PDF file.
    {
        plat::shell::ScopedFindProgram programs([](const QString& n) {
            return n == QStringLiteral("localc") ? QStringLiteral("/usr/bin/localc") : QString();
        });
        QStringList started;
        plat::shell::ScopedStartDetached start([&](const QString& p, const QStringList& a) {
            started << p << a;
            return true;
        });
        Script s;
        s.Message(ScNoPrinterNotice(QStringLiteral("LibreOffice Calc"), copy));
        frm.btnPrintClick();
        EXPECT_TRUE(s.Done());
        EXPECT_EQ(started, QStringList({"/usr/bin/localc", copy}));
        QFile::remove(copy);
    }
    QTemporaryDir jobs;
    // From here to the end of the test a printer is present, so the notice about a missing one is
    // no longer expected.
    lgtest::FakePrinter printer(jobs.path() + '/');
    plat::shell::ScopedFindProgram programs(
        [](const QString& n) { return n == QStringLiteral("et") ? QStringLiteral("/usr/bin/et") : QString(); });
    QStringList started;
    plat::shell::ScopedStartDetached start([&](const QString& p, const QStringList& a) {
        started << p << a;
        return true;
    });
    Script s;
    frm.btnPrintClick();
    EXPECT_EQ(started, QStringList({"/usr/bin/et", copy}));
    EXPECT_EQ(Cell(Sheet(copy), "E5")["value"].toString(), "1001");
    EXPECT_EQ(printer.Jobs(), 0);  // the spreadsheet program prints

    // While the program still holds the last copy open, the next one goes beside it: opening the
    // same file again would only bring its old content to the front.
    QFile lock(ReportDir + QStringLiteral(".~lock.样板账套_科目汇总表_打印.xlsx#"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    // Clearing the record leaves just the second start in it for the comparison.
    started.clear();
    frm.btnPrintClick();
    EXPECT_EQ(started, QStringList({"/usr/bin/et", ReportDir + QStringLiteral("样板账套_科目汇总表_打印_2.xlsx")}));
}

TEST(ScJd2, ASummaryOfOneRowOrNoneIsNeitherPrintedNorExported) {
    SummaryBooks books;
    // Both sides of this voucher are detail accounts under 1002, so at level 1 they merge into one
    // row. March has no other vouchers.
    SummaryBooks::Voucher(3, 1, {{"100201", 0, 8, 0}, {"100202", 0, 0, 8}});  // one level-1 row
    TfrmScJd2 frm;
    Script s;
    s.Message(kScTooLittle);
    frm.btnToXLSClick();  // no set chosen
    LoadJd2(frm, kScJdZz, 3, 3);
    ASSERT_EQ(frm.StringGrid1->RowCount(), 2);
    // An empty grid also has two rows; the code proves that a real summary row is there and is
    // refused all the same.
    EXPECT_EQ(frm.StringGrid1->Cells(3, 1), "1002");
    // One refusal for the print button and one for the export button.
    s.Message(kScTooLittle).Message(kScTooLittle);
    frm.btnPrintClick();
    frm.btnToXLSClick();
    EXPECT_TRUE(s.Done());
}

// The subject of a row was looked up by its name, and two subjects of one name gave the first
// one's id (or, with no match, the last row's): the pop-up showed the wrong subject's ledger.
// Each row now carries its own subject.
TEST(ScJd2, DrillDownPassesTheRowsOwnSubjectWhateverItsName) {
    SummaryBooks books;
    SummaryBooks::AddNamesakes();
    TfrmScJd2 frm;
    LoadJd2(frm, kScJdFz, 3, 3);
    const plat::StringGrid& g = *frm.StringGrid1;
    // The two namesakes share code, name and label, so the debit cell tells them apart: empty for
    // the credited one, 5 for the other. Double-clicking the subject column passes the subject's
    // id, while the code and name columns of the same row open the account with no subject.
    const struct {
        const char* what;
        int col;
        QString debit;
        int isFz;
        qint64 fzdm1;
        QString label;
    } cases[] = {
        {"the credited 张三", 5, "", 1, SummaryBooks::kZhang1, "科目：应付账款－－张三"},
        {"the debited 张三", 5, "5", 1, SummaryBooks::kZhang2, "科目：应付账款－－张三"},
        {"the account of a subject row", 3, "5", 0, 0, "科目：应付账款"},
        {"the account's name of a subject row", 4, "", 0, 0, "科目：应付账款"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Row 0 is the header, so 0 can mean "not found", and the loop stops at the first match.
        int row = 0;
        for (int r = 1; r < g.RowCount() && !row; ++r)
            if (g.Cells(5, r) == QStringLiteral("张三") && g.Cells(6, r) == c.debit) row = r;
        ASSERT_GT(row, 0);
        const lgtest::PopUp p = DoubleClick(frm, c.col, row);
        EXPECT_EQ(p.code, "2202");
        EXPECT_EQ(p.year, "2024");
        EXPECT_EQ(p.month, "3");
        EXPECT_EQ(p.isFz, c.isFz);
        EXPECT_EQ(p.fzdm1, c.fzdm1);
        EXPECT_EQ(p.label, c.label);
        // The kind of ledger follows the clicked column: auxiliary for a subject, detail for the
        // account.
        EXPECT_EQ(p.query, c.isFz ? kBookAux : kBookDetail);
    }
}

TEST(ScJd2, ALevelOneRowOpensTheAccountsGeneralLedger) {
    SummaryBooks books;
    TfrmScJd2 frm;
    LoadJd2(frm, kScJdZz, 1, 12);
    const int row = FindRow(*frm.StringGrid1, 3, QStringLiteral("1002"));
    ASSERT_GT(row, 0);
    const lgtest::PopUp p = DoubleClick(frm, 4, row);
    EXPECT_EQ(p.query, kBookGeneral);
    EXPECT_EQ(p.label, QStringLiteral("科目：银行存款"));
    // The seven lines are one opening row and three for each month, so January's voucher line is
    // at index 1 and February's at index 4.
    EXPECT_EQ(p.firstColumn.size(), 7);  // the opening row, January's and February's lines and totals
    EXPECT_EQ(p.firstColumn.value(1), QStringLiteral("摘要1-2"));
    EXPECT_EQ(p.firstColumn.value(4), QStringLiteral("摘要2-1"));
}

}  // namespace
