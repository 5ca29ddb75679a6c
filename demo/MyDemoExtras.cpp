// The topic scripts: the full-set export, a quick report written and run, and features easily overlooked.
#include <algorithm>
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include "analysis/MyExpFormat2.h"
#include "analysis/MyQtExp2.h"
#include "core/MyIniFile.h"
#include "core/MyPubStatus.h"
#include "core/MyToXls.h"
#include "core/RunParams.h"
#include "core/ui/MyParams.h"
#include "demo/MyDemoScript.h"
#include "period/MyQtBB.h"
#include "period/MyQtXls.h"
#include "period/MyReportFiles.h"
#include "platform/forms/Dialogs.h"
#include "setup/MyJcKjFz.h"
#include "vouchers/MyPzSr.h"

namespace lg::demoscript {

namespace {

QString DemoExportDir() { return DataRootDir + QStringLiteral("其他/演示导出/"); }

QString DemoQuickReportFile() { return WithXlsxSuffix(DemoQuickReportName); }

bool IsDemoExportFile(const QString& name, qint64 ztId) {
    // The workbooks of the demo set: "<set>_<year>_<kind>.xlsx", one kind of the export's. A set
    // whose name only begins with the demo's ("<set>_2") has other names: its kind does not follow
    // the year.
    static const QRegularExpression book = [] {
        QStringList kinds = {kExpKindPz, kExpKindZz, kExpKindRjz};
        for (int mode = 1; mode <= 4; ++mode)
            for (int box = 1; box <= 3; ++box)
                if (!MxFileKind(mode, box).isEmpty()) kinds << MxFileKind(mode, box);
        for (QString& k : kinds) k = QRegularExpression::escape(k);
        return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(CleanExportFileName(DemoZtName)) +
                                  QStringLiteral("_\\d+_(") + kinds.join('|') + QStringLiteral(")\\.xlsx$"));
    }();
    if (book.match(name).hasMatch()) return true;
    // The copies of its generated reports: the id is followed by "_".
    return IsWorkbookName(name) && name.startsWith(QStringLiteral("报表_帐套%1_").arg(ztId));
}

void RemoveEarlierDemoExports(const QString& folder, qint64 ztId) {
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        if (IsDemoExportFile(f.fileName(), ztId)) QFile::remove(f.filePath());  // one that stays, stays
}

const QString kImeKey = QStringLiteral("IME_chn");

// The input method the run parameters held before the demo chose one (the key there or not, and
// its text) comes back when the step ends, however it ends: it is the operator's choice.
void RememberDemoInputMethod() {
    const bool existed = IniValueExists(GetIniPath(), kRunParamsSection, kImeKey);
    const QString value = RunParam(kImeKey);
    DemoStepCleanup = [existed, value] {
        if (existed) IniWriteString(GetIniPath(), kRunParamsSection, kImeKey, value);
        else IniDeleteKey(GetIniPath(), kRunParamsSection, kImeKey);
    };
}

const QString blank;

// Tick 4 of a script that needs a spreadsheet program, when there is none: the message, shown
// from a loop of its own, is answered by the repeated tick; then the window's close button is
// pressed and the script goes on after the target tick.
bool NoSpreadsheetPath(int target, QAbstractButton* close) {
    if (DemoHasSpreadsheet) return false;
    if (!DemoFound) {
        DemoFound = true;
        --DemoTick;
        QPointer<QAbstractButton> c = close;
        Later([c, target] {
            plat::ShowMessage(QStringLiteral("电脑中没有Excel或Wps，无法演示！"));
            DemoTick = target;
            if (c) c->click();
        });
        return true;
    }
    EnterKey();
    DemoTick = target;
    return true;
}

void TickBox(QCheckBox* box) { Need(box, "check box")->setChecked(true); }

void PointAndCheck(QCheckBox* box) {
    Point(box);
    TickBox(box);
}

}  // namespace

// ---------------------------------------------------------------- the full-set export

void FullSetExport() {
    TfrmQtExp2* w = DemoTick >= 4 && DemoTick <= 26 ? Need(frmQtExp2, "full-set export") : nullptr;
    switch (DemoTick) {
    case 1: Point(GroupLabel(4)); break;
    case 2:
        Subtitle(3, 14,
                 {QStringLiteral("这里可以导出凭证、账簿、报表"), blank, QStringLiteral("已按格式排好，可以直接打印")});
        Point(Image(12));
        break;
    case 3:
        Click(Image(12));
        DemoFound = false;
        break;
    case 4:
        HideSubtitle();
        w->btnClose->setFocus();
        if (!NoSpreadsheetPath(28, w->btnClose)) Point(w->chkLst);
        break;
    case 5:
        if (!PickListItem(w->chkLst, QString(), false))
            throw DemoStepFailed("demo: the demo set is not in the export's list");
        PickListItem(w->chkLst, QString(), true);
        break;
    case 6: Point(w->edtY); break;
    case 7: SetText(w->edtY, QString::number(DemoBeginYear)); break;
    case 8: Point(w->chkPZ); break;
    case 9: TickBox(w->chkPZ); break;
    case 10:
        Point(w->edtM1);
        SetText(w->edtM1, QString::number(DemoBeginMonth));
        SetText(w->edtM2, QString::number(DemoBeginMonth));
        break;
    case 11:
        Subtitle(5, 12,
                 {QStringLiteral("可以在平时导出、打印，"), blank, QStringLiteral("也可以在年底一次性导出、"), blank,
                  QStringLiteral("打印全年账、表")});
        PointAndCheck(w->chkZZ);
        break;
    case 12: PointAndCheck(w->chkMX1); break;
    case 13: PointAndCheck(w->chkMx2); break;
    case 14: PointAndCheck(w->chkRjz); break;
    case 15: PointAndCheck(w->chkBB); break;
    case 16:
        // No fixed drive here: a folder of the data root that the demo makes for itself.
        Subtitle(6, 12,
                 {QStringLiteral("这里设置导出到："), QStringLiteral("[其他/演示导出]文件夹，"), blank,
                  QStringLiteral("等下导出完毕后，"), blank, QStringLiteral("你可以到该文件夹去查看")});
        Point(w->btnDir);
        break;
    case 17:
        if (!QDir().mkpath(DemoExportDir())) throw DemoStepFailed("demo: the export folder cannot be made");
        w->lblDir->setText(DemoExportDir());
        break;
    case 18:
    case 20:
        Subtitle(3, 10, {QStringLiteral("导出前，"), blank, QStringLiteral("可以先设置导出的格式")});
        if (DemoTick == 18) Point(w->btnSetFormat);
        else RemoveEarlierDemoExports(DemoExportDir(), DemoZtId);
        break;
    case 19: Click(w->btnSetFormat); break;
    case 21:
        HideSubtitle();
        Click(Need(frmExpFormat2, "export layout settings")->btnNO);
        break;
    case 22: Point(w->btnStart); break;
    case 23: Click(w->btnStart); break;
    case 24:
        // A note the export shows on its way (a book without data) is answered too; the step goes
        // on at its closing message.
        if (w->Running()) {
            AnswerBoxIfShown();
            --DemoTick;
        } else {
            SkipDemoMessage();
        }
        break;
    case 25: Point(w->btnClose); break;
    case 26: Click(w->btnClose); break;
    default: break;
    }
    Done(26);
}

// ---------------------------------------------------------------- the quick report

namespace {

// One formula item: where it goes, its label (empty: none), formula and explanation.
struct QuickItem {
    int row, col;
    const char* label;
    const char* formula;
    const char* explanation;
};

const QuickItem kQuickItems[9] = {
    {2, 2, "取年月：", "?年月()", "←这个年月就是上一个界面选择的年、月"},
    {3, 2, "取银行存款余额：", "?lg(1002,6)", "←1002：表示银行存款，6：表示余额；请见[财务公式一览表]"},
    {4, 2, "取银行存款本月贷方：", "?lg(1002,3)", "←3：表示取贷方发生额"},
    {5, 2, "取现金、银行存款余额：", "?lg(1001,6)+lg(1002,6)", "←公式可以加减"},
    {6, 2, "取现金、银行存款余额：", "?lg(100,6)", "←100 表示以 100 开头的所有会计科目"},
    {7, 2, "取单位名称：", "?辅助科目名称序列(单位)", "←取出类别为[单位]的辅助科目名称，会有多行"},
    {7, 3, "", "?辅助科目金额序列(1122,6)", "←取出会计代码为 1122 下的辅助科目的余额，会有多行"},
    {12, 2, "客户名称", "应收账款", "应付账款"},
    {13, 2, "?辅助科目名称序列(单位)", "?辅助科目金额序列(1122,6)", "?辅助科目金额序列(2202,6)"},
};

// The introduction written before the items, by tick.
struct IntroLine {
    int tick, row;
    const char* text;
};
const IntroLine kQuickIntro[] = {
    {14, 2, "做报表有两种方法："},
    {16, 3, "一种是在[基础设置－报表设计]中设计，在[日常业务－期末处理]里生成，在[数据输出－会计报表]里查看"},
    {18, 4, "另一种就是这里：可以边设计，边马上查看结果"},
    {20, 6, "这两种方法产生结果是一样的，区别在于："},
    {22, 7, "前者在生成时会先进行结转、结账等，而后者没有；这里比较灵活！"},
    {24, 9, "下面将真正开始演示！"},
};

// The demo's own spreadsheet application, held only while it makes the demo workbook.
SpreadsheetApp g_demoXlsApp;

// The definition is written through the workbook layer, in the window's application: the
// desktop's spreadsheet program ("设计") would hold the file, and saving into it then fails.
plat::sheet::Sheet& DesignSheet() {
    plat::sheet::Workbook* book = QtBBXlsApp.ActiveWorkBook();
    // The quick report reads only the first sheet.
    return Need(book, "the quick report's workbook")->SheetAt(1);
}

void OpenForDesign() {
    CreateSpreadsheetApp(QtBBXlsApp, true, false);
    QString error;
    if (!QtBBXlsApp.Open(QuickReportDir + DemoQuickReportFile(), &error))
        throw DemoStepFailed("demo: the quick report cannot be opened: " + error.toStdString());
}

void Write(const plat::sheet::Result& r) {
    if (!r) throw DemoStepFailed("demo: the quick report cannot be written: " + r.error.toStdString());
}

void SetCell(int row, int col, const char* text) { Write(DesignSheet().SetText(row, col, QString::fromUtf8(text))); }

void SaveDesign() { Write(Need(QtBBXlsApp.ActiveWorkBook(), "the quick report's workbook")->Save()); }

// The workbook made new beside the window's others, and listed.
void CreateDemoQuickReport(TfrmQtBB& w) {
    if (!CreateSpreadsheetApp(g_demoXlsApp, true, true)) return;
    g_demoXlsApp.Add();
    const plat::sheet::Result saved = g_demoXlsApp.Item(1).SaveAs(QuickReportDir + DemoQuickReportFile());
    QuitSpreadsheetApp(g_demoXlsApp);
    Write(saved);
    w.ListBox1->addItem(DemoQuickReportFile());
}

// The generation the window's button runs, for the set and month chosen, without showing the
// copy: only the last item's run shows it (the desktop's program would hold the copy open, and
// the next generation could not write it). What keeps it from writing the copy (no set, the copy
// open in a spreadsheet program) the button itself says at the last item, in its own words.
void GenerateUnshown(const TfrmQtBB& w) {
    FmlRunInput in = w.RunInput();
    const QString name = DemoQuickReportFile();
    const QString copy = ReportDir + QuickReportCopyName(name);
    if (in.dbName.isEmpty() || plat::sheet::HeldOpenElsewhere(copy)) return;
    if (!ReadQuickReportPeriod(w.edtY->text(), w.edtM->text(), in.year, in.month)) return;
    in.month1 = 1;
    in.month2 = in.month;
    GenerateQuickReport(QuickReportDir + name, copy, in);
}

void QuickItemTick(TfrmQtBB& w) {
    const QuickItem& it = kQuickItems[std::clamp(DemoCounterA, 1, 9) - 1];
    switch (DemoTick) {
    case 28:
        ++DemoCounterA;
        Point(w.btnDesign);
        break;
    case 29:
        Point(w.btnDesign);
        OpenForDesign();
        break;
    case 30:
        if (DemoCounterA == 1) Write(DesignSheet().ClearValues({1, 1, 18, 18}));
        break;
    case 31:
        if (*it.label) SetCell(it.row, it.col, it.label);
        break;
    case 32: SetCell(it.row, it.col + 1, it.formula); break;
    case 33: SetCell(it.row, it.col + 2, it.explanation); break;
    case 37: SaveDesign(); break;
    case 38: QuitSpreadsheetApp(QtBBXlsApp); break;
    case 40: Point(w.btnRun); break;
    case 41:
        if (DemoCounterA < 9) GenerateUnshown(w);
        else Click(w.btnRun);
        break;
    case 42:
    case 43:
    case 44:
    case 45: AnswerBoxIfShown(); break;
    case 46: QuitSpreadsheetApp(QtBBXlsApp); break;
    case 48:
        if (DemoCounterA < 9) DemoTick = 27;
        break;
    default: break;
    }
}

}  // namespace

void QuickReportDesign() {
    TfrmQtBB* w = DemoTick >= 4 && DemoTick <= 50 ? Need(frmQtBB, "quick-report window") : nullptr;
    const QString name = DemoQuickReportFile();
    switch (DemoTick) {
    case 1: Point(GroupLabel(5)); break;
    case 2: Point(Image(6)); break;
    case 3:
        Click(Image(6));
        DemoFound = false;
        break;
    case 4:
        w->btnClose->setFocus();
        if (NoSpreadsheetPath(50, w->btnClose)) break;
        DemoFound = !w->ListBox1->findItems(name, Qt::MatchExactly).isEmpty();
        if (DemoFound) Point(w->ListBox1);
        else CreateDemoQuickReport(*w);
        break;
    case 5:
    case 6:
        if (DemoFound == (DemoTick == 5)) PickListItem(w->ListBox1, name, false);
        break;
    case 7: Point(w->cmbZT); break;
    case 8:
        PickSet(w->cmbZT);
        w->cmbZTSelect();
        break;
    case 9:
        Point(w->edtY);
        SetText(w->edtY, QString::number(DemoBeginYear));
        break;
    case 10:
        Point(w->edtM);
        SetText(w->edtM, QString::number(DemoBeginMonth));
        break;
    case 11: Point(w->btnDesign); break;
    case 12:
        // Where "设计" would have shown the workbook, it is opened to be written.
        Point(w->btnDesign);
        OpenForDesign();
        break;
    case 13: {
        plat::sheet::Sheet& s = DesignSheet();
        Write(s.ClearValues({1, 1, 20, 18}));
        Write(s.SetColumnWidth(1, 2));
        Write(s.SetColumnWidths(2, 5, 25));
        for (int r = 2; r <= 18; ++r) Write(s.SetRowHeight(r, 18));
        break;
    }
    case 26: SaveDesign(); break;
    case 27:
        QuitSpreadsheetApp(QtBBXlsApp);
        DemoCounterA = 0;
        break;
    case 49: Point(w->btnClose); break;
    case 50: Click(w->btnClose); break;
    default:
        for (const IntroLine& l : kQuickIntro)
            if (l.tick == DemoTick) SetCell(l.row, 2, l.text);
        if (DemoTick >= 28 && DemoTick <= 48) QuickItemTick(*w);
        break;
    }
    Done(50);
}

// ---------------------------------------------------------------- overlooked features

namespace {

// A window whose "其他快捷" button pops up a menu of shortcuts, as the tour needs it.
struct MenuWindow {
    QComboBox* sets;
    std::function<void()> selectSet;  // the list's select handler
    QPushButton* other;
    QMenu* menu;  // null until the button has made it
    QPushButton* close;
};

// Ten ticks on such a window, the first item of its main-window group: open it, choose the
// demo set, pop the menu up and close it two ticks later, close the window.
void MenuWindowTick(int tick, int group, const std::function<MenuWindow()>& window) {
    switch (tick) {
    case 1: Point(GroupLabel(group)); break;
    case 2: Point(Image(1)); break;
    case 3: Click(Image(1)); break;
    case 4: {
        const MenuWindow w = window();
        Point(w.sets);
        PickSet(w.sets);
        w.selectSet();
        break;
    }
    case 5:
        Subtitle(1, 10, {QStringLiteral("这里隐藏着不少功能")});
        Point(window().other);
        break;
    case 6: Click(window().other); break;
    case 8: Need(window().menu, "shortcut menu")->close(); break;
    case 9:
        HideSubtitle();
        Point(window().close);
        break;
    case 10: Click(window().close); break;
    default: break;
    }
}

MenuWindow VoucherEntryMenu() {
    TfrmPzSr* w = Need(frmPzSr, "voucher entry");
    return {w->cmbZT, [w] { w->cmbZTSelect(); }, w->btnOther, w->PzSrOtherMenu, w->btnClose};
}

MenuWindow AccountsMenu() {
    TfrmJcKjFz* w = Need(frmJcKjFz, "accounts window");
    return {w->cmbZT, [w] { w->cmbZTChange(); }, w->btnOther, JcKjFzOtherMenu, w->btnExit};
}

}  // namespace

void Overlooked() {
    if (DemoTick >= 1 && DemoTick <= 10) MenuWindowTick(DemoTick, 3, VoucherEntryMenu);
    else if (DemoTick >= 11 && DemoTick <= 20) MenuWindowTick(DemoTick - 10, 2, AccountsMenu);
    switch (DemoTick) {
    case 21: Point(GroupLabel(6)); break;
    case 22: Point(Image(2)); break;
    case 23: Click(Image(2)); break;
    case 24:
        Subtitle(5, 13,
                 {QStringLiteral("可以在这里选择一种输入法"), blank, QStringLiteral("以后输入凭证时，"), blank,
                  QStringLiteral("在摘要处自动切换为该输入法")});
        Point(Need(frmParams, "run parameters")->cmbIME);
        break;
    case 25: {
        QComboBox* ime = Need(frmParams, "run parameters")->cmbIME;
        ime->setCurrentIndex(ime->count() - 1);
        break;
    }
    case 26: Point(Need(frmParams, "run parameters")->btnConfirm); break;
    case 27:
        HideSubtitle();
        RememberDemoInputMethod();
        Click(Need(frmParams, "run parameters")->btnConfirm);
        break;
    case 28: Point(GroupLabel(6)); break;
    case 29: Point(Image(5)); break;
    case 31: Click(Image(5)); break;
    case 32:
        Subtitle(1, 12, {QStringLiteral("这里有账簿封面等实用表格")});
        Point(Need(frmQtXls, "practical tables")->lstXls);
        break;
    case 33: {
        TfrmQtXls* w = Need(frmQtXls, "practical tables");
        PickListItem(w->lstXls, QStringLiteral("财务实用小表格.xlsx"), false);
        w->lstXlsClick();
        break;
    }
    case 34:
        HideSubtitle();
        Point(Need(frmQtXls, "practical tables")->btnClose);
        break;
    case 35: Click(Need(frmQtXls, "practical tables")->btnClose); break;
    default: break;
    }
    Done(35);
}

}  // namespace lg::demoscript
