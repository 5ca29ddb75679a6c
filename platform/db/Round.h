#pragma once
// Rounding of amounts: halves go to the even neighbour, and whether a value is a half is decided
// on its shortest decimal form (the digits that print it exactly back), never on the binary
// value. So 1.015 rounds to 1.02 and 1.025 to 1.02, 0.125 to 0.12 and 2.675 to 2.68.

namespace plat {

// value rounded to `places` decimals (0 to 15; negative places round to tens, hundreds, ...).
double RoundHalfEven(double value, int places);

}  // namespace plat
