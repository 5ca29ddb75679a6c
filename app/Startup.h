#pragma once
// The program's start-up sequence, from the application title to the message loop.
#include <QString>

namespace lg {

inline const QString kAppTitle = QStringLiteral("Tarnel财务系统 V3.87");

// Steps before any window: title, executable folder, "lg.ini", data root and its check, data
// sub-folders, the system databases, what interrupted creations left and the data-format upgrade.
// False when the program must end (the message has been shown).
bool PrepareStartup(const QString& exeFolder = {});

// Account-set files in SysDataDir: "lg*.mdb" other than the three system databases.
int CountAccountSetFiles();
// Creates the main window and the login window and logs in. Without a login both windows are
// destroyed and false is returned; otherwise the main window is shown (with the hint when there
// is no account set yet) and stays in frmMain.
bool LoginAndShowMain();

// The whole program after the application object exists; returns the exit code.
int RunProgram();

}  // namespace lg
