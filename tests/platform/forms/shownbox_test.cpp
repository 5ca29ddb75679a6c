// The box the dialog layer is showing: reachable while its loop runs, answered through its
// default button, gone once it closes; and the watcher that sees every text first.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QTimer>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Seam.h"

namespace {

struct Seen {
    QString text;
    QString defaultButton;
    bool nested = false;
};

// Looks at the box shown once its loop runs, then answers it through its default button.
void AnswerLater(Seen& seen) {
    QTimer::singleShot(0, [&seen] {
        const plat::ShownBox shown = plat::CurrentMessageBox();
        ASSERT_NE(shown.box, nullptr);
        ASSERT_NE(shown.defaultButton, nullptr);
        seen.text = shown.text;
        seen.defaultButton = shown.defaultButton->text();
        shown.defaultButton->click();
    });
}

TEST(ShownBox, MessageIsReachableWhileShownAndGoneAfter) {
    plat::seam::ScopedRealDialogs real;
    EXPECT_EQ(plat::CurrentMessageBox().box, nullptr);
    Seen seen;
    AnswerLater(seen);
    plat::ShowMessage(QStringLiteral("第一行\r第二行"));
    EXPECT_EQ(seen.text, QStringLiteral("第一行\n第二行"));
    EXPECT_FALSE(seen.defaultButton.isEmpty());
    EXPECT_EQ(plat::CurrentMessageBox().box, nullptr);
}

TEST(ShownBox, QuestionsAnswerYesThroughTheirDefaultButton) {
    plat::seam::ScopedRealDialogs real;
    Seen seen;
    AnswerLater(seen);
    EXPECT_TRUE(plat::Ask(QStringLiteral("确实要删除吗？")));
    EXPECT_EQ(seen.text, QStringLiteral("确实要删除吗？"));
    AnswerLater(seen);
    EXPECT_EQ(plat::AskYesNoCancel(QStringLiteral("保存吗？")), 1);
}

TEST(ShownBox, TheInnermostBoxIsTheCurrentOne) {
    plat::seam::ScopedRealDialogs real;
    Seen inner;
    QString outerAfterInner;
    QTimer::singleShot(0, [&] {
        AnswerLater(inner);
        plat::ShowMessage(QStringLiteral("里面"));
        const plat::ShownBox outer = plat::CurrentMessageBox();
        ASSERT_NE(outer.defaultButton, nullptr);
        outerAfterInner = outer.text;
        outer.defaultButton->click();
    });
    plat::ShowMessage(QStringLiteral("外面"));
    EXPECT_EQ(inner.text, QStringLiteral("里面"));
    EXPECT_EQ(outerAfterInner, QStringLiteral("外面"));
}

TEST(ShownBox, TheWatcherSeesEveryTextUnderAScriptToo) {
    QStringList watched;
    plat::SetMessageWatcher([&](const QString& t) { watched << t; });
    {
        plat::seam::Script s;
        s.Message().Question("", true);
        plat::ShowMessage("a");
        plat::Ask("b");
    }
    plat::SetMessageWatcher({});
    plat::seam::Script s;
    s.Message();
    plat::ShowMessage("c");
    EXPECT_EQ(watched, (QStringList{"a", "b"}));
}

}  // namespace
