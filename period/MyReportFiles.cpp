#include "period/MyReportFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/MyToXls.h"
#include "platform/forms/Dialogs.h"
#include "platform/sheet/Workbook.h"

namespace lg {

bool IsWorkbookName(const QString& name) {
    return name.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive) ||
           name.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
}

QStringList ListWorkbookFiles(const QString& folder) {
    QStringList out;
    const QDir dir(folder);
    for (const QString& n : dir.entryList(QDir::Files, QDir::Name))
        if (IsWorkbookName(n)) out << n;
    return out;
}

bool StartsWithCaseless(const QString& name, const QString& prefix) {
    return name.startsWith(prefix, Qt::CaseInsensitive);
}

bool HasSystemPrefix(const QString& name) {
    for (const QString& p : kSystemWorkbookPrefixes)
        if (StartsWithCaseless(name, p)) return true;
    return false;
}

int IndexOfCaseless(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QStringList GeneratedReportNames(const QString& folder, const QString& id) {
    const QString prefix = QStringLiteral("报表_帐套") + id.trimmed() + "_";
    QStringList out;
    for (const QString& n : ListWorkbookFiles(folder))
        if (StartsWithCaseless(n, prefix)) out << n;
    return out;
}

QString FileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

bool IsInFolder(const QString& path, const QString& folder) {
    const QString dir = QFileInfo(path).absolutePath();
    return QDir::cleanPath(dir) == QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

Check CheckAddedWorkbook(const QString& chosen, const QString& folder, const QStringList& existing) {
    if (IsInFolder(chosen, folder)) return Check::Refuse(QStringLiteral("不能从本系统所在的文件夹中选择！"));
    const QString name = FileNameOf(chosen);
    if (IndexOfCaseless(existing, name) >= 0 || IndexOfCaseless(ListWorkbookFiles(folder), name) >= 0 ||
        QFileInfo::exists(folder + name))
        return Check::Refuse(QStringLiteral("本系统中已存在同名文件，无法加入！"));
    return Check::Ok();
}

bool CopyWorkbookInto(const QString& chosen, const QString& folder) {
    const QString target = folder + FileNameOf(chosen);
    if (QFileInfo::exists(target)) return false;
    return QFile::copy(chosen, target);
}

QString AddWorkbookFromElsewhere(const QString& folder, const std::function<Check(const QString& chosen)>& check) {
    const QString chosen = plat::SelectOpenFile(QStringLiteral("从外部加入表"), QString(),
                                                QStringLiteral("Excel 文件 (*.xlsx *.xls *.XLSX *.XLS)"));
    if (chosen.isEmpty()) return {};
    const Check added = check(chosen);
    if (!added) {
        plat::ShowMessage(added.message);
        return {};
    }
    // A file that no spreadsheet can read would only fail later, when it is opened or generated.
    plat::sheet::Workbook probe;
    if (const plat::sheet::Result read = probe.Load(chosen); !read) {
        plat::ShowMessage(QStringLiteral("所选文件不是可以读取的电子表格文件，无法加入！\n\n") + read.error);
        return {};
    }
    if (!CopyWorkbookInto(chosen, folder)) {
        plat::ShowMessage(QStringLiteral("加入失败！"));
        return {};
    }
    return FileNameOf(chosen);
}

bool ShowWorkbook(SpreadsheetApp& app, const QString& path) {
    if (!CreateSpreadsheetApp(app, true, true)) return false;
    return app.ShowFile(path);
}

bool DeleteExistingFile(const QString& path) { return !QFileInfo::exists(path) || QFile::remove(path); }

}  // namespace lg
