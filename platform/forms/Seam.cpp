/*
 * Stands in for the operator: a Script holds a queue of expected dialogs, filled by chained calls,
 * and is current from its construction on. Dialog code asks Current, gets its answer from Take and
 * logs the outcome with Record. Entries are used strictly in order; surprises and leftovers go to
 * Fail. Scripts nest by remembering the previous one, so they must be destroyed in reverse order
 * of construction.
 */
#include "platform/forms/Seam.h"

#include <cstdio>

namespace plat::seam {
namespace {
Script* g_current = nullptr;
std::function<void(const QString&)> g_failure;
}  // namespace

QString KindName(Kind k) {
    switch (k) {
    case Kind::Message: return "message";
    case Kind::Question: return "question";
    case Kind::Input: return "input";
    case Kind::Password: return "password";
    case Kind::OpenFile: return "open file";
    case Kind::SaveFile: return "save file";
    case Kind::Folder: return "folder";
    case Kind::Modal: return "modal window";
    }
    return "?";
}

Script::Script() : m_previous(g_current) { g_current = this; }

Script::~Script() {
    // Restored before the leftovers are reported, so a failure handler already sees the outer
    // script as current.
    g_current = m_previous;
    for (const Entry& e : m_entries) Fail(QStringLiteral("expected %1 never came: %2").arg(KindName(e.kind), e.match));
}

Script* Script::Current() { return g_current; }

// Hides the current script for the scope's lifetime, so dialogs really open; its queue is kept.
ScopedRealDialogs::ScopedRealDialogs() : m_saved(g_current) { g_current = nullptr; }
ScopedRealDialogs::~ScopedRealDialogs() { g_current = m_saved; }

Script& Script::Message(const QString& match) {
    m_entries.append({Kind::Message, match, {}, 1, {}});
    return *this;
}
Script& Script::Question(const QString& match, bool yes) {
    m_entries.append({Kind::Question, match, {}, yes ? 1 : 0, {}});
    return *this;
}
Script& Script::Question3(const QString& match, int answer) {
    m_entries.append({Kind::Question, match, {}, answer, {}});
    return *this;
}
Script& Script::Input(const QString& match, const QString& answer, bool ok) {
    m_entries.append({Kind::Input, match, answer, ok ? 1 : 0, {}});
    return *this;
}
Script& Script::Password(const QString& match, const QString& answer, bool ok) {
    m_entries.append({Kind::Password, match, answer, ok ? 1 : 0, {}});
    return *this;
}
Script& Script::OpenFile(const QString& answer) {
    // The empty match fits any caption; an empty answer plays a cancelled dialog.
    m_entries.append({Kind::OpenFile, {}, answer, 1, {}});
    return *this;
}
Script& Script::SaveFile(const QString& answer) {
    m_entries.append({Kind::SaveFile, {}, answer, 1, {}});
    return *this;
}
Script& Script::Folder(const QString& answer) {
    m_entries.append({Kind::Folder, {}, answer, 1, {}});
    return *this;
}
Script& Script::Modal(const QString& className, std::function<int(Form&)> handler) {
    m_entries.append({Kind::Modal, className, {}, 0, std::move(handler)});
    return *this;
}
Script& Script::AllowAny(Kind k, bool on) {
    // Removing first keeps a kind from being listed twice.
    m_allowed.removeAll(k);
    if (on) m_allowed.append(k);
    return *this;
}

QStringList Script::Messages() const {
    QStringList out;
    for (const Shown& s : m_log)
        if (s.kind == Kind::Message) out << s.text;
    return out;
}

void Script::Record(Kind kind, const QString& text, const QString& answer) { m_log.append({kind, text, answer}); }

bool Script::Take(Kind kind, const QString& shownText, Entry& out) {
    if (!m_entries.isEmpty()) {
        // Only the head of the queue is tried. With a message and then a question queued, a
        // question coming first does not fit, and both entries stay queued.
        const Entry& e = m_entries.first();
        bool fits = e.kind == kind &&
                    (e.match.isEmpty() || (kind == Kind::Modal ? shownText == e.match : shownText.contains(e.match)));
        if (fits) {
            // The reference e points into the list and must not be used after this.
            out = m_entries.takeFirst();
            return true;
        }
    }
    // Tried after the queue, so a fitting entry is used up first. The made-up answer is 1, Yes or
    // OK, with empty text; a modal window gets no handler and ends as mrCancel.
    if (m_allowed.contains(kind)) {
        out = {kind, {}, {}, 1, {}};
        return true;
    }
    QString next = m_entries.isEmpty()
                       ? QStringLiteral("nothing")
                       : QStringLiteral("%1 \"%2\"").arg(KindName(m_entries.first().kind), m_entries.first().match);
    Fail(QStringLiteral("unexpected %1: \"%2\" (script expected %3)").arg(KindName(kind), shownText, next));
    return false;
}

void SetFailureHandler(std::function<void(const QString&)> handler) { g_failure = std::move(handler); }

void Fail(const QString& what) {
    if (g_failure) g_failure(what);
    else std::fprintf(stderr, "seam: %s\n", what.toUtf8().constData());
}

}  // namespace plat::seam
