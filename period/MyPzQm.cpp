/*
 * Runs the month-end closing for the ticked sets, one after another, and shows what happened in a
 * memo. btnStartClick finds each set by id and LoadPzQmRunState copies its record into the PzQm
 * globals. CheckPeriodEndMonth and RunPeriodEndSet then work from those globals, so year, month
 * and set must be in place before either is called. CloseBooks does the book work in one
 * transaction; only after its commit does the booking month move and the report get written.
 * Messages collect in a QStringList that AppendMemo prints and empties between stages.
 */
#include "period/MyPzQm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyIme.h"
#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyRights.h"
#include "period/MyPzQmAuto.h"
#include "period/MyQtBB.h"
#include "period/MyReportFiles.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Outside.h"
#include "vouchers/MyPzSr3.h"

namespace lg {

namespace {

const QString kPanelStyle = QStringLiteral("background: rgb(211,211,211);");

// Turns the PzQm globals into the input of the formula code, with the month range running from
// January to the processed month: for May, month1 is 1 and month2 is 5. It reads whatever set was
// loaded last, so call it only after LoadPzQmRunState and after year and month are set.
FmlRunInput RunInput() {
    FmlRunInput in;
    in.dbName = PzQmDbName;
    in.dwmc = PzQmDwmc;
    in.dwzg = PzQmDwzg;
    in.dwkj = PzQmDwkj;
    in.year = PzQmYear;
    in.month = PzQmMonth;
    in.month1 = 1;
    in.month2 = PzQmMonth;
    in.beginYear = PzQmBeginYear;
    in.beginMonth = PzQmBeginMonth;
    return in;
}

// Writes the failure block with step and reason. Its text promises that the books are unchanged,
// so it belongs only on paths that return before the transaction is committed.
void Stopped(QStringList& memo, const QString& step, const QString& why) {
    memo << QString() << QStringLiteral("　▲错误：本账套的期末处理没有完成，账套的数据保持处理前的样子，没有任何改动。")
         << QStringLiteral("　　出错步骤：") + step << QStringLiteral("　　原因：") + why << QString();
}

// The books of the month as one transaction on one connection; true when it was committed.
bool CloseBooks(const PzQmOptions& options, QStringList& memo, const FmlProgress& progress, QStringList& uncarried) {
    const QString path = NormalizeDbPath(PzQmDbName.trimmed());
    const QString opening = QStringLiteral("打开账套的数据库");
    // Another program writing the books at the same time would see them change under it.
    if (plat::IsDbFileInUse(path)) {
        Stopped(memo, opening, QStringLiteral("数据库正在被使用（有别的用户或程序打开了它），请其退出后再处理。"));
        return false;
    }
    // The connection is declared before the transaction and the cache guard. C++ destroys locals
    // in reverse order, so the caches close first, then the transaction ends, and the connection
    // goes last. Keep this order when adding locals.
    Connection c;
    QString error;
    if (!OpenConnectionQuiet(c, path, error)) {
        Stopped(memo, opening, error);
        return false;
    }
    plat::Transaction tx(*c);
    if (!tx.Active()) {
        // Nothing has been written at this point; Commit is called on the inactive transaction
        // only to obtain the text that says why it did not start.
        Stopped(memo, opening, tx.Commit().error);
        return false;
    }
    // The formula caches let go of the connection before it closes, however this ends.
    struct LetGo {
        ~LetGo() { CloseFormulaCaches(); }
    } letGo;
    const FmlRunInput in = RunInput();
    // This preparation runs on the open connection, inside the transaction, and its notices go to
    // the memo. The refresh below repeats it with false and drops the notices, so the user does
    // not read them twice.
    plat::Result r = PrepareFormulaContextOn(*c, in, true, memo);
    if (!r) {
        Stopped(memo, QStringLiteral("准备公式所需的数据"), r.error);
        return false;
    }
    AutoPzRun run;
    run.conn = c.get();
    run.year = PzQmYear;
    run.month = PzQmMonth;
    run.beginYear = PzQmBeginYear;
    run.beginMonth = PzQmBeginMonth;
    run.maker = OperatorName;
    run.dwsh = PzQmDwsh;
    run.dwjz = PzQmDwjz;
    run.dwzg = PzQmDwzg;
    run.progress = progress;
    plat::Connection* conn = c.get();
    // Lets the voucher generation bring the formula data up to date with vouchers it has just
    // written. It holds a bare pointer to the connection and its own copy of the input, so run
    // must not be used after c has gone.
    run.refresh = [conn, in] {
        QStringList unused;
        return PrepareFormulaContextOn(*conn, in, false, unused);
    };
    const bool generated = GenerateAutoVouchers(run);
    // Renumbering is tried only after the generation succeeded. When the option is off, the step
    // counts as done, so renumbered is false only if the generation or a requested renumbering
    // failed.
    const bool renumbered = generated && (!options.renumber || RenumberPeriodMonth(run));
    // The run's own messages are added before the result is tested, so the user sees them above
    // the failure block as well.
    memo << run.memo;
    if (!generated || !renumbered) {
        // A failed generation gets its stage name in front of the failed step; a failed
        // renumbering shows the step's name alone.
        Stopped(memo, (generated ? QString() : QStringLiteral("自动生成凭证 ")) + run.failedStep, run.failure);
        return false;
    }
    // A detail added under an account that no carry names would stay out of the profit unnoticed.
    const plat::Result looked = UncarriedBalances(*c, PzQmYear, PzQmMonth, uncarried);
    // Neither a failed look nor a balance found stops the closing. Both only add a notice, and the
    // accounts found are also handed back through uncarried for the final message box.
    if (!looked) {
        memo << QStringLiteral("　△提示：没能检查是否有漏结转的收支科目：") + looked.error << QString();
    } else if (!uncarried.isEmpty()) {
        memo << QStringLiteral("　△提示：以下收支科目月末仍有余额，但本月没有任何结转凭证结转它们：");
        for (const QString& u : uncarried) memo << QStringLiteral("　　") + u;
        memo << QString() << QStringLiteral("　　处理方法：")
             << QStringLiteral("　　在 [基础设置－－期末自动生成凭证设置] 中，点击[查看、修改]按钮，对这些科目打勾，")
             << QStringLiteral("　　再重新进行本月的期末处理。") << QString();
    }
    // December alone also builds next year's opening balances, on the same connection and before
    // the commit, so that they are saved together with the closing vouchers they follow from. The
    // && keeps the call from running in other months.
    if (PzQmMonth == 12 && !CreateNextYearBalancesOn(*c, PzQmYear, memo)) {
        Stopped(memo, QStringLiteral("生成下一年度的初始余额"), QStringLiteral("见上面的说明"));
        return false;
    }
    // Up to here each return leaves without a commit. A commit that fails is reported like any
    // other failed step, and the caller then leaves booking month and report alone.
    const plat::Result committed = tx.Commit();
    if (!committed) {
        Stopped(memo, QStringLiteral("保存处理结果"), committed.error);
        return false;
    }
    return true;
}

}  // namespace

// Joins year and two-digit month by putting a zero in front and keeping the last two characters:
// 2024 and 5 give "05" and so 202405, while 12 becomes "012" and is cut back to 12.
QString PzQmPeriodText(const QString& yearText, const QString& monthText) {
    const QString m = monthText.trimmed();
    return yearText.trimmed() + (QStringLiteral("0") + m).right(2);
}

// Copies the record the dataset stands on into the globals, so the caller must have located the
// set first. Year and month to process are not touched here; btnStartClick sets them once for the
// whole run.
void LoadPzQmRunState(const plat::Dataset& zt, const QString& periodText) {
    PzQmDbName = zt.AsString("dbName").trimmed();
    PzQmZtId = zt.AsLargeInt("id");
    PzQmZtName = zt.AsString("mc").trimmed();
    PzQmDwmc = zt.AsString("dwmc");
    PzQmDwzg = zt.AsString("dwzg");
    PzQmDwkj = zt.AsString("dwkj");
    PzQmDwjz = zt.AsString("dwjz");
    PzQmDwsh = zt.AsString("dwsh");
    PzQmBeginYear = zt.AsInteger("beginYear");
    PzQmBeginMonth = zt.AsInteger("beginMonth");
    PzQmJzYear = zt.AsInteger("jzYear");
    PzQmJzMonth = zt.AsInteger("jzMonth");
    const QString id = QString::number(PzQmZtId);
    PzQmDefName = ReportDefinitionName(id);
    // The file name carries set id and period, so sets and months do not overwrite each other: id
    // 3 in 202405 gives 报表_帐套3_202405.xlsx. Processing the same month again leads to the same
    // name.
    PzQmReportName = QStringLiteral("报表_帐套") + id + QStringLiteral("_") + periodText + QStringLiteral(".xlsx");
}

bool NeedsPasswordAgain(int year, int month, int jzYear, int jzMonth) {
    if (year >= jzYear) return false;
    const bool closingLastYear = year == jzYear - 1 && jzMonth <= 5 && month >= 7;
    return !closingLastYear;
}

// Decides whether the loaded set may be processed, and writes the reason to the memo when it may
// not. The start month is tested before the password, so nobody is asked to confirm a month that
// would be refused anyway.
bool CheckPeriodEndMonth(QStringList& memo) {
    const int y = PzQmYear, m = PzQmMonth;
    memo << QString() << QStringLiteral("●账套之：") + PzQmZtName;
    // The start month itself is allowed: a set that begins in 2023.4 refuses 2023.3 and accepts
    // 2023.4.
    if (y < PzQmBeginYear || (y == PzQmBeginYear && m < PzQmBeginMonth)) {
        memo << QString() << QStringLiteral("　▲错误：")
             << QStringLiteral("　　你在右侧所输入的年月不能小于该账套的启用年月！")
             << QStringLiteral("　　小于启用年月就无法处理，所以本次没有处理！") << QString()
             << QStringLiteral("　　处理方法：") << QStringLiteral("　　请重新正确输入右侧的年月，然后再处理。");
        return false;
    }
    // Cancelling the prompt and typing a wrong password both end this set only, with different
    // notices; the loop in btnStartClick goes on to the next one.
    if (NeedsPasswordAgain(y, m, PzQmJzYear, PzQmJzMonth)) {
        QString typed;
        if (!plat::InputPassword(
                QStringLiteral("请再次确认！"),
                QStringLiteral("你要处理的月份比较早，为防止误操作，\r"
                               "请输入你进入本软件时在【操作员登录】界面的密码（是密码，不是代号！）："),
                typed)) {
            memo << QString() << QStringLiteral("　△提示：本次没有处理！") << QString();
            return false;
        }
        const bool fits = ConfirmOperatorPassword(typed);
        if (!fits) {
            memo << QString() << QStringLiteral("　△提示：要求确认的密码不符，没有处理！") << QString();
            return false;
        }
    }
    // The booking month is the latest that may be processed. With booking month 2024.5, May passes
    // and June is refused, which forces the months to be closed one by one.
    if (y > PzQmJzYear || (y == PzQmJzYear && m > PzQmJzMonth)) {
        const QString jz =
            QString::number(PzQmJzYear) + QStringLiteral("年") + QString::number(PzQmJzMonth) + QStringLiteral("月");
        memo << QString() << QStringLiteral("　▲错误：") << QStringLiteral("　　输入的年月太大！所以本次没有处理！")
             << QString() << QStringLiteral("　　请按以下方法操作：") << QStringLiteral("　1)先勾选账套；")
             << QStringLiteral("　2)再输入年、月")
             << QStringLiteral("　　输入的年月不能晚于本账套的记账年月，即：") + jz
             << QStringLiteral("　　若要处理更晚的年月，必须从：") + jz + QStringLiteral("　开始处理，")
             << QStringLiteral("　　逐月处理到需要的年、月。");
        return false;
    }
    if (PzQmDbName.trimmed().isEmpty()) {
        memo << QString() << QStringLiteral("　▲严重错误：账套没有对应的数据库！")
             << QStringLiteral("　　处理方法：（严重！无法处理）！");
        return false;
    }
    if (!ZtDbFileExists(PzQmDbName.trimmed(), false)) {
        memo << QString() << QStringLiteral("　▲严重错误：账套对应的数据库不存在！")
             << QStringLiteral("　　处理方法：（严重！无法处理）！");
        return false;
    }
    // A missing report definition is only noted. The books can be closed without it, and
    // RunPeriodEndSet tests for the file again and skips the report.
    if (!QFileInfo::exists(SysDataDir + PzQmDefName)) ReportReportDefMissing(SysDataDir + PzQmDefName, false, memo);
    return true;
}

// Works out the booking month after a closing. 2024.5 leads to 2024.6 and 2024.12 to 2025.1; with
// keepProcessed the processed month itself is returned, 2024.12 for December.
void NextBookingMonth(int year, int month, bool keepProcessed, int& jzYear, int& jzMonth) {
    jzYear = year;
    jzMonth = month;
    if (keepProcessed) return;
    if (month == 12) {
        jzYear = year + 1;
        jzMonth = 1;
    } else {
        jzMonth = month + 1;
    }
}

// Carries one checked set through books, booking month and report, and records in the result how
// far it came. If the books fail, nothing after them is tried. If the booking month cannot be
// moved, the report is still made, because the books are already committed.
PzQmSetRun RunPeriodEndSet(const PzQmOptions& options, QStringList& memo, const FmlProgress& progress) {
    PzQmSetRun out;
    out.booksDone = CloseBooks(options, memo, progress, out.uncarried);
    if (!out.booksDone) return out;
    int jzYear = 0, jzMonth = 0;
    // The new booking month follows from the processed month, not from the old booking month, so
    // it can also go back: with booking month 2024.7, processing May again sets it to 2024.6, and
    // June has to be processed next.
    NextBookingMonth(PzQmYear, PzQmMonth, options.keepProcessedMonth, jzYear, jzMonth);
    // The booking month is kept in lgSys.mdb, apart from the set's own database, so this update
    // cannot share the transaction of CloseBooks. That is why its failure message says that the
    // month was processed but the booking month did not change.
    const TxResult moved = RunSteps(
        QStringLiteral("lgSys.mdb"),
        {{QStringLiteral("update ztGL set jzYear = ?, jzMonth = ? where id = ?"), {jzYear, jzMonth, PzQmZtId}}});
    out.moved = moved.ok;
    if (!moved.ok)
        memo << QString() << QStringLiteral("　▲错误：本月已处理完毕，但[记账年月]没有改变。")
             << QStringLiteral("　　原因：") + (moved.opened ? moved.error : QStringLiteral("系统数据库打不开。"));
    // The report writes a workbook, not the books: it comes after them and never undoes them.
    const QString def = SysDataDir + PzQmDefName;
    if (QFileInfo::exists(def)) {
        QStringList shownBefore;  // the preparation's notices are in the memo already
        // CloseBooks closed the formula caches when it returned, so they have to be prepared again
        // here; the report then reads the committed books.
        const plat::Result prepared = PrepareFormulaContext(RunInput(), true, shownBefore);
        if (!prepared) {
            CloseFormulaCaches();
            memo << QStringLiteral("　▲错误：生成报表时产生错。") << QStringLiteral("　　") + prepared.error;
        } else {
            out.reported = GenerateReports(def, ReportDir + PzQmReportName, memo, &progress).saved;
        }
    }
    return out;
}

// One entry is one line of the memo. The text tells users how the booking month moves and which
// months are accepted, so keep it in step with NextBookingMonth and CheckPeriodEndMonth.
QStringList PzQmExplanation() {
    return {QString(),
            QStringLiteral("●在这里，系统将自动按顺序完成以下流程："),
            QString(),
            QStringLiteral("　1)根据[基础设置]-[期末凭证设置]中的设置自动产生结转凭证；"),
            QStringLiteral("　　如果不想让系统自动运行之，则可在[期末凭证设置]中暂停之；"),
            QStringLiteral("　2)如果是12月份，则自动产生下一年度初始余额；"),
            QStringLiteral("　3)根据[基础设置]-[报表设计]中的设置自动产生报表；"),
            QStringLiteral("　4)如果成功，则[记账年月]变成下一个月份。"),
            QString(),
            QStringLiteral("●说明："),
            QString(),
            QStringLiteral("1)左边账套名称后面的[记账年月]是指输入凭证时的默认年月；"),
            QStringLiteral("　　　只是让你看，不用去管它！"),
            QStringLiteral("　右边的年、月是指你现在要处理的年月；需要手工输入；"),
            QString(),
            QStringLiteral("2)每次[期末处理]完一个月份，[记账年月]就往后挪一个月，即："),
            QStringLiteral("　处理完5月份，[记账年月]就变成了6月份，"),
            QStringLiteral("　处理完6月份，[记账年月]就变成了7月份，"),
            QStringLiteral("　、、、、、、以此类推；"),
            QStringLiteral("　如果再去处理了5月份，则[记账年月]就又变成了6月份。"),
            QString(),
            QStringLiteral("　处理完毕后，这个[记账年月]就会显示在左边账套名称后面的"),
            QStringLiteral("　　　　　　　[记账年月]里(取代当前的)。"),
            QString(),
            QStringLiteral("3)[记账年月]的作用就是："),
            QStringLiteral("　当进入[凭证输入]时，[记账年月]自动作为凭证的年月，"),
            QStringLiteral("　这样就不需要每次输入凭证的年月(当然还可以更改为别的年月)。"),
            QString(),
            QStringLiteral("4)右边年、月可以小于、或等于左边账套名称后面的[记账年月]，"),
            QStringLiteral("　　　但不能大于左边账套名称后面的[记账年月]。"),
            QStringLiteral("　如果要处理的年月大于左边账套名称后面的[记账年月]，"),
            QStringLiteral("　　　那么可以从这个[记账年月]逐月处理到现在的年月。"),
            QString(),
            QStringLiteral("5)本处期末处理后，如果你又增、删、改了以前月份的凭证，那么："),
            QStringLiteral("　只要从那个月份开始，逐月进行“期末处理”即可。"),
            QStringLiteral("　　　　(处理前不必手工清除那些系统自动结转的凭证)，"),
            QStringLiteral("　　　　(系统会自动先删除、再重新生成那些自动凭证)。"),
            QString(),
            QStringLiteral("6)处理完毕，即可在[数据输出]-[会计报表]中查询打印报表。"),
            QString()};
}

QStringList PzQmClosingText(bool december) {
    QStringList out{QString(),
                    QStringLiteral("△提示：如果没有提示错误，"),
                    QStringLiteral("　　　　则可以在[数据输出]-[会计报表]中查看报表了。"),
                    QString(),
                    QStringLiteral("　　　　如果再发现以前月份有错，可以再去增/删/改以前的凭证，"),
                    QStringLiteral("　　　　然后只要再做一下这里的〖期末处理〗即可。"),
                    QStringLiteral("　　　（从增/删/改的那个月份开始，一直做到现在的月份）"),
                    QString()};
    if (december)
        out << QStringLiteral("　　　　处理完第12月份后，如果没有错误，")
            << QStringLiteral("　　　　就可以直接做下年度的凭证了，而不需要再做其它任何事情了！");
    return out;
}

// ---- TfrmPzQm -----------------------------------------------------------------------------

TfrmPzQm::TfrmPzQm(QWidget* parent) : plat::Form(parent) {
    // Widgets are created first, then laid out, then connected, and the data comes last, so the
    // handlers already work when dates and sets are filled in.
    setObjectName(QStringLiteral("frmPzQm"));
    SetCaption(QStringLiteral("期末处理"));
    pnlZT = plat::Named(new QLabel(this), "pnlZT");
    chkLst = plat::Named(new QListWidget(this), "chkLst");
    Panel1 = plat::Named(new QLabel(QStringLiteral("　　启用年月　　　　记账年月"), this), "Panel1");
    lstYM0 = plat::Named(new QListWidget(this), "lstYM0");
    lstYM1 = plat::Named(new QListWidget(this), "lstYM1");
    for (QListWidget* l : {lstYM0, lstYM1}) {
        l->setFixedWidth(90);
        l->setStyleSheet(QStringLiteral("color: gray;"));
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    btnALLYes = plat::NamedButton(this, QStringLiteral("btnALLYes"), QStringLiteral("全选"));
    btnALLNot = plat::NamedButton(this, QStringLiteral("btnALLNot"), QStringLiteral("全不选"));
    Panel2 = plat::Named(new QLabel(QStringLiteral("请输入要处理的年、月"), this), "Panel2");
    edtY = plat::Named(new QLineEdit(this), "edtY");
    edtM = plat::Named(new QLineEdit(this), "edtM");
    edtM1 = plat::Named(new QLineEdit(QStringLiteral("1"), this), "edtM1");
    edtM2 = plat::Named(new QLineEdit(this), "edtM2");
    edtY->setFixedWidth(60);
    edtM->setFixedWidth(40);
    UpDownY = plat::UpDownFor(this, QStringLiteral("UpDownY"), edtY, 1972, 3000);
    UpDownM = plat::UpDownFor(this, QStringLiteral("UpDownM"), edtM, 1, 12);
    // The two labels beside this box show the outcome of either choice: unticked, the booking
    // month becomes the month in lblYM1; ticked, it stays at the processed month in lblYM0.
    chkChangeZtYM =
        plat::Named(new QCheckBox(QStringLiteral("不勾，则处理后[凭证输入]界面将处在："), this), "chkChangeZtYM");
    lblYM1 = plat::Named(new QLabel(this), "lblYM1");
    Label7 = plat::Named(new QLabel(QStringLiteral("打勾，则处在："), this), "Label7");
    lblYM0 = plat::Named(new QLabel(this), "lblYM0");
    chkSortPzh = plat::Named(new QCheckBox(QStringLiteral("若有空号凭证，则先将后续的凭证前移，再进行期末处理"), this),
                             "chkSortPzh");
    Memo1 = plat::ReadOnlyMemo(this, QStringLiteral("Memo1"), 420, 300);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Panel4 = plat::Named(new QWidget(this), "Panel4");
    lblPrg1 = plat::Named(new QLabel(QStringLiteral("总进程："), Panel4), "lblPrg1");
    PrgBar1 = plat::Named(new QProgressBar(Panel4), "PrgBar1");
    lblPrg2 = plat::Named(new QLabel(QStringLiteral("分进程："), Panel4), "lblPrg2");
    PrgBar2 = plat::Named(new QProgressBar(Panel4), "PrgBar2");
    btnStart = plat::NamedButton(this, QStringLiteral("btnStart"), QStringLiteral("开始"));
    btnClose = plat::NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));

    auto* lists = ZtListsGrid(pnlZT, Panel1, chkLst, lstYM0, lstYM1, 1, 0);
    auto* left = new QVBoxLayout;
    left->addLayout(lists, 1);
    left->addLayout(plat::ButtonRow({btnALLYes, btnALLNot}, false));
    auto* ym = new QHBoxLayout;
    ym->addWidget(new QLabel(QStringLiteral("处理月份："), this));
    ym->addWidget(edtY);
    ym->addWidget(UpDownY);
    ym->addWidget(new QLabel(QStringLiteral("年"), this));
    ym->addWidget(edtM);
    ym->addWidget(UpDownM);
    ym->addWidget(new QLabel(QStringLiteral("月"), this));
    ym->addStretch();
    auto* target = new QHBoxLayout;
    target->addWidget(chkChangeZtYM);
    target->addWidget(lblYM1);
    target->addWidget(Label7);
    target->addWidget(lblYM0);
    target->addStretch();
    auto* bars = new QGridLayout(Panel4);
    bars->addWidget(lblPrg1, 0, 0);
    bars->addWidget(PrgBar1, 0, 1);
    bars->addWidget(lblPrg2, 1, 0);
    bars->addWidget(PrgBar2, 1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(Panel2);
    right->addLayout(ym);
    right->addLayout(target);
    right->addWidget(chkSortPzh);
    right->addWidget(Memo1, 1);
    right->addWidget(Panel4);
    right->addLayout(plat::ButtonRow({btnStart, btnClose}));
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 2);
    all->addLayout(right, 3);
    resize(900, 600);

    // Creation.
    edtM1->hide();
    edtM2->hide();
    lstYM1->setToolTip(QStringLiteral(
        "这个[记账年月]是指输入凭证时的默认年月，\n只是让你看，不用去管它！\n\n请参见本界面上的详细说明！"));
    const QString ymHint =
        QStringLiteral("右边这些年、月是指现在要处理的月份，\n需要手工输入\n\n请参见本界面上的详细说明！");
    edtY->setToolTip(ymHint);
    edtM->setToolTip(ymHint);
    ShowProgress(false);
    for (QWidget* w : std::initializer_list<QWidget*>{pnlZT, Panel1, Panel2, Panel4}) {
        w->setAutoFillBackground(true);
        w->setStyleSheet(kPanelStyle);
    }
    // Forgets the set of an earlier run, so no database name is left standing before
    // LoadPzQmRunState fills in a new one.
    PzQmDbName.clear();
    // The three lists show one table side by side, so a row chosen in one of them is passed on to
    // the other two.
    connect(chkLst, &QListWidget::currentRowChanged, this, [this](int row) { chkLstClick(row); });
    connect(lstYM0, &QListWidget::currentRowChanged, this, [this](int row) { chkLstClick(row); });
    connect(lstYM1, &QListWidget::currentRowChanged, this, [this](int row) { chkLstClick(row); });
    // itemChanged reports more than ticks, so the handler looks at the check state itself. Code
    // that changes items in bulk blocks this signal.
    connect(chkLst, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* it) { chkLstClickCheck(chkLst->row(it)); });
    connect(btnALLYes, &QPushButton::clicked, this, [this] { btnALLYesClick(); });
    connect(btnALLNot, &QPushButton::clicked, this, [this] { btnALLNotClick(); });
    connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    // Connected before today's date is entered below, so that the target month labels follow from
    // the first text on.
    connect(edtY, &QLineEdit::textChanged, this, [this] { UpdateTargetMonthLabels(); });
    connect(edtM, &QLineEdit::textChanged, this, [this] { UpdateTargetMonthLabels(); });
    KeyPreview = true;
    const QDate today = plat::shell::Today();
    UpDownY->setValue(today.year());
    UpDownM->setValue(today.month());
    edtY->setText(QString::number(today.year()));
    edtM->setText(QString::number(today.month()));
    FillZtCheckListBox(dsZtPzQm, chkLst, false);
    pnlZT->setText(QStringLiteral("选择账套( 共 ") + QString::number(chkLst->count()) + QStringLiteral(" 个)"));
    LoadZtLists();
    Memo1->setPlainText(PzQmExplanation().join('\n'));
}

TfrmPzQm::~TfrmPzQm() { CloseQuery(dsZtPzQm); }

// Rebuilds the three lists row for row from dsZtPzQm and puts the ticks back by set id, since row
// numbers may have changed. The blocker matters: without it, restoring a tick would run
// chkLstClickCheck and overwrite the year and month the user typed.
void TfrmPzQm::LoadZtLists() {
    const QSignalBlocker block(chkLst);
    QList<qint64> ticked;
    for (int i = 0; i < chkLst->count(); ++i)
        if (chkLst->item(i)->checkState() == Qt::Checked) ticked << chkLst->item(i)->data(Qt::UserRole).toLongLong();
    chkLst->clear();
    lstYM0->clear();
    lstYM1->clear();
    if (!dsZtPzQm) return;
    for (dsZtPzQm->First(); !dsZtPzQm->Eof(); dsZtPzQm->Next()) {
        auto* item = new QListWidgetItem(dsZtPzQm->AsString("mc"), chkLst);
        const qint64 id = dsZtPzQm->AsLargeInt("id");
        // The id stored here is what btnStartClick uses to find the set again; the visible name
        // would not do, as two sets may share it.
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked.contains(id) ? Qt::Checked : Qt::Unchecked);
        lstYM0->addItem(QString::number(dsZtPzQm->AsInteger("beginYear")) + "." +
                        QString::number(dsZtPzQm->AsInteger("beginMonth")));
        // Written as year, dot, month, for example 2024.5. chkLstClickCheck takes this text apart
        // at the dot, so the two must change together.
        lstYM1->addItem(QString::number(dsZtPzQm->AsInteger("jzYear")) + "." +
                        QString::number(dsZtPzQm->AsInteger("jzMonth")));
    }
}

// Shows the booking month that follows from the typed month: 2024 and 5 give 2024年6月 in lblYM1,
// while 12 gives 2025年1月. While a field is empty during typing, the labels keep their last text.
void TfrmPzQm::UpdateTargetMonthLabels() {
    const QString y = edtY->text().trimmed(), m = edtM->text().trimmed();
    if (y.isEmpty() || m.isEmpty() || m.startsWith('e')) return;
    const int yy = y.toInt(), mm = m.toInt();
    lblYM1->setText(m == QStringLiteral("12") ? QString::number(yy + 1) + QStringLiteral("年1月；")
                                              : QString::number(yy) + QStringLiteral("年") + QString::number(mm + 1) +
                                                    QStringLiteral("月；"));
    lblYM0->setText(edtY->text() + QStringLiteral("年") + edtM->text() + QStringLiteral("月"));
}

// Brings the three lists to the same row. Each is blocked while its row is set, otherwise its own
// signal would call back into this method. A negative row means that no row is current, as when a
// list is emptied, and is ignored.
void TfrmPzQm::chkLstClick(int row) {
    if (row < 0) return;
    for (QListWidget* l : {chkLst, lstYM0, lstYM1}) {
        const QSignalBlocker block(l);
        if (row < l->count()) l->setCurrentRow(row);
    }
}

// Ticking a set proposes its booking month: "2024.11" is cut at the dot into 2024 and 11.
// Unticking changes nothing. Year and month are shared by the whole run, so after several ticks
// the proposal of the last one stands.
void TfrmPzQm::chkLstClickCheck(int row) {
    if (row < 0 || row >= chkLst->count() || row >= lstYM1->count()) return;
    if (chkLst->item(row)->checkState() != Qt::Checked) return;
    const QString jz = lstYM1->item(row)->text();
    const qsizetype dot = jz.indexOf('.');
    edtY->setText(jz.left(dot));
    edtM->setText(jz.mid(dot + 1));
}

void TfrmPzQm::btnALLYesClick() {
    // Blocked so that ticking all sets does not run the proposal for one after another and leave
    // the month of the last.
    const QSignalBlocker block(chkLst);
    TickAllItems(chkLst, true);
}

void TfrmPzQm::btnALLNotClick() {
    const QSignalBlocker block(chkLst);
    TickAllItems(chkLst, false);
}

bool TfrmPzQm::edtYExit() { return CheckTextRange(QStringLiteral("年"), edtY->text().trimmed(), 4, 4, "-1", "-1"); }
bool TfrmPzQm::edtMExit() { return CheckFloatRange(QStringLiteral("月"), edtM->text().trimmed(), 1, 12); }

// With a single set there is nothing to choose, so it is selected and ticked at once.
void TfrmPzQm::FormShow() {
    if (PzQmDemoMode || chkLst->count() != 1) return;
    chkLst->setCurrentRow(0);
    // Called outright because setCurrentRow sends no signal when row 0 is current already, and the
    // other two lists would then stay behind.
    chkLstClick(0);
    chkLst->item(0)->setCheckState(Qt::Checked);  // the check handler proposes its booking month
}

void TfrmPzQm::FormClose() { CloseQuery(dsZtPzQm); }

// Returns true when the key has been dealt with. Keys the digit check refuses go first; after that
// only key releases count. Enter or Down leads from year to month to the start button, and Up
// leads from month back to year.
bool TfrmPzQm::PreviewKey(QKeyEvent* event) {
    if (RefusesNonDigitKey(focusWidget(), {edtY, edtM}, event)) return true;
    if (event->type() != QEvent::KeyRelease) return false;
    QWidget* f = focusWidget();
    const int key = event->key();
    const bool forward = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
    if (f == edtY && forward) edtM->setFocus();
    else if (f == edtM && key == Qt::Key_Up) edtY->setFocus();
    else if (f == edtM && forward) btnStart->setFocus();
    else return false;
    return true;
}

bool TfrmPzQm::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == edtY || watched == edtM) && event->type() == QEvent::FocusIn) ActivateFirstLayout();
    // Checks a field as it is left and puts the focus back when its value is out of range.
    if ((watched == edtY || watched == edtM) && IsFieldLeave(this, event)) {
        if (!(watched == edtY ? edtYExit() : edtMExit())) RefocusField(static_cast<QWidget*>(watched));
    }
    return plat::Form::eventFilter(watched, event);
}

// A close request during a run is only remembered, with its result, because the loop in
// btnStartClick still uses the widgets. That method closes the form itself once it has finished.
void TfrmPzQm::done(int r) {
    if (m_running) {
        m_closeAsked = true;
        m_closeResult = r;
        return;
    }
    plat::Form::done(r);
}

void TfrmPzQm::btnCloseClick() { SetModalResult(plat::mrCancel); }

// Prints the lines and empties the caller's list, so the same list can be filled again without
// printing anything twice. Scrolling to the end keeps the newest message in view.
void TfrmPzQm::AppendMemo(QStringList& lines) {
    for (const QString& l : lines) Memo1->appendPlainText(l);
    lines.clear();
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

void TfrmPzQm::ShowProgress(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblPrg1, PrgBar1, lblPrg2, PrgBar2}) w->setVisible(on);
}

// Sets the flag that btnStartClick and done test, and locks the inputs so that ticks, month and
// options cannot change under a run. Each call with true needs one with false, or the form stays
// locked and cannot be closed.
void TfrmPzQm::SetRunning(bool on) {
    m_running = on;
    for (QWidget* w : std::initializer_list<QWidget*>{chkLst, lstYM0, lstYM1, btnALLYes, btnALLNot, edtY, UpDownY, edtM,
                                                      UpDownM, chkChangeZtYM, chkSortPzh, btnStart, btnClose})
        w->setEnabled(!on);
}

// Reads the choices once, works through the ticked sets, then refreshes the lists and sums up. A
// set that is refused or fails leaves its reason in the memo and does not stop the sets after it.
void TfrmPzQm::btnStartClick() {
    if (m_running) return;
    PzQmStartTime = plat::shell::Now();
    edtM1->setText(QStringLiteral("1"));
    edtM2->setText(edtM->text());
    QList<int> rows;
    for (int i = 0; i < chkLst->count(); ++i)
        if (chkLst->item(i)->checkState() == Qt::Checked) rows << i;
    if (rows.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请勾选账套，可以多选。"));
        return;
    }
    // A year or month that is not a whole number stops here, with its message.
    int year = 0, month = 0;
    if (!ReadQuickReportPeriod(edtY->text(), edtM->text(), year, month)) return;
    PzQmYear = year;
    PzQmMonth = month;
    const QString period = PzQmPeriodText(edtY->text(), edtM->text());
    Memo1->clear();
    PrgBar1->setRange(0, static_cast<int>(rows.size()));
    PrgBar1->setValue(0);
    ShowProgress(true);
    const FmlProgress progress{[this](const QString& s) { lblPrg2->setText(s); },
                               [this](int maximum) {
                                   // A maximum of 0 is raised to 1, because a QProgressBar with
                                   // the range 0 to 0 shows a busy animation instead of progress.
                                   // The step callback stops at the maximum, so extra steps do no
                                   // harm.
                                   PrgBar2->setRange(0, qMax(maximum, 1));
                                   PrgBar2->setValue(0);
                               },
                               [this] { PrgBar2->setValue(qMin(PrgBar2->value() + 1, PrgBar2->maximum())); }};
    const PzQmOptions options{chkChangeZtYM->isChecked(), chkSortPzh->isChecked()};
    // The sets by their rows, and so by id: two sets of one name are two sets.
    QList<qint64> ids;
    for (int row : rows) ids << chkLst->item(row)->data(Qt::UserRole).toLongLong();
    SetRunning(true);
    QStringList memo, uncarried;
    for (qint64 id : ids) {
        // Lets the window repaint between sets while clicks and keys are held back, so no input
        // can start something else in the middle of the loop.
        if (!PzQmDemoMode) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // A set that can no longer be found is passed over without a message and without moving
        // the total bar; the bar is filled up after the loop.
        if (!dsZtPzQm || !dsZtPzQm->Locate(QStringLiteral("id"), id)) continue;
        LoadPzQmRunState(*dsZtPzQm, period);
        if (CheckPeriodEndMonth(memo)) {
            // The notices of the check are shown before the long work starts; the second call
            // below prints what the run itself added, or the reason for a refusal.
            AppendMemo(memo);
            const PzQmSetRun done = RunPeriodEndSet(options, memo, progress);
            for (const QString& u : done.uncarried) uncarried << PzQmZtName + QStringLiteral("：") + u;
        }
        AppendMemo(memo);
        PrgBar1->setValue(PrgBar1->value() + 1);
    }
    // The new booking months, the ticks kept.
    QListWidget reread;
    // The throwaway list takes the filling that comes with reading the sets again. chkLst is not
    // touched by it, so LoadZtLists can still read the old ticks there before it rebuilds the
    // rows.
    FillZtCheckListBox(dsZtPzQm, &reread, false);
    LoadZtLists();
    memo << PzQmClosingText(PzQmMonth == 12);
    PrgBar1->setValue(PrgBar1->maximum());
    PrgBar2->setValue(PrgBar2->maximum());
    memo << QString() << QString()
         << QStringLiteral("---------- 本次处理共耗时：") + QString::number(PzQmStartTime.secsTo(plat::shell::Now())) +
                QStringLiteral(" 秒 ----------");
    AppendMemo(memo);
    SetRunning(false);
    QString done = QStringLiteral("期末处理已经完成，请看界面上的说明。");
    // At most 11 accounts are named, to keep the box small: with 12 the first 11 appear, followed
    // by a line of dots. The memo holds the full list for each set.
    if (!uncarried.isEmpty())
        done += QStringLiteral("\n\n注意：以下收支科目月末仍有余额，却没有被结转：\n") +
                uncarried.mid(0, 11).join('\n') + (uncarried.size() > 11 ? QStringLiteral("\n......") : QString());
    plat::ShowMessage(done);
    // Carries out a close that done held back. The flag is cleared first, and the base method is
    // called directly with the remembered result.
    if (m_closeAsked) {
        m_closeAsked = false;
        plat::Form::done(m_closeResult);
    }
}

}  // namespace lg
