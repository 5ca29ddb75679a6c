#pragma once
// The state of the self-demo: the running step, its tick and scratch counters, and what the demo
// knows of its own account set. Module variables, as the scripts of every step read them.
#include <QString>

// The full-set export owns its demo switch, QtExp2DemoMode.
#include "analysis/MyQtExp2.h"

namespace lg {

inline const QString DemoZtName = QStringLiteral("Tarnel财务自演示账套");
inline const QString DemoDefaultCompany = QStringLiteral("青禾商贸有限公司");
inline const QString DemoQuickReportName = QStringLiteral("快捷表_Tarnel财务自演示报表.xls");

inline int DemoKind = 0;                              // kind of the running step
inline int DemoPhase = 0;                             // phase of a step that runs several scripts one after another
inline int DemoTick = 0;                              // ticks since the running script started
inline QString DemoCompanyName = DemoDefaultCompany;  // `dwmc` of the demo set once found
inline bool ShowSubtitles = true;

// The demo set, as FindDemoZt and CheckDemoPz last saw it.
inline bool DemoZtFound = false;
inline bool DemoZtMarked = false;  // the set bears the demo's own mark in its file
inline bool DemoHasVouchers = false;
inline QString DemoDbName;
inline int DemoZtId = 0;
inline int DemoBeginYear = 0;
inline int DemoBeginMonth = 0;
inline int DemoJzMonth = 0;
inline bool DemoHasSpreadsheet = false;

// Scratch of the running script.
inline bool DemoFound = false;
inline int DemoCounterA = 0;
inline int DemoIndex = 0;
inline int DemoCounterC = 0;
inline int DemoPzNo = 0;
inline int DemoLineNo = 0;

}  // namespace lg
