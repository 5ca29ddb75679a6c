#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QPushButton>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/Seam.h"

namespace {

using plat::seam::Kind;
using plat::seam::Script;

TEST(Seam, AnswersInOrderAndRecords) {
    Script s;
    s.Message(QStringLiteral("保存")).Question(QStringLiteral("删除"), false).Input("", "abc").Password("", "secret");
    plat::ShowMessage(QStringLiteral("保存成功！"));
    EXPECT_FALSE(plat::Ask(QStringLiteral("确实要删除吗？")));
    QString v = "old";
    EXPECT_TRUE(plat::InputBox("", QStringLiteral("名称"), v));
    EXPECT_EQ(v, "abc");
    QString pw;
    EXPECT_TRUE(plat::InputPassword("", QStringLiteral("密码"), pw));
    EXPECT_EQ(pw, "secret");
    ASSERT_EQ(s.Log().size(), 4);
    EXPECT_EQ(s.Messages(), QStringList{QStringLiteral("保存成功！")});
    // A typed password never appears in the log.
    EXPECT_EQ(s.Log()[3].answer, "***");
    EXPECT_TRUE(s.Done());
}

TEST(Seam, UnexpectedCallFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            Script s;
            plat::ShowMessage("surprise");
        },
        "unexpected message");
}

TEST(Seam, MissingCallFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            Script s;
            s.Message("never");
        },
        "never came");
}

TEST(Seam, CancelledInputLeavesValue) {
    Script s;
    s.Input("", "", false);
    QString v = "keep";
    EXPECT_FALSE(plat::InputBox("", "x", v));
    EXPECT_EQ(v, "keep");
}

TEST(Seam, FolderEndsWithSlash) {
    Script s;
    s.Folder("/tmp/out");
    EXPECT_EQ(plat::SelectFolder("", ""), "/tmp/out/");
}

class ProbeForm : public plat::Form {
    Q_OBJECT
public:
    ProbeForm() {
        btnOK = new QPushButton("OK", this);
        connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrOk); });
    }
    QPushButton* btnOK;
    int shows = 0, closes = 0;

protected:
    void FormShow() override { ++shows; }
    void FormClose() override { ++closes; }
};

TEST(Seam, ModalWindowIsDrivenWithoutEventLoop) {
    ProbeForm f;
    Script s;
    s.Modal("ProbeForm", [](plat::Form& form) {
        auto& p = static_cast<ProbeForm&>(form);
        EXPECT_TRUE(p.isVisible());
        p.btnOK->click();
        return plat::mrNone;  // the result set by the click stands
    });
    EXPECT_EQ(f.ShowModal(), plat::mrOk);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.shows, 1);
    EXPECT_EQ(f.closes, 1);
}

}  // namespace

#include "seam_test.moc"
