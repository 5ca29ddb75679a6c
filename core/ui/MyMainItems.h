#pragma once
// The functions of the main window's six groups and the registry through which each function's
// window is opened.
//
// Windows are registered for their items in app/Dispatch.cpp, as CONTRIBUTING.md
// ("Registering a window for a main-window item") describes; core never names a subsystem's
// window.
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
    int group;  // 1 to 6
    int slot;   // 1 to 12
    const char* caption;
    const char* windowClass;  // the class of the function window
    int rightGroup;           // HasRight codes
    int rightItem;
    const char* dataset;      // the window's account-set dataset, "" when shown without the test
    ZtList list;              // how the window fills it
    bool withPaused;          // whether paused account sets are listed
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
