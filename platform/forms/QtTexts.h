#pragma once
// Qt's own texts (the standard buttons of message boxes, the file dialogs) in Chinese, as the rest
// of the interface is, whatever the desktop's language: Debian's qt6-translations-l10n ships them
// as "qtbase_zh_CN.qm" in Qt's translations folder.
#include <QString>
#include <QStringList>

class QTranslator;

namespace plat {

// Where the translations are looked for, in order: "translations/" in the program's folder (a copy
// staged beside the program), then Qt's own translations folder.
QStringList QtTextFolders(const QString& exeFolder);
// Installs "qtbase_zh_CN" from the first folder that holds it. The translator belongs to the
// application; nullptr when no folder holds one (Qt's texts then stay English).
QTranslator* InstallChineseQtTexts(const QStringList& folders);

}  // namespace plat
