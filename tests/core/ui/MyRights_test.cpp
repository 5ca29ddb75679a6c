#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MyRights.h"
#include "platform/forms/Seam.h"
#include "tests/core/TempInstall.h"
#include "tests/support/QStringPrint.h"

namespace {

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
        {1, 10, QStringLiteral("账套管理")},
        {9, 18, QStringLiteral("　　隐藏账套")},
        {22, 40, QStringLiteral("　期末自动生成凭证的设置")},
        {36, 71, QStringLiteral("　凭证一览表")},
        {52, 94, QStringLiteral("　库存表、进销存表")},
        {62, 108, QStringLiteral("　摘要维护")},
        {63, 96, QStringLiteral("　动态丁字账")},
        {64, 44, QStringLiteral("　　从别处导入")},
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
        {"empty string grants everything", 70, 71, QStringLiteral(""), {}},
        {"item denied", 70, 71, Denying({36}), QStringLiteral("对不起！你没有【输出：基本--凭证一览表】的权限！")},
        {"group denied alone", 70, 71, Denying({35}), QStringLiteral("对不起！你没有【输出：基本】的权限！")},
        {"item form wins when both are denied", 70, 71, Denying({35, 36}),
         QStringLiteral("对不起！你没有【输出：基本--凭证一览表】的权限！")},
        {"stock tables denied", 90, 94, Denying({52}),
         QStringLiteral("对不起！你没有【输出：增强--库存表、进销存表】的权限！")},
        {"T-accounts live on row 63", 90, 96, Denying({52}), {}},
        {"row 63 denied", 90, 96, Denying({63}), QStringLiteral("对不起！你没有【输出：增强--动态丁字账】的权限！")},
        {"62 stored characters grant rows 63 and 64", 30, 44, Denying({}, 62), {}},
        {"short string grants the missing positions only", 70, 71, Denying({1}, 30), {}},
        {"short string still denies what it holds", 10, 11, Denying({2}, 30),
         QStringLiteral("对不起！你没有【账套管理--创建新账套】的权限！")},
        {"nested captions lose every ideographic space", 10, 13, Denying({4}),
         QStringLiteral("对不起！你没有【账套管理--复制账套】的权限！")},
        {"a row used as a group", 40, 42, Denying({24}),
         QStringLiteral("对不起！你没有【期末自动生成凭证的设置--删除】的权限！")},
        {"only 0 denies", 70, 71, QString(34, '1') + QStringLiteral("xx"), {}},
        {"an unknown code is denied", 70, 99, QStringLiteral(""),
         QStringLiteral("对不起！你没有【输出：基本--99】的权限！")},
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

// The demo's own work passes; a loop that its work opens (a window where the operator clicks) and
// everything after the scope are checked with the operator's rights.
TEST_F(RightsTest, TheDemoActsWithEveryRightOnlyInItsOwnLoop) {
    lg::OperatorRights = Denying({36});
    const QString denial = QStringLiteral("对不起！你没有【输出：基本--凭证一览表】的权限！");
    plat::seam::Script s;
    s.Message(denial).Message(denial);
    bool inNestedLoop = true;
    bool nestedScope = false;
    {
        lg::DemoActingScope acting;
        EXPECT_TRUE(lg::DemoActsNow());
        EXPECT_TRUE(lg::HasRight(70, 71));
        QEventLoop loop;
        QTimer::singleShot(0, [&] {
            inNestedLoop = lg::HasRight(70, 71);
            lg::DemoActingScope tick;  // a tick inside the window the demo opened
            nestedScope = lg::HasRight(70, 71);
            loop.quit();
        });
        loop.exec();
        EXPECT_TRUE(lg::HasRight(70, 71));
    }
    EXPECT_FALSE(inNestedLoop);
    EXPECT_TRUE(nestedScope);
    EXPECT_FALSE(lg::DemoActsNow());
    EXPECT_FALSE(lg::HasRight(70, 71));
    EXPECT_EQ(lg::OperatorRights, Denying({36}));
}

TEST_F(RightsTest, PadRightsFillsWithOnesTo120) {
    const QString padded = lg::PadRights(QStringLiteral("010"));
    EXPECT_EQ(padded.size(), 120);
    EXPECT_EQ(padded.left(4), QStringLiteral("0101"));
    EXPECT_EQ(padded.count('1'), 118);
    EXPECT_EQ(lg::PadRights(QString(130, '0')).size(), 130);
}

TEST(Passwords, NormalisingTrimsAndLowersOnlyAToZ) {
    EXPECT_EQ(lg::NormalizeOperatorText(QStringLiteral("  AbC xY ")), QStringLiteral("abc xy"));
    EXPECT_EQ(lg::NormalizeOperatorText(QStringLiteral("ＡＢ张")),
              QStringLiteral("ＡＢ张"));  // full-width letters stay
}

TEST(Passwords, HashRecordsAreSaltedAndVerifyWithoutRegardToCaseAndBlanks) {
    const QString rec = lg::MakePasswordRecord(QStringLiteral("secret"));
    const QString again = lg::MakePasswordRecord(QStringLiteral("secret"));
    ASSERT_GT(rec.size(), 10);
    EXPECT_TRUE(lg::IsPasswordHashRecord(rec));
    EXPECT_NE(rec, again);  // a fresh salt each time
    struct Case {
        QString typed;
        bool ok;
    } cases[] = {{QStringLiteral("secret"), true},   {QStringLiteral("SECRET"), true},
                 {QStringLiteral("SeCrEt"), true},   {QStringLiteral("  secret  "), true},
                 {QStringLiteral("secret1"), false}, {QStringLiteral(""), false},
                 {QStringLiteral("secre"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        bool replace = true;
        EXPECT_EQ(lg::PasswordMatches(rec, c.typed, &replace), c.ok);
        EXPECT_FALSE(replace);  // a hash record is never replaced
    }
    EXPECT_TRUE(lg::PasswordMatches(again, QStringLiteral("Secret")));
}

TEST(Passwords, PlainValuesMatchOnceAndAskForTheirHash) {
    struct Case {
        QString stored;
        QString typed;
        bool ok;
    } cases[] = {{QStringLiteral(""), QStringLiteral(""), true},
                 {QStringLiteral(""), QStringLiteral("  "), true},
                 {QStringLiteral("Abc12"), QStringLiteral(" aBC12 "), true},
                 {QStringLiteral("abc12"), QStringLiteral("abc13"), false},
                 {QStringLiteral("1234567890"), QStringLiteral("1234567890"), true},
                 {QStringLiteral(""), QStringLiteral("x"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.stored + "/" + c.typed).toStdString());
        EXPECT_FALSE(lg::IsPasswordHashRecord(c.stored));
        bool replace = false;
        EXPECT_EQ(lg::PasswordMatches(c.stored, c.typed, &replace), c.ok);
        EXPECT_EQ(replace, c.ok);
    }
}

// Re-confirmation against the stored record of the logged-in operator, not against what the
// program keeps in memory.
TEST(Passwords, ConfirmationChecksTheStoredRecordOfTheLoggedInOperator) {
    lgtest::TempInstall inst;
    ASSERT_TRUE(
        lg::ExecSqlArgs(QStringLiteral("lgSys.mdb"),
                        QStringLiteral("insert into urGL (bh, mc, mm) values ('a7', '会计', ?), ('a8', '会计', ?)"),
                        {lg::MakePasswordRecord("secret"), lg::MakePasswordRecord("other")}));
    lg::OperatorCode = QStringLiteral("a7");
    // The first ten characters count, trimmed and without regard to case; the typed text is wiped.
    const struct {
        const char* typed;
        bool ok;
    } cases[] = {{" SECRET ", true}, {"secret", true}, {"secretsecr", false}, {"other", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(lg::ConfirmOperatorPassword(typed), c.ok);
        EXPECT_TRUE(typed.isEmpty());
    }
    ASSERT_TRUE(lg::ExecSqlArgs(QStringLiteral("lgSys.mdb"), QStringLiteral("update urGL set mm = ? where bh = 'a7'"),
                                {lg::MakePasswordRecord("abcde12345")}));
    QString longer = QStringLiteral("ABCDE12345zz");
    EXPECT_TRUE(lg::ConfirmOperatorPassword(longer));
    lg::OperatorCode.clear();
    QString typed = QStringLiteral("secret");
    EXPECT_FALSE(lg::ConfirmOperatorPassword(typed));
}

}  // namespace
