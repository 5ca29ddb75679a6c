// Report design and the import of a report definition.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "period/MyJcBBCopy.h"
#include "period/MyJcBb.h"
#include "period/formula/MyFuns_List.h"
#include "platform/forms/Seam.h"
#include "platform/sheet/Workbook.h"
#include "platform/shell/Outside.h"
#include "tests/core/TempInstall.h"

namespace {

using plat::seam::Script;

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBook(const QString& path, const QString& a1) {
    plat::sheet::Workbook book;
    book.SheetAt(1).SetText(1, 1, a1);
    book.AddSheet(QStringLiteral("利润表")).SetText(2, 2, "?lg(6001,3)");
    ASSERT_TRUE(book.SaveAs(path).ok);
}

class JcBbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(inst.NewAccountSet("lg1.mdb"));
        ASSERT_TRUE(inst.NewAccountSet("lg2.mdb"));
        ASSERT_TRUE(inst.NewAccountSet("lg3.mdb"));
        ASSERT_TRUE(lg::ExecSql("lgSys.mdb",
                                "insert into ztGL (id, xh, mc, dbname, kjgs, eMail, IsSelect, Pause) values"
                                " (1, '01', '甲账套', 'lg1.mdb', '4222', 'ZD=民间非营利组织会计制度', 0, 0),"
                                " (2, '02', '乙账套', 'lg2.mdb', '4222', '', 0, 0),"
                                " (3, '03', '丙账套', 'lg3.mdb', '42222', '', 0, 0),"
                                " (4, '04', '停用账套', 'lg4.mdb', '4222', '', 0, 1)"));
        lg::OperatorCode = "1";  // the shipped operator
        programs = std::make_unique<plat::shell::ScopedFindProgram>([](const QString& n) {
            return n == QStringLiteral("localc") ? QStringLiteral("/usr/bin/localc") : QString();
        });
        start = std::make_unique<plat::shell::ScopedStartDetached>([this](const QString& p, const QStringList& a) {
            started << p << a;
            return true;
        });
    }
    void TearDown() override { lg::OperatorCode.clear(); }
    static void Choose(lg::TfrmJcBb& frm, int set) {
        frm.cmbZT->setCurrentIndex(set);
        frm.cmbZTSelect();
    }

    lgtest::TempInstall inst;
    QStringList started;
    std::unique_ptr<plat::shell::ScopedFindProgram> programs;
    std::unique_ptr<plat::shell::ScopedStartDetached> start;
};

TEST_F(JcBbTest, DesigningOpensTheDefinitionAndMakesAMissingOneEmpty) {
    lg::TfrmJcBb frm;
    EXPECT_EQ(frm.cmbZT->count(), 3);  // the paused set is not offered
    {
        Script s;
        s.Message(QStringLiteral("请选择一个账套！"));
        frm.btnDesignClick();
    }
    Choose(frm, 0);
    const QString def = lg::SysDataDir + "报表定义_帐套1.xlsx";
    ASSERT_FALSE(QFileInfo::exists(def));
    frm.btnDesignClick();
    EXPECT_EQ(started, QStringList({"/usr/bin/localc", def}));
    plat::sheet::Workbook made;
    ASSERT_TRUE(made.Load(def).ok);
    EXPECT_TRUE(made.SheetAt(1).Used().empty);
    // An existing definition is only opened: what the operator designed stays as it is.
    WriteBook(def, "?单位()");
    const QByteArray before = Bytes(def);
    started.clear();
    frm.btnDesignClick();
    EXPECT_EQ(started, QStringList({"/usr/bin/localc", def}));
    EXPECT_EQ(Bytes(def), before);
}

TEST_F(JcBbTest, TheLastLabelPointedAtKeepsItsText) {
    lg::TfrmJcBb frm;
    EXPECT_TRUE(frm.Memo1->toPlainText().contains(QStringLiteral("←鼠标指向各个项目时，有具体说明。")));
    const QList<QLabel*> labels = frm.HelpLabels();
    ASSERT_EQ(labels.size(), 9);
    for (int i = 0; i < labels.size(); ++i) {
        frm.LabelEnter(labels[i]);
        EXPECT_EQ(labels[i]->palette().color(QPalette::WindowText), QColor(250, 0, 0));
        frm.LabelLeave(labels[i]);
        EXPECT_EQ(labels[i]->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        EXPECT_EQ(frm.Memo1->toPlainText().split('\n').value(1), lg::JcBbHelpText(i).first());
    }
    EXPECT_EQ(lg::JcBbHelpText(8).first(), QStringLiteral("●几个概念的说明"));
}

TEST_F(JcBbTest, TheCatalogueIsOneWindowBesideTheDesign) {
    lg::TfrmJcBb frm;
    frm.btnFormulaTableClick();
    lg::TfrmFuns_List* first = lg::frmFuns_List;
    ASSERT_NE(first, nullptr);
    frm.btnFormulaTableClick();
    EXPECT_EQ(lg::frmFuns_List, first);
}

// The import through the design window, refusal by refusal; only the last one replaces the
// target, as a whole.
TEST_F(JcBbTest, ImportingRefusesUntilEverythingFitsAndThenReplacesTheWholeDefinition) {
    const QString target = lg::SysDataDir + "报表定义_帐套1.xlsx";
    WriteBook(target, QStringLiteral("我的设计"));
    WriteBook(lg::SysDataDir + "报表定义_帐套2.xlsx", QStringLiteral("乙的定义"));
    WriteBook(lg::SysDataDir + "报表定义_帐套3.xlsx", QStringLiteral("丙的定义"));
    const QByteArray mine = Bytes(target);
    lg::TfrmJcBb frm;
    Choose(frm, 0);
    QStringList shown;
    auto step = [&](const std::function<void(lg::TfrmJcBBCopy&, Script&)>& drive) {
        Script s;
        s.Modal(QStringLiteral("lg::TfrmJcBBCopy"), [&](plat::Form& f) {
            auto& w = static_cast<lg::TfrmJcBBCopy&>(f);
            EXPECT_EQ(w.lblToZTMC->text(), QStringLiteral("甲账套"));
            EXPECT_EQ(w.lblKjzd->text(), QStringLiteral("【原来所用制度：民间非营利组织会计制度】"));
            drive(w, s);
            w.btnYESClick();
            EXPECT_TRUE(s.Done());
            return plat::mrCancel;
        });
        frm.btnCopyClick();
    };
    auto fromSet = [](lg::TfrmJcBBCopy& w, int set) {
        w.rdoFrmZT->setChecked(true);
        w.rdoClick();
        w.cmbFrmZT->setCurrentIndex(set);
        w.cmbFrmZTSelect();
    };
    step([](lg::TfrmJcBBCopy&, Script& s) { s.Message(QStringLiteral("请先选择一个会计制度！")); });
    step([&](lg::TfrmJcBBCopy& w, Script& s) {
        fromSet(w, 0);
        s.Message(QStringLiteral("不能选择自身账套！"));
    });
    step([&](lg::TfrmJcBBCopy& w, Script& s) {
        w.rdoFrmZD->setChecked(true);
        w.rdoClick();
        w.cmbFrmZD->setCurrentIndex(w.cmbFrmZD->findText(QStringLiteral("51 民间非营利组织会计制度")));
        w.cmbFrmZDSelect();
        s.Message(QStringLiteral("会计制度【51 民间非营利组织会计制度】所对应的报表定义表不存在！"));
    });
    step([&](lg::TfrmJcBBCopy& w, Script& s) {
        fromSet(w, 1);
        s.Question(QStringLiteral("确实要导入，并覆盖吗？"), false);
    });
    step([&](lg::TfrmJcBBCopy& w, Script& s) {
        fromSet(w, 1);
        s.Question(QStringLiteral("确实要导入，并覆盖吗？"), true)
            .Password(QStringLiteral("请输入你的密码"), QStringLiteral("wrong"))
            .Message(QStringLiteral("密码不符，不能修改！"));
    });
    step([&](lg::TfrmJcBBCopy& w, Script& s) {  // "42222" against "4222"
        fromSet(w, 2);
        s.Question(QStringLiteral("确实要导入，并覆盖吗？"), true)
            .Password(QStringLiteral("请输入你的密码"), QStringLiteral(LG_ADMIN_INITIAL_PWD))
            .Message(QStringLiteral("要导入的报表定义表　与　\n账套【甲账套】"));
    });
    // The operator has the definition open in the spreadsheet program.
    {
        QFile lock(lg::SysDataDir + ".~lock.报表定义_帐套1.xlsx#");
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    }
    step([&](lg::TfrmJcBBCopy& w, Script& s) {
        fromSet(w, 1);
        s.Question(QStringLiteral("确实要导入，并覆盖吗？"), true)
            .Password(QStringLiteral("请输入你的密码"), QStringLiteral(LG_ADMIN_INITIAL_PWD))
            .Message(QStringLiteral("报表定义表正在电子表格程序中打开："));
    });
    EXPECT_EQ(Bytes(target), mine);
    ASSERT_TRUE(QFile::remove(lg::SysDataDir + ".~lock.报表定义_帐套1.xlsx#"));
    step([&](lg::TfrmJcBBCopy& w, Script& s) {
        fromSet(w, 1);
        s.Question(QStringLiteral("确实要导入，并覆盖吗？"), true)
            .Password(QStringLiteral("请输入你的密码"), QStringLiteral(LG_ADMIN_INITIAL_PWD))
            .Message(QStringLiteral("导入成功！"));
    });
    EXPECT_EQ(Bytes(target), Bytes(lg::SysDataDir + "报表定义_帐套2.xlsx"));
    plat::sheet::Workbook out;
    ASSERT_TRUE(out.Load(target).ok);
    EXPECT_EQ(out.SheetCount(), 2);
    EXPECT_EQ(out.SheetAt(2).Text(2, 2), QStringLiteral("?lg(6001,3)"));
    EXPECT_EQ(lg::frmJcBBCopy, nullptr);
}

TEST(DefinitionStructure, OnlyTheSameStructureIsAccepted) {
    EXPECT_TRUE(lg::CheckDefinitionStructure(" 4222 ", "4222", "甲").ok);
    EXPECT_FALSE(lg::CheckDefinitionStructure("42222", "4222", "甲").ok);
    EXPECT_FALSE(lg::CheckDefinitionStructure("4333", "4222", "甲").ok);
}

}  // namespace
