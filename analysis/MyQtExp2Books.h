#pragma once
// The workbooks of the full-set export of one account set: the voucher workbook, the general
// ledger, the detail ledgers by mode and box, the journal and the copies of generated reports,
// each written by the workbook layer and saved under a temporary name that is renamed into place
// when the workbook is complete, so that a failure leaves no partial file.
//
// The ledgers read their rows through the book reader (ledgers/books); the voucher workbook reads
// the saved query A4 in the order of VoucherLineOrder(). Nothing here writes to a database.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "analysis/MyExpFormat2.h"
#include "core/MyDBUtils.h"
#include "ledgers/books/MyLedgerRows.h"
#include "platform/sheet/Workbook.h"

namespace lg {

// The set being exported (its row of the registry).
struct ExpZt {
    QString dbName;  // ztGL.dbname
    qint64 id = 0;
    QString name;  // mc
    QString dwmc;  // printed on every sheet
};

// One row of the activity list: an account, or an account and subject pair, with a balance row or
// a voucher line in the period.
struct ExpKmsRow {
    QString kjdm;
    qint64 fzdm1 = 0;
    int kjsx = 0, fzsx = 0;
};

// The five counts of the activity list.
struct ExpCounts {
    int rows = 0, km = 0, fz = 0, sl = 0, rjz = 0;
};
ExpCounts CountExpKms(const std::vector<ExpKmsRow>& kms);

// The three progress bars (1 the whole run, 2 the workbook, 3 the sheet) and their labels;
// empty functions show nothing.
struct ExpProgress {
    std::function<void(int bar, int maximum)> range;
    std::function<void(int bar)> step;
    std::function<void(int bar)> full;
    std::function<void(int label, const QString& text)> text;
    void Range(int bar, int maximum) const {
        if (range) range(bar, maximum);
    }
    void Step(int bar) const {
        if (step) step(bar);
    }
    void Full(int bar) const {
        if (full) full(bar);
    }
    void Text(int label, const QString& t) const {
        if (text) text(label, t);
    }
};

// What the export of one set works from.
struct ExpJob {
    ExpZt zt;
    QString yearText;  // as typed; digits only
    int month1 = 1, month2 = 12;
    QString folder;     // ends with "/"
    QString reportDir;  // where the generated reports lie
    ExpAllSettingsRecord settings;
    bool zzTotalsOnly = true;  // "只导出月计累计数，不导出明细数据"
    ExpProgress progress;
    // The rows one sheet holds; a voucher workbook continues on a further sheet past them.
    int rowsPerSheet = plat::sheet::kMaxRows;
    // A detail workbook gives no more sheets once it holds this many.
    int maxSheets = 3000;
    int Year() const { return yearText.trimmed().toInt(); }
};

// Kinds of workbook ("凭证", "总账", ...). The kind of a detail-ledger box by mode (1-4) and box
// (1-3); empty for a box the mode hides.
inline const QString kExpKindPz = QStringLiteral("凭证");
inline const QString kExpKindZz = QStringLiteral("总账");
inline const QString kExpKindRjz = QStringLiteral("日记账");
QString MxFileKind(int mode, int box);
// The caption of a detail box under the mode; empty when the mode hides the box.
QString MxBoxCaption(int mode, int box);
// The workbook file of a kind: folder + the set's trimmed name + "_" + year + "_" + kind, cleaned of
// "/", "\" and ":", + ".xlsx".
QString ExpBookPath(const QString& folder, const QString& ztName, const QString& yearText, const QString& kind);

// The generated reports of the set for the year whose month lies in the range (names in
// reportDir, in order).
QStringList ExpReportCopies(const QString& reportDir, qint64 ztId, const QString& yearText, int month1, int month2);

// What became of one workbook.
struct ExpBookResult {
    enum Status { Written, NoData, Failed } status = NoData;
    QString kind;
    QString path;         // the file, when one was to be written
    QString error;        // Failed: why
    QStringList leftOut;  // accounts and subjects that found no room in the workbook
};

// The export of one set: the activity list, then one workbook after another.
class ExpZtRun {
public:
    explicit ExpZtRun(const ExpJob& job);
    ~ExpZtRun();
    ExpZtRun(const ExpZtRun&) = delete;
    ExpZtRun& operator=(const ExpZtRun&) = delete;

    // Opens the set's file and reads the activity list; false with the reason.
    bool Open(QString& error);
    bool LoadActivity(QString& error);
    const std::vector<ExpKmsRow>& Activity() const;
    const ExpCounts& Counts() const;

    ExpBookResult ExpPzBook();
    ExpBookResult ExpZzBook();
    ExpBookResult ExpMxBook(int mode, int box);
    ExpBookResult ExpRjzBook();
    // One result per report copied (or failed); none when there is no report of the months.
    std::vector<ExpBookResult> CopyBbBooks();

private:
    struct Impl;
    Impl* d;
};

// The contents sheet of a ledger workbook of n sheets (n - 3 data sheets behind the three empty
// ones of a new workbook); nothing when there is no data sheet.
plat::sheet::Result AddKmListSheet(plat::sheet::Workbook& book);

// A new workbook as the spreadsheet made it: three empty sheets.
void MakeNewExpWorkbook(plat::sheet::Workbook& book);

namespace seam {
// The n-th workbook saved from now on (1 the next one) fails as a full disk would.
class ScopedExpSaveFailure {
public:
    explicit ScopedExpSaveFailure(int nth);
    ~ScopedExpSaveFailure();
    ScopedExpSaveFailure(const ScopedExpSaveFailure&) = delete;
    ScopedExpSaveFailure& operator=(const ScopedExpSaveFailure&) = delete;

private:
    int m_previous;
};
}  // namespace seam

}  // namespace lg
