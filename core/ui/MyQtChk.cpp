#include "core/ui/MyQtChk.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyToXls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/print/Printer.h"

namespace lg {

QStringList EnvironmentFindings(bool spreadsheet, bool printer) {
    QStringList lines{QString(), QString()};
    if (!spreadsheet)
        lines << QStringLiteral("●你的机器里未安装 LibreOffice Calc、或 WPS 表格。")
              << QStringLiteral("　（或虽有安装但因某种原因无法检测出来）")
              << QStringLiteral("　请至少安装其中一个，具体方法[以下二选一即可]：")
              << QStringLiteral("　　1)安装 LibreOffice(内含：Calc)；")
              << QStringLiteral("　　2)可上 https://www.wps.cn/ 下载并安装 WPS Office for Linux 即可。") << QString();
    if (!printer)
        lines << QStringLiteral("●你的机器没有安装打印机。")
              << QStringLiteral("  你无法打印任何东西，也无法进行打印预览。");
    lines << QString();
    if (spreadsheet && printer) lines << QStringLiteral("你的机器满足本软件的要求！");
    return lines;
}

TfrmQtChk::TfrmQtChk(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmQtChk"));
    SetCaption(QStringLiteral("运行环境检测"));
    Memo1 = plat::ReadOnlyMemo(this, QStringLiteral("Memo1"), 460, 300);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->hide();
    btnCheck = plat::NamedButton(this, QStringLiteral("btnCheck"), QStringLiteral("检测"));
    btnClose = plat::NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(Memo1, 1);
    v->addWidget(ProgressBar1);
    v->addLayout(plat::ButtonRow({btnCheck, btnClose}));
    setStyleSheet(QStringLiteral("QDialog { background: rgb(211,211,211); }"));
    Memo1->setPlainText(QStringList{QString(), QStringLiteral("　检测你的机器是否满足本软件的要求："), QString(),
                                    QString(),
                                    QStringLiteral("  检测过程中，一些防卫软件可能会误认为是病毒（当然不是！），"),
                                    QString(), QString(), QStringLiteral("　从而会进行阻止，"), QString(), QString(),
                                    QStringLiteral("　请选择【允许】、不要阻止等选项，否则无法成功运行。"), QString()}
                            .join('\n'));
    connect(btnCheck, &QPushButton::clicked, this, [this] { btnCheckClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
}

void TfrmQtChk::btnCheckClick() {
    ProgressBar1->setRange(0, 2);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    Memo1->clear();
    SpreadsheetApp app;
    CreateSpreadsheetApp(app, true, true);
    const bool spreadsheet = app.Program().Found();
    QuitSpreadsheetApp(app);
    if (!spreadsheet) plat::ShowMessage(SpreadsheetInstallHint());
    ProgressBar1->setValue(1);
    const bool printer = plat::HasPrinter(false);
    ProgressBar1->setValue(2);
    Memo1->setPlainText(EnvironmentFindings(spreadsheet, printer).join('\n'));
}

}  // namespace lg
