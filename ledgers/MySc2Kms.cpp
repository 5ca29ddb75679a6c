/*
 * Shows the account sets in a list and, for the one clicked, its accounts in the upper grid and
 * its subjects in the lower. The free functions turn choices into SQL and records into row texts;
 * the form runs the queries and keeps the state between clicks. That state is m_dbName, empty when
 * no database can be read, and m_choice, which says whether the subjects follow the chosen
 * category or the clicked account. Handlers update m_choice first and call FillSubjects
 * afterwards, because the query is built from m_choice and not from the radio groups.
 */
#include "ledgers/MySc2Kms.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/MyPubFuns.h"
#include "core/MyStringGrid.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/StringGrid.h"

namespace lg {

namespace {

// The order must match AccountRowTexts and kAccountWidths. StringGrid1Click reads columns 1 and 7
// back from the grid, and AlignCells sets columns 1 to 4 to the left, so moving a column means
// changing those as well.
const QStringList kAccountTitles = {QStringLiteral("行号"),   QStringLiteral("科目代码"), QStringLiteral("拼音码"),
                                    QStringLiteral("五笔码"), QStringLiteral("科目名称"), QStringLiteral("类别"),
                                    QStringLiteral("方向"),   QStringLiteral("核算属性")};
// Needs one width for each title, since the constructor indexes it by the number of titles.
const int kAccountWidths[] = {28, 60, 60, 60, 180, 40, 40, 80};
// Fourteen columns, in the order of SubjectRowTexts and SubjectColumnWidths; the latter addresses
// them by number.
const QStringList kSubjectTitles = {QStringLiteral("行号"),   QStringLiteral("名称"),   QStringLiteral("核算属性"),
                                    QStringLiteral("拼音"),   QStringLiteral("五笔"),   QStringLiteral("单位名称"),
                                    QStringLiteral("地址"),   QStringLiteral("开户行"), QStringLiteral("账号"),
                                    QStringLiteral("联系人"), QStringLiteral("电话"),   QStringLiteral("传真"),
                                    QStringLiteral("eMAIL"),  QStringLiteral("备注")};

// The kinds of the five categories of rdoGrpFzLB.
QList<int> CategoryKinds(int category) {
    switch (category) {
    case 1: return {3, 4};
    case 2: return {5};
    case 3: return {6};
    case 4: return {7};
    // Serves category 0 and any value out of range, so a choice by category never ends up without
    // kinds.
    default: return {1, 2};
    }
}

// Every data cell on one line; the account grid's code, search codes and name and the subject
// grid's texts to the left, the rest centred.
void AlignCells(plat::StringGrid* g, bool accounts) {
    for (int r = 0; r < g->RowCount(); ++r)
        for (int c = 0; c < g->ColCount(); ++c) {
            QTableWidgetItem* it = g->item(r, c);
            // A cell that was never given content may have no item, and there is nothing to align
            // then.
            if (!it) continue;
            // Row 0 holds the titles and stays centred, as does the number in column 0.
            const bool left = r > 0 && (accounts ? c >= 1 && c <= 4 : c >= 1);
            it->setTextAlignment(left ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        }
}

}  // namespace

// Mode 1 reads kjkmEndALL and any other mode kjkmGL; a filter other than 1 or 2 adds no condition.
// Mode 0 with filter 2 gives "select * from kjkmGL where sx = 0 order by dm", apart from doubled
// spaces. Only fixed texts are joined, so there is nothing to bind.
QString AccountListSql(int mode, int filter) {
    const QString source = mode == 1 ? QStringLiteral("kjkmEndALL") : QStringLiteral("kjkmGL");
    const QString condition = filter == 1   ? QStringLiteral(" where sx > 0 ")
                              : filter == 2 ? QStringLiteral(" where sx = 0 ")
                                            : QString();
    return QStringLiteral("select * from ") + source + condition + QStringLiteral(" order by dm ");
}

// Unlinked, the category decides. Linked, the account's caption from column 7 of the account grid
// decides, so the texts compared here must agree with what GetKjsxName returns for that column. An
// empty list means no restriction by kind.
QList<int> SubjectKinds(const SubjectListChoice& choice) {
    if (!choice.linked) return CategoryKinds(choice.category);
    // For the used subjects of one account, BuildSubjectListQuery already restricts the ids to
    // those found with that account, so the kind is not asked as well.
    if (choice.use == 1) return {};
    const QString& a = choice.kjsxCaption;
    if (a == QStringLiteral("户头") || a == QStringLiteral("日记账")) return {1, 2};
    if (a == QStringLiteral("实物") || a == QStringLiteral("实物加数量")) return {3, 4};
    // Matched by part of the caption, unlike the others, so longer captions that include these
    // words also get kinds 13 and 14.
    if (a.contains(QStringLiteral("固定资产"))) return {13, 14};
    if (a == QStringLiteral("项目")) return {5};
    if (a == QStringLiteral("部门")) return {6};
    if (a == QStringLiteral("单位")) return {7};
    // A caption not listed above falls back to the category radio group, which keeps its index
    // while it is hidden.
    return CategoryKinds(choice.category);
}

// Collects conditions and bound values side by side; the values must be appended in the order in
// which their marks stand in the finished SQL. Linked to account 5502 with caption "部门" and use 2,
// the marks are one kind and two account codes, and the binds are 6, 5502, 5502.
SubjectListQuery BuildSubjectListQuery(const SubjectListChoice& choice) {
    SubjectListQuery q;
    QStringList conditions;
    const QList<int> kinds = SubjectKinds(choice);
    if (!kinds.isEmpty()) {
        QStringList marks;
        for (int k : kinds) {
            marks << QStringLiteral("?");
            q.binds << k;
        }
        conditions << QStringLiteral("f.bh in (") + marks.join(',') + ')';
    }
    if (choice.use == 1 || choice.use == 2) {
        // The lines and balance rows without a subject hold NULL or 0 there; the NULLs are left
        // out, or "not in" would find every subject used.
        const QString account = choice.linked ? QStringLiteral(" and kjdm = ?") : QString();
        const QString lines = QStringLiteral("select fzdm1 from pzGL where fzdm1 is not null") + account;
        const QString balances = QStringLiteral("select fzdm1 from yeGL where fzdm1 is not null") + account;
        // Used means found in the lines or in the balances; unused means found in neither, hence
        // "or" in one case and "and" in the other.
        conditions << (choice.use == 1
                           ? QStringLiteral("(f.id in (%1) or f.id in (%2))").arg(lines, balances)
                           : QStringLiteral("(f.id not in (%1) and f.id not in (%2))").arg(lines, balances));
        // The account condition stands in both subqueries, so its code is bound twice, after the
        // kinds.
        if (choice.linked) q.binds << choice.kjdm << choice.kjdm;
    }
    q.sql = QStringLiteral("select f.* from fzkmGL f") +
            (conditions.isEmpty() ? QString() : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "))) +
            QStringLiteral(" order by f.mc");
    return q;
}

QStringList AccountRowTexts(const plat::Dataset& km, int n, bool indent) {
    // The position in the list is the value of lb, 0 to 4; any other value is shown as "费用" below.
    static const QStringList categories = {QStringLiteral("资产"), QStringLiteral("负债"), QStringLiteral("权益"),
                                           QStringLiteral("收入"), QStringLiteral("成本")};
    const int lb = km.AsInteger("lb");
    // Four spaces for each level below the first: jc 1 gives none, jc 3 gives 8. qMax keeps a jc
    // of 0 from producing a negative length.
    const QString name =
        (indent ? QString(4 * qMax(0, km.AsInteger("jc") - 1), QLatin1Char(' ')) : QString()) + km.AsString("mc");
    return {QString::number(n),
            km.AsString("dm"),
            km.AsString("py"),
            km.AsString("wb"),
            name,
            lb >= 0 && lb < categories.size() ? categories[lb] : QStringLiteral("费用"),
            km.AsInteger("fx") == 0 ? QStringLiteral("借方") : QStringLiteral("贷方"),
            GetKjsxName(km.AsInteger("sx"), true)};
}

QStringList SubjectRowTexts(const plat::Dataset& fz, int n) {
    // Three texts here and eleven from the loop below make the fourteen columns of kSubjectTitles;
    // a field added in one place needs its title and width too.
    QStringList texts = {QString::number(n), fz.AsString("mc"),
                         fz.AsInteger("sx") == 1 ? QStringLiteral("外币") : QStringLiteral("人民币")};
    for (const char* f : {"py", "wb", "dwmc", "address", "bankDetail", "bankNO", "ren", "tel", "fax", "eMail", "bz"})
        texts << fz.AsString(f);
    return texts;
}

// A width of 0 hides the column while its text stays in the grid. Categories 1 and 3 use the base
// list, which shows number, name, both search codes and the remark; column 5 stays hidden in every
// category.
QList<int> SubjectColumnWidths(int category) {
    QList<int> w = {28, 200, 0, 60, 60, 0, 0, 0, 0, 0, 0, 0, 0, 100};
    switch (category) {
    case 0:  // bank and cash accounts: the bank, the number, and whether it is kept in a currency
        w[2] = 60;
        w[7] = 120;
        w[8] = 100;
        break;
    case 2:  // projects
        for (int c = 9; c <= 12; ++c) w[c] = 100;
        break;
    case 4:  // units
        w[6] = 150;
        w[7] = 120;
        for (int c = 8; c <= 12; ++c) w[c] = 100;
        break;
    default: break;
    }
    return w;
}

TfrmSc2Kms::TfrmSc2Kms(QWidget* parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("frmSc2Kms"));
    SetCaption(QStringLiteral("会计科目、辅助科目联动查询表"));
    const QColor grey(211, 211, 211), panel(222, 222, 222);
    pnlZT = new QLabel(this);
    pnlZT->setObjectName(QStringLiteral("pnlZT"));
    lstZT = new QListWidget(this);
    lstZT->setObjectName(QStringLiteral("lstZT"));
    Panel3 = new QLabel(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    for (QLabel* l : {pnlZT, Panel3}) {
        plat::SetPanelColor(l, grey);
        l->setMinimumHeight(24);
    }
    // Selects the first item at once. The click handlers are connected further down, so this start
    // value triggers no query.
    auto radios = [](QWidget* parent, const char* name, const QStringList& items) {
        auto* g = new plat::RadioGroup(QString(), parent);
        g->setObjectName(name);
        g->SetItems(items, int(items.size()));
        g->SetItemIndex(0);
        return g;
    };
    pnlKm = new QWidget(this);
    pnlKm->setObjectName(QStringLiteral("pnlKm"));
    plat::SetPanelColor(pnlKm, panel);
    rdoGrpKmMode = radios(pnlKm, "rdoGrpKmMode", {QStringLiteral("分级显示"), QStringLiteral("全级显示")});
    rdoGrpKmUseFz =
        radios(pnlKm, "rdoGrpKmUseFz", {QStringLiteral("全部"), QStringLiteral("有辅助"), QStringLiteral("无辅助")});
    auto* km = new QHBoxLayout(pnlKm);
    km->addWidget(new QLabel(QStringLiteral("会计科目"), pnlKm));
    km->addWidget(rdoGrpKmMode);
    km->addWidget(rdoGrpKmUseFz);
    km->addStretch(1);
    pnlFz = new QWidget(this);
    pnlFz->setObjectName(QStringLiteral("pnlFz"));
    plat::SetPanelColor(pnlFz, panel);
    lblFzkm = new QLabel(QStringLiteral("当前账套下的辅助科目："), pnlFz);
    lblFzkm->setObjectName(QStringLiteral("lblFzkm"));
    rdoGrpFzLB = radios(pnlFz, "rdoGrpFzLB",
                        {QStringLiteral("户头"), QStringLiteral("实物"), QStringLiteral("项目"), QStringLiteral("部门"),
                         QStringLiteral("单位")});
    rdoGrpFzUseOrNot =
        radios(pnlFz, "rdoGrpFzUseOrNot", {QStringLiteral("全部"), QStringLiteral("已用"), QStringLiteral("未用")});
    auto* fz = new QHBoxLayout(pnlFz);
    fz->addWidget(lblFzkm);
    fz->addWidget(rdoGrpFzLB);
    fz->addWidget(rdoGrpFzUseOrNot);
    fz->addStretch(1);
    StringGrid1 = new plat::StringGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid2 = new plat::StringGrid(this);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    for (plat::StringGrid* g : {StringGrid1, StringGrid2}) {
        g->SetDefaultRowHeight(33);
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        g->setToolTip(QStringLiteral("点击某格子可显示该栏合计数；\n\n右击某格子可将该格子内容复制到粘贴板"));
        // Mouse presses on cells arrive at the viewport and not at the grid, so the filter has to
        // be installed there.
        g->viewport()->installEventFilter(this);
    }
    SetGridHeader(StringGrid1, kAccountTitles);
    for (int c = 0; c < kAccountTitles.size(); ++c) StringGrid1->SetColWidths(c, kAccountWidths[c]);
    SetGridHeader(StringGrid2, kSubjectTitles);
    const QList<int> widths = SubjectColumnWidths(0);
    for (int c = 0; c < kSubjectTitles.size(); ++c) StringGrid2->SetColWidths(c, widths[c]);
    // Row 1 carries the number 1 even without data; the fill functions restore the same look when
    // a query yields nothing.
    for (plat::StringGrid* g : {StringGrid1, StringGrid2}) g->SetCells(0, 1, QStringLiteral("1"));

    auto* left = new QVBoxLayout;
    left->addWidget(pnlZT);
    left->addWidget(lstZT, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(Panel3);
    right->addWidget(pnlKm);
    right->addWidget(StringGrid1, 1);
    right->addWidget(pnlFz);
    right->addWidget(StringGrid2, 1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(right, 4);
    resize(960, 640);

    // Connected once every widget exists, since the handlers reach across both grids, the panels
    // and the radio groups.
    connect(lstZT, &QListWidget::itemClicked, this, [this] { lstZTClick(); });
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { StringGrid1Click(row); });
    connect(rdoGrpKmMode, &plat::RadioGroup::Clicked, this, [this] { rdoGrpKmClick(); });
    connect(rdoGrpKmUseFz, &plat::RadioGroup::Clicked, this, [this] { rdoGrpKmClick(); });
    connect(rdoGrpFzLB, &plat::RadioGroup::Clicked, this, [this] { rdoGrpFzClick(); });
    connect(rdoGrpFzUseOrNot, &plat::RadioGroup::Clicked, this, [this] { rdoGrpFzClick(); });

    // The query opened for this list is searched again at each click on a set, so it is kept until
    // FormClose. The count in the caption is taken after the fill.
    FillZtListBox(dsZtSc2Kms, lstZT, true);
    pnlZT->setText(QStringLiteral("选择账套( 共 %1 个)").arg(lstZT->count()));
}

TfrmSc2Kms::~TfrmSc2Kms() {
    FormClose();
    // Clears the global pointer only if it still points to this window, so that another instance
    // registered there is left alone.
    if (frmSc2Kms == this) frmSc2Kms = nullptr;
}

// Also reached from the destructor, where the account and subject queries may never have been
// opened because no set was clicked.
void TfrmSc2Kms::FormClose() {
    CloseQuery(dsZtSc2Kms);
    CloseQuery(m_accounts);
    CloseQuery(m_subjects);
}

// Copies the two subject radio groups; qMax turns an index of -1, nothing selected, into the first
// item. linked, kjdm and kjsxCaption are left to the callers.
void TfrmSc2Kms::ReadChoice() {
    m_choice.category = qMax(0, rdoGrpFzLB->ItemIndex());
    m_choice.use = qMax(0, rdoGrpFzUseOrNot->ItemIndex());
}

void TfrmSc2Kms::lstZTClick() {
    const QListWidgetItem* it = lstZT->currentItem();
    // The lookup has to succeed before the fields below are read, because they come from the
    // current row of dsZtSc2Kms.
    if (!it || !FindZtRow(dsZtSc2Kms, it->text())) return;
    m_ztName = dsZtSc2Kms->AsString("mc").trimmed();
    m_dbName = dsZtSc2Kms->AsString("dbname").trimmed();
    m_beginYear = dsZtSc2Kms->AsInteger("beginYear");
    m_beginMonth = dsZtSc2Kms->AsInteger("beginMonth");
    // An empty name marks the set as unreadable: both fill functions then open no query and
    // StringGrid1Click ignores its clicks, while the caption still names the set.
    if (!ZtDbFileExists(m_dbName, true)) m_dbName.clear();
    // The arg calls apply to the literal alone, so a percent sign in the set's name is not taken
    // for a place marker.
    Panel3->setText(m_ztName + QStringLiteral("( 启用年月：%1年%2月)").arg(m_beginYear).arg(m_beginMonth));
    // Drops the link to an account of the set shown before; its code remains in m_choice but goes
    // unused while linked is false.
    m_choice.linked = false;
    ReadChoice();
    FillAccounts();
    lblFzkm->setText(QStringLiteral("当前账套下的辅助科目："));
    ShowSubjects(true);
    // Undoes the hiding by StringGrid1Click, as the category matters again without an account.
    rdoGrpFzLB->show();
    FillSubjects();
}

// Closes the old query first, so an unreadable set leaves no accounts of the previous one behind.
// The row function numbers the rows through n, which thus also tells afterwards whether there were
// any. Names are indented in mode 0 alone.
void TfrmSc2Kms::FillAccounts() {
    CloseQuery(m_accounts);
    const int mode = qMax(0, rdoGrpKmMode->ItemIndex());
    if (!m_dbName.isEmpty()) OpenQuery(m_accounts, m_dbName, AccountListSql(mode, qMax(0, rdoGrpKmUseFz->ItemIndex())));
    int n = 0;
    FillGridFromDataset(StringGrid1, m_accounts.get(),
                        [&](const plat::Dataset& km) { return AccountRowTexts(km, ++n, mode == 0); });
    if (n == 0) StringGrid1->SetCells(0, 1, QStringLiteral("1"));
    // Done after the fill, so that the rows just loaded are aligned too.
    AlignCells(StringGrid1, true);
}

void TfrmSc2Kms::FillSubjects() {
    CloseQuery(m_subjects);
    if (!m_dbName.isEmpty()) {
        // m_choice must be up to date here; the callers run ReadChoice beforehand.
        const SubjectListQuery q = BuildSubjectListQuery(m_choice);
        OpenQueryArgs(m_subjects, m_dbName, q.sql, q.binds);
    }
    int n = 0;
    FillGridFromDataset(StringGrid2, m_subjects.get(),
                        [&](const plat::Dataset& fz) { return SubjectRowTexts(fz, ++n); });
    if (n == 0) StringGrid2->SetCells(0, 1, QStringLiteral("1"));
    // The columns the category shows, also while its choice is hidden.
    const QList<int> widths = SubjectColumnWidths(m_choice.category);
    // Set anew after each fill, because the category may have changed since the last one; this
    // also overrides widths the operator has dragged.
    for (int c = 0; c < widths.size(); ++c) StringGrid2->SetColWidths(c, widths[c]);
    AlignCells(StringGrid2, false);
}

void TfrmSc2Kms::ShowSubjects(bool shown) {
    pnlFz->setVisible(shown);
    StringGrid2->setVisible(shown);
}

void TfrmSc2Kms::StringGrid1Click(int row) {
    // Skips the title row and the placeholder row of an empty list, which has a number but no
    // code.
    if (m_dbName.isEmpty() || row < 1 || StringGrid1->Cells(1, row).isEmpty()) return;
    m_choice.linked = true;
    ReadChoice();
    m_choice.kjdm = StringGrid1->Cells(1, row);
    m_choice.kjsxCaption = StringGrid1->Cells(7, row);
    // With the filter on accounts without subjects, or an account with no caption in column 7,
    // there is nothing to list. The subject area is hidden and no query runs, so the hidden grid
    // keeps its former rows.
    if (rdoGrpKmUseFz->ItemIndex() == 2 || m_choice.kjsxCaption.isEmpty()) {
        ShowSubjects(false);
        return;
    }
    ShowSubjects(true);
    // The account's caption now chooses the kinds, so the category group would mislead; the choice
    // between all, used and unused stays visible.
    rdoGrpFzLB->hide();
    lblFzkm->setText(QStringLiteral("当前会计科目下的辅助科目："));
    FillSubjects();
}

// Shared by both account radio groups. The account list is rebuilt, so the clicked row no longer
// counts and the link is dropped.
void TfrmSc2Kms::rdoGrpKmClick() {
    m_choice.linked = false;
    ReadChoice();
    FillAccounts();
    // Until a set or an account is clicked again.
    ShowSubjects(false);
}

// Leaves linked and kjdm as they are: after a click on an account, choosing "已用" lists the
// subjects used with that account, otherwise those used anywhere in the set.
void TfrmSc2Kms::rdoGrpFzClick() {
    ReadChoice();
    FillSubjects();
}

void TfrmSc2Kms::GridRightClick(plat::StringGrid* grid, int col, int row) {
    CopyCellToClipboard(grid->Cells(col, row));
}

bool TfrmSc2Kms::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        for (plat::StringGrid* g : {StringGrid1, StringGrid2}) {
            // The filter serves both grids, so the viewport tells which one was pressed; presses
            // on other objects go on to the base class.
            if (watched != g->viewport()) continue;
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            const int row = g->rowAt(at.y()), col = g->columnAt(at.x());
            if (row >= 0 && col >= 0) GridRightClick(g, col, row);
            // The press is consumed even beside the cells, so the grid does not react to it and
            // its current cell stays where it was.
            return true;
        }
    return plat::Form::eventFilter(watched, event);
}

}  // namespace lg
