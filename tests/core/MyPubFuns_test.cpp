/*
 * Checks the shared bookkeeping helpers: account code structure, periods, attributes, search
 * filters, text splitting, voucher renumbering and the lists of account sets. The first tests call
 * functions on plain values; those on the PubFunsDb fixture insert rows by SQL into a temporary
 * installation, call one helper and read the rows or widgets back. Where a dialog is expected, it
 * is announced to a Script object before the call, and the recorded texts are compared afterwards.
 * Tests that expect no dialog check that the record is empty or keep a Script alive during the
 * calls.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QListWidget>

#include "core/MyDBUtils.h"
#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "platform/forms/Seam.h"
#include "platform/shell/Desktop.h"
#include "tests/core/TempInstall.h"

namespace {

TEST(CodeStructure, LevelsAndChildLengthsOf4222) {
    // Each digit adds to the length of the level before: 4, 4+2=6, 6+2=8, 8+2=10. A code's level
    // follows from its length alone, so five or twelve characters match no level and give 0.
    const QString gs = "4222";  // code lengths 4, 6, 8, 10
    struct {
        const char* code;
        int level;
    } levels[] = {{"1001", 1},  {"100101", 2}, {"10010101", 3}, {"1001010101", 4},
                  {"10010", 0}, {"", 0},       {" 1001 ", 1},   {"100101010101", 0}};
    for (const auto& c : levels) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(lg::LevelOfKjdm(gs, c.code), c.level);
    }
    EXPECT_EQ(lg::LevelOfKjdm("", "1001"), 0);
    EXPECT_EQ(lg::LevelOfKjdm(" 4222 ", "100101"), 2);

    struct {
        int level, length;
    } children[] = {{1, 6}, {2, 8}, {3, 10}, {4, 0}, {0, 0}, {-1, 0}};
    // The children of level n have the length of level n+1. Level 4 is the deepest here, so it
    // gives 0, as do levels below 1.
    for (const auto& c : children) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(lg::ChildKjdmLength(gs, c.level), c.length);
    }
    EXPECT_EQ(lg::ChildKjdmLength("", 1), 0);
    // The fifth level is the sum of all five digits, 4+3+3+3+3 = 16.
    EXPECT_EQ(lg::ChildKjdmLength("43333", 4), 16);
}

TEST(Periods, QuarterPrevAndCompare) {
    // The index is the month. Entry 0 holds the fallback passed as second argument, since month 0
    // belongs to no quarter.
    const int quarters[13] = {99, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12};
    for (int m = 0; m <= 12; ++m) EXPECT_EQ(lg::QuarterEndMonth(m, 99), quarters[m]) << m;
    // Month 13 gives the fallback too, and another value shows that it is passed through
    // unchanged.
    EXPECT_EQ(lg::QuarterEndMonth(13, -5), -5);

    struct {
        const char* name;
        int year, month;
        bool notBeforeStart;
        int py, pm;
    } prev[] = {
        {"January to December", 2024, 1, false, 2023, 12},
        {"inside the year", 2024, 5, false, 2024, 4},
        {"month 0 counts as January", 2024, 0, false, 2023, 12},
        {"after the start", 2024, 4, true, 2024, 3},
        {"the start month stays", 2024, 3, true, 2024, 3},
        {"before the start, no flag", 2024, 3, false, 2024, 2},
        {"January after a start in March a year ago", 2025, 1, true, 2024, 12},
    };
    for (const auto& c : prev) {
        SCOPED_TRACE(c.name);
        int py = 0, pm = 0;
        // The first two arguments are the start period, March 2024. With the flag set, stepping
        // back from March 2024 stays there, but January 2025 still goes to December 2024: year and
        // month are compared together, not the month alone.
        lg::PrevYM(2024, 3, c.year, c.month, py, pm, c.notBeforeStart);
        EXPECT_EQ(py, c.py);
        EXPECT_EQ(pm, c.pm);
    }

    // The result is positive when the second period is the later one. Without the flag it is just
    // the sign; with it, the distance in months, here 2 + 12 - 11 = 3.
    EXPECT_EQ(lg::CompareYM(2023, 11, 2024, 2, false), 1);
    EXPECT_EQ(lg::CompareYM(2023, 11, 2024, 2, true), 3);
    EXPECT_EQ(lg::CompareYM(2024, 2, 2023, 11, false), -1);
    EXPECT_EQ(lg::CompareYM(2024, 2, 2023, 11, true), -3);
    EXPECT_EQ(lg::CompareYM(2024, 2, 2024, 2, false), 0);
    EXPECT_EQ(lg::CompareYM(2024, 2, 2024, 2, true), 0);
    // The year outweighs the month: January 2025 is later although 1 is less than 12.
    EXPECT_EQ(lg::CompareYM(2024, 12, 2025, 1, false), 1);
}

TEST(AttributesAndKinds, CaptionsFiltersAndCompatibility) {
    struct {
        int code;
        const char *kjsx, *kind;
        // The codes 1 and 2, 3 and 4, 13 and 14 form pairs that share a kind, and the lower code
        // stands for the pair. An unknown code such as 9 stays its own group, but its filter falls
        // back to bh = 0.
        int group;
        // The text is compared exactly, so the blanks and the missing space in "=13" are part of
        // the expected result.
        const char* filter;
    } cases[] = {
        {0, "(无)", "(无)", 0, "  (bh = 0) "},
        {1, "户头", "户头", 1, " ((bh = 1) or (bh = 2)) "},
        {2, "日记账", "户头", 1, " ((bh = 1) or (bh = 2)) "},
        {3, "实物", "实物", 3, " ((bh = 3) or (bh = 4)) "},
        {4, "实物加数量", "实物", 3, " ((bh = 3) or (bh = 4)) "},
        {5, "项目", "项目", 5, "  (bh = 5) "},
        {6, "部门", "部门", 6, "  (bh = 6) "},
        {7, "单位", "单位", 7, "  (bh = 7) "},
        {9, "(非法)", "(非法)", 9, "  (bh = 0) "},
        {13, "固定资产折旧", "固定资产", 13, " ((bh =13) or (bh =14)) "},
        {14, "固定资产原值", "固定资产", 13, " ((bh =13) or (bh =14)) "},
        {-1, "(非法)", "(非法)", -1, "  (bh = 0) "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(lg::GetKjsxName(c.code, false), QString::fromUtf8(c.kjsx));
        EXPECT_EQ(lg::GetFzKindName(c.code, false), QString::fromUtf8(c.kind));
        EXPECT_EQ(lg::FzKindOfKjsx(c.code), c.group);
        EXPECT_EQ(lg::FzKindFilter(c.code), QString::fromUtf8(c.filter));
    }
    // The second argument blanks the caption of code 0 and leaves that of 5 alone.
    EXPECT_EQ(lg::GetKjsxName(0, true), "");
    EXPECT_EQ(lg::GetFzKindName(0, true), "");
    EXPECT_EQ(lg::GetKjsxName(5, true), QStringLiteral("项目"));

    struct {
        // In these rows mode 0 wants equal codes and mode 1 the same kind. Mode 2 depends on
        // direction: target 3 takes source 4 but 4 does not take 3, while 1 and 2 accept each
        // other. An unlisted mode, 9, accepts 0 from 7 as mode 2 does.
        int target, source, mode;
        bool ok;
    } compat[] = {
        {3, 3, 0, true},  {3, 4, 0, false},   {2, 1, 1, true}, {4, 3, 1, true},  {13, 14, 1, true},
        {5, 6, 1, false}, {0, 7, 2, true},    {3, 4, 2, true}, {4, 3, 2, false}, {1, 2, 2, true},
        {2, 1, 2, true},  {13, 14, 2, false}, {6, 6, 2, true}, {5, 0, 2, false}, {0, 7, 9, true},
    };
    for (const auto& c : compat) {
        SCOPED_TRACE(testing::Message() << c.target << " <- " << c.source << " mode " << c.mode);
        EXPECT_EQ(lg::KjsxCompatible(c.target, c.source, c.mode), c.ok);
    }
}

TEST(BuildSearchFilter, ClausesPerColumnWithTheNameLast) {
    // Each column named gives two clauses, a range for a prefix and a like for text anywhere. The
    // range ends at the text followed by 做, and the search text is trimmed first.
    EXPECT_EQ(lg::BuildSearchFilter("", "py", "wb", "mc", " ab "),
              QStringLiteral("( py >= 'ab' and py <= 'ab做') or ( py like '%ab%') or "
                             "( wb >= 'ab' and wb <= 'ab做') or ( wb like '%ab%') or "
                             "( mc >= 'ab' and mc <= 'ab做') or ( mc like '%ab%')    "));
    EXPECT_EQ(lg::BuildSearchFilter("dm", "py", "wb", "mc", "1"),
              QStringLiteral("( dm >= '1' and dm <= '1做') or ( dm like '%1%') or "
                             "( py >= '1' and py <= '1做') or ( py like '%1%') or "
                             "( wb >= '1' and wb <= '1做') or ( wb like '%1%') or "
                             "( mc >= '1' and mc <= '1做') or ( mc like '%1%')    "));
    // Blank text gives an empty filter, not one with empty patterns, which would match rows
    // through '%%'.
    EXPECT_EQ(lg::BuildSearchFilter("", "py", "wb", "mc", "   "), "");
    // Empty column names drop their clauses. The quote is doubled in each of the three places,
    // otherwise it would end the SQL literal early.
    EXPECT_EQ(lg::BuildSearchFilter("", "", "", "mc", "o'k"),
              QStringLiteral("( mc >= 'o''k' and mc <= 'o''k做') or ( mc like '%o''k%')    "));
}

TEST(SplitList, SeparatorsQuotesAndBlanks) {
    // The list is filled in place and its size, set by the caller, limits how many pieces are
    // kept. The return value tells whether the separator was found; without one, just the first
    // item is written.
    QStringList items(3, "old");
    EXPECT_FALSE(lg::SplitList("abc", ";", items));
    EXPECT_EQ(items, (QStringList{"abc", "old", "old"}));

    items = QStringList(3, "old");
    // Blanks around a piece go, the full-width one before c included, and then the pair of quotes
    // around b.
    EXPECT_TRUE(lg::SplitList(QStringLiteral("a; \"b\" ;　c"), ";", items));
    EXPECT_EQ(items, (QStringList{"a", "b", "c"}));

    items = QStringList(2, "old");
    EXPECT_TRUE(lg::SplitList("'x',y,z", ",", items));  // the third piece has no item
    EXPECT_EQ(items, (QStringList{"x", "y"}));

    items = QStringList(3, "old");
    EXPECT_TRUE(lg::SplitList("a;", ";", items));  // every item is emptied first
    EXPECT_EQ(items, (QStringList{"a", "", ""}));

    items = QStringList(2, "old");
    EXPECT_FALSE(lg::SplitList("aXb", "x", items));  // the separator compares with regard to case
    // An empty separator counts as not found.
    EXPECT_FALSE(lg::SplitList("ab", "", items));
}

TEST(StartsWithAny, StopsAtTheFirstEmptyPrefix) {
    // The empty third entry ends the search. In a plain prefix test it would match every text
    // instead, and the entry after it is not reached.
    const QStringList prefixes{QStringLiteral("应收"), QStringLiteral("预付"), "", QStringLiteral("其他")};
    EXPECT_TRUE(lg::StartsWithAny(QStringLiteral("应收账款"), prefixes));
    EXPECT_TRUE(lg::StartsWithAny(QStringLiteral("预付账款"), prefixes));
    EXPECT_FALSE(lg::StartsWithAny(QStringLiteral("其他应收款"), prefixes));  // after the empty entry
    EXPECT_FALSE(lg::StartsWithAny("Abc", {"a"}));
    EXPECT_FALSE(lg::StartsWithAny("abc", {}));
}

TEST(CopyCellToClipboard, TrimmedTextAndItsMessage) {
    plat::seam::Script script;
    // The message has to be announced before the call that shows it; its exact text is compared
    // below.
    script.Message();
    lg::CopyCellToClipboard("  1,234.50 ");
    EXPECT_EQ(plat::ClipboardText(), "1,234.50");
    EXPECT_EQ(script.Messages(),
              QStringList{QStringLiteral("已将当前格子的内容：1,234.50\n\n复制到剪贴板，可粘贴到需要的位置。")});
    lg::CopyCellToClipboard("   ");  // nothing, no message
    // The count stays at the one earlier message, and the clipboard keeps its former text.
    EXPECT_EQ(script.Messages().size(), 1);
    EXPECT_EQ(plat::ClipboardText(), "1,234.50");
}

TEST(ZtDbFileExists, BareNamesLiveInSysDataAndTheMessageSaysSo) {
    lgtest::TempInstall inst(false);
    // An empty file is enough, because the check concerns the file's presence and not its content.
    QFile f(inst.SysData() + "lg3.mdb");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    plat::seam::Script script;
    EXPECT_TRUE(lg::ZtDbFileExists("lg3.mdb", true));
    EXPECT_TRUE(lg::ZtDbFileExists(inst.SysData() + "lg3.mdb", true));
    // With the flag off a missing file is reported through the return value alone, so the message
    // is announced only after this call.
    EXPECT_FALSE(lg::ZtDbFileExists("lg4.mdb", false));
    script.Message(QStringLiteral("丢失"));
    EXPECT_FALSE(lg::ZtDbFileExists("lg4.mdb", true));
    EXPECT_EQ(script.Messages(),
              QStringList{QStringLiteral("账套所对应的数据库不存在!\n\n文件夹：") + inst.SysData() +
                          QStringLiteral("  下的:lg4.mdb  丢失！\n\n很可能是你在移动软件位置时遗漏了该"
                                         "文件，\n去源位置找到该文件并复制到本文件夹下即可。")});
}

// An installation with one account-set file, "lg1.mdb", made from the empty account-set database.
class PubFunsDb : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so every test gets its own
    // installation and may change the data freely.
    lgtest::TempInstall inst;
    const QString zt = "lg1.mdb";

    // A fatal failure here makes googletest skip the test body, so no test runs without its
    // database.
    void SetUp() override { ASSERT_TRUE(inst.NewAccountSet(zt)); }

    // Lines with the same year, month and pzh make up one voucher, and xh orders them within it.
    // The account code and the amount are fixed because renumbering is not checked against them. A
    // failing ASSERT leaves only this helper; the calling test goes on.
    void AddLine(int year, int month, int day, int pzh, int xh) {
        ASSERT_TRUE(
            lg::ExecSqlArgs(zt, "insert into pzGL(year, month, day, pzh, XhInPzh, kjdm, jfje) values(?,?,?,?,?,?,?)",
                            {year, month, day, pzh, xh, "1001", 1.5}));
    }
    // "day/pzh/XhInPzh" of the lines of a month, in the order they were added.
    QStringList Lines(int year, int month) {
        lg::Query q;
        QStringList out;
        // Ordering by id keeps each line at its place in the result, so a changed number can be
        // traced to the line that had it. EXPECT is needed because ASSERT does not compile in a
        // function that returns a value.
        EXPECT_TRUE(lg::OpenQueryArgs(
            q, zt, "select day, pzh, XhInPzh from pzGL where year = ? and month = ? order by id", {year, month}));
        for (q->First(); !q->Eof(); q->Next())
            out.append(QStringLiteral("%1/%2/%3")
                           .arg(q->AsInteger("day"))
                           .arg(q->AsInteger("pzh"))
                           .arg(q->AsInteger("XhInPzh")));
        return out;
    }
    // The id also names the database, so id 4 becomes lg4.mdb. A hidden set is one with IsSelect =
    // 1, and xh decides the order in the lists.
    void AddZt(int id, const QString& xh, const QString& mc, bool hidden, bool paused) {
        ASSERT_TRUE(lg::ExecSqlArgs("lgSys.mdb",
                                    "insert into ztGL(id, xh, mc, dbname, IsSelect, Pause) values(?,?,?,?,?,?)",
                                    {id, xh, mc, QStringLiteral("lg%1.mdb").arg(id), hidden ? 1 : 0, paused ? 1 : 0}));
    }
};

TEST_F(PubFunsDb, RenumberCloseGapsAndKeepsTheLinesOfAVoucherTogether) {
    plat::seam::Script script;
    // Number 3 is missing, so voucher 4 must become 3 with its three lines together, while their
    // order numbers 1 to 3 stay.
    for (auto [pzh, xh] : {std::pair{1, 1}, {1, 2}, {2, 1}, {4, 1}, {4, 2}, {4, 3}}) AddLine(2024, 3, 10, pzh, xh);
    AddLine(2024, 4, 1, 5, 1);  // other months stay as they are
    AddLine(2023, 3, 1, 7, 1);
    EXPECT_TRUE(lg::RenumberPzh(zt, 2024, 3, false));
    EXPECT_EQ(Lines(2024, 3), (QStringList{"10/1/1", "10/1/2", "10/2/1", "10/3/1", "10/3/2", "10/3/3"}));
    EXPECT_EQ(Lines(2024, 4), QStringList{"1/5/1"});
    EXPECT_EQ(Lines(2023, 3), QStringList{"1/7/1"});
    EXPECT_EQ(script.Messages(), QStringList());
}

TEST_F(PubFunsDb, RenumberOfAMonthNumberedOneToNWritesNothing) {
    plat::seam::Script script;
    for (int pzh : {1, 2, 3}) AddLine(2024, 3, pzh, pzh, 1);
    ASSERT_TRUE(lg::ExecSql(zt, "create table upd(n integer)"));
    // The trigger adds a row to upd for each updated row of pzGL. An empty upd therefore proves
    // that no update was made at all, even one that wrote the same number again.
    ASSERT_TRUE(lg::ExecSql(zt, "create trigger count_upd after update on pzGL begin insert into upd values(1); end"));
    EXPECT_FALSE(lg::RenumberPzh(zt, 2024, 3, false));
    EXPECT_FALSE(lg::RenumberPzh(zt, 2024, 5, false));  // a month without vouchers
    EXPECT_EQ(lg::GetRecordCount(zt, "select * from upd"), 0);
    EXPECT_EQ(script.Messages(), QStringList());
}

TEST_F(PubFunsDb, RenumberByDayOrdersByDayThenByOldNumber) {
    plat::seam::Script script;
    AddLine(2024, 3, 20, 1, 1);
    AddLine(2024, 3, 5, 3, 1);
    AddLine(2024, 3, 5, 3, 2);
    AddLine(2024, 3, 5, 2, 1);
    AddLine(2024, 3, 12, 4, 1);
    EXPECT_TRUE(lg::RenumberPzh(zt, 2024, 3, true));
    // Sorted by day and then old number, the vouchers are day 5 no. 2, day 5 no. 3, day 12 no. 4
    // and day 20 no. 1, which become 1, 2, 3 and 4. The list shows them in the order of insertion.
    EXPECT_EQ(Lines(2024, 3), (QStringList{"20/4/1", "5/2/1", "5/2/2", "5/1/1", "12/3/1"}));
    EXPECT_TRUE(lg::RenumberPzh(zt, 2024, 6, true));  // by day it always reports a renumbering
}

// A failure half-way must leave the old numbers: without one transaction the month would be
// left half renumbered, with two vouchers sharing a number.
TEST_F(PubFunsDb, RenumberFailingHalfWayLeavesTheMonthUnchanged) {
    // Closing the gaps would turn 2, 3, 5, 7 into 1, 2, 3, 4, so every voucher needs a change and
    // the trigger stops the one that moves 5 to 3.
    for (int pzh : {2, 3, 5, 7}) AddLine(2024, 3, 1, pzh, 1);
    ASSERT_TRUE(lg::ExecSql(zt,
                            "create trigger fail_third before update of pzh on pzGL when new.pzh = 3 "
                            "begin select raise(abort, 'injected failure'); end"));
    plat::seam::Script script;
    script.Message(QStringLiteral("●错误信息："));
    EXPECT_FALSE(lg::RenumberPzh(zt, 2024, 3, false));
    // value(0) gives an empty string when no message was recorded, so the check fails cleanly
    // instead of reading past the end.
    EXPECT_TRUE(script.Messages().value(0).contains("injected failure")) << script.Messages().value(0).toStdString();
    EXPECT_EQ(Lines(2024, 3), (QStringList{"1/2/1", "1/3/1", "1/5/1", "1/7/1"}));
}

TEST_F(PubFunsDb, AccountSetListsLeaveOutHiddenAndOptionallyPausedSets) {
    AddZt(1, "02", QStringLiteral("乙公司"), false, false);
    AddZt(2, "01", QStringLiteral("甲公司"), false, true);
    // Its xh "00" would sort first, so a hidden set that slipped through would show at the top.
    AddZt(3, "00", QStringLiteral("丙公司"), true, false);
    AddZt(4, "01", QStringLiteral("丁公司"), false, false);
    plat::seam::Script script;
    lg::Query q;

    QComboBox cmb;
    // The old entry must be gone afterwards, which shows that the helper empties the box before
    // filling it.
    cmb.addItem("stale");
    ASSERT_TRUE(lg::FillZtComboBox(q, &cmb, true));
    QStringList items;
    for (int i = 0; i < cmb.count(); ++i) items.append(cmb.itemText(i));
    EXPECT_EQ(items, (QStringList{QStringLiteral("甲公司"), QStringLiteral("丁公司"), QStringLiteral("乙公司")}));
    // Item n is row n of the query, which stays open after its last row.
    ASSERT_TRUE(q && q->Active());
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->RecordCount(), 3);
    // Record numbers start at 1, so 2 is the second entry of the box, the set with id 4. The two
    // sets with xh "01" stand in the order of their ids.
    q->SetRecNo(2);
    EXPECT_EQ(q->AsString("dbname"), "lg4.mdb");

    QListWidget lst;
    // The same query object is opened again, now without paused sets, so its rows match this list
    // and no longer the combo box.
    ASSERT_TRUE(lg::FillZtListBox(q, &lst, false));
    ASSERT_EQ(lst.count(), 2);
    EXPECT_EQ(lst.item(0)->text(), QStringLiteral("丁公司"));
    EXPECT_EQ(lst.item(1)->text(), QStringLiteral("乙公司"));
    EXPECT_EQ(q->RecordCount(), 2);

    QListWidget chk;
    ASSERT_TRUE(lg::FillZtCheckListBox(q, &chk, true));
    ASSERT_EQ(chk.count(), 3);
    // Items must carry the checkable flag for the user to tick them, and they start out unticked.
    EXPECT_TRUE(chk.item(0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(chk.item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(script.Messages(), QStringList());
}

TEST_F(PubFunsDb, EmptyAccountSetListsSayHowToGetOne) {
    AddZt(1, "01", QStringLiteral("甲公司"), false, true);  // paused only
    AddZt(2, "02", QStringLiteral("乙公司"), true, false);  // hidden
    lg::Query q;
    QComboBox cmb;
    plat::seam::Script script;
    // With paused sets left out, the text has to mention both causes, because a set may exist and
    // merely be paused.
    script.Message(QStringLiteral("账套被暂停"));
    EXPECT_FALSE(lg::FillZtComboBox(q, &cmb, false));
    EXPECT_EQ(script.Messages().value(0), QStringLiteral("系统中没有账套  或 \n\n账套被暂停而无法更改其中的数据！\n\n"
                                                         "注：可在[账套管理]-[创建账套]中增加账套；\n"
                                                         "　　可在[账套管理]-[删除或暂停账套]中恢复被暂停的账套。"));
    EXPECT_EQ(cmb.count(), 0);

    ASSERT_TRUE(lg::ExecSql("lgSys.mdb", "delete from ztGL"));
    QListWidget lst;
    lst.addItem("stale");
    script.Message(QStringLiteral("系统中没有账套，你可以："));
    EXPECT_FALSE(lg::FillZtListBox(q, &lst, true));
    // Messages accumulate over the test, so the second one has index 1.
    EXPECT_EQ(script.Messages().value(1),
              QStringLiteral("系统中没有账套，你可以：\n\n１、在【账套管理－－创建新账套】处创建一个"
                             "账套；或\n\n２、点击左下【看演示、学操作】，先学习如何操作本软件。"));
    // The old entry is removed even when the call fails, so no set that is gone can be picked.
    EXPECT_EQ(lst.count(), 0);
}

TEST_F(PubFunsDb, SearchFilterFindsCodesNamesAndSearchCodes) {
    plat::seam::Script script;  // a database error fails the test instead of waiting on a dialog
    // The search code GH is in capitals on purpose: the text "gh" has to find it through both the
    // row filter and the engine.
    const char* rows[][3] = {{"1001", "库存现金", "kcxj"},
                             {"1002", "银行存款", "yxck"},
                             {"100201", "工行", "GH"},
                             {"2202", "应付账款", "yfzk"}};
    for (auto& r : rows)
        ASSERT_TRUE(
            lg::ExecSqlArgs(zt, "insert into kjkmGL(dm, mc, py) values(?,?,?)", {r[0], QString::fromUtf8(r[1]), r[2]}));
    struct {
        const char* name;
        QString text;
        QString codeColumn;
        QStringList found;
    } cases[] = {
        {"pinyin prefix", "yx", "", {"1002"}},
        {"pinyin without regard to case", "gh", "", {"100201"}},
        {"name prefix", QStringLiteral("银行"), "", {"1002"}},
        {"name contains", QStringLiteral("存"), "", {"1001", "1002"}},
        {"code prefix", "100", "dm", {"1001", "1002", "100201"}},
        {"no code column", "100", "", {}},
        {"a quote in the text", "o'k", "dm", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString filter = lg::BuildSearchFilter(c.codeColumn, "py", "wb", "mc", c.text);
        // As a filter of the fetched rows ...
        lg::Query q;
        ASSERT_TRUE(lg::OpenQuery(q, zt, "select * from kjkmGL order by dm"));
        // The same filter text is used in two places, on rows already fetched and in SQL, and both
        // must select the same accounts.
        ASSERT_TRUE(q->SetFilter(filter)) << filter.toStdString();
        QStringList got;
        for (q->First(); !q->Eof(); q->Next()) got.append(q->AsString("dm"));
        EXPECT_EQ(got, c.found);
        // ... and as a condition of the engine, under the columns' `lg` collation.
        ASSERT_TRUE(lg::OpenQuery(q, zt, "select dm from kjkmGL where " + filter + " order by dm"));
        got.clear();
        for (q->First(); !q->Eof(); q->Next()) got.append(q->AsString("dm"));
        EXPECT_EQ(got, c.found);
    }
    // The prefix range alone holds a name that begins with the text only in GBK order: in code
    // point order 存 (U+5B58) lies above 做 (U+505A), so 银行存款 would fall outside.
    const QString filter = lg::BuildSearchFilter("", "", "", "mc", QStringLiteral("银行"));
    // Cutting off the like clause leaves the range on its own. Otherwise the like would find 银行存款
    // by itself and hide a wrong sort order.
    const QString range = filter.left(filter.indexOf(" or ( mc like"));
    EXPECT_EQ(range, QStringLiteral("( mc >= '银行' and mc <= '银行做')"));
    lg::Query q;
    ASSERT_TRUE(lg::OpenQuery(q, zt, "select * from kjkmGL order by dm"));
    ASSERT_TRUE(q->SetFilter(range));
    EXPECT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(lg::GetRecordCount(zt, "select dm from kjkmGL where " + range), 1);
}

TEST_F(PubFunsDb, LongestAccountCodeOrTheDefault) {
    plat::seam::Script script;
    EXPECT_EQ(lg::GetMaxKjdmLength(zt, 12), 12);  // no account yet
    ASSERT_TRUE(lg::ExecSql(zt, "insert into kjkmGL(dm, mc) values('1002', 'a'), ('100201', 'b')"));
    // The longest code, 100201, has 6 characters. The default of 12 applies to an empty table and
    // is no lower limit.
    EXPECT_EQ(lg::GetMaxKjdmLength(zt, 12), 6);
}

}  // namespace

// The set list and its two period lists keep one current row; a row one list lacks is passed
// over there. Ticking all and none reaches every item.
TEST(ZtLists, SameRowInEachListAndTickingAll) {
    QListWidget sets, start, booking;
    for (const char* t : {"a", "b", "c"}) {
        // Passing the list as parent also appends the item to it, so no addItem is needed for
        // sets.
        auto* it = new QListWidgetItem(QString::fromLatin1(t), &sets);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
        start.addItem(QString::fromLatin1(t));
    }
    booking.addItem(QStringLiteral("only one"));
    lg::SelectSameRow({&sets, &start, &booking}, 2);
    EXPECT_EQ(sets.currentRow(), 2);
    EXPECT_EQ(start.currentRow(), 2);
    // Rows count from 0 and this list has just row 0, so row 2 does not exist; -1 means that no
    // row is current.
    EXPECT_EQ(booking.currentRow(), -1);
    lg::TickAllItems(&sets, true);
    for (int i = 0; i < sets.count(); ++i) EXPECT_EQ(sets.item(i)->checkState(), Qt::Checked);
    // Clearing is tested after ticking, since the items began unticked and a call that did nothing
    // would otherwise pass.
    lg::TickAllItems(&sets, false);
    for (int i = 0; i < sets.count(); ++i) EXPECT_EQ(sets.item(i)->checkState(), Qt::Unchecked);
}
