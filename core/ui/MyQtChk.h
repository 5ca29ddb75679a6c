#pragma once
// The environment check (TfrmQtChk, "运行环境检测"): whether the desktop has a spreadsheet program
// to show workbooks in and whether a printer is installed (the printing layer's HasPrinter), each
// finding written into the panel.
// The registration batch files of the Windows program have no meaning here and are not written.
#include <QStringList>

#include "platform/forms/Form.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace lg {

// The panel's lines of a check: the findings, and the closing line when nothing is missing.
QStringList EnvironmentFindings(bool spreadsheet, bool printer);

class TfrmQtChk : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmQtChk(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QProgressBar* ProgressBar1;
    QPushButton *btnCheck, *btnClose;

    void btnCheckClick();
};

inline TfrmQtChk* frmQtChk = nullptr;

}  // namespace lg
