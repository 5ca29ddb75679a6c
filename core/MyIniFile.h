#pragma once
// Access to "lg.ini" and the other ini files. Each call opens the file afresh, does one thing and
// lets go of it, so a value written is read back at once by the next call. Sections and keys
// compare without regard to case. A file written in GBK by an older installation reads correctly.
#include <QString>

namespace lg {

// The "lg.ini" beside the executable.
QString GetIniPath();
// Whether the file GetIniPath names exists; with showMessage, a message when it does not.
bool IniFileExists(bool showMessage);
bool IniValueExists(const QString& file, const QString& section, const QString& key);
QString IniReadString(const QString& file, const QString& section, const QString& key, const QString& def);
// Writes or replaces the key, creating section and file as needed.
void IniWriteString(const QString& file, const QString& section, const QString& key, const QString& value);
// What is wrong with an ini file that exists, in words for the operator ("是一个文件夹…", "第 3 行…");
// empty when it is a readable file of sections, keys and comments.
QString IniFileFault(const QString& file);
// Removes the key; an absent key is no error.
void IniDeleteKey(const QString& file, const QString& section, const QString& key);

}  // namespace lg
