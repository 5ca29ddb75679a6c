// The voucher scripts on the real voucher entry, its pickers and its auxiliary-data dialog.
#include <gtest/gtest.h>

#include <functional>

#include "core/MyDBUtils.h"
#include "demo/MyDemoData.h"
#include "demo/MyDemoState.h"
#include "tests/app/DemoFlow.h"
#include "tests/support/QStringPrint.h"
#include "vouchers/MyPzSrLines.h"

namespace {

using lgtest::DemoFlow;

const QString kSaved = QStringLiteral("保存成功！");

// One stored voucher line.
struct Stored {
    QString zy, kjdm, subject;
    double jfje = 0, dfje = 0, jfsl = 0, jfdj = 0, dfsl = 0, dfdj = 0;
};

class DemoFlowVouchers : public DemoFlow {
protected:
    // The line of the voucher at the row, in the start month; found false when there is none.
    Stored Line(int pzh, int row, bool* found = nullptr) const {
        Stored s;
        lg::Query q;
        const bool ok = lg::OpenQueryArgs(q, Db(),
                                          "select p.zy, p.kjdm, f.mc, p.jfje, p.dfje, p.jfsl, p.jfdj, p.dfsl, p.dfdj "
                                          "from pzGL p left join fzkmGL f on f.id = p.fzdm1 "
                                          "where p.year = ? and p.month = ? and p.pzh = ? and p.XhInPzh = ?",
                                          {lg::DemoBeginYear, lg::DemoBeginMonth, pzh, row}) &&
                        !q->IsEmpty();
        if (found) *found = ok;
        if (ok) {
            q->First();
            s = {q->AsString("zy"),  q->AsString("kjdm"), q->AsString("mc").trimmed(),
                 q->AsFloat("jfje"), q->AsFloat("dfje"),  q->AsFloat("jfsl"),
                 q->AsFloat("jfdj"), q->AsFloat("dfsl"),  q->AsFloat("dfdj")};
        }
        lg::CloseQuery(q);
        return s;
    }
    // The vouchers and lines typed, without the automatic vouchers of period end.
    int Vouchers() const { return Count("select distinct pzh from pzGL where not IsAuto"); }
    int Lines() const { return Count("select id from pzGL where not IsAuto"); }
    int Unbalanced() const {
        return Count("select pzh from pzGL group by pzh having abs(sum(jfje) - sum(dfje)) >= 0.005");
    }
    // The booking month one after the start month, as a closed period end leaves it.
    void MoveBookingMonth() {
        const int jz = lg::DemoBeginMonth == 12 ? 11 : lg::DemoBeginMonth + 1;
        ASSERT_TRUE(lg::ExecSqlArgs("lgSys.mdb", "update ztGL set JzMonth = ? where id = ?", {jz, lg::DemoZtId}));
        lg::FindDemoZt(lg::DemoZtName);
        ASSERT_NE(lg::DemoJzMonth, lg::DemoBeginMonth);
    }
    // Kind 31 twice: each run adds 111 to the debit of row 1 and the credit of row 2 of voucher 1,
    // and closes the start month again. From the second run on the month is a closed one: its save
    // is asked about first.
    void ModifyTwice() {
        for (int pass = 1; pass <= 2; ++pass) {
            SCOPED_TRACE(pass);
            const bool closed = lg::DemoJzMonth != lg::DemoBeginMonth;
            const lgtest::DemoStepRun run = Run(31);
            ASSERT_TRUE(run.ended) << Boxes(run).toStdString();
            EXPECT_EQ(Shown(kSaved), 1) << Boxes(run).toStdString();
            EXPECT_EQ(Shown(lg::kPzClosedMonthQuestion), closed ? 1 : 0) << Boxes(run).toStdString();
            EXPECT_DOUBLE_EQ(Line(1, 1).jfje, 30000 + 111 * pass);
            EXPECT_DOUBLE_EQ(Line(1, 2).dfje, 30000 + 111 * pass);
            EXPECT_DOUBLE_EQ(Line(1, 1).dfje, 0);
            EXPECT_DOUBLE_EQ(Line(1, 2).jfje, 0);
            EXPECT_DOUBLE_EQ(Line(2, 1).jfje, 550000);
            EXPECT_EQ(Lines(), lg::DemoLineTable().size());
            EXPECT_EQ(Unbalanced(), 0);
            lg::FindDemoZt(lg::DemoZtName);
            EXPECT_NE(lg::DemoJzMonth, lg::DemoBeginMonth) << "the start month is closed again";
        }
    }
    // The step, with the text of every box it showed kept in `shown`.
    lgtest::DemoStepRun Run(int kind, int timeoutMs = 120000) {
        const lgtest::DemoStepRun run = RunStep(kind, timeoutMs);
        shown = run.boxes;
        return run;
    }
    int Shown(const QString& text) const { return shown.count(text); }
    QString Boxes(const lgtest::DemoStepRun& run) const { return run.stuck + " shown: " + shown.join(" | "); }
    QStringList shown;
};

// Every line as the demo table has it: summary, account, subject, side and amount, and on the
// goods lines the quantity with the price the dialog worked out.
void ExpectDemoVouchers(const std::function<Stored(int, int, bool*)>& line) {
    for (const lg::DemoLine& l : lg::DemoLineTable()) {
        SCOPED_TRACE(QString("voucher %1 row %2").arg(l.voucher).arg(l.row).toStdString());
        bool found = false;
        const Stored s = line(l.voucher, l.row, &found);
        ASSERT_TRUE(found);
        EXPECT_EQ(s.zy, l.summary);
        EXPECT_EQ(s.kjdm, l.account);
        EXPECT_EQ(s.subject, l.subject);
        const double amount = l.amount.toDouble(), qty = l.quantity.toDouble();
        EXPECT_DOUBLE_EQ(l.debit ? s.jfje : s.dfje, amount);
        EXPECT_DOUBLE_EQ(l.debit ? s.dfje : s.jfje, 0);
        EXPECT_DOUBLE_EQ(l.debit ? s.jfsl : s.dfsl, qty);
        EXPECT_DOUBLE_EQ(l.debit ? s.jfdj : s.dfdj, qty != 0 ? amount / qty : 0);
    }
}

TEST_F(DemoFlowVouchers, VoucherEntryTypesTheFourDemoVouchersAsTheTableHasThem) {
    ASSERT_TRUE(MakeDemoSet(kSetUp));
    const lgtest::DemoStepRun run = Run(14);
    ASSERT_TRUE(run.ended) << Boxes(run).toStdString();
    EXPECT_FALSE(run.aborted);
    EXPECT_EQ(Shown(kSaved), 4) << Boxes(run).toStdString();
    EXPECT_EQ(Vouchers(), 4);
    EXPECT_EQ(Lines(), lg::DemoLineTable().size());
    EXPECT_EQ(Unbalanced(), 0);
    ExpectDemoVouchers([this](int v, int r, bool* f) { return Line(v, r, f); });
    // The goods lines' prices, as the dialog divides them.
    EXPECT_DOUBLE_EQ(Line(2, 1).jfdj, 550);
    EXPECT_DOUBLE_EQ(Line(2, 2).jfdj, 350);
    EXPECT_DOUBLE_EQ(Line(3, 3).dfdj, 1250);
    EXPECT_DOUBLE_EQ(Line(3, 4).dfdj, 950);
}

// With the old vouchers deleted at the start (the box is checked by default), a second run
// numbers from 1 again. The second runs without subtitles: the same keys, no pointing to explain.
TEST_F(DemoFlowVouchers, ASecondRunAfterTheOldVouchersAreDeletedLeavesFourAgain) {
    ASSERT_TRUE(MakeDemoSet(kSetUp));
    ASSERT_TRUE(demo->chkDelPZ->isChecked());
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        lg::ShowSubtitles = pass == 1;
        const lgtest::DemoStepRun run = Run(14);
        ASSERT_TRUE(run.ended) << Boxes(run).toStdString();
        EXPECT_EQ(Vouchers(), 4);
        EXPECT_EQ(Lines(), lg::DemoLineTable().size());
        ExpectDemoVouchers([this](int v, int r, bool* f) { return Line(v, r, f); });
    }
}

// Kept vouchers: "末笔" shows the last one and says so; the demo's vouchers follow as 5 to 8.
TEST_F(DemoFlowVouchers, WithTheOldVouchersKeptTheNewOnesFollowThem) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    demo->chkDelPZ->setChecked(false);
    const lgtest::DemoStepRun run = Run(14);
    ASSERT_TRUE(run.ended) << Boxes(run).toStdString();
    EXPECT_EQ(Shown(QString("4# 已经是%1年%2月的最大凭证号！").arg(lg::DemoBeginYear).arg(lg::DemoBeginMonth)), 1)
        << Boxes(run).toStdString();
    EXPECT_EQ(Vouchers(), 8);
    EXPECT_EQ(Unbalanced(), 0);
    ExpectDemoVouchers([this](int v, int r, bool* f) { return Line(v + 4, r, f); });
}

// A voucher outside the booking month is asked about before it is saved: two boxes per save.
TEST_F(DemoFlowVouchers, OutsideTheBookingMonthVoucherEntryAnswersTwoBoxesPerSave) {
    ASSERT_TRUE(MakeDemoSet(kSetUp));
    MoveBookingMonth();
    const lgtest::DemoStepRun run = Run(14);
    ASSERT_TRUE(run.ended) << Boxes(run).toStdString();
    EXPECT_EQ(Shown(kSaved), 4) << Boxes(run).toStdString();
    EXPECT_EQ(Shown(lg::kPzClosedMonthQuestion), 4) << Boxes(run).toStdString();
    EXPECT_EQ(Vouchers(), 4);
    ExpectDemoVouchers([this](int v, int r, bool* f) { return Line(v, r, f); });
}

// The first voucher grows by 111 on each side per run; the first run saves in the booking month,
// the second in the month the first one closed.
TEST_F(DemoFlowVouchers, ModifyingAdds111ToBothSidesOfTheFirstVoucherEachRun) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    ModifyTwice();
}

// Row 1 on the credit side: its credit grows, and the debit of the first debit row below it.
TEST_F(DemoFlowVouchers, AFirstRowOnTheCreditSideChangesItsCreditAndTheDebitBelow) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    ASSERT_TRUE(lg::ExecSql(Db(), "update pzGL set XhInPzh = 3 - XhInPzh where pzh = 1"));
    const lgtest::DemoStepRun run = Run(31);
    ASSERT_TRUE(run.ended) << Boxes(run).toStdString();
    EXPECT_EQ(Line(1, 1).kjdm, "1002");
    EXPECT_DOUBLE_EQ(Line(1, 1).dfje, 30111);
    EXPECT_DOUBLE_EQ(Line(1, 2).jfje, 30111);
    EXPECT_EQ(Unbalanced(), 0);
}

// A goods line first: its amount changes through the auxiliary-data dialog, which works the
// price out again for the quantity it keeps.
TEST_F(DemoFlowVouchers, AGoodsLineFirstChangesThroughTheAuxiliaryDataDialog) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    ASSERT_TRUE(lg::ExecSql(Db(), "delete from pzGL where pzh = 1"));
    ASSERT_TRUE(lg::ExecSql(Db(), "update pzGL set pzh = pzh - 1"));
    const lgtest::DemoStepRun run = Run(31);
    ASSERT_TRUE(run.ended) << Boxes(run).toStdString();
    const Stored goods = Line(1, 1);
    EXPECT_DOUBLE_EQ(goods.jfje, 550111);
    EXPECT_DOUBLE_EQ(goods.jfsl, 1000);
    EXPECT_NEAR(goods.jfdj, 550.111, 1e-9);
    // The first credit row below it.
    EXPECT_DOUBLE_EQ(Line(1, 3).dfje, 250111);
    EXPECT_DOUBLE_EQ(Line(1, 4).dfje, 1000000);
    EXPECT_EQ(Unbalanced(), 0);
}

// An account the picker does not list: the voucher is abandoned and the step ends by itself,
// leaving voucher entry open for the user (the harness closes it after a while).
TEST_F(DemoFlowVouchers, AnAccountThePickerDoesNotListAbandonsTheVoucherAndEndsTheStep) {
    ASSERT_TRUE(MakeDemoSet(kSetUp));
    ASSERT_TRUE(lg::ExecSql(Db(), "update kjkmGL set mj = 0 where dm = '1002'"));
    const lgtest::DemoStepRun run = Run(14, 3000);
    EXPECT_FALSE(run.aborted);
    EXPECT_TRUE(run.stuck.contains("tick 52 in lg::TfrmPzSr")) << Boxes(run).toStdString();
    EXPECT_EQ(Shown(QStringLiteral("确实要放弃吗？")), 1) << Boxes(run).toStdString();
    EXPECT_EQ(Shown(kSaved), 0) << Boxes(run).toStdString();
    EXPECT_EQ(Lines(), 0);
}

// The whole flow makes the set, sets it up, and types the vouchers into it as the step alone does;
// its period end adds the automatic vouchers of the closed month.
TEST_F(DemoFlowVouchers, TheWholeFlowTypesTheFourVouchersIntoTheSetItMakes) {
    const lgtest::DemoStepRun run = Run(2);
    ASSERT_TRUE(run.ended) << Boxes(run).toStdString();
    EXPECT_EQ(Vouchers(), 4);
    EXPECT_EQ(Lines(), lg::DemoLineTable().size());
    EXPECT_EQ(Unbalanced(), 0);
    ExpectDemoVouchers([this](int v, int r, bool* f) { return Line(v, r, f); });
}

}  // namespace
