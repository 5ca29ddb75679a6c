// The exchange gain and loss lines: the differences of the revalued balances, the balancing line
// on the gain and loss account, and the stop for a currency without a rate.
#include "vouchers/MyPzSr_hdsy.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>

#include "core/MyDBUtils.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/setup/MyJcKjFz_fixture.h"
#include "tests/support/Fixtures.h"
#include "vouchers/MyPzSr.h"

namespace {

const lg::KmEntry kGain{"560303", "汇兑损益", "0", "5", "0"};
const QHash<QString, lg::KmEntry> kAccounts{{"100202", {"100202", "中行存款", "1", "0", "0"}},
                                            {"2202", {"2202", "应付账款", "7", "1", "1"}}};
const QHash<QString, QString> kAux{{"3", "中行美元户"}, {"9", "乙公司"}};

lg::HdBalance Bank(double sl, double je) { return {"100202", "3", "0", "0", "1", "美元", sl, je}; }

TEST(PzSrHdsyLines, ADebitBankGainingValueIsDebitedAndTheGainAccountTakesANegativeDebit) {
    const lg::HdLines r =
        lg::ExchangeDiffLines({Bank(1000, 6800)}, {"100202"}, {{"美元", 6.9}}, kAccounts, kAux, kGain);
    ASSERT_TRUE(r.missingRate.isEmpty());
    ASSERT_EQ(r.lines.size(), 2);
    const lg::PzLine& l = r.lines[0];
    EXPECT_EQ(QStringList({l[lg::kPzZy], l[lg::kPzKjmc], l[lg::kPzFzmc], l[lg::kPzJfje], l[lg::kPzDfje]}),
              QStringList({"期末自动调汇", "中行存款", "中行美元户", "100", "0"}));
    EXPECT_EQ(l[lg::kPzBz], "1");
    EXPECT_EQ(l[lg::kPzFzsx], "1");
    EXPECT_EQ(l[lg::kPzJfsl], "0.0");
    EXPECT_EQ(l[lg::kPzFzdm2], "0");
    const lg::PzLine& g = r.lines[1];
    EXPECT_EQ(QStringList({g[lg::kPzKjdm], g[lg::kPzKjmc], g[lg::kPzFzdm1], g[lg::kPzJfje], g[lg::kPzDfje]}),
              QStringList({"560303", "汇兑损益", "0", "-100", "0.00"}));
    EXPECT_EQ(g[lg::kPzBz], "");
    EXPECT_EQ(g[lg::kPzXh], "2");
}

TEST(PzSrHdsyLines, ALowerRateCreditsTheBankAndACreditPayableGainingValueIsCredited) {
    const lg::HdLines down =
        lg::ExchangeDiffLines({Bank(1000, 6800)}, {"100202"}, {{"美元", 6.7}}, kAccounts, kAux, kGain);
    ASSERT_EQ(down.lines.size(), 2);
    EXPECT_EQ(down.lines[0][lg::kPzDfje], "100");
    EXPECT_EQ(down.lines[1][lg::kPzJfje], "100");
    const lg::HdLines payable = lg::ExchangeDiffLines({{"2202", "9", "1", "1", "7", "欧元", 500, 3400}}, {"2202"},
                                                      {{"欧元", 7.0}}, kAccounts, kAux, kGain);
    ASSERT_EQ(payable.lines.size(), 2);
    EXPECT_EQ(payable.lines[0][lg::kPzDfje], "100");
    EXPECT_EQ(payable.lines[0][lg::kPzJfje], "0");
    EXPECT_EQ(payable.lines[0][lg::kPzFx], "1");
}

TEST(PzSrHdsyLines, AMissingRateStopsTheVoucherAndNamesTheCurrency) {
    const lg::HdLines r = lg::ExchangeDiffLines({Bank(1000, 6800)}, {"100202"}, {{"美元", 0}}, kAccounts, kAux, kGain);
    EXPECT_TRUE(r.lines.isEmpty());
    EXPECT_EQ(r.missingRate, "美元");
    EXPECT_TRUE(lg::MissingRateMessage("美元").contains("[美元]"));
    EXPECT_EQ(lg::ExchangeDiffLines({Bank(1000, 6800)}, {"100202"}, {}, kAccounts, kAux, kGain).missingRate, "美元");
}

TEST(PzSrHdsyLines, EqualBalancesAndAccountsNotRevaluedGiveNoLine) {
    const lg::HdLines same =
        lg::ExchangeDiffLines({Bank(1000, 6800.004)}, {"100202"}, {{"美元", 6.8}}, kAccounts, kAux, kGain);
    EXPECT_TRUE(same.lines.isEmpty());
    EXPECT_TRUE(same.missingRate.isEmpty());
    EXPECT_TRUE(lg::ExchangeDiffLines({Bank(1000, 6800)}, {"2202"}, {}, kAccounts, kAux, kGain).lines.isEmpty());
}

TEST(PzSrHdsyRates, AYearsOwnRowStandsBeforeTheRowForEveryYear) {
    lgtest::JcSet set;
    lgtest::JcSet::ExecOn("lgSys.mdb", "DELETE FROM wbGL2");
    lgtest::JcSet::ExecOn("lgSys.mdb", "INSERT INTO wbGL2 (mc, year, m3) VALUES ('美元', 0, 6.8), ('欧元', 0, 7.5)");
    lgtest::JcSet::ExecOn("lgSys.mdb", "INSERT INTO wbGL2 (mc, year, m3) VALUES ('美元', 2025, 7.1)");
    const lg::HdRates r2024 = lg::ReadMonthRates(2024, 3);
    ASSERT_TRUE(r2024.ok);
    EXPECT_DOUBLE_EQ(r2024.rates.value("美元"), 6.8);
    EXPECT_DOUBLE_EQ(r2024.rates.value("欧元"), 7.5);
    const lg::HdRates r2025 = lg::ReadMonthRates(2025, 3);
    EXPECT_DOUBLE_EQ(r2025.rates.value("美元"), 7.1);
    EXPECT_DOUBLE_EQ(r2025.rates.value("欧元"), 7.5);
    EXPECT_DOUBLE_EQ(lg::ReadMonthRates(2025, 4).rates.value("美元"), 0);
    EXPECT_FALSE(lg::ReadMonthRates(2025, 0).ok);
    EXPECT_FALSE(lg::ReadMonthRates(2025, 13).ok);
}

TEST(PzSrHdsyRead, TheMonthsBalancesAgainstTheStoredRates) {
    lgtest::JcSet set;
    set.StandardChart();
    set.Km("5603", "财务费用", 5, 0);
    set.Leaves();
    lgtest::JcSet::ExecOn("lgSys.mdb", "DELETE FROM wbGL2");
    lgtest::JcSet::ExecOn("lgSys.mdb", "INSERT INTO wbGL2 (mc, year, m3) VALUES ('美元', 0, 6.9)");
    // The month's foreign balances as the saved query gives them.
    set.Exec(
        "UPDATE lgQueries SET params = '', sql = 'SELECT ''100201'' AS kjdm, 0 AS fzdm1, 0 AS kjlb, 0 AS kjfx, "
        "1 AS kjsx, 1000.0 AS slYE, 6800.0 AS jeYE, ''美元'' AS wbMC' WHERE name = 'wb_ye_mc'");
    const lg::HdRead r = lg::ReadExchangeDiffLines(lgtest::JcSet::kDb, "2024", "03", {"100201"}, "5603");
    EXPECT_TRUE(r.message.isEmpty()) << r.message.toStdString();
    ASSERT_EQ(r.lines.size(), 2);
    EXPECT_EQ(r.lines[0][lg::kPzKjmc], "工商银行");
    EXPECT_EQ(r.lines[0][lg::kPzJfje], "100");
    EXPECT_EQ(r.lines[1][lg::kPzKjmc], "财务费用");
    EXPECT_EQ(r.lines[1][lg::kPzJfje], "-100");
    // April has no rate: the voucher waits for it.
    const lg::HdRead april = lg::ReadExchangeDiffLines(lgtest::JcSet::kDb, "2024", "4", {"100201"}, "5603");
    EXPECT_TRUE(april.lines.isEmpty());
    EXPECT_EQ(april.message, lg::MissingRateMessage("美元"));
    const lg::HdRead none = lg::ReadExchangeDiffLines(lgtest::JcSet::kDb, "2024", "3", {"1122"}, "5603");
    EXPECT_EQ(none.message, lg::kHdNoDifference);
}

QStringList SysRows(const QString& sql) { return lgtest::JcSet::RowsOn("lgSys.mdb", sql); }

int EntryOf(const QListWidget* list, const QString& code) {
    for (int i = 0; i < list->count(); ++i)
        if (lg::HdEntryCode(list->item(i)->text()) == code) return i;
    return -1;
}

TEST(PzSrHdsyWizard, TheAccountsThenTheYearsRatesThenTheLines) {
    lgtest::JcSet set;
    set.StandardChart();
    set.Km("5603", "财务费用", 5, 0);
    set.Leaves();
    const qint64 fz = set.Fz(1, "中行欧元户");
    set.Exec("UPDATE fzkmGL SET wbMC = ? WHERE id = ?", {"欧元", fz});
    lgtest::JcSet::ExecOn("lgSys.mdb", "DELETE FROM wbGL2");
    lgtest::JcSet::ExecOn("lgSys.mdb", "INSERT INTO wbGL2 (mc, year, m3) VALUES ('美元', 0, 6.5)");
    set.Exec(
        "UPDATE lgQueries SET params = '', sql = 'SELECT ''100201'' AS kjdm, 0 AS fzdm1, 0 AS kjlb, 0 AS kjfx, "
        "1 AS kjsx, 1000.0 AS slYE, 6800.0 AS jeYE, ''美元'' AS wbMC' WHERE name = 'wb_ye_mc'");
    lg::PzHdDbName = lgtest::JcSet::kDb;
    lg::PzHdZtName = "测试账套";
    lg::PzHdYear = "2024";
    lg::PzHdMonth = "03";
    lg::PzSrModified = false;
    plat::seam::Script script;
    {
        lg::TfrmPzSr_hdsy dlg;
        dlg.FormShow();
        // The set's currency missing from the rates is added; both rows are shown by name.
        ASSERT_EQ(dlg.StringGrid1->RowCount(), 3);
        EXPECT_EQ(dlg.StringGrid1->Cells(2, 1), "欧元");
        EXPECT_EQ(dlg.StringGrid1->Cells(2, 2), "美元");
        EXPECT_EQ(dlg.StringGrid1->Cells(5, 2).trimmed(), "6.5000");
        // Step 1: the gain account among the expense leaves, the bank among the revalued.
        const int gain = dlg.cmb_1_hdsy->findText(lg::HdAccountEntry("5603", 0, "财务费用"));
        ASSERT_GE(gain, 0);
        const int bank = EntryOf(dlg.chkLst_1_wbkm, "100201");
        ASSERT_GE(bank, 0);
        EXPECT_LT(EntryOf(dlg.chkLst_1_wbkm, "1403"), 0);
        dlg.rdoGrp_step->Click(1);
        script.Message("第一步不符合要求");
        dlg.btnSaveClick();
        dlg.cmb_1_hdsy->setCurrentIndex(gain);
        dlg.chkLst_1_wbkm->item(bank)->setCheckState(Qt::Checked);
        script.Message("保存完毕");
        dlg.btnSaveClick();
        EXPECT_EQ(set.Rows("select dm, dj from kjkmGL where dj <> 0 order by dm"), QStringList({"100201|2", "5603|1"}));
        // Step 2: March of the voucher's year, on a row of that year.
        dlg.rdoGrp_step->Click(2);
        dlg.StringGrid1->SetCells(5, 2, "6.9");
        dlg.StringGrid1->SetCells(1, 2, "*");
        script.Message("保存完毕");
        dlg.btnSaveClick();
        EXPECT_EQ(SysRows("select mc, year, m3 from wbGL2 where mc = '美元' order by year"),
                  QStringList({"美元|0|6.5", "美元|2024|6.9"}));
        EXPECT_EQ(dlg.StringGrid1->Cells(5, 2).trimmed(), "6.9000");
        // An emptied cell clears its rate.
        dlg.StringGrid1->SetCells(5, 2, "");
        dlg.StringGrid1->SetCells(1, 2, "*");
        script.Message("保存完毕");
        dlg.btnSaveClick();
        EXPECT_EQ(SysRows("select m3 from wbGL2 where (mc = '美元') and (year = 2024)"), QStringList({"0"}));
        // Step 3 stops at the missing rate; with the rate saved it makes the lines.
        dlg.rdoGrp_step->Click(3);
        script.Message("没有输入本月的期末汇率");
        dlg.btnSaveClick();
        EXPECT_FALSE(lg::PzSrModified);
        dlg.rdoGrp_step->Click(2);
        dlg.StringGrid1->SetCells(5, 2, "6.9");
        dlg.StringGrid1->SetCells(1, 2, "*");
        script.Message("保存完毕");
        dlg.btnSaveClick();
        dlg.rdoGrp_step->Click(3);
        dlg.btnSaveClick();
        EXPECT_TRUE(lg::PzSrModified);
    }
    // A new window finds the saved accounts chosen.
    lg::TfrmPzSr_hdsy again;
    again.FormShow();
    EXPECT_EQ(lg::HdEntryCode(again.cmb_1_hdsy->currentText()), "5603");
    EXPECT_EQ(again.chkLst_1_wbkm->item(EntryOf(again.chkLst_1_wbkm, "100201"))->checkState(), Qt::Checked);
    lg::PzHdDbName.clear();
    lg::PzSrModified = false;
}

void Press(Qt::Key key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
}

TEST(PzSrHdsyWizard, TheRateKeysAdmitANumberAndCtrlDeleteRemovesTheCurrencyAfterTheQuestion) {
    lgtest::JcSet set;
    set.StandardChart();
    lgtest::JcSet::ExecOn("lgSys.mdb", "DELETE FROM wbGL2");
    lgtest::JcSet::ExecOn("lgSys.mdb", "INSERT INTO wbGL2 (mc, m1) VALUES ('美元', 6.5), ('欧元', 7.5)");
    lg::PzHdDbName = lgtest::JcSet::kDb;
    lg::PzHdYear = "2024";
    lg::PzHdMonth = "1";
    lg::TfrmPzSr_hdsy dlg;
    dlg.FormShow();
    dlg.rdoGrp_step->Click(2);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(lgtest::WaitUntil([&] { return dlg.isActiveWindow(); }));
    plat::StringGrid& g = *dlg.StringGrid1;
    g.SetCurrent(3, 2);
    g.setFocus();
    ASSERT_TRUE(lgtest::WaitUntil([&] { return QApplication::focusWidget() == &g; }));
    // A letter is refused in a month cell, but the row counts as changed.
    EXPECT_EQ(g.Cells(1, 2), "");
    Press(Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(g.Cells(1, 2), "*");
    plat::seam::Script script;
    script.Question("美元", false);
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(SysRows("select mc from wbGL2 order by id"), QStringList({"美元", "欧元"}));
    script.Question("美元", true);
    g.SetCurrent(3, 2);
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(SysRows("select mc from wbGL2"), QStringList({"欧元"}));
    ASSERT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Cells(2, 1), "欧元");
    dlg.hide();
    lg::PzHdDbName.clear();
}

}  // namespace
