// The voucher print engine: the plan of the pages, what each sheet draws (through the drawing
// recorder), the layout of one voucher against its golden list, and a PDF file read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "core/RunParams.h"
#include "platform/forms/Seam.h"
#include "platform/print/Canvas.h"
#include "platform/print/Printer.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Printers.h"
#include "tests/vouchers/PrintFixture.h"
#include "vouchers/MyPrintPZ.h"

namespace {

using lg::VoucherPrintSettings;
using lgtest::PzLine;

TEST(VoucherPagePlan, PagesAndSheetsOverTheEdgeCases) {
    struct Case {
        const char* name;
        QList<int> rows;
        int l, n;
        QList<int> pages;
        int total, sheets;
    } cases[] = {
        {"threeVouchersOnThreeSheets", {3, 7, 12}, 5, 2, {1, 2, 3}, 6, 3},
        {"exactlyFullPageTakesNoMore", {5}, 5, 1, {1}, 1, 1},
        {"oneLineMoreTakesAPage", {6}, 5, 1, {2}, 2, 2},
        {"fivePagesOnTwoPerSheet", {5, 5, 5, 5, 5}, 5, 2, {1, 1, 1, 1, 1}, 5, 3},
        {"exactlyFullSheets", {2, 2, 2, 2}, 2, 2, {1, 1, 1, 1}, 4, 2},
        {"oneVoucherOverSeveralSheets", {50}, 2, 5, {25}, 25, 5},
        {"nothing", {}, 5, 1, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const lg::VoucherPagePlan p = lg::PlanVoucherPages(c.rows, c.l, c.n);
        EXPECT_EQ(p.pages, c.pages);
        EXPECT_EQ(p.totalPages, c.total);
        EXPECT_EQ(p.sheets, c.sheets);
    }
}

TEST(VoucherPagePlan, EachSlotFindsItsVoucherPage) {
    const lg::VoucherPagePlan p = lg::PlanVoucherPages({3, 7, 12}, 5, 2);
    struct Case {
        int sheet, slot, voucher, page, count;
    } cases[] = {
        {1, 1, 0, 1, 1}, {1, 2, 1, 1, 2}, {2, 1, 1, 2, 2},  {2, 2, 2, 1, 3},
        {3, 1, 2, 2, 3}, {3, 2, 2, 3, 3}, {4, 1, -1, 0, 0}, {0, 1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("sheet %1 slot %2").arg(c.sheet).arg(c.slot).toStdString());
        const lg::VoucherPageRef r = lg::LocateVoucherPage(p, c.sheet, c.slot, 2);
        EXPECT_EQ(r.voucher, c.voucher);
        EXPECT_EQ(r.page, c.page);
        EXPECT_EQ(r.pageCount, c.count);
    }
    const lg::VoucherPagePlan five = lg::PlanVoucherPages({5, 5, 5, 5, 5}, 5, 2);
    EXPECT_EQ(lg::LocateVoucherPage(five, 3, 1, 2).voucher, 4);
    EXPECT_EQ(lg::LocateVoucherPage(five, 3, 2, 2).voucher, -1);
}

class VoucherPrint : public lgtest::PrintFixture {
protected:
    static QString kTitleText() { return QStringLiteral("记  账  凭  证"); }
    // Prints with the pause on; "页间暂停！" is expected between the sheets.
    static void PrintPausing(int pauses) {
        VoucherPrintSettings.pause = true;
        plat::seam::Script script;
        for (int i = 0; i < pauses; ++i) script.Message(QStringLiteral("页间暂停！"));
        lg::PrintVouchers(2);
        EXPECT_TRUE(script.Done());
    }
    // Texts of the recorded page that begin with the prefix.
    static QStringList Starting(const QStringList& texts, const QString& prefix) {
        QStringList out;
        for (const QString& t : texts)
            if (t.startsWith(prefix)) out << t;
        return out;
    }
    // The recorded text operations whose text is exactly the one given.
    static QStringList OpsOf(const QStringList& ops, const QString& text) {
        QStringList out;
        for (const QString& op : ops)
            if (op.startsWith(QStringLiteral("text")) && op.endsWith('"' + text + '"')) out << op;
        return out;
    }
    static int OpX(const QString& op) { return op.section(' ', 1, 1).section(',', 0, 0).toInt(); }
    static int OpFontSize(const QString& op) {
        static const QRegularExpression re(R"re(" (\d+) "[^"]*"$)re");
        return re.match(op).captured(1).toInt();
    }
};

TEST_F(VoucherPrint, ThreeVouchersOnThreeSheetsWithPauses) {
    AddVoucher(1, 3);
    AddVoucher(2, 7);
    AddVoucher(3, 12);
    VoucherPrintSettings.shtsPerPg = 2;
    VoucherPrintSettings.lnsPerSht = 5;
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    PrintPausing(2);
    EXPECT_EQ(printer.Jobs(), 3);  // each sheet a job of its own
    ASSERT_EQ(rec.Pages().size(), 3);

    const QStringList s1 = rec.Texts(0), s2 = rec.Texts(1), s3 = rec.Texts(2);
    EXPECT_EQ(Starting(s1, QStringLiteral("凭证号：")),
              (QStringList{QStringLiteral("凭证号：1(1/1)"), QStringLiteral("凭证号：2(1/2)")}));
    EXPECT_EQ(Starting(s2, QStringLiteral("凭证号：")),
              (QStringList{QStringLiteral("凭证号：2(2/2)"), QStringLiteral("凭证号：3(1/3)")}));
    EXPECT_EQ(Starting(s3, QStringLiteral("凭证号：")),
              (QStringList{QStringLiteral("凭证号：3(2/3)"), QStringLiteral("凭证号：3(3/3)")}));
    // Voucher 2 goes on with lines 6 and 7 and its totals; voucher 3 ends with lines 11 and 12.
    EXPECT_EQ(Starting(s2, QStringLiteral("费用2-")), (QStringList{QStringLiteral("费用2-6")}));
    EXPECT_EQ(Starting(s2, QStringLiteral("付款")), (QStringList{QStringLiteral("付款2")}));
    EXPECT_EQ(Starting(s3, QStringLiteral("费用3-")).mid(5), (QStringList{QStringLiteral("费用3-11")}));
    EXPECT_EQ(Starting(s3, QStringLiteral("付款")), (QStringList{QStringLiteral("付款3")}));
    EXPECT_EQ(s1.count(QStringLiteral("合    计")), 1);
    EXPECT_EQ(s2.count(QStringLiteral("合    计")), 1);
    EXPECT_EQ(s3.count(QStringLiteral("合    计")), 1);
    EXPECT_TRUE(s2.contains(QStringLiteral("2,100.00")));  // voucher 2's totals: 100 + ... + 600
    EXPECT_TRUE(s3.contains(QStringLiteral("6,600.00")));
}

TEST_F(VoucherPrint, AVoucherThatExactlyFillsItsPageTakesNoOther) {
    AddVoucher(1, 5);
    VoucherPrintSettings.lnsPerSht = 5;
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    lg::PrintVouchers(2);
    ASSERT_EQ(rec.Pages().size(), 1);
    EXPECT_TRUE(rec.Texts(0).contains(QStringLiteral("凭证号：1(1/1)")));
    EXPECT_TRUE(rec.Texts(0).contains(QStringLiteral("合    计")));
    EXPECT_EQ(lg::VoucherSheetCount(), 1);
}

TEST_F(VoucherPrint, FivePagesOnTwoPerSheetLeaveTheLastSlotEmpty) {
    for (int i = 1; i <= 5; ++i) AddVoucher(i, 2);
    VoucherPrintSettings.shtsPerPg = 2;
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    PrintPausing(2);
    ASSERT_EQ(rec.Pages().size(), 3);
    EXPECT_EQ(Starting(rec.Texts(2), QStringLiteral("凭证号：")), QStringList{QStringLiteral("凭证号：5(1/1)")});
    EXPECT_EQ(rec.Texts(2).count(kTitleText()), 1);
}

TEST_F(VoucherPrint, MergingSumsLinesOfTheSameSummaryAndAccount) {
    AddLines({{1, QStringLiteral("收货款"), QStringLiteral("1122"), 0, 30, 1, 0, 3},
              {1, QStringLiteral("收货款"), QStringLiteral("1122"), 0, 70, 1, 0, 7},
              {1, QStringLiteral("存入"), QStringLiteral("1002"), 100, 0}});
    VoucherPrintSettings.merge = true;
    VoucherPrintSettings.fzkm = true;
    VoucherPrintSettings.slwb = true;
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    lg::PrintVouchers(2);
    ASSERT_EQ(rec.Pages().size(), 1);
    const QStringList t = rec.Texts(0);
    EXPECT_EQ(t.count(QStringLiteral("收货款")), 1);
    EXPECT_TRUE(t.contains(QStringLiteral("100.00")));
    EXPECT_FALSE(t.contains(QStringLiteral("东方公司")));  // no auxiliary name when merged
    EXPECT_FALSE(t.contains(QStringLiteral("3.00")));      // nor quantities
    // Without merging both lines print, with their subject and quantities.
    lg::CloseVoucherPrintQueries();
    VoucherPrintSettings.merge = false;
    rec.Clear();
    lg::PrintVouchers(2);
    EXPECT_EQ(rec.Texts(0).count(QStringLiteral("收货款")), 2);
    EXPECT_EQ(rec.Texts(0).count(QStringLiteral("东方公司")), 2);
    EXPECT_TRUE(rec.Texts(0).contains(QStringLiteral("7.00")));
}

// Merged heads were grouped by summary and account only while the merged lines were grouped by
// the heading values too, so a voucher whose equal lines differed in a signatory counted fewer
// rows than it had lines: its last lines never printed and its pages were miscounted.
TEST_F(VoucherPrint, MergedHeadsCountTheLinesAsTheLinesAreGrouped) {
    PzLine a{1, QStringLiteral("收货款"), QStringLiteral("1122"), 0, 30};
    PzLine b{1, QStringLiteral("收货款"), QStringLiteral("1122"), 0, 70};
    b.shRen = QStringLiteral("周审");
    AddLines({a, b, {1, QStringLiteral("存入"), QStringLiteral("1002"), 100, 0}});
    AddVoucher(2, 2);
    VoucherPrintSettings.merge = true;
    VoucherPrintSettings.lnsPerSht = 2;
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    lg::PrintVouchers(2);
    ASSERT_EQ(rec.Pages().size(), 3);
    QStringList all;
    for (int i = 0; i < 3; ++i) all << rec.Texts(i);
    EXPECT_EQ(Starting(all, QStringLiteral("凭证号：")),
              (QStringList{QStringLiteral("凭证号：1(1/2)"), QStringLiteral("凭证号：1(2/2)"),
                           QStringLiteral("凭证号：2(1/1)")}));
    EXPECT_EQ(all.count(QStringLiteral("收货款")), 2);
    EXPECT_EQ(all.count(QStringLiteral("存入")), 1);
}

TEST_F(VoucherPrint, DebitLinesFirstUnlessPZOrderIsZero) {
    AddLines({{1, QStringLiteral("贷方在前"), QStringLiteral("6001"), 0, 50},
              {1, QStringLiteral("借方在后"), QStringLiteral("1001"), 50, 0}});
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    lg::PrintVouchers(2);
    const QStringList entered = rec.Texts(0);
    EXPECT_LT(entered.indexOf(QStringLiteral("贷方在前")), entered.indexOf(QStringLiteral("借方在后")));
    lg::CloseVoucherPrintQueries();
    lg::WriteRunParam(QStringLiteral("PZOrder"), QStringLiteral("1"));
    rec.Clear();
    lg::PrintVouchers(2);
    const QStringList debitFirst = rec.Texts(0);
    EXPECT_GT(debitFirst.indexOf(QStringLiteral("贷方在前")), debitFirst.indexOf(QStringLiteral("借方在后")));
}

TEST_F(VoucherPrint, ALongSummarySplitsAtTheReducedSizeAndAnAmountNever) {
    const QString zy = QStringLiteral("支付第一季度办公用房租金及物业管理费用");
    AddLines(
        {{1, zy, QStringLiteral("6602"), 123456789012.34, 0}, {1, QStringLiteral("付"), QStringLiteral("1002"), 0, 1}});
    VoucherPrintSettings.colZY = 10;  // 5 characters wide
    VoucherPrintSettings.colJE = 10;
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    lg::PrintVouchers(2);
    const QStringList ops = rec.Pages().at(0);
    QStringList parts;
    for (const QString& op : ops)
        if (op.startsWith(QStringLiteral("text")) && OpFontSize(op) == 7) parts << op.section('"', 3, 3);
    ASSERT_GE(parts.size(), 3);
    EXPECT_EQ(parts.at(0) + parts.at(1), zy);
    EXPECT_FALSE(parts.at(0).isEmpty());
    EXPECT_FALSE(parts.at(1).isEmpty());
    EXPECT_EQ(OpsOf(ops, QStringLiteral("123,456,789,012.34")).size(), 2);  // the line and the totals, one line each
}

TEST_F(VoucherPrint, ZoomHundredPrintsAtNinePointsTheTitleAtSeventeen) {
    AddVoucher(1, 2);
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    lg::PrintVouchers(2);
    const QStringList ops = rec.Pages().at(0);
    ASSERT_EQ(OpsOf(ops, kTitleText()).size(), 1);
    EXPECT_EQ(OpFontSize(OpsOf(ops, kTitleText()).first()), 17);
    EXPECT_EQ(OpFontSize(OpsOf(ops, QStringLiteral("付款1")).first()), 9);
}

// A print started without a preview drew in the printer canvas's own font, not the chosen one.
TEST_F(VoucherPrint, ADirectPrintUsesTheChosenFont) {
    AddVoucher(1, 2);
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    lg::PrintVouchers(2);
    int texts = 0;
    for (const QString& op : rec.Pages().at(0)) {
        if (!op.startsWith(QStringLiteral("text"))) continue;
        ++texts;
        EXPECT_EQ(op.section('"', 1, 1), lgtest::VoucherFont()) << op.toStdString();
    }
    EXPECT_GT(texts, 10);
}

// The cut marks were placed from the sheet's edge, not from the table's: with a left margin or
// centring they missed the vouchers.
TEST_F(VoucherPrint, CutMarksArePlacedFromTheTablesLeftEdge) {
    AddVoucher(1, 2);
    AddVoucher(2, 2);
    VoucherPrintSettings.shtsPerPg = 2;
    VoucherPrintSettings.left = 40;
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    lg::PrintVouchers(2);
    const QStringList ops = rec.Pages().at(0);
    const QStringList marks = OpsOf(ops, QStringLiteral("..."));
    ASSERT_EQ(marks.size(), 3);
    const int left = plat::MmToPrinterPixels(0, 40);
    EXPECT_EQ(OpX(marks.at(0)), left);
    EXPECT_GT(OpX(marks.at(1)), left);
    // The table's right end: the last vertical line of the grid.
    int right = 0;
    for (const QString& op : ops)
        if (op.startsWith(QStringLiteral("line")))
            right = qMax(right, op.section(' ', 1, 1).section(',', 0, 0).toInt());
    EXPECT_EQ(OpX(marks.at(2)), right - 3);
}

TEST_F(VoucherPrint, NothingInTheRangePrintsNothingAndSaysNothing) {
    AddVoucher(1, 2);
    VoucherPrintSettings.pzh1 = 5;
    VoucherPrintSettings.pzh2 = 9;
    lgtest::FakePrinter printer(Folder());
    plat::seam::Script script;  // no message expected
    lg::PrintVouchers(2);
    lg::PrintVoucherSheet(2, 1);
    EXPECT_EQ(printer.Jobs(), 0);
    EXPECT_EQ(lg::VoucherSheetCount(), 0);
    lg::CloseVoucherPrintQueries();
    VoucherPrintSettings.pzh1 = 2;
    VoucherPrintSettings.pzh2 = 1;
    lg::PrintVouchers(2);
    EXPECT_EQ(printer.Jobs(), 0);
}

TEST_F(VoucherPrint, APdfFileInThePrintersPlaceHoldsSummariesAmountsAndSignatories) {
    ASSERT_TRUE(QFile::exists(lgtest::kPdfToText)) << "poppler-utils is not installed";
    AddLines({{1, QStringLiteral("收到货款"), QStringLiteral("1002"), 1234.5, 0},
              {1, QStringLiteral("确认收入"), QStringLiteral("6001"), 0, 1234.5}});
    AddVoucher(2, 3);
    VoucherPrintSettings.pause = true;  // no paper to change in a file: no pause
    VoucherPrintSettings.pdfFile = Folder() + QStringLiteral("凭证.pdf");
    plat::seam::Script script;
    script.Message(QStringLiteral("凭证已输出到 PDF 文件：") + VoucherPrintSettings.pdfFile);
    lg::PrintVouchers(2);
    EXPECT_TRUE(script.Done());
    const QString text = lgtest::PdfText(VoucherPrintSettings.pdfFile);
    for (const QString& s : {QStringLiteral("收到货款"), QStringLiteral("确认收入"), QStringLiteral("1,234.50"),
                             QStringLiteral("主管：钱管"), QStringLiteral("记账：赵记"), QStringLiteral("审核：李审"),
                             QStringLiteral("制单：王制"), QStringLiteral("费用2-1"), QStringLiteral("测试单位")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("记  账  凭  证")) + text.count(QStringLiteral("记 账 凭 证")), 2);
    EXPECT_EQ(text.count('\f'), 2);  // one page a sheet
}

// The layout of one voucher on a 600-dpi printer, compared with the list kept in the tree.
// LG_REGENERATE_GOLDEN=1 writes the list anew; review its diff.
TEST_F(VoucherPrint, OneVoucherDrawsItsGoldenList) {
    AddLines({{7, QStringLiteral("购买办公用品"), QStringLiteral("6602"), 356.8, 0, 1, 4, 0},
              {7, QStringLiteral("收回东方公司前欠货款及代垫运杂费"), QStringLiteral("1122"), 0, 1000, 1},
              {7, QStringLiteral("现金付款"), QStringLiteral("1001"), 643.2, 0}});
    VoucherPrintSettings.fzkm = true;
    VoucherPrintSettings.slwb = true;
    VoucherPrintSettings.lnsPerSht = 4;
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    lg::PrintVouchers(2);
    ASSERT_EQ(rec.Pages().size(), 1);
    const QString drawn = rec.Pages().at(0).join('\n') + '\n';
    lgtest::ExpectGolden(QStringLiteral("tests/vouchers/data/voucher_layout.golden"), drawn);
}

}  // namespace

namespace {

TEST_F(VoucherPrint, HorizontalCentringLeavesEqualMarginsAndIgnoresTheLeftOne) {
    AddVoucher(1, 2);
    VoucherPrintSettings.kjdm = false;  // a table narrower than the sheet
    VoucherPrintSettings.left = 90;
    VoucherPrintSettings.centerW = true;
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    lg::PrintVouchers(2);
    const QStringList ops = rec.Pages().at(0);
    const int width = ops.first().section(' ', 2, 2).section('x', 0, 0).toInt();
    int left = width, right = 0;
    for (const QString& op : ops) {
        if (!op.startsWith(QStringLiteral("line"))) continue;
        const int x = op.section(' ', 1, 1).section(',', 0, 0).toInt();
        left = qMin(left, x);
        right = qMax(right, x);
    }
    EXPECT_NE(left, plat::MmToPrinterPixels(0, 90));
    EXPECT_NEAR(left, width - right, 1);
}

}  // namespace
