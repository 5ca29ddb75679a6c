#include <QApplication>

#include "app/Startup.h"
#include "platform/forms/Trace.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Programs that drive this one from outside ask for the trace of its windows and boxes.
    if (qEnvironmentVariableIsSet("LG_TRACE_DIALOGS")) plat::trace::Open(qEnvironmentVariable("LG_TRACE_DIALOGS"));
    return lg::RunProgram();
}
