#include "period/MyJcBb.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/MyStrings.h"
#include "period/MyJcBBCopy.h"
#include "period/MyReportFiles.h"
#include "period/formula/MyFuns_List.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/sheet/Workbook.h"

namespace lg {

namespace {

const QColor kRest(0, 0, 0);
const QColor kPointed(250, 0, 0);

struct HelpLabel {
    const char* name;
    const char* caption;
    const char* heading;
    const char* text;
};

const HelpLabel kLabels[kJcBbHelpLabels] = {
    {"lblTotal", "　报表生成概述", "●报表生成概述",
     "  报表就在电子表格程序中设计，与设计任何一张电子表格完全一样：\n"
     "  可以增删工作表，随意安排格子、文字、线条和格式。\n"
     "  需要取数的格子中写一个以“?”开头的财务公式，\n"
     "  期末处理时系统会用当月的数据替换这些公式，其余格子原样保留。\n"
     "  可以使用的公式请见[财务公式一览表]。"},
    {"lblStep", "　报表生成步骤", "●报表生成步骤",
     "  第一步：在这里设计报表（新建的账套已经设计好了常用报表，\n"
     "          设计一次长期有效，除非你要修改它）；\n"
     "  第二步：在[期末处理]中生成报表：公式格子被替换为数值，其他格子不变；\n"
     "  第三步：在[会计报表]中查看、打印生成的报表。"},
    {"lblUse1", "　公式使用举例(一)", "●公式使用举例(一)",
     "  ? lg(1001,1)   库存现金的年初余额；\n"
     "  ? lg(1001,2)   库存现金本月的借方发生额；\n"
     "  ? lg(1001,3)   库存现金本月的贷方发生额；\n"
     "  ? lg(1001,6)   库存现金本月月末的余额；其他代号见[财务公式一览表]。\n"
     "  “本月”就是期末处理时所输入的年份和月份。\n"
     "  公式之间可以加减乘除，如：? lg(1001,6)+lg(1002,6)。"},
    {"lblUse2", "　公式使用举例(二)", "●公式使用举例(二)",
     "  ? 单位()      ××公司\n"
     "  ? 单位2()     编制单位：××公司\n"
     "  ? 主管()      单位负责人的姓名\n"
     "  ? 会计()      会计主管的姓名\n"
     "  ? 年()        2024年\n"
     "  ? 年月()      2024年4月\n"
     "  ? 年月日()    2024年4月30日\n"
     "  ? km(100201)   工行；? km(100201,1) 银行存款－工行"},
    {"lblUse3", "　公式使用举例(三)", "●公式使用举例(三)",
     "  ? lg(6001,3,2)    主营业务收入本年2月的贷方发生额；\n"
     "  ? lg(6001,2,2)    同一月份的借方发生额；\n"
     "  ? lg(1001,6,2)    库存现金本年2月末的余额；\n"
     "  ? lg(6001,3,-1)   上个月的贷方发生额（-2 为上上个月，依此类推）。"},
    {"lblUse4", "　公式使用举例(四)", "●公式使用举例(四)",
     "  ? 本年本月现金流入(6001,2221)\n"
     "  取出本月从以 6001、2221 开头的科目流入现金、银行存款的金额。\n"
     "  例：凭证1 借：库存现金 1000 贷：主营业务收入 1000；\n"
     "      凭证2 借：银行存款 500  贷：应交税费 500；\n"
     "      凭证3 借：库存现金 200  贷：银行存款 200；\n"
     "  则上式取出 1500（凭证3 只是货币性科目之间的划转，不算流入）。\n"
     "  另有本年一月至本月、本季度、上年等各种期间的流入、流出公式。"},
    {"lblUse5", "　公式使用举例(五)", "●公式使用举例(五)",
     "  ? 本年本月科目流动(1405,6401)\n"
     "  取出本月从 1405 开头科目的贷方流到 6401 开头科目借方的金额。\n"
     "  例：借：主营业务成本 400  贷：库存商品 400，\n"
     "  则 ?本年本月科目流动(1405,6401) 取出 400，?本年本月科目流动(6401,1405) 取出 0。\n"
     "  另有本年一月至本月、本季度、上年等各种期间的公式。"},
    {"lblTest", "　公式测试、练习", "●公式测试、练习",
     "  1、点击[开始设计]打开报表定义表；\n"
     "  2、在第一个工作表的某个空格子中输入一个公式，如 ? lg(1001,6)，并保存；\n"
     "  3、在[期末处理]中对某个月份进行期末处理；\n"
     "  4、在[会计报表]中打开该月的报表，与账簿中的数据核对。\n"
     "  也可以在[快捷会计报表]中练习，它不结转、不结账。"},
    {"lblOther", "　几个概念的说明", "●几个概念的说明",
     "  本年本月：期末处理时输入的年份和月份；\n"
     "  本年本季度：该月所在季度的第一个月至该月；\n"
     "  上年本月：上一年的同一个月份；上年全年：上一年的1月至12月。\n"
     "  公式中的会计科目代码表示所有以该代码开头的科目，如 1002 含 100201、100202。\n"
     "  公式必须写在格子的最前面（以“?”开头）；\n"
     "  公式之间可以进行加减乘除运算。"},
};

}  // namespace

QStringList JcBbHelpText(int label) {
    if (label < 0 || label >= kJcBbHelpLabels) return {};
    return QStringList{QString::fromUtf8(kLabels[label].heading)} + QString::fromUtf8(kLabels[label].text).split('\n');
}

bool OpenDefinitionForDesign(SpreadsheetApp& app, const QString& defPath) {
    if (!CreateSpreadsheetApp(app, true, true)) return false;
    if (!QFileInfo::exists(defPath)) {
        const plat::sheet::Result made = app.Add().SaveAs(defPath);
        if (!made) {
            plat::ShowMessage(made.error);
            return false;
        }
    }
    return app.ShowFile(defPath);
}

TfrmJcBb::TfrmJcBb(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmJcBb"));
    SetCaption(QStringLiteral("报表设计"));
    cmbZT = new QComboBox(this);
    cmbZT->setObjectName(QStringLiteral("cmbZT"));
    btnDesign = plat::NamedButton(this, QStringLiteral("btnDesign"), QStringLiteral("开始设计"));
    btnCopy = plat::NamedButton(this, QStringLiteral("btnCopy"), QStringLiteral("从别处导入"));
    btnFormulaTable = plat::NamedButton(this, QStringLiteral("btnFormulaTable"), QStringLiteral("财务公式一览表"));
    btnClose = plat::NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));
    Memo1 = plat::ReadOnlyMemo(this, QStringLiteral("Memo1"), 460, 300);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QLabel** members[kJcBbHelpLabels] = {&lblTotal, &lblStep, &lblUse1, &lblUse2, &lblUse3,
                                         &lblUse4,  &lblUse5, &lblTest, &lblOther};
    auto* labels = new QVBoxLayout;
    for (int i = 0; i < kJcBbHelpLabels; ++i) {
        QLabel* l = new QLabel(QString::fromUtf8(kLabels[i].caption), this);
        l->setObjectName(QString::fromLatin1(kLabels[i].name));
        l->setMinimumWidth(150);
        l->setFrameStyle(QFrame::Panel | QFrame::Raised);
        l->setLineWidth(0);
        l->installEventFilter(this);
        *members[i] = l;
        labels->addWidget(l);
    }
    labels->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("选择账套："), this));
    top->addWidget(cmbZT, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(labels);
    middle->addWidget(Memo1, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(middle, 1);
    all->addLayout(plat::ButtonRow({btnDesign, btnCopy, btnFormulaTable, btnClose}));

    connect(cmbZT, &QComboBox::activated, this, [this] { cmbZTSelect(); });
    connect(btnDesign, &QPushButton::clicked, this, [this] { btnDesignClick(); });
    connect(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
    connect(btnFormulaTable, &QPushButton::clicked, this, [this] { btnFormulaTableClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });

    for (QLabel* l : HelpLabels()) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, kRest);
        l->setPalette(pal);
    }
    FillZtComboBox(dsZtJcBb, cmbZT, false);
    cmbZT->setCurrentIndex(-1);
    Memo1->setPlainText(QStringLiteral("\n\n　←鼠标指向各个项目时，有具体说明。"));
}

TfrmJcBb::~TfrmJcBb() { FormClose(); }

QList<QLabel*> TfrmJcBb::HelpLabels() const {
    return {lblTotal, lblStep, lblUse1, lblUse2, lblUse3, lblUse4, lblUse5, lblTest, lblOther};
}

void TfrmJcBb::FormClose() {
    CloseQuery(dsZtJcBb);
    QuitSpreadsheetApp(JcBbXlsApp);
    delete frmFuns_List;
    frmFuns_List = nullptr;
    delete frmJcBBCopy;
    frmJcBBCopy = nullptr;
}

void TfrmJcBb::cmbZTSelect() {
    m_id.clear();
    m_dbName.clear();
    m_defName.clear();
    if (!FindZtRow(dsZtJcBb, cmbZT->currentText())) return;
    m_id = dsZtJcBb->AsString("id").trimmed();
    m_dbName = dsZtJcBb->AsString("dbname").trimmed();
    m_mc = dsZtJcBb->AsString("mc").trimmed();
    m_eMail = dsZtJcBb->AsString("eMail");
    m_kjgs = dsZtJcBb->AsString("kjgs").trimmed();
    m_defName = ReportDefinitionName(m_id);
    if (!ZtDbFileExists(m_dbName, true)) m_dbName.clear();
}

void TfrmJcBb::btnDesignClick() {
    if (m_defName.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请选择一个账套！"));
        return;
    }
    OpenDefinitionForDesign(JcBbXlsApp, SysDataDir + m_defName);
}

void TfrmJcBb::btnCopyClick() {
    if (m_defName.isEmpty() || m_dbName.isEmpty()) {
        plat::ShowMessage(QStringLiteral("请先选择一个账套！"));
        return;
    }
    delete frmJcBBCopy;
    frmJcBBCopy = new TfrmJcBBCopy();
    frmJcBBCopy->lblToZTMC->setText(m_mc);
    JcBBCopyToXls = m_defName;
    JcBBCopyToKjgs = m_kjgs;
    const QString zd = QStringLiteral("ZD=");
    frmJcBBCopy->lblKjzd->setText(m_eMail.startsWith(zd)
                                      ? QStringLiteral("【原来所用制度：") + LeftText(m_eMail.mid(zd.size()), 50) +
                                            QStringLiteral("】")
                                      : QStringLiteral("【原来所用制度：未知】"));
    frmJcBBCopy->ShowModal();
    delete frmJcBBCopy;
    frmJcBBCopy = nullptr;
    JcBBCopyToXls.clear();
    JcBBCopyToKjgs.clear();
}

void TfrmJcBb::btnFormulaTableClick() {
    // Owned by this window: a window without owner would take no input while this modal one is
    // shown.
    if (!frmFuns_List) frmFuns_List = new TfrmFuns_List(this);
    frmFuns_List->move(frameGeometry().topRight());
    frmFuns_List->show();
    frmFuns_List->raise();
}

void TfrmJcBb::LabelEnter(QLabel* label) {
    const int i = int(HelpLabels().indexOf(label));
    if (i < 0) return;
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kPointed);
    label->setPalette(pal);
    label->setLineWidth(2);
    Memo1->hide();
    Memo1->clear();
    Memo1->setPlainText(QStringLiteral("\n") + JcBbHelpText(i).join('\n'));
    Memo1->show();
}

void TfrmJcBb::LabelLeave(QLabel* label) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kRest);
    label->setPalette(pal);
    label->setLineWidth(0);
}

bool TfrmJcBb::eventFilter(QObject* watched, QEvent* event) {
    if (auto* l = qobject_cast<QLabel*>(watched); l && HelpLabels().contains(l)) {
        if (event->type() == QEvent::Enter) LabelEnter(l);
        if (event->type() == QEvent::Leave) LabelLeave(l);
    }
    return plat::Form::eventFilter(watched, event);
}

}  // namespace lg
