#include "core/ui/MyMainItems.h"

#include <QComboBox>
#include <QHash>
#include <QListWidget>

#include "core/MyPubFuns.h"

#include "platform/forms/Dialogs.h"

namespace lg {

const QList<MainItem>& MainItems() {
    // One item a row, as the groups show them.
    // clang-format off
    static const QList<MainItem> items = {
        {1, 1, "创建新账套", "TfrmZtAdd", 10, 11, "", ZtList::None, false,
         {QStringLiteral("●可在本部分增加新账套，数量不限。"),
          QStringLiteral("●要完整创建一个账套，达到可以输入凭证/登记账簿/产生报表的状态，"),
          QStringLiteral("  除了要完成本模块的[创建账套]外，还需要完成[基础设置]中的所有功能，即："),
          QStringLiteral("  [会计科目设置]、[辅助科目设置]、[初始余额录入]、[期末凭证设置]、[报表设计]。"),
          QStringLiteral("●在[创建账套]中选择系统预设的会计科目可以使后续工作大大简化。")}},
        {1, 2, "复制与接收账套", "TfrmZTCopy", 10, 12, "", ZtList::None, false,
         {QStringLiteral("●复制账套：从当前系统中一个账套复制出一个新的账套。"),
          QStringLiteral("●接收账套：从另一处Tarnel财务系统中接收账套到当前系统。")}},
        {1, 3, "删除或暂停账套", "TfrmZtDel", 10, 15, "dsZtZtDel", ZtList::ListBox, true,
         {QStringLiteral("●暂停账套：账套暂停后无法输入数据，但仍可查询打印，需要时可恢复正常；"),
          QStringLiteral("●删除账套：彻底删除其所有数据，今后不可恢复。")}},
        {1, 4, "修改账套启用年月", "TfrmZTModiYM", 10, 19, "dsZtZTModiYM", ZtList::ComboBox, false,
         {QStringLiteral("●可以在这里修改账套的启用年月。"),
          QStringLiteral("●修改启用年月必须慎重，因为启用年月影响较大。")}},
        {1, 5, "修改账套信息", "TfrmZtModi", 10, 20, "dsZtZtModi", ZtList::ListBox, false,
         {QStringLiteral("●在本部分你可以随时修改账套的一些信息，如单位名称、单位主管、记账人、审核人等信息。"),
          QStringLiteral("●这些信息可能在产生报表时需要(设计报表时你可以引用它们)。")}},
        {2, 1, "会计科目与辅助科目设置", "TfrmJcKjFz", 30, 31, "dsZtJcKjFz", ZtList::ComboBox, false,
         {QStringLiteral("●可在本部分增加、删除、修改或设置会计科目、辅助科目。"),
          QStringLiteral("●这个地方的设置非常重要，它决定了输入凭证时所要求输入数据的详细程度，"),
          QStringLiteral("  以及今后能够输出账簿的详细程度。"),
          QStringLiteral("  比如，对“其他应收款”设置了“单位”核算属性，则系统要求在[辅助科目]"),
          QStringLiteral("  中增加所需的单位名称，以便今后在输入凭证时选择输入。"),
          QStringLiteral("●一般地，在会计科目中应尽量简化，让其仅包含会计科目，而将更详细的信息留给辅助科目核算。"),
          QStringLiteral("  比如，如果你想对“库存商品”科目核算到具体的实物，那么应将该科目的属性"),
          QStringLiteral("  设置为“实物”或“实物加数量”类，然后在[辅助科目设置]中添加所要用到的"),
          QStringLiteral("  具体实物。而不应该将这些实物名称直接输入到“固定资产”科目下！其他类似。"),
          QStringLiteral("●系统已经预设了几类常用的会计科目体系，建议你直接选用，这样可简化后续工作。"),
          QStringLiteral("  但仍可根据需要修改。")}},
        {2, 2, "初始余额录入", "TfrmJcYe2", 30, 38, "dsZtJcYe2", ZtList::ComboBox, false,
         {QStringLiteral("●本部分要求用户输入账套启用时的一些账簿数据。"),
          QStringLiteral("●如果是年初(即一月份)启用，则只需输入年初余额。"),
          QStringLiteral("●否则，还需要输入启用月月初余额及其累计发生额。"),
          QStringLiteral("●一般地，本部分一旦输入完毕并正确，今后就不必再用到此功能，"),
          QStringLiteral("  因为以后各期余额/月计/累计数据将由系统自动完成。")}},
        {2, 3, "自动生成凭证的设置", "TfrmJcAutoPz", 30, 40, "dsZtJcAutoPz", ZtList::ComboBox, false,
         {QStringLiteral("●可以在本部分设置期末自动生成的凭证，如结转销售成本、计算税费、收入结转、支出结转、利润结转等。"),
          QStringLiteral("●系统将在[期末处理]中根据你的设置情况自动产生会计凭证。")}},
        {2, 4, "报表设计", "TfrmJcBb", 30, 43, "dsZtJcBb", ZtList::ComboBox, false,
         {QStringLiteral("●本部分对会计报表进行设计，以便今后系统每月自动产生报表。"),
          QStringLiteral("●设计主要是在 Excel 中完成，系统将自动调出 Excel。"),
          QStringLiteral("●可以在其中输入财务函数公式，具体见界面上的说明。"),
          QStringLiteral("●在创建账套时，如果你选择了系统提供的科目体系，系统将自动根据该科目体系设置了相应的报表。"),
          QStringLiteral("●平时可以根据需要随时增/删/改。")}},
        {3, 1, "凭证输入", "TfrmPzSr", 50, 51, "dsZtPzSr", ZtList::ComboBox, false,
         {QStringLiteral("●本功能包含了对凭证的增加、删除、修改的功能。"),
          QStringLiteral("●一般要求对记账月(即未结账的那个月份)进行操作；但若需要也可以针对"),
          QStringLiteral("  所有月份进行操作，但应记得完成后续的工作，即[凭证检查]、[期末处理]。"),
          QStringLiteral("●根据你在[会计科目设置]中的设置情况，在输入凭证时，要求输入的数据有所不同。"),
          QStringLiteral("●凭证输入后，即可在[数据输出]中查看总账、明细账等，无需先完成[期末处理]。"),
          QStringLiteral("  但如果需要查看报表，则需先完成[期末处理]。")}},
        {3, 2, "凭证检查", "TfrmPzJc", 50, 57, "dsZtPzJc", ZtList::CheckListBox, false,
         {QStringLiteral("●本部分可以对所有账套的几乎所有数据进行检测。"),
          QStringLiteral("●可以指出错误，也可以自动修复。"),
          QStringLiteral("●在进行[期末处理]前，应运行该功能，以保证数据的正确。"),
          QStringLiteral("●任何时候都可运行，也建议随时使用。")}},
        {3, 3, "期末处理", "TfrmPzQm", 50, 58, "dsZtPzQm", ZtList::CheckListBox, false,
         {QStringLiteral("●本部分将由系统自动完成期末结转凭证、结账、产生报表等工作。"),
          QStringLiteral("●如果需要，可以重复运行，而不必先清除上次运行所产生的数据。"),
          QStringLiteral("●系统一般要求处理记账月(即最近未处理的哪个月)数据，"),
          QStringLiteral("  但若需要，也可以处理以前任何一个月的数据。")}},
        {4, 1, "凭证一览表", "TfrmScPz1", 70, 71, "dsZtScPz1", ZtList::ComboBox, true,
         {QStringLiteral("●此处可以按照条件组合，以一览表方式查询凭证。"),
          QStringLiteral("●也可以打印、导出凭证。")}},
        {4, 2, "凭证相关信息", "TfrmScPz4", 70, 72, "dsZtScPz4", ZtList::ListBox, true,
         {QStringLiteral("●在这里可以查询："),
          QStringLiteral("  各月凭证总张数；各月借贷方合计数；各号凭证的借贷方合计数；等等。")}},
        {4, 3, "科目汇总表", "TfrmScJd2", 70, 73, "dsZtScJd2", ZtList::ListBox, true,
         {QStringLiteral("●在这里可以查询所有账套的各月科目汇总表，包括："),
          QStringLiteral("  总账科目、明细科目、辅助科目的各月借贷方汇总表。"),
          QStringLiteral("●账套启用年月的初始余额可在“基础设置”－“初始余额录入”中查看。")}},
        {4, 4, "科目借贷余一览表", "TfrmScJdy2", 70, 74, "dsZtScJdy2", ZtList::ListBox, true,
         {QStringLiteral("●在这里可以查询所有账套的各月科目借贷余一览表，包括："),
          QStringLiteral("  总账科目、明细科目、辅助科目的各月借贷余一览表。"),
          QStringLiteral("●账套启用年月的初始余额可在“基础设置”－“初始余额录入”中查看。")}},
        {4, 5, "总账", "TfrmScZz2", 70, 75, "dsZtScZz2", ZtList::ComboBox, true,
         {QStringLiteral("●在这里可以查询、打印、导出各账套的总分类账。"),
          QStringLiteral("●按照格式将各账套内的所有凭证、账簿、报表导出到 Excel，请参见[其他功能]-[导出全套凭证账簿报表]。"),
          QStringLiteral("  推荐使用该功能打印各类账簿。")}},
        {4, 6, "明细账(三栏、数量等)", "TfrmScMxAndFz", 70, 76, "dsZtScMxAndFz", ZtList::ComboBox, true,
         {QStringLiteral("●在这里可以查询、打印、导出各账套的明细分类账（含：三栏、往来、部门、实物数量等）。"),
          QStringLiteral("●按照格式将各账套内的所有凭证、账簿、报表导出到 Excel，请参见[其他功能]-[导出全套凭证账簿报表]。"),
          QStringLiteral("  推荐使用该功能打印各类账簿。")}},
        {4, 7, "明细账(多栏)", "TfrmScMx3", 70, 77, "dsZtScMx3", ZtList::ComboBox, true,
         {QStringLiteral("●在这里可以查询、导出各账套的多栏明细分类账。"),
          QStringLiteral("●按照格式将各账套内的所有凭证、账簿、报表导出到 Excel，请参见[其他功能]-[导出全套凭证账簿报表]。"),
          QStringLiteral("  推荐使用该功能打印各类账簿。")}},
        {4, 8, "日记账", "TfrmScRjz2", 70, 78, "dsZtScRjz2", ZtList::ComboBox, true,
         {QStringLiteral("●在这里可以查询、打印、导出各账套的日记账。"),
          QStringLiteral("●按照格式将各账套内的所有凭证、账簿、报表导出到 Excel，请参见[其他功能]-[导出全套凭证账簿报表]。"),
          QStringLiteral("  推荐使用该功能打印各类账簿。")}},
        {4, 9, "固定资产盘存表", "TfrmScGdzc_pcb", 70, 79, "dsZtScGdzc_pcb", ZtList::ListBox, true,
         {QStringLiteral("●在这里可以查询固定资产盘存表，其前提是："),
          QStringLiteral("●在 [基础设置]－[会计科目与辅助科目设置] 中对固定资产、累计折旧分别设置了原值、折旧属性。"),
          QStringLiteral("  并输入了需要的固定资产信息。")}},
        {4, 10, "固定资产明细账", "TfrmScGdzc_mx", 70, 80, "dsZtScGdzc_mx", ZtList::ComboBox, true,
         {QStringLiteral("●本部分可以查询固定资产明细账，其和 [输出：基本] 中的固定资产、累计折旧三栏账的区别在于："),
          QStringLiteral("  后者是分别、孤立的，而前者是将两者有机地结合起来，"),
          QStringLiteral("●有原值、折旧、净值；有借方、贷方、余额；有数量、单价。")}},
        {4, 11, "会计报表", "TfrmScBb", 70, 81, "dsZtScBb", ZtList::ListBox, true,
         {QStringLiteral("●在这里可以查询、打印各账套的会计报表。"),
          QStringLiteral("●按照格式将各账套内的所有凭证、账簿、报表导出到 Excel，请参见[其他功能]-[导出全套凭证账簿报表]。"),
          QStringLiteral("  推荐使用该功能打印各类账簿。")}},
        {4, 12, "导出全套凭证账簿报表", "TfrmQtExp2", 70, 82, "dsZtQtExp2", ZtList::CheckListBox, true,
         {QStringLiteral("●本部分可以将一部分或所有账套的的所有凭证、总账、明细账、报表，"),
          QStringLiteral("  按照凭证/账簿/报表的格式导出到 Excel。"),
          QStringLiteral("●你可以将这些数据拷贝到其他机器中使用(查询、打印等)，这样就可以完全脱离该系统。")}},
        {5, 1, "科目12个月数据表", "TfrmSc12M", 90, 91, "dsZtSc12M", ZtList::ComboBox, true,
         {QStringLiteral("●在这里可以查询、导出会计科目、辅助科目分别、或组合的12个月的数据表。"),
          QStringLiteral("●内容可以有：金额、数量金额式；年初余额、月末余额、借方月计、贷方月计、借方累计、贷方累计；"),
          QStringLiteral("  科目可以是：会计科目（一级、二级、三级、四级、全级）、辅助科目、或它们之间的任意组合。"),
          QStringLiteral("●本表千变万化，应有尽有，其格式可以组合出数以百计、甚至千计。")}},
        {5, 2, "科目借贷余交叉表", "TfrmScCrossTab", 90, 92, "dsZtScCrossTab", ZtList::ListBox, true,
         {QStringLiteral("●在这里可以查询、导出会计科目、辅助科目数据的交叉表。"),
          QStringLiteral("●内容可以有：金额、数量金额式；年初余额、月末余额、借方月计、贷方月计、借方累计、贷方累计；"),
          QStringLiteral("  户头、实物、项目、部门、单位。格式可以是：以会计科目或辅助科目作为列名。"),
          QStringLiteral("●本表是“借贷余一览表”的另一种表现形式，可作多种用途。")}},
        {5, 3, "万能汇总统计", "TfrmScTotal", 90, 93, "dsZtScTotal", ZtList::ComboBox, true,
         {QStringLiteral("●在这里可以按照月、日、凭证号、会计科目、辅助科目等进行分类汇总；"),
          QStringLiteral("●既可以按照一个类别、也可以按照多个类别进行汇总统计；"),
          QStringLiteral("  例如：按照月份、或按照月份＋科目、或按照科目＋数值、或、、、进行汇总统计；"),
          QStringLiteral("●该功能相当于数十个、数百个、甚至上万个分类汇总表。")}},
        {5, 4, "动态丁字账", "TfrmScT_show", 90, 96, "dsZtScT_show", ZtList::ComboBox, true,
         {QStringLiteral("●这里可以以丁字账的形式查询所有会计科目的数据；"),
          QStringLiteral("●可以随时对丁字账的内容进行更改：年初、月初、凭证、月计、累计、月末，可以自由组合，实时改变；"),
          QStringLiteral("●可以随时对丁字账的布局进行更改：定义整体缩放、定义屏幕水平放置的丁字账数量、是否自动随屏幕的改变而改变；"),
          QStringLiteral("●可以随时输入要查找的凭证号、起止金额，系统将实时对符合条件的区域进行着色显示；并可以将结果导出到电子表格。")}},
        {5, 5, "库存表、进销存表", "TfrmScJxc", 90, 94, "dsZtScJxc", ZtList::ComboBox, true,
         {QStringLiteral("●这里可以查询商品的库存、及进销存情况；"),
          QStringLiteral("●前提是必须对相关科目设置了符合要求的属性，即："),
          QStringLiteral("　记录库存的科目，其属性必须是：实物加数量，记录销售收入的科目，其属性也必须是：实物加数量。")}},
        {5, 6, "快捷会计报表", "TfrmQtBB", 90, 95, "dsZtQtBB", ZtList::ComboBox, true,
         {QStringLiteral("●在这里，可以利用财务公式设计任意的表，并快速生成结果；"),
          QStringLiteral("●本处表的生成不会先进行结转、结账等任何处理，不影响任何其他地方；"),
          QStringLiteral("●你可以在这里练习报表的设计、生成；也可以在这里设计生成各种实用的报表。")}},
        {6, 1, "账套状态", "TfrmScZt", 100, 101, "dsZtScZt", ZtList::ListBox, true,
         {QStringLiteral("●在这里可以查询所有账套的基本信息，如："),
          QStringLiteral("  账套名称、单位名称、启用年月、记账年月等。")}},
        {6, 2, "运行参数设置", "TfrmParams", 100, 102, "", ZtList::None, false,
         {QStringLiteral("●在这里可以设置一些运行参数，比如："),
          QStringLiteral("  是否在登录后显示系统导航窗口；是否在凭证输入时提示多借多贷的凭证；"),
          QStringLiteral("  是否在凭证检查功能中检测多借多贷的凭证。")}},
        {6, 3, "数据备份与恢复", "TfrmBackUp", 100, 103, "", ZtList::None, false,
         {QStringLiteral("●系统的全部数据(包括程序，账套数据等)均保存在你所安装的文件夹中。"),
          QStringLiteral("●你可以将该文件夹备份到其他介质，如优盘，需要时覆盖恢复。"),
          QStringLiteral("●注意：将备份文件夹覆盖恢复，将无法恢复备份日以后的数据。")}},
        {6, 4, "会计科目与辅助科目", "TfrmSc2Kms", 100, 104, "dsZtSc2Kms", ZtList::ListBox, true,
         {QStringLiteral("●在这里可以查询会计科目、辅助科目。"),
          QStringLiteral("●二者可以关联查询。")}},
        {6, 5, "实用财务小助手", "TfrmQtXls", 100, 105, "", ZtList::None, false,
         {QStringLiteral("●本系统在这里提供一些常用的 Excel表格以供使用。如："),
          QStringLiteral("　如：账簿启用页、固定资产折旧计算表等。"),
          QStringLiteral("●你可以对其增加、删除、修改，以便符合自己的要求。")}},
        {6, 6, "环境检测", "TfrmQtChk", 100, 106, "", ZtList::None, false,
         {QStringLiteral("●检测你的机器是否满足本系统的要求。"),
          QStringLiteral("●基本要求有：访问数据的组件、Windows Office等。")}},
        {6, 7, "数据清理", "TfrmQtClrDB", 100, 107, "dsZtQtClrDB", ZtList::CheckListBox, true,
         {QStringLiteral("●清理一些冗余的数据以节省空间。"),
          QStringLiteral("●对数据不构成任何影响。")}},
        {6, 8, "摘要维护", "TfrmQtZy", 100, 108, "", ZtList::None, false,
         {QStringLiteral("●在输入凭证时，可以点击[保存摘要]将当前行的摘要保存。"),
          QStringLiteral("●在[摘要维护]处，也可以将有用的摘要加以保存。"),
          QStringLiteral("●摘要库主要用于在输入凭证时加以选择，以加快输入速度。")}}
    };
    // clang-format on
    return items;
}

const MainItem* FindMainItem(int group, int slot) {
    for (const MainItem& it : MainItems())
        if (it.group == group && it.slot == slot) return &it;
    return nullptr;
}

int MainGroupItemCount(int group) {
    int n = 0;
    for (const MainItem& it : MainItems())
        if (it.group == group) ++n;
    return n;
}

int MainGroupColumns(int group) {
    static const int columns[] = {3, 2, 3, 4, 3, 3};
    return group >= 1 && group <= 6 ? columns[group - 1] : 3;
}

namespace {
struct Registry {
    QHash<int, MainItemRunner> runners;  // group * 100 + slot
    QList<std::function<void()>> afterItem;
    DemoWindowFactory demo;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

void RegisterMainItem(int group, int slot, MainItemRunner runner) {
    Reg().runners.insert(group * 100 + slot, std::move(runner));
}

const MainItemRunner* FindMainItemRunner(int group, int slot) {
    auto it = Reg().runners.constFind(group * 100 + slot);
    return it == Reg().runners.constEnd() ? nullptr : &*it;
}

void ClearMainRegistry() { Reg() = Registry{}; }

void RunMainItem(const MainItem& item) {
    if (const MainItemRunner* run = FindMainItemRunner(item.group, item.slot); run && *run) (*run)();
    else RunUnbuiltItem(item);
}

bool ItemHasAccountSets(const MainItem& item) {
    // The list the window would fill when it is created, with the same message when it is empty.
    Query q;
    switch (item.list) {
    case ZtList::None: return true;
    case ZtList::ComboBox: {
        QComboBox box;
        return FillZtComboBox(q, &box, item.withPaused);
    }
    case ZtList::ListBox: {
        QListWidget list;
        return FillZtListBox(q, &list, item.withPaused);
    }
    case ZtList::CheckListBox: {
        QListWidget list;
        return FillZtCheckListBox(q, &list, item.withPaused);
    }
    }
    return false;
}

void RunUnbuiltItem(const MainItem& item) {
    if (!ItemHasAccountSets(item)) return;
    plat::ShowMessage(kNotYetBuilt);
}

void AddAfterItemHook(std::function<void()> hook) { Reg().afterItem.append(std::move(hook)); }

void RunAfterItemHooks() {
    for (const auto& hook : Reg().afterItem)
        if (hook) hook();
}

void RegisterDemoWindow(DemoWindowFactory factory) { Reg().demo = std::move(factory); }

const DemoWindowFactory* FindDemoWindowFactory() { return Reg().demo ? &Reg().demo : nullptr; }

bool HasRecords(const Query& q) { return q && q->Active() && q->RecordCount() > 0; }

}  // namespace lg
