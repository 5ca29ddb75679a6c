#pragma once
// What loading a damaged file may give: a workbook, or a message and no sheets; and a workbook
// that loaded is saved and read again, as the writer never writes what the reader refuses.
#include <gtest/gtest.h>

#include <functional>

#include "platform/sheet/Workbook.h"

namespace lgtest {

struct Outcomes {
    int loaded = 0, refused = 0;

    // True when `file` gave a workbook; otherwise checks that it gave a message and no sheets.
    bool Load(plat::sheet::Workbook& wb, const QString& file) {
        plat::sheet::Result r = wb.Load(file);
        if (!r) {
            ++refused;
            EXPECT_FALSE(r.error.isEmpty());
            EXPECT_EQ(wb.SheetCount(), 0);
            return false;
        }
        ++loaded;
        EXPECT_GE(wb.SheetCount(), 1);
        return wb.SheetCount() >= 1;
    }
};

inline void SavesAndReadsAgain(plat::sheet::Workbook& wb, const QString& to,
                               const std::function<void(plat::sheet::Workbook&)>& check = {}) {
    plat::sheet::Result w = wb.SaveAs(to);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    plat::sheet::Workbook back;
    plat::sheet::Result again = back.Load(to);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(back.SheetCount(), wb.SheetCount());
    if (check) check(back);
}

}  // namespace lgtest
