// The control kit (Controls.h) and the common keys of plat::Form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "tests/support/Fixtures.h"

namespace {

using namespace Qt::StringLiterals;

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
        ok = plat::NamedButton(this, u"btnOK"_s, u"确定"_s);
        auto* row = new QHBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c),
                           static_cast<QWidget*>(ok)})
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
    QLineEdit* e = plat::ByteEdit(&w, u"edtMc"_s, 8);
    EXPECT_EQ(e->objectName(), u"edtMc"_s);
    w.show();
    e->setFocus();
    Commit(e, u"会计主管人员"_s);
    EXPECT_EQ(e->text(), u"会计主管"_s);  // 4 characters of 2 bytes
    e->clear();
    Commit(e, u"ab会计主管"_s);
    EXPECT_EQ(e->text(), u"ab会计主"_s);
    // A character that would be split is left out: 7 bytes used, one left.
    e->clear();
    Commit(e, u"abc会计"_s);
    Commit(e, u"主"_s);
    EXPECT_EQ(e->text(), u"abc会计"_s);
    Commit(e, u"x"_s);
    EXPECT_EQ(e->text(), u"abc会计x"_s);
    // Typed in the middle, the caret stays where the typing left it.
    e->clear();
    Commit(e, u"甲乙丙"_s);
    e->setCursorPosition(1);
    Commit(e, u"丁戊"_s);
    EXPECT_EQ(e->text(), u"甲丁戊乙"_s);
    EXPECT_EQ(e->cursorPosition(), 3);
    // Set by the program, the text is the program's business.
    e->setText(u"一二三四五"_s);
    EXPECT_EQ(e->text(), u"一二三四五"_s);
}

// Pasted or dropped text never passes a key filter, so the limit holds on every edit.
TEST(Controls, ByteEditCutsPastedText) {
    QWidget w;
    QLineEdit* e = plat::ByteEdit(&w, u"edtTel"_s, 8);
    w.show();
    e->setFocus();
    e->insert(u"020-88886666"_s);  // what a paste or a drop does
    EXPECT_EQ(e->text(), u"020-8888"_s);
    e->clear();
    e->insert(u"电话号码是"_s);
    EXPECT_EQ(e->text(), u"电话号码"_s);
}

TEST(Controls, MakersNameTheirControls) {
    QWidget w;
    QPushButton* b = plat::NamedButton(&w, u"btnSave"_s, u"保存"_s);
    EXPECT_EQ(b->objectName(), u"btnSave"_s);
    EXPECT_EQ(b->text(), u"保存"_s);
    EXPECT_FALSE(b->autoDefault());
    EXPECT_EQ(b->parentWidget(), &w);

    QLabel* t = plat::TitleLabel(&w, u"lblTitle"_s, u"标题"_s);
    EXPECT_TRUE(t->font().bold());
    EXPECT_EQ(t->font().pointSize(), w.font().pointSize() + 4);
    EXPECT_EQ(plat::TitleLabel(&w, {}, {}, 3)->font().pointSize(), w.font().pointSize() + 3);
    QLabel* px = plat::TitleLabelPx(&w, u"pnlTop"_s, u"登录"_s, 20);
    EXPECT_TRUE(px->font().bold());
    EXPECT_EQ(px->font().pixelSize(), 20);

    QLineEdit* pw = plat::PasswordEdit(&w, u"edtMM"_s, 10);
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
    EXPECT_EQ(pw->maxLength(), 10);

    QPlainTextEdit* m = plat::ReadOnlyMemo(&w, u"memHelp"_s, 420, 100);
    EXPECT_TRUE(m->isReadOnly());
    EXPECT_EQ(m->minimumSize(), QSize(420, 100));
}

TEST(Controls, ButtonRowKeepsItsButtonsTogether) {
    QWidget w;
    auto* x = plat::NamedButton(&w, u"x"_s, u"x"_s);
    auto* y = plat::NamedButton(&w, u"y"_s, u"y"_s);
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
    plat::RadioGroup g(u"方向"_s);
    g.SetItems({u"借方"_s, u"贷方"_s}, 2);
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
