#include "setup/MyZtModi.h"

#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyPubFuns.h"
#include "core/MyPyWb.h"
#include "core/ui/MyMainItems.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"

namespace lg {

const QList<ZtInfoField>& ZtInfoFields() {
    static const QList<ZtInfoField> fields = {
        {"Edit0", "账套名称", "mc", 20, "账套名称不能与其他账套的名称重复；不能超过10个汉字；本项必须填写"},
        {"Edit1", "单位名称", "dwmc", 50, "单位名称将被用于凭证/账簿/报表的某些地方；不能超过25个汉字；本项必须填写"},
        {"Edit2", "单位主管", "dwzg", 8, "不能超过四个汉字；在制作报表时，你可能需要该信息；本项可以不填"},
        {"Edit3", "会计主管", "dwkj", 8, "不能超过四个汉字；在制作报表时，你可能需要该信息；本项可以不填"},
        {"Edit4", "审核人", "dwsh", 8, "[ 审核人 ] 将被作为凭证的审核人自动写入凭证；不能超过四个汉字；本项可以不填"},
        {"Edit5", "记帐人", "dwjz", 8, "不能超过四个汉字；本项可以不填"},
        {"Edit6", "单位地址", "address", 50, "不能超过25个汉字；本项可以不填"},
        {"Edit7", "邮编", "post", 6, "不能超过 6个数字；本项可以不填"},
        {"Edit8", "电话", "tel", 20, "不能超过20个数字或符号；本项可以不填"},
        {"Edit9", "传真", "fax", 20, "不能超过20个数字或符号；本项可以不填"},
        {"Edit11", "开户行", "bankDetail", 30, "不能超过15个汉字；本项可以不填"},
        {"Edit12", "银行账号", "bankNumber", 30, "不能超过30个数字或符号；本项可以不填"},
        {"Edit13", "备注", "bz", 20, "不能超过10个汉字；本项可以不填"},
    };
    return fields;
}

Check SaveZtInfo(qint64 id, QStringList values) {
    values[0] = values[0].trimmed();
    values[1] = values[1].trimmed();
    if (!CheckChars(QStringLiteral("账套名称"), values[0], -1, 4, 20, QStringLiteral("-1"), QStringLiteral("-1")))
        return Check::Refuse({});
    if (!CheckChars(QStringLiteral("单位名称"), values[1], -1, 8, 50, QStringLiteral("-1"), QStringLiteral("-1")))
        return Check::Refuse({});
    // Every set counts, hidden and paused ones too: a name is the set's identity in every list.
    Query zt;
    if (!OpenQuery(zt, QStringLiteral("lgSys.mdb"), QStringLiteral("select id, mc from ztGL")))
        return Check::Refuse({});
    for (zt->First(); !zt->Eof(); zt->Next())
        if (zt->AsLargeInt("id") != id && zt->AsString("mc").trimmed() == values[0])
            return Check::Refuse(QStringLiteral("已经存在同名账套！请更换账套名称。"));
    QStringList sets;
    QVariantList binds;
    for (int i = 0; i < ZtInfoFields().size(); ++i) {
        sets << QString::fromLatin1(ZtInfoFields()[i].column) + QStringLiteral("=?");
        binds << values.value(i);
    }
    binds << GetPyCode(values[0], 1, 8) << GetWbCode(values[0], 1, 8) << id;
    if (!RunSteps(QStringLiteral("lgSys.mdb"),
                  {{QStringLiteral("UPDATE ztGL SET %1, py=?, wb=? WHERE id=?").arg(sets.join(',')), binds}})
             .ok)
        return Check::Refuse(QStringLiteral("保存失败！"));
    return Check::Ok();
}

namespace {

QString Padded(qint64 n) { return (QStringLiteral("00000000") + QString::number(n)).right(8); }

bool WriteOrder(const QList<QPair<qint64, QString>>& keys) {
    SqlSteps steps;
    for (const auto& [id, xh] : keys) steps << SqlStep{QStringLiteral("UPDATE ztGL SET xh=? WHERE id=?"), {xh, id}};
    return ShowTxError(RunSteps(QStringLiteral("lgSys.mdb"), steps));
}

// The sets the sorting buttons order: those the window lists, paused ones included.
QList<QPair<qint64, QString>> ListedSets() {
    QList<QPair<qint64, QString>> out;
    Query zt;
    if (OpenQuery(zt, QStringLiteral("lgSys.mdb"), QStringLiteral("select id, mc from ztGL where not IsSelect")))
        for (zt->First(); !zt->Eof(); zt->Next()) out.append({zt->AsLargeInt("id"), zt->AsString("mc")});
    return out;
}

}  // namespace

bool SaveZtOrder(const QList<qint64>& ids) {
    QList<QPair<qint64, QString>> keys;
    for (int i = 0; i < ids.size(); ++i) keys.append({ids[i], Padded(i)});
    return WriteOrder(keys);
}

bool SortZtByCreation(bool ascending) {
    QList<QPair<qint64, QString>> keys;
    for (const auto& [id, mc] : ListedSets()) keys.append({id, Padded(ascending ? id : 999999 - id)});
    return WriteOrder(keys);
}

bool SortZtByPinyin() {
    QList<QPair<qint64, QString>> keys;
    for (const auto& [id, mc] : ListedSets())
        keys.append({id, (GetPyCode(mc, 1, 8) + QStringLiteral("00000000")).left(8)});
    return WriteOrder(keys);
}

// ---- The window ---------------------------------------------------------------------------

TfrmZtModi::TfrmZtModi(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmZtModi"));
    SetCaption(QStringLiteral("修改账套信息"));
    lblZT = new QLabel(this);
    lblHint = new QLabel(this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);
    lstZT = new QListWidget(this);
    lstZT->setObjectName(QStringLiteral("lstZT"));
    lstZT->setToolTip(QStringLiteral("可以拖动排序账套；\n\n排序后保存后，\n\n今后各个地方均按此顺序显示账套"));
    lstZT->setDragDropMode(QAbstractItemView::InternalMove);
    lstZT->viewport()->installEventFilter(this);
    // The window light grey, the panel of the boxes lighter.
    setStyleSheet(
        QStringLiteral("QDialog { background: rgb(211,211,211); } "
                       "QWidget#pnlBoxes { background: rgb(235,235,235); }"));
    auto* boxes = new QWidget(this);
    boxes->setObjectName(QStringLiteral("pnlBoxes"));
    boxes->setAttribute(Qt::WA_StyledBackground);
    auto* grid = new QGridLayout(boxes);
    int row = 0;
    for (const ZtInfoField& f : ZtInfoFields()) {
        QLineEdit* e = plat::ByteEdit(this, QString::fromLatin1(f.box), f.bytes);
        e->installEventFilter(this);
        Edits.append(e);
        plat::LabeledRow(grid, row++, QString::fromUtf8(f.caption), e);
    }
    btnSave = plat::NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存"));
    btnOrder1 = plat::NamedButton(this, QStringLiteral("btnOrder1"), QStringLiteral("按账套创建时间排序"));
    btnOrder2 = plat::NamedButton(this, QStringLiteral("btnOrder2"), QStringLiteral("按账套名称拼音排序"));
    btnClose = plat::NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));
    auto* left = new QVBoxLayout;
    left->addWidget(lblZT);
    left->addWidget(lstZT, 1);
    left->addLayout(plat::ButtonRow({btnOrder1, btnOrder2}, false));
    auto* right = new QVBoxLayout;
    right->addWidget(boxes);
    right->addWidget(lblHint);
    right->addStretch(1);
    right->addLayout(plat::ButtonRow({btnSave, btnClose}));
    auto* h = new QHBoxLayout(this);
    h->addLayout(left, 1);
    h->addLayout(right, 2);
    connect(lstZT, &QListWidget::itemClicked, this, [this] { lstZTClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnOrder1, &QPushButton::clicked, this, [this] { btnOrder1Click(); });
    connect(btnOrder2, &QPushButton::clicked, this, [this] { btnOrder2Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    Fill(false);
}

TfrmZtModi::~TfrmZtModi() { CloseQuery(dsZtZtModi); }

void TfrmZtModi::Fill(bool withPaused) {
    FillZtListBox(dsZtZtModi, lstZT, withPaused);
    // Each item carries its set's id, which stays with it when items change places.
    if (dsZtZtModi)
        for (int i = 0; i < lstZT->count() && i < dsZtZtModi->RecordCount(); ++i) {
            dsZtZtModi->SetRecNo(i + 1);
            lstZT->item(i)->setData(Qt::UserRole, dsZtZtModi->AsLargeInt("id"));
        }
    lblZT->setText(QStringLiteral("选择账套( 共 %1 个)").arg(lstZT->count()));
}

void TfrmZtModi::lstZTClick() {
    QListWidgetItem* item = lstZT->currentItem();
    if (!item || !dsZtZtModi) return;
    if (!dsZtZtModi->Locate(QStringLiteral("id"), item->data(Qt::UserRole))) return;
    m_id = dsZtZtModi->AsLargeInt("id");
    m_dbFile = dsZtZtModi->AsString("dbname").trimmed();
    if (!ZtDbFileExists(m_dbFile, true)) {
        m_dbFile.clear();
        return;
    }
    for (int i = 0; i < Edits.size(); ++i) Edits[i]->setText(dsZtZtModi->AsString(ZtInfoFields()[i].column));
    lblHint->clear();
}

void TfrmZtModi::lstZTDragDrop(int from, int to) {
    if (from < 0 || to < 0 || from >= lstZT->count() || to >= lstZT->count()) return;
    QListWidgetItem *a = lstZT->item(from), *b = lstZT->item(to);
    const QString text = a->text();
    const QVariant id = a->data(Qt::UserRole);
    a->setText(b->text());
    a->setData(Qt::UserRole, b->data(Qt::UserRole));
    b->setText(text);
    b->setData(Qt::UserRole, id);
    lstZT->setCurrentItem(b);
    m_reordered = true;
}

void TfrmZtModi::btnSaveClick() {
    if (!lstZT->currentItem() || m_dbFile.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请选择一个账套"));
        return;
    }
    if (m_reordered) {
        QList<qint64> ids;
        for (int i = 0; i < lstZT->count(); ++i) ids << lstZT->item(i)->data(Qt::UserRole).toLongLong();
        if (!SaveZtOrder(ids)) return;
        m_reordered = false;
        lstZT->setCurrentItem(nullptr);
        lstZT->clearSelection();
        plat::ShowMessage(QStringLiteral("排序完毕"));
        return;
    }
    QStringList values;
    for (QLineEdit* e : Edits) values << e->text();
    Edits[0]->setText(values[0].trimmed());
    Edits[1]->setText(values[1].trimmed());
    const Check saved = SaveZtInfo(m_id, values);
    if (!saved) {
        if (!saved.message.isEmpty()) plat::ShowMessage(saved.message);
        return;
    }
    plat::ShowMessage(QStringLiteral("保存完毕！"));
    const qint64 id = m_id;
    Fill(true);
    for (int i = 0; i < lstZT->count(); ++i)
        if (lstZT->item(i)->data(Qt::UserRole).toLongLong() == id) lstZT->setCurrentRow(i);
}

void TfrmZtModi::btnOrder1Click() {
    const bool ascending = ZtModiOrderAscending;
    ZtModiOrderAscending = !ZtModiOrderAscending;
    if (!SortZtByCreation(ascending)) return;
    m_reordered = false;
    Fill(true);
    plat::ShowMessage(QStringLiteral("排序完毕！"));
}

void TfrmZtModi::btnOrder2Click() {
    ZtModiOrderAscending = !ZtModiOrderAscending;
    if (!SortZtByPinyin()) return;
    m_reordered = false;
    Fill(true);
    plat::ShowMessage(QStringLiteral("排序完毕！"));
}

bool TfrmZtModi::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const int i = Edits.indexOf(qobject_cast<QLineEdit*>(watched));
        if (i >= 0) lblHint->setText(QString::fromUtf8(ZtInfoFields()[i].hint));
    }
    if (watched == lstZT->viewport() && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        QListWidgetItem* target = lstZT->itemAt(drop->position().toPoint());
        if (target && lstZT->currentItem()) lstZTDragDrop(lstZT->currentRow(), lstZT->row(target));
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
        return true;
    }
    return plat::Form::eventFilter(watched, event);
}

void RunZtModi() {
    RunItemWindow<TfrmZtModi>(frmZtModi, [](TfrmZtModi&) { return HasRecords(dsZtZtModi); });
}

}  // namespace lg
