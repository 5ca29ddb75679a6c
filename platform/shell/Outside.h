#pragma once
// The shell's calls into the outside world: finding a program on the path, running a tool and
// reading what it prints, starting a program that runs on its own, reading a configuration file
// of the desktop, the Internet state, opening a file or an address with the desktop, and today's
// date. Each goes through a hook that a test replaces for a scope with a guard, so no test starts
// a real program or depends on the machine's desktop, network or clock.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace plat::shell {

struct ToolOutput {
    int exitCode = -1;  // -1: the tool could not be run (or did not finish in time)
    QByteArray out;     // what it printed on its standard output
};

// Full path of a program found on PATH, empty when there is none.
QString FindProgram(const QString& name);
// Runs a tool, waits for it (at most timeoutMs) and gives its exit code and output.
ToolOutput RunTool(const QString& program, const QStringList& args, int timeoutMs = 3000);
// Starts a program that goes on by itself (an editor, a viewer); false when it could not start.
bool StartDetached(const QString& program, const QStringList& args);
// Content of a file of the desktop's configuration; nullopt when it cannot be read.
std::optional<QByteArray> ReadConfigFile(const QString& path);
// Whether the computer is connected to the Internet: it has a default route (the nearest thing
// to "connected" that needs no traffic).
bool InternetConnected();
// Whether a routing table in the form of /proc/net/route has a default route.
bool HasDefaultRoute(const QByteArray& routeTable);
// Today's date on the computer's clock.
QDate Today();
// The date and time on the computer's clock.
QDateTime Now();
// The executable files of the running processes (from the process list), one per process, as
// full paths; a process whose executable cannot be read is left out.
QStringList RunningExecutables();

using FindProgramHook = std::function<QString(const QString& name)>;
using RunToolHook = std::function<ToolOutput(const QString& program, const QStringList& args)>;
using StartDetachedHook = std::function<bool(const QString& program, const QStringList& args)>;
using ReadConfigFileHook = std::function<std::optional<QByteArray>(const QString& path)>;
using InternetConnectedHook = std::function<bool()>;
using OpenWithDesktopHook = std::function<bool(const QString& fileOrUrl)>;
using TodayHook = std::function<QDate()>;
using NowHook = std::function<QDateTime()>;
using RunningExecutablesHook = std::function<QStringList()>;

// The hook of a kind that is in force; empty when the real outside world answers. (Each kind has
// a function type of its own: the hooks are told apart by their types.)
template <class Hook>
const Hook& HookInForce();

// Replaces one hook while it lives; the one before comes back when it ends. An empty hook puts
// the real one in force for its scope (a test of the real code, with the hooks it calls replaced).
template <class Hook>
class ScopedHook {
public:
    explicit ScopedHook(Hook hook);
    ~ScopedHook();
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    Hook m_previous;
};

using ScopedFindProgram = ScopedHook<FindProgramHook>;
using ScopedRunTool = ScopedHook<RunToolHook>;
using ScopedStartDetached = ScopedHook<StartDetachedHook>;
using ScopedReadConfigFile = ScopedHook<ReadConfigFileHook>;
using ScopedInternetConnected = ScopedHook<InternetConnectedHook>;
using ScopedOpenWithDesktop = ScopedHook<OpenWithDesktopHook>;
using ScopedToday = ScopedHook<TodayHook>;
using ScopedNow = ScopedHook<NowHook>;
using ScopedRunningExecutables = ScopedHook<RunningExecutablesHook>;

}  // namespace plat::shell
