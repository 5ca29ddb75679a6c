/*
 * Offers nine sheet formats for the balance overview, previews their headers and builds the sheet
 * from the filled grid. A format number holds two choices: its place within a group of three picks
 * the figures, and the group picks the columns, 1 to 3 without the subject, 4 to 6 with it, 7 to 9
 * with quantity and price beside each amount. The caller sets the ScJdy2Set globals before showing
 * the window, since FormShow reads them, then looks at ScJdy2SetOK and passes Options() on to the
 * builder. Titles and row figures are made separately and must agree in number and order.
 */
#include "ledgers/MyScJdy2Set.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyNumbers.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"
#include "platform/sheet/Workbook.h"
#include "platform/text/Gbk.h"
#include "vouchers/MyPzSr3.h"

namespace lg {

using plat::sheet::HAlign;
using plat::sheet::LineStyle;
using plat::sheet::Range;
using plat::sheet::Sheet;
using plat::sheet::Style;
using plat::sheet::VAlign;

namespace {

// The data titles of the three base formats (1, 2, 3; formats 4-9 repeat them).
QStringList DataTitles(int format) {
    // Format 5 gives (5 - 1) % 3 = 1, the month's figures; format 9 gives 2, all seven. The number
    // of titles also sets the number of figure groups in the sheet, so RowFigures must return as
    // many values in the same order.
    switch ((format - 1) % 3) {
    case 0:
        return {QStringLiteral("年初余额"), QStringLiteral("借方累计"), QStringLiteral("贷方累计"),
                QStringLiteral("月末余额")};
    case 1:
        return {QStringLiteral("月初余额"), QStringLiteral("借方月计"), QStringLiteral("贷方月计"),
                QStringLiteral("月末余额")};
    default:
        return {QStringLiteral("年初余额"), QStringLiteral("月初余额"), QStringLiteral("借方月计"),
                QStringLiteral("贷方月计"), QStringLiteral("借方累计"), QStringLiteral("贷方累计"),
                QStringLiteral("月末余额")};
    }
}

// In these formats each figure takes three columns: quantity, price and amount.
bool Grouped(int format) { return format >= 7; }

// "─" under (or over) each cell, joined by the corner pieces.
QString BorderLine(const QStringList& cells, QChar left, QChar middle, QChar right) {
    // One dash per character of the cell. This lines up because a box piece and a Chinese
    // character are both double width in GBK; a half-width letter in a title would shift the
    // corners.
    QStringList pieces;
    for (const QString& c : cells) pieces << QString(c.size(), QChar(0x2500));
    return left + pieces.join(middle) + right;
}

QString TitleLine(const QStringList& cells) {
    const QString bar(QChar(0x2502));
    return bar + cells.join(bar) + bar;
}

}  // namespace

// The quantity formats need both flags: dspAll without isFz still gives only 1 to 3, and isFz
// alone gives 1 to 6.
QList<int> Jdy2Formats(bool isFz, bool dspAll) {
    QList<int> f{1, 2, 3};
    if (isFz) f << 4 << 5 << 6;
    if (isFz && dspAll) f << 7 << 8 << 9;
    return f;
}

// The seven-figure format of the widest group on offer. It has to be one of those Jdy2Formats
// returns for the same flags, because FormShow looks up its position there.
int Jdy2DefaultFormat(bool isFz, bool dspAll) { return !isFz ? 3 : dspAll ? 9 : 6; }

// Returns a blank line, the top border, one or two title lines and the bottom border. `second`
// stays empty for formats 1 to 6, and that alone decides whether the second title line is drawn.
QStringList Jdy2HeaderPreview(int format, bool sortedByFz, bool foreign) {
    QStringList first, second;
    const QStringList data = DataTitles(format);
    if (format <= 3) {
        first << QStringLiteral("行号") << QStringLiteral("科目代码") << QStringLiteral("科目名称")
              << QStringLiteral("方向") << data;
    } else if (!Grouped(format)) {
        first << QStringLiteral("行号");
        if (sortedByFz) first << QStringLiteral("辅助科目") << QStringLiteral("科目代码") << QStringLiteral("科目名称");
        else first << QStringLiteral("科目代码") << QStringLiteral("科目名称") << QStringLiteral("辅助科目");
        first << QStringLiteral("方向") << data;
    } else {
        // The single columns split their heading over the two lines, here one character on each,
        // so that they stay narrow.
        first << QStringLiteral("行");
        second << QStringLiteral("号");
        if (sortedByFz) {
            first << QStringLiteral("辅助") << QStringLiteral("科目") << QStringLiteral("科目");
            second << QStringLiteral("科目") << QStringLiteral("代码") << QStringLiteral("名称");
        } else {
            first << QStringLiteral("科目") << QStringLiteral("科目") << QStringLiteral("辅助");
            second << QStringLiteral("代码") << QStringLiteral("名称") << QStringLiteral("科目");
        }
        first << QStringLiteral("方");
        second << QStringLiteral("向");
        // Two wide spaces on each side make a four-character title 8 wide, the same as the three
        // two-character cells below with their two bars: 2 + 1 + 2 + 1 + 2.
        const QString pad = QStringLiteral("　　");
        for (const QString& t : data) {
            first << pad + t + pad;
            second << (foreign ? QStringLiteral("外币") : QStringLiteral("数量"))
                   << (foreign ? QStringLiteral("汇率") : QStringLiteral("单价")) << QStringLiteral("金额");
        }
    }
    // The bottom border follows the cells of the last title line, so that a group's three columns
    // show under its title.
    const QStringList& last = second.isEmpty() ? first : second;
    QStringList lines{QString(), BorderLine(first, QChar(0x250C), QChar(0x252C), QChar(0x2510)), TitleLine(first)};
    if (!second.isEmpty()) lines << TitleLine(second);
    lines << BorderLine(last, QChar(0x2514), QChar(0x2534), QChar(0x2518));
    return lines;
}

namespace {

// These numbers repeat the column order of the overview window's grid; a column moved there has to
// be moved here too.
enum Jdy2GridCol {
    kGkjdm = 1,
    kGkjmc = 2,
    kGfzmc = 3,
    kGfx = 4,
    kGnc = 5,
    kGjfYJ = 6,
    kGdfYJ = 7,
    kGjfLJ = 8,
    kGdfLJ = 9,
    kGye = 10,
    kQty = 6,  // the ☆ column of an amount column lies 6 further right
};

// A blank cell, or one that is not a number, counts as 0.
double GridNumber(const plat::StringGrid& g, int col, int row) {
    double v = 0;
    return TryStrToFloat(g.Cells(col, row).trimmed(), v) ? v : 0.0;
}

// The figures of one data row of a base format, amounts or (quantities) the ☆ columns.
QList<double> RowFigures(const plat::StringGrid& g, int row, int format, bool quantities) {
    const int q = quantities ? kQty : 0;
    auto at = [&](int col) { return GridNumber(g, col + q, row); };
    const bool debit = g.Cells(kGfx, row).trimmed() != QStringLiteral("贷");
    // The grid has no month-start balance, so it is worked back from the month-end one. A debit
    // account ending at 120 after 50 debit and 30 credit began at 120 - 50 + 30 = 100; a credit
    // account with the same figures began at 120 + 50 - 30 = 140.
    const double start = debit ? at(kGye) - at(kGjfYJ) + at(kGdfYJ) : at(kGye) + at(kGjfYJ) - at(kGdfYJ);
    switch ((format - 1) % 3) {
    case 0: return {at(kGnc), at(kGjfLJ), at(kGdfLJ), at(kGye)};
    // Only the derived balance is rounded, to clear the residue of the subtraction; the other
    // figures are taken as the grid shows them.
    case 1: return {RoundTo(start, quantities ? 4 : 2), at(kGjfYJ), at(kGdfYJ), at(kGye)};
    default:
        return {at(kGnc), RoundTo(start, quantities ? 4 : 2), at(kGjfYJ), at(kGdfYJ), at(kGjfLJ), at(kGdfLJ), at(kGye)};
    }
}

// 3 gives "#,##0.000" and 4 one zero more; any other count falls back to the amount format.
QString DecimalsFormat(int decimals) {
    return decimals >= 3 && decimals <= 4 ? QStringLiteral("#,##0.") + QString(decimals, '0')
                                          : plat::sheet::kAmountFormat;
}

}  // namespace

// Writes the whole sheet: title in rows 1 to 3, headings in rows 4 and 5, data from row 6, then
// one totals row. Styles go from the whole area to single ranges, so later calls override earlier
// ones and their order matters. Returns false if any kept call failed.
bool BuildJdy2Sheet(Sheet& s, const plat::StringGrid& grid, const Jdy2SheetOptions& o) {
    // A number outside 1 to 9, such as the 0 that Format() gives without a choice, is treated as
    // format 3.
    const int q = o.format < 1 || o.format > 9 ? 3 : o.format;
    const int groups = int(DataTitles(q).size());
    const bool grouped = Grouped(q);
    const int first = 8;  // H
    // Format 1 ends at 8 + 4 - 1 = 11, format 9 at 8 + 21 - 1 = 28.
    const int last = first + (grouped ? 3 * groups : groups) - 1;
    // The title is centred in one unmerged cell, so its column depends on how wide the layout is.
    const int titleCol = grouped ? (groups == 7 ? 12 : 9) : (groups == 7 ? 8 : 7);
    // RowCount includes the grid's title row. Ten data rows make it 11: the data fills rows 6 to
    // 15 and the totals go to row 16.
    const int x = grid.RowCount() + 5;  // the totals row
    // The column of figure i: its amount and, in formats 7-9, its quantity and price.
    auto amountCol = [&](int i) { return grouped ? first + 3 * i + 2 : first + i; };
    bool ok = true;
    // A failure is remembered but does not stop the work; the remaining calls are still made.
    auto keep = [&ok](const plat::Result& r) { ok = ok && r.ok; };

    // Columns A to G: a margin, row number, subject, account code, account name, the subject
    // again, and direction.
    const double widths[] = {1, 3, 20, 8, 20, 20, 2.5};
    for (int c = 1; c <= 7; ++c) keep(s.SetColumnWidth(c, widths[c - 1]));
    keep(s.SetColumnWidths(first, last, 11.5));
    for (int r = 1; r <= x; ++r) keep(s.SetRowHeight(r, 23.25));
    keep(s.SetRowHeight(1, 25));
    // Without groups there is no second heading line. Row 5 is flattened rather than left out, so
    // that the data starts at row 6 in all formats.
    if (!grouped) keep(s.SetRowHeight(5, 0));
    keep(s.ModifyStyle({1, 1, x, last}, [](Style& st) {
        st.font.name = QStringLiteral("宋体");
        st.font.size = 9;
        st.halign = HAlign::Left;
        st.valign = VAlign::Center;
    }));
    keep(s.ModifyStyle({4, 2, 5, last}, [](Style& st) { st.halign = HAlign::Center; }));
    keep(s.SetText(3, 2, QStringLiteral("单位名称：") + o.dwmc));
    // The subject is written both before and after the account columns; the copy that does not
    // suit the sort order is hidden near the end.
    const QStringList heads = {QStringLiteral("行号"),     QStringLiteral("辅助科目"), QStringLiteral("科目代码"),
                               QStringLiteral("科目名称"), QStringLiteral("辅助科目"), QStringLiteral("方向")};
    for (int i = 0; i < heads.size(); ++i) {
        keep(s.SetText(4, 2 + i, heads[i]));
        keep(s.Merge({4, 2 + i, 5, 2 + i}));
    }
    const QStringList titles = DataTitles(q);
    for (int i = 0; i < groups; ++i) {
        if (!grouped) {
            keep(s.SetText(4, first + i, titles[i]));
            continue;
        }
        const int c = first + 3 * i;
        keep(s.SetText(4, c, titles[i]));
        keep(s.Merge({4, c, 4, c + 2}));
        keep(s.SetText(5, c, o.foreign ? QStringLiteral("外币") : QStringLiteral("数量")));
        keep(s.SetText(5, c + 1, o.foreign ? QStringLiteral("汇率") : QStringLiteral("单价")));
        keep(s.SetText(5, c + 2, QStringLiteral("金额")));
    }
    keep(s.SetBorders({4, 2, x, last}, LineStyle::Thin));
    for (int c : {2, 7}) keep(s.ModifyStyle({6, c, x, c}, [](Style& st) { st.halign = HAlign::Center; }));
    keep(s.ModifyStyle({6, 3, x, 6}, [](Style& st) { st.wrap = true; }));
    keep(s.ModifyStyle({6, first, x, last}, [](Style& st) {
        st.halign = HAlign::Right;
        st.numberFormat = plat::sheet::kAmountFormat;
    }));
    if (grouped) {
        for (int i = 0; i < groups; ++i) {
            const int c = first + 3 * i;
            // Below 3 the amount format set just above already applies. This must come after that
            // style call, which would overwrite it.
            if (o.quantityDecimals >= 3) keep(s.SetNumberFormat({6, c, x, c}, DecimalsFormat(o.quantityDecimals)));
            if (o.priceDecimals >= 3) keep(s.SetNumberFormat({6, c + 1, x, c + 1}, DecimalsFormat(o.priceDecimals)));
        }
    }

    for (int r = 1; r < grid.RowCount(); ++r) {
        // Grid row 0 holds the titles, so grid row 1 lands on sheet row 6.
        const int row = r + 5;
        double number = 0;
        if (TryStrToFloat(grid.Cells(0, r).trimmed(), number)) keep(s.SetNumber(row, 2, number));
        const QString fz = grid.Cells(kGfzmc, r).trimmed();
        // The order follows columns C to G, which is why the subject stands here twice.
        const QString texts[] = {fz, grid.Cells(kGkjdm, r).trimmed(), grid.Cells(kGkjmc, r).trimmed(), fz,
                                 grid.Cells(kGfx, r).trimmed()};
        for (int i = 0; i < 5; ++i)
            if (!texts[i].isEmpty()) keep(s.SetText(row, 3 + i, texts[i]));
        const QList<double> amounts = RowFigures(grid, r, q, false);
        const QList<double> quantities = grouped ? RowFigures(grid, r, q, true) : QList<double>();
        for (int i = 0; i < groups; ++i) {
            const int c = amountCol(i);
            // With zeroEmpty a zero is not written at all, so the cell stays truly blank instead
            // of hiding a 0 behind a format.
            if (!(o.zeroEmpty && amounts[i] == 0)) keep(s.SetNumber(row, c, amounts[i]));
            if (!grouped) continue;
            if (!(o.zeroEmpty && quantities[i] == 0)) keep(s.SetNumber(row, c - 2, quantities[i]));
            // The price is the spreadsheet's own quotient; it reads 0 without a quantity or an amount.
            if (o.zeroEmpty && (quantities[i] == 0 || amounts[i] == 0)) continue;
            // For the first group of row 6 this builds "=if(H6<>0,J6 / H6,0)"; the test keeps the
            // sheet from dividing by zero.
            const QString qty = plat::sheet::CellName(row, c - 2), amt = plat::sheet::CellName(row, c);
            keep(s.SetFormula(row, c - 1,
                              QStringLiteral("=if(") + qty + QStringLiteral("<>0,") + amt + QStringLiteral(" / ") +
                                  qty + QStringLiteral(",0)")));
        }
    }

    keep(s.SetText(x, 5, QStringLiteral("　　合　　计")));
    // Only debit and credit movements are summed. The balances belong to the side given by each
    // row's direction, so one plain sum would mix debit and credit; quantities and prices get no
    // total either.
    const QList<int> movements = groups == 4 ? QList<int>{1, 2} : QList<int>{2, 3, 4, 5};
    for (int i : movements) {
        const QString col = plat::sheet::ColumnName(amountCol(i));
        // With ten data rows in format 3, figure 2 lies in column J and gets "=sum(J6:J15)". A
        // formula keeps the total right when someone edits the exported sheet.
        keep(s.SetFormula(x, amountCol(i),
                          QStringLiteral("=sum(") + col + QStringLiteral("6:") + col + QString::number(x - 1) + ')'));
    }
    keep(s.SetText(1, titleCol, o.title));
    keep(s.ModifyStyle(Range::Cell(1, titleCol), [](Style& st) {
        st.font.size = 16;
        st.font.bold = true;
        st.halign = HAlign::Center;
    }));
    keep(s.SetText(2, titleCol, o.year + QStringLiteral("年") + o.month + QStringLiteral("月.")));
    // Formats 1 to 3 hide both subject columns. The others keep one: C, ahead of the account, when
    // sorted by subject, otherwise F, behind it.
    if (q <= 3) {
        keep(s.SetColumnWidth(3, 0));
        keep(s.SetColumnWidth(6, 0));
    } else {
        keep(s.SetColumnWidth(o.sortedByFz ? 6 : 3, 0));
    }
    // Column 28 is the last one of the widest layout; narrower ones hide the unused columns up to
    // it.
    if (last < 28) keep(s.SetColumnWidths(last + 1, 28, 0));
    plat::sheet::PageSetup page = s.GetPageSetup();
    page.titleRowFirst = 1;
    page.titleRowLast = 5;
    page.centerHorizontally = true;
    page.orientation = plat::sheet::Orientation::Landscape;
    page.zoom = 100;
    s.SetPageSetup(page);  // the page set-up is a convenience: the sheet stands without it
    return ok;
}

// ---- The window ------------------------------------------------------------------------------

namespace {

// The name of format f is at index f - 1.
const QStringList kFormatNames = {QStringLiteral("格式一"), QStringLiteral("格式二"), QStringLiteral("格式三"),
                                  QStringLiteral("格式四"), QStringLiteral("格式五"), QStringLiteral("格式六"),
                                  QStringLiteral("格式七"), QStringLiteral("格式八"), QStringLiteral("格式九")};

QLineEdit* DotEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(QStringLiteral("2"), parent);
    e->setObjectName(name);
    e->setFixedWidth(40);
    return e;
}

}  // namespace

namespace {

// The arms of a box-drawing piece: left, right, up, down; none for any other character.
struct BoxArms {
    // Each flag is a line from the centre of the character cell to that edge.
    bool left = false, right = false, up = false, down = false;
    bool Any() const { return left || right || up || down; }
};

BoxArms ArmsOf(QChar c) {
    switch (c.unicode()) {
    case 0x2500: return {true, true, false, false};  // ─
    case 0x2502: return {false, false, true, true};  // │
    case 0x250C: return {false, true, false, true};  // ┌
    case 0x2510: return {true, false, false, true};  // ┐
    case 0x2514: return {false, true, true, false};  // └
    case 0x2518: return {true, false, true, false};  // ┘
    case 0x251C: return {false, true, true, true};   // ├
    case 0x2524: return {true, false, true, true};   // ┤
    case 0x252C: return {true, true, false, true};   // ┬
    case 0x2534: return {true, true, true, false};   // ┴
    case 0x253C: return {true, true, true, true};    // ┼
    default: return {};
    }
}

constexpr int kBoxMargin = 4;

}  // namespace

BoxTextView::BoxTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

// The scroll ranges are computed from the lines, so these are stored first. Empty text gives no
// lines, where split would give one empty line.
void BoxTextView::setPlainText(const QString& text) {
    m_lines = text.isEmpty() ? QStringList() : text.split('\n');
    UpdateScrollBars();
    viewport()->update();
}

// Half the width of a Chinese character, rounded up so that it fits into two cells: 13 pixels give
// 7. The lower limit of 1 keeps the width from becoming zero.
int BoxTextView::CellWidth() const { return qMax(1, (fontMetrics().horizontalAdvance(QStringLiteral("汉")) + 1) / 2); }

// Pixel offset of a character from the start of its line, without the margin; an index past the
// end gives the full line width.
int BoxTextView::CellX(const QString& line, qsizetype index) const {
    int cells = 0;
    for (qsizetype i = 0; i < index && i < line.size(); ++i) cells += plat::GbkCharWidth(line.at(i));
    return cells * CellWidth();
}

int BoxTextView::LineHeight() const { return fontMetrics().height(); }

void BoxTextView::UpdateScrollBars() {
    int width = 0;
    for (const QString& line : m_lines) width = qMax(width, CellX(line, line.size()));
    const QSize page = viewport()->size();
    // The range is what does not fit: a 300 pixel line in a 200 pixel view gives 300 + 8 - 200 =
    // 108, and text that fits gives 0.
    horizontalScrollBar()->setRange(0, qMax(0, width + 2 * kBoxMargin - page.width()));
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setRange(0, qMax(0, int(m_lines.size()) * LineHeight() + 2 * kBoxMargin - page.height()));
    verticalScrollBar()->setPageStep(page.height());
    verticalScrollBar()->setSingleStep(LineHeight());
}

void BoxTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// Places each character in its own slot of the cell grid instead of drawing lines as strings, so
// that the bars stand under one another whatever the font's real widths are.
void BoxTextView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Text));
    const QFontMetrics fm = fontMetrics();
    const int h = LineHeight(), cell = CellWidth();
    const int x0 = kBoxMargin - horizontalScrollBar()->value();
    int y = kBoxMargin - verticalScrollBar()->value();
    for (const QString& line : m_lines) {
        int x = x0;
        for (const QChar c : line) {
            const int w = plat::GbkCharWidth(c) * cell;
            const BoxArms arms = ArmsOf(c);
            if (arms.Any()) {
                // Box pieces are drawn as lines from the centre to the cell's edge, where they
                // meet those of the next character or line without a gap; a font's own glyphs
                // might leave one.
                const int cx = x + w / 2, cy = y + h / 2;
                if (arms.left) p.drawLine(x, cy, cx, cy);
                if (arms.right) p.drawLine(cx, cy, x + w - 1, cy);
                if (arms.up) p.drawLine(cx, y, cx, cy);
                if (arms.down) p.drawLine(cx, cy, cx, y + h - 1);
            } else if (!c.isSpace()) {
                // Centred in its slot, as the glyph may be narrower than the cells it is given.
                p.drawText(x + (w - fm.horizontalAdvance(c)) / 2, y + fm.ascent(), QString(c));
            }
            x += w;
        }
        y += h;
    }
}

TfrmScJdy2Set::TfrmScJdy2Set(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmScJdy2Set");
    SetCaption(QStringLiteral("格式设置"));
    KeyPreview = true;
    edtTitle = new QLineEdit(QStringLiteral("借贷余一览表"), this);
    edtTitle->setObjectName("edtTitle");
    rdoGrpGS = new plat::RadioGroup(QStringLiteral("表头格式："), this);
    rdoGrpGS->setObjectName("rdoGrpGS");
    Memo1 = new BoxTextView(this);
    Memo1->setObjectName("Memo1");
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setMinimumHeight(110);
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    rdoGrpSW = new plat::RadioGroup(QStringLiteral("数量或外币"), Panel1);
    rdoGrpSW->setObjectName("rdoGrpSW");
    rdoGrpSW->SetItems({QStringLiteral("数量"), QStringLiteral("外币")}, 2);
    rdoGrpSW->SetItemIndex(0);
    edtDot_SL = DotEdit(Panel1, "edtDot_SL");
    edtDot_DJ = DotEdit(Panel1, "edtDot_DJ");
    edtDot_DJ->setText(QStringLiteral("4"));
    chkZero = new QCheckBox(QStringLiteral("为０的单元格显示为空[  此选项将导致导出速度略微变慢 ]"), this);
    chkZero->setObjectName("chkZero");
    btnYes = plat::NamedButton(this, "btnYes", QStringLiteral("确定"));
    btnNO = plat::NamedButton(this, "btnNO", QStringLiteral("取消"));

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("报表标题："), this));
    titleRow->addWidget(edtTitle, 1);
    auto* dots = new QGridLayout;
    plat::LabeledRow(dots, 0, QStringLiteral("数量/外币小数位数："), edtDot_SL);
    plat::LabeledRow(dots, 1, QStringLiteral("单价/汇率小数位数："), edtDot_DJ);
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(rdoGrpSW);
    panel->addLayout(dots);
    panel->addStretch(1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(titleRow);
    all->addWidget(rdoGrpGS);
    all->addWidget(Memo1, 1);
    all->addWidget(Panel1);
    all->addWidget(chkZero);
    all->addLayout(plat::ButtonRow({btnYes, btnNO}));
    resize(720, 420);

    connect(rdoGrpGS, &plat::RadioGroup::Clicked, this, [this](int) { rdoGrpGSClick(); });
    connect(rdoGrpSW, &plat::RadioGroup::Clicked, this, [this](int) { DrawPreview(); });
    connect(btnYes, &QPushButton::clicked, this, &TfrmScJdy2Set::btnYesClick);
    connect(btnNO, &QPushButton::clicked, this, &TfrmScJdy2Set::btnNOClick);
    // Lets eventFilter see when either decimals field is left.
    for (QLineEdit* e : {edtDot_SL, edtDot_DJ}) e->installEventFilter(this);
}

// 0 means that nothing is chosen; DrawPreview then leaves the preview empty.
int TfrmScJdy2Set::Format() const {
    const int i = rdoGrpGS->ItemIndex();
    return i >= 0 && i < m_formats.size() ? m_formats[i] : 0;
}

// Leaves the unit name, year and month for the caller to fill in. The sort flag comes from the
// global, not from a control of this window.
Jdy2SheetOptions TfrmScJdy2Set::Options() const {
    Jdy2SheetOptions o;
    o.format = Format();
    o.title = edtTitle->text();
    o.foreign = rdoGrpSW->ItemIndex() == 1;
    o.quantityDecimals = edtDot_SL->text().toInt();
    o.priceDecimals = edtDot_DJ->text().toInt();
    o.zeroEmpty = chkZero->isChecked();
    o.sortedByFz = ScJdy2SetSort;
    return o;
}

// Runs on each showing, because the flags may have changed since the last one. The list is rebuilt
// and the default chosen again, so an earlier choice of format is not kept.
void TfrmScJdy2Set::FormShow() {
    // Decimals and the choice of quantity or foreign currency matter only to formats 7 to 9, which
    // are offered under this same condition.
    Panel1->setVisible(ScJdy2SetIsFz && ScJdy2SetDspAll);
    m_formats = Jdy2Formats(ScJdy2SetIsFz, ScJdy2SetDspAll);
    QStringList names;
    for (int f : m_formats) names << kFormatNames[f - 1];
    rdoGrpGS->SetItems(names, 3);
    rdoGrpGS->SetItemIndex(int(m_formats.indexOf(Jdy2DefaultFormat(ScJdy2SetIsFz, ScJdy2SetDspAll))));
    DrawPreview();
}

void TfrmScJdy2Set::DrawPreview() {
    const int f = Format();
    Memo1->clear();
    if (f == 0) return;
    Memo1->setPlainText(Jdy2HeaderPreview(f, ScJdy2SetSort, rdoGrpSW->ItemIndex() == 1).join('\n'));
}

void TfrmScJdy2Set::rdoGrpGSClick() { DrawPreview(); }

bool TfrmScJdy2Set::edtDot_SLExit() { return CheckFloatRange(QStringLiteral("小数位数"), edtDot_SL->text(), 2, 4); }

bool TfrmScJdy2Set::edtDot_DJExit() { return CheckFloatRange(QStringLiteral("小数位数"), edtDot_DJ->text(), 2, 4); }

void TfrmScJdy2Set::btnYesClick() {
    // Decimals typed and not yet left are checked here too: the sheet's formats take 2 to 4.
    if (Panel1->isVisible() && (!edtDot_SLExit() || !edtDot_DJExit())) return;
    ScJdy2SetOK = true;
    SetModalResult(plat::mrOk);
}

void TfrmScJdy2Set::btnNOClick() {
    ScJdy2SetOK = false;
    SetModalResult(plat::mrCancel);
}

bool TfrmScJdy2Set::PreviewKey(QKeyEvent* e) { return RefusesNonDigitKey(focusWidget(), {edtDot_SL, edtDot_DJ}, e); }

// Checks a decimals field as the focus leaves it and brings the focus back when the value is
// refused. The event itself is still passed on to the base class.
bool TfrmScJdy2Set::eventFilter(QObject* watched, QEvent* event) {
    if (IsFieldLeave(this, event)) {
        bool ok = true;
        if (watched == edtDot_SL) ok = edtDot_SLExit();
        else if (watched == edtDot_DJ) ok = edtDot_DJExit();
        if (!ok) RefocusField(static_cast<QWidget*>(watched));
    }
    return plat::Form::eventFilter(watched, event);
}

}  // namespace lg
