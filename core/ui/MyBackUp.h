#pragma once
// Backup (TfrmBackUp, "数据备份与恢复"): a copy of the installation into a chosen folder, the
// program with its "lg.ini" and "lgset.ini" and the four data folders, so that the copy runs as it
// is. Database files are copied through the engine's online backup, each as one consistent state
// even while another running copy writes to it. The last target and time are kept in [Dir].
#include <QString>
#include <QStringList>
#include <functional>

#include "core/Check.h"
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace lg {

// How many running processes run this program's own executable.
int RunningInstances();
// The refusals of "开始备份", in order: a second running copy, no target, a missing target, the
// data root or a folder inside it, the file-system root.
Check CheckBackupTarget(const QString& target);
// The files of the copy that failed, by their source paths; empty when everything was copied.
// progress gets the name of each file as it is copied.
//
// The copy goes beside the earlier backup in the target: every part (each data folder, each
// program file the target lacks) is assembled whole under its name + kBackUpUnfinished. Once every
// part is whole, the file kBackUpReplacing is written, each part takes the place of the earlier one
// (which goes), and the file is removed. A copy that failed or was interrupted before that file
// leaves the earlier backup as it was; the next backup into the folder removes its parts, or, when
// the file is there, completes the replacement first (CompleteBackup).
QStringList BackUpInstallation(const QString& target, const std::function<void(const QString&)>& progress = {});
// What an interrupted backup left in the target: its parts removed, or the replacement completed.
void CompleteBackup(const QString& target);

// The suffix of a part of a backup being assembled, and the file that says the parts are whole.
inline const QString kBackUpUnfinished = QStringLiteral(".未完成");
inline const QString kBackUpReplacing = QStringLiteral("备份替换中（未完成）");
// Test hook: called after each write step of a backup.
inline std::function<void()> BackUpStepDone;

class TfrmBackUp : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmBackUp(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QLabel *lblSource, *lblTarget, *lblLastCaption, *lblLast, *lblFile;
    QPushButton *btnFolder, *btnStart, *btnClose;
    QProgressBar* ProgressBar1;

    void btnFolderClick();
    void btnStartClick();

    QString Target() const { return m_target; }

private:
    QString m_target;  // the chosen folder, ending in "/"
};

inline TfrmBackUp* frmBackUp = nullptr;

}  // namespace lg
