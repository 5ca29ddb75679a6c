// The table of main-window items in CONTRIBUTING.md stays true: every item of the main window's
// item table is listed with its window class, and an item whose window is registered names the
// header that declares that class.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include "tests/support/Fixtures.h"

namespace {

QString Read(const QString& relative) {
    QFile f(lgtest::SourcePath(relative));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
    return QString::fromUtf8(f.readAll());
}

struct Row {
    QString caption, window, file;
};

TEST(MainItemsTable, ListsEveryItemWithItsWindowAndHeader) {
    // {group, slot, "caption", "class", ...} in the item table.
    const QString items = Read("core/ui/MyMainItems.cpp");
    const QRegularExpression item(QStringLiteral("\\{(\\d+), (\\d+), \"([^\"]+)\", \"([^\"]*)\""));
    QMap<QString, Row> expected;
    for (auto m = item.globalMatch(items); m.hasNext();) {
        const auto x = m.next();
        expected.insert(x.captured(1) + ", " + x.captured(2), {x.captured(3), x.captured(4), {}});
    }
    ASSERT_GT(expected.size(), 30);
    const QString dispatch = Read("app/Dispatch.cpp");
    // | caption | group, slot | `class` | `file` or not built yet |
    const QRegularExpression row(QStringLiteral("^\\| ([^|]+) \\| (\\d+, \\d+) \\| `?([^`|]*)`? \\| `?([^`|]*)`? \\|$"),
                                 QRegularExpression::MultilineOption);
    QMap<QString, Row> listed;
    for (auto m = row.globalMatch(Read("CONTRIBUTING.md")); m.hasNext();) {
        const auto x = m.next();
        listed.insert(x.captured(2), {x.captured(1), x.captured(3), x.captured(4).trimmed()});
    }
    EXPECT_EQ(listed.keys(), expected.keys());
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const Row& l = listed.value(it.key());
        EXPECT_EQ(l.caption, it->caption);
        EXPECT_EQ(l.window, it->window);
        const QStringList gs = it.key().split(", ");
        const bool registered = dispatch.contains(
            QRegularExpression(QStringLiteral("RegisterMainItem\\(\\s*%1,\\s*%2,").arg(gs[0], gs[1])));
        if (!registered) {
            EXPECT_EQ(l.file, QStringLiteral("not built yet"));
            continue;
        }
        ASSERT_TRUE(l.file.endsWith(QStringLiteral(".h"))) << l.file.toStdString();
        EXPECT_TRUE(Read(l.file).contains(
            QRegularExpression(QStringLiteral("^class %1\\b").arg(it->window), QRegularExpression::MultilineOption)))
            << l.file.toStdString();
    }
}

}  // namespace
