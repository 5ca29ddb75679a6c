// Paints the pictures of the main window into PNG files: the header band, the main picture of
// the item panel, one icon per group and the arrows that show the order of use.
//
//   paint_images OUTPUT_FOLDER
//
// Only shapes are drawn (no text), so the pictures do not depend on the fonts installed.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Painter = std::function<void(QPainter&)>;

bool Save(const QString& folder, const QString& name, int w, int h, const Painter& paint) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
    }
    const QString path = QDir(folder).filePath(name);
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QColor Rgb(int r, int g, int b, int a = 255) { return QColor(r, g, b, a); }

void RoundTile(QPainter& p, const QColor& top, const QColor& bottom) {
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(bottom.darker(130), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // a soft highlight over the upper half
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(255, 255, 255, 50));
    p.drawRoundedRect(QRectF(5, 4, 54, 26), 10, 10);
}

// 账套管理: three account books standing side by side.
void Books(QPainter& p) {
    RoundTile(p, Rgb(120, 190, 235), Rgb(30, 100, 170));
    const QColor spines[] = {Rgb(200, 60, 50), Rgb(240, 180, 40), Rgb(60, 150, 80)};
    for (int i = 0; i < 3; ++i) {
        const QRectF r(14 + i * 12.5, 14 + (i == 1 ? 4 : 0), 11, 36 - (i == 1 ? 4 : 0));
        p.setPen(QPen(spines[i].darker(150), 1));
        p.setBrush(spines[i]);
        p.drawRoundedRect(r, 2, 2);
        p.setPen(QPen(Rgb(255, 255, 255, 200), 1.2));
        p.drawLine(QPointF(r.left() + 2, r.top() + 6), QPointF(r.right() - 2, r.top() + 6));
        p.drawLine(QPointF(r.left() + 2, r.bottom() - 6), QPointF(r.right() - 2, r.bottom() - 6));
    }
    p.setPen(QPen(Rgb(40, 40, 40), 2));
    p.drawLine(QPointF(11, 51), QPointF(53, 51));
}

// 基础设置: a gear.
void Gear(QPainter& p) {
    RoundTile(p, Rgb(170, 220, 170), Rgb(50, 130, 70));
    QPainterPath gear;
    const QPointF c(32, 33);
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = (i * M_PI) / teeth;
        const double a1 = ((i + 1) * M_PI) / teeth;
        const double r = (i % 2 == 0) ? 21 : 16;
        const QPointF p0 = c + QPointF(r * std::cos(a0), r * std::sin(a0));
        const QPointF p1 = c + QPointF(r * std::cos(a1), r * std::sin(a1));
        if (i == 0) gear.moveTo(p0);
        else gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    gear.addEllipse(c, 7, 7);
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(Rgb(60, 60, 70), 1.5));
    p.setBrush(Rgb(225, 228, 235));
    p.drawPath(gear);
}

// 日常业务: a voucher with lines and a pen.
void Voucher(QPainter& p) {
    RoundTile(p, Rgb(250, 210, 150), Rgb(200, 110, 30));
    p.setPen(QPen(Rgb(120, 90, 60), 1));
    p.setBrush(Rgb(255, 253, 240));
    p.drawRect(QRectF(12, 13, 34, 40));
    p.setPen(QPen(Rgb(200, 60, 50), 1.5));
    p.drawLine(QPointF(15, 20), QPointF(43, 20));
    p.setPen(QPen(Rgb(90, 110, 160), 1));
    for (int i = 0; i < 5; ++i) p.drawLine(QPointF(15, 26 + i * 5), QPointF(43, 26 + i * 5));
    p.drawLine(QPointF(31, 23), QPointF(31, 50));
    // the pen, lying across the sheet
    p.save();
    p.translate(44, 38);
    p.rotate(-50);
    p.setPen(QPen(Rgb(30, 30, 60), 1));
    p.setBrush(Rgb(40, 70, 150));
    p.drawRoundedRect(QRectF(-4, -22, 8, 30), 2, 2);
    p.setBrush(Rgb(230, 200, 120));
    QPolygonF tip;
    tip << QPointF(-4, 8) << QPointF(4, 8) << QPointF(0, 16);
    p.drawPolygon(tip);
    p.restore();
}

// 输出：基本: a printer with a printed sheet.
void Printer(QPainter& p) {
    RoundTile(p, Rgb(200, 200, 230), Rgb(80, 80, 150));
    p.setPen(QPen(Rgb(90, 90, 90), 1));
    p.setBrush(Rgb(255, 255, 255));
    p.drawRect(QRectF(20, 10, 24, 18));
    p.setBrush(Rgb(70, 75, 90));
    p.drawRoundedRect(QRectF(10, 26, 44, 18), 4, 4);
    p.setBrush(Rgb(120, 220, 120));
    p.drawEllipse(QPointF(47, 31), 2, 2);
    p.setBrush(Rgb(255, 255, 255));
    p.drawRect(QRectF(18, 38, 28, 16));
    p.setPen(QPen(Rgb(120, 130, 160), 1));
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(21, 42 + i * 4), QPointF(43, 42 + i * 4));
}

// 输出：增强: bars with a rising line.
void Chart(QPainter& p) {
    RoundTile(p, Rgb(230, 190, 230), Rgb(140, 60, 140));
    p.setPen(QPen(Rgb(60, 60, 60), 1.5));
    p.drawLine(QPointF(12, 52), QPointF(54, 52));
    p.drawLine(QPointF(12, 52), QPointF(12, 12));
    const QColor bars[] = {Rgb(240, 90, 70), Rgb(250, 190, 50), Rgb(70, 170, 90), Rgb(60, 130, 220)};
    const int heights[] = {12, 20, 27, 35};
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(bars[i].darker(140), 1));
        p.setBrush(bars[i]);
        p.drawRect(QRectF(16 + i * 9.5, 52 - heights[i], 7, heights[i]));
    }
    p.setPen(QPen(Rgb(255, 255, 255), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF line;
    line << QPointF(17, 36) << QPointF(27, 30) << QPointF(37, 24) << QPointF(50, 12);
    p.drawPolyline(line);
}

// 其他功能: a wrench over a toolbox.
void Tools(QPainter& p) {
    RoundTile(p, Rgb(180, 220, 220), Rgb(40, 120, 120));
    p.setPen(QPen(Rgb(120, 40, 30), 1));
    p.setBrush(Rgb(210, 70, 50));
    p.drawRoundedRect(QRectF(10, 30, 44, 22), 3, 3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Rgb(120, 40, 30), 3));
    p.drawRoundedRect(QRectF(24, 24, 16, 10), 3, 3);
    p.setPen(QPen(Rgb(250, 220, 120), 2));
    p.drawLine(QPointF(10, 38), QPointF(54, 38));
    p.save();
    p.translate(34, 26);
    p.rotate(-40);
    p.setPen(QPen(Rgb(60, 60, 70), 1));
    p.setBrush(Rgb(200, 205, 215));
    p.drawRoundedRect(QRectF(-3, -4, 6, 30), 2, 2);
    QPainterPath head;
    head.addEllipse(QPointF(0, -8), 8, 8);
    QPainterPath jaw;
    jaw.addRect(QRectF(-3, -18, 6, 10));
    p.drawPath(head.subtracted(jaw));
    p.restore();
}

void ArrowHead(QPainter& p, QPointF tip, double angle, double size) {
    QPolygonF head;
    head << tip << tip + QPointF(-size * std::cos(angle - 0.45), -size * std::sin(angle - 0.45))
         << tip + QPointF(-size * std::cos(angle + 0.45), -size * std::sin(angle + 0.45));
    p.setPen(Qt::NoPen);
    p.drawPolygon(head);
}

const QColor kArrow(0, 150, 140);

void ArrowRight(QPainter& p) {
    p.setBrush(kArrow);
    p.setPen(Qt::NoPen);
    QPolygonF a;
    a << QPointF(2, 8) << QPointF(30, 8) << QPointF(30, 2) << QPointF(46, 12) << QPointF(30, 22) << QPointF(30, 16)
      << QPointF(2, 16);
    p.drawPolygon(a);
}

// A line down from the top right, along to the left edge and on to its head, which points down
// when `end` lies below `along` and up otherwise.
void BentArrow(QPainter& p, double right, double along, double end) {
    const double r = 6;
    const double dir = end > along ? 1 : -1;
    p.setPen(QPen(kArrow, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(right, 2);
    path.lineTo(right, along - r);
    path.quadTo(right, along, right - r, along);
    path.lineTo(4 + r, along);
    path.quadTo(4, along, 4, along + dir * r);
    path.lineTo(4, end);
    p.drawPath(path);
    p.setBrush(kArrow);
    ArrowHead(p, QPointF(4, end + dir * 9), dir * M_PI / 2, 11);
}

// From under the end of the first row to above the start of the second.
void ArrowTurn(QPainter& p) { BentArrow(p, 296, 20, 30); }

// From under the last item of the row back to under the first: the monthly round.
void ArrowLoop(QPainter& p) { BentArrow(p, 396, 36, 12); }

void Header(QPainter& p) {
    QLinearGradient g(0, 0, 800, 0);
    g.setColorAt(0, Rgb(8, 32, 72));
    g.setColorAt(0.6, Rgb(16, 64, 104));
    g.setColorAt(1, Rgb(10, 44, 84));
    p.fillRect(QRect(0, 0, 800, 64), g);
    // two soft waves across the band
    for (int k = 0; k < 2; ++k) {
        QPainterPath wave;
        wave.moveTo(0, 44 + k * 8);
        for (int x = 0; x <= 800; x += 20) wave.lineTo(x, 44 + k * 8 + 6 * std::sin((x + k * 90) / 70.0));
        wave.lineTo(800, 64);
        wave.lineTo(0, 64);
        wave.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Rgb(95, 158, 160, 40 + k * 30));
        p.drawPath(wave);
    }
    // a row of coins at the right
    for (int i = 0; i < 5; ++i) {
        const QPointF c(700 + i * 16, 54 - (i % 2) * 4);
        QRadialGradient coin(c - QPointF(2, 2), 8);
        coin.setColorAt(0, Rgb(255, 240, 160, 150));
        coin.setColorAt(1, Rgb(200, 150, 40, 150));
        p.setBrush(coin);
        p.setPen(QPen(Rgb(150, 110, 30, 150), 1));
        p.drawEllipse(c, 7, 7);
    }
}

// The picture of the item panel before a group is pointed at: an open account book, a
// calculator, coins and a chart behind them.
void MainPicture(QPainter& p) {
    // chart in the background
    p.setPen(Qt::NoPen);
    const int bars[] = {60, 95, 80, 130, 115, 165};
    for (int i = 0; i < 6; ++i) {
        QLinearGradient g(0, 40, 0, 230);
        g.setColorAt(0, Rgb(120, 200, 220, 170));
        g.setColorAt(1, Rgb(95, 158, 160, 90));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(30 + i * 58, 230 - bars[i] - 40, 40, bars[i] + 40), 4, 4);
    }
    p.setPen(QPen(Rgb(230, 120, 40), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF trend;
    for (int i = 0; i < 6; ++i) trend << QPointF(50 + i * 58, 200 - bars[i] - 20);
    p.drawPolyline(trend);

    // the open book
    p.save();
    p.translate(40, 150);
    QLinearGradient pageL(0, 0, 150, 0);
    pageL.setColorAt(0, Rgb(250, 250, 245));
    pageL.setColorAt(1, Rgb(225, 225, 215));
    QLinearGradient pageR(150, 0, 300, 0);
    pageR.setColorAt(0, Rgb(225, 225, 215));
    pageR.setColorAt(1, Rgb(250, 250, 245));
    p.setPen(QPen(Rgb(40, 80, 120), 3));
    p.setBrush(Rgb(40, 90, 140));
    p.drawRoundedRect(QRectF(-6, 4, 312, 130), 6, 6);
    p.setPen(QPen(Rgb(150, 150, 140), 1));
    p.setBrush(pageL);
    QPainterPath left;
    left.moveTo(150, 12);
    left.quadTo(80, 0, 2, 8);
    left.lineTo(2, 124);
    left.quadTo(80, 116, 150, 128);
    left.closeSubpath();
    p.drawPath(left);
    p.setBrush(pageR);
    QPainterPath right;
    right.moveTo(150, 12);
    right.quadTo(220, 0, 298, 8);
    right.lineTo(298, 124);
    right.quadTo(220, 116, 150, 128);
    right.closeSubpath();
    p.drawPath(right);
    p.setPen(QPen(Rgb(120, 150, 200), 1));
    for (int i = 0; i < 9; ++i) {
        p.drawLine(QPointF(14, 24 + i * 11), QPointF(140, 24 + i * 11));
        p.drawLine(QPointF(160, 24 + i * 11), QPointF(286, 24 + i * 11));
    }
    p.setPen(QPen(Rgb(210, 70, 60), 1.5));
    p.drawLine(QPointF(100, 16), QPointF(100, 118));
    p.drawLine(QPointF(246, 16), QPointF(246, 118));
    // figures as short dashes
    p.setPen(QPen(Rgb(60, 60, 70), 2));
    for (int i = 0; i < 8; ++i) {
        p.drawLine(QPointF(104, 21 + i * 11), QPointF(104 + 10 + (i * 7) % 20, 21 + i * 11));
        p.drawLine(QPointF(250, 21 + i * 11), QPointF(250 + 8 + (i * 5) % 26, 21 + i * 11));
        p.drawLine(QPointF(164, 21 + i * 11), QPointF(164 + 30 + (i * 13) % 40, 21 + i * 11));
    }
    p.restore();

    // the calculator
    p.save();
    p.translate(300, 90);
    p.rotate(8);
    p.setPen(QPen(Rgb(30, 30, 40), 2));
    p.setBrush(Rgb(60, 65, 80));
    p.drawRoundedRect(QRectF(0, 0, 80, 110), 8, 8);
    p.setBrush(Rgb(170, 210, 170));
    p.drawRect(QRectF(8, 8, 64, 20));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            p.setBrush(c == 3 ? Rgb(240, 140, 50) : Rgb(220, 220, 228));
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(QRectF(8 + c * 16, 36 + r * 17, 12, 12), 2, 2);
        }
    p.restore();

    // coins
    for (int i = 0; i < 4; ++i) {
        const QRectF r(300 + i * 6, 250 - i * 9, 60, 18);
        p.setPen(QPen(Rgb(150, 110, 30), 1.5));
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, Rgb(255, 235, 140));
        g.setColorAt(1, Rgb(210, 160, 50));
        p.setBrush(g);
        p.drawEllipse(r);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: paint_images OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    bool ok = true;
    ok &= Save(out, "group1.png", 64, 64, Books);
    ok &= Save(out, "group2.png", 64, 64, Gear);
    ok &= Save(out, "group3.png", 64, 64, Voucher);
    ok &= Save(out, "group4.png", 64, 64, Printer);
    ok &= Save(out, "group5.png", 64, 64, Chart);
    ok &= Save(out, "group6.png", 64, 64, Tools);
    ok &= Save(out, "arrow_right.png", 48, 24, ArrowRight);
    ok &= Save(out, "arrow_turn.png", 300, 40, ArrowTurn);
    ok &= Save(out, "arrow_loop.png", 400, 40, ArrowLoop);
    ok &= Save(out, "header.png", 800, 64, Header);
    ok &= Save(out, "main.png", 400, 300, MainPicture);
    return ok ? 0 : 1;
}
