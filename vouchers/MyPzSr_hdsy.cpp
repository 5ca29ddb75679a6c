#include "vouchers/MyPzSr_hdsy.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyDBUtils.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "vouchers/MyPzSr.h"
#include "vouchers/MyPzSr_zj.h"

namespace lg {

namespace {

const QString kHdSummary = QStringLiteral("期末自动调汇");

PzLine HdLine(const KmEntry& km, const QString& fzId, const QString& fzMc, const QString& fzSx) {
    PzLine l;
    l[kPzZy] = kHdSummary;
    l[kPzKjmc] = km.mc;
    l[kPzFzmc] = fzMc;
    l[kPzKjdm] = km.dm;
    l[kPzKjsx] = l[kPzKjsxOld] = km.sx;
    l[kPzFzdm1] = fzId;
    l[kPzFzsx] = l[kPzFzsxOld] = fzSx;
    for (int c = kPzFzdm2; c <= kPzQtxx2; ++c) l[c] = QStringLiteral("0");
    for (int c = kPzJfsl; c <= kPzDfdj; ++c) l[c] = QStringLiteral("0.0");
    l[kPzMark] = QStringLiteral("*");
    l[kPzLb] = km.lb;
    l[kPzFx] = km.fx;
    return l;
}

}  // namespace

HdRates ReadMonthRates(int year, int month) {
    HdRates out;
    if (month < 1 || month > 12) return out;
    // The column is chosen from the checked month; the values go in as binds.
    const QString col = QStringLiteral("m") + QString::number(month);
    Query q;
    if (!OpenQueryArgs(q, QStringLiteral("lgSys.mdb"),
                       QStringLiteral("select mc, year, ") + col +
                           QStringLiteral(" as rate from wbGL2 where (year = ?) or (year = 0) order by year"),
                       {year}))
        return out;
    // Year 0 comes first, so a row of the year itself replaces it.
    for (q->First(); !q->Eof(); q->Next()) out.rates.insert(q->AsString("mc"), q->AsFloat("rate"));
    out.ok = true;
    return out;
}

HdRead ReadExchangeDiffLines(const QString& db, const QString& year, const QString& month,
                             const QSet<QString>& revalued, const QString& gainCode) {
    HdRead out;
    Query ye, km, fz;
    if (!OpenQuery(ye, db, QStringLiteral("select * from wb_ye_mc"), QStringLiteral("0"), QStringLiteral("z"), year,
                   month))
        return out;
    QList<HdBalance> balances;
    for (ye->First(); !ye->Eof(); ye->Next())
        balances << HdBalance{ye->AsString("kjdm"), ye->AsString("fzdm1"), ye->AsString("kjlb"), ye->AsString("kjfx"),
                              ye->AsString("kjsx"), ye->AsString("wbMC"),  ye->AsFloat("slYE"),  ye->AsFloat("jeYE")};
    if (!OpenQuery(km, db, QStringLiteral("select * from kjkmGL order by dm"))) return out;
    QHash<QString, KmEntry> accounts;
    for (km->First(); !km->Eof(); km->Next()) {
        const KmEntry k = KmEntryOf(*km);
        accounts.insert(k.dm.trimmed(), k);
    }
    if (!OpenQuery(fz, db, QStringLiteral("select id,mc,sx from fzkmGL where sx>0"))) return out;
    QHash<QString, QString> aux;
    for (fz->First(); !fz->Eof(); fz->Next()) aux.insert(fz->AsString("id").trimmed(), fz->AsString("mc"));
    const HdRates rates = ReadMonthRates(year.toInt(), month.toInt());
    if (!rates.ok) return out;
    KmEntry gain = accounts.value(gainCode.trimmed());
    gain.dm = gainCode.trimmed();
    const HdLines lines = ExchangeDiffLines(balances, revalued, rates.rates, accounts, aux, gain);
    if (!lines.missingRate.isEmpty()) out.message = MissingRateMessage(lines.missingRate);
    else if (lines.lines.isEmpty()) out.message = kHdNoDifference;
    out.lines = lines.lines;
    return out;
}

QString MissingRateMessage(const QString& currency) {
    return QStringLiteral("外币 [") + currency +
           QStringLiteral("] 没有输入本月的期末汇率，\n\n请在第二步中输入并保存，故本次没有生成汇兑损益凭证。");
}

HdLines ExchangeDiffLines(const QList<HdBalance>& balances, const QSet<QString>& revalued,
                          const QHash<QString, double>& rates, const QHash<QString, KmEntry>& accounts,
                          const QHash<QString, QString>& auxNames, const KmEntry& gain) {
    HdLines out;
    double total = 0;
    for (const HdBalance& b : balances) {
        if (!revalued.contains(b.kjdm.trimmed())) continue;
        const double r = rates.value(b.wbMC, 0);
        // Rate 0 would reverse the whole balance: the voucher waits for the rate.
        if (r == 0) {
            out.lines.clear();
            out.missingRate = b.wbMC;
            return out;
        }
        const double x = b.slYE * r;
        if (RoundTo(x, 2) == RoundTo(b.jeYE, 2)) continue;
        const bool debitNormal = b.kjfx.trimmed() != QStringLiteral("1");
        double debit = 0, credit = 0;
        if (x >= b.jeYE) (debitNormal ? debit : credit) = x - b.jeYE;
        else (debitNormal ? credit : debit) = b.jeYE - x;
        debit = RoundTo(debit, 2);
        credit = RoundTo(credit, 2);
        total = RoundTo(total + credit - debit, 2);
        KmEntry km = accounts.value(b.kjdm.trimmed());
        km.dm = b.kjdm.trimmed();
        km.sx = b.kjsx;
        km.lb = b.kjlb;
        km.fx = b.kjfx;
        PzLine l = HdLine(km, b.fzdm1, auxNames.value(b.fzdm1.trimmed()), QStringLiteral("1"));
        l[kPzJfje] = FloatToStr(debit);
        l[kPzDfje] = FloatToStr(credit);
        l[kPzBz] = QStringLiteral("1");
        out.lines << l;
    }
    if (out.lines.isEmpty()) return out;
    PzLine g = HdLine(gain, QStringLiteral("0"), QString(), QStringLiteral("0"));
    g[kPzJfje] = FloatToStr(total);
    g[kPzDfje] = QStringLiteral("0.00");
    out.lines << g;
    for (int i = 0; i < out.lines.size(); ++i) out.lines[i][kPzXh] = QString::number(i + 1);
    return out;
}

namespace {

const QStringList kMem0{
    QString(),
    QStringLiteral("△关于自动计算汇兑损益的说明："),
    QString(),
    QStringLiteral("　1)需要外币核算的，首先应该在【基础设置－－会计科目设置】中对某个会计科目设置属性，"),
    QStringLiteral("　　如：对[银行存款]设置[户头]属性，"),
    QStringLiteral("　　　　对[应收账款]设置[单位]属性，"),
    QStringLiteral("　　　　对[应付账款]设置[单位]属性，"),
    QStringLiteral("　　　　......"),
    QString(),
    QStringLiteral("　2)其次，在【基础设置－－辅助科目设置】中，增加具体的辅助科目，"),
    QStringLiteral("　　　　　增加时，可以对该辅助科目再次选择[外币]、输入外币名称，"),
    QStringLiteral("　　如：在[户头]类别中增加：中行户１，外币名称为：美元"),
    QStringLiteral("　　　　　　　　　　　　　　中行户２，外币名称为：欧元"),
    QStringLiteral("　　　　　　　　　　　　　　工行户　，不设外币"),
    QStringLiteral("　　　　......"),
    QStringLiteral("　　　　在[单位]类别中增加：甲公司　，外币名称为：美元"),
    QStringLiteral("　　　　　　　　　　　　　　乙公司　，外币名称为：欧元"),
    QStringLiteral("　　　　　　　　　　　　　　丙公司　，不设外币"),
    QStringLiteral("　　　　......"),
    QString(),
    QStringLiteral("　3)平时正常输入凭证"),
    QString(),
    QStringLiteral("　4)月末，在此处即可自动生成计算汇兑损益的凭证了。"),
    QStringLiteral("　　具体见右侧的三个步骤。"),
    QString()};
const QStringList kMem1{
    QStringLiteral("△说明："), QStringLiteral("　1)若此处列表为空，则标明你的设置不符合自动计算汇兑损益的要求，"),
    QStringLiteral("　　请点击本界面的 [操作说明] 查看。"),
    QStringLiteral("　2)一个科目，如：应收账款　设置了[单位]，其中有很多具体的单位，"),
    QStringLiteral("　　在这里勾选了　应收账款，系统生成汇兑损益时，只会对其中的外币单位进行处理。")};
const QStringList kMem2{
    QStringLiteral("△汇率说明："),
    QStringLiteral("　1)在本处应输入月末的汇率，即：人民币：外币　的汇率；"),
    QString(),
    QStringLiteral("　2)如果本表为空，则表明在【基础设置－－辅助科目设置】中，"),
    QStringLiteral("　　没有对设置外币、或虽然设置了，但相应的辅助科目没有输入外币名称，应去那里补充输入；"),
    QString(),
    QStringLiteral("　3)没有输入外币名称的辅助科目，不会被自动计算汇兑损益；"),
    QString(),
    QStringLiteral("　4)同一个外币，名称应该一致，如：美元、美圆　将被作为两种外币。"),
    QString(),
    QStringLiteral("　5)可以通过 Ctrl + Delete 删除一行，如果不小心删除为空表，则须退出再进入才可恢复外币名称。")};
const QStringList kMem3{QString(), QStringLiteral("△说明："),
                        QString(), QStringLiteral("　点击 [确定]，如果条件满足，就会生成汇兑损益凭证，"),
                        QString(), QStringLiteral("　生成后，还可以自己修改。")};

constexpr int kRateMark = 1, kRateName = 2, kFirstMonth = 3, kRateCols = 15;

QString RateText(double v) { return v == 0 ? QString() : QString::number(v, 'f', 4); }

}  // namespace

QString HdAccountEntry(const QString& dm, int sx, const QString& mc) {
    QString e = dm.trimmed().leftJustified(20, QLatin1Char(' '));
    if (sx != 0) e += QStringLiteral("【") + GetKjsxName(sx, true) + QStringLiteral("】");
    return e + mc.trimmed();
}

QString HdEntryCode(const QString& entry) { return entry.left(20).trimmed(); }

TfrmPzSr_hdsy::TfrmPzSr_hdsy(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmPzSr_hdsy");
    KeyPreview = true;
    SetCaption(QStringLiteral("输入期末汇率、生成调汇凭证"));
    resize(900, 600);
    lblZT = new QLabel(this);
    lblZT->setObjectName("lblZT");
    lblYM = new QLabel(this);
    lblYM->setObjectName("lblYM");
    rdoGrp_step = new plat::RadioGroup(QString(), this);
    rdoGrp_step->setObjectName("rdoGrp_step");
    rdoGrp_step->SetItems({QStringLiteral("操作说明"), QStringLiteral("第一步：设置科目"),
                           QStringLiteral("第二步：输入期末汇率"), QStringLiteral("第三步：生成汇兑损益凭证")},
                          4);
    auto panel = [this](const char* name) {
        auto* p = new QWidget(this);
        p->setObjectName(name);
        p->hide();
        return p;
    };
    pnl_0 = panel("pnl_0");
    pnl_1 = panel("pnl_1");
    pnl_2 = panel("pnl_2");
    pnl_3 = panel("pnl_3");
    mem_0 = plat::ReadOnlyMemo(pnl_0, "mem_0");
    mem_1 = plat::ReadOnlyMemo(pnl_1, "mem_1");
    mem_2 = plat::ReadOnlyMemo(pnl_2, "mem_2");
    mem_3 = plat::ReadOnlyMemo(pnl_3, "mem_3");
    mem_0->setPlainText(kMem0.join(QStringLiteral("\n")));
    mem_1->setPlainText(kMem1.join(QStringLiteral("\n")));
    mem_2->setPlainText(kMem2.join(QStringLiteral("\n")));
    mem_3->setPlainText(kMem3.join(QStringLiteral("\n")));
    (new QVBoxLayout(pnl_0))->addWidget(mem_0);
    (new QVBoxLayout(pnl_3))->addWidget(mem_3);

    cmb_1_hdsy = new QComboBox(pnl_1);
    cmb_1_hdsy->setObjectName("cmb_1_hdsy");
    chkLst_1_wbkm = new QListWidget(pnl_1);
    chkLst_1_wbkm->setObjectName("chkLst_1_wbkm");
    auto* v1 = new QVBoxLayout(pnl_1);
    v1->addWidget(new QLabel(QStringLiteral("选择 [汇兑损益] 科目："), pnl_1));
    v1->addWidget(cmb_1_hdsy);
    auto* hint =
        new QLabel(QStringLiteral("一般是：汇兑损益、或　财务费用－汇兑损益、或　财务费用－汇兑净损失..."), pnl_1);
    hint->setObjectName("lbl_1_hdsy_sm");
    v1->addWidget(hint);
    v1->addWidget(new QLabel(QStringLiteral("勾选需要结转汇兑损益的科目："), pnl_1));
    v1->addWidget(chkLst_1_wbkm, 1);
    v1->addWidget(mem_1);

    StringGrid1 = new plat::StringGrid(pnl_2);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->SetColCount(kRateCols);
    StringGrid1->SetRowCount(2);
    StringGrid1->SetFixedCols(kFirstMonth);
    StringGrid1->SetDefaultRowHeight(30);
    StringGrid1->SetEditable(true);
    const QStringList titles{QStringLiteral("行号"), QStringLiteral("修改标记"), QStringLiteral("外币名称"),
                             QStringLiteral("一月"), QStringLiteral("二月"),     QStringLiteral("三月"),
                             QStringLiteral("四月"), QStringLiteral("五月"),     QStringLiteral("六月"),
                             QStringLiteral("七月"), QStringLiteral("八月"),     QStringLiteral("九月"),
                             QStringLiteral("十月"), QStringLiteral("十一月"),   QStringLiteral("十二月")};
    for (int c = 0; c < kRateCols; ++c) {
        StringGrid1->SetCells(c, 0, titles[c]);
        StringGrid1->SetColWidths(c, c == 0 ? 35 : 100);
    }
    StringGrid1->setColumnHidden(kRateMark, true);
    auto* v2 = new QVBoxLayout(pnl_2);
    v2->addWidget(StringGrid1, 1);
    v2->addWidget(mem_2);

    btnSave = plat::NamedButton(this, "btnSave", QStringLiteral("保存"));
    btnSave->hide();
    btnCancel = plat::NamedButton(this, "btnCancel", QStringLiteral("退出"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblZT);
    v->addWidget(lblYM);
    v->addWidget(rdoGrp_step);
    for (QWidget* p : {pnl_0, pnl_1, pnl_2, pnl_3}) v->addWidget(p, 1);
    v->addLayout(plat::ButtonRow({btnSave, btnCancel}));
    connect(rdoGrp_step, &plat::RadioGroup::Clicked, this, &TfrmPzSr_hdsy::rdoGrp_stepClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmPzSr_hdsy::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmPzSr_hdsy::btnCancelClick);
}

void TfrmPzSr_hdsy::FormShow() {
    lblZT->setText(QStringLiteral("账套名称：") + PzHdZtName);
    lblYM->setText(QStringLiteral("生成月份：") + PzHdYear + QStringLiteral("年") + PzHdMonth + QStringLiteral("月"));
    FillAccountLists();
    LoadMonthRates();
    SelectSavedAccounts();
}

void TfrmPzSr_hdsy::FormClose() {}

void TfrmPzSr_hdsy::rdoGrp_stepClick(int index) {
    const QList<QWidget*> panels{pnl_0, pnl_1, pnl_2, pnl_3};
    for (int i = 0; i < panels.size(); ++i) panels[i]->setVisible(i == index);
    btnSave->setVisible(index >= 1 && index <= 3);
    btnSave->setText(index == 3 ? QStringLiteral("确定") : QStringLiteral("保存"));
}

void TfrmPzSr_hdsy::FillAccountLists() {
    cmb_1_hdsy->clear();
    chkLst_1_wbkm->clear();
    Query km;
    if (!OpenQuery(km, PzHdDbName, QStringLiteral("select * from kjkmGL order by dm"))) return;
    for (km->First(); !km->Eof(); km->Next()) {
        if (!km->AsBoolean("mj")) continue;
        const int sx = km->AsInteger("sx"), lb = km->AsInteger("lb");
        const QString entry = HdAccountEntry(km->AsString("dm"), sx, km->AsString("mc"));
        if (lb > 3) cmb_1_hdsy->addItem(entry);
        if (sx != 0 && sx != 3 && sx != 4 && sx != 13 && sx != 14) {
            auto* it = new QListWidgetItem(entry, chkLst_1_wbkm);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
    }
    cmb_1_hdsy->setCurrentIndex(-1);
}

void TfrmPzSr_hdsy::SelectSavedAccounts() {
    Query km;
    if (!OpenQuery(km, PzHdDbName, QStringLiteral("select dm, dj from kjkmGL where dj > 0 order by dm"))) return;
    QSet<QString> marked;
    QString gain;
    for (km->First(); !km->Eof(); km->Next()) {
        if (km->AsInteger("dj") == 1) gain = km->AsString("dm").trimmed();
        else if (km->AsInteger("dj") == 2) marked.insert(km->AsString("dm").trimmed());
    }
    for (int i = 0; i < cmb_1_hdsy->count(); ++i)
        if (!gain.isEmpty() && HdEntryCode(cmb_1_hdsy->itemText(i)) == gain) cmb_1_hdsy->setCurrentIndex(i);
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < chkLst_1_wbkm->count(); ++i) {
        QListWidgetItem* it = chkLst_1_wbkm->item(i);
        const bool on = marked.contains(HdEntryCode(it->text()));
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        if (on && !first) first = it;
    }
    if (first) chkLst_1_wbkm->scrollToItem(first, QAbstractItemView::PositionAtTop);
}

void TfrmPzSr_hdsy::LoadMonthRates() {
    StringGrid1->SetRowCount(2);
    for (int c = 0; c < kRateCols; ++c) StringGrid1->SetCells(c, 1, QString());
    // Currency names of this set that the rates table lacks under exactly that name.
    Query used, have;
    if (!OpenQuery(used, PzHdDbName,
                   QStringLiteral("select distinct wbMC from fzkmGL where (wbMC is not null) order by wbMC")))
        return;
    if (!OpenQuery(have, QStringLiteral("lgSys.mdb"), QStringLiteral("select mc from wbGL2"))) return;
    QSet<QString> names;
    for (have->First(); !have->Eof(); have->Next()) names.insert(have->AsString("mc"));
    for (used->First(); !used->Eof(); used->Next()) {
        const QString mc = used->AsString("wbMC");
        if (mc.trimmed().isEmpty() || names.contains(mc)) continue;
        if (!ExecSqlArgs(QStringLiteral("lgSys.mdb"), QStringLiteral("insert into wbGL2 (mc) values (?)"), {mc}))
            return;
        names.insert(mc);
    }
    // A currency's row of the voucher's year stands before its row for every year.
    Query rates;
    if (!OpenQueryArgs(rates, QStringLiteral("lgSys.mdb"),
                       QStringLiteral("select * from wbGL2 where (year = ?) or (year = 0) order by year, mc"),
                       {PzHdYear.toInt()}))
        return;
    QMap<QString, QStringList> rows;
    for (rates->First(); !rates->Eof(); rates->Next()) {
        QStringList months;
        for (int m = 1; m <= 12; ++m) months << RateText(rates->AsFloat(QStringLiteral("m") + QString::number(m)));
        rows.insert(rates->AsString("mc"), months);
    }
    if (rows.isEmpty()) return;
    StringGrid1->SetRowCount(static_cast<int>(rows.size()) + 1);
    int r = 1;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it, ++r) {
        StringGrid1->SetCells(0, r, QString::number(r));
        StringGrid1->SetCells(kRateMark, r, QString());
        StringGrid1->SetCells(kRateName, r, it.key());
        for (int m = 0; m < 12; ++m) StringGrid1->SetCells(kFirstMonth + m, r, it.value()[m]);
    }
}

bool TfrmPzSr_hdsy::CheckStep(int step) {
    if (step == 1 || step == 0) {
        bool checked = false;
        for (int i = 0; i < chkLst_1_wbkm->count(); ++i) checked |= chkLst_1_wbkm->item(i)->checkState() == Qt::Checked;
        if (!checked || cmb_1_hdsy->currentIndex() < 0) {
            plat::ShowMessage(QStringLiteral("第一步不符合要求，请看其说明！"));
            return false;
        }
    }
    if ((step == 2 || step == 0) && StringGrid1->Cells(kRateName, 1).trimmed().isEmpty()) {
        plat::ShowMessage(QStringLiteral("第二步不符合要求，请看其说明！"));
        return false;
    }
    return true;
}

bool TfrmPzSr_hdsy::SaveExchangeAccounts() {
    SqlSteps steps{SqlStep{QStringLiteral("update kjkmGL set dj = 0 where dj <> 0"), {}}};
    for (int i = 0; i < chkLst_1_wbkm->count(); ++i)
        if (chkLst_1_wbkm->item(i)->checkState() == Qt::Checked)
            steps << SqlStep{QStringLiteral("update kjkmGL set dj = 2 where dm = ?"),
                             {HdEntryCode(chkLst_1_wbkm->item(i)->text())}};
    steps << SqlStep{QStringLiteral("update kjkmGL set dj = 1 where dm = ?"), {HdEntryCode(cmb_1_hdsy->currentText())}};
    return ReportTx(RunSteps(PzHdDbName, steps), QStringLiteral("保存"));
}

bool TfrmPzSr_hdsy::SaveMonthRates() {
    const int year = PzHdYear.toInt();
    Query own;
    if (!OpenQueryArgs(own, QStringLiteral("lgSys.mdb"), QStringLiteral("select mc from wbGL2 where year = ?"), {year}))
        return false;
    QSet<QString> ofYear;
    for (own->First(); !own->Eof(); own->Next()) ofYear.insert(own->AsString("mc"));
    SqlSteps steps;
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (StringGrid1->Cells(kRateMark, r) != QStringLiteral("*")) continue;
        const QString mc = StringGrid1->Cells(kRateName, r);
        if (mc.trimmed().isEmpty()) continue;
        // Every month of the row: an emptied cell clears its rate.
        QVariantList months;
        for (int m = 0; m < 12; ++m) months << CellNumber(StringGrid1->Cells(kFirstMonth + m, r));
        QString sets;
        for (int m = 1; m <= 12; ++m)
            sets += (m > 1 ? QStringLiteral(", m") : QStringLiteral("m")) + QString::number(m) + QStringLiteral(" = ?");
        if (ofYear.contains(mc)) {
            steps << SqlStep{
                QStringLiteral("update wbGL2 set ") + sets + QStringLiteral(" where (mc = ?) and (year = ?)"),
                months + QVariantList{mc, year}};
        } else {
            steps << SqlStep{
                QStringLiteral("insert into wbGL2 (mc, year, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, "
                               "m12) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                QVariantList{mc, year} + months};
            ofYear.insert(mc);
        }
    }
    if (steps.isEmpty()) return true;
    return ReportTx(RunSteps(QStringLiteral("lgSys.mdb"), steps), QStringLiteral("保存"));
}

void TfrmPzSr_hdsy::DeleteCurrentCurrency() {
    const int r = StringGrid1->Row();
    if (r < 1) return;
    const QString mc = StringGrid1->Cells(kRateName, r);
    if (mc.trimmed().isEmpty()) return;
    if (!plat::Ask(QStringLiteral("是否删除外币 [") + mc + QStringLiteral("] 及其所有的期末汇率？"))) return;
    if (!ReportTx(RunSteps(QStringLiteral("lgSys.mdb"),
                           SqlSteps{SqlStep{QStringLiteral("delete from wbGL2 where mc = ?"), {mc}}}),
                  QStringLiteral("删除")))
        return;
    for (int c = 1; c < kRateCols; ++c) StringGrid1->SetCells(c, r, QString());
    if (StringGrid1->RowCount() > 2) {
        StringGrid1->removeRow(r);
        for (int i = 1; i < StringGrid1->RowCount(); ++i) StringGrid1->SetCells(0, i, QString::number(i));
        const int at = std::min(r, StringGrid1->RowCount() - 1);
        StringGrid1->SetCurrent(std::max(StringGrid1->Col(), kFirstMonth), at);
        StringGrid1->SetCells(kRateMark, at, QStringLiteral("*"));
    }
}

bool TfrmPzSr_hdsy::PreviewKey(QKeyEvent* e) {
    QWidget* f = QApplication::focusWidget();
    if (e->type() != QEvent::KeyPress || !(f == StringGrid1 || (f && StringGrid1->isAncestorOf(f))))
        return plat::Form::PreviewKey(e);
    const int r = StringGrid1->Row(), c = StringGrid1->Col();
    if (e->key() == Qt::Key_Delete) {
        if (e->modifiers() & Qt::ControlModifier) {
            DeleteCurrentCurrency();
            return true;
        }
        if (r >= 1) StringGrid1->SetCells(kRateMark, r, QStringLiteral("*"));
        return false;
    }
    if (e->text().isEmpty() || !e->text().at(0).isPrint()) return false;
    if (StringGrid1->Cells(kRateName, 1).trimmed().isEmpty()) {
        plat::ShowMessage(QStringLiteral("没有外币，请点击[说明]查看"));
        return true;
    }
    if (r < 1) return false;
    StringGrid1->SetCells(kRateMark, r, QStringLiteral("*"));
    if (c < kFirstMonth) return false;
    QChar k = e->text().at(0);
    auto* ed = qobject_cast<QLineEdit*>(f);
    if (ed) FilterNumberKey(ed, k, kNumDecimal, 4);
    else FilterNumberKey(QString(), 0, 0, k, kNumDecimal, 4);
    return k.isNull();
}

void TfrmPzSr_hdsy::GenerateExchangeDiffLines() {
    QSet<QString> revalued;
    for (int i = 0; i < chkLst_1_wbkm->count(); ++i)
        if (chkLst_1_wbkm->item(i)->checkState() == Qt::Checked)
            revalued.insert(HdEntryCode(chkLst_1_wbkm->item(i)->text()));
    const HdRead r =
        ReadExchangeDiffLines(PzHdDbName, PzHdYear, PzHdMonth, revalued, HdEntryCode(cmb_1_hdsy->currentText()));
    if (!r.message.isEmpty()) plat::ShowMessage(r.message);
    if (r.lines.isEmpty()) return;
    AppendToVoucherEntry(r.lines);
    SetModalResult(plat::mrOk);
}

void TfrmPzSr_hdsy::btnSaveClick() {
    const int step = rdoGrp_step->ItemIndex();
    if (step < 1) {
        plat::ShowMessage(QStringLiteral("请选择一个步骤！"));
        return;
    }
    if (step == 1) {
        if (CheckStep(1) && SaveExchangeAccounts()) plat::ShowMessage(QStringLiteral("保存完毕"));
    } else if (step == 2) {
        if (CheckStep(2) && SaveMonthRates()) {
            plat::ShowMessage(QStringLiteral("保存完毕"));
            LoadMonthRates();
        }
    } else if (CheckStep(0)) {
        GenerateExchangeDiffLines();
    }
}

void TfrmPzSr_hdsy::btnCancelClick() { SetModalResult(plat::mrCancel); }

void FreePzSrHdsy() {
    delete frmPzSr_hdsy;
    frmPzSr_hdsy = nullptr;
}

}  // namespace lg
