/*
 * Lets the operator tick accounts and turns the ticks into a filter text. KjkmFiltEntries builds
 * one entry for each account code, SetEntries lists them, and KjkmFilterText cuts the codes back
 * out of what Ticked returns. Both ends rely on the code filling the first 20 characters, so that
 * width must change in both together.
 */
#include "ledgers/MyKjkmFilt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "core/MyPubFuns.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/text/Gbk.h"

namespace lg {

QStringList KjkmFiltEntries(plat::Dataset& rows, const QString& codeField, const QString& nameField) {
    QStringList entries;
    QSet<QString> codes;
    if (!rows.Active()) return entries;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // Pads the code with blanks, or cuts it, to exactly 20 characters: 1002 is followed by 16
        // blanks and then the name.
        const QString entry = rows.AsString(codeField).leftJustified(20, ' ', true) + rows.AsString(nameField);
        const QString key = entry.left(20);
        // For rows with the same code, the first one's name is kept.
        if (codes.contains(key)) continue;
        codes.insert(key);
        entries << entry;
    }
    rows.First();
    return entries;
}

// Ticking 1001 and 1002 for the field dm gives two bracketed comparisons joined by "or". No ticks
// give an empty text.
QString KjkmFilterText(const QStringList& ticked, const QString& codeField) {
    QStringList terms;
    for (const QString& e : ticked)
        terms << '(' + codeField + QStringLiteral(" = ") + Quoted(e.left(20).trimmed()) + ')';
    return terms.join(QStringLiteral(" or "));
}

// The length is taken in GBK, where a Chinese character counts as two bytes, and a text exactly at
// the limit does not fit.
bool KjkmFilterFits(const QString& filter) { return plat::GbkLength(filter) < kKjkmFilterLimit; }

TfrmKjkmFilt::TfrmKjkmFilt(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmKjkmFilt");
    SetCaption(QStringLiteral("科目过滤"));
    Label1 = new QLabel(QStringLiteral("请勾选需要显示的科目："), this);
    Label1->setObjectName("Label1");
    ChkLstKjkm = new QListWidget(this);
    ChkLstKjkm->setObjectName("ChkLstKjkm");
    // Entries begin with the code, so sorting them as text puts the list in code order.
    ChkLstKjkm->setSortingEnabled(true);
    Label2 = new QLabel(QStringLiteral("-------------都不勾选并点击【确认】即为全部显示"), this);
    Label2->setObjectName("Label2");
    btnYes = plat::NamedButton(this, "btnYes", QStringLiteral("确认"));
    btnNo = plat::NamedButton(this, "btnNo", QStringLiteral("放弃"));
    auto* all = new QVBoxLayout(this);
    all->addWidget(Label1);
    all->addWidget(ChkLstKjkm, 1);
    all->addWidget(Label2);
    all->addLayout(plat::ButtonRow({btnYes, btnNo}));
    connect(btnYes, &QPushButton::clicked, this, &TfrmKjkmFilt::btnYesClick);
    connect(btnNo, &QPushButton::clicked, this, &TfrmKjkmFilt::btnNoClick);
    resize(420, 520);
}

void TfrmKjkmFilt::SetEntries(const QStringList& entries) {
    ChkLstKjkm->clear();
    for (const QString& e : entries) {
        auto* it = new QListWidgetItem(e, ChkLstKjkm);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
}

QStringList TfrmKjkmFilt::Ticked() const {
    QStringList out;
    for (int i = 0; i < ChkLstKjkm->count(); ++i)
        if (ChkLstKjkm->item(i)->checkState() == Qt::Checked) out << ChkLstKjkm->item(i)->text();
    return out;
}

void TfrmKjkmFilt::btnYesClick() {
    KjkmFiltConfirmed = true;
    SetModalResult(plat::mrOk);
}

void TfrmKjkmFilt::btnNoClick() {
    KjkmFiltConfirmed = false;
    SetModalResult(plat::mrCancel);
}

}  // namespace lg
