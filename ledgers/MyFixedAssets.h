#pragma once
// What the two fixed-asset outputs (the inventory and the ledger) share: whether the set keeps
// fixed assets at all, and the note shown in place of their grid when it does not.
#include <QString>
#include <QStringList>

namespace lg {

// Whether the set has an account of attribute 13 (accumulated depreciation) and one of attribute
// 14 (cost): without both it has no fixed-asset books.
bool HasFixedAssetAccounts(const QString& dbFile);

// The lines of the note (mem_no_gdzc) behind the grid.
QStringList NoFixedAssetsNote();

}  // namespace lg
