#include <gtest/gtest.h>

#include <QFile>

#include "app/Startup.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyLogin.h"
#include "core/ui/MyMain.h"
#include "platform/forms/Seam.h"
#include "tests/core/TempInstall.h"
#include "tests/support/Fixtures.h"

namespace {

using namespace Qt::StringLiterals;

const QString kNoSetHint =
    u"系统中没有账套，你可以：\r\r１、在【账套管理－－创建新账套】处创建一个账套；或\r\r２、点击左下【看演示、学操作】，先学习如何操作本软件。"_s;

class MainStartTest : public ::testing::Test {
protected:
    lgtest::TempInstall inst;
    void TearDown() override {
        delete lg::frmMain;
        lg::OperatorName.clear();
        lg::OperatorPassword.clear();
        lg::OperatorRights.clear();
    }
    static int LogIn(plat::Form& f) {
        auto& login = static_cast<lg::TfrmLogin&>(f);
        EXPECT_NE(lg::frmMain, nullptr);  // the main window exists before login
        EXPECT_FALSE(lg::frmMain->isVisible());
        lgtest::Click(login.btnLogin);
        return login.ModalResult();
    }
};

TEST_F(MainStartTest, LoginShowsTheMainWindowAndTheHintWithoutAccountSets) {
    plat::seam::Script s;
    s.Modal(u"lg::TfrmLogin"_s, LogIn);
    s.Message(kNoSetHint);
    ASSERT_TRUE(lg::LoginAndShowMain());
    ASSERT_NE(lg::frmMain, nullptr);
    EXPECT_TRUE(lg::frmMain->isVisible());
    EXPECT_EQ(lg::frmLogin, nullptr);
    EXPECT_EQ(lg::frmMain->lblStatus->text(), u"操作员：管理员；财务数据所在文件夹："_s + inst.Root());
}

TEST_F(MainStartTest, OneAccountSetFileSilencesTheHint) {
    QFile f(inst.SysData() + u"lg1.mdb"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFile other(inst.SysData() + u"LG2.mdb"_s);  // another name on Linux
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    EXPECT_EQ(lg::CountAccountSetFiles(), 1);
    plat::seam::Script s;
    s.Modal(u"lg::TfrmLogin"_s, LogIn);
    ASSERT_TRUE(lg::LoginAndShowMain());
}

TEST_F(MainStartTest, NoLoginNoProgram) {
    plat::seam::Script s;
    s.Modal(u"lg::TfrmLogin"_s, [](plat::Form& f) {
        auto& login = static_cast<lg::TfrmLogin&>(f);
        lgtest::Click(login.btnExit);
        return login.ModalResult();
    });
    EXPECT_FALSE(lg::LoginAndShowMain());
    EXPECT_EQ(lg::frmMain, nullptr);
    EXPECT_EQ(lg::frmLogin, nullptr);
}

}  // namespace
