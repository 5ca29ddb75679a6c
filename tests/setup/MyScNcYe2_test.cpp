// The opening-balance table: the three saved queries on a fixture whose sums are worked out by
// hand, the column sums and the table's cells.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/ui/MyCalc.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Outside.h"
#include "setup/MyScNcYe2.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

using lgtest::JcSet;

class ScNcYe2 : public ::testing::Test {
protected:
    JcSet set{"4222", "3"};
    qint64 bank1 = 0, bank2 = 0, jia = 0;
    void SetUp() override {
        set.Km("1001", "库存现金", 0, 0);
        set.Km("1002", "银行存款", 0, 0);
        set.Km("100201", "工商银行", 0, 0, 1);
        set.Km("1122", "应收账款", 0, 0, 7);
        set.Km("2202", "应付账款", 1, 1);
        set.Km("4001", "实收资本", 2, 1);
        set.Leaves();
        bank1 = set.Fz(1, "基本户");
        bank2 = set.Fz(1, "美元户");
        jia = set.Fz(7, "甲公司");
        // Debit side: year start 100 + 200 + 300 + 400 = 1000, month start 120 + 200 + 350 + 400 = 1070.
        // Credit side: 4001 with 1000 and 1070. Debit totals 50 + 100 = 150, credit 30 + 50 + 70 = 150.
        Row("1001", 0, 100, 50, 30, 120);
        Row("100201", bank1, 200, 0, 0, 200);
        Row("100201", bank2, 300, 100, 50, 350, 10, 2, 1, 11);
        Row("1122", jia, 400, 0, 0, 400);
        Row("4001", 0, 1000, 0, 70, 1070);
        set.Exec("INSERT INTO yeGL (year, month, kjdm, ncJE, JE) VALUES (2025, 1, '1001', 9, 9)");  // another year
    }
    void Row(const QString& kjdm, qint64 fz, double nc, double jf, double df, double je, double ncSL = 0,
             double jfSL = 0, double dfSL = 0, double sl = 0) const {
        set.Exec(
            "INSERT INTO yeGL (year, month, kjdm, fzdm1, ncJE, jfjeLJ, dfjeLJ, JE, ncSL, jfslLJ, dfslLJ, SL) "
            "VALUES (2024, 3, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {kjdm, fz, nc, jf, df, je, ncSL, jfSL, dfSL, sl});
    }
    QStringList Read(int view, const QString& fields) const {
        lg::Query q;
        EXPECT_TRUE(lg::OpenNcYe(q, JcSet::kDb, view, "2024"));
        QStringList out;
        if (!q) return out;
        const QStringList names = fields.split(',');
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList f;
            for (const QString& n : names) f << q->AsString(n);
            out << f.join("|");
        }
        return out;
    }
};

TEST_F(ScNcYe2, TheThreeQueriesSumByTheirLevel) {
    EXPECT_EQ(Read(lg::kNcYeFz, "year,kjdm,kjkmmc,fzkmmc,kjfx,ncJE,jfjeLJ,dfjeLJ,JE,ncSL,SL"),
              (QStringList{"2024|1001|库存现金||0|100|50|30|120|0|0", "2024|100201|工商银行|基本户|0|200|0|0|200|0|0",
                           "2024|100201|工商银行|美元户|0|300|100|50|350|10|11",
                           "2024|1122|应收账款|甲公司|0|400|0|0|400|0|0", "2024|4001|实收资本||1|1000|0|70|1070|0|0"}));
    EXPECT_EQ(Read(lg::kNcYeLeaf, "year,dm,mc,kjfx,ncJE1,jfjeLJ1,dfjeLJ1,JE1"),
              (QStringList{"2024|1001|库存现金|0|100|50|30|120", "2024|100201|工商银行|0|500|100|50|550",
                           "2024|1122|应收账款|0|400|0|0|400", "2024|4001|实收资本|1|1000|0|70|1070"}));
    EXPECT_EQ(Read(lg::kNcYeLevel1, "year,dm,mc,kjfx,ncJE1,jfjeLJ1,dfjeLJ1,JE1"),
              (QStringList{"2024|1001|库存现金|0|100|50|30|120", "2024|1002|银行存款|0|500|100|50|550",
                           "2024|1122|应收账款|0|400|0|0|400", "2024|4001|实收资本|1|1000|0|70|1070"}));
}

TEST_F(ScNcYe2, ColumnSumsSplitBySideAndBalance) {
    for (int view : {lg::kNcYeLevel1, lg::kNcYeLeaf, lg::kNcYeFz}) {
        SCOPED_TRACE(view);
        lg::Query q;
        ASSERT_TRUE(lg::OpenNcYe(q, JcSet::kDb, view, "2024"));
        const lg::NcYeSums s = lg::ComputeNcYeSums(q.get(), view);
        EXPECT_EQ(lg::NcYeSumLine(s, 6), "本列借方合计=1000\n本列贷方合计=1000");
        EXPECT_EQ(lg::NcYeSumLine(s, 8), "本列合计=150");
        EXPECT_EQ(lg::NcYeSumLine(s, 9), "本列合计=150");
        EXPECT_EQ(lg::NcYeSumLine(s, 10), "本列借方合计=1070\n本列贷方合计=1070");
        EXPECT_EQ(lg::NcYeSumLine(s, 3), "");
    }
}

TEST_F(ScNcYe2, TheTableShowsNumbersOnlyWhereTheyAreNotZero) {
    plat::StringGrid g;
    lg::SetNcYeGridLayout(&g, lg::kNcYeFz, false);
    EXPECT_EQ(g.ColWidths(4), 120);
    EXPECT_EQ(g.ColWidths(7), 100);
    EXPECT_EQ(g.ColWidths(8), 0);
    lg::Query q;
    ASSERT_TRUE(lg::OpenNcYe(q, JcSet::kDb, lg::kNcYeFz, "2024"));
    lg::FillNcYeGrid(&g, q.get(), lg::kNcYeFz);
    EXPECT_EQ(g.RowCount(), 6);
    EXPECT_EQ(g.Cells(5, 5), "贷方");
    EXPECT_EQ(g.Cells(6, 5), "1,000.00");
    EXPECT_EQ(g.Cells(8, 5), "");  // 0 shows an empty cell
    EXPECT_EQ(g.Cells(7, 3), "10.0000");
    EXPECT_EQ(g.Cells(4, 4), "甲公司");

    lg::SetNcYeGridLayout(&g, lg::kNcYeLevel1, true);
    EXPECT_EQ(g.ColWidths(4), 0);
    EXPECT_EQ(g.ColWidths(8), 100);
    EXPECT_EQ(g.ColWidths(10), 100);
    EXPECT_EQ(g.ColWidths(11), 0);  // quantities stay hidden outside the auxiliary view
    ASSERT_TRUE(lg::OpenNcYe(q, JcSet::kDb, lg::kNcYeLevel1, "2024"));
    lg::FillNcYeGrid(&g, q.get(), lg::kNcYeLevel1);
    EXPECT_EQ(g.Cells(3, 2), "银行存款");
    EXPECT_EQ(g.Cells(10, 2), "550.00");
}

}  // namespace

namespace {

TEST_F(ScNcYe2, TheWindowShowsTheStartMonthsColumnsWhenAskedAndExports) {
    const QString out = set.Root() + "out/";
    QDir().mkpath(out);
    plat::shell::ScopedToday today([] { return QDate(2024, 6, 1); });
    {
        lg::TfrmScNcYe2 w;
        EXPECT_EQ(w.edtYear->text(), "2024");
        EXPECT_EQ(w.rgView->ItemIndex(), lg::kNcYeFz);
        EXPECT_TRUE(w.chkMonth->isHidden());
        w.lstZT->setCurrentRow(0);
        w.lstZTClick();
        EXPECT_FALSE(w.chkMonth->isHidden());
        EXPECT_EQ(w.sgTable->RowCount(), 6);
        EXPECT_EQ(w.sgTable->ColWidths(8), 0);
        w.chkMonth->setChecked(true);
        w.chkMonthClick();
        EXPECT_EQ(w.sgTable->ColWidths(8), 100);
        EXPECT_EQ(w.sgTable->ColWidths(13), 100);
        w.rgView->Click(lg::kNcYeLevel1);
        EXPECT_EQ(w.sgTable->Cells(2, 1), "");
        w.lstZTClick();
        EXPECT_EQ(w.sgTable->RowCount(), 5);
        EXPECT_EQ(w.sgTable->ColWidths(10), 100);
        EXPECT_EQ(w.sgTable->ColWidths(11), 0);
        w.sgTableClick(9, 1);
        EXPECT_EQ(w.lblSum->text(), "本列合计=150");
        plat::seam::Script s;
        s.Message().Folder(out).Message("导出完毕！");
        w.sgTableRightClick(6, 4);
        w.btnToXlsClick();
        // With a calculator, shown or hidden with Escape, a number goes to it, not to the clipboard:
        // the table copied every text.
        lg::OpenCalculatorBeside(&w);
        lg::frmCalc->hide();
        w.sgTable->SetCells(9, 1, QStringLiteral("1,150.00"));
        w.sgTableRightClick(9, 1);
        ASSERT_NE(lg::frmCalc, nullptr);
        EXPECT_TRUE(lg::frmCalc->isVisible());
        EXPECT_EQ(lg::frmCalc->StringGrid1->Cells(1, 1), QStringLiteral("1150.00"));
        delete lg::frmCalc;
    }
    EXPECT_TRUE(QFileInfo::exists(out + QString(JcSet::kZtName) + "_初始余额表.xlsx"));
}

}  // namespace
