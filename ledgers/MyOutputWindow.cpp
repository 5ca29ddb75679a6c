/*
 * Builds the shared widgets of output windows and formats and paints the cells of their result
 * grids. The functions keep no state between calls: widgets go back to the caller, while the two
 * event filters belong to the edit or grid they watch and end with it. Input is checked at two
 * moments, key by key in OutputWindowKey and as a whole when an edit is left, through
 * CheckWhenLeft. The drawing functions take finished text, so a number has to pass through
 * AmountCellText or QuantityCellText before it is painted.
 */
#include "ledgers/MyOutputWindow.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QObject>
#include <QPainter>
#include <QSpinBox>
#include <QTabWidget>

#include "core/MyCheckInput.h"
#include "core/MyNumbers.h"
#include "core/ui/MyCalc.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Outside.h"
#include "vouchers/MyPzSr3.h"

namespace lg {

namespace {

// Blank or non-numeric text comes back merely trimmed, so captions can pass through unharmed.
// Trimming the result removes the padding of `width`, which leaves the position to the drawing
// alignment: with 2 places, "1234.5" becomes "1,234.50".
QString NumberCellText(const QString& cell, int width, int places) {
    const QString t = cell.trimmed();
    double v = 0;
    if (t.isEmpty() || !TryStrToFloat(t, v)) return t;
    return FormatN(v, width, places).trimmed();
}

// Runs an edit's check when the operator leaves it.
class LeaveCheck : public QObject {
public:
    LeaveCheck(QWidget* form, QLineEdit* edit, std::function<bool()> check)
        : QObject(edit), m_form(form), m_check(std::move(check)) {}

    // Returns false even when the check refuses, so the edit still handles its own leave event;
    // the focus is then moved back by RefocusField.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (IsFieldLeave(m_form, e) && !m_check()) RefocusField(static_cast<QWidget*>(watched));
        return false;
    }

private:
    QWidget* m_form;
    std::function<bool()> m_check;
};

// Sees the right button's release on the grid's cells.
class RightClickFilter : public QObject {
public:
    explicit RightClickFilter(plat::StringGrid* grid) : QObject(grid), m_grid(grid) {}

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonRelease) return false;
        const auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::RightButton) return false;
        // The filter sits on the viewport, so this position is already in the coordinates that
        // rowAt and columnAt expect.
        const QPoint at = me->position().toPoint();
        const int row = m_grid->rowAt(at.y()), col = m_grid->columnAt(at.x());
        // Both lookups give -1 beyond the last row or column; such a release goes on to the grid
        // untouched.
        if (row < 0 || col < 0) return false;
        m_grid->SetCurrent(col, row);
        AddToCalculatorOrCopy(m_grid->Cells(col, row));
        return true;
    }

private:
    plat::StringGrid* m_grid;
};

}  // namespace

PeriodEdit MakePeriodEdit(QWidget* parent, const char* editName, const char* upDownName, int low, int high, int value) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setMaximumWidth(60);
    edit->setText(QString::number(value));
    QSpinBox* upDown = plat::UpDownFor(parent, QString::fromLatin1(upDownName), edit, low, high);
    {
        // Without the blocker, setting the start value would emit valueChanged while the window is
        // still being built. The edit already has its text from above.
        const QSignalBlocker quiet(upDown);
        upDown->setValue(value);
    }
    return {edit, upDown};
}

QHBoxLayout* PeriodRow(QWidget* parent, const QList<QPair<PeriodEdit, QString>>& edits) {
    auto* row = new QHBoxLayout;
    for (const auto& [p, caption] : edits) {
        row->addWidget(p.edit);
        row->addWidget(p.upDown);
        row->addWidget(new QLabel(caption, parent));
    }
    return row;
}

void CheckWhenLeft(QWidget* form, QLineEdit* edit, std::function<bool()> check) {
    // The filter's parent is the edit, so nobody has to delete it. A second call for the same edit
    // adds another check and does not replace the first.
    edit->installEventFilter(new LeaveCheck(form, edit, std::move(check)));
}

bool CheckYearText(const QString& text) {
    return CheckTextRange(QStringLiteral("年"), text.trimmed(), 4, 4, QStringLiteral("-1"), QStringLiteral("-1"));
}

bool OutputWindowKey(QWidget* form, QKeyEvent* event, const QList<QLineEdit*>& digitEdits) {
    if (event->key() == Qt::Key_Equal) {
        // Other events of the same key, such as its release, are also reported as used, but the
        // calculator opens on the press alone, so one keystroke opens it once.
        if (event->type() == QEvent::KeyPress) OpenCalculatorBeside(form);
        return true;
    }
    return RefusesNonDigitKey(form->focusWidget(), digitEdits, event);
}

ConditionTabs MakeConditionTabs(QWidget* parent) {
    ConditionTabs t;
    t.pages = plat::Named(new QTabWidget(parent), "PageControl1");
    // The two pages are created without a parent; addTab hands them to the tab widget, which then
    // owns them.
    t.conditions = plat::Named(new QWidget, "TabSheet1");
    t.result = plat::Named(new QWidget, "TabSheet2");
    t.pages->addTab(t.conditions, QStringLiteral("输入条件"));
    t.pages->addTab(t.result, QStringLiteral("输出结果"));
    t.pages->setCurrentWidget(t.conditions);
    return t;
}

SetAndMonth MakeSetAndMonth(QWidget* parent) {
    SetAndMonth s;
    s.cmbZT = plat::Named(new QComboBox(parent), "cmbZT");
    s.cmbZT->setMinimumWidth(260);
    s.periods = plat::Named(new QLabel(parent), "lblBegin_JzYM");
    // Read once, so that year and month come from the same day even around midnight.
    const QDate today = plat::shell::Today();
    s.year = MakePeriodEdit(parent, "edtY", "UpDownY", 1972, 3000, today.year());
    s.month = MakePeriodEdit(parent, "edtM", "UpDownM", 1, 12, today.month());
    return s;
}

void LockToSummary(plat::StringGrid* grid, bool on) {
    if (grid->ColCount() < 7) return;
    grid->SetFixedCols(on ? 7 : 1);
    grid->SetColWidths(3, on ? 0 : 30);
    grid->SetColWidths(5, on ? 0 : 40);
}

void LayGridOverNote(QWidget* panel, QWidget* note, plat::StringGrid* grid) {
    auto* stack = new QGridLayout(panel);
    stack->setContentsMargins(0, 0, 0, 0);
    // Both widgets take cell 0,0 and so get the same rectangle; with zero margins it fills the
    // whole panel.
    stack->addWidget(note, 0, 0);
    stack->addWidget(grid, 0, 0);
}

QString AmountCellText(const QString& cell) { return NumberCellText(cell, 12, kAmountPlaces); }
QString QuantityCellText(const QString& cell) { return NumberCellText(cell, 14, kQuantityPlaces); }

void DrawOutputCell(QPainter& p, const plat::StringGrid* grid, int col, int row, const QRect& rect, const QString& text,
                    Qt::Alignment horizontal) {
    const bool current = row == grid->Row() && col == grid->Col();
    const bool fixed = row < grid->FixedRows() || col < grid->FixedCols();
    // The current cell's colour wins over the fixed one, so a current cell within locked columns
    // still stands out.
    p.fillRect(rect, current ? kCurrentCellColor : (fixed ? grid->palette().button() : grid->palette().base()).color());
    p.setPen(grid->palette().color(QPalette::WindowText));
    const QRect inner = rect.adjusted(2, 0, -2, 0);
    p.drawText(inner, (current ? Qt::AlignLeft : horizontal) | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void DrawAcrossColumns(QPainter& p, const plat::StringGrid* grid, int row, int firstCol, int lastCol, const QRect& rect,
                       const QString& text, const QColor& background) {
    // Each cell of the group computes the same span and draws the whole text, clipped to its own
    // rectangle. With shown columns 60 and 40 wide starting at x 100, the text centres at 150; the
    // first cell shows what lies left of 160 and the second the rest. Hidden columns add nothing
    // to the span.
    QRect span;
    for (int c = firstCol; c <= lastCol; ++c)
        if (!grid->isColumnHidden(c)) span |= grid->visualRect(grid->model()->index(row, c));
    p.fillRect(rect, background);
    p.setPen(grid->palette().color(QPalette::WindowText));
    p.save();
    p.setClipRect(rect);
    // The span is null when the whole group is hidden; the text then centres in the cell itself.
    p.drawText(span.isNull() ? rect : span, Qt::AlignCenter | Qt::TextSingleLine, text);
    p.restore();
}

void SendRightClickedCells(plat::StringGrid* grid) { grid->viewport()->installEventFilter(new RightClickFilter(grid)); }

}  // namespace lg
