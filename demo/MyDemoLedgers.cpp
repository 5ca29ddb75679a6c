// The ledger scripts: the general ledger, the detail ledger and the journal of the demo set, each
// shown and previewed for printing.
#include "demo/MyDemoScript.h"

namespace lg::demoscript {

// Not written yet: each ends its step, or hands over to the next phase, at its first tick.
void GeneralLedger() { Done(0); }
void DetailLedger() { Done(0); }
void Journal() { Done(0); }

}  // namespace lg::demoscript
