// The data-check window: its lists and period boxes, the start button over the ticked sets and
// the one message a run ends with.
#include "period/MyPzJc.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "core/ui/MyCalc.h"
#include "platform/shell/Outside.h"
#include "tests/period/PzJcFixture.h"
#include "tests/support/QStringPrint.h"

namespace {

using lgtest::PzJcSet;

QStringList MemoLines(const lg::TfrmPzJc& frm) { return frm.Memo1->toPlainText().split('\n'); }

void Tick(lg::TfrmPzJc& frm, int row) { frm.chkLst->item(row)->setCheckState(Qt::Checked); }

TEST(PzJcWindow, OpensWithTheSetsTheirPeriodsAndTheNotes) {
    PzJcSet set;
    lgtest::JcSet::NewSet("第二账套", "4222", "3");
    PzJcSet::Sys("UPDATE ztGL SET jzYear = 2016, jzMonth = 7 WHERE id = 2");
    lg::TfrmPzJc frm;
    EXPECT_EQ(frm.Caption(), "数据检查");
    EXPECT_EQ(frm.pnlZT->text(), "选择账套( 共 2 个)");
    QStringList begin, booking;
    for (int i = 0; i < frm.lstYM0->count(); ++i) {
        begin << frm.lstYM0->item(i)->text();
        booking << frm.lstYM1->item(i)->text();
    }
    EXPECT_EQ(begin, (QStringList{"2024.1", "2024.3"}));
    EXPECT_EQ(booking, (QStringList{"2024.1", "2016.7"}));
    EXPECT_TRUE(frm.chkJC->isChecked());
    EXPECT_FALSE(frm.chkSortPzh->isChecked());
    EXPECT_EQ(MemoLines(frm), lg::PzJcIntroLines());
    EXPECT_EQ(frm.edtY->text(), QString::number(lgtest::kTestToday.year()));
    EXPECT_EQ(frm.edtM2->text(), QString::number(lgtest::kTestToday.month()));

    // Ticking a set takes its booking period; unticking changes nothing; selecting a line selects
    // it in the three lists.
    Tick(frm, 1);
    EXPECT_EQ(QStringList({frm.edtY->text(), frm.edtM1->text(), frm.edtM2->text()}), (QStringList{"2016", "1", "7"}));
    frm.chkLst->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(frm.edtM2->text(), "7");
    frm.lstYM1->setCurrentRow(1);
    EXPECT_EQ(frm.chkLst->currentRow(), 1);
    EXPECT_EQ(frm.lstYM0->currentRow(), 1);
    frm.btnALLYes->click();
    EXPECT_EQ(frm.chkLst->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(frm.edtM2->text(), "7");  // ticking them all is no click on a set
    frm.btnALLNot->click();
    EXPECT_EQ(frm.chkLst->item(1)->checkState(), Qt::Unchecked);
}

TEST(PzJcWindow, TheOnlySetIsTickedWhenShownUnlessTheDemoDrivesIt) {
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo);
        PzJcSet set;
        PzJcSet::Sys("UPDATE ztGL SET jzMonth = 5 WHERE id = 1");
        lg::PzJcDemoMode = demo;
        lg::TfrmPzJc frm;
        frm.show();
        EXPECT_EQ(frm.chkLst->item(0)->checkState(), demo ? Qt::Unchecked : Qt::Checked);
        EXPECT_EQ(frm.edtM2->text(), demo ? QString::number(lgtest::kTestToday.month()) : QStringLiteral("5"));
        lg::PzJcDemoMode = false;
    }
}

TEST(PzJcWindow, NothingTickedOrABadPeriodStopsBeforeTheRun) {
    PzJcSet set;
    lgtest::JcSet::NewSet("第二账套");
    const struct {
        const char* name;
        bool tick;
        const char *y, *m1, *m2;
        QString message;
    } cases[] = {
        {"no set ticked", false, "2024", "1", "1", lg::kPzJcNoSetTicked},
        {"the last month before the first", true, "2024", "5", "3", "[终止月]越界，应在：[5]与[12]之间！"},
        {"a year of two digits", true, "24", "1", "1", "年太短,请检查!"},
        {"a year that is no number", true, "20a4", "1", "1", "年为非法数值,请检查!"},
        {"no first month", true, "2024", "", "1", "起始月为非法数值,请检查!"},
        {"a month with a point", true, "2024", "1", "1.5", "终止月只能是正整数!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lg::TfrmPzJc frm;
        if (c.tick) Tick(frm, 0);
        frm.edtY->setText(c.y);
        frm.edtM1->setText(c.m1);
        frm.edtM2->setText(c.m2);
        plat::seam::Script s;
        s.Message(c.message);
        frm.btnStartClick();
        EXPECT_EQ(s.Messages(), QStringList{c.message});
        EXPECT_EQ(MemoLines(frm), lg::PzJcIntroLines());
        EXPECT_FALSE(frm.prgBar1->isVisibleTo(&frm));
    }
}

// Sets are found by their row, not by their name: two sets of one name, the second ticked, and
// only the second one's books are checked; then a missing file and a clean set in one run.
TEST(PzJcWindow, ARunChecksTheTickedSetsByTheirRowAndEndsWithOneMessage) {
    PzJcSet set;
    set.CleanChart();
    set.Km("123", "错长", 0, 0);
    const QString second = lgtest::JcSet::NewSet("第二账套");
    PzJcSet::Sys("UPDATE ztGL SET mc = '测试账套' WHERE id = 2");
    int clock = 0;
    plat::shell::ScopedNow now([&clock] { return QDateTime(lgtest::kTestToday, QTime(12, 0)).addSecs(3 * clock++); });
    {
        lg::TfrmPzJc frm;
        Tick(frm, 1);
        frm.chkJC->setChecked(true);
        plat::seam::Script s;
        s.Message(lg::kPzJcDone);
        frm.btnStartClick();
        const QStringList lines = MemoLines(frm);
        EXPECT_EQ(lines.first(lg::PzJcRunHeadLines().size()), lg::PzJcRunHeadLines());
        EXPECT_EQ(lines.filter("●账套之：").size(), 1);
        EXPECT_TRUE(lines.filter("[123]").isEmpty()) << lines.join("\n").toStdString();
        EXPECT_TRUE(lines.contains("　▲错误　　：会计科目表为空！"));
        EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{"", "", "---------- 本次检查共耗时：3 秒 ----------"}));
        EXPECT_EQ(frm.prgBar1->value(), 1);
        EXPECT_EQ(frm.prgBar2->value(), frm.prgBar2->maximum());
        EXPECT_TRUE(frm.prgBar2->isVisibleTo(&frm));
    }
    QFile::remove(lg::SysDataDir + "lg1.mdb");
    lg::TfrmPzJc frm;
    frm.btnALLYesClick();
    frm.chkJC->setChecked(false);
    plat::seam::Script s;
    s.Message(lg::kPzJcDone);
    frm.btnStartClick();
    const QStringList lines = MemoLines(frm);
    EXPECT_TRUE(PzJcSet::HasRun(lines, {"", "●账套之：测试账套", "", "　▲严重错误：账套对应的数据库不存在！"}));
    EXPECT_EQ(lines.filter("●账套之：").size(), 2);
    EXPECT_TRUE(lines.filter("会计科目表").isEmpty());  // the set-up data were not asked for
    EXPECT_EQ(frm.prgBar1->value(), 2);
    EXPECT_EQ(second, "lg2.mdb");
}

// The boxes take digits only, and a box left with a value out of range says so and keeps the
// focus; Enter moves on from box to box and on to the start button.
TEST(PzJcWindow, ThePeriodBoxesTakeDigitsAndAreCheckedWhenLeft) {
    PzJcSet set;
    lgtest::JcSet::NewSet("第二账套");
    lg::TfrmPzJc frm;
    frm.show();
    QApplication::setActiveWindow(&frm);
    {
        plat::seam::Script s;
        // "12" is no year, and an emptied month no month: two wrong boxes at once, which once
        // handed the focus to each other until the stack ran out.
        s.AllowAny(plat::seam::Kind::Message);
        for (QLineEdit* e : {frm.edtY, frm.edtM1, frm.edtM2}) {
            e->setFocus();
            e->setText(QString());
            QTest::keyClicks(e, "1a.-2");
            EXPECT_EQ(e->text(), "12") << e->objectName().toStdString();
        }
    }
    const struct {
        QLineEdit* box;
        const char* text;
        QString message;
    } cases[] = {{frm.edtY, "201", "年太短,请检查!"},
                 {frm.edtY, "20161", "年太长,请检查!"},
                 {frm.edtM1, "13", "[起始月]越界，应在：[1]与[12]之间！"},
                 {frm.edtM2, "0", "[终止月]越界，应在：[1]与[12]之间！"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        frm.edtY->setText("2024");
        frm.edtM1->setText("1");
        frm.edtM2->setText("12");
        c.box->setFocus();
        c.box->setText(c.text);
        plat::seam::Script s;
        s.Message(c.message);
        frm.btnClose->setFocus();
        EXPECT_TRUE(lgtest::WaitUntil([&] { return frm.focusWidget() == c.box; }));
        EXPECT_TRUE(s.Done());
    }
    frm.edtY->setText("2024");
    frm.edtM1->setText("3");
    frm.edtM2->setText("4");
    frm.edtY->setFocus();
    for (QWidget* next :
         {static_cast<QWidget*>(frm.edtM1), static_cast<QWidget*>(frm.edtM2), static_cast<QWidget*>(frm.btnStart)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(frm.focusWidget(), next) << next->objectName().toStdString();
    }
    frm.edtM2->setFocus();
    QTest::keyClick(frm.edtM2, Qt::Key_Up);
    EXPECT_EQ(frm.focusWidget(), frm.edtM1);
    QTest::keyClick(frm.edtM1, Qt::Key_Up);
    EXPECT_EQ(frm.focusWidget(), frm.edtY);
}

TEST(PzJcWindow, EqualsOpensTheCalculatorBesideTheWindow) {
    PzJcSet set;
    {
        lg::TfrmPzJc frm;
        frm.show();
        frm.edtY->setFocus();
        const QString year = frm.edtY->text();
        QTest::keyClick(frm.edtY, Qt::Key_Equal);
        ASSERT_NE(lg::frmCalc, nullptr);
        EXPECT_EQ(lg::CalcSendMode, 3);
        EXPECT_EQ(frm.edtY->text(), year);
    }
    EXPECT_EQ(lg::frmCalc, nullptr);
}

}  // namespace
