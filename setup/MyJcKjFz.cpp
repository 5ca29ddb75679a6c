/*
 * Shows the accounts (kjkmGL) and the auxiliary subjects (fzkmGL) of one account set in two grids,
 * from which they are filtered, edited, deleted and exported. Choosing a set puts its database and
 * coding rule in JcKjFzDbName and JcKjFzKjgs, on which the handlers and delete functions work; an
 * empty JcKjFzDbName means no usable set. A click on an account turns its attribute caption into a
 * kind, and the kind picks the query, columns and cells of the right grid. Editors get their input
 * through globals and answer with a saved flag, after which the lists are read again.
 */
#include "setup/MyJcKjFz.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/MyPubFuns.h"
#include "core/MyStringGrid.h"
#include "core/MyToXls.h"
#include "core/ui/MyHelp.h"
#include "core/ui/MyMainItems.h"
#include "core/ui/MyPickerBase.h"
#include "core/ui/MyRights.h"
#include "core/ui/MySelectKm2.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "setup/MyJcFz2FrmQtZT.h"
#include "setup/MyJcFz2S.h"
#include "setup/MyJcFz2S_set_zj.h"
#include "setup/MyJcKjFzFilt.h"
#include "setup/MyJcKjFzHow.h"
#include "setup/MyToXls2.h"

namespace lg {

// ---- Plain functions ------------------------------------------------------------------------

QString FzKindCondition(int kind) {
    // The kind is the position in rgFzKind, 0 to 5, not the bh stored in the table; one kind can
    // cover two bh values. Kind -1 falls to the default, whose condition the window uses when the
    // right list is to be empty but open.
    switch (kind) {
    case 0: return " ((bh = 1) or (bh = 2)) ";
    case 1: return " ((bh = 3) or (bh = 4)) ";
    case 2: return " (bh = 5) ";
    case 3: return " (bh = 6) ";
    case 4: return " (bh = 7) ";
    case 5: return " ((bh =13) or (bh =14)) ";
    default: return " (bh = -1) ";
    }
}

// The caption comes back from column 3 of the account grid, where FillKmGrid wrote what
// GetKjsxName returned, so the strings here have to match that function's wording. An empty or
// unknown caption gives -1, an account without auxiliary subjects.
int FzKindOfSxCaption(const QString& caption) {
    const QString c = caption.trimmed();
    if (c == "户头" || c == "日记账") return 0;
    if (c == "实物" || c == "实物加数量") return 1;
    if (c == "项目") return 2;
    if (c == "部门") return 3;
    if (c == "单位") return 4;
    if (c == "固定资产原值" || c == "固定资产折旧") return 5;
    return -1;
}

// Kinds 0, 1 and 5 are each reached from two captions, so the hint names the group: an account
// marked 日记账 has kind 0 and is told it may use 户头. The other kinds have one caption each, which
// serves as it is.
QString FzKindWord(int kind, const QString& caption) {
    switch (kind) {
    case 0: return "户头";
    case 1: return "实物";
    case 5: return "固定资产";
    default: return caption;
    }
}

// The way back from FzKindCondition: bh 14 gives 5, and FzKindCondition(5) selects bh 13 and 14.
// The default is meant for bh 1 and 2, but a bh not listed here also ends up as kind 0.
int FzKindOfBh(int bh) {
    switch (bh) {
    case 3:
    case 4: return 1;
    case 5: return 2;
    case 6: return 3;
    case 7: return 4;
    case 13:
    case 14: return 5;
    default: return 0;
    }
}

namespace {

// One width per column, in the order of kKmTitles; the same list goes to FitColWidths after each
// fill.
const QList<int> kKmWidths = {30, 110, 180, 90, 40, 40, 40, 40, 120};
// The handlers read cells back by column number: 1 the code, 2 the name, 3 the attribute, 7 the
// leaf mark. Moving a column means changing FillKmGrid and those handlers too.
const QStringList kKmTitles = {"行号", "科目代码", "科目名称", "属性", "类别", "方向", "货币", "末级", "备注"};
// Both subject layouts have 14 columns and agree on the name in 1, 备注 in 12 and the ID in 13, so a
// delete or a change finds the ID without asking which layout is shown. The columns between
// differ: 计量单位 is 4 here and 2 for the cards.
const QStringList kFzTitles = {"行号", "名称",   "是否被专用", "币种", "计量单位", "地址", "开户行",
                               "账号", "联系人", "电话",       "传真", "eMAIL",    "备注", "ID"};
const QStringList kGdzcTitles = {"行号",
                                 "名称",
                                 "计量单位",
                                 "起止折旧年月",
                                 "月折旧额",
                                 "折旧费计入会计科目",
                                 "折旧费计入辅助科目",
                                 "购买年月",
                                 "生产厂商",
                                 "预计使用年限",
                                 "预计净残值",
                                 "使用部门",
                                 "备注",
                                 "ID"};

}  // namespace

void SetKmGridLayout(plat::StringGrid* g) {
    SetGridHeader(g, kKmTitles);
    for (int c = 0; c < kKmWidths.size(); ++c) g->SetColWidths(c, kKmWidths[c]);
    g->SetDefaultRowHeight(30);
}

void FillKmGrid(plat::StringGrid* g, plat::Dataset* list) {
    FillGridFromDataset(g, list, [](const plat::Dataset& d) {
        // The name is indented by 4 spaces per level below the first: level 3 gives 4 × (3 − 1) =
        // 8 spaces. A jc of 0 counts as level 1. Because of the indent, whoever reads the name
        // cell has to trim it.
        const int level = qMax(1, d.AsInteger("jc"));
        return QStringList{QString::number(d.RecNo()),
                           d.AsString("dm").trimmed(),
                           QString(4 * (level - 1), ' ') + d.AsString("mc"),
                           GetKjsxName(d.AsInteger("sx"), true),
                           LbCaption(d.AsInteger("lb")),
                           FxCaption(d.AsInteger("fx")),
                           d.AsBoolean("hb") ? "是" : "",
                           d.AsBoolean("mj") ? "是" : "",
                           d.AsString("bz")};
    });
    // Row 0 is the header and keeps its own alignment. The alignment sits on the cell items, so it
    // has to be set after the fill, and a cell without an item is passed over.
    for (int r = 1; r < g->RowCount(); ++r)
        for (int c = 0; c < g->ColCount(); ++c)
            if (auto* it = g->item(r, c))
                it->setTextAlignment((c == 1 || c == 2 || c == 8) ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                                  : Qt::AlignCenter);
    // Codes and names show whole, and the grid keeps room for every column up to 末级 and 备注.
    g->FitColWidths(kKmWidths);
    g->setMinimumWidth(g->FullWidth());
}

// The cards have their own titles. The other kinds share one header and differ only in which
// columns have a width: all are set to 0 first, then the columns of the kind are opened. Kind -1
// leaves the row number, name, 是否被专用 and 备注.
void SetFzGridLayout(plat::StringGrid* g, int kind) {
    if (kind == 5) {
        SetGridHeader(g, kGdzcTitles);
        for (int c = 0; c < kGdzcTitles.size(); ++c) g->SetColWidths(c, 100);
        g->SetColWidths(0, 35);
        g->SetColWidths(1, 185);
        g->SetColWidths(2, 60);
        // The ID is hidden by width 0 but stays in the row, where btnFzDelClick and btnFzModiClick
        // read it. In the other layout the loop that zeroes the widths hides it.
        g->SetColWidths(13, 0);
    } else {
        SetGridHeader(g, kFzTitles);
        for (int c = 0; c < kFzTitles.size(); ++c) g->SetColWidths(c, 0);
        g->SetColWidths(0, 35);
        g->SetColWidths(1, 185);
        g->SetColWidths(2, 100);
        g->SetColWidths(12, 100);
        // Goods (kind 1) show no currency, and neither does the layout without a kind.
        if (kind >= 0 && kind != 1) g->SetColWidths(3, 60);
        switch (kind) {
        case 0:
            g->SetColWidths(6, 120);
            g->SetColWidths(7, 100);
            break;
        case 1: g->SetColWidths(4, 60); break;
        case 2:
            for (int c = 8; c <= 11; ++c) g->SetColWidths(c, 100);
            break;
        case 4:
            g->SetColWidths(5, 150);
            g->SetColWidths(6, 120);
            for (int c = 7; c <= 11; ++c) g->SetColWidths(c, 100);
            break;
        default: break;
        }
    }
    g->SetDefaultRowHeight(30);
}

// The kind has to be the one last given to SetFzGridLayout: the cells are written by position, so
// another kind would put values under the wrong titles.
void FillFzGrid(plat::StringGrid* g, plat::Dataset* list, int kind) {
    if (kind == 5) {
        FillGridFromDataset(g, list, [](const plat::Dataset& d) {
            // Year and month are joined without padding: 2023 and 5 to 2028 and 4 reads
            // "2023.5～2028.4".
            auto ym = [&d](const char* y, const char* m) { return d.AsString(y) + "." + d.AsString(m); };
            return QStringList{QString::number(d.RecNo()), d.AsString("mc"),
                               d.AsString("dwmc"),         ym("f_y1", "f_m1") + "～" + ym("f_y2", "f_m2"),
                               d.AsString("f_per_per"),    d.AsString("f_kjdm"),
                               d.AsString("f_fzdm1"),      ym("f_buy_y", "f_buy_m"),
                               d.AsString("f_firm"),       d.AsString("f_use_y"),
                               d.AsString("f_resi_v"),     d.AsString("f_depart"),
                               d.AsString("bz"),           d.AsString("id")};
        });
    } else {
        FillGridFromDataset(g, list, [](const plat::Dataset& d) {
            // flMC holds the name for which the subject is reserved; when it is blank the cell
            // stays empty.
            const QString fl = d.AsString("flMC").trimmed();
            QString currency;
            // Only sx 1 shows a currency. When its name is blank, a bracketed mark stands in the
            // cell, and btnFzModiClick compares with exactly this text, so both places must change
            // together.
            if (d.AsInteger("sx") == 1) {
                currency = d.AsString("wbMC").trimmed();
                if (currency.isEmpty()) currency = "(缺外币名称)";
            }
            return QStringList{QString::number(d.RecNo()),
                               d.AsString("mc"),
                               fl.isEmpty() ? QString() : "已被[" + fl + "]专用",
                               currency,
                               d.AsString("dwmc"),
                               d.AsString("address"),
                               d.AsString("bankDetail"),
                               d.AsString("bankNO"),
                               d.AsString("ren"),
                               d.AsString("tel"),
                               d.AsString("fax"),
                               d.AsString("eMail"),
                               d.AsString("bz"),
                               d.AsString("id")};
        });
    }
    for (int r = 1; r < g->RowCount(); ++r)
        for (int c = 0; c < g->ColCount(); ++c)
            if (auto* it = g->item(r, c))
                it->setTextAlignment(c == 0 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    g->FitColWidths({35, 185});  // the names whole
}

namespace {

const char* const kUsedHowTo =
    "注意：[日常业务－－凭证输入]中该科目有凭证、或者\r"
    "　　　[基础设置－－初始余额输入]中该科目有数据，\r"
    "　　　均表示使用过！\r\r"
    "完成以下工作才能删除该科目[即：让它恢复到未使用状态]\r"
    "　　　在[凭证输入]中有该科目的凭证改为别的科目、\r"
    "　　　在[初始余额输入]中把该科目数据输入0并保存。";

}  // namespace

QString KmUsedMessage() {
    return QStringLiteral("非法：该代码或其下级已经使用过，不能删除！\r\r") + kUsedHowTo + "\r\r" +
           "如果以前运行了第12月份的期末处理，则该代码已进入下年度了，\r" +
           "　　　那么在完成上述步骤后，应再运行第12月份的期末处理，\r" + "　　　才能清除掉该代码的下年度数据！";
}

QString FzUsedMessage() { return QStringLiteral("非法：该辅助科目已经使用过，不能删除！\r\r") + kUsedHowTo; }

// Asks, looks for use of the code, then deletes it with everything below it and sets the parent's
// leaf flag anew. It works on the set in JcKjFzDbName and needs JcKjFzKjkmList unfiltered, since
// it counts the relatives of the code there. False covers the user's no, a refusal and a failed
// write alike.
bool JcKjFzDeleteKm(const QString& code, const QString& name, bool leaf) {
    JcKm2SLevels = JcKjFzKjgs;
    // The leaf flag changes only the wording of the question; the same tree delete runs in both
    // cases.
    const QString question = leaf ? code + " " + name + "\n\n确实要删除该科目吗？"
                                  : code + " " + name + "\n\n删除上级科目，其下级也将被一并删除，确认吗？";
    if (!plat::Ask(question)) return false;

    const QString parent = KjdmParent(JcKjFzKjgs, code);
    SqlSteps steps;
    bool ok = true;
    if (KjdmUsedIn(JcKjFzDbName, JcKjFzKjgs, code, -2, &ok)) {
        // Here ok tells a check that could not be made from a code really in use. The doubtful
        // case is refused at once, before the exception for an only child is considered.
        if (!ok) {
            plat::ShowMessage("无法确认该代码是否已经使用过，不能删除！");
            return false;
        }
        int family = 0;  // the parent and the accounts below it
        // A plain prefix count that includes the parent itself. With parent 1002 and only 100201
        // below it the count is 2; with 100202, or with 10020101 under the child, it is 3.
        for (const KmRow& r : ReadKmRows(JcKjFzKjkmList.get()))
            if (r.dm.startsWith(parent)) ++family;
        // A used code may go only if it has a parent to take its rows and is that parent's only
        // descendant. A first-level code has no parent, and with a count above 2 other accounts
        // remain below the parent, which then cannot be a leaf.
        if (KjdmLevel(JcKjFzKjgs, code) < 2 || family > 2) {
            plat::ShowMessage(KmUsedMessage());
            return false;
        }
        // The only child gives its rows back to its parent, which becomes the leaf again.
        steps << MoveKjdmRowsSteps(code, parent);
    }
    // The order matters: rows moved to the parent are already in the list of steps, the tree is
    // deleted next, and the leaf flag comes last because it depends on what is left below the
    // parent.
    steps << DeleteKmTreeStep(code) << LeafFlagsStep(JcKjFzKjgs, parent, 0);
    const TxResult r = RunSteps(JcKjFzDbName, steps);
    // The list is read again whether or not the steps succeeded, so the caller can fill the grid
    // from it in both cases.
    OpenQuery(JcKjFzKjkmList, JcKjFzDbName, "select * from kjkmGL order by dm ");
    return ReportTx(r, "删除");
}

// Deletes one subject by id after a question and a search for uses. It does not read
// JcKjFzFzkmList again; btnFzDelClick does so through ResetRight.
bool JcKjFzDeleteFz(qint64 id, const QString& name) {
    if (!plat::Ask(name + "\n\n确实要删除该辅助科目吗？")) return false;
    // Voucher lines and balances carry the subject as fzdm1, journal lines as the counterparty
    // fzdm2, fixed-asset cards as the subject charged with depreciation.
    const char* const uses[] = {
        "select fzdm1 from pzGL where fzdm1 = ? limit 1", "select fzdm1 from yeGL where fzdm1 = ? limit 1",
        "select fzdm2 from pzGL where fzdm2 = ? limit 1", "select f_fzdm1 from fzkmGL where f_fzdm1 = ? limit 1"};
    // One row is enough to prove use, hence limit 1. A query that fails refuses the delete,
    // because the absence of uses was then not shown. A new table or column that refers to
    // subjects has to be added to this list.
    for (const char* sql : uses) {
        Query q;
        if (!OpenQueryArgs(q, JcKjFzDbName, sql, {id})) {
            plat::ShowMessage("无法确认该辅助科目是否已经使用过，不能删除！");
            return false;
        }
        if (q->RecordCount() > 0) {
            plat::ShowMessage(FzUsedMessage());
            return false;
        }
    }
    return ExecSqlArgs(JcKjFzDbName, "DELETE FROM fzkmGL WHERE id = ?", {id});
}

void JcKjFzNotYet() { plat::ShowMessage(kNotYetBuilt); }

void RunJcKjFz() {
    // The test runs on a window already built, because the constructor is where dsZtJcKjFz is
    // handed to FillZtComboBox.
    RunItemWindow<TfrmJcKjFz>(frmJcKjFz, [](TfrmJcKjFz&) { return HasRecords(dsZtJcKjFz); });
}

// Opens the window fixed on one set for a caller that knows its name. The name travels in
// JcKjFzZtName to FormShow, which selects the set and locks the box. Returns whether the window
// was shown, not whether anything was changed.
bool OpenJcKjFzForZt(const QString& ztName) {
    auto* w = new TfrmJcKjFz();
    frmJcKjFz = w;
    JcKjFzZtName = ztName;
    bool shown = false;
    if (HasRecords(dsZtJcKjFz)) {
        w->ShowModal();
        shown = true;
    }
    // FormShow clears the name when it uses it, but not when the box is empty, and it does not run
    // at all if the window was not shown. A name left here would preselect a set the next time the
    // window opens.
    JcKjFzZtName.clear();
    delete w;
    frmJcKjFz = nullptr;
    return shown;
}

void InstallJcKjFz() {
    // Code that has only this hook can open the window through it.
    SelOpenJcKjFz = OpenJcKjFzForZt;
    InstallPickers();
}

// ---- The window -----------------------------------------------------------------------------

namespace {

const QColor kOlive(128, 128, 0);

// A plain label made to look like a link. It has no click signal, so the constructor installs the
// window's eventFilter on it, and that is where the click is handled.
QLabel* Link(const QString& text, QWidget* parent, const char* name) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setCursor(Qt::PointingHandCursor);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(p);
    return l;
}

plat::StringGrid* Grid(QWidget* parent, const char* name) {
    auto* g = new plat::StringGrid(parent);
    g->setObjectName(name);
    // Both grids are for viewing only; changes go through the editor windows, and the grid is then
    // filled again from the database.
    g->SetEditable(false);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setWordWrap(false);
    g->setStyleSheet("QTableWidget::item:selected { background: palette(button); color: palette(window-text); }");
    return g;
}

}  // namespace

TfrmJcKjFz::TfrmJcKjFz(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmJcKjFz");
    SetCaption("会计科目与辅助科目设置");
    resize(1200, 720);

    cmbZT = new QComboBox(this);
    cmbZT->setObjectName("cmbZT");
    cmbZT->setMinimumWidth(260);
    QPalette cp = cmbZT->palette();
    cp.setColor(QPalette::Base, cp.color(QPalette::Button));
    cmbZT->setPalette(cp);
    lblKjgs = new QLabel(this);
    lblKjgs->setObjectName("lblKjgs");
    auto hint = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, kOlive);
        l->setPalette(p);
        return l;
    };
    lblKmHint1 = hint("lblKmHint1");
    lblKmHint2 = hint("lblKmHint2");
    lblFzHint1 = hint("lblFzHint1");
    lblFzHint2 = hint("lblFzHint2");

    edtKmFilter = new QLineEdit(this);
    edtKmFilter->setObjectName("edtKmFilter");
    btnKmFilter = plat::NamedButton(this, "btnKmFilter", "过滤");
    sgKm = Grid(this, "sgKm");
    btnKmAdd = plat::NamedButton(this, "btnKmAdd", "增加");
    btnKmDel = plat::NamedButton(this, "btnKmDel", "删除");
    btnKmModi = plat::NamedButton(this, "btnKmModi", "修改科目或设置属性");

    edtFzFilter = new QLineEdit(this);
    edtFzFilter->setObjectName("edtFzFilter");
    btnFzFilter = plat::NamedButton(this, "btnFzFilter", "过滤");
    lblFzStatus = new QLabel(this);
    lblFzStatus->setObjectName("lblFzStatus");
    lblLoading = new QLabel("正在导入，请稍候......", this);
    lblLoading->setObjectName("lblLoading");
    sgFz = Grid(this, "sgFz");
    rgFzKind = new plat::RadioGroup(QString(), this);
    rgFzKind->setObjectName("rgFzKind");
    rgFzKind->SetItems({"户头", "实物", "项目", "部门", "单位", "固定资产"}, 6);
    btnFzAdd = plat::NamedButton(this, "btnFzAdd", "增加");
    btnFzDel = plat::NamedButton(this, "btnFzDel", "删除");
    btnFzModi = plat::NamedButton(this, "btnFzModi", "修改");

    lblArrow = new QLabel("＝＝>", this);
    lblArrow->setObjectName("lblArrow");
    lblKy = new QLabel("可用", this);
    lblKy->setObjectName("lblKy");
    for (QLabel* l : {lblArrow, lblKy}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(110, 110, 0));
        l->setPalette(p);
    }
    btnOther = plat::NamedButton(this, "btnOther", "其他快捷");
    lblHow = Link(QString(), this, "lblHow");
    lblExample = Link("典型的设置例子", this, "lblExample");
    lblGdzcHow = Link("如何启用固定资产功能？", this, "lblGdzcHow");
    btnExit = plat::NamedButton(this, "btnExit", "退出");

    // Layout.
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("选择账套：", this));
    top->addWidget(cmbZT);
    top->addWidget(lblKjgs);
    top->addStretch(1);
    auto* hints = new QHBoxLayout;
    auto* kmHints = new QVBoxLayout;
    kmHints->addWidget(lblKmHint1);
    kmHints->addWidget(lblKmHint2);
    auto* fzHints = new QVBoxLayout;
    fzHints->addWidget(lblFzHint1);
    fzHints->addWidget(lblFzHint2);
    hints->addLayout(kmHints, 1);
    hints->addLayout(fzHints, 1);

    auto* left = new QVBoxLayout;
    auto* kmTitle = new QHBoxLayout;
    kmTitle->addWidget(new QLabel("会计科目", this));
    kmTitle->addStretch(1);
    kmTitle->addWidget(edtKmFilter);
    kmTitle->addWidget(btnKmFilter);
    left->addLayout(kmTitle);
    left->addWidget(sgKm, 1);
    left->addLayout(plat::ButtonRow({btnKmAdd, btnKmDel, btnKmModi}, false));

    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(lblArrow);
    middle->addWidget(lblKy);
    middle->addStretch(1);

    auto* right = new QVBoxLayout;
    auto* fzTitle = new QHBoxLayout;
    fzTitle->addWidget(new QLabel("辅助科目", this));
    fzTitle->addWidget(lblFzStatus);
    fzTitle->addWidget(lblLoading);
    fzTitle->addStretch(1);
    fzTitle->addWidget(edtFzFilter);
    fzTitle->addWidget(btnFzFilter);
    right->addLayout(fzTitle);
    right->addWidget(sgFz, 1);
    right->addWidget(rgFzKind);
    right->addLayout(plat::ButtonRow({btnFzAdd, btnFzDel, btnFzModi}, false));

    auto* grids = new QHBoxLayout;
    grids->addLayout(left, 1);
    grids->addLayout(middle);
    grids->addLayout(right, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnOther);
    bottom->addSpacing(20);
    bottom->addWidget(lblHow);
    bottom->addWidget(lblExample);
    bottom->addWidget(lblGdzcHow);
    bottom->addStretch(1);
    bottom->addWidget(btnExit);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(hints);
    all->addLayout(grids, 1);
    all->addLayout(bottom);

    // Wiring.
    connect(cmbZT, &QComboBox::activated, this, [this] { cmbZTChange(); });
    connect(rgFzKind, &plat::RadioGroup::Clicked, this, &TfrmJcKjFz::rgFzKindClick);
    // cellClicked comes from the mouse only. Moving through the accounts with the arrow keys
    // changes the current row but leaves the right side as it was.
    connect(sgKm, &QTableWidget::cellClicked, this, [this](int row, int) { sgKmClick(row); });
    connect(sgKm, &QTableWidget::cellDoubleClicked, this, [this] { btnKmModiClick(); });
    connect(sgFz, &QTableWidget::cellDoubleClicked, this, [this] { btnFzModiClick(); });
    connect(btnKmFilter, &QPushButton::clicked, this, &TfrmJcKjFz::btnKmFilterClick);
    connect(btnFzFilter, &QPushButton::clicked, this, &TfrmJcKjFz::btnFzFilterClick);
    // Return in the filter box only moves the focus to the button and does not filter yet.
    // qOverload picks the setFocus without arguments.
    connect(edtKmFilter, &QLineEdit::returnPressed, btnKmFilter, qOverload<>(&QWidget::setFocus));
    connect(edtFzFilter, &QLineEdit::returnPressed, btnFzFilter, qOverload<>(&QWidget::setFocus));
    connect(btnKmAdd, &QPushButton::clicked, this, &TfrmJcKjFz::btnKmAddClick);
    connect(btnKmDel, &QPushButton::clicked, this, &TfrmJcKjFz::btnKmDelClick);
    connect(btnKmModi, &QPushButton::clicked, this, &TfrmJcKjFz::btnKmModiClick);
    connect(btnFzAdd, &QPushButton::clicked, this, &TfrmJcKjFz::btnFzAddClick);
    connect(btnFzDel, &QPushButton::clicked, this, &TfrmJcKjFz::btnFzDelClick);
    connect(btnFzModi, &QPushButton::clicked, this, &TfrmJcKjFz::btnFzModiClick);
    connect(btnOther, &QPushButton::clicked, this, &TfrmJcKjFz::btnOtherClick);
    connect(btnExit, &QPushButton::clicked, this, [this] { SetModalResult(plat::mrCancel); });
    for (QLabel* l : {lblHow, lblExample, lblGdzcHow}) l->installEventFilter(this);
    // Focus events arrive at the grid itself but wheel events at its viewport, so eventFilter has
    // to be installed on both.
    for (plat::StringGrid* g : {sgKm, sgFz}) {
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
    }

    // Creation.
    lblArrow->hide();
    lblKy->hide();
    lblLoading->hide();
    lblHow->setText("增加明细科目的方法");
    m_lastKind = -1;
    m_kindCondition = FzKindCondition(-1);
    rgFzKind->SetItemIndex(-1);
    SetKmGridLayout(sgKm);
    SetFzGridLayout(sgFz, -1);
    // The database name and the two lists are globals that outlive a window. Emptying them here
    // makes Usable refuse until a set is chosen in this window.
    JcKjFzDbName.clear();
    FillZtComboBox(dsZtJcKjFz, cmbZT, false);
    cmbZT->setCurrentIndex(-1);
    CloseQuery(JcKjFzKjkmList);
    CloseQuery(JcKjFzFzkmList);
}

TfrmJcKjFz::~TfrmJcKjFz() {
    // Cleared only if it still points to this window, so that another instance is not forgotten by
    // mistake.
    if (frmJcKjFz == this) frmJcKjFz = nullptr;
    // The menu is a child of this window and would be deleted with it. Deleting it here allows the
    // global pointer to be reset; otherwise btnOtherClick of the next window would delete it a
    // second time.
    delete JcKjFzOtherMenu;
    JcKjFzOtherMenu = nullptr;
}

QString TfrmJcKjFz::ZtName() const { return cmbZT->currentText().trimmed(); }

void TfrmJcKjFz::FormShow() {
    // Without a name from OpenJcKjFzForZt the user picks the set.
    if (JcKjFzZtName.isEmpty() || cmbZT->count() == 0) return;
    const int i = cmbZT->findText(JcKjFzZtName);
    JcKjFzZtName.clear();
    // A name not in the box leaves nothing selected and the box free to use.
    if (i < 0) return;
    cmbZT->setCurrentIndex(i);
    // Setting the index in code does not send activated, so the change has to be carried out by
    // hand.
    cmbZTChange();
    cmbZT->setEnabled(false);
}

void TfrmJcKjFz::FormClose() {
    // The lists are shared globals, so they are closed explicitly and do not go away with the
    // window.
    CloseQuery(dsZtJcKjFz);
    CloseQuery(JcKjFzKjkmList);
    CloseQuery(JcKjFzFzkmList);
    FreeHelpWindow();
}

bool TfrmJcKjFz::Usable(const char* message) const {
    // The name is empty both before a set is chosen and when cmbZTChange found its database file
    // missing, so this one test covers both.
    if (!JcKjFzDbName.isEmpty()) return true;
    plat::ShowMessage(QString::fromUtf8(message));
    return false;
}

void TfrmJcKjFz::ResetFzHints() {
    lblFzHint1->setText("△点击左侧某个会计科目，可显示该科目可用的辅助科目");
    lblFzHint2->setText("　或者点击下方辅助科目类别，可显示该类别的辅助科目");
}

void TfrmJcKjFz::cmbZTChange() {
    const QString item = cmbZT->currentText().trimmed();
    // Emptied before the search, so a name that matches no set leaves the window without one
    // instead of on the set chosen before.
    JcKjFzDbName.clear();
    QString kjgs;
    if (dsZtJcKjFz) {
        for (dsZtJcKjFz->First(); !dsZtJcKjFz->Eof(); dsZtJcKjFz->Next()) {
            // Sets are matched by their trimmed name and the first match wins.
            if (dsZtJcKjFz->AsString("mc").trimmed() == item) {
                JcKjFzDbName = dsZtJcKjFz->AsString("dbname").trimmed();
                kjgs = dsZtJcKjFz->AsString("kjgs").trimmed();
                break;
            }
        }
    }
    lblKjgs->setText("( 编码规则：" + kjgs + " )");
    JcKjFzKjgs = ParseKjgs(kjgs);
    // A set whose file is missing is treated like no set at all; the later handlers then need to
    // look only at the name.
    if (!JcKjFzDbName.isEmpty() && !ZtDbFileExists(JcKjFzDbName, true)) JcKjFzDbName.clear();

    lblArrow->hide();
    lblKy->hide();
    lblFzStatus->clear();
    lblKmHint1->setText("△将一个或多个会计科目的属性设置为【单位】，");
    lblKmHint2->setText("　则这个或这些科目即可使用右侧【单位】下的所有名称；依此类推。");
    ResetFzHints();
    m_kindCondition = FzKindCondition(-1);
    // m_lastKind is the kind of the account last clicked and decides whether the right side must
    // change. m_shownKind is the kind the right grid holds and decides its columns. They part when
    // the user picks a kind by the radio buttons, which changes only the second.
    m_lastKind = -1;
    m_shownKind = -1;
    rgFzKind->SetItemIndex(-1);
    rgFzKind->setEnabled(true);

    if (JcKjFzDbName.isEmpty()) {
        // An unusable set shows nothing of the set chosen before.
        CloseQuery(JcKjFzKjkmList);
        CloseQuery(JcKjFzFzkmList);
    } else {
        OpenQuery(JcKjFzKjkmList, JcKjFzDbName, "select * from kjkmGL order by dm ");
        OpenQuery(JcKjFzFzkmList, JcKjFzDbName, "select * from fzkmGL where " + m_kindCondition + " order by mc");
    }
    FillKmGrid(sgKm, JcKjFzKjkmList.get());
    SetFzGridLayout(sgFz, -1);
    FillFzGrid(sgFz, JcKjFzFzkmList.get(), -1);
    // No row is current after a change of set, so the add, change and delete buttons do not act on
    // a row the user has not picked.
    sgKm->setCurrentCell(-1, -1);
    sgFz->setCurrentCell(-1, -1);
}

// The one place where a kind is put on the right side: it sets m_shownKind and the condition,
// reads the list, then lays out and fills the grid with the same kind. The layout comes before the
// fill because the cells follow its columns.
void TfrmJcKjFz::ShowFzKind(int kind) {
    m_shownKind = kind;
    m_kindCondition = FzKindCondition(kind);
    // Without a usable set the kinds can still be clicked: the columns change, but no query runs
    // on an empty database name.
    if (!JcKjFzDbName.isEmpty())
        OpenQuery(JcKjFzFzkmList, JcKjFzDbName, "select * from fzkmGL where " + m_kindCondition + " order by mc");
    sgFz->Clear();
    SetFzGridLayout(sgFz, kind);
    FillFzGrid(sgFz, JcKjFzFzkmList.get(), kind);
    lblFzStatus->setText(" 共 " + QString::number(JcKjFzFzkmList ? JcKjFzFzkmList->RecordCount() : 0) + " 条记录");
}

void TfrmJcKjFz::rgFzKindClick(int kind) { ShowFzKind(kind); }

void TfrmJcKjFz::sgKmClick(int row) {
    if (row < 1) return;
    // While an account is selected its attribute decides the kind, so the radio buttons are
    // locked. ResetRight and a change of set open them again.
    rgFzKind->setEnabled(false);
    const QString code = sgKm->Cells(1, row).trimmed();
    const QString name = sgKm->Cells(2, row).trimmed();
    const QString caption = sgKm->Cells(3, row).trimmed();
    const int kind = FzKindOfSxCaption(caption);
    // The list is read only when the kind changes. Going from one 单位 account to another keeps the
    // rows on the right and updates just the hints.
    if (kind != m_lastKind) {
        lblFzStatus->clear();
        rgFzKind->SetItemIndex(kind);
        m_lastKind = kind;
        if (kind >= 0) {
            ShowFzKind(kind);
        } else {
            m_shownKind = -1;
            m_kindCondition = FzKindCondition(-1);
            if (!JcKjFzDbName.isEmpty())
                OpenQuery(JcKjFzFzkmList, JcKjFzDbName,
                          "select * from fzkmGL where " + m_kindCondition + " order by mc");
            SetFzGridLayout(sgFz, -1);
            FillFzGrid(sgFz, nullptr, -1);
        }
    }
    lblArrow->hide();
    lblKy->hide();
    lblFzHint1->clear();
    lblFzHint2->clear();
    // A blank row has no account to speak of, so the hints stay empty.
    if (code.isEmpty()) return;
    if (kind < 0) {
        lblFzHint1->setText("△[" + code + " " + name + "]未设置任何属性，");
        lblFzHint2->setText("　　　　故不能使用以下任何的辅助科目");
    } else {
        lblArrow->show();
        lblKy->show();
        lblFzHint1->setText("△[" + code + " " + name + "]的属性为：【" + caption + "】");
        lblFzHint2->setText("　　　　故可以使用以下【" + FzKindWord(kind, caption) + "】中的所有名称");
    }
}

void TfrmJcKjFz::btnKmFilterClick() {
    if (!Usable("请先选择一个有效账套！")) return;
    // The typed text is matched against the code, the py and wb columns and the name. An empty
    // condition sets no filter, so an empty box brings the whole list back.
    const QString cond = BuildSearchFilter("dm", "py", "wb", "mc", edtKmFilter->text());
    if (JcKjFzKjkmList && !cond.isEmpty()) JcKjFzKjkmList->SetFilter(cond);
    FillKmGrid(sgKm, JcKjFzKjkmList.get());
    // The grid has its own copy of the matching rows, so the filter is taken off at once.
    // JcKjFzDeleteKm counts relatives in this list and btnKmModiClick looks accounts up in it;
    // both need it whole.
    if (JcKjFzKjkmList) JcKjFzKjkmList->SetFilter(QString());
}

void TfrmJcKjFz::btnFzFilterClick() {
    if (!Usable("请先选择一个有效账套！")) return;
    // The first argument is empty because subjects are not searched by a code.
    const QString cond = BuildSearchFilter("", "py", "wb", "mc", edtFzFilter->text());
    if (JcKjFzFzkmList && !cond.isEmpty()) JcKjFzFzkmList->SetFilter(cond);
    // m_shownKind and not the radio index: the cells must fit the columns now on screen.
    FillFzGrid(sgFz, JcKjFzFzkmList.get(), m_shownKind);
    if (JcKjFzFzkmList) JcKjFzFzkmList->SetFilter(QString());
}

void TfrmJcKjFz::RefillKm() {
    OpenQuery(JcKjFzKjkmList, JcKjFzDbName, "select * from kjkmGL order by dm ");
    FillKmGrid(sgKm, JcKjFzKjkmList.get());
}

void TfrmJcKjFz::SetCurrentRow(plat::StringGrid* g, int row, bool toTop) {
    const int last = g->RowCount() - 1;
    // Keeps the row off the header and within the grid. With 4 data rows, row 5 becomes 4, so
    // deleting the last row selects the new last one. In a grid without data the result is 1, and
    // the item test below then prevents the scroll.
    row = qBound(1, row, qMax(1, last));
    g->setCurrentCell(row, 1);
    if (toTop && g->item(row, 1)) g->scrollToItem(g->item(row, 1), QAbstractItemView::PositionAtTop);
}

void TfrmJcKjFz::btnKmAddClick() {
    if (!HasRight(30, 32)) return;
    if (!Usable("请先选择一个账套！")) return;
    TfrmJcKm2S editor;
    // The editor takes its mode, database and coding rule from these globals, so they have to be
    // set before ShowModal.
    JcKm2SMode = 0;
    JcKm2SDbName = JcKjFzDbName;
    JcKm2SKjgs = JcKjFzKjgs.text;
    editor.lblTitle->setText("增加会计科目");
    editor.lblZtName->setText("账套名称： " + ZtName());
    editor.lblKjgs->setText("编码规则： " + JcKjFzKjgs.text);
    editor.ShowModal();
    if (!JcKm2SSaved) return;
    RefillKm();
    // The editor is a local object and still exists after it closes, so the saved code can be read
    // from its field.
    const QString code = editor.edtDm->text().trimmed();
    // Falls back to the first row when the new code is not found. The comparison needs no trim, as
    // FillKmGrid writes trimmed codes.
    int row = 1;
    for (int r = 1; r < sgKm->RowCount(); ++r)
        if (sgKm->Cells(1, r) == code) row = r;
    SetCurrentRow(sgKm, row, true);
}

void TfrmJcKjFz::btnKmModiClick() {
    if (!HasRight(30, 34)) return;
    if (!Usable("请先选择一个账套！")) return;
    const int row = sgKm->Row();
    if (row < 1 || !JcKjFzKjkmList) return;
    const QString code = sgKm->Cells(1, row).trimmed();
    if (code.isEmpty()) return;
    const KmRow* km = nullptr;
    // km points into this list, so it has to stay alive until the last value has been copied to
    // the editor's globals.
    const QList<KmRow> rows = ReadKmRows(JcKjFzKjkmList.get());
    km = FindKm(rows, code);
    if (!km) return;
    JcKjFzKjkmList->Locate("id", km->id);
    TfrmJcKm2S editor;
    JcKm2SMode = 2;
    JcKm2SDbName = JcKjFzDbName;
    JcKm2SKjgs = JcKjFzKjgs.text;
    // The account's present values go to the editor from the list, not from the grid, where the
    // name is indented and the flags are shown as words.
    JcKm2SOldDm = km->dm;
    JcKm2SOldMc = km->mc;
    JcKm2SOldBz = km->bz;
    JcKm2SOldMj = km->mj;
    JcKm2SOldHb = km->hb;
    JcKm2SOldLb = km->lb;
    JcKm2SOldFx = km->fx;
    JcKm2SOldSx = km->sx;
    editor.lblTitle->setText("修改会计科目");
    editor.lblZtName->setText("账套名称： " + ZtName());
    editor.lblKjgs->setText("编码规则： " + JcKjFzKjgs.text);
    editor.ShowModal();
    if (!JcKm2SSaved) return;
    RefillKm();
    // The row number is kept, not the account: if the order of the codes changed, another account
    // may stand here.
    SetCurrentRow(sgKm, row < sgKm->RowCount() ? row : 1, false);
    // The right side spoke of the account as it was: its attribute may have changed.
    sgKmClick(sgKm->Row());
}

void TfrmJcKjFz::btnKmDelClick() {
    if (!HasRight(30, 33)) return;
    if (!Usable("请先选择一个账套！")) return;
    const int row = sgKm->Row();
    if (row < 1) return;
    const QString code = sgKm->Cells(1, row).trimmed();
    if (code.isEmpty()) return;
    const QString name = sgKm->Cells(2, row).trimmed();
    // Column 7 holds 是 for a leaf and nothing otherwise.
    const bool leaf = !sgKm->Cells(7, row).isEmpty();
    if (!JcKjFzDeleteKm(code, name, leaf)) {
        // JcKjFzDeleteKm may have read the list again even though it failed, so the grid is filled
        // here too. In either case a filtered view returns to the full list.
        FillKmGrid(sgKm, JcKjFzKjkmList.get());
        return;
    }
    FillKmGrid(sgKm, JcKjFzKjkmList.get());
    SetCurrentRow(sgKm, row, false);
    plat::ShowMessage("删除成功！");
}

// Takes the window back to the state without a selected account: radio buttons free, general
// hints, and the given kind on the right. With kind -1 no radio button is chosen and the right
// grid keeps what it holds.
void TfrmJcKjFz::ResetRight(int kind) {
    sgKm->setCurrentCell(-1, -1);
    sgKm->clearSelection();
    lblArrow->hide();
    lblKy->hide();
    // Without this, clicking an account of the same kind as before would be taken for no change,
    // and the list would not be read.
    m_lastKind = -1;
    rgFzKind->setEnabled(true);
    rgFzKind->SetItemIndex(-1);
    if (kind >= 0) {
        rgFzKind->SetItemIndex(kind);
        ShowFzKind(kind);
    }
    // Comes after ShowFzKind on purpose, since that has just written the record count here.
    lblFzStatus->clear();
    ResetFzHints();
}

void TfrmJcKjFz::btnFzAddClick() {
    if (!HasRight(30, 35)) return;
    if (!Usable("请先选择一个有效账套！")) return;
    TfrmJcFz2S editor;
    JcFz2SMode = 0;
    JcFz2SDbName = JcKjFzDbName;
    editor.lblTitle->setText("增加辅助科目");
    editor.lblZtName->setText("账套名称： " + ZtName());
    editor.ShowModal();
    if (!JcFz2SSaved) return;
    const QString name = editor.edtMc->text().trimmed();
    // The kind comes from the editor, so the list switches to where the new subject is, even if
    // another kind was shown before.
    ResetRight(editor.rgKind->ItemIndex());
    int row = 1;
    // The new row is found by name, as the editor's id is not at hand; if two rows carry the name,
    // the later one is selected.
    for (int r = 1; r < sgFz->RowCount(); ++r)
        if (sgFz->Cells(1, r).trimmed() == name) row = r;
    SetCurrentRow(sgFz, row, true);
}

void TfrmJcKjFz::btnFzDelClick() {
    if (!HasRight(30, 36)) return;
    if (!Usable("请先选择一个有效账套！")) return;
    const int row = sgFz->Row();
    if (row < 1) return;
    const QString id = sgFz->Cells(13, row).trimmed();
    if (id.isEmpty()) return;
    if (!JcKjFzDeleteFz(id.toLongLong(), sgFz->Cells(1, row).trimmed())) return;
    // ResetRight reads the list again for the kind on screen, which also removes the deleted row;
    // the same row number then falls on the next subject.
    const int kind = m_shownKind;
    ResetRight(kind);
    SetCurrentRow(sgFz, row, false);
    plat::ShowMessage("删除成功！");
}

void TfrmJcKjFz::btnFzModiClick() {
    if (!HasRight(30, 37)) return;
    if (!Usable("请先选择一个有效账套！")) return;
    const int row = sgFz->Row();
    if (row < 1 || !JcKjFzFzkmList) return;
    const QString id = sgFz->Cells(13, row).trimmed();
    if (id.isEmpty()) return;
    // bh and the stored name come from the list, the other fields from the grid cells. This finds
    // the row because btnFzFilterClick leaves the list unfiltered.
    if (!JcKjFzFzkmList->Locate("id", id.toLongLong())) return;
    TfrmJcFz2S editor;
    JcFz2SMode = 2;
    JcFz2SDbName = JcKjFzDbName;
    JcFz2SOldId = id.toLongLong();
    JcFz2SOldMc = JcKjFzFzkmList->AsString("mc").trimmed();
    editor.lblTitle->setText("修改辅助科目");
    editor.lblZtName->setText("账套名称： " + ZtName());
    const int kind = FzKindOfBh(JcKjFzFzkmList->AsInteger("bh"));
    editor.rgKind->SetItemIndex(kind);
    // Two branches, because the same column means different things: column 2 is 是否被专用 for the
    // ordinary kinds and 计量单位 for the cards.
    if (kind != 5) {
        editor.edtMc->setText(sgFz->Cells(1, row));
        const QString currency = sgFz->Cells(3, row).trimmed();
        // The grid marks a foreign-currency subject without a currency name; that mark is no name.
        editor.edtWbMC->setText(currency == "(缺外币名称)" ? QString() : currency);
        editor.edtDwmc->setText(sgFz->Cells(4, row));
        editor.edtAddress->setText(sgFz->Cells(5, row));
        editor.edtBankDetail->setText(sgFz->Cells(6, row));
        editor.edtBankNO->setText(sgFz->Cells(7, row));
        editor.edtRen->setText(sgFz->Cells(8, row));
        editor.edtTel->setText(sgFz->Cells(9, row));
        editor.edtFax->setText(sgFz->Cells(10, row));
        editor.edtEMail->setText(sgFz->Cells(11, row));
        editor.edtBz->setText(sgFz->Cells(12, row));
        // Tests the cell, not the name field. An empty cell or 人民币 gives 1 and 美元 gives 0; the
        // mark for a missing name also gives 0, so the subject stays a foreign-currency one
        // although its name field is empty.
        editor.rgWb->SetItemIndex(!currency.isEmpty() && currency != "人民币" ? 0 : 1);
    } else {
        editor.edtMc->setText(sgFz->Cells(1, row));
        editor.edtDwmc->setText(sgFz->Cells(2, row));
        editor.edtBz->setText(sgFz->Cells(12, row));
        editor.rgWb->SetItemIndex(1);
    }
    editor.ShowModal();
    if (!JcFz2SSaved) return;
    ResetRight(m_shownKind);
    SetCurrentRow(sgFz, row, false);
}

void TfrmJcKjFz::btnOtherClick() {
    if (!Usable("请先选择一个账套！")) return;
    // The menu is rebuilt on each click, because the state of its first item depends on the rows
    // now in the grid.
    delete JcKjFzOtherMenu;
    JcKjFzOtherMenu = new QMenu(this);
    // The position in this list is the item number OtherMenuAction switches on, and separators
    // count: the third entry is "-", so importing from another set is 3, not 2. Adding or removing
    // a line shifts the cases there, and the 9 in mouseDoubleClickEvent.
    const QStringList captions = {"将会计科目导出到外部 Excel 文件",
                                  "将辅助科目导出到外部 Excel 文件",
                                  "-",
                                  "从其他账套导入辅助科目",
                                  "从外部 Excel 文件导入辅助科目",
                                  ".............................的格式说明",
                                  "从外部 Excel 文件导入固定资产",
                                  ".............................的格式说明",
                                  "-",
                                  "批量录入固定资产的信息",
                                  "-",
                                  "设置、或解除某些辅助科目只能被一个会计科目专用"};
    for (int i = 0; i < captions.size(); ++i) {
        if (captions[i] == "-") {
            JcKjFzOtherMenu->addSeparator();
            continue;
        }
        QAction* a = JcKjFzOtherMenu->addAction(captions[i]);
        a->setData(i);
        // The header is row 0, so more than 2 rows means at least two accounts.
        if (i == 0) a->setEnabled(sgKm->RowCount() > 2);
        connect(a, &QAction::triggered, this, [this, i] { OtherMenuAction(i); });
    }
    // popup returns at once, before anything is chosen, so the menu cannot be a local object.
    JcKjFzOtherMenu->popup(btnOther->mapToGlobal(QPoint(btnOther->width(), 0)));
}

void TfrmJcKjFz::OtherMenuAction(int item) {
    switch (item) {
    case 0:
        if (sgKm->RowCount() > 2) ExportStringGridToXls(sgKm, ZtName() + "_会计科目.xlsx", "会计科目表");
        break;
    case 1: ExportStringGridToXls(sgFz, ZtName() + "_辅助科目.xlsx", "辅助科目表"); break;
    case 3: {
        if (!HasRight(30, 35)) return;
        if (!Usable("请先选择一个有效账套！")) return;
        TfrmJcFz2FrmQtZT dialog;
        JcFz2FrmQtZTToDb = JcKjFzDbName;
        dialog.lblToZt->setText(ZtName());
        dialog.ShowModal();
        // m_shownKind is passed on so that the list is read again without changing what the user
        // was looking at.
        if (JcFz2FrmQtZTDone) ResetRight(m_shownKind);
        break;
    }
    case 4:
    case 6: {
        if (!HasRight(30, 35)) return;
        if (!Usable("请先选择一个有效账套！")) return;
        const QString file = plat::SelectOpenFile(QString(), QString(), "Excel 文件 (*.xls *.xlsx *.XLS *.XLSX)");
        if (file.isEmpty()) return;
        lblFzStatus->clear();
        lblLoading->show();
        // Paints the label now: the import that follows runs in this same thread, and an ordinary
        // update would wait until it is over.
        lblLoading->repaint();
        const bool done = item == 4 ? ImportFzkmFromXls(file, JcKjFzDbName) : ImportGdzcFromXls(file, JcKjFzDbName);
        lblLoading->hide();
        if (done && item == 4) ResetRight(m_shownKind);
        // Imported cards matter to the right side only while kind 5 is shown; the selected account
        // and the hints are left alone.
        if (done && item == 6 && m_shownKind == 5) ShowFzKind(5);  // the list shows the cards
        break;
    }
    case 5: ShowImportTemplate(11); break;
    case 7: ShowImportTemplate(12); break;
    case 9:
        // Batch entry writes the cards: the right to change auxiliary subjects.
        if (!HasRight(30, 37)) return;
        // That window offers its own choice of account set, so no set needs to be chosen here and
        // Usable is not asked. Its result is ignored, as the list is read again either way.
        RunJcFz2S_set_zj();
        if (m_shownKind == 5) ShowFzKind(5);  // the list shows the cards' columns
        break;
    case 11: {
        if (!HasRight(30, 37)) return;
        if (!Usable("请先选择一个有效账套！")) return;
        TfrmJcKjFzFilt dialog;
        // Only accounts with an attribute are offered, since those without one cannot use
        // auxiliary subjects.
        for (const KmRow& r : ReadKmRows(JcKjFzKjkmList.get()))
            if (r.sx > 0) dialog.cmbKm->addItem(FiltAccountItem(r.dm, r.mc, r.sx));
        dialog.cmbKm->setCurrentIndex(-1);
        dialog.chkFz->clear();
        // The flag is a global; cleared first, so that a save from an earlier run is not taken for
        // one from this dialog.
        JcKjFzFiltSaved = false;
        dialog.ShowModal();
        if (JcKjFzFiltSaved && JcKjFzFiltKind >= 0) ResetRight(JcKjFzFiltKind);
        break;
    }
    default: JcKjFzNotYet(); break;
    }
}

void TfrmJcKjFz::lblHowClick() {
    TfrmJcKjFzHow how;
    const QRect g = frameGeometry();
    // The size has to be settled first, as the height is used to put the bottom edges level: with
    // g.bottom() 800 and a height of 300 the top goes to 500.
    how.adjustSize();
    how.move(g.left(), g.bottom() - how.frameGeometry().height());
    how.ShowModal();
}

void TfrmJcKjFz::lblExampleClick() { ShowHelpTopic(201); }

void TfrmJcKjFz::lblGdzcHowClick() { ShowHelpTopic(2); }

bool TfrmJcKjFz::eventFilter(QObject* watched, QEvent* event) {
    // Stands in for the click signal the link labels lack; it reacts to the release of whichever
    // mouse button.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lblHow) lblHowClick();
        if (watched == lblExample) lblExampleClick();
        if (watched == lblGdzcHow) lblGdzcHowClick();
    }
    for (plat::StringGrid* g : {sgKm, sgFz}) {
        // Entering a grid that has no current row, or turning the wheel down over it, puts the
        // cursor on the first data row. This does not count as a click, so for the accounts the
        // right side stays unchanged.
        const bool enter = watched == g && event->type() == QEvent::FocusIn;
        // The type is tested before the cast, and the order of the && terms must keep it so. A
        // negative y is a turn towards the user.
        const bool wheelDown = watched == g->viewport() && event->type() == QEvent::Wheel &&
                               static_cast<QWheelEvent*>(event)->angleDelta().y() < 0;
        // currentRow is -1 with no selection and 0 on the header. The test on RowCount makes sure
        // that there is a row 1 to go to.
        if ((enter || wheelDown) && g->currentRow() < 1 && g->RowCount() > 1) g->setCurrentCell(1, 1);
    }
    // The event is passed on, so the grids and labels still get their normal handling.
    return plat::Form::eventFilter(watched, event);
}

void TfrmJcKjFz::mouseDoubleClickEvent(QMouseEvent* event) {
    plat::Form::mouseDoubleClickEvent(event);
    // A double click that no child widget has handled opens the batch entry of the cards, as menu
    // item 9 does. The check of the right is inside that case, so it applies here too.
    OtherMenuAction(9);
}

}  // namespace lg
