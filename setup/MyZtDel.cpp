/*
 * Pauses, resumes, deletes and hides account sets by changing their rows in ztGL of "lgSys.mdb";
 * deleting takes the set's files along. The main window lists the sets from the shared query
 * dsZtZtDel, where list row n is record n + 1, so a handler moves the query to the selected row
 * before it reads the set's fields, and the list is refilled after a change. Deleting passes the
 * rights, administrator, question and password checks before DeleteZt touches a file. The hide
 * dialog keeps a query of its own open from show to close, because saving takes the ids from it.
 */
#include "setup/MyZtDel.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MyRights.h"
#include "platform/db/DbFile.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "setup/MyZtFiles.h"

namespace lg {

namespace {

const QString kConfirmCaption = QStringLiteral("密码确认");
const QString kDeletePrompt = QStringLiteral("请输入你进入本软件时在【操作员登录】界面的密码（是密码，不是代号！）：");

// Asks for the login password, masked; false when cancelled or wrong (after its message).
bool ConfirmPassword(const QString& prompt, const QString& wrong) {
    QString typed;
    // Cancelling ends silently; only a wrong password shows a message, so callers simply return on
    // false.
    if (!plat::InputPassword(kConfirmCaption, prompt, typed)) return false;
    if (ConfirmOperatorPassword(typed)) return true;
    plat::ShowMessage(wrong);
    return false;
}

}  // namespace

// Describes the current record of zt, so the caller positions the query first. The empty first
// entry gives a blank line at the top once the lines are joined.
QStringList ZtDelInfo(const plat::Dataset& zt) {
    // The name is trimmed and resolved only for this file test; the line shown to the user carries
    // the field as stored.
    const bool exists = QFileInfo::exists(NormalizeDbPath(zt.AsString("dbname").trimmed()));
    return {QString(),
            QStringLiteral("账套名称：") + zt.AsString("mc"),
            QStringLiteral("单位名称：") + zt.AsString("dwmc"),
            QStringLiteral("编码规则：") + zt.AsString("kjgs"),
            QStringLiteral("启用年月：") + zt.AsString("beginYear") + QStringLiteral("年") + zt.AsString("beginMonth") +
                QStringLiteral("月"),
            QStringLiteral("记账年月：") + zt.AsString("jzYear") + QStringLiteral("年") + zt.AsString("jzMonth") +
                QStringLiteral("月"),
            QStringLiteral("数据库名：") + zt.AsString("dbname") +
                (exists ? QStringLiteral("( 该文件存在 )") : QStringLiteral("( 该文件不存在 )")),
            zt.AsBoolean("Pause") ? QStringLiteral("账套状态：暂停") : QStringLiteral("账套状态：有效")};
}

bool SetZtPaused(qint64 id, bool paused) {
    // The flag is bound as 1 or 0. ShowTxError has already reported a failure, so btnOKClick adds
    // no message of its own.
    return ShowTxError(RunSteps(QStringLiteral("lgSys.mdb"),
                                {{QStringLiteral("UPDATE ztGL SET Pause=? WHERE id=?"), {paused ? 1 : 0, id}}}));
}

// Ends in one of three ways: Ok, a refusal with a message for the caller to show, or a refusal
// with an empty message when the database error was already shown.
Check DeleteZt(qint64 id, const QString& dbName) {
    // A blank dbName stays an empty path instead of being resolved to one; hasFile is then false,
    // and only the row and the report files are deleted.
    const QString path = dbName.trimmed().isEmpty() ? QString() : NormalizeDbPath(dbName.trimmed());
    const bool hasFile = !path.isEmpty() && QFileInfo::exists(path);
    // What could keep the file from going is tested before anything changes: a file in use, or a
    // folder in which nothing can be deleted.
    if (hasFile && plat::IsDbFileInUse(path))
        return Check::Refuse(QStringLiteral("该账套正在使用中（其数据库文件已被打开），无法删除！") + "\n\n" +
                             QStringLiteral("请先关闭使用该账套的窗口或程序。"));
    // Prepared once because two places return it: the folder test below and the loop, when the
    // database itself will not move.
    const Check cannot =
        Check::Refuse(QStringLiteral("该账套的数据库文件 ") + path + QStringLiteral(" 无法删除，账套未被删除！"));
    // Renaming or removing a file needs write permission on its folder, not on the file, so the
    // folder is what gets tested.
    if (hasFile && !QFileInfo(QFileInfo(path).absolutePath()).isWritable()) return cannot;
    // The files go aside under names of their own first, the row goes next, and the files last: a
    // file that will not move keeps the set as it was, and after a program that died half-way
    // start-up puts the files back while the row is there and removes them once it is gone.
    QStringList paths;
    // The database comes first in the list: if it cannot be moved, no report file has been touched
    // yet.
    if (hasFile) paths << path;
    paths << ZtReportDefinitions(SysDataDir, id) << ZtGeneratedReports(ReportDir, id);
    // The entries keep their files locked until the row is gone, so a start-up clean-up running in
    // another process skips them.
    std::vector<std::unique_ptr<HeldZtFile>> aside;
    // Undoes the moves, last one first, by cutting the suffix off the current path:
    // "lg7.mdb.deleting" becomes "lg7.mdb" again.
    auto putBack = [&] {
        for (auto it = aside.rbegin(); it != aside.rend(); ++it)
            (*it)->MoveTo((*it)->Path().chopped(kZtDeleting.size()));
    };
    for (const QString& f : paths) {
        auto held = std::make_unique<HeldZtFile>();
        // Hold fails at once when another holder has the file locked. The lock belongs to the open
        // file and not to its name, so it survives the rename.
        if (!held->Hold(f) || !held->MoveTo(f + kZtDeleting)) {
            // The file that failed is not in aside yet and still has its old name; only the ones
            // moved before it need to go back.
            putBack();
            if (f == path) return cannot;
            return Check::Refuse(QStringLiteral("该账套的文件 ") + f + QStringLiteral(" 无法删除，账套未被删除！"));
        }
        aside.push_back(std::move(held));
        ZtWriteStep();
    }
    // This is the turning point: until the row is deleted every file can be put back, afterwards
    // the files may only be removed.
    if (!ShowTxError(RunSteps(QStringLiteral("lgSys.mdb"), {{QStringLiteral("DELETE FROM ztGL WHERE id=?"), {id}}}))) {
        putBack();
        // The message is empty because ShowTxError has shown the error; btnOKClick then stays
        // quiet and only refills the list.
        return Check::Refuse({});
    }
    ZtWriteStep();
    // Each path now ends in the deleting suffix, so Remove deletes the file under that name and
    // then gives up its lock.
    for (auto& held : aside) {
        held->Remove();
        ZtWriteStep();
    }
    // What the engine and the layer kept beside the database goes with it.
    if (hasFile) plat::db::RemoveDbFile(path);
    return Check::Ok();
}

// ---- The window ---------------------------------------------------------------------------

TfrmZtDel::TfrmZtDel(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmZtDel"));
    SetCaption(QStringLiteral("账套暂停(恢复)、删除"));
    KeyPreview = true;
    lblZT = new QLabel(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Memo1 = plat::ReadOnlyMemo(this, QStringLiteral("Memo1"), 300, 220);
    Memo1->setPlainText(QStringLiteral("所选账套的相关信息："));
    grpAction = new plat::RadioGroup({}, this);
    // The order of these items fixes the action numbers that btnOKClick tests: 0 pauses, 1
    // resumes, 2 deletes.
    grpAction->SetItems(
        {QStringLiteral("暂停(仍可查询；可恢复)"), QStringLiteral("恢复"), QStringLiteral("完全删除(不可恢复)")});
    rdoPause = grpAction->Button(0);
    rdoReuse = grpAction->Button(1);
    rdoDel = grpAction->Button(2);
    rdoPause->setObjectName(QStringLiteral("rdoPause"));
    rdoReuse->setObjectName(QStringLiteral("rdoReuse"));
    rdoDel->setObjectName(QStringLiteral("rdoDel"));
    rdoPause->setToolTip(
        QStringLiteral("暂停后若要恢复，则：\n如果暂停时间没有跨过本年度，则直接恢复即可；\n如果跨年度，则须在["
                       "日常业务--期末处理]中，\n"
                       "对该账套补做上年度12月份的这个功能，以产生新年度年初余额。"));
    rdoReuse->setToolTip(QStringLiteral("(请参见[暂停]的说明)"));
    btnOK = plat::NamedButton(this, QStringLiteral("btnOK"), QStringLiteral("确认"));
    btnClose = plat::NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));

    auto* left = new QVBoxLayout;
    left->addWidget(lblZT);
    left->addWidget(ListBox1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(Memo1, 1);
    right->addWidget(grpAction);
    right->addLayout(plat::ButtonRow({btnOK, btnClose}));
    auto* h = new QHBoxLayout(this);
    h->addLayout(left, 1);
    h->addLayout(right, 1);

    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    // The fill must come before the label text, which takes its number of sets from the filled
    // list.
    FillZtListBox(dsZtZtDel, ListBox1, true);
    lblZT->setText(QStringLiteral("选择账套( 共 %1 个)").arg(ListBox1->count()));
}

// The query is a namespace variable that outlives the window, so it has to be closed here
// explicitly.
TfrmZtDel::~TfrmZtDel() { CloseQuery(dsZtZtDel); }

// The pointer is cleared after the delete so that nothing uses or deletes the dialog again; with
// no dialog open the delete of null does nothing.
void TfrmZtDel::FormClose() {
    delete frmZtDel2;
    frmZtDel2 = nullptr;
}

// The memo is emptied too, since the set it described may have changed or gone.
void TfrmZtDel::Refill() {
    FillZtListBox(dsZtZtDel, ListBox1, true);
    Memo1->clear();
}

void TfrmZtDel::ListBox1Click() {
    const int row = ListBox1->currentRow();
    // Covers a click with no current row, a query that is not open and a list longer than the
    // query.
    if (row < 0 || !dsZtZtDel || row >= dsZtZtDel->RecordCount()) return;
    // Record numbers start at 1 and list rows at 0, so the first entry is record 1.
    dsZtZtDel->SetRecNo(row + 1);
    Memo1->setPlainText(ZtDelInfo(*dsZtZtDel).join('\n'));
}

void TfrmZtDel::btnOKClick() {
    const int action = grpAction->ItemIndex();
    // No radio button is chosen. Finished actions reset the group to -1, so the next one must be
    // picked afresh.
    if (action < 0) {
        plat::ShowMessage(QStringLiteral("请选择：暂停、恢复、或删除。"));
        return;
    }
    if (action == 2 && !HasRight(10, 16)) return;
    if (action == 0 && !HasRight(10, 17)) return;
    // With no sets at all the click ends silently; the message below is for a list in which
    // nothing is selected.
    if (!dsZtZtDel || dsZtZtDel->IsEmpty()) return;
    if (ListBox1->currentRow() < 0 || ListBox1->currentRow() >= dsZtZtDel->RecordCount()) {
        plat::ShowMessage(QStringLiteral("请先选择一个账套。"));
        return;
    }
    dsZtZtDel->SetRecNo(ListBox1->currentRow() + 1);
    // Deleting takes administrator status on top of the right tested above.
    if (action == 2 && !OperatorIsAdmin) {
        plat::ShowMessage(QStringLiteral("对不起，您不是管理员身份，无法删除账套！") + "\n\n" +
                          QStringLiteral("注：是否具有管理员身份，可由具有管理员身份的操作员") + "\n\n" +
                          QStringLiteral("　　进入登录界面的【操作员管理】处查看。") + "\n\n" +
                          QStringLiteral("　　系统会确保至少有一个操作员具有管理员身份，") + "\n\n" +
                          QStringLiteral("　　当前操作员不是管理员身份，") + "\n\n" +
                          QStringLiteral("　　但系统中肯定还有至少一个操作员，其具有管理员身份。"));
        return;
    }
    const qint64 id = dsZtZtDel->AsLargeInt("id");
    const bool paused = dsZtZtDel->AsBoolean("Pause");
    if (action == 0 || action == 1) {
        const bool pause = action == 0;
        // A set already in the wanted state is neither written nor reported: pausing a paused set
        // compares true with true and skips SetZtPaused. The choice is cleared either way.
        if (paused != pause && SetZtPaused(id, pause)) {
            Refill();
            plat::ShowMessage(pause ? QStringLiteral("该账套已暂停使用，但仍可查询或恢复。")
                                    : QStringLiteral("该账套已恢复，可以使用。"));
        }
        grpAction->SetItemIndex(-1);
        return;
    }
    // Deleting is always confirmed, a set whose file is missing too: the row is all that is left
    // of it, and nothing brings it back.
    const QString dbName = dsZtZtDel->AsString("dbname");
    // Must be read before DeleteZt, when the file is still there; it only selects the closing
    // message.
    const bool hasFile = QFileInfo::exists(NormalizeDbPath(dbName.trimmed()));
    if (!plat::Ask(QStringLiteral("确实要删除该账套吗？"))) {
        grpAction->SetItemIndex(-1);
        return;
    }
    if (!ConfirmPassword(kDeletePrompt, QStringLiteral("密码不符，不能删除！"))) return;
    const Check done = DeleteZt(id, dbName);
    if (!done) {
        if (!done.message.isEmpty()) plat::ShowMessage(done.message);
        // Refused deletions refill as well, so the list shows what the registry holds now.
        Refill();
        return;
    }
    Refill();
    plat::ShowMessage(hasFile ? QStringLiteral("该账套已被彻底删除！") : QStringLiteral("该账套已删除！"));
    grpAction->SetItemIndex(-1);
}

void TfrmZtDel::OpenHideDialog() {
    if (!HasRight(10, 18)) return;
    if (!ConfirmPassword(QStringLiteral("请输入你的登陆密码mm："), QStringLiteral("密码不符！"))) return;
    frmZtDel2 = new TfrmZtDel2(this);
    frmZtDel2->ShowModal();
    delete frmZtDel2;
    frmZtDel2 = nullptr;
    // Saving in the dialog can change which sets are hidden, and hidden ones do not belong in this
    // list.
    Refill();
}

bool TfrmZtDel::PreviewKey(QKeyEvent* event) {
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_F8) {
        OpenHideDialog();
        return true;
    }
    return false;
}

void RunZtDel() {
    // The condition is tested on a window that already exists, because its constructor is what
    // fills dsZtZtDel.
    RunItemWindow<TfrmZtDel>(frmZtDel, [](TfrmZtDel&) { return HasRecords(dsZtZtDel); });
}

// ---- The hide dialog ----------------------------------------------------------------------

TfrmZtDel2::TfrmZtDel2(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmZtDel2"));
    SetCaption(QStringLiteral("隐藏账套"));
    auto* note = new QLabel(
        QStringLiteral("将要隐藏的账套打勾并保存，\n反之，去掉打勾并保存即可。\n\n注：被隐藏的账套所有地方均不显示！"),
        this);
    chkZT = new QListWidget(this);
    chkZT->setObjectName(QStringLiteral("chkZT"));
    btnAll = plat::NamedButton(this, QStringLiteral("btnAll"), QStringLiteral("全选"));
    btnNone = plat::NamedButton(this, QStringLiteral("btnNone"), QStringLiteral("全不选"));
    btnInvert = plat::NamedButton(this, QStringLiteral("btnInvert"), QStringLiteral("反选"));
    btnSave = plat::NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存"));
    btnCancel = plat::NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("放弃"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(note);
    v->addWidget(chkZT, 1);
    v->addLayout(plat::ButtonRow({btnAll, btnNone, btnInvert}, false));
    v->addLayout(plat::ButtonRow({btnSave, btnCancel}));
    // One helper serves three buttons: 1 ticks every entry, 0 clears every entry, 2 turns each one
    // round.
    auto tickAll = [this](int how) {
        for (int i = 0; i < chkZT->count(); ++i) {
            QListWidgetItem* it = chkZT->item(i);
            // For 2 the new state is the opposite of the present one; otherwise it is on only when
            // how is 1.
            const bool on = how == 2 ? it->checkState() != Qt::Checked : how == 1;
            it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    };
    // Captured by value because tickAll is local to the constructor; a reference to it would
    // dangle by the time a button is clicked.
    connect(btnAll, &QPushButton::clicked, this, [=] { tickAll(1); });
    connect(btnNone, &QPushButton::clicked, this, [=] { tickAll(0); });
    connect(btnInvert, &QPushButton::clicked, this, [=] { tickAll(2); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
}

void TfrmZtDel2::FormShow() {
    chkZT->clear();
    // No filter on Pause or IsSelect: a hidden set must appear here, or it could never be
    // unticked.
    if (!OpenQuery(m_zt, QStringLiteral("lgSys.mdb"), QStringLiteral("select * from ztGL"))) return;
    if (m_zt->IsEmpty()) {
        plat::ShowMessage(QStringLiteral("系统中没有账套！"));
        return;
    }
    for (m_zt->First(); !m_zt->Eof(); m_zt->Next()) {
        // Passing chkZT as parent appends the entry and hands it to the list, which keeps entries
        // in the order of the query's rows.
        auto* it = new QListWidgetItem(m_zt->AsString("mc"), chkZT);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(m_zt->AsBoolean("IsSelect") ? Qt::Checked : Qt::Unchecked);
    }
}

// The query may close only now, as btnSaveClick reads the ids from it while the dialog is up.
void TfrmZtDel2::FormClose() { CloseQuery(m_zt); }

void TfrmZtDel2::btnSaveClick() {
    // Without an open query there are no ids to save to, which is the case when FormShow could not
    // open it.
    if (!m_zt) return;
    // Entry n is row n of the query: each set by its id, whatever its name.
    SqlSteps steps;
    for (int i = 0; i < chkZT->count() && i < m_zt->RecordCount(); ++i) {
        m_zt->SetRecNo(i + 1);
        // Every listed set gets a step, changed or not, so the ticks on screen are written as a
        // whole.
        steps << SqlStep{QStringLiteral("UPDATE ztGL SET IsSelect=? WHERE id=?"),
                         {chkZT->item(i)->checkState() == Qt::Checked ? 1 : 0, m_zt->AsLargeInt("id")}};
    }
    // After a failure the dialog stays open with its ticks, so saving can be tried again; only
    // success closes it.
    if (!RunSteps(QStringLiteral("lgSys.mdb"), steps).ok) {
        plat::ShowMessage(QStringLiteral("保存失败！"));
        return;
    }
    plat::ShowMessage(QStringLiteral("保存成功！"));
    SetModalResult(plat::mrOk);
}

}  // namespace lg
