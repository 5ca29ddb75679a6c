#pragma once
// "name.ldb" beside a database file while this process has the file open: the file holds a
// shared flock for as long as any connection of the process is open on it, and is removed by
// the last one to close when no other process holds it. Compaction takes it exclusively.
#include <QString>

namespace plat::db {

enum class LockResult { Held, NoLockFile, InUse };

// Adds a reference for this process. InUse while another process holds the file exclusively
// (for longer than the busy timeout); NoLockFile when none can be made (a read-only folder),
// which does not keep the file from opening.
LockResult AcquireDbLock(const QString& dbPath);
void ReleaseDbLock(const QString& dbPath);

// Exclusive use of the file, for compaction: fails while anyone (this process included) has it
// open. Returns a handle for ReleaseExclusiveDbLock, -1 while the file is in use, or -2 when no
// lock file can be made (a read-only folder; nobody can have the file open through the layer
// for writing then either).
int AcquireExclusiveDbLock(const QString& dbPath);
void ReleaseExclusiveDbLock(const QString& dbPath, int handle);

}  // namespace plat::db
