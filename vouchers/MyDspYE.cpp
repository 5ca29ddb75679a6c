#include "vouchers/MyDspYE.h"

#include <QGridLayout>
#include <QLabel>

#include "core/MyNumbers.h"
#include "platform/db/Dataset.h"

namespace lg {

DspYeSums SumBalanceRows(plat::Dataset& rows, const char* const fields[6]) {
    DspYeSums s;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        s.any = true;
        for (int i = 0; i < 6; ++i) s.v[i] += RoundTo(rows.AsFloat(fields[i]), kAmountPlaces);
    }
    return s;
}

TfrmDspYE::TfrmDspYE(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmDspYE");
    setWindowFlags(Qt::Tool);
    auto label = [this](const char* name, const QString& text = {}) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    lblYM = label("lblYM");
    lblKM = label("lblKM");
    lblFZ = label("lblFZ");
    lblJETitle = label("lblJETitle", QStringLiteral("金  额"));
    lblSLTitle = label("lblSLTitle", QStringLiteral("数  量"));
    QLabel** je[] = {&lblNCJE, &lblJFJEYJ, &lblDFJEYJ, &lblJFJELJ, &lblDFJELJ, &lblBYJEYE};
    QLabel** sl[] = {&lblNCSL, &lblJFSLYJ, &lblDFSLYJ, &lblJFSLLJ, &lblDFSLLJ, &lblBYSLYE};
    const char* jeNames[] = {"lblNCJE", "lblJFJEYJ", "lblDFJEYJ", "lblJFJELJ", "lblDFJELJ", "lblBYJEYE"};
    const char* slNames[] = {"lblNCSL", "lblJFSLYJ", "lblDFSLYJ", "lblJFSLLJ", "lblDFSLLJ", "lblBYSLYE"};
    const QStringList captions = {"年初余额：", "借方月计：", "贷方月计：", "借方累计：", "贷方累计：", "本月余额："};
    auto* g = new QGridLayout(this);
    g->addWidget(lblYM, 0, 0, 1, 3);
    g->addWidget(lblKM, 1, 0, 1, 3);
    g->addWidget(lblFZ, 2, 0, 1, 3);
    g->addWidget(lblJETitle, 3, 1, Qt::AlignRight);
    g->addWidget(lblSLTitle, 3, 2, Qt::AlignRight);
    for (int i = 0; i < 6; ++i) {
        *je[i] = label(jeNames[i]);
        *sl[i] = label(slNames[i]);
        (*je[i])->setAlignment(Qt::AlignRight);
        (*sl[i])->setAlignment(Qt::AlignRight);
        (*je[i])->setMinimumWidth(120);
        (*sl[i])->setMinimumWidth(120);
        g->addWidget(new QLabel(captions[i], this), 4 + i, 0);
        g->addWidget(*je[i], 4 + i, 1);
        g->addWidget(*sl[i], 4 + i, 2);
    }
    for (QLabel* l : {lblBYJEYE, lblBYSLYE}) l->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    g->addWidget(new QLabel(QStringLiteral("ESC 退出"), this), 10, 0, 1, 3);
    SetEscapeCancels();
}

void TfrmDspYE::ShowQuantityColumn(bool visible) {
    for (QLabel* l : {lblSLTitle, lblNCSL, lblJFSLYJ, lblDFSLYJ, lblJFSLLJ, lblDFSLLJ, lblBYSLYE})
        l->setVisible(visible);
}

void TfrmDspYE::FormShow() {
    QLabel* je[] = {lblNCJE, lblJFJEYJ, lblDFJEYJ, lblJFJELJ, lblDFJELJ, lblBYJEYE};
    QLabel* sl[] = {lblNCSL, lblJFSLYJ, lblDFSLYJ, lblJFSLLJ, lblDFSLLJ, lblBYSLYE};
    for (int i = 0; i < 6; ++i) {
        je[i]->clear();
        sl[i]->clear();
    }
    ShowQuantityColumn(true);
    lblFZ->show();
    lblYM->setText(QStringLiteral("至") + DspYeYear + QStringLiteral("年") + DspYeMonth + QStringLiteral("月"));
    lblKM->setText(QStringLiteral("会计科目：") + DspYeKjdm + " " + DspYeKjmc);
    lblFZ->setText(QStringLiteral("辅助科目：") + DspYeFzmc);
    const bool withFz = DspYeFzdm1.trimmed() > QStringLiteral("0");
    if (!withFz) lblFZ->hide();
    const bool qty = DspYeKjsx == QStringLiteral("4") || DspYeKjsx == QStringLiteral("14");
    const bool foreign = DspYeFzsx == QStringLiteral("1");
    if (qty) lblSLTitle->setText(QStringLiteral("数量"));
    if (foreign) lblSLTitle->setText(QStringLiteral("外币"));
    const QString sql = withFz ? QStringLiteral("select * from JDY_YM_kmfz5 where (fzdm1 = ?)")
                               : QStringLiteral("select * from JDY_YM_kmfz5 ");
    const QVariantList binds = withFz ? QVariantList{DspYeFzdm1.trimmed().toLongLong()} : QVariantList{};
    if (!OpenQueryArgs(m_rows, DspYeDbName, sql, binds, DspYeKjdm, DspYeKjdm, DspYeYear, DspYeMonth) ||
        m_rows->IsEmpty())
        return;
    static const char* const jeFields[6] = {"ncJE", "jfjeyj", "dfjeyj", "jfjelj", "dfjelj", "jeYE"};
    static const char* const slFields[6] = {"ncSL", "jfslyj", "dfslyj", "jfsllj", "dfsllj", "slYE"};
    const DspYeSums a = SumBalanceRows(*m_rows, jeFields);
    for (int i = 0; i < 6; ++i) je[i]->setText(Format12_2n(a.v[i]));
    if (!qty && !foreign) {
        ShowQuantityColumn(false);
        return;
    }
    const DspYeSums q = SumBalanceRows(*m_rows, slFields);
    for (int i = 0; i < 6; ++i) sl[i]->setText(Format12_2n(q.v[i]));
}

void TfrmDspYE::FormClose() { CloseQuery(m_rows); }

}  // namespace lg
