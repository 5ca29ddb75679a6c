// The help window: each topic's caption and opening line as the callers expect them, the caption
// emptied between topics, an unknown topic empty, and the text pane filling the window.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "core/ui/MyHelp.h"
#include "platform/forms/Seam.h"
#include "tests/support/Fixtures.h"

using namespace lg;

namespace {

QString FirstLine(const HelpText& t) {
    for (const QString& l : t.lines)
        if (!l.trimmed().isEmpty()) return l.trimmed();
    return {};
}

TEST(HelpTexts, CaptionsAndFirstLines) {
    struct Case {
        int topic;
        const char* caption;
        const char* first;  // for topics without caption
    } cases[] = {
        {0, "", "以下是关于【部分复制】账套的说明"},
        {1, "", "●会计科目的增加，删除，修改："},
        {2, "", "启用固定资产功能的步骤，分三种情况："},
        {3, "关于【账套初始余额设置】的说明", nullptr},
        {4, "关于【期末自动生成凭证的设置】的说明", nullptr},
        {5, "关于【凭证输入】的说明", nullptr},
        {8, "关于借贷余一览表预览及导出方法的说明", nullptr},
        {9, "关于明细账操作、打印等方法的说明", nullptr},
        {42, "", "以下以“管理费用”期末转入“本年利润”来说明"},
        {47, "关于２类科目交叉查询表的说明", nullptr},
        {52, "关于导出的四种模式的区别的说明", nullptr},
        {201, "", "●会计科目的属性的设置例子："},
        {203, "关于用公式定义凭证的说明", nullptr},
        {312, "关于如何进行凭证打印设置的说明", nullptr},
        {411, "", "★★★★★★★★ 报表问题主要有以下几种情况　★★★★★★★★"},
        {505, "关于汇总统计的说明", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        HelpText t = HelpTextOf(c.topic);
        EXPECT_EQ(t.caption, QString::fromUtf8(c.caption));
        if (c.first) {
            EXPECT_EQ(FirstLine(t), QString::fromUtf8(c.first));
        }
        EXPECT_GE(t.lines.size(), 8);
    }
    EXPECT_EQ(HelpTextOf(55).caption, "");
    EXPECT_EQ(HelpTextOf(55).lines, QStringList({"", "", ""}));
    for (int none : {6, 7, -1, 999}) {
        SCOPED_TRACE(none);
        EXPECT_TRUE(HelpTextOf(none).caption.isEmpty());
        EXPECT_TRUE(HelpTextOf(none).lines.isEmpty());
    }
    EXPECT_EQ(HelpTopics().size(), 17);
}

TEST(HelpWindow, ShowsTopicsOneAfterAnother) {
    plat::seam::Script s;
    QStringList captions, texts;
    auto look = [&](plat::Form& f) {
        auto& h = static_cast<TfrmHelp&>(f);
        captions << h.Caption();
        texts << h.Memo1->toPlainText();
        EXPECT_TRUE(h.Memo1->isReadOnly());
        return int(plat::mrCancel);
    };
    s.Modal("lg::TfrmHelp", look).Modal("lg::TfrmHelp", look).Modal("lg::TfrmHelp", look);
    ShowHelpTopic(5);
    TfrmHelp* first = frmHelp;
    ShowHelpTopic(411);
    EXPECT_EQ(frmHelp, first);  // created once
    ShowHelpTopic(6);
    ASSERT_EQ(captions.size(), 3);
    EXPECT_EQ(captions[0], QStringLiteral("关于【凭证输入】的说明"));
    EXPECT_EQ(captions[1], "");  // emptied before every topic
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("★★★★★★★★")));
    EXPECT_EQ(captions[2], "");
    EXPECT_EQ(texts[2], "");
    EXPECT_EQ(HelpTopic, 6);
    FreeHelpWindow();
    EXPECT_EQ(frmHelp, nullptr);
}

TEST(HelpWindow, TheTextPaneFillsTheWindow) {
    TfrmHelp h;
    h.show();
    for (QSize size : {QSize(500, 300), QSize(900, 700), QSize(320, 200)}) {
        h.resize(size);
        lgtest::WaitUntil([&] { return h.size() == size; }, 1000);
        EXPECT_EQ(h.Memo1->geometry(), QRect(QPoint(0, 0), h.size()));
    }
    EXPECT_EQ(h.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(h.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(h.Memo1->font().pixelSize(), 15);
}

}  // namespace
