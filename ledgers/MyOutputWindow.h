#pragma once
// What the book output windows share: the window's hint, the period edits with their up-downs,
// their digit filter and their checks when left, the "=" key that opens the calculator, a grid
// that lies over a note, and the look of the result grid's cells (amounts with thousands
// separators, the current cell in light green with its text from the left edge) with its right
// mouse button, which adds a number to the open calculator or copies the cell.
#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QPainter;
class QRect;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace plat {
class StringGrid;
}

namespace lg {

inline const QString kOutputWindowHint =
    QStringLiteral("[无汉字输入法时]按等号调出计算器；\n\n右击表格中的数字可自动进入计算器进行合计");
inline const QColor kCurrentCellColor(192, 220, 192);

// ---- Period edits ---------------------------------------------------------------------------

// An edit and the up-down that drives it within [low, high], both starting at `value`; turning
// the up-down writes its value into the edit (a change of the edit's text follows).
struct PeriodEdit {
    QLineEdit* edit = nullptr;
    QSpinBox* upDown = nullptr;
};
PeriodEdit MakePeriodEdit(QWidget* parent, const char* editName, const char* upDownName, int low, int high, int value);
// The edits side by side, each with its up-down and its caption after it ("年", "月至", "月").
QHBoxLayout* PeriodRow(QWidget* parent, const QList<QPair<PeriodEdit, QString>>& edits);
// Runs `check` when the operator leaves the edit (not when the window loses the focus); a check
// that refuses puts the focus back.
void CheckWhenLeft(QWidget* form, QLineEdit* edit, std::function<bool()> check);
// A year edit: exactly 4 characters, with the message of "年".
bool CheckYearText(const QString& text);
// The keys of an output window's PreviewKey: "=" opens the calculator beside the window, and the
// period edits take digits only. True when the key was used.
bool OutputWindowKey(QWidget* form, QKeyEvent* event, const QList<QLineEdit*>& digitEdits);

// The two pages of a window that asks first and shows after: "输入条件" (showing) and "输出结果",
// named PageControl1, TabSheet1 and TabSheet2.
struct ConditionTabs {
    QTabWidget* pages = nullptr;
    QWidget* conditions = nullptr;
    QWidget* result = nullptr;
};
ConditionTabs MakeConditionTabs(QWidget* parent);

// The account set and month of a condition page: the list of sets cmbZT (260 wide), the label of
// the chosen set's periods lblBegin_JzYM, and edtY (1972 to 3000) and edtM with their up-downs
// UpDownY and UpDownM at today's year and month.
struct SetAndMonth {
    QComboBox* cmbZT = nullptr;
    QLabel* periods = nullptr;
    PeriodEdit year, month;
};
SetAndMonth MakeSetAndMonth(QWidget* parent);

// ---- The result grid ------------------------------------------------------------------------

// The lock to the summary ("锁定至摘要列") of a ledger grid of at least 7 columns: on, columns 0 to
// 6 stay in place while the grid scrolls and the day and attachment columns (3 and 5) give up
// their width; off, only column 0 stays and the two columns are 30 and 40 pixels wide again.
void LockToSummary(plat::StringGrid* grid, bool on);

// Lays the grid over the note in the panel: hiding the grid shows the note.
void LayGridOverNote(QWidget* panel, QWidget* note, plat::StringGrid* grid);

// A cell's text as drawn: "%12.2n" (amounts) or "%14.4n" (quantities, prices, rates) for a
// number, trimmed; any other text trimmed as it is.
QString AmountCellText(const QString& cell);
QString QuantityCellText(const QString& cell);

// Draws a cell over the grid's own drawing: cleared with the grid's colour, the text on one line,
// vertically centred, with the given horizontal alignment; the current cell filled with
// kCurrentCellColor and its text drawn from its left edge.
void DrawOutputCell(QPainter& p, const plat::StringGrid* grid, int col, int row, const QRect& rect, const QString& text,
                    Qt::Alignment horizontal);

// Draws a header cell of a group of columns: its background, and the group's text centred over
// the group's shown columns firstCol to lastCol, of which the cell shows its own part, so that
// the text spans the group.
void DrawAcrossColumns(QPainter& p, const plat::StringGrid* grid, int row, int firstCol, int lastCol, const QRect& rect,
                       const QString& text, const QColor& background);

// When the right mouse button is released over a cell of the grid: the cell becomes current and
// its text goes to the open calculator as a new line when it is a number, otherwise to the
// clipboard (AddToCalculatorOrCopy).
void SendRightClickedCells(plat::StringGrid* grid);

}  // namespace lg
