#include "setup/MyJcFz2S_set_zj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyBounds.h"
#include "core/MyCheckInput.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyStringGrid.h"
#include "core/MyToXls.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MySelect2.h"
#include "core/ui/MySelectKm2.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "setup/MyJcFz2S_dsp_gdzc.h"
#include "setup/MyJcYe2.h"

namespace lg {

// ---- The plan ---------------------------------------------------------------------------------

int GdzcPlanMonths(const GdzcPlan& p) { return (p.y2 - p.y1) * 12 + (p.m2 - p.m1) + 1; }

bool GdzcInPlan(const GdzcPlan& p, int year, int month) {
    const int at = year * 12 + month;
    return at >= p.y1 * 12 + p.m1 && at <= p.y2 * 12 + p.m2;
}

double GdzcMonthDepreciation(const GdzcPlan& p, int year, int month, double quantity, double netValue) {
    if (p.perPer == 0 || quantity <= 0 || !GdzcInPlan(p, year, month)) return 0;
    const double net = RoundTo(netValue, kAmountPlaces);
    if (net <= 0) return 0;
    return qMin(RoundTo(quantity * p.perPer, kAmountPlaces), net);
}

// ---- The grid ---------------------------------------------------------------------------------

QStringList GdzcTitles() {
    return {"行号",
            "ID",
            "修改标记",
            "new_kjdm",
            "new_fdzm1",
            "kjsx",
            "fzsx",
            "资产名称",
            "计量单位",
            "备注",
            "开始折旧年",
            "月",
            "最后折旧年",
            "月",
            "每计量单位每月折旧额",
            "折旧费计入的会计科目",
            "折旧费计入的辅助科目",
            "资产编号",
            "资产类别",
            "生产厂家",
            "购买年",
            "月",
            "预计使用年限",
            "预计残值",
            "使用部门",
            "使用状态"};
}

int GdzcWidth(int col) {
    static const int w[kGdzcColCount] = {35, 0,   0,   0,   0,  0,  0,  180, 60, 80, 70, 35, 70,
                                         35, 140, 220, 160, 80, 80, 80, 80,  80, 80, 80, 80, 80};
    return col >= 0 && col < kGdzcColCount ? w[col] : 0;
}

bool GdzcDigitCol(int col) { return (col >= kGzY1 && col <= kGzM2) || (col >= kGzBuyY && col <= kGzUseY); }
bool GdzcDecimalCol(int col) { return col == kGzPerPer || col == kGzResiV; }

bool LoadGdzcLookups(const QString& db, const QString& jzYear, const QString& jzMonth, GdzcLookups& out) {
    out = {};
    Query q;
    if (!OpenQuery(q, db, "select * from kjkmEndALL order by dm")) return false;
    for (q->First(); !q->Eof(); q->Next())
        out.leaves.insert(q->AsString("dm").trimmed(), {q->AsString("mc").trimmed(), q->AsInteger("sx")});
    if (!OpenQuery(q, db, "select id,bh,mc,sx,py from fzkmGL order by py")) return false;
    for (q->First(); !q->Eof(); q->Next())
        out.subjects.insert(q->AsLargeInt("id"), {q->AsInteger("bh"), q->AsString("mc").trimmed(), q->AsInteger("sx")});
    if (!OpenQuery(q, db, "select id, gdzcDJ from gdzc_pcb", jzYear, jzMonth, "0")) return false;
    for (q->First(); !q->Eof(); q->Next())
        if (q->AsFloat("gdzcDJ") > 0) out.unitCost.insert(q->AsLargeInt("id"), q->AsFloat("gdzcDJ"));
    return true;
}

QStringList GdzcRowCells(const plat::Dataset& d, const GdzcLookups& l) {
    QStringList c;
    for (int i = 0; i < kGdzcColCount; ++i) c << QString();
    const QString kjdm = d.AsString("f_kjdm").left(20).trimmed();
    const qint64 fzdm1 = d.AsLargeInt("f_fzdm1");
    c[kGzId] = d.AsString("id");
    c[kGzKjdm] = kjdm;
    c[kGzFzdm1] = QString::number(fzdm1);
    c[kGzKjsx] = "0";
    c[kGzKjText] = kjdm;
    if (const auto k = l.leaves.constFind(kjdm); !kjdm.isEmpty() && k != l.leaves.constEnd()) {
        c[kGzKjText] = kjdm + "  " + k->mc;
        c[kGzKjsx] = QString::number(k->sx);
    }
    if (fzdm1 > 0) {
        if (const auto f = l.subjects.constFind(fzdm1); f != l.subjects.constEnd()) {
            c[kGzFzText] = f->mc;
            c[kGzFzsx] = QString::number(f->sx);
        }
    }
    c[kGzName] = d.AsString("mc");
    c[kGzDwmc] = d.AsString("dwmc");
    c[kGzBz] = d.AsString("bz");
    c[kGzY1] = d.AsString("f_y1");
    c[kGzM1] = d.AsString("f_m1");
    c[kGzY2] = d.AsString("f_y2");
    c[kGzM2] = d.AsString("f_m2");
    c[kGzPerPer] = YeNumberText(d.AsFloat("f_per_per"));
    c[kGzNo] = d.AsString("f_no");
    c[kGzLb] = d.AsString("f_lb");
    c[kGzFirm] = d.AsString("f_firm");
    c[kGzBuyY] = d.AsString("f_buy_y");
    c[kGzBuyM] = d.AsString("f_buy_m");
    c[kGzUseY] = d.AsString("f_use_y");
    c[kGzResiV] = YeNumberText(d.AsFloat("f_resi_v"));
    c[kGzDepart] = d.AsString("f_depart");
    c[kGzStatus] = d.AsString("f_status");
    return c;
}

namespace {

// The leading whole number of a text (blanks skipped, an optional sign), 0 without one.
int WholeNumber(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    int end = i;
    while (end < t.size() && t[end] >= '0' && t[end] <= '9') ++end;
    return end > i ? t.left(end).toInt() : 0;
}

double Decimal(const QString& text) {
    double v = 0;
    return TryStrToFloat(text.trimmed(), v) ? RoundTo(v, kAmountPlaces) : 0;
}

QString Cell(const QStringList& cells, int col) { return col < cells.size() ? cells[col].trimmed() : QString(); }

QString KindMismatchText(int sx) {
    switch (sx) {
    case 1:
    case 2: return "属性为户头或日记账，但辅助科目列的内容却不是户头！请更改。";
    case 3: return "属性为实物，但辅助科目列的内容却不是实物！请更改。";
    case 13: return "属性为固定资产，但辅助科目列的内容却不是固定资产！请更改。";
    case 5:
    case 6:
    case 7: return "属性为部门、项目或单位，但辅助科目列的内容却不是！请更改。";
    default: return {};
    }
}

}  // namespace

bool GdzcWholeField(const QString& field) {
    static const QStringList whole = {"f_y1", "f_m1", "f_y2", "f_m2", "f_buy_y", "f_buy_m", "f_use_y"};
    return whole.contains(field);
}

Check CheckGdzcWhole(const QString& field, const QString& caption, qint64 value) {
    const QString head = "【" + caption + "】";
    if (field == "f_y1" || field == "f_y2" || field == "f_buy_y") {
        if (value == 0 || YearInRange(value)) return Check::Ok();
        return Check::Refuse(head + "必须是 " + QString::number(kMinYear) + " 到 " + QString::number(kMaxYear) +
                             " 之间的年份(不填为 0)：" + QString::number(value));
    }
    if (field == "f_m1" || field == "f_m2" || field == "f_buy_m") {
        if (value >= 0 && value <= 12) return Check::Ok();
        return Check::Refuse(head + "月份非法[不在 1--12 之间]！");
    }
    if (value >= 0 && value <= kMaxGdzcUseYears) return Check::Ok();
    return Check::Refuse(head + "必须是 0 到 " + QString::number(kMaxGdzcUseYears) + " 之间的整数：" +
                         QString::number(value));
}

Check CheckGdzcDecimal(const QString& field, const QString& caption, double value) {
    if (field == "f_per_per" && value < 0) return Check::Refuse("【" + caption + "】不能为负数：" + FloatToStr(value));
    return CheckAmountBound(caption, value);
}

Check CheckGdzcPlanOrder(const GdzcPlan& p) {
    if (p.y1 == 0 || p.y2 == 0 || CompareYM(p.y1, p.m1, p.y2, p.m2, false) >= 0) return Check::Ok();
    return Check::Refuse("最后折旧年月早于开始折旧年月！");
}

QString CheckGdzcRow(const QStringList& cells, int row, const GdzcLookups& l) {
    const QString r = QString::number(row);
    const QString kjText = Cell(cells, kGzKjText);
    for (int col : {kGzPerPer, kGzResiV}) {
        const QString t = Cell(cells, col);
        if (!t.isEmpty() && !CheckNumber("-1", t, kNumDecimal, kAmountPlaces, -1, -1))
            return "第 " + r + " 行的[" + GdzcTitles()[col] + "]应为最多两位小数的数字！";
    }
    // Every number as its field can hold it: a value beyond is refused, never cut.
    auto fieldsFit = [&]() -> QString {
        struct Field {
            int col;
            const char* field;
            const char* caption;
        };
        static const Field fields[] = {
            {kGzY1, "f_y1", "开始折旧年"},        {kGzM1, "f_m1", "开始折旧月"},
            {kGzY2, "f_y2", "最后折旧年"},        {kGzM2, "f_m2", "最后折旧月"},
            {kGzBuyY, "f_buy_y", "购买年"},       {kGzBuyM, "f_buy_m", "购买月"},
            {kGzUseY, "f_use_y", "预计使用年限"}, {kGzPerPer, "f_per_per", "每计量单位每月折旧额"},
            {kGzResiV, "f_resi_v", "预计残值"}};
        for (const Field& f : fields) {
            const QString t = Cell(cells, f.col);
            if (t.isEmpty()) continue;
            Check c = Check::Ok();
            if (GdzcWholeField(f.field)) {
                qint64 v = 0;
                c = TryStrToInt(t, v) ? CheckGdzcWhole(f.field, f.caption, v)
                                      : Check::Refuse(QString("【") + f.caption + "】必须是整数：" + t);
            } else {
                c = CheckGdzcDecimal(f.field, f.caption, Decimal(t));
            }
            if (!c.ok) return "第 " + r + " 行：" + c.message;
        }
        const Check order = CheckGdzcPlanOrder({WholeNumber(Cell(cells, kGzY1)), WholeNumber(Cell(cells, kGzM1)),
                                                WholeNumber(Cell(cells, kGzY2)), WholeNumber(Cell(cells, kGzM2))});
        if (!order.ok) return "第 " + r + " 行[" + Cell(cells, kGzName) + "]的" + order.message;
        return {};
    };

    // The charged account and its subject.
    const QString kjsx = kjText.isEmpty() || Cell(cells, kGzKjsx).isEmpty() ? "0" : Cell(cells, kGzKjsx);
    const qint64 fzdm1 = Cell(cells, kGzFzdm1).toLongLong();
    const bool fzGiven = fzdm1 > 0 || !Cell(cells, kGzFzText).isEmpty();
    const QString note =
        "\r\n注：如果无法在辅助科目列选择相应的内容，\r\n　　须先再选择会计科目，才能选择对应的辅助科目！";
    const QString head = "会计科目与辅助科目不匹配！\r\n第 " + r + " 行的会计科目：" + kjText + "\r\n";
    if (kjsx == "0" && fzGiven) return head + "没有属性，但辅助科目列却有内容！不对！请更改。\n\n" + note;
    if (kjsx != "0" && !fzGiven) return head + "有属性，但辅助科目列却没有内容！不对！请选择。\n\n" + note;
    if (kjsx == "4" || kjsx == "14")
        return "[折旧计入的会计科目]，\r\n第 " + r + " 行的会计科目：" + kjText + "\r\n" +
               "其属性不能是：[实物加数量]或[固定资产(原值)]！请更改。";
    const int sx = kjsx.toInt();
    const QString mismatch = KindMismatchText(sx);
    if (!mismatch.isEmpty()) {
        const auto f = l.subjects.constFind(fzdm1);
        if (f == l.subjects.constEnd() || FzKindOfKjsx(f->bh) != FzKindOfKjsx(sx) || f->mc != Cell(cells, kGzFzText))
            return head + mismatch + "\n\n" + note;
    }

    // The plan of a card that is depreciated.
    GdzcPlan p{WholeNumber(Cell(cells, kGzY1)), WholeNumber(Cell(cells, kGzM1)), WholeNumber(Cell(cells, kGzY2)),
               WholeNumber(Cell(cells, kGzM2)), Decimal(Cell(cells, kGzPerPer))};
    if (p.perPer == 0) return fieldsFit();
    const QString name = "第 " + r + " 行[" + Cell(cells, kGzName) + "]";
    if (p.m1 < 1 || p.m1 > 12 || p.m2 < 1 || p.m2 > 12) return name + "的开始、最后折旧月份必须在 1 到 12 之间！";
    if (p.y1 < 1972 || p.y1 > 3000 || p.y2 < 1972 || p.y2 > 3000)
        return name + "的开始、最后折旧年份必须在 1972 到 3000 之间！";
    if (GdzcPlanMonths(p) < 1) return name + "的最后折旧年月早于开始折旧年月！";
    const QString kjdm = Cell(cells, kGzKjdm);
    const auto k = l.leaves.constFind(kjdm);
    if (kjdm.isEmpty() || k == l.leaves.constEnd())
        return name + "要计提折旧，但[折旧费计入的会计科目]为空、不存在或不是末级科目！\r\n请按 F5 选择。";
    if (k->sx == 4 || k->sx == 14)
        return name + "的[折旧费计入的会计科目] " + kjdm + " 的属性不能是：[实物加数量]或[固定资产(原值)]！请更改。";
    const qint64 id = Cell(cells, kGzId).toLongLong();
    if (const auto u = l.unitCost.constFind(id); u != l.unitCost.constEnd() && p.perPer > RoundTo(*u, kAmountPlaces))
        return name + "的[每计量单位每月折旧额] " + YeNumberText(p.perPer) + " 超过了该资产的单价 " +
               YeNumberText(RoundTo(*u, kAmountPlaces)) + "！";
    return fieldsFit();
}

SqlStep GdzcSaveStep(const QStringList& c) {
    const QString fz = Cell(c, kGzFzdm1);
    return {
        "UPDATE fzkmGL SET f_kjdm = ?, f_fzdm1 = ?, dwmc = ?, bz = ?, f_no = ?, f_lb = ?, f_firm = ?, f_depart = ?, "
        "f_status = ?, f_y1 = ?, f_m1 = ?, f_y2 = ?, f_m2 = ?, f_buy_y = ?, f_buy_m = ?, f_use_y = ?, f_per_per = ?, "
        "f_resi_v = ? WHERE id = ?",
        {c.value(kGzKjdm), fz.isEmpty() ? 0 : fz.toLongLong(), c.value(kGzDwmc), c.value(kGzBz), c.value(kGzNo),
         c.value(kGzLb), c.value(kGzFirm), c.value(kGzDepart), c.value(kGzStatus), WholeNumber(Cell(c, kGzY1)),
         WholeNumber(Cell(c, kGzM1)), WholeNumber(Cell(c, kGzY2)), WholeNumber(Cell(c, kGzM2)),
         WholeNumber(Cell(c, kGzBuyY)), WholeNumber(Cell(c, kGzBuyM)), WholeNumber(Cell(c, kGzUseY)),
         Decimal(Cell(c, kGzPerPer)), Decimal(Cell(c, kGzResiV)), Cell(c, kGzId).toLongLong()}};
}

// ---- The window -------------------------------------------------------------------------------

bool RunJcFz2S_set_zj() {
    bool shown = false;
    RunItemWindow<TfrmJcFz2S_set_zj>(frmJcFz2S_set_zj,
                                     [&shown](TfrmJcFz2S_set_zj&) { return shown = HasRecords(dsZtSetZj); });
    return shown;
}

TfrmJcFz2S_set_zj::TfrmJcFz2S_set_zj(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmJcFz2S_set_zj");
    SetCaption("录入固定资产信息");
    resize(1100, 620);
    KeyPreview = true;

    cmbZT = new QComboBox(this);
    cmbZT->setObjectName("cmbZT");
    cmbZT->setMinimumWidth(240);
    lblF5 = new QLabel("按 F5 可以选择：折旧费计入的会计科目、辅助科目", this);
    lblF5->setObjectName("lblF5");
    QPalette red = lblF5->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblF5->setPalette(red);
    lblNote = new QLabel("▲先在[辅助科目设置]里增加资产名称，才会出现在本表", this);
    lblNote->setObjectName("lblNote");
    chkLockToMC = new QCheckBox("锁定名称列不滚动", this);
    chkLockToMC->setObjectName("chkLockToMC");
    StringGrid1 = new plat::StringGrid(this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setToolTip("按 F6 可以显示当前行固定资产数量等信息");
    Memo1 = plat::ReadOnlyMemo(this, "Memo1", 0, 90);
    QPalette green = Memo1->palette();
    green.setColor(QPalette::Text, QColor(0, 128, 0));
    Memo1->setPalette(green);
    btnToXLS = plat::NamedButton(this, "btnToXLS", "导出到 Excel");
    btnSave = plat::NamedButton(this, "btnSave", "保存");
    btnCancel = plat::NamedButton(this, "btnCancel", "取消");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("选择账套：", this));
    top->addWidget(cmbZT);
    top->addWidget(lblF5);
    top->addWidget(lblNote);
    top->addStretch(1);
    top->addWidget(chkLockToMC);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnToXLS);
    bottom->addStretch(1);
    bottom->addLayout(plat::ButtonRow({btnSave, btnCancel}));
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(StringGrid1, 1);
    all->addWidget(Memo1);
    all->addLayout(bottom);

    connect(cmbZT, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbZTSelect(); });
    connect(chkLockToMC, &QCheckBox::clicked, this, [this] { chkLockToMCClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnToXLS, &QPushButton::clicked, this, [this] { btnToXLSClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    // Whatever changes a cell the operator may edit marks its row, typed or pasted.
    connect(StringGrid1, &plat::StringGrid::CellEdited, this, [this](int col, int row) {
        if (!m_filling && row >= 1 && col != kGzMark) Mark(row);
    });
    StringGrid1->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& rect) {
        // The two amount columns show typed numbers with thousands separators.
        if (row < 1 || (col != kGzPerPer && col != kGzResiV)) return;
        const QString text = StringGrid1->Cells(col, row);
        double v = 0;
        if (!TryStrToFloat(text, v)) return;
        const QTableWidgetItem* it = StringGrid1->item(row, col);
        p.fillRect(rect, it && it->isSelected() ? StringGrid1->palette().highlight() : StringGrid1->palette().base());
        p.drawText(rect, Qt::AlignCenter, Format12_2n(v).trimmed());
    };

    // The layout follows a resize, never below the size the window was made with.
    setMinimumSize(size());
    SetZjDbName.clear();
    FillZtComboBox(dsZtSetZj, cmbZT, false);
    cmbZT->setCurrentIndex(-1);
}

TfrmJcFz2S_set_zj::~TfrmJcFz2S_set_zj() {
    // A window freed unshown still gives its list back.
    CloseQuery(dsZtSetZj);
    if (frmJcFz2S_set_zj == this) frmJcFz2S_set_zj = nullptr;
}

void TfrmJcFz2S_set_zj::FormShow() {
    Memo1->setPlainText(
        QStringList{"●若需要自动计提折旧，则：起止折旧年月、月折旧额、折旧费计入科目　这三类信息必须录入完整；　　◆◆◆◆◆"
                    "其他的列都可以不填。",
                    "●自动折旧时，起、和止的这两个月份也都会被计提折旧；月折旧额表示：1个计量单位1个月的折旧额。",
                    "●如果不想让某个资产计提折旧，只要将月折旧额录入为 0 "
                    "即可；资产的数量、单价、金额：在[初始余额录入]或平时的[凭证输入]中增、减。",
                    "●对于已经计提折旧过的旧资产，起止折旧年月不要包含以前计提过折旧的年月。"}
            .join("\n"));
    SetZjDbName.clear();
    SetUpGrid();
    ClearGrid();
    chkLockToMC->setChecked(true);
    chkLockToMCClick();
}

void TfrmJcFz2S_set_zj::FormClose() {
    CloseQuery(dsZtSetZj);
    CloseQuery(m_cards);
    m_lookups = {};
    FreeSelectKm2();
    FreeSelect2();
    delete frmJcFz2S_dsp_gdzc;
}

void TfrmJcFz2S_set_zj::SetUpGrid() {
    SetGridHeader(StringGrid1, GdzcTitles());
    for (int c = 0; c < kGdzcColCount; ++c) StringGrid1->SetColWidths(c, GdzcWidth(c));
    StringGrid1->SetDefaultRowHeight(30);
    StringGrid1->SetEditable(true);
}

void TfrmJcFz2S_set_zj::ClearGrid() {
    m_filling = true;
    StringGrid1->SetRowCount(2);
    for (int c = 0; c < kGdzcColCount; ++c) StringGrid1->SetCells(c, 1, QString());
    LockColumns();
    m_filling = false;
}

void TfrmJcFz2S_set_zj::LockColumns() {
    // The name is changed in the auxiliary-subject editor, the charged account and subject only
    // through the pickers: their cells never open an editor.
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        for (int c : {int(kGzName), int(kGzKjText), int(kGzFzText)})
            if (QTableWidgetItem* it = StringGrid1->item(r, c)) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        for (int c = 0; c < kGdzcColCount; ++c)
            if (QTableWidgetItem* it = StringGrid1->item(r, c)) it->setTextAlignment(Qt::AlignCenter);
}

void TfrmJcFz2S_set_zj::chkLockToMCClick() {
    StringGrid1->SetFixedCols(chkLockToMC->isChecked() ? 8 : 1);
    LockColumns();
}

void TfrmJcFz2S_set_zj::cmbZTSelect() {
    const QString item = cmbZT->currentText().trimmed();
    SetZjDbName.clear();
    if (dsZtSetZj) {
        for (dsZtSetZj->First(); !dsZtSetZj->Eof(); dsZtSetZj->Next()) {
            if (dsZtSetZj->AsString("mc").trimmed() != item) continue;
            SetZjDbName = dsZtSetZj->AsString("dbname").trimmed();
            SetZjZtName = dsZtSetZj->AsString("mc").trimmed();
            SetZjJzYear = dsZtSetZj->AsString("jzYear").trimmed();
            SetZjJzMonth = dsZtSetZj->AsString("jzMonth").trimmed();
            break;
        }
    }
    if (!SetZjDbName.isEmpty() && !ZtDbFileExists(SetZjDbName, true)) SetZjDbName.clear();
    ClearGrid();
    if (SetZjDbName.isEmpty()) return;
    if (!LoadGdzcLookups(SetZjDbName, SetZjJzYear, SetZjJzMonth, m_lookups) ||
        !OpenQuery(m_cards, SetZjDbName, "select * from fzkmGL where (bh=13) or (bh=14) order by bh,py")) {
        SetZjDbName.clear();
        return;
    }
    FillGrid();
    SelKmReload = true;
}

void TfrmJcFz2S_set_zj::FillGrid() {
    m_filling = true;
    FillGridFromDataset(StringGrid1, m_cards.get(),
                        [this](const plat::Dataset& d) { return GdzcRowCells(d, m_lookups); });
    for (int r = 1; r < StringGrid1->RowCount(); ++r) StringGrid1->SetCells(0, r, QString::number(r));
    LockColumns();
    m_filling = false;
}

void TfrmJcFz2S_set_zj::Mark(int row) {
    const bool was = m_filling;
    m_filling = true;
    StringGrid1->SetCells(kGzMark, row, "*");
    m_filling = was;
}

QStringList TfrmJcFz2S_set_zj::RowCells(int row) const {
    QStringList c;
    for (int col = 0; col < kGdzcColCount; ++col) c << StringGrid1->Cells(col, row);
    return c;
}

bool TfrmJcFz2S_set_zj::RowUsable(int row) const {
    return row >= 1 && !StringGrid1->Cells(kGzId, row).trimmed().isEmpty() &&
           !StringGrid1->Cells(kGzName, row).trimmed().isEmpty();
}

bool TfrmJcFz2S_set_zj::CheckGrid() {
    if (SetZjDbName.isEmpty()) {
        plat::ShowMessage("请先选择一个账套！");
        return false;
    }
    const int rows = StringGrid1->RowCount();
    if ((rows == 2 && StringGrid1->Cells(kGzId, 1).trimmed().isEmpty()) ||
        StringGrid1->Cells(kGzName, 1).trimmed().isEmpty())
        return false;
    m_filling = true;
    for (int r = 1; r < rows; ++r)
        if (StringGrid1->Cells(kGzKjText, r).trimmed().isEmpty()) StringGrid1->SetCells(kGzKjsx, r, "0");
    m_filling = false;
    for (int r = 1; r < rows; ++r) {
        const QString message = CheckGdzcRow(RowCells(r), r, m_lookups);
        if (!message.isEmpty()) {
            StringGrid1->setCurrentCell(r, kGzName);
            plat::ShowMessage(message);
            return false;
        }
    }
    return true;
}

void TfrmJcFz2S_set_zj::btnSaveClick() {
    if (!CheckGrid()) return;
    SqlSteps steps;
    for (int r = 1; r < StringGrid1->RowCount(); ++r)
        if (StringGrid1->Cells(kGzMark, r) == "*" && !StringGrid1->Cells(kGzId, r).trimmed().isEmpty())
            steps << GdzcSaveStep(RowCells(r));
    // Every marked row in one transaction: all of them or none.
    if (!steps.isEmpty() && !ReportTx(RunSteps(SetZjDbName, steps), "保存")) return;
    plat::ShowMessage("保存完毕！");
}

void TfrmJcFz2S_set_zj::btnToXLSClick() {
    if (SetZjDbName.isEmpty()) return;
    ExportStringGridToXls(StringGrid1, SetZjZtName + "_固定资产信息表.xlsx", QString());
}

void TfrmJcFz2S_set_zj::PickAccount(int row) {
    if (!frmSelectKm2) frmSelectKm2 = new TfrmSelectKm2();
    SelKmDbName = SetZjDbName;
    SelKmZtName = cmbZT->currentText();
    SelKmOK = false;
    frmSelectKm2->ShowModal();
    if (!SelKmOK || !SelKmDataSet) return;
    m_filling = true;
    const QString dm = SelKmDataSet->AsString("dm").trimmed();
    StringGrid1->SetCells(kGzKjdm, row, dm);
    StringGrid1->SetCells(kGzKjsx, row, QString::number(SelKmDataSet->AsInteger("sx")));
    StringGrid1->SetCells(kGzKjText, row, dm + "  " + SelKmDataSet->AsString("mc").trimmed());
    StringGrid1->SetCells(kGzFzdm1, row, "0");
    StringGrid1->SetCells(kGzFzsx, row, "0");
    StringGrid1->SetCells(kGzFzText, row, QString());
    m_filling = false;
    Mark(row);
}

void TfrmJcFz2S_set_zj::PickSubject(int row) {
    const QString kjdm = StringGrid1->Cells(kGzKjdm, row).trimmed();
    const QString sx = StringGrid1->Cells(kGzKjsx, row).trimmed();
    if (kjdm.isEmpty()) {
        plat::ShowMessage("先选会计科目，才能选择辅助科目。");
        return;
    }
    if (sx.isEmpty() || sx == "0") {
        plat::ShowMessage("对应的会计科目没有属性，所以无法选择辅助科目。");
        return;
    }
    if (frmSelect2 && Sel2LastDbName != SetZjDbName) FreeSelect2();
    if (!frmSelect2) frmSelect2 = new TfrmSelect2();
    Sel2Context = "fzkm_zj";
    Sel2ZtName = cmbZT->currentText();
    Sel2DbName = SetZjDbName;
    Sel2Sql = "SELECT * FROM fzkmGL_sx_1bh1kj";
    Sel2Param1 = QString::number(FzKindOfKjsx(sx.toInt()));
    Sel2Param2 = kjdm;
    Sel2CodeField.clear();
    Sel2PyField = "py";
    Sel2WbField = "wb";
    Sel2NameField = "mc";
    Sel2AttrField.clear();
    Sel2KeyField = "bh1";
    Sel2OK = false;
    frmSelect2->ShowModal();
    if (!Sel2OK || !Sel2DataSet) return;
    m_filling = true;
    StringGrid1->SetCells(kGzFzdm1, row, Sel2DataSet->AsString("id"));
    StringGrid1->SetCells(kGzFzsx, row, QString::number(Sel2DataSet->AsInteger("sx")));
    StringGrid1->SetCells(kGzFzText, row, Sel2DataSet->AsString("mc").trimmed());
    m_filling = false;
    Mark(row);
}

void TfrmJcFz2S_set_zj::ShowGdzc(int row) {
    if (StringGrid1->Cells(kGzId, row).trimmed().isEmpty()) return;
    if (!frmJcFz2S_dsp_gdzc) frmJcFz2S_dsp_gdzc = new TfrmJcFz2S_dsp_gdzc();
    DspGdzcDbName = SetZjDbName;
    DspGdzcYear = SetZjJzYear;
    DspGdzcMonth = SetZjJzMonth;
    DspGdzcName = StringGrid1->Cells(kGzName, row);
    DspGdzcId = StringGrid1->Cells(kGzId, row).trimmed();
    frmJcFz2S_dsp_gdzc->ShowModal();
}

bool TfrmJcFz2S_set_zj::PreviewKey(QKeyEvent* event) {
    if (SetZjDbName.isEmpty()) return false;
    QWidget* f = focusWidget();
    if (f != StringGrid1 && !(f && StringGrid1->isAncestorOf(f))) return false;
    const bool press = event->type() == QEvent::KeyPress;
    const int row = StringGrid1->Row(), col = StringGrid1->Col();
    if (row < 1 || col < 0) return false;
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_F6) {
        if (press) ShowGdzc(row);
        return true;
    }
    if (!RowUsable(row)) return false;
    const bool pickerCol = col == kGzKjText || col == kGzFzText;
    if (key == Qt::Key_F5 || (enter && pickerCol && StringGrid1->Cells(col, row).trimmed().isEmpty())) {
        if (!press && pickerCol) col == kGzKjText ? PickAccount(row) : PickSubject(row);
        return pickerCol || key == Qt::Key_F5;
    }
    if (key == Qt::Key_Delete && qobject_cast<QLineEdit*>(f) == nullptr) {
        // Outside the picker columns Delete only marks the row, which the next save writes.
        if (press && !pickerCol) Mark(row);
        if (press && pickerCol) {
            m_filling = true;
            if (col == kGzKjText) {
                StringGrid1->SetCells(kGzKjdm, row, QString());
                StringGrid1->SetCells(kGzKjsx, row, "0");
            }
            StringGrid1->SetCells(kGzFzdm1, row, "0");
            StringGrid1->SetCells(kGzFzsx, row, "0");
            StringGrid1->SetCells(kGzFzText, row, QString());
            if (col == kGzKjText) StringGrid1->SetCells(kGzKjText, row, QString());
            m_filling = false;
            Mark(row);
        }
        return true;
    }
    if (enter) {
        // On the release: on down the column from the two picker columns, else to the next
        // column, and from the last to the first editable column of the next row.
        if (!press) {
            int toRow = row, toCol = col + 1;
            if (pickerCol) {
                toRow = row + 1, toCol = col;
            } else if (col >= kGdzcColCount - 1) {
                toRow = row + 1, toCol = kGzDwmc;
            }
            if (toRow < StringGrid1->RowCount()) StringGrid1->setCurrentCell(toRow, toCol);
        }
        return true;
    }
    const QString text = event->text();
    if (!press || text.isEmpty() || key == Qt::Key_Escape || key == Qt::Key_Backspace || key == Qt::Key_Delete)
        return false;
    if (col == kGzName) {
        plat::ShowMessage("资产名称不能在这里修改！\n\n请在[会计科目与辅助科目设置]中修改该辅助科目的名称。");
        return true;
    }
    if (pickerCol) return true;
    QChar ch = text.at(0);
    auto* editor = qobject_cast<QLineEdit*>(f);
    const QString cell = editor ? editor->text() : QString();
    const int caret = editor ? editor->cursorPosition() : 0;
    const int selected = editor ? int(editor->selectedText().size()) : 0;
    if (GdzcDigitCol(col) && FilterNumberKey(cell, caret, selected, ch, kNumPositiveInt, 0).isNull()) return true;
    if (GdzcDecimalCol(col) && FilterNumberKey(cell, caret, selected, ch, kNumDecimal, kAmountPlaces).isNull())
        return true;
    return false;
}

}  // namespace lg
