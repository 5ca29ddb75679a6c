#pragma once
// Input methods of the desktop, through the command-line tools of fcitx5 or IBus when one of
// them runs: the configured input sources in their order, and switching to one of them. With
// neither running the list is empty and switching does nothing.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace plat {

enum class ImeFramework { None, Fcitx5, IBus };

struct InputSource {
    QString id;           // what the framework's tool switches by ("pinyin", "xkb:us::eng")
    QString description;  // its name for people; empty for a plain keyboard layout
};

// Which framework runs now (fcitx5 is asked first).
ImeFramework RunningImeFramework();
// The configured input sources of the running framework, at most `max`.
QList<InputSource> ListInputSources(int max);
// Switches to one of them; false when no framework runs or the tool refused.
bool ActivateInputSource(const QString& id);

namespace ime {
// The items of a group in fcitx5's "profile" file, in their order; the first group when `group`
// is empty or not there.
QStringList ParseFcitx5Profile(const QByteArray& profile, const QString& group);
// The name of an input method in its fcitx5 ".conf" file: the Chinese one when it has one.
QString Fcitx5Name(const QByteArray& conf);
// The preloaded engines in the output of "ibus read-config".
QStringList ParseIbusPreload(const QByteArray& readConfig);
// Engine name -> long name, from the output of "ibus list-engine".
QMap<QString, QString> ParseIbusEngines(const QByteArray& listEngine);
}  // namespace ime

}  // namespace plat
