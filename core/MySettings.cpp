#include "core/MySettings.h"

#include <QHash>

#include "core/MyIniFile.h"
#include "core/MyPubStatus.h"

namespace lg {
namespace {
QHash<QString, QString>& Overrides() {
    static QHash<QString, QString> h;
    return h;
}
}  // namespace

QString Setting(const QString& key) {
    auto it = Overrides().constFind(key);
    if (it != Overrides().constEnd()) return *it;
    return IniReadString(ExeDir + QStringLiteral("lgset.ini"), QStringLiteral("Settings"), key, QString());
}

void SetSetting(const QString& key, const QString& value) {
    if (value.isEmpty()) Overrides().remove(key);
    else Overrides().insert(key, value);
}

}  // namespace lg
