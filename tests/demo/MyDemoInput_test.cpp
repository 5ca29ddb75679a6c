// The demo's simulated input and its subtitle window: events reach the widget they are meant
// for inside the program, and the subtitle never takes the focus from it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "core/ui/MyMain.h"
#include "demo/MyDemoInput.h"
#include "demo/MyDemoMemo.h"
#include "demo/MyDemoState.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/Seam.h"
#include "tests/support/QStringPrint.h"

namespace {

TEST(DemoInput, CharToVKeyGivesDigitsAndLettersOnly) {
    const struct {
        QChar c;
        int vk;
    } cases[] = {{'0', 48}, {'9', 57}, {'a', 65}, {'Z', 90}, {'m', 77}, {'.', 0}, {' ', 0}, {QChar(0x6C49), 0}};
    for (const auto& c : cases) EXPECT_EQ(lg::CharToVKey(c.c), c.vk) << QString(c.c).toStdString();
}

TEST(DemoInput, CentreRoundsHalvesToTheEvenNeighbour) {
    QWidget parent;
    const struct {
        int w, h;
        QPoint centre;
    } cases[] = {{5, 7, {10 + 2, 20 + 4}}, {10, 3, {10 + 5, 20 + 2}}, {1, 9, {10 + 0, 20 + 4}}};
    for (const auto& c : cases) {
        QWidget w(&parent);
        w.setGeometry(10, 20, c.w, c.h);
        EXPECT_EQ(lg::DemoCentre(&w), c.centre) << c.w << "x" << c.h;
    }
}

TEST(DemoInput, SubtitleGoesBesideThePointerOrBackFromTheEdges) {
    const QSize screen(1024, 768);
    const QSize sub(200, 100);
    const struct {
        QPoint at;
        QPoint place;
    } cases[] = {
        {{100, 100}, {130, 130}},  // room right and below
        {{900, 100}, {690, 130}},  // near the right edge: to the left
        {{100, 700}, {130, 590}},  // near the bottom: above
        {{824, 618}, {854, 648}},  // exactly at the limits: still right and below
        {{825, 619}, {615, 509}},
    };
    for (const auto& c : cases) EXPECT_EQ(lg::SubtitlePlace(c.at, sub, screen), c.place) << c.at.x() << "," << c.at.y();
}

TEST(DemoInput, SubtitleRowsCountChineseCharactersAsOne) {
    const QString twelve(12, QChar(0x6C49));
    const QString nine(9, QChar(0x6C49));
    EXPECT_EQ(lg::SubtitleRows({twelve, QString(), nine}, 15), 2);
    EXPECT_EQ(lg::SubtitleRows({"abc"}, 15), 1);  // three bytes round up to two characters
    EXPECT_EQ(lg::SubtitleRows({QString(15, QChar(0x6C49))}, 15), 1);
}

class SubtitleTest : public ::testing::Test {
protected:
    void SetUp() override {
        lg::ShowSubtitles = true;
        lg::frmDemoMemo = new lg::TfrmDemoMemo;
    }
    void TearDown() override {
        delete lg::frmDemoMemo;
        lg::frmDemoMemo = nullptr;
    }
};

TEST_F(SubtitleTest, SizedFromTheMeasuresOfHan) {
    lg::TfrmDemoMemo& memo = *lg::frmDemoMemo;
    EXPECT_GT(memo.CharWidth(), 2);
    EXPECT_GT(memo.LineHeight(), 3);
    lg::ShowDemoSubtitle(7, 15, {"", "", "", QStringLiteral("　　　即将开始自动演示！")});
    EXPECT_EQ(memo.MemoClientSize(), QSize(memo.CharWidth() * 15, memo.LineHeight() * 7));
    EXPECT_EQ(memo.Shape1->size(), memo.MemoClientSize() + QSize(10, 10));
    EXPECT_EQ(memo.size(), memo.Shape1->size() + QSize(2, 2));
    EXPECT_EQ(lg::MemoLines, 0);
    EXPECT_EQ(lg::MemoChars, 0);
    EXPECT_EQ(memo.Memo1->toPlainText().split('\n').size(), 4);

    // Measured: the default width, as many rows as the text needs.
    lg::ShowDemoSubtitle(0, 0, {QString(200, QChar(0x6C49))});
    const int perLine = memo.DefaultWidth() / memo.CharWidth();
    ASSERT_GT(perLine, 0);
    EXPECT_EQ(memo.MemoClientSize(), QSize(memo.DefaultWidth(), ((200 + perLine - 1) / perLine) * memo.LineHeight()));

    lg::ShowSubtitles = false;
    lg::HideDemoSubtitle();
    lg::ShowDemoSubtitle(3, 10, {"x"});
    EXPECT_FALSE(memo.isVisible());
}

TEST_F(SubtitleTest, NeverTakesTheFocus) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(edit);
    window.show();
    window.activateWindow();
    edit->setFocus();
    QApplication::processEvents();
    lg::ShowDemoSubtitle(2, 10, {"a", "b"});
    QApplication::processEvents();
    EXPECT_TRUE(lg::frmDemoMemo->isVisible());
    EXPECT_NE(QApplication::activeWindow(), lg::frmDemoMemo);
    EXPECT_EQ(lg::frmDemoMemo->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(lg::frmDemoMemo->Memo1->focusPolicy(), Qt::NoFocus);
    lg::SendDemoKey(edit, "5");
    EXPECT_EQ(edit->text(), "5");
}

TEST_F(SubtitleTest, PointingDeliversEnterAndLeaveAndPlacesTheSubtitle) {
    QWidget window;
    window.setGeometry(50, 50, 300, 200);
    auto* a = new lg::HoverLabel("a", &window);
    a->setGeometry(10, 10, 40, 20);
    auto* b = new lg::HoverLabel("b", &window);
    b->setGeometry(100, 10, 41, 21);
    window.show();
    QApplication::processEvents();
    lg::ShowDemoSubtitle(2, 5, {"a", "b"});
    QStringList seen;
    QObject::connect(a, &lg::HoverLabel::Entered, [&] { seen << "enter a"; });
    QObject::connect(a, &lg::HoverLabel::Left, [&] { seen << "leave a"; });
    QObject::connect(b, &lg::HoverLabel::Entered, [&] { seen << "enter b"; });
    lg::PointAtControl(a);
    lg::PointAtControl(a);  // pointing again is no new entry
    lg::PointAtControl(b);
    EXPECT_EQ(seen, (QStringList{"enter a", "leave a", "enter b"}));
    EXPECT_EQ(lg::DemoPointer, window.mapToGlobal(QPoint(120, 20)));
    EXPECT_EQ(lg::frmDemoMemo->pos(), lg::DemoPointer + QPoint(30, 30));
}

// A form that moves on with Enter, as the windows of the system do (on the key's release).
class ChainForm : public plat::Form {
public:
    ChainForm() {
        auto* l = new QVBoxLayout(this);
        l->addWidget(first = new QLineEdit(this));
        l->addWidget(second = new QLineEdit(this));
        AddEnterOrder({first, second});
    }
    QLineEdit* first;
    QLineEdit* second;
};

TEST(DemoInput, KeysReachTheControlAndActByTheKeyboardRules) {
    ChainForm form;
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    lg::SendDemoKey(form.first, "1");
    lg::SendDemoKey(form.first, ".");
    lg::SendDemoKey(form.first, "a");
    EXPECT_EQ(form.first->text(), "1.A");
    lg::SendDemoKey(form.first, "RETURN");
    EXPECT_TRUE(form.focusWidget() == form.second);

    // A bare release, posted as the scripts do, moves on too; a bare press does not.
    form.first->setFocus();
    lg::PostDemoKeyDown(form.first, 13);
    QApplication::processEvents();
    EXPECT_TRUE(form.focusWidget() == form.first);
    lg::PostDemoKeyUp(form.first, 13);
    QApplication::processEvents();
    EXPECT_TRUE(form.focusWidget() == form.second);
    form.first->setFocus();
    lg::PostDemoKeyUp(form.first, 13);
    QApplication::processEvents();
    EXPECT_TRUE(form.focusWidget() == form.second);
}

TEST(DemoInput, APostedClickArrivesAfterTheTick) {
    QPushButton button("ok");
    button.resize(80, 24);
    button.show();
    QApplication::processEvents();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    lg::PostDemoClick(&button);
    EXPECT_EQ(clicks, 0);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

TEST(DemoInput, PickListItemSelectsOrTicksTheExactText) {
    QComboBox cmb;
    cmb.addItems({"甲", lg::DemoZtName, "乙 "});
    int changes = 0;
    QObject::connect(&cmb, &QComboBox::currentIndexChanged, [&] { ++changes; });
    EXPECT_TRUE(lg::PickListItem(&cmb, "  ", false));
    EXPECT_EQ(cmb.currentIndex(), 1);
    EXPECT_FALSE(lg::PickListItem(&cmb, "乙", false));  // blanks count
    EXPECT_EQ(cmb.currentIndex(), 1);
    EXPECT_TRUE(lg::PickListItem(&cmb, "乙 ", false));
    EXPECT_EQ(cmb.currentIndex(), 2);
    EXPECT_EQ(changes, 0);  // no handler runs

    QListWidget lst;
    lst.addItems({"a", "b"});
    EXPECT_TRUE(lg::PickListItem(&lst, "b", false));
    EXPECT_EQ(lst.currentRow(), 1);

    QListWidget chk;
    for (const char* t : {"a", "b"}) {
        auto* it = new QListWidgetItem(QString::fromLatin1(t), &chk);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    chk.setCurrentRow(0);
    EXPECT_TRUE(lg::PickListItem(&chk, "b", true));
    EXPECT_EQ(chk.item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(chk.currentRow(), 0);
    EXPECT_TRUE(lg::PickListItem(&chk, "b", false));
    EXPECT_EQ(chk.currentRow(), 1);
    EXPECT_FALSE(lg::PickListItem(&chk, "c", true));
}

TEST(DemoInput, SkipDemoMessageAnswersTheShownBoxOrRepeatsItsTick) {
    lg::DemoTick = 5;
    EXPECT_FALSE(lg::SkipDemoMessage());
    EXPECT_EQ(lg::DemoTick, 4);

    plat::seam::ScopedRealDialogs real;
    bool answered = false;
    QTimer::singleShot(0, [&] { answered = lg::SkipDemoMessage(); });
    EXPECT_TRUE(plat::Ask(QStringLiteral("确实要删除吗？")));  // Enter takes the default button: Yes
    EXPECT_TRUE(answered);
    EXPECT_EQ(lg::DemoTick, 4);
    QTimer::singleShot(0, [&] { answered = lg::SkipDemoMessage(); });
    plat::ShowMessage(QStringLiteral("保存成功！"));
    EXPECT_EQ(plat::CurrentMessageBox().box, nullptr);

    // The Enter that answered the box left no press behind: a bare release still acts.
    ChainForm form;
    form.show();
    QApplication::processEvents();
    form.first->setFocus();
    lg::PostDemoKeyUp(form.first, 13);
    QApplication::processEvents();
    EXPECT_TRUE(form.focusWidget() == form.second);
}

}  // namespace
