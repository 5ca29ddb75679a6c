#pragma once
// The workbook files of the report windows: listing a folder's workbooks, the system's own name
// prefixes, the generated reports of an account set, adding a workbook from elsewhere, showing
// one in the desktop's spreadsheet program, and finding an account set of a window's list again.
//
// File names and paths keep their case; the prefixes and the extension match with Latin letters
// compared without regard to case.
#include <QString>
#include <QStringList>
#include <functional>

#include "core/Check.h"
#include "core/MyDBUtils.h"

namespace lg {

class SpreadsheetApp;

// The prefixes of the system's own workbooks: report templates, generated reports, report
// definitions, quick reports.
inline const QStringList kSystemWorkbookPrefixes = {QStringLiteral("bbdy_"), QStringLiteral("报表_"),
                                                    QStringLiteral("报表定义_"), QStringLiteral("快捷表_")};
inline const QString kQuickReportPrefix = QStringLiteral("快捷表_");

// Whether a file name ends with ".xls" or ".xlsx".
bool IsWorkbookName(const QString& name);
// The workbook files of a folder (names only), sorted by name.
QStringList ListWorkbookFiles(const QString& folder);
bool StartsWithCaseless(const QString& name, const QString& prefix);
bool HasSystemPrefix(const QString& name);
// The item of a list equal to the name, letters compared without regard to case; -1 when none.
int IndexOfCaseless(const QStringList& names, const QString& name);

// The generated reports of a set in the folder, "报表_帐套<id>_<yyyymm>.xls(x)", sorted by name
// (that is by year and month): the id must be followed by "_".
QStringList GeneratedReportNames(const QString& folder, const QString& id);

// The file name of a chosen path, and whether the path lies directly in the folder (paths
// compared with their case kept).
QString FileNameOf(const QString& path);
bool IsInFolder(const QString& path, const QString& folder);

// Adding a workbook from elsewhere to a folder of the system: a file of the folder itself and a
// name that is there already (letters without regard to case) are refused with these messages.
Check CheckAddedWorkbook(const QString& chosen, const QString& folder, const QStringList& existing);
// Copies it in under its own name, never over an existing file; false when the copy failed.
bool CopyWorkbookInto(const QString& chosen, const QString& folder);
// The addition as a window runs it: the operator chooses a file, `check` (one of the checks
// above and the window's own name rule) decides, a file that is no readable workbook is refused,
// and the file is copied in, with the messages of a refusal or a failed copy. The added file's name; empty when nothing
// was added.
QString AddWorkbookFromElsewhere(const QString& folder, const std::function<Check(const QString& chosen)>& check);

// The workbook opened in the desktop's spreadsheet program, the application made afresh; false
// (after the install hint) when no program is there.
bool ShowWorkbook(SpreadsheetApp& app, const QString& path);

// Deletes a file that exists; true when it is gone. A missing file is left to the caller.
bool DeleteExistingFile(const QString& path);

}  // namespace lg

namespace lg {
// The report definition workbook of an account set, in SysDataDir.
inline QString ReportDefinitionName(const QString& id) {
    return QStringLiteral("报表定义_帐套") + id.trimmed() + QStringLiteral(".xlsx");
}
}  // namespace lg
