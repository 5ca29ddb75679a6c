// The voucher scripts: the four demo vouchers typed into voucher entry, and the first one changed.
#include "demo/MyDemoScript.h"

namespace lg::demoscript {

// Not written yet: each ends its step, or hands over to the next phase, at its first tick.
void VoucherEntry() { Done(0); }
void VoucherModify() { Done(0); }

}  // namespace lg::demoscript
