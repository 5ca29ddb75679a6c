/*
 * Lets a user keep small report tables as workbooks in one folder and generate any of them for a
 * chosen set and month. The free functions hold the naming rules, the reading of the period and
 * the generation, and need no window of their own; the form gathers the input and shows the
 * outcome. Choosing a set fills m_in, a run adds the period to a copy of it, and the generation
 * loads the definition from QuickReportDir, fills its first sheet and saves the result into
 * ReportDir. Create, design and view share the application object QtBBXlsApp, which is quit before
 * a table is deleted or renamed.
 */
#include "period/MyQtBB.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "period/MyReportFiles.h"
#include "period/formula/MyFmlContext.h"
#include "period/formula/MyFuns_CashFlow.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/sheet/Workbook.h"
#include "platform/shell/Outside.h"
#include "vouchers/MyPzSr3.h"

namespace lg {

namespace {
const QString kNothingToDesign = QStringLiteral("目前没有任何可设计的表，请先点击【新增一张表】增加表。");
const QString kCloseSpreadsheets = QStringLiteral("▲产生错误！\n\n  请先手工关闭所有的 Excel 文件再运行这里。");
const QString kGenerationFailed = QStringLiteral("▲错误：生成报表时产生错。");
}  // namespace

// The prefix may stand anywhere in the name and in any letter case, which is looser than the rule
// for new names, where it must come first.
QStringList ListQuickReports(const QString& folder) {
    QStringList out;
    for (const QString& n : ListWorkbookFiles(folder))
        if (n.contains(kQuickReportPrefix, Qt::CaseInsensitive)) out << n;
    return out;
}

// An empty result means there is nothing to create: a blank text, or the bare prefix that the
// input box offers and the user left as it was. A name that IsWorkbookName does not accept gets
// the ending, so "快捷表_a" becomes "快捷表_a.xlsx".
QString QuickReportFileName(const QString& typed) {
    const QString name = typed.trimmed();
    if (name.isEmpty() || name.compare(kQuickReportPrefix, Qt::CaseInsensitive) == 0) return {};
    return IsWorkbookName(name) ? name : name + QStringLiteral(".xlsx");
}

// The tests run from the name's form to its uniqueness, and the first that fails gives the
// message. The folder is joined to the name directly, so it must end with a separator.
Check CheckQuickReportName(const QString& name, const QStringList& listed, const QString& folder) {
    if (!StartsWithCaseless(name, kQuickReportPrefix))
        return Check::Refuse(QStringLiteral("你所起的文件名字不符合要求！\n\n文件名必须以    快捷表_    几个字开头！"));
    // A name that leaves the folder ("快捷表_/../x") names no table of it.
    if (name.contains('/') || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return Check::Refuse(QStringLiteral("文件名中不能含有“/”！"));
    // Three sources are asked because each can know a name the others miss: the list on screen,
    // the workbooks now in the folder, and any other file or directory there with exactly this
    // name.
    if (IndexOfCaseless(listed, name) >= 0 || IndexOfCaseless(ListWorkbookFiles(folder), name) >= 0 ||
        QFileInfo::exists(folder + name))
        return Check::Refuse(QStringLiteral("文件夹中已经存在同名文件，不能重名！\n请另起文件名！"));
    return Check::Ok();
}

// The general rules for an added workbook come first and their message wins; the prefix is then
// tested on the bare file name, since the chosen text may carry a path.
Check CheckAddedQuickReport(const QString& chosen, const QStringList& listed, const QString& folder) {
    const Check added = CheckAddedWorkbook(chosen, folder, listed);
    if (!added) return added;
    if (!StartsWithCaseless(FileNameOf(chosen), kQuickReportPrefix))
        return Check::Refuse(QStringLiteral("要加入的文件名字必须以  快捷表_  几个字开头！\n\n请改名字后再加入。"));
    return Check::Ok();
}

// Run, delete and rename all take the copy's name from here, so that they address the same file in
// ReportDir.
QString QuickReportCopyName(const QString& name) { return WithXlsxSuffix(name); }

// The year must be four digits and the month 1 to 12. Both results are written together at the
// end, so a false return leaves the caller's values as they were.
bool ReadQuickReportPeriod(const QString& yearText, const QString& monthText, int& year, int& month) {
    const QString y = yearText.trimmed(), m = monthText.trimmed();
    if (!CheckChars(QStringLiteral("年"), y, kCharDigit, 4, 4, QStringLiteral("-1"), QStringLiteral("-1")))
        return false;
    if (!CheckNumber(QStringLiteral("月"), m, kNumPositiveInt, 0, 1, 12)) return false;
    bool yearOk = false, monthOk = false;
    const int yy = y.toInt(&yearOk), mm = m.toInt(&monthOk);
    if (!yearOk || !monthOk) return false;
    year = yy;
    month = mm;
    return true;
}

// Each early return leaves run.saved unset and puts the reason into run.message, so the caller
// tests saved first. Faults in single cells are different: they gather in run.cells and do not
// prevent the copy from being saved. Both progress pointers may be null.
QuickReportRun GenerateQuickReport(const QString& defPath, const QString& copyPath, const FmlRunInput& in,
                                   const FmlProgress* cells, const FmlProgress* sequences) {
    QuickReportRun run;
    // The caches the preparation opens are closed however the generation ends.
    struct CloseCaches {
        ~CloseCaches() { CloseFormulaCaches(); }
    };
    // Asked before anything is loaded or calculated, because a copy held open by another program
    // could not be replaced at the end and the whole calculation would be wasted.
    if (plat::sheet::HeldOpenElsewhere(copyPath)) {
        run.message = kCloseSpreadsheets;
        return run;
    }
    plat::sheet::Workbook book;
    const plat::sheet::Result loaded = book.Load(defPath);
    if (!loaded) {
        run.message = loaded.error;
        return run;
    }
    // Stands before the preparation so that a preparation that fails halfway also has its caches
    // closed on return. The returns above it come before any cache is opened.
    CloseCaches closing;
    QStringList memo;
    const plat::Result prepared = PrepareFormulaContext(in, true, memo);
    // Taken before the result is tested, so that the caller can warn about missing cash accounts
    // even when the preparation failed.
    run.noCash = CfCashKjdms.isEmpty();
    if (!prepared) {
        run.message = kGenerationFailed + QStringLiteral("\n\n") + prepared.error;
        return run;
    }
    // Makes the sheet that is filled the active one in the saved copy, whichever sheet was active
    // when the definition was last saved.
    book.SetActiveSheet(1);
    // A missing cell progress is replaced by an empty one because that parameter takes an object,
    // while the sequence progress is handed on as a pointer and may stay null.
    FillReportSheet(book.SheetAt(1), 1, run.cells, cells ? *cells : FmlProgress(), sequences);
    const plat::sheet::Result saved = book.SaveAs(copyPath);
    if (!saved) {
        run.message = kCloseSpreadsheets + QStringLiteral("\n\n") + saved.error;
        return run;
    }
    run.saved = true;
    return run;
}

// ---- TfrmQtBB -----------------------------------------------------------------------------

TfrmQtBB::TfrmQtBB(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmQtBB"));
    SetCaption(QStringLiteral("快捷会计报表"));
    pnlBB = plat::Named(new QLabel(this), "pnlBB");
    ListBox1 = plat::Named(new QListWidget(this), "ListBox1");
    // The list keeps itself in order, so a name added later takes its sorted place and not the
    // last row.
    ListBox1->setSortingEnabled(true);
    cmbZT = plat::Named(new QComboBox(this), "cmbZT");
    lblBeginYM = plat::Named(new QLabel(this), "lblBeginYM");
    lblJzYM = plat::Named(new QLabel(this), "lblJzYM");
    edtY = plat::Named(new QLineEdit(this), "edtY");
    edtM = plat::Named(new QLineEdit(this), "edtM");
    UpDownY = plat::UpDownFor(this, QStringLiteral("UpDownY"), edtY, 1972, 3000);
    UpDownM = plat::UpDownFor(this, QStringLiteral("UpDownM"), edtM, 1, 12);
    btnDesign = plat::NamedButton(this, QStringLiteral("btnDesign"), QStringLiteral("设计"));
    btnRun = plat::NamedButton(this, QStringLiteral("btnRun"), QStringLiteral("生成并查看"));
    btnClose = plat::NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));
    btnCreate = plat::NamedButton(this, QStringLiteral("btnCreate"), QStringLiteral("新建表"));
    btnDel = plat::NamedButton(this, QStringLiteral("btnDel"), QStringLiteral("删除表"));
    btnRename = plat::NamedButton(this, QStringLiteral("btnRename"), QStringLiteral("更改表名"));
    btnAdd = plat::NamedButton(this, QStringLiteral("btnAdd"), QStringLiteral("从外部加入表"));
    prgBar1 = plat::Named(new QProgressBar(this), "prgBar1");
    prgBar2 = plat::Named(new QProgressBar(this), "prgBar2");
    lblPrgBar2 = plat::Named(new QLabel(this), "lblPrgBar2");
    memDesign = plat::ReadOnlyMemo(this, QStringLiteral("memDesign"));
    Memo1 = plat::ReadOnlyMemo(this, QStringLiteral("Memo1"));

    auto* tables = new QVBoxLayout;
    tables->addWidget(pnlBB);
    tables->addWidget(ListBox1, 1);
    tables->addLayout(plat::ButtonRow({btnCreate, btnDel, btnRename, btnAdd}, false));
    auto* period = new QGridLayout;
    plat::LabeledRow(period, 0, QStringLiteral("选择一个账套："), cmbZT);
    period->addWidget(lblBeginYM, 1, 1);
    period->addWidget(lblJzYM, 2, 1);
    auto* ym = new QHBoxLayout;
    ym->addWidget(edtY);
    ym->addWidget(UpDownY);
    ym->addWidget(new QLabel(QStringLiteral("年"), this));
    ym->addWidget(edtM);
    ym->addWidget(UpDownM);
    ym->addWidget(new QLabel(QStringLiteral("月"), this));
    ym->addStretch();
    period->addWidget(new QLabel(QStringLiteral("输入时间："), this), 3, 0);
    period->addLayout(ym, 3, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(period);
    right->addWidget(memDesign);
    right->addWidget(Memo1, 1);
    right->addWidget(prgBar1);
    right->addWidget(lblPrgBar2);
    right->addWidget(prgBar2);
    right->addLayout(plat::ButtonRow({btnDesign, btnRun, btnClose}));
    auto* all = new QHBoxLayout(this);
    all->addLayout(tables, 1);
    all->addLayout(right, 2);
    resize(820, 560);

    // The activated signal comes from a choice by the user, not from setCurrentIndex, so clearing
    // the selection further down does not run the handler.
    connect(cmbZT, &QComboBox::activated, this, [this] { cmbZTSelect(); });
    connect(btnCreate, &QPushButton::clicked, this, [this] { btnCreateClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(btnRename, &QPushButton::clicked, this, [this] { btnRenameClick(); });
    connect(btnDesign, &QPushButton::clicked, this, [this] { btnDesignClick(); });
    connect(btnRun, &QPushButton::clicked, this, [this] { btnRunClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    KeyPreview = true;

    // The second bar and its label stay hidden until a sequence reports its size during a run.
    prgBar2->hide();
    lblPrgBar2->hide();
    memDesign->setPlainText(
        QStringLiteral("  设计时可以利用本系统的任何财务公式。\n\n  财务公式请参见：\n"
                       "  【基础设置－－报表设计－－财务公式一览表】，\n  该表可以导出到 Excel 中。"));
    Memo1->setPlainText(
        QStringLiteral(" 说明：\n"
                       " 1、先点击[设计]设计好表格，以后随时可以点击[生成并查看]。\n"
                       " 2、每张表只处理其第一个工作表。\n"
                       " 3、一张表可以对任何一个账套生成，但各账套的会计科目代码可能不同，生成的结果也就不同。\n"
                       " 4、快捷报表与[报表设计]中设计、经[期末处理]生成的报表取数完全一样，"
                       "但它不结转、不结账，也不影响其他任何数据，所以可以用来练习公式、制作各种表格。"));
    const QDate today = plat::shell::Today();
    UpDownY->setValue(today.year());
    UpDownM->setValue(today.month());
    edtY->setText(QString::number(today.year()));
    edtM->setText(QString::number(today.month()));
    FillZtComboBox(dsZtQtBB, cmbZT, true);
    // No set is preselected: m_in.dbName stays empty until the user picks one, and btnRunClick
    // refuses to run without it.
    cmbZT->setCurrentIndex(-1);
    FormShow();
}

TfrmQtBB::~TfrmQtBB() { FormClose(); }

void TfrmQtBB::FormShow() {
    ListBox1->clear();
    ListBox1->addItems(ListQuickReports(QuickReportDir));
    pnlBB->setText(QStringLiteral("现有表( 共 %1 张 )").arg(ListBox1->count()));
}

// Called from the destructor, so the query of sets and the spreadsheet application are let go
// whichever way the form ends.
void TfrmQtBB::FormClose() {
    CloseQuery(dsZtQtBB);
    QuitSpreadsheetApp(QtBBXlsApp);
}

void TfrmQtBB::CountTables(bool) { pnlBB->setText(QStringLiteral("现有表( 共 %1 张)").arg(ListBox1->count())); }

// The names as shown, used by the name checks to find duplicates.
QStringList TfrmQtBB::Listed() const {
    QStringList out;
    for (int i = 0; i < ListBox1->count(); ++i) out << ListBox1->item(i)->text();
    return out;
}

// A list can have a current item that is not selected, so both are asked. Empty means that no
// table is chosen, and each caller stops on it.
QString TfrmQtBB::SelectedTable() const {
    const QListWidgetItem* it = ListBox1->currentItem();
    return it && it->isSelected() ? it->text().trimmed() : QString();
}

// Everything known of the former set is cleared before the lookup, so a set that is not found
// cannot leave the previous one's database in m_in.
void TfrmQtBB::cmbZTSelect() {
    lblBeginYM->clear();
    lblJzYM->clear();
    m_in = FmlRunInput();
    m_ztName.clear();
    if (!FindZtRow(dsZtQtBB, cmbZT->currentText())) return;
    const Query& q = dsZtQtBB;
    m_ztName = q->AsString("mc").trimmed();
    m_in.dbName = q->AsString("dbname").trimmed();
    m_in.dwmc = q->AsString("dwmc");
    m_in.dwzg = q->AsString("dwzg");
    m_in.dwkj = q->AsString("dwkj");
    m_in.beginYear = q->AsInteger("beginYear");
    m_in.beginMonth = q->AsInteger("beginMonth");
    lblBeginYM->setText(QStringLiteral("启用年月：") + q->AsString("beginYear") + "." + q->AsString("beginMonth") +
                        QStringLiteral("；"));
    lblJzYM->setText(QStringLiteral("记账年月：") + q->AsString("jzYear") + "." + q->AsString("jzMonth"));
    // A set whose database file is missing keeps its labels on screen, but its emptied dbName
    // makes btnRunClick refuse it.
    if (!ZtDbFileExists(m_in.dbName, true)) m_in.dbName.clear();
}

void TfrmQtBB::btnCreateClick() {
    QString typed = kQuickReportPrefix;
    if (!plat::InputBox(QStringLiteral("请输入文件名　"), QString(), typed)) return;
    const QString name = QuickReportFileName(typed);
    if (name.isEmpty()) return;
    const Check named = CheckQuickReportName(name, Listed(), QuickReportDir);
    if (!named) {
        plat::ShowMessage(named.message);
        return;
    }
    // The application is started after the name has passed, so a refused name costs no start; the
    // list gets its line once the file is saved.
    if (!CreateSpreadsheetApp(QtBBXlsApp, true, true)) return;
    if (!QtBBXlsApp.Add().SaveAs(QuickReportDir + name)) {
        plat::ShowMessage(QStringLiteral("创建失败！\n\n请使用[从外部加入表]来增加新表。"));
        return;
    }
    ListBox1->addItem(name);
    CountTables(true);
}

void TfrmQtBB::btnAddClick() {
    // The check runs on the file the user picked and sees the list as it stands at that moment. An
    // empty name back means nothing was added.
    const QString name = AddWorkbookFromElsewhere(QuickReportDir, [this](const QString& chosen) {
        return CheckAddedQuickReport(chosen, Listed(), QuickReportDir);
    });
    if (name.isEmpty()) return;
    ListBox1->addItem(name);
    CountTables(true);
    plat::ShowMessage(QStringLiteral("加入完毕！"));
}

void TfrmQtBB::btnDelClick() {
    const QString name = SelectedTable();
    if (name.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请先选择一张要删除的报表。"));
        return;
    }
    if (!plat::Ask(QStringLiteral("确实要删除当前所选中的表吗？"))) return;
    // The workbook the application may hold is let go first.
    QuitSpreadsheetApp(QtBBXlsApp);
    // The definition goes first and then its generated copy; when the first deletion fails, the
    // second is not tried. The row leaves the list once both have succeeded.
    if (!DeleteExistingFile(QuickReportDir + name) || !DeleteExistingFile(ReportDir + QuickReportCopyName(name))) {
        plat::ShowMessage(QStringLiteral("删除失败！"));
        return;
    }
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete ListBox1->takeItem(ListBox1->currentRow());
    CountTables(false);
    plat::ShowMessage(QStringLiteral("删除成功！"));
}

void TfrmQtBB::btnRenameClick() {
    const QString old = SelectedTable();
    if (old.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请先选择一张要更名的表。"));
        return;
    }
    QString typed = old;
    if (!plat::InputBox(QStringLiteral("请输入新文件名　"), QStringLiteral("请输入新文件名："), typed)) return;
    if (typed.trimmed().isEmpty()) return;
    const QString name = IsWorkbookName(typed.trimmed()) ? typed.trimmed() : typed.trimmed() + QStringLiteral(".xlsx");
    // This comparison minds letter case: the same text ends quietly, while a change from "a" to
    // "A" goes on as a rename.
    if (name == old) return;
    // The table's own name is taken out, or it would count as its own duplicate.
    QStringList others = Listed();
    others.removeAll(old);
    // A change of letter case only is a rename of the same table.
    const bool caseOnly = name.compare(old, Qt::CaseInsensitive) == 0;
    // The full check would refuse a case-only change, because the folder still lists the old file
    // and names are compared without case: "快捷表_a.xlsx" would block "快捷表_A.xlsx". Such a change is
    // therefore tested for the prefix alone, and the full check is called just to give its message
    // when the prefix is not at the start.
    const Check named =
        caseOnly ? (StartsWithCaseless(name, kQuickReportPrefix) ? Check::Ok()
                                                                 : CheckQuickReportName(name, others, QuickReportDir))
                 : CheckQuickReportName(name, others, QuickReportDir);
    if (!named) {
        plat::ShowMessage(named.message);
        return;
    }
    QuitSpreadsheetApp(QtBBXlsApp);
    // A file that is not there counts as done, since a table that was never generated has no copy
    // in ReportDir. QFile::rename does not overwrite: it fails when the target already exists.
    auto renameIfThere = [](const QString& from, const QString& to) {
        return !QFileInfo::exists(from) || QFile::rename(from, to);
    };
    if (!renameIfThere(QuickReportDir + old, QuickReportDir + name) ||
        !renameIfThere(ReportDir + QuickReportCopyName(old), ReportDir + QuickReportCopyName(name))) {
        plat::ShowMessage(QStringLiteral("更名失败！"));
        return;
    }
    delete ListBox1->takeItem(ListBox1->currentRow());
    ListBox1->addItem(name);
    plat::ShowMessage(QStringLiteral("更名成功！"));
}

void TfrmQtBB::btnDesignClick() {
    if (ListBox1->count() == 0) {
        plat::ShowMessage(kNothingToDesign);
        return;
    }
    const QString name = SelectedTable();
    if (name.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请先选择一张表以便设计它。"));
        return;
    }
    // Design opens the definition itself, whereas btnRunClick opens the generated copy, so
    // formulas have to be edited here.
    ShowWorkbook(QtBBXlsApp, QuickReportDir + name);
}

void TfrmQtBB::btnRunClick() {
    if (ListBox1->count() == 0) {
        plat::ShowMessage(kNothingToDesign);
        return;
    }
    const QString name = SelectedTable();
    if (name.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请先选择一张表以便生成它。"));
        return;
    }
    if (m_in.dbName.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请先选择一个账套，以便从中取数。"));
        return;
    }
    // The period goes into a copy, so m_in keeps describing the set alone and the next run starts
    // from it again.
    FmlRunInput in = m_in;
    if (!ReadQuickReportPeriod(edtY->text(), edtM->text(), in.year, in.month)) return;
    // The month range runs from January to the chosen month: for month 5, month1 is 1 and month2
    // is 5.
    in.month1 = 1;
    in.month2 = in.month;
    const QString copy = ReportDir + QuickReportCopyName(name);
    prgBar1->setValue(0);
    // The three parts are the text, the size and the step; the cell bar has no label, so its text
    // part is empty. The size is at least 1 because a QProgressBar with the range 0 to 0 shows a
    // busy animation.
    const FmlProgress cells{{},
                            [this](int maximum) { prgBar1->setRange(0, qMax(maximum, 1)); },
                            [this] { prgBar1->setValue(prgBar1->value() + 1); }};
    const FmlProgress sequences{[this](const QString& s) { lblPrgBar2->setText(s); },
                                [this](int maximum) {
                                    // Each new size starts the bar again from 0 and makes it
                                    // visible, so a report without sequences never shows it.
                                    prgBar2->setRange(0, qMax(maximum, 1));
                                    prgBar2->setValue(0);
                                    prgBar2->show();
                                    lblPrgBar2->show();
                                },
                                [this] { prgBar2->setValue(prgBar2->value() + 1); }};
    const QuickReportRun run = GenerateQuickReport(QuickReportDir + name, copy, in, &cells, &sequences);
    // The first bar is filled and the second put away whether or not the generation succeeded,
    // before any message appears.
    prgBar1->setValue(prgBar1->maximum());
    prgBar2->reset();
    prgBar2->hide();
    lblPrgBar2->clear();
    lblPrgBar2->hide();
    // This is a warning of its own: it can come before a failure message or before a copy that was
    // generated and is still shown.
    if (run.noCash)
        plat::ShowMessage(
            QStringLiteral("产生错误！\n\n在[基础设置]－[会计科目设置]中，\n"
                           "将现金、银行存款等科目的货币属性设为：是。"));
    if (!run.saved) {
        plat::ShowMessage(run.message);
        return;
    }
    // What went wrong in the cells is said before the copy is shown.
    const QStringList faults = ReportRunFaults(run.cells);
    if (!faults.isEmpty()) {
        // The faults replace the instructions in the memo, so they can still be read after the
        // message is closed.
        Memo1->setPlainText(faults.join('\n'));
        plat::ShowMessage(faults.join('\n'));
    }
    ShowWorkbook(QtBBXlsApp, copy);
}

// The same test of the year that ReadQuickReportPeriod makes, here for the moment the box is left.
bool TfrmQtBB::edtYExit() {
    return CheckChars(QStringLiteral("年"), edtY->text().trimmed(), kCharDigit, 4, 4, QStringLiteral("-1"),
                      QStringLiteral("-1"));
}

bool TfrmQtBB::edtMExit() { return CheckFloatRange(QStringLiteral("月"), edtM->text().trimmed(), 1, 12); }

// Returning true swallows the key; false lets it go on to the focused box.
bool TfrmQtBB::PreviewKey(QKeyEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    QWidget* f = focusWidget();
    // Arrow and function keys carry no text, so emptiness is tested before the first character is
    // read. Unprintable characters such as backspace skip the digit filter and keep working.
    if ((f == edtY || f == edtM) && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        QChar ch = event->text().at(0);
        if (FilterCharKey(static_cast<QLineEdit*>(f), ch, kCharDigit).isNull()) return true;
    }
    // Enter or Down leads from the year to the month, and Up leads back.
    if (f == edtY &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Down)) {
        edtM->setFocus();
        return true;
    }
    if (f == edtM && event->key() == Qt::Key_Up) {
        edtY->setFocus();
        return true;
    }
    return false;
}

bool TfrmQtBB::eventFilter(QObject* watched, QEvent* event) {
    // The form's own filter sees the boxes' events; a box is checked once when it is left.
    if ((watched == edtY || watched == edtM) && IsFieldLeave(this, event)) {
        QLineEdit* box = static_cast<QLineEdit*>(watched);
        // A value that fails its check brings the focus back to its box. The event still goes on
        // to the base filter afterwards.
        if (!(box == edtY ? edtYExit() : edtMExit())) RefocusField(box);
    }
    return plat::Form::eventFilter(watched, event);
}

}  // namespace lg
