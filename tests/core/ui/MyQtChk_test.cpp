// The environment check: the findings of the spreadsheet program and the printer in the panel.
#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <optional>

#include "core/ui/MyQtChk.h"
#include "platform/forms/Seam.h"
#include "platform/shell/Outside.h"
#include "tests/core/TempInstall.h"
#include "tests/support/Printers.h"

namespace {

using plat::seam::Script;

TEST(QtChk, EachMissingProgramHasItsLinesAndOnlyACompleteMachinePasses) {
    lgtest::TempInstall inst;
    struct Case {
        const char* name;
        bool calc, printer;
        bool spreadsheetLines, printerLines, passes;
    };
    const QList<Case> cases = {{"Both", true, true, false, false, true},
                               {"NoSpreadsheet", false, true, true, false, false},
                               {"NoPrinter", true, false, false, true, false},
                               {"Neither", false, false, true, true, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        plat::shell::ScopedFindProgram find([&](const QString& name) {
            return k.calc && name == "localc" ? QStringLiteral("/usr/bin/localc") : QString();
        });
        QTemporaryDir jobs(QDir::tempPath() + "/lgtestXXXXXX");
        std::optional<lgtest::FakePrinter> printer;  // the test main installs none
        if (k.printer) printer.emplace(jobs.path());
        Script s;
        if (!k.calc) s.Message();  // the install hint
        lg::TfrmQtChk w;
        EXPECT_TRUE(w.Memo1->toPlainText().contains(QStringLiteral("检测你的机器是否满足本软件的要求")));
        w.btnCheckClick();
        const QString text = w.Memo1->toPlainText();
        EXPECT_EQ(text.contains(QStringLiteral("●你的机器里未安装 LibreOffice Calc、或 WPS 表格。")),
                  k.spreadsheetLines);
        EXPECT_EQ(text.contains(QStringLiteral("●你的机器没有安装打印机。")), k.printerLines);
        EXPECT_EQ(text.endsWith(QStringLiteral("你的机器满足本软件的要求！")), k.passes);
        EXPECT_TRUE(s.Done());
    }
}

}  // namespace
