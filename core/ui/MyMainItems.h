#pragma once
// The functions of the main window's six groups and the registry through which each function's
// window is opened.
//
// How to register a window for an item (for the engineer who builds that window):
//
//   The main window never names a function window itself: core/ may not include the folders
//   above it. app/Dispatch.cpp fills the registry in RegisterMainItems(), which start-up calls
//   before the main window is made. To open your window from item (group, slot), add one line
//   there, e.g. for voucher entry (group 3, slot 1):
//
//       RegisterMainItem(3, 1, [] { RunItemWindow<TfrmPzSr>(frmPzSr, [](TfrmPzSr&) { return HasRecords(dsZtPzSr); }); });
//
//   - The rights check of the item runs before your runner; do not repeat it.
//   - RunItemWindow clears your form variable, creates the window without an owner (its
//     constructor is the creation handler: fill your account-set dataset there through the
//     account-set list fillers, which tell the operator when no set qualifies), asks the test you
//     pass whether the window may be shown, shows it modally, frees it and clears the variable.
//     Pass the test only for the items whose MainItems() entry names a dataset; the others are
//     shown without it.
//   - A window that needs something set between creation and showing passes a third argument,
//     the preparation. The general ledger (group 4, slot 5) is the one that does:
//
//       RegisterMainItem(4, 5, [] {
//           RunItemWindow<TfrmScZz2>(frmScZz2, [](TfrmScZz2&) { return HasRecords(dsZtScZz2); },
//                                    [](TfrmScZz2& w) {
//                                        w.lblTitle->setText(QStringLiteral("总分类账"));
//                                        ScZz2BookQuery = QStringLiteral("zbzz13");
//                                        ScZz2AccountTable = QStringLiteral("kjkmGL");
//                                    });
//       });
//   - What runs after every item (the pickers freed, the header timer restarted) is the main
//     window's business; a module that keeps a shared dialog alive between items frees it with
//     AddAfterItemHook.
//   - Until an item is registered, clicking it runs the account-set test its window would run
//     and then shows "该功能尚未完成。".
//
//   The self-demo window is registered in the same place; the main window places it, sets
//   DemoLeft, DemoTop and DemoRunning and shows it modeless, and never frees it:
//
//       RegisterDemoWindow([] { return frmDemo = new TfrmDemo(); });
#include <QString>
#include <QStringList>
#include <functional>

#include "core/MyDBUtils.h"

namespace plat {
class Form;
}

namespace lg {

// The kind of account-set list a function window fills when it is created.
enum class ZtList { None, ComboBox, ListBox, CheckListBox };

struct MainItem {
    int group;          // 1 to 6
    int slot;           // 1 to 12
    const char* caption;
    const char* windowClass;  // the class of the function window
    int rightGroup;     // HasRight codes
    int rightItem;
    const char* dataset;      // the window's account-set dataset, "" when shown without the test
    ZtList list;        // how the window fills it
    bool withPaused;    // whether paused account sets are listed
    QStringList description;  // shown when the caption is pointed at
};

// Every item of the six groups, in group and slot order.
const QList<MainItem>& MainItems();
// The item at (group, slot), or nullptr when the group has none there.
const MainItem* FindMainItem(int group, int slot);
// Number of items of a group, and the columns of its item grid.
int MainGroupItemCount(int group);
int MainGroupColumns(int group);

// ---- The registry ------------------------------------------------------------------------

using MainItemRunner = std::function<void()>;

// Registers (or replaces) the runner of an item.
void RegisterMainItem(int group, int slot, MainItemRunner runner);
// The registered runner, or nullptr.
const MainItemRunner* FindMainItemRunner(int group, int slot);
// Forgets every runner, the demo window and the hooks (tests).
void ClearMainRegistry();

// Runs an item whose rights are granted: its registered runner, or else the stand-in below.
void RunMainItem(const MainItem& item);
// The stand-in of a window not built yet: the account-set test the window would run, then
// "该功能尚未完成。".
void RunUnbuiltItem(const MainItem& item);
inline const QString kNotYetBuilt = QStringLiteral("该功能尚未完成。");

// Account-set list test of a window created by the stand-in: fills a list of the item's kind as
// the window would, with its message when no set qualifies.
bool ItemHasAccountSets(const MainItem& item);

// Called after every item, whatever it did (the shared pickers free themselves here).
void AddAfterItemHook(std::function<void()> hook);
void RunAfterItemHooks();

// The self-demo window: created without an owner on each click of the demo label.
using DemoWindowFactory = std::function<plat::Form*()>;
void RegisterDemoWindow(DemoWindowFactory factory);
const DemoWindowFactory* FindDemoWindowFactory();

// True when the account-set dataset holds at least one record.
bool HasRecords(const Query& q);

// Steps 4 to 6 of an item for window class T and its form variable: clear the variable, create
// the window (creation handler), prepare it, free it unshown when mayShow says no, otherwise show
// it modally; free it and clear the variable when it closes.
template <class T>
void RunItemWindow(T*& formVar, const std::function<bool(T&)>& mayShow = {},
                   const std::function<void(T&)>& prepare = {}) {
    formVar = nullptr;
    T* w = new T();
    formVar = w;
    if (prepare) prepare(*w);
    if (!mayShow || mayShow(*w)) w->ShowModal();
    formVar = nullptr;
    delete w;
}

}  // namespace lg
