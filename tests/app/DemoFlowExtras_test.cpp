// The topic scripts on the program's real windows: the full-set export, the quick report and the
// tour of features easily overlooked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include "analysis/MyQtExp2Books.h"
#include "core/MyDBUtils.h"
#include "core/MyIme.h"
#include "core/MyIniFile.h"
#include "core/MyPubStatus.h"
#include "core/RunParams.h"
#include "demo/MyDemoState.h"
#include "period/MyQtXls.h"
#include "platform/sheet/Workbook.h"
#include "platform/shell/Outside.h"
#include "tests/app/DemoFlow.h"
#include "tests/support/QStringPrint.h"

namespace {

using lgtest::DemoFlow;

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether any cell of any sheet of the workbook shows the text.
bool WorkbookShows(const QString& path, const QString& text) {
    plat::sheet::Workbook book;
    if (!book.Load(path)) return false;
    for (int i = 1; i <= book.SheetCount(); ++i) {
        const plat::sheet::Sheet& s = book.SheetAt(i);
        const plat::sheet::UsedRange u = s.Used();
        for (int r = u.firstRow; !u.empty && r <= u.lastRow; ++r)
            for (int c = u.firstCol; c <= u.lastCol; ++c)
                if (s.Text(r, c) == text) return true;
    }
    return false;
}

// Notes the windows and menus shown and hidden during a step, and what the practical tables
// showed when they closed.
class WindowLog : public QObject {
public:
    QStringList log;
    QString tableShown;
    WindowLog() { qApp->installEventFilter(this); }
    ~WindowLog() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show && e->type() != QEvent::Hide) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isWindow()) return false;
        if (qobject_cast<QMessageBox*>(w)) return false;
        const QString what = qobject_cast<QMenu*>(w)
                                 ? QStringLiteral("menu of ") + w->parent()->metaObject()->className()
                                 : QString::fromLatin1(w->metaObject()->className());
        if (!what.startsWith("menu") && !what.startsWith("lg::Tfrm")) return false;
        if (what == "lg::TfrmDemo" || what == "lg::TfrmDemoMemo") return false;
        log << (e->type() == QEvent::Show ? "show " : "hide ") + what;
        if (e->type() == QEvent::Hide && what == "lg::TfrmQtXls") tableShown = lg::frmQtXls->Panel2->text();
        return false;
    }
};

TEST_F(DemoFlow, TheExportWritesTheSetsBooksIntoTheDemoFolderAfterRemovingOnlyItsOwnOldExports) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    const QString dir = lg::DataRootDir + QStringLiteral("其他/演示导出/");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString year = QString::number(lg::DemoBeginYear);
    const QString month = QStringLiteral("%1").arg(lg::DemoBeginMonth, 2, 10, QLatin1Char('0'));
    const QString set = lg::DemoZtName + QLatin1Char('_') + year + QLatin1Char('_');
    // What earlier demo runs left: a workbook the export would refuse to write over, and a copy of
    // a generated report that this run does not make again.
    const QStringList gone = {set + lg::kExpKindPz + ".xlsx",
                              QStringLiteral("报表_帐套%1_%2%3.xlsx").arg(lg::DemoZtId).arg(year, month)};
    // Files of others: another set's report copy (an id that only begins with the demo set's
    // too), a set whose name begins with the demo set's, and a file of the operator's.
    const QStringList kept = {QStringLiteral("报表_帐套%1_%2%3.xlsx").arg(lg::DemoZtId + 1).arg(year, month),
                              QStringLiteral("报表_帐套%1_%2%3.xlsx").arg(lg::DemoZtId * 10).arg(year, month),
                              lg::DemoZtName + QStringLiteral("_2_") + year + "_" + lg::kExpKindPz + ".xlsx",
                              QStringLiteral("备忘.txt")};
    for (const QString& name : gone + kept) ASSERT_TRUE(WriteFile(dir + name, "old")) << name.toStdString();

    const lgtest::DemoStepRun run = RunStep(32);
    EXPECT_TRUE(run.ended) << run.stuck.toStdString();
    EXPECT_FALSE(run.aborted);
    EXPECT_EQ(run.boxes, QStringList{QStringLiteral("导出完毕！")});

    for (const QString& kind :
         {lg::kExpKindPz, lg::kExpKindZz, lg::MxFileKind(4, 1), lg::MxFileKind(4, 2), lg::kExpKindRjz}) {
        SCOPED_TRACE(kind.toStdString());
        plat::sheet::Workbook book;
        EXPECT_TRUE(book.Load(dir + set + kind + ".xlsx")) << "the export did not write it";
    }
    EXPECT_TRUE(WorkbookShows(dir + set + lg::kExpKindPz + ".xlsx", QStringLiteral("提现")))
        << "the start month's vouchers are not in the voucher workbook";
    EXPECT_FALSE(QFile::exists(dir + gone[1])) << "an old report copy of the demo set stays";
    for (const QString& name : kept) EXPECT_EQ(ReadFile(dir + name), "old") << name.toStdString();
}

// A book without data is noted in a box while the export goes on; the step answers it and ends.
TEST_F(DemoFlow, TheExportsNoteOnTheWayIsAnsweredAndTheStepEnds) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    ASSERT_TRUE(lg::ExecSql(Db(), "delete from pzGL where kjdm in ('1001', '1002')"));
    const lgtest::DemoStepRun run = RunStep(32);
    EXPECT_TRUE(run.ended) << run.stuck.toStdString();
    EXPECT_FALSE(run.aborted);
    ASSERT_EQ(run.boxes.size(), 2) << run.boxes.join(" | ").toStdString();
    EXPECT_TRUE(run.boxes[0].contains(QStringLiteral("没有日记账数据"))) << run.boxes[0].toStdString();
    const QString set = lg::DemoZtName + QLatin1Char('_') + QString::number(lg::DemoBeginYear) + QLatin1Char('_');
    EXPECT_TRUE(QFile::exists(lg::DataRootDir + QStringLiteral("其他/演示导出/") + set + lg::kExpKindZz + ".xlsx"));
}

// The nine items as the definition holds them: (row, column, text).
struct QuickCell {
    int row, col;
    const char* text;
};
const QuickCell kQuickCells[] = {
    {2, 2, "取年月："},
    {2, 3, "?年月()"},
    {2, 4, "←这个年月就是上一个界面选择的年、月"},
    {3, 2, "取银行存款余额："},
    {3, 3, "?lg(1002,6)"},
    {3, 4, "←1002：表示银行存款，6：表示余额；请见[财务公式一览表]"},
    {4, 3, "?lg(1002,3)"},
    {5, 3, "?lg(1001,6)+lg(1002,6)"},
    {6, 2, "取现金、银行存款余额："},
    {6, 3, "?lg(100,6)"},
    {6, 4, "←100 表示以 100 开头的所有会计科目"},
    // Item 7 stands beside item 6's names, in place of its explanation.
    {7, 2, "取单位名称："},
    {7, 3, "?辅助科目名称序列(单位)"},
    {7, 4, "?辅助科目金额序列(1122,6)"},
    {7, 5, "←取出会计代码为 1122 下的辅助科目的余额，会有多行"},
    {12, 2, "客户名称"},
    {12, 3, "应收账款"},
    {12, 4, "应付账款"},
    {13, 2, "?辅助科目名称序列(单位)"},
    {13, 3, "?辅助科目金额序列(1122,6)"},
    {13, 4, "?辅助科目金额序列(2202,6)"},
    // The introduction is gone with the first item.
    {9, 2, ""},
    {3, 5, ""},
};

TEST_F(DemoFlow, TheQuickReportIsWrittenThroughTheWorkbookLayerAndItsCopyShownOnce) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    // A spreadsheet program on the desktop: every workbook shown starts it.
    QStringList started;
    plat::shell::ScopedFindProgram find([](const QString& name) {
        return name == QStringLiteral("localc") ? QStringLiteral("/opt/calc/localc") : QString();
    });
    plat::shell::ScopedStartDetached start([&started](const QString& program, const QStringList& args) {
        started << (QStringList(program) << args).join(' ');
        return true;
    });
    const QString name = QStringLiteral("快捷表_Tarnel财务自演示报表.xlsx");
    const QString definition = lg::QuickReportDir + name;
    const QString copy = lg::ReportDir + name;

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        started.clear();
        const lgtest::DemoStepRun run = RunStep(33);
        EXPECT_TRUE(run.ended) << run.stuck.toStdString();
        EXPECT_FALSE(run.aborted);
        EXPECT_TRUE(run.boxes.isEmpty()) << run.boxes.join(" | ").toStdString();
        EXPECT_EQ(started, QStringList{QStringLiteral("/opt/calc/localc ") + copy});

        plat::sheet::Workbook book;
        ASSERT_TRUE(book.Load(definition));
        for (const QuickCell& c : kQuickCells) {
            SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
            EXPECT_EQ(book.SheetAt(1).Text(c.row, c.col), QString::fromUtf8(c.text));
        }
        // The copy holds the results, not the formulas.
        plat::sheet::Workbook generated;
        ASSERT_TRUE(generated.Load(copy));
        EXPECT_FALSE(generated.SheetAt(1).Text(3, 3).startsWith('?'));
        EXPECT_EQ(generated.SheetAt(1).Text(12, 3), QStringLiteral("应收账款"));

        // A mark outside the demo's cells: a workbook made anew would lose it.
        if (round == 1) {
            ASSERT_TRUE(book.SheetAt(1).SetText(30, 1, QStringLiteral("留存")));
            ASSERT_TRUE(book.Save());
        }
    }
    plat::sheet::Workbook book;
    ASSERT_TRUE(book.Load(definition));
    EXPECT_EQ(book.SheetAt(1).Text(30, 1), QStringLiteral("留存")) << "the second run made the workbook again";
}

// The copy of an earlier run still open in a spreadsheet program: the items are written all the
// same, and the window says once, at the last item, why it cannot generate; the step ends.
TEST_F(DemoFlow, AQuickReportCopyLeftOpenIsSaidOnceAndTheStepEnds) {
    ASSERT_TRUE(MakeDemoSet(kVouchers));
    const QString name = QStringLiteral("快捷表_Tarnel财务自演示报表.xlsx");
    ASSERT_TRUE(WriteFile(lg::ReportDir + QStringLiteral(".~lock.") + name + "#", "held"));
    const lgtest::DemoStepRun run = RunStep(33);
    EXPECT_TRUE(run.ended) << run.stuck.toStdString();
    EXPECT_FALSE(run.aborted);
    EXPECT_EQ(run.boxes, QStringList{QStringLiteral("▲产生错误！\n\n  请先手工关闭所有的 Excel 文件再运行这里。")});
    plat::sheet::Workbook book;
    ASSERT_TRUE(book.Load(lg::QuickReportDir + name));
    EXPECT_EQ(book.SheetAt(1).Text(13, 4), QStringLiteral("?辅助科目金额序列(2202,6)"));
    EXPECT_FALSE(QFile::exists(lg::ReportDir + name));
}

class OverlookedFlow : public DemoFlow {
protected:
    void SetUp() override {
        DemoFlow::SetUp();
        lg::ImeNames = {QStringLiteral("英语(美国)"), QStringLiteral("拼音"), QStringLiteral("五笔")};
        QFile::copy(QString(LG_GEN_DIR) + QStringLiteral("/其他/财务实用小表格.xlsx"),
                    lg::OtherDir + QStringLiteral("财务实用小表格.xlsx"));
    }
    void TearDown() override {
        lg::ImeNames.clear();
        DemoFlow::TearDown();
    }
    static bool ImeStored() { return lg::IniValueExists(lg::GetIniPath(), lg::kRunParamsSection, "IME_chn"); }
    static QString Ime() { return lg::RunParam("IME_chn"); }
};

TEST_F(OverlookedFlow, OpensBothShortcutMenusAndTheWindowsAndLeavesTheOperatorsInputMethod) {
    ASSERT_TRUE(MakeDemoSet(kCreated));
    // The key absent, and a method of the operator's.
    for (const QString& before : {QString(), QStringLiteral("1")}) {
        SCOPED_TRACE(before.toStdString());
        if (before.isEmpty()) lg::IniDeleteKey(lg::GetIniPath(), lg::kRunParamsSection, "IME_chn");
        else lg::WriteRunParam("IME_chn", before);
        WindowLog windows;
        const lgtest::DemoStepRun run = RunStep(39);
        EXPECT_TRUE(run.ended) << run.stuck.toStdString();
        EXPECT_FALSE(run.aborted);
        EXPECT_TRUE(run.boxes.isEmpty()) << run.boxes.join(" | ").toStdString();
        const QStringList expected = {
            "show lg::TfrmPzSr",   "show menu of lg::TfrmPzSr",   "hide menu of lg::TfrmPzSr",   "hide lg::TfrmPzSr",
            "show lg::TfrmJcKjFz", "show menu of lg::TfrmJcKjFz", "hide menu of lg::TfrmJcKjFz", "hide lg::TfrmJcKjFz",
            "show lg::TfrmParams", "hide lg::TfrmParams",         "show lg::TfrmQtXls",          "hide lg::TfrmQtXls"};
        EXPECT_EQ(windows.log, expected);
        EXPECT_EQ(windows.tableShown, QStringLiteral("财务实用小表格.xlsx"));
        EXPECT_EQ(ImeStored(), !before.isEmpty());
        if (!before.isEmpty()) {
            EXPECT_EQ(Ime(), before);
        }
        EXPECT_EQ(lg::RunParam("ShowMultiJD"), "1") << "the several-debit notice is on again";
    }
}

// Stopped after the run parameters were written, the step puts the operator's choice back too.
TEST_F(OverlookedFlow, AStepStoppedAfterTheChoiceStillPutsTheInputMethodBack) {
    ASSERT_TRUE(MakeDemoSet(kCreated));
    lg::WriteRunParam("IME_chn", "0");
    QString written;
    QTimer stopper;
    stopper.setInterval(1);
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (lg::DemoKind != 39 || lg::DemoTick < 28 || !demo || !demo->TimerOn()) return;
        written = Ime();
        demo->sTxtStopClick();
    });
    stopper.start();
    const lgtest::DemoStepRun run = RunStep(39);
    stopper.stop();
    EXPECT_FALSE(run.aborted);
    EXPECT_EQ(written, "2") << "the demo did not choose the last input method";
    EXPECT_EQ(Ime(), "0");
}

}  // namespace
