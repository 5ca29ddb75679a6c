#include "vouchers/MyPrintPreview.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"
#include "platform/print/Canvas.h"
#include "platform/print/Printer.h"
#include "vouchers/MyPrintPZ.h"

namespace lg {
namespace {

const QList<int> kScales = {50, 75, 100, 125, 150, 200};

}  // namespace

// ---- The page window --------------------------------------------------------------------------

TfrmPreview_body::TfrmPreview_body(QWidget* owner) : plat::Form(owner) {
    setObjectName("frmPreview_body");
    setWindowFlags(Qt::Window);
    SetCaption(QStringLiteral("【预览与实际打印的效果略有不同，请以实际打印为准！】"));
    m_size = plat::PreviewPageSize(VoucherPrintSettings.fontName, VoucherPrintSettings.fontSize);
    scrPage = new QScrollArea(this);
    scrPage->setObjectName("scrPage");
    scrPage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    imgPage = new QLabel;
    imgPage->setObjectName("imgPage");
    scrPage->setWidget(imgPage);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(scrPage);
}

void TfrmPreview_body::SetPicture(const QPicture& picture) {
    m_picture = picture;
    Render();
}

void TfrmPreview_body::SetScale(double scale) {
    if (scale <= 0) return;
    m_scale = scale;
    Render();
}

void TfrmPreview_body::Render() {
    QPixmap pm(qRound(m_size.width() * m_scale), qRound(m_size.height() * m_scale));
    pm.fill(Qt::white);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(m_scale, m_scale);
        p.drawPicture(0, 0, m_picture);
    }
    imgPage->setPixmap(pm);
    imgPage->resize(pm.size());
}

// ---- The navigation window --------------------------------------------------------------------

TfrmPreview_top::TfrmPreview_top(QWidget* owner) : plat::Form(owner) {
    setObjectName("frmPreview_top");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    SetCaption(QStringLiteral("打印预览"));
    lblPgNO = new QLabel(this);
    lblPgNO->setObjectName("lblPgNO");
    lblPgNO->setAlignment(Qt::AlignCenter);
    btnFirst = plat::NamedButton(this, "btnFirst", QStringLiteral("首页"));
    btnPrior = plat::NamedButton(this, "btnPrior", QStringLiteral("上页"));
    btnNext = plat::NamedButton(this, "btnNext", QStringLiteral("下页"));
    btnLast = plat::NamedButton(this, "btnLast", QStringLiteral("末页"));
    btnPrintCur = plat::NamedButton(this, "btnPrintCur", QStringLiteral("打印当前页"));
    btnPrintAll = plat::NamedButton(this, "btnPrintAll", QStringLiteral("打印全部页"));
    cmbScale = new QComboBox(this);
    cmbScale->setObjectName("cmbScale");
    for (int s : kScales) cmbScale->addItem(QStringLiteral("%1%").arg(s));
    cmbScale->setCurrentIndex(kScales.indexOf(100));

    auto* box = new QVBoxLayout(this);
    box->addWidget(lblPgNO);
    auto* turn = new QHBoxLayout;
    for (QPushButton* b : {btnFirst, btnPrior, btnNext, btnLast}) turn->addWidget(b);
    box->addLayout(turn);
    auto* scale = new QHBoxLayout;
    scale->addWidget(new QLabel(QStringLiteral("显示比例"), this));
    scale->addWidget(cmbScale);
    box->addLayout(scale);
    auto* print = new QHBoxLayout;
    print->addWidget(btnPrintCur);
    print->addWidget(btnPrintAll);
    box->addLayout(print);

    connect(btnFirst, &QPushButton::clicked, this, &TfrmPreview_top::btnFirstClick);
    connect(btnPrior, &QPushButton::clicked, this, &TfrmPreview_top::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmPreview_top::btnNextClick);
    connect(btnLast, &QPushButton::clicked, this, &TfrmPreview_top::btnLastClick);
    connect(btnPrintCur, &QPushButton::clicked, this, &TfrmPreview_top::btnPrintCurClick);
    connect(btnPrintAll, &QPushButton::clicked, this, &TfrmPreview_top::btnPrintAllClick);
    connect(cmbScale, &QComboBox::currentIndexChanged, this, [](int i) {
        if (frmPreview_body && i >= 0) frmPreview_body->SetScale(kScales.at(i) / 100.0);
    });
}

void TfrmPreview_top::FormShow() {
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.right() - frameGeometry().width() + 1, r.top() + r.height() / 3);
    }
}

void TfrmPreview_top::FormClose() {
    // The page window goes with the navigation, later: this may run from one of its handlers.
    if (frmPreview_body) {
        frmPreview_body->hide();
        frmPreview_body->deleteLater();
        frmPreview_body = nullptr;
    }
    CloseVoucherPrintQueries();
    if (frmPreview_top == this) {
        frmPreview_top = nullptr;
        deleteLater();
    }
}

void TfrmPreview_top::UpdatePageLabel() {
    lblPgNO->setText(QStringLiteral("第%1页，共%2页").arg(PreviewPageNo).arg(PreviewPageCount));
}

void TfrmPreview_top::GoTo(int sheet) {
    PreviewPageNo = sheet;
    ShowPreviewSheet(sheet);
    UpdatePageLabel();
}

void TfrmPreview_top::btnFirstClick() { GoTo(1); }
void TfrmPreview_top::btnPriorClick() { GoTo(qMax(PreviewPageNo - 1, 1)); }
void TfrmPreview_top::btnNextClick() { GoTo(qMax(qMin(PreviewPageNo + 1, PreviewPageCount), 1)); }
void TfrmPreview_top::btnLastClick() { GoTo(qMax(PreviewPageCount, 1)); }

void TfrmPreview_top::btnPrintCurClick() {
    if (!ChoosePrintTarget()) return;
    PrintVoucherSheet(2, PreviewPageNo);
}

void TfrmPreview_top::btnPrintAllClick() {
    if (!ChoosePrintTarget()) return;
    PrintVouchers(2);
}

// ---- Creating, drawing and freeing ------------------------------------------------------------

void FreePreviewWindows() {
    if (frmPreview_top) {
        TfrmPreview_top* top = frmPreview_top;
        frmPreview_top = nullptr;
        delete top;
    }
    delete frmPreview_body;
    frmPreview_body = nullptr;
}

void CreatePreviewWindows(QWidget* owner) {
    FreePreviewWindows();
    frmPreview_body = new TfrmPreview_body(owner);
    frmPreview_top = new TfrmPreview_top(owner);
    PreviewPageNo = 1;
    PreviewPageCount = 0;
    frmPreview_body->showMaximized();
    frmPreview_top->show();
    frmPreview_top->raise();
}

void ShowPreviewSheet(int sheet) {
    if (!frmPreview_body) return;
    const QSize size = frmPreview_body->PictureSize();
    QPicture picture;
    {
        plat::Canvas canvas(&picture, QStringLiteral("preview"));
        SetPreviewSurface(&canvas, size.width(), size.height());
        PrintVoucherSheet(1, sheet);
        SetPreviewSurface(nullptr, 0, 0);
    }
    frmPreview_body->SetPicture(picture);
    if (frmPreview_body->isHidden()) frmPreview_body->showMaximized();
}

}  // namespace lg
