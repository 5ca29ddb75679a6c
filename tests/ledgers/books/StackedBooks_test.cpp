// The book queries read their lines once and take the opening and total rows from the balances
// and the month totals. Their rows must be exactly those of the forms that built each book on
// the one below it (zbzz13 over zbmxA13 over zbmf14, every line grouped at each step), kept
// under data/ as the reference: a generated year of a few thousand lines over accounts of both
// sides, leaves below parents, auxiliary subjects with quantities, opening rows and every month.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "core/MyDBUtils.h"
#include "ledgers/books/MyLedgerRows.h"
#include "platform/db/SavedQueryText.h"
#include "tests/core/TempInstall.h"
#include "tests/support/QStringPrint.h"

using namespace lg;

namespace {

constexpr const char* kDb = "lg7.mdb";

// The reference forms as saved queries "stacked_<name>", each reading the stacked form below it.
bool AddStackedForms(plat::Connection& c) {
    for (const char* name : {"zbmf14", "zbmxA13", "zbzz13"}) {
        QFile f(QStringLiteral(LG_SOURCE_DIR "/tests/ledgers/books/data/stacked_%1.sql").arg(QLatin1String(name)));
        if (!f.open(QIODevice::ReadOnly)) return false;
        plat::db::SavedQueryText q = plat::db::ParseSavedQueryText(QString::fromUtf8(f.readAll()));
        q.sql.replace(QRegularExpression(QStringLiteral("\\bFROM (zbmf14|zbmxA13)\\b")),
                      QStringLiteral("FROM stacked_\\1"));
        if (!c.Exec("INSERT INTO lgQueries(name, params, sql) VALUES (?, ?, ?)",
                    {QStringLiteral("stacked_") + QLatin1String(name), q.params, q.sql}))
            return false;
    }
    return true;
}

// A repeatable stream of numbers.
struct Lcg {
    quint32 s = 12345;
    int Next(int n) {
        s = s * 1103515245u + 12345u;
        return int((s >> 8) % quint32(n));
    }
};

struct Leaf {
    const char* dm;
    int fx;
    bool subjects;  // lines and openings on the auxiliary subjects 1 to 3
};

// Leaves below 1122 (debit) and 6001 (one leaf of each side), 1001 and 2202 as leaves of their
// own, 1403 with an opening only, 2241 with lines only in the second quarter.
const Leaf kLeaves[] = {{"1001", 0, false}, {"112201", 0, true}, {"112202", 0, false}, {"1403", 0, true},
                        {"2202", 1, true},  {"2241", 1, false},  {"600101", 1, false}, {"600102", 0, true}};

// The set: opening rows in startMonth (with the year's totals before it when it is not
// January) and lines in every month, some of them before the start month.
void MakeSet(plat::Connection& c, int startMonth) {
    ASSERT_TRUE(
        c.Exec("INSERT INTO kjkmGL(dm, mc, fx, jc, mj) VALUES ('1122', '应收账款', 0, 1, 0), "
               "('6001', '主营业务收入', 1, 1, 0)"));
    for (const Leaf& l : kLeaves)
        ASSERT_TRUE(c.Exec("INSERT INTO kjkmGL(dm, mc, fx, sx, jc, mj) VALUES (?, ?, ?, ?, ?, 1)",
                           {l.dm, l.dm, l.fx, l.subjects ? 7 : 0, QString(l.dm).size() == 4 ? 1 : 2}));
    for (int id = 1; id <= 3; ++id)
        ASSERT_TRUE(c.Exec("INSERT INTO fzkmGL(id, bh, mc) VALUES (?, 7, ?)", {id, QStringLiteral("单位%1").arg(id)}));
    Lcg r;
    QList<QVariantList> openings;
    for (const Leaf& l : kLeaves) {
        if (QString(l.dm) == "2241") continue;
        for (int fz = l.subjects ? 1 : 0; fz <= (l.subjects ? 3 : 0); ++fz) {
            const double jfLJ = startMonth > 1 ? r.Next(500000) / 100.0 : 0,
                         dfLJ = startMonth > 1 ? r.Next(500000) / 100.0 : 0;
            openings.append(
                {startMonth, l.dm, fz, r.Next(2000000) / 100.0 - 5000, r.Next(100000) / 10000.0, jfLJ, dfLJ});
        }
    }
    ASSERT_TRUE(
        c.ExecEach("INSERT INTO yeGL(year, month, kjdm, fzdm1, JE, SL, jfjeLJ, dfjeLJ) "
                   "VALUES (2024, ?, ?, ?, ?, ?, ?, ?)",
                   openings));
    QList<QVariantList> lines;
    for (int month = 1; month <= 12; ++month)
        for (int pzh = 1; pzh <= 80; ++pzh) {
            const int n = 2 + r.Next(4);
            for (int k = 0; k < n; ++k) {
                const Leaf& l = kLeaves[size_t(r.Next(int(std::size(kLeaves))))];
                if (QString(l.dm) == "1403" || (QString(l.dm) == "2241" && (month < 4 || month > 6))) continue;
                const double je = r.Next(1000000) / 100.0, sl = r.Next(50000) / 10000.0;
                const bool debit = r.Next(2) == 0;
                // Line numbers not always in the order of the ids, as after an insertion.
                const int xh = k == 1 && pzh % 7 == 0 ? n + 1 : k + 1;
                lines.append({month, 1 + r.Next(28), pzh, xh, QStringLiteral("摘要%1").arg(r.Next(50)), l.dm,
                              l.subjects ? 1 + r.Next(3) : 0, debit ? je : 0.0, debit ? 0.0 : je, debit ? sl : 0.0,
                              debit ? 0.0 : sl, pzh % 5 == 0 ? 1 + r.Next(3) : 0, r.Next(3)});
            }
        }
    ASSERT_GT(lines.size(), 2000);
    ASSERT_TRUE(
        c.ExecEach("INSERT INTO pzGL(year, month, day, pzh, XhInPzh, zy, kjdm, fzdm1, jfje, dfje, jfsl, dfsl, "
                   "fzdm2, fjs, jfdj, dfdj) VALUES (2024, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1.5, 2.25)",
                   lines));
}

// Every row of both forms, every field of the direct form, compared by value.
void ExpectSameBook(const QString& query, const QString& low, const QString& high, int m1, int m2,
                    std::optional<qint64> subject) {
    SCOPED_TRACE(testing::Message() << qPrintable(query) << " " << qPrintable(low) << ".." << qPrintable(high)
                                    << " months " << m1 << "-" << m2 << " subject " << subject.value_or(-1));
    QString where = QStringLiteral(" WHERE month >= ? AND month <= ?");
    QVariantList binds{m1, m2};
    if (subject) {
        where += QStringLiteral(" AND fzdm1 = ?");
        binds << *subject;
    }
    // The journal is the auxiliary ledger's rows.
    const QString reference = QStringLiteral("stacked_") + (query == kBookJournal ? kBookAux : query);
    Query direct, stacked;
    ASSERT_TRUE(OpenQueryArgs(direct, kDb, QStringLiteral("SELECT * FROM ") + query + where, binds, low, high, "2024"));
    ASSERT_TRUE(
        OpenQueryArgs(stacked, kDb, QStringLiteral("SELECT * FROM ") + reference + where, binds, low, high, "2024"));
    ASSERT_EQ(direct->RecordCount(), stacked->RecordCount());
    // The direct general ledger also says which month totals end their month (checked below).
    auto compared = [&](const QString& name) { return name != QLatin1String("ends"); };
    for (int i = 0; i < direct->FieldCount(); ++i) {
        if (compared(direct->FieldName(i))) {
            ASSERT_GE(stacked->FieldIndex(direct->FieldName(i)), 0);
        }
    }
    int row = 0;
    for (direct->First(), stacked->First(); !direct->Eof(); direct->Next(), stacked->Next(), ++row)
        for (int i = 0; i < direct->FieldCount(); ++i) {
            const QString name = direct->FieldName(i);
            if (!compared(name)) continue;
            const QVariant a = direct->Value(i), b = stacked->Value(stacked->FieldIndex(name));
            const bool number = a.typeId() == QMetaType::Double || a.typeId() == QMetaType::LongLong ||
                                b.typeId() == QMetaType::Double || b.typeId() == QMetaType::LongLong;
            if (name == "dlt" || name == "dsl") {
                // What a row moves the balance by is a sum taken in another order; no reader shows it.
                ASSERT_NEAR(a.toDouble(), b.toDouble(), 1e-6) << "row " << row << " " << qPrintable(name);
            } else if (number) {
                ASSERT_EQ(a.toDouble(), b.toDouble()) << "row " << row << " " << qPrintable(name);
            } else {
                ASSERT_EQ(a.toString(), b.toString()) << "row " << row << " " << qPrintable(name);
            }
        }
}

// The general ledger read for its totals-only view gives the rows of the whole book with the view
// on, and the same month-end balances.
void ExpectSameTotalsOnly(const QString& l1, int m1, int m2) {
    SCOPED_TRACE(testing::Message() << qPrintable(l1) << " months " << m1 << "-" << m2);
    LedgerBookRange range = AccountAndBelow(l1, "2024", m1, m2);
    Query whole, totals;
    ASSERT_TRUE(OpenLedgerBook(whole, kDb, kBookGeneral, range));
    const MonthEndBalances wholeEnds = TakeMonthEndBalances(*whole);
    SetTotalsOnlyView(*whole, true);
    const std::vector<LedgerRow> want = ReadLedgerRows(*whole);
    // The stacked form has no "ends": its table comes from the walk over the rows before each total.
    Query stacked;
    ASSERT_TRUE(OpenQueryArgs(stacked, kDb, "SELECT * FROM stacked_zbzz13 WHERE month >= ? AND month <= ?", {m1, m2},
                              range.lowCode, range.highCode, "2024"));
    EXPECT_EQ(TakeMonthEndBalances(*stacked), wholeEnds);
    range.totalsOnly = true;
    ASSERT_TRUE(OpenLedgerBook(totals, kDb, kBookGeneral, range));
    EXPECT_EQ(TakeMonthEndBalances(*totals), wholeEnds);
    const std::vector<LedgerRow> got = ReadLedgerRows(*totals);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_EQ(got[i].flag, want[i].flag);
        EXPECT_EQ(got[i].year, want[i].year);
        EXPECT_EQ(got[i].month, want[i].month);
        EXPECT_EQ(got[i].pzh, want[i].pzh);
        EXPECT_EQ(got[i].zy, want[i].zy);
        EXPECT_EQ(got[i].kjfx, want[i].kjfx);
        EXPECT_EQ(got[i].jfje, want[i].jfje);
        EXPECT_EQ(got[i].dfje, want[i].dfje);
        EXPECT_EQ(got[i].yeje, want[i].yeje);
        EXPECT_EQ(got[i].endsMonth, want[i].endsMonth);
    }
}

class StackedBooks : public testing::TestWithParam<int> {};

TEST_P(StackedBooks, EveryBookKeepsTheRowsOfTheStackedForms) {
    lgtest::TempInstall inst;
    ASSERT_TRUE(inst.NewAccountSet(kDb));
    {
        Connection c;
        ASSERT_TRUE(OpenConnection(c, kDb));
        plat::Transaction t(*c);
        MakeSet(*c, GetParam());
        ASSERT_TRUE(AddStackedForms(*c));
        ASSERT_TRUE(t.Commit());
    }
    for (const auto& [m1, m2] : {std::pair{1, 12}, {3, 7}, {12, 12}, {5, 5}}) {
        for (const char* l1 : {"1001", "1122", "1403", "2202", "2241", "6001", "9999"})
            ExpectSameBook(kBookGeneral, l1, QString(l1) + "z", m1, m2, std::nullopt);
        for (const char* l1 : {"1001", "1122", "1403", "2241", "6001", "9999"}) ExpectSameTotalsOnly(l1, m1, m2);
        ExpectSameBook(kBookDetail, "1122", "1122z", m1, m2, std::nullopt);
        ExpectSameBook(kBookDetail, "0", "z", m1, m2, std::nullopt);
        for (const Leaf& l : kLeaves) {
            ExpectSameBook(kBookDetail, l.dm, l.dm, m1, m2, std::nullopt);
            for (qint64 fz = 0; fz <= 3; ++fz) {
                ExpectSameBook(kBookAux, l.dm, l.dm, m1, m2, fz);
                ExpectSameBook(kBookJournal, l.dm, l.dm, m1, m2, fz);
            }
        }
    }
}

// The set starting in January, and in April with the year's totals before it.
INSTANTIATE_TEST_SUITE_P(StartMonths, StackedBooks, testing::Values(1, 4));

}  // namespace
