#include "platform/shell/Ime.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

#include "platform/shell/Outside.h"

namespace plat {

namespace ime {

namespace {
// "[Groups/0/Items/1]" and the keys under it, as (section, key) -> value.
QMap<QString, QMap<QString, QString>> ParseIni(const QByteArray& text) {
    QMap<QString, QMap<QString, QString>> out;
    QString section;
    for (const QByteArray& raw : text.split('\n')) {
        QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2);
            out[section];
            continue;
        }
        qsizetype eq = line.indexOf('=');
        if (eq <= 0) continue;
        out[section][line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
    return out;
}
}  // namespace

QStringList ParseFcitx5Profile(const QByteArray& profile, const QString& group) {
    auto ini = ParseIni(profile);
    static const QRegularExpression groupRe(QStringLiteral("^Groups/(\\d+)$"));
    static const QRegularExpression itemRe(QStringLiteral("^Groups/(\\d+)/Items/(\\d+)$"));
    int chosen = -1, first = -1;
    for (auto it = ini.begin(); it != ini.end(); ++it) {
        auto m = groupRe.match(it.key());
        if (!m.hasMatch()) continue;
        int n = m.captured(1).toInt();
        if (first < 0 || n < first) first = n;
        if (!group.isEmpty() && it.value().value(QStringLiteral("Name")) == group) chosen = n;
    }
    if (chosen < 0) chosen = first;
    QList<QPair<int, QString>> items;
    for (auto it = ini.begin(); it != ini.end(); ++it) {
        auto m = itemRe.match(it.key());
        if (!m.hasMatch() || m.captured(1).toInt() != chosen) continue;
        QString name = it.value().value(QStringLiteral("Name"));
        if (!name.isEmpty()) items.append({m.captured(2).toInt(), name});
    }
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList out;
    for (const auto& i : items) out << i.second;
    return out;
}

QString Fcitx5Name(const QByteArray& conf) {
    auto ini = ParseIni(conf);
    const auto& im = ini.value(QStringLiteral("InputMethod"));
    for (const char* key : {"Name[zh_CN]", "Name[zh]", "Name"}) {
        QString v = im.value(QString::fromLatin1(key));
        if (!v.isEmpty()) return v;
    }
    return {};
}

QStringList ParseIbusPreload(const QByteArray& readConfig) {
    for (const QByteArray& raw : readConfig.split('\n')) {
        QString line = QString::fromUtf8(raw).trimmed();
        if (!line.startsWith(QStringLiteral("preload-engines:"))) continue;
        QStringList out;
        static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
        for (auto it = quoted.globalMatch(line); it.hasNext();) out << it.next().captured(1);
        return out;
    }
    return {};
}

QMap<QString, QString> ParseIbusEngines(const QByteArray& listEngine) {
    QMap<QString, QString> out;
    for (const QByteArray& raw : listEngine.split('\n')) {
        if (!raw.startsWith(' ')) continue;  // "language: ..." heads each group
        QString line = QString::fromUtf8(raw).trimmed();
        qsizetype dash = line.indexOf(QStringLiteral(" - "));
        if (dash <= 0) continue;
        out[line.left(dash)] = line.mid(dash + 3).trimmed();
    }
    return out;
}

}  // namespace ime

namespace {

QString Tool(const char* name) { return shell::FindProgram(QString::fromLatin1(name)); }

bool Fcitx5Runs() {
    QString t = Tool("fcitx5-remote");
    return !t.isEmpty() && shell::RunTool(t, {}).exitCode == 0;
}

bool IbusRuns() {
    QString t = Tool("ibus");
    return !t.isEmpty() && shell::RunTool(t, {QStringLiteral("engine")}).exitCode == 0;
}

QList<InputSource> Fcitx5Sources(int max) {
    const QString tool = Tool("fcitx5-remote");
    shell::ToolOutput g = shell::RunTool(tool, {QStringLiteral("-q")});
    const QString group = g.exitCode == 0 ? QString::fromUtf8(g.out).trimmed() : QString();
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + QStringLiteral("/.config");
    auto profile = shell::ReadConfigFile(config + QStringLiteral("/fcitx5/profile"));
    QStringList names = profile ? ime::ParseFcitx5Profile(*profile, group) : QStringList();
    if (names.isEmpty()) {
        // No profile yet: fcitx5 runs on its defaults; the current method is all we know.
        shell::ToolOutput cur = shell::RunTool(tool, {QStringLiteral("-n")});
        if (cur.exitCode == 0 && !cur.out.trimmed().isEmpty()) names << QString::fromUtf8(cur.out).trimmed();
    }
    QStringList dataDirs = qEnvironmentVariable("XDG_DATA_DIRS").split(':', Qt::SkipEmptyParts);
    if (dataDirs.isEmpty()) dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    QList<InputSource> out;
    for (const QString& n : names) {
        if (out.size() >= max) break;
        InputSource s{n, {}};
        if (!n.startsWith(QStringLiteral("keyboard-"))) {
            for (const QString& d : dataDirs)
                if (auto conf = shell::ReadConfigFile(d + QStringLiteral("/fcitx5/inputmethod/") + n +
                                                      QStringLiteral(".conf"))) {
                    s.description = ime::Fcitx5Name(*conf);
                    break;
                }
            if (s.description.isEmpty()) s.description = n;
        }
        out << s;
    }
    return out;
}

QList<InputSource> IbusSources(int max) {
    const QString tool = Tool("ibus");
    QStringList names = ime::ParseIbusPreload(shell::RunTool(tool, {QStringLiteral("read-config")}).out);
    if (names.isEmpty()) {
        shell::ToolOutput cur = shell::RunTool(tool, {QStringLiteral("engine")});
        if (cur.exitCode == 0 && !cur.out.trimmed().isEmpty()) names << QString::fromUtf8(cur.out).trimmed();
    }
    QMap<QString, QString> longNames;
    bool listed = false;
    QList<InputSource> out;
    for (const QString& n : names) {
        if (out.size() >= max) break;
        InputSource s{n, {}};
        if (!n.startsWith(QStringLiteral("xkb:"))) {
            if (!listed) {
                longNames = ime::ParseIbusEngines(shell::RunTool(tool, {QStringLiteral("list-engine")}, 10000).out);
                listed = true;
            }
            s.description = longNames.value(n, n);
        }
        out << s;
    }
    return out;
}

}  // namespace

ImeFramework RunningImeFramework() {
    if (Fcitx5Runs()) return ImeFramework::Fcitx5;
    if (IbusRuns()) return ImeFramework::IBus;
    return ImeFramework::None;
}

QList<InputSource> ListInputSources(int max) {
    switch (RunningImeFramework()) {
    case ImeFramework::Fcitx5: return Fcitx5Sources(max);
    case ImeFramework::IBus: return IbusSources(max);
    case ImeFramework::None: break;
    }
    return {};
}

bool ActivateInputSource(const QString& id) {
    if (id.isEmpty()) return false;
    switch (RunningImeFramework()) {
    case ImeFramework::Fcitx5: return shell::RunTool(Tool("fcitx5-remote"), {QStringLiteral("-s"), id}).exitCode == 0;
    case ImeFramework::IBus: return shell::RunTool(Tool("ibus"), {QStringLiteral("engine"), id}).exitCode == 0;
    case ImeFramework::None: break;
    }
    return false;
}

}  // namespace plat
