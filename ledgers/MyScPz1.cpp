/*
 * Searches the voucher lines of one account set and shows them in a sortable grid with totals. The
 * typed texts go through BuildVoucherListCondition, which yields a where clause with placeholders
 * and the values in the same order, then through VoucherListSql into m_list, which the grid reads
 * by plain pointer. The free functions hold the rules for conditions, columns, totals, colours and
 * titles and touch no controls; the window class lays out the controls and connects them. A set
 * has to be chosen before searching, printing, picking names, exporting or opening a voucher. The
 * grid must let go of m_list before that query is replaced or closed.
 */
#include "ledgers/MyScPz1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyIme.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyToXls.h"
#include "core/ui/MyCalc.h"
#include "core/ui/MySelect2.h"
#include "core/ui/MySelectKm2.h"
#include "ledgers/MyDspPz.h"
#include "ledgers/MyOutputWindow.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Outside.h"
#include "vouchers/MyPrintSet2.h"

namespace lg {

namespace {

const QString kChooseSet = QStringLiteral("请先选择账套！");
const QString kChooseOneSet = QStringLiteral("请先选择一个账套！");

}  // namespace

// Makes a LIKE pattern that finds the text anywhere and takes its wildcards literally: 5%_a
// becomes %5\%\_a%. The backslash is escaped too, since it is the escape character itself, and the
// pattern works only in a condition that says ESCAPE '\'.
QString ContainsPattern(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        if (c == '\\' || c == '%' || c == '_') escaped += '\\';
        escaped += c;
    }
    return '%' + escaped + '%';
}

// Turns the typed conditions into SQL. Each condition adds its text to parts and its value to
// binds in the same pass, which keeps placeholders and values in step. Months 1 and 12 with the
// summary "rent" give "month >= ? and month <= ? and zy LIKE ? ESCAPE '\'" with 1, 12 and %rent%.
VoucherListCondition BuildVoucherListCondition(const VoucherListInput& in) {
    VoucherListCondition c;
    QStringList parts;
    // Returns a copy of the result with the message set. The first bad field ends the work, and
    // where stays empty because it is joined only at the end.
    auto refuse = [&c](const QString& message) {
        c.ok = false;
        c.message = message;
        return c;
    };
    // The rows hold references to the strings of the input, which outlives this local table.
    const struct {
        const QString& text;
        const char* caption;
        const char* sql;
        bool whole;
        bool always;
    } bounds[] = {
        {in.month1, "起始月", "month >= ?", true, true},     {in.month2, "终止月", "month <= ?", true, true},
        {in.pzh1, "起始凭证号", "pzh >= ?", true, false},    {in.pzh2, "终止凭证号", "pzh <= ?", true, false},
        {in.jf1, "借方金额下限", "jfje >= ?", false, false}, {in.jf2, "借方金额上限", "jfje <= ?", false, false},
        {in.df1, "贷方金额下限", "dfje >= ?", false, false}, {in.df2, "贷方金额上限", "dfje <= ?", false, false}};
    for (const auto& b : bounds) {
        const QString t = b.text.trimmed();
        // Only the months are required. An empty month goes on to the number check and is refused
        // there, while the other empty bounds drop out of the condition.
        if (t.isEmpty() && !b.always) continue;
        const QString caption = QString::fromUtf8(b.caption);
        double number = 0;
        // The general number check comes first so that the message fits the mistake: "abc" is
        // reported as no number, "1.5" in a month or voucher number as not whole.
        if (!TryStrToFloat(t, number)) return refuse(caption + QStringLiteral("为非法数值,请检查!"));
        if (b.whole) {
            qint64 whole = 0;
            if (!TryStrToInt(t, whole)) return refuse(caption + QStringLiteral("只能是整数!"));
            // Whole bounds are bound as integers and amounts as doubles, matching the comparison
            // with month, pzh, jfje and dfje.
            c.binds << whole;
        } else {
            c.binds << number;
        }
        parts << QString::fromUtf8(b.sql);
    }
    const struct {
        const QString& text;
        const char* sql;
    } texts[] = {
        {in.zy, "zy LIKE ? ESCAPE '\\'"}, {in.km, "kjkmmc LIKE ? ESCAPE '\\'"}, {in.fz, "fzkmmc1 LIKE ? ESCAPE '\\'"}};
    // These conditions follow the bounds both in parts and in binds. A text of blanks only counts
    // as empty and adds nothing.
    for (const auto& t : texts) {
        const QString trimmed = t.text.trimmed();
        if (trimmed.isEmpty()) continue;
        parts << QString::fromUtf8(t.sql);
        c.binds << ContainsPattern(trimmed);
    }
    // Never empty on success, because both months are always in it; VoucherListSql can therefore
    // put it straight after the word where.
    c.where = parts.join(QStringLiteral(" and "));
    c.ok = true;
    return c;
}

// The where text carries placeholders only; what the user typed travels separately in binds.
// Sorting by year, month and number keeps the lines of a voucher together, and VoucherLineOrder
// settles their order within it.
QString VoucherListSql(const QString& where) {
    return QStringLiteral("select * from A4 where ") + where + QStringLiteral(" order by year, month, pzh, ") +
           VoucherLineOrder();
}

// The order of this table matters beyond looks. The window addresses jfsl, jfdj, dfsl and dfdj as
// four columns in a row from kScPz1QtyCol, and QuantityTitles returns its titles in that same
// order, so these four must stay together and a column added before them moves that constant.
std::vector<DBGrid::Column> VoucherListColumns() {
    using F = DBGrid::Form;
    const struct {
        const char* field;
        const char* title;  // null: the field's name
        int width;
        F form;
    } table[] = {{"year", "年", 40, F::Text},
                 {"month", "月", 30, F::Text},
                 {"day", "日", 30, F::Text},
                 {"pzh", "凭证号", 40, F::Text},
                 {"fjs", "附件数", 40, F::Text},
                 {"zy", "摘要", 180, F::Text},
                 {"kjdm", "会计科目代码", 60, F::Text},
                 {"kjkmmc", "会计科目名称", 180, F::Text},
                 {"fzkmmc1", "辅助科目名称", 165, F::Text},
                 {"jfje", "借方金额", 90, F::Amount},
                 {"dfje", "贷方金额", 90, F::Amount},
                 {"zdRen", "制单人", 60, F::Text},
                 {"shRen", "审核人", 60, F::Text},
                 {"jfsl", "借方数量", 90, F::Quantity},
                 {"jfdj", "借方单价", 90, F::Quantity},
                 {"dfsl", "贷方数量", 90, F::Quantity},
                 {"dfdj", "贷方单价", 90, F::Quantity},
                 // Carried for the row's colour and details, never shown.
                 {"kjsx", nullptr, 0, F::Text},
                 {"fzdm1", nullptr, 0, F::Text},
                 {"fzsx", nullptr, 0, F::Text},
                 {"fzdm2", nullptr, 0, F::Text},
                 {"fzkmmc2", nullptr, 0, F::Text},
                 {"qtxx1", nullptr, 0, F::Text},
                 {"qtxx2", nullptr, 0, F::Text},
                 {"IsAuto1", nullptr, 0, F::Text},
                 {"IsCheck1", nullptr, 0, F::Text},
                 {"IsJz1", nullptr, 0, F::Text},
                 {"jzRen", nullptr, 0, F::Text},
                 {"zgRen", nullptr, 0, F::Text},
                 {"bz", nullptr, 0, F::Text}};
    std::vector<DBGrid::Column> cols;
    for (const auto& t : table) {
        DBGrid::Column c;
        c.field = QString::fromUtf8(t.field);
        c.title = QString::fromUtf8(t.title ? t.title : t.field);
        c.width = t.width;
        c.form = t.form;
        // Only amounts are right-aligned here; text and quantities keep the alignment a new column
        // starts with.
        if (t.form == F::Amount) c.align = Qt::AlignRight | Qt::AlignVCenter;
        // Codes, names and figures show whole.
        c.fit = t.form != F::Text || c.field == "kjdm" || c.field == "kjkmmc" || c.field == "fzkmmc1";
        cols.push_back(c);
    }
    return cols;
}

// Walks the whole list once and counts lines, not vouchers. It moves the dataset's cursor, so it
// must not run while a caller depends on the current record. An empty list gives zeros.
VoucherListTotals SumVoucherList(plat::Dataset& list) {
    VoucherListTotals t;
    for (list.First(); !list.Eof(); list.Next()) {
        ++t.count;
        t.debit += list.AsFloat("jfje");
        t.credit += list.AsFloat("dfje");
    }
    // The cursor ends on the first record, not on the one it had before the walk.
    list.First();
    // Adding binary amounts leaves tails ("41844552.2199999") that the caption would show.
    t.debit = RoundTo(t.debit, kAmountPlaces);
    t.credit = RoundTo(t.credit, kAmountPlaces);
    return t;
}

QString VoucherListCaption(const VoucherListTotals& t) {
    return QStringLiteral("●记 录 数：") + QString::number(t.count) + QStringLiteral("    ●借方合计：") +
           FloatToStr(t.debit) + QStringLiteral("     ●贷方合计：") + FloatToStr(t.credit);
}

// The shade follows the voucher number, not the row, so the lines of one voucher share a colour
// and consecutive numbers differ: 7 is pale green, 8 white, and automatic vouchers use two cyan
// tones. Testing for != 0 also treats negative odd numbers as odd.
QColor VoucherRowColor(bool isAuto, qint64 pzh) {
    const bool odd = pzh % 2 != 0;
    if (isAuto) return odd ? QColor(224, 255, 255) : QColor(175, 235, 235);
    return odd ? QColor(218, 248, 218) : QColor(Qt::white);
}

// A click on the column already sorted ascending turns it round; any other state starts ascending.
// Clicking "day" repeatedly gives "day ASC", "day DESC", "day ASC". The comparison needs the exact
// text this function built earlier.
QString NextColumnSort(const QString& current, const QString& field) {
    const QString ascending = field + QStringLiteral(" ASC");
    return current == ascending ? field + QStringLiteral(" DESC") : ascending;
}

// Foreign-currency titles need both a subject of attribute 1 and at least one figure other than
// zero in the four fields. A line without figures gets the quantity titles even when its subject
// is a currency one.
QStringList QuantityTitles(const plat::Dataset& line) {
    bool any = false;
    for (const char* f : {"jfsl", "jfdj", "dfsl", "dfdj"}) any = any || line.AsFloat(f) != 0;
    if (any && line.AsInteger("fzsx") == 1)
        return {QStringLiteral("借方外币"), QStringLiteral("借方汇率"), QStringLiteral("贷方外币"),
                QStringLiteral("贷方汇率")};
    return {QStringLiteral("借方数量"), QStringLiteral("借方单价"), QStringLiteral("贷方数量"),
            QStringLiteral("贷方单价")};
}

QString JournalDetails(const plat::Dataset& line) {
    // Only lines of accounts with attribute 2 have journal details. The empty text for others
    // clears what the label showed for the line clicked before.
    if (line.AsInteger("kjsx") != 2) return {};
    return QStringLiteral("日记账信息：●对方单位：") + line.AsString("fzkmmc2") + QStringLiteral("  ●票据名称：") +
           line.AsString("qtxx1") + QStringLiteral("  ●票据号码：") + line.AsString("qtxx2");
}

// ---- The window -----------------------------------------------------------------------------------

TfrmScPz1::TfrmScPz1(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmScPz1"));
    SetCaption(QStringLiteral("凭证一览表"));
    // Width 0 leaves a box without a fixed width, so its layout may stretch it.
    auto edit = [this](const char* name, int width) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        if (width > 0) e->setFixedWidth(width);
        return e;
    };
    auto label = [this](const QString& text) { return new QLabel(text, this); };

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The pages are made without a parent because addTab takes them over.
    auto* conditions = new QWidget;
    auto* results = new QWidget;
    PageControl1->addTab(conditions, QStringLiteral("    查询条件    "));
    PageControl1->addTab(results, QStringLiteral("    查询结果    "));

    cmbZT = new QComboBox(this);
    cmbZT->setObjectName(QStringLiteral("cmbZT"));
    cmbZT->setMinimumWidth(200);
    lblJzYM = new QLabel(this);
    lblJzYM->setObjectName(QStringLiteral("lblJzYM"));
    const PeriodEdit y = MakePeriodEdit(this, "edtY1", "UpDownY1", 1972, 3000, plat::shell::Today().year());
    // The month boxes start at 0 and 12, so left untouched they give month >= 0 and month <= 12,
    // the whole year.
    const PeriodEdit m1 = MakePeriodEdit(this, "edtM1", "UpDownM1", 0, 12, 0);
    const PeriodEdit m2 = MakePeriodEdit(this, "edtM2", "UpDownM2", 0, 12, 12);
    edtY1 = y.edit;
    UpDownY1 = y.upDown;
    edtM1 = m1.edit;
    UpDownM1 = m1.upDown;
    edtM2 = m2.edit;
    UpDownM2 = m2.upDown;
    edtPzh1 = edit("edtPzh1", 80);
    edtPzh2 = edit("edtPzh2", 80);
    edtZY = edit("edtZY", 0);
    btnKM = plat::NamedButton(this, QStringLiteral("btnKM"), QStringLiteral("..."));
    edtKM = edit("edtKM", 0);
    btnFZ = plat::NamedButton(this, QStringLiteral("btnFZ"), QStringLiteral("..."));
    edtFZ = edit("edtFZ", 0);
    edtJF1 = edit("edtJF1", 120);
    edtJF2 = edit("edtJF2", 120);
    edtDF1 = edit("edtDF1", 120);
    edtDF2 = edit("edtDF2", 120);
    btnQuery = plat::NamedButton(this, QStringLiteral("btnQuery"), QStringLiteral("查询"));
    btnPrint = plat::NamedButton(this, QStringLiteral("btnPrint"), QStringLiteral("打印凭证"));
    btnClose = plat::NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"));
    for (QPushButton* b : {btnKM, btnFZ}) b->setFixedWidth(28);

    auto* head = new QLabel(QStringLiteral("请录入查询条件"), conditions);
    head->setObjectName(QStringLiteral("pnlHead"));
    head->setAlignment(Qt::AlignCenter);
    head->setMinimumHeight(30);
    plat::SetPanelColor(head, QColor(211, 211, 211));
    auto* form = new QWidget(conditions);
    form->setObjectName(QStringLiteral("pnlCondition"));
    plat::SetPanelColor(form, QColor(235, 235, 235));
    auto* g = new QGridLayout(form);
    auto rowOf = [&](int r, const QString& caption, QHBoxLayout* h, bool stretch) {
        auto* l = new QLabel(caption, form);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(l, r, 0);
        // The stretch at the end takes the spare width and keeps the widgets of the row to the
        // left.
        if (stretch) h->addStretch(1);
        g->addLayout(h, r, 1);
    };
    auto row = [&](int r, const QString& caption, const QList<QWidget*>& widgets) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : widgets) h->addWidget(w);
        // Rows 4 and 5 are the ones without a stretch: there the name box itself grows beside its
        // 28-pixel button.
        rowOf(r, caption, h, widgets.size() < 2 || r == 0 || r == 2 || r >= 6);
    };
    row(0, QStringLiteral("选择账套："), {cmbZT, lblJzYM});
    rowOf(1, QStringLiteral("时间区段："),
          PeriodRow(form, {{y, QStringLiteral("年")}, {m1, QStringLiteral("月至")}, {m2, QStringLiteral("月")}}), true);
    row(2, QStringLiteral("凭证号："), {edtPzh1, label(QStringLiteral("至")), edtPzh2});
    row(3, QStringLiteral("摘要中含有："), {edtZY});
    row(4, QStringLiteral("会计科目名称中含有："), {btnKM, edtKM});
    row(5, QStringLiteral("辅助科目名称中含有："), {btnFZ, edtFZ});
    row(6, QStringLiteral("借方金额："), {edtJF1, label(QStringLiteral("至")), edtJF2});
    row(7, QStringLiteral("贷方金额："), {edtDF1, label(QStringLiteral("至")), edtDF2});
    g->setColumnStretch(1, 1);
    auto* strip = new QWidget(conditions);
    strip->setObjectName(QStringLiteral("pnlStrip"));
    plat::SetPanelColor(strip, QColor(211, 211, 211));
    auto* c = new QVBoxLayout(conditions);
    c->addWidget(head);
    c->addWidget(form);
    c->addWidget(strip, 1);
    c->addLayout(plat::ButtonRow({btnQuery, btnPrint, btnClose}));

    auto* banner = new QLabel(QStringLiteral("　　○点击列头可排序，再次点击可反向排序"), results);
    chkDspALL = new QCheckBox(QStringLiteral("显示数量或外币数据"), results);
    chkDspALL->setObjectName(QStringLiteral("chkDspALL"));
    chkDspALL->setChecked(true);
    DBGrid1 = new DBGrid(results);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->verticalHeader()->setDefaultSectionSize(30);
    DBGrid1->horizontalHeader()->setFixedHeight(30);
    DBGrid1->setStyleSheet(QStringLiteral("QTableView::item:selected { background: rgb(192,220,192); color: black; }"));
    DBGrid1->setToolTip(QStringLiteral("双击显示相关凭证；\n\n右击某格子可将该格子内容复制到粘贴板"));
    lblQT1 = new QLabel(results);
    lblQT1->setObjectName(QStringLiteral("lblQT1"));
    pnlBottom = new QLabel(results);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    btnToXls = plat::NamedButton(results, QStringLiteral("btnToXls"), QStringLiteral("导出到Excel"));
    auto* top = new QHBoxLayout;
    top->addWidget(banner, 1);
    top->addWidget(chkDspALL);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(pnlBottom, 1);
    bottom->addWidget(btnToXls);
    auto* r = new QVBoxLayout(results);
    r->addLayout(top);
    r->addWidget(DBGrid1, 1);
    r->addWidget(lblQT1);
    r->addLayout(bottom);

    auto* all = new QVBoxLayout(this);
    all->addWidget(PageControl1);
    // The size has to be set before the next statement takes it as the minimum.
    resize(900, 560);
    // The layout follows a resize, never below the size the window was made with.
    setMinimumSize(size());
    setToolTip(kOutputWindowHint);

    DBGrid1->SetColumns(VoucherListColumns());
    // The grid asks this for each line it colours; an IsAuto1 of "是" marks an automatic voucher.
    DBGrid1->RowColor = [](const plat::Dataset& line) {
        return VoucherRowColor(line.AsString("IsAuto1") == QStringLiteral("是"), line.AsLargeInt("pzh"));
    };

    // activated reports only a choice made by the user, so filling the box and setting its index
    // to -1 below do not run cmbZTSelect.
    connect(cmbZT, &QComboBox::activated, this, [this] { cmbZTSelect(); });
    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    connect(btnToXls, &QPushButton::clicked, this, [this] { btnToXlsClick(); });
    connect(btnKM, &QPushButton::clicked, this, [this] { btnKMClick(); });
    connect(btnFZ, &QPushButton::clicked, this, [this] { btnFZClick(); });
    connect(chkDspALL, &QCheckBox::clicked, this, [this] { chkDspALLClick(); });
    connect(DBGrid1, &DBGrid::TitleClicked, this, [this](int col) { DBGrid1TitleClick(col); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    CheckWhenLeft(this, edtY1, [this] { return edtY1Exit(); });
    CheckWhenLeft(this, edtM1, [this] { return edtM1Exit(); });
    CheckWhenLeft(this, edtM2, [this] { return edtM2Exit(); });
    // Clicks on the up-down buttons change the end month without the focus having to leave edtM2,
    // so they are checked by a filter of their own.
    UpDownM2->installEventFilter(this);
    // Mouse events of an item view arrive at its viewport, so a filter on the grid itself would
    // miss them.
    DBGrid1->viewport()->installEventFilter(this);
    AddEnterOrder({edtY1, edtM1, edtM2, edtPzh1, edtPzh2, edtZY, edtJF1, edtJF2, edtDF1, edtDF2}, true);

    ActivateFirstLayout();
    KeyPreview = true;
    PageControl1->setCurrentIndex(0);
    FillZtComboBox(dsZtScPz1, cmbZT, true);
    // No set is preselected. m_dbName stays empty until the user picks one, and SetChosen is false
    // until then.
    cmbZT->setCurrentIndex(-1);
    DBGrid1->hide();
}

// FormClose may already have run when the window was closed, so it has to bear a second call. The
// global pointer is cleared only if it still names this window.
TfrmScPz1::~TfrmScPz1() {
    FormClose();
    if (frmScPz1 == this) frmScPz1 = nullptr;
}

void TfrmScPz1::FormClose() {
    // The grid must drop its pointer before CloseQuery ends the dataset behind it.
    DBGrid1->SetDataset(nullptr);
    CloseQuery(m_list);
    CloseQuery(dsZtScPz1);
    CloseQuery(Sel2DataSet);
    // The print settings window is shared through a global; it is deleted only when this window is
    // its parent, so one opened from elsewhere survives.
    if (frmPrintSet2 && frmPrintSet2->parentWidget() == this) {
        delete frmPrintSet2;
        frmPrintSet2 = nullptr;
    }
    FreeSelectKm2();
    FreeSelect2();
    if (frmCalc && frmCalc->parentWidget() == this) delete frmCalc;
}

// An entry in the box is not enough: cmbZTSelect empties m_dbName when the database file is
// missing, and the set then counts as not chosen although its name is still displayed.
bool TfrmScPz1::SetChosen() const { return cmbZT->currentIndex() >= 0 && !m_dbName.isEmpty(); }

void TfrmScPz1::cmbZTSelect() {
    // FindZtRow also has to leave dsZtScPz1 on the row of the chosen set, because the fields below
    // are read from the current record.
    if (cmbZT->currentIndex() < 0 || !FindZtRow(dsZtScPz1, cmbZT->currentText())) return;
    plat::Dataset& zt = *dsZtScPz1;
    m_dbName = zt.AsString("dbname").trimmed();
    m_beginYear = zt.AsInteger("beginYear");
    m_beginMonth = zt.AsInteger("beginMonth");
    m_jzYear = zt.AsInteger("jzYear");
    m_jzMonth = zt.AsInteger("jzMonth");
    m_dwmc = zt.AsString("dwmc").trimmed();
    // The search year starts at the set's bookkeeping year, replacing whatever was typed for the
    // set chosen before.
    edtY1->setText(QString::number(m_jzYear));
    // The check comes after the fields are read, so the label still shows the periods of a set
    // whose file is missing.
    if (!ZtDbFileExists(m_dbName, true)) m_dbName.clear();
    lblJzYM->setText(QStringLiteral("[启用年月:%1.%2;记账年月:%3.%4]")
                         .arg(m_beginYear)
                         .arg(m_beginMonth)
                         .arg(m_jzYear)
                         .arg(m_jzMonth));
}

// The values are matched to the fields of VoucherListInput by position. All are strings, so a
// swapped pair would compile and silently search the wrong field.
VoucherListInput TfrmScPz1::Input() const {
    return {edtM1->text(), edtM2->text(),  edtPzh1->text(), edtPzh2->text(), edtZY->text(), edtKM->text(),
            edtFZ->text(), edtJF1->text(), edtJF2->text(),  edtDF1->text(),  edtDF2->text()};
}

// Runs the search in two stages: check the input and open the new query in a local variable, then
// swap it in. Up to the swap any failure leaves grid, totals and the open page as they were.
void TfrmScPz1::btnQueryClick() {
    if (!SetChosen()) {
        plat::ShowMessage(kChooseSet);
        return;
    }
    const VoucherListCondition c = BuildVoucherListCondition(Input());
    if (!c.ok) {
        plat::ShowMessage(c.message);
        return;
    }
    // A query that fails leaves the previous results where they are.
    Query list;
    // The year is not part of the where clause; it goes to OpenQueryArgs separately as the last
    // argument.
    if (!OpenQueryArgs(list, m_dbName, VoucherListSql(c.where), c.binds, QStringLiteral("0"), QStringLiteral("z"),
                       edtY1->text()))
        return;
    // The move below ends the old query, so the grid has to let go of it first.
    DBGrid1->SetDataset(nullptr);
    m_list = std::move(list);
    m_condition = c.where;
    // Building the columns anew brings back the plain quantity titles, which a click on a currency
    // line may have replaced.
    DBGrid1->SetColumns(VoucherListColumns());
    DBGrid1->SetDataset(m_list.get());
    // The fresh columns know nothing of the checkbox, so its state is applied again after each
    // search.
    for (int col = kScPz1QtyCol; col < kScPz1QtyCol + 4; ++col) DBGrid1->SetColumnShown(col, chkDspALL->isChecked());
    DBGrid1->show();
    lblQT1->clear();
    // Needs the new m_list in place; the walk for the totals leaves the list on its first record.
    ShowTotals();
    PageControl1->setCurrentIndex(1);
}

void TfrmScPz1::ShowTotals() {
    if (m_list && m_list->Active()) pnlBottom->setText(VoucherListCaption(SumVoucherList(*m_list)));
}

void TfrmScPz1::chkDspALLClick() {
    // With no lines there is nothing to switch. The next search reads the box itself, so the
    // choice is not lost.
    if (!m_list || !m_list->Active() || m_list->IsEmpty()) return;
    for (int col = kScPz1QtyCol; col < kScPz1QtyCol + 4; ++col) DBGrid1->SetColumnShown(col, chkDspALL->isChecked());
}

void TfrmScPz1::DBGrid1TitleClick(int col) {
    // The column number comes from the grid's signal and is used as an index below, hence the
    // check against both ends.
    if (!m_list || !m_list->Active() || col < 0 || col >= int(DBGrid1->Columns().size())) return;
    m_list->SetSort(NextColumnSort(m_list->Sort(), DBGrid1->Columns()[size_t(col)].field));
    DBGrid1->Refresh();
}

void TfrmScPz1::DBGrid1MouseUp(Qt::MouseButton button) {
    // ToCurrentRecord moves the dataset to the grid's current row. The details and titles below
    // are read from m_list and would describe another line if that step failed.
    if (!m_list || !m_list->Active() || m_list->IsEmpty() || !DBGrid1->ToCurrentRecord()) return;
    lblQT1->setText(JournalDetails(*m_list));
    const QStringList titles = QuantityTitles(*m_list);
    // The four titles apply to the whole columns but follow the line clicked last: a currency line
    // turns them into foreign amount and rate, a goods line turns them back.
    for (int i = 0; i < 4; ++i) DBGrid1->SetColumnTitle(kScPz1QtyCol + i, titles[i]);
    // Every button refreshes details and titles; only the right one goes on to take the cell's
    // text.
    if (button != Qt::RightButton) return;
    const QModelIndex at = DBGrid1->currentIndex();
    AddToCalculatorOrCopy(DBGrid1->DisplayText(at.column(), at.row()).trimmed());
}

// Opens the voucher of the current line. Year, month and number together identify it, so a line
// lacking one of them opens nothing.
void TfrmScPz1::DBGrid1DblClick() {
    if (!SetChosen() || !m_list || !m_list->Active() || !DBGrid1->ToCurrentRecord()) return;
    const QString y = m_list->AsString("year"), m = m_list->AsString("month"), pzh = m_list->AsString("pzh");
    if (y.isEmpty() || m.isEmpty() || pzh.isEmpty()) return;
    ShowVoucher(this, cmbZT->currentText(), m_dbName, y, m, pzh);
}

void TfrmScPz1::btnToXlsClick() {
    if (!SetChosen()) return;
    // Exports the grid's view, under a file name that begins with the chosen set's name.
    ExportDBGridToXls(DBGrid1->View(), cmbZT->currentText() + QStringLiteral("_凭证一览表.xlsx"));
}

// Needs a chosen set but no search: the settings window gets the year, the first month and the
// number range straight from the boxes.
void TfrmScPz1::btnPrintClick() {
    if (!SetChosen()) {
        plat::ShowMessage(kChooseOneSet);
        return;
    }
    ShowVoucherPrintSettings(this, m_dbName, cmbZT->currentText(), m_dwmc, edtY1->text(), edtM1->text(),
                             edtPzh1->text(), edtPzh2->text());
}

// Lets the user pick an account name in a modal window. Request and answer travel through the
// SelKm globals, so these must be filled before ShowModal and read right after it.
void TfrmScPz1::btnKMClick() {
    if (!SetChosen()) {
        plat::ShowMessage(kChooseOneSet);
        return;
    }
    // Created on first use and kept for later picks; FormClose frees it.
    if (!frmSelectKm2) frmSelectKm2 = new TfrmSelectKm2();
    SelKmDbName = m_dbName;
    SelKmZtName = cmbZT->currentText();
    // Reset so that closing the window without a choice cannot pass for the answer of an earlier
    // pick. In that case the name box is emptied.
    SelKmOK = false;
    SelKmReload = true;
    frmSelectKm2->ShowModal();
    if (SelKmOK && SelKmDataSet) edtKM->setText(SelKmDataSet->AsString("mc"));
    else edtKM->clear();
}

// Works like btnKMClick, but the selection window is a general one: the caller supplies the SQL
// and says which fields serve for search, name and key.
void TfrmScPz1::btnFZClick() {
    if (!SetChosen()) {
        plat::ShowMessage(kChooseOneSet);
        return;
    }
    if (!frmSelect2) frmSelect2 = new TfrmSelect2();
    Sel2Context = QStringLiteral("other");
    Sel2ZtName = cmbZT->currentText();
    Sel2DbName = m_dbName;
    Sel2Sql = QStringLiteral("SELECT * FROM fzkmGL_sx_all");
    // Settings this pick does not use are cleared, because the globals may still hold those of
    // another caller.
    Sel2Param1.clear();
    Sel2Param2.clear();
    Sel2CodeField.clear();
    Sel2PyField = QStringLiteral("py");
    Sel2WbField = QStringLiteral("wb");
    Sel2NameField = QStringLiteral("mc");
    Sel2AttrField.clear();
    Sel2KeyField = QStringLiteral("bh1");
    Sel2OK = false;
    // The result of an earlier pick is closed before the window opens, so that only a new one can
    // be read afterwards.
    CloseQuery(Sel2DataSet);
    frmSelect2->ShowModal();
    if (Sel2OK && Sel2DataSet) edtFZ->setText(Sel2DataSet->AsString("mc"));
    else edtFZ->clear();
}

bool TfrmScPz1::edtY1Exit() { return CheckYearText(edtY1->text()); }

bool TfrmScPz1::edtM1Exit() { return CheckFloatRange(QStringLiteral("起始月"), edtM1->text().trimmed(), 0, 12); }

// The end month is checked together with the start month, so the outcome also depends on what
// edtM1 holds at that moment.
bool TfrmScPz1::edtM2Exit() { return CheckEndMonth(edtM1->text(), edtM2->text().trimmed(), 0); }

// Returning true swallows the key. The keys common to the output windows are tried first; after
// that only typing in the four amount boxes is filtered.
bool TfrmScPz1::PreviewKey(QKeyEvent* event) {
    if (OutputWindowKey(this, event, {edtY1, edtPzh1, edtPzh2, edtM1, edtM2})) return true;
    auto* ed = qobject_cast<QLineEdit*>(focusWidget());
    if (event->type() == QEvent::KeyPress && ed && QList<QLineEdit*>{edtJF1, edtJF2, edtDF1, edtDF2}.contains(ed) &&
        !event->text().isEmpty() && event->text().at(0).isPrint()) {
        QChar k = event->text().at(0);
        // A null character back from the filter means that the typed one does not fit the number,
        // so the key is swallowed.
        return FilterNumberKey(ed, k, kNumDecimal, 2).isNull();
    }
    return false;
}

bool TfrmScPz1::eventFilter(QObject* watched, QEvent* event) {
    // A failed check puts the user back into the end month box to correct it.
    if (watched == UpDownM2 && event->type() == QEvent::MouseButtonRelease && !edtM2Exit()) edtM2->setFocus();
    if (watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QModelIndex at = DBGrid1->indexAt(me->position().toPoint());
        // The cell under the mouse becomes current first, because DBGrid1MouseUp works on the
        // current row and column. A release outside the cells keeps the current one.
        if (at.isValid()) DBGrid1->setCurrentIndex(at);
        DBGrid1MouseUp(me->button());
    }
    // The event is passed on after the extra work, so the grid and the up-down control still react
    // to it as usual.
    return plat::Form::eventFilter(watched, event);
}

}  // namespace lg
