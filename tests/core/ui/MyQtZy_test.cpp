// Summary phrases: add, save, cancel, delete and the filling of missing search codes.
#include <gtest/gtest.h>

#include <QPushButton>

#include "core/MyDBUtils.h"
#include "core/ui/MyQtZy.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/core/QueryValue.h"
#include "tests/core/TempInstall.h"

namespace {

using plat::seam::Script;

QString One(const QString& file, const QString& sql) { return lgtest::Value(file, sql); }

TEST(QtZy, AddedPhrasesGetTheirCodesOnlyWhenAsked) {
    lgtest::TempInstall inst;
    Script s;
    ASSERT_TRUE(lg::ExecSql("lgSys.mdb", "DELETE FROM zyGL"));
    ASSERT_TRUE(lg::ExecSqlArgs("lgSys.mdb", "INSERT INTO zyGL(mc, py, wb) VALUES(?, 'keep', 'keep')",
                                {QStringLiteral("提现")}));
    lg::TfrmQtZy w;
    ASSERT_EQ(w.grdZy->RowCount(), 2);
    EXPECT_FALSE(w.btnSave->isEnabled());
    w.btnAddClick();
    EXPECT_TRUE(w.btnSave->isEnabled());
    EXPECT_FALSE(w.btnAdd->isEnabled());
    w.grdZy->SetCells(0, w.grdZy->Row(), QStringLiteral("收到某某公司归还的借款"));
    w.btnSaveClick();
    EXPECT_FALSE(w.btnSave->isEnabled());
    EXPECT_EQ(One("lgSys.mdb", "select py || '|' || wb from zyGL where mc like '收到%'"), "|");
    w.btnAddClick();
    w.btnCancelClick();
    EXPECT_EQ(One("lgSys.mdb", "select count(*) from zyGL"), "2");
    w.btnCodesClick();
    EXPECT_EQ(One("lgSys.mdb", "select py from zyGL where mc like '收到%'"), "sdmmgs");
    EXPECT_EQ(One("lgSys.mdb", "select length(wb) from zyGL where mc like '收到%'"), "6");
    EXPECT_EQ(One("lgSys.mdb", "select group_concat(py) from zyGL where py='keep'"), "keep");
    // Rows are ordered by phrase; delete the stored one.
    for (int r = 1; r < w.grdZy->RowCount(); ++r)
        if (w.grdZy->Cells(0, r) == QStringLiteral("提现")) w.grdZy->SetCurrent(0, r);
    w.btnDelClick();
    EXPECT_EQ(One("lgSys.mdb", "select count(*) from zyGL"), "1");
    EXPECT_TRUE(s.Done());
}

}  // namespace
