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

using namespace Qt::Literals::StringLiterals;

namespace lg {

QString ClrDbResult::Message() const {
    QString text = u"清理完毕！"_s;
    if (!compacted.isEmpty()) text += u"\n\n已清理的账套："_s + compacted.join(u"、"_s);
    if (!skipped.isEmpty()) text += u"\n\n正在使用中、未清理的账套："_s + skipped.join(u"、"_s);
    if (!failed.isEmpty()) text += u"\n\n清理失败的账套："_s + failed.join(u"、"_s);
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
    setObjectName(u"frmQtClrDB"_s);
    SetCaption(u"清理数据"_s);
    chkZT = new QListWidget(this);
    chkZT->setObjectName(u"chkZT"_s);
    btnAll = plat::NamedButton(this, u"btnAll"_s, u"全选"_s);
    btnNone = plat::NamedButton(this, u"btnNone"_s, u"全不选"_s);
    btnStart = plat::NamedButton(this, u"btnStart"_s, u"开始清理"_s);
    btnClose = plat::NamedButton(this, u"btnClose"_s, u"退出"_s);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->hide();
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(u"系统中现有账套："_s));
    v->addWidget(chkZT, 1);
    v->addLayout(plat::ButtonRow({btnAll, btnNone}, false));
    v->addWidget(ProgressBar1);
    v->addLayout(plat::ButtonRow({btnStart, btnClose}));
    setStyleSheet(u"QDialog { background: rgb(211,211,211); }"_s);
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
