// The voucher viewer: its calling protocol, the order of the lines, the totals and the facts of
// a line, read from what the line was entered with.
#include <gtest/gtest.h>

#include <QLabel>

#include "core/RunParams.h"
#include "ledgers/MyDspPz.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/ledgers/VoucherSet.h"
#include "tests/support/Fixtures.h"

namespace {

using plat::seam::Script;

class DspPzTest : public lgtest::VoucherSet {
protected:
    // The viewer shown through the one-call protocol; `look` sees it while it is open.
    void Show(const QString& month, const QString& pzh, const std::function<void(lg::TfrmDspPz&)>& look) {
        QWidget owner;
        Script s;
        s.Modal("lg::TfrmDspPz", [&](plat::Form& f) {
            auto& v = static_cast<lg::TfrmDspPz&>(f);
            EXPECT_EQ(v.parentWidget(), &owner);
            look(v);
            return plat::mrCancel;
        });
        lg::ShowVoucher(&owner, QStringLiteral("甲公司账套"), QString::fromUtf8(kDb), QStringLiteral("2024"), month,
                        pzh);
        EXPECT_TRUE(s.Done());
    }
};

TEST_F(DspPzTest, OneCallShowsAFreshViewerAndLeavesNothingBehind) {
    Lines({{3, 7, "收到货款", "1001", 1234.5, 0}, {3, 7, "收到货款", "6001", 0, 1234.5}});
    Show(QStringLiteral("3"), QStringLiteral("7"), [](lg::TfrmDspPz& v) {
        EXPECT_EQ(lg::frmDspPz, &v);
        EXPECT_EQ(v.lblZtmc->text(), QStringLiteral("账套名称：甲公司账套"));
        EXPECT_EQ(v.lblY->text(), QStringLiteral("2024年"));
        EXPECT_EQ(v.lblM->text(), QStringLiteral("3月"));
        EXPECT_EQ(v.lblD->text(), QStringLiteral("5日"));
        EXPECT_EQ(v.lblPzh->text(), QStringLiteral("凭证号：7"));
        EXPECT_EQ(v.lblFjs->text(), QStringLiteral("附件数：2"));
        EXPECT_EQ(lgtest::ColumnTexts(*v.StringGrid1, lg::kPzKjmc), QStringList({"库存现金", "主营业务收入"}));
        EXPECT_EQ(lgtest::ColumnTexts(*v.StringGrid1, lg::kPzJfje), QStringList({"1234.5", "0"}));
        EXPECT_EQ(v.pnlJfHj->text(), QStringLiteral("    1,234.50"));
        EXPECT_EQ(v.pnlDfHj->text(), QStringLiteral("    1,234.50"));
        for (int c = 0; c < lg::kDspPzCols; ++c) EXPECT_EQ(v.StringGrid1->ColWidths(c) > 0, c < 6) << c;
    });
    EXPECT_EQ(lg::frmDspPz, nullptr);
    EXPECT_TRUE(lg::DspPzDbName.isEmpty());
    EXPECT_TRUE(lg::DspPzPzh.isEmpty());
}

// With PZOrder other than "0" the debit lines come first and then the credit lines, each by
// amount: a negative credit (a reversal) stays among the credits instead of sorting before the
// debits, which ordering by the credit amount alone did.
TEST_F(DspPzTest, LinesFollowTheEnteredOrderOrDebitsFirstThenCredits) {
    Lines({{3, 1, "借一百", "1001", 100, 0},
           {3, 1, "红字贷", "6001", 0, -20},
           {3, 1, "贷五十", "6001", 0, 50},
           {3, 1, "借三十", "1001", 30, 0},
           {3, 1, "贷六十", "6001", 0, 60}});
    const struct {
        const char* pzOrder;
        QStringList summaries;
    } cases[] = {{"0", {"借一百", "红字贷", "贷五十", "借三十", "贷六十"}},
                 {"1", {"借三十", "借一百", "红字贷", "贷五十", "贷六十"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pzOrder);
        lg::WriteRunParam(QStringLiteral("PZOrder"), QString::fromUtf8(c.pzOrder));
        Show(QStringLiteral("3"), QStringLiteral("1"), [&](lg::TfrmDspPz& v) {
            EXPECT_EQ(lgtest::ColumnTexts(*v.StringGrid1, lg::kPzZy), c.summaries);
            // The line numbers count the rows as shown.
            EXPECT_EQ(lgtest::ColumnTexts(*v.StringGrid1, lg::kPzXh), QStringList({"1", "2", "3", "4", "5"}));
        });
    }
}

// The captions of the detail panel follow the attribute and currency flag stored on the line:
// the account turned into a plain one and the subject out of its currency afterwards, the line
// still shows its quantities, its foreign amounts and its bill.
TEST_F(DspPzTest, LineFactsUseWhatTheLineWasEnteredWith) {
    Lines({{4, 1, "购入商品", "1405", 200, 0, kGoods, 4, 50},
           {4, 1, "美元付款", "1002", 0, 130, kUsdBank, 0, 0, 20, 6.5, kEast, "支票", "No.8"},
           {4, 1, "现金", "1001", 0, 70}});
    Exec("update kjkmGL set sx = 0", {});
    Exec("update fzkmGL set sx = 0", {});
    const struct {
        const char* name;
        int row;
        QString kjsx;
        QStringList quantities, journal;
    } cases[] = {
        {"quantity line", 1, "科目属性：实物加数量", {"借方数量：4", "借方单价：50", "贷方数量：0", "贷方单价：0"}, {}},
        {"foreign journal line",
         2,
         "科目属性：日记账",
         {"借方外币：0", "借方汇率：0", "贷方外币：20", "贷方汇率：6.5"},
         {"对方单位：东方公司", "票据类型：支票", "票据号码：No.8"}},
        {"plain line", 3, "科目属性：(无)", {}, {}},
    };
    Show(QStringLiteral("4"), QStringLiteral("1"), [&](lg::TfrmDspPz& v) {
        EXPECT_EQ(v.pnlJfHj->text().trimmed(), QStringLiteral("200.00"));
        EXPECT_EQ(v.pnlDfHj->text().trimmed(), QStringLiteral("200.00"));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            v.ShowLineDetails(c.row);
            const lg::PzLineFacts f = lg::LineFacts(v.RowLine(c.row), lg::kPzKjsxOld, lg::kPzFzsxOld);
            EXPECT_EQ(f.kjsx, c.kjsx);
            EXPECT_EQ(f.quantities, c.quantities);
            EXPECT_EQ(f.journal, c.journal);
            EXPECT_EQ(v.lblKjsx->text(), c.kjsx);
            EXPECT_EQ(v.lblJfsl->isVisibleTo(&v), !c.quantities.isEmpty());
            EXPECT_EQ(v.lblRjz1->isVisibleTo(&v), !c.journal.isEmpty());
            if (!c.journal.isEmpty()) {
                EXPECT_EQ(v.lblRjz1->text(), c.journal[0]);
            }
        }
        // The header row shows nothing in the panel.
        v.ShowLineDetails(0);
        EXPECT_FALSE(v.lblKjdm->isVisibleTo(&v));
    });
}

TEST_F(DspPzTest, TotalsAreRoundedAtEveryStepSoTheyEqualTheShownAmounts) {
    Lines({{5, 1, "一", "1001", 0.1, 0},
           {5, 1, "二", "1001", 0.2, 0},
           {5, 1, "三", "1001", 1e6 + 0.7, 0},
           {5, 1, "贷", "6001", 0, 1000001}});
    Show(QStringLiteral("5"), QStringLiteral("1"), [](lg::TfrmDspPz& v) {
        const lg::PzTotals t = lg::VoucherTotals(v.GridLines());
        EXPECT_EQ(t.debit, 1000001.0);
        EXPECT_EQ(t.credit, 1000001.0);
        EXPECT_EQ(v.pnlJfHj->text(), QStringLiteral("1,000,001.00"));
    });
}

// A voucher that is not there (deleted meanwhile), or inputs that are not whole numbers, leave
// one empty row and totals of 0.00; nothing of the inputs reaches the statement but numbers.
TEST_F(DspPzTest, AMissingVoucherOrABadNumberShowsAnEmptyForm) {
    Lines({{6, 1, "一", "1001", 10, 0}, {6, 1, "二", "6001", 0, 10}});
    const struct {
        const char* month;
        const char* pzh;
    } cases[] = {{"6", "2"}, {"6", "1 or 1=1"}, {"6'", "1"}, {"", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.month) + "/" + c.pzh);
        Show(QString::fromUtf8(c.month), QString::fromUtf8(c.pzh), [](lg::TfrmDspPz& v) {
            EXPECT_EQ(v.StringGrid1->RowCount(), 2);
            EXPECT_EQ(v.StringGrid1->Cells(lg::kPzZy, 1), QString());
            EXPECT_EQ(v.lblPzh->text(), QString());
            EXPECT_EQ(v.pnlJfHj->text().trimmed(), QStringLiteral("0.00"));
            EXPECT_FALSE(v.lblKjdm->isVisibleTo(&v));
        });
    }
}

}  // namespace
