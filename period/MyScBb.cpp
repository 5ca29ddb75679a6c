#include "period/MyScBb.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyIme.h"
#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyCalc.h"
#include "core/ui/MyHelp.h"
#include "core/ui/MyMainItems.h"
#include "period/MyReportFiles.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"

namespace lg {

namespace {
const QString kChooseReport = QStringLiteral("请先选择一个账套与具体的报表。");
}

QStringList OrderedReportNames(const QStringList& sorted, bool newestFirst) {
    QStringList out = sorted;
    if (newestFirst) std::reverse(out.begin(), out.end());
    return out;
}

TfrmScBb::TfrmScBb(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmScBb"));
    SetCaption(QStringLiteral("报表输出"));
    pnlZT = new QLabel(this);
    pnlZT->setObjectName(QStringLiteral("pnlZT"));
    lstZT = new QListWidget(this);
    lstZT->setObjectName(QStringLiteral("lstZT"));
    Panel2 = new QLabel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setToolTip(QStringLiteral("双击所选的报表名称即可直接打开该报表"));
    chkOrder = new QCheckBox(QStringLiteral("倒序排序"), this);
    chkOrder->setObjectName(QStringLiteral("chkOrder"));
    chkOrder->setChecked(true);
    btnQuery = plat::NamedButton(this, QStringLiteral("btnQuery"), QStringLiteral("确定"));
    btnDel = plat::NamedButton(this, QStringLiteral("btnDel"), QStringLiteral("删除选中的报表"));
    btnHelp = plat::NamedButton(this, QStringLiteral("btnHelp"), QStringLiteral("报表的各种问题的处理方法"));
    btnClose = plat::NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));
    setToolTip(QStringLiteral("[无汉字输入法时]按等号调出计算器"));

    auto* left = new QVBoxLayout;
    left->addWidget(pnlZT);
    left->addWidget(lstZT, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(Panel2);
    right->addWidget(ListBox1, 1);
    right->addWidget(chkOrder);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(right, 2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(lists, 1);
    all->addLayout(plat::ButtonRow({btnQuery, btnDel, btnHelp, btnClose}));
    resize(720, 480);

    connect(lstZT, &QListWidget::itemClicked, this, [this] { lstZTClick(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { btnQueryClick(); });
    connect(chkOrder, &QCheckBox::clicked, this, [this] { chkOrderClick(); });
    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });

    ActivateFirstLayout();
    KeyPreview = true;
    FillZtListBox(dsZtScBb, lstZT, true);
    pnlZT->setText(QStringLiteral("选择账套( 共 %1 个)").arg(lstZT->count()));
}

TfrmScBb::~TfrmScBb() { FormClose(); }

void TfrmScBb::FormClose() {
    CloseQuery(dsZtScBb);
    QuitSpreadsheetApp(ScBbXlsApp);
}

void TfrmScBb::lstZTClick() {
    const QListWidgetItem* it = lstZT->currentItem();
    if (!it || !FindZtRow(dsZtScBb, it->text())) return;
    m_id = dsZtScBb->AsString("id").trimmed();
    m_found = GeneratedReportNames(ReportDir, m_id);
    RebuildList();
    Panel2->setText(QStringLiteral("(共有 %1 个，每个可能有多张报表)").arg(m_found.size()));
}

void TfrmScBb::RebuildList() {
    ListBox1->clear();
    ListBox1->addItems(OrderedReportNames(m_found, chkOrder->isChecked()));
}

void TfrmScBb::chkOrderClick() { RebuildList(); }

QString TfrmScBb::SelectedReport() const {
    const QListWidgetItem* it = ListBox1->currentItem();
    return it && it->isSelected() ? it->text() : QString();
}

void TfrmScBb::btnQueryClick() {
    const QString name = SelectedReport();
    if (name.isEmpty()) {
        plat::ShowMessage(kChooseReport);
        return;
    }
    ShowWorkbook(ScBbXlsApp, ReportDir + name);
}

void TfrmScBb::btnDelClick() {
    const QString name = SelectedReport();
    if (name.isEmpty()) {
        plat::ShowMessage(kChooseReport);
        return;
    }
    if (!plat::Ask(QStringLiteral("确实要删除当前所选中的报表吗？"))) return;
    const QString path = ReportDir + name;
    const bool missing = !QFileInfo::exists(path);
    if (!missing && !DeleteExistingFile(path)) {
        plat::ShowMessage(QStringLiteral("删除失败！"));
        return;
    }
    // Gone from the hidden list too, so that a change of order does not bring it back.
    m_found.removeAll(name);
    delete ListBox1->takeItem(ListBox1->currentRow());
    Panel2->setText(QStringLiteral("(共有 %1 个，每个可能有多张报表)").arg(m_found.size()));
    plat::ShowMessage(missing ? QStringLiteral("该报表文件已不存在（可能已被删除或移走）：\n") + path
                              : QStringLiteral("删除成功！"));
}

void TfrmScBb::btnHelpClick() { ShowHelpTopic(411); }

bool TfrmScBb::PreviewKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Equal) {
        if (event->type() == QEvent::KeyPress) OpenCalculatorBeside(this);
        return true;
    }
    return false;
}

}  // namespace lg
