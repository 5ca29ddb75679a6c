// What a voucher save keeps out of the file whatever the screen handed it: lines that would not
// balance as stored, amounts and quantities beyond their bounds, a number another running copy
// took meanwhile, and a file another copy holds for longer than the busy timeout. Two processes
// saving into one set never give one number to two vouchers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>

#include "core/MyBounds.h"
#include "core/MyPubStatus.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Seam.h"
#include "tests/setup/MyJcKjFz_fixture.h"
#include "vouchers/MyPzSrLines.h"

namespace {

using lg::PzLine;
using lg::PzLines;
using lg::PzSaveRefusal;

PzLine Line(const QString& kjdm, const QString& jf, const QString& df, const QString& zy = "摘要") {
    PzLine l;
    l[lg::kPzZy] = zy;
    l[lg::kPzKjdm] = kjdm;
    l[lg::kPzJfje] = jf;
    l[lg::kPzDfje] = df;
    lg::FillEmptyNumberCells(l);
    return l;
}

struct SaveIntegrity : ::testing::Test {
    lgtest::JcSet set;
    void SetUp() override {
        set.StandardChart();
        set.Leaves();
        lg::OperatorName = "张三";
    }
    void TearDown() override { lg::OperatorName.clear(); }

    static lg::PzSave New(const QString& db, int pzh, const PzLines& lines) {
        lg::PzSave s;
        s.db = db;
        s.h = {2024, 1, 5, pzh, 0};
        s.lines = lines;
        s.signers = {lg::OperatorName, "", "", ""};
        return s;
    }
    // Voucher 1 as stored, ready to be modified: its lines with their ids, unmarked.
    lg::PzSave Stored() const {
        EXPECT_TRUE(
            lg::SaveVoucher(New(lgtest::JcSet::kDb, 1, {Line("1001", "10", "0"), Line("100201", "0", "10")})).ok);
        lg::PzSave s = New(lgtest::JcSet::kDb, 1, {});
        s.adding = false;
        s.oldYear = 2024;
        s.oldMonth = 1;
        s.oldPzh = 1;
        for (const QString& row : set.Rows("select id, kjdm, jfje, dfje from pzGL order by XhInPzh")) {
            const QStringList f = row.split('|');
            PzLine l = Line(f[1], f[2], f[3]);
            l[lg::kPzId] = f[0];
            s.lines << l;
            s.storedIds << f[0].toLongLong();
        }
        return s;
    }
};

// Symptom: a changed voucher was stored debit 100 / credit 10 while the grid showed 100/100.
// Cause: only marked lines are rewritten, and the grid had left the changed credit unmarked.
TEST_F(SaveIntegrity, UnbalancedStoredRowsAreRefusedAndTheFileIsUnchanged) {
    lg::PzSave s = Stored();
    const QStringList before = set.Snapshot();
    s.lines[0][lg::kPzJfje] = "100";
    s.lines[0][lg::kPzMark] = "*";
    s.lines[1][lg::kPzDfje] = "100";  // balanced on screen, but not marked: the stored 10 stays
    const lg::PzSaveResult r = lg::SaveVoucher(s);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.refusal, PzSaveRefusal::Unbalanced);
    EXPECT_EQ(r.message, QStringLiteral("借贷方不平衡 ！"));
    EXPECT_EQ(set.Snapshot(), before);
    {
        plat::seam::Script shown;
        shown.Message("借贷方不平衡 ！");
        EXPECT_FALSE(lg::ShowVoucherSaveResult(r));
    }
    // Marked as well, the same change is stored.
    s.lines[1][lg::kPzMark] = "*";
    ASSERT_TRUE(lg::SaveVoucher(s).ok);
    EXPECT_EQ(set.Rows("select jfje, dfje from pzGL order by XhInPzh"), QStringList({"100|0", "0|100"}));
}

TEST_F(SaveIntegrity, AmountsAndQuantitiesBeyondTheirBoundAreRefusedNamingTheField) {
    PzLine bigQty = Line("1001", "10", "0");
    bigQty[lg::kPzJfsl] = "1e10";
    const struct {
        const char* name;
        PzLines lines;
        int row, col;
        const char* field;
    } cases[] = {
        {"1e17 on both sides",
         {Line("1001", "1e17", "0"), Line("100201", "0", "1e17")},
         1,
         lg::kPzJfje,
         "【借方金额】"},
        {"1e308 credit", {Line("1001", "10", "0"), Line("100201", "0", "1e308")}, 2, lg::kPzDfje, "【贷方金额】"},
        {"a quantity of 1e10", {bigQty, Line("100201", "0", "10")}, 1, lg::kPzJfje, "【借方数量(或外币)】"},
    };
    const QStringList before = set.Snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const lg::PzSaveResult r = lg::SaveVoucher(New(lgtest::JcSet::kDb, 7, c.lines));
        EXPECT_EQ(r.refusal, PzSaveRefusal::OutOfBound);
        EXPECT_EQ(r.row, c.row);
        EXPECT_EQ(r.col, c.col);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.field))) << r.message.toStdString();
        EXPECT_EQ(set.Snapshot(), before);
        // Typed into the grid, the line checks refuse it first, before any question.
        PzLines typed = c.lines;
        const lg::LineCheck check = lg::ValidateVoucherLines(typed, false, false);
        EXPECT_FALSE(check.ok);
        EXPECT_EQ(check.row, c.row);
        EXPECT_TRUE(check.message.contains(QString::fromUtf8(c.field))) << check.message.toStdString();
    }
    // At the bound a voucher is stored, and the month totals hold it.
    ASSERT_TRUE(lg::SaveVoucher(New(lgtest::JcSet::kDb, 8,
                                    {Line("1001", "99999999999.99", "0"), Line("100201", "0", "99999999999.99")}))
                    .ok);
    EXPECT_EQ(set.Int("select sum(jfje) from pzYmGL"), 9999999999999);
}

TEST_F(SaveIntegrity, ANumberTakenSinceTheWindowLookedIsRefusedInsideTheSave) {
    ASSERT_TRUE(lg::SaveVoucher(New(lgtest::JcSet::kDb, 3, {Line("1001", "5", "0"), Line("100201", "0", "5")})).ok);
    const QStringList before = set.Snapshot();
    const lg::PzSaveResult r =
        lg::SaveVoucher(New(lgtest::JcSet::kDb, 3, {Line("1001", "6", "0", "另一份"), Line("100201", "0", "6")}));
    EXPECT_EQ(r.refusal, PzSaveRefusal::NumberTaken);
    EXPECT_EQ(r.message, lg::kPzNumberTaken);
    EXPECT_EQ(set.Snapshot(), before);
    // A modified voucher moved onto a taken number is refused the same way.
    lg::PzSave moved = Stored();
    moved.h.pzh = 3;
    for (PzLine& l : moved.lines) l[lg::kPzMark] = "*";
    const QStringList withOne = set.Snapshot();
    EXPECT_EQ(lg::SaveVoucher(moved).refusal, PzSaveRefusal::NumberTaken);
    EXPECT_EQ(set.Snapshot(), withOne);
}

TEST_F(SaveIntegrity, ASetHeldByAnotherWriterBeyondTheBusyTimeoutWritesNothing) {
    const QStringList before = set.Snapshot();
    const int timeout = plat::BusyTimeout();
    plat::SetBusyTimeout(100);
    lg::PzSaveResult r;
    {
        lg::Connection other;
        ASSERT_TRUE(lg::OpenConnection(other, lgtest::JcSet::kDb));
        plat::Transaction held(*other);
        ASSERT_TRUE(held.Active());
        r = lg::SaveVoucher(New(lgtest::JcSet::kDb, 1, {Line("1001", "5", "0"), Line("100201", "0", "5")}));
    }
    plat::SetBusyTimeout(timeout);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.busy);
    EXPECT_EQ(r.refusal, PzSaveRefusal::Busy);
    EXPECT_EQ(r.message, lg::kSetBusyText);
    EXPECT_EQ(set.Snapshot(), before);
}

// Symptom: two running copies saving into one set for 10 seconds gave 144 numbers that each held
// two vouchers. Cause: the number was checked and the voucher written in separate transactions.
TEST_F(SaveIntegrity, TwoProcessesSavingIntoOneSetNeverShareANumber) {
    // A copy of the set that no connection of this process has open, for the children to share.
    const QString path = set.Root() + "sysdata/race.mdb";
    ASSERT_TRUE(QFile::copy(set.Root() + "sysdata/" + lgtest::JcSet::kDb, path));
    constexpr int kEach = 40;
    auto child = [&](const QString& who) {
        int saved = 0, attempts = 0;
        while (saved < kEach && attempts < 20 * kEach) {
            ++attempts;
            // As voucher entry numbers a new voucher: after the highest number it sees.
            const int pzh = lg::VoucherPzhMax(path, 2024, 1) + 1;
            lg::PzSave s = New(path, pzh < 1 ? 1 : pzh,
                               {Line("1001", "1", "0", who + QString::number(saved)), Line("100201", "0", "1", who)});
            const lg::PzSaveResult r = lg::SaveVoucher(s);
            if (r.ok) ++saved;
            else if (r.refusal != PzSaveRefusal::NumberTaken && r.refusal != PzSaveRefusal::Busy) _exit(2);
        }
        _exit(saved == kEach ? 0 : 1);
    };
    pid_t pids[2];
    for (int i = 0; i < 2; ++i) {
        pids[i] = fork();
        ASSERT_GE(pids[i], 0);
        if (pids[i] == 0) child(i == 0 ? "甲" : "乙");
    }
    for (pid_t p : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(p, &status, 0), p);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(lgtest::JcSet::RowsOn(path, "select count(*) from pzGL"), QStringList({QString::number(4 * kEach)}));
    EXPECT_EQ(lgtest::JcSet::RowsOn(path, "select count(distinct pzh) from pzGL"),
              QStringList({QString::number(2 * kEach)}));
    EXPECT_EQ(lgtest::JcSet::RowsOn(path, "select pzh from pzGL group by pzh having count(*) <> 2"), QStringList());
}

}  // namespace
