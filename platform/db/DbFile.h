#pragma once
// Database files as a whole: removing one together with what the engine and the layer keep
// beside it, and compacting one in place.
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

}  // namespace plat::db
