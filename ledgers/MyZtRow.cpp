/*
 * Searches the set list by trimmed name and leaves the dataset on the match for its caller to
 * read.
 */
#include "ledgers/MyZtRow.h"

#include "platform/db/Dataset.h"

namespace lg {

bool FindZtRow(Query& q, const QString& item) {
    if (!q || !q->Active()) return false;
    const QString name = item.trimmed();
    for (q->First(); !q->Eof(); q->Next())
        if (q->AsString("mc").trimmed() == name) return true;
    return false;
}

}  // namespace lg
