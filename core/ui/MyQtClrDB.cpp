#include "core/ui/MyQtClrDB.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyPubFuns.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"

namespace lg {

QString ClrDbResult::Message() const {
    QString text = QStringLiteral("清理完毕！");
    if (!compacted.isEmpty()) text += QStringLiteral("\n\n已清理的账套：") + compacted.join(QStringLiteral("、"));
    if (!skipped.isEmpty())
        text += QStringLiteral("\n\n正在使用中、未清理的账套：") + skipped.join(QStringLiteral("、"));
    if (!failed.isEmpty()) text += QStringLiteral("\n\n清理失败的账套：") + failed.join(QStringLiteral("、"));
    return text;
}

ClrDbResult CleanUpZtDbs(const QList<QPair<QString, QString>>& sets, const std::function<void()>& progress) {
    ClrDbResult r;
    for (const auto& [name, dbName] : sets) {
        if (dbName.trimmed().isEmpty()) continue;
        const QString path = NormalizeDbPath(dbName.trimmed());
        // Open here or in another running copy: its lock is held, and the file stays as it is.
        if (plat::IsDbFileInUse(path)) {
            r.skipped << name;
            continue;
        }
        if (CompactDatabase(path, false)) {
            r.compacted << name;
            if (progress) progress();
        } else {
            r.failed << name;
        }
    }
    return r;
}

TfrmQtClrDB::TfrmQtClrDB(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmQtClrDB"));
    SetCaption(QStringLiteral("清理数据"));
    chkZT = new QListWidget(this);
    chkZT->setObjectName(QStringLiteral("chkZT"));
    btnAll = plat::NamedButton(this, QStringLiteral("btnAll"), QStringLiteral("全选"));
    btnNone = plat::NamedButton(this, QStringLiteral("btnNone"), QStringLiteral("全不选"));
    btnStart = plat::NamedButton(this, QStringLiteral("btnStart"), QStringLiteral("开始清理"));
    btnClose = plat::NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->hide();
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("系统中现有账套：")));
    v->addWidget(chkZT, 1);
    v->addLayout(plat::ButtonRow({btnAll, btnNone}, false));
    v->addWidget(ProgressBar1);
    v->addLayout(plat::ButtonRow({btnStart, btnClose}));
    setStyleSheet(QStringLiteral("QDialog { background: rgb(211,211,211); }"));
    auto tick = [this](bool on) {
        for (int i = 0; i < chkZT->count(); ++i) chkZT->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
    connect(btnAll, &QPushButton::clicked, this, [=] { tick(true); });
    connect(btnNone, &QPushButton::clicked, this, [=] { tick(false); });
    connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    FillZtCheckListBox(dsZtQtClrDB, chkZT, true);
}

TfrmQtClrDB::~TfrmQtClrDB() { CloseQuery(dsZtQtClrDB); }

void TfrmQtClrDB::btnStartClick() {
    QList<QPair<QString, QString>> sets;
    for (int i = 0; i < chkZT->count() && dsZtQtClrDB && i < dsZtQtClrDB->RecordCount(); ++i) {
        if (chkZT->item(i)->checkState() != Qt::Checked) continue;
        dsZtQtClrDB->SetRecNo(i + 1);
        sets.append({dsZtQtClrDB->AsString("mc"), dsZtQtClrDB->AsString("dbname")});
    }
    if (sets.isEmpty()) return;
    ProgressBar1->setRange(0, int(sets.size()));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    const ClrDbResult r = CleanUpZtDbs(sets, [this] {
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    plat::ShowMessage(r.Message());
    ProgressBar1->hide();
}

}  // namespace lg
