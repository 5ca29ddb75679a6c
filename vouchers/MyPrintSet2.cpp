#include "vouchers/MyPrintSet2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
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
#include "core/MyDBUtils.h"
#include "core/MyIniFile.h"
#include "core/ui/MyHelp.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/print/Printer.h"
#include "vouchers/MyPrintPZ.h"
#include "vouchers/MyPrintPreview.h"

namespace lg {
namespace {

const QString kCustom = QStringLiteral("自定义");
const QString kPortrait = QStringLiteral("纵向");
const QString kLandscape = QStringLiteral("横向");
const QString kRangeMessage = QStringLiteral("请正确设置要打印的范围！");

bool WholeNumber(const QString& text, int& value) {
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

QString Read(const QString& ini, const QString& key, const QString& def) {
    return IniReadString(ini, kPrintPzSection, key, def);
}

}  // namespace

int PrintPzFontSize(int zoom) { return zoom / 10 - 1; }

Check CheckVoucherRange(const QString& dbName, int year, int month, int pzh1, int pzh2) {
    if (pzh2 < pzh1) return Check::Refuse(QStringLiteral("结束凭证号小于起始凭证号，请正确设置要打印的范围！"));
    Query q;
    if (!OpenQueryArgs(q, dbName,
                       QStringLiteral("SELECT count(*) AS n FROM pzGL WHERE year = ? AND month = ? AND pzh >= ? "
                                      "AND pzh <= ?"),
                       {year, month, pzh1, pzh2}))
        return Check::Refuse(QString());
    const int n = q->AsInteger("n");
    CloseQuery(q);
    if (n == 0)
        return Check::Refuse(QStringLiteral("%1年%2月的%3号至%4号凭证不存在，没有可打印的凭证！")
                                 .arg(year)
                                 .arg(month)
                                 .arg(pzh1)
                                 .arg(pzh2));
    return Check::Ok();
}

void ShowVoucherPrintSettings(QWidget* host, const QString& dbName, const QString& ztName, const QString& dwmc,
                              int year, int month, int pzh1, int pzh2) {
    ShowVoucherPrintSettings(host, dbName, ztName, dwmc, QString::number(year), QString::number(month),
                             QString::number(pzh1), QString::number(pzh2));
}

void ShowVoucherPrintSettings(QWidget* host, const QString& dbName, const QString& ztName, const QString& dwmc,
                              const QString& year, const QString& month, const QString& pzh1, const QString& pzh2) {
    if (dbName.trimmed().isEmpty()) {
        plat::ShowMessage(QStringLiteral("请先选择一个账套！"));
        return;
    }
    if (frmPrintSet2 && frmPrintSet2->parentWidget() != host) delete frmPrintSet2;
    if (!frmPrintSet2) frmPrintSet2 = new TfrmPrintSet2(host);
    PrintPzDbName = dbName;
    PrintPzZtName = ztName;
    PrintPzDwmc = dwmc;
    frmPrintSet2->edtY->setText(year);
    frmPrintSet2->edtM->setText(month);
    frmPrintSet2->edtPzh1->setText(pzh1);
    frmPrintSet2->edtPzh2->setText(pzh2);
    frmPrintSet2->ShowModal();
    if (PrintPzAction != 2) return;
    PrintVouchers(2);
    CloseVoucherPrintQueries();
}

TfrmPrintSet2::TfrmPrintSet2(QWidget* owner) : plat::Form(owner) {
    setObjectName("frmPrintSet2");
    SetCaption(QStringLiteral("凭证打印设置"));

    pnlTop = new QFrame(this);
    pnlTop->setObjectName("pnlTop");
    pnlTop->setAutoFillBackground(true);
    edtY = plat::ShortEdit(pnlTop, "edtY", 56);
    edtM = plat::ShortEdit(pnlTop, "edtM", 32);
    edtPzh1 = plat::ShortEdit(pnlTop, "edtPzh1", 56);
    edtPzh2 = plat::ShortEdit(pnlTop, "edtPzh2", 56);
    auto* range = new QHBoxLayout(pnlTop);
    range->addWidget(new QLabel(QStringLiteral("打印范围："), pnlTop));
    range->addWidget(edtY);
    range->addWidget(new QLabel(QStringLiteral("年"), pnlTop));
    range->addWidget(edtM);
    range->addWidget(new QLabel(QStringLiteral("月，凭证号从"), pnlTop));
    range->addWidget(edtPzh1);
    range->addWidget(new QLabel(QStringLiteral("至"), pnlTop));
    range->addWidget(edtPzh2);
    range->addStretch();

    // Paper
    auto* paper = new QGroupBox(QStringLiteral("纸张"), this);
    edtPaper = plat::ShortEdit(paper, "edtPaper", 64);
    edtPaper->setReadOnly(true);
    edtPaperH = plat::ShortEdit(paper, "edtPaperH");
    edtPaperW = plat::ShortEdit(paper, "edtPaperW");
    edtOrient = plat::ShortEdit(paper, "edtOrient");
    edtOrient->setReadOnly(true);
    btnPrnAttr = plat::NamedButton(paper, "btnPrnAttr", QStringLiteral("打印机属性"));
    lblPrnAttr = new QLabel(paper);
    lblPrnAttr->setObjectName("lblPrnAttr");
    lblPrnAttr->hide();
    auto* pg = new QGridLayout(paper);
    plat::LabeledRow(pg, 0, QStringLiteral("纸张类型"), edtPaper);
    plat::LabeledRow(pg, 1, QStringLiteral("高度(毫米)"), edtPaperH);
    plat::LabeledRow(pg, 2, QStringLiteral("宽度(毫米)"), edtPaperW);
    plat::LabeledRow(pg, 3, QStringLiteral("打印方向"), edtOrient);
    pg->addWidget(btnPrnAttr, 4, 0, 1, 2);
    pg->addWidget(lblPrnAttr, 5, 0, 1, 2);

    // Page
    auto* page = new QGroupBox(QStringLiteral("页面"), this);
    edtLeft = plat::ShortEdit(page, "edtLeft");
    edtTop = plat::ShortEdit(page, "edtTop");
    edtShtsPerPg = plat::ShortEdit(page, "edtShtsPerPg");
    edtLnsPerSht = plat::ShortEdit(page, "edtLnsPerSht");
    cmbZoom = new QComboBox(page);
    cmbZoom->setObjectName("cmbZoom");
    cmbZoom->addItems(kPrintPzZooms);
    chkCenter_W = plat::NamedCheck(page, "chkCenter_W", QStringLiteral("页面水平居中"));
    chkCenter_H = plat::NamedCheck(page, "chkCenter_H", QStringLiteral("页面垂直居中"));
    chkPause = plat::NamedCheck(page, "chkPause", QStringLiteral("打印完一张纸后暂停"));
    auto* gg = new QGridLayout(page);
    plat::LabeledRow(gg, 0, QStringLiteral("左边边距(毫米)"), edtLeft);
    plat::LabeledRow(gg, 1, QStringLiteral("上边边距(毫米)"), edtTop);
    plat::LabeledRow(gg, 2, QStringLiteral("每张纸打印的凭证张数"), edtShtsPerPg);
    plat::LabeledRow(gg, 3, QStringLiteral("每页凭证的打印行数"), edtLnsPerSht);
    plat::LabeledRow(gg, 4, QStringLiteral("缩放比例(%)"), cmbZoom);
    gg->addWidget(chkCenter_W, 5, 0, 1, 2);
    gg->addWidget(chkCenter_H, 6, 0, 1, 2);
    gg->addWidget(chkPause, 7, 0, 1, 2);

    // Contents
    auto* content = new QGroupBox(QStringLiteral("内容"), this);
    chkKjdm = plat::NamedCheck(content, "chkKjdm", QStringLiteral("打印会计科目代码栏"));
    chkFzkm = plat::NamedCheck(content, "chkFzkm", QStringLiteral("打印辅助科目名称栏"));
    chkSLWB = plat::NamedCheck(content, "chkSLWB", QStringLiteral("打印数量 或 外币栏"));
    chkMerge = plat::NamedCheck(content, "chkMerge", QStringLiteral("会计科目与摘要均相同的行合并为一行打印"));
    lblCheckMemo =
        new QLabel(QStringLiteral("↑注：最后这个选项如果和【打印辅助科目名称栏】同时勾选，那么打印出来的凭证的"
                                  "【辅助科目】栏将不会显示内容（因为会计科目被合并了）。"),
                   content);
    lblCheckMemo->setObjectName("lblCheckMemo");
    lblCheckMemo->setWordWrap(true);
    cmbFontName_PZ = new QComboBox(content);
    cmbFontName_PZ->setObjectName("cmbFontName_PZ");
    cmbFontName_PZ->setEditable(true);  // a stored font shows as stored, installed or not
    cmbFontName_PZ->addItems(QFontDatabase::families());
    auto* cv = new QVBoxLayout(content);
    for (QWidget* w : {static_cast<QWidget*>(chkKjdm), static_cast<QWidget*>(chkFzkm), static_cast<QWidget*>(chkSLWB),
                       static_cast<QWidget*>(chkMerge), static_cast<QWidget*>(lblCheckMemo)})
        cv->addWidget(w);
    auto* font = new QHBoxLayout;
    font->addWidget(new QLabel(QStringLiteral("字体"), content));
    font->addWidget(cmbFontName_PZ, 1);
    cv->addLayout(font);
    cv->addStretch();

    // Column capacities
    auto* cols = new QGroupBox(QStringLiteral("栏宽"), this);
    edtColWidth_ZY_PZ = plat::ShortEdit(cols, "edtColWidth_ZY_PZ");
    edtColWidth_kjmc_PZ = plat::ShortEdit(cols, "edtColWidth_kjmc_PZ");
    edtColWidth_fzmc_PZ = plat::ShortEdit(cols, "edtColWidth_fzmc_PZ");
    edtColWidth_kjdm_PZ = plat::ShortEdit(cols, "edtColWidth_kjdm_PZ");
    edtColWidth_SLWB_PZ = plat::ShortEdit(cols, "edtColWidth_SLWB_PZ");
    edtColWidth_JE_PZ = plat::ShortEdit(cols, "edtColWidth_JE_PZ");
    edtDotSL_PZ = plat::ShortEdit(cols, "edtDotSL_PZ");
    auto* cg = new QGridLayout(cols);
    plat::LabeledRow(cg, 0, QStringLiteral("[摘要]栏最大可容纳的汉字数"), edtColWidth_ZY_PZ);
    plat::LabeledRow(cg, 1, QStringLiteral("[会计科目名称]栏最大可容纳的汉字数"), edtColWidth_kjmc_PZ);
    plat::LabeledRow(cg, 2, QStringLiteral("[辅助科目名称]栏最大可容纳的汉字数"), edtColWidth_fzmc_PZ);
    plat::LabeledRow(cg, 3, QStringLiteral("[会计科目代码]栏最大可容纳的数字个数"), edtColWidth_kjdm_PZ);
    plat::LabeledRow(cg, 4, QStringLiteral("[数量或外币]栏最大可容纳的数字个数"), edtColWidth_SLWB_PZ);
    plat::LabeledRow(cg, 5, QStringLiteral("[金额]栏最大可容纳的数字个数"), edtColWidth_JE_PZ);
    plat::LabeledRow(cg, 6, QStringLiteral("[数量或外币]的小数位数"), edtDotSL_PZ);

    lblMemo = new QLabel(this);
    lblMemo->setObjectName("lblMemo");
    lblMemo->setWordWrap(true);
    btnPrint = plat::NamedButton(this, "btnPrint", QStringLiteral("打印"));
    btnPreview = plat::NamedButton(this, "btnPreview", QStringLiteral("打印预览"));
    btnNO = plat::NamedButton(this, "btnNO", QStringLiteral("取消"));
    btnSavePara = plat::NamedButton(this, "btnSavePara", QStringLiteral("保存当前的设置"));
    btnDefault = plat::NamedButton(this, "btnDefault", QStringLiteral("恢复默认设置"));
    btnHow2Set = plat::NamedButton(this, "btnHow2Set", QStringLiteral("如何设置？"));

    auto* grid = new QGridLayout;
    grid->addWidget(paper, 0, 0);
    grid->addWidget(page, 0, 1);
    grid->addWidget(content, 1, 0);
    grid->addWidget(cols, 1, 1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(pnlTop);
    box->addLayout(grid);
    box->addWidget(lblMemo);
    box->addLayout(plat::ButtonRow({btnSavePara, btnDefault, btnHow2Set}, false));
    box->addLayout(plat::ButtonRow({btnPrint, btnPreview, btnNO}));

    m_rules = {
        {edtLeft, QStringLiteral("左边边距"), 0, 100, 15},
        {edtTop, QStringLiteral("上边边距"), 0, 300, 15},
        {edtShtsPerPg, QStringLiteral("每张纸打印的凭证张数"), 1, 5, 1},
        {edtLnsPerSht, QStringLiteral("每页凭证的打印行数"), 2, 50, 5},
        {edtM, QStringLiteral("月"), 1, 12, -1},
        {edtColWidth_ZY_PZ, QStringLiteral("[摘要]栏最大可容纳的汉字数"), 10, 40, 20},
        {edtColWidth_kjmc_PZ, QStringLiteral("[会计科目名称]栏最大可容纳的汉字数"), 10, 80, 22},
        {edtColWidth_fzmc_PZ, QStringLiteral("[辅助科目名称]栏最大可容纳的汉字数"), 10, 50, 18},
        {edtColWidth_kjdm_PZ, QStringLiteral("[会计科目代码]栏最大可容纳的数字个数"), 8, 20, 16},
        {edtColWidth_SLWB_PZ, QStringLiteral("[数量或外币]栏最大可容纳的数字个数"), 10, 20, 16},
        {edtColWidth_JE_PZ, QStringLiteral("[金额]栏最大可容纳的数字个数"), 10, 20, 16},
        {edtDotSL_PZ, QStringLiteral("[数量或外币]的小数位数"), 0, 4, 2},
        // A custom paper's size; the tenths of a millimetre must fit the printer's 16 bits.
        {edtPaperH, QStringLiteral("纸张高度(毫米)"), 10, 3000, -1},
        {edtPaperW, QStringLiteral("纸张宽度(毫米)"), 10, 3000, -1},
    };
    m_textKeys = {
        {edtLeft, "Left", "15", true},
        {edtTop, "Top", "15", true},
        {edtShtsPerPg, "ShtsPerPg", "1", true},
        {edtLnsPerSht, "LnsPerSht", "5", true},
        {edtColWidth_ZY_PZ, "ColWidth_ZY_PZ", "20", false},
        {edtColWidth_kjmc_PZ, "ColWidth_kjmc_PZ", "22", false},
        {edtColWidth_fzmc_PZ, "ColWidth_fzmc_PZ", "18", false},
        {edtColWidth_kjdm_PZ, "ColWidth_kjdm_PZ", "16", false},
        {edtColWidth_SLWB_PZ, "ColWidth_SLWB_PZ", "16", false},
        {edtColWidth_JE_PZ, "ColWidth_JE_PZ", "16", false},
        {edtDotSL_PZ, "DotSL_PZ", "2", false},
    };
    m_flagKeys = {
        {chkCenter_W, "Center_W", false, true}, {chkCenter_H, "Center_H", false, true},
        {chkPause, "Pause", true, false},       {chkKjdm, "Kjdm", true, false},
        {chkFzkm, "Fzkm", false, true},         {chkSLWB, "SLWB", false, true},
        {chkMerge, "MERGE", false, true},
    };
    // The form's own filter sees the boxes' keys and focus while it is shown.
    KeyPreview = true;

    connect(btnPrnAttr, &QPushButton::clicked, this, &TfrmPrintSet2::btnPrnAttrClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPrintSet2::btnPrintClick);
    connect(btnPreview, &QPushButton::clicked, this, &TfrmPrintSet2::btnPreviewClick);
    connect(btnNO, &QPushButton::clicked, this, &TfrmPrintSet2::btnNOClick);
    connect(btnSavePara, &QPushButton::clicked, this, &TfrmPrintSet2::btnSaveParaClick);
    connect(btnDefault, &QPushButton::clicked, this, &TfrmPrintSet2::btnDefaultClick);
    connect(btnHow2Set, &QPushButton::clicked, this, &TfrmPrintSet2::btnHow2SetClick);
    connect(chkCenter_W, &QCheckBox::toggled, this, &TfrmPrintSet2::chkCenter_WClick);
    connect(chkCenter_H, &QCheckBox::toggled, this, &TfrmPrintSet2::chkCenter_HClick);
    connect(chkFzkm, &QCheckBox::toggled, this, &TfrmPrintSet2::chkFzkmClick);
    connect(chkMerge, &QCheckBox::toggled, this, &TfrmPrintSet2::chkMergeClick);

    cmbZoom->setCurrentIndex(0);
    SetDefaults(true);
}

TfrmPrintSet2::~TfrmPrintSet2() {
    if (frmPrintSet2 == this) frmPrintSet2 = nullptr;
}

// ---- Defaults, showing and the printer's paper ------------------------------------------------

void TfrmPrintSet2::SetDefaults(bool all) {
    edtPaper->setText(QStringLiteral("A4"));
    edtPaperH->setText(QStringLiteral("296"));
    edtPaperW->setText(QStringLiteral("209"));
    edtOrient->setText(kPortrait);
    for (const TextKey& k : m_textKeys)
        if (all || k.resetOnShow) k.box->setText(QString::fromLatin1(k.def));
    // The centring and merging boxes too, so that each showing shows what is stored, not what
    // an earlier one left there.
    for (const FlagKey& k : m_flagKeys) k.box->setChecked(k.def);
    if (all) {
        cmbZoom->setCurrentIndex(0);
        cmbFontName_PZ->setCurrentText(QStringLiteral("宋体"));
    }
    UpdatePaperBoxes();
}

void TfrmPrintSet2::UpdatePaperBoxes() {
    const bool custom = edtPaper->text() == kCustom;
    edtPaperH->setReadOnly(!custom);
    edtPaperW->setReadOnly(!custom);
}

// The printer's paper, its whole sheet in millimetres and its orientation.
void TfrmPrintSet2::ShowPrinterPaper() {
    edtPaper->setText(plat::GetPrinterPaperName());
    ShowPhysicalSize(edtPaper->text() == kCustom);
    edtOrient->setText(plat::GetPrinterOrientation() == 0 ? kLandscape : kPortrait);
    UpdatePaperBoxes();
}

// The printer's whole sheet in millimetres: the fraction cut off, or for a size of the
// operator's own rounded to the nearest.
void TfrmPrintSet2::ShowPhysicalSize(bool rounded) {
    const auto mm = [rounded](int axis) {
        const double v = plat::GetPhysicalPageSize(2, axis);
        return QString::number(rounded ? qRound(v) : static_cast<int>(v));
    };
    edtPaperH->setText(mm(1));
    edtPaperW->setText(mm(0));
}

void TfrmPrintSet2::ApplyCustomPaper() {
    if (edtPaper->text() != kCustom || !plat::HasPrinter(false)) return;
    plat::SetPrinterPaper(kCustom, edtOrient->text() == kLandscape ? 0 : 1,
                          static_cast<qint16>(BoxValue(edtPaperH) * 10), static_cast<qint16>(BoxValue(edtPaperW) * 10));
}

void TfrmPrintSet2::FormShow() {
    lblCheckMemo->hide();
    QPalette pal = pnlTop->palette();
    pal.setColor(QPalette::Window, QColor(211, 211, 211));
    pnlTop->setPalette(pal);
    PrintPzAction = 0;
    m_previewed = false;
    // What the printer had, put back when the dialog closes having done nothing.
    m_foundLayout = plat::CurrentPageLayout();
    SetDefaults(false);

    if (IniFileExists(false)) {
        const QString ini = GetIniPath();
        const QString paper = Read(ini, QStringLiteral("Paper"), QStringLiteral("A4"));
        const bool landscape = Read(ini, QStringLiteral("Orient"), QStringLiteral("1")) == QStringLiteral("0");
        edtPaper->setText(paper);
        edtOrient->setText(landscape ? kLandscape : kPortrait);
        if (paper == kCustom) {
            edtPaperH->setText(Read(ini, QStringLiteral("PaperH"), QStringLiteral("296")));
            edtPaperW->setText(Read(ini, QStringLiteral("PaperW"), QStringLiteral("209")));
        }
        if (plat::HasPrinter(false)) {
            plat::SetPrinterPaper(paper, landscape ? 0 : 1, static_cast<qint16>(BoxValue(edtPaperH) * 10),
                                  static_cast<qint16>(BoxValue(edtPaperW) * 10));
            // A custom paper keeps its stored size, which the pixels would shift by a fraction at
            // every showing.
            if (paper != kCustom) ShowPhysicalSize(false);
        }
        for (const TextKey& k : m_textKeys)
            k.box->setText(Read(ini, QString::fromLatin1(k.key), QString::fromLatin1(k.def)));
        for (const FlagKey& k : m_flagKeys) {
            const QString v = Read(ini, QString::fromLatin1(k.key), {});
            k.box->setChecked(k.byOne ? v == QStringLiteral("1") : v != QStringLiteral("0"));
        }
        int zoom = 0;
        if (!WholeNumber(Read(ini, QStringLiteral("Zoom"), QStringLiteral("0")), zoom) || zoom < 0 ||
            zoom >= cmbZoom->count())
            zoom = 0;
        cmbZoom->setCurrentIndex(zoom);
        cmbFontName_PZ->setCurrentText(Read(ini, QStringLiteral("FontName_PZ"), QStringLiteral("宋体")));
    }
    UpdatePaperBoxes();
    chkFzkmClick();
    lblPrnAttr->setText(QStringLiteral(
        "提示：可以在此设置纸张类型(如A4或自定义纸张)，\n\n　　　程序将自动适应纸张大小(主要指纸张高度)。"));
    lblMemo->setText(QStringLiteral("注：还可以使用 【输出：基本－导出全套证账表到 Excel】 功能，导出后灵活打印。"));
}

void TfrmPrintSet2::FormClose() {
    if (PrintPzAction == 0 && !m_previewed) plat::SetCurrentPageLayout(m_foundLayout);
    FreePreviewWindows();
    FreeHelpWindow();
}

// ---- The boxes --------------------------------------------------------------------------------

const TfrmPrintSet2::BoxRule* TfrmPrintSet2::RuleOf(QLineEdit* box) const {
    for (const BoxRule& r : m_rules)
        if (r.box == box) return &r;
    return nullptr;
}

int TfrmPrintSet2::BoxValue(QLineEdit* box) const {
    int v = 0;
    if (WholeNumber(box->text(), v)) return v;
    const BoxRule* r = RuleOf(box);
    return r ? r->def : 0;
}

bool TfrmPrintSet2::CheckBox(QLineEdit* box) {
    if (box == edtY)
        return CheckTextRange(QStringLiteral("年"), edtY->text(), 4, 4, QStringLiteral("-1"), QStringLiteral("-1"));
    const BoxRule* r = RuleOf(box);
    if (!r || box->isReadOnly()) return true;
    return CheckFloatRange(r->caption, box->text(), r->lower, r->upper);
}

bool TfrmPrintSet2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !m_checking && isVisible()) {
        // A message box taking the focus is no leaving of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box && (box == edtY || RuleOf(box)) && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason) {
            m_checking = true;
            // The focus goes back once this change of focus is over: taken back in its midst, it
            // would leave the box a second time.
            if (!BoxExit(box)) QTimer::singleShot(0, box, [box] { box->setFocus(); });
            m_checking = false;
        }
    }
    return plat::Form::eventFilter(watched, event);
}

bool TfrmPrintSet2::BoxExit(QLineEdit* box) {
    if (!CheckBox(box)) return false;
    if (box == edtPaperH || box == edtPaperW) ApplyCustomPaper();
    return true;
}

bool TfrmPrintSet2::PreviewKey(QKeyEvent* event) {
    const QString text = event->text();
    if (event->type() != QEvent::KeyPress || text.isEmpty() || text.at(0) < QChar(' ')) return false;
    auto* box = qobject_cast<QLineEdit*>(focusWidget());
    if (!box || box->isReadOnly()) return false;
    QChar ch = text.at(0);
    if (box == edtY || box == edtPzh1 || box == edtPzh2) FilterCharKey(box, ch, kCharDigit);
    else if (RuleOf(box)) FilterNumberKey(box, ch, kNumPositiveInt, 0);
    else return false;
    return ch.isNull();
}

void TfrmPrintSet2::chkCenter_WClick() { edtLeft->setEnabled(!chkCenter_W->isChecked()); }
void TfrmPrintSet2::chkCenter_HClick() { edtTop->setEnabled(!chkCenter_H->isChecked()); }
void TfrmPrintSet2::chkFzkmClick() { lblCheckMemo->setVisible(chkFzkm->isChecked() && chkMerge->isChecked()); }
void TfrmPrintSet2::chkMergeClick() { chkFzkmClick(); }

// ---- Printing ---------------------------------------------------------------------------------

bool TfrmPrintSet2::CheckPrintRange() const {
    for (const QLineEdit* e : {edtY, edtM, edtPzh1, edtPzh2})
        if (e->text().trimmed().isEmpty()) return false;
    return true;
}

bool TfrmPrintSet2::CheckBeforePrint() {
    if (!CheckPrintRange()) {
        plat::ShowMessage(kRangeMessage);
        return false;
    }
    for (const BoxRule& r : m_rules) {
        int v = 0;
        if (r.box->isReadOnly() || (r.def >= 0 && !WholeNumber(r.box->text(), v))) continue;
        if (!CheckFloatRange(r.caption, r.box->text(), r.lower, r.upper)) {
            r.box->setFocus();
            return false;
        }
    }
    if (!CheckBox(edtY)) {
        edtY->setFocus();
        return false;
    }
    int y = 0, m = 0, p1 = 0, p2 = 0;
    if (!WholeNumber(edtY->text(), y) || !WholeNumber(edtM->text(), m) || !WholeNumber(edtPzh1->text(), p1) ||
        !WholeNumber(edtPzh2->text(), p2)) {
        plat::ShowMessage(kRangeMessage);
        return false;
    }
    const Check c = CheckVoucherRange(PrintPzDbName, y, m, p1, p2);
    if (!c && !c.message.isEmpty()) plat::ShowMessage(c.message);
    return c.ok;
}

void TfrmPrintSet2::PrepareVoucherPrint(int mode) {
    TVoucherPrintSettings s;
    s.dbName = PrintPzDbName;
    s.ztName = PrintPzZtName;
    s.dwmc = PrintPzDwmc;
    s.year = edtY->text().trimmed().toInt();
    s.month = edtM->text().trimmed().toInt();
    s.pzh1 = edtPzh1->text().trimmed().toInt();
    s.pzh2 = edtPzh2->text().trimmed().toInt();
    s.fontName = cmbFontName_PZ->currentText();
    s.fontSize = PrintPzFontSize(cmbZoom->currentText().toInt());
    s.left = BoxValue(edtLeft);
    s.top = BoxValue(edtTop);
    s.shtsPerPg = BoxValue(edtShtsPerPg);
    s.lnsPerSht = BoxValue(edtLnsPerSht);
    s.colZY = BoxValue(edtColWidth_ZY_PZ);
    s.colKjmc = BoxValue(edtColWidth_kjmc_PZ);
    s.colFzmc = BoxValue(edtColWidth_fzmc_PZ);
    s.colKjdm = BoxValue(edtColWidth_kjdm_PZ);
    s.colSLWB = BoxValue(edtColWidth_SLWB_PZ);
    s.colJE = BoxValue(edtColWidth_JE_PZ);
    s.dotSL = BoxValue(edtDotSL_PZ);
    s.centerW = chkCenter_W->isChecked();
    s.centerH = chkCenter_H->isChecked();
    s.pause = chkPause->isChecked();
    s.kjdm = chkKjdm->isChecked();
    s.fzkm = chkFzkm->isChecked();
    s.slwb = chkSLWB->isChecked();
    s.merge = chkMerge->isChecked();
    s.preparedFor = 0;
    // The paper of a PDF file written in the printer's place.
    s.pdfPaper = edtPaper->text();
    s.pdfOrient = edtOrient->text() == kLandscape ? 0 : 1;
    s.pdfLength = BoxValue(edtPaperH) * 10;
    s.pdfWidth = BoxValue(edtPaperW) * 10;
    CloseVoucherPrintQueries();
    VoucherPrintSettings = s;
    if (mode == 1) CreatePreviewWindows(this);
}

void TfrmPrintSet2::btnPrintClick() {
    if (!CheckBeforePrint()) return;
    PrepareVoucherPrint(2);
    if (!ChoosePrintTarget()) return;
    PrintPzAction = 2;
    SetModalResult(plat::mrOk);
}

void TfrmPrintSet2::btnPreviewClick() {
    if (!CheckBeforePrint()) return;
    PrepareVoucherPrint(1);
    PreviewPageNo = 1;
    ShowPreviewSheet(1);
    PreviewPageCount = VoucherSheetCount();
    if (frmPreview_top) frmPreview_top->UpdatePageLabel();
    PrintPzAction = 1;
    m_previewed = true;
}

void TfrmPrintSet2::btnNOClick() {
    PrintPzAction = 0;
    SetModalResult(plat::mrCancel);
}

void TfrmPrintSet2::btnPrnAttrClick() {
    if (!plat::HasPrinter(true)) return;
    plat::RunPrinterSetupDialog(this);
    ShowPrinterPaper();
}

void TfrmPrintSet2::btnDefaultClick() {
    plat::SetPrinterPaper(QStringLiteral("A4"), 1, 0, 0);
    SetDefaults(true);
}

void TfrmPrintSet2::btnSaveParaClick() {
    if (!IniFileExists(false)) return;
    const QString ini = GetIniPath();
    const auto write = [&](const char* key, const QString& value) {
        IniWriteString(ini, kPrintPzSection, QString::fromLatin1(key), value);
    };
    write("Paper", edtPaper->text());
    write("PaperH", edtPaperH->text());
    write("PaperW", edtPaperW->text());
    write("Orient", edtOrient->text() == kLandscape ? QStringLiteral("0") : QStringLiteral("1"));
    write("Zoom", QString::number(cmbZoom->currentIndex()));
    write("FontName_PZ", cmbFontName_PZ->currentText());
    for (const TextKey& k : m_textKeys) write(k.key, k.box->text());
    for (const FlagKey& k : m_flagKeys) write(k.key, k.box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    plat::ShowMessage(QStringLiteral("保存完毕！"));
}

void TfrmPrintSet2::btnHow2SetClick() { ShowHelpTopic(312); }

}  // namespace lg
