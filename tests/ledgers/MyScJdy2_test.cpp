// The debit/credit/balance overview on the hand-computed books: its totals by balance direction
// at the three kinds, the account filter and its limit, the nine sheet formats read back by
// openpyxl, the format window, and the pop-up ledger of a row.
#include "ledgers/MyScJdy2.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "ledgers/MyKjkmFilt.h"
#include "ledgers/MyScJdy2Set.h"
#include "platform/forms/Controls.h"
#include "platform/sheet/Workbook.h"
#include "platform/text/Gbk.h"
#include "tests/ledgers/SummaryBooks.h"
#include "tests/platform/sheet/OpenpyxlReader.h"

using namespace lg;
using lgtest::DoubleClick;
using lgtest::SummaryBooks;
using plat::seam::Script;

namespace {

// February is the month most tests here use: January's postings are already in its opening
// balances, so year-start, month-start, monthly and cumulative figures all differ.
void LoadFeb(TfrmScJdy2& frm, int kind) { lgtest::Load(frm, kind, QStringLiteral("2024"), QStringLiteral("2")); }

QJsonObject Cells(const QJsonObject& sheet) { return sheet["cells"].toObject(); }
QJsonValue Value(const QJsonObject& sheet, const QString& cell) { return Cells(sheet)[cell].toObject()["value"]; }

TEST(ScJdy2, TotalsGoToTheSideOfEachRowsBalanceDirection) {
    SummaryBooks books;
    // The kinds split the same books into 6, 7 or 8 rows, yet the totals below are shared:
    // splitting an account into details or subjects must not change what lands on either side.
    const struct {
        const char* what;
        int kind, rows;
    } cases[] = {{"level-1 accounts", kScJdZz, 6}, {"detail accounts", kScJdMx, 7}, {"subjects", kScJdFz, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmScJdy2 frm;
        LoadFeb(frm, c.kind);
        EXPECT_EQ(frm.StringGrid1->RowCount(), c.rows + 1);
        const Jdy2Totals& t = frm.Totals();
        // 应付账款 with 490 on the credit side, and 其他应付款 at 0, never lessen the debit side.
        EXPECT_DOUBLE_EQ(t.ncDebit, 1507);
        EXPECT_DOUBLE_EQ(t.ncCredit, 300);
        // The figures prove each other. The year starts with 1507 - 300 = 1207 net debit, 450 is
        // posted to both sides, and the closing 1697 - 490 is again 1207.
        EXPECT_DOUBLE_EQ(t.yeDebit, 1697);
        EXPECT_DOUBLE_EQ(t.yeCredit, 490);
        // The balance columns 5 and 10 show debit and credit separately, since one sum would mix
        // the two directions. Columns 6 and 7 hold February's 120, columns 8 and 9 the 450 since
        // January (330 + 120). The direction column 4 has nothing to add.
        const struct {
            int col;
            QString line;
        } sums[] = {{4, ""},
                    {5, "本列借方合计=1507\n本列贷方合计=300"},
                    {6, "本列合计=120"},
                    {7, "本列合计=120"},
                    {8, "本列合计=450"},
                    {9, "本列合计=450"},
                    {10, "本列借方合计=1697\n本列贷方合计=490"}};
        for (const auto& s : sums) {
            frm.StringGrid1Click(s.col, 1);
            EXPECT_EQ(frm.lblSum->text(), s.line) << s.col;
        }
        const int row = lgtest::FindRow(*frm.StringGrid1, 1, QStringLiteral("2202"));
        ASSERT_GT(row, 0);
        // The direction belongs to the account: 2202 is a credit account, while 1001 in row 1 is a
        // debit one.
        EXPECT_EQ(frm.StringGrid1->Cells(4, row), QStringLiteral("贷"));
        EXPECT_EQ(frm.StringGrid1->Cells(4, 1), QStringLiteral("借"));
    }
}

TEST(ScJdy2, SubjectRowsSortBySubjectAndLockFourColumns) {
    SummaryBooks books;
    TfrmScJdy2 frm;
    // Both boxes are ticked before loading, so the load itself has to apply the sort and the
    // locked columns.
    frm.chkSort->setChecked(true);
    frm.chkLockKM->setChecked(true);
    LoadFeb(frm, kScJdFz);
    QStringList subjects;
    for (int r = 1; r < frm.StringGrid1->RowCount(); ++r) subjects << frm.StringGrid1->Cells(3, r);
    // Rows without a subject first (an empty name), then 甲公司 before 乙公司 in GBK order.
    EXPECT_EQ(subjects, QStringList({"", "", "", "", "", "", "甲公司", "乙公司"}));
    // Rows with equal subjects stay in account order, so 1001 is still first among the six without
    // a subject.
    EXPECT_EQ(frm.StringGrid1->Cells(1, 1), "1001");
    // Locked are the row number, code, name and subject. The detail kind has no subject to lock
    // and stops at 3; unlocked, just the row number stays fixed.
    EXPECT_EQ(frm.StringGrid1->FixedCols(), 4);
    LoadFeb(frm, kScJdMx);
    EXPECT_EQ(frm.StringGrid1->FixedCols(), 3);
    frm.chkLockKM->setChecked(false);
    // Unticking by code doesn't emit clicked, so the handler that resets the fixed columns is
    // called directly.
    frm.chkLockKMClick();
    EXPECT_EQ(frm.StringGrid1->FixedCols(), 1);
}

TEST(KjkmFilt, TheFilterStopsShortOf800Bytes) {
    // Each term "(科目代码 = '<code>')" takes 15 bytes and the code; " or " joins them.
    auto codes = [](int n10, int n9, int n4) {
        QStringList entries;
        // One counter runs through the three loops, so the codes differ and the filter is built
        // from distinct accounts.
        int k = 0;
        for (int i = 0; i < n10; ++i) entries << QString::number(1000000000 + ++k);
        for (int i = 0; i < n9; ++i) entries << QString::number(100000000 + ++k);
        for (int i = 0; i < n4; ++i) entries << QString::number(1000 + ++k);
        return entries;
    };
    // For 30 accounts the joins take 29 * 4 = 116 bytes. With 18 codes of ten digits, one of nine
    // and 11 of four, the terms take 450 + 24 + 209 = 683, which gives 799; one more digit reaches
    // 800, which is already refused.
    const struct {
        const char* what;
        QStringList ticked;
        int bytes;
        bool fits;
    } cases[] = {
        {"30 accounts of 4 digits", codes(0, 0, 30), 686, true},
        {"one byte short of the limit", codes(18, 1, 11), 799, true},
        {"at the limit", codes(19, 0, 11), 800, false},
        {"30 accounts of 10 digits", codes(30, 0, 0), 866, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList entries;
        // An entry is the code padded to 20 characters and then the name; the filter takes the
        // code from that fixed part and ignores the name.
        for (const QString& code : c.ticked) entries << code.leftJustified(20) + QStringLiteral("某科目");
        const QString filter = KjkmFilterText(entries, QStringLiteral("科目代码"));
        // The length is counted in GBK bytes, where each of the four characters of the field name
        // takes two.
        EXPECT_EQ(plat::GbkLength(filter), c.bytes);
        EXPECT_EQ(KjkmFilterFits(filter), c.fits);
    }
    EXPECT_EQ(
        KjkmFilterText({QStringLiteral("1001                库存现金"), QStringLiteral("2202                应付")},
                       QStringLiteral("kjdm")),
        QStringLiteral("(kjdm = '1001') or (kjdm = '2202')"));
}

// Ticks the entries that begin with the codes and confirms, or gives up when codes is empty.
Script& Filter(Script& s, const QStringList& codes, bool confirm, QStringList* listed = nullptr) {
    // The callback runs when the dialog opens, after Filter has returned, so it captures the codes
    // by value. The pointer listed is copied as a pointer, and its target must outlive the dialog.
    return s.Modal("lg::TfrmKjkmFilt", [=](plat::Form& f) {
        auto& w = static_cast<TfrmKjkmFilt&>(f);
        for (int i = 0; i < w.ChkLstKjkm->count(); ++i) {
            QListWidgetItem* it = w.ChkLstKjkm->item(i);
            if (listed) *listed << it->text();
            // Entries are ticked here but not unticked; a call with no codes relies on the dialog
            // opening with nothing ticked.
            if (codes.contains(it->text().left(20).trimmed())) it->setCheckState(Qt::Checked);
        }
        // The flag alone decides between Yes and No. An empty list with confirm set is a valid
        // choice that means no filter.
        confirm ? w.btnYesClick() : w.btnNoClick();
        return w.ModalResult();
    });
}

TEST(ScJdy2, TheAccountFilterNarrowsTheRowsAndTheirTotals) {
    SummaryBooks books;
    TfrmScJdy2 frm;
    {
        Script s;
        // Without loaded rows the button answers with this message and the filter dialog doesn't
        // open.
        s.Message(QStringLiteral("没有数据或数据太少！"));
        frm.btnFiltClick();
    }
    LoadFeb(frm, kScJdFz);
    QStringList listed;
    {
        Script s;
        Filter(s, {"1001", "2202"}, true, &listed);
        frm.btnFiltClick();
        EXPECT_TRUE(s.Done());
    }
    // One entry per account, whatever its subjects, in code order.
    EXPECT_EQ(listed.size(), 7);
    EXPECT_EQ(listed.value(5), QStringLiteral("2202                应付账款"));
    EXPECT_EQ(frm.RowFilter(), QStringLiteral("(kjdm = '1001') or (kjdm = '2202')"));
    EXPECT_EQ(frm.StringGrid1->RowCount(), 4);  // 1001 and the two subjects of 2202
    // The totals are recomputed from the remaining rows. Account 1001 goes from 1000 by +230 and
    // -60 to 1170, and 2202 from 300 by +200 and -10 to 490. The cumulative sides are therefore
    // 230 + 10 = 240 and 60 + 200 = 260, which needn't be equal in a filtered view.
    EXPECT_DOUBLE_EQ(frm.Totals().ncDebit, 1000);
    EXPECT_DOUBLE_EQ(frm.Totals().ncCredit, 300);
    EXPECT_DOUBLE_EQ(frm.Totals().jfLJ, 240);
    EXPECT_DOUBLE_EQ(frm.Totals().dfLJ, 260);
    EXPECT_DOUBLE_EQ(frm.Totals().yeDebit, 1170);
    EXPECT_DOUBLE_EQ(frm.Totals().yeCredit, 490);
    {
        Script s;
        Filter(s, {}, false);  // given up: nothing changes
        frm.btnFiltClick();
    }
    EXPECT_EQ(frm.StringGrid1->RowCount(), 4);
    {
        Script s;
        Filter(s, {}, true);  // none ticked and confirmed: every row again
        frm.btnFiltClick();
    }
    // Confirming with nothing ticked clears the stored filter, whereas giving up kept it along
    // with its 4 grid rows.
    EXPECT_EQ(frm.RowFilter(), "");
    EXPECT_EQ(frm.StringGrid1->RowCount(), 9);
    EXPECT_DOUBLE_EQ(frm.Totals().yeDebit, 1697);
    // A changed month empties the grid, and the filter waits for the next set click.
    frm.edtM1->setText(QStringLiteral("3"));
    // Setting the text doesn't leave the field, so the exit handler is called to make the new
    // month take effect.
    frm.edtM1Exit();
    Script s;
    s.Message(QStringLiteral("没有数据或数据太少！"));
    frm.btnFiltClick();
}

// What one sheet format must look like when read back. Columns are given by letter, and the test
// adds the row numbers.
struct FormatCase {
    const char* what;
    Jdy2SheetOptions options;
    QString last, title;  // the last data column and the title's column
    QStringList sums, hidden, merges;
    // A string is compared as text, which covers formulas; a number is compared as a number; a
    // null means that the cell must hold no value.
    QList<QPair<QString, QJsonValue>> values;
};

// The options shared by the cases; what isn't set here keeps the default of the struct, and a case
// overrides just what it tests.
Jdy2SheetOptions Format(int format) {
    Jdy2SheetOptions o;
    o.format = format;
    o.dwmc = QStringLiteral("样板单位");
    o.year = QStringLiteral("2024");
    o.month = QStringLiteral("2");
    return o;
}

// The values come from the February books. Cash, 1001, starts the year at 1000 and the month at
// 1000 + 200 - 50 = 1150, has 30 debited in February and 230 since January, and ends at 1170.
// Whether H6 reads 1000 or 1150 thus shows which opening balance a format uses.
QList<FormatCase> FormatCases() {
    // The unit price is amount divided by quantity, with a guard: most rows have no quantity, and
    // an unguarded division would show an error in the cell.
    const QString price = QStringLiteral("=if(H6<>0,J6 / H6,0)");
    Jdy2SheetOptions sorted = Format(4);
    // Sorting by subject moves the subject from column F to column C, in front of the account, and
    // the unused one of the two is hidden. The first three formats hide both.
    sorted.sortedByFz = true;
    Jdy2SheetOptions decimals = Format(7);
    decimals.quantityDecimals = 3;
    decimals.priceDecimals = 2;
    decimals.foreign = true;
    // Row 10 is 1221, whose year opens and closes at 0. With this option those cells and the price
    // formula must be empty, while its 80 at the start of the month stays.
    Jdy2SheetOptions zeros = Format(9);
    zeros.zeroEmpty = true;
    // Rows 6-13 in the query's order: 1001, 100201, 100202, 1003, 1221, 2202 乙公司, 2202 甲公司,
    // 2241; totals in row 14.
    return {
        {"格式一",
         Format(1),
         "K",
         "G",
         {"I", "J"},
         {"C", "F", "L", "AB"},
         {},
         {{"H6", 1000}, {"I6", 230}, {"K6", 1170}}},
        {"格式二: month-start by direction",
         Format(2),
         "K",
         "G",
         {"I", "J"},
         {"C", "F", "L"},
         {},
         {{"H6", 1150}, {"H12", 500}, {"H11", 0}, {"I6", 30}}},
        {"格式三", Format(3), "N", "H", {"J", "K", "L", "M"}, {"C", "F", "O"}, {}, {{"I6", 1150}, {"N6", 1170}}},
        {"格式四", Format(4), "K", "G", {"I", "J"}, {"C", "L"}, {}, {{"F12", "甲公司"}, {"D12", "2202"}}},
        {"格式四 sorted by subject", sorted, "K", "G", {"I", "J"}, {"F", "L"}, {}, {{"C12", "甲公司"}}},
        {"格式五", Format(5), "K", "G", {"I", "J"}, {"C"}, {}, {{"H6", 1150}}},
        {"格式六", Format(6), "N", "H", {"J", "K", "L", "M"}, {"C", "O"}, {}, {{"M6", 60}}},
        {"格式七",
         Format(7),
         "S",
         "I",
         {"M", "P"},
         {"C", "T"},
         {"H4:J4", "K4:M4", "N4:P4", "Q4:S4"},
         {{"H5", "数量"}, {"I5", "单价"}, {"J5", "金额"}, {"J6", 1000}, {"I6", price}, {"S6", 1170}, {"H6", 0}}},
        {"格式七 in foreign currency, 3 and 4 places",
         decimals,
         "S",
         "I",
         {"M", "P"},
         {"C"},
         {},
         {{"H5", "外币"}, {"I5", "汇率"}}},
        {"格式八", Format(8), "S", "I", {"M", "P"}, {"C"}, {}, {{"J6", 1150}, {"M6", 30}}},
        {"格式九",
         Format(9),
         "AB",
         "L",
         {"P", "S", "V", "Y"},
         {"C"},
         {"H4:J4", "Z4:AB4"},
         {{"AB6", 1170}, {"M6", 1150}, {"AB10", 0}, {"J10", 0}, {"I10", "=if(H10<>0,J10 / H10,0)"}}},
        {"格式九 with zero cells empty",
         zeros,
         "AB",
         "L",
         {"P", "S", "V", "Y"},
         {"C"},
         {},
         {{"AB10", QJsonValue()}, {"J10", QJsonValue()}, {"I10", QJsonValue()}, {"M10", 80}, {"S10", 80}}},
    };
}

TEST(ScJdy2, EveryHeaderFormatReadsBackWithItsTitlesTotalsAndHiddenColumns) {
    SummaryBooks books;
    TfrmScJdy2 frm;
    LoadFeb(frm, kScJdFz);
    // Eight data rows are a precondition for the fixed addresses below: the data fills rows 6 to
    // 13 and the totals stand in row 14.
    ASSERT_EQ(frm.StringGrid1->RowCount(), 9);
    const QList<FormatCase> cases = FormatCases();
    plat::sheet::Workbook book;
    for (int i = 0; i < cases.size(); ++i) {
        // A new workbook already has one sheet, so the first case uses it and the others add
        // theirs. Sheet i of the file then belongs to case i.
        plat::sheet::Sheet& s = i == 0 ? book.SheetAt(1) : book.AddSheet();
        EXPECT_TRUE(BuildJdy2Sheet(s, *frm.StringGrid1, cases[i].options)) << cases[i].what;
    }
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/formats.xlsx");
    ASSERT_TRUE(book.SaveAs(file).ok);
    QString err;
    const QJsonObject read = lgtest::ReadWithOpenpyxl(file, &err);
    ASSERT_FALSE(read.isEmpty()) << err.toStdString();
    const QJsonArray sheets = read["sheets"].toArray();
    // Stops here on a wrong count, because the loop below indexes both lists together.
    ASSERT_EQ(sheets.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        const FormatCase& c = cases[i];
        SCOPED_TRACE(c.what);
        const QJsonObject sheet = sheets[i].toObject();
        const QJsonObject cells = Cells(sheet);
        EXPECT_EQ(Value(sheet, c.title + "1").toString(), QStringLiteral("借贷余一览表"));
        EXPECT_EQ(cells[c.title + "1"].toObject()["size"].toDouble(), 16);
        EXPECT_TRUE(cells[c.title + "1"].toObject()["bold"].toBool());
        EXPECT_EQ(Value(sheet, c.title + "2").toString(), QStringLiteral("2024年2月."));
        EXPECT_EQ(Value(sheet, "B3").toString(), QStringLiteral("单位名称：样板单位"));
        EXPECT_EQ(Value(sheet, "B4").toString(), QStringLiteral("行号"));
        EXPECT_EQ(Value(sheet, "G4").toString(), QStringLiteral("方向"));
        EXPECT_EQ(Value(sheet, "D6").toString(), "1001");
        EXPECT_EQ(Value(sheet, "G11").toString(), QStringLiteral("贷"));
        EXPECT_EQ(Value(sheet, "E14").toString(), QStringLiteral("　　合　　计"));
        const QJsonArray merges = sheet["merges"].toArray();
        QStringList merged;
        for (const QJsonValue& m : merges) merged << m.toString();
        // These columns span both header rows in each format, including those whose second header
        // row is hidden.
        for (const char* m : {"B4:B5", "C4:C5", "D4:D5", "E4:E5", "F4:F5", "G4:G5"})
            EXPECT_TRUE(merged.contains(QString::fromLatin1(m))) << m;
        for (const QString& m : c.merges) EXPECT_TRUE(merged.contains(m)) << m.toStdString();
        for (const QString& col : c.sums)
            EXPECT_EQ(Value(sheet, col + "14").toString(), "=sum(" + col + "6:" + col + "13)") << col.toStdString();
        EXPECT_EQ(cells[c.last + "13"].toObject()["right"].toString(), "thin");
        EXPECT_EQ(cells[c.last + "6"].toObject()["halign"].toString(), "right");
        const QJsonObject widths = sheet["widths"].toObject();
        for (const QString& col : c.hidden) EXPECT_TRUE(widths[col].toObject()["hidden"].toBool()) << col.toStdString();
        // The last data column must stay visible even where the column right after it is hidden.
        EXPECT_FALSE(widths[c.last].toObject()["hidden"].toBool());
        const bool grouped = c.options.format >= 7;
        // Formats 7 to 9 need row 5 for the quantity, price and amount titles under each group.
        // The others hide that row instead of leaving it out, so the data starts at row 6 in every
        // format.
        EXPECT_EQ(sheet["heights"].toObject()["5"].toObject()["hidden"].toBool(), !grouped);
        for (const auto& [cell, want] : c.values) {
            const QJsonValue got = Value(sheet, cell);
            if (want.isString()) EXPECT_EQ(got.toString(), want.toString()) << cell.toStdString();
            else if (want.isNull()) EXPECT_TRUE(got.isNull()) << cell.toStdString() << " holds a value";
            else EXPECT_EQ(got.toDouble(), want.toDouble()) << cell.toStdString();
        }
        const QString amount = QStringLiteral("#,##0.00");
        if (grouped) {
            // Two places keep the amounts' format; the prices have four unless told otherwise.
            EXPECT_EQ(cells["H6"].toObject()["format"].toString(),
                      c.options.quantityDecimals == 3 ? "#,##0.000" : amount);
            EXPECT_EQ(cells["I6"].toObject()["format"].toString(),
                      c.options.priceDecimals == 4 ? "#,##0.0000" : amount);
        }
        EXPECT_EQ(cells["J6"].toObject()["format"].toString(), amount);
        EXPECT_EQ(sheet["orientation"].toString(), "landscape");
        EXPECT_EQ(sheet["titleRows"].toString(), "$1:$5");
        EXPECT_TRUE(sheet["centerH"].toBool());
    }
}

TEST(ScJdy2, ExportAsksForTheFormatFirst) {
    SummaryBooks books;
    TfrmScJdy2 frm;
    LoadFeb(frm, kScJdFz);
    QTemporaryDir out;
    {
        Script s;
        s.Modal("lg::TfrmScJdy2Set", [](plat::Form& f) {
            auto& w = static_cast<TfrmScJdy2Set&>(f);
            // Just this dialog is queued, so the export has to end here once the choice of format
            // is given up.
            w.btnNOClick();
            return w.ModalResult();
        });
        frm.btnToXLSClick();  // given up: no folder is asked for
        EXPECT_TRUE(s.Done());
    }
    // The dialog's state is copied out inside the callback, since the form can be read just while
    // it is open; the checks follow after the export.
    int preselected = 0;
    bool quantities = false;
    Script s;
    s.Modal("lg::TfrmScJdy2Set", [&](plat::Form& f) {
        auto& w = static_cast<TfrmScJdy2Set&>(f);
        // Read before the click below changes the choice. The radio group counts from 0, so index
        // 4 is format 5.
        preselected = w.Format();
        quantities = !w.Panel1->isHidden();
        w.rdoGrpGS->Click(4);  // 格式五
        w.edtTitle->setText(QStringLiteral("二月余额"));
        w.btnYesClick();
        return w.ModalResult();
    });
    s.Folder(out.path()).Message(kScExportDone);
    frm.btnToXLSClick();
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(preselected, 9);
    EXPECT_TRUE(quantities);
    QString err;
    const QJsonObject read = lgtest::ReadWithOpenpyxl(out.path() + QStringLiteral("/样板账套_借贷余一览表.xlsx"), &err);
    ASSERT_FALSE(read.isEmpty()) << err.toStdString();
    const QJsonObject sheet = read["sheets"].toArray()[0].toObject();
    EXPECT_EQ(Value(sheet, "G1").toString(), QStringLiteral("二月余额"));
    // 1150 is the balance at the start of the month, so the chosen format 5 was written: the
    // preselected format 9 has a quantity in column H, and format 1 would show 1000.
    EXPECT_EQ(Value(sheet, "H6").toDouble(), 1150);
}

TEST(ScJdy2Set, FormatsOfferedAndPreselected) {
    const struct {
        const char* what;
        bool fz, all;
        QList<int> formats;
        int preselected;
    } cases[] = {
        {"level-1 or detail accounts", false, false, {1, 2, 3}, 3},
        {"subjects without quantities", true, false, {1, 2, 3, 4, 5, 6}, 6},
        {"subjects with quantities", true, true, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The dialog takes its situation from these globals, so they are set before it is
        // constructed.
        ScJdy2SetIsFz = c.fz;
        ScJdy2SetDspAll = c.all;
        ScJdy2SetSort = false;
        TfrmScJdy2Set w;
        w.show();
        EXPECT_EQ(w.rdoGrpGS->Count(), c.formats.size());
        // The richest format offered is the one preselected, which is the last of the list in each
        // of the three cases.
        EXPECT_EQ(w.Format(), c.preselected);
        EXPECT_EQ(w.Panel1->isHidden(), !c.all);
        EXPECT_EQ(Jdy2Formats(c.fz, c.all), c.formats);
        EXPECT_TRUE(w.Memo1->toPlainText().contains(QStringLiteral("│行")));
    }
    // The globals outlive the test, so they are put back to keep later tests from starting with
    // subjects and quantities switched on.
    ScJdy2SetIsFz = ScJdy2SetDspAll = false;
}

TEST(ScJdy2Set, PreviewDrawsTheHeaderInBoxLines) {
    // Each preview begins with an empty line. Formats with one header row then have three lines,
    // grouped ones four. Sorting puts the subject before the account code, and foreign currency
    // replaces quantity and price with currency and rate.
    const struct {
        const char* what;
        int format;
        bool sorted, foreign;
        QStringList lines;
    } cases[] = {
        {"格式一",
         1,
         false,
         false,
         {"", "┌──┬────┬────┬──┬────┬────┬────┬────┐",
          "│行号│科目代码│科目名称│方向│年初余额│借方累计│贷方累计│月末余额│",
          "└──┴────┴────┴──┴────┴────┴────┴────┘"}},
        {"格式五 sorted by subject",
         5,
         true,
         false,
         {"", "┌──┬────┬────┬────┬──┬────┬────┬────┬────┐",
          "│行号│辅助科目│科目代码│科目名称│方向│月初余额│借方月计│贷方月计│月末余额│",
          "└──┴────┴────┴────┴──┴────┴────┴────┴────┘"}},
        {"格式七 in foreign currency",
         7,
         false,
         true,
         {"", "┌─┬──┬──┬──┬─┬────────┬────────┬────────┬────────┐",
          "│行│科目│科目│辅助│方│　　年初余额　　│　　借方累计　　│　　贷方累计　　│　　月末余额　　│",
          "│号│代码│名称│科目│向│外币│汇率│金额│外币│汇率│金额│外币│汇率│金额│外币│汇率│金额│",
          "└─┴──┴──┴──┴─┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┘"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Jdy2HeaderPreview(c.format, c.sorted, c.foreign), c.lines);
    }
}

// The overviews cut long names and large amounts at their stated widths.
TEST(ScGridLook, CodeNameAndAmountColumnsFitWhatTheyDraw) {
    plat::StringGrid g;
    // The three lists are the amount columns, the four-place columns and the text columns for
    // codes and names. Column 5 is left out on purpose, to show that an unlisted column keeps its
    // width.
    const lg::ScGridLook look{{3}, {4}, {1, 2}};
    lg::InstallScGridLook(&g, look);
    lg::SetScGridColumns(&g, {"行号", "科目代码", "科目名称", "借方", "数量", "方向"}, {28, 80, 160, 100, 100, 40});
    g.SetRowCount(3);
    g.SetCells(1, 1, "222101010101");
    g.SetCells(2, 1, QStringLiteral("中国工商银行股份有限公司北京分行中关村支行营业部"));
    g.SetCells(3, 2, "123456789012.5");
    g.SetCells(4, 2, "1234567.125");
    g.SetCells(5, 1, QStringLiteral("借方向的很长的文字"));  // not a code, name or figure: stays
    // Fitting comes after the cells are filled, because the widths are measured from their
    // contents.
    lg::FitScGridColumns(&g, look);
    const QFontMetrics fm(g.font());
    EXPECT_GE(g.ColWidths(1), fm.horizontalAdvance(g.Cells(1, 1)) + 4);
    EXPECT_GE(g.ColWidths(2), fm.horizontalAdvance(g.Cells(2, 1)) + 4);
    // Width is measured on the text as drawn, which is longer than the stored number:
    // 123456789012.5 is shown as 123,456,789,012.50. The 4 pixels are room beside the text.
    EXPECT_GE(g.ColWidths(3), fm.horizontalAdvance(lg::ScShownText(look, 3, g.Cells(3, 2))) + 4);
    EXPECT_GT(g.ColWidths(3), 100);
    EXPECT_GE(g.ColWidths(4), fm.horizontalAdvance(lg::ScShownText(look, 4, g.Cells(4, 2))) + 4);
    EXPECT_EQ(g.ColWidths(5), 40);
}

// The samples' lines meet only when a box-drawing piece takes the room of a Chinese character;
// in the desktop's faces it takes about half (proportional or not), and the lines missed their
// joints. The preview lays the text out in GBK cells and draws the pieces as lines.
TEST(ScJdy2Set, EverySampleLineIsEquallyWideAndItsLinesMeet) {
    TfrmScJdy2Set w;
    for (int format = 1; format <= 9; ++format)
        for (bool sorted : {false, true}) {
            SCOPED_TRACE(format);
            const QStringList lines = Jdy2HeaderPreview(format, sorted, false);
            for (const QString& line : lines) {
                if (line.isEmpty()) continue;
                // The position just past the last character is the width of the line, and the
                // bottom border serves as the measure for the others.
                EXPECT_EQ(w.Memo1->CellX(line, line.size()), w.Memo1->CellX(lines.last(), lines.last().size()))
                    << line.toStdString();
            }
        }
    // Drawn: the vertical line at each "┬" of the top border runs on through the titles' "│" down
    // to the "┴" of the bottom border.
    w.resize(900, 400);
    // The widget is given a size and shown before the grab, so that the picture covers the whole
    // header.
    w.show();
    w.Memo1->setPlainText(Jdy2HeaderPreview(1, false, false).join('\n'));
    const QImage image = w.Memo1->viewport()->grab().toImage();
    const QStringList lines = w.Memo1->toPlainText().split('\n');
    const QString top = lines.at(1);
    const int h = w.Memo1->LineHeight();
    for (qsizetype i = 0; i < top.size(); ++i) {
        if (top.at(i) != QChar(0x252C)) continue;
        SCOPED_TRACE(i);
        // A box-drawing piece fills two cells and its stroke runs down the middle, one cell width
        // from its left edge. The 4 is the margin of the text area, here and in the y positions.
        const int x = 4 + w.Memo1->CellX(top, i) + w.Memo1->CellWidth();
        // Runs pixel by pixel from the middle of the top border, through the line of titles, to
        // the middle of the bottom border. A single light pixel means a gap between two lines of
        // text.
        for (int y = 4 + h + h / 2; y <= 4 + 3 * h + h / 2; ++y)
            EXPECT_LT(qGray(image.pixel(x, y)), 128) << "at y " << y;
    }
}

TEST(ScJdy2Set, DecimalsOutsideTwoToFourAreRefused) {
    ScJdy2SetIsFz = ScJdy2SetDspAll = true;
    TfrmScJdy2Set w;
    w.show();
    // 1 and 5 are the nearest values outside the permitted 2 to 4.
    for (const char* bad : {"1", "5"}) {
        w.edtDot_SL->setText(QString::fromLatin1(bad));
        Script s;
        s.Message(QStringLiteral("小数位数"));
        EXPECT_FALSE(w.edtDot_SLExit()) << bad;
        s.Message(QStringLiteral("小数位数"));
        // Reset right before the click, so a value left over from an earlier confirmation can't
        // decide the check.
        ScJdy2SetOK = false;
        w.btnYesClick();  // not confirmed with a bad value
        EXPECT_FALSE(ScJdy2SetOK);
    }
    w.edtDot_SL->setText(QStringLiteral("4"));
    Script s;
    // No message is queued here, since 4 is the upper end of the range and is accepted.
    EXPECT_TRUE(w.edtDot_SLExit());
    EXPECT_EQ(w.Options().quantityDecimals, 4);
    ScJdy2SetIsFz = ScJdy2SetDspAll = false;
}

TEST(ScJdy2, DrillDownPassesTheRowsOwnSubjectAndTheMonthEdited) {
    SummaryBooks books;
    SummaryBooks::AddNamesakes();
    TfrmScJdy2 frm;
    lgtest::Load(frm, kScJdFz, QStringLiteral("2024"), QStringLiteral("3"));
    // The reference stays usable after the second load below, which refills the same grid of the
    // same form.
    const plat::StringGrid& g = *frm.StringGrid1;
    QList<qint64> ids;
    for (int r = 1; r < g.RowCount(); ++r) {
        if (g.Cells(3, r) != QStringLiteral("张三")) continue;
        const lgtest::PopUp p = DoubleClick(frm, 3, r);
        EXPECT_EQ(p.month, "3");
        EXPECT_EQ(p.isFz, 1);
        EXPECT_EQ(p.label, QStringLiteral("科目：应付账款－－张三"));
        // The credited one ends March with 5 on the credit side, the debited one with -5.
        EXPECT_EQ(g.Cells(10, r), p.fzdm1 == SummaryBooks::kZhang1 ? "5" : "-5");
        ids << p.fzdm1;
    }
    // The order of two equal names isn't part of the check, so the ids are sorted before
    // comparing. The result also shows that both rows were found, each with a different id.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, QList<qint64>({SummaryBooks::kZhang1, SummaryBooks::kZhang2}));
    // A level-1 row opens the general ledger of its account.
    LoadFeb(frm, kScJdZz);
    const lgtest::PopUp p = DoubleClick(frm, 2, lgtest::FindRow(g, 1, QStringLiteral("1002")));
    EXPECT_EQ(p.query, kBookGeneral);
    // The month follows the reload: the same form passed 3 above and must now pass 2.
    EXPECT_EQ(p.month, "2");
}

}  // namespace
