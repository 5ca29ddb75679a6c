#pragma once
// Database files as a whole: removing one together with what the engine and the layer keep
// beside it, compacting one in place, copying one as one consistent state, and putting a rebuilt
// file in the place of the original.
#include <QString>

#include "platform/text/Result.h"

namespace plat::db {

// Removes the file, what the engine may have left of its rollback journal and, when nobody has
// the file open, its lock file.
void RemoveDbFile(const QString& path);

// Compacts the file into workPath, checks the copy (it opens with the password and passes the
// engine's integrity check) and puts it in the original's place with the original's permissions,
// synced to disk, so that the original is never damaged or missing. Refused while anyone has the
// file open or when it is read-only. The work file is gone afterwards, whatever the outcome; a
// failure carries the engine's text.
Result CompactDbFile(const QString& path, const QString& password, const QString& workPath);

// Copies a database file through the engine's online backup: the copy is the state of one moment,
// never half of a transaction that another process is writing (a writer's commit waits for the
// copy, for at most the busy timeout). The copy is written beside the target under a temporary
// name and renamed into place when complete, with the source's permissions. Without replace an
// existing target is refused and stays as it was. A failure leaves no target and no work file.
Result CopyDbFile(const QString& from, const QString& to, bool replace);
// The online backup of a database file into the empty file to, which the caller made (and may
// hold), synced to disk: one committed state of the source, as CopyDbFile takes it.
Result BackupDbInto(const QString& from, const QString& to);
// The same for any other file, copied byte by byte (its permissions kept, so an owner-only file
// stays owner-only).
Result CopyPlainFile(const QString& from, const QString& to, bool replace);
// Whether the file begins as an SQLite database does.
bool IsDbFile(const QString& path);

// Puts a complete work file (a rebuilt database) in the place of the file, with the file's
// permissions, synced to disk: the file is at every moment either the original or the new one.
Result ReplaceDbFile(const QString& path, const QString& workPath);

}  // namespace plat::db
