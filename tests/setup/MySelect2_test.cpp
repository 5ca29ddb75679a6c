// The auxiliary picker on a set that setup's own functions make: its filter, confirming, the
// remembered input per context, the 增加 button.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/MyIniFile.h"
#include "core/MyPyWb.h"
#include "core/ui/MySelect2.h"
#include "platform/forms/StringGrid.h"
#include "tests/setup/MyJcKjFz_fixture.h"

namespace {

using lgtest::JcSet;
using plat::seam::Script;

class Select2 : public ::testing::Test {
protected:
    JcSet set;
    void SetUp() override {
        set.Fz(7, "上海甲公司");
        set.Fz(7, "北京乙公司");
        set.Fz(7, "其它");
        set.Fz(6, "办公室");
        set.Fz(6, "销售部");
        set.Exec("UPDATE fzkmGL SET py = ?, wb = ? WHERE mc = '上海甲公司'",
                 {lg::GetPyCode("上海甲公司", 1, 8), lg::GetWbCode("上海甲公司", 1, 8)});
        set.Exec("UPDATE fzkmGL SET py = ?, wb = ? WHERE mc = '北京乙公司'",
                 {lg::GetPyCode("北京乙公司", 1, 8), lg::GetWbCode("北京乙公司", 1, 8)});
        lg::IniWriteString(lg::GetIniPath(), "First", "First_select_fz", "1");
        lg::Sel2LastDbName.clear();
        lg::Sel2LastContext.clear();
        lg::Sel2LastKey.clear();
        lg::Sel2LastInput.clear();
        lg::Sel2TopRow = lg::Sel2Row = 1;
        Units("pzsr_fz", 7);
    }
    void TearDown() override { lg::FreeSelect2(); }
    // The voucher entry's call for the subjects of one kind group.
    static void Units(const QString& context, int kindGroup) {
        lg::Sel2Context = context;
        lg::Sel2DbName = JcSet::kDb;
        lg::Sel2Sql = "SELECT * FROM fzkmGL_sx_1bh1kj";
        lg::Sel2Param1 = QString::number(kindGroup);
        lg::Sel2Param2 = "1122";
        lg::Sel2CodeField.clear();
        lg::Sel2PyField = "py";
        lg::Sel2WbField = "wb";
        lg::Sel2NameField = "mc";
        lg::Sel2AttrField.clear();
        lg::Sel2KeyField = "bh1";
        lg::Sel2ZtName = JcSet::kZtName;
    }
    int Pick(const std::function<void(lg::TfrmSelect2&)>& drive) {
        if (!lg::frmSelect2) lg::frmSelect2 = new lg::TfrmSelect2();
        lg::Sel2OK = false;
        Script s;
        s.Modal("lg::TfrmSelect2", [&](plat::Form& f) {
            drive(static_cast<lg::TfrmSelect2&>(f));
            return f.ModalResult();
        });
        return lg::frmSelect2->ShowModal();
    }
    static QStringList Names(lg::TfrmSelect2& p) { return lgtest::ColumnTexts(*p.sgList, 4); }
};

TEST_F(Select2, FiltersByPinyinWubiAndName) {
    struct Case {
        const char* name;
        QString typed;
        QStringList names;
    } cases[] = {
        {"pinyin", "shj", {"上海甲公司"}},
        {"pinyin inside", "gs", {"北京乙公司", "上海甲公司"}},
        {"Wubi", lg::GetWbCode("北京乙公司", 1, 3), {"北京乙公司"}},
        {"name", "其它", {"其它"}},
        {"blanks list everything", "  ", {"北京乙公司", "其它", "上海甲公司"}},
        {"nothing", "qqqq", {""}},
    };
    Pick([&](lg::TfrmSelect2& p) {
        EXPECT_EQ(p.sgList->ColWidths(1), 0);  // no code column
        EXPECT_EQ(p.sgList->ColWidths(5), 0);  // no attribute column
        EXPECT_EQ(p.sgList->ColWidths(6), 95);
        EXPECT_EQ(p.sgList->Cells(6, 1), "单位");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            p.edtInput->setText(c.typed);
            QStringList got = Names(p);
            got.sort();
            QStringList want = c.names;
            want.sort();
            EXPECT_EQ(got, want);
        }
        lgtest::Click(p.btnCancel);
    });
}

// Summary phrases: a list without code, Wubi, attribute and group; only the named columns show.
TEST_F(Select2, ColumnsOfUnnamedFieldsAreHidden) {
    lg::Sel2Context = "pzsr_zy";
    lg::Sel2Sql = "select id, py, mc from fzkmGL order by py";
    lg::Sel2WbField.clear();
    lg::Sel2KeyField.clear();
    Pick([](lg::TfrmSelect2& p) {
        const int want[] = {30, 0, 60, 0, 280, 0, 0};
        for (int c = 0; c < 7; ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(p.sgList->ColWidths(c), want[c]);
        }
        EXPECT_EQ(p.sgList->Cells(3, 1), "");
        EXPECT_FALSE(p.sgList->Cells(4, 1).isEmpty());
        lgtest::Click(p.btnCancel);
    });
}

TEST_F(Select2, AnEmptyListKeepsThePickerOpen) {
    Pick([](lg::TfrmSelect2& p) {
        p.edtInput->setText("qqqq");
        lgtest::Click(p.btnOK);
        EXPECT_TRUE(p.isVisible());
        EXPECT_FALSE(lg::Sel2OK);
        QTest::keyClick(p.edtInput, Qt::Key_Escape);
    });
    EXPECT_FALSE(lg::Sel2OK);
}

TEST_F(Select2, ConfirmAndTheInputRememberedPerKindGroup) {
    Pick([](lg::TfrmSelect2& p) {
        p.edtInput->setText("shj");
        QTest::keyClick(p.edtInput, Qt::Key_Return);
    });
    ASSERT_TRUE(lg::Sel2OK);
    EXPECT_EQ(lg::Sel2DataSet->AsString("mc"), "上海甲公司");
    EXPECT_EQ(lg::Sel2LastInput, "shj");
    EXPECT_EQ(lg::Sel2LastKey, "单位");
    // The same kind group again: the input comes back.
    Pick([](lg::TfrmSelect2& p) {
        EXPECT_EQ(p.edtInput->text(), "shj");
        EXPECT_EQ(Names(p), QStringList{"上海甲公司"});
        lgtest::Click(p.btnCancel);
    });
    // An account of another kind group forgets it.
    Units("pzsr_fz", 6);
    Pick([](lg::TfrmSelect2& p) {
        EXPECT_EQ(p.edtInput->text(), "");
        EXPECT_EQ(Names(p).size(), 2);
        lgtest::Click(p.btnCancel);
    });
    // So does another context.
    Units("pzsr_fz", 7);
    lg::Sel2LastInput = "shj";
    lg::Sel2Context = "other";
    Pick([](lg::TfrmSelect2& p) {
        EXPECT_EQ(p.edtInput->text(), "");
        lgtest::Click(p.btnCancel);
    });
}

TEST_F(Select2, AddOnlyForAuxiliarySubjects) {
    Pick([](lg::TfrmSelect2& p) {
        EXPECT_TRUE(p.btnAdd->isVisible());
        lgtest::Click(p.btnCancel);
    });
    lg::Sel2Context = "pzsr_zy";
    lg::Sel2DbName = "lgSys.mdb";
    lg::Sel2Sql = "select py,wb,mc from zyGL order by py";
    lg::Sel2Param1.clear();
    lg::Sel2KeyField.clear();
    Pick([](lg::TfrmSelect2& p) {
        EXPECT_FALSE(p.btnAdd->isVisible());
        EXPECT_EQ(p.sgList->ColWidths(6), 0);
        lgtest::Click(p.btnCancel);
    });
}

TEST_F(Select2, NoHintWhileTheDemoRuns) {
    lg::IniDeleteKey(lg::GetIniPath(), "First", "First_select_fz");
    lg::Sel2DemoMode = true;
    Pick([](lg::TfrmSelect2& p) {
        EXPECT_FALSE(p.lblHelp->isVisible());
        lgtest::Click(p.btnCancel);
    });
    lg::Sel2DemoMode = false;
    EXPECT_FALSE(lg::IniValueExists(lg::GetIniPath(), "First", "First_select_fz"));
    lg::FreeSelect2();  // the key is read when the picker is created
    Pick([](lg::TfrmSelect2& p) {
        EXPECT_TRUE(p.lblHelp->isVisible());
        EXPECT_TRUE(p.lblHelp->text().contains("代码(如果有的话)。系统将自动过滤，以便快速选择。"));
        lgtest::Click(p.btnCancel);
    });
    EXPECT_TRUE(lg::IniValueExists(lg::GetIniPath(), "First", "First_select_fz"));
}

}  // namespace
