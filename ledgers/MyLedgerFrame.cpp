/*
 * Builds the shared window of the ledger screens and fills its account list and book grid from the
 * chosen account set. Picking a set in the combo resets the frame, copies the set's data into
 * m_set, opens the accounts through a derived window's hook and lists them; a click on an account
 * goes to another hook, from which ShowBook can load m_book and write its rows to the grid. The
 * grid then serves as the source for the voucher drill-down and the export, so column positions
 * matter beyond display. Edited periods are compared with the last accepted texts, and a change
 * empties the grid until a book is shown again. The free functions in the first half hold no
 * window state.
 */
#include "ledgers/MyLedgerFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "core/MyCheckInput.h"
#include "core/MyIme.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyStringGrid.h"
#include "core/MyToXls.h"
#include "core/ui/MyCalc.h"
#include "ledgers/MyDspPz.h"
#include "ledgers/MyOutputWindow.h"
#include "ledgers/print/MyPrintZB2.h"
#include "ledgers/print/MyPrintZBSet.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Outside.h"
#include "platform/text/Gbk.h"
#include "vouchers/MyPzSr3.h"

namespace lg {

namespace {

// The roles start at Qt::UserRole, the range Qt leaves to applications, so they cannot collide
// with an item's text or check state.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kAttributeRole = Qt::UserRole + 2;
constexpr int kUnitRole = Qt::UserRole + 3;

QString IntText(int v) { return QString::number(v); }

}  // namespace

// ---- The book grid -------------------------------------------------------------------------

void FillLedgerGrid(plat::Dataset& book, plat::StringGrid* grid, const LedgerGridColumns& cols,
                    const MonthEndBalances* monthEnds, const LedgerRowCells& further) {
    const int n = grid->ColCount();
    // One reader serves the whole fill. Read takes no row argument, so it relies on
    // FillGridFromDataset moving this same dataset from row to row before each call of the lambda.
    const LedgerRowReader reader(book);
    FillGridFromDataset(grid, &book, [&](const plat::Dataset& ds) {
        const LedgerRow r = reader.Read();
        QStringList cells;
        for (int c = 0; c < n; ++c) cells << QString();
        // A column outside the grid is skipped, so a window with fewer columns, or with an amount
        // column set to -1, needs no special case.
        auto put = [&](int col, const QString& text) {
            if (col >= 0 && col < n) cells[col] = text;
        };
        put(0, IntText(ds.RecNo()));
        put(1, IntText(r.year));
        put(2, IntText(r.month));
        // Opening and total rows keep these three cells empty. LedgerRowVoucher depends on that:
        // the empty cell in column 4 is how it knows that a row has no voucher.
        if (r.IsLine()) {
            put(3, IntText(r.day));
            put(4, IntText(r.pzh));
            put(5, IntText(r.fjs));
        }
        put(6, r.zy);
        put(cols.debit, LedgerAmountText(r.jfje));
        put(cols.credit, LedgerAmountText(r.dfje));
        // Rows are told apart by the order of the flag values: from kLedgerMonthTotal upward they
        // are totals. Their balance cell stays empty here and may be filled by the month-end pass
        // below.
        if (r.flag < kLedgerMonthTotal) put(cols.balance, LedgerAmountText(r.yeje, false));
        // The window's own cells come last, so they can also replace what was put above. The list
        // already has one text per grid column at this point.
        if (further) further(cells, r);
        return cells;
    });
    if (book.Active()) book.First();
    if (!monthEnds) return;
    // The month-end balances go in as a second pass over the finished grid, which finds its rows
    // by the summary text in column 6 and the month in column 2. The month is the index itself: a
    // row with "3" takes entry 3, while 0 or 13 gives an empty cell instead of an access outside
    // the table.
    for (int row = 1; row < grid->RowCount(); ++row) {
        const QString month = grid->Cells(2, row).trimmed();
        if (grid->Cells(6, row).trimmed() != kMonthTotalText || month.isEmpty()) continue;
        const int m = month.toInt();
        grid->SetCells(cols.balance, row, m >= 1 && m <= 12 ? (*monthEnds)[size_t(m)] : QString());
    }
}

// Shrinking to two rows drops every data row but the first, so only row 1 has to be blanked. The
// number of columns and the titles stay as they are.
void ClearLedgerGrid(plat::StringGrid* grid) {
    grid->SetRowCount(2);
    for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, 1, QString());
}

void InstallLedgerGridLook(plat::StringGrid* grid, std::function<LedgerCellKind(int col)> kindOf) {
    grid->SetDefaultRowHeight(35);
    grid->setRowHeight(0, 35);
    // Formatting happens at drawing time only; Cells still holds the plain text, which
    // LedgerRowVoucher reads. The handler keeps its own copy of kindOf, so the caller's function
    // object may go away, and without one every column is drawn as trimmed text.
    grid->OnDrawCell = [grid, kindOf](QPainter& p, int col, int row, const QRect& rect) {
        if (row < grid->FixedRows() || col < grid->FixedCols()) return;
        const QString cell = grid->Cells(col, row);
        const LedgerCellKind kind = kindOf ? kindOf(col) : LedgerCellKind::Text;
        const QString text = kind == LedgerCellKind::Amount     ? AmountCellText(cell)
                             : kind == LedgerCellKind::Quantity ? QuantityCellText(cell)
                                                                : cell.trimmed();
        DrawOutputCell(p, grid, col, row, rect, text, col == 6 ? Qt::AlignLeft : Qt::AlignHCenter);
    };
}

// Works from the displayed texts alone, so it needs the column order FillLedgerGrid writes. The
// title row, a row number of -1 and the blank row left by ClearLedgerGrid all give nothing.
std::optional<LedgerVoucherKey> LedgerRowVoucher(const plat::StringGrid* grid, int row) {
    if (row < 1 || row >= grid->RowCount()) return std::nullopt;
    LedgerVoucherKey k{grid->Cells(1, row).trimmed(), grid->Cells(2, row).trimmed(), grid->Cells(4, row).trimmed()};
    if (k.year.isEmpty() || k.month.isEmpty() || k.pzh.isEmpty()) return std::nullopt;
    return k;
}

// ---- The account list ------------------------------------------------------------------------

QStringList UsedAccountCodes(const QString& dbFile, std::optional<int> year) {
    // "+year": the codes come from the index on (kjdm, year, month) alone, in code order, rather
    // than from every line of the year looked up through the index on the year.
    const QString where = year ? QStringLiteral(" WHERE +year = ?") : QString();
    // The condition replaces %1 in both halves of the UNION, so each half has its own placeholder.
    // That is why the year is bound twice: for 2023 the values are 2023, 2023.
    const QString sql =
        QStringLiteral("SELECT DISTINCT kjdm FROM pzGL%1 UNION SELECT DISTINCT kjdm FROM yeGL%1").arg(where);
    QVariantList binds;
    if (year) binds << *year << *year;
    Query q;
    QStringList codes;
    // A query that does not open gives an empty list, and under a use filter an empty list keeps
    // no account.
    if (!OpenQueryArgs(q, dbFile, sql, binds)) return codes;
    for (q->First(); !q->Eof(); q->Next()) codes << q->AsString(0).trimmed();
    CloseQuery(q);
    // DISTINCT compares the stored texts, but trimming can make two of them equal ("1001" and
    // "1001 ") or leave one empty, so duplicates are removed again here. The sort has to come
    // before unique, which drops only neighbours, and CodeUsed needs the same QString order for
    // its binary search.
    codes.removeAll(QString());
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

// With width 6, "1001" becomes "1001" and two blanks before the name, while "10010203" is cut to
// "100102". Since the text can lose part of the code, use ItemCode to get the code back.
QString PaddedCodeItem(const QString& dm, const QString& mc, int width) {
    return dm.leftJustified(width, QLatin1Char(' '), true) + mc;
}

namespace {

// Whether a sorted list holds the code, or with below a code that begins with it.
bool CodeUsed(const QStringList& used, const QString& dm, bool below) {
    // The search stops at the first code not less than dm. Codes that begin with dm sort directly
    // from that place on, so looking at one entry is enough. With "1001" and "100201" in the list,
    // "1002" lands on "100201": used when below is set, not used otherwise.
    const auto it = std::lower_bound(used.begin(), used.end(), dm);
    if (it == used.end()) return false;
    return below ? it->startsWith(dm) : *it == dm;
}

}  // namespace

QList<LedgerAccountItem> LedgerAccountItems(plat::Dataset& accounts, const QString& dbFile,
                                            const LedgerAccountFilter& f, const LedgerItemText& itemText) {
    QList<LedgerAccountItem> items;
    if (!accounts.Active()) return items;
    // Three states matter: no value means no use filter, a filled list keeps the accounts found in
    // it, and an empty list keeps none. A year text that is no number must therefore give an empty
    // list and not stay without a value.
    std::optional<QStringList> used;
    if (f.use == kLedgerUseEver) used = UsedAccountCodes(dbFile, std::nullopt);
    if (f.use == kLedgerUseThisYear) {
        bool isYear = false;
        const int year = f.yearText.trimmed().toInt(&isYear);
        used = isYear ? UsedAccountCodes(dbFile, year) : QStringList();
    }
    const QString text = f.text.trimmed();
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const QString dm = accounts.AsString("dm").trimmed();
        if (used && !CodeUsed(*used, dm, f.usedBelow)) continue;
        if (!text.isEmpty()) {
            bool hit = false;
            // The accounts of some sets of columns may lack one of these fields, so each is asked
            // for first. Once one field has matched, the others are no longer read.
            for (const char* field : {"dm", "mc", "py", "wb"})
                hit = hit || (accounts.HasField(field) && accounts.AsString(field).contains(text, Qt::CaseInsensitive));
            if (!hit) continue;
        }
        // itemText is called with the dataset standing on the account's row. It must read that row
        // without moving the dataset, or the rest of this item and the loop would continue from
        // another account.
        items.append({itemText(accounts), dm, accounts.AsString("mc").trimmed(),
                      accounts.HasField("sx") ? accounts.AsInteger("sx") : 0});
    }
    accounts.First();
    return items;
}

void FillLedgerAccountList(QListWidget* list, plat::Dataset& accounts, const QString& dbFile,
                           const LedgerAccountFilter& filter, const LedgerItemText& itemText, bool checkable) {
    // Clearing deletes the old items, so an item pointer taken before a refill must not be used
    // after it. The new items belong to the list from their construction.
    list->clear();
    for (const LedgerAccountItem& a : LedgerAccountItems(accounts, dbFile, filter, itemText)) {
        auto* it = new QListWidgetItem(a.text, list);
        SetItemData(it, a.dm, a.mc, a.sx);
        if (checkable) {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        } else {
            // No check state is set here, and Qt reports an item without one as unchecked. Ticked
            // therefore skips such items, and HighlightedUnticked lets them through.
            it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
        }
    }
}

// These four readers accept a null item and then give an empty text or 0, so the result of a
// search for the current item can be passed in directly.
QString ItemCode(const QListWidgetItem* item) { return item ? item->data(kCodeRole).toString() : QString(); }
QString ItemName(const QListWidgetItem* item) { return item ? item->data(kNameRole).toString() : QString(); }
int ItemAttribute(const QListWidgetItem* item) { return item ? item->data(kAttributeRole).toInt() : 0; }
QString ItemUnit(const QListWidgetItem* item) { return item ? item->data(kUnitRole).toString() : QString(); }

void SetItemData(QListWidgetItem* item, const QString& code, const QString& name, int attribute, const QString& unit) {
    item->setData(kCodeRole, code);
    item->setData(kNameRole, name);
    item->setData(kAttributeRole, attribute);
    item->setData(kUnitRole, unit);
}

void SubjectNumberCells(QStringList& cells, const LedgerRow& r, int first, int quantityPlaces) {
    // The cells are three pairs of quantity and price: with first = 10, the debit uses 10 and 11,
    // the credit 12 and 13, the balance 14 and 15. A row with fewer than 16 cells is then left
    // untouched as a whole.
    if (cells.size() < first + 6) return;
    auto put = [&](int at, double quantity, double price) {
        cells[first + at] = LedgerNumberText(quantity, quantityPlaces);
        cells[first + at + 1] = LedgerNumberText(price, 4);
    };
    // The amount, not the quantity, decides whether a pair is written. Cells that are skipped keep
    // the empty text FillLedgerGrid gave them.
    if (r.jfje != 0) put(0, r.jfsl, r.jfdj);
    if (r.dfje != 0) put(2, r.dfsl, r.dfdj);
    if (r.flag < kLedgerMonthTotal) put(4, r.yesl, r.yedj);
}

// Trimming comes before the cut, so leading blanks do not use up any of the 50 bytes. A name of
// Chinese characters, at 2 bytes each, keeps at most 25 of them.
QString SubjectItemName(const QString& mc) { return plat::GbkLeft(mc.trimmed(), kSubjectNameBytes); }

QString SubjectItemText(const QString& mc, const QString& id) {
    const QString name = SubjectItemName(mc);
    // The padding is counted in GBK bytes, not in characters, so that ids line up where a Chinese
    // character is as wide as two Latin ones. Four Chinese characters take 8 bytes and get 42
    // blanks. The id is right-aligned in 15 places; a longer one is not cut and makes the text
    // longer.
    return name + QString(kSubjectNameBytes - plat::GbkLength(name), QLatin1Char(' ')) +
           id.trimmed().rightJustified(15, QLatin1Char(' '));
}

QListWidgetItem* AddSubjectItem(QListWidget* list, const QString& mc, const QString& id, int sx, const QString& unit) {
    auto* it = new QListWidgetItem(SubjectItemText(mc, id), list);
    // The id is kept exactly as passed and only its shown form is trimmed, whereas the name is
    // kept in the cut form that is shown.
    SetItemData(it, id, SubjectItemName(mc), sx, unit.trimmed());
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    return it;
}

// ---- Periods, exports ------------------------------------------------------------------------

bool CheckLedgerPeriod(const QString& yearText, const QString& month1Text, const QString& month2Text) {
    // The checks stop at the first failure, so one wrong entry does not bring up several messages.
    // The first month has to be checked before the last, because its number becomes the lower
    // limit there: from 5 to 3 is refused since 3 lies outside 5 to 12.
    if (!CheckYearText(yearText)) return false;
    if (!CheckFloatRange(QStringLiteral("起始月"), month1Text.trimmed(), 1, 12)) return false;
    return CheckFloatRange(QStringLiteral("终止月"), month2Text.trimmed(), month1Text.trimmed().toInt(), 12);
}

QString LedgerExportName(const QString& setName, const QString& title, const QStringList& items) {
    // The blanks are removed after joining, which also takes out the padding inside item texts:
    // set "A", title "B" and item "1001  Cash" give "A_B_1001Cash.xls".
    QString name = (QStringList{setName, title} + items).join(QLatin1Char('_')) + QStringLiteral(".xls");
    return name.remove(QLatin1Char(' '));
}

void SetLedgerGridColumns(plat::StringGrid* grid, const QStringList& titles, const QList<int>& widths) {
    SetGridHeader(grid, titles);
    // The shorter list ends the loop; columns without a width of their own keep the one they have.
    for (int c = 0; c < titles.size() && c < widths.size(); ++c) grid->SetColWidths(c, widths[c]);
}

QString LedgerNumberText(double value, int places) {
    const double v = RoundTo(value, places);
    // Rounding a small negative value, such as -0.00001 to 4 places, can leave a negative zero. It
    // compares equal to 0 and is replaced by plain 0.0, so no minus sign can appear before a zero.
    return FloatToStr(v == 0 ? 0.0 : v);
}

// Only 0 means debit; any other value is shown as credit.
QString LedgerDirectionText(int fx) {
    return fx == 0 ? QStringLiteral("余额方向：借方") : QStringLiteral("余额方向：贷方");
}

// ---- The window frame ------------------------------------------------------------------------

LedgerFilterControls AddLedgerFilters(QWidget* parent, QVBoxLayout* column, const QString& what) {
    LedgerFilterControls f;
    f.use = new plat::RadioGroup({}, parent);
    f.use->setObjectName(QStringLiteral("rdoGrp%1Use").arg(what));
    // The order of these items must match LedgerUseFilter, because the chosen index is passed on
    // as the filter value without translation: index 2 is kLedgerUseThisYear.
    f.use->SetItems({QStringLiteral("全部"), QStringLiteral("曾经用过"), QStringLiteral("本年用过")}, 3);
    f.text = new QLineEdit(parent);
    f.text->setObjectName(QStringLiteral("edtFilter_") + what);
    f.button = plat::NamedButton(parent, QStringLiteral("btnFilter_") + what, QStringLiteral("过滤"));
    auto* row = new QHBoxLayout;
    row->addWidget(f.text, 1);
    row->addWidget(f.button);
    column->addWidget(f.use);
    column->addLayout(row);
    return f;
}

// The hooks of a derived window cannot be reached from here, since its part of the object does not
// exist yet. Whatever calls them, such as ResetFrame with BuildGridHeader, has to wait for the
// derived constructor or a later event. The list is held by reference, so the caller's variable
// must outlive the window.
TLedgerFrame::TLedgerFrame(const LedgerFrameLayout& layout, Query& ztList, QWidget* parent)
    : plat::Form(parent), m_zt(ztList) {
    // Typing starts without an input method.
    ActivateFirstLayout();
    BuildFrame(layout);
    // The account-set list and the first reset (F1).
    FillZtComboBox(m_zt, cmbZT, true);
    // Setting the index in code does not emit activated, so cmbZTSelect does not run and the
    // window starts without a set.
    cmbZT->setCurrentIndex(-1);
}

// During destruction this call resolves to TLedgerFrame's own FormClose; an override in a derived
// window is no longer reached.
TLedgerFrame::~TLedgerFrame() { FormClose(); }

// Controls the layout leaves out stay nullptr, and the other methods test those pointers instead
// of keeping the layout. The signals are connected at the end, once every control exists and has
// its starting value, so building the window triggers no handler.
void TLedgerFrame::BuildFrame(const LedgerFrameLayout& layout) {
    m_keepMonths = layout.keepMonths;
    setObjectName(QString::fromLatin1(layout.name));
    setToolTip(kOutputWindowHint);
    auto label = [&](const char* name, const QString& text) { return plat::Named(new QLabel(text, this), name); };
    const QColor grey(211, 211, 211);
    auto greyFrame = [&](const char* name) {
        QFrame* f = plat::Named(new QFrame(this), name);
        plat::SetPanelColor(f, grey);
        return f;
    };

    Panel1 = greyFrame("Panel1");
    lblTitle = plat::TitleLabel(this, QStringLiteral("lblTitle"), layout.title, 8);
    Label1 = label("Label1", QStringLiteral(" 选择账套："));
    cmbZT = plat::Named(new QComboBox(this), "cmbZT");
    cmbZT->setMinimumWidth(160);
    lblBeginYM = label("lblBeginYM", {});
    Label2 = label("Label2", QStringLiteral("时间区段："));
    const PeriodEdit year = MakePeriodEdit(this, "edtY1", "UpDownY1", 1972, 3000, plat::shell::Today().year());
    edtY1 = year.edit;
    UpDownY1 = year.upDown;
    lblY1 = label("lblY1", QStringLiteral("年"));
    if (layout.monthUpDowns) {
        const PeriodEdit m1 = MakePeriodEdit(this, "edtM1", "UpDownM1", 1, 12, 1);
        const PeriodEdit m2 = MakePeriodEdit(this, "edtM2", "UpDownM2", 1, 12, 12);
        edtM1 = m1.edit;
        UpDownM1 = m1.upDown;
        edtM2 = m2.edit;
        UpDownM2 = m2.upDown;
    } else {
        edtM1 = plat::Named(new QLineEdit(this), "edtM1");
        edtM2 = plat::Named(new QLineEdit(this), "edtM2");
        // As narrow as the boxes with up-downs: a month, not the row's free width.
        for (QLineEdit* e : {edtM1, edtM2}) e->setMaximumWidth(60);
    }
    lblM1 = label("lblM1", QStringLiteral("月至"));
    lblM2 = label("lblM2", QStringLiteral("月"));
    if (layout.totalsOnly)
        chkDspYJLJ = plat::Named(new QCheckBox(QStringLiteral("只显示月计累计，不显示明细数据"), this), "chkDspYJLJ");

    auto* head = new QHBoxLayout;
    head->addWidget(lblTitle);
    head->addSpacing(24);
    head->addWidget(Label1);
    head->addWidget(cmbZT);
    head->addWidget(lblBeginYM);
    head->addStretch();
    m_topRow = new QHBoxLayout;
    m_topRow->addWidget(Label2);
    m_topRow->addWidget(edtY1);
    m_topRow->addWidget(UpDownY1);
    m_topRow->addWidget(lblY1);
    m_topRow->addWidget(edtM1);
    if (UpDownM1) m_topRow->addWidget(UpDownM1);
    m_topRow->addWidget(lblM1);
    m_topRow->addWidget(edtM2);
    if (UpDownM2) m_topRow->addWidget(UpDownM2);
    m_topRow->addWidget(lblM2);
    if (chkDspYJLJ) {
        m_topRow->addSpacing(16);
        m_topRow->addWidget(chkDspYJLJ);
    }
    m_topRow->addStretch();
    auto* top = new QVBoxLayout(Panel1);
    top->addLayout(head);
    top->addLayout(m_topRow);

    Panel2 = label("Panel2", QStringLiteral(" 会计科目"));
    m_left = new QVBoxLayout;
    m_left->addWidget(Panel2);
    if (layout.accountFilters) {
        const LedgerFilterControls f = AddLedgerFilters(this, m_left, QStringLiteral("Kjkm"));
        rdoGrpKjkmUse = f.use;
        edtFilter_Kjkm = f.text;
        btnFilter_Kjkm = f.button;
    }
    // One list is built, and its pointer goes to either chkLstKjdm or lstKjdm while the other
    // stays nullptr. AccountList finds the list that way, and FillAccounts takes a set chkLstKjdm
    // as the sign that items get check boxes.
    QListWidget* accounts = plat::Named(new QListWidget(this), layout.checkList ? "chkLstKjdm" : "lstKjdm");
    (layout.checkList ? chkLstKjdm : lstKjdm) = accounts;
    accounts->setToolTip(QStringLiteral("点击[不能打勾]，才会显示账簿内容。"));
    accounts->setMinimumWidth(220);
    m_left->addWidget(accounts, 1);

    Panel3 = label("Panel3", QStringLiteral("当前科目"));
    m_caption = new QHBoxLayout;
    m_caption->addWidget(Panel3, 1);
    if (layout.direction) {
        lblYeFx = label("lblYeFx", {});
        m_caption->addWidget(lblYeFx);
    }
    StringGrid1 = plat::Named(new plat::StringGrid(this), "StringGrid1");
    StringGrid1->setToolTip(QStringLiteral("双击显示相关凭证；\n\n右击某格子可将该格子内容复制到粘贴板"));
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SendRightClickedCells(StringGrid1);
    auto* right = new QVBoxLayout;
    right->addLayout(m_caption);
    right->addWidget(StringGrid1, 1);

    Panel4 = greyFrame("Panel4");
    lblLoading = label("lblLoading", QStringLiteral("正在导入数据，请稍候......"));
    lblNOData =
        label("lblNOData", QStringLiteral("没有显示数据！注意：输入正确的年、月后，还须再点击[ 不能勾选 ]科目！"));
    lblNOData->setStyleSheet(QStringLiteral("color: red"));
    m_notice = new QHBoxLayout(Panel4);
    m_notice->addWidget(lblLoading);
    m_notice->addWidget(lblNOData);
    m_notice->addStretch();

    Panel5 = label("Panel5", layout.note);
    btnPrint = plat::NamedButton(this, QStringLiteral("btnPrint"), QStringLiteral("预览及打印"));
    btnToXLS = plat::NamedButton(this, QStringLiteral("btnToXLS"), QStringLiteral("导出到Excel"));
    btnClose = plat::NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));
    m_buttons = new QHBoxLayout;
    m_buttons->addWidget(Panel5, 1);
    m_buttons->addWidget(btnPrint);
    m_buttons->addWidget(btnToXLS);
    m_buttons->addWidget(btnClose);

    auto* middle = new QHBoxLayout;
    middle->addLayout(m_left);
    middle->addLayout(right, 1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Panel1);
    all->addLayout(middle, 1);
    all->addWidget(Panel4);
    all->addLayout(m_buttons);
    resize(1000, 660);

    // activated comes only from the user's choice, and also when the same set is chosen again, so
    // picking the current set reloads it.
    connect(cmbZT, &QComboBox::activated, this, [this] { cmbZTSelect(); });
    // valueChanged also fires when the value is set in code. AcceptYear and MonthEdited therefore
    // block the up-down's signals while they bring it in line with the edit.
    connect(UpDownY1, &QSpinBox::valueChanged, this, &TLedgerFrame::UpDownY1Changing);
    for (QSpinBox* ud : {UpDownM1, UpDownM2}) {
        if (!ud) continue;
        QLineEdit* edit = ud == UpDownM1 ? edtM1 : edtM2;
        // The up-down has written its value into the edit; the month is taken as when it is left.
        connect(ud, &QSpinBox::valueChanged, this, [this, edit] {
            if (edit == edtM1) edtM1Exit();
            else edtM2Exit();
        });
    }
    if (rdoGrpKjkmUse) {
        connect(rdoGrpKjkmUse, &plat::RadioGroup::Clicked, this, [this] { rdoGrpKjkmUseClick(); });
        connect(btnFilter_Kjkm, &QPushButton::clicked, this, [this] { btnFilter_KjkmClick(); });
        AddEnterOrder({edtFilter_Kjkm, btnFilter_Kjkm});
    }
    if (chkDspYJLJ) connect(chkDspYJLJ, &QCheckBox::clicked, this, [this] { chkDspYJLJClick(); });
    connect(accounts, &QListWidget::itemClicked, this, [this] { AccountClicked(); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { StringGrid1DblClick(); });
    connect(btnToXLS, &QPushButton::clicked, this, [this] { btnToXLSClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    AddEnterOrder({edtY1, edtM1, edtM2}, true);
    KeyPreview = true;
}

void TLedgerFrame::ResetFrame() {
    lblBeginYM->clear();
    lblLoading->hide();
    lblNOData->hide();
    Panel3->setText(QStringLiteral("当前科目"));
    if (lblYeFx) lblYeFx->clear();
    AcceptYear(IntText(plat::shell::Today().year()));
    edtM1->setText(QStringLiteral("1"));
    edtM2->setText(QStringLiteral("12"));
    // The handler is connected to clicked, which setChecked does not emit, so this does not refill
    // the grid from the old book.
    if (chkDspYJLJ) chkDspYJLJ->setChecked(false);
    if (rdoGrpKjkmUse) rdoGrpKjkmUse->SetItemIndex(kLedgerUseAll);
    if (edtFilter_Kjkm) edtFilter_Kjkm->clear();
    AccountList()->clear();
    // The title row comes first, because ClearLedgerGrid blanks as many columns as the grid has at
    // that moment.
    BuildGridHeader();
    ClearLedgerGrid(StringGrid1);
    // With the book closed, RefillBook and chkDspYJLJClick return early, so rows of the previous
    // set cannot come back into the grid.
    CloseQuery(m_book);
    m_monthEnds = {};
    m_kjdm.clear();
    m_kjmc.clear();
    m_fx = m_sx = 0;
    MonthEdited(edtM1, m_lastM1);
    MonthEdited(edtM2, m_lastM2);
    m_lastFilter.clear();
    m_lastUse = kLedgerUseAll;
    // The window's own reset runs last and finds the frame's controls and current account already
    // cleared.
    ResetWindow();
}

// Keeps three things in step: the edit, the remembered text and the up-down. A text that is no
// number still goes into the first two and leaves the up-down where it was.
void TLedgerFrame::AcceptYear(const QString& year) {
    edtY1->setText(year);
    m_lastY = year;
    // Without the block, setValue would call UpDownY1Changing, which empties the grid, shows the
    // no-data label and calls this method again.
    const QSignalBlocker quiet(UpDownY1);
    bool ok = false;
    const int y = year.toInt(&ok);
    if (ok) UpDownY1->setValue(y);
}

void TLedgerFrame::cmbZTSelect() {
    if (cmbZT->currentIndex() < 0) return;
    // ResetFrame sets the months to 1 and 12, so the user's texts have to be saved before it for
    // windows that keep them.
    const QString m1 = edtM1->text(), m2 = edtM2->text();
    ResetFrame();
    if (m_keepMonths) {
        edtM1->setText(m1);
        edtM2->setText(m2);
        MonthEdited(edtM1, m_lastM1);
        MonthEdited(edtM2, m_lastM2);
    }
    // The old set is dropped before the search, so a name that is not found leaves no set chosen
    // rather than the previous one.
    m_set = LedgerSet();
    CloseQuery(m_accounts);
    const QString name = cmbZT->currentText().trimmed();
    // The set is looked up by its trimmed name, and the first match wins. Its values are copied at
    // once because the loop still moves one row on before it ends.
    bool found = false;
    if (m_zt && m_zt->Active())
        for (m_zt->First(); !m_zt->Eof() && !found; m_zt->Next())
            if (m_zt->AsString("mc").trimmed() == name) {
                found = true;
                const plat::Dataset& z = *m_zt;
                m_set.dbName = z.AsString("dbname").trimmed();
                m_set.mc = z.AsString("mc").trimmed();
                m_set.dwmc = z.AsString("dwmc");
                m_set.kjgs = z.AsString("kjgs").trimmed();
                m_set.beginYear = z.AsInteger("beginYear");
                m_set.beginMonth = z.AsInteger("beginMonth");
                m_set.jzYear = z.AsInteger("jzYear");
                m_set.jzMonth = z.AsInteger("jzMonth");
            }
    // Without a match the frame stays as reset, with the current year, and SetChosen is not
    // called.
    if (!found) return;
    AcceptYear(IntText(m_set.jzYear));
    // Only dbName is emptied when the file is missing; the name stays. SetSelected looks at the
    // name and still says yes, while PrintSetChosen, ShowBook and the voucher drill-down look at
    // dbName and stop.
    if (!ZtDbFileExists(m_set.dbName, true)) m_set.dbName.clear();
    lblBeginYM->setText(QStringLiteral("[启用年月:%1.%2;记账年月:%3.%4]")
                            .arg(m_set.beginYear)
                            .arg(m_set.beginMonth)
                            .arg(m_set.jzYear)
                            .arg(m_set.jzMonth));
    // A set whose file is missing has said so; nothing of it can be listed.
    if (!m_set.dbName.isEmpty() && OpenAccounts()) FillAccounts(kLedgerUseAll, QString());
    SetChosen();
}

QString TLedgerFrame::AccountItemText(const plat::Dataset& accounts) const {
    return PaddedCodeItem(accounts.AsString("dm").trimmed(), accounts.AsString("mc"), CodeWidth());
}

void TLedgerFrame::FillAccounts(int use, const QString& text) {
    m_lastUse = use;
    m_lastFilter = text;
    // Without open accounts the list is emptied and AccountsFilled is not called. The filter has
    // already been remembered by then.
    if (!m_accounts || !m_accounts->Active()) {
        AccountList()->clear();
        return;
    }
    // The year is taken from the edit as it stands, and matters only for the filter on this year's
    // use.
    LedgerAccountFilter f{use, edtY1->text(), text, UsedCodesBelow()};
    FillLedgerAccountList(
        AccountList(), *m_accounts, m_set.dbName, f, [this](const plat::Dataset& a) { return AccountItemText(a); },
        chkLstKjdm != nullptr);
    AccountsFilled();
}

QListWidgetItem* TLedgerFrame::Highlighted(QListWidget* list) {
    // Qt keeps the current item and the selection apart, so an item can be current without being
    // highlighted. Both are required, and a null list gives nullptr.
    QListWidgetItem* it = list ? list->currentItem() : nullptr;
    return it && it->isSelected() ? it : nullptr;
}

QListWidgetItem* TLedgerFrame::HighlightedUnticked(QListWidget* list) {
    QListWidgetItem* it = Highlighted(list);
    // A click on an item's check box also arrives as a click on the item. If the item is ticked
    // after it, this gives nullptr, and a window can take that as no account to show.
    return it && it->checkState() == Qt::Checked ? nullptr : it;
}

// The item must not be null, and the layout must have the direction label, which is written to
// without a test. ShowBook hides the loading label again, so a caller that stops before ShowBook
// has to hide it itself.
void TLedgerFrame::TakeClickedAccount(const QListWidgetItem* it) {
    Panel3->setText(it->text());
    lblLoading->show();
    // Loading a book blocks the event loop, so show alone would become visible only after the work
    // is done. repaint draws the label at once.
    lblLoading->repaint();
    m_kjdm = ItemCode(it);
    m_kjmc = ItemName(it);
    // Locate moves m_accounts to the account's row. An account that is not found counts as
    // direction 0, which is shown as debit.
    m_fx = m_accounts && m_accounts->Locate(QStringLiteral("dm"), m_kjdm) ? m_accounts->AsInteger("fx") : 0;
    lblYeFx->setText(LedgerDirectionText(m_fx));
}

QList<QListWidgetItem*> TLedgerFrame::Ticked(QListWidget* list) {
    QList<QListWidgetItem*> out;
    for (int i = 0; list && i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) out << list->item(i);
    return out;
}

bool TLedgerFrame::PeriodAccepted() const { return CheckLedgerPeriod(edtY1->text(), edtM1->text(), edtM2->text()); }

// Call this after PeriodAccepted has succeeded: the months are converted without a check, and a
// text that is no number would become month 0.
LedgerBookRange TLedgerFrame::Range(const QString& code, bool below) const {
    const QString year = edtY1->text().trimmed();
    const int m1 = edtM1->text().trimmed().toInt(), m2 = edtM2->text().trimmed().toInt();
    return below ? AccountAndBelow(code, year, m1, m2) : OneAccount(code, year, m1, m2);
}

bool TLedgerFrame::SetSelected() const { return cmbZT->currentIndex() >= 0 && !m_set.mc.isEmpty(); }

bool TLedgerFrame::PrintSetChosen() const {
    if (SetSelected() && !m_set.dbName.isEmpty()) return true;
    plat::ShowMessage(QStringLiteral("请先选择一个账套!"));
    return false;
}

void TLedgerFrame::PrintTickedAccounts(int kind) {
    // The two lists run in parallel: entry i of one belongs to entry i of the other. They are set
    // before the period is checked, so a refused period leaves them filled although no print
    // settings open.
    QStringList codes, names;
    for (const QListWidgetItem* it : Ticked(AccountList())) {
        codes << ItemCode(it);
        names << ItemName(it);
    }
    SetZbAccountItems(codes, names);
    HandOffToPrint(kind);
}

void TLedgerFrame::HandOffToPrint(int kind) {
    if (!PeriodAccepted()) return;
    ShowBookPrintSettings(this, m_set.dbName, m_set.dwmc, kind, edtY1->text(), edtM1->text(), edtM2->text());
}

void TLedgerFrame::ShowBook(const QString& query, const LedgerBookRange& range, bool monthEnds,
                            const LedgerGridColumns& cols, const LedgerRowCells& further) {
    LedgerBookRange read = range;
    // Only the general ledger reads its totals alone; the other books are filtered.
    read.totalsOnly = query == kBookGeneral && chkDspYJLJ && chkDspYJLJ->isChecked();
    // The request is stored together with the totalsOnly value just worked out, since
    // chkDspYJLJClick needs to know later whether the lines were read at all.
    m_fill = {monthEnds, cols, further, query, read};
    m_monthEnds = {};
    const bool opened = !m_set.dbName.isEmpty() && OpenLedgerBook(m_book, m_set.dbName, query, read);
    // The balances are taken before this method switches the book to the totals-only view. They
    // are kept even when the view is off, so ticking it later needs no second read.
    if (opened && monthEnds) m_monthEnds = TakeMonthEndBalances(*m_book);
    if (opened && chkDspYJLJ && chkDspYJLJ->isChecked()) SetTotalsOnlyView(*m_book, true);
    ClearLedgerGrid(StringGrid1);
    // Does nothing beyond clearing the grid when the book did not open.
    RefillBook();
    lblLoading->hide();
    if (!opened || m_book->IsEmpty()) lblNOData->show();
}

void TLedgerFrame::RefillBook() {
    ClearLedgerGrid(StringGrid1);
    if (!m_book || !m_book->Active()) return;
    const bool totalsOnly = chkDspYJLJ && chkDspYJLJ->isChecked();
    // Month-end balances go along only if the book keeps them and the view is ticked; otherwise
    // the month-total rows show no balance.
    FillLedgerGrid(*m_book, StringGrid1, m_fill.cols, m_fill.monthEnds && totalsOnly ? &m_monthEnds : nullptr,
                   m_fill.further);
}

// ---- Period edits ----------------------------------------------------------------------------

bool TLedgerFrame::edtY1Exit() {
    // false means the year was refused, and eventFilter then puts the focus back into the edit.
    // Leaving the edit with an unchanged text keeps the grid as it is.
    if (!CheckYearText(edtY1->text())) return false;
    if (edtY1->text() != m_lastY) {
        ClearLedgerGrid(StringGrid1);
        AcceptYear(edtY1->text());
        lblNOData->show();
    }
    return true;
}

// The caller must pass the remembered text that belongs to the edit, as it is both compared and
// overwritten here. An unchanged text returns first, so merely passing through the edit does not
// empty the grid.
void TLedgerFrame::MonthEdited(QLineEdit* edit, QString& last) {
    if (edit->text() == last) return;
    ClearLedgerGrid(StringGrid1);
    last = edit->text();
    QSpinBox* ud = edit == edtM1 ? UpDownM1 : UpDownM2;
    bool ok = false;
    const int m = edit->text().trimmed().toInt(&ok);
    if (ud && ok) {
        // Unblocked, the new value would come back through valueChanged as another edtM1Exit or
        // edtM2Exit.
        const QSignalBlocker quiet(ud);
        ud->setValue(m);
    }
}

bool TLedgerFrame::edtM1Exit() {
    // Only the start month's own range is tested here. Whether the end month still follows it is
    // decided in edtM2Exit and again by PeriodAccepted before printing.
    if (!CheckFloatRange(QStringLiteral("起始月"), edtM1->text().trimmed(), 1, 12)) return false;
    MonthEdited(edtM1, m_lastM1);
    return true;
}

bool TLedgerFrame::edtM2Exit() {
    // The start month is the lower limit: with 4 as the start, an end month of 3 is refused and 4
    // is accepted.
    if (!CheckFloatRange(QStringLiteral("终止月"), edtM2->text().trimmed(), edtM1->text().trimmed().toInt(), 12))
        return false;
    MonthEdited(edtM2, m_lastM2);
    return true;
}

void TLedgerFrame::UpDownY1Changing(int year) {
    ClearLedgerGrid(StringGrid1);
    AcceptYear(IntText(year));
    lblNOData->show();
}

// ---- The account list's filters --------------------------------------------------------------

void TLedgerFrame::rdoGrpKjkmUseClick() {
    const int use = rdoGrpKjkmUse->ItemIndex();
    // A click on the use filter already in force changes nothing and so keeps the typed text
    // filter. A new choice clears that text and lists by use alone.
    if (use == m_lastUse || !m_accounts || !m_accounts->Active()) return;
    edtFilter_Kjkm->clear();
    FillAccounts(use, QString());
}

void TLedgerFrame::btnFilter_KjkmClick() {
    // A radio group without a choice has index -1, which is no filter value and counts as all
    // accounts.
    FillAccounts(rdoGrpKjkmUse->ItemIndex() < 0 ? kLedgerUseAll : rdoGrpKjkmUse->ItemIndex(),
                 edtFilter_Kjkm->text().trimmed());
}

void TLedgerFrame::chkDspYJLJClick() {
    if (!m_book || !m_book->Active()) return;
    // A book read with its totals alone holds no lines to bring back, so unticking has to read it
    // again. A book read with its lines only changes its filter in both directions: ticking hides
    // the lines, unticking shows them.
    if (m_fill.range.totalsOnly && !chkDspYJLJ->isChecked()) {
        // The copy is needed because ShowBook takes its arguments by reference and overwrites
        // m_fill while still using them.
        const Fill fill = m_fill;
        ShowBook(fill.query, fill.range, fill.monthEnds, fill.cols, fill.further);
        return;
    }
    SetTotalsOnlyView(*m_book, chkDspYJLJ->isChecked());
    RefillBook();
}

// ---- Grid gestures ---------------------------------------------------------------------------

void TLedgerFrame::StringGrid1DblClick() {
    if (m_set.dbName.isEmpty()) return;
    // The title row and rows without a voucher number give no key, so a double-click there does
    // nothing.
    const std::optional<LedgerVoucherKey> key = LedgerRowVoucher(StringGrid1, StringGrid1->Row());
    if (key) ShowVoucher(this, cmbZT->currentText(), m_set.dbName, key->year, key->month, key->pzh);
}

void TLedgerFrame::StringGrid1MouseUp(Qt::MouseButton button) {
    if (button == Qt::RightButton) AddToCalculatorOrCopy(StringGrid1->Cells(StringGrid1->Col(), StringGrid1->Row()));
}

QStringList TLedgerFrame::ExportItems() const {
    // The item's padded text is used as it is; LedgerExportName takes the blanks out. Without a
    // highlighted item the list is empty and btnToXLSClick stops.
    const QListWidgetItem* it = Highlighted(AccountList());
    return it ? QStringList{it->text()} : QStringList();
}

void TLedgerFrame::btnToXLSClick() {
    // The export reads the grid and not the set's file, so a chosen set is enough here even if its
    // file is missing.
    if (!SetSelected()) return;
    const QStringList items = ExportItems();
    if (items.isEmpty()) return;
    ExportStringGridToXls(StringGrid1, LedgerExportName(cmbZT->currentText().trimmed(), lblTitle->text(), items),
                          lblTitle->text());
}

void TLedgerFrame::btnCloseClick() { SetModalResult(plat::mrCancel); }

bool TLedgerFrame::PreviewKey(QKeyEvent* e) { return OutputWindowKey(this, e, {edtY1, edtM1, edtM2}); }

bool TLedgerFrame::eventFilter(QObject* watched, QEvent* event) {
    if (IsFieldLeave(this, event)) {
        // Each period edit is checked when it is left, and a refused one gets the focus back. ok
        // can turn false only for the three edits, so the cast to QWidget holds. The event still
        // goes on to the base class either way.
        bool ok = true;
        if (watched == edtY1) ok = edtY1Exit();
        else if (watched == edtM1) ok = edtM1Exit();
        else if (watched == edtM2) ok = edtM2Exit();
        if (!ok) RefocusField(static_cast<QWidget*>(watched));
    }
    return plat::Form::eventFilter(watched, event);
}

void TLedgerFrame::FormClose() {
    CloseQuery(m_book);
    CloseQuery(m_accounts);
    // m_zt is a reference, so this closes the caller's own variable, not a copy.
    CloseQuery(m_zt);
    // The calculator is shared through a global pointer and is deleted only if it belongs to this
    // window. Qt would delete it with its parent anyway, but frmCalc would then keep pointing at
    // the dead object. The null test also lets this method run again from the destructor.
    if (frmCalc && frmCalc->parent() == this) {
        delete frmCalc;
        frmCalc = nullptr;
    }
}

}  // namespace lg
