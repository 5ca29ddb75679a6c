/*
 * Builds and shows one month's ledger as T-shaped grids, one per row of the month's balance query.
 * LoadTAccountData fetches the balances and voucher lines, BuildTAccounts turns them into rows of
 * four texts, and ComputeTAccountMetrics and ArrangeTAccounts work out sizes and places for the
 * window's grids. The confirm button runs the whole path, a content box rebuilds the rows from the
 * loaded data, a layout setting sizes and places the grids again, and a search field just
 * repaints. The Excel export reads the grids and their places, so it follows the layout on the
 * screen.
 */
#include "analysis/MyScT_show.h"

#include <sqlite3.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/MyCheckInput.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "ledgers/MyDspPz.h"
#include "ledgers/MyOutputWindow.h"
#include "ledgers/MyScJdFrame.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "platform/sheet/Workbook.h"
#include "platform/shell/Outside.h"

namespace lg {

// ---- The data step --------------------------------------------------------------------------

QString TAccountLinesSql() {
    // LoadTAccountData binds year and month in this order and reads the columns by index 0 to 3,
    // so the column list must keep its order. Sorting by pzh puts a voucher's lines next to each
    // other, which BuildTAccounts relies on to make the number's text once.
    return QStringLiteral("select pzh, kjdm, jfje, dfje from pzGL where year = ? and month = ? order by pzh");
}

// Reads the balance rows into d.month and the voucher lines into d.lines, indexed by the record
// number of their balance row. The old query is closed before the connection is opened again.
// After false, btnOKClick builds no grids.
bool LoadTAccountData(TAccountData& d, const QString& dbFile, int year, int month) {
    CloseQuery(d.month);
    d.lines.clear();
    if (!OpenConnection(d.connection, dbFile)) return false;
    plat::Connection& c = *d.connection;
    const QString sql = QStringLiteral("select * from JDY_YM_Kmzz1");
    if (!OpenQueryOn(d.month, c, sql, {}, "0", "z", QString::number(year), QString::number(month))) return false;

    // The level-1 codes of the month, by the lengths they have.
    QHash<QByteArray, int> rowOf;
    // The different code lengths let a line be matched by prefix without trying every account: a
    // balance row 1122 puts 4 in the list, and a line on 112201 is then looked up by its first
    // four characters.
    QList<int> lengths;
    for (d.month->First(); !d.month->Eof(); d.month->Next()) {
        const QByteArray code = d.month->AsString("kjdm").toUtf8();
        rowOf.insert(code, d.month->RecNo());
        if (!lengths.contains(int(code.size()))) lengths << int(code.size());
    }
    d.month->First();
    // Record numbers count from 1, so one extra slot is made and slot 0 stays empty; 0 is also
    // what the lookup below returns for a code without a balance row.
    d.lines.resize(size_t(d.month->RecordCount()) + 1);
    // The month's lines are many: they are stepped as they come and sorted under their accounts.
    sqlite3_stmt* st = nullptr;
    if (const plat::Result r = c.Prepare(TAccountLinesSql(), {year, month}, {}, &st); !r) {
        ShowDbError(r.error);
        return false;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* code = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        // The size is asked for after the text, so it counts the bytes of the UTF-8 form, the form
        // the keys of rowOf have.
        const int bytes = sqlite3_column_bytes(st, 1);
        for (int n : lengths) {
            if (!code || bytes < n) continue;
            // fromRawData copies nothing: the key points into SQLite's buffer, which is good until
            // the next step, and it serves this lookup alone.
            const int row = rowOf.value(QByteArray::fromRawData(code, n), 0);
            if (row > 0)
                d.lines[size_t(row)].push_back(
                    {sqlite3_column_int(st, 0), sqlite3_column_double(st, 2), sqlite3_column_double(st, 3)});
        }
    }
    const bool ok = rc == SQLITE_DONE;
    // The message belongs to the connection's latest call, so it is read before the statement is
    // finalized.
    if (!ok) ShowDbError(QString::fromUtf8(sqlite3_errmsg(c.Handle())));
    sqlite3_finalize(st);
    return ok;
}

namespace {

QString Text(double v) { return FloatToStr(RoundTo(v, kAmountPlaces)); }

// A line's amount as FloatToStr writes it ("30", "10.5", "0.25"), by whole cents: the lines of a
// month are many, and their amounts have two places at most.
QString LineAmountText(double v) {
    const double scaled = v * 100;
    const long long cents = std::llround(scaled);
    // 0.125 is 12.5 in cents, too far from a whole number, and goes through FloatToStr. The
    // tolerance lets 0.29 pass, whose product with 100 is not exactly 29 in binary.
    if (std::abs(scaled - double(cents)) > 1e-6) return FloatToStr(v);
    char buf[32];
    // Stopping at 24 leaves room in the buffer for the point and two digits. The sign is put in
    // front at the end, because -0.5 is -50 cents and its whole part 0 could not carry it.
    char* end = std::to_chars(buf, buf + 24, std::llabs(cents) / 100).ptr;
    const int part = int(std::llabs(cents) % 100);
    if (part != 0) {
        *end++ = '.';
        *end++ = char('0' + part / 10);
        // A last zero is dropped: 1050 cents give "10.5", while 1005 cents keep both places as
        // "10.05".
        if (part % 10 != 0) *end++ = char('0' + part % 10);
    }
    QString t(QLatin1StringView(buf, end - buf));
    if (cents < 0) t.prepend(QLatin1Char('-'));
    return t;
}

// "#" and the voucher number.
QString PzhText(int pzh) {
    char buf[16] = {'#'};
    char* end = std::to_chars(buf + 1, buf + sizeof buf, pzh).ptr;
    return QString(QLatin1StringView(buf, end - buf));
}

}  // namespace

// Reads the current record of d.month, so the caller must have placed the cursor. January takes
// ncYE0 except in the set's start month: a set started in 2020-03 takes ncYE1 for 2020-03 and
// ncYE0 for 2021-01, while one started in 2020-01 takes ncYE1 for 2020-01.
QString TAccountOpening(const TAccountData& d, int year, int month, int beginYear, int beginMonth) {
    if (month == 1 && !(year == beginYear && month == beginMonth)) return Text(d.month->AsFloat("ncYE0"));
    // The month's own balance at its start is the month before's closing balance: one balance
    // query serves both.
    return Text(d.month->AsFloat("ncYE1"));
}

// Walks the balance query and makes one TAccount per record, in the query's order. Although d is
// const, the cursor of d.month moves; after the walk it stands on the first record again. Without
// an open query the list is empty.
QList<TAccount> BuildTAccounts(const TAccountData& d, int year, int month, int beginYear, int beginMonth,
                               const TAccountContent& content) {
    QList<TAccount> out;
    if (!d.month || !d.month->Active()) return out;
    int index = 0;
    for (d.month->First(); !d.month->Eof(); d.month->Next()) {
        TAccount t;
        t.kjdm = d.month->AsString("kjdm");
        t.mc = d.month->AsString("mc");
        t.creditNormal = d.month->AsInteger("kjfx") != 0;
        // The title must be row 0: the drawing, the fixed row and the export all treat that row
        // apart from the amounts below it.
        t.rows.push_back({QString(), QStringLiteral("( %1 ) %2").arg(++index).arg(t.kjdm), t.mc, QString()});
        // A balance stands on one side alone, in column 2 when kjfx is not 0 and in column 1
        // otherwise.
        auto balance = [&t](const QString& caption, const QString& value) {
            t.rows.push_back(
                {caption, t.creditNormal ? QString() : value, t.creditNormal ? value : QString(), QString()});
        };
        // The position is the index into d.lines. It is set again after the opening balances, so
        // that the totals further down come from the same record.
        const int at = d.month->RecNo();
        if (content.nc) balance(QStringLiteral("年初"), Text(d.month->AsFloat("ncYE0")));
        if (content.yc) balance(QStringLiteral("月初"), TAccountOpening(d, year, month, beginYear, beginMonth));
        d.month->SetRecNo(at);
        if (content.pz) {
            const int first = int(t.rows.size());
            // Each side fills from the top with its own counter, so one row can join two vouchers.
            // A debit of 30 from voucher 1 and credits of 10 and 20 from voucher 2 give the row
            // "#1", "30", "10", "#2" and below it a row with just "20" and "#2".
            int left = first, right = first;
            static const std::vector<TAccountLine> none;
            const std::vector<TAccountLine>& lines = size_t(at) < d.lines.size() ? d.lines[size_t(at)] : none;
            t.rows.reserve(size_t(first) + lines.size() + 3);
            // Adds rows as far as the longer side needs. Growing the vector can invalidate the
            // reference it returns, so each one is used up before the next call.
            auto rowAt = [&t](int r) -> std::array<QString, 4>& {
                while (int(t.rows.size()) <= r) t.rows.emplace_back();
                return t.rows[size_t(r)];
            };
            // A voucher's lines follow each other: its number's text is made once for them.
            int lastPzh = -1;
            QString pzh;
            for (const TAccountLine& l : lines) {
                if (l.pzh != lastPzh) pzh = PzhText(lastPzh = l.pzh);
                // A side with 0 takes no row, and a line with amounts on both sides takes one on
                // each.
                if (l.jfje != 0) {
                    std::array<QString, 4>& r = rowAt(left++);
                    r[0] = pzh;
                    r[1] = LineAmountText(l.jfje);
                }
                if (l.dfje != 0) {
                    std::array<QString, 4>& r = rowAt(right++);
                    r[2] = LineAmountText(l.dfje);
                    r[3] = pzh;
                }
            }
        }
        if (content.yj)
            t.rows.push_back(
                {QStringLiteral("月计"), Text(d.month->AsFloat("jfYJ")), Text(d.month->AsFloat("dfYJ")), QString()});
        if (content.lj)
            t.rows.push_back(
                {QStringLiteral("累计"), Text(d.month->AsFloat("jfLJ")), Text(d.month->AsFloat("dfLJ")), QString()});
        if (content.ym) balance(QStringLiteral("月末"), Text(d.month->AsFloat("YE")));
        out.append(std::move(t));
    }
    d.month->First();
    return out;
}

// ---- Placement ------------------------------------------------------------------------------

TAccountMetrics ComputeTAccountMetrics(int zoom, int clientWidth, int n, int fixedColumns, bool autoFit) {
    TAccountMetrics m;
    // Sizes are rounded up: at 110 percent the base 9 is 9.9 and becomes 10. A small positive zoom
    // therefore never brings a gap or a width down to 0.
    auto scale = [zoom](int base) { return int(std::ceil(base * double(zoom) / 100.0 - 1e-9)); };
    m.hGap = scale(20), m.vGap = scale(20), m.fontSize = std::max(1, scale(9)), m.rowHeight = std::max(1, scale(20));
    const int base[4] = {40, 100, 100, 40};
    for (int i = 0; i < 4; ++i) m.widths[i] = scale(base[i]);
    int k = fixedColumns;
    if (autoFit) {
        const int per = m.widths[0] + m.widths[1] + m.widths[2] + m.widths[3] + m.hGap;
        // At 100 percent a grid with its gap takes 40 + 100 + 100 + 40 + 20 = 300 pixels, so 1000
        // pixels beyond the left margin hold 3 grids.
        k = per > 0 ? (clientWidth - m.leftMargin) / per : 1;
    }
    // The count stays between 1 and the number of grids, which also covers a window narrower than
    // one grid and a typed count of 0.
    m.columns = std::max(1, std::min(k, std::max(n, 1)));
    return m;
}

// Returns one top-left corner per height, in the same order, so the caller can pair places and
// grids by index.
QList<QPoint> ArrangeTAccounts(const QList<int>& heights, const TAccountMetrics& m, bool sameRowHeight) {
    QList<QPoint> at;
    const int k = std::max(1, m.columns);
    const int w = m.GridWidth();
    if (!sameRowHeight) {
        // Each grid goes into the column that ends highest up, the leftmost on a tie. With two
        // columns, a gap of 20 and heights 100, 60 and 80, the third grid goes under the second,
        // 80 below the top margin.
        std::vector<int> bottom(size_t(k), m.topMargin);
        for (int h : heights) {
            const int c = int(std::min_element(bottom.begin(), bottom.end()) - bottom.begin());
            at << QPoint(m.leftMargin + c * (w + m.hGap), bottom[size_t(c)]);
            bottom[size_t(c)] += h + m.vGap;
        }
        return at;
    }
    int top = m.topMargin, tallest = 0;
    for (int i = 0; i < heights.size(); ++i) {
        // A new row starts after k grids, below the tallest one of the row just finished. The
        // heights 100, 60 and 80 in two columns with a gap of 20 put the third grid at the left,
        // 120 below the top margin.
        if (i > 0 && i % k == 0) {
            top += tallest + m.vGap;
            tallest = 0;
        }
        at << QPoint(m.leftMargin + (i % k) * (w + m.hGap), top);
        tallest = std::max(tallest, heights[i]);
    }
    return at;
}

// Works out the cells from the grids' pixel places, so in.metrics must be the ones those places
// were made with. A failed step does not stop the later ones, but the result is then false, the
// page setup excepted.
bool LayoutTAccountWorkbook(plat::sheet::Sheet& sh, const TAccountSheetInput& in) {
    using plat::sheet::LineStyle;
    using plat::sheet::Style;
    const TAccountMetrics& m = in.metrics;
    const int w = m.GridWidth();
    const int h = std::max(1, m.rowHeight);
    plat::Result r = plat::Result::Ok();
    auto keep = [&r](const plat::Result& step) {
        if (r.ok && !step.ok) r = step;
    };
    int lastRow = 1;
    for (int i = 0; i < in.grids.size(); ++i) {
        const plat::StringGrid* g = in.grids[i];
        const QPoint p = in.places.value(i);
        // Undoes the horizontal placing of ArrangeTAccounts. A column of grids takes five sheet
        // columns, a spacer and four cells, so grid column 0 starts at sheet column 2 and grid
        // column 1 at sheet column 7.
        const int column = int(std::ceil(double(p.x() - m.leftMargin) / double(w + m.hGap) - 1e-9));
        const int col0 = 5 * column + 2;
        // A place between two rows is rounded up: y = 45 with rows of 20 gives 3 and so sheet row
        // 5. Row height and gap are both scaled from 20, which keeps grids below each other one
        // empty row apart.
        const int row0 = int(std::ceil(double(p.y()) / h - 1e-9)) + 2;
        for (int gr = 0; gr < g->RowCount(); ++gr) {
            for (int gc = 0; gc < 4; ++gc) {
                const QString t = g->Cells(gc, gr).trimmed();
                double v = 0;
                if (t.isEmpty()) continue;
                // Amounts are stored as numbers so that the sheet can calculate with them. The
                // title row stays text, even if an account's name consists of digits.
                if (gr > 0 && (gc == 1 || gc == 2) && TryStrToFloat(t, v)) keep(sh.SetNumber(row0 + gr, col0 + gc, v));
                else keep(sh.SetText(row0 + gr, col0 + gc, t));
            }
            // The left border of the credit column, from the row below the title on, draws the T's
            // stem; the bottom border of the title row draws its bar.
            if (gr > 0)
                keep(sh.ModifyStyle({row0 + gr, col0 + 2, row0 + gr, col0 + 2},
                                    [](Style& s) { s.borders.left.style = LineStyle::Thin; }));
        }
        keep(sh.ModifyStyle({row0, col0, row0, col0 + 3}, [](Style& s) { s.borders.bottom.style = LineStyle::Thin; }));
        lastRow = std::max(lastRow, row0 + g->RowCount());
    }
    const int lastCol = 5 * m.columns + 3;
    for (int c = 1; c <= lastCol; ++c) {
        // d is the position within the block of five: 0 is the spacer, 1 and 4 hold captions or
        // voucher numbers, 2 and 3 hold the amounts and get the wide columns and the amount
        // format.
        const int d = (c - 1) % 5;
        keep(sh.SetColumnWidth(c, d == 0 ? 3 : (d == 1 || d == 4) ? 4 : 12));
        if (d == 2 || d == 3)
            keep(sh.ModifyStyle({1, c, lastRow, c}, [](Style& s) { s.numberFormat = plat::sheet::kAmountFormat; }));
    }
    for (int row = 1; row <= lastRow; ++row) keep(sh.SetRowHeight(row, 18));
    keep(sh.ModifyStyle({1, 1, lastRow, lastCol}, [](Style& s) {
        s.font.name = QStringLiteral("宋体");
        s.font.size = 9;
        s.valign = plat::sheet::VAlign::Center;
    }));
    // The current setup is read first, so that the page settings other than the zoom keep their
    // values.
    plat::sheet::PageSetup page = sh.GetPageSetup();
    page.zoom = std::clamp(in.zoom, 10, 400);
    sh.SetPageSetup(page);  // the page zoom is a nicety: a failure here is ignored
    return r.ok;
}

// ---- The window -----------------------------------------------------------------------------

namespace {

QGroupBox* Group(QWidget* parent, const QString& title, const QList<QWidget*>& widgets) {
    auto* box = new QGroupBox(title, parent);
    auto* row = new QHBoxLayout(box);
    for (QWidget* w : widgets) row->addWidget(w);
    return box;
}

// Empty or unfinished text gives false, so it never counts as 0 in the amount search. Commas are
// removed first, which makes "1,234.50" read as 1234.5.
bool Number(const QString& text, double& v) {
    const QString t = QString(text).remove(',').trimmed();
    return !t.isEmpty() && TryStrToFloat(t, v);
}

}  // namespace

// The controls get their starting values before the signals are connected, so setting the defaults
// does not start a relayout or repaint while the board is still missing.
TfrmScT_show::TfrmScT_show(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmScT_show");
    SetCaption(QStringLiteral("动态丁字账"));
    setToolTip(kOutputWindowHint);
    KeyPreview = true;
    const QDate today = plat::shell::Today();

    pnl_set = plat::Named(new QWidget(this), "pnl_set");
    cmbZT = plat::Named(new QComboBox(pnl_set), "cmbZT");
    cmbZT->setMinimumWidth(180);
    lblYM = plat::Named(new QLabel(pnl_set), "lblYM");
    lblYM->setStyleSheet(QStringLiteral("color: grey"));
    const PeriodEdit y = MakePeriodEdit(pnl_set, "edtY", "UpDownY", 1972, 9999, today.year());
    const PeriodEdit m = MakePeriodEdit(pnl_set, "edtM", "UpDownM", 1, 12, today.month());
    edtY = y.edit, UpDownY = y.upDown, edtM = m.edit, UpDownM = m.upDown;
    edtY->setMinimumWidth(48);
    btnOK = plat::NamedButton(pnl_set, "btnOK", QStringLiteral("确定"));
    const PeriodEdit pzh = MakePeriodEdit(pnl_set, "edtPzh", "UpDownPzh", 0, 9999, 0);
    edtPzh = pzh.edit, UpDownPzh = pzh.upDown;
    // The range's defaults (1 to 0) highlight nothing; the up-downs step by 100.
    const PeriodEdit je1 = MakePeriodEdit(pnl_set, "edtJE1", "UpDownJe1", -32768, 32767, 1);
    const PeriodEdit je2 = MakePeriodEdit(pnl_set, "edtJE2", "UpDownJe2", -32768, 32767, 0);
    edtJE1 = je1.edit, UpDownJe1 = je1.upDown, edtJE2 = je2.edit, UpDownJe2 = je2.upDown;
    for (QSpinBox* u : {UpDownJe1, UpDownJe2}) u->setSingleStep(100);
    for (QLineEdit* e : {edtJE1, edtJE2}) e->setMaximumWidth(80);
    const PeriodEdit zoom = MakePeriodEdit(pnl_set, "edtZoom", "UpDownZoom", 10, 300, 100);
    edtZoom = zoom.edit, UpDownZoom = zoom.upDown;
    UpDownZoom->setSingleStep(10);
    const PeriodEdit kms = MakePeriodEdit(pnl_set, "edtKMs", "UpDownKMs", 1, 100, 4);
    edtKMs = kms.edit, UpDownKMs = kms.upDown;
    chkKms2Scr = plat::NamedCheck(pnl_set, "chkKms2Scr", QStringLiteral("横向科目数量自动适应屏幕"));
    chkKms2Scr->setChecked(true);
    chkKmHSame = plat::NamedCheck(pnl_set, "chkKmHSame", QStringLiteral("同一行表格的高度对齐"));
    chkNC = plat::NamedCheck(pnl_set, "chkNC", QStringLiteral("年初"));
    chkYC = plat::NamedCheck(pnl_set, "chkYC", QStringLiteral("月初"));
    chkYM = plat::NamedCheck(pnl_set, "chkYM", QStringLiteral("月末"));
    chkYJ = plat::NamedCheck(pnl_set, "chkYJ", QStringLiteral("月计"));
    chkLJ = plat::NamedCheck(pnl_set, "chkLJ", QStringLiteral("累计"));
    chkPZ = plat::NamedCheck(pnl_set, "chkPZ", QStringLiteral("凭证"));
    for (QCheckBox* c : {chkYC, chkYM, chkYJ, chkPZ}) c->setChecked(true);
    btnToXLS = plat::NamedButton(pnl_set, "btnToXLS", QStringLiteral("到 Excel"));
    lblLoading = plat::Named(new QLabel(QStringLiteral("正在导出数据，请稍候......"), this), "lblLoading");
    lblLoading->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblLoading->hide();

    auto* start = new QWidget(pnl_set);
    auto* startRow = new QHBoxLayout(start);
    startRow->setContentsMargins(0, 0, 0, 0);
    startRow->addWidget(new QLabel(QStringLiteral("账套："), start));
    startRow->addWidget(cmbZT);
    startRow->addWidget(new QLabel(QStringLiteral("年月："), start));
    for (QWidget* w : std::initializer_list<QWidget*>{edtY, UpDownY, edtM, UpDownM, btnOK}) startRow->addWidget(w);
    auto* startCol = new QWidget(pnl_set);
    auto* startV = new QVBoxLayout(startCol);
    startV->setContentsMargins(0, 0, 0, 0);
    startV->addWidget(start);
    startV->addWidget(lblYM);
    auto* sets = new QHBoxLayout(pnl_set);
    sets->addWidget(Group(pnl_set, QStringLiteral("●开始"), {startCol}));
    sets->addWidget(Group(pnl_set, QStringLiteral("[查找]"),
                          {new QLabel(QStringLiteral("凭证号"), pnl_set), edtPzh, UpDownPzh,
                           new QLabel(QStringLiteral("金　额"), pnl_set), edtJE1, UpDownJe1,
                           new QLabel(QStringLiteral("～"), pnl_set), edtJE2, UpDownJe2}));
    sets->addWidget(
        Group(pnl_set, QStringLiteral("[布局]"),
              {new QLabel(QStringLiteral("整体布局缩放百分比"), pnl_set), edtZoom, UpDownZoom,
               new QLabel(QStringLiteral("横向放置科目的数量"), pnl_set), edtKMs, UpDownKMs, chkKms2Scr, chkKmHSame}));
    sets->addWidget(Group(pnl_set, QStringLiteral("[内容]"), {chkNC, chkYC, chkYM, chkYJ, chkLJ, chkPZ}));
    sets->addWidget(Group(pnl_set, QStringLiteral("[导出]"), {btnToXLS}));
    sets->addStretch(1);

    scrollBox = plat::Named(new QScrollArea(this), "scrollBox");
    // The scroll area takes ownership of the board. With resizing by the area switched off, the
    // board keeps the size that ArrangeGrids gives it.
    m_board = new QWidget;
    m_board->setObjectName("board");
    scrollBox->setWidget(m_board);
    scrollBox->setWidgetResizable(false);
    auto* all = new QVBoxLayout(this);
    all->addWidget(pnl_set);
    all->addWidget(lblLoading, 0, Qt::AlignHCenter);
    all->addWidget(scrollBox, 1);
    resize(1200, 700);

    connect(cmbZT, &QComboBox::activated, this, [this] { cmbZTSelect(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnToXLS, &QPushButton::clicked, this, [this] { btnToXLSClick(); });
    connect(edtPzh, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.trimmed().isEmpty()) RepaintTAccounts();
    });
    for (QLineEdit* e : {edtJE1, edtJE2}) {
        connect(e, &QLineEdit::textChanged, this, [this](const QString& t) {
            // A lone "-" or "." is a number still being typed and causes no repaint.
            if (!t.isEmpty() && t != "-" && t != ".") RepaintTAccounts();
        });
        CheckWhenLeft(this, e, [this, e] {
            // Setting -1 changes the text, so in this case the repaint comes from the textChanged
            // handler above.
            if (e->text().trimmed().isEmpty()) e->setText(QStringLiteral("-1"));
            else RepaintTAccounts();
            return true;
        });
    }
    connect(edtZoom, &QLineEdit::textChanged, this, [this](const QString& t) {
        // This runs at each keystroke, so an empty field or a 0 on the way to a number leaves the
        // layout as it is.
        if (!t.trimmed().isEmpty() && t.trimmed() != "0") RelayoutTAccounts();
    });
    connect(edtKMs, &QLineEdit::textChanged, this, [this](const QString& t) {
        // While the automatic fit is on, the typed count has no effect on the columns, so no
        // relayout is needed.
        if (!t.trimmed().isEmpty() && t.trimmed() != "0" && !chkKms2Scr->isChecked()) RelayoutTAccounts();
    });
    connect(chkKms2Scr, &QCheckBox::toggled, this, [this](bool on) {
        edtKMs->setEnabled(!on);
        UpDownKMs->setEnabled(!on);
        RelayoutTAccounts();
    });
    connect(chkKmHSame, &QCheckBox::toggled, this, [this] { RelayoutTAccounts(); });
    // These boxes change which rows an account has, so the grids are made anew, whereas the layout
    // settings above keep the grids and move them.
    for (QCheckBox* c : {chkNC, chkYC, chkYM, chkYJ, chkLJ, chkPZ})
        connect(c, &QCheckBox::clicked, this, [this] { RebuildTAccounts(); });
    // chkKms2Scr was ticked before its signal was connected, so the fields it governs are disabled
    // by hand here.
    edtKMs->setEnabled(false);
    UpDownKMs->setEnabled(false);
    CheckWhenLeft(this, edtY, [this] { return CheckYearText(edtY->text()); });
    CheckWhenLeft(this, edtM, [this] { return CheckFloatRange(QStringLiteral("月"), edtM->text().trimmed(), 1, 12); });
    CheckWhenLeft(this, edtPzh,
                  [this] { return CheckNumber(QStringLiteral("凭证号"), edtPzh->text().trimmed(), 1, 0, 0, 9999); });
    CheckWhenLeft(this, edtZoom, [this] {
        return CheckNumber(QStringLiteral("缩放百分比"), edtZoom->text().trimmed(), 1, 0, 5, 300);
    });
    CheckWhenLeft(this, edtKMs, [this] {
        return CheckNumber(QStringLiteral("横向放置的科目个数"), edtKMs->text().trimmed(), 1, 0, 1, 100);
    });

    m_dbName.clear();
    FillZtComboBox(dsZtScT_show, cmbZT, true);
}

TfrmScT_show::~TfrmScT_show() {
    FormClose();
    if (frmScT_show == this) frmScT_show = nullptr;
}

// The destructor calls this too; a second run finds the grid list already empty. m_closing keeps
// late resize events from laying out again, and the month's query is closed before the connection
// it runs on.
void TfrmScT_show::FormClose() {
    m_closing = true;
    FreeTAccounts();
    CloseQuery(dsZtScT_show);
    CloseQuery(m_data.month);
    CloseConnection(m_data.connection);
}

bool TfrmScT_show::PreviewKey(QKeyEvent* event) {
    return OutputWindowKey(this, event, {edtY, edtM, edtPzh, edtZoom, edtKMs});
}

// Takes over the set's database, names, start month and proposed period but loads nothing; that
// waits for btnOKClick. An empty m_dbName means that no set is chosen and stops the load, the
// voucher display and the export.
void TfrmScT_show::cmbZTSelect() {
    m_dbName.clear();
    const ScJdZt z = FindScJdZt(dsZtScT_show.get(), cmbZT->currentText());
    m_dbName = z.dbName;
    m_ztName = z.name;
    m_beginY = z.beginYear.toInt();
    m_beginM = z.beginMonth.toInt();
    edtY->setText(z.jzYear);
    edtM->setText(z.jzMonth);
    lblYM->setText(ScPeriodsText(z));
}

TAccountContent TfrmScT_show::Content() const {
    return {chkNC->isChecked(), chkYC->isChecked(), chkPZ->isChecked(),
            chkYJ->isChecked(), chkLJ->isChecked(), chkYM->isChecked()};
}

void TfrmScT_show::btnOKClick() {
    if (m_dbName.isEmpty()) return;
    // The old grids go first and m_loaded is cleared, so a run that ends early leaves an empty
    // board, and the content boxes then do nothing.
    FreeTAccounts();
    m_loaded = false;
    const int y = edtY->text().trimmed().toInt(), mo = edtM->text().trimmed().toInt();
    if (CompareYM(m_beginY, m_beginM, y, mo, false) == -1) {
        plat::ShowMessage(QStringLiteral("时间不要早于启用年月！"));
        return;
    }
    if (!LoadTAccountData(m_data, m_dbName, y, mo)) return;
    if (m_data.month->IsEmpty()) {
        plat::ShowMessage(QStringLiteral("账套：") + m_ztName + QStringLiteral("\n\n本年月没有数据！请重选！"));
        return;
    }
    // The loaded period is kept apart from the edit fields, so a rebuild still takes the opening
    // balances for the month in m_data after the fields have been changed.
    m_year = y, m_month = mo;
    m_loaded = true;
    MakeTAccounts();
}

// The places are dropped with the grids, because the two lists are paired by index.
void TfrmScT_show::FreeTAccounts() {
    for (plat::StringGrid* g : m_grids) delete g;
    m_grids.clear();
    m_places.clear();
}

void TfrmScT_show::MakeTAccounts() {
    // While this is set, RelayoutTAccounts and resizeEvent do nothing, so no layout runs over a
    // half-filled list; one layout of all grids follows at the end.
    m_building = true;
    const QList<TAccount> accounts = BuildTAccounts(m_data, m_year, m_month, m_beginY, m_beginM, Content());
    for (int i = 0; i < accounts.size(); ++i) {
        const TAccount& t = accounts[i];
        auto* g = new plat::StringGrid(m_board);
        g->setObjectName(QStringLiteral("gaStrGrd%1").arg(i));
        g->SetColCount(4);
        g->SetRowCount(int(t.rows.size()));
        g->SetEditable(false);
        g->setFrameShape(QFrame::NoFrame);
        g->setShowGrid(false);
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->verticalHeader()->setMinimumSectionSize(1);
        g->setToolTip(QStringLiteral("双击凭证号，显示完整凭证。"));
        g->SetFixedRows(t.rows.size() > 1 ? 1 : 0);
        for (size_t r = 0; r < t.rows.size(); ++r)
            for (int c = 0; c < 4; ++c) g->SetCells(c, int(r), t.rows[r][size_t(c)]);
        g->OnDrawCell = [this, g](QPainter& p, int col, int row, const QRect& rect) {
            DrawTAccountCell(g, p, col, row, rect);
        };
        connect(g, &QTableWidget::cellDoubleClicked, this, [this, g] { ShowTAccountVoucher(g); });
        SendRightClickedCells(g);
        // A child added to a parent that is already visible stays hidden until it is shown.
        g->show();
        m_grids << g;
    }
    m_building = false;
    RelayoutTAccounts();
}

// Works from the data kept in m_data, without reading the database again.
void TfrmScT_show::RebuildTAccounts() {
    if (!m_loaded || m_grids.isEmpty()) return;
    FreeTAccounts();
    MakeTAccounts();
}

void TfrmScT_show::RelayoutTAccounts() {
    if (m_building || m_closing) return;
    int zoom = edtZoom->text().trimmed().toInt();
    // A value below 5 can be the first digit of a longer one: the "1" of "150" is laid out at 100
    // percent rather than at 1.
    if (zoom < 5) zoom = 100;
    m_metrics = ComputeTAccountMetrics(zoom, scrollBox->viewport()->width(), int(m_grids.size()),
                                       edtKMs->text().trimmed().toInt(), chkKms2Scr->isChecked());
    QFont f = font();
    f.setPointSize(m_metrics.fontSize);
    for (plat::StringGrid* g : m_grids) {
        g->setFont(f);
        for (int c = 0; c < 4; ++c) g->SetColWidths(c, m_metrics.widths[c]);
        g->SetDefaultRowHeight(m_metrics.rowHeight);
        for (int r = 0; r < g->RowCount(); ++r) g->setRowHeight(r, m_metrics.rowHeight);
        // The grid's scroll bars are off, so it must be as large as its cells. This has to come
        // before ArrangeGrids, which reads the heights.
        g->setFixedSize(m_metrics.GridWidth(), g->RowCount() * m_metrics.rowHeight);
    }
    ArrangeGrids();
}

void TfrmScT_show::ArrangeGrids() {
    QList<int> heights;
    for (plat::StringGrid* g : m_grids) heights << g->height();
    m_places = ArrangeTAccounts(heights, m_metrics, chkKmHSame->isChecked());
    int right = 0, bottom = 0;
    for (int i = 0; i < m_grids.size(); ++i) {
        m_grids[i]->move(m_places[i]);
        right = std::max(right, m_places[i].x() + m_grids[i]->width());
        bottom = std::max(bottom, m_places[i].y() + m_grids[i]->height());
    }
    // The board ends just past the rightmost and the lowest grid, which gives the scroll area its
    // range.
    m_board->resize(right + m_metrics.leftMargin, bottom + m_metrics.vGap);
}

// The search fields are read while a cell is drawn, so a repaint is enough to move the marks. A
// table paints on its viewport, hence the update there.
void TfrmScT_show::RepaintTAccounts() {
    for (plat::StringGrid* g : m_grids) g->viewport()->update();
}

void TfrmScT_show::resizeEvent(QResizeEvent* event) {
    plat::Form::resizeEvent(event);
    // A new width can change how many grids fit side by side.
    if (!m_building && !m_closing && !m_grids.isEmpty()) RelayoutTAccounts();
}

// The colours are set in rising priority, a later one replacing an earlier one: the ground, red
// for the voucher searched for, blue for an amount in the range, green for the current cell of the
// grid with the focus.
void TfrmScT_show::DrawTAccountCell(plat::StringGrid* g, QPainter& p, int col, int row, const QRect& rect) {
    QString text = g->Cells(col, row).trimmed();
    const bool title = row == 0;
    const bool amountCell = !title && (col == 1 || col == 2);
    if (amountCell && !text.isEmpty()) text = AmountCellText(text);
    QColor back = title ? QColor(192, 220, 192) : g->palette().base().color();
    if (g->RowCount() == 1) back = QColor(192, 220, 192);
    QColor pen = g->palette().color(QPalette::WindowText);
    const QString pzh = edtPzh->text().trimmed();
    // The whole text is compared, so a search for 12 marks "#12" but not "#120".
    if ((col == 0 || col == 3) && !title && !pzh.isEmpty() && text == '#' + pzh) back = QColor(255, 0, 0);
    double lo = 0, hi = 0, v = 0;
    // Both bounds belong to the range: 100 to 200 marks 100 and 200 too. Balances and totals are
    // tested like voucher lines, since they stand in the same two columns.
    if (amountCell && Number(edtJE1->text(), lo) && Number(edtJE2->text(), hi) && Number(text, v) && v >= lo &&
        v <= hi) {
        back = QColor(0, 0, 255);
        pen = Qt::white;
    }
    if (g->hasFocus() && row == g->Row() && col == g->Col()) {
        back = QColor(0, 128, 0);
        pen = Qt::white;
    }
    p.fillRect(rect, back);
    p.setPen(pen);
    const Qt::Alignment align = !title && col >= 1 ? Qt::AlignRight : Qt::AlignLeft;
    p.drawText(rect.adjusted(2, 0, -2, 0), int(align | Qt::AlignVCenter | Qt::TextSingleLine), text);
    // Vertical lines only; the T's stem is the line before the credit column.
    p.setPen(g->palette().color(QPalette::Mid));
    if (col < 3) p.drawLine(rect.topRight(), rect.bottomRight());
}

void TfrmScT_show::ShowTAccountVoucher(plat::StringGrid* grid) {
    const QString t = grid->Cells(grid->Col(), grid->Row()).trimmed();
    // Captions and amounts do not begin with "#", so a double click on them ends here, while "#12"
    // passes on the number 12.
    if (!t.startsWith('#')) return;
    const QString pzh = t.mid(1, 10).trimmed();
    if (m_dbName.isEmpty() || pzh.isEmpty() || edtY->text().trimmed().isEmpty() || edtM->text().trimmed().isEmpty())
        return;
    ShowVoucher(this, m_ztName, m_dbName, edtY->text().trimmed(), edtM->text().trimmed(), pzh);
}

void TfrmScT_show::btnToXLSClick() {
    if (m_dbName.isEmpty() || m_grids.isEmpty()) {
        plat::ShowMessage(QStringLiteral("没有数据，无法导出！"));
        return;
    }
    TAccountSheetInput in;
    for (const plat::StringGrid* g : m_grids) in.grids << g;
    // Grids, places and metrics come from the same last layout, which LayoutTAccountWorkbook needs
    // to turn pixels back into rows and columns.
    in.places = m_places;
    in.metrics = m_metrics;
    in.zoom = edtZoom->text().trimmed().toInt();
    const QString name = cmbZT->currentText().trimmed() + edtY->text().trimmed() + QStringLiteral("年") +
                         edtM->text().trimmed() + QStringLiteral("月_丁字账.xls");
    lblLoading->show();
    ExportScSheet(m_app, name, [&in](plat::sheet::Sheet& sh) { return LayoutTAccountWorkbook(sh, in); });
    lblLoading->hide();
}

}  // namespace lg
