// Voucher entry: the window, its account set, header and navigation, the states and panels.
// The grid and its keys are in MyPzSrGrid.cpp, the buttons and the menu in MyPzSrActions.cpp.
#include "vouchers/MyPzSr.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyIme.h"
#include "core/MyIniFile.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyPubStatus.h"
#include "core/MyPyWb.h"
#include "core/ui/MyCalc.h"
#include "core/ui/MyHelp.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MyRights.h"
#include "core/ui/MySelect2.h"
#include "core/ui/MySelectKm2.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Outside.h"
#include "vouchers/MyDspYE.h"
#include "vouchers/MyPzModel.h"
#include "vouchers/MyPzSr2.h"
#include "vouchers/MyPzSr3.h"
#include "vouchers/MyPzSr_FrmXLS.h"
#include "vouchers/MyPzSr_hdsy.h"
#include "vouchers/MyPzSr_modiZD.h"
#include "vouchers/MyPzSr_zj.h"

namespace lg {

namespace {

QLabel* Label(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* HeaderEdit(QWidget* parent, const char* name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setFixedWidth(width);
    return e;
}

}  // namespace

TfrmPzSr::TfrmPzSr(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmPzSr");
    SetCaption(plat::AppTitle());
    // ---- controls
    auto* header = new QWidget(this);
    header->setObjectName("Panel1");
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral("#Panel1 { background: rgb(211,211,211); }"));
    lblTitle = plat::TitleLabel(header, "lblTitle", QStringLiteral("记  账  凭  证"), 8);
    cmbZT = new QComboBox(header);
    cmbZT->setObjectName("cmbZT");
    cmbZT->setMinimumWidth(200);
    lblJzYM = Label(header, "lblJzYM");
    edtY = HeaderEdit(header, "edtY", 48);
    edtM = HeaderEdit(header, "edtM", 28);
    edtD = HeaderEdit(header, "edtD", 28);
    edtPzh = HeaderEdit(header, "edtPzh", 48);
    edtFjs = HeaderEdit(header, "edtFjs", 36);
    // Bound to their edits: a step writes into the edit and starts from what the edit holds.
    UpDownY = plat::UpDownFor(header, QStringLiteral("UpDownY"), edtY, 1972, 3000);
    UpDownM = plat::UpDownFor(header, QStringLiteral("UpDownM"), edtM, 1, 12);
    btnFirst = plat::NamedButton(header, "btnFirst", QStringLiteral("首笔"));
    btnPre = plat::NamedButton(header, "btnPre", QStringLiteral("上笔"));
    btnNext = plat::NamedButton(header, "btnNext", QStringLiteral("下笔"));
    btnLast = plat::NamedButton(header, "btnLast", QStringLiteral("末笔"));
    lblIsAuto = Label(header, "lblIsAuto", QStringLiteral("【本笔由系统自动生成】"));
    lblIsAuto->setStyleSheet(QStringLiteral("color: green;"));

    StringGrid1 = new plat::StringGrid(this);
    StringGrid1->setObjectName("StringGrid1");
    auto* totals = new QWidget(this);
    Panel3 = Label(totals, "Panel3");
    Panel4 = Label(totals, "Panel4");
    Panel9 = Label(totals, "Panel9");
    Panel9->setStyleSheet(QStringLiteral("color: red;"));
    for (QLabel* l : {Panel3, Panel4}) {
        l->setFixedWidth(141);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    lblZG = Label(this, "lblZG");
    lblJZ = Label(this, "lblJZ");
    lblSH = Label(this, "lblSH");
    lblZD = Label(this, "lblZD");
    lblModiZD = Label(this, "lblModiZD");
    lblModiZD->setStyleSheet(QStringLiteral("color: grey;"));
    lblModiZD->setCursor(Qt::PointingHandCursor);
    lblModiZD->installEventFilter(this);

    Panel5 = new QWidget(this);
    Panel5->setObjectName("Panel5");
    Panel5->setStyleSheet(QStringLiteral("#Panel5 { background: rgb(211,211,211); }"));
    lblCurLn = Label(Panel5, "lblCurLn", QStringLiteral("当前行附加信息："));
    lblKjdm = Label(Panel5, "lblKjdm");
    lblKjsx = Label(Panel5, "lblKjsx");
    lblJfsl = Label(Panel5, "lblJfsl");
    lblJfdj = Label(Panel5, "lblJfdj");
    lblDfsl = Label(Panel5, "lblDfsl");
    lblDfdj = Label(Panel5, "lblDfdj");
    lblRjz0 = Label(Panel5, "lblRjz0", QStringLiteral("日记账信息："));
    lblRjz1 = Label(Panel5, "lblRjz1");
    lblRjz2 = Label(Panel5, "lblRjz2");
    lblRjz3 = Label(Panel5, "lblRjz3");

    Panel6 = Label(this, "Panel6");
    Panel6->setStyleSheet(QStringLiteral("color: blue;"));
    btnOther = plat::NamedButton(this, "btnOther", QStringLiteral("其他快捷&K"));
    btnPrint = plat::NamedButton(this, "btnPrint", QStringLiteral("打印凭证"));
    btnAdd1 = plat::NamedButton(this, "btnAdd1", QStringLiteral("新增一笔&A"));
    btnDel1 = plat::NamedButton(this, "btnDel1", QStringLiteral("删除本笔"));
    btnModi = plat::NamedButton(this, "btnModi", QStringLiteral("修改本笔&M"));
    btnAdd2 = plat::NamedButton(this, "btnAdd2", QStringLiteral("新增一行&1"));
    btnDel2 = plat::NamedButton(this, "btnDel2", QStringLiteral("删当前行&X"));
    btnSave = plat::NamedButton(this, "btnSave", QStringLiteral("保存&S"));
    btnCancel = plat::NamedButton(this, "btnCancel", QStringLiteral("放弃&Q"));
    btnHelp = plat::NamedButton(this, "btnHelp", QStringLiteral("操作说明"));
    btnClose = plat::NamedButton(this, "btnClose", QStringLiteral("退出&Z"));

    // ---- layout
    auto* h = new QGridLayout(header);
    h->addWidget(Label(header, "lblZT", QStringLiteral("选择账套：")), 0, 0);
    h->addWidget(cmbZT, 0, 1);
    h->addWidget(lblTitle, 0, 2, 1, 2, Qt::AlignCenter);
    h->addWidget(lblJzYM, 1, 1);
    auto* date = new QHBoxLayout;
    for (auto [e, text] :
         {std::pair{static_cast<QWidget*>(edtY), "年"}, {UpDownY, ""}, {edtM, "月"}, {UpDownM, ""}, {edtD, "日"}}) {
        date->addWidget(e);
        if (*text) date->addWidget(new QLabel(QString::fromUtf8(text), header));
    }
    date->addWidget(new QLabel(QStringLiteral("凭证 号："), header));
    date->addWidget(edtPzh);
    date->addWidget(new QLabel(QStringLiteral("附件 数："), header));
    date->addWidget(edtFjs);
    date->addStretch();
    h->addLayout(date, 1, 2);
    h->addLayout(plat::ButtonRow({btnFirst, btnPre, btnNext, btnLast}), 1, 3);
    h->addWidget(lblIsAuto, 2, 2);
    auto* t = new QHBoxLayout(totals);
    t->setContentsMargins(0, 0, 0, 0);
    t->addWidget(Label(totals, "lblSum", QStringLiteral("合                    计")), 1, Qt::AlignCenter);
    t->addWidget(Panel3);
    t->addWidget(Panel4);
    auto* signers = new QHBoxLayout;
    for (QLabel* w : {Panel9, lblZG, lblJZ, lblSH, lblZD, lblModiZD}) signers->addWidget(w, 1);
    auto* info = new QHBoxLayout(Panel5);
    for (QLabel* l :
         {lblCurLn, lblKjdm, lblKjsx, lblJfsl, lblJfdj, lblDfsl, lblDfdj, lblRjz0, lblRjz1, lblRjz2, lblRjz3})
        info->addWidget(l);
    info->addStretch();
    auto* hint = new QHBoxLayout;
    hint->addWidget(Panel6, 1);
    hint->addWidget(btnOther);
    hint->addWidget(btnPrint);
    auto* all = new QVBoxLayout(this);
    all->addWidget(header);
    all->addWidget(StringGrid1, 1);
    all->addWidget(totals);
    all->addLayout(signers);
    all->addWidget(Panel5);
    all->addLayout(hint);
    all->addLayout(
        plat::ButtonRow({btnAdd1, btnDel1, btnModi, btnAdd2, btnDel2, btnSave, btnCancel, btnHelp, btnClose}));
    resize(1060, 620);

    // ---- handlers
    connect(cmbZT, &QComboBox::activated, this, [this](int) { cmbZTSelect(); });
    connect(btnFirst, &QPushButton::clicked, this, &TfrmPzSr::btnFirstClick);
    connect(btnPre, &QPushButton::clicked, this, &TfrmPzSr::btnPreClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmPzSr::btnNextClick);
    connect(btnLast, &QPushButton::clicked, this, &TfrmPzSr::btnLastClick);
    connect(btnAdd1, &QPushButton::clicked, this, &TfrmPzSr::btnAdd1Click);
    connect(btnDel1, &QPushButton::clicked, this, &TfrmPzSr::btnDel1Click);
    connect(btnModi, &QPushButton::clicked, this, &TfrmPzSr::btnModiClick);
    connect(btnAdd2, &QPushButton::clicked, this, &TfrmPzSr::btnAdd2Click);
    connect(btnDel2, &QPushButton::clicked, this, &TfrmPzSr::btnDel2Click);
    connect(btnSave, &QPushButton::clicked, this, &TfrmPzSr::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmPzSr::btnCancelClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPzSr::btnPrintClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmPzSr::btnHelpClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmPzSr::btnCloseClick);
    connect(btnOther, &QPushButton::clicked, this, &TfrmPzSr::btnOtherClick);
    for (QSpinBox* u : {UpDownY, UpDownM})
        connect(u, &QSpinBox::valueChanged, this, [this] {
            if (PzSrState == kPzViewing) LoadHeaderVoucher();
        });
    connect(StringGrid1, &plat::StringGrid::CellEdited, this, &TfrmPzSr::StringGrid1SetEditText);
    connect(StringGrid1, &plat::StringGrid::CellSelected, this, [this](int col, int) {
        if (!SetChosen()) return;
        if (col == kPzZy) {
            ImeIndex = PzSrImeIndex + 1;
            ActivateChosenIme();
        } else {
            ActivateFirstLayout();
        }
        ShowCellHint();
        ShowLineInfo();
    });
    KeyPreview = true;

    // ---- creation
    const QString tip = QStringLiteral("此处年、月的变化规律，请见 [基础设置－－期末处理] 界面上的说明");
    edtY->setToolTip(tip);
    edtM->setToolTip(tip);
    lblIsAuto->hide();
    PzSrState = kPzViewing;
    PzSrModified = false;
    PzSrInsertFrom = 0;
    if (QGuiApplication::primaryScreen() && QGuiApplication::primaryScreen()->size().width() <= 800)
        setWindowState(Qt::WindowMaximized);
    const QDate today = plat::shell::Today();
    {
        const QSignalBlocker by(UpDownY), bm(UpDownM);
        UpDownY->setValue(today.year());
        UpDownM->setValue(today.month());
    }
    for (QLineEdit* e : {edtY, edtM, edtD, edtPzh, edtFjs}) e->clear();
    for (QLabel* l : {lblZG, lblJZ, lblSH, lblZD, lblModiZD}) l->clear();
    PzSrDbName.clear();
    FillZtComboBox(dsZtPzSr, cmbZT, false);
    cmbZT->setCurrentIndex(-1);
    PzSrIniPath = GetIniPath();
    bool ok = false;
    const int ime = IniReadString(PzSrIniPath, QStringLiteral("RunParams"), QStringLiteral("IME_chn"), "0").toInt(&ok);
    PzSrImeIndex = ok ? ime : 0;
    // Run parameters change only in their own window, never while this one is open.
    m_pzOrderByLine = IniReadString(PzSrIniPath, QStringLiteral("RunParams"), QStringLiteral("PZOrder"), "0") == "0";
    m_showMultiJD = IniReadString(PzSrIniPath, QStringLiteral("RunParams"), QStringLiteral("ShowMultiJD"), "0") == "0";
    EnsurePzSrQueries(QStringLiteral("lgWrk.mdb"));
    InitVoucherGrid();
    UpdateVoucherButtons();
    RecalcVoucherTotals();
    ShowLineInfo();
    ShowCellHint();
}

TfrmPzSr::~TfrmPzSr() {
    // The grid outlives this part of the window: its changes no longer reach the panels.
    disconnect(StringGrid1->model(), nullptr, this, nullptr);
    for (Query* q : {&dsZtPzSr, &PzSrPzRows, &PzSrKjkmList, &PzSrFzkmList, &PzSrPzhSum, &SelKmDataSet, &Sel2DataSet})
        CloseQuery(*q);
    delete frmPzSr2;
    frmPzSr2 = nullptr;
    delete frmDspYE;
    frmDspYE = nullptr;
    delete frmPzSr_modiZD;
    frmPzSr_modiZD = nullptr;
    delete frmCalc;
    frmCalc = nullptr;
    CalcSend = nullptr;
    FreePzModel();
    PzModelDbName.clear();
    delete frmPzSr_FrmXLS;
    frmPzSr_FrmXLS = nullptr;
    PzXlsDbName.clear();
    PzXlsKjgs.clear();
    delete frmPzSr_DelSome;
    frmPzSr_DelSome = nullptr;
    FreePzSrZj();
    FreePzSrHdsy();
    PzZjDbName.clear();
    FreeSelectKm2();
    FreeSelect2();
    FreeHelpWindow();
    PzSrDbName.clear();
    PzSrState = kPzViewing;
    PzSrModified = false;
    PzSrInsertFrom = 0;
}

// ---- Set, loading and showing -------------------------------------------------------------------

void TfrmPzSr::FormShow() {
    ReadFirstUseMarks();
    if (!PzSrDemoMode && cmbZT->count() == 1 && cmbZT->currentIndex() < 0) {
        cmbZT->setCurrentIndex(0);
        cmbZTSelect();
    }
}

void TfrmPzSr::cmbZTSelect() {
    SetState(kPzViewing);
    PzSrLastYear.clear();
    PzSrLastMonth.clear();
    PzSrLastPzh.clear();
    PzSrDbName.clear();
    if (!dsZtPzSr || cmbZT->currentIndex() < 0) return;
    const QString name = cmbZT->currentText().trimmed();
    for (dsZtPzSr->First(); !dsZtPzSr->Eof(); dsZtPzSr->Next())
        if (dsZtPzSr->AsString("mc").trimmed() == name) break;
    if (dsZtPzSr->Eof()) return;
    const QString db = dsZtPzSr->AsString("dbname").trimmed();
    PzSrDwzg = dsZtPzSr->AsString("dwzg");
    PzSrDwjz = dsZtPzSr->AsString("dwjz");
    PzSrDwsh = dsZtPzSr->AsString("dwsh");
    PzSrDwmc = dsZtPzSr->AsString("dwmc");
    PzSrBeginYear = dsZtPzSr->AsInteger("beginYear");
    PzSrBeginMonth = dsZtPzSr->AsInteger("beginMonth");
    PzSrJzYear = dsZtPzSr->AsInteger("jzYear");
    PzSrJzMonth = dsZtPzSr->AsInteger("jzMonth");
    if (!ZtDbFileExists(db, true)) {
        SetModalResult(plat::mrCancel);
        return;
    }
    PzSrDbName = db;
    EnsurePzSrQueries(PzSrDbName);
    lblJzYM->setText(QStringLiteral("[启用年月:%1.%2;记账年月:%3.%4]")
                         .arg(PzSrBeginYear)
                         .arg(PzSrBeginMonth)
                         .arg(PzSrJzYear)
                         .arg(PzSrJzMonth));
    edtY->setText(QString::number(PzSrJzYear));
    edtM->setText(QString::number(PzSrJzMonth));
    edtD->setText(QStringLiteral("1"));
    edtPzh->setText(QStringLiteral("1"));
    SelKmReload = true;
    SelKmDbName = PzSrDbName;
    const int max = VoucherPzhMax(PzSrDbName, PzSrJzYear, PzSrJzMonth);
    LoadVoucher(edtY->text(), edtM->text(), false, max < 0 ? QStringLiteral("1") : QString::number(max));
    if (!OpenQuery(PzSrKjkmList, PzSrDbName, QStringLiteral("select dm,py,wb,mc,lb,fx,sx,jc from kjkmEndALL"))) return;
    SelKmDrawMode = 4;
    for (PzSrKjkmList->First(); !PzSrKjkmList->Eof(); PzSrKjkmList->Next())
        if (PzSrKjkmList->AsInteger("jc") > 4) SelKmDrawMode = 5;
    if (!OpenQuery(PzSrFzkmList, PzSrDbName, QStringLiteral("select id,mc,sx from fzkmGL "))) return;
    ShowVoucher();
    UpdateVoucherButtons();
    ShowLineInfo();
    edtY->setFocus();
}

void TfrmPzSr::LoadVoucher(const QString& year, const QString& month, bool force, const QString& pzh) {
    if (PzSrDbName.isEmpty()) return;
    if (!force && year == PzSrLastYear && month == PzSrLastMonth && pzh == PzSrLastPzh && PzSrPzRows) return;
    const bool byLine = m_pzOrderByLine;
    OpenQueryArgs(PzSrPzRows, PzSrDbName,
                  QStringLiteral("select * from pzGL where year = ? and month = ? and pzh = ?") +
                      (byLine ? QStringLiteral(" order by XhInPzh,id") : QStringLiteral(" order by dfje,jfje,id")),
                  {year.toInt(), month.toInt(), pzh.toInt()});
    // The header follows the loaded voucher; a number without one keeps what was typed.
    if (PzSrPzRows && !PzSrPzRows->IsEmpty()) {
        PzSrPzRows->First();
        edtPzh->setText(PzSrPzRows->AsString("pzh"));
    }
}

void TfrmPzSr::ShowVoucher() {
    SetState(kPzViewing);
    PzSrLastYear = edtY->text();
    PzSrLastMonth = edtM->text();
    PzSrLastPzh = edtPzh->text();
    const bool hasRows = PzSrPzRows && PzSrPzRows->Active() && !PzSrPzRows->IsEmpty();
    // A voucher overwrites the rows it needs in place (most cells stay as they are after its
    // save); only an empty one clears the grid down to one row.
    if (hasRows) ClearVoucherPanels();
    else ClearVoucherGrid();
    if (hasRows) {
        plat::Dataset& q = *PzSrPzRows;
        q.First();
        edtY->setText(q.AsString("year"));
        edtM->setText(q.AsString("month"));
        edtD->setText(q.AsString("day"));
        edtPzh->setText(q.AsString("pzh"));
        edtFjs->setText(q.AsString("fjs"));
        PzSrLastYear = edtY->text();
        PzSrLastMonth = edtM->text();
        PzSrLastPzh = edtPzh->text();
        lblZG->setText(QStringLiteral("主管：") + q.AsString("zgRen"));
        lblJZ->setText(QStringLiteral("记账：") + q.AsString("jzRen"));
        lblSH->setText(QStringLiteral("审核：") + q.AsString("shRen"));
        lblZD->setText(QStringLiteral("制单：") + q.AsString("zdRen"));
        lblModiZD->setText(QStringLiteral("『←修改本行』"));
        lblIsAuto->setVisible(q.AsBoolean("IsAuto"));
        if (StringGrid1->RowCount() != q.RecordCount() + 1) StringGrid1->SetRowCount(q.RecordCount() + 1);
        int r = 1;
        for (q.First(); !q.Eof(); q.Next(), ++r) {
            PzLine l;
            l[kPzZy] = q.AsString("zy");
            if (PzSrKjkmList && PzSrKjkmList->Locate("dm", q.AsString("kjdm"))) {
                l[kPzKjmc] = PzSrKjkmList->AsString("mc");
                l[kPzKjsx] = PzSrKjkmList->AsString("sx");
                l[kPzLb] = PzSrKjkmList->AsString("lb");
                l[kPzFx] = PzSrKjkmList->AsString("fx");
            }
            const qint64 fz1 = q.AsLargeInt("fzdm1"), fz2 = q.AsLargeInt("fzdm2");
            if (fz1 < 1) {
                l[kPzFzsx] = QStringLiteral("0");
            } else if (PzSrFzkmList && PzSrFzkmList->Locate("id", fz1)) {
                l[kPzFzmc] = PzSrFzkmList->AsString("mc");
                l[kPzFzsx] = PzSrFzkmList->AsString("sx");
            }
            if (fz2 >= 1 && PzSrFzkmList && PzSrFzkmList->Locate("id", fz2)) l[kPzFzmc2] = PzSrFzkmList->AsString("mc");
            l[kPzJfje] = FloatToStr(q.AsFloat("jfje"));
            l[kPzDfje] = FloatToStr(q.AsFloat("dfje"));
            l[kPzKjdm] = q.AsString("kjdm");
            l[kPzFzdm1] = QString::number(fz1);
            l[kPzFzdm2] = QString::number(fz2);
            l[kPzQtxx1] = q.AsString("qtxx1");
            l[kPzQtxx2] = q.AsString("qtxx2");
            l[kPzJfsl] = FloatToStr(q.AsFloat("jfsl"));
            l[kPzJfdj] = FloatToStr(q.AsFloat("jfdj"));
            l[kPzDfsl] = FloatToStr(q.AsFloat("dfsl"));
            l[kPzDfdj] = FloatToStr(q.AsFloat("dfdj"));
            l[kPzBz] = q.AsString("bz");
            l[kPzId] = q.AsString("id");
            l[kPzKjsxOld] = q.AsString("kjsx");
            l[kPzFzsxOld] = q.AsString("fzsx");
            SetRowLine(r, l);
        }
        Renumber();
    }
    RecalcVoucherTotals();
}

void TfrmPzSr::ClearVoucherGrid() {
    if (StringGrid1->RowCount() != 2) StringGrid1->SetRowCount(2);
    SetRowLine(1, PzLine{});
    Renumber();
    ClearVoucherPanels();
}

void TfrmPzSr::ClearVoucherPanels() {
    if (PzSrState != kPzAdding) edtFjs->setText(QStringLiteral("0"));
    for (QLabel* l : {Panel3, Panel4, Panel9, Panel6, lblZG, lblJZ, lblSH, lblZD, lblModiZD}) l->clear();
    for (QLabel* l :
         {lblCurLn, lblKjdm, lblKjsx, lblJfsl, lblJfdj, lblDfsl, lblDfdj, lblRjz0, lblRjz1, lblRjz2, lblRjz3})
        l->hide();
}

void TfrmPzSr::SetState(int state) {
    PzSrState = state;
    PzSrModified = false;
    if (state == kPzViewing) PzSrInsertFrom = 0;
    UpdateVoucherButtons();
}

void TfrmPzSr::UpdateVoucherButtons() {
    const bool chosen = SetChosen();
    const bool viewing = chosen && PzSrState == kPzViewing;
    const bool editing = chosen && PzSrState != kPzViewing;
    cmbZT->setEnabled(!editing);
    for (QWidget* w : std::initializer_list<QWidget*>{edtY, edtM, edtPzh, UpDownY, UpDownM}) w->setEnabled(chosen);
    edtD->setEnabled(editing);
    edtFjs->setEnabled(editing);
    // Switching touches every cell: only when it changes.
    if ((StringGrid1->editTriggers() != QAbstractItemView::NoEditTriggers) != editing)
        StringGrid1->SetEditable(editing);
    for (QPushButton* b : {btnFirst, btnPre, btnNext, btnLast, btnAdd1, btnModi}) b->setEnabled(viewing);
    btnDel1->setEnabled(chosen);
    for (QPushButton* b : {btnAdd2, btnDel2, btnSave, btnCancel}) b->setEnabled(editing);
}

void TfrmPzSr::ShowLineInfo() {
    const PzFactLabels labels{
        lblCurLn, lblKjdm, lblKjsx, {lblJfsl, lblJfdj, lblDfsl, lblDfdj}, lblRjz0, {lblRjz1, lblRjz2, lblRjz3}};
    HidePzLineFacts(labels);
    const int r = StringGrid1->Row();
    if (!SetChosen() || r < 1 || StringGrid1->Cells(kPzKjdm, r).isEmpty()) return;
    PzLine l = RowLine(r);
    FillEmptyNumberCells(l);
    SetRowLine(r, l);
    ShowPzLineFacts(LineFacts(l, kPzKjsx, kPzFzsx), labels);
}

void TfrmPzSr::RecalcVoucherTotals() {
    if (!SetChosen()) {
        Panel3->clear();
        Panel4->clear();
        Panel9->clear();
        return;
    }
    PzLines amounts;
    for (int r = 1; r <= DataRows(); ++r) {
        PzLine& l = amounts.emplace_back();
        l[kPzJfje] = StringGrid1->Cells(kPzJfje, r);
        l[kPzDfje] = StringGrid1->Cells(kPzDfje, r);
    }
    const PzTotals t = VoucherTotals(amounts);
    PzSrDebitTotal = t.debit;
    PzSrCreditTotal = t.credit;
    Panel3->setText(Format12_2n(t.debit));
    Panel4->setText(Format12_2n(t.credit));
    const double diff = RoundTo(t.debit - t.credit, kAmountPlaces);
    Panel9->setText(diff != 0 ? QStringLiteral("借贷差＝") + Format12_2n(diff) : QString());
}

void TfrmPzSr::ShowCellHint() {
    Panel6->clear();
    if (!SetChosen() || PzSrState == kPzViewing) return;
    const int r = StringGrid1->Row(), c = StringGrid1->Col();
    if (r < 1) return;
    PzLine l = RowLine(r);
    FillEmptyNumberCells(l);
    SetRowLine(r, l);
    switch (c) {
    case kPzZy: Panel6->setText(QStringLiteral("直接输入或按 F5 调出选择摘要的界面")); break;
    case kPzKjmc:
        Panel6->setText(
            QStringLiteral("直接输入代码/拼音码/五笔码，或 回车 或 F5 调出会计科目选择界面(回车仅新增时有效)"));
        break;
    case kPzFzmc:
        if (l[kPzKjsx] > QStringLiteral("0"))
            Panel6->setText(QStringLiteral("按回车 或 F5 调出辅助科目选择界面(回车仅新增时有效)"));
        break;
    case kPzJfje:
    case kPzDfje:
        Panel6->setText(LineNeedsAuxData(l) ? QStringLiteral("按回车 或 F5 调出辅助账输入界面(回车仅有金额时有效)")
                                            : QStringLiteral("按等号键 = 调出计算器；按空格键自动借贷平衡"));
        break;
    default: break;
    }
}

// ---- Header and navigation ----------------------------------------------------------------------

void TfrmPzSr::LoadHeaderVoucher() {
    LoadVoucher(edtY->text(), edtM->text(), false, edtPzh->text());
    if (PzSrLastYear != edtY->text() || PzSrLastMonth != edtM->text() || PzSrLastPzh != edtPzh->text() ||
        (PzSrPzRows && PzSrPzRows->IsEmpty()))
        ShowVoucher();
}

bool TfrmPzSr::HeaderExit(QLineEdit* e) {
    bool ok = true;
    if (e == edtY)
        ok = CheckTextRange(QStringLiteral("年"), e->text(), 4, 4, QStringLiteral("-1"), QStringLiteral("-1"));
    else if (e == edtM) ok = CheckFloatRange(QStringLiteral("月"), e->text(), 1, 12);
    else if (e == edtPzh) ok = CheckFloatRange(QStringLiteral("凭证号"), e->text(), 0, -1);
    else if (e == edtFjs) ok = CheckFloatRange(QStringLiteral("附件数"), e->text(), 0, -1);
    if (!ok) {
        // Back to the field without checking the one the focus had gone to.
        m_refocusing = true;
        e->setFocus();
        m_refocusing = false;
        return false;
    }
    if (PzSrState == kPzViewing && (e == edtY || e == edtM || e == edtPzh)) LoadHeaderVoucher();
    return true;
}

void TfrmPzSr::HeaderKeyUp(QLineEdit* e, int key) {
    if (IsEnter(key) || key == Qt::Key_Down) {
        if (e == edtY) edtM->setFocus();
        else if (e == edtM) (edtD->isEnabled() ? static_cast<QWidget*>(edtD) : edtPzh)->setFocus();
        else if (e == edtD) edtPzh->setFocus();
        else if (e == edtPzh && edtFjs->isEnabled()) edtFjs->setFocus();
        else GoToCell(kPzZy, 1);
    } else if (key == Qt::Key_Up) {
        if (e == edtY) {
            if (cmbZT->isEnabled()) cmbZT->setFocus();
        } else if (e == edtM) edtY->setFocus();
        else if (e == edtD) edtM->setFocus();
        else if (e == edtPzh) (edtD->isEnabled() ? edtD : edtM)->setFocus();
        else edtPzh->setFocus();
    }
}

void TfrmPzSr::AfterNavigation(QPushButton* pressed) {
    LoadVoucher(edtY->text(), edtM->text(), false, edtPzh->text());
    ShowVoucher();
    StringGrid1->setFocus();
    pressed->setFocus();
}

void TfrmPzSr::btnFirstClick() {
    edtPzh->setText(QStringLiteral("1"));
    AfterNavigation(btnFirst);
}

void TfrmPzSr::btnPreClick() {
    const int n = edtPzh->text().toInt();
    if (n <= 1) return;
    edtPzh->setText(QString::number(n - 1));
    AfterNavigation(btnPre);
}

int TfrmPzSr::PzhMaxBeyond() const {
    const int max = VoucherPzhMax(PzSrDbName, edtY->text().toInt(), edtM->text().toInt());
    if (max < 0) {
        plat::ShowMessage(edtY->text() + QStringLiteral("年") + edtM->text() + QStringLiteral("月没有凭证！"));
        return -1;
    }
    // The number compared as text for equality only: above the highest, "下笔" keeps counting.
    if (edtPzh->text() == QString::number(max)) {
        plat::ShowMessage(edtPzh->text() + QStringLiteral("# 已经是") + edtY->text() + QStringLiteral("年") +
                          edtM->text() + QStringLiteral("月的最大凭证号！"));
        return -1;
    }
    return max;
}

void TfrmPzSr::btnNextClick() {
    if (PzhMaxBeyond() < 0) return;
    edtPzh->setText(QString::number(edtPzh->text().toInt() + 1));
    AfterNavigation(btnNext);
}

void TfrmPzSr::btnLastClick() {
    const int max = PzhMaxBeyond();
    if (max < 0) return;
    edtPzh->setText(QString::number(max));
    AfterNavigation(btnLast);
}

void TfrmPzSr::btnHelpClick() { ShowHelpTopic(5); }

bool TfrmPzSr::CanClose() {
    if (m_closing) return true;
    if (PzSrModified && plat::Ask(QStringLiteral("你可能修改了数据,要保存吗?"))) return false;
    m_closing = true;
    return true;
}

void TfrmPzSr::btnCloseClick() {
    if (CanClose()) SetModalResult(plat::mrCancel);
}

void TfrmPzSr::closeEvent(QCloseEvent* event) {
    if (!CanClose()) {
        event->ignore();
        return;
    }
    plat::Form::closeEvent(event);
}

void TfrmPzSr::reject() {
    if (CanClose()) plat::Form::reject();
}

}  // namespace lg
