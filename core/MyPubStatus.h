#pragma once
// Folder paths of the installation and the variables of the logged-in operator. Every folder
// path ends with "/". The folders are set once at start-up; the operator variables at login.
#include <QList>
#include <QString>

namespace lg {

struct RightsRow {
    QString code;
    QString caption;
};

inline QString ExeDir;          // folder of the executable
inline QString DataRootDir;     // the data root
inline QString SysDataDir;      // "sysdata/": every database file and report definition
inline QString ReportDir;       // "报表/": generated reports, sample import workbooks
inline QString QuickReportDir;  // "快捷报表/": quick-report definitions
inline QString OtherDir;        // "其他/": help file, practical spreadsheet tables

inline QString OperatorName;
inline QString OperatorCode;  // bh, normalised: finds the operator's stored password record
inline bool OperatorIsAdmin = false;
inline QString OperatorRights;
inline QList<RightsRow> RightsTable;

// ExeDir := folder of the running executable (or of the given path, for tests), ending in "/".
void InitExeDir(const QString& exeFolder = {});
// DataRootDir from "lg.ini" [DATA] DataRootDir; may show one message; never fails.
void ReadDataRootDir();
// The four sub-folder paths; each falls back to DataRootDir when its folder is missing.
void InitDataSubDirs();

// Appends "/" when missing.
QString WithSlash(const QString& path);

}  // namespace lg
