/*
 * Builds the common window of two account summaries and holds the grid and sheet helpers they work
 * with. The constructor lays out the controls and wires their signals to virtual handlers, so a
 * derived window supplies the queries and the grid content. A click on a set runs the derived
 * lstZTClick, and ChooseSet turns the list item into m_zt, which the output and pop-up ledger
 * calls read afterwards. Changes of year, month or kind go through ClearGrid, so old figures do
 * not stand beside a new period. For output, WriteSheet passes a builder to PrintScSheet or
 * ExportScSheet, which share m_app until FormClose quits it.
 */
#include "ledgers/MyScJdFrame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyIme.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/ui/MyCalc.h"
#include "ledgers/MyDspMxAndFz.h"
#include "ledgers/MyLedgerFrame.h"
#include "ledgers/MyOutputWindow.h"
#include "ledgers/books/MyLedgerRows.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "platform/print/Printer.h"
#include "platform/sheet/Workbook.h"
#include "platform/shell/Outside.h"
#include "vouchers/MyPzSr3.h"

namespace lg {

using plat::sheet::Workbook;

QString ScJdZt::Description(const QString& extra) const {
    return name + QStringLiteral("(启用年月：") + beginYear + '.' + beginMonth + QStringLiteral("；记账年月：") +
           jzYear + '.' + jzMonth + extra + ')';
}

QString ScPeriodsText(const ScJdZt& z) {
    return QStringLiteral("启用年月:") + z.beginYear + '.' + z.beginMonth + QStringLiteral(";记账年月:") + z.jzYear +
           '.' + z.jzMonth;
}

// Walks the registry from its first row and stops at the first match, so of two sets with the same
// name the earlier row counts. The walk moves the cursor of the caller's dataset and leaves it on
// the match, or at the end when there is none. Without an open dataset only the name is filled in.
ScJdZt FindScJdZt(plat::Dataset* sets, const QString& itemText) {
    ScJdZt z;
    z.name = itemText.trimmed();
    if (!sets || !sets->Active()) return z;
    for (sets->First(); !sets->Eof(); sets->Next()) {
        if (sets->AsString("mc").trimmed() != z.name) continue;
        z.dbName = sets->AsString("dbname").trimmed();
        z.dwmc = sets->AsString("dwmc").trimmed();
        z.beginYear = sets->AsString("beginYear").trimmed();
        z.beginMonth = sets->AsString("beginMonth").trimmed();
        z.jzYear = sets->AsString("jzYear").trimmed();
        z.jzMonth = sets->AsString("jzMonth").trimmed();
        // Only dbName is emptied for a missing file; the name and periods stay, so the set can
        // still be described. Code that needs the books has to test dbName, as OpenRowLedger does.
        if (!ZtDbFileExists(z.dbName, true)) z.dbName.clear();
        break;
    }
    return z;
}

QString ScAmountCell(double v) { return LedgerAmountText(v); }

QString ScQuantityCell(double v) {
    // Rounding comes before the test for zero, so a remainder such as 0.00004, which is 0 at 4
    // places, leaves the cell empty instead of showing a zero.
    const double q = RoundTo(v, kQuantityPlaces);
    return q == 0 ? QString() : FloatToStr(q);
}

// The amount columns are looked up first, so a column listed in both sets is formatted as an
// amount. Drawing and width measuring both use this text and therefore agree.
QString ScShownText(const ScGridLook& look, int col, const QString& text) {
    if (look.amountCols.contains(col)) return AmountCellText(text);
    if (look.quantityCols.contains(col)) return QuantityCellText(text);
    return text;
}

void InstallScGridLook(plat::StringGrid* g, const ScGridLook& look) {
    g->SetEditable(false);
    g->SetDefaultRowHeight(35);
    g->setWordWrap(false);
    // The look is captured by value because the handler stays with the grid long after the
    // caller's object may be gone.
    g->OnDrawCell = [g, look](QPainter& p, int col, int row, const QRect& rect) {
        if (row < g->FixedRows()) return;
        const bool current = row == g->Row() && col == g->Col();
        const QPalette& pal = g->palette();
        // The colour of the current cell wins over that of the fixed columns, so a current cell in
        // column 0 is highlighted too.
        p.fillRect(rect, current                ? QColor(192, 220, 192)
                         : col < g->FixedCols() ? pal.button().color()
                                                : pal.base().color());
        p.setPen(pal.color(QPalette::WindowText));
        const Qt::Alignment align = look.leftCols.contains(col) ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter;
        // The inset of 2 pixels on each side is part of the width + 5 in FitScGridColumns; change
        // both together or the widest text gets cut.
        p.drawText(rect.adjusted(2, 0, -2, 0), int(align | Qt::TextSingleLine),
                   ScShownText(look, col, g->Cells(col, row).trimmed()));
    };
}

// Measures what is in the grid now, so call it after the rows are filled. A column 100 wide with a
// text of 120 grows to 125; with a text of 90 it stays at 100. As the present width is the lower
// limit, a later fill with shorter texts does not narrow it again.
void FitScGridColumns(plat::StringGrid* g, const ScGridLook& look) {
    const QFontMetrics fm(g->font());
    for (const QSet<int>* cols : {&look.amountCols, &look.quantityCols, &look.leftCols})
        for (int c : *cols) {
            // A hidden column has no positive width; setting one here would bring it back into
            // view. Columns the grid does not have are passed over as well.
            if (c >= g->ColCount() || g->ColWidths(c) <= 0) continue;
            int width = 0;
            for (int r = g->FixedRows(); r < g->RowCount(); ++r)
                width = qMax(width, fm.horizontalAdvance(ScShownText(look, c, g->Cells(c, r).trimmed())));
            // The look draws 2 pixels in from each side; the grid line takes one more.
            if (width > 0) g->SetColWidths(c, qMax(g->ColWidths(c), width + 5));
        }
}

void SetScGridColumns(plat::StringGrid* g, const QStringList& titles, const QList<int>& widths) {
    SetLedgerGridColumns(g, titles, widths);
    // Clearing comes second so that it runs over the columns just set up.
    ClearScGrid(g);
}

void ClearScGrid(plat::StringGrid* g) {
    // Row 0 is the header and row 1 stays as a blank data row. EnoughToOutput relies on this count
    // of 2 to recognise an emptied grid.
    g->SetRowCount(2);
    for (int c = 1; c < g->ColCount(); ++c) g->SetCells(c, 1, QString());
}

void ScGridRightClick(const QString& text) { AddToCalculatorOrCopy(text.trimmed()); }

namespace {

// The print copy's path in ReportDir: the name, or when a spreadsheet program still holds that
// file open (it would show its old content instead of the new one) the first "_2", "_3", ... free.
QString PrintCopyPath(const QString& fileName) {
    const QString name = WithXlsxSuffix(CleanExportFileName(fileName));
    // Cuts off the 5 characters of ".xlsx", so that the number goes before the suffix: "A.xlsx"
    // becomes "A_2.xlsx".
    const QString stem = name.left(name.size() - 5);
    QString path = ReportDir + name;
    // Each round tests the path chosen before it, beginning with the plain name. The bound ends
    // the search at "_99" even if the files before it are all held open.
    for (int n = 2; n < 100 && plat::sheet::HeldOpenElsewhere(path); ++n)
        path = ReportDir + stem + '_' + QString::number(n) + QStringLiteral(".xlsx");
    return path;
}

}  // namespace

// Sets the general format first and the exceptions after it, so the order of the steps matters.
// Ranges are given as first row, first column, last row, last column.
bool FrameScTableSheet(plat::sheet::Sheet& sh, const ScTableSheet& t) {
    using plat::sheet::HAlign;
    using plat::sheet::Style;
    plat::Result r = plat::Result::Ok();
    // Keeps the first failure and lets the later steps run all the same; the function then returns
    // false although the remaining formatting was tried.
    auto keep = [&r](const plat::Result& step) {
        if (r.ok && !step.ok) r = step;
    };
    keep(sh.SetColumnWidth(1, 1.5));
    keep(sh.SetColumnWidth(2, 30));
    // A table that ends before firstWidthCol would give a reversed range, so the step is left out.
    // The number columns below are guarded in the same way.
    if (t.lastCol >= t.firstWidthCol) keep(sh.SetColumnWidths(t.firstWidthCol, t.lastCol, t.width));
    for (int row = 1; row <= t.lastRow; ++row) keep(sh.SetRowHeight(row, 20.15));
    // Rows 1 and 2 must follow the loop, which has just given them the common height.
    keep(sh.SetRowHeight(1, 25));
    keep(sh.SetRowHeight(2, 8));
    // Covers the whole table, so it has to precede the styles below; run later, it would put the
    // title back to size 9 and the numbers back to centred.
    keep(sh.ModifyStyle({1, 1, t.lastRow, t.lastCol}, [](Style& s) {
        s.font.name = QStringLiteral("宋体");
        s.font.size = 9;
        s.halign = HAlign::Center;
        s.valign = plat::sheet::VAlign::Center;
    }));
    keep(sh.SetBorders({4, 2, t.lastRow, t.lastCol}, plat::sheet::LineStyle::Thin));
    if (t.lastCol >= t.firstNumberCol)
        keep(sh.ModifyStyle({6, t.firstNumberCol, t.lastRow, t.lastCol}, [](Style& s) {
            s.halign = HAlign::Right;
            s.numberFormat = plat::sheet::kAmountFormat;
        }));
    keep(sh.ModifyStyle({6, 2, t.lastRow, 2}, [](Style& s) { s.wrap = true; }));
    keep(sh.SetText(1, 5, t.title));
    keep(sh.ModifyStyle({1, 5, 1, 5}, [](Style& s) {
        s.font.size = 16;
        s.font.bold = true;
    }));
    keep(sh.SetText(3, 2, t.left));
    keep(sh.SetText(3, 5, t.right));
    // The page set-up is a nicety: the sheet stands without it.
    plat::sheet::PageSetup page = sh.GetPageSetup();
    page.titleRowFirst = 1, page.titleRowLast = 5;
    page.centerHorizontally = true;
    page.orientation = plat::sheet::Orientation::Landscape;
    page.zoom = 100;
    sh.SetPageSetup(page);
    return r.ok;
}

// Builds, saves, then shows. On failure the spreadsheet app is quit before the message; on success
// it is left open in the caller's app object, which TScJdForm quits on closing.
bool PrintScSheet(SpreadsheetApp& app, const QString& fileName, const ScSheetBuilder& build) {
    const bool printer = plat::HasPrinter(false);
    CreateSpreadsheetApp(app, true, true);
    Workbook& book = app.Add();
    const QString path = PrintCopyPath(fileName);
    // Saving is tried only when the builder succeeded, so a half-built sheet does not reach the
    // disk.
    if (!build(book.ActiveSheet()) || !book.SaveAs(path)) {
        QuitSpreadsheetApp(app);
        plat::ShowMessage(kScPrintFailed);
        return false;
    }
    // The spreadsheet stays open for the operator. Without a printer the sheet is shown all the
    // same: the spreadsheet program previews it and writes it as a PDF file. Without a program the
    // operator learns where the workbook is and may open its folder.
    if (printer) return app.ShowFile(path);
    if (!app.Program().Found()) {
        OfferWorkbookFolder(path, kScNoPrinter);
        return false;
    }
    plat::ShowMessage(ScNoPrinterNotice(app.Program().name, path));
    return app.ShowFile(path);
}

QString ScNoPrinterNotice(const QString& program, const QString& path) {
    return kScNoPrinter + QStringLiteral("\n\n该表已保存为工作簿，现用 ") + program +
           QStringLiteral(" 打开，可在其中预览，或输出为 PDF 文件：\n") + path;
}

bool ExportScSheet(SpreadsheetApp& app, const QString& fileName, const ScSheetBuilder& build) {
    // The target is asked for before any workbook is made, so giving up here leaves the app as it
    // was and shows no message.
    const QString target = ChooseExportPath(fileName);
    if (target.isEmpty()) return false;
    CreateSpreadsheetApp(app, true, true);
    Workbook& book = app.Add();
    const bool ok = build(book.ActiveSheet()) && book.SaveAs(target).ok;
    // Quits in both outcomes, unlike printing, because nothing remains to be shown. The workbook
    // must not be touched after this, and ok is already settled.
    QuitSpreadsheetApp(app);
    plat::ShowMessage(ok ? kScExportDone : kScExportFailed);
    return ok;
}

// ---- The frame -------------------------------------------------------------------------------

namespace {

QLineEdit* YearMonthEdit(QWidget* parent, const char* name, int width, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setFixedWidth(width);
    return e;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QRadioButton* Radio(QWidget* parent, const char* name, const QString& text) {
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(name);
    return r;
}

}  // namespace

// The set query is kept by reference and must outlive the window. The values are set before the
// signals are connected: a change signal during construction would call ClearGrid, which is still
// pure virtual here because the derived part does not exist yet.
TScJdForm::TScJdForm(const char* name, const QString& title, const QString& loadingText, const QString& month1Caption,
                     bool month1NoData, Query& sets, QWidget* parent)
    : plat::Form(parent), m_sets(sets), m_month1Caption(month1Caption), m_month1NoData(month1NoData) {
    setObjectName(name);
    SetCaption(title);
    resize(1100, 660);
    KeyPreview = true;
    setToolTip(QStringLiteral("[无汉字输入法时]按等号调出计算器；\n右击表格中的数字可自动进入计算器进行合计"));
    const QDate today = plat::shell::Today();

    lblTitle = plat::TitleLabel(this, "lblTitle", title, 8);
    lblTitle->setAlignment(Qt::AlignCenter);
    edtY1 = YearMonthEdit(this, "edtY1", 48, QString::number(today.year()));
    UpDownY1 = plat::UpDownFor(this, "UpDownY1", edtY1, 1972, 3000);
    UpDownY1->setValue(today.year());
    edtM1 = YearMonthEdit(this, "edtM1", 28, QStringLiteral("1"));
    UpDownM1 = plat::UpDownFor(this, "UpDownM1", edtM1, 1, 12);
    UpDownM1->setValue(1);
    // The three buttons exclude one another because they share the form as parent. A further radio
    // button placed directly on the form would join the same group.
    rdoZZ = Radio(this, "rdoZZ", QStringLiteral("总帐科目"));
    rdoMX = Radio(this, "rdoMX", QStringLiteral("明细科目"));
    rdoFZ = Radio(this, "rdoFZ", QStringLiteral("辅助科目"));
    rdoFZ->setChecked(true);
    chkDspALL = new QCheckBox(QStringLiteral("显示数量及外币(以☆表示)"), this);
    chkDspALL->setObjectName("chkDspALL");
    chkDspALL->setChecked(true);
    pnlZT = Label(this, "pnlZT");
    lstZT = new QListWidget(this);
    lstZT->setObjectName("lstZT");
    lstZT->setFixedWidth(200);
    Panel3 = Label(this, "Panel3", QStringLiteral("当前账套"));
    StringGrid1 = new plat::StringGrid(this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setToolTip(
        QStringLiteral("双击会计科目、辅助科目可显示对应的明细账\n单击某格子可显示该栏合计数；\n右击某格子可将该格子内"
                       "容复制到粘贴板"));
    lblSum = Label(this, "lblSum");
    lblLoading = Label(this, "lblLoading", loadingText);
    lblLoading->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    lblNOData = Label(this, "lblNOData", QStringLiteral("没有显示数据！注意：输入正确的年、月后，还须再点击账套！"));
    lblNOData->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    Panel5 = Label(this, "Panel5", QStringLiteral("  注：更改时间/科目类别后，须点击账套才生效"));
    btnPrint = plat::NamedButton(this, "btnPrint", QStringLiteral("预览及打印"));
    btnToXLS = plat::NamedButton(this, "btnToXLS", QStringLiteral("导出到Excel"));
    btnClose = plat::NamedButton(this, "btnClose", QStringLiteral("退出"));

    m_periodRow = new QHBoxLayout;
    m_periodRow->addWidget(new QLabel(QStringLiteral("时间："), this));
    for (QWidget* w : std::initializer_list<QWidget*>{edtY1, UpDownY1, new QLabel(QStringLiteral("年"), this), edtM1,
                                                      UpDownM1, new QLabel(QStringLiteral("月"), this)})
        m_periodRow->addWidget(w);
    m_periodRow->addStretch(1);
    m_kindRow = new QHBoxLayout;
    m_kindRow->addWidget(new QLabel(QStringLiteral("科目类别："), this));
    for (QWidget* w : std::initializer_list<QWidget*>{rdoZZ, rdoMX, rdoFZ, chkDspALL}) m_kindRow->addWidget(w);
    m_kindRow->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(pnlZT);
    left->addWidget(lstZT, 1);
    m_panel3Row = new QHBoxLayout;
    m_panel3Row->addWidget(Panel3, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(m_panel3Row);
    right->addWidget(StringGrid1, 1);
    right->addWidget(lblNOData);
    right->addWidget(lblLoading);
    right->addWidget(lblSum);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addLayout(right, 1);
    m_buttonRow = plat::ButtonRow({btnPrint, btnToXLS, btnClose});
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Panel5);
    bottom->addStretch(1);
    bottom->addLayout(m_buttonRow);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblTitle);
    all->addLayout(m_periodRow);
    all->addLayout(m_kindRow);
    all->addLayout(middle, 1);
    all->addLayout(bottom);

    // PreviewKey picks its key filter by these two lists. A derived window with an edit of its own
    // must add it to one of them and install the event filter on it as well, or neither the typing
    // nor the leave check applies.
    m_digitEdits = {edtY1};
    m_numberEdits = {edtM1};
    for (QLineEdit* e : {edtY1, edtM1}) e->installEventFilter(this);
    // Mouse events of a scrolling view arrive at its viewport, so a filter on the grid itself
    // would miss the right button.
    StringGrid1->viewport()->installEventFilter(this);
    // The lambdas call virtual methods, resolved when the signal fires, so the derived window's
    // handlers run although they are connected here.
    connect(lstZT, &QListWidget::itemClicked, this, [this] { lstZTClick(); });
    // The signal clicked comes from the operator only; setting a button in code does not empty the
    // grid.
    for (QRadioButton* r : {rdoZZ, rdoMX, rdoFZ}) connect(r, &QRadioButton::clicked, this, [this] { rdoKindClick(); });
    connect(chkDspALL, &QCheckBox::clicked, this, [this] { chkDspALLClick(); });
    // The table reports row then column, while the handler takes column then row.
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int col) { StringGrid1Click(col, row); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { StringGrid1DblClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnToXLS, &QPushButton::clicked, this, [this] { btnToXLSClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    // Turning a spin button empties the grid: the new period counts from the next set click.
    connect(UpDownY1, &QSpinBox::valueChanged, this, [this] {
        // This signal also fires when code sets the value, which is why the edit checks block it
        // while they copy their text into the button.
        ClearGrid();
        lblNOData->show();
    });
    connect(UpDownM1, &QSpinBox::valueChanged, this, [this] {
        ClearGrid();
        if (m_month1NoData) lblNOData->show();
    });

    ActivateFirstLayout();
    lblLoading->hide();
    lblNOData->hide();
    FillZtListBox(m_sets, lstZT, true);
    pnlZT->setText(QStringLiteral("选择账套( 共 %1 个)").arg(lstZT->count()));
}

// The auxiliary kind is the fallback: it is returned whenever neither of the other two buttons is
// checked.
int TScJdForm::Kind() const { return rdoZZ->isChecked() ? kScJdZz : rdoMX->isChecked() ? kScJdMx : kScJdFz; }

void TScJdForm::ChooseSet() {
    lblNOData->hide();
    QListWidgetItem* it = lstZT->currentItem();
    m_zt = FindScJdZt(m_sets.get(), it ? it->text() : QString());
    // Says only that an item was current. It is true even when the set's file is missing, so it
    // does not replace a test of dbName.
    m_chosen = it != nullptr;
    Panel3->setText(m_zt.Description());
}

bool TScJdForm::edtY1Exit() {
    const bool ok =
        CheckTextRange(QStringLiteral("年"), edtY1->text(), 4, 4, QStringLiteral("-1"), QStringLiteral("-1"));
    if (ok) {
        // Blocked because the change handler would empty the grid, which happens below anyway,
        // whether or not the text was accepted.
        const QSignalBlocker block(UpDownY1);
        UpDownY1->setValue(edtY1->text().toInt());
    }
    ClearGrid();
    lblNOData->show();
    return ok;
}

bool TScJdForm::edtM1Exit() {
    const bool ok = CheckFloatRange(m_month1Caption, edtM1->text(), 1, 12);
    if (ok) {
        // Blocked for the same reason as in edtY1Exit. Here the red notice depends on
        // m_month1NoData, as it does for the spin button.
        const QSignalBlocker block(UpDownM1);
        UpDownM1->setValue(edtM1->text().toInt());
    }
    ClearGrid();
    if (m_month1NoData) lblNOData->show();
    return ok;
}

void TScJdForm::rdoKindClick() {
    KindChanged();
    // Hiding the box leaves its tick as it was, so code reading it should look at the kind too.
    chkDspALL->setVisible(Kind() == kScJdFz);
    ClearGrid();
}

void TScJdForm::StringGrid1RightClick() {
    const int row = StringGrid1->Row(), col = StringGrid1->Col();
    // Either index is negative when the grid has no current cell. The text comes from the current
    // cell, not from the mouse position.
    if (row < 0 || col < 0) return;
    ScGridRightClick(StringGrid1->Cells(col, row));
}

bool TScJdForm::EnoughToOutput() const {
    // An emptied grid and one with a single data row both count 2 rows, so both are refused; 3
    // rows pass.
    if (m_chosen && StringGrid1->RowCount() > 2) return true;
    plat::ShowMessage(kScTooLittle);
    return false;
}

void TScJdForm::ShowLoading(bool on) {
    lblLoading->setVisible(on);
    // Painted at once because the work that follows holds up the event loop; a paint merely
    // scheduled would come after it.
    lblLoading->repaint();
}

// The loading text is taken down whatever the outcome, since both calls return normally on
// failure. The printed name carries no suffix because PrintCopyPath adds it: set A with title T
// gives "A_T_打印.xlsx".
void TScJdForm::WriteSheet(bool print, const QString& title, const ScSheetBuilder& build) {
    ShowLoading(true);
    if (print) PrintScSheet(m_app, m_zt.name + '_' + title + QStringLiteral("_打印"), build);
    else ExportScSheet(m_app, m_zt.name + '_' + title + QStringLiteral(".xlsx"), build);
    ShowLoading(false);
}

void TScJdForm::OpenRowLedger(const QString& year, const QString& month, const RowColumns& cols, int kind,
                              const std::vector<qint64>& subjects) {
    const int row = StringGrid1->Row();
    // Row 0 is the header, and a negative row means that no cell is current.
    if (row < 1) return;
    DspMxRow r;
    r.year = year.trimmed();
    r.month = month.trimmed();
    r.code = StringGrid1->Cells(cols.code, row).trimmed();
    r.accountName = StringGrid1->Cells(cols.name, row).trimmed();
    // Filled only when the current cell is in the subject column. An empty name, also from a blank
    // subject cell, makes the row open as an account ledger.
    if (StringGrid1->Col() == cols.aux && kind == kScJdFz) r.auxName = StringGrid1->Cells(cols.aux, row).trimmed();
    if (m_zt.dbName.isEmpty() || r.code.isEmpty()) return;
    r.isFz = !r.auxName.isEmpty();
    // The subjects are indexed by grid row, header included, so no offset is applied. The size
    // check covers a list shorter than the grid.
    if (r.isFz && size_t(row) < subjects.size()) r.fzdm1 = subjects[size_t(row)];
    ShowDspMxAndFz(this, m_zt.dbName, m_zt.name, r);
}

// A derived window with more fields handles its own and passes the rest on to this method.
bool TScJdForm::FieldExit(QObject* field) {
    if (field == edtY1) return edtY1Exit();
    if (field == edtM1) return edtM1Exit();
    return true;
}

bool TScJdForm::PreviewKey(QKeyEvent* e) {
    // The key is swallowed on press and release alike, so no equals sign gets into an edit, but
    // the calculator opens on the press only.
    if (e->key() == Qt::Key_Equal) {
        if (e->type() == QEvent::KeyPress) OpenCalculatorBeside(this);
        return true;
    }
    // Keys without printable text, such as the arrows or Backspace, pass through unfiltered and
    // keep working in the edits.
    if (e->type() != QEvent::KeyPress || e->text().isEmpty() || !e->text().at(0).isPrint()) return false;
    auto* ed = qobject_cast<QLineEdit*>(focusWidget());
    if (!ed) return false;
    QChar k = e->text().at(0);
    // A null character from the filter means the key was refused; true then keeps it from the
    // edit.
    if (m_digitEdits.contains(ed)) return FilterCharKey(ed, k, kCharDigit).isNull();
    if (m_numberEdits.contains(ed)) return FilterNumberKey(ed, k, kNumPositiveInt, 0).isNull();
    return false;
}

bool TScJdForm::eventFilter(QObject* watched, QEvent* event) {
    // A refused field gets the focus back, but the event still goes on to the base class, so the
    // normal handling of the focus change is completed.
    if (IsFieldLeave(this, event) && !FieldExit(watched)) {
        if (auto* w = qobject_cast<QWidget*>(watched)) RefocusField(w);
    }
    // The type is tested before the cast, which is valid for mouse events only. The release is
    // consumed, so the grid does not handle it as well.
    if (watched == StringGrid1->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        StringGrid1RightClick();
        return true;
    }
    return plat::Form::eventFilter(watched, event);
}

void TScJdForm::FormClose() {
    // Closes the query the caller handed in, not a copy. From then on FindScJdZt finds no open
    // dataset and returns the bare name.
    CloseQuery(m_sets);
    QuitSpreadsheetApp(m_app);
}

}  // namespace lg
