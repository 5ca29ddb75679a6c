// Makes a report template workbook of an accounting system from its text source
// (resources/templates/bbdy_zd<n>.txt, whose format resources/templates/README.txt describes):
// each sheet gets its title, the lines under it, the column headings, one row per item with its
// line number and figure formulas, and the signature line, laid out and styled for printing.
//   mktemplates --in FILE.txt --out FILE.xlsx
#include <QCoreApplication>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>

#include "platform/sheet/Workbook.h"
#include "tools/common/TextSource.h"

namespace {

using namespace plat::sheet;

struct Fail {
    QString what;
};

struct Column {
    QString heading, kind, group;  // kind: label, no, figN
    double width = 12;
    QMap<QString, QString> vars;
};

struct Line {
    QString kind;  // h, i, t
    QStringList cells;
};

struct Table {
    QVector<Column> cols;
    QVector<Line> lines;
};

struct SheetDef {
    QString name, title;
    Orientation orientation = Orientation::Portrait;
    QVector<QStringList> notes;
    QVector<Table> tables;
    QStringList foot;
};

QVector<SheetDef> Parse(const QString& path) {
    const auto lines = lgtool::ReadSourceLines(path);
    if (!lines) throw Fail{"cannot read " + path};
    QVector<SheetDef> sheets;
    int n = 0;
    auto fail = [&](const QString& why) { throw Fail{QStringLiteral("%1:%2: %3").arg(path).arg(n).arg(why)}; };
    for (const lgtool::SourceLine& line : *lines) {
        n = line.line;
        const QStringList& cells = line.cells;
        const QString key = cells[0];
        if (key == "sheet") {
            SheetDef def;
            def.name = cells.value(1);
            sheets.append(def);
            continue;
        }
        if (sheets.isEmpty()) fail("a line before the first sheet");
        SheetDef& s = sheets.last();
        if (key == "page") {
            s.orientation = cells.value(1) == "landscape" ? Orientation::Landscape : Orientation::Portrait;
        } else if (key == "title") {
            s.title = cells.value(1);
        } else if (key == "note") {
            s.notes.append(QStringList{cells.value(1), cells.value(2), cells.value(3)});
        } else if (key == "table") {
            s.tables.append(Table{});
        } else if (key == "foot") {
            s.foot = cells.mid(1);
        } else if (s.tables.isEmpty()) {
            fail("\"" + key + "\" outside a table");
        } else if (key == "col") {
            Column c;
            c.heading = cells.value(1);
            bool ok = false;
            c.width = cells.value(2).toDouble(&ok);
            c.kind = cells.value(3);
            if (!ok ||
                (c.kind != "label" && c.kind != "no" && !QRegularExpression("^fig[1-9]$").match(c.kind).hasMatch()))
                fail("column " + c.heading);
            for (const QString& v : cells.value(4).split(' ', Qt::SkipEmptyParts)) {
                const int eq = int(v.indexOf('='));
                if (eq <= 0) fail("variable " + v);
                c.vars.insert(v.left(eq), v.mid(eq + 1));
            }
            c.group = cells.value(5);
            s.tables.last().cols.append(c);
        } else if (key == "h" || key == "i" || key == "t") {
            s.tables.last().lines.append({key, cells.mid(1)});
        } else {
            fail("unknown line \"" + key + "\"");
        }
    }
    return sheets;
}

// A figure formula with the column's variables put in.
QString Formula(const QString& tmpl, const Column& c, const QString& where) {
    QString f = tmpl;
    for (auto it = c.vars.cbegin(); it != c.vars.cend(); ++it) f.replace("{" + it.key() + "}", it.value());
    if (!f.startsWith('?')) throw Fail{where + ": a figure must be a formula: " + tmpl};
    if (f.contains('{') || f.contains('}')) throw Fail{where + ": variable left in " + f};
    // Balanced parentheses; the formula engine refuses anything else.
    int depth = 0;
    for (QChar ch : f) {
        depth += ch == '(' ? 1 : ch == ')' ? -1 : 0;
        if (depth < 0) break;
    }
    if (depth != 0) throw Fail{where + ": unbalanced parentheses in " + f};
    return f;
}

Style Base() {
    Style s;
    s.font.size = 10;
    s.valign = VAlign::Center;
    return s;
}

void Build(Workbook& book, const SheetDef& def, bool first, const QString& source) {
    Sheet& sh = first ? book.SheetAt(1) : book.AddSheet(def.name);
    if (first) {
        if (Result r = sh.SetName(def.name); !r) throw Fail{r.error};
    }
    int width = 0;
    bool grouped = false;
    int bodyRows = 0;
    for (const Table& t : def.tables) {
        width += int(t.cols.size());
        bodyRows = qMax(bodyRows, int(t.lines.size()));
        for (const Column& c : t.cols) grouped = grouped || !c.group.isEmpty();
    }
    if (width == 0) throw Fail{source + ": sheet " + def.name + " has no columns"};

    Style title = Base();
    title.font.size = 16;
    title.font.bold = true;
    title.halign = HAlign::Center;
    Style left = Base(), center = Base(), right = Base();
    left.halign = HAlign::Left;
    center.halign = HAlign::Center;
    right.halign = HAlign::Right;
    Style head = center;
    head.font.bold = true;
    head.borders = Borders::All(LineStyle::Thin);
    head.wrap = true;
    Style label = left, labelBold = left, no = center, figure = right, figureBold = right;
    labelBold.font.bold = true;
    figureBold.font.bold = true;
    figure.numberFormat = figureBold.numberFormat = kAmountFormat;
    for (Style* s : {&label, &labelBold, &no, &figure, &figureBold}) s->borders = Borders::All(LineStyle::Thin);

    int row = 1;
    sh.SetText(row, 1, def.title, book.Intern(title));
    sh.Merge({row, 1, row, width});
    sh.SetRowHeight(row, 30);
    // Under the title: a left, a middle and a right part over roughly 3/8, 2/8 and 3/8 of the width.
    const int a = qMax(1, width * 3 / 8), b = qMax(a + 1, width - a);
    for (const QStringList& note : def.notes) {
        ++row;
        const int parts[3][2] = {{1, a}, {a + 1, b}, {b + 1, width}};
        const Style* styles[3] = {&left, &center, &right};
        for (int p = 0; p < 3; ++p) {
            const int c1 = parts[p][0], c2 = qMin(parts[p][1], width);
            if (c1 > c2 || note.value(p).isEmpty()) continue;
            sh.SetText(row, c1, note.value(p), book.Intern(*styles[p]));
            if (c2 > c1) sh.Merge({row, c1, row, c2});
        }
    }
    const int headTop = row + 1, headRows = grouped ? 2 : 1;
    const int bodyTop = headTop + headRows;
    int col = 1;
    for (const Table& t : def.tables) {
        for (int k = 0; k < t.cols.size(); ++k) {
            const Column& c = t.cols[k];
            sh.SetColumnWidth(col + k, c.width);
            for (int r = headTop; r < bodyTop; ++r) sh.SetCellStyle(r, col + k, book.Intern(head));
            if (c.group.isEmpty()) {
                sh.SetText(headTop, col + k, c.heading, book.Intern(head));
                if (headRows == 2) sh.Merge({headTop, col + k, headTop + 1, col + k});
                continue;
            }
            sh.SetText(headTop + 1, col + k, c.heading, book.Intern(head));
            if (k == 0 || t.cols[k - 1].group != c.group) {
                int last = k;
                while (last + 1 < t.cols.size() && t.cols[last + 1].group == c.group) ++last;
                sh.SetText(headTop, col + k, c.group, book.Intern(head));
                if (last > k) sh.Merge({headTop, col + k, headTop, col + last});
            }
        }
        for (int r = 0; r < bodyRows; ++r) {
            const Line* line = r < t.lines.size() ? &t.lines[r] : nullptr;
            const bool bold = line && line->kind != "i";
            int fig = 0;
            for (int k = 0; k < t.cols.size(); ++k) {
                const Column& c = t.cols[k];
                const int at = col + k, sheetRow = bodyTop + r;
                const QString where = QStringLiteral("%1: sheet %2, row %3").arg(source, def.name).arg(r + 1);
                if (c.kind == "label") {
                    sh.SetCellStyle(sheetRow, at, book.Intern(bold ? labelBold : label));
                    if (line) sh.SetText(sheetRow, at, line->cells.value(0));
                } else if (c.kind == "no") {
                    sh.SetCellStyle(sheetRow, at, book.Intern(no));
                    bool isNumber = false;
                    const int n = line ? line->cells.value(1).toInt(&isNumber) : 0;
                    if (isNumber) sh.SetNumber(sheetRow, at, n);
                } else {
                    ++fig;
                    sh.SetCellStyle(sheetRow, at, book.Intern(bold ? figureBold : figure));
                    const QString tmpl =
                        line && line->kind != "h" ? line->cells.value(1 + c.kind.mid(3).toInt()) : QString();
                    if (!tmpl.isEmpty()) sh.SetText(sheetRow, at, Formula(tmpl, c, where));
                }
            }
            if (line && line->kind != "h") {
                int figures = 0;
                for (const Column& c : t.cols)
                    if (c.kind.startsWith("fig")) figures = qMax(figures, c.kind.mid(3).toInt());
                if (line->cells.size() > 2 + figures)
                    throw Fail{QStringLiteral("%1: sheet %2: more formulas than columns in \"%3\"")
                                   .arg(source, def.name, line->cells.value(0))};
            }
        }
        col += int(t.cols.size());
    }
    row = bodyTop + bodyRows;
    if (!def.foot.isEmpty()) {
        ++row;
        for (int k = 0; k < def.foot.size() && k < width; ++k)
            if (!def.foot[k].isEmpty()) sh.SetText(row, k + 1, def.foot[k], book.Intern(left));
    }

    PageSetup page;
    page.paperSize = 9;
    page.orientation = def.orientation;
    page.fitToPage = true;
    page.fitWidth = 1;
    page.fitHeight = 0;
    page.centerHorizontally = true;
    page.titleRowFirst = headTop;
    page.titleRowLast = bodyTop - 1;
    sh.SetPageSetup(page);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString in, out;
    if (!lgtool::InOutArguments(app.arguments(), "mktemplates --in FILE.txt --out FILE.xlsx", in, out)) return 2;
    try {
        const QVector<SheetDef> sheets = Parse(in);
        if (sheets.isEmpty()) throw Fail{in + ": no sheet"};
        Workbook book;
        for (int i = 0; i < sheets.size(); ++i) Build(book, sheets[i], i == 0, in);
        book.SetActiveSheet(1);
        if (Result r = book.SaveAs(out); !r) throw Fail{out + ": " + r.error};
        return 0;
    } catch (const Fail& f) {
        std::fprintf(stderr, "mktemplates: %s\n", qPrintable(f.what));
        return 1;
    }
}
