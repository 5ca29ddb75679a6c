#pragma once
// The files of an account set beside its database, named from its registry row: the report
// definition "报表定义_帐套<id>" in SysDataDir and the generated reports "报表_帐套<id>_*" in
// ReportDir. Workbooks the system writes are ".xlsx"; those of an older installation ".xls".
#include <QString>
#include <QStringList>

namespace lg {

// The report-definition workbooks of set id in the folder that exist (either extension).
QStringList ZtReportDefinitions(const QString& folder, qint64 id);
// The generated reports of set id in the folder: "报表_帐套" + id + "_" + anything, so that the
// reports of set 12 are never those of set 1.
QStringList ZtGeneratedReports(const QString& folder, qint64 id);
// A generated report's name for another set: its prefix "报表_帐套" + oldId + "_" becomes that of
// newId; the rest of the name (the period, which may hold the same digits) stays.
QString RenamedForZt(const QString& name, qint64 oldId, qint64 newId);

}  // namespace lg
