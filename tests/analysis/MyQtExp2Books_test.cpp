// The workbooks of the full-set export on the hand-computed books, read back with openpyxl: the
// voucher blocks and pages, a period that passes one sheet's rows, the general ledger's kept
// balance and fill to December compared with the book reader's rows, the detail modes and their
// sheet kinds, the journal's four forms and the contents sheet.
#include "analysis/MyQtExp2Books.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include "ledgers/books/MyLedgerRows.h"
#include "platform/forms/Seam.h"
#include "tests/analysis/ExportBooks.h"

using namespace lg;
using lgtest::ExportBooks;
using plat::seam::Script;

namespace {

QString Path(const ExportBooks& b, const QString& kind) {
    return b.job.folder + QStringLiteral("测试账套_2024_") + kind + QStringLiteral(".xlsx");
}

// The rows that start a page: the file keeps a manual break as the row above it.
QList<int> Breaks(const QJsonObject& sheet) {
    QList<int> out;
    for (const auto& v : sheet["breaks"].toArray()) out << v.toInt() + 1;
    return out;
}

// The book reader's rows of one book, the figures every sheet is compared with.
std::vector<LedgerRow> BookRows(const QString& query, const LedgerBookRange& range) {
    Query q;
    EXPECT_TRUE(OpenLedgerBook(q, ExportBooks::kDb, query, range));
    return ReadLedgerRows(*q);
}

}  // namespace

// Block rows and pages of the voucher form: (page/pages) in H, the lines from block row 6, the
// totals only on a voucher's last page, the signatures after them, and the page breaks by the
// number of blocks per paper, with the filler block when the page is centred vertically.
TEST(QtExp2Books, VoucherBlocksPagesAndBreaks) {
    const struct {
        const char* what;
        int month;
        int perPaper;
        bool centreV;
        QStringList numbers;  // H of each block's row 3
        QList<int> totalsRows, signRows, breaks;
        bool filler;
    } cases[] = {
        {"7 lines, 5 a page", 7, 2, false, {"凭证号：1(1/2)", "凭证号：1(2/2)"}, {25}, {11, 26}, {28}, false},
        {"exactly 5 lines", 8, 2, false, {"凭证号：1(1/1)"}, {11}, {12}, {}, false},
        {"three blocks, two a paper, centred",
         9,
         2,
         true,
         {"凭证号：1(1/2)", "凭证号：1(2/2)", "凭证号：2(1/1)"},
         {25, 39},
         {11, 26, 40},
         {28, 56},
         true},
        {"three blocks, one a paper",
         9,
         1,
         false,
         {"凭证号：1(1/2)", "凭证号：1(2/2)", "凭证号：2(1/1)"},
         {25, 39},
         {11, 26, 40},
         {14, 28, 42},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExportBooks b;
        b.job.settings.ShtsPerPg_PZ = c.perPaper;
        b.job.settings.PageCenterV_PZ = c.centreV;
        const ExpBookResult r = b.Write([](ExpZtRun& run) { return run.ExpPzBook(); }, c.month, c.month);
        ASSERT_EQ(r.status, ExpBookResult::Written) << r.error.toStdString();
        const QJsonObject sheet = ExportBooks::SheetAt(ExportBooks::Read(r.path), 0);
        for (int k = 0; k < c.numbers.size(); ++k) {
            EXPECT_EQ(ExportBooks::Value(sheet, QStringLiteral("H%1").arg(14 * k + 3)).toString(), c.numbers[k]);
            EXPECT_EQ(ExportBooks::Value(sheet, QStringLiteral("D%1").arg(14 * k + 2)).toString(),
                      QStringLiteral("记  账  凭  证"));
            EXPECT_TRUE(ExportBooks::Cell(sheet, QStringLiteral("D%1").arg(14 * k + 2))["bold"].toBool());
            EXPECT_EQ(ExportBooks::Cell(sheet, QStringLiteral("D%1").arg(14 * k + 2))["size"].toDouble(), 16);
        }
        for (int row : c.totalsRows)
            EXPECT_EQ(ExportBooks::Value(sheet, QStringLiteral("B%1").arg(row)).toString(),
                      QStringLiteral("  合        计"));
        for (int row : c.signRows) {
            EXPECT_TRUE(ExportBooks::Value(sheet, QStringLiteral("B%1").arg(row))
                            .toString()
                            .startsWith(QStringLiteral("主管：")));
            EXPECT_EQ(ExportBooks::Cell(sheet, QStringLiteral("D%1").arg(row))["value"].toString().left(3),
                      QStringLiteral("记账："));
        }
        EXPECT_EQ(Breaks(sheet), c.breaks);
        EXPECT_EQ(ExportBooks::Value(sheet, "A55").toString() == ".", c.filler);
    }
}

// The figures of a voucher's lines and totals, and the page of 7 lines: lines 6 and 7 on the
// second page, the rows of lines 8 to 10 empty, the totals of the whole voucher.
TEST(QtExp2Books, VoucherLinesAndTotals) {
    ExportBooks b;
    const ExpBookResult r = b.Write([](ExpZtRun& run) { return run.ExpPzBook(); }, 7, 7);
    ASSERT_EQ(r.status, ExpBookResult::Written);
    const QJsonObject s = ExportBooks::SheetAt(ExportBooks::Read(r.path), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("G%1").arg(6 + i)).toDouble(), i + 1);
    EXPECT_EQ(ExportBooks::Value(s, "C6").toString(), "1001");
    EXPECT_EQ(ExportBooks::Value(s, "D6").toString(), QStringLiteral("库存现金"));
    EXPECT_EQ(ExportBooks::Value(s, "G20").toDouble(), 6);
    EXPECT_EQ(ExportBooks::Value(s, "H21").toDouble(), 21);
    EXPECT_TRUE(ExportBooks::Value(s, "B22").isNull());
    EXPECT_EQ(ExportBooks::Value(s, "G25").toDouble(), 21);
    EXPECT_EQ(ExportBooks::Value(s, "H25").toDouble(), 21);
    EXPECT_EQ(ExportBooks::Cell(s, "G25")["format"].toString(), "#,##0.00");
    EXPECT_EQ(ExportBooks::Value(s, "B4").toString(), QStringLiteral("单位名称：某某商贸有限公司"));
    EXPECT_EQ(ExportBooks::Value(s, "D4").toString(), QStringLiteral("2024年7月5日"));
    EXPECT_EQ(ExportBooks::Cell(s, "B5")["left"].toString(), "thin");
    EXPECT_EQ(s["paper"].toInt(), 9);
    // Three optional columns, two of them on: code 8, subject 15, quantity hidden.
    const QJsonObject w = s["widths"].toObject();
    EXPECT_TRUE(w["F"].toObject()["hidden"].toBool());
    EXPECT_FALSE(w["C"].toObject()["hidden"].toBool());
}

// A period whose blocks pass one sheet's rows goes on in a further sheet, named with its number.
TEST(QtExp2Books, VouchersPastOneSheetContinueOnTheNext) {
    ExportBooks b;
    b.job.rowsPerSheet = 28;  // two blocks a sheet
    const ExpBookResult r = b.Write([](ExpZtRun& run) { return run.ExpPzBook(); }, 7, 9);
    ASSERT_EQ(r.status, ExpBookResult::Written) << r.error.toStdString();
    const QJsonObject book = ExportBooks::Read(r.path);
    // Voucher 7-1 (2 blocks), 8-1 (1), 9-1 (2), 9-2 (1): six blocks on three sheets.
    EXPECT_EQ(ExportBooks::SheetNames(book).mid(0, 3),
              (QStringList{QStringLiteral("Sheet1"), QStringLiteral("凭证(2)"), QStringLiteral("凭证(3)")}));
    const QJsonObject second = ExportBooks::SheetAt(book, 1), third = ExportBooks::SheetAt(book, 2);
    EXPECT_EQ(ExportBooks::Value(second, "H3").toString(), QStringLiteral("凭证号：1(1/1)"));
    EXPECT_EQ(ExportBooks::Value(second, "D4").toString(), QStringLiteral("2024年8月5日"));
    EXPECT_EQ(ExportBooks::Value(second, "H17").toString(), QStringLiteral("凭证号：1(1/2)"));
    EXPECT_EQ(ExportBooks::Value(third, "H17").toString(), QStringLiteral("凭证号：2(1/1)"));
    EXPECT_EQ(ExportBooks::Value(third, "G25").toDouble(), 8);
}

// A write past the sheet's last row is an error the workbook sees, never a silent skip.
TEST(QtExp2Books, AWritePastTheLastRowFails) {
    plat::sheet::Workbook book;
    EXPECT_FALSE(book.SheetAt(1).SetText(plat::sheet::kMaxRows + 1, 1, QStringLiteral("x")).ok);
    EXPECT_FALSE(book.SheetAt(1).SetNumber(1, plat::sheet::kMaxCols + 1, 1).ok);
    EXPECT_TRUE(book.SheetAt(1).SetText(plat::sheet::kMaxRows, 1, QStringLiteral("x")).ok);
}

// The totals-only general ledger: each kept row shows the balance after the last row at or above
// it, and May to December are filled with the cumulative figures of the last row.
TEST(QtExp2Books, GeneralLedgerKeepsTheBalanceAndFillsToDecember) {
    ExportBooks b;
    const ExpBookResult r = b.Write([](ExpZtRun& run) { return run.ExpZzBook(); }, 1, 4);
    ASSERT_EQ(r.status, ExpBookResult::Written) << r.error.toStdString();
    const QJsonObject book = ExportBooks::Read(r.path);
    const QJsonObject s = ExportBooks::SheetNamed(book, QStringLiteral("1001"));
    EXPECT_EQ(ExportBooks::Value(s, "G1").toString(), QStringLiteral("总分类账"));
    EXPECT_EQ(ExportBooks::Cell(s, "G1")["size"].toDouble(), 16);
    EXPECT_EQ(ExportBooks::Cell(s, "G5")["size"].toDouble(), 9);
    EXPECT_EQ(ExportBooks::Value(s, "B3").toString(), QStringLiteral("会计科目：1001 库存现金"));
    EXPECT_EQ(ExportBooks::Value(s, "J3").toString(), QStringLiteral("余额方向：借方"));

    // Expected from the reader: every row but the voucher lines, with the kept balance.
    const auto rows = BookRows(kBookGeneral, AccountAndBelow("1001", "2024", 1, 4));
    int row = 5;
    double kept = 0;
    for (const LedgerRow& br : rows) {
        if (br.flag <= kLedgerLine) kept = br.yeje;
        if (br.flag == kLedgerLine) continue;
        SCOPED_TRACE(row);
        EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("C%1").arg(row)).toInt(), br.month);
        EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("G%1").arg(row)).toString(), br.zy);
        EXPECT_DOUBLE_EQ(ExportBooks::Value(s, QStringLiteral("H%1").arg(row)).toDouble(), br.jfje);
        EXPECT_DOUBLE_EQ(ExportBooks::Value(s, QStringLiteral("I%1").arg(row)).toDouble(), br.dfje);
        EXPECT_DOUBLE_EQ(ExportBooks::Value(s, QStringLiteral("J%1").arg(row)).toDouble(), kept);
        ++row;
    }
    // By hand: January closes at 1150, February at 1170, April at 1070.
    EXPECT_EQ(ExportBooks::Value(s, "J5").toDouble(), 1000);
    ASSERT_EQ(rows.back().month, 4);
    for (int m = 5; m <= 12; ++m, ++row) {
        SCOPED_TRACE(m);
        EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("C%1").arg(row)).toInt(), m);
        EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("G%1").arg(row)).toString(), kCumTotalText);
        EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("H%1").arg(row)).toDouble(), 230);
        EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("I%1").arg(row)).toDouble(), 160);
        EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("J%1").arg(row)).toDouble(), 1070);
    }
    EXPECT_TRUE(ExportBooks::Value(s, QStringLiteral("G%1").arg(row)).isNull());
    EXPECT_EQ(ExportBooks::Cell(s, QStringLiteral("J%1").arg(row - 1))["left"].toString(), "thin");
    EXPECT_TRUE(s["widths"].toObject()["F"].toObject()["hidden"].toBool());
    EXPECT_EQ(s["titleRows"].toString(), "$1:$4");
    // 1002's sheet holds its sub-accounts; the level-1 accounts without activity get none.
    const QStringList names = ExportBooks::SheetNames(book);
    EXPECT_EQ(names.first(), QStringLiteral("目录"));
    EXPECT_TRUE(names.contains(QStringLiteral("1002")));
    EXPECT_FALSE(names.contains(QStringLiteral("1405")));  // its activity is in June
}

// The three-column form of the general ledger (every row) and of a detail sheet, compared with
// the reader's rows; without the fill the sheet ends with the book.
TEST(QtExp2Books, ThreeColumnSheetsShowEveryBookRow) {
    ExportBooks b;
    b.job.zzTotalsOnly = false;
    b.job.settings.AddTo12LJ = false;
    b.job.settings.NO_Fjs = false;
    b.job.settings.FontName_MX_3L = QStringLiteral("黑体");
    const ExpBookResult r = b.Write([](ExpZtRun& run) { return run.ExpZzBook(); }, 1, 12);
    ASSERT_EQ(r.status, ExpBookResult::Written);
    const QJsonObject s = ExportBooks::SheetNamed(ExportBooks::Read(r.path), QStringLiteral("2202"));
    const auto rows = BookRows(kBookGeneral, AccountAndBelow("2202", "2024", 1, 12));
    int row = 5;
    for (const LedgerRow& br : rows) {
        SCOPED_TRACE(row);
        EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("G%1").arg(row)).toString(), br.zy);
        EXPECT_DOUBLE_EQ(ExportBooks::Value(s, QStringLiteral("H%1").arg(row)).toDouble(), br.jfje);
        EXPECT_DOUBLE_EQ(ExportBooks::Value(s, QStringLiteral("I%1").arg(row)).toDouble(), br.dfje);
        if (br.IsTotal()) EXPECT_TRUE(ExportBooks::Value(s, QStringLiteral("J%1").arg(row)).isNull());
        else EXPECT_DOUBLE_EQ(ExportBooks::Value(s, QStringLiteral("J%1").arg(row)).toDouble(), br.yeje);
        ++row;
    }
    EXPECT_TRUE(ExportBooks::Value(s, QStringLiteral("G%1").arg(row)).isNull());
    EXPECT_EQ(ExportBooks::Value(s, "J3").toString(), QStringLiteral("余额方向：贷方"));
    EXPECT_EQ(ExportBooks::Cell(s, "G5")["font"].toString(), QStringLiteral("黑体"));
    EXPECT_FALSE(s["widths"].toObject()["F"].toObject()["hidden"].toBool());
}

// Mode and box give the workbook's kind, and the kind of each sheet: quantity for accounts of
// attribute 4, foreign currency for foreign-currency subjects, three columns otherwise; attribute
// 3 gets no sheet in the quantity boxes.
TEST(QtExp2Books, DetailModesBoxesAndSheetKinds) {
    const QString d = QStringLiteral(":明细分类账"), q = QStringLiteral(":数量明细账"),
                  f = QStringLiteral(":外币明细账");
    const QStringList accounts = {"1001", "100201", "100202", "1003", "1221", "2241", "6001"};
    auto plain = [&](QStringList extra) {
        QStringList out;
        for (const QString& a : accounts) out << a + d;
        return out + extra;
    };
    const QStringList aux3 = {"1012-现金柜" + d, "1013-基本户" + d, "1403-原料" + d, "2202-甲公司" + d,
                              "2202-乙公司" + d};
    const QStringList special = {"1012-美元户" + f, "1013-美元户" + f, "1405-钢材" + q};
    const struct {
        int mode, box;
        const char* kind;
        QStringList sheets;
    } cases[] = {
        {1, 1, "明细账", plain({"1012" + d, "1013" + d, "1403" + d, "1405" + d, "2202" + d})},
        {1, 2, "辅助账", aux3 + special},
        {2, 1, "明细账", plain({"1012" + d, "1013" + d, "1403" + d, "1405" + d, "2202" + d})},
        {2, 2, "辅助账（三栏）", aux3},
        {2, 3, "辅助账（数量外币）", special},
        {3, 1, "明细账", plain(aux3 + special)},
        {4, 1, "明细账（三栏）", plain(aux3)},
        {4, 2, "明细账（数量外币）", special},
    };
    ExportBooks b;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " box " << c.box);
        EXPECT_EQ(MxFileKind(c.mode, c.box), QString::fromUtf8(c.kind));
        const ExpBookResult r = b.Write([&](ExpZtRun& run) { return run.ExpMxBook(c.mode, c.box); });
        ASSERT_EQ(r.status, ExpBookResult::Written) << r.error.toStdString();
        EXPECT_EQ(r.path, Path(b, QString::fromUtf8(c.kind)));
        const QJsonObject book = ExportBooks::Read(r.path);
        QStringList got;
        for (const auto& v : book["sheets"].toArray()) {
            const QJsonObject s = v.toObject();
            const QString name = s["name"].toString();
            if (name == QStringLiteral("目录") || name.startsWith(QStringLiteral("Sheet"))) continue;
            const QString title = ExportBooks::Value(s, "J1").toString();
            got << name + QLatin1Char(':') + (title.isEmpty() ? ExportBooks::Value(s, "G1").toString() : title);
        }
        QStringList want = c.sheets;
        QStringList sorted = got;
        std::sort(want.begin(), want.end());
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, want);
        // The sheets stand in ascending order of the accounts, and within one of the subjects'
        // search codes ("myh" 美元户 before "xjg" 现金柜).
        QStringList codes;
        for (const QString& g : got) codes << g.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('-'), 0, 0);
        EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
        if (got.contains(QStringLiteral("1012-美元户") + f) && got.contains(QStringLiteral("1012-现金柜") + d)) {
            EXPECT_LT(got.indexOf(QStringLiteral("1012-美元户") + f), got.indexOf(QStringLiteral("1012-现金柜") + d));
        }
        QFile::remove(r.path);
    }
    EXPECT_TRUE(MxFileKind(1, 3).isEmpty());
    EXPECT_TRUE(MxFileKind(3, 2).isEmpty());
    EXPECT_TRUE(MxBoxCaption(4, 3).isEmpty());
    EXPECT_EQ(MxBoxCaption(2, 3), QStringLiteral("辅助账（数外）--->辅助科目、数量外币"));
}

// The quantity sheet: its two-row header with its merges, the unit of measure, the quantities
// and prices in their decimals, and the price columns hidden when they are not exported.
TEST(QtExp2Books, QuantitySheetHeaderDecimalsAndPriceColumns) {
    ExportBooks b;
    b.job.settings.DotSL_MX_SL = 3;
    b.job.settings.DJCol_MX_SL = false;
    const ExpBookResult r = b.Write([](ExpZtRun& run) { return run.ExpMxBook(4, 2); }, 6, 6);
    ASSERT_EQ(r.status, ExpBookResult::Written);
    const QJsonObject s = ExportBooks::SheetNamed(ExportBooks::Read(r.path), QStringLiteral("1405-钢材"));
    EXPECT_EQ(ExportBooks::Value(s, "J1").toString(), QStringLiteral("数量明细账"));
    EXPECT_EQ(ExportBooks::Value(s, "B3").toString(), QStringLiteral("会计科目：1405 库存商品－－钢材"));
    EXPECT_EQ(ExportBooks::Value(s, "J3").toString(), QStringLiteral("计量单位：吨"));
    EXPECT_EQ(ExportBooks::Value(s, "H4").toString(), QStringLiteral("借方"));
    EXPECT_EQ(ExportBooks::Value(s, "H5").toString(), QStringLiteral("数量"));
    const QJsonArray merges = s["merges"].toArray();
    for (const char* m : {"B4:B5", "G4:G5", "H4:J4", "K4:M4", "N4:P4"})
        EXPECT_TRUE(merges.contains(QString::fromLatin1(m))) << m;
    LedgerBookRange range = OneAccount("1405", "2024", 6, 6);
    range.subjectId = ExportBooks::kSteel;
    const auto rows = BookRows(kBookAux, range);
    int row = 6;
    for (const LedgerRow& br : rows) {
        if (br.IsLine()) {
            EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("H%1").arg(row)).toDouble(), br.jfsl);
            EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("I%1").arg(row)).toDouble(), br.jfdj);
            EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("J%1").arg(row)).toDouble(), br.jfje);
            EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("N%1").arg(row)).toDouble(), br.yesl);
            EXPECT_EQ(ExportBooks::Cell(s, QStringLiteral("H%1").arg(row))["format"].toString(), "#,##0.000");
            EXPECT_EQ(ExportBooks::Cell(s, QStringLiteral("I%1").arg(row))["format"].toString(), "#,##0.0000");
        }
        ++row;
    }
    const QJsonObject w = s["widths"].toObject();
    for (const char* c : {"I", "L", "O"}) EXPECT_TRUE(w[c].toObject()["hidden"].toBool()) << c;
    EXPECT_EQ(s["orientation"].toString(), "landscape");
    EXPECT_EQ(s["titleRows"].toString(), "$1:$5");
}

// The journal's four forms by the account's attribute and the holder's currency: the title
// cell, the hidden columns, the foreign amounts with their rates in four decimals.
TEST(QtExp2Books, JournalFourForms) {
    ExportBooks b;
    const ExpBookResult r = b.Write([](ExpZtRun& run) { return run.ExpRjzBook(); }, 6, 6);
    ASSERT_EQ(r.status, ExpBookResult::Written) << r.error.toStdString();
    const QJsonObject book = ExportBooks::Read(r.path);
    const struct {
        const char* sheet;
        const char* titleCell;
        QStringList hidden;
        QStringList shown;
    } cases[] = {
        {"1012-现金柜", "G1", {"H", "I", "J", "K", "L", "N", "O", "Q", "R"}, {"M", "P", "S"}},
        {"1013-基本户", "I1", {"K", "L", "N", "O", "Q", "R"}, {"H", "I", "J", "M"}},
        {"1012-美元户", "L1", {"H", "I", "J"}, {"K", "L", "Q", "R"}},
        {"1013-美元户", "K1", {}, {"H", "K", "L", "R", "S"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        const QJsonObject s = ExportBooks::SheetNamed(book, QString::fromUtf8(c.sheet));
        EXPECT_EQ(ExportBooks::Value(s, QString::fromLatin1(c.titleCell)).toString(), QStringLiteral("日记账"));
        const QJsonObject w = s["widths"].toObject();
        for (const QString& col : c.hidden) EXPECT_TRUE(w[col].toObject()["hidden"].toBool()) << col.toStdString();
        for (const QString& col : c.shown) EXPECT_FALSE(w[col].toObject()["hidden"].toBool()) << col.toStdString();
        EXPECT_EQ(ExportBooks::Value(s, "S3").toString(), QStringLiteral("余额方向：借方"));
    }
    // The dollars: 100 at 6.5 received into the cash account's holder.
    const QJsonObject s = ExportBooks::SheetNamed(book, QStringLiteral("1012-美元户"));
    LedgerBookRange range = OneAccount("1012", "2024", 6, 6);
    range.subjectId = ExportBooks::kDollars;
    const auto rows = BookRows(kBookJournal, range);
    int row = 5;
    bool seen = false;
    for (const LedgerRow& br : rows) {
        if (br.IsLine()) {
            seen = true;
            EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("K%1").arg(row)).toDouble(), br.jfsl);
            EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("L%1").arg(row)).toDouble(), br.jfdj);
            EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("M%1").arg(row)).toDouble(), 650);
            EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("S%1").arg(row)).toDouble(), br.yeje);
            EXPECT_EQ(ExportBooks::Cell(s, QStringLiteral("L%1").arg(row))["format"].toString(), "#,##0.0000");
            EXPECT_EQ(ExportBooks::Cell(s, QStringLiteral("K%1").arg(row))["format"].toString(), "#,##0.00");
        }
        ++row;
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(ExportBooks::Value(s, "K4").toString(), QStringLiteral("收入外币"));
}

// The contents sheet of three data sheets: rows 5 to 7 numbered 1 to 3 with each sheet's account
// and name, the table B4:D7 ruled, and the printing hints from row 12.
TEST(QtExp2Books, ContentsSheetOfThreeDataSheets) {
    QTemporaryDir out;
    plat::sheet::Workbook book;
    MakeNewExpWorkbook(book);
    for (const char* name : {"3", "2", "1"}) {
        plat::sheet::Sheet& s = book.AddSheet(QString::fromLatin1(name), 1);
        s.SetText(3, 2, QStringLiteral("会计科目：100%1 科目").arg(QString::fromLatin1(name)));
    }
    ASSERT_TRUE(AddKmListSheet(book).ok);
    const QString path = out.path() + QStringLiteral("/c.xlsx");
    ASSERT_TRUE(book.SaveAs(path).ok);
    const QJsonObject s = ExportBooks::SheetAt(ExportBooks::Read(path), 0);
    EXPECT_EQ(ExportBooks::Value(s, "C2").toString(), QStringLiteral("本表导出的科目清单"));
    EXPECT_EQ(ExportBooks::Cell(s, "C2")["size"].toDouble(), 16);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("B%1").arg(k + 4)).toInt(), k);
        EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("C%1").arg(k + 4)).toString(),
                  QStringLiteral("100%1 科目").arg(k));
        EXPECT_EQ(ExportBooks::Value(s, QStringLiteral("D%1").arg(k + 4)).toString(), QString::number(k));
    }
    EXPECT_TRUE(ExportBooks::Value(s, "B8").isNull());
    EXPECT_EQ(ExportBooks::Cell(s, "D7")["bottom"].toString(), "thin");
    EXPECT_EQ(ExportBooks::Value(s, "C12").toString(), QStringLiteral("▲一次性编制账页页码、并全部打印的方法："));
    EXPECT_EQ(ExportBooks::Value(s, "C22").toString(), QStringLiteral("　注：实际打印前，可将这些说明性文字删除。"));
    EXPECT_EQ(ExportBooks::Cell(s, "C12")["color"].toString(), "008000");
    EXPECT_EQ(s["titleRows"].toString(), "$1:$4");

    // A workbook without data sheets gets none.
    plat::sheet::Workbook empty;
    MakeNewExpWorkbook(empty);
    ASSERT_TRUE(AddKmListSheet(empty).ok);
    EXPECT_EQ(empty.SheetCount(), 3);
}

// Counts of the activity list, one pass in its order.
TEST(QtExp2Books, CountExpKmsCountsEachKind) {
    const std::vector<ExpKmsRow> kms = {
        {"1001", 0, 0, 0}, {"1012", 11, 1, 0}, {"1012", 13, 1, 1}, {"1013", 12, 2, 0}, {"1405", 21, 4, 0}};
    const ExpCounts c = CountExpKms(kms);
    EXPECT_EQ(c.rows, 5);
    EXPECT_EQ(c.km, 4);
    EXPECT_EQ(c.fz, 4);
    EXPECT_EQ(c.sl, 2);
    EXPECT_EQ(c.rjz, 3);
}

// The cap of sheets in a detail workbook names what it leaves out instead of passing it over.
TEST(QtExp2Books, SheetCapNamesWhatIsLeftOut) {
    ExportBooks b;
    b.job.maxSheets = 4;  // the three empty sheets and one more
    const ExpBookResult r = b.Write([](ExpZtRun& run) { return run.ExpMxBook(2, 2); });
    ASSERT_EQ(r.status, ExpBookResult::Written);
    EXPECT_EQ(r.leftOut.size(), 3);
    EXPECT_TRUE(r.leftOut.contains(QStringLiteral("1012 现金户头－－现金柜")));
    EXPECT_EQ(plat::sheet::Workbook().SheetCount(), 1);
}

// No data of a kind: the message, and no workbook.
TEST(QtExp2Books, NoDataGivesTheMessageAndNoWorkbook) {
    ExportBooks b;
    {
        Script s;
        s.Message(QStringLiteral("【2024 年 3 至 3 月】没有凭证数据，没有导出！"));
        const ExpBookResult r = b.Write([](ExpZtRun& run) { return run.ExpPzBook(); }, 3, 3);
        EXPECT_EQ(r.status, ExpBookResult::NoData);
        EXPECT_TRUE(s.Done());
    }
    {
        Script s;
        s.Message(QStringLiteral("2024 年 没有日记账数据，没有导出！"));
        const ExpBookResult r = b.Write([](ExpZtRun& run) { return run.ExpRjzBook(); }, 1, 2);
        EXPECT_EQ(r.status, ExpBookResult::NoData);
        EXPECT_TRUE(s.Done());
    }
    EXPECT_TRUE(b.Files().isEmpty());
}

// Merged lines: two lines of one voucher with the same summary and account become one with the
// summed amounts and no subject, the debit line first; without any optional column B and D are
// 5 wider.
TEST(QtExp2Books, MergedVoucherLinesAndWiderColumns) {
    ExportBooks b;
    ExportBooks::Voucher(10, 1,
                         {{"2202", ExportBooks::kJia, 0, 5}, {"2202", ExportBooks::kYi, 0, 7}, {"1001", 0, 12, 0}});
    b.job.settings.Merge_PZ = true;
    b.job.settings.CodeCol_PZ = false;
    b.job.settings.FzCol_PZ = false;
    const ExpBookResult r = b.Write([](ExpZtRun& run) { return run.ExpPzBook(); }, 10, 10);
    ASSERT_EQ(r.status, ExpBookResult::Written) << r.error.toStdString();
    const QJsonObject s = ExportBooks::SheetAt(ExportBooks::Read(r.path), 0);
    EXPECT_EQ(ExportBooks::Value(s, "C6").toString(), "1001");
    EXPECT_EQ(ExportBooks::Value(s, "G6").toDouble(), 12);
    EXPECT_EQ(ExportBooks::Value(s, "C7").toString(), "2202");
    EXPECT_EQ(ExportBooks::Value(s, "H7").toDouble(), 12);
    EXPECT_TRUE(ExportBooks::Value(s, "E7").isNull());
    EXPECT_TRUE(ExportBooks::Value(s, "C8").isNull());
    EXPECT_EQ(ExportBooks::Value(s, "H3").toString(), QStringLiteral("凭证号：1(1/1)"));
    const QJsonObject w = s["widths"].toObject();
    EXPECT_NEAR(w["B"].toObject()["width"].toDouble(), 19.5 + 5, 1);
    EXPECT_NEAR(w["D"].toObject()["width"].toDouble(), 19.5 + 5, 1);
    EXPECT_TRUE(w["C"].toObject()["hidden"].toBool());
}

// The bookkeeper's name is cut to the signature's 20 bytes at a character, never inside one.
TEST(QtExp2Books, SignatureCutAtACharacter) {
    ExportBooks b;
    ExportBooks::Exec("update pzGL set jzRen = ?, shRen = ?, zdRen = ? where month = 8",
                      {QStringLiteral("A张三李四王五六七"), QStringLiteral("审"), QStringLiteral("制")});
    const ExpBookResult r = b.Write([](ExpZtRun& run) { return run.ExpPzBook(); }, 8, 8);
    ASSERT_EQ(r.status, ExpBookResult::Written);
    const QJsonObject s = ExportBooks::SheetAt(ExportBooks::Read(r.path), 0);
    EXPECT_EQ(ExportBooks::Value(s, "D12").toString(), QStringLiteral("记账：A张三李四王五审核：审"));
    EXPECT_EQ(ExportBooks::Value(s, "H12").toString(), QStringLiteral("制单：制"));
    EXPECT_EQ(ExportBooks::Cell(s, "H12")["halign"].toString(), "right");
}
