#pragma once
// The voucher checks of the data check and the renumbering of the checked months. Four things
// are repaired (and listed): lines of an impossible period (moved as whole vouchers to the
// booking month), repeated line numbers, attachment counts that differ within a voucher, and
// quantities on lines whose account keeps none. Everything else is reported.
#include "period/MyPzJcChecks.h"

namespace lg {

// The checks of the vouchers of the period, in their order; each step advances the run.
void CheckVouchers(PzJcRun& run);
// Numbers the vouchers of each month of the check 1, 2, 3 ... in the set's transaction, naming
// each month that was renumbered.
void RenumberCheckedMonths(PzJcRun& run);

// Whether amount ÷ quantity (4 decimals) lies within 0.01 of the price (4 decimals).
bool PzJcPriceAgrees(double amount, double quantity, double price);

}  // namespace lg
