#include <gtest/gtest.h>

#include "core/MyPubStatus.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MyRights.h"
#include "platform/forms/Seam.h"
#include "tests/core/ui/UiTestPrint.h"

namespace {

using namespace Qt::StringLiterals;

// A rights string with "0" at the given rows (1-based) and "1" elsewhere, `length` long.
QString Denying(std::initializer_list<int> rows, int length = 120) {
    QString s(length, '1');
    for (int r : rows) s[r - 1] = '0';
    return s;
}

class RightsTest : public ::testing::Test {
protected:
    void SetUp() override { lg::InitRightsTable(); }
    void TearDown() override { lg::OperatorRights.clear(); }
};

TEST_F(RightsTest, TableKeepsTheStoredPositions) {
    ASSERT_EQ(lg::RightsTable.size(), 64);
    struct Case {
        int row;
        int code;
        QString caption;
    } cases[] = {
        {1, 10, u"账套管理"_s},         {9, 18, u"　　隐藏账套"_s},  {22, 40, u"　期末自动生成凭证的设置"_s},
        {36, 71, u"　凭证一览表"_s},    {52, 94, u"　库存表、进销存表"_s}, {62, 108, u"　摘要维护"_s},
        {63, 96, u"　动态丁字账"_s},    {64, 44, u"　　从别处导入"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(lg::RightsRowOf(c.code), c.row);
        EXPECT_EQ(lg::RightsTable[c.row - 1].caption, c.caption);
    }
}

TEST_F(RightsTest, EveryCodeTheMainWindowChecksHasARow) {
    for (const lg::MainItem& it : lg::MainItems()) {
        SCOPED_TRACE(it.caption);
        EXPECT_GT(lg::RightsRowOf(it.rightGroup), 0);
        EXPECT_GT(lg::RightsRowOf(it.rightItem), 0);
    }
}

TEST_F(RightsTest, HasRightGrantsOrShowsTheDenial) {
    struct Case {
        const char* name;
        int group;
        int item;
        QString rights;
        QString message;  // empty: granted without a message
    } cases[] = {
        {"empty string grants everything", 70, 71, u""_s, {}},
        {"item denied", 70, 71, Denying({36}), u"对不起！你没有【输出：基本--凭证一览表】的权限！"_s},
        {"group denied alone", 70, 71, Denying({35}), u"对不起！你没有【输出：基本】的权限！"_s},
        {"item form wins when both are denied", 70, 71, Denying({35, 36}),
         u"对不起！你没有【输出：基本--凭证一览表】的权限！"_s},
        {"stock tables denied", 90, 94, Denying({52}), u"对不起！你没有【输出：增强--库存表、进销存表】的权限！"_s},
        {"T-accounts live on row 63", 90, 96, Denying({52}), {}},
        {"row 63 denied", 90, 96, Denying({63}), u"对不起！你没有【输出：增强--动态丁字账】的权限！"_s},
        {"62 stored characters grant rows 63 and 64", 30, 44, Denying({}, 62), {}},
        {"short string grants the missing positions only", 70, 71, Denying({1}, 30), {}},
        {"short string still denies what it holds", 10, 11, Denying({2}, 30),
         u"对不起！你没有【账套管理--创建新账套】的权限！"_s},
        {"nested captions lose every ideographic space", 10, 13, Denying({4}),
         u"对不起！你没有【账套管理--复制账套】的权限！"_s},
        {"a row used as a group", 40, 42, Denying({24}), u"对不起！你没有【期末自动生成凭证的设置--删除】的权限！"_s},
        {"only 0 denies", 70, 71, QString(34, '1') + u"xx"_s, {}},
        {"an unknown code is denied", 70, 99, u""_s, u"对不起！你没有【输出：基本--99】的权限！"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lg::OperatorRights = c.rights;
        plat::seam::Script s;
        if (!c.message.isEmpty()) s.Message(c.message);
        EXPECT_EQ(lg::HasRight(c.group, c.item), c.message.isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(s.Messages(), QStringList{c.message});
        }
    }
}

TEST_F(RightsTest, PadRightsFillsWithOnesTo120) {
    const QString padded = lg::PadRights(u"010"_s);
    EXPECT_EQ(padded.size(), 120);
    EXPECT_EQ(padded.left(4), u"0101"_s);
    EXPECT_EQ(padded.count('1'), 118);
    EXPECT_EQ(lg::PadRights(QString(130, '0')).size(), 130);
}

TEST(Passwords, NormalisingTrimsAndLowersOnlyAToZ) {
    EXPECT_EQ(lg::NormalizeOperatorText(u"  AbC xY "_s), u"abc xy"_s);
    EXPECT_EQ(lg::NormalizeOperatorText(u"ＡＢ张"_s), u"ＡＢ张"_s);  // full-width letters stay
}

TEST(Passwords, HashRecordsAreSaltedAndVerifyWithoutRegardToCaseAndBlanks) {
    const QString rec = lg::MakePasswordRecord(u"secret"_s);
    const QString again = lg::MakePasswordRecord(u"secret"_s);
    ASSERT_GT(rec.size(), 10);
    EXPECT_TRUE(lg::IsPasswordHashRecord(rec));
    EXPECT_NE(rec, again);  // a fresh salt each time
    struct Case {
        QString typed;
        bool ok;
    } cases[] = {{u"secret"_s, true},   {u"SECRET"_s, true}, {u"SeCrEt"_s, true}, {u"  secret  "_s, true},
                 {u"secret1"_s, false}, {u""_s, false},      {u"secre"_s, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        bool replace = true;
        EXPECT_EQ(lg::PasswordMatches(rec, c.typed, &replace), c.ok);
        EXPECT_FALSE(replace);  // a hash record is never replaced
    }
    EXPECT_TRUE(lg::PasswordMatches(again, u"Secret"_s));
}

TEST(Passwords, PlainValuesMatchOnceAndAskForTheirHash) {
    struct Case {
        QString stored;
        QString typed;
        bool ok;
    } cases[] = {{u""_s, u""_s, true},          {u""_s, u"  "_s, true},         {u"Abc12"_s, u" aBC12 "_s, true},
                 {u"abc12"_s, u"abc13"_s, false}, {u"1234567890"_s, u"1234567890"_s, true},
                 {u""_s, u"x"_s, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.stored + "/" + c.typed).toStdString());
        EXPECT_FALSE(lg::IsPasswordHashRecord(c.stored));
        bool replace = false;
        EXPECT_EQ(lg::PasswordMatches(c.stored, c.typed, &replace), c.ok);
        EXPECT_EQ(replace, c.ok);
    }
}

TEST(Passwords, ReconfirmationUsesTheFirstTenCharacters) {
    lg::OperatorPassword = u"abcde12345"_s;
    EXPECT_TRUE(lg::MatchesOperatorPassword(u"ABCDE12345"_s));
    EXPECT_TRUE(lg::MatchesOperatorPassword(u"abcde12345zzz"_s));
    EXPECT_FALSE(lg::MatchesOperatorPassword(u"abcde1234"_s));
    lg::OperatorPassword = u"pw"_s;
    EXPECT_TRUE(lg::MatchesOperatorPassword(u" PW "_s));
    EXPECT_FALSE(lg::MatchesOperatorPassword(u""_s));
    lg::OperatorPassword.clear();
}

}  // namespace
