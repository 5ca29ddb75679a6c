// The help window: each topic's caption and opening line as the callers expect them, the caption
// emptied between topics, an unknown topic empty, and the text pane filling the window. The
// texts agree with the system: formulas are of the formula language, keys are the buttons'.
#include <gtest/gtest.h>

#include <QMap>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include "core/ui/MyHelp.h"
#include "platform/forms/Seam.h"
#include "tests/support/Fixtures.h"
#include "tests/support/FormulaText.h"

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

// The formulas a topic shows: each "?" up to the blank, stop or bracketed remark after it.
QStringList FormulasOf(const HelpText& t) {
    QStringList out;
    static const QRegularExpression formula(QStringLiteral("\\?([^\\s　（。，]+)"));
    for (const QString& line : t.lines)
        for (const auto& m : formula.globalMatch(line)) out.append(m.captured(1));
    return out;
}

bool IsCodeList(const QString& text) {
    static const QRegularExpression codes(QStringLiteral("^\\d+(或\\d+)*$"));
    return codes.match(text).hasMatch();
}

// Help topics 203 and 411 once gave kind 4 as the closing balance and proposed lg(1122,4) for a
// balance sheet; kind 4 is the year's debit. Every example must be a formula the engine computes.
TEST(HelpTexts, FormulaExamplesAreOfTheFormulaLanguage) {
    for (int topic : {203, 411}) {
        SCOPED_TRACE(topic);
        const HelpText text = HelpTextOf(topic);
        const QStringList formulas = FormulasOf(text);
        EXPECT_FALSE(formulas.isEmpty());
        // Every call the text shows stands in a formula (the pattern lg(科目代码,项目号) aside).
        const QString all = text.lines.join('\n');
        int lgCalls = 0;
        for (const QString& f : formulas) lgCalls += int(f.count(QStringLiteral("lg(")));
        EXPECT_EQ(all.count(QStringLiteral("lg(")) - all.count(QStringLiteral("lg(科目代码")), lgCalls);
        for (const QString& f : formulas) {
            SCOPED_TRACE(f.toStdString());
            EXPECT_EQ(lgtest::FormulaSyntaxFault(f), "");
            const auto calls = lgtest::FormulaCalls(f);
            EXPECT_FALSE(calls.isEmpty());
            for (const auto& call : calls) {
                const QString name = call.name.toUpper();
                if (name == "LG") {
                    EXPECT_GE(call.args.size(), 2);
                    if (call.args.size() < 2) continue;
                    EXPECT_TRUE(IsCodeList(call.args[0])) << call.args[0].toStdString();
                    EXPECT_TRUE(lgtest::IsBalanceFunctionKind(call.args[1].toInt())) << call.args[1].toStdString();
                    // A balance sheet takes balances: the year's start (1) and the month's end (6).
                    if (topic == 411) {
                        EXPECT_TRUE(call.args[1] == "1" || call.args[1] == "6");
                    }
                } else {
                    // Automatic vouchers know lg and the three auxiliary-subject functions only.
                    EXPECT_TRUE(name == QStringLiteral("辅助金额") || name == QStringLiteral("辅助数量") ||
                                name == QStringLiteral("辅助单价"))
                        << name.toStdString();
                    EXPECT_GE(call.args.size(), 3);
                    if (call.args.size() < 3) continue;
                    EXPECT_TRUE(IsCodeList(call.args[0]));
                    bool number = false;
                    call.args[1].toDouble(&number);
                    EXPECT_TRUE(!call.args[1].isEmpty() && !number) << "the subject's name";
                    EXPECT_TRUE(lgtest::IsBalanceFunctionKind(call.args[2].toInt()));
                }
            }
        }
    }
}

TEST(HelpTexts, ItemNumbersOfLgAreTheEngines) {
    const HelpText t = HelpTextOf(203);
    QMap<int, QString> told;
    bool in = false;
    static const QRegularExpression item(QStringLiteral("([1-9])　+([^\\s　]+)"));
    for (const QString& line : t.lines) {
        if (line.contains(QStringLiteral("项目号的含义"))) in = true;
        else if (in && line.trimmed().isEmpty()) break;
        else if (in)
            for (const auto& m : item.globalMatch(line)) told.insert(m.captured(1).toInt(), m.captured(2));
    }
    const QMap<int, QString> engine = {{1, "年初余额"},     {2, "本月借方发生额"}, {3, "本月贷方发生额"},
                                       {4, "本年借方累计"}, {5, "本年贷方累计"},   {6, "期末余额"}};
    for (auto it = engine.cbegin(); it != engine.cend(); ++it)
        EXPECT_EQ(told.value(it.key()).toStdString(), it.value().toStdString()) << it.key();
    EXPECT_EQ(told.size(), engine.size());
}

// Help topic 5 once called Alt+1 "插入凭证" and Alt+X "删除凭证", keys of the buttons that add and
// delete a line. Every Alt key the topic names is followed by the caption of its button.
TEST(HelpTexts, VoucherEntryKeysNameTheirButtons) {
    const QMap<QString, QString> buttons = {{"A", "新增一笔&A"}, {"M", "修改本笔&M"}, {"1", "新增一行&1"},
                                            {"X", "删当前行&X"}, {"S", "保存&S"},     {"Q", "放弃&Q"},
                                            {"Z", "退出&Z"},     {"K", "其他快捷&K"}};
    QMap<QString, QString> told;
    static const QRegularExpression key(QStringLiteral("Alt\\+(\\w)　+([^\\s　]+)"));
    for (const QString& line : HelpTextOf(5).lines)
        for (const auto& m : key.globalMatch(line)) told.insert(m.captured(1), m.captured(2));
    EXPECT_GE(told.size(), 7);
    for (auto it = told.cbegin(); it != told.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(buttons.contains(it.key()));
        EXPECT_EQ((it.value() + "&" + it.key()).toStdString(), buttons[it.key()].toStdString());
    }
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
