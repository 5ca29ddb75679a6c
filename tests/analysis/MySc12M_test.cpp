// The twelve-month table on the hand-computed books: the month list, the column arithmetic, the
// months' balances against the period-balance query of each month, the rows and totals of the
// three kinds (a parent with its two children, an account with its subjects: nothing counted
// twice), the monthly openings, the checks before a run, and the export read back by openpyxl.
#include "analysis/MySc12M.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Seam.h"
#include "platform/forms/StringGrid.h"
#include "tests/ledgers/books/LedgerBooks.h"
#include "tests/platform/sheet/OpenpyxlReader.h"
#include "tests/support/QStringPrint.h"

using namespace lg;
using lgtest::LedgerBooks;

namespace {

// Block of slot j, and a group's amount column inside it (0 opening, 1 debit, 2 credit, 3 closing).
int Amount(int slot, int group) { return 12 * slot - 8 + 3 * group + 2; }

QList<Sc12MAccount> Accounts() {
    QList<Sc12MAccount> out;
    lg::Query q;
    EXPECT_TRUE(OpenQuery(q, LedgerBooks::kDb, "select dm, mc, jc, mj from kjkmGL order by dm"));
    for (q->First(); !q->Eof(); q->Next())
        out << Sc12MAccount{q->AsString("dm"), q->AsString("mc"), q->AsInteger("jc"), q->AsBoolean("mj")};
    return out;
}

const QHash<qint64, QString> kNames{{LedgerBooks::kJia, QStringLiteral("甲公司")},
                                    {LedgerBooks::kYi, QStringLiteral("乙公司")}};

Sc12MTable Table(int kind, int level, bool yearly, int month = 2, QStringList ticked = {}) {
    Sc12MBalances data;
    EXPECT_TRUE(data.Load(LedgerBooks::kDb, 2023, 2024));
    Sc12MChoice c;
    c.kind = kind, c.level = level, c.yearly = yearly, c.tickedCodes = ticked;
    c.year = 2024, c.month = month, c.beginYear = 2024, c.beginMonth = 1;
    return BuildSc12MTable(data, c, Accounts(), kNames);
}

// Column 1 of every row, and one column's values, "|"-joined.
QString Names(const Sc12MTable& t) {
    QStringList out;
    for (const QStringList& r : t.rows) out << r[1];
    return out.join('|');
}
QString Column(const Sc12MTable& t, int col) {
    QStringList out;
    for (const QStringList& r : t.rows) out << r[col];
    return out.join('|');
}

TEST(Sc12M, MonthListOfBothKindsWithTheirShownBlocks) {
    const struct {
        const char* what;
        bool calendar;
        int year, month, beginYear, beginMonth;
        QString months;  // slot 0 to 12 as year.month, a "*" after each shown one
    } cases[] = {
        {"March of a set started in March: January and February before it, April on after it", true, 2024, 3, 2024, 3,
         "2023.12 2024.1 2024.2 2024.3* 2024.4 2024.5 2024.6 2024.7 2024.8 2024.9 2024.10 2024.11 2024.12"},
        {"twelve months back from February across the year, the set started in June 2023", false, 2024, 2, 2023, 6,
         "2023.2 2023.3 2023.4 2023.5 2023.6* 2023.7* 2023.8* 2023.9* 2023.10* 2023.11* 2023.12* 2024.1* 2024.2*"},
        {"twelve months back from December, started long before", false, 2024, 12, 2020, 1,
         "2023.12 2024.1* 2024.2* 2024.3* 2024.4* 2024.5* 2024.6* 2024.7* 2024.8* 2024.9* 2024.10* 2024.11* 2024.12*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<Sc12MSlot> list = Build12MonthList(c.calendar, c.year, c.month, c.beginYear, c.beginMonth);
        QStringList shown;
        for (int j = 0; j < list.size(); ++j) {
            shown << QStringLiteral("%1.%2%3").arg(list[j].year).arg(list[j].month).arg(list[j].col ? "*" : "");
            if (list[j].col) {
                EXPECT_EQ(list[j].col, 12 * j - 8);
            }
        }
        EXPECT_EQ(shown.join(' '), c.months);
    }
}

TEST(Sc12M, ColumnArithmetic) {
    // Block 1 is columns 4 to 15; inside a block the groups of quantity, price and amount.
    const struct {
        int col;
        bool quantity, price, amount;
        int group, block;
    } cases[] = {{4, true, false, false, 0, 1},   {5, false, true, false, 0, 1},  {6, false, false, true, 0, 1},
                 {9, false, false, true, 1, 1},   {15, false, false, true, 3, 1}, {16, true, false, false, 0, 2},
                 {147, false, false, true, 3, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        EXPECT_EQ(Sc12IsQuantityCol(c.col), c.quantity);
        EXPECT_EQ(Sc12IsPriceCol(c.col), c.price);
        EXPECT_EQ(Sc12IsAmountCol(c.col), c.amount);
        EXPECT_EQ(Sc12GroupOf(c.col), c.group);
        EXPECT_EQ(Sc12BlockOf(c.col), c.block);
    }
    EXPECT_FALSE(Sc12IsAmountCol(148));
    EXPECT_FALSE(Sc12IsQuantityCol(1));
}

// The months read in one statement give, for every month, what the period-balance query gives.
TEST(Sc12M, MonthsReadAtOnceGiveThePeriodBalancesOfEachMonth) {
    LedgerBooks books;
    LedgerBooks::Voucher(3, 1, {{"2202", LedgerBooks::kJia, 0, 40, 2, 20}, {"1001", 0, 40, 0}});
    Sc12MBalances data;
    ASSERT_TRUE(data.Load(LedgerBooks::kDb, 2024, 2024));
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        lg::Query q;
        ASSERT_TRUE(OpenQuery(q, LedgerBooks::kDb, "select * from JDY_YM_Kmfz5", "0", "z", "2024", QString::number(m)));
        const std::vector<Sc12MRow> rows = data.Month(2024, m);
        ASSERT_EQ(int(rows.size()), q->RecordCount());
        int i = 0;
        for (q->First(); !q->Eof(); q->Next(), ++i) {
            const Sc12MRow& r = rows[size_t(i)];
            EXPECT_EQ(r.kjdm, q->AsString("kjdm"));
            EXPECT_EQ(r.fzdm1, q->AsLargeInt("fzdm1"));
            const struct {
                const char* field;
                double v;
            } fields[] = {{"ncJE", r.f.ncJE},     {"ncSL", r.f.ncSL},     {"JE", r.f.JE},
                          {"SL", r.f.SL},         {"jfjeYJ", r.f.jfjeYJ}, {"dfjeYJ", r.f.dfjeYJ},
                          {"jfslYJ", r.f.jfslYJ}, {"dfslYJ", r.f.dfslYJ}, {"jfjeLJ", r.f.jfjeLJ},
                          {"dfjeLJ", r.f.dfjeLJ}, {"jfslLJ", r.f.jfslLJ}, {"dfslLJ", r.f.dfslLJ},
                          {"jeYE", r.f.jeYE},     {"slYE", r.f.slYE}};
            for (const auto& f : fields) EXPECT_DOUBLE_EQ(f.v, q->AsFloat(f.field)) << r.kjdm.toStdString() << f.field;
        }
    }
}

// A file whose month totals are missing (one that may not be written keeps going without them)
// gives the same months from its lines.
TEST(Sc12M, MonthsFromTheLinesWithoutMonthTotals) {
    LedgerBooks books;
    LedgerBooks::Voucher(3, 1, {{"2202", LedgerBooks::kJia, 0, 40.25, 2.5, 16.1}, {"1001", 0, 40.25, 0}});
    auto dump = [] {
        Sc12MBalances data;
        EXPECT_TRUE(data.Load(LedgerBooks::kDb, 2024, 2024));
        QStringList out;
        for (int m = 1; m <= 12; ++m)
            for (const Sc12MRow& r : data.Month(2024, m))
                out << QStringLiteral("%1 %2/%3 %4 %5 %6 %7 %8")
                           .arg(m)
                           .arg(r.kjdm)
                           .arg(r.fzdm1)
                           .arg(r.f.JE)
                           .arg(r.f.jfjeYJ)
                           .arg(r.f.dfslLJ)
                           .arg(r.f.jeYE)
                           .arg(r.f.slYE);
        return out;
    };
    const QStringList withTotals = dump();
    ASSERT_FALSE(withTotals.isEmpty());
    LedgerBooks::Exec("DROP TABLE pzYmGL", {});
    EXPECT_EQ(dump(), withTotals);
    EXPECT_FALSE(TableExists(LedgerBooks::kDb, QStringLiteral("pzYmGL")));
}

TEST(Sc12M, AccountsByLevelWithTotalsThatCountAParentOnce) {
    LedgerBooks books;
    const int closingFeb = Amount(2, 3);
    {
        SCOPED_TRACE("every level: 1002 and its two children are listed");
        const Sc12MTable t = Table(kSc12Accounts, 0, true);
        EXPECT_EQ(Names(t), QStringLiteral("1001  库存现金|1002  银行存款|100201  工行|100202  建行|1003  其他货币资金|"
                                           "1221  其他应收款|2202  应付账款|2241  其他应付款"));
        EXPECT_EQ(Column(t, closingFeb), "1170|520|550|-30|7||490|");
        // 1170 + 550 − 30 + 7 + 490: the parent 1002 (520) is in its children.
        EXPECT_EQ(t.totals[closingFeb], "2187");
        EXPECT_EQ(t.totals[1], QStringLiteral("合计"));
        // Amounts only: no quantity or price is written, the totals' quantity is 0.
        EXPECT_EQ(Column(t, closingFeb - 2), "|||||||");
        EXPECT_EQ(t.totals[closingFeb - 2], "0");
        // Yearly: the debit of February is that of the year to date, the opening the year's.
        EXPECT_EQ(t.rows[0][Amount(2, 1)], "230");
        EXPECT_EQ(t.rows[0][Amount(2, 0)], "1000");
        // Months after the chosen one stay empty.
        EXPECT_EQ(Column(t, Amount(3, 3)), "|||||||");
        EXPECT_EQ(t.rows[0][kSc12CodeCol], "1001");
    }
    {
        SCOPED_TRACE("level 1: the parent alone, with its children's figures");
        const Sc12MTable t = Table(kSc12Accounts, 1, true);
        EXPECT_EQ(Column(t, kSc12CodeCol), "1001|1002|1003|1221|2202|2241");
        EXPECT_EQ(t.totals[closingFeb], "2187");
    }
}

TEST(Sc12M, MonthlyOpeningsFollowTheClosingBeforeAndJanuaryTheYearStart) {
    LedgerBooks books;
    const Sc12MTable t = Table(kSc12Accounts, 1, false, 4);
    ASSERT_EQ(t.rows[0][kSc12CodeCol], "1001");
    const QStringList& cash = t.rows[0];
    EXPECT_EQ(cash[Amount(1, 0)], "1000");
    EXPECT_EQ(cash[Amount(1, 1)], "200");
    EXPECT_EQ(cash[Amount(1, 2)], "50");
    EXPECT_EQ(cash[Amount(1, 3)], "1150");
    for (int j = 2; j <= 4; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(cash[Amount(j, 0)], cash[Amount(j - 1, 3)]);
    }
    // March has no vouchers; April's credit is its own.
    EXPECT_EQ(cash[Amount(3, 1)], "");
    EXPECT_EQ(cash[Amount(4, 2)], "100");
    EXPECT_EQ(cash[Amount(4, 3)], "1070");
}

TEST(Sc12M, SubjectsOfTheTickedAccountsOnly) {
    LedgerBooks books;
    // 甲公司 also under 1221, which is not ticked: its 5 stays out.
    LedgerBooks::Voucher(2, 9, {{"1221", LedgerBooks::kJia, 5, 0, 1, 5}, {"1001", 0, 0, 5}});
    LedgerBooks::Voucher(2, 10, {{"2202", LedgerBooks::kYi, 0, 20, 4, 5}, {"1001", 0, 20, 0}});
    const Sc12MTable t = Table(kSc12Subjects, 0, true, 2, {"2202"});
    EXPECT_EQ(Names(t), QStringLiteral("甲公司|乙公司"));
    EXPECT_EQ(Column(t, kSc12IdCol), "1|2");
    const int closing = Amount(2, 3);
    EXPECT_EQ(Column(t, closing), "500|10");
    // Quantities and prices: 乙公司's credit of 4 units on a credit account.
    EXPECT_EQ(t.rows[1][closing - 2], "4");
    EXPECT_EQ(t.rows[1][closing - 1], "2.5");
    EXPECT_EQ(t.rows[1][Amount(2, 2) - 2], "4");
    EXPECT_EQ(t.totals[closing], "510");
    EXPECT_EQ(t.totals[closing - 2], "4");
    EXPECT_EQ(t.totals[closing - 1], "127.5");
}

TEST(Sc12M, AccountsWithTheirSubjectsCountTheAccountRowOnce) {
    LedgerBooks books;
    const Sc12MTable t = Table(kSc12Both, 0, true);
    const QString names = Names(t);
    EXPECT_TRUE(names.contains(QStringLiteral("2202  应付账款|2202  应付账款  甲公司|2202  应付账款  乙公司")))
        << names.toStdString();
    const int closing = Amount(2, 3);
    int row2202 = -1;
    for (int i = 0; i < t.rows.size(); ++i)
        if (t.rows[i][1] == QStringLiteral("2202  应付账款")) row2202 = i;
    ASSERT_GE(row2202, 0);
    EXPECT_EQ(t.rows[row2202][kSc12IdCol], "0");
    EXPECT_EQ(t.rows[row2202][closing], "490");
    EXPECT_EQ(t.rows[row2202 + 1][closing], "500");
    EXPECT_EQ(t.rows[row2202 + 2][closing], "-10");
    // The same total as the accounts alone: 2202 only through its subjects, 1002 through its children.
    EXPECT_EQ(t.totals[closing], "2187");
}

// A line of 2202 without a subject belongs to the account's own row, above its subjects' rows:
// the total keeps it, as the accounts alone do.
TEST(Sc12M, AnAccountsLinesWithoutASubjectStayInTheTotals) {
    LedgerBooks books;
    LedgerBooks::Voucher(2, 8, {{"1001", 0, 7, 0}, {"2202", 0, 0, 7}});
    const int closing = Amount(2, 3);
    const Sc12MTable both = Table(kSc12Both, 0, true);
    EXPECT_EQ(both.totals[closing], Table(kSc12Accounts, 0, true).totals[closing]);
    EXPECT_EQ(both.totals[closing], "2201");  // 2187 + 7 in cash + 7 owed
}

TEST(Sc12M, ChecksBeforeARun) {
    const struct {
        const char* what;
        int year, month, kind, levelIndex, ticked;
        QString message;
    } cases[] = {
        {"before the start month", 2024, 2, kSc12Accounts, 4, 0, QStringLiteral("时间不要早于启用年月！")},
        {"no kind", 2024, 3, -1, 4, 0, QStringLiteral("请选择科目组合类别！")},
        {"no level", 2024, 3, kSc12Both, -1, 0, QStringLiteral("请选择科目！")},
        {"no account ticked", 2024, 3, kSc12Subjects, -1, 0, QStringLiteral("请勾择科目！")},
        {"the start month itself", 2024, 3, kSc12Subjects, -1, 1, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Check12MonthInputs(c.year, c.month, 2024, 3, c.kind, c.levelIndex, c.ticked), c.message);
    }
}

TEST(Sc12M, WindowRunsAndExportsTheShownColumnsOnly) {
    LedgerBooks books;
    LedgerBooks::Register(QStringLiteral("样板账套"), 1, 2, "422");
    TfrmSc12M frm;
    ASSERT_EQ(frm.cmbZT->count(), 1);
    frm.cmbZT->setCurrentIndex(0);
    frm.cmbZTSelect();
    EXPECT_EQ(frm.edtM->text(), "2");
    EXPECT_EQ(frm.chkLstKjkm1->count(), 1);  // 2202 carries the attribute 单位
    {
        plat::seam::Script s;
        s.Message(QStringLiteral("请选择科目组合类别！"));
        frm.btnYesClick();
        EXPECT_TRUE(s.Done());
    }
    frm.rdoGrpKj_Fz->Click(kSc12Accounts);
    frm.rdoGrpKj_Fz0->SetItemIndex(0);
    frm.btnYesClick();
    plat::StringGrid* g = frm.StringGrid1;
    ASSERT_EQ(g->RowCount(), 4 + 6 + 1);
    EXPECT_EQ(g->Cells(1, 4), QStringLiteral("1001  库存现金"));
    EXPECT_EQ(g->Cells(1, 10), QStringLiteral("合计"));
    EXPECT_EQ(g->Cells(Amount(2, 3), 10), "2187");
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("2024年1月"));
    EXPECT_EQ(g->Cells(6, 2), QStringLiteral("年初余额"));
    EXPECT_EQ(g->ColWidths(4), 0);  // amounts only
    // Only January and the closing groups.
    for (int k = 1; k < 12; ++k) frm.chkM[k]->setChecked(false);
    for (QCheckBox* c : {frm.chkQcYe, frm.chkJF, frm.chkDF}) c->setChecked(false);
    frm.Apply12MonthColumnFilters();

    QTemporaryDir out;
    const QString file = out.path() + QStringLiteral("/样板账套_科目12个月数据表.xlsx");
    {
        plat::seam::Script s;
        s.Folder(out.path());
        s.Message(QStringLiteral("导出完毕！"));
        frm.btnToXlsClick();
        EXPECT_TRUE(s.Done());
    }
    QString err;
    const QJsonObject book = lgtest::ReadWithOpenpyxl(file, &err);
    ASSERT_FALSE(book.isEmpty()) << err.toStdString();
    const QJsonObject cells = book["sheets"].toArray()[0].toObject()["cells"].toObject();
    auto at = [&](const char* name) -> QJsonValue { return cells[name].toObject()["value"]; };
    // Row number, name, then January's closing amount: nothing of the hidden columns.
    EXPECT_EQ(at("C5").toString(), QStringLiteral("1001  库存现金"));
    EXPECT_EQ(at("D3").toString(), QStringLiteral("月末余额"));
    EXPECT_EQ(at("D5").toDouble(), 1150);
    EXPECT_EQ(at("C11").toString(), QStringLiteral("合计"));
    EXPECT_EQ(at("D11").toDouble(), 2367);
    EXPECT_TRUE(at("E5").isNull());
    // An existing file is asked about first; "No" leaves it alone.
    plat::seam::Script s;
    s.Folder(out.path());
    s.Question(QStringLiteral("已存在"), false);
    frm.btnToXlsClick();
    EXPECT_TRUE(s.Done());
}

}  // namespace
