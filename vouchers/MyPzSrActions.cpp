// Voucher entry: adding, modifying, deleting, saving and printing, and the menu "其他快捷&K".
#include "vouchers/MyPzSr.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/MyPyWb.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MyRights.h"
#include "core/ui/MySelect2.h"
#include "core/ui/MySelectKm2.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "vouchers/MyPrintSet2.h"
#include "vouchers/MyPzModel.h"
#include "vouchers/MyPzSr3.h"
#include "vouchers/MyPzSr_FrmOther.h"
#include "vouchers/MyPzSr_FrmXLS.h"
#include "vouchers/MyPzSr_hdsy.h"
#include "vouchers/MyPzSr_modiZD.h"
#include "vouchers/MyPzSr_zj.h"

namespace lg {

namespace {

const QString kAutoNote = QStringLiteral(
    "在运行[日常业务]-[期末处理]时，系统将：\n    1)自动删除这些自动产生的凭证，\n      同时重新产生新的自动凭证；\n   "
    " "
    "2)对自动凭证重新编号。");

}  // namespace

// ---- Adding, modifying, deleting, saving --------------------------------------------------------

QString TfrmPzSr::CurrentMaker() const {
    if (!PzSrPzRows || PzSrPzRows->IsEmpty()) return {};
    const int r = qBound(1, StringGrid1->Row(), PzSrPzRows->RecordCount());
    PzSrPzRows->SetRecNo(r);
    return PzSrPzRows->AsString("zdRen");
}

PzHeader TfrmPzSr::Header() const {
    return {edtY->text().trimmed().toInt(), edtM->text().trimmed().toInt(), edtD->text().trimmed().toInt(),
            edtPzh->text().trimmed().toInt(), edtFjs->text().trimmed().toInt()};
}

void TfrmPzSr::btnAdd1Click() {
    if (!HasRight(50, 52)) return;
    SetState(kPzAdding);
    PzSrDebitTotal = PzSrCreditTotal = 0;
    Panel3->clear();
    Panel4->clear();
    lblIsAuto->hide();
    const int max = VoucherPzhMax(PzSrDbName, edtY->text().toInt(), edtM->text().toInt());
    if (max >= 0) {
        const int n = edtPzh->text().toInt();
        if (n < max) {
            if (plat::Ask(QStringLiteral("选择 Yes，则：在当前号：") + edtPzh->text() +
                          QStringLiteral("号前插入新凭证，") + "\n\n" +
                          QStringLiteral("　　　　　　　并将所有后续凭证号后移一位；") + "\n\n" +
                          QStringLiteral("选择 No ，则：自己输入所要增加的凭证号。"))) {
                // Remembered only: the save moves the later vouchers inside its own transaction.
                PzSrInsertYear = edtY->text().toInt();
                PzSrInsertMonth = edtM->text().toInt();
                PzSrInsertFrom = n;
            }
        } else {
            edtPzh->setText(QString::number(n + 1));
        }
    }
    edtFjs->setText(QStringLiteral("0"));
    ClearVoucherGrid();
    edtY->setFocus();
}

void TfrmPzSr::btnModiClick() {
    if (!PzSrPzRows) return;
    if (PzSrState == kPzViewing && DataRows() <= 1)
        plat::ShowMessage(
            QStringLiteral("若要修改凭证，需要先输入：年、月、凭证号，\n找到要修改的凭证，再点击【修改本笔】按钮。"));
    if (!PzSrPzRows->IsEmpty()) {
        if (!HasRight(50, ModifyRightItem(CurrentMaker()))) return;
        PzSrPzRows->First();
        if (PzSrPzRows->AsBoolean("IsAuto")) {
            plat::ShowMessage(QStringLiteral("本号凭证为系统自动产生的，不能修改！\n\n注：") + kAutoNote);
            return;
        }
    }
    SetState(kPzModifying);
    PzSrLastYear = edtY->text();
    PzSrLastMonth = edtM->text();
    PzSrLastPzh = edtPzh->text();
    PzSrOrigDay = edtD->text();
    PzSrOrigFjs = edtFjs->text();
    GoToCell(kPzZy, 1);
}

void TfrmPzSr::btnDel1Click() {
    if (!PzSrPzRows) return;
    const bool hasRows = !PzSrPzRows->IsEmpty();
    if (!HasRight(50, DeleteRightItem(CurrentMaker()))) return;
    if (!plat::Ask(QStringLiteral("确实要删除本笔凭证吗？"))) return;
    if (hasRows) {
        PzSrPzRows->First();
        if (PzSrPzRows->AsBoolean("IsAuto"))
            plat::ShowMessage(QStringLiteral("提醒：本号凭证为系统自动产生，即使需要重新结账，\n      "
                                             "即重做[期末处理]，也不必手工删除。\n\n      ") +
                              kAutoNote);
    }
    ClearVoucherGrid();
    if (PzSrState != kPzAdding) {
        // The voucher shown: its stored key, not what the header was changed to.
        const int y = PzSrLastYear.toInt(), m = PzSrLastMonth.toInt(), n = PzSrLastPzh.toInt();
        if (hasRows) {
            if (ShowTxError(DeleteVoucher(PzSrDbName, y, m, n))) plat::ShowMessage(QStringLiteral("删除完毕！"));
        } else if (plat::Ask(QStringLiteral("当前凭证号 #") + edtPzh->text() + QStringLiteral(" 为空 ") + "\n" + "\n" +
                             QStringLiteral("是否要将本号之后的所有凭证号都前移一位？"))) {
            const int moved = ShiftVoucherNumbers(PzSrDbName, edtY->text().toInt(), edtM->text().toInt(),
                                                  edtPzh->text().toInt(), false);
            if (moved >= 0)
                plat::ShowMessage(moved > 0 ? QStringLiteral("凭证号移动成功！")
                                            : QStringLiteral("凭证号没有被移动！"));
        }
        LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
    } else {
        LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
    }
    ShowVoucher();
}

void TfrmPzSr::btnAdd2Click() {
    for (int r = 1; r <= DataRows(); ++r) {
        if (!StringGrid1->Cells(kPzKjdm, r).trimmed().isEmpty()) continue;
        GoToCell(kPzZy, r);
        if (!StringGrid1->Cells(kPzKjmc, r).trimmed().isEmpty())
            plat::ShowMessage(QStringLiteral("第") + QString::number(r) + QStringLiteral("行非法！") + "\n" + "\n" +
                              QStringLiteral("输入会计科目代码(或拼音码/五笔码)后请回车，") + "\n" + "\n" +
                              QStringLiteral("这样会计科目名称才能出现！"));
        else
            plat::ShowMessage(QStringLiteral("第") + QString::number(r) + QStringLiteral("行非法！") + "\n" + "\n" +
                              QStringLiteral("该行的会计科目为空！") + "\n" + "\n" +
                              QStringLiteral("如果不需要，请删除该空行；否则请完整输入。"));
        return;
    }
    const QString zy = StringGrid1->Cells(kPzZy, qMax(1, StringGrid1->Row()));
    const int row = StringGrid1->RowCount();
    StringGrid1->SetRowCount(row + 1);
    PzLine l;
    l[kPzZy] = zy;
    l[kPzMark] = QStringLiteral("*");
    SetRowLine(row, l);
    Renumber();
    PzSrModified = true;
    GoToCell(kPzZy, row);
    Panel6->setText(QStringLiteral("若需对各行排序，可用鼠标按住行号并拖动到需要的位置即可。"));
}

void TfrmPzSr::btnDel2Click() {
    const int r = StringGrid1->Row();
    if (r < 1) return;
    SetRowLine(r, PzLine{});
    if (DataRows() <= 1) return;
    StringGrid1->removeRow(r);
    Renumber();
    const int now = qMin(r, DataRows());
    StringGrid1->SetCells(kPzMark, now, QStringLiteral("*"));
    PzSrModified = true;
    RecalcVoucherTotals();
    GoToCell(qMax(1, StringGrid1->Col()), now);
}

void TfrmPzSr::btnSaveClick() {
    CommitGridEditor();
    PzHeader h = Header();
    const bool modifying = PzSrState == kPzModifying;
    if (modifying &&
        (edtY->text().trimmed() != PzSrLastYear.trimmed() || edtM->text().trimmed() != PzSrLastMonth.trimmed() ||
         edtD->text().trimmed() != PzSrOrigDay.trimmed() || edtPzh->text().trimmed() != PzSrLastPzh.trimmed()))
        PzSrModified = true;
    if (!modifying && !PzSrModified) {
        plat::ShowMessage(kPzNothingToSave);
        return;
    }
    const Check header = CheckVoucherHeader(h, {PzSrBeginYear, PzSrBeginMonth, PzSrJzYear, PzSrJzMonth});
    if (!header.ok) {
        if (!header.message.isEmpty()) plat::ShowMessage(header.message);
        return;
    }
    // A voucher stored before: modifying one with rows. Modifying an empty number adds one.
    const bool stored = modifying && PzSrPzRows && !PzSrPzRows->IsEmpty();
    const bool keyChanged =
        h.year != PzSrLastYear.toInt() || h.month != PzSrLastMonth.toInt() || h.pzh != PzSrLastPzh.toInt();
    const int insertFrom =
        !modifying && PzSrInsertFrom > 0 && PzSrInsertYear == h.year && PzSrInsertMonth == h.month ? PzSrInsertFrom : 0;
    if (!stored || keyChanged) {
        if (VoucherNumberTaken(PzSrDbName, h.year, h.month, h.pzh, insertFrom, RowsConnection())) {
            plat::ShowMessage(kPzNumberTaken);
            return;
        }
    }
    PzLines lines = GridLines();
    if (modifying && (keyChanged || edtD->text().trimmed() != PzSrOrigDay.trimmed() ||
                      edtFjs->text().trimmed() != PzSrOrigFjs.trimmed()))
        for (PzLine& l : lines) l[kPzMark] = QStringLiteral("*");
    if (lines.size() == 1 && lines[0][kPzKjdm].trimmed().isEmpty()) {
        if (stored) {
            // Deleting the stored voucher this way asks and needs the delete right of its maker.
            if (!HasRight(50, DeleteRightItem(CurrentMaker()))) return;
            if (!plat::Ask(QStringLiteral("凭证不完整：只有一行，没有保存！") + "\n\n" +
                           QStringLiteral("确实要删除本笔凭证吗？")))
                return;
            if (!ShowTxError(
                    DeleteVoucher(PzSrDbName, PzSrLastYear.toInt(), PzSrLastMonth.toInt(), PzSrLastPzh.toInt())))
                return;
            ClearVoucherGrid();
            SetState(kPzViewing);
            LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
            ShowVoucher();
            return;
        }
        ClearVoucherGrid();
        plat::ShowMessage(QStringLiteral("凭证不完整：只有一行，没有保存！"));
        SetState(kPzViewing);
        return;
    }
    if (!stored && !HasRight(50, 52)) return;
    const bool showMultiJD = m_showMultiJD;
    const LineCheck check = ValidateVoucherLines(lines, modifying, showMultiJD);
    if (!check.ok) {
        for (int r = 1; r <= lines.size(); ++r) SetRowLine(r, lines[r - 1]);  // the amounts as rounded
        if (!check.message.isEmpty()) plat::ShowMessage(check.message);
        if (check.row > 0) StringGrid1->SetCurrent(check.col > 0 ? check.col : kPzZy, check.row);
        StringGrid1->setFocus();
        return;
    }
    PzSave s;
    s.db = PzSrDbName;
    s.h = h;
    s.lines = lines;
    s.adding = !stored;
    s.oldYear = PzSrLastYear.toInt();
    s.oldMonth = PzSrLastMonth.toInt();
    s.oldPzh = PzSrLastPzh.toInt();
    if (stored)
        for (PzSrPzRows->First(); !PzSrPzRows->Eof(); PzSrPzRows->Next()) s.storedIds << PzSrPzRows->AsLargeInt("id");
    s.signers = {OperatorName, PzSrDwsh, PzSrDwjz, PzSrDwzg};
    s.keepSigners = ModiZdApply == 1 && frmPzSr_modiZD && frmPzSr_modiZD->rdoGrpMode->ItemIndex() == 1;
    s.insertYear = PzSrInsertYear;
    s.insertMonth = PzSrInsertMonth;
    s.insertFrom = insertFrom;
    if (!stored)
        for (PzLine& l : s.lines) l[kPzId].clear();  // an empty number modified: every line is new
    // The save checks the number again inside its write transaction, and the bounds and the
    // balance of the stored lines: a refusal is shown here, after the transaction has ended.
    const PzSaveResult r = SaveVoucher(s, RowsConnection());
    if (!ShowVoucherSaveResult(r)) {
        if (r.row > 0) StringGrid1->SetCurrent(r.col > 0 ? r.col : kPzZy, r.row);
        return;
    }
    ModiZdApply = 0;
    SetState(kPzViewing);
    if (SelKmKjkmChanged || Sel2FzAdded) ReopenLists();
    LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
    ShowVoucher();
    plat::ShowMessage(QStringLiteral("保存成功！"));
}

void TfrmPzSr::ReopenLists() {
    OpenQuery(PzSrKjkmList, PzSrDbName, QStringLiteral("select dm,py,wb,mc,lb,fx,sx,jc from kjkmEndALL"));
    SelKmKjkmChanged = false;
    OpenQuery(PzSrFzkmList, PzSrDbName, QStringLiteral("select id,mc,sx from fzkmGL "));
    Sel2FzAdded = false;
}

void TfrmPzSr::btnCancelClick() {
    if (!plat::Ask(QStringLiteral("确实要放弃吗？"))) return;
    const bool modifying = PzSrState == kPzModifying;
    ClearVoucherGrid();
    SetState(kPzViewing);
    ModiZdApply = 0;
    if (modifying) {
        edtY->setText(PzSrLastYear);
        edtM->setText(PzSrLastMonth);
        edtPzh->setText(PzSrLastPzh);
    }
    // The voucher on screen before: shown again as stored.
    LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
    ShowVoucher();
}

void TfrmPzSr::btnPrintClick() {
    if (!SetChosen()) {
        plat::ShowMessage(QStringLiteral("请先选择一个账套！"));
        return;
    }
    const int pzh = edtPzh->text().trimmed().toInt();
    ShowVoucherPrintSettings(this, PzSrDbName, cmbZT->currentText(), PzSrDwmc, edtY->text().trimmed().toInt(),
                             edtM->text().trimmed().toInt(), pzh, pzh);
}

void TfrmPzSr::lblModiZDClick() {
    if (PzSrState != kPzModifying) {
        plat::ShowMessage(QStringLiteral("先点击『修改本笔』，再点击『←修改本行』，才能修改制单人等信息！"));
        return;
    }
    if (!frmPzSr_modiZD) frmPzSr_modiZD = new TfrmPzSr_modiZD();
    const bool wasModified = PzSrModified;
    ModiZdApply = 0;
    ModiZdZg = PzSrDwzg;
    ModiZdJz = PzSrDwjz;
    ModiZdSh = PzSrDwsh;
    ModiZdOperator = OperatorName;
    frmPzSr_modiZD->edtY->setText(edtY->text());
    frmPzSr_modiZD->edtM->setText(edtM->text());
    frmPzSr_modiZD->edtPzh1->setText(QStringLiteral("0"));
    frmPzSr_modiZD->edtPzh2->setText(QStringLiteral("0"));
    frmPzSr_modiZD->ShowModal();
    if (ModiZdApply != 1) return;
    const bool batch = frmPzSr_modiZD->rdoGrpMode->ItemIndex() == 1;
    if (!batch) {
        for (int r = 1; r <= DataRows(); ++r) StringGrid1->SetCells(kPzMark, r, QStringLiteral("*"));
        PzSrModified = true;
        lblSH->setText(QStringLiteral("审核：") + ModiZdSh);
        lblJZ->setText(QStringLiteral("记账：") + ModiZdJz);
        lblZG->setText(QStringLiteral("主管：") + ModiZdZg);
        lblZD->setText(QStringLiteral("制单：") + ModiZdOperator);
        return;
    }
    // The batch change reloads the voucher on screen: its unsaved edits would be lost.
    if (wasModified && !plat::Ask(QStringLiteral("当前凭证的修改尚未保存，批量修改后这些修改将被放弃，继续吗？")))
        return;
    const int y = frmPzSr_modiZD->edtY->text().toInt(), m = frmPzSr_modiZD->edtM->text().toInt();
    const int first = frmPzSr_modiZD->edtPzh1->text().toInt(), last = frmPzSr_modiZD->edtPzh2->text().toInt();
    if (RangeHasOthersVouchers(PzSrDbName, y, m, first, last) && !HasRight(50, 56)) return;
    const ModiZdBatch b = ApplyBatchSignatories(PzSrDbName, y, m, first, last);
    if (b.changed < 0) {
        plat::ShowMessage(QStringLiteral("批量修改失败！"));
        return;
    }
    LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
    ShowVoucher();
    StringGrid1->setFocus();
    plat::ShowMessage(b.changed > 0 ? QStringLiteral("批量修改完成！共修改了 %1 笔凭证。").arg(b.changed)
                                    : QStringLiteral("范围内没有可以修改的凭证，没有修改任何凭证。"));
}

// ---- "其他快捷&K" ---------------------------------------------------------------------------------

QString TfrmPzSr::SetPeriodsLabel() const {
    return PzSetPeriodsLabel(PzSrBeginYear, PzSrBeginMonth, PzSrJzYear, PzSrJzMonth);
}

void TfrmPzSr::btnOtherClick() {
    if (!SetChosen()) {
        plat::ShowMessage(QStringLiteral("请先选择一个账套！"));
        return;
    }
    delete PzSrOtherMenu;
    PzSrOtherMenu = new QMenu(this);
    PzSrOtherMenu->setObjectName("PzSrOtherMenu");
    PzSrOtherItems.clear();
    const bool viewing = PzSrState == kPzViewing;
    const bool editing = PzSrState == kPzAdding || PzSrState == kPzModifying;
    const struct {
        const char* caption;
        bool enabled;
    } items[] = {{"保存当前行摘要", true},
                 {"-", true},
                 {"将当前凭证存为模板", viewing && DataRows() >= 2},
                 {"调出模板凭证", editing},
                 {"-", true},
                 {"导出凭证到 Excel", viewing},
                 {"从外部 Excel 文件导入凭证", viewing},
                 {"-", true},
                 {"从另一处的Tarnel财务中批量复制凭证", viewing},
                 {"从本处的另一账套中批量复制凭证", viewing},
                 {"从本账套中批量复制、移动凭证", viewing},
                 {"-", true},
                 {"按凭证日期重排凭证号", viewing},
                 {"批量删除凭证", viewing},
                 {"复制当前凭证、并生成一笔新凭证", viewing},
                 {"冲销当前凭证、并生成一笔新凭证", viewing},
                 {"-", true},
                 {"自动生成折旧凭证", true},
                 {"输入期末汇率、生成调汇凭证", true}};
    for (int i = 0; i < int(std::size(items)); ++i) {
        const QString caption = QString::fromUtf8(items[i].caption);
        QAction* a = caption == QStringLiteral("-") ? PzSrOtherMenu->addSeparator() : PzSrOtherMenu->addAction(caption);
        a->setEnabled(items[i].enabled);
        connect(a, &QAction::triggered, this, [this, i] { OnOtherMenuClick(i); });
        PzSrOtherItems << a;
    }
    // Beside the button, below the hint bar.
    PzSrOtherMenu->popup(btnOther->mapToGlobal(QPoint(btnOther->width(), btnOther->height())));
}

void TfrmPzSr::OnOtherMenuClick(int index) {
    if (!SetChosen()) return;
    switch (index) {
    case 0: SaveLineSummary(); break;
    case 2: SaveVoucherAsModel(); break;
    case 3: LoadVoucherModel(); break;
    case 5:
        plat::ShowMessage(
            QStringLiteral("请在【数据输出－－凭证一览表】中导出凭证，\r\r其导出后的 Excel文件符合在这里导入的格式。"));
        break;
    case 6: OpenExcelImportDialog(); break;
    case 8: OpenCopyVouchersDialog(1); break;
    case 9: OpenCopyVouchersDialog(2); break;
    case 10: OpenCopyVouchersDialog(3); break;
    case 12: OpenRenumberDialog(); break;
    case 13: BatchDeleteVouchers(); break;
    case 14: CopyCurrentVoucher(); break;
    case 15: ReverseCurrentVoucher(); break;
    case 17: OpenDepreciationGenerator(); break;
    case 18: OpenExchangeDiffGenerator(); break;
    default: break;
    }
}

void TfrmPzSr::SaveLineSummary() {
    if (!SetChosen()) return;
    const int row = StringGrid1->Row();
    if (row < 1 || row > DataRows()) return;
    const QString zy = StringGrid1->Cells(kPzZy, row).trimmed();
    if (zy.isEmpty()) return;
    Query q;
    if (!OpenQueryArgs(q, QStringLiteral("lgSys.mdb"), QStringLiteral("select count(*) from zyGL where mc = ?"), {zy}))
        return;
    const bool exists = q->AsInteger(0) > 0;
    CloseQuery(q);
    if (exists) {
        plat::ShowMessage(QStringLiteral("摘要库中已经有此摘要：[") + zy + QStringLiteral("]"));
        return;
    }
    const TxResult r =
        RunSteps(QStringLiteral("lgSys.mdb"), {{QStringLiteral("INSERT INTO zyGL (mc, py, wb) VALUES (?, ?, ?)"),
                                                {zy, GetPyCode(zy, 1, 6), GetWbCode(zy, 1, 6)}}});
    if (!r.ok) {
        ShowTxError(r);
        return;
    }
    plat::ShowMessage(QStringLiteral("摘要保存完毕！"));
}

void TfrmPzSr::SaveVoucherAsModel() {
    PzModelDbName = PzSrDbName;
    PzModelMode = 0;
    ShowPzModel(StringGrid1->Cells(kPzZy, 1));
}

void TfrmPzSr::LoadVoucherModel() {
    PzModelDbName = PzSrDbName;
    PzModelMode = 1;
    ShowPzModel();
    RecalcVoucherTotals();
}

void TfrmPzSr::OpenExcelImportDialog() {
    if (!frmPzSr_FrmXLS) frmPzSr_FrmXLS = new TfrmPzSr_FrmXLS();
    frmPzSr_FrmXLS->lblToZtMC->setText(cmbZT->currentText().trimmed());
    frmPzSr_FrmXLS->lblYM->setText(SetPeriodsLabel());
    PzXlsDbName = PzSrDbName;
    PzXlsBeginYear = PzSrBeginYear;
    PzXlsBeginMonth = PzSrBeginMonth;
    PzXlsJzYear = PzSrJzYear;
    PzXlsJzMonth = PzSrJzMonth;
    PzXlsKjgs.clear();
    for (dsZtPzSr->First(); !dsZtPzSr->Eof(); dsZtPzSr->Next())
        if (dsZtPzSr->AsString("mc").trimmed() == cmbZT->currentText().trimmed()) {
            PzXlsKjgs = dsZtPzSr->AsString("kjgs").trimmed();
            break;
        }
    PzXlsDone = false;
    frmPzSr_FrmXLS->ShowModal();
    if (!PzXlsDone) return;
    ReopenLists();
    const QString year = frmPzSr_FrmXLS->edtY->text().trimmed();
    const QString month = frmPzSr_FrmXLS->edtM2->text().trimmed();
    delete frmPzSr_FrmXLS;
    frmPzSr_FrmXLS = nullptr;
    PzXlsDone = false;
    edtY->setText(year);
    edtM->setText(month);
    edtPzh->setText(QStringLiteral("1"));
    LoadVoucher(year, month, true, QStringLiteral("1"));
    ShowVoucher();
}

void TfrmPzSr::OpenCopyVouchersDialog(int mode) {
    if (!frmPzSr_FrmOther) frmPzSr_FrmOther = new TfrmPzSr_FrmOther();
    frmPzSr_FrmOther->lblZtmc_to->setText(cmbZT->currentText().trimmed());
    frmPzSr_FrmOther->edtY_to->setText(edtY->text().trimmed());
    frmPzSr_FrmOther->edtM_to->setText(edtM->text().trimmed());
    PzCopyMode = mode;
    PzCopyDone = false;
    PzCopyDstDb = PzSrDbName;
    PzCopyBeginYear = PzSrBeginYear;
    PzCopyBeginMonth = PzSrBeginMonth;
    PzCopyDstKjgs.clear();
    for (dsZtPzSr->First(); !dsZtPzSr->Eof(); dsZtPzSr->Next())
        if (dsZtPzSr->AsString("mc").trimmed() == cmbZT->currentText().trimmed()) {
            PzCopyDstKjgs = dsZtPzSr->AsString("kjgs").trimmed();
            break;
        }
    frmPzSr_FrmOther->ShowModal();
    const bool done = PzCopyDone;
    const QString year = frmPzSr_FrmOther->edtY_to->text().trimmed();
    const QString month = frmPzSr_FrmOther->edtM_to->text().trimmed();
    QString pzh = frmPzSr_FrmOther->edtPzh1_frm->text().trimmed();
    delete frmPzSr_FrmOther;
    frmPzSr_FrmOther = nullptr;
    PzCopyDone = false;
    if (!done) return;
    ReopenLists();
    if (pzh.isEmpty()) pzh = QStringLiteral("1");
    edtY->setText(year);
    edtM->setText(month);
    edtPzh->setText(pzh);
    LoadVoucher(year, month, true, pzh);
    ShowVoucher();
}

void TfrmPzSr::OpenRenumberDialog() {
    if (!HasRight(50, 52)) return;
    delete frmPzSr_SortPzh;
    frmPzSr_SortPzh = new TfrmPzSr_SortPzh();
    frmPzSr_SortPzh->lblZtmc->setText(cmbZT->currentText().trimmed());
    frmPzSr_SortPzh->lblYM->setText(SetPeriodsLabel());
    SortPzhDbName = PzSrDbName;
    SortPzhDone = false;
    frmPzSr_SortPzh->edtY->setText(edtY->text());
    frmPzSr_SortPzh->edtM->setText(edtM->text());
    frmPzSr_SortPzh->ShowModal();
    delete frmPzSr_SortPzh;
    frmPzSr_SortPzh = nullptr;
    SortPzhDbName.clear();
    if (!SortPzhDone) return;
    SortPzhDone = false;
    LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
    ShowVoucher();
    StringGrid1->setFocus();
}

void TfrmPzSr::BatchDeleteVouchers() {
    if (!frmPzSr_DelSome) frmPzSr_DelSome = new TfrmPzSr_DelSome();
    frmPzSr_DelSome->lblZtmc->setText(cmbZT->currentText().trimmed());
    frmPzSr_DelSome->lblYM->setText(SetPeriodsLabel());
    frmPzSr_DelSome->edtY->setText(edtY->text());
    frmPzSr_DelSome->edtM->setText(edtM->text());
    frmPzSr_DelSome->edtPzh1->setText(QStringLiteral("0"));
    frmPzSr_DelSome->edtPzh2->setText(QStringLiteral("0"));
    DelSomeConfirmed = false;
    frmPzSr_DelSome->ShowModal();
    auto freeDialog = [] {
        delete frmPzSr_DelSome;
        frmPzSr_DelSome = nullptr;
        DelSomeConfirmed = false;
    };
    if (!DelSomeConfirmed) return freeDialog();
    const int y = frmPzSr_DelSome->edtY->text().toInt(), m = frmPzSr_DelSome->edtM->text().toInt();
    const int first = frmPzSr_DelSome->edtPzh1->text().toInt(), last = frmPzSr_DelSome->edtPzh2->text().toInt();
    // Every maker the range touches needs its delete right: one's own 53, another's 54.
    QSet<int> rights;
    for (const QString& maker : VoucherRangeMakers(PzSrDbName, y, m, first, last)) rights << DeleteRightItem(maker);
    for (int item : {53, 54})
        if (rights.contains(item) && !HasRight(50, item)) return freeDialog();
    int removed = 0;
    const TxResult r = DeleteVoucherRange(PzSrDbName, y, m, first, last, &removed);
    if (!r.ok) {
        plat::ShowMessage(QStringLiteral("删除失败！"));
        return;
    }
    LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
    ShowVoucher();
    StringGrid1->setFocus();
    freeDialog();
    plat::ShowMessage(removed == 0 ? QStringLiteral("删除完成！\n\n该范围内没有凭证，未删除任何凭证。")
                                   : QStringLiteral("删除完成！共删除 %1 笔凭证。").arg(removed));
}

void TfrmPzSr::NewVoucherFromShown(bool reverse) {
    const QString what = reverse ? QStringLiteral("冲销") : QStringLiteral("复制");
    if (PzSrState == kPzAdding || PzSrState == kPzModifying) {
        plat::ShowMessage(QStringLiteral("增加、或修改凭证时，不能") + what + QStringLiteral("凭证！"));
        return;
    }
    if (DataRows() <= 1) {
        plat::ShowMessage(QStringLiteral("当前凭证为空，无法") + what + QStringLiteral("！\n\n要") + what +
                          QStringLiteral("一笔凭证，可输入年、月、凭证号，\n以便定位到要") + what +
                          QStringLiteral("的凭证，然后即可") + what + QStringLiteral("。"));
        return;
    }
    const QString question = QStringLiteral("是否") + what + QStringLiteral("当前凭证（") + edtY->text() + "." +
                             edtM->text() + "#" + edtPzh->text() + QStringLiteral("）？") + "\n" + "\n" +
                             (reverse ? QStringLiteral("选择 Yes，系统将以冲红的数据产生一笔新凭证，")
                                      : QStringLiteral("选择 Yes，系统将复制该凭证从而产生一笔新凭证，")) +
                             "\n" + QStringLiteral("然后你只要修改年、月、凭证号并保存即可。");
    if (!plat::Ask(question) || !HasRight(50, 52)) return;
    PzLines lines = GridLines();
    LinesForNewVoucher(lines, reverse);
    SetState(kPzAdding);
    PzSrModified = true;
    PzSrDebitTotal = PzSrCreditTotal = 0;
    Panel3->clear();
    Panel4->clear();
    lblIsAuto->hide();
    UpdateVoucherButtons();
    OpenQueryArgs(PzSrPzhSum, PzSrDbName, QStringLiteral("select * from Pzh_YMPzhSum where (year = ?) and (month = ?)"),
                  {PzSrJzYear, PzSrJzMonth});
    const int max = PzSrPzhSum && !PzSrPzhSum->IsEmpty() ? PzSrPzhSum->AsInteger("pzhMax") : 0;
    edtY->setText(QString::number(PzSrJzYear));
    edtM->setText(QString::number(PzSrJzMonth));
    edtPzh->setText(QString::number(max + 1));
    edtFjs->setText(QStringLiteral("0"));
    for (int r = 0; r < lines.size(); ++r) SetRowLine(r + 1, lines[r]);
    // The new voucher's lines are on screen: their totals are what Space balances against.
    RecalcVoucherTotals();
    edtY->setFocus();
}

void TfrmPzSr::CopyCurrentVoucher() { NewVoucherFromShown(false); }
void TfrmPzSr::ReverseCurrentVoucher() { NewVoucherFromShown(true); }

// The generators need the adding state first; they write below the lines already typed.
void TfrmPzSr::OpenDepreciationGenerator() {
    if (PzSrState != kPzAdding) {
        plat::ShowMessage(QStringLiteral("请先点击[新增一笔]，并输入年、月、凭证号，\n\n再生成折旧凭证。"));
        return;
    }
    if (!frmPzSr_zj) frmPzSr_zj = new TfrmPzSr_zj();
    PzZjDbName = PzSrDbName;
    PzZjZtName = cmbZT->currentText().trimmed();
    PzZjYear = edtY->text().trimmed();
    PzZjMonth = edtM->text().trimmed();
    frmPzSr_zj->ShowModal();
    RecalcVoucherTotals();
    StringGrid1->setFocus();
}

void TfrmPzSr::OpenExchangeDiffGenerator() {
    if (PzSrState != kPzAdding) {
        plat::ShowMessage(QStringLiteral("请先点击[新增一笔]，并输入年、月、凭证号，\n\n再生成调汇凭证。"));
        return;
    }
    if (!frmPzSr_hdsy) frmPzSr_hdsy = new TfrmPzSr_hdsy();
    PzHdDbName = PzSrDbName;
    PzHdZtName = cmbZT->currentText().trimmed();
    PzHdYear = edtY->text().trimmed();
    PzHdMonth = edtM->text().trimmed();
    frmPzSr_hdsy->ShowModal();
    RecalcVoucherTotals();
    StringGrid1->setFocus();
}

}  // namespace lg
