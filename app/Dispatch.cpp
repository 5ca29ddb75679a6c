#include "app/Dispatch.h"

#include <QLabel>

#include "analysis/MyQtExp2.h"
#include "analysis/MySCCrossTab.h"
#include "analysis/MySc12M.h"
#include "analysis/MyScJxc.h"
#include "analysis/MyScT_show.h"
#include "analysis/MyScTotal.h"
#include "core/ui/MyBackUp.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MyParams.h"
#include "core/ui/MyQtChk.h"
#include "core/ui/MyQtClrDB.h"
#include "core/ui/MyQtZy.h"
#include "demo/MyDemo.h"
#include "ledgers/MySc2Kms.h"
#include "ledgers/MyScGdzc_mx.h"
#include "ledgers/MyScGdzc_pcb.h"
#include "ledgers/MyScJd2.h"
#include "ledgers/MyScJdy2.h"
#include "ledgers/MyScMx3.h"
#include "ledgers/MyScMxAndFz.h"
#include "ledgers/MyScPz1.h"
#include "ledgers/MyScPz4.h"
#include "ledgers/MyScRjz2.h"
#include "ledgers/MyScZt.h"
#include "ledgers/MyScZz2.h"
#include "period/MyJcBb.h"
#include "period/MyPzJc.h"
#include "period/MyPzQm.h"
#include "period/MyQtBB.h"
#include "period/MyQtXls.h"
#include "period/MyScBb.h"
#include "setup/MyJcKjFz.h"
#include "setup/MyJcYe2.h"
#include "setup/MyZTCopy.h"
#include "setup/MyZTModiYM.h"
#include "setup/MyZtAdd.h"
#include "setup/MyZtDel.h"
#include "setup/MyZtModi.h"
#include "vouchers/MyJcAutoPz.h"
#include "vouchers/MyPzSr.h"

namespace lg {

void RegisterMainItems() {
    // One RegisterMainItem(group, slot, runner) per function window that exists, as
    // core/ui/MyMainItems.h shows; an item without one runs its account-set test and says
    // "该功能尚未完成。".
    RegisterMainItem(1, 1, [] { RunItemWindow<TfrmZtAdd>(frmZtAdd); });
    // 看演示、学操作: the demo window, modeless; the main window places and shows it.
    // A second click brings the open one forward.
    RegisterDemoWindow([]() -> plat::Form* {
        if (frmDemo) {
            frmDemo->raise();
            frmDemo->activateWindow();
            return nullptr;
        }
        return new TfrmDemo(frmMain);
    });
    RegisterMainItem(1, 2, RunZTCopy);
    RegisterMainItem(1, 3, RunZtDel);
    RegisterMainItem(1, 4, RunZTModiYM);
    RegisterMainItem(1, 5, RunZtModi);
    RegisterMainItem(2, 1, RunJcKjFz);
    RegisterMainItem(3, 1, [] { RunItemWindow<TfrmPzSr>(frmPzSr, [](TfrmPzSr&) { return HasRecords(dsZtPzSr); }); });
    RegisterMainItem(3, 3, [] { RunItemWindow<TfrmPzQm>(frmPzQm, [](TfrmPzQm&) { return HasRecords(dsZtPzQm); }); });
    // 凭证检查 (3, 2).
    RegisterMainItem(3, 2, [] { RunItemWindow<TfrmPzJc>(frmPzJc, [](TfrmPzJc&) { return HasRecords(dsZtPzJc); }); });
    RegisterMainItem(6, 2, [] { RunItemWindow<TfrmParams>(frmParams); });
    RegisterMainItem(6, 3, [] { RunItemWindow<TfrmBackUp>(frmBackUp); });
    RegisterMainItem(6, 6, [] { RunItemWindow<TfrmQtChk>(frmQtChk); });
    RegisterMainItem(
        6, 7, [] { RunItemWindow<TfrmQtClrDB>(frmQtClrDB, [](TfrmQtClrDB&) { return HasRecords(dsZtQtClrDB); }); });
    RegisterMainItem(6, 8, [] { RunItemWindow<TfrmQtZy>(frmQtZy); });
    // The pickers' buttons that open 会计科目与辅助科目设置, and the pickers freed after every item.
    InstallJcKjFz();
    // 初始余额录入 (2, 2).
    RegisterMainItem(2, 2, RunJcYe2);
    // 自动生成凭证的设置 (2, 3).
    RegisterMainItem(2, 3, RunJcAutoPz);
    RegisterMainItem(4, 11, [] { RunItemWindow<TfrmScBb>(frmScBb, [](TfrmScBb&) { return HasRecords(dsZtScBb); }); });
    RegisterMainItem(2, 4, [] { RunItemWindow<TfrmJcBb>(frmJcBb, [](TfrmJcBb&) { return HasRecords(dsZtJcBb); }); });
    RegisterMainItem(6, 5, [] { RunItemWindow<TfrmQtXls>(frmQtXls); });
    RegisterMainItem(5, 6, [] { RunItemWindow<TfrmQtBB>(frmQtBB, [](TfrmQtBB&) { return HasRecords(dsZtQtBB); }); });
    RegisterMainItem(4, 3,
                     [] { RunItemWindow<TfrmScJd2>(frmScJd2, [](TfrmScJd2&) { return HasRecords(dsZtScJd2); }); });
    RegisterMainItem(4, 4,
                     [] { RunItemWindow<TfrmScJdy2>(frmScJdy2, [](TfrmScJdy2&) { return HasRecords(dsZtScJdy2); }); });
    // 总账 (4, 5): the main window names its title, book query and account table.
    RegisterMainItem(4, 5, [] {
        RunItemWindow<TfrmScZz2>(
            frmScZz2, [](TfrmScZz2&) { return HasRecords(dsZtScZz2); },
            [](TfrmScZz2& w) {
                w.lblTitle->setText(QStringLiteral("总分类账"));
                ZzBookQuery = kBookGeneral;
                ZzAccountTable = QStringLiteral("kjkmGL");
            });
    });
    RegisterMainItem(4, 6, [] {
        RunItemWindow<TfrmScMxAndFz>(frmScMxAndFz, [](TfrmScMxAndFz&) { return HasRecords(dsZtScMxAndFz); });
    });
    RegisterMainItem(4, 8,
                     [] { RunItemWindow<TfrmScRjz2>(frmScRjz2, [](TfrmScRjz2&) { return HasRecords(dsZtScRjz2); }); });
    // 明细账(多栏) (4, 7).
    RegisterMainItem(4, 7,
                     [] { RunItemWindow<TfrmScMx3>(frmScMx3, [](TfrmScMx3&) { return HasRecords(dsZtScMx3); }); });
    // 固定资产盘存表 (4, 9) and 固定资产明细账 (4, 10).
    RegisterMainItem(4, 9, [] {
        RunItemWindow<TfrmScGdzc_pcb>(frmScGdzc_pcb, [](TfrmScGdzc_pcb&) { return HasRecords(dsZtScGdzc_pcb); });
    });
    RegisterMainItem(4, 10, [] {
        RunItemWindow<TfrmScGdzc_mx>(frmScGdzc_mx, [](TfrmScGdzc_mx&) { return HasRecords(dsZtScGdzc_mx); });
    });
    // 凭证一览表 (4, 1).
    RegisterMainItem(4, 1,
                     [] { RunItemWindow<TfrmScPz1>(frmScPz1, [](TfrmScPz1&) { return HasRecords(dsZtScPz1); }); });
    // 凭证相关信息 (4, 2).
    RegisterMainItem(4, 2,
                     [] { RunItemWindow<TfrmScPz4>(frmScPz4, [](TfrmScPz4&) { return HasRecords(dsZtScPz4); }); });
    // 账套状态 (6, 1) and 会计科目与辅助科目 (6, 4).
    RegisterMainItem(6, 1, [] { RunItemWindow<TfrmScZt>(frmScZt, [](TfrmScZt&) { return HasRecords(dsZtScZt); }); });
    RegisterMainItem(6, 4,
                     [] { RunItemWindow<TfrmSc2Kms>(frmSc2Kms, [](TfrmSc2Kms&) { return HasRecords(dsZtSc2Kms); }); });
    // 万能汇总统计 (5, 3).
    RegisterMainItem(
        5, 3, [] { RunItemWindow<TfrmScTotal>(frmScTotal, [](TfrmScTotal&) { return HasRecords(dsZtScTotal); }); });
    // 科目12个月数据表 (5, 1), 科目借贷余交叉表 (5, 2), 动态丁字账 (5, 4) and 库存表、进销存表 (5, 5).
    RegisterMainItem(5, 1,
                     [] { RunItemWindow<TfrmSc12M>(frmSc12M, [](TfrmSc12M&) { return HasRecords(dsZtSc12M); }); });
    RegisterMainItem(5, 2, [] {
        RunItemWindow<TfrmScCrossTab>(frmScCrossTab, [](TfrmScCrossTab&) { return HasRecords(dsZtScCrossTab); });
    });
    RegisterMainItem(
        5, 4, [] { RunItemWindow<TfrmScT_show>(frmScT_show, [](TfrmScT_show&) { return HasRecords(dsZtScT_show); }); });
    RegisterMainItem(5, 5,
                     [] { RunItemWindow<TfrmScJxc>(frmScJxc, [](TfrmScJxc&) { return HasRecords(dsZtScJxc); }); });
    // 导出全套凭证账簿报表 (4, 12).
    RegisterMainItem(4, 12,
                     [] { RunItemWindow<TfrmQtExp2>(frmQtExp2, [](TfrmQtExp2&) { return HasRecords(dsZtQtExp2); }); });
}

}  // namespace lg
