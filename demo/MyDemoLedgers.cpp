// The ledger scripts: the general ledger, the detail ledger and the journal of the demo set, each
// shown and previewed for printing.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "demo/MyDemoScript.h"
#include "ledgers/MyScMxAndFz.h"
#include "ledgers/MyScRjz2.h"
#include "ledgers/MyScZz2.h"
#include "ledgers/print/MyPreviewZB.h"
#include "ledgers/print/MyPrintZBSet.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"

namespace lg::demoscript {

namespace {

TfrmScZz2& Zz() { return *Need(frmScZz2, "general ledger"); }
TfrmScMxAndFz& Mx() { return *Need(frmScMxAndFz, "detail ledger"); }
TfrmScRjz2& Rjz() { return *Need(frmScRjz2, "journal"); }
TfrmPrintZBSet& PrintSet() { return *Need(frmPrintZBSet, "book print settings"); }

QStringList BookSubtitle(const QString& first) {
    return {first, QString(), QStringLiteral("在【导出全套证账表】里，"), QString(),
            QStringLiteral("则可以一次性导出、打印")};
}

// Ticks 3 to 6 of every ledger script: the window opened by its main-window image, maximised,
// the demo set chosen and its start year typed.
void OpenLedger(int image, TLedgerFrame* (*window)()) {
    switch (DemoTick) {
    case 3: Click(Image(image)); break;
    case 4:
        HideSubtitle();
        window()->showMaximized();
        break;
    case 5:
        PickSet(window()->cmbZT);
        window()->cmbZTSelect();
        break;
    case 6:
        Point(window()->edtY1);
        SetText(window()->edtY1, QString::number(DemoBeginYear));
        break;
    default: break;
    }
}

// Tick 7 of the general and detail ledgers: only the accounts used this year are listed.
void AccountsUsedThisYear(TLedgerFrame& w) {
    Point(w.rdoGrpKjkmUse);
    Need(w.rdoGrpKjkmUse, "account use filter")->SetItemIndex(kLedgerUseThisYear);
    w.rdoGrpKjkmUseClick();
    DemoCounterA = -1;
}

// One item of a list after the other, one a tick, each selected and clicked: the tick repeats
// until the last item has been shown. false (and nothing shown) past the end of the list.
bool ShowNextItem(QListWidget* list, const std::function<void()>& click) {
    ++DemoCounterA;
    if (DemoCounterA < 0 || DemoCounterA >= Need(list, "list")->count()) return false;
    list->setCurrentRow(DemoCounterA);
    click();
    if (DemoCounterA < list->count() - 1) --DemoTick;
    return true;
}

// Ticks 12 to 20 of every ledger script: the ticked items previewed through the book print
// settings, the preview and the settings closed, then the window itself.
void PreviewAndClose(TLedgerFrame& w) {
    switch (DemoTick) {
    case 12: Point(w.btnPrint); break;
    case 13: Click(w.btnPrint); break;
    case 14: Point(PrintSet().btnOK); break;
    case 15: Click(PrintSet().btnOK); break;
    case 17:
        // The preview is not modal: it closes at once.
        if (frmPreviewZB_top) frmPreviewZB_top->close();
        break;
    case 18: {
        QPointer<TfrmPrintZBSet> set = &PrintSet();
        Later([set] {
            if (set) set->close();
        });
        break;
    }
    case 19: Point(w.btnClose); break;
    case 20: Click(w.btnClose); break;
    default: break;
    }
}

TLedgerFrame* ZzFrame() { return &Zz(); }
TLedgerFrame* MxFrame() { return &Mx(); }
TLedgerFrame* RjzFrame() { return &Rjz(); }

// The frame of every ledger script: its image pointed at with its subtitle, the window opened
// (ticks 3 to 6), the script's own ticks 7 to 11, the preview and the closing (12 to 20).
void LedgerScript(int image, int chars, const QString& firstLine, TLedgerFrame* (*window)(),
                  const std::function<void()>& ownTicks) {
    if (DemoTick > 20) {
        // The window is gone: only the end of the script is left.
    } else if (DemoTick == 1) {
        Point(GroupLabel(4));
    } else if (DemoTick == 2) {
        Subtitle(5, chars, BookSubtitle(firstLine));
        Point(Image(image));
    } else if (DemoTick <= 6) {
        OpenLedger(image, window);
    } else if (DemoTick < 12) {
        ownTicks();
    } else {
        PreviewAndClose(*window());
    }
    Done(20);
}

}  // namespace

// Every level-1 account used this year shown in turn, then the last one previewed with only its
// month and cumulative totals.
void GeneralLedger() {
    LedgerScript(5, 12, QStringLiteral("这里可以查询、打印总账，"), ZzFrame, [] {
        TfrmScZz2& w = Zz();
        switch (DemoTick) {
        case 7: AccountsUsedThisYear(w); break;
        case 8:
            if (!ShowNextItem(w.chkLstKjdm, [&w] { w.chkLstKjdmClick(); })) DemoTick = 19;
            break;
        case 9: Point(w.chkDspYJLJ); break;
        case 10:
            w.chkDspYJLJ->setChecked(true);
            w.chkDspYJLJClick();
            break;
        case 11:
            Point(w.chkLstKjdm);
            if (w.chkLstKjdm->count() > 0) w.chkLstKjdm->item(w.chkLstKjdm->count() - 1)->setCheckState(Qt::Checked);
            break;
        default: break;
        }
    });
}

// Every account used this year shown in turn; then the goods account 1405 with its first
// subject, whose quantity ledger is previewed.
void DetailLedger() {
    LedgerScript(6, 13, QStringLiteral("这里可以查询、打印明细账，"), MxFrame, [] {
        TfrmScMxAndFz& w = Mx();
        switch (DemoTick) {
        case 7: AccountsUsedThisYear(w); break;
        case 8:
            Subtitle(5, 17,
                     {QStringLiteral("对设了【实物加数量】的科目，"), QString(), QStringLiteral("除了选择会计科目外，"),
                      QString(), QStringLiteral("还要选择下方的实物，才能显示数量账")});
            if (!ShowNextItem(w.chkLstKjdm, [&w] { w.chkLstKjdmClick(); })) DemoTick = 18;
            break;
        case 9:
            HideSubtitle();
            DemoFound = false;
            // The account by the code its item keeps, not by the padded text.
            for (int i = 0; i < w.chkLstKjdm->count() && !DemoFound; ++i)
                if (ItemCode(w.chkLstKjdm->item(i)).trimmed() == QStringLiteral("1405")) {
                    DemoFound = true;
                    w.chkLstKjdm->setCurrentRow(i);
                    w.chkLstKjdmClick();
                }
            break;
        case 10:
            // Without the account, or without a subject under it, there is nothing to preview.
            if (!DemoFound || w.chkLstFzdm->count() == 0) {
                DemoTick = 18;
                break;
            }
            Point(w.chkLstFzdm);
            w.chkLstFzdm->setCurrentRow(0);
            w.chkLstFzdmClick();
            break;
        case 11:
            if (w.chkLstFzdm->count() > 0) w.chkLstFzdm->item(0)->setCheckState(Qt::Checked);
            break;
        default: break;
        }
    });
}

// The first journal account, each of its holders shown in turn; the last holder with lines is
// previewed.
void Journal() {
    LedgerScript(8, 13, QStringLiteral("这里可以查询、打印日记账，"), RjzFrame, [] {
        TfrmScRjz2& w = Rjz();
        switch (DemoTick) {
        case 7:
            DemoCounterA = -1;
            DemoIndex = -1;
            if (Need(w.lstKjdm, "journal accounts")->count() == 0) {
                DemoTick = 18;
                break;
            }
            w.lstKjdm->setCurrentRow(0);
            w.lstKjdmClick();
            break;
        case 8:
            if (!ShowNextItem(w.chkLstFzdm, [&w] {
                    w.chkLstFzdmClick();
                    if (w.StringGrid1->RowCount() > 3) DemoIndex = DemoCounterA;
                }))
                DemoTick = 18;
            break;
        case 9:
            if (DemoIndex < 0 || DemoIndex >= w.chkLstFzdm->count()) {
                DemoTick = 19;
                break;
            }
            Point(w.chkLstFzdm);
            w.chkLstFzdm->setCurrentRow(DemoIndex);
            w.chkLstFzdmClick();
            break;
        case 11:
            if (DemoIndex >= 0 && DemoIndex < w.chkLstFzdm->count())
                w.chkLstFzdm->item(DemoIndex)->setCheckState(Qt::Checked);
            break;
        default: break;
        }
    });
}

}  // namespace lg::demoscript
