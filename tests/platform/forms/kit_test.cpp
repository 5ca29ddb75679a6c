// The control kit (Controls.h) and the common keys of plat::Form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <memory>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "tests/support/Fixtures.h"

namespace {

// A line edit that records the keys that reach it.
class KeyProbe : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QList<int> pressed, released;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        pressed << e->key();
        QLineEdit::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        released << e->key();
        QLineEdit::keyReleaseEvent(e);
    }
};

// Three inputs and a button in a row, the window's keys as each test states them.
class KeyForm : public plat::Form {
public:
    KeyForm() {
        a = new KeyProbe(this);
        b = new KeyProbe(this);
        c = new KeyProbe(this);
        ok = plat::NamedButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"));
        auto* row = new QHBoxLayout(this);
        for (QWidget* w :
             {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c), static_cast<QWidget*>(ok)})
            row->addWidget(w);
    }
    KeyProbe *a, *b, *c;
    QPushButton* ok;
    using plat::Form::AddEnterOrder;
    using plat::Form::SetEscapeCancels;

    void ShowFocused(QWidget* w) {
        show();
        activateWindow();
        w->setFocus();
        ASSERT_TRUE(lgtest::WaitUntil([w] { return w->hasFocus(); }));
    }
};

void Press(QWidget* w, Qt::Key key) { QTest::keyPress(w, key); }
void Release(QWidget* w, Qt::Key key) { QTest::keyRelease(w, key); }

TEST(FormKeys, EnterMovesOnTheReleaseAndNeverReachesTheControls) {
    KeyForm f;
    f.AddEnterOrder({f.a, f.b, f.c});
    f.ShowFocused(f.a);
    QSignalSpy aReturn(f.a, &QLineEdit::returnPressed), bReturn(f.b, &QLineEdit::returnPressed);
    Press(f.a, Qt::Key_Return);
    EXPECT_TRUE(f.a->hasFocus());  // not yet: the press is only swallowed
    Release(f.a, Qt::Key_Return);
    EXPECT_TRUE(f.b->hasFocus());
    QTest::keyClick(f.b, Qt::Key_Enter);  // the keypad's Enter too
    EXPECT_TRUE(f.c->hasFocus());
    EXPECT_EQ(aReturn.count(), 0);
    EXPECT_EQ(bReturn.count(), 0);
    EXPECT_TRUE(f.a->pressed.isEmpty() && f.a->released.isEmpty());
    EXPECT_TRUE(f.b->pressed.isEmpty() && f.b->released.isEmpty());
    // The last control of the chain keeps its Enter.
    QSignalSpy cReturn(f.c, &QLineEdit::returnPressed);
    QTest::keyClick(f.c, Qt::Key_Return);
    EXPECT_TRUE(f.c->hasFocus());
    EXPECT_EQ(cReturn.count(), 1);
}

TEST(FormKeys, WithoutAStatedOrderEnterStaysWithTheControl) {
    KeyForm f;
    f.ShowFocused(f.a);
    QSignalSpy aReturn(f.a, &QLineEdit::returnPressed);
    QTest::keyClick(f.a, Qt::Key_Return);
    EXPECT_TRUE(f.a->hasFocus());
    EXPECT_EQ(aReturn.count(), 1);
}

TEST(FormKeys, UpAndDownFollowTheChainOnlyWhereStated) {
    KeyForm f;
    f.AddEnterOrder({f.a, f.b, f.ok}, true);
    f.ShowFocused(f.a);
    QTest::keyClick(f.a, Qt::Key_Up);  // the first stays
    EXPECT_TRUE(f.a->hasFocus());
    QTest::keyClick(f.a, Qt::Key_Down);
    EXPECT_TRUE(f.b->hasFocus());
    QTest::keyClick(f.b, Qt::Key_Down);
    EXPECT_TRUE(f.ok->hasFocus());
    f.b->setFocus();
    QTest::keyClick(f.b, Qt::Key_Up);
    EXPECT_TRUE(f.a->hasFocus());
    EXPECT_TRUE(f.a->pressed.isEmpty());

    KeyForm g;
    g.AddEnterOrder({g.a, g.b, g.c});  // Enter only
    g.ShowFocused(g.a);
    QTest::keyClick(g.a, Qt::Key_Down);
    EXPECT_TRUE(g.a->hasFocus());
    EXPECT_EQ(g.a->pressed, QList<int>{Qt::Key_Down});
}

TEST(FormKeys, EnterClicksAButtonOnTheReleaseOnlyWhenStated) {
    KeyForm f;
    int clicks = 0;
    QObject::connect(f.ok, &QPushButton::clicked, [&] { ++clicks; });
    f.ShowFocused(f.ok);
    QTest::keyClick(f.ok, Qt::Key_Return);
    EXPECT_EQ(clicks, 0);  // the kit's buttons are never default buttons

    f.EnterClicksButtons = true;
    Press(f.ok, Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
    Release(f.ok, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

// A key acts once, in the window that received its press. Enter on a message box closed it on the
// press, and the release then landed on the button behind it, which clicked again and opened the
// same box again, without end.
TEST(FormKeys, AReleaseWhosePressWentToAnotherWindowDoesNothing) {
    KeyForm f;
    f.EnterClicksButtons = true;
    f.AddEnterOrder({f.a, f.b});
    // Each click opens a "box" of its own, closed by the press of Enter as a message box is.
    class Box : public QWidget {
    protected:
        void keyPressEvent(QKeyEvent* e) override {
            if (e->key() == Qt::Key_Return) hide();
        }
    };
    std::vector<std::unique_ptr<Box>> boxes;
    QObject::connect(f.ok, &QPushButton::clicked, [&] {
        boxes.push_back(std::make_unique<Box>());
        boxes.back()->show();
    });
    f.ShowFocused(f.ok);
    QTest::keyClick(f.ok, Qt::Key_Return);
    ASSERT_EQ(boxes.size(), 1u);
    Press(boxes.back().get(), Qt::Key_Return);
    ASSERT_FALSE(boxes.back()->isVisible());
    Release(f.ok, Qt::Key_Return);  // the box is gone: the release comes to the form
    EXPECT_EQ(boxes.size(), 1u);

    // The same through the window system's windows, as keys from the X server come: each window
    // sees the key before its focused widget does.
    QTest::keyClick(f.windowHandle(), Qt::Key_Return);
    ASSERT_EQ(boxes.size(), 2u);
    QTest::keyPress(boxes.back()->windowHandle(), Qt::Key_Return);
    ASSERT_FALSE(boxes.back()->isVisible());
    QTest::keyRelease(f.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(boxes.size(), 2u);

    // The same for a move along the chain.
    QWidget other;
    other.show();
    f.ShowFocused(f.a);
    Press(&other, Qt::Key_Return);
    Release(f.a, Qt::Key_Return);
    EXPECT_TRUE(f.a->hasFocus());

    // The key's next press and release in the form act again, once.
    QTest::keyClick(f.a, Qt::Key_Return);
    EXPECT_TRUE(f.b->hasFocus());
    f.ShowFocused(f.ok);
    QTest::keyClick(f.ok, Qt::Key_Return);
    EXPECT_EQ(boxes.size(), 3u);
}

// The self-demo posts key releases alone: a release with no press seen acts, once.
TEST(FormKeys, AReleaseWithoutAPressActsOnce) {
    KeyForm f;
    f.EnterClicksButtons = true;
    f.AddEnterOrder({f.a, f.b, f.ok});
    int clicks = 0;
    QObject::connect(f.ok, &QPushButton::clicked, [&] { ++clicks; });
    f.ShowFocused(f.a);
    Release(f.a, Qt::Key_Return);
    EXPECT_TRUE(f.b->hasFocus());
    f.ok->setFocus();
    Release(f.ok, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    Release(f.ok, Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
}

TEST(FormKeys, EscapeCancelsOnlyWhereStated) {
    {
        KeyForm f;
        f.SetEscapeCancels();
        f.ShowFocused(f.b);
        Press(f.b, Qt::Key_Escape);
        EXPECT_EQ(f.ModalResult(), plat::mrCancel);
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(f.b->pressed.isEmpty());
    }
    {
        KeyForm f;
        int cancels = 0;
        f.SetEscapeCancels([&] { ++cancels; });
        f.ShowFocused(f.a);
        Press(f.a, Qt::Key_Escape);
        EXPECT_EQ(cancels, 1);
        Release(f.a, Qt::Key_Escape);
        EXPECT_EQ(cancels, 1);  // the press alone
        EXPECT_TRUE(f.a->pressed.isEmpty());
    }
    {
        // Not stated: the key goes to the control as it always did.
        KeyForm f;
        f.ShowFocused(f.a);
        Press(f.a, Qt::Key_Escape);
        EXPECT_EQ(f.a->pressed, QList<int>{Qt::Key_Escape});
    }
}

TEST(FormKeys, TheWindowsOwnPreviewSeesAKeyFirst) {
    class Own : public KeyForm {
    public:
        Own() { KeyPreview = true; }
        int seen = 0;

    protected:
        bool PreviewKey(QKeyEvent* e) override {
            if (e->key() != Qt::Key_Return) return false;
            ++seen;
            return true;
        }
    } f;
    f.AddEnterOrder({f.a, f.b});
    f.ShowFocused(f.a);
    QTest::keyClick(f.a, Qt::Key_Return);
    EXPECT_EQ(f.seen, 2);
    EXPECT_TRUE(f.a->hasFocus());
}

// ---- Controls ---------------------------------------------------------------------------------

// Text handed over as an input method does, one character after the other.
void Commit(QLineEdit* e, const QString& text) {
    for (QChar ch : text) {
        QInputMethodEvent commit;
        commit.setCommitString(ch);
        QCoreApplication::sendEvent(e, &commit);
    }
}

TEST(Controls, ByteEditKeepsWithinItsGbkBytes) {
    QWidget w;
    QLineEdit* e = plat::ByteEdit(&w, QStringLiteral("edtMc"), 8);
    EXPECT_EQ(e->objectName(), QStringLiteral("edtMc"));
    w.show();
    e->setFocus();
    Commit(e, QStringLiteral("会计主管人员"));
    EXPECT_EQ(e->text(), QStringLiteral("会计主管"));  // 4 characters of 2 bytes
    e->clear();
    Commit(e, QStringLiteral("ab会计主管"));
    EXPECT_EQ(e->text(), QStringLiteral("ab会计主"));
    // A character that would be split is left out: 7 bytes used, one left.
    e->clear();
    Commit(e, QStringLiteral("abc会计"));
    Commit(e, QStringLiteral("主"));
    EXPECT_EQ(e->text(), QStringLiteral("abc会计"));
    Commit(e, QStringLiteral("x"));
    EXPECT_EQ(e->text(), QStringLiteral("abc会计x"));
    // Typed in the middle, the caret stays where the typing left it.
    e->clear();
    Commit(e, QStringLiteral("甲乙丙"));
    e->setCursorPosition(1);
    Commit(e, QStringLiteral("丁戊"));
    EXPECT_EQ(e->text(), QStringLiteral("甲丁戊乙"));
    EXPECT_EQ(e->cursorPosition(), 3);
    // Set by the program, the text is the program's business.
    e->setText(QStringLiteral("一二三四五"));
    EXPECT_EQ(e->text(), QStringLiteral("一二三四五"));
}

// Pasted or dropped text never passes a key filter, so the limit holds on every edit.
TEST(Controls, ByteEditCutsPastedText) {
    QWidget w;
    QLineEdit* e = plat::ByteEdit(&w, QStringLiteral("edtTel"), 8);
    w.show();
    e->setFocus();
    e->insert(QStringLiteral("020-88886666"));  // what a paste or a drop does
    EXPECT_EQ(e->text(), QStringLiteral("020-8888"));
    e->clear();
    e->insert(QStringLiteral("电话号码是"));
    EXPECT_EQ(e->text(), QStringLiteral("电话号码"));
}

TEST(Controls, MakersNameTheirControls) {
    QWidget w;
    QPushButton* b = plat::NamedButton(&w, QStringLiteral("btnSave"), QStringLiteral("保存"));
    EXPECT_EQ(b->objectName(), QStringLiteral("btnSave"));
    EXPECT_EQ(b->text(), QStringLiteral("保存"));
    EXPECT_FALSE(b->autoDefault());
    EXPECT_EQ(b->parentWidget(), &w);

    QLabel* t = plat::TitleLabel(&w, QStringLiteral("lblTitle"), QStringLiteral("标题"));
    EXPECT_TRUE(t->font().bold());
    EXPECT_EQ(t->font().pointSize(), w.font().pointSize() + 4);
    EXPECT_EQ(plat::TitleLabel(&w, {}, {}, 3)->font().pointSize(), w.font().pointSize() + 3);
    QLabel* px = plat::TitleLabelPx(&w, QStringLiteral("pnlTop"), QStringLiteral("登录"), 20);
    EXPECT_TRUE(px->font().bold());
    EXPECT_EQ(px->font().pixelSize(), 20);

    QLineEdit* pw = plat::PasswordEdit(&w, QStringLiteral("edtMM"), 10);
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
    EXPECT_EQ(pw->maxLength(), 10);

    QPlainTextEdit* m = plat::ReadOnlyMemo(&w, QStringLiteral("memHelp"), 420, 100);
    EXPECT_TRUE(m->isReadOnly());
    EXPECT_EQ(m->minimumSize(), QSize(420, 100));
}

TEST(Controls, UpDownWritesItsStepsIntoTheEdit) {
    QWidget w;
    auto* edit = new QLineEdit(QStringLiteral("2024"), &w);
    QSpinBox* ud = plat::UpDownFor(&w, QStringLiteral("UpDownY"), edit, 1972, 3000);
    EXPECT_EQ(ud->objectName(), QStringLiteral("UpDownY"));
    ud->setValue(2024);
    ud->stepUp();
    EXPECT_EQ(edit->text(), QStringLiteral("2025"));  // no thousands separator
    ud->setValue(5000);
    EXPECT_EQ(edit->text(), QStringLiteral("3000"));
    // Text that is no number of the range leaves the spinner alone.
    for (const char* text : {"abc", "", "1971", "3001"}) {
        edit->setText(QString::fromLatin1(text));
        EXPECT_EQ(ud->value(), 3000) << text;
    }
}

// The year's up-down of a window started at today's year while its edit showed another one: one
// click jumped from the edit's year to today's year and one.
TEST(Controls, UpDownStepsFromTheValueItsEditHolds) {
    QWidget w;
    auto* edit = new QLineEdit(&w);
    QSpinBox* ud = plat::UpDownFor(&w, QStringLiteral("UpDownM"), edit, 1, 12);
    ud->setValue(7);
    int steps = 0;
    QObject::connect(ud, &QSpinBox::valueChanged, &w, [&steps] { ++steps; });
    edit->setText(QStringLiteral("1"));
    EXPECT_EQ(steps, 0);  // following the edit is no step
    ud->stepUp();
    EXPECT_EQ(edit->text(), QStringLiteral("2"));
    edit->setText(QStringLiteral(" 12"));
    ud->stepDown();
    EXPECT_EQ(edit->text(), QStringLiteral("11"));
    EXPECT_EQ(steps, 2);
}

// Tab from a year box went to its arrows, one more key before the month.
TEST(Controls, TabGoesFromTheEditPastItsUpDownToTheNextField) {
    QWidget w;
    auto* year = new QLineEdit(QStringLiteral("2024"), &w);
    plat::UpDownFor(&w, QStringLiteral("UpDownY"), year, 1972, 3000);
    auto* month = new QLineEdit(QStringLiteral("3"), &w);
    w.show();
    QApplication::setActiveWindow(&w);
    year->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return year->hasFocus(); }, 2000));
    QTest::keyClick(year, Qt::Key_Tab);
    EXPECT_TRUE(month->hasFocus());
}

TEST(Controls, APanelIsPaintedInItsColour) {
    QWidget w;
    w.resize(40, 40);
    auto* panel = new QLabel(&w);
    panel->setGeometry(0, 0, 20, 20);
    plat::SetPanelColor(panel, QColor(211, 211, 211));
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(211, 211, 211));
    EXPECT_NE(shot.pixelColor(30, 30), QColor(211, 211, 211));
}

TEST(Controls, ButtonRowKeepsItsButtonsTogether) {
    QWidget w;
    auto* x = plat::NamedButton(&w, QStringLiteral("x"), QStringLiteral("x"));
    auto* y = plat::NamedButton(&w, QStringLiteral("y"), QStringLiteral("y"));
    QHBoxLayout* right = plat::ButtonRow({x, y});
    ASSERT_EQ(right->count(), 3);
    EXPECT_NE(right->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(right->itemAt(1)->widget(), x);
    EXPECT_EQ(right->itemAt(2)->widget(), y);
    QHBoxLayout* left = plat::ButtonRow({x, y}, false);
    ASSERT_EQ(left->count(), 3);
    EXPECT_EQ(left->itemAt(0)->widget(), x);
    EXPECT_NE(left->itemAt(2)->spacerItem(), nullptr);
    delete right;
    delete left;
}

TEST(Controls, RadioGroupCanBeUnselectedAndSignalsClicksOnly) {
    plat::RadioGroup g(QStringLiteral("方向"));
    g.SetItems({QStringLiteral("借方"), QStringLiteral("贷方")}, 2);
    ASSERT_EQ(g.Count(), 2);
    EXPECT_EQ(g.ItemIndex(), -1);
    QSignalSpy clicked(&g, &plat::RadioGroup::Clicked);
    g.SetItemIndex(1);
    EXPECT_EQ(g.ItemIndex(), 1);
    EXPECT_EQ(clicked.count(), 0);
    g.SetItemIndex(-1);
    EXPECT_EQ(g.ItemIndex(), -1);
    g.Click(0);
    EXPECT_EQ(g.ItemIndex(), 0);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 0);
    EXPECT_EQ(g.Button(2), nullptr);
}

TEST(Controls, CenteredOnTheScreen) {
    QWidget w;
    w.resize(200, 100);
    plat::CenterOnScreen(&w);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(w.geometry().center(), area.center());
}

}  // namespace

namespace {

TEST(Kit, ShortEditsAndCheckBoxesCarryTheirNames) {
    QWidget w;
    QLineEdit* e = plat::ShortEdit(&w, QStringLiteral("edtLeft"), 40);
    QCheckBox* c = plat::NamedCheck(&w, QStringLiteral("chkPause"), QStringLiteral("每打印完一页暂停"));
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("edtLeft")), e);
    EXPECT_EQ(w.findChild<QCheckBox*>(QStringLiteral("chkPause")), c);
    e->setText(QStringLiteral("1234567890123456789012345678901234567890"));
    w.resize(800, 100);
    EXPECT_LE(e->width(), 40);
    EXPECT_FALSE(c->isChecked());
    EXPECT_EQ(c->text(), QStringLiteral("每打印完一页暂停"));
}

}  // namespace
