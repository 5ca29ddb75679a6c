/*
 * Tells from the attributes in the account chart whether a set has fixed-asset books, and shows or
 * hides a grid to match.
 */
#include "ledgers/MyFixedAssets.h"

#include <QWidget>

#include "core/MyDBUtils.h"

namespace lg {

bool HasFixedAssetAccounts(const QString& dbFile) {
    // One attribute without the other is not enough. The second count is skipped when the first
    // finds nothing.
    return GetRecordCount(dbFile, QStringLiteral("select sx from kjkmGL where sx=13")) > 0 &&
           GetRecordCount(dbFile, QStringLiteral("select sx from kjkmGL where sx=14")) > 0;
}

bool ShowGridIfFixedAssets(const QString& dbFile, QWidget* grid) {
    const bool has = HasFixedAssetAccounts(dbFile);
    grid->setVisible(has);
    return has;
}

// Each element is one line of the note, and the empty strings are its blank lines.
QStringList NoFixedAssetsNote() {
    return {QStringLiteral("▲该账套未设置固定资产属性，或设置不符合要求，"),
            QStringLiteral("　故无法自动计提折旧、没有固定资产盘存表、明细账等。"),
            QString(),
            QStringLiteral("▲固定资产的完整使用流程请见："),
            QString(),
            QStringLiteral("　[基础设置]－[会计科目与辅助科目设置]界面上的"),
            QString(),
            QStringLiteral("　[如何启用固定资产功能？]"),
            QString()};
}

}  // namespace lg
