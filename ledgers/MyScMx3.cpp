/*
 * Turns the book rows of one account into an analysis grid and a workbook sheet. A click on an
 * account runs LoadMx3Book, which merges the rows through BuildMx3Book; Mx3GridRows then makes
 * text cells from the result, and the window puts them into StringGrid1. Printing and export read
 * that grid back through SheetInput and hand it to FillMx3Sheet, so the sheet follows what the
 * window holds at that moment. m_order, the order of the children, fixes the meaning of the
 * analysis columns, so it must be set before the header and the rows are built. m_loaded guards
 * the sorting, direction and output actions until a book has been read.
 */
#include "ledgers/MyScMx3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <algorithm>
#include <map>
#include <tuple>

#include "core/MyCheckInput.h"
#include "core/MyDBUtils.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "ledgers/MyOutputWindow.h"
#include "ledgers/MyScJdFrame.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "platform/sheet/Workbook.h"
#include "platform/text/Gbk.h"
#include "vouchers/MyPzSr3.h"

namespace lg {

namespace {

// The key that merges book rows into one row of the account.
struct Mx3Key {
    int year, month, flag, pzh;
    QString zy;
    bool operator<(const Mx3Key& o) const {
        // The numbers decide first and the summary breaks ties, so the flag's value settles where
        // opening rows, voucher lines and totals stand within a month. Mx3GridRows relies on this
        // order when it looks for the opening row at the front and for a cumulative row below its
        // month total.
        const auto a = std::tie(year, month, flag, pzh), b = std::tie(o.year, o.month, o.flag, o.pzh);
        if (a != b) return a < b;
        return plat::LgCompare(zy, o.zy) < 0;
    }
};

QString Amount(double v) { return LedgerAmountText(v, false); }

// Reads an amount back from a cell's text; an empty cell or text that does not parse counts as 0.
double Number(const QString& text) {
    double v = 0;
    return TryStrToFloat(text.trimmed(), v) ? v : 0;
}

// Compares the whole summary without trimming, so a total text with extra blanks is treated as an
// ordinary row.
bool IsTotalText(const QString& zy) { return zy == kMonthTotalText || zy == kCumTotalText; }

}  // namespace

// One pass over the leaf rows fills both levels: each row is added to the account's row of its key
// and, where its code is long enough, to one child's cell in that row. With code "1001" and
// childLength 6, a row of "10010203" goes to the account and to child "100102".
Mx3Book BuildMx3Book(const std::vector<LedgerRow>& leafRows, const QString& code, int childLength, int fx,
                     const QHash<QString, QString>& names) {
    Mx3Book b;
    b.code = code;
    b.fx = fx;
    const bool withChildren = childLength > code.size();
    std::map<Mx3Key, Mx3Row> rows;
    QSet<QString> codes;
    for (const LedgerRow& r : leafRows) {
        if (!r.kjdm.startsWith(code)) continue;
        // The lookup creates a zeroed row the first time a key appears, so the sums below need no
        // separate start.
        Mx3Row& row = rows[{r.year, r.month, r.flag, r.pzh, r.zy}];
        row.flag = r.flag;
        row.year = r.year;
        row.month = r.month;
        row.pzh = r.pzh;
        row.zy = r.zy;
        row.jf += r.jfje;
        row.df += r.dfje;
        // A leaf kept on the other side lowers the account's balance.
        row.ye += r.kjfx == fx ? r.yeje : -r.yeje;
        // Day and attachment count are copied, not added: two lines of one voucher with 3
        // attachments still show 3, not 6.
        if (r.IsLine()) {
            row.day = r.day;
            row.fjs = r.fjs;
        }
        // A row whose code is shorter than a child's code still counts in the account's amounts
        // but has no analysis column to go to.
        if (!withChildren || r.kjdm.size() < childLength) continue;
        const QString child = r.kjdm.left(childLength);
        Mx3Amounts& a = row.children[child];
        a.jf += r.jfje;
        a.df += r.dfje;
        codes.insert(child);
    }
    // The set has no defined order; sorting gives the code order that Mx3Book promises and that
    // the window uses when it does not sort by name.
    QStringList sorted(codes.begin(), codes.end());
    sorted.sort();
    for (const QString& c : sorted) b.children.push_back({c, names.value(c)});
    b.rows.reserve(rows.size());
    // The map is walked in key order, so the vector comes out sorted and the rows can be moved out
    // without another sort.
    for (auto& [key, row] : rows) b.rows.push_back(std::move(row));
    return b;
}

bool LoadMx3Book(const QString& dbFile, const Mx3Account& a, const QString& yearText, Mx3Book& out) {
    Query book;
    // The whole year is read whatever months the window shows; Mx3GridRows narrows it to the range
    // later. On failure `out` is left as the caller passed it.
    if (!OpenLedgerBook(book, dbFile, kBookDetail, AccountAndBelow(a.code, yearText, 1, 12))) return false;
    const int childLength = ChildKjdmLength(a.kjgs, LevelOfKjdm(a.kjgs, a.code));
    out = BuildMx3Book(ReadLedgerRows(*book), a.code, childLength, a.fx, a.names);
    const int year = yearText.trimmed().toInt();
    // A set begun in April 2020 is mid-year for 2020 alone; in 2021, or with a start in January,
    // the book needs no opening totals and the function ends here.
    out.midYear = year == a.beginYear && a.beginMonth != 1;
    if (!out.midYear) return true;
    // The year's totals before the start month stand in the start month's balances.
    Query ye;
    // If the balances cannot be read, the book already loaded still counts as a success and the
    // opening totals stay at zero.
    if (!OpenQueryArgs(ye, dbFile,
                       QStringLiteral("select kjdm, month, jfjeLJ, dfjeLJ from yeGL where year = ? and kjdm >= ? and "
                                      "kjdm <= ? order by kjdm"),
                       {year, a.code, a.code + QLatin1Char('z')}))
        return true;
    // Collects the distinct months met, to tell below whether the balances all come from a single
    // one.
    QList<int> months;
    for (ye->First(); !ye->Eof(); ye->Next()) {
        const QString kjdm = ye->AsString("kjdm");
        if (!kjdm.startsWith(a.code)) continue;
        const double jf = ye->AsFloat("jfjeLJ"), df = ye->AsFloat("dfjeLJ");
        if (!months.contains(ye->AsInteger("month"))) months << ye->AsInteger("month");
        out.opening.account.jf += jf;
        out.opening.account.df += df;
        if (childLength > a.code.size() && kjdm.size() >= childLength) {
            Mx3Amounts& c = out.opening.children[kjdm.left(childLength)];
            c.jf += jf;
            c.df += df;
        }
    }
    // Mx3GridRows puts the account's totals into the opening row under this condition; the
    // children's totals are used there without it.
    out.opening.oneMonth = months.size() == 1;
    return true;
}

void SortMx3ChildrenByName(std::vector<Mx3Child>& children) {
    // Comparing GBK bytes puts the common Chinese characters in pinyin order, which their Unicode
    // values would not do.
    std::stable_sort(children.begin(), children.end(),
                     [](const Mx3Child& a, const Mx3Child& b) { return plat::ToGbk(a.name) < plat::ToGbk(b.name); });
}

QStringList Mx3Titles(const std::vector<Mx3Child>& order, int direction) {
    QStringList t{"行号", "年", "月", "日", "凭证号", "附件数", "摘要", "借方", "贷方", "余额"};
    // The debit block comes before the credit block. With children A and B and both sides shown,
    // the titles after the fixed ten are A_j, B_j, A_d, B_d; with the debit side alone they are A,
    // B, A_d, B_d, the last two standing over columns of width 0.
    for (const Mx3Child& c : order) t << c.name + (direction == kMx3Debit ? QString() : QStringLiteral("_j"));
    for (const Mx3Child& c : order) t << c.name + (direction == kMx3Credit ? QString() : QStringLiteral("_d"));
    return t;
}

int Mx3ColumnWidth(int col, int children, int direction) {
    static const int fixed[kMx3FixedCols] = {28, 40, 30, 30, 40, 40, 200, 100, 100, 100};
    if (col < 0) return 0;
    if (col < kMx3FixedCols) return fixed[col];
    // With 3 children, columns 10 to 12 are debit and 13 to 15 credit; from 16 on there is no
    // column and the width is 0.
    const bool debit = col < kMx3FixedCols + children;
    if (col >= kMx3FixedCols + 2 * children) return 0;
    if ((debit && direction == kMx3Credit) || (!debit && direction == kMx3Debit)) return 0;
    return 100;
}

// Works in passes over text cells: copy the rows in range, put in the mid-year opening totals,
// roll the balance forward, rebuild the cumulative rows, then blank what total rows do not show.
// The opening totals must come before the cumulative pass, which reads them back from the first
// row.
QList<QStringList> Mx3GridRows(const Mx3Book& book, const std::vector<Mx3Child>& order, int month1, int month2) {
    const int n = int(order.size());
    const int cols = kMx3FixedCols + 2 * n;
    QList<QStringList> grid;
    for (const Mx3Row& r : book.rows) {
        if (r.month < month1 || r.month > month2) continue;
        QStringList c;
        for (int i = 0; i < cols; ++i) c << QString();
        c[0] = QString::number(grid.size() + 1);
        c[1] = QString::number(r.year);
        c[2] = QString::number(r.month);
        if (r.flag == kLedgerLine) {
            c[3] = QString::number(r.day);
            c[4] = QString::number(r.pzh);
            c[5] = QString::number(r.fjs);
        }
        c[6] = r.zy;
        c[kMx3Debit0] = Amount(r.jf);
        c[kMx3Credit0] = Amount(r.df);
        c[kMx3Balance] = Amount(r.ye);
        for (int i = 0; i < n; ++i) {
            const auto a = r.children.constFind(order[size_t(i)].code);
            // A child without rows of this key leaves its two cells empty instead of showing a
            // zero.
            if (a == r.children.constEnd()) continue;
            c[kMx3FixedCols + i] = Amount(a->jf);
            c[kMx3FixedCols + n + i] = Amount(a->df);
        }
        grid << c;
    }
    if (grid.isEmpty()) return grid;

    // In a mid-year start year the opening row carries the year's totals before the start month.
    const bool openingFirst = book.rows.front().month >= month1 &&
                              (book.rows.front().flag == kLedgerOpening || book.rows.front().flag == kLedgerOpening1);
    // The rows are sorted by month, so when the book's first row is not before month1 it is also
    // the grid's first row, and grid[0] can be overwritten safely.
    if (book.midYear && openingFirst) {
        QStringList& first = grid[0];
        if (book.opening.oneMonth) {
            first[kMx3Debit0] = Amount(book.opening.account.jf);
            first[kMx3Credit0] = Amount(book.opening.account.df);
        }
        for (int i = 0; i < n; ++i) {
            const auto a = book.opening.children.constFind(order[size_t(i)].code);
            if (a == book.opening.children.constEnd()) continue;
            first[kMx3FixedCols + i] = Amount(a->jf);
            first[kMx3FixedCols + n + i] = Amount(a->df);
        }
    }
    if (grid.size() < 2) return grid;

    // The first row's own balance is the starting point; later balances are worked out from the
    // debit and credit cells and replace the ones copied from the book.
    double q = Number(grid[0][kMx3Balance]);
    for (int r = 1; r < grid.size(); ++r) {
        if (IsTotalText(grid[r][6])) continue;
        const double d = Number(grid[r][kMx3Debit0]), cr = Number(grid[r][kMx3Credit0]);
        // From 100, a row with debit 30 and credit 10 gives 120 on a debit account (fx 0) and 80
        // on a credit account. Rounding at each step keeps binary fractions from piling up down
        // the column.
        q = RoundTo(book.fx == 0 ? q + d - cr : q - d + cr, kAmountPlaces);
        grid[r][kMx3Balance] = Amount(q);
    }
    const bool fromOpening = book.midYear && grid[0][6].trimmed() == QStringLiteral("上月结转");
    // Each amount column gets its own running sum, the balance column excepted. If the opening row
    // carries 20 and the month totals are 50 and 30, the cumulative rows become 70 and 100.
    for (int col = kMx3Debit0; col < cols; ++col) {
        if (col == kMx3Balance) continue;
        double s = fromOpening ? Number(grid[0][col]) : 0;
        // The cumulative row must stand directly below its month total, because row r + 1 is
        // overwritten without a look at its summary. Stopping one row early keeps that write
        // inside the grid.
        for (int r = 0; r + 1 < grid.size(); ++r) {
            if (grid[r][6] != kMonthTotalText) continue;
            // An empty month total adds nothing, and the sum so far is still written below it.
            if (!grid[r][col].isEmpty()) s = RoundTo(s + Number(grid[r][col]), kAmountPlaces);
            grid[r + 1][col] = Amount(s);
        }
    }
    for (QStringList& c : grid)
        if (IsTotalText(c[6])) c[3] = c[4] = c[5] = c[kMx3Balance] = QString();
    return grid;
}

QString Mx3ListItem(const QString& dm, int level, const QString& mc) {
    // Code "1001" at level 2 gives 4 characters, 10 blanks of padding and 4 of indent before the
    // name. A code longer than 14 characters is cut, so Mx3ItemCode can return a code whole up to
    // that length.
    return (dm + QString(14, QLatin1Char(' '))).left(14) + QString(2 * qMax(level, 0), QLatin1Char(' ')) + mc;
}

QString Mx3ItemCode(const QString& item) { return item.left(14).trimmed(); }

// Grid column c goes to sheet column c + 2, as sheet column 1 is a narrow margin, and grid row r
// goes to sheet row r + 5, as the titles take rows 4 and 5. With 3 children the debit analysis is
// in columns 12 to 14, the credit analysis in 15 to 17, and `last` is 17.
plat::Result FillMx3Sheet(plat::sheet::Sheet& sh, const Mx3SheetInput& in) {
    using plat::sheet::HAlign;
    using plat::sheet::Range;
    using plat::sheet::Style;
    const int n = in.children;
    const int last = 2 * n + 11;
    const int rows = int(in.grid.size()) + 4;
    plat::Result r = plat::Result::Ok();
    // Holds on to the first failure while the remaining steps still run, so the caller learns the
    // earliest cause.
    auto keep = [&r](const plat::Result& step) {
        if (r.ok && !step.ok) r = step;
    };

    const double widths[] = {1, 3, 3.5, 2.75, 2.75, 4.5, 4.5, 22.5};
    for (int c = 1; c <= 8; ++c) keep(sh.SetColumnWidth(c, widths[c - 1]));
    keep(sh.SetColumnWidths(9, last, 11.25));
    for (int row = 1; row <= rows; ++row) keep(sh.SetRowHeight(row, 20.15));
    // Rows 1 and 2 get their own heights after the loop, which would otherwise set them back to
    // the common one.
    keep(sh.SetRowHeight(1, 25));
    keep(sh.SetRowHeight(2, 8));
    keep(sh.ModifyStyle({1, 2, rows, last}, [](Style& s) {
        s.font.name = QStringLiteral("宋体");
        s.font.size = 9;
        s.halign = HAlign::Center;
        s.valign = plat::sheet::VAlign::Center;
    }));
    keep(sh.SetBorders({4, 2, rows, last}, plat::sheet::LineStyle::Thin));
    // Laid over the general centring above, so it has to follow it; the summary column gets its
    // left alignment in the same way further down.
    keep(sh.ModifyStyle({6, 9, rows, last}, [](Style& s) {
        s.halign = HAlign::Right;
        s.numberFormat = plat::sheet::kAmountFormat;
    }));

    const QStringList titles{"行号", "年", "月", "日", "凭证号", "附件数", "摘要", "借方", "贷方", "余额"};
    for (int i = 0; i < titles.size(); ++i) {
        keep(sh.SetText(4, i + 2, titles[i]));
        // Each fixed title spans rows 4 and 5, level with the analysis block, which needs row 4
        // for its heading and row 5 for the children's names.
        keep(sh.Merge({4, i + 2, 5, i + 2}));
    }
    if (n > 0) {
        keep(sh.SetText(4, 12, QStringLiteral("借方分析")));
        // With one child the heading covers a single cell and there is nothing to merge.
        if (n > 1) keep(sh.Merge({4, 12, 4, n + 11}));
        keep(sh.SetText(4, n + 12, QStringLiteral("贷方分析")));
        if (n > 1) keep(sh.Merge({4, n + 12, 4, last}));
        keep(sh.ModifyStyle({5, 12, 5, last}, [](Style& s) { s.wrap = true; }));
        const QStringList& head = in.grid.value(0);
        for (int c = 12; c <= last; ++c) {
            QString t = head.value(c - 2);
            // The side marks are dropped because the heading in row 4 already tells debit from
            // credit.
            t.remove(QStringLiteral("_j")).remove(QStringLiteral("_d"));
            keep(sh.SetText(5, c, t));
        }
    }
    keep(sh.ModifyStyle({6, 8, rows, 8}, [](Style& s) {
        s.wrap = true;
        s.halign = HAlign::Left;
    }));

    // Amounts, numbers and dates go in as numbers; the summary as text.
    for (int gr = 1; gr < in.grid.size(); ++gr) {
        const QStringList& cells = in.grid[gr];
        for (int c = 0; c < cells.size(); ++c) {
            const QString t = cells[c].trimmed();
            if (t.isEmpty()) continue;
            double v = 0;
            // Column 6 is the summary: one that reads "2024" must stay text and not become a
            // number.
            if (c != 6 && TryStrToFloat(t, v)) keep(sh.SetNumber(gr + 5, c + 2, v));
            else keep(sh.SetText(gr + 5, c + 2, cells[c]));
        }
        if (IsTotalText(cells.value(6)))
            keep(sh.ModifyStyle(Range::Cell(gr + 5, 8), [](Style& s) { s.halign = HAlign::Center; }));
    }

    keep(sh.SetText(1, 11, QStringLiteral("多栏明细账")));
    keep(sh.ModifyStyle(Range::Cell(1, 11), [](Style& s) {
        s.font.size = 16;
        s.font.bold = true;
    }));
    keep(sh.SetText(3, 2, QStringLiteral("单位名称：") + in.dwmc));
    QString item = in.accountItem;
    // Shortens the list item's padding: "1001" at level 1 has 12 blanks before its name, of which
    // 3 remain.
    item.replace(QString(10, QLatin1Char(' ')), QStringLiteral(" "));
    keep(sh.SetText(3, 9, QStringLiteral("会计科目：") + item));
    for (int c : {2, 9}) keep(sh.ModifyStyle(Range::Cell(3, c), [](Style& s) { s.halign = HAlign::Left; }));
    // The side not analysed is still written in full and merely gets width 0, so the column
    // positions are the same for every direction.
    if (n > 0 && in.direction == kMx3Credit) keep(sh.SetColumnWidths(12, n + 11, 0));
    if (n > 0 && in.direction == kMx3Debit) keep(sh.SetColumnWidths(n + 12, last, 0));

    // The page setup is a wish: the sheet stands without it.
    plat::sheet::PageSetup page = sh.GetPageSetup();
    page.titleRowFirst = 1;
    page.titleRowLast = 5;
    page.orientation = plat::sheet::Orientation::Landscape;
    page.zoom = 100;
    sh.SetPageSetup(page);
    return r;
}

// ---- The window -------------------------------------------------------------------------------

namespace {

// The frame without the totals-only view and without the month up-downs.
LedgerFrameLayout Mx3Layout() {
    LedgerFrameLayout l;
    l.name = "frmScMx3";
    l.title = QStringLiteral("多 栏 明 细 账");
    l.totalsOnly = false;
    l.monthUpDowns = false;
    return l;
}

}  // namespace

TfrmScMx3::TfrmScMx3(QWidget* parent) : TLedgerFrame(Mx3Layout(), dsZtScMx3, parent) {
    lblLoading->setText(QStringLiteral("正在装载数据，请稍候......"));
    rdoFX = new plat::RadioGroup(QStringLiteral("分析方向"), this);
    rdoFX->setObjectName("rdoFX");
    rdoFX->SetItems({QStringLiteral("借方"), QStringLiteral("贷方"), QStringLiteral("双方")}, 3);
    rdoFX->SetItemIndex(kMx3Both);
    rdoSort = new plat::RadioGroup(QString(), this);
    rdoSort->setObjectName("rdoSort");
    rdoSort->SetItems({QStringLiteral("按科目代码排序"), QStringLiteral("按科目名称排序")}, 1);
    rdoSort->SetItemIndex(kMx3ByCode);
    chkLockToZY = new QCheckBox(QStringLiteral("锁定至摘要列"), this);
    chkLockToZY->setObjectName("chkLockToZY");
    // Before the row's closing stretch.
    TopRow()->insertWidget(TopRow()->count() - 1, rdoFX);
    TopRow()->insertWidget(TopRow()->count() - 1, rdoSort);
    CaptionRow()->insertWidget(1, chkLockToZY);
    InstallLedgerGridLook(StringGrid1,
                          [](int col) { return col >= 7 ? LedgerCellKind::Amount : LedgerCellKind::Text; });

    connect(rdoFX, &plat::RadioGroup::Clicked, this, [this] { rdoFXClick(); });
    connect(rdoSort, &plat::RadioGroup::Clicked, this, [this] { rdoSortClick(); });
    connect(chkLockToZY, &QCheckBox::clicked, this, [this] { chkLockToZYClick(); });
    connect(btnToXLS, &QPushButton::clicked, this, [this] { WriteMx3Workbook(1); });
    // Runs last, when the controls created above exist; a virtual call made from here reaches this
    // class's overrides, which it could not do from the base constructor.
    ResetFrame();
}

TfrmScMx3::~TfrmScMx3() {
    QuitSpreadsheetApp(m_xls);
    // Clears the global pointer just when it refers to this window, so another instance stored
    // there is left alone.
    if (frmScMx3 == this) frmScMx3 = nullptr;
}

void TfrmScMx3::FormClose() {
    QuitSpreadsheetApp(m_xls);
    TLedgerFrame::FormClose();
}

// Drops the book and the column order together and lowers m_loaded, which turns the direction and
// sort clicks into no-ops and makes output refuse.
void TfrmScMx3::ResetWindow() {
    m_mx3 = Mx3Book();
    m_order.clear();
    m_loaded = false;
}

bool TfrmScMx3::OpenAccounts() {
    m_names.clear();
    Query all;
    if (!OpenQuery(all, m_set.dbName, QStringLiteral("select dm, mc from kjkmGL order by dm"))) return false;
    // Names are gathered from every account, leaves included, because a child is often a leaf and
    // the query below leaves those out.
    for (all->First(); !all->Eof(); all->Next()) m_names.insert(all->AsString("dm").trimmed(), all->AsString("mc"));
    // Only an account with accounts below it has analysis columns.
    return OpenQuery(m_accounts, m_set.dbName, QStringLiteral("select * from kjkmGL where not mj order by dm"));
}

QString TfrmScMx3::AccountItemText(const plat::Dataset& a) const {
    return Mx3ListItem(a.AsString("dm").trimmed(), a.AsInteger("jc"), a.AsString("mc"));
}

void TfrmScMx3::SetChosen() {
    // The message is for a chosen set whose account query is open but yielded no list item;
    // without a set or an open query it stays silent.
    if (m_set.dbName.isEmpty() || !m_accounts || !m_accounts->Active() || chkLstKjdm->count() > 0) return;
    plat::ShowMessage(QStringLiteral(
        "本账套没有多栏账！\r\r因为本账套的所有会计科目均无下级科目！\r\r而只有有下级的会计科目才会自动有多栏账；\r"
        "注：即便设置了辅助科目也不会有多栏账。"));
}

void TfrmScMx3::chkLstKjdmClick() {
    lblNOData->hide();
    QListWidgetItem* it = HighlightedUnticked(chkLstKjdm);
    if (!it) return;
    TakeClickedAccount(it);
    // Clearing first means that a refused period or a failed load shows an empty grid with the
    // no-data label, not the previous account's figures.
    ResetWindow();
    if (PeriodAccepted()) {
        const Mx3Account a{m_kjdm, m_set.kjgs, m_fx, m_set.beginYear, m_set.beginMonth, m_names};
        m_loaded = LoadMx3Book(m_set.dbName, a, edtY1->text(), m_mx3);
    }
    // The order matters: the header takes its columns from m_order, and the rows are then filled
    // into those columns.
    OrderChildren();
    ClearLedgerGrid(StringGrid1);
    BuildGridHeader();
    FillMx3Grid();
    lblLoading->hide();
    if (m_mx3.rows.empty()) lblNOData->show();
}

void TfrmScMx3::OrderChildren() {
    // Sorts a copy, so the code order in m_mx3 survives and switching back needs no reload.
    m_order = m_mx3.children;
    if (rdoSort->ItemIndex() == kMx3ByName) SortMx3ChildrenByName(m_order);
}

void TfrmScMx3::BuildGridHeader() {
    const int n = int(m_order.size());
    StringGrid1->hide();
    QList<int> widths;
    // Columns are first laid out for both sides; ApplyDirection then sets the titles and widths of
    // the chosen one.
    for (int c = 0; c < kMx3FixedCols + 2 * n; ++c) widths << Mx3ColumnWidth(c, n, kMx3Both);
    SetLedgerGridColumns(StringGrid1, Mx3Titles(m_order, kMx3Both), widths);
    ApplyDirection();
    StringGrid1->show();
    // Applies the lock setting again to the columns just rebuilt.
    chkLockToZYClick();
}

// Changes titles and widths but no data cell: hidden columns keep their amounts, so switching the
// direction needs no refill. An unset choice counts as both sides.
void TfrmScMx3::ApplyDirection() {
    const int n = int(m_order.size());
    const int direction = rdoFX->ItemIndex() < 0 ? kMx3Both : rdoFX->ItemIndex();
    const QStringList titles = Mx3Titles(m_order, direction);
    for (int c = kMx3FixedCols; c < kMx3FixedCols + 2 * n; ++c) {
        StringGrid1->SetCells(c, 0, titles[c]);
        StringGrid1->SetColWidths(c, Mx3ColumnWidth(c, n, direction));
    }
}

void TfrmScMx3::FillMx3Grid() {
    const QList<QStringList> rows =
        Mx3GridRows(m_mx3, m_order, edtM1->text().trimmed().toInt(), edtM2->text().trimmed().toInt());
    StringGrid1->hide();
    // Keeps at least one row under the titles, so an empty book still gives a grid of 2 rows.
    StringGrid1->SetRowCount(qMax(2, int(rows.size()) + 1));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) StringGrid1->SetCells(c, r + 1, rows[r][c]);
    StringGrid1->show();
}

void TfrmScMx3::rdoFXClick() {
    if (m_loaded) ApplyDirection();
}

void TfrmScMx3::rdoSortClick() {
    // With fewer than two children both orders are the same, and nothing needs rebuilding.
    if (!m_loaded || m_mx3.children.size() < 2) return;
    OrderChildren();
    ClearLedgerGrid(StringGrid1);
    BuildGridHeader();
    FillMx3Grid();
}

void TfrmScMx3::chkLockToZYClick() { LockToSummary(StringGrid1, chkLockToZY->isChecked()); }

bool TfrmScMx3::edtM1ExitMx3() {
    // False is returned for a month the frame's check rejects, and the caller then puts the focus
    // back. A valid month other than January is corrected here and returns true, so the operator
    // can move on.
    if (!edtM1Exit()) return false;
    const QString m = edtM1->text().trimmed();
    if (m == QStringLiteral("1") || m == QStringLiteral("01")) return true;
    plat::ShowMessage(QStringLiteral("[起始月] 必须是 1，否则多栏账数据可能会不正确！"));
    edtM1->setText(QStringLiteral("1"));
    // Repeats the frame's check so that it works with the corrected month, not the one typed.
    edtM1Exit();
    return true;
}

bool TfrmScMx3::eventFilter(QObject* watched, QEvent* event) {
    // The frame checks the first month when it is left; the start month follows.
    if (watched == edtM1 && IsFieldLeave(this, event)) {
        if (!edtM1ExitMx3()) RefocusField(edtM1);
        // Goes straight to the form's filter, past TLedgerFrame's, because the frame's check has
        // already run inside edtM1ExitMx3.
        return plat::Form::eventFilter(watched, event);
    }
    return TLedgerFrame::eventFilter(watched, event);
}

void TfrmScMx3::btnPrintClick() { WriteMx3Workbook(0); }

// Copies every cell with row 0 as the titles, columns of width 0 included, since FillMx3Sheet
// counts on both analysis blocks being there.
Mx3SheetInput TfrmScMx3::SheetInput() const {
    Mx3SheetInput in;
    for (int r = 0; r < StringGrid1->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < StringGrid1->ColCount(); ++c) cells << StringGrid1->Cells(c, r);
        in.grid << cells;
    }
    in.children = int(m_order.size());
    in.direction = rdoFX->ItemIndex() < 0 ? kMx3Both : rdoFX->ItemIndex();
    in.dwmc = m_set.dwmc;
    if (const QListWidgetItem* it = Highlighted(chkLstKjdm)) in.accountItem = it->text();
    return in;
}

void TfrmScMx3::WriteMx3Workbook(int mode) {
    if (!SetSelected()) {
        plat::ShowMessage(QStringLiteral("请先选择一个账套！"));
        return;
    }
    const QListWidgetItem* it = Highlighted(chkLstKjdm);
    if (!it) {
        plat::ShowMessage(QStringLiteral("请点击选择[不是勾选]一个科目！"));
        return;
    }
    // Title row plus two data rows is the least that is accepted; FillMx3Grid leaves 2 rows even
    // for an empty book, so a lower limit could not tell that case apart.
    if (StringGrid1->RowCount() < 3 || !m_loaded) {
        plat::ShowMessage(
            QStringLiteral("没有内容！注意操作顺序：\r\r1)输入年、起止月份后；\r2)还须再点击选择[不是勾选]一个科目"));
        return;
    }
    lblLoading->show();
    const bool exporting = mode == 1;
    const QString name = LedgerExportName(cmbZT->currentText().trimmed(), lblTitle->text(), {it->text()});
    if (!exporting) {
        // The preview is the workbook opened by the desktop's spreadsheet program.
        PrintScSheet(m_xls, name, [this](plat::sheet::Sheet& sheet) { return FillMx3Sheet(sheet, SheetInput()).ok; });
        lblLoading->hide();
        return;
    }
    const QString path = ChooseExportPath(name);
    // The path is asked for first, so cancelling the choice ends here without starting the
    // spreadsheet program.
    if (path.isEmpty() || !CreateSpreadsheetApp(m_xls, true, true)) {
        lblLoading->hide();
        return;
    }
    plat::sheet::Workbook& book = m_xls.Add();
    const plat::Result written = FillMx3Sheet(book.SheetAt(1), SheetInput());
    // A sheet that was not filled completely is not saved; both outcomes quit the spreadsheet
    // program before telling the operator.
    if (!written || !book.SaveAs(path)) {
        QuitSpreadsheetApp(m_xls);
        plat::ShowMessage(QStringLiteral("导出失败！"));
        lblLoading->hide();
        return;
    }
    QuitSpreadsheetApp(m_xls);
    plat::ShowMessage(QStringLiteral("导出完毕！"));
    lblLoading->hide();
}

}  // namespace lg
