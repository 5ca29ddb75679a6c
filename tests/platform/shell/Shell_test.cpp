// The shell's dealings with the desktop, through the scoped hooks with recorded tool output: the
// spreadsheet program chosen in the configured order, files opened with it, input methods of
// fcitx5 and IBus listed and switched, and nothing at all when neither runs.
#include <gtest/gtest.h>

#include <QSet>

#include "platform/shell/Desktop.h"
#include "platform/shell/Ime.h"
#include "platform/shell/Outside.h"

using namespace plat;
using namespace plat::shell;

namespace {

// Programs that "exist" in a test: name -> path.
ScopedFindProgram Programs(const QStringList& names) {
    QSet<QString> have(names.begin(), names.end());
    return ScopedFindProgram([have](const QString& n) { return have.contains(n) ? "/usr/bin/" + n : QString(); });
}

struct Started {
    QString program;
    QStringList args;
};

TEST(SpreadsheetProgram, IsFoundInTheConfiguredOrder) {
    struct Case {
        const char* name;
        QStringList installed;
        bool wpsFirst;
        SpreadsheetKind kind;
        QString program;
    } cases[] = {
        {"calc first, both there", {"localc", "et"}, false, SpreadsheetKind::Calc, "/usr/bin/localc"},
        {"wps first, both there", {"localc", "et"}, true, SpreadsheetKind::Wps, "/usr/bin/et"},
        {"wps first, only calc", {"libreoffice"}, true, SpreadsheetKind::Calc, "/usr/bin/libreoffice"},
        {"calc first, only wps", {"et"}, false, SpreadsheetKind::Wps, "/usr/bin/et"},
        {"only soffice", {"soffice"}, false, SpreadsheetKind::Calc, "/usr/bin/soffice"},
        {"registered program", {"xdg-mime", "xdg-open"}, false, SpreadsheetKind::Registered, "/usr/bin/xdg-open"},
        {"nothing", {"xdg-open"}, false, SpreadsheetKind::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto programs = Programs(c.installed);
        ScopedRunTool tool([](const QString&, const QStringList& args) {
            EXPECT_EQ(args.value(0), "query");
            return ToolOutput{0, "gnumeric.desktop\n"};
        });
        QString why;
        SpreadsheetProgram p = FindSpreadsheetProgram(c.wpsFirst, &why);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.program, c.program);
        EXPECT_EQ(why.isEmpty(), p.Found());
        if (p.kind == SpreadsheetKind::Registered) {
            EXPECT_EQ(p.name, "gnumeric");
        }
    }
}

TEST(SpreadsheetProgram, OpensTheFileWithItsArguments) {
    auto programs = Programs({"libreoffice"});
    QList<Started> started;
    ScopedStartDetached start([&](const QString& p, const QStringList& a) {
        started.append({p, a});
        return true;
    });
    SpreadsheetProgram p = FindSpreadsheetProgram(false);
    EXPECT_TRUE(OpenWithSpreadsheet(p, "/data/报表/a.xlsx"));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].program, "/usr/bin/libreoffice");
    EXPECT_EQ(started[0].args, QStringList({"--calc", "/data/报表/a.xlsx"}));
    EXPECT_FALSE(OpenWithSpreadsheet(SpreadsheetProgram{}, "/x.xlsx"));
}

TEST(Desktop, OpensWithXdgOpenOrGio) {
    ScopedOpenWithDesktop real(nullptr);  // the real opener, over the hooks below
    QList<Started> started;
    ScopedStartDetached start([&](const QString& p, const QStringList& a) {
        started.append({p, a});
        return true;
    });
    {
        auto programs = Programs({"xdg-open", "gio"});
        EXPECT_TRUE(OpenWithDesktop("/o/tarnelhelp.chm"));
    }
    {
        auto programs = Programs({"gio"});
        EXPECT_TRUE(OpenWithDesktop("https://example.org/"));
    }
    {
        auto programs = Programs({});
        EXPECT_FALSE(OpenWithDesktop("/o/x"));
    }
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0].program, "/usr/bin/xdg-open");
    EXPECT_EQ(started[0].args, QStringList({"/o/tarnelhelp.chm"}));
    EXPECT_EQ(started[1].program, "/usr/bin/gio");
    EXPECT_EQ(started[1].args, QStringList({"open", "https://example.org/"}));
}

TEST(InputMethods, NoneWhenNoFrameworkRuns) {
    // The tools are installed but their daemons are not running.
    auto programs = Programs({"fcitx5-remote", "ibus"});
    ScopedRunTool tool([](const QString&, const QStringList&) { return ToolOutput{1, {}}; });
    EXPECT_EQ(RunningImeFramework(), ImeFramework::None);
    EXPECT_TRUE(ListInputSources(10).isEmpty());
    EXPECT_FALSE(ActivateInputSource("pinyin"));
}

const char* kProfile = R"(
[Groups/1]
Name=Other
Default Layout=us
DefaultIM=rime

[Groups/1/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[Groups/0]
# Group Name
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/2]
Name=rime
Layout=

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[GroupOrder]
0=Default
1=Other
)";

TEST(InputMethods, Fcitx5ListsTheCurrentGroupAndSwitches) {
    auto programs = Programs({"fcitx5-remote", "ibus"});
    QList<QStringList> calls;
    ScopedRunTool tool([&](const QString& p, const QStringList& a) {
        EXPECT_EQ(p, "/usr/bin/fcitx5-remote");
        calls << a;
        if (a.isEmpty()) return ToolOutput{0, "1\n"};
        if (a == QStringList{"-q"}) return ToolOutput{0, "Default\n"};
        if (a.value(0) == "-s") return ToolOutput{0, {}};
        return ToolOutput{1, {}};
    });
    ScopedReadConfigFile files([](const QString& path) -> std::optional<QByteArray> {
        if (path.endsWith("/fcitx5/profile")) return QByteArray(kProfile);
        if (path.endsWith("/fcitx5/inputmethod/pinyin.conf"))
            return QByteArray("[InputMethod]\nName=Pinyin\nName[zh_CN]=拼音\nIcon=fcitx-pinyin\nLangCode=zh_CN\n");
        return std::nullopt;
    });
    EXPECT_EQ(RunningImeFramework(), ImeFramework::Fcitx5);
    QList<InputSource> s = ListInputSources(10);
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].id, "keyboard-us");
    EXPECT_EQ(s[0].description, "");
    EXPECT_EQ(s[1].id, "pinyin");
    EXPECT_EQ(s[1].description, QStringLiteral("拼音"));
    EXPECT_EQ(s[2].id, "rime");
    EXPECT_EQ(s[2].description, "rime");  // no description installed: its name
    EXPECT_EQ(ListInputSources(2).size(), 2);
    calls.clear();
    EXPECT_TRUE(ActivateInputSource("pinyin"));
    EXPECT_EQ(calls.last(), QStringList({"-s", "pinyin"}));
}

TEST(InputMethods, IbusListsThePreloadedEnginesAndSwitches) {
    auto programs = Programs({"ibus"});
    QList<QStringList> calls;
    ScopedRunTool tool([&](const QString& p, const QStringList& a) {
        EXPECT_EQ(p, "/usr/bin/ibus");
        calls << a;
        if (a == QStringList{"engine"}) return ToolOutput{0, "xkb:us::eng\n"};
        if (a == QStringList{"read-config"})
            return ToolOutput{0,
                              "SCHEMA: org.freedesktop.ibus.general\n"
                              "  embed-preedit-text: true\n"
                              "  preload-engines: ['xkb:us::eng', 'libpinyin', 'table:wubi-jidian86']\n"
                              "  use-system-keyboard-layout: false\n"};
        if (a == QStringList{"list-engine"})
            return ToolOutput{0,
                              "language: 汉语\n"
                              "  libpinyin - 智能拼音\n"
                              "  table:wubi-jidian86 - 五笔86\n"
                              "language: 英语\n"
                              "  xkb:us::eng - 英语（美国）\n"};
        if (a.value(0) == "engine") return ToolOutput{0, {}};
        return ToolOutput{1, {}};
    });
    EXPECT_EQ(RunningImeFramework(), ImeFramework::IBus);
    QList<InputSource> s = ListInputSources(10);
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].description, "");
    EXPECT_EQ(s[1].description, QStringLiteral("智能拼音"));
    EXPECT_EQ(s[2].id, "table:wubi-jidian86");
    EXPECT_EQ(s[2].description, QStringLiteral("五笔86"));
    EXPECT_TRUE(ActivateInputSource("libpinyin"));
    EXPECT_EQ(calls.last(), QStringList({"engine", "libpinyin"}));
}

TEST(InputMethods, ParsersTakeWhatTheToolsPrint) {
    EXPECT_EQ(ime::ParseFcitx5Profile(kProfile, "Other"), QStringList({"keyboard-us"}));
    EXPECT_EQ(ime::ParseFcitx5Profile(kProfile, "nosuch"), QStringList({"keyboard-us", "pinyin", "rime"}));
    EXPECT_EQ(ime::ParseFcitx5Profile("", ""), QStringList());
    EXPECT_EQ(ime::Fcitx5Name("[InputMethod]\nName=Rime\n"), "Rime");
    EXPECT_EQ(ime::ParseIbusPreload("  preload-engines: @as []\n"), QStringList());
    EXPECT_EQ(ime::ParseIbusPreload("nothing here"), QStringList());
}

}  // namespace
