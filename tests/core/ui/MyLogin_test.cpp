#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QTest>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyLogin.h"
#include "core/ui/MyLoginAdm.h"
#include "core/ui/MyLoginPwd.h"
#include "core/ui/MyRights.h"
#include "platform/db/LockFile.h"
#include "platform/forms/Seam.h"
#include "tests/core/ui/UiTestPrint.h"
#include "tests/core/TempInstall.h"
#include "tests/support/Fixtures.h"

namespace {

using namespace Qt::StringLiterals;

class LoginTest : public ::testing::Test {
protected:
    lgtest::TempInstall inst;

    void TearDown() override {
        lg::OperatorName.clear();
        lg::OperatorPassword.clear();
        lg::OperatorIsAdmin = false;
        lg::OperatorRights.clear();
    }
    static void AddOperator(const QString& code, const QString& name, const QString& mm, bool admin,
                            const QString& rights = {}) {
        ASSERT_TRUE(lg::ExecSqlArgs(u"lgSys.mdb"_s, u"insert into urGL (bh, mc, mm, IsAdmin, qx) values (?, ?, ?, ?, ?)"_s,
                                    {code, name, mm, admin ? 1 : 0, rights}));
    }
    static QString StoredPassword(const QString& code) {
        lg::Query q;
        if (!lg::OpenQueryArgs(q, u"lgSys.mdb"_s, u"select mm from urGL where bh = ?"_s, {code}) || q->IsEmpty())
            return u"<none>"_s;
        return q->AsString("mm");
    }
    // A login window shown as start-up shows it, with code and password typed.
    static std::unique_ptr<lg::TfrmLogin> Typed(const QString& code, const QString& password) {
        auto frm = std::make_unique<lg::TfrmLogin>();
        frm->show();
        frm->edtBH->setText(code);
        frm->LookUpOperator();
        frm->edtMM->setText(password);
        return frm;
    }
};

// The shipped operator's empty password is a hash record from the build on; logging in writes
// nothing (an old file's plain password is the next test's case).
TEST_F(LoginTest, ShippedOperatorLogsInWithTheEmptyPassword) {
    const QString shipped = StoredPassword(u"1"_s);
    ASSERT_TRUE(lg::IsPasswordHashRecord(shipped));
    {
        plat::seam::Script s;
        lg::TfrmLogin frm;
        EXPECT_EQ(frm.edtBH->text(), u"1"_s);
        EXPECT_EQ(frm.edtMC->text(), u"管理员"_s);
        EXPECT_EQ(frm.pnlHint->text(), u"系统中默认操作员代号为 1，密码为空；您也可点击[操作员管理]增加新操作员。"_s);
        EXPECT_EQ(frm.edtMM->echoMode(), QLineEdit::Password);
        EXPECT_EQ(frm.edtMM->maxLength(), 10);
        EXPECT_EQ(lg::RightsTable.size(), 64);
        frm.show();
        lgtest::Click(frm.btnLogin);
        EXPECT_EQ(frm.ModalResult(), plat::mrOk);
    }
    EXPECT_EQ(lg::OperatorName, u"管理员"_s);
    EXPECT_TRUE(lg::OperatorIsAdmin);
    EXPECT_EQ(lg::OperatorPassword, u""_s);
    const QString mm = StoredPassword(u"1"_s);
    EXPECT_EQ(mm, shipped);

    // The next login checks the hash.
    lg::OperatorName.clear();
    plat::seam::Script s;
    auto frm = Typed(u"1"_s, u"   "_s);
    lgtest::Click(frm->btnLogin);
    EXPECT_EQ(lg::OperatorName, u"管理员"_s);
    EXPECT_EQ(StoredPassword(u"1"_s), mm);
}

// Password fields echo "*" for each character, as the windows always did; Qt's style drew a
// bullet ("●").
TEST_F(LoginTest, PasswordFieldsEchoStars) {
    plat::seam::Script s;
    lg::TfrmLogin login;
    lg::TfrmLoginPwd pwd;
    lg::TfrmLoginAdm adm;
    const std::pair<const char*, QLineEdit*> fields[] = {
        {"login", login.edtMM}, {"new password", pwd.edtNew}, {"new password again", pwd.edtNew2},
        {"operator password", adm.edtMM}, {"operator password again", adm.edtMM2},
    };
    for (const auto& [name, edit] : fields) {
        SCOPED_TRACE(name);
        edit->setText(u"ab1 中"_s);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(edit->displayText(), u"*****"_s);
        EXPECT_EQ(edit->text(), u"ab1 中"_s);
    }
}

// The hint said the default password was empty whatever the build had set it to.
TEST_F(LoginTest, TheHintCallsTheOnlyOperatorsPasswordEmptyOnlyWhenItIs) {
    const QString empty = u"系统中默认操作员代号为 1，密码为空；您也可点击[操作员管理]增加新操作员。"_s;
    const QString set = u"系统中默认操作员代号为 1；您也可点击[操作员管理]增加新操作员。"_s;
    struct Case {
        const char* name;
        QString mm;
        QString hint;
    } cases[] = {
        {"hash of the empty password", lg::MakePasswordRecord(u""_s), empty},
        {"hash of a password", lg::MakePasswordRecord(u"abc"_s), set},
        {"old file, plain empty password", u""_s, empty},
        {"old file, plain password", u"abc"_s, set},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(lg::ExecSqlArgs(u"lgSys.mdb"_s, u"update urGL set mm = ?"_s, {c.mm}));
        plat::seam::Script s;
        lg::TfrmLogin frm;
        EXPECT_EQ(frm.pnlHint->text(), c.hint);
        EXPECT_EQ(StoredPassword(u"1"_s), c.mm);  // showing the hint writes nothing
    }
}

TEST_F(LoginTest, CodesAndPasswordsMatchWithoutRegardToCaseAndBlanks) {
    // The code field takes 4 characters, blanks included.
    AddOperator(u"adm"_s, u"张三"_s, lg::MakePasswordRecord(u"secret"_s), false, u"0101"_s);
    struct Case {
        QString code;
        QString password;
        QString message;  // empty: logs in
    } cases[] = {
        {u" ADM"_s, u"SECRET"_s, {}},
        {u"Adm "_s, u"  secret  "_s, {}},
        {u"aDm"_s, u"SeCrEt"_s, {}},
        {u"adm"_s, u"secrets"_s, u"密码错误！"_s},
        {u"adm"_s, u""_s, u"密码错误！"_s},
        {u"ad"_s, u"secret"_s, u"没有该操作员！"_s},
        {u"  "_s, u"secret"_s, u"请输入操作员代号。"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.code + "/" + c.password).toStdString());
        lg::OperatorName.clear();
        plat::seam::Script s;
        if (!c.message.isEmpty()) s.Message(c.message);
        auto frm = Typed(c.code, c.password);
        lgtest::Click(frm->btnLogin);
        EXPECT_EQ(lg::OperatorName, c.message.isEmpty() ? u"张三"_s : QString());
        if (!c.message.isEmpty()) continue;
        EXPECT_EQ(lg::OperatorPassword, u"secret"_s);
        EXPECT_FALSE(lg::OperatorIsAdmin);
        EXPECT_EQ(lg::OperatorRights, u"0101"_s);
    }
}

TEST_F(LoginTest, APlainPasswordIsAcceptedOnceAndReplacedByItsHash) {
    AddOperator(u"zh"_s, u"张三"_s, u"Abc12"_s, false);
    {
        plat::seam::Script s;
        s.Message(u"密码错误！"_s);
        auto frm = Typed(u"zh"_s, u"abc13"_s);
        lgtest::Click(frm->btnLogin);
    }
    EXPECT_EQ(StoredPassword(u"zh"_s), u"Abc12"_s);  // a wrong password writes nothing

    plat::seam::Script s;
    auto frm = Typed(u"zh"_s, u"ABC12"_s);
    lgtest::Click(frm->btnLogin);
    EXPECT_EQ(lg::OperatorName, u"张三"_s);
    const QString mm = StoredPassword(u"zh"_s);
    ASSERT_TRUE(lg::IsPasswordHashRecord(mm));
    EXPECT_FALSE(mm.contains(u"bc12"_s, Qt::CaseInsensitive));
    EXPECT_TRUE(lg::PasswordMatches(mm, u"abc12"_s));

    lg::OperatorName.clear();
    auto again = Typed(u"zh"_s, u" abc12"_s);
    lgtest::Click(again->btnLogin);
    EXPECT_EQ(lg::OperatorName, u"张三"_s);
}

TEST_F(LoginTest, WithoutOperatorsOnlyManagementHelps) {
    ASSERT_TRUE(lg::ExecSql(u"lgSys.mdb"_s, u"delete from urGL"_s));
    plat::seam::Script s;
    s.Message(u"系统中没有操作员，请点击[操作员管理]增加。"_s);
    auto frm = Typed(u"1"_s, u""_s);
    EXPECT_EQ(frm->pnlHint->text(), u"系统中没有操作员，请点击[操作员管理]增加。"_s);
    lgtest::Click(frm->btnLogin);
    EXPECT_TRUE(lg::OperatorName.isEmpty());
}

TEST_F(LoginTest, LeavingTheCodeShowsTheFoundNameOrNone) {
    AddOperator(u"kj"_s, u"王会计"_s, u""_s, false);
    plat::seam::Script s;
    auto frm = Typed(u" KJ"_s, u""_s);
    EXPECT_EQ(frm->edtMC->text(), u"王会计"_s);
    for (const QString& code : {u"9"_s, u""_s, u"  "_s}) {
        SCOPED_TRACE(code.toStdString());
        frm->edtBH->setText(u"kj"_s);
        frm->LookUpOperator();
        frm->edtBH->setText(code);
        frm->LookUpOperator();
        EXPECT_TRUE(frm->edtMC->text().isEmpty());
    }
}

TEST_F(LoginTest, ExitSetsNothing) {
    plat::seam::Script s;
    auto frm = Typed(u"1"_s, u""_s);
    lgtest::Click(frm->btnExit);
    EXPECT_EQ(frm->ModalResult(), plat::mrCancel);
    EXPECT_TRUE(lg::OperatorName.isEmpty());
}

TEST_F(LoginTest, EnterMovesFromCodeToPasswordToLogin) {
    plat::seam::Script s;
    auto frm = Typed(u"1"_s, u""_s);
    frm->activateWindow();
    frm->edtBH->setFocus();
    ASSERT_TRUE(lgtest::WaitUntil([&] { return frm->edtBH->hasFocus(); }));
    QTest::keyClick(frm->edtBH, Qt::Key_Return);
    EXPECT_TRUE(frm->edtMM->hasFocus());
    QTest::keyClick(frm->edtMM, Qt::Key_Return);
    EXPECT_TRUE(frm->btnLogin->hasFocus());
    EXPECT_TRUE(lg::OperatorName.isEmpty());  // moving on is not logging in
}

TEST_F(LoginTest, PasswordChangeNeedsTwoEqualEntriesAndStoresOnlyTheHash) {
    plat::seam::Script s;
    auto frm = Typed(u"1"_s, u""_s);
    s.Modal(u"lg::TfrmLoginPwd"_s, [&](plat::Form& f) {
        auto& dlg = static_cast<lg::TfrmLoginPwd&>(f);
        EXPECT_EQ(dlg.lblTitle->text(), u"将管理员的密码修改为："_s);
        EXPECT_EQ(dlg.x(), frm->frameGeometry().right() + 1);
        EXPECT_EQ(dlg.edtNew->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dlg.edtNew2->echoMode(), QLineEdit::Password);
        dlg.edtNew->setText(u"NewPw"_s);
        dlg.edtNew2->setText(u"newpx"_s);
        lgtest::Click(dlg.btnSave);
        EXPECT_EQ(dlg.ModalResult(), plat::mrNone);  // stays open
        dlg.edtNew2->setText(u" newpw"_s);
        lgtest::Click(dlg.btnSave);
        return dlg.ModalResult();
    });
    s.Message(u"两次密码不符！"_s);
    s.Message(u"管理员的密码已修改！"_s);
    lgtest::Click(frm->btnPwd);
    EXPECT_TRUE(lg::LoginPwdNew.isEmpty());
    EXPECT_TRUE(lg::OperatorName.isEmpty());  // still to log in
    EXPECT_TRUE(lg::PasswordMatches(StoredPassword(u"1"_s), u"newpw"_s));

    s.Message(u"密码错误！"_s);
    frm->edtMM->setText(u""_s);
    lgtest::Click(frm->btnLogin);
    frm->edtMM->setText(u"NEWPW"_s);
    lgtest::Click(frm->btnLogin);
    EXPECT_EQ(lg::OperatorName, u"管理员"_s);
}

TEST_F(LoginTest, PasswordChangeGivenUpChangesNothing) {
    plat::seam::Script s;
    auto frm = Typed(u"1"_s, u""_s);
    s.Modal(u"lg::TfrmLoginPwd"_s, [](plat::Form& f) {
        auto& dlg = static_cast<lg::TfrmLoginPwd&>(f);
        dlg.edtNew->setText(u"x"_s);
        dlg.edtNew2->setText(u"x"_s);
        lgtest::Click(dlg.btnCancel);
        return dlg.ModalResult();
    });
    lgtest::Click(frm->btnPwd);
    EXPECT_TRUE(lg::PasswordMatches(StoredPassword(u"1"_s), u""_s));
    EXPECT_FALSE(lg::PasswordMatches(StoredPassword(u"1"_s), u"x"_s));
}

// Who may open operator management: anybody while there is no operator, the operator with a
// valid login while there is one, an administrator with a valid login when there are more.
TEST_F(LoginTest, OperatorManagementEntryRules) {
    const QString refusal = u"对不起，您不是管理员身份，无法进入。"_s;
    struct Case {
        const char* name;
        QList<std::tuple<QString, bool>> operators;  // code (its plain password too), administrator
        QString code;
        QString password;
        QString message;  // empty: opens
    } cases[] = {
        {"none: opens at once", {}, u""_s, u""_s, {}},
        {"one operator, not an administrator", {{u"a"_s, false}}, u"a"_s, u"a"_s, {}},
        {"one operator, wrong password", {{u"a"_s, false}}, u"a"_s, u"b"_s, u"密码错误！"_s},
        {"several, an administrator", {{u"a"_s, true}, {u"b"_s, false}}, u"A"_s, u"A"_s, {}},
        {"several, not an administrator", {{u"a"_s, true}, {u"b"_s, false}}, u"b"_s, u"b"_s, refusal},
        {"several, no administrator at all", {{u"a"_s, false}, {u"b"_s, false}}, u"a"_s, u"a"_s, refusal},
        {"several, no code typed", {{u"a"_s, true}, {u"b"_s, false}}, u""_s, u""_s, u"请输入操作员代号。"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(lg::ExecSql(u"lgSys.mdb"_s, u"delete from urGL"_s));
        for (const auto& [code, admin] : c.operators) AddOperator(code, u"op"_s + code, code, admin);
        plat::seam::Script s;
        bool opened = false;
        if (c.message.isEmpty())
            s.Modal(u"lg::TfrmLoginAdm"_s, [&](plat::Form&) {
                opened = true;
                return int(plat::mrCancel);
            });
        else
            s.Message(c.message);
        auto frm = Typed(c.code, c.password);
        lgtest::Click(frm->btnAdm);
        EXPECT_EQ(opened, c.message.isEmpty());
        if (opened && !c.operators.isEmpty()) {
            EXPECT_TRUE(frm->pnlHint->text().isEmpty());
        }
    }
}

// With the operator table unreadable when the window opened (the file held by another
// process), the window counted no operator, and operator management opened without a login: a
// new administrator was saved. Not read is not empty: each use reads again, and while that
// fails the database message names the cause and nothing opens.
TEST_F(LoginTest, AnUnreadableOperatorTableOpensNothing) {
    const int busy = plat::BusyTimeout();
    plat::SetBusyTimeout(50);
    const QString inUse = u"文件已在使用中"_s;
    // Another process holding the file exclusively, as compaction does.
    const int other = ::open(QFile::encodeName(plat::LockFilePath(inst.SysData() + u"lgSys.mdb"_s)).constData(),
                             O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    {
        plat::seam::Script s;
        s.Message(inUse);
        auto frm = Typed(u"1"_s, u""_s);
        EXPECT_EQ(frm->pnlHint->text(), u"无法读取操作员表，不能登录，也不能管理操作员。"_s);
        s.Message(inUse);
        lgtest::Click(frm->btnAdm);  // no modal window is scripted: management must not open
        s.Message(inUse);
        lgtest::Click(frm->btnLogin);
        s.Message(inUse);
        lgtest::Click(frm->btnPwd);
        EXPECT_TRUE(lg::OperatorName.isEmpty());
        EXPECT_EQ(s.Messages().size(), 4);

        // Once the file is free again the same window reads the operators and the usual rules hold.
        ::flock(other, LOCK_UN);
        bool opened = false;
        s.Modal(u"lg::TfrmLoginAdm"_s, [&](plat::Form&) {
            opened = true;
            return int(plat::mrCancel);
        });
        lgtest::Click(frm->btnAdm);
        EXPECT_TRUE(opened);
    }
    ::close(other);
    plat::SetBusyTimeout(busy);

    // A table that is not there is no empty table either.
    ASSERT_TRUE(lg::ExecSql(u"lgSys.mdb"_s, u"drop table urGL"_s));
    plat::seam::Script s;
    s.Message(u"no such table: urGL"_s);
    auto frm = Typed(u""_s, u""_s);
    s.Message(u"no such table: urGL"_s);
    lgtest::Click(frm->btnAdm);
}

// The check itself on a query that was never read.
TEST_F(LoginTest, TheLoginCheckOfAnUnreadQueryNamesIt) {
    plat::Dataset never;
    const lg::LoginCheck c = lg::CheckOperatorLogin(never, u"1"_s, u""_s);
    EXPECT_FALSE(c.ok);
    EXPECT_TRUE(c.message.startsWith(u"无法读取操作员表"_s)) << c.message.toStdString();
}

}  // namespace
