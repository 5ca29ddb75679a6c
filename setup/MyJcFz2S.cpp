#include "setup/MyJcFz2S.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyDBUtils.h"
#include "core/MyIme.h"
#include "core/MyIniFile.h"
#include "core/MyPyWb.h"
#include "core/MyStrings.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/text/Gbk.h"
#include "setup/MyJcFz2DspKj.h"
#include "setup/MyJcKjFz.h"

namespace lg {

int FzBhOfKind(int kind) {
    static const int bh[] = {1, 3, 5, 6, 7, 13};
    return kind >= 0 && kind <= 5 ? bh[kind] : 0;
}

FzFields FzFieldsOfKind(int kind) {
    FzFields f;
    switch (kind) {
    case 0: f.bank = f.bankNo = f.foreign = true; break;
    case 1: f.dwmc = true; break;
    case 2: f.contact = f.foreign = true; break;
    case 3: f.foreign = true; break;
    case 4: f.address = f.bank = f.bankNo = f.contact = f.foreign = true; break;
    case 5: f.dwmc = true; break;
    default: break;
    }
    return f;
}

namespace {

bool Refuse(const QString& message) {
    plat::ShowMessage(message);
    return false;
}

// Whether vouchers or balances carry the subject; a count that cannot be made counts as a use.
bool FzUsed(qint64 id) {
    for (const char* sql :
         {"select fzdm1 from pzGL where fzdm1 = ? limit 1", "select fzdm1 from yeGL where fzdm1 = ? limit 1"}) {
        Query q;
        if (!OpenQueryArgs(q, JcFz2SDbName, sql, {id}) || q->RecordCount() > 0) return true;
    }
    return false;
}

}  // namespace

bool JcFz2SSave(FzInput in) {
    const bool add = JcFz2SMode != 2;
    if (add && in.kind < 0) return Refuse("请选择一个辅助科目类别。");
    if (in.mc.isEmpty()) return Refuse("名称不能为空！");
    if (in.mc.contains('*') || in.mc.contains('%'))
        return Refuse(
            "名称里不要包含　*　%\r否则今后在运行一些地方时可能出错！\r\r( 注：名称中需要 % 时，可用 ％ 替代即可，\r"
            "      ％为汉字全角状态下输入的 % )");
    if (!in.foreign) in.wbMC.clear();
    else if (in.wbMC.isEmpty()) return Refuse("选择了外币，就必须输入外币名称！");
    const bool renamed = in.mc != JcFz2SOldMc.trimmed();
    if (!add && renamed && FzUsed(JcFz2SOldId) &&
        !plat::Ask("将【" + JcFz2SOldMc + "】改为【" + in.mc +
                   "】\n\n以前用过的这个旧名称也将全部变成改后的名称，确定吗？"))
        return false;
    if (add || renamed) {
        Query q;
        if (!OpenQueryArgs(q, JcFz2SDbName,
                           "select id,mc from fzkmGL where (Trim(mc) = ? COLLATE lg) and " + FzKindCondition(in.kind),
                           {in.mc}))
            return false;
        if (q->RecordCount() > 0)
            return Refuse(in.mc + (add ? "\n\n该辅助科目已经有了，不能再增加！"
                                       : "\n\n修改后的这个辅助科目已经有了，不能重名了！"));
    }
    QVariantList v = {in.mc,
                      in.dwmc,
                      in.wbMC,
                      in.address,
                      in.bankDetail,
                      in.bankNO,
                      in.ren,
                      in.tel,
                      in.fax,
                      in.eMail,
                      in.bz,
                      in.foreign ? 1 : 0,
                      GetPyCode(in.mc, 1, 8),
                      GetWbCode(in.mc, 1, 8)};
    bool ok;
    if (add) {
        v << FzBhOfKind(in.kind);
        ok = ExecSqlArgs(
            JcFz2SDbName,
            "INSERT INTO fzkmGL (mc, dwmc, wbMC, address, bankDetail, bankNO, ren, tel, fax, eMail, bz, sx, "
            "py, wb, bh) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            v);
    } else {
        v << JcFz2SOldId;
        ok = ExecSqlArgs(
            JcFz2SDbName,
            "UPDATE fzkmGL SET mc = ?, dwmc = ?, wbMC = ?, address = ?, bankDetail = ?, bankNO = ?, ren = ?, "
            "tel = ?, fax = ?, eMail = ?, bz = ?, sx = ?, py = ?, wb = ? WHERE id = ?",
            v);
    }
    if (!ok) return false;
    plat::ShowMessage("保存成功！");
    JcFz2SSaved = true;
    return true;
}

// ---- The window -----------------------------------------------------------------------------

namespace {

const char* const kHelpShow =
    "●会计科目属性与辅助科目的对应关系\n\n"
    "　　　　　　　　户头　实物　项目　部门　单位　固定资产\n"
    "　1.户头　　　　 √\n"
    "　2.日记账　　　 √　　　　　　　　　　　 √\n"
    "　3.实物　　　　　　　√\n"
    "　4.实物加数量　　　　√\n"
    "　5.项目　　　　　　　　　　√\n"
    "　6.部门　　　　　　　　　　　　　√\n"
    "　7.单位　　　　　　　　　　　　　　　　　√\n"
    "　8.固定资产　　　　　　　　　　　　　　　　　　 √\n\n"
    "●只有会计科目设置了某种属性，才需要相应类别的辅助科目；\n"
    "　辅助科目可以在需要时随时增加。";
const char* const kHelpKind[] = {
    "●[户头]供属性为[户头]或[日记账]"
    "的会计科目使用，\n　例如银行存款下的：流动户、基建户。\n\n●辅助科目可以在需要时随时增加。",
    "●[实物]供属性为[实物]或[实物加数量]"
    "的会计科目使用，\n　例如原材料下的：25cm圆木。\n\n●辅助科目可以在需要时随时增加。",
    "●[项目]供属性为[项目]的会计科目使用，\n　例如：2008报刊费。\n\n●辅助科目可以在需要时随时增加。",
    "●[部门]供属性为[部门]的会计科目使用，\n　例如：办公室。\n\n●辅助科目可以在需要时随时增加。",
    "●[单位]供属性为[单位]或[日记账]的会计科目使用，\n　例如：上海××公司。\n\n●辅助科目可以在需要时随时增加。",
    "●[固定资产]供属性为[固定资产折旧]或[固定资产原值]"
    "的会计科目使用，\n　例如：1号厂房。\n\n●辅助科目可以在需要时随时增加。"};
const char* const kHelpNameAdd =
    "●只有名称是必须输入的。\n\n"
    "●不同类别的辅助科目可以同名，例如[单位]和[项目]下都可以有[其它]。\n\n"
    "●Tab 键移到下一个输入框；F6 键显示【会计科目－核算属性】对照表。";
const char* const kHelpNameModi =
    "●修改一个已经用过的辅助科目的名称，以前所有数据中的这个名称都会随之改变，\n"
    "　因为数据中记录的是辅助科目的内部编号，而不是名称。\n\n"
    "●Tab 键移到下一个输入框；F6 键显示【会计科目－核算属性】对照表。";
const char* const kHelpForeign[] = {
    "●按外币核算的户头，名称中最好标明币种，例如：美元户、欧元户、专项户(美元)。\n\n"
    "●输入凭证时将要求输入外币金额和汇率，并可输出外币账簿。",
    "",
    "●按外币核算的项目，名称中最好标明币种，例如：××项目(美元)。\n\n"
    "●输入凭证时将要求输入外币金额和汇率，并可输出外币账簿。",
    "●按外币核算的部门，名称中最好标明币种，例如：外贸部(美元)。\n\n"
    "●输入凭证时将要求输入外币金额和汇率，并可输出外币账簿。",
    "●按外币核算的单位，名称中最好标明币种，例如：××公司(美元)、张三(欧元)。\n\n"
    "●输入凭证时将要求输入外币金额和汇率，并可输出外币账簿。",
    ""};

}  // namespace

TfrmJcFz2S::TfrmJcFz2S(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmJcFz2S");
    setWindowFlag(Qt::Tool, true);
    KeyPreview = true;

    lblTitle = plat::TitleLabel(this, "lblTitle");
    lblZtName = new QLabel(this);
    lblZtName->setObjectName("lblZtName");
    lblKind = new QLabel("辅助类别：", this);
    lblKind->setObjectName("lblKind");
    rgKind = new plat::RadioGroup(QString(), this);
    rgKind->setObjectName("rgKind");
    rgKind->SetItems({"户头", "实物", "项目", "部门", "单位", "固定资产"}, 6);
    rgKind->SetItemIndex(-1);
    connect(rgKind, &plat::RadioGroup::Clicked, this, &TfrmJcFz2S::rgKindClick);

    edtMc = plat::ByteEdit(this, "edtMc", 50);
    edtDwmc = plat::ByteEdit(this, "edtDwmc", 20);
    edtAddress = plat::ByteEdit(this, "edtAddress", 50);
    edtBankDetail = plat::ByteEdit(this, "edtBankDetail", 30);
    edtBankNO = plat::ByteEdit(this, "edtBankNO", 30);
    edtRen = plat::ByteEdit(this, "edtRen", 8);
    edtTel = plat::ByteEdit(this, "edtTel", 20);
    edtFax = plat::ByteEdit(this, "edtFax", 20);
    edtEMail = plat::ByteEdit(this, "edtEMail", 20);
    edtBz = plat::ByteEdit(this, "edtBz", 40);
    rgWb = new plat::RadioGroup(QString(), this);
    rgWb->setObjectName("rgWb");
    rgWb->SetItems({"是", "否"}, 2);
    rgWb->SetItemIndex(1);
    lblWbMC = new QLabel("外币名称：", this);
    lblWbMC->setObjectName("lblWbMC");
    edtWbMC = plat::ByteEdit(this, "edtWbMC", 20);
    connect(rgWb, &plat::RadioGroup::Clicked, this, [this](int i) {
        lblWbMC->setVisible(i == 0);
        edtWbMC->setVisible(i == 0);
        const int kind = rgKind->ItemIndex();
        memHelp->setPlainText(kind < 0 ? QStringLiteral("●请先选择一个辅助类别。")
                                       : QString::fromUtf8(kHelpForeign[kind]));
    });

    btnSave = plat::NamedButton(this, "btnSave", "保存&S");
    btnCancel = plat::NamedButton(this, "btnCancel", "放弃&C");
    btnContinue = plat::NamedButton(this, "btnContinue", "继续增加&A");
    btnExit = plat::NamedButton(this, "btnExit", "退出&Q");
    connect(btnSave, &QPushButton::clicked, this, &TfrmJcFz2S::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmJcFz2S::btnCancelClick);
    connect(btnContinue, &QPushButton::clicked, this, &TfrmJcFz2S::btnContinueClick);
    connect(btnExit, &QPushButton::clicked, this, &TfrmJcFz2S::btnExitClick);

    memHelp = plat::ReadOnlyMemo(this, "memHelp", 440);
    lblGdzcNote = new QLabel(
        "此处只要录入固定资产的简单信息，如：名称，即可，\n\n其他重要信息(如：自动计提折旧所需的信息)，请在：\n\n"
        " [基础设置]－[会计科目与辅助科目设置]－\n\n [其他快捷]－[批量录入固定资产信息]\n\n中录入。",
        this);
    lblGdzcNote->setObjectName("lblGdzcNote");
    QPalette gp = lblGdzcNote->palette();
    gp.setColor(QPalette::WindowText, QColor(0, 128, 0));
    lblGdzcNote->setPalette(gp);

    auto* form = new QGridLayout;
    int r = 0;
    auto add = [&](const QString& caption, QWidget* w, int slot) {
        auto* l = new QLabel(caption, this);
        form->addWidget(l, r, 0);
        form->addWidget(w, r, 1);
        if (slot >= 0) m_rows[slot] = {l, w};
        ++r;
    };
    form->addWidget(lblKind, r, 0);
    form->addWidget(rgKind, r, 1);
    ++r;
    add("名    称：", edtMc, -1);
    add("计量单位：", edtDwmc, 0);
    add("地    址：", edtAddress, 1);
    add("开户  行：", edtBankDetail, 2);
    add("银行帐号：", edtBankNO, 3);
    add("联 系 人：", edtRen, 4);
    add("电    话：", edtTel, 5);
    add("传    真：", edtFax, 6);
    add("电子邮件：", edtEMail, 7);
    add("备    注：", edtBz, -1);
    add("外币核算：", rgWb, 8);
    form->addWidget(lblWbMC, r, 0);
    form->addWidget(edtWbMC, r, 1);
    m_rows[9] = {lblWbMC, edtWbMC};
    ++r;

    auto* left = new QVBoxLayout;
    left->addWidget(lblTitle);
    left->addWidget(lblZtName);
    left->addLayout(form);
    left->addWidget(lblGdzcNote);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnSave, btnCancel, btnContinue, btnExit}) buttons->addWidget(b);
    left->addLayout(buttons);
    plat::LayOutBesideHelp(this, left, memHelp);

    lblWbMC->hide();
    edtWbMC->hide();
    lblGdzcNote->hide();
    bool isNumber = false;
    m_imeIndex = IniReadString(GetIniPath(), "RunParams", "IME_chn", "0").trimmed().toInt(&isNumber);
    if (!isNumber) m_imeIndex = 0;

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != edtMc) return;
        ImeIndex = m_imeIndex + 1;
        ActivateChosenIme();
        memHelp->setPlainText(JcFz2SMode == 2 ? kHelpNameModi : kHelpNameAdd);
    });
}

TfrmJcFz2S::~TfrmJcFz2S() { delete m_dspKj; }

void TfrmJcFz2S::FormShow() {
    memHelp->setPlainText(kHelpShow);
    JcFz2SEditing = true;
    const bool modify = JcFz2SMode == 2;
    if (modify) {
        btnContinue->hide();
        btnExit->hide();
        lblKind->hide();
        rgKind->hide();
    }
    EnableByState();
    LayOutFields(rgKind->ItemIndex());
    JcFz2SSaved = false;
}

void TfrmJcFz2S::FormClose() {
    delete m_dspKj;
    m_dspKj = nullptr;
}

void TfrmJcFz2S::LayOutFields(int kind) {
    const FzFields f = FzFieldsOfKind(kind);
    const bool shown[10] = {f.dwmc,    f.address, f.bank,    f.bankNo,  f.contact,
                            f.contact, f.contact, f.contact, f.foreign, f.foreign && rgWb->ItemIndex() == 0};
    for (int i = 0; i < 10; ++i)
        for (QWidget* w : m_rows[i]) w->setVisible(shown[i]);
    lblGdzcNote->setVisible(kind == 5);
}

void TfrmJcFz2S::EnableByState() {
    const bool e = JcFz2SEditing;
    for (QWidget* w :
         std::initializer_list<QWidget*>{rgKind, edtMc, edtDwmc, edtAddress, edtBankDetail, edtBankNO, edtRen, edtTel,
                                         edtFax, edtEMail, edtBz, edtWbMC, rgWb, btnSave, btnCancel})
        w->setEnabled(e);
    btnContinue->setEnabled(!e);
    btnExit->setEnabled(!e);
}

void TfrmJcFz2S::rgKindClick(int kind) {
    rgWb->SetItemIndex(1);
    LayOutFields(kind);
    for (QLineEdit* e :
         {edtMc, edtWbMC, edtDwmc, edtAddress, edtBankDetail, edtBankNO, edtRen, edtTel, edtFax, edtEMail, edtBz})
        e->clear();
    if (kind >= 0 && kind <= 5) memHelp->setPlainText(kHelpKind[kind]);
}

FzInput TfrmJcFz2S::ReadInput() const {
    FzInput in;
    in.kind = rgKind->ItemIndex();
    in.mc = edtMc->text().trimmed();
    in.dwmc = edtDwmc->text().trimmed();
    in.wbMC = edtWbMC->text().trimmed();
    in.address = edtAddress->text().trimmed();
    in.bankDetail = edtBankDetail->text().trimmed();
    in.bankNO = edtBankNO->text().trimmed();
    in.ren = edtRen->text().trimmed();
    in.tel = edtTel->text().trimmed();
    in.fax = edtFax->text().trimmed();
    in.eMail = edtEMail->text().trimmed();
    in.bz = edtBz->text().trimmed();
    in.foreign = rgWb->ItemIndex() == 0;
    return in;
}

void TfrmJcFz2S::btnSaveClick() {
    const FzInput in = ReadInput();
    if (!JcFz2SSave(in)) return;
    if (!in.foreign) edtWbMC->clear();
    if (JcFz2SMode == 2) {
        SetModalResult(plat::mrOk);
        return;
    }
    JcFz2SEditing = false;
    EnableByState();
}

void TfrmJcFz2S::btnCancelClick() {
    if (JcFz2SMode == 2) {
        JcFz2SSaved = false;
        SetModalResult(plat::mrCancel);
        return;
    }
    JcFz2SEditing = false;
    EnableByState();
}

void TfrmJcFz2S::btnContinueClick() {
    JcFz2SEditing = true;
    EnableByState();
    rgWb->SetItemIndex(1);
    LayOutFields(rgKind->ItemIndex());
    edtMc->clear();
    edtWbMC->clear();
    edtMc->setFocus();
}

void TfrmJcFz2S::btnExitClick() { SetModalResult(plat::mrOk); }

void TfrmJcFz2S::ShowDspKj() {
    delete m_dspKj;
    m_dspKj = new TfrmJcFz2DspKj();
    JcFz2DspKjDbName = JcFz2SDbName;
    m_dspKj->ShowModal();
    delete m_dspKj;
    m_dspKj = nullptr;
}

bool TfrmJcFz2S::PreviewKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_F6 && event->type() == QEvent::KeyPress && !JcFz2SDbName.isEmpty()) {
        ShowDspKj();
        return true;
    }
    return false;
}

}  // namespace lg
