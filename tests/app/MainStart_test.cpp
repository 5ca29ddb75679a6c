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

const QString kNoSetHint = QStringLiteral(
    "系统中没有账套，你可以：\r\r１、在【账套管理－－创建新账套】处创建一个账套；或\r\r２、点击左下【看演示、学操作】，"
    "先学习如何操作本软件。");

class MainStartTest : public ::testing::Test {
protected:
    lgtest::TempInstall inst;
    void TearDown() override {
        delete lg::frmMain;
        lg::OperatorName.clear();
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
    s.Modal(QStringLiteral("lg::TfrmLogin"), LogIn);
    s.Message(kNoSetHint);
    ASSERT_TRUE(lg::LoginAndShowMain());
    ASSERT_NE(lg::frmMain, nullptr);
    EXPECT_TRUE(lg::frmMain->isVisible());
    EXPECT_EQ(lg::frmLogin, nullptr);
    EXPECT_EQ(lg::frmMain->lblStatus->text(), QStringLiteral("操作员：管理员；财务数据所在文件夹：") + inst.Root());
}

TEST_F(MainStartTest, OneAccountSetFileSilencesTheHint) {
    QFile f(inst.SysData() + QStringLiteral("lg1.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFile other(inst.SysData() + QStringLiteral("LG2.mdb"));  // another name on Linux
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    EXPECT_EQ(lg::CountAccountSetFiles(), 1);
    plat::seam::Script s;
    s.Modal(QStringLiteral("lg::TfrmLogin"), LogIn);
    ASSERT_TRUE(lg::LoginAndShowMain());
}

TEST_F(MainStartTest, NoLoginNoProgram) {
    plat::seam::Script s;
    s.Modal(QStringLiteral("lg::TfrmLogin"), [](plat::Form& f) {
        auto& login = static_cast<lg::TfrmLogin&>(f);
        lgtest::Click(login.btnExit);
        return login.ModalResult();
    });
    EXPECT_FALSE(lg::LoginAndShowMain());
    EXPECT_EQ(lg::frmMain, nullptr);
    EXPECT_EQ(lg::frmLogin, nullptr);
}

}  // namespace
