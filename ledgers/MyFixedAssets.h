#pragma once
// What the two fixed-asset outputs (the inventory and the ledger) share: whether the set keeps
// fixed assets at all, and the note shown in place of their grid when it does not.
#include <QString>
#include <QStringList>

class QWidget;

namespace lg {

// Whether the set has an account of attribute 13 (accumulated depreciation) and one of attribute
// 14 (cost): without both it has no fixed-asset books.
bool HasFixedAssetAccounts(const QString& dbFile);
// The grid shown over the note when the set has fixed-asset books, hidden (the note seen) when
// not; true when it has them.
bool ShowGridIfFixedAssets(const QString& dbFile, QWidget* grid);

// The lines of the note (mem_no_gdzc) behind the grid.
QStringList NoFixedAssetsNote();

}  // namespace lg
