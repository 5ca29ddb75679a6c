/*
 * Runs the demo inside the test program: it opens the main and demo windows, brings an account set
 * to a chosen stage by writing to the databases, and plays one step while a timer watches from
 * inside. SetUp must come first, as it sets the operator, the shortened tick and the windows that
 * the rest relies on. MakeDemoSet then fixes the database name that Db and Count read. RunStep
 * reports what the step showed and opened and whether it ended, and TearDown closes the windows
 * before it lets go of the replaced services.
 */
#include "tests/app/DemoFlow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

#include "app/Dispatch.h"
#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyMain.h"
#include "core/ui/MyRights.h"
#include "demo/MyDemoData.h"
#include "demo/MyDemoState.h"
#include "platform/forms/Dialogs.h"
#include "setup/MyZtAdd.h"

namespace lgtest {

void DemoFlow::SetUp() {
    ASSERT_TRUE(inst.Ok());
    // The report templates lie beside the databases, as the installation stages them.
    for (const QString& t : QDir(LG_GEN_DIR).entryList({"bbdy_*.xlsx"}, QDir::Files))
        QFile::copy(QString(LG_GEN_DIR) + "/" + t, inst.SysData() + t);
    // SetUp runs for each test, but the main items are registered once per process, hence the
    // static flag.
    static bool registered = false;
    if (!registered) {
        lg::RegisterMainItems();
        registered = true;
    }
    lg::InitRightsTable();
    lg::OperatorName = QStringLiteral("管理员");
    lg::OperatorRights = QString(lg::kRightsLength, '1');
    printer = std::make_unique<FakePrinter>(inst.Root() + "printed/");
    QDir().mkpath(inst.Root() + "printed/");
    // Notes the path in `opened` and reports success. RunStep empties that list before a step and
    // copies it into its result.
    m_open = std::make_unique<plat::shell::ScopedOpenWithDesktop>([this](const QString& f) {
        opened << f;
        return true;
    });
    m_real = std::make_unique<plat::seam::ScopedRealDialogs>();
    lg::frmMain = new lg::TfrmMain;
    lg::frmMain->move(0, 200);
    lg::frmMain->show();
    QApplication::processEvents();
    // One millisecond per tick keeps a step short; TearDown sets it back to 0.
    lg::DemoTickMsOverride = 1;
    lg::ShowSubtitles = true;
    demo = new lg::TfrmDemo(lg::frmMain);
    demo->move(20, 220);
    lg::DemoRunning = true;
    demo->show();
    QApplication::processEvents();
}

void DemoFlow::TearDown() {
    lg::DemoTickMsOverride = 0;
    if (demo) demo->close();
    QApplication::processEvents();
    // Deferred deletions are not carried out by a plain processEvents outside an event loop, so
    // they are sent by hand here, before the main window that owns the demo window is deleted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete lg::frmMain;
    lg::frmMain = nullptr;
    // Released only after the windows are gone, in the reverse order of their creation in SetUp.
    m_real.reset();
    m_open.reset();
    printer.reset();
    lg::OperatorName.clear();
    lg::OperatorRights.clear();
}

QString DemoFlow::Db() const { return lg::DemoDbName; }

int DemoFlow::Count(const QString& sql) const { return lg::GetRecordCount(Db(), sql); }

// Stages build on each other: each one includes the work of those before it, and the comparisons
// rely on the order of the enum. The first failing statement ends the method with false and leaves
// what was already written.
bool DemoFlow::MakeDemoSet(Stage stage) {
    {
        // Lets the message boxes of the creation pass; the script ends with this block, so it does
        // not reach into later steps.
        plat::seam::Script s;
        s.AllowAny(plat::seam::Kind::Message);
        lg::NewZtInput in;
        in.name = lg::DemoZtName;
        const QDate today = plat::shell::Today();
        in.year = QString::number(today.year());
        in.month = QString::number(today.month());
        in.dwmc = lg::DemoDefaultCompany;
        in.dwzg = QStringLiteral("赵主管");
        in.dwkj = QStringLiteral("钱会计");
        in.dwsh = QStringLiteral("孙审核");
        in.dwjz = QStringLiteral("李记账");
        lg::Query q;
        if (!lg::OpenQuery(q, "lgFrm.mdb", "select * from zdGL0 where zdbh = 1")) return false;
        in.entry = q->AsString("zdbh") + "    " + q->AsString("mc");
        in.kjgs = q->AsString("kjgs");
        in.templateXls = q->AsString("bbXls");
        lg::CloseQuery(q);
        int id = 0;
        if (!lg::CreateNewZt(in, {}, &id)) return false;
    }
    lg::FindDemoZt(lg::DemoZtName);
    if (!lg::DemoZtFound || !lg::MarkDemoSet(lg::DemoDbName)) return false;
    // Looked up again because the set has been marked since the first search.
    lg::FindDemoZt(lg::DemoZtName);
    if (stage < kSetUp) return true;
    // Must come before the vouchers, whose insert copies `sx` from the account into each line.
    for (const lg::DemoKm& k : lg::DemoKmTable())
        if (!lg::ExecSqlArgs(Db(), "update kjkmGL set sx = ? where dm = ?", {k.attribute, k.code})) return false;
    // A name already present in its kind is skipped, so no second entry is made.
    for (const lg::DemoFz& f : lg::DemoFzTable()) {
        if (lg::GetRecordCount(
                Db(), "select id from fzkmGL where mc = '" + f.name + "' and" + lg::DemoFzKindCondition(f.kind)) > 0)
            continue;
        if (!lg::ExecSqlArgs(Db(), "insert into fzkmGL (bh, mc) values (?, ?)", {lg::DemoFzBh(f.kind), f.name}))
            return false;
    }
    if (stage < kVouchers) return true;
    for (const lg::DemoLine& l : lg::DemoLineTable()) {
        lg::Query f;
        // Stays 0 when the line names no subject or the name is not found.
        int fzdm = 0;
        if (!l.subject.isEmpty() && lg::OpenQueryArgs(f, Db(), "select id from fzkmGL where mc = ?", {l.subject}) &&
            !f->IsEmpty())
            fzdm = f->AsInteger("id");
        lg::CloseQuery(f);
        const double amount = l.amount.toDouble();
        const double qty = l.quantity.toDouble();
        // A line without a quantity gets price 0 and avoids the division.
        const double price = qty != 0 ? amount / qty : 0;
        // The account is passed twice, once for the line and once for the lookup of `sx`. Amount,
        // quantity and price go to one side and the other side gets zeros.
        if (!lg::ExecSqlArgs(Db(),
                             "insert into pzGL (year, month, day, pzh, XhInPzh, zy, kjdm, kjsx, fzdm1, jfje, dfje, "
                             "jfsl, jfdj, dfsl, dfdj, zdRen) values (?, ?, 1, ?, ?, ?, ?, "
                             "(select sx from kjkmGL where dm = ?), ?, ?, ?, ?, ?, ?, ?, ?)",
                             {lg::DemoBeginYear, lg::DemoBeginMonth, l.voucher, l.row, l.summary, l.account, l.account,
                              fzdm, l.debit ? amount : 0.0, l.debit ? 0.0 : amount, l.debit ? qty : 0.0,
                              l.debit ? price : 0.0, l.debit ? 0.0 : qty, l.debit ? 0.0 : price, lg::OperatorName}))
            return false;
    }
    return true;
}

namespace {

// Closes the innermost window or box the program is showing; false when there is none.
bool CloseTopModal() {
    // A message box goes before other modal windows. Anything that is not a QDialog gives false,
    // which also ends the closing loop in RunStep.
    QWidget* top = plat::CurrentMessageBox().box;
    if (!top) top = QApplication::activeModalWidget();
    auto* d = qobject_cast<QDialog*>(top);
    if (!d) return false;
    d->reject();
    return true;
}

}  // namespace

DemoStepRun DemoFlow::RunStep(int kind, int timeoutMs) {
    DemoStepRun run;
    lg::HoverLabel* button = demo ? demo->StepButton(kind) : nullptr;
    if (!button) {
        run.stuck = "no step button";
        return run;
    }
    opened.clear();
    // Taken before the click; a step counts as ended only if the window is back at this width.
    const int homeWidth = demo->HomeGeometry().width();
    QElapsedTimer clock;
    clock.start();
    QDialog* lastBox = nullptr;
    QElapsedTimer boxAge;
    bool started = false;
    // Watches from inside every loop the step runs: notes each box, answers the abort message,
    // and gives up on a box or window that nothing answers.
    // The box shows the abort text with its line breaks as "\n".
    const QString abortText = QString(lg::DemoAbortText()).replace('\r', '\n');
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const plat::ShownBox box = plat::CurrentMessageBox();
        // A change of pointer marks a new box, so each is noted once and its age starts again,
        // though the timer looks every 5 ms.
        if (box.box != lastBox) {
            lastBox = box.box;
            boxAge.start();
            if (box.box) run.boxes << box.text;
        }
        // Comes before the age check so that an abort is recorded as such and not as a box left
        // open.
        if (box.box && box.text == abortText) {
            run.aborted = true;
            box.box->reject();
            return;
        }
        if (box.box && boxAge.elapsed() > 3000) {
            run.stuck = "box left open: " + box.text;
            box.box->reject();
            return;
        }
        // Keeps acting on each later tick, closing one window at a time from the innermost
        // outwards, while `stuck` keeps the first report.
        if (clock.elapsed() > timeoutMs) {
            if (run.stuck.isEmpty()) {
                QWidget* m = QApplication::activeModalWidget();
                run.stuck = QString("timed out at kind %1 phase %2 tick %3 in %4")
                                .arg(lg::DemoKind)
                                .arg(lg::DemoPhase)
                                .arg(lg::DemoTick)
                                .arg(m ? m->metaObject()->className() : "no window");
            }
            if (demo) demo->sTxtStopClick();
            CloseTopModal();
        }
    });
    // Started before the click, because the click may run a modal loop and not return until its
    // windows close.
    watch.start();
    emit button->Clicked();
    started = demo && demo->TimerOn();
    // Settled means the demo timer is off and no window or box is open. The extra 30 seconds leave
    // the watch time to stop a step that ran over its limit.
    const bool settled = QTest::qWaitFor(
        [&] {
            return !demo || (!demo->TimerOn() && !QApplication::activeModalWidget() && !plat::CurrentMessageBox().box);
        },
        timeoutMs + 30000);
    if (!settled && run.stuck.isEmpty()) run.stuck = "the demo did not settle";
    while (CloseTopModal()) QApplication::processEvents();
    watch.stop();
    // Needs all of it: the timer was running after the click, no abort, nothing stuck, and the
    // demo window still there at its home width.
    run.ended = started && !run.aborted && run.stuck.isEmpty() && demo && demo->width() == homeWidth;
    run.opened = opened;
    return run;
}

}  // namespace lgtest
