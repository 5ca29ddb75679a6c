#include "platform/shell/Outside.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace plat::shell {

namespace {

// The hook of each kind that is in force (empty: the real outside world).
template <class Hook>
Hook& Current() {
    static Hook h;
    return h;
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

template class ScopedHook<FindProgramHook>;
template class ScopedHook<RunToolHook>;
template class ScopedHook<StartDetachedHook>;
template class ScopedHook<ReadConfigFileHook>;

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

}  // namespace plat::shell
