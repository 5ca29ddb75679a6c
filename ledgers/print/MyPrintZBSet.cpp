#include "ledgers/print/MyPrintZBSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/Controls.h"

namespace lg {

void ShowBookPrintSettings(QWidget* host, const QString& dbName, const QString& dwmc, int kind, const QString& year,
                           const QString& month1, const QString& month2) {
    if (frmPrintZBSet && frmPrintZBSet->parentWidget() != host) delete frmPrintZBSet;
    if (!frmPrintZBSet) frmPrintZBSet = new TfrmPrintZBSet(host);
    PrintZbDbName = dbName;
    PrintZbDwmc = dwmc;
    PrintZbKind = kind;
    frmPrintZBSet->edtY->setText(year);
    frmPrintZBSet->edtM1->setText(month1);
    frmPrintZBSet->edtM2->setText(month2);
    frmPrintZBSet->ShowModal();
}

TfrmPrintZBSet::TfrmPrintZBSet(QWidget* owner) : plat::Form(owner) {
    setObjectName("frmPrintZBSet");
    SetCaption(QStringLiteral("账簿打印设置"));
    edtY = new QLineEdit(this);
    edtY->setObjectName("edtY");
    edtM1 = new QLineEdit(this);
    edtM1->setObjectName("edtM1");
    edtM2 = new QLineEdit(this);
    edtM2->setObjectName("edtM2");
}

TfrmPrintZBSet::~TfrmPrintZBSet() {
    if (frmPrintZBSet == this) frmPrintZBSet = nullptr;
}

void TfrmPrintZBSet::btnPrnAttrClick() {}
void TfrmPrintZBSet::btnSaveParaClick() {}
void TfrmPrintZBSet::btnDefaultClick() {}
void TfrmPrintZBSet::btnOKClick() {}
void TfrmPrintZBSet::btnCloseClick() { SetModalResult(plat::mrCancel); }
bool TfrmPrintZBSet::CheckZbRange() const { return false; }
void TfrmPrintZBSet::ApplyZbSettings(int) {}
bool TfrmPrintZBSet::BoxExit(QLineEdit*) { return true; }
void TfrmPrintZBSet::FormShow() {}
void TfrmPrintZBSet::FormClose() {}
bool TfrmPrintZBSet::PreviewKey(QKeyEvent* event) { return plat::Form::PreviewKey(event); }
bool TfrmPrintZBSet::eventFilter(QObject* watched, QEvent* event) { return plat::Form::eventFilter(watched, event); }
const TfrmPrintZBSet::BoxRule* TfrmPrintZBSet::RuleOf(const QLineEdit*) const { return nullptr; }
int TfrmPrintZBSet::BoxValue(const QLineEdit*) const { return 0; }
void TfrmPrintZBSet::SetBuiltIn() {}
void TfrmPrintZBSet::ShowPrinterPaper() {}
QList<QLineEdit*> TfrmPrintZBSet::Edits() const { return {}; }

}  // namespace lg
