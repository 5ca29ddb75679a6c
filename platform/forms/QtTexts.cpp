/*
 * Lists the folders to search for Qt's Chinese texts and installs the first translation that
 * loads.
 */
#include "platform/forms/QtTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace plat {

QStringList QtTextFolders(const QString& exeFolder) {
    QStringList folders;
    // An empty folder would make this path relative to the working directory.
    if (!exeFolder.isEmpty()) folders << QDir(exeFolder).filePath(QStringLiteral("translations"));
    folders << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    return folders;
}

QTranslator* InstallChineseQtTexts(const QStringList& folders) {
    // The application object must exist first, as it becomes the translator's parent.
    if (!QCoreApplication::instance()) return nullptr;
    for (const QString& folder : folders) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QStringLiteral("qtbase_zh_CN"), folder) && QCoreApplication::installTranslator(translator))
            return translator;
        delete translator;
    }
    return nullptr;
}

}  // namespace plat
