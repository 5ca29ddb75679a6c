// The topic scripts: the full-set export, a quick report written and run, and features easily overlooked.
#include "demo/MyDemoScript.h"

namespace lg::demoscript {

// Not written yet: each ends its step, or hands over to the next phase, at its first tick.
void FullSetExport() { Done(0); }
void QuickReportDesign() { Done(0); }
void Overlooked() { Done(0); }

}  // namespace lg::demoscript
