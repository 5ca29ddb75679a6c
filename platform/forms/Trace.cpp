#include "platform/forms/Trace.h"

#include <QEvent>
#include <QFile>
#include <QVariant>
#include <QWidget>
#include <memory>

namespace plat::trace {
namespace {

std::unique_ptr<QFile> g_file;

void WriteLine(const QStringList& fields) {
    if (!g_file) return;
    QStringList escaped;
    for (const QString& f : fields) escaped << Escaped(f);
    g_file->write((escaped.join('\t') + '\n').toUtf8());
    g_file->flush();
}

constexpr char kShownId[] = "lgTraceShownId";

// The native window as it was shown: the closing line names the same one, even where the
// toolkit has made the window anew by then.
QString WindowId(QWidget* w) {
    const QVariant shown = w->property(kShownId);
    return shown.isValid() ? shown.toString() : QStringLiteral("0x%1").arg(quintptr(w->winId()), 0, 16);
}

QString ClassOf(QWidget* w) { return QString::fromLatin1(w->metaObject()->className()); }

// Waits for the first show of its widget, writes the line and goes.
class ShowWatch : public QObject {
public:
    ShowWatch(QWidget* w, const char* kind, const QString& text) : QObject(w), m_kind(kind), m_text(text) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* w = static_cast<QWidget*>(watched);
            w->setProperty(kShownId, QStringLiteral("0x%1").arg(quintptr(w->winId()), 0, 16));
            // The title as the window manager was given it; a form may set its caption late.
            WriteLine({QStringLiteral("shown"), QString::fromLatin1(m_kind), WindowId(w), ClassOf(w), w->windowTitle(),
                       m_text});
            w->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    const char* m_kind;
    QString m_text;
};

}  // namespace

bool Open(const QString& file) {
    g_file.reset();
    if (file.isEmpty()) return true;
    auto f = std::make_unique<QFile>(file);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    g_file = std::move(f);
    return true;
}

bool On() { return g_file != nullptr; }

void WhenShown(QWidget* w, const char* kind, const QString& text) {
    if (On()) new ShowWatch(w, kind, text);
}

void Closed(QWidget* w, const char* kind, const QString& result) {
    if (On()) WriteLine({QStringLiteral("closed"), QString::fromLatin1(kind), WindowId(w), ClassOf(w), result});
}

void Note(const QString& what, const QString& text) { WriteLine({QStringLiteral("note"), what, text}); }

QString Escaped(const QString& field) {
    QString out;
    out.reserve(field.size());
    for (QChar c : field) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace plat::trace
