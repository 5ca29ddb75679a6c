#include "setup/MyProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"

namespace lg {

TfrmProgress::TfrmProgress(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    lblTitle = plat::TitleLabel(this, QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    pBar1 = new QProgressBar(this);
    pBar1->setObjectName(QStringLiteral("pBar1"));
    pBar2 = new QProgressBar(this);
    pBar2->setObjectName(QStringLiteral("pBar2"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblTitle);
    v->addWidget(pBar1);
    v->addWidget(pBar2);
    resize(460, 120);
}

void TfrmProgress::SetBar(QProgressBar* bar, int position, int maximum) {
    if (maximum >= 0) bar->setRange(0, maximum);
    bar->setValue(qBound(bar->minimum(), position, bar->maximum()));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TfrmProgress* ShowProgressWindow(const QString& title) {
    if (!frmProgress) frmProgress = new TfrmProgress();
    frmProgress->lblTitle->setText(title);
    frmProgress->pBar1->setValue(0);
    frmProgress->pBar2->setValue(0);
    plat::CenterOnScreen(frmProgress);
    frmProgress->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return frmProgress;
}

void FreeProgressWindow() {
    delete frmProgress;
    frmProgress = nullptr;
}

}  // namespace lg
