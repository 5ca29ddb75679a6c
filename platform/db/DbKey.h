#pragma once
// The database password of a file: each file keeps a salted hash of it in table lgDbKey, and a
// connection that names another password is refused as a wrong Jet password was. This is an
// access check, not encryption.
#include <QString>

struct sqlite3;

namespace plat::db {

// Replaces the file's key row with a fresh salt and the hash of the password.
bool WriteDbKey(sqlite3* db, const QString& password, QString* error = nullptr);
// True when the file's key row matches the password (constant time).
bool CheckDbKey(sqlite3* db, const QString& password, QString* error = nullptr);

}  // namespace plat::db
