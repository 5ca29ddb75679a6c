// The accounts and auxiliary subjects window: deleting accounts and subjects, the grids, the kind
// choice and the account clicks, the filters, the editors opened from it and the picker's lock.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "core/MyPubStatus.h"
#include "core/ui/MyHelp.h"
#include "core/ui/MyRights.h"
#include "core/ui/MySelect2.h"
#include "core/ui/MySelectKm2.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Outside.h"
#include "setup/MyJcKjFz.h"
#include "setup/MyJcKjFzHow.h"
#include "setup/MyZtAdd.h"
#include "tests/core/TempInstall.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

using lgtest::JcSet;
using plat::seam::Script;

// Drives the accounts window and its delete functions against a set in a temporary installation,
// then checks tables, grids and captions. The fixture builds the standard chart of 14 accounts and
// opens the shared account list before a test body runs; a test that adds accounts afterwards
// calls Leaves() and OpenList() again. A Script declares the questions, messages and modal forms
// beforehand, and a modal's handler does the clicking and returns the result. Window tests mostly
// go through Run and then Choose, because the grids fill once a set is chosen. The closing test
// works without the fixture and carries one new set through window, editors and both pickers,
// which take their inputs from global variables.
class JcKjFz : public ::testing::Test {
protected:
    JcSet set;
    void SetUp() override {
        // The rights are a global that outlives a test, and ARightDeniedEndsTheAction leaves a
        // denied one behind, so they are reset before the chart is built.
        lg::OperatorRights.clear();  // every right
        set.StandardChart();
        set.OpenList();
    }
    QStringList Codes() const { return set.Rows("select dm from kjkmGL order by dm"); }
};

TEST_F(JcKjFz, DeletingTheOnlyUsedChildGivesItsRowsToTheParent) {
    set.Km("112201", "张三", 0, 0);
    // With 112201 added, 1122 stops being a detail account; the flags must be recomputed before
    // the list is read again, or both accounts would carry stale ones.
    set.Leaves();
    set.OpenList();
    set.Pz("112201", 0, 0, 10, 0);
    set.Ye("112201", 0, 0, 5);
    Script s;
    s.Question("112201 张三\n\n确实要删除该科目吗？", true);
    // The last argument says whether the account is a detail one: true here, false for 2221 below,
    // and the wording of the question changes with it.
    EXPECT_TRUE(lg::JcKjFzDeleteKm("112201", "张三", true));
    EXPECT_FALSE(Codes().contains("112201"));
    // The voucher row and the balance row were written on 112201; finding one of each on 1122
    // shows they were moved up and not deleted with the child.
    EXPECT_EQ(set.Int("select count(*) from pzGL where kjdm = '1122'"), 1);
    EXPECT_EQ(set.Int("select count(*) from yeGL where kjdm = '1122'"), 1);
    // Having lost its one child, 1122 must be a detail account again, otherwise the rows it just
    // took over would sit on a parent.
    EXPECT_EQ(set.Str("select mj from kjkmGL where dm = '1122'"), "1");
}

TEST_F(JcKjFz, DeletingAUsedAccountWithASiblingIsRefused) {
    // The sibling 100202 is what makes the difference from the test above: 1002 stays a parent
    // after the deletion, so the voucher row cannot move up to it.
    set.Pz("100201", 1, 0, 10, 0);
    const QStringList before = set.Snapshot();
    Script s;
    s.Question("确实要删除该科目吗？", true).Message(lg::KmUsedMessage());
    EXPECT_FALSE(lg::JcKjFzDeleteKm("100201", "工商银行", true));
    // Comparing the whole snapshot, not just the account, also catches a refusal that comes after
    // some rows were already changed.
    EXPECT_EQ(set.Snapshot(), before);
    EXPECT_TRUE(lg::KmUsedMessage().startsWith("非法：该代码或其下级已经使用过，不能删除！\r\r注意："));
    EXPECT_TRUE(lg::KmUsedMessage().endsWith("　　　才能清除掉该代码的下年度数据！"));
}

TEST_F(JcKjFz, DeletingAnUnusedParentTakesItsTree) {
    Script s;
    s.Question("2221 应交税费\n\n删除上级科目，其下级也将被一并删除，确认吗？", true);
    EXPECT_TRUE(lg::JcKjFzDeleteKm("2221", "应交税费", false));
    EXPECT_EQ(set.Int("select count(*) from kjkmGL where dm like '2221%'"), 0);
    // The tree is 2221, 222101 and 22210101, so the 14 accounts of the standard chart become 11.
    EXPECT_EQ(set.Int("select count(*) from kjkmGL"), 11);
}

TEST_F(JcKjFz, DeletionAnsweredNoOrFailingHalfWayChangesNothing) {
    const QStringList before = set.Snapshot();
    {
        Script s;
        // A fragment of the question is enough to match it; the answer false stands for the
        // operator saying no.
        s.Question("确认吗？", false);
        EXPECT_FALSE(lg::JcKjFzDeleteKm("2221", "应交税费", false));
    }
    set.Km("112201", "张三", 0, 0);
    set.Leaves();
    set.OpenList();
    set.Pz("112201", 0, 0, 10, 0);
    // Taken after the child and its voucher row are in place and before the trigger exists, this
    // is the state the failed deletion has to restore.
    const QStringList withChild = set.Snapshot();
    // RAISE(ABORT) undoes just the statement that failed, so the move of the rows survives it
    // unless the deletion rolls back its whole transaction. That rollback is what the snapshot
    // comparison below tests.
    set.FailOnWrite("DELETE ON kjkmGL");  // the rows have moved to the parent when the delete fails
    Script s;
    s.Question("确实要删除该科目吗？", true).Message("删除失败！原因如下：\n\n");
    EXPECT_FALSE(lg::JcKjFzDeleteKm("112201", "张三", true));
    EXPECT_EQ(set.Snapshot(), withChild);
    // Proves that the snapshot does see the added account and voucher row; without this the
    // equality above could hold for a snapshot that sees nothing.
    EXPECT_NE(before, withChild);
}

TEST_F(JcKjFz, AFailedUseCheckKeepsTheAccount) {
    // With the voucher table gone the use check cannot be answered. 1001 has no vouchers or
    // balances, so nothing but the failed check can stop its deletion: an unknown answer must
    // count as used.
    set.Exec("ALTER TABLE pzGL RENAME TO pzGL_gone");
    Script s;
    // Messages of any text are let through because the database error may be reported too; the
    // last one is then checked to be the refusal.
    s.AllowAny(plat::seam::Kind::Message).Question("确实要删除该科目吗？", true);
    EXPECT_FALSE(lg::JcKjFzDeleteKm("1001", "库存现金", true));
    EXPECT_TRUE(Codes().contains("1001"));
    EXPECT_TRUE(s.Messages().last().contains("不能删除"));
}

TEST_F(JcKjFz, DeletingASubjectInUseIsRefused) {
    const qint64 used = set.Fz(7, "甲公司");
    const qint64 counterparty = set.Fz(7, "乙公司");
    const qint64 free = set.Fz(7, "丙公司");
    set.Ye("1122", 7, used, 10);
    // This subject stands in fzdm2 of a voucher and nowhere else, so a use check looking at fzdm1
    // alone would let it be deleted.
    set.Exec("INSERT INTO pzGL (kjdm, fzdm2) VALUES ('1001', ?)", {counterparty});
    // One subject is held by a balance row, the other by a voucher row; both must be refused. The
    // name passed, "x", just feeds the question, as the id decides.
    for (qint64 id : {used, counterparty}) {
        Script s;
        s.Question("\n\n确实要删除该辅助科目吗？", true).Message(lg::FzUsedMessage());
        EXPECT_FALSE(lg::JcKjFzDeleteFz(id, "x"));
    }
    Script s;
    s.Question("丙公司\n\n确实要删除该辅助科目吗？", true);
    EXPECT_TRUE(lg::JcKjFzDeleteFz(free, "丙公司"));
    EXPECT_EQ(set.Int("select count(*) from fzkmGL"), 2);
}

// Pure mapping rules, so no set is created. Several captions share a kind: 日记账 falls under 户头 (0)
// and both fixed asset captions under 5, while an empty or illegal caption gives -1.
TEST(JcKjFzRules, KindsOfCaptionsAndSubjects) {
    struct Case {
        const char* caption;
        int kind;
    } cases[] = {{"户头", 0}, {"日记账", 0},       {"实物", 1},         {"实物加数量", 1}, {"项目", 2},   {"部门", 3},
                 {"单位", 4}, {"固定资产原值", 5}, {"固定资产折旧", 5}, {"", -1},          {"(非法)", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(lg::FzKindOfSxCaption(QString::fromUtf8(c.caption)), c.kind);
    }
    EXPECT_EQ(lg::FzKindWord(0, "日记账"), "户头");
    EXPECT_EQ(lg::FzKindWord(5, "固定资产折旧"), "固定资产");
    EXPECT_EQ(lg::FzKindWord(3, "部门"), "部门");
    EXPECT_EQ(lg::FzKindOfBh(2), 0);
    EXPECT_EQ(lg::FzKindOfBh(4), 1);
    EXPECT_EQ(lg::FzKindOfBh(14), 5);
    // A number outside the known ones falls back to kind 0 and not to -1.
    EXPECT_EQ(lg::FzKindOfBh(99), 0);
    // Kind -1 still yields a valid condition, so the query can run unchanged and simply finds no
    // subjects, while kind 5 has to join two numbers, 13 and 14.
    EXPECT_EQ(lg::FzKindCondition(-1), " (bh = -1) ");
    EXPECT_EQ(lg::FzKindCondition(5), " ((bh =13) or (bh =14)) ");
}

class JcKjFzWindow : public JcKjFz {
protected:
    // Runs the window as the main window would, with the handler driving it.
    void Run(const std::function<void(lg::TfrmJcKjFz&)>& drive) {
        Script s;
        // The class name picks the handler for the form, and the static_cast below relies on it: a
        // wrong name here would mean a cast to the wrong type.
        s.Modal("lg::TfrmJcKjFz", [&](plat::Form& f) {
            drive(static_cast<lg::TfrmJcKjFz&>(f));
            return plat::mrCancel;
        });
        lg::RunJcKjFz();
    }
    // Selects the test set by its name and then calls the change handler directly, so the grids
    // fill without relying on a signal of the combo box. If the name is not listed, findText gives
    // -1 and the choice is cleared.
    static void Choose(lg::TfrmJcKjFz& w) {
        w.cmbZT->setCurrentIndex(w.cmbZT->findText(JcSet::kZtName));
        w.cmbZTChange();
    }
    // Searches from row 1 because row 0 is the header, and trims the cell because names are
    // indented by level. Gives the first match, or -1 when there is none.
    static int RowOf(plat::StringGrid* g, int col, const QString& text) {
        for (int r = 1; r < g->RowCount(); ++r)
            if (g->Cells(col, r).trimmed() == text) return r;
        return -1;
    }
};

TEST_F(JcKjFzWindow, GridsFollowTheSetTheKindsAndTheAccountClicks) {
    const qint64 acct = set.Fz(1, "美元户");
    // sx 1 is set without a currency name, which is what makes the third column show (缺外币名称)
    // further down.
    set.Exec("UPDATE fzkmGL SET sx = 1 WHERE id = ?", {acct});
    set.Fz(7, "甲公司");
    Run([&](lg::TfrmJcKjFz& w) {
        EXPECT_EQ(w.windowTitle(), "会计科目与辅助科目设置");
        Choose(w);
        EXPECT_EQ(w.lblKjgs->text(), "( 编码规则：4222 )");
        EXPECT_TRUE(w.sgKm->isVisible());
        EXPECT_TRUE(w.sgFz->isVisible());
        // 14 accounts and the header row.
        EXPECT_EQ(w.sgKm->RowCount(), 15);
        const int bank = RowOf(w.sgKm, 1, "100201");
        // 100201 is on the second level (4 + 2 digits), so its name is indented by four spaces.
        EXPECT_EQ(w.sgKm->Cells(2, bank), "    工商银行");
        EXPECT_EQ(w.sgKm->Cells(3, bank), "户头");
        EXPECT_EQ(w.sgKm->Cells(4, bank), "资产");
        EXPECT_EQ(w.sgKm->Cells(5, RowOf(w.sgKm, 1, "2221")), "贷方");
        EXPECT_EQ(w.sgKm->Cells(6, bank), "是");
        EXPECT_EQ(w.sgKm->Cells(7, bank), "是");
        // 1002 has the children 100201 and 100202, so the detail column stays blank for it while
        // 100201 shows 是.
        EXPECT_EQ(w.sgKm->Cells(7, RowOf(w.sgKm, 1, "1002")), "");
        // Codes and names show whole, and the grid has room for every column through 备注.
        const QFontMetrics fm(w.sgKm->font());
        for (int r = 1; r < w.sgKm->RowCount(); ++r)
            for (int c : {1, 2}) EXPECT_GT(w.sgKm->ColWidths(c), fm.horizontalAdvance(w.sgKm->Cells(c, r))) << r;
        EXPECT_GE(w.sgKm->width(), w.sgKm->FullWidth());

        // 日记账 uses the 户头 list.
        w.sgKmClick(RowOf(w.sgKm, 1, "1001"));
        EXPECT_EQ(w.rgFzKind->ItemIndex(), 0);
        EXPECT_FALSE(w.rgFzKind->isEnabled());
        EXPECT_TRUE(w.lblArrow->isVisible());
        EXPECT_EQ(w.lblFzHint1->text(), "△[1001 库存现金]的属性为：【日记账】");
        EXPECT_EQ(w.lblFzHint2->text(), "　　　　故可以使用以下【户头】中的所有名称");
        EXPECT_EQ(w.sgFz->Cells(1, 1), "美元户");
        EXPECT_EQ(w.sgFz->Cells(3, 1), "(缺外币名称)");
        EXPECT_EQ(w.lblFzStatus->text(), " 共 1 条记录");

        // No attribute: the right grid is empty.
        w.sgKmClick(RowOf(w.sgKm, 1, "1602"));
        EXPECT_EQ(w.rgFzKind->ItemIndex(), -1);
        // An empty grid keeps one blank row under the header, so the row count is 2 just as with a
        // single subject; the cell has to be checked as well.
        EXPECT_EQ(w.sgFz->RowCount(), 2);
        EXPECT_EQ(w.sgFz->Cells(1, 1), "");
        EXPECT_FALSE(w.lblArrow->isVisible());
        EXPECT_EQ(w.lblFzHint1->text(), "△[1602 累计折旧]未设置任何属性，");
    });
}

TEST_F(JcKjFzWindow, FiltersKeepTheListWhole) {
    Run([&](lg::TfrmJcKjFz& w) {
        Choose(w);
        w.edtKmFilter->setText("yh");
        lgtest::Click(w.btnKmFilter);
        const QStringList shown = lgtest::ColumnTexts(*w.sgKm, 1);
        // 工商银行 and 建设银行 have yh in their codes too (gsyh, jsyh) but not at the start, so the
        // filter must match from the beginning.
        EXPECT_EQ(shown, QStringList{"1002"});  // 银行存款: yhck
        // The filter narrows the grid and not the shared list behind it, from which accounts are
        // still looked up by code.
        EXPECT_EQ(lg::JcKjFzKjkmList->RecordCount(), 14);
        w.edtKmFilter->setText("560");
        lgtest::Click(w.btnKmFilter);
        // 5602, 560201 and 560202 begin with 560; with the header that makes 4 rows.
        EXPECT_EQ(w.sgKm->RowCount(), 4);
        w.edtKmFilter->clear();
        lgtest::Click(w.btnKmFilter);
        EXPECT_EQ(w.sgKm->RowCount(), 15);
    });
}

TEST_F(JcKjFzWindow, ButtonsNeedAUsableSet) {
    Script s;
    s.Modal("lg::TfrmJcKjFz", [&](plat::Form& f) {
        auto& w = static_cast<lg::TfrmJcKjFz&>(f);
        lgtest::Click(w.btnKmAdd);
        lgtest::Click(w.btnFzFilter);
        lgtest::Click(w.btnFzAdd);
        lgtest::Click(w.btnOther);
        return plat::mrCancel;
    });
    // The messages follow the order of the clicks above. The two subject buttons ask for a valid
    // set, while adding an account and the other menu ask for a set.
    s.Message("请先选择一个账套！")
        .Message("请先选择一个有效账套！")
        .Message("请先选择一个有效账套！")
        .Message("请先选择一个账套！");
    lg::RunJcKjFz();
}

TEST_F(JcKjFzWindow, ARightDeniedEndsTheAction) {
    lg::OperatorRights = QString(128, '1');
    // Rights rows count from 1 and string positions from 0, hence the - 1. All other rights stay
    // granted, so the refusal can come from this one alone.
    lg::OperatorRights[lg::RightsRowOf(33) - 1] = '0';
    Script s;
    s.Modal("lg::TfrmJcKjFz", [&](plat::Form& f) {
        auto& w = static_cast<lg::TfrmJcKjFz&>(f);
        Choose(w);
        w.sgKm->setCurrentCell(1, 1);
        lgtest::Click(w.btnKmDel);
        return plat::mrCancel;
    });
    // No question is scripted: the right has to be refused before the operator is asked to confirm
    // anything.
    s.Message("对不起！你没有");
    lg::RunJcKjFz();
    EXPECT_EQ(set.Int("select count(*) from kjkmGL"), 14);
}

TEST_F(JcKjFzWindow, AddAndChangeThroughTheEditors) {
    Run([&](lg::TfrmJcKjFz& w) {
        Choose(w);
        Script s;
        s.Modal("lg::TfrmJcKm2S", [](plat::Form& f) {
            auto& e = static_cast<lg::TfrmJcKm2S&>(f);
            EXPECT_EQ(e.lblTitle->text(), "增加会计科目");
            EXPECT_EQ(e.lblKjgs->text(), "编码规则： 4222");
            // Under structure 4222 this code is 5602 plus a two-digit second level, so it becomes
            // a sibling of 560201 and 560202, with the same class 5 and direction 0.
            e.edtDm->setText("560203");
            e.edtMc->setText("差旅费");
            e.rgLb->Click(5);
            e.rgFx->Click(0);
            e.rgSx->Click(0);
            lgtest::Click(e.btnSave);
            // Passes on the result the editor set itself when saving, so the window reacts as it
            // would to a real save.
            return e.ModalResult();
        });
        s.Message("增加成功！");
        lgtest::Click(w.btnKmAdd);
        const int row = RowOf(w.sgKm, 1, "560203");
        // The grid was reloaded by the save; the new account must be the current row, since the
        // change below works on whichever row is current.
        EXPECT_EQ(w.sgKm->currentRow(), row);

        // Changing the new account's name through the editor, on the current row.
        s.Modal("lg::TfrmJcKm2S", [](plat::Form& f) {
            auto& e = static_cast<lg::TfrmJcKm2S&>(f);
            EXPECT_EQ(e.edtDm->text(), "560203");
            e.edtMc->setText("差旅费用");
            lgtest::Click(e.btnSave);
            return e.ModalResult();
        });
        s.Message("修改成功！");
        lgtest::Click(w.btnKmModi);
        // The code did not change and the list is ordered by code, so the row found earlier still
        // holds the account.
        EXPECT_EQ(w.sgKm->Cells(2, row), "    差旅费用");

        // A subject of 项目 through its editor; the right side shows that kind afterwards.
        s.Modal("lg::TfrmJcFz2S", [](plat::Form& f) {
            auto& e = static_cast<lg::TfrmJcFz2S&>(f);
            e.rgKind->Click(2);
            e.edtMc->setText("2008报刊费");
            lgtest::Click(e.btnSave);
            // Unlike the account editor, this one is left by its exit button after the save.
            lgtest::Click(e.btnExit);
            return e.ModalResult();
        });
        s.Message("保存成功！");
        lgtest::Click(w.btnFzAdd);
        EXPECT_EQ(w.rgFzKind->ItemIndex(), 2);
        // The current account 560203 was saved without an attribute, so the kind stays free to
        // choose, unlike after the click on 1001, which disables it.
        EXPECT_TRUE(w.rgFzKind->isEnabled());
        EXPECT_EQ(w.sgFz->Cells(1, w.sgFz->currentRow()), "2008报刊费");

        // And deleted again.
        s.Question("2008报刊费\n\n确实要删除该辅助科目吗？", true).Message("删除成功！");
        lgtest::Click(w.btnFzDel);
        EXPECT_EQ(w.sgFz->Cells(1, 1), "");
    });
    // Counted after the window has closed, so the deletion is checked in the database and not just
    // in the grid.
    EXPECT_EQ(set.Int("select count(*) from fzkmGL"), 0);
}

// After an attribute was set in the editor the right side still said the account had none: the
// hints were only made by a click, and the row stayed the same.
TEST_F(JcKjFzWindow, TheHintsFollowAnAttributeSetInTheEditor) {
    Run([&](lg::TfrmJcKjFz& w) {
        Choose(w);
        const int row = RowOf(w.sgKm, 1, "1602");
        // setCurrentCell takes the row first, whereas Cells takes the column first.
        w.sgKm->setCurrentCell(row, 1);
        w.sgKmClick(row);
        ASSERT_EQ(w.lblFzHint1->text(), "△[1602 累计折旧]未设置任何属性，");
        Script s;
        s.Modal("lg::TfrmJcKm2S", [](plat::Form& f) {
            auto& e = static_cast<lg::TfrmJcKm2S&>(f);
            e.rgSx->Click(6);  // 部门
            lgtest::Click(e.btnSave);
            return e.ModalResult();
        });
        s.AllowAny(plat::seam::Kind::Message);
        lgtest::Click(w.btnKmModi);
        EXPECT_EQ(w.sgKm->Cells(3, row), "部门");
        EXPECT_EQ(w.lblFzHint1->text(), "△[1602 累计折旧]的属性为：【部门】");
        EXPECT_EQ(w.lblFzHint2->text(), "　　　　故可以使用以下【部门】中的所有名称");
        EXPECT_TRUE(w.lblArrow->isVisible());
        // Attribute 6 has the caption 部门, which maps to kind 3; the two numberings differ.
        EXPECT_EQ(w.rgFzKind->ItemIndex(), 3);
    });
}

// Tab in the code box was refused as a character that is no digit, so it never left the box.
TEST_F(JcKjFzWindow, TabMovesOnFromTheCodeBoxAsEnterDoes) {
    Run([&](lg::TfrmJcKjFz& w) {
        Choose(w);
        Script s;
        s.Modal("lg::TfrmJcKm2S", [](plat::Form& f) {
            auto& e = static_cast<lg::TfrmJcKm2S&>(f);
            e.activateWindow();
            e.edtDm->setFocus();
            // Focus arrives asynchronously after the window is activated, so the test waits for
            // it; otherwise the hasFocus checks below could fail by timing.
            EXPECT_TRUE(lgtest::WaitUntil([&] { return e.edtDm->hasFocus(); }));
            QTest::keyClicks(e.edtDm, "5602");
            QTest::keyClick(e.edtDm, Qt::Key_Tab);
            EXPECT_TRUE(e.edtMc->hasFocus());
            EXPECT_EQ(e.edtDm->text(), "5602");
            QTest::keyClick(e.edtMc, Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_TRUE(e.edtDm->hasFocus());
            QTest::keyClick(e.edtDm, Qt::Key_Return);
            EXPECT_TRUE(e.edtMc->hasFocus());
            // Leaves without saving, so the typed 5602, a code already in the chart, is never
            // stored.
            return plat::mrCancel;
        });
        lgtest::Click(w.btnKmAdd);
    });
}

TEST_F(JcKjFzWindow, TheChartExportNeedsTwoRows) {
    Run([&](lg::TfrmJcKjFz& w) {
        Choose(w);
        lgtest::Click(w.btnOther);
        ASSERT_NE(lg::JcKjFzOtherMenu, nullptr);
        EXPECT_TRUE(lg::JcKjFzOtherMenu->actions().first()->isEnabled());
        lg::JcKjFzOtherMenu->close();
        // One account is left, below the minimum of two, and choosing the set again reloads the
        // list so that the menu sees it.
        set.Exec("DELETE FROM kjkmGL WHERE dm <> '1001'");
        w.cmbZTChange();
        lgtest::Click(w.btnOther);
        EXPECT_FALSE(lg::JcKjFzOtherMenu->actions().first()->isEnabled());
        lg::JcKjFzOtherMenu->close();
    });
}

TEST_F(JcKjFzWindow, BothGridsExportToTheChosenFolder) {
    // The folder lies inside the temporary installation, apart from the files the set itself uses.
    const QString out = set.Root() + "out/";
    QDir().mkpath(out);
    set.Fz(7, "甲公司");
    set.Fz(7, "乙公司");
    Run([&](lg::TfrmJcKjFz& w) {
        Choose(w);
        // Kind 4 is 单位, which holds the two subjects with bh 7 created above; without it the right
        // grid would not list them for the export.
        w.rgFzKind->Click(4);
        Script s;
        s.Folder(out).Message("导出完毕！").Folder(out).Message("导出完毕！");
        w.OtherMenuAction(0);
        w.OtherMenuAction(1);
    });
    EXPECT_TRUE(QFileInfo::exists(out + QString(JcSet::kZtName) + "_会计科目.xlsx"));
    EXPECT_TRUE(QFileInfo::exists(out + QString(JcSet::kZtName) + "_辅助科目.xlsx"));
}

TEST_F(JcKjFzWindow, LinksOpenTheHowToAndTheHelpTopics) {
    Run([&](lg::TfrmJcKjFz& w) {
        Script s;
        s.Modal("lg::TfrmJcKjFzHow", [&](plat::Form& f) {
            EXPECT_TRUE(static_cast<lg::TfrmJcKjFzHow&>(f).lblWay1->text().contains("1122001"));
            return plat::mrOk;
        });
        // Two handlers for the same form are used up in turn: the first serves lblExampleClick
        // with topic 201, the second lblGdzcHowClick with topic 2.
        s.Modal("lg::TfrmHelp", [](plat::Form&) {
            EXPECT_EQ(lg::HelpTopic, 201);
            return plat::mrOk;
        });
        s.Modal("lg::TfrmHelp", [](plat::Form&) {
            EXPECT_EQ(lg::HelpTopic, 2);
            return plat::mrOk;
        });
        w.lblHowClick();
        w.lblExampleClick();
        w.lblGdzcHowClick();
        // The two format items show the samples of the subject and card imports.
        plat::shell::ScopedFindProgram programs(
            [](const QString& n) { return n == "localc" ? "/usr/bin/localc" : QString(); });
        QStringList shown;
        plat::shell::ScopedStartDetached start([&](const QString&, const QStringList& a) {
            shown << a;
            return true;
        });
        w.OtherMenuAction(5);
        w.OtherMenuAction(7);
        EXPECT_EQ(shown, QStringList({lg::ReportDir + "导入格式（辅助科目）.xlsx",
                                      lg::ReportDir + "导入格式（固定资产）.xlsx"}));
    });
    EXPECT_EQ(lg::frmHelp, nullptr);  // freed with the window
}

TEST_F(JcKjFzWindow, OpenedFromAPickerTheSetIsFixed) {
    Script s;
    s.Modal("lg::TfrmJcKjFz", [](plat::Form& f) {
        auto& w = static_cast<lg::TfrmJcKjFz&>(f);
        EXPECT_EQ(w.cmbZT->currentText(), JcSet::kZtName);
        EXPECT_FALSE(w.cmbZT->isEnabled());
        EXPECT_EQ(w.sgKm->Cells(1, 1), "1001");
        // The name handed over by the picker is already cleared while the window is shown, so it
        // cannot fix the set for a later opening.
        EXPECT_TRUE(lg::JcKjFzZtName.isEmpty());
        return plat::mrCancel;
    });
    EXPECT_TRUE(lg::OpenJcKjFzForZt(JcSet::kZtName));
    EXPECT_EQ(lg::frmJcKjFz, nullptr);
}

TEST_F(JcKjFzWindow, WithoutASetNothingIsShown) {
    // Pauses all sets in the system database; with none left to offer, a message appears and no
    // window, which is why no modal is scripted.
    JcSet::ExecOn("lgSys.mdb", "UPDATE ztGL SET Pause = 1");
    Script s;
    s.Message("系统中没有账套  或 ");
    EXPECT_FALSE(lg::OpenJcKjFzForZt(JcSet::kZtName));
}

}  // namespace

namespace {

// A new user's way: a set of the first accounting system, an attribute for 应收账款, a unit under
// 单位, a bank account under 银行存款, and both picked in the pickers as voucher entry does.
TEST(JcKjFzNewSet, BuildTheChartAndPickFromIt) {
    lgtest::TempInstall inst;
    lg::OperatorRights.clear();
    const int id = lgtest::NewSetOfFirstSystem(inst, "新用户账套");
    ASSERT_GT(id, 0);
    const QString db = QStringLiteral("lg%1.mdb").arg(id);

    Script s;
    s.Modal("lg::TfrmJcKjFz", [&](plat::Form& f) {
        auto& w = static_cast<lg::TfrmJcKjFz&>(f);
        w.cmbZT->setCurrentIndex(w.cmbZT->findText("新用户账套"));
        w.cmbZTChange();
        EXPECT_GT(w.sgKm->RowCount(), 20);
        int row = -1;
        for (int r = 1; r < w.sgKm->RowCount(); ++r)
            if (w.sgKm->Cells(1, r) == "1122") row = r;
        // ASSERT macros return nothing and cannot be used in a lambda that returns a value, so the
        // failure is recorded by hand and the window cancelled.
        if (row < 0) {
            ADD_FAILURE() << "1122 is not in the chart";
            return int(plat::mrCancel);
        }
        w.sgKm->setCurrentCell(row, 1);
        // A second script serves the dialogs opened from inside the window, while the outer one is
        // still busy with the window itself.
        Script e;
        e.Modal("lg::TfrmJcKm2S", [](plat::Form& f) {
            auto& k = static_cast<lg::TfrmJcKm2S&>(f);
            k.rgSx->Click(7);  // 单位
            lgtest::Click(k.btnSave);
            return k.ModalResult();
        });
        e.Message("你设置了 [单位] 属性");
        lgtest::Click(w.btnKmModi);
        e.Modal("lg::TfrmJcFz2S", [](plat::Form& f) {
            auto& z = static_cast<lg::TfrmJcFz2S&>(f);
            z.rgKind->Click(4);
            z.edtMc->setText("甲公司");
            lgtest::Click(z.btnSave);
            lgtest::Click(z.btnExit);
            return z.ModalResult();
        });
        e.Message("保存成功！");
        lgtest::Click(w.btnFzAdd);
        e.Modal("lg::TfrmJcKm2S", [](plat::Form& f) {
            auto& k = static_cast<lg::TfrmJcKm2S&>(f);
            // Pads the second level to the width of this system's structure: width 2 gives 100201,
            // width 3 gives 1002001.
            k.edtDm->setText("1002" + QString(lg::JcKm2SLevels.width[2] - 1, '0') + "1");
            k.edtMc->setText("工商银行");
            k.rgLb->Click(0);
            k.rgFx->Click(0);
            // Index 0 means yes and 1 means no, so the new account takes over the flag of 1002.
            // FindKm points into the temporary list, which lives until the end of this statement,
            // so hb has to be read within it.
            k.rgHb->Click(lg::FindKm(lg::ReadKmRows(lg::JcKjFzKjkmList.get()), "1002")->hb ? 0 : 1);
            k.rgSx->Click(0);
            lgtest::Click(k.btnSave);
            return k.ModalResult();
        });
        e.Message("增加成功！");
        lgtest::Click(w.btnKmAdd);
        return int(plat::mrCancel);
    });
    lg::RunJcKjFz();

    // The account picker offers the new detail account, not its parent any more.
    lg::SelKmDbName = db;
    lg::SelKmReload = true;
    lg::SelKmDemoMode = true;
    // The picker takes its inputs from the globals above, so they are set before it is created.
    lg::frmSelectKm2 = new lg::TfrmSelectKm2();
    s.Modal("lg::TfrmSelectKm2", [](plat::Form& f) {
        auto& p = static_cast<lg::TfrmSelectKm2&>(f);
        const QStringList codes = lgtest::ColumnTexts(*p.sgList, 1);
        // 1002 became a parent through the new account. The pattern then expects exactly one code
        // below it, the one just added.
        EXPECT_FALSE(codes.contains("1002"));
        EXPECT_EQ(codes.filter(QRegularExpression("^1002\\d+$")).size(), 1);
        QTest::keyRelease(p.edtInput, Qt::Key_F5);
        QTest::keyClicks(p.edtInput, "yszk");
        QTest::keyClick(p.edtInput, Qt::Key_Return);
        return p.ModalResult();
    });
    // Reset before showing, so that true afterwards can only come from this run; the data set is
    // read once that is confirmed.
    lg::SelKmOK = false;
    lg::frmSelectKm2->ShowModal();
    ASSERT_TRUE(lg::SelKmOK);
    EXPECT_EQ(lg::SelKmDataSet->AsString("dm"), "1122");
    EXPECT_EQ(lg::SelKmDataSet->AsInteger("sx"), 7);

    // The auxiliary picker offers the unit for that account.
    lg::Sel2Context = "pzsr_fz";
    lg::Sel2DbName = db;
    lg::Sel2Sql = "SELECT * FROM fzkmGL_sx_1bh1kj";
    // The two parameters are the attribute and the code of the account just picked: 7 is the 单位
    // set in the editor, matching the sx checked above.
    lg::Sel2Param1 = "7";
    lg::Sel2Param2 = "1122";
    // The picker's globals keep their values between uses, so the fields not needed here are
    // emptied explicitly.
    lg::Sel2CodeField.clear();
    lg::Sel2AttrField.clear();
    lg::Sel2KeyField = "bh1";
    lg::Sel2DemoMode = true;
    lg::frmSelect2 = new lg::TfrmSelect2();
    s.Modal("lg::TfrmSelect2", [](plat::Form& f) {
        auto& p = static_cast<lg::TfrmSelect2&>(f);
        // jgs are the initials of 甲公司, so the unit is found by its phonetic code.
        p.edtInput->setText("jgs");
        lgtest::Click(p.btnOK);
        return p.ModalResult();
    });
    lg::Sel2OK = false;
    lg::frmSelect2->ShowModal();
    ASSERT_TRUE(lg::Sel2OK);
    EXPECT_EQ(lg::Sel2DataSet->AsString("mc"), "甲公司");
    // The pickers were created with new and outlive ShowModal, as their data sets are read after
    // it; they are freed once the last value has been checked.
    lg::FreeSelectKm2();
    lg::FreeSelect2();
}

}  // namespace
