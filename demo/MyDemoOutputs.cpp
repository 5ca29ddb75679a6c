// The output scripts: tours of the lists, summaries, balance table and reports of the demo set.
// They only read: each window is opened from the main window's "输出：基本" group, shown, and
// closed again.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "demo/MyDemoScript.h"
#include "ledgers/MyKjkmFilt.h"
#include "ledgers/MyScJd2.h"
#include "ledgers/MyScJdy2.h"
#include "ledgers/MyScJdy2Set.h"
#include "ledgers/MyScPz1.h"
#include "ledgers/MyScPz4.h"
#include "period/MyScBb.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"

namespace lg::demoscript {

namespace {

const QString kBlank;

// The main window's items of the basic-output group, by slot.
enum OutputImage {
    kVoucherListImage = 1,
    kStatisticsImage = 2,
    kSummaryImage = 3,
    kBalanceImage = 4,
    kReportImage = 11
};

TfrmScPz1& VoucherListWindow() { return *Need(frmScPz1, "voucher list"); }
TfrmScPz4& StatisticsWindow() { return *Need(frmScPz4, "voucher statistics"); }
TfrmScJd2& SummaryWindow() { return *Need(frmScJd2, "account summary"); }
TfrmScJdy2& BalanceWindow() { return *Need(frmScJdy2, "debit/credit/balance table"); }
TfrmKjkmFilt& FilterWindow() { return *Need(frmKjkmFilt, "account filter"); }
TfrmScJdy2Set& FormatWindow() { return *Need(frmScJdy2Set, "format window"); }
TfrmScBb& ReportWindow() { return *Need(frmScBb, "report browser"); }

// Ticks 1 to 3 of every tour: the basic-output group, the item's image with its one-line
// subtitle, and the click that opens its window. True when the tick was one of them (it comes
// before every script's last tick, so the script has nothing more to do in it).
bool OpenItemTick(int image, int chars, const QString& line) {
    switch (DemoTick) {
    case 1: Point(GroupLabel(4)); return true;
    case 2:
        Subtitle(1, chars, {line});
        Point(Image(image));
        return true;
    case 3: Click(Image(image)); return true;
    default: return false;
    }
}

// Points at an edit and writes the number into it.
void TypeNumber(QLineEdit* edit, int value) {
    Point(edit);
    SetText(edit, QString::number(value));
}

// Closes a window the script opened, once the tick has returned (its loop then ends).
void CloseLater(QWidget* window) {
    QPointer<QWidget> w = Need(window, "window to close");
    Later([w] {
        if (w) w->close();
    });
}

// Points at one of the three kinds of account and checks it, as a click does (the grid empties
// until the set is clicked again).
void CheckKind(QRadioButton* kind) {
    Point(kind);
    Click(kind);
}

// Picks the demo set in the window's list and runs the list's click: the kind chosen is computed.
template <class Window>
void ClickSet(Window& w) {
    PickSet(w.lstZT);
    w.lstZTClick();
}

// The first entry of a list whose first 15 characters, trimmed, are the code; -1 when none.
int EntryOfCode(const QListWidget* list, const QString& code) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().left(15).trimmed() == code) return i;
    return -1;
}

}  // namespace

void VoucherList() {
    if (OpenItemTick(kVoucherListImage, 12, QStringLiteral("这里以一览表形式查看凭证"))) return;
    switch (DemoTick) {
    case 4:
        HideSubtitle();
        Point(VoucherListWindow().cmbZT);
        break;
    case 5: {
        TfrmScPz1& w = VoucherListWindow();
        PickSet(w.cmbZT);
        w.cmbZTSelect();
        break;
    }
    case 6:
        Subtitle(3, 13, {QStringLiteral("输入查询条件，"), kBlank, QStringLiteral("系统将过滤出符合条件的凭证")});
        Point(VoucherListWindow().edtY1);
        break;
    case 7: SetText(VoucherListWindow().edtY1, QString::number(DemoBeginYear)); break;
    case 8:
        HideSubtitle();
        Point(VoucherListWindow().btnQuery);
        break;
    case 9: Click(VoucherListWindow().btnQuery); break;
    case 12: CloseLater(&VoucherListWindow()); break;
    default: break;
    }
    Done(12);
}

void VoucherStatistics() {
    if (OpenItemTick(kStatisticsImage, 12, QStringLiteral("这里可查看凭证的汇总信息"))) return;
    switch (DemoTick) {
    case 4:
        HideSubtitle();
        TypeNumber(StatisticsWindow().edtY1, DemoBeginYear);
        break;
    case 5: {
        TfrmScPz4& w = StatisticsWindow();
        Point(w.lstZT);
        ClickSet(w);
        break;
    }
    case 6: {
        Subtitle(1, 9, {QStringLiteral("凭证的各种汇总信息")});
        // The statistics' radio buttons sit in one group box.
        QWidget* box = StatisticsWindow().rdoXM[0]->parentWidget();
        Point(box);
        break;
    }
    // 各月凭证号序列, 各月非法凭证号, 各月借贷方总计, …(只显示借贷不平衡者), 各月每张凭证借贷方总计.
    case 7:
    case 8:
    case 9:
    case 10:
    case 11: {
        QRadioButton* r = StatisticsWindow().rdoXM[DemoTick - 6];
        Point(r);
        Click(r);
        break;
    }
    case 12:
        HideSubtitle();
        Point(StatisticsWindow().btnClose);
        break;
    case 13: Click(StatisticsWindow().btnClose); break;
    default: break;
    }
    Done(13);
}

void AccountSummary() {
    if (OpenItemTick(kSummaryImage, 14, QStringLiteral("这里可以查看各级科目的汇总表"))) return;
    switch (DemoTick) {
    case 4:
        HideSubtitle();
        Point(SummaryWindow().edtY1);
        break;
    case 5: SetText(SummaryWindow().edtY1, QString::number(DemoBeginYear)); break;
    case 6: CheckKind(SummaryWindow().rdoFZ); break;
    case 8: CheckKind(SummaryWindow().rdoMX); break;
    case 10: CheckKind(SummaryWindow().rdoZZ); break;
    case 7:
    case 9:
    case 11: ClickSet(SummaryWindow()); break;
    case 12: Point(SummaryWindow().btnClose); break;
    case 13: Click(SummaryWindow().btnClose); break;
    default: break;
    }
    Done(13);
}

void BalanceTable() {
    if (OpenItemTick(kBalanceImage, 15, QStringLiteral("这里可查看各级科目的借、贷、余"))) return;
    switch (DemoTick) {
    case 4:
        HideSubtitle();
        BalanceWindow().showMaximized();
        break;
    case 5: TypeNumber(BalanceWindow().edtY1, DemoBeginYear); break;
    case 6: TypeNumber(BalanceWindow().edtM1, DemoBeginMonth); break;
    case 7:
        Subtitle(5, 12,
                 {QStringLiteral("借贷余一览表功能强大"), kBlank, QStringLiteral("请注意观察界面上的按钮，"), kBlank,
                  QStringLiteral("这些按钮提供了强大的功能")});
        CheckKind(BalanceWindow().rdoFZ);
        break;
    case 8: ClickSet(BalanceWindow()); break;
    case 9: CheckKind(BalanceWindow().rdoMX); break;
    case 10:
        Subtitle(5, 11,
                 {QStringLiteral("如：双击表格中的科目，"), kBlank, QStringLiteral("可以调出相应的明细账，"), kBlank,
                  QStringLiteral("进而再调出相应的凭证。")});
        ClickSet(BalanceWindow());
        break;
    case 11: CheckKind(BalanceWindow().rdoZZ); break;
    case 12:
        Subtitle(5, 12,
                 {QStringLiteral("如：可以过滤出某类科目，"), kBlank, QStringLiteral("　　比如往来科目，"), kBlank,
                  QStringLiteral("然后按格式导出到外部。")});
        ClickSet(BalanceWindow());
        break;
    case 13:
        HideSubtitle();
        Point(BalanceWindow().btnClose);
        break;
    case 14: Click(BalanceWindow().btnClose); break;
    default: break;
    }
    Done(14);
}

void ReportBrowser() {
    if (OpenItemTick(kReportImage, 12, QStringLiteral("这里可以查看、打印报表"))) return;
    switch (DemoTick) {
    case 4: {
        TfrmScBb& w = ReportWindow();
        if (DemoFound) {
            // The message answered, the browser stays open for the user; the script ends at the
            // next tick.
            AnswerBoxIfShown();
            DemoTick = 9;
            break;
        }
        HideSubtitle();
        w.activateWindow();
        w.setFocus();
        if (DemoHasSpreadsheet) {
            ClickSet(w);
        } else {
            // The message once; this tick comes again to answer it.
            DemoFound = true;
            --DemoTick;
            Later([] { plat::ShowMessage(QStringLiteral("电脑中没有Excel或Wps，无法演示！")); });
        }
        break;
    }
    case 5: {
        QListWidget* reports = ReportWindow().ListBox1;
        if (reports->count() > 0) reports->setCurrentRow(0);
        break;
    }
    case 6: {
        TfrmScBb& w = ReportWindow();
        if (w.ListBox1->count() > 0) Click(w.btnQuery);
        break;
    }
    // Without a spreadsheet program on the desktop the report is offered in its folder instead:
    // that question is answered so that the browser can close.
    case 7:
    case 8: AnswerBoxIfShown(); break;
    case 9: Click(ReportWindow().btnClose); break;
    default: break;
    }
    Done(9);
}

void BalanceTableInDepth() {
    if (OpenItemTick(kBalanceImage, 15, QStringLiteral("这里可查看各级科目的借、贷、余"))) return;
    switch (DemoTick) {
    case 4: BalanceWindow().showMaximized(); break;
    case 5:
        HideSubtitle();
        TypeNumber(BalanceWindow().edtY1, DemoBeginYear);
        break;
    case 6: TypeNumber(BalanceWindow().edtM1, DemoBeginMonth); break;
    case 7: CheckKind(BalanceWindow().rdoZZ); break;
    case 9: CheckKind(BalanceWindow().rdoMX); break;
    case 11: CheckKind(BalanceWindow().rdoFZ); break;
    case 8:
    case 10:
    case 12: ClickSet(BalanceWindow()); break;
    case 13:
        if (BalanceWindow().StringGrid1->RowCount() <= 3) DemoTick = 22;
        break;
    case 14: Point(BalanceWindow().btnFilt); break;
    case 15: Click(BalanceWindow().btnFilt); break;
    case 16: {
        DemoFound = false;
        QListWidget* list = FilterWindow().ChkLstKjkm;
        if (const int i = EntryOfCode(list, QStringLiteral("1122")); i >= 0) {
            list->item(i)->setCheckState(Qt::Checked);
            list->setCurrentRow(i);
            DemoFound = true;
        }
        break;
    }
    case 17: {
        TfrmKjkmFilt& f = FilterWindow();
        QPushButton* answer = DemoFound ? f.btnYes : f.btnNo;
        Point(answer);
        Click(answer);
        break;
    }
    case 18:
        if (BalanceWindow().StringGrid1->RowCount() > 2) {
            Point(BalanceWindow().btnPrint);
            DemoCounterA = 1;
        } else {
            DemoTick = 22;
        }
        break;
    case 19: Click(BalanceWindow().btnPrint); break;
    case 20: {
        // Each tick shows the next format, from the second to the last.
        plat::RadioGroup* formats = FormatWindow().rdoGrpGS;
        if (DemoCounterA < formats->Count()) formats->Click(DemoCounterA);
        ++DemoCounterA;
        if (DemoCounterA <= formats->Count() - 1) --DemoTick;
        break;
    }
    case 21: Point(FormatWindow().btnNO); break;
    case 22: Click(FormatWindow().btnNO); break;
    case 23: Point(BalanceWindow().btnClose); break;
    case 24: Click(BalanceWindow().btnClose); break;
    default: break;
    }
    Done(24);
}

}  // namespace lg::demoscript
