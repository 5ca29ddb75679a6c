#pragma once
// The generated-report list: the report workbooks that period end left for a chosen account set,
// newest first by default; one opens in the desktop's spreadsheet program or is deleted.
#include <QString>
#include <QStringList>

#include "core/MyDBUtils.h"
#include "core/MyToXls.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace lg {

class TfrmScBb;
inline TfrmScBb* frmScBb = nullptr;
// Every set that is not hidden, paused ones included.
inline Query dsZtScBb;
inline SpreadsheetApp ScBbXlsApp;

// The names in the order shown: the last first when newestFirst.
QStringList OrderedReportNames(const QStringList& sorted, bool newestFirst);

class TfrmScBb : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmScBb(QWidget* parent = nullptr);
    ~TfrmScBb() override;

    QLabel* pnlZT;
    QListWidget* lstZT;
    QLabel* Panel2;
    QListWidget* ListBox1;
    QCheckBox* chkOrder;
    QPushButton* btnQuery;
    QPushButton* btnDel;
    QPushButton* btnHelp;
    QPushButton* btnClose;

    void lstZTClick();
    void chkOrderClick();
    void btnQueryClick();
    void btnDelClick();
    void btnHelpClick();
    // The sorted names found for the chosen set (the hidden list the shown one is built from).
    const QStringList& ListBox2() const { return m_found; }

protected:
    bool PreviewKey(QKeyEvent* event) override;
    void FormClose() override;

private:
    void RebuildList();
    QString SelectedReport() const;
    QString m_id;
    QStringList m_found;
};

}  // namespace lg
