#pragma once
// Reading SQL text as far as the layer needs: statements split at their semicolons, and the
// names that stand where a table may stand (FROM, JOIN, comma joins, sub-selects), so that saved
// queries named there can be put in front of the statement as common table expressions.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace plat::db {

// The statements of a text, split at the semicolons outside strings, comments and trigger
// bodies; blank statements are dropped.
QStringList SplitStatements(const QString& sql);

// The names in table positions, in order of first appearance, without duplicates (compared
// without regard to case) and without the names of the text's own common table expressions.
QStringList TableReferences(const QString& sql);

// Looks a saved query up by name; false when there is none.
using SavedQueryLookup = std::function<bool(const QString& name, QString& sql)>;

// The statement with every saved query it names (and those they name in turn) in front as a
// common table expression, in dependency order, each once. Names for which isRealTable is true
// are left alone. false with error set for a saved query that names itself through others.
bool ExpandSavedQueries(const QString& sql, const SavedQueryLookup& lookup,
                        const std::function<bool(const QString&)>& isRealTable, QString& out, QString& error);

// Jet's Left(, Right( and IsNull( are SQLite keywords, not functions: calls of them become calls
// of the registered lg_left, lg_right and lg_isnull. false (out untouched) when there is none.
bool RewriteJetCalls(const QString& sql, QString& out);

}  // namespace plat::db
