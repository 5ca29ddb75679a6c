// The period-end window and its driver: the month checks and the password rule, the booking
// month, the report after the books, the window's run over the ticked sets, and a new user's
// month closed end to end.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/MyDBUtils.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyRights.h"
#include "period/MyPzQm.h"
#include "platform/forms/Seam.h"
#include "platform/sheet/Workbook.h"
#include "tests/period/PzQmSet.h"
#include "tests/support/QStringPrint.h"

namespace {

using lgtest::JcSet;
using lgtest::QmSet;
using plat::seam::Script;

TEST(PeriodEndMonth, WhenThePasswordIsAskedAgain) {
    struct Case {
        const char* name;
        int year, month, jzYear, jzMonth;
        bool asks;
    } cases[] = {
        {"the booking month", 2024, 3, 2024, 3, false},
        {"earlier in the booking year", 2024, 1, 2024, 3, false},
        {"December of last year, booking in March", 2023, 12, 2024, 3, false},
        {"July of last year, booking in May", 2023, 7, 2024, 5, false},
        {"June of last year", 2023, 6, 2024, 3, true},
        {"December of last year, booking in June", 2023, 12, 2024, 6, true},
        {"December two years back, booking in March", 2022, 12, 2024, 3, true},
        {"after the booking year", 2025, 1, 2024, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lg::NeedsPasswordAgain(c.year, c.month, c.jzYear, c.jzMonth), c.asks);
    }
}

// The set starts in January 2022 and books in March 2024; the operator's stored password is
// "secret" (the program keeps no copy of the typed password).
TEST(PeriodEndMonth, ChecksOfTheMonthWithTheirLines) {
    QmSet s(3);
    JcSet::ExecOn("lgSys.mdb", "update ztGL set beginYear = 2022, beginMonth = 1 where id = 1");
    JcSet::ExecOn("lgSys.mdb", "insert into urGL (bh, mc, mm) values ('a7', '会计', ?)",
                  {lg::MakePasswordRecord("secret")});
    lg::OperatorCode = "a7";
    const QString prompt = QStringLiteral("请输入你进入本软件时在【操作员登录】界面的密码");
    struct Case {
        const char* name;
        int year, month;
        const char* typed;  // nullptr: no password asked; "" cancels
        bool ok;
        const char* line;
    } cases[] = {
        {"the booking month", 2024, 3, nullptr, true, "●账套之：测试账套"},
        {"after the booking month", 2024, 4, nullptr, false, "若要处理更晚的年月，必须从：2024年3月　开始处理，"},
        {"the year end early in the new year", 2023, 12, nullptr, true, "●账套之：测试账套"},
        {"two years back with the password", 2022, 12, " SECRET ", true, "●账套之：测试账套"},
        {"the start month with the password", 2022, 1, "secret", true, "●账套之：测试账套"},
        {"a wrong password", 2023, 6, "other", false, "要求确认的密码不符，没有处理！"},
        {"the password cancelled", 2023, 6, "", false, "本次没有处理！"},
        {"before the start month", 2021, 12, nullptr, false, "你在右侧所输入的年月不能小于该账套的启用年月！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Load(c.month, c.year);
        Script script;
        if (c.typed) script.Password(prompt, c.typed, *c.typed != '\0');
        QStringList memo;
        EXPECT_EQ(lg::CheckPeriodEndMonth(memo), c.ok) << memo.join("\n").toStdString();
        EXPECT_TRUE(memo.join("\n").contains(QString::fromUtf8(c.line))) << memo.join("\n").toStdString();
        EXPECT_TRUE(script.Done());
        // The password is asked masked, never as plain input.
        for (const plat::seam::Shown& shown : script.Log()) EXPECT_EQ(shown.kind, plat::seam::Kind::Password);
    }
    // Without a report definition the month is processed all the same, and the lines say so.
    s.Load(3);
    QStringList memo;
    EXPECT_TRUE(lg::CheckPeriodEndMonth(memo));
    EXPECT_TRUE(memo.join("\n").contains("不存在！所以本月报表没有生成。")) << memo.join("\n").toStdString();
    // A set whose file is gone.
    JcSet::ExecOn("lgSys.mdb", "update ztGL set dbName = 'lg99.mdb' where id = 1");
    s.Load(3);
    memo.clear();
    EXPECT_FALSE(lg::CheckPeriodEndMonth(memo));
    EXPECT_TRUE(memo.contains("　▲严重错误：账套对应的数据库不存在！")) << memo.join("\n").toStdString();
    lg::OperatorCode.clear();
}

TEST(PeriodEndMonth, TheBookingMonthAfterTheRun) {
    struct Case {
        const char* name;
        int month;
        bool keep;
        const char* after;
    } cases[] = {
        {"the booking month moves on by one", 3, false, "2024.4"},
        {"an earlier month brings it back after that month", 1, false, "2024.2"},
        {"kept at the processed month", 1, true, "2024.1"},
        {"December moves it into the next year", 12, false, "2025.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QmSet s(3);
        const lg::PzQmSetRun r = s.Run(c.month, {c.keep, false});
        EXPECT_TRUE(r.booksDone) << s.Shown();
        EXPECT_TRUE(r.moved);
        EXPECT_EQ(s.BookingMonth(), c.after);
    }
}

// The report is written after the books are committed: a report that cannot be written is
// reported and leaves the closed month and the booking month as they are.
TEST(PeriodEnd, TheReportComesAfterTheBooksAndNeverUndoesThem) {
    QmSet s(1);
    s.Opening("1001", 0, 5000);
    s.Opening("3001", 0, 5000);
    s.Voucher(1, 1, {{"560201", 0, 200, 0}, {"1001", 0, 0, 200}});
    s.Carry("结转费用", {"5602"}, "3103", 0);
    plat::sheet::Workbook book;
    book.SheetAt(1).SetText(1, 1, "?lg(3103,6)");
    book.SheetAt(1).SetText(3, 3, "?lg(5602,2)");
    ASSERT_TRUE(book.SaveAs(lg::SysDataDir + "报表定义_帐套1.xlsx").ok);
    // Held open by a spreadsheet program: it cannot be replaced.
    QFile lock(lg::ReportDir + ".~lock.报表_帐套1_202401.xlsx#");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    lg::PzQmSetRun r = s.Run(1);
    EXPECT_TRUE(r.booksDone);
    EXPECT_TRUE(r.moved);
    EXPECT_FALSE(r.reported);
    EXPECT_TRUE(s.Memo().contains("请先手工关闭所有的 Excel 文件再运行这里。")) << s.Shown();
    EXPECT_EQ(s.AutoLines(1).size(), 2);
    EXPECT_EQ(s.BookingMonth(), "2024.2");
    // Once let go, the month's report reads the committed books.
    ASSERT_TRUE(QFile::remove(lock.fileName()));
    r = s.Run(1);
    ASSERT_TRUE(r.reported) << s.Shown();
    plat::sheet::Workbook report;
    ASSERT_TRUE(report.Load(lg::ReportDir + "报表_帐套1_202401.xlsx").ok);
    EXPECT_EQ(report.SheetAt(1).Number(1, 1), -200.0);
    EXPECT_EQ(report.SheetAt(1).Number(3, 3), 200.0);
}

// Another program with the set's file open: the set is left alone and the report says why.
TEST(PeriodEnd, ASetInUseIsLeftAlone) {
    QmSet s(1);
    s.Voucher(1, 1, {{"560201", 0, 200, 0}, {"1001", 0, 0, 200}});
    s.Carry("结转费用", {"5602"}, "3103", 0);
    lg::Connection other;
    ASSERT_TRUE(lg::OpenConnection(other, QmSet::kDb));
    const QStringList before = s.Snapshot();
    const lg::PzQmSetRun r = s.Run(1);
    lg::CloseConnection(other);
    EXPECT_FALSE(r.booksDone);
    EXPECT_EQ(s.Snapshot(), before);
    EXPECT_TRUE(s.Memo().contains("数据库正在被使用")) << s.Shown();
}

// ---- The window --------------------------------------------------------------------------

TEST(PeriodEndWindow, OneSetIsTickedWithItsBookingMonthUnlessTheDemoRuns) {
    QmSet s(3);
    for (bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo" : "operator");
        lg::PzQmDemoMode = demo;
        lg::TfrmPzQm w;
        w.show();
        EXPECT_EQ(w.pnlZT->text(), QStringLiteral("选择账套( 共 1 个)"));
        EXPECT_EQ(w.lstYM0->item(0)->text(), "2024.1");
        EXPECT_EQ(w.lstYM1->item(0)->text(), "2024.3");
        EXPECT_EQ(w.chkLst->item(0)->checkState() == Qt::Checked, !demo);
        if (!demo) {
            EXPECT_EQ(w.edtY->text(), "2024");
            EXPECT_EQ(w.edtM->text(), "3");
            EXPECT_EQ(w.lblYM1->text(), QStringLiteral("2024年4月；"));
            EXPECT_EQ(w.lblYM0->text(), QStringLiteral("2024年3月"));
        }
        EXPECT_TRUE(w.Memo1->toPlainText().contains("●在这里，系统将自动按顺序完成以下流程："));
        w.close();
    }
    lg::PzQmDemoMode = false;
}

TEST(PeriodEndWindow, StartRefusesNoTickedSetAndAMonthThatIsNotANumber) {
    QmSet s(3);
    lg::PzQmDemoMode = true;
    lg::TfrmPzQm w;
    {
        Script script;
        script.Message("请勾选账套，可以多选。");
        w.btnStartClick();
        EXPECT_TRUE(script.Done());
    }
    w.chkLst->item(0)->setCheckState(Qt::Checked);
    for (const char* month : {"3.5", "x", ""}) {
        SCOPED_TRACE(month);
        w.edtM->setText(month);
        Script script;
        script.Message();
        w.btnStartClick();
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(s.BookingMonth(), "2024.3");
    }
    lg::PzQmDemoMode = false;
}

// Two sets of one name: only the ticked one is processed.
TEST(PeriodEndWindow, SetsAreProcessedByTheirRowNotTheirName) {
    QmSet s(3);
    ASSERT_EQ(JcSet::NewSet(JcSet::kZtName), QString("lg2.mdb"));
    JcSet::ExecOn("lgSys.mdb", "update ztGL set jzYear = 2024, jzMonth = 3");
    lg::PzQmDemoMode = true;
    lg::TfrmPzQm w;
    ASSERT_EQ(w.chkLst->count(), 2);
    w.chkLst->item(1)->setCheckState(Qt::Checked);
    Script script;
    script.Message("期末处理已经完成，请看界面上的说明。");
    w.btnStartClick();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(JcSet::RowsOn("lgSys.mdb", "select id || ':' || jzYear || '.' || jzMonth from ztGL order by id"),
              QStringList({"1:2024.3", "2:2024.4"}));
    // The lists show the new booking month, the tick kept.
    EXPECT_EQ(w.lstYM1->item(1)->text(), "2024.4");
    EXPECT_EQ(w.chkLst->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(w.Memo1->toPlainText().count("●账套之："), 1);
    lg::PzQmDemoMode = false;
}

// While a run goes on, pending window messages are let run between the sets: a second Start is
// refused by the disabled controls, and a close waits for the run's end.
TEST(PeriodEndWindow, AStartedRunCannotBeStartedAgainAndAClosingWaitsForIt) {
    QmSet s(3);
    lg::TfrmPzQm w;
    w.show();
    ASSERT_EQ(w.chkLst->item(0)->checkState(), Qt::Checked);
    bool startEnabled = true, closeEnabled = true, stillOpen = false;
    QMetaObject::invokeMethod(
        &w,
        [&] {
            startEnabled = w.btnStart->isEnabled();
            closeEnabled = w.btnClose->isEnabled();
            w.btnStartClick();
            w.reject();
            stillOpen = w.isVisible();
        },
        Qt::QueuedConnection);
    Script script;
    script.Message("期末处理已经完成，请看界面上的说明。");
    w.btnStartClick();
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(startEnabled);
    EXPECT_FALSE(closeEnabled);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(s.BookingMonth(), "2024.4");
    EXPECT_EQ(w.Memo1->toPlainText().count("本次处理共耗时"), 1);
}

// A new user's month: a set of the first accounting system with its shipped definitions and
// report definition, three vouchers of January, closed from the window. Income and expenses end
// at zero, the profit account holds the month's result, the balances agree, and the month's
// report holds the figures worked out by hand.
// The set of a new user of the first system with January's three vouchers: a sale of 5000 at a
// cost of 3000 and wages of 800.
int NewUsersJanuary(lgtest::TempInstall& inst) {
    lg::OperatorRights.clear();
    lg::OperatorName = QStringLiteral("新用户");
    const int id = lgtest::NewSetOfFirstSystem(inst, "新用户账套");
    EXPECT_GT(id, 0);
    const QString db = QStringLiteral("lg%1.mdb").arg(id);
    JcSet::ExecOn(db,
                  "insert into yeGL (year, month, kjdm, JE, ncJE) values (2024, 1, '1405', 10000, 10000),"
                  " (2024, 1, '3001', 10000, 10000)");
    JcSet::ExecOn(db,
                  "insert into pzGL (year, month, day, pzh, XhInPzh, zy, kjdm, jfje, dfje) values"
                  " (2024, 1, 8, 1, 1, '销售', '1001', 5000, 0), (2024, 1, 8, 1, 2, '销售', '5001', 0, 5000),"
                  " (2024, 1, 9, 2, 1, '成本', '5401', 3000, 0), (2024, 1, 9, 2, 2, '成本', '1405', 0, 3000),"
                  " (2024, 1, 20, 3, 1, '工资', '5602002', 800, 0), (2024, 1, 20, 3, 2, '工资', '1001', 0, 800)");
    return id;
}

// January's closing balances that are not zero, as "code|side|balance".
QStringList JanuaryBalances(const QString& db) {
    lg::Query q;
    EXPECT_TRUE(lg::OpenQuery(q, db, "select kjdm, kjfx, jeYE from JDY_YM_Kmfz5 where jeYE <> 0 order by kjdm", "0",
                              "z", "2024", "1"));
    QStringList balances;
    for (q->First(); !q->Eof(); q->Next())
        balances << q->AsString("kjdm") + "|" + q->AsString("kjfx") + "|" + q->AsString("jeYE");
    return balances;
}

TEST(PeriodEnd, ANewUsersMonthClosedEndToEnd) {
    lgtest::TempInstall inst;
    const int id = NewUsersJanuary(inst);
    const QString db = QStringLiteral("lg%1.mdb").arg(id);
    {
        lg::TfrmPzQm w;
        w.show();
        ASSERT_EQ(w.chkLst->item(0)->checkState(), Qt::Checked);
        ASSERT_EQ(w.edtM->text(), "1");
        Script s;
        s.Message("期末处理已经完成，请看界面上的说明。");
        w.btnStartClick();
        EXPECT_TRUE(s.Done());
        EXPECT_FALSE(w.Memo1->toPlainText().contains("▲")) << w.Memo1->toPlainText().toStdString();
        w.close();
    }
    EXPECT_EQ(JcSet::RowsOn("lgSys.mdb", "select jzYear || '.' || jzMonth from ztGL where id = ?", {id}),
              QStringList{"2024.2"});
    // January's closing balances, each on its account's own side: income and expenses at zero,
    // the profit in 本年利润, debit balances equal to credit balances.
    EXPECT_EQ(JanuaryBalances(db), QStringList({"1001|0|4200", "1405|0|7000", "3001|1|10000", "3103|1|1200"}));
    plat::sheet::Workbook report;
    ASSERT_TRUE(report.Load(lg::ReportDir + QStringLiteral("报表_帐套%1_202401.xlsx").arg(id)).ok);
    const plat::sheet::Sheet& profit = report.SheetAt(2);
    EXPECT_EQ(profit.Number(5, 4), 5000.0);   // 营业收入, this month
    EXPECT_EQ(profit.Number(6, 4), 3000.0);   // 营业成本
    EXPECT_EQ(profit.Number(18, 4), 800.0);   // 管理费用
    EXPECT_EQ(profit.Number(36, 4), 1200.0);  // 净利润
    EXPECT_EQ(profit.Number(36, 3), 1200.0);  // the year to date
    const plat::sheet::Sheet& sheet = report.SheetAt(1);
    EXPECT_EQ(sheet.Number(36, 3), 11200.0);  // 资产总计
    EXPECT_EQ(sheet.Number(30, 7), 11200.0);  // 负债和所有者权益总计
    lg::OperatorName.clear();
}

// The shipped carries listed the leaves of the chart, so a detail added later under 管理费用 was
// never carried: the profit was short by its balance and the balance sheet stopped balancing, with
// no word. It is carried now; an expense account that no carry covers is named in the report panel
// and in the closing message.
TEST(PeriodEnd, AnAddedDetailIsCarriedAndAnUncoveredAccountIsNamed) {
    lgtest::TempInstall inst;
    const int id = NewUsersJanuary(inst);
    const QString db = QStringLiteral("lg%1.mdb").arg(id);
    JcSet::ExecOn(db,
                  "insert into kjkmGL (dm, mc, lb, fx, sx, hb, jc, mj) values ('5602017', '网络费', 5, 0, 0, 0, 2, 1),"
                  " ('5712', '罚款支出', 5, 0, 0, 0, 1, 1)");
    JcSet::ExecOn(db,
                  "insert into pzGL (year, month, day, pzh, XhInPzh, zy, kjdm, jfje, dfje) values"
                  " (2024, 1, 21, 4, 1, '网费', '5602017', 100, 0), (2024, 1, 21, 4, 2, '网费', '1001', 0, 100),"
                  " (2024, 1, 22, 5, 1, '罚款', '5712', 50, 0), (2024, 1, 22, 5, 2, '罚款', '1001', 0, 50)");
    {
        lg::TfrmPzQm w;
        w.show();
        Script s;
        s.Message("期末处理已经完成，请看界面上的说明。");
        w.btnStartClick();
        ASSERT_TRUE(s.Done());
        const QString closing = s.Messages().value(0);
        EXPECT_TRUE(closing.contains(QStringLiteral("新用户账套：5712 罚款支出  余额 50"))) << closing.toStdString();
        EXPECT_FALSE(closing.contains(QStringLiteral("5602017")));
        const QString memo = w.Memo1->toPlainText();
        EXPECT_TRUE(memo.contains(QStringLiteral("以下收支科目月末仍有余额，但本月没有任何结转凭证结转它们：")))
            << memo.toStdString();
        EXPECT_TRUE(memo.contains(QStringLiteral("　　5712 罚款支出  余额 50"))) << memo.toStdString();
        w.close();
    }
    // 5602017 went into the profit with the shipped accounts; 5712 stays where it is.
    EXPECT_EQ(JanuaryBalances(db),
              QStringList({"1001|0|4050", "1405|0|7000", "3001|1|10000", "3103|1|1100", "5712|0|50"}));
    lg::OperatorName.clear();
}

}  // namespace
