#pragma once
// Settings that must not live in the program text: the three database passwords and the
// address of the maker's help pages. They are read from "lgset.ini" beside the executable
// (section Settings, readable by its owner only); tests set them directly.
#include <QString>

namespace lg {

QString Setting(const QString& key);
// Overrides one setting for this process (tests; an empty value removes the override).
void SetSetting(const QString& key, const QString& value);

inline const char* const kSettingDbPwdSys = "DbPwdSys";
inline const char* const kSettingDbPwdFrm = "DbPwdFrm";
inline const char* const kSettingDbPwdZt = "DbPwdZt";
inline const char* const kSettingHelpUrl = "HelpUrl";
inline const char* const kSettingHomeUrl = "HomeUrl";          // the maker's home page, named by the main window
inline const char* const kSettingDownloadUrl = "DownloadUrl";  // where the help file can be downloaded

}  // namespace lg
