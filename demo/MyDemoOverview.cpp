// The overview: a tour of the main window's groups and items that changes nothing.
#include "demo/MyDemoScript.h"

namespace lg::demoscript {

// Runs one case for the current DemoTick and returns; nothing here moves DemoTick on. Caption(1)
// goes with a different subtitle at ticks 2, 4 and 7, each time after a Point at another group
// label, so moving a tick across a group label would pair the text with the wrong item. A tick
// outside 1 to 16 does nothing.
void Overview() {
    const auto blank = QString();
    switch (DemoTick) {
    case 1: Point(GroupLabel(1)); break;
    case 2:
        Subtitle(3, 9, {QStringLiteral("第一步、创建账套"), blank, QStringLiteral("●账套数量不限")});
        Point(Caption(1));
        break;
    case 3:
        HideSubtitle();
        Point(GroupLabel(2));
        break;
    case 4:
        Subtitle(3, 9, {QStringLiteral("第二步、科目设置"), blank, QStringLiteral("●这一步最关键！")});
        Point(Caption(1));
        break;
    case 5:
        Subtitle(3, 12, {QStringLiteral("第三步、输入初始余额"), blank, QStringLiteral("●可以先输凭证，再来补录")});
        Point(Caption(2));
        break;
    case 6:
        Subtitle(1, 12, {QStringLiteral("现在就可以开始日常工作了")});
        Point(GroupLabel(3));
        break;
    case 7:
        Subtitle(3, 8, {QStringLiteral("日常工作第一步："), blank, QStringLiteral("●凭证输入")});
        Point(Caption(1));
        break;
    case 8:
        Subtitle(3, 15, {QStringLiteral("日常工作第二步："), blank, QStringLiteral("●凭证检查，有错时要按提示修改")});
        Point(Caption(2));
        break;
    case 9:
        Subtitle(3, 8, {QStringLiteral("日常工作第三步："), blank, QStringLiteral("●期末处理")});
        Point(Caption(3));
        break;
    case 10:
        Subtitle(3, 13, {QStringLiteral("有错时，"), blank, QStringLiteral("直接回到【凭证输入】中修改")});
        Point(Caption(1));
        break;
    case 11:
        Subtitle(3, 11, {QStringLiteral("然后再运行【凭证检查】"), blank, QStringLiteral("有错时要按提示修改")});
        Point(Caption(2));
        break;
    case 12:
        Subtitle(3, 12, {QStringLiteral("最后再【期末处理】就行了"), blank, QStringLiteral("很方便！")});
        Point(Caption(3));
        break;
    case 13:
        Subtitle(2, 14, {QStringLiteral("在这两个【输出】中，"), QStringLiteral("可以随时查看凭证、账簿、报表")});
        Point(GroupLabel(4));
        break;
    case 14: Point(GroupLabel(5)); break;
    case 15:
        // Four blank lines push the one text down to the fifth of the six lines, and its leading
        // full-width spaces shift it to the right.
        Subtitle(6, 15, {blank, blank, blank, blank, QStringLiteral("　　　　详见后续的演示")});
        Point(Main().lblHeader1);
        break;
    case 16:
        // The script ends by calling EndDemoStep itself, not through Done, so this case has to
        // stay the last one.
        HideSubtitle();
        Demo().EndDemoStep();
        break;
    default: break;
    }
}

}  // namespace lg::demoscript
