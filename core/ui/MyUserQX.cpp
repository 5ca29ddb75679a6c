#include "core/ui/MyUserQX.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/MyPubStatus.h"
#include "core/ui/MyRights.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"

namespace lg {

QString OperatorLine(const QString& code, const QString& name) { return code.leftJustified(6, ' ', true) + name; }

QList<bool> RightsTicks(const QString& rights, int rows) {
    const QString padded = PadRights(rights);
    QList<bool> ticks;
    for (int i = 0; i < rows; ++i) ticks.append(i < padded.size() && padded[i] == '1');
    return ticks;
}

QString RightsFromTicks(const QList<bool>& ticks) {
    QString s;
    for (bool t : ticks) s += t ? '1' : '0';
    return PadRights(s);
}

TfrmUserQX::TfrmUserQX(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmUserQX"));
    SetCaption(QStringLiteral("操作员权限设置"));

    lstOperators = new QListWidget(this);
    lstOperators->setObjectName(QStringLiteral("lstOperators"));
    QFont mono = lstOperators->font();
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFamily(QStringLiteral("monospace"));
    lstOperators->setFont(mono);
    lblSet = new QLabel(QStringLiteral("请设置："), this);
    lblSet->setObjectName(QStringLiteral("lblSet"));
    chkRights = new QListWidget(this);
    chkRights->setObjectName(QStringLiteral("chkRights"));
    btnSave = plat::NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存"));
    btnExit = plat::NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"));

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("现有操作员如下："), this));
    left->addWidget(lstOperators);
    auto* right = new QVBoxLayout;
    right->addWidget(lblSet);
    right->addWidget(chkRights);
    right->addLayout(plat::ButtonRow({btnSave, btnExit}));
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(right, 1);
    resize(560, 520);

    OpenQuery(qryOperators, QStringLiteral("lgSys.mdb"), QStringLiteral("select * from urGL order by mc"));
    if (qryOperators && qryOperators->Active())
        for (qryOperators->First(); !qryOperators->Eof(); qryOperators->Next())
            lstOperators->addItem(
                OperatorLine(qryOperators->AsString("bh").trimmed(), qryOperators->AsString("mc").trimmed()));
    if (RightsTable.isEmpty()) InitRightsTable();
    for (const RightsRow& row : RightsTable) {
        auto* item = new QListWidgetItem(row.caption, chkRights);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    btnSave->setEnabled(false);

    // An operator chosen with the arrow keys is chosen as much as a clicked one.
    connect(lstOperators, &QListWidget::itemClicked, this, &TfrmUserQX::lstOperatorsClick);
    connect(lstOperators, &QListWidget::itemSelectionChanged, this, &TfrmUserQX::lstOperatorsClick);
    connect(chkRights, &QListWidget::itemChanged, this, &TfrmUserQX::chkRightsClickCheck);
    connect(btnSave, &QPushButton::clicked, this, &TfrmUserQX::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
}

TfrmUserQX::~TfrmUserQX() {
    // The list empties while the window goes; its members are gone by then.
    lstOperators->blockSignals(true);
}

void TfrmUserQX::lstOperatorsClick() {
    const QList<QListWidgetItem*> chosen = lstOperators->selectedItems();
    if (chosen.isEmpty() || !qryOperators) return;
    QListWidgetItem* item = chosen.first();
    lblSet->setText(QStringLiteral("请设置：") + item->text());
    const QString code = NormalizeOperatorText(item->text().left(4));
    m_selectedId = 0;
    QString rights;
    for (qryOperators->First(); !qryOperators->Eof(); qryOperators->Next()) {
        if (NormalizeOperatorText(qryOperators->AsString("bh")) != code) continue;
        m_selectedId = qryOperators->AsLargeInt("id");
        rights = qryOperators->AsString("qx");
        break;
    }
    const QList<bool> ticks = RightsTicks(rights, chkRights->count());
    {
        const QSignalBlocker quiet(chkRights);
        for (int i = 0; i < chkRights->count(); ++i)
            chkRights->item(i)->setCheckState(ticks[i] ? Qt::Checked : Qt::Unchecked);
    }
    btnSave->setEnabled(false);
}

void TfrmUserQX::chkRightsClickCheck() {
    if (m_selectedId != 0) btnSave->setEnabled(true);
}

void TfrmUserQX::btnSaveClick() {
    if (m_selectedId == 0) return;
    QList<bool> ticks;
    for (int i = 0; i < chkRights->count(); ++i) ticks.append(chkRights->item(i)->checkState() == Qt::Checked);
    if (!ExecSqlArgs(QStringLiteral("lgSys.mdb"), QStringLiteral("update urGL set qx = ? where id = ?"),
                     {RightsFromTicks(ticks), m_selectedId}))
        return;
    // Read again, so that choosing the operator anew shows what was stored.
    OpenQuery(qryOperators, QStringLiteral("lgSys.mdb"), QStringLiteral("select * from urGL order by mc"));
    btnSave->setEnabled(false);
    plat::ShowMessage(QStringLiteral("保存完毕！"));
}

void TfrmUserQX::FormClose() { CloseQuery(qryOperators); }

}  // namespace lg
