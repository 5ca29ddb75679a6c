// The book print engine: the page arithmetic, the choice of layout, the row rules on the fixture
// ledger, a detail ledger's pages against their golden list, and whole books as one print job.
#include "ledgers/print/MyPrintZB2.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPicture>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/forms/Seam.h"
#include "platform/print/Canvas.h"
#include "tests/ledgers/books/LedgerBooks.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Printers.h"
#include "tests/support/QStringPrint.h"
#include "tests/vouchers/PrintFixture.h"

using namespace lg;
using lgtest::LedgerBooks;

namespace {

// ---- Page arithmetic ----------------------------------------------------------------------------

TEST(ZbPageModel, ColumnsOriginAndLinesOverATable) {
    // The detail ledger's columns at the default capacities: 1, 1, 1, 2, 10, 8, 8, 1, 8 cells,
    // 40 cells and 9 gaps, so T = 49 W.
    const QList<int> cells = ZbColumnCells(2, 20, 16, 16);
    EXPECT_EQ(cells, (QList<int>{1, 1, 1, 2, 10, 8, 8, 1, 8}));
    const struct {
        const char* name;
        int pageW, pageH;
        bool centerW, centerH;
        int lines;
        int x0, y0, height;
    } cases[] = {
        {"fromTheMargins", 1000, 1400, false, false, 25, 50, 60, 1220},
        {"centredAcross", 1000, 1400, true, false, 25, 255, 60, 1220},
        {"centredDown", 1000, 1400, false, true, 25, 50, 90, 1220},
        {"fiveRowsCentredDown", 1000, 1400, true, true, 5, 255, 490, 420},
        {"tableWiderThanThePage", 400, 1400, true, false, 25, -45, 60, 1220},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZbTableGeometry g =
            LayOutZbColumns(cells, 10, 20, c.pageW, c.pageH, 50, 60, c.centerW, c.centerH, c.lines);
        EXPECT_EQ(g.tableWidth, 490);
        EXPECT_EQ(g.heightNeeded, c.height);
        EXPECT_EQ(g.x0, c.x0);
        EXPECT_EQ(g.y0, c.y0);
        EXPECT_EQ(g.rules.first(), c.x0);
        EXPECT_EQ(g.rules.at(4), c.x0 + 90);   // after 5 cells and 4 gaps
        EXPECT_EQ(g.rules.at(8), c.x0 + 400);  // the balance column
        EXPECT_EQ(g.widths.at(4), 100);
        EXPECT_EQ(g.Right(), c.x0 + 490);
        EXPECT_EQ(g.RuleY(6), c.y0 + 100);
        EXPECT_EQ(g.TextY(11), c.y0 + 190);  // the texts of a page's first row
    }
    EXPECT_EQ(ZbPreviewMargin(15, 96), 56);  // 56.69, the fraction cut off
    EXPECT_EQ(ZbPreviewMargin(0, 96), 0);
}

TEST(ZbPageModel, RowsFillRowsAndPages) {
    const struct {
        const char* name;
        int data, lastMonth, lines;
        bool fill;
        int fillRows, total, pages;
    } cases[] = {
        {"endsInSeptemberFilled", 20, 9, 5, true, 3, 23, 5},
        {"endsInSeptemberNotFilled", 20, 9, 5, false, 0, 20, 4},
        {"endsInDecember", 10, 12, 5, true, 0, 10, 2},
        {"oneRowOverAPage", 26, 12, 25, true, 0, 26, 2},
        {"noRows", 0, 0, 5, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZbRowCounts n = CountZbRows(c.data, c.lastMonth, c.lines, c.fill);
        EXPECT_EQ(n.fill, c.fillRows);
        EXPECT_EQ(n.total, c.total);
        EXPECT_EQ(n.pages, c.pages);
    }
    const ZbRowCounts n = CountZbRows(20, 9, 5, true);
    const struct {
        int page, first, last, ruled;
    } pages[] = {{1, 1, 5, 5}, {4, 16, 20, 5}, {5, 21, 23, 3}, {6, 26, 0, 0}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        const ZbPageRows r = ZbRowsOfPage(n, p.page, 5);
        if (p.last) {
            EXPECT_EQ(r.first, p.first);
        }
        EXPECT_EQ(r.last, p.last);
        EXPECT_EQ(r.ruled, p.ruled);
    }
    EXPECT_EQ(ZbRowsOfPage(CountZbRows(0, 0, 5, true), 1, 5).last, 0);
}

// ---- Layouts ------------------------------------------------------------------------------------

TEST(ZbLayout, ByKindAttributeAndForeignFlag) {
    const struct {
        const char* name;
        int kind, sx;
        bool foreign;
        int layout, columns;
        const char* title;
    } cases[] = {
        {"generalLedger", 1, 4, true, 1, 9, "   总分类账   "},
        {"detailLedger", 2, 1, true, 2, 9, "  明细分类账  "},
        {"auxCash", 3, 1, false, 3, 9, "日记账「Ⅰ式」"},
        {"auxBankForeign", 3, 2, true, 5, 15, "日记账「外币」"},
        {"auxUnits", 3, 7, false, 4, 9, "  明细分类账  "},
        {"auxProjectForeign", 3, 13, true, 7, 15, "  外币明细账  "},
        {"auxGoods", 3, 4, false, 6, 15, "  数量明细账  "},
        {"auxGoodsForeignStaysQuantities", 3, 14, true, 6, 15, "  数量明细账  "},
        {"auxAttributeOutsideTheTable", 3, 8, true, 4, 9, "  明细分类账  "},
        {"auxNoAttribute", 3, 0, false, 4, 9, "  明细分类账  "},
        {"journalCash", 4, 1, false, 3, 9, "日记账「Ⅰ式」"},
        {"journalCashForeign", 4, 1, true, 5, 15, "日记账「外币」"},
        {"journalBank", 4, 2, false, 8, 12, "日记账「Ⅱ式」"},
        {"journalBankForeign", 4, 2, true, 5, 15, "日记账「外币」"},
        {"journalAttributeOutsideTheTable", 4, 5, true, 3, 9, "日记账「Ⅰ式」"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int layout = ZbLayoutOf(c.kind, c.sx, c.foreign);
        EXPECT_EQ(layout, c.layout);
        EXPECT_EQ(ZbColumnCount(layout), c.columns);
        EXPECT_EQ(ZbColumnCells(layout, 20, 16, 16).size(), c.columns);
        EXPECT_EQ(ZbLayoutTitle(layout), QString::fromUtf8(c.title));
    }
    EXPECT_EQ(ZbLayoutOf(5, 1, false), 0);
    // Quantity and price columns share one capacity; the bill columns are fixed.
    EXPECT_EQ(ZbColumnCells(6, 30, 17, 20), (QList<int>{1, 1, 1, 2, 15, 8, 8, 10, 8, 8, 10, 1, 8, 8, 10}));
    EXPECT_EQ(ZbColumnCells(8, 20, 16, 14), (QList<int>{1, 1, 1, 2, 10, 10, 5, 5, 7, 7, 1, 7}));
}

// ---- Row rules on the fixture ledger --------------------------------------------------------------

std::vector<LedgerRow> Book(const QString& query, const LedgerBookRange& range) {
    Query book;
    EXPECT_TRUE(OpenLedgerBook(book, LedgerBooks::kDb, query, range));
    return book ? ReadLedgerRows(*book) : std::vector<LedgerRow>();
}

const ZbFormats kFormats;

// The texts of a printed row, blanks around them trimmed, keyed by column.
QStringList Trimmed(const ZbRowCells& cells) {
    QStringList out;
    for (const QString& t : cells.texts) out << t.trimmed();
    return out;
}

TEST(ZbRowRules, DetailLedgerRowsTotalsAndMonthEnds) {
    LedgerBooks books;
    const std::vector<LedgerRow> rows = Book(kBookDetail, OneAccount("1001", "2024", 1, 12));
    ASSERT_EQ(rows.size(), 14u);
    const ZbBookTotals t = TakeZbBookTotals(rows, false, kFormats);
    EXPECT_EQ(t.jf, "        230.00");  // the cumulative total of April, at full width
    EXPECT_EQ(t.df, "        160.00");
    EXPECT_EQ(t.ye, "      1,070.00");
    EXPECT_EQ(t.fx, "借");
    const char* ends[] = {"", "1,150.00", "1,170.00", "1,170.00", "1,070.00"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(t.monthEnd[size_t(m)].trimmed(), QString::fromUtf8(ends[qMin(m, 4)])) << "month " << m;

    const struct {
        const char* name;
        size_t row;
        QStringList texts;  // row number, month, day, voucher, summary, debit, credit, direction, balance
        int summaryAlign;
    } cases[] = {
        {"opening", 0, {"1", "1", "", "", "上年结转", "", "", "借", "1,000.00"}, 2},
        {"voucherLine", 1, {"2", "1", "5", "1", "摘要1-1", "200.00", "", "借", "1,200.00"}, 0},
        {"creditLine", 2, {"3", "1", "5", "2", "摘要1-2", "", "50.00", "借", "1,150.00"}, 0},
        {"monthTotalShowsNoBalance", 3, {"4", "1", "", "", "月    计", "200.00", "50.00", "借", ""}, 2},
        {"cumulativeShowsNoBalance", 8, {"5", "2", "", "", "累    计", "230.00", "60.00", "借", ""}, 2},
        {"emptyMonthsTotal", 9, {"6", "3", "", "", "月    计", "", "", "借", ""}, 2},
    };
    const int positions[] = {1, 2, 3, 4, 5, 6};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZbRowCells cells = ZbDataRowCells(rows[c.row], positions[i++], 2, true, t, kFormats);
        EXPECT_EQ(Trimmed(cells), c.texts);
        EXPECT_EQ(cells.aligns.at(4), c.summaryAlign);
        EXPECT_EQ(cells.aligns.at(5), 1);
        EXPECT_EQ(cells.aligns.at(7), 2);
    }
    // The row number and the voucher number keep their widths.
    const ZbRowCells line = ZbDataRowCells(rows[1], 2, 2, true, t, kFormats);
    EXPECT_EQ(line.texts.at(0), " 2");
    EXPECT_EQ(line.texts.at(3), "   1");
}

TEST(ZbRowRules, AZeroBalanceIsLevelExceptOnTotals) {
    LedgerBooks books;
    const struct {
        const char* name;
        const char* code;
        const char* januaryDirection;
    } cases[] = {{"debitAccount", "1221", "借"}, {"creditAccount", "2241", "贷"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LedgerRow> rows = Book(kBookDetail, OneAccount(c.code, "2024", 1, 12));
        const ZbBookTotals t = TakeZbBookTotals(rows, false, kFormats);
        EXPECT_EQ(t.ye.trimmed(), "0.00");
        int lines = 0;
        for (const LedgerRow& r : rows) {
            const QStringList texts = Trimmed(ZbDataRowCells(r, 1, 2, true, t, kFormats));
            if (r.IsLine() && r.month == 1) {
                EXPECT_EQ(texts.at(7), QString::fromUtf8(c.januaryDirection));
            }
            if (r.IsLine() && r.month == 2) {
                EXPECT_EQ(texts.at(7), "平");
                EXPECT_EQ(texts.at(8), "0.00");  // a zero balance is printed
            }
            if (r.IsTotal()) {
                EXPECT_EQ(texts.at(7), QString::fromUtf8(c.januaryDirection)) << r.zy.toStdString();
            }
            if (r.IsOpening()) {
                EXPECT_EQ(texts.at(7), "平");
            }
            lines += r.IsLine();
        }
        EXPECT_EQ(lines, 2);
    }
}

TEST(ZbRowRules, FillRowsRunToDecemberWithTheYearsTotals) {
    LedgerBooks books;
    const std::vector<LedgerRow> rows = Book(kBookDetail, OneAccount("1001", "2024", 1, 12));
    const ZbBookTotals t = TakeZbBookTotals(rows, false, kFormats);
    const ZbRowCounts n = CountZbRows(int(rows.size()), rows.back().month, 25, true);
    EXPECT_EQ(n.lastMonth, 4);
    EXPECT_EQ(n.fill, 8);  // May to December
    EXPECT_EQ(n.pages, 1);
    const QStringList want = {"15", "5", "", "", "累    计", "230.00", "160.00", "借", "1,070.00"};
    EXPECT_EQ(Trimmed(ZbFillRowCells(5, 15, 2, t)), want);
    EXPECT_EQ(ZbFillRowCells(12, 22, 2, t).texts.at(1), "12");
    // A range that ends before December is never filled.
    const std::vector<LedgerRow> toNovember = Book(kBookDetail, OneAccount("1001", "2024", 1, 11));
    EXPECT_EQ(CountZbRows(int(toNovember.size()), toNovember.back().month, 25, false).fill, 0);
}

TEST(ZbRowRules, TheFinalBalanceIsNeverReadFromATotal) {
    // A book whose last month holds only totals, and whose totals carry no balance of their
    // own: the final balance is February's last line.
    auto row = [](int flag, int month, double jf, double df, double ye) {
        LedgerRow r;
        r.flag = flag;
        r.month = month;
        r.jfje = jf;
        r.dfje = df;
        r.yeje = ye;
        r.yesl = ye / 10;
        return r;
    };
    const std::vector<LedgerRow> rows = {row(0, 1, 0, 0, 1000), row(3, 2, 170, 0, 1170), row(8, 2, 170, 0, 0),
                                         row(9, 2, 170, 0, -5), row(8, 3, 0, 0, 999),    row(9, 3, 170, 0, 999)};
    const ZbBookTotals t = TakeZbBookTotals(rows, true, kFormats);
    EXPECT_EQ(t.ye.trimmed(), "1,170.00");
    EXPECT_EQ(t.yesl.trimmed(), "117.00");
    EXPECT_EQ(t.jf.trimmed(), "170.00");
    EXPECT_EQ(t.monthEnd[3].trimmed(), "1,170.00");  // carried from February

    // The same on the fixture: a range that ends in March, which has no voucher of its own.
    LedgerBooks books;
    const std::vector<LedgerRow> toMarch = Book(kBookDetail, OneAccount("1001", "2024", 1, 3));
    ASSERT_EQ(toMarch.back().month, 3);
    EXPECT_EQ(TakeZbBookTotals(toMarch, false, kFormats).ye.trimmed(), "1,170.00");
    EXPECT_EQ(TakeZbBookTotals({}, false, kFormats).ye, "0.00");
}

TEST(ZbRowRules, ASummaryReadFromTheTotalsAloneHasTheWholeBooksTotals) {
    // The general ledger's summary reads no line; its year totals, final balance and month-end
    // balances are those of the whole book, a range ending in March (no voucher) included.
    LedgerBooks books;
    for (const char* code : {"1001", "1002", "2202", "1221", "6001"})
        for (const auto& [m1, m2] : {std::pair{1, 12}, {1, 3}, {2, 4}, {3, 3}}) {
            SCOPED_TRACE(testing::Message() << code << " months " << m1 << "-" << m2);
            LedgerBookRange range = AccountAndBelow(code, "2024", m1, m2);
            const std::vector<LedgerRow> whole = Book(kBookGeneral, range);
            range.totalsOnly = true;
            const std::vector<LedgerRow> totals = Book(kBookGeneral, range);
            for (const LedgerRow& r : totals) EXPECT_FALSE(r.IsLine());
            const ZbBookTotals a = TakeZbBookTotals(whole, false, kFormats),
                               b = TakeZbBookTotals(totals, false, kFormats);
            EXPECT_EQ(b.jf, a.jf);
            EXPECT_EQ(b.df, a.df);
            EXPECT_EQ(b.ye, a.ye);
            EXPECT_EQ(b.fx, a.fx);
            EXPECT_EQ(b.monthEnd, a.monthEnd);
        }
}

TEST(ZbRowRules, GeneralLedgerSummaryShowsMonthEndBalancesOnMonthTotals) {
    LedgerBooks books;
    const std::vector<LedgerRow> rows = Book(kBookGeneral, AccountAndBelow("1002", "2024", 1, 12));
    const ZbBookTotals t = TakeZbBookTotals(rows, false, kFormats);
    const LedgerRow* january = nullptr;
    for (const LedgerRow& r : rows)
        if (r.flag == kLedgerMonthTotal && r.month == 1) january = &r;
    ASSERT_NE(january, nullptr);
    EXPECT_EQ(ZbDataRowCells(*january, 1, 1, true, t, kFormats).texts.at(8), "        550.00");
    EXPECT_EQ(ZbDataRowCells(*january, 1, 1, false, t, kFormats).texts.at(8), "");
    // Only the general ledger shows them.
    EXPECT_EQ(ZbDataRowCells(*january, 1, 2, true, t, kFormats).texts.at(8), "");
}

TEST(ZbRowRules, QuantityAndBillColumns) {
    LedgerRow r;
    r.flag = kLedgerLine;
    r.month = 3;
    r.day = 9;
    r.pzh = 12;
    r.zy = QStringLiteral("购入");
    r.jfje = 1234.5;
    r.yeje = 1234.5;
    r.jfsl = 12.5;
    r.jfdj = 98.76;
    r.yesl = 12.5;
    r.yedj = 98.76;
    r.fzkmmc2 = QStringLiteral("东方公司");
    r.qtxx1 = QStringLiteral("支票");
    r.qtxx2 = QStringLiteral("No.0012");
    const ZbFormats f{16, 2, 16, 4};
    const ZbBookTotals t;
    EXPECT_EQ(Trimmed(ZbDataRowCells(r, 1, 6, false, t, f)),
              (QStringList{"1", "3", "9", "12", "购入", "12.50", "98.7600", "1,234.50", "", "", "", "借", "12.50",
                           "98.7600", "1,234.50"}));
    EXPECT_EQ(
        Trimmed(ZbDataRowCells(r, 1, 8, false, t, f)),
        (QStringList{"1", "3", "9", "12", "购入", "东方公司", "支票", "No.0012", "1,234.50", "", "借", "1,234.50"}));
    // The bill texts are left-aligned, the figures right.
    const ZbRowCells bills = ZbDataRowCells(r, 1, 8, false, t, f);
    EXPECT_EQ(bills.aligns.mid(5, 5), (QList<int>{0, 0, 0, 1, 1}));
}

// ---- The engine on its surfaces -------------------------------------------------------------------

class ZbEngine : public ::testing::Test {
protected:
    LedgerBooks books;
    QTemporaryDir out;

    void SetUp() override {
        ASSERT_FALSE(lgtest::VoucherFont().isEmpty()) << "fonts-wqy-microhei is not installed";
        Use(2);
    }
    void TearDown() override {
        CloseZbQueries();
        ClearZbItems();
        ZbPrintSettings = TZbPrintSettings();
    }
    // A run over 2024 in the registered font, without pauses.
    static void Use(int kind, int month2 = 12, int lines = 25) {
        TZbPrintSettings s;
        s.dbName = LedgerBooks::kDb;
        s.dwmc = QStringLiteral("测试单位");
        s.kind = kind;
        s.year = 2024;
        s.month2 = month2;
        s.fontName = lgtest::VoucherFont();
        s.pause = false;
        s.linesPerPage = lines;
        ZbPrintSettings = s;
        ResetZbDevice();
    }
    QString Folder() const { return out.path() + '/'; }
    // Prints the whole book on the fake printer with the pause on: "页间暂停！" between pages.
    static void PrintAllPausing(int pauses) {
        ZbPrintSettings.pause = true;
        plat::seam::Script script;
        for (int i = 0; i < pauses; ++i) script.Message(QStringLiteral("页间暂停！"));
        PrintZbAll(kZbPrinter);
        EXPECT_TRUE(script.Done());
    }
};

TEST_F(ZbEngine, EveryPrintRequestIsOneJobWithPausesOnlyBetweenItsPages) {
    SetZbAccountItems({"1001", "9999", "1221"},
                      {QStringLiteral("库存现金"), QStringLiteral("无此科目"), QStringLiteral("其他应收款")});
    Use(2, 12, 5);
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    // 1001: 14 rows and 8 to December, 5 pages; 9999 has no rows and prints nothing; 1221: 7 rows
    // and 10 to December, 4 pages.
    PrintAllPausing(8);
    EXPECT_EQ(printer.Jobs(), 1);
    EXPECT_EQ(rec.Pages().size(), 9);
    EXPECT_EQ(ZbItemCount(), 3);

    {
        plat::seam::Script script;  // four pauses between five pages
        for (int i = 0; i < 4; ++i) script.Message(QStringLiteral("页间暂停！"));
        PrintZbItem(kZbPrinter, 1);
        EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(printer.Jobs(), 2);
    plat::seam::Script none;
    DrawZbPage(kZbPrinter, 1, 2);  // one page: no pause
    PrintZbItem(kZbPrinter, 2);    // no rows: no job
    EXPECT_EQ(printer.Jobs(), 3);
    EXPECT_TRUE(none.Log().isEmpty());
}

TEST_F(ZbEngine, OnePageAndOneItemAreOneJobEach) {
    SetZbAccountItems({"1001"}, {QStringLiteral("库存现金")});
    Use(2, 12, 5);
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    DrawZbPage(kZbPrinter, 1, 5);
    EXPECT_EQ(printer.Jobs(), 1);
    ASSERT_EQ(rec.Pages().size(), 1);
    EXPECT_TRUE(rec.Texts(0).contains(QStringLiteral("第5/5页")));
    PrintZbItem(kZbPrinter, 1);
    EXPECT_EQ(printer.Jobs(), 2);
    EXPECT_EQ(rec.Pages().size(), 6);
}

TEST_F(ZbEngine, AnItemWithoutRowsShowsItsNoticeInThePreviewOnly) {
    SetZbSubjectItems("2202", QStringLiteral("应付账款"), 7,
                      {{QStringLiteral("1"), QStringLiteral("甲公司"), 0, {}},
                       {QStringLiteral("77"), QStringLiteral("无此单位"), 0, {}}});
    Use(3);
    plat::ScopedDrawRecorder rec;
    QPicture picture;
    {
        plat::Canvas canvas(&picture, QStringLiteral("preview"));
        SetZbPreviewSurface(&canvas, 768, 1092);
        DrawZbPage(kZbPreview, 2, 1);
        SetZbPreviewSurface(nullptr, 0, 0);
    }
    EXPECT_EQ(ZbPageCount(), 0);
    EXPECT_EQ(rec.Texts(0), QStringList{QStringLiteral("【科目：2202   应付账款   无此单位】没有数据！")});
    // Item 1 has its book: the auxiliary ledger of a units account prints as a detail ledger.
    rec.Clear();
    {
        plat::Canvas canvas(&picture, QStringLiteral("preview"));
        SetZbPreviewSurface(&canvas, 768, 1092);
        DrawZbPage(kZbPreview, 1, 1);
        SetZbPreviewSurface(nullptr, 0, 0);
    }
    EXPECT_EQ(ZbPageCount(), 1);
    const QStringList texts = rec.Texts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("  明细分类账  ")));
    EXPECT_TRUE(texts.contains(QStringLiteral("科目：2202   应付账款   甲公司")));
    EXPECT_TRUE(texts.contains(QStringLiteral("单位：测试单位")));
}

TEST_F(ZbEngine, APageAfterTheQueriesClosedLoadsItsItemAgain) {
    SetZbAccountItems({"1001"}, {QStringLiteral("库存现金")});
    Use(2, 12, 5);
    lgtest::FakePrinter printer(Folder());
    DrawZbPage(kZbPrinter, 1, 1);
    EXPECT_EQ(ZbPageCount(), 5);
    CloseZbQueries();
    EXPECT_EQ(ZbPageCount(), 0);
    plat::ScopedDrawRecorder rec;
    DrawZbPage(kZbPrinter, 1, 5);
    EXPECT_EQ(ZbPageCount(), 5);
    EXPECT_TRUE(rec.Texts(0).contains(QStringLiteral("累    计")));
}

// A detail ledger of two pages on a 600-dpi printer, compared with the list kept in the tree:
// a summary too long for its column, month totals and cumulative totals, fill rows to December
// and a last page ruled for its own rows only. LG_REGENERATE_GOLDEN=1 writes the list anew;
// review its diff.
TEST_F(ZbEngine, DetailLedgerPagesDrawTheirGoldenList) {
    LedgerBooks::Exec(
        "insert into pzGL(year, month, day, pzh, XhInPzh, zy, kjdm, fzdm1, jfje, dfje, fjs) values"
        " (2024, 5, 20, 1, 1, ?, '1001', 0, 12.5, 0, 2), (2024, 5, 20, 1, 2, ?, '1221', 0, 0, 12.5, 2)",
        {QStringLiteral("收回职工借款并支付本月办公用品及差旅费用"), QStringLiteral("收回借款")});
    SetZbAccountItems({"1001"}, {QStringLiteral("库存现金")});
    Use(2, 12, 14);
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    PrintZbItem(kZbPrinter, 1);
    ASSERT_EQ(rec.Pages().size(), 2);
    const QString drawn = rec.Pages().at(0).join('\n') + '\n' + rec.Pages().at(1).join('\n') + '\n';
    lgtest::ExpectGolden(QStringLiteral("tests/ledgers/print/data/detail_ledger_pages.golden"), drawn);
}

// The header's year printed two points below the book's size (tiny beside the titles): its
// three-character box was measured for a face whose digits are half a Chinese character wide.
TEST_F(ZbEngine, TheHeadersYearPrintsAtTheBooksSize) {
    SetZbAccountItems({"1001"}, {QStringLiteral("库存现金")});
    Use(2, 12, 14);
    lgtest::FakePrinter printer(Folder());
    plat::ScopedDrawRecorder rec;
    PrintZbItem(kZbPrinter, 1);
    ASSERT_FALSE(rec.Pages().isEmpty());
    const QStringList years = rec.Pages().at(0).filter(QStringLiteral("\"2024年\""));
    ASSERT_EQ(years.size(), 1);
    const QStringList titles = rec.Pages().at(0).filter(QStringLiteral("\"月\""));
    ASSERT_FALSE(titles.isEmpty());
    // "text x,y wxh family size text": the size is the second field from the end.
    const auto size = [](const QString& op) { return op.section(' ', -2, -2); };
    EXPECT_EQ(size(years.first()), size(titles.first())) << years.first().toStdString();
}

TEST_F(ZbEngine, AWholeBookWithoutAPrinterIsOnePdfFile) {
    ASSERT_TRUE(QFile::exists(lgtest::kPdfToText)) << "poppler-utils is not installed";
    SetZbAccountItems({"1001", "1221", "2241"},
                      {QStringLiteral("库存现金"), QStringLiteral("其他应收款"), QStringLiteral("其他应付款")});
    Use(2, 12, 5);
    ZbPrintSettings.pause = true;  // no paper to change in a file: no pause
    const QString file = Folder() + QStringLiteral("明细账.pdf");
    plat::seam::Script script;
    script.Question(QStringLiteral("电脑未安装打印机，无法打印！"), true).SaveFile(file);
    ASSERT_TRUE(ChooseZbPrintTarget());
    script.Message(QStringLiteral("账簿已输出到 PDF 文件：") + file);
    PrintZbAll(kZbPrinter);
    EXPECT_TRUE(script.Done());

    // 1001: 22 rows on 5 pages; 1221 and 2241: 7 rows and 10 to December, 4 pages each.
    const QString text = lgtest::PdfText(file);
    EXPECT_EQ(text.count('\f'), 13);
    // pdftotext may narrow the blanks inside a text.
    const QString words = text.simplified();
    for (const QString& s : {QStringLiteral("第1/5页"), QStringLiteral("第5/5页"), QStringLiteral("第4/4页"),
                             QStringLiteral("单位：测试单位"), QStringLiteral("科目：1001   库存现金"),
                             QStringLiteral("科目：2241   其他应付款"), QStringLiteral("上年结转"),
                             QStringLiteral("摘要1-1"), QStringLiteral("摘要4-1"), QStringLiteral("1,070.00"),
                             QStringLiteral("1,150.00"), QStringLiteral("2024年"), QStringLiteral("平")})
        EXPECT_TRUE(words.contains(s.simplified())) << s.toStdString() << "\n" << text.toStdString();
    // The cumulative rows: one a month in each book up to its last, then the fill rows.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("累\\s+计"))), 4 + 8 + 2 * (2 + 10));
}

}  // namespace
