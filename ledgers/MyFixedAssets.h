#pragma once
// What the two fixed-asset outputs (the inventory and the ledger) share: whether the set keeps
// fixed assets at all, the note shown in place of their grid when it does not, and the width at
// which an asset's name is shown.
#include <QString>
#include <QStringList>

namespace lg {

// The width of an auxiliary subject's name (fzkmGL.mc), in GBK bytes: every list of the outputs
// shows a name cut there, never splitting a character.
inline constexpr int kFzNameBytes = 50;
QString FixedAssetName(const QString& mc);

// Whether the set has an account of attribute 13 (accumulated depreciation) and one of attribute
// 14 (cost): without both it has no fixed-asset books.
bool HasFixedAssetAccounts(const QString& dbFile);

// The lines of the note (mem_no_gdzc) behind the grid.
QStringList NoFixedAssetsNote();

}  // namespace lg
