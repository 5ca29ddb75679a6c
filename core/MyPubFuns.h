#pragma once
// Helpers that the function windows of every subsystem share: the account-set lists and the
// check of a set's database file, renumbering a month's vouchers, the captions and kinds of
// account attributes, the filter of the search boxes, the arithmetic of the account-code
// structure `kjgs`, year-month arithmetic, copying a grid cell and two small list functions.
#include <QString>
#include <QStringList>

#include "core/MyDBUtils.h"

class QComboBox;
class QGridLayout;
class QListWidget;
class QWidget;

namespace lg {

// Account sets and their files.

// Whether the set's database file exists: a path starting with "/" is full, anything else a file
// in SysDataDir. When it does not and showMessage is set, the message says where it is missing.
bool ZtDbFileExists(const QString& dbFile, bool showMessage);

// Clear the control, close what q holds and open the registry's usable sets into it ("lgSys.mdb",
// not hidden; with withPaused false not paused either), ordered by xh, id. Item n of the control
// is row n of q, which stays open for the caller. false with the message "no account set" when
// none qualifies; false without a message of their own when the registry cannot be read.
bool FillZtComboBox(Query& q, QComboBox* cmb, bool withPaused);
bool FillZtListBox(Query& q, QListWidget* lst, bool withPaused);
// The check list box is a list widget whose items carry an unticked check box.
bool FillZtCheckListBox(Query& q, QListWidget* chk, bool withPaused);
// The check list of sets with the lists of their start and booking periods beside it, under the
// two headers: sets in column 0, periods in columns 1 and 2, stretched setStretch : periodStretch.
QGridLayout* ZtListsGrid(QWidget* header, QWidget* periodsHeader, QListWidget* sets, QListWidget* start,
                         QListWidget* booking, int setStretch, int periodStretch);
// The same row current in each list (a list without that row is passed over).
void SelectSameRow(const QList<QListWidget*>& lists, int row);
// Ticks or unticks every item of a check list.
void TickAllItems(QListWidget* chk, bool on);
// Moves the set list to the first row whose trimmed name equals the trimmed item; false (and
// the list at its end) when none does or the list is not open.
bool FindZtRow(Query& q, const QString& item);

// Vouchers.

// Numbers the vouchers of one month 1, 2, 3, ... without gaps, in the order of their numbers, or
// with byDay of their day and then their number; the lines of one voucher keep one number. All
// of it runs in one transaction: on a database error (shown) nothing has changed and the result
// is false. Without byDay, false also when the month has no voucher or already runs 1..n (then
// nothing is written); with byDay it always renumbers and gives true.
bool RenumberPzh(const QString& dbFile, int year, int month, bool byDay);
// The same on the caller's connection, inside its transaction when it has one, without a
// message: a failure gives false with the engine's text in error (empty when nothing was needed).
bool RenumberPzhOn(plat::Connection& c, int year, int month, bool byDay, QString& error);

// Attributes and kinds.

// Caption of an account attribute ("户头", "实物加数量", ...; "(非法)" for an unknown code); code 0
// gives "" with blankForNone, else "(无)".
QString GetKjsxName(int code, bool blankForNone);
// Caption of an auxiliary kind; attribute codes read as their kind (2 "户头", 14 "固定资产").
QString GetFzKindName(int code, bool blankForNone);
// The auxiliary kind of an attribute: 1 for 1 and 2, 3 for 3 and 4, 13 for 13 and 14, else itself.
int FzKindOfKjsx(int code);
// The condition on fzkmGL.bh for the kind of an attribute, to put in a WHERE clause.
QString FzKindFilter(int code);
// Whether data of the source attribute may go to an account of the target attribute. Mode 0:
// equal; mode 1: equal after reading 2 as 1, 4 as 3 and 14 as 13; mode 2 (any other): target 0,
// equal, or target 3 from 4, target 1 from 2, target 2 from 1.
bool KjsxCompatible(int target, int source, int mode);

// Search boxes.

// A text as a quoted literal of a dataset filter, its quotes doubled.
QString Quoted(const QString& value);

// A filter that keeps the rows where one of the named columns begins with or contains the text:
// per non-empty column "( c >= 't' and c <= 't做') or ( c like '%t%')", joined by " or ", column 4
// last. The text is trimmed; an empty text gives "". It is a filter of a dataset's fetched rows
// (Dataset::SetFilter), compared under the `lg` collation; the text goes in as a quoted literal
// with its quotes doubled.
QString BuildSearchFilter(const QString& col1, const QString& col2, const QString& col3, const QString& col4,
                          const QString& text);

// Code structure.

// The level of a code under the structure: the position of its byte length among the running
// sums of the structure's digits; 0 when none fits or either text is empty.
int LevelOfKjdm(const QString& kjgs, const QString& kjdm);
// The code length of the level below `level`: the sum of the first level + 1 digits; 0 for an
// empty structure, a level of 0 or less, or a level not below the number of digits.
int ChildKjdmLength(const QString& kjgs, int level);
// The longest account code of the set's database, or dflt when there is none.
int GetMaxKjdmLength(const QString& dbFile, int dflt);

// Periods.

// 3, 6, 9 or 12 for the months of each quarter; dflt for anything else.
int QuarterEndMonth(int month, int dflt);
// The month before (year, month); with notBeforeStart never before the start month.
void PrevYM(int startYear, int startMonth, int year, int month, int& prevYear, int& prevMonth, bool notBeforeStart);
// countMonths false: 1 when the first period lies before the second, 0 when equal, -1 after.
// countMonths true: the months from the first to the second, negative when the second is earlier
// (held within the range of int).
int CompareYM(qint64 year1, qint64 month1, qint64 year2, qint64 month2, bool countMonths);

// Grids and lists.

// Puts the trimmed text on the clipboard and says so; an empty text does nothing.
void CopyCellToClipboard(const QString& text);
// The first item gets the text. When the text holds the separator: blanks and ideographic
// spaces are removed, the separators become commas, and the pieces between commas, without
// quotes, fill the items in order (pieces beyond the last item are dropped); true. Otherwise
// false and the other items keep their values. The list's size is the number of items.
bool SplitList(const QString& text, const QString& separator, QStringList& items);
// Whether the text begins with one of the prefixes, looked at up to the first empty one.
bool StartsWithAny(const QString& text, const QStringList& prefixes);

}  // namespace lg
