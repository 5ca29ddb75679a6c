// The trace of shown and closed windows that outside drivers of the program wait on.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/forms/Trace.h"
#include "tests/support/QStringPrint.h"

namespace {

QStringList Lines(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST(Trace, EscapesTheFieldSeparators) {
    const struct {
        const char* name;
        QString in, want;
    } cases[] = {
        {"plain", QStringLiteral("凭证已保存"), QStringLiteral("凭证已保存")},
        {"line breaks", QStringLiteral("a\r\nb\nc"), QStringLiteral("a\\r\\nb\\nc")},
        {"tab and backslash", QStringLiteral("a\tb\\c"), QStringLiteral("a\\tb\\\\c")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plat::trace::Escaped(c.in), c.want);
    }
}

TEST(Trace, WritesOneLineWhenShownAndOneWhenClosed) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("trace.txt"));
    ASSERT_TRUE(plat::trace::Open(file));
    {
        QWidget w;
        w.setWindowTitle(QStringLiteral("Tarnel财务系统"));
        plat::trace::WhenShown(&w, "message", QStringLiteral("密码错误！\n"));
        EXPECT_TRUE(Lines(file).isEmpty()) << "nothing before the window is shown";
        w.show();
        w.hide();
        w.show();  // a second show of the same call writes nothing more
        plat::trace::Closed(&w, "message", QStringLiteral("OK"));
        const QString id = QStringLiteral("0x%1").arg(quintptr(w.winId()), 0, 16);
        EXPECT_EQ(Lines(file),
                  QStringList({QStringLiteral("shown\tmessage\t%1\tQWidget\tTarnel财务系统\t密码错误！\\n").arg(id),
                               QStringLiteral("closed\tmessage\t%1\tQWidget\tOK").arg(id)}));
    }
    ASSERT_TRUE(plat::trace::Open(QString()));
    EXPECT_FALSE(plat::trace::On());
    QWidget after;
    plat::trace::WhenShown(&after, "modal", QString());
    after.show();
    EXPECT_EQ(Lines(file).size(), 2) << "a closed trace writes nothing";
}

}  // namespace
