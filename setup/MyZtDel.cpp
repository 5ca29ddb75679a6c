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

using namespace Qt::Literals::StringLiterals;

namespace lg {

namespace {

const QString kConfirmCaption = u"密码确认"_s;
const QString kDeletePrompt = u"请输入你进入本软件时在【操作员登录】界面的密码（是密码，不是代号！）："_s;

// Asks for the login password, masked; false when cancelled or wrong (after its message).
bool ConfirmPassword(const QString& prompt, const QString& wrong) {
    QString typed;
    if (!plat::InputPassword(kConfirmCaption, prompt, typed)) return false;
    if (MatchesOperatorPassword(typed)) return true;
    plat::ShowMessage(wrong);
    return false;
}

}  // namespace

QStringList ZtDelInfo(const plat::Dataset& zt) {
    const bool exists = QFileInfo::exists(NormalizeDbPath(zt.AsString("dbname").trimmed()));
    return {QString(),
            u"账套名称："_s + zt.AsString("mc"),
            u"单位名称："_s + zt.AsString("dwmc"),
            u"编码规则："_s + zt.AsString("kjgs"),
            u"启用年月："_s + zt.AsString("beginYear") + u"年"_s + zt.AsString("beginMonth") + u"月"_s,
            u"记账年月："_s + zt.AsString("jzYear") + u"年"_s + zt.AsString("jzMonth") + u"月"_s,
            u"数据库名："_s + zt.AsString("dbname") + (exists ? u"( 该文件存在 )"_s : u"( 该文件不存在 )"_s),
            zt.AsBoolean("Pause") ? u"账套状态：暂停"_s : u"账套状态：有效"_s};
}

bool SetZtPaused(qint64 id, bool paused) {
    return ShowTxError(RunSteps(u"lgSys.mdb"_s, {{u"UPDATE ztGL SET Pause=? WHERE id=?"_s, {paused ? 1 : 0, id}}}));
}

Check DeleteZt(qint64 id, const QString& dbName) {
    const QString path = dbName.trimmed().isEmpty() ? QString() : NormalizeDbPath(dbName.trimmed());
    const bool hasFile = !path.isEmpty() && QFileInfo::exists(path);
    // The database leaves its name first, so that the row is never removed while its books stay
    // reachable, nor the books while the row stays; a failure puts the name back.
    const QString aside = path + u".deleting"_s;
    if (hasFile) {
        if (plat::IsDbFileInUse(path))
            return Check::Refuse(u"该账套正在使用中（其数据库文件已被打开），无法删除！"_s + "\n\n" +
                                 u"请先关闭使用该账套的窗口或程序。"_s);
        QFile::remove(aside);
        if (!QFile::rename(path, aside))
            return Check::Refuse(u"该账套的数据库文件 "_s + path + u" 无法删除，账套未被删除！"_s);
    }
    if (!ShowTxError(RunSteps(u"lgSys.mdb"_s, {{u"DELETE FROM ztGL WHERE id=?"_s, {id}}}))) {
        if (hasFile) QFile::rename(aside, path);
        return Check::Refuse({});
    }
    if (hasFile) {
        plat::db::RemoveDbFile(aside);
        QFile::remove(path + u"-journal"_s);
        if (!plat::IsDbFileInUse(path)) QFile::remove(plat::LockFilePath(path));
        for (const QString& f : ZtReportDefinitions(SysDataDir, id) + ZtGeneratedReports(ReportDir, id)) QFile::remove(f);
    }
    return Check::Ok();
}

// ---- The window ---------------------------------------------------------------------------

TfrmZtDel::TfrmZtDel(QWidget* parent) : plat::Form(parent) {
    setObjectName(u"frmZtDel"_s);
    SetCaption(u"账套暂停(恢复)、删除"_s);
    KeyPreview = true;
    lblZT = new QLabel(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(u"ListBox1"_s);
    Memo1 = plat::ReadOnlyMemo(this, u"Memo1"_s, 300, 220);
    Memo1->setPlainText(u"所选账套的相关信息："_s);
    grpAction = new plat::RadioGroup({}, this);
    grpAction->SetItems({u"暂停(仍可查询；可恢复)"_s, u"恢复"_s, u"完全删除(不可恢复)"_s});
    rdoPause = grpAction->Button(0);
    rdoReuse = grpAction->Button(1);
    rdoDel = grpAction->Button(2);
    rdoPause->setObjectName(u"rdoPause"_s);
    rdoReuse->setObjectName(u"rdoReuse"_s);
    rdoDel->setObjectName(u"rdoDel"_s);
    rdoPause->setToolTip(u"暂停后若要恢复，则：\n如果暂停时间没有跨过本年度，则直接恢复即可；\n如果跨年度，则须在[日常业务--期末处理]中，\n"
                         "对该账套补做上年度12月份的这个功能，以产生新年度年初余额。"_s);
    rdoReuse->setToolTip(u"(请参见[暂停]的说明)"_s);
    btnOK = plat::NamedButton(this, u"btnOK"_s, u"确认"_s);
    btnClose = plat::NamedButton(this, u"btnClose"_s, u"退出"_s);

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
    FillZtListBox(dsZtZtDel, ListBox1, true);
    lblZT->setText(u"选择账套( 共 %1 个)"_s.arg(ListBox1->count()));
}

TfrmZtDel::~TfrmZtDel() { CloseQuery(dsZtZtDel); }

void TfrmZtDel::FormClose() {
    delete frmZtDel2;
    frmZtDel2 = nullptr;
}

void TfrmZtDel::Refill() {
    FillZtListBox(dsZtZtDel, ListBox1, true);
    Memo1->clear();
}

void TfrmZtDel::ListBox1Click() {
    const int row = ListBox1->currentRow();
    if (row < 0 || !dsZtZtDel || row >= dsZtZtDel->RecordCount()) return;
    dsZtZtDel->SetRecNo(row + 1);
    Memo1->setPlainText(ZtDelInfo(*dsZtZtDel).join('\n'));
}

void TfrmZtDel::btnOKClick() {
    const int action = grpAction->ItemIndex();
    if (action < 0) {
        plat::ShowMessage(u"请选择：暂停、恢复、或删除。"_s);
        return;
    }
    if (action == 2 && !HasRight(10, 16)) return;
    if (action == 0 && !HasRight(10, 17)) return;
    if (!dsZtZtDel || dsZtZtDel->IsEmpty()) return;
    if (ListBox1->currentRow() < 0 || ListBox1->currentRow() >= dsZtZtDel->RecordCount()) {
        plat::ShowMessage(u"请先选择一个账套。"_s);
        return;
    }
    dsZtZtDel->SetRecNo(ListBox1->currentRow() + 1);
    if (action == 2 && !OperatorIsAdmin) {
        plat::ShowMessage(u"对不起，您不是管理员身份，无法删除账套！"_s + "\n\n" +
                          u"注：是否具有管理员身份，可由具有管理员身份的操作员"_s + "\n\n" +
                          u"　　进入登录界面的【操作员管理】处查看。"_s + "\n\n" +
                          u"　　系统会确保至少有一个操作员具有管理员身份，"_s + "\n\n" + u"　　当前操作员不是管理员身份，"_s +
                          "\n\n" + u"　　但系统中肯定还有至少一个操作员，其具有管理员身份。"_s);
        return;
    }
    const qint64 id = dsZtZtDel->AsLargeInt("id");
    const bool paused = dsZtZtDel->AsBoolean("Pause");
    if (action == 0 || action == 1) {
        const bool pause = action == 0;
        if (paused != pause && SetZtPaused(id, pause)) {
            Refill();
            plat::ShowMessage(pause ? u"该账套已暂停使用，但仍可查询或恢复。"_s : u"该账套已恢复，可以使用。"_s);
        }
        grpAction->SetItemIndex(-1);
        return;
    }
    // Deleting is always confirmed, a set whose file is missing too: the row is all that is left
    // of it, and nothing brings it back.
    const QString dbName = dsZtZtDel->AsString("dbname");
    const bool hasFile = QFileInfo::exists(NormalizeDbPath(dbName.trimmed()));
    if (!plat::Ask(u"确实要删除该账套吗？"_s)) {
        grpAction->SetItemIndex(-1);
        return;
    }
    if (!ConfirmPassword(kDeletePrompt, u"密码不符，不能删除！"_s)) return;
    const Check done = DeleteZt(id, dbName);
    if (!done) {
        if (!done.message.isEmpty()) plat::ShowMessage(done.message);
        return;
    }
    Refill();
    plat::ShowMessage(hasFile ? u"该账套已被彻底删除！"_s : u"该账套已删除！"_s);
    grpAction->SetItemIndex(-1);
}

void TfrmZtDel::OpenHideDialog() {
    if (!HasRight(10, 18)) return;
    if (!ConfirmPassword(u"请输入你的登陆密码mm："_s, u"密码不符！"_s)) return;
    frmZtDel2 = new TfrmZtDel2(this);
    frmZtDel2->ShowModal();
    delete frmZtDel2;
    frmZtDel2 = nullptr;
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
    RunItemWindow<TfrmZtDel>(frmZtDel, [](TfrmZtDel&) { return HasRecords(dsZtZtDel); });
}

// ---- The hide dialog ----------------------------------------------------------------------

TfrmZtDel2::TfrmZtDel2(QWidget* parent) : plat::Form(parent) {
    setObjectName(u"frmZtDel2"_s);
    SetCaption(u"隐藏账套"_s);
    auto* note = new QLabel(u"将要隐藏的账套打勾并保存，\n反之，去掉打勾并保存即可。\n\n注：被隐藏的账套所有地方均不显示！"_s, this);
    chkZT = new QListWidget(this);
    chkZT->setObjectName(u"chkZT"_s);
    btnAll = plat::NamedButton(this, u"btnAll"_s, u"全选"_s);
    btnNone = plat::NamedButton(this, u"btnNone"_s, u"全不选"_s);
    btnInvert = plat::NamedButton(this, u"btnInvert"_s, u"反选"_s);
    btnSave = plat::NamedButton(this, u"btnSave"_s, u"保存"_s);
    btnCancel = plat::NamedButton(this, u"btnCancel"_s, u"放弃"_s);
    auto* v = new QVBoxLayout(this);
    v->addWidget(note);
    v->addWidget(chkZT, 1);
    v->addLayout(plat::ButtonRow({btnAll, btnNone, btnInvert}, false));
    v->addLayout(plat::ButtonRow({btnSave, btnCancel}));
    auto tickAll = [this](int how) {
        for (int i = 0; i < chkZT->count(); ++i) {
            QListWidgetItem* it = chkZT->item(i);
            const bool on = how == 2 ? it->checkState() != Qt::Checked : how == 1;
            it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    };
    connect(btnAll, &QPushButton::clicked, this, [=] { tickAll(1); });
    connect(btnNone, &QPushButton::clicked, this, [=] { tickAll(0); });
    connect(btnInvert, &QPushButton::clicked, this, [=] { tickAll(2); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
}

void TfrmZtDel2::FormShow() {
    chkZT->clear();
    if (!OpenQuery(m_zt, u"lgSys.mdb"_s, u"select * from ztGL"_s)) return;
    if (m_zt->IsEmpty()) {
        plat::ShowMessage(u"系统中没有账套！"_s);
        return;
    }
    for (m_zt->First(); !m_zt->Eof(); m_zt->Next()) {
        auto* it = new QListWidgetItem(m_zt->AsString("mc"), chkZT);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(m_zt->AsBoolean("IsSelect") ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmZtDel2::FormClose() { CloseQuery(m_zt); }

void TfrmZtDel2::btnSaveClick() {
    if (!m_zt) return;
    // Entry n is row n of the query: each set by its id, whatever its name.
    SqlSteps steps;
    for (int i = 0; i < chkZT->count() && i < m_zt->RecordCount(); ++i) {
        m_zt->SetRecNo(i + 1);
        steps << SqlStep{u"UPDATE ztGL SET IsSelect=? WHERE id=?"_s,
                         {chkZT->item(i)->checkState() == Qt::Checked ? 1 : 0, m_zt->AsLargeInt("id")}};
    }
    if (!RunSteps(u"lgSys.mdb"_s, steps).ok) {
        plat::ShowMessage(u"保存失败！"_s);
        return;
    }
    plat::ShowMessage(u"保存成功！"_s);
    SetModalResult(plat::mrOk);
}

}  // namespace lg
