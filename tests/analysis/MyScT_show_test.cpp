// The dynamic T-accounts on the hand-computed books: the opening rule (start month, January, a
// later month, an account without a row the month before), the voucher lines on their sides, the
// content boxes, the placement metrics and both layouts, the refusal of a month before the start,
// the drill-down into the voucher and the export that mirrors the screen.
#include "analysis/MyScT_show.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "ledgers/MyDspPz.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/ledgers/books/LedgerBooks.h"
#include "tests/platform/sheet/OpenpyxlReader.h"
#include "tests/support/QStringPrint.h"

using namespace lg;
using lgtest::LedgerBooks;

namespace {

// The rows of the T-account of `code`, each as its four cells "|"-joined.
QStringList Rows(const QList<TAccount>& accounts, const QString& code) {
    for (const TAccount& t : accounts)
        if (t.kjdm == code) {
            QStringList out;
            for (const auto& r : t.rows) out << QStringList(r.begin(), r.end()).join('|');
            return out;
        }
    return {QStringLiteral("missing")};
}

QList<TAccount> Build(int month, int beginMonth, const TAccountContent& content = {}) {
    TAccountData d;
    EXPECT_TRUE(LoadTAccountData(d, LedgerBooks::kDb, 2024, month));
    return BuildTAccounts(d, 2024, month, 2024, beginMonth, content);
}

TEST(ScT_show, TheOpeningOfTheStartMonthJanuaryAndALaterMonth) {
    LedgerBooks books;
    // The start month: the balance at its start; January: the year's; February: January's closing.
    EXPECT_EQ(Rows(Build(3, 3), "1001").value(1), QStringLiteral("月初|1170||"));
    EXPECT_EQ(Rows(Build(1, 1), "1001").value(1), QStringLiteral("月初|1000||"));
    EXPECT_EQ(Rows(Build(2, 1), "1001").value(1), QStringLiteral("月初|1150||"));
    // A credit account's balances stand on the right.
    EXPECT_EQ(Rows(Build(2, 1), "2202").value(1), QStringLiteral("月初||500|"));
    // 6001 has no figures before April: April opens at 0.
    EXPECT_EQ(Rows(Build(4, 1), "6001").value(1), QStringLiteral("月初||0|"));
    // A later month's opening is the month before's closing, for every account.
    const QList<TAccount> march = Build(3, 1), april = Build(4, 1);
    for (const TAccount& a : april) {
        SCOPED_TRACE(a.kjdm.toStdString());
        const QStringList closing = Rows(march, a.kjdm);
        const QString opening = Rows(april, a.kjdm).value(1).mid(2);  // without "月初"
        if (closing.value(0) == QStringLiteral("missing")) continue;
        EXPECT_EQ("月末" + opening, closing.last());
    }
}

TEST(ScT_show, VoucherLinesDebitsLeftCreditsRightFromTheSameRow) {
    LedgerBooks books;
    LedgerBooks::Voucher(2, 5, {{"1001", 0, 5.5, 0}, {"1003", 0, 0, 5.5}});
    LedgerBooks::Voucher(2, 6, {{"1001", 0, 7.05, 0}, {"1003", 0, 0, 7.05}});
    EXPECT_EQ(Rows(Build(2, 1), "1001"), (QStringList{"|( 1 ) 1001|库存现金|", "月初|1150||", "#1|30|10|#2", "#5|5.5||",
                                                      "#6|7.05||", "月计|42.55|10|", "月末|1182.55||"}));
    // The lines of the sub-accounts count for their level-1 account.
    EXPECT_EQ(Rows(Build(2, 1), "1002").value(2), QStringLiteral("||30|#1"));
    TAccountContent content;
    content.nc = content.lj = true;
    content.pz = content.yj = false;
    EXPECT_EQ(Rows(Build(2, 1, content), "1001"), (QStringList{"|( 1 ) 1001|库存现金|", "年初|1000||", "月初|1150||",
                                                               "累计|242.55|60|", "月末|1182.55||"}));
    content = TAccountContent{false, false, false, false, false, false};
    EXPECT_EQ(Rows(Build(2, 1, content), "1003"), QStringList{"|( 3 ) 1003|其他货币资金|"});
}

TEST(ScT_show, MetricsScaleWithTheZoomAndTheColumnsFitTheWidth) {
    const struct {
        const char* what;
        int zoom, width, n, fixed;
        bool autoFit;
        int w0, w1, gap, rowHeight, columns;
    } cases[] = {
        {"full size, four fixed", 100, 2000, 10, 4, false, 40, 100, 20, 20, 4},
        {"half size fits six across 1000 pixels", 50, 1000, 10, 4, true, 20, 50, 10, 10, 6},
        {"never more columns than accounts", 50, 1000, 3, 4, true, 20, 50, 10, 10, 3},
        {"a narrow window still has one", 100, 100, 10, 4, true, 40, 100, 20, 20, 1},
        {"a third rounds up", 33, 2000, 50, 4, false, 14, 33, 7, 7, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TAccountMetrics m = ComputeTAccountMetrics(c.zoom, c.width, c.n, c.fixed, c.autoFit);
        EXPECT_EQ(m.widths[0], c.w0);
        EXPECT_EQ(m.widths[1], c.w1);
        EXPECT_EQ(m.hGap, c.gap);
        EXPECT_EQ(m.rowHeight, c.rowHeight);
        EXPECT_EQ(m.columns, c.columns);
        EXPECT_EQ(m.leftMargin, 10);
    }
}

TEST(ScT_show, ColumnLayoutFillsTheHighestBottomAndAlignedRowsShareATop) {
    TAccountMetrics m;
    m.columns = 2;
    const int w = m.GridWidth() + m.hGap;  // 283 + 20
    const QList<int> heights{100, 40, 40, 30};
    EXPECT_EQ(ArrangeTAccounts(heights, m, false), (QList<QPoint>{{10, 10}, {10 + w, 10}, {10 + w, 70}, {10, 130}}));
    EXPECT_EQ(ArrangeTAccounts(heights, m, true), (QList<QPoint>{{10, 10}, {10 + w, 10}, {10, 130}, {10 + w, 130}}));
}

struct WindowFixture : ::testing::Test {
    LedgerBooks books;
    WindowFixture() { LedgerBooks::Register(QStringLiteral("样板账套"), 1, 2, "422"); }
    void Choose(TfrmScT_show& frm) {
        ASSERT_EQ(frm.cmbZT->count(), 1);
        frm.cmbZT->setCurrentIndex(0);
        frm.cmbZTSelect();
    }
};

TEST_F(WindowFixture, OneGridPerLevel1AccountAndTheVoucherBehindANumber) {
    TfrmScT_show frm;
    Choose(frm);
    frm.edtY->setText("2023");
    {
        plat::seam::Script s;
        s.Message(QStringLiteral("时间不要早于启用年月！"));
        frm.btnOKClick();
        EXPECT_TRUE(s.Done());
        EXPECT_TRUE(frm.Grids().isEmpty());
    }
    frm.edtY->setText("2024");
    frm.edtM->setText("1");
    frm.btnOKClick();
    ASSERT_EQ(frm.Grids().size(), 6);  // 1001 1002 1003 1221 2202 2241
    plat::StringGrid* cash = frm.Grids()[0];
    EXPECT_EQ(cash->objectName(), "gaStrGrd0");
    EXPECT_EQ(cash->Cells(0, 2), "#1");
    EXPECT_EQ(cash->height(), cash->RowCount() * frm.Metrics().rowHeight);
    // Turning the zoom relays the same grids out.
    frm.edtZoom->setText("50");
    EXPECT_EQ(frm.Grids()[0], cash);
    EXPECT_EQ(cash->width(), frm.Metrics().GridWidth());
    EXPECT_EQ(frm.Metrics().rowHeight, 10);

    cash->SetCurrent(1, 2);
    frm.ShowTAccountVoucher(cash);  // an amount: nothing
    cash->SetCurrent(3, 2);
    plat::seam::Script s;
    s.Modal("lg::TfrmDspPz", [&](plat::Form&) {
        EXPECT_EQ(DspPzYear + "." + DspPzMonth + "." + DspPzPzh, QStringLiteral("2024.1.2"));
        return plat::mrCancel;
    });
    frm.ShowTAccountVoucher(cash);
    EXPECT_TRUE(s.Done());
}

TEST_F(WindowFixture, ExportMirrorsTheScreen) {
    TfrmScT_show frm;
    Choose(frm);
    frm.chkKms2Scr->setChecked(false);
    frm.edtKMs->setText("2");
    frm.edtM->setText("1");
    frm.btnOKClick();
    ASSERT_EQ(frm.Grids().size(), 6);
    QTemporaryDir out;
    {
        plat::seam::Script s;
        s.Folder(out.path());
        s.Message(QStringLiteral("导出完毕！"));
        frm.btnToXLSClick();
        EXPECT_TRUE(s.Done());
    }
    QString err;
    const QJsonObject book =
        lgtest::ReadWithOpenpyxl(out.path() + QStringLiteral("/样板账套2024年1月_丁字账.xlsx"), &err);
    ASSERT_FALSE(book.isEmpty()) << err.toStdString();
    const QJsonObject sheet = book["sheets"].toArray()[0].toObject();
    const QJsonObject cells = sheet["cells"].toObject();
    auto at = [&](const QString& name) { return cells[name].toObject(); };
    // 1001 in the first layout column at row 3, 1002 beside it from column G.
    EXPECT_EQ(at("C3")["value"].toString(), QStringLiteral("( 1 ) 1001"));
    EXPECT_EQ(at("C3")["bottom"].toString(), "thin");
    EXPECT_EQ(at("B5")["value"].toString(), "#1");
    EXPECT_EQ(at("C5")["value"].toDouble(), 200);
    EXPECT_EQ(at("D5")["value"].toDouble(), 50);
    EXPECT_EQ(at("D5")["left"].toString(), "thin");
    EXPECT_EQ(at("E5")["value"].toString(), "#2");
    EXPECT_EQ(at("H3")["value"].toString(), QStringLiteral("( 2 ) 1002"));
    // Each further T-account below the one that ends highest up, as on the screen.
    const int third = (frm.Grids()[2]->y() + frm.Metrics().rowHeight - 1) / frm.Metrics().rowHeight + 2;
    const QString col = frm.Grids()[2]->x() > 100 ? "H" : "C";
    EXPECT_EQ(at(col + QString::number(third))["value"].toString(), QStringLiteral("( 3 ) 1003"));
    const QJsonObject widths = sheet["widths"].toObject();
    EXPECT_NEAR(widths["C"].toObject()["width"].toDouble(), 12, 1);
    EXPECT_NEAR(widths["A"].toObject()["width"].toDouble(), 3, 1);
}

}  // namespace
