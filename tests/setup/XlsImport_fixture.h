#pragma once
// Workbooks for the import tests, written by the workbook layer: row 1 the column names, then
// the data rows. A cell is a text (QString), a number (double or int) or empty (an invalid
// QVariant); rows may be shorter than the header.
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QVariant>

#include "platform/sheet/Workbook.h"

namespace lgtest {

using SheetRow = QList<QVariant>;

inline void PutCell(plat::sheet::Sheet& s, int row, int col, const QVariant& v) {
    if (!v.isValid()) return;
    if (v.typeId() == QMetaType::QString) s.SetText(row, col, v.toString());
    else s.SetNumber(row, col, v.toDouble());
}

// Writes the rows from row 1 of the first sheet into a new workbook at path; the path.
inline QString WriteSheet(const QString& path, const QList<SheetRow>& rows) {
    plat::sheet::Workbook book;
    plat::sheet::Sheet& s = book.SheetAt(1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) PutCell(s, r + 1, c + 1, rows[r][c]);
    const plat::Result saved = book.SaveAs(path);
    EXPECT_TRUE(saved.ok) << saved.error.toStdString();
    return path;
}

// A header row of column names.
inline SheetRow Header(const QStringList& names) {
    SheetRow r;
    for (const QString& n : names) r << n;
    return r;
}

}  // namespace lgtest
