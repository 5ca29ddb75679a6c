#pragma once
// Two start-up services for the data of an older installation: the move of a flat data root into
// its four sub-folders, and the upgrade of the account-set databases and "lgSys.mdb" to the
// current data format. The section [general] of the data root's "lg.ini" says whether the upgrade
// is needed: `ver` "86" with `upgrade` absent or "0" means it is not.
//
// Each pass changes a set's file all or nothing, and a set's `bbMode` becomes 86 only when all
// three passes succeeded for it, so a failure is simply tried again at the next start.
#include <QString>
#include <functional>

#include "core/MyDBUtils.h"

namespace lg {

// The current data format, as the text of `ver` and as the number of `bbMode`.
inline const QString kDataFormatVer = QStringLiteral("86");
inline constexpr int kDataFormat = 86;

// The data root's "lg.ini", which holds the data-format keys.
QString DataFormatIniPath();

// Creates each missing sub-folder "sysdata", "报表", "快捷报表", "其他" of DataRootDir and moves the
// data files of an older flat installation into it, all of a folder's files or none: databases
// and their lock files, report definitions and templates; generated reports; quick reports; the
// help file, the batch files and the remaining workbooks. A folder whose files include a database
// in use is not made this time (the next start tries again). Nothing else moves: not the program,
// "lg.ini", "lgset.ini" or any file the system does not know.
void MoveOldDataFilesIntoFolders();

// Brings "lgSys.mdb" and every account set below the current format to it, when the keys say so.
// True when nothing had to be done or everything succeeded; false after a failure, having shown
// its messages.
bool UpgradeDataFormatIfNeeded();

// Whether the file holds the saved query of that name (names compared without regard to case).
bool DbHasStoredProcedure(const QString& file, const QString& name);

// The steps of one account set, by its file name (ztGL.dbname); each is true at once when the
// file does not exist. progress, when given, gets the step's position (the second bar).
using StepProgress = std::function<void(int position, int maximum)>;
// Pass 1: a copy of "lgWrk.mdb" with the set's tables carried into it, put in the file's place
// only when complete. Refused while the file is open anywhere.
bool RebuildZtDb(const QString& dbName, const StepProgress& progress = {});
// Pass 2: the older automatic-voucher tables dropped, the current ones created where missing and
// the old transfer definitions converted into them, in one transaction.
bool MigrateAutoVoucherTables(const QString& dbName, const StepProgress& progress = {});
// Pass 3: the columns that older auxiliary-subject tables lack, added in one transaction.
bool AlterZtDbColumns(const QString& dbName, const StepProgress& progress = {});
// The steps that append the old transfer definitions (pzjzMcGL, pzjzDyGL) of the file to
// pzAutoMcGL2 and pzAutoDyGL2; false when the old tables cannot be read as such.
bool ConvertOldTransferDefinitions(const QString& dbPath, SqlSteps& steps);

// The code structures that pass 3 widens ("4222" -> "42222222", ...); others stay.
QString WidenedKjgs(const QString& kjgs);

}  // namespace lg
