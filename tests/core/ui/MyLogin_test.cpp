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
#include "tests/core/TempInstall.h"
#include "tests/support/Fixtures.h"
#include "tests/support/QStringPrint.h"

namespace {

class LoginTest : public ::testing::Test {
protected:
    lgtest::TempInstall inst;

    void TearDown() override {
        lg::OperatorName.clear();
        lg::OperatorCode.clear();
        lg::OperatorIsAdmin = false;
        lg::OperatorRights.clear();
    }
    static void AddOperator(const QString& code, const QString& name, const QString& mm, bool admin,
                            const QString& rights = {}) {
        ASSERT_TRUE(lg::ExecSqlArgs(QStringLiteral("lgSys.mdb"),
                                    QStringLiteral("insert into urGL (bh, mc, mm, IsAdmin, qx) values (?, ?, ?, ?, ?)"),
                                    {code, name, mm, admin ? 1 : 0, rights}));
    }
    static QString StoredPassword(const QString& code) {
        lg::Query q;
        if (!lg::OpenQueryArgs(q, QStringLiteral("lgSys.mdb"), QStringLiteral("select mm from urGL where bh = ?"),
                               {code}) ||
            q->IsEmpty())
            return QStringLiteral("<none>");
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
    const QString shipped = StoredPassword(QStringLiteral("1"));
    ASSERT_TRUE(lg::IsPasswordHashRecord(shipped));
    {
        plat::seam::Script s;
        lg::TfrmLogin frm;
        EXPECT_EQ(frm.edtBH->text(), QStringLiteral("1"));
        EXPECT_EQ(frm.edtMC->text(), QStringLiteral("管理员"));
        EXPECT_EQ(frm.pnlHint->text(),
                  QStringLiteral("系统中默认操作员代号为 1，密码为空；您也可点击[操作员管理]增加新操作员。"));
        EXPECT_EQ(frm.edtMM->echoMode(), QLineEdit::Password);
        EXPECT_EQ(frm.edtMM->maxLength(), 10);
        EXPECT_EQ(lg::RightsTable.size(), 64);
        frm.show();
        lgtest::Click(frm.btnLogin);
        EXPECT_EQ(frm.ModalResult(), plat::mrOk);
    }
    EXPECT_EQ(lg::OperatorName, QStringLiteral("管理员"));
    EXPECT_TRUE(lg::OperatorIsAdmin);
    EXPECT_EQ(lg::OperatorCode, QStringLiteral("1"));
    const QString mm = StoredPassword(QStringLiteral("1"));
    EXPECT_EQ(mm, shipped);

    // The next login checks the hash.
    lg::OperatorName.clear();
    plat::seam::Script s;
    auto frm = Typed(QStringLiteral("1"), QStringLiteral("   "));
    lgtest::Click(frm->btnLogin);
    EXPECT_EQ(lg::OperatorName, QStringLiteral("管理员"));
    EXPECT_EQ(StoredPassword(QStringLiteral("1")), mm);
}

// Password fields echo "*" for each character, as the windows always did; Qt's style drew a
// bullet ("●").
TEST_F(LoginTest, PasswordFieldsEchoStars) {
    plat::seam::Script s;
    lg::TfrmLogin login;
    lg::TfrmLoginPwd pwd;
    lg::TfrmLoginAdm adm;
    const std::pair<const char*, QLineEdit*> fields[] = {
        {"login", login.edtMM},
        {"new password", pwd.edtNew},
        {"new password again", pwd.edtNew2},
        {"operator password", adm.edtMM},
        {"operator password again", adm.edtMM2},
    };
    for (const auto& [name, edit] : fields) {
        SCOPED_TRACE(name);
        edit->setText(QStringLiteral("ab1 中"));
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(edit->displayText(), QStringLiteral("*****"));
        EXPECT_EQ(edit->text(), QStringLiteral("ab1 中"));
    }
}

// The hint said the default password was empty whatever the build had set it to.
TEST_F(LoginTest, TheHintCallsTheOnlyOperatorsPasswordEmptyOnlyWhenItIs) {
    const QString empty = QStringLiteral("系统中默认操作员代号为 1，密码为空；您也可点击[操作员管理]增加新操作员。");
    const QString set = QStringLiteral("系统中默认操作员代号为 1；您也可点击[操作员管理]增加新操作员。");
    struct Case {
        const char* name;
        QString mm;
        QString hint;
    } cases[] = {
        {"hash of the empty password", lg::MakePasswordRecord(QStringLiteral("")), empty},
        {"hash of a password", lg::MakePasswordRecord(QStringLiteral("abc")), set},
        {"old file, plain empty password", QStringLiteral(""), empty},
        {"old file, plain password", QStringLiteral("abc"), set},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(lg::ExecSqlArgs(QStringLiteral("lgSys.mdb"), QStringLiteral("update urGL set mm = ?"), {c.mm}));
        plat::seam::Script s;
        lg::TfrmLogin frm;
        EXPECT_EQ(frm.pnlHint->text(), c.hint);
        EXPECT_EQ(StoredPassword(QStringLiteral("1")), c.mm);  // showing the hint writes nothing
    }
}

TEST_F(LoginTest, CodesAndPasswordsMatchWithoutRegardToCaseAndBlanks) {
    // The code field takes 4 characters, blanks included.
    AddOperator(QStringLiteral("adm"), QStringLiteral("张三"), lg::MakePasswordRecord(QStringLiteral("secret")), false,
                QStringLiteral("0101"));
    struct Case {
        QString code;
        QString password;
        QString message;  // empty: logs in
    } cases[] = {
        {QStringLiteral(" ADM"), QStringLiteral("SECRET"), {}},
        {QStringLiteral("Adm "), QStringLiteral("  secret  "), {}},
        {QStringLiteral("aDm"), QStringLiteral("SeCrEt"), {}},
        {QStringLiteral("adm"), QStringLiteral("secrets"), QStringLiteral("密码错误！")},
        {QStringLiteral("adm"), QStringLiteral(""), QStringLiteral("密码错误！")},
        {QStringLiteral("ad"), QStringLiteral("secret"), QStringLiteral("没有该操作员！")},
        {QStringLiteral("  "), QStringLiteral("secret"), QStringLiteral("请输入操作员代号。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.code + "/" + c.password).toStdString());
        lg::OperatorName.clear();
        plat::seam::Script s;
        if (!c.message.isEmpty()) s.Message(c.message);
        auto frm = Typed(c.code, c.password);
        lgtest::Click(frm->btnLogin);
        EXPECT_EQ(lg::OperatorName, c.message.isEmpty() ? QStringLiteral("张三") : QString());
        if (!c.message.isEmpty()) continue;
        EXPECT_TRUE(frm->edtMM->text().isEmpty());  // the typed password is not kept
        EXPECT_FALSE(lg::OperatorIsAdmin);
        EXPECT_EQ(lg::OperatorRights, QStringLiteral("0101"));
    }
}

TEST_F(LoginTest, APlainPasswordIsAcceptedOnceAndReplacedByItsHash) {
    AddOperator(QStringLiteral("zh"), QStringLiteral("张三"), QStringLiteral("Abc12"), false);
    {
        plat::seam::Script s;
        s.Message(QStringLiteral("密码错误！"));
        auto frm = Typed(QStringLiteral("zh"), QStringLiteral("abc13"));
        lgtest::Click(frm->btnLogin);
    }
    EXPECT_EQ(StoredPassword(QStringLiteral("zh")), QStringLiteral("Abc12"));  // a wrong password writes nothing

    plat::seam::Script s;
    auto frm = Typed(QStringLiteral("zh"), QStringLiteral("ABC12"));
    lgtest::Click(frm->btnLogin);
    EXPECT_EQ(lg::OperatorName, QStringLiteral("张三"));
    const QString mm = StoredPassword(QStringLiteral("zh"));
    ASSERT_TRUE(lg::IsPasswordHashRecord(mm));
    EXPECT_FALSE(mm.contains(QStringLiteral("bc12"), Qt::CaseInsensitive));
    EXPECT_TRUE(lg::PasswordMatches(mm, QStringLiteral("abc12")));

    lg::OperatorName.clear();
    auto again = Typed(QStringLiteral("zh"), QStringLiteral(" abc12"));
    lgtest::Click(again->btnLogin);
    EXPECT_EQ(lg::OperatorName, QStringLiteral("张三"));
}

TEST_F(LoginTest, WithoutOperatorsOnlyManagementHelps) {
    ASSERT_TRUE(lg::ExecSql(QStringLiteral("lgSys.mdb"), QStringLiteral("delete from urGL")));
    plat::seam::Script s;
    s.Message(QStringLiteral("系统中没有操作员，请点击[操作员管理]增加。"));
    auto frm = Typed(QStringLiteral("1"), QStringLiteral(""));
    EXPECT_EQ(frm->pnlHint->text(), QStringLiteral("系统中没有操作员，请点击[操作员管理]增加。"));
    lgtest::Click(frm->btnLogin);
    EXPECT_TRUE(lg::OperatorName.isEmpty());
}

TEST_F(LoginTest, LeavingTheCodeShowsTheFoundNameOrNone) {
    AddOperator(QStringLiteral("kj"), QStringLiteral("王会计"), QStringLiteral(""), false);
    plat::seam::Script s;
    auto frm = Typed(QStringLiteral(" KJ"), QStringLiteral(""));
    EXPECT_EQ(frm->edtMC->text(), QStringLiteral("王会计"));
    for (const QString& code : {QStringLiteral("9"), QStringLiteral(""), QStringLiteral("  ")}) {
        SCOPED_TRACE(code.toStdString());
        frm->edtBH->setText(QStringLiteral("kj"));
        frm->LookUpOperator();
        frm->edtBH->setText(code);
        frm->LookUpOperator();
        EXPECT_TRUE(frm->edtMC->text().isEmpty());
    }
}

TEST_F(LoginTest, ExitSetsNothing) {
    plat::seam::Script s;
    auto frm = Typed(QStringLiteral("1"), QStringLiteral(""));
    lgtest::Click(frm->btnExit);
    EXPECT_EQ(frm->ModalResult(), plat::mrCancel);
    EXPECT_TRUE(lg::OperatorName.isEmpty());
}

TEST_F(LoginTest, EnterMovesFromCodeToPasswordToLogin) {
    plat::seam::Script s;
    auto frm = Typed(QStringLiteral("1"), QStringLiteral(""));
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
    auto frm = Typed(QStringLiteral("1"), QStringLiteral(""));
    s.Modal(QStringLiteral("lg::TfrmLoginPwd"), [&](plat::Form& f) {
        auto& dlg = static_cast<lg::TfrmLoginPwd&>(f);
        EXPECT_EQ(dlg.lblTitle->text(), QStringLiteral("将管理员的密码修改为："));
        EXPECT_EQ(dlg.x(), frm->frameGeometry().right() + 1);
        EXPECT_EQ(dlg.edtNew->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dlg.edtNew2->echoMode(), QLineEdit::Password);
        dlg.edtNew->setText(QStringLiteral("NewPw"));
        dlg.edtNew2->setText(QStringLiteral("newpx"));
        lgtest::Click(dlg.btnSave);
        EXPECT_EQ(dlg.ModalResult(), plat::mrNone);  // stays open
        dlg.edtNew2->setText(QStringLiteral(" newpw"));
        lgtest::Click(dlg.btnSave);
        return dlg.ModalResult();
    });
    s.Message(QStringLiteral("两次密码不符！"));
    s.Message(QStringLiteral("管理员的密码已修改！"));
    EXPECT_EQ(frm->pnlHint->text(),
              QStringLiteral("系统中默认操作员代号为 1，密码为空；您也可点击[操作员管理]增加新操作员。"));
    lgtest::Click(frm->btnPwd);
    EXPECT_TRUE(lg::LoginPwdNew.isEmpty());
    EXPECT_TRUE(lg::OperatorName.isEmpty());  // still to log in
    // The hint called the password empty until the program was started again.
    EXPECT_EQ(frm->pnlHint->text(), QStringLiteral("系统中默认操作员代号为 1；您也可点击[操作员管理]增加新操作员。"));
    EXPECT_TRUE(lg::PasswordMatches(StoredPassword(QStringLiteral("1")), QStringLiteral("newpw")));

    s.Message(QStringLiteral("密码错误！"));
    frm->edtMM->setText(QStringLiteral(""));
    lgtest::Click(frm->btnLogin);
    frm->edtMM->setText(QStringLiteral("NEWPW"));
    lgtest::Click(frm->btnLogin);
    EXPECT_EQ(lg::OperatorName, QStringLiteral("管理员"));
}

TEST_F(LoginTest, PasswordChangeGivenUpChangesNothing) {
    plat::seam::Script s;
    auto frm = Typed(QStringLiteral("1"), QStringLiteral(""));
    s.Modal(QStringLiteral("lg::TfrmLoginPwd"), [](plat::Form& f) {
        auto& dlg = static_cast<lg::TfrmLoginPwd&>(f);
        dlg.edtNew->setText(QStringLiteral("x"));
        dlg.edtNew2->setText(QStringLiteral("x"));
        lgtest::Click(dlg.btnCancel);
        return dlg.ModalResult();
    });
    lgtest::Click(frm->btnPwd);
    EXPECT_TRUE(lg::PasswordMatches(StoredPassword(QStringLiteral("1")), QStringLiteral("")));
    EXPECT_FALSE(lg::PasswordMatches(StoredPassword(QStringLiteral("1")), QStringLiteral("x")));
}

// Who may open operator management: anybody while there is no operator, the operator with a
// valid login while there is one, an administrator with a valid login when there are more.
TEST_F(LoginTest, OperatorManagementEntryRules) {
    const QString refusal = QStringLiteral("对不起，您不是管理员身份，无法进入。");
    struct Case {
        const char* name;
        QList<std::tuple<QString, bool>> operators;  // code (its plain password too), administrator
        QString code;
        QString password;
        QString message;  // empty: opens
    } cases[] = {
        {"none: opens at once", {}, QStringLiteral(""), QStringLiteral(""), {}},
        {"one operator, not an administrator",
         {{QStringLiteral("a"), false}},
         QStringLiteral("a"),
         QStringLiteral("a"),
         {}},
        {"one operator, wrong password",
         {{QStringLiteral("a"), false}},
         QStringLiteral("a"),
         QStringLiteral("b"),
         QStringLiteral("密码错误！")},
        {"several, an administrator",
         {{QStringLiteral("a"), true}, {QStringLiteral("b"), false}},
         QStringLiteral("A"),
         QStringLiteral("A"),
         {}},
        {"several, not an administrator",
         {{QStringLiteral("a"), true}, {QStringLiteral("b"), false}},
         QStringLiteral("b"),
         QStringLiteral("b"),
         refusal},
        {"several, no administrator at all",
         {{QStringLiteral("a"), false}, {QStringLiteral("b"), false}},
         QStringLiteral("a"),
         QStringLiteral("a"),
         refusal},
        {"several, no code typed",
         {{QStringLiteral("a"), true}, {QStringLiteral("b"), false}},
         QStringLiteral(""),
         QStringLiteral(""),
         QStringLiteral("请输入操作员代号。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(lg::ExecSql(QStringLiteral("lgSys.mdb"), QStringLiteral("delete from urGL")));
        for (const auto& [code, admin] : c.operators) AddOperator(code, QStringLiteral("op") + code, code, admin);
        plat::seam::Script s;
        bool opened = false;
        if (c.message.isEmpty())
            s.Modal(QStringLiteral("lg::TfrmLoginAdm"), [&](plat::Form&) {
                opened = true;
                return int(plat::mrCancel);
            });
        else s.Message(c.message);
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
    const QString inUse = QStringLiteral("文件已在使用中");
    // Another process holding the file exclusively, as compaction does.
    const int other =
        ::open(QFile::encodeName(plat::LockFilePath(inst.SysData() + QStringLiteral("lgSys.mdb"))).constData(),
               O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    {
        plat::seam::Script s;
        s.Message(inUse);
        auto frm = Typed(QStringLiteral("1"), QStringLiteral(""));
        EXPECT_EQ(frm->pnlHint->text(), QStringLiteral("无法读取操作员表，不能登录，也不能管理操作员。"));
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
        s.Modal(QStringLiteral("lg::TfrmLoginAdm"), [&](plat::Form&) {
            opened = true;
            return int(plat::mrCancel);
        });
        lgtest::Click(frm->btnAdm);
        EXPECT_TRUE(opened);
    }
    ::close(other);
    plat::SetBusyTimeout(busy);

    // A table that is not there is no empty table either.
    ASSERT_TRUE(lg::ExecSql(QStringLiteral("lgSys.mdb"), QStringLiteral("drop table urGL")));
    plat::seam::Script s;
    s.Message(QStringLiteral("no such table: urGL"));
    auto frm = Typed(QStringLiteral(""), QStringLiteral(""));
    s.Message(QStringLiteral("no such table: urGL"));
    lgtest::Click(frm->btnAdm);
}

// The check itself on a query that was never read.
TEST_F(LoginTest, TheLoginCheckOfAnUnreadQueryNamesIt) {
    plat::Dataset never;
    const lg::LoginCheck c = lg::CheckOperatorLogin(never, QStringLiteral("1"), QStringLiteral(""));
    EXPECT_FALSE(c.ok);
    EXPECT_TRUE(c.message.startsWith(QStringLiteral("无法读取操作员表"))) << c.message.toStdString();
}

}  // namespace
