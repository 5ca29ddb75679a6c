#include "period/formula/MyFuns_List.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyPubFuns.h"
#include "core/MyStringGrid.h"
#include "core/MyToXls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"

namespace lg {

namespace {

QList<FunsListRow> BuildCatalogue() {
    QList<FunsListRow> t;
    auto row = [&t](const QString& name, const QString& time, const QString& content, bool common = false,
                    const QString& remark = {}) {
        t.append({name, time, content, common, remark});
    };
    const QString quarter = QStringLiteral("时间跨度不能早于启用年月");
    // lg(code, kind): the fetch codes and their periods.
    const struct {
        const char* code;
        const char* time;
        const char* content;
        bool common;
    } kinds[] = {{" 1", "本年、年初", "余额", true},
                 {" 2", "本年、本月", "发生额(借方)", true},
                 {" 3", "本年、本月", "发生额(贷方)", true},
                 {" 4", "本年、一月至本月", "发生额(借方)", true},
                 {" 5", "本年、一月至本月", "发生额(贷方)", true},
                 {" 6", "本年、本月月末", "余额", true},
                 {" 7", "上年、年初", "余额", false},
                 {" 8", "上年、本月", "发生额(借方)", false},
                 {" 9", "上年、本月", "发生额(贷方)", false},
                 {"10", "上年、一月至本月", "发生额(借方)", false},
                 {"11", "上年、一月至本月", "发生额(贷方)", false},
                 {"12", "上年、本月月末", "余额", false},
                 {"13", "本年、本月月初", "余额", false},
                 {"14", "本年、上月", "发生额(借方)", false},
                 {"15", "本年、上月", "发生额(贷方)", false},
                 {"16", "上年、全年", "发生额(借方)", false},
                 {"17", "上年、全年", "发生额(贷方)", false},
                 {"32", "本年、本季度", "发生额(借方)", false},
                 {"33", "本年、本季度", "发生额(贷方)", false},
                 {"62", "上年、本季度", "发生额(借方)", false},
                 {"63", "上年、本季度", "发生额(贷方)", false}};
    for (const auto& k : kinds) {
        const QString code = QString::fromUtf8(k.code);
        const bool isQuarter = code.toInt() >= 32;
        row(QStringLiteral("? lg(会计科目代码, %1)").arg(code.size() == 1 ? " " + code : code),
            QString::fromUtf8(k.time), QString::fromUtf8(k.content), k.common, isQuarter ? quarter : QString());
    }
    for (const char* sign : {"1", "2", "3"}) {
        const QString s = QString::fromUtf8(sign);
        const QString what = s == "1" ? QStringLiteral("（分析至每个辅助科目）余额>0才取出，否则为0")
                             : s == "2" ? QStringLiteral("（分析至每个辅助科目）余额<0才取出，否则为0")
                                        : QStringLiteral("（分析至每个辅助科目）余额<0才取出并转为正数，否则为0");
        row(QStringLiteral("? lg(会计科目代码,") + s + QStringLiteral("06)"), QStringLiteral("本年、本月月末"), what,
            false, QStringLiteral("上述所有取余额的代号：1/6/7/12/13，加上") + s + QStringLiteral("00均具有该特性"));
    }
    const QString byMonth = QStringLiteral("年、月由取数月份决定");
    row(QStringLiteral("? lg(会计科目代码,  2, 取数月份)"), byMonth, QStringLiteral("发生额(借方)"), false,
        QStringLiteral("取数月份：0表示本月；1表示本年1月、2表示本年2月、、、若大于当月则取数为0；-1表示上月、-"
                       "2表示上上月、、、"));
    row(QStringLiteral("? lg(会计科目代码,  3, 取数月份)"), byMonth, QStringLiteral("发生额(贷方)"), false,
        QStringLiteral("取数月份：同上"));
    row(QStringLiteral("? lg(会计科目代码,  4, 取数月份)"), byMonth, QStringLiteral("一月至取数月份的发生额(借方)"),
        false, QStringLiteral("取数月份：同上"));
    row(QStringLiteral("? lg(会计科目代码,  5, 取数月份)"), byMonth, QStringLiteral("一月至取数月份的发生额(贷方)"),
        false, QStringLiteral("取数月份：同上"));
    row(QStringLiteral("? lg(会计科目代码,  6, 取数月份)"), byMonth, QStringLiteral("取数月份月末的余额"), false,
        QStringLiteral("取数月份：同上"));
    const QString sameMonth = QStringLiteral("取数月份：同上，为 0 表示本月");
    row(QStringLiteral("? lg(会计科目代码,  2～6, 取数月份, 金额1)"), sameMonth,
        QStringLiteral(">=金额1 ，才取出；2～6即2,3,4,5,6之一，含义同上"), false,
        QStringLiteral("如：? lg(5001或5002,2,0,30000) 表示：金额大于等于：30000 才取出"));
    row(QStringLiteral("? lg(会计科目代码,  2～6, 取数月份, 金额1, 金额2)"), sameMonth,
        QStringLiteral(">=金额1 且 <金额2，才取出；2～6即2,3,4,5,6之一，含义同上"), false,
        QStringLiteral("如：? lg(5001或5002,2,0,3000,8000) 表示：金额在：3000～8000才取出"));
    row(QStringLiteral("? lg(会计科目代码,  2～6, 取数月份, 金额1, 金额2)"), sameMonth,
        QStringLiteral("若 金额1 >= 金额2，则只取出大于 金额1 的部分"), false,
        QStringLiteral("如：? lg(5001或5002,2,0,3000,1)，若本来是5000，只取出 5000-3000=2000"));
    row(QStringLiteral("? lg(会计科目代码1或会计科目代码2或...,  取数代号)"), {},
        QStringLiteral("能够以 或 连接几个会计科目代码的，只能用在所有的 ?lg() 公式中"), false,
        QStringLiteral("如：? lg(5001或5002或53,5)，取出以 5001或5002或53　这些代码打头的科目的贷方累计金额"));
    // The single auxiliary subject.
    const QString sameKinds = QStringLiteral("取数代号　与　lg() 中的 1、2、、、完全相同");
    row(QStringLiteral("? 辅助金额(会计科目代码, 辅助科目名称, 取数代号)"), {}, QStringLiteral("取单个辅助科目的金额"),
        false, sameKinds);
    row(QStringLiteral("? 辅助数量(会计科目代码, 辅助科目名称, 取数代号)"), {}, QStringLiteral("取单个辅助科目的数量"),
        false, sameKinds);
    row(QStringLiteral("? 辅助单价(会计科目代码, 辅助科目名称, 取数代号)"), {},
        QStringLiteral("取单个辅助科目的单价(金额÷数量)"), false, sameKinds);
    const QString prefix = QStringLiteral("辅助科目的前几位只要与公式中[辅助科目名称]符合即可");
    const QString monthAsElsewhere = QStringLiteral("取数月份：同其他地方的含义");
    row(QStringLiteral("? 辅助金额(会计科目代码, 辅助科目名称, 取数代号, 取数月份, 1)"), {}, prefix, false,
        monthAsElsewhere);
    row(QStringLiteral("? 辅助数量(会计科目代码, 辅助科目名称, 取数代号, 取数月份, 1)"), {}, prefix, false,
        monthAsElsewhere);
    row(QStringLiteral("? 辅助单价(会计科目代码, 辅助科目名称, 取数代号, 取数月份, 1)"), {}, prefix, false,
        monthAsElsewhere);
    // Cash flow: the name, padded as the catalogue aligns it, and its period.
    const struct {
        const char* name;
        const char* time;
        bool commonIn;
    } cash[] = {{"本年本月现金%1(      ", "本年、本月", false},   {"本年一月至本月现金%1(", "本年、一月至本月", false},
                {"本年本季度现金%1(    ", "本年、本季度", false}, {"本年上月现金%1(      ", "本年、上月", false},
                {"上年本月现金%1(      ", "上年、本月", false},   {"上年一月至本月现金%1(", "上年、一月至本月", false},
                {"上年本季度现金%1(    ", "上年、本季度", false}, {"上年全年现金%1(      ", "上年、全年", true}};
    for (const char* way : {"流入", "流出"}) {
        const QString w = QString::fromUtf8(way);
        bool first = true;
        for (const auto& c : cash) {
            row("? " + QString::fromUtf8(c.name).arg(w) + QStringLiteral("科目1,科目2,...)"), QString::fromUtf8(c.time),
                QStringLiteral("现金") + w, c.commonIn && w == QStringLiteral("流入"),
                first
                    ? QStringLiteral("科目1,科目2,... 为对方科目代码的开头，取与货币性科目(现金、银行存款等)对应的%1额")
                          .arg(w)
                    : QString());
            first = false;
        }
    }
    // Account flow.
    const struct {
        const char* name;
        const char* time;
    } flow[] = {{"本年本月科目流动(      ", "本年、本月"},       {"本年一月至本月科目流动(", "本年、一月至本月"},
                {"本年本季度科目流动(    ", "本年、本季度"},     {"上年本月科目流动(      ", "上年、本月"},
                {"上年一月至本月科目流动(", "上年、一月至本月"}, {"上年本季度科目流动(    ", "上年、本季度"},
                {"上年全年科目流动(      ", "上年、全年"}};
    bool firstFlow = true;
    for (const auto& f : flow) {
        row("? " + QString::fromUtf8(f.name) + QStringLiteral("贷：科目1,借：科目2)"), QString::fromUtf8(f.time),
            QStringLiteral("两个科目间的流动额"), false,
            firstFlow ? QStringLiteral("借：科目A  30.58  贷：科目B  30.58，则：?科目流动(科目B,科目A) 取出 30.58，"
                                       "?科目流动(科目A,科目B) 取出 0")
                      : QString());
        firstFlow = false;
    }
    // Texts and dates.
    row(QStringLiteral("? km(代码)"), {}, QStringLiteral("会计科目(本级)名称"));
    row(QStringLiteral("? km(代码,1)"), {}, QStringLiteral("会计科目名称，带上一级名称，例：银行存款－工行"));
    row(QStringLiteral("? km(代码,2)"), {}, QStringLiteral("会计科目名称，带上两级名称"));
    row(QStringLiteral("? km(代码,3)"), {}, QStringLiteral("会计科目名称，带上三级名称"));
    row(QStringLiteral("? 单位()"), {}, QStringLiteral("例：××公司"), true);
    row(QStringLiteral("? 单位2()"), {}, QStringLiteral("例：编制单位：××公司"), true);
    row(QStringLiteral("? 主管()"), {}, QStringLiteral("单位负责人，例：张三"));
    row(QStringLiteral("? 会计()"), {}, QStringLiteral("会计主管，例：李四"));
    row(QStringLiteral("? 年()"), {}, QStringLiteral("例：2007年"), true,
        QStringLiteral("?年(1) 输出不带 [年]字 ：2015"));
    row(QStringLiteral("? 月()"), {}, QStringLiteral("例：7月"), false, QStringLiteral("?月(1) 输出不带 [月]字 ：7"));
    row(QStringLiteral("? 日()"), {}, QStringLiteral("例：31日"), false, QStringLiteral("?日(1) 输出不带 [日]字 ：31"));
    row(QStringLiteral("? 年月()"), {}, QStringLiteral("例：2007年5月"), true);
    row(QStringLiteral("? 年月(移动月数)"), {},
        QStringLiteral("例：年月(-1)   返回上个月份，如：2007年4月；可以取值 0,-1,-2,...,-11"));
    row(QStringLiteral("? 年月(移动月数,1)"), {},
        QStringLiteral("例：年月(-1,1) 如果年份还是本年，那么只返回月份，如：5月"));
    row(QStringLiteral("? 年月日()"), {}, QStringLiteral("例：2007年5月31日"));
    row(QStringLiteral("? 季度()"), {}, QStringLiteral("例：2007年第二季度"));
    // Auxiliary name sequences.
    const char* const fzKinds[] = {"户头", "实物", "项目", "部门", "单位", "固定资产"};
    for (int form = 0; form < 3; ++form)
        for (const char* kind : fzKinds) {
            const QString k = QString::fromUtf8(kind);
            const QString args = form == 0   ? k
                                 : form == 1 ? k + QStringLiteral(",行数")
                                             : k + QStringLiteral(",行数,会计代码串");
            QString content = form == 0   ? QStringLiteral("取得%1名称列表、多行").arg(k)
                              : form == 1 ? QStringLiteral("同上；限制取得行数：1--500")
                                          : QStringLiteral("同上；只取在会计代码串所列科目中用过的%1").arg(k);
            QString remark;
            if (form == 0 && k == QStringLiteral("户头"))
                remark = QStringLiteral("与所有[名称序列]相对应的还有[备注序列]、[计量单位序列]");
            else if (form == 0 && k == QStringLiteral("实物"))
                remark = QStringLiteral("与所有[序列]相对应的还有[横向序列]");
            else if (form == 1) remark = QStringLiteral("例：? 辅助科目名称序列(%1, 50)").arg(k);
            else if (form == 2) remark = QStringLiteral("例：? 辅助科目名称序列(%1, 50, 1122或2202)").arg(k);
            row(QStringLiteral("? 辅助科目名称序列(%1)").arg(args), {}, content, false, remark);
        }
    // Auxiliary value sequences.
    const QString kindAsLg = QStringLiteral("取数代号：与lg()中的第二个参数含义相同");
    const struct {
        const char* what;
        const char* args;
        int form;
    } fzValues[] = {{"金额", "会计科目代码,取数代号", 0},
                    {"金额", "会计科目代码,取数代号,行数", 1},
                    {"金额", "会计科目代码,取数代号,行数,会计代码串", 2},
                    {"数量", "会计科目代码,取数代号", 0},
                    {"数量", "会计科目代码,取数代号,行数", 1},
                    {"数量", "会计科目代码,取数代号,行数,会计代码串", 2},
                    {"单价", "会计科目代码,取数代号", 0},
                    {"单价", "会计科目代码,取数代号,行数,会计代码串", 2}};
    for (const auto& v : fzValues) {
        const QString what = QString::fromUtf8(v.what);
        const QString content = v.form == 0 ? QStringLiteral("取得某会计科目下的各个辅助科目的%1、多行").arg(what)
                                : v.form == 1 ? QStringLiteral("同上；限制取得行数：1--500")
                                              : QStringLiteral("同上；辅助科目与名称序列(会计代码串)的各行对齐");
        const QString example = v.form == 0   ? QStringLiteral("例：辅助科目%1序列(1122,6)").arg(what)
                                : v.form == 1 ? QStringLiteral("例：辅助科目%1序列(1122,6,50)").arg(what)
                                              : QStringLiteral("例：辅助科目%1序列(1122,6,50,1122或2202)").arg(what);
        row(QStringLiteral("? 辅助科目%1序列(%2)").arg(what, QString::fromUtf8(v.args)), kindAsLg, content, false,
            example);
    }
    // Account sequences.
    const char* const kjWhat[] = {"名称", "代码", "方向", "金额"};
    for (const char* w : kjWhat) {
        const QString what = QString::fromUtf8(w);
        row(QStringLiteral("? 会计科目%1序列()").arg(what), {}, QStringLiteral("取得所有会计科目的%1、多行").arg(what),
            false, QStringLiteral("例：会计科目%1序列()").arg(what));
    }
    const QString levels = QStringLiteral("过滤科目=5602,取数级别=2 表示取 5602 下面级别小于等于 2 的科目");
    for (int i = 0; i < 3; ++i) {
        const QString what = QString::fromUtf8(kjWhat[i]);
        row(QStringLiteral("? 会计科目%1序列( 过滤科目=具体代码,取数级别=1~5)").arg(what), levels, {}, false,
            QStringLiteral("例：会计科目%1序列(过滤科目=5602,取数级别=2)").arg(what));
    }
    row(QStringLiteral("? 会计科目金额序列( 过滤科目=具体代码,取数级别=1~5,取数代号=?,取数月份=-1~-11/1~12)"),
        QStringLiteral("取数代号=? 该 ? 与 lg() 公式中的代号相同；"),
        QStringLiteral("取数月份=? 仅当 取数代号=2/3/4/5/6 时有效，-1~11表示往前移动几个月，1~12表示具体的月份"), false,
        QStringLiteral("例：会计科目金额序列(取数代号=2,取数月份=-1) 表示取上个月的借方发生额"));
    // Auxiliary sequences 2.
    const QString severalOr = QStringLiteral("可以多个‘或’");
    const QString used = QStringLiteral("取得 代码1 或 代码2 有使用过的那些辅助科目");
    const QString aligned = QStringLiteral("过滤科目=  必须和名称序列2　完全一样才能对齐");
    const QString code1 =
        QStringLiteral("取得 代码1 的数据，具体数据由 取数代号=? 确定，取数代号=?　与 lg() 中的代号含义一样");
    const QString years = QStringLiteral("过滤年份=1 表示只取得今年有数据的那些辅助科目，2表示去年和今年");
    const QString filtered = QStringLiteral("过滤科目=代码1 或 代码2，过滤行数＝?, 过滤年份＝1/2");
    row(QStringLiteral("? 辅助科目名称序列2(过滤科目=代码1 或 代码2)"), severalOr, used, false,
        QStringLiteral("与所有[名称序列2]相对应的还有[备注序列2]、[计量单位序列2]"));
    row(QStringLiteral("? 辅助科目金额序列2(过滤科目=代码1 或 代码2, 取数科目=代码1, 取数代号=?)"), aligned, code1,
        false, QStringLiteral("与所有[金额序列2]相对应的还有[数量序列2]"));
    row(QStringLiteral("? 辅助科目名称序列2(%1)").arg(filtered), years, {});
    row(QStringLiteral("? 辅助科目金额序列2(%1, 取数科目=代码1, 取数代号=?,取数月份=-1~-11/1~12)").arg(filtered),
        aligned, QStringLiteral("同上；取数月份=? 含义与会计科目金额序列中的一样"), false,
        QStringLiteral("过滤科目、过滤行数、过滤年份必须和名称序列2　完全一样才能对齐"));
    row(QStringLiteral("? 辅助科目单价序列2(过滤科目=代码1 或 代码2, 取数科目=代码1, 取数代号=?)"), aligned,
        QStringLiteral("取得 代码1 下各辅助科目的单价(金额÷数量)"), false, QStringLiteral("与名称序列2的各行对齐"));
    row(QStringLiteral("? 辅助科目单价序列2(%1, 取数科目=代码1, 取数代号=?,取数月份=-1~-11/1~12)").arg(filtered),
        aligned, QStringLiteral("同上；取数月份=? 含义与会计科目金额序列中的一样"), false,
        QStringLiteral("过滤科目、过滤行数、过滤年份必须和名称序列2　完全一样才能对齐"));
    return t;
}

const QStringList kTitles = {QStringLiteral("行号"),     QStringLiteral("公式名称"), QStringLiteral("提取时间"),
                             QStringLiteral("提取内容"), QStringLiteral("常用"),     QStringLiteral("备注")};
const int kWidths[] = {40, 450, 250, 380, 40, 800};

}  // namespace

const QList<FunsListRow>& FunsCatalogue() {
    static const QList<FunsListRow> kRows = BuildCatalogue();
    return kRows;
}

TfrmFuns_List::TfrmFuns_List(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmFuns_List"));
    SetCaption(QStringLiteral("财务公式一览表"));
    StringGrid1 = new plat::StringGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    lblSort = new QLabel(QStringLiteral("（可点击各列列头排序）"), this);
    lblSort->setObjectName(QStringLiteral("lblSort"));
    toXLS = plat::NamedButton(this, QStringLiteral("toXLS"), QStringLiteral("导出到 Excel"));
    auto* top = new QHBoxLayout;
    top->addWidget(lblSort);
    top->addStretch();
    top->addWidget(toXLS);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(StringGrid1, 1);
    connect(toXLS, &QPushButton::clicked, this, &TfrmFuns_List::toXLSClick);
    StringGrid1->viewport()->installEventFilter(this);
    FormCreate();
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmFuns_List::FormCreate() {
    m_createdClient = size();
    plat::StringGrid* g = StringGrid1;
    g->setVisible(false);
    g->SetColCount(int(kTitles.size()));
    g->SetRowCount(int(FunsCatalogue().size()) + 1);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetDefaultRowHeight(30);
    g->SetEditable(false);
    g->Clear();
    for (int c = 0; c < kTitles.size(); ++c) {
        g->SetCells(c, 0, kTitles[c]);
        if (QTableWidgetItem* it = g->item(0, c)) it->setTextAlignment(Qt::AlignCenter);
        g->SetColWidths(c, kWidths[c]);
    }
    const QList<FunsListRow>& rows = FunsCatalogue();
    for (int i = 0; i < rows.size(); ++i) {
        const FunsListRow& r = rows[i];
        const int row = i + 1;
        g->SetCells(0, row, QStringLiteral("%1").arg(row, 3, 10, QLatin1Char('0')));
        g->SetCells(1, row, r.name);
        g->SetCells(2, row, r.time);
        g->SetCells(3, row, r.content);
        g->SetCells(4, row, r.common ? QStringLiteral("常用") : QString());
        g->SetCells(5, row, r.remark);
        for (int c = 0; c < g->ColCount(); ++c)
            if (QTableWidgetItem* it = g->item(row, c))
                it->setTextAlignment((c == 0 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    g->setVisible(true);
}

void TfrmFuns_List::FormResize() {
    // The grid follows the window once it is at least as large as it was made.
    const QSize client = size();
    if (client.width() >= m_createdClient.width()) StringGrid1->setFixedWidth(client.width() - 15);
    if (client.height() >= m_createdClient.height())
        StringGrid1->setFixedHeight(client.height() - StringGrid1->y() - 15);
}

void TfrmFuns_List::resizeEvent(QResizeEvent* e) {
    plat::Form::resizeEvent(e);
    if (m_createdClient.isValid()) FormResize();
}

void TfrmFuns_List::StringGrid1MouseUp(Qt::MouseButton button, int col, int row) {
    if (row == 0 && col >= 0) SortGridByColumn(StringGrid1, col, 0);
    if (button == Qt::RightButton && row >= 0 && col >= 0) CopyCellToClipboard(StringGrid1->Cells(col, row));
}

void TfrmFuns_List::toXLSClick() {
    ExportStringGridToXls(StringGrid1, QStringLiteral("财务公式一览表.xlsx"), QStringLiteral("财务公式一览表"));
}

bool TfrmFuns_List::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPoint at = me->position().toPoint();
        StringGrid1MouseUp(me->button(), StringGrid1->columnAt(at.x()), StringGrid1->rowAt(at.y()));
    }
    return plat::Form::eventFilter(watched, event);
}

}  // namespace lg
