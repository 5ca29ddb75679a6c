// The input-method list of the run parameters and voucher entry, over recorded fcitx5 output.
#include <gtest/gtest.h>

#include <QSet>

#include "core/MyIme.h"
#include "platform/shell/Outside.h"

using namespace lg;
using namespace plat::shell;

namespace {

class ImeTest : public ::testing::Test {
protected:
    QStringList switched;
    ScopedFindProgram programs{
        [](const QString& n) { return n == "fcitx5-remote" ? "/usr/bin/fcitx5-remote" : QString(); }};
    ScopedRunTool tool{[this](const QString&, const QStringList& a) {
        if (a.value(0) == "-s") switched << a.value(1);
        if (a == QStringList{"-q"}) return ToolOutput{0, "Default\n"};
        return ToolOutput{0, "2\n"};
    }};
    ScopedReadConfigFile files{[](const QString& path) -> std::optional<QByteArray> {
        if (path.endsWith("/fcitx5/profile"))
            return QByteArray(
                "[Groups/0]\nName=Default\n[Groups/0/Items/0]\nName=keyboard-us\n[Groups/0/Items/1]\nName=pinyin\n"
                "[Groups/0/Items/2]\nName=wbx\n");
        if (path.endsWith("/pinyin.conf")) return QByteArray("[InputMethod]\nName[zh_CN]=拼音\n");
        if (path.endsWith("/wbx.conf"))
            return QByteArray("[InputMethod]\nName[zh_CN]=五笔字型输入法（极点风格、带拼音反查）\n");
        return std::nullopt;
    }};
    void TearDown() override {
        ImeNames.clear();
        ImeHandles.clear();
        ImeIndex = 1;
    }
};

TEST_F(ImeTest, ListsTheLayoutsWithTheirDescriptions) {
    ImeIndex = 5;
    LoadImeList();
    // A plain layout reads as on Windows; a long description is cut to 28 bytes, whole characters.
    EXPECT_EQ(ImeNames, QStringList({QStringLiteral("英语(美国)"), QStringLiteral("拼音"),
                                     QStringLiteral("五笔字型输入法（极点风格、带")}));
    EXPECT_EQ(ImeHandles, QStringList({"keyboard-us", "pinyin", "wbx"}));
    EXPECT_EQ(ImeIndex, 1);
}

TEST_F(ImeTest, SwitchesToTheChosenAndTheFirst) {
    LoadImeList();
    ImeIndex = 2 + 1;  // IME_chn "2"
    ActivateChosenIme();
    ActivateFirstLayout();
    ImeIndex = 9;  // beyond the list: nothing
    ActivateChosenIme();
    ImeIndex = 0;
    ActivateChosenIme();
    EXPECT_EQ(switched, QStringList({"wbx", "keyboard-us"}));
}

TEST(ImeNone, EmptyListWhenNoFrameworkRuns) {
    ScopedFindProgram none([](const QString&) { return QString(); });
    ImeNames = QStringList{"stale"};
    LoadImeList();
    EXPECT_TRUE(ImeNames.isEmpty());
    ActivateFirstLayout();  // no error, nothing happens
    ActivateChosenIme();
}

}  // namespace
