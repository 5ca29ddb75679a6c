/*
 * Lists the account sets and shows the chosen one's registry data as lines of text. The
 * constructor fills the list from dsZtScZt, and the dataset then stays open while the window
 * lives, because each click searches it again. A click moves it to the matching row with
 * FindZtRow, and ZtStatusLines reads whatever row it stands on, so the search has to come first.
 * The destructor closes the dataset.
 */
#include "ledgers/MyScZt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/MyStrings.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "setup/MyZtFiles.h"

namespace lg {

// The order of the appends is the order on screen, and the empty strings are blank lines between
// the groups.
QStringList ZtStatusLines(const plat::Dataset& zt) {
    const auto field = [&zt](const char* name) { return zt.AsString(name); };
    QStringList lines;
    lines << QStringLiteral("账套名称：") + field("mc") << QStringLiteral("编码规则：") + field("kjgs")
          << QStringLiteral("启用年月：") + field("beginYear") + QStringLiteral("年") + field("beginMonth") +
                 QStringLiteral("月")
          << QStringLiteral("记账年月：") + field("jzYear") + QStringLiteral("年") + field("jzMonth") +
                 QStringLiteral("月");
    // The accounting system's name is read from the eMail field, where it follows the prefix
    // "ZD=". The prefix is three characters, hence mid(3): "ZD=ABC" shows ABC. Text without the
    // prefix is shown as unknown.
    const QString system = field("eMail").trimmed();
    lines << (system.startsWith(QStringLiteral("ZD="))
                  ? QStringLiteral("所用制度：【") + LeftText(system.mid(3), 50) + QStringLiteral("】")
                  : QStringLiteral("所用制度：【未知】"));
    const QString db = field("dbname").trimmed();
    lines << QStringLiteral("数据库名：") + NormalizeDbPath(db);
    // The check receives the trimmed registry text, while the line above it shows the normalized
    // path.
    lines << (ZtDbFileExists(db, true) ? QStringLiteral("         ( 该文件存在 )")
                                       : QStringLiteral("         ( 该文件不存在 )"));
    lines << QStringLiteral("         ( ver：bbMode=") + field("bbMode") + QStringLiteral(" )");
    lines << (zt.AsBoolean("Pause") ? QStringLiteral("账套状态：暂停") : QStringLiteral("账套状态：有效"));
    lines << QString();
    lines << QStringLiteral("单位主管：") + field("dwzg") << QStringLiteral("会计主管：") + field("dwkj")
          << QStringLiteral("审核  人：") + field("dwsh") << QStringLiteral("记账  人：") + field("dwjz");
    lines << QString();
    lines << QStringLiteral("单位名称：") + field("dwmc") << QStringLiteral("地    址：") + field("address")
          << QStringLiteral("邮    编：") + field("post") << QStringLiteral("电    话：") + field("tel")
          << QStringLiteral("传    真：") + field("fax") << QStringLiteral("开户  行：") + field("bankDetail")
          << QStringLiteral("账    号：") + field("bankNumber") << QStringLiteral("备    注：") + field("bz");
    lines << QString();
    // The definition the system writes is a workbook of today's format; one an older installation
    // left under the other extension counts too.
    const QStringList found = ZtReportDefinitions(SysDataDir, zt.AsLargeInt("id"));
    // Without a definition on disk the line still names the expected file, built from the set's
    // id: id 7 gives 报表定义_帐套7.xlsx. When several are found, the first is shown.
    const QString definition =
        found.isEmpty() ? SysDataDir + QStringLiteral("报表定义_帐套%1.xlsx").arg(zt.AsLargeInt("id")) : found.first();
    lines << QStringLiteral("报表定义：") + definition;
    // Existence is decided by the search result, not by testing the displayed path again.
    lines << (found.isEmpty() ? QStringLiteral("          ( 该文件不存在 )")
                              : QStringLiteral("          ( 该文件存在 )"));
    return lines;
}

// Widgets come first, then layouts, then connections, and the list is filled last.
TfrmScZt::TfrmScZt(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmScZt"));
    SetCaption(QStringLiteral("账套状态与信息"));
    pnlZT = new QLabel(this);
    pnlZT->setObjectName(QStringLiteral("pnlZT"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Panel2 = new QLabel(QStringLiteral("所选账套的状态与信息"), this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Memo1 = plat::ReadOnlyMemo(this, QStringLiteral("Memo1"), 420, 0);
    Panel3 = new QLabel(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    btnClose = plat::NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));
    // The three labels serve as coloured bars, and the minimum height keeps a bar visible even
    // while it has no text.
    for (QLabel* l : {pnlZT, Panel2, Panel3}) {
        plat::SetPanelColor(l, QColor(211, 211, 211));
        l->setMinimumHeight(24);
    }
    auto* left = new QVBoxLayout;
    left->addWidget(pnlZT);
    left->addWidget(ListBox1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(Panel2);
    right->addWidget(Memo1, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(right, 2);
    // Panel3 is a label used as a container: this layout belongs to it, so the close button
    // becomes its child.
    auto* bottom = new QHBoxLayout(Panel3);
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    // Only this layout is given the window as parent; the nested ones are taken over as they are
    // added. The stretch factors 1 and 2 give the details about twice the width of the list.
    auto* all = new QVBoxLayout(this);
    all->addLayout(lists, 1);
    all->addWidget(Panel3);
    resize(700, 560);

    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    // Setting a modal result is how the button ends the dialog, with the same result as a cancel.
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });

    FillZtListBox(dsZtScZt, ListBox1, true);
    // The count is read from the list, so it is right only after FillZtListBox.
    pnlZT->setText(QStringLiteral("现有账套( 共 %1 个)").arg(ListBox1->count()));
    Memo1->clear();
}

TfrmScZt::~TfrmScZt() {
    // Inside a destructor this call reaches this class's own FormClose, so the dataset is closed
    // even if the window was never closed in the usual way.
    FormClose();
    // The global is cleared only if it still points here, so destroying an older window does not
    // drop a newer one.
    if (frmScZt == this) frmScZt = nullptr;
}

void TfrmScZt::FormClose() { CloseQuery(dsZtScZt); }

void TfrmScZt::ListBox1Click() {
    const QListWidgetItem* it = ListBox1->currentItem();
    // A current item can be unselected, so both are checked. FindZtRow is also what guarantees an
    // open dataset for the dereference below, as it returns false for a null or closed one.
    if (!it || !it->isSelected() || !FindZtRow(dsZtScZt, it->text())) return;
    // Hidden while it is rebuilt.
    Memo1->hide();
    Memo1->setPlainText(ZtStatusLines(*dsZtScZt).join('\n'));
    Memo1->show();
}

}  // namespace lg
