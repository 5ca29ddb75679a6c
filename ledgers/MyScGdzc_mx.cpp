/*
 * Builds the ledger of one fixed asset and shows it in a window. Choosing an account set finds the
 * code range of its asset accounts and lists the assets. The next click on an asset loads the book
 * of the chosen year for the whole code range into memory, and later clicks filter that copy by
 * asset id until the set or the period changes. m_bookOpen says the copy can be used, m_reload
 * that it is out of date. The row building needs no window: it sorts, merges, carries balances and
 * only then drops the early months.
 */
#include "ledgers/MyScGdzc_mx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "core/MyCheckInput.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyToXls.h"
#include "ledgers/MyDspPz.h"
#include "ledgers/MyFixedAssets.h"
#include "ledgers/MyLedgerFrame.h"
#include "ledgers/MyOutputWindow.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Outside.h"
#include "vouchers/MyPzSrLines.h"

namespace lg {

// Copies the open dataset into memory, so the query can be closed afterwards. An inactive dataset
// gives an empty vector, the same result as a book without rows.
std::vector<FixedAssetBookRow> ReadFixedAssetBook(plat::Dataset& book) {
    std::vector<FixedAssetBookRow> rows;
    if (!book.Active()) return rows;
    rows.reserve(size_t(book.RecordCount()));
    for (book.First(); !book.Eof(); book.Next())
        rows.push_back({ReadLedgerRow(book), book.AsInteger("xhInPzh"), book.AsInteger("kjsx")});
    // Leaves the dataset on its first row, since the loop above ends past the last one.
    book.First();
    return rows;
}

bool FixedAssetAccountRange(const QString& dbFile, QString& lowCode, QString& highCode) {
    // Cleared before the query, so a false return leaves both codes empty rather than holding
    // those of an earlier set.
    lowCode.clear();
    highCode.clear();
    Query q;
    if (!OpenQuery(q, dbFile, QStringLiteral("select dm, sx from kjkmGL where sx = 13 or sx = 14 order by dm")) ||
        q->IsEmpty())
        return false;
    q->First();
    lowCode = q->AsString("dm").trimmed();
    q->Last();
    // In a plain text comparison "1602z" sorts after "1602" and also after longer codes such as
    // "160201", so the upper bound takes in the codes that extend the last one.
    highCode = q->AsString("dm").trimmed() + QLatin1Char('z');
    return true;
}

bool OpenFixedAssetBook(Query& book, const QString& dbFile, const QString& lowCode, const QString& highCode,
                        const QString& yearText, int month1, int month2) {
    // The previous book is closed first, so it is gone even when the new one fails to open. Both
    // month limits are inclusive: 1 and 12 give the whole year.
    CloseQuery(book);
    return OpenQueryArgs(book, dbFile, QStringLiteral("select * from gdzc_mx1 where month >= ? and month <= ?"),
                         {month1, month2}, lowCode, highCode, yearText.trimmed());
}

namespace {

// Rounds before testing for zero, so a remainder smaller than the given places gives an empty text
// instead of "0".
QString NonZero(double v, int places) {
    const double r = RoundTo(v, places);
    return r == 0 ? QString() : FloatToStr(r);
}

bool IsTotalFlag(const QString& flag) { return flag == QLatin1String("8") || flag == QLatin1String("9"); }

// PutFixedAssetLedgerLine: one book row into its grid row, on the cost side (attribute 14) or
// the depreciation side.
void PutFixedAssetLedgerLine(const FixedAssetBookRow& b, QStringList& cells) {
    const LedgerRow& r = b.row;
    cells[kGmxDay] = QString::number(r.day);
    cells[kGmxFjs] = QString::number(r.fjs);
    cells[kGmxZy] = r.zy;
    double quantity = 0, price = 0;
    // An opening row takes quantity and price from its balance fields. Other rows take them from
    // the side that has an amount, net of the other side: a credit line with dfsl 2 and jfsl 0
    // gives 2. The debit test comes last, so it wins when both amounts are set; with neither,
    // quantity and price stay zero.
    if (r.IsOpening()) {
        quantity = r.yesl;
        price = r.yedj;
    } else {
        if (r.dfje != 0) {
            quantity = r.dfsl - r.jfsl;
            price = r.dfdj;
        }
        if (r.jfje != 0) {
            quantity = r.jfsl - r.dfsl;
            price = r.jfdj;
        }
    }
    // Cost and depreciation lines can share one grid row, and with it these two cells. Writing
    // only nonzero values keeps a line without a quantity from erasing what the other line put
    // there.
    if (RoundTo(quantity, kQuantityPlaces) != 0) cells[kGmxQuantity] = NonZero(quantity, kQuantityPlaces);
    if (RoundTo(price, kQuantityPlaces) != 0) cells[kGmxPrice] = NonZero(price, kQuantityPlaces);
    const bool cost = b.kjsx == 14;
    // The offsets 1 and 2 below rely on the enum order debit, credit, balance within each group.
    // An attribute other than 14 lands on the depreciation side.
    const int debit = cost ? kGmxCostDebit : kGmxDeprDebit;
    if (r.jfje != 0) cells[debit] = LedgerAmountText(r.jfje);
    if (r.dfje != 0) cells[debit + 1] = LedgerAmountText(r.dfje);
    // Written whatever the movement was, unlike the two amounts above. The carrying step in
    // FixedAssetLedgerRows takes an empty balance cell to mean that the row did not touch this
    // side.
    cells[debit + 2] = LedgerAmountText(r.yeje, false);
}

}  // namespace

QList<QStringList> FixedAssetLedgerRows(const std::vector<FixedAssetBookRow>& book, qint64 assetId, int firstMonth) {
    // Holds pointers into the caller's vector, which therefore must not change while the rows are
    // built.
    std::vector<const FixedAssetBookRow*> own;
    for (const FixedAssetBookRow& b : book)
        if (b.row.fzdm1 == assetId) own.push_back(&b);
    // The book gives one account's rows after the other's; the asset's ledger runs in time.
    auto key = [](const FixedAssetBookRow* b) {
        return std::make_tuple(b->row.year, b->row.month, b->row.flag, b->row.pzh, b->xhInPzh);
    };
    // Being stable, the sort keeps the book order among lines of equal key. That order matters
    // when two of them write the same cell, because the later one stays.
    std::stable_sort(own.begin(), own.end(), [&](auto* a, auto* b) { return key(a) < key(b); });

    QList<QStringList> rows;
    for (size_t i = 0; i < own.size(); ++i) {
        const FixedAssetBookRow& b = *own[i];
        // Sorting has put equal keys next to each other, so comparing with the previous line is
        // enough to find a new grid row. A cost line and a depreciation line that agree in year,
        // month, flag, voucher and line number fill one row together.
        if (i == 0 || key(own[i - 1]) != key(own[i])) {
            QStringList cells;
            // All cells are created up front, because the code below and PutFixedAssetLedgerLine
            // write them by column index.
            for (int c = 0; c < kGmxColCount; ++c) cells << QString();
            cells[kGmxNo] = QString::number(rows.size() + 1);
            cells[kGmxYear] = QString::number(b.row.year);
            cells[kGmxMonth] = QString::number(b.row.month);
            cells[kGmxFlag] = QString::number(b.row.flag);
            cells[kGmxPzh] = QString::number(b.row.pzh);
            cells[kGmxXh] = QString::number(b.xhInPzh);
            rows << cells;
        }
        PutFixedAssetLedgerLine(b, rows.last());
    }
    if (rows.isEmpty()) return rows;

    // A row that touched one side only carries the other side's balance from the row above.
    QString c = rows[0][kGmxCostBalance], d = rows[0][kGmxDeprBalance];
    for (QStringList& r : rows) {
        // Total rows are skipped here, so the balances they came with are not carried into the
        // rows below. They get theirs in the next pass, once the ordinary rows are complete.
        if (IsTotalFlag(r[kGmxFlag])) continue;
        QString& cost = r[kGmxCostBalance];
        QString& depr = r[kGmxDeprBalance];
        if (cost.isEmpty()) cost = c;
        else c = cost;
        if (depr.isEmpty()) depr = d;
        else d = depr;
    }
    // The total rows show the balances the rows above them reached.
    c = rows[0][kGmxCostBalance], d = rows[0][kGmxDeprBalance];
    for (QStringList& r : rows) {
        if (IsTotalFlag(r[kGmxFlag])) {
            r[kGmxCostBalance] = c;
            r[kGmxDeprBalance] = d;
        } else {
            c = r[kGmxCostBalance];
            d = r[kGmxDeprBalance];
        }
    }
    for (QStringList& r : rows) {
        // Computed from the cell texts, so it has to follow both carrying passes; before them a
        // row that touched one side would lack the other balance.
        r[kGmxNet] =
            FloatToStr(RoundTo(CellNumber(r[kGmxCostBalance]) - CellNumber(r[kGmxDeprBalance]), kAmountPlaces));
        // Only rows of flag 3 keep day, voucher number and attachment count. The empty voucher
        // number is also what makes StringGrid1DblClick ignore the other rows.
        if (r[kGmxFlag] != QLatin1String("3")) r[kGmxDay] = r[kGmxPzh] = r[kGmxFjs] = QString();
    }
    if (firstMonth > 1) {
        // Dropped only now, after their balances have been carried on: with firstMonth 4, an April
        // row can still show a cost last changed in January. The remaining rows are then numbered
        // from 1 again.
        rows.removeIf([&](const QStringList& r) { return r[kGmxMonth].toInt() < firstMonth; });
        for (int i = 0; i < rows.size(); ++i) rows[i][kGmxNo] = QString::number(i + 1);
    }
    return rows;
}

// ---- The window -------------------------------------------------------------------------------

TfrmScGdzc_mx::TfrmScGdzc_mx(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmScGdzc_mx");
    SetCaption(QStringLiteral("固定资产明细账"));
    setToolTip(kOutputWindowHint);
    KeyPreview = true;

    lblTitle = plat::TitleLabel(this, "lblTitle", QStringLiteral("固定资产明细账"), 8);
    pnl_zt = new QWidget(this);
    pnl_zt->setObjectName("pnl_zt");
    cmbZT = new QComboBox(pnl_zt);
    cmbZT->setObjectName("cmbZT");
    cmbZT->setMinimumWidth(200);
    lblBeginYM = new QLabel(pnl_zt);
    lblBeginYM->setObjectName("lblBeginYM");
    const PeriodEdit y = MakePeriodEdit(this, "edtY", "UpDownY1", 1972, 3000, plat::shell::Today().year());
    const PeriodEdit m1 = MakePeriodEdit(this, "edtM1", "UpDownM1", 1, 12, 1);
    const PeriodEdit m2 = MakePeriodEdit(this, "edtM2", "UpDownM2", 1, 12, 12);
    edtY = y.edit, UpDownY1 = y.upDown, edtM1 = m1.edit, UpDownM1 = m1.upDown, edtM2 = m2.edit, UpDownM2 = m2.upDown;
    chkLstGdzc = new QListWidget(this);
    chkLstGdzc->setObjectName("chkLstGdzc");
    chkLstGdzc->setMaximumWidth(220);
    pnl_gdzcInfo = new QWidget(this);
    pnl_gdzcInfo->setObjectName("pnl_gdzcInfo");
    chkLockToZY = new QCheckBox(QStringLiteral("锁定至摘要列"), pnl_gdzcInfo);
    chkLockToZY->setObjectName("chkLockToZY");
    pnl_grid = new QWidget(this);
    pnl_grid->setObjectName("pnl_grid");
    mem_no_gdzc = plat::ReadOnlyMemo(pnl_grid, "mem_no_gdzc");
    StringGrid1 = new plat::StringGrid(pnl_grid);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setToolTip(QStringLiteral("双击显示相关凭证"));
    lblLoading = new QLabel(QStringLiteral("正在提取数据，请稍候......"), this);
    lblLoading->setObjectName("lblLoading");
    btnToXls = plat::NamedButton(this, "btnToXls", QStringLiteral("导出到 Excel"));
    btnClose = plat::NamedButton(this, "btnClose", QStringLiteral("退出"));

    auto* zt = new QHBoxLayout(pnl_zt);
    zt->setContentsMargins(0, 0, 0, 0);
    zt->addWidget(new QLabel(QStringLiteral("选择账套："), pnl_zt));
    zt->addWidget(cmbZT);
    zt->addWidget(lblBeginYM, 1);
    QHBoxLayout* period =
        PeriodRow(this, {{y, QStringLiteral("年")}, {m1, QStringLiteral("月至")}, {m2, QStringLiteral("月")}});
    period->addStretch(1);
    auto* info = new QHBoxLayout(pnl_gdzcInfo);
    info->setContentsMargins(0, 0, 0, 0);
    info->addStretch(1);
    info->addWidget(chkLockToZY);
    // The memo lies behind the grid: hiding the grid shows it.
    LayGridOverNote(pnl_grid, mem_no_gdzc, StringGrid1);
    auto* right = new QVBoxLayout;
    right->addWidget(pnl_gdzcInfo);
    right->addWidget(pnl_grid, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(chkLstGdzc);
    body->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblLoading);
    buttons->addStretch(1);
    buttons->addLayout(plat::ButtonRow({btnToXls, btnClose}));
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblTitle, 0, Qt::AlignHCenter);
    all->addWidget(pnl_zt);
    all->addLayout(period);
    all->addLayout(body, 1);
    all->addLayout(buttons);
    resize(1100, 620);

    // The activated signal comes from a choice by the user, not from setCurrentIndex, so filling
    // the list and resetting the index below do not run cmbZTSelect.
    connect(cmbZT, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbZTSelect(); });
    connect(chkLstGdzc, &QListWidget::itemClicked, this, [this] { chkLstGdzcClick(); });
    connect(chkLockToZY, &QCheckBox::clicked, this, [this] { chkLockToZYClick(); });
    connect(btnToXls, &QPushButton::clicked, this, [this] { btnToXlsClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    // Any change of the period loads the book again at the next click on an asset.
    for (QLineEdit* e : {edtY, edtM1, edtM2}) connect(e, &QLineEdit::textChanged, this, [this] { m_reload = true; });
    // The spin boxes also empty the grid at once, so figures of the old period do not stay beside
    // the new one.
    for (QSpinBox* ud : {UpDownY1, UpDownM1, UpDownM2})
        connect(ud, &QSpinBox::valueChanged, this, [this] { ClearGrid(); });
    CheckWhenLeft(this, edtY, [this] { return edtYExit(); });
    CheckWhenLeft(this, edtM1, [this] { return edtM1Exit(); });
    CheckWhenLeft(this, edtM2, [this] { return edtM2Exit(); });
    StringGrid1->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& rect) { DrawCell(p, col, row, rect); };
    SendRightClickedCells(StringGrid1);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { StringGrid1DblClick(); });

    lblLoading->hide();
    mem_no_gdzc->setPlainText(NoFixedAssetsNote().join('\n'));
    m_dbName.clear();
    FillZtComboBox(dsZtScGdzc_mx, cmbZT, true);
    // The window opens with no set chosen; the account codes, the assets and the book stay
    // unloaded until the user picks one.
    cmbZT->setCurrentIndex(-1);
    // Has to come after chkLockToZY is created and the grid laid out, because it ends by applying
    // the state of that check box.
    BuildFixedAssetLedgerHeader();
    ClearGrid();
}

// FormClose called from here is this class's own version, as virtual calls in a destructor do not
// reach a derived class.
TfrmScGdzc_mx::~TfrmScGdzc_mx() {
    // A window freed unshown still gives its lists back.
    FormClose();
    // Clears the global pointer only if it refers to this window, so another instance registered
    // there keeps its entry.
    if (frmScGdzc_mx == this) frmScGdzc_mx = nullptr;
}

// Releases the list of sets, which is a global shared with cmbZTSelect, as well as the assets and
// the book held by the window.
void TfrmScGdzc_mx::FormClose() {
    CloseQuery(dsZtScGdzc_mx);
    CloseQuery(m_assets);
    m_book.clear();
    m_bookOpen = false;
}

void TfrmScGdzc_mx::BuildFixedAssetLedgerHeader() {
    // Removes earlier spans first, so the header can be built again on the same grid.
    StringGrid1->clearSpans();
    StringGrid1->SetColCount(kGmxColCount);
    // Two title rows and one data row; ClearGrid goes back to the same count, so an empty ledger
    // still shows one blank line.
    StringGrid1->SetRowCount(3);
    StringGrid1->SetFixedRows(2);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetEditable(false);
    StringGrid1->SetDefaultRowHeight(30);
    StringGrid1->setWordWrap(true);
    static const int widths[kGmxColCount] = {28,  40,  30,  30,  40,  40,  185, 120, 120,
                                             120, 120, 120, 120, 120, 120, 120, -1,  -1};
    const QStringList top{"行号", "年", "月", "日",   "凭证号", "附件数", "摘要", "数量", "单价",
                          "原值", "",   "",   "折旧", "",       "",       "净值", "",     ""};
    const QStringList second{"", "", "", "", "", "", "", "", "", "借方", "贷方", "余额", "借方", "贷方", "余额"};
    for (int c = 0; c < kGmxColCount; ++c) {
        StringGrid1->SetCells(c, 0, top[c]);
        // The second title line has 15 entries for 18 columns: net value, flag and line number
        // have none, hence the size test.
        StringGrid1->SetCells(c, 1, c < second.size() ? second[c] : QString());
        StringGrid1->SetColWidths(c, widths[c]);
    }
    // The titles without a second line read as one cell over both rows; "原值" and "折旧" stand
    // over their three columns.
    for (int c = kGmxNo; c <= kGmxPrice; ++c) StringGrid1->setSpan(0, c, 2, 1);
    StringGrid1->setSpan(0, kGmxNet, 2, 1);
    StringGrid1->setSpan(0, kGmxCostDebit, 1, 3);
    StringGrid1->setSpan(0, kGmxDeprDebit, 1, 3);
    ClearGrid();
    // The checked state is applied by hand, since the clicked signal fires only when the user
    // operates the box.
    chkLockToZYClick();
}

// Shrinks the grid to its titles and one data row. That row survives the shrinking with its old
// texts, so it is blanked cell by cell and given the number 1.
void TfrmScGdzc_mx::ClearGrid() {
    StringGrid1->SetRowCount(3);
    for (int c = 0; c < StringGrid1->ColCount(); ++c) StringGrid1->SetCells(c, 2, QString());
    StringGrid1->SetCells(kGmxNo, 2, QStringLiteral("1"));
}

void TfrmScGdzc_mx::cmbZTSelect() {
    if (cmbZT->currentIndex() < 0 || !dsZtScGdzc_mx) return;
    const QString item = cmbZT->currentText().trimmed();
    // Emptied before the lookup: an empty m_dbName is how the other methods know that no usable
    // set is chosen.
    m_dbName.clear();
    m_ztName.clear();
    QString jzYear;
    if (FindZtRow(dsZtScGdzc_mx, item)) {
        const plat::Dataset& z = *dsZtScGdzc_mx;
        m_dbName = z.AsString("dbname").trimmed();
        m_ztName = z.AsString("mc").trimmed();
        jzYear = z.AsString("jzYear").trimmed();
        lblBeginYM->setText(QStringLiteral("启用年月:") + z.AsString("beginYear") + "." + z.AsString("beginMonth") +
                            QStringLiteral(";记账年月:") + z.AsString("jzYear") + "." + z.AsString("jzMonth"));
    }
    if (!m_dbName.isEmpty() && !ZtDbFileExists(m_dbName, true)) m_dbName.clear();
    // The year defaults to the one of the set's jzYear field and the months to 1 through 12; a set
    // that was not found leaves the year empty.
    edtY->setText(jzYear);
    edtM1->setText(QStringLiteral("1"));
    edtM2->setText(QStringLiteral("12"));
    // Set explicitly because textChanged stays silent when the new set has the same year and
    // months as the old one, and the old book would then pass for current.
    m_reload = true;
    // Everything of the previous set is dropped before the checks below, so leaving early at one
    // of them cannot show its assets or rows under the new name.
    chkLstGdzc->clear();
    CloseQuery(m_assets);
    m_book.clear();
    m_bookOpen = false;
    ClearGrid();
    if (m_dbName.isEmpty()) return;
    if (!ShowGridIfFixedAssets(m_dbName, StringGrid1)) return;
    if (!FixedAssetAccountRange(m_dbName, m_lowCode, m_highCode)) return;
    if (!OpenQuery(m_assets, m_dbName, QStringLiteral("select * from fzkmGL where bh = 13 or bh = 14 order by mc")))
        return;
    FillFixedAssetList();
}

void TfrmScGdzc_mx::FillFixedAssetList() {
    chkLstGdzc->clear();
    if (!m_assets) return;
    // Each item knows its asset by id: two assets of one name are two books.
    for (m_assets->First(); !m_assets->Eof(); m_assets->Next()) {
        auto* it = new QListWidgetItem(SubjectItemName(m_assets->AsString("mc")), chkLstGdzc);
        // FixedAssetLedgerRows compares this id with fzdm1 of the book rows to pick out the
        // asset's lines.
        it->setData(Qt::UserRole, m_assets->AsLargeInt("id"));
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    m_assets->First();
}

// Loads the book for all assets in the code range, not just the clicked one. The old copy is
// discarded first, so after a refused period or a failed query m_bookOpen is false and the grid
// stays empty.
bool TfrmScGdzc_mx::LoadFixedAssetLedgerData() {
    m_book.clear();
    m_bookOpen = false;
    // An end month before the start month would only give an empty book.
    if (!CheckLedgerPeriod(edtY->text(), edtM1->text(), edtM2->text())) return false;
    Query book;
    // The book is read from January: the months before the first shown one seed its balances.
    if (!OpenFixedAssetBook(book, m_dbName, m_lowCode, m_highCode, edtY->text(), 1, edtM2->text().trimmed().toInt()))
        return false;
    m_book = ReadFixedAssetBook(*book);
    m_bookOpen = true;
    return true;
}

void TfrmScGdzc_mx::chkLstGdzcClick() {
    if (m_reload && !m_dbName.isEmpty() && m_assets) {
        lblLoading->show();
        // Paints the label at once; the load runs in this same call, so a normal update would wait
        // until it is over.
        lblLoading->repaint();
        const bool loaded = LoadFixedAssetLedgerData();
        lblLoading->hide();
        if (!loaded) {
            ClearGrid();
            return;
        }
        // Reset only after a successful load. After a failure it stays set, and the next click on
        // an asset tries again.
        m_reload = false;
    }
    FillFixedAssetLedgerGrid();
}

void TfrmScGdzc_mx::FillFixedAssetLedgerGrid() {
    ClearGrid();
    const QListWidgetItem* it = chkLstGdzc->currentItem();
    // An item can be current without being selected, so both are tested; without a selection the
    // grid stays blank.
    if (m_dbName.isEmpty() || !m_bookOpen || !m_assets || !it || !it->isSelected()) return;
    // The start month is applied here and not in the query, which is why the book in memory begins
    // in January.
    const QList<QStringList> rows =
        FixedAssetLedgerRows(m_book, it->data(Qt::UserRole).toLongLong(), edtM1->text().trimmed().toInt());
    StringGrid1->hide();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kGmxColCount; ++c) StringGrid1->SetCells(c, r + 2, rows[r][c]);
    StringGrid1->show();
}

// The result goes back to CheckWhenLeft. As in the two month checks below, the grid is emptied
// whether or not the entry is valid.
bool TfrmScGdzc_mx::edtYExit() {
    const bool ok = CheckYearText(edtY->text());
    ClearGrid();
    return ok;
}

bool TfrmScGdzc_mx::edtM1Exit() {
    const bool ok = CheckFloatRange(QStringLiteral("起始月"), edtM1->text().trimmed(), 1, 12);
    ClearGrid();
    return ok;
}

bool TfrmScGdzc_mx::edtM2Exit() {
    // The lower limit is the start month: with 4 in edtM1, an end month from 4 to 12 passes and 3
    // is refused.
    const bool ok =
        CheckFloatRange(QStringLiteral("终止月"), edtM2->text().trimmed(), edtM1->text().trimmed().toInt(), 12);
    ClearGrid();
    return ok;
}

void TfrmScGdzc_mx::chkLockToZYClick() { LockToSummary(StringGrid1, chkLockToZY->isChecked()); }

void TfrmScGdzc_mx::StringGrid1DblClick() {
    const int row = StringGrid1->Row();
    // Rows 0 and 1 are the titles. The voucher is then identified by the year, month and number in
    // the cells of the row.
    if (m_dbName.isEmpty() || row < 2) return;
    const QString y = StringGrid1->Cells(kGmxYear, row).trimmed(), m = StringGrid1->Cells(kGmxMonth, row).trimmed(),
                  pzh = StringGrid1->Cells(kGmxPzh, row).trimmed();
    // Opening and total rows carry no voucher number.
    if (y.isEmpty() || m.isEmpty() || pzh.isEmpty()) return;
    ShowVoucher(this, cmbZT->currentText(), m_dbName, y, m, pzh);
}

void TfrmScGdzc_mx::btnToXlsClick() {
    // The name is empty until a set has been found, and it also forms the start of the file name.
    if (m_ztName.isEmpty()) return;
    ExportStringGridToXls(StringGrid1, m_ztName + QStringLiteral("_固定资产明细账.xls"), QString());
}

void TfrmScGdzc_mx::DrawCell(QPainter& p, int col, int row, const QRect& rect) {
    QString text = StringGrid1->Cells(col, row).trimmed();
    Qt::Alignment align = Qt::AlignHCenter;
    if (row >= 2) {
        // The amount format is applied only to the drawn text. The cells keep their plain values,
        // from quantity through net value.
        if (col >= kGmxQuantity && col <= kGmxNet) text = AmountCellText(text);
        // Among the data rows, the columns from the summary onward are drawn to the left; the
        // narrow ones before it and both title rows stay centred.
        if (col >= kGmxZy) align = Qt::AlignLeft;
    }
    DrawOutputCell(p, StringGrid1, col, row, rect, text, align);
}

bool TfrmScGdzc_mx::PreviewKey(QKeyEvent* event) { return OutputWindowKey(this, event, {edtY, edtM1, edtM2}); }

}  // namespace lg
