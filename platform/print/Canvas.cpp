#include "platform/print/Canvas.h"

#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QRegularExpression>

namespace plat {
namespace {

ScopedDrawRecorder*& Recorder() {
    static ScopedDrawRecorder* current = nullptr;
    return current;
}

QString Quoted(const QString& text) { return '"' + text + '"'; }

}  // namespace

ScopedDrawRecorder::ScopedDrawRecorder() : m_previous(Recorder()) { Recorder() = this; }

ScopedDrawRecorder::~ScopedDrawRecorder() { Recorder() = m_previous; }

ScopedDrawRecorder* ScopedDrawRecorder::Current() { return Recorder(); }

void ScopedDrawRecorder::Add(const QString& op) {
    if (m_pages.isEmpty()) m_pages.append(QStringList());
    m_pages.last().append(op);
}

QStringList ScopedDrawRecorder::Texts(int page) const {
    static const QRegularExpression text(R"re(^text\S* .*"([^"]*)"$)re");
    QStringList out;
    if (page < 0 || page >= m_pages.size()) return out;
    for (const QString& op : m_pages.at(page)) {
        const auto m = text.match(op);
        if (m.hasMatch()) out << m.captured(1);
    }
    return out;
}

Canvas::Canvas(QPaintDevice* device, const QString& surface) : m_device(device), m_surface(surface) {
    if (!device || !m_painter.begin(device)) return;
    m_painter.setPen(QPen(Qt::black, 1));
    BeginRecordPage();
}

Canvas::~Canvas() {
    if (m_painter.isActive()) m_painter.end();
}

bool Canvas::End() { return m_painter.isActive() && m_painter.end(); }

bool Canvas::NewPage() {
    auto* paged = dynamic_cast<QPagedPaintDevice*>(m_device);
    if (!paged || !m_painter.isActive() || !paged->newPage()) return false;
    BeginRecordPage();
    return true;
}

int Canvas::Width() const { return m_device ? m_device->width() : 0; }
int Canvas::Height() const { return m_device ? m_device->height() : 0; }
int Canvas::DpiX() const { return m_device ? m_device->logicalDpiX() : 0; }
int Canvas::DpiY() const { return m_device ? m_device->logicalDpiY() : 0; }

void Canvas::SetFont(const QString& family, int pointSize) {
    QFont f(family);
    f.setPointSize(pointSize);
    // Printed pages are laid out by the font's own measures: hinting would round them to the
    // pixel grid as the desktop's font configuration says.
    f.setHintingPreference(QFont::PreferNoHinting);
    m_painter.setFont(f);
}

void Canvas::SetFontSize(int pointSize) {
    QFont f = m_painter.font();
    f.setPointSize(pointSize);
    m_painter.setFont(f);
}

int Canvas::TextWidth(const QString& text) const { return m_painter.fontMetrics().horizontalAdvance(text); }

int Canvas::TextHeight(const QString& /*text*/) const { return m_painter.fontMetrics().height(); }

QString Canvas::TextOp(const QString& kind, int x, int y, const QString& text) const {
    return QStringLiteral("%1 %2,%3 %4x%5 %6 %7 %8")
        .arg(kind)
        .arg(x)
        .arg(y)
        .arg(TextWidth(text))
        .arg(TextHeight(text))
        .arg(Quoted(m_painter.font().family()))
        .arg(m_painter.font().pointSize())
        .arg(Quoted(text));
}

void Canvas::TextOut(int x, int y, const QString& text) {
    Record(TextOp(QStringLiteral("text"), x, y, text));
    m_painter.drawText(x, y + m_painter.fontMetrics().ascent(), text);
}

void Canvas::TextRect(const QRect& box, int x, int y, const QString& text) {
    Record(QStringLiteral("clip %1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()));
    Record(TextOp(QStringLiteral("textrect"), x, y, text));
    // The clip is set and cleared explicitly: a recorded page replays a restored clip as the
    // clip itself, which would hide everything drawn after it.
    m_painter.setClipRect(box);
    m_painter.drawText(x, y + m_painter.fontMetrics().ascent(), text);
    m_painter.setClipping(false);
}

void Canvas::SetPen(int width, const QColor& color, Qt::PenStyle style) { m_painter.setPen(QPen(color, width, style)); }

void Canvas::Line(int x1, int y1, int x2, int y2) {
    const QPen pen = m_painter.pen();
    Record(QStringLiteral("line %1,%2 %3,%4 w%5 %6%7")
               .arg(x1)
               .arg(y1)
               .arg(x2)
               .arg(y2)
               .arg(pen.width())
               .arg(pen.color().name())
               .arg(pen.style() == Qt::SolidLine ? QString() : QStringLiteral(" style%1").arg(int(pen.style()))));
    m_painter.drawLine(x1, y1, x2, y2);
}

void Canvas::FillRect(const QRect& rect, const QColor& color) {
    Record(QStringLiteral("fill %1,%2 %3x%4 %5")
               .arg(rect.x())
               .arg(rect.y())
               .arg(rect.width())
               .arg(rect.height())
               .arg(color.name()));
    m_painter.fillRect(rect, color);
}

void Canvas::Record(const QString& op) {
    if (auto* r = ScopedDrawRecorder::Current()) r->Add(op);
}

void Canvas::BeginRecordPage() {
    if (auto* r = ScopedDrawRecorder::Current())
        r->BeginPage(QStringLiteral("page %1 %2x%3 dpi %4x%5")
                         .arg(m_surface)
                         .arg(Width())
                         .arg(Height())
                         .arg(DpiX())
                         .arg(DpiY()));
}

}  // namespace plat
