// The account picker on a chart that setup's own functions build: its filter, its keys, the
// remembered list and position, the one-time hint and the button that opens the accounts window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include "core/MyIniFile.h"
#include "core/ui/MySelectKm2.h"
#include "platform/forms/StringGrid.h"
#include "setup/MyJcKjFz.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

using lgtest::JcSet;
using plat::seam::Script;

class SelectKm2 : public ::testing::Test {
protected:
    JcSet set;
    void SetUp() override {
        set.StandardChart();
        set.Km("1012", "其他货币资金", 0, 0, 0, true);
        set.Km("101201", "银行汇票", 0, 0, 0, true);
        set.Leaves();
        PointAtTheSet();
    }
    void TearDown() override {
        lg::FreeSelectKm2();
        lg::SelOpenJcKjFz = nullptr;
    }

public:
    // The picker's inputs as a caller sets them for the test's set, without the one-time hint.
    static void PointAtTheSet() {
        lg::SelKmDbName = JcSet::kDb;
        lg::SelKmZtName = JcSet::kZtName;
        lg::SelKmReload = true;
        lg::SelKmTopRow = lg::SelKmRow = 1;
        lg::SelKmDemoMode = true;
        lg::SelKmKjkmChanged = lg::SelKmReloadPz = false;
        lg::IniWriteString(lg::GetIniPath(), "First", "First_select_kj", "1");
    }
    // Shows the picker, as a caller does, with the handler driving it.
    static int Pick(const std::function<void(lg::TfrmSelectKm2&)>& drive) {
        if (!lg::frmSelectKm2) lg::frmSelectKm2 = new lg::TfrmSelectKm2();
        lg::SelKmOK = false;
        Script s;
        s.Modal("lg::TfrmSelectKm2", [&](plat::Form& f) {
            drive(static_cast<lg::TfrmSelectKm2&>(f));
            return f.ModalResult();
        });
        return lg::frmSelectKm2->ShowModal();
    }

protected:
    static void Type(lg::TfrmSelectKm2& p, const QString& text) {
        QTest::keyRelease(p.edtInput, Qt::Key_F5);  // the key that opened the picker
        p.edtInput->clear();
        bool ascii = true;
        for (QChar ch : text) ascii = ascii && ch.unicode() < 128;
        if (ascii) {
            QTest::keyClicks(p.edtInput, text);
        } else {  // typed through an input method: the text arrives, then a key's release
            p.edtInput->setText(text);
            QTest::keyRelease(p.edtInput, Qt::Key_Space);
        }
    }
    static QStringList Codes(lg::TfrmSelectKm2& p) { return lgtest::ColumnTexts(*p.sgList, 1); }
};

TEST_F(SelectKm2, FiltersByCodePinyinWubiAndName) {
    struct Case {
        const char* name;
        QString typed;
        QStringList codes;
    } cases[] = {
        {"code prefix", "1002", {"100201", "100202"}},
        {"pinyin of 银行汇票 is yh, not yx", "yh", {"101201"}},
        {"pinyin in capitals", "KCXJ", {"1001"}},
        {"Wubi code", lg::KmWbCode("进项税额"), {"22210101"}},
        {"part of the name", "银行", {"100201", "100202", "101201"}},
        {"nothing", "qqqq", {""}},
    };
    Pick([&](lg::TfrmSelectKm2& p) {
        EXPECT_EQ(p.windowTitle(), "科目选择");
        EXPECT_TRUE(p.sgList->isVisible());
        EXPECT_EQ(Codes(p).size(), 11);  // the leaf accounts
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Type(p, c.typed);
            QStringList got = Codes(p);
            if (c.typed == lg::KmWbCode("进项税额")) got = got.filter("22210101");
            EXPECT_EQ(got, c.codes);
        }
        lgtest::Click(p.btnCancel);
    });
}

// The code column was 60 pixels whatever the codes, so a 4333 chart showed "22210…" for its
// detail codes, and the window was narrower than its grid, cutting off 属性.
TEST(SelectKm2Fit, ColumnsFitTheirLongestTextAndTheWindowItsGrid) {
    JcSet set("4333");
    set.Km("1601", "固定资产", 0, 0, 14);
    set.Km("2221", "应交税费", 1, 1);
    set.Km("2221001", "应交增值税", 1, 1);
    set.Km("2221001001", "进项税额", 1, 1);
    set.Km("2221001001001", "购进农产品进项税额", 1, 1);
    // Row numbers of four digits.
    set.Exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
        "INSERT INTO kjkmGL (dm, mc, lb, fx, sx, jc, py, wb) "
        "SELECT '6602' || printf('%03d', i), '费用' || i, 5, 0, 0, 2, 'fy', 'xe' FROM n");
    set.Leaves();
    SelectKm2::PointAtTheSet();
    const int stated[] = {30, 60, 60, 60, 360, 80};
    SelectKm2::Pick([&](lg::TfrmSelectKm2& p) {
        plat::StringGrid* g = p.sgList;
        ASSERT_GT(g->RowCount(), 1000);
        // A cell shows its text whole when the column holds the text, the style's text margins on
        // both sides and the grid line.
        const QFontMetrics fm(g->font());
        const int margins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1) + 1;
        for (int c = 0; c < g->ColCount(); ++c) {
            SCOPED_TRACE(c);
            int widest = 0;
            QString text;
            for (int r = 0; r < g->RowCount(); ++r)
                if (fm.horizontalAdvance(g->Cells(c, r)) > widest) {
                    widest = fm.horizontalAdvance(g->Cells(c, r));
                    text = g->Cells(c, r);
                }
            EXPECT_LE(widest + margins, g->ColWidths(c)) << text.toStdString();
            EXPECT_GE(g->ColWidths(c), stated[c]);
        }
        EXPECT_TRUE(lgtest::ColumnTexts(*g, 1).contains("2221001001001"));
        // Every column in view: nothing to scroll sideways, and the grid within the window.
        QCoreApplication::processEvents();
        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(g->geometry().right(), p.contentsRect().right());
        lgtest::Click(p.btnCancel);
    });
    lg::FreeSelectKm2();
}

TEST_F(SelectKm2, ConfirmLeavesTheDatasetOnTheChosenRow) {
    Pick([](lg::TfrmSelectKm2& p) {
        Type(p, "560");
        p.sgList->setFocus();
        p.sgList->setCurrentCell(2, 1);
        QTest::keyPress(p.sgList, Qt::Key_Return);
        QTest::keyRelease(p.sgList, Qt::Key_Return);
    });
    EXPECT_TRUE(lg::SelKmOK);
    EXPECT_EQ(lg::SelKmDataSet->AsString("dm"), "560202");
    EXPECT_EQ(lg::SelKmDataSet->AsString("mc"), "办公费");
    EXPECT_EQ(lg::SelKmDataSet->AsInteger("sx"), 5);
    EXPECT_EQ(lg::SelKmRow, 2);
}

TEST_F(SelectKm2, ConfirmOnNothingReturnsAnEmptyRow) {
    Pick([](lg::TfrmSelectKm2& p) {
        Type(p, "qqqq");
        EXPECT_EQ(p.sgList->RowCount(), 2);
        QTest::keyClick(p.edtInput, Qt::Key_Return);
    });
    EXPECT_TRUE(lg::SelKmOK);
    EXPECT_TRUE(lg::SelKmDataSet->Eof());
    EXPECT_EQ(lg::SelKmDataSet->AsString("dm"), "");
}

TEST_F(SelectKm2, KeysBetweenTheInputAndTheGrid) {
    Pick([](lg::TfrmSelectKm2& p) {
        Type(p, "5");
        const QStringList filtered = Codes(p);
        QTest::keyClick(p.edtInput, Qt::Key_Down);
        EXPECT_EQ(p.focusWidget(), p.sgList);
        EXPECT_EQ(p.sgList->currentColumn(), 1);
        QTest::keyPress(p.sgList, Qt::Key_Up);  // on the first data row: back to the input
        EXPECT_EQ(p.focusWidget(), p.edtInput);
        QTest::keyRelease(p.edtInput, Qt::Key_Up);
        EXPECT_TRUE(lg::SelKmKeyUpArmed);  // that key's release was not taken as typing
        EXPECT_EQ(Codes(p), filtered);
        QTest::keyClick(p.edtInput, Qt::Key_Escape);
    });
    EXPECT_FALSE(lg::SelKmOK);
}

TEST_F(SelectKm2, TheSameSetKeepsItsListInputAndPosition) {
    Pick([](lg::TfrmSelectKm2& p) {
        Type(p, "560");
        p.sgList->setCurrentCell(2, 1);
        lgtest::Click(p.btnOK);
    });
    Pick([](lg::TfrmSelectKm2& p) {
        EXPECT_EQ(p.edtInput->text(), "560");
        EXPECT_EQ(Codes(p), (QStringList{"560201", "560202"}));
        EXPECT_EQ(p.sgList->currentRow(), 2);
        lgtest::Click(p.btnCancel);
    });
    lg::SelKmReload = true;  // the caller's set changed
    Pick([](lg::TfrmSelectKm2& p) {
        EXPECT_EQ(p.edtInput->text(), "");
        EXPECT_EQ(Codes(p).size(), 11);
        lgtest::Click(p.btnCancel);
    });
}

TEST_F(SelectKm2, OneTimeHint) {
    lg::IniDeleteKey(lg::GetIniPath(), "First", "First_select_kj");
    lg::SelKmDemoMode = true;
    Pick([](lg::TfrmSelectKm2& p) {
        EXPECT_FALSE(p.lblHelp->isVisible());
        lgtest::Click(p.btnCancel);
    });
    EXPECT_FALSE(lg::IniValueExists(lg::GetIniPath(), "First", "First_select_kj"));
    lg::SelKmDemoMode = false;
    Pick([](lg::TfrmSelectKm2& p) {
        EXPECT_TRUE(p.lblHelp->isVisible());
        EXPECT_EQ(p.lblHelp->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_TRUE(p.lblHelp->text().startsWith(" ● 你可以在输入框中输入与[名称]栏对应的拼音码、五笔码、代码。"));
        lgtest::Click(p.btnCancel);
    });
    EXPECT_EQ(lg::IniReadString(lg::GetIniPath(), "First", "First_select_kj", ""), "1");
}

TEST_F(SelectKm2, HelpButtonToggles) {
    Pick([](lg::TfrmSelectKm2& p) {
        const bool first = lg::SelKmHelpFlag;
        lgtest::Click(p.btnHelp);
        EXPECT_EQ(p.lblHelp->isVisible(), first);
        lgtest::Click(p.btnHelp);
        EXPECT_EQ(p.lblHelp->isVisible(), !first);
        lgtest::Click(p.btnCancel);
    });
}

TEST_F(SelectKm2, AddAndSetOpensTheAccountsWindowAndReloads) {
    lg::InstallJcKjFz();
    Pick([&](lg::TfrmSelectKm2& p) {
        Script s;
        s.Modal("lg::TfrmJcKjFz", [&](plat::Form& f) {
            auto& w = static_cast<lg::TfrmJcKjFz&>(f);
            EXPECT_FALSE(w.cmbZT->isEnabled());
            set.Km("560203", "差旅费", 5, 0);  // as the editor would have added it
            set.Leaves();
            return plat::mrCancel;
        });
        lgtest::Click(p.btnAdd);
        EXPECT_TRUE(Codes(p).contains("560203"));
        EXPECT_EQ(p.focusWidget(), p.edtInput);
        lgtest::Click(p.btnCancel);
    });
    EXPECT_TRUE(lg::SelKmKjkmChanged);
    EXPECT_TRUE(lg::SelKmReloadPz);
}

}  // namespace
