#include "core/ui/MyBackUp.h"

#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyIniFile.h"
#include "core/MyPubStatus.h"
#include "platform/db/DbFile.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Outside.h"

namespace lg {

namespace {

const char* const kDataFolders[] = {"sysdata", "报表", "快捷报表", "其他"};

// The suffix of a part that replaced a part of an earlier backup, until the new backup is whole.
const QString kReplaced = QStringLiteral(".旧");

QString Canonical(const QString& folder) {
    const QString c = QDir(folder).canonicalPath();
    return c.isEmpty() ? QDir::cleanPath(folder) : c;
}

void Step() {
    if (BackUpStepDone) BackUpStepDone();
}

void SyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool Rename(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Removes a file or a folder with everything in it.
void RemoveEntry(const QString& path) {
    const QFileInfo fi(path);
    if (fi.isDir() && !fi.isSymLink()) QDir(path).removeRecursively();
    else QFile::remove(path);
}

// The entries of the folder whose names end in suffix.
QStringList EndingIn(const QString& folder, const QString& suffix) {
    return QDir(folder).entryList({QStringLiteral("*") + suffix},
                                  QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Files that mean nothing in a copy: lock files say who has a file open here, a journal is the
// engine's own (beside a consistent copy it would undo what that holds), and the work files of
// copies that are under way.
bool LeftOut(const QString& name) {
    return name.endsWith(QStringLiteral(".ldb")) || name.endsWith(QStringLiteral(".copying")) ||
           name.endsWith(QStringLiteral("-journal"));
}

// The program's files beside it: copied only when the target has none yet (an existing copy stays).
// The configuration of a copy names no data root, so that the copy uses its own data folders.
void CopyProgramFiles(const QString& to, QStringList& failed, const std::function<void(const QString&)>& progress) {
    const QDir exe(ExeDir);
    for (const QString& name : exe.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (LeftOut(name) || QFileInfo::exists(to + name)) continue;
        if (progress) progress(name);
        const QString part = to + name + kBackUpUnfinished;
        if (!plat::db::CopyPlainFile(ExeDir + name, part, true)) {
            failed << ExeDir + name;
            continue;
        }
        if (name == QStringLiteral("lg.ini")) {
            if (!IniReadString(part, QStringLiteral("DATA"), QStringLiteral("DataRootDir"), {}).trimmed().isEmpty())
                IniWriteString(part, QStringLiteral("DATA"), QStringLiteral("DataRootDir"), {});
            // The data format of the sets travels with them.
            const QString ver = IniReadString(DataRootDir + QStringLiteral("lg.ini"), QStringLiteral("general"),
                                              QStringLiteral("ver"), {});
            if (DataRootDir != ExeDir && !ver.isEmpty())
                IniWriteString(part, QStringLiteral("general"), QStringLiteral("ver"), ver);
        }
        Step();
    }
}

// One data folder of the copy, whole, under its temporary name: the folder's files here, and the
// files of the earlier backup's folder that are not here any more.
void CopyDataFolder(const QString& sub, const QString& to, QStringList& failed,
                    const std::function<void(const QString&)>& progress) {
    const QString from = DataRootDir + sub + QStringLiteral("/"), part = to + sub + kBackUpUnfinished + "/";
    if (!QDir().mkpath(part)) {
        failed << from;
        return;
    }
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (LeftOut(name)) continue;
        if (progress) progress(name);
        const plat::Result r = plat::db::IsDbFile(from + name)
                                   ? plat::db::CopyDbFile(from + name, part + name, true)
                                   : plat::db::CopyPlainFile(from + name, part + name, true);
        if (!r) failed << from + name;
        Step();
    }
    const QString earlier = to + sub + QStringLiteral("/");
    for (const QString& name : QDir(earlier).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (LeftOut(name) || QFileInfo::exists(part + name)) continue;
        if (!plat::db::CopyPlainFile(earlier + name, part + name, false)) failed << earlier + name;
    }
    SyncFolder(part);
}

}  // namespace

void CompleteBackup(const QString& target) {
    const QString to = WithSlash(target);
    const QString marker = to + kBackUpReplacing;
    if (!QFileInfo::exists(marker)) {
        // Parts of a backup that never became whole: the earlier backup stands as it was.
        for (const QString& name : EndingIn(to, kBackUpUnfinished) + EndingIn(to, kBackUpUnfinished + ".copying"))
            RemoveEntry(to + name);
        return;
    }
    // Every part is whole: each takes the place of the earlier one, which goes.
    for (const QString& name : EndingIn(to, kBackUpUnfinished)) {
        const QString place = to + name.chopped(kBackUpUnfinished.size());
        if (QFileInfo::exists(place)) {
            RemoveEntry(place + kReplaced);
            if (!Rename(place, place + kReplaced)) continue;
            SyncFolder(to);
            Step();
        }
        if (Rename(to + name, place)) {
            SyncFolder(to);
            Step();
        }
    }
    for (const QString& name : EndingIn(to, kReplaced)) {
        RemoveEntry(to + name);
        Step();
    }
    if (EndingIn(to, kBackUpUnfinished).isEmpty()) {
        QFile::remove(marker);
        SyncFolder(to);
    }
}

int RunningInstances() {
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    int n = 0;
    for (const QString& exe : plat::shell::RunningExecutables())
        if (exe == self) ++n;
    return n;
}

Check CheckBackupTarget(const QString& target) {
    if (RunningInstances() >= 2)
        return Check::Refuse(QStringLiteral("备份时，不能同时运行多个【Tarnel财务软件】，") + "\n\n" +
                             QStringLiteral("请退出其余的[Tarnel财务软件]，再备份。"));
    if (target.trimmed().isEmpty()) return Check::Refuse(QStringLiteral("请选择一个要备份的目标文件夹！"));
    if (!QFileInfo(target).isDir())
        return Check::Refuse(target + "\r\r" + QStringLiteral("该文件夹不存在，请重新选择一个要备份的文件夹！"));
    // Inside the data root the copy would copy itself; folders compare as the file system has them.
    const QString t = Canonical(target) + QStringLiteral("/"), source = Canonical(DataRootDir) + QStringLiteral("/");
    if (t.startsWith(source))
        return Check::Refuse(QStringLiteral("请不要将数据备份到Tarnel财务系统目前所在的位置！") + "\n\n" +
                             QStringLiteral("请重新选择一个文件夹！"));
    if (t == QStringLiteral("//"))
        return Check::Refuse(QStringLiteral("请不要直接备份在文件系统的根目录下【如：/】") + "\n\n" +
                             QStringLiteral("而应该备份在一个具体的文件夹下【如：/home/me/Tarnel财务/】"));
    return Check::Ok();
}

QStringList BackUpInstallation(const QString& target, const std::function<void(const QString&)>& progress) {
    QStringList failed;
    const QString to = WithSlash(target);
    // What an earlier backup into this folder left half-way is finished or removed first.
    CompleteBackup(to);
    CopyProgramFiles(to, failed, progress);
    for (const char* sub : kDataFolders) CopyDataFolder(QString::fromUtf8(sub), to, failed, progress);
    if (!failed.isEmpty()) {
        // An incomplete copy never replaces a backup that is whole.
        for (const QString& name : EndingIn(to, kBackUpUnfinished)) RemoveEntry(to + name);
        return failed;
    }
    SyncFolder(to);
    QFile marker(to + kBackUpReplacing);
    if (!marker.open(QIODevice::WriteOnly) || marker.write("备份已完整，正在替换上次的备份。\n") < 0 ||
        !marker.flush() || ::fsync(marker.handle()) != 0) {
        marker.close();
        QFile::remove(to + kBackUpReplacing);
        for (const QString& name : EndingIn(to, kBackUpUnfinished)) RemoveEntry(to + name);
        return {to + kBackUpReplacing};
    }
    marker.close();
    SyncFolder(to);
    Step();
    CompleteBackup(to);
    if (QFileInfo::exists(to + kBackUpReplacing)) return {to + kBackUpReplacing};
    return {};
}

// ---- The window ---------------------------------------------------------------------------

TfrmBackUp::TfrmBackUp(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmBackUp"));
    SetCaption(QStringLiteral("数据备份与恢复"));
    Memo1 = plat::ReadOnlyMemo(this, QStringLiteral("Memo1"), 320, 300);
    Memo1->setPlainText(QStringList{
        QString(), QString(), QString(), QStringLiteral("●有两种备份方法："), QStringLiteral("　"),
        QStringLiteral("　１、找到本软件所在文件夹（即左侧上方所示的文件夹），"),
        QStringLiteral("　　　退出本软件，复制该文件夹，"),
        QStringLiteral("　　　然后粘贴到任何地方（电脑、U盘、移动硬盘均可），"), QStringLiteral("　　　即备份完毕！"),
        QString(), QStringLiteral("　２、按左侧的方法备份"), QString(), QString(), QStringLiteral("●需要使用备份时，"),
        QString(), QStringLiteral("　进入备份的文件夹，运行 myLg 即可。"), QString(), QString()}
                            .join('\n'));
    lblSource = new QLabel(DataRootDir, this);
    lblTarget = new QLabel(this);
    lblTarget->setObjectName(QStringLiteral("lblTarget"));
    lblLastCaption = new QLabel(QStringLiteral("上次备份的位置与时间："), this);
    lblLast = new QLabel(this);
    lblFile = new QLabel(this);
    btnFolder = plat::NamedButton(this, QStringLiteral("btnFolder"), QStringLiteral("···"));
    btnStart = plat::NamedButton(this, QStringLiteral("btnStart"), QStringLiteral("开始备份"));
    btnClose = plat::NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));
    ProgressBar1 = new QProgressBar(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Tarnel财务系统目前所处文件夹为：")));
    left->addWidget(lblSource);
    left->addWidget(new QLabel(QStringLiteral("点击右边按钮选择要备份到何处：")));
    auto* pick = new QHBoxLayout;
    pick->addWidget(lblTarget, 1);
    pick->addWidget(btnFolder);
    left->addLayout(pick);
    left->addWidget(lblLastCaption);
    left->addWidget(lblLast);
    left->addWidget(lblFile);
    left->addWidget(ProgressBar1);
    left->addStretch(1);
    left->addLayout(plat::ButtonRow({btnStart, btnClose}));
    auto* note = new QVBoxLayout;
    note->addWidget(new QLabel(QStringLiteral("说明：")));
    note->addWidget(Memo1, 1);
    auto* h = new QHBoxLayout(this);
    h->addLayout(left, 1);
    h->addLayout(note, 1);
    lblFile->hide();
    ProgressBar1->hide();
    connect(btnFolder, &QPushButton::clicked, this, [this] { btnFolderClick(); });
    connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });

    const QString last = IniReadString(GetIniPath(), QStringLiteral("Dir"), QStringLiteral("BackUpDir"), {}).trimmed();
    const QString time = IniReadString(GetIniPath(), QStringLiteral("Dir"), QStringLiteral("BackUpTime"), {});
    lblLastCaption->setVisible(!last.isEmpty());
    lblLast->setVisible(!last.isEmpty());
    if (!last.isEmpty()) {
        lblTarget->setText(WithSlash(last));
        lblLast->setText(time);
        if (QFileInfo(last).isDir()) m_target = WithSlash(last);
    }
}

void TfrmBackUp::btnFolderClick() {
    const QString folder = plat::SelectFolder(QStringLiteral("请选择一个文件夹"), {});
    if (!folder.isEmpty()) m_target = WithSlash(folder);
    if (m_target.isEmpty()) return;
    lblTarget->setText(m_target);
    lblLastCaption->setText(QStringLiteral("本次备份的位置与时间："));
    lblLast->setText(QLocale().toString(plat::shell::Now(), QLocale::ShortFormat));
    lblLastCaption->show();
    lblLast->show();
}

void TfrmBackUp::btnStartClick() {
    // The target shown is the one checked: a last target that is gone is refused as missing.
    const QString target = m_target.isEmpty() ? lblTarget->text() : m_target;
    const Check ok = CheckBackupTarget(target);
    if (!ok) {
        plat::ShowMessage(ok.message);
        return;
    }
    int entries = 2;
    for (const char* sub : kDataFolders)
        entries +=
            QDir(DataRootDir + QString::fromUtf8(sub)).entryList(QDir::Files | QDir::Hidden | QDir::System).size();
    ProgressBar1->setRange(0, entries);
    ProgressBar1->setValue(0);
    lblFile->show();
    ProgressBar1->show();
    const QStringList failed = BackUpInstallation(target, [this](const QString& name) {
        lblFile->setText(name);
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    ProgressBar1->setValue(ProgressBar1->maximum());
    if (!failed.isEmpty()) {
        plat::ShowMessage(QStringLiteral("以下文件未能备份：") + "\n\n" + failed.join('\n') + "\n\n" +
                          QStringLiteral("备份失败！"));
        return;
    }
    plat::ShowMessage(QStringLiteral("备份结束！"));
    lblFile->hide();
    ProgressBar1->hide();
    const QString time = QLocale().toString(plat::shell::Now(), QLocale::ShortFormat);
    IniWriteString(GetIniPath(), QStringLiteral("Dir"), QStringLiteral("BackUpDir"), WithSlash(target));
    IniWriteString(GetIniPath(), QStringLiteral("Dir"), QStringLiteral("BackUpTime"), time);
    lblLastCaption->setText(QStringLiteral("上次备份的位置与时间："));
    lblTarget->setText(WithSlash(target));
    lblLast->setText(time);
}

}  // namespace lg
