#include "setup/MyScNcYe2.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyIme.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyStringGrid.h"
#include "core/MyToXls.h"
#include "core/ui/MyCalc.h"
#include "core/ui/MyMainItems.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "platform/shell/Outside.h"
#include "setup/MyJcYe2.h"

namespace lg {

QString NcYeQueryName(int view) {
    switch (view) {
    case kNcYeLevel1: return "YE_NC_kmzz1";
    case kNcYeLeaf: return "YE_NC_kmmx1";
    default: return "YE_NC_kmfz1";
    }
}

bool OpenNcYe(Query& q, const QString& db, int view, const QString& year) {
    return OpenQuery(q, db, "select * from " + NcYeQueryName(view), "0", "z", year);
}

NcYeSums ComputeNcYeSums(plat::Dataset* q, int view) {
    NcYeSums s;
    if (!q) return s;
    const bool fz = view == kNcYeFz;
    const char* nc = fz ? "ncJE" : "ncJE1";
    const char* jf = fz ? "jfjeLJ" : "jfjeLJ1";
    const char* df = fz ? "dfjeLJ" : "dfjeLJ1";
    const char* je = fz ? "JE" : "JE1";
    for (q->First(); !q->Eof(); q->Next()) {
        const bool debit = q->AsInteger("kjfx") == 0;
        (debit ? s.ncDebit : s.ncCredit) += q->AsFloat(nc);
        (debit ? s.ycDebit : s.ycCredit) += q->AsFloat(je);
        s.jf += q->AsFloat(jf);
        s.df += q->AsFloat(df);
    }
    for (double* x : {&s.ncDebit, &s.ncCredit, &s.jf, &s.df, &s.ycDebit, &s.ycCredit}) *x = RoundTo(*x, kAmountPlaces);
    return s;
}

QString NcYeSumLine(const NcYeSums& s, int col) {
    switch (col) {
    case 6: return "本列借方合计=" + YeNumberText(s.ncDebit) + "\n本列贷方合计=" + YeNumberText(s.ncCredit);
    case 8: return "本列合计=" + YeNumberText(s.jf);
    case 9: return "本列合计=" + YeNumberText(s.df);
    case 10: return "本列借方合计=" + YeNumberText(s.ycDebit) + "\n本列贷方合计=" + YeNumberText(s.ycCredit);
    default: return {};
    }
}

namespace {

const QStringList kTitles = {"行号",
                             "年",
                             "会计科目代码",
                             "会计科目名称",
                             "辅助科目名称",
                             "方向",
                             "年初余额",
                             "年初数量余额",
                             "月初借方累计",
                             "月初贷方累计",
                             "月初余额",
                             "月初借方数量累计",
                             "月初贷方数量累计",
                             "月初数量余额"};
const int kWidths[] = {28, 40, 80, 160, 120, 40, 100, 100, 100, 100, 100, 100, 100, 100};

QString Amount(double v) {
    return v == 0 ? QString() : FormatN(RoundTo(v, kAmountPlaces), 12, kAmountPlaces).trimmed();
}
QString Quantity(double v) {
    return v == 0 ? QString() : FormatN(RoundTo(v, kQuantityPlaces), 14, kQuantityPlaces).trimmed();
}

}  // namespace

void SetNcYeGridLayout(plat::StringGrid* g, int view, bool showMonth) {
    SetGridHeader(g, kTitles);
    for (int c = 0; c < kTitles.size(); ++c) {
        int w = kWidths[c];
        const bool quantity = c == 7 || c >= 11;
        if (c == 4 && view != kNcYeFz) w = 0;
        if (quantity && view != kNcYeFz) w = 0;
        if (c >= 8 && !showMonth) w = 0;
        g->SetColWidths(c, w);
    }
    g->SetDefaultRowHeight(30);
}

void FillNcYeGrid(plat::StringGrid* g, plat::Dataset* q, int view) {
    const bool fz = view == kNcYeFz;
    FillGridFromDataset(g, q, [fz](const plat::Dataset& d) {
        const QString side = d.AsInteger("kjfx") == 0 ? "借方" : "贷方";
        if (fz)
            return QStringList{
                QString::number(d.RecNo()),    d.AsString("year"),          d.AsString("kjdm"),
                d.AsString("kjkmmc"),          d.AsString("fzkmmc"),        side,
                Amount(d.AsFloat("ncJE")),     Quantity(d.AsFloat("ncSL")), Amount(d.AsFloat("jfjeLJ")),
                Amount(d.AsFloat("dfjeLJ")),   Amount(d.AsFloat("JE")),     Quantity(d.AsFloat("jfslLJ")),
                Quantity(d.AsFloat("dfslLJ")), Quantity(d.AsFloat("SL"))};
        return QStringList{QString::number(d.RecNo()),
                           d.AsString("year"),
                           d.AsString("dm"),
                           d.AsString("mc"),
                           QString(),
                           side,
                           Amount(d.AsFloat("ncJE1")),
                           QString(),
                           Amount(d.AsFloat("jfjeLJ1")),
                           Amount(d.AsFloat("dfjeLJ1")),
                           Amount(d.AsFloat("JE1"))};
    });
    for (int r = 1; r < g->RowCount(); ++r)
        for (int c = 0; c < g->ColCount(); ++c)
            if (auto* it = g->item(r, c))
                it->setTextAlignment(c >= 1 && c <= 4 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
}

// ---- The window -------------------------------------------------------------------------------

TfrmScNcYe2::TfrmScNcYe2(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmScNcYe2");
    SetCaption("初始余额表");
    resize(1100, 640);
    KeyPreview = true;
    setToolTip("[无汉字输入法时]按等号调出计算器；\n\n右击表格中的数字可自动进入计算器进行合计");

    lblTitle = plat::TitleLabel(this, "lblTitle", "初始余额表");
    edtYear = new QLineEdit(this);
    edtYear->setObjectName("edtYear");
    edtYear->setMaxLength(4);
    edtYear->setFixedWidth(60);
    rgView = new plat::RadioGroup(QString(), this);
    rgView->setObjectName("rgView");
    rgView->SetItems({"总帐科目", "明细科目", "辅助科目"}, 3);
    chkMonth = new QCheckBox("显示账套启用月月初数据", this);
    chkMonth->setObjectName("chkMonth");
    lblQtyNote = new QLabel("( ☆ 列表示数量或外币 )", this);
    lblQtyNote->setObjectName("lblQtyNote");
    lstZT = new QListWidget(this);
    lstZT->setObjectName("lstZT");
    lstZT->setMaximumWidth(200);
    lblZt = new QLabel("当前帐套", this);
    lblZt->setObjectName("lblZt");
    sgTable = new plat::StringGrid(this);
    sgTable->setObjectName("sgTable");
    sgTable->SetEditable(false);
    sgTable->setToolTip("点击某格子可显示该栏合计数；\n\n右击某格子可将该格子内容复制到粘贴板");
    lblSum = new QLabel(this);
    lblSum->setObjectName("lblSum");
    lblNote = new QLabel("  注：更改时间/科目类别后，须点击帐套才生效", this);
    lblNote->setObjectName("lblNote");
    btnToXls = plat::NamedButton(this, "btnToXls", "导出到Excel");
    btnExit = plat::NamedButton(this, "btnExit", "退出");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("时间区段：", this));
    top->addWidget(edtYear);
    top->addWidget(new QLabel("年", this));
    top->addSpacing(20);
    top->addWidget(new QLabel("科目类别：", this));
    top->addWidget(rgView);
    top->addWidget(chkMonth);
    top->addWidget(lblQtyNote);
    top->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("选择账套", this));
    left->addWidget(lstZT, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(lblZt);
    right->addWidget(sgTable, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblSum);
    bottom->addWidget(lblNote);
    bottom->addStretch(1);
    bottom->addLayout(plat::ButtonRow({btnToXls, btnExit}));
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblTitle);
    all->addLayout(top);
    all->addLayout(middle, 1);
    all->addLayout(bottom);

    connect(rgView, &plat::RadioGroup::Clicked, this, [this](int) { rgViewClick(); });
    connect(chkMonth, &QCheckBox::clicked, this, [this] { chkMonthClick(); });
    connect(lstZT, &QListWidget::itemClicked, this, [this] { lstZTClick(); });
    connect(sgTable, &QTableWidget::cellClicked, this, [this](int row, int col) { sgTableClick(col, row); });
    connect(btnToXls, &QPushButton::clicked, this, [this] { btnToXlsClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    edtYear->installEventFilter(this);
    sgTable->viewport()->installEventFilter(this);

    // Opening.
    ActivateFirstLayout();
    rgView->SetItemIndex(kNcYeFz);
    chkMonth->hide();
    lblQtyNote->hide();
    SetUpTable();
    FillZtListBox(dsZtScNcYe2, lstZT, true);
    edtYear->setText(QString::number(plat::shell::Today().year()));
    // The layout follows a resize, never below the size the window was made with.
    setMinimumSize(size());
}

TfrmScNcYe2::~TfrmScNcYe2() { CloseQuery(dsZtScNcYe2); }

void TfrmScNcYe2::PresetForZt(const QString& ztName, int beginYear) {
    edtYear->setText(QString::number(beginYear));
    edtYear->setEnabled(false);
    for (int i = lstZT->count() - 1; i >= 0; --i)
        if (lstZT->item(i)->text().trimmed() != ztName.trimmed()) delete lstZT->takeItem(i);
}

void TfrmScNcYe2::FormClose() {
    CloseQuery(dsZtScNcYe2);
    CloseQuery(m_data);
}

void TfrmScNcYe2::SetUpTable() {
    m_view = rgView->ItemIndex() < 0 ? kNcYeFz : rgView->ItemIndex();
    SetNcYeGridLayout(sgTable, m_view, !chkMonth->isHidden() && chkMonth->isChecked());
}

void TfrmScNcYe2::EmptyTable() {
    CloseQuery(m_data);
    m_sums = {};
    sgTable->Clear();
    sgTable->SetRowCount(2);
    SetUpTable();
    lblSum->clear();
}

void TfrmScNcYe2::edtYearExit() {
    if (!CheckTextRange("年", edtYear->text(), 4, 4, "-1", "-1")) {
        edtYear->setFocus();
        return;
    }
    chkMonth->setVisible(!m_dbName.isEmpty() && edtYear->text().trimmed() == QString::number(m_beginYear));
    EmptyTable();
}

void TfrmScNcYe2::rgViewClick() { EmptyTable(); }

void TfrmScNcYe2::chkMonthClick() { SetUpTable(); }

void TfrmScNcYe2::lstZTClick() {
    QListWidgetItem* it = lstZT->currentItem();
    if (!it || !dsZtScNcYe2) return;
    const QString name = it->text().trimmed();
    m_ztName = name;
    m_dbName.clear();
    QString heading;
    for (dsZtScNcYe2->First(); !dsZtScNcYe2->Eof(); dsZtScNcYe2->Next()) {
        if (dsZtScNcYe2->AsString("mc").trimmed() != name) continue;
        m_dbName = dsZtScNcYe2->AsString("dbname").trimmed();
        m_beginYear = dsZtScNcYe2->AsInteger("beginYear");
        heading = name + "(启用年月：" + dsZtScNcYe2->AsString("beginYear") + "." +
                  dsZtScNcYe2->AsString("beginMonth") + "；" + "记账年月：" + dsZtScNcYe2->AsString("jzYear") + "." +
                  dsZtScNcYe2->AsString("jzMonth") + ")";
        break;
    }
    if (!m_dbName.isEmpty() && !ZtDbFileExists(m_dbName, true)) m_dbName.clear();
    lblZt->setText(heading);
    chkMonth->setVisible(!m_dbName.isEmpty() && edtYear->text().trimmed() == QString::number(m_beginYear));
    EmptyTable();
    if (m_dbName.isEmpty()) return;
    if (!OpenNcYe(m_data, m_dbName, m_view, edtYear->text().trimmed())) return;
    m_sums = ComputeNcYeSums(m_data.get(), m_view);
    FillNcYeGrid(sgTable, m_data.get(), m_view);
}

void TfrmScNcYe2::sgTableClick(int col, int row) {
    if (m_dbName.isEmpty() || row < 1) return;
    lblSum->setText(NcYeSumLine(m_sums, col));
}

void TfrmScNcYe2::sgTableRightClick(int col, int row) { AddToCalculatorOrCopy(sgTable->Cells(col, row)); }

void TfrmScNcYe2::btnToXlsClick() {
    if (m_dbName.isEmpty()) return;
    ExportStringGridToXls(sgTable, m_ztName + "_初始余额表.xlsx", QString());
}

bool TfrmScNcYe2::PreviewKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Equal) {
        if (event->type() == QEvent::KeyPress) OpenCalculatorBeside(this);
        return true;
    }
    if (focusWidget() == edtYear && event->type() == QEvent::KeyPress && !event->text().isEmpty() &&
        event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QChar ch = event->text().at(0);
        if (FilterCharKey(edtYear, ch, kCharDigit).isNull()) return true;
    }
    return false;
}

bool TfrmScNcYe2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtYear && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) edtYearExit();
    }
    if (watched == sgTable->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const int row = sgTable->rowAt(at.y()), col = sgTable->columnAt(at.x());
        if (row >= 0 && col >= 0) sgTableRightClick(col, row);
        return true;
    }
    return plat::Form::eventFilter(watched, event);
}

}  // namespace lg
