#pragma once
// Finding the chosen account set in a window's list of sets, for the voucher outputs.
#include <QString>

#include "core/MyDBUtils.h"

namespace lg {

// Moves the set list to the first row whose trimmed name equals the trimmed item; false (and
// the list at its end) when none does or the list is not open.
bool FindZtRow(Query& q, const QString& item);

}  // namespace lg
