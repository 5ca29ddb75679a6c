/*
 * Tests voucher copying and moving at three levels: the pure rules for numbers and days, the
 * database run over a range of vouchers, and the window that gathers the request. The database
 * tests seed pzGL rows in a source and a target set, run a request built by the fixture and read
 * the target's rows back; refusals and failures are mostly proved by comparing snapshots from
 * before and after. The window tests go through the widgets to the same copy, with a script
 * standing ready for the message boxes. The window and RunPzCopy also take input from process-wide
 * variables in lg, so the tests that set these reset them when done.
 */
#include "vouchers/MyPzSr_FrmOther.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/MyPubStatus.h"
#include "core/MyPyWb.h"
#include "core/ui/MyRights.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Seam.h"
#include "tests/setup/MyJcKjFz_fixture.h"
#include "tests/support/Fixtures.h"

namespace {

using lgtest::JcSet;

// Two sets of one installation on the standard chart: the target "lg1.mdb" and a source.
class PzCopyTest : public ::testing::Test {
protected:
    // The source gets only these eight accounts, with attributes taken from the target's own
    // chart, so a copy is refused only where a test brings in a difference on purpose.
    void SetUp() override {
        set.StandardChart();
        src = JcSet::NewSet(QStringLiteral("源账套"));
        const QStringList codes = {"1001", "1002", "100201", "100202", "1122", "5001", "5602", "560201"};
        for (const QString& c : codes) {
            // The seven columns travel as one string and are split again at '|', so no value may
            // contain that character.
            const QString row = set.Str(
                "select dm||'|'||mc||'|'||lb||'|'||fx||'|'||sx||'|'||jc||'|'||mj from kjkmGL "
                "where dm=?",
                {c});
            const QStringList f = row.split('|');
            JcSet::ExecOn(src, "insert into kjkmGL (dm, mc, lb, fx, sx, jc, mj) values (?, ?, ?, ?, ?, ?, ?)",
                          {f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
        }
    }
    // One line of a voucher in a file.
    static void Line(const QString& db, int month, int pzh, int xh, const QString& kjdm, int kjsx, qint64 fz1,
                     double jf, double df, int day = 5, qint64 fz2 = 0, int isAuto = 0) {
        // The summary carries the number the voucher was created with: pzh 4 gives 摘要4. After
        // renumbering, the row still tells which voucher it came from.
        JcSet::ExecOn(
            db,
            "insert into pzGL (year, month, day, pzh, XhInPzh, kjdm, kjsx, fzdm1, fzdm2, jfje, dfje, zy, IsAuto) "
            "values (2024, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {month, day, pzh, xh, kjdm, kjsx, fz1, fz2, jf, df, QStringLiteral("摘要%1").arg(pzh), isAuto});
    }
    // A balanced voucher of two lines, 100 debit and 100 credit. The attributes 0 and 2 must agree
    // with the target's chart for these accounts, or CheckSourceAccounts would refuse the voucher.
    static void Voucher(const QString& db, int month, int pzh, int day = 5) {
        Line(db, month, pzh, 1, "560201", 0, 0, 100, 0, day);
        Line(db, month, pzh, 2, "1001", 2, 0, 0, 100, day);
    }
    // Mode 3 reads from the target set itself; the other modes read from src. Both years are fixed
    // at 2024, and move keeps its default unless a test sets it.
    lg::PzCopyRequest Req(int mode, int srcMonth, int first, int last, int dstMonth, int equ) const {
        lg::PzCopyRequest r;
        r.mode = mode;
        r.srcDb = mode == 3 ? QString(JcSet::kDb) : src;
        r.dstDb = JcSet::kDb;
        r.dstName = JcSet::kZtName;
        r.srcYear = r.dstYear = 2024;
        r.srcMonth = srcMonth;
        r.first = first;
        r.last = last;
        r.dstMonth = dstMonth;
        r.equ = equ;
        return r;
    }
    // Gives one entry per voucher, since only its first line is selected. An entry such as "4|摘要1"
    // reads as: voucher 1 is now number 4.
    QStringList Numbers(int month) const {
        return set.Rows("select pzh, zy from pzGL where year=2024 and month=? and XhInPzh=1 order by pzh", {month});
    }
    JcSet set;
    // File name without a folder; tests that need a path put the sysdata folder in front.
    QString src;
};

TEST(PzCopyPlan, NumbersFollowTheThreeRules) {
    int clash = -1;
    using P = QList<QPair<int, int>>;
    // The highest taken number is 3, so the copies start at 4 and the five vouchers become 4 to 8.
    // No clash is reported, because this rule steps around taken numbers.
    EXPECT_EQ(lg::PlanCopyNumbers({1, 2, 3, 4, 5}, {1, 2, 3}, lg::kPzEquToEnd, &clash),
              (P{{1, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 8}}));
    EXPECT_EQ(clash, 0);
    // Numbers 1, 2 and 3 are taken and those vouchers are left out; 4 and 5 keep their own
    // numbers.
    EXPECT_EQ(lg::PlanCopyNumbers({1, 2, 3, 4, 5}, {1, 2, 3}, lg::kPzEquSkipTaken, &clash), (P{{4, 4}, {5, 5}}));
    // A single taken number empties the whole plan, even though 4 and 5 are free. The first
    // clashing number, 1, is handed back so that the user can be told.
    EXPECT_TRUE(lg::PlanCopyNumbers({1, 2, 3, 4, 5}, {1, 2, 3}, lg::kPzEquCopyNone, &clash).isEmpty());
    EXPECT_EQ(clash, 1);
    // New numbers may overlap source numbers: 1 becomes 2 while 2 becomes 3. A move within one
    // month has to cope with this.
    EXPECT_EQ(lg::PlanCopyNumbers({1, 2, 3}, {1}, lg::kPzEquToEnd, &clash), (P{{1, 2}, {2, 3}, {3, 4}}));
    EXPECT_EQ(lg::PlanCopyNumbers({2, 3}, {}, lg::kPzEquCopyNone, &clash), (P{{2, 2}, {3, 3}}));
}

TEST(PzCopyPlan, DaysAreClippedToTheTargetMonth) {
    // A day past the end of the month falls back to its last day: the 31st becomes 30 in April,
    // and the 29th of February becomes 28 in 2023 but stays in the leap year 2024.
    EXPECT_EQ(lg::ClipPzDay(2024, 4, 31), 30);
    EXPECT_EQ(lg::ClipPzDay(2023, 2, 29), 28);
    EXPECT_EQ(lg::ClipPzDay(2024, 2, 29), 29);
    EXPECT_EQ(lg::ClipPzDay(2024, 3, 12), 12);
}

TEST_F(PzCopyTest, AnAccountMissingOrOfAnotherAttributeIsRefused) {
    Voucher(src, 1, 1);
    EXPECT_TRUE(lg::CheckSourceAccounts(Req(2, 1, 1, 1, 2, 0)).ok);
    Line(src, 1, 2, 1, "1002", 0, 0, 5, 0);  // not a leaf in the target
    lg::Check c = lg::CheckSourceAccounts(Req(2, 1, 1, 2, 2, 0));
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.message, QStringLiteral("要复制的凭证里面会计科目代码：1002\n在目标账套里面不存在该科目！\n"
                                        "请先在【测试账套】里面补充该科目后再复制。"));
    // Voucher 2 is removed first, so that the next refusal can only come from the attribute of
    // 1122 and not from the missing account 1002.
    JcSet::ExecOn(src, "delete from pzGL where pzh=2");
    Line(src, 1, 2, 1, "1122", 3, 0, 5, 0);
    c = lg::CheckSourceAccounts(Req(2, 1, 1, 2, 2, 0));
    EXPECT_FALSE(c.ok);
    EXPECT_TRUE(c.message.endsWith(QStringLiteral("两者不一样，无法复制！"))) << c.message.toStdString();
}

TEST_F(PzCopyTest, MissingSubjectsAreAddedWithCodesAndIdsAreMapped) {
    // The placeholder takes an id first, so 华联商厦 does not have the id 1 in the target that it has
    // in the source. An id copied without mapping would then show up below.
    set.Fz(7, QStringLiteral("占位单位"));
    const qint64 known = set.Fz(7, QStringLiteral("华联商厦"));
    JcSet::ExecOn(src, "insert into fzkmGL (bh, mc, sx, wbMC) values (7, '华联商厦', 0, ''), (1, '张三', 1, '美元')");
    // These ids rely on the new set starting with an empty fzkmGL, which numbers its rows in the
    // order of the insert above.
    const qint64 srcKnown = 1, srcNew = 2;
    Line(src, 1, 1, 1, "1122", 7, srcKnown, 10, 0, 5, srcKnown);
    Line(src, 1, 1, 2, "1122", 7, srcNew, 0, 10, 5);
    EXPECT_EQ(lg::MapAuxSubjectId(src, JcSet::kDb, srcKnown), known);
    // Zero means that the target has no such subject. The lookup itself adds nothing; the row
    // appears only with the copy below.
    EXPECT_EQ(lg::MapAuxSubjectId(src, JcSet::kDb, srcNew), 0);
    int count = 0;
    ASSERT_TRUE(lg::CopyVoucherRange(Req(2, 1, 1, 1, 2, 0), &count).ok);
    EXPECT_EQ(count, 1);
    const qint64 added = set.Int("select id from fzkmGL where bh=1 and mc='张三'");
    // The source row was inserted without py and wb, so the expected codes are worked out from the
    // name.
    EXPECT_EQ(set.Str("select sx||'|'||wbMC||'|'||py||'|'||wb from fzkmGL where id=?", {added}),
              QStringLiteral("1|美元|") + lg::GetPyCode(QStringLiteral("张三"), 1, 8) + '|' +
                  lg::GetWbCode(QStringLiteral("张三"), 1, 8));
    // Both subject columns are mapped, and an fzdm2 of 0, meaning no subject, stays 0.
    EXPECT_EQ(set.Rows("select XhInPzh, fzdm1, fzdm2 from pzGL where month=2 order by XhInPzh"),
              (QStringList{QStringLiteral("1|%1|%1").arg(known), QStringLiteral("2|%1|0").arg(added)}));
}

TEST_F(PzCopyTest, ACounterpartyTheTargetLacksIsReported) {
    JcSet::ExecOn(src, "insert into fzkmGL (bh, mc) values (7, '远方公司'), (1, '李四')");
    // The line refers to 李四 in fzdm1 and to 远方公司 in fzdm2. A missing subject with bh 1 can be
    // added, as the test above shows, but the missing one with bh 7 stops the copy. The equal
    // snapshots prove that 李四 was not left behind either.
    Line(src, 1, 1, 1, "1122", 7, 2, 10, 0, 5, 1);
    const QStringList before = set.Snapshot();
    int count = -1;
    const lg::Check c = lg::CopyVoucherRange(Req(2, 1, 1, 1, 2, 0), &count);
    EXPECT_FALSE(c.ok);
    EXPECT_TRUE(c.message.contains(QStringLiteral("远方公司"))) << c.message.toStdString();
    EXPECT_EQ(set.Snapshot(), before);
}

TEST_F(PzCopyTest, CopyToTheEndRenumbersAfterTheHighest) {
    // Voucher 5 is dated the 31st. It lands in April as number 8, since 3 is the highest there,
    // and its day must become 30.
    for (int p = 1; p <= 5; ++p) Voucher(src, 1, p, p == 5 ? 31 : 5);
    for (int p = 1; p <= 3; ++p) Voucher(JcSet::kDb, 4, p);
    int count = 0;
    ASSERT_TRUE(lg::CopyVoucherRange(Req(2, 1, 1, 5, 4, lg::kPzEquToEnd), &count).ok);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(Numbers(4),
              (QStringList{"1|摘要1", "2|摘要2", "3|摘要3", "4|摘要1", "5|摘要2", "6|摘要3", "7|摘要4", "8|摘要5"}));
    EXPECT_EQ(set.Int("select max(day) from pzGL where month=4 and pzh=8"), 30);
}

TEST_F(PzCopyTest, SkipAndCopyNoneRules) {
    for (int p = 1; p <= 5; ++p) Voucher(src, 1, p);
    for (int p = 1; p <= 3; ++p) Voucher(JcSet::kDb, 2, p);
    int count = -1;
    QString note;
    // A clash under this rule is not an error: the run succeeds with a count of 0, and the reason
    // comes back in the note.
    ASSERT_TRUE(lg::CopyVoucherRange(Req(2, 1, 1, 5, 2, lg::kPzEquCopyNone), &count, &note).ok);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(note, QStringLiteral("存在重号的凭证：1，全部凭证都没有被复制"));
    EXPECT_EQ(Numbers(2).size(), 3);
    // The count covers only what was written: 1 to 3 are skipped, leaving 4 and 5.
    ASSERT_TRUE(lg::CopyVoucherRange(Req(2, 1, 1, 5, 2, lg::kPzEquSkipTaken), &count).ok);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Numbers(2), (QStringList{"1|摘要1", "2|摘要2", "3|摘要3", "4|摘要4", "5|摘要5"}));
}

TEST_F(PzCopyTest, MoveNeverMovesTwiceClipsDaysAndClearsIsAuto) {
    Line(JcSet::kDb, 1, 1, 1, "560201", 0, 0, 1, 0, 31, 0, 1);
    Line(JcSet::kDb, 1, 1, 2, "1001", 2, 0, 0, 1, 31, 0, 1);
    Voucher(JcSet::kDb, 1, 2);
    Voucher(JcSet::kDb, 1, 3);
    Voucher(JcSet::kDb, 2, 1);
    // February already holds number 1, so January's 1, 2 and 3 become 2, 3 and 4. New and old
    // numbers overlap, so a voucher already moved must not be taken for a source again.
    lg::PzCopyRequest r = Req(3, 1, 1, 3, 2, lg::kPzEquToEnd);
    r.move = true;
    int count = 0;
    ASSERT_TRUE(lg::CopyVoucherRange(r, &count).ok);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(set.Int("select count(*) from pzGL where month=1"), 0);
    EXPECT_EQ(Numbers(2), (QStringList{"1|摘要1", "2|摘要1", "3|摘要2", "4|摘要3"}));
    // Day 31 becomes 29 in February 2024 and IsAuto goes from 1 to 0. The single distinct row
    // shows that both lines of the voucher were changed.
    EXPECT_EQ(set.Rows("select distinct day, IsAuto from pzGL where month=2 and pzh=2"), QStringList{"29|0"});
}

TEST_F(PzCopyTest, MoveToTheEndOfTheSameMonth) {
    Voucher(JcSet::kDb, 3, 1);
    Voucher(JcSet::kDb, 3, 2);
    lg::PzCopyRequest r = Req(3, 3, 1, 1, 3, lg::kPzEquToEnd);
    r.move = true;
    int count = 0;
    ASSERT_TRUE(lg::CopyVoucherRange(r, &count).ok);
    // Voucher 1 moves behind 2 and becomes 3; the gap it leaves at 1 is not closed up.
    EXPECT_EQ(Numbers(3), (QStringList{"2|摘要2", "3|摘要1"}));
    // The same range is run again, but number 1 no longer holds a voucher. Nothing to copy still
    // counts as success, and count drops to 0.
    r.equ = lg::kPzEquCopyNone;
    QString note;
    ASSERT_TRUE(lg::CopyVoucherRange(r, &count, &note).ok);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Numbers(3), (QStringList{"2|摘要2", "3|摘要1"}));
}

TEST_F(PzCopyTest, CopyInTheSameSetClearsIsAutoAndKeepsTheSource) {
    Line(JcSet::kDb, 1, 1, 1, "560201", 0, 0, 1, 0, 5, 0, 1);
    int count = 0;
    ASSERT_TRUE(lg::CopyVoucherRange(Req(3, 1, 1, 1, 2, 0), &count).ok);
    // The original in January keeps its IsAuto of 1; only the copy in February gets 0.
    EXPECT_EQ(set.Rows("select month, pzh, IsAuto, jfje from pzGL order by month"),
              (QStringList{"1|1|1|1", "2|1|0|1"}));
}

TEST_F(PzCopyTest, AFailureHalfWayLeavesBothSetsUnchanged) {
    JcSet::ExecOn(src, "insert into fzkmGL (bh, mc) values (1, '王五')");
    // Each line refers to 王五, whom the target lacks, so the copy has a subject to add as well as
    // vouchers. After the failure both must be gone.
    for (int p = 1; p <= 3; ++p) Line(src, 1, p, 1, "1122", 7, 1, 10, 0);
    set.FailOnWrite("INSERT ON pzGL", 2);
    // Taken after the trigger is in place, so that only the copy itself could make a difference.
    const QStringList before = set.Snapshot();
    int count = -1;
    const lg::Check c = lg::CopyVoucherRange(Req(2, 1, 1, 3, 2, 0), &count);
    EXPECT_FALSE(c.ok);
    // Count went in as -1, so 0 shows that the copy sets it on failure too.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(set.Snapshot(), before);
    // The trigger has to go before the next vouchers are seeded, because Voucher itself inserts
    // into pzGL.
    set.Exec("DROP TRIGGER t_fail_w");
    Voucher(JcSet::kDb, 1, 7);
    Voucher(JcSet::kDb, 1, 8);
    // A move changes the existing rows with UPDATE, so this is the statement to break. The two
    // vouchers have four rows between them, and a partial move would leave them spread over two
    // months.
    set.FailOnWrite("UPDATE ON pzGL", 3);
    const QStringList moveBefore = set.Snapshot();
    lg::PzCopyRequest r = Req(3, 1, 7, 8, 2, lg::kPzEquToEnd);
    r.move = true;
    EXPECT_FALSE(lg::CopyVoucherRange(r, &count).ok);
    EXPECT_EQ(set.Snapshot(), moveBefore);
}

// Two running copies copying vouchers to the end of one month: each plans its numbers inside its
// write transaction, after what the other wrote, so no number holds two vouchers.
TEST_F(PzCopyTest, TwoProcessesCopyingToTheEndNeverShareANumber) {
    for (int p = 1; p <= 3; ++p) Voucher(src, 1, p);
    // Copies of both sets that no connection of this process has open, for the children to share.
    const QString dir = set.Root() + "sysdata/";
    const QString from = dir + "copyfrom.mdb", to = dir + "copyto.mdb";
    ASSERT_TRUE(QFile::copy(dir + src, from));
    ASSERT_TRUE(QFile::copy(dir + JcSet::kDb, to));
    lg::PzCopyRequest r = Req(2, 1, 1, 3, 4, lg::kPzEquToEnd);
    r.srcDb = from;
    r.dstDb = to;
    constexpr int kRuns = 10;
    pid_t pids[2];
    for (pid_t& pid : pids) {
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int done = 0;
            // Each child needs ten successful copies and has up to 100 attempts. Only the busy
            // message is retried; another message ends the child with 2, and running out of
            // attempts ends it with 1.
            for (int i = 0; i < 10 * kRuns && done < kRuns; ++i) {
                int count = 0;
                const lg::Check c = lg::CopyVoucherRange(r, &count);
                if (c.ok && count == 3) ++done;
                else if (c.message != lg::kSetBusyText) _exit(2);
            }
            // _exit leaves without the exit handlers and static destructors inherited from the
            // parent, and keeps the child from running on into the rest of the test.
            _exit(done == kRuns ? 0 : 1);
        }
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // Two children times ten runs times three vouchers make 60 different numbers, and two lines
    // each make 120 rows.
    EXPECT_EQ(JcSet::RowsOn(to, "select count(distinct pzh), count(*) from pzGL where month = 4"),
              QStringList({QString::number(2 * kRuns * 3) + "|" + QString::number(2 * kRuns * 3 * 2)}));
    // A number shared by two vouchers would have four lines and be listed here.
    EXPECT_EQ(JcSet::RowsOn(to, "select pzh from pzGL where month = 4 group by pzh having count(*) <> 2"),
              QStringList());
}

TEST_F(PzCopyTest, ATargetHeldByAnotherWriterBeyondTheBusyTimeoutGetsNothing) {
    for (int p = 1; p <= 3; ++p) Voucher(src, 1, p);
    const QStringList before = set.Snapshot();
    const int timeout = plat::BusyTimeout();
    // A short wait keeps the test quick, as the other writer never lets go during the copy. The
    // old value is put back below, because the setting applies to the whole process.
    plat::SetBusyTimeout(100);
    lg::Check c;
    {
        lg::Connection other;
        ASSERT_TRUE(lg::OpenConnection(other, JcSet::kDb));
        // The open transaction holds the target while the copy tries to write. It is declared
        // after its connection and so ends before the connection closes, and both are gone before
        // the snapshot is compared.
        plat::Transaction held(*other);
        ASSERT_TRUE(held.Active());
        int count = -1;
        c = lg::CopyVoucherRange(Req(2, 1, 1, 3, 4, lg::kPzEquToEnd), &count);
        EXPECT_EQ(count, 0);
    }
    plat::SetBusyTimeout(timeout);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.message, lg::kSetBusyText);
    EXPECT_EQ(set.Snapshot(), before);
}

TEST_F(PzCopyTest, TheRunChecksInOrderAndNeedsTheRightToAddVouchers) {
    Voucher(src, 1, 1);
    lg::PzCopyBeginYear = 2024;
    lg::PzCopyBeginMonth = 1;
    lg::PzCopyDstKjgs = QStringLiteral("4222");
    // Source January 2024, vouchers 1 to 1, target February 2024, and the source's account code
    // scheme, all as typed text.
    const lg::PzCopyFields f{"2024", "1", "1", "1", "2024", "2", "4222"};
    int count = -1;
    QString done;
    // Month and range are 0 here on purpose: the run has to fill them in from the text fields.
    lg::PzCopyRequest r = Req(2, 0, 0, 0, 0, lg::kPzEquCopyNone);
    // Each case below spoils one input and leaves the rest valid, so each message belongs to one
    // check.
    lg::PzCopyRequest noSrc = r;
    noSrc.srcDb.clear();
    EXPECT_EQ(lg::RunPzCopy(noSrc, f, &count, &done).message, QStringLiteral("请选择一个正确的源账套！"));
    lg::PzCopyFields empty = f;
    empty.last.clear();
    EXPECT_EQ(lg::RunPzCopy(r, empty, &count, &done).message, QStringLiteral("请输入正确的年、月、凭证号！"));
    lg::PzCopyFields other = f;
    other.srcKjgs = QStringLiteral("422");
    EXPECT_TRUE(
        lg::RunPzCopy(r, other, &count, &done).message.startsWith(QStringLiteral("双方的会计科目编码规则不相同")));
    lg::PzCopyFields none = f;
    none.srcMonth = QStringLiteral("3");
    EXPECT_EQ(lg::RunPzCopy(r, none, &count, &done).message, QStringLiteral("没有可复制的凭证！"));
    // The target month February now lies before the first allowed month, March 2024.
    lg::PzCopyBeginMonth = 3;
    EXPECT_TRUE(lg::RunPzCopy(r, f, &count, &done).message.startsWith(QStringLiteral("目标年月：2024.2")));
    lg::PzCopyBeginMonth = 1;
    lg::InitRightsTable();
    QString rights(lg::kRightsLength, '1');
    // All rights are granted but one. The row number counts from 1 and the string from 0, hence
    // the minus one.
    rights[lg::RightsRowOf(52) - 1] = '0';
    lg::OperatorRights = rights;
    {
        plat::seam::Script s;
        // This refusal shows a message box of its own, unlike the ones above, whose text is read
        // from the returned check.
        s.Message("的权限！");
        EXPECT_FALSE(lg::RunPzCopy(r, f, &count, &done).ok);
    }
    EXPECT_EQ(Numbers(2).size(), 0);
    lg::OperatorRights.clear();
    ASSERT_TRUE(lg::RunPzCopy(r, f, &count, &done).ok);
    EXPECT_EQ(done, QStringLiteral("复制完毕！共复制【1】份凭证。"));
    EXPECT_EQ(Numbers(2).size(), 1);
    lg::PzCopyBeginYear = lg::PzCopyBeginMonth = 0;
    lg::PzCopyDstKjgs.clear();
}

// The window driven as voucher entry shows it: the target's inputs set, the fields typed, "确定".
class PzCopyWindowTest : public PzCopyTest {
protected:
    // The tests look at the panels right after this call, so the mode and the target have to be
    // set before the window is built and shown.
    void Open(int mode) {
        lg::PzCopyMode = mode;
        lg::PzCopyDstDb = JcSet::kDb;
        lg::PzCopyDstKjgs = QStringLiteral("4222");
        lg::PzCopyBeginYear = 2024;
        lg::PzCopyBeginMonth = 1;
        lg::PzCopyDone = false;
        w = std::make_unique<lg::TfrmPzSr_FrmOther>();
        w->lblZtmc_to->setText(JcSet::kZtName);
        w->show();
    }
    void Type(const QString& srcMonth, const QString& first, const QString& last, const QString& dstMonth) {
        w->edtY_frm->setText(QStringLiteral("2024"));
        w->edtM_frm->setText(srcMonth);
        w->edtPzh1_frm->setText(first);
        w->edtPzh2_frm->setText(last);
        w->edtY_to->setText(QStringLiteral("2024"));
        w->edtM_to->setText(dstMonth);
    }
    // Setting the index from code does not emit the combo box's activated signal, so the select
    // handler is called by hand. A failed ASSERT here leaves only this helper, not the calling
    // test.
    void Choose(const QString& name) {
        const int i = w->cmbZT_frm->findText(name);
        ASSERT_GE(i, 0);
        w->cmbZT_frm->setCurrentIndex(i);
        w->cmbZT_frmSelect();
    }
    void TearDown() override {
        // The window goes first, while the variables and the sets it works with still exist.
        w.reset();
        lg::PzCopyMode = 0;
        lg::PzCopyDstDb.clear();
        lg::PzCopyDstKjgs.clear();
        lg::PzCopySrcDb.clear();
        lg::PzCopySrcKjgs.clear();
        lg::PzCopySrcSysDir.clear();
        lg::PzCopyBeginYear = lg::PzCopyBeginMonth = 0;
        lg::PzCopyDone = false;
    }
    std::unique_ptr<lg::TfrmPzSr_FrmOther> w;
};

TEST_F(PzCopyWindowTest, AnotherSetHereIsChosenFromTheListAndCopied) {
    Voucher(src, 1, 1);
    Voucher(src, 1, 2);
    Voucher(JcSet::kDb, 2, 1);
    Open(2);
    EXPECT_FALSE(w->pnlDir_frm->isVisible());
    EXPECT_TRUE(w->pnlZT_frm->isVisible());
    EXPECT_FALSE(w->pnlDel_Old->isVisible());
    EXPECT_EQ(w->lblTitle->text(), QStringLiteral("从本处的另一账套中复制凭证"));
    EXPECT_TRUE(w->Memo1->toPlainText().contains(QStringLiteral("将自动被增加。")));
    EXPECT_EQ(w->rdoGrpEqu->ItemIndex(), 0);
    Type("1", "1", "2", "2");
    {
        // The script must exist before the click, since the message box appears during it. Done
        // then confirms that the expected message was really shown.
        plat::seam::Script s;
        s.Message(QStringLiteral("请选择一个正确的源账套！"));
        w->btnYES->click();
        EXPECT_TRUE(s.Done());
    }
    Choose(QStringLiteral("源账套"));
    EXPECT_EQ(lg::PzCopySrcDb, src);
    // February already has a voucher 1, so the two copies go to the end and become 2 and 3.
    w->rdoGrpEqu->Click(lg::kPzEquToEnd);
    {
        plat::seam::Script s;
        s.Message(QStringLiteral("复制完毕！共复制【2】份凭证。"));
        w->btnYES->click();
        EXPECT_TRUE(s.Done());
    }
    EXPECT_TRUE(lg::PzCopyDone);
    EXPECT_EQ(Numbers(2), (QStringList{"1|摘要1", "2|摘要1", "3|摘要2"}));
}

TEST_F(PzCopyWindowTest, TheSameSetMovesWithTheBoxTicked) {
    Voucher(JcSet::kDb, 1, 1);
    Voucher(JcSet::kDb, 1, 2);
    Open(3);
    EXPECT_FALSE(w->pnlDir_frm->isVisible());
    EXPECT_FALSE(w->pnlZT_frm->isVisible());
    EXPECT_TRUE(w->pnlDel_Old->isVisible());
    // In this mode there is nothing to choose: the source is the target set from the start.
    EXPECT_EQ(lg::PzCopySrcDb, QString(JcSet::kDb));
    Type("1", "1", "2", "3");
    w->chkDelOld->setChecked(true);
    {
        plat::seam::Script s;
        s.Message(QStringLiteral("复制完毕！共复制【2】份凭证。"));
        w->btnYES->click();
        EXPECT_TRUE(s.Done());
    }
    EXPECT_TRUE(Numbers(1).isEmpty());
    // March was empty, so the moved vouchers keep their numbers, and January is left without any.
    EXPECT_EQ(Numbers(3), (QStringList{"1|摘要1", "2|摘要2"}));
}

TEST_F(PzCopyWindowTest, AnotherInstallationIsFoundByItsFolderButNeverThisOne) {
    Voucher(src, 1, 4);
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    // The trailing slash matters, as the paths below are joined as plain strings.
    const QString root = other.path() + QStringLiteral("/");
    ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("sysdata")));
    // A sysdata folder with lgSys.mdb and the set's own file is enough to be accepted as another
    // installation.
    ASSERT_TRUE(QFile::copy(lg::SysDataDir + QStringLiteral("lgSys.mdb"), root + QStringLiteral("sysdata/lgSys.mdb")));
    ASSERT_TRUE(QFile::copy(lg::SysDataDir + src, root + QStringLiteral("sysdata/") + src));
    Open(1);
    EXPECT_TRUE(w->pnlDir_frm->isVisible());
    {
        plat::seam::Script s;
        // Picking this installation's own data folder is refused, and the label and the list of
        // sets stay empty.
        s.Folder(lg::SysDataDir).Message(QStringLiteral("不能从当前的Tarnel系统中复制！"));
        w->btnDir_frm->click();
        EXPECT_TRUE(s.Done());
    }
    EXPECT_TRUE(w->lblDir_frm->text().isEmpty());
    EXPECT_EQ(w->cmbZT_frm->count(), 0);
    {
        plat::seam::Script s;
        s.Folder(root);
        w->btnDir_frm->click();
        EXPECT_TRUE(s.Done());
    }
    EXPECT_EQ(w->lblDir_frm->text(), root);
    EXPECT_EQ(lg::PzCopySrcSysDir, root + QStringLiteral("sysdata/"));
    Choose(QStringLiteral("源账套"));
    EXPECT_EQ(lg::PzCopySrcDb, root + QStringLiteral("sysdata/") + src);
    EXPECT_EQ(lg::PzCopySrcKjgs.trimmed(), QStringLiteral("4222"));
    // The range 1 to 9 may have gaps: only voucher 4 exists, so one is copied, and it keeps its
    // number in the empty February.
    Type("1", "1", "9", "2");
    {
        plat::seam::Script s;
        s.Message(QStringLiteral("复制完毕！共复制【1】份凭证。"));
        w->btnYES->click();
        EXPECT_TRUE(s.Done());
    }
    EXPECT_EQ(Numbers(2), (QStringList{"4|摘要4"}));
}

TEST_F(PzCopyWindowTest, TheSixFieldsTakeDigitsOnlyAndAMonthOutOfRangeIsRefused) {
    Open(3);
    for (QLineEdit* e : {w->edtY_frm, w->edtM_frm, w->edtPzh1_frm, w->edtPzh2_frm, w->edtY_to, w->edtM_to}) {
        e->setFocus();
        e->selectAll();
        // The letters, the dash and the dot are dropped one by one as they are typed, leaving
        // 2024. Selecting everything first makes the typing replace any text already there.
        QTest::keyClicks(e, QStringLiteral("2a0-2.4x"));
        EXPECT_EQ(e->text(), QStringLiteral("2024")) << e->objectName().toStdString();
    }
    plat::seam::Script s;
    s.AllowAny(plat::seam::Kind::Message);
    // A widget receives keyboard focus only in the active window, and the range check hangs on
    // losing focus.
    QApplication::setActiveWindow(w.get());
    w->edtM_to->setFocus();
    w->edtM_to->setText(QStringLiteral("13"));
    // Leaving the month field starts the check; 13 is refused and the focus goes back to the
    // month.
    w->edtY_to->setFocus();
    EXPECT_TRUE(lgtest::WaitUntil([&] { return w->focusWidget() == w->edtM_to; }));
    // Shown once: the field's check runs once for each time it is left.
    EXPECT_EQ(s.Messages(), QStringList{QStringLiteral("[[ 月 ]]越界，应在：[1]与[12]之间！")});
    // 12 is the upper limit and still allowed, so this time the focus stays on the year.
    w->edtM_to->setText(QStringLiteral("12"));
    w->edtY_to->setFocus();
    EXPECT_TRUE(lgtest::WaitUntil([&] { return w->focusWidget() == w->edtY_to; }));
}

}  // namespace
