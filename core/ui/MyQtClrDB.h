#pragma once
// Data clean-up (TfrmQtClrDB, "清理数据"): the ticked account sets' databases compacted and checked,
// each one only while nobody has it open.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QListWidget;
class QProgressBar;
class QPushButton;

namespace lg {

// What a clean-up did, by set name.
struct ClrDbResult {
    QStringList compacted, skipped, failed;  // skipped: in use
    // "清理完毕！" with the sets compacted, the sets skipped because they are in use, and those whose
    // compaction failed.
    QString Message() const;
};
// Compacts the database of each set (name and file); progress is told after each compacted set.
ClrDbResult CleanUpZtDbs(const QList<QPair<QString, QString>>& sets, const std::function<void()>& progress = {});

class TfrmQtClrDB : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmQtClrDB(QWidget* parent = nullptr);
    ~TfrmQtClrDB() override;

    QListWidget* chkZT;
    QPushButton *btnAll, *btnNone, *btnStart, *btnClose;
    QProgressBar* ProgressBar1;

    void btnStartClick();
};

inline TfrmQtClrDB* frmQtClrDB = nullptr;
inline Query dsZtQtClrDB;

}  // namespace lg
