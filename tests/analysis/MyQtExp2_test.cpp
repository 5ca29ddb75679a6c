// The export window and its run over several sets: the plan of files and the old-file check
// (existing files, set names that become one file name, report copies), a failure in the third
// workbook of a set, the closing message, and the window's modes, ticks, period checks, folder
// and start refusals.
#include "analysis/MyQtExp2.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "core/MyPubStatus.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Seam.h"
#include "tests/analysis/ExportBooks.h"

using namespace lg;
using lgtest::ExportBooks;
using plat::seam::Script;

namespace {

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

}  // namespace

// Two sets whose names lose "/" to one file name, or differ only in case on a folder that
// ignores it, would share a workbook: the start is refused before anything is written.
TEST(QtExp2, SetNamesThatBecomeOneFileAreRefused) {
    QTemporaryDir out;
    const QString folder = out.path() + QLatin1Char('/');
    ExpChoice c;
    c.zz = true;
    const struct {
        const char* what;
        QString a, b;
        bool ignoresCase, ok;
    } cases[] = {
        {"a slash removed", QStringLiteral("A/B"), QStringLiteral("AB"), false, false},
        {"a colon removed", QStringLiteral("A:B"), QStringLiteral(" AB "), false, false},
        {"case on a folder that ignores it", QStringLiteral("ab"), QStringLiteral("AB"), true, false},
        {"case on a folder that keeps it", QStringLiteral("ab"), QStringLiteral("AB"), false, true},
        {"different names", QStringLiteral("甲"), QStringLiteral("乙"), true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<ExpZt> sets = {{"lg1.mdb", 1, k.a, {}}, {"lg2.mdb", 2, k.b, {}}};
        const auto files = PlanExpFiles(sets, c, folder, QStringLiteral("2024"), 1, 12, QString());
        ASSERT_EQ(files.size(), 2u);
        Script s;
        if (!k.ok) s.Message(QStringLiteral("的导出文件同名"));
        EXPECT_EQ(CheckExpFiles(files, sets, k.ignoresCase), k.ok);
        EXPECT_TRUE(s.Done());
        if (!k.ok) {
            EXPECT_TRUE(s.Messages().join('\n').contains(k.a.trimmed())) << s.Messages().join('\n').toStdString();
        }
    }
    EXPECT_EQ(ExpBookPath(folder, QStringLiteral("A/B"), QStringLiteral("2024"), kExpKindZz),
              folder + QStringLiteral("AB_2024_总账.xlsx"));
    EXPECT_FALSE(FolderIgnoresCase(folder));
}

// An old file of the second set, or an old copy of a report, stops the start for every set.
TEST(QtExp2, OldFilesOfAnySetStopTheStart) {
    ExportBooks b;
    const QString folder = b.job.folder;
    const std::vector<ExpZt> sets = {{"lg1.mdb", 1, QStringLiteral("一"), {}},
                                     {"lg1.mdb", 7, QStringLiteral("二"), {}}};
    ExpChoice c;
    c.pz = c.zz = c.bb = true;
    c.mx[0] = true;
    c.mode = 3;
    // Generated reports of 2024 months 1 to 12 and one of 2023: only March to May are copied.
    for (int m = 1; m <= 12; ++m)
        Touch(ReportDir + QStringLiteral("报表_帐套7_2024%1.xlsx").arg(m, 2, 10, QLatin1Char('0')));
    Touch(ReportDir + QStringLiteral("报表_帐套7_202304.xlsx"));
    const auto files = PlanExpFiles(sets, c, folder, QStringLiteral("2024"), 3, 5, ReportDir);
    QStringList kinds;
    for (const auto& f : files) kinds << QString::number(f.set) + f.kind;
    EXPECT_EQ(kinds, (QStringList{"0凭证", "0总账", "0明细账", "1凭证", "1总账", "1明细账", "1报表_帐套7_202403.xlsx",
                                  "1报表_帐套7_202404.xlsx", "1报表_帐套7_202405.xlsx"}));
    EXPECT_TRUE(CheckExpFiles(files, sets, false));
    for (const QString& old :
         {folder + QStringLiteral("二_2024_总账.xlsx"), folder + QStringLiteral("报表_帐套7_202404.xlsx")}) {
        SCOPED_TRACE(old.toStdString());
        Touch(old);
        Script s;
        s.Message(OldExpFileMessage(old));
        EXPECT_FALSE(CheckExpFiles(files, sets, false));
        EXPECT_TRUE(s.Done());
        QFile::remove(old);
    }
}

// A failure while the third workbook of a set is saved: no partial file, the first two written,
// the set's work ended, and the closing message names the set, the workbook and the reason.
TEST(QtExp2, AFailedThirdWorkbookLeavesNoFileAndIsNamed) {
    ExportBooks b;
    const std::vector<ExpZt> sets = {b.job.zt};
    ExpChoice c;
    c.pz = c.zz = c.rjz = true;
    c.mx[0] = true;
    c.mode = 4;
    ExpRunSummary sum;
    {
        seam::ScopedExpSaveFailure fail(3);
        sum = RunExpSets(sets, c, b.job, {});
    }
    EXPECT_EQ(b.Files(),
              (QStringList{QStringLiteral("测试账套_2024_凭证.xlsx"), QStringLiteral("测试账套_2024_总账.xlsx")}));
    EXPECT_EQ(sum.files, 2);
    EXPECT_EQ(sum.sets, 0);
    const QString text = sum.ClosingText();
    EXPECT_TRUE(text.contains(QStringLiteral("测试账套_2024_明细账（三栏）.xlsx"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("账套“测试账套”"))) << text.toStdString();
    EXPECT_NE(text, QStringLiteral("导出完毕！"));

    // The same run with nothing failing writes all four and says only that it is done.
    for (const QString& f : b.Files()) QFile::remove(b.job.folder + f);
    sum = RunExpSets(sets, c, b.job, {});
    EXPECT_EQ(b.Files().size(), 4);
    EXPECT_EQ(sum.ClosingText(), QStringLiteral("导出完毕！"));
}

// A set whose file is missing is named in the closing message, and the next set is exported.
TEST(QtExp2, AMissingSetFileIsNamedAndTheRunGoesOn) {
    ExportBooks b;
    const std::vector<ExpZt> sets = {{"lgX.mdb", 9, QStringLiteral("丢失"), {}}, b.job.zt};
    ExpChoice c;
    c.zz = true;
    Script s;
    s.Message(QStringLiteral("lgX.mdb"));
    const ExpRunSummary sum = RunExpSets(sets, c, b.job, {});
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(sum.files, 1);
    EXPECT_EQ(sum.sets, 1);
    EXPECT_TRUE(sum.ClosingText().contains(QStringLiteral("丢失")));
}

// ---------------------------------------------------------------- the window

class QtExp2Window : public testing::Test {
protected:
    QtExp2Window() { lgtest::LedgerBooks::Register(QStringLiteral("测试账套"), 1, 7, QStringLiteral("4-2")); }
    ExportBooks books;
};

TEST_F(QtExp2Window, ModesShowHideAndUntickTheBoxes) {
    TfrmQtExp2 frm;
    EXPECT_EQ(frm.Mode(), 4);
    EXPECT_EQ(frm.chkMX1->text(), QStringLiteral("明细账（三栏）--->会计及辅助科目、三栏"));
    EXPECT_TRUE(frm.chkZZ_YN->isChecked());
    frm.show();
    frm.rdoGrpMode->Click(1);
    frm.chkMx2->setChecked(true);
    frm.chkMx3->setChecked(true);
    frm.rdoGrpMode->Click(2);
    EXPECT_FALSE(frm.chkMx2->isVisible());
    EXPECT_FALSE(frm.chkMx3->isVisible());
    EXPECT_FALSE(frm.chkMx2->isChecked());
    frm.rdoGrpMode->Click(1);
    EXPECT_TRUE(frm.chkMx2->isVisible());
    EXPECT_TRUE(frm.chkMx3->isVisible());
    EXPECT_FALSE(frm.chkMx3->isChecked());
    EXPECT_EQ(frm.chkMx3->text(), QStringLiteral("辅助账（数外）--->辅助科目、数量外币"));
    EXPECT_EQ(frm.MakeMxFileKind(2, 3, 1), QStringLiteral("辅助账（数量外币）.xlsx"));
}

TEST_F(QtExp2Window, TickingASetTakesItsBookingYearAndTheListsKeepOneIndex) {
    TfrmQtExp2 frm;
    ASSERT_EQ(frm.chkLst->count(), 1);
    EXPECT_EQ(frm.pnlZT->text(), QStringLiteral("选择账套( 共 1 个)"));
    EXPECT_EQ(frm.lstYM1->item(0)->text(), QStringLiteral("2024.7"));
    frm.edtY->setText(QStringLiteral("2020"));
    frm.chkLst->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(frm.edtY->text(), QStringLiteral("2024"));
    frm.edtY->setText(QStringLiteral("2020"));
    frm.chkLst->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(frm.edtY->text(), QStringLiteral("2020"));
    frm.lstYM0->setCurrentRow(0);
    EXPECT_EQ(frm.chkLst->currentRow(), 0);
    EXPECT_EQ(frm.lstYM1->currentRow(), 0);
}

TEST_F(QtExp2Window, PeriodChecksAndFolderRefusal) {
    TfrmQtExp2 frm;
    Script s;
    frm.edtY->setText(QStringLiteral("24"));
    s.Message(QStringLiteral("年"));
    EXPECT_FALSE(frm.edtYExit());
    frm.edtM1->setText(QStringLiteral("13"));
    s.Message(QStringLiteral("起始月"));
    EXPECT_FALSE(frm.edtM1Exit());
    frm.edtM1->setText(QStringLiteral("5"));
    frm.edtM2->setText(QStringLiteral("4"));
    s.Message(QStringLiteral("终止月"));
    EXPECT_FALSE(frm.edtM2Exit());
    s.Folder(SysDataDir);
    s.Message(QStringLiteral("请不要将数据导出到系统文件夹！"));
    frm.btnDirClick();
    EXPECT_TRUE(frm.lblDir->text().isEmpty());
    s.Folder(books.out.path());
    frm.btnDirClick();
    EXPECT_EQ(frm.lblDir->text(), books.job.folder);
    EXPECT_TRUE(s.Done());
}

TEST_F(QtExp2Window, StartRefusalsThenAWholeRun) {
    TfrmQtExp2 frm;
    Script s;
    s.Message(QStringLiteral("请选择账套"));
    frm.btnStartClick();
    frm.chkLst->item(0)->setCheckState(Qt::Checked);
    s.Message(QStringLiteral("请选择要导出的项目"));
    frm.btnStartClick();
    frm.chkZZ->setChecked(true);
    frm.chkRjz->setChecked(true);
    s.Message(QStringLiteral("请选择数据要存放的文件夹"));
    frm.btnStartClick();
    frm.lblDir->setText(books.job.folder);
    s.Message(QStringLiteral("导出完毕！"));
    frm.btnStartClick();
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(books.Files(),
              (QStringList{QStringLiteral("测试账套_2024_总账.xlsx"), QStringLiteral("测试账套_2024_日记账.xlsx")}));
    EXPECT_TRUE(frm.Panel3->text().startsWith(QStringLiteral("---------- 本次导出共耗时：")));
    EXPECT_FALSE(frm.prgBar1->isVisible());
    EXPECT_TRUE(frm.btnStart->isEnabled());
    // Again: the files of the last run are old files now.
    s.Message(QStringLiteral("存在一个旧的同名文件："));
    frm.btnStartClick();
    EXPECT_TRUE(s.Done());
}

// While the export runs its buttons are disabled, and a close asked for meanwhile waits for the
// end of the run.
TEST_F(QtExp2Window, ClosingDuringTheRunWaitsForItsEnd) {
    TfrmQtExp2 frm;
    frm.show();
    frm.chkLst->item(0)->setCheckState(Qt::Checked);
    frm.chkZZ->setChecked(true);
    frm.lblDir->setText(books.job.folder);
    bool startEnabled = true, closeEnabled = true, shownInRun = false;
    // Runs when the export lets pending messages run before the set.
    QTimer::singleShot(0, &frm, [&] {
        startEnabled = frm.btnStart->isEnabled();
        closeEnabled = frm.btnClose->isEnabled();
        frm.reject();
        shownInRun = frm.isVisible();
    });
    Script s;
    s.Message(QStringLiteral("导出完毕！"));
    frm.btnStartClick();
    EXPECT_TRUE(s.Done());
    EXPECT_FALSE(startEnabled);
    EXPECT_FALSE(closeEnabled);
    EXPECT_TRUE(shownInRun);
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(books.Files(), QStringList{QStringLiteral("测试账套_2024_总账.xlsx")});
}

// The generated reports of the months are copied under their own names, and only they.
TEST(QtExp2, ReportCopiesOfTheMonths) {
    ExportBooks b;
    for (int m = 1; m <= 12; ++m)
        Touch(ReportDir + QStringLiteral("报表_帐套1_2024%1.xlsx").arg(m, 2, 10, QLatin1Char('0')));
    Touch(ReportDir + QStringLiteral("报表_帐套1_202304.xlsx"));
    Touch(ReportDir + QStringLiteral("报表_帐套11_202404.xlsx"));
    ExpChoice c;
    c.bb = true;
    ExpJob job = b.job;
    job.month1 = 3;
    job.month2 = 5;
    const ExpRunSummary sum = RunExpSets({b.job.zt}, c, job, {});
    EXPECT_EQ(sum.ClosingText(), QStringLiteral("导出完毕！"));
    EXPECT_EQ(sum.files, 3);
    EXPECT_EQ(b.Files(),
              (QStringList{QStringLiteral("报表_帐套1_202403.xlsx"), QStringLiteral("报表_帐套1_202404.xlsx"),
                           QStringLiteral("报表_帐套1_202405.xlsx")}));
}
