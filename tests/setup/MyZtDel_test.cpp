// Pausing, resuming, deleting and hiding account sets: the registry and the files they leave.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyRights.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Seam.h"
#include "setup/MyZtDel.h"
#include "setup/MyZtFiles.h"
#include "tests/core/QueryValue.h"
#include "tests/core/TempInstall.h"
#include "tests/support/Fixtures.h"

namespace {

using plat::seam::Script;

QString One(const QString& sql, const QVariantList& binds = {}) { return lgtest::Value("lgSys.mdb", sql, binds); }

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

class ZtDel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(inst.Ok());
        lg::InitRightsTable();
        lg::OperatorRights.clear();
        lg::OperatorIsAdmin = true;
        LogInWithPassword("pw");
        Set(1, QStringLiteral("一号账套"), true);
        Set(12, QStringLiteral("十二号账套"), true);
        Set(3, QStringLiteral("无文件账套"), false);
    }
    void TearDown() override {
        lg::OperatorIsAdmin = false;
        lg::OperatorCode.clear();
    }
    // Re-confirmation checks the logged-in operator's stored record.
    static void LogInWithPassword(const QString& password) {
        ASSERT_TRUE(lg::ExecSqlArgs(QStringLiteral("lgSys.mdb"),
                                    QStringLiteral("update urGL set mm = ? where bh = '1'"),
                                    {lg::MakePasswordRecord(password)}));
        lg::OperatorCode = QStringLiteral("1");
    }
    void Set(int id, const QString& name, bool withFiles) {
        lg::Connection c;
        ASSERT_TRUE(lg::OpenConnection(c, "lgSys.mdb"));
        const QString db = QStringLiteral("lg%1.mdb").arg(id);
        ASSERT_TRUE(c->Exec("INSERT INTO ztGL(id, xh, mc, dbname) VALUES(?, ?, ?, ?)", {id, id, name, db}).ok);
        if (!withFiles) return;
        ASSERT_TRUE(inst.NewAccountSet(db));
        Touch(inst.SysData() + QStringLiteral("lg%1.ldb").arg(id));  // stale: nobody holds it
        Touch(inst.SysData() + QStringLiteral("报表定义_帐套%1.xlsx").arg(id));
        Touch(lg::ReportDir + QStringLiteral("报表_帐套%1_2016_05.xlsx").arg(id));
    }
    // The window with the named set chosen and the action ticked.
    void Choose(lg::TfrmZtDel& w, const QString& name, QRadioButton* action) {
        const auto items = w.ListBox1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        w.ListBox1->setCurrentItem(items[0]);
        w.ListBox1Click();
        action->click();
    }

    lgtest::TempInstall inst;
};

TEST_F(ZtDel, PauseAndResumeOnlyChangeWhatDiffers) {
    Script s;
    lg::TfrmZtDel w;
    EXPECT_EQ(w.lblZT->text(), QStringLiteral("选择账套( 共 3 个)"));
    Choose(w, QStringLiteral("一号账套"), w.rdoPause);
    EXPECT_TRUE(w.Memo1->toPlainText().contains(QStringLiteral("账套状态：有效")));
    s.Message(QStringLiteral("该账套已暂停使用，但仍可查询或恢复。"));
    w.btnOKClick();
    EXPECT_EQ(One("select Pause from ztGL where id=1"), "1");
    EXPECT_FALSE(w.rdoPause->isChecked());
    Choose(w, QStringLiteral("一号账套"), w.rdoPause);  // already paused: nothing, no message
    w.btnOKClick();
    EXPECT_FALSE(w.rdoPause->isChecked());
    Choose(w, QStringLiteral("一号账套"), w.rdoReuse);
    s.Message(QStringLiteral("该账套已恢复，可以使用。"));
    w.btnOKClick();
    EXPECT_EQ(One("select Pause from ztGL where id=1"), "0");
    EXPECT_TRUE(s.Done());
}

TEST_F(ZtDel, DeleteNeedsAnAdministratorAndTheRightPassword) {
    Script s;
    lg::TfrmZtDel w;
    lg::OperatorIsAdmin = false;
    Choose(w, QStringLiteral("一号账套"), w.rdoDel);
    s.Message(QStringLiteral("对不起，您不是管理员身份，无法删除账套！"));
    w.btnOKClick();
    lg::OperatorIsAdmin = true;
    s.Question(QStringLiteral("确实要删除该账套吗？"), true).Password(QStringLiteral("请输入你进入本软件时"), "px");
    s.Message(QStringLiteral("密码不符，不能删除！"));
    w.btnOKClick();
    EXPECT_TRUE(w.rdoDel->isChecked());  // a refused password keeps the choice
    EXPECT_TRUE(QFileInfo::exists(inst.SysData() + "lg1.mdb"));
    // Capitals and characters past the tenth do not matter.
    LogInWithPassword("abcde12345");
    s.Question({}, true).Password({}, "ABCDE12345zz").Message(QStringLiteral("该账套已被彻底删除！"));
    w.btnOKClick();
    EXPECT_EQ(One("select count(*) from ztGL where id=1"), "0");
    EXPECT_FALSE(QFileInfo::exists(inst.SysData() + "lg1.mdb"));
    EXPECT_FALSE(QFileInfo::exists(inst.SysData() + "lg1.ldb"));
    EXPECT_FALSE(QFileInfo::exists(inst.SysData() + QStringLiteral("报表定义_帐套1.xlsx")));
    EXPECT_FALSE(QFileInfo::exists(lg::ReportDir + QStringLiteral("报表_帐套1_2016_05.xlsx")));
    // Set 12's files begin with the same digit and stay.
    EXPECT_TRUE(QFileInfo::exists(lg::ReportDir + QStringLiteral("报表_帐套12_2016_05.xlsx")));
    EXPECT_TRUE(QFileInfo::exists(inst.SysData() + QStringLiteral("报表定义_帐套12.xlsx")));
    EXPECT_EQ(w.ListBox1->count(), 2);
    EXPECT_TRUE(s.Done());
}

// A set whose file was missing went without a question or a password: one click removed it.
TEST_F(ZtDel, SetWithoutItsFileIsStillConfirmed) {
    Script s;
    lg::TfrmZtDel w;
    Choose(w, QStringLiteral("无文件账套"), w.rdoDel);
    EXPECT_TRUE(w.Memo1->toPlainText().contains(QStringLiteral("lg3.mdb( 该文件不存在 )")));
    s.Question(QStringLiteral("确实要删除该账套吗？"), false);
    w.btnOKClick();
    EXPECT_EQ(One("select count(*) from ztGL where id=3"), "1");
    Choose(w, QStringLiteral("无文件账套"), w.rdoDel);
    s.Question({}, true).Password({}, "pw").Message(QStringLiteral("该账套已删除！"));
    w.btnOKClick();
    EXPECT_EQ(One("select count(*) from ztGL where id=3"), "0");
    EXPECT_TRUE(s.Done());
}

// A set in use lost its row while its open file could not go (or went from under the program
// using it); now nothing of it changes and the message says why.
TEST_F(ZtDel, SetInUseKeepsItsRowAndFiles) {
    lg::Connection user;
    ASSERT_TRUE(lg::OpenConnection(user, "lg1.mdb"));
    const lg::Check c = lg::DeleteZt(1, "lg1.mdb");
    EXPECT_FALSE(c.ok);
    EXPECT_TRUE(c.message.contains(QStringLiteral("正在使用中"))) << c.message.toStdString();
    EXPECT_EQ(One("select count(*) from ztGL where id=1"), "1");
    EXPECT_TRUE(QFileInfo::exists(inst.SysData() + "lg1.mdb"));
    EXPECT_TRUE(QFileInfo::exists(inst.SysData() + QStringLiteral("报表定义_帐套1.xlsx")));
}

// A file that would not go lost its set all the same: the row went first. Now a file that will not
// move aside (here one that another write holds) keeps the set whole, the files moved before it
// put back.
TEST_F(ZtDel, FileThatWillNotMoveKeepsTheSetWhole) {
    const QString held = lg::ReportDir + QStringLiteral("报表_帐套1_2016_05.xlsx");
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const lg::Check c = lg::DeleteZt(1, "lg1.mdb");
    ::close(fd);
    EXPECT_FALSE(c.ok);
    EXPECT_TRUE(c.message.contains(held)) << c.message.toStdString();
    EXPECT_EQ(One("select count(*) from ztGL where id=1"), "1");
    for (const QString& f : {inst.SysData() + "lg1.mdb", inst.SysData() + QStringLiteral("报表定义_帐套1.xlsx"), held})
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(QDir(inst.SysData()).entryList({"*" + lg::kZtDeleting}).isEmpty());
    EXPECT_TRUE(lg::DeleteZt(1, "lg1.mdb").ok);
    EXPECT_FALSE(QFileInfo::exists(held));
}

TEST_F(ZtDel, HideDialogInvertsAndSavesEverySet) {
    lg::Connection c;
    ASSERT_TRUE(lg::OpenConnection(c, "lgSys.mdb"));
    ASSERT_TRUE(c->Exec("UPDATE ztGL SET IsSelect=1 WHERE id=12; UPDATE ztGL SET Pause=1 WHERE id=3").ok);
    lg::CloseConnection(c);
    Script s;
    lg::TfrmZtDel w;
    w.show();
    EXPECT_EQ(w.ListBox1->count(), 2);  // the hidden set is not listed
    s.Password(QStringLiteral("请输入你的登陆密码mm："), "wrong").Message(QStringLiteral("密码不符！"));
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    QApplication::sendEvent(w.ListBox1, &f8);
    s.Password({}, "PW").Modal("lg::TfrmZtDel2", [&](plat::Form& f) {
        auto& d = static_cast<lg::TfrmZtDel2&>(f);
        EXPECT_EQ(d.chkZT->count(), 3);
        lgtest::Click(d.btnInvert);
        d.btnSaveClick();
        return plat::mrOk;
    });
    s.Message(QStringLiteral("保存成功！"));
    QApplication::sendEvent(w.ListBox1, &f8);
    EXPECT_EQ(One("select group_concat(IsSelect, '') from (select IsSelect from ztGL order by id)"), "110");
    EXPECT_EQ(w.ListBox1->count(), 1);
    EXPECT_TRUE(s.Done());
}

}  // namespace
