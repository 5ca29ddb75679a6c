#pragma once
// Copying a range of vouchers of one month into a month of the open account set, from another
// installation's set, another set here or the same set (where the copy may also be a move).
#include <QList>
#include <QPair>
#include <QString>

#include "core/Check.h"
#include "core/MyDBUtils.h"

namespace lg {

// Inputs and results of the copy window, set by voucher entry.
inline int PzCopyMode = 0;  // 1 another installation, 2 another set here, 3 this set
inline QString PzCopyDstDb;
inline QString PzCopyDstKjgs;
inline int PzCopyBeginYear = 0;
inline int PzCopyBeginMonth = 0;
inline QString PzCopySrcDb;
inline QString PzCopySrcKjgs;
inline QString PzCopySrcSysDir;
inline int PzCopyCount = 0;
inline bool PzCopyDone = false;

// The duplicate-number rules, in the order of the window's radio group.
enum PzCopyEqu { kPzEquCopyNone = 0, kPzEquSkipTaken = 1, kPzEquToEnd = 2 };

struct PzCopyRequest {
    int mode = 3;
    QString srcDb, dstDb, dstName;
    int srcYear = 0, srcMonth = 0, first = 1, last = 1;
    int dstYear = 0, dstMonth = 0;
    int equ = kPzEquCopyNone;
    bool move = false;  // mode 3 only
};

// The day a voucher keeps in the target month: its own, or the month's last when it is longer.
int ClipPzDay(int year, int month, int day);

// The new number of each source number (ascending), by the rule, over the target month's numbers
// before the run; a skipped voucher is left out. Rule "全部凭证都不复制" with a clash gives no pair
// and sets *clash to the first clashing number (0 otherwise).
QList<QPair<int, int>> PlanCopyNumbers(const QList<int>& source, const QList<int>& target, int equ, int* clash);

// Every account code of the source range exists in the target as a leaf with the same attribute.
Check CheckSourceAccounts(const PzCopyRequest& req);

// The target's id of the source's auxiliary subject (same kind and name), 0 when none.
qint64 MapAuxSubjectId(const QString& srcDb, const QString& dstDb, qint64 srcId);

// The writes that add to the target the auxiliary subjects the source range uses and the target
// lacks (kind, name, attribute, currency and search codes); *added counts them.
SqlSteps AddMissingAuxSubjectsSteps(const PzCopyRequest& req, int* added = nullptr);

// Copies or moves the range by the rule, the added subjects included, in one transaction; the
// refusal's message, or ok with *count the vouchers copied (0 when the rule copied nothing, with
// the rule's message in *note).
Check CopyVoucherRange(const PzCopyRequest& req, int* count, QString* note = nullptr);

// What the window's fields hold when "确定" is pressed (the source's structure for modes 1 and 2).
struct PzCopyFields {
    QString srcYear, srcMonth, first, last, dstYear, dstMonth;
    QString srcKjgs;
};

// A run of "确定": needs the right to add vouchers (its own message), then the checks in order,
// each refusing with its message, then the copy. Ok with *done the closing message, and *note
// the duplicate rule's message when it copied nothing.
Check RunPzCopy(PzCopyRequest req, const PzCopyFields& f, int* count, QString* done, QString* note = nullptr);

}  // namespace lg
