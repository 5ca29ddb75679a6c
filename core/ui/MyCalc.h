#pragma once
// The calculator TfrmCalc: one number or arithmetic expression per line, each line's result
// beside it and the sum of all lines as the final result, which "送数&S" sends back to where the
// calculator was opened from (the current amount cell of voucher entry, or the quantity field of
// a line's auxiliary data). Output and setup windows open it beside themselves without sending.
//
// The evaluation is plain functions (CalcNormalize, CalcCheckSyntax, CalcEvaluate), so that it is
// tested without a window.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace plat {
class StringGrid;
}

namespace lg {

class TfrmCalc;

// The instance; created on demand with the opening window as owner, freed by that window.
inline TfrmCalc* frmCalc = nullptr;
// Where "送数" puts the result: 0 the voucher grid's amount cell, 1 the auxiliary-data quantity,
// any value above 2 nowhere (the button is hidden then).
inline int CalcSendMode = 0;
inline QString CalcResultText;
inline QString CalcErrorText;
// The voucher number and grid row voucher entry last opened the calculator for.
inline int CalcLastPzh = 0;
inline int CalcLastRow = 0;
// The receiver of a sent result, set by the opener that sends (mode 0 or 1): the value is already
// rounded, to 2 decimals for mode 0 and to 4 for mode 1.
inline std::function<void(int mode, double value)> CalcSend;

// ---- Evaluation --------------------------------------------------------------------------------

inline const QString kCalcArithmeticError = QStringLiteral("四则运算出现错误");
inline const QString kCalcSendRefused = QStringLiteral("输入区的输入有误，导致计算结果有误，无法送数，请检查！");

struct CalcResult {
    QString result;  // the value as text, or what the evaluation left of the expression
    QString error;   // empty when it succeeded
};

// Blanks removed, full-width and bracket forms made plain, doubled signs collapsed.
QString CalcNormalize(const QString& expression);
// The syntax error of a normalised expression, empty when there is none.
QString CalcCheckSyntax(const QString& normalized);
// One expression: parentheses innermost first, then "*" "/" and "+" "-" from left to right.
// A division by zero or an overflow ends it with kCalcArithmeticError.
CalcResult CalcEvaluate(const QString& expression);
// Every line's result (empty for an empty line, without a trailing operator), and the sum of the
// non-empty results as the final result.
CalcResult CalcEvaluateLines(const QStringList& inputs, QStringList* lineResults);
// True when the text is one plain number (what may be sent).
bool CalcIsNumber(const QString& text, double* value = nullptr);

// What the output and setup windows do on "=": the calculator beside the window without its send
// button (CalcSendMode 3), made on first use with the window as owner; frmCalc is cleared when it
// goes with its owner.
void OpenCalculatorBeside(QWidget* owner);
// A number from a grid cell as a new line of the open calculator (thousands separators dropped):
// written into the last row, an empty row added below and made current, the lines numbered and
// added up again, and the calculator shown. false, and nothing done, when there is no calculator
// (shown or hidden) or the text is not one number.
bool AddNumberToCalculator(const QString& text);
// What the output windows do on a right click over a cell: a number goes to the calculator whenever
// it exists, shown or hidden; any other text, or any text while there is none, to the clipboard. An
// empty text does nothing.
void AddToCalculatorOrCopy(const QString& text);

// The operating notes, one per line; the sending lines only for a mode of 2 or less.
QStringList CalcNotes(int sendMode);

class TfrmCalc : public plat::Form {
    Q_OBJECT
public:
    explicit TfrmCalc(QWidget* parent = nullptr);

    plat::StringGrid* StringGrid1;
    QPushButton* btnClear;
    QLabel* lblResult;
    QLineEdit* edtResult;
    QPushButton* btnSend;
    QLabel* Panel1;
    QPlainTextEdit* Memo1;

    void btnClearClick();
    void btnSendClick();
    // Empties the lines and the results: what an opener does to start afresh.
    void ResetCalculation();
    // The text as a new line below the others (AddNumberToCalculator).
    void AddLine(const QString& text);
    // Re-evaluates every line and the final result (after each edit).
    void Recalculate();

protected:
    void FormShow() override;
    bool PreviewKey(QKeyEvent* event) override;

private:
    void Renumber();
    // The text of a cell being typed goes into the grid, and everything is evaluated again.
    void CommitEditor();
    bool m_recalculating = false;
};

}  // namespace lg
