#include "setup/MyJcKjFzHow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"

namespace lg {

namespace {

// A framed box of fixed text, as the shapes of the how-to page.
QLabel* Box(const QString& text, QWidget* parent, const char* name, const QColor& frame) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Box);
    l->setMargin(8);
    l->setStyleSheet(QStringLiteral("QLabel#%1 { border: 2px solid %2; border-radius: 6px; }").arg(name, frame.name()));
    return l;
}

}  // namespace

TfrmJcKjFzHow::TfrmJcKjFzHow(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmJcKjFzHow");
    SetCaption("增加明细科目的方法");
    lblWay1 =
        Box("方法一：在左侧【会计科目】处点击 [增加]，增加明细科目，例如：\n\n"
            "　1122　　 应收账款\n"
            "　1122001　　　张三\n"
            "　1122002　　　李四\n"
            "　1221　　 其他应收款\n"
            "　1221001　　　甲公司\n"
            "　2202　　 应付账款\n"
            "　2202001　　　乙公司",
            this, "lblWay1", QColor(0, 0, 255));
    lblWay2 =
        Box("方法二：先用 [修改科目或设置属性] 将\n"
            "　1122 应收账款、1221 其他应收款、2202 应付账款\n"
            "的属性设置为【单位】，\n\n"
            "然后在右侧【辅助科目】的【单位】下点击 [增加]，增加名称，例如：\n"
            "　张三、李四、甲公司……\n\n"
            "这些科目都可以使用【单位】下的所有名称。",
            this, "lblWay2", QColor(0, 128, 0));
    lblAdvice = new QLabel(
        "●方法一适用于少量、固定的分类，例如：客户往来类、供应商往来类；\n"
        "●方法二适用于会不断增加的名称。\n\n"
        "●除【单位】外，还有【户头】、【日记账】、【实物】、【实物加数量】、【项目】、【部门】等属性，共七种。",
        this);
    lblAdvice->setObjectName("lblAdvice");
    btnClose = plat::NamedButton(this, "btnClose", "关闭");
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrOk); });

    auto* ways = new QHBoxLayout;
    ways->addWidget(lblWay1);
    ways->addWidget(lblWay2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(ways);
    all->addWidget(lblAdvice);
    all->addLayout(plat::ButtonRow({btnClose}));
}

}  // namespace lg
