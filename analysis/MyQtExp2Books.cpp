/*
 * Builds the Excel workbooks of one account set in memory and saves each in one step into the
 * chosen folder. An ExpZtRun is opened first, then loads its activity list, whose counts and
 * look-ups decide which general, detail and journal sheets exist; vouchers and report copies do
 * not use that list. Ledger workbooks share one path: a book query per sheet, LedgerSheet for the
 * frame, WriteBook to walk the rows, and Finish for the contents sheet and the save. A failed cell
 * write travels as ExpFail from Must to the catch of the book being written, which returns before
 * the save. With nothing to export, a result keeps its starting status, neither written nor
 * failed.
 */
#include "analysis/MyQtExp2Books.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <set>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "core/MyToXls.h"
#include "ledgers/MyDspPz.h"
#include "period/MyReportFiles.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Dialogs.h"
#include "platform/sheet/WriteSeam.h"
#include "platform/text/Gbk.h"

namespace lg {

using namespace plat::sheet;

namespace {

int g_failSaveIn = 0;  // the save that fails, counted down; 0 none

}  // namespace

namespace seam {
// Arms the countdown in g_failSaveIn for the lifetime of the object: 1 fails the next save, 2 lets
// one through and fails the second. The destructor puts back the value found here, so scopes can
// be nested, and saves made inside do not count against the outer one.
ScopedExpSaveFailure::ScopedExpSaveFailure(int nth) : m_previous(g_failSaveIn) { g_failSaveIn = nth; }
ScopedExpSaveFailure::~ScopedExpSaveFailure() { g_failSaveIn = m_previous; }
}  // namespace seam

// The rows must come sorted by kjdm, as LoadActivity reads them, because an account is counted
// whenever the code changes from the row before. Rows for 1001, 1122 and 1122 give rows 3 and km
// 2; unsorted, one account would be counted several times. An empty list leaves the counts as they
// start.
ExpCounts CountExpKms(const std::vector<ExpKmsRow>& kms) {
    ExpCounts c;
    QString previous;
    bool first = true;
    for (const ExpKmsRow& r : kms) {
        ++c.rows;
        // The flag makes the first row count even when its kjdm is empty and so equal to the fresh
        // `previous`.
        if (first || r.kjdm != previous) ++c.km;
        first = false;
        previous = r.kjdm;
        // The three counts below overlap and do not add up to rows: a row with kjsx 4 is in both
        // fz and sl, and one with kjsx 1 and fzsx 1 is in fz, sl and rjz. ExpMxBook and ExpRjzBook
        // use them as the expected number of sheets and skip the workbook when none are expected.
        if (r.kjsx != 0) ++c.fz;
        if (r.kjsx == 4 || r.fzsx == 1) ++c.sl;
        if (r.kjsx == 1 || r.kjsx == 2) ++c.rjz;
    }
    return c;
}

// Mode and box are joined into one two-digit key, so mode 2 with box 3 is case 23. The result is
// both the kind in messages and the last part of the file name. Box 1 of modes 1 to 3 has the same
// kind, so those modes write to the same path. A pair that has no box gives an empty string.
QString MxFileKind(int mode, int box) {
    switch (mode * 10 + box) {
    case 11:
    case 21:
    case 31: return QStringLiteral("明细账");
    case 12: return QStringLiteral("辅助账");
    case 22: return QStringLiteral("辅助账（三栏）");
    case 23: return QStringLiteral("辅助账（数量外币）");
    case 41: return QStringLiteral("明细账（三栏）");
    case 42: return QStringLiteral("明细账（数量外币）");
    default: return {};
    }
}

// Uses the same key as MxFileKind and covers the same eight pairs, so a box without a file kind
// has no caption either. A new pair has to be added to both, and to the plan table in ExpMxBook.
QString MxBoxCaption(int mode, int box) {
    switch (mode * 10 + box) {
    case 11:
    case 21: return QStringLiteral("明细账----------->会计科目、三栏");
    case 12: return QStringLiteral("辅助账----------->辅助科目、三栏、数量外币");
    case 22: return QStringLiteral("辅助账（三栏）--->辅助科目、三栏");
    case 23: return QStringLiteral("辅助账（数外）--->辅助科目、数量外币");
    case 31: return QStringLiteral("明细账----------->会计及辅助科目、三栏、数量外币");
    case 41: return QStringLiteral("明细账（三栏）--->会计及辅助科目、三栏");
    case 42: return QStringLiteral("明细账（数外）--->　　　辅助科目、数量外币");
    default: return {};
    }
}

// The folder is put in front as it stands, so it must already end with a separator; only the name
// part goes through CleanExportFileName. Set " 甲 ", year "2023" and kind "明细账" give
// "甲_2023_明细账.xlsx" behind the folder.
QString ExpBookPath(const QString& folder, const QString& ztName, const QString& yearText, const QString& kind) {
    return folder +
           CleanExportFileName(ztName.trimmed() + QLatin1Char('_') + yearText.trimmed() + QLatin1Char('_') +
                               kind.trimmed()) +
           QStringLiteral(".xlsx");
}

// Picks the generated reports of one set, year and month range by name alone. For set 3, year 2023
// and months 1 to 2, a name must begin with "报表_帐套3_2023" and contain "_202301.xls" or
// "_202302.xls". The underscore behind the set number keeps set 1 from taking the files of set 12.
// If month1 is above month2 nothing is picked.
QStringList ExpReportCopies(const QString& reportDir, qint64 ztId, const QString& yearText, int month1, int month2) {
    QStringList out;
    const QString year = yearText.trimmed();
    const QString prefix = QStringLiteral("报表_帐套%1_%2").arg(ztId).arg(year);
    for (const QString& name : GeneratedReportNames(reportDir, QString::number(ztId))) {
        if (!StartsWithCaseless(name, prefix)) continue;
        for (int m = month1; m <= month2; ++m) {
            // The month is padded to two digits, so 3 becomes "03". The tag is looked for anywhere
            // in the name, so names ending in ".xlsx" match as well.
            const QString tag = QStringLiteral("_%1%2.xls").arg(year).arg(m, 2, 10, QLatin1Char('0'));
            if (name.contains(tag, Qt::CaseInsensitive)) {
                out << name;
                // One matching month is enough; going on could list the same file twice.
                break;
            }
        }
    }
    return out;
}

// Ledger sheets are later inserted in front of these three, which end up blank at the back.
// AddKmListSheet depends on the number: it takes three sheets or fewer as "no data" and leaves the
// last three out of its list. The voucher workbook writes into the first of them instead.
void MakeNewExpWorkbook(Workbook& book) {
    while (book.SheetCount() < 3) book.AddSheet();
}

namespace {

// A write of the workbook layer that failed ends the workbook with its reason.
struct ExpFail {
    QString reason;
};
// Lets the writers be plain sequences of cell writes, with the first failure ending the workbook.
// Call it only below a try that catches ExpFail; each book method and AddKmListSheet has one. The
// saves stand after those blocks, so a throw skips them.
void Must(const Result& r) {
    if (!r) throw ExpFail{r.error};
}

const QString kDirDebit = QStringLiteral("余额方向：借方");
const QString kDirCredit = QStringLiteral("余额方向：贷方");
// Only fx 0 reads as debit; every other value gives the credit text.
QString DirectionText(int fx) { return fx == 0 ? kDirDebit : kDirCredit; }

// Handles 2 and 3 places by name and gives four decimals for every other setting, 0 and 1
// included.
QString DecimalsFormat(int places) {
    if (places == 2) return kAmountFormat;
    if (places == 3) return QStringLiteral("#,##0.000");
    return QStringLiteral("#,##0.0000");
}
const QString kRateFormat = QStringLiteral("#,##0.0000");

// Saves under a temporary name renamed into place (the layer's SaveAs), or fails as the test
// seam asks.
Result SaveBook(Workbook& book, const QString& path) {
    // The left test stops the countdown at 0, so once a save has been failed the later ones go
    // through. From 2, the first save lowers it to 1 and succeeds, and the second reaches 0 and
    // fails. The layer's own write failure is armed only around that one SaveAs.
    if (g_failSaveIn > 0 && --g_failSaveIn == 0) {
        plat::sheet::seam::ScopedWriteFailure fail(0);
        return book.SaveAs(path);
    }
    return book.SaveAs(path);
}

// A sheet name from a book's account (and subject): without the characters a name may not hold,
// at most 31 characters, and unique in the workbook (otherwise the layer's own name).
QString FreeSheetName(Workbook& book, QString name) {
    static const QString bad = QStringLiteral("[]:*?/\\");
    for (QChar c : bad) name.remove(c);
    // The cut to 31 characters comes before the search for a duplicate, so two long names that
    // agree in their first 31 characters are found to clash here. The second then gets the empty
    // name, as does a name made up only of forbidden characters or blanks.
    name = name.trimmed().left(31);
    if (name.isEmpty() || book.FindSheet(name)) return {};
    return name;
}

// Each new sheet goes to position 1 and pushes the earlier ones back, so sheets end up in the
// reverse of the order they were written. That is why the account and subject queries sort DESC:
// 1002 is written first, 1001 lands before it, and the finished workbook reads in ascending order.
Sheet& AddFrontSheet(Workbook& book, const QString& name) {
    Sheet& s = book.AddSheet(FreeSheetName(book, name), 1);
    book.SetActiveSheet(1);
    return s;
}

// ---------------------------------------------------------------- the ledger sheet frame

struct LedgerLook {
    // ZzLook, Mx3LLook, MxSLLook and RjzLook fill these fields by position. When the order changes
    // here, all four must change too; two numbers that trade places may still compile and only
    // show as wrong widths or heights.
    QString font;
    int size = 9;
    double rowHeight = 22.5;
    double zyWidth = 22.5;
    QString paper;
    bool landscape = false, centerH = false, centerV = false;
};

// The cells of a ledger sheet: the shared frame (title, unit, account and direction, column
// titles, borders, heights, widths, fonts and page setup) and the few looks its cells take.
class LedgerSheet {
public:
    // Each look is derived from the one before and interned at that moment, so later changes to
    // the same Style do not alter an id already taken: titleLeft is interned before the title is
    // centred. The local `cell` hides the member of that name, hence `this->cell`. lastCol is the
    // rightmost column of the sheet and headRows the number of column title rows.
    LedgerSheet(Workbook& book, Sheet& sheet, const LedgerLook& look, int lastCol, int headRows)
        : b(book), s(sheet), m_look(look), m_lastCol(lastCol), m_headRows(headRows) {
        Style base;
        base.font.name = look.font;
        base.font.size = look.size;
        plain = b.Intern(base);
        Style right = base;
        right.halign = HAlign::Right;
        plainRight = b.Intern(right);
        Style title = base;
        title.font.bold = true;
        title.font.size = look.size + 7;
        titleLeft = b.Intern(title);
        title.halign = HAlign::Center;
        titleCentre = b.Intern(title);
        Style cell = base;
        cell.borders = Borders::All(LineStyle::Thin);
        cell.valign = VAlign::Center;
        this->cell = b.Intern(cell);
        Style c = cell;
        c.halign = HAlign::Center;
        centre = b.Intern(c);
        c.wrap = true;
        centreWrap = b.Intern(c);
        Style w = cell;
        w.wrap = true;
        wrap = b.Intern(w);
        // Number builds on the member `cell`, so this has to come after that id is set.
        amount = Number(kAmountFormat);
        // The columns' font, set before any cell: every cell written carries its own look, so
        // the title keeps its size.
        Must(s.ModifyColumnStyle(1, lastCol, [&](Style& st) {
            st.font.name = look.font;
            st.font.size = look.size;
        }));
    }

    // Gives the bordered cell look with another number format, so number cells keep the font,
    // borders and vertical centring of the text cells beside them.
    StyleId Number(const QString& format) {
        Style st = b.StyleOf(cell);
        st.numberFormat = format;
        return b.Intern(st);
    }

    void Text(int row, int col, const QString& t, StyleId st) {
        // An empty text still sets the look; otherwise the cell would have no borders and leave a
        // gap in the table.
        if (t.isEmpty()) Must(s.SetCellStyle(row, col, st));
        else Must(s.SetText(row, col, t, st));
    }
    // Writes 0 as a number. Callers that want a zero left blank use Whole or choose Empty
    // themselves.
    void Num(int row, int col, double v, StyleId st) { Must(s.SetNumber(row, col, v, st)); }
    void Empty(int row, int col, StyleId st) { Must(s.SetCellStyle(row, col, st)); }
    // A whole number, empty when 0 (day, voucher number, attachments on opening rows).
    void Whole(int row, int col, int v, StyleId st) {
        if (v == 0) Empty(row, col, st);
        else Num(row, col, v, st);
    }

    // Rows 1 to 3: the title, the unit and the account with the direction in the last column.
    void Head(int titleCol, const QString& title, bool centred, const QString& dwmc, const QString& account, int fx) {
        Must(s.SetText(1, titleCol, title, centred ? titleCentre : titleLeft));
        Must(s.SetText(2, 2, QStringLiteral("单位名称：") + dwmc, plain));
        // AddKmListSheet reads this cell back from each data sheet and strips the label to get the
        // name for the contents. WriteMxSLSheet and WriteRjzSheet, which do not use Head, write
        // the same label into the same cell. Moving or rewording it means changing all of these
        // together.
        Must(s.SetText(3, 2, QStringLiteral("会计科目：") + account, plain));
        Must(s.SetText(3, m_lastCol, DirectionText(fx), plainRight));
    }
    void Titles(int row, const QStringList& titles) {
        // The titles start in column B, so a list of n titles ends in column n + 1: nine reach
        // column 10 and eighteen reach column 19, the last columns their sheets pass to the
        // constructor.
        for (int i = 0; i < titles.size(); ++i) Text(row, 2 + i, titles[i], centre);
    }

    // Heights, the frame's widths of A to G and the page setup.
    void Finish(int lastRow, bool noFjs) {
        // Row 1 keeps its own height because the title font is larger than the rest. lastRow is
        // the last row written, which callers get as WriteBook's result minus 1.
        for (int r = 2; r <= lastRow; ++r) Must(s.SetRowHeight(r, m_look.rowHeight));
        Must(s.SetColumnWidth(1, 1));
        Must(s.SetColumnWidth(2, 3.5));
        Must(s.SetColumnWidth(3, 2.75));
        Must(s.SetColumnWidth(4, 2.75));
        Must(s.SetColumnWidth(5, 4.5));
        // The attachments are written in any case; a width of 0 only hides their column.
        Must(s.SetColumnWidth(6, noFjs ? 0 : 3.13));
        Must(s.SetColumnWidth(7, m_look.zyWidth));
        // Each step of the page setup on its own: one the sheet refuses leaves the others.
        PageSetup p = s.GetPageSetup();
        p.titleRowFirst = 1;
        // Rows 1 to 3 and the column titles repeat on each printed page: up to row 4 with one
        // title row, up to row 5 on the quantity sheets with two.
        p.titleRowLast = 3 + m_headRows;
        // A paper name for which ExpPaperCode gives 0 leaves the paper size of the sheet as it is.
        if (const int code = ExpPaperCode(m_look.paper)) p.paperSize = code;
        p.orientation = m_look.landscape ? Orientation::Landscape : Orientation::Portrait;
        p.centerHorizontally = m_look.centerH;
        p.centerVertically = m_look.centerV;
        // Unlike the cell writes this does not go through Must, so a page setting that is refused
        // does not cost the operator the workbook.
        s.SetPageSetup(p);
    }

    // Both are references, so the workbook and the sheet have to outlive this object. The sheet
    // writers keep it as a local for the length of one sheet.
    Workbook& b;
    Sheet& s;
    StyleId plain, plainRight, titleLeft, titleCentre, cell, centre, centreWrap, wrap, amount;

private:
    LedgerLook m_look;
    int m_lastCol, m_headRows;
};

LedgerLook ZzLook(const ExpAllSettingsRecord& e) {
    return {e.FontName_ZZ, e.FontSize_ZZ,   e.RowHeight_ZZ,   e.ColWidth_ZY_ZZ,
            e.Paper_ZZ,    e.PageOrient_ZZ, e.PageCenterH_ZZ, e.PageCenterV_ZZ};
}
LedgerLook Mx3LLook(const ExpAllSettingsRecord& e) {
    return {e.FontName_MX_3L, e.FontSize_MX_3L,   e.RowHeight_MX_3L,   e.ColWidth_ZY_MX_3L,
            e.Paper_MX_3L,    e.PageOrient_MX_3L, e.PageCenterH_MX_3L, e.PageCenterV_MX_3L};
}
LedgerLook MxSLLook(const ExpAllSettingsRecord& e) {
    return {e.FontName_MX_SL, e.FontSize_MX_SL,   e.RowHeight_MX_SL,   e.ColWidth_ZY_MX_SL,
            e.Paper_MX_SL,    e.PageOrient_MX_SL, e.PageCenterH_MX_SL, e.PageCenterV_MX_SL};
}
LedgerLook RjzLook(const ExpAllSettingsRecord& e) {
    return {e.FontName_RJZ, e.FontSize_RJZ,   e.RowHeight_RJZ,   e.ColWidth_ZY_rjz,
            e.Paper_RJZ,    e.PageOrient_RJZ, e.PageCenterH_RJZ, e.PageCenterV_RJZ};
}

// The account of a sheet (a row of kjkmGL or kjkmEndALL) and its subject.
struct ExpKm {
    // dm is the account code and mc its name. sx steers which sheets an account gets: 1 and 2
    // select it for the journal, 4 gives it quantity sheets, and 0 means an account sheet without
    // subjects in modes 3 and 4. fx is the balance direction that DirectionText prints.
    QString dm, mc;
    int sx = 0, fx = 0;
};
struct ExpFz {
    // id is compared with fzdm1 of the activity rows in HasPair. An sx of 1 selects the sheets
    // with foreign amount and rate, and bh is read here but filtered in the SQL. dwmc stays empty
    // when the query does not select it.
    qint64 id = 0;
    int bh = 0, sx = 0;
    QString mc, dwmc;
};

// Nine titles for columns 2 to 10, shared by WriteZzSheet and WriteMx3LSheet, whose frames both
// end at column 10.
const QStringList kLedgerTitles = {QStringLiteral("年"),     QStringLiteral("月"),   QStringLiteral("日"),
                                   QStringLiteral("凭证号"), QStringLiteral("附件"), QStringLiteral("摘要"),
                                   QStringLiteral("借方"),   QStringLiteral("贷方"), QStringLiteral("余额")};

}  // namespace

// ---------------------------------------------------------------- the contents sheet

Result AddKmListSheet(Workbook& book) {
    // Taken before the contents sheet is added, so n is the three blank sheets plus the data
    // sheets. With no data sheet there is nothing to list, and that counts as success.
    const int n = book.SheetCount();
    if (n <= 3) return Result::Ok();
    try {
        Sheet& s = book.AddSheet(FreeSheetName(book, QStringLiteral("目录")), 1);
        Style base;
        Style big = base;
        big.font.size = 16;
        Must(s.SetText(2, 3, QStringLiteral("本表导出的科目清单"), book.Intern(big)));
        Must(s.SetRowHeight(2, 22.5));
        Style table = base;
        table.font.size = 9;
        table.borders = Borders::All(LineStyle::Thin);
        const StyleId cell = book.Intern(table);
        table.halign = HAlign::Center;
        const StyleId centre = book.Intern(table);
        Must(s.SetText(4, 2, QStringLiteral("序号"), centre));
        Must(s.SetText(4, 3, QStringLiteral("科目名称"), cell));
        Must(s.SetText(4, 4, QStringLiteral("对应sheet"), cell));
        Must(s.SetRowHeight(4, 18));
        Must(s.SetColumnWidth(3, 40));
        // The contents stand first now: the data sheets are sheets 2 to n - 2.
        for (int k = 2; k <= n - 2; ++k) {
            // With n = 5 there are two data sheets. They stand at positions 2 and 3 once the
            // contents are in front, which is the range 2 to n - 2, and the blank sheets follow at
            // 4 to 6.
            const Sheet& data = book.SheetAt(k);
            // Every ledger sheet writer puts its account text in this cell, with the subject
            // behind it where there is one, so the list can be made without knowing which kind of
            // sheet it reads.
            QString name = data.Text(3, 2).trimmed();
            name.remove(QStringLiteral("会计科目："));
            // Sheet 2 goes to row 5, right below the titles in row 4, with number 1; sheet 3 goes
            // to row 6 with number 2.
            Must(s.SetNumber(k + 3, 2, k - 1, centre));
            Must(s.SetText(k + 3, 3, name, cell));
            Must(s.SetText(k + 3, 4, data.Name(), cell));
            Must(s.SetRowHeight(k + 3, 18));
        }
        Must(s.ModifyColumnStyle(2, 2, [](Style& st) { st.halign = HAlign::Center; }));
        PageSetup p = s.GetPageSetup();
        p.titleRowFirst = 1;
        p.titleRowLast = 4;
        s.SetPageSetup(p);
        // The last list row is n + 1, so the hints start clear of the list however long it is.
        // With n = 5 the list ends in row 6, m is 10 and the first hint stands in row 11. The
        // green look covers rows m to m + 12, gaps between the hints included.
        const int m = n + 5;
        const struct {
            int at;
            const char* text;
        } hints[] = {{1, "▲一次性编制账页页码、并全部打印的方法："},
                     {2, "　注：WPS可能没有该功能、而不同版本的Excel在操作上可能略有不同"},
                     {4, "─→右键点击最下方任一个sheet"},
                     {5, "─→选择：选定全部工作表"},
                     {6, "─→选择最上方菜单的“视图”　　─→页眉和页脚"},
                     {7, "─→在页眉处选择：第１页，共？页─→确定"},
                     {8, "─→选择最上方菜单的“文件”　　─→打印预览"},
                     {9, "─→选择“下一页”“上一页”即可看到效果，并可选择“打印”"},
                     {11, "　注：实际打印前，可将这些说明性文字删除。"}};
        Style hint = base;
        hint.font.size = 9;
        hint.font.color = Color::FromBgr(32768);
        const StyleId green = book.Intern(hint);
        for (int r = m; r <= m + 12; ++r)
            for (int c = 2; c <= 4; ++c) Must(s.SetCellStyle(r, c, green));
        for (const auto& h : hints) Must(s.SetText(m + h.at, 3, QString::fromUtf8(h.text), green));
        book.SetActiveSheet(1);
    } catch (const ExpFail& f) {
        return Result::Fail(f.reason);
    }
    return Result::Ok();
}

// ---------------------------------------------------------------- one set's run

struct ExpZtRun::Impl {
    // A copy, set by the constructor, so later changes to the caller's job do not reach a running
    // export.
    ExpJob job;
    Connection conn;
    // Filled by LoadActivity and sorted by kjdm. While it is empty the general ledger, detail and
    // journal methods write no workbook, so LoadActivity has to run before them; ExpPzBook needs
    // only the open connection.
    std::vector<ExpKmsRow> kms;
    ExpCounts counts;
    // Look-ups of the activity list.
    std::unordered_set<QString> kjdms;
    // Account code with subject id. HasPair asks here before a subject's book is opened, which
    // avoids a query and an empty sheet for each combination without activity.
    std::set<std::pair<QString, qint64>> pairs;

    const ExpAllSettingsRecord& E() const { return job.settings; }
    const ExpProgress& P() const { return job.progress; }
    bool HasKjdm(const QString& dm) const { return kjdms.count(dm) > 0; }
    bool HasPair(const QString& dm, qint64 fz) const { return pairs.count({dm, fz}) > 0; }

    // Closes what q held, then hands over the new data set only once it has opened; on failure it
    // returns false with the reason in error. The binds fill the question marks in order, and p1
    // to p3 are passed on to the data set as separate text parameters.
    bool Open(Query& q, const QString& sql, const QVariantList& binds, QString& error, const QString& p1 = {},
              const QString& p2 = {}, const QString& p3 = {}) {
        if (!conn) {
            error = QStringLiteral("账套文件未打开");
            return false;
        }
        CloseQuery(q);
        auto ds = std::make_unique<plat::Dataset>();
        Result r = ds->Open(*conn, sql, binds, {p1, p2, p3});
        if (!r) {
            error = r.error;
            return false;
        }
        q = std::move(ds);
        return true;
    }
    // Uses the connection without testing it. The book methods each run a query through Open
    // first, which does test it, and return when that fails.
    bool OpenBook(Query& q, const QString& query, const LedgerBookRange& range, QString& error) {
        if (!OpenLedgerBookOn(q, *conn, query, range)) {
            error = QStringLiteral("无法读取账簿 %1").arg(query);
            return false;
        }
        return true;
    }
    LedgerBookRange Range(const QString& low, const QString& high) const {
        return {low, high, job.yearText, job.month1, job.month2, std::nullopt};
    }

    // Takes the result by value and changes only status and error, so the kind and any path
    // already set stay in it for the caller's message.
    ExpBookResult Fail(ExpBookResult r, const QString& why) {
        r.status = ExpBookResult::Failed;
        r.error = why;
        return r;
    }
    // W3: the contents sheet for a ledger workbook, then one save into place.
    ExpBookResult Finish(Workbook& book, ExpBookResult r, bool ledger) {
        // The contents come last because they list the finished data sheets and are inserted in
        // front of them. The voucher workbook passes false, as it has no account sheets to list.
        // r.path must be set before this call, and the status becomes Written only after the save
        // has succeeded.
        if (ledger) {
            if (Result c = AddKmListSheet(book); !c) return Fail(r, c.error);
        }
        book.SetActiveSheet(1);
        if (Result s = SaveBook(book, r.path); !s) return Fail(r, s.error);
        r.status = ExpBookResult::Written;
        P().Full(2);
        return r;
    }

    // The sheets: WriteZzSheet, WriteMx3LSheet (forms 0-2), WriteMxSLSheet (forms 1, 2),
    // WriteRjzSheet (forms 0-3).
    void WriteZzSheet(Workbook& book, Sheet& s, plat::Dataset& rows, const ExpKm& km);
    void WriteMx3LSheet(Workbook& book, Sheet& s, plat::Dataset& rows, const ExpKm& km, const ExpFz* fz, int form);
    void WriteMxSLSheet(Workbook& book, Sheet& s, plat::Dataset& rows, const ExpKm& km, const ExpFz& fz, int form);
    void WriteRjzSheet(Workbook& book, Sheet& s, plat::Dataset& rows, const ExpKm& km, const ExpFz& fz, int form);

    ExpBookResult ExpPzBook();
    ExpBookResult ExpZzBook();
    ExpBookResult ExpMxBook(int mode, int box);
    ExpBookResult ExpRjzBook();
};

// Only stores the job. Open must succeed before LoadActivity or any workbook method can read data;
// CopyBbBooks works on files alone.
ExpZtRun::ExpZtRun(const ExpJob& job) : d(new Impl) { d->job = job; }
ExpZtRun::~ExpZtRun() {
    // Every query is a local of the method that opened it, so none is still held by this object
    // when the connection closes.
    CloseConnection(d->conn);
    delete d;
}

bool ExpZtRun::Open(QString& error) { return OpenConnectionQuiet(d->conn, d->job.zt.dbName, error); }

// Collects every account and subject pair found in yeGL or pzGL for the months. UNION drops
// repeats and keeps a pair that occurs in only one of the two, so a subject without vouchers can
// still get a sheet. The ORDER BY is what CountExpKms needs. The lists are cleared first, so a
// second call does not add to the first.
bool ExpZtRun::LoadActivity(QString& error) {
    d->kms.clear();
    d->kjdms.clear();
    d->pairs.clear();
    Query q;
    const QString sql = QStringLiteral(
        "SELECT DISTINCT kjdm, fzdm1, kjsx, fzsx FROM ("
        "SELECT kjdm, fzdm1, kjsx, fzsx FROM yeGL WHERE year = ? AND month >= ? AND month <= ? "
        "UNION SELECT kjdm, fzdm1, kjsx, fzsx FROM pzGL WHERE year = ? AND month >= ? AND month <= ?) "
        "ORDER BY kjdm, fzdm1");
    const int y = d->job.Year();
    // Year and months are given twice because each half of the UNION has its own three question
    // marks.
    if (!d->Open(q, sql, {y, d->job.month1, d->job.month2, y, d->job.month1, d->job.month2}, error)) return false;
    const int kjdm = q->FieldIndex("kjdm"), fzdm1 = q->FieldIndex("fzdm1"), kjsx = q->FieldIndex("kjsx"),
              fzsx = q->FieldIndex("fzsx");
    for (q->First(); !q->Eof(); q->Next()) {
        ExpKmsRow r{q->AsString(kjdm), q->AsLargeInt(fzdm1), int(q->AsInteger(kjsx)), int(q->AsInteger(fzsx))};
        // Both look-ups are filled before the row is moved into the list; after the move its kjdm
        // could no longer be relied on.
        d->kjdms.insert(r.kjdm);
        d->pairs.insert({r.kjdm, r.fzdm1});
        d->kms.push_back(std::move(r));
    }
    d->counts = CountExpKms(d->kms);
    return true;
}

const std::vector<ExpKmsRow>& ExpZtRun::Activity() const { return d->kms; }
const ExpCounts& ExpZtRun::Counts() const { return d->counts; }
ExpBookResult ExpZtRun::ExpPzBook() { return d->ExpPzBook(); }
ExpBookResult ExpZtRun::ExpZzBook() { return d->ExpZzBook(); }
ExpBookResult ExpZtRun::ExpMxBook(int mode, int box) { return d->ExpMxBook(mode, box); }
ExpBookResult ExpZtRun::ExpRjzBook() { return d->ExpRjzBook(); }

// Each report has its own result, and one that cannot be copied does not keep the rest from being
// tried. The bar moves on either way. An empty list is returned when no report matches.
std::vector<ExpBookResult> ExpZtRun::CopyBbBooks() {
    std::vector<ExpBookResult> out;
    const ExpJob& j = d->job;
    const QStringList names = ExpReportCopies(j.reportDir, j.zt.id, j.yearText, j.month1, j.month2);
    d->P().Range(2, int(names.size()));
    for (const QString& name : names) {
        ExpBookResult r;
        r.kind = name;
        r.path = j.folder + name;
        // Folder and name are joined without a separator, here and for the target, so both folders
        // must end with one.
        const QString from = j.reportDir + name;
        // Copied beside the target and renamed into place, as the workbooks are.
        const QString part = r.path + QStringLiteral(".part");
        // QFile::copy does not overwrite, so a part file left by an interrupted run would make the
        // copy fail.
        QFile::remove(part);
        if (!QFile::copy(from, part)) {
            r.status = ExpBookResult::Failed;
            r.error = QStringLiteral("无法复制“%1”").arg(from);
        } else if (!QFile::rename(part, r.path)) {
            // QFile::rename does not replace an existing file either, so a target that appeared in
            // the meantime is kept and this report fails. The part file is removed so that it does
            // not stay in the operator's folder.
            QFile::remove(part);
            r.status = ExpBookResult::Failed;
            r.error = QStringLiteral("无法写入“%1”").arg(r.path);
        } else {
            r.status = ExpBookResult::Written;
        }
        out.push_back(r);
        d->P().Step(2);
    }
    return out;
}

// ---------------------------------------------------------------- vouchers

namespace {

struct ExpPzLine {
    // readLine fills this struct by position. The order of the members must follow it, because two
    // integers or two texts that change places would still compile.
    int year, month, day, pzh, fjs;
    QString zgRen, jzRen, shRen, zdRen, zy, kjdm, kjkmmc, fzkmmc;
    double jfsl, dfsl, jfje, dfje;
};

}  // namespace

// Reads two queries side by side: heads has one row per voucher with its totals, lines has the
// voucher lines of one month. Each voucher is cut into pages of L lines, and each page becomes a
// block of 14 sheet rows in columns 2 to 8. Column looks and page breaks are set once all blocks
// are written.
ExpBookResult ExpZtRun::Impl::ExpPzBook() {
    ExpBookResult res;
    res.kind = kExpKindPz;
    const ExpAllSettingsRecord& e = E();
    const int year = job.Year();
    QString error;
    Query heads;
    if (!Open(heads,
              QStringLiteral("SELECT year, month, pzh, count(*) AS zsPzh, sum(jfje) AS jfHJ, sum(dfje) AS dfHJ "
                             "FROM pzGL WHERE year = ? AND month >= ? AND month <= ? "
                             "GROUP BY year, month, pzh ORDER BY year, month, pzh"),
              {year, job.month1, job.month2}, error))
        return Fail(res, error);
    // No vouchers is not a failure: the operator is told, and the result goes back without a path
    // or an error.
    if (heads->IsEmpty()) {
        plat::ShowMessage(QStringLiteral("【%1 年 %2 至 %3 月】没有凭证数据，没有导出！")
                              .arg(job.yearText.trimmed())
                              .arg(job.month1)
                              .arg(job.month2));
        return res;
    }
    const QString fields = QStringLiteral("year, month, day, pzh, fjs, zgRen, jzRen, shRen, zdRen, zy, kjdm, kjkmmc, ");
    QString sql;
    // Both forms deliver the same column names, so readLine serves either. The merged form adds up
    // lines of a voucher that share account and summary: debits of 100 and 200 become one line of
    // 300. It leaves subject and quantity empty. Its sort puts lines without a credit first, since
    // (sum(dfje) <> 0) is 0 for them, and min(id) settles ties by the earliest line.
    if (!e.Merge_PZ)
        sql = QStringLiteral("SELECT ") + fields +
              QStringLiteral(
                  "fzkmmc1, jfsl, dfsl, jfje, dfje FROM A4 WHERE month >= ? AND month <= ? "
                  "ORDER BY year, month, pzh, ") +
              VoucherLineOrder();
    else
        sql = QStringLiteral("SELECT ") + fields +
              QStringLiteral(
                  "'' AS fzkmmc1, 0 AS jfsl, 0 AS dfsl, sum(jfje) AS jfje, sum(dfje) AS dfje FROM A4 "
                  "WHERE month >= ? AND month <= ? "
                  "GROUP BY year, month, day, pzh, fjs, zgRen, jzRen, shRen, zdRen, zy, kjdm, kjkmmc "
                  "ORDER BY year, month, pzh, (sum(dfje) <> 0), sum(dfje), sum(jfje), min(id)");
    // The lines are read a month at a time, so that a year of vouchers is never held at once.
    Query lines;
    int linesMonth = 0;
    auto openMonth = [&](int month) {
        linesMonth = month;
        // The same month is bound to both ends of the range. The year is not in the WHERE clause;
        // it goes along as the third text parameter.
        return Open(lines, sql, {month, month}, error, QStringLiteral("0"), QStringLiteral("z"), QString::number(year));
    };
    heads->First();
    if (!openMonth(int(heads->AsInteger("month")))) return Fail(res, error);

    res.path = ExpBookPath(job.folder, job.zt.name, job.yearText, kExpKindPz);
    Workbook book;
    MakeNewExpWorkbook(book);
    try {
        // Six is the most lines a block can hold. From r0, four head rows and the titles take
        // offsets 0 to 4, six lines take 5 to 10, the total 11 and the signatures 12, which leaves
        // offset 13 as the gap. With a larger L the signatures would run into the next block.
        const int L = std::clamp(e.LnsPerSht_PZ, 3, 6);
        const int perPage = std::clamp(e.ShtsPerPg_PZ, 1, 2);
        // Whole blocks only: 100 rows per sheet give 7 blocks, or 98 rows. At least one block is
        // allowed, so the loop below can always place a page.
        int blocksPerSheet = std::max(1, job.rowsPerSheet / 14);
        Style base;
        base.font.name = e.FontName_PZ;
        base.font.size = e.FontSize_PZ;
        const StyleId plain = book.Intern(base);
        Style st = base;
        st.font.bold = true;
        st.font.size = e.FontSize_PZ + 7;
        const StyleId title = book.Intern(st);
        // st is copied afresh from base or cell before each variation; otherwise the bold and
        // larger title font would carry over into the looks that follow.
        st = base;
        st.halign = HAlign::Right;
        const StyleId right = book.Intern(st);
        st = base;
        st.halign = HAlign::Center;
        const StyleId centred = book.Intern(st);
        Style cell = base;
        cell.borders = Borders::All(LineStyle::Thin);
        cell.valign = VAlign::Center;
        const StyleId box = book.Intern(cell);
        st = cell;
        st.halign = HAlign::Center;
        const StyleId boxCentre = book.Intern(st);
        st = cell;
        st.wrap = true;
        const StyleId boxWrap = book.Intern(st);
        st = cell;
        st.numberFormat = DecimalsFormat(e.DotSL_PZ);
        const StyleId quantity = book.Intern(st);
        st = cell;
        st.numberFormat = kAmountFormat;
        const StyleId amount = book.Intern(st);

        // Looked up once, from the first month's lines. The indexes stay right for later months
        // because openMonth runs the same SQL each time.
        const int iYear = lines->FieldIndex("year"), iMonth = lines->FieldIndex("month"),
                  iDay = lines->FieldIndex("day"), iPzh = lines->FieldIndex("pzh"), iFjs = lines->FieldIndex("fjs"),
                  iZg = lines->FieldIndex("zgRen"), iJz = lines->FieldIndex("jzRen"), iSh = lines->FieldIndex("shRen"),
                  iZd = lines->FieldIndex("zdRen"), iZy = lines->FieldIndex("zy"), iKjdm = lines->FieldIndex("kjdm"),
                  iKjmc = lines->FieldIndex("kjkmmc"), iFz = lines->FieldIndex("fzkmmc1"),
                  iJfsl = lines->FieldIndex("jfsl"), iDfsl = lines->FieldIndex("dfsl"),
                  iJfje = lines->FieldIndex("jfje"), iDfje = lines->FieldIndex("dfje");
        auto readLine = [&](const plat::Dataset& q) {
            return ExpPzLine{int(q.AsInteger(iYear)), int(q.AsInteger(iMonth)), int(q.AsInteger(iDay)),
                             int(q.AsInteger(iPzh)),  int(q.AsInteger(iFjs)),   q.AsString(iZg),
                             q.AsString(iJz),         q.AsString(iSh),          q.AsString(iZd),
                             q.AsString(iZy),         q.AsString(iKjdm),        q.AsString(iKjmc),
                             q.AsString(iFz),         q.AsFloat(iJfsl),         q.AsFloat(iDfsl),
                             q.AsFloat(iJfje),        q.AsFloat(iDfje)};
        };

        // The columns' font, before any cell, so that the titles keep their size.
        auto startSheet = [&](Sheet& sh) {
            Must(sh.ModifyColumnStyle(1, 8, [&](Style& x) {
                x.font.name = e.FontName_PZ;
                x.font.size = e.FontSize_PZ;
            }));
            return &sh;
        };
        int sheetNo = 1;
        Sheet* s = startSheet(book.SheetAt(1));
        int k = 0;                  // blocks on the current sheet
        std::vector<int> blocksOf;  // per sheet, for the looks set at the end
        // breaks and k describe the sheet being filled. When it is full both are pushed to the
        // lists together, so entry i of blocksOf and of breaksOf belongs to sheet i + 1.
        QVector<int> breaks;        // of the current sheet
        std::vector<QVector<int>> breaksOf;
        // The sheet's columns, fonts, block looks and page setup, once its blocks are written.
        auto finishSheet = [&](Sheet& sh, int blocks, QVector<int> pageBreaks) {
            // Fills up the last page when an odd number of blocks would leave it half empty and
            // vertical centring would move the voucher to the middle. With 3 blocks, rows 43 to 55
            // get the voucher height, the dot in row 55 gives the empty half some content, and a
            // break is added before row 56.
            if (blocks % 2 == 1 && e.PageCenterV_PZ) {
                for (int r = 14 * blocks + 1; r <= 14 * blocks + 13; ++r) Must(sh.SetRowHeight(r, e.RowHeight_PZ));
                Must(sh.SetText(14 * blocks + 13, 1, QStringLiteral("."), plain));
                pageBreaks << 14 * (blocks + 1);
            }
            Must(sh.AddPageBreaksBefore(pageBreaks));
            Must(sh.SetColumnWidth(1, 0.35));
            // A column that is switched off is still written and only gets width 0, so columns 2
            // to 8 keep their places whatever the settings are.
            Must(sh.SetColumnWidth(3, e.CodeCol_PZ ? 8 : 0));
            Must(sh.SetColumnWidth(5, e.FzCol_PZ ? 15 : 0));
            Must(sh.SetColumnWidth(6, e.SLCol_PZ ? e.ColWidth_SL_PZ : 0));
            // With all three optional columns hidden, summary and account name each get 5 more to
            // use part of the room.
            const bool none = !e.CodeCol_PZ && !e.FzCol_PZ && !e.SLCol_PZ;
            Must(sh.SetColumnWidth(2, e.ColWidth_ZY_PZ + (none ? 5 : 0)));
            Must(sh.SetColumnWidth(4, e.ColWidth_kjmc_PZ + (none ? 5 : 0)));
            Must(sh.SetColumnWidth(7, 10.25));
            Must(sh.SetColumnWidth(8, 10.25));
            PageSetup p = sh.GetPageSetup();
            p.rightMargin = 15;
            // The left margin is changed only when at least two optional columns are shown;
            // otherwise it stays as the sheet has it.
            if (int(e.CodeCol_PZ) + int(e.FzCol_PZ) + int(e.SLCol_PZ) >= 2) p.leftMargin = 15;
            p.orientation = e.PageOrient_PZ ? Orientation::Landscape : Orientation::Portrait;
            p.centerHorizontally = e.PageCenterH_PZ;
            p.centerVertically = e.PageCenterV_PZ;
            if (const int code = ExpPaperCode(e.Paper_PZ)) p.paperSize = code;
            sh.SetPageSetup(p);
        };

        P().Range(2, heads->RecordCount());
        lines->First();
        std::vector<ExpPzLine> own;
        for (heads->First(); !heads->Eof(); heads->Next()) {
            const int hy = int(heads->AsInteger("year")), hm = int(heads->AsInteger("month")),
                      hp = int(heads->AsInteger("pzh"));
            const double jfHJ = heads->AsFloat("jfHJ"), dfHJ = heads->AsFloat("dfHJ");
            // The heads are sorted by year and month, so each month is opened once, when its first
            // voucher comes up. Here, inside the try, a failed query is thrown as ExpFail and ends
            // the workbook like a failed cell write.
            if (hm != linesMonth && !openMonth(hm)) throw ExpFail{error};
            P().Text(3, QStringLiteral("→%1.%2#%3").arg(hy).arg(hm).arg(hp));
            own.clear();
            // The lines come in the vouchers' order: this voucher's are the next ones.
            while (!lines->Eof()) {
                const int ly = int(lines->AsInteger(iYear)), lm = int(lines->AsInteger(iMonth)),
                          lp = int(lines->AsInteger(iPzh));
                if (std::tie(ly, lm, lp) > std::tie(hy, hm, hp)) break;
                if (std::tie(ly, lm, lp) == std::tie(hy, hm, hp)) own.push_back(readLine(*lines));
                lines->Next();
            }
            // A voucher in pzGL for which A4 gives no line gets no block.
            if (own.empty()) continue;
            const int n = int(own.size());
            // Rounds up: 7 lines with L = 5 give (7 + 4) / 5 = 2 pages, the second with 2 lines
            // and 3 empty rows.
            const int pages = (n + L - 1) / L;
            for (int page = 0; page < pages; ++page) {
                // Tested before a block is written, not after, so no empty sheet is added when the
                // last voucher just fills one. The pages of one voucher may therefore be spread
                // over two sheets.
                if (k == blocksPerSheet) {
                    // The sheet is full: the vouchers go on in a further sheet.
                    blocksOf.push_back(k);
                    // Hands the breaks to the list and leaves an empty vector for the next sheet.
                    breaksOf.push_back(std::exchange(breaks, {}));
                    ++sheetNo;
                    // The new sheet goes in right behind the last voucher sheet and ahead of the
                    // blank ones. finishSheet counts on this, since it finds the voucher sheets at
                    // positions 1, 2, 3 and so on.
                    s = startSheet(book.AddSheet(FreeSheetName(book, QStringLiteral("凭证(%1)").arg(sheetNo)),
                                                 book.SheetCount() >= sheetNo ? sheetNo : 0));
                    k = 0;
                }
                // Blocks start 14 rows apart: k = 0 gives row 1 and k = 2 gives row 29.
                const int r0 = 14 * k + 1;
                // Date, voucher number, attachments and signatures of a page come from the first
                // line on that page.
                const ExpPzLine& head = own[size_t(page * L)];
                P().Range(3, n);
                Must(s->SetText(r0 + 1, 4, QStringLiteral("记  账  凭  证"), title));
                Must(s->SetText(r0 + 2, 8, QStringLiteral("凭证号：%1(%2/%3)").arg(head.pzh).arg(page + 1).arg(pages),
                                right));
                Must(s->SetText(r0 + 3, 2, QStringLiteral("单位名称：") + job.zt.dwmc, plain));
                Must(s->SetText(r0 + 3, 4, QStringLiteral("%1年%2月%3日").arg(head.year).arg(head.month).arg(head.day),
                                centred));
                Must(s->SetText(r0 + 3, 8, QStringLiteral("附件数：%1").arg(head.fjs), right));
                const QStringList titles = {QStringLiteral("摘要"),       QStringLiteral("科目代码"),
                                            QStringLiteral("科目名称"),   QStringLiteral("辅助科目"),
                                            QStringLiteral("数量或外币"), QStringLiteral("借方金额"),
                                            QStringLiteral("贷方金额")};
                for (int c = 0; c < titles.size(); ++c) Must(s->SetText(r0 + 4, 2 + c, titles[c], boxCentre));
                const bool last = page == pages - 1;
                for (int i = 0; i < L; ++i) {
                    const int row = r0 + 5 + i;
                    const int at = page * L + i;
                    if (at >= n) {
                        // Rows past the last line still get their borders, so every block of the
                        // workbook has the same L rows.
                        for (int c = 2; c <= 8; ++c) Must(s->SetCellStyle(row, c, box));
                        continue;
                    }
                    const ExpPzLine& l = own[size_t(at)];
                    Must(l.zy.isEmpty() ? s->SetCellStyle(row, 2, boxWrap) : s->SetText(row, 2, l.zy, boxWrap));
                    Must(s->SetText(row, 3, l.kjdm, boxCentre));
                    Must(l.kjkmmc.isEmpty() ? s->SetCellStyle(row, 4, boxWrap) : s->SetText(row, 4, l.kjkmmc, boxWrap));
                    Must(l.fzkmmc.isEmpty() ? s->SetCellStyle(row, 5, boxWrap) : s->SetText(row, 5, l.fzkmmc, boxWrap));
                    // One column serves both sides: the credit quantity if there is one, otherwise
                    // the debit quantity. If both are 0 the cell keeps only its look.
                    const double sl = l.dfsl != 0 ? l.dfsl : l.jfsl;
                    Must(sl != 0 ? s->SetNumber(row, 6, sl, quantity) : s->SetCellStyle(row, 6, quantity));
                    Must(l.jfje != 0 ? s->SetNumber(row, 7, l.jfje, amount) : s->SetCellStyle(row, 7, amount));
                    Must(l.dfje != 0 ? s->SetNumber(row, 8, l.dfje, amount) : s->SetCellStyle(row, 8, amount));
                    P().Step(3);
                }
                // Only the last page has a total row. On the earlier pages the signatures move up
                // into its place.
                int sign = r0 + 5 + L;
                if (last) {
                    Must(s->SetText(sign, 2, QStringLiteral("  合        计"), box));
                    for (int c = 3; c <= 6; ++c) Must(s->SetCellStyle(sign, c, box));
                    // The totals come from the heads query and cover the whole voucher, not just
                    // the lines on this page.
                    Must(s->SetNumber(sign, 7, jfHJ, amount));
                    Must(s->SetNumber(sign, 8, dfHJ, amount));
                    ++sign;
                }
                Must(s->SetText(sign, 2, QStringLiteral("主管：") + head.zgRen, plain));
                // Padded with 20 blanks and then cut by GbkLeft at 20, so that "审核：" follows a
                // part of constant length however short the name is.
                const QString jz =
                    plat::GbkLeft(QStringLiteral("记账：") + head.jzRen + QString(20, QLatin1Char(' ')), 20);
                Must(s->SetText(sign, 4, jz + QStringLiteral("审核：") + head.shRen, plain));
                Must(s->SetText(sign, 8, QStringLiteral("制单：") + head.zdRen, right));
                // Thirteen rows get the voucher height. The fourteenth, the gap between two
                // blocks, keeps its own.
                for (int r = r0; r <= r0 + 12; ++r) Must(s->SetRowHeight(r, e.RowHeight_PZ));
                P().Full(3);
                ++k;
                // k already counts the block just written. With two per page, breaks fall before
                // rows 28, 56 and so on; with one, before 14, 28, 42. That row is the gap below
                // the block, so the gap opens the next page.
                if (perPage == 1 || k % 2 == 0) breaks << 14 * k;
            }
            P().Step(2);
        }
        // The loop stores a sheet's numbers only when it moves on to another one, so the last
        // sheet is stored here.
        blocksOf.push_back(k);
        breaksOf.push_back(breaks);
        for (int i = 0; i < int(blocksOf.size()); ++i)
            finishSheet(book.SheetAt(i + 1), blocksOf[size_t(i)], breaksOf[size_t(i)]);
    } catch (const ExpFail& f) {
        return Fail(res, f.reason);
    }
    return Finish(book, res, false);
}

// ---------------------------------------------------------------- ledger sheets

namespace {

// The balance, quantity and price of the last book row at or above (flag 3 or less).
struct Kept {
    double je = 0, sl = 0, dj = 0;
    void Take(const LedgerRow& r) {
        // Total rows do not replace the kept balance, so totals and fill rows show the balance of
        // the last row before them that had one.
        if (r.flag > kLedgerLine) return;
        je = r.yeje;
        sl = r.yesl;
        dj = r.yedj;
    }
};

// Walks the book from firstRow: each(row, bookRow, kept) writes a sheet row and says whether it
// did; with fillTo12, fill(row, month, lastRow, kept) writes the months after the last row to
// December. The row after the last one written.
template <class Each, class Fill>
int WriteBook(plat::Dataset& rows, int firstRow, bool fillTo12, const ExpProgress& p, Each&& each, Fill&& fill) {
    int row = firstRow;
    Kept kept;
    LedgerRow last;
    bool any = false;
    const LedgerRowReader reader(rows);
    for (rows.First(); !rows.Eof(); rows.Next()) {
        last = reader.Read();
        any = true;
        // Done before the row is written, so that `each` sees the balance of its own row, and also
        // for rows that `each` leaves out.
        kept.Take(last);
        if (each(row, last, kept)) ++row;
        p.Step(3);
    }
    // A book that ends in September gets rows for months 10, 11 and 12, each repeating the debit
    // and credit of the last book row with the kept balance. Without `any`, an empty book would be
    // filled from a row that was never read.
    if (fillTo12 && any)
        for (int m = last.month + 1; m <= 12; ++m) fill(row++, m, last, kept);
    return row;
}

// B to G of a total or fill row: year and month, D to F empty, the summary centred.
void TotalHead(LedgerSheet& L, int row, int year, int month, const QString& zy, StyleId yearMonth, StyleId summary) {
    L.Num(row, 2, year, yearMonth);
    L.Num(row, 3, month, yearMonth);
    for (int c = 4; c <= 6; ++c) L.Empty(row, c, yearMonth);
    L.Text(row, 7, zy, summary);
}

// B to G of a book row on the sheets of every row: day, voucher and attachments (empty where a
// row has none), the summary wrapped; a total as TotalHead.
void RowHead(LedgerSheet& L, int row, const LedgerRow& r) {
    // Flags above 7 are totals. This limit differs from the one in Kept: a row above kLedgerLine
    // and up to 7 shows its own balance on the sheet but does not become the kept one.
    if (r.flag > 7) return TotalHead(L, row, r.year, r.month, r.zy, L.centre, L.centreWrap);
    L.Num(row, 2, r.year, L.centre);
    L.Num(row, 3, r.month, L.centre);
    L.Whole(row, 4, r.day, L.centre);
    L.Whole(row, 5, r.pzh, L.centre);
    L.Whole(row, 6, r.fjs, L.centre);
    L.Text(row, 7, r.zy, L.wrap);
}

// Quantity (or foreign amount), price (or rate) and amount of the debit, the credit and the
// balance from column `first`: a side only where it has an amount, the balance but on totals.
void NineOfRow(LedgerSheet& L, int row, int first, const LedgerRow& r, const StyleId looks[9]) {
    // v, show and looks share one order, three values each for debit, credit and balance, and
    // entry i goes to column first + i. With first = 8 the balance takes columns 14 to 16; with
    // first = 11, columns 17 to 19.
    const double v[9] = {r.jfsl, r.jfdj, r.jfje, r.dfsl, r.dfdj, r.dfje, r.yesl, r.yedj, r.yeje};
    const bool jf = r.jfje != 0, df = r.dfje != 0, balance = r.flag <= 7;
    const bool show[9] = {jf, jf, jf, df, df, df, balance, balance, balance};
    for (int i = 0; i < 9; ++i) {
        if (show[i]) L.Num(row, first + i, v[i], looks[i]);
        else L.Empty(row, first + i, looks[i]);
    }
}
// The same on a fill row: the last row's debit and credit, the kept balance.
void NineOfFill(LedgerSheet& L, int row, int first, const LedgerRow& last, const Kept& kept, const StyleId looks[9]) {
    const double v[9] = {last.jfsl, last.jfdj, last.jfje, last.dfsl, last.dfdj, last.dfje, kept.sl, kept.dj, kept.je};
    for (int i = 0; i < 9; ++i) L.Num(row, first + i, v[i], looks[i]);
}

}  // namespace

// The general ledger with totals only: the single ledger lines are dropped and every remaining row
// is laid out as a total. The balance column shows the kept balance, not the row's own, because
// total rows are not taken as a source of balances.
void ExpZtRun::Impl::WriteZzSheet(Workbook& book, Sheet& sheet, plat::Dataset& rows, const ExpKm& km) {
    const ExpAllSettingsRecord& e = E();
    LedgerSheet L(book, sheet, ZzLook(e), 10, 1);
    P().Range(3, rows.RecordCount());
    L.Head(7, QStringLiteral("总分类账"), true, job.zt.dwmc, km.dm + QLatin1Char(' ') + km.mc, km.fx);
    L.Titles(4, kLedgerTitles);
    auto amounts = [&](int row, double jf, double df, double balance) {
        L.Num(row, 8, jf, L.amount);
        L.Num(row, 9, df, L.amount);
        L.Num(row, 10, balance, L.amount);
    };
    const int end = WriteBook(
        rows, 5, e.AddTo12LJ, P(),
        [&](int row, const LedgerRow& r, const Kept& kept) {
            // The dropped line has already gone through Kept, so its balance still reaches the
            // next total: lines that end at 500 make the total below them show 500.
            if (r.flag == kLedgerLine) return false;
            TotalHead(L, row, r.year, r.month, r.zy, L.cell, L.centre);
            amounts(row, r.jfje, r.dfje, kept.je);
            return true;
        },
        [&](int row, int month, const LedgerRow& last, const Kept& kept) {
            TotalHead(L, row, last.year, month, kCumTotalText, L.cell, L.centre);
            amounts(row, last.jfje, last.dfje, kept.je);
        });
    for (int c = 8; c <= 10; ++c) Must(sheet.SetColumnWidth(c, 11.25));
    L.Finish(end - 1, e.NO_Fjs);
    P().Full(3);
}

// One layout for three uses: form 0 is the general ledger with every row, 1 the detail ledger of
// an account, 2 that of an account with one subject. The form changes only the title and whether
// the subject is added to the account line; fz may be null for forms 0 and 1.
void ExpZtRun::Impl::WriteMx3LSheet(Workbook& book, Sheet& sheet, plat::Dataset& rows, const ExpKm& km, const ExpFz* fz,
                                    int form) {
    const ExpAllSettingsRecord& e = E();
    LedgerSheet L(book, sheet, Mx3LLook(e), 10, 1);
    P().Range(3, rows.RecordCount());
    QString account = km.dm + QLatin1Char(' ') + km.mc;
    if (form == 2 && fz) account += QStringLiteral("－－") + fz->mc;
    L.Head(7, form == 0 ? QStringLiteral("总分类账") : QStringLiteral("明细分类账"), true, job.zt.dwmc, account, km.fx);
    L.Titles(4, kLedgerTitles);
    auto amount = [&](int row, int col, double v, bool show) {
        if (show) L.Num(row, col, v, L.amount);
        else L.Empty(row, col, L.amount);
    };
    const int end = WriteBook(
        rows, 5, e.AddTo12LJ, P(),
        [&](int row, const LedgerRow& r, const Kept&) {
            RowHead(L, row, r);
            amount(row, 8, r.jfje, r.jfje != 0);
            amount(row, 9, r.dfje, r.dfje != 0);
            // Totals leave the balance empty here, whereas the fill rows below print the kept one.
            amount(row, 10, r.yeje, r.flag <= 7);
            return true;
        },
        [&](int row, int month, const LedgerRow& last, const Kept& kept) {
            TotalHead(L, row, last.year, month, kCumTotalText, L.centre, L.centreWrap);
            amount(row, 8, last.jfje, true);
            amount(row, 9, last.dfje, true);
            amount(row, 10, kept.je, true);
        });
    for (int c = 8; c <= 10; ++c) Must(sheet.SetColumnWidth(c, 11.25));
    L.Finish(end - 1, e.NO_Fjs);
    P().Full(3);
}

// Form 1 shows quantity and unit price, form 2 foreign amount and rate; the cells are the same. It
// writes its own head instead of calling Head, because the title stands in column 10 and a unit of
// measure may follow the account. Two title rows mean that the book starts in row 6.
void ExpZtRun::Impl::WriteMxSLSheet(Workbook& book, Sheet& sheet, plat::Dataset& rows, const ExpKm& km, const ExpFz& fz,
                                    int form) {
    const ExpAllSettingsRecord& e = E();
    LedgerSheet L(book, sheet, MxSLLook(e), 16, 2);
    P().Range(3, rows.RecordCount());
    Must(sheet.SetText(1, 10, form == 1 ? QStringLiteral("数量明细账") : QStringLiteral("外币明细账"), L.titleLeft));
    Must(sheet.SetText(2, 2, QStringLiteral("单位名称：") + job.zt.dwmc, L.plain));
    Must(sheet.SetText(
        3, 2,
        QStringLiteral("会计科目：") + km.dm.trimmed() + QLatin1Char(' ') + km.mc + QStringLiteral("－－") + fz.mc,
        L.plain));
    if (!fz.dwmc.trimmed().isEmpty()) Must(sheet.SetText(3, 10, QStringLiteral("计量单位：") + fz.dwmc, L.plain));
    Must(sheet.SetText(3, 16, DirectionText(km.fx), L.plainRight));
    const QStringList left = {QStringLiteral("年"),     QStringLiteral("月"),   QStringLiteral("日"),
                              QStringLiteral("凭证号"), QStringLiteral("附件"), QStringLiteral("摘要")};
    for (int i = 0; i < left.size(); ++i) {
        L.Text(4, 2 + i, left[i], L.centre);
        // The lower cell gets its look before the merge, so that the merged title has borders all
        // round. The group titles below are treated the same way.
        L.Empty(5, 2 + i, L.centre);
        Must(sheet.Merge({4, 2 + i, 5, 2 + i}));
    }
    const QStringList groups = {QStringLiteral("借方"), QStringLiteral("贷方"), QStringLiteral("余额")};
    const QStringList parts = form == 1
                                  ? QStringList{QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额")}
                                  : QStringList{QStringLiteral("外币"), QStringLiteral("汇率"), QStringLiteral("金额")};
    for (int g = 0; g < 3; ++g) {
        // Debit, credit and balance start in columns 8, 11 and 14, the places NineOfRow fills when
        // called with first column 8.
        const int c0 = 8 + 3 * g;
        L.Text(4, c0, groups[g], L.centre);
        L.Empty(4, c0 + 1, L.centre);
        L.Empty(4, c0 + 2, L.centre);
        Must(sheet.Merge({4, c0, 4, c0 + 2}));
        for (int i = 0; i < 3; ++i) L.Text(5, c0 + i, parts[i], L.centre);
    }
    const StyleId sl = L.Number(DecimalsFormat(e.DotSL_MX_SL)), dj = L.Number(DecimalsFormat(e.DotDJ_MX_SL));
    const StyleId looks[9] = {sl, dj, L.amount, sl, dj, L.amount, sl, dj, L.amount};
    const int end = WriteBook(
        rows, 6, e.AddTo12LJ, P(),
        [&](int row, const LedgerRow& r, const Kept&) {
            RowHead(L, row, r);
            NineOfRow(L, row, 8, r, looks);
            return true;
        },
        [&](int row, int month, const LedgerRow& last, const Kept& kept) {
            TotalHead(L, row, last.year, month, kCumTotalText, L.centre, L.centreWrap);
            NineOfFill(L, row, 8, last, kept, looks);
        });
    for (int c : {8, 11, 14}) Must(sheet.SetColumnWidth(c, e.ColWidth_SL_MX_SL));
    // The prices are written either way; the setting only decides whether their columns have a
    // width.
    for (int c : {9, 12, 15}) Must(sheet.SetColumnWidth(c, e.DJCol_MX_SL ? e.ColWidth_DJ_MX_SL : 0));
    for (int c : {10, 13, 16}) Must(sheet.SetColumnWidth(c, e.ColWidth_JE_MX_SL));
    L.Finish(end - 1, e.NO_Fjs);
    P().Full(3);
}

// All four forms write the same 19 columns and differ in what is hidden. Forms 2 and 3 show the
// foreign amounts and rates, forms 1 and 3 show the other party and the bill details in columns 8
// to 10. ExpRjzBook works out the form.
void ExpZtRun::Impl::WriteRjzSheet(Workbook& book, Sheet& sheet, plat::Dataset& rows, const ExpKm& km, const ExpFz& fz,
                                   int form) {
    const ExpAllSettingsRecord& e = E();
    LedgerSheet L(book, sheet, RjzLook(e), 19, 1);
    P().Range(3, rows.RecordCount());
    // One title column per form, chosen among those that stay visible: form 0 hides 8 to 12 and
    // uses 7, form 2 hides 8 to 10 and uses 12. When the hidden lists below change, check that the
    // title does not land in a hidden column.
    static const int titleCol[4] = {7, 9, 12, 11};
    for (int c = 7; c <= 12; ++c) Must(sheet.SetCellStyle(1, c, L.titleLeft));
    Must(sheet.SetText(1, titleCol[form], QStringLiteral("日记账"), L.titleLeft));
    Must(sheet.SetText(2, 2, QStringLiteral("单位名称：") + job.zt.dwmc, L.plain));
    Must(sheet.SetText(
        3, 2, QStringLiteral("会计科目：") + km.dm.trimmed() + QLatin1Char(' ') + km.mc + QStringLiteral("--") + fz.mc,
        L.plain));
    Must(sheet.SetText(3, 19, DirectionText(km.fx), L.plainRight));
    const bool foreign = form >= 2;
    // Forms 0 and 1 hide the foreign columns, so their titles are left empty and only the cell
    // looks are written.
    auto ifForeign = [foreign](const char* title) { return foreign ? QString::fromUtf8(title) : QString(); };
    const QStringList titles = {QStringLiteral("年"),       QStringLiteral("月"),       QStringLiteral("日"),
                                QStringLiteral("凭证号"),   QStringLiteral("附件"),     QStringLiteral("摘要"),
                                QStringLiteral("对方单位"), QStringLiteral("票据类型"), QStringLiteral("票据号码"),
                                ifForeign("收入外币"),      ifForeign("收入汇率"),      QStringLiteral("收入金额"),
                                ifForeign("支出外币"),      ifForeign("支出汇率"),      QStringLiteral("支出金额"),
                                ifForeign("余额外币"),      ifForeign("余额汇率"),      QStringLiteral("余额")};
    L.Titles(4, titles);
    // The rates in four decimals, every amount and foreign amount in two.
    const StyleId rate = L.Number(kRateFormat), a = L.amount;
    const StyleId looks[9] = {a, rate, a, a, rate, a, a, rate, a};
    const int end = WriteBook(
        rows, 5, e.AddTo12LJ, P(),
        [&](int row, const LedgerRow& r, const Kept&) {
            RowHead(L, row, r);
            L.Text(row, 8, r.fzkmmc2, L.wrap);
            L.Text(row, 9, r.qtxx1, L.cell);
            L.Text(row, 10, r.qtxx2, L.cell);
            NineOfRow(L, row, 11, r, looks);
            return true;
        },
        [&](int row, int month, const LedgerRow& last, const Kept& kept) {
            TotalHead(L, row, last.year, month, kCumTotalText, L.centre, L.centreWrap);
            for (int c = 8; c <= 10; ++c) L.Empty(row, c, L.cell);
            NineOfFill(L, row, 11, last, kept, looks);
        });
    for (int c = 11; c <= 19; ++c) Must(sheet.SetColumnWidth(c, 11.25));
    L.Finish(end - 1, e.NO_Fjs);
    static const std::vector<int> hidden[4] = {
        {8, 9, 10, 11, 12, 14, 15, 17, 18}, {11, 12, 14, 15, 17, 18}, {8, 9, 10}, {}};
    // Has to follow the loop that gives columns 11 to 19 their width, or the hidden ones would
    // open again. Form 0 is left with the amounts in columns 13, 16 and 19.
    for (int c : hidden[form]) Must(sheet.SetColumnWidth(c, 0));
    P().Full(3);
}

namespace {

ExpKm ReadKm(const plat::Dataset& q) {
    return {q.AsString("dm"), q.AsString("mc"), int(q.AsInteger("sx")), int(q.AsInteger("fx"))};
}
// Copied into memory because the callers go through the whole subject list once for each account.
std::vector<ExpFz> ReadFzs(plat::Dataset& q) {
    std::vector<ExpFz> out;
    // The journal's query does not select dwmc, so the field is looked for before it is read.
    const bool unit = q.HasField("dwmc");
    for (q.First(); !q.Eof(); q.Next())
        out.push_back({q.AsLargeInt("id"), int(q.AsInteger("bh")), int(q.AsInteger("sx")), q.AsString("mc"),
                       unit ? q.AsString("dwmc") : QString()});
    return out;
}
// A sheet of an account with a subject is named like "1122-甲", one of an account alone "1122".
// FreeSheetName then cleans and shortens the name.
QString SheetNameOf(const ExpKm& km, const ExpFz* fz) {
    return fz ? km.dm.trimmed() + QLatin1Char('-') + fz->mc : km.dm.trimmed();
}

}  // namespace

// One sheet for each first-level account that had activity itself or below it. When there are no
// such accounts or no activity it returns quietly, without a message and without a file.
ExpBookResult ExpZtRun::Impl::ExpZzBook() {
    ExpBookResult res;
    res.kind = kExpKindZz;
    QString error;
    Query accounts;
    if (!Open(accounts, QStringLiteral("select * from kjkmGL where jc=1 order by dm DESC"), {}, error))
        return Fail(res, error);
    if (accounts->IsEmpty() || kms.empty()) return res;
    res.path = ExpBookPath(job.folder, job.zt.name, job.yearText, kExpKindZz);
    P().Range(2, accounts->RecordCount());
    Workbook book;
    MakeNewExpWorkbook(book);
    accounts->First();
    // The length of the first code is used for all, so the first-level codes must be equally long.
    // Cutting the activity codes to it gives their first-level account: with length 4, activity on
    // 100201 marks 1002, which then gets a sheet though 1002 itself may not be in the list.
    const int len = int(accounts->AsString("dm").length());
    std::unordered_set<QString> prefixes;
    for (const ExpKmsRow& r : kms) prefixes.insert(r.kjdm.left(len));
    try {
        Query rows;
        for (; !accounts->Eof(); accounts->Next()) {
            const ExpKm km = ReadKm(*accounts);
            P().Text(3, QStringLiteral("→") + km.dm + QLatin1Char(' ') + km.mc);
            if (prefixes.count(km.dm)) {
                if (!OpenBook(rows, kBookGeneral, AccountAndBelow(km.dm, job.yearText, job.month1, job.month2), error))
                    return Fail(res, error);
                Sheet& s = AddFrontSheet(book, SheetNameOf(km, nullptr));
                // zzTotalsOnly chooses the short sheet; otherwise the three-column sheet is used
                // with its general ledger title.
                if (job.zzTotalsOnly) WriteZzSheet(book, s, *rows, km);
                else WriteMx3LSheet(book, s, *rows, km, nullptr, 0);
            }
            // Stepped for accounts without a sheet too, because the range was set to the number of
            // all accounts.
            P().Step(2);
        }
    } catch (const ExpFail& f) {
        return Fail(res, f.reason);
    }
    return Finish(book, res, true);
}

// Mode and box choose a plan: which accounts, which subjects and how many sheets to expect. Each
// account then gets either one sheet of its own or one for each subject it had activity with, and
// the properties of account and subject decide the layout of that sheet.
ExpBookResult ExpZtRun::Impl::ExpMxBook(int m, int b) {
    ExpBookResult res;
    res.kind = MxFileKind(m, b);
    struct Plan {
        // size is the expected number of sheets; it sets the length of the bar and tells when
        // there is nothing to export. km and fz are pieces of SQL placed directly before "order
        // by", so a filter must begin and end with a blank.
        int size;
        const char* km;
        const char* fz;
    };
    const ExpCounts& c = counts;
    Plan plan{0, "", ""};
    switch (m * 10 + b) {
    // " WHERE 0 " selects no subjects: this box writes account sheets only and needs none.
    case 11: plan = {c.km, "", " WHERE 0 "}; break;
    case 12: plan = {c.fz, " WHERE (sx <> 0) ", ""}; break;
    case 21: plan = {c.km, "", " WHERE 0 "}; break;
    // Leaving out accounts with sx 4 and subjects with sx 1 means that neither quantity layout can
    // come up below, so all subject sheets of this box have three columns. Case 41 does the same
    // for its subject sheets.
    case 22: plan = {c.fz - c.sl, " WHERE (sx > 0) and (sx <> 4) ", " WHERE (sx <>1) "}; break;
    case 23: plan = {c.sl, " WHERE (sx > 0) ", " WHERE (sx = 1) or (bh = 3) or (bh = 4) "}; break;
    case 31: plan = {c.rows, "", ""}; break;
    case 41: plan = {c.rows - c.sl, " WHERE (sx <>4) ", " WHERE (sx <>1) "}; break;
    case 42: plan = {c.sl, " WHERE (sx > 0) ", " WHERE (sx = 1) or (bh = 3) or (bh = 4) "}; break;
    default: return res;
    }
    // Tests for zero or less because some sizes are differences of two counts that overlap.
    if (plan.size <= 0) {
        plat::ShowMessage(QStringLiteral("%1 年 没有【%2】的数据，没有导出！").arg(job.yearText.trimmed(), res.kind));
        return res;
    }
    QString error;
    Query accounts, subjects;
    if (!Open(accounts,
              QStringLiteral("select * from kjkmEndALL ") + QString::fromLatin1(plan.km) +
                  QStringLiteral("order by dm DESC"),
              {}, error) ||
        !Open(subjects,
              QStringLiteral("select id,bh,mc,sx,dwmc,py from fzkmGL ") + QString::fromLatin1(plan.fz) +
                  QStringLiteral("order by py DESC"),
              {}, error))
        return Fail(res, error);
    if (accounts->IsEmpty() || kms.empty()) return res;
    const std::vector<ExpFz> fzs = ReadFzs(*subjects);
    res.path = ExpBookPath(job.folder, job.zt.name, job.yearText, res.kind);
    P().Range(2, plan.size);
    Workbook book;
    MakeNewExpWorkbook(book);
    const bool accountSheets = b == 1;
    const bool subjectBox = (m == 1 && b == 2) || (m == 2 && (b == 2 || b == 3));
    const bool noGoods = (m == 2 && b == 3) || (m == 4 && b == 2);
    try {
        Query rows;
        for (accounts->First(); !accounts->Eof(); accounts->Next()) {
            const ExpKm km = ReadKm(*accounts);
            P().Text(2, km.dm + QLatin1Char(' ') + km.mc);
            P().Text(3, QStringLiteral(" "));
            // In modes 1 and 2, box 1 gives every active account its own sheet, whatever its sx.
            // In modes 3 and 4 only accounts with sx 0 get one, and the others go to the branch
            // below, subject by subject.
            if (accountSheets && (m <= 2 || km.sx == 0)) {
                if (HasKjdm(km.dm)) {
                    if (!OpenBook(rows, kBookDetail, OneAccount(km.dm, job.yearText, job.month1, job.month2), error))
                        return Fail(res, error);
                    Sheet& s = AddFrontSheet(book, SheetNameOf(km, nullptr));
                    WriteMx3LSheet(book, s, *rows, km, nullptr, 1);
                    P().Step(2);
                }
            } else if (subjectBox || (m >= 3 && km.sx != 0)) {
                for (const ExpFz& fz : fzs) {
                    P().Text(3, QStringLiteral("→") + fz.mc);
                    if (!HasPair(km.dm, fz.id)) continue;
                    // The quantity boxes of modes 2 and 4 pass over accounts with sx 3, which
                    // their SQL filter of sx > 0 lets through.
                    if (noGoods && km.sx == 3) continue;
                    // A workbook of more sheets would be hard to open; what is left out is named.
                    if (book.SheetCount() > job.maxSheets) {
                        // The sheet count includes the three blank sheets, and the test is made
                        // before adding: with maxSheets 100 the last sheet is added at a count of
                        // 100, which makes 98 ledger sheets. The workbook is still saved and still
                        // counts as written. Account sheets raise the count but are not held back
                        // by it.
                        res.leftOut << km.dm.trimmed() + QLatin1Char(' ') + km.mc + QStringLiteral("－－") + fz.mc;
                        continue;
                    }
                    LedgerBookRange range = OneAccount(km.dm, job.yearText, job.month1, job.month2);
                    // Narrows the range from the whole account to this one subject.
                    range.subjectId = fz.id;
                    if (!OpenBook(rows, kBookAux, range, error)) return Fail(res, error);
                    Sheet& s = AddFrontSheet(book, SheetNameOf(km, &fz));
                    // The account is tested first: with sx 4 it gets the quantity layout even if
                    // the subject has sx 1. The foreign currency layout is for the other accounts,
                    // and whatever is left gets three columns.
                    if (km.sx == 4) WriteMxSLSheet(book, s, *rows, km, fz, 1);
                    else if (fz.sx == 1) WriteMxSLSheet(book, s, *rows, km, fz, 2);
                    else WriteMx3LSheet(book, s, *rows, km, &fz, 2);
                    P().Step(2);
                }
            }
        }
    } catch (const ExpFail& f) {
        return Fail(res, f.reason);
    }
    return Finish(book, res, true);
}

// One sheet for each active pair of an account with sx 1 or 2 and a subject with bh up to 2. The
// count from LoadActivity is tested first, so that a set without such activity gets a message
// instead of an empty workbook.
ExpBookResult ExpZtRun::Impl::ExpRjzBook() {
    ExpBookResult res;
    res.kind = kExpKindRjz;
    if (counts.rjz == 0) {
        plat::ShowMessage(job.yearText.trimmed() + QStringLiteral(" 年 没有日记账数据，没有导出！"));
        return res;
    }
    QString error;
    Query accounts, holders;
    if (!Open(accounts, QStringLiteral("select * from kjkmEndALL where (sx = 1) or (sx = 2)  order by dm DESC"), {},
              error) ||
        !Open(holders, QStringLiteral("select id,bh,mc,sx,py from fzkmGL where (bh <= 2) order by py DESC"), {}, error))
        return Fail(res, error);
    if (accounts->IsEmpty() || holders->IsEmpty()) return res;
    const std::vector<ExpFz> fzs = ReadFzs(*holders);
    res.path = ExpBookPath(job.folder, job.zt.name, job.yearText, kExpKindRjz);
    P().Range(2, counts.rjz);
    Workbook book;
    MakeNewExpWorkbook(book);
    try {
        Query rows;
        for (accounts->First(); !accounts->Eof(); accounts->Next()) {
            const ExpKm km = ReadKm(*accounts);
            for (const ExpFz& fz : fzs) {
                if (!HasPair(km.dm, fz.id)) continue;
                LedgerBookRange range = OneAccount(km.dm, job.yearText, job.month1, job.month2);
                range.subjectId = fz.id;
                if (!OpenBook(rows, kBookJournal, range, error)) return Fail(res, error);
                Sheet& s = AddFrontSheet(book, SheetNameOf(km, &fz));
                // The account adds 0 or 1 and the subject 0 or 2. An account with sx 2 and a
                // subject with sx 1 give form 3, which hides no column; sx 1 with an ordinary
                // subject gives form 0, the narrowest.
                const int form = (km.sx == 1 ? 0 : 1) + (fz.sx == 1 ? 2 : 0);
                WriteRjzSheet(book, s, *rows, km, fz, form);
                P().Step(2);
            }
        }
    } catch (const ExpFail& f) {
        return Fail(res, f.reason);
    }
    return Finish(book, res, true);
}

}  // namespace lg
