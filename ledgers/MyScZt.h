#pragma once
// Account-set status TfrmScZt ("账套状态与信息"): everything the registry holds about one account
// set, with two checks on disk, its database file and its report definition. It only reads.
#include <QString>
#include <QStringList>

#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace lg {

class TfrmScZt;
inline TfrmScZt* frmScZt = nullptr;
// Every set that is not hidden, paused ones included.
inline Query dsZtScZt;

// The status lines of the registry row the dataset stands on. Whether the database file exists
// is asked of ZtDbFileExists with its message, so a missing file is also said in a message box.
QStringList ZtStatusLines(const plat::Dataset& zt);

class TfrmScZt : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmScZt(QWidget* parent = nullptr);
    ~TfrmScZt() override;

    QLabel* pnlZT;
    QListWidget* ListBox1;
    QLabel* Panel2;
    QPlainTextEdit* Memo1;
    QLabel* Panel3;
    QPushButton* btnClose;

    // A click on the list: the selected set's lines; nothing without a selected set.
    void ListBox1Click();

protected:
    void FormClose() override;
};

}  // namespace lg
