#pragma once
// The test seam of the dialogs and of Form::ShowModal.
//
// A test installs a Script: a first-in, first-out list of the calls it expects, each with its
// kind, a text to look for in what is shown (empty: any) and the answer. Every dialog call takes
// the next entry and logs what it showed. A call that finds no fitting entry is reported at once
// through the failure handler (tests/support routes it to the test framework) and answered
// "cancel"; entries left over when the script ends are reported as well.
#include <QList>
#include <QString>
#include <functional>

namespace plat {

class Form;

namespace seam {

enum class Kind { Message, Question, Input, Password, OpenFile, SaveFile, Folder, Modal };
QString KindName(Kind k);

struct Shown {
    Kind kind;
    QString text;    // the message, prompt or window class
    QString answer;  // what the script answered
};

class Script {
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    static Script* Current();

    Script& Message(const QString& match = {});
    Script& Question(const QString& match, bool yes);
    // answer 1 Yes, 0 No, -1 Cancel
    Script& Question3(const QString& match, int answer);
    // an empty optional answer cancels
    Script& Input(const QString& match, const QString& answer, bool ok = true);
    Script& Password(const QString& match, const QString& answer, bool ok = true);
    Script& OpenFile(const QString& answer);
    Script& SaveFile(const QString& answer);
    Script& Folder(const QString& answer);
    // A modal window of the given class (its metaObject class name, e.g. "lg::TfrmLogin"):
    // the handler gets the window, shown modeless, and returns the modal result.
    Script& Modal(const QString& className, std::function<int(Form&)> handler);

    // Lets calls of a kind pass without an entry (answered OK/Yes/empty); for tests that only
    // read the log.
    Script& AllowAny(Kind k, bool on = true);

    const QList<Shown>& Log() const { return m_log; }
    // Texts of the messages shown, in order.
    QStringList Messages() const;
    bool Done() const { return m_entries.isEmpty(); }

    struct Entry {
        Kind kind;
        QString match;
        QString answer;
        int result = 0;  // Yes/No/Cancel, or ok flag
        std::function<int(Form&)> modal;
    };
    // Used by the dialog functions: takes the entry for a call, logging it. false when none.
    bool Take(Kind kind, const QString& shownText, Entry& out);
    void Record(Kind kind, const QString& text, const QString& answer);

private:
    QList<Entry> m_entries;
    QList<Shown> m_log;
    QList<Kind> m_allowed;
    Script* m_previous = nullptr;
};

// For the tests of the dialog layer itself: while it lives no script answers and the real
// dialogs are shown, so the test answers them from its own timer. The script before comes back
// when it ends.
class ScopedRealDialogs {
public:
    ScopedRealDialogs();
    ~ScopedRealDialogs();
    ScopedRealDialogs(const ScopedRealDialogs&) = delete;
    ScopedRealDialogs& operator=(const ScopedRealDialogs&) = delete;

private:
    Script* m_saved;
};

// Receives the seam's failures; tests/support sets it to the test framework's failure.
void SetFailureHandler(std::function<void(const QString&)> handler);
void Fail(const QString& what);

}  // namespace seam
}  // namespace plat
