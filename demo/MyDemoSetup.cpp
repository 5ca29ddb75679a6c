// The set-up scripts: the demo set made, its accounts and subjects set, its opening balances entered.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include "core/MyDBUtils.h"
#include "demo/MyDemoData.h"
#include "demo/MyDemoScript.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "setup/MyJcFz2S.h"
#include "setup/MyJcKjFz.h"
#include "setup/MyJcKm2S.h"
#include "setup/MyJcYe2.h"
#include "setup/MyZtAdd.h"

namespace lg::demoscript {
namespace {

const QString kBlank;

// The editor the window in front shows modally; the editors have no form variable of their own.
template <class T>
T* ShownEditor(const char* what) {
    // The active modal window is tried first. If another window is modal at that moment, a visible
    // top-level window of the type asked for is taken instead.
    if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    // With a null pointer Need throws, so callers can use the result without testing it.
    return Need<T>(nullptr, what);
}

TfrmZtAdd& ZtAddWindow() { return *Need(frmZtAdd, "account-set creation window"); }
TfrmJcKjFz& KjFzWindow() { return *Need(frmJcKjFz, "accounts and subjects window"); }
TfrmJcYe2& YeWindow() { return *Need(frmJcYe2, "opening-balance window"); }

// Ticks 1 to 6 of the account-setting scripts: the accounts and subjects window opened on the set.
// True when the tick was one of them.
bool OpenKjFzOnDemoSet() {
    // The caller must return at once on true, since its own switch starts at tick 7. The click of
    // tick 3 is only queued; the window it opens is looked up from tick 4 on, and KjFzWindow
    // throws if it is not there by then.
    switch (DemoTick) {
    case 1: Point(GroupLabel(2)); break;
    case 2: Point(Image(1)); break;
    case 3: Click(Image(1)); break;
    case 4: Point(KjFzWindow().cmbZT); break;
    case 5: PickSet(KjFzWindow().cmbZT); break;
    // The set was selected one tick earlier; the window's change handler is called directly here,
    // so the script does not depend on the selection having triggered it.
    case 6: KjFzWindow().cmbZTChange(); break;
    default: return false;
    }
    return true;
}

// Makes the cell the account grid's current one, as a click on it would (the grid's click shows
// which subjects the account may use).
void MakeKmCellCurrent(int row) {
    // Column 1 holds the account code, the same column KmAttributes searches. The row is not
    // checked here, so callers pass one they have found or compared with RowCount.
    TfrmJcKjFz& w = KjFzWindow();
    w.sgKm->setCurrentCell(row, 1);
    w.sgKmClick(row);
}

// The item of the account dialog's attribute group for an attribute code (13 and 14 share one).
int SxItem(int attribute) { return attribute >= 13 ? 8 : attribute; }

// Gives three lines: a text, a blank and a text. The longest line, for codes 3 and 4, has 23
// characters, the width KmAttributes passes to Subtitle. A code without a case gives three empty
// lines.
QStringList AttributeSubtitle(int attribute) {
    QString first, second;
    switch (attribute) {
    case 1:
    case 2:
        first = QStringLiteral("对现金、银行存款设置【户头或日记账】属性，");
        second = QStringLiteral("这样以后就可以核算到具体的户头");
        break;
    case 3:
    case 4:
        first = QStringLiteral("对库存商品、主营收入设置【实物或实物数量】属性");
        second = QStringLiteral("以后就会有数量账、进销存表");
        break;
    case 5:
        first = QStringLiteral("设置了【项目】属性的会计科目，");
        second = QStringLiteral("以后就可以核算到具体的项目");
        break;
    case 6:
        first = QStringLiteral("设置了【部门】属性的会计科目，");
        second = QStringLiteral("以后就可以核算到具体的部门");
        break;
    case 7:
        first = QStringLiteral("一般对往来科目设置【单位】属性，");
        second = QStringLiteral("这样以后就可以核算到具体的往来单位");
        break;
    case 13:
    case 14:
        first = QStringLiteral("对固定资产、累计折旧设置【固定资产】属性，");
        second = QStringLiteral("以后就可以自动计提折旧");
        break;
    default: break;
    }
    return {first, kBlank, second};
}

// The kind is both the index into the names and the item clicked in the subject dialog, so the
// order of the names matters. A kind outside 0 to 5 gives an empty list.
QStringList KindSubtitle(int kind) {
    static const char* const names[] = {"户头", "实物", "项目", "部门", "单位", "固定资产"};
    if (kind < 0 || kind > 5) return {};
    const QString name = QString::fromUtf8(names[kind]);
    const QString uses = kind == 0   ? QStringLiteral("户头或日记账")
                         : kind == 1 ? QStringLiteral("实物或实物数量")
                                     : name;
    // The shorter ending keeps the longest line within the 24 characters AuxSubjects asks for:
    // kind 1 gives 4 + 7 + 7 + 6 = 24, and the longer ending would make it 25.
    const QString together = kind <= 1 ? QStringLiteral("就可一起使用") : QStringLiteral("就可以一起使用");
    return {QStringLiteral("增加一些【") + name + QStringLiteral("】名称，"), kBlank,
            QStringLiteral("凡是设了") + uses + QStringLiteral("属性的会计科目") + together};
}

// Whether the set already has a subject of that trimmed name among the kinds that share its names.
bool FzExists(const QString& name, int kind) {
    // Only the stored name is trimmed by the query; the name passed in is compared as it is. If
    // the query does not open, the result is false and q is not read.
    Query q;
    const bool found =
        OpenQueryArgs(q, DemoDbName,
                      QStringLiteral("select id,mc from fzkmGL where (Trim(mc) = ?) and ") + DemoFzKindCondition(kind),
                      {name}) &&
        !q->IsEmpty();
    CloseQuery(q);
    return found;
}

// Whether the window's leaf accounts hold the code, and with an attribute when asked.
bool YeListHolds(const QString& code, bool withAttribute) {
    // Walks the window's own list, so its current record moves: to the matching row, or to the
    // end. The first row with the code decides; with withAttribute set, a row whose sx is 0 gives
    // false. No list counts as not found.
    plat::Dataset* list = JcYe2KjkmList.get();
    if (!list) return false;
    for (list->First(); !list->Eof(); list->Next())
        if (list->AsString("dm").trimmed() == code) return !withAttribute || list->AsInteger("sx") != 0;
    return false;
}

// Selects every account node whose text begins with the code; the last one stays current.
void SelectKmNodes(const QString& code) {
    // Only top-level nodes are compared, by their first four characters, so the code must have
    // exactly four: "1002" also matches a text beginning "100201", while a longer code matches
    // nothing. Without a match only the focus changes.
    QTreeWidget* tree = Need(YeWindow().TreeView1, "account tree");
    tree->setFocus();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = tree->topLevelItem(i);
        if (it->text(0).left(4) != code) continue;
        tree->setCurrentItem(it);
        it->setSelected(true);
    }
}

// The script's own message, queued: a box shown during a tick's own work would end the step.
void LaterMessage(const QString& text) {
    // The text is captured by value, because the lambda runs after the caller's string may be
    // gone.
    Later([text] { plat::ShowMessage(text); });
}

// Ticks 10 and 17 of OpeningBalances write the same figure, first for 1002 and then for 3001,
// before tick 22 clicks the check; change it for both or for neither. The month-start box is
// filled only when it is not itself hidden.
void EnterOpeningAmount() {
    TfrmJcYe2& w = YeWindow();
    SetText(w.edtNC1, QStringLiteral("5000000"));
    if (!Need(w.edtYC1, "month-start input")->isHidden()) SetText(w.edtYC1, QStringLiteral("5000000"));
}

}  // namespace

// Walks through the creation window, from the set's name to the final button, and at the end marks
// the new set. DemoZtFound splits the last ticks: false means a set is being created, true means
// one was there already and the other button is used.
void ZtAdd() {
    switch (DemoTick) {
    case 1: Point(GroupLabel(1)); break;
    case 2:
        Subtitle(3, 13,
                 {QStringLiteral("创建账套是一个账套的第一步"), QStringLiteral("有了账套才能做账。"),
                  QStringLiteral("●账套数量不限")});
        Point(Image(1));
        break;
    case 3: Click(Image(1)); break;
    case 4:
        Subtitle(3, 22,
                 {QStringLiteral("下面需要输入一些必要信息"), kBlank,
                  QStringLiteral("●账套名称随便起名，主要能用来识别不同的账套")});
        SetText(ZtAddWindow().EditA1, DemoZtName);
        break;
    case 5:
        Subtitle(3, 13, {QStringLiteral("启用年、月表示："), kBlank, QStringLiteral("你要从哪个月份开始录入凭证")});
        // The start year and month are only explained; this script writes nothing into EditA3.
        Point(ZtAddWindow().EditA3);
        break;
    case 6:
        HideSubtitle();
        Point(ZtAddWindow().ButtonA1);
        break;
    case 7: Click(ZtAddWindow().ButtonA1); break;
    case 8:
        Subtitle(3, 22,
                 {QStringLiteral("你为哪家单位做账，单位名称就是那家单位的名称"), kBlank,
                  QStringLiteral("●单位名称将会被打印在凭证、账簿、报表上")});
        Point(ZtAddWindow().EditB1);
        SetText(ZtAddWindow().EditB1, DemoCompanyName);
        break;
    case 9:
        Point(ZtAddWindow().EditB2);
        SetText(ZtAddWindow().EditB2, QStringLiteral("赵主管"));
        SetText(ZtAddWindow().EditB3, QStringLiteral("钱会计"));
        break;
    case 10:
        Subtitle(1, 13, {QStringLiteral("这些必要信息应尽量完整填写")});
        Point(ZtAddWindow().EditB4);
        SetText(ZtAddWindow().EditB4, QStringLiteral("孙审核"));
        SetText(ZtAddWindow().EditB5, QStringLiteral("李记账"));
        break;
    case 11:
        HideSubtitle();
        Point(ZtAddWindow().ButtonB2);
        break;
    case 12: Click(ZtAddWindow().ButtonB2); break;
    case 13: {
        Subtitle(3, 17,
                 {QStringLiteral("有专门的制度就应该选择专门的制度，"), kBlank,
                  QStringLiteral("否则，可以选小企业会计准则。")});
        TfrmZtAdd& w = ZtAddWindow();
        QListWidget* list = Need(w.lstZD, "list of accounting systems");
        Point(list);
        // The system by its number, wherever the list shows it: its chart holds every demo code.
        int row = -1;
        // The entry's number is compared as a whole string, so "10" does not pass for "1". The
        // loop stops at the first match.
        for (int i = 0; i < list->count() && row < 0; ++i)
            if (ZtAddEntryNumber(list->item(i)->text()) == QLatin1String("1")) row = i;
        // Without a match row is still -1; the null pointer makes Need throw instead of letting
        // the script go on with nothing selected.
        Need(row >= 0 ? list->item(row) : nullptr, "accounting system 1");
        {
            // Signals are blocked during setCurrentRow, so a handler connected to the list does
            // not run from it. The inner block lifts this before lstZDClick, which is then called
            // once by hand.
            const QSignalBlocker quiet(list);
            list->setCurrentRow(row);
        }
        w.lstZDClick();
        break;
    }
    case 14:
        HideSubtitle();
        Point(ZtAddWindow().ButtonC2);
        break;
    case 15: Click(ZtAddWindow().ButtonC2); break;
    // Ticks 16 and 17 use the same test, so that the button pointed at is also the one clicked.
    case 16: Point(DemoZtFound ? ZtAddWindow().ButtonD3 : ZtAddWindow().ButtonD2); break;
    case 17: Click(DemoZtFound ? ZtAddWindow().ButtonD3 : ZtAddWindow().ButtonD2); break;
    case 18:
        // Only the creating path waits for a message here; with an existing set the tick passes.
        if (!DemoZtFound) SkipDemoMessage();
        break;
    case 19:
        // The set just made bears the demo's mark: only such a set is ever changed by the demo.
        if (!DemoZtFound) {
            // The search comes first because MarkDemoSet works on DemoDbName and must run only if
            // the new set was found. A successful mark is followed by a second search, so the
            // demo's state is taken from the marked set. A set found before the script ran gets no
            // mark here.
            FindDemoZt(DemoZtName);
            if (DemoZtFound && MarkDemoSet(DemoDbName)) FindDemoZt(DemoZtName);
        }
        break;
    default: break;
    }
    // The number passed is that of the last case; adding or removing a tick means changing both
    // together.
    Done(19);
}

// Goes through the demo accounts in a loop of ticks 9 to 16, with DemoIndex as the account's
// number. What must outlast a tick is kept in DemoIndex and DemoCounterA, because local variables
// are gone when the next tick calls the function again.
void KmAttributes() {
    if (OpenKjFzOnDemoSet()) return;
    const QList<DemoKm>& table = DemoKmTable();
    const int count = static_cast<int>(table.size());
    // DemoIndex counts from 1 and goes up before the entry is looked up, so it must be 0 when tick
    // 9 first comes: it then becomes 1 and entry is table[0].
    if (DemoTick == 9) ++DemoIndex;
    // Null before the first account and past the last one; the ticks that need an account pass it
    // through Need, which throws on null.
    const DemoKm* entry = DemoIndex >= 1 && DemoIndex <= count ? &table[DemoIndex - 1] : nullptr;
    switch (DemoTick) {
    case 7: Point(KjFzWindow().sgKm); break;
    case 8: SendDemoKey(KjFzWindow().sgKm, QStringLiteral("LBUTTON")); break;
    case 9: {
        Subtitle(3, 14,
                 {QStringLiteral("这里要根据核算的要求，"), kBlank, QStringLiteral("对需要详细核算的科目设置属性")});
        plat::StringGrid* grid = KjFzWindow().sgKm;
        int row = -1;
        // The search starts at row 1 and stops at the first row with the code. A null entry skips
        // it and leaves row at -1.
        for (int r = 1; entry && r < grid->RowCount() && row < 0; ++r)
            if (grid->Cells(1, r).trimmed() == entry->code) row = r;
        // DemoTick is set one below the tick wanted next: 8 leads to tick 9 and the next account,
        // 16 leads to tick 17 and the exit button. Either way the dialog ticks are passed over for
        // an account the chart does not have.
        if (row >= 0) MakeKmCellCurrent(row);
        else DemoTick = DemoIndex >= count ? 16 : 8;  // not in this chart: skipped
        break;
    }
    case 10:
        HideSubtitle();
        Point(KjFzWindow().btnKmModi);
        break;
    case 11: Click(KjFzWindow().btnKmModi); break;
    case 12:
        Subtitle(3, 23, AttributeSubtitle(Need(entry, "demo account")->attribute));
        Point(ShownEditor<TfrmJcKm2S>("account dialog")->rgSx);
        break;
    case 13: {
        plat::RadioGroup* sx = ShownEditor<TfrmJcKm2S>("account dialog")->rgSx;
        const int wanted = SxItem(Need(entry, "demo account")->attribute);
        // The item is remembered as it was before the click. Afterwards the group shows the wanted
        // item in both cases, so ticks 14 to 16 could not tell from it whether anything had
        // changed. For attribute 13 the wanted item is 8: a stored 0 leads to saving, a stored 8
        // to cancelling.
        DemoCounterA = sx->ItemIndex();
        if (DemoCounterA != wanted) sx->Click(wanted);
        break;
    }
    case 14: {
        HideSubtitle();
        TfrmJcKm2S* dialog = ShownEditor<TfrmJcKm2S>("account dialog");
        const bool already = DemoCounterA == SxItem(Need(entry, "demo account")->attribute);
        Point(already ? dialog->btnCancel : dialog->btnSave);
        break;
    }
    case 15: {
        TfrmJcKm2S* dialog = ShownEditor<TfrmJcKm2S>("account dialog");
        // Must stay the same test as in tick 14, so that the button clicked is the one pointed at.
        const bool already = DemoCounterA == SxItem(Need(entry, "demo account")->attribute);
        Click(already ? dialog->btnCancel : dialog->btnSave);
        break;
    }
    case 16: {
        // The save's box is answered before the next account; the tick waits for it.
        const bool changed = DemoCounterA != SxItem(Need(entry, "demo account")->attribute);
        // An account that was already right was cancelled, so no box is looked for and the loop
        // goes straight on.
        if (changed && !SkipDemoMessage()) break;
        // With accounts left, tick 9 comes next; when DemoIndex has reached count, DemoTick stays
        // and the exit ticks follow.
        if (DemoIndex < count) DemoTick = 8;
        break;
    }
    case 17: Point(KjFzWindow().btnExit); break;
    case 18: Click(KjFzWindow().btnExit); break;
    default: break;
    }
    Done(18);
}

// Enters the demo subjects in a loop of ticks 13 to 18 inside one dialog, opened once at tick 12
// and closed at tick 20. DemoIndex numbers the subject, and DemoFound carries from tick 17 to tick
// 18 whether it was already there.
void AuxSubjects() {
    if (OpenKjFzOnDemoSet()) return;
    const QList<DemoFz>& table = DemoFzTable();
    const int count = static_cast<int>(table.size());
    if (DemoTick == 13) ++DemoIndex;
    const DemoFz* entry = DemoIndex >= 1 && DemoIndex <= count ? &table[DemoIndex - 1] : nullptr;
    switch (DemoTick) {
    case 7: Point(KjFzWindow().rgFzKind); break;
    case 8: KjFzWindow().rgFzKind->Click(0); break;
    case 9: KjFzWindow().rgFzKind->Click(1); break;
    case 10: KjFzWindow().rgFzKind->Click(4); break;
    case 11: Point(KjFzWindow().btnFzAdd); break;
    case 12: Click(KjFzWindow().btnFzAdd); break;
    case 13: {
        TfrmJcFz2S* dialog = ShownEditor<TfrmJcFz2S>("subject dialog");
        // The dialog stays open between subjects, and this button starts the next entry. When it
        // is disabled the tick does nothing and the following ticks fill in the dialog as it
        // stands.
        if (dialog->btnContinue->isEnabled()) Click(dialog->btnContinue);
        break;
    }
    case 14:
        Subtitle(3, 24, KindSubtitle(Need(entry, "demo subject")->kind));
        Point(ShownEditor<TfrmJcFz2S>("subject dialog")->rgKind);
        break;
    case 15: ShownEditor<TfrmJcFz2S>("subject dialog")->rgKind->Click(Need(entry, "demo subject")->kind); break;
    case 16: SetText(ShownEditor<TfrmJcFz2S>("subject dialog")->edtMc, Need(entry, "demo subject")->name); break;
    case 17: {
        HideSubtitle();
        TfrmJcFz2S* dialog = ShownEditor<TfrmJcFz2S>("subject dialog");
        // A name the set already has is cancelled instead of saved, so running the demo again does
        // not enter it twice. The answer is kept because tick 18 expects a box only after a save.
        DemoFound = FzExists(Need(entry, "demo subject")->name, entry->kind);
        Click(DemoFound ? dialog->btnCancel : dialog->btnSave);
        break;
    }
    case 18:
        // The save's box is answered before the next subject; the tick waits for it.
        if (!DemoFound && !SkipDemoMessage()) break;
        // Setting 12 brings tick 13 with the next subject; after the last one tick 19 follows.
        if (DemoIndex < count) DemoTick = 12;
        break;
    case 19: Point(ShownEditor<TfrmJcFz2S>("subject dialog")->btnExit); break;
    case 20: {
        // The dialog is closed directly and through the queue. If it is gone by the time the
        // queued call runs, nothing happens, whereas Click would throw.
        QPointer<TfrmJcFz2S> dialog = ShownEditor<TfrmJcFz2S>("subject dialog");
        Later([dialog] {
            if (dialog) dialog->close();
        });
        break;
    }
    case 21: Point(KjFzWindow().btnExit); break;
    case 22: Click(KjFzWindow().btnExit); break;
    default: break;
    }
    Done(22);
}

void LinkExplanation() {
    if (OpenKjFzOnDemoSet()) return;
    // The grid is looked up only in ticks 7 to 13, because KjFzWindow throws when the window is
    // not there. A new tick that uses the grid must lie within this range.
    plat::StringGrid* grid = DemoTick >= 7 && DemoTick <= 13 ? KjFzWindow().sgKm : nullptr;
    switch (DemoTick) {
    case 7: Point(grid); break;
    case 8: SendDemoKey(grid, QStringLiteral("LBUTTON")); break;
    case 9:
        Subtitle(7, 20,
                 {QStringLiteral("设置了某种属性的会计科目，"), kBlank,
                  QStringLiteral("就能够使用右侧辅助科目的相应类别中的名称"), kBlank,
                  QStringLiteral("而没有属性的会计科目就不能使用了"), kBlank,
                  QStringLiteral("●通过属性把两边科目联系起来！")});
        // RowCount includes row 0, so row 1 needs a count of at least 2, and row 3 at tick 11 at
        // least 4. In a shorter chart the current cell stays where it is.
        if (grid->RowCount() > 1) MakeKmCellCurrent(1);
        break;
    case 10:
        if (grid->RowCount() > 2) MakeKmCellCurrent(2);
        break;
    case 11:
        if (grid->RowCount() > 3) MakeKmCellCurrent(3);
        break;
    case 12:
        HideSubtitle();
        Point(KjFzWindow().btnExit);
        break;
    case 13: Click(KjFzWindow().btnExit); break;
    default: break;
    }
    Done(13);
}

// Enters one amount for account 1002 together with a subject, and one for 3001 alone, then runs
// the window's check. When something needed is not there, a message is queued, the next tick
// answers it and sets DemoTick to 23, so that ticks 24 and 25 still close the window.
void OpeningBalances() {
    const QStringList intro = {QStringLiteral("设置完科目，就可以输入初始余额了，"), kBlank,
                               QStringLiteral("但也可以先去输入凭证，"), kBlank,
                               QStringLiteral("以后再来这里补录初始余额。")};
    switch (DemoTick) {
    case 1: Point(GroupLabel(2)); break;
    case 2:
        Subtitle(5, 17, intro);
        Point(Image(2));
        break;
    case 3: Click(Image(2)); break;
    case 4:
        Subtitle(5, 17, intro);
        Point(YeWindow().cmbZT);
        break;
    case 5:
        PickSet(YeWindow().cmbZT);
        YeWindow().cmbZTSelect();
        break;
    case 6:
        HideSubtitle();
        // The subject tree is pointed at only to go with the subtitle, so both are left out when
        // subtitles are off.
        if (ShowSubtitles) {
            Point(YeWindow().TreeView2);
            Subtitle(3, 12,
                     {QStringLiteral("有辅助科目的，"), QStringLiteral("除了选择一个会计科目，"),
                      QStringLiteral("还要再选择一个辅助科目。")});
        }
        // An attribute is asked for as well, because ticks 8 and 9 need a subject to choose beside
        // the account. The answer stays in DemoFound for tick 7.
        DemoFound = YeListHolds(QStringLiteral("1002"), true);
        if (!DemoFound)
            LaterMessage(
                QStringLiteral("会计科目不全，或没有设置完整，无法继续演示！\r请先演示上一步：演示如何设置科目"));
        break;
    case 7:
        if (!DemoFound) {
            // The jump is made only once the message has been answered; 23 leads to tick 24, past
            // the check's own message tick.
            if (SkipDemoMessage()) DemoTick = 23;
        } else {
            SelectKmNodes(QStringLiteral("1002"));
        }
        break;
    case 8: {
        HideSubtitle();
        QTreeWidget* subjects = Need(YeWindow().TreeView2, "subject tree");
        // The first subject is taken, whichever it is. Tick 9 repeats this count to learn whether
        // a message was queued here, so the two conditions must stay alike.
        if (subjects->topLevelItemCount() > 0) {
            subjects->setCurrentItem(subjects->topLevelItem(0));
            subjects->topLevelItem(0)->setSelected(true);
            subjects->setFocus();
        } else {
            LaterMessage(QStringLiteral("没有辅助科目资料，无法继续演示！\r请先演示上一步：如何设置科目"));
        }
        break;
    }
    case 9:
        if (YeWindow().TreeView2->topLevelItemCount() > 0) Point(YeWindow().edtNC1);
        else if (SkipDemoMessage()) DemoTick = 23;
        break;
    case 10: EnterOpeningAmount(); break;
    case 11: Point(YeWindow().btnSave); break;
    case 12: Click(YeWindow().btnSave); break;
    case 13: SkipDemoMessage(); break;
    case 14:
        // DemoFound is used afresh for the second account. No attribute is asked for, since no
        // subject is chosen with 3001.
        DemoFound = YeListHolds(QStringLiteral("3001"), false);
        if (!DemoFound) LaterMessage(QStringLiteral("会计科目不全[3001 代码不存在]，无法继续演示！"));
        break;
    case 15:
        if (!DemoFound) {
            if (SkipDemoMessage()) DemoTick = 23;
        } else {
            SelectKmNodes(QStringLiteral("3001"));
        }
        break;
    case 16:
        if (ShowSubtitles) {
            Point(YeWindow().TreeView2);
            Subtitle(4, 14,
                     {QStringLiteral("初始余额一旦数据正确、完整，"), QStringLiteral("以后就不用再到这里录入了，"),
                      QStringLiteral("因为今后每月余额、"), QStringLiteral("　　下年余额都会自动完成。")});
        }
        Point(YeWindow().edtNC1);
        break;
    case 17: EnterOpeningAmount(); break;
    case 18:
        HideSubtitle();
        Point(YeWindow().btnSave);
        break;
    case 19: Click(YeWindow().btnSave); break;
    case 20: SkipDemoMessage(); break;
    case 21: Point(YeWindow().btnCheck); break;
    case 22: Click(YeWindow().btnCheck); break;
    case 23: SkipDemoMessage(); break;
    case 24: Point(YeWindow().btnClose); break;
    case 25: Click(YeWindow().btnClose); break;
    default: break;
    }
    // The early exits also pass through tick 25, so one last tick serves every path.
    Done(25);
}

}  // namespace lg::demoscript
