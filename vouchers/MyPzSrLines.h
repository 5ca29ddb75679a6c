#pragma once
// The logic of voucher entry beside its window: the line model of the grid (25 text cells per
// line, as the grid holds them), the completeness rules of a line, auto-balance, the quick
// account lookup, the checks of a voucher before it is saved, and the writes of a voucher (save,
// delete, number shifts), each write one transaction.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "core/Check.h"
#include "core/MyDBUtils.h"

class QLabel;

namespace plat {
class Connection;
class Dataset;
}  // namespace plat

namespace lg {

// ---- The line model ---------------------------------------------------------------------------

// Columns of the voucher grid: 0 to 5 shown, 6 to 24 carry the line's data.
enum PzCol : int {
    kPzXh = 0,        // line number
    kPzZy = 1,        // summary
    kPzKjmc = 2,      // account name
    kPzFzmc = 3,      // auxiliary subject name
    kPzJfje = 4,      // debit amount
    kPzDfje = 5,      // credit amount
    kPzKjdm = 6,      // account code
    kPzKjsx = 7,      // the account's attribute
    kPzFzdm1 = 8,     // auxiliary subject id, "0" none
    kPzFzsx = 9,      // the subject's currency attribute, "1" foreign currency
    kPzFzdm2 = 10,    // counterparty id, "0" none
    kPzQtxx1 = 11,    // bill type
    kPzQtxx2 = 12,    // bill number
    kPzJfsl = 13,     // debit quantity or foreign amount
    kPzJfdj = 14,     // debit unit price or rate
    kPzDfsl = 15,     // credit quantity or foreign amount
    kPzDfdj = 16,     // credit unit price or rate
    kPzBz = 17,       // "1": an adjustment line
    kPzId = 18,       // id of the stored row, empty for a new line
    kPzMark = 19,     // "*": the next save writes the line
    kPzFzmc2 = 20,    // counterparty name
    kPzKjsxOld = 21,  // attribute the line carries
    kPzFzsxOld = 22,  // currency attribute the line carries
    kPzLb = 23,       // account category
    kPzFx = 24,       // normal side, "0" debit, "1" credit
};
inline constexpr int kPzCols = 25;
using PzLine = std::array<QString, kPzCols>;
// The data rows of the grid: row r (from 1) is element r - 1.
using PzLines = QList<PzLine>;

// A cell read as a number; a text that is no number counts 0.
double CellNumber(const QString& text);
// The row's empty number cells (4, 5, 7 to 10, 13 to 16) become "0".
void FillEmptyNumberCells(PzLine& line);
// The line's account carries quantities (4, 14), is a journal account (2), or its subject is a
// foreign-currency one.
bool LineNeedsAuxData(PzLine& line);
// Whether a cell of the line holds what the save needs (columns 1 to 5; any other is not).
bool IsLineCellComplete(PzLine& line, int col);

// What the panel beside a voucher grid shows for a line: its code, the caption of its attribute,
// the four quantity and price (or foreign amount and rate) texts for an attribute of 4 or 14 or a
// foreign-currency subject, and the counterparty and bill of a journal line (attribute 2).
struct PzLineFacts {
    QString kjdm;            // "会计代码：" + code
    QString kjsx;            // "科目属性：" + caption
    QStringList quantities;  // empty when the line has none
    QStringList journal;     // empty for a line that is not a journal line
};
// From the attribute and currency flag in the columns given: voucher entry the account's and the
// subject's (what the line is being typed for), the voucher viewer those stored on the line.
PzLineFacts LineFacts(const PzLine& line, int kjsxCol, int fzsxCol);
// The labels of that panel: "当前行附加信息：", code, attribute, the four quantities, "日记账信息："
// and the three journal texts.
struct PzFactLabels {
    QLabel* title;
    QLabel* kjdm;
    QLabel* kjsx;
    std::array<QLabel*, 4> quantities;
    QLabel* journalTitle;
    std::array<QLabel*, 3> journal;
};
void HidePzLineFacts(const PzFactLabels& labels);
// Shows the title, code and attribute, and the quantities and journal texts the line has.
void ShowPzLineFacts(const PzLineFacts& facts, const PzFactLabels& labels);

struct PzTotals {
    double debit = 0;
    double credit = 0;
};
// Columns 4 and 5 added up, each running total rounded to 2 decimals.
PzTotals VoucherTotals(const PzLines& lines);

// Space in an amount cell: a one-sided amount moves to the other side with its quantity and
// price; an empty line takes the amount that balances the voucher. The column to go to, or -1
// when nothing changed.
int AutoBalance(PzLine& line, int col, const PzTotals& totals);

// What a line takes from a leaf account.
struct KmEntry {
    QString dm, mc, sx, lb, fx;
};
KmEntry KmEntryOf(const plat::Dataset& list);
// Empties the line but its summary, stored id and mark, and fills it from the account.
void FillLineFromAccount(PzLine& line, const KmEntry& km);
// The key quick entry looks for: the first 20 bytes, trimmed and lower-cased; empty when it is
// empty or begins with a Chinese character (a name: the picker finds it).
QString QuickAccountKey(const QString& cell);
// Moves the list to the first leaf account whose code, pinyin code or Wubi code equals the key.
bool FindLeafAccount(plat::Dataset& list, const QString& key);

// ---- Checks before a save ---------------------------------------------------------------------

// A refusal that points at a cell (row from 1, column); row 0 when none.
struct LineCheck : Check {
    int row = 0;
    int col = 0;
    static LineCheck Refuse(const QString& message, int row = 0, int col = 0) {
        LineCheck c;
        c.message = message;
        c.row = row;
        c.col = col;
        return c;
    }
};

// The lines' checks in order: amounts, direction of income and expense accounts (a question),
// carried attributes (modifying), balance, the many-debits-many-credits notice (when
// showMultiJD), completeness and quantity times price. Amounts are written back rounded to 2
// decimals. Questions and the notice go through plat::; a refusal is the check's message.
LineCheck ValidateVoucherLines(PzLines& lines, bool modifying, bool showMultiJD);

// Amount a against quantity q times price p (one side of a line), within 0.01 of the price, both
// ends allowed; true when q is 0. Voucher entry and the workbook import hold lines to it.
bool QuantityFits(double a, double q, double p);
// The two questions of a voucher outside the booking month: a later month, a closed month. The
// import asks them once for all its lines, with the months named before them.
extern const QString kPzLaterMonthQuestion;
extern const QString kPzClosedMonthQuestion;

// The voucher's key and header as saved.
struct PzHeader {
    int year = 0, month = 0, day = 0, pzh = 0, fjs = 0;
};
// What the chosen set fixes for a voucher.
struct PzSetPeriods {
    int beginYear = 0, beginMonth = 0, jzYear = 0, jzMonth = 0;
};
inline const QString kPzNothingToSave = QStringLiteral("没有修改，不必保存！");
inline const QString kPzNumberTaken = QStringLiteral("该凭证号已经存在，请更换！");
// The header's checks of a save: the day within the month, not before the start period, the two
// questions for a month after or before the booking month (No refuses with an empty message),
// a number from 1 to kMaxVoucherNumber.
Check CheckVoucherHeader(const PzHeader& h, const PzSetPeriods& p);

// Whether another voucher has the number in that month. insertFrom > 0 is a pending insertion
// at that number: the vouchers from it on count with their number + 1, as they will after it.
// On `on` when given (a connection the caller holds on the file, perhaps inside its write
// transaction: then without a message, a failed read counting as taken), else on a connection of
// its own.
bool VoucherNumberTaken(const QString& db, int year, int month, int pzh, int insertFrom = 0,
                        plat::Connection* on = nullptr);
// The highest voucher number of the month (saved query Pzh_YMPzhSum), -1 when it has none.
int VoucherPzhMax(const QString& db, int year, int month);

// ---- Rights by maker ----------------------------------------------------------------------------

// Group 50 items: 55 modifying one's own voucher, 56 another's; 53 deleting one's own, 54
// another's (an empty maker is another's).
int ModifyRightItem(const QString& maker);
int DeleteRightItem(const QString& maker);

// ---- Writes -------------------------------------------------------------------------------------

struct PzSigners {
    QString zd, sh, jz, zg;  // maker, checker, poster, supervisor
};
// One grid row as a pzGL row: an insert for a line without a stored id, an update by id
// otherwise. Without signers the stored names stay.
SqlStep WriteVoucherRow(const PzHeader& h, const PzLine& line, int r, const PzSigners* signers);
// The vouchers of a month from a number on move one number up or down, every line with its
// voucher (automatic vouchers too).
SqlStep ShiftVoucherNumbersStep(int year, int month, int from, bool up);

struct PzSave {
    QString db;
    PzHeader h;
    PzLines lines;
    bool adding = true;
    // Modifying: the key the voucher had, and the ids of its stored rows.
    int oldYear = 0, oldMonth = 0, oldPzh = 0;
    QList<qint64> storedIds;
    PzSigners signers;
    bool keepSigners = false;  // the batch change of signatories was confirmed
    // An insertion chosen when the voucher was begun, in its month: the vouchers from that
    // number on move up first.
    int insertYear = 0, insertMonth = 0, insertFrom = 0;
};
// Why a save wrote nothing, besides a failed statement.
enum class PzSaveRefusal {
    None,
    OutOfBound,   // an amount or quantity beyond its bound (core/MyBounds.h); row and col say where
    NumberTaken,  // another voucher holds the number (another running copy may just have saved it)
    Busy,         // another running copy kept the file for longer than the busy timeout
    Unbalanced,   // the stored lines would not balance in cents
};
struct PzSaveResult : TxResult {
    PzSaveRefusal refusal = PzSaveRefusal::None;
    QString message;  // the refusal's message (a read that failed inside the save: its database text)
    int row = 0, col = 0;
};
inline const QString kPzUnbalanced = QStringLiteral("借贷方不平衡 ！");
// The amounts and quantities of the lines within their bounds: the first one beyond refuses with
// the row, the column and a message naming the field.
LineCheck CheckLineBounds(const PzLines& lines);
// The whole save in one write transaction, taken before the number is checked, so that two
// running copies cannot give one number to two vouchers: the bounds, then (adding, or a changed
// key) the number, the insertion's shift, the removed rows deleted, the marked rows rewritten, the
// new rows written, and last the stored lines of the voucher added up in cents, which must
// balance. On any failure or refusal the file is as it was. On `on` when given (the connection of
// the voucher's open rows, which the save writes through). Nothing is shown while the transaction
// is held.
PzSaveResult SaveVoucher(const PzSave& s, plat::Connection* on = nullptr);
// The save's message: the refusal's, or the database error message of a failed statement; true
// when it was saved.
bool ShowVoucherSaveResult(const PzSaveResult& r);
// Deletes every line of the voucher, in one transaction.
TxResult DeleteVoucher(const QString& db, int year, int month, int pzh);
// Shifts the numbers at once (a gap closed); the number of rows moved, -1 after a failure (its
// database message shown).
int ShiftVoucherNumbers(const QString& db, int year, int month, int from, bool up);

// The saved queries voucher entry reads: written into the file's lgQueries when missing.
inline const QString kKjkmEndAllSql = QStringLiteral("SELECT * FROM kjkmGL WHERE mj <> 0 ORDER BY dm");
inline const QString kPzhYMPzhSumSql = QStringLiteral(
    "SELECT year, month, max(pzh) AS pzhMax, count(DISTINCT pzh) AS pzhSum FROM pzGL GROUP BY year, "
    "month");
bool EnsurePzSrQueries(const QString& db);

}  // namespace lg
