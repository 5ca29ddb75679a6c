#pragma once
// Practical spreadsheet tables: a small library of ready-made workbooks in OtherDir (covers of
// books and other forms) that the operator lists, looks into, opens in the desktop's spreadsheet
// program, adds from elsewhere and deletes. The system reads none of their data.
#include <QString>
#include <QStringList>

#include "core/Check.h"
#include "core/MyToXls.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace lg {

class TfrmQtXls;
inline TfrmQtXls* frmQtXls = nullptr;
inline SpreadsheetApp QtXlsApp;

// The workbooks of the folder without the system's own (by their prefixes).
QStringList ListPracticalTables(const QString& folder);
// A table added from elsewhere: not from the folder, not there already, no system prefix.
Check CheckAddedPracticalTable(const QString& chosen, const QStringList& listed, const QString& folder);
// The lines that name the worksheets of a workbook.
QStringList SheetListLines(const QStringList& sheetNames);

class TfrmQtXls : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmQtXls(QWidget* parent = nullptr);
    ~TfrmQtXls() override;

    QLabel* Panel1;
    QListWidget* lstXls;
    QLabel* Panel2;
    QPlainTextEdit* Memo1;
    QCheckBox* chkDspSht;
    QPushButton* btnAdd;
    QPushButton* btnDel;
    QPushButton* btnOpen;
    QPushButton* btnClose;

    void lstXlsClick();
    void btnOpenClick();
    void btnAddClick();
    void btnDelClick();

protected:
    void FormClose() override;

private:
    QStringList Listed() const;
    QString Selected() const;
    void Count();
};

}  // namespace lg
