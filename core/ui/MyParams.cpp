#include "core/ui/MyParams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/MyIme.h"
#include "core/RunParams.h"

namespace lg {

RunParamsChoice ReadRunParamsChoice() {
    RunParamsChoice c;
    c.wpsFirst = SpreadsheetWpsFirst();
    for (const QString& key : kRunParamSwitches) c.on[key] = RunParamOn(key);
    bool number = false;
    const int ime = RunParam(QStringLiteral("IME_chn")).toInt(&number);
    c.ime = number ? ime : -1;
    return c;
}

void WriteRunParamsChoice(const RunParamsChoice& c) {
    for (const QString& key : kRunParamSwitches)
        WriteRunParam(key, c.on.value(key, true) ? QStringLiteral("0") : QStringLiteral("1"));
    WriteRunParam(QStringLiteral("XLS_WPS"), c.wpsFirst ? QStringLiteral("1") : QStringLiteral("0"));
    WriteRunParam(QStringLiteral("IME_chn"), QString::number(c.ime));
}

namespace {

QLabel* Note(const QString& text) {
    auto* l = new QLabel(text);
    l->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128);"));
    return l;
}

}  // namespace

TfrmParams::TfrmParams(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmParams"));
    SetCaption(QStringLiteral("运行参数设置"));
    // No close box: the window ends through its two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* root = new QVBoxLayout(this);

    auto* sheet = new QGroupBox(QStringLiteral("报表所用电子表："));
    auto* sheetLayout = new QVBoxLayout(sheet);
    auto* radios = new QHBoxLayout;
    rbExcel = new QRadioButton(QStringLiteral("Excel 优先"));
    rbWps = new QRadioButton(QStringLiteral("WPS 优先"));
    rbExcel->setObjectName(QStringLiteral("rbExcel"));
    rbWps->setObjectName(QStringLiteral("rbWps"));
    // The first choice tries LibreOffice Calc first, the way it tried Excel first on Windows.
    rbExcel->setToolTip(QStringLiteral("先找 LibreOffice Calc，再找 WPS 表格"));
    rbWps->setToolTip(QStringLiteral("先找 WPS 表格，再找 LibreOffice Calc"));
    radios->addWidget(rbExcel);
    radios->addWidget(rbWps);
    radios->addStretch();
    sheetLayout->addLayout(radios);
    sheetLayout->addWidget(
        Note(QStringLiteral("注：当电脑中同时安装了 Office（Excel）、和 WPS 时，可能导致系统判断失误，如，提示：\n"
                            "　　“未安装 Excel、WPS”，此时通过切换本处的优先项一般就可以消除该错误。")));
    root->addWidget(sheet);

    auto box = [&](QCheckBox*& member, const char* key, const QString& caption) {
        member = new QCheckBox(caption);
        member->setObjectName(QStringLiteral("chk") + QString::fromLatin1(key));
        m_switches[QString::fromLatin1(key)] = member;
        return member;
    };
    root->addWidget(box(chkPZOrder, "PZOrder", QStringLiteral("显示、打印、导出凭证时，分录内容的排序方法：")));
    root->addWidget(Note(QStringLiteral("勾选，则按输入时的原始顺序排序；否则按先借后贷的顺序排序。")));
    root->addWidget(box(chkShowMultiJD, "ShowMultiJD", QStringLiteral("输入凭证时提示多借多贷的凭证")));
    root->addWidget(
        Note(QStringLiteral("注：在本系统中，为了准确计算现金流量表，应尽量少用多借多贷。\n"
                            "　　在凭证输入、及凭证检查时会对这些凭证进行提示，\n"
                            "　　如果在这里屏蔽了它，则不会提示。\n"
                            "　　存在多借多贷的凭证，仍然可以自动产生现金流量表。")));

    auto* check = new QGroupBox(QStringLiteral("在[日常业务]-[凭证检查]中："));
    auto* checkLayout = new QVBoxLayout(check);
    checkLayout->addWidget(box(chkCheckMultiJD, "CheckMultiJD", QStringLiteral("检测多借多贷的凭证")));
    checkLayout->addWidget(
        box(chkCheckKjkm_LbFx, "CheckKjkm_LbFx", QStringLiteral("检测[会计科目]的类别与正常余额方向的一致性")));
    checkLayout->addWidget(
        box(chkCheckQmjz_kjkm, "CheckQmjz_kjkm", QStringLiteral("检测[期末自动结转凭证设置]中是否遗漏了科目")));
    checkLayout->addWidget(
        box(chkCheckQmjz_order, "CheckQmjz_order", QStringLiteral("检测[期末自动结转凭证设置]中顺序是否正确？")));
    checkLayout->addWidget(box(chkCheckQmjz_zy, "CheckQmjz_zy", QStringLiteral("检测摘要是否为空？")));
    checkLayout->addWidget(
        box(chkCheckSzkm_fx, "CheckSzkm_fx", QStringLiteral("检测凭证中对收支科目记入的方向是否正确？")));
    checkLayout->addWidget(
        box(chkCheckSzkm_jdph, "CheckSzkm_jdph", QStringLiteral("检测收支科目结账后是否借贷相等？")));
    checkLayout->addWidget(box(chkCheckSzkm_ye0, "CheckSzkm_ye0", QStringLiteral("检测收支科目结账后是否还有余额？")));
    root->addWidget(check);

    auto* ime = new QHBoxLayout;
    ime->addWidget(new QLabel(QStringLiteral("输入凭证时，在[摘要]处输入法自动变为：")));
    cmbIME = new QComboBox;
    cmbIME->setObjectName(QStringLiteral("cmbIME"));
    cmbIME->setEditable(false);
    ime->addWidget(cmbIME, 1);
    root->addLayout(ime);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnConfirm = new QPushButton(QStringLiteral("确定"));
    btnCancel = new QPushButton(QStringLiteral("取消"));
    btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnConfirm);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);

    connect(btnConfirm, &QPushButton::clicked, this, &TfrmParams::btnConfirmClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmParams::btnCancelClick);
    FormCreate();
}

QCheckBox* TfrmParams::SwitchBox(const QString& key) const { return m_switches.value(key); }

void TfrmParams::FormCreate() {
    const RunParamsChoice c = ReadRunParamsChoice();
    rbExcel->setChecked(!c.wpsFirst);
    rbWps->setChecked(c.wpsFirst);
    for (auto it = m_switches.begin(); it != m_switches.end(); ++it) it.value()->setChecked(c.on.value(it.key(), true));
    cmbIME->clear();
    cmbIME->addItems(ImeNames);
    // A value that is no index of the list leaves nothing chosen.
    cmbIME->setCurrentIndex(c.ime >= 0 && c.ime < cmbIME->count() ? c.ime : -1);
}

void TfrmParams::btnConfirmClick() {
    RunParamsChoice c;
    c.wpsFirst = rbWps->isChecked();
    for (auto it = m_switches.begin(); it != m_switches.end(); ++it) c.on[it.key()] = it.value()->isChecked();
    c.ime = cmbIME->currentIndex();
    WriteRunParamsChoice(c);
    SetModalResult(plat::mrOk);
}

void TfrmParams::btnCancelClick() { SetModalResult(plat::mrCancel); }

}  // namespace lg
