#pragma once
// The desktop's programs: opening a file or an address with the program the desktop uses for
// it, and the spreadsheet program that shows, prints and edits the workbooks the system writes.
#include <QString>
#include <QStringList>

namespace plat {

enum class SpreadsheetKind { None, Calc, Wps, Registered };

struct SpreadsheetProgram {
    SpreadsheetKind kind = SpreadsheetKind::None;
    QString program;   // full path
    QStringList args;  // put in front of the file name
    QString name;      // "LibreOffice Calc", "WPS 表格", or the registered program
    bool Found() const { return kind != SpreadsheetKind::None; }
};

// LibreOffice Calc first (wpsFirst false) or WPS Spreadsheets first, then the other, then any
// program the desktop has registered for .xlsx files. With none, whyNot says what was missing
// last, in the order tried.
SpreadsheetProgram FindSpreadsheetProgram(bool wpsFirst, QString* whyNot = nullptr);
// Opens a workbook with that program; false when it could not be started.
bool OpenWithSpreadsheet(const SpreadsheetProgram& p, const QString& file);
// Opens a file or an address with the desktop's program for it (xdg-open, else gio open); false
// when there is none or it could not be started. A test replaces it with a ScopedOpenWithDesktop.
bool OpenWithDesktop(const QString& fileOrUrl);

// The clipboard of the desktop (the application's own when no desktop is there).
void SetClipboardText(const QString& text);
QString ClipboardText();

}  // namespace plat
