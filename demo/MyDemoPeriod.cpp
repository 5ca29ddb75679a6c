// The month-end scripts: the voucher check and period end over the demo set.
#include "demo/MyDemoScript.h"

namespace lg::demoscript {

// Not written yet: each ends its step, or hands over to the next phase, at its first tick.
void VoucherCheck() { Done(0); }
void PeriodEnd() { Done(0); }

}  // namespace lg::demoscript
