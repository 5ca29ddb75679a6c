// Voucher entry at the keyboard: what the operator's keys, pastes and input methods do to the
// lines, what the program's own writes leave alone, and what the save then stores.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <functional>

#include "core/MyIniFile.h"
#include "platform/forms/Seam.h"
#include "tests/support/QStringPrint.h"
#include "tests/vouchers/PzSrFixture.h"
#include "vouchers/MyPzModel.h"
#include "vouchers/MyPzSr_zj.h"

namespace {

using plat::seam::Kind;
using plat::seam::Script;

class PzSrKeys : public lgtest::PzSrWindow {
protected:
    void SetUp() override {
        lgtest::PzSrWindow::SetUp();
        // The one-time hints were seen before: the keys here show no hint between them.
        const QString ini = lg::GetIniPath();
        lg::IniWriteString(ini, "RunParams", "IME_chn", "0");
        for (const char* key : {"First_pz_Add_kj", "First_pz_Add_fz", "First_pz_Add_je", "First_pz_Modi_zy",
                                "First_pz_Modi_kj", "First_pz_Modi_fz", "First_pz_Modi_je"})
            lg::IniWriteString(ini, "First", QString::fromLatin1(key), "1");
    }
    // The editor of a cell, opened as a double click opens it, the caret at the end of its text.
    QLineEdit* EditCell(int col, int row) {
        Cell(col, row);
        G().edit(G().model()->index(row, col));
        auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (ed) ed->end(false);
        return ed;
    }
    void Modify() {
        Script s;
        s.AllowAny(Kind::Message);  // the one-time hints
        lgtest::Click(w->btnModi);
        ASSERT_EQ(lg::PzSrState, lg::kPzModifying);
    }
    void Add() {
        Script s;
        s.AllowAny(Kind::Message);
        lgtest::Click(w->btnAdd1);
        ASSERT_EQ(lg::PzSrState, lg::kPzAdding);
    }
    void Save() {
        Script s;
        s.Message("保存成功！");
        lgtest::Click(w->btnSave);
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    }
    QStringList StoredLines() const {
        return set.Rows("select XhInPzh, zy, kjdm, jfje, dfje from pzGL where pzh = 1 order by XhInPzh");
    }
    QStringList Marks() {
        QStringList out;
        for (int r = 1; r <= w->DataRows(); ++r) out << G().Cells(lg::kPzMark, r);
        return out;
    }
    // A dialog shown by the script took the activation; closed, it leaves it to the window that
    // opened it, as the window manager does.
    void Reactivate() {
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(lgtest::WaitUntil([&] { return w->isActiveWindow(); }));
    }
    void PickMenuItem(int index) {
        lgtest::Click(w->btnOther);
        ASSERT_TRUE(w->PzSrOtherItems.value(index));
        w->PzSrOtherItems[index]->trigger();
    }
};

// A changed voucher was stored unbalanced with "保存成功！": only printable characters marked a
// line, so a debit shortened with Backspace stayed as stored while the credit typed beside it was
// written. Paste, input methods and Delete took the same path. Every edit now marks its line.
TEST_F(PzSrKeys, EveryEditOfACellMarksItsLineForTheSave) {
    Stored(1, 100);
    QGuiApplication::clipboard()->setText(QStringLiteral("工资款"));
    const struct {
        const char* name;
        std::function<void()> edit;
        QStringList stored;
    } cases[] = {
        {"Backspace in the debit, the credit typed",
         [this] {
             EditCell(4, 1);
             Key(Qt::Key_Backspace);
             Cell(5, 2);
             Type("10");
         },
         {"1|凭证1|560201|10|0", "2|凭证1|22210101|0|10"}},
        {"Backspace in a summary",
         [this] {
             EditCell(1, 2);
             Key(Qt::Key_Backspace);
         },
         {"1|凭证1|560201|10|0", "2|凭证|22210101|0|10"}},
        {"Delete in a summary",
         [this] {
             EditCell(1, 1);
             Key(Qt::Key_Home);
             Key(Qt::Key_Delete);
         },
         {"1|证1|560201|10|0", "2|凭证|22210101|0|10"}},
        {"a summary pasted",
         [this] {
             QLineEdit* ed = EditCell(1, 1);
             ASSERT_NE(ed, nullptr);
             ed->selectAll();
             QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
         },
         {"1|工资款|560201|10|0", "2|凭证|22210101|0|10"}},
        {"a summary from the input method",
         [this] {
             QLineEdit* ed = EditCell(1, 2);
             ASSERT_NE(ed, nullptr);
             QInputMethodEvent composing(QStringLiteral("jia"), {});
             QApplication::sendEvent(ed, &composing);
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("甲"));
             QApplication::sendEvent(ed, &commit);
         },
         {"1|工资款|560201|10|0", "2|凭证甲|22210101|0|10"}},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Modify();
        c.edit();
        Save();
        EXPECT_EQ(StoredLines(), c.stored);
        EXPECT_EQ(Marks(), QStringList({"", ""}));  // shown again as stored
    }
}

// Looking at a voucher, moving through its cells and its editors, and keys that change nothing
// (a character in the subject's cell, the caret moved) mark nothing: closing asks nothing.
TEST_F(PzSrKeys, LookingAndMovingMarkNothing) {
    Stored(1, 100);
    Stored(2, 50);
    Open();
    lgtest::Click(w->btnFirst);
    lgtest::Click(w->btnNext);
    Modify();
    for (int col : {1, 2, 3, 4, 5}) Cell(col, 1);  // the line's empty number cells are filled
    Cell(3, 2);
    Type("x");
    Key(Qt::Key_Delete);
    Key(Qt::Key_Backspace);
    EditCell(1, 1);
    Key(Qt::Key_Home);
    Key(Qt::Key_End);
    EXPECT_FALSE(lg::PzSrModified);
    EXPECT_EQ(Marks(), QStringList({"", ""}));
    EXPECT_EQ(G().Cells(lg::kPzFzmc, 2), "");
    lgtest::Click(w->btnClose);  // no question: the script expects none
    EXPECT_FALSE(w->isVisible());
}

// Space in a summary ended its editor ("ab cd" left "cd"), and Delete while typing replaced the
// text: both are characters of the text there. Space balances in the amounts, editor open or not.
TEST_F(PzSrKeys, SpaceAndDeleteEditTheSummaryAndSpaceBalancesTheAmounts) {
    Stored(1, 100);
    Open();
    Add();
    Cell(1, 1);
    Type("ab cd");
    auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->text(), "ab cd");
    Key(Qt::Key_Home);
    Key(Qt::Key_Delete);
    Type("x");
    EXPECT_EQ(QApplication::focusWidget(), ed);  // the editor stays open
    EXPECT_EQ(ed->text(), "xb cd");
    Key(Qt::Key_Return);
    EXPECT_EQ(G().Cells(lg::kPzZy, 1), "xb cd");
    EXPECT_EQ(G().Cells(lg::kPzMark, 1), "*");
    EXPECT_TRUE(lg::PzSrModified);

    PutTwoLines("工资");
    G().SetCells(lg::kPzDfje, 2, "");
    ASSERT_NE(EditCell(5, 2), nullptr);
    Key(Qt::Key_Space);
    EXPECT_EQ(G().Cells(lg::kPzDfje, 2), "5");
    EXPECT_EQ(w->Panel9->text(), "");
}

// A typed code that names no account kept the line's old account behind the typed text: the
// save stored the old account. The text is emptied, the picker opens, and a cancelled picker
// leaves a line the save refuses.
TEST_F(PzSrKeys, ATypedTextThatNamesNoAccountLeavesTheLineWithoutOne) {
    Stored(1, 100);
    Open();
    Modify();
    for (const char* typed : {"9999", "xyk"}) {
        SCOPED_TRACE(typed);
        Cell(2, 1);
        Type(QString::fromLatin1(typed));
        Script s;
        s.Modal("lg::TfrmSelectKm2", [](plat::Form&) { return int(plat::mrCancel); });
        Key(Qt::Key_Return);
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
        Reactivate();
        EXPECT_EQ(G().Cells(lg::kPzKjmc, 1), "");
        EXPECT_EQ(G().Cells(lg::kPzKjdm, 1), "");
    }
    {
        Script s;
        s.Message("[会计科目]栏不能为空");
        lgtest::Click(w->btnSave);
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    }
    EXPECT_EQ(StoredLines(), QStringList({"1|凭证1|560201|100|0", "2|凭证1|22210101|0|100"}));

    // A code that names one fills the line; Enter on a name the line shows moves on.
    Cell(2, 1);
    Type("560202");
    Key(Qt::Key_Return);
    EXPECT_EQ(G().Cells(lg::kPzKjmc, 1), "办公费");
    EXPECT_EQ(G().Cells(lg::kPzKjdm, 1), "560202");
    Cell(2, 2);
    Key(Qt::Key_Return);
    EXPECT_EQ(G().Col(), 3);
    EXPECT_EQ(G().Cells(lg::kPzKjdm, 2), "22210101");
}

// The up-downs started at today's year and month whatever their edits showed: one click on the
// month moved from January to today's month and one.
TEST_F(PzSrKeys, TheUpDownsStepFromWhatTheirEditsShow) {
    Stored(1, 100);
    Open();
    ASSERT_EQ(w->edtM->text(), "1");
    ASSERT_NE(lgtest::kTestToday.month(), 1);
    w->UpDownM->setFocus();
    QTest::keyClick(w->UpDownM, Qt::Key_Up);
    EXPECT_EQ(w->edtM->text(), "2");
    EXPECT_EQ(G().Cells(lg::kPzKjdm, 1), "");  // February has no voucher
    QTest::keyClick(w->UpDownM, Qt::Key_Down);
    EXPECT_EQ(w->edtM->text(), "1");
    EXPECT_EQ(G().Cells(lg::kPzKjdm, 1), "560201");
    w->UpDownY->setFocus();
    QTest::keyClick(w->UpDownY, Qt::Key_Down);
    EXPECT_EQ(w->edtY->text(), "2023");
}

// The totals stayed as they were after a template was loaded (Space then balanced against them),
// and the difference stayed on screen after "新增一笔&A".
TEST_F(PzSrKeys, TheTotalsFollowEveryChangeOfTheLines) {
    set.Exec(
        "INSERT INTO pzGL (year, month, day, pzh, XhInPzh, zy, kjdm, jfje, dfje) VALUES "
        "(2024, 1, 1, 1, 1, '旧', '560201', 100, 0), (2024, 1, 1, 1, 2, '旧', '22210101', 0, 90)");
    Open();
    EXPECT_EQ(w->Panel9->text().remove(' '), "借贷差＝10.00");
    Add();
    EXPECT_EQ(w->Panel9->text(), "");
    EXPECT_EQ(w->Panel3->text(), "");

    set.Exec("INSERT INTO pzModelMcGL (bh, mc) VALUES (7, '工资')");
    set.Exec("INSERT INTO pzModelDyGL (bh, zy, kjdm, jfje) VALUES (7, '计提', '560201', 5), (7, '发放', '560202', 0)");
    {
        Script s;
        s.Modal("lg::TfrmPzModel", [](plat::Form& f) {
            auto& m = static_cast<lg::TfrmPzModel&>(f);
            m.lstMC->setCurrentRow(0);
            lgtest::Click(m.btnGet);
            return m.ModalResult();
        });
        s.Message("调出成功！");
        PickMenuItem(3);
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    }
    Reactivate();
    EXPECT_EQ(w->Panel3->text().trimmed(), "5.00");
    EXPECT_EQ(w->Panel9->text().remove(' '), "借贷差＝5.00");
    Cell(5, 2);
    Key(Qt::Key_Space);
    EXPECT_EQ(G().Cells(lg::kPzDfje, 2), "5");
    EXPECT_EQ(w->Panel4->text().trimmed(), "5.00");
    EXPECT_EQ(w->Panel9->text(), "");
    lg::FreePzModel();
}

TEST_F(PzSrKeys, TheDepreciationLinesAreCountedInTheTotals) {
    set.Exec("UPDATE kjkmGL SET sx = 13 WHERE dm = '1602'");
    set.Exec(
        "UPDATE lgQueries SET params = '', sql = 'SELECT 7 AS id, ''办公楼'' AS mc, 300.0 AS zj1m, 5000.0 AS "
        "netValue' WHERE name = 'gdzc_zjb1'");
    set.Exec(
        "UPDATE lgQueries SET params = '', sql = 'SELECT ''560201'' AS f_kjdm, 0 AS f_fzdm1, 300.0 AS zj1m_km' "
        "WHERE name = 'gdzc_zjb2'");
    Open();
    Add();
    Script s;
    s.AllowAny(Kind::Message);
    s.Modal("lg::TfrmPzSr_zj", [](plat::Form& f) {
        auto& d = static_cast<lg::TfrmPzSr_zj&>(f);
        d.btnYESClick();
        return int(d.ModalResult());
    });
    PickMenuItem(17);
    ASSERT_EQ(w->DataRows(), 2);
    EXPECT_EQ(w->Panel3->text().trimmed(), "300.00");
    EXPECT_EQ(w->Panel4->text().trimmed(), "300.00");
    EXPECT_EQ(lg::PzSrDebitTotal, 300);
    EXPECT_EQ(lg::PzSrCreditTotal, 300);
}

// Escape closed voucher entry, which has no Escape key.
TEST_F(PzSrKeys, EscapeDoesNothing) {
    Open();
    Add();
    EditCell(1, 1);
    Type("ab");
    Key(Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->ModalResult(), plat::mrNone);
    Key(Qt::Key_Return);
    EXPECT_EQ(G().Cells(lg::kPzZy, 1), "ab");
    w->edtY->setFocus();
    Key(Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
}

// The header's check came back on every Enter: the Enter that closed its message box was
// released over the field the box had given the focus back to, and moved on from it again. A key
// acts once, in the window that received its press.
TEST_F(PzSrKeys, AKeyReleasedHereAfterItsPressWentToAnotherWindowDoesNothing) {
    Open();
    QWidget box;  // where the press went, as a message box takes it
    auto pressIn = [](QWidget* target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    };
    auto releaseIn = [](QWidget* target, int key) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    };
    w->edtY->setFocus();
    w->edtY->setText("202");
    pressIn(&box, Qt::Key_Return);
    releaseIn(w->edtY, Qt::Key_Return);  // the script expects no message
    EXPECT_EQ(QApplication::focusWidget(), w->edtY);
    {
        // A release with no press seen still acts: the field is left and checked.
        Script s;
        s.Message("年太短,请检查!");
        releaseIn(w->edtY, Qt::Key_Return);
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
        EXPECT_EQ(QApplication::focusWidget(), w->edtY);
    }
    {
        // Two wrong fields: the focus goes back to the first without the second being checked.
        w->edtM->setText("13");
        Script s;
        s.Message("年太短,请检查!");
        releaseIn(w->edtY, Qt::Key_Return);
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
        EXPECT_EQ(QApplication::focusWidget(), w->edtY);
        w->edtM->setText("1");
    }
    w->edtY->setText("2024");
    Key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->edtM);

    // In the grid the same: Enter released after a press elsewhere leaves the cell where it is.
    Add();
    Cell(1, 1);
    Type("ab");
    pressIn(&box, Qt::Key_Return);
    releaseIn(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(G().Col(), 1);
    Key(Qt::Key_Return);
    EXPECT_EQ(G().Col(), 2);
}

// Alt+M clicked 修改本笔 a tenth of a second late, after Qt's click animation: F2, End, Backspace
// and Enter typed meanwhile went to the button, and Enter then moved the current cell on from the
// cell where the save had left it. A mnemonic clicks at once, and the keys after it edit the
// first summary.
TEST_F(PzSrKeys, TheKeysRightAfterAMnemonicGoWhereItsClickLeftTheFocus) {
    Stored(1, 100);
    Open();
    lgtest::Click(w->btnFirst);
    Cell(lg::kPzDfje, 2);  // where the entry of the voucher ended
    w->btnSave->setFocus();
    QTest::keyClick(w->btnSave, Qt::Key_M, Qt::AltModifier);  // no event loop runs in between
    EXPECT_EQ(lg::PzSrState, lg::kPzModifying);
    Key(Qt::Key_F2);
    Key(Qt::Key_End);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    EXPECT_EQ(G().Cells(lg::kPzZy, 1), QStringLiteral("凭证"));
    EXPECT_EQ(G().Cells(lg::kPzZy, 2), QStringLiteral("凭证1"));
    EXPECT_EQ(G().Row(), 1);
    EXPECT_EQ(G().Col(), lg::kPzKjmc);
}

}  // namespace
