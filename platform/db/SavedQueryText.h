#pragma once
// The text form of a saved query as it is kept in the source tree: an optional first line
// "-- params: a, b" naming its parameters, then the statement. The database builder and the
// program, when it writes a newer form of a query into an older file, read it the same way.
#include <QString>

namespace plat::db {

struct SavedQueryText {
    QString params;  // "a, b", empty when the text declares none
    QString sql;     // the statement, trimmed
};

SavedQueryText ParseSavedQueryText(const QString& text);

}  // namespace plat::db
