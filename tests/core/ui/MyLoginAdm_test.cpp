#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyLoginAdm.h"
#include "core/ui/MyRights.h"
#include "core/ui/MyUserQX.h"
#include "platform/forms/Seam.h"
#include "tests/core/TempInstall.h"
#include "tests/support/Fixtures.h"
#include "tests/support/QStringPrint.h"

namespace {

TEST(OperatorRules, SavingRefusesMissingFieldsDifferentPasswordsAndDuplicates) {
    const QList<lg::OperatorRow> rows = {{1, QStringLiteral("a"), QStringLiteral("张三"), true},
                                         {2, QStringLiteral("b"), QStringLiteral("李四"), false}};
    struct Case {
        const char* name;
        int mode;
        qint64 self;
        QString code, opName, pwd, pwd2;
        QString refusal;
    } cases[] = {
        {"new operator",
         1,
         0,
         QStringLiteral("c"),
         QStringLiteral("王五"),
         QStringLiteral("x"),
         QStringLiteral(" X "),
         {}},
        {"no code", 1, 0, QStringLiteral("  "), QStringLiteral("王五"), QStringLiteral(""), QStringLiteral(""),
         QStringLiteral("代号与名称必须输入")},
        {"no name", 3, 2, QStringLiteral("b"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
         QStringLiteral("代号与名称必须输入")},
        {"passwords differ", 1, 0, QStringLiteral("c"), QStringLiteral("王五"), QStringLiteral("x"),
         QStringLiteral("y"), QStringLiteral("两次密码不符")},
        {"passwords are not asked when modifying",
         3,
         2,
         QStringLiteral("b"),
         QStringLiteral("李四"),
         QStringLiteral("x"),
         QStringLiteral("y"),
         {}},
        {"code taken", 1, 0, QStringLiteral(" A"), QStringLiteral("王五"), QStringLiteral(""), QStringLiteral(""),
         QStringLiteral("代号和名称不能与现有操作员重复！")},
        {"name taken", 1, 0, QStringLiteral("c"), QStringLiteral("李四"), QStringLiteral(""), QStringLiteral(""),
         QStringLiteral("代号和名称不能与现有操作员重复！")},
        {"modifying keeps its own code and name",
         3,
         1,
         QStringLiteral("A"),
         QStringLiteral("张三"),
         QStringLiteral(""),
         QStringLiteral(""),
         {}},
        {"B takes A's name", 3, 2, QStringLiteral("b"), QStringLiteral("张三"), QStringLiteral(""), QStringLiteral(""),
         QStringLiteral("代号和名称不能与现有操作员重复！")},
        {"A takes B's name", 3, 1, QStringLiteral("a"), QStringLiteral("李四"), QStringLiteral(""), QStringLiteral(""),
         QStringLiteral("代号和名称不能与现有操作员重复！")},
        {"A takes B's code", 3, 1, QStringLiteral("B"), QStringLiteral("张三"), QStringLiteral(""), QStringLiteral(""),
         QStringLiteral("代号和名称不能与现有操作员重复！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const lg::Check check = lg::CheckOperatorEntry(rows, c.mode, c.self, c.code, c.opName, c.pwd, c.pwd2);
        EXPECT_EQ(check.ok, c.refusal.isEmpty());
        EXPECT_EQ(check.message, c.refusal);
    }
}

TEST(OperatorRules, AtLeastOneAdministratorStays) {
    const QList<lg::OperatorRow> one = {{1, QStringLiteral("a"), QStringLiteral("a"), true},
                                        {2, QStringLiteral("b"), QStringLiteral("b"), false}};
    const QList<lg::OperatorRow> two = {{1, QStringLiteral("a"), QStringLiteral("a"), true},
                                        {2, QStringLiteral("b"), QStringLiteral("b"), true}};
    EXPECT_TRUE(lg::OperatorAdminForced({}, 1, 0));    // the first operator
    EXPECT_FALSE(lg::OperatorAdminForced(one, 1, 0));  // a later one as ticked
    EXPECT_TRUE(lg::OperatorAdminForced(one, 3, 1));   // the only administrator
    EXPECT_FALSE(lg::OperatorAdminForced(one, 3, 2));
    EXPECT_FALSE(lg::OperatorAdminForced(two, 3, 1));
    EXPECT_EQ(lg::CheckOperatorDelete(one, 1).message, lg::kLastAdminStays);
    EXPECT_FALSE(lg::CheckOperatorDelete(one, 1).ok);
    EXPECT_TRUE(lg::CheckOperatorDelete(one, 2).ok);
    EXPECT_EQ(lg::CheckOperatorDelete(one, 2).message, QString());
    EXPECT_TRUE(lg::CheckOperatorDelete(two, 1).ok);
}

class LoginAdmTest : public ::testing::Test {
protected:
    lgtest::TempInstall inst;
    std::unique_ptr<lg::TfrmLoginAdm> frm;

    void Open() {
        frm = std::make_unique<lg::TfrmLoginAdm>();
        frm->show();
    }
    struct Stored {
        QString code, name, mm, qx;
        bool admin = false;
    };
    static QList<Stored> Operators() {
        lg::Query q;
        QList<Stored> out;
        if (!lg::OpenQuery(q, QStringLiteral("lgSys.mdb"), QStringLiteral("select * from urGL order by bh")))
            return out;
        for (q->First(); !q->Eof(); q->Next())
            out.append(
                {q->AsString("bh"), q->AsString("mc"), q->AsString("mm"), q->AsString("qx"), q->AsBoolean("IsAdmin")});
        return out;
    }
    void Select(const QString& name) {
        const auto items = frm->lstOperators->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        frm->lstOperators->setCurrentItem(items.first());
        frm->lstOperatorsClick();
    }
    void Add(const QString& code, const QString& name, const QString& pwd, const QString& pwd2, bool admin) {
        lgtest::Click(frm->btnAdd);
        EXPECT_EQ(lg::LoginAdmMode, 1);
        EXPECT_EQ(frm->grpInfo->title(), QStringLiteral("增加操作员"));
        frm->edtBH->setText(code);
        frm->edtMC->setText(name);
        frm->edtMM->setText(pwd);
        frm->edtMM2->setText(pwd2);
        frm->chkAdmin->setChecked(admin);
        lgtest::Click(frm->btnSave);
    }
};

TEST_F(LoginAdmTest, TheFirstOperatorIsAlwaysAnAdministratorWithAHashedPassword) {
    ASSERT_TRUE(lg::ExecSql(QStringLiteral("lgSys.mdb"), QStringLiteral("delete from urGL")));
    plat::seam::Script s;
    Open();
    EXPECT_EQ(lg::LoginAdmMode, 0);
    EXPECT_FALSE(frm->edtMM->isVisibleTo(frm.get()));
    Add(QStringLiteral(" KJ"), QStringLiteral("Wang"), QStringLiteral("Pw1"), QStringLiteral("pw1 "), false);
    EXPECT_EQ(lg::LoginAdmMode, 0);
    const auto ops = Operators();
    ASSERT_EQ(ops.size(), 1);
    EXPECT_EQ(ops[0].code, QStringLiteral("kj"));
    EXPECT_EQ(ops[0].name, QStringLiteral("wang"));
    EXPECT_TRUE(ops[0].admin);
    EXPECT_TRUE(ops[0].qx.isEmpty());  // every right until they are set
    EXPECT_TRUE(lg::IsPasswordHashRecord(ops[0].mm));
    EXPECT_TRUE(lg::PasswordMatches(ops[0].mm, QStringLiteral("PW1")));
    EXPECT_EQ(frm->lstOperators->count(), 1);
}

TEST_F(LoginAdmTest, RefusalsLeaveTheFormOpenAndWriteNothing) {
    plat::seam::Script s;
    Open();
    s.Message(QStringLiteral("两次密码不符"));
    Add(QStringLiteral("2"), QStringLiteral("出纳"), QStringLiteral("a"), QStringLiteral("b"), false);
    EXPECT_EQ(lg::LoginAdmMode, 1);
    s.Message(QStringLiteral("代号和名称不能与现有操作员重复！"));
    frm->edtMC->setText(QStringLiteral("管理员"));
    frm->edtMM2->setText(QStringLiteral("a"));
    lgtest::Click(frm->btnSave);
    EXPECT_EQ(Operators().size(), 1);
    lgtest::Click(frm->btnCancel);
    EXPECT_EQ(lg::LoginAdmMode, 0);
    EXPECT_TRUE(frm->lstOperators->isEnabled());
}

TEST_F(LoginAdmTest, ModifyingTheOnlyAdministratorKeepsTheFlag) {
    plat::seam::Script s;
    Open();
    s.Message(QStringLiteral("请选择一个操作员。"));
    lgtest::Click(frm->btnModi);
    Select(QStringLiteral("管理员"));
    lgtest::Click(frm->btnModi);
    EXPECT_EQ(lg::LoginAdmMode, 3);
    EXPECT_EQ(frm->grpInfo->title(), QStringLiteral("修改操作员信息"));
    EXPECT_FALSE(frm->edtMM->isVisibleTo(frm.get()));
    EXPECT_EQ(frm->edtBH->text(), QStringLiteral("1"));
    frm->edtMC->setText(QStringLiteral("老板"));
    frm->chkAdmin->setChecked(false);
    const QString mm = Operators()[0].mm;
    lgtest::Click(frm->btnSave);
    const auto ops = Operators();
    ASSERT_EQ(ops.size(), 1);
    EXPECT_EQ(ops[0].name, QStringLiteral("老板"));
    EXPECT_TRUE(ops[0].admin);
    EXPECT_EQ(ops[0].mm, mm);  // the password is not touched
}

TEST_F(LoginAdmTest, TheLastAdministratorCannotBeDeleted) {
    ASSERT_TRUE(lg::ExecSql(QStringLiteral("lgSys.mdb"),
                            QStringLiteral("insert into urGL (bh, mc, mm, IsAdmin) values ('2', '出纳', '', 0)")));
    plat::seam::Script s;
    Open();
    Select(QStringLiteral("管理员"));
    s.Message(lg::kLastAdminStays);
    lgtest::Click(frm->btnDel);
    EXPECT_EQ(Operators().size(), 2);
    Select(QStringLiteral("出纳"));
    lgtest::Click(frm->btnDel);
    ASSERT_EQ(Operators().size(), 1);
    EXPECT_EQ(frm->lstOperators->count(), 1);
    s.Message(QStringLiteral("请选择一个操作员。"));
    lgtest::Click(frm->btnDel);
}

// The arrow keys choose a name as a click does: "删除" acts on the highlighted operator, not on
// the one clicked before.
TEST_F(LoginAdmTest, ANameChosenWithTheKeysIsTheOneActedOn) {
    ASSERT_TRUE(lg::ExecSql(QStringLiteral("lgSys.mdb"),
                            QStringLiteral("insert into urGL (bh, mc, mm, IsAdmin) values ('2', '出纳', '', 0)")));
    plat::seam::Script s;
    Open();
    Select(QStringLiteral("管理员"));
    QTest::keyClick(frm->lstOperators, Qt::Key_Down);
    EXPECT_EQ(frm->edtBH->text(), QStringLiteral("2"));
    EXPECT_EQ(frm->edtMC->text(), QStringLiteral("出纳"));
    EXPECT_FALSE(frm->chkAdmin->isChecked());
    lgtest::Click(frm->btnDel);
    const auto ops = Operators();
    ASSERT_EQ(ops.size(), 1);
    EXPECT_EQ(ops[0].name, QStringLiteral("管理员"));
}

TEST_F(LoginAdmTest, NameFieldTakesEightBytes) {
    plat::seam::Script s;
    Open();
    lgtest::Click(frm->btnAdd);
    frm->edtMC->setFocus();
    for (QChar c : QStringLiteral("会计主管人员")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(frm->edtMC, &press);
    }
    EXPECT_EQ(frm->edtMC->text(), QStringLiteral("会计主管"));
}

TEST(RightsStrings, TicksAndStoredStrings) {
    const QList<bool> ticks = lg::RightsTicks(QStringLiteral("10x0"), 6);
    EXPECT_EQ(ticks, (QList<bool>{true, false, false, false, true, true}));
    const QString saved = lg::RightsFromTicks({true, false, true});
    EXPECT_EQ(saved.size(), 120);
    EXPECT_EQ(saved.left(4), QStringLiteral("1011"));
    EXPECT_EQ(lg::OperatorLine(QStringLiteral("1"), QStringLiteral("管理员")), QStringLiteral("1     管理员"));
    EXPECT_EQ(lg::OperatorLine(QStringLiteral("abcdefg"), QStringLiteral("x")), QStringLiteral("abcdefx"));
}

TEST_F(LoginAdmTest, RightsWindowFollowsAnOperatorChosenWithTheKeys) {
    ASSERT_TRUE(
        lg::ExecSql(QStringLiteral("lgSys.mdb"),
                    QStringLiteral("insert into urGL (bh, mc, mm, IsAdmin, qx) values ('2', '出纳', '', 0, '0')")));
    plat::seam::Script s;
    lg::TfrmUserQX qx;
    qx.show();
    qx.lstOperators->setCurrentRow(1);  // 管理员, whose rights were never set
    EXPECT_EQ(qx.lblSet->text(), QStringLiteral("请设置：1     管理员"));
    EXPECT_EQ(qx.chkRights->item(0)->checkState(), Qt::Checked);
    QTest::keyClick(qx.lstOperators, Qt::Key_Up);
    EXPECT_EQ(qx.lblSet->text(), QStringLiteral("请设置：2     出纳"));
    EXPECT_EQ(qx.chkRights->item(0)->checkState(), Qt::Unchecked);
    // Saving now stores the rights of the operator shown.
    qx.chkRights->item(1)->setCheckState(Qt::Unchecked);
    s.Message(QStringLiteral("保存完毕！"));
    lgtest::Click(qx.btnSave);
    lg::Query q;
    ASSERT_TRUE(lg::OpenQuery(q, QStringLiteral("lgSys.mdb"), QStringLiteral("select bh, qx from urGL order by bh")));
    EXPECT_TRUE(q->AsString("qx").isEmpty());
    q->Next();
    EXPECT_EQ(q->AsString("qx").left(2), QStringLiteral("00"));
}

TEST_F(LoginAdmTest, RightsWindowStoresOneCharacterPerRowPaddedTo120) {
    ASSERT_TRUE(
        lg::ExecSql(QStringLiteral("lgSys.mdb"),
                    QStringLiteral("insert into urGL (bh, mc, mm, IsAdmin, qx) values ('2', '出纳', '', 0, '0')")));
    plat::seam::Script s;
    lg::TfrmUserQX qx;
    qx.show();
    ASSERT_EQ(qx.lstOperators->count(), 2);
    ASSERT_EQ(qx.chkRights->count(), 64);
    EXPECT_FALSE(qx.btnSave->isEnabled());
    // Ordered by name: 出纳 before 管理员 in the lg collation.
    qx.lstOperators->setCurrentRow(0);
    qx.lstOperatorsClick();
    EXPECT_EQ(qx.lblSet->text(), QStringLiteral("请设置：2     出纳"));
    EXPECT_EQ(qx.chkRights->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(qx.chkRights->item(1)->checkState(), Qt::Checked);
    EXPECT_FALSE(qx.btnSave->isEnabled());
    qx.chkRights->item(35)->setCheckState(Qt::Unchecked);  // 凭证一览表
    EXPECT_TRUE(qx.btnSave->isEnabled());
    s.Message(QStringLiteral("保存完毕！"));
    lgtest::Click(qx.btnSave);
    EXPECT_FALSE(qx.btnSave->isEnabled());
    lg::Query q;
    ASSERT_TRUE(lg::OpenQuery(q, QStringLiteral("lgSys.mdb"), QStringLiteral("select qx from urGL where bh = '2'")));
    const QString stored = q->AsString("qx");
    EXPECT_EQ(stored.size(), 120);
    EXPECT_EQ(stored.left(37), QStringLiteral("0") + QString(34, '1') + QStringLiteral("01"));
    EXPECT_EQ(stored.mid(64), QString(56, '1'));
    // The operator's next login reads it: 凭证一览表 is denied.
    lg::OperatorRights = stored;
    s.Message(QStringLiteral("对不起！你没有【账套管理】的权限！"));
    EXPECT_FALSE(lg::HasRight(10, 11));
    s.Message(QStringLiteral("【输出：基本--凭证一览表】"));
    EXPECT_FALSE(lg::HasRight(70, 71));
    lg::OperatorRights.clear();
}

}  // namespace
