#include "app/Dispatch.h"

#include "core/ui/MyMainItems.h"
#include "setup/MyZtAdd.h"

namespace lg {

void RegisterMainItems() {
    // One RegisterMainItem(group, slot, runner) per function window that exists, as
    // core/ui/MyMainItems.h shows; an item without one runs its account-set test and says
    // "该功能尚未完成。".
    RegisterMainItem(1, 1, [] { RunItemWindow<TfrmZtAdd>(frmZtAdd); });
}

}  // namespace lg
