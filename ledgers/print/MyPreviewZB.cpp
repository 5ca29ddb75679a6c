/*
 * Puts the print engine's pages on screen and moves between them. StartZbPreview draws page 1 of
 * item 1 and fills the captions; until then the position numbers are zero and navigation does
 * nothing. The buttons go through GoToItem and GoToPage, which check the target, keep the shared
 * position numbers and have the page window draw. Each page is recorded into a picture through a
 * canvas lent to the engine for one call, then replayed into a pixmap. Item and page counts are
 * read from the engine after it has drawn, since drawing is what loads an item.
 */
#include "ledgers/print/MyPreviewZB.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ledgers/print/MyPrintZB2.h"
#include "platform/forms/Controls.h"
#include "platform/print/Canvas.h"
#include "platform/print/Printer.h"

namespace lg {

// ---- The page window ----------------------------------------------------------------------------

TfrmPreviewZB_body::TfrmPreviewZB_body(QWidget* owner) : plat::Form(owner) {
    setObjectName("frmPreviewZB_body");
    setWindowFlags(Qt::Window);
    SetCaption(QStringLiteral("【预览与实际打印的效果略有不同，请以实际打印为准！】"));
    m_size = plat::PreviewPageSize(ZbPrintSettings.fontName, ZbPrintSettings.fontSize);
    scrPage = new QScrollArea(this);
    scrPage->setObjectName("scrPage");
    scrPage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1 = new QLabel;
    Image1->setObjectName("Image1");
    Image1->resize(m_size);
    scrPage->setWidget(Image1);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(scrPage);
}

// A fresh QPicture answers for the one ShowZbPreviewPage records into, so the value is that of the
// surface the engine measures.
int TfrmPreviewZB_body::PixelsPerInch() const { return QPicture().logicalDpiX(); }

// Records the page first and paints the record into a white pixmap afterwards, so the label shows
// a finished image and Picture() still holds the drawing commands.
void TfrmPreviewZB_body::ShowZbPreviewPage(int item, int page) {
    QPicture picture;
    {
        // The inner scope destroys the canvas before the picture is copied; a picture still being
        // painted is not complete.
        plat::Canvas canvas(&picture, QStringLiteral("preview"));
        canvas.SetFont(ZbPrintSettings.fontName, ZbPrintSettings.fontSize);
        SetZbPreviewSurface(&canvas, m_size.width(), m_size.height());
        DrawZbPage(kZbPreview, item, page);
        // The engine keeps only the pointer, and the canvas dies at the end of this scope, so the
        // surface is taken back here.
        SetZbPreviewSurface(nullptr, 0, 0);
    }
    m_picture = picture;
    QPixmap pm(m_size);
    pm.fill(Qt::white);
    {
        // The painter has to be finished with the pixmap before the label takes it, hence the
        // scope.
        QPainter p(&pm);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.drawPicture(0, 0, m_picture);
    }
    Image1->setPixmap(pm);
    // The scroll area does not resize its widget by default, so the label is given the pixmap's
    // size itself.
    Image1->resize(pm.size());
    if (isHidden()) showMaximized();
}

// ---- The tool window ----------------------------------------------------------------------------

TfrmPreviewZB_top::TfrmPreviewZB_top(QWidget* owner) : plat::Form(owner) {
    setObjectName("frmPreviewZB_top");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    SetCaption(QStringLiteral("账簿打印预览"));
    lblKmNO = new QLabel(this);
    lblKmNO->setObjectName("lblKmNO");
    lblPgNO = new QLabel(this);
    lblPgNO->setObjectName("lblPgNO");
    btnFirstKm = plat::NamedButton(this, "btnFirstKm", QStringLiteral("首个"));
    btnPreKm = plat::NamedButton(this, "btnPreKm", QStringLiteral("上个"));
    btnNextKm = plat::NamedButton(this, "btnNextKm", QStringLiteral("下个"));
    btnLastKm = plat::NamedButton(this, "btnLastKm", QStringLiteral("末个"));
    btnFirstPg = plat::NamedButton(this, "btnFirstPg", QStringLiteral("首页"));
    btnPrePg = plat::NamedButton(this, "btnPrePg", QStringLiteral("上页"));
    btnNextPg = plat::NamedButton(this, "btnNextPg", QStringLiteral("下页"));
    btnLastPg = plat::NamedButton(this, "btnLastPg", QStringLiteral("末页"));
    btnPrn_1Km1Pg = plat::NamedButton(this, "btnPrn_1Km1Pg", QStringLiteral("打印当前科目当前页"));
    btnPrn_1KmPgs = plat::NamedButton(this, "btnPrn_1KmPgs", QStringLiteral("打印当前科目全部页"));
    btnPrn_Kms = plat::NamedButton(this, "btnPrn_Kms", QStringLiteral("打印全部科目全部页"));

    auto* grid = new QGridLayout;
    grid->addWidget(lblKmNO, 0, 0, 1, 4);
    int col = 0;
    for (QPushButton* b : {btnFirstKm, btnPreKm, btnNextKm, btnLastKm}) grid->addWidget(b, 1, col++);
    grid->addWidget(lblPgNO, 2, 0, 1, 4);
    col = 0;
    for (QPushButton* b : {btnFirstPg, btnPrePg, btnNextPg, btnLastPg}) grid->addWidget(b, 3, col++);
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    for (QPushButton* b : {btnPrn_1Km1Pg, btnPrn_1KmPgs, btnPrn_Kms}) box->addWidget(b);

    connect(btnFirstKm, &QPushButton::clicked, this, &TfrmPreviewZB_top::btnFirstKmClick);
    connect(btnPreKm, &QPushButton::clicked, this, &TfrmPreviewZB_top::btnPreKmClick);
    connect(btnNextKm, &QPushButton::clicked, this, &TfrmPreviewZB_top::btnNextKmClick);
    connect(btnLastKm, &QPushButton::clicked, this, &TfrmPreviewZB_top::btnLastKmClick);
    connect(btnFirstPg, &QPushButton::clicked, this, &TfrmPreviewZB_top::btnFirstPgClick);
    connect(btnPrePg, &QPushButton::clicked, this, &TfrmPreviewZB_top::btnPrePgClick);
    connect(btnNextPg, &QPushButton::clicked, this, &TfrmPreviewZB_top::btnNextPgClick);
    connect(btnLastPg, &QPushButton::clicked, this, &TfrmPreviewZB_top::btnLastPgClick);
    connect(btnPrn_1Km1Pg, &QPushButton::clicked, this, &TfrmPreviewZB_top::btnPrn_1Km1PgClick);
    connect(btnPrn_1KmPgs, &QPushButton::clicked, this, &TfrmPreviewZB_top::btnPrn_1KmPgsClick);
    connect(btnPrn_Kms, &QPushButton::clicked, this, &TfrmPreviewZB_top::btnPrn_KmsClick);
}

// The width is settled by adjustSize before the window is placed against the right edge.
// QRect::right() is left plus width minus 1, hence the + 1: on a screen 1920 wide starting at 0, a
// frame of 300 goes to 1919 - 300 + 1 = 1620 and covers 1620 to 1919.
void TfrmPreviewZB_top::FormShow() {
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        move(r.right() - frameGeometry().width() + 1, r.top() + r.height() / 3);
    }
}

void TfrmPreviewZB_top::FormClose() {
    // The page window goes with the tool window, later: this may run from one of its handlers.
    if (frmPreviewZB_body) {
        frmPreviewZB_body->hide();
        frmPreviewZB_body->deleteLater();
        frmPreviewZB_body = nullptr;
    }
    // Dropping the rows and the loaded item makes the next drawing load from the start.
    CloseZbQueries();
    // FreeZbPreviewWindows clears the global before it deletes the window, so a close arriving
    // during that delete does not schedule a second one.
    if (frmPreviewZB_top == this) {
        frmPreviewZB_top = nullptr;
        deleteLater();
    }
}

void TfrmPreviewZB_top::ShowZbItemNo() {
    lblKmNO->setText(QStringLiteral("科目：第%1个，共%2个").arg(ZbPreviewItemNo).arg(ZbPreviewItemCount));
}

void TfrmPreviewZB_top::ShowZbPageNo() {
    lblPgNO->setText(QStringLiteral("当前科目的页码：%1/%2").arg(ZbPreviewPageNo).arg(ZbPreviewPageCount));
}

// Leaves everything unchanged for a target out of range, the item already shown, or a page window
// that is gone. Another item always starts at its page 1.
void TfrmPreviewZB_top::GoToItem(int item) {
    if (item < 1 || item > ZbPreviewItemCount || item == ZbPreviewItemNo || !frmPreviewZB_body) return;
    ZbPreviewItemNo = item;
    ZbPreviewPageNo = 1;
    ShowZbItemNo();
    frmPreviewZB_body->ShowZbPreviewPage(item, 1);
    // The engine's page count belongs to the item it has loaded, so it is read after the drawing,
    // and the page caption is written after that.
    ZbPreviewPageCount = ZbPageCount();
    ShowZbPageNo();
}

// The item stays the same, so its page count holds and the caption can be written before the
// drawing.
void TfrmPreviewZB_top::GoToPage(int page) {
    if (page < 1 || page > ZbPreviewPageCount || page == ZbPreviewPageNo || !frmPreviewZB_body) return;
    ZbPreviewPageNo = page;
    ShowZbPageNo();
    frmPreviewZB_body->ShowZbPreviewPage(ZbPreviewItemNo, page);
}

// These handlers pass their target unchecked and rely on the range tests in GoToItem and GoToPage:
// "previous" on item 1 asks for item 0, and nothing happens.
void TfrmPreviewZB_top::btnFirstKmClick() { GoToItem(1); }
void TfrmPreviewZB_top::btnPreKmClick() { GoToItem(ZbPreviewItemNo - 1); }
void TfrmPreviewZB_top::btnNextKmClick() { GoToItem(ZbPreviewItemNo + 1); }
void TfrmPreviewZB_top::btnLastKmClick() { GoToItem(ZbPreviewItemCount); }
void TfrmPreviewZB_top::btnFirstPgClick() { GoToPage(1); }
void TfrmPreviewZB_top::btnPrePgClick() { GoToPage(ZbPreviewPageNo - 1); }
void TfrmPreviewZB_top::btnNextPgClick() { GoToPage(ZbPreviewPageNo + 1); }
void TfrmPreviewZB_top::btnLastPgClick() { GoToPage(ZbPreviewPageCount); }

// The preview's picture stays as it is; the next page shown measures the preview again.
void TfrmPreviewZB_top::btnPrn_1Km1PgClick() {
    // A false answer means there is neither a printer nor a file to write to, so nothing is drawn.
    if (ChooseZbPrintTarget()) DrawZbPage(kZbPrinter, ZbPreviewItemNo, ZbPreviewPageNo);
}

void TfrmPreviewZB_top::btnPrn_1KmPgsClick() {
    if (ChooseZbPrintTarget()) PrintZbItem(kZbPrinter, ZbPreviewItemNo);
}

void TfrmPreviewZB_top::btnPrn_KmsClick() {
    if (ChooseZbPrintTarget()) PrintZbAll(kZbPrinter);
}

// ---- Making and freeing -------------------------------------------------------------------------

void FreeZbPreviewWindows() {
    if (frmPreviewZB_top) {
        // The global is cleared before the delete, so FormClose, should it run meanwhile, does not
        // take this window for the current one.
        TfrmPreviewZB_top* top = frmPreviewZB_top;
        frmPreviewZB_top = nullptr;
        delete top;
    }
    // Null when FormClose has already handed the page window to deleteLater; deleting null does
    // nothing.
    delete frmPreviewZB_body;
    frmPreviewZB_body = nullptr;
}

void CreateZbPreviewWindows(QWidget* owner) {
    FreeZbPreviewWindows();
    frmPreviewZB_body = new TfrmPreviewZB_body(owner);
    frmPreviewZB_top = new TfrmPreviewZB_top(owner);
    // With both counts at 0 each target fails the range tests, so the buttons stay without effect
    // until StartZbPreview.
    ZbPreviewItemNo = ZbPreviewItemCount = ZbPreviewPageNo = ZbPreviewPageCount = 0;
    frmPreviewZB_body->showMaximized();
    // Shown and raised after the maximized page window, which would otherwise be the later one on
    // the screen.
    frmPreviewZB_top->show();
    frmPreviewZB_top->raise();
}

void StartZbPreview() {
    if (!frmPreviewZB_body || !frmPreviewZB_top) return;
    ZbPreviewItemNo = 1;
    // This drawing loads item 1; the item and page counts below are read from what it loaded.
    frmPreviewZB_body->ShowZbPreviewPage(1, 1);
    ZbPreviewItemCount = ZbItemCount();
    ZbPreviewPageNo = 1;
    ZbPreviewPageCount = ZbPageCount();
    frmPreviewZB_top->ShowZbItemNo();
    frmPreviewZB_top->ShowZbPageNo();
}

}  // namespace lg
