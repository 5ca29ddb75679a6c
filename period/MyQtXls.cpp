#include "period/MyQtXls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyPubStatus.h"
#include "period/MyReportFiles.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"

namespace lg {

QStringList ListPracticalTables(const QString& folder) {
    QStringList out;
    for (const QString& n : ListWorkbookFiles(folder))
        if (!HasSystemPrefix(n)) out << n;
    return out;
}

Check CheckAddedPracticalTable(const QString& chosen, const QStringList& listed, const QString& folder) {
    const Check added = CheckAddedWorkbook(chosen, folder, listed);
    if (!added) return added;
    if (HasSystemPrefix(FileNameOf(chosen)))
        return Check::Refuse(QStringLiteral("要加入的文件名字与本系统的文件命名有冲突，无法加入！"));
    return Check::Ok();
}

QStringList SheetListLines(const QStringList& sheetNames) {
    QStringList lines{QString(), QStringLiteral("该表格中共有如下几个工作表：")};
    for (const QString& n : sheetNames) lines << QString() << QStringLiteral("●") + n;
    return lines;
}

TfrmQtXls::TfrmQtXls(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmQtXls"));
    SetCaption(QStringLiteral("实用财务小助手"));
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    lstXls = new QListWidget(this);
    lstXls->setObjectName(QStringLiteral("lstXls"));
    lstXls->setSortingEnabled(true);
    Panel2 = new QLabel(QStringLiteral("说明"), this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Memo1 = plat::ReadOnlyMemo(this, QStringLiteral("Memo1"), 360, 260);
    chkDspSht = new QCheckBox(QStringLiteral("点击表格时即在右侧显示其所包含的工作表（机器速度若慢则建议不选）"), this);
    chkDspSht->setObjectName(QStringLiteral("chkDspSht"));
    btnAdd = plat::NamedButton(this, QStringLiteral("btnAdd"), QStringLiteral("从外部加入表"));
    btnDel = plat::NamedButton(this, QStringLiteral("btnDel"), QStringLiteral("删除所选表"));
    btnOpen = plat::NamedButton(this, QStringLiteral("btnOpen"), QStringLiteral("打开所选表"));
    btnClose = plat::NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));

    auto* left = new QVBoxLayout;
    left->addWidget(Panel1);
    left->addWidget(lstXls, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(Panel2);
    right->addWidget(Memo1, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(lists, 1);
    all->addWidget(chkDspSht);
    all->addLayout(plat::ButtonRow({btnAdd, btnDel, btnOpen, btnClose}));

    connect(lstXls, &QListWidget::itemClicked, this, [this] { lstXlsClick(); });
    connect(lstXls, &QListWidget::itemDoubleClicked, this, [this] { btnOpenClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(btnOpen, &QPushButton::clicked, this, [this] { btnOpenClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });

    lstXls->addItems(ListPracticalTables(OtherDir));
    Panel1->setText(QStringLiteral("现有表( 共 %1 张 )").arg(lstXls->count()));
    Memo1->setPlainText(
        QStringLiteral("说明：\n\n"
                       "1、这里提供了一些日常财务工作中常用的表格（如账簿封面等）。\n\n"
                       "2、可以从外部加入表格，但名字与本系统默认的文件名有冲突的表格不起作用。\n\n"
                       "3、不需要的表格可以删除。\n\n"
                       "4、可以根据需要打开并修改这些表格。\n\n"
                       "5、系统本身不使用这些表格中的任何数据。"));
}

TfrmQtXls::~TfrmQtXls() { FormClose(); }

void TfrmQtXls::FormClose() { QuitSpreadsheetApp(QtXlsApp); }

QStringList TfrmQtXls::Listed() const {
    QStringList out;
    for (int i = 0; i < lstXls->count(); ++i) out << lstXls->item(i)->text();
    return out;
}

QString TfrmQtXls::Selected() const {
    const QListWidgetItem* it = lstXls->currentItem();
    return it && it->isSelected() ? it->text() : QString();
}

void TfrmQtXls::Count() { Panel1->setText(QStringLiteral("表格列表(共有 %1 张)").arg(lstXls->count())); }

void TfrmQtXls::lstXlsClick() {
    const QString name = Selected();
    if (name.isEmpty()) return;
    Panel2->setText(name);
    if (!chkDspSht->isChecked()) return;
    if (!CreateSpreadsheetApp(QtXlsApp, true, true)) return;
    QString error;
    plat::sheet::Workbook* book = QtXlsApp.Open(OtherDir + name, &error);
    if (!book) {
        plat::ShowMessage(error);
        return;
    }
    Memo1->setPlainText(SheetListLines(book->SheetNames()).join('\n'));
}

void TfrmQtXls::btnOpenClick() {
    const QString name = Selected();
    if (name.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请先选择一张具体的表。"));
        return;
    }
    ShowWorkbook(QtXlsApp, OtherDir + name);
}

void TfrmQtXls::btnAddClick() {
    const QString name = AddWorkbookFromElsewhere(
        OtherDir, [this](const QString& chosen) { return CheckAddedPracticalTable(chosen, Listed(), OtherDir); });
    if (name.isEmpty()) return;
    lstXls->addItem(name);
    Count();
    plat::ShowMessage(QStringLiteral("加入完毕！"));
}

void TfrmQtXls::btnDelClick() {
    const QString name = Selected();
    if (name.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请先选择一张表。"));
        return;
    }
    if (!plat::Ask(QStringLiteral("确实要删除当前所选中的表格吗？"))) return;
    // The table the application holds is let go first.
    QuitSpreadsheetApp(QtXlsApp);
    if (!DeleteExistingFile(OtherDir + name)) {
        plat::ShowMessage(QStringLiteral("删除失败！"));
        return;
    }
    delete lstXls->takeItem(lstXls->currentRow());
    Memo1->clear();
    Count();
    plat::ShowMessage(QStringLiteral("删除成功！"));
}

}  // namespace lg
