#include "vouchers/MyPzSr.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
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
#include "vouchers/MyPrintSet2.h"
#include "vouchers/MyPzModel.h"
#include "vouchers/MyPzSr2.h"
#include "vouchers/MyPzSr3.h"
#include "vouchers/MyPzSr_FrmOther.h"
#include "vouchers/MyPzSr_FrmXLS.h"
#include "vouchers/MyPzSr_hdsy.h"
#include "vouchers/MyPzSr_modiZD.h"
#include "vouchers/MyPzSr_zj.h"

namespace lg {

namespace {

const int kWidths[] = {28, 225, 235, 193, 141, 141};
const char* const kTitles[] = {"行号", "摘要", "会计科目", "辅助科目", "借方金额", "贷方金额"};

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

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

// The one-time hints: the key each one leaves in "lg.ini" once shown.
struct Hint {
    const char* section;
    const char* key;
};
const Hint kHints[8] = {{"RunParams", "IME_chn"},      {"First", "First_pz_Add_kj"},  {"First", "First_pz_Add_fz"},
                        {"First", "First_pz_Add_je"},  {"First", "First_pz_Modi_zy"}, {"First", "First_pz_Modi_kj"},
                        {"First", "First_pz_Modi_fz"}, {"First", "First_pz_Modi_je"}};

const QString kGuidance = QStringLiteral(
    "若要查询一笔　凭证，直接输入：年、月、凭证号，再回车即可。\n\n若要输入新的　凭证，需要先点击【新增一笔】按钮。\n\n"
    "若要修改、删除凭证，"
    "需要先输入要修改或删除的：年、月、凭证号，\n　　　　　　　　　　再点击【修改本笔】或【删除本笔】按钮。");
const QString kAutoNote = QStringLiteral(
    "在运行[日常业务]-[期末处理]时，系统将：\n    1)自动删除这些自动产生的凭证，\n      同时重新产生新的自动凭证；\n   "
    " "
    "2)对自动凭证重新编号。");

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
    UpDownY = new QSpinBox(header);
    UpDownY->setObjectName("UpDownY");
    UpDownM = new QSpinBox(header);
    UpDownM->setObjectName("UpDownM");
    for (QSpinBox* u : {UpDownY, UpDownM}) {
        u->setFixedWidth(18);  // only the arrows show: the bound edit holds the text
        u->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }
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
    connect(UpDownY, &QSpinBox::valueChanged, this, [this](int v) {
        edtY->setText(QString::number(v));
        if (PzSrState == kPzViewing) LoadHeaderVoucher();
    });
    connect(UpDownM, &QSpinBox::valueChanged, this, [this](int v) {
        edtM->setText(QString::number(v));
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
        UpDownY->setRange(1972, 3000);
        UpDownY->setValue(today.year());
        UpDownM->setRange(1, 12);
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

// ---- The grid's rows as lines -----------------------------------------------------------------

int TfrmPzSr::DataRows() const { return StringGrid1->RowCount() - 1; }

PzLine TfrmPzSr::RowLine(int row) const {
    PzLine l;
    for (int c = 0; c < kPzCols; ++c) l[c] = StringGrid1->Cells(c, row);
    return l;
}

void TfrmPzSr::SetRowLine(int row, const PzLine& l) {
    const QSignalBlocker block(StringGrid1);
    for (int c = 1; c < kPzCols; ++c)
        if (StringGrid1->Cells(c, row) != l[c]) StringGrid1->SetCells(c, row, l[c]);
    StringGrid1->viewport()->update();
}

PzLines TfrmPzSr::GridLines() const {
    PzLines out;
    for (int r = 1; r <= DataRows(); ++r) out << RowLine(r);
    return out;
}

plat::Connection* TfrmPzSr::RowsConnection() const {
    // The voucher's open rows keep their connection on the set's file: the save writes through it.
    return PzSrPzRows && PzSrPzRows->Active() && PzSrPzRows->GetConnection() && PzSrPzRows->GetConnection()->IsOpen()
               ? PzSrPzRows->GetConnection()
               : nullptr;
}

bool TfrmPzSr::SetChosen() const { return cmbZT->currentIndex() >= 0 && !PzSrDbName.isEmpty(); }

void TfrmPzSr::Renumber() {
    const QSignalBlocker block(StringGrid1);
    for (int r = 1; r < StringGrid1->RowCount(); ++r) StringGrid1->SetCells(0, r, QString::number(r));
}

void TfrmPzSr::InitVoucherGrid() {
    StringGrid1->SetColCount(kPzCols);
    StringGrid1->SetRowCount(2);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetDefaultRowHeight(40);
    for (int c = 0; c < kPzCols; ++c) StringGrid1->SetColWidths(c, c < 6 ? kWidths[c] : -1);
    for (int c = 0; c < 6; ++c) StringGrid1->SetCells(c, 0, QString::fromUtf8(kTitles[c]));
    for (int c = 1; c < kPzCols; ++c) StringGrid1->SetCells(c, 1, QString());
    Renumber();
    StringGrid1->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& rect) {
        if (row < 1 || (col != kPzJfje && col != kPzDfje)) return;
        const QString text = StringGrid1->Cells(col, row).trimmed();
        double v = 0;
        if (text.isEmpty() || !TryStrToFloat(text, v)) return;
        // Amounts show with thousands separators, right-aligned, over the typed text.
        p.fillRect(rect.adjusted(1, 1, -1, -1), StringGrid1->palette().base());
        p.drawText(rect.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, Format12_2n(v).trimmed());
    };
}

void TfrmPzSr::GoToCell(int col, int row) {
    StringGrid1->SetCurrent(col, row);
    StringGrid1->setFocus();
}

void TfrmPzSr::CommitGridEditor() {
    QWidget* f = QApplication::focusWidget();
    if (!f || f == StringGrid1 || !StringGrid1->isAncestorOf(f)) return;
    // The text being typed goes into its cell before a key acts on the cell.
    QMetaObject::invokeMethod(StringGrid1, "commitData", Q_ARG(QWidget*, f));
    QMetaObject::invokeMethod(StringGrid1, "closeEditor", Q_ARG(QWidget*, f),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    StringGrid1->setFocus();
}

// ---- Set, loading and showing -------------------------------------------------------------------

void TfrmPzSr::FormShow() {
    for (int i = 0; i < 8; ++i)
        m_hintsShown[i] =
            IniValueExists(PzSrIniPath, QString::fromUtf8(kHints[i].section), QString::fromUtf8(kHints[i].key));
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
    for (QLabel* l : {Panel3, Panel4, Panel6, lblZG, lblJZ, lblSH, lblZD, lblModiZD}) l->clear();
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
    const PzTotals t = VoucherTotals(GridLines());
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
        e->setFocus();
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

// ---- Adding, modifying, deleting, saving --------------------------------------------------------

QString TfrmPzSr::CurrentMaker() const {
    if (!PzSrPzRows || PzSrPzRows->IsEmpty()) return {};
    const int r = qBound(1, StringGrid1->Row(), PzSrPzRows->RecordCount());
    PzSrPzRows->SetRecNo(r);
    return PzSrPzRows->AsString("zdRen");
}

PzHeader TfrmPzSr::Header() const {
    return {edtY->text().trimmed().toInt(), edtM->text().trimmed().toInt(), edtD->text().trimmed().toInt(),
            edtPzh->text().trimmed().toInt(), edtFjs->text().trimmed().toInt()};
}

void TfrmPzSr::btnAdd1Click() {
    if (!HasRight(50, 52)) return;
    SetState(kPzAdding);
    PzSrDebitTotal = PzSrCreditTotal = 0;
    Panel3->clear();
    Panel4->clear();
    lblIsAuto->hide();
    const int max = VoucherPzhMax(PzSrDbName, edtY->text().toInt(), edtM->text().toInt());
    if (max >= 0) {
        const int n = edtPzh->text().toInt();
        if (n < max) {
            if (plat::Ask(QStringLiteral("选择 Yes，则：在当前号：") + edtPzh->text() +
                          QStringLiteral("号前插入新凭证，") + "\n\n" +
                          QStringLiteral("　　　　　　　并将所有后续凭证号后移一位；") + "\n\n" +
                          QStringLiteral("选择 No ，则：自己输入所要增加的凭证号。"))) {
                // Remembered only: the save moves the later vouchers inside its own transaction.
                PzSrInsertYear = edtY->text().toInt();
                PzSrInsertMonth = edtM->text().toInt();
                PzSrInsertFrom = n;
            }
        } else {
            edtPzh->setText(QString::number(n + 1));
        }
    }
    edtFjs->setText(QStringLiteral("0"));
    ClearVoucherGrid();
    edtY->setFocus();
}

void TfrmPzSr::btnModiClick() {
    if (!PzSrPzRows) return;
    if (PzSrState == kPzViewing && DataRows() <= 1)
        plat::ShowMessage(
            QStringLiteral("若要修改凭证，需要先输入：年、月、凭证号，\n找到要修改的凭证，再点击【修改本笔】按钮。"));
    if (!PzSrPzRows->IsEmpty()) {
        if (!HasRight(50, ModifyRightItem(CurrentMaker()))) return;
        PzSrPzRows->First();
        if (PzSrPzRows->AsBoolean("IsAuto")) {
            plat::ShowMessage(QStringLiteral("本号凭证为系统自动产生的，不能修改！\n\n注：") + kAutoNote);
            return;
        }
    }
    SetState(kPzModifying);
    PzSrLastYear = edtY->text();
    PzSrLastMonth = edtM->text();
    PzSrLastPzh = edtPzh->text();
    PzSrOrigDay = edtD->text();
    PzSrOrigFjs = edtFjs->text();
    GoToCell(kPzZy, 1);
}

void TfrmPzSr::btnDel1Click() {
    if (!PzSrPzRows) return;
    const bool hasRows = !PzSrPzRows->IsEmpty();
    if (!HasRight(50, DeleteRightItem(CurrentMaker()))) return;
    if (!plat::Ask(QStringLiteral("确实要删除本笔凭证吗？"))) return;
    if (hasRows) {
        PzSrPzRows->First();
        if (PzSrPzRows->AsBoolean("IsAuto"))
            plat::ShowMessage(QStringLiteral("提醒：本号凭证为系统自动产生，即使需要重新结账，\n      "
                                             "即重做[期末处理]，也不必手工删除。\n\n      ") +
                              kAutoNote);
    }
    ClearVoucherGrid();
    if (PzSrState != kPzAdding) {
        // The voucher shown: its stored key, not what the header was changed to.
        const int y = PzSrLastYear.toInt(), m = PzSrLastMonth.toInt(), n = PzSrLastPzh.toInt();
        if (hasRows) {
            if (ShowTxError(DeleteVoucher(PzSrDbName, y, m, n))) plat::ShowMessage(QStringLiteral("删除完毕！"));
        } else if (plat::Ask(QStringLiteral("当前凭证号 #") + edtPzh->text() + QStringLiteral(" 为空 ") + "\n" + "\n" +
                             QStringLiteral("是否要将本号之后的所有凭证号都前移一位？"))) {
            const int moved = ShiftVoucherNumbers(PzSrDbName, edtY->text().toInt(), edtM->text().toInt(),
                                                  edtPzh->text().toInt(), false);
            if (moved >= 0)
                plat::ShowMessage(moved > 0 ? QStringLiteral("凭证号移动成功！")
                                            : QStringLiteral("凭证号没有被移动！"));
        }
        LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
    } else {
        LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
    }
    ShowVoucher();
}

void TfrmPzSr::btnAdd2Click() {
    for (int r = 1; r <= DataRows(); ++r) {
        if (!StringGrid1->Cells(kPzKjdm, r).trimmed().isEmpty()) continue;
        GoToCell(kPzZy, r);
        if (!StringGrid1->Cells(kPzKjmc, r).trimmed().isEmpty())
            plat::ShowMessage(QStringLiteral("第") + QString::number(r) + QStringLiteral("行非法！") + "\n" + "\n" +
                              QStringLiteral("输入会计科目代码(或拼音码/五笔码)后请回车，") + "\n" + "\n" +
                              QStringLiteral("这样会计科目名称才能出现！"));
        else
            plat::ShowMessage(QStringLiteral("第") + QString::number(r) + QStringLiteral("行非法！") + "\n" + "\n" +
                              QStringLiteral("该行的会计科目为空！") + "\n" + "\n" +
                              QStringLiteral("如果不需要，请删除该空行；否则请完整输入。"));
        return;
    }
    const QString zy = StringGrid1->Cells(kPzZy, qMax(1, StringGrid1->Row()));
    const int row = StringGrid1->RowCount();
    StringGrid1->SetRowCount(row + 1);
    PzLine l;
    l[kPzZy] = zy;
    l[kPzMark] = QStringLiteral("*");
    SetRowLine(row, l);
    Renumber();
    PzSrModified = true;
    GoToCell(kPzZy, row);
    Panel6->setText(QStringLiteral("若需对各行排序，可用鼠标按住行号并拖动到需要的位置即可。"));
}

void TfrmPzSr::btnDel2Click() {
    const int r = StringGrid1->Row();
    if (r < 1) return;
    SetRowLine(r, PzLine{});
    if (DataRows() <= 1) return;
    StringGrid1->removeRow(r);
    Renumber();
    const int now = qMin(r, DataRows());
    StringGrid1->SetCells(kPzMark, now, QStringLiteral("*"));
    PzSrModified = true;
    RecalcVoucherTotals();
    GoToCell(qMax(1, StringGrid1->Col()), now);
}

void TfrmPzSr::btnSaveClick() {
    CommitGridEditor();
    PzHeader h = Header();
    const bool modifying = PzSrState == kPzModifying;
    if (modifying &&
        (edtY->text().trimmed() != PzSrLastYear.trimmed() || edtM->text().trimmed() != PzSrLastMonth.trimmed() ||
         edtD->text().trimmed() != PzSrOrigDay.trimmed() || edtPzh->text().trimmed() != PzSrLastPzh.trimmed()))
        PzSrModified = true;
    if (!modifying && !PzSrModified) {
        plat::ShowMessage(kPzNothingToSave);
        return;
    }
    const Check header = CheckVoucherHeader(h, {PzSrBeginYear, PzSrBeginMonth, PzSrJzYear, PzSrJzMonth});
    if (!header.ok) {
        if (!header.message.isEmpty()) plat::ShowMessage(header.message);
        return;
    }
    // A voucher stored before: modifying one with rows. Modifying an empty number adds one.
    const bool stored = modifying && PzSrPzRows && !PzSrPzRows->IsEmpty();
    const bool keyChanged =
        h.year != PzSrLastYear.toInt() || h.month != PzSrLastMonth.toInt() || h.pzh != PzSrLastPzh.toInt();
    const int insertFrom =
        !modifying && PzSrInsertFrom > 0 && PzSrInsertYear == h.year && PzSrInsertMonth == h.month ? PzSrInsertFrom : 0;
    if (!stored || keyChanged) {
        if (VoucherNumberTaken(PzSrDbName, h.year, h.month, h.pzh, insertFrom, RowsConnection())) {
            plat::ShowMessage(kPzNumberTaken);
            return;
        }
    }
    PzLines lines = GridLines();
    if (modifying && (keyChanged || edtD->text().trimmed() != PzSrOrigDay.trimmed() ||
                      edtFjs->text().trimmed() != PzSrOrigFjs.trimmed()))
        for (PzLine& l : lines) l[kPzMark] = QStringLiteral("*");
    if (lines.size() == 1 && lines[0][kPzKjdm].trimmed().isEmpty()) {
        if (stored) {
            // Deleting the stored voucher this way asks and needs the delete right of its maker.
            if (!HasRight(50, DeleteRightItem(CurrentMaker()))) return;
            if (!plat::Ask(QStringLiteral("凭证不完整：只有一行，没有保存！") + "\n\n" +
                           QStringLiteral("确实要删除本笔凭证吗？")))
                return;
            if (!ShowTxError(
                    DeleteVoucher(PzSrDbName, PzSrLastYear.toInt(), PzSrLastMonth.toInt(), PzSrLastPzh.toInt())))
                return;
            ClearVoucherGrid();
            SetState(kPzViewing);
            LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
            ShowVoucher();
            return;
        }
        ClearVoucherGrid();
        plat::ShowMessage(QStringLiteral("凭证不完整：只有一行，没有保存！"));
        SetState(kPzViewing);
        return;
    }
    if (!stored && !HasRight(50, 52)) return;
    const bool showMultiJD = m_showMultiJD;
    const LineCheck check = ValidateVoucherLines(lines, modifying, showMultiJD);
    if (!check.ok) {
        for (int r = 1; r <= lines.size(); ++r) SetRowLine(r, lines[r - 1]);  // the amounts as rounded
        if (!check.message.isEmpty()) plat::ShowMessage(check.message);
        if (check.row > 0) StringGrid1->SetCurrent(check.col > 0 ? check.col : kPzZy, check.row);
        StringGrid1->setFocus();
        return;
    }
    PzSave s;
    s.db = PzSrDbName;
    s.h = h;
    s.lines = lines;
    s.adding = !stored;
    s.oldYear = PzSrLastYear.toInt();
    s.oldMonth = PzSrLastMonth.toInt();
    s.oldPzh = PzSrLastPzh.toInt();
    if (stored)
        for (PzSrPzRows->First(); !PzSrPzRows->Eof(); PzSrPzRows->Next()) s.storedIds << PzSrPzRows->AsLargeInt("id");
    s.signers = {OperatorName, PzSrDwsh, PzSrDwjz, PzSrDwzg};
    s.keepSigners = ModiZdApply == 1 && frmPzSr_modiZD && frmPzSr_modiZD->rdoGrpMode->ItemIndex() == 1;
    s.insertYear = PzSrInsertYear;
    s.insertMonth = PzSrInsertMonth;
    s.insertFrom = insertFrom;
    if (!stored)
        for (PzLine& l : s.lines) l[kPzId].clear();  // an empty number modified: every line is new
    // The save checks the number again inside its write transaction, and the bounds and the
    // balance of the stored lines: a refusal is shown here, after the transaction has ended.
    const PzSaveResult r = SaveVoucher(s, RowsConnection());
    if (!ShowVoucherSaveResult(r)) {
        if (r.row > 0) StringGrid1->SetCurrent(r.col > 0 ? r.col : kPzZy, r.row);
        return;
    }
    ModiZdApply = 0;
    SetState(kPzViewing);
    if (SelKmKjkmChanged || Sel2FzAdded) ReopenLists();
    LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
    ShowVoucher();
    plat::ShowMessage(QStringLiteral("保存成功！"));
}

void TfrmPzSr::ReopenLists() {
    OpenQuery(PzSrKjkmList, PzSrDbName, QStringLiteral("select dm,py,wb,mc,lb,fx,sx,jc from kjkmEndALL"));
    SelKmKjkmChanged = false;
    OpenQuery(PzSrFzkmList, PzSrDbName, QStringLiteral("select id,mc,sx from fzkmGL "));
    Sel2FzAdded = false;
}

void TfrmPzSr::btnCancelClick() {
    if (!plat::Ask(QStringLiteral("确实要放弃吗？"))) return;
    const bool modifying = PzSrState == kPzModifying;
    ClearVoucherGrid();
    SetState(kPzViewing);
    ModiZdApply = 0;
    if (modifying) {
        edtY->setText(PzSrLastYear);
        edtM->setText(PzSrLastMonth);
        edtPzh->setText(PzSrLastPzh);
    }
    // The voucher on screen before: shown again as stored.
    LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
    ShowVoucher();
}

void TfrmPzSr::btnPrintClick() {
    if (!SetChosen()) {
        plat::ShowMessage(QStringLiteral("请先选择一个账套！"));
        return;
    }
    const int pzh = edtPzh->text().trimmed().toInt();
    ShowVoucherPrintSettings(this, PzSrDbName, cmbZT->currentText(), PzSrDwmc, edtY->text().trimmed().toInt(),
                             edtM->text().trimmed().toInt(), pzh, pzh);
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

void TfrmPzSr::lblModiZDClick() {
    if (PzSrState != kPzModifying) {
        plat::ShowMessage(QStringLiteral("先点击『修改本笔』，再点击『←修改本行』，才能修改制单人等信息！"));
        return;
    }
    if (!frmPzSr_modiZD) frmPzSr_modiZD = new TfrmPzSr_modiZD();
    const bool wasModified = PzSrModified;
    ModiZdApply = 0;
    ModiZdZg = PzSrDwzg;
    ModiZdJz = PzSrDwjz;
    ModiZdSh = PzSrDwsh;
    ModiZdOperator = OperatorName;
    frmPzSr_modiZD->edtY->setText(edtY->text());
    frmPzSr_modiZD->edtM->setText(edtM->text());
    frmPzSr_modiZD->edtPzh1->setText(QStringLiteral("0"));
    frmPzSr_modiZD->edtPzh2->setText(QStringLiteral("0"));
    frmPzSr_modiZD->ShowModal();
    if (ModiZdApply != 1) return;
    const bool batch = frmPzSr_modiZD->rdoGrpMode->ItemIndex() == 1;
    if (!batch) {
        for (int r = 1; r <= DataRows(); ++r) StringGrid1->SetCells(kPzMark, r, QStringLiteral("*"));
        PzSrModified = true;
        lblSH->setText(QStringLiteral("审核：") + ModiZdSh);
        lblJZ->setText(QStringLiteral("记账：") + ModiZdJz);
        lblZG->setText(QStringLiteral("主管：") + ModiZdZg);
        lblZD->setText(QStringLiteral("制单：") + ModiZdOperator);
        return;
    }
    // The batch change reloads the voucher on screen: its unsaved edits would be lost.
    if (wasModified && !plat::Ask(QStringLiteral("当前凭证的修改尚未保存，批量修改后这些修改将被放弃，继续吗？")))
        return;
    const int y = frmPzSr_modiZD->edtY->text().toInt(), m = frmPzSr_modiZD->edtM->text().toInt();
    const int first = frmPzSr_modiZD->edtPzh1->text().toInt(), last = frmPzSr_modiZD->edtPzh2->text().toInt();
    if (RangeHasOthersVouchers(PzSrDbName, y, m, first, last) && !HasRight(50, 56)) return;
    const ModiZdBatch b = ApplyBatchSignatories(PzSrDbName, y, m, first, last);
    if (b.changed < 0) {
        plat::ShowMessage(QStringLiteral("批量修改失败！"));
        return;
    }
    LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
    ShowVoucher();
    StringGrid1->setFocus();
    plat::ShowMessage(b.changed > 0 ? QStringLiteral("批量修改完成！共修改了 %1 笔凭证。").arg(b.changed)
                                    : QStringLiteral("范围内没有可以修改的凭证，没有修改任何凭证。"));
}

// ---- The grid's keys ------------------------------------------------------------------------------

void TfrmPzSr::ShowFirstUseHint() {
    if (PzSrDemoMode || PzSrState == kPzViewing) return;
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (r < 1) return;
    const QString sx = StringGrid1->Cells(kPzKjsx, r);
    const bool qty = sx == QStringLiteral("4") || sx == QStringLiteral("14") ||
                     StringGrid1->Cells(kPzFzsx, r) == QStringLiteral("1");
    int hint = -1;
    QString text;
    const QString once = QStringLiteral("\n\n-------- 本提示只出现这一次 --------");
    if (PzSrState == kPzAdding) {
        if (c == 1) {
            hint = 0;
            text = QStringLiteral(
                "如果需要在摘要处自动出现一种固定的输入法，\n\n可从软件的主界面进入【其他功能－－运行参数设置】，\n\n在"
                "那里可以选定一种输入法");
        } else if (c == 2) {
            hint = 1;
            text = QStringLiteral(
                "输入会计科目的方法：\n\n当光标处于 [会计科目] "
                "列时，\n\n按回车键、或　按F5键　就会弹出【会计科目选择】窗口来选择");
        } else if (c == 3 && sx > QStringLiteral("0")) {
            hint = 2;
            text = QStringLiteral(
                "输入辅助科目的方法：\n\n当光标处于 [辅助科目] "
                "列时，\n\n按回车键、或　按F5键　就会弹出【辅助科目选择】窗口来选择");
        } else if (c == 4 && qty) {
            hint = 3;
            text = QStringLiteral(
                "输入【数量、单价】[或外币、汇率]的方法：\n\n当光标处于 [借方]或[贷方] "
                "列时，\n\n按F5键，或　先输入金额再回车，就会弹出输入窗口");
        }
    } else {
        if (c == 1) {
            hint = 4;
            text = QStringLiteral(
                "如果要保存常用的 [摘要]，\n\n可以点击下方的【其他快捷－－保存当前行摘要】，\n\n以后就可以在 [摘要]列 "
                "按F5键　调出该摘要");
        } else if (c == 2) {
            hint = 5;
            text = QStringLiteral(
                "若要修改会计科目，\n\n当光标处于 [会计科目] "
                "列时，\n\n按F5键　就会弹出【会计科目选择】窗口，即可重新选择一个");
        } else if (c == 3 && sx > QStringLiteral("0")) {
            hint = 6;
            text = QStringLiteral(
                "若要修改辅助科目，\n\n当光标处于 [辅助科目] "
                "列时，\n\n按F5键　就会弹出【辅助科目选择】窗口，即可重新选择一个");
        } else if ((c == 4 || c == 5) && qty) {
            hint = 7;
            text = QStringLiteral(
                "若要修改【数量、单价】[或外币、汇率]，\n\n当光标处于 [借方]或[贷方] "
                "列时，\n\n按F5键，就会弹出修改窗口");
        }
    }
    if (hint < 0 || m_hintsShown[hint]) return;
    m_hintsShown[hint] = true;
    plat::ShowMessage(text + once);
    if (hint == 0)
        IniWriteString(PzSrIniPath, QStringLiteral("RunParams"), QStringLiteral("IME_chn"), QStringLiteral("0"));
    else IniWriteString(PzSrIniPath, QStringLiteral("First"), QString::fromUtf8(kHints[hint].key), QStringLiteral("1"));
}

void TfrmPzSr::StringGrid1KeyDown(int key) {
    if (!SetChosen()) {
        plat::ShowMessage(QStringLiteral("请先选择一个账套！"));
        return;
    }
    if (PzSrState == kPzViewing && DataRows() <= 1) {
        plat::ShowMessage(kGuidance);
        return;
    }
    ShowFirstUseHint();
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (r < 1) return;
    if (key == Qt::Key_F6 && !StringGrid1->Cells(kPzKjdm, r).isEmpty()) {
        BalancePopUp();
        return;
    }
    if (PzSrState == kPzViewing) return;
    PzLine l = RowLine(r);
    if (key == Qt::Key_Space && (c == kPzJfje || c == kPzDfje)) {
        const int to = AutoBalance(l, c, {PzSrDebitTotal, PzSrCreditTotal});
        if (to < 0) return;
        SetRowLine(r, l);
        PzSrModified = true;
        RecalcVoucherTotals();
        GoToCell(to, r);
        return;
    }
    if (key == Qt::Key_Delete) {
        if (c == kPzFzmc) return;
        StringGrid1->SetCells(kPzMark, r, QStringLiteral("*"));
        PzSrModified = true;
        return;
    }
    if (key == Qt::Key_F5 && c == kPzZy) {
        SummaryPicker();
        return;
    }
    if (c == kPzKjmc) {
        if (IsEnter(key) && PzSrKjkmList) {
            if (FindLeafAccount(*PzSrKjkmList, QuickAccountKey(l[kPzKjmc]))) {
                FillLineFromAccount(l, KmEntryOf(*PzSrKjkmList));
                SetRowLine(r, l);
                PzSrModified = true;
                RecalcVoucherTotals();
                ShowLineInfo();
                return;
            }
            if (!IsLineCellComplete(l, kPzKjmc)) StringGrid1->SetCells(kPzKjmc, r, QString());
        }
        if (key == Qt::Key_F5 || (IsEnter(key) && !IsLineCellComplete(l, kPzKjmc))) AccountPicker();
        return;
    }
    if (c == kPzFzmc && (key == Qt::Key_F5 || IsEnter(key))) {
        if (l[kPzKjsxOld] > QStringLiteral("0") && (l[kPzKjsx] == QStringLiteral("0") || l[kPzKjsx].isEmpty())) {
            l[kPzFzdm1] = l[kPzFzsx] = QStringLiteral("0");
            l[kPzFzmc].clear();
            for (int k = kPzJfsl; k <= kPzDfdj; ++k) l[k] = QStringLiteral("0");
            l[kPzBz].clear();
            l[kPzMark] = QStringLiteral("*");
            SetRowLine(r, l);
            PzSrModified = true;
        }
        if (key == Qt::Key_F5 && l[kPzKjdm].isEmpty()) {
            plat::ShowMessage(QStringLiteral("请先在会计科目栏选择一个会计科目，才能选择辅助科目。"));
            return;
        }
        if (key == Qt::Key_F5 && (l[kPzKjsx] == QStringLiteral("0") || l[kPzKjsx].isEmpty())) {
            plat::ShowMessage(
                QStringLiteral("对应的会计科目没有属性，所以无法选择辅助科目。\r\r\r如果需要核算到辅助科目，\r需先在 "
                               "[基础设置]－[会计科目设置] "
                               "里对会计科目设置某种属性，\r\r　　如：[单位]"
                               "，\r\r才能在辅助科目栏选择一个具体的辅助科目，\r\r　　如：甲公司"));
            return;
        }
        if ((key == Qt::Key_F5 && l[kPzKjsx] > QStringLiteral("0")) ||
            (IsEnter(key) && !IsLineCellComplete(l, kPzFzmc)))
            AuxPicker();
        return;
    }
    if (c == kPzJfje || c == kPzDfje) {
        if ((key == Qt::Key_F5 && LineNeedsAuxData(l)) || (IsEnter(key) && !IsLineCellComplete(l, c))) AuxDataDialog(c);
    }
}

bool TfrmPzSr::StringGrid1KeyPress(QChar key) {
    if (PzSrState == kPzViewing) return false;
    if (cmbZT->currentIndex() < 0) {
        plat::ShowMessage(QStringLiteral("请选择账套"));
        return false;
    }
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (r < 1) return false;
    if (key != QChar('\r')) {
        StringGrid1->SetCells(kPzMark, r, QStringLiteral("*"));
        PzSrModified = true;
    }
    if (c == kPzFzmc) return false;
    if (c == kPzJfje || c == kPzDfje) {
        if (key == QChar('=')) {
            Calculator();
            return false;
        }
        QWidget* f = QApplication::focusWidget();
        auto* ed = qobject_cast<QLineEdit*>(f);
        QChar k = key;
        if (ed && StringGrid1->isAncestorOf(ed)) FilterNumberKey(ed, k, kNumDecimal, 2);
        else FilterNumberKey(QString(), 0, 0, k, kNumDecimal, 2);
        return !k.isNull();
    }
    return true;
}

void TfrmPzSr::StringGrid1KeyUp(int key) {
    if (!IsEnter(key) || !SetChosen() || PzSrState == kPzViewing) return;
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (r < 1) return;
    PzLine l = RowLine(r);
    if (!IsLineCellComplete(l, c < 1 ? 1 : c)) return;
    if (c < kPzDfje) {
        GoToCell(c + 1, r);
    } else if (r < DataRows()) {
        if (StringGrid1->Cells(kPzZy, r + 1).trimmed().isEmpty())
            StringGrid1->SetCells(kPzZy, r + 1, StringGrid1->Cells(kPzZy, r));
        GoToCell(kPzZy, r + 1);
    } else if (PzSrDebitTotal != PzSrCreditTotal) {
        btnAdd2Click();
    }
}

void TfrmPzSr::StringGrid1SetEditText(int col, int row) {
    if (row < 1) return;
    if (col == kPzJfje || col == kPzDfje) RecalcVoucherTotals();
}

void TfrmPzSr::StringGrid1RowMoved() {
    Renumber();
    for (int r = 1; r <= DataRows(); ++r) StringGrid1->SetCells(kPzMark, r, QStringLiteral("*"));
    if (PzSrState == kPzViewing)
        plat::ShowMessage(
            QStringLiteral("●全部拖动排序后，须再点击【修改本笔】及【保存】按钮才能生效！\r\r●或者采用另一种方法：\r　"
                           "先点击【修改本笔】、再全部拖动排序后、"
                           "最后再点击【保存】，\r　采用本方法就不会每次拖动都进行提示。\r\r●注：\r　上述方法仅对 "
                           "[原始排序] 有效，而对 [先借后贷排序] "
                           "无效，详见：\r　[其他功能]－[运行参数设置] 之凭证排序部分。"));
}

// ---- The dialogs the grid opens ------------------------------------------------------------------

void TfrmPzSr::SummaryPicker() {
    PrepareSelect2(nullptr, QStringLiteral("pzsr_zy"), QStringLiteral("lgSys.mdb"),
                   QStringLiteral("select py,wb,mc from zyGL order by py"), QString());
    frmSelect2->ShowModal();
    if (!Sel2OK || !Sel2DataSet) return;
    const int r = StringGrid1->Row();
    StringGrid1->SetCells(kPzZy, r, Sel2DataSet->AsString("mc"));
    StringGrid1->SetCells(kPzMark, r, QStringLiteral("*"));
    PzSrModified = true;
}

void TfrmPzSr::AccountPicker() {
    if (!frmSelectKm2) {
        frmSelectKm2 = new TfrmSelectKm2();
        SelKmDbName = PzSrDbName;
    }
    SelKmOK = false;
    SelKmZtName = cmbZT->currentText();
    frmSelectKm2->ShowModal();
    if (SelKmReloadPz) {
        LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
        SelKmReloadPz = false;
    }
    if (!SelKmOK || !SelKmDataSet) return;
    const int r = StringGrid1->Row();
    PzLine l = RowLine(r);
    FillLineFromAccount(l, KmEntryOf(*SelKmDataSet));
    SetRowLine(r, l);
    PzSrModified = true;
    RecalcVoucherTotals();
    ShowLineInfo();
}

void TfrmPzSr::AuxPicker() {
    const int r = StringGrid1->Row();
    PrepareSelect2(nullptr, QStringLiteral("pzsr_fz"), PzSrDbName, QStringLiteral("SELECT * FROM fzkmGL_sx_1bh1kj"),
                   QStringLiteral("bh1"));
    Sel2ZtName = cmbZT->currentText();
    Sel2Param1 = QString::number(FzKindOfKjsx(StringGrid1->Cells(kPzKjsx, r).trimmed().toInt()));
    Sel2Param2 = StringGrid1->Cells(kPzKjdm, r);
    frmSelect2->ShowModal();
    if (!Sel2OK || !Sel2DataSet) return;
    PzLine l = RowLine(r);
    l[kPzFzdm1] = Sel2DataSet->AsString("id");
    l[kPzFzsx] = Sel2DataSet->AsString("sx");
    l[kPzFzmc] = Sel2DataSet->AsString("mc");
    l[kPzFzsxOld] = l[kPzFzsx];
    for (int c : {kPzFzdm2, kPzQtxx1, kPzQtxx2, kPzBz, kPzFzmc2}) l[c].clear();
    l[kPzMark] = QStringLiteral("*");
    SetRowLine(r, l);
    PzSrModified = true;
    ShowLineInfo();
}

void TfrmPzSr::AuxDataDialog(int col) {
    if (!frmPzSr2) frmPzSr2 = new TfrmPzSr2(this);
    const int r = StringGrid1->Row();
    PzLine l = RowLine(r);
    FillEmptyNumberCells(l);
    const bool debit = col == kPzJfje;
    Pz2DbName = PzSrDbName;
    Pz2Kjsx = l[kPzKjsx];
    Pz2Fzsx = l[kPzFzsx];
    Pz2Fzdm2 = l[kPzFzdm2].toInt();
    Pz2Fzmc2 = l[kPzFzmc2];
    Pz2Qtxx1 = l[kPzQtxx1];
    Pz2Qtxx2 = l[kPzQtxx2];
    Pz2BeginYear = PzSrBeginYear;
    Pz2BeginMonth = PzSrBeginMonth;
    Pz2Year = edtY->text();
    Pz2Month = edtM->text();
    Pz2Pzh = edtPzh->text();
    Pz2Kjdm = l[kPzKjdm];
    Pz2Fzdm1 = l[kPzFzdm1];
    Pz2Bz = l[kPzBz] == QStringLiteral("1");
    Pz2Kjfx = l[kPzFx].toInt();
    Pz2Side = debit ? 0 : 1;
    Pz2SL = CellNumber(l[debit ? kPzJfsl : kPzDfsl]);
    Pz2DJ = CellNumber(l[debit ? kPzJfdj : kPzDfdj]);
    Pz2JE = CellNumber(l[col]);
    Pz2Saved = false;
    frmPzSr2->ShowModal();
    if (!Pz2Saved) return;  // "放  弃" leaves the line as it was
    l[kPzBz] = Pz2Bz ? QStringLiteral("1") : QString();
    l[kPzFzdm2] = QString::number(Pz2Fzdm2);
    l[kPzFzmc2] = Pz2Fzmc2;
    l[kPzQtxx1] = Pz2Qtxx1;
    l[kPzQtxx2] = Pz2Qtxx2;
    l[debit ? kPzJfsl : kPzDfsl] = FloatToStr(Pz2SL);
    l[debit ? kPzJfdj : kPzDfdj] = FloatToStr(Pz2DJ);
    l[col] = FloatToStr(Pz2JE);
    l[kPzMark] = QStringLiteral("*");
    SetRowLine(r, l);
    PzSrModified = true;
    RecalcVoucherTotals();
    ShowLineInfo();
}

void TfrmPzSr::BalancePopUp() {
    if (!frmDspYE) frmDspYE = new TfrmDspYE();
    const int r = StringGrid1->Row();
    DspYeDbName = PzSrDbName;
    DspYeYear = edtY->text();
    DspYeMonth = edtM->text();
    DspYeKjmc = StringGrid1->Cells(kPzKjmc, r);
    DspYeFzmc = StringGrid1->Cells(kPzFzmc, r);
    DspYeKjdm = StringGrid1->Cells(kPzKjdm, r);
    DspYeKjsx = StringGrid1->Cells(kPzKjsx, r);
    DspYeFzdm1 = StringGrid1->Cells(kPzFzdm1, r);
    DspYeFzsx = StringGrid1->Cells(kPzFzsx, r);
    frmDspYE->ShowModal();
}

void TfrmPzSr::Calculator() {
    const int pzh = edtPzh->text().toInt(), r = StringGrid1->Row();
    if (pzh != CalcLastPzh) {
        delete frmCalc;
        frmCalc = nullptr;
    }
    if (!frmCalc) frmCalc = new TfrmCalc(this);
    if (!(CalcSendMode == 0 && pzh == CalcLastPzh && r == CalcLastRow)) frmCalc->ResetCalculation();
    CalcLastPzh = pzh;
    CalcLastRow = r;
    CalcSendMode = 0;
    CalcSend = [this, r](int mode, double v) {
        if (mode != 0 || r > DataRows()) return;
        const int c = StringGrid1->Col();
        if (c != kPzJfje && c != kPzDfje) return;
        StringGrid1->SetCells(c, r, FloatToStr(v));
        StringGrid1SetEditText(c, r);
        StringGrid1->SetCells(kPzMark, r, QStringLiteral("*"));
        PzSrModified = true;
    };
    frmCalc->ShowModal();
    StringGrid1->setFocus();
}

// ---- Keys and focus ------------------------------------------------------------------------------

bool TfrmPzSr::PreviewKey(QKeyEvent* e) {
    QWidget* f = QApplication::focusWidget();
    const bool press = e->type() == QEvent::KeyPress;
    if (f == StringGrid1 || (f && StringGrid1->isAncestorOf(f))) {
        const int key = e->key();
        if (press) {
            const bool own =
                IsEnter(key) || key == Qt::Key_F5 || key == Qt::Key_F6 || key == Qt::Key_Space || key == Qt::Key_Delete;
            if (own) {
                CommitGridEditor();
                StringGrid1KeyDown(key);
                if (key != Qt::Key_Delete) return true;
            }
            if (!e->text().isEmpty() && e->text().at(0).isPrint() && key != Qt::Key_Space)
                return !StringGrid1KeyPress(e->text().at(0));
            return false;
        }
        if (IsEnter(key)) {
            StringGrid1KeyUp(key);
            return true;
        }
        return false;
    }
    auto* ed = qobject_cast<QLineEdit*>(f);
    if (ed && (ed == edtY || ed == edtM || ed == edtD || ed == edtPzh || ed == edtFjs)) {
        const int key = e->key();
        if (press) {
            if (IsEnter(key) || key == Qt::Key_Up || key == Qt::Key_Down) return true;
            if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
                QChar k = e->text().at(0);
                if (ed == edtY) FilterCharKey(ed, k, kCharDigit);
                else FilterNumberKey(ed, k, kNumPositiveInt, 0);
                return k.isNull();
            }
            return false;
        }
        if (IsEnter(key) || key == Qt::Key_Up || key == Qt::Key_Down) {
            HeaderKeyUp(ed, key);
            return true;
        }
    }
    return false;
}

bool TfrmPzSr::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblModiZD && event->type() == QEvent::MouseButtonRelease) {
        lblModiZDClick();
        return true;
    }
    auto* ed = qobject_cast<QLineEdit*>(watched);
    if (ed && (ed == edtY || ed == edtM || ed == edtD || ed == edtPzh || ed == edtFjs)) {
        if (event->type() == QEvent::FocusIn) {
            ActivateFirstLayout();
            Panel6->setText(QStringLiteral("回车移动到下一编辑框"));
        } else if (event->type() == QEvent::FocusOut && isVisible() && ed->isEnabled() && !m_closing &&
                   static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
                   static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // Leaving for another control of the window, not the window going away.
            HeaderExit(ed);
        }
    }
    if (watched == StringGrid1->viewport() && event->type() == QEvent::MouseButtonPress) {
        if (!SetChosen()) plat::ShowMessage(QStringLiteral("请先选择一个账套！"));
        else if (PzSrState == kPzViewing && DataRows() <= 1) plat::ShowMessage(kGuidance);
        else ShowFirstUseHint();
        const QModelIndex at = StringGrid1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        m_dragRow = at.isValid() && at.column() == kPzXh && at.row() >= 1 ? at.row() : 0;
    }
    if (watched == StringGrid1->viewport() && event->type() == QEvent::MouseButtonRelease && m_dragRow > 0) {
        // A line number dragged onto another line's number moves the line there.
        const QModelIndex at = StringGrid1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        const int from = m_dragRow;
        m_dragRow = 0;
        if (at.isValid() && at.row() >= 1 && at.row() != from && SetChosen()) {
            PzLines lines = GridLines();
            lines.move(from - 1, at.row() - 1);
            for (int r = 1; r <= lines.size(); ++r) SetRowLine(r, lines[r - 1]);
            StringGrid1RowMoved();
        }
    }
    return plat::Form::eventFilter(watched, event);
}

// ---- "其他快捷&K" ---------------------------------------------------------------------------------

QString TfrmPzSr::SetPeriodsLabel() const {
    return PzSetPeriodsLabel(PzSrBeginYear, PzSrBeginMonth, PzSrJzYear, PzSrJzMonth);
}

void TfrmPzSr::btnOtherClick() {
    if (!SetChosen()) {
        plat::ShowMessage(QStringLiteral("请先选择一个账套！"));
        return;
    }
    delete PzSrOtherMenu;
    PzSrOtherMenu = new QMenu(this);
    PzSrOtherMenu->setObjectName("PzSrOtherMenu");
    PzSrOtherItems.clear();
    const bool viewing = PzSrState == kPzViewing;
    const bool editing = PzSrState == kPzAdding || PzSrState == kPzModifying;
    const struct {
        const char* caption;
        bool enabled;
    } items[] = {{"保存当前行摘要", true},
                 {"-", true},
                 {"将当前凭证存为模板", viewing && DataRows() >= 2},
                 {"调出模板凭证", editing},
                 {"-", true},
                 {"导出凭证到 Excel", viewing},
                 {"从外部 Excel 文件导入凭证", viewing},
                 {"-", true},
                 {"从另一处的Tarnel财务中批量复制凭证", viewing},
                 {"从本处的另一账套中批量复制凭证", viewing},
                 {"从本账套中批量复制、移动凭证", viewing},
                 {"-", true},
                 {"按凭证日期重排凭证号", viewing},
                 {"批量删除凭证", viewing},
                 {"复制当前凭证、并生成一笔新凭证", viewing},
                 {"冲销当前凭证、并生成一笔新凭证", viewing},
                 {"-", true},
                 {"自动生成折旧凭证", true},
                 {"输入期末汇率、生成调汇凭证", true}};
    for (int i = 0; i < int(std::size(items)); ++i) {
        const QString caption = QString::fromUtf8(items[i].caption);
        QAction* a = caption == QStringLiteral("-") ? PzSrOtherMenu->addSeparator() : PzSrOtherMenu->addAction(caption);
        a->setEnabled(items[i].enabled);
        connect(a, &QAction::triggered, this, [this, i] { OnOtherMenuClick(i); });
        PzSrOtherItems << a;
    }
    // Beside the button, below the hint bar.
    PzSrOtherMenu->popup(btnOther->mapToGlobal(QPoint(btnOther->width(), btnOther->height())));
}

void TfrmPzSr::OnOtherMenuClick(int index) {
    if (!SetChosen()) return;
    switch (index) {
    case 0: SaveLineSummary(); break;
    case 2: SaveVoucherAsModel(); break;
    case 3: LoadVoucherModel(); break;
    case 5:
        plat::ShowMessage(
            QStringLiteral("请在【数据输出－－凭证一览表】中导出凭证，\r\r其导出后的 Excel文件符合在这里导入的格式。"));
        break;
    case 6: OpenExcelImportDialog(); break;
    case 8: OpenCopyVouchersDialog(1); break;
    case 9: OpenCopyVouchersDialog(2); break;
    case 10: OpenCopyVouchersDialog(3); break;
    case 12: OpenRenumberDialog(); break;
    case 13: BatchDeleteVouchers(); break;
    case 14: CopyCurrentVoucher(); break;
    case 15: ReverseCurrentVoucher(); break;
    case 17: OpenDepreciationGenerator(); break;
    case 18: OpenExchangeDiffGenerator(); break;
    default: break;
    }
}

void TfrmPzSr::SaveLineSummary() {
    if (!SetChosen()) return;
    const int row = StringGrid1->Row();
    if (row < 1 || row > DataRows()) return;
    const QString zy = StringGrid1->Cells(kPzZy, row).trimmed();
    if (zy.isEmpty()) return;
    Query q;
    if (!OpenQueryArgs(q, QStringLiteral("lgSys.mdb"), QStringLiteral("select count(*) from zyGL where mc = ?"), {zy}))
        return;
    const bool exists = q->AsInteger(0) > 0;
    CloseQuery(q);
    if (exists) {
        plat::ShowMessage(QStringLiteral("摘要库中已经有此摘要：[") + zy + QStringLiteral("]"));
        return;
    }
    const TxResult r =
        RunSteps(QStringLiteral("lgSys.mdb"), {{QStringLiteral("INSERT INTO zyGL (mc, py, wb) VALUES (?, ?, ?)"),
                                                {zy, GetPyCode(zy, 1, 6), GetWbCode(zy, 1, 6)}}});
    if (!r.ok) {
        ShowTxError(r);
        return;
    }
    plat::ShowMessage(QStringLiteral("摘要保存完毕！"));
}

void TfrmPzSr::SaveVoucherAsModel() {
    PzModelDbName = PzSrDbName;
    PzModelMode = 0;
    ShowPzModel(StringGrid1->Cells(kPzZy, 1));
}

void TfrmPzSr::LoadVoucherModel() {
    PzModelDbName = PzSrDbName;
    PzModelMode = 1;
    ShowPzModel();
}

void TfrmPzSr::OpenExcelImportDialog() {
    if (!frmPzSr_FrmXLS) frmPzSr_FrmXLS = new TfrmPzSr_FrmXLS();
    frmPzSr_FrmXLS->lblToZtMC->setText(cmbZT->currentText().trimmed());
    frmPzSr_FrmXLS->lblYM->setText(SetPeriodsLabel());
    PzXlsDbName = PzSrDbName;
    PzXlsBeginYear = PzSrBeginYear;
    PzXlsBeginMonth = PzSrBeginMonth;
    PzXlsJzYear = PzSrJzYear;
    PzXlsJzMonth = PzSrJzMonth;
    PzXlsKjgs.clear();
    for (dsZtPzSr->First(); !dsZtPzSr->Eof(); dsZtPzSr->Next())
        if (dsZtPzSr->AsString("mc").trimmed() == cmbZT->currentText().trimmed()) {
            PzXlsKjgs = dsZtPzSr->AsString("kjgs").trimmed();
            break;
        }
    PzXlsDone = false;
    frmPzSr_FrmXLS->ShowModal();
    if (!PzXlsDone) return;
    ReopenLists();
    const QString year = frmPzSr_FrmXLS->edtY->text().trimmed();
    const QString month = frmPzSr_FrmXLS->edtM2->text().trimmed();
    delete frmPzSr_FrmXLS;
    frmPzSr_FrmXLS = nullptr;
    PzXlsDone = false;
    edtY->setText(year);
    edtM->setText(month);
    edtPzh->setText(QStringLiteral("1"));
    LoadVoucher(year, month, true, QStringLiteral("1"));
    ShowVoucher();
}

void TfrmPzSr::OpenCopyVouchersDialog(int mode) {
    if (!frmPzSr_FrmOther) frmPzSr_FrmOther = new TfrmPzSr_FrmOther();
    frmPzSr_FrmOther->lblZtmc_to->setText(cmbZT->currentText().trimmed());
    frmPzSr_FrmOther->edtY_to->setText(edtY->text().trimmed());
    frmPzSr_FrmOther->edtM_to->setText(edtM->text().trimmed());
    PzCopyMode = mode;
    PzCopyDone = false;
    PzCopyDstDb = PzSrDbName;
    PzCopyBeginYear = PzSrBeginYear;
    PzCopyBeginMonth = PzSrBeginMonth;
    PzCopyDstKjgs.clear();
    for (dsZtPzSr->First(); !dsZtPzSr->Eof(); dsZtPzSr->Next())
        if (dsZtPzSr->AsString("mc").trimmed() == cmbZT->currentText().trimmed()) {
            PzCopyDstKjgs = dsZtPzSr->AsString("kjgs").trimmed();
            break;
        }
    frmPzSr_FrmOther->ShowModal();
    const bool done = PzCopyDone;
    const QString year = frmPzSr_FrmOther->edtY_to->text().trimmed();
    const QString month = frmPzSr_FrmOther->edtM_to->text().trimmed();
    QString pzh = frmPzSr_FrmOther->edtPzh1_frm->text().trimmed();
    delete frmPzSr_FrmOther;
    frmPzSr_FrmOther = nullptr;
    PzCopyDone = false;
    if (!done) return;
    ReopenLists();
    if (pzh.isEmpty()) pzh = QStringLiteral("1");
    edtY->setText(year);
    edtM->setText(month);
    edtPzh->setText(pzh);
    LoadVoucher(year, month, true, pzh);
    ShowVoucher();
}

void TfrmPzSr::OpenRenumberDialog() {
    if (!HasRight(50, 52)) return;
    delete frmPzSr_SortPzh;
    frmPzSr_SortPzh = new TfrmPzSr_SortPzh();
    frmPzSr_SortPzh->lblZtmc->setText(cmbZT->currentText().trimmed());
    frmPzSr_SortPzh->lblYM->setText(SetPeriodsLabel());
    SortPzhDbName = PzSrDbName;
    SortPzhDone = false;
    frmPzSr_SortPzh->edtY->setText(edtY->text());
    frmPzSr_SortPzh->edtM->setText(edtM->text());
    frmPzSr_SortPzh->ShowModal();
    delete frmPzSr_SortPzh;
    frmPzSr_SortPzh = nullptr;
    SortPzhDbName.clear();
    if (!SortPzhDone) return;
    SortPzhDone = false;
    LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
    ShowVoucher();
    StringGrid1->setFocus();
}

void TfrmPzSr::BatchDeleteVouchers() {
    if (!frmPzSr_DelSome) frmPzSr_DelSome = new TfrmPzSr_DelSome();
    frmPzSr_DelSome->lblZtmc->setText(cmbZT->currentText().trimmed());
    frmPzSr_DelSome->lblYM->setText(SetPeriodsLabel());
    frmPzSr_DelSome->edtY->setText(edtY->text());
    frmPzSr_DelSome->edtM->setText(edtM->text());
    frmPzSr_DelSome->edtPzh1->setText(QStringLiteral("0"));
    frmPzSr_DelSome->edtPzh2->setText(QStringLiteral("0"));
    DelSomeConfirmed = false;
    frmPzSr_DelSome->ShowModal();
    auto freeDialog = [] {
        delete frmPzSr_DelSome;
        frmPzSr_DelSome = nullptr;
        DelSomeConfirmed = false;
    };
    if (!DelSomeConfirmed) return freeDialog();
    const int y = frmPzSr_DelSome->edtY->text().toInt(), m = frmPzSr_DelSome->edtM->text().toInt();
    const int first = frmPzSr_DelSome->edtPzh1->text().toInt(), last = frmPzSr_DelSome->edtPzh2->text().toInt();
    // Every maker the range touches needs its delete right: one's own 53, another's 54.
    QSet<int> rights;
    for (const QString& maker : VoucherRangeMakers(PzSrDbName, y, m, first, last)) rights << DeleteRightItem(maker);
    for (int item : {53, 54})
        if (rights.contains(item) && !HasRight(50, item)) return freeDialog();
    int removed = 0;
    const TxResult r = DeleteVoucherRange(PzSrDbName, y, m, first, last, &removed);
    if (!r.ok) {
        plat::ShowMessage(QStringLiteral("删除失败！"));
        return;
    }
    LoadVoucher(edtY->text(), edtM->text(), true, edtPzh->text());
    ShowVoucher();
    StringGrid1->setFocus();
    freeDialog();
    plat::ShowMessage(removed == 0 ? QStringLiteral("删除完成！\n\n该范围内没有凭证，未删除任何凭证。")
                                   : QStringLiteral("删除完成！共删除 %1 笔凭证。").arg(removed));
}

void TfrmPzSr::NewVoucherFromShown(bool reverse) {
    const QString what = reverse ? QStringLiteral("冲销") : QStringLiteral("复制");
    if (PzSrState == kPzAdding || PzSrState == kPzModifying) {
        plat::ShowMessage(QStringLiteral("增加、或修改凭证时，不能") + what + QStringLiteral("凭证！"));
        return;
    }
    if (DataRows() <= 1) {
        plat::ShowMessage(QStringLiteral("当前凭证为空，无法") + what + QStringLiteral("！\n\n要") + what +
                          QStringLiteral("一笔凭证，可输入年、月、凭证号，\n以便定位到要") + what +
                          QStringLiteral("的凭证，然后即可") + what + QStringLiteral("。"));
        return;
    }
    const QString question = QStringLiteral("是否") + what + QStringLiteral("当前凭证（") + edtY->text() + "." +
                             edtM->text() + "#" + edtPzh->text() + QStringLiteral("）？") + "\n" + "\n" +
                             (reverse ? QStringLiteral("选择 Yes，系统将以冲红的数据产生一笔新凭证，")
                                      : QStringLiteral("选择 Yes，系统将复制该凭证从而产生一笔新凭证，")) +
                             "\n" + QStringLiteral("然后你只要修改年、月、凭证号并保存即可。");
    if (!plat::Ask(question) || !HasRight(50, 52)) return;
    PzLines lines = GridLines();
    LinesForNewVoucher(lines, reverse);
    SetState(kPzAdding);
    PzSrModified = true;
    PzSrDebitTotal = PzSrCreditTotal = 0;
    Panel3->clear();
    Panel4->clear();
    lblIsAuto->hide();
    UpdateVoucherButtons();
    OpenQueryArgs(PzSrPzhSum, PzSrDbName, QStringLiteral("select * from Pzh_YMPzhSum where (year = ?) and (month = ?)"),
                  {PzSrJzYear, PzSrJzMonth});
    const int max = PzSrPzhSum && !PzSrPzhSum->IsEmpty() ? PzSrPzhSum->AsInteger("pzhMax") : 0;
    edtY->setText(QString::number(PzSrJzYear));
    edtM->setText(QString::number(PzSrJzMonth));
    edtPzh->setText(QString::number(max + 1));
    edtFjs->setText(QStringLiteral("0"));
    for (int r = 0; r < lines.size(); ++r) SetRowLine(r + 1, lines[r]);
    edtY->setFocus();
}

void TfrmPzSr::CopyCurrentVoucher() { NewVoucherFromShown(false); }
void TfrmPzSr::ReverseCurrentVoucher() { NewVoucherFromShown(true); }

// The generators need the adding state first; they write below the lines already typed.
void TfrmPzSr::OpenDepreciationGenerator() {
    if (PzSrState != kPzAdding) {
        plat::ShowMessage(QStringLiteral("请先点击[新增一笔]，并输入年、月、凭证号，\n\n再生成折旧凭证。"));
        return;
    }
    if (!frmPzSr_zj) frmPzSr_zj = new TfrmPzSr_zj();
    PzZjDbName = PzSrDbName;
    PzZjZtName = cmbZT->currentText().trimmed();
    PzZjYear = edtY->text().trimmed();
    PzZjMonth = edtM->text().trimmed();
    frmPzSr_zj->ShowModal();
    StringGrid1->setFocus();
}

void TfrmPzSr::OpenExchangeDiffGenerator() {
    if (PzSrState != kPzAdding) {
        plat::ShowMessage(QStringLiteral("请先点击[新增一笔]，并输入年、月、凭证号，\n\n再生成调汇凭证。"));
        return;
    }
    if (!frmPzSr_hdsy) frmPzSr_hdsy = new TfrmPzSr_hdsy();
    PzHdDbName = PzSrDbName;
    PzHdZtName = cmbZT->currentText().trimmed();
    PzHdYear = edtY->text().trimmed();
    PzHdMonth = edtM->text().trimmed();
    frmPzSr_hdsy->ShowModal();
    StringGrid1->setFocus();
}

}  // namespace lg
