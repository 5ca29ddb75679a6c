// The generated-report list: which files belong to a set, their order, opening and deleting.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "core/MyToXls.h"
#include "period/MyReportFiles.h"
#include "period/MyScBb.h"
#include "platform/forms/Seam.h"
#include "platform/shell/Outside.h"
#include "tests/core/TempInstall.h"
#include "tests/support/Fixtures.h"

namespace {

using plat::seam::Script;

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(GeneratedReports, ASetListsOnlyItsOwnReports) {
    lgtest::TempInstall inst;
    for (const char* n : {"报表_帐套1_202402.xlsx", "报表_帐套1_202312.xls", "报表_帐套1_202401.XLSX",
                          "报表_帐套12_202401.xlsx", "快捷表_报表_帐套1_202401.xlsx", "报表_帐套1_202403.txt"})
        Touch(lg::ReportDir + QString::fromUtf8(n));
    EXPECT_EQ(lg::GeneratedReportNames(lg::ReportDir, " 1 "),
              QStringList({"报表_帐套1_202312.xls", "报表_帐套1_202401.XLSX", "报表_帐套1_202402.xlsx"}));
    EXPECT_EQ(lg::GeneratedReportNames(lg::ReportDir, "12"), QStringList({"报表_帐套12_202401.xlsx"}));
    EXPECT_TRUE(lg::GeneratedReportNames(lg::ReportDir, "3").isEmpty());
}

class ScBbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lg::ExecSql("lgSys.mdb",
                                "insert into ztGL (id, xh, mc, dbname, IsSelect, Pause) values"
                                " (1, '01', '甲账套', 'lg1.mdb', 0, 1), (12, '02', '乙账套', 'lg12.mdb', 0, 0)"));
        for (const char* n :
             {"报表_帐套1_202401.xlsx", "报表_帐套1_202403.xlsx", "报表_帐套1_202402.xlsx", "报表_帐套12_202401.xlsx"})
            Touch(lg::ReportDir + QString::fromUtf8(n));
    }
    static QStringList Shown(const lg::TfrmScBb& frm) {
        QStringList out;
        for (int i = 0; i < frm.ListBox1->count(); ++i) out << frm.ListBox1->item(i)->text();
        return out;
    }
    static void Choose(lg::TfrmScBb& frm, int set) {
        frm.lstZT->setCurrentRow(set);
        frm.lstZTClick();
    }
    lgtest::TempInstall inst;
};

TEST_F(ScBbTest, ListsTheChosenSetsReportsNewestFirstOrOldestFirst) {
    lg::TfrmScBb frm;
    EXPECT_EQ(frm.pnlZT->text(), QStringLiteral("选择账套( 共 2 个)"));  // the paused set too
    Choose(frm, 0);
    EXPECT_EQ(Shown(frm), QStringList({"报表_帐套1_202403.xlsx", "报表_帐套1_202402.xlsx", "报表_帐套1_202401.xlsx"}));
    EXPECT_EQ(frm.Panel2->text(), QStringLiteral("(共有 3 个，每个可能有多张报表)"));
    frm.chkOrder->setChecked(false);
    frm.chkOrderClick();
    EXPECT_EQ(Shown(frm), QStringList({"报表_帐套1_202401.xlsx", "报表_帐套1_202402.xlsx", "报表_帐套1_202403.xlsx"}));
}

TEST_F(ScBbTest, OpensTheSelectedReportWithTheDesktopsProgram) {
    plat::shell::ScopedFindProgram programs(
        [](const QString& n) { return n == QStringLiteral("et") ? QStringLiteral("/usr/bin/et") : QString(); });
    QStringList started;
    plat::shell::ScopedStartDetached start([&](const QString& p, const QStringList& a) {
        started << p << a;
        return true;
    });
    lg::TfrmScBb frm;
    {
        Script s;
        s.Message(QStringLiteral("请先选择一个账套与具体的报表。"));
        frm.btnQueryClick();
    }
    Choose(frm, 1);
    frm.ListBox1->setCurrentRow(0);
    Script s;
    frm.btnQueryClick();
    EXPECT_EQ(started, QStringList({"/usr/bin/et", lg::ReportDir + "报表_帐套12_202401.xlsx"}));
}

// Without LibreOffice or WPS a generated report could not be reached from here: the install hint
// was all. Now the hint says where the report is, and Yes opens its folder.
TEST_F(ScBbTest, WithoutASpreadsheetProgramTheReportsFolderIsOffered) {
    QStringList opened;
    plat::shell::ScopedOpenWithDesktop desktop([&](const QString& what) {
        opened << what;
        return true;
    });
    lg::TfrmScBb frm;
    Choose(frm, 1);
    frm.ListBox1->setCurrentRow(0);
    const QString report = lg::ReportDir + "报表_帐套12_202401.xlsx";
    Script s;
    s.Question(lg::WorkbookFolderQuestion(report), true);
    frm.btnQueryClick();
    EXPECT_EQ(opened, QStringList{QFileInfo(report).absolutePath()});
}

// A report deleted elsewhere while the list was shown is not reported as deleted by this
// window; it leaves the list all the same, and a change of order does not bring a deleted one
// back.
TEST_F(ScBbTest, DeletingSaysWhenTheFileWasAlreadyGone) {
    lg::TfrmScBb frm;
    Choose(frm, 0);
    frm.ListBox1->setCurrentRow(0);  // 202403
    {
        Script s;
        s.Question(QStringLiteral("确实要删除当前所选中的报表吗？"), true).Message(QStringLiteral("删除成功！"));
        frm.btnDelClick();
        EXPECT_TRUE(s.Done());
    }
    EXPECT_FALSE(QFile::exists(lg::ReportDir + "报表_帐套1_202403.xlsx"));
    ASSERT_TRUE(QFile::remove(lg::ReportDir + "报表_帐套1_202402.xlsx"));
    frm.ListBox1->setCurrentRow(0);  // 202402, gone already
    {
        Script s;
        s.Question(QStringLiteral("确实要删除当前所选中的报表吗？"), true)
            .Message(QStringLiteral("该报表文件已不存在（可能已被删除或移走）："));
        frm.btnDelClick();
        EXPECT_TRUE(s.Done());
    }
    frm.chkOrder->setChecked(false);
    frm.chkOrderClick();
    EXPECT_EQ(Shown(frm), QStringList({"报表_帐套1_202401.xlsx"}));
    frm.ListBox1->setCurrentRow(0);
    Script s;
    s.Question(QStringLiteral("确实要删除当前所选中的报表吗？"), false);
    frm.btnDelClick();
    EXPECT_TRUE(QFile::exists(lg::ReportDir + "报表_帐套1_202401.xlsx"));
}

}  // namespace
