#include "period/MyJcBBCopy.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyRights.h"
#include "period/MyReportFiles.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/sheet/Workbook.h"

namespace lg {

Check CheckDefinitionStructure(const QString& sourceKjgs, const QString& targetKjgs, const QString& targetName) {
    if (sourceKjgs.trimmed() == targetKjgs.trimmed()) return Check::Ok();
    return Check::Refuse(QStringLiteral("要导入的报表定义表　与　\n账套【") + targetName +
                         QStringLiteral("】\n\n的科目规则完全不同，以后据之生成的报表将无法准确。\n\n所以没有导入！"));
}

Check ReplaceDefinition(const QString& sourcePath, const QString& targetPath) {
    if (plat::sheet::HeldOpenElsewhere(targetPath))
        return Check::Refuse(QStringLiteral("报表定义表正在电子表格程序中打开：\n") + targetPath +
                             QStringLiteral("\n\n请先在电子表格程序中保存并关闭它，然后再导入。"));
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) return Check::Refuse(QStringLiteral("导入失败！"));
    const QByteArray bytes = source.readAll();
    // Written beside the target and put in its place at once.
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit())
        return Check::Refuse(QStringLiteral("导入失败！"));
    return Check::Ok();
}

TfrmJcBBCopy::TfrmJcBBCopy(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmJcBBCopy"));
    SetCaption(QStringLiteral("导入报表设计[定义]表"));
    lblToZTMC = new QLabel(this);
    lblToZTMC->setObjectName(QStringLiteral("lblToZTMC"));
    lblKjzd = new QLabel(this);
    lblKjzd->setObjectName(QStringLiteral("lblKjzd"));
    rdoFrmZD = new QRadioButton(QStringLiteral("从某一会计制度中导入："), this);
    rdoFrmZD->setObjectName(QStringLiteral("rdoFrmZD"));
    rdoFrmZT = new QRadioButton(QStringLiteral("从某个账套中导入："), this);
    rdoFrmZT->setObjectName(QStringLiteral("rdoFrmZT"));
    cmbFrmZD = new QComboBox(this);
    cmbFrmZD->setObjectName(QStringLiteral("cmbFrmZD"));
    cmbFrmZT = new QComboBox(this);
    cmbFrmZT->setObjectName(QStringLiteral("cmbFrmZT"));
    Memo1 = plat::ReadOnlyMemo(this, QStringLiteral("Memo1"), 420, 200);
    btnYES = plat::NamedButton(this, QStringLiteral("btnYES"), QStringLiteral("确定"));
    btnNO = plat::NamedButton(this, QStringLiteral("btnNO"), QStringLiteral("退出"));

    auto* to = new QHBoxLayout;
    to->addWidget(new QLabel(QStringLiteral("从下面的何处导入到："), this));
    to->addWidget(lblToZTMC);
    to->addStretch();
    auto* all = new QVBoxLayout(this);
    all->addLayout(to);
    all->addWidget(lblKjzd);
    all->addWidget(rdoFrmZD);
    all->addWidget(cmbFrmZD);
    all->addWidget(rdoFrmZT);
    all->addWidget(cmbFrmZT);
    all->addWidget(Memo1, 1);
    all->addLayout(plat::ButtonRow({btnYES, btnNO}));

    connect(rdoFrmZD, &QRadioButton::clicked, this, [this] { rdoClick(); });
    connect(rdoFrmZT, &QRadioButton::clicked, this, [this] { rdoClick(); });
    connect(cmbFrmZD, &QComboBox::activated, this, [this] { cmbFrmZDSelect(); });
    connect(cmbFrmZT, &QComboBox::activated, this, [this] { cmbFrmZTSelect(); });
    connect(btnYES, &QPushButton::clicked, this, [this] { btnYESClick(); });
    connect(btnNO, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });

    rdoFrmZD->setChecked(true);
    if (OpenQuery(JcBBCopyZdList, QStringLiteral("lgFrm.mdb"), QStringLiteral("select * from zdGL0 order by xh ")))
        for (JcBBCopyZdList->First(); !JcBBCopyZdList->Eof(); JcBBCopyZdList->Next())
            cmbFrmZD->addItem(JcBBCopyZdList->AsString("zdbh") + " " + JcBBCopyZdList->AsString("mc"));
    FillZtComboBox(dsZtJcBBCopy, cmbFrmZT, false);
    cmbFrmZD->setCurrentIndex(-1);
    cmbFrmZT->setCurrentIndex(-1);
    rdoClick();
    Memo1->setPlainText(
        QStringLiteral("●什么是[报表定义/设计表]？\n"
                       "  每个账套在创建时都配有一张报表定义表，期末处理时据之生成该月的报表。\n"
                       "  没有报表定义表就不能生成报表；报表定义表空白，生成的报表也是空白的。\n\n"
                       "●什么时候适合使用该功能？\n"
                       "  当某账套生成的报表空白或明显不对时。\n\n"
                       "●这里的所谓导入是什么？\n"
                       "  就是用所选会计制度或所选账套的报表定义表替换本账套的报表定义表；\n"
                       "  一般应选择创建本账套时所用的会计制度。\n\n"
                       "●这里可以重复导入\n"
                       "  若导入后生成的报表仍不对，可以再选择其他来源导入，直到正确为止。\n\n"
                       "●导入后有什么影响？\n"
                       "  本账套原有的报表定义表（包括你自己所做的设计）将被覆盖。"));
}

TfrmJcBBCopy::~TfrmJcBBCopy() { FormClose(); }

void TfrmJcBBCopy::FormClose() {
    CloseQuery(JcBBCopyZdList);
    CloseQuery(dsZtJcBBCopy);
}

void TfrmJcBBCopy::rdoClick() {
    cmbFrmZD->setVisible(rdoFrmZD->isChecked());
    cmbFrmZT->setVisible(rdoFrmZT->isChecked());
}

void TfrmJcBBCopy::cmbFrmZDSelect() {
    m_zdKjgs.clear();
    m_zdXls.clear();
    if (!JcBBCopyZdList || !JcBBCopyZdList->Active()) return;
    const QString item = cmbFrmZD->currentText().trimmed();
    for (JcBBCopyZdList->First(); !JcBBCopyZdList->Eof(); JcBBCopyZdList->Next())
        if ((JcBBCopyZdList->AsString("zdbh") + " " + JcBBCopyZdList->AsString("mc")).trimmed() == item) {
            m_zdKjgs = JcBBCopyZdList->AsString("kjgs").trimmed();
            m_zdXls = JcBBCopyZdList->AsString("bbXls").trimmed();
            return;
        }
}

void TfrmJcBBCopy::cmbFrmZTSelect() {
    m_ztKjgs.clear();
    m_ztXls.clear();
    if (!FindZtRow(dsZtJcBBCopy, cmbFrmZT->currentText())) return;
    m_ztKjgs = dsZtJcBBCopy->AsString("kjgs").trimmed();
    m_ztXls = ReportDefinitionName(dsZtJcBBCopy->AsString("id"));
}

void TfrmJcBBCopy::btnYESClick() {
    const bool fromZd = rdoFrmZD->isChecked();
    const QString item = (fromZd ? cmbFrmZD : cmbFrmZT)->currentText().trimmed();
    const QString file = fromZd ? m_zdXls : m_ztXls;
    if (item.isEmpty() || file.isEmpty()) {
        plat::ShowMessage(fromZd ? QStringLiteral("请先选择一个会计制度！") : QStringLiteral("请先选择一个账套！"));
        return;
    }
    if (!fromZd && item == lblToZTMC->text().trimmed()) {
        plat::ShowMessage(QStringLiteral("不能选择自身账套！"));
        return;
    }
    // A template name from the database stays a file of SysDataDir.
    const QString source = SysDataDir + FileNameOf(file);
    if (!QFileInfo::exists(source)) {
        plat::ShowMessage(fromZd ? QStringLiteral("会计制度【") + item +
                                       QStringLiteral("】所对应的报表定义表不存在！\n无法导入！\n\n处理方法：\n"
                                                      "重新用最新版本的Tarnel财务安装及升级软件，升级一下，\n"
                                                      "即可恢复该文件，而后，再运行此处！")
                                 : QStringLiteral("账套【") + item +
                                       QStringLiteral("】所对应的报表定义表不存在！\n无法导入！"));
        return;
    }
    if (!plat::Ask(QStringLiteral("确实要导入，并覆盖吗？"))) return;
    QString typed;
    if (!plat::InputPassword(QStringLiteral("密码确认"),
                             QStringLiteral("请输入你的密码(即进入本软件时【操作员登录】界面的密码)  "), typed))
        return;
    if (!ConfirmOperatorPassword(typed)) {
        plat::ShowMessage(QStringLiteral("密码不符，不能修改！"));
        return;
    }
    const Check same = CheckDefinitionStructure(fromZd ? m_zdKjgs : m_ztKjgs, JcBBCopyToKjgs, lblToZTMC->text());
    if (!same) {
        plat::ShowMessage(same.message);
        return;
    }
    const Check done = ReplaceDefinition(source, SysDataDir + FileNameOf(JcBBCopyToXls));
    plat::ShowMessage(done ? QStringLiteral("导入成功！") : done.message);
}

}  // namespace lg
