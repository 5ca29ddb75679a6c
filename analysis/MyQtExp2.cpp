/*
 * Exports the vouchers, ledgers and reports of the chosen account sets to workbooks and provides
 * the window that collects the choices. Starting validates the period, gathers the ticked sets,
 * plans the output paths and stops if a file already exists or two paths collide; only then does
 * the run begin. The run takes one set after another and gathers problems as text, so a failed set
 * does not keep the next from being tried. Globals carry the current set's identity, its counts
 * and the last file name, while a running flag blocks a second start and postpones closing until
 * the summary has been shown.
 */
#include "analysis/MyQtExp2.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <map>

#include "core/MyCheckInput.h"
#include "core/MyIniFile.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/MyToXls.h"
#include "core/ui/MyHelp.h"
#include "ledgers/MyOutputWindow.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Outside.h"

namespace lg {

// ---------------------------------------------------------------- the plan and its check

std::vector<ExpPlannedFile> PlanExpFiles(const std::vector<ExpZt>& sets, const ExpChoice& c, const QString& folder,
                                         const QString& yearText, int month1, int month2, const QString& reportDir) {
    // The conditions here mirror those in RunExpSets. A book added to one must be added to the
    // other, or it would be written without its path having been checked.
    std::vector<ExpPlannedFile> out;
    for (int i = 0; i < int(sets.size()); ++i) {
        QStringList kinds;
        if (c.pz) kinds << kExpKindPz;
        if (c.zz) kinds << kExpKindZz;
        // An empty kind means that the mode has no book for this box, so a tick there adds
        // nothing.
        for (int b = 1; b <= 3; ++b)
            if (c.mx[b - 1] && !MxFileKind(c.mode, b).isEmpty()) kinds << MxFileKind(c.mode, b);
        if (c.rjz) kinds << kExpKindRjz;
        for (const QString& k : kinds) out.push_back({i, k, ExpBookPath(folder, sets[size_t(i)].name, yearText, k)});
        // Report copies keep their own names, so the name serves as the kind as well. The path is
        // a plain joining of folder and name, which is why the folder must end in a separator;
        // btnDirClick sees to that.
        if (c.bb)
            for (const QString& name : ExpReportCopies(reportDir, sets[size_t(i)].id, yearText, month1, month2))
                out.push_back({i, name, folder + name});
    }
    return out;
}

QString OldExpFileMessage(const QString& path) {
    return QStringLiteral("存在一个旧的同名文件：\n\n") + path +
           QStringLiteral("\n\n请先把该旧文件移开或删除，然后再导出！");
}

bool CheckExpFiles(const std::vector<ExpPlannedFile>& files, const std::vector<ExpZt>& sets, bool folderIgnoresCase) {
    // Holds pointers into files, which stays unchanged throughout this function.
    std::map<QString, const ExpPlannedFile*> seen;
    for (const ExpPlannedFile& f : files) {
        // The first obstacle ends the check with its message. As this happens before the run, no
        // workbook has been written by then.
        if (QFileInfo::exists(f.path)) {
            plat::ShowMessage(OldExpFileMessage(f.path));
            return false;
        }
        // On a folder that ignores case, "A.xlsx" and "a.xlsx" are one file, so both are compared
        // in lower case; elsewhere they remain two.
        const QString key = folderIgnoresCase ? f.path.toLower() : f.path;
        // emplace keeps the earlier entry when the key is taken, so the iterator leads to the
        // first file and the message can name both sets.
        auto [it, fresh] = seen.emplace(key, &f);
        if (!fresh) {
            // Two sets whose names become one file name would share one workbook.
            plat::ShowMessage(
                QStringLiteral("账套“%1”与账套“%2”的导出文件同名：\n\n%3\n\n"
                               "请先修改其中一个账套的名称，然后再导出！")
                    .arg(sets[size_t(it->second->set)].name.trimmed(), sets[size_t(f.set)].name.trimmed(), f.path));
            return false;
        }
    }
    return true;
}

bool FolderIgnoresCase(const QString& folder) {
    // Finds out by trial: a file with a partly lower-case name is created and then looked up in
    // capitals. QTemporaryFile removes it when the function returns.
    QTemporaryFile probe(folder + QStringLiteral("lgcase_XXXXXX.tmp"));
    // If the probe can't be created, the folder is treated as case-sensitive and paths are
    // compared exactly.
    if (!probe.open()) return false;
    const QFileInfo fi(probe.fileName());
    const QString other = fi.fileName().toUpper();
    return other != fi.fileName() && QFileInfo::exists(fi.absolutePath() + QLatin1Char('/') + other);
}

// ---------------------------------------------------------------- the run

QString ExpRunSummary::ClosingText() const {
    // The two totals differ in meaning: a set that fails on its third workbook may add two files
    // but no completed set.
    if (problems.isEmpty()) return QStringLiteral("导出完毕！");
    return QStringLiteral("导出结束：共完整导出 %1 个账套，写出 %2 个文件。\n\n以下内容没有导出：\n")
               .arg(sets)
               .arg(files) +
           problems.join(QLatin1Char('\n'));
}

namespace {

QString LeftOutText(const ExpZt& zt, const ExpBookResult& r, int maxSheets) {
    // Limits the length of the message: with 53 accounts left out, the text states 53, lists 50
    // and ends with an ellipsis.
    const int shown = 50;
    QStringList names = r.leftOut.mid(0, shown);
    QString text = QStringLiteral("账套“%1”的“%2”已达 %3 个工作表，以下 %4 个科目没有导出：\n　")
                       .arg(zt.name.trimmed(), QFileInfo(r.path).fileName())
                       .arg(maxSheets)
                       .arg(r.leftOut.size()) +
                   names.join(QStringLiteral("\n　"));
    if (r.leftOut.size() > shown) text += QStringLiteral("\n　……");
    return text;
}

}  // namespace

ExpRunSummary RunExpSets(const std::vector<ExpZt>& sets, const ExpChoice& c, const ExpJob& base,
                         const std::function<void(int set)>& beforeSet) {
    ExpRunSummary sum;
    for (int i = 0; i < int(sets.size()); ++i) {
        // Called for skipped sets as well, so progress counted here covers the whole selection.
        if (beforeSet) beforeSet(i);
        const ExpZt& zt = sets[size_t(i)];
        // These globals are set before the file check and keep the last set's values after the
        // run; MakeMxFileKind and CheckOldExpFile build their paths from ExpZtName.
        ExpZtDbName = zt.dbName;
        ExpZtId = zt.id;
        ExpZtName = zt.name;
        ExpZtDwmc = zt.dwmc;
        if (!ZtDbFileExists(zt.dbName, true)) {
            sum.problems << QStringLiteral("账套“%1”：找不到账套文件，没有导出").arg(zt.name.trimmed());
            continue;
        }
        base.progress.Text(1, zt.name);
        // Each set gets its own copy of the job, so only the set's identity differs and base stays
        // reusable for the next one.
        ExpJob job = base;
        job.zt = zt;
        ExpZtRun run(job);
        QString error;
        bool ok = run.Open(error);
        // Activity is loaded when at least one ledger or journal is wanted; a set exported only as
        // vouchers or reports goes without this step.
        if (ok && (c.zz || c.rjz || c.mx[0] || c.mx[1] || c.mx[2])) {
            ok = run.LoadActivity(error);
            const ExpCounts& n = run.Counts();
            ExpCntRows = n.rows;
            ExpCntKm = n.km;
            ExpCntFz = n.fz;
            ExpCntSl = n.sl;
            ExpCntRjz = n.rjz;
        }
        if (!ok) {
            // Opening or loading failed, so no workbook of this set is tried and the loop moves on
            // to the next set.
            sum.problems << QStringLiteral("账套“%1”没有导出：%2").arg(zt.name.trimmed(), error);
            continue;
        }
        // One workbook after another; one that fails ends the set's work.
        auto take = [&](const ExpBookResult& r) {
            // Only a workbook with status Written raises the file total, even if some accounts had
            // to be left out of it.
            if (r.status == ExpBookResult::Written) {
                ++sum.files;
                ExpFileName = r.path;
            }
            // Left-out accounts make the set incomplete through ok, but the return value stays
            // true and the following workbooks are still written.
            if (!r.leftOut.isEmpty()) {
                sum.problems << LeftOutText(zt, r, job.maxSheets);
                ok = false;
            }
            if (r.status == ExpBookResult::Failed) {
                sum.problems << QStringLiteral("账套“%1”的“%2”没有导出：%3")
                                    .arg(zt.name.trimmed(), QFileInfo(r.path).fileName(), r.error);
                return false;
            }
            return true;
        };
        // Two separate flags: going stops further workbooks after a failure, ok records whether
        // the set is complete. Left-out accounts clear only ok.
        bool going = true;
        // The workbook is passed as a function, so nothing is computed for a book that was not
        // chosen or that follows a failure.
        auto stepUntilFail = [&](bool on, const QString& caption, const std::function<ExpBookResult()>& write) {
            if (!going || !on) return;
            base.progress.Text(2, caption);
            if (!take(write())) going = false;
        };
        stepUntilFail(c.pz, QStringLiteral("凭证进程"), [&] { return run.ExpPzBook(); });
        stepUntilFail(c.zz, QStringLiteral("总账进程"), [&] { return run.ExpZzBook(); });
        // b is captured by reference, which works because stepUntilFail calls the function before
        // the loop moves on.
        for (int b = 1; b <= 3; ++b)
            stepUntilFail(c.mx[b - 1] && !MxFileKind(c.mode, b).isEmpty(), QStringLiteral("明细账%1进程").arg(b),
                          [&] { return run.ExpMxBook(c.mode, b); });
        stepUntilFail(c.rjz, QStringLiteral("日记账进程"), [&] { return run.ExpRjzBook(); });
        if (going && c.bb) {
            base.progress.Text(2, QStringLiteral("报表进程"));
            // The copies come back as one list, and the loop goes through all of it even after a
            // failure, so each failed report appears in the summary.
            for (const ExpBookResult& r : run.CopyBbBooks())
                if (!take(r)) going = false;
        }
        // Counts the set only if no book failed and no account was left out.
        if (going && ok) ++sum.sets;
    }
    return sum;
}

// ---------------------------------------------------------------- the window

namespace {

const QColor kGrey(211, 211, 211);

QLabel* Panel(QWidget* parent, const char* name, const QString& text) {
    auto* l = plat::Named(new QLabel(text, parent), name);
    plat::SetPanelColor(l, kGrey);
    return l;
}

}  // namespace

TfrmQtExp2::TfrmQtExp2(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmQtExp2"));
    SetCaption(QStringLiteral("导出全套证账表到 Excel"));
    KeyPreview = true;
    m_iniPath = GetIniPath();
    // A first reading for the time the window is open; btnStartClick reads the file again before
    // each run.
    ExpAllSettings = LoadExpAllSettings(m_iniPath);

    lblTitle = plat::TitleLabel(this, QStringLiteral("lblTitle"), QStringLiteral("导出全套证账表到 Excel"));
    pnlZT = Panel(this, "pnlZT", QString());
    Panel1 = Panel(this, "Panel1", QStringLiteral("　启用年月　　　记账年月"));
    chkLst = plat::Named(new QListWidget(this), "chkLst");
    lstYM0 = plat::Named(new QListWidget(this), "lstYM0");
    lstYM1 = plat::Named(new QListWidget(this), "lstYM1");
    btnALLYes = plat::NamedButton(this, QStringLiteral("btnALLYes"), QStringLiteral("全选"));
    btnALLNot = plat::NamedButton(this, QStringLiteral("btnALLNot"), QStringLiteral("全不选"));
    Panel5 = Panel(this, "Panel5", QStringLiteral("输入条件"));
    // The period starts out as the whole current year, months 1 to 12.
    const int year = plat::shell::Today().year();
    const PeriodEdit y = MakePeriodEdit(this, "edtY", "UpDownY", 1972, 3000, year);
    const PeriodEdit m1 = MakePeriodEdit(this, "edtM1", "UpDownM1", 1, 12, 1);
    const PeriodEdit m2 = MakePeriodEdit(this, "edtM2", "UpDownM2", 1, 12, 12);
    edtY = y.edit;
    UpDownY = y.upDown;
    edtM1 = m1.edit;
    UpDownM1 = m1.upDown;
    edtM2 = m2.edit;
    UpDownM2 = m2.upDown;
    chkPZ = plat::NamedCheck(this, QStringLiteral("chkPZ"), QStringLiteral("凭证"));
    rdoGrpMode = plat::Named(new plat::RadioGroup(QString(), this), "rdoGrpMode");
    rdoGrpMode->SetItems(
        {QStringLiteral("模式1"), QStringLiteral("模式2"), QStringLiteral("模式3"), QStringLiteral("模式4")}, 4);
    chkZZ = plat::NamedCheck(this, QStringLiteral("chkZZ"), QStringLiteral("总账------------->"));
    chkZZ_YN = plat::NamedCheck(this, QStringLiteral("chkZZ_YN"), QStringLiteral("只导出月计累计数，不导出明细数据"));
    chkZZ_YN->setChecked(true);
    chkMX1 = plat::NamedCheck(this, QStringLiteral("chkMX1"), QString());
    chkMx2 = plat::NamedCheck(this, QStringLiteral("chkMx2"), QString());
    chkMx3 = plat::NamedCheck(this, QStringLiteral("chkMx3"), QString());
    chkRjz = plat::NamedCheck(this, QStringLiteral("chkRjz"), QStringLiteral("日记账"));
    chkBB = plat::NamedCheck(this, QStringLiteral("chkBB"), QStringLiteral("报表"));
    btnDir = plat::NamedButton(this, QStringLiteral("btnDir"), QStringLiteral("..."));
    lblDir = plat::Named(new QLabel(this), "lblDir");
    btnSetFormat = plat::NamedButton(this, QStringLiteral("btnSetFormat"), QStringLiteral("设置导出格式"));
    btnMemo = plat::NamedButton(this, QStringLiteral("btnMemo"), QStringLiteral("←使用说明"));
    Panel3 = Panel(this, "Panel3", QString());
    lblPrg1 = plat::Named(new QLabel(QStringLiteral("总进程"), this), "lblPrg1");
    lblPrg2 = plat::Named(new QLabel(QStringLiteral("分项进程"), this), "lblPrg2");
    lblPrg3 = plat::Named(new QLabel(QStringLiteral("细项进程"), this), "lblPrg3");
    prgBar1 = plat::Named(new QProgressBar(this), "prgBar1");
    prgBar2 = plat::Named(new QProgressBar(this), "prgBar2");
    prgBar3 = plat::Named(new QProgressBar(this), "prgBar3");
    btnStart = plat::NamedButton(this, QStringLiteral("btnStart"), QStringLiteral("开始"));
    btnClose = plat::NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));

    auto* lists = ZtListsGrid(pnlZT, Panel1, chkLst, lstYM0, lstYM1, 2, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(lists, 1);
    left->addLayout(plat::ButtonRow({btnALLYes, btnALLNot}, false));

    auto* cond = new QGridLayout;
    // r is raised by the last widget of a grid row. Widgets sharing a row therefore use plain r
    // first, and a new one must keep to that or it will overlap the next row.
    int r = 0;
    cond->addWidget(Panel5, r++, 0, 1, 3);
    cond->addWidget(new QLabel(QStringLiteral("所属时间："), this), r, 0);
    cond->addLayout(
        PeriodRow(this, {{y, QStringLiteral("年")}, {m1, QStringLiteral("月至")}, {m2, QStringLiteral("月")}}), r++, 1,
        1, 2);
    cond->addWidget(new QLabel(QStringLiteral("○ 凭证："), this), r, 0);
    cond->addWidget(chkPZ, r++, 1);
    cond->addWidget(new QLabel(QStringLiteral("○ 账簿："), this), r, 0);
    cond->addWidget(rdoGrpMode, r++, 1, 1, 2);
    cond->addWidget(chkZZ, r, 1);
    cond->addWidget(chkZZ_YN, r++, 2);
    cond->addWidget(chkMX1, r++, 1, 1, 2);
    cond->addWidget(chkMx2, r++, 1, 1, 2);
    cond->addWidget(chkMx3, r++, 1, 1, 2);
    cond->addWidget(chkRjz, r++, 1, 1, 2);
    auto* note = new QLabel(QStringLiteral("注：多栏明细账请在【数据输出－明细账(多栏)】中导出，可选多种格式。"), this);
    note->setWordWrap(true);
    cond->addWidget(note, r++, 1, 1, 2);
    cond->addWidget(new QLabel(QStringLiteral("○ 报表："), this), r, 0);
    cond->addWidget(chkBB, r++, 1);
    cond->addWidget(new QLabel(QStringLiteral("导出  到："), this), r, 0);
    cond->addWidget(btnDir, r, 1, Qt::AlignLeft);
    cond->addWidget(lblDir, r++, 2);
    cond->addLayout(plat::ButtonRow({btnSetFormat, btnMemo}, false), r++, 1, 1, 2);
    auto* bars = new QGridLayout;
    bars->addWidget(Panel3, 0, 0, 1, 2);
    bars->addWidget(lblPrg1, 1, 0);
    bars->addWidget(prgBar1, 1, 1);
    bars->addWidget(lblPrg2, 2, 0);
    bars->addWidget(prgBar2, 2, 1);
    bars->addWidget(lblPrg3, 3, 0);
    bars->addWidget(prgBar3, 3, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(cond);
    right->addLayout(bars);
    right->addStretch();
    right->addLayout(plat::ButtonRow({btnStart, btnClose}));
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblTitle);
    all->addLayout(body, 1);
    resize(900, 600);

    connect(btnALLYes, &QPushButton::clicked, this, [this] { btnALLYesClick(); });
    connect(btnALLNot, &QPushButton::clicked, this, [this] { btnALLNotClick(); });
    connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(btnDir, &QPushButton::clicked, this, [this] { btnDirClick(); });
    connect(btnSetFormat, &QPushButton::clicked, this, [this] { btnSetFormatClick(); });
    connect(btnMemo, &QPushButton::clicked, this, [this] { btnMemoClick(); });
    connect(rdoGrpMode, &plat::RadioGroup::Clicked, this, [this](int) { rdoGrpModeClick(); });
    // currentRowChanged is sent only when the row really changes, so the three lists can set one
    // another's row without looping endlessly.
    for (QListWidget* l : {chkLst, lstYM0, lstYM1})
        connect(l, &QListWidget::currentRowChanged, this, [this](int row) { SelectRow(row); });
    // itemChanged also fires for changes made by code, so m_ticking silences it while the list is
    // filled or ticked as a whole.
    connect(chkLst, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        if (!m_ticking) chkLstClickCheck(chkLst->row(it));
    });
    CheckWhenLeft(this, edtY, [this] { return edtYExit(); });
    CheckWhenLeft(this, edtM1, [this] { return edtM1Exit(); });
    CheckWhenLeft(this, edtM2, [this] { return edtM2Exit(); });

    ShowProgress(false);
    rdoGrpMode->SetItemIndex(3);
    // Called directly so that the captions fit mode 4 whether or not setting the index sends
    // Clicked.
    rdoGrpModeClick();

    m_ticking = true;
    FillZtCheckListBox(dsZtQtExp2, chkLst, true);
    // The count has to be read before the list is cleared; the loop below then adds the rows again
    // together with their two period columns.
    pnlZT->setText(QStringLiteral("选择账套( 共 %1 个)").arg(chkLst->count()));
    chkLst->clear();
    lstYM0->clear();
    lstYM1->clear();
    // Without a data set the three lists simply stay empty.
    if (dsZtQtExp2)
        for (dsZtQtExp2->First(); !dsZtQtExp2->Eof(); dsZtQtExp2->Next()) {
            // Each record adds one item to all three lists, so one row number stands for the same
            // set in each. SelectRow and chkLstClickCheck depend on this.
            auto* it = new QListWidgetItem(dsZtQtExp2->AsString("mc"), chkLst);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
            // Year and month are joined by a dot, as in "2024.3"; chkLstClickCheck splits the same
            // form in the second list.
            lstYM0->addItem(dsZtQtExp2->AsString("BeginYear") + QLatin1Char('.') + dsZtQtExp2->AsString("BeginMonth"));
            lstYM1->addItem(dsZtQtExp2->AsString("JzYear") + QLatin1Char('.') + dsZtQtExp2->AsString("JzMonth"));
        }
    m_ticking = false;
}

TfrmQtExp2::~TfrmQtExp2() {
    // The cleanup also runs when the window is destroyed; m_closed keeps it to once per window.
    FormClose();
    if (frmQtExp2 == this) frmQtExp2 = nullptr;
}

void TfrmQtExp2::FormClose() {
    if (m_closed) return;
    m_closed = true;
    CloseQuery(dsZtQtExp2);
    // The format window has no parent, so it must be deleted here. Deleting null does nothing,
    // which covers the case where it was never opened.
    delete frmExpFormat2;
    frmExpFormat2 = nullptr;
    FreeHelpWindow();
}

void TfrmQtExp2::done(int r) {
    // Closing waits for the export to end: the objects it writes with stay until then.
    if (m_running) {
        // The request is only remembered, without its result code; btnStartClick later closes the
        // window with mrCancel.
        m_closeWanted = true;
        return;
    }
    plat::Form::done(r);
}

void TfrmQtExp2::btnCloseClick() { SetModalResult(plat::mrCancel); }

void TfrmQtExp2::ShowProgress(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblPrg1, lblPrg2, lblPrg3, prgBar1, prgBar2, prgBar3})
        w->setVisible(on);
}

// The radio group counts from 0, the modes from 1: the fourth button has index 3 and gives mode 4.
int TfrmQtExp2::Mode() const { return rdoGrpMode->ItemIndex() + 1; }

void TfrmQtExp2::rdoGrpModeClick() {
    // An earlier mode may have hidden these two, and the loop below only hides boxes, so they are
    // shown again first.
    chkMx2->setVisible(true);
    chkMx3->setVisible(true);
    QCheckBox* boxes[3] = {chkMX1, chkMx2, chkMx3};
    for (int b = 1; b <= 3; ++b) {
        const QString caption = MxBoxCaption(Mode(), b);
        if (caption.isEmpty()) {
            // The tick is removed along with the box, as btnStartClick would otherwise take up a
            // choice that the operator can no longer see.
            boxes[b - 1]->setChecked(false);
            boxes[b - 1]->setVisible(false);
        } else {
            boxes[b - 1]->setText(caption);
        }
    }
}

void TfrmQtExp2::SelectRow(int row) { SelectSameRow({chkLst, lstYM0, lstYM1}, row); }

void TfrmQtExp2::TickAll(bool on) {
    // Without the flag, ticking all sets would run chkLstClickCheck for each item and overwrite
    // the year again and again.
    m_ticking = true;
    TickAllItems(chkLst, on);
    m_ticking = false;
}

void TfrmQtExp2::btnALLYesClick() { TickAll(true); }
void TfrmQtExp2::btnALLNotClick() { TickAll(false); }

void TfrmQtExp2::chkLstClickCheck(int row) {
    // Only a fresh tick changes the year; removing a tick leaves it alone. The row is tested
    // against lstYM1 because its text is read next.
    if (row < 0 || row >= lstYM1->count() || chkLst->item(row)->checkState() != Qt::Checked) return;
    const QString booking = lstYM1->item(row)->text();
    // Takes the part before the dot: "2024.3" puts 2024 into the year edit.
    edtY->setText(booking.left(booking.indexOf(QLatin1Char('.'))));
}

bool TfrmQtExp2::edtYExit() { return CheckYearText(edtY->text()); }
bool TfrmQtExp2::edtM1Exit() { return CheckFloatRange(QStringLiteral("起始月"), edtM1->text(), 1, 12); }
// The end month is checked together with the start month, so its result depends on both edits.
bool TfrmQtExp2::edtM2Exit() { return CheckEndMonth(edtM1->text(), edtM2->text()); }

bool TfrmQtExp2::PreviewKey(QKeyEvent* e) {
    if (e->type() != QEvent::KeyPress || e->text().isEmpty() || !e->text().at(0).isPrint()) return false;
    QWidget* f = focusWidget();
    QChar k = e->text().at(0);
    // As in the format window, a null character from the filter means the key was refused, and
    // true is returned.
    if (f == edtY) return FilterCharKey(edtY, k, kCharDigit).isNull();
    // The cast is valid because f has just been found equal to one of the two month edits.
    if (f == edtM1 || f == edtM2) return FilterNumberKey(static_cast<QLineEdit*>(f), k, kNumPositiveInt, 0).isNull();
    return false;
}

void TfrmQtExp2::btnDirClick() {
    QString folder = plat::SelectFolder(QStringLiteral("请选择一个文件夹"), lblDir->text());
    // Cancelling the selection leaves the earlier folder in place, as does the refusal below.
    if (folder.isEmpty()) return;
    // The trailing separator is needed by PlanExpFiles, which appends report names directly to the
    // folder.
    folder = WithSlash(folder);
    if (IsSysDataFolder(folder)) {
        plat::ShowMessage(QStringLiteral("请不要将数据导出到系统文件夹！"));
        return;
    }
    lblDir->setText(folder);
}

void TfrmQtExp2::btnSetFormatClick() {
    // Created on first use and kept for later calls until FormClose deletes it.
    if (!frmExpFormat2) frmExpFormat2 = new TfrmExpFormat2(nullptr);
    frmExpFormat2->ShowModal();
}

void TfrmQtExp2::btnMemoClick() { ShowHelpTopic(52); }

QString TfrmQtExp2::MakeMxFileKind(int mode, int box, int form) const {
    // form selects how much is returned: 1 gives the kind with ".xlsx", 2 the full path for the
    // set last named in ExpZtName, another value the bare kind.
    const QString kind = MxFileKind(mode, box);
    if (form == 1) return kind + QStringLiteral(".xlsx");
    if (form == 2) return ExpBookPath(lblDir->text(), ExpZtName, edtY->text(), kind);
    return kind;
}

bool TfrmQtExp2::CheckOldExpFile(const QString& kind, bool show) {
    // ExpFileName is set even if no such file exists. show affects only the message, not the
    // result.
    ExpFileName = ExpBookPath(lblDir->text(), ExpZtName, edtY->text(), kind);
    const bool exists = QFileInfo::exists(ExpFileName);
    if (exists && show) plat::ShowMessage(OldExpFileMessage(ExpFileName));
    return exists;
}

void TfrmQtExp2::btnStartClick() {
    if (m_running) return;
    Panel3->setText(QString());
    const QDateTime started = plat::shell::Now();
    // Read again so that changes saved in the format window since this window opened apply to the
    // run.
    ExpAllSettings = LoadExpAllSettings(m_iniPath);
    // Whole numbers only reach the statements.
    auto whole = [](const QString& caption, const QLineEdit* e) {
        return CheckNumber(caption, e->text().trimmed(), kNumPositiveInt, 0, -1, -1);
    };
    // Evaluation stops at the first check that fails, so the remaining checks don't run.
    if (!edtYExit() || !whole(QStringLiteral("年"), edtY) || !edtM1Exit() || !whole(QStringLiteral("起始月"), edtM1) ||
        !edtM2Exit() || !whole(QStringLiteral("终止月"), edtM2))
        return;
    const int month1 = edtM1->text().trimmed().toInt(), month2 = edtM2->text().trimmed().toInt();
    // Months 1 to 3 give " (month >= 1) and (month <= 3) ", a condition built from the two
    // integers and not from the typed text.
    ExpMonthFilter = QStringLiteral(" (month >= %1) and (month <= %2) ").arg(month1).arg(month2);

    std::vector<ExpZt> sets;
    for (int i = 0; i < chkLst->count(); ++i) {
        if (chkLst->item(i)->checkState() != Qt::Checked) continue;
        // Finding the row by its text puts the data set on that record, and the fields read next
        // belong to it. A ticked name that is no longer found is skipped.
        if (!FindZtRow(dsZtQtExp2, chkLst->item(i)->text())) continue;
        sets.push_back({dsZtQtExp2->AsString("dbName"), dsZtQtExp2->AsLargeInt("id"), dsZtQtExp2->AsString("mc"),
                        dsZtQtExp2->AsString("dwmc")});
    }
    if (sets.empty()) {
        plat::ShowMessage(QStringLiteral("请选择账套"));
        return;
    }
    ExpChoice c;
    c.pz = chkPZ->isChecked();
    c.zz = chkZZ->isChecked();
    c.mx[0] = chkMX1->isChecked();
    c.mx[1] = chkMx2->isChecked();
    c.mx[2] = chkMx3->isChecked();
    c.rjz = chkRjz->isChecked();
    c.bb = chkBB->isChecked();
    c.mode = Mode();
    // A job without a chosen item would run through the sets and write nothing, so it ends here.
    if (!c.Any()) {
        plat::ShowMessage(QStringLiteral("请选择要导出的项目"));
        return;
    }
    const QString folder = lblDir->text();
    if (folder.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请选择数据要存放的文件夹"));
        return;
    }
    const QString yearText = edtY->text().trimmed();
    // The last gate before the run: paths are planned for all sets together, since a collision can
    // arise between two of them.
    if (!CheckExpFiles(PlanExpFiles(sets, c, folder, yearText, month1, month2, ReportDir), sets,
                       FolderIgnoresCase(folder)))
        return;

    // The set's identity is left open here; RunExpSets fills it in for each copy.
    ExpJob job;
    job.yearText = yearText;
    job.month1 = month1;
    job.month2 = month2;
    job.folder = folder;
    job.reportDir = ReportDir;
    job.settings = ExpAllSettings;
    job.zzTotalsOnly = chkZZ_YN->isChecked();
    QProgressBar* bars[3] = {prgBar1, prgBar2, prgBar3};
    QLabel* labels[3] = {lblPrg1, lblPrg2, lblPrg3};
    // The callbacks copy the pointer arrays, so they don't depend on the local arrays. Bars and
    // labels are numbered from 1, hence the subtraction.
    job.progress.range = [bars](int bar, int maximum) {
        // A negative maximum becomes 0. Qt shows a bar with the range 0 to 0 as busy instead of as
        // a percentage.
        bars[bar - 1]->setRange(0, std::max(maximum, 0));
        bars[bar - 1]->setValue(0);
    };
    job.progress.step = [bars](int bar) {
        QProgressBar* b = bars[bar - 1];
        // The bar halts at its maximum if more steps arrive than were announced.
        if (b->value() < b->maximum()) b->setValue(b->value() + 1);
    };
    job.progress.full = [bars](int bar) { bars[bar - 1]->setValue(bars[bar - 1]->maximum()); };
    job.progress.text = [labels](int label, const QString& t) { labels[label - 1]->setText(t); };

    ShowProgress(true);
    prgBar1->setRange(0, int(sets.size()));
    prgBar1->setValue(0);
    // Set before the run because events are processed during it: from here on done only notes a
    // wish to close, and a second start returns at once.
    m_running = true;
    btnStart->setEnabled(false);
    btnClose->setEnabled(false);
    const ExpRunSummary sum = RunExpSets(sets, c, job, [this](int i) {
        // The first set does not move the bar, as nothing is finished yet: with three sets it
        // stands at 0, 1 and 2, and the line after the run takes it to 3.
        if (i > 0) prgBar1->setValue(prgBar1->value() + 1);
        // Only painting runs while the workbooks are written: the window's buttons wait.
        if (!QtExp2DemoMode) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    prgBar1->setValue(prgBar1->maximum());
    // Must be cleared before the closing at the end, or done would postpone it once more.
    m_running = false;
    btnStart->setEnabled(true);
    btnClose->setEnabled(true);
    // A system clock set back during the run would give a negative duration, which is shown as 0.
    const qint64 seconds = std::max<qint64>(started.secsTo(plat::shell::Now()), 0);
    Panel3->setText(QStringLiteral("---------- 本次导出共耗时：%1 秒 ----------").arg(seconds));
    plat::ShowMessage(sum.ClosingText());
    ShowProgress(false);
    // Carries out a close requested during the run, after the operator has seen the summary.
    if (m_closeWanted) SetModalResult(plat::mrCancel);
}

}  // namespace lg
