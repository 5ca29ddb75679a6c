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
QStringList BackUpInstallation(const QString& target, const std::function<void(const QString&)>& progress = {});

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
