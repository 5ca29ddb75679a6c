#pragma once
// Spreadsheet automation: the "application" every window that reads or writes workbooks holds,
// its creation and ending, the install hint, the export of grids to workbooks and the
// spreadsheet's column letters.
//
// The application is the workbook layer (platform/sheet), which reads and writes the files
// itself, together with the desktop's spreadsheet program found as XLS_WPS says (LibreOffice
// Calc or WPS Spreadsheets first), which is only needed to show a workbook to the user: to make
// it visible, to preview or print it, or to open it for design.
#include <QString>
#include <memory>
#include <vector>

#include "platform/sheet/Workbook.h"
#include "platform/shell/Desktop.h"

namespace plat {
class Dataset;
class StringGrid;
}  // namespace plat

namespace lg {

// The application object ("empty" until CreateSpreadsheetApp made it).
class SpreadsheetApp {
public:
    bool Empty() const { return !m_created; }
    const plat::SpreadsheetProgram& Program() const { return m_program; }

    // WorkBooks.Add: a new workbook, which becomes the active one.
    plat::sheet::Workbook& Add();
    // WorkBooks.Open: loads a workbook, which becomes the active one; nullptr (and the reason in
    // `error`) when it cannot be read.
    plat::sheet::Workbook* Open(const QString& path, QString* error = nullptr);
    int Count() const { return int(m_books.size()); }
    plat::sheet::Workbook& Item(int index);  // from 1
    plat::sheet::Workbook* ActiveWorkBook();
    // WorkBooks.Close: closes every workbook without saving.
    void CloseAll();

    // Visible, print preview, open for design: the saved file opened with the desktop's
    // spreadsheet program. Without one, when showHint is set, OfferWorkbookFolder; false.
    bool ShowFile(const QString& path, bool showHint = true);

private:
    friend bool CreateSpreadsheetApp(SpreadsheetApp&, bool, bool);
    friend void QuitSpreadsheetApp(SpreadsheetApp&);
    bool m_created = false;
    plat::SpreadsheetProgram m_program;
    std::vector<std::unique_ptr<plat::sheet::Workbook>> m_books;
    plat::sheet::Workbook* m_active = nullptr;
};

// The message shown when no spreadsheet program can be found.
QString SpreadsheetInstallHint();
// A workbook that was written for the operator to see, and no spreadsheet program to show it: the
// question (Yes/No) with the lead (when given), the install hint, where the file is, and whether
// its folder is to be opened with the desktop, which Yes does. The file is never a dead end.
void OfferWorkbookFolder(const QString& path, const QString& lead = {});
QString WorkbookFolderQuestion(const QString& path, const QString& lead = {});

// Warns when no spreadsheet program is there to show workbooks: with withDetails the hint, two
// line breaks, "详细信息：", a line break and what was missing; otherwise with showHint the hint;
// with neither nothing. Returns true on every path: work that only writes files goes on.
bool CheckSpreadsheetApp(bool showHint, bool withDetails);
// Quits the application in `app` first when quitFirst is set, then creates it. The workbook
// layer is always there, so this succeeds; which desktop program will show the files is found
// here as XLS_WPS says (it may be none, which only matters when a file is to be shown).
bool CreateSpreadsheetApp(SpreadsheetApp& app, bool quitFirst, bool showHint);
// Closes all workbooks without saving and empties the application.
void QuitSpreadsheetApp(SpreadsheetApp& app);
// Empties the two objects the caller held (a range and a sheet) and quits the application.
template <class A, class B>
void ReleaseSpreadsheetObjects(A*& first, B*& second, SpreadsheetApp& app) {
    first = nullptr;
    second = nullptr;
    QuitSpreadsheetApp(app);
}

// A data grid as the export sees it: its dataset and its columns in order.
struct DbGridColumn {
    QString title;  // the column's caption
    QString field;  // the dataset field it shows; empty when it is bound to none
    bool visible = true;
};
struct DbGridView {
    plat::Dataset* dataset = nullptr;
    std::vector<DbGridColumn> columns;
};

// Exports the visible columns and all records of a data grid into a workbook in a folder the
// operator chooses. Nothing happens without an open dataset with records. True when exported.
bool ExportDBGridToXls(const DbGridView& grid, const QString& fileName);
// Exports the columns of a string grid wider than 10 pixels, with an optional title, into a
// workbook in a folder the operator chooses. True when exported.
bool ExportStringGridToXls(plat::StringGrid* grid, const QString& fileName, const QString& title);

// "A".."Z" for 1..26, then "AA" and onward as the spreadsheet names its columns; "A" below 1 or
// beyond the sheet's last column.
QString ColumnLetters(int n);

// The name of a workbook file the system writes: ".xlsx" stays, ".xls" becomes ".xlsx", any other
// name gets ".xlsx" appended (compared with regard to case).
QString WithXlsxSuffix(const QString& fileName);
// An export's file name without "/", "\\" and ":", which would leave the chosen folder or are
// refused by other file systems the file may be copied to (a set's or an account's name may hold
// them).
QString CleanExportFileName(const QString& fileName);
// Where an export writes: asks for the folder ("请选择数据要导出的文件夹"), refuses the system-data
// folder, cleans the name and gives it ".xlsx", and asks before writing into an existing file.
// Empty when the export ends here (its message shown). Every export of the system goes through it.
QString ChooseExportPath(const QString& fileName);
// The question asked before an export writes into the existing workbook `name`.
QString ExportOverQuestion(const QString& name);
// True when the folder is the system-data folder (the same folder, however it is written).
bool IsSysDataFolder(const QString& folder);

}  // namespace lg
