#pragma once
// The main window: six groups of functions, their items laid out when a group is pointed at,
// descriptions, links, the animated header and the label that starts the self-demo. Clicking
// an item's icon checks the rights and runs the item through the registry of MyMainItems.
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>
#include <array>

#include "platform/forms/Form.h"

namespace lg {

// Module variables of the main window.
inline int MainGroup = 0;         // the group pointed at last, 1 to 6; 0 before any
inline QString HeaderText;        // what the header animation writes out
inline int HeaderTick = 1;        // position of the header animation
inline bool DemoRunning = false;  // the self-demo window is open (cleared by the demo)
inline int DemoLeft = 0;          // the self-demo window's home position, set when it opens
inline int DemoTop = 0;

// A label that reports the pointer entering and leaving it and a click on it.
class HoverLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void Entered();
    void Left();
    void Clicked();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A rounded panel with a border; its shadow is a second one behind it.
class RoundShape : public QWidget {
    Q_OBJECT
public:
    RoundShape(const QColor& fill, const QColor& border, QWidget* parent);
signals:
    // The pointer moved over the panel itself, not over one of its children.
    void FreeAreaMoved();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QColor m_fill;
    QColor m_border;
};

class TfrmMain : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Handlers, public so that the self-demo and the tests can drive them as pointer events do.
    void GroupEnter(int group);
    void ItemCaptionEnter(int slot);
    void ItemIconEnter(int slot);
    void ItemIconClick(int slot);
    void ItemPanelFreeMove();
    void FormFreeClick();
    void Timer1Timer();
    void AnimatedEnter();
    void AnimatedLeave();
    void lblHelpClick();
    void lblMsgClick();
    void lblUDiskClick();
    void HomePageClick();
    void lblDemoClick();
    // Activation of the window and of the application.
    void FormActivate();
    void FormDeactivate();

    // The usage text and the texts of the groups, one entry per line.
    static QStringList UsageLines();
    static QStringList GroupLines(int group);
    // Fills the description box: the lines joined, with a blank line after each but the last when
    // spaced; a vertical scroll bar from 9 lines on.
    void SetDescription(const QStringList& lines, bool spaced);

    // Header
    QLabel* imgHeader;
    QFrame* lineHeader;
    HoverLabel* lblHeader1;  // product name
    QLabel* lblHeader1Shadow;
    QLabel* lblHeader2;      // tagline
    HoverLabel* lblHeader3;  // contact lines
    HoverLabel* lblAnimate;
    // Groups
    QWidget* Shape2Shadow;
    RoundShape* Shape2;
    std::array<HoverLabel*, 6> GroupLabels{};  // LabelA .. LabelF
    // Items
    QWidget* Shape1Shadow;
    RoundShape* Shape1;  // the item panel
    QLabel* imgMain;
    std::array<HoverLabel*, 12> Images{};    // Image1 .. Image12
    std::array<HoverLabel*, 12> Captions{};  // Label1 .. Label12
    std::array<QLabel*, 3> Arrows{};         // imgArrow1 .. imgArrow3
    // Below
    QPlainTextEdit* memDesc;
    HoverLabel* lblHelp;
    HoverLabel* lblMsg;
    HoverLabel* lblUDisk;
    HoverLabel* lblDemo;
    QFrame* bvlLink;
    HoverLabel* lblStatus;
    QTimer* Timer1;

    QColor AnimatedColor() const { return m_animColor; }

protected:
    void FormShow() override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void StartHeaderTimer();
    void LayoutItems(int group);
    void LinkEnter(HoverLabel* link, const QColor& color, const QStringList& lines, bool spaced);
    void LinkLeave(HoverLabel* link);
    void PlaceHeader();
    static void SetColor(QLabel* label, const QColor& color);

    QColor m_animColor;
    QList<QPixmap> m_groupIcons;
    bool m_itemRunning = false;  // an item's window is open: the header stays still meanwhile
};

inline TfrmMain* frmMain = nullptr;

// The maker's home page (setting HomeUrl).
QString HomePageUrl();
QString DownloadPageUrl();

}  // namespace lg
