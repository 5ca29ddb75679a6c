#pragma once
// The canvas the print engines draw on, in the device's own units: a print job's device, a PDF
// file, an image or a recorded page (QPicture) for previews. Texts are placed by the top left of
// their line, as the system's layouts measure them.
//
// While a ScopedDrawRecorder lives, every canvas also writes what it draws into it, one line of
// text per operation (texts with their rectangles and fonts, lines, fills), page by page, so
// that layouts are tested without a printer.
#include <QColor>
#include <QFont>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>

class QPaintDevice;

namespace plat {

class ScopedDrawRecorder {
public:
    ScopedDrawRecorder();
    ~ScopedDrawRecorder();
    ScopedDrawRecorder(const ScopedDrawRecorder&) = delete;
    ScopedDrawRecorder& operator=(const ScopedDrawRecorder&) = delete;

    static ScopedDrawRecorder* Current();

    // Each page begins with the line "page <surface> <width>x<height> dpi <x>x<y>".
    const QList<QStringList>& Pages() const { return m_pages; }
    // The texts drawn on a page, in order.
    QStringList Texts(int page) const;
    void Clear() { m_pages.clear(); }

    void BeginPage(const QString& header) { m_pages.append({header}); }
    void Add(const QString& op);

private:
    QList<QStringList> m_pages;
    ScopedDrawRecorder* m_previous = nullptr;
};

class Canvas {
public:
    // Begins painting on the device; surface names it in the record ("printer", "pdf",
    // "preview", "image"). Active() is false when painting could not begin.
    Canvas(QPaintDevice* device, const QString& surface);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Active() const { return m_painter.isActive(); }
    // Ends painting (a print job goes to the printer, a file is written); false when that failed.
    bool End();
    // Starts the next page of a paged device.
    bool NewPage();

    int Width() const;
    int Height() const;
    int DpiX() const;
    int DpiY() const;

    void SetFont(const QString& family, int pointSize);
    void SetFontSize(int pointSize);
    int FontSize() const { return m_painter.font().pointSize(); }
    QString FontName() const { return m_painter.font().family(); }
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    // The text with the top left of its line at (x, y).
    void TextOut(int x, int y, const QString& text);
    // The same, clipped to the box.
    void TextRect(const QRect& box, int x, int y, const QString& text);
    void SetPen(int width, const QColor& color = Qt::black, Qt::PenStyle style = Qt::SolidLine);
    void Line(int x1, int y1, int x2, int y2);
    void FillRect(const QRect& rect, const QColor& color);

    QPainter& Painter() { return m_painter; }

private:
    void Record(const QString& op);
    void BeginRecordPage();
    QString TextOp(const QString& kind, int x, int y, const QString& text) const;

    QPaintDevice* m_device;
    QString m_surface;
    QPainter m_painter;
};

}  // namespace plat
