// The output scripts: tours of the lists, summaries, balance table and reports of the demo set.
#include "demo/MyDemoScript.h"

namespace lg::demoscript {

// Not written yet: each ends its step, or hands over to the next phase, at its first tick.
void VoucherList() { Done(0); }
void VoucherStatistics() { Done(0); }
void AccountSummary() { Done(0); }
void BalanceTable() { Done(0); }
void ReportBrowser() { Done(0); }
void BalanceTableInDepth() { Done(0); }

}  // namespace lg::demoscript
