#pragma once
// The first value of a query's first row as text, "<none>" when there is no row: what the tests of
// the account-set windows read back from the registry and the sets' files.
#include <QString>
#include <QVariantList>

#include "core/MyDBUtils.h"

namespace lgtest {

inline QString Value(const QString& file, const QString& sql, const QVariantList& binds = {}) {
    lg::Query q;
    if (!lg::OpenQueryArgs(q, file, sql, binds) || q->IsEmpty()) return QStringLiteral("<none>");
    return q->AsString(0);
}

}  // namespace lgtest
