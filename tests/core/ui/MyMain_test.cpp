#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "core/MySettings.h"
#include "core/ui/MyMain.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MyRights.h"
#include "platform/forms/Seam.h"
#include "platform/shell/Outside.h"
#include "tests/core/TempInstall.h"
#include "tests/support/Fixtures.h"
#include "tests/support/QStringPrint.h"

namespace uitest {

// A function window for the registry tests.
class TestItemWindow : public plat::Form {
    Q_OBJECT
public:
    TestItemWindow() { ++created; }
    ~TestItemWindow() override { ++destroyed; }
    static inline int created = 0;
    static inline int destroyed = 0;
};
inline TestItemWindow* frmTestItem = nullptr;

}  // namespace uitest

namespace {

using uitest::frmTestItem;
using uitest::TestItemWindow;

const QString kHome = QStringLiteral("https://tarnel.example/");
const QString kDownload = QStringLiteral("https://tarnel.example/download/");

class MainTest : public ::testing::Test {
protected:
    lgtest::TempInstall inst;
    std::unique_ptr<lg::TfrmMain> frm;
    QStringList opened;  // what the links handed to the desktop
    bool online = false;
    plat::shell::ScopedInternetConnected internet{[this] { return online; }};
    plat::shell::ScopedOpenWithDesktop desktop{[this](const QString& what) {
        opened << what;
        return true;
    }};
    int hooks = 0;

    void SetUp() override {
        lg::SetSetting(QString::fromLatin1(lg::kSettingHomeUrl), kHome);
        lg::SetSetting(QString::fromLatin1(lg::kSettingDownloadUrl), kDownload);
        lg::ClearMainRegistry();
        lg::AddAfterItemHook([this] { ++hooks; });
        lg::OperatorName = QStringLiteral("管理员");
        lg::OperatorRights.clear();
        lg::DemoRunning = false;
        lg::MainGroup = 0;
        frm = std::make_unique<lg::TfrmMain>();
    }
    void TearDown() override {
        frm.reset();
        lg::ClearMainRegistry();
        lg::OperatorName.clear();
        lg::OperatorRights.clear();
        lg::DemoRunning = false;
        lg::SetSetting(QString::fromLatin1(lg::kSettingHomeUrl), {});
    }
    void AddAccountSet(bool paused) {
        ASSERT_TRUE(lg::ExecSqlArgs(
            QStringLiteral("lgSys.mdb"),
            QStringLiteral("insert into ztGL (xh, mc, dbname, IsSelect, Pause) values ('01', ?, 'lg1.mdb', 0, ?)"),
            {QStringLiteral("测试账套"), paused ? 1 : 0}));
    }
    void Click(const lg::MainItem& it) {
        frm->GroupEnter(it.group);
        frm->ItemIconClick(it.slot);
    }
    // What clicking the item shows when it is granted and has no window yet.
    static QString NoSetsMessage(const lg::MainItem& it) {
        return it.withPaused ? QStringLiteral("系统中没有账套，你可以：") : QStringLiteral("系统中没有账套  或 ");
    }
};

TEST_F(MainTest, EveryItemChecksItsRightsFirst) {
    for (const lg::MainItem& it : lg::MainItems()) {
        SCOPED_TRACE(it.caption);
        QString rights(120, '1');
        rights[lg::RightsRowOf(it.rightItem) - 1] = '0';
        lg::OperatorRights = rights;
        const QString expected = QStringLiteral("对不起！你没有【") +
                                 lg::RightsCaptionShown(lg::RightsRowOf(it.rightGroup)) + "--" +
                                 lg::RightsCaptionShown(lg::RightsRowOf(it.rightItem)) + QStringLiteral("】的权限！");
        plat::seam::Script s;
        s.Message(expected);
        Click(it);
        EXPECT_EQ(s.Messages(), QStringList{expected});
    }
}

TEST_F(MainTest, WithoutAccountSetsOnlyTheWindowsThatNeedNoneAnswer) {
    for (const lg::MainItem& it : lg::MainItems()) {
        SCOPED_TRACE(it.caption);
        const bool needsSets = it.list != lg::ZtList::None;
        plat::seam::Script s;
        s.Message(needsSets ? NoSetsMessage(it) : lg::kNotYetBuilt);
        Click(it);
        EXPECT_EQ(s.Messages().size(), 1);
    }
}

TEST_F(MainTest, APausedSetServesOnlyTheWindowsThatListPausedSets) {
    AddAccountSet(true);
    for (const lg::MainItem& it : lg::MainItems()) {
        if (it.list == lg::ZtList::None) continue;
        SCOPED_TRACE(it.caption);
        plat::seam::Script s;
        s.Message(it.withPaused ? lg::kNotYetBuilt : NoSetsMessage(it));
        Click(it);
    }
}

TEST_F(MainTest, WithAnAccountSetEveryUnbuiltItemSaysSo) {
    AddAccountSet(false);
    for (const lg::MainItem& it : lg::MainItems()) {
        SCOPED_TRACE(it.caption);
        plat::seam::Script s;
        s.Message(lg::kNotYetBuilt);
        Click(it);
    }
    EXPECT_EQ(hooks, int(lg::MainItems().size()));
}

TEST_F(MainTest, ARegisteredWindowIsCreatedPreparedTestedShownAndFreed) {
    QStringList order;
    bool mayShow = true;
    lg::RegisterMainItem(1, 1, [&] {
        lg::RunItemWindow<TestItemWindow>(
            frmTestItem,
            [&](TestItemWindow& w) {
                order << QStringLiteral("test");
                EXPECT_EQ(frmTestItem, &w);
                return mayShow;
            },
            [&](TestItemWindow&) { order << QStringLiteral("prepare"); });
    });
    const int created = TestItemWindow::created;
    const int destroyed = TestItemWindow::destroyed;
    {
        plat::seam::Script s;
        s.Modal(QStringLiteral("uitest::TestItemWindow"), [&](plat::Form& w) {
            order << QStringLiteral("shown");
            EXPECT_EQ(&w, frmTestItem);
            return int(plat::mrOk);
        });
        frm->GroupEnter(1);
        frm->ItemIconClick(1);
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("prepare"), QStringLiteral("test"), QStringLiteral("shown")}));
    EXPECT_EQ(frmTestItem, nullptr);
    EXPECT_EQ(TestItemWindow::created, created + 1);
    EXPECT_EQ(TestItemWindow::destroyed, destroyed + 1);

    // An empty account-set list: freed unshown (the script would fail on a showing).
    mayShow = false;
    {
        plat::seam::Script s;
        frm->ItemIconClick(1);
    }
    EXPECT_EQ(frmTestItem, nullptr);
    EXPECT_EQ(TestItemWindow::destroyed, destroyed + 2);
    EXPECT_EQ(hooks, 2);
    EXPECT_TRUE(frm->Timer1->isActive());
}

TEST_F(MainTest, ARefusedItemLeavesTheWindowAsAfterANormalRun) {
    bool ran = false;
    lg::RegisterMainItem(5, 5, [&] { ran = true; });
    lg::OperatorRights = QString(51, '1') + QStringLiteral("0");  // row 52: 库存表、进销存表
    {
        plat::seam::Script s;
        s.Message(QStringLiteral("对不起！你没有【输出：增强--库存表、进销存表】的权限！"));
        frm->GroupEnter(5);
        frm->ItemIconClick(5);
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(hooks, 1);
    EXPECT_TRUE(frm->Timer1->isActive());
    // 动态丁字账 is governed by row 63, which the 52 characters do not reach.
    bool tRan = false;
    lg::RegisterMainItem(5, 4, [&] { tRan = true; });
    plat::seam::Script s;
    frm->ItemIconClick(4);
    EXPECT_TRUE(tRan);
}

TEST_F(MainTest, AnUnusedSlotOnlyRestartsTheTimer) {
    plat::seam::Script s;  // nothing may be shown
    frm->GroupEnter(3);
    frm->Timer1->stop();
    frm->ItemIconClick(4);
    EXPECT_EQ(hooks, 1);
    EXPECT_TRUE(frm->Timer1->isActive());
}

TEST_F(MainTest, GroupsLayOutTheirItemsAndArrows) {
    const int counts[] = {5, 4, 3, 12, 6, 8};
    for (int g = 1; g <= 6; ++g) {
        SCOPED_TRACE(g);
        frm->GroupEnter(g);
        EXPECT_EQ(lg::MainGroup, g);
        EXPECT_TRUE(frm->imgMain->isHidden());
        int shown = 0;
        for (int s = 0; s < 12; ++s) {
            EXPECT_EQ(frm->Images[s]->isHidden(), frm->Captions[s]->isHidden());
            if (frm->Images[s]->isHidden()) continue;
            ++shown;
            EXPECT_EQ(frm->Captions[s]->text(), QString::fromUtf8(lg::FindMainItem(g, s + 1)->caption));
            EXPECT_FALSE(frm->Images[s]->pixmap().isNull());
            EXPECT_TRUE(frm->Shape1->rect().contains(frm->Images[s]->geometry()));
            // A caption that wraps to a third line keeps it.
            EXPECT_GE(frm->Captions[s]->height(), frm->Captions[s]->heightForWidth(frm->Captions[s]->width()));
        }
        EXPECT_EQ(shown, counts[g - 1]);
        for (QLabel* a : frm->Arrows) EXPECT_EQ(!a->isHidden(), g == 2 || g == 3);
        for (int l = 0; l < 6; ++l)
            EXPECT_EQ(frm->GroupLabels[l]->palette().color(QPalette::WindowText),
                      l + 1 == g ? QColor(0, 255, 255) : QColor(255, 255, 255));
        EXPECT_EQ(frm->memDesc->toPlainText(), lg::TfrmMain::GroupLines(g).join('\n'));
    }
    // The third arrow differs between the two groups.
    frm->GroupEnter(2);
    const QImage turn = frm->Arrows[2]->pixmap().toImage();
    frm->GroupEnter(3);
    EXPECT_NE(frm->Arrows[2]->pixmap().toImage(), turn);
}

TEST_F(MainTest, DescriptionsAndTheirScrollBar) {
    EXPECT_EQ(frm->memDesc->toPlainText(), lg::TfrmMain::UsageLines().join(QStringLiteral("\n\n")));
    EXPECT_EQ(frm->memDesc->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    frm->GroupEnter(1);
    frm->ItemCaptionEnter(2);  // two lines and the blank one between
    EXPECT_EQ(frm->memDesc->toPlainText(), QStringLiteral("●复制账套：从当前系统中一个账套复制出一个新的账套。\n\n●接收"
                                                          "账套：从另一处Tarnel财务系统中接收账套到当前系统。"));
    EXPECT_EQ(frm->memDesc->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(frm->Captions[1]->palette().color(QPalette::WindowText), QColor(0, 80, 255));
    frm->GroupEnter(1);
    frm->ItemCaptionEnter(3);  // 5 lines with the blank ones: 3 strings
    EXPECT_EQ(frm->memDesc->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    frm->SetDescription(QStringList(8, QStringLiteral("x")), false);
    EXPECT_EQ(frm->memDesc->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    frm->SetDescription(QStringList(9, QStringLiteral("x")), false);
    EXPECT_EQ(frm->memDesc->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    frm->ItemPanelFreeMove();
    EXPECT_EQ(frm->Captions[1]->palette().color(QPalette::WindowText), frm->palette().color(QPalette::WindowText));
    frm->FormFreeClick();
    EXPECT_EQ(frm->memDesc->toPlainText(), lg::TfrmMain::UsageLines().join(QStringLiteral("\n\n")));
}

TEST_F(MainTest, HeaderAnimationRunsIn54Ticks) {
    EXPECT_EQ(lg::HeaderText.size(), 55);
    EXPECT_TRUE(lg::HeaderText.startsWith(kHome));
    lg::HeaderTick = 1;
    QColor first;
    for (int t = 1; t <= 54; ++t) {
        frm->Timer1Timer();
        if (t == 1) first = frm->AnimatedColor();
        EXPECT_EQ(frm->lblAnimate->text(), lg::HeaderText.left(t));
        EXPECT_EQ(frm->lblAnimate->font().bold(), t == 25);
        EXPECT_EQ(frm->AnimatedColor(), first);
    }
    EXPECT_LT(first.red(), 255);
    frm->Timer1Timer();  // the 55th tick starts again
    EXPECT_EQ(frm->lblAnimate->text(), lg::HeaderText.left(1));
    EXPECT_NE(frm->AnimatedColor(), first);
    EXPECT_EQ(frm->Timer1->interval(), 500);
}

TEST_F(MainTest, TimerRules) {
    frm->FormActivate();
    EXPECT_TRUE(frm->Timer1->isActive());
    frm->FormDeactivate();
    EXPECT_FALSE(frm->Timer1->isActive());
    frm->FormActivate();
    frm->AnimatedEnter();
    EXPECT_FALSE(frm->Timer1->isActive());
    EXPECT_EQ(frm->lblAnimate->palette().color(QPalette::WindowText), QColor(250, 0, 0));
    frm->AnimatedLeave();
    EXPECT_TRUE(frm->Timer1->isActive());
    EXPECT_EQ(frm->lblAnimate->palette().color(QPalette::WindowText), frm->AnimatedColor());

    // While the demo runs nothing restarts it.
    frm->FormDeactivate();
    lg::DemoRunning = true;
    frm->FormActivate();
    EXPECT_FALSE(frm->Timer1->isActive());
    plat::seam::Script s;
    frm->GroupEnter(3);
    frm->ItemIconClick(4);
    EXPECT_FALSE(frm->Timer1->isActive());
}

// Coming back to the program while an item's window is open leaves the header still until the
// item ends.
TEST_F(MainTest, TheTimerWaitsForTheItemWhateverActivates) {
    bool activeDuringItem = true;
    lg::RegisterMainItem(6, 2, [&] {
        frm->FormActivate();
        activeDuringItem = frm->Timer1->isActive();
    });
    frm->FormActivate();
    frm->GroupEnter(6);
    plat::seam::Script s;
    frm->ItemIconClick(2);
    EXPECT_FALSE(activeDuringItem);
    EXPECT_TRUE(frm->Timer1->isActive());
}

TEST_F(MainTest, StatusLineNamesOperatorAndDataFolder) {
    frm->show();
    EXPECT_EQ(frm->lblStatus->text(), QStringLiteral("操作员：管理员；财务数据所在文件夹：") + lg::DataRootDir);
    frm->hide();
}

TEST_F(MainTest, HelpLinkOpensTheFileOrSaysWhereToPutIt) {
    {
        plat::seam::Script s;
        s.Message(QStringLiteral("然后拷贝到  ") + lg::OtherDir + QStringLiteral(" 中即可。"));
        frm->lblHelpClick();
        EXPECT_TRUE(s.Messages().value(0).startsWith(QStringLiteral("帮助文件不存在！\r\r可到Tarnel网址 ") + kDownload +
                                                     QStringLiteral(" 上下载，")));
    }
    QFile chm(lg::OtherDir + QStringLiteral("tarnelhelp.chm"));
    ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    chm.close();
    plat::seam::Script s;
    frm->lblHelpClick();
    EXPECT_EQ(opened, QStringList{lg::OtherDir + QStringLiteral("tarnelhelp.chm")});
}

// The program is "myLg" here, as every other text names it; the U盘 note said "myLg.exe".
TEST_F(MainTest, TheUsbStickNoteNamesTheProgram) {
    emit frm->lblUDisk->Entered();
    const QString text = frm->memDesc->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("●Ｕ盘使用的说明："))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[ 双击里面的 myLg 即可运行软件 ]"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(".exe"))) << text.toStdString();
}

TEST_F(MainTest, HomePageOpensOnlyWhenConnected) {
    plat::seam::Script s;
    frm->HomePageClick();
    EXPECT_TRUE(opened.isEmpty());
    online = true;
    frm->HomePageClick();
    EXPECT_EQ(opened, QStringList{kHome});
    s.Message(QStringLiteral("您有任何的意见与建议，可上Tarnel财务官网：\n\n") + kHome +
              QStringLiteral("\n\nTarnel财务感谢您的信任！"));
    frm->lblMsgClick();
}

TEST_F(MainTest, DemoLabelPlacesTheDemoWindowAndKeepsTheTimerOff) {
    {
        plat::seam::Script s;
        s.Message(lg::kNotYetBuilt);
        frm->lblDemoClick();
    }
    EXPECT_FALSE(lg::DemoRunning);
    std::unique_ptr<plat::Form> demo;
    lg::RegisterDemoWindow([&] {
        demo = std::make_unique<plat::Form>();
        return demo.get();
    });
    frm->show();
    frm->FormActivate();
    frm->lblDemoClick();
    ASSERT_TRUE(demo);
    EXPECT_TRUE(lg::DemoRunning);
    EXPECT_TRUE(demo->isVisible());
    EXPECT_EQ(lg::DemoLeft, frm->GroupLabels[0]->mapToGlobal(QPoint(0, 0)).x());
    EXPECT_EQ(lg::DemoTop, frm->Shape1->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_FALSE(frm->Timer1->isActive());
    frm->FormActivate();
    EXPECT_FALSE(frm->Timer1->isActive());
    demo.reset();
    frm->hide();
}

// Renders the window offscreen and looks for what must be drawn: the header band, the six group
// captions in white on their panel, and an icon in every shown slot.
TEST_F(MainTest, RendersItsGroupsOffscreen) {
    frm->show();
    frm->GroupEnter(4);
    ASSERT_TRUE(lgtest::WaitUntil([&] { return frm->isVisible(); }));
    const QImage img = frm->grab().toImage();
    ASSERT_FALSE(img.isNull());
    const qreal dpr = img.devicePixelRatio();
    auto region = [&](QWidget* w) {
        const QRect r(w->mapTo(frm.get(), QPoint(0, 0)), w->size());
        return img.copy(QRect((r.topLeft() * dpr), (r.size() * dpr)));
    };
    auto countColor = [](const QImage& part, auto pred) {
        int n = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                if (pred(part.pixelColor(x, y))) ++n;
        return n;
    };
    for (int g = 0; g < 6; ++g) {
        SCOPED_TRACE(g);
        const QColor want = g == 3 ? QColor(0, 255, 255) : QColor(255, 255, 255);
        EXPECT_GT(countColor(region(frm->GroupLabels[g]), [&](QColor c) { return c == want; }), 20);
    }
    for (int s = 0; s < 12; ++s) {
        SCOPED_TRACE(s);
        const QImage icon = region(frm->Images[s]);
        const QColor fill(250, 255, 255);
        EXPECT_GT(countColor(icon, [&](QColor c) { return c != fill; }), icon.width() * icon.height() / 2);
    }
    const QImage header = region(frm->imgHeader);
    EXPECT_GT(countColor(header, [](QColor c) { return c.blue() > c.red() + 40; }),
              header.width() * header.height() / 2);
    frm->hide();
}

}  // namespace

#include "MyMain_test.moc"
