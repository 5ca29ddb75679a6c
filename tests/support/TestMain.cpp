// One main for every test program: a QApplication without a screen, and the dialog seam's
// failures routed to the test framework.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Seam.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    QApplication app(argc, argv);
    plat::SetAppTitle(QStringLiteral("Tarnel财务系统 V3.87"));
    plat::seam::SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
