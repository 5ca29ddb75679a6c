#include "core/ui/MyMain.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>

#include "core/MyPubStatus.h"
#include "core/MySettings.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MyRights.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Desktop.h"
#include "platform/shell/Outside.h"

// The pictures live in a static library, whose resource initialiser the linker would drop.
static void InitMainPictures() { Q_INIT_RESOURCE(images); }

namespace lg {

namespace {

// Colours, as red, green, blue.
const QColor kWhite(255, 255, 255);
const QColor kCyan(0, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kItemPointed(0, 80, 255);
const QColor kLink(72, 209, 204);
const QColor kDemo(0, 250, 154);
const QColor kLinkPointed(250, 0, 0);
const QColor kLinkPointed2(75, 0, 130);
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kHeaderText(95, 158, 160);
const QColor kDescText(47, 79, 79);
const QColor kPanelBorder(95, 158, 160);
const QColor kGroupFill(47, 79, 79);
const QColor kItemFill(250, 255, 255);
const QColor kShadow(170, 178, 178);

// Geometry of the window at its opening size.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kHeaderHeight = 64;
const QRect kGroupPanel(14, 84, 150, 340);
const QRect kItemPanel(186, 84, 594, 340);
constexpr int kShadowOffset = 5;
constexpr int kIconSize = 50;
constexpr int kCaptionW = 65;
constexpr int kCaptionH = 35;
constexpr int kItemsTop = 16;
constexpr int kHeaderLength = 55;

QPixmap Picture(const QString& name) { return QPixmap(QStringLiteral(":/images/") + name); }

QFont PixelFont(int px, bool bold = false) {
    QFont f = QApplication::font();
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

}  // namespace

QString HomePageUrl() { return Setting(QString::fromLatin1(kSettingHomeUrl)); }
QString DownloadPageUrl() { return Setting(QString::fromLatin1(kSettingDownloadUrl)); }

// ---- HoverLabel, RoundShape ---------------------------------------------------------------

void HoverLabel::enterEvent(QEnterEvent* e) {
    QLabel::enterEvent(e);
    emit Entered();
}

void HoverLabel::leaveEvent(QEvent* e) {
    QLabel::leaveEvent(e);
    emit Left();
}

void HoverLabel::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Clicked();
}

RoundShape::RoundShape(const QColor& fill, const QColor& border, QWidget* parent)
    : QWidget(parent), m_fill(fill), m_border(border) {
    setMouseTracking(true);
}

void RoundShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_border, 2));
    p.setBrush(m_fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
}

void RoundShape::mouseMoveEvent(QMouseEvent* e) {
    // Moves over a child that does not track the pointer come here too; only the panel's own
    // area counts as free.
    QWidget* child = childAt(e->position().toPoint());
    if (!child || !child->isVisible() || child->objectName() == QStringLiteral("imgMain")) emit FreeAreaMoved();
    QWidget::mouseMoveEvent(e);
}

// ---- TfrmMain -----------------------------------------------------------------------------

TfrmMain::TfrmMain(QWidget* parent) : plat::Form(parent) {
    InitMainPictures();
    setObjectName(QStringLiteral("frmMain"));
    SetCaption(plat::AppTitle());
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    auto named = [](QWidget* w, const QString& name) {
        w->setObjectName(name);
        return w;
    };

    // Header: a picture band, the product name over a blue copy of itself, the tagline, the
    // contact lines on the right and the animated text.
    imgHeader = new QLabel(this);
    named(imgHeader, QStringLiteral("imgHeader"));
    imgHeader->setPixmap(Picture(QStringLiteral("header.png")));
    imgHeader->setScaledContents(true);
    lineHeader = new QFrame(this);
    named(lineHeader, QStringLiteral("lineHeader"));
    lineHeader->setFrameShape(QFrame::HLine);
    lineHeader->setFrameShadow(QFrame::Sunken);

    lblHeader1Shadow = new QLabel(QStringLiteral("Tarnel财务"), this);
    named(lblHeader1Shadow, QStringLiteral("lblHeader1Shadow"));
    lblHeader1Shadow->setFont(PixelFont(24, true));
    SetColor(lblHeader1Shadow, kBlue);
    lblHeader1 = new HoverLabel(QStringLiteral("Tarnel财务"), this);
    named(lblHeader1, QStringLiteral("lblHeader1"));
    lblHeader1->setFont(PixelFont(24, true));
    SetColor(lblHeader1, kYellow);
    lblHeader1Shadow->setGeometry(16 + 2, 10 + 2, 150, 32);
    lblHeader1->setGeometry(16, 10, 150, 32);

    lblHeader2 = new QLabel(QStringLiteral("代理记账、中小单位的首选软件"), this);
    named(lblHeader2, QStringLiteral("lblHeader2"));
    lblHeader2->setFont(PixelFont(15, true));
    SetColor(lblHeader2, kHeaderText);
    lblHeader2->setGeometry(176, 8, 300, 22);

    lblHeader3 = new HoverLabel(QStringLiteral("Tarnel财务软件\n") + HomePageUrl(), this);
    named(lblHeader3, QStringLiteral("lblHeader3"));
    lblHeader3->setFont(PixelFont(12));
    lblHeader3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetColor(lblHeader3, kHeaderText);

    HeaderText = HomePageUrl();
    if (HeaderText.size() < kHeaderLength) HeaderText += QString(kHeaderLength - HeaderText.size(), ' ');
    HeaderTick = 1;
    lblAnimate = new HoverLabel(this);
    named(lblAnimate, QStringLiteral("lblAnimate"));
    lblAnimate->setFont(PixelFont(14));
    lblAnimate->setGeometry(176, 36, 420, 22);
    m_animColor = kHeaderText;
    SetColor(lblAnimate, m_animColor);

    // Groups
    auto* groupShadow = new RoundShape(kShadow, kShadow, this);
    Shape2Shadow = named(groupShadow, QStringLiteral("Shape2Shadow"));
    Shape2Shadow->setGeometry(kGroupPanel.translated(kShadowOffset, kShadowOffset));
    Shape2 = new RoundShape(kGroupFill, kPanelBorder, this);
    named(Shape2, QStringLiteral("Shape2"));
    Shape2->setGeometry(kGroupPanel);
    static const char* const groupCaptions[] = {" 账 套 管 理", " 基 础 设 置", "日 常 业 务",
                                                "输出：基本",   "输出：增强",   "其他功能"};
    for (int g = 0; g < 6; ++g) {
        auto* l = new HoverLabel(QString::fromUtf8(groupCaptions[g]), Shape2);
        named(l, QStringLiteral("Label") + QChar('A' + g));
        l->setFont(PixelFont(17, true));
        l->setGeometry(16, 20 + g * 52, 126, 32);
        SetColor(l, kWhite);
        connect(l, &HoverLabel::Entered, this, [this, g] { GroupEnter(g + 1); });
        GroupLabels[g] = l;
    }

    // Items
    auto* itemShadow = new RoundShape(kShadow, kShadow, this);
    Shape1Shadow = named(itemShadow, QStringLiteral("Shape1Shadow"));
    Shape1Shadow->setGeometry(kItemPanel.translated(kShadowOffset, kShadowOffset));
    Shape1 = new RoundShape(kItemFill, kPanelBorder, this);
    named(Shape1, QStringLiteral("Shape1"));
    Shape1->setGeometry(kItemPanel);
    Shape1->setToolTip(QStringLiteral("鼠标指向文本时下方有简要说明；点击图标则执行"));
    connect(Shape1, &RoundShape::FreeAreaMoved, this, &TfrmMain::ItemPanelFreeMove);

    imgMain = new QLabel(Shape1);
    named(imgMain, QStringLiteral("imgMain"));
    imgMain->setScaledContents(true);
    const QPixmap mainPic = Picture(QStringLiteral("main.png"));
    imgMain->setPixmap(mainPic);
    {
        // 80 % of the panel's height, proportions kept, centred.
        const int h = kItemPanel.height() * 8 / 10;
        const int w = mainPic.height() > 0 ? mainPic.width() * h / mainPic.height() : h;
        imgMain->setGeometry((kItemPanel.width() - w) / 2, (kItemPanel.height() - h) / 2, w, h);
    }
    imgMain->raise();

    for (int g = 1; g <= 6; ++g) m_groupIcons.append(Picture(QStringLiteral("group%1.png").arg(g)));
    for (int s = 0; s < 12; ++s) {
        auto* img = new HoverLabel(Shape1);
        named(img, QStringLiteral("Image%1").arg(s + 1));
        img->setScaledContents(true);
        img->resize(kIconSize, kIconSize);
        img->setCursor(Qt::PointingHandCursor);
        img->hide();
        connect(img, &HoverLabel::Entered, this, [this, s] { ItemIconEnter(s + 1); });
        connect(img, &HoverLabel::Clicked, this, [this, s] { ItemIconClick(s + 1); });
        Images[s] = img;

        auto* cap = new HoverLabel(Shape1);
        named(cap, QStringLiteral("Label%1").arg(s + 1));
        cap->setWordWrap(true);
        cap->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        cap->setFont(PixelFont(11));
        cap->resize(kCaptionW, kCaptionH);
        cap->hide();
        connect(cap, &HoverLabel::Entered, this, [this, s] { ItemCaptionEnter(s + 1); });
        Captions[s] = cap;
    }
    for (int a = 0; a < 3; ++a) {
        auto* arrow = new QLabel(Shape1);
        named(arrow, QStringLiteral("imgArrow%1").arg(a + 1));
        arrow->setScaledContents(true);
        arrow->hide();
        Arrows[a] = arrow;
    }

    // Below the panels: the demo label, the links, the description box and the status line.
    bvlLink = new QFrame(this);
    named(bvlLink, QStringLiteral("bvlLink"));
    bvlLink->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bvlLink->setLineWidth(2);
    bvlLink->hide();

    auto link = [this, &named](const QString& text, const QString& name, const QColor& color, const QRect& r) {
        auto* l = new HoverLabel(text, this);
        named(l, name);
        l->setFont(PixelFont(13, true));
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(r);
        l->setCursor(Qt::PointingHandCursor);
        l->setProperty("baseColor", color);
        SetColor(l, color);
        return l;
    };
    lblDemo = link(QStringLiteral("看演示、学操作"), QStringLiteral("lblDemo"), kDemo, QRect(18, 436, 140, 22));
    lblDemo->setFont(PixelFont(15, true));
    lblHelp = link(QStringLiteral("操作手册"), QStringLiteral("lblHelp"), kLink, QRect(560, 434, 68, 22));
    lblMsg = link(QStringLiteral("网上留言"), QStringLiteral("lblMsg"), kLink, QRect(636, 434, 68, 22));
    lblUDisk = link(QStringLiteral("U盘使用"), QStringLiteral("lblUDisk"), kLink, QRect(712, 434, 68, 22));

    memDesc = new QPlainTextEdit(this);
    named(memDesc, QStringLiteral("memDesc"));
    memDesc->setReadOnly(true);
    memDesc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memDesc->setGeometry(kItemPanel.x(), 462, kItemPanel.width(), 104);
    memDesc->setFont(PixelFont(12));
    {
        QPalette pal = memDesc->palette();
        pal.setColor(QPalette::Text, kDescText);
        memDesc->setPalette(pal);
    }

    lblStatus = new HoverLabel(this);
    named(lblStatus, QStringLiteral("lblStatus"));
    lblStatus->setFont(PixelFont(12));
    lblStatus->setGeometry(14, 574, kWidth - 28, 20);
    SetColor(lblStatus, kLink);

    connect(lblHelp, &HoverLabel::Entered, this, [this] {
        LinkEnter(lblHelp, kLinkPointed,
                  {QStringLiteral("●点击该处可以查看操作手册。"),
                   {},
                   QStringLiteral("●在本软件中，也有各种适时帮助，请注意各处界面上的说明，如[操作说明]等。")},
                  false);
    });
    connect(lblMsg, &HoverLabel::Entered, this, [this] {
        LinkEnter(lblMsg, kLinkPointed2,
                  {QStringLiteral("●你在软件使用中的疑问、建议等，均可在网站上留言。我们尽量及时答复你。"),
                   {},
                   QStringLiteral("●你的意见对我们很重要，我们将根据客户的意见对软件进行完善。"),
                   {},
                   QStringLiteral("  但我们无法保证所有的意见都反应到我们的软件中。"),
                   {},
                   QStringLiteral("●你还可以到我们官方网站在线观看Tarnel财务软件的视频教程！"),
                   {}},
                  false);
    });
    connect(lblUDisk, &HoverLabel::Entered, this, [this] {
        LinkEnter(
            lblUDisk, kLinkPointed2,
            {QStringLiteral("●Ｕ盘使用的说明："),
             {},
             QStringLiteral(
                 "●软件 [包括程序、所有的数据] 都在所安装的某个文件夹里面；默认的安装文件夹是 D:\\Tarnel财务\\ "),
             {},
             QStringLiteral("●可以将该文件夹拷贝到Ｕ盘中，然后插入到任何电脑使用 [ 双击里面的 myLg 即可运行软件 ]。"),
             {},
             QStringLiteral("●可以先安装在电脑中使用一段时间，然后拷贝到Ｕ盘中使用；也可以反过来。")},
            false);
    });
    connect(lblDemo, &HoverLabel::Entered, this, [this] {
        LinkEnter(
            lblDemo, kLinkPointed,
            {QStringLiteral("●点击该处让系统自我演示。"),
             {},
             QStringLiteral("●该演示真实模仿了手工操作过程中从建账、设置、输入凭证、产生账簿、报表的全部过程，。")},
            false);
    });
    for (HoverLabel* l : {lblHelp, lblMsg, lblUDisk, lblDemo})
        connect(l, &HoverLabel::Left, this, [this, l] { LinkLeave(l); });
    connect(lblHelp, &HoverLabel::Clicked, this, &TfrmMain::lblHelpClick);
    connect(lblMsg, &HoverLabel::Clicked, this, &TfrmMain::lblMsgClick);
    connect(lblUDisk, &HoverLabel::Clicked, this, &TfrmMain::lblUDiskClick);
    connect(lblDemo, &HoverLabel::Clicked, this, &TfrmMain::lblDemoClick);

    connect(lblHeader1, &HoverLabel::Entered, this, [this] {
        SetDescription(
            {QStringLiteral("●这是一款适用于个人兼职会计、代理记账公司、或中小单位的财务软件。"),
             QStringLiteral("●适用于各种行业、各种会计制度或会计准则。"),
             QStringLiteral("●系统自动提供常用的报表格式。"),
             QStringLiteral("●绝大多数功能可多账套同时运行，而不必频繁地在不同账套间切换。"),
             QStringLiteral(
                 "●可一次性将所有账套的所有凭证、账簿、报表导出到 Excel，以实现异地打印、脱离本系统环境打印。"),
             QStringLiteral("●简明易懂，在所有需要的地方，界面上都有说明，不需要额外的操作手册。"),
             QStringLiteral("●本软件为绿色软件，全部数据均存放在安装目录中；此外没有对你的机器做任何改变。")},
            true);
    });
    connect(lblHeader3, &HoverLabel::Entered, this, [this] {
        SetColor(lblHeader3, kYellow);
        SetDescription({QStringLiteral("●点击该处可以进入Tarnel财务的网站，网站上可以下载本软件的最新版本；"),
                        QStringLiteral("  重新安装新版本时，原有的账套数据保持不变。"),
                        QStringLiteral("●在网站上也可以与我们联系。")},
                       true);
    });
    connect(lblHeader3, &HoverLabel::Left, this, [this] { SetColor(lblHeader3, kHeaderText); });
    connect(lblAnimate, &HoverLabel::Entered, this, &TfrmMain::AnimatedEnter);
    connect(lblAnimate, &HoverLabel::Left, this, &TfrmMain::AnimatedLeave);
    for (HoverLabel* l : {lblHeader1, lblHeader3, lblAnimate}) {
        l->setCursor(Qt::PointingHandCursor);
        connect(l, &HoverLabel::Clicked, this, &TfrmMain::HomePageClick);
    }

    PlaceHeader();
    if (QScreen* screen = QApplication::primaryScreen(); screen && screen->geometry().width() <= 800)
        setWindowState(Qt::WindowMaximized);
    SetDescription(UsageLines(), true);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) FormActivate();
        else FormDeactivate();
    });
}

TfrmMain::~TfrmMain() {
    if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::SetColor(QLabel* label, const QColor& color) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

QStringList TfrmMain::UsageLines() {
    return {QStringLiteral("●本系统的总体操作流程为："),
            QStringLiteral("  1)先创建一个账套，具体包括以下步骤："),
            QStringLiteral("    在【账套管理】中〖创建账套〗→在【基础设置】中进行〖会计科目设置〗→"),
            QStringLiteral("    〖辅助科目设置〗→〖初始余额录入〗→〖期末凭证设置〗→〖报表设计〗。"),
            QStringLiteral("  2)接着，就可以正式登记凭证，在【日常业务】中进入每月的业务循环，即："),
            QStringLiteral("    〖凭证输入〗→〖凭证检查〗→〖期末处理〗。"),
            QStringLiteral("  3)在【数据输出】中，可对各种账簿、报表进行查询、打印、导出到 Excel；"),
            QStringLiteral("    在【其他功能】中，可按格式将全套凭证、账簿、报表数据导出到 Excel。"),
            QStringLiteral("●你可以增加任意多个账套，步骤同上述；多个账套之间数据独立，互不影响。")};
}

QStringList TfrmMain::GroupLines(int group) {
    switch (group) {
    case 1:
        return {QStringLiteral("●本部分可以创建账套、复制与接收账套、删除账套、修改账套信息。"),
                {},
                QStringLiteral("●一个单位(公司、企业、学校、组织等)的账叫做一个账套。"),
                {}};
    case 2:
        return {QStringLiteral("●本部分的所有模块是完整创建一个账套的必不可少的一部分。"),
                {},
                QStringLiteral("●只有设计好了，才能更好地发挥系统的功能。"),
                {},
                QStringLiteral("●但是，平时如果需要，也可以随时进行修改；修改时应注意系统的提示，以免误改。")};
    case 3:
        return {QStringLiteral("●本部分是工作的核心，其中的功能每月周而复始运行。"),
                {},
                QStringLiteral("●在运行[期末处理]前应运行[凭证检查]，这样可以保证数据的正确。"),
                {},
                QStringLiteral("●[凭证检查]、[期末处理]可以交错、重复运行。")};
    case 4:
        return {
            QStringLiteral(
                "●本部分对财务数据的基本输出需求，如凭证、账簿、报表等，从不同角度进行输出；完整、系统、全面。"),
            {},
            QStringLiteral("●输出包含：查询、打印、导出到 Excel 等。"),
            {},
            QStringLiteral("●其中：[导出全套账簿报表]可以一次性、按格式导出账、表数据到外部的 Excel 文件，直接打印。")};
    case 5:
        return {
            QStringLiteral(
                "●本部分对财务数据的增强输出需求，全方位、多角度透视财务数据：管理中的大部分表格都可以在这里获得。"),
            {},
            QStringLiteral(
                "●[12个月表]是科目与月份的二维表，[交叉表]是科目与科目的二维表，而[万能表]则是任意二个要素的二维表。"),
            {},
            QStringLiteral(
                "●如果上述表格还无法满足要求，那么[快捷会计报表]可以根据自己定义的公式取数，可以生成几乎任意报表。")};
    case 6:
        return {QStringLiteral("●本部分提供了一些不是系统运行所必须的、但可能有用的功能。"),
                {},
                QStringLiteral(
                    "●如：[数据备份与恢复]可以全部的财务数据导出到用户指定的位置，如：外部的移动硬盘、U盘等地方；"),
                {},
                QStringLiteral("●如：[实用财务小助手]里面提供了通用固定资产折旧计算表等有用电子表格。")};
    default: return {};
    }
}

void TfrmMain::SetDescription(const QStringList& lines, bool spaced) {
    const QString text = lines.join(spaced ? QStringLiteral("\n\n") : QStringLiteral("\n"));
    memDesc->setPlainText(text);
    const int count = lines.isEmpty() ? 0 : static_cast<int>(text.count('\n')) + 1;
    memDesc->setVerticalScrollBarPolicy(count >= 9 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TfrmMain::GroupEnter(int group) {
    for (int g = 0; g < 6; ++g) SetColor(GroupLabels[g], g + 1 == group ? kCyan : kWhite);
    imgMain->hide();
    MainGroup = group;
    LayoutItems(group);
    SetDescription(GroupLines(group), false);
}

void TfrmMain::LayoutItems(int group) {
    for (int s = 0; s < 12; ++s) {
        Images[s]->hide();
        Images[s]->clear();
        Captions[s]->hide();
        SetColor(Captions[s], kBlack);
    }
    for (QLabel* a : Arrows) a->hide();

    const int n = MainGroupItemCount(group);
    if (n == 0) return;
    const int cols = MainGroupColumns(group);
    const int rows = (n + cols - 1) / cols;
    const int colW = kItemPanel.width() / cols;
    const int rowH = std::min(130, (kItemPanel.height() - kItemsTop) / rows);
    for (int s = 0; s < n; ++s) {
        const MainItem* item = FindMainItem(group, s + 1);
        if (!item) continue;
        const int x = (s % cols) * colW;
        const int y = kItemsTop + (s / cols) * rowH;
        Images[s]->setGeometry(x + (colW - kIconSize) / 2, y, kIconSize, kIconSize);
        Images[s]->setPixmap(m_groupIcons.value(group - 1));
        Captions[s]->setText(QString::fromUtf8(item->caption));
        // A caption that wraps to a third line takes the height it needs below the icon.
        const int capH = std::max(kCaptionH, Captions[s]->heightForWidth(kCaptionW));
        Captions[s]->setGeometry(x + (colW - kCaptionW) / 2, y + kIconSize + 2, kCaptionW, capH);
        Images[s]->show();
        Captions[s]->show();
    }

    // The arrows show the order of use: in group 2 along the two rows and from the end of the
    // first row to the start of the second, in group 3 along the row and back to its start.
    if (group != 2 && group != 3) return;
    auto between = [this](QLabel* arrow, int from, int to) {
        const QRect a = Images[from]->geometry();
        const QRect b = Images[to]->geometry();
        const int w = std::min(48, b.left() - a.right() - 16);
        arrow->setPixmap(Picture(QStringLiteral("arrow_right.png")));
        arrow->setGeometry((a.right() + b.left()) / 2 - w / 2, a.center().y() - 12, w, 24);
        arrow->show();
    };
    if (group == 2) {
        between(Arrows[0], 0, 1);
        between(Arrows[1], 2, 3);
        const QRect top = Captions[1]->geometry();
        const QRect bottom = Images[2]->geometry();
        const int left = bottom.center().x();
        const int right = Images[1]->geometry().center().x();
        Arrows[2]->setPixmap(Picture(QStringLiteral("arrow_turn.png")));
        Arrows[2]->setGeometry(left, top.bottom() + 2, right - left, bottom.top() - top.bottom() - 4);
    } else {
        between(Arrows[0], 0, 1);
        between(Arrows[1], 1, 2);
        const QRect under = Captions[0]->geometry();
        const int left = Images[0]->geometry().center().x();
        const int right = Images[2]->geometry().center().x();
        Arrows[2]->setPixmap(Picture(QStringLiteral("arrow_loop.png")));
        Arrows[2]->setGeometry(left, under.bottom() + 4, right - left, 40);
    }
    Arrows[2]->show();
}

void TfrmMain::ItemCaptionEnter(int slot) {
    SetColor(Captions[slot - 1], kItemPointed);
    const MainItem* item = FindMainItem(MainGroup, slot);
    if (!item) return;
    SetDescription(item->description, true);
}

void TfrmMain::ItemIconEnter(int slot) { SetColor(Captions[slot - 1], kItemPointed); }

void TfrmMain::ItemPanelFreeMove() {
    const QColor standard = palette().color(QPalette::WindowText);
    for (HoverLabel* c : Captions) SetColor(c, standard);
}

void TfrmMain::FormFreeClick() { SetDescription(UsageLines(), true); }

void TfrmMain::ItemIconClick(int slot) {
    Timer1->stop();
    // The application may become active again while the item's window is open (the operator
    // came back from another program); the header still waits for the item to end.
    m_itemRunning = true;
    if (const MainItem* item = FindMainItem(MainGroup, slot); item && HasRight(item->rightGroup, item->rightItem))
        RunMainItem(*item);
    m_itemRunning = false;
    // Whatever the item did, the next one starts with fresh pickers.
    RunAfterItemHooks();
    StartHeaderTimer();
}

void TfrmMain::StartHeaderTimer() {
    if (!DemoRunning && !m_itemRunning) Timer1->start();
}

void TfrmMain::Timer1Timer() {
    if (HeaderTick >= kHeaderLength) HeaderTick = 1;
    if (HeaderTick == 1) {
        auto* rng = QRandomGenerator::global();
        m_animColor = QColor(rng->bounded(255), rng->bounded(255), rng->bounded(255));
        SetColor(lblAnimate, m_animColor);
    }
    if (HeaderTick == 25 || HeaderTick == 26) {
        QFont f = lblAnimate->font();
        f.setBold(HeaderTick == 25);
        lblAnimate->setFont(f);
    }
    lblAnimate->setText(HeaderText.left(HeaderTick));
    ++HeaderTick;
}

void TfrmMain::AnimatedEnter() {
    Timer1->stop();
    SetColor(lblAnimate, kLinkPointed);
}

void TfrmMain::AnimatedLeave() {
    SetColor(lblAnimate, m_animColor);
    StartHeaderTimer();
}

void TfrmMain::FormActivate() { StartHeaderTimer(); }

void TfrmMain::FormDeactivate() { Timer1->stop(); }

void TfrmMain::LinkEnter(HoverLabel* link, const QColor& color, const QStringList& lines, bool spaced) {
    SetColor(link, color);
    bvlLink->setGeometry(link->geometry().translated(0, -3));
    bvlLink->show();
    bvlLink->stackUnder(link);
    SetDescription(lines, spaced);
}

void TfrmMain::LinkLeave(HoverLabel* link) {
    SetColor(link, link->property("baseColor").value<QColor>());
    bvlLink->hide();
}

void TfrmMain::lblHelpClick() {
    const QString chm = OtherDir + QStringLiteral("tarnelhelp.chm");
    if (QFileInfo::exists(chm)) {
        plat::OpenWithDesktop(chm);
        return;
    }
    plat::ShowMessage(QStringLiteral("帮助文件不存在！\r\r可到Tarnel网址 ") + DownloadPageUrl() +
                      QStringLiteral(" 上下载，\r下载后解压为 tarnelhelp.chm，\r然后拷贝到  ") + OtherDir +
                      QStringLiteral(" 中即可。"));
}

void TfrmMain::lblMsgClick() {
    plat::ShowMessage(QStringLiteral("您有任何的意见与建议，可上Tarnel财务官网：\n\n") + HomePageUrl() +
                      QStringLiteral("\n\nTarnel财务感谢您的信任！"));
}

void TfrmMain::lblUDiskClick() {
    plat::ShowMessage(QStringLiteral(
        "本软件可直接在 U盘中使用，\n\n具体方法请见软件主界面的：\n\n【其他功能－数据备份与恢复】，有详细说明。"));
}

void TfrmMain::HomePageClick() {
    if (plat::shell::InternetConnected()) plat::OpenWithDesktop(HomePageUrl());
}

void TfrmMain::lblDemoClick() {
    const DemoWindowFactory* factory = FindDemoWindowFactory();
    if (!factory) {
        plat::ShowMessage(kNotYetBuilt);
        return;
    }
    plat::Form* demo = (*factory)();
    if (!demo) return;
    // In screen terms: the left of the group labels and the top of the item panel.
    DemoLeft = GroupLabels[0]->mapToGlobal(QPoint(0, 0)).x();
    DemoTop = Shape1->mapToGlobal(QPoint(0, 0)).y();
    demo->move(DemoLeft, DemoTop);
    DemoRunning = true;
    Timer1->stop();
    demo->show();
}

void TfrmMain::FormShow() {
    lblStatus->setText(QStringLiteral("操作员：") + OperatorName + QStringLiteral("；财务数据所在文件夹：") +
                       DataRootDir);
}

void TfrmMain::changeEvent(QEvent* e) {
    plat::Form::changeEvent(e);
    if (e->type() != QEvent::ActivationChange) return;
    if (isActiveWindow()) FormActivate();
    else FormDeactivate();
}

void TfrmMain::PlaceHeader() {
    imgHeader->setGeometry(0, 0, width(), kHeaderHeight);
    lineHeader->setGeometry(0, kHeaderHeight + 2, width(), 2);
    lblHeader3->setGeometry(width() - 10 - 240, 8, 240, 40);
}

void TfrmMain::resizeEvent(QResizeEvent* e) {
    plat::Form::resizeEvent(e);
    PlaceHeader();
}

void TfrmMain::mousePressEvent(QMouseEvent* e) {
    if (!childAt(e->position().toPoint())) FormFreeClick();
    plat::Form::mousePressEvent(e);
}

void TfrmMain::keyPressEvent(QKeyEvent* e) {
    // The main window is closed through its frame only; Escape must not end the program.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    plat::Form::keyPressEvent(e);
}

}  // namespace lg
