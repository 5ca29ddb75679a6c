// The column-hide dialog on a bare grid: nothing offered for a grid of only the row-number
// column, and the trailing columns a caller asks to be hidden whatever was ticked.
#include "analysis/MyScGridColHide.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"

namespace {

using plat::seam::Script;

// The script has to be in place before ShowModal, which runs drive on the open dialog. Returning
// ModalResult() passes on whatever result the pressed button set, and Done() proves that the
// dialog really came up.
void ShowDialog(const std::function<void(lg::TfrmScGridColHide&)>& drive) {
    if (!lg::frmScGridColHide) lg::frmScGridColHide = new lg::TfrmScGridColHide(nullptr);
    Script s;
    s.Modal("lg::TfrmScGridColHide", [&](plat::Form& f) {
        drive(static_cast<lg::TfrmScGridColHide&>(f));
        return f.ModalResult();
    });
    lg::frmScGridColHide->ShowModal();
    EXPECT_TRUE(s.Done());
}

TEST(ScGridColHide, AGridOfOnlyTheRowNumbersOffersNothing) {
    plat::StringGrid grid;
    grid.SetColCount(1);
    // A width of 35 is neither 0 (hidden) nor 120 (reset by confirming), so a change of either
    // kind would show below.
    grid.SetColWidths(0, 35);
    lg::ColHideGrid = &grid;
    ShowDialog([](lg::TfrmScGridColHide& d) {
        EXPECT_EQ(d.chkLstColNO->count(), 0);
        d.btnALLYesClick();
        d.btnALLReverseClick();
        d.btnConfirmClick();
    });
    EXPECT_EQ(grid.ColWidths(0), 35);
    lg::FreeColHideDialog();
    EXPECT_EQ(lg::frmScGridColHide, nullptr);
    EXPECT_EQ(lg::ColHideGrid, nullptr);
}

TEST(ScGridColHide, TrailingColumnsTheCallerNamesAreAlwaysHidden) {
    plat::StringGrid grid;
    grid.SetColCount(5);
    for (int c = 0; c < 5; ++c) grid.SetColWidths(c, 60);
    lg::ColHideGrid = &grid;
    // This is a global, so it goes back to 0 below before another test can see it. With five
    // columns a tail of 2 means columns 3 and 4.
    lg::ColHideTailCount = 2;
    ShowDialog([](lg::TfrmScGridColHide& d) {
        // Column 0 is not offered, so item i stands for column i + 1.
        ASSERT_EQ(d.chkLstColNO->count(), 4);
        EXPECT_EQ(d.chkLstColNO->item(3)->text(), QStringLiteral("第4列"));
        d.chkLstColNO->item(0)->setCheckState(Qt::Checked);
        d.btnConfirmClick();
    });
    lg::ColHideTailCount = 0;
    EXPECT_EQ(grid.ColWidths(0), 60);
    EXPECT_EQ(grid.ColWidths(1), 0);
    // Column 2 was shown and left unticked, so confirming widens it from 60 to 120.
    EXPECT_EQ(grid.ColWidths(2), 120);
    EXPECT_EQ(grid.ColWidths(3), 0);
    EXPECT_EQ(grid.ColWidths(4), 0);
    lg::FreeColHideDialog();
}

}  // namespace
