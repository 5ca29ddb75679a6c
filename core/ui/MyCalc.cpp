#include "core/ui/MyCalc.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"

namespace lg {

namespace {

const QString kOps = QStringLiteral("+-*/");

bool IsOp(QChar c) { return kOps.contains(c); }

// A number as the evaluation writes it back and reads it again: 15 significant digits.
double WrittenBack(double v) { return FloatToStr(v).toDouble(); }

struct Token {
    bool number = false;
    double value = 0;
    QChar op;
};

// Reads a number (digits with at most one point, an optional exponent) at i; false when there
// is none.
bool ReadNumber(const QString& s, qsizetype& i, double& value) {
    const qsizetype start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    int digits = 0;
    while (i < s.size() && s[i].isDigit()) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i].isDigit()) ++i, ++digits;
    }
    if (digits == 0) {
        i = start;
        return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && s[j].isDigit()) {
            while (j < s.size() && s[j].isDigit()) ++j;
            i = j;
        }
    }
    bool ok = false;
    value = s.mid(start, i - start).toDouble(&ok);
    return ok;
}

// Numbers and operators of a text without parentheses; false when it is not made of them alone.
bool Tokenize(const QString& s, std::vector<Token>& out) {
    qsizetype i = 0;
    while (i < s.size()) {
        const bool signPos = out.empty() || !out.back().number;
        double v = 0;
        if ((s[i].isDigit() || s[i] == '.' || (signPos && (s[i] == '+' || s[i] == '-'))) && ReadNumber(s, i, v)) {
            if (!out.empty() && out.back().number) return false;  // two numbers side by side
            out.push_back({true, v, {}});
        } else if (IsOp(s[i])) {
            out.push_back({false, 0, s[i]});
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

QString Untokenize(const std::vector<Token>& t) {
    QString s;
    for (const Token& k : t) s += k.number ? FloatToStr(k.value) : QString(k.op);
    return s;
}

// One pass over the operators of a kind, left to right; false on an arithmetic failure.
bool Combine(std::vector<Token>& t, const QString& ops) {
    size_t i = 1;
    while (i + 1 < t.size()) {
        if (!t[i].number && ops.contains(t[i].op) && t[i - 1].number && t[i + 1].number) {
            const double a = t[i - 1].value, b = t[i + 1].value;
            double r = 0;
            switch (t[i].op.unicode()) {
            case '*': r = a * b; break;
            case '/':
                if (b == 0) return false;
                r = a / b;
                break;
            case '+': r = a + b; break;
            default: r = a - b; break;
            }
            if (!std::isfinite(r)) return false;
            t[i - 1].value = WrittenBack(r);
            t.erase(t.begin() + static_cast<long>(i), t.begin() + static_cast<long>(i) + 2);
        } else {
            ++i;
        }
    }
    return true;
}

// Steps of multiplication and division, then addition and subtraction, on a text without
// parentheses. A text of anything else comes back unchanged.
bool EvalFlat(const QString& s, QString& out) {
    std::vector<Token> t;
    if (!Tokenize(s, t)) {
        out = s;
        return true;
    }
    if (!Combine(t, QStringLiteral("*/")) || !Combine(t, QStringLiteral("+-"))) {
        out = Untokenize(t);
        return false;
    }
    out = Untokenize(t);
    return true;
}

}  // namespace

QString CalcNormalize(const QString& expression) {
    QString s;
    s.reserve(expression.size());
    for (QChar c : expression) {
        const char16_t u = c.unicode();
        if (u == ' ' || u == u'\u3000') continue;
        if (u == '[' || u == '{' || u == u'（') c = '(';
        else if (u == ']' || u == '}' || u == u'）') c = ')';
        else if (u == u'，') c = ',';
        else if (u == u'“' || u == u'”') c = '"';
        else if (u == u'‘' || u == u'’') c = '\'';
        else if (u == u'＋') c = '+';
        else if (u == u'－') c = '-';
        else if (u == u'×') c = '*';
        else if (u >= u'０' && u <= u'９') c = QChar(u'0' + (u - u'０'));
        s += c;
    }
    static const char* const pairs[][2] = {{"++", "+"}, {"--", "-"}, {"+-", "-"},
                                           {"-+", "-"}, {"**", "*"}, {"//", "/"}};
    for (const auto& p : pairs)
        while (s.contains(QLatin1String(p[0]))) s.replace(QLatin1String(p[0]), QLatin1String(p[1]));
    return s;
}

QString CalcCheckSyntax(const QString& s) {
    if (s.count('(') != s.count(')')) return QStringLiteral("括号不匹配");
    static const QStringList forbidden = {"(*", "(/", "*)", "/)", "+)", "-)", "+*", "+/",
                                          "-*", "-/", "*+", "*-", "*/", "/+", "/-", "/*"};
    for (const QString& f : forbidden)
        if (s.contains(f))
            return QStringLiteral("非法字串：\r(*  (/  *)  /)  +)  -)  +*  +/  -*  -/  *+  *-  */  /+  /-  /*");
    for (qsizetype i = 0; i + 1 < s.size(); ++i)
        if (s[i] == ')' && !QStringLiteral(")*+-/").contains(s[i + 1]))
            return QStringLiteral("非法字串：\r)") + s[i + 1];
    return {};
}

CalcResult CalcEvaluate(const QString& expression) {
    QString s = CalcNormalize(expression);
    if (s.isEmpty()) return {};
    const QString bad = CalcCheckSyntax(s);
    if (!bad.isEmpty()) return {s, bad};
    for (;;) {
        const qsizetype open = s.lastIndexOf('(');
        if (open < 0) break;
        const qsizetype close = s.indexOf(')', open);
        if (close < 0 || close == open + 1) break;
        QString inner;
        if (!EvalFlat(s.mid(open + 1, close - open - 1), inner)) {
            return {s.left(open + 1) + inner + s.mid(close), kCalcArithmeticError};
        }
        const bool replaceable = CalcIsNumber(inner) && (open == 0 || QStringLiteral("(*+-/").contains(s[open - 1]));
        if (!replaceable) {
            // As 2(3): the content stays in its parentheses, and the result is no number.
            return {s.left(open + 1) + inner + s.mid(close), {}};
        }
        s = s.left(open) + inner + s.mid(close + 1);
    }
    QString out;
    if (!EvalFlat(s, out)) return {out, kCalcArithmeticError};
    return {out, {}};
}

CalcResult CalcEvaluateLines(const QStringList& inputs, QStringList* lineResults) {
    QStringList results;
    for (const QString& in : inputs) {
        if (in.trimmed().isEmpty()) {
            results << QString();
            continue;
        }
        QString r = CalcEvaluate(in).result;
        while (!r.isEmpty() && IsOp(r.back())) r.chop(1);
        results << r;
    }
    if (lineResults) *lineResults = results;
    QStringList parts;
    for (const QString& r : results)
        if (!r.isEmpty()) parts << r;
    return CalcEvaluate(parts.join('+'));
}

bool CalcIsNumber(const QString& text, double* value) {
    std::vector<Token> t;
    if (!Tokenize(text, t) || t.size() != 1 || !t[0].number) return false;
    if (value) *value = t[0].value;
    return true;
}

QStringList CalcNotes(int sendMode) {
    QStringList n = {QString(),
                     QStringLiteral("1)最左侧每行可以是一个数字，"),
                     QStringLiteral("　也可以是一个四则运算式，"),
                     QStringLiteral("　回车或 ↓换行或增加一行。"),
                     QString(),
                     QStringLiteral("　举例（可以这么输入）："),
                     QString(),
                     QStringLiteral("　5"),
                     QStringLiteral("　-2"),
                     QStringLiteral("　-2+1"),
                     QStringLiteral("　(600-10*2)*0.01"),
                     QString(),
                     QStringLiteral("2)ESC　隐去计算器，"),
                     QStringLiteral("　=　　再现计算器。"),
                     QString()};
    if (sendMode <= 2)
        n << QStringLiteral("3)Alt+S、 或") << QStringLiteral("　在最后一行为空时回车，")
          << QStringLiteral("　都可以将最终结果送回来处。");
    return n;
}

// ---- The window ---------------------------------------------------------------------------------

TfrmCalc::TfrmCalc(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmCalc");
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    StringGrid1 = new plat::StringGrid(this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->SetColCount(3);
    StringGrid1->SetRowCount(2);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetEditable(true);
    StringGrid1->SetDefaultRowHeight(30);
    StringGrid1->SetColWidths(0, 30);
    StringGrid1->SetColWidths(1, 210);
    StringGrid1->SetColWidths(2, 90);
    StringGrid1->SetCells(0, 0, QStringLiteral("行号"));
    StringGrid1->SetCells(1, 0, QStringLiteral("输入区"));
    StringGrid1->SetCells(2, 0, QStringLiteral("每行结果区"));
    StringGrid1->setMinimumSize(340, 240);
    Renumber();
    btnClear = plat::NamedButton(this, "btnClear", QStringLiteral("清空&C"));
    lblResult = new QLabel(QStringLiteral("最终结果："), this);
    edtResult = new QLineEdit(this);
    edtResult->setObjectName("edtResult");
    edtResult->setReadOnly(true);
    edtResult->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    btnSend = plat::NamedButton(this, "btnSend", QStringLiteral("送数&S"));
    Panel1 = new QLabel(QStringLiteral("说明区"), this);
    Memo1 = plat::ReadOnlyMemo(this, "Memo1", 220, 240);

    auto* left = new QVBoxLayout;
    left->addWidget(StringGrid1);
    auto* row = new QHBoxLayout;
    row->addWidget(btnClear);
    row->addWidget(lblResult);
    row->addWidget(edtResult, 1);
    row->addWidget(btnSend);
    left->addLayout(row);
    auto* right = new QVBoxLayout;
    right->addWidget(Panel1);
    right->addWidget(Memo1, 1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(right);

    KeyPreview = true;
    connect(btnClear, &QPushButton::clicked, this, &TfrmCalc::btnClearClick);
    connect(btnSend, &QPushButton::clicked, this, &TfrmCalc::btnSendClick);
    connect(StringGrid1, &plat::StringGrid::CellEdited, this, [this](int col, int) {
        if (col == 1) Recalculate();
    });
}

void TfrmCalc::Renumber() {
    for (int r = 1; r < StringGrid1->RowCount(); ++r) StringGrid1->SetCells(0, r, QString::number(r));
}

void TfrmCalc::CommitEditor() {
    QWidget* f = focusWidget();
    if (f && f != StringGrid1 && StringGrid1->isAncestorOf(f)) {
        // Moving off the cell and back commits the text being typed.
        const int row = StringGrid1->Row(), col = StringGrid1->Col();
        StringGrid1->SetCurrent(0, row);
        StringGrid1->SetCurrent(col, row);
        StringGrid1->setFocus();
    }
    Recalculate();
}

void TfrmCalc::Recalculate() {
    if (m_recalculating) return;
    m_recalculating = true;
    QStringList inputs;
    for (int r = 1; r < StringGrid1->RowCount(); ++r) inputs << StringGrid1->Cells(1, r);
    QStringList lines;
    const CalcResult total = CalcEvaluateLines(inputs, &lines);
    for (int r = 1; r < StringGrid1->RowCount(); ++r) StringGrid1->SetCells(2, r, lines.value(r - 1));
    CalcResultText = total.result;
    CalcErrorText = total.error;
    edtResult->setText(CalcResultText);
    m_recalculating = false;
}

void TfrmCalc::ResetCalculation() {
    CalcResultText.clear();
    CalcErrorText.clear();
    StringGrid1->SetRowCount(2);
    for (int c = 1; c < 3; ++c) StringGrid1->SetCells(c, 1, QString());
    Renumber();
    edtResult->clear();
}

void TfrmCalc::btnClearClick() {
    ResetCalculation();
    StringGrid1->SetCurrent(1, 1);
    StringGrid1->setFocus();
}

void TfrmCalc::btnSendClick() {
    CommitEditor();
    double v = 0;
    const QString shown = edtResult->text();
    if (!CalcErrorText.isEmpty() || (!shown.isEmpty() && !CalcIsNumber(shown, &v))) {
        plat::ShowMessage(kCalcSendRefused);
        return;
    }
    if (!shown.isEmpty() && CalcSendMode <= 1 && CalcSend)
        CalcSend(CalcSendMode, RoundTo(v, CalcSendMode == 0 ? kAmountPlaces : kQuantityPlaces));
    SetModalResult(plat::mrOk);
    hide();
}

void OpenCalculatorBeside(QWidget* owner) {
    if (!frmCalc) {
        frmCalc = new TfrmCalc(owner);
        QObject::connect(frmCalc, &QObject::destroyed, [] { frmCalc = nullptr; });
    }
    CalcSendMode = 3;
    frmCalc->show();
    frmCalc->raise();
}

bool AddNumberToCalculator(const QString& text) {
    QString number = text.trimmed();
    number.remove(QLatin1Char(','));
    // A calculator hidden with Escape still takes the number, and shows itself with it.
    if (!frmCalc || !CalcIsNumber(number)) return false;
    frmCalc->AddLine(number);
    return true;
}

void AddToCalculatorOrCopy(const QString& text) {
    if (text.trimmed().isEmpty()) return;
    if (!AddNumberToCalculator(text)) CopyCellToClipboard(text);
}

void TfrmCalc::AddLine(const QString& text) {
    const int last = StringGrid1->RowCount() - 1;
    StringGrid1->SetCells(1, last, text);
    StringGrid1->SetRowCount(last + 2);
    StringGrid1->SetCells(1, last + 1, QString());
    Renumber();
    StringGrid1->SetCurrent(1, last + 1);
    Recalculate();
    show();
    raise();
}

void TfrmCalc::FormShow() {
    Memo1->setPlainText(CalcNotes(CalcSendMode).join('\n'));
    btnSend->setVisible(CalcSendMode <= 2);
    StringGrid1->SetCurrent(1, 1);
    StringGrid1->setFocus();
}

bool TfrmCalc::PreviewKey(QKeyEvent* e) {
    const bool press = e->type() == QEvent::KeyPress;
    if (press && e->key() == Qt::Key_S && (e->modifiers() & Qt::AltModifier)) {
        btnSendClick();
        return true;
    }
    if (press && e->key() == Qt::Key_Escape) {
        SetModalResult(plat::mrCancel);
        hide();
        return true;
    }
    QWidget* f = focusWidget();
    if (!f || (f != StringGrid1 && !StringGrid1->isAncestorOf(f))) return false;
    const int row = StringGrid1->Row();
    const int last = StringGrid1->RowCount() - 1;
    if (press && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Down)) {
        CommitEditor();
        const bool enter = e->key() != Qt::Key_Down;
        if (row < last) {
            if (enter) StringGrid1->SetCurrent(1, row + 1);
            return enter;
        }
        const bool empty = StringGrid1->Cells(1, row).trimmed().isEmpty();
        if (!empty) {
            StringGrid1->SetRowCount(last + 2);
            Renumber();
            StringGrid1->SetCurrent(1, last + 1);
        } else if (enter && !(row > 1 && StringGrid1->Cells(1, row - 1).trimmed().isEmpty())) {
            btnSendClick();
        }
        return true;
    }
    if (press && !e->text().isEmpty() && e->key() != Qt::Key_Backspace) {
        const QChar c = e->text().at(0);
        if (StringGrid1->Col() != 1) return true;
        if (!c.isDigit() && !QStringLiteral("()*+-./").contains(c)) return true;
    }
    return false;
}

}  // namespace lg
