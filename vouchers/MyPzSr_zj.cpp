#include "vouchers/MyPzSr_zj.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyNumbers.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"
#include "vouchers/MyPzSr.h"

namespace lg {

namespace {

const QString kZjSummary = QStringLiteral("自动计提折旧");

PzLine ZjLine(const KmEntry& km, const QString& fzId, const QString& fzMc, const QString& fzSx, double debit,
              double credit) {
    PzLine l;
    l[kPzZy] = kZjSummary;
    l[kPzKjmc] = km.mc;
    l[kPzFzmc] = fzMc;
    l[kPzJfje] = QString::number(debit, 'f', 2);
    l[kPzDfje] = QString::number(credit, 'f', 2);
    l[kPzKjdm] = km.dm;
    l[kPzKjsx] = l[kPzKjsxOld] = km.sx;
    l[kPzFzdm1] = fzId;
    l[kPzFzsx] = l[kPzFzsxOld] = fzSx;
    for (int c = kPzFzdm2; c <= kPzDfdj; ++c) l[c] = QStringLiteral("0");
    l[kPzMark] = QStringLiteral("*");
    l[kPzLb] = km.lb;
    l[kPzFx] = km.fx;
    return l;
}

KmEntry AccountOf(const QList<KmEntry>& accounts, const QString& dm) {
    for (const KmEntry& k : accounts)
        if (k.dm.trimmed() == dm.trimmed()) return k;
    return {dm.trimmed(), QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
}

ZjAux AuxOf(const QList<ZjAux>& aux, const QString& id) {
    for (const ZjAux& a : aux)
        if (a.id.trimmed() == id.trimmed()) return a;
    return {id.trimmed(), QString(), QStringLiteral("0")};
}

const QStringList kNote{QString(),
                        QStringLiteral("　说明："),
                        QString(),
                        QStringLiteral("1)固定资产的完整使用流程请见："),
                        QString(),
                        QStringLiteral("　[基础设置]－[会计科目设置]界面上的[如何启用固定资产功能？]"),
                        QString(),
                        QStringLiteral("2)自动生成折旧有两种方法："),
                        QStringLiteral("　（前提是满足上述的 [如何启用固定资产功能？] 所说的条件）"),
                        QString(),
                        QString(),
                        QStringLiteral("　[手动法]，即本处点击 [确定]，可以马上看到结果"),
                        QString(),
                        QStringLiteral("　[自动法]，先在 [基础设置]－[自动生成凭证的设置]里点击 [增加]，"),
                        QStringLiteral("　　　　　　选择 [计提折旧类]，[保存] 即可，"),
                        QStringLiteral("　　　　　　以后每月在 [期末处理]时自动生成折旧凭证。"),
                        QString(),
                        QString(),
                        QStringLiteral("　可根据自己的情况任选一种即可。")};

const QStringList kNoAccount{
    QString(),
    QString(),
    QString(),
    QStringLiteral("　会计科目设置不符合要求（如：没有对[累计折旧]科目设置[固定资产(折旧)属性]）"),
    QString(),
    QStringLiteral("　故无法自动生成折旧凭证！"),
    QString(),
    QString(),
    QStringLiteral("　启用固定资产功能的完整流程请见："),
    QString(),
    QStringLiteral("　[基础设置]－[会计科目设置]界面上的[如何启用固定资产功能？]")};

const QStringList kNoDepreciation{QString(),
                                  QStringLiteral("生成的折旧为 0 ，原因如下："),
                                  QString(),
                                  QStringLiteral("一、[基础设置]－[辅助科目设置]中固定资产的信息不全，如："),
                                  QStringLiteral("1)没有任何的固定资产信息"),
                                  QStringLiteral("2)没有对每种固定资产设置有效的起止折旧年月"),
                                  QStringLiteral("3)没有对每种固定资产设置月折旧额"),
                                  QStringLiteral("4)没有对每种固定资产设置折旧费应该计入的科目"),
                                  QString(),
                                  QStringLiteral("二、固定资产没有实际的数量，数量应根据情况在："),
                                  QStringLiteral("1)在[基础设置]－[初始余额录入]中录入　或"),
                                  QStringLiteral("2)在[凭证输入]中录入"),
                                  QString()};

}  // namespace

PzLines DepreciationLines(const KmEntry& zjKm, const QList<ZjAsset>& assets, const QList<ZjCharge>& charges,
                          const QList<KmEntry>& accounts, const QList<ZjAux>& aux) {
    PzLines credits;
    double total = 0;
    for (const ZjAsset& a : assets) {
        const double amount = RoundTo(std::min(a.zj1m, a.netValue), 2);
        total = RoundTo(total + amount, 2);
        credits << ZjLine(zjKm, a.id.trimmed(), a.mc, QStringLiteral("0"), 0, amount);
    }
    PzLines out;
    double written = 0;
    for (int i = 0; i < charges.size(); ++i) {
        const ZjCharge& c = charges[i];
        // The last charge takes what is left, so that the voucher balances.
        const double amount = i + 1 == charges.size() ? RoundTo(total - written, 2) : RoundTo(c.zj1m, 2);
        written = RoundTo(written + amount, 2);
        const ZjAux fz = AuxOf(aux, c.fzdm1);
        out << ZjLine(AccountOf(accounts, c.kjdm), fz.id, fz.mc, fz.sx, amount, 0);
    }
    out << credits;
    for (int i = 0; i < out.size(); ++i) out[i][kPzXh] = QString::number(i + 1);
    return out;
}

bool IsBlankPzLine(const PzLine& line) {
    return line[kPzZy].trimmed().isEmpty() && line[kPzKjdm].trimmed().isEmpty() && line[kPzKjmc].trimmed().isEmpty() &&
           CellNumber(line[kPzJfje]) == 0 && CellNumber(line[kPzDfje]) == 0;
}

PzLines AppendGeneratedLines(const PzLines& grid, const PzLines& generated) {
    PzLines out = grid;
    while (!out.isEmpty() && IsBlankPzLine(out.last())) out.removeLast();
    out << generated;
    for (int i = 0; i < out.size(); ++i) out[i][kPzXh] = QString::number(i + 1);
    return out;
}

void AppendToVoucherEntry(const PzLines& generated) {
    if (frmPzSr) {
        const PzLines lines = AppendGeneratedLines(frmPzSr->GridLines(), generated);
        frmPzSr->StringGrid1->SetRowCount(static_cast<int>(lines.size()) + 1);
        for (int row = 1; row <= lines.size(); ++row) {
            frmPzSr->SetRowLine(row, lines[row - 1]);
            frmPzSr->StringGrid1->SetCells(0, row, lines[row - 1][kPzXh]);
        }
    }
    PzSrModified = true;
}

ZjRead ReadDepreciationLines(const QString& db, const QString& year, const QString& month) {
    ZjRead r;
    r.state = -1;
    Query km, fz, zj1, zj2;
    if (!OpenQuery(km, db, QStringLiteral("select * from kjkmEndALL where ((sx=13) or (lb=4) or (lb=5))"))) return r;
    QList<KmEntry> accounts;
    KmEntry zjKm;
    bool found = false;
    for (km->First(); !km->Eof(); km->Next()) {
        const KmEntry k = KmEntryOf(*km);
        accounts << k;
        if (!found && k.sx.trimmed() == QStringLiteral("13")) {
            zjKm = k;
            found = true;
        }
    }
    if (!found) {
        r.state = 1;
        return r;
    }
    if (!OpenQuery(zj1, db, QStringLiteral("select * from gdzc_zjb1"), year, month, QStringLiteral("0"))) return r;
    if (zj1->IsEmpty()) {
        r.state = 2;
        return r;
    }
    QList<ZjAsset> assets;
    for (zj1->First(); !zj1->Eof(); zj1->Next())
        assets << ZjAsset{zj1->AsString("id"), zj1->AsString("mc"), zj1->AsFloat("zj1m"), zj1->AsFloat("netValue")};
    if (!OpenQuery(zj2, db, QStringLiteral("select * from gdzc_zjb2"), year, month, QStringLiteral("0"))) return r;
    QList<ZjCharge> charges;
    for (zj2->First(); !zj2->Eof(); zj2->Next())
        charges << ZjCharge{zj2->AsString("f_kjdm"), zj2->AsString("f_fzdm1"), zj2->AsFloat("zj1m_km")};
    if (!OpenQuery(fz, db, QStringLiteral("select id,mc,sx from fzkmGL"))) return r;
    QList<ZjAux> aux;
    for (fz->First(); !fz->Eof(); fz->Next()) aux << ZjAux{fz->AsString("id"), fz->AsString("mc"), fz->AsString("sx")};
    r.lines = DepreciationLines(zjKm, assets, charges, accounts, aux);
    r.state = 0;
    return r;
}

TfrmPzSr_zj::TfrmPzSr_zj(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmPzSr_zj");
    SetCaption(QStringLiteral("自动生成折旧凭证"));
    resize(560, 520);
    lblZtmc = new QLabel(this);
    lblZtmc->setObjectName("lblZtmc");
    lblYM = new QLabel(this);
    lblYM->setObjectName("lblYM");
    Memo1 = plat::ReadOnlyMemo(this, "Memo1", 500, 360);
    btnYES = plat::NamedButton(this, "btnYES", QStringLiteral("确定"));
    btnNO = plat::NamedButton(this, "btnNO", QStringLiteral("取消"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblZtmc);
    v->addWidget(lblYM);
    v->addWidget(Memo1, 1);
    v->addLayout(plat::ButtonRow({btnYES, btnNO}));
    connect(btnYES, &QPushButton::clicked, this, &TfrmPzSr_zj::btnYESClick);
    connect(btnNO, &QPushButton::clicked, this, &TfrmPzSr_zj::btnNOClick);
}

void TfrmPzSr_zj::FormShow() {
    btnYES->setEnabled(true);
    lblZtmc->setText(QStringLiteral("账套名称：") + PzZjZtName);
    lblYM->setText(QStringLiteral("生成期间：") + PzZjYear + QStringLiteral("年") + PzZjMonth + QStringLiteral("月"));
    Memo1->setPlainText(kNote.join(QStringLiteral("\n")));
}

void TfrmPzSr_zj::btnYESClick() {
    const ZjRead r = ReadDepreciationLines(PzZjDbName, PzZjYear, PzZjMonth);
    if (r.state == -1) return;
    if (r.state != 0) {
        Memo1->setPlainText((r.state == 1 ? kNoAccount : kNoDepreciation).join(QStringLiteral("\n")));
        btnYES->setEnabled(false);
        return;
    }
    AppendToVoucherEntry(r.lines);
    SetModalResult(plat::mrOk);
}

void TfrmPzSr_zj::btnNOClick() { SetModalResult(plat::mrCancel); }

void FreePzSrZj() {
    delete frmPzSr_zj;
    frmPzSr_zj = nullptr;
}

}  // namespace lg
