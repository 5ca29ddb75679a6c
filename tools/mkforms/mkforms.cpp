// Makes a practical table (a printable blank form of the "实用财务小助手" library) from its text
// source (resources/forms/<name>.form, whose format resources/forms/README.txt describes): the
// rows with their merged and ruled cells, column widths, and an A4 page fitted to one page, its
// print area the whole form.
//   mkforms --in FILE.form --out FILE.xlsx
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <cstdio>

#include "platform/sheet/Workbook.h"
#include "tools/common/TextSource.h"

namespace {

using namespace plat::sheet;

struct Fail {
    QString what;
};

// Amounts of a blank form: a zero (an empty line's formula) shows nothing.
const QString kFormAmountFormat = QStringLiteral("#,##0.00;-#,##0.00;");

class FormBuilder {
public:
    FormBuilder(const QString& source) : m_source(source) {}

    void Line(int n, const QStringList& f) {
        m_line = n;
        const QString& key = f[0];
        if (key == "sheet") {
            StartSheet(f.value(1));
        } else if (!m_sheet) {
            Error("a line before the first sheet");
        } else if (key == "page") {
            const QString o = f.value(1);
            if (o != "portrait" && o != "landscape") Error("page is portrait or landscape");
            m_orientation = o == "portrait" ? Orientation::Portrait : Orientation::Landscape;
        } else if (key == "cols") {
            if (m_width) Error("the columns are given twice");
            for (int k = 1; k < f.size(); ++k) {
                bool ok = false;
                const double w = f[k].toDouble(&ok);
                if (!ok || w <= 0) Error("column width \"" + f[k] + "\"");
                m_sheet->SetColumnWidth(k, w);
            }
            m_width = int(f.size()) - 1;
        } else if (key == "ruled" || key == "plain") {
            m_ruled = key == "ruled";
        } else if (key == "row") {
            Row(f.value(1), f.mid(2), 0);
        } else if (key == "rows") {
            bool ok = false;
            const int count = f.value(1).toInt(&ok);
            if (!ok || count < 1 || count > 200) Error("rows takes a count from 1 to 200");
            m_top = m_row + 1;
            m_bottom = m_row + count;
            for (int k = 1; k <= count; ++k) Row(f.value(2), f.mid(3), k);
        } else {
            Error("unknown line \"" + key + "\"");
        }
    }

    void Finish() {
        if (!m_sheet) throw Fail{m_source + ": no sheet"};
        FinishSheet();
        m_book.SetActiveSheet(1);
    }

    Workbook& Book() { return m_book; }

private:
    [[noreturn]] void Error(const QString& why) const {
        throw Fail{QStringLiteral("%1:%2: %3").arg(m_source).arg(m_line).arg(why)};
    }

    void StartSheet(const QString& name) {
        if (m_sheet) FinishSheet();
        m_sheet = m_sheets == 0 ? &m_book.SheetAt(1) : &m_book.AddSheet();
        ++m_sheets;
        if (Result r = m_sheet->SetName(name); !r) Error(r.error);
        m_width = m_row = m_top = m_bottom = 0;
        m_ruled = false;
        m_orientation = Orientation::Portrait;
        m_covered.clear();
    }

    void FinishSheet() {
        if (!m_width || !m_row) Error("sheet " + m_sheet->Name() + " has no columns or no rows");
        PageSetup page;
        page.paperSize = 9;
        page.orientation = m_orientation;
        page.fitToPage = true;
        page.fitWidth = page.fitHeight = 1;
        page.centerHorizontally = true;
        page.leftMargin = page.rightMargin = 0.6 * 72;
        page.topMargin = page.bottomMargin = 0.8 * 72;
        if (Result r = m_sheet->SetPageSetup(page); !r) Error(r.error);
        if (Result r = m_sheet->SetPrintArea(Range{1, 1, m_row, m_width}); !r) Error(r.error);
    }

    // One sheet row from its cells; serial is the place in a "rows" block (0 outside one).
    void Row(const QString& height, const QStringList& cells, int serial) {
        if (!m_width) Error("a row before the columns");
        ++m_row;
        if (height != "-") {
            bool ok = false;
            const double h = height.toDouble(&ok);
            if (!ok || h <= 0) Error("row height \"" + height + "\"");
            m_sheet->SetRowHeight(m_row, h);
        }
        int col = 1;
        for (const QString& cell : cells) {
            while (m_covered.contains(Key(m_row, col))) ++col;
            col = Cell(cell, col, serial);
        }
        while (col <= m_width) {
            if (!m_covered.contains(Key(m_row, col))) Cell(QString(), col, serial);
            ++col;
        }
    }

    // Lays one cell out from column col; gives the column after it.
    int Cell(const QString& field, int col, int serial) {
        const qsizetype bar = field.lastIndexOf('|');
        QString text = bar < 0 ? field : field.left(bar);
        const QStringList opts = bar < 0 ? QStringList() : field.mid(bar + 1).split(' ', Qt::SkipEmptyParts);
        int across = 1, down = 1;
        Style s;
        s.font.size = 11;
        s.valign = VAlign::Center;
        s.halign = HAlign::Center;
        s.wrap = m_ruled;
        bool box = m_ruled, numeric = false;
        for (const QString& o : opts) {
            bool ok = true;
            if (o.startsWith('w') && o.size() > 1) across = o.mid(1).toInt(&ok);
            else if (o.startsWith('h') && o.size() > 1) down = o.mid(1).toInt(&ok);
            else if (o.startsWith('s') && o.size() > 1) s.font.size = o.mid(1).toDouble(&ok);
            else if (o == "b") s.font.bold = true;
            else if (o == "l") s.halign = HAlign::Left;
            else if (o == "r") s.halign = HAlign::Right;
            else if (o == "c") s.halign = HAlign::Center;
            else if (o == "top") s.valign = VAlign::Top;
            else if (o == "box") box = true;
            else if (o == "open") box = false;
            else if (o == "line") s.borders.bottom.style = LineStyle::Thin;
            else if (o == "num") numeric = true;
            else ok = false;
            if (!ok || across < 1 || down < 1 || s.font.size <= 0) Error("cell option \"" + o + "\"");
        }
        if (numeric) {
            s.numberFormat = kFormAmountFormat;
            if (bar < 0 || !opts.contains("c")) s.halign = HAlign::Right;
        }
        if (box) s.borders = Borders::All(LineStyle::Thin);
        const int lastCol = col + across - 1, lastRow = m_row + down - 1;
        if (lastCol > m_width) Error(QStringLiteral("the cells are wider than the %1 columns").arg(m_width));
        for (int r = m_row; r <= lastRow; ++r)
            for (int c = col; c <= lastCol; ++c) {
                if (m_covered.contains(Key(r, c))) Error("two cells spanning the same place");
                if (r > m_row) m_covered.insert(Key(r, c));
                // Every cell of a block carries the look, so that its ruling shows all round.
                m_sheet->SetCellStyle(r, c, m_book.Intern(s));
            }
        text = Fill(text, serial);
        static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
        if (text.startsWith('=')) m_sheet->SetFormula(m_row, col, text);
        else if (number.match(text).hasMatch()) m_sheet->SetNumber(m_row, col, text.toDouble());
        else if (!text.isEmpty()) m_sheet->SetText(m_row, col, text);
        if (lastCol > col || lastRow > m_row) {
            if (Result r = m_sheet->Merge({m_row, col, lastRow, lastCol}); !r) Error(r.error);
        }
        return lastCol + 1;
    }

    // {n} the serial of a "rows" line, {r} this row, {r-K} a row above, {top} and {bottom} the
    // first and last row of the last "rows" block.
    QString Fill(QString text, int serial) const {
        static const QRegularExpression place(QStringLiteral("\\{(n|r|r-([0-9]+)|top|bottom)\\}"));
        QString out;
        qsizetype from = 0;
        for (auto it = place.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += text.mid(from, m.capturedStart() - from);
            from = m.capturedEnd();
            const QString what = m.captured(1);
            int value = 0;
            if (what == "n") value = serial;
            else if (what == "r") value = m_row;
            else if (what == "top") value = m_top;
            else if (what == "bottom") value = m_bottom;
            else value = m_row - m.captured(2).toInt();
            if (value < 1) Error("\"" + m.captured(0) + "\" names no row here");
            out += QString::number(value);
        }
        out += text.mid(from);
        if (out.contains('{') || out.contains('}')) Error("unknown place holder in \"" + text + "\"");
        return out;
    }

    static qint64 Key(int row, int col) { return qint64(row) << 16 | col; }

    QString m_source;
    int m_line = 0;
    Workbook m_book;
    Sheet* m_sheet = nullptr;
    int m_sheets = 0;
    int m_width = 0, m_row = 0, m_top = 0, m_bottom = 0;
    bool m_ruled = false;
    Orientation m_orientation = Orientation::Portrait;
    QSet<qint64> m_covered;  // places of the rows below taken by a cell spanning down
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString in, out;
    if (!lgtool::InOutArguments(app.arguments(), "mkforms --in FILE.form --out FILE.xlsx", in, out)) return 2;
    try {
        const auto lines = lgtool::ReadSourceLines(in);
        if (!lines) throw Fail{"cannot read " + in};
        FormBuilder form(in);
        for (const lgtool::SourceLine& l : *lines) form.Line(l.line, l.cells);
        form.Finish();
        if (Result r = form.Book().SaveAs(out); !r) throw Fail{out + ": " + r.error};
        return 0;
    } catch (const Fail& f) {
        std::fprintf(stderr, "mkforms: %s\n", qPrintable(f.what));
        return 1;
    }
}
