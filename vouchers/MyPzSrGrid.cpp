// Voucher entry: the grid, its editing and keys, and the dialogs the keys open.
#include "vouchers/MyPzSr.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "core/MyCheckInput.h"
#include "core/MyIme.h"
#include "core/MyIniFile.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyPyWb.h"
#include "core/ui/MyCalc.h"
#include "core/ui/MySelect2.h"
#include "core/ui/MySelectKm2.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "vouchers/MyDspYE.h"
#include "vouchers/MyPzSr2.h"

namespace lg {

namespace {

// Indexed by grid column, in step with kTitles. InitVoucherGrid stops reading both at column 6 and
// gives the columns after that a width of -1, so a new visible column needs an entry in each table
// and a higher bound in those loops.
const int kWidths[] = {28, 225, 235, 193, 141, 141};
const char* const kTitles[] = {"行号", "摘要", "会计科目", "辅助科目", "借方金额", "贷方金额"};

// The one-time hints: the key each one leaves in "lg.ini" once shown.
struct Hint {
    const char* section;
    const char* key;
};
// The position is the hint's number: ShowFirstUseHint picks 0 to 3 while a voucher is being added
// and 4 to 7 while one is being changed, and m_hintsShown uses the same index. Reordering the
// entries would pair a text with another hint's key.
const Hint kHints[8] = {{"RunParams", "IME_chn"},      {"First", "First_pz_Add_kj"},  {"First", "First_pz_Add_fz"},
                        {"First", "First_pz_Add_je"},  {"First", "First_pz_Modi_zy"}, {"First", "First_pz_Modi_kj"},
                        {"First", "First_pz_Modi_fz"}, {"First", "First_pz_Modi_je"}};

// Shown when a key or a click reaches the grid while a voucher is merely being viewed and the grid
// has no more than one line.
const QString kGuidance = QStringLiteral(
    "若要查询一笔　凭证，直接输入：年、月、凭证号，再回车即可。\n\n若要输入新的　凭证，需要先点击【新增一笔】按钮。\n\n"
    "若要修改、删除凭证，"
    "需要先输入要修改或删除的：年、月、凭证号，\n　　　　　　　　　　再点击【修改本笔】或【删除本笔】按钮。");

// The cells' editor: every change the operator makes to a cell's text (typing, Backspace, Delete,
// paste, an input method, undo) reports its line; what the program writes into the cells does not
// go through an editor and reports nothing. Drawing and editing stay the grid's own delegate's.
class PzCellDelegate : public QStyledItemDelegate {
public:
    // Takes the delegate the grid has at this moment as the inner one, so it must be built before
    // it is itself installed; otherwise it would forward to itself without end. The grid becomes
    // its parent and deletes it.
    PzCellDelegate(plat::StringGrid* grid, std::function<void(int row)> edited)
        : QStyledItemDelegate(grid), m_inner(grid->itemDelegate()), m_edited(std::move(edited)) {}

    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        m_inner->paint(p, opt, idx);
    }
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        return m_inner->sizeHint(opt, idx);
    }
    // The inner delegate builds the editor, and a QLineEdit gets the reporting added. textEdited
    // is emitted for the operator's changes and not for setText, so loading the cell's text into
    // the editor does not mark the line.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        QWidget* editor = m_inner->createEditor(parent, opt, idx);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // The auxiliary subject is only picked: no typing, pasting or composing there.
            if (idx.column() == kPzFzmc) line->setReadOnly(true);
            // A persistent index follows its line when rows are inserted or removed while the
            // editor is open, and turns invalid if that line goes; a plain row number could then
            // mark the wrong line.
            const QPersistentModelIndex at(idx);
            connect(line, &QLineEdit::textEdited, line, [this, at] {
                if (at.isValid()) m_edited(at.row());
            });
        }
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& idx) const override { m_inner->setEditorData(editor, idx); }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& idx) const override {
        m_inner->setModelData(editor, model, idx);
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        m_inner->updateEditorGeometry(editor, opt, idx);
    }

private:
    // Not owned: it is the delegate the grid had before this one.
    QAbstractItemDelegate* m_inner;
    std::function<void(int row)> m_edited;
};

}  // namespace

// Qt reports the main Enter key and the one on the numeric keypad as different keys; both count.
bool TfrmPzSr::IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// ---- The grid's rows as lines -----------------------------------------------------------------

int TfrmPzSr::DataRows() const { return StringGrid1->RowCount() - 1; }

// Copies the whole row, hidden columns and line number included. The result is a detached copy:
// changes to it reach the grid through SetRowLine.
PzLine TfrmPzSr::RowLine(int row) const {
    PzLine l;
    for (int c = 0; c < kPzCols; ++c) l[c] = StringGrid1->Cells(c, row);
    return l;
}

// Column 0 is skipped because the line number belongs to the position, not to the line; Renumber
// writes it. Cells that already hold the right text are left alone. The blocker silences the grid
// widget's own signals, not those of its model, and the repaint is therefore asked for explicitly.
void TfrmPzSr::SetRowLine(int row, const PzLine& l) {
    const QSignalBlocker block(StringGrid1);
    for (int c = 1; c < kPzCols; ++c)
        if (StringGrid1->Cells(c, row) != l[c]) StringGrid1->SetCells(c, row, l[c]);
    StringGrid1->viewport()->update();
}

// Grid row 1 becomes element 0, since row 0 holds the titles; callers must shift by one when they
// go back to rows.
PzLines TfrmPzSr::GridLines() const {
    PzLines out;
    for (int r = 1; r <= DataRows(); ++r) out << RowLine(r);
    return out;
}

plat::Connection* TfrmPzSr::RowsConnection() const {
    // The voucher's open rows keep their connection on the set's file: the save writes through it.
    return PzSrPzRows && PzSrPzRows->Active() && PzSrPzRows->GetConnection() && PzSrPzRows->GetConnection()->IsOpen()
               ? PzSrPzRows->GetConnection()
               : nullptr;
}

// A choice in the box is not enough: the set's database name must be filled in too, because the
// pickers and dialogs open their data by it.
bool TfrmPzSr::SetChosen() const { return cmbZT->currentIndex() >= 0 && !PzSrDbName.isEmpty(); }

void TfrmPzSr::Renumber() {
    const QSignalBlocker block(StringGrid1);
    for (int r = 1; r < StringGrid1->RowCount(); ++r) StringGrid1->SetCells(0, r, QString::number(r));
}

// Leaves the title row and one empty line. The counts come first because the widths, titles and
// cells written afterwards need the columns and rows to exist.
void TfrmPzSr::InitVoucherGrid() {
    StringGrid1->SetColCount(kPzCols);
    StringGrid1->SetRowCount(2);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetDefaultRowHeight(40);
    for (int c = 0; c < kPzCols; ++c) StringGrid1->SetColWidths(c, c < 6 ? kWidths[c] : -1);
    for (int c = 0; c < 6; ++c) StringGrid1->SetCells(c, 0, QString::fromUtf8(kTitles[c]));
    for (int c = 1; c < kPzCols; ++c) StringGrid1->SetCells(c, 1, QString());
    Renumber();
    // The new delegate is constructed before setItemDelegate replaces the old one, which is how it
    // gets hold of the grid's original delegate.
    StringGrid1->setItemDelegate(new PzCellDelegate(StringGrid1, [this](int row) { CellTextEdited(row); }));
    // The totals follow every change of the amounts or of the lines, whoever made it (typing, a
    // dialog, a template, a generator, a line removed).
    QAbstractItemModel* model = StringGrid1->model();
    // The test asks whether the changed range overlaps the two amount columns, 4 and 5. A change
    // over columns 2 to 4 gives 2 <= 5 and 4 >= 4 and recalculates; a change in column 1 alone
    // fails the second half and is ignored.
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        if (from.column() <= kPzDfje && to.column() >= kPzJfje) RecalcVoucherTotals();
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { RecalcVoucherTotals(); });
    // Runs for the two amount columns of the data lines. Empty text, or text that is not a number,
    // returns early and stays as the delegate drew it. The cell keeps its plain text throughout,
    // so the separators never get in the way of CellNumber or of editing.
    StringGrid1->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& rect) {
        if (row < 1 || (col != kPzJfje && col != kPzDfje)) return;
        const QString text = StringGrid1->Cells(col, row).trimmed();
        double v = 0;
        if (text.isEmpty() || !TryStrToFloat(text, v)) return;
        // Amounts show with thousands separators, right-aligned, over the typed text.
        p.fillRect(rect.adjusted(1, 1, -1, -1), StringGrid1->palette().base());
        p.drawText(rect.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, Format12_2n(v).trimmed());
    };
}

void TfrmPzSr::GoToCell(int col, int row) {
    StringGrid1->SetCurrent(col, row);
    StringGrid1->setFocus();
}

// Does nothing when the focus is on the grid itself or outside it. The two slots are protected in
// Qt's item view, hence the calls by name. Committing has to come before closing, or the typed
// text would be lost; NoHint keeps the current cell where it is.
void TfrmPzSr::CommitGridEditor() {
    QWidget* f = QApplication::focusWidget();
    if (!f || f == StringGrid1 || !StringGrid1->isAncestorOf(f)) return;
    // The text being typed goes into its cell before a key acts on the cell.
    QMetaObject::invokeMethod(StringGrid1, "commitData", Q_ARG(QWidget*, f));
    QMetaObject::invokeMethod(StringGrid1, "closeEditor", Q_ARG(QWidget*, f),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    StringGrid1->setFocus();
}

// True when the line's code exists in the account list and the name found there equals the name in
// the cell. Typing over the name leaves the old code behind it, and this comparison is what
// detects that. Locate moves the list's current record.
bool TfrmPzSr::ShowsItsAccount(const PzLine& l) const {
    const QString code = l[kPzKjdm].trimmed();
    return !code.isEmpty() && PzSrKjkmList && PzSrKjkmList->Locate("dm", code) &&
           PzSrKjkmList->AsString("mc").trimmed() == l[kPzKjmc].trimmed();
}

// Called by the cell editor on each change the operator makes. The star marks the line as changed,
// PzSrModified the voucher as a whole. Code that writes cells itself bypasses this and has to set
// both on its own.
void TfrmPzSr::CellTextEdited(int row) {
    if (PzSrState == kPzViewing || row < 1) return;
    StringGrid1->SetCells(kPzMark, row, QStringLiteral("*"));
    PzSrModified = true;
}

// It is the presence of the key that counts, not its value: IME_chn is written as "0" and the
// others as "1", and both mean the hint was shown.
void TfrmPzSr::ReadFirstUseMarks() {
    for (int i = 0; i < 8; ++i)
        m_hintsShown[i] =
            IniValueExists(PzSrIniPath, QString::fromUtf8(kHints[i].section), QString::fromUtf8(kHints[i].key));
}

// ---- The grid's keys ------------------------------------------------------------------------------

void TfrmPzSr::ShowFirstUseHint() {
    if (PzSrDemoMode || PzSrState == kPzViewing) return;
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (r < 1) return;
    const QString sx = StringGrid1->Cells(kPzKjsx, r);
    // True for the lines whose amounts go with a quantity and price, or a foreign amount and rate;
    // the hints on the amount columns are meant for these alone.
    const bool qty = sx == QStringLiteral("4") || sx == QStringLiteral("14") ||
                     StringGrid1->Cells(kPzFzsx, r) == QStringLiteral("1");
    int hint = -1;
    QString text;
    const QString once = QStringLiteral("\n\n-------- 本提示只出现这一次 --------");
    if (PzSrState == kPzAdding) {
        if (c == 1) {
            hint = 0;
            text = QStringLiteral(
                "如果需要在摘要处自动出现一种固定的输入法，\n\n可从软件的主界面进入【其他功能－－运行参数设置】，\n\n在"
                "那里可以选定一种输入法");
        } else if (c == 2) {
            hint = 1;
            text = QStringLiteral(
                "输入会计科目的方法：\n\n当光标处于 [会计科目] "
                "列时，\n\n按回车键、或　按F5键　就会弹出【会计科目选择】窗口来选择");
        } else if (c == 3 && sx > QStringLiteral("0")) {
            // This compares strings: an empty attribute and "0" fail, while "4" and "14" pass. The
            // same test appears in the key handling below.
            hint = 2;
            text = QStringLiteral(
                "输入辅助科目的方法：\n\n当光标处于 [辅助科目] "
                "列时，\n\n按回车键、或　按F5键　就会弹出【辅助科目选择】窗口来选择");
        } else if (c == 4 && qty) {
            hint = 3;
            text = QStringLiteral(
                "输入【数量、单价】[或外币、汇率]的方法：\n\n当光标处于 [借方]或[贷方] "
                "列时，\n\n按F5键，或　先输入金额再回车，就会弹出输入窗口");
        }
    } else {
        if (c == 1) {
            hint = 4;
            text = QStringLiteral(
                "如果要保存常用的 [摘要]，\n\n可以点击下方的【其他快捷－－保存当前行摘要】，\n\n以后就可以在 [摘要]列 "
                "按F5键　调出该摘要");
        } else if (c == 2) {
            hint = 5;
            text = QStringLiteral(
                "若要修改会计科目，\n\n当光标处于 [会计科目] "
                "列时，\n\n按F5键　就会弹出【会计科目选择】窗口，即可重新选择一个");
        } else if (c == 3 && sx > QStringLiteral("0")) {
            hint = 6;
            text = QStringLiteral(
                "若要修改辅助科目，\n\n当光标处于 [辅助科目] "
                "列时，\n\n按F5键　就会弹出【辅助科目选择】窗口，即可重新选择一个");
        } else if ((c == 4 || c == 5) && qty) {
            hint = 7;
            text = QStringLiteral(
                "若要修改【数量、单价】[或外币、汇率]，\n\n当光标处于 [借方]或[贷方] "
                "列时，\n\n按F5键，就会弹出修改窗口");
        }
    }
    if (hint < 0 || m_hintsShown[hint]) return;
    // Set before the box opens, because the box runs its own event loop and a further event could
    // otherwise bring up the same hint again. The ini entry written afterwards carries the mark
    // over to the next start.
    m_hintsShown[hint] = true;
    plat::ShowMessage(text + once);
    if (hint == 0)
        IniWriteString(PzSrIniPath, QStringLiteral("RunParams"), QStringLiteral("IME_chn"), QStringLiteral("0"));
    else IniWriteString(PzSrIniPath, QStringLiteral("First"), QString::fromUtf8(kHints[hint].key), QStringLiteral("1"));
}

// Acts on a key's press. PreviewKey commits the open editor first for the keys the grid handles
// itself, so the cells read here include what was just typed. Enter completes the current cell
// here, by lookup or dialog; moving on to the next cell is left to StringGrid1KeyUp.
void TfrmPzSr::StringGrid1KeyDown(int key) {
    if (!SetChosen()) {
        plat::ShowMessage(QStringLiteral("请先选择一个账套！"));
        return;
    }
    if (PzSrState == kPzViewing && DataRows() <= 1) {
        plat::ShowMessage(kGuidance);
        return;
    }
    ShowFirstUseHint();
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (r < 1) return;
    // Placed before the exit for viewing, so the balance can be looked up without changing the
    // voucher. A line without an account code has no balance to ask for, and the key then falls
    // through.
    if (key == Qt::Key_F6 && !StringGrid1->Cells(kPzKjdm, r).isEmpty()) {
        BalancePopUp();
        return;
    }
    if (PzSrState == kPzViewing) return;
    PzLine l = RowLine(r);
    if (key == Qt::Key_Space && (c == kPzJfje || c == kPzDfje)) {
        // AutoBalance changes the local copy and returns the column the cursor should go to; a
        // negative result means there is nothing to write, and the grid stays untouched.
        const int to = AutoBalance(l, c, {PzSrDebitTotal, PzSrCreditTotal});
        if (to < 0) return;
        SetRowLine(r, l);
        PzSrModified = true;
        RecalcVoucherTotals();
        GoToCell(to, r);
        return;
    }
    // Delete edits the text (in the editor, which marks the line); in the subject's cell it is dropped.
    if (key == Qt::Key_Delete) return;
    if (key == Qt::Key_F5 && c == kPzZy) {
        SummaryPicker();
        return;
    }
    if (c == kPzKjmc) {
        if (IsEnter(key) && PzSrKjkmList && !ShowsItsAccount(l)) {
            // Typed text that leads to an account fills the line without a dialog. FindLeafAccount
            // leaves the list on the record it found, and KmEntryOf reads that record, so nothing
            // may move the list between the two.
            if (FindLeafAccount(*PzSrKjkmList, QuickAccountKey(l[kPzKjmc]))) {
                FillLineFromAccount(l, KmEntryOf(*PzSrKjkmList));
                SetRowLine(r, l);
                PzSrModified = true;
                RecalcVoucherTotals();
                ShowLineInfo();
                return;
            }
            // Text that names no account: the line keeps no account behind it, and the picker opens.
            l[kPzKjmc].clear();
            l[kPzKjdm].clear();
            SetRowLine(r, l);
            ShowLineInfo();
        }
        // F5 opens the picker even over a finished account, to replace it. Enter opens it for an
        // incomplete cell; on a complete one it does nothing here, and its release moves the
        // cursor on.
        if (key == Qt::Key_F5 || (IsEnter(key) && !IsLineCellComplete(l, kPzKjmc))) AccountPicker();
        return;
    }
    if (c == kPzFzmc && (key == Qt::Key_F5 || IsEnter(key))) {
        // The line's earlier account had an attribute and its present one has none, so the
        // auxiliary subject, quantities and prices left from before no longer apply. They are
        // reset before the checks below look at the line.
        if (l[kPzKjsxOld] > QStringLiteral("0") && (l[kPzKjsx] == QStringLiteral("0") || l[kPzKjsx].isEmpty())) {
            l[kPzFzdm1] = l[kPzFzsx] = QStringLiteral("0");
            l[kPzFzmc].clear();
            // Relies on the quantity and price columns of both sides being numbered consecutively;
            // a column inserted between them would be zeroed as well.
            for (int k = kPzJfsl; k <= kPzDfdj; ++k) l[k] = QStringLiteral("0");
            l[kPzBz].clear();
            l[kPzMark] = QStringLiteral("*");
            SetRowLine(r, l);
            PzSrModified = true;
        }
        if (key == Qt::Key_F5 && l[kPzKjdm].isEmpty()) {
            plat::ShowMessage(QStringLiteral("请先在会计科目栏选择一个会计科目，才能选择辅助科目。"));
            return;
        }
        if (key == Qt::Key_F5 && (l[kPzKjsx] == QStringLiteral("0") || l[kPzKjsx].isEmpty())) {
            plat::ShowMessage(
                QStringLiteral("对应的会计科目没有属性，所以无法选择辅助科目。\r\r\r如果需要核算到辅助科目，\r需先在 "
                               "[基础设置]－[会计科目设置] "
                               "里对会计科目设置某种属性，\r\r　　如：[单位]"
                               "，\r\r才能在辅助科目栏选择一个具体的辅助科目，\r\r　　如：甲公司"));
            return;
        }
        if ((key == Qt::Key_F5 && l[kPzKjsx] > QStringLiteral("0")) ||
            (IsEnter(key) && !IsLineCellComplete(l, kPzFzmc)))
            AuxPicker();
        return;
    }
    if (c == kPzJfje || c == kPzDfje) {
        // F5 opens the dialog when the line takes such data, even if it is already filled in;
        // Enter opens it when the cell is still incomplete.
        if ((key == Qt::Key_F5 && LineNeedsAuxData(l)) || (IsEnter(key) && !IsLineCellComplete(l, c))) AuxDataDialog(c);
    }
}

// Returns true to let the character through to the cell and false to drop it; PreviewKey passes
// the opposite on, as its own result means "consumed".
bool TfrmPzSr::StringGrid1KeyPress(QChar key) {
    if (PzSrState == kPzViewing) return false;
    if (cmbZT->currentIndex() < 0) {
        plat::ShowMessage(QStringLiteral("请选择账套"));
        return false;
    }
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (r < 1) return false;
    // The line is marked by the change the key makes to the text (CellTextEdited), not by the key.
    if (c == kPzFzmc) return false;
    if (c == kPzJfje || c == kPzDfje) {
        // The equals sign is no part of an amount, so it serves as the key for the calculator and
        // is not typed.
        if (key == QChar('=')) {
            Calculator();
            return false;
        }
        QWidget* f = QApplication::focusWidget();
        auto* ed = qobject_cast<QLineEdit*>(f);
        QChar k = key;
        // With an editor open, the character is judged against its present text. Without one, it
        // would start a new text, so it is judged against an empty one. A refused character comes
        // back as a null QChar.
        if (ed && StringGrid1->isAncestorOf(ed)) FilterNumberKey(ed, k, kNumDecimal, 2);
        else FilterNumberKey(QString(), 0, 0, k, kNumDecimal, 2);
        return !k.isNull();
    }
    return true;
}

// The second half of Enter: once the cell is complete, the release moves the cursor. From column 2
// it goes to 3; from the credit column it goes to the summary of the next line. An incomplete
// cell, such as after a cancelled picker, keeps the cursor.
void TfrmPzSr::StringGrid1KeyUp(int key) {
    if (!IsEnter(key) || !SetChosen() || PzSrState == kPzViewing) return;
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (r < 1) return;
    PzLine l = RowLine(r);
    if (!IsLineCellComplete(l, c < 1 ? 1 : c)) return;
    if (c < kPzDfje) {
        GoToCell(c + 1, r);
    } else if (r < DataRows()) {
        // An empty summary below takes over the one above; a summary already there is kept.
        if (StringGrid1->Cells(kPzZy, r + 1).trimmed().isEmpty())
            StringGrid1->SetCells(kPzZy, r + 1, StringGrid1->Cells(kPzZy, r));
        GoToCell(kPzZy, r + 1);
    } else if (PzSrDebitTotal != PzSrCreditTotal) {
        btnAdd2Click();
    }
}

void TfrmPzSr::StringGrid1SetEditText(int col, int row) {
    if (row < 1) return;
    if (col == kPzJfje || col == kPzDfje) RecalcVoucherTotals();
}

void TfrmPzSr::StringGrid1RowMoved() {
    Renumber();
    for (int r = 1; r <= DataRows(); ++r) StringGrid1->SetCells(kPzMark, r, QStringLiteral("*"));
    if (PzSrState == kPzViewing)
        plat::ShowMessage(
            QStringLiteral("●全部拖动排序后，须再点击【修改本笔】及【保存】按钮才能生效！\r\r●或者采用另一种方法：\r　"
                           "先点击【修改本笔】、再全部拖动排序后、"
                           "最后再点击【保存】，\r　采用本方法就不会每次拖动都进行提示。\r\r●注：\r　上述方法仅对 "
                           "[原始排序] 有效，而对 [先借后贷排序] "
                           "无效，详见：\r　[其他功能]－[运行参数设置] 之凭证排序部分。"));
}

// ---- The dialogs the grid opens ------------------------------------------------------------------

void TfrmPzSr::SummaryPicker() {
    PrepareSelect2(nullptr, QStringLiteral("pzsr_zy"), QStringLiteral("lgSys.mdb"),
                   QStringLiteral("select py,wb,mc from zyGL order by py"), QString());
    frmSelect2->ShowModal();
    // A dialog closed without a choice leaves the line as it was.
    if (!Sel2OK || !Sel2DataSet) return;
    const int r = StringGrid1->Row();
    StringGrid1->SetCells(kPzZy, r, Sel2DataSet->AsString("mc"));
    StringGrid1->SetCells(kPzMark, r, QStringLiteral("*"));
    PzSrModified = true;
}

void TfrmPzSr::AccountPicker() {
    if (!frmSelectKm2) {
        frmSelectKm2 = new TfrmSelectKm2();
        SelKmDbName = PzSrDbName;
    }
    // Cleared before opening, so that a choice left from an earlier call is not taken for this
    // one.
    SelKmOK = false;
    SelKmZtName = cmbZT->currentText();
    frmSelectKm2->ShowModal();
    // The dialog can ask for the voucher to be loaded again. That happens before the current row
    // is read below, so the chosen account goes into the reloaded line and not into a stale copy.
    if (SelKmReloadPz) {
        LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
        SelKmReloadPz = false;
    }
    if (!SelKmOK || !SelKmDataSet) return;
    const int r = StringGrid1->Row();
    PzLine l = RowLine(r);
    FillLineFromAccount(l, KmEntryOf(*SelKmDataSet));
    SetRowLine(r, l);
    PzSrModified = true;
    RecalcVoucherTotals();
    ShowLineInfo();
}

void TfrmPzSr::AuxPicker() {
    const int r = StringGrid1->Row();
    PrepareSelect2(nullptr, QStringLiteral("pzsr_fz"), PzSrDbName, QStringLiteral("SELECT * FROM fzkmGL_sx_1bh1kj"),
                   QStringLiteral("bh1"));
    Sel2ZtName = cmbZT->currentText();
    // The picker is narrowed by two values from the line: the kind of auxiliary subject, derived
    // from the account's attribute, and the account's code.
    Sel2Param1 = QString::number(FzKindOfKjsx(StringGrid1->Cells(kPzKjsx, r).trimmed().toInt()));
    Sel2Param2 = StringGrid1->Cells(kPzKjdm, r);
    frmSelect2->ShowModal();
    if (!Sel2OK || !Sel2DataSet) return;
    PzLine l = RowLine(r);
    l[kPzFzdm1] = Sel2DataSet->AsString("id");
    l[kPzFzsx] = Sel2DataSet->AsString("sx");
    l[kPzFzmc] = Sel2DataSet->AsString("mc");
    l[kPzFzsxOld] = l[kPzFzsx];
    // These details belonged to the previous auxiliary subject and must not be carried over to the
    // new one.
    for (int c : {kPzFzdm2, kPzQtxx1, kPzQtxx2, kPzBz, kPzFzmc2}) l[c].clear();
    l[kPzMark] = QStringLiteral("*");
    SetRowLine(r, l);
    PzSrModified = true;
    ShowLineInfo();
}

// Exchanges its data with the dialog through the Pz2 variables: they are filled from the line, the
// dialog changes them, and they are read back if it saved. The column decides the side, so a call
// for the debit amount uses the debit quantity and price and leaves the credit cells alone.
void TfrmPzSr::AuxDataDialog(int col) {
    if (!frmPzSr2) frmPzSr2 = new TfrmPzSr2(this);
    const int r = StringGrid1->Row();
    PzLine l = RowLine(r);
    // Works on the local copy, so the filled-in numbers do not reach the grid if the dialog is
    // abandoned.
    FillEmptyNumberCells(l);
    const bool debit = col == kPzJfje;
    Pz2DbName = PzSrDbName;
    Pz2Kjsx = l[kPzKjsx];
    Pz2Fzsx = l[kPzFzsx];
    Pz2Fzdm2 = l[kPzFzdm2].toInt();
    Pz2Fzmc2 = l[kPzFzmc2];
    Pz2Qtxx1 = l[kPzQtxx1];
    Pz2Qtxx2 = l[kPzQtxx2];
    Pz2BeginYear = PzSrBeginYear;
    Pz2BeginMonth = PzSrBeginMonth;
    Pz2Year = edtY->text();
    Pz2Month = edtM->text();
    Pz2Pzh = edtPzh->text();
    Pz2Kjdm = l[kPzKjdm];
    Pz2Fzdm1 = l[kPzFzdm1];
    Pz2Bz = l[kPzBz] == QStringLiteral("1");
    Pz2Kjfx = l[kPzFx].toInt();
    Pz2Side = debit ? 0 : 1;
    Pz2SL = CellNumber(l[debit ? kPzJfsl : kPzDfsl]);
    Pz2DJ = CellNumber(l[debit ? kPzJfdj : kPzDfdj]);
    Pz2JE = CellNumber(l[col]);
    Pz2Saved = false;
    frmPzSr2->ShowModal();
    if (!Pz2Saved) return;  // "放  弃" leaves the line as it was
    l[kPzBz] = Pz2Bz ? QStringLiteral("1") : QString();
    l[kPzFzdm2] = QString::number(Pz2Fzdm2);
    l[kPzFzmc2] = Pz2Fzmc2;
    l[kPzQtxx1] = Pz2Qtxx1;
    l[kPzQtxx2] = Pz2Qtxx2;
    l[debit ? kPzJfsl : kPzDfsl] = FloatToStr(Pz2SL);
    l[debit ? kPzJfdj : kPzDfdj] = FloatToStr(Pz2DJ);
    l[col] = FloatToStr(Pz2JE);
    l[kPzMark] = QStringLiteral("*");
    SetRowLine(r, l);
    PzSrModified = true;
    RecalcVoucherTotals();
    ShowLineInfo();
}

// Hands the line's account and auxiliary subject and the voucher's year and month to the balance
// window. Nothing is written back to the grid, which is why it may be used while viewing.
void TfrmPzSr::BalancePopUp() {
    if (!frmDspYE) frmDspYE = new TfrmDspYE();
    const int r = StringGrid1->Row();
    DspYeDbName = PzSrDbName;
    DspYeYear = edtY->text();
    DspYeMonth = edtM->text();
    DspYeKjmc = StringGrid1->Cells(kPzKjmc, r);
    DspYeFzmc = StringGrid1->Cells(kPzFzmc, r);
    DspYeKjdm = StringGrid1->Cells(kPzKjdm, r);
    DspYeKjsx = StringGrid1->Cells(kPzKjsx, r);
    DspYeFzdm1 = StringGrid1->Cells(kPzFzdm1, r);
    DspYeFzsx = StringGrid1->Cells(kPzFzsx, r);
    frmDspYE->ShowModal();
}

void TfrmPzSr::Calculator() {
    const int pzh = edtPzh->text().toInt(), r = StringGrid1->Row();
    // A different voucher number discards the calculator and starts a new one. The pointer must be
    // cleared after the delete, as the next test relies on it.
    if (pzh != CalcLastPzh) {
        delete frmCalc;
        frmCalc = nullptr;
    }
    if (!frmCalc) frmCalc = new TfrmCalc(this);
    if (!(CalcSendMode == 0 && pzh == CalcLastPzh && r == CalcLastRow)) frmCalc->ResetCalculation();
    CalcLastPzh = pzh;
    CalcLastRow = r;
    CalcSendMode = 0;
    // The line is fixed when the calculator opens, but the column is read when the result arrives,
    // and a result is dropped unless that column is an amount. The row check covers lines removed
    // in the meantime.
    CalcSend = [this, r](int mode, double v) {
        if (mode != 0 || r > DataRows()) return;
        const int c = StringGrid1->Col();
        if (c != kPzJfje && c != kPzDfje) return;
        StringGrid1->SetCells(c, r, FloatToStr(v));
        StringGrid1SetEditText(c, r);
        StringGrid1->SetCells(kPzMark, r, QStringLiteral("*"));
        PzSrModified = true;
    };
    frmCalc->ShowModal();
    StringGrid1->setFocus();
}

// ---- Keys and focus ------------------------------------------------------------------------------

// A key acts once, in the window that received its press: plat::Form drops a release whose press
// went to another window (the box or dialog that the press closed) before PreviewKey sees it.

bool TfrmPzSr::PreviewKey(QKeyEvent* e) {
    // Voucher entry has no Escape key: it neither closes the window nor undoes a cell.
    if (e->key() == Qt::Key_Escape) return true;
    QWidget* f = QApplication::focusWidget();
    const bool press = e->type() == QEvent::KeyPress;
    if (f == StringGrid1 || (f && StringGrid1->isAncestorOf(f))) {
        const int key = e->key();
        if (press) {
            const int c = StringGrid1->Col();
            // Space balances in the amounts only; in the summary and the account it is a character.
            const bool own = IsEnter(key) || key == Qt::Key_F5 || key == Qt::Key_F6 ||
                             (key == Qt::Key_Space && (c == kPzJfje || c == kPzDfje));
            if (own) {
                // The handler reads the cells, so text still in the editor must be stored first;
                // otherwise Enter would look up the old account name.
                CommitGridEditor();
                StringGrid1KeyDown(key);
                return true;
            }
            if (key == Qt::Key_Delete) {
                // Delete goes on to the editor's text, which stays open. A one-time hint shown on
                // the way takes the focus and closes the editor: the key then has no text to edit.
                const QPointer<QWidget> target(f);
                StringGrid1KeyDown(key);
                return !target || QApplication::focusWidget() != target || c == kPzFzmc;
            }
            // Arrows, Backspace and other keys without a printable character skip the filter and
            // keep their usual effect.
            if (!e->text().isEmpty() && e->text().at(0).isPrint()) return !StringGrid1KeyPress(e->text().at(0));
            return false;
        }
        if (IsEnter(key)) {
            StringGrid1KeyUp(key);
            return true;
        }
        return false;
    }
    auto* ed = qobject_cast<QLineEdit*>(f);
    if (ed && (ed == edtY || ed == edtM || ed == edtD || ed == edtPzh || ed == edtFjs)) {
        const int key = e->key();
        if (press) {
            // Swallowed on the press because these keys act on the release, through HeaderKeyUp;
            // letting the press through as well would give the field a second reaction to the same
            // key.
            if (IsEnter(key) || key == Qt::Key_Up || key == Qt::Key_Down) return true;
            if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
                QChar k = e->text().at(0);
                // The year is filtered as digit characters, the month, day, voucher number and
                // last field as positive whole numbers. A refused character becomes null and is
                // consumed.
                if (ed == edtY) FilterCharKey(ed, k, kCharDigit);
                else FilterNumberKey(ed, k, kNumPositiveInt, 0);
                return k.isNull();
            }
            return false;
        }
        if (IsEnter(key) || key == Qt::Key_Up || key == Qt::Key_Down) {
            HeaderKeyUp(ed, key);
            return true;
        }
    }
    return false;
}

// Watches the label, the header fields and the grid's viewport. Apart from the label's click,
// events are observed and then passed to the base class, so the controls still react normally.
bool TfrmPzSr::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblModiZD && event->type() == QEvent::MouseButtonRelease) {
        lblModiZDClick();
        return true;
    }
    auto* ed = qobject_cast<QLineEdit*>(watched);
    if (ed && (ed == edtY || ed == edtM || ed == edtD || ed == edtPzh || ed == edtFjs)) {
        if (event->type() == QEvent::FocusIn) {
            ActivateFirstLayout();
            Panel6->setText(QStringLiteral("回车移动到下一编辑框"));
        } else if (event->type() == QEvent::FocusOut && isVisible() && ed->isEnabled() && !m_closing && !m_refocusing &&
                   static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
                   static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // Leaving for another control of the window, not the window going away.
            HeaderExit(ed);
        }
    }
    if (watched == StringGrid1->viewport() && event->type() == QEvent::MouseButtonPress) {
        if (!SetChosen()) plat::ShowMessage(QStringLiteral("请先选择一个账套！"));
        else if (PzSrState == kPzViewing && DataRows() <= 1) plat::ShowMessage(kGuidance);
        else ShowFirstUseHint();
        const QModelIndex at = StringGrid1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // A drag can start on the line-number column of a data line; 0 stands for no drag, which
        // is free for that use because row 0 holds the titles.
        m_dragRow = at.isValid() && at.column() == kPzXh && at.row() >= 1 ? at.row() : 0;
    }
    if (watched == StringGrid1->viewport() && event->type() == QEvent::MouseButtonRelease && m_dragRow > 0) {
        // A line number dragged onto another line's number moves the line there.
        const QModelIndex at = StringGrid1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        const int from = m_dragRow;
        // Cleared before the checks, so a release that moves nothing also ends the drag.
        m_dragRow = 0;
        if (at.isValid() && at.row() >= 1 && at.row() != from && SetChosen()) {
            PzLines lines = GridLines();
            lines.move(from - 1, at.row() - 1);
            for (int r = 1; r <= lines.size(); ++r) SetRowLine(r, lines[r - 1]);
            StringGrid1RowMoved();
        }
    }
    return plat::Form::eventFilter(watched, event);
}

}  // namespace lg
