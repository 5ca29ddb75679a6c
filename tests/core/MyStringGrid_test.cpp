// Sorting a string grid's data rows by one column, by the three kinds of comparison.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>

#include "core/MyStringGrid.h"
#include "platform/forms/StringGrid.h"
#include "platform/text/Gbk.h"
#include "tests/support/Fixtures.h"

using namespace lg;

namespace {

// A grid with a title row and one data row per key; column 1 holds the key, column 2 a tag
// that shows whole rows moved with their key.
void Fill(plat::StringGrid& g, const QStringList& keys) {
    g.SetColCount(3);
    g.SetRowCount(keys.size() + 1);
    g.SetFixedRows(1);
    g.SetCells(1, 0, "title");
    for (int i = 0; i < keys.size(); ++i) {
        g.SetCells(0, i + 1, QString::number(i + 1));
        g.SetCells(1, i + 1, keys[i]);
        g.SetCells(2, i + 1, "tag:" + keys[i]);
    }
}

TEST(SortGridByColumn, SortsByKind) {
    struct Case {
        const char* name;
        int kind;
        QStringList keys, sorted;
    } cases[] = {
        {"whole numbers, empty counts 0", 1, {"10", "9", ""}, {"", "9", "10"}},
        {"whole numbers, text counts 0", 1, {"5", "abc", "-3", "12"}, {"-3", "abc", "5", "12"}},
        {"reals, thousands separator counts 0",
         2,
         {"2.5", "1,234.00", "-0.5", "10"},
         {"-0.5", "1,234.00", "2.5", "10"}},
        {"reals, inf counts 0", 2, {"inf", "3.5", "-1"}, {"-1", "inf", "3.5"}},
        {"reals, nan counts 0", 2, {"0.5", "nan", "-1"}, {"-1", "nan", "0.5"}},
        {"text without case", 0, {"b", "C", "a", "B2"}, {"a", "b", "B2", "C"}},
        {"chinese in GBK order",
         0,
         {"银行存款", "应付账款", "库存现金", "固定资产"},
         {"固定资产", "库存现金", "银行存款", "应付账款"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::StringGrid g;
        Fill(g, c.keys);
        SortGridByColumn(&g, 1, c.kind);
        EXPECT_EQ(lgtest::ColumnTexts(g, 1), c.sorted);
        for (int r = 1; r < g.RowCount(); ++r) EXPECT_EQ(g.Cells(2, r), "tag:" + g.Cells(1, r));
        EXPECT_EQ(g.Cells(1, 0), "title");  // the fixed row stays
        EXPECT_EQ(g.Row(), 1);              // the first data row is current
    }
}

TEST(SortGridByColumn, AnotherKindKeepsTheRows) {
    plat::StringGrid g;
    Fill(g, {"c", "a", "b"});
    SortGridByColumn(&g, 1, 7);
    QStringList keys = lgtest::ColumnTexts(g, 1);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, QStringList({"a", "b", "c"}));
}

TEST(SortGridByColumn, ManyRowsWithRepeatedKeysEndInOrder) {
    QStringList keys;
    for (int i = 0; i < 3000; ++i) keys << QString::number(QRandomGenerator::global()->bounded(50));
    plat::StringGrid g;
    Fill(g, keys);
    SortGridByColumn(&g, 1, 1);
    QStringList got = lgtest::ColumnTexts(g, 1);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end(),
                               [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); }));
    QStringList want = keys;
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
}

// Rows whose keys compare equal keep their order: column 0 numbers the rows as they were.
TEST(SortGridByColumn, EqualKeysKeepTheirOrder) {
    struct Case {
        const char* name;
        int kind;
        QStringList keys;
        QStringList order;  // column 0 after sorting
    } cases[] = {
        {"text equal without case", 0, {"b", "A", "a", "B", "a"}, {"2", "3", "5", "1", "4"}},
        {"whole numbers, text and empty count 0", 1, {"1", "x", "0", "", "1"}, {"2", "3", "4", "1", "5"}},
        {"reals, equal values in other forms", 2, {"1.50", "0", "1.5", "abc", "01.5"}, {"2", "4", "1", "3", "5"}},
        {"another kind keeps every row", 7, {"c", "a", "b"}, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::StringGrid g;
        Fill(g, c.keys);
        SortGridByColumn(&g, 1, c.kind);
        EXPECT_EQ(lgtest::ColumnTexts(g, 0), c.order);
    }
}

// The sort used to be quadratic when many rows shared a key; the order of equal keys is now the
// order they had, also over many rows.
TEST(SortGridByColumn, ManyRowsWithRepeatedKeysAreStable) {
    QStringList keys;
    for (int i = 0; i < 3000; ++i) keys << QString::number((i * 7919) % 50);
    plat::StringGrid g;
    Fill(g, keys);
    SortGridByColumn(&g, 1, 1);
    for (int r = 2; r < g.RowCount(); ++r) {
        const int k0 = g.Cells(1, r - 1).toInt(), k1 = g.Cells(1, r).toInt();
        ASSERT_LE(k0, k1) << "row " << r;
        if (k0 == k1) {
            ASSERT_LT(g.Cells(0, r - 1).toInt(), g.Cells(0, r).toInt()) << "row " << r;
        }
    }
}

TEST(SortGridByColumn, NothingToSort) {
    plat::StringGrid g;
    Fill(g, {});
    SortGridByColumn(&g, 1, 0);
    EXPECT_EQ(g.RowCount(), 1);
    SortGridByColumn(&g, 9, 0);  // no such column
    SortGridByColumn(nullptr, 0, 0);
}

}  // namespace

namespace {

TEST(SetGridHeader, TitlesTheFixedRowAndKeepsTheDataRows) {
    plat::StringGrid g;
    SetGridHeader(&g, {"行号", "名称", "ID"});
    EXPECT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.Cells(1, 0), "名称");
    EXPECT_EQ(g.item(0, 2)->textAlignment(), int(Qt::AlignCenter));
    g.SetRowCount(5);
    g.SetCells(1, 4, "x");
    SetGridHeader(&g, {"行号", "名称"});
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.Cells(1, 4), "x");
}

}  // namespace
