#include "app/Dispatch.h"

#include "core/ui/MyMainItems.h"
#include "core/ui/MyParams.h"
#include "period/MyJcBb.h"
#include "period/MyQtBB.h"
#include "period/MyQtXls.h"
#include "period/MyScBb.h"
#include "setup/MyJcKjFz.h"
#include "setup/MyJcYe2.h"
#include "setup/MyZtAdd.h"

namespace lg {

void RegisterMainItems() {
    // One RegisterMainItem(group, slot, runner) per function window that exists, as
    // core/ui/MyMainItems.h shows; an item without one runs its account-set test and says
    // "该功能尚未完成。".
    RegisterMainItem(1, 1, [] { RunItemWindow<TfrmZtAdd>(frmZtAdd); });
    RegisterMainItem(2, 1, RunJcKjFz);
    RegisterMainItem(6, 2, [] { RunItemWindow<TfrmParams>(frmParams); });
    // The pickers' buttons that open 会计科目与辅助科目设置, and the pickers freed after every item.
    InstallJcKjFz();
    // 初始余额录入 (2, 2).
    RegisterMainItem(2, 2, RunJcYe2);
    RegisterMainItem(4, 11, [] { RunItemWindow<TfrmScBb>(frmScBb, [](TfrmScBb&) { return HasRecords(dsZtScBb); }); });
    RegisterMainItem(2, 4, [] { RunItemWindow<TfrmJcBb>(frmJcBb, [](TfrmJcBb&) { return HasRecords(dsZtJcBb); }); });
    RegisterMainItem(6, 5, [] { RunItemWindow<TfrmQtXls>(frmQtXls); });
    RegisterMainItem(5, 6, [] { RunItemWindow<TfrmQtBB>(frmQtBB, [](TfrmQtBB&) { return HasRecords(dsZtQtBB); }); });
}

}  // namespace lg
