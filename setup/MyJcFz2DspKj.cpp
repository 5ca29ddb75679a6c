#include "setup/MyJcFz2DspKj.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/MyPubFuns.h"
#include "core/MyStringGrid.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"

namespace lg {

TfrmJcFz2DspKj::TfrmJcFz2DspKj(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmJcFz2DspKj");
    SetCaption("【会计科目－核算属性】对照表");
    SetEscapeCancels();
    resize(380, 560);
    lblEsc = new QLabel("ESC 退出", this);
    lblEsc->setObjectName("lblEsc");
    rgOrder = new plat::RadioGroup(QString(), this);
    rgOrder->setObjectName("rgOrder");
    rgOrder->SetItems({"按会计科目排序", "按属性名称排序"}, 2);
    rgOrder->SetItemIndex(0);
    sgKm = new plat::StringGrid(this);
    sgKm->setObjectName("sgKm");
    sgKm->SetColCount(4);
    sgKm->SetRowCount(2);
    const QStringList titles = {"行号", "科目代码", "科目名称", "核算属性"};
    const int widths[] = {35, 60, 100, 80};
    for (int c = 0; c < 4; ++c) {
        sgKm->SetCells(c, 0, titles[c]);
        sgKm->item(0, c)->setTextAlignment(Qt::AlignCenter);
        sgKm->SetColWidths(c, widths[c]);
    }
    sgKm->SetDefaultRowHeight(30);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblEsc);
    all->addWidget(rgOrder);
    all->addWidget(sgKm, 1);
    connect(rgOrder, &plat::RadioGroup::Clicked, this, [this] { rgOrderClick(); });
}

void TfrmJcFz2DspKj::FormShow() { rgOrderClick(); }

void TfrmJcFz2DspKj::rgOrderClick() {
    const QString order = rgOrder->ItemIndex() == 1 ? " sx " : " dm ";
    OpenQuery(m_list, JcFz2DspKjDbName, "select dm,mc,sx,jc from kjkmGL where sx > 0 order by " + order);
    FillGridFromDataset(sgKm, m_list.get(), [](const plat::Dataset& d) {
        const int level = qMax(1, d.AsInteger("jc"));
        return QStringList{QString::number(d.RecNo()), d.AsString("dm").trimmed(),
                           QString(4 * (level - 1), ' ') + d.AsString("mc"), GetKjsxName(d.AsInteger("sx"), false)};
    });
    for (int r = 1; r < sgKm->RowCount(); ++r)
        for (int c = 0; c < 4; ++c)
            if (auto* it = sgKm->item(r, c))
                it->setTextAlignment(c == 1 || c == 2 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
}

void TfrmJcFz2DspKj::FormClose() { CloseQuery(m_list); }

}  // namespace lg
