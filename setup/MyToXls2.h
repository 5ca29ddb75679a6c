#pragma once
// Workbook imports into one account set: opening balances (yeGL), auxiliary subjects and
// fixed-asset cards (fzkmGL), and the frame they share with the voucher import (vouchers/): the
// first sheet of an .xlsx or legacy .xls workbook, its column names in row 1 (trimmed, full-width
// spaces removed, matched exactly, the rightmost of two equal names winning), its cells read as
// text from row 2 on. Every check runs over every row before anything is written; then the rows
// are written in one transaction, so an import is all or nothing. Also the sample workbooks that
// show each import's layout.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/Check.h"
#include "core/MyDBUtils.h"

namespace plat::sheet {
class Sheet;
}

namespace lg {

class SpreadsheetApp;

// ---- Import state, set by the import dialogs before an import runs ---------------------------

// Cumulative code length of levels 1..8 of the set's structure, 0 beyond it; the longest code.
inline int XlsLevelLengths[8] = {};
inline int XlsMaxKjdmLength = 0;
// The set's start period and its booking period (the month vouchers are entered in).
inline int XlsBeginYear = 0, XlsBeginMonth = 0;
inline int XlsJzYear = 0, XlsJzMonth = 0;
// The year and month range of the vouchers to import.
inline int XlsImportYear = 0, XlsImportMonthFrom = 0, XlsImportMonthTo = 0;
// False when the voucher or balance import starts; true when it wrote everything.
inline bool XlsImportDone = false;

// Fills XlsLevelLengths and XlsMaxKjdmLength from the structure's digits ("4222").
void SetXlsLevels(const QString& kjgs);
// True when the code's length is at most XlsMaxKjdmLength and one of the levels' lengths.
bool KjdmLengthValid(const QString& code);

// ---- Progress ---------------------------------------------------------------------------------

// Where an import reports how far it is: the import dialogs. While one is set, the import lets
// window messages run at a steady rate (not on every row) so that the window repaints; the
// dialog refuses to close or to start again until the import ends.
class XlsProgress {
public:
    virtual ~XlsProgress() = default;
    // The stage bar: 0..20, one step per stage.
    virtual void Stage(int step) = 0;
    // The row bar of the current pass: reset to 0..count, then moved to `at`.
    virtual void Rows(int count) = 0;
    virtual void Row(int at) = 0;
    // The two labels below the bars (the balance dialog has them; others ignore them).
    virtual void Labels(const QString&, const QString&) {}
    virtual void Done() = 0;
};
inline XlsProgress* XlsProgressTarget = nullptr;

// ---- The frame ----------------------------------------------------------------------------------

// A decimal number; 0 for a text that is no number. `isNumber` tells the two apart (an empty
// text is no number).
double XlsDecimal(const QString& text, bool* isNumber = nullptr);

// The first sheet of a workbook being imported.
class XlsImportSheet {
public:
    XlsImportSheet();
    ~XlsImportSheet();

    // The file checks, loading and the header scan: false after the message of the first that
    // fails (not a workbook's name, missing, unreadable, fewer rows than minRows).
    bool Open(const QString& path, int minRows, const QString& rowMessage);
    // The last used row (the data rows are 2..RowCount()) and the columns scanned.
    int RowCount() const { return m_rows; }
    int ColCount() const { return m_cols; }
    // The column of a name in row 1, 0 when absent.
    int Col(const QString& name) const { return m_names.value(name, 0); }
    bool Has(const QString& name) const { return Col(name) > 0; }
    // False after the message when one of the names is not in row 1.
    bool Require(const QStringList& names, const QString& message) const;
    // The first of the names that is present, 0 when none is.
    int ColOfAny(const QStringList& names) const;
    // A cell as trimmed text; empty for column 0.
    QString Text(int row, int col) const;
    // A cell as a decimal number, as XlsDecimal reads its text (a number cell is taken as it is).
    double Number(int row, int col, bool* isNumber = nullptr) const;
    QString Text(int row, const QString& name) const { return Text(row, Col(name)); }

    // The cells of the named number columns of a row that hold a text that is no number: a
    // refusal naming the row and the column, or ok.
    Check CheckNumbers(int row, const QStringList& names) const;
    // A cell of a whole-number field that takes lo..hi: an empty cell gives `empty`; a whole
    // number within gives itself; anything else (a text, a fraction, a number beyond the field) is
    // refused naming the row and the column, never cut or clamped.
    Check WholeCell(int row, const QString& name, qint64 lo, qint64 hi, qint64 empty, qint64& out) const;
    // A number cell within its bound (core/MyBounds.h), as an amount or as a quantity: a refusal
    // naming the row and the column.
    Check AmountCell(int row, const QString& name, double value) const;
    Check QuantityCell(int row, const QString& name, double value) const;

private:
    std::unique_ptr<SpreadsheetApp> m_app;
    plat::sheet::Sheet* m_sheet = nullptr;
    int m_rows = 0, m_cols = 0;
    QHash<QString, int> m_names;
};

// Moves the row bar and lets window messages run now and then while a dialog watches.
void XlsTick(int row);
void XlsPass(int stage, int rows);

// ---- What the voucher and balance imports share ---------------------------------------------

// A leaf account of the set: its attribute and normal side.
struct XlsLeaf {
    int sx = 0, fx = 0;
};
// The leaf accounts of the set by code; false after the database's message.
bool LoadXlsLeafAccounts(const QString& db, QHash<QString, XlsLeaf>& leaves);
// The messages of a code of the wrong length and of a code that is no leaf account.
QString XlsLengthText(int row, const QString& code);
QString XlsLeafMissingText(int row, const QString& code);
// An auxiliary name given for an account without attribute, or missing for one with.
Check CheckXlsAttribute(int row, const QString& code, int sx, const QString& name);
// The note after the message of an empty required cell.
QString XlsEmptyRowsNote(int rowCount);

// The auxiliary subjects of the set by kind and name, and those that the imported rows name but
// the set lacks: these get their ids at once and are written with the import's other rows.
class XlsFzkmList {
public:
    struct Found {
        qint64 id = 0;
        int sx = 0;
        bool fresh = false;
    };
    bool Load(const QString& db);
    // The subject of that kind and name; a new one (foreign-currency flag 0) when the set has
    // none, remembered with the first sheet row that named it.
    Found Resolve(int kind, const QString& name, int row);
    // The inserts of the new subjects, and their sheet rows.
    void AddSteps(SqlSteps& steps, QList<int>& rows) const;
    int FreshCount() const { return int(m_fresh.size()); }

private:
    struct Fresh {
        qint64 id;
        int kind;
        QString name;
        int row;
    };
    static QString Key(int kind, const QString& name);
    QHash<QString, Found> m_known;
    QList<Fresh> m_fresh;
    qint64 m_nextId = 1;
};

// ---- The importers ------------------------------------------------------------------------------

// The opening balances of the start month XlsBeginYear/XlsBeginMonth. True when written.
bool ImportYeFromXls(const QString& path, const QString& db);
// Auxiliary subjects; true when written.
bool ImportFzkmFromXls(const QString& path, const QString& db);
// Fixed-asset cards; true when written.
bool ImportGdzcFromXls(const QString& path, const QString& db);

// The message of a write that failed at a step: its sheet row (the rows of the steps in order)
// and the engine's reason; nothing of the import is kept.
void ShowImportWriteFailure(const TxResult& r, const QList<int>& stepRows);
// A whole number outside the range its column takes: a refusal naming the row and the column.
Check XlsRangeRefusal(int row, const QString& column, const QString& text, qint64 lo, qint64 hi);
// A text too long for its column (GBK bytes): a refusal naming the row and the column.
Check CheckFieldWidth(int row, const QString& column, const QString& text, int bytes);
// A name that holds "*" or "%": a refusal naming the row and the column.
Check CheckNameCharacters(int row, const QString& column, const QString& name);

// ---- Sample workbooks ----------------------------------------------------------------------------

// The sample's file name: 11 auxiliary subjects, 12 fixed assets, 21 and 22 opening balances of a
// set that starts in January or later, 31 vouchers; empty for another kind.
QString ImportTemplateFileName(int kind);
// Writes the sample of the kind to the path (a new workbook each time).
plat::Result WriteImportTemplate(int kind, const QString& path);
// Writes the sample into ReportDir and shows it with the desktop's spreadsheet program.
bool ShowImportTemplate(int kind);

}  // namespace lg
