#include "setup/MyJcYE_FrmXLS.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"

namespace lg {

// ---- The frame ------------------------------------------------------------------------------

TXlsImportForm::TXlsImportForm(const QString& title, const QStringList& memoLines, QWidget* parent)
    : plat::Form(parent) {
    setWindowFlag(Qt::Tool, true);
    lblTitle = plat::TitleLabel(this, "lblTitle", title);
    btnExcel = plat::NamedButton(this, "btnExcel", "...");
    lblXlsFile = new QLabel(this);
    lblXlsFile->setObjectName("lblXlsFile");
    lblXlsFile->setWordWrap(true);
    lblToZtMC = new QLabel(this);
    lblToZtMC->setObjectName("lblToZtMC");
    lblToZtMC->setStyleSheet("color: blue");
    lblYM = new QLabel(this);
    lblYM->setObjectName("lblYM");
    auto bar = [this](const char* name) {
        auto* b = new QProgressBar(this);
        b->setObjectName(name);
        b->setValue(0);
        return b;
    };
    auto memo = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        return l;
    };
    prgBar1 = bar("prgBar1");
    lblPrgBarMemo1 = memo("lblPrgBarMemo1");
    prgBar2 = bar("prgBar2");
    lblPrgBarMemo2 = memo("lblPrgBarMemo2");
    btnYES = plat::NamedButton(this, "btnYES", "确定");
    btnNO = plat::NamedButton(this, "btnNO", "退出");
    btnFrmGS = plat::NamedButton(this, "btnFrmGS", "查看导入格式");
    Memo1 = plat::ReadOnlyMemo(this, "Memo1", 320, 360);
    Memo1->setPlainText(memoLines.join('\n'));

    auto* left = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(lblTitle, 1);
    top->addWidget(btnFrmGS);
    left->addLayout(top);
    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel("●请选择一个要导入的 Excel 文件：", this), 1);
    file->addWidget(btnExcel);
    left->addLayout(file);
    left->addWidget(lblXlsFile);
    auto* to = new QHBoxLayout;
    to->addWidget(new QLabel("●导入到：", this));
    to->addWidget(lblToZtMC, 1);
    left->addLayout(to);
    left->addWidget(lblYM);
    m_extra = new QVBoxLayout;
    left->addLayout(m_extra);
    for (QWidget* w : QList<QWidget*>{prgBar1, lblPrgBarMemo1, prgBar2, lblPrgBarMemo2}) left->addWidget(w);
    left->addLayout(plat::ButtonRow({btnYES, btnNO}));
    plat::LayOutBesideHelp(this, left, Memo1);

    connect(btnExcel, &QPushButton::clicked, this, &TXlsImportForm::btnExcelClick);
    connect(btnNO, &QPushButton::clicked, this, &TXlsImportForm::btnNOClick);
    plat::CenterOnScreen(this);
}

TXlsImportForm::~TXlsImportForm() {
    if (XlsProgressTarget == this) XlsProgressTarget = nullptr;
}

void TXlsImportForm::btnExcelClick() {
    const QString file = plat::SelectOpenFile(QString(), QString(), "Excel 文件 (*.xls *.xlsx *.XLS *.XLSX)");
    // After a cancel the file shown before stays.
    if (!file.isEmpty()) lblXlsFile->setText(file);
}

void TXlsImportForm::btnNOClick() {
    if (!m_importing) SetModalResult(plat::mrCancel);
}

void TXlsImportForm::PrepareImport(const QString& kjgs, int beginYear, int beginMonth) {
    SetXlsLevels(kjgs);
    XlsBeginYear = beginYear;
    XlsBeginMonth = beginMonth;
    btnYES->setEnabled(true);
}

bool TXlsImportForm::FileChosen() const {
    if (!lblXlsFile->text().isEmpty()) return true;
    plat::ShowMessage("请选择一个 Excel 文件，以便导入。");
    return false;
}

bool TXlsImportForm::RunImport(const std::function<bool()>& import) {
    m_importing = true;
    btnYES->setEnabled(false);
    for (QPushButton* b : {btnNO, btnExcel, btnFrmGS}) b->setEnabled(false);
    XlsProgress* before = XlsProgressTarget;
    XlsProgressTarget = this;
    const bool ok = import();
    XlsProgressTarget = before;
    for (QPushButton* b : {btnNO, btnExcel, btnFrmGS}) b->setEnabled(true);
    m_importing = false;
    return ok;
}

void TXlsImportForm::closeEvent(QCloseEvent* event) {
    if (m_importing) {
        event->ignore();
        return;
    }
    plat::Form::closeEvent(event);
}

void TXlsImportForm::reject() {
    if (!m_importing) plat::Form::reject();
}

void TXlsImportForm::Stage(int step) {
    prgBar1->setRange(0, 20);
    prgBar1->setValue(std::min(step, 20));
}

void TXlsImportForm::Rows(int count) {
    prgBar2->setRange(0, std::max(count, 1));
    prgBar2->setValue(0);
}

void TXlsImportForm::Row(int at) { prgBar2->setValue(std::min(at, prgBar2->maximum())); }

void TXlsImportForm::Labels(const QString& first, const QString& second) {
    lblPrgBarMemo1->setText(first);
    lblPrgBarMemo2->setText(second);
}

void TXlsImportForm::Done() {
    prgBar1->setRange(0, 20);
    prgBar1->setValue(20);
    prgBar2->setValue(prgBar2->maximum());
}

// ---- Opening balances -----------------------------------------------------------------------

QStringList XlsFormatMemo() {
    return {"",
            "●对于要导入的 Excel文件的格式要求：",
            "",
            "　1)必须放在第一张 sheet 中，放在其他 sheet 无效！",
            "　2)列名都必须放在第一行(表的最上一行)",
            "　3)具体列名请点击左侧 [查看导入格式]",
            "　　账套的启用月份　是 1 月份的，和",
            "　　　　　启用月份不是 1 月份的，格式不同",
            "　4)允许存在其他不相关的列，如：会计科目名称。",
            ""};
}

namespace {

QStringList YeMemo() {
    return XlsFormatMemo() + QStringList{"●要导入的【会计科目代码】在接收方不存在时",
                                         "　将进行提示，而不会自动增加。",
                                         "",
                                         "●要导入的【辅助科目名称】在接收方不存在时",
                                         "　将自动增加。",
                                         "",
                                         "●要导入的【会计科目代码、辅助科目名称】",
                                         "　在接收方已经存在时：",
                                         "　将不会导入。",
                                         "",
                                         "　这样做的好处是：",
                                         "　允许多次、重复进行导入的操作，",
                                         "　而不会导入相同的数据，避免误操作。"};
}

}  // namespace

TfrmJcYE_FrmXLS::TfrmJcYE_FrmXLS(QWidget* parent) : TXlsImportForm("从 Excel 文件导入初始余额", YeMemo(), parent) {
    setObjectName("frmJcYE_FrmXLS");
    connect(btnYES, &QPushButton::clicked, this, &TfrmJcYE_FrmXLS::btnYESClick);
    connect(btnFrmGS, &QPushButton::clicked, this, &TfrmJcYE_FrmXLS::btnFrmGSClick);
}

TfrmJcYE_FrmXLS::~TfrmJcYE_FrmXLS() {
    if (frmJcYE_FrmXLS == this) frmJcYE_FrmXLS = nullptr;
}

void TfrmJcYE_FrmXLS::FormShow() { PrepareImport(YeXlsKjgs, YeXlsBeginYear, YeXlsBeginMonth); }

void TfrmJcYE_FrmXLS::btnYESClick() {
    if (Importing() || !FileChosen()) return;
    const QString file = lblXlsFile->text();
    RunImport([&] { return ImportYeFromXls(file, YeXlsDbName); });
    YeXlsDone = XlsImportDone;
}

void TfrmJcYE_FrmXLS::btnFrmGSClick() { ShowImportTemplate(YeXlsBeginMonth == 1 ? 21 : 22); }

}  // namespace lg
