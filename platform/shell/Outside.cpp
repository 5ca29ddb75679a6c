#include "platform/shell/Outside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <type_traits>

namespace plat::shell {

namespace {

// The hook of each kind that is in force (empty: the real outside world).
template <class Hook>
Hook& Current() {
    static Hook h;
    return h;
}

// Each kind keeps its slot by its type, so no two kinds may share one.
template <class Hook, class... Others>
constexpr bool Distinct() {
    if constexpr (sizeof...(Others) == 0) return true;
    else return (!std::is_same_v<Hook, Others> && ...) && Distinct<Others...>();
}

}  // namespace

template <class Hook>
ScopedHook<Hook>::ScopedHook(Hook hook) : m_previous(std::move(Current<Hook>())) {
    Current<Hook>() = std::move(hook);
}

template <class Hook>
ScopedHook<Hook>::~ScopedHook() {
    Current<Hook>() = std::move(m_previous);
}

template <class Hook>
const Hook& HookInForce() {
    return Current<Hook>();
}

template class ScopedHook<FindProgramHook>;
template class ScopedHook<RunToolHook>;
template class ScopedHook<StartDetachedHook>;
template class ScopedHook<ReadConfigFileHook>;
template class ScopedHook<InternetConnectedHook>;
template class ScopedHook<OpenWithDesktopHook>;
template class ScopedHook<TodayHook>;
template class ScopedHook<NowHook>;
template class ScopedHook<RunningExecutablesHook>;
template const FindProgramHook& HookInForce<FindProgramHook>();
template const RunToolHook& HookInForce<RunToolHook>();
template const StartDetachedHook& HookInForce<StartDetachedHook>();
template const ReadConfigFileHook& HookInForce<ReadConfigFileHook>();
template const InternetConnectedHook& HookInForce<InternetConnectedHook>();
template const OpenWithDesktopHook& HookInForce<OpenWithDesktopHook>();
template const TodayHook& HookInForce<TodayHook>();
template const NowHook& HookInForce<NowHook>();
template const RunningExecutablesHook& HookInForce<RunningExecutablesHook>();
static_assert(Distinct<FindProgramHook, RunToolHook, StartDetachedHook, ReadConfigFileHook, InternetConnectedHook,
                       OpenWithDesktopHook, TodayHook, NowHook, RunningExecutablesHook>(),
              "two kinds of hook with one type would share one slot");

QString FindProgram(const QString& name) {
    if (auto& h = Current<FindProgramHook>()) return h(name);
    return QStandardPaths::findExecutable(name);
}

ToolOutput RunTool(const QString& program, const QStringList& args, int timeoutMs) {
    if (auto& h = Current<RunToolHook>()) return h(program, args);
    ToolOutput r;
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    if (!p.waitForStarted(timeoutMs)) return r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        return r;
    }
    if (p.exitStatus() != QProcess::NormalExit) return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    return r;
}

bool StartDetached(const QString& program, const QStringList& args) {
    if (auto& h = Current<StartDetachedHook>()) return h(program, args);
    return QProcess::startDetached(program, args);
}

std::optional<QByteArray> ReadConfigFile(const QString& path) {
    if (auto& h = Current<ReadConfigFileHook>()) return h(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

bool InternetConnected() {
    if (auto& h = Current<InternetConnectedHook>()) return h();
    QFile f(QStringLiteral("/proc/net/route"));
    return f.open(QIODevice::ReadOnly) && HasDefaultRoute(f.readAll());
}

QDate Today() {
    if (auto& h = Current<TodayHook>()) return h();
    return QDate::currentDate();
}

QDateTime Now() {
    if (auto& h = Current<NowHook>()) return h();
    return QDateTime::currentDateTime();
}

QStringList RunningExecutables() {
    if (auto& h = Current<RunningExecutablesHook>()) return h();
    QStringList out;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        pid.toLongLong(&number);
        if (!number) continue;
        const QString exe = QFileInfo(QStringLiteral("/proc/") + pid + QStringLiteral("/exe")).symLinkTarget();
        if (!exe.isEmpty()) out << exe;
    }
    return out;
}

bool HasDefaultRoute(const QByteArray& routeTable) {
    const QList<QByteArray> lines = routeTable.split('\n');
    // The first line names the columns; the second column is the destination.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> cols = lines[i].simplified().split(' ');
        if (cols.size() > 2 && cols[1] == "00000000") return true;
    }
    return false;
}

}  // namespace plat::shell
