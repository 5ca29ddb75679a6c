#include "core/RunParams.h"

#include "core/MyIniFile.h"

namespace lg {

QString RunParam(const QString& key) {
    return IniReadString(GetIniPath(), kRunParamsSection, key, QStringLiteral("0"));
}

void WriteRunParam(const QString& key, const QString& value) {
    IniWriteString(GetIniPath(), kRunParamsSection, key, value);
}

bool RunParamOn(const QString& key) { return RunParam(key) == QStringLiteral("0"); }

bool SpreadsheetWpsFirst() { return RunParam(QStringLiteral("XLS_WPS")) != QStringLiteral("0"); }

}  // namespace lg
