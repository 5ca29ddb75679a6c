#include "vouchers/MyJcAutoPz_set.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MyCheckInput.h"
#include "core/MyNumbers.h"
#include "core/MyPubFuns.h"
#include "core/MyStrings.h"
#include "core/ui/MyHelp.h"
#include "platform/db/Dataset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StringGrid.h"
#include "platform/text/Gbk.h"

namespace lg {

// ---- The set's accounts and auxiliary subjects ----------------------------------------------

QList<AutoPzAccount> ReadAutoPzAccounts(const QString& db) {
    QList<AutoPzAccount> out;
    Query q;
    if (!OpenQuery(q, db, "select dm, mc, lb, fx, sx, mj from kjkmGL order by dm")) return out;
    for (q->First(); !q->Eof(); q->Next()) {
        AutoPzAccount a;
        a.dm = q->AsString("dm").trimmed();
        a.mc = q->AsString("mc").trimmed();
        a.lb = q->AsInteger("lb");
        a.fx = q->AsInteger("fx");
        a.sx = q->AsInteger("sx");
        a.leaf = q->AsInteger("mj") != 0;
        out << a;
    }
    return out;
}

QList<AutoPzAux> ReadAutoPzAux(const QString& db) {
    QList<AutoPzAux> out;
    Query q;
    if (!OpenQuery(q, db, "select id, bh, mc, py from fzkmGL order by bh, py")) return out;
    for (q->First(); !q->Eof(); q->Next()) out << AutoPzAux{q->AsLargeInt("id"), q->AsInteger("bh"), q->AsString("mc")};
    return out;
}

const AutoPzAccount* FindAutoPzAccount(const QList<AutoPzAccount>& accounts, const QString& code) {
    const QString c = code.trimmed();
    if (c.isEmpty()) return nullptr;
    for (const AutoPzAccount& a : accounts)
        if (a.dm == c) return &a;
    return nullptr;
}

bool AuxKindFits(int sx, int bh) {
    switch (sx) {
    case 0: return false;
    case 1:
    case 2: return bh == 1 || bh == 2;
    case 3:
    case 4: return bh == 3 || bh == 4;
    case 13:
    case 14: return bh == 13 || bh == 14;
    default: return bh == sx;
    }
}

const AutoPzAux* FindAuxForAttr(const QList<AutoPzAux>& aux, const QString& name, int sx) {
    const QString n = name.trimmed();
    if (n.isEmpty()) return nullptr;
    for (const AutoPzAux& a : aux)
        if (a.mc.trimmed() == n && AuxKindFits(sx, a.bh)) return &a;
    return nullptr;
}

const AutoPzAux* FindAuxById(const QList<AutoPzAux>& aux, qint64 id) {
    for (const AutoPzAux& a : aux)
        if (a.id == id) return &a;
    return nullptr;
}

QString AutoPzAccountItem(const AutoPzAccount& a, int width) { return a.dm.leftJustified(width, ' ') + a.mc; }

QString AutoPzItemCode(const QString& item, int width) { return LeftText(item, width).trimmed(); }

// ---- Checks ---------------------------------------------------------------------------------

Check CheckDefinitionSummary(const QString& summary, const QStringList& otherSummaries) {
    const QString s = summary.trimmed();
    if (s.isEmpty()) return Check::Refuse(QStringLiteral("凭证摘要不能为空！"));
    if (plat::GbkLength(s) > kAutoPzSummaryBytes)
        return Check::Refuse(
            QStringLiteral("凭证摘要太长！最多只能是%1个字节（一个汉字占2个字节）。").arg(kAutoPzSummaryBytes));
    for (const QString& o : otherSummaries)
        if (o.trimmed() == s) return Check::Refuse(QStringLiteral("凭证摘要不能与别的自动凭证的摘要重复！"));
    return Check::Ok();
}

bool IsAutoPzAmountText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QStringLiteral("平衡数")) return true;
    if (t.startsWith(u'?') || t.startsWith(u'？')) {
        const QString body = t.mid(1).trimmed();
        if (body.isEmpty()) return false;
        int depth = 0;
        QChar quote;
        for (const QChar c : body) {
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
                continue;
            }
            if (c == u'"' || c == u'\'') quote = c;
            else if (c == u'(' || c == u'（') ++depth;
            else if (c == u')' || c == u'）') {
                if (--depth < 0) return false;
            }
        }
        return depth == 0 && quote.isNull();
    }
    double v = 0;
    return TryStrToFloat(t, v);
}

namespace {

const char* const kAuxHint =
    "\r\n注：如果无法在辅助科目列选择相应的内容，\r\n　　须先再选择会计科目，才能选择对应的辅助科目！";

// The reason a line's auxiliary cell does not fit its account's attribute; empty when it fits.
QString AuxMismatch(int sx, const QString& auxCell, const QList<AutoPzAux>& aux) {
    if (sx == 0)
        return auxCell.isEmpty() ? QString() : QStringLiteral("没有属性，但辅助科目列却有内容！不对！请更改。");
    if (FindAuxForAttr(aux, auxCell, sx)) return {};
    switch (sx) {
    case 1:
    case 2: return QStringLiteral("属性为户头或日记账，但辅助科目列的内容却不是户头！请更改。");
    case 3:
    case 4: return QStringLiteral("属性为实物或实物数量，但辅助科目列的内容却不是实物！请更改。");
    case 13:
    case 14: return QStringLiteral("属性为固定资产，但辅助科目列的内容却不是固定资产！请更改。");
    default: return QStringLiteral("属性为部门、项目或单位，但辅助科目列的内容却不是！请更改。");
    }
}

bool HasAmount(const AutoPzLine& l) { return !l.jf.isEmpty() || !l.df.isEmpty(); }

// An account of a definition that is missing or has gained details since.
QString NotLeafText(const QString& what, const QString& code, const QList<AutoPzAccount>& accounts) {
    if (!FindAutoPzAccount(accounts, code))
        return what + QStringLiteral("：") + code + QStringLiteral(" 已不存在！请重新选择。");
    return what + QStringLiteral("：") + code + QStringLiteral(" 已有下级明细科目，不是末级科目！请重新选择。");
}

bool IsLeaf(const QList<AutoPzAccount>& accounts, const QString& code) {
    const AutoPzAccount* a = FindAutoPzAccount(accounts, code);
    return a && a->leaf;
}

}  // namespace

Check ValidateFormulaLines(QList<AutoPzLine>& lines, int codeWidth, const QList<AutoPzAccount>& accounts,
                           const QList<AutoPzAux>& aux, int* lastValid) {
    for (AutoPzLine& l : lines) {
        l.zy = l.zy.trimmed();
        l.account = l.account.trimmed();
        l.aux = l.aux.trimmed();
        l.jf = l.jf.trimmed();
        l.df = l.df.trimmed();
    }
    int last = 0;
    for (int i = lines.size(); i >= 1; --i) {
        const AutoPzLine& l = lines[i - 1];
        if (!l.account.isEmpty() && HasAmount(l)) {
            last = i;
            break;
        }
    }
    if (last <= 1)
        return Check::Refuse(QStringLiteral("符合要求的行数只有：%1行！至少应该有两行有合法数据！").arg(last));
    for (int i = last - 1; i >= 1; --i) {
        const AutoPzLine& l = lines[i - 1];
        if (l.account.isEmpty() || !HasAmount(l))
            return Check::Refuse(QStringLiteral("中间不能有空行！\r\n第 %1 行是空行！").arg(i));
    }
    for (int i = 1; i <= last; ++i) {
        const AutoPzLine& l = lines[i - 1];
        const QString code = AutoPzItemCode(l.account, codeWidth);
        if (!IsLeaf(accounts, code))
            return Check::Refuse(QStringLiteral("第 %1 行的").arg(i) +
                                 NotLeafText(QStringLiteral("会计科目"), code, accounts));
        const QString reason = AuxMismatch(FindAutoPzAccount(accounts, code)->sx, l.aux, aux);
        if (!reason.isEmpty())
            return Check::Refuse(QStringLiteral("会计科目与辅助科目不匹配！\r\n第 %1 行的会计科目：").arg(i) +
                                 l.account + "\r\n" + reason + kAuxHint);
    }
    int balancing = 0;
    for (const AutoPzLine& l : lines)
        if (l.jf == QStringLiteral("平衡数") || l.df == QStringLiteral("平衡数")) ++balancing;
    if (balancing > 1) return Check::Refuse(QStringLiteral("一份凭证里面最多只能有一个[平衡数]！"));
    for (int i = 1; i <= last; ++i) {
        const AutoPzLine& l = lines[i - 1];
        if (plat::GbkLength(l.zy) > kAutoPzSummaryBytes)
            return Check::Refuse(QStringLiteral("第 %1 行的摘要太长！最多只能是%2个字节（一个汉字占2个字节）。")
                                     .arg(i)
                                     .arg(kAutoPzSummaryBytes));
        const struct {
            const QString& text;
            const char* caption;
        } amounts[] = {{l.jf, "借方公式"}, {l.df, "贷方公式"}};
        for (const auto& a : amounts) {
            if (plat::GbkLength(a.text) > kAutoPzAmountBytes)
                return Check::Refuse(QStringLiteral("第 %1 行的%2太长！最多只能是%3个字节（一个汉字占2个字节）。")
                                         .arg(i)
                                         .arg(QString::fromUtf8(a.caption))
                                         .arg(kAutoPzAmountBytes));
            if (!IsAutoPzAmountText(a.text))
                return Check::Refuse(QStringLiteral("第 %1 行的%2：%3\r\n既不是数字、也不是[平衡数]，"
                                                    "也不是以 ? 开头的公式（或括号、引号不成对）！")
                                         .arg(i)
                                         .arg(QString::fromUtf8(a.caption), a.text));
        }
    }
    if (lastValid) *lastValid = last;
    return Check::Ok();
}

Check ValidateCostAccounts(const QString& sp, const QString& sr, const QString& cb,
                           const QList<AutoPzAccount>& accounts) {
    if (sp.isEmpty() || sr.isEmpty() || cb.isEmpty()) return Check::Refuse(QStringLiteral("三类科目都必须选择！"));
    const struct {
        const QString& code;
        const char* what;
    } all[] = {{sp, "记录商品库存的科目"}, {sr, "记录销售收入的科目"}, {cb, "记录销售成本的科目"}};
    for (const auto& a : all)
        if (!IsLeaf(accounts, a.code)) return Check::Refuse(NotLeafText(QString::fromUtf8(a.what), a.code, accounts));
    if (FindAutoPzAccount(accounts, sp)->sx != 4)
        return Check::Refuse(QStringLiteral("记录商品库存的科目必须是设置了[实物加数量]属性！"));
    if (FindAutoPzAccount(accounts, sr)->sx != 4)
        return Check::Refuse(QStringLiteral("记录销售收入的科目必须是设置了[实物加数量]属性！"));
    const int cbSx = FindAutoPzAccount(accounts, cb)->sx;
    if (cbSx != 0 && cbSx != 3 && cbSx != 4)
        return Check::Refuse(
            QStringLiteral("记录销售成本的科目，其属性必须是以下之一：\r\n没有属性、实物、实物加数量！"));
    return Check::Ok();
}

Check ValidateTransfer(int fx, const QString& target, const QString& targetItem, int useYe, const QStringList& sources,
                       const QList<AutoPzAccount>& accounts) {
    if (fx < 0) return Check::Refuse(QStringLiteral("转入方向没有选择！"));
    if (target.isEmpty()) return Check::Refuse(QStringLiteral("转入方没有选择！"));
    if (useYe < 0) return Check::Refuse(QStringLiteral("转出数额没有选择！"));
    if (sources.isEmpty()) return Check::Refuse(QStringLiteral("转出方科目必须要勾选至少一个！"));
    if (!IsLeaf(accounts, target))
        return Check::Refuse(NotLeafText(QStringLiteral("转入方的会计科目"), target, accounts));
    bool revenue = false, expense = false;
    for (const QString& s : sources) {
        const AutoPzAccount* a = FindAutoPzAccount(accounts, s);
        if (!a) return Check::Refuse(NotLeafText(QStringLiteral("转出方的会计科目"), s, accounts));
        revenue = revenue || a->lb == 3;
        expense = expense || a->lb == 4 || a->lb == 5;
    }
    if (revenue && expense)
        return Check::Refuse(QStringLiteral(
            "错误！\r\n\r\n结转收入的　　　，只能勾选收入科目，\r结转费用或成本的，只能勾选费用或成本科目！"
            "\r不能同时勾选收支科目，否则结转凭证会不正确！"));
    const int targetSx = FindAutoPzAccount(accounts, target)->sx;
    if (targetSx != 0) {
        for (const QString& s : sources) {
            if (KjsxCompatible(targetSx, FindAutoPzAccount(accounts, s)->sx, 2)) continue;
            return Check::Refuse(QStringLiteral("转入方的会计科目：") + targetItem.trimmed().left(50) + "\r" +
                                 QStringLiteral("设置了属性，所以必须满足以下条件：\r\n\r\n"
                                                "1)转出方所有科目的属性与转入方的属性完全一致；或者：\r\n\r\n"
                                                "2)转入方的属性是[实物]，转出方所有科目的属性是[实物加数量]。"));
        }
    }
    return Check::Ok();
}

// ---- Writes ---------------------------------------------------------------------------------

QList<AutoPzLineRow> AutoPzLineRows(const QList<AutoPzLine>& lines, int count, const QString& summary, int codeWidth,
                                    const QList<AutoPzAccount>& accounts, const QList<AutoPzAux>& aux) {
    QList<AutoPzLineRow> out;
    for (int i = 0; i < count && i < lines.size(); ++i) {
        const AutoPzLine& l = lines[i];
        AutoPzLineRow r;
        r.zy1 = l.zy.trimmed().isEmpty() ? summary.trimmed() : l.zy.trimmed();
        r.kjdm = AutoPzItemCode(l.account, codeWidth);
        const AutoPzAccount* a = FindAutoPzAccount(accounts, r.kjdm);
        if (const AutoPzAux* x = a ? FindAuxForAttr(aux, l.aux, a->sx) : nullptr) r.fzdm1 = x->id;
        r.jfje = l.jf.trimmed();
        r.dfje = l.df.trimmed();
        out << r;
    }
    return out;
}

int NextDefinitionNo(const QString& db) {
    Query q;
    if (!OpenQuery(q, db, "select max(bh) from pzAutoMcGL2")) return -1;
    return q->RecordCount() > 0 ? q->AsInteger(0) : 0;
}

bool HasDepreciationDefinition(const QString& db) {
    Query q;
    if (!OpenQuery(q, db, "select bh from pzAutoMcGL2 where substr(trim(LB), 1, 1) = '3' limit 1")) return false;
    return q->RecordCount() > 0;
}

namespace {

// The kind's own header columns, in the order of kOwnColumns.
const char* const kOwnColumns =
    "km_sp = ?, km_sr = ?, km_cb = ?, km_dj = ?, toKjdm = ?, toKjfx = ?, toFzdm1 = 0, "
    "toUseYe = ?, bz = ?";

QVariantList OwnValues(const AutoPzDefinition& d) {
    const bool k1 = d.kind == 1, k2 = d.kind == 2;
    return {k1 ? d.sp : QString(),     k1 ? d.sr : QString(), k1 ? d.cb : QString(), k1 ? d.dj : 0,
            k2 ? d.toKjdm : QString(), k2 ? d.toKjfx : 0,     k2 ? d.toUseYe : 0,    d.kind == 3 ? d.bz : QString()};
}

SqlSteps LineSteps(const AutoPzDefinition& d) {
    SqlSteps steps;
    for (int i = 0; i < d.lines.size(); ++i) {
        const AutoPzLineRow& r = d.lines[i];
        steps << SqlStep{
            "INSERT INTO pzAutoDyGL2 (bh, zdy_XhInBH, zdy_zy1, zdy_Kjdm, zdy_Fzdm1, zdy_jfje, zdy_dfje) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {d.bh, i + 1, r.zy1, r.kjdm, r.fzdm1, r.jfje, r.dfje}};
    }
    return steps;
}

SqlStep SourceStep(int bh, const QString& code) {
    // A source that already has its row keeps it.
    return {
        "INSERT INTO pzAutoDyGL2 (bh, fromKjdm, fromFzdm1) SELECT ?, ?, 0 WHERE NOT EXISTS "
        "(SELECT 1 FROM pzAutoDyGL2 WHERE bh = ? AND trim(fromKjdm) = ?)",
        {bh, code, bh, code}};
}

}  // namespace

SqlSteps AddDefinitionSteps(const AutoPzDefinition& d) {
    QVariantList b{d.bh, QString::number(d.kind), d.zy0.trimmed(), d.fjs, d.iWhen};
    b << OwnValues(d);
    SqlSteps steps{{QStringLiteral("INSERT INTO pzAutoMcGL2 (xh, bh, LB, zy0, fjs, iWhere, iWhen, km_sp, km_sr, km_cb, "
                                   "km_dj, toKjdm, toKjfx, toFzdm1, toUseYe, bz) "
                                   "VALUES (0, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                    b}};
    if (d.kind == 0) steps << LineSteps(d);
    if (d.kind == 2)
        for (const QString& s : d.sources) steps << SourceStep(d.bh, s);
    return steps;
}

SqlSteps ModifyDefinitionSteps(const AutoPzDefinition& d) {
    QVariantList b{d.zy0.trimmed(), d.fjs, d.iWhen};
    b << OwnValues(d) << d.bh;
    SqlSteps steps{{QStringLiteral("UPDATE pzAutoMcGL2 SET zy0 = ?, fjs = ?, iWhere = 0, iWhen = ?, ") + kOwnColumns +
                        " WHERE bh = ?",
                    b}};
    if (d.kind == 0) {
        steps << SqlStep{"DELETE FROM pzAutoDyGL2 WHERE bh = ?", {d.bh}};
        steps << LineSteps(d);
    }
    if (d.kind == 2) {
        QVariantList keep{d.bh};
        QStringList marks;
        for (const QString& s : d.sources) {
            keep << s;
            marks << "?";
        }
        QString sql = "DELETE FROM pzAutoDyGL2 WHERE bh = ?";
        if (!marks.isEmpty()) sql += " AND trim(fromKjdm) NOT IN (" + marks.join(", ") + ")";
        steps << SqlStep{sql, keep};
        for (const QString& s : d.sources) steps << SourceStep(d.bh, s);
    }
    return steps;
}

SqlSteps DeleteDefinitionSteps(int bh) {
    return {{"DELETE FROM pzAutoMcGL2 WHERE bh = ?", {bh}}, {"DELETE FROM pzAutoDyGL2 WHERE bh = ?", {bh}}};
}

SqlSteps SortDefinitionSteps(const QList<int>& bhs) {
    SqlSteps steps;
    for (int i = 0; i < bhs.size(); ++i)
        steps << SqlStep{"UPDATE pzAutoMcGL2 SET xh = ? WHERE bh = ?", {i + 1, bhs[i]}};
    return steps;
}

// ---- Grids whose rows are dragged --------------------------------------------------------------

void MoveGridRow(plat::StringGrid* g, int from, int to, int firstCol) {
    if (from == to || from < g->FixedRows() || to < g->FixedRows() || from >= g->RowCount() || to >= g->RowCount())
        return;
    QStringList moved;
    for (int c = firstCol; c < g->ColCount(); ++c) moved << g->Cells(c, from);
    const int step = to > from ? 1 : -1;
    for (int r = from; r != to; r += step)
        for (int c = firstCol; c < g->ColCount(); ++c) g->SetCells(c, r, g->Cells(c, r + step));
    for (int c = firstCol; c < g->ColCount(); ++c) g->SetCells(c, to, moved[c - firstCol]);
}

namespace {

class RowDrag : public QObject {
public:
    RowDrag(plat::StringGrid* g, std::function<void(int, int)> moved)
        : QObject(g), m_grid(g), m_moved(std::move(moved)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
            return QObject::eventFilter(watched, event);
        const QModelIndex idx = m_grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        const bool dataRow = idx.isValid() && idx.row() >= m_grid->FixedRows();
        if (event->type() == QEvent::MouseButtonPress) {
            m_from = dataRow && idx.column() == 0 ? idx.row() : -1;
            return false;
        }
        const int from = m_from;
        m_from = -1;
        if (from < 0 || !dataRow || idx.row() == from) return false;
        m_moved(from, idx.row());
        return true;
    }

private:
    plat::StringGrid* m_grid;
    std::function<void(int, int)> m_moved;
    int m_from = -1;
};

}  // namespace

void InstallRowDrag(plat::StringGrid* g, std::function<void(int from, int to)> moved) {
    g->viewport()->installEventFilter(new RowDrag(g, std::move(moved)));
}

// ---- The editor -----------------------------------------------------------------------------

namespace {

const QColor kOlive(128, 128, 0);
const int kLines = 50;
const int kListWidth = 20;

QPlainTextEdit* Memo(QWidget* parent, const char* name, const QStringList& lines, bool olive) {
    QPlainTextEdit* m = plat::ReadOnlyMemo(parent, name);
    if (olive) {
        QPalette p = m->palette();
        p.setColor(QPalette::Text, kOlive);
        m->setPalette(p);
    }
    m->setPlainText(lines.join("\n"));
    return m;
}

QComboBox* Combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(320);
    return c;
}

QStringList KindText(int kind) {
    switch (kind) {
    case 0:
        return {"△该类别可用于自动生成各种灵活的凭证，如：", "",
                "　　自动计算营业税、所得税、城建税、教育费附加、......等等；",
                "　　在下面凭证格式的借贷方中需要填写本系统提供的财务公式，",
                "　　以便系统取数时使用；具体使用方法请点击右侧　→"};
    case 1:
        return {"△该类别专门用于自动生成结转商品销售成本的凭证，类似这样：", "", "　　借：主营业务成本　　65",
                "　　　贷：库存商品－－A商品　10*2=20", "　　　　　　　　　－－B商品　15*3=45"};
    case 2:
        return {"△该类别可用于自动生成各种结转的凭证，如：", "", "　　收支转本年利润、", "　　本年利润转利润分配、",
                "　　......等等；"};
    default:
        return {"△该类别可用于自动计提固定资产折旧，前提是：", "", "　　在基础设置－－会计科目设置中对：",
                "　　累计折旧、固定资产科目都设置了[固定资产]属性"};
    }
}

// The mark of a stored transfer source that has gained details: it stands for its leaves.
const char* const kStandsForLeaves = "（含其下所有明细科目）";

}  // namespace

TfrmJcAutoPz_set::TfrmJcAutoPz_set(QWidget* parent) : plat::Form(parent) {
    setObjectName("frmJcAutoPz_set");
    SetCaption("期末自动生成凭证的设置");
    resize(1180, 760);
    lblTitle = plat::TitleLabel(this, "lblTitle", "期末自动生成凭证的设置");
    lblZT = new QLabel(this);
    lblZT->setObjectName("lblZT");
    rdoGrpLB = new plat::RadioGroup(QString(), this);
    rdoGrpLB->setObjectName("rdoGrpLB");
    pnl_LB = new QLabel("←请点击左侧的类别，以查看各类具体的说明", this);
    pnl_LB->setObjectName("pnl_LB");
    memLB = Memo(this, "memLB", {}, true);
    memLB->setMaximumHeight(110);
    btnStudyGS = plat::NamedButton(this, "btnStudyGS", "三分钟学会公式的使用");

    pnl_mc = new QWidget(this);
    pnl_mc->setObjectName("pnl_mc");
    edtZY0 = plat::ByteEdit(pnl_mc, "edtZY0", kAutoPzSummaryBytes);
    edtZY0->setMinimumWidth(300);
    edtFjs = new QLineEdit("0", pnl_mc);
    edtFjs->setObjectName("edtFjs");
    edtFjs->setMaximumWidth(60);
    rdoGrpWhen = new plat::RadioGroup(QString(), pnl_mc);
    rdoGrpWhen->setObjectName("rdoGrpWhen");
    auto* mcRow = new QHBoxLayout(pnl_mc);
    mcRow->setContentsMargins(0, 0, 0, 0);
    mcRow->addWidget(new QLabel("凭证摘要：", pnl_mc));
    mcRow->addWidget(edtZY0);
    mcRow->addWidget(new QLabel("附件数：", pnl_mc));
    mcRow->addWidget(edtFjs);
    mcRow->addWidget(new QLabel("何时生成：", pnl_mc));
    mcRow->addWidget(rdoGrpWhen);
    mcRow->addStretch(1);

    // Kind 0.
    pnl_0 = new QWidget(this);
    pnl_0->setObjectName("pnl_0");
    StrGrd_dy = new plat::StringGrid(pnl_0);
    StrGrd_dy->setObjectName("StrGrd_dy");
    cmbKjkm = new QComboBox(StrGrd_dy->viewport());
    cmbKjkm->setObjectName("cmbKjkm");
    cmbFzkm = new QComboBox(StrGrd_dy->viewport());
    cmbFzkm->setObjectName("cmbFzkm");
    auto* l0 = new QVBoxLayout(pnl_0);
    l0->setContentsMargins(0, 0, 0, 0);
    l0->addWidget(StrGrd_dy);

    // Kind 1.
    pnl_1 = new QWidget(this);
    pnl_1->setObjectName("pnl_1");
    cmbKm_sp = Combo(pnl_1, "cmbKm_sp");
    cmbKm_sr = Combo(pnl_1, "cmbKm_sr");
    cmbKm_cb = Combo(pnl_1, "cmbKm_cb");
    lblSx_sp = new QLabel(pnl_1);
    lblSx_sr = new QLabel(pnl_1);
    lblSx_cb = new QLabel(pnl_1);
    lblSx_sp->setObjectName("lblSx_sp");
    lblSx_sr->setObjectName("lblSx_sr");
    lblSx_cb->setObjectName("lblSx_cb");
    rdoGrpKm_dj = new plat::RadioGroup(QString(), pnl_1);
    rdoGrpKm_dj->setObjectName("rdoGrpKm_dj");
    mem_1_sm =
        Memo(pnl_1, "mem_1_sm",
             {"△说明：", "", "　1)按照左侧的要求，选择三个科目，系统即可自动完成结转成本的凭证；", "",
              "　2)左侧三个科目的名称不一定非得是：", "　　库存商品、主营业务收入、主营业务成本，", "",
              "　　只要分别具备记录库存、记录销售收入、记录成本的功能即可；", "",
              "　3)如果三个科目的属性设置不符合要求，则无法选择。", "",
              "　　记录库　　存的科目，其属性必须是：实物加数量", "　　记录销售收入的科目，其属性必须是：实物加数量",
              "　　记录成　　本的科目，其属性必须是：无、实物、实物加数量　三者之一", ""},
             false);
    auto* g1 = new QGridLayout;
    g1->addWidget(new QLabel("请按要求选择以下三类科目，以便系统在自动结转销售成本时使用：", pnl_1), 0, 0, 1, 2);
    g1->addWidget(new QLabel("记录商品库存的科目（在大部分制度中都命名为：库存商品）", pnl_1), 1, 0, 1, 2);
    g1->addWidget(cmbKm_sp, 2, 0);
    g1->addWidget(lblSx_sp, 2, 1);
    g1->addWidget(new QLabel("记录销售收入的科目（在大部分制度中都命名为：主营业务收入）", pnl_1), 3, 0, 1, 2);
    g1->addWidget(cmbKm_sr, 4, 0);
    g1->addWidget(lblSx_sr, 4, 1);
    g1->addWidget(new QLabel("记录销售成本的科目（在大部分制度中都命名为：主营业务成本）", pnl_1), 5, 0, 1, 2);
    g1->addWidget(cmbKm_cb, 6, 0);
    g1->addWidget(lblSx_cb, 6, 1);
    g1->addWidget(new QLabel("计算成本所用的单价：", pnl_1), 7, 0, 1, 2);
    g1->addWidget(rdoGrpKm_dj, 8, 0, 1, 2);
    g1->setRowStretch(9, 1);
    auto* l1 = new QHBoxLayout(pnl_1);
    l1->setContentsMargins(0, 0, 0, 0);
    l1->addLayout(g1, 1);
    l1->addWidget(mem_1_sm, 1);

    // Kind 2.
    pnl_2 = new QWidget(this);
    pnl_2->setObjectName("pnl_2");
    chkLstOUT = new QListWidget(pnl_2);
    chkLstOUT->setObjectName("chkLstOUT");
    cmbIN = Combo(pnl_2, "cmbIN");
    lblSx_IN = new QLabel(pnl_2);
    lblSx_IN->setObjectName("lblSx_IN");
    rdoGrpToUseYe = new plat::RadioGroup(QString(), pnl_2);
    rdoGrpToUseYe->setObjectName("rdoGrpToUseYe");
    rdoGrpFX2 = new plat::RadioGroup(QString(), pnl_2);
    rdoGrpFX2->setObjectName("rdoGrpFX2");
    mem_2_DspPZ = Memo(pnl_2, "mem_2_DspPZ", {}, false);
    auto* left2 = new QVBoxLayout;
    left2->addWidget(new QLabel("转出方：", pnl_2));
    left2->addWidget(chkLstOUT, 1);
    left2->addWidget(new QLabel("转出数额：", pnl_2));
    left2->addWidget(rdoGrpToUseYe);
    auto* right2 = new QVBoxLayout;
    right2->addWidget(new QLabel("转入方：", pnl_2));
    right2->addWidget(cmbIN);
    right2->addWidget(lblSx_IN);
    right2->addWidget(new QLabel("转入方向：", pnl_2));
    right2->addWidget(rdoGrpFX2);
    right2->addWidget(mem_2_DspPZ, 1);
    auto* l2 = new QHBoxLayout(pnl_2);
    l2->setContentsMargins(0, 0, 0, 0);
    l2->addLayout(left2, 1);
    l2->addLayout(right2, 1);

    // Kind 3.
    pnl_3 = new QWidget(this);
    pnl_3->setObjectName("pnl_3");
    mem_3_sm = Memo(pnl_3, "mem_3_sm",
                    {"", "△说明：", "", "　对于计提折旧类的设置，只要直接保存即可、不需要其他的设置了。　",
                     "　设置后，如果数据完备，系统就会在 [期末处理] 时自动生成折旧凭证。", "", "",
                     "　除了本处的方法外，自动生成折旧还有另一种方法，即：",
                     "　在 [凭证输入]－[其他快捷]－[生成折旧] 中，可以马上看到生成结果。", "",
                     "　你可根据自己的情况任选一种即可。"},
                    false);
    chkZjMode =
        new QCheckBox("本月增加的资产不提折旧、本月减少的资产照提折旧（不勾选则本月增减的资产将计算折旧）", pnl_3);
    chkZjMode->setObjectName("chkZjMode");
    auto* l3 = new QVBoxLayout(pnl_3);
    l3->setContentsMargins(0, 0, 0, 0);
    l3->addWidget(mem_3_sm, 1);
    l3->addWidget(chkZjMode);

    btnSave = plat::NamedButton(this, "btnSave", "保存");
    btnCancel = plat::NamedButton(this, "btnCancel", "取消");

    auto* head = new QHBoxLayout;
    head->addWidget(rdoGrpLB);
    head->addWidget(pnl_LB);
    head->addWidget(memLB, 1);
    head->addWidget(btnStudyGS);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblTitle);
    all->addWidget(lblZT);
    all->addLayout(head);
    all->addWidget(pnl_mc);
    for (QWidget* p : {pnl_0, pnl_1, pnl_2, pnl_3}) all->addWidget(p, 1);
    all->addStretch(0);
    all->addLayout(plat::ButtonRow({btnSave, btnCancel}));

    // Creation.
    chkZjMode->hide();
    btnStudyGS->hide();
    memLB->hide();
    cmbKjkm->hide();
    cmbFzkm->hide();
    rdoGrpLB->SetItems({"自定义类", "销售成本结转类", "通用结转类", "计提折旧类"}, 1);
    rdoGrpWhen->SetItems({"每月", "每季度末", "年末", "暂停"}, 4);
    rdoGrpWhen->SetItemIndex(0);
    rdoGrpKm_dj->SetItems({"移动加权平均单价", "上月末单价"}, 2);
    rdoGrpKm_dj->SetItemIndex(0);
    rdoGrpFX2->SetItems({"借方", "贷方"}, 2);
    rdoGrpToUseYe->SetItems({"有余额即转出", "发生额转出", "只转出上月余额"}, 3);
    rdoGrpToUseYe->SetItemIndex(0);
    chkZjMode->setChecked(true);
    pnl_mc->hide();
    for (QWidget* p : {pnl_0, pnl_1, pnl_2, pnl_3}) p->hide();

    StrGrd_dy->SetColCount(6);
    StrGrd_dy->SetRowCount(kLines + 1);
    StrGrd_dy->SetFixedRows(1);
    StrGrd_dy->SetFixedCols(1);
    StrGrd_dy->SetEditable(true);
    StrGrd_dy->SetDefaultRowHeight(30);
    StrGrd_dy->setWordWrap(false);
    const QStringList titles{"行号", "摘要", "会计科目", "辅助科目", "借方公式", "贷方公式"};
    const int widths[] = {35, 170, 280, 180, 180, 180};
    for (int c = 0; c < 6; ++c) {
        StrGrd_dy->SetCells(c, 0, titles[c]);
        StrGrd_dy->SetColWidths(c, widths[c]);
    }
    for (int r = 0; r <= kLines; ++r) {
        if (r > 0) StrGrd_dy->SetCells(0, r, QString::number(r));
        for (int c = 0; c < 6; ++c) {
            if (r > 0 && c > 0) StrGrd_dy->SetCells(c, r, QString());
            if (auto* it = StrGrd_dy->item(r, c))
                it->setTextAlignment(r == 0 || c == 0 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        }
    }

    m_accounts = ReadAutoPzAccounts(AutoPzDbName);
    m_aux = ReadAutoPzAux(AutoPzDbName);
    if (AutoPzKindIndex >= 0) FillKindLists(AutoPzKindIndex);

    KeyPreview = true;
    InstallRowDrag(StrGrd_dy, [this](int from, int to) { StrGrd_dyRowMoved(from, to); });
    connect(rdoGrpLB, &plat::RadioGroup::Clicked, this, &TfrmJcAutoPz_set::rdoGrpLBClick);
    connect(StrGrd_dy, &plat::StringGrid::CellSelected, this, &TfrmJcAutoPz_set::StrGrd_dySelectCell);
    connect(cmbKjkm, &QComboBox::activated, this, [this] { cmbKjkmExit(); });
    connect(cmbFzkm, &QComboBox::activated, this, [this] { cmbFzkmExit(); });
    cmbKjkm->installEventFilter(this);
    cmbFzkm->installEventFilter(this);
    edtFjs->installEventFilter(this);
    connect(cmbKm_sp, &QComboBox::activated, this, [this] { cmbKm_spSelect(); });
    connect(cmbKm_sr, &QComboBox::activated, this, [this] { cmbKm_srSelect(); });
    connect(cmbKm_cb, &QComboBox::activated, this, [this] { cmbKm_cbSelect(); });
    connect(cmbIN, &QComboBox::activated, this, [this] { cmbINSelect(); });
    connect(rdoGrpFX2, &plat::RadioGroup::Clicked, this, [this] { rdoGrpFX2Click(); });
    connect(btnStudyGS, &QPushButton::clicked, this, &TfrmJcAutoPz_set::btnStudyGSClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmJcAutoPz_set::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmJcAutoPz_set::btnCancelClick);
}

TfrmJcAutoPz_set::~TfrmJcAutoPz_set() {
    if (frmJcAutoPz_set == this) frmJcAutoPz_set = nullptr;
}

void TfrmJcAutoPz_set::FillKindLists(int kind) {
    if (kind < 0 || kind > 2 || m_filled[kind]) return;
    m_filled[kind] = true;
    if (kind == 0) {
        cmbKjkm->clear();
        cmbKjkm->addItem(QString());
        for (const AutoPzAccount& a : m_accounts)
            if (a.leaf) cmbKjkm->addItem(AutoPzAccountItem(a, AutoPzCodeWidth));
    } else if (kind == 1) {
        for (QComboBox* c : {cmbKm_sp, cmbKm_sr, cmbKm_cb}) c->clear();
        for (const AutoPzAccount& a : m_accounts) {
            if (!a.leaf) continue;
            const QString item = AutoPzAccountItem(a, kListWidth);
            if (a.lb == 0 && a.sx == 4) cmbKm_sp->addItem(item);
            if (a.lb == 3 && a.sx == 4) cmbKm_sr->addItem(item);
            if (a.lb > 3 && (a.sx == 0 || a.sx == 3 || a.sx == 4)) cmbKm_cb->addItem(item);
        }
        for (QComboBox* c : {cmbKm_sp, cmbKm_sr, cmbKm_cb}) c->setCurrentIndex(-1);
    } else {
        chkLstOUT->clear();
        cmbIN->clear();
        for (const AutoPzAccount& a : m_accounts) {
            if (!a.leaf) continue;
            const QString item = AutoPzAccountItem(a, kListWidth);
            auto* it = new QListWidgetItem(item, chkLstOUT);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
            cmbIN->addItem(item);
        }
        cmbIN->setCurrentIndex(-1);
    }
}

void TfrmJcAutoPz_set::rdoGrpLBClick(int index) {
    if (index < 0 || index > 3) return;
    AutoPzKindIndex = index;
    if (rdoGrpLB->ItemIndex() != index) rdoGrpLB->SetItemIndex(index);
    pnl_LB->clear();
    pnl_mc->show();
    QWidget* panels[] = {pnl_0, pnl_1, pnl_2, pnl_3};
    for (int k = 0; k < 4; ++k) panels[k]->setVisible(k == index);
    edtZY0->clear();
    if (index == 1) edtZY0->setText("期末自动结转销售成本");
    if (index == 3) edtZY0->setText("期末自动计提固定资产折旧");
    FillKindLists(index);
    btnStudyGS->setVisible(index == 0);
    memLB->setPlainText(KindText(index).join("\n"));
    memLB->show();
}

void TfrmJcAutoPz_set::btnStudyGSClick() { ShowHelpTopic(203); }

// ---- The kind-0 grid and its cell lists

void TfrmJcAutoPz_set::StrGrd_dySelectCell(int col, int row) {
    if (m_loading || row < 1 || (col != 2 && col != 3)) return;
    m_cellCol = col;
    m_cellRow = row;
    QComboBox* c = col == 2 ? cmbKjkm : cmbFzkm;
    const QRect rect = StrGrd_dy->visualItemRect(StrGrd_dy->item(row, col));
    c->setGeometry(rect);
    const int i = c->findText(StrGrd_dy->Cells(col, row));
    c->setCurrentIndex(i);
    c->show();
    c->setFocus();
    if (isVisible()) c->showPopup();
}

void TfrmJcAutoPz_set::cmbKjkmExit() {
    cmbKjkm->hide();
    if (m_cellRow < 1 || cmbKjkm->currentIndex() < 0) return;
    const QString item = cmbKjkm->currentText();
    StrGrd_dy->SetCells(2, m_cellRow, item);
    // The auxiliary list follows the account chosen last.
    cmbFzkm->clear();
    const AutoPzAccount* a = FindAutoPzAccount(m_accounts, AutoPzItemCode(item, AutoPzCodeWidth));
    if (!a) {
        cmbFzkm->addItem(QString());
        return;
    }
    for (const AutoPzAux& x : m_aux)
        if (AuxKindFits(a->sx, x.bh)) cmbFzkm->addItem(x.mc);
}

void TfrmJcAutoPz_set::cmbFzkmExit() {
    cmbFzkm->hide();
    if (m_cellRow < 1 || cmbFzkm->currentIndex() < 0) return;
    StrGrd_dy->SetCells(3, m_cellRow, cmbFzkm->currentText());
}

void TfrmJcAutoPz_set::StrGrd_dyRowMoved(int from, int to) {
    // The line numbers stay; the lines take the places they are dragged to.
    MoveGridRow(StrGrd_dy, from, to, 1);
}

QList<AutoPzLine> TfrmJcAutoPz_set::GridLines() const {
    QList<AutoPzLine> lines;
    for (int r = 1; r <= kLines; ++r)
        lines << AutoPzLine{StrGrd_dy->Cells(1, r), StrGrd_dy->Cells(2, r), StrGrd_dy->Cells(3, r),
                            StrGrd_dy->Cells(4, r), StrGrd_dy->Cells(5, r)};
    return lines;
}

// ---- Kinds 1 and 2

QString TfrmJcAutoPz_set::ChosenCode(QComboBox* cmb, int width) const {
    return cmb->currentIndex() < 0 ? QString() : AutoPzItemCode(cmb->currentText(), width);
}

void TfrmJcAutoPz_set::ShowAttr(QComboBox* cmb, QLabel* label, int width) {
    const AutoPzAccount* a = FindAutoPzAccount(m_accounts, ChosenCode(cmb, width));
    label->setText(a ? QStringLiteral("科目属性：") + GetKjsxName(a->sx, false) : QString());
}

void TfrmJcAutoPz_set::cmbKm_spSelect() { ShowAttr(cmbKm_sp, lblSx_sp, kListWidth); }
void TfrmJcAutoPz_set::cmbKm_srSelect() { ShowAttr(cmbKm_sr, lblSx_sr, kListWidth); }
void TfrmJcAutoPz_set::cmbKm_cbSelect() { ShowAttr(cmbKm_cb, lblSx_cb, kListWidth); }

void TfrmJcAutoPz_set::cmbINSelect() {
    ShowAttr(cmbIN, lblSx_IN, kListWidth);
    PreviewTransferEntry();
}

void TfrmJcAutoPz_set::rdoGrpFX2Click() { PreviewTransferEntry(); }

void TfrmJcAutoPz_set::PreviewTransferEntry() {
    if (cmbIN->currentIndex() < 0 || rdoGrpFX2->ItemIndex() < 0) return;
    const QString target = cmbIN->currentText().left(50);
    QStringList lines{"该项结转将自动生成如下分录：", "", ""};
    if (rdoGrpFX2->ItemIndex() == 0)
        lines << "　借：" + target << ""
              << "　　贷：(左侧打勾的转出方科目)";
    else
        lines << "　借：(左侧打勾的转出方科目)"
              << ""
              << "　　贷：" + target;
    mem_2_DspPZ->setPlainText(lines.join("\n"));
}

QStringList TfrmJcAutoPz_set::CheckedSources() const {
    QStringList out;
    for (int i = 0; i < chkLstOUT->count(); ++i)
        if (chkLstOUT->item(i)->checkState() == Qt::Checked)
            out << AutoPzItemCode(chkLstOUT->item(i)->text(), kListWidth);
    return out;
}

// ---- Loading, keys and closing

void TfrmJcAutoPz_set::FormShow() {
    if (AutoPzEditMode != 2 || AutoPzBh < 0) return;
    const int kind = AutoPzKindIndex;
    m_loading = true;
    if (kind == 0) {
        Query q;
        if (OpenQueryArgs(q, AutoPzDbName, "select * from pzAutoDyGL2 where bh = ? order by zdy_XhInBH", {AutoPzBh})) {
            for (int c = 1; c < 6; ++c) StrGrd_dy->SetCells(c, 1, QString());
            int r = 1;
            for (q->First(); !q->Eof() && r <= kLines; q->Next(), ++r) {
                const QString code = q->AsString("zdy_Kjdm").trimmed();
                const AutoPzAccount* a = FindAutoPzAccount(m_accounts, code);
                const AutoPzAux* x = FindAuxById(m_aux, q->AsLargeInt("zdy_Fzdm1"));
                StrGrd_dy->SetCells(1, r, q->AsString("zdy_zy1"));
                StrGrd_dy->SetCells(2, r, code.leftJustified(AutoPzCodeWidth, ' ') + (a ? a->mc : QString()));
                StrGrd_dy->SetCells(3, r, x ? x->mc : QString());
                StrGrd_dy->SetCells(4, r, q->AsString("zdy_jfje"));
                StrGrd_dy->SetCells(5, r, q->AsString("zdy_dfje"));
            }
        }
    } else if (kind == 1) {
        const QString codes[] = {AutoPzRecord.km_sp.trimmed(), AutoPzRecord.km_sr.trimmed(),
                                 AutoPzRecord.km_cb.trimmed()};
        QComboBox* combos[] = {cmbKm_sp, cmbKm_sr, cmbKm_cb};
        for (int i = 0; i < 3; ++i) {
            combos[i]->setCurrentIndex(-1);
            for (int j = 0; j < combos[i]->count(); ++j)
                if (AutoPzItemCode(combos[i]->itemText(j), kListWidth) == codes[i]) combos[i]->setCurrentIndex(j);
        }
        rdoGrpKm_dj->SetItemIndex(AutoPzRecord.km_dj);
        cmbKm_spSelect();
        cmbKm_srSelect();
        cmbKm_cbSelect();
    } else if (kind == 2) {
        Query q;
        QStringList stored;
        if (OpenQueryArgs(q, AutoPzDbName, "select fromKjdm from pzAutoDyGL2 where bh = ? order by id", {AutoPzBh}))
            for (q->First(); !q->Eof(); q->Next()) stored << q->AsString(0).trimmed();
        int first = -1;
        for (const QString& code : stored) {
            if (code.isEmpty()) continue;
            int at = -1;
            for (int i = 0; i < chkLstOUT->count() && at < 0; ++i)
                if (AutoPzItemCode(chkLstOUT->item(i)->text(), kListWidth) == code) at = i;
            if (at < 0) {
                // A source that has gained details since stays checked and stands for its leaves.
                const AutoPzAccount* a = FindAutoPzAccount(m_accounts, code);
                if (!a) continue;
                int pos = 0;
                while (pos < chkLstOUT->count() && AutoPzItemCode(chkLstOUT->item(pos)->text(), kListWidth) < code)
                    ++pos;
                auto* it = new QListWidgetItem(AutoPzAccountItem(*a, kListWidth) + QString::fromUtf8(kStandsForLeaves));
                it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
                chkLstOUT->insertItem(pos, it);
                at = pos;
            }
            chkLstOUT->item(at)->setCheckState(Qt::Checked);
            if (first < 0 || at < first) first = at;
        }
        if (first >= 0) chkLstOUT->scrollToItem(chkLstOUT->item(first));
        cmbIN->setCurrentIndex(-1);
        for (int j = 0; j < cmbIN->count(); ++j)
            if (AutoPzItemCode(cmbIN->itemText(j), kListWidth) == AutoPzRecord.toKjdm.trimmed())
                cmbIN->setCurrentIndex(j);
        rdoGrpFX2->SetItemIndex(AutoPzRecord.toKjfx);
        rdoGrpToUseYe->SetItemIndex(AutoPzRecord.toUseYe);
        cmbINSelect();
    }
    m_loading = false;
}

void TfrmJcAutoPz_set::FormClose() {
    for (bool& f : m_filled) f = false;
    m_accounts.clear();
    m_aux.clear();
    FreeHelpWindow();
}

bool TfrmJcAutoPz_set::PreviewKey(QKeyEvent* event) {
    if (focusWidget() != edtFjs || event->type() != QEvent::KeyPress || event->text().isEmpty() ||
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return false;
    QChar ch = event->text().at(0);
    return FilterNumberKey(edtFjs, ch, kNumPositiveInt, 0).isNull();
}

bool TfrmJcAutoPz_set::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == cmbKjkm && !cmbKjkm->view()->isVisible()) cmbKjkm->hide();
        if (watched == cmbFzkm && !cmbFzkm->view()->isVisible()) cmbFzkm->hide();
        if (watched == edtFjs) edtFjsExit();
    }
    return plat::Form::eventFilter(watched, event);
}

void TfrmJcAutoPz_set::edtFjsExit() {
    if (!CheckTextRange("附件数", edtFjs->text(), 1, 4, "0", "-1")) edtFjs->setFocus();
}

void TfrmJcAutoPz_set::btnCancelClick() {
    AutoPzSaved = false;
    SetModalResult(plat::mrCancel);
}

// ---- Saving

void TfrmJcAutoPz_set::btnSaveClick() {
    const int kind = AutoPzKindIndex;
    if (kind < 0) {
        plat::ShowMessage("请选择一个类别！");
        return;
    }
    QStringList others;
    {
        Query q;
        if (OpenQueryArgs(q, AutoPzDbName, "select zy0 from pzAutoMcGL2 where bh <> ?",
                          {AutoPzEditMode == 2 ? AutoPzBh : -1}))
            for (q->First(); !q->Eof(); q->Next()) others << q->AsString(0);
    }
    const Check summary = CheckDefinitionSummary(edtZY0->text(), others);
    if (!summary) {
        plat::ShowMessage(summary.message);
        edtZY0->setFocus();
        return;
    }
    if (!Write()) return;
    AutoPzSaved = true;
    SetModalResult(plat::mrOk);
}

bool TfrmJcAutoPz_set::Write() {
    const int kind = AutoPzKindIndex;
    AutoPzDefinition d;
    d.kind = kind;
    d.zy0 = edtZY0->text().trimmed();
    d.fjs = edtFjs->text().trimmed().toInt();
    d.iWhen = qMax(0, rdoGrpWhen->ItemIndex());
    Check c = Check::Ok();
    if (kind == 0) {
        QList<AutoPzLine> lines = GridLines();
        int last = 0;
        c = ValidateFormulaLines(lines, AutoPzCodeWidth, m_accounts, m_aux, &last);
        for (int r = 1; r <= kLines; ++r) {
            const AutoPzLine& l = lines[r - 1];
            const QString cells[] = {l.zy, l.account, l.aux, l.jf, l.df};
            for (int col = 1; col <= 5; ++col) StrGrd_dy->SetCells(col, r, cells[col - 1]);
        }
        if (c) d.lines = AutoPzLineRows(lines, last, d.zy0, AutoPzCodeWidth, m_accounts, m_aux);
    } else if (kind == 1) {
        d.sp = ChosenCode(cmbKm_sp, kListWidth);
        d.sr = ChosenCode(cmbKm_sr, kListWidth);
        d.cb = ChosenCode(cmbKm_cb, kListWidth);
        // A stored account that has gained details is not in the lists any more: it is named.
        if (AutoPzEditMode == 2) {
            if (d.sp.isEmpty()) d.sp = AutoPzRecord.km_sp.trimmed();
            if (d.sr.isEmpty()) d.sr = AutoPzRecord.km_sr.trimmed();
            if (d.cb.isEmpty()) d.cb = AutoPzRecord.km_cb.trimmed();
        }
        d.dj = qMax(0, rdoGrpKm_dj->ItemIndex());
        c = ValidateCostAccounts(d.sp, d.sr, d.cb, m_accounts);
    } else if (kind == 2) {
        d.toKjdm = ChosenCode(cmbIN, kListWidth);
        QString item = cmbIN->currentIndex() < 0 ? QString() : cmbIN->currentText();
        if (d.toKjdm.isEmpty() && AutoPzEditMode == 2) d.toKjdm = item = AutoPzRecord.toKjdm.trimmed();
        d.toKjfx = rdoGrpFX2->ItemIndex();
        d.toUseYe = rdoGrpToUseYe->ItemIndex();
        d.sources = CheckedSources();
        c = ValidateTransfer(d.toKjfx, d.toKjdm, item, d.toUseYe, d.sources, m_accounts);
    } else {
        d.bz = chkZjMode->isChecked() ? "0" : "1";
        if (AutoPzEditMode != 2 && HasDepreciationDefinition(AutoPzDbName)) {
            plat::ShowMessage("已经存在一个自动计提折旧的设置了！\n\n只允许有一个！所以不能再增加了！");
            return true;
        }
    }
    if (!c) {
        plat::ShowMessage(c.message);
        return false;
    }
    SqlSteps steps;
    if (AutoPzEditMode == 2) {
        d.bh = AutoPzBh;
        steps = ModifyDefinitionSteps(d);
    } else {
        const int top = NextDefinitionNo(AutoPzDbName);
        if (top < 0) {
            plat::ShowMessage("保存失败！");
            return true;
        }
        d.bh = top + 1;
        steps = AddDefinitionSteps(d);
    }
    const TxResult r = RunSteps(AutoPzDbName, steps);
    if (!r.ok) {
        if (r.opened) plat::ShowMessage(QStringLiteral("保存失败！\n\n") + r.error);
        return true;
    }
    if (AutoPzEditMode != 2) AutoPzBh = d.bh;
    plat::ShowMessage("保存成功！");
    return true;
}

}  // namespace lg
