/*
 * Gathers the paper, period and layout for printing account books and passes them to the print
 * engine. ShowBookPrintSettings stores the book in the module variables, fills the period boxes
 * and shows the window modally; FormShow then loads the stored settings into the widgets, which
 * hold the state until the preview button is clicked. btnOKClick checks the boxes, ApplyZbSettings
 * copies them into ZbPrintSettings, and after that the preview starts. One rule table, m_rules,
 * supplies the ranges and fallbacks for the focus check, the final check and the reading of
 * values. FormClose takes the preview down before the book query and puts the printer's page
 * layout back.
 */
#include "ledgers/print/MyPrintZBSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyIniFile.h"
#include "ledgers/print/MyPreviewZB.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/print/Printer.h"
#include "vouchers/MyPrintSet2.h"
#include "vouchers/MyPzSr3.h"

namespace lg {
namespace {

// These two texts are also the stored state of the orientation: saving and ApplyZbSettings compare
// edtOrient's text with kLandscape, so text written to that box must come from these constants.
const QString kPortrait = QStringLiteral("纵向");
const QString kLandscape = QStringLiteral("横向");

// A display box: no border, not typed into.
QLineEdit* NewDisplay(QWidget* parent, const char* name) {
    QLineEdit* e = plat::ShortEdit(parent, name, 64);
    // Read-only for the operator, yet the program reads these boxes back: they supply the saved
    // paper and the paper of a PDF file.
    e->setReadOnly(true);
    e->setFrame(false);
    return e;
}

// Caption, box and unit on one line.
QHBoxLayout* Line(QWidget* parent, const QString& caption, QWidget* box, const QString& unit = {}) {
    // Callers insert more widgets by position, so the order here matters: 0 caption, 1 box, 2 unit
    // if there is one, then the stretch. Changing it shifts every insertWidget index in the
    // constructor.
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption, parent));
    row->addWidget(box);
    if (!unit.isEmpty()) row->addWidget(new QLabel(unit, parent));
    row->addStretch();
    return row;
}

// Keys are plain Latin-1, but the default goes through UTF-8 because the font's default is a
// Chinese name.
QString Read(const QString& ini, const char* key, const char* def) {
    return IniReadString(ini, kPrintZbSection, QString::fromLatin1(key), QString::fromUtf8(def));
}

}  // namespace

// Sets the database, organisation and book kind, but not the item lists (ZbKjdm and the rest); the
// caller has to fill those for the same kind. The window is kept between calls, so a later call on
// the same host finds the existing object.
void ShowBookPrintSettings(QWidget* host, const QString& dbName, const QString& dwmc, int kind, const QString& year,
                           const QString& month1, const QString& month2) {
    // A window built for another host is dropped. Its destructor sets frmPrintZBSet to null, and
    // that is what makes the next line build a new one.
    if (frmPrintZBSet && frmPrintZBSet->parentWidget() != host) delete frmPrintZBSet;
    if (!frmPrintZBSet) frmPrintZBSet = new TfrmPrintZBSet(host);
    PrintZbDbName = dbName;
    PrintZbDwmc = dwmc;
    PrintZbKind = kind;
    // The period can be set before the window shows because FormShow leaves these three boxes
    // alone.
    frmPrintZBSet->edtY->setText(year);
    frmPrintZBSet->edtM1->setText(month1);
    frmPrintZBSet->edtM2->setText(month2);
    frmPrintZBSet->ShowModal();
}

// Builds the widgets once, each under a Qt parent that deletes it. The rule table needs the boxes
// to exist, and the defaults come last, when the signals are connected.
TfrmPrintZBSet::TfrmPrintZBSet(QWidget* owner) : plat::Form(owner) {
    setObjectName("frmPrintZBSet");
    SetCaption(QStringLiteral("账簿打印设置"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setAutoFillBackground(true);
    lblTitle = plat::TitleLabel(Panel1, "lblTitle", QStringLiteral("账簿打印设置"));
    auto* top = new QHBoxLayout(Panel1);
    top->addWidget(lblTitle);
    top->addStretch();

    // The printer's paper
    auto* paper = new QGroupBox(QStringLiteral("纸张"), this);
    btnPrnAttr = plat::NamedButton(paper, "btnPrnAttr", QStringLiteral("打印机属性"));
    edtPaper = NewDisplay(paper, "edtPaper");
    edtHeight = NewDisplay(paper, "edtHeight");
    edtWidth = NewDisplay(paper, "edtWidth");
    edtOrient = NewDisplay(paper, "edtOrient");
    auto* pv = new QVBoxLayout(paper);
    pv->addWidget(btnPrnAttr);
    pv->addLayout(Line(paper, QStringLiteral("纸张："), edtPaper));
    auto* size = Line(paper, QStringLiteral("纸张高宽(毫米)："), edtHeight);
    // This line has no unit, so position 2 is the stretch; inserting there puts the width right
    // after the height.
    size->insertWidget(2, edtWidth);
    pv->addLayout(size);
    pv->addLayout(Line(paper, QStringLiteral("方向："), edtOrient));

    // The period and the page
    auto* page = new QGroupBox(QStringLiteral("范围及页面"), this);
    edtY = plat::ShortEdit(page, "edtY", 56);
    edtM1 = plat::ShortEdit(page, "edtM1", 32);
    edtM2 = plat::ShortEdit(page, "edtM2", 32);
    edtLnsPerPg = plat::ShortEdit(page, "edtLnsPerPg");
    chkCenter_W = plat::NamedCheck(page, "chkCenter_W", QStringLiteral("页面水平居中"));
    edtLeft = plat::ShortEdit(page, "edtLeft");
    chkCenter_H = plat::NamedCheck(page, "chkCenter_H", QStringLiteral("页面垂直居中"));
    edtTop = plat::ShortEdit(page, "edtTop");
    auto* gv = new QVBoxLayout(page);
    auto* range = Line(page, QStringLiteral("时间范围："), edtY, QStringLiteral("年"));
    // Positions 0 to 2 hold the caption, the year box and 年. Inserting from 3 upwards pushes the
    // stretch to the end, giving 时间范围： [year] 年 [month] 月至 [month] 月.
    range->insertWidget(3, edtM1);
    range->insertWidget(4, new QLabel(QStringLiteral("月至"), page));
    range->insertWidget(5, edtM2);
    range->insertWidget(6, new QLabel(QStringLiteral("月"), page));
    gv->addLayout(range);
    gv->addLayout(Line(page, QStringLiteral("每页行数："), edtLnsPerPg, QStringLiteral("行")));
    auto* across = Line(page, QStringLiteral("左边边距："), edtLeft, QStringLiteral("毫米"));
    // Position 0 puts the tick box in front of the margin's caption, as ticking it switches that
    // margin off.
    across->insertWidget(0, chkCenter_W);
    gv->addLayout(across);
    auto* down = Line(page, QStringLiteral("上边边距："), edtTop, QStringLiteral("毫米"));
    down->insertWidget(0, chkCenter_H);
    gv->addLayout(down);

    // What is printed
    auto* content = new QGroupBox(QStringLiteral("内容"), this);
    chkAddTo12LJ =
        plat::NamedCheck(content, "chkAddTo12LJ", QStringLiteral("账簿的数据不足12个月时，补足累计行至12个月"));
    chkZZHz = plat::NamedCheck(content, "chkZZHz", QStringLiteral("对总帐：只打印汇总数据，不打印明细数据"));
    chkPause = plat::NamedCheck(content, "chkPause", QStringLiteral("每打印完一页暂停"));
    cmbFontName_ZB = new QComboBox(content);
    cmbFontName_ZB->setObjectName("cmbFontName_ZB");
    cmbFontName_ZB->setEditable(true);  // a stored font shows as stored, installed or not
    cmbFontName_ZB->addItems(QFontDatabase::families());
    edtColWidth_ZY_ZB = plat::ShortEdit(content, "edtColWidth_ZY_ZB");
    edtColWidth_SLWB_ZB = plat::ShortEdit(content, "edtColWidth_SLWB_ZB");
    edtColWidth_JE_ZB = plat::ShortEdit(content, "edtColWidth_JE_ZB");
    edtDotSL_ZB = plat::ShortEdit(content, "edtDotSL_ZB");
    edtDotDJ_ZB = plat::ShortEdit(content, "edtDotDJ_ZB");
    cmbZoom = new QComboBox(content);
    cmbZoom->setObjectName("cmbZoom");
    // The entries are percentages as text. The ini file stores the position in this list, while
    // ApplyZbSettings converts the chosen text to a number.
    cmbZoom->addItems(kPrintPzZooms);
    auto* cv = new QVBoxLayout(content);
    for (QCheckBox* c : {chkAddTo12LJ, chkZZHz, chkPause}) cv->addWidget(c);
    cv->addLayout(Line(content, QStringLiteral("账簿标题及内容的[字体]："), cmbFontName_ZB));
    cv->addLayout(
        Line(content, QStringLiteral("[　摘　　要　]栏可容纳："), edtColWidth_ZY_ZB, QStringLiteral("个汉字")));
    cv->addLayout(
        Line(content, QStringLiteral("[数量 或 单价]栏可容纳："), edtColWidth_SLWB_ZB, QStringLiteral("个数字")));
    cv->addLayout(
        Line(content, QStringLiteral("[　金　　额　]栏可容纳："), edtColWidth_JE_ZB, QStringLiteral("个数字")));
    cv->addLayout(Line(content, QStringLiteral("[数量 或 外币]小数位数："), edtDotSL_ZB, QStringLiteral("位")));
    cv->addLayout(Line(content, QStringLiteral("[单价 或 汇率]小数位数："), edtDotDJ_ZB, QStringLiteral("位")));
    cv->addLayout(Line(content, QStringLiteral("页面缩放百分比："), cmbZoom));

    lblMemo = new QLabel(this);
    lblMemo->setObjectName("lblMemo");
    lblMemo->setStyleSheet(QStringLiteral("color: blue"));
    btnSavePara = plat::NamedButton(this, "btnSavePara", QStringLiteral("保存当前的设置"));
    btnDefault = plat::NamedButton(this, "btnDefault", QStringLiteral("恢复默认设置"));
    btnOK = plat::NamedButton(this, "btnOK", QStringLiteral("预览及打印"));
    btnClose = plat::NamedButton(this, "btnClose", QStringLiteral("退出"));
    btnHelp = plat::NamedButton(this, "btnHelp", QStringLiteral("操作说明"));

    auto* grid = new QGridLayout;
    grid->addWidget(paper, 0, 0);
    grid->addWidget(page, 1, 0);
    grid->addWidget(content, 0, 1, 2, 1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(grid);
    box->addWidget(lblMemo);
    box->addLayout(plat::ButtonRow({btnSavePara, btnDefault, btnHelp}, false));
    box->addLayout(plat::ButtonRow({btnOK, btnClose}));

    // Each row holds the box, its caption for messages, the lowest and highest value, and the
    // fallback BoxValue returns for text that is not a whole number. edtY is absent because
    // BoxExit checks it as text. The months have -1 as fallback, outside 1 to 12, so an unreadable
    // month is not mistaken for a real one.
    m_rules = {
        {edtM1, QStringLiteral("起始月"), 1, 12, -1},
        {edtM2, QStringLiteral("终止月"), 1, 12, -1},
        {edtLnsPerPg, QStringLiteral("每页行数"), 5, 99, 25},
        {edtLeft, QStringLiteral("左边边距"), 0, 100, 15},
        {edtTop, QStringLiteral("上边边距"), 0, 100, 15},
        {edtColWidth_ZY_ZB, QStringLiteral("[摘要]栏最大可容纳的汉字数"), 10, 40, 20},
        {edtColWidth_SLWB_ZB, QStringLiteral("[数量或单价]栏最大可容纳的数字个数"), 10, 20, 16},
        {edtColWidth_JE_ZB, QStringLiteral("[金额]栏最大可容纳的数字个数"), 14, 20, 16},
        {edtDotSL_ZB, QStringLiteral("[数量或外币]的小数位数"), 0, 4, 2},
        {edtDotDJ_ZB, QStringLiteral("[单价或汇率]的小数位数"), 0, 4, 4},
    };
    // The form's own filter sees the boxes' keys and focus while it is shown.
    KeyPreview = true;

    connect(btnPrnAttr, &QPushButton::clicked, this, &TfrmPrintZBSet::btnPrnAttrClick);
    connect(btnSavePara, &QPushButton::clicked, this, &TfrmPrintZBSet::btnSaveParaClick);
    connect(btnDefault, &QPushButton::clicked, this, &TfrmPrintZBSet::btnDefaultClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmPrintZBSet::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmPrintZBSet::btnCloseClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmPrintZBSet::btnHelpClick);
    // Every change of a centring box, by a click or by the program, settles its margin's box.
    connect(chkCenter_W, &QCheckBox::toggled, edtLeft, [this](bool on) { edtLeft->setEnabled(!on); });
    connect(chkCenter_H, &QCheckBox::toggled, edtTop, [this](bool on) { edtTop->setEnabled(!on); });

    // Runs after the connections so that a centring box changed here also enables or disables its
    // margin box.
    btnDefaultClick();
}

TfrmPrintZBSet::~TfrmPrintZBSet() {
    // Clears the shared pointer only if it still points to this window, so that destroying another
    // instance does not lose the current one.
    if (frmPrintZBSet == this) frmPrintZBSet = nullptr;
}

// ---- Showing, the printer's paper and the defaults -------------------------------------------------

void TfrmPrintZBSet::SetBuiltIn() {
    // Writes boxes only and does not touch the printer. FormShow and btnDefaultClick share it; the
    // period, font, column widths and decimals are left as they are.
    edtPaper->setText(QStringLiteral("A4"));
    edtHeight->setText(QStringLiteral("296"));
    edtWidth->setText(QStringLiteral("209"));
    edtOrient->setText(kPortrait);
    edtLeft->setText(QStringLiteral("15"));
    edtTop->setText(QStringLiteral("15"));
    edtLnsPerPg->setText(QStringLiteral("25"));
    cmbZoom->setCurrentIndex(0);
}

void TfrmPrintZBSet::ShowPrinterPaper() {
    edtPaper->setText(plat::GetPrinterPaperName());
    // The size is in millimetres with the fraction cut off, so a height of 296.9 shows as 296. The
    // second argument picks the side: 1 for the height, 0 for the width.
    edtHeight->setText(QString::number(static_cast<int>(plat::GetPhysicalPageSize(2, 1))));
    edtWidth->setText(QString::number(static_cast<int>(plat::GetPhysicalPageSize(2, 0))));
    edtOrient->setText(plat::GetPrinterOrientation() == 0 ? kLandscape : kPortrait);
}

void TfrmPrintZBSet::FormShow() {
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, QColor(211, 211, 211));
    Panel1->setPalette(pal);
    // The printer's paper as it was, put back when the window closes: the book settings are for
    // the books printed from here, not for the rest of the run.
    m_foundLayout = plat::CurrentPageLayout();
    // These values stand when there is no ini file. Font, widths and decimals are not reset here;
    // without an ini file they keep what the constructor or the previous showing left.
    SetBuiltIn();
    for (QCheckBox* c : {chkCenter_W, chkCenter_H, chkAddTo12LJ, chkZZHz, chkPause}) c->setChecked(true);

    if (IniFileExists(false)) {
        const QString ini = GetIniPath();
        edtPaper->setText(Read(ini, "Paper", "A4"));
        // Only a stored 0 means landscape; any other value, or a missing key, gives portrait.
        const bool landscape = Read(ini, "Orient", "1") == QStringLiteral("0");
        edtOrient->setText(landscape ? kLandscape : kPortrait);
        // Without a printer there is no page to measure, so the built-in 296 and 209 stay in the
        // size boxes.
        if (plat::HasPrinter(false)) {
            // The stored paper first, so that the size shown is the size printed on.
            plat::SetPrinterPaper(edtPaper->text(), landscape ? 0 : 1, 100, 100);
            edtHeight->setText(QString::number(static_cast<int>(plat::GetPhysicalPageSize(2, 1))));
            edtWidth->setText(QString::number(static_cast<int>(plat::GetPhysicalPageSize(2, 0))));
        }
        edtLeft->setText(Read(ini, "Left", "15"));
        edtTop->setText(Read(ini, "Top", "15"));
        edtLnsPerPg->setText(Read(ini, "LnsPerPg", "25"));
        const struct {
            QCheckBox* box;
            const char* key;
            const char* def;
        } flags[] = {{chkAddTo12LJ, "AddTo12LJ", "1"},
                     {chkZZHz, "ZZHz", "1"},
                     {chkPause, "Pause", "1"},
                     {chkCenter_W, "Center_W", "1"},
                     {chkCenter_H, "Center_H", "0"}};
        // Any stored text except 0 ticks the box. A missing key takes the default in the table,
        // which is off for Center_H and on for the others. Changing a centring box also settles
        // its margin box through the toggled signal.
        for (const auto& f : flags) f.box->setChecked(Read(ini, f.key, f.def) != QStringLiteral("0"));
        bool ok = false;
        const int zoom = Read(ini, "Zoom", "0").trimmed().toInt(&ok);
        // A zoom edited by hand beyond the list takes 100.
        cmbZoom->setCurrentIndex(ok && zoom >= 0 && zoom < cmbZoom->count() ? zoom : 0);
        cmbFontName_ZB->setCurrentText(Read(ini, "FontName_ZB", "宋体"));
        edtColWidth_ZY_ZB->setText(Read(ini, "ColWidth_ZY_ZB", "20"));
        edtColWidth_SLWB_ZB->setText(Read(ini, "ColWidth_SLWB_ZB", "16"));
        edtColWidth_JE_ZB->setText(Read(ini, "ColWidth_JE_ZB", "16"));
        edtDotSL_ZB->setText(Read(ini, "DotSL_ZB", "2"));
        edtDotDJ_ZB->setText(Read(ini, "DotDJ_ZB", "4"));
    }
    lblMemo->setText(
        QStringLiteral("注：还可以使用 【输出：基本－导出全套证账表到 Excel】 功能，\n"
                       "　　一次性导出总账、明细账等等，然后还可以一次性快速打印。"));
}

void TfrmPrintZBSet::FormClose() {
    // The preview first: it must not ask for pages of a book whose query is closed.
    FreeZbPreviewWindows();
    CloseZbQueries();
    // Takes back the paper that FormShow set from the ini file and any choice made since in the
    // printer dialog.
    plat::SetCurrentPageLayout(m_foundLayout);
}

void TfrmPrintZBSet::btnPrnAttrClick() {
    if (!plat::HasPrinter(true)) return;
    plat::RunPrinterSetupDialog(this);
    // The dialog's outcome is not looked at: the boxes are read from the printer again, so after a
    // cancel they show the paper in force.
    ShowPrinterPaper();
}

// Sets the printer as well as the boxes, so the A4 portrait shown is also the paper selected. The
// ini file keeps its old values until the operator saves, and the period boxes stay as they are.
void TfrmPrintZBSet::btnDefaultClick() {
    plat::SetPrinterPaper(QStringLiteral("A4"), 1, 100, 100);
    SetBuiltIn();
    cmbFontName_ZB->setCurrentText(QStringLiteral("宋体"));
    edtColWidth_ZY_ZB->setText(QStringLiteral("20"));
    edtColWidth_SLWB_ZB->setText(QStringLiteral("16"));
    edtColWidth_JE_ZB->setText(QStringLiteral("16"));
    edtDotSL_ZB->setText(QStringLiteral("2"));
    edtDotDJ_ZB->setText(QStringLiteral("4"));
    for (QCheckBox* c : {chkAddTo12LJ, chkZZHz, chkPause, chkCenter_W}) c->setChecked(true);
    chkCenter_H->setChecked(false);
}

void TfrmPrintZBSet::btnSaveParaClick() {
    // Without an ini file nothing is written and 保存完毕！ does not appear.
    if (!IniFileExists(false)) return;
    const QString ini = GetIniPath();
    // The keys must match those FormShow reads, or a saved value would not come back. Box texts
    // are stored as they stand; the period and the paper size are not stored.
    const auto write = [&](const char* key, const QString& value) {
        IniWriteString(ini, kPrintZbSection, QString::fromLatin1(key), value);
    };
    const auto flag = [](const QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    write("Paper", edtPaper->text());
    write("Orient", edtOrient->text() == kLandscape ? QStringLiteral("0") : QStringLiteral("1"));
    write("Left", edtLeft->text());
    write("Top", edtTop->text());
    write("LnsPerPg", edtLnsPerPg->text());
    // Saves the position in the list, not the percentage. Reordering kPrintPzZooms would therefore
    // change the meaning of zooms already stored.
    write("Zoom", QString::number(cmbZoom->currentIndex()));
    write("FontName_ZB", cmbFontName_ZB->currentText());
    write("ColWidth_ZY_ZB", edtColWidth_ZY_ZB->text());
    write("ColWidth_SLWB_ZB", edtColWidth_SLWB_ZB->text());
    write("ColWidth_JE_ZB", edtColWidth_JE_ZB->text());
    write("DotSL_ZB", edtDotSL_ZB->text());
    write("DotDJ_ZB", edtDotDJ_ZB->text());
    write("AddTo12LJ", flag(chkAddTo12LJ));
    write("ZZHz", flag(chkZZHz));
    write("Pause", flag(chkPause));
    write("Center_W", flag(chkCenter_W));
    write("Center_H", flag(chkCenter_H));
    plat::ShowMessage(QStringLiteral("保存完毕！"));
}

void TfrmPrintZBSet::btnCloseClick() { SetModalResult(plat::mrCancel); }

// ---- The boxes ----------------------------------------------------------------------------------

const TfrmPrintZBSet::BoxRule* TfrmPrintZBSet::RuleOf(const QLineEdit* box) const {
    // Returns null for edtY and for the read-only paper boxes. The result points into m_rules, so
    // it is valid only while that list is unchanged.
    for (const BoxRule& r : m_rules)
        if (r.box == box) return &r;
    return nullptr;
}

// Applies no range check: 120 in the left margin box comes back as 120. Text that is not a whole
// number gives the rule's fallback, so an empty margin box gives 15, and a box without a rule,
// such as edtHeight, gives 0.
int TfrmPrintZBSet::BoxValue(const QLineEdit* box) const {
    bool ok = false;
    const int v = box->text().trimmed().toInt(&ok);
    if (ok) return v;
    const BoxRule* r = RuleOf(box);
    return r ? r->fallback : 0;
}

QList<QLineEdit*> TfrmPrintZBSet::Edits() const {
    // edtY is added by hand because it has no row in m_rules; a box added to the table is included
    // here without further work.
    QList<QLineEdit*> edits = {edtY};
    for (const BoxRule& r : m_rules) edits << r.box;
    return edits;
}

// True lets the focus leave. The year has its own text check, a ruled box is checked against its
// limits, and a box without a rule passes.
bool TfrmPrintZBSet::BoxExit(QLineEdit* box) {
    if (box == edtY)
        return CheckTextRange(QStringLiteral("年"), edtY->text(), 4, 4, QStringLiteral("-1"), QStringLiteral("-1"));
    const BoxRule* r = RuleOf(box);
    return !r || CheckFloatRange(r->caption, box->text(), r->lower, r->upper);
}

bool TfrmPrintZBSet::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    // m_checking keeps a check from starting inside another: if a failed check opens a message,
    // that message takes the focus and could bring a second leave event for the same box.
    if (!m_checking && box && (box == edtY || RuleOf(box)) && IsFieldLeave(this, event)) {
        m_checking = true;
        // The focus goes back once this change of focus is over.
        if (!BoxExit(box)) QTimer::singleShot(0, box, [box] { box->setFocus(); });
        m_checking = false;
    }
    // The event is passed on whatever the check found, so Qt finishes the focus change before the
    // delayed setFocus brings the cursor back.
    return plat::Form::eventFilter(watched, event);
}

// Relies on KeyPreview being set in the constructor. The font box's editor is not in Edits(),
// because font names are not made of digits.
bool TfrmPrintZBSet::PreviewKey(QKeyEvent* event) { return RefusesNonDigitKey(focusWidget(), Edits(), event); }

// ---- Preview and printing -----------------------------------------------------------------------

bool TfrmPrintZBSet::CheckZbRange() const {
    // Tests for empty boxes only; btnOKClick checks the values afterwards. The rows per page are
    // included because BoxValue would otherwise quietly turn an empty box into 25.
    for (const QLineEdit* e : {edtY, edtM1, edtM2, edtLnsPerPg})
        if (e->text().trimmed().isEmpty()) return false;
    return true;
}

// Starts from a fresh structure, so fields not set below return to their defaults: pdfFile becomes
// empty and a PDF file named for an earlier job is forgotten.
void TfrmPrintZBSet::ApplyZbSettings(int device) {
    TZbPrintSettings s;
    s.dbName = PrintZbDbName;
    s.dwmc = PrintZbDwmc;
    s.kind = PrintZbKind;
    // toInt gives 0 for unreadable text, so year and months must have passed btnOKClick's checks
    // before this runs.
    s.year = edtY->text().trimmed().toInt();
    s.month1 = edtM1->text().trimmed().toInt();
    s.month2 = edtM2->text().trimmed().toInt();
    s.fontName = cmbFontName_ZB->currentText();
    // Uses the percentage shown in the list, not its position, to work out the font size in
    // points.
    s.fontSize = PrintPzFontSize(cmbZoom->currentText().toInt());
    s.left = BoxValue(edtLeft);
    s.top = BoxValue(edtTop);
    s.linesPerPage = BoxValue(edtLnsPerPg);
    s.zyWidth = BoxValue(edtColWidth_ZY_ZB);
    s.slWidth = s.djWidth = BoxValue(edtColWidth_SLWB_ZB);
    s.jeWidth = BoxValue(edtColWidth_JE_ZB);
    s.dotSL = BoxValue(edtDotSL_ZB);
    s.dotDJ = BoxValue(edtDotDJ_ZB);
    s.centerW = chkCenter_W->isChecked();
    s.centerH = chkCenter_H->isChecked();
    s.pause = chkPause->isChecked();
    s.zzHz = chkZZHz->isChecked();
    s.addTo12LJ = chkAddTo12LJ->isChecked();
    // The paper of a PDF file written in the printer's place.
    s.pdfPaper = edtPaper->text();
    s.pdfOrient = edtOrient->text() == kLandscape ? 0 : 1;
    // Millimetres become tenths of a millimetre: 296 gives 2960 and 209 gives 2090.
    s.pdfLength = BoxValue(edtHeight) * 10;
    s.pdfWidth = BoxValue(edtWidth) * 10;
    ZbPrintSettings = s;
    // Comes after the settings are in place, so that the next page counts its items and measures
    // its device with the new values.
    ResetZbDevice();
    if (device != kZbPreview) return;
    CreateZbPreviewWindows(this);
    // The resolution is known only once the preview body exists. It is written straight into
    // ZbPrintSettings because s has already been copied.
    ZbPrintSettings.previewDpi = frmPreviewZB_body->PixelsPerInch();
}

// Goes from coarse to fine: empty boxes first, then year and months one by one, then the order of
// the months. A failure in the later checks puts the cursor in the box concerned.
void TfrmPrintZBSet::btnOKClick() {
    if (!CheckZbRange()) {
        plat::ShowMessage(QStringLiteral("请正确设置要打印的范围！"));
        return;
    }
    // A period that ends before it begins is refused, not printed as an empty book.
    for (QLineEdit* box : {edtY, edtM1, edtM2})
        if (!BoxExit(box)) {
            box->setFocus();
            return;
        }
    // The start month, already checked, becomes the lower limit: with 5 as start, an end month of
    // 3 lies outside 5 to 12 and is refused, while 5 itself passes as a single month.
    if (!CheckFloatRange(QStringLiteral("终止月"), edtM2->text(), BoxValue(edtM1), 12)) {
        edtM2->setFocus();
        return;
    }
    // Must come before StartZbPreview, since it creates the preview windows and fills the settings
    // from which the pages are drawn.
    ApplyZbSettings(kZbPreview);
    StartZbPreview();
}

}  // namespace lg
