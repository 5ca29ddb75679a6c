#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <QFile>

#include "platform/forms/StringGrid.h"

namespace lgtest {

bool WaitUntil(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void Click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is not visible";
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString() << " is not enabled";
    button->click();
    QCoreApplication::processEvents();
}

QStringList ColumnTexts(const plat::StringGrid& g, int col) {
    QStringList out;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) out << g.Cells(col, r);
    return out;
}

QString SourcePath(const QString& relative) { return QString(LG_SOURCE_DIR) + "/" + relative; }

void ExpectGolden(const QString& relative, const QString& drawn) {
    const QString golden = SourcePath(relative);
    if (qEnvironmentVariableIsSet("LG_REGENERATE_GOLDEN")) {
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << "cannot write " << golden.toStdString();
        f.write(drawn.toUtf8());
    }
    QFile f(golden);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing " << golden.toStdString();
    EXPECT_EQ(drawn.toStdString(), QString::fromUtf8(f.readAll()).toStdString());
}

}  // namespace lgtest
