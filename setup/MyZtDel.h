#pragma once
// Pausing, resuming and deleting account sets (TfrmZtDel, "账套暂停(恢复)、删除") and, on F8,
// hiding them (TfrmZtDel2, "隐藏账套"). All of it changes the registry ztGL: Pause, IsSelect, or
// the removal of the row with the set's files.
#include <QString>
#include <QStringList>

#include "core/Check.h"
#include "core/MyDBUtils.h"
#include "platform/forms/Form.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace plat {
class RadioGroup;
}

namespace lg {

// The information on a registry row that the window shows, one line each.
QStringList ZtDelInfo(const plat::Dataset& zt);
// Sets the Pause flag of set id; false after the database error message.
bool SetZtPaused(qint64 id, bool paused);
// Deletes the set's registry row with its database (and lock file), report definition and
// generated reports: the files are moved aside (".deleting"), the row is removed, then the files.
// Refused, with the row and every file kept, while the database is in use or when one of the files
// will not move; the refusal's message says so. A program that dies half-way leaves the set whole
// or gone once start-up has run (FinishInterruptedZtWrites).
Check DeleteZt(qint64 id, const QString& dbName);

class TfrmZtDel : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmZtDel(QWidget* parent = nullptr);
    ~TfrmZtDel() override;

    QLabel* lblZT;
    QListWidget* ListBox1;
    QPlainTextEdit* Memo1;
    plat::RadioGroup* grpAction;
    QRadioButton *rdoPause, *rdoReuse, *rdoDel;
    QPushButton *btnOK, *btnClose;

    void ListBox1Click();
    void btnOKClick();
    // F8: the hide dialog, after the rights check and the password.
    void OpenHideDialog();

protected:
    bool PreviewKey(QKeyEvent* event) override;
    void FormClose() override;

private:
    void Refill();
};

// The hide dialog: every set, hidden and paused ones included, ticked when hidden.
class TfrmZtDel2 : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmZtDel2(QWidget* parent = nullptr);

    QListWidget* chkZT;
    QPushButton *btnAll, *btnNone, *btnInvert, *btnSave, *btnCancel;

    void btnSaveClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    Query m_zt;
};

inline TfrmZtDel* frmZtDel = nullptr;
inline TfrmZtDel2* frmZtDel2 = nullptr;
// The window's list of sets (paused ones included, hidden ones not).
inline Query dsZtZtDel;

void RunZtDel();

}  // namespace lg
