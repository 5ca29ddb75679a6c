// The month-end scripts: the voucher check and period end over the demo set.
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "demo/MyDemoScript.h"
#include "period/MyPzJc.h"
#include "period/MyPzQm.h"
#include "platform/forms/Dialogs.h"

namespace lg::demoscript {

namespace {

TfrmPzJc& PzJc() { return *Need(frmPzJc, "voucher check window"); }
TfrmPzQm& PzQm() { return *Need(frmPzQm, "period-end window"); }

// The demo set's entry of a set list, highlighted and ticked.
void PickAndTickSet(QListWidget* list) {
    PickListItem(Need(list, "list of account sets"), QString(), false);
    PickListItem(list, QString(), true);
}

const QString kNoSpreadsheet = QStringLiteral("电脑中没有Excel或Wps，无法演示！");

}  // namespace

// Checks the demo set's vouchers from January to its start month; the check ends with one box.
void VoucherCheck() {
    const auto blank = QString();
    switch (DemoTick) {
    case 1: Point(GroupLabel(3)); break;
    case 2: Point(Image(2)); break;
    case 3: Click(Image(2)); break;
    case 4:
        Subtitle(7, 13,
                 {QStringLiteral("平时应该经常运行凭证检查，"), blank, QStringLiteral("（可以一次性检查全年数据）"),
                  blank, QStringLiteral("并按提示修改直到没错为止！"), blank, QStringLiteral("以确保数据的正确。")});
        Point(PzJc().chkLst);
        break;
    case 5: PickAndTickSet(PzJc().chkLst); break;
    case 6:
        Point(PzJc().edtY);
        SetText(PzJc().edtY, QString::number(DemoBeginYear));
        break;
    case 7:
        Point(PzJc().edtM1);
        SetText(PzJc().edtM1, QStringLiteral("1"));
        break;
    case 8:
        Point(PzJc().edtM2);
        SetText(PzJc().edtM2, QString::number(DemoBeginMonth));
        break;
    case 9:
        HideSubtitle();
        Point(PzJc().btnStart);
        break;
    case 10: Click(PzJc().btnStart); break;
    case 11: SkipDemoMessage(); break;
    case 12: Point(PzJc().btnClose); break;
    case 13: Click(PzJc().btnClose); break;
    default: break;
    }
    Done(13);
}

// Closes the demo set's start month; without a spreadsheet application it only says so and
// closes the window.
void PeriodEnd() {
    const auto blank = QString();
    switch (DemoTick) {
    case 1: Point(GroupLabel(3)); break;
    case 2: Point(Image(3)); break;
    case 3:
        DemoFound = false;
        Click(Image(3));
        break;
    case 4:
        PzQm().btnClose->setFocus();
        if (DemoHasSpreadsheet) {
            Subtitle(
                7, 15,
                {QStringLiteral("期末处理相当于结账，"), blank, QStringLiteral("处理后如果发现有错，"), blank,
                 QStringLiteral("可以到凭证输入那里修改，"), blank, QStringLiteral("然后再回到这里再次处理就行了")});
            Point(PzQm().chkLst);
        } else if (!DemoFound) {
            // The tick comes again inside the box; once the box is answered the window closes.
            DemoFound = true;
            --DemoTick;
            Later([] {
                plat::ShowMessage(kNoSpreadsheet);
                EnterKey();
                DemoTick = 14;
                // The close button takes no Enter here: it is clicked.
                if (QPointer<TfrmPzQm> w = frmPzQm; w && w->isVisible()) w->btnCloseClick();
            });
        } else if (SkipDemoMessage()) {
            DemoTick = 14;
        }
        break;
    case 5: PickAndTickSet(PzQm().chkLst); break;
    case 6:
        HideSubtitle();
        Point(PzQm().edtY);
        SetText(PzQm().edtY, QString::number(DemoBeginYear));
        break;
    case 7:
        Point(PzQm().edtM);
        SetText(PzQm().edtM, QString::number(DemoBeginMonth));
        break;
    case 8: Point(PzQm().btnStart); break;
    case 9: Click(PzQm().btnStart); break;
    case 10: SkipDemoMessage(); break;
    case 11:
        if (OwnStep(16)) {
            Point(PzQm().lstYM1);
            Subtitle(7, 11,
                     {QStringLiteral("如果是12月份，"), blank, QStringLiteral("将自动生成下年初余额，"), blank,
                      QStringLiteral("不必再进行其他操作，"), blank, QStringLiteral("即可进行下年的工作了")});
        }
        Point(PzQm().btnClose);
        break;
    case 12:
        HideSubtitle();
        Click(PzQm().btnClose);
        break;
    default: break;
    }
    Done(DemoHasSpreadsheet ? 12 : 14);
}

}  // namespace lg::demoscript
