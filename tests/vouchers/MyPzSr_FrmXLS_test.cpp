// Voucher lines imported from a workbook: a clean import read back line by line, every refusal of
// the frame and of voucher entry's rules over a table leaving the set as it was, the questions on
// months outside the booking month, a failure at the last line, the dialog, and a round trip of
// one set's lines into another that gives the same month trial balance.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/MyNumbers.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyRights.h"
#include "tests/setup/MyJcKjFz_fixture.h"
#include "tests/setup/XlsImport_fixture.h"
#include "vouchers/MyPzSrLines.h"
#include "vouchers/MyPzSr_FrmXLS.h"

namespace {

using lgtest::Header;
using lgtest::JcSet;
using lgtest::SheetRow;
using plat::seam::Script;

const QVariant E;
std::string J(const QStringList& rows) { return rows.join('\n').toStdString(); }

// The layout of the voucher sample, with the account name the import ignores.
const SheetRow kPzHeader =
    Header({"年", "月", "日", "凭证号", "附件数", "摘要", "会计科目代码", "会计科目名称", "辅助科目名称", "借方数量",
            "借方单价", "借方金额", "贷方数量", "贷方单价", "贷方金额", "制单人"});

// A line: year, month, day, number, summary, code, subject, debit, credit.
SheetRow Line(int y, int m, const QVariant& d, int n, const QString& zy, const QString& code, const QVariant& fz,
              const QVariant& jf, const QVariant& df) {
    return {y, m, d, n, 1, zy, code, "名称", fz, E, E, jf, E, E, df, "张会计"};
}

class PzXls : public ::testing::Test {
protected:
    std::unique_ptr<JcSet> set;
    void Make(const QString& month = "1") {
        set = std::make_unique<JcSet>("4222", month);
        set->StandardChart();
        lg::OperatorRights.clear();
        lg::OperatorName = "会计甲";
        lg::SetXlsLevels("4222");
        lg::XlsBeginYear = 2024;
        lg::XlsBeginMonth = month.toInt();
        lg::XlsJzYear = 2024;
        lg::XlsJzMonth = 5;
        lg::XlsImportYear = 2024;
        lg::XlsImportMonthFrom = 5;
        lg::XlsImportMonthTo = 5;
    }
    void TearDown() override { lg::OperatorName.clear(); }
    QString Book(const QList<SheetRow>& rows) const { return lgtest::WriteSheet(set->Root() + "pz.xlsx", rows); }
    bool Import(const QString& path) const { return lg::ImportPzFromXls(path, JcSet::kDb); }
};

TEST_F(PzXls, LinesOfTheRangeAreWrittenWithTheOperatorAsMaker) {
    Make();
    SheetRow qty = Line(2024, 5, 28, 20, "领料", "1403", "钢材", 100, E);
    qty[9] = 3;
    qty[10] = 33.3333;
    const QString path =
        Book({kPzHeader, Line(2024, 5, 27, 19, "销售", "1122", "甲公司", 100.004, E),
              Line(2024, 5, E, 19, "销售", "5001", E, E, 100), qty, Line(2024, 5, 28, 20, "领料", "1602", E, E, 100),
              Line(2024, 6, 1, 1, "下月", "1602", E, 5, E),      // outside the range: checked, not written
              Line(2024, 5, 29, 19, "补记", "560201", E, 7, E),  // voucher 19 again, further down
              Line(2024, 5, 29, 19, "补记", "1602", E, E, 7)});
    Script s;
    s.Message("导入完毕！共导入【3】份凭证");
    ASSERT_TRUE(Import(path));
    EXPECT_TRUE(lg::XlsImportDone);
    const qint64 jia = set->Int("select id from fzkmGL where bh = 7 and mc = '甲公司'");
    const qint64 steel = set->Int("select id from fzkmGL where bh = 3 and mc = '钢材'");
    EXPECT_GT(jia, 0);
    EXPECT_GT(steel, 0);
    EXPECT_EQ(
        J(set->Rows(
            "select year, month, day, pzh, XhInPzh, fjs, zy, kjdm, kjsx, fzdm1, fzsx, jfsl, jfdj, jfje, dfje, zdRen "
            "from pzGL order by id")),
        J({QStringLiteral("2024|5|27|19|2|1|销售|1122|7|%1|0|0|0|100|0|会计甲").arg(jia),
           "2024|5|1|19|3|1|销售|5001|0|0|0|0|0|0|100|会计甲",
           QStringLiteral("2024|5|28|20|4|1|领料|1403|3|%1|0|3|33.3333|100|0|会计甲").arg(steel),
           "2024|5|28|20|5|1|领料|1602|0|0|0|0|0|0|100|会计甲", "2024|5|29|19|7|1|补记|560201|0|0|0|0|0|7|0|会计甲",
           "2024|5|29|19|8|1|补记|1602|0|0|0|0|0|0|7|会计甲"}));
    // The same workbook again stops at the first number it wrote.
    const QStringList after = set->Snapshot();
    Script again;
    again.Message("要导入的凭证号已经存在：2024.5#19\r\r请检查：第 2 行");
    EXPECT_FALSE(Import(path));
    EXPECT_EQ(J(set->Snapshot()), J(after));
}

TEST_F(PzXls, EachRefusalLeavesTheSetAsItWas) {
    Make("3");
    set->Pz("1602", 0, 0, 1, 0);  // 2024.1 #1 exists
    set->Exec("UPDATE pzGL SET month = 5, pzh = 9");
    // A good voucher whose subject the set lacks comes first: nothing of it may stay.
    const QList<SheetRow> good = {Line(2024, 5, 1, 1, "好", "1122", "新公司", 10, E),
                                  Line(2024, 5, 1, 1, "好", "5001", E, E, 10)};
    SheetRow badQty = Line(2024, 5, 1, 2, "数量", "1403", "钢材", 100, E);
    badQty[9] = 3;
    badQty[10] = 33.35;
    SheetRow text = Line(2024, 5, 1, 2, "x", "1602", E, "一百", E);
    struct Case {
        const char* name;
        QList<SheetRow> rows;
        const char* message;
    } cases[] = {
        {"empty year", {Line(2024, 5, 1, 2, "x", "1602", E, 1, E)}, ""},  // replaced below
        {"zero number",
         {Line(2024, 5, 1, 0, "x", "1602", E, 1, E)},
         "以下几列的内容不能为 0：年、月、凭证号！\r\r请检查：第 4 行"},
        {"month", {Line(2024, 13, 1, 2, "x", "1602", E, 1, E)}, "月份非法[不在 1--12 之间]！\r\r请检查：第 4 行"},
        {"before the start",
         {Line(2024, 2, 1, 2, "x", "1602", E, 1, E)},
         "要导入的年月不能早于账套的启用年月！\r\r请检查：第 4 行"},
        {"no amounts", {Line(2024, 5, 1, 2, "x", "1602", E, E, E)}, "借贷方金额不能都是0或空！\r\r请检查：第 4 行"},
        {"a thousandth",
         {Line(2024, 5, 1, 2, "x", "1602", E, 0.001, E), Line(2024, 5, 1, 2, "x", "5001", E, E, 0.001)},
         "对[第 4 行]的提醒：\n\n不允许借贷方都为 0 ！"},
        {"not a number", {text}, "【借方金额】列的内容必须是数字：一百\r\r请检查：第 4 行"},
        {"length", {Line(2024, 5, 1, 2, "x", "16021", E, 1, E)}, "会计科目代码[16021]不符合编码规则(长度不对)！"},
        {"no leaf", {Line(2024, 5, 1, 2, "x", "1002", E, 1, E)}, "账套中不存在末级为该代码的会计科目"},
        {"name without attribute",
         {Line(2024, 5, 1, 2, "x", "1602", "甲", 1, E)},
         "代码为：1602的会计科目并没有设置属性"},
        {"attribute without name", {Line(2024, 5, 1, 2, "x", "1122", E, 1, E)}, "代码为：1122的会计科目设置了属性"},
        {"asterisk",
         {Line(2024, 5, 1, 2, "x", "1122", "甲*", 1, E)},
         "辅助科目名称不能含有以下字符：*  % \r\r请检查：第 4 行"},
        {"number exists",
         {Line(2024, 5, 1, 9, "x", "1602", E, 1, E)},
         "要导入的凭证号已经存在：2024.5#9\r\r请检查：第 4 行"},
        {"day",
         {Line(2024, 5, 32, 2, "x", "1602", E, 1, E), Line(2024, 5, 1, 2, "x", "5001", E, E, 1)},
         "【日】列的内容必须是 1 到 31 之间的整数：32\r\r请检查：第 4 行"},
        {"unbalanced",
         {Line(2024, 5, 1, 2, "x", "1602", E, 1, E), Line(2024, 5, 1, 2, "x", "5001", E, E, 2)},
         "借贷方不平衡 ！\r\r凭证：2024.5#2\r借方合计＝1，贷方合计＝2"},
        {"quantity and price",
         {badQty, Line(2024, 5, 1, 2, "x", "5001", E, E, 100)},
         "借方金额 ≠借方数量(或外币) ×借方单价(或汇率)\n100≠3×33.35"},
        {"summary",
         {Line(2024, 5, 1, 2, QString(31, QChar(0x6458)), "1602", E, 1, E)},
         "【摘要】列的内容太长，不能超过 60 个字节"},
    };
    cases[0].rows[0][0] = E;
    cases[0].message = "以下几列的内容不能为空：年、月、凭证号、会计科目代码\r\r请检查：第 4 行";
    const QStringList before = set->Snapshot();
    const QStringList fz = set->Rows("select * from fzkmGL");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        s.Message(c.message);
        EXPECT_FALSE(Import(Book(QList<SheetRow>{kPzHeader} + good + c.rows)));
        EXPECT_FALSE(lg::XlsImportDone);
        EXPECT_EQ(J(set->Snapshot()), J(before));
        EXPECT_EQ(J(set->Rows("select * from fzkmGL")), J(fz));
    }
    {
        SCOPED_TRACE("two rows");
        Script s;
        s.Message("要导入的 Excel 文件的第一张 sheet 的行数[少于3行]太少，不予导入！");
        EXPECT_FALSE(Import(Book({kPzHeader, good[0]})));
    }
    {
        SCOPED_TRACE("no maker column");
        SheetRow header = kPzHeader;
        header[15] = "制单";
        Script s;
        s.Message("要导入的 Excel 文件的第一行必须存在以下列名：");
        EXPECT_FALSE(Import(Book(QList<SheetRow>{header} + good)));
    }
    EXPECT_EQ(J(set->Snapshot()), J(before));
}

// Symptom: a voucher number 2147483648 was stored as 2147483647 (and the next number overflowed),
// the day "2024-03-05" as 1, the year 2024.5 as 2024, and a voucher of 1e17 overflowed the month
// totals. Cause: whole numbers were clamped or cut to what was read, and amounts had no bound.
TEST_F(PzXls, ValuesTheirFieldCannotTakeAreRefusedNamingTheRowAndTheColumn) {
    Make("3");
    const QList<SheetRow> good = {Line(2024, 5, 1, 1, "好", "1602", E, 10, E),
                                  Line(2024, 5, 1, 1, "好", "5001", E, E, 10)};
    auto row = [](int col, const QVariant& v, const QVariant& jf = 1, const QVariant& df = E) {
        SheetRow r = Line(2024, 5, 1, 2, "x", "1602", E, jf, df);
        if (col >= 0) r[col] = v;
        return r;
    };
    const struct {
        const char* name;
        SheetRow row;
        const char* message;
    } cases[] = {
        {"number 2147483648", row(3, 2147483648.0), "【凭证号】列的内容必须是 1 到 99999999 之间的整数：2147483648"},
        {"a negative number", row(3, -3), "【凭证号】列的内容必须是 1 到 99999999 之间的整数：-3"},
        {"a date as text in the day", row(2, "2024-03-05"), "【日】列的内容必须是整数：2024-03-05"},
        {"year 2024.5", row(0, 2024.5), "【年】列的内容必须是整数：2024.5"},
        {"year 1e10", row(0, 1e10), "【年】列的内容必须是 1000 到 9999 之间的整数：10000000000"},
        {"month as text", row(1, "五月"), "【月】列的内容必须是整数：五月"},
        {"attachments 1.5", row(4, 1.5), "【附件数】列的内容必须是整数：1.5"},
        {"debit 1e17", row(-1, E, 1e17), "【借方金额】的数值 1e+17 超出范围"},
        {"credit 1e308", row(-1, E, E, 1e308), "【贷方金额】的数值 1e+308 超出范围"},
    };
    SheetRow bigQty = row(9, 1e10);
    const QStringList before = set->Snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        s.Message(c.message);
        EXPECT_FALSE(Import(Book(QList<SheetRow>{kPzHeader} + good + QList<SheetRow>{c.row})));
        EXPECT_TRUE(s.Messages().join("\n").contains("请检查：第 4 行")) << s.Messages().join("\n").toStdString();
        EXPECT_EQ(J(set->Snapshot()), J(before));
    }
    {
        SCOPED_TRACE("a quantity of 1e10");
        Script s;
        s.Message(
            "【借方数量】的数值 10000000000 超出范围，数量的绝对值不能超过 999,999,999.9999！\r\r请检查：第 4 行");
        EXPECT_FALSE(Import(Book(QList<SheetRow>{kPzHeader} + good + QList<SheetRow>{bigQty})));
    }
    EXPECT_EQ(J(set->Snapshot()), J(before));
}

// Months after the booking month and months already closed get voucher entry's questions, once.
TEST_F(PzXls, MonthsOutsideTheBookingMonthAreAskedAbout) {
    Make();
    lg::XlsImportMonthFrom = 4;
    lg::XlsImportMonthTo = 6;
    const QString path =
        Book({kPzHeader, Line(2024, 4, 1, 1, "a", "1602", E, 1, E), Line(2024, 4, 1, 1, "a", "5001", E, E, 1),
              Line(2024, 6, 1, 1, "b", "1602", E, 2, E), Line(2024, 6, 1, 1, "b", "5001", E, E, 2),
              Line(2024, 6, 2, 2, "c", "1602", E, 3, E), Line(2024, 6, 2, 2, "c", "5001", E, E, 3)});
    {
        Script s;
        s.Question("要导入的凭证所在的月份：2024.6\n\n你所输入的日期不是记账年月", false);
        EXPECT_FALSE(Import(path));
        EXPECT_EQ(set->Int("select count(*) from pzGL"), 0);
    }
    {
        Script s;
        s.Question("要导入的凭证所在的月份：2024.6\n\n你所输入的日期不是记账年月", true)
            .Question("要导入的凭证所在的月份：2024.4\n\n该凭证是已经结账(即【期末处理】)过的月份，保存吗？", false);
        EXPECT_FALSE(Import(path));
        EXPECT_EQ(set->Int("select count(*) from pzGL"), 0);
    }
    Script s;
    s.Question("2024.6", true).Question("2024.4", true).Message("导入完毕！共导入【3】份凭证");
    EXPECT_TRUE(Import(path));
    EXPECT_EQ(set->Int("select count(*) from pzGL"), 6);
}

TEST_F(PzXls, AFailureAtTheLastLineLeavesNothingWritten) {
    Make();
    const QString path =
        Book({kPzHeader, Line(2024, 5, 1, 1, "a", "1122", "新公司", 1, E), Line(2024, 5, 1, 1, "a", "5001", E, E, 1),
              Line(2024, 5, 1, 2, "b", "1602", E, 2, E), Line(2024, 5, 1, 2, "b", "5001", E, E, 2)});
    set->FailOnWrite("INSERT ON pzGL", 4);
    const QStringList before = set->Snapshot();
    Script s;
    s.Message("导入失败！第 5 行无法写入，原因如下：");
    EXPECT_FALSE(Import(path));
    EXPECT_EQ(J(set->Snapshot()), J(before));
    EXPECT_EQ(set->Int("select count(*) from fzkmGL where mc = '新公司'"), 0);
}

TEST_F(PzXls, ImportingNeedsTheRightToEnterVouchers) {
    Make();
    lg::OperatorRights = QString(128, '1');
    lg::OperatorRights[lg::RightsRowOf(52) - 1] = '0';
    Script s;
    s.Message("对不起！你没有");
    EXPECT_FALSE(Import(
        Book({kPzHeader, Line(2024, 5, 1, 1, "a", "1602", E, 1, E), Line(2024, 5, 1, 1, "a", "5001", E, E, 1)})));
    lg::OperatorRights.clear();
    EXPECT_EQ(set->Int("select count(*) from pzGL"), 0);
}

TEST_F(PzXls, TheDialogTakesItsRangeAndImportsOnce) {
    Make();
    const QString path =
        Book({kPzHeader, Line(2024, 5, 1, 1, "a", "1602", E, 1, E), Line(2024, 5, 1, 1, "a", "5001", E, E, 1)});
    lg::PzXlsDbName = JcSet::kDb;
    lg::PzXlsKjgs = "4222";
    lg::PzXlsBeginYear = 2024;
    lg::PzXlsBeginMonth = 1;
    lg::PzXlsJzYear = 2024;
    lg::PzXlsJzMonth = 5;
    lg::TfrmPzSr_FrmXLS dialog;
    Script s;
    s.Modal("lg::TfrmPzSr_FrmXLS", [&](plat::Form&) {
        Script d;
        d.Message("请选择一个 Excel 文件，以便导入。").OpenFile(path).Message("请输入合适的年、起止月份。");
        lgtest::Click(dialog.btnYES);
        lgtest::Click(dialog.btnExcel);
        lgtest::Click(dialog.btnYES);
        dialog.edtY->setText("2024");
        dialog.edtM1->setText("5");
        dialog.edtM2->setText("5");
        d.Message("导入完毕！共导入【1】份凭证");
        lgtest::Click(dialog.btnYES);
        EXPECT_FALSE(dialog.btnYES->isEnabled());
        EXPECT_TRUE(lg::PzXlsDone);
        EXPECT_EQ(lg::XlsImportYear, 2024);
        EXPECT_EQ(lg::XlsMaxKjdmLength, 10);
        return plat::mrCancel;
    });
    dialog.ShowModal();
    EXPECT_EQ(set->Int("select count(*) from pzGL"), 2);
    lg::PzXlsDone = false;
}

// The lines of one set, written in the layout of the voucher sample and imported into another
// set with the same chart, give the same month trial balance there.
TEST_F(PzXls, ARoundTripGivesTheSameTrialBalance) {
    Make();
    const qint64 jia = set->Fz(7, "甲公司");
    const qint64 steel = set->Fz(3, "钢材");
    auto line = [&](int day, int pzh, int xh, const QString& kjdm, int kjsx, qint64 fz, double jf, double df,
                    double sl = 0) {
        set->Exec(
            "INSERT INTO pzGL (year, month, day, pzh, XhInPzh, zy, kjdm, kjsx, fzdm1, jfje, dfje, jfsl, jfdj) "
            "VALUES (2024, 5, ?, ?, ?, '摘要', ?, ?, ?, ?, ?, ?, ?)",
            {day, pzh, xh, kjdm, kjsx, fz, jf, df, sl, sl == 0 ? 0.0 : lg::RoundTo(jf / sl, 4)});
    };
    line(3, 1, 1, "1122", 7, jia, 1170.5, 0);
    line(3, 1, 2, "5001", 0, 0, 0, 1000);
    line(3, 1, 3, "22210101", 0, 0, 0, 170.5);
    line(9, 2, 1, "1403", 3, steel, 300, 0, 4);
    line(9, 2, 2, "1122", 7, jia, 0, 300);
    // The source's lines as a sheet of the voucher sample's layout.
    QList<SheetRow> rows = {kPzHeader};
    lg::Query q;
    ASSERT_TRUE(lg::OpenQuery(q, JcSet::kDb,
                              "select p.*, coalesce(f.mc, '') as fzmc from pzGL p left join fzkmGL f on f.id = p.fzdm1 "
                              "order by p.pzh, p.XhInPzh"));
    for (q->First(); !q->Eof(); q->Next())
        rows << SheetRow{q->AsInteger("year"), q->AsInteger("month"), q->AsInteger("day"), q->AsInteger("pzh"),
                         q->AsInteger("fjs"),  q->AsString("zy"),     q->AsString("kjdm"), "",
                         q->AsString("fzmc"),  q->AsFloat("jfsl"),    q->AsFloat("jfdj"),  q->AsFloat("jfje"),
                         q->AsFloat("dfsl"),   q->AsFloat("dfdj"),    q->AsFloat("dfje"),  q->AsString("zdRen")};
    const QString path = Book(rows);
    // A second set with the same chart, no subjects.
    const QString other = JcSet::NewSet("目标账套");
    for (const QString& r : set->Rows("select dm, mc, lb, fx, sx, hb, jc, mj from kjkmGL")) {
        const QStringList f = r.split('|');
        JcSet::ExecOn(other, "INSERT INTO kjkmGL (dm, mc, lb, fx, sx, hb, jc, mj) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                      {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
    }
    {
        Script s;
        s.Message("导入完毕！共导入【2】份凭证");
        ASSERT_TRUE(lg::ImportPzFromXls(path, other));
    }
    auto balance = [](const QString& db) {
        lg::Query b;
        QStringList out;
        EXPECT_TRUE(lg::OpenQuery(
            b, db,
            "select k.kjdm, coalesce(f.mc, '') as fz, k.jfjeYJ, k.dfjeYJ, k.jeYE, k.slYE from JDY_YM_Kmfz5 k "
            "left join fzkmGL f on f.id = k.fzdm1 order by k.kjdm, fz",
            "0", "z", "2024", "5"));
        for (b->First(); !b->Eof(); b->Next()) {
            QStringList f;
            for (int i = 0; i < b->FieldCount(); ++i) f << b->AsString(i);
            out << f.join("|");
        }
        return out;
    };
    const QStringList source = balance(JcSet::kDb);
    EXPECT_EQ(source.size(), 4);
    EXPECT_EQ(J(balance(other)), J(source));
}

}  // namespace

namespace {

// The import and voucher entry hold a line's quantity × price to one rule: a price 0.01 off the
// amount's own is accepted by both (the import used to refuse some of these on rounding noise).
TEST(PzXlsRules, QuantityTimesPriceAgreesWithVoucherEntryAtTheTolerance) {
    const struct {
        const char* name;
        double amount, quantity, price;
        bool fits;
    } cases[] = {
        {"exact", 100, 4, 25, true},      {"0.01 above", 100.03, 1, 100.02, true}, {"0.01 below", 2.01, 1, 2.02, true},
        {"beyond", 100, 3, 33.35, false}, {"no quantity", 100, 0, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lg::QuantityFits(c.amount, c.quantity, c.price), c.fits);
        lg::XlsPzLine debit, credit;
        debit.row = 2;
        credit.row = 3;
        debit.year = credit.year = 2024;
        debit.month = credit.month = 5;
        debit.pzh = credit.pzh = 1;
        debit.jfje = c.amount;
        debit.jfsl = c.quantity;
        debit.jfdj = c.price;
        credit.dfje = c.amount;
        QList<lg::XlsPzLine> lines{debit, credit};
        Script s;
        if (!c.fits) s.Message("借方金额 ≠借方数量(或外币) ×借方单价(或汇率)");
        EXPECT_EQ(lg::CheckImportedVoucherLines(lines, 2024, 1, 2024, 5), c.fits);
        EXPECT_TRUE(s.Done()) << lgtest::Shown(s);
    }
}

}  // namespace
