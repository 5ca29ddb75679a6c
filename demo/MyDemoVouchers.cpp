// The voucher scripts: the four demo vouchers typed into voucher entry, and the first one changed.
//
// Voucher entry (frmPzSr) opens the account picker (frmSelectKm2) on F5 in the account column, the
// subject picker (frmSelect2) on F5 in the subject column, and the auxiliary-data dialog
// (frmPzSr2) on F5 in an amount column of a goods line. Keys are posted, so they act after the
// tick, inside the loop of whatever window they open.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/MyNumbers.h"
#include "core/ui/MySelect2.h"
#include "core/ui/MySelectKm2.h"
#include "demo/MyDemoData.h"
#include "demo/MyDemoScript.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "vouchers/MyPzSr.h"
#include "vouchers/MyPzSr2.h"

namespace lg::demoscript {

namespace {

constexpr int kF5 = 116, kEnter = 13, kDown = 40;

TfrmPzSr& PzSr() { return *Need(frmPzSr, "voucher entry"); }
plat::StringGrid& Grid() { return *Need(PzSr().StringGrid1, "voucher grid"); }
TfrmSelectKm2& KmPicker() { return *Need(frmSelectKm2, "account picker"); }
TfrmSelect2& FzPicker() { return *Need(frmSelect2, "subject picker"); }
TfrmPzSr2& AuxData() { return *Need(frmPzSr2, "auxiliary-data dialog"); }

// The keys go to the window on top: where no window manager hands the keyboard back to it when
// a box or picker over it closes, it is activated (it takes effect before the next tick).
void KeepKeyboard() {
    QWidget* top = QApplication::activeModalWidget();
    if (top && QApplication::activeWindow() != top) top->activateWindow();
}

bool Visible(const QWidget* w) { return w && w->isVisible(); }
// With subtitles on: the subtitle, and the pointer to the control it is about (the subtitle
// goes beside it).
void SayAt(QWidget* control, int lines, int chars, const QStringList& text) {
    if (!ShowSubtitles) return;
    Subtitle(lines, chars, text);
    if (control) Point(control);
}

QString Cell(int col, int row) { return Grid().Cells(col, row); }
// A cell written as the script types it; its row is marked as the operator's edit of a cell
// marks it.
void WriteCell(int col, int row, const QString& text) {
    Grid().SetCells(col, row, text);
    PzSr().MarkRowChanged(row);
}
void CurrentCell(int col, int row) { Grid().SetCurrent(col, row); }
void PostF5(QWidget* to) {
    PostDemoKeyDown(to, kF5);
    PostDemoKeyUp(to, kF5);
}
// A letter or digit typed into a box: pressed (the box takes its character) and released (the
// pickers filter their lists on the release).
void PostChar(QWidget* to, QChar c) {
    const int vk = CharToVKey(c);
    if (!vk) return;
    PostDemoKeyDown(to, vk);
    PostDemoKeyUp(to, vk);
}
// Leaving a box of the auxiliary-data dialog: the focus goes on, and the dialog recomputes from
// the box left as its exit does (a text written by a program is no edit, so Qt sends no exit).
void LeaveAuxBox(QLineEdit* from, QLineEdit* to) {
    TfrmPzSr2& d = AuxData();
    to->setFocus();
    if (from == d.edtSL) d.edtSLExit();
    else if (from == d.edtDJ) d.edtDJExit();
    else if (from == d.edtJE) d.edtJEExit();
}
// The first data row of the list whose cell in the column equals the text; 0 when none.
int FindListRow(plat::StringGrid& list, int col, const QString& text) {
    for (int r = 1; r < list.RowCount(); ++r)
        if (list.Cells(col, r) == text) return r;
    return 0;
}

// ---- Voucher entry -------------------------------------------------------------------------------

QString g_lineAttr;  // the attribute cell of the line's row, trimmed

const DemoLine& Line() {
    const QList<DemoLine>& t = DemoLineTable();
    if (DemoLineNo < 1 || DemoLineNo > t.size()) throw DemoStepFailed("demo: no such voucher line");
    return t[DemoLineNo - 1];
}
bool MoreLines() {
    const QList<DemoLine>& t = DemoLineTable();
    return DemoLineNo < t.size() && t[DemoLineNo].voucher == DemoPzNo;
}
bool Plain() { return g_lineAttr == QStringLiteral("0") || g_lineAttr.isEmpty(); }
bool Goods() { return g_lineAttr == QStringLiteral("4"); }
// The next line is typed after the row is added; with none left the voucher is saved.
void PointAddRowOrSave() {
    if (MoreLines()) Point(PzSr().btnAdd2);
    else DemoTick = 45;
}
void AddRowIfMore() {
    if (!MoreLines()) return;
    Click(PzSr().btnAdd2);
    DemoTick = 19;
}

// The voucher's header is confirmed field by field, each with Enter.
void EntryOpening() {
    const QString blank;
    switch (DemoTick) {
    case 1: Point(GroupLabel(3)); break;
    case 2:
        Subtitle(3, 11, {QStringLiteral("凭证的输入、修改、删除"), blank, QStringLiteral("都在这里")});
        Point(Image(1));
        break;
    case 3: Click(Image(1)); break;
    case 4:
        HideSubtitle();
        Point(PzSr().cmbZT);
        break;
    case 5: PickSet(PzSr().cmbZT); break;
    case 6: PzSr().cmbZTSelect(); break;
    case 7:
        Point(PzSr().edtY);
        SetText(PzSr().edtY, QString::number(DemoBeginYear));
        break;
    case 8:
        Point(PzSr().edtM);
        SetText(PzSr().edtM, QString::number(DemoBeginMonth));
        break;
    case 9: PostDemoKeyUp(PzSr().edtM, kEnter); break;
    case 10: Point(PzSr().btnLast); break;
    case 11: Click(PzSr().btnLast); break;
    case 12:
        // "末笔" says that the month has no voucher, or that its last one is shown already.
        AnswerBoxIfShown();
        break;
    case 13:
        ++DemoPzNo;
        Subtitle(3, 8, {QStringLiteral("要输入一笔凭证，"), blank, QStringLiteral("点击【新增一笔】")});
        Point(PzSr().btnAdd1);
        break;
    case 14: Click(PzSr().btnAdd1); break;
    case 15:
        SayAt(PzSr().edtD, 3, 11,
              {QStringLiteral("输入年、月、凭证号，等"), blank, QStringLiteral("每输完一个就回车")});
        break;
    case 17:
        for (QLineEdit* e : {PzSr().edtY, PzSr().edtM, PzSr().edtD}) PostDemoKeyUp(e, kEnter);
        break;
    case 18: PostDemoKeyUp(PzSr().edtPzh, kEnter); break;
    case 19: PostDemoKeyUp(PzSr().edtFjs, kEnter); break;
    default: break;
    }
}

// Summary and account of the line (ticks 20 to 33).
void EntryAccount() {
    const DemoLine& l = Line();
    const int row = l.row;
    switch (DemoTick) {
    case 20:
        SayAt(PzSr().lblJzYM, 3, 13,
              {QStringLiteral("摘要可以直接输入，"), QString(), QStringLiteral("也可以按【F5】调出选择窗口")});
        WriteCell(kPzZy, row, l.summary);
        break;
    case 21: CurrentCell(kPzKjmc, row); break;
    case 22:
        SayAt(PzSr().lblTitle, 3, 12,
              {QStringLiteral("在会计科目栏，"), QStringLiteral("可以按回车、或【F5】，"),
               QStringLiteral("调出会计科目选择窗口")});
        PostF5(&Grid());
        // The picker still stands on the account of the line before.
        if (row > 1 && DemoLineNo > 1 && DemoLineTable()[DemoLineNo - 2].account == l.account) {
            DemoFound = true;
            DemoTick = 30;
        }
        break;
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29: {
        const int k = DemoTick - 23;
        if (DemoTick == 26)
            SayAt(Visible(frmSelectKm2) ? frmSelectKm2->btnCancel : nullptr, 3, 17,
                  {QStringLiteral("输入会计科目代码、"), QStringLiteral("或每个字的第一个拼音码、或五笔码，"),
                   QStringLiteral("都可以快速找到想要的会计科目")});
        if (l.search.size() < k) {
            DemoTick = 29;
        } else {
            // The search the picker was left with is selected, as the picker selects it when it
            // opens, so that the code typed replaces it.
            if (k == 1) KmPicker().edtInput->selectAll();
            PostChar(KmPicker().edtInput, l.search[k - 1]);
        }
        break;
    }
    case 30: {
        HideSubtitle();
        DemoFound = false;
        plat::StringGrid& list = *KmPicker().sgList;
        if (const int r = FindListRow(list, 1, l.account)) {
            list.SetCurrent(1, r);
            DemoFound = true;
            SendDemoKey(&list, QStringLiteral("LBUTTON"));
        } else {
            Click(KmPicker().btnCancel);
        }
        break;
    }
    case 31: Point(DemoFound ? static_cast<QWidget*>(KmPicker().btnOK) : PzSr().btnCancel); break;
    case 32: Click(DemoFound ? static_cast<QWidget*>(KmPicker().btnOK) : PzSr().btnCancel); break;
    case 33:
        if (DemoFound) {
            CurrentCell(kPzFzmc, row);
        } else {
            // The voucher abandoned: its question answered, and the step ends.
            EnterKey();
            DemoTick = 52;
        }
        break;
    default: break;
    }
}

// Subject, amount and quantity of the line, then the next row (ticks 34 to 45).
void EntryAmounts() {
    const DemoLine& l = Line();
    const int row = l.row;
    switch (DemoTick) {
    case 34:
        SayAt(PzSr().lblTitle, 3, 15,
              {QStringLiteral("在辅助科目栏按回车、或【F5】，"), QStringLiteral("如果该会计科目设置了某种属性，"),
               QStringLiteral("就会自动调出辅助科目选择窗口。")});
        g_lineAttr = Cell(kPzKjsx, row).trimmed();
        if (Plain()) CurrentCell(kPzJfje, row);
        else PostF5(&Grid());
        break;
    case 35:
        if (Plain()) {
            SayAt(PzSr().btnFirst, 3, 12,
                  {QStringLiteral("在借、贷方处，"), QStringLiteral("按空格键，可以自动平衡，"),
                   QStringLiteral("按等号键，可以调出计算器")});
            if (l.debit) WriteCell(kPzJfje, row, l.amount);
            else CurrentCell(kPzDfje, row);
        } else {
            for (const QChar c : l.subjectSearch.left(3)) PostChar(FzPicker().edtInput, c);
        }
        break;
    case 36:
        DemoFound = false;
        if (Plain()) {
            if (l.debit) CurrentCell(kPzDfje, row);
            else WriteCell(kPzDfje, row, l.amount);
            break;
        }
        SayAt(Visible(frmSelect2) ? frmSelect2->btnCancel : nullptr, 3, 13,
              {QStringLiteral("和选择会计科目一样，"), QStringLiteral("输入拼音码、或五笔码，"),
               QStringLiteral("可以快速找到想要的辅助科目")});
        PostDemoKeyDown(FzPicker().edtInput, kDown);
        if (const int r = FindListRow(*FzPicker().sgList, 4, l.subject)) {
            FzPicker().sgList->SetCurrent(1, r);
            DemoFound = true;
            SendDemoKey(FzPicker().sgList, QStringLiteral("LBUTTON"));
        } else {
            Point(FzPicker().btnCancel);
        }
        break;
    case 37:
        if (Plain()) PointAddRowOrSave();
        else if (DemoFound) Point(FzPicker().btnOK);
        else Click(FzPicker().btnCancel);
        break;
    case 38:
        HideSubtitle();
        if (Plain()) {
            AddRowIfMore();
        } else if (DemoFound) {
            Click(FzPicker().btnOK);
            if (Goods()) CurrentCell(kPzJfje, row);
        } else {
            Point(PzSr().btnCancel);
        }
        break;
    case 39:
        if (!DemoFound) Click(PzSr().btnCancel);
        else if (l.debit) WriteCell(kPzJfje, row, l.amount);
        else CurrentCell(kPzDfje, row);
        break;
    case 40:
        if (!DemoFound) {
            EnterKey();
            DemoTick = 52;
        } else if (!l.debit) {
            WriteCell(kPzDfje, row, l.amount);
        } else if (Goods()) {
            PostF5(&Grid());
        } else {
            CurrentCell(kPzDfje, row);
        }
        break;
    case 41:
        if (!Goods()) PointAddRowOrSave();
        else if (!l.debit) PostF5(&Grid());
        else {
            SetText(AuxData().edtSL, l.quantity);
            Point(AuxData().edtDJ);
            LeaveAuxBox(AuxData().edtSL, AuxData().edtDJ);
        }
        break;
    case 42:
        if (!Goods()) AddRowIfMore();
        else if (l.debit) Click(AuxData().btnSave);
        else {
            SetText(AuxData().edtSL, l.quantity);
            Point(AuxData().edtDJ);
            LeaveAuxBox(AuxData().edtSL, AuxData().edtDJ);
        }
        break;
    case 43:
        if (l.debit) PointAddRowOrSave();
        else Click(AuxData().btnSave);
        break;
    case 44:
        if (l.debit) AddRowIfMore();
        else PointAddRowOrSave();
        break;
    case 45:
        if (MoreLines()) {
            Click(PzSr().btnAdd2);
            DemoTick = 19;
        }
        break;
    default: break;
    }
}

// The booking-month question, when the voucher's month is not the booking month, comes before
// the save's confirmation.
bool TwoBoxesAfterSave() { return DemoBeginMonth != DemoJzMonth; }

void EntrySave() {
    switch (DemoTick) {
    case 46: Point(PzSr().btnSave); break;
    case 47: Click(PzSr().btnSave); break;
    case 48: EnterKey(); break;
    case 49:
        if (TwoBoxesAfterSave()) EnterKey();
        if (DemoLineNo >= DemoLineTable().size()) Point(PzSr().btnClose);
        else DemoTick = 12;
        break;
    case 50: Click(PzSr().btnClose); break;
    default: break;
    }
}

// ---- Voucher modification ------------------------------------------------------------------------

bool HasAmount(const QString& cell) {
    const QString t = cell.trimmed();
    return !t.isEmpty() && t != QStringLiteral("0") && t != QStringLiteral("0.00");
}
int OtherColumn(int col) { return col == kPzJfje ? kPzDfje : kPzJfje; }

// The cell changed first (row DemoCounterA, column DemoIndex) and the second row (DemoCounterC),
// whose other amount grows by as much, so that the voucher stays balanced.
void ChooseCells() {
    DemoCounterA = 1;
    DemoIndex = HasAmount(Cell(kPzJfje, 1)) ? kPzJfje : kPzDfje;
    DemoCounterC = 0;
    for (int r = 2; r < Grid().RowCount() && !DemoCounterC; ++r)
        if (HasAmount(Cell(OtherColumn(DemoIndex), r))) DemoCounterC = r;
    if (!DemoCounterC) throw DemoStepFailed("demo: the voucher has no amount on the other side");
}

// After a change: the second cell next, or the save.
void NextCellOrSave() {
    if (DemoCounterA == 1) {
        DemoIndex = OtherColumn(DemoIndex);
        DemoCounterA = DemoCounterC;
        DemoTick = 11;
    } else {
        DemoTick = 17;
    }
}

}  // namespace

void VoucherEntry() {
    KeepKeyboard();
    if (DemoTick == 20) ++DemoLineNo;
    if (DemoTick <= 19) EntryOpening();
    else if (DemoTick <= 33) EntryAccount();
    else if (DemoTick <= 45) EntryAmounts();
    else EntrySave();
    Done(50);
}

void VoucherModify() {
    const QString blank;
    KeepKeyboard();
    switch (DemoTick) {
    case 1: Point(GroupLabel(3)); break;
    case 2: Point(Image(1)); break;
    case 3: Click(Image(1)); break;
    case 4: Point(PzSr().cmbZT); break;
    case 5: PickSet(PzSr().cmbZT); break;
    case 6: PzSr().cmbZTSelect(); break;
    case 7:
        Subtitle(5, 11,
                 {QStringLiteral("要修改某一笔凭证，"), blank, QStringLiteral("先输入年、月、凭证号，"), blank,
                  QStringLiteral("再点击【修改本笔】")});
        Point(PzSr().edtY);
        SetText(PzSr().edtY, QString::number(DemoBeginYear));
        break;
    case 8:
        Point(PzSr().edtM);
        SetText(PzSr().edtM, QString::number(DemoBeginMonth));
        // The month's first voucher: choosing the set showed its booking month's last one.
        SetText(PzSr().edtPzh, QStringLiteral("1"));
        break;
    case 9:
        HideSubtitle();
        PostDemoKeyUp(PzSr().edtM, kEnter);
        break;
    case 10:
        if (Grid().RowCount() > 2) Point(PzSr().btnModi);
        else DemoTick = 21;
        break;
    case 11:
        ChooseCells();
        PzSrModified = true;
        Grid().SetCells(kPzMark, 1, QStringLiteral("*"));
        Grid().SetCells(kPzMark, DemoCounterC, QStringLiteral("*"));
        Click(PzSr().btnModi);
        break;
    case 12:
        DemoFound = Cell(kPzKjsx, DemoCounterA) == QStringLiteral("4");
        CurrentCell(DemoIndex, DemoCounterA);
        SendDemoKey(&Grid(), QStringLiteral("LBUTTON"));
        break;
    case 13: {
        double v = 0;
        if (!TryStrToFloat(Cell(DemoIndex, DemoCounterA).trimmed(), v))
            throw DemoStepFailed("demo: the amount to change is no number");
        WriteCell(DemoIndex, DemoCounterA, QString::number(v + 111, 'g', QLocale::FloatingPointShortest));
        break;
    }
    case 14:
        if (DemoFound) PostF5(&Grid());
        else NextCellOrSave();
        break;
    case 15:
        if (DemoFound) {
            TfrmPzSr2& d = AuxData();
            d.edtSL->setFocus();
            LeaveAuxBox(d.edtSL, d.edtDJ);
            LeaveAuxBox(d.edtDJ, d.edtJE);
        }
        break;
    case 16:
        if (DemoFound) Point(AuxData().btnSave);
        break;
    case 17:
        if (DemoFound) {
            Click(AuxData().btnSave);
            NextCellOrSave();
        }
        break;
    case 18:
        Subtitle(3, 18,
                 {QStringLiteral("修改完凭证，"), blank, QStringLiteral("还应再运行【凭证检查】、【期末处理】")});
        Point(PzSr().btnSave);
        break;
    case 19: Click(PzSr().btnSave); break;
    case 20: EnterKey(); break;
    case 21:
        if (TwoBoxesAfterSave()) EnterKey();
        break;
    case 22: Point(PzSr().btnClose); break;
    case 23:
        HideSubtitle();
        Click(PzSr().btnClose);
        break;
    default: break;
    }
    Done(23);
}

}  // namespace lg::demoscript
